/*
 * Builds the extra pages of the purchase-order window and keeps them in step with the order in
 * FBestilling. The constructor builds the pages once; after that OrderChanged sets ticks and tab
 * colours from the order and ends in PageShown, which queries for the page in front. Order fields
 * are set in the data set after FEnsureEdit and wait for the order's save, while tags and letter
 * of credit links are written to the database at once. A typed letter of credit number is held by
 * FRemNummerEndret until PostPending or CancelPending. FSetting tells the code's own ticks from
 * the user's.
 */
#include "bestillingmerinfo.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/valuetext.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/fieldform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QColor>
#include <QGridLayout>
#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace ostrel::purchasing {

namespace {

// The sort order carries meaning: the n-th row becomes item n of lstAvvik and bit n of Be_Avvik,
// counted from 0. The third row is thus bit 2, stored as 4. Sorting by caption instead would
// change what the stored numbers mean.
const TStatement kAvvik{{.Name = "TBestillingForm.Avvik", .SQL = "select Bea_ID, Bea_Caption::text from BestillingAvvik order by Bea_ID"}};
const TStatement kKlausulTekst{{.Name = "TBestillingForm.KlausulTekst", .SQL = "select Klu_Tekst::text from Klausul where Klu_ID = :Klu",
                                .Params = {{"Klu", TParamType::Integer}}}};
const TStatement kAgent{{.Name = "TBestillingForm.Agent",
                         .SQL = "select a.Ag_Navn::text, concat_ws(E'\\n', nullif(btrim(a.Ag_Adr1), ''), nullif(btrim(a.Ag_Adr2), ''), "
                                "nullif(btrim(a.Ag_Adr3), ''))::text, a.Ag_Telefon::text, a.Ag_Telefax::text "
                                "from Leverandor l join Agent a on a.Ag_ID = l.Le_Ag_ID where l.Le_ID = :Le",
                         .Params = {{"Le", TParamType::Integer}}}};
// The campaigns an order can be bought for: its own, and price offers of type 1 that have not
// ended, newest first.
const TStatement kKampanjer{{.Name = "TBestillingForm.Kampanjer", .SQL = R"(select p.Pr_ID,
       concat_ws('  ', p.Pr_ID::text, nullif(btrim(p.Pr_Periode), ''), to_char(p.Pr_FraDato, 'DD.MM.YYYY') || ' - ' || to_char(p.Pr_TilDato, 'DD.MM.YYYY'),
                 nullif(btrim(s.Pst_Beskrivelse), ''))::text
  from Pristilbud p left join PristilbudStatus s on s.Pst_ID = p.Pr_Pst_ID
 where p.Pr_ID = :Pr or (p.Pr_TilDato >= localtimestamp and p.Pr_Type = 1)
 order by p.Pr_FraDato desc nulls last)",
                             .Params = {{"Pr", TParamType::Integer}}}};
// The order's value without cancelled lines, in its currency and in the receiving side's, with
// what is paid and what is left; the rate as the window holds it.
const TStatement kBetaling{{.Name = "TBestillingForm.Betaling", .SQL = R"(with t as (
  select coalesce(sum(l.Bl_Bestilt * l.Bl_Pris), 0) as Total
    from Bestillingslinje l where l.Bl_Be_ID = :Be and l.Bl_Status <> 4),
f as (select coalesce(nullif((select v.Vu_Forhold from Valuta v where v.Vu_ID = :Vu), 0), 1) as Forhold)
select t.Total, t.Total * :Kurs / f.Forhold as ValutaTotal, :Kurs * :Betalt / f.Forhold as BetaltLokal,
       t.Total - :Betalt as RestValuta, (t.Total - :Betalt) * :Kurs / f.Forhold as Rest
  from t, f)",
                            .Params = {{"Be", TParamType::Integer}, {"Vu", TParamType::Text}, {"Kurs", TParamType::Decimal},
                                       {"Betalt", TParamType::Decimal}}}};
// The inner coalesce calls let a shipment with only one of its two costs filled still count: 300
// and null add 300, where a plain sum of the two would be null and drop the 300. The outer one
// turns "no shipments" into 0.
const TStatement kFraktkostnad{{.Name = "TBestillingForm.Fraktkostnad",
                                .SQL = "select coalesce(sum(coalesce(Se_Fraktkostnad, 0) + coalesce(Se_AndreKostnader, 0)), 0) "
                                       "from Sending where Se_Be_ID = :Be",
                                .Params = {{"Be", TParamType::Integer}}}};
// The third column tells whether the order has the tag, so a single query gives both the list and
// its ticks. Only tags of type 1 are listed, at most 32, lowest ID first.
const TStatement kTags{{.Name = "TBestillingForm.Tags",
                        .SQL = "select t.Ta_ID, t.Ta_Navn::text, exists (select 1 from BestillingTag b where b.Bet_Be_ID = :Be and b.Bet_Ta_ID = t.Ta_ID) "
                               "from Tag t where t.Ta_Tat_ID = 1 order by t.Ta_ID limit 32",
                        .Params = {{"Be", TParamType::Integer}}}};
// The two arrays together hold the tags that lstTags lists, split by tick. A tag that kTags leaves
// out, by its type or by the limit, is in neither array.
const TStatement kLagreTags{{.Name = "TBestillingForm.LagreTags", .SQL = "select dbo.BestillingLagreTags(:Be, :Paa, :Av)",
                             .Params = {{"Be", TParamType::Integer}, {"Paa", TParamType::IntegerArray}, {"Av", TParamType::IntegerArray}}}};
// One statement creates the letter of credit and links it to the order, so the link cannot fail
// and leave the letter of credit behind alone. The new ID passes through r to the second insert
// and comes back as the result, which RembursNy uses to find the row.
const TStatement kNyRemburs{{.Name = "TBestillingForm.NyRemburs", .SQL = R"(with r as (
  insert into Remburs (Rem_ID, Rem_Vu_ID, Rem_Lb_ID, Rem_Ik_Ku_ID, Rem_BetalbarVed, Rem_BetalbarDager)
  values (GetID('Rem_ID'), :Vu, :Lb, :Eier, 0, 0) returning Rem_ID)
insert into RembursBestilling (Rb_Rem_ID, Rb_Be_ID) select Rem_ID, :Be from r returning Rb_Rem_ID)",
                             .Params = {{"Vu", TParamType::Text}, {"Lb", TParamType::Integer}, {"Eier", TParamType::Integer},
                                        {"Be", TParamType::Integer}}}};
// Both keys are needed: with Rb_Rem_ID alone, links from other orders to the same letter of credit
// would go too.
const TStatement kSlettRembursLink{{.Name = "TBestillingForm.SlettRembursLink",
                                    .SQL = "delete from RembursBestilling where Rb_Rem_ID = :Rem and Rb_Be_ID = :Be",
                                    .Params = {{"Rem", TParamType::Integer}, {"Be", TParamType::Integer}}}};
// Run after kSlettRembursLink in the same transaction, so this order's link no longer points at
// the row when it is deleted.
const TStatement kSlettRemburs{{.Name = "TBestillingForm.SlettRemburs", .SQL = "delete from Remburs where Rem_ID = :Rem",
                                .Params = {{"Rem", TParamType::Integer}}}};
const TStatement kRemNummer{{.Name = "TBestillingForm.RemNummer", .SQL = "update Remburs set Rem_Nummer = :Nr where Rem_ID = :Rem",
                             .Params = {{"Nr", TParamType::Text}, {"Rem", TParamType::Integer}}}};

// The change log's labels of the header's fields; any other field shows its column's name.
const char* const kEndringsloggSql = R"(select e.Bee_Id, e.Bee_Tidspunkt, e.Bee_Bruker::text as Bee_Bruker, e.Bee_Nyverdi::text as Bee_Nyverdi,
       case lower(e.Bee_Feltnavn)
         when 'be_vu_id' then 'Valutakode' when 'be_lb_id' then 'Leveringsbetingelse' when 'be_bb_id' then 'Betalingsbetingelse'
         when 'be_le_id' then 'Leverandør' when 'be_an_id' then 'Ansatt' when 'be_dato' then 'Dato' when 'be_status' then 'Status'
         when 'be_vu_kurs' then 'Valutakurs' when 'be_ordrebekreftelsedato' then 'Ordrebekreftelse dato'
         when 'be_sendtdato' then 'Faktisk skipet' when 'be_sendtdato2' then 'Faktisk skipet 2' when 'be_sendtdato3' then 'Faktisk skipet 3'
         when 'be_prislappersendtdato' then 'Artwork sendt' when 'be_innstikksendtdato' then 'Innstikk sendt'
         when 'be_skipningsdato' then 'Skipningsdato s/c' when 'be_skipningsdato2' then 'Skipningsdato s/c 2'
         when 'be_skipningsdato3' then 'Skipningsdato s/c 3' when 'be_m3' then 'M3'
         else e.Bee_Feltnavn::text end as Feltnavn
  from BestillingEndring e
 where e.Bee_Be_Id = :Be
 order by e.Bee_Tidspunkt desc, e.Bee_Id desc)";

// Pages appear in the order of these calls, since addTab appends. The object name is set before
// the page is added.
QWidget* NewPage(QTabWidget* pages, const char* name, const QString& caption)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, caption);
    return page;
}

QLabel* NamedLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Midnight of the current day, so a date set by a tick carries no time of day.
QDateTime Today()
{
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

} // namespace

// The order of the calls is the order of the tabs. BuildOppfolging must also come before
// BuildArtwork: both append to Oppfolging, and the label list in BuildOppfolging counts editors
// from the first box on.
TBestillingMerInfo::TBestillingMerInfo(QWidget* window, QTabWidget* pages, QTabWidget* topPages, TDataSet* bestilling,
                                       std::function<void()> ensureEdit)
    : QObject(window), Pages(pages), TopPages(topPages), FWindow(window), FBestilling(bestilling), FEnsureEdit(std::move(ensureEdit))
{
    BuildOppfolging();
    BuildArtwork();
    BuildRemburs();
    BuildFrakt();
    BuildAvvik();
    BuildKlausul();
    BuildAgent();
    BuildKampanje();
    BuildBetaling();
    BuildEdi();
    tsInbound = NewPage(Pages, "tsInbound", QStringLiteral("Inbound"));
    TFieldForm(tsInbound, QStringLiteral("Bestilling")).Memo(QStringLiteral("Be_InfoInbound"), QStringLiteral("Kommentar/diverse informasjon:"), QWIDGETSIZE_MAX);
    BuildTags();
    BuildEndringslogg();
    // Connected after the pages are built: adding the first page to an empty QTabWidget already
    // emits currentChanged, and PageShown uses widgets and queries, such as qryRemburs, that would
    // not exist yet.
    connect(Pages, &QTabWidget::currentChanged, this, Guarded([this](int) { PageShown(); }));
}

int TBestillingMerInfo::BeId() const
{
    // -1 means there is no order to work on: the data set is closed or empty, or Be_ID is still
    // null. RembursNy and TagsToggled write nothing in that case; the loading methods bind -1 as
    // the order's ID.
    if (!FBestilling->Active() || FBestilling->IsEmpty())
        return -1;
    const QVariant id = FBestilling->FieldByName(QStringLiteral("Be_ID"))->Value();
    return id.isNull() ? -1 : id.toInt();
}

// --- follow-up ----------------------------------------------------------------------------------

QCheckBox* TBestillingMerInfo::AddBox(QWidget* page, const char* name, const QString& caption, const QStringList& dates, const QStringList& hints)
{
    // The page must already have a QVBoxLayout, because the cast gives null for any other layout
    // and the row is added through it further down.
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    auto* row = new QHBoxLayout;
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QLatin1String(name));
    row->addWidget(box);
    TOppfolgingBox b{.Box = box, .Dates = dates};
    for (int i = 0; i < dates.size(); ++i) {
        auto* edit = new QLineEdit(page);
        edit->setObjectName(QStringLiteral("edt") + dates.at(i));
        // The two properties name the column and the data set the editor belongs to; no text is
        // put into the editor here.
        edit->setProperty("dataField", dates.at(i));
        edit->setProperty("dataSet", QStringLiteral("Bestilling"));
        // The hints may be fewer than the dates, or none, as for the boxes built in the loop of
        // BuildOppfolging.
        if (i < hints.size())
            edit->setToolTip(hints.at(i));
        row->addWidget(edit);
        b.Editors << edit;
    }
    row->addStretch();
    layout->addLayout(row);
    // The box's position, taken before the append, is what the click handler captures. A reference
    // to b or to the list's element would not do, as b ends with this method and the list may move
    // its elements when it grows. Elements must therefore keep their places once added.
    const int index = Oppfolging.size();
    Oppfolging << b;
    connect(box, &QCheckBox::toggled, this, Guarded([this, index](bool on) { BoxClicked(index, on); }));
    return box;
}

void TBestillingMerInfo::BuildOppfolging()
{
    tsOppfolging = NewPage(Pages, "tsOppfolging", QStringLiteral("Oppfølging"));
    // The layout installs itself on the page through its parent argument. It has to be there
    // before the first AddBox, which fetches it from the page.
    new QVBoxLayout(tsOppfolging);
    AddBox(tsOppfolging, "chkOrdrebekreftelse", QStringLiteral("Ordrebekr. godkjent"),
           {QStringLiteral("Be_OrdrebekreftelseDato"), QStringLiteral("Be_OrdrebekreftelseDato_Rev1"), QStringLiteral("Be_OrdrebekreftelseDato_Rev2")},
           {QString(), QStringLiteral("Dato for første revisjon av ordrebekreftelsen"), QStringLiteral("Dato for andre revisjon av ordrebekreftelsen")});
    const struct {
        const char* name;
        const char* caption;
        const char* column;
    } boxes[] = {{"chkFaktiskSkipet", "Faktisk skipet", "Be_SendtDato"},
                 {"chkSkipningsdato", "Skipningsdato s/c", "Be_Skipningsdato"},
                 {"chkOrigDokMottatt", "Orig. dok. mottatt", "Be_OriginalDokumentMottatt"},
                 {"chkFakturaForfall", "Faktura forfallsdato", "Be_FakturaForfallsdato"},
                 {"chkBlSendtSpeditor", "B/L sendt speditør", "Be_BL_SendtSpeditoer"}};
    // Each column name is the first of three: Be_SendtDato gives Be_SendtDato, Be_SendtDato2 and
    // Be_SendtDato3. The order confirmation stands apart above because its later dates end in
    // _Rev1 and _Rev2.
    for (const auto& b : boxes) {
        const QString c = QLatin1String(b.column);
        AddBox(tsOppfolging, b.name, QString::fromUtf8(b.caption), {c, c + QLatin1Char('2'), c + QLatin1Char('3')}, {});
    }
    qobject_cast<QVBoxLayout*>(tsOppfolging->layout())->addStretch();
    // The dates' change history.
    const QStringList labels{QStringLiteral("Ordrebekreftelse dato"), QString(), QString(), QStringLiteral("Faktisk skipet"),
                             QStringLiteral("Faktisk skipet 2"), QStringLiteral("Faktisk skipet 3"), QStringLiteral("Skipningsdato s/c"),
                             QStringLiteral("Skipningsdato s/c 2"), QStringLiteral("Skipningsdato s/c 3")};
    // Runs on across the boxes and is not reset for each, so it indexes labels directly. With
    // three dates a box, 0 to 2 are the order confirmation's, 3 to 5 "Faktisk skipet" and 6 to 8
    // "Skipningsdato s/c". An empty label, or an index of 9 and up, gives no history menu. A new
    // box among the first three shifts the labels, so both lists must change together.
    int i = 0;
    for (const TOppfolgingBox& b : Oppfolging)
        for (QWidget* editor : b.Editors) {
            if (i < labels.size() && !labels.at(i).isEmpty())
                AddChangeHistoryMenu(editor, labels.at(i));
            ++i;
        }
}

void TBestillingMerInfo::BuildArtwork()
{
    tsArtwork = NewPage(Pages, "tsArtwork", QStringLiteral("Artwork"));
    new QVBoxLayout(tsArtwork);
    AddBox(tsArtwork, "chkArtworkSendt", QStringLiteral("Artwork sendt"), {QStringLiteral("Be_PrislapperSendtDato")}, {});
    // last() is the artwork box only because AddBox has just appended it; no other box may be
    // added in between. The label must equal the text that kEndringsloggSql gives for
    // be_prislappersendtdato, as the log is filtered by that text.
    AddChangeHistoryMenu(Oppfolging.last().Editors.first(), QStringLiteral("Artwork sendt"));
    TFieldForm f(tsArtwork, qobject_cast<QVBoxLayout*>(tsArtwork->layout()), QStringLiteral("Bestilling"));
    f.Text(QStringLiteral("Be_PrislappInfo"), QStringLiteral("Prislapp info:"), 50);
    f.Memo(QStringLiteral("Be_InfoInnkjop"), QStringLiteral("Info fra innkjøp:"), QWIDGETSIZE_MAX);
}

// Reacts to a tick by the user: ticking fills in the box's first date, unticking clears all its
// dates, the second and third included. The editors are shown only while the box is ticked.
void TBestillingMerInfo::BoxClicked(int index, bool ticked)
{
    // OrderChanged ticks the boxes to mirror the order. Without this return, merely moving to
    // another order would put it into edit and could change its dates.
    if (FSetting)
        return;
    const TOppfolgingBox& b = Oppfolging.at(index);
    // Comes before the first field is touched, so the order is in edit when its dates are set or
    // cleared.
    FEnsureEdit();
    if (ticked) {
        TField* first = FBestilling->FieldByName(b.Dates.first());
        // A date already there is kept; only an empty one becomes today.
        if (first->IsNull())
            first->SetValue(Today());
    } else {
        for (const QString& d : b.Dates)
            FBestilling->FieldByName(d)->Clear();
    }
    for (QWidget* e : b.Editors)
        e->setVisible(ticked);
}

// --- letter of credit --------------------------------------------------------------------------

void TBestillingMerInfo::BuildRemburs()
{
    tsRemburs = NewPage(Pages, "tsRemburs", QStringLiteral("Remburs"));
    auto* layout = new QVBoxLayout(tsRemburs);
    // Joins the order's links to their letters of credit. All columns are read-only because
    // changes go through separate statements: kNyRemburs, kRemNummer and the two deletes. The
    // query is built closed; LoadRemburs sets the order and opens it.
    qryRemburs = BuildDataSet(FWindow, {.Name = "qryRembursBestilling",
                                        .SQL = "select b.Rb_Rem_ID, b.Rb_Be_ID, r.Rem_Nummer::text as Rem_Nummer, r.Rem_Belop, r.Rem_BevilgetDato,\n"
                                               "  r.Rem_Skipningsfirst, r.Rem_GyldigTil, r.Rem_Levsted::text as Rem_Levsted\n"
                                               "from RembursBestilling b join Remburs r on r.Rem_ID = b.Rb_Rem_ID\n"
                                               "where b.Rb_Be_ID = :Be order by b.Rb_Rem_ID",
                                        .ReadOnlyFields = {"Rb_Rem_ID", "Rb_Be_ID", "Rem_Nummer", "Rem_Belop", "Rem_BevilgetDato",
                                                           "Rem_Skipningsfirst", "Rem_GyldigTil", "Rem_Levsted"}});
    auto* grid = new TGrid(tsRemburs, QStringLiteral("grdRemburs"));
    viewRemburs = grid->AddView(QStringLiteral("viewRemburs"));
    viewRemburs->AddColumns({{"Rb_Rem_ID", "Remburs id:"}, {"Rem_Nummer", "Nr."}, {"Rem_Belop", "Beløp"}, {"Rem_BevilgetDato", "Åpning"},
                             {"Rem_Skipningsfirst", "Skip.frist"}, {"Rem_GyldigTil", "Gyldig til"}, {"Rem_Levsted", "Leveringssted"}});
    viewRemburs->SetDataSet(qryRemburs);
    layout->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    lblRemburs = NamedLabel(tsRemburs, "lblRemburs");
    lblRemburs->setText(QStringLiteral("Nr."));
    edtRemNummer = new QLineEdit(tsRemburs);
    edtRemNummer->setObjectName(QStringLiteral("edtRemNummer"));
    edtRemNummer->setMaxLength(100);
    row->addWidget(lblRemburs);
    row->addWidget(edtRemNummer, 1);
    btnRembursNy = new QPushButton(QStringLiteral("Ny"), tsRemburs);
    btnRembursNy->setObjectName(QStringLiteral("btnRembursNy"));
    btnRembursVis = new QPushButton(QStringLiteral("Vis"), tsRemburs);
    btnRembursVis->setObjectName(QStringLiteral("btnRembursVis"));
    // Without a registered TRembursForm there is nothing to open, so the button is hidden rather
    // than left without effect.
    btnRembursVis->setVisible(TWindowRegistry::Contains(QStringLiteral("TRembursForm")));
    btnRembursSlett = new QPushButton(QStringLiteral("Slett"), tsRemburs);
    btnRembursSlett->setObjectName(QStringLiteral("btnRembursSlett"));
    for (QPushButton* b : {btnRembursNy, btnRembursVis, btnRembursSlett})
        row->addWidget(b);
    layout->addLayout(row);
    connect(btnRembursNy, &QPushButton::clicked, this, Guarded([this] { RembursNy(); }));
    connect(btnRembursSlett, &QPushButton::clicked, this, Guarded([this] { RembursSlett(); }));
    connect(btnRembursVis, &QPushButton::clicked, this, Guarded([this] {
                if (qryRemburs->Active() && !qryRemburs->IsEmpty())
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TRembursForm"), qryRemburs->FieldByName(QStringLiteral("Rb_Rem_ID"))->Value());
            }));
    // The number shown is the chosen letter of credit's; typing it puts the order into edit,
    // and the order's save writes it.
    connect(qryRemburs, &TDataSet::currentChanged, this, [this] { ShowRemburs(); });
    // textEdited is emitted for typing only, not for setText. ShowRemburs can therefore fill the
    // box without marking the number as changed or putting the order into edit.
    connect(edtRemNummer, &QLineEdit::textEdited, this, Guarded([this] {
                FEnsureEdit();
                FRemNummerEndret = true;
            }));
}

// Brings the number box and the delete button in line with the current row. With no row, or with
// the query closed, the box is emptied and both are disabled, so no number can be typed that has
// no letter of credit to go to.
void TBestillingMerInfo::ShowRemburs()
{
    const bool any = qryRemburs->Active() && !qryRemburs->IsEmpty();
    const QSignalBlocker quiet(edtRemNummer);
    edtRemNummer->setText(any ? qryRemburs->FieldByName(QStringLiteral("Rem_Nummer"))->AsString() : QString());
    edtRemNummer->setEnabled(any);
    btnRembursSlett->setEnabled(any);
}

// Closing and opening again is what makes the query run for the order now in the window.
// ShowRemburs is called directly so that an order without letters of credit also clears the number
// box, whatever the data set signals on opening.
void TBestillingMerInfo::LoadRemburs()
{
    qryRemburs->Close();
    qryRemburs->ParamByName(QStringLiteral("Be")).SetValue(BeId());
    qryRemburs->Open();
    ShowRemburs();
}

// Creates a letter of credit with the order's currency, delivery terms and owner, and links it to
// the order. It does not wait for the order's save, so cancelling the order's edit does not take
// it back.
void TBestillingMerInfo::RembursNy()
{
    if (BeId() < 0)
        return;
    const auto f = [this](const char* n) { return FBestilling->FieldByName(QLatin1String(n))->Value(); };
    const QVariant rem = kNyRemburs.Value({{QStringLiteral("Vu"), f("Be_Vu_ID")}, {QStringLiteral("Lb"), f("Be_Lb_ID")},
                                           {QStringLiteral("Eier"), f("Be_Eier_Ik_Ku_ID")}, {QStringLiteral("Be"), BeId()}});
    LoadRemburs();
    // The reload starts the query afresh, so the new row is looked up by the ID the insert
    // returned and becomes the chosen one.
    qryRemburs->Locate(QStringLiteral("Rb_Rem_ID"), rem);
}

// Asks twice: first whether to remove the link, then whether to delete the letter of credit as
// well. "Yes" to the second removes both and "No" removes the link only, while "Abort" leaves
// everything as it was. Both questions have "No" as their default.
void TBestillingMerInfo::RembursSlett()
{
    if (!qryRemburs->Active() || qryRemburs->IsEmpty())
        return;
    if (!Confirm(QStringLiteral("ønsker du å fjerne tilknytningen til denne rembursen?"), TModalResult::mrNo))
        return;
    const TModalResult also = Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("ønsker du å fjerne rembursen også?"),
                                            {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrNo);
    // mrCancel is not among the buttons offered, but is handled like "Abort", so that nothing but
    // a clear "No" or "Yes" gets as far as deleting.
    if (also == TModalResult::mrAbort || also == TModalResult::mrCancel)
        return;
    const QVariant rem = qryRemburs->FieldByName(QStringLiteral("Rb_Rem_ID"))->Value();
    try {
        // The deletes share one transaction and Commit comes after both. If the letter of credit
        // cannot be deleted, Commit is not reached and the link's removal is not committed on its
        // own.
        TScopedTransaction tx(ostrel::db::kMainConnection);
        kSlettRembursLink.Exec({{QStringLiteral("Rem"), rem}, {QStringLiteral("Be"), BeId()}});
        if (also == TModalResult::mrYes)
            kSlettRemburs.Exec({{QStringLiteral("Rem"), rem}});
        tx.Commit();
    } catch (const Exception& e) {
        // The grid is reloaded before the message, so it shows what the database holds while the
        // user reads the error.
        LoadRemburs();
        ShowError(QStringLiteral("En feil oppsto ved sletting av remburs\n\t") + e.Message());
        return;
    }
    LoadRemburs();
}

// Writes the typed number to the current letter of credit. It does nothing unless a number has
// been typed and the query is open on a row, so it can be called at every save.
void TBestillingMerInfo::PostPending()
{
    if (!FRemNummerEndret || !qryRemburs->Active() || qryRemburs->IsEmpty())
        return;
    kRemNummer.Exec({{QStringLiteral("Nr"), edtRemNummer->text().trimmed()}, {QStringLiteral("Rem"), qryRemburs->FieldByName(QStringLiteral("Rb_Rem_ID"))->Value()}});
    // Cleared only after the update has run: if Exec throws, the number still counts as pending
    // and the next save tries again.
    FRemNummerEndret = false;
    LoadRemburs();
}

// Drops a typed number and puts the stored one back from the row already loaded, without a new
// query.
void TBestillingMerInfo::CancelPending()
{
    if (!FRemNummerEndret)
        return;
    FRemNummerEndret = false;
    if (qryRemburs->Active())
        ShowRemburs();
}

// --- freight, deviations, clause, agent ------------------------------------------------------------

void TBestillingMerInfo::BuildFrakt()
{
    tsFrakt = NewPage(Pages, "tsFrakt", QStringLiteral("Frakt"));
    TFieldForm f(tsFrakt, QStringLiteral("Bestilling"));
    QComboBox* befrakter = f.Lookup(QStringLiteral("Be_Bfr_ID"), QStringLiteral("Befrakter:"), QStringLiteral("Befrakter"));
    auto* open = new QAction(QStringLiteral("Åpne Befrakter..."), befrakter);
    open->setObjectName(QStringLiteral("actAapneBefrakter"));
    open->setVisible(TWindowRegistry::Contains(QStringLiteral("TBefrakterForm")));
    // With this policy Qt builds the context menu from the widget's own actions, so adding the
    // action is enough.
    befrakter->setContextMenuPolicy(Qt::ActionsContextMenu);
    befrakter->addAction(open);
    connect(open, &QAction::triggered, this, Guarded([befrakter] {
                // With no carrier chosen the current data is null, and there is no record to open.
                if (!befrakter->currentData().isNull())
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TBefrakterForm"), befrakter->currentData());
            }));
    f.Lookup(QStringLiteral("Be_Ss_ID"), QStringLiteral("Skipningsted (POL):"), QStringLiteral("Skipningssted"));
    // Port of loading and port of discharge are chosen from the same register, Skipningssted, but
    // stored in separate columns.
    f.Lookup(QStringLiteral("Be_POD_Ss_ID"), QStringLiteral("Ankomststed (POD):"), QStringLiteral("Skipningssted"));
    AddChangeHistoryMenu(f.Text(QStringLiteral("Be_M3"), QStringLiteral("Est. M3:")), QStringLiteral("M3"));
    lblFraktkostnad = NamedLabel(tsFrakt, "lblFraktkostnad");
    lblFraktProsent = NamedLabel(tsFrakt, "lblFraktProsent");
    f.Row(QStringLiteral("Frakt og andre kostnader:"), lblFraktkostnad);
    f.Row(QStringLiteral("% av best. verdi"), lblFraktProsent);
}

void TBestillingMerInfo::BuildAvvik()
{
    tsAvvik = NewPage(Pages, "tsAvvik", QStringLiteral("Avvik"));
    auto* layout = new QVBoxLayout(tsAvvik);
    lstAvvik = new QListWidget(tsAvvik);
    lstAvvik->setObjectName(QStringLiteral("lstAvvik"));
    // Item n stands for bit n of the order's deviations, in the order of the register.
    const auto rows = kAvvik.Open();
    // The register is read once, when the window is built. A deviation added later appears only
    // when the window is opened anew.
    for (rows->First(); !rows->Eof(); rows->Next()) {
        auto* item = new QListWidgetItem(rows->Fields().at(1)->AsString().trimmed(), lstAvvik);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(lstAvvik, 1);
    TFieldForm f(tsAvvik, layout, QStringLiteral("Bestilling"));
    memAvvikKommentar = f.Memo(QStringLiteral("Be_Avvik_Comment"), QStringLiteral("Kommentar:"));
    // Connected after the list is filled, since setCheckState on the new items emits itemChanged
    // and would call AvvikToggled, which puts the order into edit.
    connect(lstAvvik, &QListWidget::itemChanged, this, Guarded([this] { AvvikToggled(); }));
}

// Rebuilds the whole number from the ticks instead of flipping one bit, so it needs no knowledge
// of which item changed. Items 0 and 2 ticked give 1 + 4 = 5.
void TBestillingMerInfo::AvvikToggled()
{
    if (FSetting)
        return;
    qint64 bits = 0;
    for (int i = 0; i < lstAvvik->count() && i < 31; ++i)
        if (lstAvvik->item(i)->checkState() == Qt::Checked)
            bits |= qint64(1) << i;
    FEnsureEdit();
    FBestilling->FieldByName(QStringLiteral("Be_Avvik"))->SetValue(bits);
    // The comment belongs to a deviation, so it can be edited only while at least one is ticked.
    // Its text stays when the last tick goes.
    memAvvikKommentar->setEnabled(bits != 0);
}

void TBestillingMerInfo::BuildKlausul()
{
    tsKlausul = NewPage(Pages, "tsKlausul", QStringLiteral("Klausul"));
    auto* layout = new QVBoxLayout(tsKlausul);
    TFieldForm f(tsKlausul, layout, QStringLiteral("Bestilling"));
    f.Lookup(QStringLiteral("Be_Klu_ID"), QStringLiteral("Klausul:"), QStringLiteral("Klausul"));
    lblKlausulTekst = NamedLabel(tsKlausul, "lblKlausulTekst");
    lblKlausulTekst->setWordWrap(true);
    lblKlausulTekst->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(lblKlausulTekst, 1);
}

// Shows the text of the order's clause. An order without one gets an empty label and no query is
// run.
void TBestillingMerInfo::LoadKlausul()
{
    const QVariant klu = FBestilling->FieldByName(QStringLiteral("Be_Klu_ID"))->Value();
    lblKlausulTekst->setText(klu.isNull() ? QString() : kKlausulTekst.Value({{QStringLiteral("Klu"), klu}}).toString());
}

void TBestillingMerInfo::BuildAgent()
{
    tsAgent = NewPage(Pages, "tsAgent", QStringLiteral("Agent"));
    auto* form = new QFormLayout(tsAgent);
    lblAgentNavn = NamedLabel(tsAgent, "lblAgentNavn");
    lblAgentAdresse = NamedLabel(tsAgent, "lblAgentAdresse");
    lblAgentTelefon = NamedLabel(tsAgent, "lblAgentTelefon");
    lblAgentTelefax = NamedLabel(tsAgent, "lblAgentTelefax");
    form->addRow(QStringLiteral("Agent:"), lblAgentNavn);
    form->addRow(QStringLiteral("Adresse:"), lblAgentAdresse);
    form->addRow(QStringLiteral("Telefon:"), lblAgentTelefon);
    form->addRow(QStringLiteral("Telefaks:"), lblAgentTelefax);
}

void TBestillingMerInfo::LoadAgent()
{
    const auto rows = kAgent.Open({{QStringLiteral("Le"), FBestilling->FieldByName(QStringLiteral("Be_Le_ID"))->Value()}});
    const bool found = rows->Active() && !rows->IsEmpty();
    // The labels stand in the order of kAgent's columns: name, address, telephone, telefax. The
    // loop pairs them by position, so a change in the select must be made here too.
    QLabel* labels[] = {lblAgentNavn, lblAgentAdresse, lblAgentTelefon, lblAgentTelefax};
    for (int i = 0; i < 4; ++i)
        labels[i]->setText(found ? rows->Fields().at(i)->AsString().trimmed() : QString());
}

// --- campaign, payment, EDI -----------------------------------------------------------------------

void TBestillingMerInfo::BuildKampanje()
{
    tsKampanje = NewPage(Pages, "tsKampanje", QStringLiteral("Kampanje"));
    auto* layout = new QVBoxLayout(tsKampanje);
    auto* info = new QLabel(QStringLiteral("Knytt bestillingen til en kampanje som varene kjøpes inn til."), tsKampanje);
    info->setWordWrap(true);
    layout->addWidget(info);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Velg kampanje:"), tsKampanje));
    cbKampanje = new QComboBox(tsKampanje);
    cbKampanje->setObjectName(QStringLiteral("cbKampanje"));
    row->addWidget(cbKampanje, 1);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Bruk Bakcpace for å fjerne kobling til kampanje"), tsKampanje));
    layout->addStretch();
    // activated is emitted only when the user picks an item, so the setCurrentIndex in
    // LoadKampanje does not write to the order. The blank first item has null data and clears the
    // campaign.
    connect(cbKampanje, &QComboBox::activated, this, Guarded([this](int index) {
                FEnsureEdit();
                const QVariant pr = cbKampanje->itemData(index);
                if (pr.isNull())
                    FBestilling->FieldByName(QStringLiteral("Be_Pr_Id"))->Clear();
                else
                    FBestilling->FieldByName(QStringLiteral("Be_Pr_Id"))->SetValue(pr);
            }));
    // Backspace takes the campaign off the order.
    auto* clear = new QAction(cbKampanje);
    clear->setShortcut(Qt::Key_Backspace);
    // Limits the key to the combo box while it has the focus; Backspace keeps its usual meaning in
    // the window's text fields.
    clear->setShortcutContext(Qt::WidgetShortcut);
    cbKampanje->addAction(clear);
    connect(clear, &QAction::triggered, this, Guarded([this] {
                FEnsureEdit();
                FBestilling->FieldByName(QStringLiteral("Be_Pr_Id"))->Clear();
                // Item 0 is the blank line that LoadKampanje puts first. setCurrentIndex does not
                // emit activated, so the field is cleared just once, by the line above.
                cbKampanje->setCurrentIndex(0);
            }));
}

// Fills the list anew for each order, because an order's own campaign is listed even when it has
// ended and would be missing from a list shared by all orders.
void TBestillingMerInfo::LoadKampanje()
{
    const QSignalBlocker quiet(cbKampanje);
    cbKampanje->clear();
    cbKampanje->addItem(QString(), QVariant());
    const QVariant own = FBestilling->FieldByName(QStringLiteral("Be_Pr_Id"))->Value();
    // An order without a campaign binds -1, which leaves the offers that have not ended as the
    // list.
    const auto rows = kKampanjer.Open({{QStringLiteral("Pr"), own.isNull() ? QVariant(-1) : own}});
    for (rows->First(); !rows->Eof(); rows->Next())
        cbKampanje->addItem(rows->Fields().at(1)->AsString(), rows->Fields().at(0)->Value());
    // findData gives -1 when the campaign is not in the list; max turns that into 0, the blank
    // item, so the box does not end up without a current item.
    cbKampanje->setCurrentIndex(own.isNull() ? 0 : std::max(0, cbKampanje->findData(own)));
}

// A table of three rows: value, paid and remaining, with local currency in column 1 and the
// order's currency in column 2. The paid amount in the order's currency is the only cell to type
// in; the others are labels that LoadBetaling fills.
void TBestillingMerInfo::BuildBetaling()
{
    tsBetaling = NewPage(Pages, "tsBetaling", QStringLiteral("Betaling"));
    auto* grid = new QGridLayout(tsBetaling);
    grid->addWidget(new QLabel(QStringLiteral("Lokal valuta"), tsBetaling), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Valuta iht. bestilling"), tsBetaling), 0, 2);
    lblVerdiLokal = NamedLabel(tsBetaling, "lblBetalingVerdiLokal");
    lblVerdiValuta = NamedLabel(tsBetaling, "lblBetalingVerdiValuta");
    lblBetaltLokal = NamedLabel(tsBetaling, "lblBetalingBetaltLokal");
    lblRestLokal = NamedLabel(tsBetaling, "lblBetalingRestLokal");
    lblRestValuta = NamedLabel(tsBetaling, "lblBetalingRestValuta");
    auto* betalt = new QLineEdit(tsBetaling);
    betalt->setObjectName(QStringLiteral("edtBe_BetaltBelopIValuta"));
    betalt->setProperty("dataField", QStringLiteral("Be_BetaltBelopIValuta"));
    betalt->setProperty("dataSet", QStringLiteral("Bestilling"));
    grid->addWidget(new QLabel(QStringLiteral("Bestillingsverdi"), tsBetaling), 1, 0);
    grid->addWidget(lblVerdiLokal, 1, 1);
    grid->addWidget(lblVerdiValuta, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Betalt beløp"), tsBetaling), 2, 0);
    grid->addWidget(lblBetaltLokal, 2, 1);
    grid->addWidget(betalt, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Restbeløp"), tsBetaling), 3, 0);
    grid->addWidget(lblRestLokal, 3, 1);
    grid->addWidget(lblRestValuta, 3, 2);
    grid->setRowStretch(4, 1);
    for (QLabel* l : {lblVerdiLokal, lblVerdiValuta, lblBetaltLokal, lblRestLokal, lblRestValuta})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Amounts are in the order's currency and converted as amount * rate / Vu_Forhold, where a missing
// or zero Vu_Forhold counts as 1. With a value of 1000, 400 paid, rate 950 and Vu_Forhold 100, the
// local value is 9500, paid 3800 and remaining 5700; in the order's currency 600 remain.
void TBestillingMerInfo::LoadBetaling()
{
    const auto f = [this](const char* n) { return FBestilling->FieldByName(QLatin1String(n)); };
    // An empty rate or paid amount is bound as 0, since a null would make the products and
    // differences null as well. Without a rate the local amounts thus come out as 0.
    const QVariant kurs = f("be_vu_kurs")->IsNull() ? QVariant(0) : f("be_vu_kurs")->Value();
    const QVariant betalt = f("Be_BetaltBelopIValuta")->IsNull() ? QVariant(0) : f("Be_BetaltBelopIValuta")->Value();
    const auto rows = kBetaling.Open({{QStringLiteral("Be"), BeId()}, {QStringLiteral("Vu"), f("Be_Vu_ID")->AsString()},
                                      {QStringLiteral("Kurs"), kurs}, {QStringLiteral("Betalt"), betalt}});
    const auto amount = [&rows](int i) { return ostrel::FormatFixed(rows->Fields().at(i)->Value(), 2); };
    // The fields are read by position: 0 value, 1 local value, 2 paid locally, 3 remaining, 4
    // remaining locally. The order follows kBetaling's select, not the layout of the page.
    lblVerdiValuta->setText(amount(0));
    lblVerdiLokal->setText(amount(1));
    lblBetaltLokal->setText(amount(2));
    lblRestValuta->setText(amount(3));
    lblRestLokal->setText(amount(4));
}

// Shows the freight and other costs of the order's shipments, and their share of the order's
// value. Costs of 475 against a local value of 9500 give 475 * 100 / 9500 = 5.00.
void TBestillingMerInfo::LoadFrakt()
{
    const QVariant costs = kFraktkostnad.Value({{QStringLiteral("Be"), BeId()}});
    lblFraktkostnad->setText(ostrel::FormatFixed(costs, 2));
    // The share of the order's value in local currency; none while the order has no value.
    const auto f = [this](const char* n) { return FBestilling->FieldByName(QLatin1String(n)); };
    // Reuses the payment query just for its local value in field 1, so the paid amount does not
    // matter and is bound as 0. The query sums without grouping and always gives one row, which is
    // why the fields are read without asking for one.
    const auto rows = kBetaling.Open({{QStringLiteral("Be"), BeId()}, {QStringLiteral("Vu"), f("Be_Vu_ID")->AsString()},
                                      {QStringLiteral("Kurs"), f("be_vu_kurs")->IsNull() ? QVariant(0) : f("be_vu_kurs")->Value()},
                                      {QStringLiteral("Betalt"), 0}});
    const double value = rows->Fields().at(1)->Value().toDouble();
    // The value is 0 for an order without lines and also when the rate is missing. The label is
    // then left blank, which avoids dividing by zero.
    lblFraktProsent->setText(value == 0 ? QString() : ostrel::FormatFixed(costs.toDouble() * 100 / value, 2));
}

void TBestillingMerInfo::BuildEdi()
{
    tsEdi = NewPage(Pages, "tsEdi", QStringLiteral("EDI"));
    TFieldForm f(tsEdi, QStringLiteral("Bestilling"));
    // These fields show how the sending went and are read-only; the page has no field to type in.
    for (const auto& [column, caption] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Be_FerdigRegistrertDato", "Ferdig registrert:"}, {"Be_EdiSendtDato", "Forsøkt sendt med EDI:"}, {"Be_EdiFeilmeldingDato", "EDI Feilmelding:"}})
        f.Text(QLatin1String(column), QString::fromUtf8(caption))->setReadOnly(true);
    f.Memo(QStringLiteral("Be_EdiFeilmelding"), QString())->setReadOnly(true);
    // Sent to the EDI queue once its window exists.
    btnSendMedEdi = new QPushButton(QStringLiteral("Send med EDI"), tsEdi);
    btnSendMedEdi->setObjectName(QStringLiteral("btnSendMedEdi"));
    btnSendMedEdi->setVisible(TPartRegistry::Contains(QStringLiteral("TSendBestillingMedEdi")));
    f.Row(QString(), btnSendMedEdi);
}

// --- tags ------------------------------------------------------------------------------------------

void TBestillingMerInfo::BuildTags()
{
    tsTags = NewPage(Pages, "tsTags", QStringLiteral("Tags"));
    auto* layout = new QVBoxLayout(tsTags);
    lstTags = new QListWidget(tsTags);
    lstTags->setObjectName(QStringLiteral("lstTags"));
    layout->addWidget(lstTags, 1);
    connect(lstTags, &QListWidget::itemChanged, this, Guarded([this] { TagsToggled(); }));
}

void TBestillingMerInfo::LoadTags()
{
    // Keeps the list silent while it is filled. Otherwise each tick set here would reach
    // TagsToggled, which would save a half-filled list back to the order.
    const QSignalBlocker quiet(lstTags);
    lstTags->clear();
    const auto rows = kTags.Open({{QStringLiteral("Be"), BeId()}});
    for (rows->First(); !rows->Eof(); rows->Next()) {
        auto* item = new QListWidgetItem(rows->Fields().at(1)->AsString().trimmed(), lstTags);
        // The tag's ID travels with its item, so TagsToggled can save by ID and does not depend on
        // the captions.
        item->setData(Qt::UserRole, rows->Fields().at(0)->Value());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(rows->Fields().at(2)->AsBoolean() ? Qt::Checked : Qt::Unchecked);
    }
    // Ticks are saved at once and need an order that is in the database. While a new order is
    // still being inserted the list is therefore locked.
    lstTags->setEnabled(BeId() >= 0 && FBestilling->State() != TDataSetState::dsInsert);
}

// The ticks are written at once, in one batch for every tag, not with the order's save.
void TBestillingMerInfo::TagsToggled()
{
    if (BeId() < 0)
        return;
    // Each listed tag goes into one of the two lists. With tags 3, 5 and 8 shown and only 5
    // ticked, on holds 5 and off holds 3 and 8; unticked tags are sent too, so that a removed tick
    // is saved.
    QList<int> on, off;
    for (int i = 0; i < lstTags->count(); ++i)
        (lstTags->item(i)->checkState() == Qt::Checked ? on : off) << lstTags->item(i)->data(Qt::UserRole).toInt();
    kLagreTags.Exec({{QStringLiteral("Be"), BeId()}, {QStringLiteral("Paa"), QVariant::fromValue(on)}, {QStringLiteral("Av"), QVariant::fromValue(off)}});
}

// --- change log ------------------------------------------------------------------------------------

void TBestillingMerInfo::BuildEndringslogg()
{
    // This page goes among the window's top pages, not with the others in Pages. That is why it
    // has its own currentChanged handler below.
    tsEndringslogg = NewPage(TopPages, "tsEndringslogg", QStringLiteral("Endringslogg"));
    auto* layout = new QVBoxLayout(tsEndringslogg);
    qryEndringslogg = BuildDataSet(FWindow, {.Name = "qryBestillingEndring", .SQL = kEndringsloggSql,
                                             .ReadOnlyFields = {"Bee_Id", "Bee_Tidspunkt", "Bee_Bruker", "Bee_Nyverdi", "Feltnavn"}});
    auto* grid = new TGrid(tsEndringslogg, QStringLiteral("grdEndringslogg"));
    viewEndringslogg = grid->AddView(QStringLiteral("viewEndringslogg"));
    viewEndringslogg->AddColumns({{"Feltnavn", "Feltnavn"}, {"Bee_Tidspunkt", "Tidspunkt"}, {"Bee_Bruker", "Bruker"}, {"Bee_Nyverdi", "Ny verdi"}});
    viewEndringslogg->ColumnByFieldName(QStringLiteral("Bee_Tidspunkt"))->OnGetDisplayText = [](const QVariant& v) {
        return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd.MM.yy HH:mm"));
    };
    viewEndringslogg->SetDataSet(qryEndringslogg);
    layout->addWidget(grid, 1);
    // The log is read each time its page comes to the front, so changes saved since the last look
    // are included.
    connect(TopPages, &QTabWidget::currentChanged, this, Guarded([this] {
                if (TopPages->currentWidget() == tsEndringslogg)
                    LoadEndringslogg();
            }));
}

// Reads the order's log again and then applies EndringsloggFilter. With a label set, only rows
// with that very text in Feltnavn are kept; with an empty filter no field is singled out.
void TBestillingMerInfo::LoadEndringslogg()
{
    qryEndringslogg->Close();
    qryEndringslogg->ParamByName(QStringLiteral("Be")).SetValue(BeId());
    qryEndringslogg->Open();
    // Exactly that field's rows ("Dato" is not "Ordrebekreftelse dato").
    viewEndringslogg->SetValueFilter(QStringLiteral("Feltnavn"), EndringsloggFilter.isEmpty() ? QStringList() : QStringList{EndringsloggFilter});
}

// Gives the control a context menu that opens the log on one field. The label must be spelled as
// in kEndringsloggSql's Feltnavn, or no row will match. The control needs its object name
// beforehand, since the action's name is built from it: edtBe_SendtDato gives
// actEndringshistorikkedtBe_SendtDato. The menu takes the place of the control's usual one.
void TBestillingMerInfo::AddChangeHistoryMenu(QWidget* control, const QString& label)
{
    auto* history = new QAction(QStringLiteral("Endringshistorikk..."), control);
    history->setObjectName(QStringLiteral("actEndringshistorikk") + control->objectName());
    control->setContextMenuPolicy(Qt::ActionsContextMenu);
    control->addAction(history);
    connect(history, &QAction::triggered, this, Guarded([this, label] { ShowChangeLog(label); }));
}

// The filter is set first because either way leads to LoadEndringslogg, which reads it. If the log
// is already in front, switching to it would emit no signal, so it is loaded directly; otherwise
// the page change does the loading, and only once.
void TBestillingMerInfo::ShowChangeLog(const QString& label)
{
    EndringsloggFilter = label;
    if (TopPages->currentWidget() == tsEndringslogg)
        LoadEndringslogg();
    else
        TopPages->setCurrentWidget(tsEndringslogg);
}

// --- following the order ----------------------------------------------------------------------------

void TBestillingMerInfo::OrderChanged()
{
    // Mirrors the order now in the data set on the pages. An empty data set unticks the boxes and
    // deviations; a closed one changes nothing, as there are no fields to read.
    if (!FBestilling->Active())
        return;
    FSetting = true;
    // The guard resets the flag on every way out, an exception included. If it stayed true, later
    // ticks by the user would be ignored.
    const auto reset = qScopeGuard([this] { FSetting = false; });
    for (const TOppfolgingBox& b : Oppfolging) {
        // The first date alone decides whether a box is ticked, and with it whether the editors of
        // all its dates are shown.
        const bool ticked = !FBestilling->IsEmpty() && !FBestilling->FieldByName(b.Dates.first())->IsNull();
        b.Box->setChecked(ticked);
        // Set here as well, since BoxClicked returns early under FSetting and does not run at all
        // when the tick is unchanged.
        for (QWidget* e : b.Editors)
            e->setVisible(ticked);
    }
    const qint64 bits = FBestilling->IsEmpty() ? 0 : FBestilling->FieldByName(QStringLiteral("Be_Avvik"))->Value().toLongLong();
    // The reverse of AvvikToggled: a stored 5 ticks items 0 and 2 and unticks the rest. The test
    // on i comes first and keeps the shift within the positive range of a 64-bit number.
    for (int i = 0; i < lstAvvik->count(); ++i)
        lstAvvik->item(i)->setCheckState(i < 63 && (bits & (qint64(1) << i)) ? Qt::Checked : Qt::Unchecked);
    memAvvikKommentar->setEnabled(bits != 0);
    // Pages that hold something stand out.
    const auto f = [this](const char* n) { return FBestilling->FieldByName(QLatin1String(n)); };
    // An invalid QColor gives the tab back its normal text colour, so the red disappears when the
    // next order has nothing on that page.
    const auto mark = [this](QWidget* page, bool on) { Pages->tabBar()->setTabTextColor(Pages->indexOf(page), on ? QColor(Qt::red) : QColor()); };
    if (!FBestilling->IsEmpty()) {
        mark(tsOppfolging, !f("Be_OrdrebekreftelseDato")->IsNull() || !f("Be_SendtDato")->IsNull() || !f("Be_PrislapperSendtDato")->IsNull());
        mark(tsRemburs, !f("Be_Rembursnummer")->AsString().trimmed().isEmpty() || f("Be_Rembursbelop")->Value().toDouble() != 0);
        mark(tsKampanje, !f("Be_Pr_Id")->IsNull());
    }
    PageShown();
}

// Loads the page in front, both when the user changes page and when OrderChanged reports another
// order. Pages missing from the chain run no query here.
void TBestillingMerInfo::PageShown()
{
    QWidget* shown = Pages->currentWidget();
    if (!FBestilling->Active() || FBestilling->IsEmpty())
        return;
    if (shown == tsKlausul)
        LoadKlausul();
    else if (shown == tsAgent)
        LoadAgent();
    else if (shown == tsKampanje)
        LoadKampanje();
    else if (shown == tsBetaling)
        LoadBetaling();
    else if (shown == tsFrakt)
        LoadFrakt();
    else if (shown == tsTags)
        LoadTags();
    else if (shown == tsRemburs)
        LoadRemburs();
    else if (shown == tsAvvik)
        memAvvikKommentar->setEnabled(FBestilling->FieldByName(QStringLiteral("Be_Avvik"))->Value().toLongLong() != 0);
    // Away from its page the letter of credit query is closed, and LoadRemburs opens it for the
    // right order when the page is shown again. While a typed number is pending it stays open,
    // because PostPending needs the current row's ID and would return without saving if the query
    // were closed.
    if (shown != tsRemburs && qryRemburs->Active() && !FRemNummerEndret)
        qryRemburs->Close();
    // The log may be in front when the order changes. Its own handler reacts only to a change of
    // page, so it is reloaded here for the new order.
    if (TopPages->currentWidget() == tsEndringslogg)
        LoadEndringslogg();
}

} // namespace ostrel::purchasing
