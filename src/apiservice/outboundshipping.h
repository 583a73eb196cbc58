// The shipping service as the REST service reaches it for the jobs of kind "Fraktbooking":
// the installation's endpoint (https only), its sender id and the key, which only the service
// reads, in headers of every request; a request unanswered for TimeoutMs fails.
#pragma once

#include <QByteArray>
#include <QString>

namespace ostrel::apiservice {

struct TShippingService {
    QString Endpoint;   // https base address; each request appends its path
    QString SenderId;   // header X-Cargonizer-Sender
    QString Key;        // header X-Cargonizer-Key; never logged
    int TimeoutMs = 60000;

    // The answer's body, whatever its HTTP status; an Exception ("Fraktbookingtjenesten svarer
    // ikke: ...") when the service cannot be reached, and for an endpoint that is no https address.
    QByteArray Get(const QString& path) const;
    QByteArray Post(const QString& path, const QByteArray& body, const QByteArray& contentType) const;
};

// The path of the pick-up points near the postcode: each value percent-encoded, so no value
// can add to or change the query.
QString PickUpPointsPath(const QString& country, const QString& postcode, const QString& carrier, const QString& number);

} // namespace ostrel::apiservice
