/*
 * Builds the order window's detail pages in code and keeps them in step with the order in the
 * model. The constructor gives TRecordPageHost one entry per page, with callbacks that create the
 * widgets and datasets, load them for an order key and close them on leaving. Signals from the
 * order dataset run OrderChanged, which updates buttons, tab visibility and icons, and loads pages
 * when the key differs from FShownOrId. The dataset and label members are filled by their page's
 * Create, so a page's Load relies on Create having run. The remaining methods serve the buttons,
 * and several open other windows by class name.
 */
#include "orderdetailpages.h"

#include "ui_tordreform.h"

#include "ordergrids.h"
#include "ordermodel.h"
#include "orderpagerules.h"
#include "tfraordrehistorikkframe.h"
#include "tfraordrerelasjon.h"
#include "tfrmoppdateror_inngfaktgodkjentdlg.h"
#include "tfrmordrealiasdlg.h"
#include "tordreformrules.h"

#include "archive/documentinfo.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/mainimagelist.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowregistry.h"

#include "core/currency.h"
#include "core/valuetext.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ostrel::orders {

using ostrel::ui::Guarded;

// These names are used both to ask TWindowRegistry whether the window exists and to open it
// through OpenMdiClass, so a button is shown or hidden by the same name it later opens.
const char* const TOrderDetailPages::kPlanleggerClass = "TPlanleggerForm";
const char* const TOrderDetailPages::kProsjektClass = "TfrmProsjekt";
const char* const TOrderDetailPages::kReskontroClass = "TfrmReskontro2";

namespace {

// Closes before the parameter is set, so that the query runs again with the new key on Open. Rows
// of the previous order are gone from that moment, and an edit still pending in the dataset must
// have been dealt with before the call.
void Reopen(TDataSet* data, const char* param, const QVariant& key)
{
    data->Close();
    data->ParamByName(QString::fromLatin1(param)).SetValue(key);
    data->Open();
}

// The frame of a page that has no frame class of its own.
QWidget* NewFrame(QWidget* page, const char* name)
{
    auto* frame = new QWidget(page);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

QLabel* Text(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

TOrderDetailPages::TOrderDetailPages(QWidget* window, Ui::TOrdreForm& ui, TOrderModel* model)
    : QObject(window), FWindow(window), FUi(ui), FModel(model)
{
    setObjectName(QStringLiteral("OrderDetailPages"));
    // Takes the address of the dataset member, not its value: the lambda is made here, while the
    // member gets its dataset later, in the page's Create. The null test covers a page that is
    // left without having been created.
    const auto leaveData = [](TDataSet* const* data) { return [data](QWidget*) { if (*data) (*data)->Close(); }; };
    Pages = new TRecordPageHost(
        ui.pcOrdre,
        {{.Page = QStringLiteral("tsOrdrehistorikk"),
          .Caption = QStringLiteral("Ordrehistorikk"),
          .FrameName = QStringLiteral("fraOrdrehistorikkFrame"),
          .Create = [this](QWidget* page) { return fraOrdrehistorikkFrame = CreateFrame<TfraOrdrehistorikkFrame>(page); },
          .Load = [this](QWidget*, const QVariant& orId) { fraOrdrehistorikkFrame->Execute(orId); },
          .Leave = [this](QWidget*) { fraOrdrehistorikkFrame->Leave(); }},
         {.Page = QStringLiteral("tsRelaterteOrdre"),
          .Caption = QStringLiteral("Relaterte ordre"),
          .FrameName = QStringLiteral("fraOrdrerelasjon"),
          .Create = [this](QWidget* page) {
              fraOrdrerelasjon = CreateFrame<TfraOrdrerelasjon>(page);
              // A choice in the relations page goes through the application's window handling and
              // not to this window's model, so this class does not move its own order.
              fraOrdrerelasjon->OnSearchForOrder = [](int orId) {
                  TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), orId);
              };
              return fraOrdrerelasjon;
          },
          .Load = [this](QWidget*, const QVariant& orId) { fraOrdrerelasjon->Execute(orId); },
          .Leave = [this](QWidget*) { fraOrdrerelasjon->Leave(); }},
         {.Page = QStringLiteral("tsDokument"),
          .Caption = QStringLiteral("Dokument"),
          .FrameName = QStringLiteral("frmOrdreDokument"),
          .Create = [this](QWidget* page) { return frmOrdreDokument = CreateForm<TfrmDocumentInfo>(page); },
          .Load = [this](QWidget*, const QVariant& orId) {
              frmOrdreDokument->SetIds(orId, QStringLiteral("Ordre"), QStringLiteral("DokumentEier"), QStringLiteral("Or_Id"));
          }},
         {.Page = QStringLiteral("tsSporing"),
          .Caption = QStringLiteral("Sporing"),
          .Create = [this](QWidget* host) -> QWidget* {
              QWidget* page = NewFrame(host, "fraSporing");
              // Kol_Or_ID is in the select although the grid does not show it, because OnNewRecord
              // has to write the order's key into it. The parcel number itself is typed by the
              // user and is the table's key, which is why it is required.
              qryKolli = BuildDataSet(page, {.Name = "qryKolli",
                                             .SQL = "select Kol_Or_ID, Kol_ID, Kol_SendingsID from Kolli where Kol_Or_ID = :Or_ID "
                                                    "order by Kol_InsDato, Kol_ID",
                                             .UpdatingTable = "Kolli",
                                             .KeyFields = {"Kol_ID"},
                                             .Fields = {{.Name = "Kol_ID", .DisplayLabel = "Kollinr.", .Required = true}},
                                             .Events = {.OnNewRecord = [this](TDataSet& d) {
                                                 // The key is asked for when the row is made, not
                                                 // when the page was built, so the parcel belongs to
                                                 // the order current at that moment.
                                                 d.FieldByName(QStringLiteral("Kol_Or_ID"))->SetValue(OrderKey());
                                             }}});
              auto* layout = new QVBoxLayout(page);
              layout->addWidget(Text(page, QStringLiteral("Oversikt over sending- og kolli nummer.")));
              NewGridView(page, layout, "grKolli", "viewKolli", qryKolli, {{"Kol_ID", "Kollinr."}, {"Kol_SendingsID", "Sendingsnr."}}, true);
              auto* buttons = new QHBoxLayout;
              QPushButton* ny = ostrel::ui::AddButton(page, buttons, "btnNyKolli", QStringLiteral("Ny"));
              QPushButton* lagre = ostrel::ui::AddButton(page, buttons, "btnLagreKolli", QStringLiteral("Lagre"));
              QPushButton* slett = ostrel::ui::AddButton(page, buttons, "btnSlettKolli", QStringLiteral("Slett"));
              buttons->addStretch();
              layout->addLayout(buttons);
              connect(ny, &QPushButton::clicked, page, Guarded([this] { qryKolli->Append(); }));
              // CheckBrowseMode ends a pending edit or insert and does nothing when the dataset is
              // just browsing, so the button can be pressed at any time.
              connect(lagre, &QPushButton::clicked, page, Guarded([this] { qryKolli->CheckBrowseMode(); }));
              connect(slett, &QPushButton::clicked, page, Guarded([this] {
                          // The empty test comes first, so no question is asked when there is no
                          // row to delete.
                          if (!qryKolli->IsEmpty() && Confirm(QStringLiteral("Slette posten?")))
                              qryKolli->Delete();
                      }));
              return page;
          },
          .Load = [this](QWidget*, const QVariant& orId) { Reopen(qryKolli, "Or_ID", orId); },
          .Leave = leaveData(&qryKolli),
          .Save = [this](QWidget*) {
              // Saving may reach this page before its dataset exists, hence the test.
              if (qryKolli)
                  qryKolli->CheckBrowseMode();
          },
          .DataSet = [this](QWidget*) { return qryKolli; }},
         {.Page = QStringLiteral("tsBetaling"),
          .Caption = QStringLiteral("Betaling"),
          .Create = [this](QWidget* host) -> QWidget* {
              QWidget* page = NewFrame(host, "fraBetaling");
              // No updating table is named: the payments are shown here, not edited. The left join
              // keeps a payment whose type is missing, with an empty type name.
              qryOrdreBetaling = BuildDataSet(
                  page, {.Name = "qryOrdreBetaling",
                         .SQL = "select b.Orb_Id, b.Orb_Re_Id, b.Orb_InsDato, b.Orb_AutorisertBelop, b.Orb_BekreftetBelop, "
                                "b.Orb_Referanse1, b.Orb_Referanse2, b.Orb_Notater, b.Orb_BetalingsTypeEkstern, t.Orbt_Navn\n"
                                "from OrdreBetaling b left join OrdreBetalingType t on t.Orbt_Id = b.Orb_Orbt_Id\n"
                                "where b.Orb_Or_Id = :OR_ID order by b.Orb_InsDato, b.Orb_Id",
                         .CalcFields = {{.Name = "Status", .Type = TFieldType::ftString, .DisplayLabel = "Status"}},
                         .Events = {.OnCalcFields = [](TDataSet& d) {
                             // Status is no column of the table; it is worked out for each row
                             // from the authorised and the confirmed amount, so both have to stay
                             // in the select.
                             d.FieldByName(QStringLiteral("Status"))
                                 ->SetValue(BetalingStatus(d.FieldByName(QStringLiteral("Orb_AutorisertBelop"))->AsCurrency(),
                                                           d.FieldByName(QStringLiteral("Orb_BekreftetBelop"))->AsCurrency()));
                         }}});
              // Adds up the ledger transactions of the order's invoice number into one amount per
              // Re_Kobling_Re_Id. LesReskontro sets the parameter and reads the amount from the
              // first row; the result is not shown in a grid.
              msqryBetaling = BuildDataSet(
                  page, {.Name = "msqryBetaling",
                         .SQL = "select r.Re_Kobling_Re_Id, sum(r.Re_Belop) as Belop\n"
                                "from dbo.ReskontroPrTransaksjon(cast(:Or_Fakturanummer as integer), localtimestamp) r\n"
                                "group by r.Re_Kobling_Re_Id"});
              auto* layout = new QVBoxLayout(page);
              auto* ledger = new QGroupBox(QStringLiteral("Innbetalinger (reskontro)"), page);
              ledger->setObjectName(QStringLiteral("gbReskontro"));
              auto* ledgerLayout = new QFormLayout(ledger);
              lblFakturabelop = new QLabel(ledger);
              lblFakturabelop->setObjectName(QStringLiteral("lblFakturabelop"));
              lblSkyldigBelop = new QLabel(ledger);
              lblSkyldigBelop->setObjectName(QStringLiteral("lblSkyldigBelop"));
              ledgerLayout->addRow(QStringLiteral("Fakturabeløp:"), lblFakturabelop);
              ledgerLayout->addRow(QStringLiteral("Skyldig beløp:"), lblSkyldigBelop);
              btnGaaTilReskontro = new QPushButton(QStringLiteral("Gå til reskontro"), ledger);
              btnGaaTilReskontro->setObjectName(QStringLiteral("btnGaaTilReskontro"));
              // Without the ledger window in this program the button would have nothing to open,
              // so it is hidden.
              btnGaaTilReskontro->setVisible(TWindowRegistry::Contains(QString::fromLatin1(kReskontroClass)));
              ledgerLayout->addRow(btnGaaTilReskontro);
              connect(btnGaaTilReskontro, &QPushButton::clicked, page, Guarded([this] { GaaTilReskontro(); }));
              layout->addWidget(ledger);
              auto* box = new QGroupBox(QStringLiteral("Betalinger på ordre (ordrebetaling)"), page);
              box->setObjectName(QStringLiteral("gbOrdrebetaling"));
              auto* boxLayout = new QVBoxLayout(box);
              NewGridView(box, boxLayout, "grOrdreBetaling", "viewOrdreBetaling", qryOrdreBetaling,
                      {{"Orb_InsDato", "Tidspunkt"},
                       {"Orbt_Navn", "Type"},
                       {"Orb_AutorisertBelop", "Autorisert"},
                       {"Orb_BekreftetBelop", "Bekreftet"},
                       {"Status", "Status"},
                       {"Orb_Referanse1", "Referanse 1"},
                       {"Orb_Referanse2", "Referanse 2"},
                       {"Orb_BetalingsTypeEkstern", "Betalingstype"},
                       {"Orb_Notater", "Notater"}});
              layout->addWidget(box);
              return page;
          },
          .Load = [this](QWidget*, const QVariant& orId) {
              // The payments hang on the order's key, the ledger on its invoice number; that is
              // why the second query is left to LesReskontro, which looks the number up in the
              // model.
              Reopen(qryOrdreBetaling, "OR_ID", orId);
              LesReskontro(orId);
          },
          .Leave = [this](QWidget*) {
              // Both datasets are tested one by one, since leaving may come before the page was
              // created.
              for (TDataSet* d : {qryOrdreBetaling, msqryBetaling})
                  if (d)
                      d->Close();
          },
          // Departments do not pay for their orders.
          .Visible = [this] { return FModel->KundeType != 0; }},
         {.Page = QStringLiteral("tsElektroniskDokument"),
          .Caption = QStringLiteral("Elektronisk dokument"),
          .Create = [this](QWidget* host) -> QWidget* {
              QWidget* page = NewFrame(host, "fraElektroniskDokument");
              // The code's name comes from the joined attribute table and is read-only, so that a
              // write touches eFakturaOrdre alone. The key takes both columns, as one order has a
              // row for each code. Codes whose Efa_Aktiv is not 1 are left out even when the order
              // has a value for them.
              msqryeFakturaOrdre = BuildDataSet(
                  page, {.Name = "msqryeFakturaOrdre",
                         .SQL = "select e.Efao_Or_Id, e.Efao_Efa_ID, a.Efa_Kode, e.Efao_Verdi from eFakturaOrdre e "
                                "join eFakturaKundeAttributt a on a.Efa_ID = e.Efao_Efa_ID "
                                "where e.Efao_Or_Id = :Or_ID and a.Efa_Aktiv = 1 order by a.Efa_Kode, e.Efao_Efa_ID",
                         .UpdatingTable = "eFakturaOrdre",
                         .KeyFields = {"Efao_Or_Id", "Efao_Efa_ID"},
                         .ReadOnlyFields = {"Efa_Kode"}});
              auto* layout = new QVBoxLayout(page);
              auto* pages = new QTabWidget(page);
              pages->setObjectName(QStringLiteral("pcElektroniskDokument"));
              layout->addWidget(pages);
              auto* koder = new QWidget(pages);
              koder->setObjectName(QStringLiteral("tsFakturakoder"));
              auto* koderLayout = new QVBoxLayout(koder);
              koderLayout->addWidget(Text(koder, QStringLiteral("Skriv inn evt. koder som må fylles ut med verdier før fakturering:")));
              TGridView* view = NewGridView(koder, koderLayout, "grEFakturaOrdre", "viewEFakturaOrdre", msqryeFakturaOrdre,
                                        {{"Efa_Kode", "Kode"}, {"Efao_Verdi", "Verdi"}}, true);
              // The user fills in values for given codes; the code column itself is locked in the
              // grid as it is read-only in the dataset.
              view->ColumnByFieldName(QStringLiteral("Efa_Kode"))->SetEditing(false);
              pages->addTab(koder, QStringLiteral("Faktura"));
              auto* pakkseddel = new QWidget(pages);
              pakkseddel->setObjectName(QStringLiteral("tsPakkseddel"));
              auto* pLayout = new QVBoxLayout(pakkseddel);
              pLayout->addWidget(Text(pakkseddel, QStringLiteral("Pakksedler skal sendes elektronisk til disse adressene (skilles med "
                                                                 "semikolon):")));
              auto* adresser = new QLineEdit(pakkseddel);
              adresser->setObjectName(QStringLiteral("edOr_Epost_Pakkseddel"));
              // The property names the order's field for this edit. It has to be set before
              // BindForm is called on the tab below. The addresses are part of the order's row, so
              // they are saved with the order and not with the codes on the other tab.
              adresser->setProperty("dataField", QStringLiteral("Or_Epost_Pakkseddel"));
              pLayout->addWidget(adresser);
              pLayout->addWidget(Text(pakkseddel, QStringLiteral("Merk! Disse adressene kommer i tillegg til de som er oppgitt på "
                                                                 "kundekortet.")));
              pLayout->addStretch();
              pages->addTab(pakkseddel, QStringLiteral("Pakkseddel"));
              ostrel::ui::BindForm(pakkseddel, FModel->Ordre);
              return page;
          },
          .Load = [this](QWidget*, const QVariant& orId) {
              // The order of these three steps matters: the old rows are closed, the order's codes
              // are prepared, and only then is the dataset opened, so that it reads the rows as
              // the preparation left them.
              msqryeFakturaOrdre->Close();
              ForberedEFakturaKoder(orId.toInt());
              Reopen(msqryeFakturaOrdre, "Or_ID", orId);
          },
          .Leave = [this](QWidget*) {
              if (msqryeFakturaOrdre) {
                  // A value still being typed is completed before the dataset closes; Close alone
                  // would drop it.
                  msqryeFakturaOrdre->CheckBrowseMode();
                  msqryeFakturaOrdre->Close();
              }
          },
          .DataSet = [this](QWidget*) { return msqryeFakturaOrdre; }},
         {.Page = QStringLiteral("tsInngaaendeFaktura"),
          .Caption = QStringLiteral("Inngående faktura"),
          .Create = [this](QWidget* host) -> QWidget* {
              QWidget* page = NewFrame(host, "fraInngaaendeFaktura");
              // Status is read from the bits 8 and 16 (mask 24), where 16 wins over 8. Fkh_Status
              // 9 gives 8 and 'GK'; 17 gives 16 and 25 gives 24, both 'BF'; 1 gives 0 and 'IGK'.
              qryFakturakontroll = BuildDataSet(
                  page, {.Name = "qryFakturakontroll",
                         .SQL = "select Fkh_Id, Fkh_Fakturanr, Fkh_Fakturadato, Fkh_Forfallsdato,\n"
                                "  case when Fkh_Status & 24 = 8 then 'GK' when Fkh_Status & 24 in (16, 24) then 'BF' else 'IGK' end as Status,\n"
                                "  Fkh_FakturaTotal, Fkh_InsDato, Fkh_Oppfolging\n"
                                "from Fakturakontrollhode where Fkh_Or_Id = :Or_ID order by Fkh_Id"});
              auto* layout = new QVBoxLayout(page);
              auto* form = new QFormLayout;
              auto* dato = new QLabel(page);
              dato->setObjectName(QStringLiteral("lblOr_InngFaktGodkjent"));
              // The date is bound to a label, so it can be seen but not typed here; the button
              // below changes it through a dialog.
              dato->setProperty("dataField", QStringLiteral("Or_InngFaktGodkjent"));
              form->addRow(QStringLiteral("Inngående faktura godkjent:"), dato);
              layout->addLayout(form);
              layout->addWidget(Text(page, QStringLiteral("Etter at ordre er effektuert må denne datoen endres via knappen.")));
              auto* buttons = new QHBoxLayout;
              QPushButton* oppdater = ostrel::ui::AddButton(page, buttons, "btnOppdaterDato", QStringLiteral("Oppdater dato..."));
              buttons->addStretch();
              layout->addLayout(buttons);
              connect(oppdater, &QPushButton::clicked, page, Guarded([this] { OppdaterDato(); }));
              TGridView* kontroller = NewGridView(page, layout, "grFakturakontroll", "viewFakturakontroll", qryFakturakontroll,
                      {{"Fkh_Id", "ID"},
                       {"Fkh_Fakturanr", "Fakturanr"},
                       {"Fkh_Fakturadato", "Fakturadato"},
                       {"Fkh_Forfallsdato", "Forfallsdato"},
                       {"Status", "Status"},
                       {"Fkh_FakturaTotal", "Fakturabeløp"},
                       {"Fkh_InsDato", "Registrert"},
                       {"Fkh_Oppfolging", "Oppfølging"}});
              // The invoice controls of the grid's rows, in the invoice control window.
              auto* kontrollMeny = new QMenu(kontroller);
              QAction* aapne = kontrollMeny->addAction(QStringLiteral("Åpne fakturakontroll..."));
              aapne->setObjectName(QStringLiteral("pmiAapneFakturakontroll"));
              aapne->setVisible(TWindowRegistry::Contains(QStringLiteral("TfrmFakturakontroll")));
              connect(aapne, &QAction::triggered, page, Guarded([kontroller] {
                  // The grid and its key field are handed over instead of one ID, so the window
                  // that opens can work with the rows of this grid.
                  TApplicationContext::Instance().MDILocate(QStringLiteral("TfrmFakturakontroll"), kontroller, QStringLiteral("Fkh_Id"));
              }));
              kontroller->SetPopupMenu(kontrollMeny);
              ostrel::ui::BindForm(page, FModel->Ordre);
              return page;
          },
          .Load = [this](QWidget*, const QVariant& orId) { Reopen(qryFakturakontroll, "Or_ID", orId); },
          .Leave = leaveData(&qryFakturakontroll),
          .Visible = [this] { return FModel->Value("Or_Ordretype").toInt() == kDirekteordre; }}});
    // The page host fetches the key through this function whenever it needs it, so it does not
    // hold a copy that could belong to an earlier order.
    Pages->SetKeySource([this] { return OrderKey(); });

    // The calendar entries of the order.
    lblKalender = ui.lblKalender;
    btnKalender = new QPushButton(QStringLiteral("Kalender"), ui.GroupBox3);
    btnKalender->setObjectName(QStringLiteral("btnKalender"));
    btnKalender->setVisible(TWindowRegistry::Contains(QString::fromLatin1(kPlanleggerClass)));
    // Row 13's label cell must be free in the designed form: QFormLayout refuses a widget for an
    // occupied cell, and the button would then have no place in the layout.
    ui.layOrdre->setWidget(13, QFormLayout::LabelRole, btnKalender);
    connect(btnKalender, &QPushButton::clicked, this, Guarded([this] { Kalender(); }));
    // The order's numbers in outside systems.
    btnOrdreAlias = new QPushButton(QStringLiteral("..."), ui.GroupBox3);
    btnOrdreAlias->setObjectName(QStringLiteral("btnOrdreAlias"));
    btnOrdreAlias->setMaximumWidth(28);
    ui.layOrdretype->addWidget(btnOrdreAlias);
    connect(btnOrdreAlias, &QPushButton::clicked, this, Guarded([this] { VisAlias(); }));

    // One change of order can raise several of these signals, and stateChanged also comes when an
    // edit starts or ends. OrderChanged is written to be called repeatedly for the same order.
    connect(model->Ordre, &TDataSet::currentChanged, this, Guarded([this] { OrderChanged(); }));
    for (auto sig : {&TDataSet::dataReset, &TDataSet::stateChanged})
        connect(model->Ordre, sig, this, Guarded([this] { OrderChanged(); }));
}

// The weights: the computed values into the order.
void TOrderDetailPages::AddWeightCommands(QWidget* page, QFormLayout* layout)
{
    // The button is made here and not in the constructor, because the page and layout belong to
    // the caller. The command itself is connected to this object.
    btnBrukBeregnet = new QPushButton(QStringLiteral("Bruk beregnet"), page);
    btnBrukBeregnet->setObjectName(QStringLiteral("btnBrukBeregnet"));
    layout->addRow(QStringLiteral("Beregnet:"), btnBrukBeregnet);
    connect(btnBrukBeregnet, &QPushButton::clicked, this, Guarded([this] { BrukBeregnet(); }));
}

// The project's window.
void TOrderDetailPages::AddProjectCommands(QWidget* page, QFormLayout* layout)
{
    btnProsjekt = new QPushButton(QStringLiteral("..."), page);
    btnProsjekt->setObjectName(QStringLiteral("btnProsjekt"));
    btnProsjekt->setVisible(TWindowRegistry::Contains(QString::fromLatin1(kProsjektClass)));
    layout->addRow(QString(), btnProsjekt);
    connect(btnProsjekt, &QPushButton::clicked, this, Guarded([this] { Prosjekt(); }));
}

// An invalid QVariant means that there is no order; callers test it with isNull.
QVariant TOrderDetailPages::OrderKey() const
{
    return FModel->HasOrder() ? FModel->Value("Or_ID") : QVariant();
}

// The first half depends on the order's state and values and runs on every signal. The second half
// reads from the database and runs just when the shown key changes.
void TOrderDetailPages::OrderChanged()
{
    const bool inserting = FModel->Inserting();
    btnKalender->setEnabled(!inserting);
    btnOrdreAlias->setEnabled(FModel->HasOrder() && !inserting);
    Pages->UpdateVisibility();
    // A direct order whose supplier invoice is not approved yet is marked on its page's tab.
    const int faktura = FUi.pcOrdre->indexOf(Pages->Page(QStringLiteral("tsInngaaendeFaktura")));
    // The order type is not tested here: the page's own Visible rule hides the tab for other
    // types, so an icon on it is not seen. An empty QIcon takes the mark away once the date is
    // set.
    FUi.pcOrdre->setTabIcon(faktura, FModel->HasOrder() && FModel->Value("Or_InngFaktGodkjent").isNull() ? ostrel::ui::MainImage16(2) : QIcon());
    // An order not yet saved counts as -1, like no order. When a new order is posted and gets,
    // say, key 4711, the value goes from -1 to 4711 and the pages load; a later edit of that order
    // gives 4711 again and stops at the test below.
    const int orId = FModel->HasOrder() && !inserting ? FModel->Value("Or_ID").toInt() : -1;
    if (orId == FShownOrId)
        return;
    // Must be set before LesKalender, which reads the key from this member.
    FShownOrId = orId;
    if (!FModel->Editing())
        LesKalender();
    // With -1 nothing is loaded, as there is no saved order whose rows could be read.
    if (orId >= 0)
        Pages->Load(orId);
}

// Fills the label and tooltip with the entries of FShownOrId, and remembers the last entry's ID
// for Kalender. No saved order or no entries gives an empty list, and the remembered ID is then 0.
void TOrderDetailPages::LesKalender()
{
    const QList<TPlanleggerOppforing> oppforinger = FShownOrId >= 0 ? Planleggeroppforinger(FShownOrId) : QList<TPlanleggerOppforing>();
    const QString tekst = KalenderTekst(oppforinger);
    lblKalender->setText(tekst);
    lblKalender->setToolTip(tekst);
    FKalenderPlaId = oppforinger.isEmpty() ? 0 : oppforinger.last().PlaId;
}

// Copies the computed weights and volume into the order and saves it at once. The values pass
// through the order's ordinary edit, so the model's field rules and events apply to them as to
// typed ones.
void TOrderDetailPages::BrukBeregnet()
{
    if (!FModel->HasOrder())
        return;
    // Read anew at each click, so the sums follow the lines as they are in the database now and
    // not as they were when the order was opened.
    FModel->ReadDimensions();
    TDataSet* dim = FModel->qryDimensjoner;
    if (!dim->Active() || dim->IsEmpty())
        return;
    FModel->IntoEdit();
    // IntoEdit may leave the order as it was, for example when it cannot be edited; setting fields
    // outside an edit would fail.
    if (!FModel->Editing())
        return;
    for (auto [from, to] : {std::pair{"NettoVekt", "Or_Nettovekt"}, std::pair{"BruttoVekt", "Or_Bruttovekt"}, std::pair{"Volum", "Or_Volum"}})
        FModel->Ordre->FieldByName(QString::fromLatin1(to))->SetValue(dim->FieldByName(QString::fromLatin1(from))->Value());
    // Posts the whole row, so changes the user had typed in the same edit are saved too.
    FModel->Ordre->Post();
}

void TOrderDetailPages::OppdaterDato()
{
    if (!FModel->HasOrder())
        return;
    // Ends a pending edit first, so the dialog starts from the saved order and the refresh
    // afterwards has no typed values to lose.
    FModel->Ordre->CheckBrowseMode();
    TfrmOppdaterOr_InngFaktGodkjentDlg dlg(FWindow);
    // The dialog writes the date itself and this window holds the old row until it is refreshed. A
    // cancelled dialog needs no refresh.
    if (dlg.Execute(FModel->Value("Or_ID").toInt(), FModel->Value("Or_InngFaktGodkjent").toDate()))
        FModel->Ordre->Refresh();
}

void TOrderDetailPages::VisAlias()
{
    if (!FModel->HasOrder())
        return;
    // The dialog works on the order's key in the database. OrderChanged keeps the button disabled
    // for an order that is still being inserted.
    TfrmOrdreAliasDlg dlg(FWindow);
    dlg.Execute(FModel->Value("Or_ID").toInt());
}

void TOrderDetailPages::Kalender()
{
    TfrmGenericMDIForm* window = TApplicationContext::Instance().OpenMdiClass(QString::fromLatin1(kPlanleggerClass));
    // The cast gives null both when the window did not open and when it does not implement
    // IPlannerWindow, so the one test below covers both.
    auto* planner = dynamic_cast<IPlannerWindow*>(window);
    if (!planner)
        return;
    // New events made there belong to this order; its last event is shown.
    planner->SetOr_Id(FShownOrId);
    // Before the order has calendar entries there is nothing to go to, and the planner stays where
    // it opened.
    if (FShownOrId >= 0 && FKalenderPlaId != 0)
        planner->FindEventById(FKalenderPlaId);
}

void TOrderDetailPages::Prosjekt()
{
    // The window opens also for an order without a project; the search for one is then skipped.
    TfrmGenericMDIForm* project = TApplicationContext::Instance().OpenMdiClass(QString::fromLatin1(kProsjektClass));
    if (project && !FModel->Value("Or_Pkt_ID").isNull())
        project->FindByPK(FModel->Value("Or_Pkt_ID"), 0);
}

// Shows the invoice total and the amount owed, and marks the payment tab when the invoice is
// settled. The total comes from the model's sum of delivered lines including VAT, the amount owed
// from the ledger. It uses labels and a dataset made in the page's Create.
void TOrderDetailPages::LesReskontro(const QVariant& orId)
{
    const QVariant faktura = orId.isNull() ? QVariant() : FModel->Value("Or_Fakturanummer");
    // The query is opened also without an invoice number, with a null parameter, so that IsEmpty
    // below can be asked in both cases.
    Reopen(msqryBetaling, "Or_Fakturanummer", faktura.isNull() ? QVariant() : QVariant(faktura.toInt()));
    // Keeps "no ledger item" apart from a balance of zero: the first leaves the amount blank, the
    // second shows 0.00.
    const bool item = !msqryBetaling->IsEmpty();
    const TCurrency skyldig = item ? msqryBetaling->FieldByName(QStringLiteral("Belop"))->AsCurrency() : TCurrency();
    lblFakturabelop->setText(orId.isNull() ? QString() : FormatFixed(FModel->Total->FieldByName(QStringLiteral("SumLevertInklMva"))->Value(), 2));
    lblSkyldigBelop->setText(item ? FormatFixed(skyldig.ToPlainString(), 2) : QString());
    // Settled: what is left is below half a krone. An order without a ledger item (not
    // invoiced yet) has nothing settled to show.
    const int page = FUi.pcOrdre->indexOf(Pages->Page(QStringLiteral("tsBetaling")));
    const TCurrency half = TCurrency::FromScaled(TCurrency::Scale / 2);
    // Both signs are tested, so a small overpayment counts as settled too: 0.49 and -0.49 are
    // settled, 0.50 and -0.50 are not. Without the second test a customer with money to his credit
    // would be shown as settled.
    const bool settled = item && skyldig < half && -skyldig < half;
    FUi.pcOrdre->setTabIcon(page, settled ? ostrel::ui::MainImage16(3) : QIcon());
}

// Opens the ledger window and works its controls as a user would: customer, filter, refresh, then
// the invoice's row. The controls are found by object name, and a step whose control is not found
// is skipped without a message, so renaming one in that window changes what happens here.
void TOrderDetailPages::GaaTilReskontro()
{
    if (!FModel->HasOrder())
        return;
    TfrmGenericMDIForm* ledger = TApplicationContext::Instance().OpenMdiClass(QString::fromLatin1(kReskontroClass));
    if (!ledger)
        return;
    if (auto* edit = ledger->findChild<QLineEdit*>(QStringLiteral("edKu_Id")))
        edit->setText(FModel->Value("Or_Ku_ID").toString());
    if (auto* intern = ledger->findChild<QCheckBox*>(QStringLiteral("cbInternKunder")))
        intern->setChecked(true);
    // Comes after the customer number and the check box are set, because the refresh is what reads
    // the list with them.
    if (auto* refresh = ledger->findChild<QAbstractButton*>(QStringLiteral("btnRefresh")))
        refresh->click();
    // The rows are expanded after the refresh, which brings the rows to expand.
    if (auto* view = ledger->findChild<TGridView*>(QStringLiteral("viewPrKunde")))
        view->FullExpand();
    const QVariant faktura = FModel->Value("Or_Fakturanummer");
    // An order without an invoice number ends with the customer's list and no particular row
    // selected.
    if (TDataSet* items = FindDataSetOf(ledger, QStringLiteral("qryReskontroPrKobling")); items && !faktura.isNull())
        items->Locate(QStringLiteral("Re_Kobling_Re_ID"), faktura.toInt());
}

} // namespace ostrel::orders
