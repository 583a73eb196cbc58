// "Query Analyzer": a record page in which a user types or loads a SQL script, runs it on a
// connection of the page's own and sees its rows in a grid and the server's messages on a
// tab of their own. What a script may do is decided by TQueryRunner (read-only for all but
// administrators who ask for changes). While a script runs the window answers the user, so
// "Avbryt" can stop it.
#pragma once

#include "core/ui/genericmdiform.h"

#include <memory>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class TDataSet;
class TGrid;
class TGridView;
class TOwnConnection;
namespace ostrel::shell {
class TQueryRunner;
struct TQueryResult;
}

class TfrmQueryAnalyzer : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmQueryAnalyzer();
    ~TfrmQueryAnalyzer() override;
    void FormCreate() override;

    QCheckBox *cbUpdateOK, *cbUpdateOnly;
    QAction *actiExecute, *actiCancel, *actiOpen, *actiNew, *actiSaveToFile;
    QAction *miVelgAlleKunder, *miVelgAlleVarer, *miVelgAlleOrdre;
    QPlainTextEdit* memQuery;
    QTabWidget* pcMain;
    QWidget *tsResults, *tsMessages;
    TGrid* cxGrid1;
    TGridView* dbgResView;
    TDataSet* memResult; // the rows of the last result, which the grid shows
    QPlainTextEdit* memMessages;
    QStatusBar* sbBottom;
    QLabel* sbRows;
    // The statement time-out in seconds (900 unless a test shortens it).
    int TimeoutSeconds = 900;
    // The file chosen for "Åpne" (a file dialog); tests answer it.
    static inline std::function<QString()> ChooseScriptFile;

    void Execute();
    // Asks the server to stop the running script ("Avbryt", enabled while one runs).
    void CancelScript();
    // A page with a running script stays open until the script has ended.
    bool FormCloseQuery() override;
    void SaveResult();
    void NewScript();
    void OpenScript();
    void InsertSuggestion(const QString& table, const QString& join, const QString& orderBy);
    QString SuggestedFileName() const;

private:
    void CloseQuery();
    // The page's own connection: a script that runs while the user works on must not hold up
    // the data module's connections that other windows use.
    std::unique_ptr<TOwnConnection> FConnection;
    std::unique_ptr<ostrel::shell::TQueryRunner> FRunner;
    void ShowResult(const ostrel::shell::TQueryResult& result);
};
