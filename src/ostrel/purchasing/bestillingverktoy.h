// Tools of the purchase-order window that open windows of other areas by class name: article
// labels of the lines ("Utskrift av etiketter..." with its choice of quantity), the price-label
// order ("Bestille prislapper"), the article statistics that follow the current line ("Vis
// statistikk") and the shelf locations of the current line's article ("Endre lokasjon").
// Each command shows only while the class it opens is registered.
#pragma once

#include "core/ui/etikettantalldlg.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QAction;
class QPushButton;
class QRadioButton;
class QToolButton;
class TBestillingForm;

// "Oppgi hvilket antall du ønsker å skrive ut": which quantity the labels of the lines take.
class TfrmEtikettAntallDlg : public TEtikettAntallDlg {
    Q_OBJECT
public:
    enum class TAntall { Bestilt, Levert, Mottak, Manuelt }; // in the order of the choices
    explicit TfrmEtikettAntallDlg(QWidget* parent = nullptr);
    // The choice, or nothing when cancelled.
    std::optional<TAntall> Execute();

    QRadioButton *rbBestilt, *rbLevert, *rbMottak, *rbManuelt;
};

namespace ostrel::purchasing {

class TBestillingVerktoy : public QObject {
    Q_OBJECT
public:
    // Adds the commands to the window's menu "Bestilling", its toolbar and its header.
    explicit TBestillingVerktoy(TBestillingForm* window);

    static const char* const kEtikettClass;
    static const char* const kPrislappClass;
    static const char* const kStatistikkClass;
    static const char* const kReolClass;

    void UtskriftAvEtiketter();
    void BestillePrislapper();
    void VisStatistikk();
    void EndreLokasjon();
    // Shows or hides each command by whether its class is registered.
    void UpdateCommands();
    // The statistics window while it is open.
    QWidget* Statistikk() const { return FStatistikk; }

    QAction* miUtskriftEtiketter;
    QAction* miBestillePrislapper;
    QToolButton* dxBtnVisStatistikk;
    QPushButton* btnEndreLokasjon;

private:
    QString CurrentArticle() const;
    void FollowLine();
    TBestillingForm* FWindow;
    QPointer<QWidget> FStatistikk;
};

} // namespace ostrel::purchasing
