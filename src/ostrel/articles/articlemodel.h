// The article window's record without its widgets: the article (Vare), its product and the
// product's articles, the rules that run as fields change, the defaults of a new article, the
// checks and the save chain with its change stamp, the marking for deletion through the REST
// API service, and the product commands. Tests drive it alone; the window (TVareForm) gives it
// its parts (price frame, pages, certifications) through TArticleParts.
#pragma once

#include "core/recordmodel.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <optional>

class TField;

// What the window's frames and pages do at the steps of the article's record. The window
// gives its own; a model alone runs with these, which do nothing.
class TArticleParts {
public:
    virtual ~TArticleParts() = default;
    // What to create for a new article (TfrmNyVareEllerProdukt::TChoice); unasked, a new product.
    virtual int AskNewChoice(bool hasArticle) { Q_UNUSED(hasArticle); return 0; }
    // A new article row was started: its page shows, the lower pages hide until it is saved.
    virtual void NewArticleStarted() {}
    // Its defaults are in: the number takes the focus.
    virtual void NewArticleFilled() {}
    // The certifications ticked on the form, and ticks to show.
    virtual QList<int> Certifications() const { return FTicked; }
    virtual void ShowCertifications(const QList<int>& ids) { FTicked = ids; }
    // The stored ticks of an article, shown again (a cancel).
    virtual void LoadCertifications(const QString& vaId) { Q_UNUSED(vaId); }
    // The article row was posted: the lower pages' frames save their rows; then the
    // calculations and the web types; then the prices, the typed ones when the user said yes.
    virtual void SavePages() {}
    virtual void SaveCalculationsAndWeb(const QString& vaId) { Q_UNUSED(vaId); }
    virtual void SavePrices(bool typedPrices) { Q_UNUSED(typedPrices); }
    // A new article was stored: its price rows are made and the stored article shown.
    virtual void NewArticleSaved(const QString& vaId) { Q_UNUSED(vaId); }
    // A cost input changed after the article was stored: every cost price follows.
    virtual void UpdateCostPrices() {}
    virtual void RefreshPrices() {}
    // The edit is cancelled: the frames drop what they hold.
    virtual void CancelParts() {}
    // A cost input of the article changed; newTerms: the delivery terms changed.
    virtual void CostInputChanged(bool newTerms) { Q_UNUSED(newTerms); }
    // Another article is shown (vaId empty: none).
    virtual void ArticleShown(const QString& vaId) { Q_UNUSED(vaId); }
    // The shown article's state or values changed (caption, typed number).
    virtual void ArticleStateChanged() {}
    // The product wizard, where the program has one (articles: the matrix's articles in
    // order); its product number after a save, else empty text.
    virtual bool HasProductWizard() const { return false; }
    virtual QString RunProductWizard(const QString& productNumber, const QString& templateVaId, const QString& copyVaId,
                                     QStringList* articles)
    {
        Q_UNUSED(productNumber); Q_UNUSED(templateVaId); Q_UNUSED(copyVaId); Q_UNUSED(articles);
        return {};
    }
    // The new-product window ("Nytt produkt og varianter"), where the program has it: the
    // article number of its first variant row after a creation, else empty text.
    virtual bool HasNewProductForm() const { return false; }
    virtual QString RunNewProductForm() { return {}; }
    // "Endring av varianter" for the article, where the program has it; true when it copied.
    virtual bool RunVariantCopy(const QString& vaId, const QString& pId)
    {
        Q_UNUSED(vaId); Q_UNUSED(pId);
        return false;
    }
    // Shows that article on the article page once the running step is over.
    virtual void ShowArticleLater(const QString& vaId) { Q_UNUSED(vaId); }
    // The product's tags: listed for the product, saved with it.
    virtual void ListProductTags(const QString& pId) { Q_UNUSED(pId); }
    virtual void SaveProductTags(const QString& pId) { Q_UNUSED(pId); }

private:
    QList<int> FTicked;
};

class TArticleModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TArticleModel(QObject* parent = nullptr);
    ~TArticleModel() override;

    TDataSet* const Vare;
    TDataSet* const qryProdukt;
    TDataSet* const qryProduktVare;

    // The window's parts; none: the stand-ins of TArticleParts. Not owned.
    void SetParts(TArticleParts* parts);
    // The window's "ask before saving" flag; none: the model's own.
    void SetPromptFlag(bool* promptBeforeSave);

    // Set by a window that embeds the article window to append a template article; every
    // other insert asks what to create first.
    bool TemplateMark = false;
    // While the product page shows: no question on insert, no article checks.
    bool ProductSide = false;
    QString LastInsertVa_Id;
    bool RecentPostWasAnInsert = false;
    bool UpdateAllVariants = false;
    bool bPriceNeedsUpdate = false;

    // The faults of the article before it is saved; none while the product page shows.
    TFaultList Check() const override;

    // Opens the articles, no article taken as shown yet.
    void Open();
    // The article last followed; empty before one was shown, or when none is.
    QString ShownVaId() const { return FShownVaId.value_or(QString()); }
    // Takes no article as shown, so the next one is followed as new.
    void ForgetShownArticle() { FShownVaId.reset(); }
    // Follows the shown article: its state to the window, and a different article to its parts.
    void FollowArticle();
    bool Inserting() const;
    // The shown article's product; empty when it has none.
    QString ProductId() const;
    // Whether the number of a new article is typed (numbers are not made automatically).
    bool NumberTyped() const;
    // The window's caption for the shown article; empty when none is shown.
    QString Caption() const;

    // The article of a product number the product page shows: its default article, else its
    // first; null when the product has none.
    QVariant FirstArticleOfProduct(const QVariant& pId) const;
    // Va_SisteVaremottakKurs from the purchase currency's rates, as for a new currency.
    void ResetPurchaseRate();
    // The product commands, each after asking.
    void MarkAllVariantsDeleted();
    void DeleteProduct();
    void RemoveVariantFromProduct();
    // "Endre på produkt/attributter/varianter": the product wizard on the shown product, new
    // variants copying the shown article; the product is read again afterwards.
    void EditProduct();

private:
    void VareBeforeInsert();
    void VareNewRecord();
    void VareBeforeEdit();
    void VareBeforePost();
    void VareAfterPost();
    void VareBeforeDelete();
    void ProduktBeforePost();
    void ProduktAfterPost();
    void FieldChanged(const TField& field);
    QString VaId() const;
    bool& Prompt() { return FPromptBeforeSave ? *FPromptBeforeSave : FOwnPrompt; }

    TArticleParts FNoParts;
    TArticleParts* FParts = &FNoParts;
    bool FOwnPrompt = false;
    bool* FPromptBeforeSave = nullptr;
    std::optional<QString> FShownVaId;
    int FNewChoice = -1; // what the user chose to create for the running insert
    bool FSaveAnswerYes = false;
    QList<int> FPostedCertifications; // the ticks as the article was posted
    QVariant FCostBeforeEdit;
    bool FInFieldRule = false;
};
