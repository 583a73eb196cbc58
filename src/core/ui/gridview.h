// A table view of a grid over a TDataSet: the one grid component of the windows. Columns
// are named TGridColumn objects bound to fields; without columns of its own the view makes
// one per field of the dataset when it opens. The focused row follows the dataset's current
// record and the other way round. Sorting and filtering ignore letter case and compare
// numbers as numbers; rows are fetched in chunks as the view scrolls (grid mode), or all
// at once with grid mode off. A footer under the columns shows their summaries (counts).
// The layout (column order, widths, visibility, sorting and summaries, never the filter)
// is stored in and restored from a settings group.
#pragma once

#include "core/dataset.h"
#include "core/ui/gridcolumn.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <memory>

class QSettings;
class TDataSetModel;
class TGrid;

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
    // Key field(s) of the rows (";"-separated), for callers that collect keys.
    QString KeyFieldNames;

    // --- columns -----------------------------------------------------------------------
    TGridColumn* CreateColumn(const QString& name, const QString& fieldName);
    QList<TGridColumn*> Columns() const { return FColumns; } // in display order
    TGridColumn* ColumnByFieldName(const QString& fieldName) const; // case-insensitive
    TGridColumn* FindColumn(const QString& name) const;
    // The column shown at an index of the view's model; nullptr for a field without column.
    TGridColumn* FindColumnOfIndex(const QModelIndex& index) const;
    // Makes one column per field of the open dataset, visible like the field (when the view
    // has none yet). Views without columns do this by themselves when the dataset opens.
    void CreateColumnsFromFields();
    // Removes every column (a view whose result changes shape from one query to the next).
    void RemoveColumns();

    // --- behaviour ---------------------------------------------------------------------
    void SetGridMode(bool on); // on: rows are fetched in chunks while scrolling
    bool GridMode() const { return FGridMode; }
    void SetColumnFiltering(bool on); // off also clears the filter
    bool ColumnFiltering() const { return FColumnFiltering; }
    // Shows only rows whose column text contains text (letter case aside); empty removes it.
    void SetFilter(const QString& fieldName, const QString& text);
    void ClearFilter();
    bool HasFilter() const { return !FFilters.isEmpty(); }
    void SortBy(TGridColumn* column, Qt::SortOrder order);
    // Fits every visible column's width to its header and the rows in sight.
    void ApplyBestFit();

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
    // Rows the view shows (all fetched), and the summary text of a column in the footer.
    int VisibleRowCount() const;
    QString SummaryText(const TGridColumn* column) const;

    // --- popup menu and layout ---------------------------------------------------------
    // The row under the footer that shows the summaries; the grid places it.
    QWidget* Footer() const;
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    void StoreLayout(QSettings& settings) const;  // into the settings' current group
    bool RestoreLayout(QSettings& settings);       // false: left at its design layout
    void ResetToDesignLayout();

    // Called by columns when a property changes.
    void ColumnChanged(TGridColumn* column);

Q_SIGNALS:
    void RowDoubleClicked();
    // The view made its columns from the dataset's fields.
    void ColumnsCreated();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class TGridProxy;
    friend class TGridFooter;
    friend class TGridHeader;
    struct TColumnState {
        QString Name;
        int Width = 0;
        bool Visible = true;
        int Summary = 0;
    };
    struct TLayout {
        QList<TColumnState> Columns; // display order
        QString SortColumn;
        int SortOrder = 0;
    };
    TLayout CurrentLayout() const;
    void ApplyLayout(const TLayout& layout);
    void ApplyColumns();
    void TakeHeaderState();
    void ModelWasReset();
    void FetchAll();
    void FollowDataSet();
    void UpdateFooter();
    int SectionOf(const TGridColumn* column) const;
    // The text a cell shows: the column's own display text, else the field's.
    QString CellText(const TGridColumn* column, const TField* field, const QVariant& value) const;
    TGridColumn* ColumnOfSection(int section) const;
    void AskFilter(int section);

    TGrid* FGrid;
    QPointer<TDataSet> FDataSet;
    TDataSetModel* FModel = nullptr;
    class TGridProxy* FProxy;
    QPointer<QWidget> FFooter; // placed in the grid's page, under the view
    QList<TGridColumn*> FColumns;
    QHash<QString, QString> FFilters; // lower-case field name -> text
    QPointer<TGridColumn> FSortColumn;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    QPointer<QMenu> FPopupMenu;
    QList<QMetaObject::Connection> FDataSetLinks;
    std::unique_ptr<TLayout> FDesignLayout;
    std::unique_ptr<TLayout> FPendingLayout; // restored before the columns existed
    bool FGridMode = true;
    bool FColumnFiltering = true;
    bool FApplying = false;
    bool FFollowing = false;
};
