// The box above a grid view with its group columns, one button each (a click takes the level
// away); a column header dragged onto it adds a level.
#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class TGridView;

class TGridGroupByBox : public QWidget {
public:
    explicit TGridGroupByBox(TGridView* view);

    void Refresh();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TGridView* FView;
    QHBoxLayout* FLayout;
    QLabel* FHint;
    QList<QToolButton*> FButtons;
};
