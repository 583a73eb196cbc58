/*
 * Shows one table twice, as a grid and as a card of line edits, both fed by tblTable. Execute
 * checks the name, keeps the list's spelling in FTableName and hands the dataset to
 * ChangeDataSource, which finds the primary key, sets the statement, removes the old columns and
 * card, opens the table and builds new ones from its fields. FTableName has to be set before
 * ChangeDataSource runs, since the statement is made from it and not from the dataset passed in.
 */
#include "tfrageneraledit.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/dbbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

TfraGeneralEdit::TfraGeneralEdit(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraGeneralEdit"));
    tblTable = new TDataSet(this, QStringLiteral("tblTable"));
    tblTable->SetConnectionName(ostrel::db::kMainConnection);
    auto* layout = new QVBoxLayout(this);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    layout->addWidget(pnlTop);
    pcLevels = new QTabWidget(this);
    pcLevels->setObjectName(QStringLiteral("pcLevels"));
    cxGrid = new TGrid(pcLevels, QStringLiteral("cxGrid"));
    cxGridDBTableView = cxGrid->AddView(QStringLiteral("cxGridDBTableView"));
    cxGridDBTableView->installEventFilter(this);
    cxGridDBCardView = new QScrollArea(pcLevels);
    cxGridDBCardView->setObjectName(QStringLiteral("cxGridDBCardView"));
    cxGridDBCardView->setWidgetResizable(true);
    pcLevels->addTab(cxGrid, QStringLiteral("Liste"));
    pcLevels->addTab(cxGridDBCardView, QStringLiteral("Kort"));
    layout->addWidget(pcLevels, 1);
}

TfraGeneralEdit::~TfraGeneralEdit() = default;

const QStringList& TfraGeneralEdit::EditableTables()
{
    static const QStringList tables = {QStringLiteral("SPRAAK"), QStringLiteral("VARERELASJONTYPE"),
                                       QStringLiteral("RESSURS"), QStringLiteral("MottakskontrollAvvik"),
                                       QStringLiteral("BestillingslinjedetaljAvvik")};
    return tables;
}

void TfraGeneralEdit::Execute(const QString& tableName)
{
    // Blanks around the name and its case are ignored, so " spraak " finds "SPRAAK". What goes
    // into the statement later is the list's entry, not the caller's text.
    const auto it = std::find_if(EditableTables().begin(), EditableTables().end(),
                                 [&](const QString& t) { return t.compare(tableName.trimmed(), Qt::CaseInsensitive) == 0; });
    if (it == EditableTables().end())
        throw Exception(QStringLiteral("Tabellen %1 kan ikke redigeres her.").arg(tableName));
    // The close comes after the check, so a refused name leaves the table shown until now as it
    // was.
    tblTable->Close();
    FTableName = *it;
    ChangeDataSource(tblTable);
}

void TfraGeneralEdit::ChangeDataSource(TDataSet* dataSource)
{
    // Tables are made without quotes, so the catalogue keeps their names in lower case.
    const QString table = FTableName.toLower();
    const QString qualified = QStringLiteral("dbo.") + ostrel::db::QuoteIdent(table);
    FKeyFields = dmDataModul->GetPK(QStringLiteral("dbo.") + table);
    // A key text "a;b" gives two key columns and an order by of two quoted names. An empty key
    // text gives no order by at all, and the SetSQL below is skipped.
    QStringList keys = FKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList order;
    for (const QString& k : keys)
        order << ostrel::db::QuoteIdent(k);
    dataSource->Close();
    dataSource->SetTableName(qualified, keys);
    if (!order.isEmpty())
        dataSource->SetSQL(QStringLiteral("select * from %1 order by %2").arg(qualified, order.join(QStringLiteral(", "))));

    // The old columns, binding and card belong to the previous table's fields, so they go before
    // the dataset opens with new ones. The binding is deleted ahead of the line edits it was bound
    // to. On the first run there is neither binding nor card, and deleting null does nothing.
    cxGridDBTableView->SetDataSet(nullptr);
    cxGridDBTableView->RemoveColumns();
    delete FCardBinding;
    FCardBinding = nullptr;
    delete cxGridDBCardView->takeWidget();

    dataSource->Open();
    cxGridDBTableView->KeyFieldNames = FKeyFields;
    cxGridDBTableView->SetDataSet(dataSource);
    cxGridDBTableView->RemoveColumns();
    cxGridDBTableView->CreateColumnsFromFields();

    auto* card = new QWidget;
    auto* form = new QFormLayout(card);
    // The binding is a child of the frame and not of the card, so deleting the card would not take
    // it along; that is why it is deleted by itself above.
    FCardBinding = new TDBBinding(dataSource, this);
    for (TField* f : dataSource->Fields()) {
        auto* edit = new QLineEdit(card);
        edit->setObjectName(QStringLiteral("card") + f->FieldName());
        form->addRow(f->FieldName(), edit);
        FCardBinding->Bind(edit, f->FieldName());
    }
    cxGridDBCardView->setWidget(card);
}

// Only a table in browse state gets a new row, so coming back to the list during an edit or insert
// leaves that row alone. The event is still passed on, and the list handles its focus as usual.
bool TfraGeneralEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the list with nothing after the current row starts a new row.
    if (watched == cxGridDBTableView && event->type() == QEvent::FocusIn && tblTable->Active() &&
        tblTable->State() == TDataSetState::dsBrowse && (tblTable->IsEmpty() || tblTable->Eof()))
        tblTable->Append();
    return TfraGeneric::eventFilter(watched, event);
}
