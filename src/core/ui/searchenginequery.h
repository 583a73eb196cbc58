// The quick-button editor of a search panel: its stored queries with name, SQL text and the
// "Vis alle felter" option, a test run in the panel, and the grants to roles. Renaming or
// deleting a query takes its grants along in the same transaction.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;
class TfrmSearchEngine;

class TfrmSearchEngineQuery : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmSearchEngineQuery(QWidget* parent = nullptr);
    TDataSet* FormDataSet() const override { return qrySporringer; }
    // Opens the caller's queries and shows the editor modally; the caller reloads its buttons.
    void Execute(TfrmSearchEngine* Caller);
    // Opens the caller's queries without showing the editor.
    void OpenFor(TfrmSearchEngine* Caller);

    void btnTestSQLClick();
    void btnRollerClick();
    void cbShowAllFieldsClick();

    TDataSet* qrySporringer;
    TGrid* grdSporringer;
    TGridView* viewSporringer;
    QLineEdit* wwDBEdit1;
    QPlainTextEdit* dbmSQL;
    QCheckBox* cbShowAllFields;
    QPushButton* btnNy;
    QPushButton* btnSlett;
    QPushButton* btnLagre;
    QPushButton* btnAvbryt;
    QPushButton* btnTestSQL;
    QPushButton* btnRoller;
    QPushButton* btnLukk;

private:
    TfrmSearchEngine* FCaller = nullptr;
};
