// The address boxes of the page "Flere detaljer": with In_BrukOrdreAdresse the box
// "Ordreadresse" over the order's own address (orderaddress.h), saved with the order;
// without it the order's delivery-address columns in "Levringsadresse:". Only one is shown.
#pragma once

#include "orderaddress.h"

#include <QObject>

namespace Ui {
class TOrdreForm;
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

    TOrderAddress Address;
    bool UsesOrderAddress() const { return FUsesOrderAddress; }

    QGroupBox* gbOrdreAdresse;          // "Ordreadresse"
    QComboBox* lcAdresseListe;          // "Velg fra liste"
    QLineEdit* edAdr_Adresse[7];        // edAdr_Adresse1 .. 7
    QComboBox* lcAdr_Po_La_Id;
    QLineEdit* edAdr_Po_Id;
    QLabel* lblAdr_Po_Navn;             // the postcode's place name
    QLineEdit* cxtePostCityEdit;        // the place name of a new postcode
    QPushButton* btnRemoveAddress;      // "Fjern adresse..."
    QPushButton* btnRemoveAddress2;     // "Fjern adresse" (delivery address)
    QPushButton* btnNewPostCode;        // "Nytt poststed..." (delivery address)
    QMenu* pmNyAdresse;                 // the order-address box's menu
    QAction* Nypostadresse1;            // "Nytt poststed"
    QMenu* pmPoststed;                  // the menu of the order address's postcode
    QAction* pmiEndrepoststed;          // "Endre poststed..."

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
    TOrderModel* FModel;
    bool FUsesOrderAddress = false;
    bool FShowing = false;
    std::optional<int> FLoadedFor;
    QList<TKundeAdresse> FCustomerAddresses;
};

} // namespace ostrel::orders
