#include "tvareform.h"

#include "ui_tvareform.h"

#include "articlenumbers.h"
#include "tandrevarenrform.h"
#include "tfrapris.h"
#include "tfraregnskapsenhetkostpris.h"
#include "tfraalternativforpakning.h"
#include "tfraauditlist.h"
#include "tfradelvare.h"
#include "tfrakalkyle.h"
#include "tfrahvemharkjopt.h"
#include "tfraprodusent.h"
#include "tfrasortimentsplan.h"
#include "tfraproduktbeholdning.h"
#include "tfravareattributt.h"
#include "tfravarestatistikk.h"
#include "tfravarebeholdningframe.h"
#include "tfravaredimensjoner.h"
#include "tfravarerelasjon.h"
#include "tfrmnyvareellerprodukt.h"
#include "tkopivareform.h"
#include "tfrmvarekampanje.h"
#include "tvareformrules.h"
#include "vareformkommandoer.h"
#include "vareformlagertall.h"
#include "vareformextrapages.h"
#include "vareinternettdata.h"
#include "vareinternettsider.h"
#include "vareprodukttagger.h"
#include "varesertifisering.h"
#include "varespraak.h"

#include "api/client/apiwrapper.h"
#include "api/models/productmodels.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/sertifisering.h"
#include "core/transaction.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/checkpopup.h"
#include "core/ui/faultcollector.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowregistry.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::api;
using namespace ostrel::articles;
using ostrel::db::kMainConnection;

namespace {

const QString kVareSql = QStringLiteral("select Vare.*\nfrom Vare\norder by Va_ID");
const QString kSentinel = QStringLiteral("\x01<ingen>\x01");

// An article row deleted only when nothing refers to it any more; otherwise it stays for the
// nightly deletion of marked articles.
const QString kVareDeleteSql = QStringLiteral("select SlettVareHvisMulig(:Old_Va_ID)");

QString Text(const TDataSet* d, const char* field)
{
    const TField* f = d->FindField(QString::fromLatin1(field));
    return f ? f->AsString() : QString();
}

} // namespace

TVareForm::TVareForm(bool productMode) : ui(new Ui::TVareForm), ProductMode(productMode)
{
    SetupForm(*ui);
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "Vare",
                .SQL = kVareSql,
                .UpdatingTable = "Vare",
                .KeyFields = {"Va_ID"},
                .DeleteSQL = kVareDeleteSql,
                .Events = {.BeforeInsert = [this](TDataSet&) { VareBeforeInsert(); },
                           .BeforeEdit = [this](TDataSet&) { VareBeforeEdit(); },
                           .BeforePost = [this](TDataSet&) { VareBeforePost(); },
                           .AfterPost = [this](TDataSet&) { VareAfterPost(); },
                           .BeforeCancel = [this](TDataSet&) { VareBeforeCancel(); },
                           .AfterCancel = [this](TDataSet&) { Sertifisering->LoadVareSertifisering(Text(Vare, "Va_ID")); },
                           .BeforeDelete = [this](TDataSet&) { VareBeforeDelete(); },
                           .OnNewRecord = [this](TDataSet&) { VareNewRecord(); },
                           .AfterScroll = [this](TDataSet&) { VareAfterScroll(); }}},
               {.Name = "qryProdukt",
                .SQL = "select * from Produkt where P_Id = :Va_P_ID",
                .UpdatingTable = "Produkt",
                .KeyFields = {"P_Id"},
                .Master = "Vare",
                .MasterFields = {"Va_P_ID"},
                .ReadOnlyFields = {"P_Ref_ID"},
                .Events = {.BeforePost = [this](TDataSet&) { ProduktBeforePost(); },
                           .AfterPost = [this](TDataSet&) { ProduktAfterPost(); },
                           .AfterCancel = [this](TDataSet&) { ListProductTag(); }}},
               {.Name = "qryProduktVare",
                .SQL = "select Va_ID, Va_Navn from Vare where Va_P_ID = :Va_P_ID order by Va_ID",
                .Master = "Vare",
                .MasterFields = {"Va_P_ID"}}});
    Vare = sets[0];
    qryProdukt = sets[1];
    qryProduktVare = sets[2];
    SetDescription({.MainDataSet = "Vare",
                    .MainTable = "Vare",
                    .IdFieldname = "Va_ID",
                    .LookupFieldname = "Va_Navn",
                    .Windowed = true,
                    .ArticleNumbers = true,
                    .KeptGridViews = {"viewProduktVare"}});

    using ostrel::ui::FillLookupCombo;
    FillLookupCombo(ui->cbVa_Vg_ID, QStringLiteral("select Vg_ID, Vg_Navn from Varegruppe order by Vg_Navn"));
    FillLookupCombo(ui->cbVa_Vme_ID, QStringLiteral("select Vme_ID, Vme_Navn from Varemerke order by Vme_Navn"));
    FillLookupCombo(ui->cbVa_Pg_ID, QStringLiteral("select Pg_ID, Pg_Navn from Prisgruppe order by Pg_Navn"));
    FillLookupCombo(ui->cbVa_Vk_Id, QStringLiteral("select Vk_Id, Vk_Navn from Varekategori order by Vk_Navn"));
    FillLookupCombo(ui->cbVa_Ses_id, QStringLiteral("select Ses_Id, Ses_Navn from Sesong order by Ses_Navn"));
    FillLookupCombo(ui->cbVa_Sti_Id, QStringLiteral("select Sti_Id, Sti_Navn from Stil order by Sti_Navn"));
    FillLookupCombo(ui->cbVa_Prr_Id, QStringLiteral("select Prr_Id, Prr_Navn from Prisrolle order by Prr_Navn"));
    // Empty lets the warehouse routines decide; the two others override them.
    ui->cbVa_KvalifisertForAutostore->addItem(QStringLiteral("Automatisk"), QVariant::fromValue(nullptr));
    ui->cbVa_KvalifisertForAutostore->addItem(QStringLiteral("Ja (overstyr)"), 1);
    ui->cbVa_KvalifisertForAutostore->addItem(QStringLiteral("Nei (overstyr)"), 0);
    FillLookupCombo(ui->cbVa_Bb_ID, QStringLiteral("select Bb_ID, Bb_Navn from Betalingsbetingelse order by Bb_Navn"));
    FillLookupCombo(ui->cbVa_Lb_ID, QStringLiteral("select Lb_ID, Lb_Navn from Leveringsbetingelse order by Lb_Navn"));
    FillLookupCombo(ui->cbVa_La_Id, QStringLiteral("select La_ID, La_Navn from Land order by La_Navn"));
    ui->cbVa_Enhet->addItems({"Stk", "Kg", "Mtr", "M3", "Pcs", "Set"});
    ui->cbVa_Varetype->addItem(QString(), QVariant());
    ui->cbVa_Varetype->addItem(QStringLiteral("A vare"), 0);
    ui->cbVa_Varetype->addItem(QStringLiteral("B vare"), 1);
    ui->cbVa_Varetype->addItem(QStringLiteral("C vare"), 2);

    fraPriser = CreateFrame<TfraPris>(ui->tsPriser);
    ui->layPriser->addWidget(fraPriser);
    fraRegnskapsenhetKostpris = CreateFrame<TfraRegnskapsenhetKostpris>(ui->tsVektetKostpris);
    ui->layVektetKostpris->addWidget(fraRegnskapsenhetKostpris);
    // "Kalkyler" between the prices and the weighted cost prices.
    auto* tsKalkyler = new QWidget(ui->cxpcVareBottom);
    tsKalkyler->setObjectName(QStringLiteral("tsKalkyler"));
    (new QVBoxLayout(tsKalkyler))->setContentsMargins(0, 0, 0, 0);
    ui->cxpcVareBottom->insertTab(1, tsKalkyler, QStringLiteral("Kalkyler"));

    BottomPageControl = new QTabWidget(this);
    BottomPageControl->setObjectName(QStringLiteral("BottomPageControl"));
    ui->layVareForm->addWidget(BottomPageControl, 1);
    BottomPages = new TRecordPageHost(
        BottomPageControl,
        {{.Page = QStringLiteral("BeholdningTabSheet"),
          .Caption = QStringLiteral("Beholdning- og bestillinger"),
          .FrameName = QStringLiteral("fraVarebeholdningFrame"),
          .MadeAtCreation = true,
          .Create = [this](QWidget* page) { return fraVarebeholdning = CreateFrame<TfraVarebeholdningFrame>(page); },
          .Load = [this](QWidget*, const QVariant& vaId) { ShowStockPage(vaId.toString()); },
          .Leave = [this](QWidget*) {
              fraVarebeholdning->Close();
              if (fraProduktBeholdning)
                  fraProduktBeholdning->Close();
          }},
         {.Page = QStringLiteral("StatistikkTabSheet"),
          .Caption = QStringLiteral("Statistikk"),
          .FrameName = QStringLiteral("fraVareStatistikk"),
          .Create = [](QWidget* page) { return CreateFrame<TfraVareStatistikk>(page); },
          .Load =
              [this](QWidget* f, const QVariant& vaId) {
                  auto* frame = static_cast<TfraVareStatistikk*>(f);
                  frame->ProduktMode = ProductSide();
                  frame->Execute(vaId.toString(), true);
              }},
         BildePage(this),
         BeskrivelsePage(this),
         InternettPage(this),
         {.Page = QStringLiteral("tsSesongvarer"),
          .Caption = QStringLiteral("Regler"),
          .FrameName = QStringLiteral("fraKundeVare"),
          // The customers area's rule frame; without that area the page is not offered.
          .Offered = TPartRegistry::Contains(QStringLiteral("TfraKundeVare")),
          .Create = [](QWidget* page) { return TPartRegistry::Create(QStringLiteral("TfraKundeVare"), page); },
          .Load = [](QWidget* f, const QVariant& vaId) { dynamic_cast<IExecuteByKey&>(*f).Execute(vaId); }},
         {.Page = QStringLiteral("tsDelVare"),
          .Caption = QStringLiteral("Undervare"),
          .FrameName = QStringLiteral("fraDelvare"),
          .Create = [this](QWidget* page) { auto* f = CreateFrame<TfraDelvare>(page); f->SetMaster(Vare); return f; },
          .FreeOnLeave = true,
          .Save = [](QWidget* f) { static_cast<TfraDelvare*>(f)->qryDelvare->CheckBrowseMode(); }},
         {.Page = QStringLiteral("tsAttributter"),
          .Caption = QStringLiteral("Attributt"),
          .FrameName = QStringLiteral("fraVareAttributt"),
          .Create = [](QWidget* page) { return CreateFrame<TfraVareAttributt>(page); },
          .Load = [](QWidget* f, const QVariant& vaId) { static_cast<TfraVareAttributt*>(f)->Execute(vaId.toString()); },
          .Leave = [](QWidget* f) { static_cast<TfraVareAttributt*>(f)->Close(); }},
         LeverandorPage(this),
         {.Page = QStringLiteral("tsProdusent"),
          .Caption = QStringLiteral("Produsent"),
          .FrameName = QStringLiteral("fraProdusent"),
          .Create = [](QWidget* page) { return CreateFrame<TfraProdusent>(page); },
          .Load = [](QWidget* f, const QVariant& vaId) { static_cast<TfraProdusent*>(f)->Execute(vaId.toString()); }},
         {.Page = QStringLiteral("tsSortimentsplan"),
          .Caption = QStringLiteral("Sortimentsplan"),
          .FrameName = QStringLiteral("fraVareSortimentsplan"),
          .Create = [](QWidget* page) { return CreateFrame<TfraVareSortimentsplan>(page); },
          .Load = [](QWidget* f, const QVariant& vaId) { static_cast<TfraVareSortimentsplan*>(f)->Execute(vaId.toString()); },
          .Leave = [](QWidget* f) { static_cast<TfraVareSortimentsplan*>(f)->Close(); }},
         {.Page = QStringLiteral("tsDimensjoner"),
          .Caption = QStringLiteral("Mål"),
          .FrameName = QStringLiteral("fraVaredimensjonerFrame"),
          .Create = [](QWidget* page) { return CreateFrame<TfraVaredimensjoner>(page); },
          .Load = [this](QWidget* f, const QVariant&) { static_cast<TfraVaredimensjoner*>(f)->Execute(Vare, QStringLiteral("Va_Id")); },
          .Save = [](QWidget* f) { static_cast<TfraVaredimensjoner*>(f)->Save(); },
          .Cancel = [](QWidget* f) { static_cast<TfraVaredimensjoner*>(f)->CancelChanges(); }},
         {.Page = QStringLiteral("tsAlternativForpakning"),
          .Caption = QStringLiteral("Alternativ Forpakning"),
          .FrameName = QStringLiteral("fraAlternativForpakning"),
          .Create = [](QWidget* page) { return CreateFrame<TfraAlternativForpakning>(page); },
          .Load = [this](QWidget* f, const QVariant&) { static_cast<TfraAlternativForpakning*>(f)->Execute(Vare, QStringLiteral("Va_Id")); },
          .Save = [](QWidget* f) { static_cast<TfraAlternativForpakning*>(f)->Save(); },
          .Cancel = [](QWidget* f) { static_cast<TfraAlternativForpakning*>(f)->CancelChanges(); }},
         {.Page = QStringLiteral("tsRelasjon"),
          .Caption = QStringLiteral("Relasjon"),
          .FrameName = QStringLiteral("fraVarerelasjon"),
          .Create = [this](QWidget* page) {
              auto* f = CreateFrame<TfraVarerelasjon>(page);
              f->SetMasterSource(Vare);
              f->SetMasterField(QStringLiteral("Va_ID"));
              f->OwnerForm = this;
              return f;
          },
          .FreeOnLeave = true,
          .Save = [](QWidget* f) { static_cast<TfraVarerelasjon*>(f)->qryVareRelasjonFra->CheckBrowseMode(); }},
         DokumentPage(this),
         InternettDokumentPage(this),
         {.Page = QStringLiteral("tsVareKampanje"),
          .Caption = QStringLiteral("Kampanje m.m"),
          .FrameName = QStringLiteral("pcKampanjeOgPrisEffekt"),
          .Create = [this](QWidget* page) {
              auto* tabs = new QTabWidget(page);
              tabs->setTabPosition(QTabWidget::West);
              auto* form = CreateForm<TfrmVareKampanje>(tabs);
              form->BindArticle(Vare);
              tabs->addTab(form, QStringLiteral("Kampanje"));
              return tabs;
          },
          .Load = [](QWidget* f, const QVariant& vaId) { f->findChild<TfrmVareKampanje*>()->Execute(vaId.toString()); }},
         {.Page = QStringLiteral("tsHvemHarKjopt"),
          .Caption = QStringLiteral("Hvem har kjøpt"),
          .FrameName = QStringLiteral("fraHvemHarKjopt"),
          .Create = [this](QWidget* page) { auto* f = CreateFrame<TfraHvemHarKjopt>(page); f->SetMasters(Vare, qryProdukt); return f; },
          .Load = [this](QWidget* f, const QVariant&) { static_cast<TfraHvemHarKjopt*>(f)->SetProduktMode(ProductSide()); },
          .FreeOnLeave = true},
         PlakatPage(this),
         Beskrivelse2Page(this),
         KonkurrentPage(this)});

    pcInternett = TVareInternettSider::Place(this);
    new TVareFormKommandoer(this);
    Lagertall = new TVareFormLagertall(this);
    if (!ProductMode)
        VareSpraak = new TVareSpraak(Vare, ui->tsVariant2);
    {
        auto* caption = new QLabel(QStringLiteral("Tagg:"), ui->tsProdukt);
        caption->setObjectName(QStringLiteral("lblTagg"));
        auto* tags = new TCheckPopup(QString(), ui->tsProdukt);
        tags->setObjectName(QStringLiteral("ccmbTagg"));
        ui->layProdukt->insertRow(3, caption, tags);
        ProduktTagger = new TVareProduktTagger(qryProdukt, caption, tags);
    }
    Sertifisering = new TVareSertifisering(Vare, ui->layGenerelt, ui->txtVareInfo2);
    Sertifisering->LoadSertifisering();

    connect(ui->cxpcVareBottom, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] {
                QWidget* page = ui->cxpcVareBottom->currentWidget();
                if (page == ui->tsVektetKostpris)
                    fraRegnskapsenhetKostpris->Refresh();
                else if (page->objectName() == QLatin1String("tsKalkyler") && !fraKalkyler) {
                    fraKalkyler = CreateFrame<TfraKalkyle>(page);
                    fraKalkyler->setObjectName(QStringLiteral("fraKalkyler"));
                    page->layout()->addWidget(fraKalkyler);
                    fraKalkyler->Execute(Vare);
                } else if (page->objectName() == QLatin1String("tsKalkyler"))
                    fraKalkyler->Refresh(false);
            }));
    tsEndringslogg = new QWidget(ui->cxpcVareTop);
    tsEndringslogg->setObjectName(QStringLiteral("tsEndringslogg"));
    (new QVBoxLayout(tsEndringslogg))->setContentsMargins(0, 0, 0, 0);
    ui->cxpcVareTop->addTab(tsEndringslogg, QStringLiteral("Endringslogg"));
    connect(ui->cxpcVareTop, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] { TopPageChanged(); }));

    connect(ui->SpeedButton1, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OpenAlternativeNumbers(); }));
    connect(ui->btnMerkAlleSlettet, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { MarkAllVariantsDeleted(); }));
    connect(ui->btnSlettProdukt, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { DeleteProduct(); }));
    connect(ui->viewProduktVare, &QAbstractItemView::doubleClicked, this,
            ostrel::ui::Guarded([this] { ShowVariantOfList(); }));
    pmProduktVare = new QMenu(this);
    pmProduktVare->setObjectName(QStringLiteral("pmProduktVare"));
    pmiFjernLinkTilProdukt = pmProduktVare->addAction(QStringLiteral("Fjern kobling mellom produkt og variant"));
    pmiFjernLinkTilProdukt->setObjectName(QStringLiteral("pmiFjernLinkTilProdukt"));
    ui->viewProduktVare->SetPopupMenu(pmProduktVare);
    connect(pmiFjernLinkTilProdukt, &QAction::triggered, this, ostrel::ui::Guarded([this] { RemoveVariantFromProduct(); }));
    // The product page's lists are read when the page is first shown; its standard variant is
    // chosen among the product's articles.
    connect(qryProduktVare, &TDataSet::dataReset, this, [this] {
        if (FProductListsFilled)
            FillStandardVariants();
    });
    connect(Vare, &TDataSet::recordChanged, this, [this] { VareDataChange(); });
    connect(Vare, &TDataSet::currentChanged, this, [this] { VareDataChange(); });
    connect(Vare, &TDataSet::stateChanged, this, [this] { VareDataChange(); });
    connect(Vare, &TDataSet::dataReset, this, [this] { VareDataChange(); });
    connect(Vare, &TDataSet::fieldChanged, this, [this](TField* f) {
        ostrel::ui::RunGuarded([this, f] { FieldChanged(f); });
    });
}

TVareForm::~TVareForm() = default;

void TVareForm::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    MaxRecordCountInNonLoadAllRecordsMode = 200;
    ui->chkVa_Utgaaende->setVisible(true);
    const QString company = dmDataModul->SettingValue(QStringLiteral("In_Firmanavn")).toString();
    const bool rightGroup = company.contains(QLatin1String("Fennik")) || company.contains(QLatin1String("Sorvex")) ||
                            company.contains(QLatin1String("Glodvik"));
    ui->chkVa_TaMedHjem->setVisible(!rightGroup);
    const bool amountPerUnit = company.contains(QLatin1String("tarnox"), Qt::CaseInsensitive);
    ui->lblVa_MengdePrEnhet->setVisible(amountPerUnit);
    ui->edtVa_MengdePrEnhet->setVisible(amountPerUnit);
    PrevVa_Id = kSentinel;
    if (!Vare->Active())
        Vare->Open();
    Lagertall->Open(ProductMode);
    fraPriser->Execute(Vare);
    fraRegnskapsenhetKostpris->Execute(Vare);
    VareDataChange();
}

bool TVareForm::ProductSide() const
{
    return ui->cxpcVareTop->currentWidget() == ui->tsProdukt;
}

// --- finding ------------------------------------------------------------------------------

bool TVareForm::ArticleSideInStep()
{
    if (ProductSide() && MainDataSet() == Vare)
        ui->cxpcVareTop->setCurrentWidget(ui->tsVariant);
    else if (!ProductSide() && MainDataSet() == qryProdukt)
        ui->cxpcVareTop->setCurrentWidget(ui->tsProdukt);
    return !ProductSide();
}

void TVareForm::LoadRecords()
{
    ArticleSideInStep();
    TfrmGenericMDIForm::LoadRecords();
}

bool TVareForm::FindByPK(const QVariant& SearchValue, int Token)
{
    if (ArticleSideInStep())
        return TfrmGenericMDIForm::FindByPK(SearchValue, Token);
    // Product side: the key is a product number; show its default article, else its first.
    const QVariant first = TDataSet::SelectValue(
        kMainConnection,
        QStringLiteral("select coalesce((select v.Va_ID from Produkt p join Vare v on v.Va_ID = p.P_Default_Va_Id and v.Va_P_ID = p.P_Id "
                       "where p.P_Id = :P_Id), (select min(Va_ID) from Vare where Va_P_ID = :P_Id))"),
        {{QStringLiteral("P_Id"), SearchValue}});
    if (first.isNull())
        return false;
    SetMainDataSet(Vare);
    const bool found = TfrmGenericMDIForm::FindByPK(first, Token);
    SetMainDataSet(qryProdukt);
    return found;
}

bool TVareForm::FindbyPKList(const QVariantList& APKList, const QVariant& DefaultKey, int Token)
{
    if (ArticleSideInStep())
        return TfrmGenericMDIForm::FindbyPKList(APKList, DefaultKey, Token);
    return FindByPK(DefaultKey, Token);
}

void TVareForm::TopPageChanged()
{
    if (ProductSide() && !FProductListsFilled) {
        FProductListsFilled = true;
        using ostrel::ui::FillLookupCombo;
        FillLookupCombo(ui->cbP_Agr_Id, QStringLiteral("select Agr_ID, Agr_Navn from AttributtGruppe order by Agr_Navn"));
        FillLookupCombo(ui->cbP_Pl_Id, QStringLiteral("select Pl_Id, Pl_Navn from Produktlinje order by Pl_Navn"));
        FillLookupCombo(ui->cbP_Pav_Id, QStringLiteral("select Pav_ID, Pav_Navn from ProduktAvvik order by Pav_Navn"));
        FillLookupCombo(ui->cbP_Pavh_Id,
                        QStringLiteral("select Pavh_ID, Pavh_Navn from ProduktAvvikHandling order by Pavh_Navn"));
        FillLookupCombo(ui->cbP_Pavs_Id, QStringLiteral("select Pavs_Id, Pavs_Navn from ProduktAvvikStatus order by Pavs_Navn"));
        FillLookupCombo(ui->cbP_Pavki_Id, QStringLiteral("select Pavki_Id, Pavki_Navn from ProduktAvvikKilde order by Pavki_Navn"));
        FillLookupCombo(ui->cbP_EksternQC_Pavki_Id,
                        QStringLiteral("select Pavki_Id, Pavki_Navn from ProduktAvvikKilde order by Pavki_Navn"));
        FillLookupCombo(ui->cbP_Pavk_Id,
                        QStringLiteral("select Pavk_Id, Pavk_Navn from ProduktAvvikKompensasjon order by Pavk_Navn"));
        FillStandardVariants();
        ShowProductLists();
    }
    if (ProductSide()) {
        SetMainDataSet(qryProdukt);
        LookupFieldname = QStringLiteral("P_NAVN");
        ListProductTag();
    } else {
        SetMainDataSet(Vare);
        LookupFieldname = QStringLiteral("VA_NAVN");
    }
    BottomPageControlChange();
    ShowChangeLog();
}

// The change log of the shown article's rows and prices and of its product's row, while its
// page shows.
void TVareForm::ShowChangeLog()
{
    if (ui->cxpcVareTop->currentWidget() != tsEndringslogg) {
        if (fraAuditList)
            fraAuditList->Close();
        return;
    }
    if (!fraAuditList) {
        fraAuditList = CreateFrame<TfraAuditList>(tsEndringslogg);
        tsEndringslogg->layout()->addWidget(fraAuditList);
    }
    const QString vaId = PrevVa_Id == kSentinel ? QString() : PrevVa_Id;
    if (vaId.isEmpty()) {
        fraAuditList->Close();
        return;
    }
    QStringList keys{QStringLiteral("Va_Id=") + vaId};
    const QString pId = Text(Vare, "Va_P_ID");
    if (!pId.isEmpty())
        keys << QStringLiteral("P_Id=") + pId;
    fraAuditList->Execute({QStringLiteral("vare"), QStringLiteral("produkt"), QStringLiteral("pris")}, keys);
}

void TVareForm::BottomPageControlChange()
{
    if (BottomPages)
        BottomPages->Load(PrevVa_Id == kSentinel ? QString() : PrevVa_Id);
}

// The stock page shows the product's stock while the product page shows, else the article's.
void TVareForm::ShowStockPage(const QString& vaId)
{
    if (!ProductSide()) {
        if (fraProduktBeholdning)
            fraProduktBeholdning->hide();
        fraVarebeholdning->show();
        fraVarebeholdning->Execute(vaId);
        return;
    }
    fraVarebeholdning->Close();
    fraVarebeholdning->hide();
    if (!fraProduktBeholdning) {
        QWidget* page = fraVarebeholdning->parentWidget();
        fraProduktBeholdning = CreateFrame<TfraProduktBeholdning>(page);
        page->layout()->addWidget(fraProduktBeholdning);
    }
    fraProduktBeholdning->show();
    fraProduktBeholdning->Execute(vaId, true);
}

void TVareForm::ShowVariantOfList()
{
    if (!qryProduktVare->Active() || qryProduktVare->IsEmpty())
        return;
    const QString vaId = qryProduktVare->FieldByName(QStringLiteral("Va_ID"))->AsString();
    ui->cxpcVareTop->setCurrentWidget(ui->tsVariant);
    if (!FindByPK(vaId, RecentSearchToken))
        throw Exception(QStringLiteral("Finner ikke varenummer %1").arg(vaId));
}

// --- following the article ----------------------------------------------------------------

void TVareForm::VareDataChange()
{
    if (!Vare->Active())
        return;
    const bool inserting = Vare->State() == TDataSetState::dsInsert;
    const QString vaId = Vare->IsEmpty() && !inserting ? QString() : Text(Vare, "Va_ID");
    if (!Vare->IsEmpty() || inserting)
        SetCaption(ArticleCaption(inserting, vaId, Vare->FindField(QStringLiteral("Va_Slettet")) &&
                                                        Vare->FieldByName(QStringLiteral("Va_Slettet"))->AsBoolean()));
    // The number is typed only for a new article when numbers are not made automatically.
    TDBBinding::SetRightsReadOnly(ui->edtVa_ID,
                                  !(inserting && !dmDataModul->SettingValue(QStringLiteral("In_AutoVa_Id")).toBool()));
    if (inserting || vaId == PrevVa_Id)
        return;
    PrevVa_Id = vaId;
    FillSupplierLists();
    Sertifisering->LoadVareSertifisering(vaId);
    if (fraPriser)
        fraPriser->Refresh();
    if (fraRegnskapsenhetKostpris && ui->cxpcVareBottom->currentWidget() == ui->tsVektetKostpris)
        fraRegnskapsenhetKostpris->Refresh();
    if (fraKalkyler && ui->cxpcVareBottom->currentWidget() == fraKalkyler->parentWidget())
        fraKalkyler->Refresh(false);
    BottomPageControlChange();
    if (fraAuditList)
        ShowChangeLog();
    if (ProductSide())
        ListProductTag(); // the ticks of the product now shown
}

// Suppliers offer types 0 (or none) and 1, producers 0 and 2; the article's own supplier and
// producer stay in their lists whatever their type.
void TVareForm::FillSupplierLists()
{
    const auto fill = [this](QComboBox* combo, const char* field, const QString& types) {
        const QVariant current = Vare->IsEmpty() ? QVariant() : Vare->FieldByName(QString::fromLatin1(field))->Value();
        ostrel::ui::FillLookupCombo(combo,
                                    QStringLiteral("select Le_ID, Le_Navn from Leverandor where coalesce(Le_Let_ID, 0) in (%1) "
                                                   "or Le_ID = :Le_ID order by Le_Navn")
                                        .arg(types),
                                    {{QStringLiteral("Le_ID"), current}});
        const QSignalBlocker block(combo);
        combo->setCurrentIndex(current.isNull() ? 0 : std::max(0, combo->findData(current)));
    };
    fill(ui->cbVa_Le_ID, "Va_Le_ID", QStringLiteral("0, 1"));
    fill(ui->cbVa_Produsent_Le_ID, "Va_Produsent_Le_ID", QStringLiteral("0, 2"));
}

void TVareForm::VareAfterScroll()
{
    // Unsaved entered prices belong to the article they were entered for.
    VareDataChange();
}

void TVareForm::SetReadOnly(QObject* AComponent, bool ReadOnly)
{
    TfrmGenericMDIForm::SetReadOnly(AComponent, ReadOnly);
    if (TField* f = Vare->FindField(QStringLiteral("Va_AvrundingAntall")))
        f->ReadOnly = false;
}

// --- field rules --------------------------------------------------------------------------

void TVareForm::CalculateKostPris()
{
    fraPriser->CalculateCostPrice();
    fraPriser->PostChanges();
}

void TVareForm::ResetPurchaseRate()
{
    TDataSet vu;
    vu.SetConnectionName(kMainConnection);
    vu.SetSQL(QStringLiteral("select Vu_KursVedKalkyle, Vu_SisteVaremottakKurs, Vu_Kurs from Valuta where Vu_ID = :Vu_ID"));
    vu.ParamByName(QStringLiteral("Vu_ID")).SetValue(Vare->FieldByName(QStringLiteral("Va_Vu_ID"))->Value());
    vu.Open();
    TValutaKurser k;
    k.Found = !vu.IsEmpty();
    if (k.Found) {
        const auto opt = [&vu](const char* f) -> std::optional<TCurrency> {
            const TField* x = vu.FieldByName(QString::fromLatin1(f));
            return x->IsNull() ? std::nullopt : std::optional<TCurrency>(x->AsCurrency());
        };
        k.KursVedKalkyle = opt("Vu_KursVedKalkyle");
        k.SisteVaremottakKurs = opt("Vu_SisteVaremottakKurs");
        k.Kurs = opt("Vu_Kurs");
    }
    const auto rate = RateForNewCurrency(k);
    Vare->FieldByName(QStringLiteral("Va_SisteVaremottakKurs"))->SetValue(rate ? QVariant(rate->ToPlainString()) : QVariant());
}

void TVareForm::FieldChanged(TField* field)
{
    if (FInFieldRule || Vare->State() == TDataSetState::dsBrowse || !field)
        return;
    FInFieldRule = true;
    const auto done = qScopeGuard([this] { FInFieldRule = false; });
    const QString name = field->FieldName().toLower();
    const auto set = [this](const char* f, const QVariant& v) { Vare->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    if (name == QLatin1String("va_le_id")) {
        TDataSet le;
        le.SetConnectionName(kMainConnection);
        le.SetSQL(QStringLiteral("select Le_Lb_Id, Le_Bb_Id, Le_Post_La_Id from Leverandor where Le_ID = :Le_ID"));
        le.ParamByName(QStringLiteral("Le_ID")).SetValue(field->Value());
        le.Open();
        if (!le.IsEmpty()) {
            set("Va_Lb_ID", le.FieldByName(QStringLiteral("Le_Lb_Id"))->Value());
            set("Va_Bb_ID", le.FieldByName(QStringLiteral("Le_Bb_Id"))->Value());
            set("Va_La_Id", le.FieldByName(QStringLiteral("Le_Post_La_Id"))->Value());
        }
        bPriceNeedsUpdate = true;
        CalculateKostPris();
    } else if (name == QLatin1String("va_vu_id") || name == QLatin1String("va_prisinn") ||
               name == QLatin1String("va_kvotekostnad") || name == QLatin1String("va_kostprisfaktor")) {
        // A new purchase price is costed at the currency's present rate, not at the rate of
        // the article's last receipt.
        ResetPurchaseRate();
        bPriceNeedsUpdate = true;
        CalculateKostPris();
    } else if (name == QLatin1String("va_toll") || name == QLatin1String("va_diversekost")) {
        bPriceNeedsUpdate = true;
        CalculateKostPris();
    } else if (name == QLatin1String("va_lb_id")) {
        bPriceNeedsUpdate = true;
        CalculateKostPris();
        fraPriser->Execute(Vare); // the freight surcharge of the new terms
    } else if (name == QLatin1String("va_kostpris") || name == QLatin1String("va_bb_id")) {
        bPriceNeedsUpdate = true;
    } else if (name == QLatin1String("va_eksternlager") && field->AsBoolean()) {
        ShowWarning(QStringLiteral("Denne varen er markert for eksternt lager"));
    }
}

// --- new articles -------------------------------------------------------------------------

void TVareForm::VareBeforeInsert()
{
    FNewChoice = -1;
    if (TemplateMark || ProductSide())
        return;
    const bool hasArticle = Vare->Active() && !Vare->IsEmpty();
    const int choice = TfrmNyVareEllerProdukt::Execute(hasArticle);
    // The product wizard and the new-product windows are not part of this program yet: a
    // new product starts as its first article here.
    if (choice == TfrmNyVareEllerProdukt::Cancelled)
        Abort();
    if (choice == TfrmNyVareEllerProdukt::NewProductFromCurrent && !hasArticle)
        throw Exception(QStringLiteral("Du kan ikke lage produkt av gjeldende vare, fordi du har ingen vare"));
    FNewChoice = choice;
}

void TVareForm::VareNewRecord()
{
    const auto set = [this](const char* f, const QVariant& v) { Vare->FieldByName(QString::fromLatin1(f))->SetValue(v); };
    ui->cxpcVareTop->setCurrentWidget(ui->tsVariant);
    ui->cxpcVareBottom->setVisible(false);
    if (dmDataModul->SettingValue(QStringLiteral("In_AutoVa_Id")).toBool())
        set("Va_ID", DrawArticleNumber());
    QString employeeCurrency;
    if (dmDataModul && dmDataModul->qryStandardVerdi && dmDataModul->qryStandardVerdi->Active() &&
        !dmDataModul->qryStandardVerdi->IsEmpty())
        if (const TField* f = dmDataModul->qryStandardVerdi->FindField(QStringLiteral("Sv_Vu_ID")))
            employeeCurrency = f->AsString();
    set("Va_Utgaatt", 0);
    set("Va_Utgaaende", 0);
    set("Va_La_Id", dmDataModul ? dmDataModul->GetMainCountryCode() : QStringLiteral("NO"));
    set("Va_Vu_ID", DefaultCurrency(employeeCurrency, dmDataModul->SettingValue(QStringLiteral("In_Lokal_Vu_ID")).toString()));
    set("Va_MedPaaLister", 1);
    set("Va_MaksLager", 1);
    for (const char* zero : {"Va_Prislapp", "Va_EksternLager", "Va_SendTilButikkKasser", "Va_OppgiSerienr", "Va_ProsessPris",
                             "Va_PrisInn", "Va_Toll", "Va_Kampanje", "Va_Varetype", "Va_DiverseKost", "Va_VektIGram",
                             "Va_M3PrEnhet", "Va_Kvotekostnad", "Va_Internettbutikk", "Va_Slettet"})
        set(zero, 0);
    set("Va_AntPrEnhet", 1);
    set("Va_KostprisFaktor", 1);
    Sertifisering->SetTicked({}); // not the ticks of the article shown before
    if (FNewChoice == TfrmNyVareEllerProdukt::NewVariant && qryProdukt->Active() && !qryProdukt->IsEmpty())
        set("Va_P_ID", qryProdukt->FieldByName(QStringLiteral("P_Id"))->Value());
    if (ui->edtVa_ID->isVisible() && ui->edtVa_ID->isEnabled())
        ui->edtVa_ID->setFocus();
}

void TVareForm::VareBeforeEdit()
{
    bPriceNeedsUpdate = false;
    PromptBeforeSave = true;
    FCostBeforeEdit = Vare->FieldByName(QStringLiteral("Va_KostPris"))->Value();
}

// --- saving -------------------------------------------------------------------------------

void TVareForm::CheckRecord(TFaultCollector& faults)
{
    if (MainDataSet() != Vare)
        return;
    TVareSaveInput in;
    in.VaId = Text(Vare, "Va_ID");
    in.Navn = Text(Vare, "Va_Navn");
    in.VgId = Text(Vare, "Va_Vg_ID");
    in.PrisInn = Text(Vare, "Va_PrisInn");
    in.VuId = Text(Vare, "Va_Vu_ID");
    in.LeId = Text(Vare, "Va_Le_ID");
    in.BbId = Text(Vare, "Va_Bb_ID");
    in.LbId = Text(Vare, "Va_Lb_ID");
    in.FastDekningsgrad = Text(Vare, "Va_FastDekningsgrad");
    for (const TFault& fault : CheckArticleBeforeSave(in)) {
        // The purchase inputs live on the price frame.
        QWidget* widget = nullptr;
        if (fault.FieldName == QLatin1String("Va_PrisInn"))
            widget = fraPriser->findChild<QWidget*>(QStringLiteral("edtPrisInn"));
        else if (fault.FieldName == QLatin1String("Va_Vu_ID"))
            widget = fraPriser->findChild<QWidget*>(QStringLiteral("cbValuta"));
        else if (fault.FieldName == QLatin1String("Va_FastDekningsgrad"))
            widget = fraPriser->findChild<QWidget*>(QStringLiteral("edtFastDG"));
        if (widget)
            faults.Add(fault.Message, widget);
        else
            faults.Add(fault);
    }
}

void TVareForm::VareBeforePost()
{
    const bool inserting = Vare->State() == TDataSetState::dsInsert;
    for (const char* f : {"Va_MaksLager", "Va_MinLager", "Va_MaksHovedlager", "Va_MinHovedlager"})
        if (Vare->FieldByName(QString::fromLatin1(f))->IsNull())
            Vare->FieldByName(QString::fromLatin1(f))->SetValue(0);
    UpdateAllVariants = false;
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) {
        switch (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Skal endringene også gjøres på de andre variantene ?"),
                              {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes)) {
        case TModalResult::mrAbort: Abort();
        case TModalResult::mrYes: UpdateAllVariants = true; break;
        default: break;
        }
    }
    RecentPostWasAnInsert = inserting;
    FSaveAnswerYes = true;
    if (PromptBeforeSave) {
        const QString question = inserting ? QStringLiteral("Vil du lagre den nye varen ?")
                                           : QStringLiteral("Vil du lagre endringene på varen ?");
        switch (Dialogs().Ask(TMsgDlgType::mtConfirmation, question,
                              {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes)) {
        case TModalResult::mrYes: break;
        case TModalResult::mrNo:
            // No keeps nothing: the edit and the entered prices are dropped, nothing is written.
            Vare->Cancel();
            Abort();
        default: Abort();
        }
    }
    // Change stamp in the saved row itself, so a refused save writes nothing.
    const QString user = TDataSet::SelectValue(kMainConnection, QStringLiteral("select GetCurrentUser()")).toString();
    const QVariant now = TDataSet::SelectValue(kMainConnection, QStringLiteral("select localtimestamp"));
    Vare->FieldByName(QStringLiteral("Va_UpdDato"))->SetValue(now);
    Vare->FieldByName(QStringLiteral("Va_UpdBruker"))->SetValue(user);
    if (inserting) {
        Vare->FieldByName(QStringLiteral("Va_InsDato"))->SetValue(now);
        Vare->FieldByName(QStringLiteral("Va_InsBruker"))->SetValue(user);
    }
    if (Text(Vare, "Va_La_Id").trimmed().isEmpty() && dmDataModul)
        Vare->FieldByName(QStringLiteral("Va_La_Id"))->SetValue(dmDataModul->GetMainCountryCode());
    LastInsertVa_Id = Text(Vare, "Va_ID");
    // Taken now: a new article's row is shown as stored, with no certifications yet, as the post
    // ends.
    FPostedCertifications = Sertifisering->Ticked();
}

void TVareForm::VareAfterPost()
{
    PromptBeforeSave = false;
    // A new article's stored row was shown (ticks read from the database) before its
    // certifications are saved below.
    Sertifisering->SetTicked(FPostedCertifications);
    ui->cxpcVareBottom->setVisible(true);
    try {
        BottomPages->SaveFrames();
    } catch (...) {
        Vare->Edit(); // the article row is stored; its pages' rows wait for the next save
        throw;
    }
    if (fraKalkyler)
        fraKalkyler->PostChanges();
    pcInternett->SaveInternetTypes(Text(Vare, "Va_ID"));
    if (TDataSet::SelectValue(kMainConnection,
                              QStringLiteral("select count(*) from VarePrisKalkyle2 where Vpk_Va_ID = :Va and Vpk_Be_ID is null "
                                             "and Vpk_AktivertDato is null"),
                              {{QStringLiteral("Va"), Text(Vare, "Va_ID")}})
            .toInt() > 0)
        ShowWarning(QStringLiteral("Denne varen har kalkyler som mangler kobling til bestilling!"));
    if (FSaveAnswerYes)
        fraPriser->SavePrices();
    fraPriser->PostChanges();
    if (RecentPostWasAnInsert) {
        fraPriser->InsertPris(false);
        PrevVa_Id = kSentinel;
        FindByPK(LastInsertVa_Id, RecentSearchToken);
        Sertifisering->SetTicked(FPostedCertifications);
    }
    try {
        dmSertifisering().SaveVareSertifisering(Text(Vare, "Va_ID"), FPostedCertifications);
    } catch (...) {
        EditAsChanged(Vare, QStringLiteral("Va_ID")); // the article row is stored; the ticks wait for the next save
        throw;
    }
    if (!RecentPostWasAnInsert && bPriceNeedsUpdate)
        fraPriser->UpdateAllCostprices();
    bPriceNeedsUpdate = false;
    fraPriser->Refresh();
    PrevVa_Id = Text(Vare, "Va_ID");
}

void TVareForm::VareBeforeCancel()
{
    if (fraKalkyler)
        fraKalkyler->CancelChanges();
    fraPriser->CancelPriceChanges();
    BottomPages->CancelFrames();
    ui->cxpcVareBottom->setVisible(true);
}

// --- deleting -----------------------------------------------------------------------------

void TVareForm::VareBeforeDelete()
{
    const QString vaId = Text(Vare, "Va_ID");
    const QString article = vaId + QLatin1Char(' ') + Text(Vare, "Va_Navn");
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Er du sikker på at du vil slette varenr %1 ?").arg(vaId),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        Abort();
    bool marked = false;
    QString error;
    QString information;
    TapiWrapper* api = TapiWrapper::Instance();
    try {
        if (!api)
            throw Exception(QStringLiteral("OstrelAPI er ikke satt opp."));
        auto request = std::make_shared<TapiProductItemDeleteStatusRequestDto>();
        request->SetProductItemIds(QList<TNullable<QString>>{TNullable<QString>(vaId)});
        request->SetUserId(dmDataModul ? dmDataModul->CurrentUser() : QString());
        const auto response = api->Product().BeginMarkForDeletion(request)->WaitForResultWithDialog();
        if (!response) {
            error = QStringLiteral("Ingen respons fra OstrelAPI.");
        } else {
            const auto statuses = response->GetProductItemDeleteStatuses().value_or(
                QList<std::shared_ptr<IapiProductItemDeleteStatusDto>>());
            if (statuses.isEmpty())
                error = QStringLiteral("Undefined Error");
            for (const auto& status : statuses) {
                if (status && status->GetFailedValidation()) {
                    error = QLatin1Char('\n') + status->GetMessage().GetValueOrDefault();
                    information.clear();
                } else if (status) {
                    marked = true;
                    error.clear();
                    information = QStringLiteral("%1 er markert for sletting. Merk at selve sletting utføres rutinemessig "
                                                 "en gang i døgnet.")
                                      .arg(article);
                }
            }
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        error = ExceptionMessage(e);
    }
    if (!information.isEmpty())
        ShowInformation(information);
    else
        ShowError(QStringLiteral("Varen %1 kan ikke slettes: %2").arg(article, error));
    if (!marked)
        Abort();
    // Detach the deleted article from its product; the product goes when no article is left.
    const QString product = Text(Vare, "Va_P_ID");
    TDataSet::Exec(kMainConnection, QStringLiteral(R"(
        update Vare set Va_P_ID = null where Va_ID = :Va_ID;
        update Produkt set P_Default_Va_Id = null where P_Id = :P_Id and P_Default_Va_Id = :Va_ID;
        delete from Produkt where P_Id = :P_Id and not exists (select 1 from Vare where Va_P_ID = :P_Id);)"),
                   {{QStringLiteral("Va_ID"), vaId}, {QStringLiteral("P_Id"), product}});
}

// --- copy, alternative numbers, product page -----------------------------------------------

void TVareForm::LagKopiAvPost()
{
    if (!Vare->Active() || Vare->IsEmpty())
        throw Exception(QStringLiteral("Du må først søke frem og vise en vare som du vil kopiere"));
    if (Vare->State() != TDataSetState::dsBrowse) {
        ShowInformation(QStringLiteral("Du holder på å legge til, eller endre en vare"));
        return;
    }
    std::unique_ptr<TKopiVareForm> form(CreateForm<TKopiVareForm>());
    form->SetVa_ID(Text(Vare, "Va_ID"));
    if (form->ShowModal() == TModalResult::mrOk)
        FindByPK(form->Va_ID(), RecentSearchToken);
}

void TVareForm::OpenAlternativeNumbers()
{
    if (!Vare->Active() || Vare->IsEmpty())
        return;
    std::unique_ptr<TAndreVarenrForm> form(CreateForm<TAndreVarenrForm>());
    form->SetVa_Id(Text(Vare, "Va_ID"));
    form->ShowModal();
}

void TVareForm::MarkAllVariantsDeleted()
{
    const QString product = Text(Vare, "Va_P_ID").trimmed();
    if (product.isEmpty())
        return;
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Vil du merke alle varianter som \"Slettet\" (slettes ikke, kun merkes)?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    TDataSet::Exec(kMainConnection, QStringLiteral("update Vare set Va_Slettet = 1 where Va_P_ID = :P_Id"),
                   {{QStringLiteral("P_Id"), product}});
    Vare->Refresh();
}

void TVareForm::FillStandardVariants()
{
    if (!qryProduktVare->Active())
        return;
    ostrel::ui::FillLookupCombo(ui->cbP_Default_Va_Id, *qryProduktVare, QStringLiteral("Va_ID"), QStringLiteral("Va_Navn"));
    ShowProductLists();
}

void TVareForm::ShowProductLists()
{
    // The lists were filled after the binding showed the product: show its values in them.
    if (!qryProdukt->Active() || qryProdukt->IsEmpty())
        return;
    for (QComboBox* combo : {ui->cbP_Agr_Id, ui->cbP_Pl_Id, ui->cbP_Pav_Id, ui->cbP_Pavh_Id, ui->cbP_Pavs_Id,
                             ui->cbP_Pavki_Id, ui->cbP_EksternQC_Pavki_Id, ui->cbP_Pavk_Id, ui->cbP_Default_Va_Id}) {
        const QSignalBlocker quiet(combo);
        const TField* f = qryProdukt->FindField(TDBBinding::FieldNameOf(combo));
        const int index = f && !f->IsNull() ? combo->findData(f->Value()) : -1;
        combo->setCurrentIndex(index >= 0 ? index : 0);
    }
}

void TVareForm::ProduktBeforePost()
{
    const auto date = [this](const char* field) -> std::optional<QDateTime> {
        const TField* f = qryProdukt->FindField(QString::fromLatin1(field));
        return f && !f->IsNull() ? std::optional<QDateTime>(f->AsDateTime()) : std::nullopt;
    };
    for (const QString& note : ProductDeviationNotes(date("P_AvvikOpprettet"), date("P_AvvikAvsluttet"),
                                                     QDateTime::currentDateTime()))
        ShowInformation(note);
}

void TVareForm::ListProductTag()
{
    ProduktTagger->ListProductTag(Text(Vare, "Va_P_ID").trimmed());
}

// The product's tags and its name in the main department's language go with the product.
void TVareForm::ProduktAfterPost()
{
    const QString product = Text(Vare, "Va_P_ID").trimmed();
    if (product.isEmpty())
        return;
    TScopedTransaction tx(kMainConnection);
    ProduktTagger->Save(product);
    SettProduktnavnPaaHovedspraak(product, Text(qryProdukt, "P_Navn"));
    tx.Commit();
}

void TVareForm::RemoveVariantFromProduct()
{
    if (!qryProduktVare->Active() || qryProduktVare->IsEmpty())
        return;
    const QString vaId = qryProduktVare->FieldByName(QStringLiteral("Va_ID"))->AsString();
    const QString variant = QStringLiteral("Varenummer: %1 Navn: %2")
                                .arg(vaId, qryProduktVare->FieldByName(QStringLiteral("Va_Navn"))->AsString());
    const QString product = Text(qryProdukt, "P_Id") + QLatin1Char(' ') + Text(qryProdukt, "P_Navn");
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Vil du fjerne kobling mellom varianten (%1) og produktet (%2) ?").arg(variant, product),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    TDataSet::Exec(kMainConnection, QStringLiteral(R"(
        delete from VareAttributt where Vat_Va_Id = :Va_ID;
        update Vare set Va_P_ID = null where Va_ID = :Va_ID;)"),
                   {{QStringLiteral("Va_ID"), vaId}});
    if (Text(Vare, "Va_ID").compare(vaId, Qt::CaseInsensitive) == 0)
        Vare->Refresh(); // the shown article has no product any more
    qryProduktVare->Close();
    qryProduktVare->Open();
}

void TVareForm::DeleteProduct()
{
    const QString product = Text(Vare, "Va_P_ID").trimmed();
    if (product.isEmpty())
        return;
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette produktet med alle tilhørende varianter?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    try {
        TDataSet::Exec(kMainConnection, QStringLiteral(R"(
            delete from Varealias where Vr_Va_ID in (select Va_ID from Vare where Va_P_ID = :P_Id);
            update Produkt set P_Default_Va_Id = null where P_Id = :P_Id;
            delete from VareSymbol where Vas_Va_Id in (select Va_ID from Vare where Va_P_ID = :P_Id);
            delete from Varekostpris where Vak_Va_Id in (select Va_ID from Vare where Va_P_ID = :P_Id);
            delete from Pris where Ps_Va_ID in (select Va_ID from Vare where Va_P_ID = :P_Id);
            delete from Vare where Va_P_ID = :P_Id;
            delete from ProduktSpraak where Psr_P_Id = :P_Id;
            delete from Produkt where P_Id = :P_Id;)"),
                       {{QStringLiteral("P_Id"), product}});
    } catch (const std::exception&) {
        ShowError(QStringLiteral("Produktet ble ikke slettet. Sjekk at ingen varianter har beholdning"));
        return;
    }
    ShowInformation(QStringLiteral("Produktet er slettet"));
    PrevVa_Id = kSentinel;
    Vare->Close();
    Vare->Open();
}
