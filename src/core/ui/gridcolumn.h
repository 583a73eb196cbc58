// One column of a grid view, bound to a field of the view's dataset by name. Columns are
// named components (objectName), so role rights and stored layouts address them by name.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QList>
#include <functional>
#include <utility>

class QWidget;

class TGridView;

class TGridColumn : public QObject {
    Q_OBJECT
public:
    // The footer's summary of the column over the rows that pass the filter.
    enum TSummaryKind { skNone, skCount, skSum, skMin, skMax, skAverage };

    // Created by the view (TGridView::CreateColumn).
    TGridColumn(TGridView* view, const QString& name, const QString& fieldName);

    TGridView* View() const { return FView; }
    const QString& FieldName() const { return FFieldName; }

    // Header text; empty: the field's display label.
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // Shown: visible in the layout and not hidden by the role rights.
    bool Visible() const { return FVisible && !FRightsHidden; }
    void SetVisible(bool visible);
    // Role rights: a column they hide stays hidden whatever a layout restored later says
    // (the layout keeps its own visibility); a column they show is made visible.
    void SetRightsVisible(bool visible);
    bool RightsHidden() const { return FRightsHidden; }
    // Whether the user may edit the column's cells.
    bool Editing() const { return FEditing; }
    void SetEditing(bool editing) { FEditing = editing; }
    TSummaryKind Summary() const { return FSummary; }
    void SetSummary(TSummaryKind summary);
    // Band: the caption over this column and its neighbours of the same band, in a row above
    // the column captions; empty: the column's caption fills both rows.
    const QString& Band() const { return FBand; }
    void SetBand(const QString& band);
    // Width in pixels; 0 leaves the view's default.
    int Width() const { return FWidth; }
    void SetWidth(int width);

    // Input mask of the cell editor, in the classic edit-mask notation of the settings row.
    QString EditMask;
    // How the cells' text is aligned; none set: the view's default.
    Qt::Alignment Alignment;
    // Makes the cell editor of the column (a TCalcEdit for amounts worked out on a calculator,
    // say); none set: the view's default editor. The editor's user property carries the value;
    // an editor with the property "readOnlyEditor" set true writes nothing back (a cell that
    // only offers a button).
    std::function<QWidget*(QWidget* parent)> CreateEditor;
    // Text shown for a value instead of the value itself (not used while editing).
    std::function<QString(const QVariant&)> OnGetDisplayText;
    // The footer's text of the column computed from the rows shown (a ratio of two sums, say),
    // in place of the summary's own; the column still needs a summary kind to show a footer.
    std::function<QString(const TGridView* view)> OnGetSummaryText;
    // A fixed choice: the cell is edited with a drop-down of these (value, text) pairs, read
    // when the editor opens, and stores the chosen value.
    std::function<QList<std::pair<QVariant, QString>>()> LookupItems;

private:
    friend class TGridView;
    TGridView* FView;
    QString FFieldName;
    QString FCaption;
    QString FBand;
    bool FVisible = true; // the layout's
    bool FFollowsField = false; // made for a field: shown as the field is, until it is shown or hidden itself
    bool FRightsHidden = false;
    bool FEditing = true;
    TSummaryKind FSummary = skNone;
    int FWidth = 0;
};
