#include "tfrasortimentsplan.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

TfraVareSortimentsplan::TfraVareSortimentsplan(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraVareSortimentsplan"));
    aqrySortimentsplan = BuildDataSet(
        this, {.Name = "aqrySortimentsplan",
               .SQL = "select distinct p.Sop_ID, p.Sop_Navn, p.Sop_FraDato, p.Sop_TilDato,\n"
                      "  case p.Sop_Status when 1 then 'Aktiv' else 'Ikke aktiv' end as Status\n"
                      "from Sortimentsplan p join Sortimentsplanlinje l on l.Spl_Sop_Id = p.Sop_ID\n"
                      "where l.Spl_Va_Id = :Va_ID\n"
                      "order by p.Sop_FraDato desc nulls last, p.Sop_ID desc"});
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Oversikt over hvilke sortimentsplaner denne varen tilhører."), this);
    heading->setObjectName(QStringLiteral("lblSortimentsplan"));
    layout->addWidget(heading);
    auto* grid = new TGrid(this, QStringLiteral("grSortimentsplan"));
    viewSortimentsplan = grid->AddView(QStringLiteral("viewSortimentsplan"));
    viewSortimentsplan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewSortimentsplan->AddColumns(
        {{"Sop_ID", "Id"}, {"Sop_Navn", "Navn"}, {"Sop_FraDato", "Fra dato"}, {"Sop_TilDato", "Til dato"}, {"Status", "Status"}});
    viewSortimentsplan->SetDataSet(aqrySortimentsplan);
    layout->addWidget(grid, 1);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmSortimentsplan"));
    pmiAapneSortimentsplan = menu->addAction(QStringLiteral("Åpne sortimentsplan"));
    pmiAapneSortimentsplan->setObjectName(QStringLiteral("pmiAapneSortimentsplan"));
    viewSortimentsplan->SetPopupMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this] {
        pmiAapneSortimentsplan->setVisible(TWindowRegistry::Contains(QStringLiteral("TfrmSortimentsplan")));
        pmiAapneSortimentsplan->setEnabled(aqrySortimentsplan->Active() && !aqrySortimentsplan->IsEmpty());
    });
    connect(pmiAapneSortimentsplan, &QAction::triggered, this, ostrel::ui::Guarded([this] {
                if (aqrySortimentsplan->Active() && !aqrySortimentsplan->IsEmpty())
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TfrmSortimentsplan"),
                                                              aqrySortimentsplan->FieldByName(QStringLiteral("Sop_ID"))->Value());
            }));
}

void TfraVareSortimentsplan::Execute(const QString& vaId)
{
    aqrySortimentsplan->Close();
    if (vaId.isEmpty())
        return;
    aqrySortimentsplan->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
    aqrySortimentsplan->Open();
}

void TfraVareSortimentsplan::Close()
{
    aqrySortimentsplan->Close();
}
