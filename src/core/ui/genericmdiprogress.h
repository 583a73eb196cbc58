// The small "Åpner" window that can stand over the work area while a record window opens: a
// picture only, always on top, partly transparent. A click closes it, and closing frees it.
// The application context holds the one that is up (AfrmMDIGenericProgress) and hides it
// with HideProgressWindow.
#pragma once

#include <QWidget>

class QLabel;

class TfrmMDIGenericProgress : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMDIGenericProgress(QWidget* parent = nullptr);
    QLabel* img1;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
