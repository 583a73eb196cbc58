/*
 * Takes a price including VAT and a rate, and hands back both along with the price without VAT.
 * Execute fills the fields, OkClick turns the typed text into FPrisInklMva, and the getters are
 * read after that. The rate is taken from the combo box when asked for, whereas the price changes
 * just in Execute and on an accepted OK.
 */
#include "tfrmprisinklmva.h"

#include "orderdialogrules.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/valuetext.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Several VAT codes can share a rate, so each rate is listed once.
const TStatement kMvaSatser{{.Name = "TfrmPrisInklMva.Satser",
                             .SQL = "select distinct Mva_Sats from Mvakode where Mva_Sats is not null order by Mva_Sats"}};

} // namespace

TfrmPrisInklMva::TfrmPrisInklMva(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmPrisInklMva"));
    setWindowTitle(QStringLiteral("Oppgi pris inkl. mva."));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edPrisInklMva = new QLineEdit(this);
    edPrisInklMva->setObjectName(QStringLiteral("edPrisInklMva"));
    form->addRow(QStringLiteral("Pris inkl. mva."), edPrisInklMva);
    edMvaSats = new QComboBox(this);
    edMvaSats->setObjectName(QStringLiteral("edMvaSats"));
    form->addRow(QStringLiteral("Mva. sats"), edMvaSats);
    layout->addLayout(form);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmPrisInklMva::Execute(TCurrency mvaSats, TCurrency prisInklMva)
{
    edMvaSats->clear();
    const auto satser = kMvaSatser.Open();
    bool found = false;
    for (int row = 0; row < satser->RecordCount(); ++row) {
        TCurrency sats;
        TCurrency::TryParse(satser->CellValue(row, 0).toString(), sats);
        // The item shows the formatted rate and carries the plain text as data; the lookup below
        // and MvaSats() use the data, not what is shown.
        edMvaSats->addItem(ostrel::FormatNumber(sats.ToPlainString(), false), sats.ToPlainString());
        found = found || sats == mvaSats;
    }
    // A rate missing from the table is added last, so it can still be selected: with 0, 15 and 25
    // in the table, 12 gives 0, 15, 25, 12.
    if (!found)
        edMvaSats->addItem(ostrel::FormatNumber(mvaSats.ToPlainString(), false), mvaSats.ToPlainString());
    edMvaSats->setCurrentIndex(edMvaSats->findData(mvaSats.ToPlainString()));
    // OK reads this text again, so a price with more than two decimals comes back as the
    // two-decimal figure shown here.
    edPrisInklMva->setText(ostrel::FormatFixed(prisInklMva.ToPlainString(), 2, false));
    FPrisInklMva = prisInklMva;
    return ShowModal() == TModalResult::mrOk;
}

TCurrency TfrmPrisInklMva::MvaSats() const
{
    TCurrency sats;
    TCurrency::TryParse(edMvaSats->currentData().toString(), sats);
    return sats;
}

TCurrency TfrmPrisInklMva::GetPrisEksMva() const
{
    return ostrel::orders::PrisEksMva(FPrisInklMva, MvaSats());
}

// The price is stored after both parsing steps succeed; on text that is no number the exception
// leaves the old price and the dialog open.
void TfrmPrisInklMva::OkClick()
{
    const std::optional<QString> pris = ostrel::ParseDecimal(edPrisInklMva->text());
    TCurrency verdi;
    if (!pris || !TCurrency::TryParse(*pris, verdi))
        throw Exception(QStringLiteral("Pris inkl. mva.: «%1» er ikke et tall.").arg(edPrisInklMva->text().trimmed()));
    FPrisInklMva = verdi;
    SetModalResult(TModalResult::mrOk);
}
