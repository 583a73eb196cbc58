/*
 * Shows one article's possible and chosen suppliers in two lists and moves suppliers between them
 * by inserting and deleting VareLeverandor rows. Execute keeps the article number, and Refresh
 * closes and reopens both queries for it. Move writes to the database directly and then calls
 * Refresh, so the lists change only by being read again. The buttons follow the state of the two
 * datasets through their signals.
 */
#include "tfravareleverandor.h"

#include "ui_tfravareleverandor.h"

#include "viewcolumns.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QPushButton>

namespace {

// The insert sets the key pair and no cost price; that is typed afterwards in the right list.
const TStatement kAddSupplier{{.Name = "TfraVareLeverandor.Legg",
                               .SQL = "insert into VareLeverandor (Val_Le_ID, Val_Va_ID) values (:Le_ID, :Va_ID)",
                               .Params = {{"Le_ID", TParamType::Integer}, {"Va_ID", TParamType::Text}}}};
const TStatement kRemoveSupplier{{.Name = "TfraVareLeverandor.Fjern",
                                  .SQL = "delete from VareLeverandor where Val_Le_ID = :Le_ID and Val_Va_ID = :Va_ID",
                                  .Params = {{"Le_ID", TParamType::Integer}, {"Va_ID", TParamType::Text}}}};

} // namespace

TfraVareLeverandor::TfraVareLeverandor(QWidget* parent) : TfraGeneric(parent), ui(new Ui::TfraVareLeverandor)
{
    // "is distinct from" keeps the left list working for an article without a main supplier: with
    // Va_Le_ID null, supplier 7 still counts as different, where "<>" would give null and drop
    // every supplier. On the right, Le_Navn comes from the join and is declared read-only, since
    // posting a cost price writes to VareLeverandor alone.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "qryLeverandorer",
                .SQL = "select l.Le_ID, l.Le_Navn from Leverandor l\n"
                       "where l.Le_ID is distinct from (select v.Va_Le_ID from Vare v where v.Va_ID = :Va_ID)\n"
                       "  and not exists (select 1 from VareLeverandor x where x.Val_Le_ID = l.Le_ID and x.Val_Va_ID = :Va_ID)\n"
                       "order by l.Le_Navn, l.Le_ID"},
               {.Name = "qryVareLeverandor",
                .SQL = "select x.Val_Le_ID, x.Val_Va_ID, l.Le_Navn, x.Val_Kostpris from VareLeverandor x\n"
                       "left join Leverandor l on l.Le_ID = x.Val_Le_ID\n"
                       "where x.Val_Va_ID = :Va_ID order by l.Le_Navn, x.Val_Le_ID",
                .UpdatingTable = "VareLeverandor",
                .KeyFields = {"Val_Le_ID", "Val_Va_ID"},
                .ReadOnlyFields = {"Le_Navn"}}});
    // The sets come back in the order they are declared above, so a new declaration must not be
    // put in front of these two.
    qryLeverandorer = sets[0];
    qryVareLeverandor = sets[1];
    ui->setupUi(this);
    setObjectName(QStringLiteral("fraVareLeverandor"));
    // The two lists share the width beside the buttons.
    ui->layVareLeverandor->setStretch(0, 1);
    ui->layVareLeverandor->setStretch(2, 1);
    AddViewColumns(ui->viewLeverandorer, {{"Le_ID", "Nr"}, {"Le_Navn", "Navn"}});
    AddViewColumns(ui->viewVareLeverandor, {{"Val_Le_ID", "Nr"}, {"Le_Navn", "Navn"}, {"Val_Kostpris", "Kostpris"}});
    ui->viewVareLeverandor->ColumnByFieldName(QStringLiteral("Val_Kostpris"))->SetEditing(true);
    connect(ui->btnLeggTil, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Move(true); }));
    connect(ui->btnFjern, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Move(false); }));
    for (TDataSet* d : sets) {
        connect(d, &TDataSet::dataReset, this, [this] { UpdateButtons(); });
        connect(d, &TDataSet::currentChanged, this, [this] { UpdateButtons(); });
    }
    UpdateButtons();
}

TfraVareLeverandor::~TfraVareLeverandor() = default;

void TfraVareLeverandor::Execute(const QString& vaId)
{
    FVaId = vaId;
    Refresh();
}

void TfraVareLeverandor::Refresh()
{
    // With an empty article number both lists stay closed, which also disables both buttons.
    for (TDataSet* d : {qryLeverandorer, qryVareLeverandor}) {
        d->Close();
        if (FVaId.isEmpty())
            continue;
        d->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaId);
        d->Open();
    }
    UpdateButtons();
}

void TfraVareLeverandor::Close()
{
    // Settles a cost price still being edited before its dataset is closed.
    qryVareLeverandor->CheckBrowseMode();
    qryLeverandorer->Close();
    qryVareLeverandor->Close();
}

void TfraVareLeverandor::UpdateButtons()
{
    ui->btnLeggTil->setEnabled(qryLeverandorer->Active() && !qryLeverandorer->IsEmpty());
    ui->btnFjern->setEnabled(qryVareLeverandor->Active() && !qryVareLeverandor->IsEmpty());
}

// ">>" makes the focused supplier of the left list an alternative supplier, "<<" takes the
// focused alternative supplier away; both lists are read again.
void TfraVareLeverandor::Move(bool add)
{
    TDataSet* from = add ? qryLeverandorer : qryVareLeverandor;
    if (FVaId.isEmpty() || !from->Active() || from->IsEmpty())
        return;
    // A cost price under edit is settled first, because Refresh below closes the list it belongs
    // to.
    qryVareLeverandor->CheckBrowseMode();
    // The same supplier number is called Le_ID in the left query and Val_Le_ID in the right one.
    // It is copied out here, before Refresh closes the dataset.
    const QVariant leId = from->FieldByName(add ? QStringLiteral("Le_ID") : QStringLiteral("Val_Le_ID"))->Value();
    (add ? kAddSupplier : kRemoveSupplier).Exec({{QStringLiteral("Le_ID"), leId}, {QStringLiteral("Va_ID"), FVaId}});
    Refresh();
}
