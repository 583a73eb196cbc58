// The order window's copies, as a plain user: the record copy with its question and dialog,
// its refusal while the order is edited, and the copy to departments through its window.
#include "ordreformtest.h"

#include "core/ui/applicationcontext.h"

#include "ostrel/orders/ordercopycommands.h"
#include "ostrel/orders/tdlgkopierordre.h"
#include "ostrel/orders/tfrmkopierordretilkunder.h"

#include <QListWidget>
#include <QScopeGuard>
#include <QProgressBar>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// The main window's services as far as the department copy uses them: the orders it asked the
// catalogue to show.
class TKatalogOrdrer : public IMainServices {
public:
    // One inner list for each call, so a test can check both how often the catalogue was asked and
    // for which orders.
    QList<QList<int>> Shown;
    void UpdateProgress(bool&, double) override {}
    void VareSearch(QWidget*, const QString&) override {}
    void KundeSearch(QWidget*) override {}
    void OrdreSearch(QWidget*) override {}
    TLoginFacts LoginFacts() const override { return TLoginFacts{}; }
    // Answers true, so the caller is told that the orders were shown.
    bool ShowOrdersInCatalogue(const QList<int>& orders) override
    {
        Shown << orders;
        return true;
    }
};

class OrdreFormCopyTest : public OrdreFormTest {
protected:
    // Writes each line as article=ordered/delivered@price. The cast to float8 drops trailing
    // zeros, so 150.00 reads as 150, and sorting by article keeps the text the same from run to
    // run.
    QString Lines(int orId)
    {
        return Value(QStringLiteral("select string_agg(Ol_Va_ID || '=' || Ol_Bestilt::float8 || '/' || Ol_Levert::float8 || '@' ||"
                                    " Ol_Pris::float8, ' ' order by Ol_Va_ID) from Ordrelinje where Ol_Or_ID = :O"),
                     {{QStringLiteral("O"), orId}})
            .toString();
    }
};

TEST_F(OrdreFormCopyTest, TheCopyTakesTheDialogsChoicesAndIsShown)
{
    // Order 1: 4 of 100001 and 1 of 100010, one of each delivered; the first line's price is
    // below today's 199.
    Sql(QStringLiteral("update Ordrelinje set Ol_Levert = 1 where Ol_Or_ID = 1; update Ordrelinje set Ol_Pris = 150 where Ol_ID = 1"));
    // Half of 4 is 2, while half of 1 comes out as a whole 1. With only delivered quantities
    // chosen, the ordered ones become 0. Today's price turns 150 into 199 but leaves 620, which is
    // the same either way.
    const struct {
        int percent;
        bool bestilt, levert, currentPrice;
        const char* lines;
    } cases[] = {
        {50, true, false, false, "100001=2/0@150 100010=1/0@620"},
        {100, false, true, false, "100001=0/1@150 100010=0/1@620"},
        {100, true, false, true, "100001=4/0@199 100010=1/0@620"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        TOrdreForm* form = LocateOrder(1);
        ASSERT_TRUE(form);
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {TModalResult::mrYes};
        // Set up before LagKopiAvPost, which runs the dialog. The defaults are checked in every
        // round, so the 50 percent of the first round must not turn up in the second.
        WhenModalOf<TdlgKopierOrdre>([&](TdlgKopierOrdre* dlg) {
            EXPECT_EQ(dlg->spnPercent->value(), 100);
            EXPECT_TRUE(dlg->cbCopyOrderedQuantity->isChecked());
            EXPECT_FALSE(dlg->cbCopyDeliveredQuantity->isChecked());
            dlg->spnPercent->setValue(c.percent);
            dlg->cbCopyOrderedQuantity->setChecked(c.bestilt);
            dlg->cbCopyDeliveredQuantity->setChecked(c.levert);
            dlg->cbUseCurrentPrice->setChecked(c.currentPrice);
            dlg->btnOK->click();
        });
        form->LagKopiAvPost();
        Settle();
        // The window has moved on to the copy, so its model gives the new order's number.
        const int ny = form->model->Value("Or_ID").toInt();
        EXPECT_GT(ny, 1);
        EXPECT_EQ(Shown(), QStringLiteral("Vil du kopiere ordre nummer 1 ?|Ordren er kopiert, og vises på skjermen"));
        EXPECT_EQ(Lines(ny).toStdString(), c.lines);
        EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse);
        // The window now shows the copy; closing it lets the next round open order 1 afresh.
        CloseWindows();
    }
}

TEST_F(OrdreFormCopyTest, ACopyIsRefusedWhileTheOrderIsEditedAndEndsOnNoOrCancel)
{
    const int orders = OrderCount();
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    // No field is changed: being in edit is enough for the refusal.
    form->model->IntoEdit();
    (*Boxes)->Shown.clear();
    // Caught by hand because the text matters too. ADD_FAILURE is reached only if the copy went
    // through without an exception.
    try {
        form->LagKopiAvPost();
        ADD_FAILURE() << "copied";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ordre kan kun kopieres når du ikke holder på med endringer på den"));
    }
    EXPECT_TRUE((*Boxes)->Shown.isEmpty()) << "refused before the question";
    // The edit has to end first, or the two attempts below would be refused for the same reason
    // and never reach the question.
    form->model->Ordre->Cancel();

    (*Boxes)->Answers = {TModalResult::mrNo};
    form->LagKopiAvPost();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // This time the question is answered with Yes, so the dialog opens and is the place where the
    // copy ends.
    WhenModalOf<TdlgKopierOrdre>([](TdlgKopierOrdre* dlg) { dlg->btnCancel->click(); });
    form->LagKopiAvPost();
    // The count was taken before all three attempts, so a copy left by one of them would show.
    EXPECT_EQ(OrderCount(), orders);
    EXPECT_EQ(form->model->Value("Or_ID").toInt(), 1);
}

TEST_F(OrdreFormCopyTest, TheDepartmentWindowCopiesToTheTickedDepartmentsAndListsThem)
{
    // The Internkunde rows make the two customers departments, with the numbers 3 and 4. They
    // differ in Ku_Sperret, so only 1002 can be offered.
    Sql(QStringLiteral("insert into Kunde (Ku_ID, Ku_Navn, Ku_Adresse1, Ku_Type, Ku_Pi_ID, Ku_Sperret) values"
                       " (1002, 'Ostrel Demo AS', 'Butikk Tromsø', 2, 1, 0), (1003, 'Ostrel Demo AS', 'Butikk Bodø', 2, 1, 1);"
                       "insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (1002, 3), (1003, 4);"
                       "update Ordre set Or_Fra_Ik_Ku_ID = 1000 where Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    const int orders = OrderCount();
    const auto katalog = std::make_shared<TKatalogOrdrer>();
    TApplicationContext::Instance().SetMainServices(katalog);
    const auto uten = qScopeGuard([] { TApplicationContext::Instance().SetMainServices(nullptr); });
    // Filled inside the handler and compared after it, because an ASSERT in the handler leaves
    // only the handler and not the test.
    QStringList offered, listed;
    WhenModalOf<TfrmKopierOrdreTilKunder>([&](TfrmKopierOrdreTilKunder* w) {
        EXPECT_FALSE(w->btnShowResultInCatalog->isEnabled());
        for (int i = 0; i < w->clbAvdelinger->count(); ++i)
            offered << w->clbAvdelinger->item(i)->text();
        // The button follows the ticks: off with none, on with all, off again when they are
        // cleared, and on with a single one.
        EXPECT_FALSE(w->OKBtn->isEnabled());
        w->sbtnVelgAlle->click();
        EXPECT_TRUE(w->OKBtn->isEnabled());
        w->sbtnFjernAlle->click();
        EXPECT_FALSE(w->OKBtn->isEnabled());
        // The last entry is Butikk Tromsø, the one department the copy should go to.
        w->clbAvdelinger->item(w->clbAvdelinger->count() - 1)->setCheckState(Qt::Checked);
        EXPECT_TRUE(w->OKBtn->isEnabled());
        // The first click makes the copies and keeps the window open with its result panel. The
        // same button then reads "&Lukk", and the second click closes the window.
        w->OKBtn->click();
        EXPECT_TRUE(w->pnlResultat->isVisibleTo(w));
        EXPECT_FALSE(w->pnlValg->isVisibleTo(w));
        EXPECT_FALSE(w->CancelBtn->isVisibleTo(w));
        EXPECT_FALSE(w->ProgressBar1->isVisibleTo(w));
        EXPECT_EQ(w->OKBtn->text(), QStringLiteral("&Lukk"));
        for (int i = 0; i < w->grdResultat->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = w->grdResultat->topLevelItem(i);
            // Column 0 is left out because it holds the new order's number, which the test cannot
            // know beforehand; it is compared with the catalogue's list below.
            listed << row->text(1) + QLatin1Char(' ') + row->text(2) + QLatin1Char(' ') + row->text(3);
        }
        // "Vis disse i katalogen nå" hands the catalogue exactly the orders made.
        ASSERT_TRUE(w->btnShowResultInCatalog->isEnabled());
        w->btnShowResultInCatalog->click();
        ASSERT_EQ(katalog->Shown.size(), 1);
        EXPECT_EQ(katalog->Shown.first(), QList<int>{w->grdResultat->topLevelItem(0)->text(0).toInt()});
        w->OKBtn->click();
    });
    form->Copies->dxBtnKopierOrdre->trigger();
    Settle();
    // Not the order's own customer's owner warehouse 1000, nor the blocked 1003.
    EXPECT_EQ(offered.join(QLatin1Char('|')), QStringLiteral("2  Nettbutikken|3  Butikk Tromsø"));
    EXPECT_EQ(listed.join(QLatin1Char('|')), QStringLiteral("1002 Butikk Tromsø 2"));
    EXPECT_EQ(OrderCount(), orders + 1);
    // The copy belongs to the department as its customer, not to the customer of order 1.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_Ku_ID = 1002")).toInt(), 1);
}

} // namespace
