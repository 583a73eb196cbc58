// Base of record windows: one main dataset and one key column, shown on a tab of the
// container of its class and opened only through the application context.
//
// A descendant draws its controls in Qt Designer and states itself in its constructor:
//
//   TfrmKunde::TfrmKunde() : ui(new Ui::TfrmKunde)
//   {
//       SetupForm(*ui);                                  // the .ui on the "Detaljer" page
//       BuildDataSets(this, {{.Name = "qryKunde", .SQL = kKundeSql,
//                             .UpdatingTable = "Kunde", .KeyFields = {"Ku_ID"}}});
//       SetDescription({.MainDataSet = "qryKunde", .MainTable = "Kunde", .IdFieldname = "Ku_ID",
//                       .LookupFieldname = "Ku_Navn", .Windowed = true, .KeptGridViews = {"viewKontakt"}});
//   }
//
// The base does the rest when the window is created: binds the form's "dataField" editors
// and "dataSet" grid views (core/ui/formbinding.h), takes the main dataset, key column and
// table from the description (no catalogue look-up), keeps the layouts of the listed views,
// and runs CheckRecord before every save of the main dataset: the faults it collects are
// shown together under "Følgende er feil:" with the focus on the first faulty widget, and
// the save stops. See core/ui/README.md, "Windows: how to build one".
//
// Windows made before the description existed may still set themselves up in FormCreate:
// SetLoadAllRecords, SetMainDataSet, FormPrimaryId, LookupFieldname and SetIdFieldname
// (which then finds the key's table in the catalogue).
//
// Windowed loading keeps at most 50 keys: the 25 at or below the current key and the 25
// above it, or the 50 highest; FindByPK and FindbyPKList rewrite only the WHERE line so the
// server does the filtering, and reuse loaded rows while the caller's search token stays
// the same. F9 shows the records as a list; Ctrl+Alt+F2 resets the window's grid layouts.
#pragma once

#include "core/ui/genericform.h"
#include "core/ui/recordwindowsql.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QSettings;
class QTabWidget;
class QVBoxLayout;
class TDataSet;
class TGrid;
class TGridView;
class TfrmGenericMDIContainer;
class TFaultCollector;
class TRecordModel;

// What a record window tells its base, once.
struct TRecordWindowDesc {
    QString MainDataSet;         // component name of the main dataset
    QString MainTable;           // table whose primary key is IdFieldname (used to build SQL)
    QString IdFieldname;         // key column (KU_ID)
    QString LookupFieldname;     // column that names a record (KU_NAVN)
    QString FormPrimaryId;       // key field records are located by; empty: IdFieldname
    bool Windowed = false;       // true: loads 50 records around the key; false: what the main query holds
    bool ArticleNumbers = false; // shows article numbers with the installation's mask or groups
    QStringList KeptGridViews;   // grid views whose layout each user keeps
};

class TfrmGenericMDIForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmGenericMDIForm(QWidget* parent = nullptr);
    ~TfrmGenericMDIForm() override;

    void FormCreate() override;
    TDataSet* FormDataSet() const override;

    // --- the description -------------------------------------------------------------------
    // Given in the constructor; applied when the window is created.
    void SetDescription(const TRecordWindowDesc& description) { FDescription = description; }
    const TRecordWindowDesc& Description() const { return FDescription; }
    // Builds a Designer form on the details page; its window title becomes the caption.
    template <typename TUi>
    void SetupForm(TUi& ui)
    {
        QWidget* page = NewFormPage();
        ui.setupUi(page);
        FormPageReady(page);
    }
    // The window's record model (core/recordmodel.h), made its child so its datasets are the
    // window's: set it in the constructor before SetDescription names its main dataset.
    void SetModel(TRecordModel* model);
    TRecordModel* Model() const { return FModel; }
    // Puts a widget made in code (a frame, as TfrmFrameWindow does) on the details page as the
    // whole form, without a Designer form; caption becomes the window's caption.
    void SetupFrame(QWidget* frame, const QString& caption);
    // The faults of the main record before it is saved (by the window, the record commands
    // or the container's close question). The base gives the model's; descendants add theirs.
    // The base runs it from the main dataset's BeforePost, ahead of the BeforePost its
    // declaration gives: give the main dataset's events in its declaration, not afterwards.
    virtual void CheckRecord(TFaultCollector& faults);

    // --- components ----------------------------------------------------------------------
    QTabWidget* cxpcGenericTop;          // "Detaljer" and the hidden "Liste" tab
    QWidget* cxtsGenericRecord;
    QWidget* cxtsGenericRecordset;
    // The grid of the rows a search puts into the window (memGenericRecordset), made on first use.
    TGridView* GenericRecordsetView();
    QWidget* pnlListView;                // the list view (F9)
    QGroupBox* gbTopWhenListStyle;
    QCheckBox* cbLoadAllRecords;
    // The list view's grid view (component mdiContView in the grid cxGrid), made when first
    // asked for: most windows are never shown as a list.
    TGridView* ContView();
    QMenu* pmListView;
    QAction* pmiViewAsForm;
    QAction* pneinyttvindu1;
    QMenu* pmcxGrid;
    TDataSet* FindQ;                     // key-table lookup on the main connection
    QAction* actiGenericToggleView;      // F9
    QAction* actiGenericResetLayouts;    // Ctrl+Alt+F2
    // Where descendants put their own controls, below the page control.
    QVBoxLayout* BodyLayout() const { return FBody; }

    // --- properties ----------------------------------------------------------------------
    int RecentSearchToken = 0;
    QString LookupFieldname;             // column that names a record (KU_NAVN)
    QString FormPrimaryId;               // key field used to locate records
    QString VaFormat;                    // article-number edit mask
    TDataSet* VaQuery = nullptr;         // query for article look-ups
    int MaxRecordCountInNonLoadAllRecordsMode = -1;
    bool PromptBeforeSave = false;
    bool LoadingAll = false;
    QSettings* ARegistry = nullptr;      // the context's registry object

    const QString& IdFieldname() const { return FIdFieldname; }
    // Sets the key column and finds the table whose primary key it is (MainTable).
    void SetIdFieldname(const QString& name);
    const QString& MainTable() const { return FMainTable; }
    bool LoadAllRecords() const { return FLoadAllRecords; }
    void SetLoadAllRecords(bool value);
    // Told when LoadAllRecords changes (a windowed window that has loaded its records turns
    // it on); for descendants that show or act on it. Empty at creation.
    std::function<void(TfrmGenericMDIForm& form, bool loadAllRecords)> OnLoadAllrecordsChange;
    TDataSet* MainDataSet() const;
    void SetMainDataSet(TDataSet* dataSet);
    TDataSet* LastDataSet = nullptr;
    TfrmGenericMDIContainer* MDIContainer() const;
    void SetMDIContainer(TfrmGenericMDIContainer* container);

    // --- operations descendants may override ---------------------------------------------
    virtual void SetReadOnly(QObject* AComponent, bool ReadOnly);
    virtual void LoadRecords();
    virtual void LoadRecord(const QVariant& aSearchValue);
    virtual void LagKopiAvPost();
    virtual bool FindByPK(const QVariant& SearchValue, int Token);
    // Shows the records of the keys and stands on DefaultKey; true when that key was found.
    virtual bool FindbyPKList(const QVariantList& APKList, const QVariant& DefaultKey, int Token);
    virtual void AssignKeyValueCommaList(const QString& AKeyValueCommaList);
    virtual void Find();
    virtual void Print();
    virtual void NewMainRecord();
    virtual void InitFind();
    virtual void CreateNewReport();
    virtual void TranslationChanged();
    // Whether the window has something to print now; "Skriv ut" is enabled only then. A
    // window that overrides Print says here when it can.
    virtual bool CanPrint() const { return false; }
    // The simplified layout, the user's choice: SetSimpleForm keeps the flag and runs
    // OnSimpleForm, in which a window hides what the simple layout leaves out and shows it
    // again otherwise. The base has nothing to hide.
    void SetSimpleForm(bool simple);
    bool SimpleForm() const { return fSimpleForm; }
    virtual void OnSimpleForm() {}

    // --- services --------------------------------------------------------------------------
    void GrantAccess();
    // Article-number mask on the window's article fields and grid columns, or hyphenated
    // groups as the display text of its article fields on installations that number articles
    // so; applied again whenever a dataset opens.
    void SetVaFormat();
    // Caption with "* " while the main dataset is edited; the container's tab gets it plain.
    void SetCaption(const QString& ACaption);
    void SetMainDatasetSQL(const QStringList& ASQL);
    bool ReplaceSQL(const QString& szFind, const QString& szReplace, bool RemoveOrderByClause);
    bool InsertSQL(const QString& szFind, const QString& szReplace);
    bool InsertIfMissingSQL(const QString& szFind, const QString& szReplace);
    // Reopens the main query with a selection in its WHERE line (the record commands page
    // through windows of keys with it).
    void OpenWithClause(const ostrel::recordwindow::TSqlClause& clause, bool removeOrderByClause);
    // The keys of a view's visible rows (at most the first 1000 records when the user agrees).
    QVariantList GetPKListFromView(TGridView* AView, const QString& AFieldName);
    void CancelChildDataSource(TDataSet* MasterSource);
    void ToggleView();
    bool ListViewActive() const;
    void RestoreGridViews();
    void StoreGridViews();
    void ResetLayouts();
    // Asks the container to close this window once the current event has been handled.
    void PostCloseToContainer();
    bool IsEditing() const;
    // Asked by the container before the window closes, ahead of its question about unsaved
    // changes: false keeps the window open. A window may save its pending edit here.
    virtual bool FormCloseQuery() { return true; }

protected:
    bool fSimpleForm = false;
    TRecordModel* FModel = nullptr;
    virtual void FormShow();
    void FormClose() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TGrid* cxGrid = nullptr;
    TGridView* mdiContView = nullptr;
    bool FListViewKept = false; // the description keeps its layout, once it is made
    TGrid* cxgrGenericRecordset = nullptr;
    TGridView* viewGenericRecordset = nullptr;
    TDataSet* memGenericRecordset = nullptr;
    QMenu* cxpmGenericRecordset = nullptr;
    QWidget* NewFormPage();
    void FormPageReady(QWidget* page);
    void ApplyDescription();
    void CheckBeforeSave();
    bool IsQuery() const;
    QStringList MainSqlLines() const;
    bool EditMainSql(const std::function<bool(QStringList&)>& edit);
    void LoadWindow(const QVariant& key, const QString& extraCondition, const QString& locateField);
    bool LocateKey(const QString& field, const QVariant& key);
    bool FindRecords(const QVariant& key, int token, const ostrel::recordwindow::TSqlClause& selection,
                     bool removeOrderByClause);
    void ListViewOff();
    void MakeListView();
    void OpenInNewWindow();
    void UpdateEnabledState();
    void ApplyVaFormat();
    // The whole window's pass now, or, before the window is first shown, once at its showing.
    void ApplyVaFormatSoon();
    // The article-number format on the fields of one dataset that (re)opened.
    void ApplyVaFormatTo(TDataSet* ds);

    QVBoxLayout* FBody;
    TRecordWindowDesc FDescription;
    QString FIdFieldname;
    QString FMainTable;
    bool FLoadAllRecords = true;
    QPointer<TDataSet> FMainDataSet;
    QPointer<TfrmGenericMDIContainer> FMDIContainer;
    QPointer<QWidget> FActiveControlBeforeList;
    bool FShown = false;
    bool FFollowsMainState = false;
    bool FVaFormatHooked = false;
    bool FVaFormatPending = false; // a whole window's pass waits for the first showing
    QSet<const TDataSet*> FVaFormatOpened; // datasets opened at least once since the hook
    bool FReopening = false;              // the main dataset is between its close and its open
};
