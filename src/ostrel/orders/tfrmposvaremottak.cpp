/*
 * Lists goods receipts from the tills as a master grid with the current receipt's lines below, for
 * the user to pick or delete one. Execute stores the department and the reference, and LesListe
 * turns these and the two check boxes into query parameters. It runs on opening, on each toggle
 * and after a deletion, so all three give the same kind of list. UpdateButtons follows the
 * dataset's signals and decides what can be pressed. The choice is not returned as a value: the
 * caller reads it from the current row.
 */
#include "tfrmposvaremottak.h"

#include "orderdialogrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// The condition replaces the list's stored one; the check boxes switch its parts on.
const char* const kVaremottakSql =
    "select m.*, ik.Ik_Avdelingsnummer::text || ' ' || coalesce(k.Ku_Adresse1, '') as Avdeling, a.Ika_Navn\n"
    "from PosVareMottak m\n"
    "left join Internkunde ik on ik.Ik_Ku_ID = m.POS_VM_Op_Ik_Ku_ID\n"
    "left join Kunde k on k.Ku_ID = m.POS_VM_Op_Ik_Ku_ID\n"
    "left join InternkundeAnsatt a on a.Ika_ID = m.Pos_Vm_Ika_Id\n"
    "where m.POS_VM_Op_Ik_Ku_ID = :Ik_Ku_Id\n"
    "  and (:KunRef = 0 or m.POS_VM_REFERANSE = :Ref)\n"
    "  and (:IkkeMotregnet = 0 or m.POS_VM_MOTREGNET is null)\n"
    "order by Avdeling, m.POS_VM_Tidspunkt desc, m.POS_VM_ID desc";

} // namespace

TfrmPosVaremottak::TfrmPosVaremottak(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmPosVaremottak"));
    setWindowTitle(QStringLiteral("Varemottak fra OstrelPOS"));
    // The filters are switches inside the SQL: with KunRef 0 the reference test is passed by, with
    // 1 it applies, and IkkeMotregnet works alike. Changing a check box thus needs new parameter
    // values, not a new text.
    qryPosVaremottak = BuildDataSet(this, {.Name = "qryPosVaremottak", .SQL = QString::fromLatin1(kVaremottakSql)});
    // Id, department and till number together tie the lines to their receipt, and the master
    // fields feed the parameters of the same names. The left join keeps a line whose article is
    // not found in Vare; its name is then null.
    qryPosVaremottakLinje = BuildDataSet(
        this, {.Name = "qryPosVaremottakLinje",
               .SQL = "select l.*, v.Va_Navn from PosVareMottakLinje l left join Vare v on v.Va_ID = l.POS_VML_VA_ID\n"
                      "where l.POS_VML_VM_ID = :POS_VM_ID and l.POS_VML_Op_Ik_Ku_ID = :POS_VM_Op_Ik_Ku_ID\n"
                      "  and l.POS_VML_Op_KasseNr = :POS_VM_Op_KasseNr\n"
                      "order by l.POS_VML_ID",
               .Master = "qryPosVaremottak",
               .MasterFields = {"POS_VM_ID", "POS_VM_Op_Ik_Ku_ID", "POS_VM_Op_KasseNr"}});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Listen nedenfor viser alle varemottak som er gjort på kassepunktene."), this));
    layout->addWidget(new QLabel(QStringLiteral("Velg et av disse, og klikk OK."), this));
    auto* checks = new QHBoxLayout;
    cbIkkeMotregnet = new QCheckBox(QStringLiteral("Vis bare ikke motregnede"), this);
    cbIkkeMotregnet->setObjectName(QStringLiteral("cbIkkeMotregnet"));
    // Set before the toggled signal is connected below, so it does not start a load before Execute
    // has supplied the department.
    cbIkkeMotregnet->setChecked(true);
    cbUseRef = new QCheckBox(QStringLiteral("Kun hvor motreferanse er lik"), this);
    cbUseRef->setObjectName(QStringLiteral("cbUseRef"));
    checks->addWidget(cbIkkeMotregnet);
    checks->addWidget(cbUseRef);
    checks->addStretch();
    layout->addLayout(checks);

    grVaremottak = new TGrid(this, QStringLiteral("grVaremottak"));
    viewVaremottak = grVaremottak->AddView(QStringLiteral("viewVaremottak"));
    viewVaremottak->SetDataSet(qryPosVaremottak);
    viewVaremottak->AddColumns({{"Avdeling", "Avdeling"},
                                {"POS_VM_ID", "Id"},
                                {"POS_VM_OP_ID", "Oppgjør"},
                                {"POS_VM_Op_KasseNr", "Kassenr"},
                                {"POS_VM_Tidspunkt", "Tidspunkt"},
                                {"POS_VM_REFERANSE", "Referanse"},
                                {"POS_VM_MOTREGNET", "Motregnet"},
                                {"Ika_Navn", "Ekspeditør"}});
    // The same three fields that link the lines, as the id is not relied on alone to identify a
    // receipt.
    viewVaremottak->KeyFieldNames = QStringLiteral("POS_VM_ID;POS_VM_Op_Ik_Ku_ID;POS_VM_Op_KasseNr");
    // Needs the columns added above, since the group column is looked up among them. The query
    // sorts by Avdeling first, which keeps each group's rows together.
    viewVaremottak->SetGroupColumns({viewVaremottak->ColumnByFieldName(QStringLiteral("Avdeling"))});
    layout->addWidget(grVaremottak, 2);
    grLinjer = new TGrid(this, QStringLiteral("grLinjer"));
    viewLinjer = grLinjer->AddView(QStringLiteral("viewLinjer"));
    viewLinjer->SetDataSet(qryPosVaremottakLinje);
    viewLinjer->AddColumns({{"POS_VML_VA_ID", "Varenummer"}, {"Va_Navn", "Varenavn"}, {"POS_VML_ANTALL", "Antall"}});
    layout->addWidget(grLinjer, 1);

    pmVaremottak = new QMenu(this);
    pmVaremottak->setObjectName(QStringLiteral("pmVaremottak"));
    QAction* slett = pmVaremottak->addAction(QStringLiteral("Slett"));
    slett->setObjectName(QStringLiteral("pmiSlett"));
    QAction* utvid = pmVaremottak->addAction(QStringLiteral("Utvid alle"));
    utvid->setObjectName(QStringLiteral("pmiUtvidAlle"));
    QAction* trekk = pmVaremottak->addAction(QStringLiteral("Trekk sammen"));
    trekk->setObjectName(QStringLiteral("pmiTrekkSammen"));
    // Makes Qt send the signal below instead of handling the menu itself.
    viewVaremottak->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(viewVaremottak, &QWidget::customContextMenuRequested, this, [this, slett](const QPoint& p) {
        // Copied from the button each time the menu opens, so the rule for when deletion is
        // possible stays in UpdateButtons alone.
        slett->setEnabled(btnSlett->isEnabled());
        // The point is relative to the viewport, not to the whole view with its header, and is
        // mapped from there. popup() returns at once; the chosen action arrives through the
        // connections below.
        pmVaremottak->popup(viewVaremottak->viewport()->mapToGlobal(p));
    });
    connect(slett, &QAction::triggered, this, Guarded([this] { Slett(); }));
    connect(utvid, &QAction::triggered, this, [this] { viewVaremottak->FullExpand(); });
    connect(trekk, &QAction::triggered, this, [this] { viewVaremottak->FullCollapse(); });

    auto* buttons = new QHBoxLayout;
    btnSlett = ostrel::ui::AddButton(this, buttons, "btnSlett", QStringLiteral("&Slett"));
    QHBoxLayout* ok = ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true);
    buttons->addLayout(ok, 1);
    layout->addLayout(buttons);
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] { Slett(); }));
    // With an empty list OK does nothing and the dialog stays open, because the caller expects a
    // current receipt after mrOk.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (!qryPosVaremottak->IsEmpty())
            SetModalResult(TModalResult::mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    for (QCheckBox* cb : {cbIkkeMotregnet, cbUseRef})
        connect(cb, &QCheckBox::toggled, this, Guarded([this] { LesListe(); }));
    // Connected after the buttons are made, since UpdateButtons uses both btnSlett and btnOK.
    connect(qryPosVaremottak, &TDataSet::currentChanged, this, [this] { UpdateButtons(); });
    connect(qryPosVaremottak, &TDataSet::dataReset, this, [this] { UpdateButtons(); });
    resize(720, 520);
}

// The list is read before the dialog is shown, so a failing query ends the call with no window
// opened. The check boxes keep their state when the same dialog object is run again.
bool TfrmPosVaremottak::Execute(int ikKuId, const QString& matchRefId)
{
    AIk_Ku_Id = ikKuId;
    AMatchRef_ID = matchRefId;
    LesListe();
    return ShowModal() == TModalResult::mrOk;
}

// With "Vis bare ikke motregnede" on and the reference box off, KunRef is 0 and IkkeMotregnet is
// 1: every receipt of the department whose POS_VM_MOTREGNET is null is listed.
void TfrmPosVaremottak::LesListe()
{
    qryPosVaremottak->Close();
    qryPosVaremottak->ParamByName(QStringLiteral("Ik_Ku_Id")).SetValue(AIk_Ku_Id);
    qryPosVaremottak->ParamByName(QStringLiteral("Ref")).SetValue(AMatchRef_ID);
    qryPosVaremottak->ParamByName(QStringLiteral("KunRef")).SetValue(cbUseRef->isChecked() ? 1 : 0);
    qryPosVaremottak->ParamByName(QStringLiteral("IkkeMotregnet")).SetValue(cbIkkeMotregnet->isChecked() ? 1 : 0);
    qryPosVaremottak->Open();
    // Runs on every load, so groups the user had collapsed open again after a toggle or a
    // deletion.
    viewVaremottak->FullExpand();
    UpdateButtons();
}

void TfrmPosVaremottak::UpdateButtons()
{
    // The signals can arrive while LesListe has the dataset closed, so Active is tested before the
    // rows.
    const bool current = qryPosVaremottak->Active() && !qryPosVaremottak->IsEmpty();
    btnSlett->setEnabled(current);
    // Depends on the check box, not on the row: with it off, the list may include receipts already
    // set off, and then none can be chosen, not even one still open. The empty list is caught in
    // the button's own handler.
    btnOK->setEnabled(cbIkkeMotregnet->isChecked());
}

// The empty test comes first, so no question is asked when there is nothing to delete.
void TfrmPosVaremottak::Slett()
{
    if (qryPosVaremottak->IsEmpty() || !Confirm(QStringLiteral("Vil du slette varemottaket ?")))
        return;
    // The key is read from the current row, so this has to come before LesListe closes the
    // dataset.
    ostrel::orders::SlettPosVaremottak(qryPosVaremottak->FieldByName(QStringLiteral("POS_VM_ID"))->AsInteger(),
                                       qryPosVaremottak->FieldByName(QStringLiteral("POS_VM_Op_Ik_Ku_ID"))->AsInteger(),
                                       qryPosVaremottak->FieldByName(QStringLiteral("POS_VM_Op_KasseNr"))->AsString());
    // The deletion is done at this point. A failure to read the list again is reported here on its
    // own, while an error from the deletion itself is not caught and leaves this method.
    try {
        LesListe();
    } catch (const std::exception& e) {
        ShowError(ExceptionMessage(e));
    }
}
