// Picking an order by scanner in the order window, as a plain user of r_OstrelUser: scans
// through the frame's scan box add to the delivered quantities of the lines and are saved, a
// wrong quantity is asked about and logged, unknown and foreign articles warn with their
// sound, long and typed-in codes are read as the worker means them, and a delivery scanned
// here meets another user's effectuation through the database only.
#include "ordreformtest.h"

#include "ostrel/orders/plukkscannerrules.h"
#include "ostrel/orders/scansounds.h"
#include "ostrel/orders/tfraordreplukkscanner.h"
#include "ostrel/orders/tfrmekstralevertdlg.h"
#include "ostrel/orders/tfrmfeilkvantumlevertdlg.h"
#include "ostrel/orders/tfrmhentibutikkordrelinkdlg.h"
#include "ostrel/orders/tfrmnumpad.h"

namespace {

using namespace ostrel::orders;

// Drives the order window with real key presses and clicks, then checks the outcome mostly by
// reading the tables back with SQL instead of trusting the widgets. The fixture seeds its rows
// before the connection is made and swaps in a sound player that records names in Sounds.
// OpenPicking yields the scanner frame, Scan feeds it a code, and Levert reads the saved quantity
// of a line. A test that expects a dialog has to arm WhenModalOf before the Scan that raises it.
// After changing lines by SQL behind an open form, the form's dataset must be refreshed.
class PlukkScannerTest : public OrdreFormTest {
protected:
    void BeforeConnect() override
    {
        OrdreFormTest::BeforeConnect();
        // Packages linked to a store order become lines of the miscellaneous article; linked
        // internet orders go through the transit department.
        Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn) values ('DIV', 'Diverse');"
                           "update Innstillinger set In_Diverse_Va_ID = 'DIV', In_Transitt_Ik_Ku_Id = 1001"));
    }
    void SetUp() override
    {
        OrdreFormTest::SetUp();
        // The setter hands back the player it replaces, which is kept for TearDown. The lambda
        // captures this fixture, so it must not stay installed after the fixture is gone.
        FForrigeSpiller = SetScanSoundPlayer([this](const QString& name) { Sounds << name; });
        // Order 1: 100001 ordered 4, 100010 ordered 2.
        Sql(QStringLiteral("update Ordrelinje set Ol_Bestilt = 2 where Ol_ID = 2"));
    }
    void TearDown() override
    {
        SetScanSoundPlayer(FForrigeSpiller);
        OrdreFormTest::TearDown();
    }
    // The order window on order 1 with "Plukk med scanner" on.
    TfraOrdrePlukkScanner* OpenPicking(int orId = 1)
    {
        Form = LocateOrder(orId);
        // EXPECT with an early return is used because ASSERT macros return without a value and
        // cannot compile in a function that returns a pointer. Callers assert on the returned
        // frame instead.
        EXPECT_TRUE(Form);
        if (!Form)
            return nullptr;
        Form->Lines->actiPlukkMedScanner->setChecked(true);
        auto* frame = Child<TfraOrdrePlukkScanner>(Form, "fraOrdrePlukkScanner");
        // isVisibleTo asks whether the widget would show if the form did, so the check does not
        // depend on the form itself being on screen. The scanner frame must replace the ordinary
        // line grid, not sit beside it.
        EXPECT_TRUE(frame && frame->isVisibleTo(Form));
        EXPECT_FALSE(Child<QWidget>(Form, "dbgOrdrelinje")->isVisibleTo(Form));
        return frame;
    }
    // Types the code into the scan box and presses Enter, as the scanner does.
    void Scan(TfraOrdrePlukkScanner* frame, const QString& code)
    {
        // Leftover text would otherwise be joined to the new code and read as one longer barcode.
        frame->teStrekkode->clear();
        QTest::keyClicks(frame->teStrekkode, code);
        QTest::keyClick(frame->teStrekkode, Qt::Key_Return);
        Settle();
    }
    QString Levert(int olId)
    {
        // trim_scale drops trailing zeros, so a stored 1.00 compares as "1" whatever the column's
        // scale. Reading the table proves that the quantity was saved, not just held in the form.
        return Value(QStringLiteral("select trim_scale(Ol_Levert)::text from Ordrelinje where Ol_ID = :L"), {{QStringLiteral("L"), olId}})
            .toString();
    }
    // Sounds accumulate over a whole test, so comparing the full list also proves that no other
    // sound was played.
    QStringList Sounds;
    TOrdreForm* Form = nullptr;

private:
    TScanSoundPlayer FForrigeSpiller;
};

TEST_F(PlukkScannerTest, EachScanAddsToTheLineAndAWrongQuantityIsAskedAndLogged)
{
    // Two rounds of the same scans: the excess quantity is accepted in the first and refused in
    // the second.
    for (const bool godta : {true, false}) {
        SCOPED_TRACE(godta);
        // The second round must start from zero and an empty log, or the first round's accepted 3
        // would carry over.
        Sql(QStringLiteral("update Ordrelinje set Ol_Levert = 0 where Ol_Or_ID = 1; delete from feillogg"));
        TfraOrdrePlukkScanner* frame = OpenPicking();
        ASSERT_TRUE(frame);
        ASSERT_TRUE(frame->cbAutoLevert->isChecked());
        Form->model->Ordrelinje->Refresh();
        Scan(frame, QStringLiteral("100010"));
        EXPECT_EQ(Levert(2), QStringLiteral("1")) << Shown().toStdString();
        Scan(frame, QStringLiteral("100010"));
        EXPECT_EQ(Levert(2), QStringLiteral("2"));
        EXPECT_TRUE(frame->teStrekkode->text().isEmpty());
        EXPECT_EQ(frame->edLevert->text(), QStringLiteral("1"));

        // The third: 3 against 2.
        QString forventet, plukket;
        // The dialog is modal, so the handler is armed before the scan that opens it. It copies
        // the labels out because they are checked after the dialog has closed.
        WhenModalOf<TfrmFeilKvantumLevertDlg>([&](TfrmFeilKvantumLevertDlg* dlg) {
            forventet = dlg->lblForventet->text();
            plukket = dlg->lblPlukket->text();
            QTest::keyClick(dlg, godta ? Qt::Key_O : Qt::Key_A);
        });
        Scan(frame, QStringLiteral("100010"));
        // The dialog compares totals, not scans: 2 ordered against 2 already delivered plus 1 now,
        // which is 3,00.
        EXPECT_EQ(forventet, QStringLiteral("2,00"));
        EXPECT_EQ(plukket, QStringLiteral("3,00"));
        EXPECT_EQ(Sounds, QStringList{QStringLiteral("item_not_found")});
        EXPECT_EQ(Levert(2), godta ? QStringLiteral("3") : QStringLiteral("2"));
        // string_agg over no rows gives null, which reads as an empty string, so a refused
        // quantity must leave no log row. A second row would show up after a '|'.
        EXPECT_EQ(Value(QStringLiteral("select string_agg(Fg_Tekst, '|') from feillogg")).toString(),
                  godta ? QStringLiteral("Feilplukk ordre 1: Skal levere: 2,00 Levert: 3,00") : QString());
        EXPECT_EQ(Levert(1), QStringLiteral("0"));
        // Without this the second round would find two sounds in the list and fail.
        Sounds.clear();
        CloseWindows();
    }
}

// The line has 4 ordered and the article 6 to a unit, so the rules give different numbers:
// delivering as ordered gives 4, not 6, while a plain scan gives 0 + 6 = 6. Two returned scans
// give 0 - 6 - 6 = -12.
TEST_F(PlukkScannerTest, WhatOneScanDelivers)
{
    Sql(QStringLiteral("update Vare set Va_AntPrEnhet = 6 where Va_ID = '100001'"));
    const struct {
        const char* name;
        bool leveringLikBestilt, retur;
        int scans;
        const char* levert;
    } cases[] = {
        {"Levert=Bestilt delivers the whole order at once", true, false, 1, "4"},
        {"six to a unit: each scan adds six", false, false, 1, "6"},
        {"returned: each scan takes six back", false, true, 2, "-12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sql(QStringLiteral("update Ordrelinje set Ol_Levert = 0 where Ol_Or_ID = 1"));
        TfraOrdrePlukkScanner* frame = OpenPicking();
        ASSERT_TRUE(frame);
        Form->model->Ordrelinje->Refresh();
        frame->cbDeliverAsOrdered->setChecked(c.leveringLikBestilt);
        frame->cbRetur->setChecked(c.retur);
        // More than ordered is asked about: accepted here.
        for (int i = 0; i < c.scans; ++i) {
            // Armed anew for each scan, since the handler has to be in place before the dialog can
            // block. No check requires the dialog to appear; the saved quantity is what counts.
            WhenModalOf<TfrmFeilKvantumLevertDlg>([](TfrmFeilKvantumLevertDlg* dlg) { QTest::keyClick(dlg, Qt::Key_O); });
            Scan(frame, QStringLiteral("100001"));
        }
        EXPECT_EQ(Levert(1), QString::fromLatin1(c.levert)) << Shown().toStdString();
        // The quantity box must return to the starting value that belongs to the return switch, so
        // the next scan starts from the right sign.
        EXPECT_EQ(frame->edLevert->text(), StartAntall(c.retur));
        frame->cbDeliverAsOrdered->setChecked(false);
        frame->cbRetur->setChecked(false);
        CloseWindows();
    }
}

TEST_F(PlukkScannerTest, AnArticleNotOnTheOrderIsAddedOnlyWhenTheWorkerSaysSo)
{
    TfraOrdrePlukkScanner* frame = OpenPicking();
    ASSERT_TRUE(frame);
    // Packs every line of the order into one string as article:ordered/delivered/status. The
    // coalesce matters: joining a null status would make the whole row null, and string_agg would
    // skip it. Sorting by Ol_ID puts an added line last.
    const auto linjer = [&] {
        return Value(QStringLiteral("select string_agg(Ol_Va_ID || ':' || trim_scale(Ol_Bestilt) || '/' || trim_scale(Ol_Levert) || "
                                    "'/' || coalesce(Ol_Status, 0), ',' order by Ol_ID) from Ordrelinje where Ol_Or_ID = 1"))
            .toString();
    };
    const QString foer = linjer();
    QString vare;
    WhenModalOf<TfrmEkstraLevertDlg>([&](TfrmEkstraLevertDlg* dlg) {
        vare = dlg->lblVare->text();
        QTest::keyClick(dlg, Qt::Key_A);
    });
    Scan(frame, QStringLiteral("100002"));
    EXPECT_EQ(Sounds, QStringList{QStringLiteral("item_not_in_order")});
    EXPECT_TRUE(vare.startsWith(QStringLiteral("100002 "))) << vare.toStdString();
    // Comparing with the snapshot taken before the scan proves that refusing neither adds a line
    // nor touches the existing ones.
    EXPECT_EQ(linjer(), foer);
    EXPECT_EQ(frame->edLevert->text(), QStringLiteral("1"));

    WhenModalOf<TfrmEkstraLevertDlg>([](TfrmEkstraLevertDlg* dlg) { dlg->btnOK->click(); });
    Scan(frame, QStringLiteral("100002"));
    // The old lines are unchanged and one is appended with 0 ordered, 1 delivered and status 1.
    EXPECT_EQ(linjer(), foer + QStringLiteral(",100002:0/1/1")) << Shown().toStdString();
}

TEST_F(PlukkScannerTest, UnknownLongAndMistypedCodes)
{
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn) values ('12345678', 'Lang kode')"));
    // Five are ordered so that the deliveries below, which reach 3 at most, stay clear of the
    // wrong-quantity question.
    Sql(QStringLiteral("insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) values (1, '12345678', 5, 0, 10)"));
    TfraOrdrePlukkScanner* frame = OpenPicking();
    ASSERT_TRUE(frame);
    const int olId = Value(QStringLiteral("select Ol_ID from Ordrelinje where Ol_Va_ID = '12345678'")).toInt();

    // Unknown: the sound, the message, nothing written.
    Scan(frame, QStringLiteral("999999"));
    EXPECT_EQ(Sounds, QStringList{QStringLiteral("item_not_found")});
    EXPECT_TRUE(Shown().contains(QStringLiteral("Varenummeret ble ikke funnet (999999)"))) << Shown().toStdString();
    EXPECT_EQ(Levert(1), QStringLiteral("0"));

    // 24 characters: characters 8 to 20 are five zeros and the article number.
    Scan(frame, QStringLiteral("1234567") + QStringLiteral("0000012345678") + QStringLiteral("9999"));
    // The code is 7 + 13 + 4 characters; the middle part 0000012345678 loses its five zeros and
    // becomes 12345678, and the line goes from 0 to 1.
    EXPECT_EQ(Levert(olId), QStringLiteral("1")) << Shown().toStdString();

    // A code with "37" at characters 17 and 18: the article is its 13 characters from the third,
    // here an alias of the article; the line found takes its unit quantity.
    Sql(QStringLiteral("insert into Varealias (Vr_ID, Vr_Va_ID) values ('0000012345678', '12345678')"));
    // The code has 19 characters: 01, then 00000123456789, then 374. The 13 characters from the
    // third are 0000012345678, leaving out the 9 at place 16. They match the alias with the zeros
    // still in place.
    Scan(frame, QStringLiteral("01") + QStringLiteral("00000123456789") + QStringLiteral("374"));
    EXPECT_EQ(Levert(olId), QStringLiteral("2")) << Shown().toStdString();

    // A 13-digit barcode is a number beyond a pick list's: looked up as a barcode all the same.
    Sql(QStringLiteral("insert into Varealias (Vr_ID, Vr_Va_ID) values ('7038010012345', '12345678')"));
    // 7038010012345 does not fit in a 32-bit integer, so a failed conversion to a number must not
    // stop the article lookup.
    Scan(frame, QStringLiteral("7038010012345"));
    EXPECT_EQ(Levert(olId), QStringLiteral("3")) << Shown().toStdString();
    // Puts the line back to 2 by SQL, so that the confirmation below has a visible effect. The
    // refresh that follows brings the form's dataset in line with the table.
    Sql(QStringLiteral("update Ordrelinje set Ol_Levert = 2 where Ol_ID = :L"), {{QStringLiteral("L"), olId}});
    Form->model->Ordrelinje->Refresh();

    // Without "Auto levert" the worker confirms the quantity in its box.
    frame->cbAutoLevert->setChecked(false);
    // With automatic delivery off the scan proposes 1 in the box but writes nothing, so the line
    // is still at 2.
    Scan(frame, QStringLiteral("12345678"));
    EXPECT_EQ(frame->edLevert->text(), QStringLiteral("1"));
    EXPECT_EQ(Levert(olId), QStringLiteral("2"));
    QTest::keyClick(frame->edLevert, Qt::Key_Backspace);
    QTest::keyClicks(frame->edLevert, QStringLiteral("3"));
    QTest::keyClick(frame->edLevert, Qt::Key_Return);
    Settle();
    // The confirmed number becomes the line's quantity and is not added to it: 3 typed over 2
    // gives 3, not 5.
    EXPECT_EQ(Levert(olId), QStringLiteral("3")) << Shown().toStdString();

    // A barcode scanned into the quantity box is dropped.
    Scan(frame, QStringLiteral("12345678"));
    // The preceding scan has a line waiting for its quantity, which is when a stray barcode would
    // do harm. 100001 empties the box and the saved 3 stays.
    frame->edLevert->clear();
    QTest::keyClicks(frame->edLevert, QStringLiteral("100001"));
    QTest::keyClick(frame->edLevert, Qt::Key_Return);
    Settle();
    EXPECT_TRUE(frame->edLevert->text().isEmpty());
    EXPECT_EQ(Levert(olId), QStringLiteral("3"));
}

TEST_F(PlukkScannerTest, AQuantityTypedInTheGridIsSavedAtOnceUnlessItIsAScan)
{
    TfraOrdrePlukkScanner* frame = OpenPicking();
    ASSERT_TRUE(frame);
    TGridView* view = frame->viewMain;
    TDataSet* linjer = Form->model->Ordrelinje;
    ASSERT_TRUE(linjer->Locate(QStringLiteral("Ol_ID"), 1));
    // Writes through the model's setData, as a cell editor does. RecNo counts from 1 and the
    // view's records from 0, hence the minus one. A failed ASSERT in here leaves the lambda, not
    // the test.
    const auto type = [&](const QString& text) {
        const QModelIndex cell = view->RowsIndex(view->RowOfRecord(linjer->RecNo() - 1), QStringLiteral("OL_Levert"));
        ASSERT_TRUE(view->RowsModel()->setData(cell, text));
        Settle();
    };
    type(QStringLiteral("3"));
    // dsBrowse means that no edit is left pending: the value was posted without the user leaving
    // the row.
    EXPECT_EQ(linjer->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Levert(1), QStringLiteral("3")) << Shown().toStdString();
    // A barcode scanned into the cell: the quantity before it stays.
    ASSERT_TRUE(linjer->Locate(QStringLiteral("Ol_ID"), 1));
    type(QStringLiteral("7038010012345"));
    EXPECT_EQ(linjer->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Levert(1), QStringLiteral("3")) << Shown().toStdString();
    // The next check reads the current record, so the line is located again first. It proves that
    // the dataset fell back to 3 as well as the table.
    ASSERT_TRUE(linjer->Locate(QStringLiteral("Ol_ID"), 1));
    EXPECT_EQ(linjer->FieldByName(QStringLiteral("Ol_Levert"))->AsCurrency(), TCurrency(3));
}

TEST_F(PlukkScannerTest, TheKeypadTypesIntoTheBoxAndItsEnterCommits)
{
    TfraOrdrePlukkScanner* frame = OpenPicking();
    ASSERT_TRUE(frame);
    // Automatic delivery must be off, or the scan would save at once and leave nothing for the
    // keypad to confirm.
    frame->cbAutoLevert->setChecked(false);
    Scan(frame, QStringLiteral("100001"));
    QTest::mouseDClick(frame->edLevert, Qt::LeftButton);
    ASSERT_TRUE(frame->aNumPad);
    EXPECT_TRUE(frame->edLevert->text().isEmpty());
    // The second comma is ignored and two presses of minus leave no sign, so the six keys give
    // 2,5.
    for (const char* b : {"2", ",", ",", "5", "-", "-"})
        frame->aNumPad->Button(QString::fromLatin1(b))->click();
    EXPECT_EQ(frame->edLevert->text(), QStringLiteral("2,5"));
    frame->aNumPad->Button(QStringLiteral("C"))->click();
    frame->aNumPad->Button(QStringLiteral("3"))->click();
    frame->aNumPad->Button(QStringLiteral("ENTER"))->click();
    Settle();
    EXPECT_FALSE(frame->aNumPad->isVisible());
    EXPECT_EQ(Levert(1), QStringLiteral("3")) << Shown().toStdString();
}

// Order 9001 goes to department 1000. The package of 9003 is fetched at 1001 and must be stopped,
// while that of 9002 is fetched at 1000 and may be linked.
TEST_F(PlukkScannerTest, APackageOfAnInternetOrderIsLinkedOnlyToTheStoreOrderOfItsStore)
{
    // Store order 9001 to department 1000; internet orders 9002 (fetched at 1000) and 9003 (at 1001).
    Sql(QStringLiteral(R"(insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Vu_Kurs, Or_Status, Or_MvaSats,
                                            Or_Utlevering_Ik_Ku_Id, Or_AntKolli)
        values (9001, 1000, 1000, 2, 'NOK', 1, 0, 25, null, null), (9002, 10004, 1001, 2, 'NOK', 1, 0, 25, 1000, 2),
               (9003, 10004, 1001, 2, 'NOK', 1, 0, 25, 1001, 1);
        insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) values (9001, '100001', 1, 0, 199);
        insert into Kolli (Kol_ID, Kol_Or_Id) values ('PK00000000000000000021', 9002), ('PK00000000000000000031', 9003))"));
    TfraOrdrePlukkScanner* frame = OpenPicking(9001);
    ASSERT_TRUE(frame);
    const auto historikk = [&] {
        return Value(QStringLiteral("select string_agg(Ok_Or_ID || ' ' || Ok_Type || ' ' || Ok_Beskrivelse, '|' order by Ok_Or_ID) "
                                    "from OrdreHistorikk where Ok_Or_ID in (9001, 9002, 9003)"))
            .toString();
    };
    const auto linjer = [&] {
        return Value(QStringLiteral("select string_agg(Ol_Va_ID || ' ' || Ol_Navn || ' ' || trim_scale(Ol_Levert) || ' ' || "
                                    "trim_scale(Ol_Pris), ',' order by Ol_ID) from Ordrelinje where Ol_Or_ID = 9001 and Ol_Va_ID = 'DIV'"))
            .toString();
    };

    // Bound for another store: OK is disabled and the stop panel shows; nothing is written.
    bool okTilgjengelig = true, stopp = false;
    // The two flags start opposite to what is expected, so the checks below also fail if the
    // dialog never opens.
    WhenModalOf<TfrmHentIButikkOrdreLinkDlg>([&](TfrmHentIButikkOrdreLinkDlg* dlg) {
        okTilgjengelig = dlg->btnOK->isEnabled();
        stopp = dlg->pnlFeil->isVisibleTo(dlg);
        dlg->btnCancel->click();
    });
    Scan(frame, QStringLiteral("PK00000000000000000031"));
    EXPECT_FALSE(okTilgjengelig);
    EXPECT_TRUE(stopp);
    EXPECT_TRUE(historikk().isEmpty());
    EXPECT_TRUE(linjer().isEmpty());
    EXPECT_TRUE(frame->teStrekkode->text().isEmpty());

    // Its own store: confirmed, linked both ways, and the package is a line delivered once.
    QString butikk;
    WhenModalOf<TfrmHentIButikkOrdreLinkDlg>([&](TfrmHentIButikkOrdreLinkDlg* dlg) {
        butikk = dlg->lblOrdrenummer->text() + " / " + dlg->lblButikk->text() + " / " + dlg->lblAntallKolli->text();
        EXPECT_FALSE(dlg->pnlFeil->isVisibleTo(dlg));
        dlg->btnOK->click();
    });
    Scan(frame, QStringLiteral("PK00000000000000000021"));
    EXPECT_EQ(butikk, QStringLiteral("9002 / 1 Ostrel Oslo / 2"));
    // One history row on each of the two linked orders, sorted by order number, and none on 9003,
    // whose package was stopped earlier.
    EXPECT_EQ(historikk(), QStringLiteral("9001 LINK_KOLLI PK00000000000000000021 tilhører internettordre 9002|"
                                          "9002 LINK_KOLLI PK00000000000000000021 på ordre 9001 til 1 Ostrel Oslo"))
        << Shown().toStdString();
    // 1001 is the transit department that the fixture put in the settings, not the store that the
    // package is bound for.
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Til_Ik_Ku_ID"), 9002).toInt(), 1001);
    // The package becomes a line of the miscellaneous article with its code as the name, 1
    // delivered and price 0.
    EXPECT_EQ(linjer(), QStringLiteral("DIV PK00000000000000000021 1 0"));
}

TEST_F(PlukkScannerTest, AnAutoStorePickListNumberConfirmsItsLine)
{
    // Pick list 55 belongs to order 1, and the line to confirm carries the same number in its
    // name. Scanning 55 has to find that line.
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn) values ('4241100199', 'AutoStore');"
                       "insert into EwcsPlukkliste (Ewcs_Pl_Id, Ewcs_Pl_Original_Or_Id) values (55, 1);"
                       "insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris) "
                       "values (1, '4241100199', 'AUTOSTORE 55', 1, 0, 0)"));
    TfraOrdrePlukkScanner* frame = OpenPicking();
    ASSERT_TRUE(frame);
    Scan(frame, QStringLiteral("55"));
    EXPECT_EQ(Value(QStringLiteral("select trim_scale(Ol_Levert)::text from Ordrelinje where Ol_Navn = 'AUTOSTORE 55'")).toString(),
              QStringLiteral("1"))
        << Shown().toStdString();
    EXPECT_TRUE(Sounds.isEmpty());
    // Another number is no pick list of this order: looked up as an article, and unknown.
    Scan(frame, QStringLiteral("56"));
    EXPECT_EQ(Sounds, QStringList{QStringLiteral("item_not_found")});
}

TEST_F(PlukkScannerTest, ADeliveryScannedHereMeetsAnotherUsersEffectuationInTheDatabase)
{
    Sql(QStringLiteral("update Ordre set Or_Fra_Ik_Ku_ID = 1000, Or_Lb_ID = 1, Or_Bb_ID = 2, Or_An_ID = 'KN' where Or_ID = 1;"
                       "delete from Beholdning where Bh_Va_Id = '100010' and Bh_Ik_Ku_Id = 1000;"
                       "insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('100010', 1000, 10)"));
    const QString kari = FRole + QStringLiteral("_kari");
    const QString annen = QStringLiteral("kari_plukk");
    Sql(QStringLiteral("create role %1 nologin").arg(ostrel::db::QuoteIdent(kari)));
    Sql(QStringLiteral("grant \"r_OstrelUser\" to %1").arg(ostrel::db::QuoteIdent(kari)));
    // Runs on every way out, including a failed ASSERT. It is declared after the names it captures
    // by reference, so they still exist when it closes the connection and drops the role.
    const auto gone = qScopeGuard([&] {
        RemoveConnection(annen);
        DropTestRoles({kari});
    });
    ostrel::db::Open(annen, FParams);
    // set_config is the form of SET ROLE that takes a bound parameter; false makes the role last
    // for the session instead of one transaction.
    TDataSet::SelectValue(annen, QStringLiteral("select set_config('role', :R, false)"), {{QStringLiteral("R"), kari}});
    const auto beholdning = [&] {
        return Value(QStringLiteral("select trim_scale(Bh_Antall) || '/' || trim_scale(Bh_I_Ordre) from Beholdning "
                                    "where Bh_Va_Id = '100010' and Bh_Ik_Ku_Id = 1000"))
            .toString();
    };

    TfraOrdrePlukkScanner* frame = OpenPicking();
    ASSERT_TRUE(frame);
    Scan(frame, QStringLiteral("100010"));
    ASSERT_EQ(Levert(2), QStringLiteral("1")) << Shown().toStdString();

    // Kari effectuates the order from her machine: the delivered quantity leaves the stock.
    ostrel::orders::EffektuerOrdre(annen, 1, false);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 1).toInt() & 4, 4);
    const QString etter = beholdning();
    // 10 in stock less the 1 delivered leaves 9. The second figure is not fixed here, only kept so
    // that the refused scan can be shown to change neither.
    EXPECT_TRUE(etter.startsWith(QStringLiteral("9/"))) << etter.toStdString();

    // The next scan here is refused by the database; nothing more leaves the stock.
    (*Boxes)->Shown.clear();
    Scan(frame, QStringLiteral("100010"));
    EXPECT_TRUE(Shown().contains(QStringLiteral("Ordrelinjen kan ikke slettes/endres, fordi ordren er effektuert."))) << Shown().toStdString();
    EXPECT_EQ(Levert(2), QStringLiteral("1"));
    EXPECT_EQ(beholdning(), etter);
    // The refused change is still held by the form's dataset; cancelling drops it so that no edit
    // is pending when the test ends.
    Form->model->Ordrelinje->Cancel();
}

} // namespace
