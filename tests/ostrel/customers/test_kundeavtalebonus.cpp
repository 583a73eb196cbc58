// "Kundeavtale" as a plain user, the rest of the window: the bonus reports and the orders on an
// agreement over a small shop of two agreements, members dragged from other grids, and the
// agreements of a price offer on the offer window.
#include "ostrel/customers/kundeavtalerapporter.h"
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfrakundeavtaleoversikt.h"
#include "ostrel/customers/tkundeavtaleform.h"
#include "ostrel/customers/tkundeavtaleformrules.h"
#include "ostrel/offers/registerwindows.h"
#include "ostrel/offers/tpristilbudform.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"
#include "../../support/plainuserwindowtest.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace ostrel::customers;

namespace {

TEST(KundeavtaleRules, TheReportPeriod)
{
    const QDate today(2026, 6, 15);
    const struct {
        QDate fra, til;
        const char* refused;
    } cases[] = {
        {today, today.addDays(1), ""},
        {today.addDays(-30), today.addDays(-30), ""},
        {today.addDays(1), today.addDays(2), "Startdato må være før dagens dato"},
        {today.addDays(1), today.addDays(-5), "Startdato må være før dagens dato"},
        {today.addDays(-1), today.addDays(-2), "Sluttdato må være etter startdato"},
        {QDate(), today, "Du må fylle ut et gyldig datointervall"},
        {today.addDays(-3), QDate(), "Du må fylle ut et gyldig datointervall"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KundeavtaleRapportFeil(c.fra, c.til, today), QString::fromUtf8(c.refused)) << c.fra.toString().toStdString();
}

class KundeavtaleBonusTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        registerWindows();
        ostrel::offers::registerWindows();
        // Agreement 88011 gives bonus of the net amount, 88012 of the gross; group 8890 gives a
        // bonus, 8891 none. Articles 880A and 880B are on the offer of 88011, 880C is not.
        // Order 880902 is a part of 880901 and is invoiced with it; 880903 is invoiced after the
        // period; 880904 is another customer's, on the gross agreement.
        const QDate today = QDate::currentDate();
        Sql(QStringLiteral(R"(
          insert into KundeAvtaleType (Kavt_Id, Kavt_Navn, Kavt_BonusAvBrutto) values (8811, 'Netto', 0), (8812, 'Brutto', 1);
          insert into KundeAvtale (Kav_Id, Kav_Kavt_Id, Kav_Navn, Kav_Status) values (88011, 8811, 'Netto avtale', 0), (88012, 8812, 'Brutto avtale', 0);
          insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID) values (8890, 'Bonusgruppe', null), (8891, 'Uten bonus', 8890);
          insert into KundeAvtaleTypeVaregruppe (Kavtvg_Kavt_ID, Kavtvg_Vg_Id, Kavtvg_BonusProsent) values (8811, 8890, 10), (8812, 8890, 5);
          insert into Vare (Va_ID, Va_Navn, Va_Vg_ID) values ('880A', 'Bonusvare', 8890), ('880B', 'Vare uten bonus', 8891),
            ('880C', 'Ikke på tilbud', 8890);
          insert into Kunde (Ku_ID, Ku_Navn, Ku_Type) values (880511, 'Bonus Firma AS', 1), (880512, 'Brutto Firma AS', 1);
          insert into KundeAvtaleKunde (Kak_Kav_Id, Kak_Ku_ID) values (88011, 880511), (88012, 880512);
          insert into Pristilbud (Pr_ID, Pr_Navn, Pr_Type) values (880711, 'Avtalepriser', 6), (880712, 'Andre priser', 6);
          insert into Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris) values (880711, '880A', 90), (880711, '880B', 18);
          insert into KundeAvtalePristilbud (Kapt_Kav_Id, Kapt_Pr_ID, Kapt_Status) values (88011, 880711, 1), (88012, 880711, 0),
            (88012, 880712, 2);
          insert into Ordre (Or_ID, Or_Ku_ID, Or_Vu_ID, Or_Kav_Id, Or_Eier_Ik_Ku_ID, Or_Fakturadato, Or_Or_Id) values
            (880901, 880511, 'NOK', 88011, 1000, :Inne, null),
            (880902, 880511, 'NOK', 88011, 1000, :Etter, 880901),
            (880903, 880511, 'NOK', 88011, 1000, :Etter, null),
            (880904, 880512, 'NOK', 88012, 1000, :Inne, null);
          insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_Kostpris) values
            (8809011, 880901, '880A', 2, 2, 100, 10, 40),
            (8809012, 880901, '880B', 3, 3, 20, 0, 0),
            (8809013, 880901, '880C', 1, 1, 50, 0, 0),
            (8809021, 880902, '880A', 1, 1, 100, 0, 0),
            (8809031, 880903, '880A', 5, 5, 100, 0, 0),
            (8809041, 880904, '880A', 1, 1, 100, 50, 0);
        )"),
            {{QStringLiteral("Inne"), QDateTime(today.addDays(-45), QTime(23, 59, 59))},
             {QStringLiteral("Etter"), QDateTime(today.addDays(-10), QTime(8, 0))}});
        Fra = today.addDays(-60);
        Til = today.addDays(-30);
    }
    TKundeAvtaleForm* OpenAgreement(int kavId)
    {
        return qobject_cast<TKundeAvtaleForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeAvtaleForm"), kavId));
    }
    // Runs a report over the period as a user would; the messages shown, if any.
    QString Run(TRapportPeriode* period, const QDate& fra, const QDate& til)
    {
        (*Boxes)->Shown.clear();
        period->deFra->setDate(fra);
        period->deTil->setDate(til);
        period->btnOppfrisk->click();
        Settle();
        return (*Boxes)->Texts().join(QLatin1Char('\n'));
    }
    // The rows of a report: its text columns as shown, its numbers as exact decimals.
    static QStringList Rows(TDataSet* d, const QStringList& fields)
    {
        QStringList rows;
        if (!d->Active())
            return rows;
        for (d->First(); !d->Eof(); d->Next()) {
            QStringList values;
            for (const QString& f : fields) {
                const TField* field = d->FieldByName(f);
                const bool number = field->DataType() == TFieldType::ftBCD || field->DataType() == TFieldType::ftFloat;
                values << (number && !field->IsNull() ? TCurrency::Parse(field->AsString()).ToPlainString() : field->AsString());
            }
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }
    QDate Fra, Til;
};

// The lines with and without discount, outside the offer and outside the period, each in the
// report that should or should not count it.
TEST_F(KundeavtaleBonusTest, TheReportsSumTheAgreementsLines)
{
    auto* form = OpenAgreement(88011);
    ASSERT_TRUE(form);
    TKundeavtaleRapporter* r = form->Rapporter;
    const QString avdeling = Value(QStringLiteral("select i.Ik_Avdelingsnummer || ' - ' || k.Ku_Navn from Internkunde i "
                                                  "join Kunde k on k.Ku_ID = i.Ik_Ku_ID where i.Ik_Ku_ID = 1000"))
                                 .toString();
    const QStringList sums = {QStringLiteral("Antall"), QStringLiteral("AntMedBonus"), QStringLiteral("Belop"), QStringLiteral("BonusProsent"),
                              QStringLiteral("Bonusgrunnlag"), QStringLiteral("Bonus")};
    const auto with = [](QStringList first, const QStringList& rest) { return first + rest; };

    form->pcBottom->setCurrentWidget(r->tsBonusrapport);
    EXPECT_FALSE(form->btnNy->isVisibleTo(form)) << "the bar's buttons are for the member lists";
    ASSERT_EQ(Run(r->PeriodeAvtale, Fra, Til), QString());
    // The bonus lines are run for the level shown only; the other levels when shown.
    EXPECT_TRUE(r->qryBonusKunde->Active());
    EXPECT_FALSE(r->qryBonusAvdeling->Active());
    EXPECT_FALSE(r->qryBonusKundeVare->Active());
    form->cxpcGenericTop->setCurrentWidget(r->tsBonusrapportAlle);
    ASSERT_EQ(Run(r->PeriodeAlle, Fra, Til), QString());
    form->pcBottom->setCurrentWidget(r->tsAvtaleOrdre);
    ASSERT_EQ(Run(r->PeriodeOrdre, Fra, Til), QString());

    const struct {
        const char* report;
        TDataSet* data;
        QStringList fields;
        QStringList rows;
        const char* level = nullptr; // the bonus report's level shown first
    } cases[] = {
        // The part order 880902 goes by the invoice date of 880901; 880903 is after the period.
        {"Kunderapport", r->qryBonusKunde, with({QStringLiteral("Kunde"), QStringLiteral("Varegruppe")}, sums),
         {QStringLiteral("880511 - Bonus Firma AS|Bonusgruppe|4|4|330|10|330|33"),
          QStringLiteral("880511 - Bonus Firma AS|Uten bonus|3|0|60|0|0|0")}},
        {"Intern rapport", r->qryBonusAvdeling, with({QStringLiteral("Avdeling")}, sums), {avdeling + QStringLiteral("|7|4|390|0|330|33")},
         "tsInternRapport"},
        // Here every line goes by its own order's invoice date: the part order is left out.
        {"Liste pr. kunde/vare", r->qryBonusKundeVare, with({QStringLiteral("Va_ID")}, sums),
         {QStringLiteral("880A|2|2|180|10|180|18"), QStringLiteral("880B|3|0|60|0|0|0"), QStringLiteral("880C|1|1|50|10|50|5")},
         "tsListeKundeVare"},
        // The gross agreement's line of 100 at 50 % discount counts 100.
        {"Alle avtaler", r->qryBonusAlle,
         {QStringLiteral("Kav_Navn"), QStringLiteral("Antall"), QStringLiteral("AntMedBonus"), QStringLiteral("Belop"),
          QStringLiteral("Dekningsbidrag"), QStringLiteral("BonusProsent"), QStringLiteral("Bonusgrunnlag"), QStringLiteral("Bonus")},
         {QStringLiteral("Netto avtale|7|4|390|310|0|330|33"), QStringLiteral("Brutto avtale|1|1|100|100|5|100|5")}},
        // Bonus-giving lines are those whose article is on the agreement's offer; 880C is not.
        {"Ordre på denne avtale", r->qryAvtaleOrdre,
         {QStringLiteral("Or_ID"), QStringLiteral("Antall"), QStringLiteral("AntallBonus"), QStringLiteral("Belop"),
          QStringLiteral("BonusBelop"), QStringLiteral("Bonus")},
         {QStringLiteral("880901|6|5|290|240|18"), QStringLiteral("880902|1|1|100|100|10")}},
    };
    for (const auto& c : cases) {
        if (c.level) {
            form->pcBottom->setCurrentWidget(r->tsBonusrapport);
            r->pcBonusNivaa->setCurrentWidget(r->pcBonusNivaa->findChild<QWidget*>(QLatin1String(c.level)));
            Settle();
        }
        QStringList rows = Rows(c.data, c.fields);
        if (c.data == r->qryBonusAlle)
            rows = rows.filter(QStringLiteral("avtale|")); // the agreements of this test
        EXPECT_EQ(rows, c.rows) << c.report;
    }
    EXPECT_EQ(r->qryAvtaleOrdre->FieldByName(QStringLiteral("Fakturadato"))->DisplayText(),
              QDate::currentDate().addDays(-45).toString(QStringLiteral("dd.MM.yyyy")));

    // Another agreement shown while the report page is: read again with the same dates.
    form->pcBottom->setCurrentWidget(r->tsBonusrapport);
    r->pcBonusNivaa->setCurrentIndex(0);
    ASSERT_TRUE(form->qryKundeAvtale->Locate(QStringLiteral("Kav_Id"), 88012));
    Settle();
    EXPECT_EQ(Rows(r->qryBonusKunde, with({QStringLiteral("Kunde")}, sums)),
              QStringList{QStringLiteral("880512 - Brutto Firma AS|1|1|100|5|100|5")});

    // Today to tomorrow runs; a start tomorrow does not, and the report keeps its rows.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(Run(r->PeriodeAvtale, today, today.addDays(1)), QString());
    EXPECT_TRUE(r->qryBonusKunde->Active() && r->qryBonusKunde->IsEmpty());
    EXPECT_TRUE(Run(r->PeriodeAvtale, today.addDays(1), today.addDays(2)).contains(QStringLiteral("Startdato må være før dagens dato")));
}

// A customer dragged from another grid becomes one member row and the customer's main
// agreement; dragged again it is already there and nothing is added. Articles are no customers.
TEST_F(KundeavtaleBonusTest, ACustomerDraggedOntoTheMembersIsLinkedOnce)
{
    auto* form = OpenAgreement(88011);
    ASSERT_TRUE(form);
    form->pcBottom->setCurrentWidget(form->tsKunder);
    TSourceGrid customers(QStringLiteral("select Ku_ID, Ku_Navn from Kunde where Ku_ID = 880512"));
    TSourceGrid articles(QStringLiteral("select Va_ID, Va_Navn from Vare where Va_ID = '880C'"));
    EXPECT_FALSE(DragOnto(articles.View, form->viewKunder));
    const QString members = QStringLiteral("select count(*) from KundeAvtaleKunde where Kak_Kav_Id = 88011 and Kak_Ku_ID = 880512");
    for (int round = 0; round < 2; ++round) {
        (*Boxes)->Shown.clear();
        ASSERT_TRUE(DragOnto(customers.View, form->viewKunder)) << round;
        Settle();
        EXPECT_EQ((*Boxes)->Texts(), QStringList()) << round;
        EXPECT_EQ(Value(members).toInt(), 1) << round;
        EXPECT_EQ(form->qryKunder->State(), TDataSetState::dsBrowse) << round;
    }
    EXPECT_EQ(Value(QStringLiteral("select Ku_Kav_Id from Kunde where Ku_ID = 880512")).toInt(), 88012) << "it kept its main agreement";
    ASSERT_TRUE(form->qryKunder->Locate(QStringLiteral("Kak_Ku_ID"), 880512));
    EXPECT_EQ(form->qryKunder->FieldByName(QStringLiteral("Ku_Navn"))->AsString(), QStringLiteral("Brutto Firma AS"));

    // An offer of another type is refused as when it is typed.
    Sql(QStringLiteral("insert into Pristilbud (Pr_ID, Pr_Navn, Pr_Type) values (880713, 'Vanlig kampanje', 1)"));
    form->pcBottom->setCurrentWidget(form->tsPristilbud);
    TSourceGrid offers(QStringLiteral("select Pr_ID, Pr_Navn from Pristilbud where Pr_ID in (880712, 880713) order by Pr_ID"));
    offers.View->selectAll();
    (*Boxes)->Shown.clear();
    ASSERT_TRUE(DragOnto(offers.View, form->viewPristilbud));
    Settle();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Du kan kun legge til pristilbud som er av typen")));
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Kapt_Pr_ID::text, ',' order by Kapt_Pr_ID) from KundeAvtalePristilbud "
                                   "where Kapt_Kav_Id = 88011"))
                  .toString(),
              QStringLiteral("880711,880712"));
}

// The offer window's "Kundeavtaler" lists the agreements of the offer shown and follows the
// offer; its popup opens the agreement.
TEST_F(KundeavtaleBonusTest, TheOfferWindowListsTheAgreementsOfTheOffer)
{
    auto* offer = qobject_cast<TPristilbudForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TPristilbudForm"), 880711));
    ASSERT_TRUE(offer);
    EXPECT_FALSE(offer->fraKundeavtaleOversikt) << "made when first needed";
    offer->pcBottom->setCurrentWidget(offer->tsKundeavtaler);
    Settle();
    auto* frame = qobject_cast<TfraKundeavtaleOversikt*>(offer->fraKundeavtaleOversikt);
    ASSERT_TRUE(frame);
    const QStringList fields = {QStringLiteral("Kav_Id"), QStringLiteral("Status")};
    const auto rows = [&] {
        QStringList out;
        for (frame->qryKundeavtaler->First(); !frame->qryKundeavtaler->Eof(); frame->qryKundeavtaler->Next())
            out << frame->qryKundeavtaler->FieldByName(fields[0])->AsString() + QLatin1Char(' ') +
                       frame->qryKundeavtaler->FieldByName(fields[1])->AsString();
        return out;
    };
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("88011 Aktivert"), QStringLiteral("88012 Registrert men ikke aktiv")}));
    ASSERT_EQ(TApplicationContext::Instance().MDILocate(QStringLiteral("TPristilbudForm"), 880712), offer);
    Settle();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("88012 Deaktivert")});

    frame->actApneKundeavtale->trigger();
    TKundeAvtaleForm* agreement = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TKundeAvtaleForm*>(w))
            agreement = f;
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->qryKundeAvtale->FieldByName(QStringLiteral("Kav_Id"))->AsInteger(), 88012);
}

} // namespace
