// The record-page host: frames made on the first visit of their page, named, loaded for the
// current record on every visit and on a change of record while their page shows.
#include "core/dataset.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/recordpagehost.h"

#include <QHash>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct Counts {
    QHash<QString, int> made, loaded, left, saved;
    QStringList loadedFor;
};

TRecordPage Row(Counts& c, const char* page, bool atCreation = false)
{
    const QString name = QString::fromLatin1(page);
    return TRecordPage{.Page = name,
                       .Caption = name,
                       .FrameName = QStringLiteral("fra") + name,
                       .MadeAtCreation = atCreation,
                       .Create = [&c, name](QWidget* parent) { ++c.made[name]; return new QLabel(parent); },
                       .Load = [&c, name](QWidget*, const QVariant& key) { ++c.loaded[name]; c.loadedFor << key.toString(); },
                       .Leave = [&c, name](QWidget*) { ++c.left[name]; },
                       .Save = [&c, name](QWidget*) { ++c.saved[name]; }};
}

TEST(RecordPageHost, FramesAreMadeOnTheFirstVisitOfTheirPageAndLoadedForTheShownRecord)
{
    QTabWidget pages;
    Counts c;
    TRecordPageHost host(&pages, {Row(c, "tsA", true), Row(c, "tsB"), Row(c, "tsC")});
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(c.made.value("tsA"), 1) << "made with the window";
    EXPECT_FALSE(host.Frame(QStringLiteral("tsB")));

    host.Load(QStringLiteral("100001"));
    EXPECT_EQ(c.loaded.value("tsA"), 1);
    pages.setCurrentIndex(1); // first visit of B
    EXPECT_EQ(c.made.value("tsB"), 1);
    EXPECT_EQ(host.Frame(QStringLiteral("tsB"))->objectName(), QStringLiteral("fratsB"));
    EXPECT_EQ(host.Frame(QStringLiteral("tsB"))->parentWidget(), pages.widget(1));
    EXPECT_EQ(c.left.value("tsA"), 1) << "the page left closes its lists";
    pages.setCurrentIndex(0);
    pages.setCurrentIndex(1); // second visit of B: loaded again, not made again
    EXPECT_EQ(c.made.value("tsB"), 1);
    EXPECT_EQ(c.loaded.value("tsB"), 2);
    host.Load(QStringLiteral("100002")); // another record while B shows
    EXPECT_EQ(c.loaded.value("tsB"), 3);
    EXPECT_EQ(c.loaded.value("tsA"), 2) << "a hidden page reads nothing for the new record";
    EXPECT_EQ(c.loadedFor.last(), QStringLiteral("100002"));
    EXPECT_EQ(c.made.value("tsC"), 0) << "a page never shown has no frame";
    EXPECT_EQ(c.loaded.value("tsC"), 0);
    EXPECT_EQ(c.left.value("tsC"), 0) << "nor is it left";

    host.SaveFrames();
    EXPECT_EQ(c.saved.value("tsA"), 1);
    EXPECT_EQ(c.saved.value("tsB"), 1);
    EXPECT_EQ(c.saved.value("tsC"), 0) << "only made frames save";
}

// Pages the window placed are used where they are; a page the host makes goes to its position;
// a row not offered has no page; the visible ones follow their condition.
TEST(RecordPageHost, PlacesPagesAndShowsThemByTheirCondition)
{
    QTabWidget pages;
    auto* own = new QWidget(&pages);
    own->setObjectName(QStringLiteral("tsOwn"));
    pages.addTab(own, QStringLiteral("Eget"));
    pages.addTab(new QWidget(&pages), QStringLiteral("Siste"));
    Counts c;
    bool shown = false;
    TRecordPage conditional = Row(c, "tsWhen");
    conditional.Visible = [&shown] { return shown; };
    TRecordPage second = Row(c, "tsSecond");
    second.Position = 1;
    TRecordPage absent = Row(c, "tsAbsent");
    absent.Offered = false;
    TRecordPageHost host(&pages, {Row(c, "tsOwn"), second, absent, conditional});

    ASSERT_EQ(pages.count(), 4);
    EXPECT_EQ(pages.widget(0), own);
    EXPECT_EQ(pages.widget(1)->objectName(), QStringLiteral("tsSecond"));
    EXPECT_EQ(pages.tabText(1), QStringLiteral("tsSecond"));
    EXPECT_EQ(pages.widget(3)->objectName(), QStringLiteral("tsWhen"));
    EXPECT_FALSE(pages.findChild<QWidget*>(QStringLiteral("tsAbsent")));
    EXPECT_FALSE(host.HasPage(QStringLiteral("tsAbsent")));
    EXPECT_FALSE(pages.isTabVisible(3));
    shown = true;
    host.UpdateVisibility();
    EXPECT_TRUE(pages.isTabVisible(3));

    host.Load(7);
    EXPECT_EQ(host.Frame(QStringLiteral("tsOwn"))->parentWidget(), own) << "made on the window's own page";
}

// Several frames on one page, each named; the first list one names is the page's. A frame made
// again on every visit is freed when its page is left; a window that runs its own page switch
// first loads the page itself, with the key asked each time.
TEST(RecordPageHost, SeveralFramesOnAPageFreedFramesAndAWindowThatLoadsItself)
{
    QTabWidget pages;
    QObject lists;
    auto* upper = new TDataSet(&lists, QStringLiteral("qryUpper"));
    Counts c;
    TRecordPage first = Row(c, "tsTwo");
    first.FrameName = QStringLiteral("fraUpper");
    TRecordPage lower = Row(c, "tsTwo");
    lower.FrameName = QStringLiteral("fraLower");
    lower.DataSet = [upper](QWidget*) { return upper; };
    TRecordPage fresh = Row(c, "tsFresh");
    fresh.FreeOnLeave = true;
    int key = 1;
    TRecordPageHost host(&pages, {first, lower, fresh}, false);
    host.SetKeySource([&key] { return key; });
    QStringList loaded;
    QObject::connect(&host, &TRecordPageHost::PageLoaded, [&loaded](const QString& page, QWidget*) { loaded << page; });

    pages.setCurrentIndex(1);
    EXPECT_TRUE(loaded.isEmpty()) << "the window loads the page itself";
    EXPECT_FALSE(host.Frame(QStringLiteral("tsFresh")));
    pages.setCurrentIndex(0);
    host.Reload();
    EXPECT_EQ(loaded, QStringList{QStringLiteral("tsTwo")});
    EXPECT_EQ(c.made.value("tsTwo"), 2);
    EXPECT_EQ(host.Frame(QStringLiteral("tsTwo"), QStringLiteral("fraLower"))->objectName(), QStringLiteral("fraLower"));
    EXPECT_EQ(host.Frame(QStringLiteral("tsTwo"))->objectName(), QStringLiteral("fraUpper"));
    EXPECT_EQ(host.ShownDataSet(), upper);

    key = 2;
    pages.setCurrentIndex(1);
    host.Reload();
    EXPECT_EQ(c.loadedFor.last(), QStringLiteral("2"));
    QPointer<QWidget> made = host.Frame(QStringLiteral("tsFresh"));
    ASSERT_TRUE(made);
    EXPECT_EQ(host.ShownDataSet(), nullptr);
    pages.setCurrentIndex(0);
    host.Reload();
    EXPECT_FALSE(made) << "freed on leaving";
    pages.setCurrentIndex(1);
    host.Reload();
    EXPECT_EQ(c.made.value("tsFresh"), 2);
}

} // namespace

// The record window's Cancel reaches the pages of its hosts: a made frame, and a page without a
// frame of its own (its lists are the window's) with nullptr; a frame not made yet has nothing
// to cancel, and the cancel of another list than the record's reaches no page.
TEST(RecordPageHost, TheRecordWindowsCancelReachesFramesAndPagesWithoutOne)
{
    TfrmGenericMDIForm form;
    auto* record = new TDataSet(&form, QStringLiteral("qryRecord"));
    auto* other = new TDataSet(&form, QStringLiteral("qryOther"));
    form.SetMainDataSet(record);
    auto* pages = new QTabWidget(&form);
    QStringList cancelled;
    const auto row = [&cancelled](const char* page, bool frame, bool atCreation) {
        const QString name = QString::fromLatin1(page);
        TRecordPage r{.Page = name, .Caption = name, .MadeAtCreation = atCreation};
        if (frame)
            r.Create = [](QWidget* parent) { return new QLabel(parent); };
        r.Cancel = [&cancelled, name](QWidget* f) { cancelled << name + (f ? QStringLiteral(":frame") : QStringLiteral(":none")); };
        return r;
    };
    new TRecordPageHost(pages, {row("tsMade", true, true), row("tsNotMade", true, false), row("tsOwn", false, false)});
    form.CancelChildDataSource(other);
    EXPECT_EQ(cancelled.join(QLatin1Char(' ')), QString());
    form.CancelChildDataSource(record);
    EXPECT_EQ(cancelled.join(QLatin1Char(' ')), QStringLiteral("tsMade:frame tsOwn:none"));
}
