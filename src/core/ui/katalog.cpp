/*
 * Builds the catalogue window with its tabs, menu and options, and picks the tab that suits the
 * active record window. The constructor sets up the menu and its connections; FormCreate must run
 * before the window is used, since it creates the panels, fills the tabs and FPanels, and reads
 * the stored settings. FormActivate looks for a panel by the focused field, then by the record
 * window's class, and hands it to ActivatePanel. The menu actions hold the state of the options,
 * and the Apply methods push it to tabs and panels.
 */
#include "core/ui/katalog.h"

#include "core/dataset.h"
#include "core/ui/activecontrol.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/grantaccess.h"
#include "core/ui/mainimagelist.h"
#include "core/ui/searchengineagent.h"
#include "core/ui/searchenginebestilling.h"
#include "core/ui/searchenginefakturakontroll.h"
#include "core/ui/searchenginehandelslisens.h"
#include "core/ui/searchengineinnbetaling.h"
#include "core/ui/searchenginekampanje.h"
#include "core/ui/searchenginekunde.h"
#include "core/ui/searchengineleverandor.h"
#include "core/ui/searchengineordre.h"
#include "core/ui/searchenginepristilbud.h"
#include "core/ui/searchengineprodukt.h"
#include "core/ui/searchengineprosjekt.h"
#include "core/ui/searchenginesortimentsplan.h"
#include "core/ui/searchenginevare.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>

QString KatalogSearchEngineIdOfField(const QString& fieldName)
{
    // The order of the list decides, not where the text stands in the name: OR_VA_ID gives VA_,
    // because VA_ is tried before OR_. SOP_ has to stay ahead of P_, since a name with SOP_ in it
    // also contains P_.
    static const QList<QPair<QString, QString>> rules = {
        {"VA_", "VA_"}, {"KU_", "KU_"}, {"IK_", "KU_"}, {"OR_", "OR_"}, {"BE_", "BE_"}, {"LE_", "LE_"},
        {"AG_", "AG_"}, {"PR_", "PR_"}, {"IB_", "IB_"}, {"KA_", "KA_"}, {"HL_", "HL_"}, {"SOP_", "SOP_"},
        {"FKH_", "FKH_"}, {"P_", "P_"}, {"PKT_", "PKT_"}};
    const QString upper = fieldName.toUpper();
    for (const auto& [text, id] : rules)
        if (upper.contains(text))
            return id;
    return QString();
}

namespace {

// The order in which a record window's class is matched against the panels.
const QStringList kClassOrder = {"VA_", "KU_", "OR_", "LE_", "AG_", "BE_", "PR_", "IB_", "KA_", "HL_", "SOP_", "FKH_", "P_", "PKT_"};

} // namespace

TKatalogForm::TKatalogForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("KatalogForm"));
    setWindowTitle(QStringLiteral("Katalog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMain = new TPageControl(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setIconSize(QSize(16, 16));
    layout->addWidget(pcMain);
    pmKatalog = new QMenu(this);
    pmKatalog->setObjectName(QStringLiteral("pmKatalog"));
    Skevinduvelgesutfraaktivtvindu1 = pmKatalog->addAction(QStringLiteral("Søkevindu velges utfra aktivt vindu"));
    Skevinduvelgesutfraaktivtvindu1->setObjectName(QStringLiteral("Skevinduvelgesutfraaktivtvindu1"));
    Skevinduvelgesutfraaktivtvindu1->setCheckable(true);
    Skevinduvelgesutfraaktivtvindu1->setVisible(false);
    pmiMultiLine = pmKatalog->addAction(QStringLiteral("Vis faneark over flere linjer"));
    pmiMultiLine->setObjectName(QStringLiteral("pmiMultiLine"));
    pmiMultiLine->setCheckable(true);
    pmiShowTabImages = pmKatalog->addAction(QStringLiteral("Vis symboler på faneark"));
    pmiShowTabImages->setObjectName(QStringLiteral("pmiShowTabImages"));
    pmiShowTabImages->setCheckable(true);
    pmiExtendedSearch = pmKatalog->addAction(QStringLiteral("Utvidet søk"));
    pmiExtendedSearch->setObjectName(QStringLiteral("pmiExtendedSearch"));
    pmiExtendedSearch->setCheckable(true);
    est1 = pmKatalog->addAction(QStringLiteral("Lås katalogen"));
    est1->setObjectName(QStringLiteral("est1"));
    est1->setCheckable(true);
    est1->setVisible(false); // offered while the catalogue floats or is locked
    // The action is already in the menu from addAction; inserting it again moves it above
    // pmiMultiLine instead of showing it twice.
    pmKatalog->insertAction(pmiMultiLine, est1);
    // The order around LockHandler matters: the floating place is read before the handler docks
    // the window, and put back after the handler has let it float. Without an earlier lock
    // SaveFloatRect is an invalid rectangle, and the window stays where it is.
    connect(est1, &QAction::toggled, this, [this](bool on) {
        if (on)
            SaveFloatRect = geometry();
        if (LockHandler)
            LockHandler(on);
        if (!on && SaveFloatRect.isValid())
            setGeometry(SaveFloatRect);
    });
    pcMain->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pcMain->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmKatalog->popup(pcMain->tabBar()->mapToGlobal(p)); });
    connect(pmiMultiLine, &QAction::toggled, pcMain, &TPageControl::SetMultiLine);
    connect(pmiShowTabImages, &QAction::toggled, this, [this] { ApplyTabImages(); });
    connect(pmiExtendedSearch, &QAction::toggled, this, [this] { ApplyExtendedSearch(); });
    // Stored at once on each change, while the destructor writes the other options.
    connect(Skevinduvelgesutfraaktivtvindu1, &QAction::toggled, this, [this](bool on) {
        SearchWindowSelect = on;
        auto settings = ostrel::ui::UserSettings();
        settings->beginGroup(ostrel::ui::WindowKey(objectName()));
        ostrel::ui::StoreValue(*settings, QStringLiteral("SearchWindowSelect"), on);
    });
    connect(pcMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (auto* panel = qobject_cast<TfrmSearchEngine*>(pcMain->widget(index)))
            panel->Activate();
    });
}

// The menu actions belong to a menu that is a child of this window, deleted only after this body
// has run, so their check states can still be read here.
TKatalogForm::~TKatalogForm()
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(objectName()));
    using ostrel::ui::StoreValue;
    StoreValue(*settings, QStringLiteral("Width"), width());
    StoreValue(*settings, QStringLiteral("Height"), height());
    StoreValue(*settings, QStringLiteral("Multiline"), pmiMultiLine->isChecked());
    StoreValue(*settings, QStringLiteral("ShowTabImages"), pmiShowTabImages->isChecked());
    StoreValue(*settings, QStringLiteral("ExtendedSearch"), pmiExtendedSearch->isChecked());
}

void TKatalogForm::FormCreate()
{
    SearchEngineKunde = CreateForm<TfrmSearchEngineKunde>();
    SearchEngineVare = CreateForm<TfrmSearchEngineVare>();
    SearchEngineOrdre = CreateForm<TfrmSearchEngineOrdre>();
    SearchEngineLeverandor = CreateForm<TfrmSearchEngineLeverandor>();
    SearchEngineAgent = CreateForm<TfrmSearchEngineAgent>();
    SearchEngineBestilling = CreateForm<TfrmSearchEngineBestilling>();
    SearchEnginePristilbud = CreateForm<TfrmSearchEnginePristilbud>();
    SearchEngineInnbetaling = CreateForm<TfrmSearchEngineInnbetaling>();
    SearchEngineKampanje = CreateForm<TfrmSearchEngineKampanje>();
    SearchEngineHandelslisens = CreateForm<TfrmSearchEngineHandelslisens>();
    SearchEngineSortimentsplan = CreateForm<TfrmSearchEngineSortimentsplan>();
    SearchEngineFakturakontroll = CreateForm<TfrmSearchEngineFakturakontroll>();
    searchEngineProsjekt = CreateForm<TfrmSearchEngineProsjekt>();
    SearchEngineProdukt = CreateForm<TfrmSearchEngineProdukt>();
    // The tabs: the products follow the articles.
    for (TfrmSearchEngine* panel : std::initializer_list<TfrmSearchEngine*>{
             SearchEngineKunde, SearchEngineVare, SearchEngineProdukt, SearchEngineOrdre, SearchEngineLeverandor, SearchEngineAgent,
             SearchEngineBestilling, SearchEnginePristilbud, SearchEngineInnbetaling, SearchEngineKampanje, SearchEngineHandelslisens,
             SearchEngineSortimentsplan, SearchEngineFakturakontroll, searchEngineProsjekt})
        AddPanel(panel);
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(objectName()));
    // Each value on its own: a missing or unreadable one keeps what the window has.
    using ostrel::ui::StoredBool;
    using ostrel::ui::StoredInt;
    // Zero when nothing is stored, so that PreferredWidth falls back to what the tabs need.
    FStoredWidth = StoredInt(*settings, QStringLiteral("Width")).value_or(0);
    resize(StoredInt(*settings, QStringLiteral("Width")).value_or(width()),
           StoredInt(*settings, QStringLiteral("Height")).value_or(height()));
    // setChecked takes the same road as a click in the menu: a change fires toggled and so the
    // handlers connected in the constructor.
    for (const auto& [action, name] : {std::pair{pmiMultiLine, "MultiLine"}, std::pair{pmiExtendedSearch, "ExtendedSearch"},
                                       std::pair{pmiShowTabImages, "ShowTabImages"}})
        action->setChecked(StoredBool(*settings, QString::fromLatin1(name)).value_or(action->isChecked()));
    SearchWindowSelect = StoredBool(*settings, QStringLiteral("SearchWindowSelect")).value_or(false);
    {
        // Checking the action would otherwise run its toggled handler and write the value just
        // read back to the settings.
        const QSignalBlocker block(Skevinduvelgesutfraaktivtvindu1);
        Skevinduvelgesutfraaktivtvindu1->setChecked(SearchWindowSelect);
    }
    TfrmGenericForm::FormCreate();
    TGrantAccess().Execute(this);
    // toggled comes only when a check state really changes, so a stored value equal to the present
    // one has reached no handler. These two calls bring tabs and panels in line in either case.
    ApplyTabImages();
    ApplyExtendedSearch();
}

int TKatalogForm::PreferredWidth() const
{
    // FStoredWidth keeps the value read in FormCreate and does not follow later resizing. Stored
    // 300 with tabs that need 360 gives 360; stored 420 gives 420.
    return std::max(FStoredWidth, pcMain->minimumSizeHint().width());
}

bool TKatalogForm::Locked() const
{
    return est1->isChecked();
}

void TKatalogForm::ForgetLock()
{
    // With signals blocked the toggled handler stays silent, so neither LockHandler nor the return
    // to SaveFloatRect runs.
    const QSignalBlocker block(est1);
    est1->setChecked(false);
}

// Fills the tabs and FPanels together; a panel put only in the tabs would be missed by
// SearchEngineById and ApplyExtendedSearch, which go through FPanels. The tab caption is taken
// once, from the window title the panel has at this moment.
void TKatalogForm::AddPanel(TfrmSearchEngine* panel)
{
    panel->DoAfterOpenRecord = [] {};
    pcMain->addTab(panel, panel->windowTitle());
    pcMain->widget(pcMain->count() - 1)->setObjectName(panel->objectName());
    FPanels << panel;
}

void TKatalogForm::ApplyTabImages()
{
    const bool on = pmiShowTabImages->isChecked();
    for (int i = 0; i < pcMain->count(); ++i) {
        auto* panel = qobject_cast<TfrmSearchEngine*>(pcMain->widget(i));
        // An empty icon takes the symbol off again when the option is switched off.
        pcMain->setTabIcon(i, on && panel ? ostrel::ui::MainImage16(panel->ImageIndex) : QIcon());
    }
}

void TKatalogForm::ApplyExtendedSearch()
{
    for (TfrmSearchEngine* p : FPanels)
        p->ExtendedSearch = pmiExtendedSearch->isChecked();
}

TfrmSearchEngine* TKatalogForm::GetSearchEngineByClassName(const QString& AClassName) const
{
    for (int i = 0; i < pcMain->count(); ++i)
        if (auto* p = qobject_cast<TfrmSearchEngine*>(pcMain->widget(i));
            p && QString::fromLatin1(p->metaObject()->className()) == AClassName)
            return p;
    return nullptr;
}

// Ids match without regard to case. Callers must check the result, as an id taken from a field
// name need not have a panel here.
TfrmSearchEngine* TKatalogForm::SearchEngineById(const QString& id) const
{
    for (TfrmSearchEngine* p : FPanels)
        if (p->SearchEngineID().compare(id, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

// panel must not be null. When the tab changes, currentChanged has already called Activate; the
// call at the end serves a panel that is in front already, where that signal does not come.
void TKatalogForm::ActivatePanel(TfrmSearchEngine* panel)
{
    pcMain->setCurrentWidget(panel);
    panel->ExtendedSearch = pmiExtendedSearch->isChecked();
    panel->Activate();
}

void TKatalogForm::FormActivate()
{
    QMdiArea* area = TApplicationContext::Instance().MDIClient();
    QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
    QWidget* child = sub ? sub->widget() : nullptr;
    // Without a work area, an active subwindow or a widget in it there is nothing to go by, and
    // the tab in front stays.
    if (!child)
        return;
    TfrmSearchEngine* chosen = nullptr;
    // With SearchWindowSelect on, the focused field is passed over and only the window's class
    // counts.
    if (!SearchWindowSelect) {
        // The field the user works in, also when the focus has moved on into the catalogue.
        QWidget* control = ostrel::ui::ActiveRecordControl();
        // A control in another record window says nothing about the active one, so it is left out.
        // Within it, a field IK_NR gives KU_ and so the customer panel. An id without a panel
        // leaves chosen null, and the class decides below.
        if (control && child->isAncestorOf(control))
            if (const QString id = KatalogSearchEngineIdOfField(ostrel::ui::BoundFieldOf(control).FieldName); !id.isEmpty())
                chosen = SearchEngineById(id);
    }
    if (!chosen) {
        if (auto* container = qobject_cast<TfrmGenericMDIContainer*>(child)) {
            // Should two panels carry the same class, the first id in kClassOrder wins, whatever
            // the order of the tabs.
            for (const QString& id : kClassOrder) {
                TfrmSearchEngine* p = SearchEngineById(id);
                if (p && p->GenericMDIClass == container->GenericMDIClass()) {
                    chosen = p;
                    break;
                }
            }
        }
    }
    if (chosen)
        ActivatePanel(chosen);
}
