/*
 * Keeps the transfer dialog's state as plain values and does its database and file lookups.
 * ReadUserOptions and ReadIniOptions fill the same structure from two sources, and
 * WriteUserOptions stores it for the user only. LoadAccounts records the baseline that
 * SaveAccounts compares with, so a load has to come first. ShowMessageOrLog, TransferFile and
 * DIFile branch on the dialog's unattended flag, and with it set they neither open a box nor call
 * the file chooser. Log lines stay in memory until CloseLog writes them.
 */
#include "tilregnskapdlgmodel.h"

#include "regnskapsoverforing.h"

#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/windowsettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <algorithm>

namespace ostrel::accounting::tilregnskapdlg {

namespace {

// The default value decides an option's kind: a bool makes it a flag, anything else a text. A new
// flag in the table therefore needs a real bool as default; an integer 0 would be kept as the text
// "0".
bool IsFlag(const TOption& o)
{
    return o.Default.typeId() == QMetaType::Bool;
}

} // namespace

// Format and Valuta keep their initial values here: a user's format is kept as the chooser's text,
// and the currency is read for unattended runs only.
TKeptOptions ReadUserOptions(const QSettings& s)
{
    using ostrel::ui::StoredBool;
    using ostrel::ui::StoredInt;
    using ostrel::ui::StoredValue;
    TKeptOptions k;
    auto text = [&s](const char* name) { return StoredValue(s, QString::fromLatin1(name)).toString(); };
    k.FormatText = text("FilformatComboBox");
    for (const TOption& o : Options())
        if (!o.UserKey.isEmpty())
            k.Values.append({o.Widget, IsFlag(o) ? QVariant(StoredBool(s, o.UserKey).value_or(o.Default.toBool()))
                                                 : QVariant(StoredValue(s, o.UserKey).toString())});
    k.UniMicroFileName = text("UniMicroFileName");
    k.VismaBusinessFileName = text("VismaBusinessFileName");
    k.MamutFileName = text("MamutFileName");
    k.XLedgerFilename = text("XledgerFileName");
    k.Types = TypeTexts(text("InnbetalingPosteringsType"), [&s](const QString& edit) { return StoredValue(s, edit); });
    k.KundeEksport = KundeEksportValg(StoredValue(s, QStringLiteral("KundeEksport")));
    // Held within 0 to 2 whatever is stored: 7 becomes 2, -1 becomes 0, and a missing value gives
    // 0.
    k.VBFilFormat = std::clamp(StoredInt(s, QStringLiteral("cbVBFilFormat")).value_or(0), 0, 2);
    k.FtpServer = text("FTPFakturaEksportServer");
    return k;
}

// Format and Valuta are not written, as they come from the ini file. The keys must stay the same
// as those in ReadUserOptions, or a choice is lost at the next reading.
void WriteUserOptions(QSettings& s, const TKeptOptions& kept)
{
    using ostrel::ui::StoreValue;
    StoreValue(s, QStringLiteral("FilformatComboBox"), kept.FormatText);
    for (const TOption& o : Options()) {
        if (o.UserKey.isEmpty())
            continue;
        // Values are matched by widget, not by position. An option that kept does not hold is
        // skipped, which leaves its stored value as it was.
        const auto value = std::find_if(kept.Values.begin(), kept.Values.end(), [&o](const auto& v) { return v.first == o.Widget; });
        if (value == kept.Values.end())
            continue;
        // Flags are stored as 1 or 0, texts as they are.
        if (IsFlag(o))
            StoreValue(s, o.UserKey, value->second.toBool() ? 1 : 0);
        else
            StoreValue(s, o.UserKey, value->second.toString());
    }
    StoreValue(s, QStringLiteral("UniMicroFileName"), kept.UniMicroFileName);
    StoreValue(s, QStringLiteral("VismaBusinessFileName"), kept.VismaBusinessFileName);
    StoreValue(s, QStringLiteral("MamutFileName"), kept.MamutFileName);
    StoreValue(s, QStringLiteral("XledgerFileName"), kept.XLedgerFilename);
    for (auto it = kept.Types.begin(); it != kept.Types.end(); ++it)
        StoreValue(s, it.key(), it.value());
    // This type is stored a second time under its own key, the one ReadUserOptions passes to
    // TypeTexts as its first argument.
    StoreValue(s, QStringLiteral("InnbetalingPosteringsType"), kept.Types.value(QStringLiteral("teInnbetPosteringstype")));
    StoreValue(s, QStringLiteral("KundeEksport"), kept.KundeEksport);
    StoreValue(s, QStringLiteral("cbVBFilFormat"), kept.VBFilFormat);
    StoreValue(s, QStringLiteral("FTPFakturaEksportServer"), kept.FtpServer);
}

TKeptOptions ReadIniOptions(const QSettings& ini, int formatCount, const QDate& day)
{
    TKeptOptions k;
    const int format = ini.value(QStringLiteral("File/Filformat"), -1).toInt();
    // With a formatCount of 8, indexes 0 to 7 are taken, while 8 or a missing key gives -1, no
    // format.
    k.Format = format >= 0 && format < formatCount ? format : -1;
    for (const TOption& o : Options())
        if (!o.IniKey.isEmpty())
            k.Values.append({o.Widget, IsFlag(o) ? QVariant(IniFlag(ini.value(o.IniKey, o.Default.toBool() ? 1 : 0)))
                                                 : QVariant(ini.value(o.IniKey, o.Default).toString())});
    k.VBFilFormat = std::clamp(ini.value(QStringLiteral("VismaBusiness/VBFilFormat"), 0).toInt(), 0, 2);
    k.Valuta = ini.value(QStringLiteral("Accounting/Valuta"), QStringLiteral("NOK")).toString();
    // The lookup drops the two-letter prefix of the edit's name: teInnbetPosteringstype is read
    // from Accounting/InnbetPosteringstype.
    k.Types = TypeTexts(ini.value(QStringLiteral("Accounting/InnbetalingPosteringsType"), QStringLiteral("40")).toString(),
                        [&ini](const QString& edit) { return ini.value(QStringLiteral("Accounting/") + edit.mid(2)); });
    k.KundeEksport = KundeEksportValg(ini.value(QStringLiteral("Accounting/KundeEksport"), 0));
    const QString file = UnattendedFileName(ini.value(QStringLiteral("File/Path")).toString(), day);
    k.UniMicroFileName = k.VismaBusinessFileName = k.MamutFileName = k.XLedgerFilename = file;
    k.FtpServer = ini.value(QStringLiteral("FTP/FTPFakturaEksportServer")).toString();
    return k;
}

// The flag is held by reference, so a later change in the dialog takes effect at once. The bool
// must outlive the model; a temporary would leave the reference dangling.
TTilRegnskapDlgModel::TTilRegnskapDlgModel(const bool& noGui) : FNoGUI(noGui) {}

void TTilRegnskapDlgModel::WriteLog(const QString& message, std::optional<TMsgDlgType> kind)
{
    Log << LogLine(QDateTime::currentDateTime(), kind, message);
}

void TTilRegnskapDlgModel::CloseLog()
{
    // Without lines no file is touched and FLogFilename is not set, so LogFilename stays empty
    // after a silent first run.
    if (Log.isEmpty())
        return;
    // The name is set before the file is opened, so it does not prove that the file was written.
    // An existing log is replaced. Log itself is not emptied: a second call writes the earlier
    // lines again together with the new ones.
    FLogFilename = GetExeNameWithExt(QStringLiteral("_Faktura.log"));
    QFile file(FLogFilename);
    // A log that cannot be written is left; the run itself has ended.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(LogFileBytes(Log));
}

void TTilRegnskapDlgModel::ShowMessageOrLog(const QString& text, TMsgDlgType kind)
{
    if (FNoGUI) {
        WriteLog(text, kind);
        return;
    }
    switch (kind) {
    case TMsgDlgType::mtWarning: ShowWarning(text); break;
    case TMsgDlgType::mtError: ShowError(text); break;
    case TMsgDlgType::mtInformation: ShowInformation(text); break;
    // The box is shown, but no answer goes back to the caller.
    case TMsgDlgType::mtConfirmation: Dialogs().Show(TMsgDlgType::mtConfirmation, text); break;
    }
}

QHash<QString, QString> TTilRegnskapDlgModel::LoadAccounts(const QHash<QString, QString>& shown)
{
    QHash<QString, QString> stored;
    auto q = kKontoplan.Open();
    // Ids are keyed in lower case, so the casing in the table does not matter; of two rows
    // differing only in case, the last one read counts.
    for (q->First(); !q->Eof(); q->Next())
        stored.insert(q->FieldByName(QStringLiteral("Kp_Id"))->AsString().toLower(), q->FieldByName(QStringLiteral("Kp_Konto"))->AsString());
    const QHash<QString, QString> accounts = ShownAccounts(stored, shown);
    // What the page shows: a key without a row that still shows its initial account is no change.
    FLoadedAccounts.clear();
    for (auto it = accounts.begin(); it != accounts.end(); ++it)
        FLoadedAccounts.insert(it.key(), it.value().trimmed());
    return accounts;
}

void TTilRegnskapDlgModel::SaveAccounts(const QHash<QString, QString>& shown)
{
    // Comes before the rights check, so the VAT codes get this call also when the user may not
    // change accounts. FMvakode is null until OpenMvakode has found the dataset.
    if (FMvakode)
        FMvakode->CheckBrowseMode();
    // Only what changed is written: the chart of accounts is the administrators' to keep.
    if (!CanKeepAccounts())
        return;
    for (const auto& [key, text] : ChangedAccounts(FLoadedAccounts, shown)) {
        // The baseline follows each write. If a later one throws, the accounts already stored are
        // not counted as changed next time, and the rest still are.
        kLagreKonto.Exec({{QStringLiteral("Id"), key}, {QStringLiteral("Konto"), text}});
        FLoadedAccounts.insert(key, text);
    }
}

bool TTilRegnskapDlgModel::CanKeepAccounts()
{
    // Asked of the database once and then remembered for the model's life; a change of rights
    // shows only in a new model.
    if (!FCanKeepAccounts)
        FCanKeepAccounts = kKanEndreKontoplan.Value().toBool();
    return *FCanKeepAccounts;
}

TDataSet* TTilRegnskapDlgModel::OpenMvakode()
{
    // The dataset is the data module's and is only borrowed here. It is opened if need be and not
    // closed. Without it the pointer remembered earlier is returned, null at first.
    if (dmDataModul && dmDataModul->Mvakode) {
        if (!dmDataModul->Mvakode->Active())
            dmDataModul->Mvakode->Open();
        FMvakode = dmDataModul->Mvakode;
    }
    return FMvakode;
}

QStringList TTilRegnskapDlgModel::FtpServers() const
{
    QStringList ids;
    auto q = kFtpServere.Open();
    for (q->First(); !q->Eof(); q->Next())
        ids << q->FieldByName(QStringLiteral("Eds_ID"))->AsString();
    return ids;
}

void TTilRegnskapDlgModel::FixMva(const QString& typed)
{
    const QString text = typed.trimmed();
    const std::optional<int> nr = TypedInvoiceNumber(text);
    // The order matters: the number is used only once it is known to exist. A text that is no
    // invoice number and a number not found get the same message.
    if (!nr || kFinnFaktura.Value({{QStringLiteral("Nr"), *nr}}).toInt() == 0) {
        ShowMessageOrLog(QStringLiteral("Kunne ikke finne fakturanumer %1").arg(text), TMsgDlgType::mtWarning);
        return;
    }
    // Only the correction itself is caught and reported. An exception from the lookup above goes
    // on to the caller.
    try {
        kKorrigerMva.Exec({{QStringLiteral("Nr"), *nr}});
    } catch (const Exception& e) {
        ShowMessageOrLog(QStringLiteral("Kunne ikke korrigere MVA-sats på fakturanumer %1: %2").arg(text, e.Message()),
                         TMsgDlgType::mtError);
        return;
    }
    ShowMessageOrLog(QStringLiteral("Fakturanumer %1 er korrigert.").arg(text), TMsgDlgType::mtInformation);
}

QString TTilRegnskapDlgModel::ExportFolder()
{
    return kEksportSti.Value({}).toString().trimmed();
}

std::optional<QString> TTilRegnskapDlgModel::TransferFile(int format, const QString& name, const TChooseFile& choose) const
{
    // Only Uni Micro asks for the export folder; for other formats it stays empty and the choice
    // falls to the unattended flag or the user.
    const QString folder = format == ffUniMicro ? ExportFolder() : QString();
    // The installation's export folder takes the file without a question.
    if (!folder.isEmpty())
        return ExportFolderFile(folder, kHovedAvdeling.Value({}).toInt(), QDateTime::currentDateTime(), {}, QStringLiteral(".txt"));
    if (FNoGUI)
        return name;
    const TImportfil fil = ImportfilFor(format);
    const std::optional<QString> chosen = choose(fil, name);
    // A cancelled dialog and an empty name both mean no transfer.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return WithSuffix(*chosen, fil.Suffix);
}

std::optional<QString> TTilRegnskapDlgModel::DIFile(const QString& folder, const QString& word, const QString& besideFile,
                                                    const TChooseFile& choose) const
{
    // The time is read once and used for either name, the one in the folder or the one proposed.
    const QDateTime now = QDateTime::currentDateTime();
    if (!folder.isEmpty())
        return ExportFolderFile(folder, kHovedAvdeling.Value({}).toInt(), now, word, QStringLiteral(".xml"));
    const QString proposed = DIProposedFile(now, word);
    // An unattended run asks nobody: the file goes beside the run's other files.
    if (FNoGUI)
        return QFileInfo(besideFile).dir().filePath(proposed);
    const TImportfil fil = ImportfilFor(ffDIRegnskap);
    const std::optional<QString> chosen = choose(fil, proposed);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    return WithSuffix(*chosen, fil.Suffix);
}

QString TTilRegnskapDlgModel::MainCurrency(const QString& current)
{
    // The argument counts only when there is no data module. A module with an empty currency gives
    // NOK, even if current holds another.
    const QString currency = dmDataModul ? dmDataModul->Hoved_Vu_Id : current;
    return currency.isEmpty() ? QStringLiteral("NOK") : currency;
}

void TTilRegnskapDlgModel::AddInstallation(TOverforingValg& v)
{
    // Set before the module check, so the decimal sign follows the system even without a data
    // module. The other fields then keep what the caller put in them.
    v.Desimaltegn = QLocale::system().decimalPoint().at(0);
    if (!dmDataModul)
        return;
    v.Glodvik = dmDataModul->IsGlodvik();
    v.MailOrderDepartmentNo = dmDataModul->GetMailOrderDepartmentNo();
    // A negative department number is taken as 0.
    v.MainDepartmentNo = std::max(0, dmDataModul->GetMainDepartmentNo());
    v.BrukerId = dmDataModul->Bruker_ID;
}

} // namespace ostrel::accounting::tilregnskapdlg
