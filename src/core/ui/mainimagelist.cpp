#include "core/ui/mainimagelist.h"

#include "core/ui/lazyicon.h"

#include <QHash>
#include <QStyle>

namespace ostrel::ui {

QIcon MainImage16(int imageIndex)
{
    // The customer, article and order symbols are those of the main window's commands.
    static const QHash<int, QStyle::StandardPixmap> pictures = {
        {2, QStyle::SP_MessageBoxWarning},           // a page that waits for the user (not approved)
        {3, QStyle::SP_DialogYesButton},             // a page whose business is settled (paid)
        {9, QStyle::SP_DirIcon},                     // project
        {15, QStyle::SP_DirHomeIcon},                // customer
        {18, QStyle::SP_DialogApplyButton},          // payment
        {19, QStyle::SP_FileIcon},                   // order
        {20, QStyle::SP_FileDialogDetailedView},     // article, product
        {21, QStyle::SP_FileDialogInfoView},         // price offer
        {24, QStyle::SP_FileDialogListView},         // purchase order
        {27, QStyle::SP_DesktopIcon},                // supplier
        {52, QStyle::SP_FileDialogContentsView},     // agent, invoice control
        {58, QStyle::SP_DirOpenIcon},                // assortment plan
        {74, QStyle::SP_ArrowRight},                 // the quick button last used
    };
    const auto found = pictures.constFind(imageIndex);
    return found == pictures.constEnd() ? QIcon() : LazyStandardIcon(found.value());
}

} // namespace ostrel::ui
