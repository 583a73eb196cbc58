// The settlement vouchers against the in-process accounting server: one batch per voucher
// header, the line columns and their defaults, the stamping statements of the settlements,
// the far-off voucher date of an unattended run, and a refused value naming its step.
#include "globalclient.h"

#include "core/dataset.h"
#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::accounting;

namespace {

// The third value is what a row holds when a test leaves the column out, so a test writes only
// what matters to it. Expected values that no row sets come from here, such as account 1920 and
// voucher number 800. QVariant() stands for a null column. Bil_Belop defaults to 0, so each row
// sets its own amount.
const TColumnDef kBilag[] = {
    {"bil_bih_id", TFieldType::ftInteger, 1},        {"Bil_ID", TFieldType::ftInteger, 1},
    {"Bil_RegDato", TFieldType::ftDateTime, QDateTime(QDate(2026, 5, 4), QTime(12, 0))},
    {"Bil_Belop", TFieldType::ftFloat, 0},           {"Bil_Avd", TFieldType::ftInteger, 12},
    {"Bil_PostType", TFieldType::ftInteger, 5},      {"Bil_BilagsArt", TFieldType::ftInteger, 7},
    {"Bil_Bilagsnummer", TFieldType::ftInteger, 800}, {"Bil_Fakturanummer", TFieldType::ftString, QVariant()},
    {"Bil_Tekst", TFieldType::ftString, QStringLiteral("Kontant")}, {"bil_op_id", TFieldType::ftInteger, 4711},
    {"bil_ik_ku_id", TFieldType::ftInteger, 3},      {"bil_kassenr", TFieldType::ftString, QStringLiteral("2")},
    {"Bil_prosjekt", TFieldType::ftInteger, QVariant()}, {"Bil_Konto", TFieldType::ftInteger, 1920},
    {"Bil_Avgiftskode", TFieldType::ftInteger, QVariant()}, {"Bil_ZOD", TFieldType::ftString, QVariant()},
};

// The inherited base is built before the members, so global exists by the time entry takes its
// address. batches and sql are handed to the run by reference and stay readable after it fails.
struct Fixture : TStandInClient {
    TVismaVoucherEntry entry{&global};
    TDataSet ds{nullptr, QStringLiteral("Bilag")};
    QStringList batches, sql;
    Fixture()
    {
        DeclareColumns(ds, kBilag);
        // One day later than the default Bil_RegDato. The 4 May expected in columns 2888 and 1234
        // therefore proves that the dates come from the rows and not from EntryDate.
        entry.EntryDate = QDateTime(QDate(2026, 5, 5), QTime());
        entry.SetNoGUI(true);
        // The first voucher header gets batch 90 and the next 91. Both numbers must turn up again
        // in batches and in the update statements.
        s->NextBatchNo = 90;
    }
    void Add(const QVariantMap& v) { AddRow(ds, kBilag, v); }
    // Turns a raised exception into its message, so an empty string means the run went through.
    // Tests compare against QString() for success and against the full text for a refusal.
    QString Run(bool usePostType = true)
    {
        try {
            entry.CreateBilagBatchFromOstrelDataset(ds, batches, sql, false, usePostType, true);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
};

TEST(VismaGlobalSettlement, BatchesLinesAndStamps)
{
    // Rows one to three share header 1 and go to batch 90; the last has header 2 and opens batch
    // 91. Only two lines are expected in the first batch, because the amount 0.00001 counts as
    // zero. That third row still earns its stamping statements, with project 7 standing in for the
    // empty register number.
    Fixture f;
    f.Add({{"Bil_Belop", 100.0}, {"Bil_Tekst", QStringLiteral("12 Kontant ")}});
    f.Add({{"Bil_Belop", -250.0}, {"Bil_BilagsArt", QVariant()}, {"Bil_Avd", QVariant()}, {"Bil_PostType", QVariant()},
           {"Bil_Tekst", QStringLiteral("Bank")}});
    f.Add({{"Bil_Belop", 0.00001}, {"bil_kassenr", QString()}, {"Bil_prosjekt", 7}});
    f.Add({{"bil_bih_id", 2}, {"Bil_Belop", 50.0}, {"bil_op_id", QVariant()}, {"Bil_Tekst", QStringLiteral(" Kort ")}});
    EXPECT_EQ(f.Run(), QString());
    EXPECT_EQ(f.batches, (QStringList{QStringLiteral("90"), QStringLiteral("91")}));
    ASSERT_EQ(f.s->Batches.size(), 2);
    const QList<TGlobalRecord>& a = f.s->Batches[0].Lines;
    ASSERT_EQ(a.size(), 2);
    const struct { int line, column; QVariant value; } cases[] = {
        {0, 1235, QStringLiteral("12 Kontant 4711")}, {0, 1238, 1920}, {0, 1241, 100.0}, {0, 1225, 5}, {0, 1232, 7},
        {0, 1229, 12}, {0, 4377, 2}, {0, 1228, 0}, {0, 1240, 0}, {0, 1233, 800},
        {1, 1235, QStringLiteral("4711 Bank")}, {1, 1239, 1920}, {1, 1241, 250.0}, {1, 1232, 60}, {1, 1225, 60},
        {1, 1229, 1}, {1, 2888, GlobalDayNumber(QDate(2026, 5, 4))}, {1, 1234, GlobalDayNumber(QDate(2026, 5, 4))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(a[c.line].value(c.column).toString(), c.value.toString()) << c.line << " " << c.column;
    // The unused side has to be absent from the record, which is stricter than holding 0.
    EXPECT_FALSE(a[1].contains(1238));
    // With a null bil_op_id the text is only trimmed, and no id is added to it.
    EXPECT_EQ(f.s->Batches[1].Lines[0].value(1235).toString(), QStringLiteral("Kort"));
    // The list comparison also fixes the order. Four rows give three pairs of statements, because
    // the first two rows share id, customer and register. Each statement requires its target
    // column to be null, so a settlement already stamped keeps its numbers. A null bil_op_id is
    // written as 0.
    EXPECT_EQ(f.sql, (QStringList{
        QStringLiteral("update Posoppgjor set Pos_Op_BuntNr = 90, Pos_Op_BilagNrFra = 800 where Pos_Op_ID = 4711 and "
                       "Pos_Op_Ik_ku_Id = 3 and Pos_Op_KasseNr = '2' and Pos_Op_Buntnr is null"),
        QStringLiteral("update Posoppgjor set Pos_Op_BilagNrTil = 800 where Pos_Op_ID = 4711 and Pos_Op_Ik_ku_Id = 3 and "
                       "Pos_Op_KasseNr = '2' and Pos_Op_BilagNrTil is null"),
        QStringLiteral("update Posoppgjor set Pos_Op_BuntNr = 90, Pos_Op_BilagNrFra = 800 where Pos_Op_ID = 4711 and "
                       "Pos_Op_Ik_ku_Id = 3 and Pos_Op_KasseNr = '7' and Pos_Op_Buntnr is null"),
        QStringLiteral("update Posoppgjor set Pos_Op_BilagNrTil = 800 where Pos_Op_ID = 4711 and Pos_Op_Ik_ku_Id = 3 and "
                       "Pos_Op_KasseNr = '7' and Pos_Op_BilagNrTil is null"),
        QStringLiteral("update Posoppgjor set Pos_Op_BuntNr = 91, Pos_Op_BilagNrFra = 800 where Pos_Op_ID = 0 and "
                       "Pos_Op_Ik_ku_Id = 3 and Pos_Op_KasseNr = '2' and Pos_Op_Buntnr is null"),
        QStringLiteral("update Posoppgjor set Pos_Op_BilagNrTil = 800 where Pos_Op_ID = 0 and Pos_Op_Ik_ku_Id = 3 and "
                       "Pos_Op_KasseNr = '2' and Pos_Op_BilagNrTil is null"),
    }));
}

TEST(VismaGlobalSettlement, FailuresAndDates)
{
    {
        // Unattended, a voucher date far from the batch's (its first row's) is logged and
        // replaced by the batch date; a near one stands.
        Fixture f;
        QStringList log;
        f.entry.Log = &log;
        // The batch date is 4 May. 3 May lies one day off and stands; 1 April lies 33 days off and
        // exceeds the limit of 2.
        f.s->MaxDateDistance = 2;
        f.Add({{"Bil_Belop", 10.0}, {"Bil_RegDato", QDateTime(QDate(2026, 5, 4), QTime(9, 0))}});
        f.Add({{"Bil_Belop", 10.0}, {"Bil_RegDato", QDateTime(QDate(2026, 5, 3), QTime(9, 0))}});
        f.Add({{"Bil_Belop", 10.0}, {"Bil_RegDato", QDateTime(QDate(2026, 4, 1), QTime(9, 0))}});
        EXPECT_EQ(f.Run(), QString());
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains(QStringLiteral("Warning: Det er stor dato-forskjell på bilag og registrering h.h.v "
                                                   "01.04.2026 og 04.05.2026 for oppgjør ID 4711, Kunde 3 på kassenr 2. "
                                                   "Benytter dato 04.05.2026.")))
            << log[0].toStdString();
        const QList<TGlobalRecord>& l = f.s->Batches[0].Lines;
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(l[1].value(1234).toDouble(), GlobalDayNumber(QDate(2026, 5, 3)));
        EXPECT_EQ(l[2].value(1234).toDouble(), GlobalDayNumber(QDate(2026, 5, 4)));
    }
    {
        // A refused account names its step; the earlier header's batch stays saved.
        Fixture f;
        f.s->MessageTexts.insert(44, QStringLiteral("Ukjent konto"));
        f.Add({{"Bil_Belop", 10.0}});
        // The negative amount is what sends account 1 to column 1239, the one refused below. The
        // first row is positive, uses 1238 and gets through. Bil_ID 9 lets the message show which
        // row failed.
        f.Add({{"bil_bih_id", 2}, {"Bil_ID", 9}, {"Bil_Belop", -10.0}, {"Bil_Konto", 1}});
        f.s->RefuseColumn.insert(1239, 44);
        // AvdID in the message is bil_ik_ku_id (3), not the department in Bil_Avd (12).
        EXPECT_EQ(f.Run(), QStringLiteral("Ukjent konto - Registrering av dagsoppgjør feilet for bilagsid 9 (oppgjør nr 4711, "
                                          "AvdID 3 kassenr 2 ) Felt/Handling: Konto"));
        EXPECT_EQ(f.s->Batches.size(), 1);
        EXPECT_EQ(f.s->CancelCount, 1);
        // The cancelled batch's number is in the list too, so after a failure batches holds more
        // than what was saved.
        EXPECT_EQ(f.batches.size(), 2);
    }
    {
        // Without posting types: no 1225, and the next free number is taken first.
        Fixture f;
        f.Add({{"Bil_Belop", 10.0}});
        EXPECT_EQ(f.Run(false), QString());
        EXPECT_FALSE(f.s->Batches[0].Lines[0].contains(1225));
        const int setNo = f.s->Calls.indexOf(QStringLiteral("bcSetVoucherNo"));
        ASSERT_GE(setNo, 0);
        // Although bcSetVoucherNo was called, the line carries the row's own number 800.
        EXPECT_EQ(f.s->Batches[0].Lines[0].value(1233).toInt(), 800);
        EXPECT_EQ(Fixture().Run(), QStringLiteral("Datasettet inneholder ingen bilag"));
    }
}

} // namespace
