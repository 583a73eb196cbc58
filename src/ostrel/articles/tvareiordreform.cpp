/*
 * Shows the order lines that wait for one article in a modal window, where the ordered amount can
 * be changed and lines deleted. The article number is stored first and Reload then runs the query
 * with it, the warehouse settings and the check box as parameters. Edits go straight through the
 * dataset: GuardChange can stop one before it begins, and a posted one reads the list again. The
 * dataset's signals keep the buttons in step with whether there is a row.
 */
#include "tvareiordreform.h"

#include "articleframeparts.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel::articles;

namespace {

// Open lines: the order is not effectuated (status below 4) and not all is delivered; transit
// lines: delivered into the transit warehouse on an order whose customer is not that warehouse.
const char* const kIOrdreSql = R"(select o.Or_ID, o.Or_Dato, o.Or_Status, o.Or_OrdreType, o.Or_Fra_Ik_Ku_ID, ol.Ol_ID,
  ol.Ol_Bestilt, ol.Ol_Levert, ol.Ol_Bestilt - ol.Ol_Levert as IOrdre,
  case when o.Or_Til_Ik_Ku_ID = :Visningslager then fk.Ku_Navn else k.Ku_Navn end as Kunde,
  case when o.Or_Til_Ik_Ku_ID = :Visningslager then fk.Ku_Adresse1 else k.Ku_Adresse1 end as Adresse,
  case when o.Or_Til_Ik_Ku_ID = :Transittlager and ol.Ol_Levert > 0 and o.Or_Status > 4 then 'I transitt'
       when o.Or_Til_Ik_Ku_ID = :Visningslager then 'Visningslager' else 'I ordre' end as Status,
  case when o.Or_OrdreType = 3 then 'Direkte ordre' else 'Ordre' end as Ordretypenavn,
  trim(coalesce(fi.Ik_Avdelingsnummer::text, '') || ' ' || coalesce(fk.Ku_Adresse1, '')) as FraLager
from Ordrelinje ol
join Ordre o on o.Or_ID = ol.Ol_Or_ID
left join Kunde k on k.Ku_ID = o.Or_Ku_ID
left join Internkunde fi on fi.Ik_Ku_ID = o.Or_Fra_Ik_Ku_ID
left join Kunde fk on fk.Ku_ID = o.Or_Fra_Ik_Ku_ID
where ol.Ol_Va_ID = :Va_ID
  and ((o.Or_Status < 4 and ol.Ol_Levert < ol.Ol_Bestilt)
       or (o.Or_Til_Ik_Ku_ID = :Transittlager and ol.Ol_Levert > 0 and o.Or_Ku_ID is distinct from :Transittlager))
  and (coalesce(o.Or_OrdretypeEx, -1) <> 8 or :KlikkOgHent = 1)
order by o.Or_Dato, o.Or_ID, ol.Ol_ID)";

} // namespace

// Builds the dataset before the grid that shows it, and the grid before its columns are looked up
// by name. The query is not opened here, as no article is known yet.
TVareIOrdreForm::TVareIOrdreForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setWindowTitle(QStringLiteral("Ordrer som venter på denne varen"));
    // The query joins orders and customers, but the statements write only to Ordrelinje, found by
    // the key's old value. A line with 10 ordered and 4 delivered on an order of status 2 shows 6
    // in IOrdre. Reading again after a post is what refreshes that figure, since the database
    // computes it.
    qryIOrdre = BuildDataSet(this, {.Name = "qryIOrdre",
                                    .SQL = QString::fromUtf8(kIOrdreSql),
                                    .UpdatingTable = "Ordrelinje",
                                    .KeyFields = {"Ol_ID"},
                                    .UpdateSQL = "update Ordrelinje set Ol_Bestilt = :Ol_Bestilt where Ol_ID = :Old_Ol_ID",
                                    .DeleteSQL = "delete from Ordrelinje where Ol_ID = :Old_Ol_ID",
                                    .Events = {.BeforeEdit = [this](TDataSet&) { GuardChange(); },
                                               .AfterPost = [this](TDataSet&) { Reload(); }}});
    auto* lay = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Bestilt antall kan endres og linjer kan slettes. Hver endring lagres med en gang, "
                                           "før vinduet lukkes."),
                            this);
    note->setObjectName(QStringLiteral("lblInfo"));
    note->setWordWrap(true);
    lay->addWidget(note);
    chkVisKlikkOgHent = new QCheckBox(QStringLiteral(" Vis \"Klikk && Hent\""), this);
    chkVisKlikkOgHent->setObjectName(QStringLiteral("chkVisKlikkOgHent"));
    lay->addWidget(chkVisKlikkOgHent);
    // Ol_Bestilt is the one column with the third value set, and also the one column the update
    // statement writes. Another editable column would need its own place in that statement.
    viewIOrdre = AddGridView(this, lay, "grIOrdre", "viewIOrdre", qryIOrdre,
                             {{"Ordretypenavn", QStringLiteral("Ordretype")},
                              {"Status", QStringLiteral("Status")},
                              {"Or_ID", QStringLiteral("Ordrenr.")},
                              {"Or_Dato", QStringLiteral("Ordredato")},
                              {"Kunde", QStringLiteral("Kunde")},
                              {"Adresse", QStringLiteral("Adresse")},
                              {"FraLager", QStringLiteral("Fra lager")},
                              {"Ol_Bestilt", QStringLiteral("Bestilt"), true},
                              {"Ol_Levert", QStringLiteral("Levert")},
                              {"IOrdre", QStringLiteral("I ordre")}});
    // Changes only the text shown. A missing date becomes an empty text, as an invalid QDateTime
    // formats to nothing.
    viewIOrdre->ColumnByFieldName(QStringLiteral("Or_Dato"))->OnGetDisplayText = [](const QVariant& v) {
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy"));
    };
    for (const char* summed : {"Ol_Bestilt", "Ol_Levert"})
        viewIOrdre->ColumnByFieldName(QString::fromLatin1(summed))->SetSummary(TGridColumn::skSum);
    // Groups by order type first and by status within it.
    viewIOrdre->SetGroupColumns({viewIOrdre->ColumnByFieldName(QStringLiteral("Ordretypenavn")),
                                 viewIOrdre->ColumnByFieldName(QStringLiteral("Status"))});
    viewIOrdre->SetGroupFootersVisible(true);
    auto* buttons = new QHBoxLayout;
    lay->addLayout(buttons);
    btnSePaaOrdre = new QPushButton(QStringLiteral("Se på ordre"), this);
    btnSePaaOrdre->setObjectName(QStringLiteral("btnSePaaOrdre"));
    btnSlett = new QPushButton(QStringLiteral("Slett"), this);
    btnSlett->setObjectName(QStringLiteral("btnSlett"));
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    buttons->addWidget(btnSePaaOrdre);
    buttons->addWidget(btnSlett);
    buttons->addStretch(1);
    buttons->addWidget(btnLukk);

    // Shared by the button and the double click. The row test is needed here too, because a double
    // click does not pass through the button's enabled state.
    const auto openOrder = [this] {
        if (qryIOrdre->Active() && !qryIOrdre->IsEmpty())
            TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), qryIOrdre->FieldByName(QStringLiteral("Or_ID"))->Value());
    };
    connect(btnSePaaOrdre, &QPushButton::clicked, this, ostrel::ui::Guarded(openOrder));
    connect(viewIOrdre, &QAbstractItemView::doubleClicked, this, ostrel::ui::Guarded(openOrder));
    connect(btnSlett, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SlettLinje(); }));
    // A pending edit is settled before the window gets its result. If that throws, the result is
    // not set, so the window is not closed over an unsaved amount.
    connect(btnLukk, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                qryIOrdre->CheckBrowseMode();
                SetModalResult(TModalResult::mrOk);
            }));
    // The check box is a parameter of the query, not a filter in the grid, so a toggle has to run
    // the query again.
    connect(chkVisKlikkOgHent, &QCheckBox::toggled, this, ostrel::ui::Guarded([this] { Reload(); }));
    // Both signals are needed: a reset covers a new load, a change of current row covers moves
    // within the loaded rows.
    connect(qryIOrdre, &TDataSet::dataReset, this, [this] { EnableButtons(); });
    connect(qryIOrdre, &TDataSet::currentChanged, this, [this] { EnableButtons(); });
}

TVareIOrdreForm::~TVareIOrdreForm() = default;

// Stores the number before loading, because Reload reads it from the field. Later reloads, after a
// post or a toggle, thus stay on the same article.
void TVareIOrdreForm::SetVa_Id(const QString& vaId)
{
    FVaId = vaId;
    Reload();
}

void TVareIOrdreForm::Reload()
{
    // Gives a null value when there is no data module. In SQL a comparison with null is not true,
    // so without the transit warehouse no transit lines are listed, and without the display
    // warehouse the names come from the order's customer.
    const auto setting = [](const char* name) {
        return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(name)) : QVariant();
    };
    qryIOrdre->Close();
    qryIOrdre->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaId);
    qryIOrdre->ParamByName(QStringLiteral("Visningslager")).SetValue(setting("In_Visningslager_Ik_Ku_ID"));
    qryIOrdre->ParamByName(QStringLiteral("Transittlager")).SetValue(setting("In_Transitt_Ik_Ku_Id"));
    // 1 lifts the condition on Or_OrdretypeEx; 0 leaves out the orders where it is 8. Orders with
    // no value there count as -1 and are listed either way.
    qryIOrdre->ParamByName(QStringLiteral("KlikkOgHent")).SetValue(chkVisKlikkOgHent->isChecked() ? 1 : 0);
    qryIOrdre->Open();
    // Opens the groups after each load, so the lines are visible and not just the group rows.
    viewIOrdre->FullExpand();
}

void TVareIOrdreForm::EnableButtons()
{
    const bool row = qryIOrdre->Active() && !qryIOrdre->IsEmpty();
    btnSePaaOrdre->setEnabled(row);
    btnSlett->setEnabled(row);
}

// Runs before an edit begins and before a deletion. It returns nothing: a refusal shows its
// message and leaves through Abort, so the caller's next statement is reached only when the change
// is allowed.
void TVareIOrdreForm::GuardChange()
{
    // Matters for the transit lines, which the query lists whatever the order's status: one on an
    // order of status 5 can be seen but not changed.
    if (qryIOrdre->FieldByName(QStringLiteral("Or_Status"))->AsInteger() > 3) {
        ShowError(QStringLiteral("Du kan ikke endre en ordre som er effektuert"));
        Abort();
    }
    const QVariant autostore = dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_Autostore_Ik_Ku_Id")) : QVariant();
    const TField* from = qryIOrdre->FieldByName(QStringLiteral("Or_Fra_Ik_Ku_ID"));
    // Both null tests come first because a null reads as 0 as an integer, and a missing setting
    // could then match an order without a from-warehouse.
    if (!autostore.isNull() && !from->IsNull() && autostore.toInt() == from->AsInteger()) {
        ShowError(QStringLiteral("Du kan ikke opprette/endre en ordre hvor fra-lager er Autostore"));
        Abort();
    }
}

void TVareIOrdreForm::SlettLinje()
{
    if (!qryIOrdre->Active() || qryIOrdre->IsEmpty())
        return;
    qryIOrdre->CheckBrowseMode();
    // The dataset's declared events cover editing and posting only, so a deletion has to call the
    // guard itself.
    GuardChange();
    // Order type 2 is refused for deletion only; GuardChange does not look at the type, so the
    // ordered amount can still be edited.
    if (qryIOrdre->FieldByName(QStringLiteral("Or_OrdreType"))->AsInteger() == 2) {
        ShowInformation(QStringLiteral("Internettordre kan ikke slettes fra dette vinduet. Må evt. gjøres i ordrevinduet."));
        return;
    }
    // Any answer but Yes keeps the line. What Yes removes is the one order line with this Ol_ID;
    // the order row itself is not touched.
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette denne ordren?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    qryIOrdre->Delete();
}

// Loads the list before the window is shown. ShowModal returns when the window is closed, and the
// pointer then destroys the form.
void TVareIOrdreForm::Execute(const QString& vaId)
{
    std::unique_ptr<TVareIOrdreForm> form(CreateForm<TVareIOrdreForm>());
    form->SetVa_Id(vaId);
    form->ShowModal();
}
