// The binary spreadsheet format: a BIFF8 workbook stream with one sheet, in a compound file
// of 512-byte sectors. Streams of 4096 bytes or more live in ordinary sectors, so the
// workbook is padded to that size and no mini stream is needed.
#include "core/export/exporttable.h"

#include "core/exception.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>

namespace ostrel::exporting {

// Declared by hand because the shared header does not list it; the signature must match the
// definition. An empty result is taken below as no format of its own.
QString ExcelNumberFormat(const QString& displayFormat); // xlsxexport.cpp

namespace {

// A growing buffer that writes numbers low byte first, whatever the machine's own order:
// U16(0x0809) appends 09 and then 08.
class TBytes {
public:
    QByteArray Data;
    void U8(quint8 v) { Data.append(char(v)); }
    void U16(quint16 v)
    {
        U8(quint8(v & 0xFF));
        U8(quint8(v >> 8));
    }
    void U32(quint32 v)
    {
        U16(quint16(v & 0xFFFF));
        U16(quint16(v >> 16));
    }
    void F64(double v)
    {
        // The bits are copied, not converted, and go out as two halves, the low one first.
        quint64 bits;
        memcpy(&bits, &v, 8);
        U32(quint32(bits & 0xFFFFFFFF));
        U32(quint32(bits >> 32));
    }
    void Utf16(const QString& s)
    {
        // Writes UTF-16 units, a surrogate pair as two, which agrees with the lengths taken from
        // QString::size().
        for (QChar c : s)
            U16(c.unicode());
    }
    // Record: type, length, data.
    void Record(quint16 type, const QByteArray& body)
    {
        U16(type);
        // The length field has 16 bits, so a body must stay below 65 536 bytes; nothing here
        // splits a longer one.
        U16(quint16(body.size()));
        Data.append(body);
    }
};

QByteArray ShortString(const QString& s) // 8-bit length, always UTF-16
{
    TBytes b;
    // The length has one byte. The callers stay within it: a sheet name has at most 31 characters,
    // and the font name is fixed.
    b.U8(quint8(s.size()));
    b.U8(1);
    b.Utf16(s);
    return b.Data;
}

QByteArray LongString(const QString& s) // 16-bit length, always UTF-16
{
    TBytes b;
    b.U16(quint16(s.size()));
    b.U8(1);
    b.Utf16(s);
    return b.Data;
}

QByteArray Xf(quint16 font, quint16 format, bool style)
{
    TBytes b;
    b.U16(font);
    b.U16(format);
    b.U16(style ? 0xFFF5 : 0x0001); // style XF: parent none; cell XF: parent style 0, locked
    b.U8(0x20);                      // bottom aligned
    b.U8(0);
    b.U8(0);
    b.U8(style ? 0x00 : 0xF8);       // cell XFs carry their own attributes
    b.U32(0);
    b.U32(0);
    b.U16(0x20C0);                   // default pattern colours
    return b.Data;
}

QByteArray Bof(quint16 kind)
{
    TBytes b;
    b.U16(0x0600);
    b.U16(kind);
    b.U16(0x0DBB);
    b.U16(0x07CC);
    b.U32(0);
    b.U32(0x06);
    return b.Data;
}

QByteArray Font(bool bold)
{
    TBytes b;
    b.U16(200);
    b.U16(0);
    b.U16(0x7FFF);
    b.U16(bold ? 700 : 400);
    b.U16(0);
    b.U8(0);
    b.U8(0);
    b.U8(0);
    b.U8(0);
    b.Data.append(ShortString(QStringLiteral("Arial")));
    return b.Data;
}

// The text of a cell: a LABEL record holds at most 8224 bytes, and the rest of a longer text
// would need records of its own.
constexpr int kMaxCellText = 4000;

// Builds the stream in two buffers, first the workbook's globals and then the sheet. Cells refer
// to formats by the order in which the records were written, so adding or moving a Font or Xf
// record shifts the indexes used further down.
QByteArray Workbook(const TExportTable& table)
{
    // Captions and totals take rows as well: 65 534 data rows with totals just fit. The limits
    // also keep row and column numbers within their 16-bit fields.
    const int rowCount = int(table.Rows.size()) + 1 + (table.Totals.isEmpty() ? 0 : 1);
    if (rowCount > 65536 || table.Columns.size() > 256)
        throw Exception(QStringLiteral("XLS-formatet har plass til 65 536 rader og 256 kolonner; velg XLSX"));
    CheckTextLength(table, kMaxCellText, QStringLiteral("XLS-formatet"), QStringLiteral("Velg XLSX for å få med hele teksten."));
    // Cell formats: 15 = general, 16 = date, 17 = date and time, 18 = header, 19.. per custom format.
    QStringList customFormats;
    QHash<QString, quint16> xfOfFormat;
    for (const TExportColumn& c : table.Columns) {
        const QString f = ExcelNumberFormat(c.DisplayFormat);
        // Columns with the same format share one entry. The first distinct format gets cell format
        // 19 and number format 164, the next 20 and 165; both loops over customFormats below rely
        // on this order.
        if (!f.isEmpty() && !xfOfFormat.contains(f)) {
            xfOfFormat.insert(f, quint16(19 + customFormats.size()));
            customFormats << f;
        }
    }
    TBytes globals;
    globals.Record(0x0809, Bof(0x0005));
    {
        TBytes b;
        b.U16(1200); // UTF-16
        globals.Record(0x0042, b.Data);
    }
    {
        TBytes b;
        for (quint16 v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
            b.U16(v);
        globals.Record(0x003D, b.Data);
    }
    for (int i = 0; i < 4; ++i)
        globals.Record(0x0031, Font(false));
    globals.Record(0x0031, Font(true)); // font index 5 (there is no index 4)
    for (int i = 0; i < customFormats.size(); ++i) {
        TBytes b;
        b.U16(quint16(164 + i));
        b.Data.append(LongString(customFormats[i]));
        globals.Record(0x041E, b.Data);
    }
    // These fill indexes 0 to 14, so that the first cell format gets 15.
    for (int i = 0; i < 15; ++i)
        globals.Record(0x00E0, Xf(0, 0, true));
    globals.Record(0x00E0, Xf(0, 0, false));  // 15
    globals.Record(0x00E0, Xf(0, 14, false)); // 16 date
    globals.Record(0x00E0, Xf(0, 22, false)); // 17 date and time
    globals.Record(0x00E0, Xf(5, 0, false));  // 18 header
    for (int i = 0; i < customFormats.size(); ++i)
        globals.Record(0x00E0, Xf(0, quint16(164 + i), false));
    {
        TBytes b;
        b.U16(0x8000);
        b.U8(0);
        b.U8(0xFF);
        globals.Record(0x0293, b.Data);
    }
    const QByteArray name = ShortString(SheetName(table.Title));
    // The position must be known before the record holding it is written, so the remaining bytes
    // are added up: record header 4, fixed fields 6, the name, and 4 for the closing record.
    // "Ark1" takes 2 + 8 bytes as a short string, so the sheet starts 24 bytes further on.
    const int sheetOffset = int(globals.Data.size()) + 4 + 6 + int(name.size()) + 4; // + BOUNDSHEET + EOF
    {
        TBytes b;
        b.U32(quint32(sheetOffset));
        b.U8(0);
        b.U8(0);
        b.Data.append(name);
        globals.Record(0x0085, b.Data);
    }
    globals.Record(0x000A, {});
    Q_ASSERT(globals.Data.size() == sheetOffset);

    TBytes sheet;
    sheet.Record(0x0809, Bof(0x0010));
    {
        TBytes b;
        b.U32(0);
        // The end row and end column are one past the last used, so the counts fit as they are.
        b.U32(quint32(rowCount));
        b.U16(0);
        b.U16(quint16(table.Columns.size()));
        b.U16(0);
        sheet.Record(0x0200, b.Data);
    }
    for (int c = 0; c < table.Columns.size(); ++c)
        if (table.Columns[c].Width > 0) {
            TBytes b;
            b.U16(quint16(c));
            b.U16(quint16(c));
            // The unit is 1/256 of a character. The cap keeps the product in 16 bits: 255 gives 65
            // 280, while 256 would wrap to 0.
            b.U16(quint16(std::min(table.Columns[c].Width, 255) * 256));
            b.U16(15);
            b.U16(0);
            b.U16(0);
            sheet.Record(0x007D, b.Data);
        }
    const auto label = [&](int r, int c, quint16 xf, QString text) {
        TBytes b;
        b.U16(quint16(r));
        b.U16(quint16(c));
        b.U16(xf);
        // A text of 4000 characters makes a body of 6 + 3 + 8000 = 8009 bytes, below the record
        // limit.
        b.Data.append(LongString(text.left(kMaxCellText))); // only captions can be longer (CheckTextLength)
        sheet.Record(0x0204, b.Data);
    };
    const auto number = [&](int r, int c, quint16 xf, double v) {
        TBytes b;
        b.U16(quint16(r));
        b.U16(quint16(c));
        b.U16(xf);
        b.F64(v);
        sheet.Record(0x0203, b.Data);
    };
    for (int c = 0; c < table.Columns.size(); ++c)
        label(0, c, 18, table.Columns[c].Caption);
    const auto writeRow = [&](int r, const QVector<QVariant>& values) {
        for (int c = 0; c < table.Columns.size(); ++c) {
            const QVariant v = values.value(c);
            // An empty cell gets no record at all.
            if (v.isNull() || !v.isValid())
                continue;
            if (IsNumber(v)) {
                // A column whose format came out empty is not in the table and falls back to 15,
                // the general format.
                number(r, c, xfOfFormat.value(ExcelNumberFormat(table.Columns[c].DisplayFormat), 15), NumberOf(v));
            } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                const QDateTime d = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                if (d.date() < QDate(1900, 1, 1)) {
                    label(r, c, 15, CellText(table.Columns[c], v)); // no serial number reaches so far back
                    continue;
                }
                // The format counts a 29 February 1900 that never was: serial 60. Days before
                // it count from 31.12.1899, later ones from 30.12.1899.
                const QDate epoch = d.date() < QDate(1900, 3, 1) ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
                // So 28.02.1900 gives 59 and 01.03.1900 gives 61; 60 is never written. The time is
                // added as a fraction of a day, noon as 0.5.
                const double serial = epoch.daysTo(d.date()) + d.time().msecsSinceStartOfDay() / 86400000.0;
                number(r, c, d.time() == QTime(0, 0) ? 16 : 17, serial);
            } else if (v.typeId() == QMetaType::Bool) {
                label(r, c, 15, v.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nei"));
            } else {
                label(r, c, 15, v.toString());
            }
        }
    };
    // Row 0 holds the captions. After the loop r is the row just below the data, where the totals
    // go.
    int r = 1;
    for (const auto& values : table.Rows)
        writeRow(r++, values);
    if (!table.Totals.isEmpty())
        writeRow(r, table.Totals);
    {
        TBytes b;
        for (quint16 v : {0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0})
            b.U16(v);
        sheet.Record(0x023E, b.Data);
    }
    sheet.Record(0x000A, {});
    // The globals must come first, since sheetOffset counts from the start of the stream.
    QByteArray stream = globals.Data + sheet.Data;
    // The padding becomes part of the stream's recorded size, which keeps it in ordinary sectors;
    // it lies after the sheet's closing record.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    return stream;
}

// Marks used in the sector table in place of a next sector; they lie far above the sector numbers
// used here.
constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
constexpr int kSector = 512;

// An entry is 128 bytes, so the four written below fill one sector exactly.
QByteArray DirectoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    TBytes b;
    QString n = name.left(31);
    b.Utf16(n);
    b.Data.append(QByteArray(64 - b.Data.size(), '\0'));
    // The size is in bytes and includes the closing zero: "Workbook" gives (8 + 1) * 2 = 18. The
    // cut to 31 characters leaves room for that zero in the 64 bytes.
    b.U16(name.isEmpty() ? 0 : quint16((n.size() + 1) * 2));
    b.U8(type);
    b.U8(1); // black
    b.U32(kFree);
    b.U32(kFree);
    b.U32(child);
    b.Data.append(QByteArray(16 + 4 + 16, '\0')); // class id, state bits, times
    b.U32(start);
    b.U32(size);
    b.U32(0);
    return b.Data;
}

// Lays the file out as header, workbook sectors, one directory sector, FAT sectors and DIFAT
// sectors. Sector numbers start at 0 after the header, so the workbook begins at sector 0.
QByteArray CompoundFile(const QByteArray& workbook)
{
    const quint32 w = quint32((workbook.size() + kSector - 1) / kSector);
    quint32 fat = 1, difat = 0;
    // The FAT also has entries for its own sectors and the DIFAT's, so the counts are repeated
    // until they stop changing. With w = 126 the total is 128 and one FAT sector is enough; with w
    // = 127 it is 129, which asks for two, and the next round, at 130, confirms two.
    for (;;) {
        const quint32 total = w + 1 + fat + difat;
        const quint32 needFat = (total + 127) / 128;
        // The header has room for 109 FAT sector numbers; the 110th calls for the first DIFAT
        // sector, and the 237th for a second.
        const quint32 needDifat = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDifat == difat)
            break;
        fat = needFat;
        difat = needDifat;
    }
    const quint32 dirSector = w;
    const quint32 firstFat = w + 1;
    const quint32 firstDifat = firstFat + fat;
    std::vector<quint32> table(fat * 128, kFree);
    // Each entry names the sector that follows, and the last one ends the chain: eight sectors
    // give 1, 2, 3, 4, 5, 6, 7, kEnd.
    for (quint32 i = 0; i < w; ++i)
        table[i] = i + 1 < w ? i + 1 : kEnd;
    table[dirSector] = kEnd;
    for (quint32 i = 0; i < fat; ++i)
        table[firstFat + i] = kFatSect;
    for (quint32 i = 0; i < difat; ++i)
        table[firstDifat + i] = kDifSect;

    TBytes out;
    // Header.
    out.Data.append(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    out.Data.append(QByteArray(16, '\0'));
    out.U16(0x003E);
    out.U16(0x0003);
    out.U16(0xFFFE);
    // The sector size as a power of two: 2 to the 9th is 512, so this must follow kSector.
    out.U16(9);
    out.U16(6);
    out.Data.append(QByteArray(6, '\0'));
    out.U32(0);
    out.U32(fat);
    out.U32(dirSector);
    out.U32(0);
    out.U32(4096);
    out.U32(kEnd);
    out.U32(0);
    out.U32(difat ? firstDifat : kEnd);
    out.U32(difat);
    // These 109 numbers bring the header to exactly 512 bytes. Unused places must be marked free,
    // because 0 is a valid sector number.
    for (quint32 i = 0; i < 109; ++i)
        out.U32(i < fat ? firstFat + i : kFree);
    // Workbook sectors.
    QByteArray padded = workbook;
    // Fills the last sector; without it the directory would not begin on a sector boundary.
    padded.append(QByteArray(int(w * kSector) - workbook.size(), '\0'));
    out.Data.append(padded);
    // Directory: root, workbook, two empty entries.
    out.Data.append(DirectoryEntry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0));
    // This is entry 1, the one the root names as its child. The size is that of the stream before
    // the filling of the last sector.
    out.Data.append(DirectoryEntry(QStringLiteral("Workbook"), 2, kFree, 0, quint32(workbook.size())));
    out.Data.append(DirectoryEntry(QString(), 0, kFree, 0, 0));
    out.Data.append(DirectoryEntry(QString(), 0, kFree, 0, 0));
    // FAT sectors.
    for (quint32 v : table)
        out.U32(v);
    // DIFAT sectors: the FAT sectors after the first 109, 127 a sector and a link to the next.
    for (quint32 d = 0; d < difat; ++d) {
        for (quint32 i = 0; i < 127; ++i) {
            // The first DIFAT sector continues at FAT sector 109, the second at 236. With the
            // link, 128 numbers fill each sector.
            const quint32 index = 109 + d * 127 + i;
            out.U32(index < fat ? firstFat + index : kFree);
        }
        out.U32(d + 1 < difat ? firstDifat + d + 1 : kEnd);
    }
    return out.Data;
}

} // namespace

void WriteXls(const TExportTable& table, const QString& fileName)
{
    // The whole file is built in memory before anything is opened, so a table that is refused for
    // its size or a long text leaves the target untouched.
    const QByteArray bytes = CompoundFile(Workbook(table));
    QSaveFile f(fileName);
    // The tests run in order and stop at the first failure; a short write never reaches commit, so
    // an older file stays.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1: %2").arg(fileName, f.errorString()));
}

} // namespace ostrel::exporting
