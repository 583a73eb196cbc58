// The till list's query lines as its filters write them, the selected tills' collection
// operations and the small helpers, without a database.
#include "ostrel/possync/avdeling.h"
#include "ostrel/possync/ostrelpos.h"
#include "ostrel/possync/synchelpers.h"

#include "core/exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// Builds a collection from pairs of department id and till number. Add() gives a reference to the
// new item, which is filled in place before the next one is added. The number is taken as written,
// trailing blanks included, which the tests below depend on.
TKasseCollection Tills(std::initializer_list<std::pair<int, const char*>> tills)
{
    TKasseCollection c;
    for (const auto& [id, kasse] : tills) {
        TKasseItem& i = c.Add();
        i.Ik_Ku_ID = id;
        i.Kassenr = QString::fromLatin1(kasse);
    }
    return c;
}

// Line 4 and the values bound to it, as the department filter and the collection leave them.
TEST(TillList, TheDepartmentLineFollowsTheFilterAndTheCollection)
{
    struct Case {
        const char* Name;
        // Run on a new TAvdeling, so a case sees only its own calls.
        std::function<void(TAvdeling&)> Set;
        QString Line4;
        QVariantList Values;
    };
    // Each till adds two values, the department and then the trimmed number, so tills 5/"1" and
    // 7/"2" give 5, "1", 7, "2" for four question marks. Three results without values must be kept
    // apart: the fresh "AND ku_id>0", the empty text of an empty collection, and the single blank
    // of department 0.
    const Case cases[] = {
        {"fresh", [](TAvdeling&) {}, QStringLiteral("AND ku_id>0"), {}},
        {"one till, number trimmed", [](TAvdeling& a) { a.SetKasseCollection(Tills({{5, "02 "}})); },
         QStringLiteral(" AND ((Ku_Id=? AND Ikk_Kassenummer=?) )"), {5, QStringLiteral("02")}},
        {"two tills", [](TAvdeling& a) { a.SetKasseCollection(Tills({{5, "1"}, {7, "2"}})); },
         QStringLiteral(" AND ((Ku_Id=? AND Ikk_Kassenummer=?) OR (Ku_Id=? AND Ikk_Kassenummer=?) )"),
         {5, QStringLiteral("1"), 7, QStringLiteral("2")}},
        {"empty collection", [](TAvdeling& a) { a.SetKasseCollection(TKasseCollection()); }, QString(), {}},
        {"one department ignores the collection",
         [](TAvdeling& a) {
             // The department is set before the collection on purpose: once one is chosen, a
             // collection given later must not replace its line.
             a.SetKu_Id(12);
             a.SetKasseCollection(Tills({{5, "1"}}));
         },
         QStringLiteral("AND Ku_Id=?"), {12}},
        {"Ku_Id 0 writes a blank and keeps 0",
         [](TAvdeling& a) {
             // Setting 0 is not the same as setting nothing. The fresh condition gives way to a
             // blank, and the collection that follows does not write the line either.
             a.SetKu_Id(0);
             a.SetKasseCollection(Tills({{5, "1"}}));
         },
         QStringLiteral(" "), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TAvdeling a;
        c.Set(a);
        // Filters are found by their position in the list, so a filter that is not in use still
        // has to hold its place.
        EXPECT_EQ(a.Lines()[4], c.Line4);
        EXPECT_EQ(a.Values(), c.Values);
    }
    TAvdeling a;
    a.SetKu_Id(0);
    EXPECT_EQ(a.Ku_Id(), 0);
}

// Store types are whole numbers, bound; an exclusion is one of the allowed conditions on the
// list's columns with its values bound; anything else is refused and changes nothing.
TEST(TillList, StoreTypesAndExclusionsAreBoundOrRefused)
{
    struct Case {
        QString StoreTypes, Exclusion;
        QString Line6, Line7;
        QVariantList Values;
        // True when the setter must throw an Exception.
        bool Refused;
    };
    // "1, 3" becomes two question marks with the numbers 1 and 3 bound. In an exclusion the
    // doubled quote is read as one, so 'O''Neil' is bound as O'Neil, and "and ikk_kassenummer"
    // comes back in the list's own spelling. A second statement, a subselect, a comparison of
    // constants and a column outside the allowed ones are refused.
    const Case cases[] = {
        {QStringLiteral("1, 3"), QString(), QStringLiteral("AND Ik_Butikktype in (?,?)"), QStringLiteral(" "), {1, 3}, false},
        {QStringLiteral("1;delete from vare"), QString(), QStringLiteral(" "), QStringLiteral(" "), {}, true},
        {QStringLiteral("1) or (1=1"), QString(), QStringLiteral(" "), QStringLiteral(" "), {}, true},
        {QString(), QStringLiteral("AND Ik_Avdelingsnummer NOT IN ('1','2')"), QStringLiteral(" "),
         QStringLiteral("AND Ik_Avdelingsnummer NOT IN (?,?)"), {QStringLiteral("1"), QStringLiteral("2")}, false},
        {QString(), QStringLiteral("and ikk_kassenummer <> 'O''Neil' AND ku_id = 7"), QStringLiteral(" "),
         QStringLiteral("AND Ikk_Kassenummer <> ? AND Ku_Id = ?"), {QStringLiteral("O'Neil"), 7LL}, false},
        {QString(), QStringLiteral("AND 1=1; delete from vare"), QStringLiteral(" "), QStringLiteral(" "), {}, true},
        {QString(), QStringLiteral("AND Ikk_Passord = 'x'"), QStringLiteral(" "), QStringLiteral(" "), {}, true},
        {QString(), QStringLiteral("AND Ku_Id IN (select ku_id from kunde)"), QStringLiteral(" "), QStringLiteral(" "), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.StoreTypes + QLatin1Char('|') + c.Exclusion).toStdString());
        TAvdeling a;
        // Department 0 binds no value, so Values() below holds only what the store types or the
        // exclusion added.
        a.SetKu_Id(0);
        // A setter that does not throw reaches the first expectation, one that throws reaches the
        // second. Both paths go on to the checks below, which for a refused text require blank
        // lines and no values.
        try {
            if (!c.StoreTypes.isEmpty())
                a.SetButikktyper(c.StoreTypes);
            if (!c.Exclusion.isEmpty())
                a.SetExcludePosListSQL(c.Exclusion);
            EXPECT_FALSE(c.Refused);
        } catch (const Exception& e) {
            EXPECT_TRUE(c.Refused) << e.Message().toStdString();
        }
        EXPECT_EQ(a.Lines()[6], c.Line6);
        EXPECT_EQ(a.Lines()[7], c.Line7);
        EXPECT_EQ(a.Values(), c.Values);
    }
}

// The statement numbers every ? in order, so each value lands where it belongs.
TEST(TillList, TheStatementNumbersItsValuesInOrder)
{
    TAvdeling a;
    a.SetKu_Id(4);
    a.SetIkk_Kassenummer(QStringLiteral("03"));
    a.SetButikktyper(QStringLiteral("2"));
    a.SetExcludePosListSQL(QStringLiteral("AND Ik_Avdelingsnummer <> '9'"));
    // Sql() turns the question marks into $1 to $4 by the order of the lines: department 4, till
    // "03", store type 2, department number "9". Values() must follow that same order, or a value
    // would be compared with the wrong column.
    const QString sql = a.Sql();
    EXPECT_TRUE(sql.contains(QStringLiteral("AND Ku_Id=$1\nAND Ikk_Kassenummer=$2\nAND Ik_Butikktype in ($3)\n"
                                            "AND Ik_Avdelingsnummer <> $4")))
        << sql.toStdString();
    EXPECT_EQ(a.Values(), (QVariantList{4, QStringLiteral("03"), 2, QStringLiteral("9")}));
    // The till list must not read a password column, however its name is spelled.
    EXPECT_FALSE(sql.contains(QStringLiteral("Passord"), Qt::CaseInsensitive));
}

TEST(TillList, CollectionOperations)
{
    TKasseCollection source = Tills({{1, "1"}, {2, "1"}, {3, "1"}, {4, "1"}, {5, "1"}});
    // With till 1 taken, asking for two gives tills 2 and 3.
    source[0].Taken = true;
    TKasseCollection next;
    // Copying also marks the items as taken in the source, so the next call on it gets other
    // tills. Tills 1, 2 and 3 are then taken, and 4 and 5 are the two left.
    next.CopyNextAvailableItems(source, 2);
    ASSERT_EQ(next.Count(), 2);
    EXPECT_EQ(next[0].Ik_Ku_ID, 2);
    EXPECT_EQ(next[1].Ik_Ku_ID, 3);
    EXPECT_TRUE(source[1].Taken && source[2].Taken);
    EXPECT_FALSE(source[3].Taken);
    EXPECT_EQ(source.NotTakenCount(), 2);

    TKasseCollection copy;
    // Unlike CopyNextAvailableItems, this copies every item, taken or not, and the Taken mark goes
    // along.
    copy.CopyItems(source);
    EXPECT_EQ(copy.Count(), 5);
    EXPECT_TRUE(copy[0].Taken);

    // The same department with "02" and "02 ". The log finds its till by the exact number, whereas
    // the query line above trims it before binding.
    TKasseCollection tills = Tills({{5, "02"}, {5, "02 "}});
    tills.AddLogItem(5, QStringLiteral("02"), QStringLiteral("melding"), 0, TKasseLogSeverity::kls_Error);
    EXPECT_EQ(tills[0].LogItems.Items().size(), 1);
    EXPECT_TRUE(tills[1].LogItems.Items().isEmpty()) << "a till number differing by trailing blanks is another till";
    EXPECT_TRUE(tills[0].LogItems.Items()[0].New);
    tills.AddOppgjorStatus(5, QStringLiteral("02"), 1);
    // After 1 and then 8 the status is 2, so the numbers are neither summed nor is the last one
    // simply stored.
    tills.AddOppgjorStatus(5, QStringLiteral("02"), 8);
    EXPECT_EQ(tills[0].OppgjorStatus, 2u);
}

TEST(SyncHelpers, SmallHelpers)
{
    EXPECT_EQ(CommaToPoint(QStringLiteral("1,5")), QStringLiteral("1.5"));
    EXPECT_EQ(CommaToPoint(QStringLiteral("12.5")), QStringLiteral("12.5"));
    EXPECT_EQ(SyncReplaceChar(QStringLiteral("a;b;c"), QLatin1Char(';'), QLatin1Char(',')), QStringLiteral("a,b,c"));
    // Exactly one slash at the end, so a file name can be appended directly.
    EXPECT_TRUE(SyncTempFolder().endsWith(QLatin1Char('/')));
    EXPECT_FALSE(SyncTempFolder().endsWith(QStringLiteral("//")));
    QTemporaryDir dir;
    // A missing file gives -1 and an empty one 0, so a caller can tell them apart.
    EXPECT_EQ(SyncFileSize(dir.filePath(QStringLiteral("finnes_ikke"))), -1);
    QFile f(dir.filePath(QStringLiteral("tom")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(SyncFileSize(f.fileName()), 0);
}

// The reset script's lines for each choice (the script itself runs in the engine's tests).
TEST(SyncHelpers, TheResetScriptHoldsWhatTheChoiceAsks)
{
    struct Case {
        TInitializeItems Items;
        bool Articles, Customers, Staff;
    };
    // The choices are bits in one unsigned value, so several are joined with |, as customers and
    // staff are here. The settlements are deleted in all three cases, also when only the articles
    // are asked for.
    const Case cases[] = {{unsigned(TInitializeItem::nutvOppgjor), false, false, false},
                          {unsigned(TInitializeItem::nutvVare), true, false, false},
                          {unsigned(TInitializeItem::nutvKunde) | unsigned(TInitializeItem::nutvAnsatt), false, true, true}};
    for (const Case& c : cases) {
        QStringList lines;
        BuildResetScript(lines, c.Items);
        const QString s = lines.join('\n');
        EXPECT_TRUE(s.contains(QStringLiteral("DELETE FROM dbo.oppgjor;")));
        EXPECT_EQ(s.contains(QStringLiteral("DELETE FROM dbo.vare;")), c.Articles);
        EXPECT_EQ(s.contains(QStringLiteral("DELETE FROM dbo.kunde;")), c.Customers);
        EXPECT_EQ(s.contains(QStringLiteral("DELETE FROM dbo.ansatt;")), c.Staff);
        // The script's body stands between $reset$ marks, PostgreSQL's dollar quoting, so the
        // closing mark has to end the last line.
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("$reset$;")));
        EXPECT_LT(s.indexOf(QStringLiteral("betalingsignatur")), s.indexOf(QStringLiteral("ResetDB")));
    }
}

// Unattended, warnings and errors given with their severity reach the event; lines given
// as kls_OK do not, even errors.
TEST(EngineLog, UnattendedTheEventGetsWarningsAndErrors)
{
    struct Case {
        TKasseLogSeverity Severity;
        bool IsError;
        int Status; // 0: not raised
    };
    // The severity decides whether the event is raised and with which status: 1 for an error, 2
    // for a warning, 4 for an error line without severity. IsError does not help a line given as
    // kls_OK.
    const Case cases[] = {{TKasseLogSeverity::kls_OK, true, 0},
                          {TKasseLogSeverity::kls_OK, false, 0},
                          {TKasseLogSeverity::kls_Warning, false, 2},
                          {TKasseLogSeverity::kls_Error, false, 1},
                          {TKasseLogSeverity::klsNone, true, 4}};
    for (const Case& c : cases) {
        TOstrelPos engine;
        engine.RunAsService = true;
        // 0 can stand for "not raised" because the statuses expected from a raised event are all
        // above it.
        int raised = 0;
        QString text;
        QObject::connect(&engine, &TOstrelPos::AddLogEvent, [&](const QString& t, const QDateTime&, int status) {
            raised = status;
            text = t;
        });
        engine.AddLog(QStringLiteral("melding"), c.IsError, c.Severity);
        EXPECT_EQ(raised, c.Status) << int(c.Severity) << c.IsError;
        EXPECT_EQ(text, c.Status ? QStringLiteral("melding") : QString());
        // The error lines go by IsError alone: a line given as kls_Error without it raises the
        // event but is not listed here.
        EXPECT_EQ(engine.ErrorLines().size(), c.IsError ? 1 : 0);
        // The line has something in front of the text, so only its end is compared. value(0) gives
        // an empty text for an empty list, which fails the check without stopping the program.
        EXPECT_TRUE(engine.LogLines().value(0).endsWith(QStringLiteral("  : melding")));
    }
}

} // namespace
