// The stored-report road walked from the demo shop as a plain user: the band's report button
// runs the demo shop's "Kasseoppgjør i perioden" by its name; the window shows for its two
// date prompts (the start at today 00:00, the end at 23:59:59), the user asks for 6 January
// 2025 and prints it, here to a PDF file. The seams: the report button reaches the stored
// report's window, the end day reaches the statement as the next day's start (the settlement of
// 5 January and none after 6 January print), the printout holds the day's settlements and
// their total, and the run is in the error log.
#include "core/report/reportpreview.h"
#include "core/report/tfrmrapport.h"
#include "ostrel/reporting/registerwindows.h"
#include "ostrel/shell/mainform.h"
#include "ostrel/shell/registerwindows.h"

#include "core/ui/windowregistry.h"
#include "../core/report/referencefiles.h"
#include "../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ReportRoad : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::reporting::registerWindows();
        ostrel::shell::registerWindows();
        FPrinter = ostrel::report::DefaultPrinter();
        ostrel::report::DefaultPrinter() = [this](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(FOut.filePath(QStringLiteral("skriver.pdf")));
            return true;
        };
    }
    void TearDown() override
    {
        ostrel::report::DefaultPrinter() = FPrinter;
        TMainForm::StoredReports = {};
        TPlainUserWindowTest::TearDown();
    }
    QTemporaryDir FOut;
    ostrel::report::TPrinterSetup FPrinter;
};

TEST_F(ReportRoad, AStoredReportWithTwoDatePromptsRunByNameToPdf)
{
    EXPECT_TRUE(TDialogRegistry::Contains(QStringLiteral("TfrmRapport"))) << "\"Rediger rapporter\" and \"Start rapport\" show";
    ASSERT_TRUE(TMainForm::StoredReports.LocateAndRunReport);
    bool asked = false;
    WhenModalOf<TfrmRapport>([&](TfrmRapport* reports) {
        asked = true;
        auto* from = Child<QDateTimeEdit>(reports, "FraDato");
        auto* to = Child<QDateTimeEdit>(reports, "TilDato");
        ASSERT_TRUE(from && to);
        EXPECT_EQ(from->dateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        EXPECT_EQ(to->dateTime(), QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
        from->setDateTime(QDateTime(QDate(2025, 1, 6), QTime(0, 0)));
        to->setDateTime(QDateTime(QDate(2025, 1, 6), QTime(23, 59, 59)));
        reports->cbPreview->setChecked(false);
        reports->btnStartRapport->click();
        reports->btnLukk->click();
    });
    TMainForm::StoredReports.LocateAndRunReport(QStringLiteral("Kasseoppgjør i perioden"), nullptr);
    ASSERT_TRUE(asked);
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), FOut.filePath(QStringLiteral("skriver.pdf")),
                                                               QStringLiteral("-")});
    EXPECT_EQ(CompareText(QStringLiteral("reportroad_kasseoppgjor.txt"), text), QString());
    EXPECT_FALSE(text.contains(QStringLiteral("05.01.2025"))) << "the day before";
    EXPECT_EQ(Value(QStringLiteral("select count(*) from feillogg where Fg_Tekst = 'Rapport kjørt: Kasseoppgjør i perioden'")).toInt(), 1);
    EXPECT_TRUE((*Boxes)->Shown.isEmpty()) << (*Boxes)->Texts().join('\n').toStdString();
}

} // namespace
