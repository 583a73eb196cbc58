/*
 * Builds the goods-receipt panel of a purchase order and links its controls to TVaremottakModel,
 * which supplies the data sets of both grids and carries out the commands. The constructor hands
 * over the data sets and callbacks before it builds the layout; FrameCreate later fills in the
 * deviation choices and the user's stored column choice. User actions go to the model, and its
 * receiptShown signal and the receipt data set's signals lead back to ShowReceipt and
 * UpdateCommands. Where the code itself changes the status box, the deviation list or the
 * free-text choice after they are connected, it blocks their signals, so that showing a value is
 * not taken for a user's command.
 */
#include "tframottaksregistrering.h"

#include "bestillinghaandterminal.h"
#include "tfrmbestillingendreforpakning.h"
#include "tframottaksregistreringrules.h"
#include "varemottakmodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/valuetext.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/uiutilities.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::purchasing;

namespace {

// The sort order carries meaning: ShowReceipt and AvvikChanged exchange the ticks with the model
// by row position, not by Mka_ID.
const TStatement kAvvik{{.Name = "TfraMottaksregistrering.Avvik",
                         .SQL = "select Mka_ID, Mka_Navn::text as Mka_Navn from MottakskontrollAvvik order by Mka_ID"}};
const TStatement kLinjeAvvik{{.Name = "TfraMottaksregistrering.LinjeAvvik",
                              .SQL = "select Blda_ID, Blda_Navn::text as Blda_Navn from BestillingslinjedetaljAvvik order by Blda_ID"}};

// FrameCreate reads and VisFritekst2 writes under this key, so a new name would lose the choices
// users have stored.
const QString kSettingsKey = QStringLiteral("pmiVisFritekst2");

// Gives a null value when there is no data module, so a caller reads it as an empty text instead
// of having to test for the module.
QVariant Setting(const char* column)
{
    return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(column)) : QVariant();
}

} // namespace

TfraMottaksregistrering::TfraMottaksregistrering(QWidget* parent)
    : TfraGeneric(parent), model(new TVaremottakModel(this))
{
    setObjectName(QStringLiteral("fraMottaksregistrering"));
    setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryMottak"));
    // Both pointers must be set before BuildLayout, which attaches them to the grids and connects
    // to qryMottak's signals.
    qryMottak = model->qryMottak;
    qryMottakslinje = model->qryMottakslinje;
    // The model reaches the user through these two callbacks, so the dialogs stay on the window's
    // side.
    model->AskRate = [](const QString& currency, std::optional<TCurrency> old) { return AskExchangeRate(currency, old); };
    model->CheckPackaging = [this](int blId) {
        // The frame is the dialog's parent, but the unique_ptr deletes it as soon as Execute is
        // done; otherwise one dialog per call would remain until the frame is destroyed.
        std::unique_ptr<TfrmBestillingEndreForpakning> dialog(CreateForm<TfrmBestillingEndreForpakning>(this));
        dialog->Execute(blId);
    };
    BuildLayout();
    connect(model, &TVaremottakModel::receiptShown, this, [this] {
        ShowReceipt();
        UpdateCommands();
    });
}

TfraMottaksregistrering::~TfraMottaksregistrering() = default;

// Runs after the constructor, since it needs the controls that BuildLayout made. Without a
// connected data module the deviation list stays empty and the line column keeps its caption
// "Avvik"; the rest is still set up.
void TfraMottaksregistrering::FrameCreate()
{
    TfraGeneric::FrameCreate();
    // The receipt deviations, read once; the line deviation codes feed the column's choice.
    if (dmDataModul && dmDataModul->Connected()) {
        // Setting up the items would otherwise emit itemChanged and make AvvikChanged send a
        // half-built list to the model.
        const QSignalBlocker block(lbAvvik);
        lbAvvik->clear();
        FAvvikIds.clear();
        const std::unique_ptr<TDataSet> avvik = kAvvik.Open();
        for (avvik->First(); !avvik->Eof(); avvik->Next()) {
            auto* item = new QListWidgetItem(avvik->FieldByName(QStringLiteral("Mka_Navn"))->AsString(), lbAvvik);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            FAvvikIds << avvik->FieldByName(QStringLiteral("Mka_ID"))->AsInteger();
        }
        const QString title = Setting("in_MottakLinjeAvvikTittel").toString().trimmed();
        // A blank setting leaves the caption from BuildLayout in place.
        if (!title.isEmpty())
            viewMottakslinje->ColumnByFieldName(QStringLiteral("Bld_Avvik"))->SetCaption(title);
    }
    // Per-user choice of the free-text column; administrators alone arrange the columns.
    {
        const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
        settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfraMottaksregistrering")));
        // A user with no stored choice starts with the column hidden.
        const bool on = ostrel::ui::StoredBool(*settings, kSettingsKey).value_or(false);
        // setChecked would otherwise run VisFritekst2 and write back the value just read. With the
        // signal blocked, the column's visibility has to be set directly below.
        const QSignalBlocker block(pmiVisFritekst2);
        pmiVisFritekst2->setChecked(on);
        viewMottakslinje->ColumnByFieldName(QStringLiteral("Va_Fritekst2"))->SetVisible(on);
    }
    actTilpassKolonner->setVisible(dmDataModul && dmDataModul->IsOstrelAdmin());
    // Decided once here; UpdateCommands does not change this action's visibility, so the window
    // must be registered before the frame is created.
    actHaandterminal->setVisible(TWindowRegistry::Contains(QStringLiteral("TfrmHaandTerminal")));
    UpdateCommands();
}

// Creates the controls first and connects them at the end. The order inside matters in a few
// places: the menu must exist before its actions, and the status box must be filled before its
// signal is connected.
void TfraMottaksregistrering::BuildLayout()
{
    auto* root = new QHBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splMottak"));
    root->addWidget(split);

    // Receipts.
    auto* left = new QWidget(split);
    left->setObjectName(QStringLiteral("pnlMottak"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new TGrid(left, QStringLiteral("grdMottak"));
    viewMottak = grid->AddView(QStringLiteral("viewMottak"));
    viewMottak->SetGridMode(false);
    viewMottak->AddColumns({{"Mk_InsDato", "Mottak:"}});
    viewMottak->SetDataSet(qryMottak);
    leftLayout->addWidget(grid, 1);
    btnNyttMottak = new QPushButton(QStringLiteral("Nytt mottak"), left);
    btnNyttMottak->setObjectName(QStringLiteral("btnNyttMottak"));
    btnSlettMottak = new QPushButton(QStringLiteral("Slett mottak"), left);
    btnSlettMottak->setObjectName(QStringLiteral("btnSlettMottak"));
    leftLayout->addWidget(btnNyttMottak);
    leftLayout->addWidget(btnSlettMottak);

    // The chosen receipt: its data, its deviations at the right, its lines and remarks below.
    auto* right = new QWidget(split);
    right->setObjectName(QStringLiteral("pnlMottaksdata"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    auto* form = new QGridLayout;
    // The editor gets its field name as a property and nothing more; this method does not itself
    // connect it to the data set.
    auto edit = [right](const char* name, const char* field) {
        auto* e = new QLineEdit(right);
        e->setObjectName(QLatin1String(name));
        e->setProperty(ostrel::ui::kDataFieldProperty, QLatin1String(field));
        return e;
    };
    // Unlike the editors, this box carries no field name: ShowReceipt sets it and SettStatus
    // passes a choice on to the model.
    cbStatus = new QComboBox(right);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    // A row's index equals its status number. ShowReceipt uses the status as index and the change
    // signal passes the index as status, so the texts must not be sorted or filtered here.
    for (int status = 0; status < ReceiptStatusTexts().size(); ++status)
        cbStatus->addItem(ReceiptStatusTexts()[status], status);
    auto* registrert = edit("edRegistrert", "Mk_InsDato");
    lblKontrollert = new QLabel(right);
    lblKontrollert->setObjectName(QStringLiteral("lblKontrollert"));
    auto* avvikKontrollert = new QCheckBox(QStringLiteral("Avvik kontrollert"), right);
    avvikKontrollert->setObjectName(QStringLiteral("cbAvvikKontrollert"));
    avvikKontrollert->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Mk_AvvikKontrollert"));
    const std::pair<const char*, QWidget*> rows[] = {
        {"Status:", cbStatus},
        {"Registrert:", registrert},
        {"Kontrollert:", lblKontrollert},
        {"Timeforbruk:", edit("edTimeforbruk", "Mk_Timeforbruk")},
        {"Containernr:", edit("edContainerNr", "Mk_ContainerNr")},
        {"Fraktfak. nr:", edit("edFraktFakturaNr", "Mk_FraktFakturaNr")},
        {"Pakkseddelnr:", edit("edPakkseddelNummer", "Mk_PakkseddelNummer")},
    };
    int r = 0;
    for (const auto& [caption, widget] : rows) {
        // Four rows to a column pair: entry 5, counted from 0, lands in row 1 with its label in
        // column 2 and its editor in column 3.
        form->addWidget(new QLabel(QString::fromUtf8(caption), right), r % 4, (r / 4) * 2);
        form->addWidget(widget, r % 4, (r / 4) * 2 + 1);
        ++r;
    }
    // The seven entries end at row 2 of the second pair, which leaves this cell free. An eighth
    // entry would land on the check box.
    form->addWidget(avvikKontrollert, 3, 3);
    head->addLayout(form, 1);
    lbAvvik = new QListWidget(right);
    lbAvvik->setObjectName(QStringLiteral("lbAvvik"));
    lbAvvik->setMaximumHeight(110);
    head->addWidget(lbAvvik);
    rightLayout->addLayout(head);

    pcMottak = new QTabWidget(right);
    pcMottak->setObjectName(QStringLiteral("pcMottak"));
    auto* lines = new QWidget(pcMottak);
    lines->setObjectName(QStringLiteral("tsVarelinjer"));
    auto* linesLayout = new QVBoxLayout(lines);
    auto* lineGrid = new TGrid(lines, QStringLiteral("grdMottakslinje"));
    viewMottakslinje = lineGrid->AddView(QStringLiteral("viewMottakslinje"));
    viewMottakslinje->SetGridMode(false);
    viewMottakslinje->AddColumns({{"Bl_Va_ID", "Varenummer"},
                                  {"Va_Navn", "Varenavn"},
                                  {"Va_Fritekst2", "Fritekst 2"},
                                  {"Bl_Bestilt", "Bestilt"},
                                  {"Bl_Levert", "Levert"},
                                  {"Bld_MottattAntall", "Registert motatt"},
                                  {"Bld_Antall", "Kontrollert antall"},
                                  {"Bld_Avvik", "Avvik"},
                                  {"Bld_MottattVerdi", "Mottatt verdi"},
                                  {"Bld_Kurs", "Kurs"},
                                  {"EAN13", "EAN"},
                                  {"LevVarenr", "Lev. varenr"},
                                  {"Varenummer2", "Varenummer2"},
                                  {"Toll", "Toll"},
                                  {"vTollsats", "Tollsats"},
                                  {"MaalErKontrollert", "Kontrollere mål?"},
                                  {"BL_Tilleggsinfo", "Div. Info"}},
                                 true);
    // Editing is granted by field name, so a column added to the list above is read-only until it
    // is named here too.
    for (TGridColumn* c : viewMottakslinje->Columns())
        c->SetEditing(c->FieldName() == QLatin1String("Bld_MottattAntall") || c->FieldName() == QLatin1String("Bld_Antall") ||
                      c->FieldName() == QLatin1String("Bld_Avvik"));
    viewMottakslinje->ColumnByFieldName(QStringLiteral("Bld_MottattVerdi"))->SetSummary(TGridColumn::skSum);
    // The list starts with 0 and an empty text, which lets a user choose no deviation. The query
    // runs when the choices are asked for, not while the layout is built; without a connection the
    // empty choice is the only one.
    viewMottakslinje->ColumnByFieldName(QStringLiteral("Bld_Avvik"))->LookupItems = [] {
        QList<std::pair<QVariant, QString>> items{{0, QString()}};
        if (dmDataModul && dmDataModul->Connected()) {
            const std::unique_ptr<TDataSet> d = kLinjeAvvik.Open();
            for (d->First(); !d->Eof(); d->Next())
                items.append({d->FieldByName(QStringLiteral("Blda_ID"))->AsInteger(), d->FieldByName(QStringLiteral("Blda_Navn"))->AsString()});
        }
        return items;
    };
    // The column to be filled in the receipt's status is shaded light green.
    viewMottakslinje->OnGetCellBackground = [this](int, const TGridColumn* column) {
        // The status is read anew for each cell that is drawn, so a changed status shows at the
        // next repaint, which ShowReceipt requests. An invalid QColor stands for no shading, also
        // when FillColumn names no column.
        const QString fill = FillColumn(Status());
        return !fill.isEmpty() && column->FieldName().compare(fill, Qt::CaseInsensitive) == 0 ? QColor(223, 255, 223) : QColor();
    };
    viewMottakslinje->SetDataSet(qryMottakslinje);
    linesLayout->addWidget(lineGrid);
    pcMottak->addTab(lines, QStringLiteral("Varelinjer"));
    auto* notes = new QWidget(pcMottak);
    notes->setObjectName(QStringLiteral("tsMerknader"));
    auto* notesLayout = new QVBoxLayout(notes);
    auto* merknad = new QPlainTextEdit(notes);
    merknad->setObjectName(QStringLiteral("meMerknad"));
    merknad->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Mk_merknad"));
    notesLayout->addWidget(merknad);
    pcMottak->addTab(notes, QStringLiteral("Merknader"));
    rightLayout->addWidget(pcMottak, 1);
    split->setStretchFactor(1, 1);

    // The line grid's menu.
    pmMottakslinje = new QMenu(this);
    pmMottakslinje->setObjectName(QStringLiteral("pmMottakslinje"));
    // Adds the action to pmMottakslinje as well, so the order of the calls below is the order in
    // the menu.
    auto action = [this](const char* name, const char* caption) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QLatin1String(name));
        pmMottakslinje->addAction(a);
        return a;
    };
    actApneVare = action("actApneVare", "Åpne vare");
    actKopierBestilt = action("actKopierBestilt", "Kopier bestilt antall til levert antall...");
    actKopierMottatt = action("actKopierMottatt", "Kopier mottatt antall til kontrollert antall...");
    actEan = action("actEan", "Legge til,endre,fjerne EAN nr...");
    // It makes nothing: kept with its name for the rights rows, never shown.
    actLagOrdre = new QAction(QStringLiteral("Lag ordre (utdeling av varer) for dette mottaket"), this);
    actLagOrdre->setObjectName(QStringLiteral("actLagOrdre"));
    actLagOrdre->setVisible(false);
    pmiVisFritekst2 = action("pmiVisFritekst2", "Vis fritekst 2");
    pmiVisFritekst2->setCheckable(true);
    actTilpassKolonner = action("actTilpassKolonner", "Tilpass kolonner...");
    actHaandterminal = action("actHaandterminal", "Les fra håndterminal som registrert mottatt");
    actHaandterminal->setVisible(false);
    viewMottakslinje->SetPopupMenu(pmMottakslinje);

    using ostrel::ui::Guarded;
    // The connections come last for a reason: adding the first item to an empty combo box moves
    // its index from -1 to 0 and emits currentIndexChanged, which would then call SettStatus(0)
    // during construction.
    connect(btnNyttMottak, &QPushButton::clicked, this, Guarded([this] { NyttMottak(); }));
    connect(btnSlettMottak, &QPushButton::clicked, this, Guarded([this] { SlettMottak(); }));
    connect(cbStatus, &QComboBox::currentIndexChanged, this, Guarded([this](int index) { SettStatus(index); }));
    connect(lbAvvik, &QListWidget::itemChanged, this, Guarded([this] { AvvikChanged(); }));
    connect(actApneVare, &QAction::triggered, this, Guarded([this] { ApneVare(); }));
    connect(actKopierBestilt, &QAction::triggered, this, Guarded([this] { KopierBestiltTilMottatt(); }));
    connect(actKopierMottatt, &QAction::triggered, this, Guarded([this] { KopierMottattTilKontrollert(); }));
    connect(actHaandterminal, &QAction::triggered, this, Guarded([this] { ostrel::purchasing::LesHaandterminalTilMottak(this); }));
    connect(actEan, &QAction::triggered, this, Guarded([this] { EndreEan(); }));
    connect(pmiVisFritekst2, &QAction::toggled, this, Guarded([this](bool on) { VisFritekst2(on); }));
    connect(actTilpassKolonner, &QAction::triggered, this, Guarded([this] { TilpassKolonner(); }));
    // Some commands depend on whether the receipt is being edited, so a change of state has to
    // update them even when the record stays the same.
    connect(qryMottak, &TDataSet::stateChanged, this, [this] { UpdateCommands(); });
    connect(qryMottak, &TDataSet::recordChanged, this, [this] { ShowReceipt(); });
    // Qt gives a view a new selection model when its model is set, so this connection belongs
    // after SetDataSet; made earlier, it could end up on a selection model the view no longer
    // uses.
    connect(viewMottakslinje->selectionModel(), &QItemSelectionModel::currentChanged, this,
            Guarded([this](const QModelIndex& current, const QModelIndex& previous) { FillWhileWalkingDown(current, previous); }));
}

// ---------------------------------------------------------------------------------------
// The host's calls and the commands, carried out by the model

void TfraMottaksregistrering::SetPurchaseOrder(int beId) { model->SetPurchaseOrder(beId); }

void TfraMottaksregistrering::CurrencyChanged() { model->CurrencyChanged(); }

void TfraMottaksregistrering::PostPending() { model->PostPending(); }

void TfraMottaksregistrering::CancelPending() { model->CancelPending(); }

// Any id that is not above 0 is reported as 0, so the caller has one value to test for no receipt.
// UpdateCommands draws the same line.
int TfraMottaksregistrering::CurrentMk_ID() const { return model->MkId() > 0 ? model->MkId() : 0; }

int TfraMottaksregistrering::Status() const { return model->Status(); }

bool TfraMottaksregistrering::RateConfirmed() const { return model->RateConfirmed(); }

TCurrency TfraMottaksregistrering::NewExchangeRate() const { return model->NewExchangeRate(); }

void TfraMottaksregistrering::NyttMottak() { model->NyttMottak(); }

void TfraMottaksregistrering::SlettMottak() { model->SlettMottak(); }

// When the user picks a status, the box already shows it by the time this runs; ShowReceipt later
// sets the box from the model's status.
void TfraMottaksregistrering::SettStatus(int status) { model->SettStatus(status); }

void TfraMottaksregistrering::SetHost(IPurchaseOrderHost* host) { model->Host = host; }

void TfraMottaksregistrering::SetOrderEditRequest(std::function<void()> request) { model->OrderEditRequest = std::move(request); }






// ---------------------------------------------------------------------------------------
// Loading



void TfraMottaksregistrering::ShowReceipt()
{
    // A status below 0 means that no receipt is shown. The code then clears and disables the
    // status box, empties the control text, and unticks and disables the deviation list.
    const int status = Status();
    {
        // Without the blocker, showing a receipt would call SettStatus with the status just read.
        // The inner scope ends the blocking as soon as the index is set.
        const QSignalBlocker block(cbStatus);
        cbStatus->setCurrentIndex(status);
    }
    cbStatus->setEnabled(status >= 0);
    QString controlled;
    QList<bool> checks;
    if (status >= 0) {
        const QString user = qryMottak->FieldByName(QStringLiteral("Mk_KontrollBruker"))->AsString();
        const QVariant when = qryMottak->FieldByName(QStringLiteral("Mk_KontrollDato"))->Value();
        // The blank between user and time is trimmed away when one of them is missing: user "KB"
        // without a date gives "KB", and neither gives an empty text.
        controlled = QStringList{user, when.isNull() ? QString() : ostrel::FormatTimestamp(when.toDateTime())}.join(QLatin1Char(' ')).trimmed();
        // The receipt keeps its deviations in a single whole number, which DeviationChecks turns
        // into ticks by row. The list must therefore be filled before a receipt is shown, or there
        // are no rows to tick.
        checks = DeviationChecks(qryMottak->FieldByName(QStringLiteral("Mk_Avvik"))->Value().toLongLong(), lbAvvik->count());
    }
    lblKontrollert->setText(controlled);
    // Holds until the method ends. Without it the first changed tick would make AvvikChanged send
    // the model a mix of this receipt's ticks and those of the one shown before.
    const QSignalBlocker block(lbAvvik);
    for (int i = 0; i < lbAvvik->count(); ++i)
        lbAvvik->item(i)->setCheckState(i < checks.size() && checks[i] ? Qt::Checked : Qt::Unchecked);
    lbAvvik->setEnabled(status >= 0);
    // The shaded column follows the receipt's status, so the cells must be drawn again even if the
    // lines themselves are unchanged.
    viewMottakslinje->viewport()->update();
}

// Works out the enabled state afresh from the model and the data set, so it can be called at any
// time and in any order with ShowReceipt.
void TfraMottaksregistrering::UpdateCommands()
{
    const bool receipt = model->MkId() > 0;
    // Stricter than receipt: the data set must also be in browse state, with no edit or insert
    // under way.
    const bool idle = receipt && qryMottak->State() == TDataSetState::dsBrowse;
    // A receipt can be deleted from here at status 0 or 1; from 2 on the button is disabled.
    btnSlettMottak->setEnabled(receipt && Status() < 2);
    btnNyttMottak->setEnabled(model->BeId() > 0);
    // EndreEan ends by refreshing the receipts, so it is offered only while none is being edited,
    // and only when the part it opens is registered.
    actEan->setEnabled(idle && TPartRegistry::Contains(QStringLiteral("TAndreVarenrForm")));
    actLagOrdre->setEnabled(idle);
    actKopierBestilt->setEnabled(receipt);
    actKopierMottatt->setEnabled(receipt);
    actApneVare->setEnabled(receipt);
}


// ---------------------------------------------------------------------------------------
// Receipts




void TfraMottaksregistrering::AvvikChanged()
{
    // Sends the ticks of the whole list, not just the changed one. With four rows and the second
    // ticked, the model gets false, true, false, false, in the row order that ShowReceipt uses.
    QList<bool> checks;
    for (int i = 0; i < lbAvvik->count(); ++i)
        checks << (lbAvvik->item(i)->checkState() == Qt::Checked);
    model->SetAvvik(checks);
}


// ---------------------------------------------------------------------------------------
// Lines





void TfraMottaksregistrering::FillWhileWalkingDown(const QModelIndex& current, const QModelIndex& previous)
{
    // Walking down "Kontrollert antall" of a receipt whose rate is confirmed fills each line
    // with its received quantity.
    if (!current.isValid() || !previous.isValid() || current.row() == previous.row())
        return;
    // Moving sideways in a row and jumps from or to no cell have been sorted out above. The column
    // is looked up from the index and compared by field name, so the rule still holds after the
    // user has rearranged the columns. The confirmed rate is not tested in this method.
    const TGridColumn* column = viewMottakslinje->FindColumnOfIndex(current);
    if (column && column->FieldName().compare(QLatin1String("Bld_Antall"), Qt::CaseInsensitive) == 0)
        model->FillControlled();
}


// The source column comes first, then the target, then the question that warns about overwriting.
void TfraMottaksregistrering::KopierBestiltTilMottatt()
{
    model->CopyColumn(QStringLiteral("Bl_Bestilt"), QStringLiteral("Bld_MottattAntall"),
               QStringLiteral("Vil du kopiere bestilt antall til registrert mottatt antall (eksisterende tall blir overskrevet)?"));
}

// Reads the column that KopierBestiltTilMottatt fills, so the order of the two commands matters:
// an ordered quantity of 12 copied to received and then to controlled ends up as 12 in both.
void TfraMottaksregistrering::KopierMottattTilKontrollert()
{
    model->CopyColumn(QStringLiteral("Bld_MottattAntall"), QStringLiteral("Bld_Antall"),
               QStringLiteral("Vil du kopiere mottatt antall til kontrollert antall (eksisterende tall blir overskrevet)?"));
}

void TfraMottaksregistrering::ApneVare()
{
    // The menu action is enabled by the receipt alone, so a receipt without lines can still get
    // here; there is then no article number to read.
    if (!qryMottakslinje->Active() || qryMottakslinje->IsEmpty())
        return;
    TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"),
                                              qryMottakslinje->FieldByName(QStringLiteral("Bl_Va_ID"))->AsString().trimmed());
}

void TfraMottaksregistrering::EndreEan()
{
    // Repeats the registry test of UpdateCommands, so the method does not depend on the action's
    // enabled state, and also requires a line to take the article number from.
    if (!qryMottakslinje->Active() || qryMottakslinje->IsEmpty() || !TPartRegistry::Contains(QStringLiteral("TAndreVarenrForm")))
        return;
    std::unique_ptr<QWidget> dialog(TPartRegistry::Create(QStringLiteral("TAndreVarenrForm"), this));
    // The registry hands out a plain QWidget, so the cast finds out whether it can be run by key.
    // If it cannot, no dialog is run, but the refresh below still takes place.
    if (auto* target = dynamic_cast<IExecuteByKey*>(dialog.get()))
        target->Execute(qryMottakslinje->FieldByName(QStringLiteral("Bl_Va_ID"))->AsString().trimmed());
    // The article's numbers may have changed in the dialog, and the line grid shows them, so the
    // receipts are read again with the current receipt's id passed along.
    model->RefreshReceipts(model->MkId());
}

// Applies the choice at once and stores it in the same step, under the group and key that
// FrameCreate reads, so there is nothing left to save when the window closes.
void TfraMottaksregistrering::VisFritekst2(bool on)
{
    viewMottakslinje->ColumnByFieldName(QStringLiteral("Va_Fritekst2"))->SetVisible(on);
    const std::unique_ptr<QSettings> settings = ostrel::ui::UserSettings();
    settings->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfraMottaksregistrering")));
    ostrel::ui::StoreValue(*settings, kSettingsKey, on);
}

void TfraMottaksregistrering::TilpassKolonner()
{
    viewMottakslinje->CustomizeColumns();
}
