/*
 * Shows one purchase order with its lines, totals and lower pages, and turns menu choices and
 * buttons into calls on the record model or on dialogs created by class name. The constructor
 * builds grid, menus and pages and hooks up the model's callbacks and signals; FormCreate then
 * prepares the model, fills the order types and opens a first record if none is open. After that
 * the model's signals drive the display: scrolled leads to ShowOrder and a reload of the lower
 * pages, totalsChanged to ShowTotals. RunTool hands the window itself to the dialogs, which reach
 * the order through IPurchaseOrderHost.
 */
#include "tbestillingform.h"

#include "ui_tbestillingform.h"

#include "bestillinghaandterminal.h"
#include "bestillingkommandoer.h"
#include "bestillinglinjemeny.h"
#include "bestillingmerinfo.h"
#include "bestillingmodel.h"
#include "bestillingverktoy.h"
#include "tbestillingformrules.h"
#include "tqrvaremottakskontrollform.h"

#include "archive/documentinfo.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/valuetext.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/pricelabelinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowregistry.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace ostrel::purchasing;
using ostrel::ui::Guarded;

// These strings are registry keys, so they must equal the names under which the classes are
// registered. kVareClass and kLeverandorClass are looked up in TWindowRegistry, the others in
// TPartRegistry.
const char* const TBestillingForm::kRapportClass = "TVelgBestillingsrapportForm";
const char* const TBestillingForm::kKopierClass = "TKopierBestilling";
const char* const TBestillingForm::kSamlebestillingClass = "TLagSamlebestilling";
const char* const TBestillingForm::kSplittLinjeClass = "TfrmSplittBestillingslinje";
const char* const TBestillingForm::kEndringerClass = "TBestillingEndringForm";
const char* const TBestillingForm::kAliasClass = "TfrmBestillingAliasDlg";
const char* const TBestillingForm::kMottakClass = "TfraMottaksregistrering";
const char* const TBestillingForm::kKontrollskjemaClass = "TQRVaremottakskontrollForm";
const char* const TBestillingForm::kVareClass = "TVareForm";
const char* const TBestillingForm::kLeverandorClass = "TLeverandorForm";

namespace {

const TStatement kBestillingstyper{{.Name = "TBestillingForm.Bestillingstyper",
                                    .SQL = "select Bet_Id, Bet_Navn::text as Bet_Navn from Bestillingstype order by Bet_Id"}};

bool Registered(const char* className)
{
    return TPartRegistry::Contains(QString::fromLatin1(className));
}

// An empty or blank field means no date and gives nullopt; other text gives whatever ParseDate
// makes of it.
std::optional<QDate> DateOf(const QLineEdit* edit)
{
    if (edit->text().trimmed().isEmpty())
        return std::nullopt;
    return ostrel::ParseDate(edit->text());
}

} // namespace

TBestillingForm::TBestillingForm() : ui(new Ui::TBestillingForm), model(new TBestillingModel)
{
    SetupForm(*ui);
    SetModel(model);
    SetDescription({.MainDataSet = "Bestilling", .MainTable = "Bestilling", .IdFieldname = "Be_ID", .LookupFieldname = "Be_ID",
                    .Windowed = true, .ArticleNumbers = true, .KeptGridViews = {"dbgBestillingslinjeDBTableView1"}});

    // Each item carries its status number as data, and because the loop starts at 0 the item's
    // index equals the status as well.
    for (int s = 0; s <= 4; ++s)
        ui->cbStatus->addItem(BestillingStatusTekst(s), s);
    // The blank first item with a null value stands for no order type. The real types are appended
    // after it in FormCreate.
    ui->cbBestillingstype->addItem(QString(), QVariant());
    const QString today = ostrel::FormatDate(QDate::currentDate());
    ui->edtForslagEta->setText(today);
    ui->edtForslagEtd->setText(today);
    // The model gets functions rather than dates, so it reads what stands in the two fields when
    // it asks, not the date of today filled in above.
    model->ForslagEta = [this] { return DateOf(ui->edtForslagEta); };
    model->ForslagEtd = [this] { return DateOf(ui->edtForslagEtd); };

    // The lines, in their default order.
    TGridView* linjer = ui->dbgBestillingslinjeDBTableView1;
    linjer->AddColumns({{"BL_Va_ID", "Varenummer"},
                        {"Va_Navn", "Varenavn"},
                        {"Produsent", "Produsent forrige bestilling"},
                        {"BL_Pris", "Pris"},
                        {"Bl_RabattSats", "Rabattsats"},
                        {"BL_Bestilt", "Bestilt"},
                        {"BL_Levert", "Levert"},
                        {"BL_ForventetInnDato", "Forv inn./ETA"},
                        {"BL_SendesDato", "Sendes/ETD"},
                        {"Bl_BekreftetETA", "ATA"},
                        {"BL_Tilleggsinfo", "Div. info"},
                        {"BL_Status", "Lev.status"},
                        {"BL_ID", "Linje id"},
                        {"vektandel", "5% av Vekt"},
                        {"Va_Utgaatt", "Utgått"},
                        {"Bl_AntPrEnhet", "Ant.pr.Enh."},
                        {"Bl_MengdePrKartong", "Mengde pr. kartong"},
                        {"Bl_Enhet", "Enhet"},
                        {"Va_Fritekst2", "Fritekst 2"},
                        {"BL_BestiltIkkeAvbestilt", "Bestilt (ikke avbestilt)"},
                        {"BL_LevertIkkeAvbestilt", "Levert (ikke avbestilt)"},
                        {"Va_Erstatningsnummer", "Varenr. 2"},
                        {"M3Bestilt", "Bestilt M3"},
                        {"Ean13", "Ean13"},
                        {"VareAlias1", "VareAlias1"},
                        {"VareAlias2", "VareAlias2"},
                        {"VareAlias3", "VareAlias3"},
                        {"Linjesum", "Linjesum"}},
                       true);
    linjer->SetAppendPastLastRow(true);
    // Cancelled lines grey, discontinued articles light red where the settings mark them, the
    // current line bold.
    const auto stil = [this](int record) {
        const TDataSet* l = model->Bestillingslinje;
        // Gives a null value when the field is missing or the record lies outside the loaded rows.
        // toInt turns that into 0, so such a row is styled as status 0 and not discontinued.
        const auto felt = [l, record](const char* name) {
            const TField* f = l->FindField(QString::fromLatin1(name));
            return f && f->Index() >= 0 && record >= 0 && record < l->RecordCount() ? l->CellValue(record, f->Index()) : QVariant();
        };
        // Grid records count from 0 and RecNo from 1: with RecNo 3 the current line is record 2.
        return BestillingslinjeStil(felt("BL_Status").toInt(), felt("Va_Utgaatt").toInt() != 0, model->MarkereUtgaatt,
                                    record == l->RecNo() - 1);
    };
    linjer->OnGetRecordStyle = [stil](int record) {
        const TLinjeStil s = stil(record);
        return TGridView::TRecordStyle{.Foreground = s.Graa ? QColor(Qt::gray) : QColor(), .Bold = s.Fet};
    };
    linjer->OnGetCellBackground = [stil](int record, const TGridColumn*) {
        return stil(record).LyseRod ? QColor(255, 204, 204) : QColor();
    };
    // Moving to another line changes the style of two rows, the one left and the one entered, so
    // the whole viewport is repainted.
    connect(model->Bestillingslinje, &TDataSet::currentChanged, linjer, [linjer] { linjer->viewport()->update(); });
    // An article dragged from another grid of the program becomes a new line.
    linjer->SetDropHandler([this](TGridView* source, bool drop) {
        // With drop false the handler only answers whether the source fits and changes nothing. A
        // source fits when its dataset has Va_ID or, failing that, BL_Va_ID, and an order is shown
        // to receive the line.
        TDataSet* from = source ? source->DataSet() : nullptr;
        const TField* va = from ? (from->FindField(QStringLiteral("Va_ID")) ? from->FindField(QStringLiteral("Va_ID"))
                                                                             : from->FindField(QStringLiteral("BL_Va_ID")))
                                : nullptr;
        if (!va || !model->HasOrder())
            return false;
        if (drop)
            ostrel::ui::RunGuarded([this, va] {
                // The number is copied before Append, since the source may be a grid on this same
                // dataset. Append would then move to the new row, and the field would no longer
                // give the dragged article.
                const QString vaId = va->AsString();
                TDataSet* l = model->Bestillingslinje;
                l->Append();
                l->FieldByName(QStringLiteral("BL_Va_ID"))->SetValue(vaId);
                l->Post();
                // The window keeps no pointer to TBestillingLinjeMeny, so it is looked up among
                // the children. It is told only after Post, when the line has been stored in the
                // dataset.
                if (auto* meny = findChild<TBestillingLinjeMeny*>())
                    meny->ArticleDropped();
            });
        return true;
    });

    // "Bestilling": the commands on the whole order.
    mnuBestilling = new QMenu(ui->btnMenyBestilling);
    mnuBestilling->setObjectName(QStringLiteral("mnuBestilling"));
    miLagSamlebestilling = mnuBestilling->addAction(QStringLiteral("Lag samlebestillinger"));
    miLagSamlebestilling->setObjectName(QStringLiteral("miLagSamlebestilling"));
    connect(miLagSamlebestilling, &QAction::triggered, this, Guarded([this] { RunTool(kSamlebestillingClass); }));
    miVaremottakskontroll = mnuBestilling->addAction(QStringLiteral("Varemottakskontroll skjema"));
    miVaremottakskontroll->setObjectName(QStringLiteral("miVaremottakskontroll"));
    connect(miVaremottakskontroll, &QAction::triggered, this, Guarded([this] {
                if (!model->HasOrder())
                    return;
                // The form is needed only for this call: the unique_ptr deletes it at the end of
                // the block, which also removes it from its parent. A registered class of another
                // type fails the cast and is deleted unused. The order id is set directly here,
                // unlike the dialogs of RunTool, which get the window.
                std::unique_ptr<QWidget> made(TPartRegistry::Create(QString::fromLatin1(kKontrollskjemaClass), this));
                if (auto* skjema = qobject_cast<TQRVaremottakskontrollForm*>(made.get())) {
                    skjema->SetBe_Id(model->Be_ID());
                    skjema->Execute();
                }
            }));
    ui->btnMenyBestilling->setMenu(mnuBestilling);
    ui->btnMenyBestilling->setPopupMode(QToolButton::InstantPopup);

    // The lines grid's own menu.
    mnuLinjer = new QMenu(linjer);
    mnuLinjer->setObjectName(QStringLiteral("mnuLinjer"));
    // The article and producer of the line in their own windows, where those are registered.
    miSePaaVare = mnuLinjer->addAction(QStringLiteral("Se på vare"));
    miSePaaVare->setObjectName(QStringLiteral("miSePaaVare"));
    connect(miSePaaVare, &QAction::triggered, this, Guarded([this, linjer] {
                TApplicationContext::Instance().MDILocate(QString::fromLatin1(kVareClass), linjer, QStringLiteral("BL_Va_ID"));
            }));
    miSePaaProdusent = mnuLinjer->addAction(QStringLiteral("Se på produsent"));
    miSePaaProdusent->setObjectName(QStringLiteral("miSePaaProdusent"));
    connect(miSePaaProdusent, &QAction::triggered, this, Guarded([this] {
                const TField* p = model->Bestillingslinje->FindField(QStringLiteral("ProdusentID"));
                // A line without a producer opens nothing.
                if (p && !p->IsNull())
                    TApplicationContext::Instance().MDILocate(QString::fromLatin1(kLeverandorClass), p->Value());
            }));
    miSplittLinje = mnuLinjer->addAction(QStringLiteral("Splitt linje..."));
    miSplittLinje->setObjectName(QStringLiteral("miSplittLinje"));
    connect(miSplittLinje, &QAction::triggered, this, Guarded([this] { RunTool(kSplittLinjeClass); }));
    // The commands on all lines.
    Kommandoer = new TBestillingKommandoer(this, model);
    // Adds a menu item that calls one member function of Kommandoer, which must therefore exist
    // before the first use. The connection has Kommandoer as its context object, so it ends when
    // that object is destroyed, and the slot holds no pointer to the window.
    const auto command = [this](QMenu* menu, const char* name, const QString& caption, void (TBestillingKommandoer::*run)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        TBestillingKommandoer* kommandoer = Kommandoer;
        connect(a, &QAction::triggered, Kommandoer, Guarded([kommandoer, run] { (kommandoer->*run)(); }));
        return a;
    };
    command(mnuLinjer, "miOppdaterPris", QStringLiteral("Oppdater pris fra gjeldende pris på vare..."), &TBestillingKommandoer::OppdaterPriser);
    command(mnuLinjer, "miLagEan13", QStringLiteral("Lag EAN13 kode for de varer som mangler dette"), &TBestillingKommandoer::LagEan13);
    miLevertLikBestilt = command(mnuLinjer, "miLevertLikBestilt", QStringLiteral("Sett levert antall lik bestilt antall"),
                                 &TBestillingKommandoer::LevertLikBestilt);
    // Hidden from the start; OnSimpleForm shows it when the simple mode is on.
    miLevertLikBestilt->setVisible(false);
    QMenu* alle = mnuLinjer->addMenu(QStringLiteral("Oppdater alle linjer"));
    alle->setObjectName(QStringLiteral("mnuOppdaterAlleLinjer"));
    miSettIBestilling = command(alle, "miSettIBestilling", QStringLiteral("Sett status til \"I bestilling\" (hvis bestilt < levert)"),
                                &TBestillingKommandoer::SettIBestilling);
    command(alle, "miKopierRabattsats", QStringLiteral("Kopier rabattsats til alle andre linjer"), &TBestillingKommandoer::KopierRabattsats);
    // Leaving a suggestion date offers it to every line, the other date moved by the transit days.
    const auto forslag = [this](bool fromEta) {
        // fromEta tells which of the two fields was left. Both dates are read anew each time, and
        // a missing one is passed as an invalid QDate. The result, if there is one, holds ETA
        // first and ETD second; without a result both texts stay as typed. Writing them back with
        // setText emits no editingFinished, so the handler does not start itself again that way.
        return Guarded([this, fromEta] {
            const auto eta = DateOf(ui->edtForslagEta), etd = DateOf(ui->edtForslagEtd);
            if (const auto satt = Kommandoer->ForslagDatoer(fromEta, eta.value_or(QDate()), etd.value_or(QDate()))) {
                ui->edtForslagEta->setText(ostrel::FormatDate(satt->first));
                ui->edtForslagEtd->setText(ostrel::FormatDate(satt->second));
            }
            ui->dbgBestillingslinjeDBTableView1->setFocus();
        });
    };
    connect(ui->edtForslagEta, &QLineEdit::editingFinished, this, forslag(true));
    connect(ui->edtForslagEtd, &QLineEdit::editingFinished, this, forslag(false));
    miGaaTilVare = mnuLinjer->addAction(QStringLiteral("Gå til bestillingslinje med varenummer..."));
    miGaaTilVare->setObjectName(QStringLiteral("miGaaTilVare"));
    connect(miGaaTilVare, &QAction::triggered, this, Guarded([this] {
                // When the input gives no value, for example after a cancel, nothing is searched
                // for.
                if (const auto vaId = Dialogs().Input(QStringLiteral("Søk"), QStringLiteral("Oppgi varenummer"), QString(), false))
                    model->GaaTilVare(*vaId);
            }));
    AddHaandterminalCommands(this);
    linjer->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(linjer, &QWidget::customContextMenuRequested, this, [this, linjer](const QPoint& at) {
        // Visibility is settled just before the menu opens, so it matches what is registered at
        // that moment.
        UpdateCommands();
        mnuLinjer->popup(linjer->viewport()->mapToGlobal(at));
    });

    connect(ui->btnEndringer, &QPushButton::clicked, this, Guarded([this] { RunTool(kEndringerClass); }));
    connect(ui->btnBestillingAlias, &QPushButton::clicked, this, Guarded([this] { RunTool(kAliasClass); }));
    // The button pressed down means overriding, so the warnings are on while it is up.
    connect(ui->dxBtnOverstyr, &QToolButton::toggled, this, [this](bool down) { model->LineWarnings = !down; });
    connect(ui->chkUtenRabatt, &QCheckBox::toggled, this, Guarded([this](bool on) {
                // The flag has to be set before the refresh, because ShowTotals chooses between
                // the sums with and without discount by it.
                FUtenRabatt = on;
                model->RefreshTotals();
            }));

    // The pages beside the lines.
    BottomPages = new TRecordPageHost(
        ui->pcBunn,
        {{.Page = QStringLiteral("tsBestilling")},
         {.Page = QStringLiteral("tsMottak"),
          .Caption = QStringLiteral("Mottak"),
          .FrameName = QStringLiteral("fraMottaksregistrering"),
          .Position = 1,
          .Offered = Registered(kMottakClass),
          .Create =
              [this](QWidget* page) {
                  // The part registry returns a plain widget, so the receipt interface is found by
                  // a cast. The frame gets its host and the means to put the order into edit mode
                  // here, before Load gives it an order.
                  QWidget* frame = TPartRegistry::Create(QString::fromLatin1(kMottakClass), page);
                  if (auto* r = dynamic_cast<IPurchaseReceiptFrame*>(frame)) {
                      r->SetHost(this);
                      r->SetOrderEditRequest([this] { model->EnsureBestillingEdit(); });
                  }
                  return frame;
              },
          .Load =
              [](QWidget* frame, const QVariant& beId) {
                  // A null key becomes 0, the same value the scrolled handler below passes when
                  // there is no order.
                  if (auto* r = dynamic_cast<IPurchaseReceiptFrame*>(frame))
                      r->SetPurchaseOrder(beId.toInt());
              },
          .Visible = [this] { return !SimpleForm(); }},
         {.Page = QStringLiteral("tsFritekst")},
         {.Page = QStringLiteral("tsDokument"),
          .Caption = QStringLiteral("Dokument"),
          .FrameName = QStringLiteral("frmDocumentInfo"),
          .Create = [](QWidget* page) { return CreateForm<TfrmDocumentInfo>(page); },
          .Load =
              [](QWidget* frame, const QVariant& beId) {
                  // The unchecked cast relies on Create of this same entry making a
                  // TfrmDocumentInfo; change the two together.
                  static_cast<TfrmDocumentInfo*>(frame)->SetIds(beId, QStringLiteral("Bestilling"), QStringLiteral("DokumentEier"),
                                                                QStringLiteral("Be_Id"));
              }},
         {.Page = QStringLiteral("tsPrislapp"),
          .Caption = QStringLiteral("Prislappinformasjon"),
          .FrameName = QStringLiteral("fraPrislappArkiv"),
          .Offered = TPartRegistry::Contains(QStringLiteral("TfraPrislappArkiv")),
          .Create = [](QWidget* page) { return TPartRegistry::Create(QStringLiteral("TfraPrislappArkiv"), page); },
          .Load =
              [this](QWidget* frame, const QVariant& beId) {
                  // A cast to a reference throws std::bad_cast on failure instead of giving null,
                  // so the class registered as TfraPrislappArkiv has to implement
                  // IPriceLabelArchive.
                  auto& archive = dynamic_cast<IPriceLabelArchive&>(*frame);
                  const QString documents = QStringLiteral("tsDokument");
                  // The archive works with the document frame, which does not exist until its page
                  // has been made. The page is therefore made here if needed, and the frame is
                  // given the current order explicitly, since its own Load may not have run for
                  // it.
                  if (!BottomPages->Frame(documents))
                      BottomPages->MakePage(documents);
                  auto* info = qobject_cast<TfrmDocumentInfo*>(BottomPages->Frame(documents));
                  if (info)
                      info->SetIds(beId, QStringLiteral("Bestilling"), QStringLiteral("DokumentEier"), QStringLiteral("Be_Id"));
                  archive.SetDocumentArcive(info);
                  archive.SetPreview(false);
                  // No order is passed as -1 here, not as 0 as for the receipt frame.
                  archive.SetBe_Id(beId.isNull() ? -1 : beId.toInt());
                  archive.Execute();
              }}});
    // Without an order the key is null, which the Load functions above turn into their own value
    // for no order.
    BottomPages->SetKeySource([this] { return model->HasOrder() ? QVariant(model->Be_ID()) : QVariant(); });

    // The pages of "Mer informasjon" and the change log; bound with the window's other fields.
    MerInfo = new TBestillingMerInfo(this, ui->pcMerInformasjon, cxpcGenericTop, model->Bestilling, [this] { model->EnsureBestillingEdit(); });
    // The lines are where the work is done: the header takes no more height than its fields
    // need, and the pages of "Mer informasjon" no more than their smallest fit (a list page
    // such as "Avvik" scrolls), so the lower pages get the rest of the window.
    ui->pcMerInformasjon->ensurePolished();
    // The smallest fit becomes a fixed lower limit, because the Ignored policy set next makes the
    // layout disregard the widget's size hint. Without this limit the pages could be squeezed
    // below what they need.
    ui->pcMerInformasjon->setMinimumHeight(ui->pcMerInformasjon->minimumSizeHint().height());
    ui->pcMerInformasjon->setSizePolicy(ui->pcMerInformasjon->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    ui->layBestillingForm->setStretchFactor(ui->pcBunn, 1);
    // The creation time is shown whole ("dd.MM.yyyy hh:mm").
    ui->edtOpprettet->setMinimumWidth(ui->edtOpprettet->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 16);
    const std::pair<QWidget*, const char*> historikk[] = {{ui->dteSendt, "Dato"},      {ui->cbValuta, "Valutakode"}, {ui->edtKurs, "Valutakurs"},
                                                          {ui->cbAnsatt, "Ansatt"},    {ui->cbStatus, "Status"},     {ui->edtBe_Le_ID, "Leverandør"},
                                                          {ui->cbLeverandor, "Leverandør"}};
    // The labels are UTF-8 bytes, and the "ø" in "Leverandør" takes two of them; reading them as
    // Latin-1 would show two wrong characters. Both supplier controls share that label.
    for (const auto& [control, label] : historikk)
        MerInfo->AddChangeHistoryMenu(control, QString::fromUtf8(label));

    // The receipt frame and the letter of credit's number take part in the order's save and cancel.
    model->PostReceipts = [this] {
        // Receipts() is null as long as the receipt page has not been made, and then there is
        // nothing of its own to post. The same test guards the cancel and the currency change
        // below.
        if (auto* r = Receipts())
            r->PostPending();
        MerInfo->PostPending();
    };
    model->CancelReceipts = [this] {
        if (auto* r = Receipts())
            r->CancelPending();
        MerInfo->CancelPending();
    };
    model->ReceiptCurrencyChanged = [this] {
        if (auto* r = Receipts())
            r->CurrencyChanged();
    };
    connect(model, &TBestillingModel::savedNewOrder, this, [this](int beId) { FindByPK(beId, RecentSearchToken); });
    connect(model, &TBestillingModel::totalsChanged, this, [this] { ShowTotals(); });
    connect(model, &TBestillingModel::scrolled, this, [this] {
        ShowOrder();
        // The receipt frame follows every order shown, also while its page is hidden.
        if (auto* r = Receipts(); r && BottomPages->ShownPage() != QStringLiteral("tsMottak"))
            r->SetPurchaseOrder(model->HasOrder() ? model->Be_ID() : 0);
        BottomPages->Reload();
    });
    // The further commands and toggles of the menus.
    new TBestillingLinjeMeny(this);
    // UpdateCommands uses Verktoy without a null test, so it must be made before FormCreate calls
    // that method. It comes after the menus because it is handed the whole window.
    Verktoy = new TBestillingVerktoy(this);
}

TBestillingForm::~TBestillingForm() = default;

void TBestillingForm::FormCreate()
{
    // A second call must do nothing: it would append the order types again and connect ShowOrder
    // twice to each signal.
    if (IsCreated())
        return;
    model->Prepare();
    TfrmGenericMDIForm::FormCreate();
    const auto types = kBestillingstyper.Open();
    // The id goes along as item data, so a choice in the list can be turned back into Bet_Id.
    for (types->First(); !types->Eof(); types->Next())
        ui->cbBestillingstype->addItem(types->FieldByName(QStringLiteral("Bet_Navn"))->AsString(),
                                       types->FieldByName(QStringLiteral("Bet_Id"))->Value());
    // The alias columns named in the settings carry their names; the others stay hidden.
    for (int i = 0; i < 3; ++i)
        if (TGridColumn* c = ui->dbgBestillingslinjeDBTableView1->ColumnByFieldName(QStringLiteral("VareAlias%1").arg(i + 1))) {
            // With one entry in AliasKolonnerVist, VareAlias1 gets its name and is shown, while
            // VareAlias2 and VareAlias3 lose their captions and are hidden.
            const bool named = i < model->AliasKolonnerVist.size();
            c->SetCaption(named ? model->AliasKolonnerVist[i].first : QString());
            c->SetVisible(named);
        }
    TDataSet* b = model->Bestilling;
    // A dataset that is already open keeps its records; the default window of records is opened
    // only when nothing has been loaded yet.
    if (!b->Active())
        OpenWithClause(ostrel::recordwindow::FirstWindow(IdFieldname(), MainTable()), true);
    // These connections come after the opening above and so miss its signals, which is why
    // ShowOrder is called directly at the end.
    connect(b, &TDataSet::recordChanged, this, [this] { ShowOrder(); });
    connect(b, &TDataSet::stateChanged, this, [this] { ShowOrder(); });
    connect(b, &TDataSet::dataReset, this, [this] { ShowOrder(); });
    UpdateCommands();
    ShowOrder();
}

IPurchaseReceiptFrame* TBestillingForm::Receipts() const
{
    // The cast passes a null frame on as null, so callers have to test the result: the page may
    // not have been made, or its class may not be registered.
    return dynamic_cast<IPurchaseReceiptFrame*>(BottomPages->Frame(QStringLiteral("tsMottak")));
}

void TBestillingForm::ShowOrder()
{
    // Several signals lead here, and one move between orders can trigger more than one of them, so
    // anything added must tolerate being repeated.
    SetCaption(model->Caption());
    MerInfo->OrderChanged();
    ui->lblAdresse->setText(model->LeverandorAdresse());
    // An external number of only spaces counts as none, and both its label and its field are then
    // hidden.
    const bool ekstern = !model->Value("Be_Ekstern_Id").toString().trimmed().isEmpty();
    ui->lblEksternId->setVisible(ekstern);
    ui->edtEksternId->setVisible(ekstern);
    ui->btnBestillingAlias->setVisible(Registered(kAliasClass) && model->HasOrder());
}

void TBestillingForm::ShowTotals()
{
    const TBestillingTotaler t = model->Totaler();
    const QString vu = model->Value("Be_Vu_ID").toString();
    // A total that is absent gives an empty text, not "0.00", so an unknown sum can be told from a
    // sum of zero.
    const auto money = [](const std::optional<TCurrency>& c) { return c ? ostrel::FormatFixed(c->ToPlainString(), 2) : QString(); };
    ui->lblVerdiEier->setText(QStringLiteral("Bestillingsverdi i %1:").arg(model->EierValuta()));
    ui->lblVerdiValuta->setText(QStringLiteral("Bestillingsverdi i %1").arg(vu));
    ui->lblLevertVerdi->setText(QStringLiteral("Levert verdi i %1").arg(vu));
    // Each sum comes in two versions, and FUtenRabatt picks the one without discount. The
    // ValutaTotal pair belongs to the caption with EierValuta, the Total pair to the caption with
    // Be_Vu_ID.
    ui->lblVerdiEierSum->setText(money(FUtenRabatt ? t.ValutaTotal : t.ValutaTotalMedRabatt));
    ui->lblVerdiValutaSum->setText(money(FUtenRabatt ? t.Total : t.TotalMedRabatt));
    ui->lblLevertVerdiSum->setText(money(FUtenRabatt ? t.TotalLevert : t.TotalLevertMedRabatt));
}

void TBestillingForm::UpdateCommands()
{
    miLagSamlebestilling->setVisible(Registered(kSamlebestillingClass));
    miVaremottakskontroll->setVisible(Registered(kKontrollskjemaClass));
    miSplittLinje->setVisible(Registered(kSplittLinjeClass));
    // These two open windows of their own through MDILocate, so they are checked in the window
    // registry, while Registered asks the part registry.
    miSePaaVare->setVisible(TWindowRegistry::Contains(QString::fromLatin1(kVareClass)));
    miSePaaProdusent->setVisible(TWindowRegistry::Contains(QString::fromLatin1(kLeverandorClass)));
    ui->btnEndringer->setVisible(Registered(kEndringerClass));
    Verktoy->UpdateCommands();
}

void TBestillingForm::OnSimpleForm()
{
    // In the simple mode the delivered quantity is typed on the lines; else it follows receipts.
    const bool simple = SimpleForm();
    // The model keeps its own copy of the mode, so it has to be updated on each change.
    model->SimpleMode = simple;
    miLevertLikBestilt->setVisible(simple);
    if (TField* levert = model->Bestillingslinje->FindField(QStringLiteral("BL_Levert")))
        levert->ReadOnly = !simple;
    // Makes the page host ask the Visible functions again, which hides "Mottak" in the simple
    // mode.
    BottomPages->UpdateVisibility();
}

void TBestillingForm::RunTool(const char* className)
{
    if (!model->HasOrder())
        return;
    // The dialog lives only as long as this call, so Execute has to be finished with it on return,
    // as a modal dialog is. A class that does not implement IPurchaseOrderTool is created and
    // deleted without running.
    std::unique_ptr<QWidget> tool(TPartRegistry::Create(QString::fromLatin1(className), this));
    if (auto* t = dynamic_cast<IPurchaseOrderTool*>(tool.get()))
        t->Execute(this);
}

bool TBestillingForm::CanPrint() const
{
    // An order still being inserted has no id yet but can be printed, because Print saves it
    // first.
    return model->HasOrder() || model->Inserting();
}

// Printing an order not yet sent stamps today's date and "I bestilling" through the save and
// all its questions; then the report choice runs on the order.
void TBestillingForm::Print()
{
    // A result of false ends the printing before any report choice, so no report runs on an order
    // that was not saved.
    if (!model->StampSentAndSave())
        return;
    if (Registered(kRapportClass))
        RunTool(kRapportClass);
}

void TBestillingForm::LagKopiAvPost()
{
    // Without a registered copy dialog, the base window's own way of copying a record is used.
    if (!Registered(kKopierClass)) {
        TfrmGenericMDIForm::LagKopiAvPost();
        return;
    }
    RunTool(kKopierClass);
}

int TBestillingForm::Be_ID() const
{
    return model->Be_ID();
}

int TBestillingForm::CurrentBl_ID() const
{
    TDataSet* l = model->Bestillingslinje;
    // 0 stands for no current line, either because the lines are not open or because there are
    // none. The change history uses this value as its line filter.
    return l->Active() && !l->IsEmpty() ? l->FieldByName(QStringLiteral("BL_ID"))->AsInteger() : 0;
}

TDataSet* TBestillingForm::BestillingslinjeDataSet() const
{
    return model->Bestillingslinje;
}

QString TBestillingForm::LeverandorEPost() const
{
    return model->LeverandorEPost();
}

void TBestillingForm::ReloadPurchaseOrder()
{
    // The totals come last so that they are refreshed after both the header and the lines have
    // been read again.
    model->Bestilling->Refresh();
    model->Bestillingslinje->Refresh();
    model->RefreshTotals();
}

bool TBestillingForm::ShowPurchaseOrder(int beId)
{
    // The token is raised before the call, so this search carries a new number. The search after
    // saving a new order passes the current number unchanged.
    return FindByPK(beId, ++RecentSearchToken);
}
