// The purchase-order tools offscreen as a plain user: the split dialog's figures and questions,
// the history's bold cells and its line filter, the outside numbers, the copy and collective
// commands on a stand-in of the purchase-order window, and "Bestill..." of the sales-order
// window making purchase orders through its dialog.
#include "purchasingtoolsfixture.h"

#include "ostrel/orders/orderpurchaselinks.h"
#include "ostrel/orders/registerwindows.h"
#include "ostrel/orders/tordreform.h"
#include "ostrel/purchasing/tbestillingendringform.h"
#include "ostrel/purchasing/tfrmbestillingaliasdlg.h"
#include "ostrel/purchasing/tfrmlagbestfraordredlg.h"
#include "ostrel/purchasing/tfrmsplittbestillingslinje.h"
#include "ostrel/purchasing/tkopierbestilling.h"
#include "ostrel/purchasing/tlagsamlebestilling.h"

#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// Drives the dialogs and commands as a user would, by filling datasets and clicking buttons, then
// compares labels, message boxes and the database. Boxes holds the texts shown and the answers to
// give, so both are set again before a step that asks something.
class PurchasingToolsDialogTest : public PurchasingToolsTest {
protected:
    QString Lines(int beId)
    {
        // The source line (still being registered) first, then the new ones in their order.
        return Text(QStringLiteral("select string_agg(Bl_Bestilt::numeric(8,2)::text || '/' || Bl_Status, ' ' order by Bl_Status, Bl_Id) "
                                   "from Bestillingslinje where Bl_Be_Id = :B"),
                    {{QStringLiteral("B"), beId}});
    }
    // Fills the row already being inserted if there is one, as after Load, and otherwise appends a
    // new one. Post ends the insert, so the next call appends.
    static void NewRow(TDataSet* rows, const QVariant& antall)
    {
        if (rows->State() != TDataSetState::dsInsert)
            rows->Append();
        rows->FieldByName(QStringLiteral("Antall"))->SetValue(antall);
        rows->Post();
    }
};

TEST_F(PurchasingToolsDialogTest, SplitShowsItsFiguresAndAsksBeforeOrderingMore)
{
    PurchaseOrder(96001, 1, "NOK");
    PurchaseLine(9600101, 96001, "100001", 10);
    // Stands in for the purchase-order window: it offers the lines of the order and counts how
    // often it is asked to reload.
    TFakePurchaseOrderHost host(96001);
    TfrmSplittBestillingslinje dlg(&host);
    ASSERT_TRUE(dlg.Load(&host));
    EXPECT_EQ(dlg.lblBestilt->text(), QStringLiteral("10,00"));
    EXPECT_EQ(dlg.lblAntallNye->text(), QStringLiteral("0,00"));
    // A new row starts with the source line's dates; without a quantity it is not taken.
    EXPECT_EQ(dlg.memNyeLinjer->FieldByName(QStringLiteral("Forventet"))->AsDateTime().date(), QDate(2026, 3, 1));
    // A row left untouched is dropped; one with quantity 0 is refused.
    dlg.btnOK->click();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty());
    // With the untouched row dropped there is nothing to split, so OK is disabled and no box was
    // shown.
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    dlg.memNyeLinjer->Append();
    dlg.memNyeLinjer->FieldByName(QStringLiteral("Antall"))->SetValue(0);
    // click() does nothing on a disabled button, so the refusal below also shows that the appended
    // row enabled OK again.
    dlg.btnOK->click();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Du må fylle ut antall")))
        << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Lines(96001), QStringLiteral("10.00/0"));

    // The declined case comes first because it leaves the source at 10, which the second case then
    // splits: 10 - (3 + 4) = 3 stays with status 0, and the new lines get status 1. mrNone stands
    // where no question is expected.
    struct TCase {
        QList<int> rows;
        TModalResult answer;
        const char *nye, *nytt, *question, *after;
    } cases[] = {
        {{12}, TModalResult::mrNo, "12,00", "0,00",
         "Endringene fører til at totalt bestilt antall øker fra 10,00 til 12,00. Vil du fortsette?", "10.00/0"},
        {{3, 4}, TModalResult::mrNone, "7,00", "3,00", "", "3.00/0 3.00/1 4.00/1"},
    };
    for (const TCase& c : cases) {
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {c.answer};
        host.Reloads = 0;
        // Load gets no line number, only the host, so the host's dataset must stand on the line to
        // split.
        ASSERT_TRUE(host.Lines->Locate(QStringLiteral("BL_ID"), 9600101));
        // The same dialog is loaded again for each case and must forget the rows of the one
        // before; otherwise the second sum would not be 7,00.
        ASSERT_TRUE(dlg.Load(&host));
        for (int a : c.rows)
            NewRow(dlg.memNyeLinjer, a);
        EXPECT_EQ(dlg.lblAntallNye->text(), QLatin1String(c.nye));
        EXPECT_EQ(dlg.lblNyttAntall->text(), QLatin1String(c.nytt));
        EXPECT_TRUE(dlg.btnOK->isEnabled());
        dlg.btnOK->click();
        // value(0) is empty when no box was shown, which matches the empty question of the case
        // that goes straight through.
        EXPECT_EQ((*Boxes)->Texts().value(0), QString::fromUtf8(c.question));
        EXPECT_EQ(Lines(96001), QLatin1String(c.after));
        // The window is reloaded once after a split that was carried out, and not at all when the
        // question was answered with no.
        EXPECT_EQ(host.Reloads, QLatin1String(c.question).isEmpty() ? 1 : 0);
    }
    // Someone else changed the line meanwhile: refused, nothing split.
    ASSERT_TRUE(host.Lines->Locate(QStringLiteral("BL_ID"), 9600101));
    ASSERT_TRUE(dlg.Load(&host));
    // Changed after Load, so the dialog still holds 3 while the database has 2. The new row of 1
    // is below both, so no question about an increase comes first.
    Sql(QStringLiteral("update Bestillingslinje set Bl_Bestilt = 2 where Bl_Id = 9600101"));
    (*Boxes)->Shown.clear();
    NewRow(dlg.memNyeLinjer, 1);
    dlg.btnOK->click();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Bestillingslinjen er endret av en annen bruker")))
        << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // The 2.00 is the other user's change; the row of 1 was not added, and the lines of the
    // earlier split are untouched.
    EXPECT_EQ(Lines(96001), QStringLiteral("2.00/0 3.00/1 4.00/1"));
}

TEST_F(PurchasingToolsDialogTest, HistoryMarksWhatChangedFromTheRowAbove)
{
    PurchaseOrder(96101, 1, "NOK");
    // Line 1 changed three times (newest first: ordered 8, price 12, new); line 2 new once.
    Sql(QStringLiteral(
        "insert into BestillingslinjeHist (BLH_Bl_Id, BLH_Be_Id, BLH_Va_ID, BLH_Bestilt, BLH_Levert, BLH_Pris, BLH_Dato, BLH_Bruker, "
        "BLH_Handling) values "
        "(1, 96101, '100001', 5, 0, 10, timestamp '2026-01-01 10:00', 'KN', 'N'),"
        "(1, 96101, '100001', 5, 0, 12, timestamp '2026-01-02 10:00', 'KN', 'E'),"
        "(1, 96101, '100001', 8, 0, 12, timestamp '2026-01-03 10:00', 'KN', 'E'),"
        "(2, 96101, '100002', 8, 0, 12, timestamp '2026-01-04 10:00', 'ADM', 'N')"));
    TFakePurchaseOrderHost host(96101);
    TBestillingEndringForm dlg(&host);
    dlg.Load(96101, 1);
    ASSERT_EQ(dlg.qryHist->RecordCount(), 4);
    // Bold marks the lower, older row of a pair. When ordered went from 5 to 8, the 8 is in record
    // 0 and the bold cell is the 5 in record 1.
    struct TCase {
        int record;
        const char* field;
        bool bold;
    } cases[] = {
        {0, "BLH_Bestilt", false}, {0, "BLH_Handling", false},  // the first row
        {1, "BLH_Bestilt", true},  {1, "BLH_Pris", false},      // ordered went 5 -> 8
        {1, "BLH_Handling", false},                             // E after E
        {2, "BLH_Pris", true},     {2, "BLH_Bestilt", false},   // price went 10 -> 12
        {2, "BLH_Handling", true},                              // N below E
        {3, "BLH_Bl_Id", true},    {3, "BLH_Va_ID", true},      // the next line against the last row of line 1
        {3, "BLH_Bestilt", true},  {3, "BLH_Pris", true},       // 5 and 10 above, 8 and 12 here
        {3, "BLH_Levert", false},  {3, "BLH_Bruker", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(dlg.CellBold(c.record, QLatin1String(c.field)), c.bold) << c.record << " " << c.field;
    // The grid draws them so.
    const QAbstractItemModel* model = dlg.viewHist->model();
    // The column is found by its heading, so the check does not depend on the order of the
    // columns; -1 stops the test below if the heading is missing.
    int bestilt = -1;
    for (int col = 0; col < model->columnCount(); ++col)
        if (model->headerData(col, Qt::Horizontal).toString() == QStringLiteral("Bestilt"))
            bestilt = col;
    ASSERT_GE(bestilt, 0);
    EXPECT_TRUE(model->index(1, bestilt).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model->index(2, bestilt).data(Qt::FontRole).value<QFont>().bold());

    // Only the active line: line 2's row is its first and so not bold.
    dlg.Load(96101, 2);
    dlg.chkAktivLinje->setChecked(true);
    EXPECT_EQ(dlg.viewHist->ShownRecords(), QList<int>({3}));
    EXPECT_FALSE(dlg.CellBold(3, QStringLiteral("BLH_Bestilt")));
    dlg.chkAktivLinje->setChecked(false);
    EXPECT_EQ(dlg.viewHist->ShownRecords().size(), 4);
    EXPECT_TRUE(dlg.CellBold(3, QStringLiteral("BLH_Bestilt")));
}

TEST_F(PurchasingToolsDialogTest, OutsideNumbersOfTheOrder)
{
    // Two orders but only one outside number, so the second Load shows that the list is limited to
    // its order and that the earlier rows are gone.
    PurchaseOrder(96201, 1, "NOK");
    PurchaseOrder(96202, 1, "NOK");
    Sql(QStringLiteral("insert into BestillingAliasType (Bealt_Id, Bealt_Navn) values (1, 'Leverandør') on conflict do nothing"));
    Sql(QStringLiteral("insert into BestillingAlias (Beal_Be_Id, Beal_Id, Beal_Bealt_Id, Beal_UpdBruker) values (96201, 'A-1', 1, 'KN')"));
    TfrmBestillingAliasDlg dlg;
    dlg.Load(96201);
    ASSERT_EQ(dlg.qryAlias->RecordCount(), 1);
    // The name is stored with the type, not with the number itself; the row above holds only type
    // 1.
    EXPECT_EQ(dlg.qryAlias->FieldByName(QStringLiteral("Bealt_Navn"))->AsString(), QStringLiteral("Leverandør"));
    dlg.Load(96202);
    EXPECT_EQ(dlg.qryAlias->RecordCount(), 0);
}

TEST_F(PurchasingToolsDialogTest, CopyShowsTheCopyAndCollectiveOrdersAskTwice)
{
    PurchaseOrder(96301, 1, "NOK");
    PurchaseLine(9630101, 96301, "100001", 4);
    TFakePurchaseOrderHost host(96301);
    // Declined, nothing is copied; accepted, the window shows the copy.
    (*Boxes)->Answers = {TModalResult::mrNo};
    TKopierBestilling copy(&host);
    copy.Execute(&host);
    // After a no, the host was not asked to show any order.
    EXPECT_TRUE(host.Shown.isEmpty());
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    copy.Execute(&host);
    ASSERT_EQ(host.Shown.size(), 1);
    // The order shown must be the one the command reports as its copy, not the original 96301.
    EXPECT_EQ(host.Shown.first(), copy.CopyId());
    // Two boxes in this order, the question and then the notice that the copy already counts as
    // sent. The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((*Boxes)->Texts(), (QStringList{QStringLiteral("Vil du kopiere bestilling nummer 96301 ?"),
                                             QStringLiteral("Bestillingen er kopiert, men status er satt til \"I bestilling\".")}));
    EXPECT_EQ(Lines(copy.CopyId()), QStringLiteral("4.00/1"));

    // The copy (status 1) is not gathered; a second new order of the same kind is.
    PurchaseOrder(96302, 1, "NOK", 0, "2027-01-01");
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    // The two answers are used in turn: yes to gathering, then no to showing the orders in the
    // catalogue.
    TLagSamlebestilling samle(&host);
    samle.Execute(&host);
    EXPECT_TRUE(samle.Samlet().contains(96301)) << samle.Samlet().size();
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("ønsker du å samle alle nye og eksisterende bestillinger?"));
    // The number is taken from Samlet() and not written out, since the demo shop's own new orders
    // may be gathered in the same run.
    EXPECT_EQ((*Boxes)->Texts().value(1),
              QStringLiteral("Det ble samlet %1 bestillinger. ønsker du å vise dem i katalogen?").arg(samle.Samlet().size()));
    // 96302 was gathered on 96301, and its own row is gone.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestilling where Be_ID = 96302")).toInt(), 0);
}

TEST_F(PurchasingToolsDialogTest, BestillOfTheSalesOrderWindowMakesThePurchaseOrders)
{
    // Must come before MDILocate, which finds the window by its class name.
    ostrel::orders::registerWindows();
    Sql(QStringLiteral("update Vare set Va_Vu_ID = case Va_ID when '100010' then 'SEK' else 'NOK' end"));
    // What is left to order is 0 on the first line, 2 on the second and 2 on the third; the
    // figures below follow from this.
    SalesOrder(9601, {{960101, "100001", 5, 5}, {960102, "100002", 3, 1}, {960103, "100010", 2, 0}});
    // qobject_cast gives null for a missing window as well as for one of another class, and the
    // assertion then stops the test before form is used.
    auto* form = qobject_cast<TOrdreForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), 9601));
    ASSERT_TRUE(form);
    QAction* bestill = form->PurchaseLinks->actiBestill;
    ASSERT_TRUE(bestill->isVisible());
    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), 960101));

    // On a line delivered in full nothing is preset, and "Bestill" refuses.
    QString preset;
    // Set up before the action is triggered, because the dialog is modal and has to be worked from
    // within this callback, which must also close it.
    WhenModalOf<TfrmLagBestFraOrdreDlg>([&](TfrmLagBestFraOrdreDlg* dlg) {
        for (dlg->memLinjer->First(); !dlg->memLinjer->Eof(); dlg->memLinjer->Next())
            preset += dlg->memLinjer->FieldByName(QStringLiteral("Bl_Antall"))->AsCurrency().ToString(0) + QLatin1Char(' ');
        dlg->btnBestill->click();
        // After the refusal the dialog stays on its entry page, so the user can still fill in a
        // quantity.
        EXPECT_EQ(dlg->pcMain->currentWidget(), dlg->tsBestill);
        dlg->btnAvbryt->click();
    });
    bestill->trigger();
    Settle();
    // Also shows that the callback ran: without the dialog, preset would be empty instead of three
    // zeros.
    EXPECT_EQ(preset, QStringLiteral("0 0 0 "));
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Du må oppgi bestillingsantall før du kan lage bestilling")));

    // From the second line: it is preset with what is left; ticking the third takes its rest,
    // and a quantity typed on the first without a tick orders nothing.
    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), 960102));
    // Filled inside the callback and checked after it, when the dialog has been closed.
    QList<int> made;
    QString shown;
    WhenModalOf<TfrmLagBestFraOrdreDlg>([&](TfrmLagBestFraOrdreDlg* dlg) {
        TDataSet* rows = dlg->memLinjer;
        // A failed ASSERT leaves only this callback, not the test; made then stays empty and the
        // size check further down stops the test.
        ASSERT_TRUE(rows->Locate(QStringLiteral("Ol_Id"), 960102));
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Bl_Antall"))->AsCurrency().ToString(0), QStringLiteral("2"));
        // The line the window stood on comes ticked, with 3 - 1 = 2 as its quantity.
        EXPECT_TRUE(rows->FieldByName(QStringLiteral("Bl_Bestill"))->AsBoolean());
        ASSERT_TRUE(rows->Locate(QStringLiteral("Ol_Id"), 960103));
        rows->Edit();
        rows->FieldByName(QStringLiteral("Bl_Bestill"))->SetValue(true);
        rows->Post();
        // Posting the tick alone fills in the quantity, 2 - 0 = 2.
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Bl_Antall"))->AsCurrency().ToString(0), QStringLiteral("2"));
        ASSERT_TRUE(rows->Locate(QStringLiteral("Ol_Id"), 960101));
        rows->Edit();
        // A quantity without a tick: the order lines read at the end must hold nothing for 960101.
        rows->FieldByName(QStringLiteral("Bl_Antall"))->SetValue(7);
        rows->Post();
        dlg->btnBestill->click();
        made = dlg->VendorOrdersCreated();
        EXPECT_EQ(dlg->pcMain->currentWidget(), dlg->tsBestillinger);
        // isVisibleTo asks about the button in relation to the dialog, so the answer does not
        // depend on the dialog itself being on screen.
        EXPECT_TRUE(dlg->btnLukk->isVisibleTo(dlg));
        EXPECT_FALSE(dlg->btnBestill->isVisibleTo(dlg));
        for (dlg->memBestillinger->First(); !dlg->memBestillinger->Eof(); dlg->memBestillinger->Next())
            shown += dlg->memBestillinger->FieldByName(QStringLiteral("Le_Navn"))->AsString() + QLatin1Char('|');
        dlg->btnLukk->click();
    });
    bestill->trigger();
    Settle();
    // One order for each supplier: 100002 goes to the first in NOK, 100010 to the second in SEK.
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(shown, QStringLiteral("Nordisk Import AS|Svensk Design AB|"));
    // Each purchase line points back to its sales line by Bl_Ol_Id, and the orders are found by
    // the note naming sales order 9601.
    EXPECT_EQ(Text(QStringLiteral("select string_agg(b.Be_Le_ID || ':' || l.Bl_Va_Id || '=' || l.Bl_Bestilt::numeric(8,0) || '#' || "
                                  "l.Bl_Ol_Id, ' ' order by b.Be_ID, l.Bl_Id) from Bestilling b join Bestillingslinje l "
                                  "on l.Bl_Be_Id = b.Be_ID where b.Be_Tilleggsinfo = 'Opprettet fra ordre 9601'")),
              QStringLiteral("1:100002=2#960102 2:100010=2#960103"));
}

} // namespace
