/*
 * Collects a program path, its arguments and a working folder, and starts nothing itself. The
 * constructor builds the fields and wires the buttons; both browse buttons write into the line
 * edits, so a chosen path and a typed one end up in the same place. The result stays in those
 * fields after the dialog closes.
 */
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
    // Made without a parent: addLayout below hands the row to the outer layout, which then owns
    // it.
    auto* row = new QHBoxLayout;
    beProgram = new QLineEdit(this);
    beProgram->setObjectName(QStringLiteral("beProgram"));
    btnVelg = new QToolButton(this);
    btnVelg->setObjectName(QStringLiteral("btnVelg"));
    btnVelg->setText(QStringLiteral("..."));
    row->addWidget(beProgram);
    row->addWidget(btnVelg);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Argumenter:"), this));
    beArguments = new QLineEdit(this);
    beArguments->setObjectName(QStringLiteral("beArguments"));
    beArguments->setToolTip(QStringLiteral("Argumentene skilles med mellomrom; et argument med mellomrom settes i anførselstegn"));
    layout->addWidget(beArguments);
    layout->addWidget(new QLabel(QStringLiteral("Arbeidsmappe (tom: programmets egen mappe):"), this));
    auto* folderRow = new QHBoxLayout;
    beWorkingFolder = new QLineEdit(this);
    beWorkingFolder->setObjectName(QStringLiteral("beWorkingFolder"));
    btnVelgMappe = new QToolButton(this);
    btnVelgMappe->setObjectName(QStringLiteral("btnVelgMappe"));
    btnVelgMappe->setText(QStringLiteral("..."));
    folderRow->addWidget(beWorkingFolder);
    folderRow->addWidget(btnVelgMappe);
    layout->addLayout(folderRow);
    // Sets btnOK and btnCancel, which have no value before this call, so their connects must come
    // after it.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    // OK accepts the fields as they stand, empty ones included.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnVelg, &QToolButton::clicked, this, [this] {
        // Programs on this platform are executable files of any name.
        const QString file = ChooseProgram ? ChooseProgram()
                                           : QFileDialog::getOpenFileName(this, QStringLiteral("Velg et program"), QString(),
                                                                          QStringLiteral("Programfiler (*)"));
        // A cancelled chooser gives an empty string; the path already in the field is then kept.
        if (!file.isEmpty())
            beProgram->setText(file);
    });
    connect(btnVelgMappe, &QToolButton::clicked, this, [this] {
        // The dialog opens at the folder now in the field, and a cancel leaves that field alone.
        const QString folder = ChooseFolder ? ChooseFolder()
                                            : QFileDialog::getExistingDirectory(this, QStringLiteral("Velg arbeidsmappe"), beWorkingFolder->text());
        if (!folder.isEmpty())
            beWorkingFolder->setText(folder);
    });
}

// The text exactly as typed or chosen, neither trimmed nor looked up on disk.
QString TfrmRunExternalProgram::CurrentProgramName() const
{
    return beProgram->text();
}
