/*
 * Reads one article's stock in one department and shows it as a list of balance rows in a modal
 * dialog. Prepare stores the two keys and the period, and Load does the work: it runs both
 * queries, hands stock and history to Beholdningstransaksjoner and copies the returned rows into
 * memTransaksjoner, which the grid shows. Oppfrisk runs Load again with the stored keys, so
 * Prepare or Execute has to come first. VisBilag takes the focused row's reference type and number
 * from the same dataset to find the window to open.
 */
#include "tfrmbeholdningstransaksjonerapi.h"

#include "tfrmbeholdningstransaksjonerapirules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/nullabledateedit.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace ostrel::articles;
using ostrel::ui::Guarded;

namespace {

// Load reads Va_ID, Va_Navn, Ik_Avdelingsnummer, Ku_Adresse1, Bh_Antall and Naa from this result
// by name, so the database function must keep returning columns with those names.
const char* const kBeholdningSql = "select * from dbo.BeholdningNaa(:Va_ID, :Ik_Ku_ID)";

// The history of the period, newest first, each with the transaction that made it.
const char* const kHistorikkSql =
    "select h.Bhh_Id, h.Bhh_Dato, h.Bhh_Antall, t.Bht_Id, t.Bht_Dato, t.Bht_RefType, t.Bht_Ref_Id, t.Bht_TransaksjonType\n"
    "from Beholdningshistorikk h\n"
    "left join Beholdningstransaksjon t on t.Bht_Id = h.Bhh_Bht_Id\n"
    "where h.Bhh_Va_ID = :Va_ID and h.Bhh_Ik_Ku_ID = :Ik_Ku_ID and h.Bhh_Dato between :Fra and :Til\n"
    "order by h.Bhh_Id desc, t.Bht_Dato desc";

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QDateEdit* DateEdit(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    ostrel::ui::SetRequiredDate(d);
    return d;
}

} // namespace

// The datasets are built first because the grid and the signal connections below need them.
// Nothing is read here; the dialog stays without rows until Prepare or Execute is called.
TfrmBeholdningstransaksjonerAPI::TfrmBeholdningstransaksjonerAPI(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmBeholdningstransaksjonerAPI"));
    setWindowTitle(QStringLiteral("Beholdningstransaksjoner"));
    // The sets are picked out by position below, so the order of these declarations and the
    // indexes 0 to 2 must change together.
    const QList<TDataSet*> sets = BuildDataSets(this, {{.Name = "qryBeholdning", .SQL = QString::fromLatin1(kBeholdningSql)},
                                                       {.Name = "qryHistorikk", .SQL = QString::fromLatin1(kHistorikkSql)},
                                                       {.Name = "memTransaksjoner"}});
    qryBeholdning = sets[0];
    qryHistorikk = sets[1];
    memTransaksjoner = sets[2];
    // This set has no SQL to take its fields from, so they are declared by hand. The names are
    // repeated in the grid columns, in Load and in VisBilag, and must agree in all of them.
    memTransaksjoner->DeclareField(QStringLiteral("Id"), TFieldType::ftInteger);
    memTransaksjoner->DeclareField(QStringLiteral("Time"), TFieldType::ftDateTime)->DisplayFormat = QStringLiteral("dd.mm.yyyy hh:nn:ss");
    memTransaksjoner->DeclareField(QStringLiteral("RefId"), TFieldType::ftString);
    memTransaksjoner->DeclareField(QStringLiteral("TransactionType"), TFieldType::ftInteger);
    memTransaksjoner->DeclareField(QStringLiteral("RefType"), TFieldType::ftInteger);
    memTransaksjoner->DeclareField(QStringLiteral("RefTypeText"), TFieldType::ftString);
    for (const char* f : {"Quantity", "BalanceBeforeTransaction", "BalanceAfterTransaction"})
        memTransaksjoner->DeclareField(QString::fromLatin1(f), TFieldType::ftFloat)->DisplayFormat = QStringLiteral("#,##0.##");

    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    auto* period = new QHBoxLayout;
    deFraDato = DateEdit(this, "deFraDato");
    deTilDato = DateEdit(this, "deTilDato");
    btnOppfrisk = Button(this, "btnOppfrisk", QStringLiteral("&Oppfrisk"));
    // The button is enabled only by a change of date, since the list otherwise already belongs to
    // the period shown. Load disables it again.
    btnOppfrisk->setEnabled(false);
    period->addWidget(deFraDato);
    period->addWidget(new QLabel(QStringLiteral("-"), this));
    period->addWidget(deTilDato);
    period->addWidget(btnOppfrisk);
    period->addStretch();
    head->addRow(QStringLiteral("Tidsrom:"), period);
    auto* vare = new QHBoxLayout;
    edtVaId = ReadOnlyEdit(this, "edtVaId");
    edtVaNavn = ReadOnlyEdit(this, "edtVaNavn");
    vare->addWidget(edtVaId, 1);
    vare->addWidget(edtVaNavn, 3);
    head->addRow(QStringLiteral("Vare"), vare);
    auto* avdeling = new QHBoxLayout;
    edtAvdelingsnummer = ReadOnlyEdit(this, "edtAvdelingsnummer");
    edtAvdeling = ReadOnlyEdit(this, "edtAvdeling");
    avdeling->addWidget(edtAvdelingsnummer, 1);
    avdeling->addWidget(edtAvdeling, 3);
    head->addRow(QStringLiteral("Avdeling"), avdeling);
    layout->addLayout(head);

    grTransaksjoner = new TGrid(this, QStringLiteral("grTransaksjoner"));
    viewTransaksjoner = grTransaksjoner->AddView(QStringLiteral("viewTransaksjoner"));
    viewTransaksjoner->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewTransaksjoner->AddColumns({{"Id", "Id"},
                                   {"Time", "Tidspunkt"},
                                   {"RefTypeText", "Type"},
                                   {"RefId", "Referanse"},
                                   {"BalanceBeforeTransaction", "Saldo før"},
                                   {"Quantity", "Antall"},
                                   {"BalanceAfterTransaction", "Saldo etter"}});
    // The rows stand in the order of the running balance.
    viewTransaksjoner->setSortingEnabled(false);
    // The key has to tell the rows apart. History rows use Bhh_Id, and the row for the current
    // stock uses the reserved kBeholdningNaaId.
    viewTransaksjoner->KeyFieldNames = QStringLiteral("Id");
    viewTransaksjoner->SetDataSet(memTransaksjoner);
    layout->addWidget(grTransaksjoner, 1);

    auto* buttons = new QHBoxLayout;
    btnVisBilag = Button(this, "btnVisBilag", QStringLiteral("&Vis bilag"));
    btnLagre = Button(this, "btnLagre", QStringLiteral("Lagre/vise resultat i f.eks. Excel..."));
    btnLukk = Button(this, "btnLukk", QStringLiteral("&Lukk"));
    buttons->addWidget(btnVisBilag);
    buttons->addWidget(btnLagre);
    buttons->addStretch();
    buttons->addWidget(btnLukk);
    layout->addLayout(buttons);
    resize(820, 560);

    auto* pmTransaksjoner = new QMenu(this);
    pmTransaksjoner->setObjectName(QStringLiteral("pmTransaksjoner"));
    actiVisBilag = pmTransaksjoner->addAction(QStringLiteral("&Vis bilag"));
    actiVisBilag->setObjectName(QStringLiteral("actiVisBilag"));
    viewTransaksjoner->SetPopupMenu(pmTransaksjoner);

    // Both signals are needed: one reports that the set was reloaded or closed, the other that
    // another row got the focus.
    connect(memTransaksjoner, &TDataSet::dataReset, this, [this] { UpdateActions(); });
    connect(memTransaksjoner, &TDataSet::currentChanged, this, [this] { UpdateActions(); });
    // Any change counts, even one back to the date that was loaded; the old dates are not
    // remembered for comparison.
    connect(deFraDato, &QDateEdit::dateChanged, this, [this] { btnOppfrisk->setEnabled(true); });
    connect(deTilDato, &QDateEdit::dateChanged, this, [this] { btnOppfrisk->setEnabled(true); });
    // Oppfrisk throws on a reversed period, and Qt does not support exceptions that leave a slot,
    // so handlers that can fail are wrapped in Guarded.
    connect(btnOppfrisk, &QPushButton::clicked, this, Guarded([this] { Oppfrisk(); }));
    connect(btnVisBilag, &QPushButton::clicked, this, Guarded([this] { VisBilag(); }));
    connect(actiVisBilag, &QAction::triggered, this, Guarded([this] { VisBilag(); }));
    connect(viewTransaksjoner, &QAbstractItemView::doubleClicked, this, Guarded([this] { VisBilag(); }));
    connect(btnLagre, &QPushButton::clicked, this, Guarded([this] {
                // The unique_ptr frees the dialog as soon as the handler ends, instead of leaving
                // it to pile up under this window for each export.
                std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>(this));
                dialog->Execute(grTransaksjoner);
            }));
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    // No dataset signal has arrived yet, so the first state of the actions is set by hand.
    UpdateActions();
}

// After Load there is at least the row for the current stock, so the actions are enabled even when
// the history is empty. Rows without a document are sorted out in VisBilag, not here.
void TfrmBeholdningstransaksjonerAPI::UpdateActions()
{
    const bool row = memTransaksjoner->Active() && !memTransaksjoner->IsEmpty();
    actiVisBilag->setEnabled(row);
    btnVisBilag->setEnabled(row);
}

// Only the dates of from and to are used. A from of 3 May 14:30 makes the list start at 3 May
// 00:00, because Load builds the times itself from the date fields.
void TfrmBeholdningstransaksjonerAPI::Prepare(int ikKuId, const QString& vaId, const QDateTime& from, const QDateTime& to)
{
    FIkKuId = ikKuId;
    FVaId = vaId;
    {
        // The blockers keep dateChanged quiet while the caller's period is filled in, and are
        // released at the end of this block, before Load runs.
        const QSignalBlocker fromBlocker(deFraDato), toBlocker(deTilDato);
        deFraDato->setDate(from.date());
        deTilDato->setDate(to.date());
    }
    Load();
}

// The data is read before the dialog is shown, so an exception from Load reaches the caller
// without a half-filled window appearing.
void TfrmBeholdningstransaksjonerAPI::Execute(int ikKuId, const QString& vaId, const QDateTime& from, const QDateTime& to)
{
    Prepare(ikKuId, vaId, from, to);
    ShowModal();
}

// Equal dates are accepted and mean one whole day. The check comes before Load, so after a refusal
// the old rows are still there and the button is still enabled for another try.
void TfrmBeholdningstransaksjonerAPI::Oppfrisk()
{
    if (deFraDato->date() > deTilDato->date())
        throw Exception(QStringLiteral("Ugyldig dato intervall"));
    Load();
}

void TfrmBeholdningstransaksjonerAPI::Load()
{
    btnOppfrisk->setEnabled(false);
    qryBeholdning->Close();
    qryBeholdning->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaId);
    qryBeholdning->ParamByName(QStringLiteral("Ik_Ku_ID")).SetValue(FIkKuId);
    qryBeholdning->Open();
    // Gives an empty text when the query found no row, so that no field is read without a record
    // behind it.
    const auto text = [this](const char* field) {
        return qryBeholdning->IsEmpty() ? QString() : qryBeholdning->FieldByName(QString::fromLatin1(field))->AsString();
    };
    // Without a row the number given by the caller is shown, so the user still sees which article
    // was asked for.
    edtVaId->setText(qryBeholdning->IsEmpty() ? FVaId : text("Va_ID"));
    edtVaNavn->setText(text("Va_Navn"));
    edtAvdelingsnummer->setText(text("Ik_Avdelingsnummer"));
    edtAvdeling->setText(text("Ku_Adresse1"));
    // This is the starting point of the balance walk; when no row was found the walk starts from
    // 0.
    const double stock = qryBeholdning->IsEmpty() ? 0 : qryBeholdning->FieldByName(QStringLiteral("Bh_Antall"))->AsFloat();
    // Naa comes from the database, so the first row carries the server's time. The local clock is
    // used only when there is no row to read it from.
    const QDateTime now = qryBeholdning->IsEmpty() ? QDateTime::currentDateTime()
                                                   : qryBeholdning->FieldByName(QStringLiteral("Naa"))->AsDateTime();

    // The period runs from the first day's start to the last day's end.
    qryHistorikk->Close();
    qryHistorikk->ParamByName(QStringLiteral("Va_ID")).SetValue(FVaId);
    qryHistorikk->ParamByName(QStringLiteral("Ik_Ku_ID")).SetValue(FIkKuId);
    qryHistorikk->ParamByName(QStringLiteral("Fra")).SetValue(QDateTime(deFraDato->date(), QTime(0, 0, 0)));
    // SQL's between includes both ends. With midnight here, a period of 3 May to 3 May would match
    // only movements at exactly 00:00; with 23:59:59.999 it takes in the whole day.
    qryHistorikk->ParamByName(QStringLiteral("Til")).SetValue(QDateTime(deTilDato->date(), QTime(23, 59, 59, 999)));
    qryHistorikk->Open();
    QList<TBeholdningHistorikk> history;
    history.reserve(qryHistorikk->RecordCount());
    // The rows are copied in the order of the query, newest first. Beholdningstransaksjoner
    // depends on that order, since each row gets its closing balance from the one before it.
    for (qryHistorikk->First(); !qryHistorikk->Eof(); qryHistorikk->Next()) {
        const auto f = [this](const char* name) { return qryHistorikk->FieldByName(QString::fromLatin1(name)); };
        TBeholdningHistorikk h;
        h.Id = f("Bhh_Id")->AsInteger();
        h.Dato = f("Bhh_Dato")->AsDateTime();
        h.AntallFoer = f("Bhh_Antall")->AsFloat();
        // The left join leaves Bht_Id null for a movement without a transaction. The transaction
        // fields are then not read, and the defaults of the struct stand.
        h.HarTransaksjon = !f("Bht_Id")->IsNull();
        if (h.HarTransaksjon) {
            // A null date is passed on as an invalid QDateTime, which makes
            // Beholdningstransaksjoner use the history row's own date.
            h.TransaksjonDato = f("Bht_Dato")->IsNull() ? QDateTime() : f("Bht_Dato")->AsDateTime();
            h.RefType = f("Bht_RefType")->AsInteger();
            h.RefId = f("Bht_Ref_Id")->Value();
            h.TransaksjonType = f("Bht_TransaksjonType")->Value();
        }
        history.append(h);
    }
    qryHistorikk->Close();

    memTransaksjoner->Close();
    memTransaksjoner->Open();
    // The type is stored twice: RefTypeText is what the grid shows, while the number in RefType is
    // what VisBilag decides by.
    for (const TBeholdningstransaksjon& t : Beholdningstransaksjoner(stock, now, history)) {
        memTransaksjoner->Append();
        const auto set = [this](const char* name, const QVariant& v) {
            memTransaksjoner->FieldByName(QString::fromLatin1(name))->SetValue(v);
        };
        set("Id", t.Id);
        set("Time", t.Time);
        set("RefId", t.RefId);
        set("TransactionType", t.TransactionType);
        set("RefType", t.RefType);
        set("RefTypeText", RefTypeText(t.RefType));
        set("Quantity", t.Quantity);
        set("BalanceBeforeTransaction", t.BalanceBeforeTransaction);
        set("BalanceAfterTransaction", t.BalanceAfterTransaction);
        memTransaksjoner->Post();
    }
    // Appending leaves the last row current, so the focus is moved back to the row with the stock
    // now.
    memTransaksjoner->First();
    UpdateActions();
}

// A row of type brtOrdre with the reference " 1042 " gives the window TOrdreForm and the number
// 1042, and that record is looked up in the opened window. A row for the current stock has no
// window and ends without a message.
void TfrmBeholdningstransaksjonerAPI::VisBilag()
{
    if (!memTransaksjoner->Active() || memTransaksjoner->IsEmpty())
        return;
    // The dialog is disabled while the document opens, so a second double-click cannot start
    // another round. The scope guard enables it again on every return below and also when an
    // exception is thrown.
    setEnabled(false);
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    const int refType = memTransaksjoner->FieldByName(QStringLiteral("RefType"))->AsInteger();
    const QString refId = memTransaksjoner->FieldByName(QStringLiteral("RefId"))->AsString();
    // Tested before BilagVindu, which has no window for this type and would make the command end
    // in silence.
    if (refType == brtButikksalg) {
        ShowInformation(QStringLiteral("Denne funksjonen er ikke støttet"));
        return;
    }
    const QString window = BilagVindu(refType);
    if (window.isEmpty() || refId.trimmed().isEmpty())
        return;
    // A reference such as "A-17" is no number and gets a message, whereas an empty one has already
    // been passed over quietly above.
    const std::optional<qint64> number = BilagNummer(refId);
    if (!number) {
        ShowInformation(QStringLiteral("Referansen \"%1\" er ikke et bilagsnummer, og bilaget kan ikke vises.").arg(refId.trimmed()));
        return;
    }
    if (*number < 0)
        return;
    // A window name from BilagVindu does not mean that the class is registered, so this is checked
    // before it is opened.
    if (!TWindowRegistry::Contains(window)) {
        ShowInformation(QStringLiteral("Denne funksjonen er ikke støttet"));
        return;
    }
    TfrmGenericMDIForm* form = TApplicationContext::Instance().OpenMdiClass(window);
    if (form)
        form->FindByPK(*number, 0);
}
