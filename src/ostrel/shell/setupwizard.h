// The first-run setup wizard: completes a database whose settings row still carries the
// product name as company name. The login window runs it in company-data mode right after
// connecting; the login counts only when it ends with "&Fullfør".
//
// The server and database pages show the connection the login made: Ostrel connects to an
// existing PostgreSQL server of version 15 or later. Installing a database server from the
// program is not offered.
#pragma once

#include "core/ui/genericform.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TfrmSetupWizard : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmSetupWizard(QWidget* parent = nullptr);
    ~TfrmSetupWizard() override;

    // True when the wizard closed with "&Fullfør". In company-data mode it starts on the
    // new-database page. An error while starting is shown and gives false.
    bool Execute(bool companyDataMode);

    QStackedWidget* pcMain;
    QWidget *tsWelcome, *tsServer, *tsDatabase, *tsNewDatabasWelcome, *tsCompany, *tsBank, *tsBruker, *tsOther, *tsFinal;
    QPushButton *btnNext, *btnPrior, *btnCancel;
    QLineEdit *dbedServerName, *dbedUserName, *dbcbDatabase;
    QLineEdit *dbedIn_Firmanavn, *dbedIn_FirmaAdresse1, *dbedIn_FirmaAdresse2, *wwDBEdit4, *dbedIn_Telefax,
        *dbedIn_Foretaksnummer, *dbedIn_Postnummer, *dbedIn_Poststed;
    QLineEdit *dbedIn_Bank, *dbedIn_Kontonummer, *dbedIn_Postgiro, *dbedIn_Mvasats;
    QLineEdit *edAn_Navn, *edAn_Id;
    QLabel *imgLogo, *imgIcon;
    QPushButton *btnLogo, *btnIcon;

    // The picture chooser (a file dialog); tests answer it.
    static inline std::function<QString(const QString& caption)> ChoosePicture;

protected:
    // The company fields are bound to the settings row.
    TDataSet* FormDataSet() const override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowPage(QWidget* page);
    void UpdateButtons();
    bool CompanyComplete() const;
    void NextClick();
    void PriorClick();
    void CancelClick();
    void Finish();
    void LoadPicture(const QString& field, QLabel* preview);
    void ShowPicture(const QString& field, QLabel* preview);
    QLineEdit* Field(QWidget* page, const QString& label, const QString& name, const QString& dataField);

    QList<QWidget*> FPages;
    QList<QWidget*> FHidden;
};
