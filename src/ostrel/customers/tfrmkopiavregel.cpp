/*
 * Copies the rules selected in another frame to a set of checked departments. The constructor
 * fills the checklist from the database, and Execute remembers the frame, shows the rule type and
 * runs the dialog. On OK, KopierRegler collects the checked ids and runs one insert statement for
 * each selected rule, all within one transaction. The check boxes decide whether OK is enabled,
 * and the dialog closes with mrOk only after the copying has succeeded.
 */
#include "tfrmkopiavregel.h"

#include "tfrakundevare.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

using ostrel::db::kMainConnection;
using ostrel::ui::Guarded;

namespace {

// Departments of customers that are not blocked; active: with an active till.
const TStatement kAvdelinger{
    {.Name = "TfrmKopiAvRegel.Avdelinger",
     .SQL = "select i.Ik_Ku_ID, i.Ik_Avdelingsnummer, k.Ku_Adresse1,\n"
            "  exists (select 1 from InternkundeKasse t where t.Ikk_Ik_Ku_ID = i.Ik_Ku_ID and t.Ikk_Aktiv = 1) as Ik_Aktiv\n"
            "from Internkunde i join Kunde k on k.Ku_ID = i.Ik_Ku_ID\n"
            "where coalesce(k.Ku_Sperret, 0) <> 1\norder by i.Ik_Sortering, i.Ik_Avdelingsnummer"}};
// One rule copied to the departments that have no such rule yet, leaving out its own.
const TStatement kKopierRegel{
    {.Name = "TfrmKopiAvRegel.KopierRegel",
     .SQL = "insert into KundeVare (Kv_Kvt_ID, Kv_Va_ID, Kv_Ik_Ku_ID, Kv_Faktor, Kv_FraDato, Kv_TilDato)\n"
            "select :Kvt, :Va, d, :Faktor, :Fra, :Til from unnest(cast(:Avdelinger as integer[])) d\n"
            "where d <> :Egen and not exists (select 1 from KundeVare x where x.Kv_Kvt_ID = :Kvt and x.Kv_Va_ID = :Va\n"
            "  and x.Kv_Ik_Ku_ID = d and x.Kv_FraDato = :Fra and x.Kv_TilDato = :Til)",
     .Params = {{"Kvt", TParamType::Text},
                {"Va", TParamType::Text},
                {"Faktor", TParamType::Float},
                {"Fra", TParamType::Timestamp},
                {"Til", TParamType::Timestamp},
                {"Egen", TParamType::Integer},
                {"Avdelinger", TParamType::IntegerArray}}}};

} // namespace

TfrmKopiAvRegel::TfrmKopiAvRegel(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmKopiAvRegel"));
    setWindowTitle(QStringLiteral("Kopiere regler"));
    auto* layout = new QVBoxLayout(this);
    lblRegel = new QLabel(this);
    lblRegel->setObjectName(QStringLiteral("lblRegel"));
    layout->addWidget(lblRegel);
    clbAvdelinger = new QListWidget(this);
    clbAvdelinger->setObjectName(QStringLiteral("clbAvdelinger"));
    layout->addWidget(clbAvdelinger, 1);
    auto* choose = new QHBoxLayout;
    btnVelgAlle = ostrel::ui::AddButton(this, choose, "btnVelgAlle", QStringLiteral("Velg Alle"));
    btnFjernAlle = ostrel::ui::AddButton(this, choose, "btnFjernAlle", QStringLiteral("Fjern alle"));
    btnVelgAktive = ostrel::ui::AddButton(this, choose, "btnVelgAktive", QStringLiteral("Velg aktive"));
    choose->addStretch();
    layout->addLayout(choose);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnAvbryt, true));

    // The result set lives only through the constructor; each list item carries a copy of the id
    // and the active mark it needs later.
    const std::unique_ptr<TDataSet> avdelinger = kAvdelinger.Open();
    for (avdelinger->First(); !avdelinger->Eof(); avdelinger->Next()) {
        // Giving the list as parent both adds the item and makes the list its owner.
        auto* item = new QListWidgetItem(
            QStringLiteral("%1  %2").arg(avdelinger->FieldByName(QStringLiteral("Ik_Avdelingsnummer"))->AsString(),
                                         avdelinger->FieldByName(QStringLiteral("Ku_Adresse1"))->AsString()),
            clbAvdelinger);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that has a check state, so it is set even though
        // unchecked looks like the default.
        item->setCheckState(Qt::Unchecked);
        // The department id is kept as item data because the visible text holds only the
        // department number and the address.
        item->setData(Qt::UserRole, avdelinger->FieldByName(QStringLiteral("Ik_Ku_ID"))->AsInteger());
        item->setData(Qt::UserRole + 1, avdelinger->FieldByName(QStringLiteral("Ik_Aktiv"))->AsBoolean());
    }
    // Each item is set to the answer of the test, checked or not, so a choice replaces the
    // previous one. If an inactive department is checked and "Velg aktive" is pressed, it is
    // unchecked while the active ones are checked.
    const auto checkAll = [this](const std::function<bool(QListWidgetItem*)>& on) {
        for (int i = 0; i < clbAvdelinger->count(); ++i)
            clbAvdelinger->item(i)->setCheckState(on(clbAvdelinger->item(i)) ? Qt::Checked : Qt::Unchecked);
    };
    connect(btnVelgAlle, &QPushButton::clicked, this, [checkAll] { checkAll([](QListWidgetItem*) { return true; }); });
    connect(btnFjernAlle, &QPushButton::clicked, this, [checkAll] { checkAll([](QListWidgetItem*) { return false; }); });
    connect(btnVelgAktive, &QPushButton::clicked, this,
            [checkAll] { checkAll([](QListWidgetItem* i) { return i->data(Qt::UserRole + 1).toBool(); }); });
    // Connected after the list is filled, so loading does not call UpdateOk for each item; the
    // call at the end of the constructor sets the first state.
    connect(clbAvdelinger, &QListWidget::itemChanged, this, [this] { UpdateOk(); });
    // The copying runs before the modal result is set. If it throws, the dialog stays open with
    // the checks as they were.
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] {
                KopierRegler();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    UpdateOk();
}

void TfrmKopiAvRegel::UpdateOk()
{
    bool any = false;
    // The loop stops at the first checked item, since one is enough for OK.
    for (int i = 0; i < clbAvdelinger->count() && !any; ++i)
        any = clbAvdelinger->item(i)->checkState() == Qt::Checked;
    btnOK->setEnabled(any);
}

bool TfrmKopiAvRegel::Execute(TfraKundeVare* AfraKundeVare)
{
    // The frame is borrowed, not owned, and must live until the dialog has closed, as KopierRegler
    // reads its selection then.
    FFrame = AfraKundeVare;
    // The label names the current rule type. Which rules are copied is decided by the selection in
    // viewKundeVare, not by this text.
    lblRegel->setText(QStringLiteral("Regel: ") + AfraKundeVare->qryKundeVareType->FieldByName(QStringLiteral("Kvt_Navn"))->AsString());
    // True means that OK was carried through, even if every department was left out and no rule
    // was made.
    return ShowModal() == TModalResult::mrOk;
}

int TfrmKopiAvRegel::KopierRegler()
{
    QList<int> departments;
    for (int i = 0; i < clbAvdelinger->count(); ++i)
        if (clbAvdelinger->item(i)->checkState() == Qt::Checked)
            departments << clbAvdelinger->item(i)->data(Qt::UserRole).toInt();
    // Without a frame or a checked department it returns before a transaction is opened.
    if (!FFrame || departments.isEmpty())
        return 0;
    TDataSet* rules = FFrame->qryKundeVare;
    const QList<int> records = FFrame->viewKundeVare->SelectedRecords();
    // Values are fetched by record number and field index, not from the current record, so several
    // selected rules can be read in turn.
    const auto cell = [rules](int record, const char* field) {
        return rules->CellValue(record, rules->FieldByName(QString::fromLatin1(field))->Index());
    };
    int made = 0;
    // One transaction covers all the rules. Commit is reached only when every insert has
    // succeeded, so a failure halfway does not leave some of the rules copied.
    TScopedTransaction transaction(kMainConnection);
    for (int record : records) {
        // Exec's result is added up as the number of rows inserted. With departments 4, 5 and 6
        // checked, a rule belonging to 4 and the same rule already in 5, only 6 gets a copy and
        // made grows by 1. The comparison covers type, article and both dates but not the factor,
        // so a department with another factor for the same period keeps its own.
        made += kKopierRegel.Exec({{QStringLiteral("Kvt"), cell(record, "Kv_Kvt_ID")},
                                   {QStringLiteral("Va"), cell(record, "Kv_Va_ID")},
                                   {QStringLiteral("Faktor"), cell(record, "Kv_Faktor")},
                                   {QStringLiteral("Fra"), cell(record, "Kv_FraDato")},
                                   {QStringLiteral("Til"), cell(record, "Kv_TilDato")},
                                   {QStringLiteral("Egen"), cell(record, "Kv_Ik_Ku_ID")},
                                   {QStringLiteral("Avdelinger"), QVariant::fromValue(departments)}});
    }
    transaction.Commit();
    return made;
}
