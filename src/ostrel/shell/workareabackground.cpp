#include "workareabackground.h"

#include <QEvent>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>

namespace {

const QColor kWorkAreaColour(0xe4, 0xe9, 0xf1);

} // namespace

TWorkAreaBackground::TWorkAreaBackground(QMdiArea* area, const QPixmap& picture)
    : QObject(area), FArea(area), FPicture(picture)
{
    setObjectName(QStringLiteral("dm"));
    area->setBackground(kWorkAreaColour);
    area->viewport()->installEventFilter(this);
}

const QPixmap& TWorkAreaBackground::Fitted(const QSize& size)
{
    // A picture larger than the work area is shrunk to fit it, once for each size.
    if (FPicture.width() <= size.width() && FPicture.height() <= size.height())
        return FPicture;
    if (FFitted.isNull() || FFittedFor != size) {
        FFitted = FPicture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        FFittedFor = size;
    }
    return FFitted;
}

bool TWorkAreaBackground::eventFilter(QObject* watched, QEvent* event)
{
    // The area's own painting only fills its background. Drawing the colour and the picture
    // where they are asked for spares making a picture the size of the whole area each time
    // the window is sized, which the first paint of the main window waited for.
    if (event->type() == QEvent::Paint && FArea && watched == FArea->viewport()) {
        QPainter p(FArea->viewport());
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        for (const QRect& r : region)
            p.fillRect(r, kWorkAreaColour);
        const QSize size = FArea->viewport()->size();
        if (!FPicture.isNull() && !size.isEmpty()) {
            const QPixmap& fitted = Fitted(size);
            p.setClipRegion(region);
            p.drawPixmap((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2, fitted);
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}
