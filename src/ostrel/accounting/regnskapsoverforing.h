// The transfer of invoices and customers to Visma Business (or PowerOffice) and to Xledger:
// the selection, the files, and the marking of what was sent. A transfer of new invoices is
// one transaction: the invoices are locked, the files written under temporary names, the
// files recorded and the invoices marked, the transaction committed, and only then are the
// files put in place. A failure anywhere leaves nothing marked and no file; a second
// transfer at the same time waits for the first and then finds its invoices sent. Every
// invoice's voucher is checked to balance against what the invoice billed before anything
// is written.
#pragma once

#include "tilregnskaprules.h"
#include "vismabusiness.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TDataSet;
class TScopedTransaction;

namespace ostrel::accounting {

struct TOverforingValg {
    bool Nye = true; // "&Alle nye frem til:"; else "Overføre på nytt"
    QDateTime Til;
    bool NrIntervall = false;
    int FraNr = 0, TilNr = 0;
    bool DatoIntervall = false;
    QDate FraDato, TilDato;
    int KundeEksport = 0; // 0 new and changed, 1 all, 2 none
    bool PostordreKunder = false;
    int VBFilFormat = 0; // 0 "Format 1", 1 "Format 2", 2 "PowerOffice"
    bool VBIkkeVarekost = false, VBAlleEiereISammeFil = false, VBKunderTilEgenFil = true, VBTilpasset = false;
    bool VBAvdNr = false;
    QString VBAvdNrTekst;
    bool XLTilpasset = false, XLIkkeForetaksnr = false, XLIkkeTelefon = false;
    bool UseVareforbruk = true, ReskontroPrPostordre = false;
    QString HovedVuId = QStringLiteral("NOK");
    QChar Desimaltegn = QLatin1Char(','); // the Visma Business file's decimal separator
    bool NoGUI = false;
    // Payments: "Alle nye frem til" with its time, else again by batch number.
    bool NyeInnbetalinger = true;
    QDateTime TilIB;
    int FraBuntnr = 0, TilBuntnr = 0;
    bool InnbetalingerVist = true; // the payments group of the dialog is shown
    // Visma Global: the client and its logon code, the options and the voucher and posting
    // types of the account set-up by their edit's name.
    QString VismaKlient, Bapi;
    bool VGEgenBuntPrKundetype = false, BrukAvdIReskontro = false, PosterPrVaregruppe = false,
         UseLeverandorfaktura = false, EnPosteringPrBunt = false, Glodvik = false;
    int MailOrderDepartmentNo = -1, MainDepartmentNo = 0;
    QHash<QString, QString> Typer;
    // Default sales accounts of the account set-up.
    QString SalgPliktigEkstern = QStringLiteral("3000"), SalgFrittEkstern = QStringLiteral("3100");
    QString SalgPliktigPostordre = QStringLiteral("3000"), SalgFrittPostordre = QStringLiteral("3100");
    QString SalgPliktigIntern = QStringLiteral("3000"), SalgFrittIntern = QStringLiteral("3100");
    // The set-up's sales account of a customer type (0 internal, 1 external, 2 mail order),
    // for lines liable to VAT or not; empty for another type.
    QString SalgsKonto(int kundetype, bool mvaPliktig) const;
    QString ReskontroSamleEkstern = QStringLiteral("1500"); // Mamut's customer collective account
    QString BrukerId;                                       // the employee's user id (Uni Micro)
    // DI-Regnskap: "Kundenr. prefix:", "Ikke bruk avdeling og prosjekt", "Ny innbetalingsbunt pr. mnd."
    QString DIKundenrPrefix = QStringLiteral("1");
    bool DIIkkeAvdOgProsjekt = false, DINyInnbetBuntPrMnd = false;
};

struct TOverforingResultat {
    QStringList Filer; // the files produced, in place
    int Antall = 0;    // transactions exported
    bool Merket = false;
};

class TRegnskapOverforing {
public:
    // Messages go to melding (a box, or the log of an unattended run); questions to the
    // dialog service unless the run is unattended.
    TRegnskapOverforing(QString connection, TOverforingValg valg,
                        std::function<void(const QString&, TMsgDlgType)> melding);
    ~TRegnskapOverforing();

    // Progress of a long transfer: invoices done, their number, and what is being sent.
    std::function<void(int done, int total, const QString& text)> Progress;

    TOverforingResultat VismaBusiness(const QString& fileName);
    TOverforingResultat Xledger(const QString& fileName);
    // Customers, invoices with their lines and postings to Uni Micro; Mamut the same in its
    // records. Invoices of departments (customer type 0) are not written but are marked with
    // the run, as the accounting side never receives them.
    TOverforingResultat UniMicro(const QString& fileName);
    TOverforingResultat Mamut(const QString& fileName);
    // Invoices with the customers, then the incoming payments, to DI-Regnskap: XML files per
    // owner department. fileFor gives the base name for a word ("Kunder", "Innbetalinger"),
    // nothing when the user cancelled (which ends the whole transfer).
    TOverforingResultat DIRegnskap(const std::function<std::optional<QString>(const QString& word)>& fileFor);

    // The account of a key of the account set-up (0 when missing); with ask, a user is asked
    // for the missing one (Abort ends the whole transfer silently) and it is stored.
    int AccountNo(const QString& key, bool ask);
    // The stored text of a key, or nothing.
    std::optional<QString> AccountText(const QString& key);

private:
    struct TFaktura;
    QList<int> SelectInvoices();
    QList<TFaktura> ReadInvoices(const QList<int>& ids, bool byOwner);
    void Postings(const TFaktura& f, bool xledger);
    QStringList CustomerSection(QList<int>& flagged, const QList<int>& payers = {});
    // The payment lines of the Visma Business file, from the payment selection (locked for a
    // new run), with the batches they carry and the customers they name.
    struct TInnbetalinger {
        QStringList Lines;
        QList<int> Bunter, Betalere;
        int Antall = 0;
    };
    TInnbetalinger VbPayments(bool powerOffice);
    QList<TBilagslinje> OpenVouchers(QList<int>& headers);
    // The customers of the file formats that send external customers (type 1, and 2 with
    // "Ta med postordre kunder"), new and changed or all, none with "&Ingen kunder"; those
    // flagged as changed are added to flagged.
    void ForEachCustomer(const std::function<void(const TDataSet&)>& write, QList<int>& flagged);
    // The sales postings of one invoice for Uni Micro and Mamut, into FTotal: the lines, and
    // the postage when porto, each rate under its own VAT code.
    void SalesPostings(const TFaktura& f, bool porto);
    // Refuses the run unless the sales postings in FTotal take the invoice's total back to nothing.
    void CheckSalesBalance(const TFaktura& f);
    // A one-file transfer's end: the file written, recorded and the invoices marked, put in
    // place, committed, and done shown.
    TOverforingResultat FinishFile(TScopedTransaction& tx, const QString& fileName, const QStringList& lines,
                                   const QString& system, const QList<int>& ids, const QList<int>& customers,
                                   const QString& done);
    void Ask(const QString& question, const QString& refusal);
    TOverforingResultat Finish(std::vector<std::unique_ptr<class TRegnskapsfil>>& files, const QString& format,
                               const QString& shownName, const QList<int>& invoices, const QList<int>& customers,
                               const QList<int>& headers, int count, const QString& system, bool allowEmpty,
                               const QList<int>& paymentBatches = {}, const QString& refusal = {},
                               const QString& failure = {});
    // Writes the files of a payment run and, for new payments, marks their batches sent.
    void MarkPayments(std::vector<std::unique_ptr<class TRegnskapsfil>>& files, const QList<int>& batches,
                      const QString& refusal, const QString& failure);
    TOverforingResultat XledgerCustom(const QString& fileName, const QList<int>& ids, bool qj, TScopedTransaction& tx);
    int NextId(const char* counter);
    QString Zod(const TFaktura& f);
    QString Kid(const TFaktura& f);

    QString FConnection;
    TOverforingValg FValg;
    std::function<void(const QString&, TMsgDlgType)> FMelding;
    TKontoTotal FTotal;
    QList<TMvakodeRad> FMvakoder;
    QHash<QString, std::optional<QString>> FKontoer; // the account plan's texts by key, as read
    struct TInnstillinger {
        QString OcrFont, OcrFelter, Installasjon, Firmanavn, Postnummer, Poststed;
        int OcrLengde = 0;
    } FInn;
};

} // namespace ostrel::accounting
