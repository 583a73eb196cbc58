/*
 * Edits the rules between departments and articles or article groups, one rule type at a time, for
 * either a single department or a single article. An Execute call picks the mode, SetMode swaps
 * the SQL filter and the columns, and ReopenRules sets the filter values and loads both lists.
 * Dataset events prefill new rows, cut dates to whole days and check group rules before they are
 * posted. A half-edited rule goes through AutoSave, both when focus leaves its grid and when its
 * dataset closes. The mode has to be set before the current article or department, because SetMode
 * clears both.
 */
#include "tfrakundevare.h"

#include "kundegridhelpers.h"
#include "kundestatements.h"
#include "tfrmkopiavregel.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/uiutilities.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::customers::AddColumns;
using ostrel::ui::Guarded;
using ostrel::ui::RunGuarded;

namespace {

// Finds the group an article belongs to. ReopenRules needs it in article mode, because group rules
// are stored by group and know nothing of single articles.
const TStatement kVaregruppe{{.Name = "TfraKundeVare.Varegruppe", .SQL = "select Va_Vg_ID from Vare where Va_ID = :Va",
                              .Params = {{"Va", TParamType::Text}}}};
// The shop prices of the article's rules of type 'IN2' that hold now: the mail-order price
// (price category 6), or the lowest price of the offers running now for the rule's department.
const TStatement kPostordrepriser{
    {.Name = "TfraKundeVare.Postordrepriser",
     .SQL = "update KundeVare kv set Kv_Faktor = (select Ps_Prisen from Pris where Ps_Va_ID = :Va and Ps_Pi_ID = 6)\n"
            "where kv.Kv_Kvt_ID = 'IN2' and kv.Kv_Va_ID = :Va and localtimestamp between kv.Kv_FraDato and kv.Kv_TilDato",
     .Params = {{"Va", TParamType::Text}}}};
// The offer price is looked up per rule through the rule's department, and coalesce falls back to
// price category 6 when no offer is running there. With offers at 79 and 69 for department 12 and
// a category price of 99, the rule of department 12 gets 69, and a rule of department 15 without
// an offer gets 99.
const TStatement kPristilbudpriser{
    {.Name = "TfraKundeVare.Pristilbudpriser",
     .SQL = "update KundeVare kv set Kv_Faktor = coalesce(\n"
            "  (select min(pl.Pl_Pris) from Pristilbudlinje pl\n"
            "     join Pristilbud p on p.Pr_Id = pl.Pl_Pr_Id\n"
            "     join PristilbudInternkunde pb on pb.Pb_Pr_ID = p.Pr_Id\n"
            "    where pl.Pl_Va_Id = :Va and pb.Pb_Ik_Ku_ID = kv.Kv_Ik_Ku_ID\n"
            "      and localtimestamp between p.Pr_FraDato and p.Pr_TilDato),\n"
            "  (select Ps_Prisen from Pris where Ps_Va_ID = :Va and Ps_Pi_ID = 6))\n"
            "where kv.Kv_Kvt_ID = 'IN2' and kv.Kv_Va_ID = :Va and localtimestamp between kv.Kv_FraDato and kv.Kv_TilDato",
     .Params = {{"Va", TParamType::Text}}}};


// The %1 is replaced by the filter line for the mode, while :Kvt_Id and :Filter stay as query
// parameters. The left join keeps a rule in the list when no article matches it; the name is then
// null.
const char* const kKundeVareSql =
    "select kv.Kv_Kvt_ID, kv.Kv_Va_ID, kv.Kv_Ik_Ku_ID, kv.Kv_FraDato, kv.Kv_TilDato, kv.Kv_Faktor, v.Va_Navn, "
    "v.Va_ID\nfrom KundeVare kv\nleft join Vare v on v.Va_ID = kv.Kv_Va_ID\nwhere kv.Kv_Kvt_ID = :Kvt_Id\n%1\n"
    "order by kv.Kv_Va_ID, kv.Kv_Ik_Ku_ID, kv.Kv_FraDato";
const char* const kKundeVareGruppeSql =
    "select kvg.Kvg_Ik_Ku_ID, kvg.Kvg_Vg_ID, kvg.Kvg_Kvt_ID, kvg.Kvg_FraDato, kvg.Kvg_TilDato, kvg.Kvg_Faktor, "
    "g.Vg_Navn\nfrom KundeVareGruppe kvg\nleft join Varegruppe g on g.Vg_ID = kvg.Kvg_Vg_ID\nwhere kvg.Kvg_Kvt_ID = "
    ":Kvt_Id\n%1\norder by kvg.Kvg_Vg_ID, kvg.Kvg_Ik_Ku_ID, kvg.Kvg_FraDato";

// Both modes name their parameter Filter, so the caller sets the same parameter and only its
// meaning changes: an article number in moVare, otherwise a department number.
QString KundeVareSql(TfraKundeVare::TMode mode)
{
    return QString::fromLatin1(kKundeVareSql)
        .arg(mode == TfraKundeVare::moVare ? QStringLiteral("and kv.Kv_Va_ID = :Filter") : QStringLiteral("and kv.Kv_Ik_Ku_ID = :Filter"));
}

// In article mode the filter is the article's group, not the article itself, so ReopenRules has to
// look the group up first.
QString KundeVareGruppeSql(TfraKundeVare::TMode mode)
{
    return QString::fromLatin1(kKundeVareGruppeSql)
        .arg(mode == TfraKundeVare::moVare ? QStringLiteral("and kvg.Kvg_Vg_ID = :Filter")
                                           : QStringLiteral("and kvg.Kvg_Ik_Ku_ID = :Filter"));
}

// Empty dates are left empty, so that the BeforePost handlers can still see them and either fill
// in a default or refuse the row.
void CutToDays(TDataSet& d, const char* from, const char* to)
{
    TField* f = d.FieldByName(QString::fromLatin1(from));
    if (!f->IsNull())
        f->SetValue(TfraKundeVare::DayStart(f->AsDateTime()));
    TField* t = d.FieldByName(QString::fromLatin1(to));
    if (!t->IsNull())
        t->SetValue(TfraKundeVare::DayEnd(t->AsDateTime()));
}

// Text made up of blanks counts as empty. The required-field check and AutoSave share this test,
// so they agree on what a filled field is.
bool Filled(const TDataSet& d, const char* field)
{
    const TField* f = d.FieldByName(QString::fromLatin1(field));
    return !f->IsNull() && !f->AsString().trimmed().isEmpty();
}


} // namespace

// Rebuilds the value from its date alone, which drops the time of day: 14 March 15:20 becomes 14
// March 00:00:00. Cutting a second time changes nothing, so posting a rule again does not move its
// dates, which are part of the key.
QDateTime TfraKundeVare::DayStart(const QDateTime& d)
{
    return d.isValid() ? QDateTime(d.date(), QTime(0, 0, 0)) : d;
}

// 31 January 10:15 becomes 31 January 23:59:59, so a rule that starts and ends on the same date
// covers that day instead of a single moment.
QDateTime TfraKundeVare::DayEnd(const QDateTime& d)
{
    return d.isValid() ? QDateTime(d.date(), QTime(23, 59, 59)) : d;
}

// The datasets come first because the grids are bound to them, but none is opened here; rows
// arrive with the first Execute. The SQL starts in its moKunde form while fMode is still
// moUndefined, so the first real SetMode replaces it and also sets which columns are shown.
TfraKundeVare::TfraKundeVare(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKundeVare"));
    const QList<TDataSet*> sets = BuildDataSets(
        this,
        {{.Name = "qryKundeVareType", .SQL = "select Kvt_Id, Kvt_Navn from KundeVareType order by Kvt_Navn"},
         {.Name = "qryKundeVare",
          .SQL = KundeVareSql(moKunde),
          .UpdatingTable = "KundeVare",
          .KeyFields = {"Kv_Kvt_ID", "Kv_Va_ID", "Kv_Ik_Ku_ID", "Kv_FraDato", "Kv_TilDato"},
          .Master = "qryKundeVareType",
          .MasterFields = {"Kvt_Id"},
          .ReadOnlyFields = {"Va_Navn", "Va_ID"},
          .Events = {.BeforePost =
                         [](TDataSet& d) {
                             // Only dates already entered are cut; the defaults below are put in
                             // afterwards and stay as they are set.
                             CutToDays(d, "Kv_FraDato", "Kv_TilDato");
                             // What the rule leaves empty: from now, for ever, factor 1.
                             if (d.FieldByName(QStringLiteral("Kv_FraDato"))->IsNull())
                                 d.FieldByName(QStringLiteral("Kv_FraDato"))
                                     ->SetValue(ostrel::customers::kTidspunkt.Value());
                             if (d.FieldByName(QStringLiteral("Kv_TilDato"))->IsNull())
                                 d.FieldByName(QStringLiteral("Kv_TilDato"))
                                     ->SetValue(QDateTime(QDate(9999, 12, 31), QTime(0, 0)));
                             // Only a null factor is replaced. A factor entered as 0 is a value of
                             // its own and is kept.
                             if (d.FieldByName(QStringLiteral("Kv_Faktor"))->IsNull())
                                 d.FieldByName(QStringLiteral("Kv_Faktor"))->SetValue(1);
                         },
                     .OnNewRecord =
                         [this](TDataSet& d) {
                             // A new rule takes the type selected in the type list and the side
                             // that the mode holds fixed, the article or the department. That
                             // side's column is hidden in the grid, so it has to be filled in
                             // here; the other side is left to the user or to a dropped article.
                             d.FieldByName(QStringLiteral("Kv_Kvt_ID"))
                                 ->SetValue(qryKundeVareType->FieldByName(QStringLiteral("Kvt_Id"))->Value());
                             if (fMode == moVare)
                                 d.FieldByName(QStringLiteral("Kv_Va_ID"))->SetValue(CurrentVa_Id);
                             else
                                 d.FieldByName(QStringLiteral("Kv_Ik_Ku_ID"))->SetValue(CurrentKu_Id);
                         }}},
         {.Name = "qryKundeVareGruppe",
          .SQL = KundeVareGruppeSql(moKunde),
          .UpdatingTable = "KundeVareGruppe",
          .KeyFields = {"Kvg_Ik_Ku_ID", "Kvg_Vg_ID", "Kvg_Kvt_ID", "Kvg_FraDato", "Kvg_TilDato"},
          .Master = "qryKundeVareType",
          .MasterFields = {"Kvt_Id"},
          .ReadOnlyFields = {"Vg_Navn"},
          .Events = {.BeforePost =
                         [](TDataSet& d) {
                             CutToDays(d, "Kvg_FraDato", "Kvg_TilDato");
                             // Unlike article rules, group rules get no default dates: the first
                             // empty field among these stops the post, and the message names it by
                             // its column caption in the grid.
                             const std::pair<const char*, const char*> required[] = {
                                 {"Kvg_Ik_Ku_ID", "Avdeling"}, {"Kvg_Vg_ID", "Varegruppe"}, {"Kvg_FraDato", "Fra dato"},
                                 {"Kvg_TilDato", "Til dato"}};
                             for (const auto& [field, caption] : required)
                                 if (!Filled(d, field))
                                     throw Exception(QStringLiteral("Feltet '%1' må fylles ut.").arg(QString::fromUtf8(caption)));
                             // A group rule left without a factor gets 0, where an article rule
                             // gets 1.
                             if (d.FieldByName(QStringLiteral("Kvg_Faktor"))->IsNull())
                                 d.FieldByName(QStringLiteral("Kvg_Faktor"))->SetValue(0);
                         },
                     .BeforeDelete =
                         [](TDataSet&) {
                             // Anything but an explicit yes aborts the delete, and no is the
                             // preselected answer. The article list is read again after the
                             // delete, because article rules of the group may have gone too.
                             if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                                               QStringLiteral("Dette vil også slette regelen for alle varer i denne gruppen.\r\n"
                                                              "Vil du likevel slette ?"),
                                               {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
                                 Abort();
                         },
                     .AfterDelete = [this](TDataSet&) { qryKundeVare->Refresh(); },
                     .OnNewRecord =
                         [this](TDataSet& d) {
                             d.FieldByName(QStringLiteral("Kvg_Kvt_ID"))
                                 ->SetValue(qryKundeVareType->FieldByName(QStringLiteral("Kvt_Id"))->Value());
                             // Only the department can be prefilled. In article mode the user
                             // enters both department and group, and BeforePost refuses the rule
                             // until they are there.
                             if (fMode == moKunde)
                                 d.FieldByName(QStringLiteral("Kvg_Ik_Ku_ID"))->SetValue(CurrentKu_Id);
                         }}}});
    // The sets come back in the order they are declared above. The event handlers read these
    // members when they run, not when they are built, so the members must be set before any
    // dataset is opened.
    qryKundeVareType = sets[0];
    qryKundeVare = sets[1];
    qryKundeVareGruppe = sets[2];
    // ReopenRules and SetMode both close the lists, and this hook settles a pending rule before
    // its rows disappear. With closing set, AutoSave handles a failed post itself, so the close
    // can go on.
    for (TDataSet* d : {qryKundeVare, qryKundeVareGruppe})
        d->BeforeClose = [this](TDataSet& rules) { AutoSave(&rules, true); };
    // Each dataset picks its own two fields out of the four by prefix: Kvg_FraDato does not start
    // with Kv_, since its third character is g. The format shows the date alone, so the 23:59:59
    // of an end date is not seen in the grid.
    for (TDataSet* d : {qryKundeVare, qryKundeVareGruppe})
        for (const char* f : {"Kv_FraDato", "Kv_TilDato", "Kvg_FraDato", "Kvg_TilDato"})
            if (QString::fromLatin1(f).startsWith(d == qryKundeVare ? QLatin1String("Kv_") : QLatin1String("Kvg_")))
                d->DeclareField(QString::fromLatin1(f))->DisplayFormat = QStringLiteral("dd.MM.yyyy");

    auto* layout = new QVBoxLayout(this);
    lblForklaring = new QLabel(QStringLiteral("Regler styrer sammenhenger mellom en avdeling og en varegruppe eller vare. En regel "
                                              "kan f.eks. være at avd. X skal ikke få vare Y i januar."),
                               this);
    lblForklaring->setObjectName(QStringLiteral("lblForklaring"));
    lblForklaring->setWordWrap(true);
    layout->addWidget(lblForklaring);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splRegler"));
    layout->addWidget(splitter, 1);
    auto* typePanel = new QWidget(splitter);
    auto* typeLayout = new QVBoxLayout(typePanel);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    auto* typeLabel = new QLabel(QStringLiteral("Definerte regler"), typePanel);
    typeLabel->setObjectName(QStringLiteral("lblDefinerteRegler"));
    typeLayout->addWidget(typeLabel);
    grdRegelType = new TGrid(typePanel, QStringLiteral("grdRegelType"));
    viewRegelType = grdRegelType->AddView(QStringLiteral("viewRegelType"));
    viewRegelType->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AddColumns(viewRegelType, {{"Kvt_Navn", "Regel"}});
    viewRegelType->SetDataSet(qryKundeVareType);
    typeLayout->addWidget(grdRegelType);

    pcRegler = new QTabWidget(splitter);
    pcRegler->setObjectName(QStringLiteral("pcRegler"));
    tsVarer = new QWidget(pcRegler);
    tsVarer->setObjectName(QStringLiteral("tsVarer"));
    auto* vareLayout = new QVBoxLayout(tsVarer);
    grdKundeVare = new TGrid(tsVarer, QStringLiteral("grdKundeVare"));
    viewKundeVare = grdKundeVare->AddView(QStringLiteral("viewKundeVare"));
    viewKundeVare->SetGridMode(false);
    viewKundeVare->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AddColumns(viewKundeVare, {{"Kv_Ik_Ku_ID", "Avdeling"},
                               {"Kv_Va_ID", "Varenummer"},
                               {"Va_Navn", "Varenavn"},
                               {"Kv_FraDato", "Fra dato"},
                               {"Kv_TilDato", "Til dato"},
                               {"Kv_Faktor", "Faktor"}});
    viewKundeVare->SetDataSet(qryKundeVare);
    // Articles dragged from another grid become rules of the department: a first row when the
    // list is empty, then one row per article (the same article may come twice).
    viewKundeVare->SetDropHandler([this](TGridView* source, bool drop) {
        // Drops count only in department mode, where the article is the field to fill. The checks
        // run from left to right, so the field is not looked up until the list is known to be open
        // and writable.
        return fMode == moKunde && qryKundeVare->Active() && !qryKundeVare->FieldsReadOnly() &&
               DragDropFieldValue(qryKundeVare->FieldByName(QStringLiteral("Kv_Va_ID")), source, drop,
                                  qryKundeVare->IsEmpty(), false, true);
    });
    vareLayout->addWidget(grdKundeVare, 1);
    btnLeggTilAlleAvd = new QPushButton(tsVarer);
    btnLeggTilAlleAvd->setObjectName(QStringLiteral("btnLeggTilAlleAvd"));
    vareLayout->addWidget(btnLeggTilAlleAvd, 0, Qt::AlignLeft);
    pcRegler->addTab(tsVarer, QStringLiteral("Varer"));
    tsVaregrupper = new QWidget(pcRegler);
    tsVaregrupper->setObjectName(QStringLiteral("tsVaregrupper"));
    auto* gruppeLayout = new QVBoxLayout(tsVaregrupper);
    grdKundeVareGruppe = new TGrid(tsVaregrupper, QStringLiteral("grdKundeVareGruppe"));
    viewKundeVareGruppe = grdKundeVareGruppe->AddView(QStringLiteral("viewKundeVareGruppe"));
    viewKundeVareGruppe->SetGridMode(false);
    AddColumns(viewKundeVareGruppe, {{"Kvg_Ik_Ku_ID", "Avdeling"},
                                     {"Kvg_Vg_ID", "Varegruppe"},
                                     {"Vg_Navn", "Navn"},
                                     {"Kvg_FraDato", "Fra dato"},
                                     {"Kvg_TilDato", "Til dato"},
                                     {"Kvg_Faktor", "Faktor"}});
    viewKundeVareGruppe->SetDataSet(qryKundeVareGruppe);
    gruppeLayout->addWidget(grdKundeVareGruppe);
    pcRegler->addTab(tsVaregrupper, QStringLiteral("Varegrupper"));

    pmKundeVare = new QMenu(this);
    pmKundeVare->setObjectName(QStringLiteral("pmKundeVare"));
    const auto action = [this](const char* name, const QString& text, const QKeySequence& key = {}) {
        QAction* a = pmKundeVare->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        return a;
    };
    actiLeggTilAlleAvd = action("actiLeggTilAlleAvd", QStringLiteral("Legg til alle avdelinger"));
    actiFjernMerkede = action("actiFjernMerkede", QStringLiteral("Fjern merkede"));
    actiVelgAlle = action("actiVelgAlle", QStringLiteral("Velg alle"), QKeySequence(QStringLiteral("Ctrl+A")));
    actiFravelgAlle = action("actiFravelgAlle", QStringLiteral("Velg ingen"), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    actiLeggTilVaregrp = action("actiLeggTilVaregrp", QStringLiteral("Legg til eller fjern  varegruppe(r)..."));
    actiLeggTilVaregrp->setEnabled(false);
    pmiPristilbud = action("pmiPristilbud", QStringLiteral("Bruk pristilbudpriser"));
    pmiPostordre = action("pmiPostordre", QStringLiteral("Bruk postordrepriser"));
    viewKundeVare->SetPopupMenu(pmKundeVare);
    // Qt does not activate the shortcuts of actions that sit only in a popup menu, so Ctrl+A and
    // Ctrl+Shift+A need these two actions on the view as well.
    viewKundeVare->addActions({actiVelgAlle, actiFravelgAlle});
    btnLeggTilAlleAvd->setText(actiLeggTilAlleAvd->text());

    // The button goes through the action, so both share one handler and a disabled action does
    // nothing whichever way it is reached.
    connect(btnLeggTilAlleAvd, &QPushButton::clicked, actiLeggTilAlleAvd, &QAction::trigger);
    connect(actiLeggTilAlleAvd, &QAction::triggered, this, Guarded([this] { LeggTilAlleAvd(); }));
    connect(actiFjernMerkede, &QAction::triggered, this, Guarded([this] { FjernMerkede(); }));
    connect(actiVelgAlle, &QAction::triggered, viewKundeVare, &QTableView::selectAll);
    connect(actiFravelgAlle, &QAction::triggered, viewKundeVare, &QTableView::clearSelection);
    connect(pmiPristilbud, &QAction::triggered, this, Guarded([this] { BrukPristilbudpriser(); }));
    connect(pmiPostordre, &QAction::triggered, this, Guarded([this] { BrukPostordrepriser(); }));
    for (TGridView* v : {viewKundeVare, viewKundeVareGruppe})
        v->installEventFilter(this);
    FFocusLink = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { FocusMoved(old, now); });
    // Both lists leave their edit state before the host is told which list its commands now act
    // on.
    connect(pcRegler, &QTabWidget::currentChanged, this, Guarded([this](int) {
                qryKundeVare->CheckBrowseMode();
                qryKundeVareGruppe->CheckBrowseMode();
                TellHost();
            }));
    // UpdateActions looks at the article rules and the rule types, so these two datasets are
    // watched and the group rules are not. The call below sets the first state, with everything
    // disabled while the datasets are closed.
    for (TDataSet* d : {qryKundeVare, qryKundeVareType}) {
        connect(d, &TDataSet::dataReset, this, [this] { UpdateActions(); });
        connect(d, &TDataSet::currentChanged, this, [this] { UpdateActions(); });
        connect(d, &TDataSet::rowRemoved, this, [this] { UpdateActions(); });
        connect(d, &TDataSet::rowInserted, this, [this] { UpdateActions(); });
    }
    UpdateActions();
}

// Focus moves while the grids go are no longer the frame's.
TfraKundeVare::~TfraKundeVare()
{
    // Qt would cut this connection only in the QObject destructor, after the QWidget destructor
    // has deleted the child widgets. A focus change during that time would reach FocusMoved on a
    // half-destroyed frame.
    disconnect(FFocusLink);
}

// The event is always passed on to the base class; starting a rule is only a side effect of focus
// arriving.
bool TfraKundeVare::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        TDataSet* rules = watched == viewKundeVare ? qryKundeVare : watched == viewKundeVareGruppe ? qryKundeVareGruppe : nullptr;
        // The browse check keeps a second row from being appended when focus comes back while a
        // new rule is still being entered. If the user leaves the new row untouched, AutoSave
        // cancels it again.
        if (rules && rules->Active() && rules->IsEmpty() && rules->State() == TDataSetState::dsBrowse && !rules->FieldsReadOnly())
            RunGuarded([rules] { rules->Append(); });
    }
    return TfraGeneric::eventFilter(watched, event);
}

// Focus leaving a rule grid for another place of the same window saves the grid's pending rule.
void TfraKundeVare::FocusMoved(QWidget* old, QWidget* now)
{
    // One of the two is null when focus comes from or goes to another application. In that case,
    // and when a dialog opens, the rule stays in editing, so the user can return to it.
    if (!old || !now || now->window() != window())
        return;
    // A cell editor is a child of the grid, so moving between a cell and its editor, or from cell
    // to cell, does not count as leaving.
    for (auto [grid, rules] : {std::pair<TGrid*, TDataSet*>{grdKundeVare, qryKundeVare}, {grdKundeVareGruppe, qryKundeVareGruppe}})
        if ((old == grid || grid->isAncestorOf(old)) && now != grid && !grid->isAncestorOf(now))
            RunGuarded([this, rules = rules] { AutoSave(rules, false); });
}

// Settles a rule that is being edited. When focus leaves, an incomplete rule stays in editing and
// an error from Post goes up to the guard in FocusMoved. On closing, the rule is either posted or
// given up, because its row is about to go.
void TfraKundeVare::AutoSave(TDataSet* rules, bool closing)
{
    if (rules->State() != TDataSetState::dsEdit && rules->State() != TDataSetState::dsInsert)
        return;
    if (!rules->Modified()) {
        rules->Cancel(); // a row the user has not touched
        return;
    }
    // For an article rule one filled key field is enough, and OnNewRecord already sets the type;
    // BeforePost then supplies missing dates and factor. A group rule needs all its key fields, as
    // posting it with one empty would only raise the required-field error.
    const bool complete =
        rules == qryKundeVare
            ? Filled(*rules, "Kv_Kvt_ID") || Filled(*rules, "Kv_Va_ID") || Filled(*rules, "Kv_Ik_Ku_ID")
            : Filled(*rules, "Kvg_Ik_Ku_ID") && Filled(*rules, "Kvg_Vg_ID") && Filled(*rules, "Kvg_Kvt_ID") &&
                  Filled(*rules, "Kvg_FraDato") && Filled(*rules, "Kvg_TilDato");
    if (!closing) {
        if (complete)
            rules->Post();
        return; // an unfinished group rule waits for the rest
    }
    // Reading the rows again must go on: a rule that cannot be saved is shown and left.
    if (complete)
        RunGuarded([rules] { rules->Post(); });
    // Reached in an edit state when the rule was incomplete or its post failed; cancelling lets
    // the dataset close.
    if (rules->State() != TDataSetState::dsBrowse)
        rules->Cancel();
}

// Prepares both lists for a mode without loading rows; the caller sets the current id afterwards
// and calls ReopenRules. Asking for the mode already in force changes nothing, so moving from one
// article to the next keeps the SQL and the columns.
void TfraKundeVare::SetMode(TMode mode)
{
    if (mode == fMode)
        return;
    fMode = mode;
    if (mode == moUndefined)
        return;
    const bool vare = mode == moVare;
    pcRegler->setTabText(pcRegler->indexOf(tsVarer), vare ? QStringLiteral("Avdelinger") : QStringLiteral("Varer"));
    // The column of the side held fixed would show the same value in each row, so it is hidden.
    viewKundeVare->ColumnByFieldName(QStringLiteral("Kv_Ik_Ku_ID"))->SetVisible(vare);
    viewKundeVare->ColumnByFieldName(QStringLiteral("Kv_Va_ID"))->SetVisible(!vare);
    viewKundeVareGruppe->ColumnByFieldName(QStringLiteral("Kvg_Ik_Ku_ID"))->SetVisible(vare);
    // A pending rule is not harmed by clearing these before the lists close: it took its article
    // or department from them when the row was created.
    CurrentVa_Id.clear();
    CurrentKu_Id = -1;
    // Closing comes before the new SQL, so a pending rule is still settled by the BeforeClose hook
    // under the query it was made with.
    qryKundeVare->Close();
    qryKundeVareGruppe->Close();
    qryKundeVare->SetSQL(KundeVareSql(mode));
    qryKundeVareGruppe->SetSQL(KundeVareGruppeSql(mode));
    // The type list does not depend on the mode; once open it stays open, and the selected rule
    // type is kept.
    if (!qryKundeVareType->Active())
        qryKundeVareType->Open();
}

void TfraKundeVare::Execute(int ku_id)
{
    SetMode(moKunde);
    CurrentKu_Id = ku_id;
    ReopenRules();
    TellHost();
}

// The receiver is the context of the connection, so Qt drops it when the receiver is destroyed and
// the callback is not called after that.
void TfraKundeVare::ConnectDetailListChanged(QObject* receiver, std::function<void(TDataSet*)> changed)
{
    connect(this, &TfraKundeVare::DetailActionDataSourceChanged, receiver, std::move(changed));
}

void TfraKundeVare::Execute(const QString& va_id)
{
    TellHost();
    SetMode(moVare);
    // Has to follow SetMode, which clears the article when the mode changes.
    CurrentVa_Id = va_id;
    ReopenRules();
    TellHost();
}

// Loads both lists for the current article or department. They are closed first, which settles
// pending rules and lets the new filter values take effect on opening.
void TfraKundeVare::ReopenRules()
{
    qryKundeVare->Close();
    qryKundeVareGruppe->Close();
    if (fMode == moVare) {
        qryKundeVare->ParamByName(QStringLiteral("Filter")).SetValue(CurrentVa_Id);
        // The group list shows the rules of the article's own group, so an article in group 20 is
        // listed with the rules for group 20.
        const QVariant vg = kVaregruppe.Value({{QStringLiteral("Va"), CurrentVa_Id}});
        qryKundeVareGruppe->ParamByName(QStringLiteral("Filter")).SetValue(vg);
    } else {
        qryKundeVare->ParamByName(QStringLiteral("Filter")).SetValue(CurrentKu_Id);
        qryKundeVareGruppe->ParamByName(QStringLiteral("Filter")).SetValue(CurrentKu_Id);
    }
    qryKundeVare->Open();
    qryKundeVareGruppe->Open();
}

// Sends the list behind the visible tab. It is called after loading as well as on a tab change, so
// the host also learns of the list when the user never switches tabs.
void TfraKundeVare::TellHost()
{
    emit DetailActionDataSourceChanged(pcRegler->currentWidget() == tsVaregrupper ? qryKundeVareGruppe : qryKundeVare);
}

void TfraKundeVare::UpdateActions()
{
    const bool rows = qryKundeVare->Active() && !qryKundeVare->IsEmpty();
    actiLeggTilAlleAvd->setEnabled(rows);
    btnLeggTilAlleAvd->setEnabled(rows);
    actiFjernMerkede->setEnabled(rows);
    // The id is trimmed before it is compared, so blanks stored around it do not matter. The two
    // price actions belong to this rule type alone, just as their statements update only rules of
    // that type.
    const bool in2 = qryKundeVareType->Active() && !qryKundeVareType->IsEmpty() &&
                     qryKundeVareType->FieldByName(QStringLiteral("Kvt_Id"))->AsString().trimmed() == QLatin1String("IN2");
    pmiPristilbud->setEnabled(in2);
    pmiPostordre->setEnabled(in2);
}

void TfraKundeVare::FjernMerkede()
{
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette de markerte elementene ?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    QList<int> records = viewKundeVare->SelectedRecords();
    // Deleting from the bottom up keeps the remaining record numbers valid. With records 1, 4 and
    // 2 selected the order is 4, 2, 1, which become RecNo 5, 3 and 2; going upwards, each delete
    // would shift the rows below it.
    std::sort(records.begin(), records.end(), std::greater<int>());
    for (int record : records) {
        qryKundeVare->SetRecNo(record + 1);
        qryKundeVare->Delete();
    }
}

void TfraKundeVare::LeggTilAlleAvd()
{
    // A pending edit is settled before the dialog is given this frame, and the list is read again
    // only when the dialog reports success.
    qryKundeVare->CheckBrowseMode();
    std::unique_ptr<TfrmKopiAvRegel> dialog(CreateForm<TfrmKopiAvRegel>());
    if (dialog->Execute(this))
        qryKundeVare->Refresh();
}

// The current article's shop prices: its rules of type 'IN2' that hold now take the factor
// the statement gives per rule.
void TfraKundeVare::SetShopPrices(const TStatement& prices)
{
    // The statements work on one article, so without article mode and an article there is nothing
    // to price.
    if (fMode != moVare || CurrentVa_Id.isEmpty())
        return;
    // The update goes straight to the database. A pending edit is settled first so that it cannot
    // later overwrite the new factor, and the refresh is what brings the new factors into the
    // grid.
    qryKundeVare->CheckBrowseMode();
    prices.Exec({{QStringLiteral("Va"), CurrentVa_Id}});
    qryKundeVare->Refresh();
}

// Each rule gets the lowest price of the offers running now for its own department, else the
// mail-order price.
void TfraKundeVare::BrukPristilbudpriser()
{
    SetShopPrices(kPristilbudpriser);
}

// Takes no account of offers: each matching rule gets the same price, whatever its department.
void TfraKundeVare::BrukPostordrepriser()
{
    SetShopPrices(kPostordrepriser);
}
