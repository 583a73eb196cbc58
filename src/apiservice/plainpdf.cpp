/*
 * Cuts the lines into pages, turns each page into a content stream of text operators and writes
 * the PDF objects around them by hand. An object's number is its place in the object list plus
 * one, and references are written before their targets exist, so the order of the appends must
 * match the computed numbers. Offsets are taken while the bytes are appended, which is why the
 * cross-reference table comes after the objects.
 */
#include "plainpdf.h"

#include <QList>

namespace {

// At 12 pt a row, 60 rows end at y = 776 - 59 * 12 = 68 on a titled page and at 92 on the others.
// Above 65 the titled page runs off its lower edge.
constexpr int kLinesPerPage = 60;

// A PDF string literal in the font's encoding (Latin-1, the WinAnsi range we use).
QByteArray PdfString(const QString& text)
{
    QByteArray out("(");
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        const char c = u < 32 ? ' ' : (u > 255 ? '?' : char(u));
        // Unescaped, these would end or distort the literal: a(b) is written as (a\(b\)).
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        out += c;
    }
    out += ')';
    return out;
}

QByteArray PageContent(const QString& title, const QStringList& lines)
{
    QByteArray s("BT\n");
    int y = 800;
    if (!title.isEmpty()) {
        s += "/F2 14 Tf 50 " + QByteArray::number(y) + " Td " + PdfString(title) + " Tj\n";
        // Td moves relative to the start of the current line, so the first row lands at 800 - 24 =
        // 776. TL sets the step that T* takes after each row.
        s += "/F1 10 Tf 0 -24 Td 12 TL\n";
    } else {
        s += "/F1 10 Tf 50 " + QByteArray::number(y) + " Td 12 TL\n";
    }
    for (const QString& line : lines)
        s += PdfString(line) + " Tj T*\n";
    s += "ET\n";
    return s;
}

} // namespace

QByteArray PlainTextPdf(const QString& title, const QStringList& lines)
{
    QList<QStringList> pages;
    for (qsizetype i = 0; i < lines.size(); i += kLinesPerPage)
        pages << lines.mid(i, kLinesPerPage);
    // Without lines there is still one page, which carries the title.
    if (pages.isEmpty())
        pages << QStringList();

    // Objects: 1 catalog, 2 page tree, 3 and 4 fonts, then a page and its content per page.
    QList<QByteArray> objects;
    QByteArray kids;
    // Page p is object 5 + 2p and its content 6 + 2p: the third page (p = 2) is 9 with content 10.
    for (qsizetype p = 0; p < pages.size(); ++p)
        kids += QByteArray::number(5 + 2 * p) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pages.size()) + " >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QByteArray content = PageContent(p == 0 ? title : QString(), pages[p]);
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> "
                   "/Contents " +
                       QByteArray::number(6 + 2 * p) + " 0 R >>";
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
    }

    QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset has to be read before the object is appended.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // A cross-reference entry must be exactly 20 bytes, hence the ten padded digits and the space
    // before the line feed.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}
