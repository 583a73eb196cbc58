// The rules of the window framework that need no window: line-wise SQL editing and the
// selections of record windows, placement of containers, edit masks and article numbers,
// and the observer list; lazily loaded icons; values kept in the settings file.
#include "core/sqlarray.h"
#include "core/ui/editmask.h"
#include "core/ui/lazyicon.h"
#include "core/ui/observer.h"
#include "core/ui/progress.h"
#include "core/ui/recordwindowsql.h"
#include "core/ui/windowplacement.h"
#include "core/ui/windowsettings.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace rw = ostrel::recordwindow;
using ostrel::ui::TWindowPlacement;

namespace {

// Empty parts are kept, so a text ending in a newline gives an empty last line. The expected texts
// below use this to show a line that was emptied but not removed.
QStringList lines(const char* text)
{
    return QString::fromUtf8(text).split(QLatin1Char('\n'));
}

TEST(RecordWindowSql, ReplaceWhereEmptiesOnlyTheLastOrderByLine)
{
    // Two lines hold an ORDER BY, one of them inside the subquery. Only the last one in the list
    // is cleared, and it stays as an empty line, so the number of lines remains 4.
    QStringList sql = lines("select * from (select * from t\n  ORDER BY a) x\nwhere x.b = 1\norder by x.a");
    EXPECT_TRUE(rw::ReplaceSQL(sql, QStringLiteral("WHERE"), QStringLiteral("WHERE x.a = 2"), true));
    EXPECT_EQ(sql, lines("select * from (select * from t\n  ORDER BY a) x\nWHERE x.a = 2\n"));

    QStringList kept = lines("select * from t\nwhere a = 1\norder by a");
    EXPECT_TRUE(rw::ReplaceSQL(kept, QStringLiteral("WHERE"), QStringLiteral("WHERE a = 2"), false));
    EXPECT_EQ(kept.last(), QStringLiteral("order by a"));
    // An empty replacement returns false and changes nothing, not even the ORDER BY line that the
    // last argument would otherwise clear.
    EXPECT_FALSE(rw::ReplaceSQL(kept, QStringLiteral("WHERE"), QString(), true)); // nothing to put in
    EXPECT_EQ(kept.last(), QStringLiteral("order by a"));
}

TEST(RecordWindowSql, InsertsInFrontOfEveryMatchingLineAndAppendsWhenMissing)
{
    QStringList sql = lines("select a\nfrom t\nOrder By a");
    // The search ignores letter case, so "ORDER BY" finds "Order By a", and that line keeps its
    // spelling.
    EXPECT_TRUE(rw::InsertSQL(sql, QStringLiteral("ORDER BY"), QStringLiteral("where a > 1")));
    EXPECT_EQ(sql, lines("select a\nfrom t\nwhere a > 1\nOrder By a"));
    // InsertSQL returns false when no line matches and does not append; appending is what
    // InsertIfMissingSQL does.
    EXPECT_FALSE(rw::InsertSQL(sql, QStringLiteral("GROUP BY"), QStringLiteral("x")));

    // True is returned although nothing was added, so the result tells that the text is present,
    // not that the list changed.
    EXPECT_TRUE(rw::InsertIfMissingSQL(sql, QStringLiteral("where"), QStringLiteral("where b = 2")));
    EXPECT_EQ(sql.size(), 4); // a line holds "where" already
    EXPECT_TRUE(rw::InsertIfMissingSQL(sql, QStringLiteral("limit"), QStringLiteral("limit 5")));
    EXPECT_EQ(sql.last(), QStringLiteral("limit 5"));
}

TEST(RecordWindowSql, PlacesAWhereClauseWhereTheQueryHasRoomForIt)
{
    // An existing WHERE line is replaced where it stands. With removeOrderBy the ORDER BY line
    // becomes empty instead of disappearing, so without a WHERE line the clause is appended after
    // that blank line, as the fourth case shows.
    struct Case {
        const char* sql;
        bool removeOrderBy;
        const char* expected;
    } cases[] = {
        {"select * from t\nwhere a = 1\norder by a", true, "select * from t\nWHERE k\n"},
        {"select * from t\nwhere a = 1\norder by a", false, "select * from t\nWHERE k\norder by a"},
        // Without a WHERE line the clause goes before the ORDER BY line, never after it.
        {"select * from t\norder by a", false, "select * from t\nWHERE k\norder by a"},
        {"select * from t\norder by a", true, "select * from t\n\nWHERE k"},
        {"select * from t", false, "select * from t\nWHERE k"},
    };
    for (const Case& c : cases) {
        QStringList sql = lines(c.sql);
        rw::PlaceWhereClause(sql, QStringLiteral("WHERE k"), c.removeOrderBy);
        EXPECT_EQ(sql.join(QLatin1Char('\n')), QString::fromUtf8(c.expected)) << c.sql;
    }
}

TEST(RecordWindowSql, SelectionsQuoteNamesAndBindValues)
{
    // The key contains a quote so that the checks can tell a bound value from one pasted into the
    // SQL. Field and table names cannot be bound, and are lower-cased and put in double quotes
    // instead.
    const rw::TSqlClause around = rw::WindowAround(QStringLiteral("Or_ID"), QStringLiteral("Ordre"), QStringLiteral("O'1"),
                                                   rw::ExtraWindowCondition(QStringLiteral("ordre")));
    EXPECT_TRUE(around.Text.startsWith(QStringLiteral("WHERE \"or_id\" in ((select \"or_id\" from \"ordre\" where \"or_id\" <= :Pk_Window")));
    // The extra condition for "ordre" has to stand before the ORDER BY of the inner selection. A
    // table without one, such as "Kunde" below, gives an empty text.
    EXPECT_TRUE(around.Text.contains(QStringLiteral("and or_ordretype <> 9 order by \"or_id\"")));
    EXPECT_FALSE(around.Text.contains(QStringLiteral("O'1"))); // the key travels as a parameter
    EXPECT_EQ(around.Params.value(QStringLiteral("Pk_Window")).toString(), QStringLiteral("O'1"));

    // A null key needs IS NULL, because in SQL a comparison with = NULL is never true.
    EXPECT_EQ(rw::KeyEquals(QStringLiteral("Ku_ID"), QString()).Text, QStringLiteral("WHERE \"ku_id\" IS NULL"));
    EXPECT_EQ(rw::KeyEquals(QStringLiteral("Ku_ID"), 7).Params.value(QStringLiteral("Pk_Search")).toInt(), 7);
    EXPECT_EQ(rw::SqlName(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_TRUE(rw::ExtraWindowCondition(QStringLiteral("Kunde")).isEmpty());

    // The whole list travels as one parameter holding an array literal. Each element is written as
    // quoted text, so 3 becomes "3", and quotes and backslashes inside an element get a backslash
    // in front. An empty list gives {}.
    const rw::TSqlClause list = rw::KeyInList(QStringLiteral("Va_ID"), {QStringLiteral("A\"1"), QStringLiteral("B\\2"), 3});
    EXPECT_EQ(list.Text, QStringLiteral("WHERE \"va_id\" = ANY(:Pk_List) ORDER BY \"va_id\""));
    EXPECT_EQ(list.Params.value(QStringLiteral("Pk_List")).toString(), QStringLiteral("{\"A\\\"1\",\"B\\\\2\",\"3\"}"));
    EXPECT_EQ(ArrayLiteral(QVariantList{}), QStringLiteral("{}"));
}

TEST(WindowPlacement, StoredValuesAreFittedIntoTheClientArea)
{
    const QRect area(0, 0, 1000, 700);
    struct Case {
        // The values stand in the order top, left, width, height, state. Position is settled
        // before size: with left 600 in a width of 1000, a width of 900 is cut to 400, and with
        // top 650 in a height of 700, a height of 100 is cut to 50.
        TWindowPlacement stored, expected;
    } cases[] = {
        {{}, {0, 0, 1000, 700, 0}},                               // nothing stored: the whole area
        {{100, 200, 300, 400, 0}, {100, 200, 300, 400, 0}},       // fits as it is
        {{100, 1200, 300, 400, 2}, {100, 0, 300, 400, 2}},        // left beyond the right edge
        {{100, 600, 900, 400, 0}, {100, 600, 400, 400, 0}},       // wider than the space left
        {{-5, 10, 100, 900, 1}, {0, 10, 100, 700, 1}},            // above the top, too high
        {{650, 0, 100, 100, 7}, {650, 0, 100, 50, 0}},            // unknown state
    };
    for (const Case& c : cases) {
        const TWindowPlacement p = ostrel::ui::FitPlacement(c.stored, area);
        // Tying the members compares all five at once, so the message names the stored top and
        // left to tell which case failed.
        EXPECT_EQ(std::tie(p.Top, p.Left, p.Width, p.Height, p.WindowState),
                  std::tie(c.expected.Top, c.expected.Left, c.expected.Width, c.expected.Height, c.expected.WindowState))
            << c.stored.Top << "," << c.stored.Left;
    }
}

TEST(StoredSettings, AValueTheFileHoldsIsNotWrittenAgainAndAnotherSpellingStillGoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Ostrel.conf"));
    const QString group = QStringLiteral("Windows/TfrmTest");
    // Different types are covered because an INI file hands a bool or a number back as text, and
    // the comparison with the typed value must still find them equal.
    const QList<std::pair<QString, QVariant>> values = {{QStringLiteral("Multiline"), true},
                                                        {QStringLiteral("MaxSelectCount"), 25000},
                                                        {QStringLiteral("Produkt"), QStringLiteral("Øl")},
                                                        {QStringLiteral("Layout"), QByteArray("\x01\x02")},
                                                        {QStringLiteral("Columns"), QStringList{QStringLiteral("a"), QStringLiteral("b")}}};
    {
        // The block matters: QSettings writes its pending changes when destroyed, so the file is
        // complete before its identity is taken.
        QSettings s(file, QSettings::IniFormat);
        s.beginGroup(group);
        // The same name in another spelling is stored first. Storing "MaxSelectCount" must replace
        // this key, and the loop below checks that it is gone.
        s.setValue(QStringLiteral("maxselectcount"), 10);
        for (const auto& [name, value] : values)
            ostrel::ui::StoreValue(s, name, value);
    }
    // A write puts a new file in the old one's place.
    const auto fileIdentity = [&] {
        // The inode number tells whether the file was replaced, independent of time stamps, which
        // could be equal for two quick writes. A failed stat gives -1, which the assertion below
        // rules out.
        struct stat st {};
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
    };
    const qint64 written = fileIdentity();
    ASSERT_NE(written, -1);
    for (const auto& [name, value] : values) {
        QSettings s(file, QSettings::IniFormat);
        s.beginGroup(group);
        EXPECT_TRUE(ostrel::ui::HoldsValue(s, name, value)) << qPrintable(name);
        EXPECT_FALSE(s.contains(QStringLiteral("maxselectcount")));
        // Stores the value the file already holds. If this marked the settings as changed, their
        // destruction at the end of each round would write a new file and the inode below would
        // differ.
        ostrel::ui::StoreValue(s, name, value);
    }
    EXPECT_EQ(fileIdentity(), written);
    {
        QSettings s(file, QSettings::IniFormat);
        s.beginGroup(group);
        EXPECT_FALSE(ostrel::ui::HoldsValue(s, QStringLiteral("MaxSelectCount"), 500));
        // A missing key does not count as holding an empty string, so storing an empty value under
        // a new name is still a change.
        EXPECT_FALSE(ostrel::ui::HoldsValue(s, QStringLiteral("Mangler"), QString()));
        // 500 differs from the stored 25000, so the file is written when the block ends, and its
        // identity changes.
        ostrel::ui::StoreValue(s, QStringLiteral("MaxSelectCount"), 500);
    }
    EXPECT_NE(fileIdentity(), written);
    QSettings s(file, QSettings::IniFormat);
    EXPECT_EQ(s.value(group + QStringLiteral("/MaxSelectCount")).toInt(), 500);
}

TEST(EditMask, ClassicMasksBecomeInputMasks)
{
    // The digits trade places: the classic 0 demands a digit, which Qt writes as 9, and the
    // classic 9 allows one, which Qt writes as 0. A leading "!" and the middle part after the
    // first semicolon are dropped, the last part is the blank character, and "_" is used when it
    // is missing. "<>" becomes "!", which ends case conversion in Qt.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"!000000;1;_", "999999;_"},
        {"9999-999;0; ", "0000-000; "},
        {">LL-aa\\9", ">AA-nn\\9;_"}, // an escaped 9 stays a literal 9, which Qt must escape
        {"<>cC#", "!xX#;_"},
        {"0_0;1;*", "9 9;*"},
    };
    for (const auto& [classic, qt] : cases)
        EXPECT_EQ(ostrel::ui::EditMaskToInputMask(QString::fromUtf8(classic)), QString::fromUtf8(qt)) << classic;
}

TEST(ArticleNumber, FieldsAndHyphenatedGroups)
{
    using namespace ostrel::ui;
    // Three predicates with different reach, all ignoring letter case where tested. "HovedVA_ID"
    // is a grid field but not a mask field, and "P_Default_Va_ID" is a group field but not a mask
    // field, so one cannot stand in for another.
    EXPECT_TRUE(IsArticleNumberMaskField(QStringLiteral("Va_ID")));
    EXPECT_TRUE(IsArticleNumberMaskField(QStringLiteral("ol_va_id")));
    EXPECT_FALSE(IsArticleNumberMaskField(QStringLiteral("P_Default_Va_ID")));
    EXPECT_FALSE(IsArticleNumberMaskField(QStringLiteral("In_Va_Id_Mask")));
    EXPECT_FALSE(IsArticleNumberMaskField(QStringLiteral("HovedVA_ID")));
    EXPECT_TRUE(IsArticleNumberGridField(QStringLiteral("HovedVA_ID")));
    EXPECT_TRUE(IsArticleNumberGroupField(QStringLiteral("P_Default_Va_ID")));

    // Only lengths 9 to 12 among these cases are grouped: 9 as 4-3-2, 10 as 4-3-3, 11 as 6-3-2 and
    // 12 as 6-3-3. The number of 8 digits and the empty one come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"123456789", "1234-567-89"},     {"1234567890", "1234-567-890"},  {"12345678901", "123456-789-01"},
        {"123456789012", "123456-789-012"}, {"12345678", "12345678"},     {"", ""},
    };
    for (const auto& [number, shown] : cases)
        EXPECT_EQ(GroupedArticleNumber(QString::fromUtf8(number)), QString::fromUtf8(shown));
}

struct TCountingObserver : IObserver {
    int Calls = 0;
    // Counts calls and ignores the sender, which is why the test can notify with a null pointer.
    void UpdateObserver(QObject*) override { ++Calls; }
};

TEST(Observer, AttachTwiceGivesTwoEntriesAndDetachRemovesOne)
{
    TSubject subject;
    TCountingObserver a, b;
    subject.Detach(&a); // never attached: nothing happens
    subject.Attach(&a);
    subject.Attach(&a);
    subject.Attach(&b);
    // The list does not merge equal entries, so a is called twice in this one round.
    subject.NotifyObservers(nullptr);
    EXPECT_EQ(a.Calls, 2);
    // Takes away one of a's two entries, which leaves a once and b once. An observer attached
    // twice has to be detached twice before it may be destroyed.
    subject.Detach(&a);
    EXPECT_EQ(subject.CountOf(&a), 1);
    EXPECT_EQ(subject.Count(), 2);
}

TEST(Progress, AvbrytSetsTheCancelFlagTheWorkerPolls)
{
    TfrmProgress progress;
    progress.show();
    EXPECT_FALSE(progress.Cancelled());
    EXPECT_EQ(progress.btnCancel->text(), QStringLiteral("&Avbryt"));
    // The click sets the flag and nothing more is checked of the window: stopping is left to the
    // worker, which has to read the flag itself.
    QTest::mouseClick(progress.btnCancel, Qt::LeftButton);
    EXPECT_TRUE(progress.CancelFlag().load());
}

} // namespace

// A lazily loaded standard icon draws as the style's own icon, at the program's scale and at
// a device's ratio asked for, and a theme name the theme lacks falls back to it.
TEST(LazyIcon, DrawsAsTheStylesStandardIcon)
{
    const QIcon own = QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton);
    // The empty name asks for no theme icon at all, the other for one that does not exist; both
    // must end at the style's icon.
    for (const QString& theme : {QString(), QStringLiteral("ostrel-no-such-icon")}) {
        SCOPED_TRACE(theme.toStdString());
        const QIcon lazy = ostrel::ui::LazyStandardIcon(QStyle::SP_DialogSaveButton, theme);
        ASSERT_FALSE(lazy.isNull());
        const QImage expected = own.pixmap(16, 16).toImage();
        // Guards the comparison that follows, since two null images would be equal and the test
        // would pass without anything drawn.
        EXPECT_FALSE(expected.isNull());
        EXPECT_EQ(lazy.pixmap(16, 16).toImage(), expected);
        // At ratio 2.0 an icon of 16 by 16 can be drawn with 32 by 32 pixels, so the pixels and
        // the ratio of the pixmap are both compared with the style's own icon.
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap drawn = lazy.pixmap(QSize(16, 16), ratio), wanted = own.pixmap(QSize(16, 16), ratio);
            EXPECT_EQ(drawn.toImage(), wanted.toImage()) << ratio;
            EXPECT_EQ(drawn.devicePixelRatio(), wanted.devicePixelRatio()) << ratio;
        }
    }
}
