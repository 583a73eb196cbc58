/*
 * Lets the user pick a row field, a column field and a value, and shows the sums as a table with
 * totals. The combo boxes carry column names as item data, and the button runs Refresh, which
 * builds the statement from those names, reads the grouped rows, has TPivotRules::Build arrange
 * them and refills the model. The view keeps the same model throughout; only its contents change.
 */
#include "pivot.h"

#include "pivotrules.h"

#include "core/valuetext.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/eventguard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

using ostrel::shell::TPivotRules;

namespace {

// Shows the caption but stores the column name as item data, which Refresh reads back. A group
// prefix tells fields apart, as in "Vare: Varegruppe"; order-line values go without one. If the
// wanted name is not in the list, findData gives -1 and the box starts with nothing selected.
void FillFields(QComboBox* box, const QList<ostrel::shell::TPivotField>& fields, const QString& current)
{
    for (const auto& f : fields)
        box->addItem(f.Group == QLatin1String("Ordrelinje") ? f.Caption : f.Group + QStringLiteral(": ") + f.Caption, f.Name);
    box->setCurrentIndex(box->findData(current));
}

QStandardItem* Amount(TCurrency value)
{
    auto* item = new QStandardItem(ostrel::FormatFixed(value.ToString(2), 2));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

TfrmPivot::TfrmPivot()
{
    setObjectName(QStringLiteral("frmPivot"));
    setWindowTitle(QStringLiteral("Statistisk analyse"));
    auto* group = new QGroupBox(QStringLiteral("Utvalg "), this);
    group->setObjectName(QStringLiteral("gbUtvalg"));
    auto* form = new QHBoxLayout(group);
    cbRader = new QComboBox(group);
    cbRader->setObjectName(QStringLiteral("cbRader"));
    cbKolonner = new QComboBox(group);
    cbKolonner->setObjectName(QStringLiteral("cbKolonner"));
    cbVerdi = new QComboBox(group);
    cbVerdi->setObjectName(QStringLiteral("cbVerdi"));
    FillFields(cbRader, TPivotRules::DimensionFields(), QStringLiteral("va_navn"));
    FillFields(cbKolonner, TPivotRules::DimensionFields(), QStringLiteral("OrdreAar"));
    FillFields(cbVerdi, TPivotRules::ValueFields(), QStringLiteral("ol_linjesum"));
    btnOppfrisk = new QPushButton(QStringLiteral("Oppfrisk"), group);
    btnOppfrisk->setObjectName(QStringLiteral("btnOppfrisk"));
    auto* labels = new QFormLayout;
    labels->addRow(QStringLiteral("Rader:"), cbRader);
    auto* labels2 = new QFormLayout;
    labels2->addRow(QStringLiteral("Kolonner:"), cbKolonner);
    auto* labels3 = new QFormLayout;
    labels3->addRow(QStringLiteral("Verdi:"), cbVerdi);
    form->addLayout(labels);
    form->addLayout(labels2);
    form->addLayout(labels3);
    form->addWidget(btnOppfrisk);
    pgData = new QTableView(this);
    pgData->setObjectName(QStringLiteral("pgData"));
    pgData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FModel = new QStandardItemModel(this);
    pgData->setModel(FModel);
    BodyLayout()->addWidget(group);
    BodyLayout()->addWidget(pgData, 1);
    connect(btnOppfrisk, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Refresh(); }));
}

void TfrmPivot::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    FormPrimaryId.clear();
}

// The dataset has no parent and lives on the stack, so it is gone when the method ends, also when
// an exception is thrown. The model is not touched until the rows have been read and arranged, so
// a failing query leaves the old table on screen.
void TfrmPivot::Refresh()
{
    TDataSet q(nullptr, QStringLiteral("qryData"));
    q.SetConnectionName(ostrel::db::kMainConnection);
    q.SetSQL(TPivotRules::SummarySql(cbRader->currentData().toString(), cbKolonner->currentData().toString(),
                                     cbVerdi->currentData().toString()));
    q.Open();
    QList<std::tuple<QString, QString, TCurrency>> sums;
    for (q.First(); !q.Eof(); q.Next())
        sums << std::make_tuple(q.Fields().at(0)->AsString(), q.Fields().at(1)->AsString(), q.Fields().at(2)->AsCurrency());
    const TPivotRules::TTable t = TPivotRules::Build(sums);

    // clear() removes the headers along with the cells, so both label lists are set again each
    // time.
    FModel->clear();
    QStringList header = t.Columns;
    header << QStringLiteral("Totalt");
    FModel->setHorizontalHeaderLabels(header);
    QStringList rows = t.Rows;
    rows << QStringLiteral("Totalt");
    FModel->setVerticalHeaderLabels(rows);
    // Totals take one extra row and column. With 3 row keys and 2 column keys, row totals go in
    // column 2, column totals in row 3 and the grand total in cell (3, 2). An empty result leaves
    // just the grand total in cell (0, 0).
    for (size_t r = 0; r < t.Cells.size(); ++r) {
        for (qsizetype c = 0; c < t.Columns.size(); ++c)
            FModel->setItem(int(r), int(c), Amount(t.Cells[r][c]));
        FModel->setItem(int(r), int(t.Columns.size()), Amount(t.RowTotals[r]));
    }
    for (qsizetype c = 0; c < t.Columns.size(); ++c)
        FModel->setItem(int(t.Rows.size()), int(c), Amount(t.ColumnTotals[c]));
    FModel->setItem(int(t.Rows.size()), int(t.Columns.size()), Amount(t.Total));
}
