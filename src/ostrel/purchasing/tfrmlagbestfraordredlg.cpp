/*
 * Makes purchase orders from the lines of a sales order, in two steps shown as two pages of one
 * dialog. Load fills the in-memory memLinjer from the database and presets the line the user came
 * from; the user then adjusts quantities and ticks, with Tick keeping the two in step. Bestill
 * checks the rows, sends the chosen ones to the database in one call and fills memBestillinger
 * with the orders that came back. FTicking is shared by Load and Tick, so that values set by code
 * do not start another recalculation.
 */
#include "tfrmlagbestfraordredlg.h"

#include "purchaseordertoolsrules.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace ostrel::purchasing;

namespace {

// Every line of the sales order holding the line, with its article's supplier and currency.
const TStatement kLinjer{{.Name = "TfrmLagBestFraOrdreDlg.Linjer",
                          .SQL = R"(select ol.Ol_ID, ol.Ol_Va_ID::text as Ol_Va_Id, coalesce(ol.Ol_Navn, v.Va_Navn)::text as Ol_Navn,
       ol.Ol_Bestilt, ol.Ol_Levert, v.Va_Le_ID as Le_Id, ol.Ol_Or_ID as Or_Id,
       concat_ws(' ', v.Va_Le_ID::text, le.Le_Navn::text) as Leverandor, v.Va_Vu_ID::text as Vu_Id
  from Ordrelinje ol
  left join Vare v on v.Va_ID = ol.Ol_Va_ID
  left join Leverandor le on le.Le_ID = v.Va_Le_ID
 where ol.Ol_Or_ID = (select l.Ol_Or_ID from Ordrelinje l where l.Ol_ID = :Ol_Id)
 order by le.Le_Navn, v.Va_Vu_ID, ol.Ol_ID)",
                          .Params = {{"Ol_Id", TParamType::Integer}}}};
// The two arrays are parallel: the n-th quantity belongs to the n-th line id. The quantities
// travel as the text of an array literal, hence the cast to numeric[].
const TStatement kLag{{.Name = "TfrmLagBestFraOrdreDlg.Lag",
                       .SQL = "select Be_Id, Le_Navn from dbo.LagBestillingerFraOrdre(:Ol_Ids, cast(:Antall as numeric[]))",
                       .Params = {{"Ol_Ids", TParamType::IntegerArray}, {"Antall", TParamType::Text}}}};

} // namespace

TfrmLagBestFraOrdreDlg::TfrmLagBestFraOrdreDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmLagBestFraOrdreDlg"));
    setWindowTitle(QStringLiteral("Lag bestilling fra ordre"));
    // This dataset has no SQL and is filled row by row. Load copies every column of kLinjer into
    // it by name, so a column added to that query must be declared here too.
    memLinjer = new TDataSet(this, QStringLiteral("memLinjer"));
    // Only the quantity and the tick are typed: the grid edits no other column.
    memLinjer->DeclareField(QStringLiteral("Ol_Id"), TFieldType::ftInteger);
    memLinjer->DeclareField(QStringLiteral("Ol_Va_Id"), TFieldType::ftString);
    memLinjer->DeclareField(QStringLiteral("Ol_Navn"), TFieldType::ftString);
    for (const char* q : {"Ol_Bestilt", "Ol_Levert"})
        memLinjer->DeclareField(QLatin1String(q), TFieldType::ftBCD)->DisplayFormat = QStringLiteral("#,##0.##");
    memLinjer->DeclareField(QStringLiteral("Bl_Antall"), TFieldType::ftBCD)->DisplayFormat = QStringLiteral("#,##0.##");
    // The handler runs on each change of the tick, also when code sets it, which is why Load and
    // Tick raise FTicking around their own writes.
    memLinjer->DeclareField(QStringLiteral("Bl_Bestill"), TFieldType::ftBoolean)->OnChange = [this](TField& f) { Tick(f); };
    memLinjer->DeclareField(QStringLiteral("Le_Id"), TFieldType::ftInteger);
    memLinjer->DeclareField(QStringLiteral("Or_Id"), TFieldType::ftInteger);
    memLinjer->DeclareField(QStringLiteral("Leverandor"), TFieldType::ftString);
    memLinjer->DeclareField(QStringLiteral("Vu_Id"), TFieldType::ftString);
    memBestillinger = new TDataSet(this, QStringLiteral("memBestillinger"));
    memBestillinger->DeclareField(QStringLiteral("Be_Id"), TFieldType::ftInteger);
    memBestillinger->DeclareField(QStringLiteral("Le_Navn"), TFieldType::ftString);

    auto* layout = new QVBoxLayout(this);
    // Page one takes the quantities and page two lists the orders made. Load shows the first, and
    // Bestill switches to the second only after the database call has succeeded.
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(pcMain, 1);

    tsBestill = new QWidget(pcMain);
    tsBestill->setObjectName(QStringLiteral("tsBestill"));
    auto* bestill = new QVBoxLayout(tsBestill);
    auto* grid = new TGrid(tsBestill, QStringLiteral("grLinjer"));
    viewLinjer = grid->AddView(QStringLiteral("viewLinjer"));
    viewLinjer->SetDataSet(memLinjer);
    viewLinjer->AddColumns({{"Ol_Va_Id", "Varenummer"}, {"Ol_Navn", "Varenavn"}, {"Ol_Bestilt", "Bestilt"},
                            {"Ol_Levert", "Levert"}, {"Bl_Antall", "Bestill antall"}, {"Bl_Bestill", "Bestill"},
                            {"Vu_Id", "Valuta"}, {"Leverandor", "Leverandør"}},
                           true);
    for (TGridColumn* c : viewLinjer->Columns())
        c->SetEditing(c->FieldName() == QLatin1String("Bl_Antall") || c->FieldName() == QLatin1String("Bl_Bestill"));
    for (const char* sum : {"Ol_Bestilt", "Ol_Levert", "Bl_Antall"})
        viewLinjer->ColumnByFieldName(QLatin1String(sum))->SetSummary(TGridColumn::skSum);
    viewLinjer->setSortingEnabled(false);
    bestill->addWidget(grid, 1);
    pcMain->addWidget(tsBestill);

    tsBestillinger = new QWidget(pcMain);
    tsBestillinger->setObjectName(QStringLiteral("tsBestillinger"));
    auto* laget = new QVBoxLayout(tsBestillinger);
    auto* box = new QGroupBox(QStringLiteral("Følgende bestillinger er opprettet"), tsBestillinger);
    auto* boxLayout = new QVBoxLayout(box);
    auto* made = new TGrid(box, QStringLiteral("grBestillinger"));
    viewBestillinger = made->AddView(QStringLiteral("viewBestillinger"));
    viewBestillinger->SetDataSet(memBestillinger);
    viewBestillinger->AddColumns({{"Be_Id", "Best. nr."}, {"Le_Navn", "Leverandør"}});
    viewBestillinger->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* menu = new QMenu(viewBestillinger);
    actApneBestilling = menu->addAction(QStringLiteral("Åpne bestilling"));
    actApneBestilling->setObjectName(QStringLiteral("actApneBestilling"));
    viewBestillinger->SetPopupMenu(menu);
    boxLayout->addWidget(made);
    laget->addWidget(box, 1);
    pcMain->addWidget(tsBestillinger);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnBestill = ostrel::ui::AddButton(this, buttons, "btnBestill", QStringLiteral("Bestill"));
    btnAvbryt = ostrel::ui::AddButton(this, buttons, "btnAvbryt", QStringLiteral("Avbryt"));
    btnLukk = ostrel::ui::AddButton(this, buttons, "btnLukk", QStringLiteral("Lukk"));
    layout->addLayout(buttons);
    resize(1000, 600);

    using ostrel::ui::Guarded;
    connect(btnBestill, &QPushButton::clicked, this, Guarded([this] { Bestill(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnLukk, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(actApneBestilling, &QAction::triggered, this, Guarded([this] { ApneBestilling(); }));
}

void TfrmLagBestFraOrdreDlg::Load(int olId)
{
    // Puts the pages, buttons and created ids back to the start, so the dialog can be loaded again
    // after an earlier run ended on the second page.
    pcMain->setCurrentWidget(tsBestill);
    btnBestill->setVisible(true);
    btnAvbryt->setVisible(true);
    btnLukk->setVisible(false);
    FCreated.clear();
    memBestillinger->Close();
    // Closing and reopening empties the rows of an earlier load before new ones are appended.
    memLinjer->Close();
    memLinjer->Open();
    const std::unique_ptr<TDataSet> rows = kLinjer.Open({{QStringLiteral("Ol_Id"), olId}});
    FTicking = true; // the preset below is no tick of the user's
    for (rows->First(); !rows->Eof(); rows->Next()) {
        memLinjer->Append();
        // Matches the columns by name. The query says Ol_ID where the field is declared as Ol_Id,
        // so the copy relies on a lookup that ignores case.
        for (TField* f : rows->Fields())
            memLinjer->FieldByName(f->FieldName())->SetValue(f->Value());
        // Only the line the dialog was opened for gets a quantity in advance. The other lines of
        // the sales order start at 0 and unticked, for the user to add.
        const TCurrency antall =
            rows->FieldByName(QStringLiteral("Ol_ID"))->AsInteger() == olId
                ? QuantityLeft(rows->FieldByName(QStringLiteral("Ol_Bestilt"))->AsCurrency(),
                               rows->FieldByName(QStringLiteral("Ol_Levert"))->AsCurrency())
                : TCurrency();
        memLinjer->FieldByName(QStringLiteral("Bl_Antall"))->SetAsCurrency(antall);
        // The tick follows from the quantity. With FTicking set, this write does not make Tick
        // replace the quantity stored just above.
        memLinjer->FieldByName(QStringLiteral("Bl_Bestill"))->SetValue(antall > TCurrency());
        memLinjer->Post();
    }
    FTicking = false;
    memLinjer->First();
    // Lines whose article has no supplier get an empty text from concat_ws, so they stay visible
    // in a group of their own.
    viewLinjer->SetGroupColumns({viewLinjer->ColumnByFieldName(QStringLiteral("Leverandor"))});
    viewLinjer->FullExpand();
}

void TfrmLagBestFraOrdreDlg::Execute(const QVariant& olId)
{
    // An empty variant or one that is no number becomes 0 here.
    Load(olId.toInt());
    ShowModal();
}

void TfrmLagBestFraOrdreDlg::Tick(TField& bestill)
{
    // Stops the nested call that the write to the tick below would cause, and skips the changes
    // made by Load.
    if (FTicking)
        return;
    FTicking = true;
    TDataSet* d = bestill.DataSet();
    const TCurrency antall = QuantityWhenTicked(bestill.AsBoolean(), d->FieldByName(QStringLiteral("Ol_Bestilt"))->AsCurrency(),
                                                d->FieldByName(QStringLiteral("Ol_Levert"))->AsCurrency());
    d->FieldByName(QStringLiteral("Bl_Antall"))->SetAsCurrency(antall);
    // The tick is written back from the result: if the calculation gives no quantity above 0, a
    // tick just set is taken away again.
    bestill.SetValue(antall > TCurrency());
    FTicking = false;
}

// Returns true whenever it returns at all; refusals leave by exception, before the database call,
// with the first page still showing.
bool TfrmLagBestFraOrdreDlg::Bestill()
{
    // Posts a row still being edited, so that a quantity just typed is counted.
    memLinjer->CheckBrowseMode();
    TCurrency sum;
    QList<int> ids;
    QList<TCurrency> antall;
    for (memLinjer->First(); !memLinjer->Eof(); memLinjer->Next()) {
        const TCurrency a = memLinjer->FieldByName(QStringLiteral("Bl_Antall"))->AsCurrency();
        // Tested before the tick, so a negative quantity stops everything even on an unticked
        // line.
        if (a < TCurrency())
            throw Exception(QStringLiteral("Du kan ikke ha negativt bestillingsantall"));
        sum += a;
        // A line needs both a quantity and a tick. With A at 5 ticked, B at 3 unticked and C at 0
        // ticked, the sum is 8 but only A is sent, with quantity 5.
        if (a > TCurrency() && memLinjer->FieldByName(QStringLiteral("Bl_Bestill"))->AsBoolean()) {
            // Both lists grow together here and nowhere else, which keeps their positions matching
            // for kLag.
            ids << memLinjer->FieldByName(QStringLiteral("Ol_Id"))->AsInteger();
            antall << a;
        }
    }
    // The sum also counts unticked lines, so the list is tested as well: with a single unticked
    // line of 5 the sum is 5, yet there is nothing to order.
    if (sum <= TCurrency() || ids.isEmpty())
        throw Exception(QStringLiteral("Du må oppgi bestillingsantall før du kan lage bestilling"));
    // One statement: every order and line is made, or none.
    const std::unique_ptr<TDataSet> made =
        kLag.Open({{QStringLiteral("Ol_Ids"), QVariant::fromValue(ids)}, {QStringLiteral("Antall"), NumericArrayLiteral(antall)}});
    memBestillinger->Close();
    memBestillinger->Open();
    for (made->First(); !made->Eof(); made->Next()) {
        // The ids are kept in FCreated as well as in the grid's rows, and stay there until the
        // next Load.
        FCreated << made->FieldByName(QStringLiteral("Be_Id"))->AsInteger();
        memBestillinger->Append();
        memBestillinger->FieldByName(QStringLiteral("Be_Id"))->SetValue(FCreated.last());
        memBestillinger->FieldByName(QStringLiteral("Le_Navn"))->SetValue(made->FieldByName(QStringLiteral("Le_Navn"))->Value());
        memBestillinger->Post();
    }
    memBestillinger->First();
    pcMain->setCurrentWidget(tsBestillinger);
    // With Bestill gone the same lines cannot be ordered a second time from this page. Lukk alone
    // remains, and it ends the dialog with mrOk, where Avbryt would have reported a cancel.
    btnBestill->setVisible(false);
    btnAvbryt->setVisible(false);
    btnLukk->setVisible(true);
    return true;
}

void TfrmLagBestFraOrdreDlg::ApneBestilling()
{
    // The dataset is closed until Bestill has run, so Active is tested before its rows. The order
    // opened is the one on the current row.
    if (!memBestillinger->Active() || memBestillinger->IsEmpty())
        return;
    TApplicationContext::Instance().MDILocate(QStringLiteral("TBestillingForm"),
                                              memBestillinger->FieldByName(QStringLiteral("Be_Id"))->AsInteger());
}
