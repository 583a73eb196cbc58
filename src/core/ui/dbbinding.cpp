/*
 * Keeps bound widgets and the fields of one dataset in step, in both directions. Dataset signals
 * and focus changes lead to Show, which copies a field into its widget; the widgets' change
 * signals lead to Store, which copies the widget into the field. Many widgets signal changes made
 * by code as well, so FUpdating is set while either direction runs and keeps it from starting the
 * other. The links are held in FLinks, while dynamic properties on the widget let the static
 * methods find its field, dataset and binding from the widget alone.
 */
#include "core/ui/dbbinding.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/components.h"
#include "core/ui/nullabledateedit.h"
#include "core/valuetext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

// The item that stands for an empty field: one whose data is a null value (not no data).
int NullItem(const QComboBox* combo)
{
    // An item added without data gives an invalid QVariant, which also counts as null, hence both
    // tests. The first match wins; -1 means the combo has no such item.
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i);
        if (data.isValid() && data.isNull())
            return i;
    }
    return -1;
}
// A number field's edit is kept wide enough for the value it shows, as the field writes it: in a
// layout that gives its columns no more than their least widths, an edit as narrow as it may
// become scrolls its text and shows "69,10" of 169,10. The least width only grows, so that the
// window does not change its layout from record to record.
void KeepRoomForNumber(QLineEdit* edit, const TField& field, const QString& shown)
{
    const TFieldType type = field.DataType();
    if (shown.isEmpty() || (type != TFieldType::ftSmallint && type != TFieldType::ftInteger && type != TFieldType::ftLargeint &&
                            type != TFieldType::ftFloat && type != TFieldType::ftBCD))
        return;
    const int width = ostrel::ui::LineEditWidthFor(edit, shown);
    // A maximum width set on the edit caps the growth: if 120 pixels are needed and the maximum is
    // 100, the least width becomes 100.
    if (width > edit->minimumWidth())
        edit->setMinimumWidth(std::min(width, edit->maximumWidth()));
}

// These must not match a declared property of any bound widget class: setProperty would then write
// that property, and DynamicProperty, which looks only among the dynamic ones, would not find it.
const char* const kFieldProperty = "ostrelDataField";
const char* const kDataSetProperty = "ostrelDataSet";
const char* const kBindingProperty = "ostrelBinding";
const char* const kRightsReadOnlyProperty = "ostrelRightsReadOnly";
} // namespace

TDBBinding::TDBBinding(TDataSet* dataSet, QObject* parent) : QObject(parent), FDataSet(dataSet)
{
    connect(dataSet, &TDataSet::dataReset, this, &TDBBinding::Refresh);
    connect(dataSet, &TDataSet::currentChanged, this, &TDBBinding::Refresh);
    // Rows in this signal count from 0 and RecNo from 1, so row 4 is the current record when RecNo
    // is 5. Changes to other records leave the widgets alone.
    connect(dataSet, &TDataSet::recordChanged, this, [this](int row) {
        if (FDataSet && row == FDataSet->RecNo() - 1)
            Refresh();
    });
    connect(dataSet, &TDataSet::stateChanged, this, &TDBBinding::Refresh);
}

QString TDBBinding::FieldNameOf(const QWidget* widget)
{
    return ostrel::ui::DynamicProperty(widget, kFieldProperty).toString();
}

// The mark is kept on the widget, so it also holds for one that is not bound, and Show and Store
// read it later. Only line edits change at once; taking the mark away leaves an edit read-only
// when its field is.
void TDBBinding::SetRightsReadOnly(QWidget* widget, bool readOnly)
{
    widget->setProperty(kRightsReadOnlyProperty, readOnly);
    if (auto* e = qobject_cast<QLineEdit*>(widget)) {
        const TDataSet* ds = DataSetOf(widget);
        const TField* f = ds ? ds->FindField(FieldNameOf(widget)) : nullptr;
        e->setReadOnly(readOnly || (f && f->ReadOnly));
    }
}

bool TDBBinding::RightsReadOnly(const QWidget* widget)
{
    return ostrel::ui::DynamicProperty(widget, kRightsReadOnlyProperty).toBool();
}

TDataSet* TDBBinding::DataSetOf(const QWidget* widget)
{
    return qobject_cast<TDataSet*>(ostrel::ui::DynamicProperty(widget, kDataSetProperty).value<QObject*>());
}

void TDBBinding::Bind(QWidget* widget, const QString& fieldName)
{
    // Binding a widget again must first drop its old link and connections here, or each change
    // would be stored twice.
    Unbind(widget);
    widget->setProperty(kFieldProperty, fieldName);
    widget->setProperty(kDataSetProperty, QVariant::fromValue<QObject*>(FDataSet.data()));
    widget->setProperty(kBindingProperty, QVariant::fromValue<QObject*>(this));
    FLinks.append({widget, fieldName});
    auto store = [this, widget] { Store(widget); };
    if (auto* e = qobject_cast<QLineEdit*>(widget)) {
        // textEdited is emitted for the user's typing only, not for the setText in Show.
        connect(e, &QLineEdit::textEdited, this, store);
        e->installEventFilter(this); // the text changes between display and editing with the focus
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(widget))
        connect(p, &QPlainTextEdit::textChanged, this, store);
    else if (auto* c = qobject_cast<QCheckBox*>(widget))
        connect(c, &QCheckBox::toggled, this, store);
    else if (auto* cb = qobject_cast<QComboBox*>(widget)) {
        // An editable combo changes by typed text as well as by a chosen item, so both signals
        // store.
        connect(cb, &QComboBox::currentIndexChanged, this, store);
        connect(cb, &QComboBox::editTextChanged, this, store);
    } else if (auto* s = qobject_cast<QSpinBox*>(widget)) {
        s->setLocale(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        connect(s, &QSpinBox::valueChanged, this, store);
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(widget)) {
        d->setLocale(QLocale(QLocale::NorwegianBokmal, QLocale::Norway)); // decimal comma whatever the locale
        connect(d, &QDoubleSpinBox::valueChanged, this, store);
    } else if (auto* dt = qobject_cast<QDateTimeEdit*>(widget)) {
        // An empty field stays empty until a date is typed or picked.
        ostrel::ui::TNullableDateEdit::Attach(dt);
        connect(dt, &QDateTimeEdit::dateTimeChanged, this, store);
    }
    // The QPointer may already be null when destroyed is emitted, so null links are removed too.
    // The captured pointer is only compared, never followed.
    connect(widget, &QObject::destroyed, this, [this, widget] {
        FLinks.removeIf([widget](const Link& l) { return l.widget.isNull() || l.widget == widget; });
    });
    Show(FLinks.last());
}

TDBBinding::~TDBBinding()
{
    // ShowAgain follows the pointer kept on the widget, so it must not outlive this object. A
    // widget that another binding has since taken over carries that one's pointer and keeps it.
    for (const Link& l : FLinks)
        if (l.widget && ostrel::ui::DynamicProperty(l.widget, kBindingProperty).value<QObject*>() == this)
            l.widget->setProperty(kBindingProperty, QVariant());
}

void TDBBinding::Unbind(QWidget* widget)
{
    if (ostrel::ui::DynamicProperty(widget, kBindingProperty).value<QObject*>() == this)
        widget->setProperty(kBindingProperty, QVariant());
    // Runs backwards so that removeAt does not shift links still to be looked at.
    for (qsizetype i = FLinks.size() - 1; i >= 0; --i)
        if (FLinks[i].widget == widget) {
            // Drops all connections from the widget to this binding, the one for destroyed
            // included.
            disconnect(widget, nullptr, this, nullptr);
            widget->removeEventFilter(this);
            FLinks.removeAt(i);
        }
}

TField* TDBBinding::FieldFor(const Link& link) const
{
    // Null when the dataset is gone or closed or has no such field; Show then blanks the widget
    // and Store does nothing.
    if (!FDataSet || !FDataSet->Active())
        return nullptr;
    return FDataSet->FindField(link.fieldName);
}

void TDBBinding::Refresh()
{
    // Does nothing while FUpdating is set, so dataset signals raised from within Store do not
    // rewrite the widget the user is typing in.
    for (const Link& l : FLinks)
        Show(l);
}

void TDBBinding::ShowAgain(QWidget* widget)
{
    auto* binding = qobject_cast<TDBBinding*>(ostrel::ui::DynamicProperty(widget, kBindingProperty).value<QObject*>());
    if (!binding)
        return;
    for (const Link& l : binding->FLinks)
        if (l.widget == widget)
            binding->Show(l);
}

bool TDBBinding::eventFilter(QObject* watched, QEvent* event)
{
    // Only line edits have this filter. When the focus moves, hasFocus() already gives the new
    // state here, so Show picks the edit text on entering and the display text on leaving. The
    // event itself is passed on.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        for (const Link& l : FLinks)
            if (l.widget == watched)
                Show(l);
    return QObject::eventFilter(watched, event);
}

void TDBBinding::Show(const Link& link)
{
    QWidget* w = link.widget;
    if (!w || FUpdating)
        return;
    FUpdating = true;
    TField* f = FieldFor(link);
    // An open dataset without records still has its fields, so f alone does not mean there is a
    // value. Without one, text goes blank, checks are cleared and numbers show 0.
    const bool has = f && FDataSet->RecordCount() > 0;
    const QVariant v = has ? f->Value() : QVariant();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Set before editing is worked out, since a read-only edit shows the display text even
        // with the focus.
        e->setReadOnly((f && f->ReadOnly) || RightsReadOnly(e));
        const bool editing = e->hasFocus() && !e->isReadOnly();
        const QString text = !has ? QString() : editing ? f->EditText() : f->DisplayText();
        // Setting the same text again would move the cursor and drop the selection.
        if (e->text() != text)
            e->setText(text);
        if (f && !editing)
            KeepRoomForNumber(e, *f, text);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        // setPlainText resets the cursor and the undo history, so it is called only for a real
        // difference.
        if (p->toPlainText() != (has ? f->AsString() : QString()))
            p->setPlainText(has ? f->AsString() : QString());
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
        c->setChecked(has && f->AsBoolean());
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // A value is looked up first as item data, then as item text without regard to case. If
        // neither fits, an editable combo shows the value as free text, while a fixed list gets
        // index -1 and shows no choice.
        int idx = v.isNull() ? NullItem(cb) : cb->findData(v);
        if (idx < 0 && !v.isNull())
            idx = cb->findText(v.toString(), Qt::MatchFixedString);
        if (cb->isEditable() && idx < 0)
            cb->setEditText(has ? f->AsString() : QString());
        else
            cb->setCurrentIndex(idx);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        s->setValue(has ? f->AsInteger() : 0);
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        d->setValue(has ? f->AsFloat() : 0.0);
    } else if (auto* dt = qobject_cast<QDateTimeEdit*>(w)) {
        // For other field types a value without a valid date and time falls back to its date at
        // midnight. A null field must go through SetEmpty, because a plain date editor cannot show
        // an empty value.
        if (has && !v.isNull() && f->DataType() == TFieldType::ftDate)
            dt->setDate(f->AsDate()); // a day, whatever the time zones of program and server
        else if (has && !v.isNull())
            dt->setDateTime(f->AsDateTime().isValid() ? f->AsDateTime() : QDateTime(f->AsDate(), QTime()));
        else
            ostrel::ui::TNullableDateEdit::SetEmpty(dt);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(has ? f->DisplayText() : QString());
    }
    FUpdating = false;
}

void TDBBinding::Store(QWidget* w)
{
    // Changes made by Show arrive here as well and stop at FUpdating.
    if (FUpdating || !FDataSet || !FDataSet->Active())
        return;
    const auto it = std::find_if(FLinks.begin(), FLinks.end(), [w](const Link& l) { return l.widget == w; });
    if (it == FLinks.end())
        return;
    TField* f = FieldFor(*it);
    if (!f)
        return;
    if (f->ReadOnly || RightsReadOnly(w)) {
        Show(*it); // a box or check mark the user moved shows the stored value again
        return;
    }
    QVariant v;
    // An emptied editor stores null, not an empty string.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        v = e->text().isEmpty() ? QVariant() : QVariant(e->text()); // the field reads typed numbers and dates
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        v = p->toPlainText().isEmpty() ? QVariant() : QVariant(p->toPlainText());
    else if (auto* c = qobject_cast<QCheckBox*>(w))
        v = c->isChecked() ? 1 : 0;
    else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // Validity is tested first because invalid data is null too: an item without data stores
        // its text, one with a null value stores null, and one with data 3 stores 3.
        const QVariant data = cb->currentData();
        v = !data.isValid() ? QVariant(cb->currentText()) : data.isNull() ? QVariant() : data;
    } else if (auto* s = qobject_cast<QSpinBox*>(w))
        v = s->value();
    else if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
        v = d->value();
    else if (auto* dt = qobject_cast<QDateTimeEdit*>(w))
        v = ostrel::ui::TNullableDateEdit::IsEmpty(dt) ? QVariant()
            : f->DataType() == TFieldType::ftDate                                            ? QVariant(dt->date())
                                                                                             : QVariant(dt->dateTime());
    else
        return;
    // An editor that says again what the field holds (a date editor's Enter) changes nothing.
    if (v.isNull() ? f->IsNull() : !f->IsNull() && v == f->Value())
        return;
    // Edit and SetValue can make the dataset signal a change; with the flag set, the Refresh that
    // follows leaves all widgets as they are.
    FUpdating = true;
    try {
        // A dataset already in another state, such as editing, is not asked again.
        if (FDataSet->State() == TDataSetState::dsBrowse)
            FDataSet->Edit();
        f->SetValue(v);
        // Show does nothing while the flag is set, so it is cleared before the loop. The widget
        // being edited is left out, as showing it again could replace half-typed text.
        FUpdating = false;
        // A field rule may have set other fields of the record: show them too.
        for (const Link& l : FLinks)
            if (l.widget != w)
                Show(l);
    } catch (const EAbort&) {
        // Both handlers clear the flag before Refresh; left set, it would block that Refresh and
        // every later Show and Store.
        FUpdating = false;
        Refresh(); // refused on purpose: show the stored value again
    } catch (const std::exception& e) {
        // A widget signal must not carry an exception out; tell the user and show the stored value.
        FUpdating = false;
        ShowError(ExceptionMessage(e));
        Refresh();
    }
}

// For a text 40 pixels wide in an edit without text margins, the contents need 40 + 4 + 1 = 45
// pixels; the style then adds its own frame and padding.
int ostrel::ui::LineEditWidthFor(const QLineEdit* edit, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    // An edit without a frame passes a line width of 0, so that no frame is counted in.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    // The text, the two pixels the edit keeps free either side and the cursor, then the frame.
    const int width = edit->fontMetrics().horizontalAdvance(text) + 2 * 2 + 1 + margins.left() + margins.right();
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, edit->fontMetrics().height()), edit).width();
}
