/*
 * Fetches invoice files from an FTP server through a job on the server, saves them in the download
 * folder and hands them to the import one by one. Files that were read can then be removed from
 * the server, if the user agrees, and are moved to the backup folder when one is set. The result
 * carries the state between the steps: Listed decides what is saved and read, Read what is removed
 * and moved. An exception from the import stops the reading but is held back until these later
 * steps are done.
 */
#include "fakturakontrollhenting.h"

#include "fakturakontrollimport.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/outboundjobwait.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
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

// A job of the service on the server; an Exception with its Norwegian reason when it fails.
QJsonObject RunJob(const QString& kind, const QJsonObject& request, const QString& caption)
{
    const TOutboundOutcome outcome = RunOutboundJob(QApplication::activeWindow(), TOutboundJob{.Kind = kind, .Request = request}, caption);
    // A failed job throws, and HentFakturafiler doesn't catch it, so the run ends there. An error
    // text inside the result of a successful job is only shown, and the run goes on.
    if (!outcome.Succeeded)
        throw Exception(outcome.Error);
    return outcome.Result;
}

} // namespace

// Returns an empty result when no download folder is set or the user declines. The status callback
// may be empty.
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
        const QJsonObject fetch = RunJob(QStringLiteral("FtpHenting"), {{QStringLiteral("Server"), s.Id}}, QStringLiteral("Henter fakturafiler"));
        // Listed holds only names that pass PlainName, and every later path is built from it.
        for (const QJsonValue& name : fetch.value(QStringLiteral("Listet")).toArray())
            if (PlainName(name.toString()))
                r.Listed << name.toString();
        QStringList fetched;
        QString failure = fetch.value(QStringLiteral("Feil")).toString();
        for (const QJsonValue& v : fetch.value(QStringLiteral("Filer")).toArray()) {
            const QString name = v.toObject().value(QStringLiteral("Navn")).toString();
            // Content is saved only under a name already accepted into Listed, so PlainName covers
            // this second list too.
            if (!r.Listed.contains(name))
                continue;
            const QString path = TFakturakontrollImport::JoinPath(download, name);
            const QByteArray data = QByteArray::fromBase64(v.toObject().value(QStringLiteral("Data")).toString().toLatin1());
            QFile file(path);
            // An existing file of the same name is replaced. Comparing the count with the data
            // size also catches a partial write, and the first failure ends the saving of the
            // remaining files.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
                failure = QStringLiteral("Kan ikke skrive filen %1").arg(path);
                break;
            }
            fetched << name;
        }
        if (!failure.isEmpty())
            ShowError(QStringLiteral("Feil i rutinen ftpServer.Get: %1").arg(failure));
        else if (!fetched.isEmpty())
            ShowInformation(QStringLiteral("Følgende filer er lastet ned:\n") + fetched.join(QLatin1Char('\n')));
    }

    // Keeps an exception from ReadFile for the end. With a, b and c listed and b throwing, only a
    // is in Read: the message says 1 of 3, and a can still be removed and moved.
    std::exception_ptr error;
    // Goes through Listed and not the files just saved, so a listed name whose content didn't
    // arrive is also tried from the download folder.
    for (const QString& name : r.Listed) {
        const QString path = TFakturakontrollImport::JoinPath(download, name);
        if (status)
            status(QStringLiteral("Leser fil: ") + path + QStringLiteral("..."));
        try {
            // A false return leaves the name out of Read and the loop continues; only an exception
            // stops it.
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
        // Files are removed only once they are read here, each by its own name.
        const QJsonObject removal = RunJob(QStringLiteral("FtpSletting"),
                                           {{QStringLiteral("Server"), s.Id}, {QStringLiteral("Filer"), QJsonArray::fromStringList(r.Read)}},
                                           QStringLiteral("Fjerner filer fra FTP-serveren"));
        // Deleted is filled from the job's answer, not from the names requested, so a file that
        // couldn't be removed isn't counted.
        for (const QJsonValue& name : removal.value(QStringLiteral("Slettet")).toArray())
            r.Deleted << name.toString();
        QStringList failures;
        for (const QJsonValue& v : removal.value(QStringLiteral("Feilet")).toArray())
            failures << v.toObject().value(QStringLiteral("Navn")).toString() + QStringLiteral(": ")
                            + v.toObject().value(QStringLiteral("Feil")).toString();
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
        // Runs whatever the user answered about removal, since it only concerns the local copies.
        for (const QString& name : r.Read) {
            const QString from = TFakturakontrollImport::JoinPath(download, name);
            const QString to = TFakturakontrollImport::JoinPath(backup, name);
            // A file already in the backup folder is never overwritten; the new copy then stays in
            // the download folder.
            if (!QFileInfo::exists(from) || QFileInfo::exists(to))
                continue;
            // The first failed move ends the loop, so an unavailable folder gives one message and
            // not one per file.
            if (!QFile::rename(from, to)) {
                ShowError(QStringLiteral("Kunne ikke flytte importert fil %1 til katalog %2: %3")
                              .arg(name, backup, QStringLiteral("ingen tilgang, eller katalogen finnes ikke")));
                break;
            }
        }
    }
    // Rethrown last, so the caller gets the exception in place of the result, after the files read
    // before it have been dealt with.
    if (error)
        std::rethrow_exception(error);
    return r;
}

} // namespace ostrel::receivables
