/*
 * Shows the article's prices and purchase inputs and passes the user's actions on to TPrisModel,
 * which holds the datasets and does the computing. Execute has to come first: it gives the model
 * the article, binds the input fields and loads the lists through OpenDataSets. Refresh and page
 * changes load them again, but only once an article is set. Rate, freight surcharge and weighted
 * cost price have no binding and are written by ShowPurchaseFacts. Changes in the price list reach
 * the model through PriceFieldChanged.
 */
#include "tfrapris.h"

#include "ui_tfrapris.h"

#include "prismodel.h"
#include "tfrmpsykologiskpris.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/calcedit.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/recordpagehost.h"

#include <QAction>
#include <QMenu>

using namespace ostrel::articles;

namespace {

TGridColumn* AddColumn(TGridView* v, const char* name, const char* field, const QString& caption, bool editing)
{
    TGridColumn* c = v->CreateColumn(QString::fromLatin1(name), QString::fromLatin1(field));
    c->SetCaption(caption);
    c->SetEditing(editing);
    return c;
}

} // namespace

// The dataset members are copies of the model's pointers. Members are initialised in the order of
// their declaration, so model must stay declared before them in the class.
TfraPris::TfraPris(QWidget* parent)
    : TfraGeneric(parent), ui(new Ui::TfraPris), model(new TPrisModel(this)), memPris(model->memPris), qryPris(model->qryPris),
      qryPrisLand(model->qryPrisLand), memPrisLand(model->memPrisLand), qryPrisFakta(model->qryPrisFakta),
      qryVarekostpris(model->qryVarekostpris), qryPrishistorikk(model->qryPrishistorikk)
{
    model->setObjectName(QStringLiteral("PrisModel"));
    ui->setupUi(this);
    setObjectName(QStringLiteral("fraPriser"));

    TGridView* view = ui->viewPris;
    const auto column = AddColumn;
    column(view, "viewPrisPi_Navn", "Pi_Navn", QStringLiteral("Priskategori"), false);
    column(view, "viewPrisPrisUt", "PrisUt", QStringLiteral("Pris"), true);
    column(view, "viewPrisValuta", "Valuta", QStringLiteral("Valuta"), false);
    column(view, "viewPrisPS_Avanse", "PS_Avanse", QStringLiteral("DG %"), false);
    column(view, "viewPrisPS_DB", "PS_DB", QStringLiteral("DB"), false);
    column(ui->viewPrisLand, "viewPrisLandLand", "Land", QStringLiteral("Land"), false);
    column(ui->viewPrisLand, "viewPrisLandValuta", "Valuta", QStringLiteral("Valuta"), false);
    column(ui->viewPrisLand, "viewPrisLandDG", "DG", QStringLiteral("DG %"), false);
    column(ui->viewPrisLand, "viewPrisLandDB", "DB", QStringLiteral("DB"), false);

    // Calls RunGuarded directly because the handler needs the field from the signal; the handlers
    // without arguments are wrapped by Guarded instead.
    connect(memPris, &TDataSet::fieldChanged, this,
            [this](TField* field) { ostrel::ui::RunGuarded([this, field] { model->PriceFieldChanged(*field); }); });

    pmPris = new QMenu(this);
    pmPris->setObjectName(QStringLiteral("pmPris"));
    const auto add = [this](QMenu* menu, const char* name, const QString& caption, std::function<void()> run) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, ostrel::ui::Guarded(std::move(run)));
        return a;
    };
    add(pmPris, "pmiSettInnPriser", QStringLiteral("Sett inn prisene som mangler"), [this] { InsertPris(false); });
    add(pmPris, "pmiSettInnPriserAvrund", QStringLiteral("Sett inn prisene som mangler med avrunding"),
        [this] { InsertPris(true); });
    add(pmPris, "pmiOppdaterPriser", QStringLiteral("Oppdater alle prisene"), [this] { UpdatePris(false); });
    add(pmPris, "pmiAvrundPriser", QStringLiteral("Avrund prisene til nærmeste krone"), [this] { UpdatePris(true); });
    pmPris->addSeparator();
    add(pmPris, "pmiVisKalkulator", QStringLiteral("Vis kalkulator"), [this] { ShowCalculatorWindow(this); });
    add(pmPris, "pmiSorter", QStringLiteral("Sorter i opprinnelig rekkefølge"), [this] {
        ui->viewPris->SortBy(nullptr, Qt::AscendingOrder); // the user's sorting cleared
        model->LoadPriceList();
    });
    pmPris->addSeparator();
    add(pmPris, "pmiPsykologiskPris", QStringLiteral("Psykologisk pris matrise..."), [] { TfrmPsykologiskPris::Execute(); });
    ui->viewPris->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->viewPris, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmPris->popup(ui->viewPris->viewport()->mapToGlobal(p)); });

    pmKurs = new QMenu(this);
    pmKurs->setObjectName(QStringLiteral("pmKurs"));
    // The entries are made afresh whenever the menu is about to open, so they carry the rates the
    // model gives at that moment.
    connect(pmKurs, &QMenu::aboutToShow, this, [this] { BuildRateMenu(); });
    ui->edtKurs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->edtKurs, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmKurs->popup(ui->edtKurs->mapToGlobal(p)); });

    // Connected after setupUi, so page signals during the setup do not arrive here. The page's
    // grid is made before the datasets are opened; without an article the page is made but nothing
    // is loaded.
    connect(ui->pcPris, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] {
                MakePage(ui->pcPris->currentWidget());
                if (model->Vare())
                    OpenDataSets();
            }));
    ui->btnVisIWeb->setEnabled(false); // the retail web application is not part of this installation
}

TfraPris::~TfraPris() = default;

// The grids of "Valutakostpriser" and "Historiske priser" are made when their page is first
// shown; the cost prices they list are read with the prices whatever page shows.
void TfraPris::MakePage(QWidget* page)
{
    const auto grid = [page](QLayout* layout, const char* gridName, const char* viewName, TDataSet* dataSet) {
        auto* g = new TGrid(page, QString::fromLatin1(gridName));
        TGridView* v = g->AddView(QString::fromLatin1(viewName));
        v->SetDataSet(dataSet);
        layout->addWidget(g);
        return v;
    };
    // The view pointer doubles as the mark that the page is built: while it is null the page is
    // made, and later visits skip it. The builder captures local variables by reference, so it has
    // to run before MakePage returns.
    if (page == ui->tsValutakostpriser && !viewKostpris)
        ostrel::ui::BuildPageLate(page, [&](QWidget*) {
            viewKostpris = grid(ui->layKostpris, "cxgrKostpris", "viewKostpris", qryVarekostpris);
            AddColumn(viewKostpris, "viewKostprisPrisInn", "Vak_Prisinn", QStringLiteral("Pris inn"), true);
            AddColumn(viewKostpris, "viewKostprisKurs", "Vak_Kurs", QStringLiteral("Kurs"), true);
            AddColumn(viewKostpris, "viewKostprisToll", "Vak_Toll", QStringLiteral("Toll"), true);
            AddColumn(viewKostpris, "viewKostprisDiverse", "Vak_Diversekost", QStringLiteral("Diverse kost"), true);
            AddColumn(viewKostpris, "viewKostprisType", "Vakt_Navn", QStringLiteral("Kostpristype"), false);
            AddColumn(viewKostpris, "viewKostprisKostpris", "Vak_Kostpris", QStringLiteral("Kostpris"), false);
            AddColumn(viewKostpris, "viewKostprisValuta", "Vakt_Vu_ID", QStringLiteral("Valuta"), false);
        });
    else if (page == ui->tsHistorikk && !viewHistorikk)
        ostrel::ui::BuildPageLate(page, [&](QWidget*) {
            viewHistorikk = grid(ui->layHistorikk, "cxgrHistorikk", "viewHistorikk", qryPrishistorikk);
            AddColumn(viewHistorikk, "viewHistorikkKategori", "Pi_Navn", QStringLiteral("Priskategori"), false);
            AddColumn(viewHistorikk, "viewHistorikkPris", "Pris", QStringLiteral("Historisk pris"), false);
            AddColumn(viewHistorikk, "viewHistorikkBruker", "Bruker", QStringLiteral("Endret av"), false);
            // Only the day is shown. A null date gives an invalid QDateTime, whose toString is an
            // empty string, so the cell stays empty.
            AddColumn(viewHistorikk, "viewHistorikkDato", "Dato", QStringLiteral("Faset ut"), false)->OnGetDisplayText =
                [](const QVariant& v) { return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy")); };
        });
}

void TfraPris::Execute(TDataSet* vare)
{
    // The model must have the article before OpenDataSets below, which loads for the article set
    // here.
    model->SetVare(vare);
    // Execute can be called again with another dataset, so the former binding goes before the
    // fields are bound anew. On the first call the pointer is null and delete does nothing.
    delete FBinding;
    FBinding = new TDBBinding(vare, this);
    FBinding->Bind(ui->edtPrisInn, QStringLiteral("Va_PrisInn"));
    FBinding->Bind(ui->cbValuta, QStringLiteral("Va_Vu_ID"));
    FBinding->Bind(ui->edtToll, QStringLiteral("Va_Toll"));
    FBinding->Bind(ui->edtDiverse, QStringLiteral("Va_DiverseKost"));
    FBinding->Bind(ui->edtFastDG, QStringLiteral("Va_FastDekningsgrad"));
    FBinding->Bind(ui->edtSalgsprisPaaslag, QStringLiteral("Va_SalgsprisPaaslag"));
    FBinding->Bind(ui->edtKostpris, QStringLiteral("Va_KostPris"));
    OpenDataSets();
    // The tests run left to right, so the field is read only when the data module exists and its
    // settings dataset is open and holds a row. If one of them fails, SetReadOnly is not called.
    if (dmDataModul && dmDataModul->qrySpesialinnstillinger && dmDataModul->qrySpesialinnstillinger->Active() &&
        !dmDataModul->qrySpesialinnstillinger->IsEmpty() &&
        dmDataModul->qrySpesialinnstillinger->FieldByName(QStringLiteral("Sin_ReadOnly_On_RemoteUpdates"))->AsBoolean())
        SetReadOnly(this, true);
}

TDataSet* TfraPris::VareDataSet() const { return model->VareDataSet(); }

// Does nothing before Execute has set an article.
void TfraPris::Refresh()
{
    if (model->Vare())
        OpenDataSets();
}

void TfraPris::OpenDataSets()
{
    // The flag tells the model whether the history page is in front; as a page change also comes
    // through here, it is true once the user turns to that page. The facts are then shown without
    // being read afresh.
    model->OpenDataSets(ui->pcPris->currentWidget() == ui->tsHistorikk);
    ShowPurchaseFacts(false);
}

// Here the facts are read afresh, through the default argument, so that the panel follows the new
// cost price.
void TfraPris::CalculateCostPrice()
{
    model->CalculateCostPrice();
    ShowPurchaseFacts();
}

void TfraPris::PostChanges() { model->PostChanges(); }
bool TfraPris::PriceChanged() const { return model->PriceChanged(); }
void TfraPris::SavePrices() { model->SavePrices(); }
void TfraPris::CancelPriceChanges() { model->CancelPriceChanges(); }
void TfraPris::UpdateAllCostprices() { model->UpdateAllCostprices(); }
void TfraPris::InsertPris(bool roundIt) { model->InsertPris(roundIt); }
void TfraPris::UpdatePris(bool doRounding) { model->UpdatePris(doRounding); }
QString TfraPris::LocalCurrency() { return TPrisModel::LocalCurrency(); }
QString TfraPris::MainCurrency() { return TPrisModel::MainCurrency(); }

// These three fields are not among those bound in Execute, so a change in the data does not reach
// them by itself; code that alters the rate or the cost price has to call this afterwards.
void TfraPris::ShowPurchaseFacts(bool reopen)
{
    const TPurchaseFactTexts shown = model->PurchaseFacts(reopen);
    ui->edtKurs->setText(shown.Kurs);
    ui->edtFraktpaaslag->setText(shown.Fraktpaaslag);
    ui->edtVektetKostpris->setText(shown.VektetKostpris);
}

void TfraPris::BuildRateMenu()
{
    // Deletes the actions of the previous opening, so no pointer to one may be kept.
    pmKurs->clear();
    for (const TRateChoice& choice : model->RateChoices()) {
        QAction* a = pmKurs->addAction(choice.Caption);
        a->setObjectName(choice.Name);
        // The rate is copied into the handler because choice is gone by the time of the click. An
        // entry without a rate stays in the menu but does nothing.
        connect(a, &QAction::triggered, this, ostrel::ui::Guarded([this, rate = choice.Rate] {
                    if (rate) {
                        model->SetPurchaseRate(*rate);
                        ShowPurchaseFacts();
                    }
                }));
    }
}
