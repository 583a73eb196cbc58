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
#include <memory>
#include <QSqlDatabase>
#include <QVBoxLayout>
#include <QWidget>

namespace {

using ostrel::lookups::LookupByName;
using ostrel::lookups::ReadLookup;
using ostrel::lookups::TSharedLookupReads;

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

// A window's making also sends ahead, with its look-ups, the statements without parameters
// its datasets opened with the last time: a dataset that opens with one takes those rows, once,
// unless something other than a reading went to the server after they were sent.
TEST_F(LookupsTest, AMakingSendsAheadWhatItsDatasetsOpenedWithTheLastTime)
{
    const TLookupDecl& land = LookupByName(QStringLiteral("Land"));
    const QString window = QStringLiteral("TfrmKundePrøve");
    const QString customers = QStringLiteral("select Ku_ID, Ku_Navn from Kunde where Ku_ID between 11001 and 11005 order by Ku_ID");
    const auto open = [](const QString& sql) {
        auto d = std::make_unique<TDataSet>();
        d->SetConnectionName(ostrel::db::kMainConnection);
        d->SetSQL(sql);
        d->Open();
        return d;
    };
    const int count = Count(QStringLiteral("select count(*) from Kunde where Ku_ID between 11001 and 11005"));
    ASSERT_GT(count, 1);
    {
        const TSharedLookupReads first(window);
        ReadLookup(land);
        open(customers);
    }
    {
        TProtocolTrace trace(ostrel::db::kMainConnection);
        const TSharedLookupReads again(window);
        EXPECT_EQ(trace.RoundTrips(), 0);
        EXPECT_TRUE(has(ReadLookup(land), QStringLiteral("Norge")));
        EXPECT_EQ(open(customers)->RecordCount(), count);
        EXPECT_EQ(trace.RoundTrips(), 1); // the look-up and the customers together
        EXPECT_EQ(open(customers)->RecordCount(), count); // the rows were taken: this one reads
        EXPECT_EQ(trace.RoundTrips(), 2);
    }
    {
        const TSharedLookupReads third(window);
        TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("update Kunde set Ku_Navn = 'Endret AS' where Ku_ID = 11001"));
        const auto read = open(customers);
        EXPECT_EQ(read->FieldByName(QStringLiteral("Ku_Navn"))->AsString(), QStringLiteral("Endret AS"));
    }
    {
        // Inside a transaction the dataset reads what the transaction sees.
        const TSharedLookupReads fourth(window);
        TScopedTransaction tx(ostrel::db::kMainConnection);
        TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("update Kunde set Ku_Navn = 'Uferdig AS' where Ku_ID = 11001"));
        EXPECT_EQ(open(customers)->FieldByName(QStringLiteral("Ku_Navn"))->AsString(), QStringLiteral("Uferdig AS"));
    }
    {
        // Another statement, or one with parameters that was not sent ahead, is not given the
        // rows; what is not taken is read and dropped at the end, and the connection serves on.
        TProtocolTrace trace(ostrel::db::kMainConnection);
        const TSharedLookupReads fifth(window);
        const auto other = open(QStringLiteral("select Ku_ID from Kunde where Ku_ID between 11001 and 11002 order by Ku_ID"));
        EXPECT_EQ(other->RecordCount(), 2);
        TDataSet withParameter;
        withParameter.SetConnectionName(ostrel::db::kMainConnection);
        withParameter.SetSQL(QStringLiteral("select Ku_ID, Ku_Navn from Kunde where Ku_ID between :Fra and 11005 order by Ku_ID"));
        withParameter.ParamByName(QStringLiteral("Fra")).SetValue(11001);
        withParameter.Open();
        EXPECT_EQ(withParameter.FieldByName(QStringLiteral("Ku_Navn"))->AsString(), QStringLiteral("Endret AS"));
    }
    EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select count(*) from Kunde where Ku_ID between 11001 and 11005")).toInt(),
              count);
}

// What a making sends ahead runs read only: a statement that would write (here a number
// taken from a sequence) fails there, runs once when its dataset opens, and is not sent ahead
// again; the session's transactions write as before.
TEST_F(LookupsTest, WhatAMakingSendsAheadRunsReadOnlySoAStatementThatWritesRunsOnce)
{
    Sql(QStringLiteral("create sequence dbo.TestNummer; grant usage on sequence dbo.TestNummer to public"));
    const QString window = QStringLiteral("TfrmNummerPrøve");
    const QString next = QStringLiteral("select nextval('dbo.TestNummer') as Nr");
    const auto take = [&] {
        TDataSet d;
        d.SetConnectionName(ostrel::db::kMainConnection);
        d.SetSQL(next);
        d.Open();
        return d.FieldByName(QStringLiteral("Nr"))->AsInteger();
    };
    { const TSharedLookupReads first(window); EXPECT_EQ(take(), 1); }
    {
        const TSharedLookupReads again(window); // sent ahead: refused, read only
        TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("update Kunde set Ku_Navn = Ku_Navn where Ku_ID = 11001"));
        EXPECT_EQ(take(), 2);
    }
    {
        TProtocolTrace trace(ostrel::db::kMainConnection);
        const TSharedLookupReads third(window);
        EXPECT_EQ(trace.RoundTrips(), 0);
        EXPECT_EQ(take(), 3);
        EXPECT_EQ(trace.RoundTrips(), 1); // not sent ahead again: sent when opened
    }
    TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("update Kunde set Ku_Navn = 'Skrevet AS' where Ku_ID = 11001"));
    EXPECT_EQ(Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 11001")).toString(), QStringLiteral("Skrevet AS"));
}

// A window that shows the same record at each making has the record's statements and look-ups
// sent ahead once two makings in a row read them with the same values; shown at another record,
// it reads that record's rows, and sends nothing on that guess the time after.
TEST_F(LookupsTest, AMakingAtTheSameRecordAsTheTwoBeforeSendsAheadItsStatementsWithParameters)
{
    const TLookupDecl& places = LookupByName(QStringLiteral("Poststed"));
    const QString window = QStringLiteral("TfrmKundekortPrøve");
    const auto name = [](int kuId) {
        TDataSet d;
        d.SetConnectionName(ostrel::db::kMainConnection);
        d.SetSQL(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = :Ku"));
        d.ParamByName(QStringLiteral("Ku")).SetValue(kuId);
        d.Open();
        return d.FieldByName(QStringLiteral("Ku_Navn"))->AsString();
    };
    const auto placesOf = [&places](const QString& country) {
        return ostrel::lookups::ReadLookupOfRecord(places, {{QStringLiteral("La"), country}});
    };
    const QString first = Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 11001")).toString();
    const QString second = Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 11002")).toString();
    ASSERT_NE(first, second);
    for (int making = 0; making < 2; ++making) {
        const TSharedLookupReads reads(window);
        EXPECT_EQ(name(11001), first);
        EXPECT_FALSE(placesOf(QStringLiteral("NO")).isEmpty());
    }
    {
        TProtocolTrace trace(ostrel::db::kMainConnection);
        const TSharedLookupReads third(window);
        EXPECT_EQ(trace.RoundTrips(), 0);
        EXPECT_EQ(name(11001), first);
        EXPECT_FALSE(placesOf(QStringLiteral("NO")).isEmpty());
        EXPECT_EQ(trace.RoundTrips(), 1); // the customer's name and the places together
    }
    {
        // Another record: its own rows, not those sent ahead for the one before.
        TProtocolTrace trace(ostrel::db::kMainConnection);
        const TSharedLookupReads fourth(window);
        EXPECT_EQ(name(11002), second);
        EXPECT_EQ(trace.RoundTrips(), 2);
    }
    {
        TProtocolTrace trace(ostrel::db::kMainConnection);
        const TSharedLookupReads fifth(window);
        EXPECT_EQ(name(11001), first);
        EXPECT_EQ(trace.RoundTrips(), 1); // nothing was sent ahead
    }
}

// The details of a master that a making opens at the same record as the two before it take
// their rows from what was sent ahead: they are not read again with their master's other details.
TEST_F(LookupsTest, DetailsSentAheadWithAMakingAreNotReadAgainWhenTheirMasterOpens)
{
    const QString window = QStringLiteral("TfrmDetaljPrøve");
    const auto make = [] {
        auto master = std::make_unique<TDataSet>();
        master->SetConnectionName(ostrel::db::kMainConnection);
        master->SetSQL(QStringLiteral("select Ku_ID from Kunde where Ku_ID = 11001"));
        std::vector<std::unique_ptr<TDataSet>> details;
        for (const char* sql : {"select Ku_Navn from Kunde where Ku_ID = :Ku_ID",
                                "select count(*) as Antall from Person where Pe_Fk_ID = :Ku_ID"}) {
            auto d = std::make_unique<TDataSet>();
            d->SetConnectionName(ostrel::db::kMainConnection);
            d->SetSQL(QString::fromLatin1(sql));
            d->SetMaster(master.get(), {QStringLiteral("Ku_ID")});
            details.push_back(std::move(d));
        }
        master->Open();
        return std::make_pair(std::move(master), std::move(details));
    };
    const QString name = Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 11001")).toString();
    for (int making = 0; making < 2; ++making) {
        const TSharedLookupReads reads(window);
        EXPECT_EQ(make().second.front()->FieldByName(QStringLiteral("Ku_Navn"))->AsString(), name);
    }
    TProtocolTrace trace(ostrel::db::kMainConnection);
    const TSharedLookupReads third(window);
    const auto made = make();
    EXPECT_EQ(made.second.front()->FieldByName(QStringLiteral("Ku_Navn"))->AsString(), name);
    EXPECT_TRUE(made.second.back()->Active());
    EXPECT_EQ(trace.RoundTrips(), 1);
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
