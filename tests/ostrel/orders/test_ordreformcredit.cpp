// The credit-note dialog as the main window opens it and from the order window, and the order
// window's customs, transit and commission commands, as a plain user on the demo shop.
#include "ordreformtest.h"

#include "ostrel/orders/ordercreditcommands.h"
#include "ostrel/orders/tfrmkopierflyttordrelinjer.h"
#include "ostrel/orders/tfrmordrelinjeruthandelslisens.h"
#include "ostrel/orders/tlagfaktavkreditform.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QSpinBox>
#include <QTreeWidget>

#include "core/ui/windowregistry.h"

namespace {

// Fixture for the commands that work on an invoiced order. Warehouse 1001 is set as the transit
// warehouse, which is where the transit test expects the order to go.
class OrdreFormCreditTest : public OrdreFormTest {
protected:
    void BeforeConnect() override
    {
        OrdreFormTest::BeforeConnect();
        Sql(QStringLiteral("update Innstillinger set In_Transitt_Ik_Ku_Id = 1001"));
    }
    // Order 1 effectuated and invoiced by the plain user; its invoice number.
    int InvoiceOrder1()
    {
        // The order is effectuated before it is invoiced. Both steps run straight in the database,
        // so a window that is already open knows nothing of them until its order is refreshed. If
        // no invoice came of it, the number returned is 0.
        TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("select * from dbo.EffektuerOrdre(1, false)"));
        TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("select * from dbo.LagFaktura(0, 1, 1000, null, 1, 1)"));
        return OrderValue(QStringLiteral("Or_Fakturanummer"), 1).toInt();
    }
    // Counts the references from order 1 to its credit notes, so a refused attempt must leave the
    // number as it was.
    int CreditNotes() { return Value(QStringLiteral("select count(*) from KreditReferanse where Kr_Or_ID = 1")).toInt(); }
};

TEST_F(OrdreFormCreditTest, TheMainWindowsDialogTakesAnInvoiceNumberAndMakesTheCreditNote)
{
    const int faktura = InvoiceOrder1();
    // The dialog is built directly below, so its entry in the registry, found by class name, needs
    // a check of its own.
    ASSERT_TRUE(TDialogRegistry::Contains(QStringLiteral("TLagFaktAvKreditForm"))) << "the main window's command opens it";
    TLagFaktAvKreditForm dlg;
    EXPECT_EQ(dlg.edBegrunnelse->maxLength(), 50);
    // Text, an unknown number and a negative one get the same answer, which quotes what was typed.
    // "12a" must not pass as invoice 12.
    const struct {
        QString typed;
        const char* shown;
    } refused[] = {
        {QStringLiteral("12a"), "Fakturanummer 12a finnes ikke."},
        {QStringLiteral("999999"), "Fakturanummer 999999 finnes ikke."},
        {QStringLiteral("-5"), "Fakturanummer -5 finnes ikke."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed.toStdString());
        (*Boxes)->Shown.clear();
        Type(dlg.FaktNrEdit, r.typed);
        dlg.btnOK->click();
        EXPECT_EQ(Shown(), QString::fromUtf8(r.shown));
        EXPECT_EQ(dlg.FaktNrEdit->text(), r.typed) << "the dialog stays for another try";
    }
    EXPECT_EQ(CreditNotes(), 0);

    // Made, not shown: the number is cleared for the next invoice.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrNo};
    // The No queued above answers the question whether to show the credit note, which comes after
    // it has been made.
    Type(dlg.FaktNrEdit, QString::number(faktura));
    Type(dlg.edBegrunnelse, QStringLiteral("Skadet i transport"));
    dlg.cbRetur->setChecked(true);
    dlg.btnOK->click();
    // GivenID is filled only when a credit note was made, and it is dereferenced below, so the
    // test stops here without it.
    ASSERT_TRUE(dlg.GivenID.has_value()) << Shown().toStdString();
    EXPECT_EQ(Shown(), QStringLiteral("Kreditnota er laget, med ordre nummer: %1. Vil du vise den ?").arg(*dlg.GivenID));
    EXPECT_TRUE(dlg.FaktNrEdit->text().isEmpty());
    // Joined with ||, the text is null if any part is null, so the comparison proves the number,
    // the reason and the return mark together. The ticked cbRetur is the 1 at the end.
    EXPECT_EQ(Value(QStringLiteral("select Kr_KrOr_ID || ' ' || Kr_Info || ' ' || Kr_Retur from KreditReferanse where Kr_Or_ID = 1")).toString(),
              QStringLiteral("%1 Skadet i transport 1").arg(*dlg.GivenID));

    // The database's refusal in an error box; nothing more is made.
    (*Boxes)->Shown.clear();
    // The number is typed again because the box was cleared. The first credit note took the whole
    // invoice, so nothing is left to credit.
    Type(dlg.FaktNrEdit, QString::number(faktura));
    dlg.btnOK->click();
    EXPECT_EQ(Shown(), QStringLiteral("Faktura %1 er allerede kreditert i sin helhet").arg(faktura));
    EXPECT_EQ(CreditNotes(), 1);
}

TEST_F(OrdreFormCreditTest, TheOrderWindowCreditsItsInvoiceAndShowsTheCreditNote)
{
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    (*Boxes)->Shown.clear();
    // The command can be triggered on an order without an invoice; it is the command that refuses,
    // with a message.
    form->CreditCommands->dxBtnLagKreditNotaAvFaktura->trigger();
    Settle();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Kan ikke lage kreditnota av en ordre som ikke er fakturert"))) << Shown().toStdString();

    const int faktura = InvoiceOrder1();
    // The invoice was made outside the window, so the order has to be read again before the
    // command can find the invoice number.
    form->model->Ordre->Refresh();
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // Opened from an order, the dialog already has the invoice number and keeps it locked, unlike
    // the one the main window opens.
    WhenModalOf<TLagFaktAvKreditForm>([&](TLagFaktAvKreditForm* dlg) {
        EXPECT_EQ(dlg->FaktNrEdit->text(), QString::number(faktura));
        EXPECT_TRUE(dlg->FaktNrEdit->isReadOnly());
        Type(dlg->edBegrunnelse, QStringLiteral("Prisavslag"));
        dlg->btnOK->click();
    });
    form->CreditCommands->dxBtnLagKreditNotaAvFaktura->trigger();
    Settle();
    // Without a reference the value would be 0, and a credit note is an order with a number above
    // 1, so the check covers both a missing and a wrong one.
    const int kreditnota = Value(QStringLiteral("select Kr_KrOr_ID from KreditReferanse where Kr_Or_ID = 1")).toInt();
    ASSERT_GT(kreditnota, 1) << Shown().toStdString();
    // The Yes queued above asks for the credit note to be shown, so a window for its number must
    // be found. The cast gives null if the window is of another type.
    TOrdreForm* shown = qobject_cast<TOrdreForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), kreditnota));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->model->Value("Or_ID").toInt(), kreditnota);
    // Without returned goods the credit note moves no stock.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from OrdreUtenLager where Oul_Or_ID = :O"), {{QStringLiteral("O"), kreditnota}}).toInt(), 1);
}

TEST_F(OrdreFormCreditTest, TheDialogCreditsTheLinesTickedAndNoneIsRefused)
{
    const int faktura = InvoiceOrder1();
    ASSERT_GT(faktura, 0);
    TLagFaktAvKreditForm dlg;
    // Setting the number fills the list with the invoice's lines. The count is asserted before the
    // items are used, because topLevelItem gives null for an index outside the list.
    dlg.SetFakturanummer(faktura);
    ASSERT_EQ(dlg.lvLinjer->topLevelItemCount(), 2);
    EXPECT_EQ(dlg.lvLinjer->topLevelItem(0)->text(1), QStringLiteral("100001"));
    for (int i = 0; i < 2; ++i)
        dlg.lvLinjer->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    (*Boxes)->Shown.clear();
    dlg.btnOK->click();
    EXPECT_EQ(Shown(), QStringLiteral("Velg minst én linje å kreditere."));
    EXPECT_EQ(CreditNotes(), 0);

    // Only the second line, article 100010, is ticked in the same dialog, which stayed open after
    // the refusal.
    dlg.lvLinjer->topLevelItem(1)->setCheckState(0, Qt::Checked);
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrNo};
    dlg.btnOK->click();
    ASSERT_TRUE(dlg.GivenID.has_value()) << Shown().toStdString();
    // The credit note is an order itself, so its lines are found in Ordrelinje under GivenID.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID, ',') from Ordrelinje where Ol_Or_ID = :C"),
                    {{QStringLiteral("C"), *dlg.GivenID}})
                  .toString(),
              QStringLiteral("100010"));
    // What is left of the invoice is the line not credited.
    TLagFaktAvKreditForm next;
    // A new dialog reads the invoice afresh: of its two lines, 100010 is credited and only 100001
    // remains.
    next.SetFakturanummer(faktura);
    ASSERT_EQ(next.lvLinjer->topLevelItemCount(), 1);
    EXPECT_EQ(next.lvLinjer->topLevelItem(0)->text(1), QStringLiteral("100001"));
}

TEST_F(OrdreFormCreditTest, TransitCustomsAndCommissionFromTheOrderWindow)
{
    // The transit command is offered only while the order has a to-warehouse, so one is set before
    // the window opens.
    Sql(QStringLiteral("update Ordre set Or_Til_Ik_Ku_ID = 1000, Or_Fra_Ik_Ku_ID = 1000 where Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    ostrel::orders::TOrderCreditCommands* c = form->CreditCommands;
    // Into transit and out again: order 1's customer is a firm, so it ends with no to-warehouse.
    const auto til = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
    // The order of the rows matters: the second move starts from the transit warehouse where the
    // first one left the order, and its caption shows the way back.
    const struct {
        const char* caption;
        const char* after;
    } moves[] = {
        {"Flytt fra avd.lager til transittlager", "1001"},
        {"Flytt fra transittlager til avd.lager", "-"},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.caption);
        // Caption and enabled state are worked out here, so it must be called again after each
        // move before they are read.
        c->UpdateStates();
        EXPECT_TRUE(c->dxBtnTransitt->isEnabled());
        EXPECT_EQ(c->dxBtnTransitt->text(), QString::fromUtf8(m.caption));
        c->dxBtnTransitt->trigger();
        Settle();
        EXPECT_EQ(til(OrderValue(QStringLiteral("Or_Til_Ik_Ku_ID"), 1)), QString::fromLatin1(m.after));
        EXPECT_EQ(til(form->model->Value("Or_Til_Ik_Ku_ID")), QString::fromLatin1(m.after)) << "the order is read again";
    }
    c->UpdateStates();
    EXPECT_FALSE(c->dxBtnTransitt->isEnabled()) << "no to-warehouse";

    // Customs: not offered before the invoice; warehouse and customer in one country.
    EXPECT_FALSE(c->dxBtnFortollOrdre->isEnabled());
    InvoiceOrder1();
    form->model->Ordre->Refresh();
    c->UpdateStates();
    EXPECT_FALSE(c->dxBtnFortollOrdre->isEnabled());
    (*Boxes)->Shown.clear();
    // Called directly because its action is disabled, and triggering a disabled action does
    // nothing. This way the reason for the refusal is checked as well.
    c->FortollOrdre();
    EXPECT_EQ(Shown(), QStringLiteral("Lager og kunde har samme nasjonalitet, fortolling er ikke påkrevet."));
    // The customer now has another country than the warehouse. No refresh of the order is needed:
    // UpdateStates alone takes in the change.
    Sql(QStringLiteral("update Kunde set Ku_La_ID = 'SE' where Ku_ID = 10002"));
    c->UpdateStates();
    EXPECT_TRUE(c->dxBtnFortollOrdre->isEnabled());
    c->dxBtnFortollOrdre->trigger();
    Settle();
    // The clearance leaves one row for the order, and from then on the command is no longer
    // offered.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from OrdreKSD where Oksd_Or_Id = 1")).toInt(), 1);
    c->UpdateStates();
    EXPECT_FALSE(c->dxBtnFortollOrdre->isEnabled()) << "cleared once";

    // Commission settlement only of commission orders.
    (*Boxes)->Shown.clear();
    // Order 1 is no commission order. The command can be triggered all the same and answers with a
    // message.
    c->actiKommisjonsordreAvregning->trigger();
    Settle();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Denne funksjonen kan kun brukes på kommisjonsordre"))) << Shown().toStdString();
}

TEST_F(OrdreFormCreditTest, EffectuationStopsOnLinesWithoutATradeLicence)
{
    // Supplier 1 holds one licence for 1; order 1 delivers 2 of its article and nothing else (so
    // that its warehouse's stock has nothing to offer for other lines).
    Sql(QStringLiteral("update Ordrelinje set Ol_Bestilt = 0 where Ol_Or_ID = 1;"
                       "insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Le_ID) values ('LX', 'Rifle', 10, 1);"
                       "insert into Handelslisens (Hl_Id, Hl_Le_Id, Hl_Kvantum) values (99, 1, 1);"
                       "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) values (3, 1, 'LX', 2, 2, 10)"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    // Set inside the handler: if the dialog never opened, the checks in there would not run and
    // nothing would fail. The flag is tested afterwards.
    bool vist = false;
    WhenModalOf<TfrmOrdrelinjerUtenHandelslisens>([&](TfrmOrdrelinjerUtenHandelslisens* dlg) {
        vist = true;
        ASSERT_EQ(dlg->qryOrdrelinjer->RecordCount(), 1);
        EXPECT_EQ(dlg->qryOrdrelinjer->FieldByName(QStringLiteral("Ol_ID"))->AsInteger(), 3);
        // Without an OK button the user cannot go on from here; the only way used is to cancel,
        // which ends the effectuation.
        EXPECT_FALSE(dlg->btnOK->isVisible());
        dlg->btnAvbryt->click();
    });
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->actiEffektuer->trigger();
    Settle();
    EXPECT_TRUE(vist);
    // Status 0 is the order as it was; after the second attempt below it is 4.
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 1).toInt(), 0) << "stopped, not effectuated";
    // With room on the licence the order is effectuated under it.
    Sql(QStringLiteral("update Handelslisens set Hl_Kvantum = 2 where Hl_Id = 99"));
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    // The same command in the same window, now with a quota of 2 for the 2 delivered. No handler
    // is set up, since the dialog about missing licences should not open.
    form->actiEffektuer->trigger();
    Settle();
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 1).toInt(), 4) << Shown().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select Olh_Hl_ID from OrdrelinjeHandelslisens where Olh_Ol_ID = 3")).toInt(), 99);
}

TEST_F(OrdreFormCreditTest, LinesAreMovedToAnotherOpenOrderOfTheCustomer)
{
    // Order 2 of the same customer is open; order 3 of it is effectuated and not offered.
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Status, Or_MvaSats, Or_DeresRef) values"
                       " (2, 10002, 1000, 2, 'NOK', 0, 25, 'Ny'), (3, 10002, 1000, 2, 'NOK', 4, 25, 'Gammel');"
                       "update Vare set Va_PartiNr = 7 where Va_ID = '100001'"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    (*Boxes)->Shown.clear();
    // "Det er ingen flere ordrelinjer igjen": the source is kept.
    (*Boxes)->Answers = {TModalResult::mrNo};
    WhenModalOf<TfrmKopierFlyttOrdrelinjer>([&](TfrmKopierFlyttOrdrelinjer* w) {
        EXPECT_EQ(w->gridViewOrdrerForKunde->RecordCount(), 1) << "only the other open order";
        // The test has selected nothing yet, so both lines are selected from the start.
        EXPECT_EQ(w->lblValgt->text(), QStringLiteral("Det er valgt 2 av 2 linjer."));
        // Moving to an existing order needs one to be chosen; moving to a new order does not, so
        // only btnMove goes off.
        w->gridViewOrdrerForKunde->clearSelection();
        EXPECT_FALSE(w->btnMove->isEnabled()) << "no target chosen";
        EXPECT_TRUE(w->btnNewAndMove->isEnabled());
        // A batch number no line has shows none, and nothing can be done.
        Type(w->tePartiNr, QStringLiteral("8"));
        // Only article 100001 was given a batch number, 7, so the filter 8 empties the list. With
        // no line selected even the buttons that need no target are off.
        EXPECT_EQ(w->lblValgt->text(), QStringLiteral("Det er valgt 0 av 0 linjer."));
        EXPECT_FALSE(w->btnNewAndCopy->isEnabled());
        // With the filter gone the lines are back and selected again, since both are moved below
        // without being picked.
        w->tePartiNr->clear();
        w->gridViewOrdrerForKunde->selectRow(0);
        EXPECT_TRUE(w->btnMove->isEnabled());
        // Makes the window go to the target order after the move. The next test leaves it unticked
        // and stays on its order.
        w->cbMoveToNew->setChecked(true);
        w->btnMove->click();
    });
    form->CreditCommands->dxMoveOrCopy->trigger();
    Settle();
    EXPECT_EQ(Shown(), QStringLiteral("De merkede ordrelinjene er nå flyttet til ordrenummer 2|"
                                      "Det er ingen flere ordrelinjer igjen på opprinnelig ordre.\rVil du slette denne?"));
    // The lines keep their ids 1 and 2: they changed order and were not created anew.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_ID::text, ' ' order by Ol_ID) from Ordrelinje where Ol_Or_ID = 2")).toString(),
              QStringLiteral("1 2"));
    // If the order had been deleted, the value would be 0 and not 1.
    EXPECT_EQ(OrderValue(QStringLiteral("Or_ID"), 1).toInt(), 1) << "kept on No";
    EXPECT_EQ(form->model->Value("Or_ID").toInt(), 2) << "the window goes to the order the lines went to";
}

TEST_F(OrdreFormCreditTest, AShareOfTheLinesIsCopiedToANewOrder)
{
    // Order 1: 4 of 100001 and 1 of 100010; half of the first goes to a copy of the order.
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    const int before = OrderCount();
    (*Boxes)->Shown.clear();
    WhenModalOf<TfrmKopierFlyttOrdrelinjer>([&](TfrmKopierFlyttOrdrelinjer* w) {
        // With no other open order there is no target, so btnCopy stays off and only a new order
        // can take the lines.
        EXPECT_EQ(w->gridViewOrdrerForKunde->RecordCount(), 0) << "the customer has no other open order";
        EXPECT_FALSE(w->btnCopy->isEnabled());
        // Selecting a row replaces the full selection the window starts with, so only article
        // 100001 is left in it.
        w->gridViewOrdreLinjer->selectRow(0);
        EXPECT_EQ(w->lblValgt->text(), QStringLiteral("Det er valgt 1 av 2 linjer."));
        w->chPercentage->setChecked(true);
        w->spnedPercent->setValue(50);
        // The copied share is taken off the source as well: 50 percent of 4 is 2 for the copy, and
        // 4 - 2 = 2 stay behind.
        w->chDeduct->setChecked(true);
        w->btnNewAndCopy->click();
    });
    form->CreditCommands->dxMoveOrCopy->trigger();
    Settle();
    // The largest order number is read next as the new order's, which holds only if exactly one
    // order was added.
    ASSERT_EQ(OrderCount(), before + 1) << Shown().toStdString();
    const int ny = Value(QStringLiteral("select max(Or_ID) from Ordre")).toInt();
    EXPECT_EQ(Shown(), QStringLiteral("De merkede ordrelinjene er nå kopiert til nytt ordrenummer %1").arg(ny));
    // Only the selected line is in the new order; 100010 is not, not even with a quantity of 0.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID || '=' || Ol_Bestilt::float8, ' ' order by Ol_Va_ID) from Ordrelinje"
                                   " where Ol_Or_ID = :O"),
                    {{QStringLiteral("O"), ny}})
                  .toString(),
              QStringLiteral("100001=2"));
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID || '=' || Ol_Bestilt::float8, ' ' order by Ol_Va_ID) from Ordrelinje"
                                   " where Ol_Or_ID = 1"))
                  .toString(),
              QStringLiteral("100001=2 100010=1"))
        << "the original gave up the copied share";
    EXPECT_EQ(form->model->Value("Or_ID").toInt(), 1) << "stays on the order without \"Gå til ny ordre\"";
}

} // namespace
