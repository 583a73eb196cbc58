/*
 * Shows the customer agreements linked to one price offer and opens the chosen one from the grid's
 * popup menu. Execute is the entry point: it puts the offer's id into the query and reopens it.
 * The menu and ApneKundeavtale then work on the current row of that result.
 */
#include "tfrakundeavtaleoversikt.h"

#include "kundegridhelpers.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

TfraKundeavtaleOversikt::TfraKundeavtaleOversikt(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKundeavtaleOversikt"));
    // The status text is made in the query: 1 gives "Aktivert" and 2 "Deaktivert", while a value
    // outside 0 to 2 gives null and so no text. A new status needs its own branch here.
    qryKundeavtaler = BuildDataSet(
        this, {.Name = "qryKundeavtaler",
               .SQL = "select a.Kav_Id, a.Kav_Navn, k.Kapt_Status,\n"
                      "  case k.Kapt_Status when 0 then 'Registrert men ikke aktiv' when 1 then 'Aktivert' when 2 then 'Deaktivert' end as Status\n"
                      "from KundeAvtalePristilbud k join KundeAvtale a on a.Kav_Id = k.Kapt_Kav_Id\n"
                      "where k.Kapt_Pr_ID = :Pr_Id order by a.Kav_Id"});
    new QVBoxLayout(this);
    viewKundeavtaler = ostrel::customers::AddGridTo(this, "grdKundeavtaler", "viewKundeavtaler", qryKundeavtaler,
                                                    {{"Kav_Id", "Id"}, {"Kav_Navn", "Navn"}, {"Status", "Status"}});
    pmKundeavtaler = new QMenu(this);
    pmKundeavtaler->setObjectName(QStringLiteral("pmKundeavtaler"));
    actApneKundeavtale = pmKundeavtaler->addAction(QStringLiteral("Åpne kundeavtale"));
    actApneKundeavtale->setObjectName(QStringLiteral("actApneKundeavtale"));
    connect(actApneKundeavtale, &QAction::triggered, this, ostrel::ui::Guarded([this] { ApneKundeavtale(); }));
    // Evaluated at each opening of the menu, so the action follows the rows read by the latest
    // Execute.
    connect(pmKundeavtaler, &QMenu::aboutToShow, this,
            [this] { actApneKundeavtale->setEnabled(qryKundeavtaler->Active() && !qryKundeavtaler->IsEmpty()); });
    viewKundeavtaler->SetPopupMenu(pmKundeavtaler);
}

void TfraKundeavtaleOversikt::Execute(const QVariant& Pr_Id)
{
    qryKundeavtaler->Close();
    // A null key, as when there is no offer to show, is replaced by -1. Closing first lets the
    // query run again with the new value.
    qryKundeavtaler->ParamByName(QStringLiteral("Pr_Id")).SetValue(Pr_Id.isNull() ? QVariant(-1) : Pr_Id);
    qryKundeavtaler->Open();
}

void TfraKundeavtaleOversikt::ApneKundeavtale()
{
    // Tested here as well as in the menu, because the method is public and reads a field of the
    // current row.
    if (qryKundeavtaler->Active() && !qryKundeavtaler->IsEmpty())
        TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeAvtaleForm"),
                                                  qryKundeavtaler->FieldByName(QStringLiteral("Kav_Id"))->Value());
}
