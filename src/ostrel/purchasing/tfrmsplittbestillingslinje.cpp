/*
 * Lets the user spread part of a purchase-order line over new lines held in a memory dataset, then
 * has one database function store the split. Load copies the source line's id, quantity and dates
 * from the host window into members, and the grid edits the new rows. Every change of the rows
 * ends in UpdateTotals, which sets the three figures and whether OK can be pressed. Lagre posts
 * the open row, asks its question, sends all rows in one call and makes the host read its order
 * again. Load must have succeeded before Lagre, since the id and quantity sent come from it.
 */
#include "tfrmsplittbestillingslinje.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

using namespace ostrel::purchasing;

namespace {

// The new lines travel as three parallel arrays written as text and cast in the SQL, so the whole
// split is one statement whatever the number of lines.
const TStatement kSplitt{{.Name = "TfrmSplittBestillingslinje.Splitt",
                          .SQL = "select dbo.SplittBestillingslinje(:Bl_ID, :Bestilt, cast(:Antall as numeric[]), "
                                 "cast(:Forventet as timestamp[]), cast(:Sendes as timestamp[]))",
                          .Params = {{"Bl_ID", TParamType::Integer},
                                     {"Bestilt", TParamType::Decimal},
                                     {"Antall", TParamType::Text},
                                     {"Forventet", TParamType::Text},
                                     {"Sendes", TParamType::Text}}}};

// A null date becomes an invalid QDate, which the isValid tests in OnNewRecord rely on; the time
// of day is dropped.
QDate DateOf(const TField* f)
{
    return f->IsNull() ? QDate() : f->AsDateTime().date();
}

} // namespace

TfrmSplittBestillingslinje::TfrmSplittBestillingslinje(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmSplittBestillingslinje"));
    setWindowTitle(QStringLiteral("Splitt bestillingslinje"));
    memNyeLinjer = new TDataSet(this, QStringLiteral("memNyeLinjer"));
    memNyeLinjer->DeclareField(QStringLiteral("Antall"), TFieldType::ftBCD)->DisplayFormat = QStringLiteral("0.00");
    memNyeLinjer->DeclareField(QStringLiteral("Forventet"), TFieldType::ftDate);
    memNyeLinjer->DeclareField(QStringLiteral("Sendes"), TFieldType::ftDate);
    // Each new row starts with the source line's dates. A date the source lacks is left null, and
    // the user can change either one per row.
    memNyeLinjer->OnNewRecord = [this](TDataSet& d) {
        if (FForventet.isValid())
            d.FieldByName(QStringLiteral("Forventet"))->SetValue(FForventet);
        if (FSendes.isValid())
            d.FieldByName(QStringLiteral("Sendes"))->SetValue(FSendes);
    };
    // Throwing here stops the post, so a row with an empty or zero quantity never becomes a stored
    // row that Lagre would send.
    memNyeLinjer->BeforePost = [](TDataSet& d) {
        const TField* antall = d.FieldByName(QStringLiteral("Antall"));
        if (antall->IsNull() || antall->AsCurrency() == TCurrency())
            throw Exception(QStringLiteral("Du må fylle ut antall"));
    };
    for (TDataSet::Event* e : {&memNyeLinjer->AfterPost, &memNyeLinjer->AfterCancel, &memNyeLinjer->AfterDelete})
        *e = [this](TDataSet&) { UpdateTotals(); };

    auto* layout = new QVBoxLayout(this);
    auto* figures = new QFormLayout;
    // The tuples hold the addresses of the label members, so the loop both creates each label and
    // stores it where UpdateTotals finds it.
    for (auto [label, name, caption] : {std::tuple{&lblBestilt, "lblBestilt", "Bestilt antall:"},
                                        std::tuple{&lblAntallNye, "lblAntallNye", "Antall på nye linjer nedenfor:"},
                                        std::tuple{&lblNyttAntall, "lblNyttAntall", "Nytt bestilt antall:"}}) {
        *label = new QLabel(this);
        (*label)->setObjectName(QLatin1String(name));
        figures->addRow(QString::fromUtf8(caption), *label);
    }
    layout->addLayout(figures);
    auto* grid = new TGrid(this, QStringLiteral("grNyeLinjer"));
    viewNyeLinjer = grid->AddView(QStringLiteral("viewNyeLinjer"));
    viewNyeLinjer->SetDataSet(memNyeLinjer);
    viewNyeLinjer->AddColumns({{"Antall", "Antall"}, {"Forventet", "Forventet inn"}, {"Sendes", "Sendes"}}, true);
    viewNyeLinjer->SetAppendPastLastRow(true);
    layout->addWidget(grid, 1);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, false));
    resize(520, 360);

    using ostrel::ui::Guarded;
    // The dialog closes only when Lagre returns true. After a refused question it stays open with
    // the rows as typed.
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] {
                if (Lagre())
                    SetModalResult(TModalResult::mrOk);
            }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // Connected last because UpdateTotals writes to the labels and btnOK, which have to exist by
    // then.
    connect(memNyeLinjer, &TDataSet::dataReset, this, [this] { UpdateTotals(); });
    connect(memNyeLinjer, &TDataSet::rowInserted, this, [this] { UpdateTotals(); });
    connect(memNyeLinjer, &TDataSet::rowRemoved, this, [this] { UpdateTotals(); });
}

bool TfrmSplittBestillingslinje::Load(IPurchaseOrderHost* window)
{
    FHost = window;
    TDataSet* lines = window ? window->BestillingslinjeDataSet() : nullptr;
    FBl_ID = window ? window->CurrentBl_ID() : 0;
    if (!lines || FBl_ID == 0 || !lines->Active())
        return false;
    // A pending edit of the line is saved first: the split starts from what is stored.
    lines->CheckBrowseMode();
    // The host's current line and the dataset's cursor can differ, so the cursor is moved to the
    // wanted id before any field is read. An id that can't be found ends the load.
    if (lines->FieldByName(QStringLiteral("BL_ID"))->AsInteger() != FBl_ID && !lines->Locate(QStringLiteral("BL_ID"), FBl_ID))
        return false;
    FBestilt = lines->FieldByName(QStringLiteral("BL_Bestilt"))->Value();
    FForventet = DateOf(lines->FieldByName(QStringLiteral("BL_ForventetInnDato")));
    FSendes = DateOf(lines->FieldByName(QStringLiteral("BL_SendesDato")));
    // The dates are read above before Append runs, because Append triggers OnNewRecord, which
    // copies them into the first row.
    memNyeLinjer->Close();
    memNyeLinjer->Open();
    memNyeLinjer->Append();
    UpdateTotals();
    return true;
}

void TfrmSplittBestillingslinje::Execute(IPurchaseOrderHost* window)
{
    if (Load(window))
        ShowModal();
}

// Reads the cells by row number instead of stepping with First and Next, so the cursor and a row
// being edited are left alone. With 10 ordered and new rows of 4 and 3, SplitTotals receives 10
// and the list 4, 3.
TSplitTotals TfrmSplittBestillingslinje::Totals() const
{
    QList<TCurrency> nye;
    if (memNyeLinjer->Active())
        for (int r = 0; r < memNyeLinjer->RecordCount(); ++r)
            nye << TCurrency::FromVariant(memNyeLinjer->CellValue(r, memNyeLinjer->FieldByName(QStringLiteral("Antall"))->Index()));
    return SplitTotals(TCurrency::FromVariant(FBestilt), nye);
}

void TfrmSplittBestillingslinje::UpdateTotals()
{
    const TSplitTotals t = Totals();
    lblBestilt->setText(SplitFigure(t.Bestilt));
    lblAntallNye->setText(SplitFigure(t.Nye));
    lblNyttAntall->setText(SplitFigure(t.Nytt));
    btnOK->setEnabled(memNyeLinjer->Active() && memNyeLinjer->RecordCount() > 0);
}

bool TfrmSplittBestillingslinje::Lagre()
{
    // The row still being typed is posted first, so that its quantity is checked by BeforePost and
    // counted in the totals and arrays below.
    memNyeLinjer->CheckBrowseMode();
    UpdateTotals();
    if (memNyeLinjer->RecordCount() == 0)
        return false;
    const TSplitTotals t = Totals();
    // SplitIncreaseQuestion may return nothing, and then the split goes on unasked. Answering no
    // returns before the database is touched.
    if (const auto question = SplitIncreaseQuestion(t); question && !Confirm(*question))
        return false;
    QList<TCurrency> antall;
    QList<QDate> forventet, sendes;
    // One entry is added to all three lists per row, missing dates included, so that position i
    // describes the same new line in each. Rows of 5 and 3 give three lists of two entries.
    for (memNyeLinjer->First(); !memNyeLinjer->Eof(); memNyeLinjer->Next()) {
        antall << memNyeLinjer->FieldByName(QStringLiteral("Antall"))->AsCurrency();
        forventet << DateOf(memNyeLinjer->FieldByName(QStringLiteral("Forventet")));
        sendes << DateOf(memNyeLinjer->FieldByName(QStringLiteral("Sendes")));
    }
    // The quantity goes back as the variant read in Load, not as the TCurrency used for the
    // figures on screen.
    kSplitt.Value({{QStringLiteral("Bl_ID"), FBl_ID},
                   {QStringLiteral("Bestilt"), FBestilt},
                   {QStringLiteral("Antall"), NumericArrayLiteral(antall)},
                   {QStringLiteral("Forventet"), DateArrayLiteral(forventet)},
                   {QStringLiteral("Sendes"), DateArrayLiteral(sendes)}});
    if (FHost)
        FHost->ReloadPurchaseOrder();
    return true;
}
