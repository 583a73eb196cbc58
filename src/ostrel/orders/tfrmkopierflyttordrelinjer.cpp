/*
 * Copies or moves selected order lines to an existing order or to a newly made one. The caller
 * sets the current order, then calls PrepareLines, which fills both grids; each change of
 * selection goes through UpdateButtons, which enables the four actions. Kopier and Flytt gather
 * the ticked options, settle the target order, hand the lines to the rule functions and close the
 * dialog with OK. FNewOrderID then carries the order to go to back to the caller. The options are
 * kept in the user's settings between dialogs.
 */
#include "tfrmkopierflyttordrelinjer.h"

#include "kopierflyttrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowsettings.h"
#include "core/valuetext.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ostrel::orders;

namespace {

// Reading and saving build the settings group from this same name; a different name in one of them
// would lose the stored choices.
const QString kKlasse = QStringLiteral("TfrmKopierFlyttOrdrelinjer");

} // namespace

TfrmKopierFlyttOrdrelinjer::TfrmKopierFlyttOrdrelinjer(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmKopierFlyttOrdrelinjer"));
    setWindowTitle(QStringLiteral("Kopier eller flytt ordrelinjer"));
    auto* layout = new QVBoxLayout(this);

    // The source lines with the article's batch number and supplier; a batch number typed
    // keeps the lines of that batch.
    memOrdreLinjer = BuildDataSet(this, {.Name = "memOrdreLinjer", .SQL = R"(with p as (select cast(:PartiNr as integer) as Nr)
select l.Ol_Va_ID as Va_Id, coalesce(l.Ol_Navn, v.Va_Navn) as Va_Navn, l.Ol_ID as OL_Id, l.Ol_Or_ID as Or_Id,
       v.Va_PartiNr, le.Le_Navn
  from Ordrelinje l
  cross join p
  left join Vare v on v.Va_ID = l.Ol_Va_ID
  left join Leverandor le on le.Le_ID = v.Va_Le_ID
 where l.Ol_Or_ID = :Or_ID and (p.Nr is null or v.Va_PartiNr = p.Nr)
 order by l.Ol_ID)"});
    // Possible targets are the customer's orders with status below 4, the current one left out and
    // the highest number first. The lowest Reo_Rest_Or_ID is fetched by a subquery because a join
    // would repeat an order that has several rows in Restordre.
    qryOrdrerForKunder = BuildDataSet(
        this, {.Name = "qryOrdrerForKunder", .SQL = R"(select o.Or_ID, o.Or_Dato, k.Ku_Navn, left(k.Ku_Adresse1, 20) as Ku_Adresse1, k.Ku_Po_ID,
       p.Po_Navn, o.Or_Fakturanummer, o.Or_Status, o.Or_DeresRef, o.Or_OrdretypeEx,
       (select min(r.Reo_Rest_Or_ID) from Restordre r where r.Reo_Or_ID = o.Or_ID) as Reo_Rest_Or_ID
  from Ordre o
  join Kunde k on k.Ku_ID = o.Or_Ku_ID
  left join Poststed p on p.Po_ID = k.Ku_Po_ID and p.Po_La_ID = k.Ku_La_ID
 where o.Or_Ku_ID = :Ku_ID and o.Or_Status < 4 and o.Or_ID <> :Or_ID
 order by o.Or_ID desc
 limit 10000)",
               .CalcFields = {{.Name = "or_statustekst", .Type = TFieldType::ftString}},
               .Events = {.OnCalcFields = [](TDataSet& d) {
                   // The grid column shows this calculated text; the status number itself comes
                   // from the query.
                   d.FieldByName(QStringLiteral("or_statustekst"))
                       ->SetValue(KopierFlyttStatustekst(d.FieldByName(QStringLiteral("Or_Status"))->AsInteger()));
               }}});

    auto* grids = new QHBoxLayout;
    gridOrdreLinjer = new TGrid(this, QStringLiteral("gridOrdreLinjer"));
    gridViewOrdreLinjer = gridOrdreLinjer->AddView(QStringLiteral("gridViewOrdreLinjer"));
    gridViewOrdreLinjer->AddColumns(
        {{"OL_Id", "Linje"}, {"Va_Id", "Varenr"}, {"Va_Navn", "Varenavn"}, {"Va_PartiNr", "Parti nr."}, {"Le_Navn", "Leverandør"}});
    gridViewOrdreLinjer->SetDataSet(memOrdreLinjer);
    // Several lines can be handled at once, while the order grid below allows a single row because
    // there can be only one target.
    gridViewOrdreLinjer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grids->addWidget(gridOrdreLinjer, 1);
    gridOrdrerForKunde = new TGrid(this, QStringLiteral("gridOrdrerForKunde"));
    gridViewOrdrerForKunde = gridOrdrerForKunde->AddView(QStringLiteral("gridViewOrdrerForKunde"));
    gridViewOrdrerForKunde->AddColumns(
        {{"Or_ID", "Ordrenummer"}, {"Or_Dato", "Dato"}, {"Or_Fakturanummer", "Fakturanummer"}, {"or_statustekst", "Status"}, {"Or_DeresRef", "Deres ref."}});
    gridViewOrdrerForKunde->SetDataSet(qryOrdrerForKunder);
    gridViewOrdrerForKunde->setSelectionMode(QAbstractItemView::SingleSelection);
    grids->addWidget(gridOrdrerForKunde, 1);
    layout->addLayout(grids, 1);

    lblValgt = new QLabel(this);
    lblValgt->setObjectName(QStringLiteral("lblValgt"));
    layout->addWidget(lblValgt);
    auto* valg = new QGridLayout;
    const auto check = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    chPercentage = check("chPercentage", QStringLiteral("Andel av opprinnelig ordre:"));
    spnedPercent = new QSpinBox(this);
    spnedPercent->setObjectName(QStringLiteral("spnedPercent"));
    // QSpinBox keeps values within this range, so a stored 150 would be read back as 100.
    spnedPercent->setRange(0, 100);
    spnedPercent->setValue(100);
    chDeduct = check("chDeduct", QStringLiteral("Reduser opprinnelig ordre"));
    cbAggregateExisting = check("cbAggregateExisting", QStringLiteral("Aggreger hvis samme vare finnes"));
    cbMoveToNew = check("cbMoveToNew", QStringLiteral("Gå til ny ordre etter flytting/kopiering"));
    tePartiNr = new QLineEdit(this);
    tePartiNr->setObjectName(QStringLiteral("tePartiNr"));
    tePartiNr->setPlaceholderText(QStringLiteral("(Blank = Alle ordrelinjer )"));
    valg->addWidget(chPercentage, 0, 0);
    valg->addWidget(spnedPercent, 0, 1);
    valg->addWidget(chDeduct, 1, 0);
    valg->addWidget(cbAggregateExisting, 2, 0);
    valg->addWidget(cbMoveToNew, 3, 0);
    valg->addWidget(new QLabel(QStringLiteral("Varer med følgende parti nr.:"), this), 4, 0);
    valg->addWidget(tePartiNr, 4, 1);
    layout->addLayout(valg);

    auto* knapper = new QHBoxLayout;
    const auto knapp = [this, knapper](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        knapper->addWidget(b);
        return b;
    };
    btnCopy = knapp("btnCopy", QStringLiteral("&Kopier"));
    btnMove = knapp("btnMove", QStringLiteral("&Flytt"));
    btnNewAndCopy = knapp("btnNewAndCopy", QStringLiteral("Kopier til &ny ordre"));
    btnNewAndMove = knapp("btnNewAndMove", QStringLiteral("Flytt &til ny ordre"));
    knapper->addStretch();
    btnCancel = knapp("btnCancel", QStringLiteral("Avbryt"));
    layout->addLayout(knapper);

    connect(btnCopy, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Kopier(ValgtOrdre(), false); }));
    connect(btnMove, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Flytt(ValgtOrdre(), false); }));
    // The 0 is only a placeholder: with ny set, Kopier and Flytt make the order themselves and
    // replace the number before it is used.
    connect(btnNewAndCopy, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Kopier(0, true); }));
    connect(btnNewAndMove, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Flytt(0, true); }));
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { SetModalResult(TModalResult::mrCancel); });
    // Each change of the text reads the lines again and selects them all, so a selection made by
    // hand lasts only until the batch number is edited.
    connect(tePartiNr, &QLineEdit::textChanged, this, ostrel::ui::Guarded([this] { LesLinjer(); }));
    // A Qt view gets a new selection model when its model is replaced, which would drop these
    // connections, so they are made after both SetDataSet calls.
    for (TGridView* view : {gridViewOrdreLinjer, gridViewOrdrerForKunde})
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
    // The stored values are put into the widgets, so all of them must exist by now.
    LesInnstillinger();
    resize(900, 480);
}

// The child widgets can still be read here, because QWidget deletes them only after this body has
// run. The options are saved however the dialog was answered, also after Avbryt.
TfrmKopierFlyttOrdrelinjer::~TfrmKopierFlyttOrdrelinjer()
{
    LagreInnstillinger();
}

// Must be called before PrepareLines, which uses the number for both queries. Clearing FNewOrderID
// keeps a target from an earlier order from replacing the one selected in the grid.
void TfrmKopierFlyttOrdrelinjer::SetCurrentOrderID(int orId)
{
    FCurrentOrderID = orId;
    FNewOrderID = 0;
}

// A value that was never stored leaves the widget as the constructor made it: boxes unticked and
// 100 percent. The batch number is not restored here, since its lines cannot be read before the
// order is known; PrepareLines does that.
void TfrmKopierFlyttOrdrelinjer::LesInnstillinger()
{
    const std::unique_ptr<QSettings> s = ostrel::ui::UserSettings();
    s->beginGroup(ostrel::ui::WindowKey(kKlasse));
    if (const auto v = ostrel::ui::StoredBool(*s, QStringLiteral("chPercentage")))
        chPercentage->setChecked(*v);
    if (const auto v = ostrel::ui::StoredInt(*s, QStringLiteral("spnedPercent")))
        spnedPercent->setValue(*v);
    if (const auto v = ostrel::ui::StoredBool(*s, QStringLiteral("chDeduct")))
        chDeduct->setChecked(*v);
    if (const auto v = ostrel::ui::StoredBool(*s, QStringLiteral("cbMoveToNew")))
        cbMoveToNew->setChecked(*v);
    if (const auto v = ostrel::ui::StoredBool(*s, QStringLiteral("cbAggregateExisting")))
        cbAggregateExisting->setChecked(*v);
}

void TfrmKopierFlyttOrdrelinjer::LagreInnstillinger() const
{
    const std::unique_ptr<QSettings> s = ostrel::ui::UserSettings();
    s->beginGroup(ostrel::ui::WindowKey(kKlasse));
    // The batch number has a key of its own, which PrepareLines reads; the other keys must match
    // those in LesInnstillinger.
    ostrel::ui::StoreValue(*s, QStringLiteral("BatchNumber"), tePartiNr->text());
    ostrel::ui::StoreValue(*s, QStringLiteral("chPercentage"), chPercentage->isChecked());
    ostrel::ui::StoreValue(*s, QStringLiteral("spnedPercent"), spnedPercent->value());
    ostrel::ui::StoreValue(*s, QStringLiteral("chDeduct"), chDeduct->isChecked());
    ostrel::ui::StoreValue(*s, QStringLiteral("cbMoveToNew"), cbMoveToNew->isChecked());
    ostrel::ui::StoreValue(*s, QStringLiteral("cbAggregateExisting"), cbAggregateExisting->isChecked());
}

// Needs FCurrentOrderID, which is both the order whose lines are read and the one left out of the
// targets. The targets are opened first, so that the UpdateButtons call at the end of LesLinjer
// sees both grids filled.
void TfrmKopierFlyttOrdrelinjer::PrepareLines(int kuId)
{
    qryOrdrerForKunder->Close();
    qryOrdrerForKunder->ParamByName(QStringLiteral("Ku_ID")).SetValue(kuId);
    qryOrdrerForKunder->ParamByName(QStringLiteral("Or_ID")).SetValue(FCurrentOrderID);
    qryOrdrerForKunder->Open();
    const std::unique_ptr<QSettings> s = ostrel::ui::UserSettings();
    s->beginGroup(ostrel::ui::WindowKey(kKlasse));
    const QString parti = ostrel::ui::StoredValue(*s, QStringLiteral("BatchNumber")).toString();
    // Setting the text would otherwise trigger LesLinjer by itself, but only if the text differed.
    // With the signal blocked and the call made directly, the lines are read exactly once either
    // way.
    const QSignalBlocker block(tePartiNr);
    tePartiNr->setText(parti);
    LesLinjer();
}

void TfrmKopierFlyttOrdrelinjer::LesLinjer()
{
    // A batch number is a whole number; anything else matches no line.
    const QString typed = tePartiNr->text().trimmed();
    const std::optional<qint64> nr = ostrel::ParseInteger(typed);
    memOrdreLinjer->Close();
    memOrdreLinjer->ParamByName(QStringLiteral("Or_ID")).SetValue(FCurrentOrderID);
    // A null turns the batch filter off. An empty field gives null and all lines, "1234" gives
    // 1234 and the lines of that batch, and text that does not parse gives -1.
    memOrdreLinjer->ParamByName(QStringLiteral("PartiNr")).SetValue(typed.isEmpty() ? QVariant() : QVariant(nr ? int(*nr) : -1));
    memOrdreLinjer->Open();
    // Reading the lines again starts with everything selected. UpdateButtons is called directly as
    // well, because an empty result may bring no selection change to trigger it.
    gridViewOrdreLinjer->selectAll();
    UpdateButtons();
}

// Returns line ids from the OL_Id column, not row positions, since the rule functions know the
// lines by id. Without a selection the list is empty.
QList<int> TfrmKopierFlyttOrdrelinjer::ValgteLinjer() const
{
    QList<int> linjer;
    if (!gridViewOrdreLinjer->selectionModel()->hasSelection())
        return linjer;
    const TGridColumn* id = gridViewOrdreLinjer->ColumnByFieldName(QStringLiteral("OL_Id"));
    for (const int r : gridViewOrdreLinjer->SelectedRecords())
        linjer.append(gridViewOrdreLinjer->RecordValue(r, id).toInt());
    return linjer;
}

// Gives 0 when no order is selected; UpdateButtons relies on that and counts only numbers above 0
// as a target.
int TfrmKopierFlyttOrdrelinjer::ValgtOrdre() const
{
    if (!gridViewOrdrerForKunde->selectionModel()->hasSelection())
        return 0;
    const QList<int> valgt = gridViewOrdrerForKunde->SelectedRecords();
    return valgt.isEmpty() ? 0
                           : gridViewOrdrerForKunde->RecordValue(valgt.first(), gridViewOrdrerForKunde->ColumnByFieldName(QStringLiteral("Or_ID")))
                                 .toInt();
}

// The rules get the number of lines, 1 or 0 for a selected target, the order status and the
// current order. This class never sets fSelectedOrderStatus, so a caller that changes it after
// PrepareLines must call this again before the buttons follow.
void TfrmKopierFlyttOrdrelinjer::UpdateButtons()
{
    const int linjer = ValgteLinjer().size();
    const TKopierFlyttKnapper k = KopierFlyttKnapper(linjer, ValgtOrdre() > 0 ? 1 : 0, fSelectedOrderStatus, FCurrentOrderID);
    btnCopy->setEnabled(k.Kopier);
    btnMove->setEnabled(k.Flytt);
    btnNewAndCopy->setEnabled(k.KopierNy);
    btnNewAndMove->setEnabled(k.FlyttNy);
    lblValgt->setText(ValgteLinjerTekst(linjer, gridViewOrdreLinjer->VisibleRowCount()));
}

// Orders of other types pass without a question. Type 2, a purchase order, needs yes twice, with
// No as the default button both times; a no to the first question skips the second. Yes followed
// by no gives false, and Flytt then stops before anything is changed.
bool TfrmKopierFlyttOrdrelinjer::InnkjopsordreBekreftet() const
{
    if (fOrdreTypeEx != 2)
        return true;
    const TMsgDlgButtons yesNo{TModalResult::mrYes, TModalResult::mrNo};
    return Dialogs().Ask(TMsgDlgType::mtWarning,
                         QStringLiteral("NB! Dette er en innkjøpsordre. Er du sikker på at du vil utføre denne operasjonen?"), yesNo,
                         TModalResult::mrNo) == TModalResult::mrYes
           && Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Er du helt sikker?"), yesNo, TModalResult::mrNo) == TModalResult::mrYes;
}

// With ny the target is made here and til is ignored. The percentage counts only when its box is
// ticked: ticked at 50 gives 50, unticked gives no share at all, whatever number the spin box
// shows.
void TfrmKopierFlyttOrdrelinjer::Kopier(int til, bool ny)
{
    const TKopierFlyttValg valg{.Prosent = chPercentage->isChecked() ? std::optional<int>(spnedPercent->value()) : std::nullopt,
                                .Reduser = chDeduct->isChecked()};
    const QList<int> linjer = ValgteLinjer();
    if (ny) {
        // Asked before the new order is made, so a no leaves nothing behind. Copying without
        // reduction needs no such answer.
        if (fOrdreTypeEx == 2 && valg.Reduser
            && Dialogs().Ask(TMsgDlgType::mtWarning,
                             QStringLiteral("Dette er en innkjøpsordre. Er du sikker på at du vil redusere opprinnelig antall?"),
                             {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
            return;
        til = NyOrdreSomKopi(FCurrentOrderID, valg, false);
    } else if (FNewOrderID > 0) {
        til = FNewOrderID;
    }
    // The callback names the line that was refused and gives the reason, so the user can tell
    // which lines were not copied.
    KopierLinjer(linjer, til, valg, [](int olId, const QString& melding) {
        ShowError(QStringLiteral("Ordrelinje %1 kan ikke kopieres: %2").arg(olId).arg(melding));
    });
    ShowInformation((ny ? QStringLiteral("De merkede ordrelinjene er nå kopiert til nytt ordrenummer ")
                        : QStringLiteral("De merkede ordrelinjene er nå kopiert til ordrenummer "))
                    + QString::number(til));
    // With the box ticked and target 4711 the caller finds 4711 here, otherwise 0.
    FNewOrderID = cbMoveToNew->isChecked() ? til : 0;
    SetModalResult(TModalResult::mrOk);
}

// The counterpart of Kopier for moving lines. It passes the choice to aggregate instead of the one
// to reduce, and the purchase order questions come first, for a new target as well as an existing
// one.
void TfrmKopierFlyttOrdrelinjer::Flytt(int til, bool ny)
{
    if (!InnkjopsordreBekreftet())
        return;
    const TKopierFlyttValg valg{.Prosent = chPercentage->isChecked() ? std::optional<int>(spnedPercent->value()) : std::nullopt,
                                .Aggreger = cbAggregateExisting->isChecked()};
    const QList<int> linjer = ValgteLinjer();
    if (ny)
        til = NyOrdreSomKopi(FCurrentOrderID, valg, true);
    else if (FNewOrderID > 0)
        til = FNewOrderID;
    FlyttLinjer(linjer, FCurrentOrderID, til, valg, [](int olId, const QString& melding) {
        ShowError(QStringLiteral("Ordrelinje %1 kan ikke flyttes: %2").arg(olId).arg(melding));
    });
    ShowInformation(QStringLiteral("De merkede ordrelinjene er nå flyttet til ordrenummer ") + QString::number(til));
    // The lines are counted after the move, so those not selected or refused still count. An order
    // of five lines with three moved whole has two left and brings no question; with none left the
    // user may delete the order. A move to a new order never asks.
    if (!ny && AntallLinjer(FCurrentOrderID) == 0
        && Confirm(QStringLiteral("Det er ingen flere ordrelinjer igjen på opprinnelig ordre.\rVil du slette denne?")))
        SlettOrdreOmAapen(FCurrentOrderID);
    FNewOrderID = cbMoveToNew->isChecked() ? til : 0;
    SetModalResult(TModalResult::mrOk);
}
