// The Vipps settlement report, the Klarna settlement file and the Nets Easy payout report in
// its two forms: payments of web-shop orders and till receipts, one row each.
#include "ostrel/bank/readers/bankleser.h"

#include <QHash>

namespace ostrel::bank {

namespace {

using R = TBankRegler;

// Accepts the digits 0 to 9 and nothing else: no sign, blank or point, and not empty text.
bool ErTall(const QString& tekst)
{
    if (tekst.isEmpty())
        return false;
    for (const QChar c : tekst)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The department of a Vipps payment: the web order its order id names, else the till
// receipt its long reference names (department number, till, receipt), else the web shop.
int VippsAvdeling(const IBankOppslag& oppslag, const QString& ordreId)
{
    if (ordreId.size() < 15 && ErTall(ordreId))
        if (const std::optional<int> avd = oppslag.OrdreAvdeling(ordreId.toLongLong()))
            return *avd;
    // The first 14 digits are cut as 5, 2 and 7: "0012303000456789" gives department number 123,
    // till 3 and receipt 4567, and the last two digits are not used. ErTall has made sure that the
    // parts are digits.
    if (ordreId.size() > 15 && ErTall(ordreId))
        if (const std::optional<int> avd =
                oppslag.KvitteringAvdeling(ordreId.left(5).toInt(), ordreId.mid(5, 2).toInt(), ordreId.mid(7, 7).toLongLong()))
            return *avd;
    return oppslag.NettbutikkAvdeling().value_or(oppslag.HovedAvdeling());
}

// An amount written with a point, as the Klarna file has it: never empty.
TCurrency StrengtBelop(const QString& tekst)
{
    // "1.50" passes, while "1,50" and blank text throw, so a missing amount stops the reading and
    // no row is made for it.
    if (tekst.trimmed().isEmpty() || tekst.contains(u','))
        throw EBankKonvertering(QStringLiteral("Kan ikke lese beløpet \"%1\"").arg(tekst));
    return R::TextToAmount(tekst);
}

} // namespace

// Looks for the heading first, then reads the "TransactionInfo" lines after it. Without a heading
// i ends past the last line and no rows are added. Both layouts are brought to the same field
// numbers, so the row is filled in one place.
void LesVipps(TBankLeser& leser, const QStringList& linjer)
{
    static const QString fullForm = QStringLiteral(
        "TransactionInfo,SalesDate,SaleUnitName,SaleUnitNumber,TransactionId,SettlementId,OrderID,SettlementDate,"
        "Gross,Currency,Fee,Refund,Net");
    qsizetype i = 0;
    bool full = false;
    for (; i < linjer.size(); ++i) {
        TFeltLinje l(linjer.at(i));
        if (l.GetNextField(u',') == u"TransactionInfo") {
            // A heading identical to fullForm means the full layout; one that differs is read as
            // the short layout, without SaleUnitName and SaleUnitNumber.
            full = linjer.at(i).trimmed() == fullForm;
            break;
        }
    }
    for (++i; i < linjer.size(); ++i) {
        leser.Linje = int(i + 1);
        TFeltLinje l(linjer.at(i));
        if (l.GetNextField(u',') != u"TransactionInfo")
            continue;
        QStringList f;
        for (int k = 0; k < (full ? 12 : 10); ++k)
            f.append(l.GetNextField(u','));
        // Two empty fields take the places of the missing columns, so TransactionId moves from 1
        // to 3, its index in the full layout.
        if (!full) {
            f.insert(1, QString());
            f.insert(2, QString());
        }
        // f[0] SalesDate, f[3] TransactionId, f[5] OrderID, f[6] SettlementDate, f[7] Gross,
        // f[8] Currency, f[9] Fee, f[10] Refund, f[11] Net
        const TCurrency refusjon = R::PunktBelop(f[10], true);
        TBankoppgjorLinje& ny = leser.Rader.emplace_back();
        ny.Linje = leser.Linje;
        ny.OppgjorDato = R::LagretDato(R::PosisjonsDato(f[6]));
        ny.Dato = R::LagretDato(R::PosisjonsDato(f[0]));
        ny.Valuta = f[8];
        // The refund is added with the sign it has in the file: a gross of 200 and a refund of -50
        // give 150. The net amount gets the same addition.
        ny.Brutto = R::PunktBelop(f[7], true) + refusjon;
        ny.Netto = R::PunktBelop(f[11], true) + refusjon;
        ny.Avgift = R::PunktBelop(f[9], true);
        ny.Brand = TBrand::btVipps;
        ny.TransaksjonRef1 = f[5];
        ny.TransaksjonRef2 = f[3];
        ny.LinjeType = ltTransaksjon;
        const int avdeling = VippsAvdeling(leser.Oppslag, f[5]);
        ny.BrukerstedsNr = avdeling;
        ny.BrukerstedsID = QString::number(avdeling);
    }
}

// The second line holds the payment reference and payout date, the third the column names, and
// transactions follow from the fourth. Values are looked up by column name, so the order of the
// columns is free. The code relies on Avvis not returning: what follows uses the lines just tested
// for.
void LesKlarna(TBankLeser& leser, const QStringList& linjer)
{
    leser.Linje = 2;
    if (linjer.size() < 2)
        leser.Avvis(QStringLiteral("Filen mangler linjen med betalingsreferanse og utbetalingsdato."));
    TFeltLinje l(linjer.at(1));
    const QString referanse = l.GetNextField(u';').trimmed();
    const QDateTime utbetalt = R::LagretDato(R::SifferDato(l.GetNextField(u';').trimmed()));
    // A payout without transactions gives a warning and no rows; it is not a rejection.
    if (linjer.size() == 2) {
        leser.Meld(TBankFilMelding::mtAdvarsel,
                   QStringLiteral("Klarna settlement file with Payment Reference %1 contains no transactions").arg(referanse));
        return;
    }
    leser.Linje = 3;
    const QStringList kolonner = linjer.at(2).split(u';');
    QHash<QString, QString> verdi;
    for (qsizetype i = 3; i < linjer.size(); ++i) {
        leser.Linje = int(i + 1);
        if (linjer.at(i).trimmed().isEmpty())
            continue;
        l = TFeltLinje(linjer.at(i));
        verdi.remove(QStringLiteral("merchant_reference2"));
        for (const QString& kolonne : kolonner) {
            const QString felt = l.GetNextField(u';').trimmed();
            // Both names of the column are stored under "type", so one lookup serves below. Should
            // a file have both, the later column wins.
            if (kolonne == u"type" || kolonne == u"settlement_type")
                verdi.insert(QStringLiteral("type"), felt);
            else
                verdi.insert(kolonne, felt);
        }
        const QString type = verdi.value(QStringLiteral("type"));
        int linjetype = 0;
        // These numbers end up in LinjeType. 22 and 24 are the same ones that LesNetsEasy gives
        // Klarna charges and refunds.
        if (type == u"SALE")
            linjetype = 22;
        else if (type == u"FEE")
            linjetype = 23;
        else if (type == u"RETURN")
            linjetype = 24;
        else if (type == u"REVERSAL")
            linjetype = 25;
        else
            leser.Avvis(QStringLiteral("Ukjent Klarna-transaksjon: %1").arg(type));
        const TCurrency belop = StrengtBelop(verdi.value(QStringLiteral("amount")));
        TBankoppgjorLinje& ny = leser.NyRad();
        ny.OppgjorDato = utbetalt;
        ny.BrukerstedsNr = 0;
        ny.Dato = R::LagretDato(R::SifferDato(verdi.value(QStringLiteral("sale_date"))));
        ny.Valuta = verdi.value(QStringLiteral("posting_currency"));
        // A sale of 250 is 250 gross and net, a return or reversal of 250 is -250 in both, and a
        // fee goes to Avgift alone with the sign it has in the file.
        if (linjetype == 22) {
            ny.Brutto = ny.Netto = belop;
        } else if (linjetype == 23) {
            ny.Avgift = belop;
        } else {
            ny.Brutto = ny.Netto = -belop;
        }
        ny.Brand = TBrand::btKlarna;
        ny.Oppgjorref = verdi.value(QStringLiteral("merchant_reference1"));
        ny.TransaksjonRef1 = verdi.value(QStringLiteral("order_id"));
        ny.LinjeType = linjetype;
        ny.BrukerstedsID = verdi.value(QStringLiteral("settlement_merchant_id"));
        ny.BrukerstedsRef2 = verdi.value(QStringLiteral("merchant_reference2"));
    }
}

// Reads either form through a table of field positions, passing over the first line. Form 1 rows
// keep -1 as their department; for form 2 a second pass looks the departments up once the rows are
// in place.
void LesNetsEasy(TBankLeser& leser, const QStringList& linjer, int form)
{
    // Field positions (from 1) of the two forms: payout date, payout reference, order date,
    // action, order id, payment id, subscription id, payment method, payment amount, fee,
    // payout amount, payout currency.
    static constexpr int forste[12] = {1, 2, 3, 5, 6, 7, 10, 11, 14, 15, 17, 18};
    // The index is the role and the value is the position: role 8, the payment amount, is field 14
    // in form 1 and field 9 in form 2. Both tables must keep the same order of roles, since felt
    // uses one index for both.
    static constexpr int andre[12] = {2, 16, 1, 18, 3, 17, 19, 6, 9, 11, 14, 13};
    const int* pos = form == 1 ? forste : andre;
    // Must reach the highest position in the table, 18 and 19, or felt would index past the end of
    // f.
    const int antall = form == 1 ? 18 : 20;
    const auto dato = [form](QString t) {
        if (t.size() < 9)
            return R::LagretDato(R::PosisjonsDato(t));
        // "2024-03-05T14:22:10Z" becomes "20240305 14:22:10". Cutting at 19 characters also drops
        // fractions of a second; it has to happen before the dashes go, or the count would no
        // longer fit.
        if (form == 2) {
            t.replace(u'T', u' ');
            t.truncate(19);
            t.remove(u'Z');
            t.remove(u'-');
        }
        return R::LagretDato(t);
    };
    struct TType {
        const char16_t* Metode;
        int Belastning, Retur;
    };
    // The names are in lower case because the field is lowered before the comparison. A method
    // that is not in this table is rejected.
    static constexpr TType typer[] = {{u"visa", 12, 14},        {u"vipps", 13, 15},
                                      {u"mastercard", 16, 17},  {u"easy-invoice", 18, 19},
                                      {u"easy-installment", 20, 21}, {u"klarna", 22, 24},
                                      {u"applepay", 26, 27}};
    const size_t forRader = leser.Rader.size();
    for (qsizetype i = 1; i < linjer.size(); ++i) {
        leser.Linje = int(i + 1);
        TFeltLinje l(linjer.at(i));
        QStringList f;
        for (int k = 0; k < antall; ++k)
            f.append(l.GetNextField(u';'));
        // An empty first field ends the reading; the lines after it are not looked at.
        if (f[0].isEmpty())
            break;
        const auto felt = [&](int rolle) { return f[pos[rolle] - 1]; };
        const QString handling = felt(3).toLower();
        const bool belastning = handling == u"charge" || handling == u"charge_fee";
        // Other actions are passed over before the payment method is looked at, so an unknown
        // method on such a line is not rejected.
        if (!belastning && handling != u"refund" && handling != u"refund_fee")
            continue;
        const QString metode = felt(7).toLower();
        int linjetype = 0;
        for (const TType& t : typer)
            if (metode == QStringView(t.Metode))
                linjetype = belastning ? t.Belastning : t.Retur;
        if (linjetype == 0)
            leser.Avvis(QStringLiteral("Ukjent betalingsmetode: ") + felt(7));
        TBankoppgjorLinje& ny = leser.NyRad();
        ny.OppgjorDato = dato(felt(0));
        ny.BrukerstedsNr = -1;
        ny.Dato = dato(felt(2));
        ny.Valuta = felt(11);
        ny.Brutto = R::PunktBelop(felt(8), true);
        ny.Netto = R::PunktBelop(felt(10), true);
        ny.Avgift = R::PunktBelop(felt(9), true);
        ny.Brand = TBrand::btNets2;
        ny.BuntRef = felt(1);
        ny.Oppgjorref = felt(4);
        ny.TransaksjonRef1 = felt(5);
        ny.TransaksjonRef2 = felt(6);
        ny.Kortnummer = QString(QLatin1String(""));
        ny.LinjeType = linjetype;
        ny.BrukerstedsID = QStringLiteral("-1");
    }
    if (form != 2)
        return;
    // The department of each payment: the order whose payment row carries the payment id,
    // else the main department; a line the order names keeps it.
    for (size_t k = forRader; k < leser.Rader.size(); ++k) {
        TBankoppgjorLinje& r = leser.Rader[k];
        const int avdeling = leser.Oppslag.BetalingAvdeling(r.TransaksjonRef1.value_or(QString()))
                                 .value_or(leser.Oppslag.HovedAvdeling());
        r.BrukerstedsNr = avdeling;
        r.BrukerstedsID = QString::number(avdeling);
    }
}

} // namespace ostrel::bank
