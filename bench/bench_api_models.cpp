// The REST API models on an order of 200 lines: writing it, reading it from text (parse and
// mapping), the mapping alone, and QJsonDocument's own parse and write of the same text.
#include "api/models/productordermodels.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {

// Builds the same order each time for a given count: the values are constants or come from the
// loop index, with no clock or random source. So the order that BM_SerializeOrder writes has the
// same content as the one behind OrderText. A count of zero gives an order with an empty line
// list.
std::shared_ptr<TapiProductOrderDto> OrderWithLines(int lines)
{
    auto order = std::make_shared<TapiProductOrderDto>();
    order->SetId(1042);
    order->SetCustomerId(20017);
    order->SetStatusId(2);
    order->SetTypeId(1);
    order->SetCurrencyId(QStringLiteral("NOK"));
    order->SetCurrencyRate(1);
    order->SetShopReference(QStringLiteral("Nettbutikk 88123"));
    order->SetInfo(QStringLiteral("Leveres på bakrommet, ring før levering"));
    order->SetVatCalculate(true);
    order->SetVat(25);
    // The order date carries 120 milliseconds and the due date is a bare midnight, so the text
    // holds both kinds of time.
    order->SetOrderDate(QDateTime(QDate(2025, 7, 3), QTime(14, 5, 9, 120)));
    order->SetDueDate(QDateTime(QDate(2025, 8, 2), QTime(0, 0)));
    order->SetContactEmail(QStringLiteral("kari.nordmann@example.no"));

    auto customer = std::make_shared<TapiCustomerDto>();
    customer->SetId(20017);
    customer->SetName(QStringLiteral("Kari Nordmann"));
    customer->SetPostStreet(QStringLiteral("Storgata 1"));
    customer->SetPostCode(QStringLiteral("0155"));
    customer->SetPostCity(QStringLiteral("Oslo"));
    customer->SetBirthDate(QDateTime(QDate(1980, 5, 17), QTime(0, 0)));
    order->SetCustomer(customer);

    QList<std::shared_ptr<IapiAddressDto>> addresses;
    for (int i = 0; i < 2; ++i) {
        auto address = std::make_shared<TapiAddressDto>();
        address->SetId(i + 1);
        address->SetAddressType(i);
        address->SetAddress1(QStringLiteral("Kari Nordmann"));
        address->SetAddress2(QStringLiteral("Storgata 1"));
        address->SetPostCode(QStringLiteral("0155"));
        address->SetPostCity(QStringLiteral("Oslo"));
        address->SetCountryCode(QStringLiteral("NO"));
        // The list holds pointers to the interface type, so append converts the shared pointer and
        // both share ownership of the address.
        addresses.append(address);
    }
    order->SetAddresses(addresses);

    QList<std::shared_ptr<IapiProductOrderLineDto>> orderLines;
    for (int i = 0; i < lines; ++i) {
        auto line = std::make_shared<TapiProductOrderLineDto>();
        line->SetId(500000 + i);
        line->SetOrderId(1042);
        // The index is padded to three digits: i = 7 gives 1002007-42. From i = 1000 the number
        // just grows wider, nothing is cut off.
        line->SetItemId(QStringLiteral("1002%1-42").arg(i, 3, 10, QLatin1Char('0')));
        line->SetItemName(QStringLiteral("Ullgenser strikket, blå størrelse M nr. %1").arg(i));
        // The prices differ per line and carry decimals: i = 3 gives 402.2, and 502.75 with 25
        // percent VAT.
        line->SetPrice(399.2 + i);
        line->SetPriceIncVat((399.2 + i) * 1.25);
        line->SetDiscountedPrice(359.28 + i);
        line->SetDiscountedPriceIncVat((359.28 + i) * 1.25);
        line->SetDiscountPercent(10);
        line->SetCostPrice(180.5);
        // Cycles through 1, 2 and 3 pieces.
        line->SetOrderCount(1 + i % 3);
        line->SetDeliverCount(1 + i % 3);
        line->SetVatCalculate(true);
        line->SetVat(25);
        line->SetUnitsPrItem(1);
        line->SetUnitName(QStringLiteral("stk"));
        orderLines.append(line);
    }
    order->SetOrderLines(orderLines);
    return order;
}

// The text is made on the first call and kept until the program ends, so the reference stays valid
// and later calls cost next to nothing. The 200 here must match the count in BM_SerializeOrder,
// whose byte rate is worked out from this text.
const QByteArray& OrderText()
{
    static const QByteArray text = OrderWithLines(200)->Serialize();
    return text;
}

void BM_SerializeOrder(benchmark::State& state)
{
    // Built before the loop, so only Serialize is timed.
    const auto order = OrderWithLines(200);
    for (auto _ : state)
        benchmark::DoNotOptimize(order->Serialize());
    state.SetBytesProcessed(state.iterations() * OrderText().size());
}
// Registration runs during static initialisation, which is how BENCHMARK_MAIN reaches functions in
// an unnamed namespace.
BENCHMARK(BM_SerializeOrder)->Unit(benchmark::kMicrosecond);

void BM_DeserializeOrderText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ostrel::api::DeserializeText<TapiProductOrderDto>(OrderText()));
    state.SetBytesProcessed(state.iterations() * OrderText().size());
}
BENCHMARK(BM_DeserializeOrderText)->Unit(benchmark::kMicrosecond);

void BM_LoadOrderFromParsedObject(benchmark::State& state)
{
    // Parsed once outside the loop. The loop never touches the text, but its size is still counted
    // below, which keeps the byte rate comparable with the other benchmarks.
    const QJsonObject json = QJsonDocument::fromJson(OrderText()).object();
    for (auto _ : state)
        benchmark::DoNotOptimize(TapiProductOrderDto::Deserialize(json));
    state.SetBytesProcessed(state.iterations() * OrderText().size());
}
BENCHMARK(BM_LoadOrderFromParsedObject)->Unit(benchmark::kMicrosecond);

void BM_QJsonDocumentParse(benchmark::State& state)
{
    // Taking the object out is part of the timing, so this ends with what
    // BM_LoadOrderFromParsedObject starts from.
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(OrderText()).object());
    state.SetBytesProcessed(state.iterations() * OrderText().size());
}
BENCHMARK(BM_QJsonDocumentParse)->Unit(benchmark::kMicrosecond);

void BM_QJsonDocumentWriteCompact(benchmark::State& state)
{
    const QJsonDocument document = QJsonDocument::fromJson(OrderText());
    for (auto _ : state)
        benchmark::DoNotOptimize(document.toJson(QJsonDocument::Compact));
    // Counts the bytes of OrderText, not those of the text QJsonDocument writes.
    state.SetBytesProcessed(state.iterations() * OrderText().size());
}
BENCHMARK(BM_QJsonDocumentWriteCompact)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
