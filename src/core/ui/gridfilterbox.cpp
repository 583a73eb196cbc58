/*
 * Shows the filter's words beside a button that calls the view's ClearFilter; the words come in
 * through SetText.
 */
#include "core/ui/gridfilterbox.h"

#include "core/ui/gridview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TGridFilterBox::TGridFilterBox(TGridView* view)
{
    setObjectName(view->objectName() + QStringLiteral("_FilterBox"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* clear = new QToolButton(this);
    clear->setText(QStringLiteral("Fjern filter"));
    FText = new QLabel(this);
    // Its parts are named after it, and so after the view (Designer names views late).
    const auto name = [this, clear] {
        clear->setObjectName(objectName() + QStringLiteral("_Clear"));
        FText->setObjectName(objectName() + QStringLiteral("_Text"));
    };
    connect(this, &QObject::objectNameChanged, this, name);
    // The object name was set before the connection, so the first naming is done by hand.
    name();
    layout->addWidget(clear);
    layout->addWidget(FText, 1);
    QObject::connect(clear, &QToolButton::clicked, view, [view] { view->ClearFilter(); });
}

void TGridFilterBox::SetText(const QString& text)
{
    // An empty text reads "Ingen filter", while the tool tip gets the text as it came and so stays
    // empty.
    FText->setText(text.isEmpty() ? QStringLiteral("Ingen filter") : text);
    FText->setToolTip(text);
}
