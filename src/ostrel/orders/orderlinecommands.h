// The order window's tools on its lines: the serial numbers and the complaint of the current
// line (also asked for after a line is saved: serial numbers where the article needs them and
// the list does not match the delivered quantity, the complaint of a returned line while
// "Oppgi reklamasjonsdetaljer ved retur" is down), going to a line by article or location,
// the original order of the lines and the article-group grouping, one discount for the whole
// order (the button beside the discount field), and the store hand-outs on their own page.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QTabWidget;
class QToolButton;
class QBoxLayout;
class QWidget;
class TGridView;
class TfraOrdreDelleveringFrame;
class TfrmOrdreReklamasjon;

namespace ostrel::orders {

class TOrderModel;

class TOrderLineCommands : public QObject {
    Q_OBJECT
public:
    TOrderLineCommands(QWidget* window, TOrderModel* model, QMenu* linePopup, TGridView* view, QAction* complaintOnReturn,
                       QBoxLayout* discountRow, QTabWidget* pages);

    QAction* pmiSerienummer;           // "Oppgi/vis serienummer..."
    QAction* pmiReklamasjon;           // "Reklamasjon..."
    QAction* pmiFinnVarenr;            // "Ordrelinje med varenummer..."
    QAction* pmiFinnLokasjon;          // "Ordrelinje med lokasjon..."
    QAction* pmiOpprinneligRekkefolge; // "Sorter etter opprinnelig rekkefølge"
    QAction* pmiGrupperVaregruppe;     // "Gruppèr linjene på varegruppe"
    QToolButton* btnOrdreRabatt;       // beside the order's discount field
    QWidget* tsUtleveringButikk;       // "Utlevering butikk"
    TfraOrdreDelleveringFrame* fraOrdreDelleveringFrame = nullptr;
    TfrmOrdreReklamasjon* frmOrdreReklamasjon = nullptr; // kept for later lines

    void Serienummer(bool fromMenu);
    void Reklamasjon(bool fromMenu);
    void FinnVarenr();
    void FinnLokasjon();
    void OrdreRabatt();

private:
    void PopupShown();
    void LinjeLagret();
    void VisUtlevering();
    int CurrentLine() const; // 0 for none or a line not yet saved
    QWidget* FWindow;
    TOrderModel* FModel;
    TGridView* FView;
    QAction* FComplaintOnReturn;
    QTabWidget* FPages;
    bool FIArbeid = false; // a dialog of these tools is showing
};

} // namespace ostrel::orders
