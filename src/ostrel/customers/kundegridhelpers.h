// Small helpers the customer card's frames share for their grids.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

class QListWidget;
class QTabWidget;
class TStatement;
class QWidget;
class TDataSet;
class TGridView;

namespace ostrel::customers {

// One column per (field, caption), named "col" + field, in the order given.
void AddColumns(TGridView* view, const QList<std::pair<const char*, const char*>>& columns);

// A page added to a page control, named, with a vertical layout.
QWidget* NewTabPage(QTabWidget* pages, const char* name, const QString& caption);

// A grid with one view over the dataset, its columns as AddColumns makes them, added to the
// page's layout.
TGridView* AddGridTo(QWidget* page, const char* grid, const char* view, TDataSet* data,
                     const QList<std::pair<const char*, const char*>>& columns);

// A list of check boxes, one per row (key, name) of the statement, named, the trimmed name shown
// and the key as the item's data; none ticked.
QListWidget* CheckListOf(QWidget* parent, const char* name, const TStatement& rows);
// The same from rows read already, for lists that share one reading.
QListWidget* CheckListOf(QWidget* parent, const char* name, TDataSet& rows);
// The keys of the ticked items, in list order.
QVariantList TickedKeys(const QListWidget* list);

// The name beside key in a list of (key, name) rows, compared without regard to case; the key
// itself when the list is closed or does not hold it.
QString NameInList(const TDataSet* list, const QString& keyField, const QString& nameField, const QVariant& key);

// The rows of a (key, name) list as a grid column's fixed choice, read when the editor opens.
std::function<QList<std::pair<QVariant, QString>>()> ChoiceOf(const TDataSet* list, const QString& keyField,
                                                              const QString& nameField);

} // namespace ostrel::customers
