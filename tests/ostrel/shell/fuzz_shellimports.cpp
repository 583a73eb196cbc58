// libFuzzer target of the main window's budget files and the article import file: the first
// byte picks the kind of file and whether its first line is a header, the rest is the file's
// text. Every line read is one of the text's with its kind's fields (19 for an article), in
// the order of the text, and a fault names its line. A crash, a hang or unbounded memory is a
// fault.
#include "ostrel/shell/budgetimport.h"
#include "ostrel/shell/vareimportrules.h"

#include "core/textfiledecode.h"

#include <QRegularExpression>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ostrel::shell;
    if (size < 1)
        return 0;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines =
        DecodeTextFileBytes(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1))).split(lineBreak);
    switch (data[0] % 3) {
    case 0:
    case 1: {
        const TBudgetKind kind = data[0] % 3 == 0 ? TBudgetKind::Budget : TBudgetKind::SalesBudget;
        const TBudgetFile file = ParseBudgetFile(kind, lines);
        int last = 0;
        for (const TBudgetLine& line : file.Lines) {
            if (line.LineNo <= last || line.LineNo > lines.size() || line.Values.size() != (kind == TBudgetKind::Budget ? 4 : 5))
                __builtin_trap();
            last = line.LineNo;
        }
        if (file.LinesRead > lines.size()
            || (!file.Error.isEmpty() && !file.Error.startsWith(QStringLiteral("Kunne ikke lese inn rad nr. "))))
            __builtin_trap();
        break;
    }
    default: {
        const TVareImportFile file = ParseVareImportLines(lines, data[0] & 0x80);
        for (const QStringList& row : file.Rows)
            if (row.size() != VareImportFields().size())
                __builtin_trap();
        if (!file.Error.isEmpty() && !file.Error.startsWith(QStringLiteral("Linje ")))
            __builtin_trap();
        break;
    }
    }
    return 0;
}
