#include "workareabackground.h"

#include <QEvent>
#include <QMdiArea>
#include <QPainter>

TWorkAreaBackground::TWorkAreaBackground(QMdiArea* area, const QPixmap& picture)
    : QObject(area), FArea(area), FPicture(picture)
{
    setObjectName(QStringLiteral("dm"));
    area->viewport()->installEventFilter(this);
    Apply();
}

void TWorkAreaBackground::Apply()
{
    if (!FArea)
        return;
    const QSize size = FArea->viewport()->size();
    if (size.isEmpty())
        return;
    // One brush the size of the work area, so the picture is drawn once, in the middle.
    QPixmap canvas(size);
    canvas.fill(QColor(0xe4, 0xe9, 0xf1));
    if (!FPicture.isNull()) {
        QPainter p(&canvas);
        const QPixmap fitted = FPicture.width() > size.width() || FPicture.height() > size.height()
                                   ? FPicture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                   : FPicture;
        p.drawPixmap((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, fitted);
    }
    FArea->setBackground(QBrush(canvas));
}

bool TWorkAreaBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        Apply();
    return QObject::eventFilter(watched, event);
}
