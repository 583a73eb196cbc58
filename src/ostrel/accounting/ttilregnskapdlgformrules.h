// The decisions of the transfer dialog as plain values: its statements, the accounts and
// types of its set-up page and which of them a save writes, the options it keeps per user and
// reads from the ini file of an unattended run (by the component names of their widgets),
// the road an export takes for the chosen format, and the names of the files it proposes.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

class TStatement;

namespace ostrel::accounting::tilregnskapdlg {

extern const TStatement kEksportSti;    // the installation's export folder
extern const TStatement kHovedAvdeling; // the main department's customer id
extern const TStatement kKontoplan;     // Kp_Id, Kp_Konto
extern const TStatement kLagreKonto;    // (:Id, :Konto) inserted or updated
extern const TStatement kKanEndreKontoplan; // whether the user may keep the chart of accounts
extern const TStatement kFtpServere;    // Eds_ID, Eds_Servernavn
extern const TStatement kFinnFaktura;   // the count of invoices numbered :Nr
extern const TStatement kKorrigerMva;   // the VAT correction of invoice :Nr

// The accounts of the set-up page: the chart of accounts' key, the edit and its initial
// account, and where the page shows it: its group, its row's caption and (sales accounts) the
// column of the customer kind.
struct TKontoOppsett {
    QString Key;
    QString Edit;
    QString Initial;
    QString Group;
    QString Row;
    QString Column;
};
const QList<TKontoOppsett>& KontoOppsett();
// An account as the user knows it: the caption the set-up page shows it under, quoted, or the
// key of an account that the page has no edit for.
QString AccountCaption(const QString& key);
// The edits of the voucher and posting types, in page order.
const QStringList& TypeEdits();

// The texts of the voucher and posting types from their kept values (none: empty); the payment
// posting type gets payment when its own value is not kept.
QHash<QString, QString> TypeTexts(const QString& payment, const std::function<QVariant(const QString& edit)>& kept);

// What the account page shows once the chart of accounts is read: the stored account of each
// key that has one, else what the page shows; the franchise VAT-free account follows the
// external one until it has its own. stored has lower-case keys.
QHash<QString, QString> ShownAccounts(const QHash<QString, QString>& stored, const QHash<QString, QString>& shown);
// The accounts a save writes: the keys whose trimmed text is not what was loaded, with that text.
QList<std::pair<QString, QString>> ChangedAccounts(const QHash<QString, QString>& loaded,
                                                   const QHash<QString, QString>& shown);

// An option of the transfer: its component (a check box or an edit), the value it is kept in
// per user and the key an unattended run reads from the program's ini file (empty: not kept
// there), and its value when there is none: a flag, or the text of the ini file's missing key
// (a text kept per user has none).
struct TOption {
    QString Widget;
    QString UserKey;
    QString IniKey;
    QVariant Default;
};
const QList<TOption>& Options();
// A flag as the ini file holds it: a number, anything but 0 set.
bool IniFlag(const QVariant& value);

// The road of an export for the chosen format.
enum class TEksportVei {
    Konsoll,     // the text on standard output (an unattended run)
    Melding,     // the text shown, or logged in an unattended run
    VelgFormat,  // the text shown and the format chooser focused
    Feil,        // the text raised
    Overforing,  // a file transfer (Mamut, Visma Business, Uni Micro, Xledger)
    VismaGlobal,
    DIRegnskap,
};
struct TEksportValg {
    TEksportVei Vei;
    QString Tekst;
};
TEksportValg EksportFor(int format, bool unattended);

// The save dialog of a format's import file: caption, filter and the suffix a name without
// one gets.
struct TImportfil {
    QString Caption;
    QString Filter;
    QString Suffix;
};
TImportfil ImportfilFor(int format);
// The name with the suffix added when it has none.
QString WithSuffix(const QString& name, const QString& suffix);
// A file of the installation's export folder: "<main department>-<yyyy-MM-dd-hhmm>", then
// "-<word>" when there is a word, and the suffix.
QString ExportFolderFile(const QString& folder, int mainDepartment, const QDateTime& now, const QString& word,
                         const QString& suffix);
// The DI-Regnskap file proposed to the user: "DIImport<yyyy-MM-dd>-<word>.xml".
QString DIProposedFile(const QDateTime& now, const QString& word);

// The invoice number typed for the VAT correction; nothing when it is no number.
std::optional<int> TypedInvoiceNumber(const QString& text);
// The transfer log's file: its lines in Windows-1252, each ended by CR LF.
QByteArray LogFileBytes(const QStringList& lines);

} // namespace ostrel::accounting::tilregnskapdlg
