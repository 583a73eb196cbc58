/*
 * Reads stock rows into one dataset and shows them as a pivot tree that can be saved to a file.
 * Execute reads directly, while ExecuteAssortment leaves the read to the panel, which reports
 * through its Arriving and Read signals. Both ways end in Attach, which fills the pivot from the
 * dataset and SortList, gives the view its model back and sets which levels are open. SortList
 * must be rebuilt from the new rows before Attach, since Fill hands it to the pivot.
 */
#include "tfrabeholdningframe.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/export/exporttable.h"
#include "core/ui/eventguard.h"
#include "core/ui/registerread.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>

namespace {

// Finds a column's position by name once, before a row loop, so that the loop can read its cells
// by number without a name lookup for each cell.
int FieldIndex(const TDataSet* d, const char* name)
{
    return d->FieldByName(QString::fromLatin1(name))->Index();
}

const QString kMatrixSql = QStringLiteral("select * from dbo.BeholdningMatrise(:P_Id)");
// Takes no parameter, so the panel's read does not depend on the P_Id that Execute last set.
const QString kAssortmentSql = QStringLiteral("select * from dbo.BeholdningMatrise('')");

} // namespace

TfraBeholdningFrame::TfraBeholdningFrame(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraBeholdningFrame"));
    qryBeholdning = BuildDataSet(this, {.Name = "qryBeholdning", .SQL = kMatrixSql});
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // The whole assortment's matrix is read on a worker; one product's at once.
    pnlHenter = new TRegisterRead(qryBeholdning, QStringLiteral("beholdningen"), this, kAssortmentSql);
    pnlHenter->setObjectName(QStringLiteral("pnlHenter"));
    pnlHenter->ReadingText = QStringLiteral("Henter beholdningen for hele sortimentet ...");
    pnlHenter->CutText = QStringLiteral("Viser de første %1 radene av beholdningen; summene gjelder bare dem. "
                                        "Velg et produkt for å se hele beholdningen av det.");
    // These members point at the panel's own widgets, so that users of the frame can reach them
    // without going through the panel.
    lblHenter = pnlHenter->lblHenter;
    pbHenter = pnlHenter->pbHenter;
    btnAvbryt = pnlHenter->btnAvbrytHenting;
    btnHentIgjen = pnlHenter->btnHentIgjen;
    lay->addWidget(pnlHenter);
    // The view lets go of the model while the matrix opens on the rows read, and gets it back
    // whatever happens.
    connect(pnlHenter, &TRegisterRead::Arriving, this, [this] { pgBeholdning->setModel(nullptr); });
    // pgBeholdning and Pivot are created further down. The handlers reach them through this when a
    // signal comes, so no read may start before the constructor has finished.
    connect(pnlHenter, &TRegisterRead::Read, this, [this] {
        RebuildSortList();
        Attach(true);
    });
    pgBeholdning = new QTreeView(this);
    pgBeholdning->setObjectName(QStringLiteral("pgBeholdning"));
    pgBeholdning->setUniformRowHeights(true);
    pgBeholdning->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pgBeholdning->setContextMenuPolicy(Qt::CustomContextMenu);
    Pivot = new TBeholdningPivotModel(this);
    pgBeholdning->setModel(Pivot);
    lay->addWidget(pgBeholdning);

    pmPivot = new QMenu(this);
    pmPivot->setObjectName(QStringLiteral("pmPivot"));
    pmiLagreResultat = pmPivot->addAction(QStringLiteral("Lagre/vise resultat i f.eks. Excel..."));
    pmiLagreResultat->setObjectName(QStringLiteral("pmiLagreResultat"));
    connect(pmiLagreResultat, &QAction::triggered, this, ostrel::ui::Guarded([this] { SaveResult(); }));
    connect(pgBeholdning, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmPivot->popup(pgBeholdning->viewport()->mapToGlobal(at)); });
}

TfraBeholdningFrame::~TfraBeholdningFrame() = default;

void TfraBeholdningFrame::Execute(const QString& pId)
{
    // Chooses the layout of the tree: a blank number gives the group and product levels above
    // colour and department, while "100" gives colour and department alone.
    const bool all = pId.trimmed().isEmpty();
    // The panel works on the same dataset, so a read of the whole assortment is dropped before the
    // query is closed and opened here for something else.
    pnlHenter->Drop();
    // The view lets go of the model while the query loads, and gets it back whatever happens.
    pgBeholdning->setModel(nullptr);
    try {
        qryBeholdning->Close();
        qryBeholdning->ParamByName(QStringLiteral("P_Id")).SetValue(pId);
        qryBeholdning->Open();
        RebuildSortList();
    } catch (...) {
        // With the dataset closed, Attach fills the pivot with no rows. The view thus has its
        // model again, and shows no half-read matrix, before the caller gets the error.
        qryBeholdning->Close();
        Attach(all);
        throw;
    }
    Attach(all);
}

void TfraBeholdningFrame::ExecuteAssortment()
{
    pnlHenter->Start();
}

bool TfraBeholdningFrame::Loading() const
{
    return pnlHenter->Loading();
}

void TfraBeholdningFrame::WaitForAssortment()
{
    pnlHenter->WaitForResult();
}

void TfraBeholdningFrame::Clear()
{
    // Fill finds no active dataset after this and hands the pivot empty data, so the view keeps a
    // model even when there is nothing to show.
    qryBeholdning->Close();
    SortList.Clear();
    Attach(false);
}

void TfraBeholdningFrame::Attach(bool allProducts)
{
    Fill(allProducts);
    pgBeholdning->setModel(Pivot);
    // Every level open except the products, which start closed on the whole assortment.
    pgBeholdning->expandAll();
    if (allProducts) {
        // Levels count from 0: main group 0, group 1, product 2. The walk stops at a product and
        // does not go below it, so the colours underneath keep their open state and show at once
        // when the user opens the product.
        const std::function<void(const QModelIndex&)> close = [&](const QModelIndex& parent) {
            for (int r = 0; r < Pivot->rowCount(parent); ++r) {
                const QModelIndex i = Pivot->index(r, 0, parent);
                if (Pivot->Level(i) == 2)
                    pgBeholdning->collapse(i);
                else
                    close(i);
            }
        };
        close({});
    }
    // Widths are set last, when the model is back and it is settled which rows are open.
    for (int c = 0; c < Pivot->columnCount(); ++c)
        pgBeholdning->resizeColumnToContents(c);
}

void TfraBeholdningFrame::RebuildSortList()
{
    SortList.Clear();
    if (!qryBeholdning->Active())
        return;
    const int size = FieldIndex(qryBeholdning, "Size"), sizeSort = FieldIndex(qryBeholdning, "SizeSort");
    const int color = FieldIndex(qryBeholdning, "Color"), colorSort = FieldIndex(qryBeholdning, "ColorSort");
    // Goes through the rows as they are, so a size found in ten rows is added ten times. A row
    // with Size "M" and SizeSort 3 adds "M" with 3 to the list named "Size".
    for (int r = 0; r < qryBeholdning->RecordCount(); ++r) {
        SortList.Add(QStringLiteral("Size"), qryBeholdning->CellValue(r, size).toString(),
                     qryBeholdning->CellValue(r, sizeSort).toInt());
        SortList.Add(QStringLiteral("Color"), qryBeholdning->CellValue(r, color).toString(),
                     qryBeholdning->CellValue(r, colorSort).toInt());
    }
}

void TfraBeholdningFrame::Fill(bool allProducts)
{
    QList<TBeholdningPivotModel::TRowField> fields;
    // Runs parallel to fields: entry n here is the column that gives the value for level n there.
    // A new level must go into both at the same place, or values land under the wrong heading. The
    // whole assortment gives five keys per record, one product two.
    QList<int> keyColumns;
    std::vector<TPivotRecord> records;
    if (qryBeholdning->Active()) {
        if (allProducts) {
            fields << TBeholdningPivotModel::TRowField{QStringLiteral("Hovedvaregruppe"), {}}
                   << TBeholdningPivotModel::TRowField{QStringLiteral("Varegruppe"), {}}
                   << TBeholdningPivotModel::TRowField{QStringLiteral("Produkt"), {}};
            keyColumns << FieldIndex(qryBeholdning, "MainProductGroup") << FieldIndex(qryBeholdning, "ProductGroup")
                       << FieldIndex(qryBeholdning, "Product");
        }
        // The second value names the list in SortList that orders the level, and must be spelled
        // as in RebuildSortList. Levels without such a list leave it empty.
        fields << TBeholdningPivotModel::TRowField{QStringLiteral("Farge"), QStringLiteral("Color")}
               << TBeholdningPivotModel::TRowField{QStringLiteral("Avdeling"), {}};
        keyColumns << FieldIndex(qryBeholdning, "Color") << FieldIndex(qryBeholdning, "Avdeling");
        const int size = FieldIndex(qryBeholdning, "Size"), sku = FieldIndex(qryBeholdning, "SkuID");
        const int stock = FieldIndex(qryBeholdning, "StockQty"), customer = FieldIndex(qryBeholdning, "CustomerOrderQty");
        const int vendor = FieldIndex(qryBeholdning, "VendorOrderQty");
        records.reserve(size_t(qryBeholdning->RecordCount()));
        for (int r = 0; r < qryBeholdning->RecordCount(); ++r) {
            TPivotRecord rec;
            for (int c : keyColumns)
                rec.RowKeys << qryBeholdning->CellValue(r, c).toString();
            rec.Size = qryBeholdning->CellValue(r, size).toString();
            rec.Sku = qryBeholdning->CellValue(r, sku).toString();
            rec.Stock = qryBeholdning->CellValue(r, stock).toDouble();
            rec.CustomerOrder = qryBeholdning->CellValue(r, customer).toDouble();
            rec.VendorOrder = qryBeholdning->CellValue(r, vendor).toDouble();
            records.push_back(std::move(rec));
        }
    }
    Pivot->SetData(fields, records, SortList);
}

void TfraBeholdningFrame::SaveResult()
{
    const std::optional<QString> file = ostrel::ui::Shell().SaveFileName(
        this, QStringLiteral("Lagre/vise resultat"), QStringLiteral("Beholdning.xlsx"),
        QStringLiteral("Excel-fil (*.xlsx);;Excel 97-2003 (*.xls);;HTML-fil (*.html);;XML-fil (*.xml);;Tekstfil (*.txt)"));
    // No name means that the user gave up the dialog, and nothing is written.
    if (!file)
        return;
    const ostrel::exporting::TExportTable table = Pivot->ToExportTable(QStringLiteral("Beholdning"));
    // The ending of the name chooses the format, in lower case so that "Lager.XLS" counts too. A
    // name ending in ".xlsx" does not end in ".xls" and so reaches the last branch, which also
    // takes names without a known ending, such as "Lager".
    const QString lower = file->toLower();
    if (lower.endsWith(QLatin1String(".xls")))
        ostrel::exporting::WriteXls(table, *file);
    else if (lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".htm")))
        ostrel::exporting::WriteHtml(table, *file);
    else if (lower.endsWith(QLatin1String(".xml")))
        ostrel::exporting::WriteXml(table, *file);
    else if (lower.endsWith(QLatin1String(".txt")))
        ostrel::exporting::WriteText(table, *file, QStringLiteral("\t"), {}, {});
    else
        ostrel::exporting::WriteXlsx(table, *file);
    // The file is already written at this point, so the error concerns only the opening of it.
    if (!ostrel::ui::Shell().OpenDocument(*file))
        throw Exception(QStringLiteral("Fant ikke noe program som kan åpne %1.").arg(*file));
}
