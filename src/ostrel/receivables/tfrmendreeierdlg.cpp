/*
 * Lets the user pick a new owner department for one ledger row and hands the choice back without
 * storing it. Execute() shows the row's number and amount, fills the list and runs the dialog; the
 * OK handler copies the key of the chosen row to Eier before the dialog closes. UpdateOk() keeps
 * OK closed until a department with a key is chosen.
 */
#include "tfrmendreeierdlg.h"

#include "core/valuetext.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/lookups.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const TStatement kBelop{{.Name = "TfrmEndreEierDlg.Belop", .SQL = "select Re_Belop from Reskontro where Re_ID = :Re",
                         .Params = {{"Re", TParamType::Integer}}}};

} // namespace

TfrmEndreEierDlg::TfrmEndreEierDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setWindowTitle(QStringLiteral("Endre eier"));
    auto* layout = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("Informasjon om bilag"), this);
    auto* infoForm = new QFormLayout(info);
    lblBilagsnummer = new QLabel(info);
    lblBilagsnummer->setObjectName(QStringLiteral("lblBilagsnummer"));
    lblBelop = new QLabel(info);
    lblBelop->setObjectName(QStringLiteral("lblBelop"));
    infoForm->addRow(QStringLiteral("Bilagsnummer:"), lblBilagsnummer);
    infoForm->addRow(QStringLiteral("Beløp:"), lblBelop);
    layout->addWidget(info);
    auto* form = new QFormLayout;
    lblEier = new QLabel(QStringLiteral("Eier:"), this);
    lblEier->setObjectName(QStringLiteral("lblEier"));
    cbEier = new QComboBox(this);
    cbEier->setObjectName(QStringLiteral("cbEier"));
    form->addRow(lblEier, cbEier);
    layout->addLayout(form);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnAvbryt, true));
    btnAvbryt->setText(QStringLiteral("Avbryt"));
    // Every change of choice, also the ones Execute() makes while filling the list, checks OK
    // again.
    connect(cbEier, &QComboBox::currentIndexChanged, this, [this] { UpdateOk(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Eier = cbEier->currentData();
        SetModalResult(TModalResult::mrOk);
    });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

void TfrmEndreEierDlg::UpdateOk()
{
    // Role rights close the list by disabling its label.
    cbEier->setEnabled(lblEier->isEnabled());
    // An entry with a null key can be selected but not confirmed, so OK never puts a null in Eier.
    btnOK->setEnabled(lblEier->isEnabled() && cbEier->currentIndex() >= 0 && !cbEier->currentData().isNull());
}

bool TfrmEndreEierDlg::Execute(int reId)
{
    const QVariant belop = kBelop.Value({{QStringLiteral("Re"), reId}});
    lblBilagsnummer->setText(QString::number(reId));
    lblBelop->setText(ostrel::FormatFixed(QVariant::fromValue(TCurrency::FromVariant(belop)), 2));
    cbEier->clear();
    for (const TLookupRow& row : ostrel::lookups::ReadLookup(ostrel::lookups::LookupByName(QStringLiteral("AvdelingUtenTom"))))
        cbEier->addItem(row.Text, row.Key);
    // Qt selects the first item added to an empty combo box. Going back to -1 makes the user
    // choose, rather than confirm the first department by accident.
    cbEier->setCurrentIndex(-1);
    // Needed even after the line above: with no departments the index was -1 all along, and no
    // change signal is sent.
    UpdateOk();
    return ShowModal() == TModalResult::mrOk && !Eier.isNull();
}
