// The invoice batch against the in-process accounting server: credit notes, the sales of each
// VAT rate under its code, an unbalanced voucher or a code that is no number refused,
// nothing for an invoice that rounds to zero, new batches per customer type, goods movements
// of internal invoices, the unattended batch date and a refused value that cancels the batch.
#include "globalclient.h"

#include "core/dataset.h"
#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::accounting;

namespace {

// The three department numbers differ (10, 20, 30) so that an expected value in column 1229 tells
// which of them was used. Both amounts default to 0, and the owner equals the main customer id,
// which is the case without a cost transfer.
const TColumnDef kInvoice[] = {
    {"OR_FAKTURADATO", TFieldType::ftDateTime, QDateTime(QDate(2026, 3, 3), QTime(10, 0))},
    {"OR_FORFALLSDATO", TFieldType::ftDateTime, QDateTime(QDate(2026, 3, 17), QTime())},
    {"or_fakturanummer", TFieldType::ftInteger, 5001}, {"or_id", TFieldType::ftInteger, 900},
    {"or_ku_id", TFieldType::ftInteger, 1001}, {"ku_type", TFieldType::ftInteger, 1},
    {"KU_NAVN", TFieldType::ftString, QStringLiteral("Firma AS")}, {"SumLevertInklMva", TFieldType::ftFloat, 0},
    {"SumKostpris", TFieldType::ftFloat, 0},
    {"or_mvasats", TFieldType::ftFloat, 25}, {"or_mvaberegnes", TFieldType::ftBoolean, true},
    {"or_porto", TFieldType::ftFloat, 0}, {"or_zod", TFieldType::ftString, QString()},
    {"Or_VaarRef", TFieldType::ftString, QString()}, {"Or_Fra_Ik_Ku_ID", TFieldType::ftInteger, 0},
    {"Or_OrdreTypeEx", TFieldType::ftInteger, 0}, {"Or_Eier_Ik_Ku_Id", TFieldType::ftInteger, 1},
    {"In_Hoved_Ik_Ku_Id", TFieldType::ftInteger, 1}, {"ik_avdelingsnummer", TFieldType::ftInteger, 10},
    {"tilavdelingsnummer", TFieldType::ftInteger, 20}, {"EierAvdelingsnummer", TFieldType::ftInteger, 30},
    {"orb_forskudd", TFieldType::ftFloat, 0}, {"Btp_Bt_Id", TFieldType::ftInteger, 0},
    {"IsInternforbruk", TFieldType::ftInteger, 0}, {"IsLagerJustering", TFieldType::ftInteger, 0},
    {"IsBeholdningsendring", TFieldType::ftInteger, 0}, {"IsKastedeVarer", TFieldType::ftInteger, 0},
};
// Or_ID ties a sales line to its invoice and matches the invoice default of 900. A null Konto
// means the account is looked up in the account plan by customer type.
const TColumnDef kSale[] = {
    {"Or_ID", TFieldType::ftInteger, 900}, {"Or_Fakturanummer", TFieldType::ftInteger, 5001},
    {"Konto", TFieldType::ftString, QVariant()}, {"Ol_MvaSats", TFieldType::ftFloat, 25},
    {"MvaKode", TFieldType::ftString, QStringLiteral("3")}, {"Salg", TFieldType::ftFloat, 0},
    {"ErGavekort", TFieldType::ftInteger, 0},
};
// Both accounts are null, so the goods movements also fall back on the account plan.
const TColumnDef kMove[] = {
    {"Vg_VareflyttFraKonto", TFieldType::ftInteger, QVariant()}, {"Vg_VareflyttTilKonto", TFieldType::ftInteger, QVariant()},
    {"Ba_Navn", TFieldType::ftString, QString()}, {"Sum_Fritt", TFieldType::ftFloat, 0},
};

struct Fixture : TStandInClient {
    TVismaVoucherEntry entry{&global};
    TDataSet inv{nullptr, QStringLiteral("qryFaktura")};
    TDataSet sales{nullptr, QStringLiteral("qrySalg")};
    TDataSet moves{nullptr, QStringLiteral("qryVareflytt")};
    Fixture()
    {
        // The order matters: accounts are dealt out from 3000 by position, and
        // InternalGoodsMovements spells out 3007 to 3009. Insert new keys at the end. There is no
        // key for the receivable of customer type 1, since those invoices post on the customer
        // number itself.
        const char* keys[] = {"ku_type_1_salg_pliktig", "ku_type_2_salg_pliktig", "ku_type_1_salg_fritt", "ku_type_2_salg_fritt",
                              "ku_type_2_debitor", "porto", "porto_fritt", "ku_type_0_beholdningsendring",
                              "ku_type_0_varebeholdning", "ku_type_0_internforbruk", "ku_type_0_debitor", "ku_type_0_salg_fritt"};
        int account = 3000;
        for (const char* k : keys)
            global.OstrelAccountPlan.append({QString::fromLatin1(k), account++});
        DeclareColumns(inv, kInvoice);
        DeclareColumns(sales, kSale);
        DeclareColumns(moves, kMove);
        // Later than the default invoice date, so a header date of 10 March can only come from
        // here. An unattended run uses another date, as BatchesPerCustomerTypeAndDates shows.
        entry.EntryDate = QDateTime(QDate(2026, 3, 10), QTime());
    }
    int Account(const char* key) { return global.GetAccount(QString::fromLatin1(key)); }
    // Returns the number of the last batch and lets exceptions through. Tests that expect a
    // refusal catch it themselves or call Refusal().
    int Run(bool vareforbruk = false)
    {
        return entry.CreateBatchFromOstrelDataset(inv, sales, &moves, vareforbruk, nullptr, nullptr);
    }
    // An invoice of order orId with one sales line at 25 % under code 3.
    void Invoice(QVariantMap row, double sale, int orId = 900)
    {
        // The row is a copy, so the caller's map keeps its content. Both datasets must get the
        // same order id, or the sales line would not belong to the invoice.
        row.insert(QStringLiteral("or_id"), orId);
        AddRow(inv, kInvoice, row);
        AddRow(sales, kSale, {{"Or_ID", orId}, {"Salg", sale}});
    }
    // Switches to an unattended run and returns the message of the exception. An empty result
    // means nothing was refused, which fails the callers' text check.
    QString Refusal()
    {
        entry.SetNoGUI(true);
        try {
            Run();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
};

// An account of 0 means that side of the line is unused. Amounts are positive, since the sign is
// expressed by the side.
struct Expect { int debit, credit; double amount; const char* text; int vat; };

// The voucher date is fixed to the default 3 March, so this only fits invoices that keep
// OR_FAKTURADATO. An absent account is expected as 0, so tests that need to tell absent from zero
// check contains() themselves.
void CheckLines(const TGlobalBatch& b, const std::vector<Expect>& lines, int voucherNo)
{
    // A wrong count leaves this helper before the loop can index past the end, but the calling
    // test goes on.
    ASSERT_EQ(b.Lines.size(), qsizetype(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const TGlobalRecord& l = b.Lines[int(i)];
        EXPECT_EQ(l.value(1238).toInt(), lines[i].debit) << i;
        EXPECT_EQ(l.value(1239).toInt(), lines[i].credit) << i;
        EXPECT_NEAR(l.value(1241).toDouble(), lines[i].amount, 1e-9) << i;
        EXPECT_EQ(l.value(1235).toString(), QString::fromUtf8(lines[i].text)) << i;
        EXPECT_EQ(l.value(1240).toInt(), lines[i].vat) << i;
        EXPECT_EQ(l.value(1233).toInt(), voucherNo) << i;
        EXPECT_EQ(l.value(1234).toDouble(), GlobalDayNumber(QDate(2026, 3, 3))) << i;
    }
}

TEST(VismaGlobalInvoices, FirmInvoices)
{
    {
        // A credit note of -1250.00 with 25 % VAT swaps both sides.
        Fixture f;
        // The customer moves to the credit side and the sales account to the debit side, both with
        // a positive 1250. The sales line carries the amount including VAT, with code 3 beside it.
        f.Invoice({{"SumLevertInklMva", -1250.0}}, -1250.0);
        EXPECT_EQ(f.Run(), 1);
        ASSERT_EQ(f.s->Batches.size(), 1);
        CheckLines(f.s->Batches[0], {{0, 1001, 1250, "Firma AS", 0}, {f.Account("ku_type_1_salg_pliktig"), 0, 1250, "Pliktig salg", 3}},
                   5001);
        // The due date comes from the invoice row, while the header date below is EntryDate.
        EXPECT_EQ(f.s->Batches[0].Lines[0].value(1243).toDouble(), GlobalDayNumber(QDate(2026, 3, 17)));
        EXPECT_EQ(f.s->Batches[0].Head.value(1203).toDouble(), GlobalDayNumber(QDate(2026, 3, 10)));
    }
    {
        // Each rate's sales as billed under the rate's own code, on the article group's account
        // where it has one; the VAT-free sales under the code of 0 %.
        Fixture f;
        // The total has to match the sales lines: 125 + 57.5 + 20 + 30 = 232.5. Rows are added
        // directly because Invoice() writes just one sales line.
        AddRow(f.inv, kInvoice, {{"SumLevertInklMva", 232.5}});
        AddRow(f.sales, kSale, {{"Salg", 125.0}});
        AddRow(f.sales, kSale, {{"Ol_MvaSats", 15.0}, {"MvaKode", QStringLiteral("31")}, {"Salg", 57.5}});
        // Same rate and code as the row before, but its own account, so it must stay a separate
        // line on 3100.
        AddRow(f.sales, kSale, {{"Ol_MvaSats", 15.0}, {"MvaKode", QStringLiteral("31")}, {"Salg", 20.0}, {"Konto", QStringLiteral("3100")}});
        AddRow(f.sales, kSale, {{"Ol_MvaSats", 0.0}, {"MvaKode", QStringLiteral("6")}, {"Salg", 30.0}});
        f.Run();
        const int sales = f.Account("ku_type_1_salg_pliktig");
        CheckLines(f.s->Batches[0],
                   {{1001, 0, 232.5, "Firma AS", 0}, {0, sales, 125, "Pliktig salg", 3}, {0, sales, 57.5, "Pliktig salg", 31},
                    {0, 3100, 20, "Pliktig salg", 31}, {0, f.Account("ku_type_1_salg_fritt"), 30, "Fritt salg", 6}},
                   5001);
    }
    {
        // A total that rounds to zero sends no line; the empty batch is saved without lines.
        Fixture f;
        f.Invoice({{"SumLevertInklMva", 0.004}}, 0.004);
        f.Run();
        ASSERT_EQ(f.s->Batches.size(), 1);
        EXPECT_TRUE(f.s->Batches[0].Lines.isEmpty());
    }
}

TEST(VismaGlobalInvoices, AVoucherThatDoesNotBalanceOrACodeThatIsNoNumberSendsNothing)
{
    // One øre of difference is enough for the first refusal. In the second case the amounts agree,
    // so only the code "H" can be the cause.
    const struct { double sale; const char* code; const char* said; } cases[] = {
        {99.99, "3", "Bilaget for faktura 5001 går ikke i balanse: fakturaen er på 100,00, men posteringene er på 99,99."},
        {100.0, "H", "Faktura 5001 har momssats 25,00 % med momskoden «H», men Visma Global tar bare tall som momskode."},
    };
    for (const auto& c : cases) {
        Fixture f;
        AddRow(f.inv, kInvoice, {{"SumLevertInklMva", 100.0}});
        AddRow(f.sales, kSale, {{"Salg", c.sale}, {"MvaKode", QString::fromLatin1(c.code)}});
        EXPECT_TRUE(f.Refusal().contains(QString::fromUtf8(c.said))) << c.said;
        // The refusal must leave no saved batch behind, not even an empty one like that of an
        // invoice rounding to zero.
        EXPECT_TRUE(f.s->Batches.isEmpty()) << c.said;
    }
}

TEST(VismaGlobalInvoices, CostOfGoods)
{
    // Same sales and cost department: one line carries both accounts; different departments:
    // a cost-transfer line on the sales department follows.
    const struct { int eier; int lines; int costDept; } cases[] = {{1, 3, 10}, {2, 4, 10}};
    // Owner 1 equals the default main customer id and gives customer, sales and cost lines. Owner
    // 2 differs and adds a fourth line.
    for (const auto& c : cases) {
        Fixture f;
        f.Invoice({{"SumLevertInklMva", 125.0}, {"SumKostpris", 60.0}, {"Or_Eier_Ik_Ku_Id", c.eier}}, 125.0);
        f.Run(true);
        const QList<TGlobalRecord>& lines = f.s->Batches[0].Lines;
        ASSERT_EQ(lines.size(), c.lines) << c.eier;
        const TGlobalRecord& cost = lines[2];
        EXPECT_EQ(cost.value(1235).toString(), QStringLiteral("Vareforbruk"));
        // The cost accounts are those of customer type 0, although the invoice itself is of type
        // 1.
        EXPECT_EQ(cost.value(1239).toInt(), f.Account("ku_type_0_salg_fritt"));
        EXPECT_DOUBLE_EQ(cost.value(1241).toDouble(), 60.0);
        EXPECT_EQ(cost.value(1229).toInt(), c.costDept);
        if (c.lines == 3) {
            EXPECT_EQ(cost.value(1238).toInt(), f.Account("ku_type_0_debitor"));
        } else {
            // The debit side has left the cost line and sits on the next one instead, under the
            // owner's department 30. With 60 on each, the two lines still balance.
            EXPECT_FALSE(cost.contains(1238));
            EXPECT_EQ(lines[3].value(1238).toInt(), f.Account("ku_type_0_debitor"));
            EXPECT_EQ(lines[3].value(1229).toInt(), 30);
            EXPECT_DOUBLE_EQ(lines[3].value(1241).toDouble(), 60.0);
        }
    }
}

TEST(VismaGlobalInvoices, BatchesPerCustomerTypeAndDates)
{
    Fixture f;
    f.s->NextBatchNo = 70;
    // The types run 1, 1, 2, so there is one change and two batches: 70 with two invoices of two
    // lines each, and 71 with the last invoice. The run returns 71.
    f.entry.NewBatchOnNewCustomerType = true;
    f.entry.SetNoGUI(true);
    // The latest date is in the middle, so neither the first nor the last row would give the right
    // batch date by chance.
    const int days[] = {3, 5, 4};
    const int types[] = {1, 1, 2};
    for (int i = 0; i < 3; ++i)
        f.Invoice({{"ku_type", types[i]}, {"or_fakturanummer", 6000 + i}, {"SumLevertInklMva", 125.0},
                   {"OR_FAKTURADATO", QDateTime(QDate(2026, 3, days[i]), QTime(9, 0))}},
                  125.0, 900 + i);
    EXPECT_EQ(f.Run(), 71);
    ASSERT_EQ(f.s->Batches.size(), 2);
    EXPECT_EQ(f.s->Batches[0].Lines.size(), 4);
    EXPECT_EQ(f.s->Batches[1].Lines.size(), 2);
    // 6 March is the day after the latest invoice date of the whole dataset. The second batch has
    // it too, although its only invoice is dated 4 March, so the date is not worked out per batch.
    for (const TGlobalBatch& b : f.s->Batches)
        EXPECT_EQ(b.Head.value(1203).toDouble(), GlobalDayNumber(QDate(2026, 3, 6)));
    // The internet customer's receivable: its own account, the order id and the customer text.
    const TGlobalRecord& r = f.s->Batches[1].Lines[0];
    // This receivable posts on a shared account instead of the customer number, so 1001 survives
    // only in the line text.
    EXPECT_EQ(r.value(1238).toInt(), f.Account("ku_type_2_debitor"));
    EXPECT_EQ(r.value(1249).toString(), QStringLiteral("902"));
    EXPECT_EQ(r.value(1235).toString(), QStringLiteral("1001 Firma AS"));
    EXPECT_EQ(r.value(1233).toInt(), 6002);
    EXPECT_EQ(r.value(1232).toInt(), 12);
}

TEST(VismaGlobalInvoices, InternalGoodsMovements)
{
    // The accounts follow from the key order in the fixture: 3007 is ku_type_0_beholdningsendring,
    // 3008 ku_type_0_varebeholdning and 3009 ku_type_0_internforbruk. The last case has no flag
    // set and uses 3008 on both sides.
    const struct { const char* flag; int fra, til; const char* text; double sign; } cases[] = {
        {"IsKastedeVarer", 3007, 3008, "Kastede varer", -1},
        {"IsInternforbruk", 3008, 3009, "Internforbruk", 1},
        {"", 3008, 3008, "Vareflytting", 1},
    };
    for (const auto& c : cases) {
        Fixture f;
        // The total of 500 has no sales line behind it and must not reach the batch; only the 80
        // from the movement row may.
        QVariantMap row{{"ku_type", 0}, {"SumLevertInklMva", 500.0}};
        if (*c.flag)
            row.insert(QString::fromLatin1(c.flag), 1);
        AddRow(f.inv, kInvoice, row);
        AddRow(f.moves, kMove, {{"Sum_Fritt", 80.0}});
        f.Run();
        // Only the goods-movement pair, with voucher type 50.
        const double first = -80 * c.sign;
        // With sign 1, first is -80, so fra is credited and til debited. Discarded goods have sign
        // -1, which gives +80 and turns the two sides round.
        CheckLines(f.s->Batches[0],
                   {{first > 0 ? c.fra : 0, first > 0 ? 0 : c.fra, 80, c.text, 0},
                    {first > 0 ? 0 : c.til, first > 0 ? c.til : 0, 80, c.text, 0}},
                   5001);
        EXPECT_EQ(f.s->Batches[0].Lines[0].value(1232).toInt(), 50) << c.text;
        EXPECT_EQ(f.s->Batches[0].Lines[0].value(1229).toInt(), 10) << c.text;
    }
}

TEST(VismaGlobalInvoices, RefusedValueCancelsTheRun)
{
    Fixture f;
    f.entry.SetNoGUI(true);
    f.s->MessageTexts.insert(77, QStringLiteral("Kontoen er sperret"));
    f.Invoice({{"SumLevertInklMva", 125.0}}, 125.0);
    // Postage of 8 becomes 10 with 25 % VAT, and 125 + 10 = 135. The voucher balances, so the
    // missing account is the only reason left to fail.
    f.Invoice({{"SumLevertInklMva", 135.0}, {"or_porto", 8.0}}, 125.0, 901);
    // The second invoice's postage account is missing: the whole batch goes.
    f.global.OstrelAccountPlan.removeIf([](const TKontoplanRad& r) { return r.Kp_Id == QStringLiteral("porto"); });
    QString message;
    try {
        f.Run();
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, QStringLiteral("Siste melding:  (Konto porto ble ikke funnet)"));
    // The first invoice was fine on its own, yet it disappears with the batch it shared.
    EXPECT_TRUE(f.s->Batches.isEmpty());
    EXPECT_EQ(f.s->CancelCount, 1);

    Fixture g;
    g.entry.SetNoGUI(true);
    g.s->MessageTexts.insert(77, QStringLiteral("Kontoen er sperret"));
    // Column 1239 is first used by the sales line, so the customer's debit line has already been
    // accepted when the refusal comes.
    g.s->RefuseColumn.insert(1239, 77);
    g.Invoice({{"SumLevertInklMva", 125.0}}, 125.0);
    try {
        g.Run();
        // Reached only if no exception was raised, so a run that wrongly succeeds cannot pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Siste melding:  (Kontoen er sperret)"));
    }
    EXPECT_TRUE(g.s->Batches.isEmpty());

    Fixture h;
    try {
        h.Run();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Datasettet inneholder ingen fakturaer"));
    }
    // An empty dataset is refused before the first call to the server, so there is nothing to
    // cancel.
    EXPECT_TRUE(h.s->Calls.isEmpty());
}

} // namespace
