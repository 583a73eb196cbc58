/*
 * Draws a small picture in code and shows it in a frameless window centred on the primary screen.
 * Showing it also runs pending events once, so the picture can appear before the caller goes on
 * with longer work.
 */
#include "core/ui/genericmdiprogress.h"
#include "core/ui/productpicture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPixmap OpeningPicture()
{
    QPixmap picture = ProductBackground(QSize(255, 55));
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Åpner..."));
    return picture;
}

} // namespace

TfrmMDIGenericProgress::TfrmMDIGenericProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMDIGenericProgress"));
    setWindowTitle(QStringLiteral("Åpner"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(150.0 / 255.0);
    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setPixmap(OpeningPicture());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(img1);
}

void TfrmMDIGenericProgress::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The size is fixed before the move because rect() supplies the offset: at 255 x 55 its centre
    // is (127, 27), so a work area centred at (959, 519) puts the corner at (832, 492).
    setFixedSize(img1->pixmap().size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // User input stays queued, so a click cannot close the window during its own show event.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmMDIGenericProgress::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    close();
}
