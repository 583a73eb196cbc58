/*
 * Builds the variant matrix of a product and checks it before it is accepted. BuildMatrix makes a
 * row for each combination of attribute values, composes its number and name from prioritised
 * pieces, then merges in the product's existing articles, sorts and removes duplicates.
 * CheckMatrix takes the rows as they then stand and returns the first fault it finds, or nothing.
 * Both compare article numbers through Key and read the same input mask, one for the length of new
 * numbers and the other for their form. No state is kept between calls.
 */
#include "tfrmproduktwizardrules.h"

#include <QHash>
#include <algorithm>

namespace ostrel::newproducts {

// Joins the pieces by ascending priority and empties the collection, so a second call gives empty
// text. With priorities 20, 10, 10 for A, B, C the result is C, B, A.
QString TVa_IdCollection::Take(const QString& separator)
{
    QString result;
    bool first = true;
    while (!FItems.isEmpty()) {
        int best = 0;
        // Upper limit for a priority: when no remaining piece is within it, best stays 0 and the
        // first remaining piece is taken.
        int bound = 100000;
        for (int i = 0; i < FItems.size(); ++i)
            if (FItems[i].Position <= bound) { // of equal priorities the later piece
                bound = FItems[i].Position;
                best = i;
            }
        if (!first)
            result += separator;
        first = false;
        result += FItems.takeAt(best).Text;
    }
    return result;
}

QString TVa_IdCollection::GetVa_Id()
{
    return Take(QString());
}

QString TVa_IdCollection::GetVa_Navn()
{
    // Trimming removes the separators that empty pieces leave at the ends; those between other
    // pieces remain.
    return Take(QStringLiteral(" ")).trimmed();
}

QString MaskPlaces(const QString& mask)
{
    QString e = mask;
    // With ";0" after the first character, hyphens and full stops are dropped from the mask, so
    // they take no place in the number. The search starts at 1, so a mask that begins with ";0"
    // keeps them.
    if (e.indexOf(QLatin1String(";0"), 1) > 0) {
        e.remove(QLatin1Char('-'));
        e.remove(QLatin1Char('.'));
    }
    e.remove(QLatin1Char('<'));
    e.remove(QLatin1Char('>'));
    return e;
}

// Counts the places before the first semicolon: "00-000;0" becomes "00000;0" and gives 5. An empty
// mask gives 0, which ComposeArticleNumber takes as no limit.
int MaskLength(const QString& mask)
{
    const QString e = MaskPlaces(mask);
    const int semicolon = e.indexOf(QLatin1Char(';'));
    return semicolon < 0 ? int(e.size()) : semicolon;
}

QString ComposeArticleNumber(const QString& productNumber, const QString& codes, int maskLength, TNumberFitting fitting)
{
    const QString p = productNumber.trimmed();
    const int m = maskLength;
    if (m <= 0 || fitting == TNumberFitting::None)
        return p + codes;
    switch (fitting) {
    // The codes stay whole and the product number gives way: 123456 and RED in 8 places give
    // 12345RED. Codes longer than the mask still make the number too long.
    case TNumberFitting::ShortenProduct: return p.left(std::max<int>(m - int(codes.size()), 0)) + codes;
    case TNumberFitting::ShortenLeadingAttribute: {
        // Cuts the overflow from the front of the codes: 123456 and ABCD in 8 places overflow by
        // 2, so start is 3 and the result 123456CD. A product number that fills the mask leaves no
        // codes.
        const int start = std::max<int>(int(p.size() + codes.size()) - m + 1, 1);
        return p + codes.mid(start - 1);
    }
    case TNumberFitting::ShortenLastAttribute: {
        const int start = std::max<int>(int(codes.size()) - m + 2, 1);
        // Only the places after the product number are left for codes: 123456 and ABCD in 8 places
        // give 123456AB.
        const int count = m - int(p.size());
        return p + (count > 0 ? codes.mid(start - 1, count) : QString());
    }
    case TNumberFitting::None: break;
    }
    return p + codes;
}

namespace {

bool IsLetter(QChar c)
{
    // Plain A to Z only, so letters such as Æ, Ø and Å are refused at letter places.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool Accepts(QChar e, QChar n)
{
    switch (e.unicode()) {
    case '#':
    case '0': return IsDigit(n);
    case 'L':
    case 'l': return IsLetter(n);
    case 'A':
    case 'a': return IsDigit(n) || IsLetter(n);
    case 'C':
    case 'c': return true;
    case '+':
    case ',':
    case '-':
    case '.':
    case '/':
    case ':': return e == n;
    case '!':
    case '_': return n == QLatin1Char(' ');
    default: return false;
    }
}

} // namespace

bool FitsMask(const QString& number, const QString& mask)
{
    if (mask.isEmpty())
        return true;
    const QString e = MaskPlaces(mask);
    // The length compared includes the part after the semicolon, but a number reaching the
    // semicolon itself is refused by Accepts, which has no case for it.
    if (number.size() > e.size())
        return false;
    for (int i = 0; i < number.size(); ++i)
        if (!Accepts(e[i], number[i]))
            return false;
    const int semicolon = e.indexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return true;
    // Places the number does not reach must be optional ones, and lower case matters here. With
    // "000aa;0", 1234 passes because the last a may be missing, while 12 fails on the third 0.
    for (int i = int(number.size()); i < semicolon; ++i)
        if (!QStringLiteral("#9_acl").contains(e[i]))
            return false;
    return true;
}

namespace {

// The form in which numbers are compared: case and outer blanks do not count.
QString Key(const QString& number)
{
    return number.trimmed().toUpper();
}

// The article of the product that carries every value given, or none.
const TProductArticle* ArticleWith(const QList<TProductArticle>& articles, const QList<int>& values)
{
    // The test for empty values is needed because all_of is true for an empty list; without it a
    // row without values would match the first article.
    for (const TProductArticle& a : articles)
        if (!values.isEmpty() && std::all_of(values.begin(), values.end(), [&a](int v) { return a.Values.contains(v); }))
            return &a;
    return nullptr;
}

} // namespace

TMatrix BuildMatrix(const TMatrixInput& in, const std::function<void(int)>& progress)
{
    TMatrix result;
    QSet<QString> productArticles;
    for (const TProductArticle& a : in.Articles)
        productArticles.insert(Key(a.Va_Id));
    const int m = MaskLength(in.Mask);

    const int top = int(in.Attributes.size());
    // Without attributes, or with one that has no values, there is no combination to form and only
    // the product's own articles become rows.
    bool anyEmpty = top == 0;
    for (const TWizardAttribute& a : in.Attributes)
        anyEmpty = anyEmpty || a.Values.isEmpty();
    QList<int> choice(top, 0);
    QString warnedRun;
    while (!anyEmpty) {
        TMatrixRow row;
        TVa_IdCollection numberParts;
        TVa_IdCollection nameParts;
        QStringList texts;
        QString run;
        for (int i = 0; i < top; ++i) {
            const TWizardAttribute& attribute = in.Attributes[i];
            const TWizardValue& value = attribute.Values[choice[i]];
            row.Values.append(value.Av_Id);
            texts.append(attribute.A_Navn + QStringLiteral(": ") + value.Av_Navn);
            numberParts.Add(attribute.VarenrPrioritet, value.Av_VarenrTekst);
            if (attribute.Varenavn)
                nameParts.Add(attribute.VarenavnPrioritet, value.Av_Navn);
            // The values of all attributes but the last identify a run of combinations, which
            // follow each other directly, so comparing with the latest warned run gives at most
            // one length warning per run.
            if (i < top - 1)
                run += QString::number(value.Av_Id) + QLatin1Char(',');
        }
        row.Va_AttributterTekst = texts.join(QStringLiteral(", ")).left(kAttributterWidth);
        if (const TProductArticle* existing = ArticleWith(in.Articles, row.Values)) {
            row.Va_Id = existing->Va_Id;
            row.Va_Navn = existing->Va_Navn;
        } else {
            row.Va_Id = ComposeArticleNumber(in.ProductNumber, numberParts.GetVa_Id(), m, in.Fitting).left(kVa_IdWidth);
        }
        const QString namePart = nameParts.GetVa_Navn();
        const int length = int(in.ProductName.size() + 1 + namePart.size());
        if (length > kMaxArticleName && run != warnedRun) {
            warnedRun = run;
            result.Warnings.append(QStringLiteral("Lengden på varenavnet overstiges. Maks lengde er %1. Lengden på %2 er %3.")
                                       .arg(kMaxArticleName)
                                       .arg(row.Va_Id)
                                       .arg(length));
        }
        // A composed number can equal that of an article with other values. The name is then left
        // empty, which the duplicate removal below relies on.
        if (!productArticles.contains(Key(row.Va_Id))) {
            if (in.ProductNameOnAll)
                row.Va_Navn = in.ProductName;
            else if (!in.GroupName.trimmed().isEmpty())
                row.Va_Navn = in.ProductName + QLatin1Char(' ') + in.GroupName.trimmed() + QLatin1Char(' ') + namePart;
            else
                row.Va_Navn = in.ProductName + QLatin1Char(' ') + namePart;
            row.Va_Navn = row.Va_Navn.left(kVa_NavnWidth);
        }
        result.Rows.append(row);
        if (++result.Combinations % 50 == 0 && progress)
            progress(result.Combinations);
        // The next combination, the last attribute innermost.
        int i = top - 1;
        // Counts like an odometer: with 2 and 3 values the choices run 00, 01, 02, 10, 11, 12. A
        // carry past the first attribute makes i -1 and ends the loop.
        while (i >= 0 && ++choice[i] == in.Attributes[i].Values.size())
            choice[i--] = 0;
        if (i < 0)
            break;
    }

    // The product's articles, merged in by number.
    for (const TProductArticle& a : in.Articles) {
        auto it = std::find_if(result.Rows.begin(), result.Rows.end(), [&a](const TMatrixRow& r) { return Key(r.Va_Id) == Key(a.Va_Id); });
        if (it == result.Rows.end()) {
            TMatrixRow row;
            row.Va_Id = a.Va_Id;
            row.Va_Navn = a.Va_Navn;
            result.Rows.append(row);
            // The iterator is fetched again because append may move the rows.
            it = result.Rows.end() - 1;
        }
        it->Slett = false;
    }
    for (TMatrixRow& r : result.Rows) {
        // A provisional value, true for numbers that are not the product's articles; it is
        // replaced at the end by the comparison with ArticlesAtStart.
        r.KanSlettes = !productArticles.contains(Key(r.Va_Id));
        r.Standard = !in.DefaultArticle.isEmpty() && Key(r.Va_Id) == Key(in.DefaultArticle);
    }
    // Names sort descending within a number so that an empty name comes after a filled one, where
    // the next loop looks for it.
    std::stable_sort(result.Rows.begin(), result.Rows.end(), [](const TMatrixRow& a, const TMatrixRow& b) {
        const int byNumber = QString::compare(a.Va_Id, b.Va_Id, Qt::CaseInsensitive);
        return byNumber != 0 ? byNumber < 0 : QString::compare(a.Va_Navn, b.Va_Navn, Qt::CaseInsensitive) > 0;
    });
    // Drops an unnamed row that follows one with the same number; i-- makes the loop look at the
    // same index again. Named duplicates stay, and CheckMatrix reports them.
    for (int i = 1; i < result.Rows.size(); ++i)
        if (result.Rows[i].Va_Navn.isEmpty() && Key(result.Rows[i].Va_Id) == Key(result.Rows[i - 1].Va_Id))
            result.Rows.removeAt(i--);
    // A new row whose values an article of the product carries takes that article's number,
    // unless a row has it already.
    for (TMatrixRow& r : result.Rows) {
        if (!r.KanSlettes)
            continue;
        if (const TProductArticle* a = ArticleWith(in.Articles, r.Values)) {
            const bool used = std::any_of(result.Rows.begin(), result.Rows.end(),
                                          [a](const TMatrixRow& x) { return Key(x.Va_Id) == Key(a->Va_Id); });
            if (!used)
                r.Va_Id = a->Va_Id;
        }
    }
    QSet<QString> atStart;
    for (const QString& n : in.ArticlesAtStart)
        atStart.insert(Key(n));
    // Only articles present at the start are protected from deletion; an article in Articles but
    // not in ArticlesAtStart can be deleted.
    for (TMatrixRow& r : result.Rows)
        r.KanSlettes = !atStart.contains(Key(r.Va_Id));
    return result;
}

std::optional<TWizardFault> CheckMatrix(const QList<TMatrixRow>& rows, const QStringList& articlesAtStart, const QString& mask,
                                        bool editing, const std::function<QStringList(const QStringList&)>& usedByProducts)
{
    // Blank numbers are caught first, as two of them would otherwise be reported as duplicates.
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].Va_Id.trimmed().isEmpty())
            return TWizardFault{QStringLiteral("Alle varer må ha et varenummer"), i};
    QHash<QString, int> seen;
    for (int i = 0; i < rows.size(); ++i) {
        if (seen.contains(Key(rows[i].Va_Id)))
            return TWizardFault{QStringLiteral("Varenummer %1 kan ikke brukes på to forskjellige varianter").arg(rows[i].Va_Id.trimmed()), i};
        seen.insert(Key(rows[i].Va_Id), i);
    }
    QSet<QString> atStart;
    for (const QString& n : articlesAtStart)
        atStart.insert(Key(n));
    // Numbers the product had at the start are left out, since the lookup could report them as
    // used by the product itself. The rest go in one call, which is skipped if no function is
    // given.
    QStringList candidates;
    for (const TMatrixRow& r : rows)
        if (!atStart.contains(Key(r.Va_Id)))
            candidates.append(r.Va_Id.trimmed());
    if (!candidates.isEmpty() && usedByProducts) {
        const QStringList used = usedByProducts(candidates);
        if (!used.isEmpty())
            return TWizardFault{QStringLiteral("Varenummer(ene) %1 er allerede brukt.").arg(used.join(QLatin1Char(',')))};
    }
    for (int i = 0; i < rows.size(); ++i)
        if (!FitsMask(rows[i].Va_Id.trimmed(), mask))
            return TWizardFault{QStringLiteral("Du må oppgi en gyldig formattering av varenummeret"), i};
    // While editing, a start article whose number was changed in its row counts as removed,
    // because only the numbers are compared.
    if (editing)
        for (const QString& n : articlesAtStart)
            if (!seen.contains(Key(n)))
                return TWizardFault{QStringLiteral("Du kan ikke fjerne varianter. Varenummer %1 må også være med.").arg(n)};
    // An empty matrix also ends here, unless the check above has already reported a missing
    // article.
    if (std::none_of(rows.begin(), rows.end(), [](const TMatrixRow& r) { return r.Standard; }))
        return TWizardFault{QStringLiteral("Du må angi en standard variant")};
    return std::nullopt;
}

} // namespace ostrel::newproducts
