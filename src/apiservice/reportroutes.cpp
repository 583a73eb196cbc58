// Documents: invoices of an order and labels. The designed layouts are not built, so every
// document is a plain PDF: an invoice lists the order's customer and lines from the ERP
// database, a label lists the fields of its request. Transport booking needs a carrier
// connection that the service does not have: it books nothing.
#include "apihandlers.h"

#include <QLocale>

using namespace ostrel::api;
using namespace ostrel::apiservice;

namespace {

// Returns the invoice as text: five header lines, a blank line, a column heading, then one line
// per order line. Throws instead of returning an empty list, so callers need no check of their
// own: 404 when the order is unknown, 400 when it has no invoice number.
QStringList InvoiceLines(const QString& connection, qint32 orderId)
{
    QStringList lines;
    // The invoice number is tested in the query itself, so an order that is not invoiced gives no
    // row and the callback never runs. The left join keeps the order even when its customer row is
    // gone; only the name is then blank.
    ForEachRow(connection, QStringLiteral(R"(
        select o.Or_ID, o.Or_Dato, o.Or_Ku_ID, k.Ku_Navn, o.Or_Fakturanummer, o.Or_DeresRef
          from dbo.Ordre o left join dbo.Kunde k on k.Ku_ID = o.Or_Ku_ID
         where o.Or_ID = :Or_ID and o.Or_Fakturanummer is not null)"),
               {{QStringLiteral("Or_ID"), orderId}}, [&lines](const TDataSet& q) {
                   // The customer's number and name go into one arg call, which fills both places
                   // at once. With chained calls, a "%2" inside the first value would be taken for
                   // a marker.
                   lines << QStringLiteral("Ordre: %1").arg(q.FieldByName(QStringLiteral("Or_ID"))->AsString())
                         << QStringLiteral("Dato: %1").arg(q.FieldByName(QStringLiteral("Or_Dato"))->AsDateTime().toString(
                                QStringLiteral("dd.MM.yyyy")))
                         << QStringLiteral("Kunde: %1 %2")
                                .arg(q.FieldByName(QStringLiteral("Or_Ku_ID"))->AsString(),
                                     q.FieldByName(QStringLiteral("Ku_Navn"))->AsString())
                         << QStringLiteral("Fakturanummer: %1").arg(q.FieldByName(QStringLiteral("Or_Fakturanummer"))->AsString())
                         << QStringLiteral("Deres ref.: %1").arg(q.FieldByName(QStringLiteral("Or_DeresRef"))->AsString())
                         << QString()
                         << QStringLiteral("Varenr.  Navn  Levert  Pris  Rabatt");
               });
    // No lines means that the header query found no row, which has two possible causes. The second
    // query, without the invoice condition, tells them apart.
    if (lines.isEmpty()) {
        // Only an invoiced order has an invoice.
        if (TDataSet::SelectValue(connection, QStringLiteral("select 1 from dbo.Ordre where Or_ID = :Or_ID"),
                                  {{QStringLiteral("Or_ID"), orderId}})
                .isNull())
            throw EApiHttpError(404, QStringLiteral("Finner ikke ordre %1").arg(orderId));
        throw EApiHttpError(400, QStringLiteral("Ordre %1 er ikke fakturert").arg(orderId));
    }
    // Runs only after the header row was found. An order without order lines still gives an
    // invoice, which then ends at the column heading. The left join keeps lines whose article no
    // longer exists.
    ForEachRow(connection, QStringLiteral(R"(
        select l.Ol_Va_ID, v.Va_Navn, l.Ol_Levert, l.Ol_Pris, l.Ol_Rabatt
          from dbo.Ordrelinje l left join dbo.Vare v on v.Va_ID = l.Ol_Va_ID
         where l.Ol_Or_ID = :Or_ID order by l.Ol_ID)"),
               {{QStringLiteral("Or_ID"), orderId}}, [&lines](const TDataSet& q) {
                   QStringList cells;
                   // These names must stay in the order of the column heading above, since nothing
                   // else ties a value to its column.
                   for (const char* name : {"Ol_Va_ID", "Va_Navn", "Ol_Levert", "Ol_Pris", "Ol_Rabatt"})
                       cells << q.FieldByName(QLatin1String(name))->AsString();
                   // Cells are separated by two spaces and not padded, so columns do not line up
                   // when values differ in length.
                   lines << cells.join(QStringLiteral("  "));
               });
    return lines;
}

// Registers an invoice route for R. The title is captured by value, so the handler keeps its own
// copy after registration. For order 1234 the file is Faktura-1234.pdf; an exception from
// InvoiceLines leaves the handler before any PDF is made.
template <const auto& R>
void AddInvoice(TApiRouteRegistry& registry, const QString& title)
{
    registry.Add<R>([title](TApiServiceCall& call, qint32 productOrderId) {
        return PdfFile(QStringLiteral("Faktura-%1.pdf").arg(productOrderId), title,
                       InvoiceLines(call.Connection, productOrderId));
    });
}

// A label route: the request's fields on a plain page, named after the route.
template <const auto& R>
void AddLabel(TApiRouteRegistry& registry, const QString& title)
{
    // The generic request parameter lets one template serve routes with different request types.
    // It is only tested for presence; the text on the label comes from the call's body.
    registry.Add<R>([title](TApiServiceCall& call, const auto& request) {
        if (!request)
            throw EApiHttpError(400, QStringLiteral("Mangler forespørselen"));
        // The file name is the route's action without a leading "Create", which is the six
        // characters cut by mid. An action "CreateParcelLabels" would give ParcelLabels.pdf; one
        // without that prefix is used as it is.
        QString name = R.Action;
        if (name.startsWith(QLatin1String("Create")))
            name = name.mid(6);
        return PdfFile(name + QStringLiteral(".pdf"), title, JsonLines(call.Body));
    });
}

} // namespace

void RegisterReportRoutes(TApiRouteRegistry& registry)
{
    // The document store for invoices is not built: the invoice is checked and made, not kept.
    registry.Add<routes::ReportCreatePdfInvoice>([](TApiServiceCall& call, qint32 productOrderId) {
        // Called only for its exceptions: an unknown or uninvoiced order ends the call with 404 or
        // 400, and the lines are dropped.
        InvoiceLines(call.Connection, productOrderId);
        return std::make_shared<TapiIActionResult>();
    });
    // These three routes give the same document for the same order; nothing in the content or file
    // name tells which was called.
    AddInvoice<routes::ReportCreatePdfInvoiceSorvexB2B>(registry, QStringLiteral("Faktura"));
    AddInvoice<routes::ReportCreatePdfInvoiceSorvexFranchise>(registry, QStringLiteral("Faktura"));
    AddInvoice<routes::ReportCreatePdfInvoiceFennikB2B>(registry, QStringLiteral("Faktura"));

    // The label routes differ only in title and file name. A new one needs just a line here,
    // provided that its request can be tested for null.
    AddLabel<routes::ReportCreatePdfQrLabel>(registry, QStringLiteral("QR-etikett"));
    AddLabel<routes::ReportCreateGenericBarcodeLabelSmall>(registry, QStringLiteral("Strekkodeetikett"));
    AddLabel<routes::ReportCreatePrinterLabels>(registry, QStringLiteral("Skriveretiketter"));
    AddLabel<routes::ReportCreateParcelLabels>(registry, QStringLiteral("Kollietiketter"));
    AddLabel<routes::ReportCreateParcelLabelInboundPallets>(registry, QStringLiteral("Pallemerker, inngående"));
    AddLabel<routes::ReportCreateParcelLabelInboundPalletPiece>(registry, QStringLiteral("Kollietikett, inngående pall"));
    AddLabel<routes::ReportCreateParcelLabelOutbound>(registry, QStringLiteral("Kollietikett, utgående"));
    AddLabel<routes::ReportCreateParcelLabelConsolidation>(registry, QStringLiteral("Kollietikett, samlesending"));
    AddLabel<routes::ReportCreateParcelLabelShopDelivery>(registry, QStringLiteral("Kollietikett, butikklevering"));
    AddLabel<routes::ReportCreateParcelHeavyLabel>(registry, QStringLiteral("Etikett for tungt kolli"));
    AddLabel<routes::ReportCreateLocationLabels>(registry, QStringLiteral("Lokasjonsetiketter"));
    AddLabel<routes::ReportCreatePdfPriceTagFennik>(registry, QStringLiteral("Prislapp"));
    AddLabel<routes::TransportAutomationCreateTransportLabels>(registry, QStringLiteral("Transportetiketter"));

    // An answer without a booking id or parcels: nothing was booked.
    registry.Add<routes::TransportAutomationCreateProductOrderTransportBooking>([](TApiServiceCall&, const auto&) {
        // The request is not looked at, so a missing one gets this same answer and no error.
        auto answer = std::make_shared<TapiProductOrderTransportBookingResponse>();
        answer->SetParcels(QList<std::shared_ptr<IapiProductOrderTransportBookingResponseParcel>>());
        return answer;
    });
}
