#include "core/ui/griddelegate.h"

#include "core/dataset.h"
#include "core/ui/editmask.h"
#include "core/ui/gridview.h"
#include "core/valuetext.h"

#include <QApplication>
#include <QComboBox>
#include <QGlyphRun>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QStaticText>
#include <QTextOption>
#include <QtMath>
#include <optional>

TGridDelegate::TGridDelegate(TGridView* view) : QStyledItemDelegate(view), FView(view) {}

void TGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    constexpr auto kStyled = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;
    if (opt.text.isEmpty() || (opt.features & kStyled) || opt.text.contains(QLatin1Char('\n'))
        || opt.text.contains(QChar::LineSeparator) || (opt.state & (QStyle::State_Editing | QStyle::State_HasFocus))) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);
    const QFont font(opt.font, painter->device()); // measured as the device draws it
    // Text whose characters are the font's glyphs one for one is measured and drawn from the
    // font's own glyphs and advances; other text is shaped once and its glyphs drawn as they
    // were shaped (a text layout's glyph runs, made again for the drawing, cost as much as
    // the shaping and the drawing together).
    QGlyphRun glyphs;
    std::optional<QStaticText> text;
    QSizeF size;
    if (!FPlainGlyphs.Glyphs(font, painter->device()->logicalDpiY(), opt.text, glyphs, size)) {
        text.emplace(opt.text);
        text->setTextFormat(Qt::PlainText);
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::NoWrap);
        textOption.setTextDirection(opt.direction);
        text->setTextOption(textOption);
        text->prepare(painter->transform(), font);
        size = text->size();
    }
    if (size.width() > area.width() || size.height() > area.height()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The style draws a selected cell's highlight; an unselected one has at most its own
    // background (the view has drawn the row under it).
    if (opt.state & QStyle::State_Selected)
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);
    QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    // The text's place as the style lays it out: a right-aligned text ends at the area's edge,
    // its width not rounded.
    const QRect box = QStyle::alignedRect(opt.direction, opt.displayAlignment, QSize(qCeil(size.width()), qCeil(size.height())), area);
    const QPointF origin((QStyle::visualAlignment(opt.direction, opt.displayAlignment) & Qt::AlignRight)
                             ? area.right() + 1 - size.width()
                             : box.left(),
                         box.top());
    const QPen pen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    const QPen old = painter->pen();
    const QFont oldFont = painter->font();
    painter->setPen(pen);
    painter->setFont(font);
    if (text)
        painter->drawStaticText(origin, *text);
    else
        painter->drawGlyphRun(origin + QPointF(0, glyphs.rawFont().ascent()), glyphs);
    painter->setFont(oldFont);
    painter->setPen(old);
}

QWidget* TGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const TGridColumn* c = FView->FindColumnOfIndex(index);
    if (c && c->CreateEditor)
        return c->CreateEditor(parent);
    if (c && c->LookupItems) {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(c->objectName() + QStringLiteral("_Editor"));
        for (const auto& [value, text] : c->LookupItems())
            combo->addItem(text, value);
        return combo;
    }
    // Numbers, dates and yes/no are typed as Norwegian text and read by the field.
    QWidget* editor = TypedField(index) ? new QLineEdit(parent) : QStyledItemDelegate::createEditor(parent, option, index);
    if (c && TypedField(index))
        editor->setObjectName(c->objectName() + QStringLiteral("_Editor"));
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && c && !c->EditMask.isEmpty())
        line->setInputMask(ostrel::ui::EditMaskToInputMask(c->EditMask));
    return editor;
}

void TGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && IsLookup(index)) {
        const QVariant value = index.data(Qt::EditRole);
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0; ++i)
            if (!value.isNull() && combo->itemData(i).toString().compare(value.toString(), Qt::CaseInsensitive) == 0)
                found = i;
        combo->setCurrentIndex(found);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && TypedField(index)) {
        line->setText(ostrel::EditText(index.data(Qt::EditRole), TypedField(index)->DataType()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (editor->property("readOnlyEditor").toBool())
        return;
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && IsLookup(index)) {
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && TypedField(index)) {
        // Refused text leaves the cell as it was, with the field's message shown.
        if (line->text() != ostrel::EditText(index.data(Qt::EditRole), TypedField(index)->DataType()))
            model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void TGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (const QColor c = FView->CellBackground(index); c.isValid())
        option->backgroundBrush = c;
}

const TField* TGridDelegate::TypedField(const QModelIndex& index) const
{
    const TGridColumn* c = FView->FindColumnOfIndex(index);
    const TDataSet* data = FView->DataSet();
    if (!c || c->CreateEditor || c->LookupItems || !data || !data->Active())
        return nullptr;
    const TField* f = data->FindField(c->FieldName());
    return f && ostrel::IsTypedText(f->DataType()) ? f : nullptr;
}

bool TGridDelegate::IsLookup(const QModelIndex& index) const
{
    const TGridColumn* c = FView->FindColumnOfIndex(index);
    return c && !c->CreateEditor && c->LookupItems;
}
