// Jobs of kind "Nettbutikk": a document of the article window sent to every active web shop.
// The service logs in to each shop's database (MySQL) and FTP server with the shop's
// passwords, which only it reads, writes the document and its link to the article (or to the
// article's product) into the shop's database and puts the file into the shop's FTP folder,
// under the same folders as below the document folder.
//
// Request: {"D_Id", "Dk_Id", "Sti" (the path below the document folder), "Va_ID",
// "Modus" (1: linked to the article, 2: to its product)}, with the file as the job's file.
// Result: {"Butikker": [{"Ik", "Database", "Server", "FtpServer", "Utfall", "Melding"}]}, one
// entry a shop tried, in department order: Utfall "Overfort" (the shop has it), "Fil" (the
// file could not be put into the folder; the next shop is still tried) or "Database" (the
// shop's database could not be reached or written: the transfer stops there). No shop
// active: an empty list. The ERP records nothing of a transfer, so the job marks nothing.
//
// Each shop is one SendOnce step. What is sent replaces the shop's rows and file of the same
// document, so a step begun without a recorded answer is simply sent again.
#include "apihandlers.h"
#include "outboundwork.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ftpupload.h"
#include "core/logging.h"
#include "webshoprules/webshoprules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace ostrel::apiservice {

namespace {

using ostrel::webshop::ServerAddress;

struct TShop {
    int Id = 0;
    QString DbServer, Database, DbUser, DbPassword, FtpServer, FtpUser, FtpPassword, FtpRoot;
    bool Passive = true;
};

// A connection of its own to a shop's database, closed and forgotten when it goes. The shops'
// databases are MariaDB, not the ERP's.
class TShopDatabase {
public:
    TShopDatabase() : FName(QStringLiteral("webshop-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}
    ~TShopDatabase()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(FName, false);
            if (db.isValid())
                db.close();
        }
        QSqlDatabase::removeDatabase(FName);
    }
    // The open database; an empty error, or the driver's reason why it could not be opened.
    QSqlDatabase Open(const TShop& shop, QString& error)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), FName);
        if (!db.isValid()) {
            error = QStringLiteral("databasedriveren for MySQL mangler");
            return db;
        }
        const ostrel::webshop::TServerAddress address = ServerAddress(shop.DbServer, 3306);
        db.setHostName(address.Host);
        db.setPort(address.Port);
        db.setDatabaseName(shop.Database);
        db.setUserName(shop.DbUser);
        db.setPassword(shop.DbPassword);
        // A shop that does not answer is given up instead of holding the job.
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=15;MYSQL_OPT_READ_TIMEOUT=60;MYSQL_OPT_WRITE_TIMEOUT=60"));
        if (!db.open())
            error = db.lastError().text();
        return db;
    }

private:
    QString FName;
};

// The shop's database failed; Message is Norwegian, the driver's own reason only in the log.
struct TShopDatabaseError {
    QString Message;
};

void Write(QSqlDatabase& db, const QString& sql, const QVariantList& values, const QString& failed)
{
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok) {
        Logger().LogError(QStringLiteral("{Message}: {Reason}"), {failed, q.lastError().text()});
        throw TShopDatabaseError{failed};
    }
}

QList<TShop> ActiveShops(const TApiTask& task, const QString& connection)
{
    QList<TShop> shops;
    ForEachRow(connection,
               QStringLiteral("select b.Ii_Ik_Ku_ID, b.Ii_Http_Server, b.Ii_Database, b.Ii_Http_UserName, b.Ii_Ftp_Server,\n"
                              "  b.Ii_Ftp_UserName, b.Ii_Ftp_PassiveMode, b.Ii_FtpRootDir\n"
                              "from vInternetButikk b where b.Ii_Aktiv = 1 order by b.Ii_Ik_Ku_ID"),
               {}, [&shops](const TDataSet& q) {
                   const auto text = [&q](const char* field) { return q.FieldByName(QString::fromLatin1(field))->AsString(); };
                   TShop shop;
                   shop.Id = q.FieldByName(QStringLiteral("Ii_Ik_Ku_ID"))->AsInteger();
                   shop.DbServer = text("Ii_Http_Server");
                   shop.Database = text("Ii_Database");
                   shop.DbUser = text("Ii_Http_UserName");
                   shop.FtpServer = text("Ii_Ftp_Server");
                   shop.FtpUser = text("Ii_Ftp_UserName");
                   shop.FtpRoot = text("Ii_FtpRootDir");
                   shop.Passive = q.FieldByName(QStringLiteral("Ii_Ftp_PassiveMode"))->AsInteger() != 0;
                   shops << shop;
               });
    // The passwords of the shops the document goes to, on the service's own connection.
    for (TShop& shop : shops)
        ForEachRow(task.ServiceConnection(),
                   QStringLiteral("select Ii_Http_Password::text as Http, Ii_Ftp_Password::text as Ftp\n"
                                  "from dbo.InternetInnstillingerHemmelig where Iih_Ik_Ku_ID = :Ik"),
                   {{QStringLiteral("Ik"), shop.Id}}, [&shop](const TDataSet& q) {
                       shop.DbPassword = q.FieldByName(QStringLiteral("Http"))->AsString();
                       shop.FtpPassword = q.FieldByName(QStringLiteral("Ftp"))->AsString();
                   });
    return shops;
}

struct TDocument {
    int Id = 0, Category = 0, Mode = 1;
    QString LinkId;
    QStringList Folders;
    QString LocalFile; // the job's file, under its own name in a folder of the job
};

// Writes the document into the shop's database, then puts its file into the shop's folder;
// progress is 0-100 of the shop. The shop's answer as the step's reference (compact JSON):
// {"Utfall": "Overfort" | "Fil", "Melding"}. A TShopDatabaseError when its database failed.
QString SendToShop(TApiTask& task, const TShop& shop, const TDocument& document, const std::function<void(int)>& progress)
{
    const QString shopPath = (document.Folders + QStringList{QFileInfo(document.LocalFile).fileName()}).join(QLatin1Char('/'));
    progress(0);
    {
        TShopDatabase connection;
        QString error;
        QSqlDatabase db = connection.Open(shop, error);
        if (!error.isEmpty()) {
            Logger().LogError(QStringLiteral("Kunne ikke koble til databasen {Database} på server {Server}: {Reason}"),
                              {shop.Database, shop.DbServer, error});
            throw TShopDatabaseError{QStringLiteral("Kunne ikke koble til databasen %1 på server %2").arg(shop.Database, shop.DbServer)};
        }
        const QString failed =
            QStringLiteral("Kunne ikke skrive dokumentet %1 i databasen %2 på server %3").arg(document.Id).arg(shop.Database, shop.DbServer);
        Write(db, QStringLiteral("Replace Into ACDOCUMENT (D_Id,D_Path) values (?, ?)"), {document.Id, shopPath}, failed);
        if (document.Mode == 2)
            Write(db, QStringLiteral("Replace Into ACDOCUMENTPRODUCT (DP_ACP_ID,DP_D_Id,DP_DC_Id) values (?, ?, ?)"),
                  {document.LinkId, document.Id, document.Category}, failed);
        else
            Write(db, QStringLiteral("Replace Into ACDOCUMENTITEM (DI_ACPI_iD,DI_D_Id,DI_DC_Id) values (?, ?, ?)"),
                  {document.LinkId, document.Id, document.Category}, failed);
    }
    progress(10);
    const auto answer = [](const char* outcome, const QString& message) {
        return QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("Utfall"), QLatin1String(outcome)}, {QStringLiteral("Melding"), message}})
                .toJson(QJsonDocument::Compact));
    };
    try {
        TFtpUpload ftp(shop.FtpServer, shop.FtpUser, shop.FtpPassword); // port 21 unless the server names one
        ftp.SetPassive(shop.Passive);
        ftp.Connect();
        progress(20);
        const QString root = shop.FtpRoot.trimmed();
        if (!root.isEmpty())
            ftp.ChangeDirectory(root);
        if (!document.Folders.isEmpty()) {
            QString dir = root;
            if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
                dir += QLatin1Char('/');
            ftp.ChangeDirectory(dir + document.Folders.join(QLatin1Char('/')), true);
        }
        progress(30);
        const qint64 size = std::max<qint64>(1, QFileInfo(document.LocalFile).size());
        ftp.Upload(document.LocalFile, [&](qint64 sent) {
            progress(30 + int(70 * sent / size));
            return !task.Cancelled();
        });
        ftp.Disconnect();
        progress(100);
        return answer("Overfort", shopPath);
    } catch (const Exception& e) {
        Logger().LogError(e, QStringLiteral("Problem med overføring av fil {File} til {Server}"), {shopPath, shop.FtpServer});
        return answer("Fil", e.Message());
    }
}

TDocument DocumentOfRequest(TApiTask& task, const QString& connection, const QJsonObject& request, const QTemporaryDir& folder)
{
    TDocument document;
    document.Id = request.value(QStringLiteral("D_Id")).toInt();
    document.Category = request.value(QStringLiteral("Dk_Id")).toInt();
    document.Mode = request.value(QStringLiteral("Modus")).toInt() == 2 ? 2 : 1;
    const ostrel::webshop::TDocumentPath path = ostrel::webshop::DocumentPath(request.value(QStringLiteral("Sti")).toString());
    document.Folders = path.Folders;
    // Only a document of a category sent to the internet goes to the shops.
    if (TDataSet::SelectValue(connection,
                              QStringLiteral("select count(*) from Dokument d join DokumentKategori k on k.DK_Id = d.D_Dk_ID\n"
                                             "where d.D_Id = :D and k.DK_TilInternett = 1"),
                              {{QStringLiteral("D"), document.Id}})
            .toInt()
        == 0)
        throw Exception(QStringLiteral("Dokument %1 ligger ikke i en kategori som sendes til internett").arg(document.Id));
    const QString article = request.value(QStringLiteral("Va_ID")).toString();
    document.LinkId = article;
    // A product's documents are linked to the product in the shop, not to this one article.
    if (document.Mode == 2) {
        document.LinkId =
            TDataSet::SelectValue(connection, QStringLiteral("select Va_P_ID from Vare where Va_ID = :Va"), {{QStringLiteral("Va"), article}})
                .toString();
        if (document.LinkId.isEmpty())
            throw Exception(QStringLiteral("Varen %1 hører ikke til noe produkt").arg(article));
    }
    const QList<TApiTask::File> files = task.Files();
    if (files.size() != 1)
        throw Exception(QStringLiteral("Oppgaven mangler filen som skal sendes til internett"));
    // The file is sent under the document's own name.
    document.LocalFile = QDir(folder.path()).filePath(path.FileName);
    QFile out(document.LocalFile);
    if (!folder.isValid() || !out.open(QIODevice::WriteOnly) || out.write(files.first().Data) != files.first().Data.size())
        throw Exception(QStringLiteral("Kan ikke skrive filen %1").arg(path.FileName));
    return document;
}

void WebShopWork(TApiTask& task, const QString& connection)
{
    const QJsonObject request = JobRequest(task);
    const QTemporaryDir folder;
    const TDocument document = DocumentOfRequest(task, connection, request, folder);
    const QList<TShop> shops = ActiveShops(task, connection);
    QJsonArray results;
    for (int i = 0; i < shops.size(); ++i) {
        const TShop& shop = shops[i];
        QJsonObject result{{QStringLiteral("Ik"), shop.Id},
                           {QStringLiteral("Database"), shop.Database},
                           {QStringLiteral("Server"), shop.DbServer},
                           {QStringLiteral("FtpServer"), shop.FtpServer}};
        task.Log(QStringLiteral("Sender dokumentet til nettbutikken %1").arg(shop.Id));
        const auto progress = [&task, i, count = int(shops.size())](int p) { task.SetProgress((i * 100 + p) / count); };
        try {
            const QString reference = SendOnce(
                task, QStringLiteral("butikk-%1").arg(shop.Id), [&] { return SendToShop(task, shop, document, progress); },
                // Sent again, the shop's rows and file are replaced, not doubled.
                [] { return std::optional<QString>(); },
                QStringLiteral("Dokumentet kan være sendt til nettbutikken %1").arg(shop.Id));
            const QJsonObject answer = QJsonDocument::fromJson(reference.toUtf8()).object();
            result.insert(QStringLiteral("Utfall"), answer.value(QStringLiteral("Utfall")));
            result.insert(QStringLiteral("Melding"), answer.value(QStringLiteral("Melding")));
            results.append(result);
        } catch (const TShopDatabaseError& e) {
            result.insert(QStringLiteral("Utfall"), QStringLiteral("Database"));
            result.insert(QStringLiteral("Melding"), e.Message);
            results.append(result);
            break; // the shops after it are not tried
        }
    }
    task.SetResultJson(QJsonDocument(QJsonObject{{QStringLiteral("Butikker"), results}}).toJson(QJsonDocument::Compact));
}

} // namespace

void AddWebShopWork(TApiTaskQueue& queue)
{
    queue.AddKind(QStringLiteral("Nettbutikk"), WebShopWork);
}

} // namespace ostrel::apiservice
