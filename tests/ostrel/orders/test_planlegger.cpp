// The planner as a plain user: invitations answered through the listener's dialogs (and the
// copy an acceptance makes, once, also when two sessions accept at once), answers shown to
// the inviter, internal messages, and the planner window with its event and recurrence
// dialogs.
#include "ostrel/orders/planleggerdata.h"
#include "ostrel/orders/registerwindows.h"
#include "ostrel/orders/tfrmmeldingdlg.h"
#include "ostrel/orders/tfrmplanleggerevent.h"
#include "ostrel/orders/tfrmplanleggergjentagelse.h"
#include "ostrel/orders/tfrmplanleggerinvitasjon.h"
#include "ostrel/orders/tplanleggerform.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"
#include "core/utilities.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QFile>
#include <QTemporaryDir>
#include <QDateTimeEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <future>
#include <gtest/gtest.h>

using namespace ostrel::orders;
using ostrel::ui::TSchedulerItem;
using ostrel::ui::TSchedulerView;

namespace {

// Tests the planner from three sides: the rules called directly, a TdmPlanleggerData driven tick
// by tick, and the windows with their dialogs. Events are put in through dbo.LagreAvtale or made
// in the window, and the tables are then read back. A modal dialog holds up the call that opens
// it, so its handler is given to WhenModalOf beforehand and must close the dialog itself. The user
// is PL2 with resource 902 and PL1 is the other party, except in the test of answers and messages,
// which swaps their logins.
const QDateTime kStart(QDate(2027, 3, 10), QTime(10, 0));

// Gives the tests two employees with a resource each and a room, 903, that belongs to nobody. The
// helpers save an event and look up its invitations and copies, so the tests can follow a single
// event by the id that Event returns.
class PlanleggerTest : public TPlainUserWindowTest {
protected:
    // The login is tied to an employee through An_Bruker_ID: PL2 gets the role the test runs as,
    // and that is what makes resource 902 the user's own.
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::orders::registerWindows();
        // PL1 owns resource 901 and logs in elsewhere; PL2 is this test's user with resource 902.
        Sql(QStringLiteral(R"(insert into Ansatt (An_ID, An_Navn, An_Bruker_ID, An_Aktiv) values
                                ('PL1', 'Per Planlegger', 'pl_annen', 1), ('PL2', 'Kari Kalender', :Rolle, 1);
                              insert into Ressurs (Res_ID, Res_Navn, Res_An_ID) values (901, 'Per', 'PL1'), (902, 'Kari', 'PL2'),
                                                                                       (903, 'Møterom', null))"),
            {{QStringLiteral("Rolle"), FRole}});
    }
    // An event of resource res inviting the listed employees, saved as the superuser.
    int Event(int res, const QString& invited, const QString& caption = QStringLiteral("Budsjettmøte"))
    {
        // The null first argument makes a new event; passing an id instead saves over that event,
        // as the first test does. Events made here all start at kStart and last an hour, so two of
        // them always overlap.
        return Value(QStringLiteral("select dbo.LagreAvtale(null, :Res, :Start, :Slutt, :Tema, 'Rom 1', 'Ta med tall', 0, 0, "
                                    "null, null, 2, null, :Inv, null)"),
                     {{QStringLiteral("Res"), res},
                      {QStringLiteral("Start"), kStart},
                      {QStringLiteral("Slutt"), kStart.addSecs(3600)},
                      {QStringLiteral("Tema"), caption},
                      {QStringLiteral("Inv"), invited}})
            .toInt();
    }
    int Status(int plaId, const QString& anId)
    {
        // The values met in these tests: 0 is unanswered, 1 is to be reminded, 3 is accepted and 5
        // is declined, which turns into 13 once the inviter has seen it.
        return Value(QStringLiteral("select PlaAn_Status from PlanleggerAnsatt where PlaAn_Pla_ID = :P and PlaAn_An_ID = :A"),
                     {{QStringLiteral("P"), plaId}, {QStringLiteral("A"), anId}})
            .toInt();
    }
    int Copies(int plaId)
    {
        // An accepted copy is an event of its own that points back to the original through
        // Pla_Invitasjon_Pla_ID. The count is limited to resource 902, so a copy placed in another
        // calendar would not be counted.
        return Value(QStringLiteral("select count(*) from Planlegger where Pla_Invitasjon_Pla_ID = :P and Pla_Res_ID = 902"),
                     {{QStringLiteral("P"), plaId}})
            .toInt();
    }
    // Ticks until the invitations are checked (the seventh tick).
    static void TickUntilInvitations(TdmPlanleggerData& data)
    {
        for (int i = 0; i < 7; ++i)
            data.Tick();
    }
    static TPlanleggerForm* OpenPlanner()
    {
        // The cast gives null when the window is missing or of another class, so callers assert
        // the result before using it.
        return qobject_cast<TPlanleggerForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TPlanleggerForm")));
    }
    // The box texts are joined into one string so that a test can look for one message among
    // several.
    QString Shown() const { return (*Boxes)->Texts().join(QLatin1Char('|')); }
};

TEST_F(PlanleggerTest, AnAcceptedInvitationIsCopiedOnceAndSentAgainWhenTheEventChanges)
{
    // The space after the first comma is deliberate input: the list must be split and trimmed for
    // PL2 to be found. PL1 owns 901, the resource that invites.
    const int plaId = Event(901, QStringLiteral("PL2, PL1,UKJENT"));
    // The resource's own employee and unknown ids are not invited.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(PlaAn_An_ID, ',') from PlanleggerAnsatt where PlaAn_Pla_ID = :P"),
                    {{QStringLiteral("P"), plaId}}).toString(), QStringLiteral("PL2"));

    // Ticks are counted from a new object, so the loop of six below stops one short of the
    // invitation check.
    TdmPlanleggerData data;
    int shown = 0;
    WhenModalOf<TfrmPlanleggerInvitasjon>([&](TfrmPlanleggerInvitasjon* dialog) {
        ++shown;
        // The invitation names its sender by the employee who owns the event's resource, here PL1
        // through 901.
        EXPECT_EQ(Child<QLineEdit>(dialog, "edtFra")->text(), QStringLiteral("Per Planlegger"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "edtTema")->text(), QStringLiteral("Budsjettmøte"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "edtStart")->text(), QStringLiteral("10.03.27 10:00"));
        dialog->btnAksepter->click();
    });
    for (int i = 0; i < 6; ++i)
        data.Tick();
    EXPECT_EQ(Status(plaId, QStringLiteral("PL2")), 0) << "invitations wait for the seventh tick";
    // The seventh tick opens the dialog, the handler accepts, and the answer is stored before Tick
    // returns, so the next lines can read the result at once.
    data.Tick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Status(plaId, QStringLiteral("PL2")), 3);
    EXPECT_EQ(Copies(plaId), 1);
    // Accepted once: a second acceptance no longer applies and copies nothing.
    EXPECT_EQ(TPlanleggerRules::Answer(plaId, QStringLiteral("PL2"), TPlanleggerRules::TSvar::Aksepter), 0);
    // The refused second answer is reported as 0 changed and not as an error, and the copy count
    // proves that nothing was added.
    EXPECT_EQ(Copies(plaId), 1);

    // Saving the event again invites again; deleting it takes the invitee's copy along.
    Value(QStringLiteral("select dbo.LagreAvtale(:P, 901, :S, :E, 'Budsjettmøte', '', '', 0, 0, null, null, 2, null, 'PL2', null)"),
          {{QStringLiteral("P"), plaId}, {QStringLiteral("S"), kStart}, {QStringLiteral("E"), kStart.addSecs(7200)}});
    // The new end time puts the accepted invitation back from 3 to 0, so the invitee has to answer
    // again.
    EXPECT_EQ(Status(plaId, QStringLiteral("PL2")), 0);
    // The result counts the event that was asked for, not the copy that goes with it.
    EXPECT_EQ(TPlanleggerRules::Delete({plaId}), 1);
    EXPECT_EQ(Copies(plaId), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PlanleggerAnsatt where PlaAn_Pla_ID = :P"), {{QStringLiteral("P"), plaId}}).toInt(), 0);
}

TEST_F(PlanleggerTest, RemindAgainThenAcceptAndNobodyAnswersForAnother)
{
    const int plaId = Event(901, QStringLiteral("PL2"));
    // Asking to be reminded is an answer too: it counts as one change and stores the time when the
    // invitation falls due again.
    EXPECT_EQ(TPlanleggerRules::Answer(plaId, QStringLiteral("PL2"), TPlanleggerRules::TSvar::Paaminn, 10), 1);
    EXPECT_EQ(Status(plaId, QStringLiteral("PL2")), 1);
    EXPECT_TRUE(TPlanleggerRules::DueInvitations().isEmpty()) << "not due for another ten minutes";
    // Moving the stored time back 11 minutes makes the ten-minute reminder one minute overdue
    // without the test having to wait.
    Sql(QStringLiteral("update PlanleggerAnsatt set PlaAn_PaaminnelseTid = PlaAn_PaaminnelseTid - interval '11 minutes'"));
    ASSERT_EQ(TPlanleggerRules::DueInvitations().size(), 1);
    // A reminder leaves the invitation open, so accepting still counts as 1, unlike a second
    // acceptance.
    EXPECT_EQ(TPlanleggerRules::Answer(plaId, QStringLiteral("PL2"), TPlanleggerRules::TSvar::Aksepter), 1);
    EXPECT_EQ(Status(plaId, QStringLiteral("PL2")), 3) << "accepted, not declined";
    EXPECT_EQ(TPlanleggerRules::AnswerText(Status(plaId, QStringLiteral("PL2"))), QStringLiteral("Akseptert invitasjon"));

    // Per's invitation is Per's to answer; and an answer shown to an inviter is the inviter's to mark.
    const int other = Event(902, QStringLiteral("PL1"));
    // Answering for somebody else raises an error, whereas answering one's own closed invitation
    // just returns 0. Callers have to handle both.
    EXPECT_THROW(TPlanleggerRules::Answer(other, QStringLiteral("PL1"), TPlanleggerRules::TSvar::Avslaa), Exception);
    EXPECT_EQ(Status(other, QStringLiteral("PL1")), 0);
    // Here the user is the invitee of plaId and not its inviter, so nothing is marked and the
    // status stays 3.
    EXPECT_EQ(TPlanleggerRules::AnswerShown(plaId, QStringLiteral("PL2")), 0);
    EXPECT_EQ(Status(plaId, QStringLiteral("PL2")), 3);
}

TEST_F(PlanleggerTest, TwoSessionsAcceptingAtOnceMakeOneCopy)
{
    const int plaId = Event(901, QStringLiteral("PL2"));
    // Opens a named connection and switches it to the test's role, so both sessions act as the
    // same plain user. A role name cannot be bound as a parameter in "set role", which is why it
    // is quoted as an identifier.
    const auto open = [this](const QString& name) {
        ostrel::db::Open(name, FParams);
        TDataSet::Exec(name, QStringLiteral("set role %1").arg(ostrel::db::QuoteIdent(FRole)));
    };
    open(QStringLiteral("svarA"));
    const QString accept = QStringLiteral("select dbo.SvarInvitasjon(:P, 'PL2', 1, 10)");
    const QVariantHash p{{QStringLiteral("P"), plaId}};
    // Starts at -1 so that a result never fetched cannot pass for the expected 0.
    int second = -1;
    {
        // The first acceptance stays uncommitted while the second session runs, which holds the
        // two in conflict. The other thread is started with launch::async because a deferred one
        // would not run until get, and the sessions would never meet.
        TScopedTransaction tx(QStringLiteral("svarA"));
        EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("svarA"), accept, p).toInt(), 1);
        // A connection belongs to the thread that opened it.
        std::future<int> other = std::async(std::launch::async, [&] {
            open(QStringLiteral("svarB"));
            int changed = -1;
            {
                TScopedTransaction tx2(QStringLiteral("svarB"));
                // This call blocks until the first session commits; it then finds the invitation
                // answered and changes nothing.
                changed = TDataSet::SelectValue(QStringLiteral("svarB"), accept, p).toInt();
                tx2.Commit();
            }
            // Closed in the thread that opened it, after tx2 has gone out of scope.
            RemoveConnection(QStringLiteral("svarB"));
            return changed;
        });
        // The second session waits for the first one's row.
        EXPECT_EQ(other.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
        // The commit must come before get: the other thread waits for this transaction, and get
        // waits for that thread, so the reverse order would hang.
        tx.Commit();
        second = other.get();
    }
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Copies(plaId), 1);
    // Removed after the inner block, since tx uses the connection until the block ends.
    RemoveConnection(QStringLiteral("svarA"));
}

// Swaps the logins so that the user becomes PL1. PL2 is moved to another login first, so the two
// never share the role between the updates.
TEST_F(PlanleggerTest, AnswersAreShownToTheInviterAndMessagesOldestFirst)
{
    // This time the user is the inviter: Per (another login) has answered.
    Sql(QStringLiteral("update Ansatt set An_Bruker_ID = 'pl_annen2' where An_ID = 'PL2'; "
                       "update Ansatt set An_Bruker_ID = :Rolle where An_ID = 'PL1'"),
        {{QStringLiteral("Rolle"), FRole}});
    const int plaId = Event(901, QStringLiteral("PL2"));
    // The answer is written straight into the table, because the user may not answer on behalf of
    // PL2.
    Sql(QStringLiteral("update PlanleggerAnsatt set PlaAn_Status = 5 where PlaAn_Pla_ID = :P"), {{QStringLiteral("P"), plaId}});
    // Message texts are stored scrambled with MessageScrambleKey, so the rows must be written that
    // way for the dialog to show readable text.
    const QByteArray first = ScrambleText(QStringLiteral("Ring kunden"), MessageScrambleKey);
    const QByteArray last = ScrambleText(QStringLiteral("Lageret er stengt"), MessageScrambleKey);
    // The newer message is inserted before the older one, so a list in insertion order would fail
    // the test. The third row is addressed to PL2 and must be neither shown nor deleted.
    Sql(QStringLiteral("insert into melding (Me_Til_An_Id, Me_Fra_An_Id, Me_Tekst, Me_Tidspunkt) values "
                       "('PL1', 'PL2', :B, localtimestamp), ('PL1', 'PL2', :A, localtimestamp - interval '1 hour'), "
                       "('PL2', 'PL1', :A, localtimestamp)"),
        {{QStringLiteral("A"), first}, {QStringLiteral("B"), last}});

    TdmPlanleggerData data;
    QStringList seen;
    WhenModalOf<TfrmMeldingDlg>([&](TfrmMeldingDlg* dialog) {
        for (int i = 0; i < dialog->lvMeldinger->topLevelItemCount(); ++i)
            seen << dialog->lvMeldinger->topLevelItem(i)->text(0);
        // The text box shows the first message in the list, the one dated an hour back.
        EXPECT_EQ(dialog->memMeldingstekst->toPlainText(), QStringLiteral("Ring kunden"));
        dialog->btnOK->click();
    });
    // Messages come up on the first tick already, while answers to invitations wait for the
    // seventh.
    data.Tick();
    EXPECT_EQ(seen, QStringList({QStringLiteral("Kari Kalender"), QStringLiteral("Kari Kalender")}));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from melding")).toInt(), 1) << "only the user's own two are deleted";

    QString answer;
    WhenModalOf<TfrmPlanleggerInvitasjonSvar>([&](TfrmPlanleggerInvitasjonSvar* dialog) {
        answer = Child<QLineEdit>(dialog, "edtSvar")->text();
        dialog->btnOK->click();
    });
    // One tick was spent on the messages, so six more make seven.
    for (int i = 0; i < 6; ++i)
        data.Tick();
    EXPECT_EQ(answer, QStringLiteral("Avslått invitasjon"));
    // The status goes from 5 to 13 once the inviter has closed the dialog, which records that the
    // answer has been shown.
    EXPECT_EQ(Status(plaId, QStringLiteral("PL2")), 13);
}

// No planner window is opened here: the static EditEvent brings up the event dialog by itself and
// hands the result back through the event it was given.
TEST_F(PlanleggerTest, EveryCalendarEditsWithThePlannersDialogs)
{
    ostrel::ui::TSchedulerEvent event{.Start = kStart, .Finish = kStart.addSecs(1800), .Caption = QStringLiteral("Salgsmøte"),
                                      .Resource = 902};
    bool deleted = false;
    WhenModalOf<TfrmPlanleggerEvent>([&](TfrmPlanleggerEvent* dialog) {
        // Only employees owning another resource can be invited.
        ASSERT_EQ(dialog->cbParticipent->count(), 1);
        EXPECT_EQ(dialog->cbParticipent->item(0)->text(), QStringLiteral("Per Planlegger"));
        dialog->cbParticipent->item(0)->setCheckState(Qt::Checked);
        // Registered inside the outer handler, before the click that opens the recurrence dialog,
        // because that click does not return until the inner dialog is closed.
        WhenModalOf<TfrmPlanleggerGjentagelse>([](TfrmPlanleggerGjentagelse* recurrence) {
            recurrence->rbUkentlig->setChecked(true);
            recurrence->cbUkedag[4]->setChecked(true); // Friday, beside the start's Wednesday
            recurrence->rbSluttEtter->setChecked(true);
            recurrence->edtAntall->setValue(6);
            recurrence->btnOK->click();
        });
        dialog->btnGjentagende->click();
        // Wednesday is in the text although only Friday was ticked here: the weekday of the start
        // belongs to the rule from the outset.
        EXPECT_EQ(dialog->lblGjentagelse->text(), QStringLiteral("Hver uke på onsdag, fredag, 6 ganger"));
        dialog->btnOK->click();
    });
    ASSERT_TRUE(TSchedulerView::EditEvent(nullptr, event, deleted));
    EXPECT_FALSE(deleted);
    // The choices come back as an iCalendar rule: weekly gives FREQ, the start day and the ticked
    // day give BYDAY, and the 6 gives COUNT.
    EXPECT_EQ(event.Recurrence, QStringLiteral("FREQ=WEEKLY;BYDAY=WE,FR;COUNT=6"));
    // Invited employees travel as ids in the event's Custom values, not as the names shown in the
    // list.
    EXPECT_EQ(event.Custom.value(TfrmPlanleggerEvent::kInviterte).toString(), QStringLiteral("PL1"));

    // An end before the start is refused and the dialog stays.
    WhenModalOf<TfrmPlanleggerEvent>([&](TfrmPlanleggerEvent* dialog) {
        dialog->edtSlutt->setDateTime(kStart.addSecs(-3600));
        dialog->btnOK->click();
        // OK has returned and the dialog is still open, so Cancel below is what lets EditEvent
        // finish, with false.
        EXPECT_TRUE(dialog->isVisible());
        dialog->btnCancel->click();
    });
    EXPECT_FALSE(TSchedulerView::EditEvent(nullptr, event, deleted));
    EXPECT_TRUE(Shown().contains(QStringLiteral("Sluttidspunktet kan ikke være før starttidspunktet."))) << Shown().toStdString();
}

TEST_F(PlanleggerTest, TheWindowMakesShowsPrintsAndDeletesEvents)
{
    const int orId = Value(QStringLiteral("select min(Or_ID) from Ordre")).toInt();
    const QString kunde = Value(QStringLiteral("select k.Ku_Navn from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID where o.Or_ID = :O"),
                                {{QStringLiteral("O"), orId}}).toString().trimmed();
    TPlanleggerForm* planner = OpenPlanner();
    ASSERT_TRUE(planner);
    EXPECT_EQ(planner->OwnResource().toInt(), 902);
    // The order is set before any event is made, since the new event takes its order number from
    // the planner.
    planner->SetOr_Id(orId);
    planner->ShowView(IPlannerWindow::TView::Week, kStart.date());
    TSchedulerView* view = planner->Frame()->Scheduler;

    // Nothing selected: the Delete key says so.
    emit view->deleteWanted();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Du må første markere den/de avtalene du ønsker å slette"))) << Shown().toStdString();

    WhenModalOf<TfrmPlanleggerEvent>([](TfrmPlanleggerEvent* dialog) {
        EXPECT_TRUE(dialog->lblOrdre->text().startsWith(QStringLiteral("Ordre ")));
        dialog->edtTema->setText(QStringLiteral("Levering"));
        dialog->btnOK->click();
    });
    // Emitting the signal stands in for the mouse. It returns after the dialog has been answered
    // and the event saved, so the row can be looked up on the next line.
    emit view->newItemRequested(kStart, kStart.addSecs(1800));
    const int plaId = Value(QStringLiteral("select Pla_ID from Planlegger where Pla_Overskrift = 'Levering'")).toInt();
    ASSERT_GT(plaId, 0);
    // No resource was chosen, so the event goes to the user's own.
    EXPECT_EQ(Value(QStringLiteral("select Pla_Res_ID from Planlegger where Pla_ID = :P"), {{QStringLiteral("P"), plaId}}).toInt(), 902);
    EXPECT_EQ(Value(QStringLiteral("select Pla_Or_Id from Planlegger where Pla_ID = :P"), {{QStringLiteral("P"), plaId}}).toInt(), orId);
    ASSERT_EQ(view->SelectedItems().size(), 1);
    // The order and customer are added for display; the stored heading is still plain "Levering",
    // as the lookup above shows.
    EXPECT_EQ(view->SelectedItems().first().Caption, QStringLiteral("Levering (Ordre %1, %2)").arg(orId).arg(kunde));
    EXPECT_TRUE(planner->PrintDocument().PageText(0).contains(QStringLiteral("Levering (Ordre")));

    // A weekly event: one occurrence a week, one of them removed alone.
    Value(QStringLiteral("select dbo.LagreAvtale(null, 903, :S, :E, 'Ukemøte', '', '', 1, 0, 'FREQ=WEEKLY', null, 2, null, '', null)"),
          {{QStringLiteral("S"), kStart.addDays(-14)}, {QStringLiteral("E"), kStart.addDays(-14).addSecs(3600)}});
    // The weekly event was saved behind the window's back, so the view has to be loaded again to
    // show it. It starts two weeks before kStart, which also fills the weeks shown ahead of that
    // date.
    planner->ShowView(IPlannerWindow::TView::Month, kStart.date());
    const auto weekly = [view] {
        int n = 0;
        // Each occurrence is an item of its own with the same caption, so the comparison adds 1
        // for every week shown.
        for (const TSchedulerItem& item : view->Items())
            n += item.Caption == QStringLiteral("Ukemøte");
        return n;
    };
    const int before = weekly();
    EXPECT_GE(before, 6); // six weeks shown
    // Occurrences share the event's id, so the occurrence number is needed as well to pick out a
    // single one.
    const auto occurrence = std::find_if(view->Items().cbegin(), view->Items().cend(),
                                         [](const TSchedulerItem& i) { return i.Caption == QStringLiteral("Ukemøte") && i.Occurrence == 3; });
    ASSERT_NE(occurrence, view->Items().cend());
    ASSERT_TRUE(view->SelectItem(occurrence->Id, 3));
    (*Boxes)->Answers = {TModalResult::mrYes};
    planner->DeleteSelected();
    // One fewer, not none: the rest of the series survives.
    EXPECT_EQ(weekly(), before - 1);

    // Deleting the order's event asks first, then it is gone.
    ASSERT_TRUE(planner->FindEventById(plaId));
    (*Boxes)->Answers = {TModalResult::mrNo};
    planner->DeleteSelected();
    EXPECT_TRUE(Shown().contains(QStringLiteral("Vil du slette 1 avtaler?")));
    // Answering no keeps the row, and the selection too, so the next DeleteSelected needs no new
    // search.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Planlegger where Pla_ID = :P"), {{QStringLiteral("P"), plaId}}).toInt(), 1);
    (*Boxes)->Answers = {TModalResult::mrYes};
    planner->DeleteSelected();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Planlegger where Pla_ID = :P"), {{QStringLiteral("P"), plaId}}).toInt(), 0);
}

TEST_F(PlanleggerTest, GroupedViewsGiveEachResourceItsColumns)
{
    TPlanleggerForm* planner = OpenPlanner();
    ASSERT_TRUE(planner);
    planner->resize(1400, 900);
    // The window is shown at a fixed size and left to settle because the checks below compare
    // positions on the canvas.
    planner->show();
    Event(901, QString(), QStringLiteral("Pers møte"));
    Event(902, QString(), QStringLiteral("Karis møte"));
    planner->ShowView(IPlannerWindow::TView::Week, kStart.date());
    TSchedulerView* view = planner->Frame()->Scheduler;
    Settle();
    const auto x = [view](const QString& caption) {
        for (int i = 0; i < view->Items().size(); ++i)
            if (view->Items()[i].Caption == caption)
                return view->ItemRect(i).x();
        // A missing event gives -1, left of any drawn item.
        return -1;
    };
    // Ungrouped, the two meetings at the same time share their day's column side by side.
    const int sameDay = std::abs(x(QStringLiteral("Pers møte")) - x(QStringLiteral("Karis møte")));
    // By resource: Kari, Møterom, Per (by name), each with its seven days.
    planner->SetGrouping(3);
    const int kari = x(QStringLiteral("Karis møte")), per = x(QStringLiteral("Pers møte"));
    EXPECT_LT(kari, per);
    // With 21 columns, Per's week starts 14 columns after Kari's, about 0.67 W. The limit of 5 x
    // W/14 is about 0.36 W, so being one week apart, 0.33 W, would not pass.
    EXPECT_GT(per - kari, 5 * sameDay) << "two resources' weeks apart";
    // By date: the resources of one day side by side.
    planner->SetGrouping(2);
    EXPECT_LT(x(QStringLiteral("Karis møte")), x(QStringLiteral("Pers møte")));
    // A day now has three neighbouring columns of W/21 each. Kari has the first and Per the third,
    // so they lie two columns apart, under the limit of three.
    EXPECT_LT(x(QStringLiteral("Pers møte")) - x(QStringLiteral("Karis møte")), 3 * view->Canvas()->width() / 21);

    // A time chosen in Per's column makes Per's event.
    const int i = int(std::find_if(view->Items().cbegin(), view->Items().cend(),
                                   [](const TSchedulerItem& it) { return it.Caption == QStringLiteral("Pers møte"); })
                      - view->Items().cbegin());
    // A point 30 pixels above Per's meeting is in his column but outside the meeting, so the click
    // picks a time and not the event.
    const QPoint at(view->ItemRect(i).center().x(), view->ItemRect(i).top() - 30);
    QTest::mousePress(view->Canvas(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->Canvas(), Qt::LeftButton, {}, at);
    // The resource follows from the column that was clicked, although the user owns 902.
    EXPECT_EQ(view->SelectedResource().toInt(), 901);
    WhenModalOf<TfrmPlanleggerEvent>([](TfrmPlanleggerEvent* dialog) {
        EXPECT_EQ(dialog->cbRessurs->currentText(), QStringLiteral("Per"));
        dialog->btnCancel->click();
    });
    // NewEvent opens the dialog for the chosen time and resource, so the handler above has to be
    // in place first.
    planner->NewEvent();
}

TEST_F(PlanleggerTest, CalendarFilesAreExchangedWithTheUsersOwnResource)
{
    TPlanleggerForm* planner = OpenPlanner();
    ASSERT_TRUE(planner);
    Event(902, QString(), QStringLiteral("Kundebesøk"));
    Event(901, QString(), QStringLiteral("Pers avtale"));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("ut.ics"));
    // Two events exist at the same hour; the result counts the one on resource 902.
    EXPECT_EQ(planner->ExportCalendar(out), 1) << "only the user's own events";
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("SUMMARY:Kundebesøk"));

    const QString in = dir.filePath(QStringLiteral("inn.ics"));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first event has a weekly rule the planner can keep. The second has no end time and a
    // rule for the first Monday of the month, and must still be imported.
    file.write("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20270401T120000\r\nDTEND:20270401T130000\r\nSUMMARY:Lunsj\r\n"
               "RRULE:FREQ=WEEKLY;BYDAY=TH\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART:20270402T120000\r\n"
               "SUMMARY:Uvanlig\r\nRRULE:FREQ=MONTHLY;BYDAY=1MO\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // Closing writes out the buffered text before the import reads the file by name.
    file.close();
    EXPECT_EQ(planner->ImportCalendar(in), 2);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Planlegger where Pla_Res_ID = 902 and Pla_Overskrift in ('Lunsj', 'Uvanlig')")).toInt(), 2);
    EXPECT_EQ(Value(QStringLiteral("select Pla_GjentagelseInfo from Planlegger where Pla_Overskrift = 'Lunsj'")).toString(),
              QStringLiteral("FREQ=WEEKLY;BYDAY=TH"));
    EXPECT_EQ(Value(QStringLiteral("select Pla_Type from Planlegger where Pla_Overskrift = 'Uvanlig'")).toInt(), 0)
        << "a rule the planner cannot show keeps its first occurrence";
    // The events in the file carry no UID, yet the second import recognises both and adds nothing.
    EXPECT_EQ(planner->ImportCalendar(in), 0) << "imported before";

    // A user without a resource of his own imports events without one.
    Sql(QStringLiteral("delete from Ressurs where Res_ID = 902"));
    // The open planner belongs to the time when the user had a resource, so it is closed and a new
    // one finds out that there is none.
    CloseWindows();
    TPlanleggerForm* fresh = OpenPlanner();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->OwnResource().isNull());
    EXPECT_EQ(fresh->ImportCalendar(in), 2);
    // The null resource sets this row apart from the one imported for 902.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Planlegger where Pla_Res_ID is null and Pla_Overskrift = 'Lunsj'")).toInt(), 1);
}

} // namespace

// "Kalender" on an order opens the planner for that order: an event made there is tied to it.
TEST_F(PlanleggerTest, TheOrdersCalendarButtonTiesNewEventsToTheOrder)
{
    const int orId = Value(QStringLiteral("select min(Or_ID) from Ordre")).toInt();
    // Opens the order by its number, as a plain widget; the button is then found by its object
    // name.
    QWidget* order = TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), orId);
    ASSERT_TRUE(order);
    auto* kalender = order->findChild<QPushButton*>(QStringLiteral("btnKalender"));
    ASSERT_TRUE(kalender && kalender->isEnabled());
    kalender->click();
    // This must give back the planner the button opened, for that is the one that knows the order.
    // The test itself never calls SetOr_Id.
    TPlanleggerForm* planner = OpenPlanner();
    ASSERT_TRUE(planner);
    planner->ShowView(IPlannerWindow::TView::Week, kStart.date());
    WhenModalOf<TfrmPlanleggerEvent>([orId](TfrmPlanleggerEvent* dialog) {
        EXPECT_EQ(dialog->lblOrdre->text(), QStringLiteral("Ordre %1").arg(orId));
        dialog->edtTema->setText(QStringLiteral("Montering"));
        dialog->btnOK->click();
    });
    emit planner->Frame()->Scheduler->newItemRequested(kStart, kStart.addSecs(1800));
    // The stored row carries the order number, so the tie holds in the database and not just in
    // the dialog's label.
    EXPECT_EQ(Value(QStringLiteral("select Pla_Or_Id from Planlegger where Pla_Overskrift = 'Montering'")).toInt(), orId);
}
