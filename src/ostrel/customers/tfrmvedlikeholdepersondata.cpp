/*
 * Lets the user anonymise old private customers and store employees, and delete users. Marked
 * customers or employees are copied by Velg into an in-memory dataset shown on the Utvalg page,
 * where rows can still be taken out; Anonymiser then runs a database function for each row and
 * AvsluttUtvalg returns to the list. FUtvalg tells which of the two selections is live, and
 * FIArbeid keeps PageChanged from dropping it while the code itself changes page. Users skip the
 * selection: SlettBruker works on the current row.
 */
#include "tfrmvedlikeholdepersondata.h"

#include "tfrmvedlikeholdepersondatarules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/registerread.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

using ostrel::db::kMainConnection;

namespace {

// Private customers whose last order (its invoice date, else its order date) lies five or
// more calendar years back.
const char* const kKunderSql = R"(select k.Ku_ID, k.Ku_Navn as Navn,
       trim(coalesce(k.Ku_Adresse1, '') || ' ' || coalesce(k.Ku_Adresse2, '')) as Adresse,
       exists (select 1 from Kundesamtykke s where s.Ksa_Ku_Id = k.Ku_ID) as Samtykke,
       t.SisteTransaksjon
  from Kunde k
  join (select o.Or_Ku_Id, max(coalesce(o.Or_FakturaDato, o.Or_Dato))::date as SisteTransaksjon
          from Ordre o group by o.Or_Ku_Id) t on t.Or_Ku_Id = k.Ku_ID
 where k.Ku_Type = 2 and k.Ku_Slettet = 0
   and extract(year from current_date) - extract(year from t.SisteTransaksjon) >= 5
 order by k.Ku_ID)";

// Serves both the document list under the customers, where :Ku_ID follows the current customer,
// and AnonymiserKunde, which sets it by hand to collect the file paths.
const char* const kDokumenterSql = R"(select e.De_Id as Ku_ID, d.D_Id, d.D_Sti, d.D_Beskrivelse
  from DokumentEier e join Dokument d on d.D_Id = e.De_D_ID
 where e.De_Ob_ID = 0 and e.De_Id = :Ku_ID
 order by d.D_Id)";

// The column order must match the fields of memAnsatte, as Velg copies by position. The coalesce
// on the name keeps employees without a name: null not in (...) is null, which would drop them. A
// null Ika_Aktiv counts as inactive.
const char* const kAnsatteSql = R"(select a.Ika_ID as AnsattNr, k.Ku_ID::text as Avdelingsnummer,
       k.Ku_Adresse1 as Avdeling, a.Ika_Navn as Navn, coalesce(a.Ika_Aktiv, 0) <> 0 as Aktiv,
       a.Ika_AnsattDato as AnsattDato, a.Ika_SluttetDato as SluttetDato
  from InternkundeAnsatt a left join Kunde k on k.Ku_ID = a.Ika_Ik_Ku_ID
 where coalesce(a.Ika_Navn, '') not in ('<Slettet>', '<POS>')
 order by a.Ika_ID, k.Ku_ID)";

// Leaves out the user <X>, named on the page as the one who takes over the transactions, so that
// it can't be picked for deletion.
const char* const kBrukereSql = R"(select An_ID, An_Navn, coalesce(An_Aktiv, 0) <> 0 as An_Aktiv, An_Bruker_ID
  from Ansatt where An_ID <> '<X>' order by An_ID)";

// Cuts the four letters "view" off the view's name: viewKunder with the field Navn gives
// colKunderNavn. The view must therefore be named as ListView names it.
void Columns(TGridView* view, std::initializer_list<std::pair<const char*, const char*>> columns)
{
    for (const auto& [field, caption] : columns)
        // Column names carry their list's name: the same field stands in several lists.
        view->CreateColumn(QStringLiteral("col%1%2").arg(view->objectName().mid(4), QLatin1String(field)), QLatin1String(field))
            ->SetCaption(QString::fromUtf8(caption));
}

// Returns the view and hands the grid back through the pointer, since the callers lay out the grid
// but work with the view. Several rows can be marked unless the caller changes that.
TGridView* ListView(QWidget* page, TGrid** grid, const QString& name, TDataSet* data)
{
    *grid = new TGrid(page, QStringLiteral("gr") + name);
    TGridView* view = (*grid)->AddView(QStringLiteral("view") + name);
    view->SetDataSet(data);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return view;
}

// Leaves the dataset closed; the lists are read when their page is shown.
TDataSet* Query(QObject* owner, const QString& name, const char* sql)
{
    auto* q = new TDataSet(owner, name);
    q->SetConnectionName(kMainConnection);
    q->SetSQL(QString::fromUtf8(sql));
    return q;
}

} // namespace

TfrmVedlikeholdePersondata::TfrmVedlikeholdePersondata()
{
    setObjectName(QStringLiteral("frmVedlikeholdePersondata"));
    setWindowTitle(QStringLiteral("Veldikehold av persondata"));
    pcPersondata = new QTabWidget(this);
    pcPersondata->setObjectName(QStringLiteral("pcPersondata"));
    BuildKunder();
    BuildAnsatte();
    BuildBrukere();
    BuildUtvalg();
    BodyLayout()->addWidget(pcPersondata, 1);
    // Connected after all pages are built: QTabWidget reports a change already when the first tab
    // is added, and PageChanged compares with pages that would not exist yet.
    connect(pcPersondata, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this](int i) { PageChanged(i); }));
}

void TfrmVedlikeholdePersondata::BuildKunder()
{
    tsKunder = new QWidget(pcPersondata);
    tsKunder->setObjectName(QStringLiteral("tsKunder"));
    auto* box = new QVBoxLayout(tsKunder);
    box->addWidget(new QLabel(QStringLiteral("Her kan du velge personkunder du vil annonymiseresom ikke har vært aktive på 5 år. "), tsKunder));
    box->addWidget(new QLabel(QStringLiteral("Merk og velg personkunder du vil annonymisere, høyreklikk og velg Anonymiser."), tsKunder));
    // Compares year numbers, not dates: a last order on 31 December 2019 counts as five years old
    // from 1 January 2024. Customers without any order are missing, because the join to the order
    // dates is an inner one. Samtykke is shown for the user to judge and filters nothing.
    qryKunder = Query(this, QStringLiteral("qryKunder"), kKunderSql);
    viewKunder = ListView(tsKunder, &grKunder, QStringLiteral("Kunder"), qryKunder);
    // The customers' last trade is read from every order: on a worker, while the window is open.
    lesKunder = new TRegisterRead(qryKunder, QStringLiteral("kundene"), tsKunder);
    lesKunder->setObjectName(QStringLiteral("pnlHenterKunder"));
    Columns(viewKunder, {{"Ku_ID", "KundeNr"}, {"Navn", "Navn"}, {"Adresse", "Adresse"}, {"Samtykke", "Samtykke"},
                         {"SisteTransaksjon", "SisteTransaksjon"}});
    qryDokumenter = Query(this, QStringLiteral("qryDokumenter"), kDokumenterSql);
    // Makes the documents follow the current customer; Ku_ID fills the parameter of the same name.
    qryDokumenter->SetMaster(qryKunder, {QStringLiteral("Ku_ID")});
    viewDokumenter = ListView(tsKunder, &grDokumenter, QStringLiteral("Dokumenter"), qryDokumenter);
    Columns(viewDokumenter, {{"D_Sti", "Fil"}, {"D_Beskrivelse", "Beskrivelse"}});
    box->addWidget(lesKunder);
    box->addWidget(grKunder, 3);
    box->addWidget(grDokumenter, 1);
    auto* menu = new QMenu(grKunder);
    actAnonymiser = menu->addAction(QStringLiteral("Anonymiser"));
    actAnonymiser->setObjectName(QStringLiteral("actAnonymiser"));
    viewKunder->SetPopupMenu(menu);
    // Decided each time the menu opens, as the query may still be closed while the customers are
    // being read.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        actAnonymiser->setVisible(qryKunder->Active() && !qryKunder->IsEmpty() && !viewKunder->SelectedRecords().isEmpty());
    });
    connect(actAnonymiser, &QAction::triggered, this, ostrel::ui::Guarded([this] { AnonymiserKunder(); }));
    pcPersondata->addTab(tsKunder, QStringLiteral("Kunder"));
}

void TfrmVedlikeholdePersondata::BuildAnsatte()
{
    tsAnsatte = new QWidget(pcPersondata);
    tsAnsatte->setObjectName(QStringLiteral("tsAnsatte"));
    auto* box = new QVBoxLayout(tsAnsatte);
    qryAnsatte = Query(this, QStringLiteral("qryAnsatte"), kAnsatteSql);
    viewAnsatte = ListView(tsAnsatte, &grAnsatte, QStringLiteral("Ansatte"), qryAnsatte);
    Columns(viewAnsatte, {{"AnsattNr", "AnsattNr"}, {"Avdelingsnummer", "Avdelingsnummer"}, {"Avdeling", "Avdeling"},
                          {"Navn", "Navn"}, {"Aktiv", "Aktiv"}, {"AnsattDato", "AnsattDato"}, {"SluttetDato", "SluttetDato"}});
    box->addWidget(grAnsatte, 1);
    auto* menu = new QMenu(grAnsatte);
    actAnonymiserAnsatte = menu->addAction(QStringLiteral("Anonymiser ansatte"));
    actAnonymiserAnsatte->setObjectName(QStringLiteral("actAnonymiserAnsatte"));
    viewAnsatte->SetPopupMenu(menu);
    // This action is always shown; with nothing marked, Velg gives a message instead.
    connect(actAnonymiserAnsatte, &QAction::triggered, this, ostrel::ui::Guarded([this] { AnonymiserAnsatte(); }));
    pcPersondata->addTab(tsAnsatte, QStringLiteral("Butikkansatte"));
}

void TfrmVedlikeholdePersondata::BuildBrukere()
{
    tsBrukere = new QWidget(pcPersondata);
    tsBrukere->setObjectName(QStringLiteral("tsBrukere"));
    auto* box = new QVBoxLayout(tsBrukere);
    auto* note = new QLabel(QStringLiteral("Alle transaksjoner til brukeren flyttes til bruker-ID \"<X>\" før brukeren slettes."), tsBrukere);
    note->setWordWrap(true);
    box->addWidget(note);
    qryBrukere = Query(this, QStringLiteral("qryBrukere"), kBrukereSql);
    viewBrukere = ListView(tsBrukere, &grBrukere, QStringLiteral("Brukere"), qryBrukere);
    // Replaces the multiple selection set by ListView, because SlettBruker deletes one user, the
    // current record.
    viewBrukere->setSelectionMode(QAbstractItemView::SingleSelection);
    Columns(viewBrukere, {{"An_ID", "ID"}, {"An_Navn", "Navn"}, {"An_Aktiv", "Aktiv"}, {"An_Bruker_ID", "Bruker ID"}});
    box->addWidget(grBrukere, 1);
    btnSlettBruker = new QPushButton(QStringLiteral("Slett Bruker"), tsBrukere);
    btnSlettBruker->setObjectName(QStringLiteral("btnSlettBruker"));
    box->addWidget(btnSlettBruker, 0, Qt::AlignLeft);
    auto* menu = new QMenu(grBrukere);
    actSlettBruker = menu->addAction(QStringLiteral("Slett Bruker"));
    actSlettBruker->setObjectName(QStringLiteral("actSlettBruker"));
    viewBrukere->SetPopupMenu(menu);
    connect(actSlettBruker, &QAction::triggered, this, ostrel::ui::Guarded([this] { SlettBruker(); }));
    connect(btnSlettBruker, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { SlettBruker(); }));
    pcPersondata->addTab(tsBrukere, QStringLiteral("Brukere"));
}

void TfrmVedlikeholdePersondata::BuildUtvalg()
{
    tsUtvalg = new QWidget(pcPersondata);
    tsUtvalg->setObjectName(QStringLiteral("tsUtvalg"));
    auto* box = new QVBoxLayout(tsUtvalg);
    lblUtvalg = new QLabel(tsUtvalg);
    lblUtvalg->setObjectName(QStringLiteral("lblUtvalg"));
    box->addWidget(lblUtvalg);
    auto* note = new QLabel(QStringLiteral("Alle radene i utvalget blir anonymisert. Rader kan fjernes fra utvalget ved å merke dem og trykke Delete."), tsUtvalg);
    note->setWordWrap(true);
    box->addWidget(note);

    // The two selection datasets have no SQL. Their fields stand in the order of the columns in
    // kKunderSql and kAnsatteSql, with Kommentar added last, since Velg copies by position and
    // leaves the last field to itself. Names may differ: Ku_ID lands in Kundenr.
    memKunder = new TDataSet(this, QStringLiteral("memKunder"));
    memKunder->DeclareField(QStringLiteral("Kundenr"), TFieldType::ftInteger);
    for (const char* f : {"Navn", "Adresse", "Samtykke", "SisteTransaksjon", "Kommentar"})
        memKunder->DeclareField(QLatin1String(f), TFieldType::ftString);
    memAnsatte = new TDataSet(this, QStringLiteral("memAnsatte"));
    for (const char* f : {"AnsattNr", "Avdelingsnummer", "Avdeling", "Navn", "Aktiv", "AnsattDato", "SluttetDato", "Kommentar"})
        memAnsatte->DeclareField(QLatin1String(f), TFieldType::ftString);
    viewUtvalgKunder = ListView(tsUtvalg, &grUtvalgKunder, QStringLiteral("UtvalgKunder"), memKunder);
    Columns(viewUtvalgKunder, {{"Kundenr", "KundeNr"}, {"Navn", "Navn"}, {"Adresse", "Adresse"}, {"Samtykke", "Samtykke"},
                               {"SisteTransaksjon", "SisteTransaksjon"}, {"Kommentar", "Kommentar"}});
    viewUtvalgAnsatte = ListView(tsUtvalg, &grUtvalgAnsatte, QStringLiteral("UtvalgAnsatte"), memAnsatte);
    Columns(viewUtvalgAnsatte, {{"AnsattNr", "AnsattNr"}, {"Avdelingsnummer", "Avdelingsnummer"}, {"Avdeling", "Avdeling"},
                                {"Navn", "Navn"}, {"Aktiv", "Aktiv"}, {"AnsattDato", "AnsattDato"},
                                {"SluttetDato", "SluttetDato"}, {"Kommentar", "Kommentar"}});
    box->addWidget(grUtvalgKunder, 1);
    box->addWidget(grUtvalgAnsatte, 1);
    actFjernMerkede = new QAction(QStringLiteral("Fjern fra utvalget"), tsUtvalg);
    actFjernMerkede->setObjectName(QStringLiteral("actFjernMerkede"));
    actFjernMerkede->setShortcut(QKeySequence::Delete);
    // One action serves both grids. With this context the Delete key works while the focus is in
    // one of them and leaves the rest of the window alone.
    actFjernMerkede->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grUtvalgKunder->addAction(actFjernMerkede);
    grUtvalgAnsatte->addAction(actFjernMerkede);
    connect(actFjernMerkede, &QAction::triggered, this, ostrel::ui::Guarded([this] { FjernMerkede(); }));

    pbFremdrift = new QProgressBar(tsUtvalg);
    pbFremdrift->setObjectName(QStringLiteral("pbFremdrift"));
    pbFremdrift->setVisible(false);
    box->addWidget(pbFremdrift);
    btnAnonymiser = new QPushButton(QStringLiteral("Annonymiser!"), tsUtvalg);
    btnAnonymiser->setObjectName(QStringLiteral("btnAnonymiser"));
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), tsUtvalg);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(btnAnonymiser);
    buttons->addWidget(btnAvbryt);
    buttons->addStretch();
    box->addLayout(buttons);
    connect(btnAnonymiser, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Anonymiser(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Avbryt(); }));
    pcPersondata->addTab(tsUtvalg, QStringLiteral("Utvalg"));
    // Opened by Velg once there is a selection to show.
    pcPersondata->setTabEnabled(pcPersondata->indexOf(tsUtvalg), false);
}

void TfrmVedlikeholdePersondata::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    FormPrimaryId.clear();
    pcPersondata->setCurrentWidget(tsKunder);
    // Started by hand, because the first page is normally current already and setting it again
    // emits no change for PageChanged to act on.
    lesKunder->Start();
}

// Runs on each change of page and is also called by AvsluttUtvalg. It first drops a selection the
// user walks away from, then reads the list of the page shown anew. The Utvalg page itself loads
// nothing.
void TfrmVedlikeholdePersondata::PageChanged(int index)
{
    QWidget* page = pcPersondata->widget(index);
    if (page != tsUtvalg && !FIArbeid && FUtvalg != TUtvalg::Ingen) {
        // Leaving the selection drops it.
        Utvalg()->Close();
        // Must come after the Close, as Utvalg() chooses the dataset by this value.
        FUtvalg = TUtvalg::Ingen;
        pcPersondata->setTabEnabled(pcPersondata->indexOf(tsUtvalg), false);
    }
    if (page == tsKunder) {
        lesKunder->Start();
    } else if (page == tsAnsatte) {
        // Closing first makes the open read the rows again, so changes made since the last visit
        // show.
        qryAnsatte->Close();
        qryAnsatte->Open();
    } else if (page == tsBrukere) {
        qryBrukere->Close();
        qryBrukere->Open();
    }
}

// Also gives memKunder when there is no selection, so the callers test FUtvalg beforehand.
TDataSet* TfrmVedlikeholdePersondata::Utvalg() const
{
    return FUtvalg == TUtvalg::Ansatte ? memAnsatte : memKunder;
}

void TfrmVedlikeholdePersondata::AnonymiserKunder()
{
    Velg(viewKunder, memKunder, TUtvalg::Kunder);
}

void TfrmVedlikeholdePersondata::AnonymiserAnsatte()
{
    Velg(viewAnsatte, memAnsatte, TUtvalg::Ansatte);
}

// Copies the marked rows of a list into mem and shows them on the Utvalg page. Both selection
// datasets are closed first, so nothing of an earlier selection comes along. A closed or empty
// source counts as nothing marked and ends in the message below, with the page unchanged.
void TfrmVedlikeholdePersondata::Velg(TGridView* view, TDataSet* mem, TUtvalg kind)
{
    TDataSet* source = view->DataSet();
    const QList<int> records = source && source->Active() && !source->IsEmpty() ? view->SelectedRecords() : QList<int>();
    memKunder->Close();
    memAnsatte->Close();
    mem->Open();
    const QList<TField*> target = mem->Fields();
    for (int record : records) {
        mem->Append();
        // The displayed values in column order, the key first.
        for (int i = 0; i + 1 < target.size() && i < source->FieldCount(); ++i) {
            const QVariant v = source->CellValue(record, i);
            // Turns values into display text where needed: true becomes "Ja", 5 March 2018 becomes
            // "05.03.2018", and a customer number passes unchanged.
            target[i]->SetValue(v.typeId() == QMetaType::Bool ? QVariant(v.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nei"))
                                : v.typeId() == QMetaType::QDate ? QVariant(v.toDate().toString(QStringLiteral("dd.MM.yyyy")))
                                                                 : v);
        }
        // Doubles as a marker: Anonymiser removes the rows that still hold this text after its
        // run, so the two must agree.
        mem->FieldByName(QStringLiteral("Kommentar"))->SetValue(QStringLiteral("Slettes"));
        mem->Post();
    }
    if (mem->IsEmpty()) {
        mem->Close();
        ShowInformation(QStringLiteral("Du må først velge hvilke poster du vil slette."));
        return;
    }
    mem->First();
    // Taken before the page changes; AvsluttUtvalg goes back to it.
    FForrigeSide = pcPersondata->currentIndex();
    FUtvalg = kind;
    lblUtvalg->setText(kind == TUtvalg::Kunder ? QStringLiteral("Anonymisere følgende personkunder?")
                                               : QStringLiteral("Anonymisere følgende ansatte?"));
    grUtvalgKunder->setVisible(kind == TUtvalg::Kunder);
    grUtvalgAnsatte->setVisible(kind == TUtvalg::Ansatte);
    FIArbeid = true;
    pcPersondata->setTabEnabled(pcPersondata->indexOf(tsUtvalg), true);
    pcPersondata->setCurrentWidget(tsUtvalg);
    FIArbeid = false;
}

void TfrmVedlikeholdePersondata::FjernMerkede()
{
    if (FUtvalg == TUtvalg::Ingen)
        return;
    TDataSet* mem = Utvalg();
    TGridView* view = FUtvalg == TUtvalg::Kunder ? viewUtvalgKunder : viewUtvalgAnsatte;
    QList<int> records = view->SelectedRecords();
    // From the highest down, because a delete moves up the rows after it: of 1 and 3, deleting 1
    // first would turn 3 into 2.
    std::sort(records.begin(), records.end(), std::greater<int>());
    for (int record : records) {
        // Marked records count from 0, record numbers from 1.
        mem->SetRecNo(record + 1);
        mem->Delete();
    }
}

// Needs a live selection, as Utvalg() is asked before FUtvalg is reset. The list page is made
// current before the Utvalg tab is disabled, since Qt leaves a current tab that gets disabled and
// would choose the next one itself.
void TfrmVedlikeholdePersondata::AvsluttUtvalg()
{
    Utvalg()->Close();
    FUtvalg = TUtvalg::Ingen;
    FIArbeid = true;
    pcPersondata->setCurrentIndex(FForrigeSide);
    pcPersondata->setTabEnabled(pcPersondata->indexOf(tsUtvalg), false);
    FIArbeid = false;
    // Reads the list again, so it shows what the run has changed.
    PageChanged(pcPersondata->currentIndex());
}

void TfrmVedlikeholdePersondata::Avbryt()
{
    if (FUtvalg != TUtvalg::Ingen)
        AvsluttUtvalg();
}

// The paths are collected before the database function runs, as the document rows can't be counted
// on afterwards. The files go last, so an exception from dbo.SlettKunde leaves them in place.
// Files that can't be removed are reported in a message and not thrown, so the customer still
// counts as done in Anonymiser.
void TfrmVedlikeholdePersondata::AnonymiserKunde(int kuId)
{
    const QString folder = dmDataModul->SettingValue(QStringLiteral("In_DokumentSti")).toString();
    QStringList files;
    {
        TDataSet docs(nullptr, QStringLiteral("qrySlettDokumenter"));
        docs.SetConnectionName(kMainConnection);
        docs.SetSQL(QString::fromUtf8(kDokumenterSql));
        docs.ParamByName(QStringLiteral("Ku_ID")).SetValue(kuId);
        docs.Open();
        for (docs.First(); !docs.Eof(); docs.Next())
            files << docs.FieldByName(QStringLiteral("D_Sti"))->AsString();
    }
    TDataSet::Exec(kMainConnection, QStringLiteral("select dbo.SlettKunde(:Ku_ID)"), {{QStringLiteral("Ku_ID"), kuId}});
    QStringList failed;
    for (const QString& sti : files) {
        // An empty result means the path is refused. A file that no longer exists is no failure;
        // one that exists but can't be removed is reported by its full path.
        const QString file = ostrel::customers::PersondataDokumentFil(folder, sti);
        if (file.isEmpty()) {
            failed << sti; // outside the archive: left for someone to look at
        } else if (QFile::exists(file) && !QFile::remove(file)) {
            failed << file;
        }
    }
    if (!failed.isEmpty())
        ShowError(QString(), ostrel::customers::PersondataFilFeilTekst(failed));
}

// Works through the selection in two passes: the first runs the database function for each row and
// notes errors in Kommentar, the second deletes the rows that went well. No rows are deleted in
// the first pass, so the row numbers and the progress range hold throughout. The question has No
// as its default.
void TfrmVedlikeholdePersondata::Anonymiser()
{
    if (FUtvalg == TUtvalg::Ingen)
        return;
    const bool kunder = FUtvalg == TUtvalg::Kunder;
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      kunder ? QStringLiteral("Er du sikker på at du vil anonymisere kundedata for kundene i utvalget?")
                             : QStringLiteral("Er du sikker på at du vil anonymisere persondata for de ansatte i utvalget?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    TDataSet* mem = Utvalg();
    TGridView* view = kunder ? viewUtvalgKunder : viewUtvalgAnsatte;
    try {
        pbFremdrift->setRange(0, mem->RecordCount());
        pbFremdrift->setValue(0);
        pbFremdrift->setVisible(true);
        view->BeginUpdate();
        for (int row = 1; row <= mem->RecordCount(); ++row) {
            mem->SetRecNo(row);
            QString comment = QStringLiteral("Slettes");
            // Caught for each row, so one failure doesn't stop the rows after it.
            try {
                if (kunder) {
                    AnonymiserKunde(mem->FieldByName(QStringLiteral("Kundenr"))->AsInteger());
                } else {
                    TDataSet::Exec(kMainConnection, QStringLiteral("select dbo.AnonymiserInternkundeAnsatt(:Id)"),
                                   {{QStringLiteral("Id"), mem->FieldByName(QStringLiteral("AnsattNr"))->AsString()}});
                }
            } catch (const Exception& e) {
                comment = e.Message().left(100);
            }
            if (comment != QLatin1String("Slettes")) {
                mem->Edit();
                mem->FieldByName(QStringLiteral("Kommentar"))->SetValue(comment);
                mem->Post();
            }
            pbFremdrift->setValue(row);
            // Lets the progress bar repaint during the loop. User input is held back, so nobody
            // can change page, remove rows or press the button again halfway.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // What went is dropped; the failed rows stay with their messages.
        for (int row = mem->RecordCount(); row >= 1; --row) {
            // Counting down keeps the numbers of the rows still to visit unchanged after a delete.
            mem->SetRecNo(row);
            if (mem->FieldByName(QStringLiteral("Kommentar"))->AsString() == QLatin1String("Slettes"))
                mem->Delete();
        }
        view->EndUpdate();
        view->ApplyBestFit();
        pbFremdrift->setVisible(false);
    } catch (const Exception& e) {
        // Matches the BeginUpdate on this way out too, or the grid would stay frozen. Errors of a
        // single row don't come here; they are caught in the loop.
        view->EndUpdate();
        pbFremdrift->setVisible(false);
        ShowError(QStringLiteral("Det oppstod en feil: %1").arg(e.Message()));
        return;
    }
    (kunder ? qryKunder : qryAnsatte)->Close();
    // The source list was closed just above because its rows are out of date. Rows that failed
    // keep the Utvalg page open with their messages; with none left, the window goes back to the
    // list.
    if (mem->IsEmpty())
        AvsluttUtvalg();
}

// Serves both the button and the menu. ID and name are copied before the question, so the user
// confirms exactly the ID that is sent to the database. If the call throws, the list is not read
// again.
void TfrmVedlikeholdePersondata::SlettBruker()
{
    if (!qryBrukere->Active() || qryBrukere->IsEmpty())
        return;
    const QString id = qryBrukere->FieldByName(QStringLiteral("An_ID"))->AsString();
    const QString navn = qryBrukere->FieldByName(QStringLiteral("An_Navn"))->AsString();
    if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Er du sikker på at du vil slette Bruker %1 - %2?").arg(id, navn),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    TDataSet::Exec(kMainConnection, QStringLiteral("select dbo.SlettAnsatt(:Id)"), {{QStringLiteral("Id"), id}});
    qryBrukere->Close();
    qryBrukere->Open();
}

// Works without the Utvalg page: one question, then every inactive employee in the list. The query
// is read anew first, so the Aktiv values are current and not those of an earlier visit.
void TfrmVedlikeholdePersondata::AnonymiserInaktiveAnsatte()
{
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Dette vil Anonymisere alle butikkansatte som er satt inaktiv. Er du helt sikker på at du vil Anonymisere?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    qryAnsatte->Close();
    qryAnsatte->Open();
    // The numbers are gathered before the first call, so the query isn't being walked while its
    // rows change. Employees with no value in Ika_Aktiv are included, as kAnsatteSql shows them as
    // inactive.
    QStringList ids;
    for (qryAnsatte->First(); !qryAnsatte->Eof(); qryAnsatte->Next())
        if (!qryAnsatte->FieldByName(QStringLiteral("Aktiv"))->AsBoolean())
            ids << qryAnsatte->FieldByName(QStringLiteral("AnsattNr"))->AsString();
    // Errors are not caught for each row here: the first one ends the run and leaves the remaining
    // employees as they were.
    for (const QString& id : ids)
        TDataSet::Exec(kMainConnection, QStringLiteral("select dbo.AnonymiserInternkundeAnsatt(:Id)"), {{QStringLiteral("Id"), id}});
    qryAnsatte->Close();
    qryAnsatte->Open();
}
