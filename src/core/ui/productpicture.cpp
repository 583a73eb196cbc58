/*
 * Paints a vertical two-colour gradient into an image; the pixmap version only converts that
 * image, so both look alike.
 */
#include "core/ui/productpicture.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap ProductBackground(const QSize& size)
{
    return QPixmap::fromImage(ProductBackgroundImage(size));
}

QImage ProductBackgroundImage(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32); // what a picture on the screen is made of
    QPainter p(&picture);
    QLinearGradient g(0, 0, 0, picture.height());
    g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    g.setColorAt(1, QColor(0x0b, 0x25, 0x4a));
    p.fillRect(picture.rect(), g);
    // Painting must end before the image is handed out.
    p.end();
    return picture;
}
