// The search catalogue: the panel a field points to, the panels by class, kept options.
#include "core/dbconnection.h"
#include "core/ui/katalog.h"
#include "core/ui/searchenginekunde.h"
#include "core/ui/searchengineprodukt.h"
#include "core/ui/searchengineordre.h"
#include "core/ui/searchenginevare.h"
#include "../../support/testdatabase.h"

#include <QAction>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(Katalog, TheFieldNameChoosesThePanel)
{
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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    TTestDatabase db;
    db.Connection(ostrel::db::kMainConnection);
    {
        std::unique_ptr<TKatalogForm> katalog(CreateForm<TKatalogForm>());
        EXPECT_EQ(katalog->windowTitle(), "Katalog");
        ASSERT_TRUE(katalog->SearchEngineVare);
        EXPECT_EQ(katalog->GetSearchEngineByClassName("TfrmSearchEngineVare"), katalog->SearchEngineVare);
        EXPECT_EQ(katalog->GetSearchEngineByClassName("tfrmsearchenginevare"), nullptr);
        EXPECT_EQ(katalog->SearchEngineById("VA_"), katalog->SearchEngineVare);
        EXPECT_EQ(katalog->SearchEngineById("KU_"), static_cast<TfrmSearchEngine*>(katalog->SearchEngineKunde));
        // Fourteen panels, the products after the articles; each one's id finds it.
        QStringList tabs;
        for (int i = 0; i < katalog->pcMain->count(); ++i)
            tabs << katalog->pcMain->tabText(i);
        EXPECT_EQ(tabs, QStringList({"Kunde", "Vare", "Produkt", "Ordre", "Leverandør", "Agent", "Bestilling", "Pristilbud",
                                     "Innbetaling", "Kampanje", "Handelslisens", "Sortimentsplan", "Fakturakontroll", "Prosjekt"}));
        for (const QString& id : {"VA_", "KU_", "OR_", "BE_", "LE_", "AG_", "PR_", "IB_", "KA_", "HL_", "SOP_", "FKH_", "P_", "PKT_"}) {
            TfrmSearchEngine* panel = katalog->SearchEngineById(id);
            ASSERT_TRUE(panel) << id.toStdString();
            EXPECT_EQ(KatalogSearchEngineIdOfField(panel->KeyFieldName), id) << id.toStdString();
        }
        EXPECT_EQ(katalog->GetSearchEngineByClassName("TfrmSearchEngineProdukt"),
                  static_cast<TfrmSearchEngine*>(katalog->SearchEngineProdukt));
        EXPECT_FALSE(katalog->SearchEngineVare->ExtendedSearch);
        katalog->pmiExtendedSearch->setChecked(true);
        EXPECT_TRUE(katalog->SearchEngineVare->ExtendedSearch);
        katalog->resize(333, 444);
    }
    std::unique_ptr<TKatalogForm> again(CreateForm<TKatalogForm>());
    EXPECT_EQ(again->size(), QSize(333, 444));
    EXPECT_TRUE(again->pmiExtendedSearch->isChecked());
    EXPECT_TRUE(again->SearchEngineVare->ExtendedSearch);
    again.reset();
    RemoveConnection(ostrel::db::kMainConnection);
}

} // namespace
