// The search catalogue: the panel a field points to, the panels by class, kept options, the
// tabs on several rows and their symbols.
#include "core/dbconnection.h"
#include "core/ui/katalog.h"
#include "core/ui/tabbar.h"
#include "core/ui/searchenginekunde.h"
#include "core/ui/searchengineprodukt.h"
#include "core/ui/searchengineordre.h"
#include "core/ui/searchenginevare.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QAction>
#include <QApplication>
#include <QSet>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The result depends on more than the start of the field name: "Or_Ku_ID" gives "KU_" from its
// middle, and letter case does not matter, as "ol_va_id" gives "VA_". A name that matches no
// panel, or an empty one, gives an empty id.
TEST(Katalog, TheFieldNameChoosesThePanel)
{
    // The order of precedence matters where several ids fit. "Be_Le_Id" must give "BE_" and not
    // "LE_", "Fkh_Or_Id" must give "OR_" and not "FKH_", and "Sop_Id" must give "SOP_" although it
    // also contains the letters "P_".
    const QList<QPair<QString, QString>> cases = {
        {"Or_Ku_ID", "KU_"},    // "KU_" is found before "OR_"
        {"Or_Id", "OR_"},       {"ol_va_id", "VA_"},   {"Ik_Ku_Id", "KU_"}, {"Ik_Navn", "KU_"},
        {"Sop_Id", "SOP_"},     {"Fkh_Or_Id", "OR_"},  {"P_Id", "P_"},      {"Pkt_Id", "PKT_"},
        {"Be_Le_Id", "BE_"},    {"Ib_Dato", "IB_"},    {"Navn", ""},        {"", ""},
    };
    for (const auto& [field, id] : cases)
        EXPECT_EQ(KatalogSearchEngineIdOfField(field), id) << field.toStdString();
}

TEST(Katalog, HostsThePanelsAndKeepsItsOptions)
{
    QTemporaryDir dir;
    // This has to come before the first form is created, since QSettings uses the path only for
    // objects made afterwards. The directory is declared first so that it outlives both forms,
    // which read and write their options there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    TTestDatabase db;
    db.Connection(ostrel::db::kMainConnection);
    {
        // The inner scope destroys this first form before the second is created, so the second can
        // only know the options through the settings.
        std::unique_ptr<TKatalogForm> katalog(CreateForm<TKatalogForm>());
        EXPECT_EQ(katalog->windowTitle(), "Katalog");
        ASSERT_TRUE(katalog->SearchEngineVare);
        EXPECT_EQ(katalog->GetSearchEngineByClassName("TfrmSearchEngineVare"), katalog->SearchEngineVare);
        // The lookup by class name is case-sensitive, unlike the one by field name, and gives null
        // when nothing matches.
        EXPECT_EQ(katalog->GetSearchEngineByClassName("tfrmsearchenginevare"), nullptr);
        EXPECT_EQ(katalog->SearchEngineById("VA_"), katalog->SearchEngineVare);
        EXPECT_EQ(katalog->SearchEngineById("KU_"), static_cast<TfrmSearchEngine*>(katalog->SearchEngineKunde));
        // Fourteen panels, the products after the articles; each one's id finds it.
        QStringList tabs;
        for (int i = 0; i < katalog->pcMain->count(); ++i)
            tabs << katalog->pcMain->tabText(i);
        EXPECT_EQ(tabs, QStringList({"Kunde", "Vare", "Produkt", "Ordre", "Leverandør", "Agent", "Bestilling", "Pristilbud",
                                     "Innbetaling", "Kampanje", "Handelslisens", "Sortimentsplan", "Fakturakontroll", "Prosjekt"}));
        for (const char* name : {"VA_", "KU_", "OR_", "BE_", "LE_", "AG_", "PR_", "IB_", "KA_", "HL_", "SOP_", "FKH_", "P_", "PKT_"}) {
            const QString id = QString::fromLatin1(name);
            TfrmSearchEngine* panel = katalog->SearchEngineById(id);
            ASSERT_TRUE(panel) << id.toStdString();
            // Closes the circle between the two lookups: the key field of the panel found by an id
            // must lead back to that same id.
            EXPECT_EQ(KatalogSearchEngineIdOfField(panel->KeyFieldName), id) << id.toStdString();
        }
        EXPECT_EQ(katalog->GetSearchEngineByClassName("TfrmSearchEngineProdukt"),
                  static_cast<TfrmSearchEngine*>(katalog->SearchEngineProdukt));
        EXPECT_FALSE(katalog->SearchEngineVare->ExtendedSearch);
        // The menu item passes its state straight on to the panel, which starts with the option
        // off.
        katalog->pmiExtendedSearch->setChecked(true);
        EXPECT_TRUE(katalog->SearchEngineVare->ExtendedSearch);
        katalog->resize(333, 444);
    }
    std::unique_ptr<TKatalogForm> again(CreateForm<TKatalogForm>());
    EXPECT_EQ(again->size(), QSize(333, 444));
    EXPECT_TRUE(again->pmiExtendedSearch->isChecked());
    EXPECT_TRUE(again->SearchEngineVare->ExtendedSearch);
    // The form goes before its connection is removed, so that no panel is left holding a removed
    // connection.
    again.reset();
    RemoveConnection(ostrel::db::kMainConnection);
}

class KatalogTabsTest : public TPlainUserWindowTest {
protected:
    // The default width of 300 is narrow enough for the tabs to need several rows once multi-line
    // is on. The size is set before the form is shown, and Settle runs before the caller measures
    // or clicks.
    std::unique_ptr<TKatalogForm> Open(QSize size = QSize(300, 600))
    {
        std::unique_ptr<TKatalogForm> katalog(CreateForm<TKatalogForm>());
        katalog->resize(size);
        katalog->show();
        Settle();
        return katalog;
    }
    // Gives an invalid QVariant when the key is absent, which the round trip test uses to see that
    // a key was removed.
    static QVariant Stored(const QString& name)
    {
        QSettings settings(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
        return settings.value(QStringLiteral("Windows/KatalogForm/") + name);
    }
    // The local QSettings writes its changes out when it is destroyed, so a form opened afterwards
    // finds the value.
    static void Store(const QString& name, const QVariant& value)
    {
        QSettings settings(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
        settings.setValue(QStringLiteral("Windows/KatalogForm/") + name, value);
    }
};

TEST_F(KatalogTabsTest, MultiLineTabsWrapInANarrowCatalogueAndEveryTabIsReachable)
{
    std::unique_ptr<TKatalogForm> katalog = Open();
    TTabBar* bar = katalog->pcMain->Tabs();
    // Chosen before the tabs wrap, to show further down that wrapping leaves the current panel
    // alone.
    katalog->ActivatePanel(katalog->SearchEngineOrdre);
    ASSERT_EQ(bar->RowCount(), 1);

    katalog->pmiMultiLine->trigger();
    Settle();
    EXPECT_TRUE(katalog->pmiMultiLine->isChecked());
    // Tabs in the same row share one top coordinate, so the number of distinct values is the
    // number of rows.
    QSet<int> rows;
    for (int i = 0; i < katalog->pcMain->count(); ++i)
        rows << bar->ShownTabRect(i).top();
    EXPECT_GT(rows.size(), 1);
    EXPECT_EQ(katalog->pcMain->currentWidget(), static_cast<QWidget*>(katalog->SearchEngineOrdre));

    for (int i = 0; i < katalog->pcMain->count(); ++i) {
        // The rectangle is fetched anew for each click, so a click that rearranges the rows does
        // not spoil the next one.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->ShownTabRect(i).center());
        EXPECT_EQ(katalog->pcMain->currentIndex(), i) << katalog->pcMain->tabText(i).toStdString();
    }

    katalog->pmiMultiLine->trigger();
    Settle();
    EXPECT_EQ(bar->RowCount(), 1);
    // The last click of the loop chose the last tab, and going back to one row must keep it.
    EXPECT_EQ(katalog->pcMain->currentIndex(), katalog->pcMain->count() - 1);
}

TEST_F(KatalogTabsTest, TabSymbolsComeAndGoWithTheMenuItem)
{
    std::unique_ptr<TKatalogForm> katalog = Open();
    // Collects the captions of the tabs that have an icon at the moment of the call, so it can be
    // called again after each switch.
    const auto icons = [&katalog] {
        QStringList shown;
        for (int i = 0; i < katalog->pcMain->count(); ++i)
            if (!katalog->pcMain->tabIcon(i).isNull())
                shown << katalog->pcMain->tabText(i);
        return shown;
    };
    EXPECT_EQ(icons(), QStringList());

    katalog->pmiShowTabImages->trigger();
    // Every panel with a symbol shows it; campaigns and trade licences have none.
    EXPECT_EQ(icons(), QStringList({"Kunde", "Vare", "Produkt", "Ordre", "Leverandør", "Agent", "Bestilling", "Pristilbud",
                                    "Innbetaling", "Sortimentsplan", "Fakturakontroll", "Prosjekt"}));
    // An icon that is not null may still draw nothing, so a pixmap is asked for as well.
    EXPECT_FALSE(katalog->pcMain->tabIcon(0).pixmap(16, 16).isNull());
    EXPECT_EQ(katalog->pcMain->iconSize(), QSize(16, 16));

    katalog->pmiShowTabImages->trigger();
    EXPECT_EQ(icons(), QStringList());
}

TEST_F(KatalogTabsTest, TabOptionsRoundTripThroughTheSettings)
{
    // Read as "MultiLine" in any letter case; a value that is no yes/no keeps the default.
    const struct {
        const char* multiLineName;
        QVariant multiLine, showTabImages;
        bool multiLineChecked, showTabImagesChecked;
    } cases[] = {{"MultiLine", "true", "1", true, true},
                 {"multiline", "1", "false", true, false},
                 {"MultiLine", "abc", "abc", false, false},
                 {nullptr, QVariant(), QVariant(), false, false}};
    // Each pass stores the options, opens the form, switches both, closes it and opens it again.
    // The second row, "1" and "false", opens as on and off, is stored as "false" and "true", and
    // reopens as off and on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.multiLine.toString().toStdString());
        {
            QSettings settings(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
            // Removing the group removes every key below it, including those the previous pass
            // wrote, so the row with no name really starts without settings.
            settings.remove(QStringLiteral("Windows/KatalogForm"));
        }
        if (c.multiLineName) {
            Store(QString::fromLatin1(c.multiLineName), c.multiLine);
            Store(QStringLiteral("ShowTabImages"), c.showTabImages);
        }
        std::unique_ptr<TKatalogForm> katalog = Open();
        EXPECT_EQ(katalog->pmiMultiLine->isChecked(), c.multiLineChecked);
        EXPECT_EQ(katalog->pcMain->MultiLine(), c.multiLineChecked);
        EXPECT_EQ(katalog->pmiShowTabImages->isChecked(), c.showTabImagesChecked);
        EXPECT_EQ(katalog->pcMain->tabIcon(0).isNull(), !c.showTabImagesChecked);

        // Both switched over and written as "Multiline" and "ShowTabImages" when it goes.
        katalog->pmiMultiLine->trigger();
        katalog->pmiShowTabImages->trigger();
        // The form writes its options when it is destroyed, so the settings can be checked only
        // after this.
        katalog.reset();
        EXPECT_EQ(Stored(QStringLiteral("Multiline")).toString(), c.multiLineChecked ? "false" : "true");
        EXPECT_EQ(Stored(QStringLiteral("ShowTabImages")).toString(), c.showTabImagesChecked ? "false" : "true");
        // The comparison is case-sensitive, so both "MultiLine" and "multiline" count as other
        // spellings. Such a key must be gone after the write, or two keys with different values
        // could compete at the next start.
        if (c.multiLineName && QLatin1String(c.multiLineName) != QLatin1String("Multiline")) {
            EXPECT_FALSE(Stored(QString::fromLatin1(c.multiLineName)).isValid());
        }
        std::unique_ptr<TKatalogForm> again = Open();
        EXPECT_EQ(again->pmiMultiLine->isChecked(), !c.multiLineChecked);
        EXPECT_EQ(again->pmiShowTabImages->isChecked(), !c.showTabImagesChecked);
    }
}

} // namespace
