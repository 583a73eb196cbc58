// The payment providers' settings of "Trinnel.ini" as the payment dialog uses them. The
// passwords and the Netaxept token are not kept: each use reads them from the ini file again,
// and they go only to the provider call that needs them (never to the log, a box or a URL).
#pragma once

#include <QString>

// The ini's secret keys.
enum class TPaymentSecret { Vipps, NetsEasy, KlarnaCheckoutV3, Aera, AfterPay, NetaxeptToken, Arvato };

class TBetalingInnstillinger {
public:
    // Reads sections Vipps, NetsEasy, KlarnaCheckoutV3, Aera, AfterPay, NetAxept, Arvato and
    // Klarna; a missing key gives an empty value or the default named below.
    static TBetalingInnstillinger FromIni(const QString& iniFileName);

    // The ini's value of a secret, read now; empty without an ini file or key.
    QString Secret(TPaymentSecret secret) const;

    QString IniFileName;
    QString VippsEndPoint, VippsUsername;
    QString NetsEasyEndPoint, NetsEasyUsername;
    QString KlarnaCheckoutV3EndPoint, KlarnaCheckoutV3Username;
    QString AeraEndPoint, AeraUsername;
    QString AfterPayTokenUrl, AfterPayBaseUrl, AfterPayUserId;
    QString NetaxeptEndpointDefault, NetaxeptMerchantIdDefault;
    QString NetsReferenceFieldNameDefault = QStringLiteral("Orb_Referanse2");
    int ArvatoClientID = -1;
    QString ArvatoUserName;
    QString KlarnaAddress;
};
