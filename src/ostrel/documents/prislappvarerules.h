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
// The stored wash label: the root folder as stored, "Vaskelapper/", the article number's first
// two characters, "/", the number and "va.pdf"; empty for a number that would leave the folder.
QString StoredWashLabelFile(const QString& root, const QString& vaId);
// The wash-label templates: the names of the files in "Vaskelapper/" under the template folder
// that match "*Vaskemal*.*", in name order.
QStringList WashLabelTemplates(const QString& templateFolder);
// A template's file: a plain file name from that listing, inside "Vaskelapper/"; empty for a
// name that holds a folder.
QString WashLabelTemplateFile(const QString& templateFolder, const QString& name);
// The preview file in folder: the result's base name, "-", the id and the result's suffix.
QString PreviewFileName(const QString& folder, const QString& resultFileName, const QString& id);
// The message of a failure of the label windows: the error's kind, " error raised, with
// message : " and its message.
QString PriceLabelErrorText(const std::exception& e);

} // namespace ostrel::documents
