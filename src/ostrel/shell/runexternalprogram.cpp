#include "runexternalprogram.h"

#include "core/ui/dialogbuttons.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmRunExternalProgram::TfrmRunExternalProgram(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRunExternalProgram"));
    setWindowTitle(QStringLiteral("Kjør eksternt program"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Velg det programmet som skal kjøres:"), this));
    auto* row = new QHBoxLayout;
    beProgram = new QLineEdit(this);
    beProgram->setObjectName(QStringLiteral("beProgram"));
    btnVelg = new QToolButton(this);
    btnVelg->setObjectName(QStringLiteral("btnVelg"));
    btnVelg->setText(QStringLiteral("..."));
    row->addWidget(beProgram);
    row->addWidget(btnVelg);
    layout->addLayout(row);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnVelg, &QToolButton::clicked, this, [this] {
        // Programs on this platform are executable files of any name.
        const QString file = ChooseProgram ? ChooseProgram()
                                           : QFileDialog::getOpenFileName(this, QStringLiteral("Velg et program"), QString(),
                                                                          QStringLiteral("Programfiler (*)"));
        if (!file.isEmpty())
            beProgram->setText(file);
    });
}

QString TfrmRunExternalProgram::CurrentProgramName() const
{
    return beProgram->text();
}
