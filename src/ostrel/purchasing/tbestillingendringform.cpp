/*
 * Shows the change history of one purchase order's lines in a read-only grid and draws in bold the
 * values that differ from the row above. Load runs the query for an order, and MarkChanges then
 * compares the rows the grid shows at that moment and keeps the bold cells in FBold, which the
 * grid reads back through CellBold. The check box narrows the rows to one line, which gives rows
 * new neighbours, so the marks are worked out again after each toggle. Execute is Load followed by
 * the modal dialog.
 */
#include "tbestillingendringform.h"

#include "purchaseordertoolsrules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The sort order matters beyond display: it keeps the changes of one line together, newest first,
// so that neighbouring rows can be compared. BLH_ID settles the order of changes with the same
// time.
const char* const kHistSql = R"(select h.BLH_ID, h.BLH_Handling::text as BLH_Handling, h.BLH_Bl_Id, h.BLH_Va_ID::text as BLH_Va_ID,
       h.BLH_Bestilt, h.BLH_Levert, h.BLH_ForventetInnDato, h.BLH_Pris, h.BLH_SendesDato, h.BLH_Dato,
       h.BLH_Bruker::text as BLH_Bruker
  from BestillingslinjeHist h
 where h.BLH_Be_Id = :Be_ID
 order by h.BLH_Bl_Id, h.BLH_Dato desc, h.BLH_ID desc)";

// The shown columns, compared with the row above; the change id stays hidden.
const QList<std::pair<const char*, const char*>> kColumns = {
    {"BLH_Handling", "Handling"}, {"BLH_Bl_Id", "Linje Id"},       {"BLH_Va_ID", "Varenr"},
    {"BLH_Bestilt", "Bestilt"},   {"BLH_Levert", "Levert"},         {"BLH_ForventetInnDato", "Forventet inn"},
    {"BLH_Pris", "Pris"},         {"BLH_SendesDato", "Sendes dato"}, {"BLH_Dato", "Tidspkt. endret"},
    {"BLH_Bruker", "Endret av"}};

} // namespace

TBestillingEndringForm::TBestillingEndringForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("BestillingEndringForm"));
    setWindowTitle(QStringLiteral("Endringer på denne bestillingen"));
    qryHist = new TDataSet(this, QStringLiteral("qryHist"));
    qryHist->SetConnectionName(ostrel::db::kMainConnection);
    qryHist->SetSQL(QString::fromUtf8(kHistSql));
    for (const char* date : {"BLH_ForventetInnDato", "BLH_SendesDato"})
        qryHist->DeclareField(QLatin1String(date))->DisplayFormat = QStringLiteral("dd.mm.yy");
    qryHist->DeclareField(QStringLiteral("BLH_Dato"))->DisplayFormat = QStringLiteral("dd.mm.yyyy hh:nn:ss");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Dette vinduet viser alle endringer som er gjort på bestillingslinjene."), this));
    layout->addWidget(new QLabel(QStringLiteral("N=Ny, E=Endret,S=Slettet"), this));
    auto* grid = new TGrid(this, QStringLiteral("grHist"));
    viewHist = grid->AddView(QStringLiteral("viewHist"));
    viewHist->SetDataSet(qryHist);
    viewHist->AddColumns(kColumns);
    viewHist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting and column filtering stay off because the marks depend on which row stands above
    // which, and MarkChanges runs only after a load or a toggle of the check box.
    viewHist->setSortingEnabled(false);
    viewHist->SetColumnFiltering(false);
    viewHist->KeyFieldNames = QStringLiteral("BLH_ID");
    viewHist->OnGetCellBold = [this](int record, const TGridColumn* column) { return CellBold(record, column->FieldName()); };
    // The filter reads chkAktivLinje, which is created further down, so no filtering may run
    // before the constructor has got that far.
    viewHist->OnFilterRecord = [this](int record) {
        if (!chkAktivLinje->isChecked())
            return true;
        const TField* line = qryHist->FieldByName(QStringLiteral("BLH_Bl_Id"));
        return qryHist->CellValue(record, line->Index()).toInt() == FBl_ID;
    };
    layout->addWidget(grid, 1);
    auto* bottom = new QHBoxLayout;
    chkAktivLinje = new QCheckBox(QStringLiteral("Vis kun endringer på aktiv bestillingslinje"), this);
    chkAktivLinje->setObjectName(QStringLiteral("chkAktivLinje"));
    bottom->addWidget(chkAktivLinje);
    bottom->addStretch();
    btnOK = ostrel::ui::AddButton(this, bottom, "btnOK", QStringLiteral("OK"));
    layout->addLayout(bottom);
    resize(1100, 600);

    // The filter has to run first, since MarkChanges works on the records it leaves shown.
    connect(chkAktivLinje, &QCheckBox::toggled, this, [this] {
        viewHist->RefilterRecords();
        MarkChanges();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}

void TBestillingEndringForm::Load(int beId, int blId)
{
    // Set before the refiltering below, because the filter compares each record's BLH_Bl_Id with
    // it.
    FBl_ID = blId;
    qryHist->Close();
    qryHist->ParamByName(QStringLiteral("Be_ID")).SetValue(beId);
    qryHist->Open();
    viewHist->RefilterRecords();
    MarkChanges();
}

void TBestillingEndringForm::Execute(IPurchaseOrderHost* window)
{
    if (!window || window->Be_ID() <= 0)
        return;
    Load(window->Be_ID(), window->CurrentBl_ID());
    ShowModal();
}

void TBestillingEndringForm::MarkChanges()
{
    // Cleared before the test, so a closed dataset leaves no marks from an earlier order.
    FBold.clear();
    if (!qryHist->Active())
        return;
    // ChangedCells knows only positions in kColumns, while FBold holds dataset field indexes. This
    // list translates between them: position 3 is BLH_Bestilt, and indexes[3] is that field's
    // index.
    QList<int> indexes;
    for (const auto& [field, caption] : kColumns)
        indexes << qryHist->FieldByName(QLatin1String(field))->Index();
    const QList<int> shown = viewHist->ShownRecords();
    QList<QVariantList> rows;
    for (int record : shown) {
        QVariantList row;
        for (int i : indexes)
            row << qryHist->CellValue(record, i);
        rows << row;
    }
    // The loop relies on one set per row in the order passed in, so changed[r] belongs to record
    // shown[r].
    const QList<QSet<int>> changed = ostrel::purchasing::ChangedCells(rows);
    for (qsizetype r = 0; r < shown.size(); ++r) {
        QSet<int> fields;
        for (int c : changed[r])
            fields.insert(indexes[c]);
        FBold.insert(shown[r], fields);
    }
    viewHist->viewport()->update();
}

bool TBestillingEndringForm::CellBold(int record, const QString& fieldName) const
{
    const TField* f = qryHist->FindField(fieldName);
    // A record without marks yields an empty set, and an unknown field name yields false.
    return f && FBold.value(record).contains(f->Index());
}
