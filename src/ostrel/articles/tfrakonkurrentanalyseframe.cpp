/*
 * Fills a two-level tree with an article's price analyses and, below each, the competitor lines.
 * Execute reads the analyses first and keeps each tree item under its Koah_Id, then reads the
 * lines in a second query and hangs them below the item their Koal_Koah_Id points to. Both levels
 * share the same thirteen columns. Numbers go through Amount and Percent, so a null or unreadable
 * one shows empty.
 */
#include "tfrakonkurrentanalyseframe.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/formatfloat.h"
#include "core/statements.h"

#include <QColor>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using ostrel::db::kMainConnection;

namespace {

// The left join keeps analyses whose source row is missing, with an empty name. Koah_Id settles
// the order between equal times, the highest id first.
const TStatement kAnalyses{{.Name = "TfraKonkurrentAnalyseFrame.Analyser",
                            .SQL = R"(select h.Koah_Id, h.Koah_Tidspunkt, h.Koah_Posisjon, h.Koah_Pris, h.Koah_VaarPris, k.Koak_Navn
from KonkurrentAnalyseHode h left join KonkurrentAnalyseKilde k on k.Koak_Id = h.Koah_Koak_Id
where h.Koah_Va_Id = :Va_ID order by h.Koah_Tidspunkt desc, h.Koah_Id desc)",
                            .Params = {{"Va_ID", TParamType::Text}}}};
const TStatement kLines{{.Name = "TfraKonkurrentAnalyseFrame.Linjer",
                         .SQL = "select * from dbo.KonkurrentAnalyseLinjer(:Va_ID)",
                         .Params = {{"Va_ID", TParamType::Text}}}};

// Amounts as "#,##0.00;;''": zero and nothing show empty. Read exactly, so that 2.675 shows
// as 2,68 (as a double it is 2.67499...).
QString Amount(const QVariant& v)
{
    TCurrency amount;
    if (v.isNull() || !TCurrency::TryParse(v.toString(), amount) || amount == TCurrency())
        return {};
    return ostrel::FormatFloat(QStringLiteral("#,##0.00"), amount);
}

// Unlike in Amount, a value of 0 is shown, as 0,00; only null or unreadable values show empty.
QString Percent(const QVariant& v)
{
    TCurrency percent;
    if (v.isNull() || !TCurrency::TryParse(v.toString(), percent))
        return {};
    return ostrel::FormatFloat(QStringLiteral("#,##0.00"), percent);
}

} // namespace

// A difference of 12.50 gives red and -3 gives green; 0, null and unreadable text give an invalid
// QColor, which the caller has to test with isValid() before using it.
QColor KonkurrentLinjeFarge(const QVariant& prisdifferanse)
{
    TCurrency d;
    if (prisdifferanse.isNull() || !TCurrency::TryParse(prisdifferanse.toString(), d) || d == TCurrency())
        return {};
    return d > TCurrency() ? QColor(0xFF, 0x97, 0x97) : QColor(0xC1, 0xFF, 0xE0);
}

TfraKonkurrentAnalyseFrame::TfraKonkurrentAnalyseFrame(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraKonkurrentAnalyseFrame"));
    auto* lay = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btnUtvid = new QPushButton(QStringLiteral("Utvid"), this);
    btnUtvid->setObjectName(QStringLiteral("btnUtvid"));
    btnTrekkSammen = new QPushButton(QStringLiteral("Trekk sammen"), this);
    btnTrekkSammen->setObjectName(QStringLiteral("btnTrekkSammen"));
    bar->addWidget(btnUtvid);
    bar->addWidget(btnTrekkSammen);
    bar->addStretch();
    lay->addLayout(bar);
    tvAnalyser = new QTreeWidget(this);
    tvAnalyser->setObjectName(QStringLiteral("tvAnalyser"));
    // The order of these labels fixes the column numbers that Execute passes to setText, so moving
    // one means changing both row loops there.
    tvAnalyser->setHeaderLabels({QStringLiteral("Tidspunkt"), QStringLiteral("Posisjon"), QStringLiteral("Kildepris"),
                                 QStringLiteral("Vår pris"), QStringLiteral("Kilde"), QStringLiteral("Konkurrent"),
                                 QStringLiteral("Pris"), QStringLiteral("Pris inkl. frakt"), QStringLiteral("På lager"),
                                 QStringLiteral("Prisdifferanse"), QStringLiteral("Prisdifferanse (pris inkl frakt)"),
                                 QStringLiteral("%"), QStringLiteral("% (inkl. frakt)")});
    lay->addWidget(tvAnalyser, 1);
    connect(btnUtvid, &QPushButton::clicked, tvAnalyser, &QTreeWidget::expandAll);
    connect(btnTrekkSammen, &QPushButton::clicked, tvAnalyser, &QTreeWidget::collapseAll);
}

TfraKonkurrentAnalyseFrame::~TfraKonkurrentAnalyseFrame() = default;

void TfraKonkurrentAnalyseFrame::Execute(const QString& vaId)
{
    // clear() deletes the items of the previous article, so no pointer to them may be kept; with
    // an empty id the tree then stays empty.
    tvAnalyser->clear();
    if (vaId.isEmpty())
        return;
    const std::unique_ptr<TDataSet> headsRows = kAnalyses.Open({{QStringLiteral("Va_ID"), vaId}});
    TDataSet& heads = *headsRows;
    QHash<int, QTreeWidgetItem*> byId;
    for (heads.First(); !heads.Eof(); heads.Next()) {
        const auto f = [&heads](const char* name) { return heads.FieldByName(QString::fromLatin1(name)); };
        // Giving the tree as parent appends the item as a top-level row and hands over its
        // ownership, so the order of the query is the order shown.
        auto* item = new QTreeWidgetItem(tvAnalyser);
        item->setText(0, f("Koah_Tidspunkt")->AsDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
        item->setText(1, f("Koah_Posisjon")->AsString());
        item->setText(2, Amount(f("Koah_Pris")->Value()));
        item->setText(3, Amount(f("Koah_VaarPris")->Value()));
        item->setText(4, f("Koak_Navn")->AsString());
        byId.insert(f("Koah_Id")->AsInteger(), item);
    }
    const std::unique_ptr<TDataSet> linesRows = kLines.Open({{QStringLiteral("Va_ID"), vaId}});
    TDataSet& lines = *linesRows;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const auto f = [&lines](const char* name) { return lines.FieldByName(QString::fromLatin1(name))->Value(); };
        // value() returns a null pointer for an unknown id, so a line whose analysis was not among
        // those read above is skipped.
        QTreeWidgetItem* head = byId.value(f("Koal_Koah_Id").toInt());
        if (!head)
            continue;
        auto* item = new QTreeWidgetItem(head);
        item->setText(3, Amount(f("VaarPris")));
        item->setText(5, f("Konkurrent").toString());
        item->setText(6, Amount(f("Pris")));
        item->setText(7, Amount(f("PrisInklFrakt")));
        item->setText(8, f("PaaLager").toString());
        item->setText(9, Amount(f("Prisdifferanse")));
        item->setText(10, Amount(f("PrisdifferanseInklFrakt")));
        item->setText(11, Percent(f("Prosent")));
        item->setText(12, Percent(f("ProsentInklFrakt")));
        // The colour follows the difference without freight; the one including freight has no
        // influence on it. With an invalid colour the row keeps its normal background.
        if (const QColor c = KonkurrentLinjeFarge(f("Prisdifferanse")); c.isValid())
            for (int col = 0; col < tvAnalyser->columnCount(); ++col)
                item->setBackground(col, c);
    }
    // Done after filling, because resizeColumnToContents measures the content present at the time
    // of the call.
    for (int c = 0; c < tvAnalyser->columnCount(); ++c)
        tvAnalyser->resizeColumnToContents(c);
}
