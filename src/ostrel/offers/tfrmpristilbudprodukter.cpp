/*
 * Collects a percentage and a set of ticked article groups in a modal dialog and hands both, with
 * the offer's id, to a database function that does the adding. Execute stores the id before the
 * dialog opens, and OkClick uses it once the input has passed Percent and GroupOfferFault. Typing
 * in the percentage field runs UpdateList, which opens the group list for a non-zero amount.
 */
#include "tfrmpristilbudprodukter.h"

#include "pristilbudrules.h"
#include "pristilbudvaregrupper.h"

#include "core/currency.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/calcedit.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Run through select for what it does in the database; OkClick drops the value it returns.
const TStatement kVareGruppeTilbud{{.Name = "TfrmPristilbudProdukter.VareGruppeTilbud",
                                    .SQL = "select dbo.VareGruppeTilbud(:Pr_ID, :Rabatt, :Varegrupper)",
                                    .Params = {{"Pr_ID", TParamType::Integer},
                                               {"Rabatt", TParamType::Decimal},
                                               {"Varegrupper", TParamType::Text}}}};

// The percentage typed; 0 when the field is empty.
TCurrency Percent(const TCalcEdit* edit)
{
    if (edit->text().trimmed().isEmpty())
        return TCurrency(0);
    TCurrency percent;
    // Throwing here ends OkClick before the statement and before a modal result is set.
    if (!edit->TryAmount(percent) || percent < TCurrency(0))
        throw Exception(QStringLiteral("Prosentsatsen må være et tall fra 0 til 100."));
    return percent;
}

} // namespace

TfrmPristilbudProdukter::TfrmPristilbudProdukter(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmPristilbudProdukter"));
    setWindowTitle(QStringLiteral("Velg varer"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Legger til varer i pristilbudet hvis de er knyttet til en varegruppe som du merker av "
                                           "nedenfor."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    cxceProsent = new TCalcEdit(this);
    cxceProsent->setObjectName(QStringLiteral("cxceProsent"));
    cxceProsent->setMaximumWidth(100);
    form->addRow(QStringLiteral("Prosentsats:"), cxceProsent);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Varegrupper:"), this));
    clbVaregrupper = ostrel::offers::VaregruppeListe(this, "clbVaregrupper");
    layout->addWidget(clbVaregrupper, 1);
    // Fills in btnOK and btnCancel, so it has to come before the connects that use them.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    resize(420, 460);

    connect(cxceProsent, &QLineEdit::textChanged, this, [this] { UpdateList(); });
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // No textChanged has fired yet, so the list's starting state is set by hand.
    UpdateList();
}

// Also true when OK was pressed with a percentage of 0, where nothing was added.
bool TfrmPristilbudProdukter::Execute(int prId)
{
    FPrId = prId;
    return ShowModal() == TModalResult::mrOk;
}

// "15" enables the list, while "0" and "abc" disable it. "-5" enables it too and is refused later
// by Percent. Disabling leaves the ticks as they are, so OkClick still counts them.
void TfrmPristilbudProdukter::UpdateList()
{
    TCurrency percent;
    clbVaregrupper->setEnabled(cxceProsent->TryAmount(percent) && percent != TCurrency(0));
}

void TfrmPristilbudProdukter::OkClick()
{
    const TCurrency percent = Percent(cxceProsent);
    const QList<int> groups = ostrel::offers::TickedGroups(clbVaregrupper);
    if (const auto fault = ostrel::offers::GroupOfferFault(percent, int(groups.size())))
        throw Exception(*fault);
    // With no percentage nothing is added.
    if (percent != TCurrency(0))
        kVareGruppeTilbud.Value({{QStringLiteral("Pr_ID"), FPrId},
                                 {QStringLiteral("Rabatt"), QVariant::fromValue(percent)},
                                 {QStringLiteral("Varegrupper"), ostrel::offers::GroupIdList(groups)}});
    // Reached after the statement has succeeded; an exception from it leaves the result unset.
    SetModalResult(TModalResult::mrOk);
}
