// Rules of the article copy as plain values: the new article number built from a product
// number and the codes of the chosen colour and size, and the checks before copying.
#pragma once

#include "core/faults.h"

#include <QString>
#include <optional>

namespace ostrel::articles {

// P + colour + size when the colour's priority is lower than the size's, else P + size +
// colour. Codes of values not chosen are empty.
QString BuildCopyArticleNumber(const QString& productNumber, const QString& colourCode, std::optional<int> colourPriority,
                               const QString& sizeCode, std::optional<int> sizePriority);

struct TKopiInput {
    bool NewProduct = false;
    QString NyVaId, ProductNumber, ProductName;
};
// The first fault of the copy dialog's checks (the dialog shows one at a time), with the
// field it is about: "NyVa_Id", "P_Id" or "P_Navn".
TFaultList CheckCopy(const TKopiInput& in);

} // namespace ostrel::articles
