// The article window: products and their articles (variants) found, shown, edited, priced,
// copied and marked for deletion. The upper page "Variant" shows one article with its
// price frame; "Produkt" shows the article's product with its variants. The main dataset is
// Vare while "Variant" shows and qryProdukt while "Produkt" shows.
//
// The record (datasets, field rules, defaults, checks, the save chain and its statements) is
// TArticleModel (articlemodel.h); the window gives it its frames and pages as TArticleParts.
// The rules are in tvareformrules.h; the price rules in tfraprisrules.h. Deletion marks the
// article through the REST API service.
#pragma once

#include "articlemodel.h"
#include "core/ui/genericmdiform.h"

#include <QPointer>
#include <memory>
#include <optional>
namespace Ui {
class TVareForm;
class TVareFormProdukt;
}
class QAction;
class QMenu;
class TField;
class TfraAuditList;
class TfraKalkyle;
class TfraPris;
class TfraRegnskapsenhetKostpris;
class TfraVarebeholdningFrame;
class TfraProduktBeholdning;
class TVareInternettSider;
class TVareFormLagertall;
class TVareSpraak;
class TVareProduktTagger;
class TVareSertifisering;
class QTabWidget;
class TRecordPageHost;

class TVareForm : public TfrmGenericMDIForm, private TArticleParts {
    Q_OBJECT
public:
    explicit TVareForm(bool productMode = false);
    ~TVareForm() override;

    std::unique_ptr<Ui::TVareForm> ui;
    // The widgets of the upper page "Produkt", made when the page is first shown; nullptr
    // before. Code that reaches them calls MakeProduktPage() first.
    std::unique_ptr<Ui::TVareFormProdukt> produkt;
    TArticleModel* const model;
    TDataSet* const Vare;
    TDataSet* const qryProdukt;
    TDataSet* const qryProduktVare;
    TfraPris* fraPriser = nullptr;
    TfraRegnskapsenhetKostpris* fraRegnskapsenhetKostpris = nullptr; // made when "Vektet kostpris" is first shown
    TfraKalkyle* fraKalkyler = nullptr; // made when the page "Kalkyler" is first shown
    // The lower pages (core/ui/recordpagehost.h); the stock page's frame exists from the start.
    QTabWidget* BottomPageControl = nullptr;
    TRecordPageHost* BottomPages = nullptr;
    TfraVarebeholdningFrame* fraVarebeholdning = nullptr;
    TfraProduktBeholdning* fraProduktBeholdning = nullptr; // the stock page on the product side
    // The sub-pages of "Internett" under the web-category frame.
    TVareInternettSider* pcInternett = nullptr;
    // The name translations on "Mer variant informasjon" (not in product mode), read from the
    // page's first showing on, and the product's tags on "Produkt" (made with that page).
    TVareSpraak* VareSpraak = nullptr;
    TVareProduktTagger* ProduktTagger = nullptr;
    // "Sertifisering:" beside article info 2.
    TVareSertifisering* Sertifisering = nullptr;
    // The upper page "Endringslogg": the change log of the article and its product and prices,
    // made when the page is first shown.
    QWidget* tsEndringslogg = nullptr;
    TfraAuditList* fraAuditList = nullptr;
    QMenu* pmProduktVare;
    QAction* pmiFjernLinkTilProdukt;
    // The stock figures in the group "Lager:" (stock, open orders, available, reserved).
    TVareFormLagertall* Lagertall = nullptr;

    const bool ProductMode;

    void FormCreate() override;
    void CheckRecord(TFaultCollector& faults) override;
    bool FindByPK(const QVariant& SearchValue, int Token) override;
    bool FindbyPKList(const QVariantList& APKList, const QVariant& DefaultKey, int Token) override;
    void LoadRecords() override;
    void SetReadOnly(QObject* AComponent, bool ReadOnly) override;
    // Copies the shown article through the copy dialog and shows the new one.
    void LagKopiAvPost() override;
    // Recalculates the cost price in the price frame and posts its pending changes.
    void CalculateKostPris();
    // True while the product page is shown.
    bool ProductSide() const;
    // Loads the shown lower page for the shown article.
    void BottomPageControlChange();
    // Makes the page "Produkt" if it is not made yet, bound and given its rights and kept
    // layouts as the window's other widgets were.
    void MakeProduktPage();

private:
    // TArticleParts: the frames and pages at the steps of the article's record.
    int AskNewChoice(bool hasArticle) override;
    bool HasProductWizard() const override;
    QString RunProductWizard(const QString& productNumber, const QString& templateVaId, const QString& copyVaId,
                             QStringList* articles) override;
    void ShowArticleLater(const QString& vaId) override;
    bool RunVariantCopy(const QString& vaId, const QString& pId) override;
    bool HasNewProductForm() const override;
    QString RunNewProductForm() override;
    void NewArticleStarted() override;
    void NewArticleFilled() override;
    QList<int> Certifications() const override;
    void ShowCertifications(const QList<int>& ids) override;
    void LoadCertifications(const QString& vaId) override;
    void SavePages() override;
    void SaveCalculationsAndWeb(const QString& vaId) override;
    void SavePrices(bool typedPrices) override;
    void NewArticleSaved(const QString& vaId) override;
    void UpdateCostPrices() override;
    void RefreshPrices() override;
    void CancelParts() override;
    void CostInputChanged(bool newTerms) override;
    void ArticleShown(const QString& vaId) override;
    void ArticleStateChanged() override;
    void ListProductTags(const QString& pId) override;
    void SaveProductTags(const QString& pId) override;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The prices beside the lower pages where the window has the width for both, else above them.
    void ArrangePricesAndPages();
    void TopPageChanged();
    void BuildProduktPage(QWidget* page);
    bool ArticleSideInStep();
    void ShowVariantOfList();
    void OpenAlternativeNumbers();
    void ShowStockPage(const QString& vaId);
    void ShowChangeLog();

    // The supplier and the producer whose lists the two combos hold: the list for the same one
    // is the list shown (a change to the suppliers reads it again through the binding).
    std::optional<QVariant> FSupplierListFor, FProducerListFor;
};
