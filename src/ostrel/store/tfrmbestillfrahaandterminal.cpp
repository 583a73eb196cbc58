/*
 * Books the quantities in the hand terminal window as received on existing orders, and shows what
 * happened to each line. Run checks the user's choices, fetches the lines from the terminal
 * window, sends them in one database call and fills the result grid. FRun then turns the dialog
 * from a form into a result view: Run does nothing more, and Lukk offers to empty the terminal
 * window and answers mrOk. Before a completed run, closing just cancels.
 */
#include "tfrmbestillfrahaandterminal.h"

#include "haandterminalrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/handterminalinterfaces.h"
#include "core/ui/lookupcombo.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::ui::Guarded;


using namespace ostrel::store;

namespace {

// The article ids and quantities are two arrays sent as text and cast here, matched by position.
// The accented column name is quoted so that it reaches the result exactly as the grid's field
// name.
const TStatement kOppdater{{.Name = "TfrmBestillFraHaandTerminal.Oppdater",
                            .SQL = "select Bestnr, Dato, \"Leverandør\"::text as \"Leverandør\", Varenr, Varenavn, Levert, Status "
                                   "from dbo.OppdaterBestillingerFraTerminal(:An, :Ik, cast(:Va as text[]), cast(:Antall as numeric[]))",
                            .Params = {{"An", TParamType::Text}, {"Ik", TParamType::Integer}, {"Va", TParamType::Text},
                                       {"Antall", TParamType::Text}}}};

} // namespace

TfrmBestillFraHaandTerminal::TfrmBestillFraHaandTerminal(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmBestillFraHaandTerminal"));
    setWindowTitle(QStringLiteral("Oppdater bestillinger fra håndterminal"));
    auto* layout = new QVBoxLayout(this);
    lblTekst = new QLabel(QStringLiteral("Denne rutinen vil oppdatere levert antall fra håndterminalen, slik at de eldste bestillingene "
                                         "oppdateres først. Levert kvantum utover det som allerede er bestilt registreres på nye "
                                         "bestillinger (ferdig levert)."),
                          this);
    lblTekst->setObjectName(QStringLiteral("lblTekst"));
    lblTekst->setWordWrap(true);
    layout->addWidget(lblTekst);
    auto* form = new QFormLayout;
    cbBrukerkode = new QComboBox(this);
    cbBrukerkode->setObjectName(QStringLiteral("cbBrukerkode"));
    ostrel::ui::BindLookup(cbBrukerkode, QStringLiteral("AnsattNavnNr"));
    // No user code is suggested, so the user has to say who registers the receipt; Run refuses an
    // empty one.
    cbBrukerkode->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Brukerkode:"), cbBrukerkode);
    cbAvdeling = new QComboBox(this);
    cbAvdeling->setObjectName(QStringLiteral("cbAvdeling"));
    ostrel::ui::BindLookup(cbAvdeling, QStringLiteral("Avdeling"));
    cbAvdeling->setCurrentIndex(-1);
    // The main department receives unless the user chooses another.
    if (const QVariant hoved = dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_Hoved_Ik_Ku_ID")) : QVariant(); !hoved.isNull())
        for (int i = 0; i < cbAvdeling->count(); ++i)
            if (cbAvdeling->itemData(i).isValid() && cbAvdeling->itemData(i).toInt() == hoved.toInt())
                cbAvdeling->setCurrentIndex(i);
    form->addRow(QStringLiteral("Mottatt på avdeling:"), cbAvdeling);
    layout->addLayout(form);
    lblHint = new QLabel(QStringLiteral("Resultatet vises her når du har utført rutinen ved å klikke på OK knappen."), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    layout->addWidget(lblHint);

    // The field names are the same as the column names of kOppdater, since Run copies the values
    // by name.
    memResultat = new TDataSet(this, QStringLiteral("memResultat"));
    memResultat->DeclareField(QStringLiteral("Bestnr"), TFieldType::ftInteger);
    memResultat->DeclareField(QStringLiteral("Dato"), TFieldType::ftDateTime)->DisplayFormat = QStringLiteral("dd.mm.yyyy");
    // The names are UTF-8 literals, and "Leverandør" has a letter outside ASCII. It must be read
    // with fromUtf8 here and in Run, or the two names would not match.
    for (const char* f : {"Leverandør", "Varenr", "Varenavn"})
        memResultat->DeclareField(QString::fromUtf8(f), TFieldType::ftString);
    memResultat->DeclareField(QStringLiteral("Levert"), TFieldType::ftFloat)->DisplayFormat = QStringLiteral("#,##0.###");
    memResultat->DeclareField(QStringLiteral("Status"), TFieldType::ftString);
    lblResultat = new QLabel(QStringLiteral("Resultat:"), this);
    lblResultat->setObjectName(QStringLiteral("lblResultat"));
    layout->addWidget(lblResultat);
    grResultat = new TGrid(this, QStringLiteral("grResultat"));
    viewResultat = grResultat->AddView(QStringLiteral("viewResultat"));
    viewResultat->SetDataSet(memResultat);
    viewResultat->AddColumns({{"Bestnr", "Best.nr."},
                              {"Dato", "Dato"},
                              {"Leverandør", "Leverandør"},
                              {"Varenr", "Varenr"},
                              {"Varenavn", "Varenavn"},
                              {"Levert", "Levert antall"},
                              {"Status", "Status"}});
    viewResultat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* sePaa = new QAction(QStringLiteral("Se på bestilling"), viewResultat);
    sePaa->setObjectName(QStringLiteral("miSePaaBestilling"));
    viewResultat->addAction(sePaa);
    viewResultat->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Opens the order of the current row. The dataset is closed until Run has filled it and may be
    // empty afterwards, so both are tested before the field is read, and a row without an order
    // number opens nothing.
    connect(sePaa, &QAction::triggered, this, Guarded([this] {
                const TField* be = memResultat->Active() && !memResultat->IsEmpty() ? memResultat->FieldByName(QStringLiteral("Bestnr")) : nullptr;
                if (be && !be->IsNull())
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TBestillingForm"), be->AsInteger());
            }));
    layout->addWidget(grResultat, 1);
    // The result part stays hidden until Run has something to show, so the dialog starts small
    // with only the hint.
    lblResultat->hide();
    grResultat->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOK = ostrel::ui::AddButton(this, bottom, "btnOK", QStringLiteral("OK"));
    btnAvbryt = ostrel::ui::AddButton(this, bottom, "btnAvbryt", QStringLiteral("Avbryt"));
    layout->addLayout(bottom);
    resize(560, 220);
    connect(btnOK, &QPushButton::clicked, this, Guarded([this] { Run(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, Guarded([this] { Lukk(); }));
}

void TfrmBestillFraHaandTerminal::Execute()
{
    ShowModal();
}

// Returns true only when the quantities were booked. Missing choices and an empty terminal raise
// an exception, while a missing terminal window or a failed CheckData gives false; in all these
// cases nothing has been sent and OK can be used again.
bool TfrmBestillFraHaandTerminal::Run()
{
    // The lines are still in the terminal window after a run, so a second pass would book the same
    // deliveries once more.
    if (FRun)
        return false;
    const QString an = cbBrukerkode->currentData().toString().trimmed();
    if (an.isEmpty())
        throw Exception(QStringLiteral("Du må velge en brukerkode som mottaket skal registreres med"));
    const QVariant ik = cbAvdeling->currentData();
    if (!ik.isValid() || ik.isNull())
        throw Exception(QStringLiteral("Du må velge hvilken avdeling varene er mottatt på"));
    IHandTerminal* terminal = OpenHandTerminal();
    if (!terminal)
        return false;
    // Brought forward before its lines are tested, so the user sees the window that the message or
    // CheckData is about.
    terminal->BringToFront();
    if (terminal->LineCount() == 0)
        throw Exception(QStringLiteral("Du må først overføre fra håndterminalen."));
    // Must come before ScannedLines is read, so that lines which fail the terminal's own check
    // never reach the database.
    if (!terminal->CheckData())
        return false;
    QList<TTerminalLinje> linjer;
    // Only the article id and the quantity are needed for the booking. The order of the lines is
    // kept and nothing is added together here.
    for (const THandTerminalLine& l : terminal->ScannedLines())
        linjer.append({.Va_Id = l.VaId, .Antall = l.Antall});
    const TTerminalListe liste = TerminalListe(linjer);
    // All lines go in one call within one transaction. If the call raises, Commit is not reached
    // and FRun stays false, so the dialog remains a form.
    TScopedTransaction tx(ostrel::db::kMainConnection);
    const auto q = kOppdater.Open({{QStringLiteral("An"), an},
                                   {QStringLiteral("Ik"), ik.toInt()},
                                   {QStringLiteral("Va"), liste.Va},
                                   {QStringLiteral("Antall"), liste.Antall}});
    // Committed before the grid is filled, so the transaction does not stay open during the work
    // on the screen. The rows of q are read after this point.
    tx.Commit();
    memResultat->Close();
    // The dataset must be open before Append, and the constructor only declares its fields.
    memResultat->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        memResultat->Append();
        // These six columns are copied as they are. Status is left out because it is a code that
        // BookingStatusTekst turns into readable text below.
        for (const char* f : {"Bestnr", "Dato", "Leverandør", "Varenr", "Varenavn", "Levert"}) {
            const QString name = QString::fromUtf8(f);
            memResultat->FieldByName(name)->SetValue(q->FieldByName(name)->Value());
        }
        memResultat->FieldByName(QStringLiteral("Status"))->SetValue(BookingStatusTekst(q->FieldByName(QStringLiteral("Status"))->AsString()));
        memResultat->Post();
    }
    memResultat->First();
    // From here on the dialog counts as done, which blocks another Run and changes what Lukk asks
    // and returns.
    FRun = true;
    // Only the close button is left. It keeps its connection to Lukk, so a new caption is enough.
    btnOK->hide();
    btnAvbryt->setText(QStringLiteral("Lukk"));
    lblHint->hide();
    lblResultat->show();
    grResultat->show();
    resize(900, 560);
    return true;
}

// Without a completed run the question is skipped and the dialog ends as cancelled. After one, the
// user decides whether the terminal lines go, and the result is mrOk whatever the answer.
void TfrmBestillFraHaandTerminal::Lukk()
{
    if (FRun && Confirm(QStringLiteral("Dataene er nå lagt inn i bestillingen. Skal de slettes fra håndterminal vinduet?")))
        if (IHandTerminal* terminal = OpenHandTerminal())
            terminal->DeleteData(false);
    SetModalResult(FRun ? TModalResult::mrOk : TModalResult::mrCancel);
}
