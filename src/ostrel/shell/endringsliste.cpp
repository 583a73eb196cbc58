#include "endringsliste.h"

#include "core/exception.h"
#include "core/utilities.h"

#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEndringsListe::TfrmEndringsListe(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmEndringsListe"));
    setWindowTitle(QStringLiteral("Oversikt over endringer i Ostrel"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Forskjeller mellom din versjon og tilgjengelig versjon fra Internett: "), this);
    auto* inner = new QVBoxLayout(group);
    memChanges = new QPlainTextEdit(group);
    memChanges->setObjectName(QStringLiteral("memChanges"));
    memChanges->setReadOnly(true);
    inner->addWidget(memChanges);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    btnNotepad = new QPushButton(QStringLiteral("Notepad..."), this);
    btnNotepad->setObjectName(QStringLiteral("btnNotepad"));
    btnLastNed = new QPushButton(QStringLiteral("Last ned"), this);
    btnLastNed->setObjectName(QStringLiteral("btnLastNed"));
    btnLastNed->setDefault(true);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addWidget(btnNotepad);
    buttons->addStretch();
    buttons->addWidget(btnLastNed);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    connect(btnLastNed, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnNotepad, &QPushButton::clicked, this, [this] { ShellOpen(FFileName); });
    resize(560, 400);
}

bool TfrmEndringsListe::Execute(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Finner ikke filen %1").arg(fileName));
    memChanges->setPlainText(QString::fromUtf8(file.readAll()));
    FFileName = fileName;
    return ShowModal() == TModalResult::mrOk;
}
