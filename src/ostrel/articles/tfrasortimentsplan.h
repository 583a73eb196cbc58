// The article window's page "Sortimentsplan": the assortment plans the article belongs to,
// newest first; "Åpne sortimentsplan" shows the focused plan (while the plan window is part of
// the program).
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class TDataSet;
class TGridView;

class TfraVareSortimentsplan : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVareSortimentsplan(QWidget* parent = nullptr);

    void Execute(const QString& vaId);
    void Close();

    TDataSet* aqrySortimentsplan;
    TGridView* viewSortimentsplan;
    QAction* pmiAapneSortimentsplan;
};
