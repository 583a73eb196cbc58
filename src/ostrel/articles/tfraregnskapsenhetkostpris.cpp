/*
 * Shows the weighted cost prices of the current article, one row per accounting unit, and opens
 * the dialogs for correcting them and for their log. Execute keeps a guarded pointer to the
 * caller's article dataset, and VaId reads the number from it each time it is needed, so the
 * buttons act on the row that dataset stands on at the click. Refresh reloads the list and runs
 * both from Execute and after an accepted correction.
 */
#include "tfraregnskapsenhetkostpris.h"

#include "ui_tfraregnskapsenhetkostpris.h"

#include "tfraregnskapsenhetkostprishistorikk.h"
#include "tfrmregnskapsenhetkostprisendring.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QPushButton>

TfraRegnskapsenhetKostpris::TfraRegnskapsenhetKostpris(QWidget* parent)
    : TfraGeneric(parent), ui(new Ui::TfraRegnskapsenhetKostpris)
{
    // The article is matched in the join condition and not in a where clause, which would drop the
    // units without a price. With three units and a price in one of them the list has three rows,
    // two with empty costs.
    qryRko = BuildDataSet(this, {.Name = "qryRko",
                                 .SQL = "select r.Ren_ID, r.Ren_Navn, r.Ren_Vu_Id, k.Rko_Id, k.Rko_VektetKostpris, "
                                        "k.Rko_VektetFraktKost, k.Rko_VektetTollKost\n"
                                        "from Regnskapsenhet r\n"
                                        "left join RegnskapsenhetKostpris k on k.Rko_Ren_Id = r.Ren_ID and k.Rko_Va_Id = :Va_ID\n"
                                        "order by r.Ren_Navn, r.Ren_ID"});
    ui->setupUi(this);
    setObjectName(QStringLiteral("fraRegnskapsenhetKostpris"));
    const std::pair<const char*, const char*> columns[] = {{"Ren_Navn", "Regnskapsenhet"},
                                                           {"Ren_Vu_Id", "Valutakode"},
                                                           {"Rko_VektetKostpris", "Vektet kostpris"},
                                                           {"Rko_VektetFraktKost", "Vektet fraktkost"},
                                                           {"Rko_VektetTollKost", "Vektet tollkost"}};
    for (const auto& [field, caption] : columns) {
        TGridColumn* c = ui->viewRko->CreateColumn(QStringLiteral("viewRko") + QString::fromLatin1(field), QString::fromLatin1(field));
        c->SetCaption(QString::fromUtf8(caption));
        c->SetEditing(false);
    }
    // The list is read again only when the dialog returns true; with no current article the click
    // does nothing.
    connect(ui->btnEndre, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                if (!VaId().isEmpty() && TfrmRegnskapsenhetKostPrisEndring::Execute(VaId()))
                    Refresh();
            }));
    connect(ui->btnHistorikk, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                if (!VaId().isEmpty())
                    TfraRegnskapsenhetKostprisHistorikk::Execute(VaId());
            }));
}

TfraRegnskapsenhetKostpris::~TfraRegnskapsenhetKostpris() = default;

// Gives an empty string when there is no dataset, or it is closed, empty or without a Va_ID field.
// Callers take the empty string as "no article".
QString TfraRegnskapsenhetKostpris::VaId() const
{
    const TField* f = FVare && FVare->Active() && !FVare->IsEmpty() ? FVare->FindField(QStringLiteral("Va_ID")) : nullptr;
    return f ? f->AsString() : QString();
}

void TfraRegnskapsenhetKostpris::Execute(TDataSet* vare)
{
    FVare = vare;
    Refresh();
    // The settings may be absent or not open, so each condition guards the next and the field is
    // read last. The page is made read-only after Refresh, which sets the enabled state of a
    // button itself. Nothing in this class turns read-only off again.
    if (dmDataModul && dmDataModul->qrySpesialinnstillinger && dmDataModul->qrySpesialinnstillinger->Active() &&
        !dmDataModul->qrySpesialinnstillinger->IsEmpty() &&
        dmDataModul->qrySpesialinnstillinger->FieldByName(QStringLiteral("Sin_ReadOnly_On_RemoteUpdates"))->AsBoolean())
        SetReadOnly(this, true);
}

// With no current article the parameter is an empty string, which matches no price, so the units
// are listed with empty costs.
void TfraRegnskapsenhetKostpris::Refresh()
{
    qryRko->Close();
    qryRko->ParamByName(QStringLiteral("Va_ID")).SetValue(VaId());
    qryRko->Open();
    ui->btnHistorikk->setEnabled(!qryRko->IsEmpty());
}
