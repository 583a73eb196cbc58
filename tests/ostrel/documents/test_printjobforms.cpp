// Print forms as the print job uses them, as a plain user unless the work is an
// administrator's: the program's report functions in a printed layout, the forms the rules
// give an order (a table of cases), the rules window, two sessions saving one form's rules,
// and the document mailed over SMTP by the order's e-mail profile.
#include "printjobtest.h"

#include "ostrel/documents/reportfunctions.h"
#include "ostrel/documents/tfrmformularregel.h"
#include "ostrel/documents/tfrmformularregelrules.h"

#include "core/ui/tfrmsendbyemail.h"
#include "apiservice/outboundmail.h"
#include "../../fakes/fakesmtpserver.h"
#include "../../support/inprocessoutbound.h"
#include "../../support/testdatabase.h"
#include "../../support/tlsfixture.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QTabWidget>
#include <thread>

namespace {

// A layout whose three expressions each try other report functions: the check digits, the flag for
// standard terms and the page count. The raw string needs its own delimiter, because the text
// holds a closing parenthesis followed by a quote, which would end a plain raw string.
const QString kFunctionLayout = QStringLiteral(R"orl(ostrel-rapport 1
report title="Ordre" page=A4
band kind=title name=Tittel height=22
  expr x=0 y=0 w=150 h=6 expr="'KID ' + STR(qryOrdre.Or_ID) + MODULUS10(STR(qryOrdre.Or_ID)) + ' / ' + STR(qryOrdre.Or_ID) + MODULUS11(STR(qryOrdre.Or_ID))" font="DejaVu Sans 10"
  expr x=0 y=7 w=150 h=6 expr="IF(INCSTDTERMS, 'Standardbetingelser gjelder', 'Uten betingelser')" font="DejaVu Sans 10"
  expr x=0 y=14 w=150 h=6 expr="'Sider: ' + TOTALPAGECOUNT" font="DejaVu Sans 10"
end
)orl");

// Adds to the print-job fixture what the form tests share: the report functions, a look at the
// forms the rules choose, and helpers that work the rules window's lists by id.
class PrintFormsTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        // Layouts that call functions such as MODULUS10 or INCSTDTERMS need them registered before
        // the first print.
        RegisterReportFunctions();
    }
    // The forms of type OBK the rules give the order.
    QList<int> FormsOf(int orderId)
    {
        // Asks the view that applies the rules, so the answer is the database's own. With no
        // matching form string_agg gives null, which becomes an empty text and, with empty parts
        // skipped, an empty list.
        QList<int> ids;
        const QString list = Value(QStringLiteral("select string_agg(Fo_ID::text, ',' order by Fo_ID) from vOrdreFormular "
                                                  "where Or_Id = :Or and Fo_Fot_ID = 'OBK'"),
                                   {{QStringLiteral("Or"), orderId}})
                                 .toString();
        for (const QString& id : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << id.toInt();
        return ids;
    }
    // The id of a rule value is kept in the item's UserRole data; the visible text is not used, so
    // the tests do not depend on names.
    static QList<int> Ticked(QListWidget* list)
    {
        QList<int> ids;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                ids << list->item(i)->data(Qt::UserRole).toInt();
        return ids;
    }
    // Changing the check state makes the list send its change signal, as a user's click would, and
    // the window can enable its save button. An id that is not in the list changes nothing.
    static void Tick(QListWidget* list, int id)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == id)
                list->item(i)->setCheckState(Qt::Checked);
    }
    QString ShownText()
    {
        QStringList texts;
        for (const auto& box : (*Boxes)->Shown)
            texts << box.text;
        return texts.join(QLatin1Char('\n'));
    }
    // Gives a single value for one form, so queries that may find several rows gather them with
    // string_agg or count them.
    QString Rows(const QString& sql, int foId)
    {
        return Value(sql, {{QStringLiteral("Fo"), foId}}).toString();
    }
};

// Three jobs print the same order: with standard terms, without saying, and without them. The
// middle one shows that the option is shared by all jobs and keeps its last value.
TEST_F(PrintFormsTest, ALayoutPrintsTheCheckDigitsTheStandardTermsAndThePageCount)
{
    AddOrder(900011, 0);
    AddForm(QStringLiteral("OBK"), kFunctionLayout);
    auto first = Job(TPrintJobType::pjtOrdrebekreftelse, {900011});
    first->DefaultPrint = true;
    first->SetIncludeStandardTerms(true);
    Run(*first);
    // A later engine that never sets the option still prints with the value last given.
    auto second = Job(TPrintJobType::pjtOrdrebekreftelse, {900011});
    second->DefaultPrint = true;
    Run(*second);
    auto third = Job(TPrintJobType::pjtOrdrebekreftelse, {900011});
    third->DefaultPrint = true;
    third->SetIncludeStandardTerms(false);
    Run(*third);

    ASSERT_EQ(Printed.size(), 3);
    // 900011: MOD10 from the right 2 + 1 + 0 + 0 + 0 + 9 = 12 gives 8; MOD11 68 % 11 = 2 gives 9.
    for (const QString& page : Printed) {
        // For MOD11 the digits are weighted 2 to 7 from the right: 1 x 2 + 1 x 3 + 9 x 7 = 68, the
        // rest is 2, and 11 - 2 = 9. For MOD10 the sum 12 lacks 8 to the next ten.
        EXPECT_TRUE(page.contains(QStringLiteral("KID 9000118 / 9000119")))
            << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Sider: 1"))) << page.toStdString();
    }
    EXPECT_TRUE(Printed[0].contains(QStringLiteral("Standardbetingelser gjelder")));
    EXPECT_TRUE(Printed[1].contains(QStringLiteral("Standardbetingelser gjelder")));
    EXPECT_TRUE(Printed[2].contains(QStringLiteral("Uten betingelser")));
    // The flag outlives the jobs, so it is put back for the tests that run after this one in the
    // same process.
    SetIncludeStandardTermsFlag(false);
}

// Values within one list are alternatives, while the lists must all agree. Payment terms {1, 2}
// therefore fit an order with 2, but the right payment terms with the wrong delivery terms do not.
TEST_F(PrintFormsTest, TheRulesOfAFormChooseTheOrdersItIsPrintedFor)
{
    // The order: payment terms 2, delivery terms 1, owner 1000, order type 1, a customer of
    // profile 1. Each rule table that holds rows for the form must hold the order's value.
    AddOrder(900021, 0);
    // Saving rules is refused to a plain user, so the connection is changed after the order is
    // made and before the first rule is saved.
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    struct Case {
        const char* name;
        // Lists that a case does not name stay empty, and an empty list sets no limit; that is why
        // the case with no rules is printed.
        TFormularRegler rules;
        bool printed;
    } cases[] = {
        {"no rules", {}, true},
        {"its payment terms", {.Betaling = {2}}, true},
        {"other payment terms", {.Betaling = {3}}, false},
        {"one of two payment terms", {.Betaling = {1, 2}}, true},
        {"other delivery terms", {.Levering = {2}}, false},
        {"its delivery terms", {.Levering = {1}}, true},
        {"another department", {.Ordreeier = {1001}}, false},
        {"its department", {.Ordreeier = {1000}}, true},
        {"another profile", {.Profil = {2}}, false},
        {"its profile", {.Profil = {1}}, true},
        {"offers only", {.Ordretype = {2}, .Status = 0}, false},
        {"orders", {.Ordretype = {1, 3}, .Status = 0}, true},
        {"its payment but other delivery terms", {.Betaling = {2}, .Levering = {2}}, false},
        {"everything of its own", {.Betaling = {2}, .Levering = {1}, .Ordreeier = {1000}, .Profil = {1}, .Ordretype = {1}}, true},
    };
    for (const Case& c : cases) {
        const int form = AddForm(QStringLiteral("OBK"), kLayout);
        LagreFormularRegler(form, c.rules);
        // Asks only about the form of this case, so other forms that happen to fit the order do
        // not disturb the result.
        EXPECT_EQ(FormsOf(900021).contains(form), c.printed) << c.name;
        Sql(QStringLiteral("delete from Formular where Fo_ID = :Fo"), {{QStringLiteral("Fo"), form}});
    }
}

// Follows one window through a change that is given up, a switch to another form and a save. The
// second form starts with rules of its own, to show that they are displayed when chosen and left
// alone when the first is saved.
TEST_F(PrintFormsTest, TheRulesWindowShowsAndSavesTheRulesOfOneFormAtATime)
{
    const int first = AddForm(QStringLiteral("OBK"), kLayout);
    const int second = AddForm(QStringLiteral("OBK"), kLayout);
    // The second form gets payment term 3, and order type 2 with status 4; the later checks look
    // for just these values.
    Sql(QStringLiteral("insert into FormularBB (FoBB_Fo_ID, FoBB_Bb_ID) values (:Fo, 3);"
                       "insert into FormularOrdreprofil (FoOr_Fo_ID, FoOr_Os_ID, FoOr_Ort_ID) values (:Fo, 4, 2)"),
        {{QStringLiteral("Fo"), second}});
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    {
        // The window lives in its own block, so it is gone before the tables are checked, and what
        // is read there is what it saved.
        TfrmFormularRegel window;
        window.SelectForm(first);
        ASSERT_EQ(window.CurrentFormId(), first);
        EXPECT_EQ(window.pcRegler->count(), 6) << "five rule pages and the e-mail page; the status page is not shown";
        for (QListWidget* list : window.Lists)
            EXPECT_TRUE(Ticked(list).isEmpty()) << list->objectName().toStdString();
        // Nothing has changed yet, so there is nothing to save; choosing a form must not count as
        // a change by itself.
        EXPECT_FALSE(window.btnLagre->isEnabled());

        // Two order types, every delivery term by the popup command, the e-mail flag.
        Tick(window.Lists[rsOrdretype], 1);
        Tick(window.Lists[rsOrdretype], 3);
        EXPECT_TRUE(window.btnLagre->isEnabled());
        // The popup commands work on the list of the page in front, so the delivery page must be
        // brought forward before the command is triggered.
        window.pcRegler->setCurrentWidget(window.Lists[rsLevering]);
        window.VelgAlle->trigger();
        window.cbSendEpost->setChecked(true);

        // Leaving the form with changes asks; "No" keeps the database as it was.
        (*Boxes)->Answers = {TModalResult::mrNo};
        // Choosing another form is what raises the question, so the answer has to be queued before
        // this call.
        Choose(window.lcbFormular, second);
        EXPECT_TRUE(ShownText().contains(QStringLiteral("Vil du lagre endringene ?")));
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from FormularOrdreprofil where FoOr_Fo_ID = :Fo"), first).toInt(), 0);
        // The second form's stored rules are shown: its payment term and its order type.
        EXPECT_EQ(Ticked(window.Lists[rsBetaling]), QList<int>{3});
        EXPECT_EQ(Ticked(window.Lists[rsOrdretype]), QList<int>{2});

        // Back to the first, tick again and save: the window closes with OK.
        Choose(window.lcbFormular, first);
        // The first changes were given up with the no above, so the form comes back without rules
        // and everything must be set again.
        Tick(window.Lists[rsOrdretype], 1);
        Tick(window.Lists[rsOrdretype], 3);
        window.pcRegler->setCurrentWidget(window.Lists[rsLevering]);
        window.VelgAlle->trigger();
        window.cbSendEpost->setChecked(true);
        window.btnLagre->click();
        // The result is OK only after a successful save; the test for a plain user checks the
        // opposite.
        EXPECT_EQ(window.ModalResult(), TModalResult::mrOk);
    }
    // Both order types with the first status listed; every delivery term; nothing else.
    EXPECT_EQ(Rows(QStringLiteral("select string_agg(FoOr_Ort_ID || '/' || FoOr_Os_ID, ',' order by FoOr_Ort_ID) "
                                  "from FormularOrdreprofil where FoOr_Fo_ID = :Fo"), first),
              QStringLiteral("1/0,3/0"));
    // The popup command ticked every delivery term of the demo shop, which are 1 and 2.
    EXPECT_EQ(Rows(QStringLiteral("select string_agg(Folb_Lb_ID::text, ',' order by Folb_Lb_ID) from FormularLB where Folb_Fo_ID = :Fo"), first),
              QStringLiteral("1,2"));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from FormularBB where FoBB_Fo_ID = :Fo"), first).toInt(), 0);
    EXPECT_EQ(Rows(QStringLiteral("select Fo_SendEpost from Formular where Fo_ID = :Fo"), first).toInt(), 1);
    // The other form is as it was.
    EXPECT_EQ(Rows(QStringLiteral("select string_agg(FoOr_Ort_ID || '/' || FoOr_Os_ID, ',') from FormularOrdreprofil where FoOr_Fo_ID = :Fo"), second),
              QStringLiteral("2/4"));

    // Unticking every order type removes the form's order-type rows, statuses and all.
    {
        TfrmFormularRegel window;
        window.SelectForm(second);
        window.pcRegler->setCurrentWidget(window.Lists[rsOrdretype]);
        // Clears only the list in front. The row with status 4 goes with its order type, while the
        // payment rule on another page must stay, as the last count shows.
        window.VelgIngen->trigger();
        window.btnLagre->click();
    }
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from FormularOrdreprofil where FoOr_Fo_ID = :Fo"), second).toInt(), 0);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from FormularBB where FoBB_Fo_ID = :Fo"), second).toInt(), 1);
}

// The window itself lets a plain user tick and press save; it is the database that refuses. The
// window must then stay without an OK result, show the refusal and leave the tables as they were.
TEST_F(PrintFormsTest, APlainUserCannotChangeTheRules)
{
    const int form = AddForm(QStringLiteral("OBK"), kLayout);
    TfrmFormularRegel window;
    window.SelectForm(form);
    Tick(window.Lists[rsBetaling], 2);
    window.btnLagre->click();
    EXPECT_NE(window.ModalResult(), TModalResult::mrOk);
    // The database refuses the function to a plain user; the box says so in plain Norwegian.
    EXPECT_TRUE(ShownText().contains(QStringLiteral("Du har ikke tilgang til denne funksjonen."))) << ShownText().toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from FormularBB where FoBB_Fo_ID = :Fo"), form).toInt(), 0);
}

// The first session saves inside an open transaction and so keeps its lock. The second must wait
// for the commit and then replace all the rules, not add its own to them.
TEST_F(PrintFormsTest, TwoSessionsSavingOneFormsRulesWaitForEachOther)
{
    const int form = AddForm(QStringLiteral("OBK"), kLayout);
    const QString a = QStringLiteral("regler_a");
    // Each session has its own connection, and the third one, the fixture's, watches them. The
    // waiting save could not be seen from a connection that is itself blocked.
    ostrel::db::Open(a, FParams);
    TDataSet::Exec(a, QStringLiteral("begin"));
    TDataSet::Exec(a, QStringLiteral("select dbo.FormularReglerLagre(%1, 0::smallint, '{2}', '{1}', null, null, '{1}', 0)").arg(form));
    // Written by the second thread and read by the loop here, hence atomic.
    std::atomic<bool> done{false};
    std::thread other([&] {
        // A Qt database connection may only be used in the thread that opened it, so this one is
        // opened and removed inside the thread.
        const QString b = QStringLiteral("regler_b");
        ostrel::db::Open(b, FParams);
        TDataSet::Exec(b, QStringLiteral("select dbo.FormularReglerLagre(%1, 1::smallint, '{3}', null, null, null, '{2}', 0)").arg(form));
        done = true;
        RemoveConnection(b);
    });
    // The second session waits on the form's row until the first commits (bounded, so a
    // save that never waits fails the test instead of hanging it).
    int waiting = 0;
    // Ends as soon as the wait is seen or the second save is done, and otherwise after 1500 rounds
    // of 20 ms, which is about 30 seconds.
    for (int i = 0; i < 1500 && !done && waiting == 0; ++i) {
        // This query's own text also matches the pattern, but it is not waiting for a lock, so
        // only the blocked save is counted.
        waiting = Value(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                       "and wait_event_type = 'Lock' and query like '%FormularReglerLagre%'"))
                      .toInt();
        if (waiting == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Plain expectations and not ASSERT until the thread is joined: leaving the test early would
    // destroy a running std::thread, which ends the whole program.
    EXPECT_EQ(waiting, 1);
    EXPECT_FALSE(done) << "the second save did not wait";
    // The commit releases the lock and lets the second save go on; it must come before the join,
    // or both would wait for ever.
    TDataSet::Exec(a, QStringLiteral("commit"));
    other.join();
    RemoveConnection(a);
    // The later save holds alone: no mix of the two.
    EXPECT_EQ(Rows(QStringLiteral("select string_agg(FoBB_Bb_ID::text, ',') from FormularBB where FoBB_Fo_ID = :Fo"), form), QStringLiteral("3"));
    // The second save gave no delivery terms, so the row for term 1 from the first save must be
    // gone.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from FormularLB where Folb_Fo_ID = :Fo"), form).toInt(), 0);
    EXPECT_EQ(Rows(QStringLiteral("select string_agg(FoOr_Ort_ID::text, ',') from FormularOrdreprofil where FoOr_Fo_ID = :Fo"), form),
              QStringLiteral("2"));
    EXPECT_EQ(Rows(QStringLiteral("select Fo_SendEpost from Formular where Fo_ID = :Fo"), form).toInt(), 1);
}

// Runs the mail tests against an SMTP server inside the test, with its own certificates, and with
// the outbound service in the same process.
class PrintFormsMailTest : public PrintFormsTest {
protected:
    PrintFormsMailTest() : Smtp(Certificates.Server(), Certificates.ServerKey(), QStringLiteral("ordre"), QStringLiteral("hemmelig")) {}
    void SetUp() override
    {
        PrintFormsTest::SetUp();
        // The mail client checks the server's certificate against this file, so it must name the
        // test's own authority before any mail is sent.
        ostrel::apiservice::SmtpCaFile = Certificates.CaFile();
        Outbound = std::make_unique<TInProcessOutbound>(FParams);
        // The profile points to the port the test server was given and uses the user and password
        // that server expects. The password is kept in a table of its own, apart from the rest of
        // the profile.
        Sql(QStringLiteral("insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Avsender, Epp_Mailserver, Epp_Port, Epp_TLS,"
                           " Epp_Brukernavn, Epp_Emne, Epp_Tekst, Epp_VisDialog, Epp_Standard)"
                           " values (31, 'Ordre', 'ordre@example.no', 'Ostrel Ordre <ordre@example.no>', '127.0.0.1', :P, 0,"
                           " 'ordre', 'Ordrebekreftelse på ordre [Or_ID]', 'Hei! Vedlagt følger ordre [Or_ID].', 0, 0);"
                           "insert into EpostProfilHemmelig (Epp_ID, Epp_Passord) values (31, 'hemmelig')"),
            {{QStringLiteral("P"), Smtp.Port()}});
    }
    void TearDown() override
    {
        // The service is stopped before the certificate path is cleared and the database fixture
        // is taken down, as it uses both. The path is a global and would otherwise point later
        // tests to the certificates of this one.
        Outbound.reset();
        ostrel::apiservice::SmtpCaFile.clear();
        PrintFormsTest::TearDown();
    }
    // Must stay above Smtp: members are built in the order they are declared, and the server takes
    // its certificate and key from here.
    TTestCertificates Certificates;
    TFakeSmtpServer Smtp;
    std::unique_ptr<TInProcessOutbound> Outbound;
};

TEST_F(PrintFormsMailTest, TheDocumentIsMailedOverTlsWithItsAttachmentIntact)
{
    AddOrder(900031, 0);
    AddForm(QStringLiteral("OBK"), kLayout);
    // The job is given only a pointer to these settings. Declared before the job, they are
    // destroyed after it.
    TManualSettings manual{.EmailReceipient = QStringLiteral("kunde@example.no"), .Epp_Id = 31};
    auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900031});
    job->ManualSettings = &manual;
    Run(*job);

    ASSERT_EQ(Smtp.Mails().size(), 1) << job->GetLog().join(QLatin1Char('\n')).toStdString();
    const TFakeSmtpServer::Mail mail = Smtp.Mails().first();
    EXPECT_TRUE(mail.Encrypted);
    EXPECT_EQ(mail.User, QStringLiteral("ordre"));
    // The server records the address as it stands in the SMTP command, with its angle brackets.
    EXPECT_EQ(mail.To, QStringList{QStringLiteral("<kunde@example.no>")});
    // The subject with its placeholder filled, encoded for its header; the PDF whole.
    EXPECT_TRUE(mail.Data.contains("Subject: =?UTF-8?")) << mail.Data.left(600).toStdString();
    // The password belongs to the login and must not turn up in the message.
    EXPECT_FALSE(mail.Data.contains("hemmelig"));
    QStringList pdfs = QDir(FOut.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    QFile pdf(QDir(FOut.path()).filePath(pdfs.first()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    QByteArray body = mail.Data;
    // The attachment is base64 broken into lines for the mail. With the line breaks removed, it
    // can be compared with the file's content encoded in one piece.
    body.replace("\r\n", "");
    EXPECT_TRUE(body.contains(content.toBase64())) << "the attachment arrived as written";
    EXPECT_TRUE(job->GetLog().contains(QStringLiteral("Ordre 900031 er sendt pr. e-post til kunde@example.no")))
        << job->GetLog().join(QLatin1Char('\n')).toStdString();
}

// The dialog must come up with recipient, subject, text and attachment filled in from the profile
// and the order, and the mail must go out when its send button is pressed.
TEST_F(PrintFormsMailTest, AProfileThatAsksForTheDialogShowsItFilledAndSendsFromIt)
{
    AddOrder(900033, 0);
    AddForm(QStringLiteral("OBK"), kLayout);
    Sql(QStringLiteral("update EpostProfil set Epp_VisDialog = 1 where Epp_ID = 31"));
    TManualSettings manual{.EmailReceipient = QStringLiteral("kunde@example.no"), .Epp_Id = 31};
    auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900033});
    // A silent job is not meant to show windows, so the dialog is asked for in a job that is not
    // silent.
    job->Silent = false;
    job->ManualSettings = &manual;
    QString to, subject, body, attachment;
    // Set up before Run, since the modal dialog holds Run until it is closed. The texts are copied
    // out here because the checks come after the dialog has done its work.
    WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* mail) {
        to = mail->ledTo->text();
        subject = mail->ledSubject->text();
        body = mail->Body->toPlainText();
        attachment = QFileInfo(mail->ledAttachment->text()).fileName();
        mail->btnSend->click();
    });
    Run(*job);
    Settle();
    EXPECT_EQ(to, QStringLiteral("kunde@example.no"));
    // The placeholder [Or_ID] in the profile's subject and text is replaced by the order number
    // before the user sees them.
    EXPECT_EQ(subject, QStringLiteral("Ordrebekreftelse på ordre 900033"));
    EXPECT_EQ(body, QStringLiteral("Hei! Vedlagt følger ordre 900033."));
    EXPECT_TRUE(attachment.endsWith(QLatin1String(".pdf"))) << attachment.toStdString();
    ASSERT_EQ(Smtp.Mails().size(), 1) << ShownText().toStdString();
    EXPECT_TRUE(Smtp.Mails().first().Encrypted);
    EXPECT_EQ(Smtp.Mails().first().To, QStringList{QStringLiteral("<kunde@example.no>")});
}

// The server turns the recipient away, so no mail arrives. The log must report the failure and
// must not also say that the order was sent.
TEST_F(PrintFormsMailTest, ARefusedRecipientIsReportedAndNotTakenForSent)
{
    AddOrder(900032, 0);
    AddForm(QStringLiteral("OBK"), kLayout);
    Smtp.RefuseRecipients(true);
    TManualSettings manual{.EmailReceipient = QStringLiteral("ukjent@example.no"), .Epp_Id = 31};
    auto job = Job(TPrintJobType::pjtOrdrebekreftelse, {900032});
    job->ManualSettings = &manual;
    Run(*job);
    EXPECT_TRUE(Smtp.Mails().isEmpty());
    const QString log = job->GetLog().join(QLatin1Char('\n'));
    // Compares only up to the opening of the cause, so the wording of the server's reply is left
    // open.
    EXPECT_TRUE(log.contains(QStringLiteral("Feil oppstod ved sending av dokument til ukjent@example.no (Feil:"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("er sendt pr. e-post"))) << log.toStdString();
    // The error text is passed on to the log, and the password must not follow with it.
    EXPECT_FALSE(log.contains(QStringLiteral("hemmelig")));
}

} // namespace
