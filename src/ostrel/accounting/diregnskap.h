// The XML import file of DI-Regnskap: root DISYSTEMER, one element per line indented with
// TABs, header blocks "DefaultValue" before the customers and before the vouchers, and the
// vouchers in transactions. TDIImportFile builds the text; TDIRegnskap writes customers and
// the vouchers of the daily settlement, and (for the accounting dialog) the invoices and the
// incoming payments, one file per owner department.
#pragma once

#include "bilagsstempel.h"
#include "vismabusiness.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ostrel::accounting {

class TDIImportFile {
public:
    TDIImportFile() { AddRootNode(); }
    QString FileName;
    int Level = 0;

    void AddRootNode();
    void CloseRootNode();
    void AddHeader(const QString& anOperation, const QString& aControl, const QString& aRegister);
    void BeginTag(const QString& aTag);
    void EndTag(const QString& aTag);
    void AddTaggedItem(const QString& aTag, const QString& anItem);
    void AddItem(const QString& anItem);
    // &, ", ', < and > escaped; an empty or blank value is "0".
    static QString toXmlString(const QString& aString);
    const QStringList& Lines() const { return FLines; }
    // The whole file: the root closed, CR LF after every line; Bytes() in ISO-8859-1.
    QString Text();
    QByteArray Bytes();
    // Writes the file to FileName, replacing an existing one.
    void Save();

private:
    QStringList FLines;
    bool FRootOpen = false;
};

// A customer as AddCustomer writes it.
struct TDIKunde {
    int KuId = 0;
    QString Navn, PoId, Adresse1, Adresse2, PoNavn, Telefon;
};

// The customer id as account: five digits at least, the prefix in front while shorter than six.
QString DICustomerAccount(qlonglong kuId, const QString& prefix);
// "%.2f" of the absolute value with "." as decimal separator.
QString DIAmount(TCurrency value);

// An invoice of the dialog's selection as the invoice writer reads it.
struct TDIFaktura {
    int EierIkKuId = 0;
    qlonglong Fakturanummer = 0;
    QDateTime Fakturadato, Forfallsdato;
    qlonglong KuId = 0;
    int KuType = 0;
    TCurrency SumLevertInklMva, SumPliktig, SumFritt, MvaSats, Porto; // Porto: the postage billed, with VAT
    bool MvaBeregnes = false, IsFranchise = false;
    QVariant Avdelingsnummer, TilAvdelingsnummer, EierAvdelingsnummer; // department numbers
    // The lines with VAT summed per VAT rate and code, and with "Poster pr. varegruppe" per
    // article group's sales account too (Konto null: the set-up's account).
    struct TDetalj {
        QVariant Konto;
        TCurrency MvaSats, SumPliktig, SumFritt;
        QString MvaId;
    };
    QList<TDetalj> Detaljer;
};

// A payment line of the dialog's payment selection.
struct TDIInnbetaling {
    int IbId = 0, EierIkKuId = 0, IlId = 0;
    QDateTime Dato;
    TCurrency Belop, Avskrives;
    QString Navn;
    QVariant KuFaId, IbkKontonr;
    qlonglong ReKuId = 0;
    int KuType = 0;
};

class TDIRegnskap {
public:
    TDIRegnskap() : ImportFile(std::make_unique<TDIImportFile>()) {}
    std::unique_ptr<TDIImportFile> ImportFile;
    QString FileName;
    QStringList FileNames;
    QString CustomerNoPrefix;
    bool DoNotUseDeptAndProject = false, NewPaymentBatchPerMonth = false, ReceivablesPerMailOrderCustomer = false;
    bool IncludeCustomers = true;
    QList<TDIKunde> CustomerDataset;
    QDateTime EntryDate;
    TCurrency Difference;
    std::function<void(const QString&)> Status;      // progress text
    std::function<void(const QString&)> ErrorBox;    // the settlement's error message before it is passed on
    std::function<int(const char*)> NextId;          // the id generator's named counters
    std::function<std::optional<QString>(const QString&)> AccountPlan; // Kp_Konto of a key, case-blind
    std::function<QString(TCurrency)> GetTaxCode;    // the VAT code of a rate, empty when none
    std::function<QString()> GetMailOrderDepartmentNo;
    QList<TOppgjorStempling>* Stempler = nullptr;    // the settlements' stamps as values too

    void AddCustomer(const QList<TDIKunde>& customers);
    // The vouchers of the daily settlement, a transaction per voucher head with a bundle
    // number of its own; appends the stamps of the settlements to Stempler. No rows:
    // "Datasettet inneholder ingen bilag".
    void CreateBilagBatchFromOstrelDataset(const QList<TBilagslinje>& rows);
    void SaveFile(const QString& aFilename);

    // The invoices (ordered by owner department) as vouchers, one file per owner: each file
    // is kept in Files, named in FileNames, for the caller to write. An invoice whose vouchers
    // do not balance refuses the batch.
    void CreateBatchFromOstrelDataset(const QList<TDIFaktura>& invoices);
    // The payment lines (ordered by owner department and batch) the same way. No rows:
    // "Datasettet inneholder ingen innbetalinger".
    void CreatePaymentBatchFromOstrelDataset(const QList<TDIInnbetaling>& payments);
    // The files of the last batch, in the order of FileNames.
    std::vector<std::unique_ptr<TDIImportFile>> Files;

    // The account of a key of the account set-up; "Konto %s ble ikke funnet" when missing.
    QString AccountByKey(const QString& key) const;
    // Writes one voucher: the account element by the sign, then the amount.
    void AddAccountAndAmount(const QString& account, TCurrency signedAmount);

private:
    void Tell(const QString& text) const;
    void NextOwner(int owner, bool withCustomers);
    void CloseOwner();
    void OpenTransaction(const QDate& period, const QString& bundleNumber, const QString& description, const QString& bundle);
    void CloseTransaction();
    QString Department(const QVariant& number) const;
    void Voucher(const QStringList& head, const QList<std::pair<QString, QString>>& middle, const QString& account,
                 TCurrency amount, const QList<std::pair<QString, QString>>& after = {});
    int FOwner = 0;
    bool FOpenFile = false, FOpenTransaction = false;
    QDate FPeriod;
};

} // namespace ostrel::accounting
