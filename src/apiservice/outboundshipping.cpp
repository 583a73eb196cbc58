// Jobs of kind "Fraktbooking": the desktop's bookings with the shipping service and its
// look-ups there (pick-up points, label printers, transport agreements), carried out by the
// service, which alone reads the service's key.
//
// Request: {"Handling": "Booking" | "Hentesteder" | "Skrivere" | "Transportavtaler", ...}.
//   Booking: {"Or_ID", "Dokument" (the consignment document, base64), "Skriver" (printer id)}
//     posts the document, stores the packages of the answer for the order (LagreFraktPakker)
//     and has the consignments' labels printed on the service's printer. Result:
//     {"Svar" (the answer, base64), "Sendinger" (consignment ids), "Feil" (why the answer's
//     packages could not be read), "Etikettfeil" (why the labels were not printed)}.
//   Hentesteder: {"Land", "Postnummer", "Transportor", "Nummer"}; Skrivere; Transportavtaler:
//     result {"Svar": the answer, base64}. They change nothing at the service.
#include "outboundshipping.h"
#include "outboundwork.h"
#include "apihandlers.h"

#include "api/client/apihttpclient.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/sqlarray.h"
#include "shipping/shippinganswer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace ostrel::apiservice {

namespace {

QString PercentEncoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QByteArray Request(const TShippingService& service, const QByteArray& method, const QString& path, const QByteArray* body,
                   const QByteArray& contentType)
{
    QString base = service.Endpoint.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base);
    // The key travels in a header of every request: never without TLS.
    if (!url.isValid() || url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        throw Exception(QStringLiteral("Adressen til fraktbookingtjenesten må være en https-adresse (In_Cargonizer_Endpoint)"));
    TapiHttpClient http{TapiClientSettings{}};
    http.SetHeaders({{"X-Cargonizer-Key", service.Key.toUtf8()},
                     {"X-Cargonizer-Sender", service.SenderId.toUtf8()},
                     {"Content-Type", contentType},
                     {"Accept", "application/xml"}});
    http.SetAnyStatus(true);
    http.SetTransferTimeout(service.TimeoutMs);
    try {
        const TapiHttpReply reply = method == "GET" ? http.Get(base + path) : http.Post(base + path, *body);
        return reply.Body;
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Fraktbookingtjenesten svarer ikke: %1").arg(ExceptionMessage(e)));
    }
}

// The configured service: endpoint and sender read as the job's owner, the key on the
// service's own connection.
TShippingService ConfiguredService(const TApiTask& task, const QString& connection)
{
    TShippingService service;
    ForEachRow(connection, QStringLiteral("select In_Cargonizer_Endpoint, In_Cargonizer_SenderId from Innstillinger order by In_ID limit 1"),
               {}, [&service](const TDataSet& q) {
                   service.Endpoint = q.FieldByName(QStringLiteral("In_Cargonizer_Endpoint"))->AsString().trimmed();
                   service.SenderId = q.FieldByName(QStringLiteral("In_Cargonizer_SenderId"))->AsString().trimmed();
               });
    service.Key = TDataSet::SelectValue(task.ServiceConnection(),
                                        QStringLiteral("select In_Cargonizer_Key::text from dbo.InnstillingerHemmelig where Inh_ID = 1"))
                      .toString();
    return service;
}

QJsonObject Answer(const QByteArray& body)
{
    return QJsonObject{{QStringLiteral("Svar"), QString::fromLatin1(body.toBase64())}};
}

QJsonObject Book(TApiTask& task, const QString& connection, const TShippingService& service, const QJsonObject& request)
{
    const int orderId = request.value(QStringLiteral("Or_ID")).toInt();
    const QByteArray document = QByteArray::fromBase64(request.value(QStringLiteral("Dokument")).toString().toLatin1());
    const int printer = request.value(QStringLiteral("Skriver")).toInt();
    task.Log(QStringLiteral("Booker ordre %1 hos fraktbookingtjenesten").arg(orderId));
    // The reference is the service's whole answer: it names the consignment ids and the
    // package numbers, so a run that takes the job over stores them without booking again.
    // The service cannot be asked for a booking by a reference of ours.
    const QByteArray body = QByteArray::fromBase64(
        SendOnce(
            task, QStringLiteral("booking"),
            [&] { return QString::fromLatin1(service.Post(QStringLiteral("/consignments.xml"), document, "application/xml").toBase64()); },
            {},
            QStringLiteral("Ordre %1 kan være booket hos fraktbookingtjenesten uten at svaret kom fram. Sjekk bookingen der før "
                           "ordren bookes på nytt.")
                .arg(orderId))
            .toLatin1());
    const ostrel::documents::TBookingAnswer read = ostrel::documents::ReadBookingAnswer(ostrel::documents::ParseShippingAnswer(body));
    QJsonObject result = Answer(body);
    result.insert(QStringLiteral("Sendinger"), QJsonArray::fromStringList(read.Ids));
    if (!read.Error.isEmpty()) {
        result.insert(QStringLiteral("Feil"), read.Error);
    } else if (!read.Packages.isEmpty()) {
        QVariantList packages, consignments;
        for (const auto& [package, consignment] : read.Packages) {
            packages << package;
            consignments << consignment;
        }
        TDataSet::SelectValue(connection, QStringLiteral("select dbo.LagreFraktPakker(:Or_ID, cast(:Pakker as text[]), cast(:Sendinger as text[]))"),
                              {{QStringLiteral("Or_ID"), orderId},
                               {QStringLiteral("Pakker"), ArrayLiteral(packages)},
                               {QStringLiteral("Sendinger"), ArrayLiteral(consignments)}});
    }
    // The labels of what is booked: a failure here leaves the booking and its packages stored.
    QString form = QStringLiteral("printer_id=") + QString::number(printer);
    for (const QString& id : read.Ids)
        form += QStringLiteral("&") + PercentEncoded(QStringLiteral("consignment_ids[]")) + u'=' + PercentEncoded(id);
    try {
        SendOnce(
            task, QStringLiteral("etiketter"),
            [&] {
                service.Post(QStringLiteral("/consignments/label_direct"), form.toLatin1(), "application/x-www-form-urlencoded");
                return read.Ids.join(u',');
            },
            {},
            QStringLiteral("Etikettene til ordre %1 kan være skrevet ut hos fraktbookingtjenesten. Sjekk skriveren før de skrives ut "
                           "på nytt.")
                .arg(orderId));
    } catch (const std::exception& e) {
        result.insert(QStringLiteral("Etikettfeil"), ExceptionMessage(e));
    }
    return result;
}

void ShippingWork(TApiTask& task, const QString& connection)
{
    const QJsonObject request = JobRequest(task);
    const QString action = request.value(QStringLiteral("Handling")).toString();
    const TShippingService service = ConfiguredService(task, connection);
    QJsonObject result;
    if (action == QLatin1String("Booking")) {
        result = Book(task, connection, service, request);
    } else if (action == QLatin1String("Hentesteder")) {
        result = Answer(service.Get(PickUpPointsPath(request.value(QStringLiteral("Land")).toString(),
                                                     request.value(QStringLiteral("Postnummer")).toString(),
                                                     request.value(QStringLiteral("Transportor")).toString(),
                                                     request.value(QStringLiteral("Nummer")).toString())));
    } else if (action == QLatin1String("Skrivere")) {
        result = Answer(service.Get(QStringLiteral("/printers.xml")));
    } else if (action == QLatin1String("Transportavtaler")) {
        result = Answer(service.Get(QStringLiteral("/transport_agreements.xml")));
    } else {
        throw Exception(QStringLiteral("Fraktbookingtjenesten kjenner ikke handlingen «%1»").arg(action));
    }
    task.SetResultJson(QJsonDocument(result).toJson(QJsonDocument::Compact));
}

} // namespace

QByteArray TShippingService::Get(const QString& path) const
{
    return Request(*this, "GET", path, nullptr, "application/xml");
}

QByteArray TShippingService::Post(const QString& path, const QByteArray& body, const QByteArray& contentType) const
{
    return Request(*this, "POST", path, &body, contentType);
}

QString PickUpPointsPath(const QString& country, const QString& postcode, const QString& carrier, const QString& number)
{
    return QStringLiteral("/service_partners.xml?country=%1&postcode=%2&carrier=%3&number=%4")
        .arg(PercentEncoded(country), PercentEncoded(postcode), PercentEncoded(carrier), PercentEncoded(number));
}

void AddShippingWork(TApiTaskQueue& queue)
{
    queue.AddKind(QStringLiteral("Fraktbooking"), ShippingWork);
}

} // namespace ostrel::apiservice
