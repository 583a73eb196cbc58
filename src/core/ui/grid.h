// A grid: a named widget holding one or more levels, one shown at a time: table views
// (TGridView) and card views (TGridCardView) of a table view's rows. With more than one level
// a row of tabs on top switches between them.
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
class QTabBar;
class TGridCardView;
class TGridView;

class TGrid : public QWidget {
    Q_OBJECT
public:
    TGrid(QWidget* parent, const QString& name);
    // The constructor Designer's promoted widgets use; the name comes with setObjectName.
    explicit TGrid(QWidget* parent = nullptr);

    TGridView* AddView(const QString& name);
    // A card view of source's rows (source a view of this grid).
    TGridCardView* AddCardView(const QString& name, TGridView* source);
    QList<TGridView*> Views() const;
    // The table view shown, or the source of the card view shown.
    TGridView* ActiveView() const;
    void SetActiveView(TGridView* view);
    // The levels (table and card views) in tab order, the one shown, and their tab captions.
    QList<QWidget*> Levels() const;
    QWidget* ActiveLevel() const;
    void SetActiveLevel(QWidget* level);
    void SetLevelCaption(QWidget* level, const QString& caption);
    QTabBar* LevelTabs() const { return FTabs; }

    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
    QMenu* PopupMenu() const { return FPopupMenu; }

    // The grid whose view (or the grid itself) popped up menu, from the menu's popup component.
    static TGrid* OfPopupMenu(const QMenu* menu);

private:
    friend class TGridView;
    friend class TGridCardView;
    // Puts a view made with this grid as its parent on a page of its own.
    void AdoptView(TGridView* view);
    void AdoptLevel(QWidget* level);
    void UpdateTabs();
    QStackedLayout* FPages;
    QTabBar* FTabs;
    QPointer<QMenu> FPopupMenu;
};
