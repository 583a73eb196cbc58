/*
 * Ties the article model to the pages, frames and dialogs that show and edit an article or its
 * product. SetParts hands the window to the model, which reaches the frames through the methods
 * under "the parts of the record". The top tabs choose the side: TopPageChanged tells the model
 * and swaps the main dataset between Vare and qryProdukt, and the searches depend on the two
 * agreeing. ArticleShown brings certifications, prices and lower pages over to another article.
 * Several frames are made only on their page's first visit, so their pointers are tested before
 * use, while fraPriser is made in the constructor.
 */
#include "tvareform.h"

#include "ui_tvareform.h"
#include "ui_tvareformprodukt.h"

#include "tandrevarenrform.h"
#include "tfrapris.h"
#include "tfraregnskapsenhetkostpris.h"
#include "articleframeparts.h"
#include "tfraauditlist.h"
#include "tfrakalkyle.h"
#include "tfraprodusent.h"
#include "tfrasortimentsplan.h"
#include "tfraproduktbeholdning.h"
#include "tfravareattributt.h"
#include "tfravarestatistikk.h"
#include "tfravarebeholdningframe.h"
#include "tfrmnyvareellerprodukt.h"
#include "tkopivareform.h"
#include "tvareformrules.h"
#include "vareformkommandoer.h"
#include "vareformlagertall.h"
#include "vareformextrapages.h"
#include "vareinternettsider.h"
#include "vareprodukttagger.h"
#include "varesertifisering.h"
#include "varespraak.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowregistry.h"

#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

using namespace ostrel::articles;
using ostrel::ui::Guarded;

// Vare, qryProdukt and qryProduktVare are the model's own datasets under shorter names. Members
// are initialised in the order the class declares them, so model has to be declared before these
// three.
TVareForm::TVareForm(bool productMode)
    : ui(new Ui::TVareForm), model(new TArticleModel), Vare(model->Vare), qryProdukt(model->qryProdukt),
      qryProduktVare(model->qryProduktVare), ProductMode(productMode)
{
    SetupForm(*ui);
    SetModel(model);
    model->SetParts(this);
    // The model gets the address of the flag, not its value, and so sees it as it stands at the
    // moment it looks.
    model->SetPromptFlag(&PromptBeforeSave);
    SetDescription({.MainDataSet = "Vare",
                    .MainTable = "Vare",
                    .IdFieldname = "Va_ID",
                    .LookupFieldname = "Va_Navn",
                    .Windowed = true,
                    .ArticleNumbers = true});
    // Empty lets the warehouse routines decide; the two others override them.
    ui->cbVa_KvalifisertForAutostore->addItem(QStringLiteral("Automatisk"), QVariant::fromValue(nullptr));
    // 1 and 0 are stored answers, and 0 is not the same as the empty value of "Automatisk".
    ui->cbVa_KvalifisertForAutostore->addItem(QStringLiteral("Ja (overstyr)"), 1);
    ui->cbVa_KvalifisertForAutostore->addItem(QStringLiteral("Nei (overstyr)"), 0);

    fraPriser = CreateFrame<TfraPris>(ui->tsPriser);
    ui->layPriser->addWidget(fraPriser);
    // "Kalkyler" between the prices and the weighted cost prices.
    auto* tsKalkyler = new QWidget(ui->cxpcVareBottom);
    // The handler of the lower tabs below recognises the page by this name, as it has no member in
    // ui.
    tsKalkyler->setObjectName(QStringLiteral("tsKalkyler"));
    (new QVBoxLayout(tsKalkyler))->setContentsMargins(0, 0, 0, 0);
    ui->cxpcVareBottom->insertTab(1, tsKalkyler, QStringLiteral("Kalkyler"));

    BottomPageControl = new QTabWidget(this);
    BottomPageControl->setObjectName(QStringLiteral("BottomPageControl"));
    ui->layVareBunn->addWidget(BottomPageControl, 1);
    // Each entry tells how a page's frame is made, how it is loaded with an article number and,
    // where needed, what is closed when the page is left. The stock frame is made at creation, and
    // ShowStockPage and the Leave step here use it without a test.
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
                  // The cast rests on Create in the same entry making this very class; change the
                  // two together. The same holds for the other casts in this list.
                  auto* frame = static_cast<TfraVareStatistikk*>(f);
                  // Set at each load and before Execute, since one frame serves both the article
                  // side and the product side.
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
         DelvarePage(this),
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
         DimensjonerPage(this),
         AlternativForpakningPage(this),
         RelasjonPage(this),
         DokumentPage(this),
         InternettDokumentPage(this),
         KampanjePage(this),
         HvemHarKjoptPage(this),
         PlakatPage(this),
         Beskrivelse2Page(this),
         KonkurrentPage(this),
         PrislappPage(this)});
    // Every cancel of the article's edit cancels the pages (CancelParts), also one not made with
    // the band's "Avbryt"; that one leaves them to it, so that each frame is cancelled once.
    BottomPages->SetCancelledWith(Vare);

    pcInternett = TVareInternettSider::Place(this);
    new TVareFormKommandoer(this);
    Lagertall = new TVareFormLagertall(this);
    if (!ProductMode) {
        // The grid (or a stand-in of its size) is part of the page's height; read from the page's
        // first showing on.
        VareSpraak = new TVareSpraak(Vare, ui->tsVariant2);
        // Without a master the translations do not follow the article. TopPageChanged also reads
        // the missing master as the sign that the page has not been shown yet.
        VareSpraak->qryVareSpraak->SetMaster(nullptr, {});
    }
    Sertifisering = new TVareSertifisering(Vare, ui->layGenerelt, ui->txtVareInfo2);
    Sertifisering->LoadSertifisering();

    // The first showing makes the frame and runs Execute; later showings only refresh it. That
    // refresh is needed because ArticleShown passes over these two frames while their page is
    // hidden, so they may still hold an earlier article.
    connect(ui->cxpcVareBottom, &QTabWidget::currentChanged, this, Guarded([this] {
                QWidget* page = ui->cxpcVareBottom->currentWidget();
                if (page == ui->tsVektetKostpris && !fraRegnskapsenhetKostpris) {
                    // Made on the page's first showing, for the article shown then.
                    fraRegnskapsenhetKostpris = CreateFrame<TfraRegnskapsenhetKostpris>(page);
                    ui->layVektetKostpris->addWidget(fraRegnskapsenhetKostpris);
                    fraRegnskapsenhetKostpris->Execute(Vare);
                } else if (page == ui->tsVektetKostpris)
                    fraRegnskapsenhetKostpris->Refresh();
                else if (page->objectName() == QLatin1String("tsKalkyler") && !fraKalkyler) {
                    fraKalkyler = CreateFrame<TfraKalkyle>(page);
                    fraKalkyler->setObjectName(QStringLiteral("fraKalkyler"));
                    page->layout()->addWidget(fraKalkyler);
                    fraKalkyler->Execute(Vare);
                } else if (page->objectName() == QLatin1String("tsKalkyler"))
                    fraKalkyler->Refresh(false);
            }));
    // The page stays empty until its first visit, when ShowChangeLog makes the frame.
    tsEndringslogg = new QWidget(ui->cxpcVareTop);
    tsEndringslogg->setObjectName(QStringLiteral("tsEndringslogg"));
    (new QVBoxLayout(tsEndringslogg))->setContentsMargins(0, 0, 0, 0);
    ui->cxpcVareTop->addTab(tsEndringslogg, QStringLiteral("Endringslogg"));
    connect(ui->cxpcVareTop, &QTabWidget::currentChanged, this, Guarded([this] { TopPageChanged(); }));
    // A lower page is made on its first visit and may want more width than is left beside the prices.
    BottomPageControl->installEventFilter(this);

    connect(ui->SpeedButton1, &QPushButton::clicked, this, Guarded([this] { OpenAlternativeNumbers(); }));
    pmProduktVare = new QMenu(this);
    pmProduktVare->setObjectName(QStringLiteral("pmProduktVare"));
    pmiFjernLinkTilProdukt = pmProduktVare->addAction(QStringLiteral("Fjern kobling mellom produkt og variant"));
    pmiFjernLinkTilProdukt->setObjectName(QStringLiteral("pmiFjernLinkTilProdukt"));
    connect(pmiFjernLinkTilProdukt, &QAction::triggered, this, Guarded([this] { model->RemoveVariantFromProduct(); }));
}

TVareForm::~TVareForm()
{
    model->SetParts(nullptr); // the frames go before the model's datasets
}

void TVareForm::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    MaxRecordCountInNonLoadAllRecordsMode = 200;
    ui->chkVa_Utgaaende->setVisible(true);
    // The firm name in the settings decides which of these optional fields the installation sees.
    const TArticleLayout layout = ArticleLayoutOf(dmDataModul->SettingValue(QStringLiteral("In_Firmanavn")).toString());
    ui->chkVa_TaMedHjem->setVisible(layout.TakeHome);
    ui->lblVa_MengdePrEnhet->setVisible(layout.AmountPerUnit);
    ui->edtVa_MengdePrEnhet->setVisible(layout.AmountPerUnit);
    // Opened without an article, the window reads the first 50 articles, not the whole
    // register (a second or more and gigabytes on a large one); a search or a key shows the
    // articles asked for as before.
    if (!Vare->Active())
        OpenWithClause(ostrel::recordwindow::FirstWindow(IdFieldname(), MainTable()), true);
    else
        model->Open();
    Lagertall->Open(ProductMode);
    // Vare has been opened by either branch above, so the price frame gets an open dataset. The
    // later Refresh calls build on this Execute.
    fraPriser->Execute(Vare);
    model->FollowArticle();
}

bool TVareForm::ProductSide() const
{
    // Asks the tab itself and not model->ProductSide, which is brought up to date only in
    // TopPageChanged.
    return ui->cxpcVareTop->currentWidget() == ui->tsProdukt;
}

// --- finding ------------------------------------------------------------------------------

bool TVareForm::ArticleSideInStep()
{
    // When tab and main dataset disagree, the dataset wins and the tab is moved to it. With the
    // product page showing and Vare as main dataset, the variant page is put in front; that change
    // runs TopPageChanged, which sets Vare again. Other top pages, such as the change log, count
    // as the article side and are left alone while Vare is the main dataset.
    if (ProductSide() && MainDataSet() == Vare)
        ui->cxpcVareTop->setCurrentWidget(ui->tsVariant);
    else if (!ProductSide() && MainDataSet() == qryProdukt)
        ui->cxpcVareTop->setCurrentWidget(ui->tsProdukt);
    // True means that a key is an article number, false that it is a product number.
    return !ProductSide();
}

void TVareForm::LoadRecords()
{
    // Only the lining up matters here; the base class then loads with tab and dataset in
    // agreement.
    ArticleSideInStep();
    TfrmGenericMDIForm::LoadRecords();
}

bool TVareForm::FindByPK(const QVariant& SearchValue, int Token)
{
    if (ArticleSideInStep())
        return TfrmGenericMDIForm::FindByPK(SearchValue, Token);
    // Product side: the key is a product number; show its default article, else its first.
    const QVariant first = model->FirstArticleOfProduct(SearchValue);
    // No article to show for this product number, so the window stays where it is.
    if (first.isNull())
        return false;
    // The base class searches the main dataset, so Vare stands in for this one call. qryProdukt
    // must be back afterwards, or the next ArticleSideInStep would find Vare under the product
    // page and switch to the variant page.
    SetMainDataSet(Vare);
    const bool found = TfrmGenericMDIForm::FindByPK(first, Token);
    SetMainDataSet(qryProdukt);
    return found;
}

bool TVareForm::FindbyPKList(const QVariantList& APKList, const QVariant& DefaultKey, int Token)
{
    if (ArticleSideInStep())
        return TfrmGenericMDIForm::FindbyPKList(APKList, DefaultKey, Token);
    // On the product side the list is not used; the default key alone is looked up, as a product
    // number.
    return FindByPK(DefaultKey, Token);
}

void TVareForm::TopPageChanged()
{
    if (ProductSide())
        MakeProduktPage();
    // The translations' grid is made, and they follow the shown article, from their page's
    // first showing on.
    if (ui->cxpcVareTop->currentWidget() == ui->tsVariant2 && VareSpraak && !VareSpraak->viewVareSpraak) {
        // Runs once, as the view's pointer is set from then on.
        ostrel::ui::BuildPageLate(ui->tsVariant2, [this](QWidget*) { VareSpraak->MakeGrid(); });
        // While the window is still being created, its own formatting is yet to come and takes
        // this grid along.
        if (IsCreated())
            SetVaFormat(); // its article numbers take the installation's format as the window's others did
    }
    if (ui->cxpcVareTop->currentWidget() == ui->tsVariant2 && VareSpraak && !VareSpraak->qryVareSpraak->Master()) {
        // An article that is already shown gives its translations at once. Without one, or while a
        // new one is entered, only the link is made.
        if (Vare->Active() && Vare->State() != TDataSetState::dsInsert)
            OpenDetail(VareSpraak->qryVareSpraak, Vare, QStringLiteral("Va_ID"));
        else
            VareSpraak->qryVareSpraak->SetMaster(Vare, {QStringLiteral("Va_ID")}); // opens with the article
    }
    // The model, the main dataset and the lookup field change together, so that searching and
    // stepping work on the side that shows.
    model->ProductSide = ProductSide();
    SetMainDataSet(model->ProductSide ? qryProdukt : Vare);
    LookupFieldname = model->ProductSide ? QStringLiteral("P_NAVN") : QStringLiteral("VA_NAVN");
    if (model->ProductSide)
        ListProductTags(model->ProductId());
    // The prices are the variant's: they stand beside the lower pages while its page shows
    // (and, as the rest of it, not while a new article is entered).
    ui->cxpcVareBottom->setVisible(ui->cxpcVareTop->currentWidget() == ui->tsVariant &&
                                   Vare->State() != TDataSetState::dsInsert);
    // The article may be the same as before, but the stock and statistics pages show other figures
    // for a product than for an article, so the lower page is loaded again.
    BottomPageControlChange();
    ShowChangeLog();
}

void TVareForm::showEvent(QShowEvent* event)
{
    TfrmGenericMDIForm::showEvent(event);
    // The scroll area's viewport: the width the window is given, also below its least width.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    ArrangePricesAndPages();
    if (VareSpraak)
        VareSpraak->NoteGridSize(); // for the stand-ins of the windows made after
}

void TVareForm::resizeEvent(QResizeEvent* event)
{
    TfrmGenericMDIForm::resizeEvent(event);
    ArrangePricesAndPages();
}

bool TVareForm::eventFilter(QObject* watched, QEvent* event)
{
    // A layout request comes when the lower pages' size needs change, for instance when a frame
    // has been added. The events are only watched and go on to the base class.
    if ((watched == BottomPageControl && event->type() == QEvent::LayoutRequest) ||
        (watched == parentWidget() && event->type() == QEvent::Resize))
        ArrangePricesAndPages();
    return TfrmGenericMDIForm::eventFilter(watched, event);
}

// Puts the prices beside the lower pages when both fit at their least width, otherwise above them.
// Least widths are used instead of present ones, so the answer does not hang on the arrangement
// now in force.
void TVareForm::ArrangePricesAndPages()
{
    const int given = parentWidget() ? parentWidget()->width() : width();
    int margins = 0;
    // Adds up the left and right margins of every layout around the pages, up to and including the
    // window's own.
    for (QWidget* w = BottomPageControl->parentWidget(); w; w = w->parentWidget()) {
        if (const QLayout* layout = w->layout())
            margins += layout->contentsMargins().left() + layout->contentsMargins().right();
        if (w == this)
            break;
    }
    // With least widths 500 and 600, spacing 6 and margins 18 the two need 500 + 6 + 600 + 18 =
    // 1124. A width of 1124 sets them side by side, 1123 puts one above the other.
    const int beside = ui->cxpcVareBottom->minimumSizeHint().width() + ui->layVareBunn->spacing() +
                       BottomPageControl->minimumSizeHint().width() + margins;
    ui->layVareBunn->setDirection(beside <= given ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

// The change log of the shown article's rows and prices and of its product's row, while its
// page shows.
void TVareForm::ShowChangeLog()
{
    // Behind another page the log is closed, so stepping through articles does not read it each
    // time.
    if (ui->cxpcVareTop->currentWidget() != tsEndringslogg) {
        if (fraAuditList)
            fraAuditList->Close();
        return;
    }
    if (!fraAuditList) {
        fraAuditList = CreateFrame<TfraAuditList>(tsEndringslogg);
        tsEndringslogg->layout()->addWidget(fraAuditList);
    }
    const QString vaId = model->ShownVaId();
    if (vaId.isEmpty()) {
        fraAuditList->Close();
        return;
    }
    // Article 1001 of product 55 gives the keys "Va_Id=1001" and "P_Id=55"; an article without a
    // product gives only the first.
    QStringList keys{QStringLiteral("Va_Id=") + vaId};
    const QString pId = Vare->FieldByName(QStringLiteral("Va_P_ID"))->AsString();
    if (!pId.isEmpty())
        keys << QStringLiteral("P_Id=") + pId;
    fraAuditList->Execute({QStringLiteral("vare"), QStringLiteral("produkt"), QStringLiteral("pris")}, keys);
}

void TVareForm::BottomPageControlChange()
{
    // The number is asked for at each call, since it may differ between the article side and the
    // product side.
    if (BottomPages)
        BottomPages->Load(model->ShownVaId());
}

// The stock page shows the product's stock while the product page shows, else the article's.
void TVareForm::ShowStockPage(const QString& vaId)
{
    // The two stock frames share one page, so whichever is not wanted has to be hidden before the
    // other is shown.
    if (!ProductSide()) {
        if (fraProduktBeholdning)
            fraProduktBeholdning->hide();
        fraVarebeholdning->show();
        fraVarebeholdning->Execute(vaId);
        return;
    }
    fraVarebeholdning->Close();
    fraVarebeholdning->hide();
    // Made the first time the product side needs it, on the same page as the article's frame.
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
    // Read before the tab is changed, because the change can move or reload the list.
    const QString vaId = qryProduktVare->FieldByName(QStringLiteral("Va_ID"))->AsString();
    // The tab must change first: on the product page FindByPK would take the article number for a
    // product number.
    ui->cxpcVareTop->setCurrentWidget(ui->tsVariant);
    if (!FindByPK(vaId, RecentSearchToken))
        throw Exception(QStringLiteral("Finner ikke varenummer %1").arg(vaId));
}

void TVareForm::SetReadOnly(QObject* AComponent, bool ReadOnly)
{
    TfrmGenericMDIForm::SetReadOnly(AComponent, ReadOnly);
    // This one field stays open for typing even when the window is read-only. It has to come after
    // the base class, which would otherwise close it again. FindField gives null when the dataset
    // lacks the field, and then nothing is done.
    if (TField* f = Vare->FindField(QStringLiteral("Va_AvrundingAntall")))
        f->ReadOnly = false;
}

void TVareForm::CalculateKostPris()
{
    fraPriser->CalculateCostPrice();
    fraPriser->PostChanges();
}

void TVareForm::CheckRecord(TFaultCollector& faults)
{
    for (const TFault& fault : model->Check()) {
        // The purchase inputs live on the price frame.
        QWidget* widget = nullptr;
        if (fault.FieldName == QLatin1String("Va_PrisInn"))
            widget = fraPriser->findChild<QWidget*>(QStringLiteral("edtPrisInn"));
        else if (fault.FieldName == QLatin1String("Va_Vu_ID"))
            widget = fraPriser->findChild<QWidget*>(QStringLiteral("cbValuta"));
        else if (fault.FieldName == QLatin1String("Va_FastDekningsgrad"))
            widget = fraPriser->findChild<QWidget*>(QStringLiteral("edtFastDG"));
        // When the price frame has no such input, findChild gives null and the fault is reported
        // by its field name like the others.
        if (widget)
            faults.Add(fault.Message, widget);
        else
            faults.Add(fault);
    }
}

// --- the parts of the record --------------------------------------------------------------

int TVareForm::AskNewChoice(bool hasArticle)
{
    return TfrmNyVareEllerProdukt::Execute(hasArticle);
}

bool TVareForm::HasProductWizard() const
{
    return TPartRegistry::Contains(QStringLiteral("TfrmProduktWizard"));
}

QString TVareForm::RunProductWizard(const QString& productNumber, const QString& templateVaId, const QString& copyVaId,
                                    QStringList* articles)
{
    // The wizard is made by its class name, so this window does not depend on the area that holds
    // it. It is deleted on return, although the window is its parent; Qt then takes it off the
    // parent's list.
    std::unique_ptr<QWidget> made(TPartRegistry::Create(QStringLiteral("TfrmProduktWizard"), this));
    auto* wizard = dynamic_cast<IProductWizard*>(made.get());
    // Covers both a part that was not made and one of another kind. The caller gets an empty
    // number, and its article list is left untouched.
    if (!wizard)
        return {};
    const QString product = wizard->ExecuteWizard(productNumber, templateVaId, copyVaId);
    // Fetched here because the wizard is gone once the method returns.
    if (articles)
        *articles = wizard->MatrixArticles();
    return product;
}

bool TVareForm::RunVariantCopy(const QString& vaId, const QString& pId)
{
    std::unique_ptr<QWidget> made(TPartRegistry::Create(QStringLiteral("TfrmVareVariantEndring"), this));
    auto* copy = dynamic_cast<IVariantCopy*>(made.get());
    // Without a product number the dialog is not run, and the answer is false, as when the part is
    // missing.
    return copy && !pId.isEmpty() && copy->ExecuteVariantCopy(vaId, pId);
}

// The second version carries the integrated customs-tariff catalogue.
static QString NewProductFormClass()
{
    return dmDataModul->UseIntegratedCustomsTariff() ? QStringLiteral("TNyProduktVareForm2") : QStringLiteral("TNyProduktVareForm");
}

bool TVareForm::HasNewProductForm() const
{
    return TPartRegistry::Contains(QStringLiteral("TNyProduktVareForm"));
}

QString TVareForm::RunNewProductForm()
{
    std::unique_ptr<QWidget> made(TPartRegistry::Create(NewProductFormClass(), this));
    auto* form = dynamic_cast<INewProductForm*>(made.get());
    // The number is asked for only when the form reports success; a cancel or a missing form gives
    // an empty text.
    return form && form->ExecuteNewProduct() ? form->FirstVa_Id() : QString();
}

void TVareForm::ShowArticleLater(const QString& vaId)
{
    // Waits until the running call has returned to the event loop, so the window does not change
    // article in the middle of it. With the window as context, Qt drops the call if the window is
    // destroyed first. The number is copied into the function, as the caller's text may be gone by
    // then.
    QTimer::singleShot(0, this, Guarded([this, vaId] {
                           // The variant page comes first, so that the number is looked up as an
                           // article's.
                           ui->cxpcVareTop->setCurrentWidget(ui->tsVariant);
                           if (!FindByPK(vaId, 0))
                               throw Exception(QStringLiteral("Finner ikke %1").arg(vaId));
                       }));
}

void TVareForm::NewArticleStarted()
{
    ui->cxpcVareTop->setCurrentWidget(ui->tsVariant);
    // The prices stay hidden during entry; SavePages or CancelParts brings them back.
    ui->cxpcVareBottom->setVisible(false);
}

void TVareForm::NewArticleFilled()
{
    // The focus goes to the number only when the user can type it; otherwise it stays where it is.
    if (ui->edtVa_ID->isVisible() && ui->edtVa_ID->isEnabled())
        ui->edtVa_ID->setFocus();
}

QList<int> TVareForm::Certifications() const
{
    return Sertifisering->Ticked();
}

void TVareForm::ShowCertifications(const QList<int>& ids)
{
    Sertifisering->SetTicked(ids);
}

void TVareForm::LoadCertifications(const QString& vaId)
{
    Sertifisering->LoadVareSertifisering(vaId);
}

void TVareForm::SavePages()
{
    // Ends the hiding that NewArticleStarted began.
    ui->cxpcVareBottom->setVisible(true);
    BottomPages->SaveFrames();
}

void TVareForm::SaveCalculationsAndWeb(const QString& vaId)
{
    // A calculation page that was never visited has no frame, and so no changes to store.
    if (fraKalkyler)
        fraKalkyler->PostChanges();
    pcInternett->SaveInternetTypes(vaId);
}

void TVareForm::SavePrices(bool typedPrices)
{
    // Typed prices are saved first; the frame's remaining changes are posted in either case.
    if (typedPrices)
        fraPriser->SavePrices();
    fraPriser->PostChanges();
}

void TVareForm::NewArticleSaved(const QString& vaId)
{
    // Done before the search, which shows the saved article anew.
    fraPriser->InsertPris(false);
    FindByPK(vaId, RecentSearchToken);
}

void TVareForm::UpdateCostPrices()
{
    fraPriser->UpdateAllCostprices();
}

void TVareForm::RefreshPrices()
{
    fraPriser->Refresh();
}

void TVareForm::CancelParts()
{
    // Same as when saving: without a first visit there is nothing to cancel. The price frame and
    // the lower pages exist from the constructor on and need no test.
    if (fraKalkyler)
        fraKalkyler->CancelChanges();
    fraPriser->CancelPriceChanges();
    BottomPages->CancelFrames();
    // A cancelled new article had hidden the prices; after the cancel of an ordinary edit this
    // changes nothing on the variant page.
    ui->cxpcVareBottom->setVisible(true);
}

void TVareForm::CostInputChanged(bool newTerms)
{
    // The new cost price is calculated and posted before the frame may be loaded again, so that
    // the reload does not come ahead of it.
    CalculateKostPris();
    if (newTerms)
        fraPriser->Execute(Vare);
}

void TVareForm::ArticleStateChanged()
{
    const QString caption = model->Caption();
    // An empty caption leaves the window's title as it is.
    if (!caption.isEmpty())
        SetCaption(caption);
    // The article number is open for typing only while the model says that it is to be typed.
    TDBBinding::SetRightsReadOnly(ui->edtVa_ID, !model->NumberTyped());
}

// Suppliers offer types 0 (or none) and 1, producers 0 and 2; the shown article's own supplier
// and producer stay in their lists whatever their type, until another article is shown.
void TVareForm::ArticleShown(const QString& vaId)
{
    using TComboLookup = std::tuple<QComboBox*, const char*, const char*, std::optional<QVariant>*>;
    // Both lists go through the same steps; each has its own field and its own memory of the id it
    // was last filled for.
    for (const auto& [combo, lookup, field, listFor] :
         {TComboLookup{ui->cbVa_Le_ID, "VareLeverandor", "Va_Le_ID", &FSupplierListFor},
          TComboLookup{ui->cbVa_Produsent_Le_ID, "VareProdusent", "Va_Produsent_Le_ID", &FProducerListFor}}) {
        const QVariant id = Vare->IsEmpty() ? QVariant() : Vare->FieldByName(QString::fromLatin1(field))->Value();
        // An unset memory means that the list has never been filled, while a stored null means
        // that it was filled for an article without a supplier. Articles with suppliers 12, 12 and
        // 15 in turn fill the list, skip it and fill it again.
        if (*listFor && **listFor == id)
            continue; // some thousand suppliers read and filled again for each article
        // The id goes along as a parameter, which is how the lookup can include the article's own
        // choice whatever its type.
        ostrel::ui::BindLookup(combo, QString::fromLatin1(lookup), {.Values = {{QStringLiteral("Le_ID"), id}}});
        *listFor = id;
    }
    Sertifisering->LoadVareSertifisering(vaId);
    if (fraPriser)
        fraPriser->Refresh();
    // Refreshed only while its page is in front. Otherwise the handler of the tabs does it when
    // the page is next shown, so stepping through articles does not recalculate hidden pages.
    if (fraRegnskapsenhetKostpris && ui->cxpcVareBottom->currentWidget() == ui->tsVektetKostpris)
        fraRegnskapsenhetKostpris->Refresh();
    // The frame's parent is its tab page, so this asks whether the calculations are in front.
    if (fraKalkyler && ui->cxpcVareBottom->currentWidget() == fraKalkyler->parentWidget())
        fraKalkyler->Refresh(false);
    BottomPageControlChange();
    // ShowChangeLog decides for itself between reading the log and closing it; before the first
    // visit there is no log to close.
    if (fraAuditList)
        ShowChangeLog();
    if (ProductSide())
        ListProductTags(model->ProductId()); // the ticks of the product now shown
}

// Before the product page is first shown its tags are neither listed nor changed: the stored
// ones stay as they are.
void TVareForm::ListProductTags(const QString& pId)
{
    // ProduktTagger stays unset until the product page has been made, both here and in
    // SaveProductTags.
    if (ProduktTagger)
        ProduktTagger->ListProductTag(pId);
}

void TVareForm::SaveProductTags(const QString& pId)
{
    if (ProduktTagger)
        ProduktTagger->Save(pId);
}

// --- copy and alternative numbers -----------------------------------------------------------

void TVareForm::LagKopiAvPost()
{
    if (!Vare->Active() || Vare->IsEmpty())
        throw Exception(QStringLiteral("Du må først søke frem og vise en vare som du vil kopiere"));
    // The copy form is given only the article number, not the values being typed, so an edit has
    // to be saved or cancelled before a copy is made.
    if (Vare->State() != TDataSetState::dsBrowse) {
        ShowInformation(QStringLiteral("Du holder på å legge til, eller endre en vare"));
        return;
    }
    std::unique_ptr<TKopiVareForm> form(CreateForm<TKopiVareForm>());
    form->SetVa_ID(Vare->FieldByName(QStringLiteral("Va_ID"))->AsString());
    // The form is still alive here, and its number decides which article the window shows. After a
    // cancel the window stays on the article it had.
    if (form->ShowModal() == TModalResult::mrOk)
        FindByPK(form->Va_ID(), RecentSearchToken);
}

void TVareForm::OpenAlternativeNumbers()
{
    // Without an article the button quietly does nothing, unlike the copy command, which tells the
    // user to find one first.
    if (!Vare->Active() || Vare->IsEmpty())
        return;
    std::unique_ptr<TAndreVarenrForm> form(CreateForm<TAndreVarenrForm>());
    form->SetVa_Id(Vare->FieldByName(QStringLiteral("Va_ID"))->AsString());
    form->ShowModal();
}
