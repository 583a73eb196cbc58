// The application-wide keyboard and mouse watch of the main window: it notes the time of
// the last key or mouse-button press (mouse movement does not count) for the idle trim,
// reports Esc, swallows every key while a record window is being opened, and gives Alt+key
// first to the buttons and labels of the active record window, so its accelerators win
// over those of the band, as its own Ctrl shortcuts win over the band's commands of the same keys.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class TInputWatch : public QObject {
    Q_OBJECT
public:
    explicit TInputWatch(QObject* parent = nullptr);

    // A monotonic clock in milliseconds.
    static qint64 NowMs();
    // When the last key or mouse-button press happened (NowMs() when watching began).
    qint64 LastInputMs() const { return FLastInputMs; }
    // The widget that the last mouse-button press went to; nullptr once a key was pressed
    // after it (a command then came from the keyboard, not from a button).
    QWidget* LastPressed() const { return FLastPressed; }

    // True while keys must not reach any window.
    std::function<bool()> IsOpeningWindow;
    // Called for every Esc press.
    std::function<void()> OnEscape;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FirstDelivery(QObject* watched) const;
    qint64 FLastInputMs;
    QPointer<QWidget> FLastPressed;
    // The record window's command whose keys were taken from the band, run at the key press.
    QPointer<QObject> FOwnShortcut;
};
