// "Plakat/Diverse": a free text per article for posters or other notes. As a dialog it edits
// the stored text of one article ("OK" stores, "Avbryt" drops). Docked in the article window's
// page "Diverse/Plakat" it has no buttons: its text is a field of the article, shown for the
// current article and saved when the article is saved.
#pragma once

#include "core/ui/genericform.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TDataSet;
class TDBBinding;

class TfrmVarePlakat : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmVarePlakat(QWidget* parent = nullptr);
    ~TfrmVarePlakat() override;

    TDataSet* qryPlakat;
    QLabel* lblForklaring;
    QPlainTextEdit* memPlakat;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QWidget* pnlKnapper;

    // Docked: hides the buttons and waits for SetDatasource. Otherwise shows the article's
    // text modally; true when it was stored.
    bool Execute(const QString& vaId, bool docked);
    // Ties the docked text to the article dataset's current row; raises when not docked.
    void SetDatasource(TDataSet* articles);
    TDataSet* Datasource() const;

private:
    bool FDocked = false;
    TDBBinding* FBinding = nullptr;
};
