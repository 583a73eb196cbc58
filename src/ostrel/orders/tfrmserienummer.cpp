/*
 * Collects as many serial numbers as a quantity calls for. The list widget itself holds the
 * working set: Numre copies it out, LeggTilIntervall or FjernIntervall changes the copy, and Fyll
 * puts it back. OK checks the count but stores nothing; the numbers are stored when Save is
 * called, which reads the same widget, so the dialog must still exist then.
 */
#include "tfrmserienummer.h"

#include "orderlinetools.h"

#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel::orders;

TfrmSerienummer::TfrmSerienummer(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmSerienummer"));
    setWindowTitle(QStringLiteral("Serienummer"));
    auto* layout = new QVBoxLayout(this);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    layout->addWidget(lblCaption);
    auto* antall = new QFormLayout;
    lblAntall = new QLabel(this);
    lblAntall->setObjectName(QStringLiteral("lblAntall"));
    antall->addRow(QStringLiteral("Antall serienummer:"), lblAntall);
    layout->addLayout(antall);
    auto* gruppe = new QGroupBox(QStringLiteral("Legg til/fjern serie (intervall):"), this);
    auto* form = new QFormLayout(gruppe);
    edFra = new QLineEdit(gruppe);
    edFra->setObjectName(QStringLiteral("edFra"));
    edTil = new QLineEdit(gruppe);
    edTil->setObjectName(QStringLiteral("edTil"));
    form->addRow(QStringLiteral("Fra og med:"), edFra);
    form->addRow(QStringLiteral("Til og og med:"), edTil);
    auto* knapper = new QHBoxLayout;
    btnLeggTil = ostrel::ui::AddButton(gruppe, knapper, "btnLeggTil", QStringLiteral("Legg til"));
    btnFjern = ostrel::ui::AddButton(gruppe, knapper, "btnFjern", QStringLiteral("Fjern"));
    form->addRow(knapper);
    layout->addWidget(gruppe);
    lvSerienummer = new QListWidget(this);
    lvSerienummer->setObjectName(QStringLiteral("lvSerienummer"));
    lvSerienummer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(lvSerienummer);
    auto* rad = new QHBoxLayout;
    btnFjernMarkerte = ostrel::ui::AddButton(this, rad, "btnFjernMarkerte", QStringLiteral("Fjern markerte"));
    // Nothing is selected at first; the selection signal below switches the button from then on.
    btnFjernMarkerte->setEnabled(false);
    rad->addStretch();
    layout->addLayout(rad);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, false));

    // textEdited fires on typing but not on clear() or setText(), so emptying the fields in
    // Execute brings no suggestion. When ForeslaattTil has none to give, what stands in edTil is
    // kept.
    connect(edFra, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const std::optional<QString> til = ForeslaattTil(text, FQty))
            edTil->setText(*til);
    });
    // The change is made on a copy, so if LeggTilIntervall throws, Fyll is not reached and the
    // list stays as it was. Adding is given the quantity as well; removing is not.
    connect(btnLeggTil, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                QStringList nr = Numre();
                LeggTilIntervall(nr, edFra->text(), edTil->text(), FQty);
                Fyll(nr);
            }));
    connect(btnFjern, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                QStringList nr = Numre();
                FjernIntervall(nr, edFra->text(), edTil->text());
                Fyll(nr);
            }));
    connect(lvSerienummer, &QListWidget::itemSelectionChanged, this,
            [this] { btnFjernMarkerte->setEnabled(!lvSerienummer->selectedItems().isEmpty()); });
    // Deleting a QListWidgetItem also takes it out of its list. selectedItems() returns a list of
    // its own, which does not shrink while the items are deleted.
    connect(btnFjernMarkerte, &QPushButton::clicked, this, [this] { qDeleteAll(lvSerienummer->selectedItems()); });
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmSerienummer::Execute(int aId, int aQty, TSerienummerMode)
{
    FId = aId;
    // A negative quantity asks for just as many numbers: -3 gives 3.
    FQty = std::abs(aQty);
    lblCaption->setText(QStringLiteral("Registrering av %1 ").arg(FQty) + QStringLiteral(" serienummer på ordre"));
    lblAntall->setText(QString::number(FQty));
    edFra->clear();
    edTil->clear();
    // Starts from the numbers Serienummer gives for the id, so changes left in the list by an
    // earlier cancelled run are gone.
    Fyll(Serienummer(FId));
    return ShowModal() == TModalResult::mrOk;
}

QStringList TfrmSerienummer::Numre() const
{
    QStringList nr;
    for (int i = 0; i < lvSerienummer->count(); ++i)
        nr << lvSerienummer->item(i)->text();
    return nr;
}

// Clears first because addItems appends; otherwise the old numbers would stand beside the new.
void TfrmSerienummer::Fyll(const QStringList& nr)
{
    lvSerienummer->clear();
    lvSerienummer->addItems(nr);
}

// The count must match exactly, neither fewer nor more: with quantity 5 and four numbers the
// message names 5 and 4, and the dialog stays open. Quantity 0 accepts just an empty list.
void TfrmSerienummer::OkClick()
{
    const int antall = lvSerienummer->count();
    if (antall != FQty)
        throw Exception(QStringLiteral("Du må registrere %1 serienummer. Det er registrert %2 serienummer").arg(FQty).arg(antall));
    SetModalResult(TModalResult::mrOk);
}

// Uses the id from the latest Execute and the list as it stands. The count is not checked again
// here, so call it after Execute has returned true.
void TfrmSerienummer::Save()
{
    LagreSerienummer(FId, Numre());
}
