#include "tordreform.h"

#include "ui_tordreform.h"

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
#include "core/ui/lookupcombo.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

using namespace ostrel::orders;
using ostrel::ui::Guarded;

namespace {

QString Penger(TCurrency c)
{
    return ostrel::FormatFloat(QStringLiteral("#,##0.00"), c);
}

// The panel's figures: the column of VareInfo, its caption, and whether it is a date.
struct TVareInfoTall {
    const char* Kolonne;
    const char* Tekst;
    bool Dato = false;
};
const TVareInfoTall kVareInfo[] = {
    {"va_prisinn", "Innpris"},
    {"bh_antall", "Beholdning"},
    {"bh_i_ordre", "I ordre"},
    {"Disponibelt", "Disponibelt"},
    {"ForventetInnDato", "Forventet inn", true},
    {"AntIBestilling", "I bestilling"},
    {"TilBeholdning", "Beholdning til-lager"},
    {"FaktiskIOrdre", "Faktisk i ordre"},
    {"FaktiskDisponibelt", "Faktisk disponibelt"},
    {"Reservert", "Reservert"},
};

} // namespace

TOrdreForm::TOrdreForm()
    : ui(new Ui::TOrdreForm), model(new TOrderModel), Ordre(model->Ordre), Ordrelinje(model->Ordrelinje), Kunde(model->Kunde),
      FraKunde(model->FraKunde), Total(model->Total), TotalValuta(model->TotalValuta),
      qryStatusFortolling(model->qryStatusFortolling), qryDimensjoner(model->qryDimensjoner),
      OrdreLevering(model->OrdreLevering), VareInfo(model->VareInfo)
{
    SetupForm(*ui);
    SetModel(model);
    for (int status = 0; status < OrdreleveringStatuser().size(); ++status)
        ui->cbOd_Status->addItem(OrdreleveringStatuser().at(status), status);
    SetDescription({.MainDataSet = "Ordre", .MainTable = "Ordre", .IdFieldname = "Or_ID", .LookupFieldname = "Or_ID",
                    .Windowed = true, .ArticleNumbers = true, .KeptGridViews = {"viewOrdrelinje"}});
    // The order's sum in its currency is not shown: the totals panel has it.
    ui->lblOrdrebelop->setVisible(false);
    ui->dbtOrdreSumValuta->setVisible(false);
    BuildMenus();

    ui->lcKunde->setVisible(false);
    ui->DBLookupComboBox3->installEventFilter(this);
    // A customer dragged from a grid (a search result, a list) is dropped on the number.
    ui->Or_Ku_IdEdit->setAcceptDrops(true);
    ui->Or_Ku_IdEdit->installEventFilter(this);
    // The information box takes what room is left beside the header; it sets no minimum width.
    ui->gbInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Number edits: the value is taken when the user leaves the edit.
    connect(ui->Or_Ku_IdEdit, &QLineEdit::editingFinished, this, Guarded([this] { KundeNrEntered(); }));
    connect(ui->Or_Eier_Ik_Ku_ID, &QLineEdit::editingFinished, this, Guarded([this] {
                if (model->EnterOwnerNumber(ui->Or_Eier_Ik_Ku_ID->text()))
                    ShowHeaderTexts();
                if (model->EnterFromWarehouseNumber(ui->FraKundeNrDBEdit->text()))
                    ShowHeaderTexts();
            }));
    connect(ui->FraKundeNrDBEdit, &QLineEdit::editingFinished, this, Guarded([this] {
                if (model->EnterFromWarehouseNumber(ui->FraKundeNrDBEdit->text()))
                    ShowHeaderTexts();
            }));
    connect(ui->pcOrdre, &QTabWidget::currentChanged, this, Guarded([this] { cxpcGenericTopChange(); }));

    connect(Ordre, &TDataSet::stateChanged, this, Guarded([this] { model->EditEnded(); }));
    const auto each = [this](TDataSet* d, const auto& handler, auto... sigs) { (connect(d, sigs, this, handler), ...); };
    each(Ordre, Guarded([this] { OrdreDSDataChange(); }), &TDataSet::recordChanged, &TDataSet::currentChanged,
         &TDataSet::stateChanged, &TDataSet::dataReset);
    // The stock panel follows the current line.
    each(Ordrelinje, [this] { OrdrelinjeDSDataChange(); }, &TDataSet::currentChanged, &TDataSet::recordChanged, &TDataSet::dataReset);
    each(Ordrelinje, [this] { LinjeKommandoer(); }, &TDataSet::dataReset, &TDataSet::stateChanged, &TDataSet::rowInserted,
         &TDataSet::rowRemoved);
    for (TDataSet* d : {Total, TotalValuta})
        connect(d, &TDataSet::dataReset, this, [this] { ShowTotals(); });
    connect(Kunde, &TDataSet::dataReset, this,
            [this] { ui->dbKu_Navn->setStyleSheet(model->CustomerBlocked() ? QStringLiteral("color: red") : QString()); });

    // What the model tells.
    connect(model, &TOrderModel::newOrder, this, [this] {
        ui->pcOrdre->setCurrentWidget(ui->tsOrdre);
        bVareInfoEnabled = false;
        ui->Or_Ku_IdEdit->clear();
        ui->Or_Ku_IdEdit->setFocus();
    });
    connect(model, &TOrderModel::portoOverrideChanged, this, [this](bool on) {
        ShowPorto(on);
        if (on)
            ui->dblcPorto->setFocus();
    });
    connect(model, &TOrderModel::fromWarehouseChanged, this, [this] { LesVareInfo(); });
    connect(model, &TOrderModel::totalsChanged, this, [this] { ShowTotals(); });
    connect(model, &TOrderModel::currencyChanged, this, [this] { SettValutaKolonner(); });
    connect(model, &TOrderModel::editCancelled, this, [this] { OrdreDSDataChange(); });
    connect(model, &TOrderModel::scrolled, this, [this] { OrdreAfterScroll(); });
    connect(model, &TOrderModel::savedNewOrder, this, [this](int orId) { FindByPK(orId, RecentSearchToken); });
    // The weights shown follow the lines.
    connect(model, &TOrderModel::lineSaved, this, [this] { cxpcGenericTopChange(); });
}

TOrdreForm::~TOrdreForm() = default;

void TOrdreForm::BuildMenus()
{
    dxbmOrdre = new QMenuBar(this);
    dxbmOrdre->setObjectName(QStringLiteral("dxbmOrdre"));
    ui->layOrdreForm->insertWidget(0, dxbmOrdre);
    Ordre1 = dxbmOrdre->addMenu(QStringLiteral("Ordre"));
    Ordre1->setObjectName(QStringLiteral("Ordre1"));
    const auto action = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys = {}) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        if (menu)
            menu->addAction(a);
        return a;
    };
    StatusEndringmnuItem = action(Ordre1, "StatusEndringmnuItem", QStringLiteral("Endre ordre til tilbud"));
    actiEffektuer = action(Ordre1, "actiEffektuer", QStringLiteral("Effektuer"), QKeySequence(Qt::CTRL | Qt::Key_E));
    actiFocusOr_Porto = action(Ordre1, "actiFocusOr_Porto", QStringLiteral("Gå til porto felt"), QKeySequence(Qt::CTRL | Qt::Key_R));
    actiSkjulOrdredetaljer = action(Ordre1, "actiSkjulOrdredetaljer", QStringLiteral("Skjul ordredetaljer"), QKeySequence(Qt::Key_F7));
    // Toggles kept per user; those of the line grid's other tools are read by them.
    const auto toggle = [&](QMenu* menu, const char* name, const QString& caption, bool on) {
        QAction* a = action(menu, name, caption);
        a->setCheckable(true);
        a->setChecked(on);
        return a;
    };
    dxBtnVisOrdrelinjeFooter = toggle(Ordre1, "dxBtnVisOrdrelinjeFooter", QStringLiteral("Vis ordrelinje totaler"), true);
    dxBtnReklamasjonVedRetur =
        toggle(Ordre1, "dxBtnReklamasjonVedRetur", QStringLiteral("Oppgi reklamasjonsdetaljer ved retur"), false);
    dxBtnUthevTomReolVare = toggle(nullptr, "dxBtnUthevTomReolVare", QStringLiteral("Uthev linjer med tomme plukk reoler"), false);
    mmiVisInfo = toggle(nullptr, "mmiVisInfo", QStringLiteral("Vis infofelt"), false);
    actiMatrise = toggle(nullptr, "actiMatrise", QStringLiteral("Matrise"), false);
    pmiMiljoGebyrEgenKolonne = toggle(nullptr, "pmiMiljoGebyrEgenKolonne", QStringLiteral("Vis miljøgebyr som egen kolonne"), false);
    connect(StatusEndringmnuItem, &QAction::triggered, this, Guarded([this] { model->SwitchOrderOffer(); }));
    connect(actiFocusOr_Porto, &QAction::triggered, this, Guarded([this] {
                if (model->OfferPortoOverride()) {
                    ui->dbchOverstyrPorto->setChecked(model->Value("Or_OverstyrPorto").toBool());
                    ui->dblcPorto->setFocus();
                }
            }));
    connect(actiSkjulOrdredetaljer, &QAction::triggered, this, [this] {
        const bool hide = ui->pcOrdre->isVisible();
        for (QWidget* w : std::initializer_list<QWidget*>{ui->pcOrdre, ui->pnlBunn, dxbmOrdre})
            w->setVisible(!hide);
        if (hide)
            ui->viewOrdrelinje->setFocus();
    });
    connect(dxBtnVisOrdrelinjeFooter, &QAction::toggled, this, [this](bool on) {
        if (QWidget* footer = ui->viewOrdrelinje->Footer())
            footer->setVisible(on);
    });
    connect(Ordre1, &QMenu::aboutToShow, this, [this] {
        const int status = model->Value("Or_Status").toInt();
        StatusEndringmnuItem->setText(TilbudEndringCaption(status));
        StatusEndringmnuItem->setEnabled(Ordre->Active() && !Ordre->IsEmpty() && TilbudEndringEnabled(status));
    });
    ui->EffektuerBtn->addAction(actiEffektuer);
    connect(ui->EffektuerBtn, &QPushButton::clicked, actiEffektuer, &QAction::trigger);
    connect(actiEffektuer, &QAction::triggered, this, Guarded([this] { model->Effectuate(); }));

    // The line grid's menu.
    pmOrdrelinje = new QMenu(this);
    pmOrdrelinje->setObjectName(QStringLiteral("pmOrdrelinje"));
    OppdaterPriser = action(pmOrdrelinje, "OppdaterPriser", QStringLiteral("Oppdater priser"));
    pmiKopierRabattTilAlleLinjer = action(pmOrdrelinje, "pmiKopierRabattTilAlleLinjer", QStringLiteral("Kopier rabatt til alle linjer"));
    actiOppgiPrisValuta = action(pmOrdrelinje, "actiOppgiPrisValuta", QStringLiteral("Oppgi pris i valuta"));
    dxBtnSettLevertLikBestilt = action(pmOrdrelinje, "dxBtnSettLevertLikBestilt", QStringLiteral("Sett levert lik bestilt antall"));
    dxWarningOnNegBeholdning = action(pmOrdrelinje, "dxWarningOnNegBeholdning", QStringLiteral("Vis advarsel når varen ikke er på lager"));
    dxWarningOnNegBeholdning->setCheckable(true);
    const auto linjekommando = [this](QAction* a, void (TOrdrelinjeRegler::*kommando)()) {
        connect(a, &QAction::triggered, this, Guarded([this, kommando] {
                    if (model->LineRules() && Ordre->Active() && !Ordre->IsEmpty())
                        (model->LineRules()->*kommando)();
                }));
    };
    linjekommando(OppdaterPriser, &TOrdrelinjeRegler::OppdaterPriser);
    linjekommando(pmiKopierRabattTilAlleLinjer, &TOrdrelinjeRegler::KopierRabattTilAlleLinjer);
    linjekommando(actiOppgiPrisValuta, &TOrdrelinjeRegler::OppgiPrisIValuta);
    linjekommando(dxBtnSettLevertLikBestilt, &TOrdrelinjeRegler::SettLevertLikBestilt);
    pmiGrupperSesong = action(pmOrdrelinje, "pmiGrupperSesong", QStringLiteral("Gruppèr linjene på sesong"));
    pmiGrupperSesong->setCheckable(true);
    connect(pmiGrupperSesong, &QAction::toggled, this, Guarded([this](bool on) { GrupperPaaSesong(on); }));
    // Administrators arrange the line grid's columns for everybody's layout.
    pmiTilpassKolonner = action(pmOrdrelinje, "pmiTilpassKolonner", QStringLiteral("Tilpass kolonner..."));
    connect(pmiTilpassKolonner, &QAction::triggered, this, Guarded([this] { ui->viewOrdrelinje->CustomizeColumns(); }));
    ui->viewOrdrelinje->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->viewOrdrelinje, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmOrdrelinje->popup(ui->viewOrdrelinje->viewport()->mapToGlobal(p)); });

    // The line commands.
    auto* tbOrdrelinje = new QToolBar(this);
    tbOrdrelinje->setObjectName(QStringLiteral("tbOrdrelinje"));
    actiNew = action(nullptr, "actiNew", QStringLiteral("Ny"));
    actiDelete = action(nullptr, "actiDelete", QStringLiteral("Slett"));
    actiFirst = action(nullptr, "actiFirst", QStringLiteral("Første"));
    actiLast = action(nullptr, "actiLast", QStringLiteral("Siste"));
    tbOrdrelinje->addActions({actiNew, actiDelete, actiFirst, actiLast});
    ui->layOrdreForm->insertWidget(ui->layOrdreForm->indexOf(ui->dbgOrdrelinje), tbOrdrelinje);
    ByggVareInfo();
    connect(actiNew, &QAction::triggered, this, Guarded([this] { Ordrelinje->Append(); }));
    connect(actiDelete, &QAction::triggered, this, Guarded([this] { Ordrelinje->Delete(); }));
    connect(actiFirst, &QAction::triggered, this, Guarded([this] { Ordrelinje->First(); }));
    connect(actiLast, &QAction::triggered, this, Guarded([this] { Ordrelinje->Last(); }));

    // The order number and the header's popup: the orders that credit or are credited by this
    // one, and the order holding the external invoice.
    pmKreditReferanse = new QMenu(this);
    pmKreditReferanse->setObjectName(QStringLiteral("pmKreditReferanse"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->wwDBEdit2, ui->wwDBEdit1, ui->DBLookupComboBox4, ui->DBLookupComboBox5,
                                                       ui->DBEdit2, ui->DBEdit3}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, Guarded([this, w](const QPoint& p) {
                    ByggKreditReferanseMeny();
                    pmKreditReferanse->popup(w->mapToGlobal(p));
                }));
    }

    // The customer's popup: "Åpne kunde", "Vis kundeliste", "Skjul ordredetaljer".
    pmKunde = new QMenu(this);
    pmKunde->setObjectName(QStringLiteral("pmKunde"));
    miApneKunde = pmKunde->addAction(QStringLiteral("Åpne kunde"));
    miApneKunde->setObjectName(QStringLiteral("miApneKunde"));
    pmiVisKundeListe = pmKunde->addAction(QStringLiteral("Vis kundeliste"));
    pmiVisKundeListe->setObjectName(QStringLiteral("pmiVisKundeListe"));
    pmiVisKundeListe->setCheckable(true);
    pmKunde->addAction(actiSkjulOrdredetaljer);
    connect(miApneKunde, &QAction::triggered, this, Guarded([this] {
                if (const std::optional<int> ku = model->IntValue("Or_Ku_ID"))
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), *ku);
            }));
    connect(pmiVisKundeListe, &QAction::toggled, this, Guarded([this](bool on) { ViserKundeliste(on); }));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->Or_Ku_IdEdit, ui->dbKu_Navn, ui->gbKunde, ui->Or_Eier_Ik_Ku_ID,
                                                       ui->DBLookupComboBox1, ui->FraKundeNrDBEdit, ui->dbcbOr_Fra_Ik_Ku_ID}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) { pmKunde->popup(w->mapToGlobal(p)); });
    }
}

// --- creation, showing, closing -----------------------------------------------------------------

void TOrdreForm::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    model->Prepare({.WarnOnNegativeStock = [this] { return dxWarningOnNegBeholdning->isChecked(); },
                    .ChooseOtherWarehouse = [this](int fraLager, const QString& vaId, TCurrency antall) {
                        TfrmLeggVarePaaAnnenOrdre dlg(this);
                        TAnnetLager svar;
                        svar.Resultat = dlg.Execute(fraLager, vaId, antall);
                        svar.Lager = dlg.ValgtLager();
                        svar.Antall = dlg.Antall();
                        return svar;
                    },
                    .DeliverableArticles = [](int orId) { return TfrmCanBeDelivered::Execute(orId, false); },
                    .ShowPackedBy = [this] {
                        ui->pcOrdre->setCurrentWidget(ui->tsVektOgMaal);
                        ui->cxDBLookupComboBox3->setFocus();
                    }});
    pmiTilpassKolonner->setVisible(dmDataModul && dmDataModul->IsOstrelAdmin());
    if (!Ordre->Active())
        Ordre->Open();
    ui->pcOrdre->setCurrentWidget(ui->tsOrdre);
    OrdreDSDataChange();
}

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

void TOrdreForm::FormShow()
{
    LesVindusinnstillinger();
    TfrmGenericMDIForm::FormShow();
    if (model->HalvmarkInstallation())
        HalvmarkOppsett();
    else
        ui->pcOrdre->setTabVisible(ui->pcOrdre->indexOf(ui->tsLevering), false);
    SettValutaKolonner();
    ui->viewOrdrelinje->FullCollapse();
}

// Halvmark installations: the delivery details sit on the record page under the order box,
// across the customer column and the order box, with the work list (the order's project) in
// them; the customer and reference boxes stand in one column beside the order box. The pages
// "Levering" and "Flere detaljer" are hidden.
void TOrdreForm::HalvmarkOppsett()
{
    if (ui->gbLeveringsdetaljer->parentWidget() == ui->tsOrdre)
        return; // shown before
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
    lay->addWidget(ui->gbInfo, 0, 2, 2, 1);
    lay->addWidget(ui->gbLeveringsdetaljer, 1, 0, 1, 2);
    lay->setColumnStretch(2, 1);
    auto* detaljer = static_cast<QGridLayout*>(ui->gbLeveringsdetaljer->layout());
    ui->lblOrdre37->setText(QStringLiteral("Arbeidsliste"));
    detaljer->addWidget(ui->lblOrdre37, 5, 2);
    detaljer->addWidget(ui->cxDBLookupComboBox1, 5, 3);
    ui->lblOd_Leveringssted->setText(QStringLiteral("Merknader"));
    ui->lblOd_Fritekst1->setText(QStringLiteral("Formål"));
    ui->lblOd_Fritekst2->setText(QStringLiteral("Gjesteliste"));
    for (QWidget* side : {ui->tsLevering, ui->tsFlereDetaljer})
        ui->pcOrdre->setTabVisible(ui->pcOrdre->indexOf(side), false);
    ui->pcOrdre->setCurrentWidget(ui->tsOrdre);
    ui->pcOrdre->setFixedHeight(std::max(350, ui->pcOrdre->minimumSizeHint().height()));
    model->AttachDelivery();
}

bool TOrdreForm::FormCloseQuery()
{
    if (model->HalvmarkInstallation() && model->Editing()) {
        PromptBeforeSave = false;
        Ordre->Post();
    }
    return true;
}

void TOrdreForm::FormClose()
{
    model->ReleaseLock();
    SkrivVindusinnstillinger();
    TfrmGenericMDIForm::FormClose();
}

bool TOrdreForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the line grid of an order open for lines shows the stock of its lines.
    if (watched == ui->viewOrdrelinje && event->type() == QEvent::FocusIn && !bVareInfoEnabled && !model->OrdreLaast()) {
        bVareInfoEnabled = true;
        PrevOL_ID.reset();
        OrdrelinjeDSDataChange();
    }
    if (watched == ui->Or_Ku_IdEdit &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        auto* drag = static_cast<QDropEvent*>(event);
        const TField* kunde = KundeIDragning(TGridView::RowsSource(drag->mimeData()));
        if (!kunde) {
            drag->ignore();
            return true;
        }
        drag->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            ostrel::ui::RunGuarded([this, kuId = kunde->AsString()] {
                ui->Or_Ku_IdEdit->setText(kuId);
                KundeNrEntered();
            });
        return true;
    }
    // The Delete key in the campaign box takes the campaign off an order being edited.
    if (watched == ui->DBLookupComboBox3 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && model->Editing()) {
        model->ClearCampaign();
        return true;
    }
    return TfrmGenericMDIForm::eventFilter(watched, event);
}

// The customer number of the dragged grid's current row; nullptr when the grid holds no
// customers or the order cannot take one.
const TField* TOrdreForm::KundeIDragning(const TGridView* kilde) const
{
    if (!kilde || !kilde->DataSet() || !kilde->DataSet()->Active() || kilde->DataSet()->IsEmpty() || !Ordre->Active() ||
        (Ordre->IsEmpty() && !model->Inserting()) || model->OrdreLaast())
        return nullptr;
    const TField* f = kilde->DataSet()->FindField(QStringLiteral("Ku_ID"));
    return f && !f->IsNull() ? f : nullptr;
}

void TOrdreForm::resizeEvent(QResizeEvent* event)
{
    TfrmGenericMDIForm::resizeEvent(event);
    // The information box beside the header only where there is room for it.
    ui->gbInfo->setVisible(event->size().width() > 949);
}

QList<QAction*> TOrdreForm::Vindusinnstillinger() const
{
    return {dxWarningOnNegBeholdning, dxBtnVisOrdrelinjeFooter, dxBtnUthevTomReolVare, mmiVisInfo,
            pmiVisKundeListe,         actiMatrise,              dxBtnReklamasjonVedRetur, pmiMiljoGebyrEgenKolonne};
}

// Each value on its own: one that is missing or unreadable leaves its toggle as it is.
void TOrdreForm::LesVindusinnstillinger()
{
    const std::unique_ptr<QSettings> s = ostrel::ui::UserSettings();
    s->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TOrdreForm")));
    for (QAction* a : Vindusinnstillinger()) {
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

// Customer-list mode: a drop-down of the customers replaces the number edit; the list is read
// the first time it is shown.
void TOrdreForm::ViserKundeliste(bool on)
{
    if (on && ostrel::ui::LookupOf(ui->lcKunde).isEmpty())
        ostrel::ui::BindLookup(ui->lcKunde, QStringLiteral("KundeAdresse"));
    ui->lcKunde->setVisible(on);
    ui->Or_Ku_IdEdit->setVisible(!on);
    if (on) {
        ui->lcKunde->setCurrentIndex(std::max(0, ui->lcKunde->findData(model->Value("Or_Ku_ID"))));
        connect(ui->lcKunde, &QComboBox::activated, this, Guarded([this] {
                    ui->Or_Ku_IdEdit->setText(ui->lcKunde->currentData().toString());
                    KundeNrEntered();
                }), Qt::UniqueConnection);
    }
}

void TOrdreForm::KundeNrEntered()
{
    if (model->EnterCustomerNumber(ui->Or_Ku_IdEdit->text()))
        ShowHeaderTexts();
}

// --- the stock panel of the current line ------------------------------------------------------------

void TOrdreForm::ByggVareInfo()
{
    pnlVareInfo = new QWidget(this);
    pnlVareInfo->setObjectName(QStringLiteral("pnlVareInfo"));
    // Two figures a row: in one column the panel was taller than the lines beside it and
    // pushed the totals out of a 1000-pixel screen.
    auto* form = new QGridLayout(pnlVareInfo);
    form->setContentsMargins(4, 0, 0, 0);
    form->setVerticalSpacing(2);
    form->setColumnMinimumWidth(2, 12);
    VisBildeCheckBox = new QCheckBox(QStringLiteral("Vis"), pnlVareInfo);
    VisBildeCheckBox->setObjectName(QStringLiteral("VisBildeCheckBox"));
    VisBildeCheckBox->setChecked(true);
    form->addWidget(VisBildeCheckBox, 0, 0, 1, 5);
    for (const TVareInfoTall& t : kVareInfo) {
        const int row = 1 + int(FVareInfoTall.size()) / 2;
        const int column = int(FVareInfoTall.size()) % 2 * 3;
        auto* verdi = new QLabel(pnlVareInfo);
        verdi->setObjectName(QStringLiteral("dbtVareInfo_") + QString::fromLatin1(t.Kolonne));
        verdi->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(new QLabel(QString::fromUtf8(t.Tekst) + QLatin1Char(':'), pnlVareInfo), row, column);
        form->addWidget(verdi, row, column + 1);
        FVareInfoTall.append(verdi);
    }
    form->setRowStretch(form->rowCount(), 1);
    pnlVareInfo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    // The grid and the panel side by side where the grid was.
    auto* linjer = new QWidget(this);
    linjer->setObjectName(QStringLiteral("pnlOrdrelinjer"));
    auto* rad = new QHBoxLayout(linjer);
    rad->setContentsMargins(0, 0, 0, 0);
    const int plass = ui->layOrdreForm->indexOf(ui->dbgOrdrelinje);
    const int strekk = ui->layOrdreForm->stretch(plass);
    ui->layOrdreForm->removeWidget(ui->dbgOrdrelinje);
    rad->addWidget(ui->dbgOrdrelinje, 1);
    rad->addWidget(pnlVareInfo);
    ui->layOrdreForm->insertWidget(plass, linjer, strekk);

    // Several changes in a row (scrolling, a part article's lines) read the stock once.
    FVareInfoTimer = new QTimer(this);
    FVareInfoTimer->setSingleShot(true);
    FVareInfoTimer->setInterval(0);
    connect(FVareInfoTimer, &QTimer::timeout, this, Guarded([this] { LesVareInfo(); }));
    connect(VisBildeCheckBox, &QCheckBox::toggled, this, [this] {
        PrevOL_ID.reset();
        OrdrelinjeDSDataChange();
    });
    ui->viewOrdrelinje->installEventFilter(this);
}

// The current line changed: its stock is read again when it is another line or another
// article, not for every value typed on it.
void TOrdreForm::OrdrelinjeDSDataChange()
{
    const bool har = Ordrelinje->Active() && !Ordrelinje->IsEmpty();
    const QVariant olId = har ? Ordrelinje->FieldByName(QStringLiteral("Ol_ID"))->Value() : QVariant();
    const QString vaId = har ? Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString().trimmed() : QString();
    if (PrevOL_ID && *PrevOL_ID == olId && PrevOL_Va_ID == vaId)
        return;
    PrevOL_ID = olId;
    PrevOL_Va_ID = vaId;
    FVareInfoTimer->start();
}

void TOrdreForm::LesVareInfo(const QString& vaId)
{
    QString vare = vaId;
    if (vare.isEmpty() && Ordrelinje->Active() && !Ordrelinje->IsEmpty())
        vare = Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString().trimmed();
    const bool vis = VisBildeCheckBox->isChecked() && bVareInfoEnabled && !vare.isEmpty() && Ordre->Active() && !Ordre->IsEmpty();
    model->ReadArticleStock(vis ? vare : QString());
    for (int i = 0; i < FVareInfoTall.size(); ++i) {
        const TVareInfoTall& t = kVareInfo[i];
        const TField* f = vis ? VareInfo->FindField(QString::fromLatin1(t.Kolonne)) : nullptr;
        QString tekst;
        if (f && !f->IsNull())
            tekst = t.Dato ? ostrel::FormatDateTime(QStringLiteral("dd.mm.yyyy"), f->Value().toDateTime())
                           : ostrel::FormatFloat(QStringLiteral("#,##0.##"), f->AsCurrency());
        FVareInfoTall[i]->setText(tekst);
    }
}

// --- the order shown ----------------------------------------------------------------------------------

void TOrdreForm::OrdreDSDataChange()
{
    if (!Ordre->Active())
        return;
    const bool inserting = model->Inserting();
    const bool has = inserting || !Ordre->IsEmpty();
    if (has)
        SetCaption(inserting ? QStringLiteral("<Ny>") : QStringLiteral("Ordre: %1").arg(model->Value("Or_ID").toInt()));
    const bool direkte = model->Value("Or_Ordretype").toInt() == kDirekteordre;
    ui->lcLeverandor->setVisible(direkte);
    ui->lblLeverandor->setVisible(direkte);
    SettKommisjonKolonner();
    const TEffektuerState eff = EffektuerState(model->Value("Or_Status").toInt(), model->Editing());
    actiEffektuer->setEnabled(has && !inserting && eff.Enabled);
    actiEffektuer->setText(eff.Caption);
    ui->EffektuerBtn->setText(eff.Caption);
    ui->EffektuerBtn->setVisible(actiEffektuer->isEnabled());
    ui->EffektuerBtn->setEnabled(actiEffektuer->isEnabled());
    ShowHeaderTexts();
    LinjeKommandoer();
    if (!inserting)
        ShowOrder(has ? model->Value("Or_ID").toInt() : -1);
    ShowTotals();
}

// What follows another order than the one shown last.
void TOrdreForm::ShowOrder(int orId)
{
    if (!model->TakeShownOrder(orId))
        return;
    SettValutaKolonner();
    model->ShowAutostoreColumns();
    ui->viewOrdrelinje->viewport()->update();
    OrdreAfterScroll();
    // The lines of the orders collected into this one, grouped by their order.
    if (TGridColumn* ordre = ui->viewOrdrelinje->ColumnByFieldName(QStringLiteral("Ol_Or_ID"))) {
        if (model->Value("HarSamlede").toBool()) {
            ui->viewOrdrelinje->SetGroupColumns({ordre});
            ui->viewOrdrelinje->FullExpand();
        } else if (ui->viewOrdrelinje->GroupColumns().contains(ordre)) {
            ui->viewOrdrelinje->Ungroup(ordre);
        }
    }
    // An order that the automated warehouse delivers is kept by it, not here.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->pcOrdre, ui->dbgOrdrelinje, ui->pnlBunn, dxbmOrdre})
        w->setEnabled(!model->AutostoreOrder());
}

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
    const QString text = Ordre->IsEmpty() && !model->Inserting() ? QString() : model->Statustekst();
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

void TOrdreForm::ShowPorto(bool overridden)
{
    ui->dblcPorto->setVisible(overridden);
    ui->dbtPorto->setVisible(!overridden);
}

void TOrdreForm::ShowTotals()
{
    for (const QString& kind : {QStringLiteral("Bestilt"), QStringLiteral("Levert")}) {
        for (const char* part : {"EksMva", "Mva", "InklMva"}) {
            const QString name = QStringLiteral("Sum%1%2").arg(kind, QString::fromLatin1(part));
            if (auto* label = findChild<QLabel*>(QStringLiteral("lbl") + name))
                label->setText(Penger(model->Sum(name)));
        }
        // Including VAT in the order currency: the local sum at the order's rate.
        if (auto* tegn = findChild<QLabel*>(QStringLiteral("lbl%1ValutaTegn").arg(kind)))
            tegn->setText(QStringLiteral("= %1:").arg(model->Value("Or_Vu_ID").toString()));
        if (auto* label = findChild<QLabel*>(QStringLiteral("lblSum%1Valuta").arg(kind)))
            label->setText(Penger(model->SumInCurrency(QStringLiteral("Sum%1InklMva").arg(kind))));
    }
    ui->dbtOrdreSumValuta->setText(Penger(model->SumInCurrency(QStringLiteral("SumInklMva"))));
}

// The currency price stands before its sum; "Pris" may be hidden by the user's layout or by a right.
void TOrdreForm::SettValutaKolonner()
{
    TGridView* view = ui->viewOrdrelinje;
    const TGridColumn* pris = view->ColumnByFieldName(QStringLiteral("Ol_Pris"));
    const TField* prisFelt = Ordrelinje->FindField(QStringLiteral("Ol_Pris"));
    model->ShowCurrencyColumns(pris ? pris->Visible() : !prisFelt || prisFelt->Visible);
    TGridColumn* valutapris = view->ColumnByFieldName(QStringLiteral("Ol_ValutaPris"));
    const int sum = view->Columns().indexOf(view->ColumnByFieldName(QStringLiteral("ValutaLinjeSum")));
    if (valutapris && sum >= 0 && view->Columns().indexOf(valutapris) > sum)
        view->MoveColumn(valutapris, sum);
    view->viewport()->update();
}

void TOrdreForm::SettKommisjonKolonner()
{
    if (model->ShowCommissionColumns())
        ui->viewOrdrelinje->viewport()->update();
}

// The lines grouped by their article's season; the season column shows in the group rows.
void TOrdreForm::GrupperPaaSesong(bool on)
{
    TGridView* view = ui->viewOrdrelinje;
    TGridColumn* sesong = view->ColumnByFieldName(QStringLiteral("Sesong"));
    if (!sesong)
        return;
    QList<TGridColumn*> grupper = view->GroupColumns();
    if (on && !grupper.contains(sesong)) {
        view->SetGroupColumns(grupper << sesong);
        view->FullExpand();
    } else if (!on && grupper.contains(sesong)) {
        view->Ungroup(sesong);
    }
}

void TOrdreForm::LinjeKommandoer()
{
    const bool lagret = model->HasOrder();
    const bool linjer = lagret && Ordrelinje->Active() && !Ordrelinje->IsEmpty();
    actiNew->setEnabled(lagret && Ordrelinje->Active());
    for (QAction* a : {actiDelete, actiFirst, actiLast})
        a->setEnabled(linjer);
}

void TOrdreForm::ByggKreditReferanseMeny()
{
    pmKreditReferanse->clear();
    if (!model->HasOrder())
        return;
    const QList<std::pair<int, QString>> refs = model->CreditReferences();
    for (const auto& [annen, info] : refs) {
        QAction* a = pmKreditReferanse->addAction(QStringLiteral("Kreditreferanse. %1 / %2").arg(annen).arg(info));
        connect(a, &QAction::triggered, this, Guarded([this, annen] { FindByPK(annen, ++RecentSearchToken); }));
    }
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
    if (page == ui->tsFlereDetaljer || page == ui->tsVektOgMaal)
        model->ReadDimensions();
}
