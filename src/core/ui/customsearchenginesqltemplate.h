// The administrator's own SQL template for a search panel: the standard template beside the
// custom one, which must pass a test run (on the second connection) before it can be saved.
#pragma once

#include "core/ui/genericdlg.h"

class QPlainTextEdit;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmCustomSearchEngineSQLTemplate : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmCustomSearchEngineSQLTemplate(QWidget* parent = nullptr);
    // Shows both templates; true when closed with OK (the custom text is then in
    // memCustomSQLTemplate; empty means: no custom template).
    bool Execute(const QStringList& SQLTemplate, const QStringList& CustomSQLTemplate);
    void Prepare(const QStringList& SQLTemplate, const QStringList& CustomSQLTemplate);

    void btnTestClick();

    QPlainTextEdit* memSQLTemplate;
    QPlainTextEdit* memCustomSQLTemplate;
    QPushButton* btnKopier;
    QPushButton* btnTest;
    QPushButton* btnIkkeBruk;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;
    TDataSet* qryTest;
    TGrid* grdTest;
    TGridView* viewTest;
};
