#include "tfrmcommerce.h"

#include "tfrmcommercerules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ftpupload.h"
#include "core/logging.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVBoxLayout>

using ostrel::db::kMainConnection;
using namespace ostrel::webshop;

namespace {

const TStatement kProdukt{{.Name = "TfrmCommerce.Produkt",
                           .SQL = "select Va_P_ID from Vare where Va_ID = :Va",
                           .Params = {{"Va", TParamType::Text}}}};
// A ticket for handing out the shops' passwords for the document.
const TStatement kSending{{.Name = "TfrmCommerce.Sending",
                           .SQL = "select dbo.InternetButikkSending(:D)",
                           .Params = {{"D", TParamType::Integer}}}};
const TStatement kButikker{{.Name = "TfrmCommerce.Butikker",
                            .SQL = "select b.Ii_Ik_Ku_ID, b.Ii_Http_Server, b.Ii_Database, b.Ii_Http_UserName,\n"
                                   "  b.Ii_Ftp_Server, b.Ii_Ftp_UserName, b.Ii_Ftp_PassiveMode, b.Ii_FtpRootDir\n"
                                   "from vInternetButikk b where b.Ii_Aktiv = 1 order by b.Ii_Ik_Ku_ID"}};
const TStatement kPassord{{.Name = "TfrmCommerce.Passord",
                           .SQL = "select Ii_Http_Password, Ii_Ftp_Password from dbo.InternetButikkPassord(:Billett, :Ik)",
                           .Params = {{"Billett", TParamType::Text}, {"Ik", TParamType::Integer}}}};

// Each shop takes this share of the bar: its database, then its file.
constexpr int kStepsPerShop = 100;

// A connection of its own to a shop's database, closed and forgotten when it goes. The shops'
// databases are MariaDB, not the ERP's: what is written there is no named statement of the ERP.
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
    QSqlDatabase Open(const QString& server, const QString& database, const QString& user, const QString& password, QString& error)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), FName);
        if (!db.isValid()) {
            error = QStringLiteral("databasedriveren for MySQL mangler");
            return db;
        }
        const TServerAddress address = ServerAddress(server, 3306);
        db.setHostName(address.Host);
        db.setPort(address.Port);
        db.setDatabaseName(database);
        db.setUserName(user);
        db.setPassword(password);
        // A shop that does not answer is given up instead of holding the window.
        db.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=15;MYSQL_OPT_READ_TIMEOUT=60;MYSQL_OPT_WRITE_TIMEOUT=60"));
        if (!db.open())
            error = db.lastError().text();
        return db;
    }

private:
    QString FName;
};

void Write(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw Exception(q.lastError().text());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw Exception(q.lastError().text());
}

} // namespace

struct TfrmCommerce::TShop {
    QString DbServer, Database, DbUser, DbPassword, FtpServer, FtpUser, FtpPassword, FtpRoot;
    bool Passive = true;
};

TfrmCommerce::TfrmCommerce(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmCommerce"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("OstrelCommerce"));
    auto* lay = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lay->addWidget(lblStatus);
}

TfrmCommerce::~TfrmCommerce() = default;

void TfrmCommerce::LinkProgressBar(QProgressBar* bar)
{
    FProgress = bar;
}

void TfrmCommerce::Status(const QString& text)
{
    lblStatus->setText(text);
}

void TfrmCommerce::Progress(int value)
{
    if (!FProgress)
        return;
    FProgress->setValue(FBase + std::clamp(value, 0, kStepsPerShop));
    // The work runs on the window's thread: the bar is drawn as it moves.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TfrmCommerce::FtpDocument(int documentId, int categoryId, const QString& relativePath, const QString& vaId, int mode)
{
    QList<TShop> shops;
    QString linkId = vaId;
    QString localFile;
    TDocumentPath path;
    try {
        path = DocumentPath(relativePath);
        const QString root = dmDataModul->SettingValue(QStringLiteral("In_DokumentSti")).toString();
        localFile = QDir(root).filePath(relativePath);
        if (root.isEmpty() || !QFileInfo(localFile).isFile())
            throw Exception(QStringLiteral("Finner ikke filen %1").arg(localFile));
        // A product's documents are linked to the product in the shop, not to this one article.
        if (mode == 2) {
            linkId = kProdukt.Value({{QStringLiteral("Va"), vaId}}).toString();
            if (linkId.isEmpty())
                throw Exception(QStringLiteral("Varen %1 hører ikke til noe produkt").arg(vaId));
        }
        // The shops' passwords are handed out only to this step: against a ticket for the
        // document, fetched in a later statement of the same transaction.
        TScopedTransaction transaction(kMainConnection);
        const QString ticket = kSending.Value({{QStringLiteral("D"), documentId}}).toString();
        const std::unique_ptr<TDataSet> q = kButikker.Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const auto text = [&q](const char* field) { return q->FieldByName(QString::fromLatin1(field))->AsString(); };
            const std::unique_ptr<TDataSet> passwords = kPassord.Open(
                {{QStringLiteral("Billett"), ticket}, {QStringLiteral("Ik"), q->FieldByName(QStringLiteral("Ii_Ik_Ku_ID"))->Value()}});
            TShop shop;
            shop.DbServer = text("Ii_Http_Server");
            shop.Database = text("Ii_Database");
            shop.DbUser = text("Ii_Http_UserName");
            shop.DbPassword = passwords->FieldByName(QStringLiteral("Ii_Http_Password"))->AsString();
            shop.FtpServer = text("Ii_Ftp_Server");
            shop.FtpUser = text("Ii_Ftp_UserName");
            shop.FtpPassword = passwords->FieldByName(QStringLiteral("Ii_Ftp_Password"))->AsString();
            shop.FtpRoot = text("Ii_FtpRootDir");
            shop.Passive = q->FieldByName(QStringLiteral("Ii_Ftp_PassiveMode"))->AsInteger() != 0;
            shops << shop;
        }
        transaction.Commit();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    if (shops.isEmpty()) {
        ShowInformation(QStringLiteral("Ingen nettbutikk er aktiv, så dokumentet ble ikke sendt."));
        return false;
    }
    if (FProgress) {
        FProgress->setRange(0, int(shops.size()) * kStepsPerShop);
        FProgress->setValue(0);
    }
    bool all = true;
    for (int i = 0; i < shops.size(); ++i) {
        FBase = i * kStepsPerShop;
        try {
            all = SendToShop(shops[i], documentId, categoryId, linkId, mode, localFile, path.Folders) && all;
        } catch (const std::exception&) {
            return false; // a shop's database failed (the user was told): the shops after it are not tried
        }
    }
    return all;
}

bool TfrmCommerce::SendToShop(const TShop& shop, int documentId, int categoryId, const QString& linkId, int mode,
                              const QString& localFile, const QStringList& folders)
{
    // The document's path as the shop keeps it: its folders and name, with forward slashes.
    const QString shopPath = (folders + QStringList{QFileInfo(localFile).fileName()}).join(QLatin1Char('/'));
    Progress(0);
    TShopDatabase connection;
    QString error;
    QSqlDatabase db = connection.Open(shop.DbServer, shop.Database, shop.DbUser, shop.DbPassword, error);
    if (!error.isEmpty()) {
        Status(QStringLiteral("MySql Problem"));
        const QString message = QStringLiteral("Kunne ikke koble til databasen %1 på server %2").arg(shop.Database, shop.DbServer);
        Logger().LogError(QStringLiteral("Kunne ikke koble til databasen {Database} på server {Server}: {Reason}"),
                          {shop.Database, shop.DbServer, error});
        ShowError(QStringLiteral("MySql Problem\n") + message + QStringLiteral("\n") + error);
        throw Exception(message);
    }
    try {
        Write(db, QStringLiteral("Replace Into ACDOCUMENT (D_Id,D_Path) values (?, ?)"), {documentId, shopPath});
        if (mode == 2)
            Write(db, QStringLiteral("Replace Into ACDOCUMENTPRODUCT (DP_ACP_ID,DP_D_Id,DP_DC_Id) values (?, ?, ?)"),
                  {linkId, documentId, categoryId});
        else
            Write(db, QStringLiteral("Replace Into ACDOCUMENTITEM (DI_ACPI_iD,DI_D_Id,DI_DC_Id) values (?, ?, ?)"),
                  {linkId, documentId, categoryId});
    } catch (const Exception& e) {
        Status(QStringLiteral("MySql Problem"));
        Logger().LogError(e, QStringLiteral("Kunne ikke skrive dokumentet {Document} i databasen {Database} på server {Server}"),
                          {documentId, shop.Database, shop.DbServer});
        ShowError(QStringLiteral("MySql Problem\n") + e.Message());
        throw;
    }
    Progress(10);
    try {
        TFtpUpload ftp(shop.FtpServer, shop.FtpUser, shop.FtpPassword); // port 21 unless the server names one
        ftp.SetPassive(shop.Passive);
        ftp.Connect();
        Progress(20);
        const QString root = shop.FtpRoot.trimmed();
        if (!root.isEmpty())
            ftp.ChangeDirectory(root);
        if (!folders.isEmpty()) {
            QString dir = root;
            if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
                dir += QLatin1Char('/');
            ftp.ChangeDirectory(dir + folders.join(QLatin1Char('/')), true);
        }
        Progress(30);
        const qint64 size = std::max<qint64>(1, QFileInfo(localFile).size());
        ftp.Upload(localFile, [this, size](qint64 sent) {
            Progress(30 + int(70 * sent / size));
            return true;
        });
        ftp.Disconnect();
        Progress(kStepsPerShop);
        Status(QStringLiteral("Filen overført til internett"));
        ShowInformation(QStringLiteral("Filen overført til internett"));
    } catch (const Exception& e) {
        Status(QStringLiteral("Problem med overføring av fil"));
        Logger().LogError(e, QStringLiteral("Problem med overføring av fil {File} til {Server}"), {localFile, shop.FtpServer});
        ShowError(QStringLiteral("Problem med overføring av fil\n") + e.Message());
        return false;
    }
    return true;
}
