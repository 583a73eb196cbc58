/*
 * Holds the database reads and text helpers that request handlers share. LoadOrder builds an order
 * in three passes through ForEachRow: the header, then the lines, then the totals. The last two
 * use the same line query, so line prices and totals follow one set of rounding rules. JsonLines
 * flattens a JSON object into indented text, a form that PdfFile accepts as the body of a
 * document.
 */
#include "apihandlers.h"
#include "plainpdf.h"

#include <QJsonArray>

namespace ostrel::apiservice {

// Binds each entry of params by name, so its keys have to match the placeholders in sql. The
// callback gets the data set itself, positioned on the current row, and must copy what it needs
// before returning because the next step moves the cursor. With an empty result the callback never
// runs.
void ForEachRow(const QString& connection, const QString& sql, const QVariantHash& params,
                const std::function<void(const TDataSet&)>& row)
{
    TDataSet q;
    q.SetConnectionName(connection);
    q.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        row(q);
}

bool OrderExists(const QString& connection, qint32 orderId)
{
    // The exists query yields one row whether or not the order is there, so a missing order comes
    // back as false and not as an empty result.
    return TDataSet::SelectValue(connection, QStringLiteral("select exists (select 1 from dbo.Ordre where Or_ID = :Or_ID)"),
                                 {{QStringLiteral("Or_ID"), orderId}})
        .toBool();
}

namespace {

// The order's lines with their VAT rate and prices (the rate of the article for the customer,
// else the order's; 0 on a line without VAT), computed in numeric.
const QString kOrderLinesSql = QStringLiteral(R"(
    with linje as (
      select l.*, v.Va_Navn, o.Or_Vu_Kurs,
             case when l.Ol_MvaBeregnes = 1
                  then coalesce(dbo.GetMvaSats(l.Ol_Va_ID, o.Or_Ku_ID), o.Or_MvaSats, 0) else 0 end as Sats,
             coalesce(l.Ol_ValutaPris, l.Ol_Pris / nullif(o.Or_Vu_Kurs, 0), l.Ol_Pris) as Valutapris
        from dbo.Ordrelinje l
        join dbo.Ordre o on o.Or_ID = l.Ol_Or_ID
        left join dbo.Vare v on v.Va_ID = l.Ol_Va_ID
       where l.Ol_Or_ID = :Or_ID)
    select Ol_ID, Ol_Va_ID, Va_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_ValutaPris, Ol_Rabatt, Ol_MvaBeregnes, Sats,
           round(Ol_Pris * (1 + Sats / 100), 4) as PrisInklMva,
           round(Ol_Pris * (1 - Ol_Rabatt / 100), 4) as Rabattpris,
           round(Ol_Pris * (1 - Ol_Rabatt / 100) * (1 + Sats / 100), 4) as RabattprisInklMva,
           round(Valutapris * (1 + Sats / 100), 4) as ValutaprisInklMva,
           round(Valutapris * (1 - Ol_Rabatt / 100), 4) as RabattValutapris,
           round(Valutapris * (1 - Ol_Rabatt / 100) * (1 + Sats / 100), 4) as RabattValutaprisInklMva,
           Valutapris
      from linje)");

} // namespace

// Returns null when no order has this id; an order without lines still comes back, with an empty
// line list and zero totals. Amounts are calculated by the database in numeric and turned into
// floating point only when read. For a price of 100, a discount of 10 percent and a VAT rate of
// 25, a line gets 125 with VAT, 90 after discount and 112.5 with both.
std::shared_ptr<IapiProductOrderDto> LoadOrder(const QString& connection, qint32 orderId)
{
    std::shared_ptr<TapiProductOrderDto> order;
    const QVariantHash id{{QStringLiteral("Or_ID"), orderId}};
    ForEachRow(connection, QStringLiteral(R"(
        select Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Status, Or_Vu_ID, Or_Vu_Kurs, Or_Dato, Or_Fakturanummer, Or_DeresRef,
               coalesce(Or_MvaSats, 0) as Or_MvaSats
          from dbo.Ordre where Or_ID = :Or_ID)"),
               id, [&order](const TDataSet& q) {
                   // Created only when a row arrives, so a null pointer after the query means the
                   // order was not found.
                   order = std::make_shared<TapiProductOrderDto>();
                   order->SetId(q.FieldByName(QStringLiteral("Or_ID"))->AsInteger());
                   order->SetCustomerId(q.FieldByName(QStringLiteral("Or_Ku_ID"))->AsInteger());
                   order->SetCustomerOwnerId(q.FieldByName(QStringLiteral("Or_Eier_Ik_Ku_ID"))->AsInteger());
                   order->SetStatusId(q.FieldByName(QStringLiteral("Or_Status"))->AsInteger());
                   // A null column skips its setter, so the field stays unset and is not filled
                   // with an empty text or zero.
                   if (const TField* f = q.FieldByName(QStringLiteral("Or_Vu_ID")); !f->IsNull())
                       order->SetCurrencyId(f->AsString());
                   order->SetCurrencyRate(q.FieldByName(QStringLiteral("Or_Vu_Kurs"))->AsFloat());
                   order->SetOrderDate(q.FieldByName(QStringLiteral("Or_Dato"))->AsDateTime());
                   if (const TField* f = q.FieldByName(QStringLiteral("Or_Fakturanummer")); !f->IsNull())
                       order->SetInvoiceId(f->AsInteger());
                   if (const TField* f = q.FieldByName(QStringLiteral("Or_DeresRef")); !f->IsNull())
                       order->SetCustomerReference(f->AsString());
                   order->SetVat(q.FieldByName(QStringLiteral("Or_MvaSats"))->AsFloat());
               });
    // Stops before the line queries, whose results would have no order to go into.
    if (!order)
        return nullptr;
    QList<std::shared_ptr<IapiProductOrderLineDto>> lines;
    // Becomes true as soon as one line calculates VAT, and stays false for an order without lines.
    bool vatCalculated = false;
    ForEachRow(connection, kOrderLinesSql, id, [&lines, &vatCalculated, orderId](const TDataSet& q) {
        const auto value = [&q](const char* name) { return q.FieldByName(QLatin1String(name))->AsFloat(); };
        auto line = std::make_shared<TapiProductOrderLineDto>();
        line->SetId(q.FieldByName(QStringLiteral("Ol_ID"))->AsInteger());
        // Taken from the parameter because the line query does not select the order id.
        line->SetOrderId(orderId);
        line->SetItemId(q.FieldByName(QStringLiteral("Ol_Va_ID"))->AsString());
        // The article is left-joined, so this column is null when the line's article has no match.
        line->SetItemName(q.FieldByName(QStringLiteral("Va_Navn"))->AsString());
        line->SetOrderCount(value("Ol_Bestilt"));
        line->SetDeliverCount(value("Ol_Levert"));
        line->SetPrice(value("Ol_Pris"));
        // Carries only a currency price stored on the line. The other currency amounts fall back
        // to the price divided by the order's rate, or to the plain price if the rate is zero or
        // null. A price of 100 at rate 8 gives 12.5, and 15.625 with 25 percent VAT, while this
        // field stays unset.
        if (const TField* f = q.FieldByName(QStringLiteral("Ol_ValutaPris")); !f->IsNull())
            line->SetCurrencyPrice(f->AsFloat());
        line->SetDiscountPercent(value("Ol_Rabatt"));
        line->SetVatCalculate(q.FieldByName(QStringLiteral("Ol_MvaBeregnes"))->AsBoolean());
        vatCalculated = vatCalculated || line->GetVatCalculate();
        // The rate actually applied, so it is 0 on a line that does not calculate VAT, even if the
        // order has a rate.
        line->SetVat(value("Sats"));
        line->SetPriceIncVat(value("PrisInklMva"));
        line->SetDiscountedPrice(value("Rabattpris"));
        line->SetDiscountedPriceIncVat(value("RabattprisInklMva"));
        line->SetCurrencyPriceIncVat(value("ValutaprisInklMva"));
        line->SetDiscountedCurrencyPrice(value("RabattValutapris"));
        line->SetDiscountedCurrencyPriceIncVat(value("RabattValutaprisInklMva"));
        line->SetUnitsPrItem(1);
        lines << line;
    });
    order->SetOrderLines(lines);
    order->SetVatCalculate(vatCalculated);
    // The totals of the lines' prices, summed in numeric and rounded to whole øre.
    ForEachRow(connection, QStringLiteral(R"(
        select round(coalesce(sum(Ol_Bestilt * PrisInklMva), 0), 2) as BestiltUtenRabattInklMva,
               round(coalesce(sum(Ol_Levert * PrisInklMva), 0), 2) as LevertUtenRabattInklMva,
               round(coalesce(sum(Ol_Bestilt * Ol_Pris), 0), 2) as BestiltUtenRabattUtenMva,
               round(coalesce(sum(Ol_Levert * Ol_Pris), 0), 2) as LevertUtenRabattUtenMva,
               round(coalesce(sum(Ol_Bestilt * RabattprisInklMva), 0), 2) as BestiltMedRabattInklMva,
               round(coalesce(sum(Ol_Levert * RabattprisInklMva), 0), 2) as LevertMedRabattInklMva,
               round(coalesce(sum(Ol_Bestilt * Rabattpris), 0), 2) as BestiltMedRabattUtenMva,
               round(coalesce(sum(Ol_Levert * Rabattpris), 0), 2) as LevertMedRabattUtenMva,
               round(coalesce(sum(Ol_Bestilt * RabattValutaprisInklMva), 0), 2) as ValutaBestiltMedRabattInklMva
          from ()") + kOrderLinesSql + QStringLiteral(") l"),
               id, [&order](const TDataSet& q) {
                   // The sums have no grouping, so exactly one row arrives even for an order
                   // without lines, and coalesce turns its empty sums into 0. Each price is
                   // already rounded to four decimals before it is multiplied by the quantity;
                   // only the finished sum is rounded to two. Two ordered units at 112.5 add 225
                   // to the discounted total with VAT.
                   const auto value = [&q](const char* name) { return q.FieldByName(QLatin1String(name))->AsFloat(); };
                   order->SetOrderTotalOrderedExDiscountIncVat(value("BestiltUtenRabattInklMva"));
                   order->SetOrderTotalDeliveredExDiscountIncVat(value("LevertUtenRabattInklMva"));
                   order->SetOrderTotalOrderedExDiscountExVat(value("BestiltUtenRabattUtenMva"));
                   order->SetOrderTotalDeliveredExDiscountExVat(value("LevertUtenRabattUtenMva"));
                   // IncDiscount means the discount has been subtracted; the ExDiscount totals
                   // above use the full price.
                   order->SetOrderTotalOrderedIncDiscountIncVat(value("BestiltMedRabattInklMva"));
                   order->SetOrderTotalDeliveredIncDiscountIncVat(value("LevertMedRabattInklMva"));
                   order->SetOrderTotalOrderedIncDiscountExVat(value("BestiltMedRabattUtenMva"));
                   order->SetOrderTotalDeliveredIncDiscountExVat(value("LevertMedRabattUtenMva"));
                   order->SetOrderCurrencyTotalOrderedIncDiscountIncVat(value("ValutaBestiltMedRabattInklMva"));
               });
    return order;
}

// Calls itself for nested objects, passing a longer indent. An object with A holding {B: 1} and C
// holding ["x", {D: 2}] becomes "A:", "  B: 1", "C:", "  x" and "  2. D: 2". Keys come out in
// QJsonObject's sorted order, not the order in which they were sent. An empty object gives no
// lines, so a nested one leaves just its heading.
QStringList JsonLines(const QJsonObject& object, const QString& indent)
{
    QStringList lines;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        if (v.isObject()) {
            lines << indent + it.key() + QLatin1Char(':');
            lines += JsonLines(v.toObject(), indent + QStringLiteral("  "));
        } else if (v.isArray()) {
            lines << indent + it.key() + QLatin1Char(':');
            const QJsonArray array = v.toArray();
            // Numbering starts at 1 and counts plain values too, though only objects show their
            // number. The number is part of the indent, so it is repeated on every line that
            // object produces.
            for (qsizetype i = 0; i < array.size(); ++i) {
                if (array[i].isObject())
                    lines += JsonLines(array[i].toObject(), indent + QStringLiteral("  ") + QString::number(i + 1) +
                                                                QStringLiteral(". "));
                else
                    lines << indent + QStringLiteral("  ") + array[i].toVariant().toString();
            }
        } else {
            // A JSON null becomes an empty text, which leaves the key and colon on the line.
            lines << indent + it.key() + QStringLiteral(": ") + v.toVariant().toString();
        }
    }
    return lines;
}

// Wraps the text in a new file result with a fixed PDF media type; fileName is used as given, so
// the caller supplies the extension.
std::shared_ptr<IapiFileResult> PdfFile(const QString& fileName, const QString& title, const QStringList& lines)
{
    auto file = std::make_shared<TapiFileResult>();
    file->SetFilename(fileName);
    file->SetMimeType(QStringLiteral("application/pdf"));
    file->SetStream(PlainTextPdf(title, lines));
    return file;
}

// Only builds the message, in Norwegian, that the named system is not connected; reporting it is
// up to the caller.
QString NotConnected(const QString& system)
{
    return QStringLiteral("%1 er ikke tilkoblet Ostrel.Api").arg(system);
}

} // namespace ostrel::apiservice
