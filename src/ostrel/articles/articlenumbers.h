// New article numbers drawn from the "VA_ID" series with the installation's prefix, for the
// article window's new articles and the article copy.
#pragma once

#include <QString>

namespace ostrel::articles {

// Draws the next number of the series (it is used up even when the article is not saved)
// and puts the main department's number in front when the settings row says so.
QString DrawArticleNumber();

} // namespace ostrel::articles
