// The tab widget of the windows: a QTabWidget whose tabs can lie on several rows
// (SetMultiLine); off, it is the plain single row. Promote a QTabWidget in Designer to it.
#pragma once

#include <QTabWidget>

class TTabBar;

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    void SetMultiLine(bool on);
    bool MultiLine() const;
    TTabBar* Tabs() const { return FTabs; }

private:
    TTabBar* FTabs;
};
