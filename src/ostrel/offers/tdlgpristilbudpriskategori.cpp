/*
 * Lets the user choose a price category for one more offer in a group, and writes nothing itself.
 * The constructor only prepares the query; SetPr_ID must follow, as it fills the list and decides
 * whether "Legg til" can be pressed. After mrOk the caller fetches the choice with
 * GetSelectedPi_Id.
 */
#include "tdlgpristilbudpriskategori.h"

#include "pristilbudgrid.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/gridview.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first exclusion is needed for an offer without a group: a null Pr_Prg_ID matches nothing in
// the join, so the second would not find even the offer's own category. A category without a
// currency shows the local one from Innstillinger.
const char* const kPriskategoriSql = R"(select pi.Pi_ID, pi.Pi_Navn,
       coalesce(pi.Pi_Vu_ID, (select In_Lokal_Vu_ID from Innstillinger limit 1)) as Valuta
  from Priskategori pi
 where pi.Pi_ID > 0
   and not exists (select 1 from Pristilbud p where p.Pr_Id = :Pr_ID and p.Pr_Pi_ID = pi.Pi_ID)
   and not exists (select 1 from Pristilbud o join Pristilbud g on g.Pr_Prg_ID = o.Pr_Prg_ID
                    where o.Pr_Id = :Pr_ID and g.Pr_Pi_ID = pi.Pi_ID)
 order by pi.Pi_Sortering nulls last, pi.Pi_Navn)";

} // namespace

TdlgPristilbudPriskategori::TdlgPristilbudPriskategori(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("dlgPristilbudPriskategori"));
    setWindowTitle(QStringLiteral("Velg priskategori"));
    auto* layout = new QVBoxLayout(this);
    qryPriskategori = new TDataSet(this, QStringLiteral("qryPriskategori"));
    qryPriskategori->SetConnectionName(ostrel::db::kMainConnection);
    qryPriskategori->SetSQL(QString::fromUtf8(kPriskategoriSql));
    viewPriskategori = ostrel::offers::GridOn(this, "grdPriskategori", "viewPriskategori", qryPriskategori,
                                              {{"Pi_Navn", "Priskategori"}, {"Valuta", "Valuta"}}, false);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    btnOK->setText(QStringLiteral("Legg til"));
    resize(360, 320);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TdlgPristilbudPriskategori::SetPr_ID(int prId)
{
    FPrId = prId;
    qryPriskategori->Close();
    qryPriskategori->ParamByName(QStringLiteral("Pr_ID")).SetValue(prId);
    qryPriskategori->Open();
    // With no category left there is nothing to add, so only "Avbryt" remains.
    btnOK->setEnabled(!qryPriskategori->IsEmpty());
}

QVariant TdlgPristilbudPriskategori::GetSelectedPi_Id() const
{
    // Active is tested first because the query is not open until SetPr_ID has run.
    if (!qryPriskategori->Active() || qryPriskategori->IsEmpty())
        return QVariant();
    return qryPriskategori->FieldByName(QStringLiteral("Pi_ID"))->Value();
}
