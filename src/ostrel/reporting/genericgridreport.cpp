/*
 * Builds the shared window of the grid reports and runs them. SetList copies a list declaration
 * into FList, hands its SQL to qryReport and its columns to viewReport; RunReport then closes,
 * sets parameters, opens, and shows the paper version when one is wanted. The tree variant hooks
 * into the close and open steps through virtual overrides, so its tree is emptied and refilled in
 * the same run. FillTree, TreeTable and PaperFromList all read FList, so SetList has to come
 * before them.
 */
#include "genericgridreport.h"

#include "gridreportrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/export/exporttable.h"
#include "core/report/genericqr.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericlistform.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

TGenericGridReportForm::TGenericGridReportForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("GenericGridReportForm"));
    auto* layout = new QVBoxLayout(this);
    cxgrpSelectionCriteria = new QGroupBox(QStringLiteral("Utvalg "), this);
    cxgrpSelectionCriteria->setObjectName(QStringLiteral("cxgrpSelectionCriteria"));
    cxgrpSelectionCriteria->setMinimumWidth(360);
    // The layout installs itself on the group box. AddPeriod fetches it later and casts it to
    // QVBoxLayout, so another layout type here would leave it with a null pointer.
    new QVBoxLayout(cxgrpSelectionCriteria);
    layout->addWidget(cxgrpSelectionCriteria);
    // Labels made here start hidden and serve as storage: Title(), Description(), Category() and
    // Info() read their text back.
    auto label = [this, layout](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->hide();
        layout->addWidget(l);
        return l;
    };
    lblTitle = label("lblTitle", QStringLiteral("Title"));
    lblDescription = label("lblDescription", QStringLiteral("Description"));
    lblCategory = label("lblCategory", QStringLiteral("Category"));
    lblInfo = label("lblInfo", QStringLiteral("Info"));

    qryReport = BuildDataSet(this, {.Name = QStringLiteral("qryReport")});
    cxgReport = new TGrid(this, QStringLiteral("cxgReport"));
    viewReport = cxgReport->AddView(QStringLiteral("viewReport"));
    viewReport->SetDataSet(qryReport);
    viewReport->SetGroupByBoxVisible(false);
    layout->addWidget(cxgReport, 1);

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    actViewWithExcel = pmGrid->addAction(QStringLiteral("Lagre/vise resultat i f.eks. Excel..."));
    actViewWithExcel->setObjectName(QStringLiteral("actViewWithExcel"));
    pmGrid->addSeparator()->setObjectName(QStringLiteral("N1"));
    Visalleniver1 = pmGrid->addAction(QStringLiteral("Vis alle nivåer"));
    Visalleniver1->setObjectName(QStringLiteral("Visalleniver1"));
    Visbaretoppniv1 = pmGrid->addAction(QStringLiteral("Vis bare toppnivå"));
    Visbaretoppniv1->setObjectName(QStringLiteral("Visbaretoppniv1"));
    connect(actViewWithExcel, &QAction::triggered, this, ostrel::ui::Guarded([this] { SaveResult(); }));
    connect(Visalleniver1, &QAction::triggered, this, [this] { viewReport->FullExpand(); });
    connect(Visbaretoppniv1, &QAction::triggered, this, [this] { viewReport->FullCollapse(); });
    viewReport->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the viewport's coordinates, as for any Qt scroll area, so the
    // viewport has to map it to the screen; mapping from the view itself could shift the menu.
    connect(viewReport, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmGrid->popup(viewReport->viewport()->mapToGlobal(at)); });
}

TGenericGridReportForm::~TGenericGridReportForm() = default;

QString TGenericGridReportForm::Title() const
{
    return lblTitle->text();
}
QString TGenericGridReportForm::Description() const
{
    return lblDescription->text();
}
QString TGenericGridReportForm::Category() const
{
    return lblCategory->text();
}
QString TGenericGridReportForm::Info() const
{
    return lblInfo->text();
}

// An empty Connection leaves the dataset on the connection it already has. The columns are applied
// last, when the dataset has its statement and connection.
void TGenericGridReportForm::SetList(const TListDecl& list)
{
    FList = list;
    qryReport->SetSQL(list.SQL);
    if (!list.Connection.isEmpty())
        qryReport->SetConnectionName(list.Connection);
    ApplyListColumns(viewReport, qryReport, list);
}

// Each call appends another caption and row, so a report can ask for several periods. The date
// editors belong to the selection box; callers use the returned pointers but must not delete them.
std::pair<QDateEdit*, QDateEdit*> TGenericGridReportForm::AddPeriod(const QString& caption, const QString& fromName,
                                                                   const QString& toName, bool copyFrom)
{
    auto* box = qobject_cast<QVBoxLayout*>(cxgrpSelectionCriteria->layout());
    box->addWidget(new QLabel(caption, cxgrpSelectionCriteria));
    auto* row = new QHBoxLayout;
    auto* from = new QDateEdit(QDate::currentDate(), cxgrpSelectionCriteria);
    from->setObjectName(fromName);
    auto* to = new QDateEdit(QDate::currentDate(), cxgrpSelectionCriteria);
    to->setObjectName(toName);
    for (QDateEdit* e : {from, to}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        row->addWidget(e);
    }
    row->addStretch();
    box->addLayout(row);
    box->addStretch();
    // One way only: changing the from-date to 5 March moves the to-date to 5 March, while a later
    // to-date can then be picked without touching the from-date.
    if (copyFrom)
        connect(from, &QDateEdit::dateChanged, to, &QDateEdit::setDate);
    return {from, to};
}

// Belongs in a SetParameters override, after SetList has given qryReport the statement that names
// both parameters. 1 to 31 March goes in as 1 March 00:00 and 1 April 00:00, so rows from any time
// on the 31st are still inside.
void TGenericGridReportForm::SetPeriodParams(const QDateEdit* from, const QDateEdit* to, const QString& fromParam,
                                             const QString& toParam)
{
    const auto period = ostrel::reporting::TGridReportRules::Period(from->date(), to->date());
    qryReport->ParamByName(fromParam).SetValue(period.From);
    qryReport->ParamByName(toParam).SetValue(period.ToExclusive);
}

// Does nothing here, so a report without criteria runs as it is.
void TGenericGridReportForm::SetParameters() {}

void TGenericGridReportForm::CloseDatasets()
{
    qryReport->Close();
}

// A blank statement, one of only spaces included, leaves qryReport closed, so code that follows
// must check Active() as FillTree does.
void TGenericGridReportForm::OpenDatasets()
{
    if (!qryReport->SQL().trimmed().isEmpty())
        qryReport->Open();
}

// The three steps are virtual, so a tree report's overrides run here. Closing comes first: when
// SetParameters throws, the old rows are already gone and cannot be mistaken for the new
// selection's result. The paper comes last because it uses the dataset opened just before.
void TGenericGridReportForm::RunReport()
{
    CloseDatasets();
    SetParameters();
    OpenDatasets();
    if (PrintQRIfAvailable && QRReport)
        PaperPreview()(*this);
}

// Works on a copy, so FList keeps its own name and caption. The copy is named after qryReport, the
// dataset PaperPreview adds to the paper. An empty caption takes Title() at the moment of the
// call, so lblTitle needs its text before the result is stored in QRReport.
ostrel::report::TReportLayout TGenericGridReportForm::PaperFromList() const
{
    TListDecl paper = FList;
    paper.Name = qryReport->objectName();
    if (paper.Caption.isEmpty())
        paper.Caption = Title();
    return ostrel::report::ListReportLayout(paper);
}

std::function<void(TGenericGridReportForm&)>& TGenericGridReportForm::PaperPreview()
{
    // One function object for the whole program, made on the first call and returned by reference:
    // assigning to it replaces the preview for every report.
    static std::function<void(TGenericGridReportForm&)> preview = [](TGenericGridReportForm& report) {
        // The unique_ptr deletes the paper form when the function ends, so repeated runs do not
        // pile up forms.
        std::unique_ptr<TGenericQRForm> paper(CreateForm<TGenericQRForm>(&report));
        // QRReport must hold a value here. RunReport checks that before the call; a direct caller
        // has to do the same.
        paper->Report() = *report.QRReport;
        paper->SetTitle(report.Title());
        paper->AddDataSet(report.qryReport);
        paper->Preview();
    };
    return preview;
}

// The dialog gets the grid, in a tree report too; the tree's own rows go out through TreeTable.
void TGenericGridReportForm::SaveResult()
{
    TfrmSearchEngineSaveResult dialog(this);
    dialog.Execute(cxgReport);
}

TGenericTreeListReportForm::TGenericTreeListReportForm(QWidget* parent) : TGenericGridReportForm(parent)
{
    treeReport = new QTreeWidget(this);
    treeReport->setObjectName(QStringLiteral("treeReport"));
    treeReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeReport->setAlternatingRowColors(true);
    layout()->addWidget(treeReport);
}

// clear() deletes the items, so a QTreeWidgetItem pointer must not be kept from one run to the
// next.
void TGenericTreeListReportForm::CloseDatasets()
{
    TGenericGridReportForm::CloseDatasets();
    treeReport->clear();
}

void TGenericTreeListReportForm::OpenDatasets()
{
    TGenericGridReportForm::OpenDatasets();
    FillTree();
}

// Walks qryReport from the first row to the last, which moves its cursor, and puts it back on the
// first row afterwards. With the dataset closed, or without KeyField or ParentField, only the
// headers are set and the tree stays empty.
void TGenericTreeListReportForm::FillTree()
{
    treeReport->clear();
    QList<const TListColumn*> columns;
    QStringList captions;
    for (const TListColumn& c : FList.Columns)
        if (c.Visible) {
            // Tree column i belongs to columns[i]. TreeTable repeats this same filter to read the
            // cells back, so the two must change together.
            columns << &c;
            captions << (c.Caption.isEmpty() ? c.FieldName : c.Caption);
        }
    treeReport->setColumnCount(int(columns.size()));
    treeReport->setHeaderLabels(captions);
    if (!qryReport->Active() || FList.KeyField.isEmpty() || FList.ParentField.isEmpty())
        return;
    // Every row first, then each under its parent; a row whose parent is not there is a root.
    QHash<QString, QTreeWidgetItem*> byKey;
    QList<std::pair<QTreeWidgetItem*, QString>> parents;
    for (qryReport->First(); !qryReport->Eof(); qryReport->Next()) {
        auto* item = new QTreeWidgetItem;
        for (int i = 0; i < columns.size(); ++i) {
            const TField* f = qryReport->FieldByName(columns[i]->FieldName);
            item->setText(i, f->DisplayText());
            // The cell shows the display text, while the raw value kept under UserRole is what
            // TreeTable exports.
            item->setData(i, Qt::UserRole, f->Value());
            if (columns[i]->Alignment & Qt::AlignRight)
                item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Both keys are trimmed, so padded values still match. Of rows with the same key the last
        // one gets the children, but the others are still shown.
        byKey.insert(qryReport->FieldByName(FList.KeyField)->AsString().trimmed(), item);
        parents.append({item, qryReport->FieldByName(FList.ParentField)->AsString().trimmed()});
    }
    // Going through the rows in dataset order keeps siblings in the order of the query. If A names
    // B as parent and B names A, A is put under B first; then B finds itself above A and becomes a
    // root, so both rows stay visible.
    for (const auto& [item, parentKey] : parents) {
        QTreeWidgetItem* parent = byKey.value(parentKey);
        // A parent that is the row itself, or one of its own descendants, makes it a root.
        for (QTreeWidgetItem* up = parent; up; up = up->parent())
            if (up == item) {
                parent = nullptr;
                break;
            }
        if (parent)
            parent->addChild(item);
        else
            treeReport->addTopLevelItem(item);
    }
    qryReport->First();
    // Opens the roots before the widths are measured, so the columns also fit the roots' direct
    // children.
    treeReport->expandToDepth(0);
    for (int i = 0; i < treeReport->columnCount(); ++i)
        treeReport->resizeColumnToContents(i);
}

// Needs a tree filled from the current FList, as cells are read by column index. It walks the
// items, not the screen, so collapsed rows are included.
ostrel::exporting::TExportTable TGenericTreeListReportForm::TreeTable() const
{
    ostrel::exporting::TExportTable table;
    table.Title = Title();
    QList<const TListColumn*> columns;
    for (const TListColumn& c : FList.Columns)
        if (c.Visible) {
            columns << &c;
            table.Columns << ostrel::exporting::TExportColumn{c.Caption.isEmpty() ? c.FieldName : c.Caption, c.Format, c.Width};
        }
    // Depth first, each level's first column indented by its depth.
    std::function<void(const QTreeWidgetItem*, int)> add = [&](const QTreeWidgetItem* item, int depth) {
        QVector<QVariant> row;
        // Indenting needs a string, so the first column goes out as text with two spaces a level:
        // a root's grandchild, at depth 2, gets four. The other columns keep their raw values.
        for (int i = 0; i < columns.size(); ++i)
            row << (i == 0 ? QVariant(QString(depth * 2, u' ') + item->text(0)) : item->data(i, Qt::UserRole));
        table.Rows.push_back(row);
        for (int c = 0; c < item->childCount(); ++c)
            add(item->child(c), depth + 1);
    };
    for (int i = 0; i < treeReport->topLevelItemCount(); ++i)
        add(treeReport->topLevelItem(i), 0);
    return table;
}
