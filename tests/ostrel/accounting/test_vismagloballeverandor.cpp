// The supplier-invoice and store-sales batches against the in-process accounting server: the
// column mapping as tables of cases, grossed-up amounts, what a zero amount leaves out, the
// cut supplier text, balance per batch, and a failure that cancels the whole batch.
#include "globalclient.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::accounting;

namespace {

// The defaults balance by themselves: 1000 net plus 250 VAT is the total of 1250. Fee, freight and
// rounding are null and give no lines unless a row sets them.
const TColumnDef kInvoice[] = {
    {"Fkh_FakturaTotal", TFieldType::ftFloat, 1250.0},
    {"Fkh_Fakturadato", TFieldType::ftDateTime, QDateTime(QDate(2026, 9, 14), QTime(8, 0))},
    {"Fkh_Fakturanr", TFieldType::ftString, QStringLiteral("F-778")}, {"Fkh_Mvagrunnlag", TFieldType::ftFloat, 1000.0},
    {"Fkh_SumMva", TFieldType::ftFloat, 250.0},      {"Fkh_MvaSats", TFieldType::ftFloat, 25.0},
    {"Fkh_Gebyr", TFieldType::ftFloat, QVariant()},  {"Fkh_Frakt", TFieldType::ftFloat, QVariant()},
    {"Fkh_Oreavrunding", TFieldType::ftFloat, QVariant()}, {"Fkh_ZOD", TFieldType::ftString, QStringLiteral("123456")},
    {"Le_EksternID", TFieldType::ftInteger, 20044}, {"Le_Navn", TFieldType::ftString, QStringLiteral("Grossist AS")},
    {"AvdNo", TFieldType::ftInteger, 7},             {"LagerAvdNo", TFieldType::ftInteger, 1},
};

struct Fixture : TStandInClient {
    TVismaVoucherEntry entry{&global};
    TDataSet ds{nullptr, QStringLiteral("qryLeverandorfaktura")};
    Fixture()
    {
        // Replaces the whole plan with the accounts these batches look up.
        // AFailureCancelsTheWholeBatch takes one key out again to provoke a failure.
        global.OstrelAccountPlan = {{QStringLiteral("varekjop"), 4010}, {QStringLiteral("miljogebyr_varekjop"), 4060},
                                    {QStringLiteral("frakt_varekjop"), 4070}, {QStringLiteral("oreavrunding"), 7790},
                                    {QStringLiteral("ku_type_0_salg_fritt"), 3100}, {QStringLiteral("ku_type_0_debitor"), 1530}};
        DeclareColumns(ds, kInvoice);
        entry.EntryDate = QDateTime(QDate(2026, 9, 20), QTime());
    }
    // The 3 ends up in column 1232 and the 52 in column 1225 of the lines.
    int Run() { return entry.CreateVendorInvoiceBatchFromOstrelDataset(ds, 3, 52); }
};

struct TExpect {
    const char* text;
    int dept, debit, credit;
    double amount;
    int vat;
};

// Dates and voucher numbers are left to the tests. An account or department expected as 0 also
// matches a column that was not written.
void CheckLines(const TGlobalBatch& b, const std::vector<TExpect>& lines)
{
    ASSERT_EQ(b.Lines.size(), qsizetype(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const TGlobalRecord& l = b.Lines[int(i)];
        EXPECT_EQ(l.value(1235).toString(), QString::fromUtf8(lines[i].text)) << i;
        EXPECT_EQ(l.value(1229).toInt(), lines[i].dept) << i;
        EXPECT_EQ(l.value(1238).toInt(), lines[i].debit) << i;
        EXPECT_EQ(l.value(1239).toInt(), lines[i].credit) << i;
        EXPECT_NEAR(l.value(1241).toDouble(), lines[i].amount, 1e-9) << i;
        EXPECT_EQ(l.value(1240).toInt(), lines[i].vat) << i;
    }
}

TEST(VismaGlobalSupplierInvoices, LinesOfAnInvoiceAndACreditNote)
{
    Fixture f;
    // Fee and freight are given net and posted with 25 % VAT added: 40 becomes 50 and 200 becomes
    // 250. The rounding is posted as it is, without a VAT code. Together with the goods, 1250 + 50
    // + 250 + 0.5 gives the total of 1550.5.
    AddRow(f.ds, kInvoice, {{"Fkh_FakturaTotal", 1550.5}, {"Fkh_Gebyr", 40.0}, {"Fkh_Frakt", 200.0}, {"Fkh_Oreavrunding", 0.5}});
    AddRow(f.ds, kInvoice, {{"Fkh_FakturaTotal", -1250.0}, {"Fkh_Mvagrunnlag", -1000.0}, {"Fkh_SumMva", -250.0},
                            {"AvdNo", QVariant()}, {"Fkh_Fakturanr", QStringLiteral("K-9")}});
    EXPECT_EQ(f.Run(), 1);
    ASSERT_EQ(f.s->Batches.size(), 1);
    const TGlobalBatch& b = f.s->Batches[0];
    // Supplier and freight lines use AvdNo (7), while goods, fee and rounding use LagerAvdNo (1).
    // That is why the credit note's goods line keeps department 1 when its AvdNo is null.
    CheckLines(b, {
        {"20044 Grossist AS", 7, 0, 20044, 1550.5, 0}, {"Varekjøp", 1, 4010, 0, 1250.0, 2},
        {"Gebyr og avgifter", 1, 4060, 0, 50.0, 2},    {"Frakt", 7, 4070, 0, 250.0, 2},
        {"øreavrunding", 1, 7790, 0, 0.5, 0},
        // The credit note: the supplier debited, the goods credited, no department when none.
        {"20044 Grossist AS", 0, 20044, 0, 1250.0, 0}, {"Varekjøp", 1, 0, 4010, 1250.0, 2},
    });
    // The two dates differ, so a mix-up between the entry date in column 2888 and the invoice date
    // in 1234 would show.
    const double fakturadato = GlobalDayNumber(QDate(2026, 9, 14)), entry = GlobalDayNumber(QDate(2026, 9, 20));
    for (const TGlobalRecord& l : b.Lines) {
        EXPECT_EQ(l.value(2888).toDouble(), entry);
        EXPECT_EQ(l.value(1234).toDouble(), fakturadato);
        EXPECT_EQ(l.value(1225).toInt(), 52);
        EXPECT_EQ(l.value(1232).toInt(), 3);
        EXPECT_EQ(l.value(1245).toString(), QStringLiteral("123456"));
        EXPECT_FALSE(l.contains(1233)) << "no voucher number is written";
    }
    EXPECT_EQ(b.Lines[0].value(1249).toString(), QStringLiteral("F-778"));
    EXPECT_EQ(b.Lines[5].value(1249).toString(), QStringLiteral("K-9"));
    // No line has a voucher number, so the sum is looked up under 0 and covers both invoices
    // together.
    EXPECT_NEAR(VoucherBalances(b).value(0), 0, 1e-9) << "the batch balances";
}

TEST(VismaGlobalSupplierInvoices, ZeroAmountsAndLongNames)
{
    Fixture f;
    // No total: no supplier line, and the goods line opens the batch's first line with 0.
    AddRow(f.ds, kInvoice, {{"Fkh_FakturaTotal", 0.0}, {"Fkh_SumMva", 0.0}});
    // Goods and VAT that cancel out write no goods line.
    AddRow(f.ds, kInvoice, {{"Fkh_Mvagrunnlag", 1000.0}, {"Fkh_SumMva", -1000.0005}, {"Le_Navn", QString(120, QLatin1Char('x'))}});
    EXPECT_EQ(f.Run(), 1);
    const TGlobalBatch& b = f.s->Batches[0];
    // One line from each invoice: the goods of the first and the supplier of the second. The
    // second one's goods come to 1000 - 1000.0005 = -0.0005, which is not exactly zero but still
    // counts as such.
    ASSERT_EQ(b.Lines.size(), 2);
    EXPECT_EQ(b.Lines[0].value(1235).toString(), QStringLiteral("Varekjøp"));
    // The number and the space take 6 of the 100 characters, which leaves 94 of the 120 letters.
    EXPECT_EQ(b.Lines[1].value(1235).toString(), (QStringLiteral("20044 ") + QString(120, QLatin1Char('x'))).left(100));
    const int firstChange = f.s->Calls.indexOf(QStringLiteral("bcChangeLine"));
    ASSERT_GE(firstChange, 0);
    // The inner search finds the first text update and the outer one the first date update after
    // it. The change-line call has to come before that date.
    EXPECT_LT(firstChange, f.s->Calls.indexOf(QStringLiteral("bcUpdateDate"), f.s->Calls.indexOf(QStringLiteral("bcUpdateStr"))))
        << "the first line is opened with change-line 0";
}

TEST(VismaGlobalSupplierInvoices, AFailureCancelsTheWholeBatch)
{
    Fixture f;
    AddRow(f.ds, kInvoice, {});
    // Only this invoice needs the freight account. The one before it is complete by then, which
    // shows that the cancel takes the whole batch.
    AddRow(f.ds, kInvoice, {{"Fkh_Frakt", 10.0}});
    f.global.OstrelAccountPlan.removeIf([](const TKontoplanRad& r) { return r.Kp_Id == QStringLiteral("frakt_varekjop"); });
    // This run is not set to unattended, so the error is also shown in a message box. The recorder
    // has to be in place before the run to catch its text.
    TDialogRecorderScope boxes;
    EXPECT_THROW(f.Run(), Exception);
    EXPECT_TRUE(f.s->Batches.isEmpty());
    EXPECT_EQ(f.s->CancelCount, 1);
    // The step shows the freight with VAT already added: 10 * 1.25 = 12.5.
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("Konto frakt_varekjop ble ikke funnet - Registrering av Leverandørfaktura "
                                                         "feilet for bilagslinje \"Frakt\", Felt/Handling: Beløp      12.5000")});
    // A refused save is no stored batch either.
    Fixture g;
    AddRow(g.ds, kInvoice, {});
    // Here all lines are accepted and the failure comes only when the batch is saved.
    g.s->RefuseSave = 61;
    EXPECT_THROW(g.Run(), Exception);
    EXPECT_TRUE(g.s->Batches.isEmpty());

    Fixture h;
    try {
        h.Run();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Datasettet inneholder ingen leverandørfakturaer"));
    }
}

const TColumnDef kSales[] = {
    {"bu_kostpris", TFieldType::ftFloat, 12000.0}, {"ik_avdelingsnummer", TFieldType::ftInteger, 5},
    {"bu_dato", TFieldType::ftDateTime, QDateTime(QDate(2026, 8, 3), QTime())},
    {"Vg_Varekostnadkonto", TFieldType::ftString, QStringLiteral("4300")},
};

TEST(VismaGlobalStoreSales, OneVoucherPerRow)
{
    Fixture f;
    // The row with zero cost gets no line and uses up no number, so the third row is voucher 301
    // and not 302.
    f.s->NextVoucherNo = 300;
    TDataSet ds(nullptr, QStringLiteral("Utvalg"));
    DeclareColumns(ds, kSales);
    AddRow(ds, kSales, {});
    AddRow(ds, kSales, {{"bu_kostpris", 0.0}});
    AddRow(ds, kSales, {{"bu_kostpris", -99.5}, {"ik_avdelingsnummer", 0}, {"Vg_Varekostnadkonto", QVariant()},
                        {"bu_dato", QDateTime(QDate(2026, 8, 4), QTime())}});
    // The arguments differ so that a swap would show: 10 goes to column 1228, 51 to 1232 and 52 to
    // 1225.
    EXPECT_EQ(f.entry.CreateButikksalgBatchFromOstrelDataset(ds, 10, 51, 52), 1);
    ASSERT_EQ(f.s->Batches.size(), 1);
    const QList<TGlobalRecord>& l = f.s->Batches[0].Lines;
    ASSERT_EQ(l.size(), 2);
    // A positive cost debits the row's account 4300 and credits 3100. For -99.5 account 3100 is
    // debited, and the credit falls on 1530 (ku_type_0_debitor) because the row has no account of
    // its own.
    const struct { int line, column; QVariant value; } cases[] = {
        {0, 1238, 4300}, {0, 1239, 3100}, {0, 1241, 12000.0}, {0, 1234, GlobalDayNumber(QDate(2026, 8, 3))},
        {0, 2888, GlobalDayNumber(QDate(2026, 9, 20))}, {0, 1225, 52}, {0, 1232, 51}, {0, 1235, QStringLiteral("Butikksalg")},
        {0, 1229, 5}, {0, 1228, 10}, {0, 1240, 0}, {0, 1233, 300},
        // A negative cost swaps the sides; no department 0; the account key when the group has none.
        {1, 1238, 3100}, {1, 1239, 1530}, {1, 1241, 99.5}, {1, 1233, 301}, {1, 1234, GlobalDayNumber(QDate(2026, 8, 4))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(l[c.line].value(c.column).toString(), c.value.toString()) << c.line << " " << c.column;
    // Department 0 means the column is left out altogether, not written as 0.
    EXPECT_FALSE(l[1].contains(1229));

    // A refused save cancels and raises, so nothing is marked.
    Fixture g;
    TDataSet one(nullptr, QStringLiteral("Utvalg"));
    DeclareColumns(one, kSales);
    AddRow(one, kSales, {});
    g.s->RefuseSave = 61;
    EXPECT_THROW(g.entry.CreateButikksalgBatchFromOstrelDataset(one, 10, 51, 51), Exception);
    EXPECT_TRUE(g.s->Batches.isEmpty());
}

} // namespace
