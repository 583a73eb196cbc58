/*
 * Mirrors the view's group columns as a row of buttons and turns a dropped column header into a
 * call of the view's GroupBy. The box keeps no grouping of its own: Refresh reads GroupColumns
 * again and makes all the buttons anew.
 */
#include "core/ui/gridgroupbybox.h"

#include "core/ui/gridproxy.h"
#include "core/ui/gridvalues.h"
#include "core/ui/gridview.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>

using ostrel::ui::grid::kDragMime;

TGridGroupByBox::TGridGroupByBox(TGridView* view) : FView(view)
{
    setObjectName(view->objectName() + QStringLiteral("_GroupByBox"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    FLayout = new QHBoxLayout(this);
    FLayout->setContentsMargins(4, 3, 4, 3);
    FHint = new QLabel(QStringLiteral("Dra en kolonneoverskrift hit for å gruppere etter den kolonnen"), this);
    FLayout->addWidget(FHint);
    FLayout->addStretch();
    // Its parts are named after it, and so after the view (Designer names views late).
    const auto name = [this] {
        FHint->setObjectName(objectName() + QStringLiteral("_Hint"));
        // The buttons' names begin with the box's name, so a new name means new buttons.
        Refresh();
    };
    connect(this, &QObject::objectNameChanged, this, name);
    name();
}

void TGridGroupByBox::Refresh()
{
    qDeleteAll(FButtons);
    FButtons.clear();
    const QList<TGridColumn*> groups = FView->GroupColumns();
    FHint->setVisible(groups.isEmpty());
    // Buttons go in from index 0, ahead of the hint and the stretch, and so stand in the order of
    // the grouping levels.
    int at = 0;
    for (TGridColumn* c : groups) {
        auto* b = new QToolButton(this);
        b->setObjectName(objectName() + QStringLiteral("_") + c->objectName());
        const int section = FView->SectionOf(c);
        // The caption is the one the header shows; a column without a section falls back to its
        // field name.
        b->setText(section >= 0 ? FView->FProxy->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString()
                                : c->FieldName());
        b->setToolTip(QStringLiteral("Fjern grupperingen etter denne kolonnen"));
        QObject::connect(b, &QToolButton::clicked, FView, [view = FView, c] { view->Ungroup(c); });
        FLayout->insertWidget(at++, b);
        FButtons << b;
    }
}

void TGridGroupByBox::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags without this format are not accepted, so files or text from elsewhere cannot be
    // dropped here.
    if (event->mimeData()->hasFormat(kDragMime))
        event->acceptProposedAction();
}

void TGridGroupByBox::dropEvent(QDropEvent* event)
{
    // The drag carries the column's name as UTF-8; a name the view does not know changes nothing.
    const QString name = QString::fromUtf8(event->mimeData()->data(kDragMime));
    if (TGridColumn* c = FView->FindColumn(name)) {
        FView->GroupBy(c);
        event->acceptProposedAction();
    }
}
