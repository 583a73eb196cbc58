// A grid: a named widget holding one or more table views (TGridView), one shown at a time.
// Layouts are kept per grid and view ("<grid name>/<view name>" below the window's key);
// a view without a popup menu of its own uses the grid's.
//
// In Qt Designer a grid is a QWidget promoted to TGrid (header "core/ui/grid.h") holding
// one or more QTableViews promoted to TGridView, with no layout of its own: each view
// becomes one of the grid's views, the first one shown. A "dataSet" property on the grid
// or a view names the dataset the views show (see core/ui/formbinding.h).
#pragma once

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>

class QStackedLayout;
class TGridView;

class TGrid : public QWidget {
    Q_OBJECT
public:
    TGrid(QWidget* parent, const QString& name);
    // The constructor Designer's promoted widgets use; the name comes with setObjectName.
    explicit TGrid(QWidget* parent = nullptr);

    TGridView* AddView(const QString& name);
    QList<TGridView*> Views() const;
    TGridView* ActiveView() const;
    void SetActiveView(TGridView* view);

    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
    QMenu* PopupMenu() const { return FPopupMenu; }

    // The grid whose view (or the grid itself) popped up menu, from the menu's popup component.
    static TGrid* OfPopupMenu(const QMenu* menu);

private:
    friend class TGridView;
    // Puts a view made with this grid as its parent on a page of its own.
    void AdoptView(TGridView* view);
    QStackedLayout* FPages;
    QPointer<QMenu> FPopupMenu;
};
