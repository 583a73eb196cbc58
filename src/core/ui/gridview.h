// A table view of a grid over a TDataSet: the one grid component of the windows. Columns
// are named TGridColumn objects bound to fields; without columns of its own the view makes
// one per field of the dataset when it opens. The focused row follows the dataset's current
// record and the other way round. Sorting and filtering ignore letter case and compare
// numbers as numbers; rows are fetched in chunks as the view scrolls (grid mode), or all
// at once with grid mode off. A footer under the columns shows their summaries (count,
// sum, minimum, maximum, average; numeric columns summed exactly); the user picks them from
// the footer's popup menu. Grouped, each group row shows the same summaries of its records,
// and with group footers on they show again in a footer row that closes each expanded group.
//
// Grouping: group columns (from code, the header's popup menu or the group-by box above the
// view) put the rows under collapsible group rows, one level per group column; a grouped
// column leaves the header and its value shows in the group row. Filtering: the user keeps
// rows whose column text contains a text or equals one of chosen values (the header's popup
// menu); the filter box under the view tells the filter in words and clears it. A preview
// column shows its text under each row, across the whole width.
//
// The layout (column order, widths, visibility, sorting, grouping and summaries, never the
// filter) is stored in and restored from a settings group.
#pragma once

#include "core/dataset.h"
#include "core/ui/gridcolumn.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QColor>
#include <functional>
#include <memory>

class QMimeData;
class QSettings;
class TDataSetModel;
class TGrid;
class TGridGroupModel;

class TGridView : public QTableView {
    Q_OBJECT
public:
    // Made by TGrid::AddView, or by Designer (promoted QTableView) with its grid as parent.
    TGridView(TGrid* grid, const QString& name);
    explicit TGridView(QWidget* parent = nullptr);
    ~TGridView() override;

    TGrid* Grid() const { return FGrid; }
    using QTableView::edit;

    // --- data --------------------------------------------------------------------------
    void SetDataSet(TDataSet* dataSet); // nullptr unbinds
    TDataSet* DataSet() const { return FDataSet; }
    // The view's rows sorted and filtered, before grouping (a card view shows these), and
    // the record of one of them.
    QAbstractItemModel* RowsModel() const;
    int RecordOfRow(int row) const;
    int RowOfRecord(int record) const; // -1 when filtered out
    QModelIndex RowsIndex(int row, const QString& fieldName) const;
    // Key field(s) of the rows (";"-separated), for callers that collect keys.
    QString KeyFieldNames;

    // --- columns -----------------------------------------------------------------------
    // The first column made takes the place of those the view showed for every field of its
    // dataset because it had none of its own when the dataset was open.
    TGridColumn* CreateColumn(const QString& name, const QString& fieldName);
    // One column per (field, caption) pair, named after the view and the field; read-only
    // unless editing.
    QList<TGridColumn*> AddColumns(const QList<std::pair<const char*, const char*>>& columns, bool editing = false);
    QList<TGridColumn*> Columns() const { return FColumns; } // in display order
    TGridColumn* ColumnByFieldName(const QString& fieldName) const; // case-insensitive
    TGridColumn* FindColumn(const QString& name) const;
    // Puts column at index of the display order (the last place when index is past it).
    void MoveColumn(TGridColumn* column, int index);
    // The column shown at an index of the view's model; nullptr for a field without column.
    TGridColumn* FindColumnOfIndex(const QModelIndex& index) const;
    // Makes one column per field of the open dataset, visible like the field (when the view
    // has none yet). Views without columns do this by themselves when the dataset opens.
    void CreateColumnsFromFields();
    // Removes every column (a view whose result changes shape from one query to the next).
    void RemoveColumns();
    // Changes of the columns (visibility, captions, order, sorting, grouping) made between
    // BeginUpdate and EndUpdate reach the header and the rows once, at EndUpdate.
    void BeginUpdate() { ++FUpdateDepth; }
    void EndUpdate();
    // Lays the rows out now instead of on the zero timer Qt starts after a reset, which
    // fires after the first paint and draws every row a second time.
    void LayOutRowsNow();

    // --- behaviour ---------------------------------------------------------------------
    void SetGridMode(bool on); // on: rows are fetched in chunks while scrolling
    // On: the down key on the last row appends a new row, after saving the row left (a new
    // row nothing was typed into yet stays the only one).
    void SetAppendPastLastRow(bool on) { FAppendPastLastRow = on; }
    bool AppendPastLastRow() const { return FAppendPastLastRow; }
    bool GridMode() const { return FGridMode; }
    void SetColumnFiltering(bool on); // off also clears the filter
    bool ColumnFiltering() const { return FColumnFiltering; }
    // Shows only rows whose column text contains text (letter case aside); empty removes it.
    void SetFilter(const QString& fieldName, const QString& text);
    // Shows only rows whose column text is one of values (letter case aside); an empty list
    // removes it. Together with a text filter of the same column both must hold.
    void SetValueFilter(const QString& fieldName, const QStringList& values);
    void ClearFilter();
    bool HasFilter() const { return !FFilters.isEmpty(); }
    // The filter in words ("Navn inneholder «an» og Status er Åpen eller Lukket"); empty: none.
    QString FilterText() const;
    // The distinct texts of a column among the rows that the filters of the other columns
    // let through, sorted; for the value filter.
    QStringList ColumnValues(const QString& fieldName) const;
    // The bar under the view with the filter in words and "Fjern filter".
    enum TFilterBoxMode { fbNever, fbNonEmpty, fbAlways };
    void SetFilterBoxMode(TFilterBoxMode mode);
    TFilterBoxMode FilterBoxMode() const { return FFilterBoxMode; }
    QWidget* FilterBox() const;
    // The row under the column captions where the user types what a column's text must
    // contain (the text filter of SetFilter): a click on a column's cell edits it, and the
    // rows follow after a short pause, at Enter or when the cell is left; Escape puts the
    // column's filter back as it was. With no text filter it shows the hint across the row.
    void SetFilterRowVisible(bool visible);
    bool FilterRowVisible() const { return FFilterRowVisible; }
    void SetFilterRowHint(const QString& hint);
    QString FilterRowHint() const { return FFilterRowHint; }
    QWidget* FilterRow() const;

    void SortBy(TGridColumn* column, Qt::SortOrder order);
    // Sorts ascending by each column in turn (the first decides, the next breaks ties).
    void SortByColumns(const QList<TGridColumn*>& columns);
    QList<TGridColumn*> SortColumns() const;

    // --- grouping ----------------------------------------------------------------------
    // Groups by the columns, first level first (columns of other views are left out); an
    // empty list ungroups. All rows are fetched first.
    void SetGroupColumns(const QList<TGridColumn*>& columns);
    QList<TGridColumn*> GroupColumns() const;
    void GroupBy(TGridColumn* column); // adds a level at the end
    void Ungroup(TGridColumn* column);
    bool IsGroupRow(int row) const;     // a row of the view's model
    int GroupLevel(int row) const;      // -1 for a record's row
    QString GroupRowText(int row) const;
    bool IsExpanded(int row) const;
    void SetExpanded(int row, bool expanded);
    void FullExpand();
    void FullCollapse();
    // A footer row at the end of each expanded group with the group's summaries under their
    // columns (off by default).
    void SetGroupFootersVisible(bool visible);
    bool GroupFootersVisible() const;
    bool IsGroupFooterRow(int row) const;
    // The box above the view that shows the group columns and takes a dragged column header.
    void SetGroupByBoxVisible(bool visible);
    bool GroupByBoxVisible() const { return FGroupByBoxVisible; }
    QWidget* GroupByBox() const;

    // --- dragging rows ------------------------------------------------------------------
    // The rows of the view can be dragged onto another view that takes them (below); the
    // target reads the dragged rows (the selected ones, or the focused one) from this view.
    void SetRowDragEnabled(bool on);
    // What a view's rows carry in a drag: the view itself, for a target in this program.
    static QMimeData* RowsMimeData(TGridView* source);
    static TGridView* RowsSource(const QMimeData* data); // nullptr: no rows of a view
    // The view takes rows dragged from another view: the handler is asked while they are
    // dragged over it (drop false: may they be dropped here?) and when they are dropped.
    using TDropHandler = std::function<bool(TGridView* source, bool drop)>;
    void SetDropHandler(TDropHandler handler);

    // --- preview -----------------------------------------------------------------------
    // The column whose text shows under each row while the preview is on; it is not shown
    // as a column of its own. nullptr: none.
    void SetPreviewColumn(TGridColumn* column);
    TGridColumn* PreviewColumn() const { return FPreviewColumn; }
    void SetPreviewVisible(bool visible);
    bool PreviewVisible() const { return FPreviewVisible; }
    // Fits every visible column's width to its header and the rows in sight.
    void ApplyBestFit();
    // The columns share the view's width in proportion to their widths, with no horizontal
    // scroll bar (off: each keeps its own width and the view scrolls).
    void SetColumnAutoWidth(bool on);
    bool ColumnAutoWidth() const { return FColumnAutoWidth; }
    // "Tilpass kolonner": the user shows, hides and orders the columns (a grouped column and
    // the preview column aside) in a dialog; true when the choice was taken with OK.
    bool CustomizeColumns();

    // --- rows --------------------------------------------------------------------------
    // The dataset's records: count, whether the view shows a record (the filter may hide
    // it) and a column's value in a record.
    int RecordCount() const;
    bool RecordVisible(int record) const;
    QVariant RecordValue(int record, const TGridColumn* column) const;
    // The record of the focused row, -1 when none.
    int FocusedRecord() const;
    // The records of the selected rows in the order shown; the focused one when no row is
    // selected.
    QList<int> SelectedRecords() const;
    // The records that pass the filter in the order shown (grouped order; collapsed groups'
    // records included), every row fetched.
    QList<int> ShownRecords() const;
    // Rows the view shows (all fetched), and the summary of a column in the footer: as text,
    // and as a value (qint64 for counts and whole numbers, TCurrency for numeric columns,
    // double for floating ones, the column's own value for minimum and maximum of others).
    int VisibleRowCount() const;
    QString SummaryText(const TGridColumn* column) const;
    QVariant SummaryValue(const TGridColumn* column) const;
    // The same summary over the records of one group row (or of the group a footer row
    // closes), shown in the group row and its footer row under each column with a summary.
    QString GroupSummaryText(int row, const TGridColumn* column) const;
    QVariant GroupSummaryValue(int row, const TGridColumn* column) const;

    // --- cell colours ------------------------------------------------------------------
    // The background of a record's cell under a column; an invalid colour keeps the view's.
    std::function<QColor(int record, const TGridColumn* column)> OnGetCellBackground;
    // The background a cell of the view's model is drawn with (invalid: the view's own).
    QColor CellBackground(const QModelIndex& index) const;
    // The text colour (invalid: the view's own) and weight of a record's cells; the rows
    // model answers them as its foreground and font roles.
    struct TRecordStyle {
        QColor Foreground;
        bool Bold = false;
    };
    std::function<TRecordStyle(int record)> OnGetRecordStyle;
    // Whether one cell of a record is drawn bold besides the record's own weight (a value that
    // changed from the row above, say).
    std::function<bool(int record, const TGridColumn* column)> OnGetCellBold;

    // --- records hidden by the window ----------------------------------------------------
    // Besides the column filters a record is shown only when this answers true (none set:
    // all are). Call RefilterRecords when what it reads has changed.
    std::function<bool(int record)> OnFilterRecord;
    void RefilterRecords();

    // --- popup menu and layout ---------------------------------------------------------
    // The row under the footer that shows the summaries; the grid places it.
    QWidget* Footer() const;
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    void StoreLayout(QSettings& settings) const;  // into the settings' current group
    // The layout StoreLayout would store, as one comparable value (the same layout, the same
    // value), so that a caller writes the settings only when it changed.
    QByteArray LayoutFingerprint() const;
    bool RestoreLayout(QSettings& settings);       // false: left at its design layout
    void ResetToDesignLayout();

    // Called by columns when a property changes.
    void ColumnChanged(TGridColumn* column);

Q_SIGNALS:
    void RowDoubleClicked();
    // The grouping, a group's expanded state or the preview changed.
    void GroupingChanged();
    // The dataset moved to another record.
    void CurrentRecordChanged();
    // The view made its columns from the dataset's fields.
    void ColumnsCreated();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;

private:
    friend class TGridProxy;
    friend class TGridFooter;
    friend class TGridHeader;
    friend class TGridGroupByBox;
    friend class TGridFilterBox;
    friend class TGridFilterRow;
    struct TColumnState {
        QString Name;
        int Width = 0;
        bool Visible = true;
        int Summary = 0;
        bool Follows = false; // shown as its field is
    };
    struct TLayout {
        QList<TColumnState> Columns; // display order
        QString SortColumn;
        int SortOrder = 0;
        QStringList SortColumns; // further sort columns (ascending), after SortColumn
        QStringList GroupColumns;
    };
    struct TColumnFilter {
        QString Contains;
        QStringList Values; // lower case
    };
    struct TSummaries {
        bool Valid = false;
        int Count = 0;
        QHash<const TGridColumn*, QVariant> Values;
    };
    TLayout CurrentLayout() const;
    void ApplyLayout(const TLayout& layout);
    void ApplyColumns();
    void TakeHeaderState();
    void ModelWasReset();
    void FetchAll();
    void PaintGridLines(const QRegion& region);
    void FollowDataSet();
    void UpdateFooter();
    int SectionOf(const TGridColumn* column) const;
    // The text a cell shows: the column's own display text, else the field's.
    QString CellText(const TGridColumn* column, const TField* field, const QVariant& value) const;
    TGridColumn* ColumnOfSection(int section) const;
    void AskFilter(int section);
    void AskValueFilter(int section);
    void ShowHeaderMenu(const QPoint& pos);
    void ShowFooterMenu(const QPoint& pos);
    bool PassesFilters(int record, const QString& except = {}) const;
    void FiltersChanged();
    void ApplyGrouping();
    void ApplySort();
    void InvalidateSummaries();
    const TSummaries& Summaries() const;
    // The summaries over the given records (nullptr: every record that passes the filters).
    TSummaries SummariesOf(const std::vector<int>* records) const;
    QString SummaryValueText(const TGridColumn* column, const QVariant& value) const;
    int RecordOfIndex(const QModelIndex& index) const; // -1 for a group row
    QModelIndex IndexOfRecord(int record, int column) const;
    int LineHeight() const;
    void UpdateRowHeight();
    void UpdateBoxes();
    int GroupIndent() const;

    TGrid* FGrid;
    QPointer<TDataSet> FDataSet;
    TDataSetModel* FModel = nullptr;
    class TGridProxy* FProxy;
    TGridGroupModel* FGroups;
    QPointer<QWidget> FFooter;     // placed in the grid's page, under the view
    QPointer<QWidget> FGroupByBox; // above the view
    QPointer<QWidget> FFilterBox;  // under the view
    class TGridFilterRow* FFilterRow = nullptr; // in the header, under the captions
    bool FFilterRowVisible = false;
    QString FFilterRowHint;
    int FilterRowHeight() const;
    QList<TGridColumn*> FColumns;
    QHash<QString, TColumnFilter> FFilters; // lower-case field name -> filter
    QPointer<TGridColumn> FSortColumn;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    QList<QPointer<TGridColumn>> FThenSortColumns; // tie breakers after FSortColumn, ascending
    QList<QPointer<TGridColumn>> FGroupColumns;
    QPointer<TGridColumn> FPreviewColumn;
    bool FPreviewVisible = false;
    bool FGroupByBoxVisible = false;
    int FDragSection = -1;
    TDropHandler FDropHandler;
    TFilterBoxMode FFilterBoxMode = fbNonEmpty;
    mutable TSummaries FSummaries;
    QPointer<QMenu> FPopupMenu;
    QList<QMetaObject::Connection> FDataSetLinks;
    std::unique_ptr<TLayout> FDesignLayout;
    std::unique_ptr<TLayout> FPendingLayout; // restored before the columns existed
    bool FColumnsFromFields = false;         // made for every field, the view having none of its own
    bool FGridMode = true;
    bool FColumnFiltering = true;
    bool FAppendPastLastRow = false;
    bool FApplying = false;
    bool FFollowing = false;
    int FUpdateDepth = 0;
    bool FColumnAutoWidth = false;
    void FitColumnsToWidth();
    bool FColumnsPending = false; // ApplyColumns was asked for during an update
};
