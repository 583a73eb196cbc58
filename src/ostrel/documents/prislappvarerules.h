// Rules of the article price-label window that need no window: where an article's stored
// price file lives, the template a choice names, how prices and sizes appear on the label and
// the name of a preview file.
#pragma once

#include "core/currency.h"

#include <QString>
#include <QStringList>
#include <exception>

namespace ostrel::documents {

// The four label templates of the window, in their order.
QStringList PriceTagTemplates();
// "PriceTag1" for the first template or none chosen (-1), else "PriceTag" and the position.
QString PriceTagComponentName(int index);
// The stored price file: the root folder (trimmed, with a trailing separator added when it
// has none) followed by the article number and ".pdf". The article number may not leave the
// folder: one holding a path separator or naming a parent gives an empty name.
QString StoredPriceFile(const QString& root, const QString& vaId);
// "# ##0.00" with a decimal comma: 1234.5 gives "1 234,50".
QString LabelPriceText(TCurrency price);
// The size a label shows when the article has none: characters 5 to 7 of a nine-character
// article number, else characters 7 to 9, followed by " cm".
QString SizeFromArticleNumber(const QString& vaId);
// The preview file in folder: the result's base name, "-", the id and the result's suffix.
QString PreviewFileName(const QString& folder, const QString& resultFileName, const QString& id);
// The message of a failure of the label windows: the error's kind, " error raised, with
// message : " and its message.
QString PriceLabelErrorText(const std::exception& e);

} // namespace ostrel::documents
