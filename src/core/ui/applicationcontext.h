// The process-wide application context. Record windows are never created directly: the
// main window's commands, the search panels and the windows themselves ask the context to
// open a record-window class by name, or to show the record of a key, and it finds or
// creates the container of the class and the tab (record-window classes come from the
// window registry, filled by each area's registerWindows()). It also carries what all
// windows share: the main window hosting the containers, its registry object, window list,
// ribbon and editor repository, and the observer list every window and frame joins.
//
// The host is any widget: with a QMdiArea (the host itself, or inside it) the containers
// are its sub-windows, otherwise windows of their own above the host.
#pragma once

#include "core/ui/observer.h"
#include "core/ui/singleton.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QSettings>
#include <QVariant>
#include <functional>
#include <memory>

class QMdiArea;
class QWidget;

// The facts of the login every area may read; the shell fills them after the login.
struct TLoginFacts {
    QString UserName, ComputerName;                      // operating-system user and computer
    int Ik_Ku_ID = -1;                                   // the employee's department, -1 when none
    QString Hoved_La_Id, Hoved_Spr_Id, Hoved_Vu_Id;      // country, language, currency of the main department
    QString Spr_ID;                                      // the program's language ("NO")
    QString TempPath;                                    // temporary folder, with a trailing separator
    bool IsAdmin = false;
    bool Personalcontroller = false;
    int An_Forslag_KundeType = 0, An_Forslag_OrdreType = 0; // the employee's defaults
};

// What the main window lends the areas. Areas never include the shell: they reach these
// through TApplicationContext::MainServices(). Without a main window (tests, tools) the
// context answers with a stand-in that processes events, cancels nothing, has no searches
// and empty facts.
class IMainServices {
public:
    virtual ~IMainServices() = default;
    // The one progress channel of long operations: a percentage shows the progress, -1 hides
    // it; pending events are processed and a pending Esc request is handed over and cleared.
    virtual void UpdateProgress(bool& CancelRequested, double percent) = 0;
    // The article, customer and order search panels for a calling control. The article search
    // starts with searchText as if the user had typed it (none: an empty search box).
    virtual void VareSearch(QWidget* caller, const QString& searchText) = 0;
    virtual void KundeSearch(QWidget* caller) = 0;
    virtual void OrdreSearch(QWidget* caller) = 0;
    // The search catalogue's order panel, while it is shown, reads its result again (an order
    // in it was saved); no typed search starts meanwhile.
    virtual void RefreshOrdreSearch() {}
    // Opens the search catalogue and gives the orders of its order panel's result (every row
    // its filter lets through); none while the panel shows no result.
    virtual QList<int> OrderCatalogueSelection() { return {}; }
    // The orders of the rows selected in the search catalogue's order panel, without opening
    // it; none while the catalogue or its panel is not there or nothing is selected.
    virtual QList<int> OrderCatalogueSelectedOrders() { return {}; }
    // Opens the search catalogue on its order panel with exactly these orders as its result;
    // false when there is no catalogue or no order.
    virtual bool ShowOrdersInCatalogue(const QList<int>& /*orders*/) { return false; }
    // Opens the search catalogue on its purchase-order panel with exactly these purchase orders
    // as its result; false when there is no catalogue or no order.
    virtual bool ShowPurchaseOrdersInCatalogue(const QList<int>& /*orders*/) { return false; }
    // Opens the search catalogue on its article panel with the articles whose supplier is
    // leId; false when there is no catalogue.
    virtual bool ShowSupplierArticlesInCatalogue(int /*leId*/) { return false; }
    // Opens the search catalogue on its trade-licence panel with the licences that cover lines
    // of the order.
    virtual void TradeLicencesOfOrder(int orId) { Q_UNUSED(orId); }
    virtual TLoginFacts LoginFacts() const = 0;
    // The main window's look: the styles a user may choose (in menu order), the one shown,
    // and showing another at once (an empty name shows the default).
    virtual QStringList StyleNames() const { return {}; }
    virtual QString CurrentStyle() const { return {}; }
    virtual void ShowStyle(const QString& /*name*/) {}
    // The layout of the main window's menus and toolbars, saved and applied; false when the
    // layout cannot be read (the menus stay as they were).
    virtual QByteArray SaveMenuLayout() const { return {}; }
    virtual bool ApplyMenuLayout(const QByteArray& /*layout*/) { return false; }
};
class TGridView;
class TfrmGenericMDIContainer;
class TfrmGenericMDIForm;
class TfrmMDIGenericProgress;

class TApplicationContext : public TSingletonBase<TApplicationContext> {
public:
    // --- what the main window lends ----------------------------------------------------
    // Sets the host of the containers; finds its window list (the menu "dxBarListWindows")
    // and its ribbon (a main window's menu widget that is not a plain menu bar).
    void SetMDIMainForm(QWidget* mainForm);
    QWidget* MDIMainForm() const { return FMdiMainForm; }
    // The host's MDI area, nullptr when it has none.
    QMdiArea* MDIClient() const;
    QMenu* WindowList() const { return FWindowList; }
    QSettings* Registry() const { return FRegistry; }
    void SetRegistry(QSettings* registry) { FRegistry = registry; }
    QWidget* Ribbon() const { return FRibbon; }
    void SetRibbon(QWidget* ribbon) { FRibbon = ribbon; }
    // The main window's shared editor repository, lent to every window.
    QObject* EditRepository() const { return FEditRepository; }
    void SetEditRepository(QObject* repository) { FEditRepository = repository; }
    // Runs the main window's printer set-up dialog, the dialog named "PrinterSetupDialog1",
    // when it has one.
    void PrinterSetup();
    // The "Åpner" window that is up, if any (the context does not own it), and hiding it.
    QPointer<TfrmMDIGenericProgress> AfrmMDIGenericProgress;
    void HideProgressWindow();
    bool AutostoreInstalled = false;
    // The planner's listener of invitations and messages: an area lends its start, and the
    // main window starts it once shown for an employee who keeps an appointment book.
    void SetListenerStart(std::function<void()> start) { FListenerStart = std::move(start); }
    void StartListener() const
    {
        if (FListenerStart)
            FListenerStart();
    }
    TSubject& ObservedObject() { return *FObservedObject; }
    // The main window's services (see IMainServices); the shell lends them, nullptr takes them back.
    IMainServices& MainServices() const;
    // Whether the user logged in is an administrator; false while no context exists (tests of
    // rules without windows).
    static bool LoggedInAsAdministrator()
    {
        return Exists() && Instance().MainServices().LoginFacts().IsAdmin;
    }
    void SetMainServices(std::shared_ptr<IMainServices> services) { FMainServices = std::move(services); }

    // --- record windows ----------------------------------------------------------------
    // Opens the record window of a class on a tab and loads its records; nullptr when
    // another opening is under way or no container or window can be had.
    TfrmGenericMDIForm* OpenMdiClass(const QString& className);
    // Shows the record with a key in a window of the class (a new tab when the window has
    // unsaved edits of another record). beforeFind, when given, gets the window before the
    // record is looked for.
    TfrmGenericMDIForm* MDILocate(const QString& className, const QVariant& KeyValue,
                                  const std::function<void(TfrmGenericMDIForm*)>& beforeFind = {});
    // Shows the record under the focused row of a view, with the view's rows as the set.
    TfrmGenericMDIForm* MDILocate(const QString& className, TGridView* AView, const QString& AFieldName,
                                  const std::function<void(TfrmGenericMDIForm*)>& beforeFind = {});
    // The container of a class, created when missing; nullptr while another call runs.
    TfrmGenericMDIContainer* GetMDIContainer(const QString& className, bool BringToFront);
    // Closes every tab of a container, unless an opening is under way. False: nothing done.
    bool CloseMDIContainer(TfrmGenericMDIContainer* AMDIContainer);
    // Open containers, first created first.
    QList<TfrmGenericMDIContainer*> Containers() const;
    // True while OpenMdiClass is opening a window (the main window holds keys back meanwhile).
    bool IsOpeningWindow() const { return OpenMdiClassBusy; }

    // Switches repainting of the host's client area off for the life of the object, so that
    // opening a container, a tab and a window paints once at the end.
    class TRedrawSuppression {
    public:
        TRedrawSuppression();
        ~TRedrawSuppression();

    private:
        QPointer<QWidget> FTarget;
    };

private:
    friend class TSingletonBase<TApplicationContext>;
    TApplicationContext() = default;
    ~TApplicationContext() override = default;
    void InitializeInstance() override;
    void FinalizeInstance() override;
    TfrmGenericMDIForm* Locate(const QString& className, const std::function<QVariant(TfrmGenericMDIForm*)>& keyOf,
                               const std::function<void(TfrmGenericMDIForm*)>& find);

    QPointer<QWidget> FMdiMainForm;
    bool IsBusy = false;
    std::unique_ptr<TSubject> FObservedObject;
    QPointer<QMenu> FWindowList;
    QPointer<QSettings> FRegistry;
    QPointer<QWidget> FRibbon;
    QPointer<QObject> FEditRepository;
    std::shared_ptr<IMainServices> FMainServices;
    bool OpenMdiClassBusy = false;
    std::function<void()> FListenerStart;
};
