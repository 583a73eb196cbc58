/*
 * Shows one article's shelf locations and flips their Vr_Status between 1 and 0. The setters only
 * store a value and close the query, so OpenData or GetHasData has to run before there are rows to
 * see. ToggleEmpty then edits the current row through the dataset, and the Lukk button calls
 * CheckBrowseMode on it before the dialog goes away.
 */
#include "tfrmplukkreolstatus.h"

#include "ordergrids.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The article's locations in the main department whose shelf belongs to the department asked
// for (the main department when none is) and has the type asked for.
const char* const kVareReolSql = R"(select vr.Vr_Ro_ID, vr.Vr_Ro_Ik_Ku_Id, vr.Vr_Va_ID, vr.Vr_Status,
       case when vr.Vr_Ro_ID = cast(:Ro_Id as citext) then 0 else 1 end as Sortering
  from VareReol vr
  join Reoler r on r.Ro_ID = vr.Vr_Ro_ID and r.Ro_Ik_Ku_ID = vr.Vr_Ro_Ik_Ku_Id
 where vr.Vr_Va_ID = :Va_Id
   and vr.Vr_Ro_Ik_Ku_Id = (select i.In_Hoved_Ik_Ku_ID from Innstillinger i limit 1)
   and r.Ro_Ik_Ku_ID = coalesce(cast(:Ik_Ku_Id as integer), (select i.In_Hoved_Ik_Ku_ID from Innstillinger i limit 1))
   and r.Ro_Ret_ID = cast(:Ro_Ret_ID as integer)
 order by Sortering, vr.Vr_Ro_ID)";

} // namespace

TfrmPlukkReolStatus::TfrmPlukkReolStatus(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmPlukkReolStatus"));
    setWindowTitle(QStringLiteral("Status for plukk-reoler"));
    // A location is identified by shelf, department and article together, so the update matches
    // all three on their Old_ values and writes nothing but Vr_Status. Sortering is computed in
    // the select and is no column of VareReol, hence read-only.
    qryVareReol = BuildDataSet(this, {.Name = QStringLiteral("qryVareReol"),
                                      .SQL = QString::fromLatin1(kVareReolSql),
                                      .UpdatingTable = QStringLiteral("VareReol"),
                                      .KeyFields = {QStringLiteral("Vr_Ro_ID"), QStringLiteral("Vr_Ro_Ik_Ku_Id"),
                                                    QStringLiteral("Vr_Va_ID")},
                                      .ReadOnlyFields = {QStringLiteral("Sortering")},
                                      .UpdateSQL = QStringLiteral("update VareReol set Vr_Status = :Vr_Status where Vr_Ro_ID = "
                                                                  ":Old_Vr_Ro_ID and Vr_Ro_Ik_Ku_Id = :Old_Vr_Ro_Ik_Ku_Id and "
                                                                  "Vr_Va_ID = :Old_Vr_Va_ID")});
    auto* layout = new QVBoxLayout(this);
    viewVareReol = ostrel::orders::NewGridView(this, layout, "grVareReol", "viewVareReol", qryVareReol,
                                               {{"Vr_Ro_ID", "Reol"}, {"Vr_Status", "Tom"}});
    grVareReol = viewVareReol->Grid();
    // Just 1 is shown as "Ja"; 0, null and other values leave the cell blank.
    viewVareReol->ColumnByFieldName(QStringLiteral("Vr_Status"))->OnGetDisplayText = [](const QVariant& v) {
        return v.toInt() == 1 ? QStringLiteral("Ja") : QString();
    };
    connect(viewVareReol, &TGridView::RowDoubleClicked, this, ostrel::ui::Guarded([this] { ToggleEmpty(); }));
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    knapper->addWidget(btnLukk);
    layout->addLayout(knapper);
    connect(btnLukk, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // Comes before the closing so that an edit in progress is dealt with first. If it
                // throws, the lines below are not reached and the dialog stays open.
                qryVareReol->CheckBrowseMode();
                // The dialog can be shown modally or as an ordinary window; a modal result has a
                // meaning just in the first case.
                if (IsModal())
                    SetModalResult(TModalResult::mrOk);
                else
                    close();
            }));
    resize(320, 300);
}

void TfrmPlukkReolStatus::SetVa_ID(const QString& vaId)
{
    fVa_ID = vaId;
    SetParameters();
}

void TfrmPlukkReolStatus::SetIk_Ku_Id(const QVariant& ikKuId)
{
    fIk_Ku_Id = ikKuId;
    SetParameters();
}

void TfrmPlukkReolStatus::SetRo_Ret_ID(int roRetId)
{
    fRo_Ret_ID = roRetId;
    SetParameters();
}

void TfrmPlukkReolStatus::SetRo_Id(const QString& roId)
{
    fRo_Id = roId;
    SetParameters();
}

// Closes first, since the rows on show belong to the old values. All four parameters are set each
// time, so the setters can be called in any order.
void TfrmPlukkReolStatus::SetParameters()
{
    qryVareReol->Close();
    qryVareReol->ParamByName(QStringLiteral("Va_Id")).SetValue(fVa_ID);
    // Null has to stay null for the coalesce in the SQL to fall back to the main department;
    // toInt() on it would give 0 and ask for a department with that number.
    qryVareReol->ParamByName(QStringLiteral("Ik_Ku_Id")).SetValue(fIk_Ku_Id.isNull() ? QVariant() : QVariant(fIk_Ku_Id.toInt()));
    qryVareReol->ParamByName(QStringLiteral("Ro_Ret_ID")).SetValue(fRo_Ret_ID);
    // Affects the order, not which rows come: with "B2" the shelves A1, B2 and C3 are listed as
    // B2, A1, C3. The citext cast makes "b2" match as well.
    qryVareReol->ParamByName(QStringLiteral("Ro_Id")).SetValue(fRo_Id);
}

// Sets the parameters once more, so values assigned straight to the public fields count too.
void TfrmPlukkReolStatus::OpenData()
{
    SetParameters();
    qryVareReol->Open();
}

// A list that is already open is judged by the rows it holds, without a new query.
bool TfrmPlukkReolStatus::GetHasData()
{
    if (!qryVareReol->Active())
        OpenData();
    return !qryVareReol->IsEmpty();
}

void TfrmPlukkReolStatus::ToggleEmpty()
{
    if (!qryVareReol->Active() || qryVareReol->IsEmpty())
        return;
    TField* status = qryVareReol->FieldByName(QStringLiteral("Vr_Status"));
    // Any value but 1 counts as filled: 1 becomes 0, while 0 and 2 both become 1.
    const int ny = status->AsInteger() == 1 ? 0 : 1;
    qryVareReol->Edit();
    status->SetValue(ny);
}
