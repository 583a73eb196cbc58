// The cells of a grid view: drawn quickly where their text is plain, with the cell colours
// the view asks for, and edited with the column's own editor, a drop-down for a column with
// a fixed choice, a line of Norwegian text for numbers, dates and yes/no, or the default with
// the column's input mask.
#pragma once

#include "core/ui/plainglyphs.h"

#include <QStyledItemDelegate>

class TField;
class TGridView;

class TGridDelegate : public QStyledItemDelegate {
public:
    TGridDelegate(TGridView* view);
    // A cell of plain text that fits its width is laid out once: the style lays the text out
    // three times (to place it, to see whether it must be elided or wrapped, and to draw it),
    // which was most of the time a small search result took to show. Other cells (with a
    // picture or a check box, the focused cell with its frame, text that must be elided or
    // wrapped) are drawn by the style.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // The field of a cell typed as a number, date or yes/no in the view's own editor.
    const TField* TypedField(const QModelIndex& index) const;
    bool IsLookup(const QModelIndex& index) const;
    TGridView* FView;
    ostrel::ui::TPlainGlyphs FPlainGlyphs; // the glyphs of the cells' fonts
};
