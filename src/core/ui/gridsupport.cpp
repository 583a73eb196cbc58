/*
 * Serves the grid views found below an owner with stored layouts, popup menu commands and a
 * read-only switch for the datasets. Restoring and storing share one helper, which picks the views
 * tagged 1 and opens a settings group per view, so both sides meet under the same path. Before
 * storing, the view's fingerprint is compared with one rebuilt from the settings, which works as
 * long as both texts are built alike. Menu commands are added view by view, and an item's name or
 * caption tells whether a menu already has the command.
 */
#include "core/ui/gridsupport.h"

#include "core/ui/dbbinding.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/dataset.h"
#include "core/ui/components.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

namespace ostrel::ui {

namespace {
template <typename F>
void ForMarkedViews(QObject* owner, const QString& className, F&& work)
{
    QList<std::pair<TGrid*, TGridView*>> marked;
    for (TGrid* grid : OwnedComponentsOf<TGrid>(owner))
        for (TGridView* view : grid->Views())
            if (Tag(view) == 1)
                marked.append({grid, view});
    if (marked.isEmpty())
        return; // most frames keep no layout: no settings to open
    const auto settings = UserSettings();
    for (const auto& [grid, view] : marked) {
        // The group is begun and ended around each view, so work can use plain keys such as
        // "Columns". Restoring and storing take the same path from here; changing its form would
        // put layouts stored earlier out of reach.
        settings->beginGroup(WindowKey(className) + QLatin1Char('/') + grid->objectName() + QLatin1Char('/') +
                             view->objectName());
        work(*settings, view);
        settings->endGroup();
    }
}
} // namespace

void RestoreGridViews(QObject* owner, const QString& className)
{
    ForMarkedViews(owner, className, [](QSettings& s, TGridView* view) { view->RestoreLayout(s); });
}

namespace {
// The layout a view's group of the settings holds, in the form of TGridView::LayoutFingerprint;
// empty when it holds none.
QByteArray StoredFingerprint(const QSettings& s)
{
    if (!s.contains(QStringLiteral("Columns")))
        return {};
    // Has to match the text of LayoutFingerprint part by part, in the same order. A column
    // kolNavn, 120 wide, visible, with summary number 0 and following its field gives
    // "kolNavn/120/1/0/1". StoreLayout writes the Follows key only when it is on, hence the
    // default of false.
    QStringList parts;
    for (const QString& name : s.value(QStringLiteral("Columns")).toStringList())
        parts << QStringLiteral("%1/%2/%3/%4/%5")
                     .arg(name)
                     .arg(s.value(name + QStringLiteral("/Width")).toInt())
                     .arg(int(s.value(name + QStringLiteral("/Visible"), true).toBool()))
                     .arg(s.value(name + QStringLiteral("/Summary")).toInt())
                     .arg(int(s.value(name + QStringLiteral("/Follows"), false).toBool()));
    parts << s.value(QStringLiteral("SortColumn")).toString() << QString::number(s.value(QStringLiteral("SortOrder")).toInt())
          << s.value(QStringLiteral("SortColumns")).toStringList().join(QLatin1Char(','))
          << s.value(QStringLiteral("GroupColumns")).toStringList().join(QLatin1Char(','))
          << QString::number(int(s.value(QStringLiteral("GroupByBox")).toBool()));
    return parts.join(QLatin1Char('\n')).toUtf8();
}
} // namespace

void StoreGridViews(QObject* owner, const QString& className)
{
    ForMarkedViews(owner, className, [](QSettings& s, TGridView* view) {
        // A view that never showed its columns has no layout to keep; one whose layout is the
        // stored one is not written again (each write rewrites the user's whole settings file).
        if (!view->Columns().isEmpty() && view->LayoutFingerprint() != StoredFingerprint(s))
            view->StoreLayout(s);
    });
}

QList<QAction*> AddGridPopupItem(QObject* owner, const QString& caption, const QString& nameSuffix,
                                 const std::function<void(TGrid*)>& handler)
{
    QList<QAction*> added;
    auto* ownerWidget = qobject_cast<QWidget*>(owner);
    for (TGridView* view : OwnedComponentsOf<TGridView>(owner)) {
        QMenu* menu = view->PopupMenu() ? view->PopupMenu() : view->Grid()->PopupMenu();
        if (!menu) {
            menu = new QMenu(ownerWidget);
            menu->setObjectName(view->objectName() + QStringLiteral("_Popup"));
            view->SetPopupMenu(menu);
        }
        const QString name = view->objectName() + nameSuffix;
        const QList<QAction*> items = menu->actions();
        // A menu shared by several views, such as their grid's, comes by once per view. The item
        // name differs from view to view, so it is the caption that stops the second view from
        // adding the command again.
        if (std::any_of(items.cbegin(), items.cend(),
                        [&](const QAction* a) { return a->objectName() == name || a->text() == caption; }))
            continue;
        auto* item = new QAction(caption, menu);
        item->setObjectName(name);
        menu->addAction(item);
        // With the menu as context the connection ends together with the menu, and with it the use
        // of the captured pointer. The grid is looked up when the item is triggered, since one
        // menu may serve more than one grid.
        if (handler)
            QObject::connect(item, &QAction::triggered, menu, Guarded([menu, handler] {
                                 if (TGrid* grid = TGrid::OfPopupMenu(menu))
                                     handler(grid);
                             }));
        added << item;
    }
    return added;
}

void AddStandardGridCommands(QObject* owner)
{
    AddGridPopupItem(owner, QStringLiteral("Lagre..."), QStringLiteral("_Popup_SaveGrid"), [](TGrid* grid) {
        std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>());
        dialog->Execute(grid);
    });
    AddGridPopupItem(owner, QStringLiteral("Beste tilpassing av kolonnebredde"), QStringLiteral("_Popup_Bestfit"),
                     [](TGrid* grid) {
                         if (TGridView* view = grid->ActiveView())
                             view->ApplyBestFit();
                     });
}

void SetDataFieldsReadOnly(QObject* component, bool readOnly)
{
    for (TDataSet* ds : component->findChildren<TDataSet*>())
        ds->SetFieldsReadOnly(readOnly);
    // Bound editors take the fields' state at once, not at the next move.
    for (TDBBinding* binding : component->findChildren<TDBBinding*>())
        binding->Refresh();
}

} // namespace ostrel::ui
