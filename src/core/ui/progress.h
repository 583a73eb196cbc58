// A small progress window with a cancel button for long copies: the caller shows it
// (not modally), moves sbProgress and writes lblStatus as the work goes, reads the cancel
// flag, and hides and frees it at the end.
#pragma once

#include <QWidget>
#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmProgress : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    QLabel* lblStatus;
    QProgressBar* sbProgress;
    QPushButton* btnCancel;

    // Set by "Avbryt"; the worker polls it (also from another thread).
    std::atomic<bool>& CancelFlag() { return FCancel; }
    bool Cancelled() const { return FCancel.load(); }

private:
    void btnCancelClick();
    std::atomic<bool> FCancel{false};
};
