// The product wizard without its widgets: the product and, for a new product, its first
// article's choices; the values of the attribute group's variant attributes; the variant
// matrix; the descriptive attributes; the checks of every page; and the save of the product
// with its variants in one transaction (dbo.LagreProduktVarianter), followed by EAN-13 codes
// for the product's articles that lack one. Tests drive it alone.
#pragma once

#include "tfrmproduktwizardrules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace ostrel::newproducts {

// A fault of a page with the field or row it concerns.
struct TPageFault {
    QString Message;
    QString Field; // a product field ("P_Id", "P_Navn", "P_Agr_Id", "Va_Vg_ID", ...) or empty
    int Row = -1;  // a row of the page's grid, or -1
};

// memAttributtVerdi: a value of a variant attribute of the group.
struct TValueRow {
    int A_Id = 0;
    QString A_Navn;
    int Av_Id = 0;
    QString Av_Navn;
    QString Av_VarenrTekst;
    bool Valgt = false;
    bool EksistererAllerede = false; // "Må være med"
};

// memInfoAttributt: a descriptive attribute with the value chosen for the new variants.
struct TInfoRow {
    int A_Id = 0;
    QString A_Navn;
    bool Agm_Paakrevd = false;
    QVariant Av_Id; // null: none chosen
    QList<std::pair<int, QString>> Choices; // the attribute's values
};

// The options of the last page, all ticked by default.
struct TSaveOptions {
    bool CreateEan = true;
    bool CopyPrices = true;
    bool CopySymbols = true;
    bool CopyDimensions = true;
    bool CopyDescriptions = true;
    bool CopyCustomsTariffNumbers = true;
    bool CopyDescribingAttributeValues = true;
    bool CopyMarkeds = true;
};

class TProduktWizardModel {
public:
    // What the number field holds for a new product until a number is typed: no number.
    static QString NumberHint() { return QStringLiteral("Oppgi produktnr."); }
    // Fields of the product row and of a new product's first article.
    QString P_Id;
    QString P_Navn;
    QVariant P_Agr_Id;
    QVariant P_Sortering;
    QVariant P_Pl_Id;
    bool ProductNameOnAll = false;
    TNumberFitting Fitting = TNumberFitting::None;
    QVariant Va_Vg_ID, Va_Vu_ID, Va_Le_ID, Va_Bb_ID, Va_Lb_ID, Va_La_Id;

    // The template article (fTemplate_VareDataset's Va_ID) and the article new variants of an
    // existing product copy (fCopyVare_Va_Id); both may be empty.
    QString TemplateVa_Id;
    QString CopyVa_Id;

    QList<TValueRow> Values;
    QList<TMatrixRow> Matrix;
    QList<TInfoRow> Info;
    QStringList ArticlesAtStart; // memVareEksisterer, by number
    QStringList Warnings;        // of the last matrix build
    TSaveOptions Options;

    // Starts a new product (empty number, or one without a product row) or the edit of one.
    void Open(const QString& productNumber);
    bool Editing() const { return FEditing; }
    QString Mask() const { return FMask; }
    // A number drawn for a new product is let go (the wizard was cancelled).
    void Release();
    // Takes another product number: a number the wizard drew is let go.
    void SetProductNumber(const QString& number);

    // Page one forward.
    std::optional<TPageFault> CheckProduct() const;
    // Arriving forward at page two: the group's values, chosen as the product's articles (or the
    // template's product's) carry them; the descriptive attributes.
    void LoadValues();
    // Chooses or unchooses a value (a value of an existing variant stays chosen); marks the
    // matrix for a rebuild.
    void SetChosen(int row, bool chosen);
    void ChooseAll(bool chosen);
    // Page two forward.
    std::optional<TPageFault> CheckValues() const;
    // Arriving at page three: the matrix again when a choice changed since the last build.
    void EnsureMatrix(const std::function<void(int)>& progress = {});
    bool MatrixDirty() const { return FValuesDirty; }
    // "Standard" on one row clears it on the others.
    void SetStandard(int row);
    // Page three forward.
    std::optional<TPageFault> CheckMatrix() const;
    // Page four forward.
    std::optional<TPageFault> CheckInfo() const;

    // Writes the product and its variants; returns the articles made. Raises with the message
    // shown ("Produktet kan ikke lagres. Feil: ..."); then nothing was written.
    QStringList Save();
    // EAN-13 codes for the product's articles without one; returns the warning to show, or
    // empty text. Codes made before a failure stay.
    QString CreateEanCodes();

private:
    void BuildMatrix(const std::function<void(int)>& progress);
    QList<TProductArticle> ProductArticles() const;
    bool FEditing = false;
    bool FValuesDirty = true;
    QString FMask;
    QString FDrawn; // a product number held for this wizard
    QString FCurrentVg_Id;
    QList<TWizardAttribute> FAttributes; // the group's variant attributes, in A_Id, A_Navn order
};

} // namespace ostrel::newproducts
