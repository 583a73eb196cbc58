/*
 * Shows the first page of a PDF file as a picture and prints the whole file, both by way of the
 * external program pdftoppm. Load renders at once, while LoadWhenSettled waits on a timer that
 * ends in Load. FFileName is set only after a page is shown, and Print works from it, so nothing
 * can be printed before a successful Load.
 */
#include "pdfview.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

TPdfView::TPdfView(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("pdfView"));
    FPage = new QLabel(this);
    FPage->setObjectName(QStringLiteral("lblPdfPage"));
    FPage->setAlignment(Qt::AlignCenter);
    setWidget(FPage);
    setWidgetResizable(true);
    FSettle = new QTimer(this);
    FSettle->setSingleShot(true);
    FSettle->setInterval(150);
    connect(FSettle, &QTimer::timeout, this, [this] { Load(FPending); });
}

namespace {
// Runs pdftoppm on the file with the arguments before the file name; the pictures start with
// prefix in the folder.
bool RenderPages(const QString& fileName, QStringList arguments, const QString& prefix)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (program.isEmpty())
        return false;
    // The double dash ends the options, so a file name that begins with a dash is not read as one.
    arguments << QStringLiteral("--") << fileName << prefix;
    QProcess p;
    p.start(program, arguments);
    // Blocks the caller for up to 30 seconds; after that the process is killed and the rendering
    // counts as failed.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

bool TPdfView::Load(const QString& fileName)
{
    // Also stops a waiting timer, so an older request cannot replace this page later. A failure
    // below leaves the view empty.
    Clear();
    const QFileInfo info(fileName);
    if (!info.isFile())
        return false;
    // Time and size are part of the key, so a file rewritten under the same name is rendered
    // again.
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(info.absoluteFilePath())
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size());
    if (const auto it = FRendered.constFind(key); it != FRendered.constEnd()) {
        FPage->setPixmap(*it);
        FFileName = fileName;
        return true;
    }
    QTemporaryDir out;
    if (!out.isValid())
        return false;
    const QString prefix = out.filePath(QStringLiteral("side"));
    QPixmap page;
    if (!RenderPages(fileName,
                     {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), QStringLiteral("1"),
                      QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile")},
                     prefix) ||
        !page.load(prefix + QStringLiteral(".png")))
        return false;
    // A few pages only: a list of labels is browsed, not kept.
    if (FRendered.size() >= 32)
        FRendered.clear();
    FRendered.insert(key, page);
    FPage->setPixmap(page);
    FFileName = fileName;
    return true;
}

void TPdfView::LoadWhenSettled(const QString& fileName)
{
    // Each call restarts the 150 ms wait, so quick browsing through a list renders just the file
    // it stops on.
    Clear();
    FPending = fileName;
    FSettle->start();
}

bool TPdfView::LoadPending() const
{
    return FSettle->isActive();
}

void TPdfView::Clear()
{
    FSettle->stop();
    FPage->clear();
    FFileName.clear();
}

bool TPdfView::HasPage() const
{
    return !FPage->pixmap().isNull();
}

bool TPdfView::Print(QPrinter& printer) const
{
    if (FFileName.isEmpty() || !QFileInfo(FFileName).isFile())
        return false;
    QTemporaryDir out;
    if (!out.isValid())
        return false;
    // Bounds the picture size: a 1200 dpi printer gets pages rendered at 300, a 60 dpi one at 72.
    const int dpi = std::clamp(printer.resolution(), 72, 300);
    if (!RenderPages(FFileName, {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi)}, out.filePath(QStringLiteral("side"))))
        return false;
    // pdftoppm numbers the pages with as many digits as the last one needs: name order is page order.
    const QStringList pages = QDir(out.path()).entryList({QStringLiteral("side-*.png")}, QDir::Files, QDir::Name);
    if (pages.isEmpty())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0 && !printer.newPage())
            return false;
        const QImage page(out.filePath(pages[i]));
        const QRect area = painter.viewport();
        // Fills the area without distortion: an 800 x 1000 picture in a 1600 x 1600 area becomes
        // 1280 x 1600, drawn from the top left corner.
        const QSize fitted = page.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(area.topLeft(), fitted), page);
    }
    return painter.end();
}
