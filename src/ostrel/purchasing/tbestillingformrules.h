// The rules of the purchase-order window as plain values: status texts, the caption, the
// supplier's address label, the checks of a save in their order, the questions about status,
// sent date, free freight and an exported order, the defaults of a new order and the values a
// chosen supplier brings, and the line rules (line sum, packaging, transit days, new-line
// dates, optional alias columns). The record model asks and writes what these decide.
#pragma once

#include "core/currency.h"
#include "core/faults.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

namespace ostrel::purchasing {

// The status box's text of an order status (0 to 4); empty for any other value.
QString BestillingStatusTekst(int status);
// The status field "Statustekst": as the box, but "Rest bestilling" for 2 and nothing for 4.
QString BestillingStatustekst(int status);
// A line status as the grid's "Lev.status" shows it.
QString BestillingslinjeStatusTekst(int status);

// "<Ny>" while a new order is typed in, else "Bestilling: <Be_ID>".
QString BestillingCaption(bool inserting, int beId);

// The supplier's postal address as the header's label shows it.
struct TLeverandorPostadresse {
    QString Adr, Adr2, PostNr, Sted, Land;
};
QString LeverandorAdresseTekst(const TLeverandorPostadresse& a);

// What the checks of a save read of the order and its supplier.
struct TBestillingSaveInput {
    QVariant Le_ID;
    QString An_Id;
    QVariant Eier_Ik_Ku_ID;
    QVariant Ik_Ku_ID;
    QString Vu_ID;
    QString Bb_ID;
    QString Lb_ID;
    QVariant Vu_Kurs;
    QVariant Bet_Id;
    bool Inserting = false;
    bool LeverandorSperret = false;
    bool BestillingstypeKreves = false; // In_Bet_Id_Kreves
};
// The faults that stop the save, in the order the window checks them, each with its field.
TFaultList CheckBestillingBeforeSave(const TBestillingSaveInput& in);

extern const char* const kLeverandorSperret;
extern const char* const kValutakursMangler;

// Guards 1 and 2 between the status the edit started from and the one saved.
struct TStatusVakt {
    bool Spor = false;     // ask before an order leaves "Under registrering"
    QString Nekt;          // the refusal of going back to "Under registrering"
};
TStatusVakt StatusVakt(int statusFor, int status, bool kanEndreEtterSendt);
extern const char* const kStatusSendtSporsmal;

// Sent date and status must agree (status 4 asks nothing).
enum class TSendtDatoSporsmal { Ingen, SettDagensDato, FjernSendtDato };
TSendtDatoSporsmal SendtDatoSporsmal(int status, bool harSendtDato);
QString SendtDatoSporsmalTekst(TSendtDatoSporsmal sporsmal);

// A whole number, halves to even (4999.5 -> 5000, 5000.5 -> 5000).
qint64 HeltallHalvTilPar(TCurrency value);
// The free-freight question when an order is sent below the supplier's threshold; empty when
// none is asked.
QString GratisFraktSporsmal(int statusFor, int status, const std::optional<TCurrency>& terskel, TCurrency ordreverdi);

// The export question of an order sent to an outside system.
QString EksportertSporsmal(const QString& maalSystem, const QDateTime& tidspunkt);

// The ordering department of a new order: the employee's default, else the settings' owner,
// else the main department.
int NyBestillingEier(const QVariant& ansattEier, const QVariant& innstillingEier, int hovedavdeling);

// What a chosen supplier brings to the order, in the order the fields are set; the forwarder
// and the port of loading only when the supplier has them.
struct TLeverandorVerdier {
    QVariant Lb_ID, Bb_ID, Vu_ID, Bfr_ID, Ss_ID;
};
QList<std::pair<QString, QVariant>> LeverandorFelter(const TLeverandorVerdier& le);

// The order's totals from the sums of its lines.
struct TBestillingTotaler {
    TCurrency Total, TotalLevert, TotalMedRabatt, TotalLevertMedRabatt;
    std::optional<TCurrency> ValutaTotal, ValutaTotalMedRabatt; // none when the ratio is 0
};
TBestillingTotaler BestillingTotaler(TCurrency total, TCurrency totalLevert, TCurrency totalMedRabatt,
                                     TCurrency totalLevertMedRabatt, TCurrency kurs, TCurrency forhold);

// --- lines ---------------------------------------------------------------------------------

// Ordered x price less the discount rounded to a whole per cent (halves to even).
TCurrency Linjesum(TCurrency bestilt, TCurrency pris, TCurrency rabattSats);

// The line's ordered volume in m³ from its volume per unit in dm³; 0 for a cancelled line or
// one with nothing ordered.
TCurrency M3Bestilt(int status, TCurrency bestilt, TCurrency dm3PrEnhet);

// The ordered quantity rounded up to the unit and then to the carton; raises the Norwegian
// refusal when the carton is no whole multiple of the unit.
TCurrency AvrundTilForpakning(TCurrency bestilt, TCurrency enhet, TCurrency kartong, const QString& vaId);

// The other date of a line when ETD or ETA was set and the transit takes days (at least 1).
struct TLinjeDatoer {
    std::optional<QDate> Etd, Eta;
};
TLinjeDatoer DatoerEtterTransitt(const TLinjeDatoer& datoer, bool etdEndret, int transittDager);

// The expected dispatch of a new line: the latest of the order's open lines, else the
// suggestion box's date.
std::optional<QDate> NyLinjeEtd(const std::optional<QDate>& senesteAapenLinje, const std::optional<QDate>& forslag);

// The optional alias columns of the settings (up to three names): caption and the name as
// written, for each name that keeps text after cleaning.
QList<std::pair<QString, QString>> AliasKolonner(const QString& innstilling);

// How a line is drawn: a cancelled line grey, a discontinued article light red where the
// settings mark them, the current line bold.
struct TLinjeStil {
    bool Graa = false, LyseRod = false, Fet = false;
};
TLinjeStil BestillingslinjeStil(int status, bool utgaatt, bool markereUtgaatt, bool gjeldende);

// A delivered line whose date has passed becomes delivered when it was changed to at least
// the ordered quantity.
bool LinjeBlirLevert(bool levertEndret, TCurrency bestilt, TCurrency levert);

} // namespace ostrel::purchasing
