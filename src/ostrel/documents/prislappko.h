// The price-label queue (table Prislapp): labels ordered for the lines of an invoice, an order,
// a customer's orders whose packing slip is not printed, or one article; the labels of a
// selection with their article, price, product, group, colour and size; and the selection's
// removal once printed. Every value reaches the database as a parameter.
#pragma once

#include "prislapprules.h"

#include <QList>
#include <QString>
#include <optional>

namespace ostrel::documents {

enum class TPrislappKilde { Fakturanummer, Ordrenummer, Kundenummer, Varenummer };
enum class TPrislappUtvalg { Kundenummer, Nummer, Type };

struct TPrislappBestilling {
    TPrislappKilde Kilde = TPrislappKilde::Fakturanummer;
    QString Nummer;          // invoice, order, customer or article number
    QString Type = QStringLiteral("01");
    bool KunMerket = true;   // "Kun varer merket med prislapp"
    int FraLager = 0;        // the customer path's warehouse department
    int Antall = 1;          // one article
    TCurrency FoerPris;      // one article
};

class TPrislappKo {
public:
    // Whether the number finds what the path orders from: the orders of an invoice, the order,
    // the first order of the customer from the warehouse without a packing slip, the article.
    static bool Finnes(const TPrislappBestilling& b);
    // The article's name; empty when there is none.
    static QString Varenavn(const QString& vaId);
    // Queues the labels; returns the rows added. Raises with the user's message when the
    // number finds nothing or an article's count or type is wrong.
    static int Bestill(const TPrislappBestilling& b);

    // The labels of a selection in the price category; with useAlias only articles with a
    // 13-character 'EAN13' alias, which becomes VrId. Barcodes are left to the caller.
    static QList<TPrislappRad> Utvalg(TPrislappUtvalg utvalg, const QString& verdi, int piId, bool useAlias);
    // Removes the selection's queue rows, printed or not; returns how many.
    static int Slett(TPrislappUtvalg utvalg, const QString& verdi);
    // Queues one label of type "01" under the purchase order's number and its supplier for each
    // of its lines ordered above 0, in the delivered quantity (levert) or the ordered one; with
    // kunMerket only articles marked for labels. A line whose quantity is 0 gets none. Returns
    // the rows added.
    static int BestillFraBestilling(int beId, bool levert, bool kunMerket);
    // The labels queued under a number (invoice, order or purchase order), earlier ones too.
    static qint64 AntallPaaNummer(int nummer);
    // The first 'EAN13' alias of the article.
    static QString Ean13Alias(const QString& vaId);
};

} // namespace ostrel::documents
