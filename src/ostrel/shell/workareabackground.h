// The picture in the middle of the main window's empty work area (behind the record-window
// containers): "splash.jpg" of the application folder when there is one, else the product's
// own picture, centred on the work area's colour and kept centred as the window is sized.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>

class QMdiArea;

class TWorkAreaBackground : public QObject {
    Q_OBJECT
public:
    TWorkAreaBackground(QMdiArea* area, const QPixmap& picture);
    const QPixmap& Picture() const { return FPicture; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QPixmap& Fitted(const QSize& size);

    QPointer<QMdiArea> FArea;
    QPixmap FPicture;
    QPixmap FFitted; // the picture shrunk to the area's last size, where it is larger
    QSize FFittedFor;
};
