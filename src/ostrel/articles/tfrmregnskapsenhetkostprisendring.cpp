/*
 * Lets the user change the weighted cost prices of one article for each accounting unit. Load
 * copies the units and their prices into memRko, a dataset without SQL, so edits touch nothing in
 * the database until OK. The BeforeEdit and BeforePost handlers mark the rows whose values really
 * changed, and Ok writes just those in a single transaction, each with a history row. An empty
 * Rko_Id is what tells Ok to insert a price row instead of updating one.
 */
#include "tfrmregnskapsenhetkostprisendring.h"

#include "ui_tfrmregnskapsenhetkostprisendring.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/ui/calcedit.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/statements.h"

#include <QPushButton>

using ostrel::db::kMainConnection;

namespace {

// The left join keeps units that have no price row for the article; their Rko_Id and values come
// back null. The article condition has to stay in the join: in a where clause it would remove
// exactly those units, and a first price could not be entered for them.
const TStatement kCostPrices{{.Name = "TfrmRegnskapsenhetKostprisEndring.Kostpriser",
                              .SQL = "select k.Rko_Id, r.Ren_ID, r.Ren_Navn, r.Ren_Vu_Id, k.Rko_VektetKostpris, "
                                     "k.Rko_VektetFraktKost, k.Rko_VektetTollKost from Regnskapsenhet r left join "
                                     "RegnskapsenhetKostpris k on k.Rko_Ren_Id = r.Ren_ID and k.Rko_Va_Id = :Va_ID order by "
                                     "r.Ren_Navn, r.Ren_ID",
                              .Params = {{"Va_ID", TParamType::Text}}}};
const TStatement kAdd{{.Name = "TfrmRegnskapsenhetKostprisEndring.Legg",
                       .SQL = "insert into RegnskapsenhetKostpris (Rko_Id, Rko_Ren_Id, Rko_Va_Id, Rko_VektetKostpris, "
                              "Rko_VektetFraktKost, Rko_VektetTollKost) values (:Id, :Ren, :Va, :Kost, :Frakt, :Toll)",
                       .Params = {{"Id", TParamType::Integer}, {"Ren", TParamType::Integer}, {"Va", TParamType::Text},
                                  {"Kost", TParamType::Decimal}, {"Frakt", TParamType::Decimal}, {"Toll", TParamType::Decimal}}}};
const TStatement kChange{{.Name = "TfrmRegnskapsenhetKostprisEndring.Endre",
                          .SQL = "update RegnskapsenhetKostpris set Rko_VektetKostpris = :Kost, Rko_VektetFraktKost = :Frakt, "
                                 "Rko_VektetTollKost = :Toll where Rko_Id = :Id",
                          .Params = {{"Kost", TParamType::Decimal}, {"Frakt", TParamType::Decimal}, {"Toll", TParamType::Decimal},
                                     {"Id", TParamType::Integer}}}};
// Records the new values, not the old ones, with the database server's time. Rkh_Id is the history
// row's own key, and Rkh_Rko_Id points to the price row.
const TStatement kHistory{{.Name = "TfrmRegnskapsenhetKostprisEndring.Historikk",
                           .SQL = "insert into RegnskapsenhetKostprisHistorikk (Rkh_Id, Rkh_Rko_Id, Rkh_Dato, "
                                  "Rkh_Ny_VektetKostpris, Rkh_Ny_VektetFraktKost, Rkh_Ny_VektetTollKost) values (:Rkh, :Id, "
                                  "localtimestamp, :Kost, :Frakt, :Toll)",
                           .Params = {{"Rkh", TParamType::Integer}, {"Id", TParamType::Integer}, {"Kost", TParamType::Decimal},
                                      {"Frakt", TParamType::Decimal}, {"Toll", TParamType::Decimal}}}};
// The position in this array links a field to its value in FBeforeEdit, and the loop in BeforePost
// counts to 3, so a value added here needs a change there too.
const char* const kValues[] = {"Rko_VektetKostpris", "Rko_VektetFraktKost", "Rko_VektetTollKost"};
}

TfrmRegnskapsenhetKostPrisEndring::TfrmRegnskapsenhetKostPrisEndring(QWidget* parent)
    : TfrmGenericForm(parent), ui(new Ui::TfrmRegnskapsenhetKostPrisEndring)
{
    // Changed exists only in this dataset. It is no column of the price table but the mark that Ok
    // goes by.
    memRko = BuildDataSet(this, {.Name = "memRko"});
    for (const char* f : {"Rko_Id", "Rko_Ren_Id", "Rko_Va_Id", "Ren_Navn", "Ren_Vu_Id", "Rko_VektetKostpris",
                          "Rko_VektetFraktKost", "Rko_VektetTollKost", "Changed"})
        memRko->DeclareField(QString::fromLatin1(f));
    // A row counts as changed when a posted edit differs from the values it had before.
    memRko->BeforeEdit = [this](TDataSet& d) {
        // One snapshot is enough, since a dataset edits one row at a time. It is taken anew at the
        // start of each edit.
        FBeforeEdit.clear();
        for (const char* f : kValues)
            FBeforeEdit << d.FieldByName(QString::fromLatin1(f))->Value();
    };
    memRko->BeforePost = [this](TDataSet& d) {
        // Load fills the dataset with Append and Post, which also come through here. Those rows
        // are in the insert state and have no snapshot to compare with, so only edits of existing
        // rows go on.
        if (d.State() != TDataSetState::dsEdit)
            return;
        for (int i = 0; i < 3; ++i) {
            const QVariant now = d.FieldByName(QString::fromLatin1(kValues[i]))->Value();
            const QVariant before = FBeforeEdit.value(i);
            // Null and zero are different: filling an empty cell with 0 counts as a change. Two
            // present values are compared as TCurrency, so a difference in the variant's type
            // alone does not. Changed is not set back here: a price posted as 10 to 12 and later
            // 12 to 10 stays marked and is written again with 10.
            if (now.isNull() != before.isNull() ||
                (!now.isNull() && TCurrency::FromVariant(now) != TCurrency::FromVariant(before)))
                d.FieldByName(QStringLiteral("Changed"))->SetValue(true);
        }
    };
    ui->setupUi(this);
    setWindowFlag(Qt::Dialog);
    const std::pair<const char*, const char*> columns[] = {{"Ren_Navn", "Regnskapsenhet"},
                                                           {"Ren_Vu_Id", "Valutakode"},
                                                           {"Rko_VektetKostpris", "Vektet kostpris"},
                                                           {"Rko_VektetFraktKost", "Vektet fraktkost"},
                                                           {"Rko_VektetTollKost", "Vektet tollkost"}};
    for (const auto& [field, caption] : columns) {
        TGridColumn* c = ui->viewEndring->CreateColumn(QStringLiteral("viewEndring") + QString::fromLatin1(field),
                                                       QString::fromLatin1(field));
        c->SetCaption(QString::fromUtf8(caption));
        // The prefix picks out the three price columns; the unit's name and currency start with
        // "Ren_" and stay read-only.
        c->SetEditing(QString::fromLatin1(field).startsWith(QLatin1String("Rko_")));
    }
    // The weighted cost price is often worked out from a receipt: its editor has a calculator.
    ui->viewEndring->FindColumn(QStringLiteral("viewEndringRko_VektetKostpris"))->CreateEditor = [](QWidget* parent) {
        // The editor belongs to the parent it is given, so Qt destroys it with that widget.
        auto* editor = new TCalcEdit(parent);
        editor->setObjectName(QStringLiteral("edtVektetKostpris"));
        return editor;
    };
    connect(ui->OKBtn, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Ok(); }));
    connect(ui->CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TfrmRegnskapsenhetKostPrisEndring::~TfrmRegnskapsenhetKostPrisEndring() = default;

void TfrmRegnskapsenhetKostPrisEndring::Load(const QString& vaId)
{
    // The query runs before memRko is closed, so if it fails the rows already loaded are still
    // there.
    const std::unique_ptr<TDataSet> qRows = kCostPrices.Open({{QStringLiteral("Va_ID"), vaId}});
    TDataSet& q = *qRows;
    memRko->Close();
    memRko->Open();
    for (; !q.Eof(); q.Next()) {
        memRko->Append();
        for (const char* f : {"Rko_Id", "Ren_Navn", "Ren_Vu_Id", "Rko_VektetKostpris", "Rko_VektetFraktKost", "Rko_VektetTollKost"})
            memRko->FieldByName(QString::fromLatin1(f))->SetValue(q.FieldByName(QString::fromLatin1(f))->Value());
        // Unit and article are taken from Ren_ID and the argument, not from the price row, because
        // that is null for a unit without a price. Ok needs both values to insert one.
        memRko->FieldByName(QStringLiteral("Rko_Ren_Id"))->SetValue(q.FieldByName(QStringLiteral("Ren_ID"))->Value());
        memRko->FieldByName(QStringLiteral("Rko_Va_Id"))->SetValue(vaId);
        // Every row starts unmarked, so a dialog closed with OK and no edits writes nothing.
        memRko->FieldByName(QStringLiteral("Changed"))->SetValue(false);
        memRko->Post();
    }
    memRko->First();
}

void TfrmRegnskapsenhetKostPrisEndring::Ok()
{
    // Posts an edit still open in the grid. This has to come before the loop, because it is the
    // post that sets Changed.
    memRko->CheckBrowseMode();
    // All rows or none: after a failure nothing is written, so a second "OK" writes each row once.
    try {
        TScopedTransaction transaction(kMainConnection);
        for (int row = 0; row < memRko->RecordCount(); ++row) {
            const auto cell = [this, row](const char* f) {
                // Reads a cell of the given row by field name, leaving the current row out of it.
                return memRko->CellValue(row, memRko->FieldByName(QString::fromLatin1(f))->Index());
            };
            // An unmarked row gets neither an update nor a history row.
            if (!cell("Changed").toBool())
                continue;
            QVariant id = cell("Rko_Id");
            const QVariantHash values{{QStringLiteral("Kost"), cell("Rko_VektetKostpris")},
                                      {QStringLiteral("Frakt"), cell("Rko_VektetFraktKost")},
                                      {QStringLiteral("Toll"), cell("Rko_VektetTollKost")}};
            // The statements share the names Kost, Frakt and Toll, so each parameter set starts as
            // a copy of values, which itself stays as it was for the history row below.
            QVariantHash params = values;
            if (id.isNull()) {
                // The new number is kept in the local id only, not put into memRko. If the
                // transaction fails, the row still has an empty Rko_Id and the next OK inserts it
                // again under a fresh number, instead of updating a row that was never stored.
                id = dmDataModul->GetID(QStringLiteral("Rko_ID"));
                params.insert({{QStringLiteral("Id"), id}, {QStringLiteral("Ren"), cell("Rko_Ren_Id")},
                               {QStringLiteral("Va"), cell("Rko_Va_Id")}});
                kAdd.Exec(params);
            } else {
                params.insert(QStringLiteral("Id"), id);
                kChange.Exec(params);
            }
            params = values;
            // By now id is filled in both cases. If GetID gave 501 for a new price row, the
            // history row gets Id 501 as its reference and a number of its own as Rkh. It has to
            // follow the insert, so that the price row it points to exists.
            params.insert({{QStringLiteral("Rkh"), dmDataModul->GetID(QStringLiteral("Rkh_Id"))}, {QStringLiteral("Id"), id}});
            kHistory.Exec(params);
        }
        transaction.Commit();
    } catch (const EAbort&) {
        // Passed on unchanged, ahead of the broader handler, so an abort is not turned into a
        // message about a failed save.
        throw;
    } catch (const std::exception& e) {
        // The exception leaves the method before the modal result is set, so the dialog stays open
        // with the edits and marks still in memRko.
        throw Exception(QStringLiteral("Kunne ikke lagre vektet kostpris: %1").arg(ExceptionMessage(e)));
    }
    // Reached only after the commit, so mrOk means that the marked rows are stored.
    SetModalResult(TModalResult::mrOk);
}

bool TfrmRegnskapsenhetKostPrisEndring::Execute(const QString& vaId)
{
    std::unique_ptr<TfrmRegnskapsenhetKostPrisEndring> form(CreateForm<TfrmRegnskapsenhetKostPrisEndring>());
    // Loading comes before the modal loop, so if it throws, the exception goes to the caller and
    // the dialog is never shown.
    form->Load(vaId);
    return form->ShowModal() == TModalResult::mrOk;
}
