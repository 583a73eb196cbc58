// "Slette dokument": this link or all links of a document, and whether the file goes too.
#pragma once

#include "archive/documentarchive.h"
#include "core/ui/genericform.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

class TfrmDocumentDelete : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmDocumentDelete(QWidget* parent = nullptr);

    QRadioButton* rbOne;
    QRadioButton* rbAll;
    QCheckBox* cbDeleteDocuments;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    ostrel::archive::TDocDelete WhatToDelete() const;
    bool DeleteDocuments() const;
};
