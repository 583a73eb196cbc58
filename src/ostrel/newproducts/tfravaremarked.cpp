/*
 * Lets the user move markets between two lists and reports the ones picked. The constructor reads
 * all rows of marked into the left list, sorted by name, with ma_id kept in each item's UserRole.
 * Both buttons and both double clicks go through Move, which passes the item itself across, so the
 * id travels with it and Picked can read it back. Nothing is written to the database here.
 */
#include "tfravaremarked.h"

#include "core/dataset.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {
const TStatement kMarkeder{{.Name = "TfraVaremarked.Marked", .SQL = "select ma_id, ma_navn from marked order by ma_navn"}};
}

TfraVaremarked::TfraVaremarked(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraVaremarked"));
    auto* lay = new QHBoxLayout(this);
    auto* left = new QGroupBox(QStringLiteral("Tilgjengelige marked"), this);
    auto* right = new QGroupBox(QStringLiteral("Varen vil IKKE distribueres til disse markedene:"), this);
    qryIkkeValgteMarked = new QListWidget(left);
    qryIkkeValgteMarked->setObjectName(QStringLiteral("qryIkkeValgteMarked"));
    qryValgteMarked = new QListWidget(right);
    qryValgteMarked->setObjectName(QStringLiteral("qryValgteMarked"));
    (new QVBoxLayout(left))->addWidget(qryIkkeValgteMarked);
    (new QVBoxLayout(right))->addWidget(qryValgteMarked);
    btnVelgMarked = new QPushButton(QStringLiteral(">>"), this);
    btnVelgMarked->setObjectName(QStringLiteral("btnVelgMarked"));
    btnFjernMarked = new QPushButton(QStringLiteral("<<"), this);
    btnFjernMarked->setObjectName(QStringLiteral("btnFjernMarked"));
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnVelgMarked);
    buttons->addWidget(btnFjernMarked);
    buttons->addStretch();
    lay->addWidget(left, 1);
    lay->addLayout(buttons);
    lay->addWidget(right, 1);

    const auto markeder = kMarkeder.Open();
    for (markeder->First(); !markeder->Eof(); markeder->Next()) {
        // Giving the list as parent already inserts the item, so no addItem is needed.
        auto* item = new QListWidgetItem(markeder->FieldByName(QStringLiteral("ma_navn"))->AsString(), qryIkkeValgteMarked);
        item->setData(Qt::UserRole, markeder->FieldByName(QStringLiteral("ma_id"))->AsInteger());
    }
    // Gives ">>" a market to move from the start; with no markets there is no current item and
    // UpdateButtons disables both buttons.
    qryIkkeValgteMarked->setCurrentRow(0);
    connect(btnVelgMarked, &QPushButton::clicked, this, Guarded([this] { Move(qryIkkeValgteMarked, qryValgteMarked); }));
    connect(btnFjernMarked, &QPushButton::clicked, this, Guarded([this] { Move(qryValgteMarked, qryIkkeValgteMarked); }));
    connect(qryIkkeValgteMarked, &QListWidget::itemDoubleClicked, this, Guarded([this] { Move(qryIkkeValgteMarked, qryValgteMarked); }));
    connect(qryValgteMarked, &QListWidget::itemDoubleClicked, this, Guarded([this] { Move(qryValgteMarked, qryIkkeValgteMarked); }));
    UpdateButtons();
}

QList<int> TfraVaremarked::Picked() const
{
    QList<int> ids;
    for (int i = 0; i < qryValgteMarked->count(); ++i)
        ids << qryValgteMarked->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

void TfraVaremarked::Move(QListWidget* from, QListWidget* to)
{
    if (QListWidgetItem* item = from->currentItem()) {
        // takeItem gives up the item without deleting it and addItem hands it to the other list;
        // an item belongs to one list at a time. It goes last, so the picked list keeps the order
        // of picking.
        to->addItem(from->takeItem(from->row(item)));
        // The moved market becomes current, so the opposite button takes it straight back.
        to->setCurrentItem(item);
    }
    UpdateButtons();
}

void TfraVaremarked::UpdateButtons()
{
    btnVelgMarked->setEnabled(qryIkkeValgteMarked->count() > 0);
    btnFjernMarked->setEnabled(qryValgteMarked->count() > 0);
}
