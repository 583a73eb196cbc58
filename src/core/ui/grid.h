// A grid: a named widget holding one or more table views (TGridView), one shown at a time.
// Layouts are kept per grid and view ("<grid name>/<view name>" below the window's key);
// a view without a popup menu of its own uses the grid's.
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

    TGridView* AddView(const QString& name);
    QList<TGridView*> Views() const;
    TGridView* ActiveView() const;
    void SetActiveView(TGridView* view);

    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
    QMenu* PopupMenu() const { return FPopupMenu; }

    // The grid whose view (or the grid itself) popped up menu, from the menu's popup component.
    static TGrid* OfPopupMenu(const QMenu* menu);

private:
    QStackedLayout* FPages;
    QPointer<QMenu> FPopupMenu;
};
