// The card's four record commands for the rows shown on its lower tabs: New, Delete, First and
// Last act on whichever dataset the shown tab (or the active grid of a frame with several)
// names. With none, New is hidden and the other three are disabled; rows the window made
// read-only can be moved through but not added or deleted.
#pragma once

#include "core/dataset.h"

#include <QPointer>
#include <QWidget>

class QAction;

class TDetailNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDetailNavigator(QWidget* parent);

    void Bind(TDataSet* dataSet);
    TDataSet* Bound() const { return FDataSet; }
    // After the rows were made read-only or writable: read-only rows take no new or deleted row.
    void UpdateActions();

    QAction* actDataSetInsert;
    QAction* actDataSetDelete;
    QAction* actDataSetFirst;
    QAction* actDataSetLast;

private:
    QPointer<TDataSet> FDataSet;
    QList<QMetaObject::Connection> FLinks;
};
