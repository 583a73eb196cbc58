/*
 * Shows the hand-outs of one order as a two-level tree with the signature of the selected one
 * beside it. Execute runs two queries: the first makes the top rows and remembers them by Odl_Id,
 * the second hangs the lines beneath them. The path of the signature travels as item data on the
 * top row, so VisSignatur finds it from the selection alone.
 */
#include "tfraordredelleveringframe.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/statements.h"
#include "core/valuetext.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QTreeWidget>

namespace {

// The left join keeps a hand-out without a signature; its D_Sti becomes an empty text, which
// VisSignatur takes as no picture. Odl_Id settles the order of hand-outs with the same time.
const TStatement kLeveringer{{.Name = "TfraOrdreDelleveringFrame.Leveringer",
                              .SQL = R"(select d.Odl_Id, d.Odl_LeveringsDato, btrim(coalesce(k.D_Sti, '')) as D_Sti
  from OrdreDelLevering d left join Dokument k on k.D_Id = d.Odl_Signatur_D_Id
 where d.Odl_Or_Id = :Or_Id order by d.Odl_LeveringsDato, d.Odl_Id)",
                              .Params = {{"Or_Id", TParamType::Integer}}}};
// LevertTotalt sums the order line over all its hand-outs, Oll_Levert is this one's share: a line
// handed out as 2 and later 3 shows a total of 5 on both rows.
const TStatement kLinjer{{.Name = "TfraOrdreDelleveringFrame.Linjer",
                          .SQL = R"(select d.Oll_Odl_Id, l.Ol_Va_ID, l.Ol_Navn, l.Ol_Bestilt,
       (select coalesce(sum(x.Oll_Levert), 0) from OrdreDelLeveringLinje x where x.Oll_Ol_Id = l.Ol_ID) as LevertTotalt,
       d.Oll_Levert
  from OrdreDelLeveringLinje d join Ordrelinje l on l.Ol_ID = d.Oll_Ol_Id
 where l.Ol_Or_ID = :Or_Id order by d.Oll_Odl_Id, d.Oll_Id)",
                      .Params = {{"Or_Id", TParamType::Integer}}}};

// Set on column 0 of the top rows; the line rows beneath them do not carry it.
constexpr int kStiRolle = Qt::UserRole + 1;

} // namespace

TfraOrdreDelleveringFrame::TfraOrdreDelleveringFrame(QWidget* parent) : TfraGeneric(parent)
{
    setObjectName(QStringLiteral("fraOrdreDelleveringFrame"));
    auto* layout = new QHBoxLayout(this);
    tvDelLevering = new QTreeWidget(this);
    tvDelLevering->setObjectName(QStringLiteral("tvDelLevering"));
    tvDelLevering->setHeaderLabels({QStringLiteral("Utlevert tidspunkt"), QStringLiteral("Varenummer"), QStringLiteral("Varenavn"),
                                    QStringLiteral("Opprinnelig bestilt"), QStringLiteral("Levert totalt"),
                                    QStringLiteral("Ant. utlevert denne utlevering")});
    tvDelLevering->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(tvDelLevering, 3);
    imgSignatur = new QLabel(this);
    imgSignatur->setObjectName(QStringLiteral("imgSignatur"));
    imgSignatur->setToolTip(QStringLiteral("Signatur"));
    imgSignatur->setMinimumSize(200, 100);
    // The picture is stretched to the label's size, without regard to its proportions.
    imgSignatur->setScaledContents(true);
    layout->addWidget(imgSignatur, 1);
    connect(tvDelLevering, &QTreeWidget::currentItemChanged, this, [this] { VisSignatur(); });
}

void TfraOrdreDelleveringFrame::Execute(int orId)
{
    tvDelLevering->clear();
    QHash<int, QTreeWidgetItem*> leveringer;
    const QVariantHash args{{QStringLiteral("Or_Id"), orId}};
    const auto d = kLeveringer.Open(args);
    for (d->First(); !d->Eof(); d->Next()) {
        // Made with the tree as parent, the item is appended to it and owned by it; the hash
        // merely points to it.
        auto* item = new QTreeWidgetItem(tvDelLevering);
        item->setText(0, ostrel::FormatTimestamp(d->FieldByName(QStringLiteral("Odl_LeveringsDato"))->Value().toDateTime()));
        item->setData(0, kStiRolle, d->FieldByName(QStringLiteral("D_Sti"))->AsString());
        leveringer.insert(d->FieldByName(QStringLiteral("Odl_Id"))->AsInteger(), item);
    }
    const auto l = kLinjer.Open(args);
    for (l->First(); !l->Eof(); l->Next()) {
        QTreeWidgetItem* levering = leveringer.value(l->FieldByName(QStringLiteral("Oll_Odl_Id"))->AsInteger());
        // The two queries choose their rows by different columns and run one after the other, so a
        // line can name a hand-out the first did not return. It is left out.
        if (!levering)
            continue;
        auto* item = new QTreeWidgetItem(levering);
        item->setText(1, l->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString());
        item->setText(2, l->FieldByName(QStringLiteral("Ol_Navn"))->AsString());
        item->setText(3, ostrel::FormatNumber(l->FieldByName(QStringLiteral("Ol_Bestilt"))->Value()));
        item->setText(4, ostrel::FormatNumber(l->FieldByName(QStringLiteral("LevertTotalt"))->Value()));
        item->setText(5, ostrel::FormatNumber(l->FieldByName(QStringLiteral("Oll_Levert"))->Value()));
    }
    tvDelLevering->expandAll();
    if (tvDelLevering->topLevelItemCount() > 0)
        tvDelLevering->setCurrentItem(tvDelLevering->topLevelItem(0));
    // Needed for an order without hand-outs: no row becomes current then, and the picture of the
    // previous order has to go.
    VisSignatur();
}

void TfraOrdreDelleveringFrame::VisSignatur()
{
    QTreeWidgetItem* item = tvDelLevering->currentItem();
    // A selected line shows the signature of the hand-out it belongs to.
    while (item && item->parent())
        item = item->parent();
    const QString sti = item ? item->data(0, kStiRolle).toString() : QString();
    imgSignatur->clear();
    if (sti.isEmpty())
        return;
    // The two parts are joined without a separator, so one of them has to bring it.
    const QString fil = dmDataModul->SettingValue(QStringLiteral("In_DokumentSti")).toString().trimmed() + sti;
    QPixmap bilde;
    if (QFileInfo::exists(fil) && bilde.load(fil))
        imgSignatur->setPixmap(bilde);
}
