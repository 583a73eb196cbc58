// The product wizard's rules as plain values: the variant matrix of a product from the chosen
// values of its attribute group, article numbers composed from the product number and the
// value codes and fitted to the company's article-number mask, article names, the mask check
// and the checks of the wizard's pages.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ostrel::newproducts {

// Pieces of an article number or name, each with its priority; the smallest priority comes
// first, and of equal priorities the piece added later.
class TVa_IdCollection {
public:
    void Add(int position, const QString& text) { FItems.append({position, text}); }
    bool IsEmpty() const { return FItems.isEmpty(); }
    // The texts joined; the collection is empty afterwards.
    QString GetVa_Id();
    // The texts joined with blanks and trimmed; the collection is empty afterwards.
    QString GetVa_Navn();

private:
    QString Take(const QString& separator);
    struct TItem {
        int Position;
        QString Text;
    };
    QList<TItem> FItems;
};

// "Tilpass variantnummer:"
enum class TNumberFitting { None = 0, ShortenProduct = 1, ShortenLeadingAttribute = 2, ShortenLastAttribute = 3 };

// The mask as its places are checked: "-" and "." gone when ";0" comes after its first
// character, then every "<" and ">" gone.
QString MaskPlaces(const QString& mask);
// The number of places before the first ";" (0 for an empty mask).
int MaskLength(const QString& mask);
// Product number and value codes as one article number, fitted to the mask's length.
QString ComposeArticleNumber(const QString& productNumber, const QString& codes, int maskLength, TNumberFitting fitting);
// Whether the number fits the mask (an empty mask takes everything).
bool FitsMask(const QString& number, const QString& mask);

// A value of a variant attribute chosen on the wizard's second page.
struct TWizardValue {
    int Av_Id = 0;
    QString Av_Navn;
    QString Av_VarenrTekst;
};

// A variant attribute of the group with its chosen values in their order.
struct TWizardAttribute {
    int A_Id = 0;
    QString A_Navn;
    int VarenrPrioritet = 0;
    bool Varenavn = false;
    int VarenavnPrioritet = 0;
    QList<TWizardValue> Values;
};

// An article of the product as it stands in the register.
struct TProductArticle {
    QString Va_Id;
    QString Va_Navn;
    QSet<int> Values;
};

struct TMatrixInput {
    QString ProductNumber;
    QString ProductName;
    // "Bruk produktnavnet på alle varianter"
    bool ProductNameOnAll = false;
    // The article group's word for article names (Vg_Varenavn), editing a product only.
    QString GroupName;
    QString Mask;
    TNumberFitting Fitting = TNumberFitting::None;
    QList<TWizardAttribute> Attributes; // variant attributes in A_Id, A_Navn order
    QList<TProductArticle> Articles;    // the product's articles now
    QStringList ArticlesAtStart;        // the product's articles when the wizard opened
    QString DefaultArticle;             // P_Default_Va_Id
};

struct TMatrixRow {
    QString Va_Id;
    QString Va_Navn;
    QString Va_AttributterTekst;
    QList<int> Values;
    bool Standard = false;
    bool Slett = false;
    bool KanSlettes = true;
};

struct TMatrix {
    QList<TMatrixRow> Rows;
    // "Lengden på varenavnet overstiges..." warnings, once per run of combinations that share
    // all values but the last.
    QStringList Warnings;
    int Combinations = 0;
};

// Text widths of the matrix's columns.
constexpr int kVa_IdWidth = 15;
constexpr int kVa_NavnWidth = 50;
constexpr int kAttributterWidth = 255;
constexpr int kMaxArticleName = 100;

// The variant matrix: one row per combination of one chosen value of each attribute (the first
// attribute outermost), merged with the product's articles and sorted by number. progress is
// told after every 50th combination.
TMatrix BuildMatrix(const TMatrixInput& in, const std::function<void(int)>& progress = {});

// A fault that stops a page, with the row of the matrix it concerns (-1: none).
struct TWizardFault {
    QString Message;
    int Row = -1;
};

// The checks on leaving the matrix forward, in their order. usedByProducts: of the numbers
// given, those that are articles of some product.
std::optional<TWizardFault> CheckMatrix(const QList<TMatrixRow>& rows, const QStringList& articlesAtStart, const QString& mask,
                                        bool editing, const std::function<QStringList(const QStringList&)>& usedByProducts);

} // namespace ostrel::newproducts
