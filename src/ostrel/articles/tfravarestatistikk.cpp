/*
 * Shows an article's sales per month and shop concept over several years, as a grid and as a bar
 * chart. The constructor reads the concepts once and builds a skeleton of rows from them. Execute
 * queries the sums, merges them into a copy of that skeleton and hands the result to Fill, which
 * loads the in-memory dataset memStatistikk. Grid and chart both read that dataset; PageChanged
 * filters the grid and redraws the chart when the page or the concept changes.
 */
#include "tfravarestatistikk.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/ui/barchart.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/statements.h"
#include "core/valuetext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::articles;
using ostrel::db::kMainConnection;
using ostrel::ui::Guarded;

namespace {

// The sort order here is also the order of the concepts in the chart's box.
const TStatement kConcepts{{.Name = "TfraVareStatistikk.Butikkonsepter",
                            .SQL = "select Buk_Id, Buk_Navn from ButikKonsept order by Buk_Sortering, Buk_Navn, Buk_Id"}};

// The first three have sums in the query. "dg" is a ratio and has none, so Execute does not read
// it from there.
const char* const kMeasures[] = {"oms", "db", "ant", "dg"};

// Sums per concept and month for the chosen year (:Aar) and the four before it; sums in whole
// numbers.
QString StatistikkSql()
{
    // Column number k stands for the chosen year minus k - 1: with 2024 chosen, oms1 is 2024 and
    // oms5 is 2020.
    QStringList sums;
    for (int k = 1; k <= kStatistikkAar; ++k) {
        const QString year = QStringLiteral("cast(:Aar as integer) - %1").arg(k - 1);
        sums << QStringLiteral("round(sum(case when v2.V2_Aar = %1 then v2.V2_OmsEksMva else 0 end)) as oms%2").arg(year).arg(k)
             << QStringLiteral("round(sum(case when v2.V2_Aar = %1 then v2.V2_Dekningsbidrag else 0 end)) as db%2").arg(year).arg(k)
             << QStringLiteral("round(sum(case when v2.V2_Aar = %1 then v2.V2_Antall else 0 end)) as ant%2").arg(year).arg(k);
    }
    // PK is the trimmed concept name followed by the month number, such as "Sport3"; sales without
    // a concept get just "3". It sorts as text, with "Sport10" before "Sport2", so the query's
    // order is not the order of the months. With Produkt set, all articles of the same product are
    // summed; an article without a product still counts alone. The "- 4" in the year range must
    // cover the same years as the sums, so it has to change along with kStatistikkAar.
    return QStringLiteral("select coalesce(trim(b.Buk_Navn), '') || v2.V2_Mnd::text as PK,\n  %1\n"
                          "from Varestatistikk2 v2\n"
                          "join Vare va on va.Va_ID = v2.V2_Va_Id\n"
                          "left join Internkunde ik on ik.Ik_Ku_ID = v2.V2_Ik_Ku_Id\n"
                          "left join ButikKonsept b on b.Buk_Id = ik.Ik_Buk_Id\n"
                          "where (v2.V2_Va_Id = :Va_ID or (cast(:Produkt as boolean) and va.Va_P_ID is not null\n"
                          "       and va.Va_P_ID = (select x.Va_P_ID from Vare x where x.Va_ID = :Va_ID)))\n"
                          "  and v2.V2_Aar between cast(:Aar as integer) - 4 and cast(:Aar as integer)\n"
                          "group by coalesce(trim(b.Buk_Navn), ''), v2.V2_Mnd\n"
                          "order by 1")
        .arg(sums.join(QStringLiteral(",\n  ")));
}

QString FieldOf(const char* measure, int year)
{
    // Gives "oms1" for "oms" and 1. The query's aliases, the fields of memStatistikk and the grid
    // columns all depend on this same pattern.
    return QString::fromLatin1(measure) + QString::number(year);
}

} // namespace

TfraVareStatistikk::TfraVareStatistikk(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraVareStatistikk"));
    qryStatistikk = BuildDataSet(this, {.Name = "qryStatistikk", .SQL = StatistikkSql()});
    memStatistikk = BuildDataSet(this, {.Name = "memStatistikk"});
    // This dataset has no SQL to take its fields from, so they are declared by hand. Fill writes
    // to them by name, and the grid's columns are bound to them.
    memStatistikk->DeclareField(QStringLiteral("PK"), TFieldType::ftString);
    memStatistikk->DeclareField(QStringLiteral("Buk_Id"), TFieldType::ftInteger);
    memStatistikk->DeclareField(QStringLiteral("Buk_Navn"), TFieldType::ftString);
    memStatistikk->DeclareField(QStringLiteral("mnd"), TFieldType::ftString);
    memStatistikk->DeclareField(QStringLiteral("mndnum"), TFieldType::ftInteger);
    for (int k = 1; k <= kStatistikkAar; ++k)
        for (const char* m : kMeasures)
            memStatistikk->DeclareField(FieldOf(m, k), TFieldType::ftBCD)->DisplayFormat =
                QString::fromLatin1(m) == QLatin1String("dg") ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0.00;;''");

    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Vare statistikk"), this);
    group->setObjectName(QStringLiteral("gbVareStatistikk"));
    auto* top = new QHBoxLayout(group);
    auto* yearLabel = new QLabel(QStringLiteral("Siste år"), group);
    yearLabel->setObjectName(QStringLiteral("lblSisteAar"));
    seAar = new QSpinBox(group);
    seAar->setObjectName(QStringLiteral("seAar"));
    seAar->setRange(1990, QDate::currentDate().year());
    seAar->setValue(QDate::currentDate().year());
    top->addWidget(yearLabel);
    top->addWidget(seAar);
    auto* show = new QLabel(QStringLiteral("Vis:"), group);
    show->setObjectName(QStringLiteral("lblVis"));
    top->addWidget(show);
    const auto check = [group, top](const char* name, const QString& text, bool on) {
        auto* box = new QCheckBox(text, group);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on);
        top->addWidget(box);
        return box;
    };
    cbOmsetning = check("cbOmsetning", QStringLiteral("Omsetning"), true);
    cbDekningsbidrag = check("cbDekningsbidrag", QStringLiteral("Dekningsbidrag"), true);
    cbAntall = check("cbAntall", QStringLiteral("Antall"), true);
    cbDekningsgrad = check("cbDekningsgrad", QStringLiteral("Dekningsgrad"), false);
    btnOppfrisk = new QPushButton(QStringLiteral("Oppfrisk"), group);
    btnOppfrisk->setObjectName(QStringLiteral("btnOppfrisk"));
    top->addWidget(btnOppfrisk);
    top->addStretch();
    layout->addWidget(group);

    pcStatistikk = new QTabWidget(this);
    pcStatistikk->setObjectName(QStringLiteral("pcStatistikk"));
    pcStatistikk->setTabPosition(QTabWidget::West);
    auto* tsStatistikk = new QWidget(pcStatistikk);
    tsStatistikk->setObjectName(QStringLiteral("tsStatistikk"));
    auto* gridLayout = new QVBoxLayout(tsStatistikk);
    grStatistikk = new TGrid(tsStatistikk, QStringLiteral("grStatistikk"));
    viewStatistikk = grStatistikk->AddView(QStringLiteral("viewStatistikk"));
    viewStatistikk->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewStatistikk->AddColumns({{"Buk_Navn", "Butikkonsept"}, {"mnd", "Måned"}});
    for (int k = 1; k <= kStatistikkAar; ++k) {
        // The texts from qPrintable live only until this statement ends, so the list must be
        // passed straight into the call and not kept in a variable. The order matters too: cols[2]
        // below is the "dg" column.
        const QList<TGridColumn*> cols = viewStatistikk->AddColumns({{qPrintable(FieldOf("oms", k)), "Omsetning"},
                                                                      {qPrintable(FieldOf("db", k)), "DB"},
                                                                      {qPrintable(FieldOf("dg", k)), "DG"},
                                                                      {qPrintable(FieldOf("ant", k)), "Antall"}});
        for (TGridColumn* c : cols)
            c->SetSummary(TGridColumn::skSum);
        // The ratio's footer is the ratio of the year's sums.
        cols[2]->OnGetSummaryText = [k](const TGridView* view) {
            // Adding up the months' ratios would be misleading: 10 of 100 and 20 of 20 would add
            // up to 1.10, while the sums give 30 of 120, which is 0.25. A column that is not found
            // counts with an empty amount.
            const auto sumOf = [view](const QString& field) {
                const TGridColumn* c = view->ColumnByFieldName(field);
                return c ? TCurrency::FromVariant(view->SummaryValue(c)) : TCurrency();
            };
            return FooterDekningsgrad(sumOf(FieldOf("db", k)), sumOf(FieldOf("oms", k)));
        };
    }
    viewStatistikk->SetDataSet(memStatistikk);
    gridLayout->addWidget(grStatistikk);
    pcStatistikk->addTab(tsStatistikk, QStringLiteral("Statistikk"));
    auto* tsGrafikk = new QWidget(pcStatistikk);
    tsGrafikk->setObjectName(QStringLiteral("tsGrafikk"));
    auto* chartLayout = new QVBoxLayout(tsGrafikk);
    auto* chooser = new QHBoxLayout;
    auto* chooserLabel = new QLabel(QStringLiteral("Velg butikkonsept"), tsGrafikk);
    chooserLabel->setObjectName(QStringLiteral("lblVelgButikkonsept"));
    cbButikkonsept = new QComboBox(tsGrafikk);
    cbButikkonsept->setObjectName(QStringLiteral("cbButikkonsept"));
    chooser->addWidget(chooserLabel);
    chooser->addWidget(cbButikkonsept);
    chooser->addStretch();
    chartLayout->addLayout(chooser);
    chvStatistikk = new ostrel::ui::TBarChart(QStringLiteral("Antall solgte enheter"), tsGrafikk);
    chvStatistikk->setObjectName(QStringLiteral("chvStatistikk"));
    chartLayout->addWidget(chvStatistikk, 1);
    pcStatistikk->addTab(tsGrafikk, QStringLiteral("Grafikk"));
    layout->addWidget(pcStatistikk, 1);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmStatistikk"));
    actiLagre = menu->addAction(QStringLiteral("Lagre/vise resultat i f.eks. Excel..."));
    actiLagre->setObjectName(QStringLiteral("actiLagre"));
    viewStatistikk->SetPopupMenu(menu);
    connect(actiLagre, &QAction::triggered, this, Guarded([this] {
                // The dialog is owned here and deleted when the handler ends, also when Execute
                // throws.
                std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>());
                dialog->Execute(grStatistikk);
            }));

    // The skeleton: the concepts the chain has, read once.
    const std::unique_ptr<TDataSet> conceptsRows = kConcepts.Open();
    TDataSet& concepts = *conceptsRows;
    QList<std::pair<int, QString>> list;
    for (concepts.First(); !concepts.Eof(); concepts.Next())
        list.append({concepts.FieldByName(QStringLiteral("Buk_Id"))->AsInteger(),
                     concepts.FieldByName(QStringLiteral("Buk_Navn"))->AsString()});
    // Without concepts the page turns into a plain list of months: no chooser, no grouping, and
    // the concept column hidden.
    FKonsepter = !list.isEmpty();
    for (const auto& [id, name] : list)
        cbButikkonsept->addItem(name.trimmed());
    // The totals are chosen by their text like any concept: the grid filter and the chart compare
    // it with Buk_Navn, so the total rows must carry exactly this name.
    if (FKonsepter)
        cbButikkonsept->addItem(QStringLiteral("TOTALT"));
    chooserLabel->setVisible(FKonsepter);
    cbButikkonsept->setVisible(FKonsepter);
    FSkjelett = StatistikkSkjelett(list);
    // The grid shows the empty months before any article has been loaded.
    Fill(FSkjelett);
    if (FKonsepter) {
        viewStatistikk->SetGroupColumns({viewStatistikk->ColumnByFieldName(QStringLiteral("Buk_Navn"))});
        for (TGridColumn* c : viewStatistikk->Columns())
            c->SetSummary(TGridColumn::skNone); // no footer over concepts
    } else {
        viewStatistikk->ColumnByFieldName(QStringLiteral("Buk_Navn"))->SetVisible(false);
    }
    ApplyColumns();

    // The signals are connected last. Adding the first tab and the first entry of the box already
    // changes their current index, which would otherwise run PageChanged on a half-built page.
    for (QCheckBox* box : {cbOmsetning, cbDekningsbidrag, cbAntall, cbDekningsgrad})
        connect(box, &QCheckBox::toggled, this, [this] { ApplyColumns(); });
    // Runs the query again for the same article. Changing the year box does not fetch anything by
    // itself.
    connect(btnOppfrisk, &QPushButton::clicked, this, Guarded([this] { Execute(FVaId, false); }));
    connect(pcStatistikk, &QTabWidget::currentChanged, this, Guarded([this] { PageChanged(); }));
    connect(cbButikkonsept, &QComboBox::currentIndexChanged, this, Guarded([this] { PageChanged(); }));
}

void TfraVareStatistikk::ApplyColumns()
{
    const QList<std::pair<const char*, QCheckBox*>> shown = {
        {"oms", cbOmsetning}, {"db", cbDekningsbidrag}, {"dg", cbDekningsgrad}, {"ant", cbAntall}};
    for (int k = 1; k <= kStatistikkAar; ++k) {
        // With 2024 in the year box, the third group of columns is headed "År 2022".
        const QString band = QStringLiteral("År %1").arg(seAar->value() - (k - 1));
        for (const auto& [measure, box] : shown) {
            TGridColumn* c = viewStatistikk->ColumnByFieldName(FieldOf(measure, k));
            c->SetBand(band);
            c->SetVisible(box->isChecked());
        }
    }
}

void TfraVareStatistikk::Fill(const QList<TStatistikkRad>& rows)
{
    // The row position is remembered as a number, because closing and refilling the dataset loses
    // the current row.
    const int current = memStatistikk->Active() ? memStatistikk->RecNo() : 0;
    memStatistikk->Close();
    memStatistikk->Open();
    for (const TStatistikkRad& r : rows) {
        memStatistikk->Append();
        memStatistikk->FieldByName(QStringLiteral("PK"))->SetValue(r.PK);
        memStatistikk->FieldByName(QStringLiteral("Buk_Id"))->SetValue(r.Buk_Id);
        memStatistikk->FieldByName(QStringLiteral("Buk_Navn"))->SetValue(r.Buk_Navn);
        memStatistikk->FieldByName(QStringLiteral("mnd"))->SetValue(ostrel::MonthName(r.Mnd, true));
        // The month is stored both as a name for display and as a number.
        memStatistikk->FieldByName(QStringLiteral("mndnum"))->SetValue(r.Mnd);
        for (int y = 0; y < kStatistikkAar; ++y) {
            memStatistikk->FieldByName(FieldOf("oms", y + 1))->SetAsCurrency(r.Oms[y]);
            memStatistikk->FieldByName(FieldOf("db", y + 1))->SetAsCurrency(r.Db[y]);
            memStatistikk->FieldByName(FieldOf("ant", y + 1))->SetAsCurrency(r.Ant[y]);
            // A ratio without a value is stored as null and not as 0, so that "no ratio" stays
            // different from a ratio of zero.
            memStatistikk->FieldByName(FieldOf("dg", y + 1))->SetValue(r.Dg[y] ? QVariant(r.Dg[y]->ToPlainString()) : QVariant());
        }
        memStatistikk->Post();
    }
    // Record numbers start at 1, so a dataset that was closed before ends up on its first row.
    memStatistikk->SetRecNo(qMax(1, current));
}

void TfraVareStatistikk::Execute(const QString& vaId, bool DoFocus)
{
    // This must be tested before FVaId is overwritten. The year returns to the current one when no
    // article was shown before; going from one article to another keeps the year the user chose.
    if (FVaId.isEmpty())
        seAar->setValue(QDate::currentDate().year());
    FVaId = vaId;
    // Lets the year box follow the calendar when the page stays open into a new year.
    seAar->setMaximum(QDate::currentDate().year());
    ApplyColumns();
    setEnabled(false);
    // The guard enables the page again on every way out, also when the query throws.
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    QList<TStatistikkRad> found;
    // Without an article no query is run and found stays empty, so the page falls back to the
    // skeleton's months.
    if (!vaId.isEmpty()) {
        qryStatistikk->Close();
        qryStatistikk->ParamByName(QStringLiteral("Aar")).SetValue(seAar->value());
        qryStatistikk->ParamByName(QStringLiteral("Va_ID")).SetValue(vaId);
        qryStatistikk->ParamByName(QStringLiteral("Produkt")).SetValue(ProduktMode);
        qryStatistikk->Open();
        for (qryStatistikk->First(); !qryStatistikk->Eof(); qryStatistikk->Next()) {
            // Only PK and the sums are taken from the query. Concept and month are left unset
            // here, so PK is what ties a found row to its place in the skeleton.
            TStatistikkRad r;
            r.PK = qryStatistikk->FieldByName(QStringLiteral("PK"))->AsString();
            for (int y = 0; y < kStatistikkAar; ++y) {
                r.Oms[y] = qryStatistikk->FieldByName(FieldOf("oms", y + 1))->AsCurrency();
                r.Db[y] = qryStatistikk->FieldByName(FieldOf("db", y + 1))->AsCurrency();
                r.Ant[y] = qryStatistikk->FieldByName(FieldOf("ant", y + 1))->AsCurrency();
            }
            found.append(r);
        }
        qryStatistikk->Close();
    }
    // Works on a copy, so that FSkjelett stays without sums; otherwise one article's figures would
    // remain for the next.
    QList<TStatistikkRad> rows = FSkjelett;
    FyllStatistikk(rows, found, FKonsepter);
    Fill(rows);
    // Without concepts the rows are the months in order, so the record number equals the month: in
    // March the third row becomes current.
    if (!FKonsepter)
        memStatistikk->SetRecNo(QDate::currentDate().month());
    // Index 1 is the chart page, given by the order of the addTab calls. The chart is redrawn here
    // only while it is visible; switching to it later redraws it through PageChanged.
    if (pcStatistikk->currentIndex() == 1)
        PageChanged();
    if (DoFocus && viewStatistikk->isVisible() && viewStatistikk->isEnabled())
        viewStatistikk->setFocus();
}

void TfraVareStatistikk::CleanUp()
{
    // Once memStatistikk is closed, UpdateChart clears the chart instead of reading rows.
    qryStatistikk->Close();
    memStatistikk->Close();
}

// The chart shows one concept's rows (or the totals); the grid all rows again on its page.
void TfraVareStatistikk::PageChanged()
{
    // The filter affects the grid only. UpdateChart reads the dataset directly and picks out the
    // chosen concept's rows itself.
    if (pcStatistikk->currentIndex() == 1 && FKonsepter)
        viewStatistikk->SetValueFilter(QStringLiteral("Buk_Navn"), {cbButikkonsept->currentText()});
    else
        viewStatistikk->SetValueFilter(QStringLiteral("Buk_Navn"), {});
    if (pcStatistikk->currentIndex() == 1)
        UpdateChart();
}

void TfraVareStatistikk::UpdateChart()
{
    if (!memStatistikk->Active()) {
        chvStatistikk->Clear();
        return;
    }
    const QString chosen = cbButikkonsept->currentText();
    // One colour per year, newest first; the array must be extended together with kStatistikkAar.
    const Qt::GlobalColor colours[kStatistikkAar] = {Qt::red, Qt::green, Qt::yellow, Qt::blue, Qt::white};
    // Cells are read by row and field index instead of stepping through the dataset, which leaves
    // the grid's current row where it is. Rows count from 0 here, unlike RecNo.
    const int name = memStatistikk->FieldByName(QStringLiteral("Buk_Navn"))->Index();
    QList<ostrel::ui::TBarSet> sets;
    for (int y = 0; y < kStatistikkAar; ++y) {
        ostrel::ui::TBarSet set{QString::number(seAar->value() - y), {}, colours[y]};
        const int ant = memStatistikk->FieldByName(FieldOf("ant", y + 1))->Index();
        // The values are added in row order without looking at the month, so the chart depends on
        // each concept having one row per month from January to December; the first value then
        // stands over the first label.
        for (int row = 0; row < memStatistikk->RecordCount(); ++row)
            if (!FKonsepter || memStatistikk->CellValue(row, name).toString().trimmed() == chosen)
                set.Values.append(memStatistikk->CellValue(row, ant).toDouble());
        sets.append(set);
    }
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months.append(ostrel::MonthName(m, true));
    chvStatistikk->SetBars(months, sets);
}
