// The settings window's page control of many pages against Qt's own: filled page by page, a
// second one filled with what the first measured, and after a change of font, each shows the
// tabs of a plain tab widget of the same pages, all of them, where Qt puts them.
#include "ostrel/settings/settingsfields.h"

#include <QApplication>
#include <QFont>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QStringList kCaptions = {QStringLiteral("Generelt"), QStringLiteral("Valuta"), QStringLiteral("Sortimentskategorier"),
                               QStringLiteral("M.v.a. koder"), QStringLiteral("Varegrupper"), QStringLiteral("POS Årsaker"),
                               QStringLiteral("Kalkylepriskategorier"), QStringLiteral("Ansatte"), QStringLiteral("Språk"),
                               QStringLiteral("Leveringsbetingelse"), QStringLiteral("Bank"), QStringLiteral("Varerelasjonstyper")};

void Fill(QTabWidget& tabs)
{
    tabs.setUsesScrollButtons(true);
    for (const QString& caption : kCaptions)
        ostrel::settings::AddTabPage(&tabs, QStringLiteral("ts") + caption, caption);
    if (auto* many = qobject_cast<ostrel::settings::TManyPagesTabs*>(&tabs))
        many->Filled();
    tabs.resize(520, 300); // narrower than the tabs: the bar scrolls
    tabs.show();
    QApplication::processEvents();
}

void ExpectSameTabs(QTabWidget& many, QTabWidget& plain, const char* when)
{
    ASSERT_EQ(many.count(), plain.count()) << when;
    EXPECT_EQ(many.tabBar()->geometry(), plain.tabBar()->geometry()) << when;
    EXPECT_TRUE(many.usesScrollButtons()) << when;
    for (int i = 0; i < plain.count(); ++i) {
        EXPECT_TRUE(many.isTabVisible(i)) << when << " " << i;
        EXPECT_EQ(many.tabBar()->tabRect(i), plain.tabBar()->tabRect(i)) << when << " " << i;
    }
    EXPECT_EQ(many.currentIndex(), 0) << when;
    EXPECT_EQ(many.currentWidget(), many.widget(0)) << when;
    EXPECT_TRUE(many.currentWidget()->isVisible()) << when;
}

} // namespace

TEST(ManyPagesTabs, TabsStandWhereQtPutsThemAlsoWhenMeasuredBeforeAndAfterAFontChange)
{
    QTabWidget plain;
    Fill(plain);
    for (int round = 0; round < 2; ++round) { // the second one takes the sizes the first measured
        ostrel::settings::TManyPagesTabs many(nullptr);
        Fill(many);
        ExpectSameTabs(many, plain, round == 0 ? "first" : "second");
        // A later page shown by its tab, as a click would.
        many.setCurrentIndex(kCaptions.size() - 1);
        plain.setCurrentIndex(kCaptions.size() - 1);
        QApplication::processEvents();
        for (int i = 0; i < plain.count(); ++i)
            EXPECT_EQ(many.tabBar()->tabRect(i), plain.tabBar()->tabRect(i)) << "scrolled " << i;
        plain.setCurrentIndex(0);
        QApplication::processEvents();
    }

    QFont larger = plain.font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    ostrel::settings::TManyPagesTabs many(nullptr);
    Fill(many);
    many.setFont(larger);
    plain.setFont(larger);
    QApplication::processEvents();
    for (int i = 0; i < plain.count(); ++i)
        EXPECT_EQ(many.tabBar()->tabRect(i), plain.tabBar()->tabRect(i)) << "larger font " << i;
}
