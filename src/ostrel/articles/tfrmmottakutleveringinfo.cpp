/*
 * Shows two lists for one article, its receipts above and its deliveries below, and opens the
 * purchase order or order behind a row. The constructor builds datasets, grids and menus once;
 * Load sets the parameters and opens the queries, and Show wraps Load and the modal loop and
 * closes the queries afterwards. Both Execute overloads end in Show and differ only in whether a
 * department is given. The menu entry and the double click of a list share one handler, which ends
 * this dialog before it asks the application for the record window.
 */
#include "tfrmmottakutleveringinfo.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// Receipts of the article's purchase-order lines from both sources, newest first.
const char* const kMottakSql =
    "select 'LEGACY' as Source, bld.Bld_Id as Id, bl.Bl_Be_Id as be_id, bl.Bl_Id, bld.Bld_Antall as Qty,\n"
    "  bld.Bld_Dato as GoodsReceivalDate, k.Ku_Adresse1, bl.Bl_AntPrEnhet as AntPrEnhet, bl.Bl_MengdePrKartong as MengdePrKartong\n"
    "from Bestillingslinjedetalj bld\n"
    "join Bestillingslinje bl on bl.Bl_Id = bld.Bld_Bl_Id\n"
    "join Bestilling b on b.Be_ID = bl.Bl_Be_Id\n"
    "left join Kunde k on k.Ku_ID = b.Be_Ik_Ku_Id\n"
    "where bl.Bl_Va_Id = :Va_ID\n"
    "union all\n"
    "select 'WMS', grl.Grl_Id, bl.Bl_Be_Id, bl.Bl_Id, grl.Grl_ActualQuantity, gr.Gr_ReceivalCompletedDate, k.Ku_Adresse1,\n"
    "  coalesce(bl.Bl_AntPrEnhet, va.Va_AntPrEnhet), coalesce(bl.Bl_MengdePrKartong, va.Va_MengdePrKartong)\n"
    "from wms_PurchaseOrderGoodsReceiptLine grl\n"
    "join wms_PurchaseOrderGoodsReceipt gr on gr.Gr_Id = grl.Grl_Gr_Id\n"
    "join Bestillingslinje bl on bl.Bl_Id = grl.Grl_Bl_Id\n"
    "join Vare va on va.Va_ID = bl.Bl_Va_Id\n"
    "left join Kunde k on k.Ku_ID = gr.Gr_Ik_Ku_Id\n"
    "where bl.Bl_Va_Id = :Va_ID\n"
    "order by GoodsReceivalDate desc nulls last, Source, Id";

// Delivered order lines of the article, to all departments or to one (:Ik_Ku_ID).
const char* const kUtlevertSql =
    "select ol.Ol_ID, ol.Ol_Levert, o.Or_Fakturadato, o.Or_ID, ol.Ol_PlukketDato as PlukketTidspunkt, ol.Ol_PlukketAv,\n"
    "  trim(coalesce(ti.Ik_Avdelingsnummer::text, '')) || ' ' || coalesce(tk.Ku_Adresse1, '') as TilAvdNrOgNavn,\n"
    "  trim(coalesce(fi.Ik_Avdelingsnummer::text, '')) || ' ' || coalesce(fk.Ku_Adresse1, '') as FraAvdNrOgNavn,\n"
    "  o.Or_Ku_ID as TilInternKunde_ik_ku_id\n"
    "from Ordrelinje ol\n"
    "join Ordre o on o.Or_ID = ol.Ol_Or_ID\n"
    "left join Kunde tk on tk.Ku_ID = o.Or_Ku_ID\n"
    "left join Internkunde ti on ti.Ik_Ku_ID = o.Or_Ku_ID\n"
    "left join Kunde fk on fk.Ku_ID = o.Or_Fra_Ik_Ku_ID\n"
    "left join Internkunde fi on fi.Ik_Ku_ID = o.Or_Fra_Ik_Ku_ID\n"
    "where ol.Ol_Va_ID = :Va_ID and ol.Ol_Levert <> 0\n"
    "  and (cast(:Ik_Ku_ID as integer) is null or o.Or_Ku_ID = cast(:Ik_Ku_ID as integer))\n"
    "order by FraAvdNrOgNavn, TilAvdNrOgNavn, o.Or_Fakturadato desc nulls last, ol.Ol_ID";

// The panel is created with the splitter as parent, and QSplitter takes in such children by
// itself, so no addWidget call is needed. The order in which this function is called therefore
// decides which list stands on top. The returned view belongs to the grid inside the panel.
TGridView* ListWithHeading(QWidget* parent, const char* grid, const char* view, const QString& heading)
{
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(heading, panel);
    // The label's name is derived from the grid's: "grMottak" gives "lblgrMottak".
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(grid));
    layout->addWidget(label);
    auto* g = new TGrid(panel, QString::fromLatin1(grid));
    TGridView* v = g->AddView(QString::fromLatin1(view));
    // Without edit triggers a double click never starts an editor, which leaves it free to open
    // the record.
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(g, 1);
    return v;
}

} // namespace

TfrmMottakUtleveringInfo::TfrmMottakUtleveringInfo(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmMottakUtleveringInfo"));
    setWindowTitle(QStringLiteral("Oversikt over varemottak og vareutlevering"));
    // The datasets come back in the order of the declarations and are picked by position below, so
    // a declaration moved or inserted here has to be followed there.
    const QList<TDataSet*> sets = BuildDataSets(this, {{.Name = "qryMottak", .SQL = QString::fromLatin1(kMottakSql)},
                                                       {.Name = "qryUtlevert", .SQL = QString::fromLatin1(kUtlevertSql)}});
    qryMottak = sets[0];
    qryUtlevert = sets[1];
    // Set as a handler instead of once, since Load closes and reopens the query for each article
    // and the formats are applied to the fields of the opened dataset.
    qryMottak->AfterOpen = [](TDataSet& d) {
        d.FieldByName(QStringLiteral("GoodsReceivalDate"))->DisplayFormat = QStringLiteral("dd.mm.yy");
        d.FieldByName(QStringLiteral("Qty"))->DisplayFormat = QStringLiteral("#,##0.00");
    };

    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("splMottakUtlevering"));
    viewMottak = ListWithHeading(splitter, "grMottak", "viewMottak", QStringLiteral("Varer mottatt, sortert synkende på mottaksdato"));
    // The package columns differ by source: a LEGACY row shows only the values of the
    // purchase-order line, while a WMS row falls back on the article's own. If the line has no
    // Bl_AntPrEnhet and the article has 6, the WMS row shows 6 and the LEGACY row stays blank.
    const QList<TGridColumn*> receipts = viewMottak->AddColumns({{"be_id", "Best.nr."},
                                                                  {"Qty", "Antall mottatt"},
                                                                  {"GoodsReceivalDate", "Dato mottatt"},
                                                                  {"Ku_Adresse1", "Avdeling"},
                                                                  {"AntPrEnhet", "Ant. pr. enhet"},
                                                                  {"MengdePrKartong", "Mengde pr. krt."}});
    // The index follows the column list above, where 1 is Qty. A column inserted before it would
    // move the sum to another field.
    receipts[1]->SetSummary(TGridColumn::skSum);
    // Id alone does not identify a row, because the two halves of the union take it from different
    // tables: LEGACY 7 and WMS 7 can both be in the list.
    viewMottak->KeyFieldNames = QStringLiteral("Source;Id");
    viewMottak->SetDataSet(qryMottak);
    viewUtlevert = ListWithHeading(splitter, "grUtlevert", "viewUtlevert", QStringLiteral("Varer utlevert, basert på fakturadato"));
    // The rows arrive sorted by sending department, then receiving department, then newest invoice
    // date, with undated lines last within their pair of departments.
    const QList<TGridColumn*> deliveries = viewUtlevert->AddColumns({{"Ol_Levert", "Utlevert"},
                                                                      {"Or_Fakturadato", "Fakturadato"},
                                                                      {"Or_ID", "Ordrenr"},
                                                                      {"PlukketTidspunkt", "Plukket tidspunkt"},
                                                                      {"Ol_PlukketAv", "Plukket av"},
                                                                      {"TilAvdNrOgNavn", "Til avdeling"},
                                                                      {"FraAvdNrOgNavn", "Fra avdeling"}});
    // Positions in the column list again: 0 is Ol_Levert, which is summed, and 2 is Or_ID, which
    // is counted.
    deliveries[0]->SetSummary(TGridColumn::skSum);
    deliveries[2]->SetSummary(TGridColumn::skCount);
    // A row is an order line, not an order. An order with two delivered lines of the article takes
    // two rows with the same Or_ID, so only Ol_ID can be the key.
    viewUtlevert->KeyFieldNames = QStringLiteral("Ol_ID");
    viewUtlevert->SetDataSet(qryUtlevert);
    layout->addWidget(splitter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    buttons->addWidget(btnLukk);
    layout->addLayout(buttons);
    resize(760, 560);

    auto* pmMottak = new QMenu(this);
    pmMottak->setObjectName(QStringLiteral("pmMottak"));
    actiAapneBestilling = pmMottak->addAction(QStringLiteral("Åpne bestilling..."));
    actiAapneBestilling->setObjectName(QStringLiteral("actiAapneBestilling"));
    viewMottak->SetPopupMenu(pmMottak);
    auto* pmUtlevert = new QMenu(this);
    pmUtlevert->setObjectName(QStringLiteral("pmUtlevert"));
    actiAapneOrdre = pmUtlevert->addAction(QStringLiteral("Åpne ordre"));
    actiAapneOrdre->setObjectName(QStringLiteral("actiAapneOrdre"));
    viewUtlevert->SetPopupMenu(pmUtlevert);
    // The entries are brought up to date just before a menu appears, so they match what the lists
    // hold at that moment.
    connect(pmMottak, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    connect(pmUtlevert, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

    // Builds the slot that opens a record, given the list, the window class and the field with the
    // key. The inner lambda captures its arguments by value because it lives on in the connections
    // after this constructor and its locals are gone. The dataset pointers are copied too, so they
    // have to be assigned before open is called.
    const auto open = [this](TDataSet* list, const QString& className, const QString& keyField) {
        return Guarded([this, list, className, keyField] {
            UpdateActions();
            // A double click does not pass through the menu action, so its hidden or disabled
            // state holds nothing back there. The same conditions are therefore tested here: the
            // window class is registered, and the list is open and has rows.
            if (!TWindowRegistry::Contains(className) || !list->Active() || list->IsEmpty())
                return;
            // The key is taken into a local before the modal result is set, because Show closes
            // the lists once the modal loop has ended. A row without a key opens nothing and
            // leaves the dialog as it is.
            const QVariant key = list->FieldByName(keyField)->Value();
            if (key.isNull())
                return;
            // The record window opens beside the program; this overview steps aside for it.
            SetModalResult(TModalResult::mrOk);
            // For a receipt whose be_id is 4711 this call gets "TBestillingForm" and 4711.
            TApplicationContext::Instance().MDILocate(className, key);
        });
    };
    // Both halves of the union fill be_id from the purchase-order line, so LEGACY and WMS rows
    // open in the same way. Id would not do, as it is the number of the receipt row.
    connect(actiAapneBestilling, &QAction::triggered, this, open(qryMottak, QStringLiteral("TBestillingForm"), QStringLiteral("be_id")));
    connect(viewMottak, &QAbstractItemView::doubleClicked, this, open(qryMottak, QStringLiteral("TBestillingForm"), QStringLiteral("be_id")));
    connect(actiAapneOrdre, &QAction::triggered, this, open(qryUtlevert, QStringLiteral("TOrdreForm"), QStringLiteral("Or_ID")));
    connect(viewUtlevert, &QAbstractItemView::doubleClicked, this, open(qryUtlevert, QStringLiteral("TOrdreForm"), QStringLiteral("Or_ID")));
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
}

void TfrmMottakUtleveringInfo::UpdateActions()
{
    // Visibility and enabling answer different questions: an entry is hidden when its window class
    // is not registered, and greyed when its list is closed or empty.
    actiAapneBestilling->setVisible(TWindowRegistry::Contains(QStringLiteral("TBestillingForm")));
    actiAapneBestilling->setEnabled(qryMottak->Active() && !qryMottak->IsEmpty());
    actiAapneOrdre->setVisible(TWindowRegistry::Contains(QStringLiteral("TOrdreForm")));
    actiAapneOrdre->setEnabled(qryUtlevert->Active() && !qryUtlevert->IsEmpty());
}

// Can be called again for another article: both queries are closed first, so that Open runs them
// with the new values. The lists are left open on return, and closing them is up to the caller, as
// Show does.
void TfrmMottakUtleveringInfo::Load(const QString& va_id, std::optional<int> ik_ku_id)
{
    qryMottak->Close();
    qryUtlevert->Close();
    qryMottak->ParamByName(QStringLiteral("Va_ID")).SetValue(va_id);
    qryUtlevert->ParamByName(QStringLiteral("Va_ID")).SetValue(va_id);
    // A missing department is sent as a null of integer type, which makes the "is null" branch of
    // the query true and lets all departments through. With 12, only orders whose Or_Ku_ID is 12
    // remain. The receipts query has no such parameter, so its list is the same in both cases.
    qryUtlevert->ParamByName(QStringLiteral("Ik_Ku_ID")).SetValue(ik_ku_id ? QVariant(*ik_ku_id) : QVariant(QMetaType(QMetaType::Int)));
    qryMottak->Open();
    qryUtlevert->Open();
    // One department's deliveries stand under its name.
    if (ik_ku_id)
        viewUtlevert->SetGroupColumns({viewUtlevert->ColumnByFieldName(QStringLiteral("TilAvdNrOgNavn"))});
    else
        viewUtlevert->SetGroupColumns({});
    // Comes after both Open calls, since the enabled state depends on whether the lists have rows.
    UpdateActions();
}

void TfrmMottakUtleveringInfo::Show(const QString& va_id, std::optional<int> ik_ku_id)
{
    Load(va_id, ik_ku_id);
    // The guard closes the lists however the modal loop is left, by a button, by opening a record
    // or by an exception. It has to be a named variable, because it acts when it goes out of scope
    // at the end of the function.
    const auto closeLists = qScopeGuard([this] {
        qryMottak->Close();
        qryUtlevert->Close();
    });
    ShowModal();
}

void TfrmMottakUtleveringInfo::Execute(const QString& va_id)
{
    // No department means the deliveries to all of them, ungrouped.
    Show(va_id, std::nullopt);
}

void TfrmMottakUtleveringInfo::Execute(const QString& va_id, int ik_ku_id)
{
    // The number is wrapped in the optional, so every int, 0 included, is taken as a department
    // and turns on both the filter and the grouping.
    Show(va_id, ik_ku_id);
}
