/*
 * Keeps a customer's aliases and the alias types in two grids on two tabs, each fed by its own
 * dataset. Execute takes the customer dataset and reads the aliases for it; starting to add or
 * edit an alias then puts that customer dataset into edit as well. The type dataset serves both
 * tabs: it is edited on the second and supplies the type names shown on the first. A tab change
 * first settles a pending edit on the tab being left, then reads the entered tab's own dataset
 * again.
 */
#include "tfrakundealiasframe.h"

#include "kundegridhelpers.h"
#include "kundestatements.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

// The datasets are built first because the columns, views and signal connections further down use
// them. No query is opened here: rows arrive through Execute, a tab change or the button for a new
// type.
TfraKundeAliasFrame::TfraKundeAliasFrame(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKundeAliasFrame"));
    // An alias is addressed by customer, type and alias value together. Kua_Id is the value the
    // user types in, not a generated number, unlike Kuat_Id of the types.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryKundeAlias",
          .SQL = "select Kua_Id, Kua_Kuat_Id, Kua_Ku_Id, Kua_Epost, Kua_UpdBruker, Kua_UpdDato\n"
                 "from KundeAlias\nwhere Kua_Ku_Id = :Ku_Id\norder by Kua_Kuat_Id, Kua_Id",
          .UpdatingTable = "KundeAlias",
          .KeyFields = {"Kua_Ku_Id", "Kua_Kuat_Id", "Kua_Id"},
          .Events = {.BeforeInsert = [this](TDataSet&) { MasterIntoEdit(); },
                     .BeforeEdit = [this](TDataSet&) { MasterIntoEdit(); },
                     .BeforePost =
                         [this](TDataSet& d) {
                             // The customer id is filled in at save time from the master's current
                             // row, so the user never enters it and it follows the id the master
                             // has at that moment. The master is held in a QPointer; once it is
                             // gone, null is written.
                             d.FieldByName(QStringLiteral("Kua_Ku_Id"))
                                 ->SetValue(fMasterSource ? fMasterSource->FieldByName(QStringLiteral("Ku_Id"))->Value()
                                                          : QVariant());
                             d.FieldByName(QStringLiteral("Kua_UpdBruker"))
                                 ->SetValue(ostrel::customers::kGjeldendeBruker.Value());
                             d.FieldByName(QStringLiteral("Kua_UpdDato"))
                                 ->SetValue(ostrel::customers::kTidspunkt.Value());
                         }}},
         {.Name = "qryKundeAliasType",
          .SQL = "select Kuat_Id, Kuat_Navn, Kuat_UpdBruker, Kuat_UpdDato from KundeAliasType order by Kuat_Navn",
          .UpdatingTable = "KundeAliasType",
          .KeyFields = {"Kuat_Id"},
          .Events = {.BeforePost = [](TDataSet& d) {
              // The id comes when the type is saved, not when the row is added.
              if (d.FieldByName(QStringLiteral("Kuat_Id"))->IsNull())
                  d.FieldByName(QStringLiteral("Kuat_Id"))->SetValue(dmDataModul->GetID(QStringLiteral("Kuat_Id")));
              // User and time are stamped on each post, for new and changed types alike, while the
              // id above is drawn only when it is still null.
              d.FieldByName(QStringLiteral("Kuat_UpdBruker"))
                  ->SetValue(ostrel::customers::kGjeldendeBruker.Value());
              d.FieldByName(QStringLiteral("Kuat_UpdDato"))
                  ->SetValue(ostrel::customers::kTidspunkt.Value());
          }}}});
    // The indexes follow the order of the declarations above, so a dataset added or moved there
    // must be matched here.
    qryKundeAlias = sets[0];
    qryKundeAliasType = sets[1];

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    pcAlias = new QTabWidget(this);
    pcAlias->setObjectName(QStringLiteral("pcAlias"));
    layout->addWidget(pcAlias);

    tsAlias = new QWidget(pcAlias);
    tsAlias->setObjectName(QStringLiteral("tsAlias"));
    auto* aliasLayout = new QVBoxLayout(tsAlias);
    auto* forklaring = new QLabel(
        QStringLiteral("Her registrerer du alternative kundenummer/id'er på denne kunden. Det kan f.eks. være kundenummer i "
                       "eksterne systemer. Sett inn en verdi i aliasverdi for hver aliastype du ønsker å registrere."),
        tsAlias);
    forklaring->setObjectName(QStringLiteral("lblAliasForklaring"));
    forklaring->setWordWrap(true);
    aliasLayout->addWidget(forklaring);
    grdAlias = new TGrid(tsAlias, QStringLiteral("grdAlias"));
    viewAlias = grdAlias->AddView(QStringLiteral("viewAlias"));
    viewAlias->SetGridMode(false);
    TGridColumn* type = viewAlias->CreateColumn(QStringLiteral("colKua_Kuat_Id"), QStringLiteral("Kua_Kuat_Id"));
    type->SetCaption(QStringLiteral("Aliastype"));
    // The row holds only the type's id, so the name is looked up in the type dataset: a row with
    // Kua_Kuat_Id 3 shows the Kuat_Navn of the type whose Kuat_Id is 3. This needs the type
    // dataset open, which is why Execute opens it before the aliases.
    type->OnGetDisplayText = [this](const QVariant& v) {
        return ostrel::customers::NameInList(qryKundeAliasType, QStringLiteral("Kuat_Id"), QStringLiteral("Kuat_Navn"), v);
    };
    type->LookupItems = ostrel::customers::ChoiceOf(qryKundeAliasType, QStringLiteral("Kuat_Id"), QStringLiteral("Kuat_Navn"));
    viewAlias->CreateColumn(QStringLiteral("colKua_Id"), QStringLiteral("Kua_Id"))->SetCaption(QStringLiteral("Aliasverdi"));
    viewAlias->CreateColumn(QStringLiteral("colKua_Epost"), QStringLiteral("Kua_Epost"))->SetCaption(QStringLiteral("E-post"));
    viewAlias->SetDataSet(qryKundeAlias);
    aliasLayout->addWidget(grdAlias, 1);
    auto* buttons = new QHBoxLayout;
    btnNy = new QPushButton(QStringLiteral("&Ny"), tsAlias);
    btnNy->setObjectName(QStringLiteral("btnNy"));
    btnSlett = new QPushButton(QStringLiteral("&Slett"), tsAlias);
    btnSlett->setObjectName(QStringLiteral("btnSlett"));
    buttons->addWidget(btnNy);
    buttons->addWidget(btnSlett);
    buttons->addStretch();
    aliasLayout->addLayout(buttons);
    pcAlias->addTab(tsAlias, QStringLiteral("Alias"));

    tsAliastyper = new QWidget(pcAlias);
    tsAliastyper->setObjectName(QStringLiteral("tsAliastyper"));
    auto* typeLayout = new QVBoxLayout(tsAliastyper);
    auto* typeForklaring = new QLabel(QStringLiteral("Her registrerer du de ulike aliastypene som kan benyttes."), tsAliastyper);
    typeForklaring->setObjectName(QStringLiteral("lblAliastypeForklaring"));
    typeLayout->addWidget(typeForklaring);
    grdAliasType = new TGrid(tsAliastyper, QStringLiteral("grdAliasType"));
    viewAliasType = grdAliasType->AddView(QStringLiteral("viewAliasType"));
    viewAliasType->SetGridMode(false);
    TGridColumn* id = viewAliasType->CreateColumn(QStringLiteral("colKuat_Id"), QStringLiteral("Kuat_Id"));
    id->SetCaption(QStringLiteral("Id"));
    // The id is assigned in BeforePost, so a new type has an empty id until it is saved and the
    // user cannot type one.
    id->SetEditing(false);
    viewAliasType->CreateColumn(QStringLiteral("colKuat_Navn"), QStringLiteral("Kuat_Navn"))->SetCaption(QStringLiteral("Navn"));
    viewAliasType->SetDataSet(qryKundeAliasType);
    typeLayout->addWidget(grdAliasType, 1);
    btnNyType = new QPushButton(QStringLiteral("&Ny"), tsAliastyper);
    btnNyType->setObjectName(QStringLiteral("btnNyType"));
    typeLayout->addWidget(btnNyType, 0, Qt::AlignLeft);
    pcAlias->addTab(tsAliastyper, QStringLiteral("Aliastyper"));

    connect(btnNy, &QPushButton::clicked, this, Guarded([this] { qryKundeAlias->Append(); }));
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] { qryKundeAlias->Delete(); }));
    // This button is not switched off by UpdateButtons and can be pressed before Execute has run,
    // so the handler opens the type dataset itself before appending.
    connect(btnNyType, &QPushButton::clicked, this, Guarded([this] {
                if (!qryKundeAliasType->Active())
                    qryKundeAliasType->Open();
                qryKundeAliasType->Append();
            }));
    // Connected only after both tabs are added: QTabWidget emits currentChanged when its first tab
    // is inserted, and the handler would then run before tsAliastyper is set.
    connect(pcAlias, &QTabWidget::currentChanged, this, Guarded([this](int) {
                if (pcAlias->currentWidget() == tsAliastyper) {
                    // The pending alias is settled before the move to the types. Closing and
                    // reopening the type dataset then reads the register afresh.
                    qryKundeAlias->CheckBrowseMode();
                    qryKundeAliasType->Close();
                    qryKundeAliasType->Open();
                } else {
                    // The type edit must be settled first, because the alias grid takes its names
                    // from this same dataset. Execute then reads the aliases again for the
                    // customer already held; it leaves the open type dataset as it is.
                    qryKundeAliasType->CheckBrowseMode();
                    Execute(fMasterSource);
                }
            }));
    // Both signals are needed: a reset covers opening and closing, while a change of current row
    // covers moves within the open list.
    connect(qryKundeAlias, &TDataSet::dataReset, this, [this] { UpdateButtons(); });
    connect(qryKundeAlias, &TDataSet::currentChanged, this, [this] { UpdateButtons(); });
    // No signal has come yet, so this call gives the buttons their first state, which is disabled
    // while the alias dataset is closed.
    UpdateButtons();
}

void TfraKundeAliasFrame::Execute(TDataSet* MasterSource)
{
    // Kept beyond this call, since BeforePost, MasterIntoEdit and the tab change all use it later.
    fMasterSource = MasterSource;
    if (!qryKundeAliasType->Active())
        qryKundeAliasType->Open();
    // The query is closed and opened again so that it runs with the new parameter value. Without
    // an active master the parameter is null, and as an SQL comparison with null matches no row,
    // the list opens empty.
    qryKundeAlias->Close();
    qryKundeAlias->ParamByName(QStringLiteral("Ku_Id"))
        .SetValue(MasterSource && MasterSource->Active() ? MasterSource->FieldByName(QStringLiteral("Ku_Id"))->Value() : QVariant());
    qryKundeAlias->Open();
}

// Called before an alias is inserted or edited, so that a change to the aliases also opens the
// customer record for editing. A master already in edit or insert is left alone, and an empty one
// has no record to edit.
void TfraKundeAliasFrame::MasterIntoEdit()
{
    if (fMasterSource && fMasterSource->State() == TDataSetState::dsBrowse && !fMasterSource->IsEmpty())
        fMasterSource->Edit();
}

void TfraKundeAliasFrame::UpdateButtons()
{
    btnNy->setEnabled(qryKundeAlias->Active());
    // Deleting needs a row, whereas adding needs only an open dataset.
    btnSlett->setEnabled(qryKundeAlias->Active() && !qryKundeAlias->IsEmpty());
}
