/*
 * Shows a customer ledger as linked grids and passes the user's choices on to TReskontroModel,
 * which owns the datasets and carries out the changes. Refresh collects the conditions from the
 * top panel and hands them to the model; a change of current row in a model dataset then leads to
 * UpdateActions, which decides what the menus offer. Dialogs and drag and drop supply the
 * arguments for the model's ChangeDueDate, ChangeOwner and Link. The event filter keeps two pieces
 * of shared state: the last drag position, which the drop handlers need, and the view last used.
 */
#include "tfrmreskontro2.h"

#include "reskontromodel.h"
#include "tfrmendreeierdlg.h"
#include "tfrmendreforfallsdato.h"
#include "tfrmreskontro2print.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caption goes through fromUtf8 because captions hold Norwegian letters such as Å; the object
// name is plain ASCII, so Latin-1 is enough.
QAction* Action(QObject* parent, const char* name, const char* caption)
{
    auto* a = new QAction(QString::fromUtf8(caption), parent);
    a->setObjectName(QLatin1String(name));
    return a;
}

QCheckBox* Check(QWidget* parent, QHBoxLayout* layout, const char* name, const char* caption, bool checked)
{
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    layout->addWidget(c);
    return c;
}

// Common set-up of the ledger levels. ActionsContextMenu makes Qt build the right-click menu from
// the actions added to the view, so a level gets its menu through addAction alone. Row dragging is
// enabled here for the source side; which drops are accepted is decided by the drop handlers.
TGridView* View(TGrid* grid, const char* name, TDataSet* data, const QList<std::pair<const char*, const char*>>& columns)
{
    TGridView* v = grid->AddView(QLatin1String(name));
    v->SetDataSet(data);
    v->AddColumns(columns);
    v->SetRowDragEnabled(true);
    v->setContextMenuPolicy(Qt::ActionsContextMenu);
    return v;
}

// Tells whether the dataset has a current row to read. The Active test comes first so that IsEmpty
// is asked only of an open dataset. Code here calls it before reading fields of the current row.
bool Focused(const TDataSet* d)
{
    return d->Active() && !d->IsEmpty();
}

} // namespace

TfrmReskontro2::TfrmReskontro2() : model(new TReskontroModel)
{
    // The model is created in the initialiser list because the views below bind to its datasets
    // and the handlers capture it through this window.
    SetModel(model);
    SetDescription({.MainDataSet = "qryReskontroPrKunde", .MainTable = "Kunde", .IdFieldname = "re_ku_id",
                    .LookupFieldname = "ku_navn", .Windowed = false,
                    .KeptGridViews = {"viewPrKunde", "viewKobling", "viewTransaksjon", "viewListe"}});

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("pnlReskontro"));
    auto* layout = new QVBoxLayout(form);
    pnlTop = new QWidget(form);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    // The choices stand in two rows, so that the window fits beside the catalogue.
    auto* rows = new QVBoxLayout(pnlTop);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    auto* kinds = new QHBoxLayout;
    rows->addLayout(top);
    rows->addLayout(kinds);
    auto* label1 = new QLabel(QStringLiteral("&Beregningsdato:"), pnlTop);
    label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(label1);
    dtpBeregningsdato = new QDateEdit(QDate::currentDate(), pnlTop);
    dtpBeregningsdato->setObjectName(QStringLiteral("dtpBeregningsdato"));
    label1->setBuddy(dtpBeregningsdato);
    dtpBeregningsdato->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dtpBeregningsdato->setCalendarPopup(true);
    top->addWidget(dtpBeregningsdato);
    auto* label2 = new QLabel(QStringLiteral("&Kundenr (blank=alle):"), pnlTop);
    label2->setObjectName(QStringLiteral("Label2"));
    top->addWidget(label2);
    edKu_Id = new QLineEdit(pnlTop);
    label2->setBuddy(edKu_Id);
    edKu_Id->setObjectName(QStringLiteral("edKu_Id"));
    top->addWidget(edKu_Id);
    lblEksternSaldo = new QLabel(QStringLiteral("Saldo fra ekstern hovedbok"), pnlTop);
    lblEksternSaldo->setObjectName(QStringLiteral("lblEksternSaldo"));
    top->addWidget(lblEksternSaldo);
    cbFirmakunder = Check(pnlTop, kinds, "cbFirmakunder", "Firmakunder", true);
    cbPostordrekunder = Check(pnlTop, kinds, "cbPostordrekunder", "Postordrekunder", true);
    cbInternKunder = Check(pnlTop, kinds, "cbInternKunder", "Internkunder", false);
    cbOpenItemsOnly = Check(pnlTop, kinds, "cbOpenItemsOnly", "Bare åpne poster", true);
    kinds->addStretch();
    btnRefresh = new QPushButton(QStringLiteral("Oppfrisk"), pnlTop);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    top->addWidget(btnRefresh);
    auto* menuButton = new QToolButton(pnlTop);
    menuButton->setObjectName(QStringLiteral("mnuReskontroFunksjoner"));
    menuButton->setText(QStringLiteral("Reskontro funksjoner"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    top->addWidget(menuButton);
    top->addStretch();
    layout->addWidget(pnlTop);

    // The customers above; below them the items of the focused customer with the
    // transactions and collection notices of the focused item, or the customer's rows in
    // date order.
    auto* splitter = new QSplitter(Qt::Vertical, form);
    cxReskontro = new TGrid(splitter, QStringLiteral("cxReskontro"));
    viewPrKunde = View(cxReskontro, "viewPrKunde", model->qryReskontroPrKunde,
                       {{"re_ku_id", "Kundenr"}, {"ku_navn", "Navn"}, {"Saldo", "Saldo"}, {"Ku_EksternSaldo", "Ekstern saldo"},
                        {"AntallTranser", "Ant. transaksjoner"}, {"Ikke_forfalt", "Ikke forfalt"}, {"0_10_dager", "0 til 10"},
                        {"11_30_dager", "11 til 30"}, {"31_60_dager", "30 til 60"}, {"Over_60_dager", "Over 60"}});
    viewPrKunde->setSelectionMode(QAbstractItemView::ExtendedSelection);
    splitter->addWidget(cxReskontro);
    auto* levels = new QTabWidget(splitter);
    levels->setObjectName(QStringLiteral("pcNivaa"));
    auto* items = new QSplitter(Qt::Vertical, levels);
    items->setObjectName(QStringLiteral("tsKobling"));
    viewKobling = View(new TGrid(items, QStringLiteral("grdKobling")), "viewKobling", model->qryReskontroPrKobling,
                       {{"re_kobling_re_id", "Bilagsnr"}, {"re_type_tekst", "Bilagstype"}, {"re_dato", "Dato"},
                        {"re_forfallsdato", "Forfall"}, {"Alder", "Alder"}, {"re_belop", "Beløp"}, {"Saldo", "Saldo"}});
    viewTransaksjon = View(new TGrid(items, QStringLiteral("grdTransaksjon")), "viewTransaksjon", model->qryTransaksjon,
                           {{"Re_ID", "Bilagsnr"}, {"re_type_tekst", "Type"}, {"Il_Navn", "Referanse"}, {"Re_Dato", "Dato"},
                            {"Re_Belop", "Beløp"}, {"Re_Forfallsdato", "Forfall"}, {"Re_SisteRenteDato", "Siste rentedato"},
                            {"Re_SistePurreDato", "Siste purredato"}, {"Re_Purrestatus", "Purrekode"}, {"Re_Tekst", "Beskrivelse"}});
    viewInkasso = View(new TGrid(items, QStringLiteral("grdInkasso")), "viewInkasso", model->qryInkasso,
                       {{"Inl_Inh_Id", "Inkasso ID"}, {"Inh_Beregningsdato", "Beregningsdato"}, {"Inl_Saldo", "Purret saldo"},
                        {"VarselInfo", "Varsel"}, {"Inl_RenterBeregnet", "Renter beregnet"}, {"Inl_RenterBelastet", "Renter belastet"}});
    for (TGridView* v : {viewKobling, viewTransaksjon, viewInkasso})
        items->addWidget(v->Grid());
    levels->addTab(items, QStringLiteral("Pr. kobling"));
    viewListe = View(new TGrid(levels, QStringLiteral("grdListe")), "viewListe", model->qryListe,
                     {{"Re_ID", "Bilagsnr"}, {"re_type_tekst", "Type"}, {"Re_Dato", "Dato"}, {"Re_Belop", "Beløp"},
                      {"MotBilag", "Motbilag"}, {"Re_Tekst", "Beskrivelse"}});
    levels->addTab(viewListe->Grid(), QStringLiteral("Kronologisk"));
    splitter->addWidget(levels);
    layout->addWidget(splitter, 1);
    SetupFrame(form, QStringLiteral("Reskontro oversikt"));

    // The actions have to exist before the menus are filled and before UpdateActions first runs at
    // the end of the constructor, since it dereferences them without a check.
    actAapneKunde = Action(this, "actAapneKunde", "Åpne kunde");
    actAapneBilag = Action(this, "actAapneBilag", "Åpne bilag");
    actEndreForfallsdato = Action(this, "actEndreForfallsdato", "Endre forfallsdato...");
    actEndreEier = Action(this, "actEndreEier", "Endre eier...");
    actFinnMotpost = Action(this, "actFinnMotpost", "Finn motpost");
    actEksport = Action(this, "actEksport", "Åpne i Excel, Microsoft Explorer eller lignende...");
    actSkrivUt = Action(this, "actSkrivUt", "Skriv ut...");
    auto* menu = new QMenu(menuButton);
    menu->addActions({actEksport, actSkrivUt, actAapneKunde, actAapneBilag});
    menuButton->setMenu(menu);
    viewPrKunde->addAction(actAapneKunde);
    // The same action objects serve both views, and actAapneBilag the menu button too, so one
    // setEnabled call in UpdateActions changes all the places where an action appears.
    for (TGridView* v : {viewKobling, viewTransaksjon})
        v->addActions({actAapneBilag, actEndreForfallsdato, actEndreEier});
    viewListe->addAction(actFinnMotpost);

    using ostrel::ui::Guarded;
    connect(btnRefresh, &QPushButton::clicked, this, Guarded([this] { Refresh(); }));
    // Enter in the customer number field clicks the button instead of calling Refresh, so both
    // ways run through the same guarded handler.
    connect(edKu_Id, &QLineEdit::returnPressed, btnRefresh, &QPushButton::click);
    // Editing a condition reads nothing; it only marks the shown figures as out of step with the
    // fields. Print refuses to run while the mark is set, so a printout cannot carry a new date
    // over old balances.
    const auto changed = [this] { model->NeedRefresh = true; };
    connect(edKu_Id, &QLineEdit::textChanged, this, changed);
    connect(dtpBeregningsdato, &QDateEdit::dateChanged, this, changed);
    connect(cbOpenItemsOnly, &QCheckBox::toggled, this, changed);
    connect(actAapneKunde, &QAction::triggered, this, Guarded([this] { OpenCustomer(); }));
    connect(actAapneBilag, &QAction::triggered, this, Guarded([this] { OpenDocument(); }));
    connect(actEndreForfallsdato, &QAction::triggered, this, Guarded([this] { ChangeDueDate(); }));
    connect(actEndreEier, &QAction::triggered, this, Guarded([this] { ChangeOwner(); }));
    connect(actFinnMotpost, &QAction::triggered, this, Guarded([this] { model->FindCounterItem(); }));
    connect(actEksport, &QAction::triggered, this, Guarded([this] { Export(); }));
    connect(actSkrivUt, &QAction::triggered, this, Guarded([this] { Print(); }));
    // Both the view and its viewport are watched: in a Qt item view mouse and drag events arrive
    // at the viewport, while keyboard focus goes to the view itself. With only one of them,
    // eventFilter would miss the drop position or the focus change.
    for (TGridView* v : {viewPrKunde, viewKobling, viewTransaksjon, viewInkasso, viewListe}) {
        v->installEventFilter(this);
        v->viewport()->installEventFilter(this);
    }
    viewKobling->SetDropHandler([this](TGridView* source, bool drop) { return DropOnItem(source, drop); });
    viewPrKunde->SetDropHandler([this](TGridView* source, bool drop) { return DropOnCustomer(source, drop); });
    // Which actions apply depends on the current rows of several levels, so a move in any of the
    // model's datasets has them worked out again.
    for (TDataSet* d : model->DataSets())
        connect(d, &TDataSet::currentChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

void TfrmReskontro2::Refresh()
{
    TReskontroModel::TBetingelser b;
    b.Dato = dtpBeregningsdato->date();
    // The number is passed on as typed text, so a blank field reaches the model as an empty
    // string, which the label defines as all customers.
    b.Kundenr = edKu_Id->text();
    b.Internkunder = cbInternKunder->isChecked();
    b.Firmakunder = cbFirmakunder->isChecked();
    b.Postordrekunder = cbPostordrekunder->isChecked();
    b.BareApnePoster = cbOpenItemsOnly->isChecked();
    model->Refresh(b);
    // The actions are set once more after the load, so they match the new rows even where no
    // change of current row was signalled.
    UpdateActions();
}

bool TfrmReskontro2::CanPrint() const
{
    // An open but empty customer list is enough here. Print tests for rows itself and answers an
    // empty list with a message instead of a disabled action.
    return model->qryReskontroPrKunde->Active();
}

void TfrmReskontro2::Print()
{
    // Changed conditions are tested before the rows: if a new customer number was typed and
    // nothing has been loaded yet, the user is told to refresh, which is the step that helps in
    // both cases.
    if (model->NeedRefresh)
        throw Exception(QStringLiteral("Du har endret betingelsene. Du må trykke oppfrisk først"));
    if (!Focused(model->qryReskontroPrKunde))
        throw Exception(QStringLiteral("Du må første hente frem en eller flere kunder i reskontro oversikten"));
    TfrmReskontro2Print dialog(this);
    dialog.Execute(this);
}

void TfrmReskontro2::UpdateActions()
{
    actSkrivUt->setEnabled(CanPrint());
    actAapneKunde->setEnabled(Focused(model->qryReskontroPrKunde));
    actAapneBilag->setEnabled(Focused(model->qryTransaksjon));
    // A focused transaction decides alone: its due date can be changed only when Re_Type is 0, so
    // a transaction of type 1 disables the action even if an item is focused above it. Only
    // without a transaction does a focused item suffice. ChangeDueDate picks its row in the same
    // order.
    actEndreForfallsdato->setEnabled(Focused(model->qryTransaksjon)
                                     ? model->qryTransaksjon->FieldByName(QStringLiteral("Re_Type"))->AsInteger() == 0
                                     : Focused(model->qryReskontroPrKobling));
    actEndreEier->setEnabled(Focused(model->qryTransaksjon));
    // The Focused test guards the field access, as MotBilag can be read only from a current row. A
    // null MotBilag means there is no counter item to go to.
    actFinnMotpost->setEnabled(Focused(model->qryListe) && !model->qryListe->FieldByName(QStringLiteral("MotBilag"))->IsNull());
}

void TfrmReskontro2::OpenCustomer()
{
    if (!Focused(model->qryReskontroPrKunde))
        throw Exception(QStringLiteral("Du må først markere en kunde i listen"));
    TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"),
                                              model->qryReskontroPrKunde->FieldByName(QStringLiteral("re_ku_id"))->Value());
}

void TfrmReskontro2::OpenDocument()
{
    // The model works out which window class and key belong to the current row. An empty result
    // means there is nothing to open, and the command ends silently.
    const auto bilag = model->Document();
    if (!bilag)
        return;
    TfrmGenericMDIForm* window = TApplicationContext::Instance().MDILocate(bilag->ClassName, bilag->Key);
    // LineId is set only when the document is a line within a larger one. The window is then moved
    // to that line through its qryInnbetalinglinje; a window without a dataset of that name stays
    // at the document itself.
    if (window && !bilag->LineId.isNull())
        if (auto* lines = window->findChild<TDataSet*>(QStringLiteral("qryInnbetalinglinje")))
            lines->Locate(QStringLiteral("Il_Id"), bilag->LineId);
}

void TfrmReskontro2::ChangeDueDate()
{
    // The transaction level takes precedence over the item level. row is null when the item is
    // used, and fromItem tells that case from having nothing selected at all. The Re_Type
    // condition is applied in UpdateActions, not here.
    TDataSet* row = Focused(model->qryTransaksjon) ? model->qryTransaksjon : nullptr;
    const bool fromItem = !row && Focused(model->qryReskontroPrKobling);
    if (!row && !fromItem) {
        ShowInformation(QStringLiteral("Du må velge et bilag først."));
        return;
    }
    const int reId = row ? row->FieldByName(QStringLiteral("Re_ID"))->AsInteger()
                         : model->qryReskontroPrKobling->FieldByName(QStringLiteral("re_kobling_re_id"))->AsInteger();
    // Both dates come from the dataset that gave the id, so the dialog never shows the dates of
    // one document under the id of another.
    TDataSet* source = row ? row : model->qryReskontroPrKobling;
    TfrmEndreForfallsdato dialog(this);
    // A false result leaves the model untouched; ForfallsDato is read only after the dialog was
    // accepted.
    if (!dialog.Execute(reId, source->FieldByName(QStringLiteral("re_dato"))->AsDate(),
                        source->FieldByName(QStringLiteral("re_forfallsdato"))->AsDate()))
        return;
    model->ChangeDueDate(reId, dialog.ForfallsDato);
}

void TfrmReskontro2::ChangeOwner()
{
    if (!Focused(model->qryTransaksjon)) {
        ShowInformation(QStringLiteral("Du må velge et bilag først."));
        return;
    }
    // The id is read before the dialog opens, so the new owner goes to the transaction that was
    // current when the command started.
    const int reId = model->qryTransaksjon->FieldByName(QStringLiteral("Re_ID"))->AsInteger();
    TfrmEndreEierDlg dialog(this);
    if (dialog.Execute(reId))
        model->ChangeOwner(reId, dialog.Eier.toInt());
}

bool TfrmReskontro2::eventFilter(QObject* watched, QEvent* event)
{
    // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, which makes the one cast
    // valid for all three types. The filter runs before the watched widget handles the event, so
    // FDropPos is up to date when a drop handler asks for it.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)
        FDropPos = static_cast<QDropEvent*>(event)->position().toPoint();
    // The last view used is kept when focus moves to a button, a field or a dialog, because only a
    // press or focus in one of the five views replaces it. That lets a dialog opened from here
    // still ask which level the user was working in.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        for (TGridView* v : {viewPrKunde, viewKobling, viewTransaksjon, viewInkasso, viewListe})
            if (watched == v || watched == v->viewport())
                FFocusedView = v;
    // The event is only observed, never consumed here; the base class decides whether it goes on
    // to the view.
    return TfrmGenericMDIForm::eventFilter(watched, event);
}

// Depends on eventFilter having stored the point of the current drag, in viewport coordinates as
// indexAt expects.
QVariant TfrmReskontro2::ValueAtDrop(TGridView* view, const QString& fieldName) const
{
    const QModelIndex at = view->indexAt(FDropPos);
    if (!at.isValid())
        return QVariant();
    // Only the row of the hit cell counts; the column comes from fieldName. A drop on the Saldo
    // cell of row 3 therefore still gives the re_kobling_re_id of row 3. EditRole asks for the
    // underlying value rather than the display text.
    return view->RowsIndex(at.row(), fieldName).data(Qt::EditRole);
}

bool TfrmReskontro2::DropOnItem(TGridView* source, bool drop)
{
    // A transaction links to the item of the row it is dropped on; items dropped here and
    // drops beside the rows do nothing.
    const QVariant item = ValueAtDrop(viewKobling, QStringLiteral("re_kobling_re_id"));
    if (source != viewTransaksjon || !Focused(model->qryTransaksjon) || item.isNull())
        return false;
    // With drop false the call only answers whether the row under the pointer would accept the
    // drag. The link is made only with drop true, so hovering changes nothing.
    if (drop)
        model->Link(model->qryTransaksjon->FieldByName(QStringLiteral("Re_ID"))->AsInteger(), item.toInt());
    return true;
}

bool TfrmReskontro2::DropOnCustomer(TGridView* source, bool drop)
{
    if (source != viewTransaksjon || !Focused(model->qryTransaksjon) || ValueAtDrop(viewPrKunde, QStringLiteral("re_ku_id")).isNull())
        return false;
    // The customer row only has to be a valid target; its number is not passed on. Transaction
    // 1201 dropped on customer 55 gives Link(1201, nullopt), a link to no item, whereas DropOnItem
    // passes the item's id.
    if (drop)
        model->Link(model->qryTransaksjon->FieldByName(QStringLiteral("Re_ID"))->AsInteger(), std::nullopt);
    return true;
}

void TfrmReskontro2::Export()
{
    TfrmSearchEngineSaveResult dialog(this);
    dialog.setWindowTitle(QStringLiteral("Lagre/vise reskontro"));
    // Only the customer grid is handed over, so the export covers the customer level and not the
    // items or transactions below it.
    dialog.Execute(cxReskontro);
}
