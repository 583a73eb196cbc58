// The electronic documents of a customer on the card's tab "Øvrige": the EDI server, the
// article-range view, and per document kind (invoice, packing slip, order confirmation) the
// e-mail profile and file formats, with buttons that copy the address list, format and
// profile from one kind to another, and the codes that must be filled before invoicing.
#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TDataSet;
class TGrid;
class TGridView;

class TfraKundeEDokument : public QWidget {
    Q_OBJECT
public:
    TfraKundeEDokument(QWidget* parent, TDataSet* kunde);

    // Opens the lists and invoice codes of the current customer when closed.
    void Vis(int kuId);
    // Closes the invoice codes (on every change of upper tab).
    void Lukk();

    QComboBox* cbKu_Eds_ID;
    QComboBox* cbKu_VareView;
    QTabWidget* pcEDokument;
    QWidget* tsEGenerelt;
    QWidget* tsEFaktura;
    QWidget* tsEPakkseddel;
    QWidget* tsEOrdrebekreftelse;
    QComboBox* cbKu_Epp_ID;
    QComboBox* cbKu_Pakkseddel_Epp_ID;
    QComboBox* cbKu_Ordrebekreftelse_Epp_ID;
    QSpinBox* spnKu_Epost_Pakkseddel_Format;
    QSpinBox* spnKu_Epost_Ordrebekreftelse_Format;
    QPushButton* btnEOrdrebekrTilFaktura;
    QPushButton* btnEPakkseddelTilFaktura;
    QPushButton* btnEFakturaTilPakkseddel;
    QPushButton* btnEOrdrebekrTilPakkseddel;
    QPushButton* btnEPakkseddelTilOrdreBekr;
    QPushButton* btnEFakturaTilOrdrebekr;
    TDataSet* msqleFakturaKundeAttributt;
    TGridView* viewFakturaKundeAttributt;
    QPushButton* btnNyFakturakode;

    void UpdateCopyButtons();
    // The article-range view must be one the catalogue lists, whenever the customer is saved:
    // set on the customer when the card is made, before this frame (made on its tab's first
    // visit) exists.
    static void CheckArticleRangeOnSave(TDataSet* kunde);

private:
    void Kopier(int fra, int til);
    bool HarInnhold(int kind) const;
    TDataSet* FKunde;
    int FKuId = -1;
    bool FListsFilled = false;
};
