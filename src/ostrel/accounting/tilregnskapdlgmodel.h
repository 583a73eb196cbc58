// The transfer dialog without its widgets: the options it keeps per user and reads from the
// ini file of an unattended run as plain values, the account set-up and the VAT codes it
// shows, the FTP servers, the files a transfer writes to, the VAT correction of an invoice,
// the messages of a run (shown, or logged when unattended) and the log's file. The dialog
// (TTilRegnskapDlgForm) shows the values in its widgets and runs the writers with its progress.
#pragma once

#include "tilregnskaprules.h"
#include "ttilregnskapdlgformrules.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

class QSettings;
class TDataSet;

namespace ostrel::accounting {
struct TOverforingValg;
}

namespace ostrel::accounting::tilregnskapdlg {

// The dialog's kept options.
struct TKeptOptions {
    QString FormatText; // per user: the format chooser's item
    int Format = -1;    // an unattended run: the format chooser's index, -1 for none
    // The options of Options() by their widget, in the table's order: a flag, or a text.
    QList<std::pair<QString, QVariant>> Values;
    QString UniMicroFileName, VismaBusinessFileName, MamutFileName, XLedgerFilename;
    QHash<QString, QString> Types; // the voucher and posting types by their edit
    int KundeEksport = 0;          // 0 new and changed, 1 all, 2 none
    int VBFilFormat = 0;
    QString FtpServer;
    QString Valuta; // an unattended run's currency
    bool operator==(const TKeptOptions&) const = default;
};
// What the user's settings group holds (Windows/TilRegnskapDlgForm).
TKeptOptions ReadUserOptions(const QSettings& s);
void WriteUserOptions(QSettings& s, const TKeptOptions& kept);
// What the program's ini file holds for an unattended run of the day: every file is the
// day's file of File/Path; a format not among formatCount is none.
TKeptOptions ReadIniOptions(const QSettings& ini, int formatCount, const QDate& day);

// A save dialog for an import file: the file chosen, or nothing.
using TChooseFile = std::function<std::optional<QString>(const TImportfil& file, const QString& proposed)>;

class TTilRegnskapDlgModel {
public:
    // noGui: the dialog's flag of an unattended run, read at each message.
    explicit TTilRegnskapDlgModel(const bool& noGui);

    // The run's log; its file is written by CloseLog when it holds lines.
    QStringList Log;
    void WriteLog(const QString& message, std::optional<TMsgDlgType> kind);
    void CloseLog();
    const QString& LogFilename() const { return FLogFilename; }
    // A box, or a line of the log in an unattended run.
    void ShowMessageOrLog(const QString& text, TMsgDlgType kind);

    // The account page's texts (by key) once the chart of accounts is read; what they are is
    // remembered, so that a save writes only what changed.
    QHash<QString, QString> LoadAccounts(const QHash<QString, QString>& shown);
    void SaveAccounts(const QHash<QString, QString>& shown);
    // Whether the user keeps the chart of accounts (an administrator); others see it only.
    bool CanKeepAccounts();
    // The data module's VAT codes, opened, whose export ids the account page edits.
    TDataSet* OpenMvakode();
    // The ids of the FTP servers, by their names.
    QStringList FtpServers() const;
    // "Korriger MVA": the VAT correction of the invoice typed.
    void FixMva(const QString& text);

    // The file a transfer to format writes: the day's file of the installation's export
    // folder for Uni Micro, else the one the user chooses from name (nothing: no transfer);
    // an unattended run asks nobody and keeps name.
    std::optional<QString> TransferFile(int format, const QString& name, const TChooseFile& choose) const;
    // The installation's export folder, empty for none.
    static QString ExportFolder();
    // A DI-Regnskap file of the run (word: its kind): in folder when there is one, else beside
    // besideFile in an unattended run, else the one the user chooses.
    std::optional<QString> DIFile(const QString& folder, const QString& word, const QString& besideFile,
                                  const TChooseFile& choose) const;

    // The main currency of the installation (without a data module: current), NOK for none.
    static QString MainCurrency(const QString& current);
    // The transfer's facts of the installation and the user.
    static void AddInstallation(TOverforingValg& v);

private:
    const bool& FNoGUI;
    QString FLogFilename;
    QHash<QString, QString> FLoadedAccounts; // what the account set-up held when loaded
    std::optional<bool> FCanKeepAccounts;
    TDataSet* FMvakode = nullptr;
};

} // namespace ostrel::accounting::tilregnskapdlg
