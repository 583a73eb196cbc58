/*
 * Sets an offer's lines against competitors' prices in a grid whose columns depend on the data.
 * The first Execute lets BuildColumns read the competitors, put one aggregate for each into the
 * SQL and make the matching grid columns; later loads change only the offer and freight
 * parameters. The field names Column_5, Column_6 and so on tie the SQL, the grid and the cell
 * colouring together.
 */
#include "tfrakonkurrentanalysepristilbudframe.h"

#include "pristilbudanalyserules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QVBoxLayout>

#include <memory>

using namespace ostrel::offers;

namespace {

// The fixed fields before the competitors' columns.
constexpr int kFixedFields = 5;
// The competitors' aggregates are appended between this text and kFrom. A plain field added here
// must also enter the group by in kFrom, or the grouped query fails.
const char* const kFixedSql = "select Pl_Va_Id, Va_Navn, Pris as Pl_Pris, BestePris, Koah_Va_Id";
const char* const kFrom = R"(
  from dbo.PristilbudKonkurrentpriser(:Pr_Id, cast(:InklFrakt as smallint))
 group by Pl_Va_Id, Va_Navn, Pris, BestePris, Koah_Va_Id
 order by Pl_Va_Id)";
// The competitors of the newest analysis, by name.
const char* const kKonkurrenterSql = R"(select k.Kon_Id, k.Kon_Navn from Konkurrent k
 where k.Kon_Id in (select al.Koal_Kon_Id from KonkurrentAnalyselinje al
                      join KonkurrentAnalyseHode h on h.Koah_Id = al.Koal_Koah_Id
                     where h.Koah_Tidspunkt = (select max(Koah_Tidspunkt) from KonkurrentAnalyseHode))
 order by k.Kon_Navn, k.Kon_Id)";

// The lowest byte is red and the third is blue, so 0x0000FF gives pure red.
QColor FromBgr(unsigned c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

TfraKonkurrentAnalysePristilbudFrame::TfraKonkurrentAnalysePristilbudFrame(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKonkurrentAnalysePristilbudFrame"));
    qryMain = new TDataSet(this, QStringLiteral("qryMain"));
    qryMain->SetConnectionName(ostrel::db::kMainConnection);
    qryMain->SetSQL(QString::fromLatin1(kFixedSql) + QString::fromLatin1(kFrom));

    auto* layout = new QVBoxLayout(this);
    auto* valg = new QGroupBox(QStringLiteral("Valg"), this);
    auto* valgLayout = new QVBoxLayout(valg);
    cbInklFrakt = new QCheckBox(QStringLiteral("Vis og sammenlign priser inkl. frakt hvis tilgjengelig"), valg);
    cbInklFrakt->setObjectName(QStringLiteral("cbInklFrakt"));
    valgLayout->addWidget(cbInklFrakt);
    layout->addWidget(valg);
    auto* grid = new TGrid(this, QStringLiteral("grMain"));
    viewMain = grid->AddView(QStringLiteral("viewMain"));
    viewMain->SetDataSet(qryMain);
    layout->addWidget(grid, 1);
    // Only competitor columns are coloured, recognised by their field name. An invalid QColor
    // means no background of its own, and the colour value 0 from CompetitorCellColour is treated
    // the same way.
    viewMain->OnGetCellBackground = [this](int record, const TGridColumn* column) {
        if (!column->FieldName().startsWith(QStringLiteral("Column_")))
            return QColor();
        const unsigned c = CompetitorCellColour(viewMain->RecordValue(record, viewMain->ColumnByFieldName(QStringLiteral("BestePris"))),
                                                viewMain->RecordValue(record, column));
        return c ? FromBgr(c) : QColor();
    };
    connect(cbInklFrakt, &QCheckBox::toggled, this, ostrel::ui::Guarded([this] {
        // Until the first Execute there is no offer, and the tick then only waits to be read by
        // that load.
        if (Current_Pr_Id > 0)
            Execute(Current_Pr_Id, Default_Va_Id);
    }));
}

void TfraKonkurrentAnalysePristilbudFrame::BuildColumns()
{
    // The dataset has no parent, so the unique_ptr frees it when the method ends.
    std::unique_ptr<TDataSet> list(new TDataSet);
    list->SetConnectionName(ostrel::db::kMainConnection);
    list->SetSQL(QString::fromLatin1(kKonkurrenterSql));
    list->Open();
    for (list->First(); !list->Eof(); list->Next())
        FCompetitors.append({list->FieldByName(QStringLiteral("Kon_Id"))->AsInteger(),
                             list->FieldByName(QStringLiteral("Kon_Navn"))->AsString()});
    // Each competitor is a column named after its position; its id travels as a parameter.
    QString sql = QString::fromLatin1(kFixedSql);
    // With two competitors this adds :K0 as Column_5 and :K1 as Column_6. The filter lets each
    // aggregate see one competitor's prices, and an article that competitor does not price gets
    // null.
    for (int i = 0; i < FCompetitors.size(); ++i)
        sql += QStringLiteral(",\n       max(Kon_Pris) filter (where Kon_Id = :K%1) as Column_%2").arg(i).arg(kFixedFields + i);
    // The K parameters exist only in the new text, so the SQL is set before their values.
    qryMain->SetSQL(sql + QString::fromLatin1(kFrom));
    for (int i = 0; i < FCompetitors.size(); ++i)
        qryMain->ParamByName(QStringLiteral("K%1").arg(i)).SetValue(FCompetitors[i].Id);
    viewMain->RemoveColumns();
    viewMain->AddColumns({{"Pl_Va_Id", "Varenummer"}, {"Va_Navn", "Varenavn"}, {"Pl_Pris", "Pris"}, {"BestePris", "BestePris"},
                          {"Koah_Va_Id", "Koah_Va_Id"}});
    viewMain->ColumnByFieldName(QStringLiteral("Koah_Va_Id"))->SetVisible(false);
    for (int i = 0; i < FCompetitors.size(); ++i) {
        const QString field = QStringLiteral("Column_%1").arg(kFixedFields + i);
        // The dataset is not open yet at this point, so the field is declared in advance to carry
        // its display format.
        qryMain->DeclareField(field)->DisplayFormat = QStringLiteral("#,##0;;'");
        TGridColumn* c = viewMain->CreateColumn(field, field);
        c->SetCaption(FCompetitors[i].Navn);
    }
    FColumnsMade = true;
}

void TfraKonkurrentAnalysePristilbudFrame::Execute(int prId, const QString& vaId)
{
    // The offer and the article are remembered so that ticking the freight box can reload the same
    // view.
    Current_Pr_Id = prId;
    Default_Va_Id = vaId;
    if (!FColumnsMade)
        BuildColumns();
    // The query is closed and opened again so that it runs with the new parameters; the competitor
    // ids set in BuildColumns stay as they are.
    qryMain->Close();
    qryMain->ParamByName(QStringLiteral("Pr_Id")).SetValue(prId);
    qryMain->ParamByName(QStringLiteral("InklFrakt")).SetValue(cbInklFrakt->isChecked() ? 1 : 0);
    qryMain->Open();
    // The lines are reloaded, so the article has to be found again. An empty id skips the search.
    if (!vaId.isEmpty())
        qryMain->Locate(QStringLiteral("Pl_Va_Id"), vaId, TDataSet::loCaseInsensitive);
}
