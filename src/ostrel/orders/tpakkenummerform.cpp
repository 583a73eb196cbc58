/*
 * Runs a dialog over the Kolli rows of one order and keeps its buttons in step with the state of
 * the dataset. SetOrdreID has to come first: it stores the order number, binds it to the query and
 * opens the rows, and new rows copy the stored number. Typed changes wait in qryKolli until they
 * are posted or cancelled, and the close button, the window's own close and Escape in a modal
 * dialog all ask MayClose about them. Reporting a package missing goes through the API and is
 * followed by a reread, while withdrawing the report is posted directly on the row.
 */
#include "tpakkenummerform.h"

#include "orderdialogrules.h"

#include "api/client/apiwrapper.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// Display text for the two date columns that cannot be edited. Null is caught first so that an
// unset date shows as blank; the time of day is left out.
QString Dato(const QVariant& v)
{
    return v.isNull() ? QString() : ostrel::FormatDateTime(QStringLiteral("dd.mm.yyyy"), v.toDateTime());
}

} // namespace

TPakkeNummerForm::TPakkeNummerForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("PakkeNummerForm"));
    setWindowTitle(QStringLiteral("Scann eller tast inn postens pakkenummer (kolli)"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint);

    // One list of carriers serves the lookup, the display text and the tracking address. The
    // column order matters, since the lookups below read columns 0 and 1 by position.
    qryTransportoer =
        BuildDataSet(this, {.Name = "qryTransportoer", .SQL = "select Tra_Id, Tra_Navn, Tra_URL from Transportoer order by Tra_Navn"});
    // The left join keeps packages without a carrier in the list. Tra_Url belongs to the joined
    // table and not to Kolli, the table updated, and is therefore read-only.
    qryKolli = BuildDataSet(
        this, {.Name = "qryKolli",
               .SQL = "select k.Kol_Or_ID, k.Kol_ID, k.Kol_SendingsID, k.Kol_InsDato, k.Kol_Tra_Id, k.Kol_AnkommetButikk, "
                      "k.Kol_Savnet, t.Tra_Url\n"
                      "from Kolli k left join Transportoer t on t.Tra_Id = k.Kol_Tra_Id\n"
                      "where k.Kol_Or_ID = :Or_ID order by k.Kol_InsDato, k.Kol_ID",
               .UpdatingTable = "Kolli",
               .KeyFields = {"Kol_ID"},
               .ReadOnlyFields = {"Tra_Url"},
               .Fields = {{.Name = "Kol_ID", .DisplayLabel = "Kolli Id", .Required = true}},
               .Events = {.OnNewRecord = [this](TDataSet& d) {
                   // Read when the row is created, not when the dialog is built, so the row gets
                   // the order set last by SetOrdreID. The grid has no column for this field, so
                   // the user cannot fill it in.
                   d.FieldByName(QStringLiteral("Kol_Or_ID"))->SetValue(FOrdreID);
                   d.FieldByName(QStringLiteral("Kol_InsDato"))->SetValue(QDateTime::currentDateTime());
                   d.FieldByName(QStringLiteral("Kol_Tra_Id"))->SetValue(ostrel::orders::StandardTransportoer(FOrdreID));
               }}});

    auto* layout = new QVBoxLayout(this);
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcPakkenummer"));
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("tsRegistrering"));
    pages->addTab(page, QStringLiteral("Registrering av pakkenummer"));
    layout->addWidget(pages, 1);
    auto* pageLayout = new QVBoxLayout(page);
    auto* box = new QGroupBox(QStringLiteral("Oppgi et eller flere pakkenummer"), page);
    box->setObjectName(QStringLiteral("gbPakkenummer"));
    pageLayout->addWidget(box);
    auto* boxLayout = new QVBoxLayout(box);

    grKolli = new TGrid(box, QStringLiteral("grKolli"));
    viewKolli = grKolli->AddView(QStringLiteral("viewKolli"));
    viewKolli->SetDataSet(qryKolli);
    const QList<TGridColumn*> columns = viewKolli->AddColumns({{"Kol_ID", "Kolli Id"},
                                                               {"Kol_SendingsID", "Sendingsid"},
                                                               {"Kol_InsDato", "Lagt til tidspunkt"},
                                                               {"Kol_Tra_Id", "Transportør"},
                                                               {"Kol_Savnet", "Savnet"},
                                                               {"Kol_AnkommetButikk", "Ankommet butikk"}},
                                                              true);
    TGridColumn* transportoer = viewKolli->ColumnByFieldName(QStringLiteral("Kol_Tra_Id"));
    // Built anew on each call, so it reflects the carriers open at that moment; the constructor
    // itself has not opened them yet.
    transportoer->LookupItems = [this] {
        QList<std::pair<QVariant, QString>> items;
        for (int row = 0; row < qryTransportoer->RecordCount(); ++row)
            items.append({qryTransportoer->CellValue(row, 0), qryTransportoer->CellValue(row, 1).toString()});
        return items;
    };
    // The column holds the carrier's id and shows its name. An id that is not in the list is shown
    // as it is, so the value stays visible.
    transportoer->OnGetDisplayText = [this](const QVariant& v) {
        for (int row = 0; row < qryTransportoer->RecordCount(); ++row)
            if (qryTransportoer->CellValue(row, 0) == v)
                return qryTransportoer->CellValue(row, 1).toString();
        return v.toString();
    };
    // These times are not typed in: Savnet clears the missing date itself and leaves setting it to
    // the API, and nothing in this dialog writes the arrival.
    for (const char* field : {"Kol_Savnet", "Kol_AnkommetButikk"}) {
        TGridColumn* c = viewKolli->ColumnByFieldName(QString::fromLatin1(field));
        c->SetEditing(false);
        c->OnGetDisplayText = &Dato;
    }
    // Filled in by OnNewRecord with the current time, so it is closed for typing.
    viewKolli->ColumnByFieldName(QStringLiteral("Kol_InsDato"))->SetEditing(false);
    boxLayout->addWidget(grKolli, 1);

    // The grid's navigator.
    auto* navigator = new QHBoxLayout;
    btnNy = ostrel::ui::AddButton(this, navigator, "btnNy", QStringLiteral("Ny"));
    btnSlett = ostrel::ui::AddButton(this, navigator, "btnSlett", QStringLiteral("Slett"));
    btnLagre = ostrel::ui::AddButton(this, navigator, "btnLagre", QStringLiteral("Lagre"));
    btnAvbryt = ostrel::ui::AddButton(this, navigator, "btnAvbryt", QStringLiteral("Avbryt"));
    btnOppdater = ostrel::ui::AddButton(this, navigator, "btnOppdater", QStringLiteral("Les på nytt"));
    navigator->addStretch();
    boxLayout->addLayout(navigator);

    auto* buttons = new QHBoxLayout;
    btnSporPakke = ostrel::ui::AddButton(this, buttons, "btnSporPakke", QStringLiteral("Spor pakke"));
    btnSavnet = ostrel::ui::AddButton(this, buttons, "btnSavnet", QStringLiteral("Kolli er savnet"));
    buttons->addStretch();
    btnLukk = ostrel::ui::AddButton(this, buttons, "btnLukk", QStringLiteral("Lukk"));
    layout->addLayout(buttons);

    connect(btnNy, &QPushButton::clicked, this, Guarded([this] { qryKolli->Append(); }));
    // The test for an empty dataset comes first, so no question is asked when there is no row to
    // delete.
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] {
                if (!qryKolli->IsEmpty() && Confirm(QStringLiteral("Slette posten?")))
                    qryKolli->Delete();
            }));
    connect(btnLagre, &QPushButton::clicked, this, Guarded([this] { qryKolli->Post(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, Guarded([this] { qryKolli->Cancel(); }));
    // Setting the same order again closes and reopens the query, which is all a reread takes.
    connect(btnOppdater, &QPushButton::clicked, this, Guarded([this] { SetOrdreID(FOrdreID); }));
    connect(btnSporPakke, &QPushButton::clicked, this, Guarded([this] { SporPakke(); }));
    connect(btnSavnet, &QPushButton::clicked, this, Guarded([this] { Savnet(); }));
    // The result is set only after MayClose has agreed, and mrOk is what makes Execute return
    // true. A pending row has then been posted or cancelled, so a closeEvent that follows finds
    // nothing to ask about.
    connect(btnLukk, &QPushButton::clicked, this, Guarded([this] {
                if (MayClose())
                    SetModalResult(TModalResult::mrOk);
            }));
    // Which buttons apply depends on the current row, its values and the dataset's state, so a
    // change in any of these leads to UpdateButtons. Without these connections, Save would not
    // light up when the user starts typing in the grid.
    for (auto sig : {&TDataSet::currentChanged, &TDataSet::recordChanged})
        connect(qryKolli, sig, this, [this] { UpdateButtons(); });
    for (auto sig : {&TDataSet::dataReset, &TDataSet::stateChanged})
        connect(qryKolli, sig, this, [this] { UpdateButtons(); });
    resize(760, 420);
}

TPakkeNummerForm::~TPakkeNummerForm() = default;

void TPakkeNummerForm::SetOrdreID(int orId)
{
    // Stored before the query opens, because new rows and the reread button both take the order
    // from here.
    FOrdreID = orId;
    // Opened once and then left open; a reread of the packages does not read the carriers again.
    if (!qryTransportoer->Active())
        qryTransportoer->Open();
    // The parameter takes effect when the query opens, so an open dataset has to be closed first
    // to show another order.
    qryKolli->Close();
    qryKolli->ParamByName(QStringLiteral("Or_ID")).SetValue(orId);
    qryKolli->Open();
    UpdateButtons();
}

bool TPakkeNummerForm::Execute(int orId)
{
    SetOrdreID(orId);
    // The answer tells how the dialog was closed, not whether anything was saved: rows posted
    // along the way are stored either way.
    return ShowModal() == TModalResult::mrOk;
}

void TPakkeNummerForm::UpdateButtons()
{
    // A first row being inserted counts as current even while the dataset still reports itself
    // empty.
    const bool current = qryKolli->Active() && (!qryKolli->IsEmpty() || qryKolli->State() == TDataSetState::dsInsert);
    // Tracking, reporting and deleting need a stored row, so they wait until the edit is posted or
    // cancelled.
    const bool saved = current && qryKolli->State() == TDataSetState::dsBrowse;
    btnSporPakke->setEnabled(saved);
    btnSavnet->setEnabled(saved);
    // Follows the same field that Savnet branches on, so the caption names what a click will do.
    // Without a stored row it falls back to the reporting text.
    btnSavnet->setText(saved && !qryKolli->FieldByName(QStringLiteral("Kol_Savnet"))->IsNull()
                           ? QStringLiteral("Kolli er ikke savnet")
                           : QStringLiteral("Kolli er savnet"));
    // Insert and edit are the states with something to save or cancel. They exclude browse, so
    // these two buttons are never enabled together with delete, tracking and reporting.
    const bool editing = qryKolli->State() == TDataSetState::dsInsert || qryKolli->State() == TDataSetState::dsEdit;
    btnLagre->setEnabled(editing);
    btnAvbryt->setEnabled(editing);
    btnSlett->setEnabled(saved);
}

void TPakkeNummerForm::SporPakke()
{
    // The carrier's address from the carrier list: the row's own may be older than its carrier.
    QString traUrl;
    // Locate moves the carrier list to the package's carrier. Without a match, traUrl stays empty
    // and the general setting is what remains.
    if (qryTransportoer->Locate(QStringLiteral("Tra_Id"), qryKolli->FieldByName(QStringLiteral("Kol_Tra_Id"))->Value()))
        traUrl = qryTransportoer->FieldByName(QStringLiteral("Tra_URL"))->AsString();
    // Both pointers are tested before use; without settings, the fallback address is simply empty.
    const QString innstilling = dmDataModul && dmDataModul->Innstillinger
                                    ? dmDataModul->Innstillinger->FieldByName(QStringLiteral("In_TraceURL"))->AsString()
                                    : QString();
    const QString url = ostrel::orders::SporingsUrl(traUrl, innstilling, qryKolli->FieldByName(QStringLiteral("Kol_ID"))->AsString());
    // An empty address means that none could be made from the carrier or the settings, so the user
    // is told where to define one and nothing is opened.
    if (url.isEmpty()) {
        ShowWarning(QStringLiteral("Sporings-url må defineres i \"Innstillinger\" eller på \"Transportør\" før du kan spore forsendelser."));
        return;
    }
    ostrel::ui::Shell().OpenUrl(url);
}

void TPakkeNummerForm::Savnet()
{
    // A date in this field means that the package is already reported, so the click withdraws the
    // report. This path writes null through the dataset and does not need the API.
    if (!qryKolli->FieldByName(QStringLiteral("Kol_Savnet"))->IsNull()) {
        qryKolli->Edit();
        qryKolli->FieldByName(QStringLiteral("Kol_Savnet"))->Clear();
        qryKolli->Post();
        UpdateButtons();
        return;
    }
    const QVariant ankommet = qryKolli->FieldByName(QStringLiteral("Kol_AnkommetButikk"))->Value();
    // An arrived package contradicts being missing, so the user has to confirm. Answering no
    // leaves before anything is sent.
    if (!ankommet.isNull() &&
        !Confirm(QStringLiteral("Dette kolli er ankommet butikk %1. Vil du likevel registrere den som savnet?")
                     .arg(ostrel::FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), ankommet.toDateTime()))))
        return;
    // Checked before the request is built; without the API the report fails with a message and the
    // row is unchanged.
    TapiWrapper* api = TapiWrapper::Instance();
    if (!api)
        throw Exception(QStringLiteral("OstrelAPI er ikke satt opp."));
    auto request = std::make_shared<TapiProductOrderParcelStatusRequest>();
    request->SetParcelId(TNullable<QString>(qryKolli->FieldByName(QStringLiteral("Kol_ID"))->AsString()));
    request->SetProductOrderId(qryKolli->FieldByName(QStringLiteral("Kol_Or_ID"))->AsInteger());
    request->SetCallMissingTrigger(true);
    // Copied out before SetOrdreID closes the dataset, which loses the current row; Locate uses it
    // to return to the same package.
    const QString kolId = qryKolli->FieldByName(QStringLiteral("Kol_ID"))->AsString();
    TapiWrapper::WaitAndFree(api->ProductOrderParcelClient().BeginMissing(request));
    // This path does not set the missing date in the dataset, so the rows are read again to show
    // what the service stored.
    SetOrdreID(FOrdreID);
    qryKolli->Locate(QStringLiteral("Kol_ID"), kolId);
    UpdateButtons();
}

bool TPakkeNummerForm::MayClose()
{
    // Nothing is pending outside insert and edit, so the dialog closes without a question.
    if (qryKolli->State() != TDataSetState::dsInsert && qryKolli->State() != TDataSetState::dsEdit)
        return true;
    const TModalResult answer = Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du lagre endringer i kolli-registreringen?"),
                                              {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrCancel}, TModalResult::mrYes);
    if (answer == TModalResult::mrCancel)
        return false;
    // Post can throw, for example when the required package number is lacking. True is then not
    // returned and the callers keep the dialog open with the row still there.
    if (answer == TModalResult::mrYes)
        qryKolli->Post();
    else
        qryKolli->Cancel();
    return true;
}

void TPakkeNummerForm::closeEvent(QCloseEvent* event)
{
    // Starts as false so that an exception in MayClose counts as a refusal, and the window stays
    // open.
    bool ok = false;
    ostrel::ui::RunGuarded([&] { ok = MayClose(); });
    if (ok)
        TGenericDlgForm::closeEvent(event);
    else
        event->ignore();
}

bool TPakkeNummerForm::FormKeyDown(QKeyEvent* event)
{
    // The question comes before the base class sees the key. Returning true on a refusal marks the
    // key as handled, so Escape does not close the dialog anyway.
    if (event->key() == Qt::Key_Escape && IsModal()) {
        bool ok = false;
        ostrel::ui::RunGuarded([&] { ok = MayClose(); });
        if (!ok)
            return true;
    }
    return TGenericDlgForm::FormKeyDown(event);
}
