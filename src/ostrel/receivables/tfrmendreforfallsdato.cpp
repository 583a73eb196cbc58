/*
 * Asks for a new due date for one ledger row and returns it in ForfallsDato, leaving the storing
 * to the caller. Execute() sets the lowest date and the proposal, and the OK handler copies the
 * date before the dialog closes.
 */
#include "tfrmendreforfallsdato.h"

#include "core/ui/dialogbuttons.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEndreForfallsdato::TfrmEndreForfallsdato(QWidget* parent) : TGenericDlgForm(parent)
{
    setWindowTitle(QStringLiteral("Endre forfallsdato"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    deForfallsdato = new QDateEdit(this);
    deForfallsdato->setObjectName(QStringLiteral("deForfallsdato"));
    deForfallsdato->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    deForfallsdato->setCalendarPopup(true);
    form->addRow(QStringLiteral("Ny forfallsdato:"), deForfallsdato);
    layout->addLayout(form);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnAvbryt, true));
    btnAvbryt->setText(QStringLiteral("Avbryt"));
    connect(btnOK, &QPushButton::clicked, this, [this] {
        ForfallsDato = deForfallsdato->date();
        SetModalResult(TModalResult::mrOk);
    });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmEndreForfallsdato::Execute(int reId, const QDate& minDato, const QDate& forfallsDato)
{
    CurrentRe_Id = reId;
    // The minimum goes in before the date, since QDateEdit lifts an earlier date to it: with a
    // minimum of 10.03 a due date of 05.03 is shown as 10.03.
    if (minDato.isValid())
        deForfallsdato->setMinimumDate(minDato);
    // Proposes the present due date, else the minimum, else today, so the field starts with a
    // valid date whatever the caller knows.
    deForfallsdato->setDate(forfallsDato.isValid() ? forfallsDato : (minDato.isValid() ? minDato : QDate::currentDate()));
    return ShowModal() == TModalResult::mrOk;
}
