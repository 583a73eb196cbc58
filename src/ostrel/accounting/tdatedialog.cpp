/*
 * Asks for a date, optionally with a time, in a modal dialog that stays on top. A caller sets
 * prompt, limits and start value, calls Execute and reads Date after a true result. The value
 * lives in the editor alone, so cancelling does not restore an earlier one.
 */
#include "tdatedialog.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDateDialog::TDateDialog(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("DateDialog"));
    setWindowTitle(QStringLiteral("Dato"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    thePrompt = new QLabel(QStringLiteral("Oppgi dato:"), this);
    thePrompt->setObjectName(QStringLiteral("thePrompt"));
    theDate = new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime()), this);
    theDate->setObjectName(QStringLiteral("theDate"));
    theDate->setCalendarPopup(true);
    SetShowTime(false);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(thePrompt);
    layout->addWidget(theDate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TDateDialog::Execute()
{
    return ShowModal() == TModalResult::mrOk;
}

QDateTime TDateDialog::Date() const { return theDate->dateTime(); }
void TDateDialog::SetDate(const QDateTime& value) { theDate->setDateTime(value); }
// The editor pulls its value inside the limits: with 10 March as minimum, 5 March becomes 10
// March. A value set later is held to them too.
void TDateDialog::SetMinDate(const QDateTime& value) { theDate->setMinimumDateTime(value); }
void TDateDialog::SetMaxDate(const QDateTime& value) { theDate->setMaximumDateTime(value); }
QString TDateDialog::Prompt() const { return thePrompt->text(); }
void TDateDialog::SetPrompt(const QString& text) { thePrompt->setText(text); }

// Changes what is shown, not what is held: a value set with 14:30 keeps that time while only its
// date is visible, and Date returns both.
void TDateDialog::SetShowTime(bool on)
{
    theDate->setDisplayFormat(on ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy"));
}
