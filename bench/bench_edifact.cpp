// Throughput of the EDIFACT reader on a generated interchange of about 100 MB (invoices of 100
// lines each, every segment ending with a line break, names in Windows-1252 as UNOC files come),
// read from its file as the supplier invoice control reads it, against a floor: the same file
// read and cut by a bare splitter (segments, elements and components counted, release
// characters minded), which builds nothing. The sides take turns; goal: 100 MB/s.
#include "ostrel/receivables/edidata.h"

#include <QFile>
#include <chrono>
#include <cstdio>
#include "benchfile.h"

namespace {

constexpr int kLines = 100;

QByteArray Interchange(qint64 atLeast)
{
    QByteArray out;
    out.reserve(atLeast + 100000);
    out += "UNA:+.? '\r\nUNB+UNOC:3+7080000000001:14+7080000000002:14+241001:1200+42'\r\n";
    int messages = 0;
    while (out.size() < atLeast) {
        ++messages;
        const QByteArray ref = QByteArray::number(messages);
        int segments = 0;
        const auto seg = [&](const QByteArray& s) {
            out += s;
            out += "'\r\n";
            ++segments;
        };
        seg("UNH+" + ref + "+INVOIC:D:96A:UN:EAN008");
        seg("BGM+380+" + QByteArray::number(100000 + messages) + "+9");
        seg("DTM+137:20241001:102");
        seg("DTM+13:20241031:102");
        seg("DTM+35:20240930:102");
        seg("RFF+ON:" + QByteArray::number(5000 + messages));
        seg("RFF+VN:Ordre A?+B " + ref);
        seg("RFF+PQ:0012345678");
        seg("NAD+SU+7080000000001::9");
        seg("NAD+BY+17::92");
        seg("NAD+IV+3");
        seg("CUX+2:NOK:4");
        seg("TAX+7+VAT+++:::25+S");
        qint64 total = 0; // øre
        for (int l = 1; l <= kLines; ++l) {
            const QByteArray n = QByteArray::number(l);
            const int qty = 1 + l % 7;
            const int price = 1000 + 37 * l; // øre
            const qint64 sum = qint64(qty) * price;
            total += sum;
            const auto money = [](qint64 ore) {
                return QByteArray::number(ore / 100) + '.' + QByteArray::number(ore % 100).rightJustified(2, '0');
            };
            seg("LIN+" + n + "++70312345" + QByteArray::number(10000 + l) + ":EN");
            seg("PIA+5+" + QByteArray::number(200000 + l) + "-1:BP+A" + n + ":SA");
            seg("IMD+F++:::R\xF8rkobling st\xE5l:" + n + " mm");
            seg("QTY+47:" + QByteArray::number(qty));
            seg("QTY+21:" + QByteArray::number(qty));
            seg("PRI+AAA:" + money(price));
            seg("TAX+7+VAT+++:::25+S");
            seg("MOA+203:" + money(sum + sum / 4) + ":NOK:4:1");
        }
        seg("UNS+S");
        seg("MOA+79:" + QByteArray::number(total / 100) + '.' + QByteArray::number(total % 100).rightJustified(2, '0'));
        seg("MOA+124:" + QByteArray::number(total / 400) + '.' + QByteArray::number((total / 4) % 100).rightJustified(2, '0'));
        seg("CNT+2:" + QByteArray::number(kLines));
        seg("UNT+" + QByteArray::number(segments + 1) + '+' + ref);
    }
    out += "UNZ+" + QByteArray::number(messages) + "+42'\r\n";
    return out;
}

// The bare pass: the file's bytes, cut at every unreleased terminator, data separator and
// component separator.
qint64 gCount = 0;

void BareSplit(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = f.readAll();
    qint64 segments = 0, elements = 0, components = 0;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    for (; p < end; ++p) {
        switch (*p) {
        case '?': ++p; break;
        case '\'': ++segments; break;
        case '+': ++elements; break;
        case ':': ++components; break;
        default: break;
        }
    }
    gCount = segments + elements + components;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const ostrel::bench::TBenchFile file(QStringLiteral("bench_edifact"), QStringLiteral("invoic.edi"),
                                         Interchange(100LL * 1000 * 1000));
    const QString& path = file.Path;
    const qint64 size = file.Size;
    int messages = 0;
    {
        ostrel::receivables::TEDIData check;
        check.ParseFile(path);
        messages = int(check.EdiOrders.size());
    }
    std::printf("EDIFACT-fil: %.1f MB, %d fakturaer à %d linjer\n", double(size) / 1e6, messages, kLines);
    {
        // Where the reader's time goes, once: the file's whole text, the line breaks out, the
        // reading of that text (ParseMessage), then ParseFile's reading of the file in pieces.
        const auto ms = [](auto since) {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
        };
        auto t = std::chrono::steady_clock::now();
        QString text = ostrel::receivables::TEDIData::ReadFileText(path);
        const double read = ms(t);
        t = std::chrono::steady_clock::now();
        text.removeIf([](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); });
        const double breaks = ms(t);
        t = std::chrono::steady_clock::now();
        {
            ostrel::receivables::TEDIData edi;
            edi.ParseMessage(text);
            const double parse = ms(t);
            t = std::chrono::steady_clock::now();
            std::printf("  text %.0f ms, line breaks %.0f ms, reading %.0f ms", read, breaks, parse);
        }
        std::printf(", freeing the documents %.0f ms\n", ms(t));
        // The same from the file as ParseFile reads it, a piece at a time.
        t = std::chrono::steady_clock::now();
        {
            ostrel::receivables::TEDIData edi;
            edi.ParseFile(path);
            std::printf("  ParseFile: the file read in pieces %.0f ms", ms(t));
            t = std::chrono::steady_clock::now();
        }
        std::printf(", freeing the documents %.0f ms\n", ms(t));
    }

    const ostrel::bench::TSide reader{"TEDIData::ParseFile", [&] {
                                          ostrel::receivables::TEDIData edi;
                                          edi.ParseFile(path);
                                          if (int(edi.EdiOrders.size()) != messages)
                                              std::abort();
                                      }};
    const ostrel::bench::TSide bare{"bare splitter over the file's bytes", [&] { BareSplit(path); }};
    return ostrel::bench::CompareThroughput("EDIFACT reader", file, reader, bare, 100) ? 0 : 1;
}
