/*
 * Keeps a customer's article discounts in one dataset that can be changed cell by cell in the grid
 * or for several rows at once. Execute stores the customer and re-reads the rows, and the stored
 * id then goes into new rows. RabattProsent judges the text of meRabatt in both uses: a new row
 * passes over a bad value, while Oppdater raises an error.
 */
#include "tfrakunderabatt.h"

#include "tfrakunderabattrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


using ostrel::customers::RabattProsent;

TfraKundeRabatt::TfraKundeRabatt(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKundeRabatt"));
    // A row is saved by customer and article. Va_Navn comes from the join and is not written; the
    // refresh after a post is what brings in the name of a newly typed article.
    qryKundeRabatt = BuildDataSet(
        this, {.Name = "qryKundeRabatt",
               .SQL = "select r.Kuvar_Ku_ID, r.Kuvar_Va_ID, v.Va_Navn, r.Kuvar_Rabatt\n"
                      "from KundeVareRabatt r left join Vare v on v.Va_ID = r.Kuvar_Va_ID\n"
                      "where r.Kuvar_Ku_ID = :Ku order by r.Kuvar_Va_ID",
               .UpdatingTable = "KundeVareRabatt",
               .KeyFields = {"Kuvar_Ku_ID", "Kuvar_Va_ID"},
               .ReadOnlyFields = {"Va_Navn"},
               .Events = {.AfterPost = [](TDataSet& d) { d.Refresh(); },
                          .OnNewRecord = [this](TDataSet& d) {
                              // The grid has no column for the customer, so this is where a new
                              // row gets it.
                              d.FieldByName(QStringLiteral("Kuvar_Ku_ID"))->SetValue(FKuId);
                              if (const std::optional<double> p = RabattProsent(meRabatt->text()))
                                  d.FieldByName(QStringLiteral("Kuvar_Rabatt"))->SetValue(*p);
                          }}});
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Her kan du oppgi rabatter på enkelt varer til denne kunden."), this);
    note->setObjectName(QStringLiteral("lblKundeRabatt"));
    layout->addWidget(note);
    auto* grid = new TGrid(this, QStringLiteral("grdKundeRabatt"));
    viewKundeRabatt = grid->AddView(QStringLiteral("viewKundeRabatt"));
    viewKundeRabatt->SetGridMode(false);
    viewKundeRabatt->AddColumns({{"Kuvar_Va_ID", "Varenummer"}, {"Va_Navn", "Varenavn"}, {"Kuvar_Rabatt", "Rabatt %"}}, true);
    viewKundeRabatt->ColumnByFieldName(QStringLiteral("Va_Navn"))->SetEditing(false);
    viewKundeRabatt->setSelectionMode(QAbstractItemView::ExtendedSelection);
    viewKundeRabatt->SetDataSet(qryKundeRabatt);
    layout->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Rabatt %"), this));
    // Zero is a valid percentage, so new rows start with 0 until something else is typed.
    meRabatt = new QLineEdit(QStringLiteral("0"), this);
    meRabatt->setObjectName(QStringLiteral("meRabatt"));
    row->addWidget(meRabatt);
    btnOppdater = new QPushButton(QStringLiteral("Oppdater"), this);
    btnOppdater->setObjectName(QStringLiteral("btnOppdater"));
    row->addWidget(btnOppdater);
    row->addStretch();
    layout->addLayout(row);
    connect(btnOppdater, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Oppdater(); }));
}

void TfraKundeRabatt::Execute(int Ku_Id)
{
    // Must be the same customer as the parameter below, or new rows would belong to another
    // customer than the one listed.
    FKuId = Ku_Id;
    qryKundeRabatt->Close();
    qryKundeRabatt->ParamByName(QStringLiteral("Ku")).SetValue(Ku_Id);
    qryKundeRabatt->Open();
}

void TfraKundeRabatt::Oppdater()
{
    const std::optional<double> percent = RabattProsent(meRabatt->text());
    if (!percent)
        throw Exception(QStringLiteral("Du må oppgi en gyldig rabatt først"));
    // A row still being edited is saved first. Its AfterPost refreshes the dataset, so this has to
    // come before the selection is read.
    if (qryKundeRabatt->State() != TDataSetState::dsBrowse)
        qryKundeRabatt->Post();
    // The articles of the selected rows, then each row found again by its article.
    QStringList articles;
    // Each Post in the loop further down refreshes the dataset, which may disturb rows and
    // selection, so the article numbers are gathered before the first change.
    for (const QModelIndex& index : viewKundeRabatt->selectionModel()->selectedRows()) {
        // A row of the view need not have the same number as its record; a negative result means
        // there is no record to take.
        const int record = viewKundeRabatt->RecordOfRow(index.row());
        if (record >= 0)
            articles << qryKundeRabatt->CellValue(record, qryKundeRabatt->FieldByName(QStringLiteral("Kuvar_Va_ID"))->Index()).toString();
    }
    for (const QString& va : articles) {
        // An article no longer found is passed over, and the rest still get the percentage.
        if (!qryKundeRabatt->Locate(QStringLiteral("Kuvar_Va_ID"), va, TDataSet::loCaseInsensitive))
            continue;
        qryKundeRabatt->Edit();
        qryKundeRabatt->FieldByName(QStringLiteral("Kuvar_Rabatt"))->SetValue(*percent);
        qryKundeRabatt->Post();
    }
}
