/*
 * Builds a label, a bar and a button in a vertical layout, all owned by the window as their
 * parent. A click only raises an atomic flag; the work stops when its own code reads it.
 */
#include "core/ui/progress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmProgress::TfrmProgress(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    sbProgress = new QProgressBar(this);
    sbProgress->setObjectName(QStringLiteral("sbProgress"));
    btnCancel = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(lblStatus);
    layout->addWidget(sbProgress);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TfrmProgress::btnCancelClick()
{
    // Nothing here lowers the flag again; a caller reusing the window clears it through
    // CancelFlag().
    FCancel = true;
}
