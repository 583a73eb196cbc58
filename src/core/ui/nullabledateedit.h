// Makes a QDateEdit/QDateTimeEdit an editor of a date that may be empty, as bound date fields
// are: the empty date shows as blank (the minimum date with a blank special text) and stays
// empty until a date is typed or picked. The mouse wheel and the step keys never invent a date
// in an empty editor; Ctrl+A then Backspace or Delete empties it; a date is typed freely into an
// empty or wholly selected editor ("1.2.25", "010225", "01.02.2025") and read when the editor
// is left or Enter is pressed; years show with four digits; the calendar of an empty date opens
// on this month (picking a day there is choosing it). The binding (TDBBinding) attaches
// it to every date editor it binds.
#pragma once

#include <QObject>
#include <QString>

class QCalendarWidget;
class QDateTimeEdit;
class QLineEdit;

namespace ostrel::ui {

class TNullableDateEdit : public QObject {
    Q_OBJECT
public:
    // Attaches the behaviour once (a second call does nothing) and returns it.
    static TNullableDateEdit* Attach(QDateTimeEdit* edit);

    static bool IsEmpty(const QDateTimeEdit* edit);
    static void SetEmpty(QDateTimeEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TNullableDateEdit(QDateTimeEdit* edit);
    QLineEdit* Line() const;
    void StartTyping(const QString& first);
    void ShowTyped();
    // Reads what was typed into the editor; a text that is no date is refused with a message.
    void FinishTyping();
    void ShowStored();
    // Watches the drop-down calendar once it exists, to open an empty date's on this month.
    void WatchCalendar();

    QDateTimeEdit* FEdit;
    QCalendarWidget* FCalendar = nullptr;
    bool FTyping = false;
    QString FTyped;
};

// Makes a QDateEdit/QDateTimeEdit an editor of a date that is always set: years with four
// digits, Norwegian, and no earlier than 1900, so neither the wheel nor the step keys reach
// the editor's own lowest date of 1752.
void SetRequiredDate(QDateTimeEdit* edit);

} // namespace ostrel::ui
