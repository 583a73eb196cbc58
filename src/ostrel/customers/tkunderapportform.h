// "Kunde rapporter": the sales statistics, the list of credit notes and the customer list,
// each previewed or printed; the first and the last also saved as a spreadsheet when asked.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QLabel;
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
    // "Lag også for Excel" (sales statistics and customer list) and its note.
    QCheckBox* cbExcel;
    QLabel* lblExcelMerk;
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

    // A column of the spreadsheet: the report query's field and its caption.
    struct TExcelKolonne {
        const char* Field;
        QString Caption;
        QString Format;
    };

private:
    void Salgsstatistikk();
    void Krediteringer();
    void Kundeliste();
    // Previews or prints the report; then, with columns and "Lag også for Excel" ticked, offers
    // the report's rows to the spreadsheet export.
    void Kjoer(const QString& title, const QString& bands, TDataSet* data, const QList<TExcelKolonne>& excel = {});
    void UpdateEnabled();
    void StandardAvdeling();
};
