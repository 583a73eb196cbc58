/*
 * Sets or clears a date on the articles themselves, chosen as those that stand on the offer's
 * lines and belong to a ticked group. Execute keeps the offer's id and shows the dialog; OkClick
 * asks about a missing date, requires at least one group, runs one update and closes. The date is
 * stored in Vare and not on the offer's lines, so it holds for the article outside this offer too.
 */
#include "tfrmpristilbudvissomtilbud.h"

#include "pristilbudrules.h"
#include "pristilbudvaregrupper.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/nullabledateedit.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The articles on the offer's lines in the ticked groups; no date clears it.
const TStatement kVisSomTilbud{{.Name = "TfrmPristilbudVisSomTilbud.VisSomTilbud", .SQL = R"(
update Vare v
   set Va_VisSomTilbudFraDato = :Dato
 where v.Va_Vg_ID = any(:Varegrupper)
   and exists (select 1 from Pristilbudlinje l where l.Pl_Pr_Id = :Pr_ID and l.Pl_Va_Id = v.Va_ID))",
                                .Params = {{"Dato", TParamType::Date},
                                           {"Varegrupper", TParamType::IntegerArray},
                                           {"Pr_ID", TParamType::Integer}}}};

} // namespace

TfrmPristilbudVisSomTilbud::TfrmPristilbudVisSomTilbud(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmPristilbudVisSomTilbud"));
    setWindowTitle(QStringLiteral("Velg varer"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Velg de varegrupper som du vil sette \"Vis som pristilbud fra dato\" på."), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(new QLabel(QStringLiteral("Varegrupper:"), this));
    clbVaregrupper = ostrel::offers::VaregruppeListe(this, "clbVaregrupper");
    // With this policy the list shows its own actions as the context menu, which is why addActions
    // below is enough to make the menu.
    clbVaregrupper->setContextMenuPolicy(Qt::ActionsContextMenu);
    pmiVelgAlle = new QAction(QStringLiteral("Velg alle varegrupper"), clbVaregrupper);
    pmiVelgAlle->setObjectName(QStringLiteral("pmiVelgAlle"));
    pmiVelgIngen = new QAction(QStringLiteral("Velg ingen varegrupper"), clbVaregrupper);
    pmiVelgIngen->setObjectName(QStringLiteral("pmiVelgIngen"));
    clbVaregrupper->addActions({pmiVelgAlle, pmiVelgIngen});
    layout->addWidget(clbVaregrupper, 1);
    auto* form = new QFormLayout;
    edVa_VisSomTilbudFraDato = new QDateEdit(this);
    edVa_VisSomTilbudFraDato->setObjectName(QStringLiteral("edVa_VisSomTilbudFraDato"));
    edVa_VisSomTilbudFraDato->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edVa_VisSomTilbudFraDato->setCalendarPopup(true);
    // A plain QDateEdit always holds a date. Attach comes first to give it an empty state, and
    // SetEmpty then starts the dialog in that state, so that no date is stored unless the user
    // picks one.
    ostrel::ui::TNullableDateEdit::Attach(edVa_VisSomTilbudFraDato);
    ostrel::ui::TNullableDateEdit::SetEmpty(edVa_VisSomTilbudFraDato);
    form->addRow(QStringLiteral("Vis som pristilbud fra dato:"), edVa_VisSomTilbudFraDato);
    layout->addLayout(form);
    // Assigns btnOK and btnCancel, which the connects below need.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    resize(420, 460);

    connect(pmiVelgAlle, &QAction::triggered, this, [this] { ostrel::offers::TickAllGroups(clbVaregrupper, true); });
    connect(pmiVelgIngen, &QAction::triggered, this, [this] { ostrel::offers::TickAllGroups(clbVaregrupper, false); });
    connect(btnOK, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OkClick(); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

bool TfrmPristilbudVisSomTilbud::Execute(int prId)
{
    FPrId = prId;
    return ShowModal() == TModalResult::mrOk;
}

// Both early exits come before the update and before the modal result, so a refused confirmation
// or a missing group changes nothing in the database.
void TfrmPristilbudVisSomTilbud::OkClick()
{
    const bool noDate = ostrel::ui::TNullableDateEdit::IsEmpty(edVa_VisSomTilbudFraDato);
    if (noDate && !Confirm(QStringLiteral("Du har ikke valgt noen dato. Vil du fjerne \"Vis som pristilbud fra dato\" ?")))
        return;
    const QList<int> groups = ostrel::offers::TickedGroups(clbVaregrupper);
    if (groups.isEmpty())
        throw Exception(QStringLiteral("Du må først velge en eller flere varegrupper"));
    // A null Dato becomes SQL NULL and clears the column. If the offer has article 1 in group 5
    // and article 2 in group 6, ticking group 5 alone changes article 1 only. Articles of the
    // group that are not on the offer are left alone.
    kVisSomTilbud.Exec({{QStringLiteral("Dato"), noDate ? QVariant() : QVariant(edVa_VisSomTilbudFraDato->date())},
                        {QStringLiteral("Varegrupper"), QVariant::fromValue(groups)},
                        {QStringLiteral("Pr_ID"), FPrId}});
    SetModalResult(TModalResult::mrOk);
}
