/*
 * Runs a dialog of two pages: the first lists what an offer suggests ordering, the second shows
 * the orders that were made. Execute loads the first page and keeps the offer id; LagBestillinger
 * asks, switches page and opens the second query, and that opening is what creates the orders.
 * OrderNumbers then reads the numbers from the open result, and VisIKatalog passes them to the
 * purchase-order window.
 */
#include "tfrmlagbestillingerfrapristilbud.h"

#include "core/dataset.h"
#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The rows shown from this query aren't sent back. The creating statement below gets just the
// offer and the employee, so the orders are worked out in the database. Its min() makes the
// subquery give exactly one value: the lowest An_ID when several match the login, null when none
// does.
const char* const kForslagSql = R"(select * from dbo.PristilbudBestillingsforslag(:Pr_Id))";
// The employee of the login places the orders.
const char* const kLagSql = R"(select * from dbo.LagBestillingerFraPristilbud(:Pr_Id,
  (select min(a.An_ID) from Ansatt a where a.An_Bruker_ID = current_user)))";
const char* const kSumFormat = "#,##0.00;;''";

TDataSet* Query(QObject* owner, const char* name, const char* sql)
{
    auto* d = new TDataSet(owner, QLatin1String(name));
    d->SetConnectionName(ostrel::db::kMainConnection);
    d->SetSQL(QString::fromUtf8(sql));
    return d;
}

// The box must already have a layout, because the grid is added through box->layout(); the
// constructor therefore installs a QVBoxLayout on each box before calling this.
TGridView* GridIn(QGroupBox* box, const char* grid, const char* view, TDataSet* data,
                  const QList<std::pair<const char*, const char*>>& columns)
{
    auto* g = new TGrid(box, QLatin1String(grid));
    TGridView* v = g->AddView(QLatin1String(view));
    v->SetDataSet(data);
    v->AddColumns(columns);
    // One list serves both grids, and a field the view lacks is skipped: the suggestions total
    // Antall and Verdi, the result Bl_Bestilt and Verdi. Lookup is by field name, so the result's
    // caption "Antall" plays no part. Unit prices get no total, as their sum would mean nothing.
    for (const char* sum : {"Antall", "Verdi", "Bl_Bestilt"})
        if (TGridColumn* c = v->ColumnByFieldName(QLatin1String(sum)))
            c->SetSummary(TGridColumn::skSum);
    box->layout()->addWidget(g);
    return v;
}

QPushButton* Button(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    row->addWidget(b);
    return b;
}

} // namespace

TfrmLagBestillingerFraPristilbud::TfrmLagBestillingerFraPristilbud(QWidget* parent) : TGenericDlgForm(parent)
{
    setWindowTitle(QStringLiteral("Lag bestillinger fra pristilbud"));
    qryPreOrder = Query(this, "qryPreOrder", kForslagSql);
    qryResultat = Query(this, "qryResultat", kLagSql);
    // The formats are set while both queries are still closed. Each query declares all three
    // names, although Kostpris is shown only in the first grid and Bl_Pris only in the second.
    for (TDataSet* d : {qryPreOrder, qryResultat})
        for (const char* money : {"Kostpris", "Verdi", "Bl_Pris"})
            d->DeclareField(QLatin1String(money))->DisplayFormat = QString::fromUtf8(kSumFormat);

    auto* layout = new QVBoxLayout(this);
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(pcMain);

    tsPreOrder = new QWidget(pcMain);
    tsPreOrder->setObjectName(QStringLiteral("tsPreOrder"));
    auto* pre = new QVBoxLayout(tsPreOrder);
    auto* bestilles = new QGroupBox(QStringLiteral("Følgende varer skal bestilles"), tsPreOrder);
    new QVBoxLayout(bestilles);
    viewPreOrder = GridIn(bestilles, "grPreOrder", "viewPreOrder", qryPreOrder,
                          {{"Le_Id", "Lev.nr"}, {"Le_Navn", "Leverandør"}, {"Pl_Va_Id", "Varenr"}, {"Va_Navn", "Varenavn"},
                           {"Antall", "Antall"}, {"Kostpris", "Kostpris"}, {"Verdi", "Bestillingsverdi"}});
    pre->addWidget(bestilles);
    auto* preButtons = new QHBoxLayout;
    preButtons->addStretch();
    btnAvbryt = Button(tsPreOrder, preButtons, "btnAvbryt", "Avbryt");
    btnLagBestillinger = Button(tsPreOrder, preButtons, "btnLagBestillinger", "Lag bestillinger");
    pre->addLayout(preButtons);
    pcMain->addWidget(tsPreOrder);

    tsBestilt = new QWidget(pcMain);
    tsBestilt->setObjectName(QStringLiteral("tsBestilt"));
    auto* post = new QVBoxLayout(tsBestilt);
    // This box and gbOpprettet share the second page; LagBestillinger shows one at a time, the
    // wait text while the query runs and the grid afterwards.
    gbOppretter = new QGroupBox(QStringLiteral("Oppretter bestillinger..."), tsBestilt);
    gbOppretter->setObjectName(QStringLiteral("gbOppretter"));
    auto* wait = new QVBoxLayout(gbOppretter);
    wait->addWidget(new QLabel(QStringLiteral("Ostrel oppretter bestillinger. Vennligst vent..."), gbOppretter));
    post->addWidget(gbOppretter);
    gbOpprettet = new QGroupBox(QStringLiteral("Følgende bestillinger er opprettet"), tsBestilt);
    gbOpprettet->setObjectName(QStringLiteral("gbOpprettet"));
    new QVBoxLayout(gbOpprettet);
    viewResultat = GridIn(gbOpprettet, "grResultat", "viewResultat", qryResultat,
                          {{"Be_Id", "Best. nr."}, {"Le_Id", "Lev.nr"}, {"Le_Navn", "Leverandør"}, {"Bl_Va_Id", "Varenr"},
                           {"Va_Navn", "Varenavn"}, {"Bl_Bestilt", "Antall"}, {"Bl_Pris", "Kostpris"},
                           {"Verdi", "Bestillingsverdi"}});
    post->addWidget(gbOpprettet);
    auto* postButtons = new QHBoxLayout;
    postButtons->addStretch();
    btnVisIKatalog = Button(tsBestilt, postButtons, "btnVisIKatalog", "Vis i katalog");
    btnLukk = Button(tsBestilt, postButtons, "btnLukk", "Lukk");
    post->addLayout(postButtons);
    pcMain->addWidget(tsBestilt);

    using ostrel::ui::Guarded;
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnLagBestillinger, &QPushButton::clicked, this, Guarded([this] { LagBestillinger(); }));
    // Closing from the second page ends with OK, so true from Execute tells that this page was
    // reached, not that any order came out of it.
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnVisIKatalog, &QPushButton::clicked, this, Guarded([this] { VisIKatalog(); }));
}

bool TfrmLagBestillingerFraPristilbud::Execute(int prId)
{
    FPrId = prId;
    // Page and catalogue button are reset so that a dialog already taken to its second page starts
    // from the list again.
    pcMain->setCurrentWidget(tsPreOrder);
    btnVisIKatalog->setEnabled(false);
    qryPreOrder->Close();
    qryPreOrder->ParamByName(QStringLiteral("Pr_Id")).SetValue(prId);
    qryPreOrder->Open();
    return ShowModal() == TModalResult::mrOk;
}

bool TfrmLagBestillingerFraPristilbud::LagBestillinger()
{
    // The question comes before anything changes, so declining leaves the first page and its list
    // as they were.
    if (!Confirm(QStringLiteral("Vil du opprette bestillinger i.h.t. listen som vises?")))
        return false;
    pcMain->setCurrentWidget(tsBestilt);
    qryPreOrder->Close();
    // The boxes have to be swapped before the progress call, because opening the query below holds
    // this thread until the database is done. The cancel flag isn't read afterwards, so the wait
    // can't be broken off from here.
    gbOppretter->setVisible(true);
    gbOpprettet->setVisible(false);
    btnVisIKatalog->setEnabled(false);
    bool cancel = false;
    TApplicationContext::Instance().MainServices().UpdateProgress(cancel, -1); // paints the wait text
    // The function makes every order in the one statement's transaction.
    qryResultat->Close();
    qryResultat->ParamByName(QStringLiteral("Pr_Id")).SetValue(FPrId);
    // This open writes to the database. Reopening the query to refresh the grid would run the
    // ordering function once more, so it belongs only here, after the question.
    qryResultat->Open();
    gbOppretter->setVisible(false);
    gbOpprettet->setVisible(true);
    btnVisIKatalog->setEnabled(!qryResultat->IsEmpty());
    return true;
}

// Walks the result with the dataset's own cursor, so the current row has moved to the end
// afterwards even though the method is const. Without an open result the list is empty.
QList<int> TfrmLagBestillingerFraPristilbud::OrderNumbers() const
{
    QList<int> numbers;
    if (!qryResultat->Active())
        return numbers;
    for (qryResultat->First(); !qryResultat->Eof(); qryResultat->Next()) {
        const int be = qryResultat->FieldByName(QStringLiteral("Be_Id"))->AsInteger();
        // An order with several lines returns its number on each of them. Rows with 12, 12, 0 and
        // 11 collect 12 and 11, which the sort turns into 11, 12.
        if (be != 0 && !numbers.contains(be))
            numbers << be;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

void TfrmLagBestillingerFraPristilbud::VisIKatalog()
{
    // The sort in OrderNumbers makes keys.first() below the lowest order number, and the return on
    // an empty list is what makes that call valid.
    const QList<int> numbers = OrderNumbers();
    if (numbers.isEmpty()) {
        ShowInformation(QStringLiteral("Ingen ordre å vise."));
        return;
    }
    QVariantList keys;
    for (int be : numbers)
        keys << be;
    // The token is raised before it is passed, so this search carries a different number from the
    // window's previous one. If no window is returned, the search is skipped.
    if (TfrmGenericMDIForm* window = TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TBestillingForm")))
        window->FindbyPKList(keys, keys.first(), ++window->RecentSearchToken);
    // Comes after the window has been opened, to bring this dialog to the front again.
    raise();
    activateWindow();
}
