// Small routines of the window side shared by all programs: values dragged between grids,
// bound editors and fields; a grid row's value by field name; the filter and exchange-rate
// dialogs; checked items, the Shift key, the data binding of a dataset and pictures carried
// as program resources.
#pragma once

#include "core/currency.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QListWidget;
class QObject;
class QPixmap;
class TDataSet;
class TDBBinding;
class TField;
class TGridView;

// One end of a drag: a grid or grid view, an editor bound to a field (TDBBinding), a plain
// line edit, a dataset, or a field itself.
struct TDragEnd {
    TDragEnd(QObject* object) : Object(object) {}
    TDragEnd(TField* field) : Field(field) {}
    QObject* Object = nullptr;
    TField* Field = nullptr;
};

// Drag-and-drop of values between data-aware ends. With Drop false it only answers whether
// the value may be dropped: true when a source field's name is contained in a target field's
// name (upper case; "Va_ID" matches "Ol_Va_ID"), the first such pair. With Drop true it
// also assigns the value(s) when the target dataset can be written: from every selected row
// of a grid with multiple selection (empty values skipped, and values the target already
// holds unless AllowDuplicates), from the focused row of a grid with single selection, or
// from the source field's current value. A new target record is appended for each value,
// unless the target is already taking one (one selected row, or a single value). With
// AppendWhenBrowsing a target in browse state first gets a new record. Errors of one value
// are skipped with IgnoreErrors, else they end the drop (the exception goes on). A plain
// line edit as target takes the first field of the source's current record as its text
// (false: no field pair).
bool DragDropFieldValue(const TDragEnd& Target, const TDragEnd& Source, bool Drop, bool AppendWhenBrowsing,
                        bool IgnoreErrors, bool AllowDuplicates);

// Values dragged from another grid onto view become new rows of dataSet, one per dragged row,
// with field set to the value (DragDropFieldValue picks the source's field); a value the list
// already holds is left out. A row the caller refuses (refused() true once the value is set)
// or the database refuses is dropped with its message, and the next value is taken.
void AcceptDroppedValues(TGridView* view, TDataSet* dataSet, const QString& field, std::function<bool()> refused = {});

// The value of record Record in View of the column whose field name (its own name when it
// has no field) equals FieldName, letter case aside; the last such column wins. Empty text
// when no column matches or the record is outside the view's rows.
QVariant GetGridRowFieldValue(const TGridView* View, int Record, const QString& FieldName);

// Shows the filter dialog TfrmFilter over DataSet (opened first when it is closed) and returns
// the filter the user built, or empty text when the dialog was not confirmed with OK.
QString ShowFilterDialog(TDataSet* DataSet);

// Asks a new exchange rate for a currency (TfrmNyValutaKurs), exactly as typed; -1 when the user
// cancels. Without an old rate the box starts at 0.
TCurrency AskExchangeRate(const QString& CurrencyId, std::optional<TCurrency> OldRate);

int CheckedCount(const QListWidget* CheckListBox); // items whose check box is checked
bool IsShiftDown();                                // a Shift key is held down now

// Among the components of the dataset's owner, the first binding of editors to DataSet;
// nullptr when there is none.
TDBBinding* FindDataSource(const TDataSet* DataSet);

// Pictures the program carries as resources ":/JPEG/<Name>" and ":/PNG/<Name>". Throws
// "Finner ikke bildet %1 blant programmets ressurser" when there is none or it cannot be read.
void LoadJpegResource(const QString& Name, QPixmap& Picture);
void LoadPngResource(const QString& Name, QPixmap& Picture);
