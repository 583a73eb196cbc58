// The central data module: one per program, reached through the global dmDataModul.
//
// It owns the two connections to the ERP database (kMainConnection for everything, and
// kSecondConnection, opened on first use, for the features that want a connection of their
// own), the shared scratch query General, the settings row Innstillinger, the facts of the
// login, the counters, the error log, the current user's role rights and the shared
// master-data datasets with their helpers.
//
// Calling order: create the module; set sServer, sDatabase, the authentication, sUserName
// and sPassword; set RunAsUser; Connect(). Connect() runs the whole login sequence and, when
// any step fails (the client access check raises "Du har ikke tilgang"), leaves the module
// unconnected and lets the exception through.
//
// Authentication: with WindowsAuthentication, or a blank user name, the database login is the
// operating-system account (peer authentication over the local socket, or GSSAPI); no
// password is sent.
// RunAsUser makes both connections act as that database role after connecting
// (set_config('role', ...)); the login must be a member of it.
//
// Everything runs on the user-interface thread. General is shared by many helpers: each one
// closes it when done, and none yields to the event loop while it is open.
#pragma once

#include "core/currency.h"
#include "core/dbconnection.h"
#include "core/pricedecision.h"

#include <QByteArray>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <functional>
#include <memory>
#include <optional>

class QSettings;
class TDataSet;
class TField;

// How the connection reaches the server, from "Ostrel.ini" [Connection] Provider.
enum class TConnectionProvider {
    prAuto,         // "Auto": libpq decides (local socket without a server name, else TCP)
    prSql,          // "SQL": the same as Auto
    prNativeClient, // "NATIVECLIENT": the same as Auto
    prCompact,      // "COMPACT": the local socket; a server naming this machine is ignored
    prDirect        // "DIRECT": always TCP; no server name means localhost
};

// VAT facts of a sale from a department to a customer.
struct TCustomerInfo {
    double Mvasats = 0;         // the rate that applies to this sale (0 without VAT)
    double GenerellMvasats = 0; // the department's rate
    bool BeregnMVA = true;      // the customer pays VAT
};

class TdmDataModul : public QObject {
    Q_OBJECT
public:
    explicit TdmDataModul(QObject* parent = nullptr);
    ~TdmDataModul() override;

    // ---- connection -------------------------------------------------------------------
    // Server: empty or "." for this machine, a host name or address, a socket folder; a port
    // may follow after "," or ":" ("db1,5433", "[::1]:5433"). Writing the server, database or user name shows it in
    // the main window's status bar (panels 2, 3, 1).
    const QString& sServer() const { return fServer; }
    void SetsServer(const QString& value);
    const QString& sDatabase() const { return fDatabase; }
    void SetsDatabase(const QString& value);
    const QString& sUserName() const { return fUserName; }
    void SetsUserName(const QString& value);
    void SetsPassword(const QString& value) { fPassword = value; } // kept in memory only
    bool WindowsAuthentication = false;
    QString RunAsUser;
    // The parameters a connection with the current server, database and login would use
    // (for the login window's own look-ups on the server).
    ostrel::db::ConnectionParams ConnectionParams() const { return BuildConnectionParams(); }
    // The parameters the open main connection logged in with (empty when not connected).
    const ostrel::db::ConnectionParams& MainConnectionParams() const { return FParams; }

    TConnectionProvider Provider() const { return FProvider; }
    void SetProvider(TConnectionProvider provider) { FProvider = provider; }
    // The provider a text of "Ostrel.ini" selects (any case); any other text keeps current.
    static TConnectionProvider ProviderFromText(const QString& text, TConnectionProvider current);

    // Opens the main connection with the settings as they are now, on a thread of its own,
    // while the program goes on (an automatic login knows its settings before its window is
    // made), and reads there what the login reads first (its settings row, the user's standard
    // values and facts of the login), read only. Connect takes it when the settings are still
    // the same, with those rows for the login to take (TDataSet::KeepRowsRead), and opens
    // another when they are not (this one is closed then); one that failed fails Connect with
    // the same message. Disconnect leaves it for Connect. Nothing before the application object exists:
    // Qt sets up where it finds the database driver then. True when one is being opened ahead.
    bool ConnectAhead();
    // Whether the open main connection is the one ConnectAhead opened.
    bool OpenedAhead() const { return FOpenedAhead && Connected(); }
    void Connect();
    void Disconnect();
    bool Connected() const;
    QSqlDatabase MainConnection() const;
    // The second connection, opened (and made to act as RunAsUser) on first use.
    QSqlDatabase SecondConnection();
    // Computer name given to the server with every connection.
    const QString& WorkstationID() const { return FWorkstationID; }

    // ---- facts of the login -----------------------------------------------------------
    bool IsWindowsAuthenticated() const { return fIsWindowsAuthenticated; }
    const QString& CurrentUser() const { return FCurrentUser; }
    // Client computer and domain of the remote session; read again on every call.
    QString TerminalServerClientName();
    QString TerminalServerDomainName();
    bool IsOstrelAdmin() const { return FIsOstrelAdmin; }
    // Member of r_OstrelPersonalController (evaluated on every call, so it follows RunAsUser).
    bool IsPersonelController();
    bool Ostrel5UserExists() const { return fOstrel5UserExists; }
    void SetOstrel5UserExists();

    QString Bruker_ID;
    QString Bruker_TemaNavn;
    // Employee of the login: Bruker_ID, Bruker_TemaNavn and the employee's department
    // (Ik_Ku_Id, -1 when none). When the look-up fails the login name is the employee id.
    void SettBrukerID(int& Ik_Ku_Id);

    QString Hoved_La_Id;
    QString Hoved_Spr_Id;
    int Hoved_Pro_Id = -1;
    QString Hoved_Vu_Id;
    // Country, language, profile and currency of the main department.
    void SetMainCountryAndLanguage();
    QString GetMainCountryCode(); // "NO" when the main department has no country

    // The company picture of the settings row (In_Icon) as stored: JPEG bytes, empty when
    // there is none. Windows decode it; the core has no picture types.
    const QByteArray& CompanyIcon() const { return FCompanyIcon; }
    QString CurrentPictureFilename; // article picture being edited (Varebilder)

    // Per-user settings root (QSettings "Kalvani"/"Ostrel").
    QSettings& OstrelRegistry() const { return *FRegistry; }

    // The main window's status bar: set by the main window, cleared when it goes.
    std::function<void(int panel, const QString& text)> StatusPanelWriter;
    bool bIsQuitting = false; // set at shutdown: no more status-bar writes

    // ---- settings ---------------------------------------------------------------------
    // Sin_ReadOnly_On_RemoteUpdates, read once per program run.
    bool SpecialReadOnly();
    // Sin_IntegratedCustomsTariff, read again on every call.
    bool UseIntegratedCustomsTariff();
    // In_BookingManager when the settings row has that column.
    bool IsBookingInstalled();
    // The installation name of the settings row (any case, blanks around ignored).
    bool IsSorvex();
    bool IsFennik();
    bool IsGlodvik();
    // server_version_num (150018 for 15.18); -1 when it cannot be read.
    int GetSQLServerVersion();
    // The server's major version (15); -1 when it cannot be read.
    int GetSQLServerCompatabilityLevel();
    // Opens the web shop: ECommerce/Shop1URL of the registry, else DefaultShopUrl.
    QString DefaultShopUrl;
    void OpenShopUrl();

    // ---- ids, SQL, error log ----------------------------------------------------------
    // The next free number of a counter of LedigID (names match in any case). Connects
    // first when needed. Errors (unknown counter, lost connection) propagate.
    int GetID(const QString& IdName);
    // Runs one statement on General, up to three attempts one second apart (one attempt
    // inside an open transaction, which the first failure has aborted). With ReturnCursor the
    // rows stay open on General for the caller (who closes it) and the row count is returned;
    // otherwise 0. After the last failure the server's message is shown once and the result
    // is -1. Values travel as parameters.
    int PerformSQL(const QString& sSql, bool ReturnCursor, const QVariantHash& params = {});
    // How PerformSQL waits between attempts; unset: it sleeps. Tests put in one that only counts.
    std::function<void(int milliseconds)> RetryWait;
    // A column of the settings row as it was read; null when there is no row or no such column.
    QVariant SettingValue(const QString& column) const;
    // One row in feillogg; never raises, and does nothing while unconnected.
    void LogToErrorLog(const QString& AMessage, const QString& AMessage2);
    // Asks, then repairs every counter against the tables it feeds.
    void SjekkLedigID();

    // ---- role rights ------------------------------------------------------------------
    // (Re)loads memSysUserTilgang with the rights rows of every role the current user is a
    // member of, in the order they are applied (the most permissive row of an object last).
    void GetGrantedAccess();
    // Seeds the default quick-button queries of the program resources under ":/HURTIGKNAPP"
    // that the database lacks, granted to r_OstrelUser. Nothing changes when one fails.
    void LoadHurtigknappFromResource();

    // ---- master data helpers ----------------------------------------------------------
    bool VareExists(const QString& Va_ID);
    // Re-opens Vare on one article (KeyValues; the other arguments are not used).
    bool VareLocate(const QString& KeyFields, const QVariant& KeyValues, int Options = 0);
    QString GetVaregruppeFromVarenr(const QString& Va_ID);
    QString GetVaIdFromVrId(const QString& Vr_ID);
    // Raises "Klarte ikke å finne momssatsen for varenummer %s for kunde %d".
    TCurrency GetVATRate(const QString& Va_Id, int Ku_Id);
    TCustomerInfo GetCustomerInfo(int Ku_Id, int Eier_Ku_Id);
    int GetCustomerOwner(int Ku_Id); // the main department when the customer has no owner
    int GetInventory(int Ku_Id);     // the main department when the department has no stock holder
    int GetMainDepartmentNo();       // -1 when unknown
    int GetMailOrderDepartmentNo();  // -1 when unknown
    TCurrency GetDiscount(int Ku_Id, const QString& Va_Id, TCurrency Antall);
    // Amount converted between two active currencies; -1 when one of them is not found.
    TCurrency BeregnValuta(const QString& Fra, const QString& Til, TCurrency Belop);
    // Fills an order line's price, currency price (may be null) and discount from
    // GetPriceAndDiscount. The fields' dataset must be in insert or edit state.
    void SetPriceInformation(int Or_Id, const QString& Va_Id, TCurrency Quantity, TField* PriceField,
                             TField* CurrencyPriceField, TField* DiscountField);
    // The line's price, currency price and discount from GetPriceAndDiscount; nothing when the
    // function gives no row (unknown article, no price).
    std::optional<ostrel::TLinePrice> LookUpLinePrice(const ostrel::TLinePriceQuery& query);
    // Takes the next running number of an article group; never raises: shows the message
    // and returns -1.
    int GetNesteEan(int Vg_Id);
    // Primary-key columns of a table separated by ";", empty when it has none.
    QString GetPK(const QString& ATableName);
    // Highest value of a column in the table that has it; -1 when none.
    int GetMaxId(const QString& AColumnName);

    // A dataset of the module by its component name; nullptr when there is none.
    TDataSet* FindDataSet(const QString& name) const;

    // ---- datasets ---------------------------------------------------------------------
    TDataSet* General = nullptr;
    TDataSet* spGetId = nullptr;
    TDataSet* qryStandardVerdi = nullptr;
    TDataSet* Innstillinger = nullptr;
    TDataSet* qrySpesialinnstillinger = nullptr;
    TDataSet* memSysUserTilgang = nullptr;
    TDataSet* LedigID = nullptr;
    TDataSet* DiscountDataset = nullptr; // created on first use

    TDataSet* Betalingsbetingelse = nullptr;
    TDataSet* BetalingsbetingelseSpraak = nullptr;
    TDataSet* Leveringsbetingelse = nullptr;
    TDataSet* LeveringsbetingelseSpraak = nullptr;
    TDataSet* Spraak = nullptr;
    TDataSet* Agent = nullptr;
    TDataSet* Valuta = nullptr;
    TDataSet* Varegruppe = nullptr;
    TDataSet* qryVaregruppeTekst = nullptr;
    TDataSet* Priskategori = nullptr;
    TDataSet* PriskategoriValuta = nullptr;
    TDataSet* Farge = nullptr;
    TDataSet* Portotakst = nullptr;
    TDataSet* Reoler = nullptr;
    TDataSet* VareReol = nullptr;
    TDataSet* ReolType = nullptr;
    TDataSet* xPoststed = nullptr;
    TDataSet* Poststed = nullptr;
    TDataSet* xKunde = nullptr;
    TDataSet* Kunde = nullptr;
    TDataSet* Internkunde = nullptr;
    TDataSet* InternkundeAnsatt = nullptr;
    TDataSet* Ansatt = nullptr;
    TDataSet* qryUsers = nullptr;
    TDataSet* Ordre = nullptr;
    TDataSet* Ordrelinje = nullptr;
    TDataSet* Total = nullptr;
    TDataSet* Kontoplan = nullptr;
    TDataSet* ObjektTilgang = nullptr;
    TDataSet* KundeGruppe = nullptr;
    TDataSet* Vare = nullptr;
    TDataSet* Varebilder = nullptr;
    TDataSet* tblVarebildeMeny = nullptr;
    TDataSet* Produktbeskrivelse = nullptr;
    TDataSet* InternettKategori = nullptr;
    TDataSet* KasseType = nullptr;
    TDataSet* tblVareRelasjon = nullptr;
    TDataSet* qryProfil = nullptr;
    TDataSet* qryLand = nullptr;
    TDataSet* tblKampanje = nullptr;
    TDataSet* Mvakode = nullptr;
    TDataSet* tblVareAttributt = nullptr;
    TDataSet* qryAttributtGruppe = nullptr;
    TDataSet* tblBransje = nullptr;
    TDataSet* qryInkassoprofil = nullptr;
    TDataSet* qryOrdretype = nullptr;
    TDataSet* qryOrdretypeEx = nullptr;
    TDataSet* tblForsendelseType = nullptr;
    TDataSet* qryPrisGruppe = nullptr;
    TDataSet* qryVareKategori = nullptr;
    TDataSet* Prosjekt = nullptr;
    TDataSet* Butikktype = nullptr;
    TDataSet* Marked = nullptr;
    TDataSet* Befrakter = nullptr;
    TDataSet* Skipningssted = nullptr;
    TDataSet* tblBestillingAvvik = nullptr;
    TDataSet* tblKlausul = nullptr;
    TDataSet* aqryVaremerke = nullptr;
    TDataSet* aqryButikkOmraade = nullptr;
    TDataSet* qryLeverandor = nullptr;
    TDataSet* tblFactoringProfil = nullptr;
    TDataSet* tblEpostProfil = nullptr;
    TDataSet* qryProduktAvvik = nullptr;
    TDataSet* qryProduktAvvikHandling = nullptr;
    TDataSet* qryKundeAvtale = nullptr;
    TDataSet* qrySesong = nullptr;
    TDataSet* qryStil = nullptr;
    TDataSet* qryTransportoer = nullptr;
    TDataSet* qryPrisrolle = nullptr;
    TDataSet* qryBetalingstilbyder = nullptr;
    TDataSet* qryVirksomhet = nullptr;
    TDataSet* qryOrganisasjonsform = nullptr;
    TDataSet* qryLeveringsmodus = nullptr;
    TDataSet* qryKostprisType = nullptr;
    TDataSet* qryButikKonsept = nullptr;
    TDataSet* qryVareforpakningType = nullptr;
    TDataSet* qryFylke = nullptr;
    TDataSet* qryRegnskapsenhet = nullptr;

private:
    void CreateModuleDataSets();
    void CreateMasterDataSets();
    void BindMasterDataSetEvents();
    TDataSet* NewDataSet(const QString& name);
    void InstallArticleNumberMasks();
    void ApplyArticleNumberMask(TDataSet& dataSet) const;
    void WriteStatusPanel(int panel, const QString& text) const;

    void BeforeConnect();
    void AfterConnect();
    bool UsesOsLogin() const;
    ostrel::db::ConnectionParams BuildConnectionParams() const;
    void CloseConnections();
    struct TConnectionAhead;
    std::unique_ptr<TConnectionAhead> JoinConnectionAhead();
    bool TakeConnectionAhead(const ostrel::db::ConnectionParams& params);
    void DropConnectionAhead();
    void Impersonate(const QString& connectionName) const;
    void CheckClientAccess(const QString& clientName, const QString& domainName);
    bool TestOstrelAdmin();
    void ReleaseGeneral();
    // Runs body, then closes General and clears its SQL on every path.
    template <typename F>
    auto UsingGeneral(F&& body) -> decltype(body())
    {
        struct Release {
            TdmDataModul* module;
            ~Release() { module->ReleaseGeneral(); }
        } release{this};
        return body();
    }

    void InnstillingerAfterOpen(TDataSet& dataSet);
    void InnstillingerBeforeInsert(TDataSet& dataSet);
    void InnstillingerBeforePost(TDataSet& dataSet);
    void InnstillingerBeforeDelete(TDataSet& dataSet);
    int MainDepartmentId();
    QString SettingText(const QString& fieldName);
    int DepartmentNo(const QString& departmentColumn);
    int RelatedDepartment(const QString& viewName, int Ku_Id, bool mustBePositive);

    void LoadGrantedAccessRows();
    bool FRightsLoaderInstalled = false;

    QString fServer, fDatabase, fUserName, fPassword;
    TConnectionProvider FProvider = TConnectionProvider::prAuto;
    ostrel::db::ConnectionParams FParams; // of the open connection; the second one copies them
    QString FWorkstationID;
    bool fIsWindowsAuthenticated = false;
    QString FCurrentUser;
    bool FIsOstrelAdmin = false;
    bool fOstrel5UserExists = false;
    QByteArray FCompanyIcon;
    bool FSpecialReadOnly = false;
    bool FSpecialReadOnlyRead = false;
    std::unique_ptr<QSettings> FRegistry;
    std::unique_ptr<TConnectionAhead> FAhead; // while a connection is being opened ahead or waits for Connect
    bool FOpenedAhead = false;
};

// The program's data module (nullptr before it is created and after it is gone).
extern TdmDataModul* dmDataModul;
