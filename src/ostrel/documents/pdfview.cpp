#include "pdfview.h"

#include <QFileInfo>
#include <QLabel>
#include <QImage>
#include <QPdfDocument>
#include <QPixmap>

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
    QPdfDocument document;
    if (document.load(fileName) != QPdfDocument::Error::None || document.pageCount() < 1)
        return false;
    // At 96 dots per inch, as the page would print.
    const QSize size = (document.pagePointSize(0) * (96.0 / 72.0)).toSize();
    const QImage page = size.isEmpty() ? QImage() : document.render(0, size);
    if (page.isNull())
        return false;
    FPage->setPixmap(QPixmap::fromImage(page));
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
