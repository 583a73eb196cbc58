/*
 * Builds small PDF files as bytes, with the offsets taken from the output as it grows. Bodies are
 * collected first under numbers counted from 1, and a body that must name objects made later is
 * added empty and filled in through Set. Save then writes them in number order, notes where each
 * one starts and derives the cross-reference data from those positions. HandMadeForm lays out a
 * one-page form this way, and its fixed references rely on the order of its first six objects.
 */
#include "handmadepdf.h"

#include <QMap>
#include <zlib.h>

#include <algorithm>

namespace ostrel::testing {

// The size passed to compress2 is the room in the buffer on the way in and the bytes used on the
// way out, so the buffer starts at zlib's upper bound and is cut afterwards.
QByteArray Deflate(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9);
    out.resize(qsizetype(size));
    return out;
}

int THandMadePdf::Add(const QByteArray& body)
{
    FBodies.push_back(body);
    return int(FBodies.size());
}

// The number must be one that Add has returned: object 1 lies at index 0, so 0 is not a valid
// number.
void THandMadePdf::Set(int num, const QByteArray& body)
{
    FBodies[std::size_t(num - 1)] = body;
}

QByteArray THandMadePdf::Save(TXrefKind kind, const QByteArray& trailerExtra) const
{
    QByteArray out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    const int count = int(FBodies.size());
    QMap<int, qint64> offsets;
    QMap<int, int> inStream; // object -> index in the object stream
    // Marks made by Compress count in the stream form alone; in the table form every body is
    // written as a plain object.
    const bool streams = kind == TXrefKind::Stream && !FCompressed.empty();
    for (int n = 1; n <= count; ++n) {
        if (streams && std::count(FCompressed.begin(), FCompressed.end(), n)) {
            // Numbers are visited in rising order, so this index equals the position at which the
            // loop over the map later packs the body.
            inStream.insert(n, int(inStream.size()));
            continue;
        }
        offsets[n] = out.size();
        out += QByteArray::number(n) + " 0 obj\n" + FBodies[std::size_t(n - 1)] + "\nendobj\n";
    }
    if (kind == TXrefKind::Table) {
        const qint64 xref = out.size();
        // Entry 0 heads the free list, hence one entry more than there are objects. An entry must
        // be exactly 20 bytes, which the ten padded digits and the two-byte line end give.
        out += "xref\n0 " + QByteArray::number(count + 1) + "\n0000000000 65535 f\r\n";
        for (int n = 1; n <= count; ++n)
            out += QByteArray::number(offsets[n]).rightJustified(10, '0') + " 00000 n\r\n";
        out += "trailer\n<< /Size " + QByteArray::number(count + 1) + " /Root 1 0 R " + trailerExtra + ">>\nstartxref\n" +
               QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }
    int objStm = 0;
    if (streams) {
        QByteArray head, body;
        for (auto it = inStream.begin(); it != inStream.end(); ++it) {
            // Each pair is an object number and its offset counted from /First, the end of this
            // head. If objects 1 and 3 are packed and the first body is 10 bytes, the head is "1 0
            // 3 11 " and /First is 9.
            head += QByteArray::number(it.key()) + ' ' + QByteArray::number(body.size()) + ' ';
            body += FBodies[std::size_t(it.key() - 1)] + '\n';
        }
        const QByteArray packed = Deflate(head + body);
        objStm = count + 1;
        offsets[objStm] = out.size();
        out += QByteArray::number(objStm) + " 0 obj\n<< /Type /ObjStm /N " + QByteArray::number(inStream.size()) + " /First " +
               QByteArray::number(head.size()) + " /Filter /FlateDecode /Length " + QByteArray::number(packed.size()) +
               " >>\nstream\n" + packed + "\nendstream\nendobj\n";
    }
    // The cross-reference stream lists itself too, so its number and offset must be known before
    // the rows are made. With 6 bodies and an object stream, that stream is 7, this one 8 and
    // /Size 9.
    const int self = streams ? count + 2 : count + 1;
    const qint64 xref = out.size();
    offsets[self] = xref;
    // Rows of type, 4-byte offset and 2-byte index, under the PNG "up" predictor.
    QByteArray rows, previous(7, '\0');
    for (int n = 0; n <= self; ++n) {
        QByteArray row(7, '\0');
        // Type 2 rows name the object stream and the index in it, type 1 rows a file offset, high
        // byte first: offset 4660 gives 0 0 18 52. Object 0 is in neither map and stays all zero,
        // a free entry.
        if (inStream.contains(n)) {
            row[0] = 2;
            for (int b = 0; b < 4; ++b)
                row[1 + b] = char((objStm >> (8 * (3 - b))) & 0xff);
            row[6] = char(inStream[n]);
        } else if (offsets.contains(n)) {
            row[0] = 1;
            for (int b = 0; b < 4; ++b)
                row[1 + b] = char((offsets[n] >> (8 * (3 - b))) & 0xff);
        }
        // The leading 2 is the PNG tag for "up"; it is not counted in /Columns 7. Differences wrap
        // at 256, so 5 below 250 is stored as 11.
        rows += char(2);
        for (int i = 0; i < 7; ++i)
            rows += char(uchar(row[i]) - uchar(previous[i]));
        // The plain row is kept, not its differences, because a reader adds to the row it has
        // already decoded.
        previous = row;
    }
    const QByteArray packed = Deflate(rows);
    out += QByteArray::number(self) + " 0 obj\n<< /Type /XRef /Size " + QByteArray::number(self + 1) +
           " /W [1 4 2] /Root 1 0 R /Filter /FlateDecode /DecodeParms << /Columns 7 /Predictor 12 >> " + trailerExtra +
           "/Length " + QByteArray::number(packed.size()) + " >>\nstream\n" + packed + "\nendstream\nendobj\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

namespace {
// A PDF rectangle is lower left, then upper right. As y runs upwards here, top() is the lower
// edge: x 20, y 100, width 80, height 15 gives [20 100 100 115].
QByteArray Rect(const QRectF& r)
{
    return '[' + QByteArray::number(r.left()) + ' ' + QByteArray::number(r.top()) + ' ' + QByteArray::number(r.right()) + ' ' +
           QByteArray::number(r.bottom()) + ']';
}
} // namespace

QByteArray HandMadeForm(const std::vector<THandField>& fields, TXrefKind kind, const QByteArray& trailerExtra)
{
    THandMadePdf pdf;
    // The catalog must come first, since Save writes /Root 1 0 R. The literal references below
    // likewise expect pages 2, page 3, form 4, font 5 and page content 6.
    const int catalog = pdf.Add({});
    const int pages = pdf.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    const int page = pdf.Add({});
    const int acro = pdf.Add({});
    const int font = pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const QByteArray text = "BT /F1 14 Tf 20 180 Td (Vaskemal) Tj ET";
    if (kind == TXrefKind::Stream) {
        const QByteArray packed = Deflate(text);
        pdf.Add("<< /Filter /FlateDecode /Length " + QByteArray::number(packed.size()) + " >>\nstream\n" + packed + "\nendstream");
    } else
        pdf.Add("<< /Length " + QByteArray::number(text.size()) + " >>\nstream\n" + text + "\nendstream");
    QByteArray top, annots;
    QMap<QByteArray, int> parents;
    QMap<QByteArray, QByteArray> kidsOf;
    // The page content, object 6, is left out because a stream may not lie inside an object
    // stream.
    std::vector<int> compress{catalog, pages, page, acro, font};
    for (const THandField& f : fields) {
        if (f.Parent.isEmpty()) {
            const int n = pdf.Add("<< /Type /Annot /Subtype /Widget /F 4 /FT /Tx /T (" + f.Name + ") /Rect " + Rect(f.Rect) +
                                  " /P 3 0 R >>");
            top += QByteArray::number(n) + " 0 R ";
            annots += QByteArray::number(n) + " 0 R ";
            compress.push_back(n);
            continue;
        }
        // A parent gets its number at its first field and is listed once among the form's top
        // fields, however many kids follow.
        if (!parents.contains(f.Parent)) {
            const int p = pdf.Add({});
            parents.insert(f.Parent, p);
            top += QByteArray::number(p) + " 0 R ";
            compress.push_back(p);
        }
        const int p = parents[f.Parent];
        // Field and widget refer to each other, so the field's number is reserved before the
        // widget is written. With one parent and two kids, the parent is 7, the fields 8 and 10
        // and the widgets 9 and 11.
        const int field = pdf.Add({});
        kidsOf[f.Parent] += QByteArray::number(field) + " 0 R ";
        const int widget = pdf.Add("<< /Type /Annot /Subtype /Widget /F 4 /Parent " + QByteArray::number(field) + " 0 R /Rect " +
                                   Rect(f.Rect) + " /P 3 0 R >>");
        pdf.Set(field, "<< /T (" + f.Name + ") /Parent " + QByteArray::number(p) + " 0 R /Kids [" + QByteArray::number(widget) +
                           " 0 R] >>");
        annots += QByteArray::number(widget) + " 0 R ";
        compress.push_back(field);
        compress.push_back(widget);
    }
    // Parents are written after the loop, when their lists of kids are complete.
    for (auto it = parents.begin(); it != parents.end(); ++it)
        pdf.Set(it.value(), "<< /T (" + it.key() + ") /FT /Tx /Kids [" + kidsOf[it.key()] + "] >>");
    pdf.Set(catalog, "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>");
    pdf.Set(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> /Contents 6 0 R "
                  "/Annots [" + annots + "] >>");
    pdf.Set(acro, "<< /Fields [" + top + "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 5 0 R >> >> >>");
    (void)pages;
    for (const int n : compress)
        pdf.Compress(n);
    return pdf.Save(kind, trailerExtra);
}

} // namespace ostrel::testing
