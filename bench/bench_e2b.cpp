// Throughput of the e2b reader on a generated interchange of about 100 MB (invoices of 1,000
// lines each, written with the elements this system's own e2b files have), read from its file
// as the supplier invoice control reads it, against a floor: the same file read in the same
// chunks through libxml2's SAX parser with nothing done but counting the elements. Qt's
// QXmlStreamReader reading the same bytes bare is shown once beside them. The sides take
// turns; goal: 100 MB/s.
#include "ostrel/receivables/e2bdata.h"

#include <QFile>
#include <QXmlStreamReader>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <libxml/parser.h>
#include "benchfile.h"

namespace {

// The summary amounts in Interchange are fixed text worked out for 1,000 lines, so a change here
// needs new totals there too.
constexpr int kLines = 1000;

// Adds whole invoices until the text has at least atLeast bytes, so the result overshoots by up to
// one invoice. The number written goes back through invoices, which main compares with what the
// reader finds.
QByteArray Interchange(qint64 atLeast, int& invoices)
{
    QByteArray out;
    // An invoice takes roughly 0.74 MB, so the extra megabyte holds the last one's overshoot and
    // the buffer need not be moved while it grows.
    out.reserve(atLeast + 1000000);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Interchange xmlns=\"http://www.e2b.no/XMLSchema\">";
    invoices = 0;
    while (out.size() < atLeast) {
        ++invoices;
        out += "<Invoice MessageVersion=\"3.3\" MessageOwner=\"e2b\" MessageType=\"Invoice\" language=\"NO\"><MessageNumber>" +
               QByteArray::number(invoices) + "</MessageNumber><NumberOfLines>" + QByteArray::number(kLines) +
               "</NumberOfLines><InvoiceHeader><InvoiceType codetext=\"Faktura\">380</InvoiceType><InvoiceNumber>" +
               QByteArray::number(700000 + invoices) +
               "</InvoiceNumber><InvoiceDate>2026-11-02</InvoiceDate><Supplier><PartyId>999999999</PartyId>"
               "<Name>Ostrel Demo AS</Name></Supplier><Buyer><PartyId>10002</PartyId><Name>Butikk Sentrum</Name></Buyer>"
               "<InvoiceReferences><BuyersOrderNumber>PO-2026-17</BuyersOrderNumber><BuyersOrderDate>2026-10-20"
               "</BuyersOrderDate><DeliveryDate>2026-10-30</DeliveryDate></InvoiceReferences><Payment><DueDate>2026-11-16"
               "</DueDate><Currency>NOK</Currency><ZodNumber>000700071000100017</ZodNumber></Payment></InvoiceHeader>";
        for (int l = 1; l <= kLines; ++l) {
            const QByteArray n = QByteArray::number(l);
            // The amounts agree with each other: 2.00 at 100.00 is 200.00, less 10 percent is
            // 180.00, and 25 percent VAT on that is 45.00. The å must reach the file as UTF-8,
            // which the XML declaration promises.
            out += "<InvoiceDetails><BaseItemDetails><LineItemNum>" + n + "</LineItemNum><SuppliersProductId>" +
                   QByteArray::number(100000 + l) + "</SuppliersProductId><Description>Pute lin grå " + n +
                   "</Description><BuyersProductId/><AdditionalProductId><Code>VAREGRUPPE</Code><Text>11</Text>"
                   "</AdditionalProductId><UnitPrice>100.00</UnitPrice><PriceType>AAB</PriceType>"
                   "<LineItemPreDiscountAmount>200.00</LineItemPreDiscountAmount><LineItemAmount>180.00</LineItemAmount>"
                   "<QuantityInvoiced>2.00</QuantityInvoiced><VatInfo><VatPercent>25.00</VatPercent><VatBaseAmount>180.00"
                   "</VatBaseAmount><VatAmount>45.00</VatAmount></VatInfo><Discount><Description>Prosentrabatt"
                   "</Description><Percent>10.00</Percent><BaseAmount>200.00</BaseAmount><Amount>20.00</Amount>"
                   "</Discount></BaseItemDetails></InvoiceDetails>";
        }
        // Sums of the lines above: 1,000 times 180.00 is 180000.00, 1,000 times 45.00 is 45000.00,
        // and together they make 225000.00.
        out += "<InvoiceSummary><InvoiceTotals><LineItemTotalsAmount>180000.00</LineItemTotalsAmount><VatTotalsAmount>"
               "45000.00</VatTotalsAmount><NetAmount>225000.00</NetAmount></InvoiceTotals><VatTotalsInfo><VatPercent>25.00"
               "</VatPercent><VatBaseAmount>180000.00</VatBaseAmount></VatTotalsInfo></InvoiceSummary></Invoice>";
    }
    out += "</Interchange>";
    return out;
}

// Global because CountElement gets no state of its own; BareSax sets it to zero before each pass.
qint64 gElements = 0;

void CountElement(void*, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int, const xmlChar**)
{
    ++gElements;
}

// The bare pass: the file's bytes in chunks of a megabyte through libxml2's SAX parser.
void BareSax(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    // Callbacks left null are skipped by libxml2, so text, end tags and attributes are parsed but
    // handed to nobody.
    xmlSAXHandler handler;
    std::memset(&handler, 0, sizeof handler);
    // Without this mark libxml2 treats the handler as the older SAX1 kind and never calls
    // startElementNs.
    handler.initialized = XML_SAX2_MAGIC;
    handler.startElementNs = &CountElement;
    gElements = 0;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr);
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET);
    for (;;) {
        const QByteArray chunk = f.read(1 << 20);
        // The empty read at the end of the file is passed on too, with the terminate flag set.
        // That last call lets libxml2 notice a document that stops before its root element is
        // closed.
        xmlParseChunk(ctxt, chunk.constData(), int(chunk.size()), chunk.isEmpty() ? 1 : 0);
        if (chunk.isEmpty())
            break;
    }
    // A failed parse stops the program, because a pass that gave up early would look like a fast
    // one.
    if (!ctxt->wellFormed)
        std::abort();
    xmlFreeParserCtxt(ctxt);
}

// Time for one whole pass in milliseconds, with opening the file included.
double QtStreamReadMs(const QString& fileName)
{
    const auto start = std::chrono::steady_clock::now();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    QXmlStreamReader r(&f);
    qint64 elements = 0;
    while (!r.atEnd())
        elements += r.readNext() == QXmlStreamReader::StartElement;
    // atEnd is true after an error as well, so the loop alone doesn't show that the file was read
    // to its end.
    if (r.hasError() || elements == 0)
        std::abort();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int invoices = 0;
    // invoices is filled while this argument is evaluated, so it holds the right count only from
    // here on.
    const ostrel::bench::TBenchFile file(QStringLiteral("bench_e2b"), QStringLiteral("faktura.xml"),
                                         Interchange(100LL * 1000 * 1000, invoices));
    const QString& path = file.Path;
    const qint64 size = file.Size;
    {
        // Checks the generated file before any timing. The block frees the parsed orders, so they
        // don't take up memory during the measurements.
        ostrel::receivables::TE2BData check;
        if (!check.ParseE2BFileToOrder(path) || int(check.E2BOrders.size()) != invoices) {
            std::printf("the generated file was not read: %s\n", qPrintable(check.LastError()));
            return 2;
        }
    }
    std::printf("e2b-fil: %.1f MB, %d fakturaer à %d linjer\n", double(size) / 1e6, invoices, kLines);

    // Each call starts with a fresh TE2BData and also destroys it, so freeing the orders belongs
    // to the reader's work.
    const ostrel::bench::TSide reader{"TE2BData::ParseE2BFileToOrder", [&] {
                                          ostrel::receivables::TE2BData e2b;
                                          if (!e2b.ParseE2BFileToOrder(path) || int(e2b.E2BOrders.size()) != invoices)
                                              std::abort();
                                      }};
    const ostrel::bench::TSide bare{"libxml2 SAX over the file, counting", [&] { BareSax(path); }};
    const bool met = ostrel::bench::CompareThroughput("e2b reader", file, reader, bare, 100);
    // Bytes / 1e6 gives MB and ms / 1000 gives seconds: 100 MB in 500 ms prints as 200 MB/s. This
    // single pass has no effect on the exit code.
    std::printf("  QXmlStreamReader alone over the same file: %.0f MB/s\n", double(size) / 1e6 / (QtStreamReadMs(path) / 1000));
    return met ? 0 : 1;
}
