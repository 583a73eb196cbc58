// The shelf-location window offscreen as a plain user on the demo shop (warehouse 1000: reserve
// shelves A01 and A02, pick shelves B01, B02 and B03; the cushion 100101 with five variants):
// the delayed lookup and the alias, placing and removing an article with a ticked variant and
// the history the database keeps, the question before a pick shelf is emptied, scanning a shelf
// on and off, the free shelves, the sort order 0 stored as none, the empty pick shelves, the
// modal use through ShowMe and the upper panel's height kept per user.
#include "ostrel/store/registerwindows.h"
#include "ostrel/store/tvelgreolform.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/ui/gridview.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/windowregistry.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

// Texts in failures as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <memory>

namespace {

// Fixture for the shelf window's tests. A test typically opens the window, lets Look finish a
// lookup, ticks variants and drives the buttons or the scan field. Shelves and History then read
// the outcome straight from the database, so those checks do not rely on the window's own lists.
class VelgReolTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::store::registerWindows();
    }
    // The caller owns the window, and show is not called on it here. The lookup waits for 8 ticks,
    // so an interval of 5 ms brings the delay down to about 40 ms.
    std::unique_ptr<TVelgReolForm> Open()
    {
        std::unique_ptr<TVelgReolForm> w(CreateForm<TVelgReolForm>());
        w->TickInterval = 5;
        return w;
    }
    // Types the article number and waits for its lookup.
    static void Look(TVelgReolForm* w, const QString& text)
    {
        // A QLineEdit raises no textChanged when the same text is set again, so with an unchanged
        // number this helper only waits for a lookup already pending. The calls after a placement
        // use that: the number stays 100101 and the wait is for the lists to be refreshed.
        if (w->edtVarenummer->text() != text)
            w->edtVarenummer->setText(text);
        QElapsedTimer t;
        t.start();
        // qWait runs the event loop, without which the window's timer could not tick. After 5000
        // ms the wait is given up; the check below then fails but lets the test run on.
        while (w->LookupPending() && t.elapsed() < 5000)
            QTest::qWait(5);
        EXPECT_FALSE(w->LookupPending());
    }
    // The article's shelves of warehouse 1000.
    QString Shelves(const QString& vaId)
    {
        return Value(QStringLiteral("select coalesce(string_agg(Vr_Ro_ID::text, ',' order by Vr_Ro_ID), '') from VareReol "
                                    "where Vr_Va_ID = :V and Vr_Ro_Ik_Ku_Id = 1000"),
                     {{QStringLiteral("V"), vaId}})
            .toString();
    }
    // The history of a shelf: article, action and whether the user and time are the writer's.
    QString History(const QString& roId)
    {
        // Sorted by action before article, so the text does not show the order in time: two
        // placements and two removals read 0, 0, 1, 1 however they were written. A null user or
        // time makes the whole entry null and string_agg leaves it out, so such a row shows as a
        // missing entry, not as false.
        return Value(QStringLiteral("select coalesce(string_agg(Vre_Va_ID || ':' || Vre_Handling || ':' || (Vre_Bruker = :U)::text "
                                    "|| ':' || (Vre_UpdDato > localtimestamp - interval '1 minute')::text, ' ' order by Vre_Handling, Vre_Va_ID, Vre_ID), '') "
                                    "from VareReolEndring where Vre_Ro_ID = :R and Vre_Ro_Ik_Ku_Id = 1000"),
                     {{QStringLiteral("R"), roId}, {QStringLiteral("U"), FRole}})
            .toString();
    }
    // Needs a finished lookup, since that fills memAndreVarer. The next lookup drops the tick, so
    // it is set right before the click or scan that should include the variant. ASSERT_TRUE leaves
    // only this helper, not the calling test.
    static void Tick(TVelgReolForm* w, const QString& vaId)
    {
        ASSERT_TRUE(w->memAndreVarer->Locate(QStringLiteral("Va_Id"), vaId));
        w->memAndreVarer->Edit();
        w->memAndreVarer->FieldByName(QStringLiteral("Valgt"))->SetValue(true);
        w->memAndreVarer->Post();
    }
};

TEST_F(VelgReolTest, TheArticleIsLookedUpAMomentAfterTheLastChangeAlsoByItsBarcode)
{
    auto w = Open();
    // 8 ticks of 20 ms are 160 ms, longer than the 100 ms waited below. With the 5 ms from Open
    // the lookup would be due after 40 ms, and the check that nothing has been looked up yet would
    // fail.
    w->TickInterval = 20;
    EXPECT_EQ(w->Lager(), 1000) << "the main department of the settings";
    w->edtVarenummer->setText(QStringLiteral("7070000300113"));
    QTest::qWait(100);
    EXPECT_FALSE(w->qryValgteReoler->Active()) << "not before 8 ticks have passed";
    EXPECT_TRUE(w->VaId().isEmpty());
    Look(w.get(), QStringLiteral("7070000300113"));
    EXPECT_EQ(w->VaId(), QStringLiteral("100101"));
    EXPECT_EQ(w->edtVarenummer->text(), QStringLiteral("100101")) << "the barcode gives way to the article number";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Velg en eller flere reoler for: 100101"));
    EXPECT_EQ(w->memAndreVarer->RecordCount(), 5) << "the other variants of the product";
    EXPECT_TRUE(w->btnVelgAlle->isEnabled());

    Look(w.get(), QStringLiteral("FINNES-IKKE"));
    // isHidden reads the label's own flag; isVisible would also need the window to be shown, and
    // this test never calls show.
    EXPECT_FALSE(w->lblIkkeFunnet->isHidden());
    EXPECT_EQ(w->edtVarenavn->text(), QStringLiteral("<>"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Velg en eller flere reoler for: <Ikke funnet>"));
    EXPECT_FALSE(w->qryValgteReoler->Active());
    EXPECT_FALSE(w->btnLagEtikett->isEnabled());
    EXPECT_FALSE(w->btnVelgAlle->isEnabled());
}

TEST_F(VelgReolTest, AnArticleAndItsTickedVariantGoOnAndOffAShelfWithTheirHistory)
{
    auto w = Open();
    Look(w.get(), QStringLiteral("100101"));
    Tick(w.get(), QStringLiteral("100103"));
    // btnLeggTil places on the current row of qryAlleReoler, so the cursor must stand on B02
    // before the click.
    ASSERT_TRUE(w->qryAlleReoler->Locate(QStringLiteral("Ro_ID"), QStringLiteral("B02")));
    w->btnLeggTil->click();
    EXPECT_EQ(Shelves(QStringLiteral("100101")), QStringLiteral("B02"));
    EXPECT_EQ(Shelves(QStringLiteral("100103")), QStringLiteral("B02"));
    EXPECT_EQ(Shelves(QStringLiteral("100102")), QString()) << "not ticked";
    EXPECT_EQ(History(QStringLiteral("B02")), QStringLiteral("100101:0:true:true 100103:0:true:true"));
    Look(w.get(), QStringLiteral("100101"));

    // Placed again where it is: skipped. Then a reserve shelf, taken off without a question.
    ASSERT_TRUE(w->qryAlleReoler->Locate(QStringLiteral("Ro_ID"), QStringLiteral("B02")));
    w->btnLeggTil->click();
    EXPECT_EQ(History(QStringLiteral("B02")), QStringLiteral("100101:0:true:true 100103:0:true:true"));
    Look(w.get(), QStringLiteral("100101"));
    ASSERT_TRUE(w->qryAlleReoler->Locate(QStringLiteral("Ro_ID"), QStringLiteral("A02")));
    w->btnLeggTil->click();
    Look(w.get(), QStringLiteral("100101"));
    ASSERT_TRUE(w->qryValgteReoler->Locate(QStringLiteral("Ro_ID"), QStringLiteral("A02")));
    EXPECT_FALSE(w->qryValgteReoler->FieldByName(QStringLiteral("SistTildelt"))->IsNull());
    w->btnFjern->click();
    EXPECT_TRUE((*Boxes)->Shown.isEmpty());
    EXPECT_EQ(Shelves(QStringLiteral("100101")), QStringLiteral("B02"));

    // A pick shelf asks first: No keeps it, Yes takes the article and the ticked variant off
    // (the ticks went with the lookup after the last placement).
    Tick(w.get(), QStringLiteral("100103"));
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    // Both rounds do the same click; only the queued answer differs. Round 0 takes No and must
    // leave the row in place, or the Locate of round 1 fails; round 1 takes Yes.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(w->qryValgteReoler->Locate(QStringLiteral("Ro_ID"), QStringLiteral("B02")));
        w->btnFjern->click();
    }
    EXPECT_EQ((*Boxes)->Texts(), QStringList(2, QStringLiteral("Du har valgt å slette en Plukk loksajon. Skal denne lokasjonen slettes?")));
    EXPECT_EQ(Shelves(QStringLiteral("100101")), QString());
    EXPECT_EQ(Shelves(QStringLiteral("100103")), QString());
    EXPECT_EQ(History(QStringLiteral("B02")),
              QStringLiteral("100101:0:true:true 100103:0:true:true 100101:1:true:true 100103:1:true:true"));
}

TEST_F(VelgReolTest, AScannedShelfTogglesTheArticleAndTheFreeShelvesLeaveOutEveryOccupiedOne)
{
    auto w = Open();
    Look(w.get(), QStringLiteral("100101"));
    Tick(w.get(), QStringLiteral("100102"));
    const auto scan = [&w](const char* shelf) {
        w->edtSkann->setText(QString::fromLatin1(shelf));
        emit w->edtSkann->returnPressed();
        EXPECT_TRUE(w->edtSkann->text().isEmpty());
    };
    scan("b03");
    EXPECT_EQ(Shelves(QStringLiteral("100101")), QStringLiteral("B03")) << "the shelf's id in any case";
    EXPECT_EQ(Shelves(QStringLiteral("100102")), QStringLiteral("B03"));
    EXPECT_TRUE(w->qryValgteReoler->Locate(QStringLiteral("Ro_ID"), QStringLiteral("B03"))) << "the lists follow";
    Tick(w.get(), QStringLiteral("100102"));
    scan("B03");
    EXPECT_EQ(Shelves(QStringLiteral("100101")), QString());
    EXPECT_EQ(Shelves(QStringLiteral("100102")), QString());
    scan("X99");
    EXPECT_EQ(Value(QStringLiteral("select count(*) from VareReol where Vr_Ro_ID = 'X99'")).toInt(), 0);
    EXPECT_TRUE((*Boxes)->Shown.isEmpty());

    // Demo: 100001 lies on A01, 100010 on B01; "Vis kun ledige" leaves both out.
    const auto listed = [&w] {
        // Walks qryAlleReoler itself and leaves its cursor at the end, so a click that uses the
        // current shelf would need a new Locate afterwards.
        QStringList ids;
        for (w->qryAlleReoler->First(); !w->qryAlleReoler->Eof(); w->qryAlleReoler->Next())
            ids << w->qryAlleReoler->FieldByName(QStringLiteral("Ro_ID"))->AsString();
        return ids.join(',');
    };
    EXPECT_EQ(listed(), QStringLiteral("B01,B02,B03,A01,A02")) << "pick shelves first";
    w->cbKunLedige->setChecked(true);
    // B03 counts as free again because the second scan emptied it. A01 and B01 drop out although
    // other articles, not the chosen one, lie there.
    EXPECT_EQ(listed(), QStringLiteral("B02,B03,A02"));
    w->edtSok->setText(QStringLiteral("b"));
    EXPECT_EQ(listed(), QStringLiteral("B02,B03"));
}

TEST_F(VelgReolTest, TwoScansOfOneShelfAtOnceTakeTurns)
{
    // Starting at -1 keeps a call that never ran from passing as one that changed nothing. Each
    // connection writes only its own element, so the two need no lock between them.
    int changed[2] = {-1, -1};
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("reol"), [&](const QString& conn, int i) {
        changed[i] = TDataSet::SelectValue(conn, QStringLiteral("select dbo.VareReolSkann(1000, '100101', 'B02', '{100102}')")).toInt();
    });
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    // One placed the two articles, the other saw them there and took them off again.
    EXPECT_EQ(changed[0] + changed[1], 4);
    EXPECT_EQ(Shelves(QStringLiteral("100101")), QString());
    // Ordered by Vre_ID, unlike History, because here the sequence is the point: 01 is a placement
    // followed by a removal, while two placements would read 00.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Vre_Handling::text, '' order by Vre_ID) from VareReolEndring "
                                   "where Vre_Ro_ID = 'B02' and Vre_Va_ID = '100101'"))
                  .toString(),
              QStringLiteral("01"));
}

TEST_F(VelgReolTest, SortOrderZeroIsStoredAsNoneAndAnEmptyPickShelfLeavesTheListWhenNoLongerEmpty)
{
    Sql(QStringLiteral("update VareReol set Vr_Status = 1 where Vr_Ro_ID = 'B01' and Vr_Va_ID = '100010'"));
    // Taken after the direct update, so the later comparison concerns only what the edit in the
    // window writes.
    const QString history = History(QStringLiteral("B01"));
    auto w = Open();
    TDataSet* plukk = w->qryPlukkreoler;
    ASSERT_EQ(plukk->RecordCount(), 1);
    EXPECT_EQ(plukk->FieldByName(QStringLiteral("Va_ID"))->AsString(), QStringLiteral("100010"));
    plukk->Edit();
    plukk->FieldByName(QStringLiteral("Tom"))->SetValue(0);
    plukk->Post();
    EXPECT_EQ(Value(QStringLiteral("select Vr_Status from VareReol where Vr_Ro_ID = 'B01' and Vr_Va_ID = '100010'")).toInt(), 0);
    EXPECT_EQ(History(QStringLiteral("B01")), history) << "a changed mark is no placement";
    w->btnOppfrisk->click();
    EXPECT_EQ(plukk->RecordCount(), 0);

    Look(w.get(), QStringLiteral("100010"));
    TDataSet* valgte = w->qryValgteReoler;
    ASSERT_TRUE(valgte->Locate(QStringLiteral("Ro_ID"), QStringLiteral("B01")));
    // The order matters: 5 first puts a real value in the database, so the null after 0 proves
    // that the 0 was written as null and not that the column was left untouched.
    for (int sortering : {5, 0}) {
        valgte->Edit();
        valgte->FieldByName(QStringLiteral("Re_Sortering"))->SetValue(sortering);
        valgte->Post();
        const QVariant stored = Value(QStringLiteral("select Re_Sortering from Reoler where Ro_ID = 'B01' and Ro_Ik_Ku_ID = 1000"));
        // A null QVariant turns into 0 with toInt, so comparing numbers could not tell a stored 0
        // from null; isNull can.
        if (sortering == 0)
            EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
        else
            EXPECT_EQ(stored.toInt(), sortering);
    }
}

TEST_F(VelgReolTest, ShowMeRunsModallyForTheArticleInTheDefaultWarehouseAndTheUpperPanelKeepsItsHeight)
{
    ASSERT_TRUE(TPartRegistry::Contains(QStringLiteral("TVelgReolForm")));
    ASSERT_TRUE(TWindowRegistry::Contains(QStringLiteral("TVelgReolForm")));
    QString shown;
    // Must be set up before ShowMe, which blocks until the window closes. The callback works
    // inside the modal loop, and its click on btnOK ends it.
    WhenModalOf<TVelgReolForm>([&shown](TVelgReolForm* w) {
        w->TickInterval = 5;
        Look(w, QStringLiteral("100001"));
        // Lager gives 1000 though ShowMe is passed 1001: the department argument does not choose
        // the warehouse.
        shown = QStringLiteral("%1@%2 ok:%3").arg(w->VaId()).arg(w->Lager()).arg(w->btnOK->isVisible());
        w->resize(1000, 900);
        w->splTop->setSizes({333, 500});
        w->btnOK->click();
    });
    {
        // The inner block destroys the first window before the second is opened, so the height
        // found there can only come from what was stored.
        std::unique_ptr<QWidget> made(TPartRegistry::Create(QStringLiteral("TVelgReolForm"), nullptr));
        auto* velg = dynamic_cast<IArticleInDepartment*>(made.get());
        ASSERT_TRUE(velg);
        velg->ShowMe(QStringLiteral("100001"), 1001);
        made->close();
    }
    EXPECT_EQ(shown, QStringLiteral("100001@1000 ok:1"));
    auto again = Open();
    // The same window size as when the height was set, so the splitter has no reason to rescale
    // and 333 can be compared exactly. show must come before the checks: isVisible is false for
    // any unshown window, which would make the one on btnOK pass without meaning.
    again->resize(1000, 900);
    again->show();
    Settle();
    EXPECT_EQ(again->splTop->sizes().value(0), 333);
    EXPECT_FALSE(again->btnOK->isVisible()) << "the tab has no OK";
}

} // namespace
