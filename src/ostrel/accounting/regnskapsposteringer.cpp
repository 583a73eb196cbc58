// The postings of one invoice, summed per department, account, project and VAT code: the
// sales of its lines, the cost of goods on both sides, and the postage.
#include "regnskapsfaktura.h"

#include "core/currency.h"

namespace ostrel::accounting {

// Replaces what FTotal held, so a caller must read it before the next invoice. For Xledger sales
// and postage are negative, and each line's cost adds the same amount to two accounts with
// opposite signs. Sales of 1250 with a cost of 600 give -1250, -600 and 600, which sum to -1250,
// the receivable with its sign turned.
void TRegnskapOverforing::Postings(const TFaktura& f, bool xledger)
{
    FTotal.Clear();
    const int type = f.I("ku_type");
    const QString eier = f.S("eieravdelingsnummer");
    const QString prosjekt = f.S("pkt_kode");
    for (const TFaktura::TLinje& l : f.Linjer) {
        const bool pliktig = l.MvaSats != TCurrency();
        if (type != 0) {
            QString konto = pliktig ? l.SalgPliktig : l.SalgFritt;
            // A sales account on the line itself goes before the set-up's default for the customer
            // type.
            if (konto.isEmpty())
                konto = FValg.SalgsKonto(type, pliktig);
            // Each rate its own code, a VAT-free line the code of 0 %.
            FTotal.AddAmount(eier, konto, prosjekt, f.Kode(l), TKontoType::ktSalg,
                             xledger ? -l.LinjesumInklMva : l.LinjesumInklMva);
        }
        // Rounded once per line, before the two sides are posted, so that both carry the same
        // amount: 3 at 33.333 gives 99.999, posted as 100.00 and -100.00.
        const TCurrency c = (l.Levert * l.Kostpris).Rounded(2);
        if (FValg.VBIkkeVarekost || c == TCurrency())
            continue;
        if (xledger) {
            if (!FValg.UseVareforbruk)
                continue;
            const int kjop = AccountNo(QStringLiteral("varekjop"), true);
            // The key grows with the customer type and VAT: type 1 without VAT gives
            // "vareforbruk_engros_eksport", type 2 with VAT plain "vareforbruk". Type 0 keeps the
            // plain key whatever its VAT flag says.
            QString key = QStringLiteral("vareforbruk");
            if (type > 0) {
                if (type == 1)
                    key += QStringLiteral("_engros");
                if (f.I("or_mvaberegnes") != 1)
                    key += QStringLiteral("_eksport");
            }
            const int forbruk = AccountNo(key, true);
            // Both sides or neither, so the voucher balances.
            if (kjop == 0 || forbruk == 0)
                continue;
            FTotal.AddAmount(eier, QString::number(kjop), prosjekt, QString(), TKontoType::ktVarekost, -c);
            FTotal.AddAmount(eier, QString::number(forbruk), prosjekt, QString(), TKontoType::ktVarekost, c);
        } else {
            const int lager = AccountNo(QStringLiteral("ku_type_0_varebeholdning"), true);
            // For type 0 both sides use the stock account and differ only in department: the cost
            // moves between ik_avdelingsnummer and tilavdelingsnummer.
            const QString kost = type == 0 ? QString::number(lager)
                                 : !l.Varekost.isEmpty()
                                     ? l.Varekost
                                     : QString::number(AccountNo(QStringLiteral("Varekost_44XX"), true));
            // The test is on the number, so a cost account whose text is not a whole number also
            // leaves out both sides.
            if (lager == 0 || kost.toInt() == 0)
                continue;
            FTotal.AddAmount(type == 0 ? f.S("ik_avdelingsnummer") : eier, QString::number(lager), prosjekt,
                             QStringLiteral("0"), TKontoType::ktVarekost, c);
            FTotal.AddAmount(type == 0 ? f.S("tilavdelingsnummer") : eier, kost, prosjekt, QStringLiteral("0"),
                             TKontoType::ktVarekost, -c);
        }
    }
    // Postage belongs to the customer's receivable: an invoice without one (to a department)
    // posts none, so that its voucher balances.
    const TCurrency porto = f.C("porto").Rounded(2);
    if (type == 0 || porto == TCurrency())
        return;
    const bool mva = f.I("or_mvaberegnes") == 1;
    if (xledger) {
        const QString kode = VatExportIdByRate(FMvakoder, mva ? f.C("or_mvasats") : TCurrency());
        // Without VAT the export account is tried first, then the VAT-free one; with VAT only
        // "or_porto". 3086 is used when none is found.
        std::optional<QString> konto;
        if (!mva)
            konto = AccountText(QStringLiteral("or_porto_eksport"));
        if (!konto && !mva)
            konto = AccountText(QStringLiteral("or_porto_fritt"));
        if (!konto && mva)
            konto = AccountText(QStringLiteral("or_porto"));
        FTotal.AddAmount(eier, konto.value_or(QStringLiteral("3086")), prosjekt, kode, TKontoType::ktSalg, -porto);
    } else {
        // Nobody is asked for this account: a missing one comes back as 0 and 3050 is used
        // instead.
        const int konto = AccountNo(QStringLiteral("or_porto"), false);
        const QString kode = VatExportIdByRate(FMvakoder, mva ? f.C("or_mvasats") : TCurrency());
        FTotal.AddAmount(eier, konto == 0 ? QStringLiteral("3050") : QString::number(konto), prosjekt, kode,
                         TKontoType::ktSalg, porto);
    }
}

} // namespace ostrel::accounting
