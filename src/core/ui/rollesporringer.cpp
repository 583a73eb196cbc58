/*
 * Lets a user choose which roles a shortcut button, given by name and main table, is shown for.
 * The left list holds the roles linked to it in sysusersporringer, the right one the group roles
 * not linked. OpenFor stores the pair and Reopen runs both queries with it. Each arrow button
 * writes its change at once with a statement and calls Reopen, so a role leaves one list and
 * appears in the other; OK only closes the dialog.
 */
#include "core/ui/rollesporringer.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The values go into the table by position, not by column name, so their order here must follow
// the order of the table's columns.
const TStatement kAddRole{{.Name = "TfrmRolleSporringer.LeggTilRolle",
                           .SQL = "insert into sysusersporringer values (:Navn, :HovedTabell, :Rolle)",
                           .Params = {{"Navn", TParamType::Text}, {"HovedTabell", TParamType::Text}, {"Rolle", TParamType::Text}}}};
// All three values are needed in the condition: without the role, every role of the button would
// lose it.
const TStatement kRemoveRole{{.Name = "TfrmRolleSporringer.FjernRolle",
                              .SQL = "delete from sysusersporringer where Sursp_Sp_Navn = :Navn and Sursp_Sp_HovedTabell = :HovedTabell "
                                     "and Sursp_Navn = :Rolle",
                              .Params = {{"Navn", TParamType::Text}, {"HovedTabell", TParamType::Text}, {"Rolle", TParamType::Text}}}};

} // namespace

using ostrel::ui::Guarded;

TfrmRolleSporringer::TfrmRolleSporringer(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmRolleSporringer"));
    setWindowTitle(QStringLiteral("Knytte hurtigknapp mot roller"));
    // Both queries name their parameters alike, which lets Reopen set them in one loop. The second
    // compares role names in lower case, so a link stored as "Salg" keeps the server role "salg"
    // out of the right list. Its pattern '^pg_' leaves out PostgreSQL's predefined roles.
    qryRolleSporringer = BuildDataSet(
        this, {.Name = QStringLiteral("qryRolleSporringer"),
               .SQL = QStringLiteral("select * from sysusersporringer where Sursp_Sp_Navn = :Sursp_Sp_Navn and "
                                     "Sursp_Sp_HovedTabell = :Sursp_Sp_HovedTabell\n"
                                     "order by Sursp_Navn")});
    // The roles of the programs and those an administrator made: group roles, not logins.
    qryRolle = BuildDataSet(
        this, {.Name = QStringLiteral("qryRolle"),
               .SQL = QStringLiteral(
                   "select oid as uid, rolname::text as name from pg_roles r where not rolcanlogin and rolname !~ '^pg_'\n"
                   "and not exists (select 1 from sysusersporringer where Sursp_Sp_Navn = :Sursp_Sp_Navn and "
                   "Sursp_Sp_HovedTabell = :Sursp_Sp_HovedTabell and lower(Sursp_Navn::text) = lower(r.rolname::text))\n"
                   "order by name")});
    auto* layout = new QGridLayout(this);
    auto* left = new QLabel(QStringLiteral("&Vises for brukere som er medlem i følgende roller:"), this);
    auto* right = new QLabel(QStringLiteral("&Vises IKKE for brukere som er medlem i følgende roller:"), this);
    grdRolleSporringer = new TGrid(this, QStringLiteral("grdRolleSporringer"));
    viewRolleSporringer = grdRolleSporringer->AddView(QStringLiteral("viewRolleSporringer"));
    grdRolle = new TGrid(this, QStringLiteral("grdRolle"));
    viewRolle = grdRolle->AddView(QStringLiteral("viewRolle"));
    for (TGridView* v : {viewRolleSporringer, viewRolle}) {
        // The lists are for choosing only; changes go through the two statements.
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->SetGridMode(false);
    }
    viewRolleSporringer->SetDataSet(qryRolleSporringer);
    viewRolle->SetDataSet(qryRolle);
    viewRolleSporringer->CreateColumn(QStringLiteral("colRolleSporringer"), QStringLiteral("Sursp_Navn"))->SetCaption(QStringLiteral("Rolle"));
    viewRolle->CreateColumn(QStringLiteral("colRolle"), QStringLiteral("name"))->SetCaption(QStringLiteral("Rolle"));
    // A label's & shortcut can move the focus to a list only when the list is its buddy.
    left->setBuddy(viewRolleSporringer);
    right->setBuddy(viewRolle);
    // The arrows point the way a role moves: "<<" takes it from the right list into the left, ">>"
    // out of it again.
    sBtnSelect = new QPushButton(QStringLiteral("<<"), this);
    sBtnSelect->setObjectName(QStringLiteral("sBtnSelect"));
    sBtnDeSelect = new QPushButton(QStringLiteral(">>"), this);
    sBtnDeSelect->setObjectName(QStringLiteral("sBtnDeSelect"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(sBtnSelect);
    middle->addWidget(sBtnDeSelect);
    middle->addStretch();
    layout->addWidget(left, 0, 0);
    layout->addWidget(right, 0, 2);
    layout->addWidget(grdRolleSporringer, 1, 0);
    layout->addLayout(middle, 1, 1);
    layout->addWidget(grdRolle, 1, 2);
    layout->addWidget(btnOK, 2, 2, Qt::AlignRight);
    connect(sBtnSelect, &QPushButton::clicked, this, Guarded([this] { sBtnSelectClick(); }));
    connect(sBtnDeSelect, &QPushButton::clicked, this, Guarded([this] { sBtnDeSelectClick(); }));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    // Set last, when both buttons exist, because UpdateButtons touches the two of them whichever
    // list has moved.
    qryRolle->AfterScroll = [this](TDataSet&) { UpdateButtons(); };
    qryRolleSporringer->AfterScroll = [this](TDataSet&) { UpdateButtons(); };
}

// True only when the dialog was closed with OK. A false result does not undo anything, as role
// changes are written when an arrow is clicked.
bool TfrmRolleSporringer::Execute(const QString& Sp_Navn, const QString& Sp_HovedTabell)
{
    OpenFor(Sp_Navn, Sp_HovedTabell);
    return ShowModal() == TModalResult::mrOk;
}

// The trimmed pair serves both the queries and the insert, so a link added here is found again by
// Reopen. Kept apart from Execute, it fills the lists without showing the dialog.
void TfrmRolleSporringer::OpenFor(const QString& Sp_Navn, const QString& Sp_HovedTabell)
{
    FNavn = Sp_Navn.trimmed();
    FHovedTabell = Sp_HovedTabell.trimmed();
    Reopen();
}

void TfrmRolleSporringer::Reopen()
{
    for (TDataSet* q : {qryRolleSporringer, qryRolle}) {
        // Closed before the parameters change, so that Open runs the query again with the new
        // values. Both lists are read each time, since one added or removed link alters the two of
        // them.
        q->Close();
        q->ParamByName(QStringLiteral("Sursp_Sp_Navn")).SetValue(FNavn);
        q->ParamByName(QStringLiteral("Sursp_Sp_HovedTabell")).SetValue(FHovedTabell);
        q->Open();
    }
    // Scroll events during the loop may come while the second query is still closed; this call
    // sees both open and settles the buttons.
    UpdateButtons();
}

void TfrmRolleSporringer::UpdateButtons()
{
    // Active is tested first, so a closed query disables its button without being asked for rows.
    sBtnSelect->setEnabled(qryRolle->Active() && !qryRolle->IsEmpty());
    sBtnDeSelect->setEnabled(qryRolleSporringer->Active() && !qryRolleSporringer->IsEmpty());
}

void TfrmRolleSporringer::sBtnSelectClick()
{
    // Covers a call made while the list has no row to take a role from, whatever the button's
    // state.
    if (qryRolle->IsEmpty())
        return;
    kAddRole.Exec({{QStringLiteral("Navn"), FNavn}, {QStringLiteral("HovedTabell"), FHovedTabell},
                   {QStringLiteral("Rolle"), qryRolle->FieldByName(QStringLiteral("name"))->AsString()}});
    Reopen();
}

void TfrmRolleSporringer::sBtnDeSelectClick()
{
    if (qryRolleSporringer->IsEmpty())
        return;
    // The values come from the chosen row rather than from FNavn and FHovedTabell, so the delete
    // follows what the list shows.
    kRemoveRole.Exec({{QStringLiteral("Navn"), qryRolleSporringer->FieldByName(QStringLiteral("Sursp_Sp_Navn"))->AsString()},
                      {QStringLiteral("HovedTabell"), qryRolleSporringer->FieldByName(QStringLiteral("Sursp_Sp_HovedTabell"))->AsString().trimmed()},
                      {QStringLiteral("Rolle"), qryRolleSporringer->FieldByName(QStringLiteral("Sursp_Navn"))->AsString().trimmed()}});
    Reopen();
}
