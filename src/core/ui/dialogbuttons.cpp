/*
 * Creates named push buttons and puts them in a row; the two ready-made rows are built on
 * AddButton. A returned row has no parent yet, so the caller must add it to a layout of owner.
 */
#include "dialogbuttons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace ostrel::ui {

QPushButton* AddButton(QWidget* owner, QBoxLayout* row, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
}

QHBoxLayout* OkCancelButtons(QWidget* owner, QPushButton*& ok, QPushButton*& cancel, bool okIsDefault)
{
    auto* buttons = new QHBoxLayout;
    // The stretch comes first and takes the free width, which pushes the buttons right.
    buttons->addStretch();
    ok = AddButton(owner, buttons, "btnOK", QStringLiteral("OK"));
    ok->setDefault(okIsDefault);
    cancel = AddButton(owner, buttons, "btnCancel", QStringLiteral("Avbryt"));
    return buttons;
}

QHBoxLayout* OkButton(QWidget* owner, QPushButton*& ok)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = AddButton(owner, buttons, "btnOK", QStringLiteral("OK"));
    ok->setDefault(true);
    return buttons;
}

} // namespace ostrel::ui
