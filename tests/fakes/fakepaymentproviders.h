// Loopback stand-ins (HTTPS on 127.0.0.1) of the payment providers' public APIs as ostrel-api
// calls them: Vipps eCom v2 (access token, capture, refund, cancel, details, initiate), the
// Nets Easy payment API v1 (charge, refund, cancel, get, create, reference, order items) and
// Klarna order management v1 (order, captures, refunds, release, cancel) and Checkout v3
// (create order). Each keeps the state of its payments (reserved, captured, refunded,
// cancelled, log) and checks the keys it was given. Vipps keeps its answers by X-Request-Id and Klarna by Klarna-Idempotency-Key, as the
// real services do: a repeated id gets the first answer without acting again.
//
// Switches: Refuse (every acting call is refused with the provider's error and nothing is
// done), DelayMs (acts, then answers late), FailAfterActing (acts, then answers 500).
#pragma once

#include "fakehttpserver.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <atomic>

class TFakePaymentProvider {
public:
    enum class Kind { Vipps, NetsEasy, Klarna };

    struct Payment {
        qint64 Reserved = 0;
        qint64 Captured = 0;
        qint64 Refunded = 0;
        qint64 Cancelled = 0;
        bool Released = false;
        QStringList Log;       // "CAPTURE 24950", "REFUND 1050", ...
        QStringList ChargeIds; // Nets Easy
    };

    // The keys the fake expects (the tests' provider settings use the same).
    static inline const QByteArray kSecret = "hemmelig-nokkel-123";
    static inline const QByteArray kSubscriptionKey = "abonnement-456";
    static inline const QString kClientId = QStringLiteral("klient-1");
    static inline const QString kMerchant = QStringLiteral("123456");

    TFakePaymentProvider(Kind kind, const QSslCertificate& cert, const QSslKey& key);

    QString EndPoint() const { return FServer.BaseUrl() + QLatin1Char('/'); }
    void AddPayment(const QString& id, qint64 reserved, const QString& currency = QStringLiteral("NOK"));
    Payment PaymentOf(const QString& id) const;

    void SetRefuse(bool on) { FRefuse = on; }
    void SetDelayMs(int ms) { FDelayMs = ms; }
    void SetFailAfterActing(bool on) { FFailAfterActing = on; }

    // Calls that changed a payment (capture, charge, refund, cancel, release).
    int Actions() const { return FActions; }
    QList<TFakeHttpServer::Request> Requests() const { return FServer.Requests(); }

private:
    TFakeHttpServer::Response Respond(const TFakeHttpServer::Request& request);
    TFakeHttpServer::Response Vipps(const TFakeHttpServer::Request& request);
    TFakeHttpServer::Response NetsEasy(const TFakeHttpServer::Request& request);
    TFakeHttpServer::Response Klarna(const TFakeHttpServer::Request& request);
    // An acting call's answer after the switches: late, or failed after acting.
    TFakeHttpServer::Response Acted(TFakeHttpServer::Response response);

    Kind FKind;
    TFakeHttpServer FServer;
    mutable QMutex FMutex;
    QHash<QString, Payment> FPayments;
    QHash<QString, QString> FCurrency;
    QHash<QString, TFakeHttpServer::Response> FByRequestId;
    std::atomic<bool> FRefuse{false};
    std::atomic<int> FDelayMs{0};
    std::atomic<bool> FFailAfterActing{false};
    std::atomic<int> FActions{0};
    int FNextId = 1;
};
