/*
 * Lets a date editor hold "no date" and take a freely typed date, by filtering the events of the
 * editor and its calendar. The empty state is not stored apart: it is the editor's minimum date
 * and time together with a special text. Typing has its own state, FTyping and FTyped, which
 * StartTyping opens and FinishTyping or Escape closes; meanwhile the editor keeps its old date and
 * its line merely mirrors FTyped. SetRequiredDate serves the opposite case, a date that is always
 * set, and uses none of this.
 */
#include "core/ui/nullabledateedit.h"

#include "core/dialogs.h"
#include "core/valuetext.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace ostrel::ui {

namespace {

// Arrow and modifier keys carry no text, so the size test turns them away before front() is read.
bool isDateCharacter(const QString& text)
{
    return text.size() == 1 && (text.front().isDigit() || QStringLiteral("./- :").contains(text.front()));
}

bool hasTime(const QDateTimeEdit* edit)
{
    return edit->displayFormat().contains(QLatin1Char('H')) || edit->displayFormat().contains(QLatin1Char('h'));
}

} // namespace

// The editor is the parent, so this object dies with it and Attach can find it again among the
// editor's direct children.
TNullableDateEdit::TNullableDateEdit(QDateTimeEdit* edit) : QObject(edit), FEdit(edit)
{
    // A blank special text in a form file reaches the widget as no text at all.
    if (edit->specialValueText().isEmpty())
        edit->setSpecialValueText(QStringLiteral(" "));
    // A two-digit year hides the century.
    if (QString format = edit->displayFormat(); !format.contains(QStringLiteral("yyyy"))) {
        // "dd.MM.yy" becomes "dd.MM.yyyy". A format without any year, such as "dd.MM", gives
        // nothing to widen and is replaced as a whole.
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
        edit->setDisplayFormat(format.contains(QStringLiteral("yyyy")) ? format : QStringLiteral("dd.MM.yyyy"));
    }
    edit->setLocale(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    edit->installEventFilter(this);
}

TNullableDateEdit* TNullableDateEdit::Attach(QDateTimeEdit* edit)
{
    if (auto* own = edit->findChild<TNullableDateEdit*>(QString(), Qt::FindDirectChildrenOnly))
        return own;
    return new TNullableDateEdit(edit);
}

bool TNullableDateEdit::IsEmpty(const QDateTimeEdit* edit)
{
    // Without a special text the minimum is an ordinary date. With one, the minimum itself can't
    // be entered as a real date, since it reads as empty.
    return !edit->specialValueText().isEmpty() && edit->dateTime() == edit->minimumDateTime();
}

void SetRequiredDate(QDateTimeEdit* edit)
{
    edit->setMinimumDate(QDate(1900, 1, 1));
    edit->setDisplayFormat(hasTime(edit) ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy"));
    edit->setLocale(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
}

void TNullableDateEdit::SetEmpty(QDateTimeEdit* edit)
{
    edit->setDateTime(edit->minimumDateTime());
}

QLineEdit* TNullableDateEdit::Line() const
{
    return FEdit->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

void TNullableDateEdit::StartTyping(const QString& first)
{
    FTyping = true;
    FTyped = first;
    // The editor's own reading of each keystroke would take "1.2.2" for a date of year 2.
    FEdit->setKeyboardTracking(false);
    ShowTyped();
}

void TNullableDateEdit::ShowTyped()
{
    if (QLineEdit* line = Line()) {
        line->setText(FTyped);
        line->setCursorPosition(int(FTyped.size()));
    }
}

// Puts the line back in step with the editor's date. After Escape or a refused text no date has
// been set, so the typed characters would otherwise stay on view.
void TNullableDateEdit::ShowStored()
{
    if (QLineEdit* line = Line())
        line->setText(IsEmpty(FEdit) ? FEdit->specialValueText() : FEdit->locale().toString(FEdit->dateTime(), FEdit->displayFormat()));
}

void TNullableDateEdit::FinishTyping()
{
    if (!FTyping)
        return;
    // Cleared before anything else: an error message that takes the focus can bring another
    // FocusOut, and that second call must return at once instead of reading the text again.
    FTyping = false;
    FEdit->setKeyboardTracking(true);
    const QString text = FTyped.trimmed();
    // Erasing what was typed and then leaving the editor empties the date; it does not bring the
    // old one back.
    if (text.isEmpty()) {
        SetEmpty(FEdit);
    } else if (hasTime(FEdit)) {
        if (const std::optional<QDateTime> moment = ParseDateTime(text))
            FEdit->setDateTime(*moment);
        else
            ShowError(QStringLiteral("«%1» er ikke en dato. Skriv datoen som dd.mm.åååå.").arg(text));
    } else if (const std::optional<QDate> day = ParseDate(text)) {
        FEdit->setDate(*day);
    } else {
        ShowError(QStringLiteral("«%1» er ikke en dato. Skriv datoen som dd.mm.åååå.").arg(text));
    }
    ShowStored();
}

void TNullableDateEdit::WatchCalendar()
{
    // calendarWidget() builds the calendar when first asked, so the call waits until the user
    // focuses, clicks or types. FCalendar also keeps the filter from being installed twice.
    if (FCalendar || !FEdit->calendarPopup())
        return;
    FCalendar = FEdit->calendarWidget();
    FCalendar->installEventFilter(this);
}

bool TNullableDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FCalendar && event->type() == QEvent::Show && IsEmpty(FEdit)) {
        // The page of today, not of the empty date's 1752; nothing is chosen until a day is.
        const QDate today = QDate::currentDate();
        FCalendar->setCurrentPage(today.year(), today.month());
    }
    if (watched != FEdit)
        return QObject::eventFilter(watched, event);
    // Returning true keeps an event from the editor; a break lets the editor handle it afterwards.
    // FocusOut relies on that order: the typed date is stored before the editor does its own work
    // on losing focus.
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        WatchCalendar();
        break;
    case QEvent::Wheel:
        // A step over an empty date would invent one.
        return IsEmpty(FEdit) || FTyping;
    case QEvent::FocusOut:
        FinishTyping();
        break;
    case QEvent::KeyPress: {
        if (FEdit->isReadOnly())
            break;
        WatchCalendar();
        auto* key = static_cast<QKeyEvent*>(event);
        QLineEdit* line = Line();
        // Tells replacing the whole date from editing one part of it, which is left to the editor.
        const bool allSelected = line && !line->text().isEmpty() && line->selectedText() == line->text();
        // While a date is being typed, keys other than the ending ones stop here. If one reached
        // the editor, its line would change without FTyped and the two would part.
        if (FTyping) {
            switch (key->key()) {
            case Qt::Key_Backspace:
                FTyped.chop(1);
                ShowTyped();
                return true;
            case Qt::Key_Escape:
                FTyping = false;
                FEdit->setKeyboardTracking(true);
                ShowStored();
                return true;
            case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Tab: case Qt::Key_Backtab:
                // The key goes on after the date is stored, so Tab still moves the focus and Enter
                // still reaches the editor.
                FinishTyping();
                return false;
            default:
                if (isDateCharacter(key->text())) {
                    FTyped += key->text();
                    ShowTyped();
                }
                return true;
            }
        }
        // Selects the whole line here, because Backspace, Delete and the digits below test for
        // exactly that selection.
        if (key->matches(QKeySequence::SelectAll)) {
            if (line)
                line->selectAll();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
            return IsEmpty(FEdit);
        case Qt::Key_Backspace: case Qt::Key_Delete:
            if (IsEmpty(FEdit))
                return true;
            if (allSelected) {
                SetEmpty(FEdit);
                return true;
            }
            return false;
        default:
            // With 01.02.2025 wholly selected, "3" starts a new text "3". With just the day
            // selected the digit goes to the editor, which changes the day and keeps the rest.
            if (key->text().size() == 1 && key->text().front().isDigit() && (IsEmpty(FEdit) || allSelected)) {
                StartTyping(key->text());
                return true;
            }
            return false;
        }
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ostrel::ui
