/*
 * Shows the persons that belong to the current record of a master dataset in a grid, beside two
 * tick lists for the roles and consents of the person the grid stands on. Initialize binds the
 * Person dataset to the master; before that the frame has controls and handlers but no query.
 * Moving, posting or reloading Person leads to RefreshPersonDetails, which rebuilds both lists
 * from the database. In the other direction a tick goes straight to the database through the
 * functions of kontaktpersonrules. FFilling separates the two directions: while it is set, item
 * changes come from the rebuild and are not written back.
 */
#include "core/ui/kontaktperson.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/kontaktpersonrules.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The person is tested in the join condition, not in a where clause, so roles the person lacks
// stay in the result with Pro_R_ID null. With roles 3 and 120 and a person who has only 120, both
// rows come back, Valgt being false for 3 and true for 120.
const TStatement kPersonRoles{{.Name = "TfraKontaktperson.Roller",
                               .SQL = "select R_ID, R_Navn, R_Reservert, Pro_Pe_ID, Pro_R_ID, (Pro_R_ID is not null) as Valgt "
                                      "from Rolle left join PersonRolle on R_ID = Pro_R_ID and Pro_Pe_ID = :Pe_ID order by R_Navn",
                               .Params = {{"Pe_ID", TParamType::Integer}}}};
// Built like the role query: each consent type gives a row, and Gitt tells whether this person has
// a matching PersonSamtykke row.
const TStatement kPersonConsents{{.Name = "TfraKontaktperson.Samtykker",
                                  .SQL = "select Stt_ID, Stt_Navn, (Pst_Pe_id is not null) as Gitt from SamtykkeType "
                                         "left join PersonSamtykke on Pst_stt_id = Stt_ID and Pst_Pe_id = :Pe_ID order by Stt_Navn",
                                  .Params = {{"Pe_ID", TParamType::Integer}}}};

} // namespace

using namespace ostrel::kontaktperson;

TfraKontaktperson::TfraKontaktperson(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKontaktperson"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    Person = new TDataSet(this, QStringLiteral("Person"));
    Person->SetConnectionName(ostrel::db::kMainConnection);
    PersonDBGrid = new TGrid(this, QStringLiteral("PersonDBGrid"));
    viewPerson = PersonDBGrid->AddView(QStringLiteral("viewPerson"));
    viewPerson->KeyFieldNames = QStringLiteral("Pe_ID");
    struct Col {
        const char* field;
        const char* caption;
        int size;
    };
    for (const Col& c : {Col{"Pe_Navn", "Navn", 50}, Col{"Pe_Stilling", "Stilling", 20}, Col{"Pe_TelefonArbeid", "Telefon arbeid", 15},
                         Col{"Pe_TelefonPrivat", "Telefon privat", 15}, Col{"Pe_Mobil", "Telefon mobil", 15}, Col{"Pe_EMail", "E post", 50}}) {
        TField* f = Person->DeclareField(QLatin1String(c.field));
        f->DisplayLabel = QString::fromUtf8(c.caption);
        f->Size = c.size;
        viewPerson->CreateColumn(QStringLiteral("viewPerson") + QLatin1String(c.field), QLatin1String(c.field))
            ->SetCaption(QString::fromUtf8(c.caption));
    }
    // These fields get no grid column but must exist, since the insert and post handlers fill them
    // and CurrentPersonId reads Pe_ID.
    for (const char* hidden : {"Pe_ID", "Pe_Fk_ID", "Pe_Tabell_ID"})
        Person->DeclareField(QLatin1String(hidden))->Visible = false;
    viewPerson->SetDataSet(Person);
    left->addWidget(PersonDBGrid, 1);
    left->addWidget(new QLabel(QStringLiteral("Samtykker"), this));
    lstSamtykke = new QListWidget(this);
    lstSamtykke->setObjectName(QStringLiteral("lstSamtykke"));
    lstSamtykke->setMaximumHeight(90);
    left->addWidget(lstSamtykke);
    layout->addLayout(left, 3);

    grdPersonRolle = new QTreeWidget(this);
    grdPersonRolle->setObjectName(QStringLiteral("grdPersonRolle"));
    grdPersonRolle->setRootIsDecorated(false);
    grdPersonRolle->setHeaderLabels({QStringLiteral("Rolle")});
    grdPersonRolle->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grdPersonRolle, 1);
    pmRolle = new QMenu(this);
    pmRolle->setObjectName(QStringLiteral("pmRolle"));
    mnuNewRole = pmRolle->addAction(QStringLiteral("Ny rolle"));
    mnuNewRole->setObjectName(QStringLiteral("mnuNewRole"));
    mnuDeleteRole = pmRolle->addAction(QStringLiteral("Slett rolle"));
    mnuDeleteRole->setObjectName(QStringLiteral("mnuDeleteRole"));
    // Whether a role may be deleted depends on the current row, so it is worked out anew each time
    // the menu opens. With no current row the action is disabled.
    connect(pmRolle, &QMenu::aboutToShow, this, [this] {
        const QTreeWidgetItem* item = grdPersonRolle->currentItem();
        mnuDeleteRole->setEnabled(item && CanDeleteRole(item->data(0, Qt::UserRole).toInt()));
    });
    // For a scroll area Qt reports this point in viewport coordinates; mapping it from the tree
    // itself would shift the menu by the header's height.
    connect(grdPersonRolle, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmRolle->popup(grdPersonRolle->viewport()->mapToGlobal(p)); });
    connect(mnuNewRole, &QAction::triggered, this, ostrel::ui::Guarded([this] { mnuNewRoleClick(); }));
    connect(mnuDeleteRole, &QAction::triggered, this, ostrel::ui::Guarded([this] { mnuDeleteRoleClick(); }));
    // itemChanged also fires when code changes an item's data, flags or tick, not only on a user's
    // click. RoleItemChanged therefore has to check FFilling before it writes.
    connect(grdPersonRolle, &QTreeWidget::itemChanged, this,
            ostrel::ui::Guarded([this](QTreeWidgetItem* item, auto) { RoleItemChanged(item); }));
    connect(lstSamtykke, &QListWidget::itemChanged, this, ostrel::ui::Guarded([this](QListWidgetItem* item) { ConsentItemChanged(item); }));

    Person->BeforeInsert = [this](TDataSet& ds) { PersonBeforeInsert(ds); };
    Person->OnNewRecord = [this](TDataSet& ds) { PersonNewRecord(ds); };
    Person->BeforePost = [this](TDataSet& ds) { PersonBeforePost(ds); };
    // During an insert CurrentPersonId gives -1 and the lists are empty. Once the post has given
    // the person an id, the lists are read again so that roles and consents can be ticked.
    Person->AfterPost = [this](TDataSet& ds) {
        ds.Refresh();
        RefreshPersonDetails();
    };
    Person->AfterScroll = [this](TDataSet&) { RefreshPersonDetails(); };
    // A reload can put another person, or none, under the cursor, so the lists are rebuilt here as
    // they are after a scroll.
    connect(Person, &TDataSet::dataReset, this, [this] { RefreshPersonDetails(); });
    viewPerson->installEventFilter(this);
    grdPersonRolle->installEventFilter(this);
}

// May be called again to bind another master, as Person is closed before its query changes. The
// arguments are checked first, so a refused call leaves the earlier binding as it was.
void TfraKontaktperson::Initialize(TDataSet* aMasterSource, const QString& aTabellID, const QString& aPrimaryID)
{
    CheckInitialize(aMasterSource, aTabellID, aPrimaryID);
    // The key field's name becomes part of the SQL text as a parameter name and cannot itself be
    // bound as a value. A name such as "Ku_ID" passes and gives "Pe_Fk_ID = :Ku_ID"; "Ku-ID" or
    // "1ID" raises an exception.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(aPrimaryID).hasMatch())
        throw Exception(QStringLiteral("Ugyldig nøkkelfelt for kontaktpersoner: %1").arg(aPrimaryID));
    Person->Close();
    FTabellID = aTabellID.toLower();
    FFramePrimaryID = aPrimaryID;
    FMasterSource = aMasterSource;
    // The partner code travels as a value; the key field names the master's field.
    Person->SetSQL(QStringLiteral("select * from Person where Pe_Fk_ID = :%1 and Pe_Tabell_ID = :Pe_Tabell_ID order by Pe_ID")
                       .arg(aPrimaryID));
    Person->UpdatingTable = QStringLiteral("Person");
    Person->KeyFields = {QStringLiteral("Pe_ID")};
    Person->ParamByName(QStringLiteral("Pe_Tabell_ID")).SetValue(PartnerCode(FTabellID));
    // The query's parameter bears the same name as the master's field, which is what links the two
    // datasets here.
    Person->SetMaster(aMasterSource, {aPrimaryID});
    // A master that is already open has a current record now, so its key is set and the persons
    // are read at once. If the master is closed, Person stays closed at this point.
    if (aMasterSource->Active()) {
        const TField* key = aMasterSource->FindField(aPrimaryID);
        Person->ParamByName(aPrimaryID).SetValue(key ? key->Value() : QVariant());
        Person->Open();
    }
}

// Gives -1 when there is no stored person to hang roles on: dataset closed, no rows, or a new row
// not yet posted. A new row gets its Pe_ID only in PersonBeforePost, so reading the field earlier
// would give no usable key. While an existing person is being edited its id is still returned.
int TfraKontaktperson::CurrentPersonId() const
{
    if (!Person->Active() || Person->IsEmpty() || Person->State() == TDataSetState::dsInsert)
        return -1;
    return Person->FieldByName(QStringLiteral("Pe_ID"))->AsInteger();
}

// Both lists are emptied before the id is tested, so without a current person they stay empty
// instead of showing the previous person's ticks.
void TfraKontaktperson::RefreshPersonDetails()
{
    FFilling = true;
    grdPersonRolle->clear();
    lstSamtykke->clear();
    const int personId = CurrentPersonId();
    if (personId > 0) {
        const std::unique_ptr<TDataSet> roles = kPersonRoles.Open({{QStringLiteral("Pe_ID"), personId}});
        for (roles->First(); !roles->Eof(); roles->Next()) {
            // The item belongs to the tree from its construction, so the setters below raise
            // itemChanged. Without FFilling each tick set here would be sent back to the database
            // as if the user had made it.
            auto* item = new QTreeWidgetItem(grdPersonRolle, {roles->FieldByName(QStringLiteral("R_Navn"))->AsString()});
            // The row carries its R_ID; the change and delete handlers take the role from here and
            // not from the displayed name.
            item->setData(0, Qt::UserRole, roles->FieldByName(QStringLiteral("R_ID"))->AsInteger());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, roles->FieldByName(QStringLiteral("Valgt"))->AsBoolean() ? Qt::Checked : Qt::Unchecked);
        }
        const std::unique_ptr<TDataSet> consents = kPersonConsents.Open({{QStringLiteral("Pe_ID"), personId}});
        for (consents->First(); !consents->Eof(); consents->Next()) {
            auto* item = new QListWidgetItem(consents->FieldByName(QStringLiteral("Stt_Navn"))->AsString(), lstSamtykke);
            item->setData(Qt::UserRole, consents->FieldByName(QStringLiteral("Stt_ID"))->AsInteger());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(consents->FieldByName(QStringLiteral("Gitt"))->AsBoolean() ? Qt::Checked : Qt::Unchecked);
        }
    }
    lstSamtykke->setToolTip(lstSamtykke->count() == 0 ? QStringLiteral("<Ingen samtykker gitt>") : QString());
    FFilling = false;
}

// Runs before the new row exists. Abort stops the insert, silently when the frame has no open
// master, and after a message when the master's key is null, zero or negative. A person stores
// that key in Pe_Fk_ID, so the master record must have its key first.
void TfraKontaktperson::PersonBeforeInsert(TDataSet&)
{
    if (!FMasterSource || !FMasterSource->Active() || FFramePrimaryID.isEmpty())
        Abort();
    const TField* key = FMasterSource->FindField(FFramePrimaryID);
    if (!key || !PartnerSaved(key->Value())) {
        ShowInformation(QStringLiteral("Du må lagre hovedposten før du kan opprette en kontaktperson på den."));
        Abort();
    }
}

// Uses FMasterSource without a test because PersonBeforeInsert has already stopped the insert if
// the master was missing or unsaved.
void TfraKontaktperson::PersonNewRecord(TDataSet& ds)
{
    ds.FieldByName(QStringLiteral("Pe_Fk_ID"))->SetValue(FMasterSource->FieldByName(FFramePrimaryID)->Value());
    ds.FieldByName(QStringLiteral("Pe_Tabell_ID"))->SetValue(PartnerCode(FTabellID));
}

// The id is fetched at the post and not when the row is created, so an insert that is given up
// takes none. An edited person returns early and keeps its id and partner code.
void TfraKontaktperson::PersonBeforePost(TDataSet& ds)
{
    if (ds.State() != TDataSetState::dsInsert)
        return;
    // A failed id is shown (by the guard of the handler that posted), and the person stays
    // in the grid to be saved again.
    ds.FieldByName(QStringLiteral("Pe_ID"))->SetValue(dmDataModul->GetID(QStringLiteral("Pe_ID")));
    ds.FieldByName(QStringLiteral("Pe_Tabell_ID"))->SetValue(PartnerCode(FTabellID));
}

// Entering an empty list starts a new person. The browse test keeps a second focus event from
// appending again during an insert. Append goes through PersonBeforeInsert, which may abort, and
// RunGuarded keeps that exception from passing through Qt's event delivery.
void TfraKontaktperson::PersonGridEnter()
{
    if (Person->Active() && Person->IsEmpty() && Person->State() == TDataSetState::dsBrowse)
        ostrel::ui::RunGuarded([this] { Person->Append(); });
}

// The role tree counts as an entrance too: focusing it with no persons also starts one. The event
// is handed on, so the focus change itself goes ahead.
bool TfraKontaktperson::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && (watched == viewPerson || watched == grdPersonRolle))
        PersonGridEnter();
    return TfraGeneric::eventFilter(watched, event);
}

// Inserts or deletes the PersonRolle row at once, apart from the person's own post; cancelling an
// edit of the person does not take the tick back.
void TfraKontaktperson::RoleItemChanged(QTreeWidgetItem* item)
{
    if (FFilling || CurrentPersonId() <= 0)
        return;
    // The tick already shows the stored state; the list is not rebuilt under the item that
    // raised the signal.
    SetPersonRole(CurrentPersonId(), item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked);
}

void TfraKontaktperson::ConsentItemChanged(QListWidgetItem* item)
{
    if (FFilling || CurrentPersonId() <= 0)
        return;
    SetPersonConsent(CurrentPersonId(), item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
}

// A cancelled dialog and a blank name both end here without a change. A role just created has no
// PersonRolle row, so the refresh shows it unticked.
void TfraKontaktperson::mnuNewRoleClick()
{
    const auto name = Dialogs().Input(QStringLiteral("Ny rolle"), QStringLiteral("Oppgi navn på den nye rollen:"), QString(), false);
    if (!name || NewRole(*name) == -1)
        return;
    RefreshPersonDetails();
}

void TfraKontaktperson::mnuDeleteRoleClick()
{
    const QTreeWidgetItem* item = grdPersonRolle->currentItem();
    // Tested again because the action's enabled state dates from the last time the menu opened,
    // and the current row may have changed since.
    if (!item || !CanDeleteRole(item->data(0, Qt::UserRole).toInt()))
        return;
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Alle personer tilknyttet denne rollen vil miste den. Vil du likevel slette rollen \"%1\"? ").arg(item->text(0)),
                      {TModalResult::mrYes, TModalResult::mrCancel}, TModalResult::mrCancel) != TModalResult::mrYes)
        return;
    // The id must be read before the refresh, which clears the tree and deletes the item.
    DeleteRole(item->data(0, Qt::UserRole).toInt());
    RefreshPersonDetails();
}
