// "Eksport av data til Factoring": the invoices on factoring payment terms, chosen by date,
// number and customer type; "Lag fil..." writes the customer and invoice files of the chosen
// factoring company, records them with the invoices they carried, journals those invoices
// (status bit 16) in the same transaction and sends the files by e-mail. The same steps run
// unattended (AutoExport) with a log instead of questions.
#pragma once

#include "factoringfiles.h"

#include "core/ui/genericmdiform.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmEksportTilFactoring : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmEksportTilFactoring();

    QCheckBox *cbFakturaDatoIntervall, *cbFakturanrIntervall, *cbInternkunde, *cbFirmakunde, *cbInternetkunde,
        *cbJournalForte, *cbRememberExportSettings;
    QDateEdit *deFakturadatoFra, *deFakturadatoTil;
    QLineEdit *teFakturanrFra, *teFakturanrTil, *teKlientNr;
    QComboBox* cbFormat;
    QPushButton *btnRefresh, *btnTransfer;
    TGrid* grdFaktura;
    TGridView* viewFaktura;
    TDataSet *qryFaktura, *qryKunde;

    QString FactoringFilesPath;
    QString FKundeFilNavn, FFakturaFilNavn;
    QStringList FInvoiceFilnameList;
    QList<int> FOrdersToFactoring; // the invoices the files of the run carry

    bool AutoExport = false, AutoJournal = false, AutoMail = false;
    QStringList* AutoLog = nullptr; // the caller's list; one of the window's own when none was given
    QStringList& Log();

    QString CustomerFileOutputDirectory() const { return FCustomerDir; }
    QString InvoiceFileOutputDirectory() const { return FInvoiceDir; }
    void SetCustomerFileOutputDirectory(const QString& folder);
    void SetInvoiceFileOutputDirectory(const QString& folder);

    void btnRefreshClick();
    void btnTransferClick();
    // The last run's files by the active profile's e-mail; refused when one of them is gone.
    void SendFiles();
    void Print() override;
    bool CanPrint() const override { return true; }

protected:
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void UpdateTransfer();
    void OpenCustomerClick();
    void LogLine(const QString& text, bool error = false);
    QList<ostrel::receivables::TFactoringInvoice> ChosenRows();
    QList<ostrel::receivables::TFactoringCustomer> Customers();
    void WriteFiles(int format, const QList<ostrel::receivables::TFactoringInvoice>& rows);
    void Journal(int format, bool journal);
    int SelectedCount() const;
    QString FCustomerDir, FInvoiceDir;
    QStringList FOwnLog;
};
