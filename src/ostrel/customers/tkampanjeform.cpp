/*
 * Edits campaigns and shows, on four pages below the record, the customers, sales statistics,
 * referers and orders of the current one. qryKampanje leads: when its current row changes or its
 * rows are reset, the calculated result is blanked and Pages loads a list for the new key. KaId()
 * is the gate for nearly everything, since its null value means that there is no saved campaign to
 * work on. The actions leave the heavy work to database functions or dialogs and then read the
 * shown page again where the members may have changed.
 */
#include "tkampanjeform.h"

#include "kundegridhelpers.h"
#include "tkampanjeformrules.h"
#include "tkampanjekundeform.h"
#include "tfrmetikettutskrift.h"

#include "core/batchfile.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/valuetext.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using ostrel::customers::AddGridTo;
using ostrel::customers::NewTabPage;
using ostrel::ui::Guarded;

namespace {

// Calculated in the database on request; BeregnResultat reads the four columns by name, so the
// names here and there must agree.
const TStatement kResultat{{.Name = "TKampanjeForm.Resultat",
                            .SQL = "select Antall, Omsetning, Dekningsbidrag, Resultat from dbo.KampanjeResultat(:Ka)",
                            .Params = {{"Ka", TParamType::Integer}}}};
// A select that is run for its effect: the function removes the campaign's customers, and
// SlettAlleKunder ignores the value that comes back.
const TStatement kSlettKunder{{.Name = "TKampanjeForm.SlettKunder", .SQL = "select dbo.KampanjeSlettKunder(:Ka)",
                               .Params = {{"Ka", TParamType::Integer}}}};
// The customer file: the campaign's customers with their postcode place and country name.
const TStatement kKundefil{{.Name = "TKampanjeForm.Kundefil", .SQL = R"(
select l.Kal_Ka_ID, k.Ku_ID, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2, k.Ku_Po_ID,
  (select p.Po_Navn from Poststed p where p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID) as Po_Navn,
  (select la.La_Navn from Land la where la.La_ID = k.Ku_La_ID) as La_Navn
from KampanjeLinje l join Kunde k on k.Ku_ID = l.Kal_Ku_ID
where l.Kal_Ka_ID = :Ka order by k.Ku_ID)",
                            .Params = {{"Ka", TParamType::Integer}}}};

// AntallOrdrer counts every order the customer placed in the campaign's period, whether or not the
// order carries the campaign's ID, so it can differ from the order page. The casts to date drop
// the time of day and make both end days count: with an end date of 31 March, an order from 15:30
// that day is included. The left join keeps customers whose postcode has no match, and coalesce
// keeps the combined text from becoming null for them.
const char* const kKunderSql = R"(
select k.Ku_ID, k.Ku_Navn, btrim(coalesce(k.Ku_Po_ID, '')) || ' ' || btrim(coalesce(p.Po_Navn, '')) as PostnrOgSted,
  (select count(*) from Ordre o
    where o.Or_Ku_ID = k.Ku_ID and o.Or_Dato::date between ka.Ka_Start::date and ka.Ka_Slutt::date) as AntallOrdrer
from KampanjeLinje l
join Kampanje ka on ka.Ka_ID = l.Kal_Ka_ID
join Kunde k on k.Ku_ID = l.Kal_Ku_ID
left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
where l.Kal_Ka_ID = :Ka
order by k.Ku_ID)";

// Per article group and article of the campaign's orders; the amount takes the ordered
// quantity of orders not yet effectuated (status below 4), else the delivered quantity.
const char* const kStatistikkSql = R"(
select v.Va_Vg_ID as Gruppe, g.Vg_Navn as Gruppenavn, l.Ol_Va_ID as Varenr, v.Va_Navn as Varenavn,
  sum(l.Ol_Levert) as Antall,
  trunc(sum((100 - l.Ol_Rabatt) / 100 * case when o.Or_Status < 4 then l.Ol_Bestilt else l.Ol_Levert end * l.Ol_Pris)) as SumVarerEksMva
from Ordre o
join Ordrelinje l on l.Ol_Or_ID = o.Or_ID
left join Vare v on v.Va_ID = l.Ol_Va_ID
left join Varegruppe g on g.Vg_ID = v.Va_Vg_ID
where o.Or_Ka_ID = :Ka
group by v.Va_Vg_ID, g.Vg_Navn, l.Ol_Va_ID, v.Va_Navn
order by sum(l.Ol_Levert) desc, l.Ol_Va_ID)";

// The two flags test separate bits of Or_Status: 4 gives Effektuert 1 and Fakturert 0, while 12 (4
// + 8) gives 1 for both. An Or_OrdretypeEx that is null or outside 0 to 2 ends as 'Ukjent'. The
// left joins keep orders that have no matching type or sum row; those columns are then empty.
const char* const kOrdreSql = R"(
select o.Or_ID, t.Ort_Navn as Ordretype,
  case o.Or_OrdretypeEx when 0 then 'Forhåndsordre' when 1 then 'Suppleringsordre' when 2 then 'Innkjøpsordre' else 'Ukjent' end as Ordretype2,
  o.Or_Dato, ((o.Or_Status & 4) <> 0)::int as Effektuert, ((o.Or_Status & 8) <> 0)::int as Fakturert,
  o.Or_Fakturanummer, o.Or_Fakturadato, s.SumEksMva, s.SumInklMva
from Ordre o
left join Ordretype t on t.Ort_ID = o.Or_Ordretype
left join vOrdresum s on s.vOl_Or_Id = o.Or_ID
where o.Or_Ka_ID = :Ka
order by o.Or_ID)";

// Builds the upper half of the window and an empty tab widget, and stores in the form the widgets
// that its methods use later. The remaining fields are reached only through their object name and
// column property, so they have no member in the form.
struct TKampanjeUi {
    TKampanjeForm* Form;
    void setupUi(QWidget* page)
    {
        page->setWindowTitle(QStringLiteral("Kampanje"));
        auto* layout = new QVBoxLayout(page);
        auto* top = new QHBoxLayout;
        layout->addLayout(top);
        auto* fields = new QFormLayout;
        top->addLayout(fields, 2);
        // The property names the column of qryKampanje that the widget belongs to, so it must
        // match the select list exactly. The widget is returned so that it can be created, named
        // and added to the layout in one expression.
        const auto bind = [](QWidget* w, const char* name, const char* field) {
            w->setObjectName(QLatin1String(name));
            w->setProperty(ostrel::ui::kDataFieldProperty, QLatin1String(field));
            return w;
        };
        auto* id = new QLineEdit(page);
        // The number is drawn by OnNewRecord when a record is begun and is the row's key, so the
        // user can read it but not type it.
        id->setReadOnly(true);
        fields->addRow(QStringLiteral("ID"), bind(id, "edtKa_ID", "Ka_ID"));
        Form->edtKa_Beskrivelse = new QLineEdit(page);
        Form->edtKa_Beskrivelse->setMaxLength(255);
        fields->addRow(QStringLiteral("Beskrivelse"), bind(Form->edtKa_Beskrivelse, "edtKa_Beskrivelse", "Ka_Beskrivelse"));
        fields->addRow(QStringLiteral("Start"), bind(new QDateEdit(page), "deKa_Start", "Ka_Start"));
        fields->addRow(QStringLiteral("Slutt"), bind(new QDateEdit(page), "deKa_Slutt", "Ka_Slutt"));
        fields->addRow(QString(), bind(new QCheckBox(QStringLiteral("Aktiv"), page), "chkKa_Aktiv", "Ka_Aktiv"));
        auto* info = new QLineEdit(page);
        info->setMaxLength(255);
        fields->addRow(QStringLiteral("Info"), bind(info, "edtKa_Info", "Ka_Info"));

        auto* resultat = new QGroupBox(QStringLiteral("Resultat"), page);
        resultat->setObjectName(QStringLiteral("gbResultat"));
        auto* r = new QFormLayout(resultat);
        r->addRow(QStringLiteral("Kostnader"), bind(new QLineEdit(resultat), "edtKa_Kostnader", "Ka_Kostnader"));
        // These labels get no column property because their figures are not columns of the
        // campaign row: BeregnResultat fills them and ClearResult empties them.
        const auto label = [resultat](const char* name) {
            auto* l = new QLabel(resultat);
            l->setObjectName(QLatin1String(name));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return l;
        };
        r->addRow(QStringLiteral("Omsetning"), Form->lblOmsetning = label("lblOmsetning"));
        r->addRow(QStringLiteral("Dekningsbidrag"), Form->lblDekningsbidrag = label("lblDekningsbidrag"));
        r->addRow(QStringLiteral("Resultat"), Form->lblResultat = label("lblResultat"));
        r->addRow(QStringLiteral("Antall ordre"), Form->lblAntallOrdre = label("lblAntallOrdre"));
        Form->btnBeregnResultat = new QPushButton(QStringLiteral("Beregn resultat"), resultat);
        Form->btnBeregnResultat->setObjectName(QStringLiteral("btnBeregnResultat"));
        r->addRow(QString(), Form->btnBeregnResultat);
        top->addWidget(resultat, 1);

        // Left without pages here; BuildBottom adds them once setupUi has run.
        Form->pcBottom = new QTabWidget(page);
        Form->pcBottom->setObjectName(QStringLiteral("pcBottom"));
        layout->addWidget(Form->pcBottom, 1);
    }
};


} // namespace

TKampanjeForm::TKampanjeForm()
{
    // The sets are picked out of the returned list by position further down, so a set added or
    // moved here needs its index changed there too.
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryKampanje",
          .SQL = "select Ka_ID, Ka_Beskrivelse, Ka_Start, Ka_Slutt, Ka_Kostnader, Ka_Aktiv, Ka_Info from Kampanje order by Ka_ID",
          .UpdatingTable = "Kampanje",
          .KeyFields = {"Ka_ID"},
          .Events = {.AfterInsert = [this](TDataSet&) {
                         // An insert begun before the window is visible is skipped here; showEvent
                         // sets the focus for that case.
                         if (edtKa_Beskrivelse && edtKa_Beskrivelse->isVisible())
                             edtKa_Beskrivelse->setFocus();
                     },
                     .OnNewRecord = [](TDataSet& d) {
                         // The key is drawn as soon as the record is begun, not when it is saved.
                         // An unsaved campaign therefore already has an ID, and this is why KaId()
                         // looks at the dataset's state as well.
                         d.FieldByName(QStringLiteral("Ka_ID"))->SetValue(dmDataModul->GetID(QStringLiteral("KA_ID")));
                         d.FieldByName(QStringLiteral("Ka_Aktiv"))->SetValue(1);
                     }}},
         {.Name = "qryKunder", .SQL = kKunderSql},
         {.Name = "qryStatistikk", .SQL = kStatistikkSql},
         {.Name = "qryReferer",
          .SQL = "select Kre_Referer, Kre_Ka_Id, Kre_Eksakt from KampanjeReferer where Kre_Ka_Id = :Ka order by Kre_Referer",
          .UpdatingTable = "KampanjeReferer",
          .KeyFields = {"Kre_Referer"},
          .Events = {.BeforeInsert = [this](TDataSet&) {
                         // A referer row points to its campaign through Kre_Ka_Id, and an unsaved
                         // campaign has no row to point to. The exception stops the insert before
                         // OnNewRecord runs.
                         if (KaId().isNull())
                             throw Exception(QStringLiteral("Du må lagre kampanjen før du kan legge til referer"));
                     },
                     .OnNewRecord = [this](TDataSet& d) {
                         // The list selects on this column, so a row without the campaign's ID
                         // would not be found at the next load.
                         d.FieldByName(QStringLiteral("Kre_Ka_Id"))->SetValue(KaId());
                         // A new referer starts with "Må være identisk" switched on.
                         d.FieldByName(QStringLiteral("Kre_Eksakt"))->SetValue(1);
                     }}},
         {.Name = "qryOrdre", .SQL = kOrdreSql}});
    qryKampanje = sets[0];
    qryKunder = sets[1];
    qryStatistikk = sets[2];
    qryReferer = sets[3];
    qryOrdre = sets[4];

    // The order matters: setupUi assigns pcBottom, BuildBottom fills it and creates Pages, and the
    // handlers connected after that use both Pages and the buttons.
    TKampanjeUi ui{this};
    SetupForm(ui);
    SetDescription({.MainDataSet = QStringLiteral("qryKampanje"), .MainTable = QStringLiteral("Kampanje"),
                    .IdFieldname = QStringLiteral("Ka_ID"), .LookupFieldname = QStringLiteral("Ka_Beskrivelse")});
    BuildBottom();

    connect(btnBeregnResultat, &QPushButton::clicked, this, Guarded([this] { BeregnResultat(); }));
    // The old figures belong to the campaign just left, so they are blanked instead of being shown
    // beside the new one until the next calculation.
    connect(qryKampanje, &TDataSet::currentChanged, this, Guarded([this](int) {
                ClearResult();
                Pages->Load(KaId());
                UpdateButtons();
            }));
    // A reset can put other rows under the same position, so it takes the same steps as a move to
    // another row.
    connect(qryKampanje, &TDataSet::dataReset, this, Guarded([this] {
                ClearResult();
                Pages->Load(KaId());
                UpdateButtons();
            }));
    // Beginning, saving or cancelling a new campaign changes what KaId() returns without
    // necessarily moving to another row, so the buttons follow the state too.
    connect(qryKampanje, &TDataSet::stateChanged, this, [this] { UpdateButtons(); });
    // "Slett alle kunder" depends on whether the customer list has rows, which is known only after
    // it has been read.
    connect(qryKunder, &TDataSet::dataReset, this, [this] { UpdateButtons(); });
    // Opened last, so that signals sent while opening find the pages and handlers in place.
    qryKampanje->Open();
}

// Creates the four pages with their grids and menus, and then the page host that decides when each
// list is read. The object names given to NewTabPage are repeated in the page host's list and must
// stay equal, since that is how a page finds its loader.
void TKampanjeForm::BuildBottom()
{
    QWidget* kunder = NewTabPage(pcBottom, "tsKunder", QStringLiteral("Kunder"));
    auto* bar = new QHBoxLayout;
    const auto button = [kunder, bar](const char* name, const QString& text) {
        auto* b = new QPushButton(text, kunder);
        b->setObjectName(QLatin1String(name));
        bar->addWidget(b);
        return b;
    };
    btnLeggTilKunder = button("btnLeggTilKunder", QStringLiteral("Legg kunder til i kampanjen..."));
    btnSlettKunder = button("btnSlettKunder", QStringLiteral("Slett alle kunder fra kampanjen"));
    btnSkrivTilFil = button("btnSkrivTilFil", QStringLiteral("Skriv til fil..."));
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("Antall kunder: "), kunder));
    lblAntallKunder = new QLabel(QStringLiteral("0"), kunder);
    lblAntallKunder->setObjectName(QStringLiteral("lblAntallKunder"));
    bar->addWidget(lblAntallKunder);
    // The cast is unchecked and relies on NewTabPage giving the page a QVBoxLayout. The button row
    // is added before the grid so that it stands above it.
    static_cast<QVBoxLayout*>(kunder->layout())->addLayout(bar);
    viewKunder = AddGridTo(kunder, "grdKunder", "viewKunder", qryKunder,
                         {{"Ku_ID", "Kundenr"}, {"Ku_Navn", "Navn"}, {"PostnrOgSted", "Postnr og sted"}, {"AntallOrdrer", "Antall ordrer"}});
    connect(btnLeggTilKunder, &QPushButton::clicked, this, Guarded([this] { LeggTilKunder(); }));
    connect(btnSlettKunder, &QPushButton::clicked, this, Guarded([this] { SlettAlleKunder(); }));
    connect(btnSkrivTilFil, &QPushButton::clicked, this, Guarded([this] { SkrivTilFil(); }));

    QWidget* statistikk = NewTabPage(pcBottom, "tsStatistikk", QStringLiteral("Statistikk"));
    viewStatistikk = AddGridTo(statistikk, "grdStatistikk", "viewStatistikk", qryStatistikk,
                             {{"Gruppe", "Gruppe"}, {"Gruppenavn", "Gruppenavn"}, {"Varenr", "Varenr"}, {"Varenavn", "Varenavn"},
                              {"Antall", "Antall"}, {"SumVarerEksMva", "Sum eks. mva"}});
    pmStatistikk = new QMenu(this);
    pmStatistikk->setObjectName(QStringLiteral("pmStatistikk"));
    actLagreExcel = pmStatistikk->addAction(QStringLiteral("Lagre til Excel..."));
    actLagreExcel->setObjectName(QStringLiteral("actLagreExcel"));
    connect(actLagreExcel, &QAction::triggered, this, Guarded([this] { LagreStatistikk(); }));
    viewStatistikk->SetPopupMenu(pmStatistikk);

    QWidget* referer = NewTabPage(pcBottom, "tsReferer", QStringLiteral("Internet referer"));
    auto* note = new QLabel(QStringLiteral("Alle Internettordre med denne referer assosieres med denne kampanjen."), referer);
    referer->layout()->addWidget(note);
    viewReferer = AddGridTo(referer, "grdReferer", "viewReferer", qryReferer,
                          {{"Kre_Referer", "Referer"}, {"Kre_Eksakt", "Må være identisk"}});

    QWidget* ordre = NewTabPage(pcBottom, "tsOrdre", QStringLiteral("Ordre i denne kampanje"));
    viewOrdre = AddGridTo(ordre, "grdOrdre", "viewOrdre", qryOrdre,
                        {{"Or_ID", "Ordrenr."},
                         {"Ordretype", "Ordretype"},
                         {"Ordretype2", "Ordretype 2"},
                         {"Or_Dato", "Ordredato"},
                         {"Effektuert", "Effektuert"},
                         {"Fakturert", "Fakturert"},
                         {"Or_Fakturanummer", "Fakturanr."},
                         {"Or_Fakturadato", "Fakturadato"},
                         {"SumEksMva", "Sum eks. mva."},
                         {"SumInklMva", "Sum inkl. mva."}});
    pmOrdre = new QMenu(this);
    pmOrdre->setObjectName(QStringLiteral("pmOrdre"));
    actApneOrdre = pmOrdre->addAction(QStringLiteral("Åpne ordre"));
    actApneOrdre->setObjectName(QStringLiteral("actApneOrdre"));
    connect(actApneOrdre, &QAction::triggered, this, Guarded([this] { ApneOrdre(); }));
    // The state is worked out each time the menu opens, because the order list is closed when its
    // page is left and may be empty for the next campaign.
    connect(pmOrdre, &QMenu::aboutToShow, this, [this] { actApneOrdre->setEnabled(qryOrdre->Active() && !qryOrdre->IsEmpty()); });
    viewOrdre->SetPopupMenu(pmOrdre);

    // Each list reads its campaign when its page is shown; the hidden ones read nothing.
    const auto reopen = [](TDataSet* d) {
        // Closing first lets the new parameter value take effect in a fresh read. Without a saved
        // campaign the value is -1, which matches no row as long as no campaign has that ID: the
        // list is then open but empty. Moving from campaign 12 to a new record thus replaces 12
        // with -1 and clears the old rows from the grid.
        return [d](QWidget*, const QVariant& ka) {
            d->Close();
            d->ParamByName(QStringLiteral("Ka")).SetValue(ka.isNull() ? QVariant(-1) : ka);
            d->Open();
        };
    };
    // For the read-only lists that nothing outside their own page needs: their rows are dropped
    // when the page is left and read again at the next visit.
    const auto close = [](TDataSet* d) { return [d](QWidget*) { d->Close(); }; };
    // The pages differ in what happens on leaving. The customer list has no Leave step and stays
    // open, as the count label and the delete button look at it. The referer list can be edited,
    // so a row being edited is brought to an end before the page is left, and its dataset is made
    // known to the host.
    Pages = new TRecordPageHost(pcBottom,
                                {{.Page = QStringLiteral("tsKunder"), .Load = reopen(qryKunder)},
                                 {.Page = QStringLiteral("tsStatistikk"), .Load = reopen(qryStatistikk), .Leave = close(qryStatistikk)},
                                 {.Page = QStringLiteral("tsReferer"),
                                  .Load = reopen(qryReferer),
                                  .Leave = [this](QWidget*) { qryReferer->CheckBrowseMode(); },
                                  .DataSet = [this](QWidget*) { return qryReferer; }},
                                 {.Page = QStringLiteral("tsOrdre"), .Load = reopen(qryOrdre), .Leave = close(qryOrdre)}});
    // Asked for the key when it is needed, so that Reload(), which takes no argument, uses the
    // campaign that is current at that moment.
    Pages->SetKeySource([this] { return KaId(); });
    // Follows each reset of the list, and shows 0 when it is closed.
    connect(qryKunder, &TDataSet::dataReset, this,
            [this] { lblAntallKunder->setText(QString::number(qryKunder->Active() ? qryKunder->RecordCount() : 0)); });
}

void TKampanjeForm::showEvent(QShowEvent* event)
{
    TfrmGenericMDIForm::showEvent(event);
    // The focus is set from a zero timer, after the show event has been handled, so that the focus
    // given during showing does not override it. The edit is also the timer's context object: if
    // it is destroyed first, the call is dropped.
    if (qryKampanje->State() == TDataSetState::dsInsert)
        QTimer::singleShot(0, edtKa_Beskrivelse, [e = edtKa_Beskrivelse] { e->setFocus(); });
}

// Returns the current campaign's ID, or null when the dataset is closed, empty or inserting. The
// last test is needed because OnNewRecord has already filled Ka_ID: a new record may show 57 in
// the ID field while this still returns null, and lists and actions treat it as no campaign.
QVariant TKampanjeForm::KaId() const
{
    if (!qryKampanje->Active() || qryKampanje->IsEmpty() || qryKampanje->State() == TDataSetState::dsInsert)
        return {};
    return qryKampanje->FieldByName(QStringLiteral("Ka_ID"))->Value();
}

// Adds its own requirement to those of the base class. The text is trimmed first, so a description
// of spaces counts as empty; the edit is passed along to tie the fault to its field.
void TKampanjeForm::CheckRecord(TFaultCollector& faults)
{
    TfrmGenericMDIForm::CheckRecord(faults);
    faults.Check(!qryKampanje->FieldByName(QStringLiteral("Ka_Beskrivelse"))->AsString().trimmed().isEmpty(),
                 QStringLiteral("Beskrivelse må fylles ut."), edtKa_Beskrivelse);
}

// Must run after whatever changes the record, its state or the customer list. Deleting needs both
// a saved campaign and at least one listed customer. "Skriv til fil" is not switched here;
// SkrivTilFil tests the campaign itself.
void TKampanjeForm::UpdateButtons()
{
    const bool saved = !KaId().isNull();
    btnLeggTilKunder->setEnabled(qryKampanje->Active() && qryKampanje->State() != TDataSetState::dsInsert && !qryKampanje->IsEmpty());
    const bool rows = qryKunder->Active() && !qryKunder->IsEmpty();
    btnSlettKunder->setEnabled(saved && rows);
    btnBeregnResultat->setEnabled(saved);
}

void TKampanjeForm::ClearResult()
{
    for (QLabel* l : {lblOmsetning, lblDekningsbidrag, lblResultat, lblAntallOrdre})
        l->clear();
}

// Fills the result labels for the saved campaign; they stay until the current row changes or the
// rows are reset.
void TKampanjeForm::BeregnResultat()
{
    const QVariant ka = KaId();
    if (ka.isNull())
        return;
    // The function calculates from what is stored in the database, so an edit in progress, for
    // instance of the costs, is ended before it is called.
    qryKampanje->CheckBrowseMode();
    const auto r = kResultat.Open({{QStringLiteral("Ka"), ka}});
    // An amount that is null gives a blank label, not a zero, so "nothing to calculate" can be
    // told from a real 0. Other amounts are shown with two decimals.
    const auto money = [&r](const char* f) {
        const TField* field = r->FieldByName(QLatin1String(f));
        return field->IsNull() ? QString() : ostrel::FormatFixed(field->Value(), 2);
    };
    lblAntallOrdre->setText(QString::number(r->FieldByName(QStringLiteral("Antall"))->AsInteger()));
    lblOmsetning->setText(money("Omsetning"));
    lblDekningsbidrag->setText(money("Dekningsbidrag"));
    lblResultat->setText(money("Resultat"));
}

void TKampanjeForm::LeggTilKunder()
{
    // This comes before KaId() on purpose: KaId() is null while a record is being inserted, so the
    // ID can be read only after the dataset has left that state.
    qryKampanje->CheckBrowseMode();
    const QVariant ka = KaId();
    if (ka.isNull())
        return;
    // The dialog has this form as parent, but the unique_ptr deletes it when the method ends, so
    // dialogs do not pile up until the window closes.
    std::unique_ptr<TKampanjeKundeForm> dialog(CreateForm<TKampanjeKundeForm>(this));
    // Only an accepted dialog leads to a new read of the shown page; after a cancel the list
    // stands as it was.
    if (dialog->Execute(ka.toInt()) == TModalResult::mrOk)
        Pages->Reload();
    UpdateButtons();
}

void TKampanjeForm::SlettAlleKunder()
{
    const QVariant ka = KaId();
    if (ka.isNull())
        return;
    // The question comes before the database is touched, and any answer but yes leaves the members
    // alone.
    if (!Confirm(QStringLiteral("Vil du slette alle kunder fra kampanjen ?"), TModalResult::mrNo))
        return;
    kSlettKunder.Value({{QStringLiteral("Ka"), ka}});
    // Only the members went: the campaign itself is as it was, the shown page is read again.
    Pages->Reload();
    UpdateButtons();
}

// Writes one line for each customer in the campaign. The name is asked for before the query, so a
// cancelled dialog costs no read, and the whole text is built in memory before anything is
// written.
void TKampanjeForm::SkrivTilFil()
{
    const QVariant ka = KaId();
    if (ka.isNull())
        return;
    const std::optional<QString> chosen =
        ostrel::ui::Shell().SaveFileName(this, QStringLiteral("Lagre til tekstfil"), QString(), QStringLiteral("Tekstfil (*.txt)"));
    if (!chosen)
        return;
    // The name is passed through the rule in tkampanjeformrules.h, and the result, not the name as
    // chosen, is what gets written.
    const QString fileName = ostrel::customers::KampanjeFilnavn(*chosen);
    const auto rows = kKundefil.Open({{QStringLiteral("Ka"), ka}});
    QString text;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        QStringList fields;
        // The fields go out in the order of the select list in kKundefil, starting with the
        // campaign's ID and ending with the country name. Adding or moving a column there changes
        // the layout of the file.
        for (const TField* f : rows->Fields())
            fields << f->AsString();
        text += ostrel::customers::KampanjeFilLinje(fields);
    }
    // A write that fails leaves the file the user had, not half of the new one.
    ostrel::SaveFileAtOnce(fileName, text.toUtf8());
}

void TKampanjeForm::LagreStatistikk()
{
    // The description becomes the proposed name: "Vårsalg" gives "Vårsalg.XLS". The user can
    // change it in the dialog.
    const QString name = qryKampanje->FieldByName(QStringLiteral("Ka_Beskrivelse"))->AsString() + QStringLiteral(".XLS");
    const std::optional<QString> chosen = ostrel::ui::Shell().SaveFileName(
        this, QStringLiteral("Lagre til Excel"), name, QStringLiteral("Microsoft Excel filer (*.xls)"));
    if (!chosen)
        return;
    std::unique_ptr<TfrmSearchEngineSaveResult> dialog(new TfrmSearchEngineSaveResult(this));
    // The export is given the grid, not the dataset, along with the file name already chosen.
    dialog->Execute(viewStatistikk->Grid(), *chosen);
}

// Opens the current order in its own window. That form is found by its class name as text, so
// renaming the class means changing the string here as well.
void TKampanjeForm::ApneOrdre()
{
    // The menu item is already disabled in these cases; the test also covers a direct call, where
    // there would be no row to take the ID from.
    if (!qryOrdre->Active() || qryOrdre->IsEmpty())
        return;
    TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), qryOrdre->FieldByName(QStringLiteral("Or_ID"))->Value());
}

// Uses the same condition as Print(), so printing is offered only where Print() would do
// something.
bool TKampanjeForm::CanPrint() const
{
    return !KaId().isNull();
}

// Opens the label dialog for the campaign's ID. The null test is repeated here so that a call made
// without asking CanPrint() first does nothing.
void TKampanjeForm::Print()
{
    const QVariant ka = KaId();
    if (ka.isNull())
        return;
    std::unique_ptr<TfrmEtikettUtskrift> dialog(CreateForm<TfrmEtikettUtskrift>(this));
    dialog->Execute(ka.toInt());
}
