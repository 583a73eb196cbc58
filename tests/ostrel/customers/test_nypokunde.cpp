// The new mail-order customer dialog as a plain user of r_OstrelUser: a new customer with its
// mail-order row and owner in one step, the checks of OK, similar customers picked instead
// (nothing written), a new place name made on request, the number kept across a failed
// attempt; and F11 of the order window putting the new customer on a new order.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tnypokundeform.h"
#include "ostrel/orders/ordermodel.h"
#include "ostrel/orders/registerwindows.h"
#include "ostrel/orders/tordreform.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericform.h"
#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

namespace {

class NyPoKundeTest : public TPlainUserWindowTest {
protected:
    void BeforeConnect() override
    {
        Sql(QStringLiteral("update Kunde set Ku_Bb_ID = 2, Ku_Lb_Id = 1 where Ku_Bb_ID is null"));
    }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::customers::registerWindows();
    }
    static std::unique_ptr<TNyPoKundeForm> Dialog() { return std::unique_ptr<TNyPoKundeForm>(CreateForm<TNyPoKundeForm>()); }
    // The dialog's fields as a user fills them in.
    static void Fill(TNyPoKundeForm* d, const QString& name, int owner)
    {
        Type(d->Ku_Navn, name);
        Type(d->Ku_Adresse1, QStringLiteral("Kirkeveien 3"));
        Type(d->Ku_Po_ID, QStringLiteral("0150"));
        Type(d->Ku_Telefon, QStringLiteral("22 33 44 55"));
        Choose(d->Ku_Pi_Id, 1);
        Choose(d->Ku_Bb_Id, 2);
        Choose(d->Ku_Lb_Id, 1);
        if (owner)
            Choose(d->leEier, owner);
    }
    static void Ok(TNyPoKundeForm* d)
    {
        ostrel::ui::RunGuarded([d] { d->Ok(); });
    }
    QVariant Ku(const char* column, int kuId)
    {
        return Value(QStringLiteral("select %1 from Kunde where Ku_ID = :Ku").arg(QString::fromLatin1(column)), {{QStringLiteral("Ku"), kuId}});
    }
    int CustomerCount() { return Value(QStringLiteral("select count(*) from Kunde")).toInt(); }
};

TEST_F(NyPoKundeTest, ANewInternetCustomerIsMadeInOneStep)
{
    for (const bool catalogue : {true, false}) {
        auto d = Dialog();
        Fill(d.get(), catalogue ? QStringLiteral("Ola Nordmann") : QStringLiteral("Kari Hansen"), 1001);
        EXPECT_TRUE(d->cbSendKatalog->isChecked()); // checked at start
        d->cbSendKatalog->setChecked(catalogue);
        Ok(d.get());
        ASSERT_EQ(d->ModalResult(), TModalResult::mrOk) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
        const int ku = d->nyKu_Id;
        EXPECT_GE(ku, 1);
        EXPECT_EQ(Ku("Ku_Type", ku).toInt(), 2);
        EXPECT_EQ(Ku("Ku_Navn", ku).toString(), catalogue ? QStringLiteral("Ola Nordmann") : QStringLiteral("Kari Hansen"));
        EXPECT_EQ(Ku("Ku_Po_ID", ku).toString(), QStringLiteral("0150"));
        EXPECT_EQ(Ku("Ku_La_ID", ku).toString(), QStringLiteral("NO"));
        EXPECT_EQ(Ku("Ku_Telefon", ku).toString(), QStringLiteral("22 33 44 55"));
        EXPECT_EQ(Ku("Ku_Bb_ID", ku).toInt(), 2);
        EXPECT_EQ(Ku("Ku_OverTilRegnskap", ku).toInt(), 0);
        EXPECT_EQ(Ku("Ku_MvaBeregnes", ku).toInt(), 1);
        EXPECT_EQ(Value(QStringLiteral("select Pk_SendeKatalog from PostordreKunde where Pk_Ku_Id = :Ku"), {{QStringLiteral("Ku"), ku}}).toInt(),
                  catalogue ? 1 : 0);
        EXPECT_EQ(Value(QStringLiteral("select string_agg(Krl_Til_Ku_ID::text, ',') from vKundeEier where Krl_Fra_Ku_ID = :Ku"),
                        {{QStringLiteral("Ku"), ku}})
                      .toString(),
                  QStringLiteral("1001"));
        EXPECT_EQ(Value(QStringLiteral("select count(*) from InternetKunde where Ink_Ku_ID = :Ku"), {{QStringLiteral("Ku"), ku}}).toInt(), 0);
    }
}

// Each missing value stops OK with its message; nothing is written and no number is drawn.
TEST_F(NyPoKundeTest, MissingValuesStopOk)
{
    const int before = CustomerCount();
    struct Case {
        const char* name;
        const char* postcode;
        int owner;
        const char* message;
    } cases[] = {{"", "0150", 1000, "Du må fylle inn et navn"},
                 {"Ola", "", 1000, "Du må fylle inn et postnummer"},
                 {"Ola", "0150", 0, "Du må oppgi kundeeier"}};
    for (const Case& c : cases) {
        (*Boxes)->Shown.clear();
        auto d = Dialog();
        Fill(d.get(), QString::fromLatin1(c.name), c.owner);
        if (!*c.postcode)
            d->Ku_Po_ID->clear();
        if (!c.owner)
            d->leEier->setCurrentIndex(0);
        Ok(d.get());
        EXPECT_NE(d->ModalResult(), TModalResult::mrOk) << c.message;
        EXPECT_EQ(d->nyKu_Id, -1) << c.message;
        ASSERT_FALSE((*Boxes)->Shown.isEmpty()) << c.message;
        EXPECT_EQ((*Boxes)->Shown.last().text, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(CustomerCount(), before);
}

// A name of digits finds the customers of any type with those notes; a name otherwise the
// internet customers it begins; a typed wildcard is a letter. Choosing one writes nothing.
TEST_F(NyPoKundeTest, SimilarCustomersArePickedWithoutWriting)
{
    Sql(QStringLiteral("update Kunde set Ku_DivInfo = '4711' where Ku_ID = 10002"));
    const int before = CustomerCount();
    auto d = Dialog();
    const auto found = [&](const QString& name) {
        Type(d->Ku_Navn, name);
        d->NavnLeft();
        QStringList ids;
        for (int r = 0; d->qryLignende->Active() && r < d->qryLignende->RecordCount(); ++r)
            ids << d->qryLignende->CellValue(r, 0).toString();
        return ids.join(QLatin1Char(','));
    };
    EXPECT_EQ(found(QStringLiteral("471")), QString());
    EXPECT_FALSE(d->btnVelgEksisterende->isEnabled());
    EXPECT_EQ(found(QStringLiteral("%")), QString());
    EXPECT_EQ(found(QStringLiteral("4711")), QStringLiteral("10002"));
    EXPECT_TRUE(d->btnVelgEksisterende->isEnabled());
    d->btnVelgEksisterende->click();
    EXPECT_EQ(d->ModalResult(), TModalResult::mrOk);
    EXPECT_EQ(d->nyKu_Id, 10002);
    EXPECT_EQ(CustomerCount(), before);
}

// A place name the country lacks is made with the postcode on Yes; No leaves the list as typed.
TEST_F(NyPoKundeTest, ANewPlaceIsMadeOnRequest)
{
    auto d = Dialog();
    Type(d->Ku_Po_ID, QStringLiteral("9999"));
    for (const TModalResult answer : {TModalResult::mrNo, TModalResult::mrYes}) {
        (*Boxes)->Answers = {answer};
        d->cxLookupComboBox1->setEditText(QStringLiteral("Nyby"));
        d->PoststedLeft();
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Poststed where Po_ID = '9999' and Po_La_ID = 'NO' and Po_Navn = 'Nyby'")).toInt(),
                  answer == TModalResult::mrYes ? 1 : 0);
    }
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Poststedet Nyby finnes ikke i land NO. Vil du opprette det med postnr 9999 ?"));
    EXPECT_EQ(d->cxLookupComboBox1->currentData().toString(), QStringLiteral("9999"));
}

// A failed attempt writes nothing and keeps its number; the next OK uses it.
TEST_F(NyPoKundeTest, ASecondOkAfterAFailureKeepsTheNumber)
{
    Sql(QStringLiteral("create function pg_temp_feil() returns trigger language plpgsql as $$ begin "
                       "raise exception 'Prøv igjen'; end $$"));
    Sql(QStringLiteral("create trigger Kunde_TestFeil before insert on Kunde for each row when (new.Ku_Navn = 'Feil') "
                       "execute function pg_temp_feil()"));
    const auto drop = [this] {
        Sql(QStringLiteral("drop trigger Kunde_TestFeil on Kunde"));
        Sql(QStringLiteral("drop function pg_temp_feil()"));
    };
    auto dropTrigger = qScopeGuard(drop); // also when an expectation below ends the test
    auto d = Dialog();
    Fill(d.get(), QStringLiteral("Feil"), 1000);
    Ok(d.get());
    EXPECT_NE(d->ModalResult(), TModalResult::mrOk);
    const int drawn = d->nyKu_Id;
    EXPECT_GE(drawn, 1);
    EXPECT_TRUE(Ku("Ku_ID", drawn).isNull());
    EXPECT_TRUE(Value(QStringLiteral("select Pk_Ku_Id from PostordreKunde where Pk_Ku_Id = :Ku"), {{QStringLiteral("Ku"), drawn}}).isNull());
    Type(d->Ku_Navn, QStringLiteral("Riktig"));
    Ok(d.get());
    dropTrigger.dismiss();
    drop();
    EXPECT_EQ(d->ModalResult(), TModalResult::mrOk);
    EXPECT_EQ(d->nyKu_Id, drawn);
    EXPECT_EQ(Ku("Ku_Navn", drawn).toString(), QStringLiteral("Riktig"));
}

// F11 in the order window: the customer made in the dialog is the customer of a new order.
TEST_F(NyPoKundeTest, TheOrderWindowsF11PutsTheNewCustomerOnANewOrder)
{
    ostrel::orders::registerWindows();
    auto* form = qobject_cast<TOrdreForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TOrdreForm")));
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->actiNyPostordreKunde->isVisible());
    EXPECT_EQ(form->actiNyPostordreKunde->shortcut(), QKeySequence(Qt::Key_F11));
    int made = 0;
    WhenModalOf<TNyPoKundeForm>([&made](TNyPoKundeForm* d) {
        Fill(d, QStringLiteral("Per Postordre"), 1000);
        d->btnOK->click();
        made = d->nyKu_Id;
        if (d->ModalResult() != TModalResult::mrOk)
            d->SetModalResult(TModalResult::mrCancel); // a refused OK ends the test, not the run
    });
    form->actiNyPostordreKunde->trigger();
    ASSERT_GE(made, 1) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsInsert);
    EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_Ku_ID"))->AsInteger(), made);
    form->model->Ordre->Cancel();
}

} // namespace
