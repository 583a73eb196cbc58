// Article groups: the group tree with the details of the chosen group, the voucher types, the
// group's VAT codes in other countries (a change stamps the group's articles as changed) and its
// web-shop categories (TfraVaregruppe on the settings window's page "Varegrupper"); and the
// record window TfrmVaregruppe, which also lists the group's articles and moves articles dropped
// on that list into the group.
#pragma once

#include "core/ui/registerframe.h"

#include "core/ui/genericmdiform.h"

class QPushButton;
class QTabWidget;
class QTreeWidget;
class TfraInternetVaregruppeKategori;

class TfraVaregruppe : public QFrame {
    Q_OBJECT
public:
    explicit TfraVaregruppe(QWidget* parent = nullptr);

    void Execute();
    TDataSet* MainDataSet() const;
    // Puts the focused group into editing with its parent cleared.
    void FlyttTilRotNivaa();

    QTreeWidget* tvVaregrupper;
    QPushButton* btnRotNivaa;
    QTabWidget* pcVaregruppe;
    TfraRegister* fraDetaljer;
    TfraRegister* fraBilagsarter;
    TfraRegister* fraAndreMvaKoder;
    TfraInternetVaregruppeKategori* fraInternetKategorier;

private:
    void ByggTre();
    void GruppeEndret();
    bool FFollowing = false;
};

class TfrmVaregruppe : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmVaregruppe();

    // Moves the articles into the focused group (article numbers as given; blanks skipped).
    void FlyttVarer(const QStringList& vaIds);

    TDataSet* qryVaregruppe;
    TDataSet* qryVarer;
    TGridView* viewVarer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
