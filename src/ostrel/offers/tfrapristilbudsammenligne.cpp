/*
 * Lays out a period picker, two message labels and a grid, and fills the grid from one database
 * function called with an offer and a date range. Execute stores the offer and its campaign dates,
 * proposes comparison dates when the first date field is empty, and ends in Compare; the button
 * calls Compare directly. Compare takes the campaign from the stored members and the other period
 * from the two date fields, so the button reads nothing until Execute has supplied an offer.
 */
#include "tfrapristilbudsammenligne.h"

#include "pristilbudanalyserules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/nullabledateedit.h"
#include "core/ui/searchenginesaveresult.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ostrel::offers;

namespace {

// Only the comparison period is passed. The campaign dates held by the frame serve the proposal
// and the warnings, not this query.
const char* const kSql = R"(select * from dbo.PristilbudSammenligning(:Pr_Id, :Fra, :Til))";

// A plain QDateEdit has no empty state, so TNullableDateEdit supplies one. Both fields start
// empty, and Execute and Compare depend on telling that state from a chosen date.
QDateEdit* DateEdit(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    ostrel::ui::TNullableDateEdit::Attach(d);
    ostrel::ui::TNullableDateEdit::SetEmpty(d);
    return d;
}

} // namespace

TfraPristilbudSammenligne::TfraPristilbudSammenligne(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraPristilbudSammenligne"));
    qryData = new TDataSet(this, QStringLiteral("qryData"));
    qryData->SetConnectionName(ostrel::db::kMainConnection);
    qryData->SetSQL(QString::fromLatin1(kSql));

    auto* layout = new QVBoxLayout(this);
    auto* periode = new QGroupBox(QStringLiteral("Sammenligne med annen periode"), this);
    auto* row = new QHBoxLayout(periode);
    row->addWidget(new QLabel(QStringLiteral("Oppgi dato intervall "), periode));
    deFra = DateEdit(periode, "deFra");
    deTil = DateEdit(periode, "deTil");
    row->addWidget(deFra);
    row->addWidget(new QLabel(QStringLiteral("-"), periode));
    row->addWidget(deTil);
    btnSammenlign = new QPushButton(QStringLiteral("Sammenlign"), periode);
    btnSammenlign->setObjectName(QStringLiteral("btnSammenlign"));
    row->addWidget(btnSammenlign);
    row->addWidget(new QLabel(QStringLiteral("Kun butikker som er med i kampanjen sammenlignes."), periode));
    row->addStretch();
    layout->addWidget(periode);
    lblPeriodComment = new QLabel(this);
    lblPeriodComment->setObjectName(QStringLiteral("lblPeriodComment"));
    lblIntersectsWarning = new QLabel(this);
    lblIntersectsWarning->setObjectName(QStringLiteral("lblIntersectsWarning"));
    layout->addWidget(lblPeriodComment);
    layout->addWidget(lblIntersectsWarning);
    auto* options = new QHBoxLayout;
    cbVisGruppepanel = new QCheckBox(QStringLiteral("Vis gruppepanel"), this);
    cbVisGruppepanel->setObjectName(QStringLiteral("cbVisGruppepanel"));
    btnLagre = new QPushButton(QStringLiteral("Lagre/vise resultat i f.eks. Excel..."), this);
    btnLagre->setObjectName(QStringLiteral("btnLagre"));
    options->addWidget(cbVisGruppepanel);
    options->addStretch();
    options->addWidget(btnLagre);
    layout->addLayout(options);

    auto* grid = new TGrid(this, QStringLiteral("grData"));
    viewData = grid->AddView(QStringLiteral("viewData"));
    viewData->SetDataSet(qryData);
    QList<std::pair<const char*, const char*>> columns = {
        {"Ik_Ku_Id", "Avd.id"}, {"Va_Id", "Varenr"}, {"Va_Navn", "Varenavn"}, {"Avdeling", "Avdeling"}};
    // The bands of the measures, each with the campaign and the comparison.
    static const char* const kBands[][3] = {{"Omsetning inkl. mva.", "K_OmsInklMva", "S_OmsInklMva"},
                                            {"Omsetning ekskl. mva.", "K_OmsEksMva", "S_OmsEksMva"},
                                            {"Dekningsbidrag", "K_DB", "S_DB"},
                                            {"Dekningsgrad", "K_DG", "S_DG"},
                                            {"Antall solgt", "K_Antall", "S_Antall"}};
    // Appends two columns per band to the four fixed ones: 4 + 5 * 2 = 14. The field name stands
    // in as caption here; the loop after AddColumns looks the columns up by it and sets the real
    // text.
    for (const auto& band : kBands) {
        columns.append(std::pair<const char*, const char*>(band[1], band[1]));
        columns.append(std::pair<const char*, const char*>(band[2], band[2]));
    }
    viewData->AddColumns(columns);
    for (const auto& band : kBands) {
        const QString name = QString::fromUtf8(band[0]);
        TGridColumn* campaign = viewData->ColumnByFieldName(QLatin1String(band[1]));
        TGridColumn* other = viewData->ColumnByFieldName(QLatin1String(band[2]));
        campaign->SetCaption(name + QStringLiteral(": Kampanje"));
        other->SetCaption(name + QStringLiteral(": Sammenligning"));
        // A margin percentage can't be added up: articles at 20 and 40 percent don't make 60. The
        // one test on the campaign field leaves out both columns of the band.
        if (qstrcmp(band[1], "K_DG") != 0) {
            campaign->SetSummary(TGridColumn::skSum);
            other->SetSummary(TGridColumn::skSum);
        }
    }
    layout->addWidget(grid, 1);

    using ostrel::ui::Guarded;
    connect(btnSammenlign, &QPushButton::clicked, this, Guarded([this] { Compare(); }));
    connect(cbVisGruppepanel, &QCheckBox::toggled, this, [this](bool on) { viewData->SetGroupByBoxVisible(on); });
    connect(btnLagre, &QPushButton::clicked, this, Guarded([this] {
        TfrmSearchEngineSaveResult dialog(this);
        // The table is handed over as a callback because whether totals are included is decided in
        // the dialog.
        dialog.Execute([this](bool withTotals) { return TfrmSearchEngineSaveResult::TableOf(viewData, withTotals); });
    }));
}

void TfraPristilbudSammenligne::Execute(int prId, const QDate& from, const QDate& to)
{
    CurrentPr_ID = prId;
    CurrentFromDate = from;
    CurrentToDate = to;
    // Dates already in the fields are kept, so a period picked for one offer still applies when
    // Execute is called for another.
    if (ostrel::ui::TNullableDateEdit::IsEmpty(deFra) && from.isValid() && to.isValid()) {
        const auto [f, t] = DefaultComparison(from, to);
        deFra->setDate(f);
        deTil->setDate(t);
    }
    Compare();
}

void TfraPristilbudSammenligne::Compare()
{
    // The old rows and messages go first, so that a return at the checks below doesn't leave
    // figures or warnings from an earlier comparison on screen.
    qryData->Close();
    lblPeriodComment->clear();
    lblIntersectsWarning->clear();
    // Stops without a message. The id is -1 until Execute has run, so pressing the button before
    // that ends here too.
    if (CurrentPr_ID <= 0 || !CurrentFromDate.isValid() || !CurrentToDate.isValid()
        || ostrel::ui::TNullableDateEdit::IsEmpty(deFra) || ostrel::ui::TNullableDateEdit::IsEmpty(deTil))
        return;
    // The warnings inform only; the figures are read whatever they say.
    const TComparisonWarnings w = CompareWarnings(CurrentFromDate, CurrentToDate, deFra->date(), deTil->date());
    lblPeriodComment->setText(w.Length);
    lblIntersectsWarning->setText(w.Overlap);
    qryData->ParamByName(QStringLiteral("Pr_Id")).SetValue(CurrentPr_ID);
    // The range covers whole days: 1 to 7 March is sent as 1 March 00:00:00 to 7 March 23:59:59,
    // so sales during the last day count. Midnight as the upper end would lose that day.
    qryData->ParamByName(QStringLiteral("Fra")).SetValue(QDateTime(deFra->date(), QTime(0, 0)));
    qryData->ParamByName(QStringLiteral("Til")).SetValue(QDateTime(deTil->date(), QTime(23, 59, 59)));
    qryData->Open();
}
