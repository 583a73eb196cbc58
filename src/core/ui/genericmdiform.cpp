/*
 * Carries a record window from construction to close around one main dataset and one key column.
 * The constructor builds the fixed controls, FormCreate applies the description, and the first
 * show event restores layouts, applies rights and runs any article-number formatting put off until
 * then. Loading and key searches go through OpenWithClause when they need other rows: it rewrites
 * the query text, sets the parameters and reopens, and LocateKey then moves to the record.
 * SetMainDataSet hooks the record check into BeforePost. FLoadAllRecords, FShown and FReopening
 * are shared by these paths and decide what may load, be formatted or be enabled.
 */
#include "core/ui/genericmdiform.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/recordmodel.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/installationfacts.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/components.h"
#include "core/ui/pagecontrol.h"
#include "core/ui/dbbinding.h"
#include "core/ui/editmask.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"
#include "core/ui/genericframe.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/grantaccess.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/grid.h"
#include "core/ui/gridsupport.h"
#include "core/ui/gridview.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace rw = ostrel::recordwindow;
using ostrel::ui::Guarded;

namespace {

// The table whose primary key is a column, first by table name.
const QString kKeyTableSql = QStringLiteral(R"(
select ku.table_name as tablename, ku.column_name as primarykeycolumn
  from information_schema.table_constraints as tc
  join information_schema.key_column_usage as ku
    on tc.constraint_type = 'PRIMARY KEY'
   and tc.constraint_schema = ku.constraint_schema
   and tc.constraint_name = ku.constraint_name
   and lower(ku.column_name) = lower(:Column_Name)
 where ku.table_schema = any(current_schemas(false))
 order by ku.table_name, ku.ordinal_position)");

// Tag on the window itself: ResetLayouts sets it and FormClose reads it.
const int kResetPendingTag = 10;
// Marks a dataset whose posts run the window's record check.
const char* const kRecordCheckProperty = "ostrelRecordCheck";
// Added to a toolbar's own tag while the list view hides it, so the tag carries both facts.
// Telling them apart needs toolbar tags below 32.
const int kHiddenToolbarTag = 32;

} // namespace

// Builds what is common to record windows and opens no dataset. The list view's grid and the
// recordset grid are left out and made on first request, so their pointers stay null until then.
TfrmGenericMDIForm::TfrmGenericMDIForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setWindowTitle(QStringLiteral("MDI Child"));
    FBody = new QVBoxLayout(this);
    FBody->setContentsMargins(0, 0, 0, 0);

    cxpcGenericTop = new TPageControl(this);
    cxpcGenericTop->setObjectName(QStringLiteral("cxpcGenericTop"));
    // With no height the page control stays in the layout but takes no room, and the form page
    // added below it by NewFormPage fills the window.
    cxpcGenericTop->setMaximumHeight(0);
    cxtsGenericRecord = new QWidget;
    cxtsGenericRecord->setObjectName(QStringLiteral("cxtsGenericRecord"));
    cxtsGenericRecordset = new QWidget;
    cxtsGenericRecordset->setObjectName(QStringLiteral("cxtsGenericRecordset"));
    cxpcGenericTop->addTab(cxtsGenericRecord, QStringLiteral("Detaljer"));
    cxpcGenericTop->addTab(cxtsGenericRecordset, QStringLiteral("Liste"));
    cxpcGenericTop->setTabVisible(1, false);
    FBody->addWidget(cxpcGenericTop);

    // The panel is a child of the window but not part of FBody, because it lies over the form
    // instead of beside it. It therefore paints its own background, and ToggleView and resizeEvent
    // set its geometry by hand.
    pnlListView = new QWidget(this);
    pnlListView->setObjectName(QStringLiteral("pnlListView"));
    pnlListView->setAutoFillBackground(true);
    pnlListView->hide();
    auto* listLayout = new QVBoxLayout(pnlListView);
    gbTopWhenListStyle = new QGroupBox(QStringLiteral("Visning som liste"), pnlListView);
    gbTopWhenListStyle->setObjectName(QStringLiteral("gbTopWhenListStyle"));
    cbLoadAllRecords = new QCheckBox(QStringLiteral("Hent alle poster fra server (kan ta tid)"), gbTopWhenListStyle);
    cbLoadAllRecords->setObjectName(QStringLiteral("cbLoadAllRecords"));
    (new QVBoxLayout(gbTopWhenListStyle))->addWidget(cbLoadAllRecords);
    listLayout->addWidget(gbTopWhenListStyle);
    // The clicked signal comes from the user and not from setChecked. Ticking the box turns grid
    // mode off and column filtering on; clearing it does the reverse. ContView makes the grid if
    // it isn't there yet.
    connect(cbLoadAllRecords, &QCheckBox::clicked, this, Guarded([this](bool all) {
                ContView()->SetGridMode(!all);
                ContView()->SetColumnFiltering(all);
            }));

    pmListView = new QMenu(this);
    pmListView->setObjectName(QStringLiteral("pmListView"));
    pmiViewAsForm = pmListView->addAction(QStringLiteral("Åpne i skjema visning"));
    pmiViewAsForm->setObjectName(QStringLiteral("pmiViewAsForm"));
    pneinyttvindu1 = pmListView->addAction(QStringLiteral("Åpne i nytt vindu"));
    pneinyttvindu1->setObjectName(QStringLiteral("pneinyttvindu1"));
    connect(pmiViewAsForm, &QAction::triggered, this, Guarded([this] { ListViewOff(); }));
    connect(pneinyttvindu1, &QAction::triggered, this, Guarded([this] { OpenInNewWindow(); }));
    pmcxGrid = new QMenu(this);
    pmcxGrid->setObjectName(QStringLiteral("pmcxGrid"));

    // Only prepared here; SetIdFieldname fills in Column_Name and opens it.
    FindQ = BuildDataSet(this, {.Name = QStringLiteral("FindQ"), .SQL = kKeyTableSql});

    actiGenericToggleView = new QAction(QStringLiteral("Vis som liste"), this);
    actiGenericToggleView->setObjectName(QStringLiteral("actiGenericToggleView"));
    actiGenericToggleView->setShortcut(QKeySequence(Qt::Key_F9));
    // The key works while the focus is in this window or one of its children, so several open
    // record windows don't compete for the same F9.
    actiGenericToggleView->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(actiGenericToggleView, &QAction::triggered, this, Guarded([this] { ToggleView(); }));
    actiGenericResetLayouts = new QAction(QStringLiteral("Tilbakestill tabeller"), this);
    actiGenericResetLayouts->setObjectName(QStringLiteral("actiGenericResetLayouts"));
    actiGenericResetLayouts->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F2));
    actiGenericResetLayouts->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(actiGenericResetLayouts, &QAction::triggered, this, Guarded([this] { ResetLayouts(); }));
    // A shortcut with this context acts through the widget its action is added to; without these
    // two calls the keys would do nothing.
    addAction(actiGenericToggleView);
    addAction(actiGenericResetLayouts);
}

TfrmGenericMDIForm::~TfrmGenericMDIForm() = default;

// The hidden "Liste" page's grid of the rows a search puts into the window, made when first
// asked for: no window of the system shows it, and every record window used to make it.
TGridView* TfrmGenericMDIForm::GenericRecordsetView()
{
    // The view doubles as the mark that the page has been built, so later calls return the same
    // grid and create no second dataset or menu.
    if (viewGenericRecordset)
        return viewGenericRecordset;
    memGenericRecordset = new TDataSet(this, QStringLiteral("memGenericRecordset"));
    cxgrGenericRecordset = new TGrid(cxtsGenericRecordset, QStringLiteral("cxgrGenericRecordset"));
    (new QVBoxLayout(cxtsGenericRecordset))->addWidget(cxgrGenericRecordset);
    viewGenericRecordset = cxgrGenericRecordset->AddView(QStringLiteral("viewGenericRecordset"));
    viewGenericRecordset->horizontalHeader()->setStretchLastSection(true);
    viewGenericRecordset->SetDataSet(memGenericRecordset);
    cxpmGenericRecordset = new QMenu(this);
    cxpmGenericRecordset->setObjectName(QStringLiteral("cxpmGenericRecordset"));
    cxgrGenericRecordset->SetPopupMenu(cxpmGenericRecordset);
    // Moving in the search result shows that record.
    memGenericRecordset->AfterScroll = [this](TDataSet& d) {
        // The || is evaluated before the ?:, so an empty key name or an empty result gives a null
        // field and no search. Token 0 is also the starting value of RecentSearchToken: until a
        // search with another token has run, rows already loaded are tried before the query is
        // reopened.
        if (const TField* f = FormPrimaryId.isEmpty() || d.IsEmpty() ? nullptr : d.FindField(FormPrimaryId))
            FindByPK(f->Value(), 0);
    };
    return viewGenericRecordset;
}

// Returns the view that MakeListView stores in mdiContView, so the callback has to run before
// BuildPageLate returns. Code that merely asks about the list tests mdiContView directly, since a
// call here would create the grid.
TGridView* TfrmGenericMDIForm::ContView()
{
    if (!mdiContView)
        ostrel::ui::BuildPageLate(pnlListView, [this](QWidget*) { MakeListView(); });
    return mdiContView;
}

// The list view's grid, with what the window's creation and first showing gave the other
// grids (their commands, kept layout and rights) once those have been.
void TfrmGenericMDIForm::MakeListView()
{
    cxGrid = new TGrid(pnlListView, QStringLiteral("cxGrid"));
    mdiContView = cxGrid->AddView(QStringLiteral("mdiContView"));
    // ApplyDescription could not mark the view while it didn't exist and left this flag instead;
    // the tag is the one it gives the other kept views.
    if (FListViewKept)
        ostrel::ui::SetTag(mdiContView, 1);
    mdiContView->SetColumnFiltering(false);
    mdiContView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The cast is needed for the stretch argument, which QLayout's own addWidget doesn't take.
    // With stretch 1 the grid gets the height left under the group box.
    qobject_cast<QVBoxLayout*>(pnlListView->layout())->addWidget(cxGrid, 1);
    connect(mdiContView, &TGridView::RowDoubleClicked, this, Guarded([this] { ListViewOff(); }));
    mdiContView->SetPopupMenu(pmListView);
}

void TfrmGenericMDIForm::FormCreate()
{
    // A second call does nothing, so grid commands are not added twice and the description is not
    // applied again.
    if (IsCreated())
        return;
    TfrmGenericForm::FormCreate();
    if (TApplicationContext::Exists())
        ARegistry = TApplicationContext::Instance().Registry();
    cxpcGenericTop->setCurrentWidget(cxtsGenericRecord);
    ostrel::ui::AddStandardGridCommands(this);
    // Throws when a dataset or grid view named in the description can't be found, so those must
    // have been built by now, normally in the descendant's constructor.
    ApplyDescription();
}

// --- the description -----------------------------------------------------------------------

TDataSet* TfrmGenericMDIForm::FormDataSet() const
{
    // With a description the dataset is looked up by name, which also works before
    // ApplyDescription has set FMainDataSet, for example while the base class's FormCreate runs.
    return FDescription.MainDataSet.isEmpty() ? MainDataSet() : FindDataSetOf(this, FDescription.MainDataSet);
}

QWidget* TfrmGenericMDIForm::NewFormPage()
{
    auto* page = new QWidget(this);
    FBody->addWidget(page, 1);
    return page;
}

// Hands the caption over as the page's window title, so that a frame and a Designer form end in
// the same FormPageReady. An empty caption leaves the window's present title alone.
void TfrmGenericMDIForm::SetupFrame(QWidget* frame, const QString& caption)
{
    QWidget* page = NewFormPage();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    frame->setParent(page);
    layout->addWidget(frame);
    page->setWindowTitle(caption);
    FormPageReady(page);
}

void TfrmGenericMDIForm::FormPageReady(QWidget* page)
{
    if (!page->windowTitle().isEmpty())
        setWindowTitle(page->windowTitle());
}

// Turns the description into the fields the rest of the class works with. Without a main dataset
// name nothing is touched, which leaves windows that set themselves up in FormCreate as they are.
void TfrmGenericMDIForm::ApplyDescription()
{
    const TRecordWindowDesc& d = FDescription;
    if (d.MainDataSet.isEmpty())
        return;
    const QString className = QString::fromLatin1(metaObject()->className());
    TDataSet* main = FindDataSetOf(this, d.MainDataSet);
    if (!main)
        throw Exception(QStringLiteral("Hoveddatasettet %1 finnes ikke i %2").arg(d.MainDataSet, className));
    // Written straight to the field, so OnLoadAllrecordsChange is not called. Windowed = true
    // gives false here, and that is what lets LoadRecords and LoadRecord do their work.
    FLoadAllRecords = !d.Windowed;
    if (dmDataModul)
        VaQuery = dmDataModul->General;
    VaFormat = InstallationFacts().VaIdMask;
    FMainDataSet = nullptr; // the key column comes from the description, not from the first field
    // SetMainDataSet returns at once for the dataset it already holds; with the pointer cleared
    // first it runs in full, including the BeforePost hook.
    SetMainDataSet(main);
    // Key column and table are assigned directly because SetIdFieldname would clear the table and
    // ask the catalogue for it.
    FIdFieldname = d.IdFieldname;
    FMainTable = d.MainTable;
    FormPrimaryId = d.FormPrimaryId.isEmpty() ? d.IdFieldname : d.FormPrimaryId;
    LookupFieldname = d.LookupFieldname;
    for (const QString& name : d.KeptGridViews) {
        // The list view is made late, so findChild would not find it and the window would fail
        // with the exception below.
        if (name == QLatin1String("mdiContView") && !mdiContView) {
            FListViewKept = true; // marked when made
            continue;
        }
        TGridView* view = findChild<TGridView*>(name);
        if (!view)
            throw Exception(QStringLiteral("Tabellvisningen %1 finnes ikke i %2").arg(name, className));
        ostrel::ui::SetTag(view, 1);
    }
    if (d.ArticleNumbers)
        SetVaFormat();
}

void TfrmGenericMDIForm::SetModel(TRecordModel* model)
{
    // Ownership passes to the window, which deletes the model with its other children. The pointer
    // is used at once, so null is not accepted.
    model->setParent(this);
    FModel = model;
}

void TfrmGenericMDIForm::CheckRecord(TFaultCollector& faults)
{
    if (FModel)
        faults.Add(FModel->Check());
}

// Reports nothing back to its caller: if it returns normally, BeforePost goes on. A fault
// therefore has to stop the save from within ShowAndAbort.
void TfrmGenericMDIForm::CheckBeforeSave()
{
    TFaultCollector faults(this);
    CheckRecord(faults);
    faults.ShowAndAbort();
}

// --- properties --------------------------------------------------------------------------

void TfrmGenericMDIForm::SetIdFieldname(const QString& name)
{
    FIdFieldname = name;
    // Cleared before the early return, so a table found for an earlier key column is never paired
    // with the new one. While it is empty, LoadWindow opens the query as written instead of
    // building a window of keys.
    FMainTable.clear();
    // The false argument keeps Qt from opening the connection as a side effect; if it isn't open
    // already, the look-up is skipped.
    const QSqlDatabase db = QSqlDatabase::database(ostrel::db::kMainConnection, false);
    if (name.trimmed().isEmpty() || !db.isOpen())
        return;
    FindQ->Close();
    FindQ->ParamByName(QStringLiteral("Column_Name")).SetValue(name.trimmed());
    FindQ->Open();
    // Several tables may have a primary key column of this name. The query sorts by table name, so
    // with matches in b_table and a_table the first row, a_table, is taken.
    if (!FindQ->IsEmpty())
        FMainTable = FindQ->FieldByName(QStringLiteral("tablename"))->AsString();
    FindQ->Close();
}

// Besides storing the dataset this hooks the record check and, in windows without a description,
// may choose the key column. Null is accepted and leaves the window without a main dataset.
void TfrmGenericMDIForm::SetMainDataSet(TDataSet* dataSet)
{
    if (dataSet == FMainDataSet)
        return;
    FMainDataSet = dataSet;
    LastDataSet = dataSet;
    // The property remembers which window has hooked the dataset. Switching from one dataset to
    // another and back would otherwise wrap BeforePost again and run the check twice per save.
    if (dataSet && dataSet->property(kRecordCheckProperty).value<QObject*>() != this) {
        // Every save of the main record, whoever starts it, passes the window's check first.
        dataSet->setProperty(kRecordCheckProperty, QVariant::fromValue<QObject*>(this));
        // The handler can outlive the window or the dataset's role as main dataset, hence the
        // QPointer and the comparison. In both cases the check is skipped, while the handler that
        // was there before still runs.
        dataSet->BeforePost = [self = QPointer<TfrmGenericMDIForm>(this), before = dataSet->BeforePost](TDataSet& d) {
            if (self && self->FMainDataSet == &d)
                self->CheckBeforeSave();
            if (before)
                before(d);
        };
    }
    // With a description the key column is already stated. Without fields there is nothing to
    // choose from.
    if (!FDescription.MainDataSet.isEmpty() || !dataSet || dataSet->FieldCount() == 0)
        return;
    // A key column that is unset or not among the fields is replaced by the first field, so the
    // field order of the query matters to windows without a description.
    if (FIdFieldname.isEmpty() || !dataSet->FindField(FIdFieldname))
        SetIdFieldname(dataSet->Fields().first()->FieldName());
}

TDataSet* TfrmGenericMDIForm::MainDataSet() const
{
    return FMainDataSet;
}

TfrmGenericMDIContainer* TfrmGenericMDIForm::MDIContainer() const
{
    return FMDIContainer;
}

void TfrmGenericMDIForm::SetMDIContainer(TfrmGenericMDIContainer* container)
{
    FMDIContainer = container;
}

// False without a main dataset and also for one with no SQL text, such as a dataset filled in
// memory; the SQL editing methods leave both alone.
bool TfrmGenericMDIForm::IsQuery() const
{
    return FMainDataSet && !FMainDataSet->SQL().trimmed().isEmpty();
}

bool TfrmGenericMDIForm::IsEditing() const
{
    return FMainDataSet &&
           (FMainDataSet->State() == TDataSetState::dsEdit || FMainDataSet->State() == TDataSetState::dsInsert);
}

// --- showing and closing -----------------------------------------------------------------

void TfrmGenericMDIForm::showEvent(QShowEvent* event)
{
    TfrmGenericForm::showEvent(event);
    // Qt sends a show event whenever the window reappears, but the set-up in FormShow is meant for
    // the first time.
    if (FShown)
        return;
    // Set before FormShow runs, so a dataset that opens during it is formatted at once instead of
    // waiting for a showing that has already come.
    FShown = true;
    ostrel::ui::RunGuarded([this] { FormShow(); });
}

void TfrmGenericMDIForm::FormShow()
{
    if (FVaFormatPending) {
        FVaFormatPending = false;
        ApplyVaFormat();
    }
    RestoreGridViews();
    GrantAccess();
    for (TfraGeneric* frame : ostrel::ui::OwnedComponentsOf<TfraGeneric>(this))
        frame->GrantAccess();
    // Decided from the state at the first showing: a window that has loaded by then has
    // FLoadAllRecords on and is not connected. FFollowsMainState keeps a repeated call from
    // connecting the signals twice.
    if (!FLoadAllRecords && FMainDataSet && !FFollowsMainState) {
        // A window that loads a window of records is greyed out while its main query is closed.
        FFollowsMainState = true;
        connect(FMainDataSet, &TDataSet::stateChanged, this, [this] { UpdateEnabledState(); });
        connect(FMainDataSet, &TDataSet::dataReset, this, [this] { UpdateEnabledState(); });
        UpdateEnabledState();
    }
}

void TfrmGenericMDIForm::UpdateEnabledState()
{
    // Not between the close and the open of a reload: enabling and disabling a whole window
    // walks every widget in it twice.
    if (FReopening)
        return;
    // LoadWindow turns FLoadAllRecords on, so from then on the window stays enabled even if its
    // main query closes.
    setEnabled(FLoadAllRecords || (FMainDataSet && FMainDataSet->Active()));
}

void TfrmGenericMDIForm::FormClose()
{
    TfrmGenericForm::FormClose();
    // After a reset the stored layouts are gone; storing those still on screen would bring them
    // straight back.
    if (ostrel::ui::Tag(this) != kResetPendingTag)
        StoreGridViews();
}

void TfrmGenericMDIForm::GrantAccess()
{
    TGrantAccess().Execute(this);
}

void TfrmGenericMDIForm::RestoreGridViews()
{
    ostrel::ui::RestoreGridViews(this, QString::fromLatin1(metaObject()->className()));
}

void TfrmGenericMDIForm::StoreGridViews()
{
    ostrel::ui::StoreGridViews(this, QString::fromLatin1(metaObject()->className()));
}

void TfrmGenericMDIForm::ResetLayouts()
{
    if (!Confirm(QStringLiteral("Vil du tilbakestille standard innstillinger for alle tabeller i dette vinduet?")))
        return;
    if (!ARegistry)
        throw Exception(QStringLiteral("Kan ikke tilbakestille til standard innstillinger."));
    const QString key = ostrel::ui::WindowKey(QString::fromLatin1(metaObject()->className()));
    // Entries are kept per grid, under the window's key and the grid's object name. The grids on
    // screen don't change, which is why the user is told to reopen the window.
    for (const TGrid* grid : ostrel::ui::OwnedComponentsOf<TGrid>(this))
        ARegistry->remove(key + QLatin1Char('/') + grid->objectName());
    if (!cxGrid) // the list view not made yet may have a kept layout too
        ARegistry->remove(key + QStringLiteral("/cxGrid"));
    ARegistry->sync();
    ostrel::ui::SetTag(this, kResetPendingTag);
    ShowInformation(QStringLiteral("Lukk og åpne vinduet på nytt"));
}

void TfrmGenericMDIForm::SetCaption(const QString& ACaption)
{
    // Without a container the call has no effect at all, not even on the window's own title.
    if (!FMDIContainer)
        return;
    setWindowTitle(IsEditing() ? QStringLiteral("* ") + ACaption : ACaption);
    FMDIContainer->SetCaption(ACaption, this);
}

void TfrmGenericMDIForm::PostCloseToContainer()
{
    // Posted rather than called, so the window isn't closed beneath the code that asks for it.
    // Qt's event queue takes over ownership of the event object.
    if (FMDIContainer)
        QCoreApplication::postEvent(FMDIContainer, new TCloseMDIEvent(this));
}

// --- the main query ----------------------------------------------------------------------

QStringList TfrmGenericMDIForm::MainSqlLines() const
{
    // Uses the dataset without a null test; EditMainSql, its caller, asks IsQuery first.
    return FMainDataSet->SQL().split(QLatin1Char('\n'));
}

// Lets edit work on a copy of the query's lines and writes them back whatever it returns. The
// result says only whether the edit was made, so an edit that fails should leave the lines
// unchanged. Opening the dataset again is up to the caller.
bool TfrmGenericMDIForm::EditMainSql(const std::function<bool(QStringList&)>& edit)
{
    if (!IsQuery())
        return false;
    QStringList lines = MainSqlLines();
    const bool done = edit(lines);
    FMainDataSet->SetSQL(lines.join(QLatin1Char('\n')));
    return done;
}

bool TfrmGenericMDIForm::ReplaceSQL(const QString& szFind, const QString& szReplace, bool RemoveOrderByClause)
{
    // An empty replacement returns false before the query is touched, so text can't be removed by
    // replacing it with nothing.
    return !szReplace.isEmpty() &&
           EditMainSql([&](QStringList& l) { return rw::ReplaceSQL(l, szFind, szReplace, RemoveOrderByClause); });
}

bool TfrmGenericMDIForm::InsertSQL(const QString& szFind, const QString& szReplace)
{
    return !szReplace.isEmpty() && EditMainSql([&](QStringList& l) { return rw::InsertSQL(l, szFind, szReplace); });
}

bool TfrmGenericMDIForm::InsertIfMissingSQL(const QString& szFind, const QString& szReplace)
{
    return !szReplace.isEmpty() &&
           EditMainSql([&](QStringList& l) { return rw::InsertIfMissingSQL(l, szFind, szReplace); });
}

void TfrmGenericMDIForm::SetMainDatasetSQL(const QStringList& ASQL)
{
    if (!IsQuery())
        return;
    FMainDataSet->Close();
    FMainDataSet->SetSQL(ASQL.join(QLatin1Char('\n')));
    FMainDataSet->Open();
}

// Loads another selection of rows through the same query: text first, then parameters, then the
// open. It does not position on a record; the callers do that with LocateKey or Last.
void TfrmGenericMDIForm::OpenWithClause(const rw::TSqlClause& clause, bool removeOrderByClause)
{
    if (!IsQuery())
        return;
    // Done ahead of everything else: if the save throws, the query text and the loaded rows are
    // still as they were.
    if (FMainDataSet->Active())
        FMainDataSet->CheckBrowseMode(); // a pending edit is saved before other rows load
    FReopening = true;
    // Runs also when the open fails, so the window ends up enabled or disabled by the dataset's
    // real state. The flag is cleared first because UpdateEnabledState returns at once while it is
    // set.
    const auto reopened = qScopeGuard([this] {
        FReopening = false;
        UpdateEnabledState();
    });
    FMainDataSet->Close();
    EditMainSql([&](QStringList& l) {
        rw::PlaceWhereClause(l, clause.Text, removeOrderByClause);
        return true;
    });
    // The parameters belong to the clause's text, so they can be given values only after that text
    // is in the query.
    for (auto it = clause.Params.cbegin(); it != clause.Params.cend(); ++it)
        FMainDataSet->ParamByName(it.key()).SetValue(it.value());
    FMainDataSet->Open();
}

// Returns false for a closed dataset or an unknown field instead of letting Locate fail.
// FMainDataSet must not be null; the callers have tested it.
bool TfrmGenericMDIForm::LocateKey(const QString& field, const QVariant& key)
{
    // Keys compare without regard to letter case on the server, so here too.
    return FMainDataSet->Active() && FMainDataSet->FindField(field) &&
           FMainDataSet->Locate(field, key, TDataSet::loCaseInsensitive);
}

// --- windowed loading and finding ----------------------------------------------------------

void TfrmGenericMDIForm::LoadRecords()
{
    // Loading happens once: LoadWindow turns FLoadAllRecords on, and later calls return here until
    // something sets it to false again.
    if (FLoadAllRecords || !FMainDataSet)
        return;
    const TField* keyField = FMainDataSet->FindField(FormPrimaryId);
    if (!keyField)
        keyField = FMainDataSet->FindField(FIdFieldname);
    // The key is read before the reload, which replaces the rows. It stays null when the query is
    // closed or empty, and LoadWindow then takes the last window of keys.
    const QVariant key = keyField && FMainDataSet->Active() && !FMainDataSet->IsEmpty() ? keyField->Value() : QVariant();
    LoadWindow(key, rw::ExtraWindowCondition(FMainTable), FormPrimaryId);
}

void TfrmGenericMDIForm::LoadRecord(const QVariant& aSearchValue)
{
    if (FLoadAllRecords || !FMainDataSet)
        return;
    // Unlike LoadRecords this adds no extra condition and locates by the key column, not by
    // FormPrimaryId.
    LoadWindow(aSearchValue, QString(), FIdFieldname);
}

void TfrmGenericMDIForm::SetLoadAllRecords(bool value)
{
    if (FLoadAllRecords == value)
        return;
    FLoadAllRecords = value;
    // Called after the field has changed and not when the value is the same, so a handler sees the
    // new state and isn't run needlessly.
    if (OnLoadAllrecordsChange)
        OnLoadAllrecordsChange(*this, value);
}

void TfrmGenericMDIForm::LoadWindow(const QVariant& key, const QString& extraCondition, const QString& locateField)
{
    // Turned on before the query opens, so the UpdateEnabledState at the end of OpenWithClause
    // already enables the window. It also counts as loaded when the dataset has no SQL.
    SetLoadAllRecords(true);
    LoadingAll = true;
    const auto done = qScopeGuard([this] { LoadingAll = false; });
    if (!IsQuery())
        return;
    // A window of keys needs both the table and the key column. If either is missing the query is
    // opened as written, and one that is already open is left alone.
    if (!FMainTable.isEmpty() && !FIdFieldname.isEmpty())
        OpenWithClause(key.isNull() ? rw::LastWindow(FIdFieldname, FMainTable, extraCondition)
                                    : rw::WindowAround(FIdFieldname, FMainTable, key, extraCondition),
                       true);
    else if (!FMainDataSet->Active())
        FMainDataSet->Open();
    if (key.isNull())
        FMainDataSet->Last();
    else
        LocateKey(locateField, key);
}

bool TfrmGenericMDIForm::FindByPK(const QVariant& SearchValue, int Token)
{
    // FindByPK keeps the query's ORDER BY, whereas FindbyPKList passes true and has it removed.
    return FindRecords(SearchValue, Token, rw::KeyEquals(FormPrimaryId, SearchValue), false);
}

bool TfrmGenericMDIForm::FindbyPKList(const QVariantList& APKList, const QVariant& DefaultKey, int Token)
{
    return FindRecords(DefaultKey, Token, rw::KeyInList(FormPrimaryId, APKList), true);
}

// Picks the cheapest way to the key that the dataset allows: locate in rows without SQL, set the
// key parameter of a query that has one, or else search loaded rows and reopen with the selection.
// The token is recorded whatever the outcome, and without a main dataset the result is false.
bool TfrmGenericMDIForm::FindRecords(const QVariant& key, int token, const rw::TSqlClause& selection,
                                     bool removeOrderByClause)
{
    bool found = false;
    if (!FMainDataSet) {
    } else if (!IsQuery()) {
        found = LocateKey(FormPrimaryId, key);
    } else if (TParam* p = FMainDataSet->FindParam(FormPrimaryId)) {
        // A query keyed by a parameter shows the one record of the key (for a list: the default key's).
        FMainDataSet->Close();
        // The query text stays as it is here, so selection is not used. Success means that a row
        // with a non-null key came back.
        p->SetValue(key);
        FMainDataSet->Open();
        const TField* f = FMainDataSet->FindField(FormPrimaryId);
        found = f && !FMainDataSet->IsEmpty() && !f->IsNull();
    } else {
        // For example, two searches with token 7 in a row: the second looks among the loaded rows
        // first. A following search with token 8 reopens the query even if its key is already
        // loaded.
        if (token == RecentSearchToken) // the same search: the rows may be here already
            found = LocateKey(FormPrimaryId, key);
        // A key missing from the loaded rows still gets its own query, so an unchanged token can't
        // hide a record. If the key isn't found then either, the new selection stays loaded.
        if (!found) {
            OpenWithClause(selection, removeOrderByClause);
            found = LocateKey(FormPrimaryId, key);
        }
    }
    RecentSearchToken = token;
    return found;
}

// Collects the key values in the view's row order. A null view and a missing column end in the
// same exception.
QVariantList TfrmGenericMDIForm::GetPKListFromView(TGridView* AView, const QString& AFieldName)
{
    const TGridColumn* column = AView ? AView->ColumnByFieldName(AFieldName) : nullptr;
    if (!column)
        throw Exception(QStringLiteral("Klarte ikke å finne kolonne for nøkkelfelt %1").arg(AFieldName));
    // The limit counts records, not visible rows: if the user accepts 1000 and 300 of those are
    // filtered out, the list holds 700 keys. Exactly 1000 records raise no question.
    int count = AView->RecordCount();
    if (count > 1000 &&
        Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Utvalget gir over 1000 poster. Vil du begrense utvalget til de 1000 første?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes) == TModalResult::mrYes)
        count = 1000;
    QVariantList keys;
    for (int r = 0; r < count; ++r) {
        if (!AView->RecordVisible(r))
            continue;
        const QVariant v = AView->RecordValue(r, column);
        // Blanks around text keys are removed, so a padded "AB  " becomes "AB"; values of other
        // types keep their type.
        keys << (v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v);
    }
    return keys;
}

// --- defaults of the record commands --------------------------------------------------------

void TfrmGenericMDIForm::SetReadOnly(QObject* AComponent, bool ReadOnly)
{
    ostrel::ui::SetDataFieldsReadOnly(AComponent, ReadOnly);
}

void TfrmGenericMDIForm::LagKopiAvPost()
{
    ShowInformation(QStringLiteral("Kopiering er ikke tilgjengelig her."));
}

void TfrmGenericMDIForm::Print()
{
    ShowInformation(QStringLiteral("Ingen utskrift er tilgjengelig."));
}

void TfrmGenericMDIForm::SetSimpleForm(bool simple)
{
    fSimpleForm = simple;
    OnSimpleForm();
}

void TfrmGenericMDIForm::NewMainRecord()
{
    if (!FMainDataSet)
        return;
    // A pending edit is neither saved nor dropped here; the user has to finish it first.
    if (IsEditing())
        ShowInformation(QStringLiteral("Du må lagre før du kan opprette en ny."));
    else
        FMainDataSet->Append();
}

// Empty on purpose of being overridable: these can be called on a window that has no such command,
// and nothing happens.
void TfrmGenericMDIForm::AssignKeyValueCommaList(const QString&) {}
void TfrmGenericMDIForm::Find() {}
void TfrmGenericMDIForm::InitFind() {}
void TfrmGenericMDIForm::CreateNewReport() {}
void TfrmGenericMDIForm::TranslationChanged() {}

void TfrmGenericMDIForm::CancelChildDataSource(TDataSet* MasterSource)
{
    // The test of MasterSource itself matters: datasets without a master return null from
    // Master(), so a null argument would otherwise match them and cancel their edits.
    for (TDataSet* ds : findChildren<TDataSet*>())
        if (ds->Master() == MasterSource && MasterSource && !ds->SQL().trimmed().isEmpty() &&
            (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert))
            ds->Cancel();
    // The pages follow the record through their hosts rather than as its details: a row begun
    // on one goes with the record's cancelled edit too.
    if (MasterSource && MasterSource == FMainDataSet)
        for (TRecordPageHost* host : findChildren<TRecordPageHost*>())
            if (host->CancelledWith() != MasterSource)
                host->CancelFrames();
}

// --- article numbers ------------------------------------------------------------------------

void TfrmGenericMDIForm::SetVaFormat()
{
    if (!FVaFormatHooked) {
        // Fields and grid columns come with the datasets: apply again whenever one opens.
        FVaFormatHooked = true;
        // The lambda may hold the plain dataset pointer because the connection ends when either
        // the dataset or the window is destroyed.
        for (TDataSet* ds : findChildren<TDataSet*>())
            connect(ds, &TDataSet::dataReset, this, [this, ds] { ApplyVaFormatTo(ds); });
        for (TGridView* view : findChildren<TGridView*>())
            connect(view, &TGridView::ColumnsCreated, this, [this] { ApplyVaFormatSoon(); });
    }
    ApplyVaFormatSoon();
}

// Each pass walks every widget, dataset and grid column of the window: while a window is made,
// its datasets' first openings and its grids' columns would run one each (a third of a large
// window's making went to them). Until the first showing each opening formats its own fields,
// and the showing runs the one pass, before anything is drawn.
void TfrmGenericMDIForm::ApplyVaFormatSoon()
{
    if (FShown)
        ApplyVaFormat();
    else
        FVaFormatPending = true;
}

namespace {
// Grouped numbers are display text: bound labels and edits, grids and filters show them.
// Otherwise article-number fields take the installation's edit mask.
void FormatArticleNumberFields(TDataSet* ds, bool grouped, const QString& format)
{
    using namespace ostrel::ui;
    // The two forms exclude each other. OnGetText changes the text shown while the field's value
    // stays as stored, and a null value shows as empty text; the mask instead applies to editing.
    for (TField* f : ds->Fields()) {
        if (grouped && IsArticleNumberGroupField(f->FieldName()))
            f->OnGetText = [](const QVariant& v) { return v.isNull() ? QString() : GroupedArticleNumber(v.toString()); };
        else if (!grouped && IsArticleNumberMaskField(f->FieldName()))
            f->EditMask = format;
    }
}
} // namespace

void TfrmGenericMDIForm::ApplyVaFormatTo(TDataSet* ds)
{
    // The first opening may bring editors and columns made since (frames of later pages): the
    // whole window then. Later reloads only renew the dataset's own fields.
    const bool grouped = InstallationFacts().IsFennik;
    if (!FVaFormatOpened.contains(ds)) {
        // The set serves to recognise a dataset; its pointers are compared, never followed.
        FVaFormatOpened.insert(ds);
        if (FShown) {
            ApplyVaFormat();
            return;
        }
        // Execution continues from here: the dataset's own fields are formatted now, and the pass
        // over grids and editors waits for FormShow.
        FVaFormatPending = true;
    }
    FormatArticleNumberFields(ds, grouped, VaFormat);
    if (grouped && FShown) // before, the showing's pass refreshes them all
        for (TDBBinding* binding : findChildren<TDBBinding*>())
            if (binding->DataSet() == ds)
                binding->Refresh();
}

void TfrmGenericMDIForm::ApplyVaFormat()
{
    using namespace ostrel::ui;
    const bool grouped = InstallationFacts().IsFennik;
    for (TDataSet* ds : findChildren<TDataSet*>())
        FormatArticleNumberFields(ds, grouped, VaFormat);
    if (grouped) {
        // The bindings may have shown the newly opened record before the fields had their text.
        for (TDBBinding* binding : findChildren<TDBBinding*>())
            binding->Refresh();
        return;
    }
    // Columns take the format even when it is empty, which clears a mask set earlier. Line edits
    // are different: the test below leaves their input masks alone if there is no format.
    for (TGridView* view : findChildren<TGridView*>())
        for (TGridColumn* c : view->Columns())
            if (IsArticleNumberGridField(c->FieldName()))
                c->EditMask = VaFormat;
    if (VaFormat.isEmpty())
        return;
    // Which edits take part depends on the field each is bound to, not on widget names. QLineEdit
    // has a mask syntax of its own, hence the conversion.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (IsArticleNumberMaskField(TDBBinding::FieldNameOf(edit)))
            edit->setInputMask(EditMaskToInputMask(VaFormat));
}

// --- list view ---------------------------------------------------------------------------------

bool TfrmGenericMDIForm::ListViewActive() const
{
    // isHidden tells whether the panel itself was hidden, so the answer stays true while the whole
    // window is off screen, where isVisible would say false.
    return !pnlListView->isHidden() && mdiContView && mdiContView->DataSet();
}

void TfrmGenericMDIForm::ToggleView()
{
    if (ListViewActive()) {
        ListViewOff();
        return;
    }
    if (!FMainDataSet)
        throw Exception(QStringLiteral("Postene i dette vinduet kan ikke vises som en liste"));
    // Saved before the list takes the focus. The QPointer becomes null if the widget is deleted
    // meanwhile, and ListViewOff then leaves the focus alone.
    FActiveControlBeforeList = QApplication::focusWidget();
    pnlListView->setGeometry(rect());
    TGridView* view = ContView();
    view->setUpdatesEnabled(false);
    view->KeyFieldNames = FIdFieldname;
    view->SetDataSet(FMainDataSet);
    view->CreateColumnsFromFields();
    for (QToolBar* bar : ostrel::ui::OwnedComponentsOf<QToolBar>(this))
        if (!bar->isHidden()) {
            // Bars that were hidden already are passed over and stay untagged, so ListViewOff
            // doesn't bring them out. A visible bar with tag 3 gets 35 here and returns to 3
            // there.
            bar->hide();
            ostrel::ui::SetTag(bar, ostrel::ui::Tag(bar) + kHiddenToolbarTag);
        }
    view->setUpdatesEnabled(true);
    // The form page is a sibling of the panel, so the panel has to be raised to cover it.
    pnlListView->raise();
    pnlListView->show();
    view->setFocus();
}

void TfrmGenericMDIForm::ListViewOff()
{
    pnlListView->hide();
    // Detaching the dataset keeps the hidden grid from following the main record. The grid itself
    // is kept, and ToggleView fills its columns anew.
    if (mdiContView)
        mdiContView->SetDataSet(nullptr);
    if (FActiveControlBeforeList)
        FActiveControlBeforeList->setFocus();
    for (QToolBar* bar : ostrel::ui::OwnedComponentsOf<QToolBar>(this))
        if (ostrel::ui::Tag(bar) >= kHiddenToolbarTag) {
            ostrel::ui::SetTag(bar, ostrel::ui::Tag(bar) - kHiddenToolbarTag);
            bar->show();
        }
}

void TfrmGenericMDIForm::OpenInNewWindow()
{
    if (!FMDIContainer || !FMainDataSet || !FMainDataSet->Active())
        return;
    const TField* key = FMainDataSet->FindField(FormPrimaryId);
    // The key value is taken before the container makes and activates another window, so the
    // search uses the record that was current when the command was given.
    const QVariant value = key ? key->Value() : QVariant();
    TfrmGenericMDIForm* other = FMDIContainer->GetMDIInstance(true, false);
    if (!other)
        return;
    FMDIContainer->ActivateMDI(other);
    other->FindByPK(value, 0);
    other->setFocus();
    // Lets events left by the activation and the focus change be handled first, so that the raise
    // comes last.
    QCoreApplication::processEvents();
    other->raise();
}

void TfrmGenericMDIForm::resizeEvent(QResizeEvent* event)
{
    TfrmGenericForm::resizeEvent(event);
    // No layout manages the panel, so it would keep its old size when the window grows. While
    // hidden it needs nothing, since ToggleView sets the geometry before showing it.
    if (!pnlListView->isHidden())
        pnlListView->setGeometry(rect());
}
