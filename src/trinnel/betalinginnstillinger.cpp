/*
 * Loads the payment providers' settings from an ini file into a plain value object and looks up
 * their secrets separately. FromIni copies the non-secret values once and remembers the file name;
 * Secret uses that name to open the file anew on each call. A password changed in the file is
 * therefore seen by the next Secret call, while a changed endpoint or user name needs a new
 * FromIni.
 */
#include "betalinginnstillinger.h"

#include "core/inifile.h"

TBetalingInnstillinger TBetalingInnstillinger::FromIni(const QString& iniFileName)
{
    const TIniFile ini(iniFileName);
    TBetalingInnstillinger s;
    s.IniFileName = iniFileName;
    // Passes no default, so a missing key gives an empty string; the two keys that need another
    // fallback call ini directly below.
    const auto read = [&ini](const char* section, const char* key) {
        return ini.ReadString(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    s.VippsEndPoint = read("Vipps", "EndPoint");
    s.VippsUsername = read("Vipps", "Username");
    s.NetsEasyEndPoint = read("NetsEasy", "EndPoint");
    s.NetsEasyUsername = read("NetsEasy", "Username");
    s.KlarnaCheckoutV3EndPoint = read("KlarnaCheckoutV3", "EndPoint");
    s.KlarnaCheckoutV3Username = read("KlarnaCheckoutV3", "Username");
    s.AeraEndPoint = read("Aera", "EndPoint");
    s.AeraUsername = read("Aera", "Username");
    s.AfterPayTokenUrl = read("AfterPay", "TokenUrl");
    s.AfterPayBaseUrl = read("AfterPay", "BaseUrl");
    s.AfterPayUserId = read("AfterPay", "UserId");
    s.NetaxeptEndpointDefault = read("NetAxept", "Endpoint");
    s.NetaxeptMerchantIdDefault = read("NetAxept", "MerchantId");
    // The fallback repeats the member's initializer in the header; change both together, or a
    // default-constructed object and one read from an ini without the key will differ.
    s.NetsReferenceFieldNameDefault =
        ini.ReadString(QStringLiteral("NetAxept"), QStringLiteral("ReferenceFieldName"), QStringLiteral("Orb_Referanse2"));
    s.ArvatoClientID = ini.ReadInteger(QStringLiteral("Arvato"), QStringLiteral("ClientID"), -1);
    s.ArvatoUserName = read("Arvato", "Username");
    s.KlarnaAddress = read("Klarna", "Address");
    return s;
}

QString TBetalingInnstillinger::Secret(TPaymentSecret secret) const
{
    // True for an object that did not come from FromIni, such as a default-constructed one.
    if (IniFileName.isEmpty())
        return QString();
    const TIniFile ini(IniFileName);
    switch (secret) {
    case TPaymentSecret::Vipps: return ini.ReadString(QStringLiteral("Vipps"), QStringLiteral("Password"));
    case TPaymentSecret::NetsEasy: return ini.ReadString(QStringLiteral("NetsEasy"), QStringLiteral("Password"));
    case TPaymentSecret::KlarnaCheckoutV3: return ini.ReadString(QStringLiteral("KlarnaCheckoutV3"), QStringLiteral("Password"));
    case TPaymentSecret::Aera: return ini.ReadString(QStringLiteral("Aera"), QStringLiteral("Password"));
    case TPaymentSecret::AfterPay: return ini.ReadString(QStringLiteral("AfterPay"), QStringLiteral("Password"));
    case TPaymentSecret::NetaxeptToken: return ini.ReadString(QStringLiteral("NetAxept"), QStringLiteral("Token"));
    case TPaymentSecret::Arvato: return ini.ReadString(QStringLiteral("Arvato"), QStringLiteral("Password"));
    }
    return QString();
}
