/*
 * Edits an order's package count, pallet count and delivery date. Execute loads the values and
 * remembers the order and its earlier date; OkClick checks the input, compares the date with the
 * remembered one and hands everything to EndreAntKolli. Antall turns each count field into a
 * number or throws, which stops OkClick before anything is written.
 */
#include "tfrmendreantkolli.h"

#include "orderdialogrules.h"

#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/nullabledateedit.h"
#include "core/valuetext.h"

#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A count typed as a whole number; blank is 0.
int Antall(const QLineEdit* edit, const QString& label)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return 0;
    const std::optional<qint64> n = ostrel::ParseInteger(text);
    // The test for a missing number comes first, since *n may not be read without one. 0 and
    // 1000000 are accepted, -1 and 1000001 are refused; the limit also keeps the cast to int below
    // from losing digits.
    if (!n || *n < 0 || *n > 1000000)
        throw Exception(QStringLiteral("%1: «%2» er ikke et gyldig antall.").arg(label, text));
    return int(*n);
}

} // namespace

TfrmEndreAntKolli::TfrmEndreAntKolli(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmEndreAntKolli"));
    setWindowTitle(QStringLiteral("Endre antall paller/kolli"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edAntKolli = edit("edAntKolli");
    edAntPaller = edit("edAntPaller");
    auto* kolli = new QHBoxLayout;
    kolli->addWidget(edAntKolli);
    kolli->addWidget(edAntPaller);
    form->addRow(QStringLiteral("Kolli/paller:"), kolli);
    // Shown as the dialog always had them; they have no rules and are not saved.
    edAntPlastKasser = edit("edAntPlastKasser");
    edAntPlastPaller = edit("edAntPlastPaller");
    auto* plast = new QHBoxLayout;
    plast->addWidget(edAntPlastKasser);
    plast->addWidget(edAntPlastPaller);
    form->addRow(QStringLiteral("Plastkasser/paller"), plast);
    deOr_LevDato = new QDateTimeEdit(this);
    deOr_LevDato->setObjectName(QStringLiteral("deOr_LevDato"));
    deOr_LevDato->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    deOr_LevDato->setCalendarPopup(true);
    ostrel::ui::TNullableDateEdit::Attach(deOr_LevDato);
    form->addRow(QStringLiteral("Leveringsdato:"), deOr_LevDato);
    layout->addLayout(form);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmEndreAntKolli::Execute(int orId, int antKolli, int antPaller, const QDateTime& levDato)
{
    // Kept for OkClick, which runs while ShowModal waits and has no other source for the order or
    // its earlier date.
    fCurrentOr_Id = orId;
    edAntKolli->setText(QString::number(antKolli));
    edAntPaller->setText(QString::number(antPaller));
    fPrevOr_Lev_Dato = levDato;
    // An order without a date must show an empty editor, or OkClick would take the displayed day
    // for a new date.
    if (levDato.isValid())
        deOr_LevDato->setDateTime(levDato);
    else
        ostrel::ui::TNullableDateEdit::SetEmpty(deOr_LevDato);
    return ShowModal() == TModalResult::mrOk;
}

void TfrmEndreAntKolli::OkClick()
{
    // Both counts are read before the write, so an invalid pallet count does not leave a new
    // package count stored alone. The exception also skips SetModalResult.
    const int kolli = Antall(edAntKolli, QStringLiteral("Kolli"));
    const int paller = Antall(edAntPaller, QStringLiteral("Paller"));
    // Both dates are cut to midnight because the editor shows only the day. An earlier value at
    // 14:30 then equals the same day from the editor and is not taken as a change.
    const QDateTime dato = ostrel::ui::TNullableDateEdit::IsEmpty(deOr_LevDato) ? QDateTime() : QDateTime(deOr_LevDato->date(), QTime(0, 0));
    const QDateTime forrige = fPrevOr_Lev_Dato.isValid() ? QDateTime(fPrevOr_Lev_Dato.date(), QTime(0, 0)) : QDateTime();
    // The fourth argument tells whether the date changed. Two empty dates are equal and give
    // false; clearing an existing date gives true together with a null date.
    ostrel::orders::EndreAntKolli(fCurrentOr_Id, kolli, paller, dato != forrige, dato);
    SetModalResult(TModalResult::mrOk);
}
