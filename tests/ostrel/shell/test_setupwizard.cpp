// The first-run setup wizard on a database that has not been set up: the user walks the
// pages as a person would, and the settings row, the main department and the first
// employee end up in the database.
#include "adminwindowtest.h"
#include "shellfixture.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "ostrel/shell/registerwindows.h"
#include "ostrel/shell/setupwizard.h"
#include "ostrel/shell/setupwizardrules.h"
#include "ostrel/shell/splash.h"
#include "ostrel/shell/startup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using namespace ostrel::shell;

TEST(SetupWizardRules, CompanyDataAndInitials)
{
    EXPECT_TRUE(CompanyDataComplete(QStringLiteral("Hansen AS"), QStringLiteral("Storgata 1"), 25));
    // The text the name field invites the user to replace does not count as a company name, nor
    // does the product's own name on the next line, whatever its letter case.
    EXPECT_FALSE(CompanyDataComplete(QStringLiteral("TAST DITT FIRMANAVN"), QStringLiteral("Storgata 1"), 25));
    EXPECT_FALSE(CompanyDataComplete(QStringLiteral("ostrel"), QStringLiteral("Storgata 1"), 25));
    // An address of spaces only is as good as none.
    EXPECT_FALSE(CompanyDataComplete(QStringLiteral("Hansen AS"), QStringLiteral(" "), 25));
    // A VAT rate of 0 counts as not filled in.
    EXPECT_FALSE(CompanyDataComplete(QStringLiteral("Hansen AS"), QStringLiteral("Storgata 1"), 0));
    EXPECT_EQ(InitialsFromName(QStringLiteral("Kari Hansen")), QStringLiteral("KH"));
    // At most three letters are taken, from the front: of Kari Anne Berg Hansen the surname falls
    // away.
    EXPECT_EQ(InitialsFromName(QStringLiteral("Kari Anne Berg Hansen")), QStringLiteral("KAB"));
}

namespace {

// Selecting everything first makes the typed text replace what the field held. The focus need not
// leave the field afterwards, so editingFinished is sent by hand for whatever listens to it.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    emit edit->editingFinished();
}

} // namespace

TEST_F(ShellTest, TheWizardSetsUpAFreshDatabaseAndTheLoginThenCounts)
{
    NewDatabase(true); // the template: no settings row, no departments
    registerWindows();
    // Set near the end of the walk. Without it the test could not tell a completed wizard from a
    // login that succeeded without showing one.
    bool walked = false;
    // The wizard runs modally inside the login; the user works it from the event loop.
    WhenShown<TfrmSetupWizard>([&](TfrmSetupWizard* wizard) {
        EXPECT_EQ(wizard->pcMain->currentWidget(), wizard->tsNewDatabasWelcome);
        EXPECT_FALSE(wizard->btnPrior->isVisible());
        QTest::mouseClick(wizard->btnNext, Qt::LeftButton);
        EXPECT_EQ(wizard->pcMain->currentWidget(), wizard->tsCompany);
        EXPECT_FALSE(wizard->btnNext->isEnabled());
        Type(wizard->dbedIn_Firmanavn, QStringLiteral("Kjøpmann Hansen og Sønner Handel AS"));
        Type(wizard->dbedIn_FirmaAdresse1, QStringLiteral("Storgata 1"));
        EXPECT_TRUE(wizard->btnNext->isEnabled()); // the VAT rate is 25 until changed
        QTest::mouseClick(wizard->btnNext, Qt::LeftButton);
        Type(wizard->dbedIn_Mvasats, QStringLiteral("0"));
        // The same rule as in CompanyDataComplete: rate 0 blocks the way on until another rate is
        // typed.
        EXPECT_FALSE(wizard->btnNext->isEnabled());
        Type(wizard->dbedIn_Mvasats, QStringLiteral("15"));
        QTest::mouseClick(wizard->btnNext, Qt::LeftButton);
        EXPECT_EQ(wizard->pcMain->currentWidget(), wizard->tsBruker);
        Type(wizard->edAn_Navn, QStringLiteral("Kari Anne Hansen"));
        // The initials are suggested from the name as soon as it is entered; the test never types
        // them.
        EXPECT_EQ(wizard->edAn_Id->text(), QStringLiteral("KAH"));
        // Two clicks, because one more page lies between the employee and the last page.
        QTest::mouseClick(wizard->btnNext, Qt::LeftButton);
        QTest::mouseClick(wizard->btnNext, Qt::LeftButton);
        EXPECT_EQ(wizard->pcMain->currentWidget(), wizard->tsFinal);
        EXPECT_EQ(wizard->btnNext->text(), QStringLiteral("&Fullfør"));
        walked = true;
        QTest::mouseClick(wizard->btnNext, Qt::LeftButton);
    });
    // Returns after the wizard is closed, so the checks below see what it has written.
    EXPECT_TRUE(LoginAsOsUser());
    EXPECT_TRUE(walked);
    // 15 is the typed rate and not the preset 25, so the value must have come through the field.
    EXPECT_EQ(Value(QStringLiteral("select in_firmanavn || '|' || in_mvasats::text from innstillinger")).toString(),
              QStringLiteral("Kjøpmann Hansen og Sønner Handel AS|15"));
    // The first receipt line holds the first 22 characters of the company name, the ø counting as
    // one. The join also shows that the settings row points at the new department.
    EXPECT_EQ(Value(QStringLiteral("select ik_kassebong1 from internkunde join innstillinger on ik_ku_id = in_hoved_ik_ku_id"))
                  .toString(),
              QStringLiteral("Kjøpmann Hansen og Søn"));
    // Finds the employee only if a row in standardverdi refers to it. The name and the operating
    // system login are joined without a separator, as in the expected text.
    EXPECT_EQ(Value(QStringLiteral("select an_navn || an_bruker_id from ansatt join standardverdi on sv_an_id = an_id "
                                   "where an_id = 'KAH'"))
                  .toString(),
              QStringLiteral("Kari Anne Hansen") + OsLogin());
    EXPECT_TRUE(QSettings(QStringLiteral("Kalvani"), QStringLiteral("Ostrel")).value(QStringLiteral("Initiated")).toBool());
}

TEST_F(ShellTest, CancellingTheWizardLeavesTheLoginFailedAndWritesNothing)
{
    NewDatabase(true);
    registerWindows();
    // Arranged before the login, which does not return while the wizard is open. The click on
    // cancel raises a question, and its answer is likewise queued beforehand.
    WhenShown<TfrmSetupWizard>([](TfrmSetupWizard* wizard) { QTest::mouseClick(wizard->btnCancel, Qt::LeftButton); });
    (*boxes)->Answers = {TModalResult::mrYes};
    EXPECT_FALSE(LoginAsOsUser());
    EXPECT_TRUE((*boxes)->Texts().contains(QStringLiteral("Vil du avslutte installasjonsveiviseren ?")));
    // Cancelling leaves no half-made settings row that a later start could take for a finished
    // setup.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from innstillinger")).toInt(), 0);
}
