// The order window's commands to outside systems as a plain user of r_OstrelUser, with the REST
// API service on loopback: pick lists sent to and cancelled in the automated warehouse and
// their counts on the lines, goods receipts of replenishment orders, the SAP export file, the
// order file, a till's goods receipt taken into the lines, the open purchases and purchase
// links of a line and the pick-shelf status of its article.
#include "ordreformtest.h"

#include "ostrel/orders/orderautostore.h"
#include "ostrel/orders/orderpurchaselinks.h"
#include "ostrel/orders/tfrmetikettfraordre.h"
#include "ostrel/orders/tfrmplukkreolstatus.h"
#include "ostrel/orders/tfrmposvaremottak.h"

#include "core/applicationpath.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/windowregistry.h"
#include "../../support/inprocessapi.h"
#include "../../support/testutil.h"

#include <QRadioButton>

using ostrel::orders::TOrderAutostoreCommands;
using ostrel::orders::TOrderPurchaseLinks;

namespace {

// The fixture writes orders and settings straight into the database with Sql, and the tests then
// open them in the order window through LocateOrder. Rows have to be in place before that call,
// since the window shows what it reads at that moment. What a test changes behind an open window
// is picked up by the next command or by an explicit Refresh.
class OrdreAutostoreTest : public OrdreFormTest {
protected:
    // An order of the firm 10002 from warehouse `fra` to warehouse `til`, with lines given as
    // (line id, article, ordered, delivered).
    void NewOrder(int orId, int fra, int til, const QList<std::tuple<int, const char*, double, double>>& lines, int status = 0)
    {
        // The two departments decide which warehouse command applies. With 1001 as the automated
        // warehouse, an order from 1000 to 1000 can be sent as a pick list, while one from 1000 to
        // 1001 replenishes the warehouse and can be announced as a goods receipt instead.
        Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Til_Ik_Ku_ID, Or_Status, "
                           "Or_Lb_ID, Or_Bb_ID, Or_Pi_ID, Or_Vu_ID) values (:Or, 10002, 1000, :Fra, :Til, :St, 1, 2, 1, 'NOK')"),
            {{QStringLiteral("Or"), orId}, {QStringLiteral("Fra"), fra}, {QStringLiteral("Til"), til}, {QStringLiteral("St"), status}});
        // The line ids are chosen by the caller, so the expectations can name them. An empty list
        // makes an order without lines, as 7992 needs for the refused label print.
        for (const auto& [olId, va, bestilt, levert] : lines)
            Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) "
                               "values (:Ol, :Or, :Va, :B, :L, 100)"),
                {{QStringLiteral("Ol"), olId}, {QStringLiteral("Or"), orId}, {QStringLiteral("Va"), QString::fromLatin1(va)},
                 {QStringLiteral("B"), bestilt}, {QStringLiteral("L"), levert}});
    }
    void Settings(const QString& assignments, const QVariantHash& params = {})
    {
        // The assignments become part of the statement text, so a value that has to be bound, such
        // as a folder path, goes in params under a placeholder. There is no where clause: every
        // row of Innstillinger is updated.
        Sql(QStringLiteral("update Innstillinger set ") + assignments, params);
        // The module's dataset holds the settings as it last read them. Without closing and
        // opening it, the window would go on with the values from before the update.
        Module()->Innstillinger->Close();
        Module()->Innstillinger->Open();
    }
    static QString LineValue(TOrdreForm* form, int olId, const char* field)
    {
        // Locate moves the window's own line dataset, so reading a value also changes the current
        // line. Tests whose command works on the current line locate that line again first.
        EXPECT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), olId)) << olId;
        const TField* f = form->model->Ordrelinje->FieldByName(QString::fromLatin1(field));
        // A null field reads as "-", which keeps a line without any warehouse count apart from one
        // whose count is 0.
        return f->IsNull() ? QStringLiteral("-") : f->AsCurrency().ToPlainString();
    }
    static QByteArray Reference(const QString& name)
    {
        // The file is opened without the text flag and returned as raw bytes, so a comparison also
        // covers line endings and the encoding of letters.
        QFile f(qEnvironmentVariable("OSTREL_TEST_DATA") + QStringLiteral("/orders/") + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "reference " << name.toStdString() << " is missing";
        return f.readAll();
    }
    static QStringList Captions(QMenu* menu)
    {
        QStringList c;
        // Separators have no caption of their own to compare, so "-" stands in for them and the
        // expected list can pin their position too.
        for (const QAction* a : menu->actions())
            c << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return c;
    }
};

TEST_F(OrdreAutostoreTest, PickListsAreSentCountedOnTheLinesAndCancelledThroughTheService)
{
    Settings(QStringLiteral("In_Autostore_Ik_Ku_Id = 1001"));
    // What remains to pick is ordered less delivered: 3 - 0 = 3 for the first line and 2 - 1 = 1
    // for the second. These are the quantities expected on the pick list below.
    NewOrder(7801, 1000, 1000, {{780101, "100001", 3, 0}, {780102, "100002", 2, 1}});
    // The commands reach the service over loopback, so it is made before the first trigger and
    // lives until the test ends.
    TInProcessApi api(FParams, FRole);
    TOrdreForm* form = LocateOrder(7801);
    ASSERT_TRUE(form);
    TOrderAutostoreCommands* c = form->Autostore;
    EXPECT_TRUE(c->actiEwcsExportPickList->isVisible());
    EXPECT_TRUE(c->actiEwcsExportPickList->isEnabled());
    EXPECT_FALSE(c->actiEwcsCreateGoodsReceival->isEnabled()) << "not a replenishment order";
    EXPECT_EQ(LineValue(form, 780101, "TilAutoPlukk"), QStringLiteral("-")) << "no pick lists yet";

    c->actiEwcsExportPickList->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Ordre sendt til EWCS for plukk"));
    // Joining the rows into one sorted string checks quantities, line ids and the number of rows
    // at once: a superfluous or doubled row would change the text.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ewcs_Pll_Original_Ol_Id || '=' || Ewcs_Pll_Antall::float8, ',' "
                                   "order by Ewcs_Pll_Original_Ol_Id) from EwcsPlukklisteLinje"))
                  .toString(),
              QStringLiteral("780101=3,780102=1"));
    // The window is not reopened after the command, so this and the counts below also show that
    // the command made it read the order again.
    EXPECT_TRUE(form->model->Value("AutoPlukk").toBool());
    EXPECT_EQ(LineValue(form, 780101, "TilAutoPlukk"), QStringLiteral("3"));
    EXPECT_EQ(LineValue(form, 780102, "TilAutoPlukk"), QStringLiteral("1"));

    // The warehouse starts the list and confirms 1; more is ordered and sent on a second
    // list: the line's counts add up over both.
    Sql(QStringLiteral("update EwcsPlukkliste set Ewcs_Pl_Status = 1"));
    // Only one line is confirmed, and with less than was sent: 1 of 3. This keeps the confirmed
    // count, AutoLevert, apart from the sent count, TilAutoPlukk.
    Sql(QStringLiteral("update EwcsPlukklisteLinje set Ewcs_Pll_BekreftetAntall = 1 where Ewcs_Pll_Original_Ol_Id = 780101"));
    // With 5 ordered and 3 already on the first list, the second list must carry 2 for the total
    // to be 5. Sending the whole remainder again would have shown 3 + 5 = 8.
    Sql(QStringLiteral("update Ordrelinje set Ol_Bestilt = 5 where Ol_ID = 780101"));
    (*Boxes)->Shown.clear();
    c->actiEwcsExportPickList->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Ordre sendt til EWCS for plukk"));
    EXPECT_EQ(LineValue(form, 780101, "TilAutoPlukk"), QStringLiteral("5"));
    EXPECT_EQ(LineValue(form, 780101, "AutoLevert"), QStringLiteral("1"));

    // Only the list not started is cancelled; then none is left to cancel.
    (*Boxes)->Shown.clear();
    c->actiEwcsAbortPicklist->trigger();
    // The first trigger removes the second list, and this one finds only the started list. Shown()
    // joins the texts of both boxes with "|", so one comparison covers the two answers in their
    // order.
    c->actiEwcsAbortPicklist->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Plukkliste avbrutt. Det kan ta opp til 5min før EWCS bekrefter plukklisten som slettet. I "
                                      "mellomtiden kan det være plukklisten blir startet, og dermed ikke kan slettes.|Ingen "
                                      "plukklister avbrutt. Plukklister som er startet kan ikke avbrytes"));
    // The started list is the one left, and its 3 pieces still count against the line in the next
    // step.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from EwcsPlukkliste where Ewcs_Pl_Original_Or_Id = 7801")).toInt(), 1);

    // Nothing left to pick: the service's refusal is the user's error, not a success.
    Sql(QStringLiteral("update Ordrelinje set Ol_Bestilt = 1 where Ol_ID = 780101"));
    (*Boxes)->Shown.clear();
    // The order is now for 1 while the started list covers 3, so nothing remains for the first
    // line, and the second line was already sent in full.
    c->actiEwcsExportPickList->trigger();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Ordre 7801 har ingen varer som gjenstår å plukke"))) << Shown().toStdString();
    EXPECT_FALSE(Shown().contains(QStringLiteral("Ordre sendt"))) << Shown().toStdString();
}

TEST_F(OrdreAutostoreTest, AReplenishmentOrderAnnouncesItsGoodsAndAClearedSettingHidesTheWarehouse)
{
    Settings(QStringLiteral("In_Autostore_Ik_Ku_Id = 1001"));
    // The order goes to department 1001, the one the setting names as the automated warehouse, and
    // that makes it a replenishment order.
    NewOrder(7811, 1000, 1001, {{781101, "100001", 4, 0}});
    // Picked 3 differs from ordered 4, so the sum of 3 expected below shows that the announcement
    // follows what was picked.
    Sql(QStringLiteral("update Ordrelinje set Ol_Plukket = 3 where Ol_ID = 781101"));
    NewOrder(7812, 1000, 1000, {{781201, "100001", 2, 0}});
    // The pick list is written directly, without the service, so that 7812 has counts to show. The
    // "-" expected at the end then comes from the cleared setting and not from a lack of data.
    Sql(QStringLiteral("insert into EwcsPlukkliste (Ewcs_Pl_Id, Ewcs_Pl_Original_Or_Id) values (781200, 7812)"));
    Sql(QStringLiteral("insert into EwcsPlukklisteLinje (Ewcs_Pll_Ewcs_Pl_Id, Ewcs_Pll_Original_Ol_Id, Ewcs_Pll_Antall) "
                       "values (781200, 781201, 2)"));
    TInProcessApi api(FParams, FRole);
    TOrdreForm* form = LocateOrder(7811);
    ASSERT_TRUE(form);
    TOrderAutostoreCommands* c = form->Autostore;
    EXPECT_TRUE(c->actiEwcsCreateGoodsReceival->isEnabled());
    EXPECT_FALSE(c->actiEwcsExportPickList->isEnabled());
    EXPECT_FALSE(Child<TGridView>(form, "viewOrdrelinje")->ColumnByFieldName(QStringLiteral("Ol_Levert"))->Editing())
        << "the warehouse counts what it receives";
    c->actiEwcsCreateGoodsReceival->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Ordre sendt til EWCS"));
    EXPECT_EQ(Value(QStringLiteral("select sum(Ewcs_Vml_AntallForventet)::float8 from EwcsVaremottakLinje where Ewcs_Vml_Ol_Id = 781101"))
                  .toDouble(),
              3);
    // The receipt rows were written by the service, outside the window's line dataset, so the
    // lines are read again before the column is compared.
    form->model->Ordrelinje->Refresh();
    EXPECT_EQ(LineValue(form, 781101, "TilAutoPlukk"), QStringLiteral("3")) << "the column shows the goods expected";

    // The same order's counts once the setting is gone: no commands, no counts, no column.
    Settings(QStringLiteral("In_Autostore_Ik_Ku_Id = null"));
    TOrdreForm* other = LocateOrder(7812);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->Autostore->actiEwcsExportPickList->isVisible());
    // With no warehouse to count the goods, the delivered column can be typed in again, the
    // reverse of what held for the replenishment order.
    EXPECT_TRUE(Child<TGridView>(other, "viewOrdrelinje")->ColumnByFieldName(QStringLiteral("Ol_Levert"))->Editing());
    EXPECT_EQ(LineValue(other, 781201, "TilAutoPlukk"), QStringLiteral("-"));
    EXPECT_FALSE(other->model->Ordrelinje->FieldByName(QStringLiteral("AutoLevert"))->Visible);
}

TEST_F(OrdreAutostoreTest, TheSapExportWritesTheOrderFileOfTheServiceOrSaysItFailed)
{
    // Declared before the service and the guardless rest of the test, the folder is removed last,
    // as locals are destroyed in reverse order.
    QTemporaryDir mappe;
    Settings(QStringLiteral("In_InstallasjonNavn = 'Sorvex', In_SapEksportMappe = null"));
    // One line is partly delivered and the other has a quantity with a decimal, so the reference
    // file pins how both are written.
    NewOrder(7901, 1000, 1000, {{790101, "100001", 3, 1}, {790102, "100002", 2.5, 0}});
    TInProcessApi api(FParams, FRole);
    TOrdreForm* form = LocateOrder(7901);
    ASSERT_TRUE(form);
    QAction* sap = Child<QAction>(form, "actiSorvexSendToSap");
    ASSERT_TRUE(sap->isVisible());
    sap->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Ukjent feil under sending til SAP export")) << "no export folder";
    // Only the setting changes between the two triggers. The same open window has to find the
    // folder, so the command must look it up when it runs and not when the window is made.
    Settings(QStringLiteral("In_SapEksportMappe = :M"), {{QStringLiteral("M"), mappe.path()}});
    (*Boxes)->Shown.clear();
    sap->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Ordre sendt til SAP export"));
    EXPECT_EQ(ReadFile(mappe.filePath(QStringLiteral("Sap_7901.txt"))), Reference(QStringLiteral("sap_7901.txt")));
}

TEST_F(OrdreAutostoreTest, TheOrderFileHasItsFieldsInTheAnsiCodePage)
{
    QTemporaryDir mappe;
    // The order file is written below the application folder. Pointing that at a temporary folder
    // keeps the file out of the real one and lets it vanish with the test.
    ResetApplicationFolder(mappe.filePath(QStringLiteral("Ostrel")));
    // The guard runs also when an ASSERT leaves the test early. Without it later tests would work
    // with a folder that no longer exists.
    const auto restore = qScopeGuard([] { ResetApplicationFolder(); });
    // Å and å take one byte in the ANSI code page but two in UTF-8, so a file in the wrong
    // encoding differs from the reference in its bytes.
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn) values ('BLÅ-1', 'Blå kopp') on conflict do nothing"));
    // The article has two EAN13 aliases, the higher number inserted first, and a LEVNR alias with
    // a letter outside ASCII. The reference file thereby also pins how the aliases end up in the
    // file.
    Sql(QStringLiteral("insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('7070000000019', 'BLÅ-1', 'EAN13'), "
                       "('7070000000002', 'BLÅ-1', 'EAN13'), ('LEV-Ø', 'BLÅ-1', 'LEVNR')"));
    NewOrder(7951, 1000, 1000, {{795101, "100001", 2, 0}, {795103, "100002", 1, 0}});
    // This line is inserted after 795103 although its id is lower, so the order of insertion and
    // the order of ids differ. The quantity 1234.5 has both thousands and a decimal to format.
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Pris) values (795102, 7951, 'BLÅ-1', 1234.5, 10)"));
    TOrdreForm* form = LocateOrder(7951);
    ASSERT_TRUE(form);
    (*Boxes)->Answers = {TModalResult::mrNo};
    // LagOrdreFil ends by asking whether to send the file by e-mail, so the answer No has to be
    // queued before the call.
    const QString path = form->Autostore->LagOrdreFil();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Ordre_7951.txt"));
    EXPECT_EQ(QFileInfo(path).dir().dirName(), QStringLiteral("Bestillinger"));
    EXPECT_EQ(ReadFile(path), Reference(QStringLiteral("ordre_7951.txt")));
    EXPECT_EQ(Shown(), QStringLiteral("Filen %1 er opprettet. Vil du sende den som vedlegg med e-post?").arg(QDir::toNativeSeparators(path)));
}

TEST_F(OrdreAutostoreTest, ATillsGoodsReceiptIsTakenIntoTheLinesAndSetOff)
{
    // The same article stands on two lines, of 2 and 1 ordered, so the test can tell which of them
    // takes the receipt.
    NewOrder(7961, 1000, 1000, {{796101, "100001", 2, 0}, {796102, "100001", 1, 0}});
    // The receipt carries the order's number as its reference and has no POS_VM_MOTREGNET, so it
    // counts as not yet set off and is listed for choosing.
    Sql(QStringLiteral("insert into PosVareMottak (POS_VM_ID, POS_VM_Op_Ik_Ku_ID, POS_VM_Op_KasseNr, POS_VM_OP_ID, POS_VM_REFERANSE) "
                       "values (21, 1000, '1', 5, '7961')"));
    Sql(QStringLiteral("insert into PosVareMottakLinje (POS_VML_VM_ID, POS_VML_Op_Ik_Ku_ID, POS_VML_Op_KasseNr, POS_VML_VA_ID, "
                       "POS_VML_ANTALL) values (21, 1000, '1', '100001', 2), (21, 1000, '1', '100002', 1)"));
    // The figure is taken after the order was inserted, so it includes the order's own
    // reservations. Comparing against it later keeps the test free of whatever stock the database
    // already holds.
    const double iOrdre = Value(QStringLiteral("select coalesce(sum(Bh_I_Ordre), 0)::float8 from Beholdning "
                                               "where Bh_Va_Id = '100001' and Bh_Ik_Ku_Id = 1000")).toDouble();
    TOrdreForm* form = LocateOrder(7961);
    ASSERT_TRUE(form);
    // The handler is set before the trigger because the dialog is modal: the trigger does not
    // return until something has closed it.
    WhenModalOf<TfrmPosVaremottak>([](TfrmPosVaremottak* dlg) {
        ASSERT_TRUE(dlg->qryPosVaremottak->Locate(QStringLiteral("POS_VM_ID"), 21));
        dlg->btnOK->click();
    });
    (*Boxes)->Answers = {TModalResult::mrYes};
    Child<QAction>(form, "dxBtnVaremottakFraOstrelPOS")->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Varenummer 100002 finnes ikke i ordren, og legges til.|Skal varemottaket oppdateres som fullført ?"));
    // Sorted by article and then line id, this reads 796101=0 and 796102=2. The whole receipt of 2
    // went to the line of 1 ordered, and 100002 was added as a new line.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID || '=' || Ol_Levert::float8, ',' order by Ol_Va_ID, Ol_ID) "
                                   "from Ordrelinje where Ol_Or_ID = 7961"))
                  .toString(),
              QStringLiteral("100001=0,100001=2,100002=1"));
    // A reservation ends at zero and does not turn negative: the line of 1 ordered and 2 delivered
    // frees 1, not 2, and the untouched line keeps its 2.
    EXPECT_EQ(Value(QStringLiteral("select coalesce(sum(Bh_I_Ordre), 0)::float8 from Beholdning "
                                   "where Bh_Va_Id = '100001' and Bh_Ik_Ku_Id = 1000")).toDouble(),
              iOrdre - 1)
        << "the line of 1 ordered took 2: its reservation of 1 is gone";
    EXPECT_FALSE(Value(QStringLiteral("select POS_VM_MOTREGNET from PosVareMottak where POS_VM_ID = 21")).isNull());
    EXPECT_EQ(form->model->Ordrelinje->RecordCount(), 3) << "the window shows the new line";
}

TEST_F(OrdreAutostoreTest, ALineShowsTheOpenPurchasesOfItsArticleAndItsTieIsRemoved)
{
    NewOrder(7971, 1000, 1000, {{797101, "100001", 2, 0}, {797102, "100002", 1, 0}});
    Sql(QStringLiteral("insert into Bestilling (Be_ID, Be_Status) values (97101, 1), (97102, 3)"));
    // What is open is ordered less delivered, so the first line leaves 10 - 4 = 6. The second has
    // no date and a quantity long enough to show the thousands separators.
    Sql(QStringLiteral("insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Levert, Bl_Status, "
                       "Bl_ForventetInnDato, Bl_Ol_Id) values "
                       "(9710101, 97101, '100001', 10, 4, 1, '2025-05-01', 797101), "
                       "(9710102, 97101, '100001', 12345678, 0, 1, null, null), "
                       "(9710103, 97101, '100001', 5, 5, 1, '2025-05-02', null), "  // delivered in full
                       "(9710201, 97102, '100001', 9, 0, 1, '2025-05-03', null)")); // its purchase is closed
    TOrdreForm* form = LocateOrder(7971);
    ASSERT_TRUE(form);
    TOrderPurchaseLinks* p = form->PurchaseLinks;
    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), 797101));
    // The entries are built in answer to this signal. Emitting it fills the menu without opening
    // it on the screen, where it would wait for the user.
    emit p->IBestillingPopupMenu->aboutToShow();
    // The amount is padded on the left to ten characters, and a longer one is not cut. Thousands
    // are parted by a no-break space, and the line without a date comes last with its date left
    // blank.
    EXPECT_EQ(Captions(p->IBestillingPopupMenu),
              (QStringList{QStringLiteral("Bestillinger av: 100001"), QStringLiteral("-"),
                           QStringLiteral("      6,00   01.05.2025"), QStringLiteral("12\u00A0345\u00A0678,00   ")}));
    emit p->pmiBestillingSub->aboutToShow();
    EXPECT_TRUE(p->actiFriKobleFraBestilling->isEnabled());

    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    p->actiFriKobleFraBestilling->trigger();
    EXPECT_EQ(Value(QStringLiteral("select Bl_Ol_Id from Bestillingslinje where Bl_Id = 9710101")).toInt(), 797101);
    p->actiFriKobleFraBestilling->trigger();
    EXPECT_TRUE(Value(QStringLiteral("select Bl_Ol_Id from Bestillingslinje where Bl_Id = 9710101")).isNull());
    // Whether the command is enabled is worked out when the submenu is about to show, so the
    // signal is sent again after the tie was removed.
    emit p->pmiBestillingSub->aboutToShow();
    EXPECT_FALSE(p->actiFriKobleFraBestilling->isEnabled());

    // An article without open purchases: an empty menu.
    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), 797102));
    // The menu still holds the entries of the previous article, so an empty list here shows that
    // they are cleared before new ones are looked for.
    emit p->IBestillingPopupMenu->aboutToShow();
    EXPECT_TRUE(p->IBestillingPopupMenu->actions().isEmpty());
}

TEST_F(OrdreAutostoreTest, ThePickShelfStatusMarksALocationEmptyAndWarnsWithoutOne)
{
    // Demo shelf B01 of the main department 1000 is a picking shelf holding 100010.
    NewOrder(7981, 1000, 1000, {{798101, "100010", 2, 0}});
    // The same article, but in department 1001, where it has no picking shelf.
    NewOrder(7982, 1001, 1001, {{798201, "100010", 2, 0}});
    TOrdreForm* form = LocateOrder(7981);
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), 798101));
    // Starting at -1 keeps a dialog that did not open apart from one that opened without rows.
    int rows = -1;
    WhenModalOf<TfrmPlukkReolStatus>([&rows](TfrmPlukkReolStatus* dlg) {
        rows = dlg->qryVareReol->RecordCount();
        // The double click is what marks the location as empty. It works on the current row, which
        // is the single one found.
        emit dlg->viewVareReol->RowDoubleClicked();
        dlg->btnLukk->click();
    });
    form->PurchaseLinks->Statusplukkreol1->trigger();
    EXPECT_EQ(rows, 1) << Shown().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select Vr_Status from VareReol where Vr_Ro_ID = 'B01' and Vr_Va_ID = '100010'")).toInt(), 1);

    TOrdreForm* other = LocateOrder(7982);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), 798201));
    (*Boxes)->Shown.clear();
    // No dialog handler is set here, as the command is expected to stop at the message.
    other->PurchaseLinks->Statusplukkreol1->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Varen har ikke plukk-plassering, velg \"status plassering...\" for å tilordne reol"));
}

// The label window of the reports, as the order hands it its lines.
struct TFakeLabels : QWidget, IArticleLabelsFromGrid {
    using QWidget::QWidget;
    void PrintFromGrid(QObject* view, const QString& article, const QString& quantity, const QString& supplier) override
    {
        // Grid name and column names are recorded, not the values of the lines: the label window
        // gets the view and reads the rows from it by these names.
        Calls << QStringList{view ? view->objectName() : QString(), article, quantity, supplier}.join(QLatin1Char('|'));
    }
    // The window is made by the registry's factory and the test holds no pointer to it, so the
    // calls are collected in a static list.
    static inline QStringList Calls;
};

TEST_F(OrdreAutostoreTest, LabelsOfTheLinesTakeTheQuantityChosen)
{
    // The order window asks the registry for this class name, so the fake must be registered
    // before the command is triggered.
    TPartRegistry::Register(QStringLiteral("TfrmVareEtikett"), [](QWidget* owner) -> QWidget* { return new TFakeLabels(owner); });
    NewOrder(7991, 1000, 1000, {{799101, "100001", 2, 1}});
    NewOrder(7992, 1000, 1000, {});
    TOrdreForm* empty = LocateOrder(7992);
    ASSERT_TRUE(empty);
    QAction* etiketter = Child<QAction>(empty, "dxBtnEtiketter");
    ASSERT_TRUE(etiketter->isVisible());
    etiketter->trigger();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Du kan ikke skrive ut, fordi det er ingen varelinjer registrert"))) << Shown().toStdString();

    TOrdreForm* form = LocateOrder(7991);
    ASSERT_TRUE(form);
    // The last case, quantity typed by hand, hands over an empty column name, so the label window
    // gets no quantity column to read.
    const struct {
        const char* radio; // nullptr: the default
        const char* quantity;
    } cases[] = {{nullptr, "OL_Levert"}, {"rbBestilt", "OL_Bestilt"}, {"rbManuelt", ""}};
    for (const auto& c : cases) {
        WhenModalOf<TfrmEtikettFraOrdre>([&c](TfrmEtikettFraOrdre* dlg) {
            // The cases run one after the other on the same window, so this also checks that an
            // earlier choice is not remembered.
            EXPECT_TRUE(dlg->rbLevert->isChecked());
            if (c.radio)
                dlg->findChild<QRadioButton*>(QString::fromLatin1(c.radio))->setChecked(true);
            dlg->btnOK->click();
        });
        Child<QAction>(form, "dxBtnEtiketter")->trigger();
    }
    // Cancel must not reach the label window: the expected list below has three calls for four
    // dialogs.
    WhenModalOf<TfrmEtikettFraOrdre>([](TfrmEtikettFraOrdre* dlg) { dlg->btnCancel->click(); });
    Child<QAction>(form, "dxBtnEtiketter")->trigger();
    EXPECT_EQ(TFakeLabels::Calls, (QStringList{QStringLiteral("viewOrdrelinje|OL_Va_ID|OL_Levert|LevVareNr"),
                                               QStringLiteral("viewOrdrelinje|OL_Va_ID|OL_Bestilt|LevVareNr"),
                                               QStringLiteral("viewOrdrelinje|OL_Va_ID||LevVareNr")}));
}

// The shelf window of the store area, as the pick-shelf check opens it.
struct TFakeShelves : QWidget, IArticleInDepartment {
    using QWidget::QWidget;
    // The call is passed on to OnShow, which the test fills in before the window is opened;
    // calling an empty std::function throws.
    void ShowMe(const QString& vaId, int ikKuId) override { OnShow(vaId, ikKuId); }
    static inline std::function<void(const QString&, int)> OnShow;
};

TEST_F(OrdreAutostoreTest, ThePickShelfCheckOffersShelvesWhereALocationIsMissing)
{
    TPartRegistry::Register(QStringLiteral("TVelgReolForm"), [](QWidget* owner) -> QWidget* { return new TFakeShelves(owner); });
    QStringList shelves;
    TFakeShelves::OnShow = [this, &shelves](const QString& vaId, int ikKuId) {
        shelves << QStringLiteral("%1@%2").arg(vaId).arg(ikKuId);
        // The user gives the article a picking location.
        Sql(QStringLiteral("insert into VareReol (Vr_Ro_ID, Vr_Ro_Ik_Ku_Id, Vr_Va_ID) values ('B01', 1000, :V)"), {{QStringLiteral("V"), vaId}});
    };
    // Demo article 100001 lies on bulk shelf A01 only, 100010 on picking shelf B01 only.
    NewOrder(7985, 1000, 1000, {{798501, "100001", 1, 0}, {798502, "100010", 1, 0}});
    TOrdreForm* form = LocateOrder(7985);
    ASSERT_TRUE(form);
    QAction* check = form->PurchaseLinks->actiStatusPlassering;
    int shown = 0;
    // Called before each check that should open the pick-shelf window. The counter then shows
    // whether it opened at all, which the expectations inside the handler cannot tell.
    const auto expectWindow = [this, &shown] {
        WhenModalOf<TfrmPlukkReolStatus>([&shown](TfrmPlukkReolStatus* dlg) {
            ++shown;
            EXPECT_EQ(dlg->qryVareReol->FieldByName(QStringLiteral("Vr_Ro_ID"))->AsString(), QStringLiteral("B01"));
            dlg->btnLukk->click();
        });
    };

    // No picking location: declined, nothing is shown.
    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), 798501));
    (*Boxes)->Answers = {TModalResult::mrNo};
    check->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Varen har ingen plukk-plassering. ønsker du å oppgi en plassering?"));
    EXPECT_EQ(shown, 0);
    // Accepted: the shelf window gives one, and the pick-shelf window shows it.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    expectWindow();
    // The location is inserted while the shelf window is shown, so the check has to look up the
    // shelves again afterwards to find B01.
    check->trigger();
    EXPECT_EQ(shelves, QStringList{QStringLiteral("100001@1000")});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(form->model->Ordrelinje->FieldByName(QStringLiteral("Ol_ID"))->AsInteger(), 798501) << "the line stays current";

    // A picking location without a bulk one: asked about the bulk location.
    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), 798502));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrNo};
    expectWindow();
    // Declining the bulk location does not stop the command: the article already has a picking
    // location, so its window opens all the same and the count goes to 2.
    check->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Varen har ingen støt-plassering. ønsker du å oppgi en plassering?"));
    EXPECT_EQ(shown, 2);
}

} // namespace
