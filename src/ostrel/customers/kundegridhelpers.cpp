/*
 * Builds grid columns, tab pages and check lists, and looks names up in (key, name) datasets.
 * AddGridTo makes its columns through AddColumns and needs a page that already has a layout, which
 * NewTabPage provides. CheckListOf stores each row's key under Qt::UserRole, and TickedKeys reads
 * it back from there. CheckListOf moves the dataset's current row, while NameInList and ChoiceOf
 * read cells by row number.
 */
#include "kundegridhelpers.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ostrel::customers {

void AddColumns(TGridView* view, const QList<std::pair<const char*, const char*>>& columns)
{
    for (const auto& [field, caption] : columns)
        view->CreateColumn(QStringLiteral("col") + QString::fromLatin1(field), QString::fromLatin1(field))
            ->SetCaption(QString::fromUtf8(caption));
}

QWidget* NewTabPage(QTabWidget* pages, const char* name, const QString& caption)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QLatin1String(name));
    // The layout installs itself on the page it is given as parent; AddGridTo relies on it through
    // page->layout().
    new QVBoxLayout(page);
    pages->addTab(page, caption);
    return page;
}

TGridView* AddGridTo(QWidget* page, const char* grid, const char* view, TDataSet* data,
                     const QList<std::pair<const char*, const char*>>& columns)
{
    auto* g = new TGrid(page, QLatin1String(grid));
    TGridView* v = g->AddView(QLatin1String(view));
    AddColumns(v, columns);
    v->SetDataSet(data);
    page->layout()->addWidget(g);
    return v;
}

QListWidget* CheckListOf(QWidget* parent, const char* name, const TStatement& rows)
{
    // The opened dataset is a temporary that lives until the inner call has returned; by then the
    // items hold their own texts and keys.
    return CheckListOf(parent, name, *rows.Open());
}

QListWidget* CheckListOf(QWidget* parent, const char* name, TDataSet& rows)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    TDataSet* data = &rows;
    // First() rewinds, so one reading can fill several lists in turn; the dataset is left at its
    // end.
    for (data->First(); !data->Eof(); data->Next()) {
        auto* item = new QListWidgetItem(data->Fields().at(1)->AsString().trimmed(), list);
        item->setData(Qt::UserRole, data->Fields().at(0)->Value());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so the unticked state must
        // be set too.
        item->setCheckState(Qt::Unchecked);
    }
    return list;
}

QVariantList TickedKeys(const QListWidget* list)
{
    QVariantList keys;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            keys << list->item(i)->data(Qt::UserRole);
    return keys;
}

QString NameInList(const TDataSet* list, const QString& keyField, const QString& nameField, const QVariant& key)
{
    // A null key gives an empty text.
    if (key.isNull() || !list->Active())
        return key.toString();
    const int k = list->FieldByName(keyField)->Index();
    const int n = list->FieldByName(nameField)->Index();
    // Keys are compared as text, so the number 12 matches the text "12"; with duplicate keys the
    // first row wins.
    for (int row = 0; row < list->RecordCount(); ++row)
        if (list->CellValue(row, k).toString().compare(key.toString(), Qt::CaseInsensitive) == 0)
            return list->CellValue(row, n).toString();
    return key.toString();
}

std::function<QList<std::pair<QVariant, QString>>()> ChoiceOf(const TDataSet* list, const QString& keyField,
                                                              const QString& nameField)
{
    // The function keeps the pointer and not the rows: the dataset must outlive it, and each call
    // reads the rows held at that moment. A closed dataset gives an empty choice.
    return [list, keyField, nameField] {
        QList<std::pair<QVariant, QString>> items;
        if (!list->Active())
            return items;
        const int k = list->FieldByName(keyField)->Index();
        const int n = list->FieldByName(nameField)->Index();
        for (int row = 0; row < list->RecordCount(); ++row)
            items.append({list->CellValue(row, k), list->CellValue(row, n).toString()});
        return items;
    };
}

} // namespace ostrel::customers
