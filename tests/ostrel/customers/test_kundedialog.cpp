// "Kundedialog" as a plain user, its SMS sent by the service's worker (in-process) to a
// loopback SMS gateway: the purchase periods of the
// buttons, the customers who bought in the period (narrowed by the article filter and the
// customer groups), and an SMS to the chosen rows that skips those without a mobile number.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfrmkundedialog.h"
#include "ostrel/customers/tfrmkundedialogrules.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"
#include "core/ui/varefiltercontrol.h"
#include "../../fakes/fakehttpserver.h"
#include "../../support/inprocessoutbound.h"
#include "../../support/plainuserwindowtest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ostrel::customers;

namespace {

// Both functions take what they need as arguments, the day included, so the results do not depend
// on the clock. A period that is still running ends on the given day; a previous one is a whole
// week or month.
TEST(KundeDialogRules, PurchasePeriodsAndTheSendCaption)
{
    // Weeks run Monday to Sunday: Sunday 15 March still belongs to the week of the 9th. From 31
    // March the previous month must end on 28 February, a month without a day 31, and from 15
    // January it lies in the year before.
    const struct {
        TKjoepsperiode periode;
        QDate idag, fra, til;
    } cases[] = {
        {TKjoepsperiode::DenneUke, QDate(2026, 3, 11), QDate(2026, 3, 9), QDate(2026, 3, 11)},  // a Wednesday ends today
        {TKjoepsperiode::DenneUke, QDate(2026, 3, 15), QDate(2026, 3, 9), QDate(2026, 3, 15)},  // a Sunday
        {TKjoepsperiode::ForrigeUke, QDate(2026, 3, 11), QDate(2026, 3, 2), QDate(2026, 3, 8)},
        {TKjoepsperiode::DenneMaaned, QDate(2026, 3, 11), QDate(2026, 3, 1), QDate(2026, 3, 11)},
        {TKjoepsperiode::ForrigeMaaned, QDate(2026, 3, 31), QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {TKjoepsperiode::ForrigeMaaned, QDate(2026, 1, 15), QDate(2025, 12, 1), QDate(2025, 12, 31)},
    };
    for (const auto& c : cases) {
        const auto [fra, til] = Kjoepsperiode(c.periode, c.idag);
        EXPECT_EQ(fra, c.fra) << int(c.periode) << " " << c.idag.toString().toStdString();
        EXPECT_EQ(til, c.til) << int(c.periode) << " " << c.idag.toString().toStdString();
    }
    EXPECT_EQ(SendSmsTekst(0), QStringLiteral("Send SMS..."));
    EXPECT_EQ(SendSmsTekst(3), QStringLiteral("Send SMS til 3 mottakere"));
}

// Fixture that owns both ends of the SMS path: Gateway receives the requests and Outbound sends
// them. Gateway is a plain member, so it exists before the hooks run and BeforeConnect can read
// its address; Outbound needs FParams and is therefore built in SetUp.
class KundeDialogTest : public TPlainUserWindowTest {
protected:
    void BeforeConnect() override
    {
        Sql(QStringLiteral("update Innstillinger set IN_SMSUrl = :U, IN_SMSKundenr = 4711;"
                           "insert into InnstillingerHemmelig (Inh_ID, In_SMSPassord) values (1, 'gw&pass')"
                           " on conflict (Inh_ID) do update set In_SMSPassord = excluded.In_SMSPassord"),
            {{QStringLiteral("U"), Gateway.BaseUrl() + QStringLiteral("/")}});
    }
    // The orders sit on the edges of January: the 1st at 00:00 and the 31st at 23:00 count, 1
    // February at 08:00 does not, so the end date must cover its whole day. Customer 881003 bought
    // the article with the highest id, the others the one with the lowest, which is what the
    // article filter tells apart.
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        Outbound = std::make_unique<TInProcessOutbound>(FParams);
        registerWindows();
        // Three customers who bought in January 2001 (one without a mobile number), one who
        // bought later, and a group that the third is a member of.
        Sql(QStringLiteral(R"(
          insert into Kunde (Ku_ID, Ku_Navn, Ku_Type, Ku_Mobil) values
            (881001, 'Kari SMS', 2, '912 34 567'), (881002, 'Uten Mobil', 2, null), (881003, 'Per SMS', 1, '92345678'),
            (881004, 'Senere Kunde', 2, '93456789');
          insert into Ordre (Or_ID, Or_Ku_ID, Or_Dato) values
            (881101, 881001, '2001-01-05 10:00'), (881102, 881002, '2001-01-31 23:00'), (881103, 881003, '2001-01-01 00:00'),
            (881104, 881004, '2001-02-01 08:00');
          insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt) values
            (881201, 881101, (select min(Va_ID) from Vare), 1), (881202, 881102, (select min(Va_ID) from Vare), 1),
            (881203, 881103, (select max(Va_ID) from Vare), 1), (881204, 881104, (select min(Va_ID) from Vare), 1);
          insert into Kundegruppe (Kg_ID, Kg_Navn) values (8810, 'SMS-gruppe');
          insert into KundeKundeGruppe (Kk_Ku_ID, Kk_Kg_Id) values (881003, 8810);
        )"));
    }
    // Returns null after a recorded failure, since a fatal assertion cannot be used in a function
    // that returns a value; callers assert the pointer before using it.
    TfrmKundeDialog* Open()
    {
        auto* form = qobject_cast<TfrmKundeDialog*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmKundeDialog")));
        EXPECT_TRUE(form);
        if (form) {
            form->deFra->setDate(QDate(2001, 1, 1));
            form->deTil->setDate(QDate(2001, 1, 31));
        }
        return form;
    }
    // The ids come in row order and are compared as lists, so the expectations check the sorting
    // too.
    static QList<int> Listed(TDataSet* d)
    {
        QList<int> ids;
        for (int r = 0; r < d->RecordCount(); ++r)
            ids << d->CellValue(r, d->FieldByName(QStringLiteral("Ku_ID"))->Index()).toInt();
        return ids;
    }
    // Reverse order of SetUp: the sender goes before the base takes down what it was built on.
    void TearDown() override
    {
        Outbound.reset();
        TPlainUserWindowTest::TearDown();
    }
    TFakeHttpServer Gateway;
    std::unique_ptr<TInProcessOutbound> Outbound;
};

TEST_F(KundeDialogTest, TheChosenCustomersWithAMobileNumberGetTheMessage)
{
    TfrmKundeDialog* form = Open();
    ASSERT_TRUE(form);
    // Without a list there is nobody to send to.
    EXPECT_FALSE(form->btnSendSMS->isEnabled());
    // The button is disabled here, so SendSMS is called directly to reach its own check. The
    // exception is caught by hand because its text is compared as well.
    try {
        form->SendSMS();
        ADD_FAILURE() << "sent without a list";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Du må først lage et utvalg av kunder"));
    }
    form->btnOppfrisk->click();
    EXPECT_EQ(Listed(form->qryKunder), (QList<int>{881001, 881002, 881003}));

    form->viewKunder->selectAll();
    form->txtSMS->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(form->btnSendSMS->isEnabled()) << "a message of blanks is no message";
    form->txtSMS->setPlainText(QStringLiteral("Salg i helgen!"));
    EXPECT_TRUE(form->btnSendSMS->isEnabled());
    // The caption and the question count the selected rows, also the one without a mobile number:
    // 3 here, though 2 messages go out.
    EXPECT_EQ(form->btnSendSMS->text(), QStringLiteral("Send SMS til 3 mottakere"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->btnSendSMS->click();
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Vil du sende SMS til 3 mottakere?"));
    // The worker does the sending, so the requests are waited for before they are read.
    ASSERT_TRUE(Gateway.WaitForRequests(2));
    const QList<TFakeHttpServer::Request> sent = Gateway.Requests();
    ASSERT_EQ(sent.size(), 2) << "the customer without a mobile number is skipped";
    // Stored as "912 34 567", sent without the blanks.
    EXPECT_TRUE(sent[0].query.contains(QStringLiteral("91234567"))) << sent[0].query.toStdString();
    EXPECT_TRUE(sent[1].query.contains(QStringLiteral("92345678"))) << sent[1].query.toStdString();
    EXPECT_TRUE(sent[0].query.contains(QStringLiteral("Salg i helgen!"))) << sent[0].query.toStdString();
}

TEST_F(KundeDialogTest, GroupsAndTheArticleFilterNarrowTheList)
{
    TfrmKundeDialog* form = Open();
    ASSERT_TRUE(form);
    for (int i = 0; i < form->cbIkkeMedIKundegruppe->count(); ++i)
        if (form->cbIkkeMedIKundegruppe->item(i)->data(Qt::UserRole).toInt() == 8810)
            form->cbIkkeMedIKundegruppe->item(i)->setCheckState(Qt::Checked);
    form->btnOppfrisk->click();
    EXPECT_EQ(Listed(form->qryKunder), (QList<int>{881001, 881002}));
    // The exclusion is taken away before the same group is required; with both ticked no customer
    // could match.
    form->cbIkkeMedIKundegruppe->findItems(QStringLiteral("SMS-gruppe"), Qt::MatchExactly).value(0)->setCheckState(Qt::Unchecked);
    form->cbMedIKundegruppe->findItems(QStringLiteral("SMS-gruppe"), Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
    form->btnOppfrisk->click();
    EXPECT_EQ(Listed(form->qryKunder), (QList<int>{881003}));
    form->cbMedIKundegruppe->findItems(QStringLiteral("SMS-gruppe"), Qt::MatchExactly).value(0)->setCheckState(Qt::Unchecked);

    // Only the article of the first two customers' lines.
    const QString first = Value(QStringLiteral("select min(Va_ID) from Vare")).toString();
    TVareFilterControl* filter = form->fraVareFilter;
    // Field, operator and value are set first, as the button builds the condition from them.
    // Adding it opens qryVarer with the matching articles, and the next refresh limits the
    // customers to buyers of those: 881003 bought another article and drops out.
    Choose(filter->cbFilterFelt, QStringLiteral("Vare_va_id"));
    filter->cbFilterOperator->setCurrentIndex(filter->cbFilterOperator->findData(QStringLiteral("foEqual")));
    filter->edFilterVerdi->setText(first);
    filter->btnLeggTilVilkaar->click();
    ASSERT_TRUE(form->qryVarer->Active());
    EXPECT_EQ(form->qryVarer->FieldByName(QStringLiteral("Va_ID"))->AsString(), first);
    form->btnOppfrisk->click();
    EXPECT_EQ(Listed(form->qryKunder), (QList<int>{881001, 881002}));
}

} // namespace
