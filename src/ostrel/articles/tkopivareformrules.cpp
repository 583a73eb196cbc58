/*
 * Plain functions over plain values, with no widgets or database: one joins a product number and
 * two codes into an article number, the other reports what is wrong with the dialog's input.
 */
#include "tkopivareformrules.h"

namespace ostrel::articles {

QString BuildCopyArticleNumber(const QString& productNumber, const QString& colourCode, std::optional<int> colourPriority,
                               const QString& sizeCode, std::optional<int> sizePriority)
{
    const QString p = productNumber.trimmed();
    // A missing priority counts as 0 and a tie puts the size first: product 100, colour RD and
    // size M give 100RDM with priorities 1 and 2, but 100MRD with 1 and 1.
    const bool colourFirst = colourPriority.value_or(0) < sizePriority.value_or(0);
    return colourFirst ? p + colourCode + sizeCode : p + sizeCode + colourCode;
}

TFaultList CheckCopy(const TKopiInput& in)
{
    TFaultList faults;
    if (!in.NewProduct) {
        faults.Check(!in.NyVaId.trimmed().isEmpty(), QStringLiteral("Du må oppgi et varenummer for den nye varen."),
                     QStringLiteral("NyVa_Id"));
    } else if (in.ProductNumber.trimmed().isEmpty()) {
        faults.Add(QStringLiteral("Du må oppgi et produktnummer for det nye produktet."), QStringLiteral("P_Id"));
    } else {
        faults.Check(!in.ProductName.trimmed().isEmpty(), QStringLiteral("Du må oppgi navn for det nye produktet."),
                     QStringLiteral("P_Navn"));
    }
    // Checked only when nothing else was found, which keeps the list to one fault. It covers new
    // products too, where an empty number passes; 15 characters after trimming pass, 16 do not.
    if (faults.isEmpty() && in.NyVaId.trimmed().size() > 15)
        faults.Add(QStringLiteral("Varenummeret kan ikke være lengre enn 15 tegn."), QStringLiteral("NyVa_Id"));
    return faults;
}

} // namespace ostrel::articles
