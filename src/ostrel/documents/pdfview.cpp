#include "pdfview.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

TPdfView::TPdfView(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("pdfView"));
    FPage = new QLabel(this);
    FPage->setObjectName(QStringLiteral("lblPdfPage"));
    FPage->setAlignment(Qt::AlignCenter);
    setWidget(FPage);
    setWidgetResizable(true);
}

bool TPdfView::Load(const QString& fileName)
{
    Clear();
    if (!QFileInfo(fileName).isFile())
        return false;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QTemporaryDir out;
    if (program.isEmpty() || !out.isValid())
        return false;
    const QString prefix = out.filePath(QStringLiteral("side"));
    QProcess p;
    p.start(program, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"), QStringLiteral("1"),
                      QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("--"), fileName, prefix});
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    QPixmap page;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !page.load(prefix + QStringLiteral(".png")))
        return false;
    FPage->setPixmap(page);
    FFileName = fileName;
    return true;
}

void TPdfView::Clear()
{
    FPage->clear();
    FFileName.clear();
}

bool TPdfView::HasPage() const
{
    return !FPage->pixmap().isNull();
}
