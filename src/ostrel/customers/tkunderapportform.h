// "Kunde rapporter": the sales statistics, the list of credit notes and the customer list,
// each previewed or printed.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class TKundeRapportForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TKundeRapportForm(QWidget* parent = nullptr);

    QListWidget* lbRapporter;
    QStackedWidget* pnlValg;
    QPushButton *btnStart, *btnSkriverOppsett, *btnAvbryt;
    QCheckBox* cbForhandsvisning;
    // "Salgsstatistikk"
    QDateEdit *deSsFra, *deSsTil;
    QLineEdit* edSsKundenr;
    QRadioButton *rbSsAlleSelgere, *rbSsVelgSelger, *rbSsAlleAvdelinger, *rbSsVelgAvdeling;
    QComboBox *cbSsSelger, *cbSsAvdeling;
    QCheckBox *cbSsLager, *cbSsGrpSelger, *cbSsGrpKunde, *cbSsGrpVaregruppe, *cbSsGrpVare, *cbSsDB;
    // "Kundeliste"
    QRadioButton *rbKlAlleAvdelinger, *rbKlVelgAvdeling, *rbKlAlleSelgere, *rbKlVelgSelger;
    QComboBox *cbKlAvdeling, *cbKlSelger;
    QCheckBox *cbKlIntern, *cbKlFirma, *cbKlPostordre;
    QRadioButton *rbKlSortNr, *rbKlSortNavn, *rbKlSortSted;

    // "&Start rapport": runs the chosen report.
    void StartRapport();

private:
    void Salgsstatistikk();
    void Krediteringer();
    void Kundeliste();
    void Kjoer(const QString& title, const QString& bands, TDataSet* data);
    void UpdateEnabled();
};
