/*
 * Supplies the send tests with real databases: one ERP copy shared by all suites of the program,
 * and till databases that last for a single test. SetUpTestSuite must run first, since the logins,
 * the till factory and the helpers depend on the database name, user and connection it sets up. A
 * test then makes a till, adjusts rows on either side, runs the send directly through the module
 * or through an engine, and reads the outcome back. The send logs in to the ERP as an ordinary
 * user, while the helpers that prepare and inspect rows use the admin login. Changes a test makes
 * in the ERP stay there for the tests after it.
 */
#include "sendfixture.h"

#include "core/dbconnection.h"
#include "core/exception.h"

#include <QFile>

using ostrel::db::TPgConnection;
using ostrel::db::TPgLogin;

namespace {

// SetUpTestSuite registers the connection under this name, NewTill hands the name to each till
// database, and TearDownTestSuite removes it, so all three must use the same one.
const QString kAdminConnection = QStringLiteral("send_erp_admin");

// The rows come in contrasting pairs: an offer with Pr_Pst_Id 2 and one with 1, a gift card still
// valid and one expired, a blocked customer and one last changed 8 days ago. Dates are relative to
// localtimestamp so the pairs keep their meaning whatever day the tests run. Groups and articles
// are inserted before the rows that refer to them.
const char* const kFixture = R"(
UPDATE Internkunde SET Ik_Kassepris_Pi_Id = 1 WHERE Ik_Ku_ID = 1000;
INSERT INTO Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID, Vg_Mva_ID) VALUES (900, 'Sendgruppe', NULL, 1), (901, 'Sendundergruppe', 900, 1);
INSERT INTO Produkt (P_ID, P_Navn, P_InfoEkstern, P_InfoIntern) VALUES ('SNDP', 'Produktnavn', 'ekstern', 'intern');
INSERT INTO Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_P_ID, Va_VarenrTekst_Farge, Va_KostPris)
VALUES ('SND-1', 'Sendvare 1', 901, 'SNDP', 'Rød', 40), ('SND-2', 'Sendvare 2', 901, NULL, NULL, 20);
INSERT INTO Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) VALUES ('SND-1', 1, 100), ('SND-2', 1, 50);
INSERT INTO Delvare (Dv_Hoved_Va_Id, Dv_Delvare_Va_Id, Dv_Antall, Dv_Pris, Dv_Utskriftsregel) VALUES ('SND-1', 'SND-2', 2, 10, 3);
UPDATE PosBetalingform SET Pos_Bf_Min_Belop = 10, Pos_Bf_Maks_Belop = 5000, Pos_Bf_Er_Kontant = 1;
INSERT INTO Pristilbud (Pr_Id, Pr_Navn, Pr_FraDato, Pr_TilDato, Pr_GjelderAlleAvd, Pr_Type, Pr_Pst_Id, Pr_Beregningsmetode,
                        Pr_Fast_Rabatt)
VALUES (9001, 'Godkjent', localtimestamp - interval '1 day', localtimestamp + interval '7 days', 1, 0, 2, 0, 0),
       (9002, 'Ikke godkjent', localtimestamp - interval '1 day', localtimestamp + interval '7 days', 1, 0, 1, 0, 0);
INSERT INTO Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris) VALUES (9001, 'SND-1', 80), (9002, 'SND-2', 40);
INSERT INTO PosGavekort (Ga_Id, Ga_Avdnr, Ga_Kassenr, Ga_An_Id, Ga_Ol_Id, Ga_Belop, Ga_GyldigTil, Ga_SynkTidspunkt)
VALUES ('1234567890123', '1', '11', '1', 1, 500, localtimestamp + interval '30 days', localtimestamp),
       ('EXP1', '1', '11', '1', 1, 200, localtimestamp - interval '1 day', localtimestamp - interval '2 years');
INSERT INTO Kunde (Ku_ID, Ku_Navn, Ku_Type, Ku_Po_ID, Ku_La_ID, Ku_Sperret, Ku_UpdDato)
VALUES (990001, 'Sperret kunde', 1, '0150', 'NO', 1, localtimestamp),
       (990002, 'Gammel endring', 1, '0150', 'NO', 0, localtimestamp - interval '8 days');
)";

// The till's own tables that the send writes.
const char* const kTillTables[] = {"vare", "varegrp", "leverandor", "delvare", "varealias", "kunde", "kundegruppe",
                                   "priskategori", "pris", "rabattmatrise", "rabattkort", "rabattkortkunde", "ansatt",
                                   "adgangskort", "timeprofil", "gavekort", "tilgodelapp", "pristilbud",
                                   "pristilbudlinje", "betalingform", "grunn", "valuta", "mersalgvare", "gavekortvare"};

// Raised before use, so the first till gets number 31. It is not reset between suites: the ERP
// copy is shared, and ExportRows tells tills apart by this number alone.
int gNextTill = 30;

} // namespace

void SendTest::SetUpTestSuite()
{
    // One copy of the demo shop serves every suite of the program; its rows are added once.
    if (FErpName.isEmpty()) {
        // The name must be set before AdminErpLogin is called, which puts it into the login. It
        // survives TearDownTestSuite, and that is how a later suite knows to skip this block.
        FErpName = TDemoDatabase::Name();
        TPgConnection erp;
        erp.Open(AdminErpLogin());
        erp.Exec(QString::fromUtf8(kFixture));
    }
    auto params = ostrel::db::FromEnvironment();
    params.database = FErpName;
    ostrel::db::Open(kAdminConnection, params);
    FUser = std::make_unique<TPlainUser>();
    FTillLogin = std::make_unique<TTillLogin>();
}

void SendTest::TearDownTestSuite()
{
    RemoveConnection(kAdminConnection);
    FTillLogin.reset();
    FUser.reset();
}

// Runs after each test, while the admin connection the tills were created with is still
// registered. References obtained from NewTill end here.
void SendTest::TearDown()
{
    FTills.clear();
}

TTillDatabase& SendTest::NewTill(int dbVersion, TTillAuth auth)
{
    FTills.push_back(std::make_unique<TTillDatabase>(kAdminConnection, 1000, QStringLiteral("1"),
                                                     QString::number(++gNextTill), *FTillLogin, dbVersion, auth));
    // The vector holds pointers, so a reference returned earlier stays valid when another call
    // makes the vector grow.
    return *FTills.back();
}

TPgLogin SendTest::ErpLogin()
{
    return ostrel::db::LoginOf(FUser->Params(FErpName));
}

TPgLogin SendTest::AdminErpLogin()
{
    TPgLogin login = ostrel::db::LoginOf(ostrel::db::FromEnvironment());
    login.Database = FErpName;
    return login;
}

// The caller owns the engine. It has no parent, which moveToThread requires, and RunOnWorkerThread
// arranges its deletion when the thread finishes. The empty sleep function makes the waits that go
// through it return at once.
ostrel::possync::TOstrelPos* SendTest::NewEngine()
{
    auto* engine = new ostrel::possync::TOstrelPos;
    engine->SetTargetLogin(ErpLogin());
    engine->SetSleep([](int) {});
    engine->RetryWaitTime = 1;
    engine->VareOppdateringUtvalg = ostrel::possync::TVareOppdateringUtvalg::vopAlle;
    engine->SendCustomerAndPrice = true;
    engine->VaretellingPeriode = QStringLiteral("202612");
    engine->RunAsService = true;
    return engine;
}

// Works on a connection of its own, so it shares neither session nor transaction with the send
// being tested.
void SendTest::Erp(const QString& sql, const QVariantList& values)
{
    TPgConnection erp;
    erp.Open(AdminErpLogin());
    erp.Exec(sql, values);
}

QVariant SendTest::ErpValue(const QString& sql, const QVariantList& values)
{
    TPgConnection erp;
    erp.Open(AdminErpLogin());
    return erp.Value(sql, values);
}

// Counts the rows of every session recorded for this till number, so several sends to one till add
// up. A test interested in a single send has to compare the counts before and after it.
int SendTest::ExportRows(const TTillDatabase& till)
{
    return ErpValue("SELECT count(*) FROM VareEksport JOIN VareEksportSesjon ON Ves_SesjonId = Ve_SesjonId "
                    "WHERE Ves_Ikk_Kassenummer = $1",
                    {till.KasseNr()})
        .toInt();
}

QVariant SendTest::TillValue(const TTillDatabase& till, const QString& sql, const QVariantList& values)
{
    TPgConnection db;
    db.Open(till.AdminLogin());
    return db.Value(sql, values);
}

void SendTest::Till(const TTillDatabase& till, const QString& sql)
{
    TPgConnection db;
    db.Open(till.AdminLogin());
    db.Exec(sql);
}

// The ASSERT below leaves only this function, so a caller carries on even if the file could not be
// opened.
void SendTest::WriteUdlFile(const QString& path)
{
    const TPgLogin login = ErpLogin();
    const QString text = QStringLiteral("[oledb]\r\n; OstrelPosSync\r\nhost=%1 port=%2 dbname=%3 user=%4 password=%5\r\n")
                             .arg(login.Host.isEmpty() ? QStringLiteral("127.0.0.1") : login.Host)
                             .arg(login.Port)
                             .arg(login.Database, login.User, login.Password);
    // The file is UTF-16 with the low byte first, announced by the mark FF FE. Each character
    // therefore adds two bytes, for instance 68 00 for "h".
    QByteArray udl("\xFF\xFE", 2);
    for (const QChar ch : text) {
        udl += char(ch.unicode() & 0xFF);
        udl += char(ch.unicode() >> 8);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(udl);
    f.close();
    // The file holds a password, and UdlLogin refuses one from a file that others than its owner
    // can read.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Gives one "table=row|row" entry per table, so two snapshots can be compared directly. Sorting
// the rows by their text keeps physical row order out of the comparison, and coalesce turns the
// null that string_agg gives for an empty table into an empty text.
QStringList SendTest::TillSnapshot(const TTillDatabase& till)
{
    TPgConnection db;
    db.Open(till.AdminLogin());
    QStringList out;
    for (const char* table : kTillTables)
        out << QString::fromLatin1(table) + QLatin1Char('=') +
                   db.Value(QStringLiteral("SELECT coalesce(string_agg(t::text, '|' ORDER BY t::text), '') FROM dbo.%1 t")
                                .arg(QLatin1String(table)))
                       .toString();
    return out;
}

// Runs the module in the calling thread, without an engine. An exception from Execute passes
// straight to the test, and the lines logged so far are lost with it.
QStringList SendTest::Send(const TTillDatabase& till, ostrel::possync::TItemUpdateSelection selection, bool priceAndCustomer,
                           const std::function<void(int)>& beforeStep, bool deleteItems, int dagerSidenEndring)
{
    TPgConnection erp;
    erp.Open(ErpLogin());
    TPgConnection tillDb;
    tillDb.Open(till.TillLogin());
    // The module gets plain pointers to both connections, so it is declared after them and
    // destroyed before them.
    ostrel::possync::TdmOstrelToPOS module;
    module.SourceConnection = &erp;
    module.DestinationConnection = &tillDb;
    module.Ik_Ku_ID = till.IkKuId();
    module.KasseNr = till.KasseNr();
    module.ItemUpdateSelection = selection;
    module.SendPriceAndCustomer = priceAndCustomer;
    module.DeleteItem = deleteItems;
    module.DagerSidenEndring = dagerSidenEndring;
    module.BeforeStep = beforeStep;
    module.TillApiPassword = [] { return QStringLiteral("api-hemmelig"); };
    QStringList log;
    module.Execute([&log](const QString& line) { log << line; });
    return log;
}

// Only KasseNr is looked up; Avdnr serves the message alone. A till left out of Tills therefore
// acts as one that cannot be reached.
void TTestSendHost::ConnectTill(const ostrel::possync::TSendTill& till, TPgConnection&, TPgConnection& tillDb)
{
    const auto found = Tills.find(till.KasseNr);
    if (found == Tills.end())
        throw Exception(QStringLiteral("Klarte ikke å koble til avdelingsnummer %1 kassenummer %2").arg(till.Avdnr, till.KasseNr));
    tillDb.Open(found->second->TillLogin());
}
