// Base of the search panels: a search box and the descendant's criteria, a strip of quick
// buttons (stored queries granted to the user's roles), a result grid and commands that open
// the chosen record, copy the result into the record window, start a new record or hand the
// chosen key to a calling control (pick mode, ExecuteModal).
//
// Typing searches by itself about 0.9 s after the last change; the search runs on a thread
// of its own and a newer change cancels the older search on the server. Typed values reach
// the server as bound parameters only. A descendant states its id, key column, record-window
// class and template (InitSelectSQLTemplate) and turns the criteria into SQL (ModifySQL).
#pragma once

#include "core/searchenginerules.h"
#include "core/ui/genericform.h"

#include <QList>
#include <QStringList>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TDataSet;
class TfrmGenericMDIForm;
class TGrid;
class TGridCardView;
class TGridView;

namespace ostrel::db {
class TPgResult;
}
namespace ostrel::search {
class TSearchRunner;
}

class TfrmSearchEngine : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmSearchEngine(QWidget* parent = nullptr);
    // Pick mode: the chosen key goes to aCallingControl when the panel closes with OK.
    TfrmSearchEngine(QWidget* aCallingControl, QWidget* parent);
    ~TfrmSearchEngine() override;

    void FormCreate() override;

    // --- what a descendant states -------------------------------------------------------
    QString SearchEngineID() const { return fSearchEngineID; }
    void SetSearchEngineID(const QString& id); // loads the quick buttons when not empty
    QString GenericMDIClass;
    QString KeyFieldName;
    QStringList GroupFieldNames, SortFieldNames, VisibleGridFieldNames, TitlesMap;
    int ImageIndex = -1;
    bool ExtendedSearch = false;
    bool ManualSearch = false;
    // Typed searches read at most MaxSelectCount rows; off for registers searched whole.
    bool LimitRows = true;

    int MinSearchLength() const { return FMinSearchLength; }
    void SetMinSearchLength(int value);
    int MaxSelectCount() const { return ostrel::search::EffectiveMaxSelectCount(fMaxSelectCount); }
    void SetMaxSelectCount(int value);
    QString LastButtonNameUsed() const { return FLastButtonNameUsed; }
    bool OptionsShowAllFields() const { return FOptionsShowAllFields; }
    int SearchToken() const { return fSearchToken; }

    // The custom template when it is not blank, else the standard one.
    QStringList SelectSQLTemplate() const;
    QStringList CustomSQLTemplate() const { return fCustomSQLTemplate; }
    // Stores (or, blank, removes) the administrator's custom template.
    void SetCustomSQLTemplate(const QString& text);

    // --- running a search ---------------------------------------------------------------
    // A change of the criteria: the search runs when the typing pauses.
    void UserSelectionChange();
    // Runs a search. sender nullptr does nothing; a quick button (or a caller's own SQL put
    // into qryResult) runs qryResult's SQL as it stands and ignores the minimum length; a
    // typed search (sender the timer or the panel) builds it through ModifySQL. Typed searches
    // return at once and show their rows when they come; the others wait for them.
    void DoSelect(QObject* sender);
    // Shows the result of the caller's SQL as if a nameless quick button had been pressed;
    // raises the server's error when the SQL fails.
    void PerformQuery(const QStringList& sql);
    // Waits for the running search, if any, and shows its rows (tests, callers that need them).
    void WaitForSearch();
    // Runs the shown result's query again with the same values and waits for its rows.
    void Reopen();
    bool Searching() const;
    // The values bound to the parameters of the last search started (its SQL is qryResult's).
    const QVariantHash& SearchValues() const { return FRunningValues; }

    // --- the result ---------------------------------------------------------------------
    QVariant KeyValue() const; // 0 when the result is closed or empty
    // The key values of the result (at most 25000 rows passing the filter, or the selected
    // rows) as a comma list, text quoted.
    QString GetPKList(const QString& SearchFieldName, bool SelectedOnly) const;
    QPushButton* GetButtonByCaption(const QString& ACaption) const;
    QList<QPushButton*> QuickButtons() const { return FQuickButtons; }
    void LoadQuickButtons();
    void ArrangeQuickButtons();
    void Activate();
    void SetSearchTextFocus() { Activate(); }

    // Pick mode: shows the panel modally and, on OK, hands KeyValue to the calling control.
    // A search text given is searched for at once, as if the user had typed it.
    int ExecuteModal(const QString& searchText = {});
    // Puts the text into the search box as typing it would (the panel chooses its criterion by
    // the first character) and starts the search without waiting for the typing to pause.
    void SearchFor(const QString& text);
    QWidget* CallingControl() const { return fCallingControl; }

    void OpenRecord(bool ForceNew);
    void actiOpenRecordsetExecute();
    void actiNewExecute();

    std::function<void()> AfterSelect;
    // Called when the first rows of a search are in the grid and the rest is being read.
    std::function<void()> AfterFirstRows;
    // The statement of the first rows of the search under way or last made; empty when it
    // had none.
    const QString& FirstRowsSQL() const { return FRunningFirstRowsSql; }
    const QVariantHash& FirstRowsValues() const { return FRunningFirstRowsValues; }
    std::function<void()> DoAfterOpenRecord;
    // The record window before a record of the result is looked for in it (opening, the
    // whole list, a new record), and after it was.
    std::function<void(TfrmGenericMDIForm* window)> OnBeforeLocate;
    std::function<void(TfrmGenericMDIForm* window)> OnAfterLocate;
    // Brings the page of a record window's page control with the given component name to
    // front; false when the window has no such page.
    static bool ShowRecordPage(QWidget* window, const QString& pageName);

    // Components (names are those of the rights data).
    QVBoxLayout* gbBackgroundLayout;
    QWidget* gbBackground;
    QGroupBox* cxGroupBox1;
    QVBoxLayout* cxGroupBox1Layout; // descendants add their criteria controls here
    QLineEdit* edSearchText;
    QGroupBox* gbRecordCount;
    QLabel* lblMaxRecordCount;
    QSpinBox* seMaxRecordCount;
    QLabel* lblRecordCountWarning;
    QPushButton* btnCloseRecordCountPanel;
    TGrid* dbgRes;
    TGridView* dbgResView;          // level "Liste"
    TGridCardView* dbgResCardView;  // level "Kort"
    QGroupBox* gbHurtigKnapperTop;
    QScrollArea* btnScrollArea;
    QWidget* pnlModalButtons;
    QPushButton* btnModalOK;
    QPushButton* btnModalCancel;
    QGroupBox* pnlBottom;
    TDataSet* qryResult;
    QTimer* timSearch;
    QMenu* pmDbgResult;
    QAction* actiOpen;
    QAction* actiOpenInNewWindow;
    QAction* actiOpenRecordset;
    QAction* actiSetCurrentControlValue;
    QAction* actiNew;
    QAction* actiFullExpand;
    QAction* actiFullCollapse;
    QAction* actiGroupPanelToggle;
    QAction* actiCustomizeFilter;
    QAction* actiPreview;
    QAction* actViewWithExcel;
    QAction* actiTilpassKolonner;
    QAction* actiColumnAutoWidth;
    QAction* actiBestFit;
    QAction* actiResetColumns;
    QAction* pmiVisAntallPoster;
    QAction* actiQueries;
    QAction* actiSQLTemplate;
    QMenu* pmButtons; // popup of the quick buttons
    QAction* pmiTilbakestill;

protected:
    // Fills fSelectSQLTemplate; empty in the base.
    virtual void InitSelectSQLTemplate() {}
    // Puts the template and the conditions into sql (and may leave szWhere/szOrderBy).
    // Leaves sql empty when the criteria are incomplete (no search then).
    virtual void ModifySQL(ostrel::search::TSqlBuilder& sql) = 0;
    // Called after each search's grid is built (descendants adjust columns).
    virtual void ResultBuilt() {}
    QString SearchText() const;

    // Criteria controls: a new row of the criteria box, and radio buttons and check boxes in
    // it whose every change goes to SelectionChanged.
    QHBoxLayout* AddCriteriaRow();
    QRadioButton* AddRadio(QHBoxLayout* row, const char* name, const QString& caption);
    QCheckBox* AddCheck(QHBoxLayout* row, const char* name, const QString& caption, bool checked = false);
    // A change of the search text (sender edSearchText) or of a criteria control: the panel
    // adjusts its radio buttons, then the search is scheduled (UserSelectionChange).
    virtual void SelectionChanged(QObject* sender);
    // A text of one character checks digitChoice when it is a digit, else otherChoice.
    void ChooseByFirstCharacter(QRadioButton* digitChoice, QRadioButton* otherChoice);
    // The typed text as a condition on a column (the word search when ExtendedSearch is on);
    // "true" for a text of blanks only.
    QString TextLike(ostrel::search::TSqlBuilder& sql, const QString& text, const QString& column) const;
    // A line of the details box: the caption and the current row's values of the fields
    // that the result has, joined by blanks.
    QLabel* AddDetail(const char* name, const QString& caption, const QStringList& fieldNames);

    QStringList fSelectSQLTemplate;
    QString szWhere, szOrderBy;
    QString fSearchEngineID;

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void Build();
    void TimerTick();
    void StartSearch(const QString& sql, const QVariantHash& values, bool wait, const QString& firstRowsSql = {},
                     const QVariantHash& firstRowsValues = {});
    // Waits for the search's result; its failure is raised here.
    void AwaitResult();
    // Stops the search under way; first rows shown of it go, as they are not its result.
    void CancelSearch();
    // Waits for the rest of a result whose first rows are shown (commands that take the
    // whole result).
    void CompleteResult();
    void SearchDone(std::shared_ptr<ostrel::db::TPgResult> result, bool firstRows);
    // The whole result of the search whose first rows are shown: the rows follow under the
    // user's current row, scroll position, sorting and filter.
    void ShowRest(std::shared_ptr<ostrel::db::TPgResult> result);
    void ShowRecordCount(bool firstRows);
    void BuildResultGrid();
    void UpdateResultActions();
    bool AskParameters(const QString& sql, QVariantHash& values);
    void QuickButtonClick(QPushButton* button, const QString& script);
    void OpenCurrent();
    // The result's layout, kept per quick button (or for typed searches).
    QString LayoutKey() const;
    void StoreResultLayout();
    void ResetResultLayout();
    // Writes KeyValue into a control: an unbound text edit takes it as its text, a bound
    // control's field takes it in the control's own dataset.
    void WriteKeyToControl(QWidget* control);
    // "Bruk denne": the key into the field of the control the user works in.
    void SetCurrentControlValue();
    // The role rights of the panel, and the commands of a record window the program lacks
    // hidden; the result's commands are enabled only where the rights allow.
    void ApplyRights();
    QString SettingsKey() const;
    QString FSettingsKey;

    std::unique_ptr<ostrel::search::TSearchRunner> FRunner;
    QWidget* fCallingControl = nullptr;
    QStringList fCustomSQLTemplate;
    QList<QPushButton*> FQuickButtons;
    QStringList FQuickScripts;
    QString FLastButtonNameUsed;
    QString FRunningSql; // SQL text of the search under way (directives are read from it)
    QVariantHash FRunningValues;
    QString FRunningFirstRowsSql;
    QVariantHash FRunningFirstRowsValues;
    QList<QPair<QLabel*, QStringList>> FDetails;
    // Commands the role rights keep disabled, or hidden, whatever the result holds.
    QList<QAction*> FLockedByRights, FHiddenByRights;
    void UpdateDetails();
    int FMinSearchLength = 2;
    int fMaxSelectCount = 25000;
    int fTimeSinceKeyPress = 0;
    int fSearchToken = 0;
    bool fSearched = true;
    bool fSearching = false;
    bool FOptionsShowAllFields = false;
    bool FWaiting = false;     // a caller waits for the search: its failure goes to the caller
    bool FBuildingGrid = false;
    bool FShowingFirstRows = false; // the grid holds the first rows of the search under way
    // What the result grid's columns were made from besides the fields (layout key,
    // directives, the panel's lists): a result of the same fields and basis keeps them.
    QString FGridBasis;
    QString GridBasis(const QString& sqlText) const;
    void ResultShown(bool firstRows); // tells AfterFirstRows or AfterSelect
    // The row numbers keep their width while the first rows stand for the whole result.
    void HoldRowNumbers(bool hold);
    QByteArray FStoredLayout; // the layout key and layout last written to or read from the settings
    QString FWaitedError;
};
