/*
 * Builds the wizard window in code and turns its widgets into a TFormWizardChoice. The constructor
 * fills the controls from a default choice, and the two buttons end the modal loop with mrOk or
 * mrCancel. Execute runs that loop and then calls Choice, which reads the widgets afresh, so
 * nothing is stored in between.
 */
#include "tfrmformularveiviser.h"

#include "core/ui/dialogbuttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::documents::TFormWizardChoice;

TfrmFormularVeiviser::TfrmFormularVeiviser(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmFormularVeiviser"));
    setWindowTitle(QStringLiteral("Nytt formular"));
    setWindowFlag(Qt::Dialog);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbPapir = new QComboBox(this);
    cbPapir->setObjectName(QStringLiteral("cbPapir"));
    cbPapir->addItems({QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A3"), QStringLiteral("Letter")});
    form->addRow(QStringLiteral("Papir:"), cbPapir);
    cbRetning = new QComboBox(this);
    cbRetning->setObjectName(QStringLiteral("cbRetning"));
    cbRetning->addItems({QStringLiteral("Stående"), QStringLiteral("Liggende")});
    form->addRow(QStringLiteral("Retning:"), cbRetning);
    // A default-constructed choice supplies the ticks, so the window opens with the defaults that
    // the struct declares.
    const TFormWizardChoice standard;
    const auto box = [this, form](const char* name, const QString& caption, bool checked) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(checked);
        form->addRow(c);
        return c;
    };
    cbSidehode = box("cbSidehode", QStringLiteral("Sidehode med formularets navn og sidenummer"), standard.PageHeader);
    cbAdresse = box("cbAdresse", QStringLiteral("Ordrenummer og fakturaadresse"), standard.Address);
    cbLinjer = box("cbLinjer", QStringLiteral("Ordrelinjer med kolonneoverskrift"), standard.Lines);
    cbSum = box("cbSum", QStringLiteral("Sum å betale"), standard.Totals);
    cbSidefot = box("cbSidefot", QStringLiteral("Sidefot med «Side n av m»"), standard.PageFooter);
    layout->addLayout(form);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TFormWizardChoice TfrmFormularVeiviser::Choice() const
{
    TFormWizardChoice c;
    // The item text itself is the stored page size, so renaming an entry of cbPapir changes the
    // value handed on.
    c.PageSize = cbPapir->currentText();
    // Index 1 is "Liggende", the second item added in the constructor; reordering the items would
    // turn the paper the wrong way.
    c.Landscape = cbRetning->currentIndex() == 1;
    c.PageHeader = cbSidehode->isChecked();
    c.Address = cbAdresse->isChecked();
    c.Lines = cbLinjer->isChecked();
    c.Totals = cbSum->isChecked();
    c.PageFooter = cbSidefot->isChecked();
    return c;
}

std::optional<TFormWizardChoice> TfrmFormularVeiviser::Execute()
{
    // Results other than mrOk count as cancelled, and the widgets are then not read.
    if (ShowModal() != TModalResult::mrOk)
        return std::nullopt;
    return Choice();
}
