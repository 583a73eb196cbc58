// A loopback stand-in for the REST API service's payment routes (vipps/v2/, netseasy/v1/,
// klarna/v3/) over HTTPS: Basic credentials checked, one state per payment (reserved,
// captured, refunded, cancelled, the charges and refunds and a log), the envelopes the
// payment models read, and an idempotency store: a repeated Idempotency-Key gets the answer
// stored for it and acts no more. Switches make it refuse (envelope status 400 with an error),
// answer late, or fail with HTTP 500 after acting.
#pragma once

#include "fakehttpserver.h"

#include <QHash>
#include <QMutex>
#include <QStringList>
#include <atomic>
#include <memory>

class TFakePaymentRoutes {
public:
    struct Payment {
        qint64 Reserved = 0, Captured = 0, Refunded = 0, Cancelled = 0;
        QList<QPair<QString, qint64>> Charges; // charge id, amount
        QList<qint64> Refunds;
        QStringList Log; // "capture 24950 key", ...
        bool Released = false;
    };

    TFakePaymentRoutes(const QSslCertificate& cert, const QSslKey& key, const QString& user, const QString& password);
    ~TFakePaymentRoutes();

    QString BaseUrl() const; // https://127.0.0.1:<port>/
    // Another account the routes accept (a provider instance's).
    void AddAccount(const QString& user, const QString& password);
    TFakeHttpServer& Server() { return *FServer; }

    void AddPayment(const QString& id, qint64 reservedMinorUnits, qint64 capturedMinorUnits = 0);
    Payment PaymentOf(const QString& id) const;
    // The calls that acted on a payment (not the repeated keys, not the reads).
    int Acts() const;

    void SetRefuse(bool refuse, const QString& error = QStringLiteral("Avvist av betalingstilbyder"));
    void SetFailAfterActing(bool fail);
    // Every answer late, or only those of the calls that act.
    void SetDelayMs(int ms) { FServer->SetDelayMs(ms); }
    void SetActDelayMs(int ms) { FActDelayMs = ms; }

private:
    TFakeHttpServer::Response Answer(const TFakeHttpServer::Request& request);

    std::unique_ptr<TFakeHttpServer> FServer;
    QList<QByteArray> FAuthorizations;
    mutable QMutex FLock;
    QHash<QString, Payment> FPayments;
    QHash<QString, QByteArray> FStored; // Idempotency-Key -> answer
    int FActs = 0;
    bool FRefuse = false;
    QString FRefuseError;
    bool FFailAfterActing = false;
    std::atomic<int> FActDelayMs{0};
};
