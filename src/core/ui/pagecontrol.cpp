#include "core/ui/pagecontrol.h"

#include "core/ui/tabbar.h"

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent), FTabs(new TTabBar(this))
{
    // As QTabWidget sets up its own bar: the page's frame draws the base line.
    FTabs->setObjectName(QStringLiteral("qt_tabwidget_tabbar"));
    FTabs->setDrawBase(false);
    setTabBar(FTabs);
}

void TPageControl::SetMultiLine(bool on)
{
    FTabs->SetMultiLine(on);
}

bool TPageControl::MultiLine() const
{
    return FTabs->MultiLine();
}
