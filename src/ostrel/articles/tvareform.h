// The article window: products and their articles (variants) found, shown, edited, priced,
// copied and marked for deletion. The upper page "Variant" shows one article with its
// price frame; "Produkt" shows the article's product with its variants. The main dataset is
// Vare while "Variant" shows and qryProdukt while "Produkt" shows.
//
// The rules (checks before saving, new numbers, rates) are in tvareformrules.h; the price
// rules in tfraprisrules.h. Deletion marks the article through the REST API service.
#pragma once

#include "core/ui/genericmdiform.h"

#include <QPointer>
#include <memory>

namespace Ui {
class TVareForm;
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

class TVareForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    explicit TVareForm(bool productMode = false);
    ~TVareForm() override;

    std::unique_ptr<Ui::TVareForm> ui;
    TDataSet* Vare;
    TDataSet* qryProdukt;
    TDataSet* qryProduktVare;
    TfraPris* fraPriser = nullptr;
    TfraRegnskapsenhetKostpris* fraRegnskapsenhetKostpris = nullptr;
    TfraKalkyle* fraKalkyler = nullptr; // made when the page "Kalkyler" is first shown
    // The lower pages (core/ui/recordpagehost.h); the stock page's frame exists from the start.
    QTabWidget* BottomPageControl = nullptr;
    TRecordPageHost* BottomPages = nullptr;
    TfraVarebeholdningFrame* fraVarebeholdning = nullptr;
    TfraProduktBeholdning* fraProduktBeholdning = nullptr; // the stock page on the product side
    // The sub-pages of "Internett" under the web-category frame.
    TVareInternettSider* pcInternett = nullptr;
    // The name translations on "Mer variant informasjon" (not in product mode) and the
    // product's tags on "Produkt".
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

    // Set by a window that embeds this one to append a template article (new articles of
    // its own); every other insert asks what to create first.
    bool TemplateMark = false;
    const bool ProductMode;
    QString LastInsertVa_Id;
    bool RecentPostWasAnInsert = false;
    bool UpdateAllVariants = false;
    bool bPriceNeedsUpdate = false;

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

private:
    void VareBeforeInsert();
    void VareNewRecord();
    void VareBeforeEdit();
    void VareBeforePost();
    void VareAfterPost();
    void VareBeforeCancel();
    void VareBeforeDelete();
    void VareDataChange();
    void FillSupplierLists();
    void VareAfterScroll();
    void TopPageChanged();
    void FieldChanged(TField* field);
    // Va_SisteVaremottakKurs from the purchase currency's rates, as for a new currency.
    void ResetPurchaseRate();
    bool ArticleSideInStep();
    void MarkAllVariantsDeleted();
    void DeleteProduct();
    void ShowVariantOfList();
    void OpenAlternativeNumbers();
    void FillStandardVariants();
    void ShowProductLists();
    void ProduktBeforePost();
    void ProduktAfterPost();
    void ListProductTag();
    void RemoveVariantFromProduct();
    void ShowStockPage(const QString& vaId);
    void ShowChangeLog();

    QString PrevVa_Id;
    int FNewChoice = -1;   // what the user chose to create for the running insert
    bool FSaveAnswerYes = false;
    QList<int> FPostedCertifications; // the ticks as the article was posted
    QVariant FCostBeforeEdit;
    bool FInFieldRule = false;
    bool FProductListsFilled = false;
};
