// Small widget makers the customers area's windows share.
#pragma once

#include <QString>
#include <QWidget>

namespace ostrel::customers {

// A check box or radio button with its caption, under the component name that role rights and
// tests know it by; bound to no column.
template <typename TButton>
TButton* NamedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new TButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace ostrel::customers
