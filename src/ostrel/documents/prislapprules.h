// The price labels of the label queue as the label printers take them: seven printer kinds
// (six fed a data file through a serial port, three of them after the type's layout
// template; one fed raw commands), the barcode text of an article and the common formats.
#pragma once

#include "core/currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::documents {

// The printers of the price-label dialog, by index.
enum TPrislappSkriver {
    psMetoGammel = 0,
    psMetoNy = 1,
    psProdigy = 2,
    psIntermec = 3,
    psMetoMI4 = 4,
    psMetoMN4 = 5,
    psStdWinPrinter = 6,
};
// The label types "01" to "04".
QStringList PrislappTyper();
QStringList PrislappSkriverNavn();      // "Meto (gammel)" ... "Systemets standardskriver"
QStringList PrislappSkriverNokler();    // the settings subkeys, "Gammel skriver" ... "StdWinPrinter"
// Whether the printer takes the type's template file (01.DMP ...) before the data.
bool PrislappSkriverTarMal(int printer);

// One label row of the print selection.
struct TPrislappRad {
    QString PpVaId;
    int PpAntall = 0;
    QString VaNavn, VaFritekst1;
    TCurrency Pris;
    QString PNavn, VgVarenavn, VrId, Color, Size;
    QString Strekkode; // the barcode text of the article (PrislappStrekkode)
};

// The barcode of an article number: nine characters "10" + number + "0", eleven "2" +
// number; otherwise its EAN-13 alias (ean13Alias gives the first 'EAN13' alias) when that has
// 13 characters, else the number itself, and warning gets the message for the user.
QString PrislappStrekkode(const QString& vaId, const std::function<QString(const QString&)>& ean13Alias, QString* warning);

// The quantity as four digits, "0007"; longer numbers as they are.
QString Antall4(int n);
// The price with two decimals and the decimal comma.
QString PrislappPris(TCurrency price);

// The bytes of the data file (printers 0 to 5) or of the raw job (printer 6) for the rows,
// in the workstation's code page. useAlias: the MN-4 prints the alias rather than the number.
QByteArray PrislappData(int printer, const QList<TPrislappRad>& rows, bool useAlias, const QDate& today);

} // namespace ostrel::documents
