/*
 * Runs the line area of the order window, where the line grid can give way to a scanner-picking
 * frame or a matrix frame. The constructor builds the popup menu and the toolbar and moves the
 * grid into a panel beside the stock panel; the two frames are created in that panel when first
 * switched on. Toggled actions drive ShowScannerPicking and ShowMatrix, and the model's scrolled
 * signal reloads the frames for the order now current. The toolbar commands ask MatrixShown
 * whether to work on the matrix or on the dataset. Matrix changes are saved with the order, on
 * leaving the matrix, or before printing.
 */
#include "orderlinegrid.h"

#include "ordermodel.h"
#include "orderstockpanel.h"
#include "tfraordreplukkscanner.h"
#include "tfraordretekstil2.h"

#include "core/dialogs.h"
#include "core/statements.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>

namespace ostrel::orders {

using ostrel::ui::Guarded;

namespace {

// An article on more than one line of the order: the matrix shows it in one cell.
const TStatement kSammenslaas{{.Name = "OrderLineGrid.MatriseSammenslaas",
                               .SQL = "select l.Ol_Va_ID from Ordrelinje l where l.Ol_Or_ID = :Or_Id and l.Ol_Va_ID is "
                                      "distinct from (select i.In_Diverse_Va_ID from Innstillinger i limit 1) "
                                      "group by l.Ol_Va_ID having count(*) > 1 order by l.Ol_Va_ID limit 1",
                               .Params = {{"Or_Id", TParamType::Integer}}}};

} // namespace

// The grid must already sit in the given layout, since its position there decides where the
// toolbar and the new panel go.
TOrderLineGrid::TOrderLineGrid(QWidget* window, TOrderModel* model, QBoxLayout* layout, QWidget* grid, TGridView* view)
    : QObject(window), FWindow(window), FGrid(grid), FModel(model), FView(view)
{
    pmOrdrelinje = new QMenu(window);
    pmOrdrelinje->setObjectName(QStringLiteral("pmOrdrelinje"));
    const auto action = [window](QMenu* menu, const char* name, const char* caption, bool toggle = false) {
        auto* a = new QAction(QString::fromUtf8(caption), window);
        a->setObjectName(QString::fromLatin1(name));
        // Limits a shortcut to focus inside this window, so two open order windows do not compete
        // for the same key. An action made with a null menu is reached through the toolbar
        // instead.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setCheckable(toggle);
        window->addAction(a);
        if (menu)
            menu->addAction(a);
        return a;
    };
    OppdaterPriser = action(pmOrdrelinje, "OppdaterPriser", "Oppdater priser");
    pmiKopierRabattTilAlleLinjer = action(pmOrdrelinje, "pmiKopierRabattTilAlleLinjer", "Kopier rabatt til alle linjer");
    actiOppgiPrisValuta = action(pmOrdrelinje, "actiOppgiPrisValuta", "Oppgi pris i valuta");
    dxBtnSettLevertLikBestilt = action(pmOrdrelinje, "dxBtnSettLevertLikBestilt", "Sett levert lik bestilt antall");
    dxWarningOnNegBeholdning = action(pmOrdrelinje, "dxWarningOnNegBeholdning", "Vis advarsel når varen ikke er på lager", true);
    pmiGrupperSesong = action(pmOrdrelinje, "pmiGrupperSesong", "Gruppèr linjene på sesong", true);
    // Administrators arrange the line grid's columns for everybody's layout.
    pmiTilpassKolonner = action(pmOrdrelinje, "pmiTilpassKolonner", "Tilpass kolonner...");
    actiNew = action(nullptr, "actiNew", "Ny");
    actiDelete = action(nullptr, "actiDelete", "Slett");
    actiFirst = action(nullptr, "actiFirst", "Første");
    actiLast = action(nullptr, "actiLast", "Siste");
    actiPlukkMedScanner = action(nullptr, "actiPlukkMedScanner", "Plukk med scanner", true);
    // The window's own toggle when it has one (it keeps its state per user).
    actiMatrise = window->findChild<QAction*>(QStringLiteral("actiMatrise"));
    // Reusing the window's action keeps one toggle for both; a second one could show another state
    // than the matrix has.
    if (!actiMatrise)
        actiMatrise = action(nullptr, "actiMatrise", "Matrise", true);

    // Binds an action to a member function of the line rules. The rules object is fetched at each
    // trigger, as it may be null, and nothing happens without an open order that has a row.
    const auto linjekommando = [this](QAction* a, void (TOrdrelinjeRegler::*kommando)()) {
        connect(a, &QAction::triggered, this, Guarded([this, kommando] {
                    if (FModel->LineRules() && FModel->Ordre->Active() && !FModel->Ordre->IsEmpty())
                        (FModel->LineRules()->*kommando)();
                }));
    };
    linjekommando(OppdaterPriser, &TOrdrelinjeRegler::OppdaterPriser);
    linjekommando(pmiKopierRabattTilAlleLinjer, &TOrdrelinjeRegler::KopierRabattTilAlleLinjer);
    linjekommando(actiOppgiPrisValuta, &TOrdrelinjeRegler::OppgiPrisIValuta);
    linjekommando(dxBtnSettLevertLikBestilt, &TOrdrelinjeRegler::SettLevertLikBestilt);
    connect(pmiGrupperSesong, &QAction::toggled, this, Guarded([this](bool on) { GroupBySeason(on); }));
    connect(pmiTilpassKolonner, &QAction::triggered, this, Guarded([this] { FView->CustomizeColumns(); }));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is the viewport, not the view, that maps
    // it to the screen.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pmOrdrelinje->popup(FView->viewport()->mapToGlobal(p)); });

    auto* tbOrdrelinje = new QToolBar(window);
    tbOrdrelinje->setObjectName(QStringLiteral("tbOrdrelinje"));
    tbOrdrelinje->addActions({actiNew, actiDelete, actiFirst, actiLast});
    tbOrdrelinje->addSeparator();
    tbOrdrelinje->addAction(actiMatrise);
    tbOrdrelinje->addAction(actiPlukkMedScanner);
    connect(actiMatrise, &QAction::toggled, this, Guarded([this](bool on) { ShowMatrix(on); }));
    // Before the matrix exists there is nothing to set; ShowMatrix copies the toggle's state each
    // time the matrix is switched on.
    connect(dxWarningOnNegBeholdning, &QAction::toggled, this, [this](bool on) {
        if (FrameOrdreTekstil2)
            FrameOrdreTekstil2->fWarningOnInsufficentStock = on;
    });
    connect(actiPlukkMedScanner, &QAction::toggled, this, Guarded([this](bool on) { ShowScannerPicking(on); }));
    // Follows the change of order. A hidden scanner frame gets its lines but not its modes, which
    // ShowScannerPicking sets before showing it. A hidden matrix is not loaded at all, because
    // ShowMatrix loads it when it is switched on.
    connect(model, &TOrderModel::scrolled, this, Guarded([this] {
                if (fraPlukkScanner && fraPlukkScanner->isVisible()) {
                    // The order shown now may be another kind of warehouse order.
                    fraPlukkScanner->SetEwcsReplenishMode(FModel->EwcsReplenishMode());
                    fraPlukkScanner->SetEwcsAutoPickMode(FModel->HasOrder() && FModel->Value("AutoPlukk").toBool());
                }
                if (fraPlukkScanner)
                    fraPlukkScanner->Load();
                if (MatrixShown())
                    FrameOrdreTekstil2->LoadOrder(FModel->HasOrder() ? FModel->Value("Or_ID").toInt() : -1);
            }));
    layout->insertWidget(layout->indexOf(grid), tbOrdrelinje);
    TDataSet* lines = model->Ordrelinje;
    // While the matrix shows, the four commands work on its rows.
    const auto matriserad = [this](int rad) {
        FrameOrdreTekstil2->viewData->setCurrentCell(rad < 0 ? FrameOrdreTekstil2->NewRow() : rad, 0);
    };
    connect(actiNew, &QAction::triggered, this, Guarded([this, lines, matriserad] {
                if (MatrixShown()) {
                    matriserad(-1);
                    return;
                }
                lines->Append();
                FocusArticleCell(); // a new line starts with its article
            }));
    connect(actiDelete, &QAction::triggered, this,
            Guarded([this, lines] { MatrixShown() ? FrameOrdreTekstil2->DeleteCurrentRow() : lines->Delete(); }));
    connect(actiFirst, &QAction::triggered, this, Guarded([this, lines, matriserad] { MatrixShown() ? matriserad(0) : lines->First(); }));
    connect(actiLast, &QAction::triggered, this, Guarded([this, lines, matriserad] { MatrixShown() ? matriserad(-1) : lines->Last(); }));

    // The grid and the stock panel side by side where the grid was.
    StockPanel = new TOrderStockPanel(model, window);
    auto* linjer = new QWidget(window);
    linjer->setObjectName(QStringLiteral("pnlOrdrelinjer"));
    // From here the grid's parent is this panel and the parent's layout is a box layout.
    // ShowScannerPicking and ShowMatrix rely on that when they cast the layout and insert their
    // frames at index 0.
    auto* rad = new QHBoxLayout(linjer);
    rad->setContentsMargins(0, 0, 0, 0);
    // Position and stretch are read before the grid is taken out, and after the toolbar went in. A
    // grid first at index 2 is at 3 once the toolbar has taken 2, and the panel then goes in at 3
    // with the same stretch.
    const int plass = layout->indexOf(grid);
    const int strekk = layout->stretch(plass);
    layout->removeWidget(grid);
    rad->addWidget(grid, 1);
    rad->addWidget(StockPanel);
    layout->insertWidget(plass, linjer, strekk);
}

// Swaps the line grid for the scanner frame and back. The frame is built and wired once, on the
// first switch on; its modes and lines are refreshed on each later one.
void TOrderLineGrid::ShowScannerPicking(bool on)
{
    if (on && !fraPlukkScanner) {
        fraPlukkScanner = CreateFrame<TfraOrdrePlukkScanner>(FGrid->parentWidget());
        fraPlukkScanner->Ordrelinje = FModel->Ordrelinje;
        static_cast<QBoxLayout*>(FGrid->parentWidget()->layout())->insertWidget(0, fraPlukkScanner, 1);
        fraPlukkScanner->Initialize(FModel->PackQuantities());
        if (const QAction* tomReol = FWindow->findChild<QAction*>(QStringLiteral("dxBtnUthevTomReolVare")))
            fraPlukkScanner->MarkEmptyLocation = tomReol->isChecked();
        fraPlukkScanner->viewMain->SetPopupMenu(pmOrdrelinje);
        fraPlukkScanner->ParentForm = FWindow;
        // The window's handler is looked up at the click, so it may be assigned after the frame
        // has been created.
        fraPlukkScanner->OnEmptyLocationClick = [this] {
            if (OnEmptyLocationClick)
                OnEmptyLocationClick();
        };
        if (const QWidget* main = FWindow->window())
            fraPlukkScanner->viewMain->setStyleSheet(main->styleSheet());
        if (QAction* skjul = FWindow->findChild<QAction*>(QStringLiteral("actiSkjulOrdredetaljer")))
            fraPlukkScanner->OnHideDetails = [skjul] { skjul->trigger(); };
    }
    // Switching off before the frame was ever made leaves the grid as it is.
    if (!fraPlukkScanner)
        return;
    FGrid->setVisible(!on);
    fraPlukkScanner->setVisible(on);
    if (!on)
        return;
    fraPlukkScanner->SetEwcsReplenishMode(FModel->EwcsReplenishMode());
    fraPlukkScanner->SetEwcsAutoPickMode(FModel->Ordre->Active() && !FModel->Ordre->IsEmpty() && FModel->Value("AutoPlukk").toBool());
    fraPlukkScanner->Load();
    // The storage-box column as the line grid shows it.
    if (const TGridColumn* boks = FView->ColumnByFieldName(QStringLiteral("Lagerkasse")))
        if (TGridColumn* egen = fraPlukkScanner->viewMain->ColumnByFieldName(QStringLiteral("Lagerkasse")))
            egen->SetVisible(boks->Visible());
    fraPlukkScanner->teStrekkode->setFocus();
    // With the old text selected, the next scanned code replaces it instead of being added to it.
    fraPlukkScanner->teStrekkode->selectAll();
}

// Both tests are needed: the toggle can be down before the frame exists, and the frame is kept
// after the toggle goes up.
bool TOrderLineGrid::MatrixShown() const
{
    return FrameOrdreTekstil2 && actiMatrise->isChecked();
}

// Switches between grid and matrix, and can refuse to switch on: when the user declines the
// merging of lines or when loading fails. Switching off saves pending changes and reads the lines
// and totals again if the save succeeded.
void TOrderLineGrid::ShowMatrix(bool on)
{
    if (on && !FrameOrdreTekstil2) {
        // The matrix is created on the connection the order lines use.
        FrameOrdreTekstil2 = CreateFrame<TfraOrdreTekstil2>(FGrid->parentWidget(), FModel->Ordrelinje->ConnectionName());
        static_cast<QBoxLayout*>(FGrid->parentWidget()->layout())->insertWidget(0, FrameOrdreTekstil2, 1);
        // A closed order keeps its lines (offers stay open).
        FrameOrdreTekstil2->OnBeforeSave = [this] {
            if (!FModel->OrdreLaast())
                return true;
            ShowWarning(QStringLiteral("Endringer i ordrematrisen vil ikke lagres fordi ordren er effektuert"));
            return false;
        };
        // An edit of the matrix edits the order, which takes its lock.
        FrameOrdreTekstil2->OnChange = [this] { FModel->IntoEdit(); };
        // The stock panel shows the focused size's article.
        FrameOrdreTekstil2->OnVa_IdChange = [this](const QString& vaId) {
            if (!vaId.isEmpty())
                StockPanel->Read(vaId);
        };
        // What was typed in the matrix is saved with the order, before the order is read again.
        FModel->SaveWithOrder.append([this](int orId) {
            if (MatrixShown() && FrameOrdreTekstil2->Modified() && FrameOrdreTekstil2->OrId() == orId)
                FrameOrdreTekstil2->Save(false);
        });
        // Kept hidden until the checks below have passed.
        FrameOrdreTekstil2->hide();
    }
    if (!FrameOrdreTekstil2)
        return;
    if (on && FModel->HasOrder()) {
        // Finds the lowest article id that stands on more than one line, leaving out the article
        // named in the settings, which may repeat. With article A on two lines and B on one, the
        // answer is A; an empty id means no question is needed.
        const QString vaId = kSammenslaas.Open({{QStringLiteral("Or_Id"), FModel->Value("Or_ID").toInt()}}, FModel->Ordrelinje->ConnectionName())
                                 ->FieldByName(QStringLiteral("Ol_Va_ID"))
                                 ->AsString();
        if (!vaId.isEmpty() &&
            !Confirm(QStringLiteral("Hvis du viser denne ordren i matrisevisning, så vil en eller flere varelinjer bli slått sammen "
                                    "(bl.a. varenr: %1). Er du sikker på at du vil fortsette likevel?")
                         .arg(vaId))) {
            // Raising the toggle calls ShowMatrix again with false, which brings the grid back.
            // The return then stops this outer call from hiding the grid after all. The failed
            // load below leaves in the same way.
            actiMatrise->setChecked(false);
            return;
        }
    }
    if (on) {
        FrameOrdreTekstil2->fWarningOnInsufficentStock = dxWarningOnNegBeholdning->isChecked();
        try {
            FrameOrdreTekstil2->LoadOrder(FModel->HasOrder() ? FModel->Value("Or_ID").toInt() : -1);
        } catch (const std::exception& e) {
            actiMatrise->setChecked(false);
            ShowError(QStringLiteral("Denne ordren mangler data for å vise den i matrise visning (%1)").arg(QString::fromUtf8(e.what())));
            return;
        }
        // Set after every load, since the matrix may have been locked or open for the order shown
        // before.
        FrameOrdreTekstil2->SetEnableEdit(!FModel->OrdreLaast());
    } else if (FrameOrdreTekstil2->Modified() && FrameOrdreTekstil2->Save(false)) {
        FModel->Ordrelinje->Refresh();
        FModel->RefreshTotals();
    }
    FGrid->setVisible(!on);
    FrameOrdreTekstil2->setVisible(on);
}

void TOrderLineGrid::SaveMatrixBeforePrint()
{
    // The tests run from left to right: without a frame or changes nothing is saved, and the lines
    // are read again only after a successful save.
    if (FrameOrdreTekstil2 && FrameOrdreTekstil2->Modified() && FrameOrdreTekstil2->Save(true))
        FModel->Ordrelinje->Refresh();
}

void TOrderLineGrid::SearchArticle(const QString& text)
{
    // The cell is made current before the search gets the view, so the search starts from the
    // article column.
    FocusArticleCell();
    TApplicationContext::Instance().MainServices().VareSearch(FView, text);
}

void TOrderLineGrid::FocusArticleCell()
{
    const QModelIndex current = FView->currentIndex();
    // Row 0 serves just to find the column number; the current row is kept. With the cursor in row
    // 4 and the article in column 1, the cell becomes row 4, column 1. In an empty grid only the
    // focus moves.
    const QModelIndex article = FView->RowsIndex(0, QStringLiteral("Ol_Va_ID"));
    if (current.isValid() && article.isValid())
        FView->setCurrentIndex(current.siblingAtColumn(article.column()));
    FView->setFocus();
}

// A new line needs a saved order with its lines open, while delete, first and last also need at
// least one line.
void TOrderLineGrid::UpdateCommands()
{
    const bool lagret = FModel->HasOrder();
    const bool linjer = lagret && FModel->Ordrelinje->Active() && !FModel->Ordrelinje->IsEmpty();
    actiNew->setEnabled(lagret && FModel->Ordrelinje->Active());
    for (QAction* a : {actiDelete, actiFirst, actiLast})
        a->setEnabled(linjer);
}

// "Pris" may be hidden by the user's layout or by a right.
void TOrderLineGrid::ShowCurrencyColumns()
{
    const TGridColumn* pris = FView->ColumnByFieldName(QStringLiteral("Ol_Pris"));
    const TField* prisFelt = FModel->Ordrelinje->FindField(QStringLiteral("Ol_Pris"));
    // The column's own visibility decides. Without a column the field's does, and without either
    // the price counts as visible.
    FModel->ShowCurrencyColumns(pris ? pris->Visible() : !prisFelt || prisFelt->Visible);
    TGridColumn* valutapris = FView->ColumnByFieldName(QStringLiteral("Ol_ValutaPris"));
    const int sum = FView->Columns().indexOf(FView->ColumnByFieldName(QStringLiteral("ValutaLinjeSum")));
    // A missing sum column gives index -1 and nothing moves. With the sum at 7 and the currency
    // price at 9, the price moves to 7 and so stands before the sum; a price already before it
    // stays.
    if (valutapris && sum >= 0 && FView->Columns().indexOf(valutapris) > sum)
        FView->MoveColumn(valutapris, sum);
    FView->viewport()->update();
}

void TOrderLineGrid::ShowCommissionColumns()
{
    // Repaints only when the model answers true.
    if (FModel->ShowCommissionColumns())
        FView->viewport()->update();
}

// Collecting replaces whatever grouping there was with the order number alone and opens all
// groups. Switching it off removes just that column, and the earlier grouping does not come back.
void TOrderLineGrid::GroupByOrder(bool collected)
{
    TGridColumn* ordre = FView->ColumnByFieldName(QStringLiteral("Ol_Or_ID"));
    if (!ordre)
        return;
    if (collected) {
        FView->SetGroupColumns({ordre});
        FView->FullExpand();
    } else if (FView->GroupColumns().contains(ordre)) {
        FView->Ungroup(ordre);
    }
}

void TOrderLineGrid::GroupBySeason(bool on)
{
    GroupByField(FView, QStringLiteral("Sesong"), on);
}

// Adds or removes one group column and leaves the others alone. It does nothing if the view lacks
// the column or if the grouping already is as asked, so repeated calls are harmless.
void GroupByField(TGridView* view, const QString& fieldName, bool on)
{
    TGridColumn* c = view->ColumnByFieldName(fieldName);
    if (!c)
        return;
    QList<TGridColumn*> grupper = view->GroupColumns();
    if (on && !grupper.contains(c)) {
        // The column goes last in the list, inside the groups already there: grouped on season,
        // adding article group gives article groups within each season.
        view->SetGroupColumns(grupper << c);
        view->FullExpand();
    } else if (!on && grupper.contains(c)) {
        view->Ungroup(c);
    }
}

} // namespace ostrel::orders
