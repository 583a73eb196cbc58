#include "apihandlers.h"
#include "plainpdf.h"

#include <QJsonArray>

namespace ostrel::apiservice {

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
    return TDataSet::SelectValue(connection, QStringLiteral("select exists (select 1 from dbo.Ordre where Or_ID = :Or_ID)"),
                                 {{QStringLiteral("Or_ID"), orderId}})
        .toBool();
}

std::shared_ptr<IapiProductOrderDto> LoadOrder(const QString& connection, qint32 orderId)
{
    std::shared_ptr<TapiProductOrderDto> order;
    const QVariantHash id{{QStringLiteral("Or_ID"), orderId}};
    ForEachRow(connection, QStringLiteral(R"(
        select Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Status, Or_Vu_ID, Or_Vu_Kurs, Or_Dato, Or_Fakturanummer, Or_DeresRef
          from dbo.Ordre where Or_ID = :Or_ID)"),
               id, [&order](const TDataSet& q) {
                   order = std::make_shared<TapiProductOrderDto>();
                   order->SetId(q.FieldByName(QStringLiteral("Or_ID"))->AsInteger());
                   order->SetCustomerId(q.FieldByName(QStringLiteral("Or_Ku_ID"))->AsInteger());
                   order->SetCustomerOwnerId(q.FieldByName(QStringLiteral("Or_Eier_Ik_Ku_ID"))->AsInteger());
                   order->SetStatusId(q.FieldByName(QStringLiteral("Or_Status"))->AsInteger());
                   if (const TField* f = q.FieldByName(QStringLiteral("Or_Vu_ID")); !f->IsNull())
                       order->SetCurrencyId(f->AsString());
                   order->SetCurrencyRate(q.FieldByName(QStringLiteral("Or_Vu_Kurs"))->AsFloat());
                   order->SetOrderDate(q.FieldByName(QStringLiteral("Or_Dato"))->AsDateTime());
                   if (const TField* f = q.FieldByName(QStringLiteral("Or_Fakturanummer")); !f->IsNull())
                       order->SetInvoiceId(f->AsInteger());
                   if (const TField* f = q.FieldByName(QStringLiteral("Or_DeresRef")); !f->IsNull())
                       order->SetCustomerReference(f->AsString());
               });
    if (!order)
        return nullptr;
    QList<std::shared_ptr<IapiProductOrderLineDto>> lines;
    ForEachRow(connection, QStringLiteral(R"(
        select l.Ol_ID, l.Ol_Va_ID, v.Va_Navn, l.Ol_Bestilt, l.Ol_Levert, l.Ol_Pris, l.Ol_ValutaPris, l.Ol_Rabatt,
               l.Ol_MvaBeregnes
          from dbo.Ordrelinje l left join dbo.Vare v on v.Va_ID = l.Ol_Va_ID
         where l.Ol_Or_ID = :Or_ID order by l.Ol_ID)"),
               id, [&lines, orderId](const TDataSet& q) {
                   auto line = std::make_shared<TapiProductOrderLineDto>();
                   line->SetId(q.FieldByName(QStringLiteral("Ol_ID"))->AsInteger());
                   line->SetOrderId(orderId);
                   line->SetItemId(q.FieldByName(QStringLiteral("Ol_Va_ID"))->AsString());
                   line->SetItemName(q.FieldByName(QStringLiteral("Va_Navn"))->AsString());
                   line->SetOrderCount(q.FieldByName(QStringLiteral("Ol_Bestilt"))->AsFloat());
                   line->SetDeliverCount(q.FieldByName(QStringLiteral("Ol_Levert"))->AsFloat());
                   line->SetPrice(q.FieldByName(QStringLiteral("Ol_Pris"))->AsFloat());
                   if (const TField* f = q.FieldByName(QStringLiteral("Ol_ValutaPris")); !f->IsNull())
                       line->SetCurrencyPrice(f->AsFloat());
                   line->SetDiscountPercent(q.FieldByName(QStringLiteral("Ol_Rabatt"))->AsFloat());
                   line->SetVatCalculate(q.FieldByName(QStringLiteral("Ol_MvaBeregnes"))->AsBoolean());
                   lines << line;
               });
    order->SetOrderLines(lines);
    return order;
}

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
            for (qsizetype i = 0; i < array.size(); ++i) {
                if (array[i].isObject())
                    lines += JsonLines(array[i].toObject(), indent + QStringLiteral("  ") + QString::number(i + 1) +
                                                                QStringLiteral(". "));
                else
                    lines << indent + QStringLiteral("  ") + array[i].toVariant().toString();
            }
        } else {
            lines << indent + it.key() + QStringLiteral(": ") + v.toVariant().toString();
        }
    }
    return lines;
}

std::shared_ptr<IapiFileResult> PdfFile(const QString& fileName, const QString& title, const QStringList& lines)
{
    auto file = std::make_shared<TapiFileResult>();
    file->SetFilename(fileName);
    file->SetMimeType(QStringLiteral("application/pdf"));
    file->SetStream(PlainTextPdf(title, lines));
    return file;
}

QString NotConnected(const QString& system)
{
    return QStringLiteral("%1 er ikke tilkoblet Ostrel.Api").arg(system);
}

} // namespace ostrel::apiservice
