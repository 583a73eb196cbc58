// The order window's small dialogs and its detail pages as a plain user of r_OstrelUser: packages with their
// carrier, tracking address and missing report through the REST API service on loopback; the
// package and pallet counts and the internal information, also of invoiced orders, refused
// while another session edits the order and unchanged once EDI was sent; the EDI reset; the
// tills' goods receipts; the price including VAT; the package search; the stock per department;
// the detail pages made on their first visit: history with its logs and the acknowledgement of
// errors, related orders, packages, payments, e-invoice codes and the incoming-invoice date.
#include "ordreformtest.h"

namespace ostrel::receivables {
// Declared by hand instead of through a header, so the namespace and signature must match the
// definition or the program will not link.
void registerWindows(); // the invoice control window the incoming-invoice grid opens
}

#include "ostrel/orders/orderdetailpages.h"
#include "ostrel/orders/tfraordrehistorikkframe.h"
#include "ostrel/orders/tfraordrerelasjon.h"
#include "ostrel/orders/tfrmedistatus.h"
#include "ostrel/orders/tfrmendreantkolli.h"
#include "ostrel/orders/tfrmendreordreetterfakturering.h"
#include "ostrel/orders/tfrmoppdateror_inngfaktgodkjentdlg.h"
#include "ostrel/orders/tfrmordrealiasdlg.h"
#include "ostrel/orders/tfrmposvaremottak.h"
#include "ostrel/orders/tfrmordrerabattdlg.h"
#include "ostrel/orders/tfrmordrereklamasjon.h"
#include "ostrel/orders/tfrmprisinklmva.h"
#include "ostrel/orders/tfrmserienummer.h"
#include "ostrel/orders/tfrmvisbeholdninger.h"
#include "ostrel/orders/tpakkenummerform.h"

#include "archive/documentinfo.h"
#include "core/ui/nullabledateedit.h"
#include "core/ui/grid.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowregistry.h"
#include "core/ui/shellservice.h"
#include "../../support/inprocessapi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The fixture for the dialogs, and the base of the one for the detail pages. Orders, carriers and
// packages are written with fixed values that the tests compare against, and the dialogs are then
// driven through their own buttons and fields, as a user would.
class OrdreDialogTest : public OrdreFormTest {
protected:
    // An order of the firm 10002 with the given status and delivery terms.
    void NewOrder(int orId, int status = 0, int lbId = 1)
    {
        // One package, no pallets and a delivery time of 10:00 are the starting values. The tests
        // use them to tell a refused change from one that was written.
        Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Status, Or_Lb_ID, Or_Bb_ID, Or_AntKolli, Or_AntPaller, Or_LevDato) "
                           "values (:Or, 10002, :St, :Lb, 2, 1, 0, '2025-03-01 10:00')"),
            {{QStringLiteral("Or"), orId}, {QStringLiteral("St"), status}, {QStringLiteral("Lb"), lbId}});
    }
    // Carriers: 1 without a tracking address, 7 with one; delivery terms 1 suggest 7.
    void Carriers()
    {
        // The carriers may already be there, in which case only their tracking address is replaced
        // and their name is left alone. {ID} marks where the package number goes.
        Sql(QStringLiteral("insert into Transportoer (Tra_Id, Tra_Navn, Tra_URL) values (1, 'Hentes', null), "
                           "(7, 'Bring', 'https://spor.example/{ID}') on conflict (Tra_Id) do update set Tra_URL = excluded.Tra_URL"));
        // This link is what makes an order with terms 1 suggest carrier 7. Terms 2 get none here,
        // and their order falls back to carrier 1.
        Sql(QStringLiteral("update Leveringsbetingelse set Lb_Tra_Id = 7 where Lb_ID = 1"));
    }
    void NewPackage(TPakkeNummerForm& dlg, const QString& kolId)
    {
        // The order of the steps matters: the first button starts a new row, the field is then set
        // on that row, and the last button stores it. The carrier and the order are not given, so
        // they must come from the dialog.
        dlg.btnNy->click();
        dlg.qryKolli->FieldByName(QStringLiteral("Kol_ID"))->SetValue(kolId);
        dlg.btnLagre->click();
    }
};

TEST_F(OrdreDialogTest, APackageTakesTheCarrierOfTheTermsIsTrackedThereAndReportedMissingThroughTheService)
{
    Carriers();
    NewOrder(7001, 0, 1);
    NewOrder(7002, 0, 2); // terms without a carrier
    TInProcessApi api(FParams, FRole);
    QStringList opened;
    // The shell's function is swapped for one that notes the address and reports success, so no
    // browser is started.
    const auto openUrl = ostrel::ui::Shell().OpenUrl;
    ostrel::ui::Shell().OpenUrl = [&opened](const QString& url) {
        opened << url;
        return true;
    };
    // The old function is copied into the guard and put back also when an ASSERT ends the test
    // early; the recorder refers to a local list and must not outlive it.
    const auto restore = qScopeGuard([openUrl] { ostrel::ui::Shell().OpenUrl = openUrl; });

    TPakkeNummerForm dlg;
    dlg.SetOrdreID(7001);
    NewPackage(dlg, QStringLiteral("00370123450000000018"));
    EXPECT_EQ(Value(QStringLiteral("select Kol_Tra_Id from Kolli where Kol_ID = '00370123450000000018'")).toInt(), 7);
    EXPECT_EQ(Value(QStringLiteral("select Kol_Or_Id from Kolli where Kol_ID = '00370123450000000018'")).toInt(), 7001);
    ASSERT_TRUE(dlg.btnSporPakke->isEnabled());
    dlg.btnSporPakke->click();
    // The two leading zeros of the package number are left out of the address:
    // 00370123450000000018 is looked up as 370123450000000018.
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://spor.example/370123450000000018")});

    // Reported missing by the service, and no longer missing by the user.
    EXPECT_EQ(dlg.btnSavnet->text(), QStringLiteral("Kolli er savnet"));
    dlg.btnSavnet->click();
    EXPECT_FALSE(Value(QStringLiteral("select Kol_Savnet from Kolli where Kol_ID = '00370123450000000018'")).isNull())
        << Shown().toStdString();
    EXPECT_EQ(dlg.btnSavnet->text(), QStringLiteral("Kolli er ikke savnet"));
    dlg.btnSavnet->click();
    EXPECT_TRUE(Value(QStringLiteral("select Kol_Savnet from Kolli where Kol_ID = '00370123450000000018'")).isNull());

    // Arrived in a store: asked first; No reports nothing.
    Sql(QStringLiteral("update Kolli set Kol_AnkommetButikk = '2025-03-02 08:30' where Kol_ID = '00370123450000000018'"));
    // The arrival is written behind the dialog's back. Setting the same order again makes the
    // dialog read its packages anew and see it.
    dlg.SetOrdreID(7001);
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrNo};
    dlg.btnSavnet->click();
    EXPECT_EQ(Shown(), QStringLiteral("Dette kolli er ankommet butikk 02.03.2025 08:30. Vil du likevel registrere den som savnet?"));
    EXPECT_TRUE(Value(QStringLiteral("select Kol_Savnet from Kolli where Kol_ID = '00370123450000000018'")).isNull());
    (*Boxes)->Answers = {TModalResult::mrYes};
    dlg.btnSavnet->click();
    EXPECT_FALSE(Value(QStringLiteral("select Kol_Savnet from Kolli where Kol_ID = '00370123450000000018'")).isNull());

    // Terms without a carrier: carrier 1, which has no address, nor has the installation.
    dlg.SetOrdreID(7002);
    // The dialog is moved on to an order whose terms have no carrier, without being made again.
    NewPackage(dlg, QStringLiteral("K-2"));
    EXPECT_EQ(Value(QStringLiteral("select Kol_Tra_Id from Kolli where Kol_ID = 'K-2'")).toInt(), 1);
    (*Boxes)->Shown.clear();
    dlg.btnSporPakke->click();
    EXPECT_EQ(Shown(), QStringLiteral("Sporings-url må defineres i \"Innstillinger\" eller på \"Transportør\" før du kan spore "
                                      "forsendelser."));
    // Still one address, the one opened earlier: the message came instead of a browser call.
    EXPECT_EQ(opened.size(), 1);
    // The installation's common address is used when the carrier has none. It marks the place of
    // the number with %s, where the carrier's address uses {ID}.
    Sql(QStringLiteral("update Innstillinger set In_TraceURL = 'https://felles.example/?k=%s'"));
    // The settings are read again, as the module would otherwise keep the row without the address.
    Module()->Innstillinger->Close();
    Module()->Innstillinger->Open();
    dlg.btnSporPakke->click();
    EXPECT_EQ(opened.value(1), QStringLiteral("https://felles.example/?k=K-2"));

    // Closing with a row not saved asks; Cancel keeps it, No drops it.
    dlg.btnNy->click();
    dlg.qryKolli->FieldByName(QStringLiteral("Kol_ID"))->SetValue(QStringLiteral("K-3"));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrCancel, TModalResult::mrNo};
    dlg.btnLukk->click();
    // Cancel leaves the new row as it was, still being inserted, so the second click on the button
    // has to ask once more.
    EXPECT_EQ(dlg.qryKolli->State(), TDataSetState::dsInsert);
    dlg.btnLukk->click();
    EXPECT_EQ(Shown(), QStringLiteral("Vil du lagre endringer i kolli-registreringen?|Vil du lagre endringer i kolli-registreringen?"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Kolli where Kol_ID = 'K-3'")).toInt(), 0);
}

TEST_F(OrdreDialogTest, PackageCountsAndDeliveryDateChangeAlsoWhenInvoicedButNotOnceEdiWasSent)
{
    // Three ways to treat the delivery date in the dialog: leave it alone, clear it, or pick a new
    // one.
    enum Dato { Beholdt, Tomt, Ny };
    // The last case differs from the others in that EDI was sent: 1 package and the old date are
    // expected, so nothing typed may have been stored.
    const struct {
        int status;
        bool ediSendt;
        Dato dato;
        int kolli;
        const char* levDato; // expected; nullptr: null
    } cases[] = {
        {0, false, Beholdt, 3, "2025-03-01 10:00"}, // unchanged: the time of day stays
        {0, false, Tomt, 3, nullptr},
        {8, false, Ny, 3, "2025-04-15 00:00"},
        {16, false, Ny, 3, "2025-04-15 00:00"},
        {0, true, Ny, 1, "2025-03-01 10:00"},
    };
    int orId = 7100;
    for (const auto& c : cases) {
        // Each case gets an order of its own, 7101 to 7105, so an earlier change or sending cannot
        // colour a later one.
        ++orId;
        NewOrder(orId, c.status);
        if (c.ediSendt)
            Sql(QStringLiteral("insert into EdiOrdreListe (Eol_Or_Id, Eol_SendtTidspunkt) values (:Or, localtimestamp)"),
                {{QStringLiteral("Or"), orId}});
        // The handler is set before Execute, which shows the dialog and returns once it is closed.
        // It types the same counts in every case, so the difference in outcome comes from the
        // order.
        WhenModalOf<TfrmEndreAntKolli>([&](TfrmEndreAntKolli* dlg) {
            EXPECT_EQ(dlg->edAntKolli->text(), QStringLiteral("1"));
            Type(dlg->edAntKolli, QStringLiteral("3"));
            Type(dlg->edAntPaller, QStringLiteral("2"));
            if (c.dato == Tomt)
                ostrel::ui::TNullableDateEdit::SetEmpty(dlg->deOr_LevDato);
            else if (c.dato == Ny)
                dlg->deOr_LevDato->setDate(QDate(2025, 4, 15));
            dlg->btnOK->click();
        });
        TfrmEndreAntKolli dlg;
        // Execute also returns true for the order whose EDI was sent, so its result does not tell
        // whether anything was written. The values are therefore read from the database.
        EXPECT_TRUE(dlg.Execute(orId, 1, 0, QDateTime(QDate(2025, 3, 1), QTime(10, 0)))) << Shown().toStdString();
        EXPECT_EQ(OrderValue(QStringLiteral("Or_AntKolli"), orId).toInt(), c.kolli) << orId;
        // Both counts are stored or refused together: 3 packages go with 2 pallets, and 1 package
        // with the 0 pallets the order began with.
        EXPECT_EQ(OrderValue(QStringLiteral("Or_AntPaller"), orId).toInt(), c.kolli == 3 ? 2 : 0) << orId;
        const QVariant dato = OrderValue(QStringLiteral("Or_LevDato"), orId);
        if (c.levDato)
            EXPECT_EQ(dato.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), QString::fromLatin1(c.levDato)) << orId;
        else
            EXPECT_TRUE(dato.isNull()) << orId;
    }
    // What the dialog goes around stays shut for the user's own statements.
    EXPECT_ANY_THROW(TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("update Ordre set Or_AntKolli = 9 where Or_ID = 7104")));
}

TEST_F(OrdreDialogTest, AnOrderAnotherSessionEditsRefusesTheCountsAndTheInternalInformation)
{
    NewOrder(7201);
    TOrdreForm* form = LocateOrder(7201);
    ASSERT_TRUE(form);
    // Going into edit is what takes the lock, and the assertion after it makes sure the lock is
    // held before the refusals are tested.
    form->model->IntoEdit(); // this session holds the order's edit lock now
    ASSERT_TRUE(form->model->Editing()) << Shown().toStdString();
    // Another session: the counts and the information are refused, nothing is written.
    EXPECT_ANY_THROW(Sql(QStringLiteral("select dbo.EndreOrdreAntKolli(7201, 5, 1, 0::smallint, null)")));
    EXPECT_ANY_THROW(Sql(QStringLiteral("select dbo.EndreOrdreInternInfo(7201, 'Fra en annen')")));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_AntKolli"), 7201).toInt(), 1);
    EXPECT_TRUE(OrderValue(QStringLiteral("Or_InternInfo"), 7201).isNull());
    form->model->Ordre->Cancel();
    Settle();
    // The very call that was refused goes through once the edit is cancelled, so the lock was the
    // reason and not the arguments.
    Sql(QStringLiteral("select dbo.EndreOrdreAntKolli(7201, 5, 1, 0::smallint, null)"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_AntKolli"), 7201).toInt(), 5);
}

TEST_F(OrdreDialogTest, InternalInformationOfAnInvoicedOrderIsChangedFromTheInformationBox)
{
    NewOrder(7301, 8);
    TOrdreForm* form = LocateOrder(7301);
    ASSERT_TRUE(form);
    // Text of nothing but spaces and line breaks is stored as null, so an emptied box does not
    // leave blanks behind.
    const struct {
        const char* typed;
        const char* stored; // nullptr: null
    } cases[] = {{"Ring før levering", "Ring før levering"}, {"   \n ", nullptr}};
    for (const auto& c : cases) {
        WhenModalOf<TfrmEndreOrdreEtterFakturering>([&](TfrmEndreOrdreEtterFakturering* dlg) {
            dlg->memOr_InternInfo->setPlainText(QString::fromUtf8(c.typed));
            dlg->btnOK->click();
        });
        // The click goes to the viewport, as a QPlainTextEdit gets its mouse events there and not
        // on the edit itself.
        QTest::mouseDClick(Child<QPlainTextEdit>(form, "cxDBMemo3")->viewport(), Qt::LeftButton);
        Settle();
        const QVariant stored = OrderValue(QStringLiteral("Or_InternInfo"), 7301);
        if (c.stored) {
            EXPECT_EQ(stored.toString(), QString::fromUtf8(c.stored)) << Shown().toStdString();
            EXPECT_EQ(Child<QPlainTextEdit>(form, "cxDBMemo3")->toPlainText(), QString::fromUtf8(c.stored)) << "the order is read again";
        } else {
            EXPECT_TRUE(stored.isNull());
        }
    }
    // Changing the information must leave the order invoiced as it was.
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 7301).toInt(), 8);
}

TEST_F(OrdreDialogTest, EdiStatusListsTheSendingsAndResetsThemWhenAnsweredYes)
{
    NewOrder(7401);
    // The sending of 7402 belongs to another order and shows at the end that the reset keeps to
    // its own. The row without a time comes first, while the dialog is expected to list it last.
    Sql(QStringLiteral("insert into EdiOrdreListe (Eol_Or_Id, Eol_SendtTidspunkt) values (7401, null), "
                       "(7401, '2025-03-07 14:05:09'), (7402, '2025-03-07 14:05:09')"));
    TOrdreForm* form = LocateOrder(7401);
    ASSERT_TRUE(form);
    QAction* edi = Child<QAction>(form, "dxBtnEdiBehandling");
    ASSERT_TRUE(edi);
    WhenModalOf<TfrmEdiStatus>([&](TfrmEdiStatus* dlg) {
        ASSERT_EQ(dlg->lbInfo->count(), 2);
        EXPECT_EQ(dlg->lbInfo->item(0)->text(), QStringLiteral("07/03/25 14:05:09"));
        EXPECT_EQ(dlg->lbInfo->item(1)->text(), QStringLiteral("Ikke sendt"));
        (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
        // The answers are used up in turn. The first click is answered No and leaves both rows,
        // the second Yes and empties the list while the dialog stays open.
        dlg->btnNullstill->click();
        EXPECT_EQ(dlg->lbInfo->count(), 2);
        dlg->btnNullstill->click();
        EXPECT_EQ(dlg->lbInfo->count(), 0);
        dlg->btnLukk->click();
    });
    edi->trigger();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from EdiOrdreListe where Eol_Or_Id = 7401")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from EdiOrdreListe where Eol_Or_Id = 7402")).toInt(), 1);
}

TEST_F(OrdreDialogTest, TillGoodsReceiptsAreFilteredChosenAndDeletedWithTheirLines)
{
    // Number 1 occurs in both departments, so a receipt is only identified together with its
    // department. Receipt 2 is already set off.
    Sql(QStringLiteral("insert into PosVareMottak (POS_VM_ID, POS_VM_Op_Ik_Ku_ID, POS_VM_Op_KasseNr, POS_VM_OP_ID, POS_VM_Tidspunkt, "
                       "POS_VM_REFERANSE, POS_VM_MOTREGNET) values "
                       "(1, 1000, '1', 11, '2025-03-01 09:00', 'A', null), (2, 1000, '1', 11, '2025-03-02 09:00', 'B', '2025-03-03'), "
                       "(3, 1000, '2', 12, '2025-03-04 09:00', 'B', null), (1, 1001, '1', 13, '2025-03-01 09:00', 'A', null)"));
    Sql(QStringLiteral("insert into PosVareMottakLinje (POS_VML_VM_ID, POS_VML_Op_Ik_Ku_ID, POS_VML_Op_KasseNr, POS_VML_VA_ID, POS_VML_ANTALL) "
                       "values (1, 1000, '1', '100001', 2), (1, 1000, '1', '100002', 1), (1, 1001, '1', '100001', 5)"));
    WhenModalOf<TfrmPosVaremottak>([&](TfrmPosVaremottak* dlg) {
        // Receipts 1 and 3 remain: 2 is set off, and the other number 1 belongs to department
        // 1001.
        EXPECT_EQ(dlg->qryPosVaremottak->RecordCount(), 2) << "not set off, of the department";
        EXPECT_TRUE(dlg->btnOK->isEnabled());
        // The box widens the list to receipts already set off, which gives 3 rows. OK is disabled
        // here, though it was enabled for the first list.
        dlg->cbIkkeMotregnet->click();
        EXPECT_EQ(dlg->qryPosVaremottak->RecordCount(), 3);
        EXPECT_FALSE(dlg->btnOK->isEnabled());
        // With the reference filter on as well, only receipt 1 is left, as its reference A is the
        // one given to Execute.
        dlg->cbUseRef->click();
        EXPECT_EQ(dlg->qryPosVaremottak->RecordCount(), 1);
        // Both boxes are clicked back, so that the deletion starts from the first list of two.
        dlg->cbUseRef->click();
        dlg->cbIkkeMotregnet->click();
        ASSERT_TRUE(dlg->qryPosVaremottak->Locate(QStringLiteral("POS_VM_ID"), 1));
        // The detail has the two lines of department 1000. The line of 5 under the same receipt
        // number in 1001 must not show up.
        EXPECT_EQ(dlg->qryPosVaremottakLinje->RecordCount(), 2);
        (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
        // This click is answered No and keeps both receipts; the next is answered Yes and takes
        // receipt 1 with its lines.
        dlg->btnSlett->click();
        EXPECT_EQ(dlg->qryPosVaremottak->RecordCount(), 2);
        dlg->btnSlett->click();
        EXPECT_EQ(dlg->qryPosVaremottak->RecordCount(), 1);
        dlg->btnOK->click();
    });
    TfrmPosVaremottak dlg;
    EXPECT_TRUE(dlg.Execute(1000, QStringLiteral("A")));
    // The query stays open and on its row after the dialog has closed, and that is how the caller
    // learns which receipt was chosen. After the deletion it is 3.
    EXPECT_EQ(dlg.qryPosVaremottak->FieldByName(QStringLiteral("POS_VM_ID"))->AsInteger(), 3);
    EXPECT_EQ(Shown(), QStringLiteral("Vil du slette varemottaket ?|Vil du slette varemottaket ?"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PosVareMottak where POS_VM_Op_Ik_Ku_ID = 1000 and POS_VM_ID = 1")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PosVareMottakLinje where POS_VML_Op_Ik_Ku_ID = 1000")).toInt(), 0);
    // A deletion by number alone would have taken this line too.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PosVareMottakLinje where POS_VML_Op_Ik_Ku_ID = 1001")).toInt(), 1);
    // The user deletes only through the function.
    EXPECT_ANY_THROW(TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("delete from PosVareMottak")));
}

TEST_F(OrdreDialogTest, PriceIncludingVatGivesThePriceWithout)
{
    // The dialog opens with the rate and price given to Execute, the price written with a decimal
    // comma.
    WhenModalOf<TfrmPrisInklMva>([&](TfrmPrisInklMva* dlg) {
        EXPECT_EQ(dlg->edMvaSats->currentText(), QStringLiteral("25"));
        EXPECT_EQ(dlg->edPrisInklMva->text(), QStringLiteral("100,00"));
        dlg->btnOK->click();
    });
    TfrmPrisInklMva dlg;
    ASSERT_TRUE(dlg.Execute(25, 100));
    // The price without VAT is 100 / 1.25 = 80. Taking 25 % off the price would have given 75.
    EXPECT_EQ(dlg.GetPrisEksMva().ToPlainString(), TCurrency(80).ToPlainString());
    WhenModalOf<TfrmPrisInklMva>([&](TfrmPrisInklMva* d) {
        d->edPrisInklMva->setText(QStringLiteral("tolv"));
        d->btnOK->click();
        // With mrNone the dialog goes on running, so the handler has to cancel it or Execute would
        // not return.
        EXPECT_EQ(d->ModalResult(), TModalResult::mrNone) << "a wrong price keeps the dialog open";
        d->btnCancel->click();
    });
    EXPECT_FALSE(dlg.Execute(25, 100));
}

TEST_F(OrdreDialogTest, ThePackageSearchShowsTheOrderOfThePackageOrConsignment)
{
    NewOrder(7501);
    NewOrder(7502);
    Sql(QStringLiteral("insert into Kolli (Kol_ID, Kol_Or_Id, Kol_SendingsID) values ('P-1', 7501, 'S-1'), ('P-2', 7502, 'S-2')"));
    TOrdreForm* form = LocateOrder(7501);
    ASSERT_TRUE(form);
    QAction* sok = Child<QAction>(form, "SokPakkeNrItem");
    ASSERT_TRUE(sok);
    (*Boxes)->Inputs = {QStringLiteral(" S-2 "), QStringLiteral("finnes-ikke"), std::nullopt};
    // The typed " S-2 " is a consignment number with spaces around it. It must be trimmed and
    // matched to package P-2, which belongs to order 7502.
    sok->trigger();
    EXPECT_EQ(form->model->Value("Or_ID").toInt(), 7502);
    sok->trigger();
    // The third input is std::nullopt, which stands for a cancelled question, while the one before
    // was a number that does not exist.
    sok->trigger();
    EXPECT_EQ(form->model->Value("Or_ID").toInt(), 7502) << "nothing found, or cancelled: the order stays";
    EXPECT_TRUE(Child<QAction>(form, "Visoppgipakkenummer1"));
}

TEST_F(OrdreDialogTest, StockOfAnArticleInEveryDepartment)
{
    // The stock rows may already exist for these departments, so the insert turns into an update
    // and the quantity is known either way.
    Sql(QStringLiteral("insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('100001', 1000, 12.5), ('100001', 1001, 3) "
                       "on conflict (Bh_Va_Id, Bh_Ik_Ku_Id) do update set Bh_Antall = excluded.Bh_Antall"));
    TfrmVisBeholdninger dlg;
    dlg.Les(QStringLiteral("100001"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Beholdninger for vare: 100001"));
    ASSERT_TRUE(dlg.qryBeholdning->Locate(QStringLiteral("Ku_ID"), 1000));
    // The column's own formatting function is called with the field's value, which checks the
    // displayed text without painting the grid.
    EXPECT_EQ(dlg.viewBeholdning->ColumnByFieldName(QStringLiteral("Bh_Antall"))->OnGetDisplayText(
                  dlg.qryBeholdning->FieldByName(QStringLiteral("Bh_Antall"))->Value()),
              QStringLiteral("12,50"));
}

// --- the detail pages ---------------------------------------------------------------------------

class OrdreSiderTest : public OrdreDialogTest {
protected:
    // Pages are brought forward by name, through the tab widget as a click would do, so those made
    // or read on a visit come to life here. Settle lets the pending events run before the caller
    // looks. A failed ASSERT only leaves this function, so callers check what they need
    // themselves.
    static void Show(TOrdreForm* form, const char* page)
    {
        QWidget* w = form->DetailPages->Pages->Page(QString::fromLatin1(page));
        ASSERT_TRUE(w) << page;
        Child<QTabWidget>(form, "pcOrdre")->setCurrentWidget(w);
        Settle();
    }
};

TEST_F(OrdreSiderTest, TheHistoryPageIsMadeOnItsFirstVisitAndTakesNewRowsOnly)
{
    NewOrder(7601);
    Sql(QStringLiteral("update Ordre set Or_InsBruker = 'kari', Or_Registrert_Ik_Ku_ID = 1000 where Or_ID = 7601"));
    Sql(QStringLiteral("insert into OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse) "
                       "values (7601, '2025-03-01 10:00', 'EFFEKTUERT', 'kari', 'Første')"));
    Sql(QStringLiteral("insert into OrdreMeldingType (Omt_Id, Omt_Navn) values (1, 'SMS')"));
    // The second message is of another order and must not be counted on this one's page.
    Sql(QStringLiteral("insert into OrdreMelding (Om_Or_Id, Om_Omt_Id, Om_Tekst) values (7601, 1, 'Klar til henting'), (7602, 1, 'Annen')"));
    TOrdreForm* form = LocateOrder(7601);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->DetailPages->fraOrdrehistorikkFrame) << "made on the page's first visit, not with the window";
    Show(form, "tsOrdrehistorikk");
    TfraOrdrehistorikkFrame* frame = form->DetailPages->fraOrdrehistorikkFrame;
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->aqryOrdreHistorikk->RecordCount(), 1);
    EXPECT_EQ(frame->lblOr_InsBruker->text(), QStringLiteral("kari"));
    // The department's number is looked up, not written here, so the test does not depend on the
    // demo data's numbering.
    EXPECT_TRUE(frame->lblRegistrertAvdeling->text().startsWith(QString::number(
        Value(QStringLiteral("select Ik_Avdelingsnummer from Internkunde where Ik_Ku_ID = 1000")).toInt())));
    // The inner pages follow the same rule as the outer ones: a log is read when its tab is shown.
    EXPECT_FALSE(frame->qryOrdremelding->Active()) << "its page is not shown";
    frame->pcHistorikk->setCurrentWidget(frame->findChild<QWidget*>(QStringLiteral("tsMeldinger")));
    ASSERT_TRUE(frame->qryOrdremelding->Active());
    EXPECT_EQ(frame->qryOrdremelding->RecordCount(), 1);
    EXPECT_EQ(frame->qryOrdremelding->FieldByName(QStringLiteral("Omt_Navn"))->AsString(), QStringLiteral("SMS"));

    // Type and description are filled in, but no user. The name found in the stored row below is
    // the role of the session, so it was added on the way.
    frame->btnNyHistorikk->click();
    frame->aqryOrdreHistorikk->FieldByName(QStringLiteral("Ok_Type"))->SetValue(QStringLiteral("NOTAT"));
    frame->aqryOrdreHistorikk->FieldByName(QStringLiteral("Ok_Beskrivelse"))->SetValue(QStringLiteral("Kunden ringte"));
    frame->btnLagreHistorikk->click();
    EXPECT_EQ(Value(QStringLiteral("select Ok_Bruker from OrdreHistorikk where Ok_Or_ID = 7601 and Ok_Type = 'NOTAT'")).toString(), FRole)
        << Shown().toStdString();
    EXPECT_EQ(frame->aqryOrdreHistorikk->RecordCount(), 2);
    // The history only grows.
    EXPECT_ANY_THROW(TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("delete from OrdreHistorikk where Ok_Or_ID = 7601")));

    // The order's documents in the archive, on a page of their own.
    EXPECT_FALSE(form->DetailPages->frmOrdreDokument);
    // The archive page is another one made on its first visit: the pointer is null until this
    // call.
    Show(form, "tsDokument");
    ASSERT_TRUE(form->DetailPages->frmOrdreDokument);
    EXPECT_EQ(form->DetailPages->frmOrdreDokument->objectName(), QStringLiteral("frmOrdreDokument"));
}

TEST_F(OrdreSiderTest, ErrorsAreAcknowledgedOnceAndTheButtonWaitsForAnOpenOne)
{
    NewOrder(7701);
    // One error was acknowledged earlier by someone else and two are open. The first must keep its
    // name and time whatever is selected.
    Sql(QStringLiteral("insert into Ordrefeilmelding (Of_Id, Of_Or_Id, Of_Handling, Of_KvittertDato, Of_KvittertBruker, Of_Feilmelding) "
                       "values (1, 7701, 'SMS', '2025-01-02 03:04', 'per', 'Tidligere'), (2, 7701, 'EDI', null, null, 'Feil 1'), "
                       "(3, 7701, 'EDI', null, null, 'Feil 2')"));
    TOrdreForm* form = LocateOrder(7701);
    ASSERT_TRUE(form);
    Show(form, "tsOrdrehistorikk");
    TfraOrdrehistorikkFrame* frame = form->DetailPages->fraOrdrehistorikkFrame;
    ASSERT_TRUE(frame);
    frame->pcHistorikk->setCurrentWidget(frame->findChild<QWidget*>(QStringLiteral("tsFeilmeldinger")));
    ASSERT_EQ(frame->qryOrdrefeilmelding->RecordCount(), 3);
    EXPECT_FALSE(frame->btnKvitter->isEnabled());
    QItemSelectionModel* selection = frame->viewFeilmelding->selectionModel();
    // The row is found by its id, going from view row to record, as the two need not have the same
    // number. The selection is added to and not replaced, so calls in a row build up a selection
    // of several.
    const auto select = [&](int ofId) {
        for (int row = 0; row < frame->viewFeilmelding->model()->rowCount(); ++row)
            if (frame->qryOrdrefeilmelding->CellValue(frame->viewFeilmelding->RecordOfRow(row), 0).toInt() == ofId)
                selection->select(frame->viewFeilmelding->model()->index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    select(1);
    EXPECT_FALSE(frame->btnKvitter->isEnabled()) << "only acknowledged rows are selected";
    select(2);
    select(3);
    // One open row is enough to enable the button, even though the acknowledged row 1 is still
    // selected along with it.
    EXPECT_TRUE(frame->btnKvitter->isEnabled());
    (*Boxes)->Answers = {TModalResult::mrNo};
    frame->btnKvitter->click();
    // Answered No, the two open errors stay open.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrefeilmelding where Of_KvittertDato is null")).toInt(), 2);
    // The rows are selected afresh for the second try, again with the acknowledged one among them,
    // so the command has to pass over it by itself.
    select(1);
    select(2);
    select(3);
    (*Boxes)->Answers = {TModalResult::mrYes};
    frame->btnKvitter->click();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrefeilmelding where Of_KvittertBruker = :U"), {{QStringLiteral("U"), FRole}})
                  .toInt(),
              2);
    // Name and time are joined into one text, so a new stamp on either would show. Row 1 was
    // selected and still has the values it began with.
    EXPECT_EQ(Value(QStringLiteral("select Of_KvittertBruker || ' ' || to_char(Of_KvittertDato, 'YYYY-MM-DD HH24:MI') "
                                   "from Ordrefeilmelding where Of_Id = 1"))
                  .toString(),
              QStringLiteral("per 2025-01-02 03:04"));
    // No open error is left, so the button has nothing to act on.
    EXPECT_FALSE(frame->btnKvitter->isEnabled());
    EXPECT_ANY_THROW(TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("update Ordrefeilmelding set Of_Feilmelding = 'x'")));
}

TEST_F(OrdreSiderTest, RelatedOrdersAreListedOnceWithTheirFirst200LinesAndOpenInTheWindow)
{
    NewOrder(7801);
    NewOrder(7802);
    Sql(QStringLiteral("insert into OrdreRelasjonType (Ort_Id, Ort_Kode, Ort_Navn) values (1, 'REST', 'Restordre')"));
    // The relation is stored in both directions, as two rows, yet 7802 may be listed only once.
    Sql(QStringLiteral("insert into OrdreRelasjon (Orr_Or_Id_1, Orr_Or_Id_2, Orr_Ort_Id) values (7801, 7802, 1), (7802, 7801, 1)"));
    // With 201 lines the related order is one past the limit, so the 200 expected below show that
    // the list is cut and not merely short.
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Pris) "
                       "select 780000 + g, 7802, '100001', 1, 10 from generate_series(1, 201) g"));
    TOrdreForm* form = LocateOrder(7801);
    ASSERT_TRUE(form);
    Show(form, "tsRelaterteOrdre");
    TfraOrdrerelasjon* frame = form->DetailPages->fraOrdrerelasjon;
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->qryOrdrerelasjon->RecordCount(), 1);
    EXPECT_EQ(frame->qryOrdrerelasjon->FieldByName(QStringLiteral("Orr_Or_ID"))->AsInteger(), 7802);
    EXPECT_EQ(frame->qryOrdrerelasjon->FieldByName(QStringLiteral("Ort_Navn"))->AsString(), QStringLiteral("Restordre"));
    // The lines of the related order are counted after the pending events have run.
    Settle();
    EXPECT_EQ(frame->qryOrdrelinje->RecordCount(), 200);
    frame->pmiAapneOrdre->trigger();
    Settle();
    // The window is looked up by class and order number, which finds it whether the command made a
    // new one or moved the one already open.
    auto* shown = qobject_cast<TOrdreForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), 7802));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->model->Value("Or_ID").toInt(), 7802);
}

// A stand-in for the receivables' ledger window with the components the order window drives:
// its refresh reads the items of the customer typed, as the plain user sees them.
class TfrmReskontroStandIn : public TfrmGenericMDIForm {
public:
    // The object names are what the order window finds the parts by, so they have to stay exactly
    // as spelled.
    TfrmReskontroStandIn()
    {
        (new QLineEdit(this))->setObjectName(QStringLiteral("edKu_Id"));
        (new QCheckBox(this))->setObjectName(QStringLiteral("cbInternKunder"));
        auto* refresh = new QPushButton(this);
        refresh->setObjectName(QStringLiteral("btnRefresh"));
        Items.setObjectName(QStringLiteral("qryReskontroPrKobling"));
        // As a child of the form the dataset can be found by name. It is also a member, and
        // members are destroyed before the QObject base deletes its children, so it has left the
        // parent by then and is not deleted twice.
        Items.setParent(this);
        Items.SetConnectionName(ostrel::db::kMainConnection);
        // Rows that point to the same item are summed into one, so an invoice and its payments
        // show as a single balance.
        Items.SetSQL(QStringLiteral("select Re_Ku_ID, Re_Kobling_Re_ID, sum(Re_Belop) as Saldo from Reskontro "
                                    "where Re_Ku_ID = cast(:Ku as integer) group by Re_Ku_ID, Re_Kobling_Re_ID order by Re_Kobling_Re_ID"));
        auto* grid = new TGrid(this, QStringLiteral("grdPrKunde"));
        PrKunde = grid->AddView(QStringLiteral("viewPrKunde"));
        connect(refresh, &QPushButton::clicked, this, [this] {
            const QString ku = findChild<QLineEdit*>(QStringLiteral("edKu_Id"))->text();
            // The note tells both which customer was typed and whether the internal-customer box
            // was ticked at the moment of the refresh. A box ticked too late would be missing from
            // it.
            Refreshed << ku + (findChild<QCheckBox*>(QStringLiteral("cbInternKunder"))->isChecked() ? QStringLiteral(" intern") : QString());
            // The query is closed before the parameter changes and opened after, so the rows are
            // those of the customer just typed.
            Items.Close();
            Items.ParamByName(QStringLiteral("Ku")).SetValue(ku.toInt());
            Items.Open();
            PrKunde->SetDataSet(&Items);
            // Grouping comes after the dataset is attached, as the group column is looked up among
            // the view's columns.
            PrKunde->SetGroupColumns({PrKunde->ColumnByFieldName(QStringLiteral("Re_Ku_ID"))});
        });
    }
    QStringList Refreshed;
    TDataSet Items;
    TGridView* PrKunde;
};

// The payment page's ledger box: the invoice's amount and what its ledger item still owes,
// the page's image once that is below half a krone, and "Gå til reskontro" on the item.
TEST_F(OrdreSiderTest, ThePaymentPageShowsWhatTheInvoiceOwesAndGoesToItsLedgerItem)
{
    TWindowRegistry::Register(QString::fromLatin1(ostrel::orders::TOrderDetailPages::kReskontroClass),
                              [] { return CreateForm<TfrmReskontroStandIn>(); });
    for (int orId : {8101, 8102, 8103}) {
        NewOrder(orId, 4);
        // Each order has one line of 2 at 100, which is 200, and with 25 % VAT 250. The line id is
        // worked out from the order number: 8101 gives 81011.
        Sql(QStringLiteral("update Ordre set Or_MvaBeregnes = 1, Or_MvaSats = 25 where Or_ID = :Or; "
                           "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats) "
                           "values (:Or * 10 + 1, :Or, '100001', 2, 2, 100, 0, 25)"),
            {{QStringLiteral("Or"), orId}});
    }
    // Invoiced the way the ledger learns of it; 8101 is paid but for 0.40, 8102 not at all.
    Sql(QStringLiteral("update Ordre set Or_Status = 12, Or_Fakturanummer = Or_ID + 880000, Or_Fakturadato = now() - interval '2 days', "
                       "Or_Forfallsdato = now() + interval '12 days' where Or_ID in (8101, 8102)"));
    // The payment is a negative amount tied to the invoice's item, which leaves 250 - 249.60 =
    // 0.40.
    Sql(QStringLiteral("insert into Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Kobling_Re_ID) "
                       "values (889101, 10002, 2, now() - interval '1 day', -249.60, 888101)"));
    // Checked before any window is opened: if the update had not made the invoice item, the sum
    // would be the payment alone.
    ASSERT_EQ(Value(QStringLiteral("select sum(Re_Belop) from Reskontro where Re_Kobling_Re_ID = 888101")).toString(), QStringLiteral("0.40"));

    struct Case {
        int Order;
        const char* Faktura;
        const char* Skyldig;
        bool Settled;
    };
    // 8101 owes 0.40, below half a krone, and counts as settled. 8102 owes everything. 8103 was
    // not invoiced, so it has an amount but an empty debt, and must not be marked as settled.
    const Case cases[] = {{8101, "250,00", "0,40", true}, {8102, "250,00", "250,00", false}, {8103, "250,00", "", false}};
    for (const Case& c : cases) {
        TOrdreForm* form = LocateOrder(c.Order);
        ASSERT_TRUE(form) << c.Order;
        Show(form, "tsBetaling");
        QTabWidget* pages = Child<QTabWidget>(form, "pcOrdre");
        ostrel::orders::TOrderDetailPages* d = form->DetailPages;
        ASSERT_TRUE(d->msqryBetaling && d->msqryBetaling->Active()) << c.Order;
        EXPECT_EQ(Child<QLabel>(form, "lblFakturabelop")->text(), QString::fromUtf8(c.Faktura)) << c.Order;
        EXPECT_EQ(Child<QLabel>(form, "lblSkyldigBelop")->text(), QString::fromUtf8(c.Skyldig)) << c.Order;
        EXPECT_EQ(!pages->tabIcon(pages->indexOf(d->Pages->Page(QStringLiteral("tsBetaling")))).isNull(), c.Settled) << c.Order;
        // Any other page will do here, as leaving the payment page is what closes its query.
        Show(form, "tsSporing");
        EXPECT_FALSE(d->msqryBetaling->Active()) << "read only while the page shows";
    }

    TOrdreForm* form = LocateOrder(8102);
    ASSERT_TRUE(form);
    Show(form, "tsBetaling");
    QPushButton* go = Child<QPushButton>(form, "btnGaaTilReskontro");
    // isVisibleTo asks whether the button would show if the form did, so the answer does not
    // depend on the form being on the screen.
    ASSERT_TRUE(go->isVisibleTo(form));
    EXPECT_EQ(go->text(), QStringLiteral("Gå til reskontro"));
    go->click();
    Settle();
    // The window the button opened, found again (and not made twice).
    auto* ledger = dynamic_cast<TfrmReskontroStandIn*>(
        TApplicationContext::Instance().OpenMdiClass(QString::fromLatin1(ostrel::orders::TOrderDetailPages::kReskontroClass)));
    ASSERT_TRUE(ledger);
    // A single entry means a single refresh, made after both the customer number and the box were
    // set.
    EXPECT_EQ(ledger->Refreshed, QStringList{QStringLiteral("10002 intern")});
    ASSERT_EQ(ledger->Items.RecordCount(), 2);
    // The customer has two open items, sorted by id. The current one is the second, so it was
    // sought out and is not just where the query opened.
    EXPECT_EQ(ledger->Items.FieldByName(QStringLiteral("Re_Kobling_Re_ID"))->AsInteger(), 888102) << "the order's own item";
    ASSERT_TRUE(ledger->PrKunde->IsGroupRow(0));
    // Row 0 is the customer's group row. It must be expanded, or the item the button went to would
    // be hidden beneath it.
    EXPECT_TRUE(ledger->PrKunde->IsExpanded(0));
}

TEST_F(OrdreSiderTest, PackagesPaymentsAndEInvoiceCodesOfTheOrderOnTheirPages)
{
    NewOrder(7901);
    TOrdreForm* form = LocateOrder(7901);
    ASSERT_TRUE(form);
    // Packages: a new row is the order's.
    Show(form, "tsSporing");
    TDataSet* kolli = form->DetailPages->qryKolli;
    ASSERT_TRUE(kolli && kolli->Active());
    // The test types a package number and a consignment number but no order. The stored row
    // belongs to 7901, so the page filled that in.
    Child<QPushButton>(form, "btnNyKolli")->click();
    kolli->FieldByName(QStringLiteral("Kol_ID"))->SetValue(QStringLiteral("SP-1"));
    kolli->FieldByName(QStringLiteral("Kol_SendingsID"))->SetValue(QStringLiteral("S-9"));
    Child<QPushButton>(form, "btnLagreKolli")->click();
    EXPECT_EQ(Value(QStringLiteral("select Kol_Or_Id from Kolli where Kol_ID = 'SP-1'")).toInt(), 7901) << Shown().toStdString();

    // Payments with their status, read while the page shows.
    Sql(QStringLiteral("insert into OrdreBetaling (Orb_Or_Id, Orb_AutorisertBelop, Orb_BekreftetBelop) values (7901, 100, 40)"));
    Show(form, "tsBetaling");
    EXPECT_FALSE(kolli->Active()) << "the page left reads nothing";
    TDataSet* betaling = form->DetailPages->qryOrdreBetaling;
    ASSERT_TRUE(betaling && betaling->Active());
    // The status is derived from the amounts: 40 confirmed of 100 authorised is a partial
    // withdrawal.
    EXPECT_EQ(betaling->FieldByName(QStringLiteral("Status"))->AsString(), QStringLiteral("Trukket delvis"));

    // E-invoice codes: one row per active code of the customer, the value typed is kept.
    Sql(QStringLiteral("insert into eFakturaKundeAttributt (Efa_ID, Efa_Ku_Id, Efa_Kode, Efa_Aktiv) "
                       "values (91, 10002, 'KOSTSTED', 1), (92, 10002, 'GAMMEL', 0)"));
    Show(form, "tsElektroniskDokument");
    TDataSet* koder = form->DetailPages->msqryeFakturaOrdre;
    ASSERT_TRUE(koder && koder->Active());
    ASSERT_EQ(koder->RecordCount(), 1);
    EXPECT_EQ(koder->FieldByName(QStringLiteral("Efa_Kode"))->AsString(), QStringLiteral("KOSTSTED"));
    // The row is there to edit although nothing was stored for the order before: it comes from the
    // customer's active code, with the value still to be filled in.
    koder->Edit();
    koder->FieldByName(QStringLiteral("Efao_Verdi"))->SetValue(QStringLiteral("4711"));
    koder->Post();
    Show(form, "tsElektroniskDokument");
    EXPECT_EQ(Value(QStringLiteral("select Efao_Verdi from eFakturaOrdre where Efao_Or_Id = 7901 and Efao_Efa_ID = 91")).toString(),
              QStringLiteral("4711"));
    // Still a single stored row: the value went to the active code, without a duplicate and
    // without a row for the inactive one.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from eFakturaOrdre where Efao_Or_Id = 7901")).toInt(), 1);
}

TEST_F(OrdreSiderTest, TheIncomingInvoiceDateOfAnEffectuatedDirectOrderIsSetByTheButton)
{
    NewOrder(8001, 4);
    NewOrder(8002);
    Sql(QStringLiteral("update Ordre set Or_Ordretype = 3 where Or_ID = 8001"));
    // The order that is not a direct one is opened first, so the page has to appear when the
    // window moves on and not just when it is made.
    TOrdreForm* form = LocateOrder(8002);
    ASSERT_TRUE(form);
    QTabWidget* pages = Child<QTabWidget>(form, "pcOrdre");
    const int index = pages->indexOf(form->DetailPages->Pages->Page(QStringLiteral("tsInngaaendeFaktura")));
    EXPECT_FALSE(pages->isTabVisible(index)) << "not a direct order";
    // The tab widget and index taken for 8002 are used on, so the test counts on the same window
    // being moved to 8001 and on the tab being hidden, not removed.
    form = LocateOrder(8001);
    ASSERT_TRUE(form);
    EXPECT_TRUE(pages->isTabVisible(index));
    EXPECT_FALSE(pages->tabIcon(index).isNull()) << "not approved yet";
    Show(form, "tsInngaaendeFaktura");
    WhenModalOf<TfrmOppdaterOr_InngFaktGodkjentDlg>([](TfrmOppdaterOr_InngFaktGodkjentDlg* dlg) {
        EXPECT_EQ(dlg->deDato->date(), QDate::currentDate()) << "none set yet";
        dlg->deDato->setDate(QDate(2025, 5, 20));
        dlg->btnOK->click();
    });
    Child<QPushButton>(form, "btnOppdaterDato")->click();
    EXPECT_EQ(OrderValue(QStringLiteral("Or_InngFaktGodkjent"), 8001).toDate(), QDate(2025, 5, 20)) << Shown().toStdString();
    // Setting the date must not move the order out of its status.
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 8001).toInt(), 4);
    // With the date set, the mark on the tab goes away without the order being opened again.
    EXPECT_TRUE(pages->tabIcon(index).isNull());
    WhenModalOf<TfrmOppdaterOr_InngFaktGodkjentDlg>([](TfrmOppdaterOr_InngFaktGodkjentDlg* dlg) {
        EXPECT_EQ(dlg->deDato->date(), QDate(2025, 5, 20));
        // The date is changed before Cancel, so there is something to discard, and May 20 must
        // still be stored afterwards.
        dlg->deDato->setDate(QDate(2025, 6, 1));
        dlg->btnCancel->click();
    });
    Child<QPushButton>(form, "btnOppdaterDato")->click();
    EXPECT_EQ(OrderValue(QStringLiteral("Or_InngFaktGodkjent"), 8001).toDate(), QDate(2025, 5, 20));
}

// "Åpne fakturakontroll..." on the incoming-invoice grid: the invoice control window on the
// control of the row.
TEST_F(OrdreSiderTest, TheIncomingInvoiceGridOpensTheInvoiceControl)
{
    // The window class has to be registered before the command asks for it.
    ostrel::receivables::registerWindows();
    NewOrder(8003, 4);
    Sql(QStringLiteral("update Ordre set Or_Ordretype = 3 where Or_ID = 8003"));
    // Two controls on the same order, and the second is the one chosen below. Opening whichever
    // comes first would be noticed.
    Sql(QStringLiteral("insert into Fakturakontrollhode (Fkh_Id, Fkh_Or_Id, Fkh_Fakturanr, Fkh_Status) values (98001, 8003, 11, 2), "
                       "(98002, 8003, 12, 2)"));
    TOrdreForm* form = LocateOrder(8003);
    ASSERT_TRUE(form);
    Show(form, "tsInngaaendeFaktura");
    TDataSet* kontroller = FindDataSetOf(form, QStringLiteral("qryFakturakontroll"));
    ASSERT_TRUE(kontroller && kontroller->Active());
    ASSERT_EQ(kontroller->RecordCount(), 2);
    kontroller->Locate(QStringLiteral("Fkh_Id"), 98002);
    // The row was changed through the dataset, so events are run to let the grid and its menu
    // follow before the command is used.
    Settle();
    auto* aapne = Child<QAction>(form, "pmiAapneFakturakontroll");
    ASSERT_TRUE(aapne);
    EXPECT_TRUE(aapne->isVisible());
    aapne->trigger();
    Settle();
    TfrmGenericMDIForm* kontroll = nullptr;
    // The window's own type is not included here, so it is found by class name among the
    // application's widgets. The cast relies on that class being derived from TfrmGenericMDIForm.
    for (QWidget* w : QApplication::allWidgets())
        if (QLatin1String(w->metaObject()->className()) == QLatin1String("TfrmFakturakontroll"))
            kontroll = static_cast<TfrmGenericMDIForm*>(w);
    ASSERT_TRUE(kontroll) << Shown().toStdString();
    EXPECT_EQ(kontroll->MainDataSet()->FieldByName(QStringLiteral("Fkh_Id"))->AsInteger(), 98002);
}

TEST_F(OrdreSiderTest, TheComputedWeightsGoIntoTheOrderAndTheHeaderShowsCalendarAndAliases)
{
    NewOrder(8101);
    Sql(QStringLiteral("update Ordre set Or_An_ID = 'ADM' where Or_ID = 8101"));
    // Nothing is delivered yet, so the weights are worked out from the 4 ordered: 4 x 250 = 1000
    // and 4 x 300 = 1200, which the order stores divided by 1000, as 1.0 and 1.2.
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) values (810101, 8101, '100001', 4, 0, 10)"));
    Sql(QStringLiteral("insert into VareDimensjoner (Vd_Va_ID, Vd_Nettovekt, Vd_BruttoVekt) values ('100001', 250, 300) "
                       "on conflict (Vd_Va_ID) do update set Vd_Nettovekt = 250, Vd_BruttoVekt = 300"));
    // The name has a space at both ends. The label shows a single space between the time and the
    // name, and keeps the trailing one.
    Sql(QStringLiteral("insert into Ressurs (Res_ID, Res_Navn) values (81, ' Montør ')"));
    Sql(QStringLiteral("insert into Planlegger (Pla_ID, Pla_Or_Id, Pla_Res_ID, Pla_Start) values (811, 8101, 81, '2025-03-07 09:05'), "
                       "(812, 8101, 81, '2025-03-08 13:00')"));
    Sql(QStringLiteral("insert into OrdreAliasType (Orat_Id, Orat_Navn) values (1, 'Nettbutikk')"));
    Sql(QStringLiteral("insert into OrdreAlias (Ora_Or_Id, Ora_System, Ora_Alias, Ora_Orat_Id) values (8101, 'WEB', 'W-81', 1)"));
    TOrdreForm* form = LocateOrder(8101);
    ASSERT_TRUE(form);
    // One line per appointment, the earlier first.
    EXPECT_EQ(Child<QLabel>(form, "lblKalender")->text(), QStringLiteral("07.03 09:05 Montør \n08.03 13:00 Montør "));

    Child<QTabWidget>(form, "pcOrdre")->setCurrentWidget(Child<QWidget>(form, "tsVektOgMaal"));
    Settle();
    Child<QPushButton>(form, "btnBrukBeregnet")->click();
    // The button both sets the weights and stores them: the order is back in browse state, with no
    // edit left open for the user to save.
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Nettovekt"), 8101).toDouble(), 1.0);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Bruttovekt"), 8101).toDouble(), 1.2);

    WhenModalOf<TfrmOrdreAliasDlg>([](TfrmOrdreAliasDlg* dlg) {
        ASSERT_EQ(dlg->qryOrdreAlias->RecordCount(), 1);
        EXPECT_EQ(dlg->qryOrdreAlias->FieldByName(QStringLiteral("Ora_Alias"))->AsString(), QStringLiteral("W-81"));
        EXPECT_EQ(dlg->qryOrdreAlias->FieldByName(QStringLiteral("Orat_Navn"))->AsString(), QStringLiteral("Nettbutikk"));
        dlg->btnLukk->click();
    });
    Child<QPushButton>(form, "btnOrdreAlias")->click();
}

} // namespace

// The line tools of the window as a user works them: the serial numbers of a returned line
// entered as a range, the complaint put on every returned line of the order, and one
// discount on every line.
TEST_F(OrdreDialogTest, SerialNumbersAComplaintForTheReturnsAndTheOrderDiscount)
{
    NewOrder(7601);
    // The article demands serial numbers and allows at most 5 % discount. Two lines are returns,
    // with negative quantities, and the middle one is a delivery, so the complaint has a line to
    // leave out.
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_OppgiSerienr, Va_MaksRabatt) values ('SN1', 'Telefon', 10, 1, 5);"
                       "insert into PosGrunn (Pos_Gr_Id, Pos_Gr_Gt_Id, Pos_Gr_Navn) values (9001, 12, 'Knust'), (9002, 3, 'Annet');"
                       "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) values "
                       "(97601, 7601, 'SN1', -3, -3, 100), (97602, 7601, 'SN1', 2, 2, 100), (97603, 7601, 'SN1', -1, -1, 100)"));
    TOrdreForm* form = LocateOrder(7601);
    ASSERT_TRUE(form);
    // The serial numbers and the complaint start from the current line, so the return of 3 is made
    // current first.
    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), 97601));

    WhenModalOf<TfrmSerienummer>([&](TfrmSerienummer* dlg) {
        // The line has -3, and the dialog asks for 3 numbers.
        EXPECT_EQ(dlg->lblAntall->text(), QStringLiteral("3"));
        // The start is typed key by key, and the end of the range follows from the quantity: 100 +
        // 3 - 1 = 102.
        QTest::keyClicks(dlg->edFra, QStringLiteral("100"));
        EXPECT_EQ(dlg->edTil->text(), QStringLiteral("102"));
        dlg->btnLeggTil->click();
        dlg->edFra->clear();
        QTest::keyClicks(dlg->edFra, QStringLiteral("103"));
        // A range of one, but the three numbers the line needs are already there. A fourth is
        // refused with a message and the list stays as it was.
        dlg->edTil->setText(QStringLiteral("103"));
        dlg->btnLeggTil->click();
        EXPECT_EQ(dlg->Numre(), (QStringList{QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("102")}));
        dlg->btnOK->click();
    });
    Child<QAction>(form, "pmiSerienummer")->trigger();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Ugyldig intervall"))) << Shown().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ols_SerieNr, ',' order by Ols_ID) from OrdrelinjeSerienummer where Ols_Ol_ID = 97601")).toString(),
              QStringLiteral("100,101,102"));

    WhenModalOf<TfrmOrdreReklamasjon>([&](TfrmOrdreReklamasjon* dlg) {
        dlg->btnOK->click(); // neither type nor reason yet: refused, the dialog stays
        Choose(dlg->cbType, 1);
        Choose(dlg->cbGrunn, 9001);
        Type(dlg->edKommentar, QStringLiteral("Knust skjerm"));
        // The box spreads the complaint from the current line to the other returns of the order.
        dlg->cbBrukPaaAlle->setChecked(true);
        dlg->btnOK->click();
    });
    Child<QAction>(form, "pmiReklamasjon")->trigger();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Du må velge status for varen"))) << Shown().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select string_agg(r.Olr_OL_ID::text || ':' || l.Pos_Rekl_Type || ':' || l.Pos_Rekl_Kommentar, ',' "
                                   "order by r.Olr_OL_ID) from Ordrelinjereklamasjon r join PosReklamasjonLinje l "
                                   "on l.Pos_Rekl_Rek_ID = r.Olr_Rekl_Rek_Id and l.Pos_Rekl_id = r.Olr_Rekl_Id"))
                  .toString(),
              QStringLiteral("97601:1:Knust skjerm,97603:1:Knust skjerm"))
        << "the returned lines, not the delivered one";

    WhenModalOf<TfrmOrdreRabattDlg>([&](TfrmOrdreRabattDlg* dlg) {
        // 100,01 lies just past the upper limit. It is refused and the dialog stays open, so the
        // same handler can go on with a valid value.
        Type(dlg->ceRabatt, QStringLiteral("100,01"));
        dlg->btnOK->click();
        Type(dlg->ceRabatt, QStringLiteral("15"));
        dlg->btnOK->click();
    });
    Child<QToolButton>(form, "btnOrdreRabatt")->click();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Gyldig rabatt intervall er mellom 0 og 100% rabatt"))) << Shown().toStdString();
    // All three lines get 15 although the article allows 5: the discount on the whole order is not
    // held back by the article's limit.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Rabatt::float8::text, ',' order by Ol_ID) from Ordrelinje where Ol_Or_ID = 7601")).toString(),
              QStringLiteral("15,15,15"))
        << "beyond the article's maximum";
}

// "Utlevering butikk" is made on its first visit and lists the order's hand-outs, each with
// its lines and what was handed out of them in total.
TEST_F(OrdreDialogTest, TheStoreHandOutsOfAnOrder)
{
    NewOrder(7701);
    // The line has no article, only a name of its own, so the page must take the text from the
    // line. The two hand-outs give 1 and 2 of the 4 ordered.
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert) values "
                       "(97701, 7701, null, 'Stol', 4, 0);"
                       "insert into OrdreDelLevering (Odl_Id, Odl_Or_Id, Odl_LeveringsDato) values "
                       "(801, 7701, '2025-03-01 10:00'), (802, 7701, '2025-03-02 11:30');"
                       "insert into OrdreDelLeveringLinje (Oll_Odl_Id, Oll_Ol_Id, Oll_Levert) values (801, 97701, 1), (802, 97701, 2)"));
    TOrdreForm* form = LocateOrder(7701);
    ASSERT_TRUE(form);
    auto* pages = Child<QTabWidget>(form, "pcOrdre");
    QWidget* page = Child<QWidget>(form, "tsUtleveringButikk");
    ASSERT_TRUE(pages && page);
    EXPECT_FALSE(page->findChild<QTreeWidget*>()) << "made on the first visit";
    pages->setCurrentWidget(page);
    auto* tree = page->findChild<QTreeWidget*>(QStringLiteral("tvDelLevering"));
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The hand-outs are listed by time, the earliest first, each as a top-level row with its lines
    // beneath.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("01.03.2025 10:00"));
    ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
    const QTreeWidgetItem* linje = tree->topLevelItem(1)->child(0);
    // After the name come the 4 ordered, the 3 handed out in total (1 + 2) and the 2 of this
    // hand-out. The total therefore covers both hand-outs, not just the one the row is under.
    EXPECT_EQ(QStringList({linje->text(2), linje->text(3), linje->text(4), linje->text(5)}),
              QStringList({QStringLiteral("Stol"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")}));
}
