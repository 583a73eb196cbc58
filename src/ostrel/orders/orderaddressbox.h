// The address boxes of the page "Flere detaljer": with In_BrukOrdreAdresse the box
// "Ordreadresse" over the order's own address (orderaddress.h), saved with the order;
// without it the order's delivery-address columns in "Levringsadresse:". Only one is shown.
#pragma once

#include "orderaddress.h"

#include <QObject>

namespace Ui {
class TOrdreForm;
class TOrdreFormFlere;
}
class QComboBox;
class QGroupBox;
class QLabel;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace ostrel::orders {

class TOrderModel;

class TOrderAddressBox : public QObject {
    Q_OBJECT
public:
    TOrderAddressBox(QWidget* window, Ui::TOrdreForm& form, TOrderModel* model);
    // Puts the boxes on the page "Flere detaljer", made on its first showing; until then the
    // widgets below are nullptr.
    void Attach(Ui::TOrdreFormFlere& page);

    TOrderAddress Address;
    bool UsesOrderAddress() const { return FUsesOrderAddress; }

    QGroupBox* gbOrdreAdresse = nullptr;          // "Ordreadresse"
    QComboBox* lcAdresseListe = nullptr;          // "Velg fra liste"
    QLineEdit* edAdr_Adresse[7] = {};   // edAdr_Adresse1 .. 7
    QComboBox* lcAdr_Po_La_Id = nullptr;
    QLineEdit* edAdr_Po_Id = nullptr;
    QLabel* lblAdr_Po_Navn = nullptr;             // the postcode's place name
    QLineEdit* cxtePostCityEdit = nullptr;        // the place name of a new postcode
    QPushButton* btnRemoveAddress = nullptr;      // "Fjern adresse..."
    QPushButton* btnRemoveAddress2 = nullptr;     // "Fjern adresse" (delivery address)
    QPushButton* btnNewPostCode = nullptr;        // "Nytt poststed..." (delivery address)
    QMenu* pmNyAdresse = nullptr;                 // the order-address box's menu
    QAction* Nypostadresse1 = nullptr;            // "Nytt poststed"
    QMenu* pmPoststed = nullptr;                  // the menu of the order address's postcode
    QAction* pmiEndrepoststed = nullptr;          // "Endre poststed..."

    // The boxes for the page shown: the customer's list and the order's address read again.
    void PageShown();

private:
    void ShowBuffer();
    void FillCustomerList();
    void lcAdresseListePropertiesCloseUp(int index);
    void edAdr_Po_IdExit();
    void ShowPlaceName();
    void btnRemoveAddressClick();
    void btnRemoveAddress2Click();
    void Ku_Po_IDDBEditExit();
    void ShowDeliveryPlaceName();
    void btnNewPostCodeClick();
    void Nypostadresse1Click();
    void pmPoststedPopup();
    void pmiEndrepoststedClick();
    std::optional<int> ShownOrder() const;

    Ui::TOrdreForm& FUi;
    Ui::TOrdreFormFlere* FPage = nullptr;
    TOrderModel* FModel;
    bool FUsesOrderAddress = false;
    bool FShowing = false;
    std::optional<int> FLoadedFor;
    QList<TKundeAdresse> FCustomerAddresses;
};

} // namespace ostrel::orders
