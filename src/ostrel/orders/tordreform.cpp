/*
 * Runs the order window: it binds the pages to a TOrderModel, which holds the datasets, and
 * redraws from what the model and the datasets signal. The constructor connects the signals, and
 * BuildMenus makes the commands and the helper objects, which share the window and the model.
 * FormCreate then gives the model its callbacks and opens the orders. From there a change of the
 * order runs through OrdreDSDataChange, which leaves the work tied to another order to ShowOrder.
 */
#include "tordreform.h"

#include "ui_tordreform.h"
#include "ui_tordreforminfointernt.h"
#include "ui_tordreforminfokunde.h"
#include "ui_tordreformflere.h"
#include "ui_tordreformlevering.h"
#include "ui_tordreformprosjekt.h"
#include "ui_tordreformvekt.h"

#include "orderaddressbox.h"
#include "orderautostore.h"
#include "orderlinecommands.h"
#include "orderlinegridtools.h"
#include "orderpurchaselinks.h"
#include "ordercopycommands.h"
#include "ordercreditcommands.h"
#include "ordercustomerbox.h"
#include "ordermail.h"
#include "ordermessages.h"
#include "orderstockpanel.h"
#include "ordrestatus.h"
#include "tfrmcanbedelivered.h"
#include "tfrmleggvarepaaannenordre.h"
#include "tordreformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/formatfloat.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QTabWidget>
#include <functional>
#include <memory>

using namespace ostrel::orders;
using ostrel::ui::Guarded;

namespace {

// The zeros of the mask are kept, so a sum of nothing reads as zero with two decimals and not as
// an empty label.
QString Penger(TCurrency c)
{
    return ostrel::FormatFloat(QStringLiteral("#,##0.00"), c);
}

} // namespace

// The order of the steps counts. The widgets exist after SetupForm, and BuildMenus must run before
// the handlers below are connected, as they use Lines and pnlVareInfo without testing them. Qt
// calls slots in the order they were connected, which is why the page switch is connected first to
// MakeUpperPage.
TOrdreForm::TOrdreForm()
    : ui(new Ui::TOrdreForm), model(new TOrderModel)
{
    SetupForm(*ui);
    // Before every other handler of the page switch, which may read the page's widgets.
    connect(ui->pcOrdre, &QTabWidget::currentChanged, this, Guarded([this] { MakeUpperPage(ui->pcOrdre->currentWidget()); }));
    SetModel(model);
    SetDescription({.MainDataSet = "Ordre", .MainTable = "Ordre", .IdFieldname = "Or_ID", .LookupFieldname = "Or_ID",
                    .Windowed = true, .ArticleNumbers = true, .KeptGridViews = {"viewOrdrelinje"}});
    // The order's sum in its currency is not shown: the totals panel has it.
    ui->lblOrdrebelop->setVisible(false);
    ui->dbtOrdreSumValuta->setVisible(false);
    BuildMenus();

    ui->DBLookupComboBox3->installEventFilter(this);

    // Number edits: the value is taken when the user leaves the edit.
    connect(ui->Or_Eier_Ik_Ku_ID, &QLineEdit::editingFinished, this, Guarded([this] {
                if (model->EnterOwnerNumber(ui->Or_Eier_Ik_Ku_ID->text()))
                    ShowHeaderTexts();
                // The warehouse number is offered as well, after the owner's, so what stands in
                // that edit is taken although the user is leaving another one.
                if (model->EnterFromWarehouseNumber(ui->FraKundeNrDBEdit->text()))
                    ShowHeaderTexts();
            }));
    connect(ui->FraKundeNrDBEdit, &QLineEdit::editingFinished, this, Guarded([this] {
                if (model->EnterFromWarehouseNumber(ui->FraKundeNrDBEdit->text()))
                    ShowHeaderTexts();
            }));
    // Runs after MakeUpperPage on the same signal, so the page's widgets are there when the
    // dimensions are read.
    connect(ui->pcOrdre, &QTabWidget::currentChanged, this, Guarded([this] { cxpcGenericTopChange(); }));

    // Connected before the redraw below, so the model has dealt with a change of state by the time
    // OrdreDSDataChange asks it about editing.
    connect(model->Ordre, &TDataSet::stateChanged, this, Guarded([this] { model->EditEnded(); }));
    // Connects one handler to several signals of a dataset, one connection for each signal in the
    // pack. The window is the context object, so the connections end with it.
    const auto each = [this](TDataSet* d, const auto& handler, auto... sigs) { (connect(d, sigs, this, handler), ...); };
    each(model->Ordre, Guarded([this] { OrdreDSDataChange(); }), &TDataSet::recordChanged, &TDataSet::currentChanged,
         &TDataSet::stateChanged, &TDataSet::dataReset);
    // The stock panel follows the current line.
    each(model->Ordrelinje, [this] { pnlVareInfo->LineChanged(); }, &TDataSet::currentChanged, &TDataSet::recordChanged,
         &TDataSet::dataReset);
    each(model->Ordrelinje, [this] { Lines->UpdateCommands(); }, &TDataSet::dataReset, &TDataSet::stateChanged, &TDataSet::rowInserted,
         &TDataSet::rowRemoved);
    for (TDataSet* d : {model->Total, model->TotalValuta})
        connect(d, &TDataSet::dataReset, this, [this] { ShowTotals(); });
    // The empty style sheet takes the red off again when the next customer is not blocked.
    connect(model->Kunde, &TDataSet::dataReset, this,
            [this] { ui->dbKu_Navn->setStyleSheet(model->CustomerBlocked() ? QStringLiteral("color: red") : QString()); });

    // What the model tells.
    connect(model, &TOrderModel::newOrder, this, [this] {
        ui->pcOrdre->setCurrentWidget(ui->tsOrdre);
        // The panel stays off until the user enters the line grid, where eventFilter turns it on.
        pnlVareInfo->Enabled = false;
        // Cleared by hand, because ShowHeaderTexts passes over an edit that has the focus, and the
        // former order's customer number could stay in it.
        ui->Or_Ku_IdEdit->clear();
        ui->Or_Ku_IdEdit->setFocus();
    });
    connect(model, &TOrderModel::portoOverrideChanged, this, [this](bool on) {
        // The box is shown before it is given the focus, since a hidden widget cannot take it.
        ShowPorto(on);
        if (on)
            ui->dblcPorto->setFocus();
    });
    connect(model, &TOrderModel::fromWarehouseChanged, this, [this] { LesVareInfo(); });
    connect(model, &TOrderModel::totalsChanged, this, [this] { ShowTotals(); });
    connect(model, &TOrderModel::currencyChanged, this, [this] { Lines->ShowCurrencyColumns(); });
    connect(model, &TOrderModel::editCancelled, this, [this] { OrdreDSDataChange(); });
    connect(model, &TOrderModel::scrolled, this, [this] { OrdreAfterScroll(); });
    // The search token is passed as it stands, whereas the jumps from the reference menu and the
    // dialog commands raise it first.
    connect(model, &TOrderModel::savedNewOrder, this, [this](int orId) { FindByPK(orId, RecentSearchToken); });
    // The weights shown follow the lines.
    connect(model, &TOrderModel::lineSaved, this, [this] { cxpcGenericTopChange(); });
}

TOrdreForm::~TOrdreForm()
{
    // The customer box reads the form's widgets through ui, which goes before the widgets do:
    // it goes first, so that no event of a widget being destroyed reaches it afterwards.
    delete Customer;
    Customer = nullptr;
}

// Order of creation counts here. The Ordre menu and the actions come first, because the helpers
// receive them as arguments. Lines comes before the other helpers, as several of them are given
// its stock panel or its popup menu, and a null pointer would be passed on if the lines were
// swapped.
void TOrdreForm::BuildMenus()
{
    dxbmOrdre = new QMenuBar(this);
    dxbmOrdre->setObjectName(QStringLiteral("dxbmOrdre"));
    ui->layOrdreForm->insertWidget(0, dxbmOrdre);
    Ordre1 = dxbmOrdre->addMenu(QStringLiteral("Ordre"));
    Ordre1->setObjectName(QStringLiteral("Ordre1"));
    // The window's commands, the "Ordre" menu's first. Toggles are kept per user; those of the
    // line grid's other tools are read by them.
    const struct {
        // A pointer to member lets the loop below store each new action in its own field of the
        // window.
        QAction* TOrdreForm::*Member;
        const char* Name;
        const char* Caption;
        QMenu* Menu;
        int Keys = 0;
        bool Toggle = false, On = false;
    } commands[] = {
        {&TOrdreForm::StatusEndringmnuItem, "StatusEndringmnuItem", "Endre ordre til tilbud", Ordre1},
        {&TOrdreForm::actiEffektuer, "actiEffektuer", "Effektuer", Ordre1, (Qt::CTRL | Qt::Key_E).toCombined()},
        {&TOrdreForm::actiFocusOr_Porto, "actiFocusOr_Porto", "Gå til porto felt", Ordre1, (Qt::CTRL | Qt::Key_R).toCombined()},
        {&TOrdreForm::actiSkjulOrdredetaljer, "actiSkjulOrdredetaljer", "Skjul ordredetaljer", Ordre1, Qt::Key_F7},
        {&TOrdreForm::dxBtnVisOrdrelinjeFooter, "dxBtnVisOrdrelinjeFooter", "Vis ordrelinje totaler", Ordre1, 0, true, true},
        {&TOrdreForm::dxBtnReklamasjonVedRetur, "dxBtnReklamasjonVedRetur", "Oppgi reklamasjonsdetaljer ved retur", Ordre1, 0, true},
        {&TOrdreForm::dxBtnUthevTomReolVare, "dxBtnUthevTomReolVare", "Uthev linjer med tomme plukk reoler", nullptr, 0, true},
        {&TOrdreForm::mmiVisInfo, "mmiVisInfo", "Vis infofelt", nullptr, 0, true},
        {&TOrdreForm::actiMatrise, "actiMatrise", "Matrise", nullptr, 0, true},
        {&TOrdreForm::pmiMiljoGebyrEgenKolonne, "pmiMiljoGebyrEgenKolonne", "Vis miljøgebyr som egen kolonne", nullptr, 0, true},
    };
    for (const auto& c : commands) {
        auto* a = new QAction(QString::fromUtf8(c.Caption), this);
        // For the toggles in Vindusinnstillinger the object name is also the settings key, so
        // renaming one loses what the users have saved for it.
        a->setObjectName(QString::fromLatin1(c.Name));
        // A Keys value of 0 gives an empty key sequence, so the command has no shortcut.
        a->setShortcut(QKeySequence(c.Keys));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setCheckable(c.Toggle);
        a->setChecked(c.On);
        // The window itself must hold the action, as the shortcut context goes by the widgets an
        // action was added to. This gives the keys effect while the focus is anywhere in this
        // window, also when the menu bar is hidden.
        addAction(a);
        if (c.Menu)
            c.Menu->addAction(a);
        this->*c.Member = a;
    }
    connect(StatusEndringmnuItem, &QAction::triggered, this, Guarded([this] { model->SwitchOrderOffer(); }));
    connect(actiFocusOr_Porto, &QAction::triggered, this, Guarded([this] {
                if (model->OfferPortoOverride()) {
                    ui->dbchOverstyrPorto->setChecked(model->Value("Or_OverstyrPorto").toBool());
                    ui->dblcPorto->setFocus();
                }
            }));
    connect(actiSkjulOrdredetaljer, &QAction::triggered, this, [this] {
        // Whether the pages are visible serves as the state of the command: if they are, all three
        // parts are hidden, otherwise all three come back. F7 is therefore the way back once the
        // menu bar has gone.
        const bool hide = ui->pcOrdre->isVisible();
        for (QWidget* w : std::initializer_list<QWidget*>{ui->pcOrdre, ui->pnlBunn, dxbmOrdre})
            w->setVisible(!hide);
        if (hide)
            ui->viewOrdrelinje->setFocus();
    });
    // The action was ticked before this connection was made, so the slot first runs when the saved
    // setting or the user changes it.
    connect(dxBtnVisOrdrelinjeFooter, &QAction::toggled, this, [this](bool on) {
        if (QWidget* footer = ui->viewOrdrelinje->Footer())
            footer->setVisible(on);
    });
    // Caption and state are worked out as the menu opens, from the status the order has then. The
    // command has no shortcut, so it is not reached with a caption left from another order.
    connect(Ordre1, &QMenu::aboutToShow, this, [this] {
        const int status = model->Value("Or_Status").toInt();
        StatusEndringmnuItem->setText(TilbudEndringCaption(status));
        StatusEndringmnuItem->setEnabled(model->Ordre->Active() && !model->Ordre->IsEmpty() && TilbudEndringEnabled(status));
    });
    // "Opprett ny postordre kunde": the internet customer made or chosen in the customers'
    // dialog becomes the customer of the order being edited, else of a new one.
    actiNyPostordreKunde = new QAction(QStringLiteral("Opprett ny postordre kunde"), this);
    actiNyPostordreKunde->setObjectName(QStringLiteral("actiNyPostordreKunde"));
    actiNyPostordreKunde->setShortcut(QKeySequence(Qt::Key_F11));
    actiNyPostordreKunde->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actiNyPostordreKunde->setVisible(TPartRegistry::Contains(QStringLiteral("TNyPoKundeForm")));
    addAction(actiNyPostordreKunde);
    Ordre1->addAction(actiNyPostordreKunde);
    connect(actiNyPostordreKunde, &QAction::triggered, this, Guarded([this] {
                std::unique_ptr<QWidget> dialog(TPartRegistry::Create(QStringLiteral("TNyPoKundeForm"), this));
                auto* chooser = dynamic_cast<IChooseKey*>(dialog.get());
                // A part that cannot be created or does not offer IChooseKey gives a null key,
                // just like a choice that was cancelled. The insert comes after this test, so
                // giving up leaves no empty new order behind.
                const QVariant ku = chooser ? chooser->ChooseKey() : QVariant();
                if (ku.isNull())
                    return;
                if (!model->Editing())
                    model->Ordre->Insert();
                if (model->EnterCustomerNumber(ku.toString()))
                    ShowHeaderTexts();
                ui->DBLookupComboBox2->setFocus();
            }));
    ui->EffektuerBtn->addAction(actiEffektuer);
    // The button triggers the action instead of calling the model, so disabling the action stops
    // button, menu and shortcut at once.
    connect(ui->EffektuerBtn, &QPushButton::clicked, actiEffektuer, &QAction::trigger);
    connect(actiEffektuer, &QAction::triggered, this, Guarded([this] { model->Effectuate(); }));

    Lines = new TOrderLineGrid(this, model, ui->layOrdreForm, ui->dbgOrdrelinje, ui->viewOrdrelinje);
    pnlVareInfo = Lines->StockPanel;
    VisBildeCheckBox = pnlVareInfo->VisBildeCheckBox;
    ui->viewOrdrelinje->installEventFilter(this);
    Customer = new TOrderCustomerBox(this, *ui, model, actiSkjulOrdredetaljer, [this] { ShowHeaderTexts(); });
    Copies = new TOrderCopyCommands(this, model, Ordre1);
    CreditCommands = new TOrderCreditCommands(this, model, Ordre1);
    Addresses = new TOrderAddressBox(this, *ui, model);
    Messages = new TOrderMessageCommands(this, model, Ordre1);
    Mail = new TOrderMailCommands(this, model);
    // The small dialogs' commands and the detail pages.
    DialogCommands = new TOrderDialogCommands(this, *ui, model, Ordre1, pnlVareInfo,
                                              [this](int orId) { FindByPK(orId, ++RecentSearchToken); });
    DetailPages = new TOrderDetailPages(this, *ui, model);
    Autostore = new TOrderAutostoreCommands(this, model, Ordre1);
    PurchaseLinks = new TOrderPurchaseLinks(this, model, Lines->pmOrdrelinje);
    // Lines is made before PurchaseLinks, so it gets a callback that looks up the pointer when the
    // click comes.
    Lines->OnEmptyLocationClick = [this] { PurchaseLinks->StatusPlukkreol(); };
    LineCommands = new TOrderLineCommands(this, model, Lines->pmOrdrelinje, ui->viewOrdrelinje, dxBtnReklamasjonVedRetur,
                                          ui->layRabatt, ui->pcOrdre);
    GridTools = new TOrderLineGridTools(this, model, Lines, ui->viewOrdrelinje, dxBtnUthevTomReolVare, pmiMiljoGebyrEgenKolonne);
    GridTools->OnEnterFailed = [this] { ui->Or_Ku_IdEdit->setFocus(); };

    // The order number and the header's popup: the orders that credit or are credited by this
    // one, and the order holding the external invoice.
    pmKreditReferanse = new QMenu(this);
    pmKreditReferanse->setObjectName(QStringLiteral("pmKreditReferanse"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->wwDBEdit2, ui->wwDBEdit1, ui->DBLookupComboBox4, ui->DBLookupComboBox5,
                                                       ui->DBEdit2, ui->DBEdit3}) {
        // The custom policy replaces the widget's standard context menu. The entries are built
        // anew at each request, since they belong to the order shown at that moment, and w is
        // captured because the position is relative to the widget clicked.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, Guarded([this, w](const QPoint& p) {
                    ByggKreditReferanseMeny();
                    pmKreditReferanse->popup(w->mapToGlobal(p));
                }));
    }
}

// The upper pages but the first are seldom looked at: their widgets, bindings, look-ups and
// rights are made when the page is first shown (the delivery details and the project also when
// a Halvmark installation puts them on the record page), not with the window.
void TOrdreForm::MakeUpperPage(QWidget* page)
{
    // Builds a page's form on the first call and does nothing on later ones: the unique_ptr both
    // owns the form and marks it as made. The form type is read off the pointer passed in. The
    // extra step runs after setupUi, as it adds to widgets and layouts that do not exist before.
    // Both arguments are captured by reference, so the callback has to run within the
    // BuildPageLate call.
    const auto make = [page](auto& form, const std::function<void()>& more = {}) {
        if (form)
            return;
        form = std::make_unique<typename std::decay_t<decltype(form)>::element_type>();
        ostrel::ui::BuildPageLate(page, [&form, &more](QWidget* p) {
            form->setupUi(p);
            if (more)
                more();
        });
    };
    if (page == ui->tsInfoKunde) {
        make(uiInfoKunde);
    } else if (page == ui->tsInfoInternt) {
        make(uiInfoInternt);
    } else if (page == ui->tsFlereDetaljer) {
        make(uiFlere, [this] { Addresses->Attach(*uiFlere); });
    } else if (page == ui->tsVektOgMaal) {
        make(uiVekt, [this] { DetailPages->AddWeightCommands(ui->tsVektOgMaal, uiVekt->layVekt); });
    } else if (page == ui->tsProsjekt) {
        make(uiProsjekt, [this] { DetailPages->AddProjectCommands(ui->tsProsjekt, uiProsjekt->layProsjekt); });
    } else if (page == ui->tsLevering && !uiLevering) {
        uiLevering = std::make_unique<Ui::TOrdreFormLevering>();
        ostrel::ui::BuildPageLate(page, [this](QWidget* p) {
            uiLevering->setupUi(p);
            // The position in the list doubles as the status value: the third text carries 2. A
            // text put in the middle would shift the values of those after it.
            for (int status = 0; status < OrdreleveringStatuser().size(); ++status)
                uiLevering->cbOd_Status->addItem(OrdreleveringStatuser().at(status), status);
            Messages->AddTo(uiLevering->gbLeveringsdetaljer);
            Mail->AddTo(uiLevering->gbLeveringsdetaljer);
        });
    }
}

// --- creation, showing, closing -----------------------------------------------------------------

void TOrdreForm::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    // The steps that need the user are handed to the model as callbacks, and this happens before
    // the orders are opened. They capture the window and use Lines, so they depend on the
    // constructor having finished its helpers.
    model->Prepare({.WarnOnNegativeStock = [this] { return Lines->dxWarningOnNegBeholdning->isChecked(); },
                    .ChooseOtherWarehouse = [this](int fraLager, const QString& vaId, TCurrency antall) {
                        TfrmLeggVarePaaAnnenOrdre dlg(this);
                        TAnnetLager svar;
                        // Execute has to run before the two reads below, which fetch what the user
                        // chose from the dialog while it still exists.
                        svar.Resultat = dlg.Execute(fraLager, vaId, antall);
                        svar.Lager = dlg.ValgtLager();
                        svar.Antall = dlg.Antall();
                        return svar;
                    },
                    .DeliverableArticles = [](int orId) { return TfrmCanBeDelivered::Execute(orId, false); },
                    .ShowPackedBy = [this] {
                        ui->pcOrdre->setCurrentWidget(ui->tsVektOgMaal);
                        MakeUpperPage(ui->tsVektOgMaal); // made by the page switch, unless it showed already
                        uiVekt->cxDBLookupComboBox3->setFocus();
                    },
                    .SearchArticle = [this](const QString& text) { Lines->SearchArticle(text); }});
    // Without a data module there is nobody to ask about administrator rights, and the command is
    // hidden.
    Lines->pmiTilpassKolonner->setVisible(dmDataModul && dmDataModul->IsOstrelAdmin());
    GridTools->SetupBooking(model->BookingInstalled());
    if (!model->Ordre->Active())
        model->Ordre->Open();
    ui->pcOrdre->setCurrentWidget(ui->tsOrdre);
    // Called directly, because an order set that was open already sends no signal here and the
    // window would keep its unfilled state.
    OrdreDSDataChange();
}

void TOrdreForm::LagKopiAvPost()
{
    Copies->LagKopiAvPost();
}

// Hands the model's faults on to the caller. A fault on Or_An_ID may concern a box that is hidden
// or disabled, so its label and box are shown and enabled first; otherwise the user could be told
// of a fault with no way to mend it.
void TOrdreForm::CheckRecord(TFaultCollector& faults)
{
    const TFaultList found = model->Check();
    for (const TFault& f : found)
        if (f.FieldName == QLatin1String("Or_An_ID"))
            for (QWidget* w : std::initializer_list<QWidget*>{ui->lblBrukerkode, ui->DBLookupComboBox2}) {
                w->setVisible(true);
                w->setEnabled(true);
            }
    faults.Add(found);
}

// The base class goes first, and fSimpleForm is read after it. The widgets are set both ways, so
// they come back when the simple form is switched off.
void TOrdreForm::OnSimpleForm()
{
    TfrmGenericMDIForm::OnSimpleForm();
    const bool full = !fSimpleForm;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lblKolliPaller, ui->lblMaksPallehoyde, ui->DBEdit6, ui->DBEdit4})
        w->setVisible(full);
    // The EDI status command, where the window has it.
    if (QAction* edi = findChild<QAction*>(QStringLiteral("dxBtnEdiBehandling")))
        edi->setVisible(full);
}

// The saved toggles are applied before the base class does its part. Both kinds of installation
// end up without the Levering tab: here it is merely hidden, while HalvmarkOppsett first moves its
// contents to the record page.
void TOrdreForm::FormShow()
{
    LesVindusinnstillinger();
    TfrmGenericMDIForm::FormShow();
    if (model->HalvmarkInstallation())
        HalvmarkOppsett();
    else
        ui->pcOrdre->setTabVisible(ui->pcOrdre->indexOf(ui->tsLevering), false);
    Lines->ShowCurrencyColumns();
    ui->viewOrdrelinje->FullCollapse();
}

// Halvmark installations: the delivery details sit on the record page under the order box,
// across the customer column and the order box, with the work list (the order's project) in
// them; the customer and reference boxes stand in one column beside the order box. The pages
// "Levering" and "Flere detaljer" are hidden.
void TOrdreForm::HalvmarkOppsett()
{
    // Both pages must be made now, since the code below takes widgets out of them and reads their
    // form pointers.
    MakeUpperPage(ui->tsLevering);
    MakeUpperPage(ui->tsProsjekt);
    if (uiLevering->gbLeveringsdetaljer->parentWidget() == ui->tsOrdre)
        return; // shown before
    // A widget holds one layout at a time, so the old one has to go before the grid can be
    // installed on the page.
    delete ui->tsOrdre->layout(); // the widgets stay, children of the page
    auto* lay = new QGridLayout(ui->tsOrdre);
    lay->setObjectName(QStringLiteral("layOrdreHalvmark"));
    lay->setVerticalSpacing(2);
    auto* venstre = new QVBoxLayout;
    venstre->setSpacing(2);
    venstre->addWidget(ui->gbKunde);
    venstre->addWidget(ui->GroupBox4);
    venstre->addStretch();
    lay->addLayout(venstre, 0, 0);
    lay->addWidget(ui->GroupBox3, 0, 1);
    // The information box takes the third column over both rows, and that column gets the spare
    // width. The delivery box lies in the second row under the first two columns.
    lay->addWidget(ui->gbInfo, 0, 2, 2, 1);
    lay->addWidget(uiLevering->gbLeveringsdetaljer, 1, 0, 1, 2);
    lay->setColumnStretch(2, 1);
    // The cast is not checked at run time: the delivery form must keep a grid layout on this box.
    // Row 5, columns 2 and 3, take the label and the box that are moved over from the project
    // page.
    auto* detaljer = static_cast<QGridLayout*>(uiLevering->gbLeveringsdetaljer->layout());
    uiProsjekt->lblOrdre37->setText(QStringLiteral("Arbeidsliste"));
    detaljer->addWidget(uiProsjekt->lblOrdre37, 5, 2);
    detaljer->addWidget(uiProsjekt->cxDBLookupComboBox1, 5, 3);
    uiLevering->lblOd_Leveringssted->setText(QStringLiteral("Merknader"));
    uiLevering->lblOd_Fritekst1->setText(QStringLiteral("Formål"));
    uiLevering->lblOd_Fritekst2->setText(QStringLiteral("Gjesteliste"));
    for (QWidget* side : {ui->tsLevering, ui->tsFlereDetaljer})
        ui->pcOrdre->setTabVisible(ui->pcOrdre->indexOf(side), false);
    ui->pcOrdre->setCurrentWidget(ui->tsOrdre);
    // At least 350 pixels, more when the contents ask for it: a minimum of 410 gives 410, one of
    // 300 gives 350.
    ui->pcOrdre->setFixedHeight(std::max(350, ui->pcOrdre->minimumSizeHint().height()));
    model->AttachDelivery();
}

// A Halvmark installation saves an open edit without asking, so PromptBeforeSave has to be off
// before Post. If Post throws, the method does not get as far as its answer. In the other
// installations nothing is saved here and the answer is true.
bool TOrdreForm::FormCloseQuery()
{
    if (model->HalvmarkInstallation() && model->Editing()) {
        PromptBeforeSave = false;
        model->Ordre->Post();
    }
    return true;
}

// The lock is released and the toggles are written before the base class takes over, while the
// model and the actions are sure to be there.
void TOrdreForm::FormClose()
{
    model->ReleaseLock();
    SkrivVindusinnstillinger();
    TfrmGenericMDIForm::FormClose();
}

// Receives the events of the line grid and the campaign box. The focus event goes on after the
// panel is enabled, since the grid needs it too; the Delete key is consumed, so the box does not
// act on it as well.
bool TOrdreForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the line grid of an order open for lines shows the stock of its lines.
    if (watched == ui->viewOrdrelinje && event->type() == QEvent::FocusIn && !pnlVareInfo->Enabled && !model->OrdreLaast())
        pnlVareInfo->Enable();
    // The Delete key in the campaign box takes the campaign off an order being edited.
    if (watched == ui->DBLookupComboBox3 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && model->Editing()) {
        model->ClearCampaign();
        return true;
    }
    return TfrmGenericMDIForm::eventFilter(watched, event);
}

void TOrdreForm::resizeEvent(QResizeEvent* event)
{
    TfrmGenericMDIForm::resizeEvent(event);
    // The information box beside the header only where there is room for it.
    ui->gbInfo->setVisible(event->size().width() > 949);
}

// Reading and writing share this list, so a toggle added here is both saved and restored. It takes
// actions from Lines and Customer and can therefore be called only between BuildMenus and the
// destructor.
QList<QAction*> TOrdreForm::Vindusinnstillinger() const
{
    return {Lines->dxWarningOnNegBeholdning, dxBtnVisOrdrelinjeFooter, dxBtnUthevTomReolVare, mmiVisInfo,
            Customer->pmiVisKundeListe,      actiMatrise,              dxBtnReklamasjonVedRetur, pmiMiljoGebyrEgenKolonne};
}

// Each value on its own: one that is missing or unreadable leaves its toggle as it is.
void TOrdreForm::LesVindusinnstillinger()
{
    const std::unique_ptr<QSettings> s = ostrel::ui::UserSettings();
    s->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TOrdreForm")));
    for (QAction* a : Vindusinnstillinger()) {
        // Taken as text, so a stored boolean and a hand-written 1 or 0 are both understood. A
        // missing key gives an empty text, which matches neither branch. A change made by
        // setChecked emits toggled, so the footer follows the setting at once.
        const QString text = s->value(a->objectName()).toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            a->setChecked(true);
        else if (text == QLatin1String("false") || text == QLatin1String("0"))
            a->setChecked(false);
    }
}

void TOrdreForm::SkrivVindusinnstillinger()
{
    const std::unique_ptr<QSettings> s = ostrel::ui::UserSettings();
    s->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TOrdreForm")));
    for (const QAction* a : Vindusinnstillinger())
        s->setValue(a->objectName(), a->isChecked());
}

// --- the stock panel of the current line ------------------------------------------------------------

void TOrdreForm::LesVareInfo(const QString& vaId)
{
    pnlVareInfo->Read(vaId);
}

// --- the order shown ----------------------------------------------------------------------------------

void TOrdreForm::OrdreDSDataChange()
{
    if (!model->Ordre->Active())
        return;
    const bool inserting = model->Inserting();
    // An order being inserted counts as present whatever IsEmpty says of the dataset.
    const bool has = inserting || !model->Ordre->IsEmpty();
    if (has)
        SetCaption(inserting ? QStringLiteral("<Ny>") : QStringLiteral("Ordre: %1").arg(model->Value("Or_ID").toInt()));
    const bool direkte = model->Value("Or_Ordretype").toInt() == kDirekteordre;
    ui->lcLeverandor->setVisible(direkte);
    ui->lblLeverandor->setVisible(direkte);
    Lines->ShowCommissionColumns();
    const TEffektuerState eff = EffektuerState(model->Value("Or_Status").toInt(), model->Editing());
    actiEffektuer->setEnabled(has && !inserting && eff.Enabled);
    actiEffektuer->setText(eff.Caption);
    ui->EffektuerBtn->setText(eff.Caption);
    // The button takes its state from the action, so the two cannot disagree.
    ui->EffektuerBtn->setVisible(actiEffektuer->isEnabled());
    ui->EffektuerBtn->setEnabled(actiEffektuer->isEnabled());
    ShowHeaderTexts();
    Lines->UpdateCommands();
    // An order being inserted is left out, as it is not yet one to move to. With no order the
    // number is -1, so emptying the set also counts as a change from the order shown before.
    if (!inserting)
        ShowOrder(has ? model->Value("Or_ID").toInt() : -1);
    ShowTotals();
}

// What follows another order than the one shown last.
void TOrdreForm::ShowOrder(int orId)
{
    // False ends the method here, which spares the grid and column work below when just a field or
    // the state has changed.
    if (!model->TakeShownOrder(orId))
        return;
    Lines->ShowCurrencyColumns();
    model->ShowAutostoreColumns();
    if (Autostore)
        Autostore->OrderShown();
    // The automated warehouse counts what goes into it: the delivered cell is not typed there.
    if (TGridColumn* levert = ui->viewOrdrelinje->ColumnByFieldName(QStringLiteral("Ol_Levert")))
        levert->SetEditing(!model->EwcsReplenishMode());
    // A line moves to another order through "Flytt eller kopier ordrelinjer til annen ordre..",
    // not by typing in its order number.
    if (TGridColumn* ordrenr = ui->viewOrdrelinje->ColumnByFieldName(QStringLiteral("Ol_Or_ID")))
        ordrenr->SetEditing(false);
    ui->viewOrdrelinje->viewport()->update();
    // Called here as well as on the model's scrolled signal, so the invoice and reference fields
    // fit the new order whichever way it came to be shown.
    OrdreAfterScroll();
    Lines->GroupByOrder(model->Value("HarSamlede").toBool());
    // An order that the automated warehouse delivers is kept by it, not here.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->pcOrdre, ui->dbgOrdrelinje, ui->pnlBunn, dxbmOrdre})
        w->setEnabled(!model->AutostoreOrder());
}

// Exactly one of the two invoice edits is visible. With Or_Fakturanummer2 at 500 and
// Or_Fakturanummer null it is the edit for the former; as soon as Or_Fakturanummer has a value it
// is wwDBEdit6. The other references are shown with their labels when they hold text, and a null
// reads as an empty one.
void TOrdreForm::OrdreAfterScroll()
{
    const bool samlefaktura = !model->Value("Or_Fakturanummer2").isNull() && model->Value("Or_Fakturanummer").isNull();
    ui->edOr_Fakturanummer2->setVisible(samlefaktura);
    ui->wwDBEdit6->setVisible(!samlefaktura);
    const bool sap = !model->Value("Or_OrdreId_Sap").toString().isEmpty();
    ui->lblOrdreNrSap->setVisible(sap);
    ui->wwOrdreNrSap->setVisible(sap);
    const bool ekstern = !model->Value("Or_Ekstern_Id").toString().isEmpty();
    ui->lblEksternOrdre->setVisible(ekstern);
    ui->dbtxtEksternOrdre->setVisible(ekstern);
}

void TOrdreForm::ShowHeaderTexts()
{
    const QString text = model->Ordre->IsEmpty() && !model->Inserting() ? QString() : model->Statustekst();
    ui->DBText1->setText(text);
    if (model->Value("Or_Status").toInt() < kOrdreKansellert)
        ui->DBText1->setToolTip(text);
    ui->DBText4->setText(model->PriceCategoryName());
    for (auto [edit, field] : {std::pair{ui->Or_Ku_IdEdit, "Or_Ku_ID"}, std::pair{ui->Or_Eier_Ik_Ku_ID, "Or_Eier_Ik_Ku_ID"},
                               std::pair{ui->FraKundeNrDBEdit, "Or_Fra_Ik_Ku_ID"}})
        if (!edit->hasFocus())
            edit->setText(model->Value(field).toString());
    ShowPorto(model->Value("Or_OverstyrPorto").toBool());
}

// The two widgets are set to opposite states, so one of them shows at any time.
void TOrdreForm::ShowPorto(bool overridden)
{
    ui->dblcPorto->setVisible(overridden);
    ui->dbtPorto->setVisible(!overridden);
}

void TOrdreForm::ShowTotals()
{
    // The panel's labels by name: looking each one up in the window's tree on every change of
    // the order or its sums cost more than the sums' own statements.
    const struct {
        const char* Kind;
        QLabel *EksMva, *Mva, *InklMva, *ValutaTegn, *Valuta;
    } rows[] = {{"Bestilt", ui->lblSumBestiltEksMva, ui->lblSumBestiltMva, ui->lblSumBestiltInklMva, ui->lblBestiltValutaTegn,
                 ui->lblSumBestiltValuta},
                {"Levert", ui->lblSumLevertEksMva, ui->lblSumLevertMva, ui->lblSumLevertInklMva, ui->lblLevertValutaTegn,
                 ui->lblSumLevertValuta}};
    // A currency of EUR gives "= EUR:".
    const QString tegn = QStringLiteral("= %1:").arg(model->Value("Or_Vu_ID").toString());
    for (const auto& r : rows) {
        // The kind is put into the names of the sums: Bestilt gives SumBestiltEksMva,
        // SumBestiltMva and SumBestiltInklMva. The texts in the table must therefore match the
        // names the model knows.
        const QString kind = QString::fromLatin1(r.Kind);
        r.EksMva->setText(Penger(model->Sum(QStringLiteral("Sum%1EksMva").arg(kind))));
        r.Mva->setText(Penger(model->Sum(QStringLiteral("Sum%1Mva").arg(kind))));
        r.InklMva->setText(Penger(model->Sum(QStringLiteral("Sum%1InklMva").arg(kind))));
        // Including VAT in the order currency: the local sum at the order's rate.
        r.ValutaTegn->setText(tegn);
        r.Valuta->setText(Penger(model->SumInCurrency(QStringLiteral("Sum%1InklMva").arg(kind))));
    }
    ui->dbtOrdreSumValuta->setText(Penger(model->SumInCurrency(QStringLiteral("SumInklMva"))));
}

void TOrdreForm::ByggKreditReferanseMeny()
{
    // Clearing deletes the actions the menu owns and with them their connections, so none of the
    // former order's jumps remain. Without an order the menu stays empty.
    pmKreditReferanse->clear();
    if (!model->HasOrder())
        return;
    const QList<std::pair<int, QString>> refs = model->CreditReferences();
    for (const auto& [annen, info] : refs) {
        QAction* a = pmKreditReferanse->addAction(QStringLiteral("Kreditreferanse. %1 / %2").arg(annen).arg(info));
        // The number is copied under its own name because annen is a structured binding, and the
        // copy outlives the list, which is gone when the entry is chosen.
        connect(a, &QAction::triggered, this, Guarded([this, annen = annen] { FindByPK(annen, ++RecentSearchToken); }));
    }
    // If no external invoice follows, this separator is the last entry, and QMenu by default does
    // not draw it there.
    if (!refs.isEmpty())
        pmKreditReferanse->addSeparator();
    if (const std::optional<int> ekstern = model->IntValue("Or_EksternFaktura_Or_Id")) {
        QAction* a = pmKreditReferanse->addAction(QStringLiteral("Eksternfaktura-ordre %1").arg(*ekstern));
        a->setObjectName(QStringLiteral("actiGaaTilEksternfakturaOrdre"));
        a->setToolTip(QStringLiteral("Gå til eksternfaktura-ordre"));
        connect(a, &QAction::triggered, this,
                Guarded([ekstern] { TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), *ekstern); }));
    }
}

// The weights of the lines on the pages that show them.
void TOrdreForm::cxpcGenericTopChange()
{
    QWidget* page = ui->pcOrdre->currentWidget();
    // The dimensions are read for these two pages alone. As this also runs after a line is saved,
    // saving lines with another page in front does not cost the extra reading.
    if (page == ui->tsFlereDetaljer || page == ui->tsVektOgMaal)
        model->ReadDimensions();
}

// --- printing --------------------------------------------------------------------------------

namespace {
// Shared by Print and CanPrint, so printing is offered for the same class that is then created.
const char* const kOrdreUtskriftClass = "TOrdreUtskriftForm";
}

// Pending input is settled from the inside out: the matrix, then the lines, then the order, so the
// facts are gathered after the edits have been dealt with. The dialog is a part found by its name
// and gets the facts as plain values.
void TOrdreForm::Print()
{
    Lines->SaveMatrixBeforePrint();
    model->Ordrelinje->CheckBrowseMode();
    model->Ordre->CheckBrowseMode();
    TOrderPrintFacts facts;
    const auto field = [this](const char* name) { return model->Ordre->FieldByName(QString::fromLatin1(name)); };
    facts.Or_ID = field("Or_ID")->AsInteger();
    facts.Or_Ku_ID = field("Or_Ku_ID")->AsInteger();
    // An order without an invoice number passes an empty text.
    facts.Or_Fakturanummer = field("Or_Fakturanummer")->IsNull() ? QString() : field("Or_Fakturanummer")->AsString();
    facts.Or_Status = field("Or_Status")->AsInteger();
    facts.Or_Ordretype = field("Or_Ordretype")->AsInteger();
    facts.Or_Eier_Ik_Ku_ID = field("Or_Eier_Ik_Ku_ID")->AsInteger();
    // A negative customer type is passed as 0; a type of 2 stays 2.
    facts.Ku_Type = qMax(0, model->KundeType);
    facts.Inserting = model->Inserting();
    // The pointer destroys the dialog when the method ends, although it has the window as parent.
    // If the part is absent or lacks the interface, the cast gives null and nothing is printed.
    std::unique_ptr<QWidget> dialog(TPartRegistry::Create(QString::fromLatin1(kOrdreUtskriftClass), this));
    if (auto* print = dynamic_cast<IOrderPrintDialog*>(dialog.get()))
        print->Execute(&facts, true);
    // The order may have changed in the database while the dialog was open, so it is read again. A
    // record still being inserted has no stored row to read.
    if (model->Ordre->Active() && !model->Inserting())
        model->Ordre->Refresh();
}

// Needs both the registered dialog and an order to print; an open but empty order set is not
// enough.
bool TOrdreForm::CanPrint() const
{
    return TPartRegistry::Contains(QString::fromLatin1(kOrdreUtskriftClass)) && model->Ordre->Active()
           && !model->Ordre->IsEmpty();
}
