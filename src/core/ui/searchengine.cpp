/*
 * Turns search criteria into an SQL statement, runs it through a TSearchRunner and shows the rows
 * in a grid from which records are opened in the record windows. Build makes the widgets and
 * connections; FormCreate then reads the settings, creates the runner and starts the timer. A
 * typed change passes through UserSelectionChange and TimerTick to DoSelect and StartSearch, and
 * the runner's signals come back in SearchDone, while quick buttons and PerformQuery bring
 * DoSelect a ready statement and wait for its result. A typed search may show its first rows
 * before the whole, with FShowingFirstRows set meanwhile. FLastButtonNameUsed selects the stored
 * grid layout, and FBuildingGrid keeps the program's own grid changes from being stored as the
 * user's.
 */
#include "core/ui/searchengine.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/pgquery.h"
#include "core/searchrunner.h"
#include "core/statements.h"
#include "core/ui/activecontrol.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/customsearchenginesqltemplate.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grantaccess.h"
#include "core/ui/grid.h"
#include "core/ui/gridcardview.h"
#include "core/ui/gridrowheader.h"
#include "core/ui/gridview.h"
#include "core/ui/mainimagelist.h"
#include "core/ui/searchengineparameters.h"
#include "core/ui/searchenginequery.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using namespace ostrel::search;
using ostrel::ui::Guarded;

namespace {

// A query shows when a grant names a role with members that the current login belongs to.
const TStatement kQuickButtons{{.Name = "TfrmSearchEngine.Hurtigknapper", .SQL = R"(select s.Sp_Navn, s.Sp_Sql, coalesce(s.Sp_Sortering, 99999) as SortNull
  from sporringer s
 where s.Sp_HovedTabell = :Id
   and exists (select 1 from sysusersporringer g
                 join pg_roles r on lower(r.rolname) = lower(g.Sursp_Navn::text)
                where g.Sursp_Sp_Navn = s.Sp_Navn and g.Sursp_Sp_HovedTabell = s.Sp_HovedTabell
                  and exists (select 1 from pg_auth_members m where m.roleid = r.oid)
                  and pg_has_role(current_user, r.oid, 'MEMBER'))
 order by SortNull, s.Sp_Sortering, s.Sp_Navn)",
                                .Params = {{"Id", TParamType::Text}}}};

// Bounds the key lists that VisibleKeys builds for GetPKList and OpenRecord. Keys beyond it are
// dropped without a message.
constexpr int kPKListCap = 25000;

// The owner deletes the action. It is not yet attached to a menu or widget here; Build does that,
// and it also sets the shortcut context where the default is too wide.
QAction* MakeAction(QObject* owner, const char* name, const QString& caption, const QKeySequence& key = {})
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    // With the default argument the action gets no shortcut.
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

// The key values of the rows that pass the view's filter, at most kPKListCap of them.
QVariantList VisibleKeys(const TGridView& view, const TGridColumn* column)
{
    // The cap counts collected keys, not examined records: with 30000 records of which 10000 pass
    // the filter, the loop runs to the end and returns all 10000.
    QVariantList values;
    for (int r = 0; r < view.RecordCount() && values.size() < kPKListCap; ++r)
        if (view.RecordVisible(r))
            values << view.RecordValue(r, column);
    return values;
}

} // namespace

// The panel without a calling control: the OK and Cancel row stays hidden, so Enter and a double
// click open the record instead of accepting it.
TfrmSearchEngine::TfrmSearchEngine(QWidget* parent) : TfrmGenericForm(parent)
{
    Build();
}

// The panel as a picker for aCallingControl. Showing the button row is what switches the keys and
// the double click to OK and Cancel. ExecuteModal later places the window at the control and
// writes the chosen key into it.
TfrmSearchEngine::TfrmSearchEngine(QWidget* aCallingControl, QWidget* parent) : TfrmGenericForm(parent)
{
    Build();
    fCallingControl = aCallingControl;
    pnlModalButtons->setVisible(true);
}

TfrmSearchEngine::~TfrmSearchEngine()
{
    // The runner goes first, so that none of its signals can reach a panel whose parts are already
    // being torn down.
    FRunner.reset();
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SettingsKey());
    // These three settings are written when the panel closes. The column layout is not among them,
    // since StoreResultLayout writes it as it changes.
    ostrel::ui::PutValue(*settings, QStringLiteral("MaxSelectCount"), fMaxSelectCount);
    ostrel::ui::PutValue(*settings, QStringLiteral("ApplyBestFit"), actiBestFit->isChecked());
    ostrel::ui::PutValue(*settings, QStringLiteral("actiColumnAutoWidth"), actiColumnAutoWidth->isChecked());
}

QString TfrmSearchEngine::SettingsKey() const
{
    // Kept from creation: in this class's destructor the object is no longer the panel it
    // was, and its class name would be the base's.
    return FSettingsKey.isEmpty() ? ostrel::ui::WindowKey(QString::fromLatin1(metaObject()->className())) : FSettingsKey;
}

// Creates widgets, actions and connections without touching the settings or the database. FRunner
// does not exist until FormCreate, so whatever can be called between the two has to test it, as
// UserSelectionChange and CompleteResult do.
void TfrmSearchEngine::Build()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    gbBackground = new QWidget(this);
    gbBackground->setObjectName(QStringLiteral("gbBackground"));
    outer->addWidget(gbBackground);
    gbBackgroundLayout = new QVBoxLayout(gbBackground);
    gbBackgroundLayout->setContentsMargins(2, 2, 2, 2);

    cxGroupBox1 = new QGroupBox(QStringLiteral("Tast dine søkekriterier "), gbBackground);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    cxGroupBox1Layout = new QVBoxLayout(cxGroupBox1);
    edSearchText = new QLineEdit(cxGroupBox1);
    edSearchText->setObjectName(QStringLiteral("edSearchText"));
    // The filter lets eventFilter move the focus from the box to the result on the Down key.
    edSearchText->installEventFilter(this);
    cxGroupBox1Layout->addWidget(edSearchText);
    gbBackgroundLayout->addWidget(cxGroupBox1);

    gbRecordCount = new QGroupBox(QStringLiteral("Antall poster"), gbBackground);
    gbRecordCount->setObjectName(QStringLiteral("gbRecordCount"));
    auto* countLayout = new QHBoxLayout(gbRecordCount);
    lblMaxRecordCount = new QLabel(QStringLiteral("Maksimalt antall poster å vise"), gbRecordCount);
    lblMaxRecordCount->setObjectName(QStringLiteral("lblMaxRecordCount"));
    seMaxRecordCount = new QSpinBox(gbRecordCount);
    seMaxRecordCount->setObjectName(QStringLiteral("seMaxRecordCount"));
    // The lower bound of 1 means the box itself cannot deliver a limit of zero or less.
    seMaxRecordCount->setRange(1, 100000000);
    seMaxRecordCount->setSingleStep(10);
    seMaxRecordCount->setValue(25000);
    lblRecordCountWarning = new QLabel(QStringLiteral("Det er mulig at det finnes flere poster å vise. Prøv å øke maks. antall."), gbRecordCount);
    lblRecordCountWarning->setObjectName(QStringLiteral("lblRecordCountWarning"));
    lblRecordCountWarning->setStyleSheet(QStringLiteral("color: red"));
    // The warning keeps its room when hidden: the box's other parts stay where they are while
    // it comes and goes (it goes with a search's first rows and may come with the whole).
    QSizePolicy warningRoom = lblRecordCountWarning->sizePolicy();
    warningRoom.setRetainSizeWhenHidden(true);
    lblRecordCountWarning->setSizePolicy(warningRoom);
    lblRecordCountWarning->setVisible(false);
    btnCloseRecordCountPanel = new QPushButton(QStringLiteral("Lukk"), gbRecordCount);
    btnCloseRecordCountPanel->setObjectName(QStringLiteral("btnCloseRecordCountPanel"));
    countLayout->addWidget(lblMaxRecordCount);
    countLayout->addWidget(seMaxRecordCount);
    countLayout->addWidget(lblRecordCountWarning, 1);
    countLayout->addWidget(btnCloseRecordCountPanel);
    gbRecordCount->setVisible(false);
    gbBackgroundLayout->addWidget(gbRecordCount);

    qryResult = new TDataSet(this, QStringLiteral("qryResult"));
    qryResult->SetConnectionName(ostrel::db::kMainConnection);
    dbgRes = new TGrid(gbBackground, QStringLiteral("dbgRes"));
    dbgResView = dbgRes->AddView(QStringLiteral("dbgResView"));
    dbgResView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResView->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgResView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // FormCreate, the directives and the stored layout change the view further; what is set here
    // is the state before any result.
    dbgResView->SetGridMode(false);
    dbgResView->SetFilterBoxMode(TGridView::fbNever);
    dbgResView->SetFilterRowVisible(true);
    dbgResView->SetFilterRowHint(QStringLiteral("Klikk her for å definere filter"));
    dbgResView->SetRowDragEnabled(true); // rows go onto the windows' grids
    dbgResView->installEventFilter(this);
    dbgResCardView = dbgRes->AddCardView(QStringLiteral("dbgResCardView"), dbgResView);
    dbgResCardView->installEventFilter(this);
    dbgRes->SetLevelCaption(dbgResView, QStringLiteral("Liste"));
    dbgRes->SetLevelCaption(dbgResCardView, QStringLiteral("Kort"));
    gbBackgroundLayout->addWidget(dbgRes, 1);

    gbHurtigKnapperTop = new QGroupBox(gbBackground);
    gbHurtigKnapperTop->setObjectName(QStringLiteral("gbHurtigKnapperTop"));
    auto* stripLayout = new QVBoxLayout(gbHurtigKnapperTop);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    btnScrollArea = new QScrollArea(gbHurtigKnapperTop);
    btnScrollArea->setObjectName(QStringLiteral("btnScrollArea"));
    btnScrollArea->setFrameShape(QFrame::NoFrame);
    btnScrollArea->setWidgetResizable(true);
    // A resizable scroll area sizes one host widget, so the quick buttons go into this host and
    // not into the area itself. LoadQuickButtons finds it again through btnScrollArea->widget().
    auto* buttonsHost = new QWidget(btnScrollArea);
    auto* buttonsLayout = new QVBoxLayout(buttonsHost);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(0);
    // The stretch keeps the buttons together at the top. LoadQuickButtons relies on it being the
    // last item and inserts each button just before it.
    buttonsLayout->addStretch();
    btnScrollArea->setWidget(buttonsHost);
    stripLayout->addWidget(btnScrollArea);
    // The strip has no height until ArrangeQuickButtons gives it one.
    gbHurtigKnapperTop->setFixedHeight(0);
    gbHurtigKnapperTop->setVisible(false);
    gbBackgroundLayout->addWidget(gbHurtigKnapperTop);

    pnlModalButtons = new QWidget(gbBackground);
    pnlModalButtons->setObjectName(QStringLiteral("pnlModalButtons"));
    auto* modalLayout = new QHBoxLayout(pnlModalButtons);
    modalLayout->addStretch();
    btnModalOK = new QPushButton(QStringLiteral("OK"), pnlModalButtons);
    btnModalOK->setObjectName(QStringLiteral("btnModalOK"));
    // OK opens up when UpdateResultActions finds rows, so a modal search cannot be accepted on an
    // empty result.
    btnModalOK->setEnabled(false);
    btnModalCancel = new QPushButton(QStringLiteral("Avbryt"), pnlModalButtons);
    btnModalCancel->setObjectName(QStringLiteral("btnModalCancel"));
    modalLayout->addWidget(btnModalOK);
    modalLayout->addWidget(btnModalCancel);
    pnlModalButtons->setVisible(false);
    gbBackgroundLayout->addWidget(pnlModalButtons);

    pnlBottom = new QGroupBox(QStringLiteral("Detaljer"), gbBackground);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    gbBackgroundLayout->addWidget(pnlBottom);

    timSearch = new QTimer(this);
    timSearch->setObjectName(QStringLiteral("timSearch"));
    // One tick is 100 ms. TimerTick counts these ticks to measure the pause after the last change.
    timSearch->setInterval(100);

    actiOpen = MakeAction(this, "actiOpen", QStringLiteral("Åpne"), QKeySequence(Qt::CTRL | Qt::Key_O));
    actiOpenInNewWindow = MakeAction(this, "actiOpenInNewWindow", QStringLiteral("Åpne i nytt vindu"), QKeySequence(Qt::CTRL | Qt::Key_T));
    actiOpenRecordset = MakeAction(this, "actiOpenRecordset", QStringLiteral("Åpne hele listen"));
    actiSetCurrentControlValue = MakeAction(this, "actiSetCurrentControlValue", QStringLiteral("Bruk denne"));
    actiNew = MakeAction(this, "actiNew", QStringLiteral("&Ny"));
    // The group keys work in the result grid (the search box takes "+" and "/" as text).
    actiFullExpand = MakeAction(this, "actiFullExpand", QStringLiteral("Vis alle nivåer"), QKeySequence(Qt::Key_Plus));
    actiFullCollapse = MakeAction(this, "actiFullCollapse", QStringLiteral("Vis første nivå"),
                                  QKeySequence(Qt::KeypadModifier | Qt::Key_Slash));
    // With Qt::WidgetShortcut the keys react while the list view itself has the focus, and for
    // that the actions must be added to the view as well as to the menu.
    for (QAction* a : {actiFullExpand, actiFullCollapse}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        dbgResView->addAction(a);
    }
    actiGroupPanelToggle = MakeAction(this, "actiGroupPanelToggle", QStringLiteral("Vis gruppe panel"),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    actiGroupPanelToggle->setCheckable(true);
    // This shortcut is wider than the two group keys: it works from the panel and its child
    // widgets, which is why the action is added to the panel.
    actiGroupPanelToggle->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actiGroupPanelToggle);
    actiCustomizeFilter = MakeAction(this, "actiCustomizeFilter", QStringLiteral("Vis filter knapp"));
    actiCustomizeFilter->setCheckable(true);
    actiPreview = MakeAction(this, "actiPreview", QStringLiteral("Vis flere detaljer..."));
    actiPreview->setCheckable(true);
    actiPreview->setVisible(false); // while the result has a PREVIEW column
    actViewWithExcel = MakeAction(this, "actViewWithExcel", QStringLiteral("Lagre/vise resultat i f.eks. Excel..."));
    actiTilpassKolonner = MakeAction(this, "actiTilpassKolonner", QStringLiteral("Tilpass kolonner..."));
    actiColumnAutoWidth = MakeAction(this, "actiColumnAutoWidth", QStringLiteral("Automatisk kolonnebredde"));
    actiColumnAutoWidth->setCheckable(true);
    actiColumnAutoWidth->setChecked(true);
    // The toggled signal of actiColumnAutoWidth is connected further down, so checking it just
    // above does not reach the view. The view is set directly to agree with it.
    dbgResView->SetColumnAutoWidth(true);
    actiBestFit = MakeAction(this, "actiBestFit", QStringLiteral("Beste tilpassing av kolonnebredde"));
    actiBestFit->setCheckable(true);
    actiResetColumns = MakeAction(this, "actiResetColumns", QStringLiteral("Sett standard kolonneoppsett"));
    pmiVisAntallPoster = MakeAction(this, "pmiVisAntallPoster", QStringLiteral("Vis antall poster"));
    actiQueries = MakeAction(this, "actiQueries", QStringLiteral("Hurtigknapper..."));
    actiSQLTemplate = MakeAction(this, "actiSQLTemplate", QStringLiteral("Tilpasset spørring..."));
    pmiVisAntallPoster->setCheckable(true);
    pmDbgResult = new QMenu(this);
    pmDbgResult->setObjectName(QStringLiteral("pmDbgResult"));
    for (QAction* a : {actiOpen, actiOpenInNewWindow, actiOpenRecordset, actiSetCurrentControlValue, actiNew,
                       actiFullExpand, actiFullCollapse, actiGroupPanelToggle, actiCustomizeFilter, actiPreview})
        pmDbgResult->addAction(a);
    pmDbgResult->addSeparator();
    pmDbgResult->addAction(actViewWithExcel);
    pmDbgResult->addAction(actiTilpassKolonner);
    pmDbgResult->addAction(actiColumnAutoWidth);
    pmDbgResult->addAction(actiBestFit);
    pmDbgResult->addAction(actiResetColumns);
    pmDbgResult->addAction(pmiVisAntallPoster);
    pmDbgResult->addAction(actiQueries);
    pmDbgResult->addAction(actiSQLTemplate);
    dbgResView->SetPopupMenu(pmDbgResult);
    dbgResCardView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgResCardView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The card view opens the shared menu itself, so it records on the menu which component it
        // was opened from.
        pmDbgResult->setProperty("popupComponent", QVariant::fromValue<QObject*>(dbgResCardView));
        pmDbgResult->popup(dbgResCardView->viewport()->mapToGlobal(pos));
    });
    pmButtons = new QMenu(this);
    pmButtons->setObjectName(QStringLiteral("pmButtons"));
    pmiTilbakestill = pmButtons->addAction(QStringLiteral("Tilbakestill tilpassinger"));
    pmiTilbakestill->setObjectName(QStringLiteral("pmiTilbakestill"));
    connect(pmiTilbakestill, &QAction::triggered, this, Guarded([this] { ResetResultLayout(); }));
    // The export command depends on the rows at the moment the menu opens, and the other commands
    // are brought up to date at the same time.
    connect(pmDbgResult, &QMenu::aboutToShow, this, [this] {
        actViewWithExcel->setEnabled(qryResult->Active() && qryResult->RecordCount() > 0);
        UpdateResultActions();
    });
    UpdateResultActions();

    // Programmatic changes count too, because textChanged also fires on setText. SearchFor depends
    // on this.
    connect(edSearchText, &QLineEdit::textChanged, this, [this] { SelectionChanged(edSearchText); });
    // Moving to another record refreshes the detail labels. UpdateResultActions refreshes them as
    // well, for the cases where the result is closed or replaced.
    connect(qryResult, &TDataSet::currentChanged, this, [this] { UpdateDetails(); });
    connect(timSearch, &QTimer::timeout, this, Guarded([this] { TimerTick(); }));
    connect(actiOpen, &QAction::triggered, this, Guarded([this] { OpenCurrent(); }));
    connect(actiFullExpand, &QAction::triggered, this, [this] { dbgResView->FullExpand(); });
    connect(actiFullCollapse, &QAction::triggered, this, [this] { dbgResView->FullCollapse(); });
    // The toggle both shows the group box and stores the layout, so BuildResultGrid blocks this
    // signal when it merely brings the check mark in line with the grid.
    connect(actiGroupPanelToggle, &QAction::toggled, this, [this](bool on) {
        dbgResView->SetGroupByBoxVisible(on);
        StoreResultLayout();
    });
    connect(actiCustomizeFilter, &QAction::toggled, this,
            [this](bool on) { dbgResView->SetFilterBoxMode(on ? TGridView::fbAlways : TGridView::fbNever); });
    connect(actiPreview, &QAction::toggled, this, [this](bool on) { dbgResView->SetPreviewVisible(on); });
    // The result's layout is kept whenever the user changes it.
    connect(dbgResView->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { StoreResultLayout(); });
    connect(dbgResView->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { StoreResultLayout(); });
    connect(dbgResView->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] { StoreResultLayout(); });
    connect(dbgResView, &TGridView::GroupingChanged, this, [this] { StoreResultLayout(); });
    // The card view's double click is passed on as the list view's signal, so one handler below
    // serves both views.
    connect(dbgResCardView, &TGridCardView::RowDoubleClicked, dbgResView, &TGridView::RowDoubleClicked);
    connect(actiOpenInNewWindow, &QAction::triggered, this, Guarded([this] { OpenRecord(true); }));
    connect(actiOpenRecordset, &QAction::triggered, this, Guarded([this] { actiOpenRecordsetExecute(); }));
    connect(actiNew, &QAction::triggered, this, Guarded([this] { actiNewExecute(); }));
    connect(actiSetCurrentControlValue, &QAction::triggered, this, Guarded([this] { SetCurrentControlValue(); }));
    connect(actViewWithExcel, &QAction::triggered, this, Guarded([this] {
        std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>());
        dialog->Execute(dbgRes);
    }));
    // Turning best fit off leaves the current widths as they are; turning it on fits the columns
    // at once, and BuildResultGrid repeats that for later results.
    connect(actiBestFit, &QAction::toggled, this, [this](bool on) { if (on) dbgResView->ApplyBestFit(); });
    connect(actiResetColumns, &QAction::triggered, this, [this] { dbgResView->ApplyBestFit(); });
    connect(actiColumnAutoWidth, &QAction::toggled, this, [this](bool on) { dbgResView->SetColumnAutoWidth(on); });
    // The layout is stored when CustomizeColumns returns true, so otherwise the dialog causes no
    // write here.
    connect(actiTilpassKolonner, &QAction::triggered, this, Guarded([this] {
        if (dbgResView->CustomizeColumns())
            StoreResultLayout();
    }));
    // The editor may have changed the stored queries, so the buttons are read again after it
    // closes.
    connect(actiQueries, &QAction::triggered, this, Guarded([this] {
        std::unique_ptr<TfrmSearchEngineQuery> editor(CreateForm<TfrmSearchEngineQuery>(this));
        editor->Execute(this);
        LoadQuickButtons();
    }));
    connect(actiSQLTemplate, &QAction::triggered, this, Guarded([this] {
        std::unique_ptr<TfrmCustomSearchEngineSQLTemplate> dialog(CreateForm<TfrmCustomSearchEngineSQLTemplate>(this));
        if (dialog->Execute(fSelectSQLTemplate, fCustomSQLTemplate))
            SetCustomSQLTemplate(dialog->memCustomSQLTemplate->toPlainText());
    }));
    // The menu item's check mark is the master of the box's visibility. The close button and
    // ShowRecordCount change the check mark instead of the box, so the two stay in step.
    connect(pmiVisAntallPoster, &QAction::toggled, gbRecordCount, &QWidget::setVisible);
    connect(btnCloseRecordCountPanel, &QPushButton::clicked, this, [this] { pmiVisAntallPoster->setChecked(false); });
    // editingFinished comes when the user leaves the box or presses Enter, so typing 5000 does not
    // set the limit to 5, 50 and 500 on the way. The new limit applies from the next search.
    connect(seMaxRecordCount, &QSpinBox::editingFinished, this, Guarded([this] {
        if (seMaxRecordCount->value() > 0)
            SetMaxSelectCount(seMaxRecordCount->value());
    }));
    // In a modal panel a double click accepts the row, otherwise it opens the record. It follows
    // the same order of choices as the Enter key in eventFilter.
    connect(dbgResView, &TGridView::RowDoubleClicked, this, Guarded([this] {
        if (pnlModalButtons->isVisible() && btnModalOK->isEnabled())
            btnModalOK->click();
        else if (actiOpen->isEnabled())
            actiOpen->trigger();
    }));
    connect(btnModalOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnModalCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

// Completes what Build began. The order matters: the settings key is fixed first, the stored limit
// is read before the SQL template is initialised, the runner exists before the timer can start a
// search, and the rights are applied once the base class has finished its own creation.
void TfrmSearchEngine::FormCreate()
{
    fSearchToken = 0;
    // From here on SettingsKey returns this stored name, also inside the destructor.
    FSettingsKey = SettingsKey();
    // The stored row limit counts from the start (the user set it on an earlier run).
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SettingsKey());
    fMaxSelectCount = EffectiveMaxSelectCount(settings->value(QStringLiteral("MaxSelectCount"), 25000).toInt());
    // setValue does not emit editingFinished, so loading the limit does not run SetMaxSelectCount.
    seMaxRecordCount->setValue(fMaxSelectCount);
    actiBestFit->setChecked(settings->value(QStringLiteral("ApplyBestFit"), false).toBool());
    actiColumnAutoWidth->setChecked(settings->value(QStringLiteral("actiColumnAutoWidth"), true).toBool());
    const QString custom = settings->value(QStringLiteral("SQLTemplate")).toString();
    // A blank setting becomes an empty list, which SelectSQLTemplate takes to mean that the
    // panel's own template applies.
    fCustomSQLTemplate = custom.trimmed().isEmpty() ? QStringList() : custom.split(QLatin1Char('\n'));
    settings.reset();
    // SetMaxSelectCount repeats this call after changing the limit, so here too it comes after
    // fMaxSelectCount is known.
    InitSelectSQLTemplate();
    // The runner gets the name of the connection that the result dataset uses.
    FRunner = std::make_unique<TSearchRunner>(qryResult->ConnectionName());
    // The two success signals share SearchDone; the flag tells a first portion from a complete
    // result. Guarded wraps both handlers, since an exception must not escape from a slot into
    // Qt's event loop.
    connect(FRunner.get(), &TSearchRunner::FirstRows, this,
            Guarded([this](int, std::shared_ptr<ostrel::db::TPgResult> result) { SearchDone(std::move(result), true); }));
    connect(FRunner.get(), &TSearchRunner::Finished, this,
            Guarded([this](int, std::shared_ptr<ostrel::db::TPgResult> result) { SearchDone(std::move(result), false); }));
    connect(FRunner.get(), &TSearchRunner::Failed, this, [this](int, const QString& message) {
        // The rows of the search before do not stand in for a failed one.
        FShowingFirstRows = false;
        HoldRowNumbers(false);
        qryResult->Close();
        UpdateResultActions();
        // While AwaitResult waits, the message is kept for it to throw in its caller's context, so
        // that the caller stops. Without a waiting caller the error is raised and handled here.
        if (FWaiting)
            FWaitedError = message;
        else
            ostrel::ui::RunGuarded([&] { throw Exception(message); });
    });
    // The quick-button editor is the administrators' tool.
    const bool admin = TApplicationContext::Instance().MainServices().LoginFacts().IsAdmin;
    actiQueries->setVisible(admin);
    actiSQLTemplate->setVisible(admin);
    TfrmGenericForm::FormCreate();
    ApplyRights();
    // The caption uses the window title, so it is set after the base class's FormCreate has run.
    actiNew->setText(QStringLiteral("Ny ") + windowTitle());
    timSearch->start();
}

// Names the register whose quick buttons are shown; a non-empty id loads them at once, while an
// empty one leaves the present buttons as they are.
void TfrmSearchEngine::SetSearchEngineID(const QString& id)
{
    fSearchEngineID = id;
    if (!id.isEmpty())
        LoadQuickButtons();
}

// Values below 1 are refused with an exception. Values above 5 only give a notice and are still
// taken: 0 throws, 3 is stored silently, 6 is stored after the message.
void TfrmSearchEngine::SetMinSearchLength(int value)
{
    if (value < 1)
        throw Exception(QStringLiteral("Min. søkelengde må være større enn 0"));
    if (value > 5)
        ShowInformation(QStringLiteral("Til info: Minimum søkelengde er lengde enn anbefalt"));
    FMinSearchLength = value;
}

// Stores the limit and renews the template. A search already running or shown is not repeated.
void TfrmSearchEngine::SetMaxSelectCount(int value)
{
    fMaxSelectCount = value;
    InitSelectSQLTemplate();
}

// A custom template made up of nothing but blank lines counts as none, hence the test on the
// joined and trimmed text and not on the list's length.
QStringList TfrmSearchEngine::SelectSQLTemplate() const
{
    return fCustomSQLTemplate.join(QLatin1Char('\n')).trimmed().isEmpty() ? fSelectSQLTemplate : fCustomSQLTemplate;
}

// Changes the template in memory and in the settings together. Blank text removes the setting, so
// that the next start also falls back to the panel's own template.
void TfrmSearchEngine::SetCustomSQLTemplate(const QString& text)
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SettingsKey());
    if (text.trimmed().isEmpty()) {
        fCustomSQLTemplate.clear();
        settings->remove(QStringLiteral("SQLTemplate"));
    } else {
        fCustomSQLTemplate = text.split(QLatin1Char('\n'));
        settings->setValue(QStringLiteral("SQLTemplate"), text);
    }
}

QString TfrmSearchEngine::SearchText() const
{
    return edSearchText->text();
}

// The new row goes below what the criteria box already holds. The layout belongs to the box;
// callers fill it through AddRadio and AddCheck.
QHBoxLayout* TfrmSearchEngine::AddCriteriaRow()
{
    auto* row = new QHBoxLayout;
    cxGroupBox1Layout->addLayout(row);
    return row;
}

QRadioButton* TfrmSearchEngine::AddRadio(QHBoxLayout* row, const char* name, const QString& caption)
{
    auto* rb = new QRadioButton(caption, cxGroupBox1);
    rb->setObjectName(QString::fromLatin1(name));
    row->addWidget(rb);
    // clicked is emitted for the user's choice but not for setChecked, so ChooseByFirstCharacter
    // can switch the choice without starting another round of SelectionChanged.
    connect(rb, &QRadioButton::clicked, this, [this, rb] { SelectionChanged(rb); });
    return rb;
}

QCheckBox* TfrmSearchEngine::AddCheck(QHBoxLayout* row, const char* name, const QString& caption, bool checked)
{
    auto* cb = new QCheckBox(caption, cxGroupBox1);
    cb->setObjectName(QString::fromLatin1(name));
    // The initial state is set before the connection is made, so creating the box does not count
    // as a change of criteria. Later changes do, including those made by code, as toggled reports
    // both.
    cb->setChecked(checked);
    row->addWidget(cb);
    connect(cb, &QCheckBox::toggled, this, [this, cb] { SelectionChanged(cb); });
    return cb;
}

// Returns a condition that can be put straight into a WHERE clause: where LikeCondition yields
// nothing, the literal true stands in, so that text joined with "and" stays valid SQL and
// restricts nothing.
QString TfrmSearchEngine::TextLike(TSqlBuilder& sql, const QString& text, const QString& column) const
{
    const QString condition = LikeCondition(sql, text, column, ExtendedSearch);
    return condition.isEmpty() ? QStringLiteral("true") : condition;
}

QLabel* TfrmSearchEngine::AddDetail(const char* name, const QString& caption, const QStringList& fieldNames)
{
    // The form layout is made with the first detail, so a panel without details keeps an empty
    // box.
    auto* form = qobject_cast<QFormLayout*>(pnlBottom->layout());
    if (!form)
        form = new QFormLayout(pnlBottom);
    auto* label = new QLabel(pnlBottom);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, label);
    // UpdateDetails fills the labels from this list, with the field names in the order in which
    // their values are to be shown.
    FDetails << qMakePair(label, fieldNames);
    return label;
}

// Each label shows its fields' values joined by a space. Fields that are unknown or null are
// skipped, so the values 0150 and Oslo give "0150 Oslo", and a null first field gives just "Oslo".
// Without a current row the labels are emptied.
void TfrmSearchEngine::UpdateDetails()
{
    const bool row = qryResult->Active() && !qryResult->IsEmpty();
    for (const auto& [label, fields] : FDetails) {
        QStringList values;
        for (const QString& f : fields)
            if (const TField* field = row ? qryResult->FindField(f) : nullptr; field && !field->IsNull())
                values << field->DisplayText().trimmed(); // Norwegian numbers, dates and yes/no
        label->setText(values.join(QLatin1Char(' ')));
    }
}

void TfrmSearchEngine::SelectionChanged(QObject*)
{
    UserSelectionChange();
}

// Picks the search mode from the first character typed: "4" selects digitChoice and "a" selects
// otherChoice. At any other length nothing changes, so a choice the user makes later in the text
// is left alone.
void TfrmSearchEngine::ChooseByFirstCharacter(QRadioButton* digitChoice, QRadioButton* otherChoice)
{
    const QString text = edSearchText->text();
    if (text.size() == 1)
        (text.at(0).isDigit() ? digitChoice : otherChoice)->setChecked(true);
}

void TfrmSearchEngine::UserSelectionChange()
{
    // The older search is of no use any more: stop it on the server at once.
    if (FRunner)
        CancelSearch();
    // Restarts the pause: the next search waits for a full count of ticks from this change, and
    // clearing fSearched is what allows TimerTick to count again.
    fTimeSinceKeyPress = 0;
    fSearched = false;
    Activate();
}

// Starts the typed search once the criteria have rested. Each tick adds one to the count, and the
// search goes off when it passes 8, that is at the ninth tick or about 0.9 seconds after the last
// change. ManualSearch skips the pause but still needs fSearched to be false.
void TfrmSearchEngine::TimerTick()
{
    // DoSelect can open dialogs, and their event loops may deliver further calls. The flag turns
    // such nested calls away, and TReset clears it on each way out, exceptions included.
    if (fSearching)
        return;
    fSearching = true;
    struct TReset {
        TfrmSearchEngine* Self;
        ~TReset() { Self->fSearching = false; }
    } reset{this};
    if (!fSearched)
        ++fTimeSinceKeyPress;
    if ((fTimeSinceKeyPress > 8 || ManualSearch) && !fSearched) {
        // The timer rests while the search is prepared. TRestart starts it again even if DoSelect
        // throws; otherwise typed searches would stop for good.
        timSearch->stop();
        struct TRestart {
            QTimer* Timer;
            ~TRestart() { Timer->start(); }
        } restart{timSearch};
        // Set before DoSelect, so that a search which is refused, too short or failing is not
        // tried again at the next tick. A change of criteria made meanwhile clears it and gets a
        // search of its own.
        fSearched = true;
        fTimeSinceKeyPress = 0;
        ManualSearch = false;
        for (QPushButton* b : FQuickButtons)
            b->setIcon(QIcon());
        // An empty button name makes LayoutKey choose the layout of typed searches for the coming
        // result.
        FLastButtonNameUsed.clear();
        DoSelect(timSearch);
    }
}

// Builds the statement and starts it. The sender's type decides the path: a QPushButton means the
// SQL already stands in qryResult, free of length check, row limit and first portion, and the call
// waits for the result; any other sender means the criteria are read and the search runs on in the
// background. A null sender does nothing.
void TfrmSearchEngine::DoSelect(QObject* sender)
{
    if (!sender)
        return;
    const bool isButton = qobject_cast<QPushButton*>(sender) != nullptr;
    FOptionsShowAllFields = false;
    // The older search is stopped before the checks below, so it cannot deliver rows even when
    // this search ends up not being started.
    CancelSearch();
    const QString text = SearchText();
    // With a minimum length of 3, "ab" closes the result while "abc" searches. An empty text is
    // too short whatever the minimum is.
    const bool tooShort = text.isEmpty() || text.size() < FMinSearchLength;
    if (tooShort && !isButton) {
        qryResult->Close();
        UpdateResultActions();
        return;
    }
    if (text == QStringLiteral("%") && !isButton
        && !Confirm(QStringLiteral("Dette søket kan ta lang tid. Vil du fortsette ?"), TModalResult::mrNo)) {
        qryResult->Close();
        UpdateResultActions();
        return;
    }
    TSqlBuilder sql;
    if (isButton) {
        sql.Lines = qryResult->SQL().split(QLatin1Char('\n'));
    } else {
        // Both clauses are emptied before ModifySQL, so that nothing from the previous search is
        // placed into this statement.
        szWhere.clear();
        szOrderBy.clear();
        ModifySQL(sql);
        // If ModifySQL leaves no text there is nothing to run, and the old rows are removed as
        // they no longer match the criteria.
        if (sql.Lines.join(QString()).trimmed().isEmpty()) {
            qryResult->Close();
            UpdateResultActions();
            return;
        }
    }
    if (!szWhere.isEmpty())
        PlaceClause(sql.Lines, QStringLiteral("WHERE"), szWhere);
    if (!szOrderBy.isEmpty())
        PlaceClause(sql.Lines, QStringLiteral("ORDER BY"), szOrderBy);
    QString text2 = sql.Text();
    // A typed search whose order an index serves reads its first screenful first.
    constexpr int kFirstRows = 100;
    QString firstRows;
    if (!isButton && LimitRows) {
        text2 = WithRowLimit(text2, MaxSelectCount());
        // The first portion is used when the builder asks for it, no separate clause was placed
        // and the limit exceeds the portion. With a limit of 25000 the first 100 rows are read
        // ahead; with a limit of 100 the portion would be no smaller than the whole, so one
        // statement is enough.
        if (sql.FirstRows && szWhere.isEmpty() && szOrderBy.isEmpty() && MaxSelectCount() > kFirstRows)
            firstRows = FirstRowsText(sql.Lines, sql.FirstRowsBound, kFirstRows);
    }
    QVariantHash values = sql.Values;
    // If the user declines the parameter dialog, no search is started.
    if (!AskParameters(text2, values))
        return;
    QVariantHash firstValues = values;
    // The first portion's own values are added last and replace values of the same name, while the
    // main statement keeps its values unchanged.
    firstValues.insert(sql.FirstRowsValues);
    // The rows of the last search stay in sight until the new ones replace them.
    StartSearch(text2, values, isButton, firstRows, firstValues);
}

// Finds the statement's parameters that have no value yet and asks for them in one dialog, each
// name once. If the values hold Id and the statement names Id, Fra and Fra, the dialog asks for
// Fra alone. Returns true without a dialog when nothing is missing.
bool TfrmSearchEngine::AskParameters(const QString& sql, QVariantHash& values)
{
    QStringList names;
    TDataSet::SqlStatements(sql, &names);
    QStringList asked;
    for (const QString& name : names)
        if (!values.contains(name) && !asked.contains(name))
            asked << name;
    if (asked.isEmpty())
        return true;
    std::unique_ptr<TfrmSearchEngineParameters> dialog(CreateForm<TfrmSearchEngineParameters>(this));
    dialog->Prepare(sql, asked);
    return dialog->Execute(values);
}

void TfrmSearchEngine::StartSearch(const QString& sql, const QVariantHash& values, bool wait, const QString& firstRowsSql,
                                   const QVariantHash& firstRowsValues)
{
    // The statement and its values are kept: Reopen runs them again, and SearchDone and the grid's
    // directives read FRunningSql.
    FRunningSql = sql;
    FRunningValues = values;
    // A caller that waits wants the whole result, so no first portion is requested for it.
    FRunningFirstRowsSql = wait ? QString() : firstRowsSql;
    FRunningFirstRowsValues = firstRowsValues;
    FRunner->Start(sql, values, FRunningFirstRowsSql, firstRowsValues);
    if (wait)
        AwaitResult();
}

// Blocks until the runner has delivered, with the result already placed by SearchDone. FWaiting
// diverts a failure into FWaitedError, which is thrown here so that the caller does not go on
// without its rows.
void TfrmSearchEngine::AwaitResult()
{
    FWaiting = true;
    FWaitedError.clear();
    FRunner->WaitForResult();
    FWaiting = false;
    if (!FWaitedError.isEmpty())
        throw Exception(FWaitedError);
}

void TfrmSearchEngine::CancelSearch()
{
    FRunner->Cancel();
    // A first portion whose remainder will not come must not pass for a complete result, so it is
    // closed. A complete result from an earlier search stays in sight.
    if (FShowingFirstRows) {
        FShowingFirstRows = false;
        HoldRowNumbers(false);
        qryResult->Close();
        UpdateResultActions();
    }
}

// To be called before work that needs all rows. It returns at once unless the runner is still
// reading the remainder, and it throws if that reading fails.
void TfrmSearchEngine::CompleteResult()
{
    if (FRunner && FRunner->ReadingRest())
        AwaitResult();
}

// Waits like AwaitResult but without setting FWaiting, so a failure is reported by the runner's
// Failed handler and not thrown to the caller.
void TfrmSearchEngine::WaitForSearch()
{
    if (FRunner)
        FRunner->WaitForResult();
}

// Runs the last statement again with the same values, without rebuilding it from the criteria or
// asking for parameters. The rows are closed first and the call waits for the new ones. Nothing
// happens before a first search.
void TfrmSearchEngine::Reopen()
{
    if (FRunningSql.isEmpty())
        return;
    CancelSearch();
    qryResult->Close();
    UpdateResultActions();
    StartSearch(FRunningSql, FRunningValues, true);
}

bool TfrmSearchEngine::Searching() const
{
    return FRunner && FRunner->Busy();
}

// Takes a first portion or a complete result and changes as little of the grid as it can. There
// are three ways: the remainder of a shown portion goes to ShowRest, an equal grid setup gets new
// rows only, and otherwise the columns are built again.
void TfrmSearchEngine::SearchDone(std::shared_ptr<ostrel::db::TPgResult> result, bool firstRows)
{
    // A new number marks each delivered result. OpenRecord hands it to the record window with the
    // keys, so repeated opening from the same result passes the same number.
    fSearchToken = int(QRandomGenerator::global()->bounded(10000000));
    const bool rest = !firstRows && FShowingFirstRows;
    FShowingFirstRows = firstRows;
    HoldRowNumbers(firstRows);
    // The same fields again keep the grid's columns as they are (widths, order): only the
    // rows change, in one reset, in the order the statement gave them.
    const QList<TField*> fields = qryResult->Fields();
    // Fields count as the same when number, order and names agree, ignoring case. A grid detached
    // from the dataset, a closed dataset or a grid without columns makes the test fail, since
    // there is nothing to keep.
    bool sameFields = dbgResView->DataSet() == qryResult && qryResult->Active() && !dbgResView->Columns().isEmpty()
                      && fields.size() == result->ColumnCount();
    for (int c = 0; sameFields && c < result->ColumnCount(); ++c)
        sameFields = fields.at(c)->FieldName().compare(result->ColumnName(c), Qt::CaseInsensitive) == 0;
    if (rest && sameFields) {
        ShowRest(std::move(result));
        return;
    }
    // A new search of the same fields, layout and directives keeps the grid's columns as
    // they are (the layout restored would give them again): only its rows are replaced.
    // Best fit measures the new rows, so it builds the grid again.
    if (sameFields && !actiBestFit->isChecked() && FGridBasis == GridBasis(FRunningSql)) {
        dbgResView->ClearFilter();
        qryResult->OpenWithResult(FRunningSql, result);
        ShowRecordCount(firstRows);
        dbgResView->LayOutRowsNow();
        UpdateResultActions();
        ResultShown(firstRows);
        return;
    }
    // With other fields, the old columns are removed before the dataset takes the new result, so
    // that no column is left pointing at a field that is gone.
    if (!sameFields) {
        dbgResView->SetDataSet(nullptr);
        dbgResView->RemoveColumns();
    } else {
        dbgResView->ClearFilter();
        // A sort the user chose for the previous result is dropped, so that the rows first stand
        // in the statement's order. BuildResultGrid then applies the sort that belongs to this
        // result.
        if (dbgResView->horizontalHeader()->sortIndicatorSection() >= 0)
            dbgResView->SortBy(nullptr, Qt::AscendingOrder);
    }
    qryResult->OpenWithResult(FRunningSql, result);
    ShowRecordCount(firstRows);
    BuildResultGrid();
    dbgResView->LayOutRowsNow();
    UpdateResultActions();
    ResultShown(firstRows);
}

// Holds the width of the row-number column while a first portion is shown, and releases it with
// the whole result. A view with another kind of vertical header is left alone.
void TfrmSearchEngine::HoldRowNumbers(bool hold)
{
    if (auto* numbers = dynamic_cast<TGridRowHeader*>(dbgResView->verticalHeader()))
        numbers->HoldWidth(hold);
}

// Calls the hook for the stage reached, if one is set. AfterSelect is kept for the complete
// result, so its code does not run on a mere first portion.
void TfrmSearchEngine::ResultShown(bool firstRows)
{
    if (firstRows) {
        if (AfterFirstRows)
            AfterFirstRows();
    } else if (AfterSelect) {
        AfterSelect();
    }
}

void TfrmSearchEngine::ShowRecordCount(bool firstRows)
{
    const int count = qryResult->RecordCount();
    // A result that fills the limit may have been cut off: 25000 rows at a limit of 25000 warn,
    // 24999 do not. A first portion never warns, as its size says nothing about the total.
    const bool warn = !firstRows && count >= MaxSelectCount();
    lblRecordCountWarning->setVisible(warn);
    gbRecordCount->setTitle(firstRows ? QStringLiteral("Antall poster (%1, henter resten …)").arg(count)
                                      : QStringLiteral("Antall poster (%1)").arg(count));
    // isHidden tells whether the box itself was hidden; isVisible would also be false while the
    // whole panel is out of sight.
    if (warn && gbRecordCount->isHidden())
        pmiVisAntallPoster->setChecked(true);
}

// Replaces the first portion by the complete result without losing the user's place. The current
// key, column and scroll position are read before the rows change and set again afterwards.
void TfrmSearchEngine::ShowRest(std::shared_ptr<ostrel::db::TPgResult> result)
{
    // KeyValue answers 0 for an empty dataset, which would look like a real key here, so emptiness
    // is tested first and gives an invalid value that skips the Locate.
    const QVariant key = qryResult->IsEmpty() ? QVariant() : KeyValue();
    const int column = std::max(dbgResView->currentIndex().column(), 0);
    const int scrolled = dbgResView->verticalScrollBar()->value();
    qryResult->OpenWithResult(FRunningSql, result);
    ShowRecordCount(false);
    dbgResView->LayOutRowsNow();
    if (key.isValid() && !KeyFieldName.isEmpty() && qryResult->FindField(KeyFieldName))
        qryResult->Locate(KeyFieldName, key);
    // RecNo counts from 1 and the grid's records from 0, hence the subtraction. A record without a
    // visible row gives a negative number and leaves the current cell alone.
    if (const int row = dbgResView->RowOfRecord(qryResult->RecNo() - 1); row >= 0)
        dbgResView->setCurrentIndex(dbgResView->model()->index(row, column));
    // Setting the current cell may scroll the view to it, so the old position is restored last.
    dbgResView->verticalScrollBar()->setValue(scrolled);
    UpdateResultActions();
    if (AfterSelect)
        AfterSelect();
}

// Sets up the grid for FRunningSql's result in layers, where later ones win: the panel's field
// lists or the statement's GROUP and SORT directives, then the user's stored layout, and last the
// VISIBLECOLUMNS directive. Changing the order changes which of them decides.
void TfrmSearchEngine::BuildResultGrid()
{
    FBuildingGrid = true;
    // Cleared on each way out. If it stayed set, StoreResultLayout would ignore the user's later
    // changes.
    const auto built = qScopeGuard([this] { FBuildingGrid = false; });
    const QString& sqlText = FRunningSql;
    FOptionsShowAllFields = OptionShowAllFields(sqlText);
    // The columns are set up in one go: the header and the rows follow once, at the end.
    dbgResView->BeginUpdate();
    auto update = qScopeGuard([this] { dbgResView->EndUpdate(); });
    dbgResView->SetDataSet(qryResult);
    dbgResView->CreateColumnsFromFields();
    dbgResView->KeyFieldNames = KeyFieldName;
    QHash<QString, QString> titles;
    // Entries have the form field=caption and are split at the first equals sign, so "Sum=a=b"
    // titles the field Sum "a=b". Field names are compared in lower case.
    for (const QString& entry : TitlesMap)
        titles.insert(entry.section(QLatin1Char('='), 0, 0).toLower(), entry.section(QLatin1Char('='), 1));
    QStringList visible;
    for (const QString& f : VisibleGridFieldNames)
        visible << f.toLower();
    for (TGridColumn* c : dbgResView->Columns()) {
        const QString field = c->FieldName().toLower();
        // An empty list of visible fields means that all are shown, and so does the statement's
        // option for showing all fields.
        c->SetVisible(visible.isEmpty() || FOptionsShowAllFields || visible.contains(field));
        if (titles.contains(field))
            c->SetCaption(titles.value(field));
    }
    // A directive of this query groups and sorts its result; without one the panel's own
    // lists do (a directive of an earlier query does not carry over to the next result).
    const auto columnsOf = [this](const QStringList& fields) {
        QList<TGridColumn*> columns;
        for (const QString& f : fields)
            if (TGridColumn* c = dbgResView->ColumnByFieldName(f))
                columns << c;
        return columns;
    };
    const QStringList groups = HasDirective(sqlText, QStringLiteral("GROUP")) ? DirectiveList(sqlText, QStringLiteral("GROUP"))
                                                                             : GroupFieldNames;
    const QStringList sorts = HasDirective(sqlText, QStringLiteral("SORT")) ? DirectiveList(sqlText, QStringLiteral("SORT"))
                                                                           : SortFieldNames;
    dbgResView->SortByColumns(columnsOf(sorts));
    dbgResView->SetGroupColumns(columnsOf(groups));
    TGridColumn* preview = dbgResView->ColumnByFieldName(QStringLiteral("PREVIEW"));
    dbgResView->SetPreviewColumn(preview);
    actiPreview->setVisible(preview != nullptr);
    dbgResView->SetPreviewVisible(actiPreview->isChecked());
    const QList<TGridColumn*> columns = dbgResView->Columns();
    // The count needs a column that is really on screen, so hidden columns, the preview and the
    // grouping columns are passed over. Without a suitable column there is no count.
    const auto firstVisible = std::find_if(columns.begin(), columns.end(), [this](TGridColumn* c) {
        return c->Visible() && c != dbgResView->PreviewColumn() && !dbgResView->GroupColumns().contains(c);
    });
    if (firstVisible != columns.end()) // the count of rows, under the first column
        (*firstVisible)->SetSummary(TGridColumn::skCount);
    // The user's own layout of this quick button's result (or of typed searches).
    {
        auto settings = ostrel::ui::UserSettings();
        settings->beginGroup(LayoutKey());
        // What the settings hold now stands in the grid; a layout left at its design is
        // written at its first change.
        FStoredLayout = dbgResView->RestoreLayout(*settings) ? LayoutKey().toUtf8() + '\n' + dbgResView->LayoutFingerprint()
                                                            : QByteArray();
    }
    {
        // Without the blocker the toggled handler would run although the grid already has this
        // state.
        const QSignalBlocker block(actiGroupPanelToggle);
        actiGroupPanelToggle->setChecked(dbgResView->GroupByBoxVisible());
    }
    // Applied after the stored layout, so a statement that lists its columns shows exactly those,
    // whatever the user had hidden or shown.
    const QStringList shown = DirectiveList(sqlText, QStringLiteral("VISIBLECOLUMNS"));
    if (!shown.isEmpty()) {
        QStringList upper;
        for (const QString& f : shown)
            upper << f.toUpper();
        for (TGridColumn* c : dbgResView->Columns())
            c->SetVisible(upper.contains(c->FieldName().toUpper()));
    }
    // The guard covers exceptions on the way here. It is dismissed before the explicit EndUpdate
    // so that BeginUpdate is not matched twice.
    update.dismiss();
    dbgResView->EndUpdate(); // best fit measures what the header shows
    if (actiBestFit->isChecked())
        dbgResView->ApplyBestFit();
    FGridBasis = GridBasis(sqlText);
    ResultBuilt();
}

// Joins all that BuildResultGrid reads from the panel and the statement into one text for
// comparison. Anything new that influences the columns has to be added here too, or SearchDone may
// keep columns that no longer fit.
QString TfrmSearchEngine::GridBasis(const QString& sqlText) const
{
    QStringList basis{LayoutKey(), OptionShowAllFields(sqlText) ? QStringLiteral("1") : QStringLiteral("0")};
    // A missing directive gives "-" and a present but empty one gives an empty text, since the
    // first falls back to the panel's lists and the second does not.
    for (const QString& directive : {QStringLiteral("GROUP"), QStringLiteral("SORT"), QStringLiteral("VISIBLECOLUMNS")})
        basis << (HasDirective(sqlText, directive) ? DirectiveList(sqlText, directive).join(QLatin1Char(',')) : QStringLiteral("-"));
    basis << GroupFieldNames.join(QLatin1Char(',')) << SortFieldNames.join(QLatin1Char(','))
          << VisibleGridFieldNames.join(QLatin1Char(',')) << TitlesMap.join(QLatin1Char(','));
    return basis.join(QLatin1Char('\n'));
}

// Quick buttons and typed searches keep separate layouts, chosen by FLastButtonNameUsed. The name
// must therefore be set before the search that it belongs to delivers its result.
QString TfrmSearchEngine::LayoutKey() const
{
    return SettingsKey() + QStringLiteral("/dbgResView/") + LayoutViewName(FLastButtonNameUsed);
}

void TfrmSearchEngine::StoreResultLayout()
{
    // Changes made while the grid is being built, or without an open result, are not the user's
    // and are not stored.
    if (FBuildingGrid || !qryResult->Active() || dbgResView->Columns().isEmpty())
        return;
    // The header's sections are resized as the grid fits its columns to a new result, each
    // resize asking to store the layout; writing the settings file waits for the disk (15 ms
    // each on a busy one), so only a layout that changed is written.
    const QByteArray layout = LayoutKey().toUtf8() + '\n' + dbgResView->LayoutFingerprint();
    if (layout == FStoredLayout)
        return;
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(LayoutKey());
    dbgResView->StoreLayout(*settings);
    FStoredLayout = layout;
}

void TfrmSearchEngine::ResetResultLayout()
{
    {
        auto settings = ostrel::ui::UserSettings();
        settings->remove(LayoutKey());
    }
    // Forgetting the last written text ensures that the user's next change is stored, even if it
    // leads back to the layout just removed.
    FStoredLayout.clear();
    // The reset moves and resizes columns; without the flag those signals would write the layout
    // straight back into the settings.
    FBuildingGrid = true;
    const auto done = qScopeGuard([this] { FBuildingGrid = false; });
    dbgResView->ResetToDesignLayout();
}

void TfrmSearchEngine::OpenCurrent()
{
    // On a group row "Åpne" opens the group and goes to the next row.
    const QModelIndex current = dbgResView->currentIndex();
    // Group rows exist in the list view, so the test applies while that view is the active level.
    // DoAfterOpenRecord is not called here, since no record was opened.
    if (dbgRes->ActiveLevel() == dbgResView && current.isValid() && dbgResView->IsGroupRow(current.row())) {
        dbgResView->SetExpanded(current.row(), true);
        if (current.row() + 1 < dbgResView->model()->rowCount())
            dbgResView->setCurrentIndex(dbgResView->model()->index(current.row() + 1, current.column()));
        return;
    }
    OpenRecord(false);
    if (DoAfterOpenRecord)
        DoAfterOpenRecord();
}

// Finds out which commands the rights lock or hide and remembers them. UpdateResultActions
// switches the commands on and off with the rows, and without these lists it would switch on what
// the rights had taken away.
void TfrmSearchEngine::ApplyRights()
{
    // The rights decide from all commands enabled and shown; what they lock stays so.
    const QList<QAction*> commands = {actiOpen, actiOpenInNewWindow, actiOpenRecordset, actiSetCurrentControlValue,
                                      actiNew, actiFullExpand, actiFullCollapse};
    for (QAction* a : commands) {
        a->setEnabled(true);
        a->setVisible(true);
    }
    TGrantAccess().Execute(this);
    // The lists are read from the actions' state right after TGrantAccess, before
    // UpdateResultActions mixes in the conditions that depend on the rows.
    FLockedByRights.clear();
    FHiddenByRights.clear();
    for (QAction* a : commands) {
        if (!a->isEnabled())
            FLockedByRights << a;
        if (!a->isVisible())
            FHiddenByRights << a;
    }
    UpdateResultActions();
}

// Sets each command from three conditions: the rights, a registered record window for those that
// open one, and rows in the result. Only actiNew does without rows, so an empty result with a
// registered window leaves it as the one command enabled. To be called after each change to
// qryResult.
void TfrmSearchEngine::UpdateResultActions()
{
    UpdateDetails();
    const bool rows = qryResult->Active() && qryResult->RecordCount() > 0;
    // A register whose record window the program lacks offers no command that opens it.
    const bool window = TWindowRegistry::Contains(GenericMDIClass);
    const QList<QAction*> opening = {actiOpen, actiOpenInNewWindow, actiOpenRecordset, actiNew};
    for (QAction* a : {actiOpen, actiOpenInNewWindow, actiOpenRecordset, actiSetCurrentControlValue, actiNew,
                       actiFullExpand, actiFullCollapse}) {
        const bool opens = opening.contains(a);
        a->setVisible(!FHiddenByRights.contains(a) && (window || !opens));
        a->setEnabled(!FLockedByRights.contains(a) && (window || !opens) && (rows || a == actiNew));
    }
    btnModalOK->setEnabled(rows);
}

// The key of the current record, or 0 without one. With a record present, KeyFieldName has to name
// a field of the result.
QVariant TfrmSearchEngine::KeyValue() const
{
    if (!qryResult->Active() || qryResult->IsEmpty())
        return 0;
    return qryResult->FieldByName(KeyFieldName)->Value();
}

QString TfrmSearchEngine::GetPKList(const QString& SearchFieldName, bool SelectedOnly) const
{
    TGridColumn* column = dbgResView->ColumnByFieldName(SearchFieldName);
    if (!column) {
        if (SelectedOnly)
            throw Exception(QStringLiteral("Du må først gjøre et utvalg i søkekatalogen"));
        throw Exception(QStringLiteral("Klarte ikke å finne kolonne for nøkkelfelt %1").arg(SearchFieldName));
    }
    QVariantList values;
    // During a first portion the view holds just part of the keys, so the list waits for the
    // remainder before it is collected.
    if (FRunner && FRunner->ReadingRest()) // the keys of the whole result
        FRunner->WaitForResult();
    // The selection is taken as it stands, without the cap. The other way follows the view's
    // filter and stops at kPKListCap.
    if (SelectedOnly) {
        for (int record : dbgResView->SelectedRecords())
            values << dbgResView->RecordValue(record, column);
    } else {
        values = VisibleKeys(*dbgResView, column);
    }
    // Keys are treated as text unless the field is known to be of another type, so a field that is
    // missing or of unknown type also counts as text.
    const TField* field = qryResult->FindField(SearchFieldName);
    const bool text = !field || field->DataType() == TFieldType::ftString || field->DataType() == TFieldType::ftMemo
                      || field->DataType() == TFieldType::ftUnknown;
    return PKList(values, text);
}

// Compares the exact caption, case included, and returns null when no button has it. The pointer
// is valid until LoadQuickButtons next replaces the buttons.
QPushButton* TfrmSearchEngine::GetButtonByCaption(const QString& ACaption) const
{
    for (QPushButton* b : FQuickButtons)
        if (b->text() == ACaption)
            return b;
    return nullptr;
}

// Deletes the present buttons and makes new ones from the queries the login may see for
// fSearchEngineID. Pointers to the old buttons are invalid afterwards.
void TfrmSearchEngine::LoadQuickButtons()
{
    qDeleteAll(FQuickButtons);
    FQuickButtons.clear();
    FQuickScripts.clear();
    const std::unique_ptr<TDataSet> q = kQuickButtons.Open({{QStringLiteral("Id"), fSearchEngineID}}, qryResult->ConnectionName());
    auto* host = btnScrollArea->widget();
    auto* layout = static_cast<QVBoxLayout*>(host->layout());
    for (q->First(); !q->Eof(); q->Next()) {
        auto* button = new QPushButton(q->FieldByName(QStringLiteral("Sp_Navn"))->AsString().trimmed(), host);
        button->setObjectName(QStringLiteral("btnHurtigknapp%1").arg(FQuickButtons.size()));
        button->setFixedHeight(20);
        button->setProperty("Tag", int(FQuickButtons.size()));
        QPalette pal = button->palette();
        pal.setColor(QPalette::ButtonText, pal.color(QPalette::Highlight));
        button->setPalette(pal);
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this,
                [this, button](const QPoint& pos) { pmButtons->popup(button->mapToGlobal(pos)); });
        // The script is copied into the click handler, because the dataset it comes from ends with
        // this method.
        const QString script = q->FieldByName(QStringLiteral("Sp_Sql"))->AsString();
        connect(button, &QPushButton::clicked, this, Guarded([this, button, script] { QuickButtonClick(button, script); }));
        // The last item is the stretch, so inserting at count minus one puts the button above it
        // and keeps the query's order.
        layout->insertWidget(layout->count() - 1, button);
        FQuickButtons << button;
        FQuickScripts << script;
    }
    gbHurtigKnapperTop->setVisible(!FQuickButtons.isEmpty());
    ArrangeQuickButtons();
}

// Shares the height below the criteria box between result, details, modal buttons and quick
// buttons. It runs after the buttons are loaded and on each resize, since both change the sum.
void TfrmSearchEngine::ArrangeQuickButtons()
{
    const int available = gbBackground->height() - cxGroupBox1->height();
    const int modal = pnlModalButtons->isVisible() ? pnlModalButtons->sizeHint().height() : 0;
    const TQuickButtonLayout layout = ostrel::search::ArrangeQuickButtons(available, pnlBottom->height(), modal,
                                                                           int(FQuickButtons.size()));
    // Without quick buttons the details box keeps the visibility it has.
    if (!FQuickButtons.isEmpty())
        pnlBottom->setVisible(layout.ShowBottom);
    gbHurtigKnapperTop->setFixedHeight(layout.StripHeight);
}

void TfrmSearchEngine::resizeEvent(QResizeEvent* event)
{
    TfrmGenericForm::resizeEvent(event);
    ArrangeQuickButtons();
}

// Runs a stored query as it was written. The button's name is set before the search because the
// layout is chosen by it, and the script is placed in qryResult because DoSelect reads a button's
// statement from there.
void TfrmSearchEngine::QuickButtonClick(QPushButton* button, const QString& script)
{
    FLastButtonNameUsed = button->text();
    for (QPushButton* b : FQuickButtons)
        b->setIcon(QIcon());
    button->setIcon(ostrel::ui::MainImage16(74));
    qryResult->Close();
    // Clauses left from a typed search would otherwise be placed into the stored query.
    szWhere.clear();
    szOrderBy.clear();
    qryResult->SetSQL(script);
    DoSelect(button);
    edSearchText->setFocus();
}

// Runs a ready statement the way a quick button does, but under the layout of typed searches. It
// returns when the result is in place, or earlier if the parameter dialog is declined.
void TfrmSearchEngine::PerformQuery(const QStringList& sql)
{
    FLastButtonNameUsed.clear();
    qryResult->Close();
    szWhere.clear();
    szOrderBy.clear();
    qryResult->SetSQL(sql.join(QLatin1Char('\n')));
    // DoSelect looks at the sender's type alone and does not keep the pointer, so a button that
    // lives for this call is enough to choose the button path.
    QPushButton temporary;
    DoSelect(&temporary);
}

// The focus is moved only when the box can take it, which keeps a change of criteria in a hidden
// panel from disturbing the focus elsewhere.
void TfrmSearchEngine::Activate()
{
    if (edSearchText->isVisible() && isVisible() && edSearchText->isEnabled())
        edSearchText->setFocus();
}

// Shows the current record in a record window and, where the size permits, gives that window the
// whole visible result. ForceNew asks for a new instance; otherwise an existing one may be reused.
void TfrmSearchEngine::OpenRecord(bool ForceNew)
{
    CompleteResult(); // the record window walks the whole result
    // Read after the wait, because ShowRest replaces the rows and then returns to the chosen
    // record.
    const QVariant key = KeyValue();
    TApplicationContext::TRedrawSuppression noRedraw;
    TfrmGenericMDIContainer* container = TApplicationContext::Instance().GetMDIContainer(GenericMDIClass, true);
    const QString failed = QStringLiteral("Klarte ikke å opprette et vindu for å vise posten");
    TfrmGenericMDIForm* window = container ? container->GetMDIInstance(ForceNew, false) : nullptr;
    if (window && !ForceNew && window->IsEditing()) {
        // A pending edit of another record is left alone: the record opens on a new tab.
        const TField* id = window->MainDataSet()->FindField(window->FormPrimaryId);
        // If the window is editing this very record it is used as it is. Keys are compared as text
        // without regard to case, and a window that lacks its key field counts as showing another
        // record.
        if (!id || id->AsString().compare(key.toString(), Qt::CaseInsensitive) != 0)
            window = container->GetMDIInstance(true, false);
    }
    if (!window)
        throw Exception(failed);
    // The frame is shown on each way out from here, also when one of the steps below throws.
    const auto shown = qScopeGuard([container] {
        if (container->FrameWindow()->isHidden())
            container->FrameWindow()->show();
    });
    window->ARegistry = TApplicationContext::Instance().Registry();
    if (OnBeforeLocate)
        OnBeforeLocate(window);
    container->ActivateMDI(window);
    // The window's records become the result's, so that its record commands walk the hits;
    // a result larger than the window takes shows the chosen record alone.
    const int limit = window->MaxRecordCountInNonLoadAllRecordsMode;
    bool found = false;
    // A limit of -1 means no limit. With a limit of 500, a result of 499 rows is handed over as a
    // key list, while 500 rows load the chosen record alone.
    if (!window->LoadAllRecords() && limit != -1 && qryResult->RecordCount() >= limit) {
        if (!key.toString().isEmpty())
            window->LoadRecord(key);
        else
            window->LoadRecords();
    } else if (window->LoadAllRecords()) {
        found = window->FindByPK(key, fSearchToken);
    } else {
        const TGridColumn* column = dbgResView->ColumnByFieldName(KeyFieldName);
        if (!column)
            throw Exception(QStringLiteral("Klarte ikke å finne kolonne for nøkkelfelt %1").arg(KeyFieldName));
        // The window gets the keys that pass the grid's filter, not the whole result, so its
        // record commands move among the rows the user sees.
        found = window->FindbyPKList(VisibleKeys(*dbgResView, column), key, fSearchToken);
    }
    // found is set on the two ways that search the window's records; after LoadRecord or
    // LoadRecords the window is not raised here.
    if (found) {
        window->setFocus();
        QCoreApplication::processEvents();
        container->FrameWindow()->raise();
    }
    if (OnAfterLocate)
        OnAfterLocate(window);
}

// Opens the list in a record window, not just one record, so it waits for the remainder of the
// result first.
void TfrmSearchEngine::actiOpenRecordsetExecute()
{
    CompleteResult();
    TfrmGenericMDIForm* window = TApplicationContext::Instance().MDILocate(GenericMDIClass, dbgResView, KeyFieldName, OnBeforeLocate);
    if (!window)
        throw Exception(QStringLiteral("Klarte ikke å opprette et vindu for å vise listen"));
}

void TfrmSearchEngine::actiNewExecute()
{
    TfrmGenericMDIForm* window = TApplicationContext::Instance().OpenMdiClass(GenericMDIClass);
    if (!window)
        throw Exception(QStringLiteral("Klarte ikke å opprette et vindu for å opprette ny post"));
    if (OnBeforeLocate)
        OnBeforeLocate(window);
    TDataSet* main = window->MainDataSet();
    // A new record is begun only from the browse state; a window with a pending edit or insert is
    // left as it is.
    if (main && main->Active() && main->State() == TDataSetState::dsBrowse)
        main->Append();
}

// Brings the named page to the front in its tab widget and tells whether it could. A null window,
// an unknown name or a page outside a tab widget gives false.
bool TfrmSearchEngine::ShowRecordPage(QWidget* window, const QString& pageName)
{
    QWidget* page = window ? window->findChild<QWidget*>(pageName) : nullptr;
    // The search climbs from the page because QTabWidget keeps its pages inside an inner widget,
    // so the direct parent is not the tab widget. Tab widgets further out are not switched.
    for (QWidget* w = page ? page->parentWidget() : nullptr; w && w != window; w = w->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(w); pages && pages->indexOf(page) >= 0) {
            pages->setCurrentWidget(page);
            return true;
        }
    return false;
}

// Puts the current key into the control. A bound control is written through its dataset field, and
// the record is left in edit, not posted. An unbound line edit gets the text, and other unbound
// controls are ignored.
void TfrmSearchEngine::WriteKeyToControl(QWidget* control)
{
    const ostrel::ui::TBoundField bound = ostrel::ui::BoundFieldOf(control);
    if (bound.IsEmpty()) {
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(KeyValue().toString());
        return;
    }
    // The field in the dataset the control shows, which need not be the window's main one.
    TDataSet* dataSet = bound.DataSet;
    TField* field = dataSet ? dataSet->FindField(bound.FieldName) : nullptr;
    if (!field)
        return;
    // Refusals are reported before Edit is called, so a locked field does not leave the dataset in
    // the edit state.
    if (field->ReadOnly || !dataSet->Active() || TDBBinding::RightsReadOnly(bound.Control))
        throw Exception(QStringLiteral("Datasettet %1 kan ikke oppdateres").arg(dataSet->objectName()));
    if (dataSet->State() == TDataSetState::dsBrowse)
        dataSet->Edit();
    field->SetValue(KeyValue());
}

void TfrmSearchEngine::SetCurrentControlValue()
{
    // The control of the record window the user works in, not the focus in this panel.
    QWidget* control = ostrel::ui::ActiveRecordControl();
    // Nothing happens for a control inside this panel or for one without a bound field, so an
    // unbound line edit is not filled from this command.
    if (!control || isAncestorOf(control) || ostrel::ui::BoundFieldOf(control).IsEmpty())
        return;
    if (TfrmGenericMDIForm* window = ostrel::ui::ActiveRecordWindow(); window && window->MDIContainer())
        window->MDIContainer()->FrameWindow()->raise();
    // Lets the raised window handle its pending events before its control is given the focus.
    QCoreApplication::processEvents();
    control->setFocus();
    WriteKeyToControl(control);
    control->setFocus();
}

// Searches at once for a text given by code, as though it had been typed.
void TfrmSearchEngine::SearchFor(const QString& text)
{
    // The first character is set alone so that panels using ChooseByFirstCharacter see a text of
    // length one: "4711" arrives as "4" and then as "4711", and the first step can select the
    // digit choice.
    edSearchText->setText(text.left(1));
    edSearchText->setText(text);
    // The typed search's own step, without the pause.
    ManualSearch = true;
    TimerTick();
}

// Shows the panel as a dialog, if wanted with a search already started, and returns the modal
// result as a number. The calling control receives the key on OK and stays untouched on Cancel.
int TfrmSearchEngine::ExecuteModal(const QString& searchText)
{
    if (!searchText.isEmpty())
        SearchFor(searchText);
    if (fCallingControl) {
        // At the calling control, as far as the window then lies whole on the control's screen:
        // from a control low on the screen (an order's lines under its header) it moves up.
        QPoint at = fCallingControl->mapToGlobal(QPoint(0, 0));
        if (const QScreen* s = fCallingControl->screen()) {
            const QRect area = s->availableGeometry();
            // Before the window is first shown its size may not be final, so the size hint is used
            // unless a size was set explicitly, and never less than the minimum.
            const QSize size = (testAttribute(Qt::WA_Resized) ? this->size() : sizeHint()).expandedTo(minimumSizeHint());
            // The window manager's frame and title bar: as known, and at least room for them.
            const QSize frame = (frameGeometry().size() - this->size()).expandedTo(QSize(10, 40));
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width() - frame.width())));
            // On a screen from 0 to 1079, a window 600 high with a frame of 40 can start at 1079 +
            // 1 - 600 - 40 = 440 at the lowest, so a control at 900 gives 440. The inner max keeps
            // the upper bound from falling below the lower one, which std::clamp requires; a
            // window taller than the screen starts at its top.
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height() - frame.height())));
        }
        move(at);
    }
    const TModalResult result = ShowModal();
    if (result == TModalResult::mrOk && fCallingControl)
        WriteKeyToControl(fCallingControl);
    return int(result);
}

// Links search box and result by keyboard: Down enters the result, and Up on the first record
// returns to the box. Handled keys return true so that the views do not act on them as well.
bool TfrmSearchEngine::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == edSearchText && key->key() == Qt::Key_Down) {
            dbgRes->ActiveLevel()->setFocus();
            return true;
        }
        if ((watched == dbgResView || watched == dbgResCardView) && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // An exception must not pass through Qt's event dispatch, so the commands run inside
            // RunGuarded.
            ostrel::ui::RunGuarded([&] {
                // OK comes first in a modal panel, then Ctrl+Enter for writing the key to the
                // active control, then plain Enter for opening the record.
                if (btnModalOK->isEnabled() && pnlModalButtons->isVisible())
                    btnModalOK->click();
                else if (key->modifiers() & Qt::ControlModifier)
                    actiSetCurrentControlValue->trigger();
                else if (actiOpen->isEnabled())
                    actiOpen->trigger();
            });
            return true;
        }
        // RecNo is 1 on the first record, and values below that cover a result without a current
        // record.
        if (watched == dbgResView && key->key() == Qt::Key_Up && qryResult->RecNo() <= 1) {
            edSearchText->setFocus();
            return true;
        }
    }
    return TfrmGenericForm::eventFilter(watched, event);
}

// Lets Enter and Escape work as OK and Cancel while the modal row is visible. With no rows OK is
// disabled, and Enter then goes on to the base class.
bool TfrmSearchEngine::FormKeyDown(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnModalOK->isEnabled()
        && pnlModalButtons->isVisible()) {
        btnModalOK->click();
        return true;
    }
    if (event->key() == Qt::Key_Escape && pnlModalButtons->isVisible() && btnModalCancel->isEnabled()) {
        btnModalCancel->click();
        return true;
    }
    return TfrmGenericForm::FormKeyDown(event);
}
