// Article tools that one area makes by class name for another (see core/ui/partinterfaces.h
// for the pattern): labels of one article, and the statistics window that follows the
// current line of the window that opened it.
#pragma once

#include <functional>

class QString;

// The label window for one article, with the default number of labels; shown modally.
class IArticleLabel {
public:
    virtual ~IArticleLabel() = default;
    virtual bool ExecuteArticle(const QString& vaId) = 0;
};

// A separate window with the statistics of one article at a time (TfrmBestillingStatistikk).
class IArticleStatisticsWindow {
public:
    virtual ~IArticleStatisticsWindow() = default;
    // Shows the statistics of the article, leaving the focus where it is.
    virtual void ShowArticle(const QString& vaId) = 0;
    // Hides the year and measure choices above the statistics.
    virtual void HideChoices() = 0;
    // Called once when the window closes (it then frees itself).
    virtual void SetClosed(std::function<void()> closed) = 0;
};
