// The customer card's record model driven alone, without its window, as a plain user on the
// suite's copy of the demo shop: what a new customer starts with, the number it gets from its
// counter, the question a foreign customer is asked, a save the checks refuse with nothing typed
// lost, and the two questions (or the refusal) of a delete.
#include "ostrel/customers/customermodel.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "../../support/plainuserfixture.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <utility>

namespace {

class CustomerModelTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        Sql(QStringLiteral("update Innstillinger set In_AutoKu_Id = 1"));
        dmDataModul->Innstillinger->Refresh();
        model = std::make_unique<TCustomerModel>();
        model->Open();
    }
    void TearDown() override
    {
        model.reset();
        PlainUserTest::TearDown();
    }
    QVariant Stored(const char* column, int kuId)
    {
        return Value(QStringLiteral("select %1 from Kunde where Ku_ID = :Ku").arg(QString::fromLatin1(column)),
                     {{QStringLiteral("Ku"), kuId}});
    }
    std::unique_ptr<TCustomerModel> model;
};

using TValues = QList<std::pair<const char*, QVariant>>;

TEST_F(CustomerModelTest, ANewCustomerStartsWithTheDefaultsAndIsSavedWithTheNumberOfItsCounterOrRefusedWithItsFaults)
{
    const TValues terms = {{"Ku_Pi_ID", 1}, {"Ku_Bb_ID", 2}, {"Ku_Lb_Id", 1}, {"Ku_Pro_ID", 1}};
    const struct {
        const char* name;
        const char* country; // the new customer's: the one typed last, at first the main department's
        TValues typed;
        QList<TModalResult> answers;
        QStringList faults;    // what the checks give; none: the save goes through
        QStringList questions; // asked by the save
        const char* counter;   // the counter the number comes from; nullptr: the number typed
        TValues stored;        // as the database has them after the save
    } cases[] = {
        {"an internet customer at home", "NO",
         terms + TValues{{"Ku_Navn", "Ola Nordmann"}, {"Ku_Po_ID", "0150"}, {"Ku_Epost_Faktura", "a@example.no ; b@example.no"}},
         {},
         {},
         {},
         "KU_ID_TYPE_2",
         {{"Ku_Type", 2}, {"Ku_La_ID", "NO"}, {"Ku_MvaBeregnes", 1}, {"Ku_Purres", 1}, {"Ku_Sperret", 0},
          {"Ku_Epost_Faktura", "a@example.no;b@example.no"}}},
        {"a foreign firm answers yes to VAT off", "NO",
         terms + TValues{{"Ku_Type", 1}, {"Ku_Navn", "Stockholm Hem AB"}, {"Ku_La_ID", "SE"}, {"Ku_Po_ID", "11122"}},
         {TModalResult::mrYes},
         {},
         {"Vil du slå AV moms for denne kunden siden den har adresse i utlandet?"},
         "KU_ID_TYPE_1",
         {{"Ku_Type", 1}, {"Ku_La_ID", "SE"}, {"Ku_MvaBeregnes", 0}}},
        {"a department keeps the number typed", "SE",
         terms + TValues{{"Ku_Type", 0}, {"Ku_La_ID", "NO"}, {"Ku_ID", 4711}, {"Ku_Navn", "Avdeling Bergen"}, {"Ku_Po_ID", "0150"}},
         {},
         {},
         {},
         nullptr,
         {{"Ku_ID", 4711}, {"Ku_Type", 0}}},
        {"missing values and a Norwegian postcode abroad", "NO",
         {{"Ku_La_ID", "SE"}, {"Ku_Po_ID", "0150"}},
         {},
         {"Du må velge et navn på kunden.", "Du må velge et poststed, eller opprette et nytt.", "Du må oppgi en priskategori",
          "Du må legge inn en betalingsbetingelse for denne kunden.", "Du må legge inn en leveringsbetingelse for denne kunden.",
          "Du må oppgi en profil"},
         {},
         nullptr,
         {}},
        {"a department without a number and a bad address list", "SE",
         terms + TValues{{"Ku_Type", 0}, {"Ku_La_ID", "NO"}, {"Ku_Navn", "Avdeling"}, {"Ku_Po_ID", "0150"}, {"Ku_Epost_Pakkseddel", "lager@"}},
         {},
         {"Du må gi kunden et kundenummer", "Ugyldig(e) e-postadresse(r) er oppgitt (lager@)"},
         {},
         nullptr,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes->Shown.clear();
        Boxes->Answers = c.answers;
        model->Kunde->Append();
        EXPECT_EQ(model->Kunde->FieldByName(QStringLiteral("Ku_Type"))->AsInteger(), 2);
        EXPECT_EQ(model->Kunde->FieldByName(QStringLiteral("Ku_La_ID"))->AsString(), QString::fromLatin1(c.country));
        EXPECT_EQ(model->Kunde->FieldByName(QStringLiteral("Ku_InsBruker"))->AsString(), Role());
        for (const auto& [field, value] : c.typed)
            model->Kunde->FieldByName(QString::fromLatin1(field))->SetValue(value);
        EXPECT_EQ(model->Check().Messages(), c.faults);
        if (!c.faults.isEmpty()) {
            // Refused: the customer stays as typed, and nothing reaches the database.
            EXPECT_TRUE(model->Inserting());
            for (const auto& [field, value] : c.typed)
                EXPECT_EQ(model->Kunde->FieldByName(QString::fromLatin1(field))->AsString(), value.toString()) << field;
            model->Cancel();
            continue;
        }
        const int expected = c.counter ? Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = :C"),
                                               {{QStringLiteral("C"), QString::fromLatin1(c.counter)}})
                                             .toInt()
                                       : 0;
        model->Save();
        EXPECT_FALSE(model->IsEditing());
        EXPECT_EQ(Boxes->Texts(), c.questions);
        const int kuId = model->Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
        if (c.counter)
            EXPECT_EQ(kuId, expected);
        EXPECT_EQ(Stored("Ku_InsBruker", kuId).toString(), Role());
        for (const auto& [column, value] : c.stored)
            EXPECT_EQ(Stored(column, kuId).toString(), value.toString()) << column;
    }
}

// A customer that orders point at is refused before any question; another goes only after two
// yeses.
TEST_F(CustomerModelTest, ADeleteIsRefusedForACustomerInUseAndAskedTwiceOtherwise)
{
    Sql(QStringLiteral("update Ordre set Or_Status = 12 where Or_ID = 1")); // the demo shop's order of 10002, invoiced
    Sql(QStringLiteral("insert into Kunde (Ku_ID, Ku_Navn, Ku_Type) values (20999, 'Uten ordrer', 1)"));
    model->Kunde->Close();
    model->Kunde->Open();
    const QString sure = QStringLiteral("Vil du slette kunden ? NB! Data i alle tilhørende tabeller vil også slettes!");
    const struct {
        const char* name;
        int kuId;
        QList<TModalResult> answers;
        QStringList shown;
        bool deleted;
    } cases[] = {
        {"in use", 10002, {TModalResult::mrYes, TModalResult::mrYes},
         {"Kunde 10002 kan ikke slettes fordi den er brukt i ordrer (1)"}, false},
        {"no to the second question", 20999, {TModalResult::mrYes, TModalResult::mrNo}, {sure, "ER DU HELT SIKKER ?"}, false},
        {"yes to both", 20999, {TModalResult::mrYes, TModalResult::mrYes}, {sure, "ER DU HELT SIKKER ?"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes->Shown.clear();
        Boxes->Answers = c.answers;
        ASSERT_TRUE(model->Kunde->Locate(QStringLiteral("Ku_ID"), c.kuId));
        if (c.deleted)
            model->Kunde->Delete();
        else
            EXPECT_THROW(model->Kunde->Delete(), EAbort);
        EXPECT_EQ(Boxes->Texts(), c.shown);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Kunde where Ku_ID = :Ku"), {{QStringLiteral("Ku"), c.kuId}}).toInt(),
                  c.deleted ? 0 : 1);
    }
}

} // namespace
