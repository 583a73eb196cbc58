/*
 * Fills the tag list for a product and hands the ticked ids back for storing. ListProductTag sets
 * rows, ticks and visibility from one read; a user's tick only calls Ticked, and nothing is
 * written until Save is called with the product's id.
 */
#include "vareprodukttagger.h"

#include "vareinternettdata.h"

#include "core/dataset.h"
#include "core/ui/checkpopup.h"
#include "core/ui/eventguard.h"

#include <QLabel>

using namespace ostrel::articles;

TVareProduktTagger::TVareProduktTagger(TDataSet* produkt, QLabel* caption, TCheckPopup* list)
    : QObject(list), lblTagg(caption), ccmbTagg(list), FProdukt(produkt)
{
    connect(ccmbTagg, &TCheckPopup::Toggled, this, ostrel::ui::Guarded([this] { Ticked(); }));
}

void TVareProduktTagger::ListProductTag(const QString& pId)
{
    const QList<TValgPunkt> tags = ProduktTagger(pId);
    QList<QPair<int, QString>> items;
    QList<int> chosen;
    for (const TValgPunkt& tag : tags) {
        items.append({tag.Id, tag.Navn});
        if (tag.Valgt)
            chosen << tag.Id;
    }
    ccmbTagg->SetItems(items);
    ccmbTagg->SetCheckedIds(chosen);
    // With tags in the register but no product id, the list stays visible but can't be ticked.
    ccmbTagg->setEnabled(!pId.isEmpty());
    lblTagg->setVisible(!tags.isEmpty());
    ccmbTagg->setVisible(!tags.isEmpty());
}

void TVareProduktTagger::Ticked()
{
    EditAsChanged(FProdukt, QStringLiteral("P_Id"));
}

void TVareProduktTagger::Save(const QString& pId)
{
    LagreProduktTagger(pId, ccmbTagg->CheckedIds());
}
