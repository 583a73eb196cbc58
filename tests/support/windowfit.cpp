#include "windowfit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace ostrel::test {

QSize NeededSize(const QWidget* form)
{
    return form->minimumSizeHint().expandedTo(form->minimumSize());
}

::testing::AssertionResult FitsBesideTheCatalogue(const QWidget* form)
{
    const QSize needed = NeededSize(form);
    const QSize room = kRoomBesideTheCatalogue;
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << form->metaObject()->className() << " needs " << needed.width() << " x "
                                         << needed.height() << ", the room is " << room.width() << " x " << room.height();
}

QSize SizeInItsContainer(QWidget* form, QSize size)
{
    QWidget* top = form;
    while (top->parentWidget() && !top->isWindow() && !qobject_cast<QMdiSubWindow*>(top))
        top = top->parentWidget();
    // In a scroll area the window is given its viewport's size (or its own least size).
    QWidget* parent = form->parentWidget();
    const bool scrolled = parent && qobject_cast<QScrollArea*>(parent->parentWidget());
    const QSize given = scrolled ? parent->size() : form->size();
    top->resize(top->size() + size - given);
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    return form->size();
}

::testing::AssertionResult TitleFits(const QGroupBox* box)
{
    // Where the style puts the title's left edge; the title's width is what the font makes of it.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const int title = QFontMetrics(box->font()).horizontalAdvance(box->title());
    if (label.left() >= 0 && label.left() + title <= box->width())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << box->objectName().toStdString() << ": the title needs " << label.left() + title
                                         << " of the box's width " << box->width();
}

} // namespace ostrel::test
