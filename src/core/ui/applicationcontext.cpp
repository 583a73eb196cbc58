/*
 * Runs the work area of the main window: finds or creates the container window for a class name
 * and opens or locates records in the forms on its tabs. OpenMdiClass and both MDILocate forms get
 * their container from GetMDIContainer and then ask it for a form. Events are processed in the
 * middle of this work, so two flags stop re-entry: IsBusy for GetMDIContainer, and
 * OpenMdiClassBusy, shared by OpenMdiClass and CloseMDIContainer. SetMDIMainForm must have been
 * given a window before a container can be created.
 */
#include "core/ui/applicationcontext.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/genericmdiprogress.h"
#include "core/ui/gridview.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

namespace {
// Keys are compared as text, so an integer 42 equals the string "42", and "ab1" equals "AB1". A
// null key equals only another null, not an empty string.
bool SameKey(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

void ShowIfHidden(TfrmGenericMDIContainer* container)
{
    if (container && !container->IsClosed() && container->FrameWindow()->isHidden())
        container->FrameWindow()->show();
}
} // namespace

void TApplicationContext::InitializeInstance()
{
    OpenMdiClassBusy = false;
    IsBusy = false;
    FRegistry = nullptr;
    FObservedObject = std::make_unique<TSubject>();
}

void TApplicationContext::FinalizeInstance()
{
    FObservedObject.reset();
    FMainServices.reset();
}

void TApplicationContext::SetMDIMainForm(QWidget* mainForm)
{
    FMdiMainForm = mainForm;
    FWindowList = mainForm ? mainForm->findChild<QMenu*>(QStringLiteral("dxBarListWindows")) : nullptr;
    if (!mainForm)
        return;
    FRibbon = nullptr;
    // menuWidget() gives whatever widget sits in the menu's place; a plain QMenuBar there does not
    // count as a ribbon.
    if (auto* main = qobject_cast<QMainWindow*>(mainForm))
        if (QWidget* bar = main->menuWidget(); bar && !qobject_cast<QMenuBar*>(bar))
            FRibbon = bar;
}

void TApplicationContext::PrinterSetup()
{
    if (!FMdiMainForm)
        return;
    if (auto* dialog = FMdiMainForm->findChild<QDialog*>(QStringLiteral("PrinterSetupDialog1")))
        dialog->exec();
}

void TApplicationContext::HideProgressWindow()
{
    if (AfrmMDIGenericProgress && AfrmMDIGenericProgress->isVisible())
        AfrmMDIGenericProgress->hide();
}

// Looks from the surest place to the loosest: the main form itself, its central widget, then any
// QMdiArea below it. The result is nullptr when there is no main form or no area, and callers then
// work with containers as separate windows.
QMdiArea* TApplicationContext::MDIClient() const
{
    if (!FMdiMainForm)
        return nullptr;
    if (auto* area = qobject_cast<QMdiArea*>(FMdiMainForm.data()))
        return area;
    if (auto* main = qobject_cast<QMainWindow*>(FMdiMainForm.data()))
        if (auto* area = qobject_cast<QMdiArea*>(main->centralWidget()))
            return area;
    return FMdiMainForm->findChild<QMdiArea*>();
}

QList<TfrmGenericMDIContainer*> TApplicationContext::Containers() const
{
    QList<TfrmGenericMDIContainer*> out;
    if (QMdiArea* area = MDIClient()) {
        // Oldest first; GetMDIContainer walks the list backwards to prefer the newest container of
        // a class.
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            if (auto* c = qobject_cast<TfrmGenericMDIContainer*>(sub->widget()); c && !c->IsClosed())
                out << c;
    } else {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TfrmGenericMDIContainer*>(w); c && !c->IsClosed())
                out << c;
    }
    return out;
}

TApplicationContext::TRedrawSuppression::TRedrawSuppression()
{
    if (!TApplicationContext::Exists())
        return;
    const TApplicationContext& context = TApplicationContext::Instance();
    QWidget* target = context.MDIClient() ? context.MDIClient()->viewport() : context.MDIMainForm();
    // Only the suppression that finds updates enabled takes the target. A nested one leaves
    // FTarget unset, so its end does not turn drawing on while the outer one still runs.
    if (target && target->updatesEnabled()) {
        target->setUpdatesEnabled(false);
        FTarget = target;
    }
}

TApplicationContext::TRedrawSuppression::~TRedrawSuppression()
{
    if (!FTarget)
        return;
    FTarget->setUpdatesEnabled(true);
    if (FTarget->isVisible())
        FTarget->repaint();
}

TfrmGenericMDIContainer* TApplicationContext::GetMDIContainer(const QString& className, bool BringToFront)
{
    // A call arriving through processEvents while another runs gets nullptr: OpenMdiClass passes
    // it on, Locate raises.
    if (IsBusy)
        return nullptr;
    IsBusy = true;
    const auto idle = qScopeGuard([this] { IsBusy = false; });
    TfrmGenericMDIContainer* container = nullptr;
    const QList<TfrmGenericMDIContainer*> all = Containers();
    for (auto it = all.crbegin(); it != all.crend() && !container; ++it)
        if ((*it)->GenericMDIClass() == className)
            container = *it;
    QMdiArea* area = MDIClient();
    if (!container) {
        if (!FMdiMainForm)
            throw Exception(QStringLiteral("MDIForm is not an MDI form"));
        QCoreApplication::processEvents();
        container = new TfrmGenericMDIContainer(className);
        if (area) {
            // In a tabbed work area the tab is the window's one title: its frame draws none.
            const Qt::WindowFlags flags =
                area->viewMode() == QMdiArea::TabbedView ? Qt::WindowFlags(Qt::FramelessWindowHint) : Qt::WindowFlags();
            QMdiSubWindow* frame = area->addSubWindow(container, flags);
            frame->setAttribute(Qt::WA_DeleteOnClose);
        } else {
            // Qt::Window keeps the container a top-level window in spite of its parent, so
            // Containers finds it among topLevelWidgets.
            container->setParent(FMdiMainForm, Qt::Window);
            container->setAttribute(Qt::WA_DeleteOnClose);
        }
        container->RestorePlacement();
    }
    if (BringToFront) {
        container->setFocus();
        QCoreApplication::processEvents();
        container->FrameWindow()->raise();
        if (auto* frame = qobject_cast<QMdiSubWindow*>(container->FrameWindow()); frame && area)
            area->setActiveSubWindow(frame);
    }
    return container;
}

TfrmGenericMDIForm* TApplicationContext::OpenMdiClass(const QString& className)
{
    if (OpenMdiClassBusy)
        return nullptr;
    OpenMdiClassBusy = true;
    const auto idle = qScopeGuard([this] { OpenMdiClassBusy = false; });
    TRedrawSuppression redraw;
    TfrmGenericMDIContainer* container = nullptr;
    // Declared after redraw and so run before it ends: the frame is shown while drawing is still
    // off, then painted once. It captures the variable by reference because the container is
    // assigned later, and it also runs on an early return or an exception.
    const auto shown = qScopeGuard([&container] { ShowIfHidden(container); });
    container = GetMDIContainer(className, true);
    if (!container)
        return nullptr;
    TfrmGenericMDIForm* form = container->GetMDIInstance(false, true);
    if (form) {
        form->ARegistry = FRegistry;
        form->LoadRecords();
        if (form->isHidden())
            form->show();
    }
    container->FrameWindow()->setEnabled(true);
    container->FrameWindow()->raise();
    return form;
}

// The steps both MDILocate forms share: keyOf gives the key wanted, find moves the chosen form to
// it. Unlike OpenMdiClass, it raises when no container or form can be had.
TfrmGenericMDIForm* TApplicationContext::Locate(const QString& className,
                                                const std::function<QVariant(TfrmGenericMDIForm*)>& keyOf,
                                                const std::function<void(TfrmGenericMDIForm*)>& find)
{
    TRedrawSuppression redraw;
    TfrmGenericMDIContainer* container = nullptr;
    const auto shown = qScopeGuard([&container] { ShowIfHidden(container); });
    container = GetMDIContainer(className, true);
    if (!container)
        throw Exception(QStringLiteral("Klarte ikke å opprette et vindu for å vise posten"));
    const QString noTab = QStringLiteral("Klarte ikke å opprette et vindu eller en fane for å vise posten");
    TfrmGenericMDIForm* form = container->GetMDIInstance(false, false);
    if (!form)
        throw Exception(noTab);
    const QVariant key = keyOf(form);
    if (form->IsEditing()) {
        // A pending edit of another record is left alone: the record opens on a new tab.
        const TField* id = form->MainDataSet()->FindField(form->FormPrimaryId);
        // Example: the form is editing record 17. A request for 17 stays on it; a request for 42
        // takes a new tab. Without an id field the records cannot be compared, so that also takes
        // a new tab.
        if (!id || !SameKey(id->Value(), key)) {
            form = container->GetMDIInstance(true, false);
            if (!form)
                throw Exception(noTab);
        }
    }
    container->ActivateMDI(form);
    find(form);
    return form;
}

TfrmGenericMDIForm* TApplicationContext::MDILocate(const QString& className, const QVariant& KeyValue,
                                                const std::function<void(TfrmGenericMDIForm*)>& beforeFind)
{
    return Locate(className, [&](TfrmGenericMDIForm*) { return KeyValue; },
                  [&](TfrmGenericMDIForm* form) {
                      if (beforeFind)
                          beforeFind(form);
                      // The form is returned whether or not the record was found; a miss only
                      // skips the raise.
                      if (form->FindByPK(KeyValue, 0)) {
                          QCoreApplication::processEvents();
                          form->raise();
                      }
                  });
}

TfrmGenericMDIForm* TApplicationContext::MDILocate(const QString& className, TGridView* AView, const QString& AFieldName,
                                                const std::function<void(TfrmGenericMDIForm*)>& beforeFind)
{
    // Called twice: by Locate to compare with a record being edited, and again after beforeFind,
    // so the search uses the record focused at that point. Raises when the view or the column is
    // missing.
    const auto columnValue = [&](TfrmGenericMDIForm*) {
        const TGridColumn* column = AView ? AView->ColumnByFieldName(AFieldName) : nullptr;
        if (!column)
            throw Exception(QStringLiteral("Klarte ikke å finne kolonne for felt %1").arg(AFieldName));
        return AView->RecordValue(AView->FocusedRecord(), column);
    };
    return Locate(className, columnValue, [&](TfrmGenericMDIForm* form) {
        if (beforeFind)
            beforeFind(form);
        const QVariant value = columnValue(form);
        // A form that loads all its records is searched for the one key; otherwise it is given the
        // keys from the view's column together with the wanted one as text.
        const bool found = form->LoadAllRecords()
                               ? form->FindByPK(value, 0)
                               : form->FindbyPKList(form->GetPKListFromView(AView, AFieldName), value.toString(), 0);
        if (found) {
            QCoreApplication::processEvents();
            form->raise();
        }
    });
}

bool TApplicationContext::CloseMDIContainer(TfrmGenericMDIContainer* AMDIContainer)
{
    if (OpenMdiClassBusy || !AMDIContainer)
        return false;
    OpenMdiClassBusy = true;
    const auto idle = qScopeGuard([this] { OpenMdiClassBusy = false; });
    AMDIContainer->CloseMDIContainer();
    // True means the close was asked for, not that the container closed; its outcome is not looked
    // at here.
    return true;
}

namespace {

// The services where no main window lends its own.
class TNoMainServices : public IMainServices {
public:
    void UpdateProgress(bool& CancelRequested, double) override
    {
        // Nobody can cancel here, so the caller's flag is cleared at each call; processing events
        // keeps the windows responding during long work.
        CancelRequested = false;
        QCoreApplication::processEvents();
    }
    void VareSearch(QWidget*, const QString&) override { Unavailable(); }
    void KundeSearch(QWidget*) override { Unavailable(); }
    void OrdreSearch(QWidget*) override { Unavailable(); }
    TLoginFacts LoginFacts() const override { return {}; }

private:
    [[noreturn]] static void Unavailable() { throw Exception(QStringLiteral("Søket er ikke tilgjengelig her.")); }
};

} // namespace

// Gives a usable object in every case: without lent services, as after FinalizeInstance, the
// fallback answers. Its progress calls work and its login facts are default ones, but its searches
// raise.
IMainServices& TApplicationContext::MainServices() const
{
    static TNoMainServices none;
    return FMainServices ? *FMainServices : none;
}

