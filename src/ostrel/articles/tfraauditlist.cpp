/*
 * Shows change log entries in a grid without editing, fed by a single database function. The
 * constructor builds the query, the grid and the columns but opens nothing. Execute sets the two
 * lists and opens the query, and Close closes it again until the next Execute.
 */
#include "tfraauditlist.h"

#include "core/sqlarray.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/recordwindowsql.h"

#include <QVBoxLayout>

TfraAuditList::TfraAuditList(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraAuditList"));
    qryAudit = BuildDataSet(this, {.Name = "qryAudit",
                                   .SQL = "select * from dbo.Endringslogg(cast(:Tabeller as text[]), cast(:Nokler as text[]))"});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new TGrid(this, QStringLiteral("grAudit"));
    viewAudit = grid->AddView(QStringLiteral("viewAudit"));
    viewAudit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QList<TGridColumn*> columns = viewAudit->AddColumns({{"Feltnavn", "Feltnavn"},
                                                                {"OldValue", "Gammel verdi"},
                                                                {"NewValue", "Ny verdi"},
                                                                {"UpdateDate", "Endret tidspunkt"},
                                                                {"UserName", "Endret av"},
                                                                {"Type", "Type"},
                                                                {"TableName", "Tabell"},
                                                                {"PK", "Nøkkel"}});
    // Hides Type, TableName and PK, which sit at index 5 and up. The index follows the order of
    // the list above, so a column inserted before them changes which ones are hidden.
    for (int i = 5; i < columns.size(); ++i)
        columns[i]->SetVisible(false);
    viewAudit->SetDataSet(qryAudit);
    layout->addWidget(grid, 1);
}

void TfraAuditList::Execute(const QStringList& tables, const QStringList& keys)
{
    // Closed first, so that a repeated call reads again with the new lists. They are passed as
    // array literals because the statement casts both parameters to text[].
    qryAudit->Close();
    qryAudit->ParamByName(QStringLiteral("Tabeller")).SetValue(ArrayLiteral(QVariant(tables).toList()));
    qryAudit->ParamByName(QStringLiteral("Nokler")).SetValue(ArrayLiteral(QVariant(keys).toList()));
    qryAudit->Open();
}

void TfraAuditList::Close()
{
    qryAudit->Close();
}
