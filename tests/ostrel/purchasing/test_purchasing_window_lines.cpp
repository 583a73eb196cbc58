// The purchase-order window's further commands offscreen as a plain user on the demo shop:
// immediate delivery dates on every line from today and the supplier's lead times, the
// order's waiting price calculations tied to it after its questions, several selected lines
// deleted after one question, the toggles of the menus and the lines' footer.
#include "ostrel/purchasing/bestillinglinjemeny.h"
#include "ostrel/purchasing/bestillingmodel.h"
#include "ostrel/purchasing/registerwindows.h"
#include "ostrel/purchasing/tbestillingform.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"
#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ostrel::purchasing;

namespace {

// Each test starts on the same small order: SetUp seeds it, a test adds its own rows through Sql,
// and only then does Open bring up the form, so the form reads the finished data. Checks go both
// ways, against the database with Value and against the form's own dataset, grid and actions.
class BestillingLinjerTest : public TPlainUserWindowTest {
protected:
    // The base set-up comes first, since the inserts below run through its Sql helper. The three
    // lines carry statuses 0, 2 and 4, so a test can tell a rule for every line from one that
    // leaves out the cancelled line.
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // Open asks for the form by its class name as a string, so the windows have to be
        // registered before any test calls it.
        ostrel::purchasing::registerWindows();
        // Order 880001 from Dahl Import to the main warehouse with a registered, a back-ordered
        // and a cancelled line.
        Sql(QStringLiteral(R"(
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Eier_Ik_Ku_ID, Be_Ik_Ku_ID, Be_Vu_ID, be_vu_kurs, Be_Lb_ID, Be_Bb_ID, Be_An_Id)
              values (880001, 4014, 0, 1000, 1000, 'DKK', 1.532, 1, 3, 'ADM');
            insert into Bestillingslinje (BL_ID, BL_Be_ID, BL_Va_ID, BL_Bestilt, Bl_Antall, BL_Levert, BL_Pris, BL_Status) values
              (880101, 880001, '100001', 10, 10, 0, 100, 0), (880102, 880001, '100002', 10, 10, 4, 50, 2),
              (880103, 880001, '100010', 10, 10, 0, 20, 4);)"));
    }
    // The cast gives null when no window comes back or when it is of another class, which is why
    // every caller asserts the result before touching the form.
    TBestillingForm* Open()
    {
        return qobject_cast<TBestillingForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TBestillingForm"), 880001));
    }
    // Joins the texts of the boxes shown since Shown was last cleared. An empty string therefore
    // stands for no box, and two questions would show as one string with a bar between them.
    QString Texts() const { return (*Boxes)->Texts().join(QLatin1Char('|')); }
    // Finds the line menu among the form's children by type. findChild gives null if there is
    // none, and the caller uses the result directly.
    static TBestillingLinjeMeny* Meny(TBestillingForm* form) { return form->findChild<TBestillingLinjeMeny*>(); }
};

// Three freight times compete here: 0 days between the ports, 14 for the department at the
// supplier and 30 on the supplier itself. Production takes 10 days, so the lines are sent on today
// + 10 and expected on today + 24. Using the supplier's 30 would give today + 40, and accepting
// the ports' 0 would leave both dates equal.
TEST_F(BestillingLinjerTest, ImmediateDeliveryDatesEveryLineFromTodayAndTheLeadTimes)
{
    // The order's ports have 0 days: the department's 14 days at the supplier count.
    Sql(QStringLiteral("insert into Frakttid (Frt_POL_Ss_Id, Frt_POD_Ss_Id, Frt_AntDager) values (8801, 8802, 0);"
                       "update Bestilling set Be_Ss_ID = 8801, Be_POD_Ss_ID = 8802 where Be_ID = 880001;"
                       "insert into InternkundeLeverandor (Ikl_Le_Id, Ikl_Ik_Ku_Id, Ikl_FraktTid) values (4014, 1000, 14);"
                       "update Leverandor set Le_Produksjonstid = 10, Le_Frakttid = 30 where Le_ID = 4014"));
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    Child<QAction>(form, "miOmgaaendeLevering")->trigger();
    EXPECT_EQ(Texts(), QString()) << "no question";
    const QDate etd = QDate::currentDate().addDays(10), eta = etd.addDays(14);
    // A QDateTime built from a valid date and an invalid time is midnight in Qt, so the equality
    // holds only if the dates are stored without a time of day. The count of 3 includes 880103,
    // which has status 4.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinje where BL_Be_ID = 880001 and BL_SendesDato = :Etd "
                                   "and BL_ForventetInnDato = :Eta"),
                    {{QStringLiteral("Etd"), QDateTime(etd, QTime())}, {QStringLiteral("Eta"), QDateTime(eta, QTime())}})
                  .toInt(),
              3)
        << "every line, the cancelled one too";
    // The count above read the database. This reads the open dataset, which would still hold the
    // old date if the command had only updated the table.
    EXPECT_EQ(form->model->Bestillingslinje->FieldByName(QStringLiteral("BL_ForventetInnDato"))->AsDate(), eta) << "the lines are read again";
}

// Of the four calculations only 880901 and 880903 may be tied. 880902 already has an activation
// date and 880904 belongs to an article outside the order. 880903 shows two finer points: its
// earlier tie to order 12 is replaced, and it counts although the order's line for 100010 is
// cancelled.
TEST_F(BestillingLinjerTest, PriceCalculationsTieOnlyTheWaitingOnesOfTheOrdersArticles)
{
    // 100001 waiting and activated, 100010 waiting, 100002 none; 100003 is not on the order.
    Sql(QStringLiteral(R"(insert into VarePrisKalkyle2 (Vpk_Id, Vpk_Va_ID, Vpk_Navn, Vpk_AktivertDato, Vpk_Be_ID) values
        (880901, '100001', 'Vår', null, null), (880902, '100001', 'Høst', '2026-01-05', null),
        (880903, '100010', 'Vår', null, 12), (880904, '100003', 'Vår', null, null))"));
    // string_agg over no rows is null, which toString turns into an empty string, so the cases can
    // write "" for nothing tied. The ordering keeps the expected text independent of how the rows
    // are stored.
    const auto tied = [this] {
        return Value(QStringLiteral("select string_agg(Vpk_Id::text, ' ' order by Vpk_Id) from VarePrisKalkyle2 where Vpk_Be_ID = 880001"))
            .toString();
    };
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    QAction* kalkyler = Child<QAction>(form, "miAktiverPriskalkyler");
    const QString sporsmal = QStringLiteral(
        "Vil du at alle varer på denne bestillingen som har kalkyle skal aktiveres når det foretas varemottak på denne bestilling?");
    const QString advarsel = QStringLiteral(
        "følgende varer mangler kalkyle og vil ikke aktiveres av denne bestillingen. Vil du fortsette likevel ? (100002)");
    // The cases run in this order on one form and one database with no reset between them. The
    // case that ties something must stay last, or the "" expected by the others would no longer
    // hold.
    const struct {
        // One answer for each question expected, in the order the questions come.
        QList<TModalResult> answers;
        QStringList texts;
        const char* tied;
    } cases[] = {
        {{TModalResult::mrNo}, {sporsmal}, ""},
        {{TModalResult::mrYes, TModalResult::mrNo}, {sporsmal, advarsel}, ""},
        {{TModalResult::mrYes, TModalResult::mrYes}, {sporsmal, advarsel}, "880901 880903"},
    };
    // Both the record of shown boxes and the prepared answers are renewed for each case, so the
    // texts compared below belong to this trigger alone.
    for (const auto& c : cases) {
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = c.answers;
        kalkyler->trigger();
        // Comparing the whole list also checks how many questions came: a No to the first must end
        // the command before the warning about 100002 is raised.
        EXPECT_EQ((*Boxes)->Texts(), c.texts);
        EXPECT_EQ(tied(), QString::fromLatin1(c.tied));
    }
}

// The deletion is started on the dataset, yet what it removes depends on the grid's selection.
// Several selected rows share one question and go together, while a single row takes the ordinary
// path with its own wording.
TEST_F(BestillingLinjerTest, SeveralSelectedLinesGoAfterOneQuestion)
{
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    TGridView* view = Child<TGridView>(form, "dbgBestillingslinjeDBTableView1");
    TDataSet* l = form->model->Bestillingslinje;
    // Clears the old selection first, because the Select flag only adds to it. Rows extends each
    // index in column 0 to the full row. The numbers are positions in the grid, so row 0 is
    // another line once 880101 has been deleted.
    const auto select = [view](std::initializer_list<int> rows) {
        view->selectionModel()->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    // Reads the remaining lines from the database rather than the dataset, so a deletion that only
    // changed the form would not pass.
    const auto lines = [this] {
        return Value(QStringLiteral("select string_agg(BL_ID::text, ' ' order by BL_ID) from Bestillingslinje where BL_Be_ID = 880001"))
            .toString();
    };
    // The chosen rows are not neighbours: 880102 lies between them and must survive, which a
    // deletion by range would get wrong.
    select({0, 2});
    (*Boxes)->Answers = {TModalResult::mrNo};
    // A No ends in EAbort, so the caller sees an exception and all three lines remain.
    EXPECT_THROW(l->Delete(), EAbort);
    EXPECT_EQ(Texts(), QStringLiteral("Vil du slette valgte bestillingslinjer?"));
    EXPECT_EQ(lines(), QStringLiteral("880101 880102 880103"));

    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // A Yes also leaves by EAbort, although the selected lines are gone by then. Callers can't
    // take the exception as a sign that nothing was deleted. Were the original Delete to go on, it
    // would act on a current record that the group deletion had already dealt with.
    EXPECT_THROW(l->Delete(), EAbort) << "the deletion that asked is itself abandoned";
    EXPECT_EQ(Texts(), QStringLiteral("Vil du slette valgte bestillingslinjer?")) << "no question per line";
    EXPECT_EQ(lines(), QStringLiteral("880102"));

    // One line: its own question.
    select({0});
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // With one row selected, Delete returns normally and no EAbort is expected. Row 0 is now
    // 880102, the only line left.
    l->Delete();
    EXPECT_EQ(Texts(), QStringLiteral("Vil du slette den aktive bestillingslinjen?"));
    // The order has no lines now, so the aggregate is null and reads as an empty string.
    EXPECT_EQ(lines(), QString());
}

// The steps share one form and build on each other: a toggle switched in one step is still in that
// state in the later ones, so moving a step can change what the next one sees.
TEST_F(BestillingLinjerTest, TogglesHiddenCommandsAndTheFooter)
{
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    TGridView* view = Child<TGridView>(form, "dbgBestillingslinjeDBTableView1");
    // No menu is opened on screen here, so the signal is emitted by hand to run what is connected
    // to a menu's opening before the commands' visibility is read.
    Q_EMIT form->mnuBestilling->aboutToShow();
    Q_EMIT form->mnuLinjer->aboutToShow();
    // Windows not in this program, and the column chooser of administrators.
    for (const char* name : {"miBestillingsforslag", "miNyHandelslisens", "miFordelingTekstil", "miTilpassKolonner"})
        EXPECT_FALSE(Child<QAction>(form, name)->isVisible()) << name;
    // isVisibleTo asks whether the button would be seen if the form were shown, so the check
    // doesn't depend on the form being on screen.
    EXPECT_TRUE(Child<QToolButton>(form, "btnMenyBestilling")->isVisibleTo(form));

    // "5% av Vekt" shows while its toggle is down.
    QAction* vekt = Child<QAction>(form, "miVis5Prosent");
    TGridColumn* vektandel = view->ColumnByFieldName(QStringLiteral("vektandel"));
    EXPECT_FALSE(vekt->isChecked());
    // The starting state is checked on both the action and the column, since the trigger below
    // proves a change only if both began as off.
    EXPECT_FALSE(vektandel->Visible());
    vekt->trigger();
    EXPECT_TRUE(vektandel->Visible());

    // The menu's override and the toolbar button are one state, and silence the warnings.
    Child<QAction>(form, "miOverstyr")->trigger();
    // The state is carried both ways: set from the menu and read on the button here, then cleared
    // from the button and read on the menu. LineWarnings is the opposite of the check mark in both
    // steps.
    EXPECT_TRUE(Child<QToolButton>(form, "dxBtnOverstyr")->isChecked());
    EXPECT_FALSE(form->model->LineWarnings);
    Child<QToolButton>(form, "dxBtnOverstyr")->click();
    EXPECT_FALSE(Child<QAction>(form, "miOverstyr")->isChecked());
    EXPECT_TRUE(form->model->LineWarnings);

    // Going to "Bestilt" after a drop is kept for the user.
    Child<QAction>(form, "miAutoTilBestilt")->trigger();
    {
        // The block lets this settings variable go out of scope before the second form is built
        // and looks up the same value.
        const auto settings = ostrel::ui::UserSettings();
        settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TBestillingForm")));
        // StoredBool gives an optional, so a value that was never written differs from a stored
        // false. Only a stored true passes.
        EXPECT_EQ(ostrel::ui::StoredBool(*settings, QStringLiteral("dxBtnAutoTilBestiltKolonne")), std::optional(true));
    }
    // Built directly and without an order, so its check mark can't come from the first window's
    // action. It has to be set from the stored value during construction.
    TBestillingForm second;
    EXPECT_TRUE(Child<QAction>(&second, "miAutoTilBestilt")->isChecked());

    // An article dropped on the lines: the grid takes the focus on "Bestilt".
    ASSERT_TRUE(form->model->Bestillingslinje->Locate(QStringLiteral("BL_ID"), 880102));
    // Calls the menu's handler directly instead of simulating a drag. It works on the dataset's
    // current line, so the Locate above decides the row, and miAutoTilBestilt was switched on
    // earlier in this test.
    Meny(form)->ArticleDropped();
    EXPECT_EQ(view->FindColumnOfIndex(view->currentIndex()), view->ColumnByFieldName(QStringLiteral("BL_Bestilt")));
    // Records count from 0, so 1 is the second line, 880102, on which the dataset was placed.
    EXPECT_EQ(view->FocusedRecord(), 1);

    // The footer: the lines not cancelled, their ordered quantity, the sums.
    const auto summary = [view](const char* field) { return view->SummaryText(view->ColumnByFieldName(QString::fromLatin1(field))); };
    Child<QAction>(form, "miVisAntallLinjer")->trigger();
    // Two of the three lines: 880103 has status 4 and is left out. The quantity below follows the
    // same rule, 10 + 10 = 20.
    EXPECT_EQ(summary("BL_Va_ID"), QStringLiteral("2 linjer"));
    EXPECT_EQ(summary("BL_Bestilt"), QStringLiteral("20,00"));
    // Here the cancelled line does count: 10 × 100 + 10 × 50 + 10 × 20 = 1700. The thousands
    // separator is a no-break space, so an ordinary space in the expected text would not match.
    EXPECT_EQ(summary("Linjesum"), QStringLiteral("1\u00A0700,000")) << "every line's sum";
    EXPECT_TRUE(view->Footer()->isVisibleTo(form));
    // The same action hides the footer again, so it is a toggle and not a one-way command.
    Child<QAction>(form, "miVisAntallLinjer")->trigger();
    EXPECT_FALSE(view->Footer()->isVisibleTo(form));

    // "Kontrollere mål?" stands before the line sum.
    const QList<TGridColumn*> columns = view->Columns();
    const auto at = [&columns, view](const char* field) { return columns.indexOf(view->ColumnByFieldName(QString::fromLatin1(field))); };
    // The positions must follow each other directly, so a column placed between the two breaks
    // this even if their order is kept.
    EXPECT_EQ(at("MaalErKontrollert") + 1, at("Linjesum"));
    EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("MaalErKontrollert"))->Caption(), QStringLiteral("Kontrollere mål?"));
}

// Article 100001 reaches its attributes through a product and that product's attribute group,
// where member type 0 is used for Farge and 1 for Str. The article has two colours and one size,
// so the line must settle on one colour name and still appear once.
TEST_F(BestillingLinjerTest, ALineShowsItsColourAndSize)
{
    Sql(QStringLiteral(R"(
        insert into AttributtGruppe (Agr_ID, Agr_Navn) values (8801, 'Klær');
        insert into Attributt (A_Id, A_Navn) values (8801, 'Farge'), (8802, 'Str');
        insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn) values (8801, 8801, 'Rød'), (8802, 8801, 'Blå'), (8803, 8802, 'M');
        insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type) values (8801, 8801, 0), (8801, 8802, 1);
        insert into Produkt (P_Id, P_Navn, P_Agr_Id) values ('P8801', 'Jakke', 8801);
        update Vare set Va_P_ID = 'P8801' where Va_ID = '100001';
        insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values (8801, '100001', 8801), (8802, '100001', 8802), (8803, '100001', 8803);)"));
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    TDataSet* l = form->model->Bestillingslinje;
    ASSERT_TRUE(l->Locate(QStringLiteral("BL_ID"), 880101));
    EXPECT_EQ(l->FieldByName(QStringLiteral("FargeNavn"))->AsString(), QStringLiteral("Blå")) << "the smallest colour name";
    EXPECT_EQ(l->FieldByName(QStringLiteral("StorrelseNavn"))->AsString(), QStringLiteral("M"));
    ASSERT_TRUE(l->Locate(QStringLiteral("BL_ID"), 880102));
    // Article 100002 has no attributes. Its line must stay in the dataset, as the Locate above
    // proves, with a null colour.
    EXPECT_TRUE(l->FieldByName(QStringLiteral("FargeNavn"))->IsNull());
}

// A line's date moves the other by the receiving department's days at the supplier when the
// order's ports have none.
TEST_F(BestillingLinjerTest, ALineDateMovesTheOtherByTheDepartmentsDays)
{
    Sql(QStringLiteral("insert into Frakttid (Frt_POL_Ss_Id, Frt_POD_Ss_Id, Frt_AntDager) values (8801, 8802, 0);"
                       "update Bestilling set Be_Ss_ID = 8801, Be_POD_Ss_ID = 8802 where Be_ID = 880001;"
                       "insert into InternkundeLeverandor (Ikl_Le_Id, Ikl_Ik_Ku_Id, Ikl_FraktTid) values (4014, 1000, 14);"
                       "update Leverandor set Le_Frakttid = 30 where Le_ID = 4014"));
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    TDataSet* l = form->model->Bestillingslinje;
    ASSERT_TRUE(l->Locate(QStringLiteral("BL_ID"), 880101));
    // A field can take a value only while the record is in edit mode, so this comes before the
    // date is set.
    l->Edit();
    l->FieldByName(QStringLiteral("BL_SendesDato"))->SetValue(QDateTime(QDate(2027, 5, 3), QTime()));
    // The other date follows as soon as the field is set, before anything is posted: 3 May + 14
    // days = 17 May. The supplier's own 30 days would have given 2 June.
    EXPECT_EQ(l->FieldByName(QStringLiteral("BL_ForventetInnDato"))->AsDate(), QDate(2027, 5, 17));
    // Drops the edit, so the form isn't left with a pending change to the line.
    l->Cancel();
}

// An administrator gets the column chooser; the textile distribution shows once its class is
// in the program and runs on the order shown (registered for the rest of the program: the
// last test here).
class TAdminServices : public IMainServices {
public:
    // Answers that the work should go on, so nothing that reports its progress is cancelled.
    void UpdateProgress(bool& cancel, double) override { cancel = false; }
    void VareSearch(QWidget*, const QString&) override {}
    void KundeSearch(QWidget*) override {}
    void OrdreSearch(QWidget*) override {}
    TLoginFacts LoginFacts() const override
    {
        TLoginFacts facts;
        // Only this fact differs from the defaults, so the column chooser's appearance can be put
        // down to the administrator's role.
        facts.IsAdmin = true;
        return facts;
    }
};

// Two bases serve two callers: the registry's factory hands the object out as a QWidget, and the
// order window runs it through IPurchaseOrderTool.
class TTekstilStandIn : public QWidget, public IPurchaseOrderTool {
public:
    // Static because the test never holds the instance the menu creates. The initial 0 differs
    // from any seeded order, so 880001 can only come from Execute.
    static inline int ShownBeId = 0;
    void Execute(IPurchaseOrderHost* window) override { ShownBeId = window->Be_ID(); }
};

TEST_F(BestillingLinjerTest, AdminsChooseColumnsAndTheTextileDistributionRunsOnTheOrder)
{
    // Set before Open, so that the form and its menus find the administrator's facts from the
    // start.
    TApplicationContext::Instance().SetMainServices(std::make_shared<TAdminServices>());
    // The class name is taken from the menu's own constant, so both sides look up the same key.
    // The factory makes the owner the widget's parent, and Qt then deletes it together with the
    // owner.
    TPartRegistry::Register(QString::fromLatin1(TBestillingLinjeMeny::kTekstilClass),
                            [](QWidget* owner) -> QWidget* { auto* w = new TTekstilStandIn; w->setParent(owner); return w; });
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    Q_EMIT form->mnuLinjer->aboutToShow();
    Q_EMIT form->mnuBestilling->aboutToShow();
    EXPECT_TRUE(Child<QAction>(form, "miTilpassKolonner")->isVisible());
    QAction* tekstil = Child<QAction>(form, "miFordelingTekstil");
    ASSERT_TRUE(tekstil->isVisible());
    tekstil->trigger();
    EXPECT_EQ(TTekstilStandIn::ShownBeId, 880001);
    // The services live in the application-wide context, so they are taken out again for the sake
    // of whatever runs next in this process.
    TApplicationContext::Instance().SetMainServices(nullptr);
}

} // namespace
