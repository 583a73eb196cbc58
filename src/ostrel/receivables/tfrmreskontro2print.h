// "Utskrift fra reskontro oversikt": account statements ("Kontoutdrag") for the chosen
// customer or every selected one, or one open-item list ("Åpne poster") of the ledger's
// customers, through the stored reports of those categories run over the ledger window's
// datasets. The report last chosen per category is remembered per user.
#pragma once

#include "core/report/reportrunner.h"
#include "core/ui/genericdlg.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TfrmReskontro2;

class TfrmReskontro2Print : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmReskontro2Print(QWidget* parent = nullptr);
    ~TfrmReskontro2Print() override;

    // Opens the dialog for the ledger window; true when it closed with OK.
    bool Execute(TfrmReskontro2* AfrmReskontro2);

    static inline const QString kKontoutdrag = QStringLiteral("Kontoutdrag");
    static inline const QString kApnePoster = QStringLiteral("Åpne poster");
    // The chosen report category.
    QString Category() const;

    QComboBox *cbSkriver, *cbFormular;
    QGroupBox *rgRapportMeny, *rgUtvalg;
    QRadioButton *rbKontoutdrag, *rbApnePoster, *rbValgtKunde, *rbAlleIUtvalget;
    QCheckBox* cbPreview;
    QPushButton *btnOK, *btnAvbryt;

private:
    void CategoryChanged();
    void PrepareRunner();
    void PrintStatements();
    void PrintOpenItems();
    void Ok();
    void StoreChoice();

    TfrmReskontro2* CurrentfrmReskontro2 = nullptr;
    std::unique_ptr<ostrel::report::TReportRunner> AReport;
    QString FCategory; // the category whose report list is shown
};
