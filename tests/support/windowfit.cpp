#include "windowfit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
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

::testing::AssertionResult FitsTheScreen(const QWidget* window)
{
    // A window given a size opens at it; one that was not opens at what it needs.
    const QSize needed = NeededSize(window);
    const QSize opens = window->testAttribute(Qt::WA_Resized) ? window->size().expandedTo(needed) : needed;
    const QSize room = kRoomOfTheScreen;
    if (opens.width() <= room.width() && opens.height() <= room.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << window->metaObject()->className() << " needs " << needed.width() << " x "
                                         << needed.height() << " and opens at " << opens.width() << " x " << opens.height()
                                         << ", the room is " << room.width() << " x " << room.height();
}

::testing::AssertionResult WhollyOnItsScreen(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return ::testing::AssertionFailure() << window->metaObject()->className() << " is on no screen";
    const QRect free = screen->availableGeometry();
    const QRect at = window->frameGeometry();
    if (free.contains(at))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << window->metaObject()->className() << " lies at " << at.x() << "," << at.y() << " "
                                         << at.width() << " x " << at.height() << ", the screen's free area is " << free.x()
                                         << "," << free.y() << " " << free.width() << " x " << free.height();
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

::testing::AssertionResult TextFits(const QLineEdit* edit)
{
    // What the style leaves of the edit for its text, less the text margins and the two pixels
    // the edit keeps free on either side.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit) - edit->textMargins();
    const int room = contents.width() - 2 * 2;
    const int text = QFontMetrics(edit->font()).horizontalAdvance(edit->text());
    if (text <= room)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << edit->objectName().toStdString() << ": \"" << edit->text().toStdString() << "\" needs "
                                         << text << " of the room " << room;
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
