// FTP transfers of the desktop programs, carried out by the service, which alone reads the
// servers' passwords (EdiServerHemmelig):
//
//   "FtpOpplasting" {"Formaal": "Edi", "Server": Eds_ID, "Ordre": Or_ID} or
//                   {"Formaal": "Regnskap", "Server": Eds_ID}, with the files to send:
//     the documents of an order to its customer's EDI server (into the upload folder, then
//     moved into the final folder), or the files of an accounting transfer into the server's
//     upload folder. The result lists each file, sent or with why not.
//   "FtpHenting" {"Server": Eds_ID}: the files of the server's source folder, fetched and
//     handed back in the result (name and contents), with the error that stopped the fetch.
//   "FtpSletting" {"Server": Eds_ID, "Filer": [names]}: those files deleted from the source
//     folder once the program has read them.
//
// A job names its server by its id and its files by plain names only; the host, port, user
// and folders are the server row's, read as the job's owner, so a job reaches no other host.
// Uploads and deletions reach the server through SendOnce: a worker that takes over a job
// whose first worker died asks the server whether the file is there with its size (or gone),
// and sends it again only when it is not. Fetches change nothing on the server and are done
// again by a worker that takes over.
#include "outboundwork.h"

#include "apihandlers.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/ftpupload.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <memory>

namespace ostrel::apiservice {

namespace {

const QString kUploadKind = QStringLiteral("FtpOpplasting");
const QString kFetchKind = QStringLiteral("FtpHenting");
const QString kDeleteKind = QStringLiteral("FtpSletting");

// A name of a file in one folder: no path, no way up, nothing that could end an FTP command.
bool PlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return false;
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

void RequirePlainFileName(const QString& name)
{
    if (!PlainFileName(name))
        throw Exception(QStringLiteral("Oppgaven har et ugyldig filnavn: %1").arg(name.simplified()));
}

// The server row as its owner reads it.
struct TServer {
    QString Id, Host, User, UploadDir, FinalDir, SourceDir;
    bool Passive = true;
};

TServer ReadServer(const QString& connection, const QString& id)
{
    if (id.trimmed().isEmpty())
        throw Exception(QStringLiteral("Oppgaven nevner ingen FTP-server"));
    std::optional<TServer> found;
    ForEachRow(connection,
               QStringLiteral("select Eds_ID, Eds_Servernavn, Eds_Brukernavn, Eds_OpplastKatalog, Eds_EndeligKatalog, Eds_KildeKatalog, "
                              "Eds_Portnr, Eds_Passiv from EdiServer where Eds_ID = :Id"),
               {{QStringLiteral("Id"), id}}, [&found](const TDataSet& q) {
                   TServer s;
                   s.Id = q.FieldByName(QStringLiteral("Eds_ID"))->AsString();
                   s.Host = q.FieldByName(QStringLiteral("Eds_Servernavn"))->AsString().trimmed();
                   const int port = q.FieldByName(QStringLiteral("Eds_Portnr"))->AsInteger();
                   if (!s.Host.isEmpty() && port > 0 && port != 21 && !s.Host.contains(QLatin1Char(':')))
                       s.Host += QLatin1Char(':') + QString::number(port);
                   s.User = q.FieldByName(QStringLiteral("Eds_Brukernavn"))->AsString();
                   s.UploadDir = q.FieldByName(QStringLiteral("Eds_OpplastKatalog"))->AsString().trimmed();
                   s.FinalDir = q.FieldByName(QStringLiteral("Eds_EndeligKatalog"))->AsString().trimmed();
                   s.SourceDir = q.FieldByName(QStringLiteral("Eds_KildeKatalog"))->AsString().trimmed();
                   s.Passive = q.FieldByName(QStringLiteral("Eds_Passiv"))->AsInteger() != 0;
                   found = s;
               });
    if (!found)
        throw Exception(QStringLiteral("Finner ikke FTP-serveren %1").arg(id));
    if (found->Host.isEmpty())
        throw Exception(QStringLiteral("FTP-serveren %1 har ikke noe servernavn").arg(found->Id));
    return *found;
}

// The server's password, read on the service's own connection for this server only.
QString Password(const TApiTask& task, const TServer& server)
{
    return TDataSet::SelectValue(task.ServiceConnection(), QStringLiteral("select Eds_Passord::text from EdiServerHemmelig where Eds_ID = :Id"),
                                 {{QStringLiteral("Id"), server.Id}})
        .toString();
}

std::unique_ptr<TFtpUpload> Session(const TApiTask& task, const TServer& server, bool passive)
{
    auto ftp = std::make_unique<TFtpUpload>(server.Host, server.User, Password(task, server));
    ftp->SetPassive(passive);
    return ftp;
}

// A folder below the login's as ChangeDirectory takes it; a relative final folder lies
// below the upload folder, as the rename on the server reads it.
QString FinalPath(const TServer& server)
{
    if (server.FinalDir.startsWith(QLatin1Char('/')))
        return server.FinalDir;
    QString base = server.UploadDir;
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + server.FinalDir;
}

QString Reference(const QString& name, qint64 size)
{
    return QStringLiteral("%1 (%2 byte)").arg(name).arg(size);
}

QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Uploads the job's files. For the EDI server of an order every failure fails the job; for
// an accounting transfer a file that fails does not stop the others, and a folder that cannot
// be reached leaves the files in the login's folder, as the transfer window always did.
void Upload(TApiTask& task, const QString& connection)
{
    const QJsonObject request = JobRequest(task);
    const QString purpose = request.value(QStringLiteral("Formaal")).toString();
    const bool edi = purpose == QLatin1String("Edi");
    if (!edi && purpose != QLatin1String("Regnskap"))
        throw Exception(QStringLiteral("Oppgaven har et ukjent formål: %1").arg(purpose));
    const QString serverId = request.value(QStringLiteral("Server")).toString();
    if (edi) {
        const int order = request.value(QStringLiteral("Ordre")).toInt();
        const QString customers = TDataSet::SelectValue(connection,
                                                        QStringLiteral("select k.Ku_Eds_ID::text from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID "
                                                                       "where o.Or_ID = :Or"),
                                                        {{QStringLiteral("Or"), order}})
                                      .toString();
        if (customers.isEmpty())
            throw Exception(QStringLiteral("Kunden på ordre %1 har ingen EDI-server").arg(order));
        if (customers.compare(serverId, Qt::CaseInsensitive) != 0)
            throw Exception(QStringLiteral("EDI-serveren %1 er ikke kundens på ordre %2").arg(serverId).arg(order));
    } else if (!TDataSet::SelectValue(connection,
                                      QStringLiteral("select exists (select 1 from Regnskapsfil f where f.Rf_Bruker = GetCurrentUser() "
                                                     "and f.Rf_Tid > localtimestamp - interval '10 minutes')"))
                    .toBool()) {
        throw Exception(QStringLiteral("Regnskapsfiler lastes bare opp når de nettopp er laget"));
    }
    const TServer server = ReadServer(connection, serverId);
    const QList<TApiTask::File> files = task.Files();
    if (files.isEmpty())
        throw Exception(QStringLiteral("Oppgaven har ingen filer å laste opp"));
    for (const TApiTask::File& f : files)
        RequirePlainFileName(f.Name);

    QTemporaryDir local;
    if (!local.isValid())
        throw Exception(QStringLiteral("Ostrel.Api får ikke laget en midlertidig katalog for filene"));
    const std::unique_ptr<TFtpUpload> ftp = Session(task, server, edi || server.Passive);
    bool connected = false;
    const auto login = [&] {
        if (connected)
            return;
        task.Log(QStringLiteral("Kobler til %1 ...").arg(server.Host));
        try {
            ftp->Connect();
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("Klarte ikke å koble til FTP-serveren %1: %2").arg(server.Id, e.Message()));
        }
        connected = true;
        task.Log(QStringLiteral("Tilkoblet."));
        if (edi) {
            ftp->ChangeDirectory(server.UploadDir);
        } else if (!server.UploadDir.isEmpty() && server.UploadDir != QLatin1String("/")) {
            try {
                ftp->ChangeDirectory(server.UploadDir);
            } catch (const Exception& e) {
                task.Log(QStringLiteral("Kan ikke endre katalog på FTP serveren til %1: %2").arg(server.UploadDir, e.Message()));
            }
        }
    };
    // An earlier run began the file: the server has it when it lies there with its size, in
    // the upload folder (then it is moved on) or already in the final folder.
    const auto found = [&](const QString& name, qint64 size) -> std::optional<QString> {
        login();
        if (ftp->RemoteSize(name) == size) {
            if (edi && !server.FinalDir.isEmpty())
                ftp->MoveTo(name, server.FinalDir);
            return Reference(name, size);
        }
        if (edi && !server.FinalDir.isEmpty()) {
            ftp->ChangeDirectory(FinalPath(server));
            const qint64 there = ftp->RemoteSize(name);
            ftp->ChangeDirectory(server.UploadDir);
            if (there == size)
                return Reference(name, size);
        }
        return std::nullopt;
    };

    QJsonArray results;
    int sent = 0;
    for (int i = 0; i < files.size(); ++i) {
        const TApiTask::File& file = files[i];
        if (task.Cancelled())
            throw Exception(QStringLiteral("Oppgaven ble avbrutt"));
        const QString path = QDir(local.path()).filePath(file.Name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.Data) != file.Data.size())
            throw Exception(QStringLiteral("Ostrel.Api får ikke skrevet filen %1").arg(file.Name));
        out.close();
        const qint64 size = file.Data.size();
        const QString step = QStringLiteral("fil:") + file.Name;
        const QString uncertain = QStringLiteral("Det er usikkert om filen %1 kom fram til FTP-serveren %2; sjekk serveren før den sendes igjen")
                                      .arg(file.Name, server.Id);
        int percent = -1;
        try {
            const QString reference = SendOnce(
                task, step,
                [&] {
                    login();
                    task.Log(QStringLiteral("Overfører fil \"%1\"").arg(file.Name));
                    ftp->Upload(path, [&](qint64 bytes) {
                        const int p = int((100 * i + 100 * bytes / qMax<qint64>(1, size)) / files.size());
                        if (p != percent) {
                            percent = p;
                            task.SetProgress(p);
                        }
                        return !task.Cancelled();
                    });
                    if (edi && !server.FinalDir.isEmpty())
                        ftp->MoveTo(file.Name, server.FinalDir);
                    return Reference(file.Name, size);
                },
                [&] { return found(file.Name, size); }, uncertain);
            task.Log(QStringLiteral("Filen \"%1\" er overført.").arg(file.Name));
            results.append(QJsonObject{{QStringLiteral("Navn"), file.Name}, {QStringLiteral("Referanse"), reference}});
            ++sent;
        } catch (const Exception& e) {
            if (edi || task.Cancelled())
                throw;
            task.Log(QStringLiteral("Overføring av fil \"%1\" mislyktes: %2").arg(file.Name, e.Message()));
            results.append(QJsonObject{{QStringLiteral("Navn"), file.Name}, {QStringLiteral("Feil"), e.Message()}});
            if (!connected)
                throw; // no login: none of the files can go
        }
    }
    ftp->Disconnect();
    task.SetResultJson(Json({{QStringLiteral("Filer"), results}, {QStringLiteral("Overfort"), sent}}));
}

// The server row of a fetch or a deletion: one with a source folder, logged in to and in it.
std::unique_ptr<TFtpUpload> SourceSession(TApiTask& task, const TServer& server)
{
    if (server.SourceDir.isEmpty())
        throw Exception(QStringLiteral("FTP-serveren %1 har ingen katalog å hente fakturafiler fra").arg(server.Id));
    std::unique_ptr<TFtpUpload> ftp = Session(task, server, server.Passive);
    task.Log(QStringLiteral("Kobler til %1 ...").arg(server.Host));
    try {
        ftp->Connect();
    } catch (const Exception& e) {
        task.Log(e.Message());
        throw Exception(QStringLiteral("Klarte ikke å koble til FTP serveren"));
    }
    return ftp;
}

void Fetch(TApiTask& task, const QString& connection)
{
    const TServer server = ReadServer(connection, JobRequest(task).value(QStringLiteral("Server")).toString());
    const std::unique_ptr<TFtpUpload> ftp = SourceSession(task, server);
    ftp->ChangeDirectory(server.SourceDir);
    QJsonArray listed;
    QStringList names;
    for (const QString& name : ftp->List())
        if (PlainFileName(name)) {
            names << name;
            listed.append(name);
        }
    QTemporaryDir local;
    if (!local.isValid())
        throw Exception(QStringLiteral("Ostrel.Api får ikke laget en midlertidig katalog for filene"));
    QJsonArray fetched;
    QString error;
    for (int i = 0; i < names.size(); ++i) {
        if (task.Cancelled())
            throw Exception(QStringLiteral("Oppgaven ble avbrutt"));
        task.SetProgress(100 * i / names.size());
        task.Log(QStringLiteral("Henter %1 ...").arg(names[i]));
        const QString path = QDir(local.path()).filePath(names[i]);
        try {
            ftp->Download(names[i], path);
        } catch (const Exception& e) {
            error = e.Message();
            break;
        }
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Ostrel.Api får ikke lest filen %1").arg(names[i]));
        fetched.append(QJsonObject{{QStringLiteral("Navn"), names[i]},
                                   {QStringLiteral("Data"), QString::fromLatin1(in.readAll().toBase64())}});
    }
    ftp->Disconnect();
    QJsonObject result{{QStringLiteral("Listet"), listed}, {QStringLiteral("Filer"), fetched}};
    if (!error.isEmpty())
        result.insert(QStringLiteral("Feil"), error);
    task.SetResultJson(Json(result));
}

void Delete(TApiTask& task, const QString& connection)
{
    const QJsonObject request = JobRequest(task);
    const TServer server = ReadServer(connection, request.value(QStringLiteral("Server")).toString());
    QStringList names;
    for (const QJsonValue& v : request.value(QStringLiteral("Filer")).toArray()) {
        RequirePlainFileName(v.toString());
        names << v.toString();
    }
    const std::unique_ptr<TFtpUpload> ftp = SourceSession(task, server);
    try {
        ftp->ChangeDirectory(server.SourceDir);
    } catch (const Exception& e) {
        task.Log(e.Message());
        throw Exception(QStringLiteral("Klarte ikke å koble til FTP serveren"));
    }
    QJsonArray deleted, failed;
    for (const QString& name : names) {
        const QString uncertain = QStringLiteral("Det er usikkert om filen %1 ble fjernet fra FTP-serveren %2").arg(name, server.Id);
        try {
            SendOnce(
                task, QStringLiteral("slett:") + name,
                [&] {
                    ftp->Delete(name);
                    return name;
                },
                [&]() -> std::optional<QString> {
                    if (ftp->RemoteSize(name) < 0)
                        return name;
                    return std::nullopt;
                },
                uncertain);
            deleted.append(name);
        } catch (const Exception& e) {
            if (task.Cancelled())
                throw;
            failed.append(QJsonObject{{QStringLiteral("Navn"), name}, {QStringLiteral("Feil"), e.Message()}});
        }
    }
    ftp->Disconnect();
    task.SetResultJson(Json({{QStringLiteral("Slettet"), deleted}, {QStringLiteral("Feilet"), failed}}));
}

} // namespace

void AddFtpWork(TApiTaskQueue& queue)
{
    queue.AddKind(kUploadKind, Upload);
    queue.AddKind(kFetchKind, Fetch);
    queue.AddKind(kDeleteKind, Delete);
}

} // namespace ostrel::apiservice
