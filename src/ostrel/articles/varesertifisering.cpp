/*
 * Rebuilds the form row of the info field so that it also holds the certification list, then
 * switches the row between two looks as the field gains or loses focus. The constructor does the
 * rebuilding and installs the event filter; eventFilter passes focus changes to ShareLine. Rows
 * come from LoadSertifisering and ticks from LoadVareSertifisering or SetTicked, while Ticked
 * gives the ids to save.
 */
#include "varesertifisering.h"

#include "vareinternettdata.h"

#include "core/sertifisering.h"
#include "core/ui/checkpopup.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace ostrel::articles;

TVareSertifisering::TVareSertifisering(TDataSet* vare, QFormLayout* form, QLineEdit* info)
    : QObject(info), FVare(vare), FInfo(info)
{
    setObjectName(QStringLiteral("VareSertifisering"));
    int row = -1;
    QFormLayout::ItemRole role;
    // The row number is read before the row is taken out, so that the new line can go back to the
    // same place.
    form->getWidgetPosition(info, &row, &role);
    const QFormLayout::TakeRowResult taken = form->takeRow(row);
    FInfoCaption = qobject_cast<QLabel*>(taken.labelItem ? taken.labelItem->widget() : nullptr);
    // Deleting a layout item leaves its widget alive, so the caption and the field can be used
    // again below.
    delete taken.labelItem;
    delete taken.fieldItem;
    QWidget* parent = info->parentWidget();
    lblSertifisering = new QLabel(QStringLiteral("Sertifisering:"), parent);
    lblSertifisering->setObjectName(QStringLiteral("lblSertifisering"));
    ccmbSertifisering = new TCheckPopup(QString(), parent);
    ccmbSertifisering->setObjectName(QStringLiteral("ccmbSertifisering"));
    ccmbSertifisering->setMinimumWidth(130);
    FLine = new QHBoxLayout;
    FLine->addWidget(FInfo, 1);
    FLine->addWidget(lblSertifisering);
    FLine->addWidget(ccmbSertifisering);
    form->insertRow(row, FInfoCaption, FLine);
    FInfo->installEventFilter(this);
    connect(ccmbSertifisering, &TCheckPopup::Toggled, this,
            ostrel::ui::Guarded([this] { EditAsChanged(FVare, QStringLiteral("Va_ID")); }));
}

void TVareSertifisering::LoadSertifisering()
{
    ccmbSertifisering->SetItems(dmSertifisering().LoadSertifisering());
}

void TVareSertifisering::LoadVareSertifisering(const QString& vaId)
{
    // An empty id clears the ticks without asking the data module.
    SetTicked(vaId.isEmpty() ? QList<int>() : dmSertifisering().LoadVareSertifisering(vaId));
}

QList<int> TVareSertifisering::Ticked() const
{
    return ccmbSertifisering->CheckedIds();
}

void TVareSertifisering::SetTicked(const QList<int>& ids)
{
    ccmbSertifisering->SetCheckedIds(ids);
}

bool TVareSertifisering::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FInfo && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        ShareLine(event->type() == QEvent::FocusIn);
    // The event is only observed here; the field still gets it.
    return QObject::eventFilter(watched, event);
}

void TVareSertifisering::ShareLine(bool infoFocused)
{
    lblSertifisering->setText(infoFocused ? QStringLiteral("2:") : QStringLiteral("Sertifisering:"));
    if (FInfoCaption)
        FInfoCaption->setVisible(!infoFocused);
    ccmbSertifisering->setVisible(!infoFocused);
    // Focused, the field stands right of the caption "2:"; else before "Sertifisering:".
    FLine->removeWidget(FInfo);
    // After the removal the line holds the label at 0 and the list at 1, so index 1 lands just
    // after the label. The stretch is given again because it went with the removed item.
    FLine->insertWidget(infoFocused ? 1 : 0, FInfo, 1);
}
