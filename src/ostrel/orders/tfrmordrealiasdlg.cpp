/*
 * Shows, read-only in purpose, the numbers an order has in outside systems. The constructor ties
 * the grid to a query that takes the order as a parameter; Execute loads it through Les and then
 * blocks until the dialog is closed.
 */
#include "tfrmordrealiasdlg.h"

#include "ordergrids.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOrdreAliasDlg::TfrmOrdreAliasDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmOrdreAliasDlg"));
    setWindowTitle(QStringLiteral("Ordrenummer i eksterne systemer (alias)"));
    // The left join keeps an alias whose type is not in OrdreAliasType; its system column then
    // falls back on the text in Ora_System.
    qryOrdreAlias = BuildDataSet(this, {.Name = "qryOrdreAlias",
                                        .SQL = "select a.Ora_Id, a.Ora_Alias, coalesce(t.Orat_Navn, a.Ora_System) as Orat_Navn, "
                                               "a.Ora_UpdBruker, a.Ora_UpdDato from OrdreAlias a "
                                               "left join OrdreAliasType t on t.Orat_Id = a.Ora_Orat_Id "
                                               "where a.Ora_Or_Id = :Or_Id order by a.Ora_Id"});
    auto* layout = new QVBoxLayout(this);
    viewAlias = ostrel::orders::NewGridView(
        this, layout, "grAlias", "viewAlias", qryOrdreAlias,
        {{"Ora_Alias", "Id"}, {"Orat_Navn", "Eksternt system"}, {"Ora_UpdBruker", "Oppdatert av"}, {"Ora_UpdDato", "Oppdatert tid"}});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnLukk = ostrel::ui::AddButton(this, buttons, "btnLukk", QStringLiteral("Lukk"));
    layout->addLayout(buttons);
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    resize(520, 300);
}

// Loads the rows without showing the dialog. The query is closed first, so that opening it again
// runs it with the new order number; an order without aliases gives an empty grid.
void TfrmOrdreAliasDlg::Les(int orId)
{
    qryOrdreAlias->Close();
    qryOrdreAlias->ParamByName(QStringLiteral("Or_Id")).SetValue(orId);
    qryOrdreAlias->Open();
}

void TfrmOrdreAliasDlg::Execute(int orId)
{
    Les(orId);
    ShowModal();
}
