// Helpers of the administrator windows' tests.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs work on the first visible window of class T as soon as one is shown (a modal window
// opened by the code under test) and ready says so, once. The check runs from the event
// loop the code under test keeps turning, so it never waits itself.
template <typename T>
void WhenShown(std::function<void(T*)> work, std::function<bool(T*)> ready = {})
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, work, ready] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(w); found && found->isVisible() && (!ready || ready(found))) {
                timer->stop();
                timer->deleteLater();
                work(found);
                return;
            }
    });
    timer->start();
}
