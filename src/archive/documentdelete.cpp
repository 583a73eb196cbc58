/*
 * Builds a small modal form that asks what to remove and leaves the removing to its caller. The
 * two buttons only set the modal result; the caller checks it for mrOk and then reads WhatToDelete
 * and DeleteDocuments, which take their answers from the live widgets. The form must therefore
 * still exist when they are called.
 */
#include "archive/documentdelete.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmDocumentDelete::TfrmDocumentDelete(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmDocumentDelete"));
    setWindowTitle(QStringLiteral("Slette dokument"));
    setWindowFlag(Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Valg"), this);
    group->setObjectName(QStringLiteral("rgValg"));
    auto* g = new QVBoxLayout(group);
    // Both radio buttons get the same parent, which makes Qt keep them exclusive: checking one
    // clears the other.
    rbOne = new QRadioButton(QStringLiteral("Slette denne koblingen"), group);
    rbOne->setObjectName(QStringLiteral("rbOne"));
    // The narrower choice is preset, so OK without further clicks removes one link.
    rbOne->setChecked(true);
    rbAll = new QRadioButton(QStringLiteral("Slette alle koblinger"), group);
    rbAll->setObjectName(QStringLiteral("rbAll"));
    g->addWidget(rbOne);
    g->addWidget(rbAll);
    layout->addWidget(group);
    cbDeleteDocuments = new QCheckBox(QStringLiteral("Slett fysiske fil(er) også"), this);
    cbDeleteDocuments->setObjectName(QStringLiteral("cbDeleteDocuments"));
    layout->addWidget(cbDeleteDocuments);
    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->addButton(QStringLiteral("Avbryt"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

ostrel::archive::TDocDelete TfrmDocumentDelete::WhatToDelete() const
{
    // Testing rbAll alone is enough: with anything but rbAll checked the answer is dwOne.
    return rbAll->isChecked() ? ostrel::archive::TDocDelete::dwAll : ostrel::archive::TDocDelete::dwOne;
}

bool TfrmDocumentDelete::DeleteDocuments() const
{
    return cbDeleteDocuments->isChecked();
}
