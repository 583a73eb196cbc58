// Invoices made by the invoicing run, transferred as a plain user to the file formats of Uni
// Micro and Mamut: each file matches its reference, every invoice's postings balance, the
// invoices are marked once with the file recorded, a transfer again marks nothing, and two
// transfers at once never send an invoice twice.
#include "accountingfixture.h"
#include "sentstatements.h"

#include "core/exception.h"
#include "core/textfiledecode.h"
#include "../../core/report/referencefiles.h"

using namespace ostrel::accounting;

namespace {

// The tests choose a format by ffUniMicro or ffMamut and share the steps of running, reading back
// and summing. A test that runs several formats over the same invoices must clear the marks
// between them, or the later format finds nothing new to send.
class FormatTest : public AccountingTest {
public:
    TOverforingValg Valg() const
    {
        // Hides the fixture's function of the same name, so an unqualified Valg() in these tests
        // includes the user id.
        TOverforingValg v = AccountingTest::Valg();
        v.BrukerId = QStringLiteral("OLA");
        return v;
    }
    TOverforingResultat RunFormat(int format, const TOverforingValg& v, const QString& name,
                                  const QString& connection = ostrel::db::kMainConnection)
    {
        TRegnskapOverforing t(connection, v, [this](const QString& text, TMsgDlgType) { Messages << text; });
        // Any format other than ffUniMicro is run as Mamut. An exception from the transfer passes
        // through to the test, which the declined marking relies on.
        return format == ffUniMicro ? t.UniMicro(File(name)) : t.Mamut(File(name));
    }
    // The file as text with the invoice numbers named <F1> to <F3>.
    QString Text(const QString& name) const
    {
        QString text = DecodeTextFileBytes(Bytes(name));
        // A replaced number can change the length of its line, so fixed columns should be measured
        // only on lines that hold no invoice number.
        for (int i = 0; i < 3; ++i)
            text.replace(QString::number(FFirst + i), QStringLiteral("<F%1>").arg(i + 1));
        return text;
    }
};

// Sum of the records of a type per key field, each record split at its separator.
QHash<QString, TCurrency> Sums(const QString& text, const QString& type, QChar sep, int key, int amount)
{
    // Sections count from 0, so key 1 and amount 8 are the second and ninth fields, with the
    // record type as the first. Two records for <F1> of 100.00 and -100.00 leave the sum 0. The
    // separator is part of the prefix test, so type 60 does not match a line starting with 601. A
    // separator inside a field would shift the amount to another section.
    QHash<QString, TCurrency> sums;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.startsWith(type + sep))
            sums[line.section(sep, key, key)] += TCurrency::Parse(line.section(sep, amount, amount));
    return sums;
}

// The number of vouchers is checked too, since a file whose records were not recognised gives an
// empty hash that the loop would accept.
void ExpectBalanced(const QHash<QString, TCurrency>& sums, int vouchers)
{
    EXPECT_EQ(sums.size(), vouchers);
    for (auto it = sums.begin(); it != sums.end(); ++it)
        EXPECT_EQ(it.value(), TCurrency()) << "invoice " << it.key().toStdString();
}

TEST_F(FormatTest, UniMicroFileMatchesItsReferenceBalancesAndIsMarkedOnce)
{
    MakeInvoices();
    // The comma in the name is also Uni Micro's field separator, so it must not reach the file as
    // it stands.
    Sql(QStringLiteral("update Kunde set Ku_Navn = 'Hansen, Olsen & Co' where Ku_ID = 10002"));
    const TOverforingResultat r = RunFormat(ffUniMicro, Valg(), QStringLiteral("um.txt"));
    EXPECT_TRUE(r.Merket);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("um.txt")}) << "no temporary file left";
    const QByteArray bytes = Bytes(QStringLiteral("um.txt"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("Hansen, Olsen")) << "no comma inside a field";
    const QString text = Text(QStringLiteral("um.txt"));
    EXPECT_EQ(CompareText(QStringLiteral("accounting/unimicro-invoices.txt"), text), QString());
    // Records of type 60 are grouped by invoice number, one voucher for each of the three
    // invoices.
    ExpectBalanced(Sums(text, QStringLiteral("60"), QLatin1Char(','), 1, 8), 3);
    EXPECT_TRUE(Messages.contains(QStringLiteral("Importer %1 i Uni Micro").arg(File(QStringLiteral("um.txt")))));
    EXPECT_EQ(Marked(), 3);
    EXPECT_EQ(Value(QStringLiteral("select Ku_OverTilRegnskap from Kunde where Ku_ID = 10002")).toInt(), 0);
    // The highest Rf_ID is the file record that this transfer has just added.
    EXPECT_EQ(Value(QStringLiteral("select Rf_Format from Regnskapsfil order by Rf_ID desc limit 1")).toString(),
              QStringLiteral("Uni Micro"));

    // Nothing new: a file without invoices, nothing marked again.
    RunFormat(ffUniMicro, Valg(), QStringLiteral("um2.txt"));
    // Unlike DI-Regnskap, a run without new invoices still writes a file. The search covers the
    // whole text, so "80," must not turn up inside any other field either.
    EXPECT_FALSE(Text(QStringLiteral("um2.txt")).contains(QStringLiteral("80,")));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID between 9001 and 9003 and Or_Status >= 64")).toInt(), 0);
}

TEST_F(FormatTest, MamutFileMatchesItsReferenceBalancesAndIsMarkedOnce)
{
    MakeInvoices();
    // The name is 41 characters long, one more than the customer record holds, and contains
    // Mamut's field separator. The two address lines show how they are joined in each kind of
    // record.
    Sql(QStringLiteral("update Kunde set Ku_Navn = 'Olsen; Hansen og S\u00F8nner Handelskompani AS', Ku_Adresse1 = 'Storgata 1', "
                       "Ku_Adresse2 = 'Postboks 7' where Ku_ID = 10002"));
    const TOverforingResultat r = RunFormat(ffMamut, Valg(), QStringLiteral("mamut.txt"));
    EXPECT_TRUE(r.Merket);
    const QByteArray bytes = Bytes(QStringLiteral("mamut.txt"));
    // The letter is the single byte F8 here; in UTF-8 it would be the two bytes C3 B8.
    EXPECT_TRUE(bytes.contains("S\xF8nner")) << "Windows-1252";
    const QString text = Text(QStringLiteral("mamut.txt"));
    EXPECT_EQ(CompareText(QStringLiteral("accounting/mamut-invoices.txt"), text), QString());
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // The file mixes two layouts: GBAC10 lines have fixed columns and 194 characters, while
        // the other lines have 28 fields that each end with a semicolon. An unreplaced semicolon
        // in a name would raise that count to 29.
        if (line.startsWith(QStringLiteral("GBAC10"))) {
            EXPECT_EQ(line.size(), 194) << line.toStdString();
        } else {
            EXPECT_EQ(line.count(QLatin1Char(';')), 28) << line.toStdString();
            EXPECT_TRUE(line.endsWith(QLatin1Char(';')));
        }
    }
    const QString customer = text.section(QStringLiteral("\r\n"), 0, 0);
    // The columns follow the six characters of GBAC10: 13 for the number, right-aligned with 8
    // spaces before the 5 digits, then 40 for the name from position 19 and 30 for the address
    // from 59.
    EXPECT_EQ(customer.mid(6, 13), QStringLiteral("        10002"));
    EXPECT_EQ(customer.mid(19, 40), QStringLiteral("Olsen; Hansen og S\u00F8nner Handelskompani A")) << "cut to 40, the semicolon kept";
    EXPECT_EQ(customer.mid(59, 30).trimmed(), QStringLiteral("Storgata 1, Postboks 7"));
    // In the separated record the semicolon becomes a hyphen, the name is cut to 30 characters and
    // the address lines are joined without a comma.
    EXPECT_TRUE(text.contains(QStringLiteral(";Olsen- Hansen og S\u00F8nner Handel;Storgata 1 Postboks 7;")));
    // Per invoice the customer's amount less the sales, field 9.
    QHash<QString, TCurrency> sums;
    // The record type is section 0, so the invoice number is section 1 and field 9 is section 8.
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        if (line.startsWith(QStringLiteral("GBAT10;")))
            sums[line.section(QLatin1Char(';'), 1, 1)] += TCurrency::Parse(line.section(QLatin1Char(';'), 8, 8));
    ExpectBalanced(sums, 3);
    EXPECT_EQ(Marked(), 3);
    EXPECT_TRUE(Messages.contains(QStringLiteral("Importer %1 i mamut").arg(File(QStringLiteral("mamut.txt")))));
}

// A run reads what its invoices share once, not per invoice: the projects of all of them at
// once. The orders' freight estimates are not billed, so no postage account is read or posted.
TEST_F(FormatTest, ARunReadsTheProjectsOnceAndPostsNoUnbilledPostage)
{
    MakeInvoices();
    // Gives two of the orders a freight estimate, so that the absence of postage below is not just
    // due to there being none.
    Sql(QStringLiteral("update Ordre set Or_Porto = 50 where Or_ID in (9002, 9003)"));
    struct TCase {
        int format;
        int projects; // statements that read Or_Pkt_ID
    } cases[] = {{ffUniMicro, 0}, {ffMamut, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.format);
        // Keeps the five lowest bits of the status, so 33 becomes 1, and removes the links to
        // earlier files. Without this the second format would have no new invoices.
        Sql(QStringLiteral("update Ordre set Or_Status = Or_Status & 31 where Or_ID between 9001 and 9003; "
                           "delete from RegnskapsfilOrdre"));
        // Created after the reset and anew in each round, so the counts cover one run.
        const TSentStatements sent;
        const TOverforingResultat r = RunFormat(c.format, Valg(), QStringLiteral("porto%1.txt").arg(c.format));
        EXPECT_TRUE(r.Merket);
        EXPECT_EQ(sent.Count(QStringLiteral("Or_Pkt_ID")), c.projects);
        EXPECT_EQ(sent.Count(QStringLiteral("from Kontoplan where Kp_Id")), 0);
        EXPECT_FALSE(Bytes(QStringLiteral("porto%1.txt").arg(c.format)).contains("3060")) << "no postage account";
    }
}

TEST_F(FormatTest, DepartmentInvoicesAreMarkedButNotWrittenAndATransferAgainMarksNothing)
{
    MakeInvoices();
    // Type 0 makes customer 10003 the department whose invoice is <F2>.
    Sql(QStringLiteral("update Kunde set Ku_Type = 0 where Ku_ID = 10003"));
    for (int format : {int(ffUniMicro), int(ffMamut)}) {
        SCOPED_TRACE(format);
        TOverforingValg again = Valg();
        // Selects by number instead of by what is new. The range includes both ends, FFirst to
        // FFirst + 2, which are the three invoices.
        again.Nye = false;
        again.NrIntervall = true;
        again.FraNr = FFirst;
        again.TilNr = FFirst + 2;
        Sql(QStringLiteral("update Ordre set Or_Status = Or_Status & 31 where Or_ID between 9001 and 9003; "
                           "delete from RegnskapsfilOrdre"));
        const TOverforingResultat r = RunFormat(format, again, QStringLiteral("igjen%1.txt").arg(format));
        // A run by number range leaves the invoices unmarked even though they were unmarked
        // beforehand, so the ordinary run further down still finds them as new.
        EXPECT_FALSE(r.Merket);
        EXPECT_EQ(Marked(), 0);
        const QString text = Text(QStringLiteral("igjen%1.txt").arg(format));
        // Shows that the file does carry invoices, without which the missing <F2> would prove
        // nothing.
        EXPECT_TRUE(text.contains(QStringLiteral("<F1>")));
        EXPECT_FALSE(text.contains(QStringLiteral("<F2>"))) << "the department's invoice is not written";
        RunFormat(format, Valg(), QStringLiteral("ny%1.txt").arg(format));
        EXPECT_EQ(Marked(), 3) << "all three marked, the department's too";
    }
}

TEST_F(FormatTest, ADeclinedMarkingLeavesNothingMarkedAndNoFile)
{
    MakeInvoices();
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrNo};
    for (int format : {int(ffUniMicro), int(ffMamut)}) {
        const QString name = QStringLiteral("nei%1.txt").arg(format);
        // ADD_FAILURE records the failure without leaving the loop, so the second format is still
        // tried if the first does not throw.
        try {
            RunFormat(format, Valg(), name);
            ADD_FAILURE() << "a declined marking must stop the transfer";
        } catch (const Exception& e) {
            // Both values are given in one arg call, so a percent sign followed by a digit in the
            // file path is not taken for a placeholder.
            EXPECT_EQ(e.Message(), QStringLiteral("Oppdatering avbrutt. Filen %1 må ikke importeres i %2")
                                       .arg(File(name), format == ffUniMicro ? QStringLiteral("Uni Micro") : QStringLiteral("Mamut")));
        }
    }
    EXPECT_EQ(Marked(), 0);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(FormatTest, TwoTransfersAtOnceNeverSendAnInvoiceTwice)
{
    MakeInvoices();
    for (int format : {int(ffUniMicro), int(ffMamut)}) {
        SCOPED_TRACE(format);
        // Each format needs unmarked invoices to compete for, and the round before has marked
        // them.
        Sql(QStringLiteral("update Ordre set Or_Status = Or_Status & 31 where Or_ID between 9001 and 9003; "
                           "delete from RegnskapsfilOrdre"));
        const auto failed = RunTwoAtOnce([&](const QString& conn, int i) {
            TOverforingValg v = Valg();
            v.NoGUI = true;
            TRegnskapOverforing t(conn, v, [](const QString&, TMsgDlgType) {});
            // The format and the index of the transfer are both in the name, so the two transfers
            // do not write to the same file.
            const QString name = File(QStringLiteral("samtidig%1-%2.txt").arg(format).arg(i));
            format == ffUniMicro ? t.UniMicro(name) : t.Mamut(name);
        });
        for (const QString& f : failed)
            EXPECT_TRUE(f.isEmpty()) << f.toStdString();
        // The line break before 80 ties the match to the start of a line, so an 80 followed by a
        // comma inside a record does not count. For Mamut the first invoice stands for all three.
        const QString record = format == ffUniMicro ? QStringLiteral("\r\n80,") : QStringLiteral("GBAT10;<F1>;");
        const bool first = Text(QStringLiteral("samtidig%1-0.txt").arg(format)).contains(record);
        const bool second = Text(QStringLiteral("samtidig%1-1.txt").arg(format)).contains(record);
        EXPECT_NE(first, second) << "exactly one of the two files carries the invoices";
        EXPECT_EQ(Marked(), 3);
        // Checked in every round, because the reset at the top of the next one would wipe out the
        // trace of a double marking.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID between 9001 and 9003 and Or_Status >= 64")).toInt(), 0);
    }
}

} // namespace
