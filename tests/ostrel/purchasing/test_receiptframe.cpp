// The receipt frame offscreen as a plain user, hosted as the purchase-order window hosts it: a
// receipt registered, set ready for control, controlled with the exchange rate confirmed in
// the rate dialog, and the stock up by the controlled quantities.
#include "receiptfixture.h"

#include "ostrel/purchasing/registerwindows.h"
#include "ostrel/purchasing/tframottaksregistrering.h"
#include "ostrel/purchasing/tfrmbestillingendreforpakning.h"
#include "ostrel/purchasing/tqrvaremottakskontrollform.h"

#include "core/ui/calcedit.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/nyvalutakurs.h"
#include "core/ui/windowregistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace receipttest;

namespace {

// The purchase-order window as the frame sees it.
class TFakeOrderHost : public IPurchaseOrderHost {
public:
    int Be_ID() const override { return kBestilling; }
    // Zero and the null data set below stand for a window with no order line selected, so the
    // frame has only its own receipt lines to work with.
    int CurrentBl_ID() const override { return 0; }
    TDataSet* BestillingslinjeDataSet() const override { return nullptr; }
    QString LeverandorEPost() const override { return {}; }
    // Counted rather than carried out: the first frame test expects one reload after a whole
    // receipt has gone from registration to control.
    void ReloadPurchaseOrder() override { ++Reloads; }
    bool ShowPurchaseOrder(int) override { return false; }
    int Reloads = 0;
};

// Puts the real frame into a bare page for each test. The helpers enter values through the grid's
// models and read them back either from the frame's data set (Cell) or from the database (Stored),
// so a test can tell what is shown from what was saved.
class ReceiptFrameTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        ostrel::purchasing::registerWindows();
        // Fixed rows, since the deviation test expects three entries in the list and works out its
        // bit set from their positions.
        Sql(QStringLiteral("delete from MottakskontrollAvvik; insert into MottakskontrollAvvik (Mka_ID, Mka_Navn) values (1, 'Pakkseddel mangler'), (2, 'Skadet eske'), "
                           "(3, 'Feil antall')"));
        Page = std::make_unique<QWidget>();
        Page->resize(1400, 800);
        auto* layout = new QVBoxLayout(Page.get());
        QWidget* made = TPartRegistry::Create(QStringLiteral("TfraMottaksregistrering"), Page.get());
        layout->addWidget(made);
        // The cast gives null if the registry made nothing or another type; the assertion then
        // ends SetUp before the pointer is used.
        Frame = qobject_cast<TfraMottaksregistrering*>(made);
        ASSERT_TRUE(Frame);
        IPurchaseReceiptFrame* frame = Frame;
        // Host and edit callback are in place before the order is set, so whatever the frame asks
        // for while it loads the order already has somewhere to go.
        frame->SetHost(&Host);
        frame->SetOrderEditRequest([this] { ++EditRequests; });
        frame->SetPurchaseOrder(kBestilling);
        Page->show();
        Settle();
    }
    void TearDown() override
    {
        // Destroying the page also destroys the frame, its child, while the host, the counters and
        // the base fixture still exist. Frame points to nothing valid after this.
        Page.reset();
        ReceiptTest::TearDown();
    }
    // Types a value into a cell of the line grid, as its editor hands it over, and leaves the
    // line (saving it).
    void TypeCell(int row, const char* field, const QString& text)
    {
        // The row is found through the grid's rows model and the value goes in as text, so
        // decimals are written with a comma, as in "0,5". PostPending then saves the line; a
        // refused value shows up as a message box and an unchanged cell.
        TGridView* view = Frame->viewMottakslinje;
        const QModelIndex index = view->RowsIndex(row, QString::fromLatin1(field));
        // A failed assertion leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(index.isValid()) << field;
        view->RowsModel()->setData(index, text, Qt::EditRole);
        Frame->PostPending();
    }
    // Moves the focus in the line grid from a row's cell of the column to the next row's.
    void WalkDown(const char* field, int row)
    {
        TGridView* view = Frame->viewMottakslinje;
        auto cell = [view, field](int r) {
            // Here the index must come from the view's own model, because focus moves in that one.
            // The column is searched for by field name, ignoring case, so the test does not depend
            // on the order of the columns.
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                const QModelIndex index = view->model()->index(r, c);
                if (const TGridColumn* column = view->FindColumnOfIndex(index);
                    column && column->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                    return index;
            }
            // An invalid index tells the assertion below that the field has no column in the grid
            // or that the row does not exist.
            return QModelIndex();
        };
        ASSERT_TRUE(cell(row).isValid() && cell(row + 1).isValid()) << field;
        // Focus is first put on the starting cell, wherever it was before; it is the step from
        // there to the row below that the frame reacts to.
        view->setCurrentIndex(cell(row));
        view->setCurrentIndex(cell(row + 1));
        Settle();
    }
    QVariant Cell(int row, const char* field)
    {
        // Reads the data set and not the grid's display text, which keeps null (not counted) apart
        // from a counted zero.
        TDataSet* d = Frame->qryMottakslinje;
        return d->CellValue(row, d->FieldByName(QString::fromLatin1(field))->Index());
    }
    // Binds :Mk to the receipt that is current when the call is made, so the result follows the
    // frame if another receipt is selected.
    QString Stored(const QString& sql) { return Value(sql, {{QStringLiteral("Mk"), Frame->CurrentMk_ID()}}).toString(); }
    // The rate dialog answered with a rate, or cancelled with an empty text.
    static void AnswerRate(const QString& rate)
    {
        // Call this before the action that opens the dialog: the action does not return until the
        // dialog is closed. The rate is captured by value because this function has returned by
        // then.
        WhenModalOf<TfrmNyValutaKurs>([rate](TfrmNyValutaKurs* dialog) {
            EXPECT_EQ(dialog->edValutaNavn->text(), QStringLiteral("EUR"));
            if (rate.isEmpty()) {
                QTest::mouseClick(dialog->btnAvbryt, Qt::LeftButton);
                return;
            }
            dialog->caKurs->setText(rate);
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
    }

    TFakeOrderHost Host;
    int EditRequests = 0;
    std::unique_ptr<QWidget> Page;
    // Owned by Page through the parent widget, so it must not be deleted here.
    TfraMottaksregistrering* Frame = nullptr;
};

// The installation checks the packaging of what is received.
class ReceiptPackagingTest : public ReceiptFrameTest {
protected:
    // Set in this override and not in a test body, because SetUp has already built the frame and
    // loaded the order when a body starts.
    void BeforeConnect() override { Sql(QStringLiteral("update Innstillinger set In_SjekkForpakningsenhet = 1")); }
};

} // namespace

// Takes one receipt through status 0, 1 and 2 in turn. Each block builds on the one before: 10 and
// 4 are copied as received, 9 and 4 are counted, and it is the counted figures that end up
// delivered and in stock.
TEST_F(ReceiptFrameTest, AReceiptIsRegisteredControlledWithTheRateAndReachesTheStock)
{
    const double stock1 = Stock("100001"), stock2 = Stock("100002");
    QTest::mouseClick(Frame->btnNyttMottak, Qt::LeftButton);
    // The id is 0 while no receipt is current. On failure the texts of the message boxes are
    // printed, since a refusal would be reported there.
    ASSERT_GT(Frame->CurrentMk_ID(), 0) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Frame->qryMottakslinje->RecordCount(), 2);
    EXPECT_GE(EditRequests, 1) << "a new receipt puts the order into edit mode";
    EXPECT_EQ(Frame->cbStatus->currentText(), QStringLiteral("Under registrering"));

    // Status 0: a counted quantity is refused; the ordered quantities are copied as received.
    TypeCell(0, "Bld_Antall", QStringLiteral("3"));
    // The message holds a line break after "klar for ", and the comparison is exact, so the text
    // must keep it.
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Kan ikke registrere antall på et mottak som ikke er klart for \nkontroll.")));
    EXPECT_TRUE(Cell(0, "Bld_Antall").isNull());
    (*Boxes)->Answers = {TModalResult::mrYes};
    Frame->actKopierBestilt->trigger();
    // Ordering by order line makes the joined string predictable: 10 for the first line, 4 for the
    // second.
    EXPECT_EQ(Stored(QStringLiteral("select string_agg(Bld_MottattAntall::int::text, ' ' order by Bld_Bl_Id) from Bestillingslinjedetalj "
                                    "where Bld_Mk_ID = :Mk")),
              QStringLiteral("10 4"));

    // Status 1: received quantities are frozen; the first count asks for the rate.
    Choose(Frame->cbStatus, 1);
    // Read from the database to prove that the choice in the combo box was saved at once, without
    // a further step.
    EXPECT_EQ(Stored(QStringLiteral("select Mk_Status from MottaksKontroll where Mk_Id = :Mk")), QStringLiteral("1"));
    (*Boxes)->Shown.clear();
    TypeCell(1, "Bld_MottattAntall", QStringLiteral("7"));
    // The whole list is compared, not just searched, which is why the boxes shown earlier are
    // cleared first.
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Kan ikke registrere mottatt antall på et mottak som er klart for kontroll.")});
    EXPECT_EQ(Cell(1, "Bld_MottattAntall").toDouble(), 4);

    // Cancelled: told so, nothing counted; asked again at the next entry.
    (*Boxes)->Shown.clear();
    // An empty rate makes the helper press Cancel.
    AnswerRate(QString());
    TypeCell(0, "Bld_Antall", QStringLiteral("9"));
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Ingen valutakurs oppgitt")});
    EXPECT_TRUE(Cell(0, "Bld_Antall").isNull());
    EXPECT_FALSE(Frame->RateConfirmed());
    AnswerRate(QStringLiteral("11,5"));
    TypeCell(0, "Bld_Antall", QStringLiteral("9"));
    EXPECT_TRUE(Frame->RateConfirmed());
    // The confirmed rate is written to the order as soon as the first count is entered, not when
    // the receipt is controlled; "11,5" typed is 11.5 stored.
    EXPECT_EQ(Value(QStringLiteral("select Be_Vu_Kurs::text from Bestilling where Be_ID = :Be"), {{QStringLiteral("Be"), kBestilling}}).toString(),
              QStringLiteral("11.5"));
    // Walking down the column fills the next line with its received quantity, at the
    // confirmed rate and without a question.
    WalkDown("Bld_Antall", 0);
    // Only the 9 was typed. The 4 is the second line's received quantity, filled in by the walk,
    // and both lines carry the rate given once.
    EXPECT_EQ(Stored(QStringLiteral("select string_agg(Bld_Antall::int || '@' || Bld_Kurs::text, ' ' order by Bld_Bl_Id) "
                                    "from Bestillingslinjedetalj where Bld_Mk_ID = :Mk")),
              QStringLiteral("9@11.5 4@11.5"));

    // Controlled: delivered quantities and stock follow, the window reads its order again.
    (*Boxes)->Shown.clear();
    // No question comes here because both lines have a count; a line without one would bring up
    // the box tested in the next test.
    Choose(Frame->cbStatus, 2);
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Frame->cbStatus->currentText(), QStringLiteral("Kontrollert"));
    EXPECT_EQ(Delivered(kLinje1), 9);
    EXPECT_EQ(Delivered(kLinje2), 4);
    EXPECT_EQ(Stock("100001"), stock1 + 9);
    EXPECT_EQ(Stock("100002"), stock2 + 4);
    EXPECT_EQ(Host.Reloads, 1);
    EXPECT_TRUE(Frame->lblKontrollert->text().startsWith(FRole)) << Frame->lblKontrollert->text().toStdString();
    // Matches the database, which refuses to delete a controlled receipt.
    EXPECT_FALSE(Frame->btnSlettMottak->isEnabled());
    // Frozen.
    TypeCell(0, "Bld_Antall", QStringLiteral("1"));
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Kan ikke endre et mottak som er kontrollert.")));
    EXPECT_EQ(Delivered(kLinje1), 9);
}

// Follows the confirmed rate through its life: it survives a declined control, but is dropped when
// the currency changes, and a new receipt starts without one.
TEST_F(ReceiptFrameTest, ControlWithUncountedLinesAsksAndTheRateIsForgottenWhereItNoLongerHolds)
{
    QTest::mouseClick(Frame->btnNyttMottak, Qt::LeftButton);
    const int first = Frame->CurrentMk_ID();
    ASSERT_GT(first, 0);
    // Deviations of the whole receipt as a bit set.
    ASSERT_EQ(Frame->lbAvvik->count(), 3);
    Frame->lbAvvik->item(1)->setCheckState(Qt::Checked);
    Frame->lbAvvik->item(2)->setCheckState(Qt::Checked);
    Frame->PostPending();
    // Each checked entry adds a power of two by position: the second gives 2, the third gives 4,
    // together 6. The unchecked first would have added 1.
    EXPECT_EQ(Stored(QStringLiteral("select Mk_Avvik from MottaksKontroll where Mk_Id = :Mk")), QStringLiteral("6"));

    Choose(Frame->cbStatus, 1);
    AnswerRate(QStringLiteral("12"));
    TypeCell(0, "Bld_Antall", QStringLiteral("2"));
    ASSERT_TRUE(Frame->RateConfirmed());
    EXPECT_EQ(Frame->NewExchangeRate(), TCurrency::Parse(QStringLiteral("12")));

    // One line without a count: asked with the count; No keeps the receipt ready for control.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrNo};
    Choose(Frame->cbStatus, 2);
    // Only row 0 was counted, so one of the two lines is reported.
    EXPECT_EQ((*Boxes)->Texts(),
              QStringList{QStringLiteral("Det er 1 linjer som ikke har kontrollert antall, skal statusen likevel settes til kontrollert?")});
    // After No the combo box must fall back to the stored status instead of showing the choice
    // that was turned down.
    EXPECT_EQ(Frame->cbStatus->currentIndex(), 1);
    EXPECT_EQ(Stored(QStringLiteral("select Mk_Status from MottaksKontroll where Mk_Id = :Mk")), QStringLiteral("1"));
    // The first line has a stored count of 2, yet nothing is delivered: counts reach the order
    // only when the status becomes controlled.
    EXPECT_EQ(Delivered(kLinje1), 0);

    // Another currency of the order, or a new receipt: the rate is asked for again.
    static_cast<IPurchaseReceiptFrame*>(Frame)->CurrencyChanged();
    EXPECT_FALSE(Frame->RateConfirmed());
    EXPECT_EQ(Frame->NewExchangeRate(), TCurrency());
    QTest::mouseClick(Frame->btnNyttMottak, Qt::LeftButton);
    EXPECT_NE(Frame->CurrentMk_ID(), first);
    EXPECT_EQ(Frame->viewMottak->RecordCount(), 2);
    EXPECT_EQ(Frame->NewExchangeRate(), TCurrency());
    // The older receipt is deleted after the question.
    ASSERT_TRUE(Frame->qryMottak->Locate(QStringLiteral("Mk_Id"), first));
    (*Boxes)->Answers = {TModalResult::mrYes};
    // Deletes the current receipt, hence the Locate above; creating the newer one had made that
    // one current.
    QTest::mouseClick(Frame->btnSlettMottak, Qt::LeftButton);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from MottaksKontroll where Mk_Be_ID = :Be"), {{QStringLiteral("Be"), kBestilling}}).toInt(), 1);
}

TEST_F(ReceiptPackagingTest, AReceivedQuantityOfAnotherPackagingOffersToUpdateTheArticle)
{
    // Makes the article and the order line disagree on one figure only: 4 against 6 per unit, with
    // 24 per carton on both sides. That is why just one of the dialog's update buttons is enabled.
    Sql(QStringLiteral("update Vare set Va_AntPrEnhet = 4, Va_MengdePrKartong = 24 where Va_ID = '100001'; "
                       "update Bestillingslinje set Bl_AntPrEnhet = 6, Bl_MengdePrKartong = 24 where Bl_Id = :Bl"),
        {{QStringLiteral("Bl"), kLinje1}});
    QTest::mouseClick(Frame->btnNyttMottak, Qt::LeftButton);
    // Less than one whole unit (halves to even): no check.
    TypeCell(0, "Bld_MottattAntall", QStringLiteral("0,5"));
    // The 0,5 above rounds to 0, the even neighbour; rounding halves up would give 1 and start the
    // check.
    int shown = 0;
    WhenModalOf<TfrmBestillingEndreForpakning>([&shown, this](TfrmBestillingEndreForpakning* dialog) {
        ++shown;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Ulik forpakning"));
        EXPECT_TRUE(dialog->btnOppdaterAntPrEnhet->isEnabled());
        EXPECT_FALSE(dialog->btnOppdaterMengdePrKartong->isEnabled()) << "the cartons agree";
        (*Boxes)->Answers = {TModalResult::mrYes};
        // The click brings up a confirmation of its own, so the Yes has to be queued before it.
        QTest::mouseClick(dialog->btnOppdaterAntPrEnhet, Qt::LeftButton);
        EXPECT_FALSE(dialog->btnOppdaterAntPrEnhet->isEnabled()) << "read again after the update";
        // The dialog must be closed here, or the TypeCell call that opened it would never return.
        QTest::mouseClick(dialog->btnLukk, Qt::LeftButton);
    });
    TypeCell(0, "Bld_MottattAntall", QStringLiteral("10"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Vil du endre \"Ant. pr. enhet\" i varekortet fra 4,00 til 6,00")));
    EXPECT_EQ(Value(QStringLiteral("select Va_AntPrEnhet::int from Vare where Va_ID = '100001'")).toInt(), 6);
    // The line and its article agree now: the next quantity asks nothing.
    TypeCell(0, "Bld_MottattAntall", QStringLiteral("11"));
    EXPECT_EQ(shown, 1);
    // The quantity itself has to be saved as well, whether or not the packaging dialog came up on
    // the way.
    EXPECT_EQ(Value(QStringLiteral("select Bld_MottattAntall::int from Bestillingslinjedetalj where Bld_Mk_ID = :Mk and Bld_Bl_Id = :Bl"),
                    {{QStringLiteral("Mk"), Frame->CurrentMk_ID()}, {QStringLiteral("Bl"), kLinje1}})
                  .toInt(),
              11);
}

TEST_F(ReceiptFrameTest, TheControlFormListsTheOrdersLinesInTheChosenOrder)
{
    // Created without a parent, so the unique_ptr is the sole owner.
    std::unique_ptr<TQRVaremottakskontrollForm> form(
        qobject_cast<TQRVaremottakskontrollForm*>(TPartRegistry::Create(QStringLiteral("TQRVaremottakskontrollForm"), nullptr)));
    ASSERT_TRUE(form);
    // A line entered first of an article that sorts last.
    Sql(QStringLiteral("insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Antall, Bl_Levert) "
                       "values (990010, :Be, '110001', 2, 2, 0)"),
        {{QStringLiteral("Be"), kBestilling}});
    form->SetBe_Id(kBestilling);
    const struct {
        int sortering;
        bool gruppering;
        // The added line has the lowest Bl_Id but the highest article number, so it comes first in
        // entry order and last in article order; the two sortings cannot be mistaken for each
        // other.
        QString articles;
    } cases[] = {{0, false, QStringLiteral("110001 100001 100002")}, {1, true, QStringLiteral("100001 100002 110001")}};
    for (const auto& c : cases) {
        form->cbSortering->setCurrentIndex(c.sortering);
        form->cbGruppering->setChecked(c.gruppering);
        // Called by hand after both choices are set and before the query is opened, as the rows
        // and the query text checked below must reflect the choices of this case.
        form->OnValidateSelection(nullptr);
        form->qryKontroll->Open();
        QStringList articles, checks;
        for (form->qryKontroll->First(); !form->qryKontroll->Eof(); form->qryKontroll->Next()) {
            articles << form->qryKontroll->FieldByName(QStringLiteral("Bl_Va_Id"))->AsString();
            checks << form->qryKontroll->FieldByName(QStringLiteral("KontrollereMaal"))->AsString();
        }
        EXPECT_EQ(articles.join(QLatin1Char(' ')), c.articles);
        EXPECT_EQ(checks, QStringList(3, QStringLiteral("Ja"))) << "no measures known";
        // With grouping the product id leads the sort, which keeps the rows of one product
        // together under a single group band; the article number then orders the rows within it.
        EXPECT_EQ(form->qryKontroll->SQL().endsWith(c.gruppering ? QStringLiteral("order by p_id,bl_va_id") : QStringLiteral("order by bl_id")),
                  true);
        EXPECT_EQ(form->Report().FindBand(QStringLiteral("GrpProdukt"))->Enabled, c.gruppering);
        EXPECT_NO_THROW(form->Prepare());
    }
}

TEST_F(ReceiptFrameTest, CopyingTheReceivedQuantitiesCountsEveryLineAfterOneRateQuestion)
{
    QTest::mouseClick(Frame->btnNyttMottak, Qt::LeftButton);
    (*Boxes)->Answers = {TModalResult::mrYes};
    Frame->actKopierBestilt->trigger();
    Choose(Frame->cbStatus, 1);
    int asked = 0;
    // Handled here instead of through AnswerRate in order to count how often the dialog appears.
    WhenModalOf<TfrmNyValutaKurs>([&asked](TfrmNyValutaKurs* dialog) {
        ++asked;
        dialog->caKurs->setText(QStringLiteral("11,5"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    (*Boxes)->Answers = {TModalResult::mrYes};
    Frame->actKopierMottatt->trigger();
    // Two lines are counted by the one action, but the rate given for the first also serves the
    // second.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Stored(QStringLiteral("select string_agg(Bld_Antall::int || '@' || Bld_Kurs::text, ' ' order by Bld_Bl_Id) "
                                    "from Bestillingslinjedetalj where Bld_Mk_ID = :Mk")),
              QStringLiteral("10@11.5 4@11.5"));
    // Another order shown: its rate is its own.
    static_cast<IPurchaseReceiptFrame*>(Frame)->SetPurchaseOrder(kBestilling + 1);
    EXPECT_FALSE(Frame->RateConfirmed());
    EXPECT_EQ(Frame->NewExchangeRate(), TCurrency());
    // No receipt of the earlier order may stay current once another order is shown.
    EXPECT_EQ(Frame->CurrentMk_ID(), 0);
}
