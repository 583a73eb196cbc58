// The internal messages waiting for the user, oldest first; OK deletes every one listed.
#pragma once

#include "planleggerdata.h"

#include "core/ui/genericdlg.h"

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class TfrmMeldingDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmMeldingDlg(const QList<ostrel::orders::TMelding>& messages, QWidget* parent = nullptr);
    explicit TfrmMeldingDlg(QWidget* parent = nullptr) : TfrmMeldingDlg(QList<ostrel::orders::TMelding>{}, parent) {}

    QTreeWidget* lvMeldinger;
    QPlainTextEdit* memMeldingstekst;
    QPushButton* btnOK;

private:
    QList<ostrel::orders::TMelding> FMessages;
};

