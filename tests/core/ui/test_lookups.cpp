// Declared look-ups: a combo names its look-up in Designer, the form binding fills it from the
// catalogue, stores the key through its field, fills it again when a table of the look-up
// changes and, for a look-up with parameters, when the record's field changes. A plain user's
// work on the demo database.
#include "../../support/plainuserfixture.h"
#include "../../support/protocoltrace.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/transaction.h"
#include "core/ui/fieldform.h"
#include "core/ui/formbinding.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/registerframe.h"
#include "ui_tfrmtestoppslag.h"

#include <QComboBox>
#include <algorithm>
#include <QSqlDatabase>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class LookupsTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        ui.setupUi(&Form);
        Kunde = new TDataSet(&Form, QStringLiteral("qryKunde"));
        Kunde->SetConnectionName(ostrel::db::kMainConnection);
        Kunde->SetSQL(QStringLiteral("select Ku_ID, Ku_Navn, Ku_La_ID, Ku_Po_ID from Kunde where Ku_ID = 11001"));
        Kunde->UpdatingTable = QStringLiteral("Kunde");
        Kunde->KeyFields = {QStringLiteral("Ku_ID")};
        Kunde->Open();
        ostrel::ui::BindForm(&Form, Kunde);
    }
    static void Choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }
    int Count(const QString& sql) { return Value(sql).toInt(); }

    QWidget Form;
    Ui::TfrmTestOppslag ui;
    TDataSet* Kunde = nullptr;
};

TEST_F(LookupsTest, ComboIsFilledFromItsLookupAndStoresTheKey)
{
    EXPECT_EQ(ui.cbKu_La_ID->count(), 1 + Count(QStringLiteral("select count(*) from Land")));
    EXPECT_TRUE(ui.cbKu_La_ID->itemText(0).isEmpty()); // "no value" first
    EXPECT_EQ(ui.cbKu_La_ID->currentText(), QStringLiteral("Norge"));
    EXPECT_EQ(ui.cbKu_Po_ID->count(), Count(QStringLiteral("select count(*) from Poststed where Po_La_ID = 'NO'")));
    EXPECT_EQ(ui.cbKu_Po_ID->currentData().toString(), QStringLiteral("7010"));
    // Without a field it is filled all the same; this look-up has no empty item.
    EXPECT_EQ(ui.cbValuta->count(), Count(QStringLiteral("select count(*) from Valuta")));

    Choose(ui.cbKu_La_ID, QStringLiteral("Sverige"));
    EXPECT_EQ(Kunde->FieldByName(QStringLiteral("Ku_La_ID"))->AsString(), QStringLiteral("SE"));
    // The places follow the country of the record.
    EXPECT_EQ(ui.cbKu_Po_ID->count(), Count(QStringLiteral("select count(*) from Poststed where Po_La_ID = 'SE'")));
    Choose(ui.cbKu_Po_ID, QStringLiteral("GÖTEBORG"));
    Kunde->Post();
    EXPECT_EQ(Value(QStringLiteral("select Ku_La_ID || '/' || Ku_Po_ID from Kunde where Ku_ID = 11001")).toString(),
              QStringLiteral("SE/41103"));
    // Back on the stored record after a cancel of a new country, the places are Sweden's again.
    Kunde->Edit();
    Choose(ui.cbKu_La_ID, QStringLiteral("Danmark"));
    EXPECT_EQ(ui.cbKu_Po_ID->findText(QStringLiteral("GÖTEBORG")), -1);
    Kunde->Cancel();
    EXPECT_EQ(ui.cbKu_Po_ID->currentText(), QStringLiteral("GÖTEBORG"));
}

TEST_F(LookupsTest, ChangedTableFillsTheComboAgainKeepingItsValue)
{
    // A write through a dataset over a look-up's table tells the look-up by itself.
    TDataSet places(nullptr, QStringLiteral("qryPoststed"));
    places.SetConnectionName(ostrel::db::kMainConnection);
    places.SetSQL(QStringLiteral("select * from Poststed where false"));
    places.UpdatingTable = QStringLiteral("Poststed");
    places.KeyFields = {QStringLiteral("Po_ID"), QStringLiteral("Po_La_ID")};
    places.Open();
    places.Append();
    places.FieldByName(QStringLiteral("Po_ID"))->SetValue(QStringLiteral("9999"));
    places.FieldByName(QStringLiteral("Po_La_ID"))->SetValue(QStringLiteral("NO"));
    places.FieldByName(QStringLiteral("Po_Navn"))->SetValue(QStringLiteral("TESTBY"));
    places.Post();
    EXPECT_GE(ui.cbKu_Po_ID->findText(QStringLiteral("TESTBY")), 0);
    EXPECT_EQ(ui.cbKu_Po_ID->currentData().toString(), QStringLiteral("7010"));

    // A write by a plain statement is told; a choice not yet saved stays chosen.
    Choose(ui.cbKu_La_ID, QStringLiteral("Danmark"));
    Sql(QStringLiteral("insert into Land (La_ID, La_Navn) values ('FI', 'Finland')"));
    EXPECT_EQ(ui.cbKu_La_ID->findText(QStringLiteral("Finland")), -1);
    ostrel::lookups::TablesChanged({QStringLiteral("dbo.land")});
    EXPECT_GE(ui.cbKu_La_ID->findText(QStringLiteral("Finland")), 0);
    EXPECT_EQ(ui.cbKu_La_ID->currentText(), QStringLiteral("Danmark"));
    EXPECT_EQ(Kunde->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Kunde->FieldByName(QStringLiteral("Ku_La_ID"))->AsString(), QStringLiteral("DK"));
}

// A register of the customer's country: a column and a field on the look-up of countries.
const TRegisterDecl kKundeLand = {
    .DataSet = QStringLiteral("tblKunde"),
    .Own = {{.Name = QStringLiteral("tblKunde"), .SQL = QStringLiteral("select Ku_ID, Ku_La_ID from Kunde where Ku_ID = 11001"),
             .UpdatingTable = QStringLiteral("Kunde"), .KeyFields = {QStringLiteral("Ku_ID")}}},
    .Columns = {{.Field = QStringLiteral("Ku_La_ID"), .Caption = QStringLiteral("Land"), .Lookup = QStringLiteral("Land")}},
    .Fields = {ostrel::ui::LookupField("Ku_La_ID", "Land", "Land")}};

// The code-laid forms name a look-up of the catalogue as a Designer form does: a register's
// field and column, and a field form's choice.
TEST_F(LookupsTest, CodeLaidFormsNameTheirLookupsInTheCatalogue)
{
    TfraRegister* frame = ostrel::ui::NewRegisterFrame(&Form, QStringLiteral("fraKunde"), kKundeLand);
    frame->Execute();
    auto* combo = qobject_cast<QComboBox*>(frame->Editor(QStringLiteral("Ku_La_ID")));
    ASSERT_TRUE(combo);
    EXPECT_EQ(ostrel::ui::LookupOf(combo), QStringLiteral("Land"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Norge"));
    EXPECT_EQ(frame->view->ColumnByFieldName(QStringLiteral("Ku_La_ID"))->OnGetDisplayText(QStringLiteral("SE")),
              QStringLiteral("Sverige"));

    auto* page = new QWidget(&Form);
    TFieldForm fields(page, new QVBoxLayout(page), QStringLiteral("qryKunde"));
    QComboBox* land = fields.Lookup(QStringLiteral("Ku_La_ID"), QStringLiteral("Land:"), QStringLiteral("Land"));
    ostrel::ui::BindForm(&Form, Kunde);
    EXPECT_EQ(ostrel::ui::LookupOf(land), QStringLiteral("Land"));
    EXPECT_EQ(land->currentText(), QStringLiteral("Norge"));
}

// A register reads its look-ups on its first Execute only; a written table of a look-up still
// reaches its combo and its column, the combo keeping its value.
TEST_F(LookupsTest, ARegisterReadsItsLookupsOnceAndAgainWhenTheirTableIsWritten)
{
    TfraRegister* frame = ostrel::ui::NewRegisterFrame(&Form, QStringLiteral("fraKunde"), kKundeLand);
    frame->Execute();
    auto* combo = qobject_cast<QComboBox*>(frame->Editor(QStringLiteral("Ku_La_ID")));
    ASSERT_TRUE(combo);
    const TGridColumn* column = frame->view->ColumnByFieldName(QStringLiteral("Ku_La_ID"));
    Sql(QStringLiteral("insert into Land (La_ID, La_Navn) values ('FI', 'Finland')"));
    frame->Execute(); // nobody told the look-up: it is not asked again
    EXPECT_EQ(combo->findText(QStringLiteral("Finland")), -1);
    EXPECT_EQ(column->OnGetDisplayText(QStringLiteral("FI")), QStringLiteral("FI"));
    ostrel::lookups::TablesChanged({QStringLiteral("Land")});
    EXPECT_GE(combo->findText(QStringLiteral("Finland")), 0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Norge"));
    EXPECT_EQ(column->OnGetDisplayText(QStringLiteral("FI")), QStringLiteral("Finland"));
}

bool has(const QList<TLookupRow>& rows, const QString& text)
{
    return std::any_of(rows.cbegin(), rows.cend(), [&](const TLookupRow& r) { return r.Text == text; });
}

// While a window is made, combos over the same look-up and parameters share one read; a
// told write, other parameters and the end of the making read again.
TEST_F(LookupsTest, ReadsWhileAWindowIsMadeAreSharedUntilATableIsTold)
{
    using ostrel::lookups::LookupByName;
    using ostrel::lookups::ReadLookup;
    const TLookupDecl& land = LookupByName(QStringLiteral("Land"));
    const TLookupDecl& places = LookupByName(QStringLiteral("Poststed"));
    {
        const ostrel::lookups::TSharedLookupReads shared;
        const int countries = int(ReadLookup(land).size());
        const int norwegian = int(ReadLookup(places, {{QStringLiteral("La"), QStringLiteral("NO")}}).size());
        Sql(QStringLiteral("insert into Land (La_ID, La_Navn) values ('FI', 'Finland')"));
        Sql(QStringLiteral("insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values ('9999', 'NO', 'TESTBY'), ('9999', 'SE', 'TESTSTAD')"));
        EXPECT_EQ(ReadLookup(land).size(), countries);
        EXPECT_EQ(ReadLookup(places, {{QStringLiteral("La"), QStringLiteral("NO")}}).size(), norwegian);
        EXPECT_TRUE(has(ReadLookup(places, {{QStringLiteral("La"), QStringLiteral("SE")}}), QStringLiteral("TESTSTAD")));
        ostrel::lookups::TablesChanged({QStringLiteral("Land")});
        EXPECT_TRUE(has(ReadLookup(land), QStringLiteral("Finland")));
        Sql(QStringLiteral("insert into Land (La_ID, La_Navn) values ('IS', 'Island')"));
    }
    EXPECT_TRUE(has(ReadLookup(land), QStringLiteral("Island")));
    EXPECT_TRUE(has(ReadLookup(places, {{QStringLiteral("La"), QStringLiteral("NO")}}), QStringLiteral("TESTBY")));
}

// A window's making reads ahead, in one round trip, the look-ups the last making of that
// window asked for, sent at its start and waited for when the first is asked for: its combos
// then fill from rows the server has now, and what it did not ask for before is read when asked.
TEST_F(LookupsTest, AMakingReadsAheadTogetherWhatTheLastOfItsNameAskedFor)
{
    using ostrel::lookups::LookupByName;
    using ostrel::lookups::ReadLookup;
    using ostrel::lookups::TSharedLookupReads;
    const TLookupDecl& land = LookupByName(QStringLiteral("Land"));
    const TLookupDecl& places = LookupByName(QStringLiteral("Poststed"));
    const QVariantHash norway{{QStringLiteral("La"), QStringLiteral("NO")}};
    const QVariantHash sweden{{QStringLiteral("La"), QStringLiteral("SE")}};
    const QVariantHash denmark{{QStringLiteral("La"), QStringLiteral("DK")}};
    const QString window = QStringLiteral("TfrmOppslagPrøve");
    {
        const TSharedLookupReads first(window);
        ReadLookup(land);
        ReadLookup(places, norway);
    }
    Sql(QStringLiteral("insert into Land (La_ID, La_Navn) values ('FI', 'Finland')"));
    {
        TProtocolTrace trace(ostrel::db::kMainConnection);
        const TSharedLookupReads again(window);
        EXPECT_EQ(trace.RoundTrips(), 0); // sent: the making goes on while the server reads
        EXPECT_TRUE(has(ReadLookup(land), QStringLiteral("Finland")));
        EXPECT_TRUE(has(ReadLookup(places, norway), QStringLiteral("TRONDHEIM")));
        EXPECT_EQ(trace.RoundTrips(), 1); // both were read ahead
        {
            const TSharedLookupReads nested(QStringLiteral("TfrmAnnen")); // within a making: its part
            EXPECT_TRUE(has(ReadLookup(places, sweden), QStringLiteral("GÖTEBORG")));
        }
        EXPECT_EQ(trace.RoundTrips(), 2);
        ostrel::lookups::ReadLookupOfRecord(places, denmark); // a record's: the next has its own
        EXPECT_EQ(trace.RoundTrips(), 3);
    }
    {
        TProtocolTrace trace(ostrel::db::kMainConnection);
        const TSharedLookupReads third(window);
        EXPECT_EQ(trace.RoundTrips(), 0);
        ReadLookup(places, sweden);
        ReadLookup(land);
        EXPECT_EQ(trace.RoundTrips(), 1);
        ostrel::lookups::ReadLookupOfRecord(places, denmark);
        EXPECT_EQ(trace.RoundTrips(), 2);
    }
    TProtocolTrace trace(ostrel::db::kMainConnection);
    { const TSharedLookupReads other(QStringLiteral("TfrmAnnen")); } // asked for nothing of its own
    { const TSharedLookupReads unnamed; }
    EXPECT_EQ(trace.RoundTrips(), 0);
}

// What a making reads ahead is sent at its start and taken when first asked for; a write and a
// transaction in between run as usual, and a table told as written is read again.
TEST_F(LookupsTest, WhatAMakingSentAheadGivesWayToWhatIsSentBeforeItIsAskedFor)
{
    using ostrel::lookups::LookupByName;
    using ostrel::lookups::ReadLookup;
    using ostrel::lookups::TSharedLookupReads;
    const TLookupDecl& land = LookupByName(QStringLiteral("Land"));
    const QString window = QStringLiteral("TfrmOppslagForut");
    { const TSharedLookupReads first(window); ReadLookup(land); }
    {
        const TSharedLookupReads again(window); // the countries go to the server now
        Sql(QStringLiteral("insert into Land (La_ID, La_Navn) values ('FI', 'Finland')"));
        {
            TScopedTransaction tx(ostrel::db::kMainConnection);
            EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection,
                                            QStringLiteral("select count(*) from Land where La_ID in ('NO', 'FI')"))
                          .toInt(),
                      2);
            tx.Commit();
        }
        ostrel::lookups::TablesChanged({QStringLiteral("Land")});
        EXPECT_TRUE(has(ReadLookup(land), QStringLiteral("Finland")));
    }
    {
        const TSharedLookupReads third(window);
        EXPECT_TRUE(has(ReadLookup(land), QStringLiteral("Finland")));
        EXPECT_TRUE(has(ReadLookup(land), QStringLiteral("Norge")));
    }
}

// While a window is made, binding a form reads the look-ups of its combos that take no
// parameters together; the one following the record reads for itself.
TEST_F(LookupsTest, BindingAFormWhileAWindowIsMadeReadsItsPlainLookupsTogether)
{
    QWidget form;
    Ui::TfrmTestOppslag other;
    other.setupUi(&form);
    TProtocolTrace trace(ostrel::db::kMainConnection);
    {
        const ostrel::lookups::TSharedLookupReads making;
        ostrel::ui::BindForm(&form, Kunde);
    }
    EXPECT_EQ(trace.RoundTrips(), 2); // the countries and the currencies, then Norway's places
    EXPECT_EQ(other.cbKu_La_ID->count(), ui.cbKu_La_ID->count());
    EXPECT_EQ(other.cbKu_La_ID->currentText(), QStringLiteral("Norge"));
    EXPECT_EQ(other.cbValuta->count(), ui.cbValuta->count());
    EXPECT_EQ(other.cbKu_Po_ID->currentData().toString(), QStringLiteral("7010"));
}

TEST_F(LookupsTest, AnUnknownOrIncompleteLookupFailsWhenBound)
{
    QWidget form;
    auto* combo = new QComboBox(&form);
    combo->setObjectName(QStringLiteral("cbFeil"));
    combo->setProperty(ostrel::ui::kLookupProperty, QStringLiteral("Lannd"));
    try {
        ostrel::ui::BindForm(&form);
        ADD_FAILURE() << "bound an unknown look-up";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Oppslaget Lannd til cbFeil finnes ikke"));
    }
    const struct {
        const char* name;
        ostrel::ui::TLookupArgs args;
        const char* message;
    } cases[] = {
        {"Poststed", {}, "Oppslaget Poststed i cbFeil mangler parameteren La"},
        {"Poststed", {.ParamFields = QStringLiteral("La=Ku_La_ID")}, "Oppslaget Poststed i cbFeil har ikke noe datasett for parameterne"},
        {"Land", {.ParamFields = QStringLiteral("La=Ku_La_ID"), .DataSet = Kunde}, "Oppslaget Land i cbFeil har ingen parameter La"},
        {"Poststed", {.ParamFields = QStringLiteral("La"), .DataSet = Kunde},
         "Parameteren \"La\" til oppslaget Poststed i cbFeil er ikke \"Parameter=Felt\""},
        {"Poststed", {.ParamFields = QStringLiteral("La=Ku_Lannd"), .DataSet = Kunde}, "Feltet 'Ku_Lannd' finnes ikke i qryKunde"},
    };
    for (const auto& c : cases)
        try {
            ostrel::ui::BindLookup(combo, QString::fromLatin1(c.name), c.args);
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
}

TEST_F(LookupsTest, CheckFindsEveryFaultOfADeclaration)
{
    const QSqlDatabase db = QSqlDatabase::database(ostrel::db::kMainConnection);
    const TLookupDecl sound{.Name = QStringLiteral("Sted"), .SQL = QStringLiteral("select Po_ID, Po_Navn from Poststed where Po_La_ID = :La"),
                            .Tables = {QStringLiteral("Poststed")}, .Params = {QStringLiteral("La")}};
    EXPECT_TRUE(ostrel::lookups::CheckLookup(sound, db).isEmpty()) << ostrel::lookups::CheckLookup(sound, db).join(QLatin1Char('\n')).toStdString();
    const struct {
        TLookupDecl decl;
        const char* fault;
    } cases[] = {
        {{.Name = QStringLiteral("Sted"), .SQL = QStringLiteral("select Po_ID, Po_Nvn from Poststed"), .Tables = {QStringLiteral("Poststed")}}, "Oppslaget Sted: "},
        {{.Name = QStringLiteral("Sted"), .SQL = QStringLiteral("select Po_ID, Po_Navn from Poststed where Po_La_ID = :La"), .Tables = {QStringLiteral("Poststed")}},
         "Oppslaget Sted har parameterne (la), men erklærer ()"},
        {{.Name = QStringLiteral("Sted"), .SQL = QStringLiteral("select Po_ID, Po_Navn from Poststed"), .Tables = {QStringLiteral("Postssted")}}, "Oppslaget Sted, tabellen Postssted: "},
    };
    for (const auto& c : cases) {
        const QStringList faults = ostrel::lookups::CheckLookup(c.decl, db);
        ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults.first().startsWith(QString::fromUtf8(c.fault))) << faults.first().toStdString();
    }
}

} // namespace
