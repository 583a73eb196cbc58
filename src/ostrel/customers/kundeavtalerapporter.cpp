/*
 * Builds the bonus and order reports on customer agreements: one page in the top tabs for all
 * agreements, two in the bottom tabs for the agreement shown. Each page has a period row above its
 * grids, and a report goes through the same two steps: Take() checks and keeps the dates typed,
 * Open() sends the kept dates to the query. The bonus page splits into three levels that share one
 * period and are read one at a time, a closed dataset meaning "not read yet". The refresh buttons
 * take a new period; a change of page or level reuses the last one taken.
 */
#include "kundeavtalerapporter.h"

#include "kundegridhelpers.h"
#include "tkundeavtaleformrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/nullabledateedit.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace ostrel::customers {

namespace {

// The sums of one agreement's report rows over its bonus lines, to four decimals. "Ant. med
// bonus" and "Bonusgrunnlag" count the lines whose group gives a bonus; the percentage shown is
// the smallest of the row's lines.
const char* const kSummer =
    "round(sum(l.Antall), 4) as Antall, round(coalesce(sum(l.Antall) filter (where l.BonusProsent > 0), 0), 4) as AntMedBonus,\n"
    "  round(sum(l.Belop), 4) as Belop, round(min(l.BonusProsent), 4) as BonusProsent,\n"
    "  round(coalesce(sum(l.Belop) filter (where l.BonusProsent > 0), 0), 4) as Bonusgrunnlag,\n"
    "  round(sum(l.BonusProsent * l.Belop / 100), 4) as Bonus\n";

// Puts a level's own columns in front of the shared sums. Each plain column in columns must be
// covered by the "group by" in groupAndOrder, or PostgreSQL refuses the query. ownInvoiceDate goes
// in as a literal, not a parameter, so it is fixed when the dataset is built.
QString ReportSql(const char* columns, bool ownInvoiceDate, const char* groupAndOrder)
{
    // "%2from" needs no space because kSummer ends in a newline; without that newline the alias
    // Bonus and "from" would run together.
    return QStringLiteral("select %1, %2from dbo.KundeavtaleBonusLinjer(:Kav, :Fra, :Til, %3) l\n%4")
        .arg(QLatin1String(columns), QLatin1String(kSummer), ownInvoiceDate ? QStringLiteral("true") : QStringLiteral("false"),
             QLatin1String(groupAndOrder));
}

// The first of each pair must match an alias in kSummer, the second is the caption. Captions are
// read as UTF-8 because of the "ø".
const QList<std::pair<const char*, const char*>> kSumKolonner = {{"Antall", "Antall"},     {"AntMedBonus", "Ant. med bonus"},
                                                                   {"Belop", "Beløp"},       {"BonusProsent", "Bonus %"},
                                                                   {"Bonusgrunnlag", "Bonusgrunnlag"}, {"Bonus", "Bonus"}};

// The report grids share their column fields, so each names its columns after itself
// ("colBonusKundeAntall" in viewBonusKunde).
TGridView* ReportGrid(QWidget* page, const char* grid, const char* view, TDataSet* data,
                      QList<std::pair<const char*, const char*>> columns, const QStringList& summed)
{
    // The page must already have a layout, as the grid is added to it below.
    TGridView* v = (new TGrid(page, QLatin1String(grid)))->AddView(QLatin1String(view));
    // mid(4) cuts off "view", so the view's name must begin with those four letters:
    // "viewBonusKunde" with field "Antall" gives "colBonusKundeAntall".
    const QString prefix = QStringLiteral("col") + QLatin1String(view).mid(4);
    for (const auto& [field, caption] : columns)
        v->CreateColumn(prefix + QLatin1String(field), QLatin1String(field))->SetCaption(QString::fromUtf8(caption));
    v->SetDataSet(data);
    page->layout()->addWidget(v->Grid());
    v->SetGridMode(false);
    // A summed field must be among the columns just created, since the column found is used
    // unchecked.
    for (const QString& field : summed)
        v->ColumnByFieldName(field)->SetSummary(TGridColumn::skSum);
    return v;
}

// first is taken by value, so appending to it leaves the list passed in as it was; kSumKolonner is
// only read and can be shared by the three levels.
QList<std::pair<const char*, const char*>> With(QList<std::pair<const char*, const char*>> first,
                                                const QList<std::pair<const char*, const char*>>& rest)
{
    first.append(rest);
    return first;
}

// BonusProsent is left out on purpose: percentages do not add up, as rows of 2 % and 3 % do not
// make a bonus of 5 %.
const QStringList kSummerte = {QStringLiteral("Antall"), QStringLiteral("AntMedBonus"), QStringLiteral("Belop"),
                               QStringLiteral("Bonusgrunnlag"), QStringLiteral("Bonus")};

// Groups the report's rows by its first column and shows them all.
void GroupAndExpand(TGridView* view, const QString& field)
{
    // Grouping is set only when there is none, so a grouping chosen in the grid is not replaced at
    // the next read. The expanding below is done each time.
    if (view->GroupColumns().isEmpty())
        view->SetGroupColumns({view->ColumnByFieldName(field)});
    view->FullExpand();
}

// The all-agreements report shows its values with four decimals.
QList<TFieldDecl> FourPlaces()
{
    QList<TFieldDecl> fields;
    for (const char* f : {"Antall", "AntMedBonus", "Belop", "Dekningsbidrag", "BonusProsent", "Bonusgrunnlag", "Bonus"})
        fields.append(TFieldDecl{.Name = QLatin1String(f), .DisplayFormat = QStringLiteral("#,##0.0000")});
    return fields;
}

} // namespace

// The suffix keeps the object names of the three period rows apart ("deFraAlle", "deFraOrdre").
// The page's layout must be a QVBoxLayout, because the cast at the end gives null for another
// kind. Create the period before the page's grid, so that the row lands above it.
TRapportPeriode::TRapportPeriode(QWidget* page, const QString& suffix)
{
    auto* row = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    const auto date = [&](const QString& name, const QString& caption, const QDate& value) {
        auto* edit = new QDateEdit(value, page);
        edit->setObjectName(name + suffix);
        edit->setCalendarPopup(true);
        // Lets the field be emptied; Take() asks for that state with IsEmpty, since a QDateEdit's
        // date() is a valid date even then.
        ostrel::ui::TNullableDateEdit::Attach(edit);
        auto* label = new QLabel(caption, page);
        label->setBuddy(edit);
        row->addWidget(label);
        row->addWidget(edit);
        return edit;
    };
    // The period starts as the current month so far: on 17 March it is 1 to 17 March.
    deFra = date(QStringLiteral("deFra"), QStringLiteral("F.o.m. fakturadato:"), QDate(today.year(), today.month(), 1));
    deTil = date(QStringLiteral("deTil"), QStringLiteral("T.o.m. fakturadato:"), today);
    btnOppfrisk = new QPushButton(QStringLiteral("Oppfrisk"), page);
    btnOppfrisk->setObjectName(QStringLiteral("btnOppfrisk") + suffix);
    row->addWidget(btnOppfrisk);
    row->addStretch();
    qobject_cast<QVBoxLayout*>(page->layout())->addLayout(row);
}

// Both dates are checked as locals and stored only when accepted. A refused period raises before
// FFra and FTil change, so the last accepted period stays in use for later page changes.
void TRapportPeriode::Take()
{
    // An empty field goes to the check as an invalid QDate, and the check decides whether that is
    // allowed.
    const QDate fra = ostrel::ui::TNullableDateEdit::IsEmpty(deFra) ? QDate() : deFra->date();
    const QDate til = ostrel::ui::TNullableDateEdit::IsEmpty(deTil) ? QDate() : deTil->date();
    const QString refused = KundeavtaleRapportFeil(fra, til, QDate::currentDate());
    if (!refused.isEmpty())
        throw Exception(refused);
    FFra = fra;
    FTil = til;
}

// Uses the dates kept by Take(), not what the fields show now. Other parameters, such as Kav, must
// be set by the caller beforehand.
void TRapportPeriode::Open(TDataSet* report) const
{
    report->Close();
    report->ParamByName(QStringLiteral("Fra")).SetValue(QDateTime(FFra, QTime(0, 0, 0)));
    // The last day counts to its final second: a period to 31 March ends at 31 March 23:59:59, so
    // an invoice stamped 15:00 that day falls within it.
    report->ParamByName(QStringLiteral("Til")).SetValue(QDateTime(FTil, QTime(23, 59, 59)));
    report->Open();
}

TKundeavtaleRapporter::TKundeavtaleRapporter(QWidget* owner, QTabWidget* top, QTabWidget* bottom, TDataSet* agreements)
    : QObject(owner), FAvtaler(agreements)
{
    setObjectName(QStringLiteral("KundeavtaleRapporter"));
    const QList<TDataSet*> sets = BuildDataSets(
        owner,
        {{.Name = "qryBonusAlle", .SQL = "select * from dbo.KundeavtaleBonusAlle(:Fra, :Til)", .Fields = FourPlaces()},
         {.Name = "qryBonusKunde",
          .SQL = ReportSql("l.Ku_ID::text || ' - ' || coalesce(l.Ku_Navn, '') as Kunde, l.Varemerke,\n"
                           "  coalesce(l.Varegruppe, l.Vg_ID::text) as Varegruppe",
                           false, "group by l.Ku_ID, l.Ku_Navn, l.Varemerke, l.Vg_ID, l.Varegruppe\norder by l.Ku_ID, l.Varemerke, l.Vg_ID")},
         {.Name = "qryBonusAvdeling",
          .SQL = ReportSql("l.Avdeling", false, "group by l.Avdelingsnummer, l.Avdeling\norder by l.Avdelingsnummer")},
         {.Name = "qryBonusKundeVare",
          .SQL = ReportSql("l.Ku_ID::text || ' - ' || coalesce(l.Ku_Navn, '') as Kunde, l.Va_ID, l.Va_Navn", true,
                           "group by l.Ku_ID, l.Ku_Navn, l.Va_ID, l.Va_Navn\norder by l.Ku_Navn, l.Ku_ID, l.Va_ID")},
         {.Name = "qryAvtaleOrdre",
          .SQL = "select * from dbo.KundeavtaleOrdre(:Kav, :Fra, :Til)",
          .Fields = {{.Name = "Fakturadato", .DisplayFormat = "dd.mm.yyyy"}, {.Name = "Or_Dato", .DisplayFormat = "dd.mm.yyyy"}}}});
    // The datasets are picked by position, so this order must follow the list above; one inserted
    // in the middle shifts those after it.
    qryBonusAlle = sets[0];
    qryBonusKunde = sets[1];
    qryBonusAvdeling = sets[2];
    qryBonusKundeVare = sets[3];
    qryAvtaleOrdre = sets[4];

    tsBonusrapportAlle = NewTabPage(top, "tsBonusrapportAlle", QStringLiteral("Bonusrapport"));
    PeriodeAlle = new TRapportPeriode(tsBonusrapportAlle, QStringLiteral("Alle"));
    viewBonusAlle = ReportGrid(tsBonusrapportAlle, "grdBonusAlle", "viewBonusAlle", qryBonusAlle,
                               {{"Kav_Id", "Avtale id"},
                                {"Kav_Navn", "Avtalenavn"},
                                {"Kundeansvarlig", "Kundeansvarlig"},
                                {"Antall", "Antall"},
                                {"AntMedBonus", "Ant. med bonus"},
                                {"Belop", "Beløp"},
                                {"Dekningsbidrag", "Dekningsbidrag"},
                                {"BonusProsent", "Bonus %"},
                                {"Bonusgrunnlag", "Bonusgrunnlag"},
                                {"Bonus", "Bonus"}},
                               kSummerte + QStringList{QStringLiteral("Dekningsbidrag")});

    tsBonusrapport = NewTabPage(bottom, "tsBonusrapport", QStringLiteral("Bonusrapport"));
    PeriodeAvtale = new TRapportPeriode(tsBonusrapport, QString());
    pcBonusNivaa = new QTabWidget(tsBonusrapport);
    pcBonusNivaa->setObjectName(QStringLiteral("pcBonusNivaa"));
    tsBonusrapport->layout()->addWidget(pcBonusNivaa);
    // The grid's parent must remain the tab page itself: OpenShownLevel finds the level by
    // comparing that parent with the current tab.
    viewBonusKunde = ReportGrid(NewTabPage(pcBonusNivaa, "tsKunderapport", QStringLiteral("Kunderapport")), "grdBonusKunde", "viewBonusKunde",
                                qryBonusKunde, With({{"Kunde", "Kunde"}, {"Varemerke", "Varemerke"}, {"Varegruppe", "Varegruppe"}}, kSumKolonner),
                                kSummerte);
    viewBonusAvdeling = ReportGrid(NewTabPage(pcBonusNivaa, "tsInternRapport", QStringLiteral("Intern rapport")), "grdBonusAvdeling",
                                   "viewBonusAvdeling", qryBonusAvdeling, With({{"Avdeling", "Avdeling"}}, kSumKolonner), kSummerte);
    viewBonusKundeVare = ReportGrid(NewTabPage(pcBonusNivaa, "tsListeKundeVare", QStringLiteral("Liste pr. kunde/vare")), "grdBonusKundeVare",
                                    "viewBonusKundeVare", qryBonusKundeVare,
                                    With({{"Kunde", "Kunde"}, {"Va_ID", "Varenr."}, {"Va_Navn", "Varenavn"}}, kSumKolonner), kSummerte);

    tsAvtaleOrdre = NewTabPage(bottom, "tsAvtaleOrdre", QStringLiteral("Ordre på denne avtale"));
    PeriodeOrdre = new TRapportPeriode(tsAvtaleOrdre, QStringLiteral("Ordre"));
    viewAvtaleOrdre = ReportGrid(tsAvtaleOrdre, "grdAvtaleOrdre", "viewAvtaleOrdre", qryAvtaleOrdre,
                                 {{"Or_ID", "Ordrenr."},
                                  {"Or_Ku_ID", "Kundenr."},
                                  {"Ku_Navn", "Kunde"},
                                  {"Or_Dato", "Ordredato"},
                                  {"Fakturadato", "Fakturadato"},
                                  {"Avdeling", "Avdeling"},
                                  {"Antall", "Totalt antall varer"},
                                  {"AntallBonus", "antall bonusgivende varer"},
                                  {"Belop", "Ordrebeløp"},
                                  {"BonusBelop", "Bonusgivende beløp"},
                                  {"Bonus", "Bonus beløp"}},
                                 {QStringLiteral("Antall"), QStringLiteral("AntallBonus"), QStringLiteral("Belop"), QStringLiteral("BonusBelop"),
                                  QStringLiteral("Bonus")});

    // Connected after the levels are built, because adding the first tab already emits
    // currentChanged, while the views are still unset.
    connect(pcBonusNivaa, &QTabWidget::currentChanged, this, Guarded([this, bottom](int) {
                if (bottom->currentWidget() == tsBonusrapport && PeriodeAvtale->Taken())
                    OpenShownLevel();
            }));
    connect(PeriodeAlle->btnOppfrisk, &QPushButton::clicked, this, Guarded([this] { OppfriskAlle(); }));
    connect(PeriodeAvtale->btnOppfrisk, &QPushButton::clicked, this, Guarded([this] { OppfriskAvtale(); }));
    connect(PeriodeOrdre->btnOppfrisk, &QPushButton::clicked, this, Guarded([this] { OppfriskOrdre(); }));
}

// The periods are created without a parent, so they are deleted here. Their fields and buttons
// belong to the pages and go with them.
TKundeavtaleRapporter::~TKundeavtaleRapporter()
{
    delete PeriodeAlle;
    delete PeriodeAvtale;
    delete PeriodeOrdre;
}

namespace {

// Gives -1 when there is no saved agreement to report on: list closed, list empty, or a new row
// being entered. The report is still run, with -1 as its agreement. A row being edited keeps its
// own id.
QVariant ShownAgreement(const TDataSet* agreements)
{
    if (!agreements->Active() || agreements->IsEmpty() || agreements->State() == TDataSetState::dsInsert)
        return -1;
    return agreements->FieldByName(QStringLiteral("Kav_Id"))->Value();
}

} // namespace

// Take() comes first: when it raises, the report already shown is left open and unchanged.
void TKundeavtaleRapporter::OppfriskAlle()
{
    PeriodeAlle->Take();
    PeriodeAlle->Open(qryBonusAlle);
}

void TKundeavtaleRapporter::OppfriskAvtale()
{
    PeriodeAvtale->Take();
    OpenAvtale();
}

void TKundeavtaleRapporter::OppfriskOrdre()
{
    PeriodeOrdre->Take();
    OpenOrdre();
}

// Also closes the hidden levels, since OpenShownLevel takes an open one as current and would go on
// showing the old agreement or period.
void TKundeavtaleRapporter::OpenAvtale()
{
    // Each report runs the bonus lines of the agreement: only the one shown is read, the others
    // when they are shown.
    for (TDataSet* report : {qryBonusKunde, qryBonusAvdeling, qryBonusKundeVare})
        report->Close();
    OpenShownLevel();
}

void TKundeavtaleRapporter::OpenShownLevel()
{
    QWidget* shown = pcBonusNivaa->currentWidget();
    // A tab that matches neither of the first two falls through to the customer level.
    TGridView* view = shown == viewBonusAvdeling->Grid()->parentWidget()    ? viewBonusAvdeling
                      : shown == viewBonusKundeVare->Grid()->parentWidget() ? viewBonusKundeVare
                                                                            : viewBonusKunde;
    TDataSet* report = view->DataSet();
    // After a refresh on "Kunderapport", going to "Intern rapport" runs its query, and going back
    // finds the first still open and runs nothing.
    if (report->Active())
        return;
    report->ParamByName(QStringLiteral("Kav")).SetValue(ShownAgreement(FAvtaler));
    PeriodeAvtale->Open(report);
    // The department level has no "Kunde" column to group by. For the others this follows the
    // opening, so that there are rows to expand.
    if (view != viewBonusAvdeling)
        GroupAndExpand(view, QStringLiteral("Kunde"));
}

void TKundeavtaleRapporter::OpenOrdre()
{
    qryAvtaleOrdre->Close();
    qryAvtaleOrdre->ParamByName(QStringLiteral("Kav")).SetValue(ShownAgreement(FAvtaler));
    PeriodeOrdre->Open(qryAvtaleOrdre);
}

// Reads again at each showing, as the agreement may have changed since. The page for all
// agreements is not handled here; it is read by its button alone.
void TKundeavtaleRapporter::Vist(QWidget* page)
{
    if (page == tsBonusrapport && PeriodeAvtale->Taken())
        OpenAvtale();
    else if (page == tsAvtaleOrdre && PeriodeOrdre->Taken())
        OpenOrdre();
}

} // namespace ostrel::customers
