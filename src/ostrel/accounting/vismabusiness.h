// The import file of Visma Business (and of PowerOffice in its variant): section lines
// "@Name (columns)" and value lines of quoted values separated by one space. TVismaBusiness
// writes the lines of the voucher tables as settlement or invoice vouchers; the transfer of
// invoices composes its own lines with the same value rules.
#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TDataSet;

namespace ostrel::accounting {

extern const QString kVbFirmBegin;  // "@FIRM_BEGIN(%1)"
extern const QString kVbFirmEnd;    // "@FIRM_END(%1)"
extern const QString kVbActor;      // customers, standard
extern const QString kVbActorPO;    // customers, PowerOffice
extern const QString kVbBatchBilag; // settlement batch
extern const QString kVbBatchFaktura;
extern const QString kVbVoBilag;        // 25 columns
extern const QString kVbVoBilagTamsel;  // 26 columns
extern const QString kVbVoFaktura;      // 26 columns
extern const QString kVbVoPowerOffice;  // 22 columns

// A value line: every value quoted, one space between.
QString VbValueLine(const QStringList& values);
// An amount "0.00" with the given decimal separator, without sign.
QString VbAmount(TCurrency value, QChar decimal);
// A department for R1: its integer without leading zeros; zero gives "" (or "0" with
// zeroAsZero); a text that is no number gives "" after bad() was told.
QString VbDepartment(const QVariant& avd, bool zeroAsZero, const std::function<void()>& bad);
// The message of a department that is no number.
extern const QString kVbAvdelingMelding;

// One row of the voucher tables as the writers read it.
struct TBilagslinje {
    int Id = 0, BihId = 0;
    QDateTime RegDato, Dato, InsDato;
    QVariant PostType, BilagsArt, Bilagsnummer, Fakturanummer, Avd, Konto, SubKonto, Avgiftskode, Forfallsdato;
    QVariant BelopValuta, VuId;
    QString Tekst, Prosjekt, Zod, Kassenr;
    TCurrency Belop;
    int OpId = 0, IkKuId = 0;
};

class TVismaBusiness {
public:
    QDateTime EntryDate;
    bool Tamsel = false;         // the installation's variant of the layouts
    QChar Decimal = QLatin1Char(',');
    std::function<void(const QString&)> Message; // the department message
    std::function<void(const QString&)> Status;  // progress text
    std::function<int()> NextBatchNumber;        // "Visma_Buntnummer"

    // Settlement vouchers, one batch; its number is taken from NextBatchNumber.
    void CreateBilagBatch(QStringList& lines, const QList<TBilagslinje>& rows);
    void CreateBilagBatchPowerOffice(QStringList& lines, const QList<TBilagslinje>& rows);
    // Invoice postings made by the database.
    void CreateFakturaBatch(QStringList& lines, const QList<TBilagslinje>& rows);

private:
    void Settlement(QStringList& lines, const QList<TBilagslinje>& rows, bool powerOffice);
    QStringList Side(const TBilagslinje& r, const QVariant& konto) const;
    void Tell(const QString& text) const;
    std::function<void()> BadDepartment() const;
};

} // namespace ostrel::accounting
