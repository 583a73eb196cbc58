/*
 * Breaks an offer's turnover target down by article group and by page in two grids, and sets
 * another campaign beside it in a second instance of the same frame. Execute loads both plan
 * datasets for one offer, and their calculated fields derive each row's figures from Target and
 * the rule functions. A posted edit goes to the plan table and refreshes its dataset, so joined
 * and summed values follow. The second instance is made with comparable false, which hides its
 * campaign list and keeps it from opening a further window.
 */
#include "tfrapristilbudmaalnedbryting.h"

#include "pristilbudanalyserules.h"
#include "pristilbudgrid.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::offers;

namespace {

// An offer without a turnover requirement counts as having the target 0.
const TStatement kMaal{{.Name = "TfraPristilbudMaalnedbryting.Maal",
                        .SQL = "select coalesce(Pr_Omsetningskrav, 0) from Pristilbud where Pr_Id = :Pr",
                        .Params = {{"Pr", TParamType::Integer}}}};
const TStatement kNavn{{.Name = "TfraPristilbudMaalnedbryting.Navn", .SQL = "select Pr_Navn from Pristilbud where Pr_Id = :Pr",
                        .Params = {{"Pr", TParamType::Integer}}}};

// The left join keeps a plan row whose article group is not found; it then has no name.
const char* const kVaregruppeSql = R"(select p.*, g.Vg_Navn
  from PristilbudPlanPrVaregruppe p left join Varegruppe g on g.Vg_ID = p.PpVg_Vg_ID
 where p.PpVg_Pr_ID = :Pr_Id order by p.PpVg_Vg_ID)";
// The last page is the offer's number of pages, else the highest page its lines name.
const char* const kSideSql = R"(select s.*, sum(coalesce(s.PpSi_EstOmsetning, 0)) over () as TotalOmsetning,
       coalesce(p.Pr_AntSider,
                (select max(case when l.PL_SideIKatalog ~ '^[0-9]{1,6}$' then l.PL_SideIKatalog::integer end)
                   from Pristilbudlinje l where l.Pl_Pr_Id = s.PpSi_Pr_ID)) as SisteSide
  from PristilbudPlanPrSide s join Pristilbud p on p.Pr_Id = s.PpSi_Pr_ID
 where s.PpSi_Pr_ID = :Pr_Id order by s.PpSi_Side)";
// The newest start dates come first, and the id settles the order among equal dates. Campaigns
// without a start date come last and are therefore the first to fall outside the 2000 rows.
const char* const kKampanjerSql = R"(select Pr_Id, Pr_Navn, Pr_FraDato, Pr_TilDato from Pristilbud
 order by Pr_FraDato desc nulls last, Pr_Id desc limit 2000)";

TCurrency Num(const TDataSet& d, const char* field)
{
    return TCurrency::FromVariant(d.FieldByName(QLatin1String(field))->Value());
}

} // namespace

// The datasets are built before the widgets because the grids are bound to them. They get their
// offer, and are opened, in Execute.
TfraPristilbudMaalnedbryting::TfraPristilbudMaalnedbryting(QWidget* parent, bool comparable)
    : TfraGeneric(parent), FComparable(comparable)
{
    setObjectName(QStringLiteral("fraPristilbudMaalnedbryting"));
    // Makes a handler that gives a new plan row its offer. The field name is copied into the
    // handler, which outlives this call, while FPrId is read when the row is started, so the row
    // belongs to the offer shown at that moment.
    const auto keyFrom = [this](const char* field) {
        return [this, field = QString::fromLatin1(field)](TDataSet& d) { d.FieldByName(field)->SetValue(FPrId); };
    };
    // Some columns come from other tables or from all rows together. Changing the estimate of one
    // page changes TotalOmsetning on every page, so the rows are read again after a post.
    const auto afterPost = [](TDataSet& d) { d.Refresh(); };
    // The name comes from the joined Varegruppe and is read-only, as only
    // PristilbudPlanPrVaregruppe is written. A row is identified by offer and article group
    // together.
    qryVaregruppe = BuildDataSet(this, {.Name = "qryVaregruppe", .SQL = kVaregruppeSql,
                                        .UpdatingTable = "PristilbudPlanPrVaregruppe", .KeyFields = {"PpVg_Pr_ID", "PpVg_Vg_ID"},
                                        .ReadOnlyFields = {"Vg_Navn"},
                                        .CalcFields = {{.Name = "OmsetningEtterMaal", .DisplayLabel = "Oms. etter mål"},
                                                       {.Name = "Snittpris", .DisplayLabel = "Snittpris"},
                                                       {.Name = "Avvik", .DisplayLabel = "Avvik"},
                                                       {.Name = "OmsetningMotEstimat", .DisplayLabel = "Oppnådd mot est. oms."},
                                                       {.Name = "AntallMotEstimat", .DisplayLabel = "Oppnådd mot est. antall"}},
                                        .Events = {.AfterPost = afterPost, .OnNewRecord = keyFrom("PpVg_Pr_ID"),
                                                   .OnCalcFields = [this](TDataSet& d) {
                                                       // Target reads the offer's requirement afresh for
                                                       // each calculation, so a newly saved target counts
                                                       // the next time the fields are calculated.
                                                       const TTargetFigures f = GroupTargets(
                                                           Target(), Num(d, "PpVg_Andel"), Num(d, "PpVg_EstOmsetning"),
                                                           Num(d, "PpVg_EstSalgsvolum"));
                                                       d.FieldByName(QStringLiteral("OmsetningEtterMaal"))->SetValue(f.OmsetningEtterMaal);
                                                       d.FieldByName(QStringLiteral("Snittpris"))->SetValue(*f.Snittpris);
                                                       d.FieldByName(QStringLiteral("Avvik"))->SetAsCurrency(f.Avvik);
                                                       // Achieved less estimated: 120000 against an
                                                       // estimate of 100000 shows 20000, and a shortfall is
                                                       // negative. The quantity below follows the same
                                                       // rule.
                                                       d.FieldByName(QStringLiteral("OmsetningMotEstimat"))->SetAsCurrency(
                                                           Num(d, "PpVg_OppnaaddOmsetning") - Num(d, "PpVg_EstOmsetning"));
                                                       d.FieldByName(QStringLiteral("AntallMotEstimat"))->SetAsCurrency(
                                                           Num(d, "PpVg_OppnaaddAntall") - Num(d, "PpVg_EstSalgsvolum"));
                                                   }}});
    // Follows the article group dataset, with the page number as the second part of the key.
    // TotalOmsetning and SisteSide are worked out by the query and belong to no column of the plan
    // table, so they are kept out of its updates.
    qrySide = BuildDataSet(this, {.Name = "qrySide", .SQL = kSideSql, .UpdatingTable = "PristilbudPlanPrSide",
                                  .KeyFields = {"PpSi_Pr_ID", "PpSi_Side"}, .ReadOnlyFields = {"TotalOmsetning", "SisteSide"},
                                  .CalcFields = {{.Name = "Sidetekst", .Type = TFieldType::ftString, .DisplayLabel = "Side"},
                                                 {.Name = "OmsetningEtterMaal", .DisplayLabel = "Oms. etter mål"},
                                                 {.Name = "Avvik", .DisplayLabel = "Avvik"},
                                                 {.Name = "Andel", .DisplayLabel = "Andel av kampanjen"},
                                                 {.Name = "Snittpris", .DisplayLabel = "Snittpris"},
                                                 {.Name = "OmsetningMotEstimat", .DisplayLabel = "Oppnådd mot est. oms."},
                                                 {.Name = "AntallMotEstimat", .DisplayLabel = "Oppnådd mot est. antall"}},
                                  .Events = {.AfterPost = afterPost, .OnNewRecord = keyFrom("PpSi_Pr_ID"),
                                             .OnCalcFields = [this](TDataSet& d) {
                                                 // The estimated turnover of all pages goes in as
                                                 // well, since a page also shows its share of the
                                                 // campaign.
                                                 const TTargetFigures f = PageTargets(
                                                     Target(), Num(d, "PpSi_Andel"), Num(d, "PpSi_EstOmsetning"),
                                                     Num(d, "PpSi_EstSalgsvolum"), Num(d, "TotalOmsetning"));
                                                 const TField* side = d.FieldByName(QStringLiteral("PpSi_Side"));
                                                 // A page row just started has no number yet, and its
                                                 // caption is left unset until it gets one.
                                                 if (!side->IsNull())
                                                     d.FieldByName(QStringLiteral("Sidetekst"))->SetValue(PageCaption(
                                                         side->AsInteger(), d.FieldByName(QStringLiteral("SisteSide"))->AsInteger()));
                                                 d.FieldByName(QStringLiteral("OmsetningEtterMaal"))->SetValue(f.OmsetningEtterMaal);
                                                 d.FieldByName(QStringLiteral("Avvik"))->SetAsCurrency(f.Avvik);
                                                 d.FieldByName(QStringLiteral("Andel"))->SetValue(*f.AndelAvKampanje);
                                                 // PageTargets may return no average price; the field
                                                 // is then left unset rather than filled with a
                                                 // figure.
                                                 if (f.Snittpris)
                                                     d.FieldByName(QStringLiteral("Snittpris"))->SetValue(*f.Snittpris);
                                                 d.FieldByName(QStringLiteral("OmsetningMotEstimat"))->SetAsCurrency(
                                                     Num(d, "PpSi_OppnaaddOmsetning") - Num(d, "PpSi_EstOmsetning"));
                                                 d.FieldByName(QStringLiteral("AntallMotEstimat"))->SetAsCurrency(
                                                     Num(d, "PpSi_OppnaaddAntall") - Num(d, "PpSi_EstSalgsvolum"));
                                             }}});
    // Built in every instance, but opened only where comparison is offered.
    qryKampanjer = BuildDataSet(this, {.Name = "qryKampanjer", .SQL = kKampanjerSql});

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    gbMaalnedbryting = new QGroupBox(QStringLiteral("Målnedbryting"), this);
    gbMaalnedbryting->setObjectName(QStringLiteral("gbMaalnedbryting"));
    auto* maal = new QVBoxLayout(gbMaalnedbryting);
    maal->addWidget(new QLabel(QStringLiteral("Grønne kolonner kan skrives i"), gbMaalnedbryting));
    top->addWidget(gbMaalnedbryting);
    auto* sammenlign = new QGroupBox(QStringLiteral("Velg evt. kampanje for sammenlignig:"), this);
    sammenlign->setObjectName(QStringLiteral("gbSammenlign"));
    // The layout installs itself on the group box, which is how the button below can be added
    // through layout().
    new QVBoxLayout(sammenlign);
    viewKampanjer = GridOn(sammenlign, "grKampanjer", "viewKampanjer", qryKampanjer,
                           {{"Pr_Id", "Nr"}, {"Pr_Navn", "Navn"}, {"Pr_FraDato", "Fra"}, {"Pr_TilDato", "Til"}}, false);
    btnSammenligne = new QPushButton(QStringLiteral("Sammenligne"), sammenlign);
    btnSammenligne->setObjectName(QStringLiteral("btnSammenligne"));
    sammenlign->layout()->addWidget(btnSammenligne);
    // The group is hidden rather than left out, so viewKampanjer and btnSammenligne exist in both
    // kinds of instance.
    sammenlign->setVisible(comparable);
    top->addWidget(sammenlign, 1);
    layout->addLayout(top);

    pcMaal = new QTabWidget(this);
    pcMaal->setObjectName(QStringLiteral("pcMaal"));
    auto* varegruppe = new QWidget(pcMaal);
    varegruppe->setObjectName(QStringLiteral("tsVaregruppe"));
    new QVBoxLayout(varegruppe);
    viewVaregruppe = GridOn(varegruppe, "grVaregruppe", "viewVaregruppe", qryVaregruppe,
                            {{"PpVg_Vg_ID", "Varegruppe"}, {"Vg_Navn", "Navn"}, {"PpVg_Andel", "Andel %"},
                             {"OmsetningEtterMaal", "Oms. etter mål"}, {"PpVg_EstOmsetning", "Est. omsetning"},
                             {"PpVg_EstSalgsvolum", "Est. salgsvolum"}, {"Snittpris", "Snittpris"}, {"Avvik", "Avvik"},
                             {"PpVg_OppnaaddOmsetning", "Oppnådd omsetning"}, {"PpVg_OppnaaddAntall", "Oppnådd antall"},
                             {"OmsetningMotEstimat", "Oppnådd mot est. oms."}, {"AntallMotEstimat", "Oppnådd mot est. antall"}},
                            true);
    pcMaal->addTab(varegruppe, QStringLiteral("Overordnet pr. varegruppe"));
    auto* side = new QWidget(pcMaal);
    side->setObjectName(QStringLiteral("tsSide"));
    new QVBoxLayout(side);
    viewSide = GridOn(side, "grSide", "viewSide", qrySide,
                      {{"PpSi_Side", "Nr"}, {"Sidetekst", "Side"}, {"PpSi_Hovedfokus", "Hovedfokus"},
                       {"PpSi_Priskommentar", "Priskommentar"}, {"PpSi_Andel", "Andel %"},
                       {"OmsetningEtterMaal", "Oms. etter mål"}, {"PpSi_EstOmsetning", "Est. omsetning"},
                       {"PpSi_EstSalgsvolum", "Est. salgsvolum"}, {"Andel", "Andel av kampanjen"}, {"Snittpris", "Snittpris"},
                       {"Avvik", "Avvik"}, {"PpSi_OppnaaddOmsetning", "Oppnådd omsetning"},
                       {"PpSi_OppnaaddAntall", "Oppnådd antall"}, {"OmsetningMotEstimat", "Oppnådd mot est. oms."},
                       {"AntallMotEstimat", "Oppnådd mot est. antall"}},
                      true);
    pcMaal->addTab(side, QStringLiteral("Overordnet pr. side"));
    layout->addWidget(pcMaal, 1);
    btnLagre = new QPushButton(QStringLiteral("Lagre/vise resultat i f.eks. Excel..."), this);
    btnLagre->setObjectName(QStringLiteral("btnLagre"));
    layout->addWidget(btnLagre, 0, Qt::AlignRight);

    using ostrel::ui::Guarded;
    // Compare tells the user about a missing or impossible choice by throwing, and an exception
    // must not pass through Qt's signal delivery, so the slot is wrapped in Guarded.
    connect(btnSammenligne, &QPushButton::clicked, this, Guarded([this] { Compare(); }));
    connect(btnLagre, &QPushButton::clicked, this, Guarded([this] {
        // Index 0 is the article group tab because it is added first. Changing the order of the
        // tabs would save the wrong grid unless this test is changed too.
        TGridView* shown = pcMaal->currentIndex() == 0 ? viewVaregruppe : viewSide;
        TfrmSearchEngineSaveResult dialog(this);
        // The grid is settled when the button is pressed, whereas the table is made through the
        // callback, which takes the choice of totals as its argument.
        dialog.Execute([shown](bool withTotals) { return TfrmSearchEngineSaveResult::TableOf(shown, withTotals); });
    }));
}

TfraPristilbudMaalnedbryting::~TfraPristilbudMaalnedbryting()
{
    // The comparison window has no parent, so Qt would not delete it along with this frame. Its
    // own child widgets go with it, and deleting a null pointer does nothing when no comparison
    // was made.
    delete FWindow;
}

TCurrency TfraPristilbudMaalnedbryting::Target() const
{
    // Without an offer the target is 0 and the database is not asked.
    return FPrId > 0 ? TCurrency::FromVariant(kMaal.Value({{QStringLiteral("Pr"), FPrId}})) : TCurrency(0);
}

void TfraPristilbudMaalnedbryting::Execute(int prId)
{
    // Set before the datasets open, because their calculated fields call Target, which reads
    // FPrId. Set later, the rows would be calculated against the previous offer's target.
    FPrId = prId;
    // Both queries name their parameter Pr_Id, so one loop can move them to the new offer
    // together.
    for (TDataSet* d : {qryVaregruppe, qrySide}) {
        d->Close();
        d->ParamByName(QStringLiteral("Pr_Id")).SetValue(prId);
        d->Open();
    }
    // The campaign list does not depend on the offer, so it is read once and keeps its focused row
    // when the offer changes. The flag is set after Open, so a failed load is tried again at the
    // next Execute.
    if (FComparable && !FListLoaded) {
        qryKampanjer->Open();
        FListLoaded = true;
    }
}

void TfraPristilbudMaalnedbryting::Compare()
{
    const int chosen = viewKampanjer->FocusedRecord();
    // Covers a grid with no focused row as well as a list that is not open or is empty, so the
    // record read below exists.
    if (chosen < 0 || !qryKampanjer->Active() || qryKampanjer->IsEmpty())
        throw Exception(QStringLiteral("Du må først velge en kampanje i listen til venstre"));
    // The id is taken from the focused grid row by its column, so the row the user sees marked is
    // the one compared.
    const QVariant prId = viewKampanjer->RecordValue(chosen, viewKampanjer->ColumnByFieldName(QStringLiteral("Pr_Id")));
    if (prId.toInt() == FPrId)
        throw Exception(QStringLiteral("En kampanje kan ikke sammenlignes med seg selv"));
    // The window is made at the first comparison and then reused. Closing it only hides it, so the
    // pointer stays valid and a size the user has chosen is kept.
    if (!FWindow) {
        // Without a parent it is a window of its own, and it stays on top so that it is not
        // covered while the user works in this frame.
        FWindow = new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        FWindow->setObjectName(QStringLiteral("frmSammenlignKampanje"));
        auto* layout = new QVBoxLayout(FWindow);
        // Passing false hides the campaign list in the other frame and keeps its Execute from
        // loading it.
        FOther = CreateFrame<TfraPristilbudMaalnedbryting>(FWindow, false);
        FOther->gbMaalnedbryting->setVisible(false);
        layout->addWidget(FOther);
        // From the frame's left edge to the right and bottom of the screen.
        const QPoint left = mapToGlobal(QPoint(0, 0));
        // The prefix this-> is needed because the variable being declared hides the method of the
        // same name. The primary screen stands in when the widget has none.
        const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
        // With a right edge at 1919 and the frame starting at 700 the width is 1219. Near or
        // beyond the edge the difference becomes small or negative, so at least 200 is used in
        // each direction.
        FWindow->setGeometry(left.x(), left.y(), qMax(200, screen.right() - left.x()), qMax(200, screen.bottom() - left.y()));
    }
    // Title and contents are set on every call, as a reused window still shows the campaign
    // compared before.
    FWindow->setWindowTitle(QStringLiteral("Kampanje: %1 %2").arg(prId.toInt()).arg(kNavn.Value({{QStringLiteral("Pr"), prId}}).toString()));
    FOther->Execute(prId.toInt());
    FWindow->show();
    // The window may already be open, and show alone would not bring it to the front.
    FWindow->raise();
}
