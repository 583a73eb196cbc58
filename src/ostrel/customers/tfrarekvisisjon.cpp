/*
 * Keeps one customer's rows of Rekvisisjon in a single updatable dataset, shown as a list on one
 * tab and as entry fields on another. The constructor declares the query together with the event
 * handlers that hold the rules for adding, editing, posting and deleting, and then binds grid and
 * fields to it. Execute hands over the customer id and the card's own dataset and reopens the
 * query. The handlers read those two values at the moment they run, so until Execute has supplied
 * a customer id that is not negative, adding a requisition is refused.
 */
#include "tfrarekvisisjon.h"

#include "kundestatements.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/fieldform.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TfraRekvisisjon::TfraRekvisisjon(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraRekvisisjon"));
    // Changes are written back to Rekvisisjon by the key Rekv_Id, so that column has to stay in
    // the select list although neither grid nor fields show it.
    qryRekvisisjon = BuildDataSet(
        this,
        {.Name = "qryRekvisisjon",
         .SQL = "select Rekv_Id, Rekv_Ku_Id, Rekv_Fornavn, Rekv_Navn, Rekv_Epost, Rekv_Mobil, Rekv_Stilling, Rekv_Brukernivaa,\n"
                "  Rekv_Avdeling, Rekv_Vi_Id, Rekv_Pkt_ID, Rekv_Legitimasjon, Rekv_GyldigTil, Rekv_MaksAntKjop,\n"
                "  Rekv_AntKjopBrukt, Rekv_MaksBelop, Rekv_BelopBrukt, Rekv_InsDato, Rekv_InsBruker\n"
                "from Rekvisisjon where Rekv_Ku_Id = :Ku order by Rekv_Navn, Rekv_Fornavn, Rekv_Id",
         .UpdatingTable = "Rekvisisjon",
         .KeyFields = {"Rekv_Id"},
         .Events = {.BeforeInsert = [this](TDataSet&) {
                        // FKuId is negative before Execute has run and whenever a negative id is
                        // passed in. There is then no customer for the new row to point to, as
                        // OnNewRecord copies FKuId into Rekv_Ku_Id.
                        if (FKuId < 0)
                            throw Exception(QStringLiteral("Du må lagre kunden før du kan legge til rekvisisjoner"));
                    },
                    .AfterInsert = [this](TDataSet&) {
                        // Only a customer dataset that is browsing is put into edit. One already
                        // in insert or edit keeps its state, and the null test covers a frame that
                        // was given no main dataset.
                        if (FMain && FMain->State() == TDataSetState::dsBrowse)
                            FMain->Edit();
                        // The details page comes forward before the focus is set, so that the
                        // cursor lands in a field the user can see.
                        pcRekvisisjon->setCurrentWidget(tsDetaljer);
                        // The field is looked up by object name. If the name no longer matches,
                        // the lookup gives null and the new record simply starts without focus in
                        // the first name.
                        if (auto* first = tsDetaljer->findChild<QLineEdit*>(QStringLiteral("edtRekv_Fornavn")))
                            first->setFocus();
                    },
                    .BeforeEdit = [this](TDataSet&) {
                        // The same step as after an insert: changing a requisition alone must also
                        // leave the customer in edit.
                        if (FMain && FMain->State() == TDataSetState::dsBrowse)
                            FMain->Edit();
                    },
                    .BeforePost = [](TDataSet& d) {
                        // Posting an edited row ends here, so the id, the creating user and the
                        // creation time are set once, at insert, and later edits leave them as
                        // they were.
                        if (d.State() != TDataSetState::dsInsert)
                            return;
                        // The id is fetched when the row is posted, not when it is started, so an
                        // insert that the user cancels takes no id.
                        d.FieldByName(QStringLiteral("Rekv_Id"))->SetValue(dmDataModul->GetID(QStringLiteral("Rekv_Id")));
                        d.FieldByName(QStringLiteral("Rekv_InsBruker"))->SetValue(ostrel::customers::kGjeldendeBruker.Value());
                        d.FieldByName(QStringLiteral("Rekv_InsDato"))->SetValue(ostrel::customers::kTidspunkt.Value());
                    },
                    .BeforeDelete = [](TDataSet&) {
                        // Unless the question is confirmed, Abort ends the handler and the row is
                        // kept.
                        if (!Confirm(QStringLiteral("Vil du slette rekvisisjonen ?"), TModalResult::mrNo))
                            Abort();
                    },
                    .OnNewRecord = [this](TDataSet& d) { d.FieldByName(QStringLiteral("Rekv_Ku_Id"))->SetValue(FKuId); }}});

    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(
        QStringLiteral("En rekvisisjon registreres her. Ved kredittsalg i kassepunktet vil rekvisisjon kreves."), this);
    note->setObjectName(QStringLiteral("lblRekvisisjon"));
    layout->addWidget(note);
    pcRekvisisjon = new QTabWidget(this);
    pcRekvisisjon->setObjectName(QStringLiteral("pcRekvisisjon"));
    layout->addWidget(pcRekvisisjon, 1);
    tsListe = new QWidget(pcRekvisisjon);
    tsListe->setObjectName(QStringLiteral("tsListe"));
    // The layout attaches itself to tsListe, which owns it. It is fetched again through
    // tsListe->layout() when the grid is added.
    new QVBoxLayout(tsListe);
    pcRekvisisjon->addTab(tsListe, QStringLiteral("Liste over rekvisisjoner"));
    tsDetaljer = new QWidget(pcRekvisisjon);
    tsDetaljer->setObjectName(QStringLiteral("tsDetaljer"));
    auto* details = new QVBoxLayout(tsDetaljer);
    pcRekvisisjon->addTab(tsDetaljer, QStringLiteral("Detaljer om en rekvisisjon"));

    auto* grid = new TGrid(tsListe, QStringLiteral("grdRekvisisjon"));
    viewRekvisisjon = grid->AddView(QStringLiteral("viewRekvisisjon"));
    viewRekvisisjon->SetGridMode(false);
    viewRekvisisjon->AddColumns({{"Rekv_Fornavn", "Fornavn"},
                                 {"Rekv_Navn", "Etternavn"},
                                 {"Rekv_Stilling", "Stilling"},
                                 {"Rekv_Avdeling", "Avdeling"},
                                 {"Rekv_GyldigTil", "Gyldig til"},
                                 {"Rekv_MaksAntKjop", "Maks. ant. kjøp"},
                                 {"Rekv_AntKjopBrukt", "Ant. kjøp brukt"},
                                 {"Rekv_MaksBelop", "Maks. beløp"},
                                 {"Rekv_BelopBrukt", "Beløp brukt"}});
    viewRekvisisjon->SetDataSet(qryRekvisisjon);
    tsListe->layout()->addWidget(grid);
    // A double click only changes tab. List and fields work on the same dataset, so the details
    // already belong to the current row.
    connect(viewRekvisisjon, &TGridView::RowDoubleClicked, this, [this] { VisDetaljer(); });

    // The form is given the dataset's name, not a pointer. The text has to match the .Name used
    // when the dataset was built.
    TFieldForm f(tsDetaljer, details, QStringLiteral("qryRekvisisjon"));
    f.Text(QStringLiteral("Rekv_Fornavn"), QStringLiteral("Fornavn"), 50);
    f.Text(QStringLiteral("Rekv_Navn"), QStringLiteral("Etternavn"), 100);
    f.Text(QStringLiteral("Rekv_Epost"), QStringLiteral("E-post"), 255);
    f.Text(QStringLiteral("Rekv_Mobil"), QStringLiteral("Mobil"), 50);
    f.Text(QStringLiteral("Rekv_Stilling"), QStringLiteral("Stilling"), 50);
    f.Text(QStringLiteral("Rekv_Brukernivaa"), QStringLiteral("Brukernivå"));
    f.Text(QStringLiteral("Rekv_Avdeling"), QStringLiteral("Avdeling"), 255);
    f.Lookup(QStringLiteral("Rekv_Vi_Id"), QStringLiteral("Virksomhet"), QStringLiteral("Virksomhet"));
    f.Lookup(QStringLiteral("Rekv_Pkt_ID"), QStringLiteral("Prosjekt"), QStringLiteral("Prosjekt"));
    f.Text(QStringLiteral("Rekv_Legitimasjon"), QStringLiteral("Legitimasjon"), 100);
    f.Text(QStringLiteral("Rekv_GyldigTil"), QStringLiteral("Gyldig til"));
    f.Text(QStringLiteral("Rekv_MaksAntKjop"), QStringLiteral("Maks. ant. kjøp"));
    f.Text(QStringLiteral("Rekv_AntKjopBrukt"), QStringLiteral("Ant. kjøp brukt"));
    f.Text(QStringLiteral("Rekv_MaksBelop"), QStringLiteral("Maks. beløp"));
    f.Text(QStringLiteral("Rekv_BelopBrukt"), QStringLiteral("Beløp brukt"));
    // Creation time and user are read-only because BeforePost fills them in; anything typed on a
    // new row would be overwritten.
    f.Text(QStringLiteral("Rekv_InsDato"), QStringLiteral("Opprettet"))->setReadOnly(true);
    f.Text(QStringLiteral("Rekv_InsBruker"), QStringLiteral("Opprettet av"))->setReadOnly(true);
    details->addStretch();
}

void TfraRekvisisjon::Execute(int Ku_Id, TDataSet* MainDataSource)
{
    // Both members are set before the query opens, since the event handlers depend on them.
    FKuId = Ku_Id;
    FMain = MainDataSource;
    // The query is closed before the parameter changes and then opened again, which replaces the
    // previous customer's rows.
    qryRekvisisjon->Close();
    qryRekvisisjon->ParamByName(QStringLiteral("Ku")).SetValue(Ku_Id);
    qryRekvisisjon->Open();
}

void TfraRekvisisjon::NyRekvisisjon()
{
    // Append goes through the insert handlers: it throws for a customer that is not saved, and
    // otherwise ends on the details tab with the customer in edit.
    qryRekvisisjon->Append();
}

void TfraRekvisisjon::VisDetaljer()
{
    pcRekvisisjon->setCurrentWidget(tsDetaljer);
}
