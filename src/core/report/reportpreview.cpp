#include "core/report/reportpreview.h"

#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace ostrel::report {

TPrinterSetup& PrinterSetup()
{
    static TPrinterSetup setup = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return setup;
}

namespace {
// The printer the user chose in the set-up, when it is one of this machine's printers.
QString ChosenPrinterName()
{
    const QPrinter& chosen = ApplicationPrinter();
    if (chosen.outputFormat() != QPrinter::NativeFormat || chosen.printerName().isEmpty())
        return {};
    return QPrinterInfo::printerInfo(chosen.printerName()).isNull() ? QString() : chosen.printerName();
}
} // namespace

QPrinter& ApplicationPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool SetUpApplicationPrinter(QWidget* parent)
{
    return PrinterSetup()(ApplicationPrinter(), parent);
}

TPrinterSetup& DefaultPrinter()
{
    static TPrinterSetup setup = [](QPrinter& printer, QWidget*) {
        if (const QString chosen = ChosenPrinterName(); !chosen.isEmpty()) {
            printer.setPrinterName(chosen);
            return true;
        }
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw Exception(QStringLiteral("Det er ikke satt opp noen skriver"));
        printer.setPrinterName(info.printerName());
        return true;
    };
    return setup;
}

} // namespace ostrel::report

using namespace ostrel::report;
using ostrel::ui::Guarded;

namespace {

constexpr double kScreenDpi = 96;

} // namespace

TfrmReportPreview::TfrmReportPreview(TReportDocument document, QWidget* parent)
    : TfrmGenericForm(parent), FDocument(std::move(document))
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(FDocument.Title.isEmpty() ? QStringLiteral("Forhåndsvisning") : FDocument.Title);
    setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tbPreview = new QToolBar(this);
    tbPreview->setObjectName(QStringLiteral("tbPreview"));
    const auto action = [this](const char* name, const QString& text, const QKeySequence& key) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        tbPreview->addAction(a);
        return a;
    };
    actFirst = action("actFirst", QStringLiteral("Første side"), QKeySequence(Qt::CTRL | Qt::Key_Home));
    actPrior = action("actPrior", QStringLiteral("Forrige side"), QKeySequence(Qt::Key_PageUp));
    actNext = action("actNext", QStringLiteral("Neste side"), QKeySequence(Qt::Key_PageDown));
    actLast = action("actLast", QStringLiteral("Siste side"), QKeySequence(Qt::CTRL | Qt::Key_End));
    lblPage = new QLabel(this);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    tbPreview->addWidget(lblPage);
    tbPreview->addSeparator();
    actZoomOut = action("actZoomOut", QStringLiteral("Forminsk"), QKeySequence(Qt::Key_Minus));
    actZoomIn = action("actZoomIn", QStringLiteral("Forstørr"), QKeySequence(Qt::Key_Plus));
    actFitPage = action("actFitPage", QStringLiteral("Hel side"), QKeySequence());
    actFitWidth = action("actFitWidth", QStringLiteral("Sidebredde"), QKeySequence());
    lblZoom = new QLabel(this);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    tbPreview->addWidget(lblZoom);
    tbPreview->addSeparator();
    actPrint = action("actPrint", QStringLiteral("Skriv ut..."), QKeySequence(Qt::CTRL | Qt::Key_P));
    actSave = action("actSave", QStringLiteral("Lagre..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    actClose = action("actClose", QStringLiteral("Lukk"), QKeySequence());
    layout->addWidget(tbPreview);
    sbPage = new QScrollArea(this);
    sbPage->setObjectName(QStringLiteral("sbPage"));
    sbPage->setAlignment(Qt::AlignCenter);
    sbPage->setBackgroundRole(QPalette::Dark);
    imgPage = new QLabel;
    imgPage->setObjectName(QStringLiteral("imgPage"));
    sbPage->setWidget(imgPage);
    layout->addWidget(sbPage, 1);

    connect(actFirst, &QAction::triggered, this, Guarded([this] { ShowPage(0); }));
    connect(actPrior, &QAction::triggered, this, Guarded([this] { ShowPage(FPage - 1); }));
    connect(actNext, &QAction::triggered, this, Guarded([this] { ShowPage(FPage + 1); }));
    connect(actLast, &QAction::triggered, this, Guarded([this] { ShowPage(FDocument.PageCount() - 1); }));
    connect(actZoomIn, &QAction::triggered, this, Guarded([this] { SetZoom(FZoom * 1.25); }));
    connect(actZoomOut, &QAction::triggered, this, Guarded([this] { SetZoom(FZoom / 1.25); }));
    connect(actFitPage, &QAction::triggered, this, Guarded([this] { FitPage(); }));
    connect(actFitWidth, &QAction::triggered, this, Guarded([this] { FitWidth(); }));
    connect(actPrint, &QAction::triggered, this, Guarded([this] { Print(); }));
    connect(actSave, &QAction::triggered, this, Guarded([this] { Save(); }));
    connect(actClose, &QAction::triggered, this, Guarded([this] {
                if (IsModal())
                    SetModalResult(TModalResult::mrOk);
                close();
            }));
    resize(900, 1000);
    Render();
}

void TfrmReportPreview::ShowPage(int page)
{
    FPage = std::clamp(page, 0, std::max(0, FDocument.PageCount() - 1));
    Render();
}

void TfrmReportPreview::SetZoom(double zoom)
{
    FZoom = std::clamp(zoom, 0.1, 8.0);
    Render();
}

void TfrmReportPreview::FitPage()
{
    const QSize room = sbPage->viewport()->size() - QSize(8, 8);
    const double w = FDocument.PaperSize.width() / 25.4 * kScreenDpi;
    const double h = FDocument.PaperSize.height() / 25.4 * kScreenDpi;
    SetZoom(std::min(room.width() / w, room.height() / h));
}

void TfrmReportPreview::FitWidth()
{
    const int room = sbPage->viewport()->width() - sbPage->verticalScrollBar()->sizeHint().width() - 8;
    SetZoom(room / (FDocument.PaperSize.width() / 25.4 * kScreenDpi));
}

void TfrmReportPreview::Render()
{
    const int count = FDocument.PageCount();
    lblPage->setText(count == 0 ? QStringLiteral("Ingen sider") : QStringLiteral(" Side %1 av %2 ").arg(FPage + 1).arg(count));
    lblZoom->setText(QStringLiteral(" %1 % ").arg(qRound(FZoom * 100)));
    actFirst->setEnabled(FPage > 0);
    actPrior->setEnabled(FPage > 0);
    actNext->setEnabled(FPage + 1 < count);
    actLast->setEnabled(FPage + 1 < count);
    actPrint->setEnabled(count > 0);
    actSave->setEnabled(count > 0);
    if (count == 0) {
        imgPage->clear();
        return;
    }
    const double dpi = kScreenDpi * FZoom * devicePixelRatioF();
    QImage image = FDocument.PageImage(FPage, dpi);
    image.setDevicePixelRatio(devicePixelRatioF());
    imgPage->setPixmap(QPixmap::fromImage(image));
    imgPage->resize(imgPage->sizeHint());
}

bool TfrmReportPreview::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FDocument.Title);
    printer.setFromTo(1, FDocument.PageCount());
    if (const QString chosen = ChosenPrinterName(); !chosen.isEmpty())
        printer.setPrinterName(chosen);
    if (!PrinterSetup()(printer, this))
        return false;
    FDocument.Print(printer, printer.fromPage(), printer.toPage());
    Q_EMIT Printed();
    return true;
}

bool TfrmReportPreview::Save()
{
    const QString suggested = (FDocument.Title.isEmpty() ? QStringLiteral("Rapport") : FDocument.Title) + QStringLiteral(".pdf");
    const auto chosen = ostrel::ui::Shell().SaveFileName(this, QStringLiteral("Lagre rapporten"), suggested,
                                                         QStringLiteral("PDF-fil (*.pdf);;PNG-bilder (*.png)"));
    if (!chosen)
        return false;
    QString file = *chosen;
    if (file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
        FDocument.SaveToPng(file, 150);
        return true;
    }
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    FDocument.SaveToPdf(file);
    return true;
}
