// The Nets Easy get-payment answer of a payment with 2,000 charges (two order lines each):
// read from its text into the models (parse and mapping) against QJsonDocument's own parse
// of the same text, the two taking turns; then the Google Benchmark times of reading,
// mapping alone and parsing.
#include "trinnel/paymentmodels/netseasymodels.h"

#include "benchratio.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<IapiNetsEasyGetPaymentResponseChargesOrderItemDTO> Line(int charge, int line)
{
    auto item = std::make_shared<TapiNetsEasyGetPaymentResponseChargesOrderItemDTO>();
    item->SetReference(QStringLiteral("1002%1-%2").arg(charge, 4, 10, QLatin1Char('0')).arg(line));
    item->SetProductName(QStringLiteral("Ullgenser strikket, blå størrelse M nr. %1").arg(charge));
    item->SetQuantity(1 + line);
    item->SetProductUnit(QStringLiteral("pcs"));
    item->SetUnitPrice(39920 + charge);
    item->SetTaxRate(2500);
    item->SetTaxAmount(9980);
    item->SetGrossTotalAmount(49900);
    item->SetNetTotalAmount(39920);
    return item;
}

// Fills the model tree from the inside out and lets the envelope serialize it, so the text has the
// field names and layout the models themselves write. The totals are int products: 2,000 charges
// give 99,800,000, while more than 43,035 charges would overflow.
QByteArray PaymentText(int charges)
{
    auto payment = std::make_shared<TapiNetsEasyGetPaymentResponsePaymentDTO>();
    payment->SetPaymentId(QStringLiteral("025400006091b1ef6937598058c4e487"));
    payment->SetCreated(QDateTime(QDate(2025, 7, 3), QTime(14, 5, 9, 120)));
    auto details = std::make_shared<TapiNetsEasyGetPaymentResponseOrderDetailsDTO>();
    details->SetAmount(QString::number(49900 * charges));
    details->SetCurrency(QStringLiteral("NOK"));
    details->SetReference(QStringLiteral("W-1042"));
    payment->SetOrderDetails(details);
    auto summary = std::make_shared<TapiNetsEasyGetPaymentResponseSummaryDTO>();
    summary->SetReservedAmount(49900 * charges);
    summary->SetChargedAmount(49900 * charges);
    payment->SetSummary(summary);
    QList<std::shared_ptr<IapiNetsEasyGetPaymentResponseChargesDTO>> list;
    for (int i = 0; i < charges; ++i) {
        auto charge = std::make_shared<TapiNetsEasyGetPaymentResponseChargesDTO>();
        // Eight fixed characters and the index as 24 zero-padded hex digits make a 32-character
        // id, distinct for each charge; index 255 ends in ff.
        charge->SetChargeId(QStringLiteral("aec0aceb%1").arg(i, 24, 16, QLatin1Char('0')));
        charge->SetAmount(49900);
        // One second apart from 08:00, so charge 1999 is at 08:33:19. QTime wraps at midnight
        // without moving the date, which would take 57,600 charges.
        charge->SetCreated(QDateTime(QDate(2025, 7, 4), QTime(8, 0).addSecs(i)));
        charge->SetOrderItems(QList<std::shared_ptr<IapiNetsEasyGetPaymentResponseChargesOrderItemDTO>>{
            Line(i, 0), Line(i, 1)});
        list.append(charge);
    }
    payment->SetCharges(list);
    TapiNetsEasyGetPaymentResponseDTO envelope;
    envelope.SetStatusCode(200);
    envelope.SetPayment(payment);
    return envelope.Serialize();
}

// Built at the first call and kept, so both sides read the same bytes. The size printed at the
// start of main makes that first call, which keeps the building out of the timings.
const QByteArray& Text()
{
    static const QByteArray text = PaymentText(2000);
    return text;
}

// The count must match the one given in Text(); a reading that loses charges aborts the run
// instead of being timed as a fast one.
void Deserialize()
{
    const auto answer = ostrel::api::DeserializeText<TapiNetsEasyGetPaymentResponseDTO>(Text());
    if (answer->GetPayment()->GetCharges()->size() != 2000)
        std::abort();
}

// A parse error gives a null document and so an empty object, which aborts here.
void ParseOnly()
{
    const QJsonObject object = QJsonDocument::fromJson(Text()).object();
    if (object.isEmpty())
        std::abort();
}

void BM_DeserializePayment(benchmark::State& state)
{
    for (auto _ : state)
        Deserialize();
    state.SetBytesProcessed(state.iterations() * Text().size());
}
BENCHMARK(BM_DeserializePayment)->Unit(benchmark::kMillisecond);

void BM_LoadPaymentFromParsedObject(benchmark::State& state)
{
    // Parsed once outside the loop, so only the mapping is timed.
    const QJsonObject json = QJsonDocument::fromJson(Text()).object();
    for (auto _ : state)
        benchmark::DoNotOptimize(TapiNetsEasyGetPaymentResponseDTO::Deserialize(json));
    state.SetBytesProcessed(state.iterations() * Text().size());
}
BENCHMARK(BM_LoadPaymentFromParsedObject)->Unit(benchmark::kMillisecond);

void BM_QJsonDocumentParse(benchmark::State& state)
{
    for (auto _ : state)
        ParseOnly();
    state.SetBytesProcessed(state.iterations() * Text().size());
}
BENCHMARK(BM_QJsonDocumentParse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    using namespace ostrel::bench;
    std::printf("Nets Easy payment: 2,000 charges, %lld bytes\n", static_cast<long long>(Text().size()));
    const TSide models{"Deserialize of the get-payment answer", Deserialize};
    const TSide parse{"QJsonDocument::fromJson of the same text", ParseOnly};
    const int rounds = Rounds(21), batch = 5;
    const TComparison c = CompareInterleaved(models, parse, rounds, batch);
    // Reading into the models may take at most three times the bare parse. This alone decides the
    // exit code; the Google Benchmark times that follow are only shown.
    const bool met = Report("Nets Easy payment of 2,000 charges", models, parse, c, 3.0, rounds, batch);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return met ? 0 : 1;
}
