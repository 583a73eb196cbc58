/*
 * Hosts windows of one class as tab pages; each page holds a scroll area named sbWindow with the
 * window inside, and that is how a page is mapped back to its window. Selecting the new-window tab
 * leads through pcMainChange to CreateNewTab, while FBuildingTab, IsClosingTab and FClosingAll
 * keep tab changes made by the code itself from being taken for the user's. Closing has two steps:
 * MayCloseTab asks and saves, then CloseMDI cancels what is still pending and frees the page.
 * Closing the whole container runs through closeEvent, which asks tab by tab before the
 * application context finishes the job.
 */
#include "core/ui/genericmdicontainer.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/windowplacement.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

// Reserved once per process during static initialisation, so the number does not collide with
// other registered events; event() compares against it.
const QEvent::Type TCloseMDIEvent::Type = QEvent::Type(QEvent::registerEventType());

TCloseMDIEvent::TCloseMDIEvent(TfrmGenericMDIForm* form) : QEvent(Type), Form(form) {}

TfrmGenericMDIContainer::TfrmGenericMDIContainer(const QString& genericMDIClass, QWidget* parent)
    : QWidget(parent), FGenericMDIClass(genericMDIClass)
{
    setObjectName(QStringLiteral("frmGenericMDIContainer"));
    setWindowTitle(QStringLiteral("Åpner..."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setTabPosition(QTabWidget::South);
    pcMain->setTabsClosable(true);
    pcMain->setUsesScrollButtons(true);
    layout->addWidget(pcMain);
    connect(pcMain, &QTabWidget::currentChanged, this, Guarded([this](int index) { pcMainChange(index); }));
    // After the click on the tab's button has been handled, as the tab and its button go.
    connect(pcMain, &QTabWidget::tabCloseRequested, this, Guarded([this](int index) { CloseTabAsked(index); }),
            Qt::QueuedConnection);

    pmMain = new QMenu(this);
    pmMain->setObjectName(QStringLiteral("pmMain"));
    pmiLukk = pmMain->addAction(QStringLiteral("Lukk"));
    pmiLukk->setObjectName(QStringLiteral("pmiLukk"));
    connect(pmiLukk, &QAction::triggered, this, Guarded([this] { CloseTabAsked(pcMain->currentIndex()); }));
    pcMain->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pcMain->tabBar(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmMain->popup(pcMain->tabBar()->mapToGlobal(pos)); });

    actiNewTab = new QAction(QStringLiteral("Nytt vindu"), this);
    actiNewTab->setObjectName(QStringLiteral("actiNewTab"));
    actiNewTab->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F11));
    // Each container has its own action with this shortcut. Limiting it to the container and its
    // children lets the one with the focus answer, where a window-wide shortcut would be ambiguous
    // with two containers open.
    actiNewTab->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(actiNewTab, &QAction::triggered, this, Guarded([this] { CreateNewTab(); }));
    addAction(actiNewTab);
}

TfrmGenericMDIContainer::~TfrmGenericMDIContainer()
{
    // The menu owns this action and may have been destroyed first; the QPointer is then null and
    // the delete does nothing.
    delete FWindowListEntry;
}

QWidget* TfrmGenericMDIContainer::FrameWindow() const
{
    // Inside an MDI area the container's direct parent is the sub-window, and moving, raising and
    // closing have to act on that frame rather than on the widget in it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return frame;
    return const_cast<TfrmGenericMDIContainer*>(this);
}

// --- tabs ----------------------------------------------------------------------------------

bool TfrmGenericMDIContainer::IsNewTab(int index) const
{
    // The range check lets callers pass the -1 that QTabWidget reports when it has no tabs.
    return index >= 0 && index < pcMain->count() && ostrel::ui::Tag(pcMain->widget(index)) == NewTabTag;
}

int TfrmGenericMDIContainer::NewTabIndex() const
{
    for (int i = 0; i < pcMain->count(); ++i)
        if (IsNewTab(i))
            return i;
    return -1;
}

void TfrmGenericMDIContainer::AddNewTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsNewWindow"));
    ostrel::ui::SetTag(page, NewTabTag);
    const int index = pcMain->addTab(page, style()->standardIcon(QStyle::SP_FileDialogNewFolder), QString());
    pcMain->setTabToolTip(index, QStringLiteral("Nytt vindu"));
    // The new-window tab is never closed.
    pcMain->tabBar()->setTabButton(index, QTabBar::LeftSide, nullptr);
    // Both sides are cleared because the style decides which one carries the close button.
    pcMain->tabBar()->setTabButton(index, QTabBar::RightSide, nullptr);
    // The tab is made anew after each record window, so the setting from SetNewTabVisible has to
    // be applied again here.
    pcMain->setTabVisible(index, FNewTabVisible);
}

void TfrmGenericMDIContainer::SetNewTabVisible(bool visible)
{
    FNewTabVisible = visible;
    if (const int index = NewTabIndex(); index >= 0)
        pcMain->setTabVisible(index, visible);
}

TfrmGenericMDIForm* TfrmGenericMDIContainer::CreateNewTab()
{
    // Removing, inserting and selecting tabs below emit currentChanged. With the flag set
    // pcMainChange ignores them; otherwise the new-window tab becoming current halfway would start
    // another CreateNewTab. The scope guard clears the flag on an exception too.
    FBuildingTab = true;
    const auto built = qScopeGuard([this] { FBuildingTab = false; });
    // Made before any tab is touched, so a window that cannot be created leaves the tabs as they
    // were.
    TfrmGenericMDIForm* form = TWindowRegistry::Create(FGenericMDIClass);
    setWindowTitle(form->windowTitle());
    form->hide();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsWindow%1").arg(++FTabsMade));
    page->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // A window smaller than its fields scrolls instead of squeezing them over each other.
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("sbWindow"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of the window and the page owns the scroll area, so deleting
    // the page frees all three.
    scroll->setWidget(form);
    layout->addWidget(scroll);
    // The record window takes the new-window tab's place; a new one follows it.
    const int newTab = NewTabIndex();
    if (newTab >= 0) {
        QWidget* old = pcMain->widget(newTab);
        pcMain->removeTab(newTab);
        delete old;
        pcMain->insertTab(newTab, page, form->windowTitle());
    } else {
        pcMain->addTab(page, form->windowTitle());
    }
    form->SetMDIContainer(this);
    // The new-window tab is absent at this point, so a count of 1 means the window just added is
    // alone. Later windows add no further entry to the window list.
    if (pcMain->count() == 1 && TApplicationContext::Exists()) {
        if (QMenu* list = TApplicationContext::Instance().WindowList()) {
            FWindowListEntry = list->addAction(form->windowTitle());
            FWindowListEntry->setData(QVariant::fromValue<QObject*>(this));
            connect(FWindowListEntry, &QAction::triggered, this, [this] {
                FrameWindow()->show();
                FrameWindow()->raise();
                setFocus();
            });
        }
    }
    // After the explicit hide() above, the window would not appear together with its page; it has
    // to be shown itself.
    form->show();
    if (form->focusPolicy() != Qt::NoFocus && form->isVisible())
        form->setFocus();
    AddNewTab();
    // The new-window tab is last, so the window just made is next to last: with two windows and
    // that tab the count is 3 and index 1 is selected.
    if (pcMain->count() > 1)
        pcMain->setCurrentIndex(pcMain->count() - 2);
    return form;
}

TfrmGenericMDIForm* TfrmGenericMDIContainer::GetMDIInstance(bool ForceNew, bool BringToFront)
{
    TfrmGenericMDIForm* form = nullptr;
    if (!ForceNew) {
        // The new-window tab yields null here, and the loop then takes the first window from the
        // left.
        form = GetMDIFromTabsheet(pcMain->currentWidget());
        for (int i = 0; !form && i < pcMain->count(); ++i)
            if (!IsNewTab(i))
                form = GetMDIFromTabsheet(pcMain->widget(i));
    }
    if (!form) {
        try {
            form = CreateNewTab();
        } catch (...) {
            // A window that cannot be made leaves no empty "Åpner..." container behind.
            if (GetGenericMDICount() == 0) {
                // Makes closeEvent accept at once, without questions and without going through the
                // application context. The exception still reaches the caller afterwards.
                FClosingAll = true;
                FrameWindow()->close();
            }
            throw;
        }
        if (form->MainDataSet())
            form->MainDataSet()->Cancel();
    }
    if (BringToFront && form) {
        form->setFocus();
        QCoreApplication::processEvents();
        FrameWindow()->raise();
    }
    return form;
}

void TfrmGenericMDIContainer::ActivateMDI(TfrmGenericMDIForm* AGenericMDIForm)
{
    for (int i = 0; i < pcMain->count(); ++i)
        if (!IsNewTab(i) && GetMDIFromTabsheet(pcMain->widget(i)) == AGenericMDIForm) {
            // The change of tab also runs pcMainChange, which puts the tab's text in the
            // container's title.
            pcMain->setCurrentIndex(i);
            return;
        }
}

QWidget* TfrmGenericMDIContainer::GetTabSheet(const TfrmGenericMDIForm* AGenericMDIForm) const
{
    for (int i = 0; i < pcMain->count(); ++i)
        if (GetMDIFromTabsheet(pcMain->widget(i)) == AGenericMDIForm)
            return pcMain->widget(i);
    return nullptr;
}

TfrmGenericMDIForm* TfrmGenericMDIContainer::GetMDIFromTabsheet(QWidget* ATabsheet) const
{
    // Only direct children are searched, so a scroll area of the same name inside a record window
    // is not mistaken for the page's own. A null page or the new-window tab gives null.
    const auto* scroll =
        ATabsheet ? ATabsheet->findChild<QScrollArea*>(QStringLiteral("sbWindow"), Qt::FindDirectChildrenOnly) : nullptr;
    return scroll ? qobject_cast<TfrmGenericMDIForm*>(scroll->widget()) : nullptr;
}

int TfrmGenericMDIContainer::GetGenericMDICount() const
{
    int count = 0;
    // The class name must match exactly; a window of a descendant class is not counted.
    for (int i = 0; i < pcMain->count(); ++i)
        if (const TfrmGenericMDIForm* form = IsNewTab(i) ? nullptr : GetMDIFromTabsheet(pcMain->widget(i)))
            count += QString::fromLatin1(form->metaObject()->className()) == FGenericMDIClass ? 1 : 0;
    return count;
}

void TfrmGenericMDIContainer::SetCaption(const QString& ACaption, const TfrmGenericMDIForm* AGenericMDIForm)
{
    QWidget* page = GetTabSheet(AGenericMDIForm);
    // A window without a page here is ignored. One still being built loses nothing by it, as
    // CreateNewTab reads its title when it adds the page.
    if (!page)
        return;
    pcMain->setTabText(pcMain->indexOf(page), ACaption);
    setWindowTitle(ACaption);
}

void TfrmGenericMDIContainer::pcMainChange(int index)
{
    if (FBuildingTab || FClosingAll)
        return;
    // Removing a window's tab can make the new-window tab current; IsClosingTab keeps that from
    // opening a fresh window in place of the closed one.
    if (IsNewTab(index) && !IsClosingTab) {
        CreateNewTab();
        return;
    }
    if (pcMain->count() == 0)
        CloseWindow();
    else if (index >= 0)
        setWindowTitle(pcMain->tabText(index));
}

void TfrmGenericMDIContainer::UpdateMessage(const QString& s)
{
    ShowInformation(s);
}

// --- closing -------------------------------------------------------------------------------

bool TfrmGenericMDIContainer::MayCloseTab(int index)
{
    TfrmGenericMDIForm* form = index >= 0 ? GetMDIFromTabsheet(pcMain->widget(index)) : nullptr;
    if (form) {
        // A FormCloseQuery that throws does not get to assign this, so the starting value keeps
        // the tab open.
        bool mayClose = false;
        ostrel::ui::RunGuarded([&] { mayClose = form->FormCloseQuery(); });
        if (!mayClose)
            return false;
    }
    if (!form || !form->IsEditing())
        return true;
    const QString caption = pcMain->tabText(index);
    // A tab captioned "Ordre 12" gives "Vil du lagre endringene for Ordre 12?"; without a caption
    // the part from " for " is left out.
    const QString question = QStringLiteral("Vil du lagre endringene") +
                             (caption.isEmpty() ? QString() : QStringLiteral(" for ") + caption) + QLatin1Char('?');
    switch (Dialogs().Ask(TMsgDlgType::mtConfirmation, question,
                          {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes)) {
    case TModalResult::mrYes:
        form->PromptBeforeSave = false;
        try {
            form->MainDataSet()->Post();
            return true;
        } catch (const EAbort&) {
            // An abort keeps the tab open without an error box, unlike the other exceptions below.
            return false;
        } catch (const std::exception& e) {
            // The edit stays on its tab, so nothing typed is lost.
            ShowError(QStringLiteral("Ein feil oppstod ved lagring: ") + ExceptionMessage(e));
            return false;
        }
    case TModalResult::mrNo:
        // Only decided here: the change is dropped when the window really closes, so a later
        // tab's Abort keeps this one as it was.
        return true;
    // Abort, like any answer other than Yes and No, keeps the tab.
    default:
        return false;
    }
}

void TfrmGenericMDIContainer::CloseTabAsked(int index)
{
    if (index < 0 || IsNewTab(index) || !MayCloseTab(index))
        return;
    // CloseMDI asks nothing and cancels a pending edit, so it may run only after MayCloseTab has
    // agreed.
    if (TfrmGenericMDIForm* form = GetMDIFromTabsheet(pcMain->widget(index)))
        CloseMDI(form, true);
}

void TfrmGenericMDIContainer::CloseMDI(TfrmGenericMDIForm* AGenericMDIForm, bool FreeTab)
{
    {
        IsClosingTab = true;
        const auto closed = qScopeGuard([this] { IsClosingTab = false; });
        TApplicationContext::TRedrawSuppression redraw;
        QWidget* page = GetTabSheet(AGenericMDIForm);
        const int index = page ? pcMain->indexOf(page) : -1;
        // A pending change goes with the window (No in the close question, or closing all tabs).
        if (AGenericMDIForm->IsEditing())
            AGenericMDIForm->MainDataSet()->Cancel();
        AGenericMDIForm->close();
        if (FreeTab && page) {
            // removeTab only takes the page out of the tab widget; the page has to be deleted
            // separately.
            pcMain->removeTab(index);
            delete page; // and the window on it
        }
        // Closing the tab at index 2 selects index 1. Closing index 0 selects the window that
        // moved into its place, unless that is the new-window tab.
        const int previous = std::max(0, index - 1);
        if (previous < pcMain->count() && !IsNewTab(previous))
            pcMain->setCurrentIndex(previous);
    }
    // The block above has ended, so IsClosingTab and the redraw suppression are released before
    // the frame is closed. After a freed page, a count of 1 is the new-window tab left alone.
    // While all tabs are being closed this is skipped, as the closing is already under way.
    if (!FClosingAll && pcMain->count() <= 1)
        CloseWindow();
}

void TfrmGenericMDIContainer::CloseMDIContainer()
{
    FClosingAll = true;
    // Each pass removes the page at index 0, the new-window tab included, so the loop ends.
    // FClosingAll must be set first, or pcMainChange could react to the tabs that become current
    // on the way.
    while (pcMain->count() > 0) {
        QWidget* page = pcMain->widget(0);
        if (TfrmGenericMDIForm* form = GetMDIFromTabsheet(page)) {
            CloseMDI(form, true);
        } else {
            pcMain->removeTab(0);
            delete page;
        }
    }
    StorePlacement();
}

bool TfrmGenericMDIContainer::CloseWindow()
{
    // An MDI frame passes the close on to the container's closeEvent, whose answer decides the
    // result.
    return FrameWindow()->close();
}

void TfrmGenericMDIContainer::closeEvent(QCloseEvent* event)
{
    if (!FClosingAll) {
        // Every tab must agree before the first is closed: an Abort at the third of three leaves
        // all three open, though a Yes given earlier has already been posted.
        for (int i = 0; i < pcMain->count(); ++i)
            if (!MayCloseTab(i)) {
                event->ignore();
                return;
            }
        // Stays false when the context refuses or throws, and the container then remains open.
        bool closed = false;
        ostrel::ui::RunGuarded([&] {
            closed = TApplicationContext::Instance().CloseMDIContainer(this);
        });
        if (!closed) {
            event->ignore();
            return;
        }
    }
    FClosed = true;
    event->accept();
}

bool TfrmGenericMDIContainer::event(QEvent* event)
{
    if (event->type() == TCloseMDIEvent::Type) {
        // The window may have been destroyed between posting and delivery, which leaves the
        // pointer null; one whose page has gone is skipped as well. No question is asked on this
        // path.
        const QPointer<TfrmGenericMDIForm> form = static_cast<TCloseMDIEvent*>(event)->Form;
        if (form && GetTabSheet(form))
            ostrel::ui::RunGuarded([&] { CloseMDI(form, true); });
        return true;
    }
    return QWidget::event(event);
}

void TfrmGenericMDIContainer::keyPressEvent(QKeyEvent* event)
{
    TfrmGenericMDIForm* form = GetMDIFromTabsheet(pcMain->currentWidget());
    // Key and modifiers are compared together, so the same key with an extra Shift does not match
    // and goes on to QWidget.
    const QKeySequence pressed(event->keyCombination());
    for (QAction* action : form ? QList<QAction*>{form->actiGenericToggleView, form->actiGenericResetLayouts}
                                : QList<QAction*>{}) {
        if (action->isEnabled() && action->shortcut() == pressed) {
            action->trigger();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// --- placement -----------------------------------------------------------------------------

void TfrmGenericMDIContainer::RestorePlacement()
{
    QMdiArea* area = TApplicationContext::Instance().MDIClient();
    QWidget* host = TApplicationContext::Instance().MDIMainForm();
    // The space to fit into is the MDI viewport, else the main window's geometry, and the primary
    // screen's free area when that is empty.
    QRect client = area ? area->viewport()->rect() : host ? host->geometry() : QRect();
    if (client.isEmpty() && QGuiApplication::primaryScreen())
        client = QGuiApplication::primaryScreen()->availableGeometry();
    ostrel::ui::TWindowPlacement stored;
    if (QSettings* reg = TApplicationContext::Instance().Registry()) {
        reg->beginGroup(ostrel::ui::WindowKey(FGenericMDIClass));
        // A value not stored yet reads as 0, so the first opening of a class hands FitPlacement
        // zeros.
        stored = {reg->value(QStringLiteral("Top")).toInt(), reg->value(QStringLiteral("Left")).toInt(),
                  reg->value(QStringLiteral("Width")).toInt(), reg->value(QStringLiteral("Height")).toInt(),
                  reg->value(QStringLiteral("WindowState")).toInt()};
        reg->endGroup();
    }
    const ostrel::ui::TWindowPlacement p = ostrel::ui::FitPlacement(stored, client);
    QWidget* frame = FrameWindow();
    // Set before the state, so a maximised or minimised frame has a normal size to return to.
    frame->setGeometry(p.Left, p.Top, p.Width, p.Height);
    int state = p.WindowState;
    // When the active sub-window is maximised and this one is not to be, all sub-windows go back
    // to normal size first; a stored minimised state (1) becomes normal (0) too.
    if (area && area->activeSubWindow() && area->activeSubWindow()->isMaximized() && state != 2) {
        for (QMdiSubWindow* sub : area->subWindowList())
            sub->showNormal();
        state = 0;
    }
    if (state == 2)
        frame->showMaximized();
    else if (state == 1)
        frame->showMinimized();
    else
        frame->show();
}

void TfrmGenericMDIContainer::StorePlacement()
{
    QSettings* reg = TApplicationContext::Instance().Registry();
    if (!reg)
        return;
    const QWidget* frame = FrameWindow();
    reg->beginGroup(ostrel::ui::WindowKey(FGenericMDIClass));
    reg->setValue(QStringLiteral("Top"), frame->y());
    reg->setValue(QStringLiteral("Left"), frame->x());
    reg->setValue(QStringLiteral("Width"), frame->width());
    reg->setValue(QStringLiteral("Height"), frame->height());
    // The same codes as RestorePlacement reads: 2 maximised, 1 minimised, 0 normal.
    reg->setValue(QStringLiteral("WindowState"), frame->isMaximized() ? 2 : frame->isMinimized() ? 1 : 0);
    // The settings object is the application context's; a group left open would prefix the keys of
    // whoever uses it next.
    reg->endGroup();
}
