// The upper page "Produkt" of the article window: the shown article's product with its
// deviation box, its tags and its variants. Some 70 widgets, a grid and nine look-ups that
// most openings never show, so the page is made when it is first shown.
#include "tvareform.h"

#include "ui_tvareformprodukt.h"
#include "ui_tvareform.h"

#include "vareprodukttagger.h"

#include "core/ui/checkpopup.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/windowsettings.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

using ostrel::ui::Guarded;

void TVareForm::MakeProduktPage()
{
    if (produkt)
        return;
    ostrel::ui::BuildPageLate(ui->tsProdukt, [this](QWidget* page) { BuildProduktPage(page); });
    if (!IsCreated())
        return; // the window's creation formats the article numbers with the rest
    // Its variants' article numbers take the installation's format as the window's others did.
    SetVaFormat();
    connect(produkt->viewProduktVare, &TGridView::ColumnsCreated, this, [this] { SetVaFormat(); });
}

void TVareForm::BuildProduktPage(QWidget* page)
{
    produkt = std::make_unique<Ui::TVareFormProdukt>();
    produkt->setupUi(page);
    auto* caption = new QLabel(QStringLiteral("Tagg:"), page);
    caption->setObjectName(QStringLiteral("lblTagg"));
    auto* tags = new TCheckPopup(QString(), page);
    tags->setObjectName(QStringLiteral("ccmbTagg"));
    produkt->layProdukt->insertRow(3, caption, tags);
    ProduktTagger = new TVareProduktTagger(qryProdukt, caption, tags);

    connect(produkt->btnMerkAlleSlettet, &QPushButton::clicked, this, Guarded([this] { model->MarkAllVariantsDeleted(); }));
    connect(produkt->btnSlettProdukt, &QPushButton::clicked, this, Guarded([this] { model->DeleteProduct(); }));
    connect(produkt->btnEditProduct, &QPushButton::clicked, this, Guarded([this] { model->EditProduct(); }));
    connect(produkt->viewProduktVare, &QAbstractItemView::doubleClicked, this, Guarded([this] { ShowVariantOfList(); }));
    produkt->viewProduktVare->SetPopupMenu(pmProduktVare);
    ostrel::ui::SetTag(produkt->viewProduktVare, 1); // each user keeps the variants' layout
}
