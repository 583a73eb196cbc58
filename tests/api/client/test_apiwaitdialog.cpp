// The wait dialog on its own and behind WaitForResultWithDialog.
#include "api/client/apiclient.h"
#include "api/client/ui/apiwaitdialog.h"
#include "fakeapifixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs action on the wait dialog as soon as it is up, as the user would.
void WhenTheDialogIsUp(const std::function<void(TfrmApiWaitDialog&)>& action)
{
    // Has to be called before the dialog opens, because showing it blocks the caller; the timer
    // then fires from the dialog's own event loop.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<TfrmApiWaitDialog*>(w);
            // topLevelWidgets also lists hidden windows, so a dialog that has been created but not
            // yet shown modally is passed over.
            if (dialog && dialog->IsModal()) {
                // The timer is removed once it has found the dialog, so the action is not repeated
                // by later ticks.
                poll->deleteLater();
                action(*dialog);
                return;
            }
        }
    });
    poll->start(5);
}

TEST(ApiWaitDialog, LooksAsDesigned)
{
    TfrmApiWaitDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kontakter Ostrel.Api"));
    EXPECT_EQ(dialog.size(), QSize(417, 44));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Venter på svar fra Ostrel Api"));
    EXPECT_EQ(dialog.OKBtn->text(), QStringLiteral("Avbryt"));
    EXPECT_EQ(dialog.OKBtn->geometry(), QRect(304, 8, 103, 28));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("OKBtn")), dialog.OKBtn);
    // Creating the dialog does not start the delay; showing it does, as the next test checks.
    EXPECT_FALSE(dialog.timVisibilityDelay->isActive());
    EXPECT_EQ(dialog.timVisibilityDelay->interval(), 3000);
}

TEST(ApiWaitDialog, InvisibleUntilTheDelayThenEnterCancelsAndEscapeDoesNot)
{
    TfrmApiWaitDialog dialog;
    WhenTheDialogIsUp([](TfrmApiWaitDialog& d) {
        // The dialog is already modal but fully transparent, so a quick answer would never make it
        // flash up.
        EXPECT_EQ(d.windowOpacity(), 0.0);
        EXPECT_TRUE(d.timVisibilityDelay->isActive());
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.close()) << "only a modal result ends the wait";
        EXPECT_EQ(d.ModalResult(), TModalResult::mrNone);
        // Calls the timer's handler directly instead of waiting the 3000 ms.
        d.timVisibilityDelayTimer();
        EXPECT_EQ(d.windowOpacity(), 1.0);
        EXPECT_EQ(d.size(), QSize(417, 44));
        // Return presses the cancel button, which sets the modal result and lets ShowModal below
        // come back.
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.ShowModal(), TModalResult::mrCancel);
}

class ApiWaitDialogCallTest : public FakeApiFixture {
protected:
    static void SetUpTestSuite()
    {
        FakeApiFixture::SetUpTestSuite();
        // Connects WaitForResultWithDialog to the real dialog for this suite; TearDownTestSuite
        // takes the runner out again so that later suites do not inherit it.
        InstallApiWaitDialog();
    }
    static void TearDownTestSuite()
    {
        SetApiWaitDialogRunner(nullptr);
        FakeApiFixture::TearDownTestSuite();
    }
    void SetUp() override
    {
        // Creates the server, which Answer needs.
        FakeApiFixture::SetUp();
        Answer(200, "true");
    }
};

TEST_F(ApiWaitDialogCallTest, TheCallClosesTheDialogWithItsResult)
{
    // Long enough for the 5 ms poll to find the dialog before the answer arrives.
    server->SetDelayMs(300);
    bool shown = false;
    // The action only notes that the dialog was there and presses nothing, so it is the finished
    // call that closes it.
    WhenTheDialogIsUp([&shown](TfrmApiWaitDialog&) { shown = true; });
    EXPECT_TRUE(TapiProductOrderClient(settings).BeginFinalizedOrder(1)->WaitForResultWithDialog());
    EXPECT_TRUE(shown);
    server->SetDelayMs(0);
}

TEST_F(ApiWaitDialogCallTest, AvbrytCancelsTheCall)
{
    // The answer is held back well past the click, so the cancellation decides the outcome.
    server->SetDelayMs(3000);
    WhenTheDialogIsUp([](TfrmApiWaitDialog& d) { QTest::mouseClick(d.OKBtn, Qt::LeftButton); });
    auto call = TapiProductOrderClient(settings).BeginFinalizedOrder(1);
    try {
        call->WaitForResultWithDialog();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Avbrutt av operatør"));
    }
    server->SetDelayMs(0);
}

TEST_F(ApiWaitDialogCallTest, AFailedCallClosesTheDialogAndRaises)
{
    Answer(500, "");
    // The delay lets the dialog come up first, so the failure has to close it and then reach the
    // caller as an exception.
    server->SetDelayMs(200);
    try {
        TapiProductOrderClient(settings).BeginFinalizedOrder(1)->WaitForResultWithDialog();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("HTTP/1.1 500 Internal Server Error"));
    }
    server->SetDelayMs(0);
}

} // namespace
