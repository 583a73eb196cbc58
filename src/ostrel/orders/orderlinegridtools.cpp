/*
 * Connects the order's line grid to its handlers: the constructor makes the menu actions, hangs
 * callbacks for drawing, filtering and dropping on the view, and installs this object as event
 * filter. After that the work is started by signals and events. Focus and mouse presses lead to
 * EnterGrid, a digit or double click in the price column to PrisInklMva, and a drop to Drop, which
 * itself goes through EnterGrid. Drawing and filtering read lines by record number, while the
 * commands mostly act on the dataset's current line. TOrderLineGrid must be built first, since its
 * menu and stock panel are used at once.
 */
#include "orderlinegridtools.h"

#include "orderlinegrid.h"
#include "orderlinegridrules.h"
#include "orderlinepicture.h"
#include "ordermodel.h"
#include "orderstockpanel.h"
#include "ordrestatus.h"
#include "tfraordreplukkscanner.h"
#include "tfrmprisinklmva.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/uiutilities.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

namespace ostrel::orders {

using ostrel::ui::Guarded;

namespace {

// Shared by the test for showing the menu entry and the call that opens the window, so both use
// the same name.
const QString kLeverandorForm = QStringLiteral("TLeverandorForm");

// The bookings of a line with their length in whole minutes.
const char* const kBookingSql = R"(select b.Boo_Id, b.Boo_Ol_Id, b.Boo_Fra, b.Boo_Til,
       (extract(epoch from date_trunc('minute', b.Boo_Til) - date_trunc('minute', b.Boo_Fra)) / 60)::integer as Varighet
  from Boo_Booking b
 where b.Boo_Ol_Id = :Ol_ID
 order by b.Boo_Fra, b.Boo_Id)";
// The left join keeps a gift card in the list, with an empty name, when its article is not found.
const char* const kGavekortSql = R"(select g.Bga_Id, g.Bga_Ol_Id, g.Bga_Ga_Id, g.Bga_Va_Id, v.Va_Navn
  from Boo_Gavekort g
  left join Vare v on v.Va_ID = g.Bga_Va_Id
 where g.Bga_Ol_Id = :Ol_ID
 order by g.Bga_Id)";

// Sets flag for the lifetime of the scope.
struct TFlagg {
    // The destructor sets the flag to false, also when an exception leaves the scope. It does not
    // restore an earlier value, so nested use on one flag would clear it too early; EnterGrid
    // therefore tests the flag before making one.
    explicit TFlagg(bool& flag) : F(flag) { F = true; }
    ~TFlagg() { F = false; }
    bool& F;
};

// Reads a cell by zero-based record number without moving the current line, which drawing and
// filtering must not do. A missing column or a record out of range gives a null value, which the
// line rules take as not marked and no fee.
QVariant Felt(const TDataSet* d, int record, const char* navn)
{
    const TField* f = d->FindField(QString::fromLatin1(navn));
    return f && f->Index() >= 0 && record >= 0 && record < d->RecordCount() ? d->CellValue(record, f->Index()) : QVariant();
}

} // namespace

TOrderLineGridTools::TOrderLineGridTools(QWidget* window, TOrderModel* model, TOrderLineGrid* lines, TGridView* view,
                                         QAction* uthevTomReol, QAction* miljogebyr)
    : QObject(window), FWindow(window), FModel(model), FLines(lines), FView(view), FUthevTomReol(uthevTomReol), FMiljogebyr(miljogebyr)
{
    QMenu* menu = lines->pmOrdrelinje;
    // Each action is added to the window as well as the menu, because rights and shortcuts look
    // for it among the window's actions.
    const auto action = [window, menu](const char* name, const char* caption, bool toggle = false) {
        auto* a = new QAction(QString::fromUtf8(caption), window);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(toggle);
        window->addAction(a);
        menu->addAction(a);
        return a;
    };
    menu->addSeparator();
    pmiAapneVare = action("pmiAapneVare", "Åpne vare");
    pmiAapneLeverandor = action("pmiAapneLeverandor", "Åpne leverandør");
    pmiSubOrder = action("pmiSubOrder", "Opprinnelig ordre");
    pmiGaaTilSamlefaktura = action("pmiGaaTilSamlefaktura", "Gå til samlefaktura for denne ordre...");
    menu->addSeparator();
    pmiGrupperOpprinnelsesland = action("pmiGrupperOpprinnelsesland", "Gruppèr linjene på opprinnelsesland", true);
    pmiGrupperSortimentskategori = action("pmiGrupperSortimentskategori", "Gruppèr linjene på sortimentskategori", true);
    pmiAlltidvisnylinje = action("pmiAlltidvisnylinje", "Alltid vis ny linje", true);
    menu->addAction(miljogebyr);
    actiSok = new QAction(QStringLiteral("Søk"), window);
    // The object name differs from the member's name; a lookup by name has to use this one.
    actiSok->setObjectName(QStringLiteral("actiSokVare"));
    window->addAction(actiSok);
    // The toolbar is found by its object name. Without it, the search still exists as an action of
    // the window.
    if (auto* tb = window->findChild<QToolBar*>(QStringLiteral("tbOrdrelinje"))) {
        tb->addAction(actiSok);
        tb->addAction(uthevTomReol);
    }

    connect(menu, &QMenu::aboutToShow, this, [this] { PopupShown(); });
    connect(pmiAapneVare, &QAction::triggered, this, Guarded([this] { AapneVare(); }));
    connect(pmiAapneLeverandor, &QAction::triggered, this, Guarded([this] {
                if (const std::optional<int> le = FModel->IntValue("Or_Le_Id"))
                    TApplicationContext::Instance().MDILocate(kLeverandorForm, *le);
            }));
    // Opens the order the line itself belongs to, by its Ol_Or_ID. Or_Or_Id only decides, in
    // PopupShown, whether the entry is visible.
    connect(pmiSubOrder, &QAction::triggered, this, Guarded([this] {
                const TDataSet* l = FModel->Ordrelinje;
                if (l->Active() && !l->IsEmpty())
                    TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"),
                                                              l->FieldByName(QStringLiteral("Ol_Or_ID"))->Value());
            }));
    connect(pmiGaaTilSamlefaktura, &QAction::triggered, this, Guarded([this] { GaaTilSamlefaktura(); }));
    // The field name is captured by value because the handler outlives the loop; it points to a
    // string literal, so it stays valid.
    for (const auto& [a, felt] : {std::pair(pmiGrupperOpprinnelsesland, "Opprinnelsesland"),
                                  std::pair(pmiGrupperSortimentskategori, "Sortimentskategori")})
        connect(a, &QAction::toggled, this,
                Guarded([this, felt = felt](bool on) { GroupByField(FView, QString::fromLatin1(felt), on); }));
    connect(pmiAlltidvisnylinje, &QAction::toggled, this, [this](bool on) { FView->SetAppendPastLastRow(on); });
    // The search writes the chosen article into the grid's current cell: the line's article
    // cell, whichever cell the user stood in, so that the article's rules run.
    connect(actiSok, &QAction::triggered, this, Guarded([this] {
                // The article needs a line to go into, so an order without lines gets one before
                // the search starts.
                TDataSet* l = FModel->Ordrelinje;
                if (l->Active() && l->IsEmpty())
                    l->Append();
                FLines->SearchArticle(QString());
            }));

    // Drawing: the focused line bold, lines with an empty picking location red while marked.
    FView->OnGetRecordStyle = [this](int record) {
        const TDataSet* l = FModel->Ordrelinje;
        // RecNo counts from 1 and record from 0: with RecNo 3, record 2 is bold. The dataset's
        // current line decides this, not the view's selection.
        const TLinjeStil stil = LinjeStil(record == l->RecNo() - 1, FUthevTomReol->isChecked(), Felt(l, record, "TomPlukkReol"));
        return TGridView::TRecordStyle{.Foreground = stil.Rod ? QColor(Qt::red) : QColor(), .Bold = stil.Fet};
    };
    // Bold follows the current line, so the row just left and the row entered both need
    // repainting.
    connect(model->Ordrelinje, &TDataSet::currentChanged, this, [this] { FView->viewport()->update(); });
    connect(uthevTomReol, &QAction::toggled, this, [this](bool on) {
        FView->viewport()->update();
        // The scanner frame is made on first use and is null until then, so only an existing frame
        // is told here.
        if (FLines->fraPlukkScanner) {
            FLines->fraPlukkScanner->MarkEmptyLocation = on;
            FLines->fraPlukkScanner->viewMain->viewport()->update();
        }
    });

    // The environmental fee in a column of its own hides the fee lines; a line that cannot
    // be read is shown.
    FView->OnFilterRecord = [this](int record) {
        bool vis = true;
        ostrel::ui::RunGuarded([&] {
            // The column's visibility decides, not the state of the action. Whoever changes the
            // visibility must refilter afterwards.
            const TGridColumn* kolonne = FView->ColumnByFieldName(QStringLiteral("Miljogebyr"));
            const TDataSet* l = FModel->Ordrelinje;
            vis = VisLinjeMedMiljogebyr(kolonne && kolonne->Visible(), Felt(l, record, "Vg_Miljogebyr"), Felt(l, record, "Ol_Hoved_Ol_ID"));
        });
        return vis;
    };
    connect(miljogebyr, &QAction::toggled, this, Guarded([this](bool on) { VisMiljogebyrKolonne(on); }));
    // Runs whenever the view has created its columns, because visibility and the editor factory
    // are set on the column objects and have to be set again on new ones.
    connect(FView, &TGridView::ColumnsCreated, this, [this] {
        if (TGridColumn* c = FView->ColumnByFieldName(QStringLiteral("Miljogebyr")))
            c->SetVisible(FMiljogebyr->isChecked());
        // The location's button tells the article's last pick; the cell itself is not typed in.
        if (TGridColumn* lok = FView->ColumnByFieldName(QStringLiteral("Lokasjon"))) {
            // Editing has to be on for the cell to get an editor at all, and the button lives in
            // that editor. The line edit is made read-only instead.
            lok->SetEditing(true);
            lok->CreateEditor = [this](QWidget* parent) {
                auto* e = new QLineEdit(parent);
                e->setReadOnly(true);
                e->setProperty("readOnlyEditor", true);
                QAction* knapp = e->addAction(FView->style()->standardIcon(QStyle::SP_FileDialogInfoView), QLineEdit::TrailingPosition);
                knapp->setObjectName(QStringLiteral("btnSistePlukk"));
                knapp->setToolTip(QStringLiteral("Siste plukk fra denne lokasjon"));
                connect(knapp, &QAction::triggered, this, Guarded([this] { SistePlukk(); }));
                return e;
            };
        }
    });

    FView->SetDropHandler([this](TGridView* source, bool drop) {
        // Stays false if Drop throws, so a failed drop is reported as not accepted.
        bool ok = false;
        ostrel::ui::RunGuarded([&] { ok = Drop(source, drop); });
        return ok;
    });
    // Both objects are watched because Qt delivers keys and focus to the view, but mouse events to
    // its viewport.
    FView->installEventFilter(this);
    FViewport = FView->viewport();
    FViewport->installEventFilter(this);

    // The article picture under the stock panel.
    TOrderStockPanel* panel = lines->StockPanel;
    Bilde = new TOrderLinePicture(model, panel->VisBildeCheckBox, panel);
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) {
        // The row count is read before the picture is added and so names the first row below the
        // existing ones. The stretch then gives the picture the spare height.
        const int rad = grid->rowCount();
        grid->addWidget(Bilde, rad, 0, 1, grid->columnCount());
        grid->setRowStretch(rad, 1);
    }
}

void TOrderLineGridTools::SetupBooking(bool installed)
{
    // A query that already exists means the pages are built, so a second call adds nothing.
    if (!installed || qryBooking)
        return;
    auto* pages = new QTabWidget(FWindow);
    pages->setObjectName(QStringLiteral("pcLinjeDetaljer"));
    // One page per level: its query follows the current line.
    const auto nivaa = [this, pages](const char* navn, const char* sql, const char* tekst,
                                     const QList<std::pair<const char*, const char*>>& kolonner, TGridView*& view) {
        TDataSet* data = BuildDataSet(FWindow, {.Name = QString::fromLatin1(navn), .SQL = QString::fromLatin1(sql),
                                                .Master = QStringLiteral("Ordrelinje"), .MasterFields = {QStringLiteral("Ol_ID")}});
        // Adding 3 skips the "qry" prefix: "qryBooking" gives "cxgBooking" and "viewBooking". A
        // name passed in must therefore start with a prefix of three letters.
        auto* grid = new TGrid(pages, QStringLiteral("cxg") + QString::fromLatin1(navn + 3));
        view = grid->AddView(QStringLiteral("view") + QString::fromLatin1(navn + 3));
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->AddColumns(kolonner);
        view->SetDataSet(data);
        pages->addTab(grid, QString::fromLatin1(tekst));
        return data;
    };
    qryBooking = nivaa("qryBooking", kBookingSql, "Booking detaljer", {{"Boo_Fra", "Fra"}, {"Boo_Til", "Til"}, {"Varighet", "Ant. minutter"}},
                       viewBooking);
    qryBoo_Gavekort = nivaa("qryBoo_Gavekort", kGavekortSql, "Gavekort detaljer",
                            {{"Bga_Ga_Id", "Gavekortnr."}, {"Bga_Va_Id", "Varenummer"}, {"Va_Navn", "Varenavn"}}, viewBoo_Gavekort);
    pages->setMaximumHeight(140);
    // Under the lines and their stock panel.
    QWidget* linjer = FLines->StockPanel->parentWidget();
    // The stock panel's parent holds the lines and the panel together; the pages go directly after
    // it in the surrounding layout.
    if (auto* lay = qobject_cast<QBoxLayout*>(linjer->parentWidget()->layout()))
        lay->insertWidget(lay->indexOf(linjer) + 1, pages);
    // The lines may already be open when the pages are made. The detail queries are then opened at
    // once; otherwise they are left closed here.
    if (FModel->Ordrelinje->Active()) {
        qryBooking->Open();
        qryBoo_Gavekort->Open();
    }
}

void TOrderLineGridTools::EnterGrid()
{
    // A focus or mouse event that arrives while an earlier call is still saving or appending
    // returns here, so the order is not posted twice and no second line is added.
    if (FEntering || !FModel->Ordre->Active() || FModel->OrdreLaast())
        return;
    TFlagg inne(FEntering);
    if (!FLines->StockPanel->Enabled)
        FLines->StockPanel->Enable();
    if (FModel->Inserting()) {
        // A line needs a saved order to belong to, so the order is posted first and then put back
        // into edit. If that fails, OnEnterFailed runs before the exception goes on, and the code
        // that appends a line is not reached.
        try {
            FModel->Ordre->Post();
            FModel->IntoEdit();
        } catch (...) {
            if (OnEnterFailed)
                OnEnterFailed();
            throw;
        }
    }
    TDataSet* l = FModel->Ordrelinje;
    // The browse test keeps a line that is already being entered from being followed by another.
    if (FModel->HasOrder() && l->Active() && l->IsEmpty() && l->State() == TDataSetState::dsBrowse)
        l->Append();
}

bool TOrderLineGridTools::PrisInklMvaKolonne() const
{
    const TGridColumn* c = FView->FindColumnOfIndex(FView->currentIndex());
    return c && c->FieldName().compare(QLatin1String("PrisInklMva"), Qt::CaseInsensitive) == 0;
}

void TOrderLineGridTools::PrisInklMva()
{
    TDataSet* l = FModel->Ordrelinje;
    if (!l->Active() || l->IsEmpty())
        return;
    // Checked before the dialog opens, so the user does not type a price that cannot be stored.
    if (FModel->OrdreLaast()) {
        ShowInformation(kOrdrelinjeLaastTekst);
        return;
    }
    TfrmPrisInklMva dlg(FWindow);
    if (!dlg.Execute(l->FieldByName(QStringLiteral("Ol_Mvasats"))->AsCurrency(), l->FieldByName(QStringLiteral("PrisInklMva"))->AsCurrency()))
        return;
    // A line already being edited or inserted keeps its state. The Post below then saves that
    // line's other pending changes together with the price.
    if (l->State() == TDataSetState::dsBrowse)
        l->Edit();
    // The dialog's rate and its price without VAT are what is stored; the PrisInklMva field is
    // only read, as the dialog's starting value.
    l->FieldByName(QStringLiteral("Ol_Mvasats"))->SetAsCurrency(dlg.MvaSats());
    l->FieldByName(QStringLiteral("Ol_Pris"))->SetAsCurrency(dlg.GetPrisEksMva());
    l->Post();
}

void TOrderLineGridTools::SistePlukk()
{
    const TDataSet* l = FModel->Ordrelinje;
    if (!l->Active() || l->IsEmpty())
        return;
    const QString vaId = l->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString().trimmed();
    if (vaId.isEmpty())
        return;
    // The full qualification is needed: inside the class the plain name finds this method, which
    // takes no arguments, and not the function that asks the database.
    ShowInformation(SistePlukkTekst(ostrel::orders::SistePlukk(vaId, l->ConnectionName())));
}

bool TOrderLineGridTools::Drop(TGridView* source, bool drop)
{
    TDataSet* l = FModel->Ordrelinje;
    TField* vare = l->Active() ? l->FindField(QStringLiteral("Ol_Va_ID")) : nullptr;
    // Refuses the drop when the lines are closed, when there is no source, and when the grid's own
    // rows are dragged back onto it.
    if (!vare || !source || source == FView)
        return false;
    // While the user is still dragging, only the question is answered; nothing below this point
    // runs and the order is untouched.
    if (!drop)
        return DragDropFieldValue(vare, source, false, true, false, true);
    // The lines come in one after the other without the order saved or the sums read for each.
    FModel->bOrdrelinjeIsDragDropping = true;
    FView->setUpdatesEnabled(false);
    FView->BeginUpdate();
    // Runs on each way out, exceptions included; otherwise a failed drop would leave the grid
    // frozen and the model still in its dropping state.
    const auto resume = qScopeGuard([this] {
        FView->EndUpdate();
        FView->setUpdatesEnabled(true);
        FModel->bOrdrelinjeIsDragDropping = false;
        // Comes after the flag is cleared, since the sums are not read while it is set. The call
        // is guarded because an exception leaving a scope guard's destructor would end the
        // program.
        ostrel::ui::RunGuarded([this] { FModel->RefreshTotals(); });
    });
    // Saves pending changes on an existing order. An order still being registered is left to
    // EnterGrid, which posts it and reports a failure through OnEnterFailed.
    if (FModel->Editing() && !FModel->Inserting())
        FModel->Ordre->Post();
    EnterGrid();
    const bool ok = DragDropFieldValue(vare, source, true, true, false, true);
    // The last dropped line may still be in edit and has to be finished before the order is
    // posted.
    l->CheckBrowseMode();
    // The order once, for what the new lines change on it (freight).
    if (FModel->HasOrder()) {
        // The order can be out of edit after the earlier Post, and it must be in edit to be posted
        // again.
        if (!FModel->Editing())
            FModel->IntoEdit();
        FModel->Ordre->Post();
    }
    return ok;
}

void TOrderLineGridTools::VisMiljogebyrKolonne(bool on)
{
    // The column is switched before the refilter because the filter reads its visibility; in the
    // opposite order the lines would be filtered by the old state.
    if (TGridColumn* c = FView->ColumnByFieldName(QStringLiteral("Miljogebyr")))
        c->SetVisible(on);
    FView->RefilterRecords();
}

// Works out the entries afresh each time the menu opens, so changes to the order or line need not
// update them. The supplier entry is hidden when its window is not registered, but only disabled
// when the order has no supplier.
void TOrderLineGridTools::PopupShown()
{
    const TDataSet* l = FModel->Ordrelinje;
    const bool linje = l->Active() && !l->IsEmpty();
    pmiAapneVare->setEnabled(linje);
    pmiAapneLeverandor->setVisible(TWindowRegistry::Contains(kLeverandorForm));
    pmiAapneLeverandor->setEnabled(FModel->IntValue("Or_Le_Id").has_value());
    const TField* samlet = linje ? l->FindField(QStringLiteral("Or_Or_Id")) : nullptr;
    pmiSubOrder->setVisible(samlet && !samlet->IsNull());
    // Only a saved order is required here; whether it has a collective invoice is looked up when
    // the entry is chosen.
    pmiGaaTilSamlefaktura->setEnabled(FModel->HasOrder());
}

void TOrderLineGridTools::AapneVare()
{
    const TDataSet* l = FModel->Ordrelinje;
    if (!l->Active() || l->IsEmpty())
        return;
    // Several lines can hold the same article: selected lines with A, B and A open A and B once
    // each. Lines without an article number are skipped.
    QStringList varer;
    for (int record : FView->SelectedRecords()) {
        const QString vaId = Felt(l, record, "Ol_Va_ID").toString().trimmed();
        if (!vaId.isEmpty() && !varer.contains(vaId))
            varer << vaId;
    }
    for (const QString& vaId : varer)
        TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), vaId);
}

void TOrderLineGridTools::GaaTilSamlefaktura()
{
    const QVariant nr = FModel->Value("Or_Fakturanummer2");
    // A null number is reported to the user. A number that leads to no order opens nothing.
    if (nr.isNull())
        throw Exception(QStringLiteral("Det eksisterer ikke samlefaktura for denne ordre"));
    if (const std::optional<int> orId = SamlefakturaOrdre(nr, FModel->Ordre->ConnectionName()))
        TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), *orId);
}

bool TOrderLineGridTools::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == FView && t == QEvent::FocusIn) {
        ostrel::ui::RunGuarded([this] { EnterGrid(); });
    } else if (watched == FView && t == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both tests must hold, so digits in other columns reach the grid as usual. In the price
        // column the key is consumed, and the grid does not handle it as well.
        if (ErSifferTast(key->text(), key->modifiers()) && PrisInklMvaKolonne()) {
            ostrel::ui::RunGuarded([this] { PrisInklMva(); });
            return true;
        }
    } else if (watched == FViewport && t == QEvent::MouseButtonPress) {
        // A click in a grid that already has the focus brings no FocusIn, so the press must also
        // lead to EnterGrid. The event is not consumed, and the grid still selects the cell.
        ostrel::ui::RunGuarded([this] { EnterGrid(); });
    } else if (watched == FViewport && t == QEvent::MouseButtonDblClick) {
        const QModelIndex at = FView->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const TGridColumn* c = at.isValid() ? FView->FindColumnOfIndex(at) : nullptr;
        if (c && c->FieldName().compare(QLatin1String("PrisInklMva"), Qt::CaseInsensitive) == 0) {
            ostrel::ui::RunGuarded([this, at] {
                // PrisInklMva works on the current line, so the clicked cell is made current
                // first.
                FView->setCurrentIndex(at);
                PrisInklMva();
            });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ostrel::orders
