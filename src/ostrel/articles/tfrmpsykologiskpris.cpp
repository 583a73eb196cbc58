/*
 * Edits the price bands of one currency at a time. The combo box decides the currency, and
 * ShowCurrency reruns the query for it, both when the choice changes and after LagForslag has had
 * the database build a standard set. Rows go to the table as they are posted, so OK and cancel
 * differ in the reported result and in OK first settling a row still being edited. Pending edits
 * are settled before the rows are reread or replaced.
 */
#include "tfrmpsykologiskpris.h"

#include "ui_tfrmpsykologiskpris.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"
#include "core/statements.h"

#include <QComboBox>
#include <QPushButton>

using ostrel::db::kMainConnection;

namespace {

const TStatement kMakeProposal{{.Name = "TfrmPsykologiskPris.LagForslag",
                                .SQL = "select LagPsykologiskPrisForslag(:Vu_ID)",
                                .Params = {{"Vu_ID", TParamType::Text}}}};

} // namespace

TfrmPsykologiskPris::TfrmPsykologiskPris(QWidget* parent) : TfrmGenericForm(parent), ui(new Ui::TfrmPsykologiskPris)
{
    // The insert works out the key itself: with 41 as the highest Pps_ID the new row gets 42, and
    // in an empty table coalesce turns the missing maximum into 0, which gives 1. The "returning
    // *" clause hands the stored row back, and with it the key that was not known before.
    qryPsykologiskPris = BuildDataSet(
        this, {.Name = "qryPsykologiskPris",
               .SQL = "select Pps_ID, Pps_FraPris, Pps_TilPris, Pps_Pris, Pps_Vu_ID from PsykologiskPris "
                      "where Pps_Vu_ID = :Vu_ID order by Pps_FraPris",
               .UpdatingTable = "PsykologiskPris",
               .KeyFields = {"Pps_ID"},
               .ReadOnlyFields = {"Pps_ID"},
               .InsertSQL = "insert into PsykologiskPris (Pps_ID, Pps_FraPris, Pps_TilPris, Pps_Pris, Pps_Vu_ID) "
                            "select coalesce(max(Pps_ID), 0) + 1, :Pps_FraPris, :Pps_TilPris, :Pps_Pris, :Pps_Vu_ID "
                            "from PsykologiskPris returning *",
               .Events = {.OnNewRecord = [this](TDataSet& d) {
                   // A new row takes the currency on display; without it the row would not match
                   // the query's filter and would be missing after the next ShowCurrency.
                   d.FieldByName(QStringLiteral("Pps_Vu_ID"))->SetValue(Currency());
               }}});
    ui->setupUi(this);
    setWindowFlag(Qt::Dialog);
    const std::pair<const char*, const char*> columns[] = {{"Pps_ID", "Id"},
                                                           {"Pps_FraPris", "Fra pris"},
                                                           {"Pps_TilPris", "Til pris"},
                                                           {"Pps_Pris", "Psykologisk pris"},
                                                           {"Pps_Vu_ID", "Valuta"}};
    for (const auto& [field, caption] : columns)
        ui->viewPsykologiskPris
            ->CreateColumn(QStringLiteral("viewPsykologiskPris") + QString::fromLatin1(field), QString::fromLatin1(field))
            ->SetCaption(QString::fromUtf8(caption));
    // Filled at once: the dialog opens on the first currency.
    ostrel::ui::BindLookup(ui->cbValuta, QStringLiteral("ValutaKodeNavnUtenTom"));
    // Connected after the combo box has been bound, so filling it does not run the query.
    connect(ui->cbValuta, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this] { ShowCurrency(); }));
    connect(ui->btnForslag, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { LagForslag(); }));
    connect(ui->OKBtn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                // Settles the row being edited before the dialog closes. If that throws,
                // SetModalResult is not reached and the dialog stays open.
                qryPsykologiskPris->CheckBrowseMode();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // An empty combo box gets index -1, no selection, and Currency() is then empty.
    ui->cbValuta->setCurrentIndex(ui->cbValuta->count() > 0 ? 0 : -1);
    // Called explicitly because currentIndexChanged is emitted only when the index really changes;
    // a combo box that already stands on 0 would leave the dataset closed.
    ShowCurrency();
}

TfrmPsykologiskPris::~TfrmPsykologiskPris() = default;

QString TfrmPsykologiskPris::Currency() const
{
    // Reads the data stored with the item, not the text on display. Without a current item the
    // variant is invalid and gives an empty string.
    return ui->cbValuta->currentData().toString();
}

void TfrmPsykologiskPris::ShowCurrency()
{
    // The combo box has already moved on when this runs, but a pending row got its currency when
    // it was created. A row begun under NOK is therefore still a NOK row after a switch to SEK.
    qryPsykologiskPris->CheckBrowseMode();
    qryPsykologiskPris->Close();
    qryPsykologiskPris->ParamByName(QStringLiteral("Vu_ID")).SetValue(Currency());
    qryPsykologiskPris->Open();
}

void TfrmPsykologiskPris::LagForslag()
{
    // Without a currency there are no bands to replace, so the question is not even asked.
    if (Currency().isEmpty())
        return;
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Vil du lage en standard psykologisk pris matrise (eksisterende slettes)?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    // A pending row is settled before the old bands are replaced. Left until the check in
    // ShowCurrency, it would be written after the proposal and end up among the new rows.
    qryPsykologiskPris->CheckBrowseMode();
    // The select is run for what the function does in the database, and its value is ignored. The
    // dataset knows nothing of those changes, hence the rereading that follows.
    kMakeProposal.Value({{QStringLiteral("Vu_ID"), Currency()}});
    ShowCurrency();
}

bool TfrmPsykologiskPris::Execute()
{
    std::unique_ptr<TfrmPsykologiskPris> form(CreateForm<TfrmPsykologiskPris>());
    // The result tells only how the dialog was left. A caller that gets false cannot conclude that
    // the bands are unchanged.
    return form->ShowModal() == TModalResult::mrOk;
}
