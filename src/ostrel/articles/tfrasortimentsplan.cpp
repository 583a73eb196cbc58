/*
 * Lists the assortment plans that have the article on at least one of their lines, in a read-only
 * grid with a command for opening the plan. The constructor sets up query, grid and menu without
 * reading anything; Execute fills the list for an article and Close empties it. Grid and command
 * share one dataset, so the command takes its Sop_ID from the row in focus.
 */
#include "tfrasortimentsplan.h"

#include "aapnepost.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

TfraVareSortimentsplan::TfraVareSortimentsplan(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraVareSortimentsplan"));
    // An article can stand on several lines of the same plan; distinct folds them, so two such
    // lines still give one row. It also means that the columns sorted by must stay in the select
    // list. Without "nulls last" the plans lacking a start date would come on top in descending
    // order. A null status shows as 'Ikke aktiv', like any value but 1.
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
    pmiAapneSortimentsplan = ostrel::articles::AddOpenRecordCommand(menu, "pmiAapneSortimentsplan", QStringLiteral("Åpne sortimentsplan"),
                                                                    QStringLiteral("TfrmSortimentsplan"), aqrySortimentsplan,
                                                                    QStringLiteral("Sop_ID"));
    viewSortimentsplan->SetPopupMenu(menu);
}

// The old rows are closed before the number is tested, so an empty number leaves a blank list and
// not the previous article's plans.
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
