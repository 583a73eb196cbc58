/*
 * Lists one customer's agreements in a grid whose popup menu opens an agreement or makes it the
 * main one. Execute remembers the customer dataset and reads the list for its current row.
 * BrukSomHovedavtale changes the database, refreshes the customer dataset if it is not being
 * edited, and runs Execute again, so the list must have been filled through Execute first.
 */
#include "tfrakundeavtalekunde.h"

#include "kundegridhelpers.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// The change is made by a database function, so this select is run for its effect and its result
// is not used.
const TStatement kSettHovedavtale{{.Name = "TfraKundeavtaleKunde.SettHovedavtale", .SQL = "select dbo.SettHovedavtale(:Ku, :Kav)",
                                   .Params = {{"Ku", TParamType::Integer}, {"Kav", TParamType::Integer}}}};

} // namespace

TfraKundeavtaleKunde::TfraKundeavtaleKunde(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKundeavtaleKunde"));
    // "is not distinct from" makes Hovedavtale 1 or 0 even when the customer has no main
    // agreement: with Ku_Kav_Id null and Kav_Id 5 it gives 0, where "=" would give null. The left
    // join keeps agreements that have no Frs_ID.
    qryAvtaler = BuildDataSet(
        this, {.Name = "qryAvtaler",
               .SQL = "select a.Kav_Id, a.Kav_Navn, (k.Ku_Kav_Id is not distinct from a.Kav_Id)::int as Hovedavtale, f.Frs_Navn\n"
                      "from KundeAvtaleKunde c\n"
                      "join KundeAvtale a on a.Kav_Id = c.Kak_Kav_Id\n"
                      "join Kunde k on k.Ku_ID = c.Kak_Ku_ID\n"
                      "left join ForsendelseRegelSett f on f.Frs_ID = a.Kav_Frs_ID\n"
                      "where c.Kak_Ku_ID = :Ku order by a.Kav_Id"});
    new QVBoxLayout(this);
    viewAvtaler = ostrel::customers::AddGridTo(this, "grdAvtaler", "viewAvtaler", qryAvtaler,
                                               {{"Kav_Id", "Id"}, {"Kav_Navn", "Navn"}, {"Hovedavtale", "Hovedavtale"},
                                                {"Frs_Navn", "Forsendelseregelsett "}});
    pmAvtaler = new QMenu(this);
    pmAvtaler->setObjectName(QStringLiteral("pmAvtaler"));
    actApneKundeavtale = pmAvtaler->addAction(QStringLiteral("Åpne kundeavtale"));
    actApneKundeavtale->setObjectName(QStringLiteral("actApneKundeavtale"));
    actBrukSomHovedavtale = pmAvtaler->addAction(QStringLiteral("Bruk som hovedavtale på denne kunden"));
    actBrukSomHovedavtale->setObjectName(QStringLiteral("actBrukSomHovedavtale"));
    connect(actApneKundeavtale, &QAction::triggered, this, Guarded([this] { ApneKundeavtale(); }));
    connect(actBrukSomHovedavtale, &QAction::triggered, this, Guarded([this] { BrukSomHovedavtale(); }));
    // The state is worked out each time the menu opens, so it needs no update when rows change.
    // The two methods test for a row themselves, as they are public and can be called without the
    // menu.
    connect(pmAvtaler, &QMenu::aboutToShow, this, [this] {
        const bool row = qryAvtaler->Active() && !qryAvtaler->IsEmpty();
        actApneKundeavtale->setEnabled(row);
        actBrukSomHovedavtale->setEnabled(row);
    });
    viewAvtaler->SetPopupMenu(pmAvtaler);
}

void TfraKundeavtaleKunde::Execute(TDataSet* KundeDS)
{
    FKunde = KundeDS;
    qryAvtaler->Close();
    // With no dataset, a closed one or an empty one, -1 is used as the customer id. The query is
    // opened all the same.
    qryAvtaler->ParamByName(QStringLiteral("Ku"))
        .SetValue(KundeDS && KundeDS->Active() && !KundeDS->IsEmpty() ? KundeDS->FieldByName(QStringLiteral("Ku_ID"))->Value() : QVariant(-1));
    qryAvtaler->Open();
}

void TfraKundeavtaleKunde::ApneKundeavtale()
{
    if (qryAvtaler->Active() && !qryAvtaler->IsEmpty())
        TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeAvtaleForm"), qryAvtaler->FieldByName(QStringLiteral("Kav_Id"))->Value());
}

void TfraKundeavtaleKunde::BrukSomHovedavtale()
{
    if (!qryAvtaler->Active() || qryAvtaler->IsEmpty() || !FKunde)
        return;
    // The customer is the one the list was read for, not the row FKunde may have moved to since.
    // Both values are copied out now because Execute below closes the query they come from.
    const QVariant ku = qryAvtaler->ParamByName(QStringLiteral("Ku")).Value();
    const QVariant kav = qryAvtaler->FieldByName(QStringLiteral("Kav_Id"))->Value();
    kSettHovedavtale.Exec({{QStringLiteral("Ku"), ku}, {QStringLiteral("Kav"), kav}});
    // The card shows the customer's new main agreement; a customer being edited keeps the edit.
    if (FKunde->State() == TDataSetState::dsBrowse)
        FKunde->Refresh();
    // The main-agreement flag is computed from the Kunde table, so reading the list again shows
    // the new choice even when FKunde was not refreshed. Reopening loses the current row, hence
    // the Locate on the saved Kav_Id.
    Execute(FKunde);
    qryAvtaler->Locate(QStringLiteral("Kav_Id"), kav);
}
