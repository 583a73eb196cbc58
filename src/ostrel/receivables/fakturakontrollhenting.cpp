#include "fakturakontrollhenting.h"

#include "fakturakontrollimport.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ftpupload.h"
#include "core/secretticket.h"
#include "core/statements.h"

#include <QFile>
#include <QFileInfo>
#include <exception>

namespace ostrel::receivables {

namespace {

// Only plain names of the incoming folder are fetched: a listed path could write outside
// the download folder.
bool PlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".")
           && name != QLatin1String("..");
}

// The server's password is handed to the fetch from that server only, against its ticket.
const TStatement kHenting{{.Name = "FakturakontrollHenting.Henting", .SQL = "select dbo.FakturakontrollHenting(:Eds)",
                           .Params = {{"Eds", TParamType::Text}}}};
const TStatement kFtpPassord{{.Name = "FakturakontrollHenting.FtpPassord",
                              .SQL = "select dbo.FakturakontrollFtpPassord(:Billett, :Eds)",
                              .Params = {{"Billett", TParamType::Text}, {"Eds", TParamType::Text}}}};

TFtpUpload Connection(const TEdiServerFil& s)
{
    const QString password = SecretByTicket(kHenting, kFtpPassord, {{QStringLiteral("Eds"), s.Id}}).toString();
    const QString host = s.Servernavn.trimmed() + (s.Portnr > 0 && !s.Servernavn.contains(QLatin1Char(':'))
                                                       ? QStringLiteral(":%1").arg(s.Portnr)
                                                       : QString());
    return TFtpUpload(host, s.Brukernavn, password);
}

} // namespace

TFakturakontrollHentingResultat HentFakturafiler(const TEdiServerFil& s, TFakturakontrollImport& import,
                                                 const std::function<void(const QString&)>& status)
{
    TFakturakontrollHentingResultat r;
    const QString download = s.NedlastKatalog.trimmed();
    if (download.isEmpty()) {
        ShowError(QStringLiteral("Kan ikke importere da det ikke er definert nedlastingskatalog for valgte FTP server."));
        return r;
    }
    if (Dialogs().Ask(TMsgDlgType::mtWarning, QStringLiteral("Vil du laste ned filer fra FTP serveren: %1").arg(s.Id),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo)
        != TModalResult::mrYes)
        return r;

    {
        TFtpUpload ftp = Connection(s);
        ftp.SetPassive(s.Passiv);
        try {
            ftp.Connect();
        } catch (const std::exception&) {
            throw Exception(QStringLiteral("Klarte ikke å koble til FTP serveren"));
        }
        ftp.ChangeDirectory(s.KildeKatalog.trimmed());
        for (const QString& name : ftp.List())
            if (PlainName(name))
                r.Listed << name;
        QStringList fetched;
        bool failed = false;
        for (const QString& name : r.Listed) {
            try {
                ftp.Download(name, TFakturakontrollImport::JoinPath(download, name));
                fetched << name;
            } catch (const std::exception& e) {
                ShowError(QStringLiteral("Feil i rutinen ftpServer.Get: %1").arg(ExceptionMessage(e)));
                failed = true;
                break;
            }
        }
        if (!failed && !fetched.isEmpty())
            ShowInformation(QStringLiteral("Følgende filer er lastet ned:\n") + fetched.join(QLatin1Char('\n')));
    }

    std::exception_ptr error;
    for (const QString& name : r.Listed) {
        const QString path = TFakturakontrollImport::JoinPath(download, name);
        if (status)
            status(QStringLiteral("Leser fil: ") + path + QStringLiteral("..."));
        try {
            if (import.ReadFile(path))
                r.Read << name;
        } catch (...) {
            error = std::current_exception();
            break;
        }
    }

    QStringList unread;
    for (const QString& name : r.Listed)
        if (!r.Read.contains(name))
            unread << name;
    ShowInformation(QStringLiteral("Behandlet %1 av %2 filer.%3")
                        .arg(r.Read.size())
                        .arg(r.Listed.size())
                        .arg(unread.isEmpty() ? QString()
                                              : QStringLiteral(" Følgende filer ble ikke behandlet:\r\n") + unread.join(QStringLiteral("\r\n"))));
    if (!r.Read.isEmpty() && Confirm(QStringLiteral("Skal de importerte filene fjernes fra serveren?"))) {
        QStringList failures;
        TFtpUpload ftp = Connection(s);
        ftp.SetPassive(s.Passiv);
        try {
            ftp.Connect();
            ftp.ChangeDirectory(s.KildeKatalog.trimmed());
        } catch (const std::exception&) {
            throw Exception(QStringLiteral("Klarte ikke å koble til FTP serveren"));
        }
        for (const QString& name : r.Read) {
            try {
                ftp.Delete(name);
                r.Deleted << name;
            } catch (const std::exception& e) {
                failures << name + QStringLiteral(": ") + ExceptionMessage(e);
            }
        }
        QString text;
        if (!r.Deleted.isEmpty())
            text = QStringLiteral("Følgende filer er fjernet fra FTP serveren:\n") + r.Deleted.join(QLatin1Char('\n'));
        if (!failures.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral("\n"))
                    + QStringLiteral("Følgende filer kunne ikke fjernes fra FTP serveren:\n") + failures.join(QLatin1Char('\n'));
        ShowInformation(text);
    }
    const QString backup = s.BackupKatalog.trimmed();
    if (!backup.isEmpty()) {
        for (const QString& name : r.Read) {
            const QString from = TFakturakontrollImport::JoinPath(download, name);
            const QString to = TFakturakontrollImport::JoinPath(backup, name);
            if (!QFileInfo::exists(from) || QFileInfo::exists(to))
                continue;
            if (!QFile::rename(from, to)) {
                ShowError(QStringLiteral("Kunne ikke flytte importert fil %1 til katalog %2: %3")
                              .arg(name, backup, QStringLiteral("ingen tilgang, eller katalogen finnes ikke")));
                break;
            }
        }
    }
    if (error)
        std::rethrow_exception(error);
    return r;
}

} // namespace ostrel::receivables
