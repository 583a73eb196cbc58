/*
 * Turns a laid-out report document into a file whose format follows from the suffix of the file
 * name. ExportDocument picks the format and passes the document to one writer. PDF, HTML and
 * pictures keep the printed positions, while text, RTF and XLS are built from PageLines, which
 * regroups the placed texts into reading lines. The HTML writer and PageLines put in the page
 * count through ResolvedText. Failures to write text, RTF, HTML and picture files are raised as
 * Exception. The document is only read, never changed.
 */
#include "core/report/reportexport.h"

#include "core/exception.h"
#include "core/export/exporttable.h"
#include "core/report/reportexpression.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace ostrel::report {

namespace {

// Suffixes are lower case and parted by one blank, because ExportFormatOf splits on the blank and
// compares with a lower-cased suffix.
struct TFormatDef {
    TExportFormat Format;
    const char* Suffixes; // the first is the one the filter shows
    const char* Filter;
};

// The order here is the order of the choices in the filter. A new format needs a row here and a
// case in ExportDocument as well.
const TFormatDef kFormats[] = {
    {TExportFormat::Pdf, "pdf", "PDF-filer (*.pdf)"},
    {TExportFormat::Rtf, "rtf", "RTF-dokumenter (*.rtf)"},
    {TExportFormat::Html, "htm html", "HTML-dokumenter (*.htm)"},
    {TExportFormat::Text, "txt", "Tekstdokumenter (*.txt)"},
    {TExportFormat::Xls, "xls", "Excel-arbeidsbøker (*.xls)"},
    {TExportFormat::Jpeg, "jpg jpeg", "JPEG-bilder (*.jpg)"},
    {TExportFormat::Png, "png", "PNG-bilder (*.png)"},
};

// The page count may be missing from a drawn text, which then holds a marker in its place. The
// marker is replaced in a copy here, so whoever writes op.text must go through this function or
// the marker ends up in the output.
QString ResolvedText(const TReportDocument& document, const TDrawOp& op)
{
    return op.text.contains(TotalPageCountMarker()) ? QString(op.text).replace(TotalPageCountMarker(), QString::number(document.PageCount()))
                                                    : op.text;
}

void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and puts it in place of the target at commit. When a
    // write fails, an existing file of that name is left as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1: %2").arg(fileName, file.errorString()));
}

// Plain text: the lines of each page, their texts separated by two blanks; pages separated
// by a form feed.
QByteArray PlainText(const TReportDocument& document)
{
    QStringList pages;
    for (int p = 0; p < document.PageCount(); ++p) {
        QStringList lines;
        for (const QStringList& line : PageLines(document, p))
            lines << line.join(QStringLiteral("  "));
        pages << lines.join(QStringLiteral("\r\n"));
    }
    // Two pages A and B become A, CR LF, form feed, B, CR LF. A document without pages gives just
    // the last line end.
    return pages.join(QStringLiteral("\r\n\f")).toUtf8() + "\r\n";
}

QString HtmlEscaped(const QString& text)
{
    // Escaping must come first: the other way round, the br tags would themselves be escaped and
    // show up as text.
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

// A web page: every page a box of the paper's size with its texts, lines, boxes and pictures
// where they are printed.
QByteArray Html(const TReportDocument& document)
{
    const auto mm = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); };
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                 "<style>div.side{position:relative;border:1px solid #888;margin:8px auto;"
                                 "page-break-after:always;background:#fff}div.side *{position:absolute;margin:0}"
                                 "span{white-space:pre-wrap;overflow:hidden}</style></head><body>\n")
                      .arg(HtmlEscaped(document.Title));
    for (int p = 0; p < document.PageCount(); ++p) {
        out += QStringLiteral("<div class=\"side\" style=\"width:%1;height:%2\">\n").arg(mm(document.PaperSize.width()), mm(document.PaperSize.height()));
        // Ops are written in drawing order, so a later one covers an earlier one, as in print.
        // Their positions count from the page's corner because the page box is the positioned
        // parent.
        for (const TDrawOp& op : document.Pages[size_t(p)].Ops) {
            const QRectF r = op.rect;
            switch (op.kind) {
            case TDrawOp::Text: {
                const TReportFont& f = document.Fonts[size_t(op.font)];
                const QString align = (op.flags & Qt::AlignRight) ? QStringLiteral("right")
                                      : (op.flags & Qt::AlignHCenter) ? QStringLiteral("center")
                                                                      : QStringLiteral("left");
                // The first arg call fills the nine lowest markers in one pass. The printed text
                // goes in last, by a call of its own, so a percent sign followed by a digit in it
                // is not taken for a marker.
                out += QStringLiteral("<span style=\"left:%1;top:%2;width:%3;height:%4;font-family:'%5';font-size:%6pt;"
                                      "font-weight:%7;font-style:%8;text-align:%9\">%10</span>\n")
                           .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()), HtmlEscaped(f.Family),
                                QString::number(f.Size), f.Bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                                f.Italic ? QStringLiteral("italic") : QStringLiteral("normal"), align)
                           .arg(HtmlEscaped(ResolvedText(document, op)));
                break;
            }
            case TDrawOp::Line: {
                // A line may run upwards or to the left, giving a rect of negative size, which an
                // svg box can't have. The box is normalized and the ends are set relative to it:
                // from (10,20) to (30,5) gives a box at (10,5) of 20 x 15 and a line from (0,15)
                // to (20,0). A level line has height 0, hence the minimum of 0.1.
                const QRectF n = r.normalized();
                out += QStringLiteral("<svg style=\"left:%1;top:%2;width:%3;height:%4;overflow:visible\">"
                                      "<line x1=\"%5\" y1=\"%6\" x2=\"%7\" y2=\"%8\" stroke=\"black\" stroke-width=\"%9\"/></svg>\n")
                           .arg(mm(n.x()), mm(n.y()), mm(std::max(n.width(), 0.1)), mm(std::max(n.height(), 0.1)),
                                mm(r.left() - n.x()), mm(r.top() - n.y()), mm(r.right() - n.x()), mm(r.bottom() - n.y()))
                           .arg(mm(op.pen));
                break;
            }
            case TDrawOp::Rect:
                // Fill 0 means an outline drawn with the pen; other values give a filled box
                // without a border. The mask drops the top byte, and the padding keeps six digits:
                // 0xFF00FF00 becomes 00ff00.
                if (op.fill != 0)
                    out += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;background:#%5\"></div>\n")
                               .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()),
                                    QStringLiteral("%1").arg(op.fill & 0xFFFFFFu, 6, 16, QLatin1Char('0')));
                else
                    out += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;border:%5 solid black;box-sizing:border-box\"></div>\n")
                               .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()), mm(op.pen));
                break;
            case TDrawOp::Image: {
                // An index outside Images prints nothing; the break leaves the switch and the page
                // goes on.
                if (op.image < 0 || op.image >= int(document.Images.size()))
                    break;
                // The picture is embedded as base64 PNG, so the page needs no files beside it.
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                document.Images[size_t(op.image)].save(&buffer, "PNG");
                out += QStringLiteral("<img style=\"left:%1;top:%2;width:%3;height:%4\" alt=\"\" src=\"data:image/png;base64,%5\">\n")
                           .arg(mm(r.x()), mm(r.y()), mm(r.width()), mm(r.height()), QString::fromLatin1(png.toBase64()));
                break;
            }
            }
        }
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return out.toUtf8();
}

// Rich text: the lines of each page, their texts separated by tabs, a page break between pages.
QByteArray Rtf(const TReportDocument& document)
{
    const auto escaped = [](const QString& text) {
        QByteArray out;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (u == '\\' || u == '{' || u == '}')
                out += '\\' + QByteArray(1, char(u));
            else if (u == '\n')
                out += "\\line ";
            else if (u >= 32 && u < 128)
                out += char(u);
            else if (u >= 32)
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
        return out;
    };
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\n";
    for (int p = 0; p < document.PageCount(); ++p) {
        // The break comes before each page but the first, so no empty page follows the last.
        if (p > 0)
            out += "\\page\n";
        for (const QStringList& line : PageLines(document, p)) {
            QByteArrayList cells;
            for (const QString& cell : line)
                cells << escaped(cell);
            out += cells.join("\\tab ") + "\\par\n";
        }
    }
    out += "}\n";
    return out;
}

// Puts the lines of all pages below each other in one table. A cell's column is its place within
// its line, not its position on paper, so a text left out moves the later ones to the left. Values
// are stored as strings, numbers too.
void Xls(const TReportDocument& document, const QString& fileName)
{
    ostrel::exporting::TExportTable table;
    table.Title = document.Title;
    int columns = 1;
    for (int p = 0; p < document.PageCount(); ++p)
        for (const QStringList& line : PageLines(document, p)) {
            QVector<QVariant> row;
            for (const QString& cell : line)
                row << cell;
            columns = std::max(columns, int(row.size()));
            table.Rows.push_back(row);
        }
    // An xls sheet holds at most 256 columns. Rows are then brought to one width: with lines of 3
    // and 5 texts the shorter row gets two empty cells, and texts beyond column 256 are cut off.
    columns = std::min(columns, 256);
    for (auto& row : table.Rows)
        row.resize(columns);
    for (int c = 0; c < columns; ++c)
        table.Columns << ostrel::exporting::TExportColumn{.Caption = QString()};
    ostrel::exporting::WriteXls(table, fileName);
}

// Writes one picture per page and returns the names in page order. The suffix given by the user is
// replaced by the format's own, so rapport.jpeg is written as rapport.jpg. If a page fails, the
// files already written remain.
QStringList Pictures(const TReportDocument& document, const QString& fileName, const char* format, const QString& suffix)
{
    const QFileInfo info(fileName);
    const QString base = info.path() + u'/' + info.completeBaseName();
    QStringList files;
    for (int i = 0; i < document.PageCount(); ++i) {
        // One page keeps the plain name; three pages of rapport.png become rapport-1.png,
        // rapport-2.png and rapport-3.png, and no rapport.png is written.
        const QString name = document.PageCount() == 1 ? base + u'.' + suffix : QStringLiteral("%1-%2.%3").arg(base).arg(i + 1).arg(suffix);
        if (!document.PageImage(i, 150).save(name, format, 90))
            throw Exception(QStringLiteral("Klarte ikke å skrive bildefilen %1").arg(name));
        files << name;
    }
    return files;
}

} // namespace

QString ExportFilter()
{
    QStringList filters;
    for (const TFormatDef& f : kFormats)
        filters << QString::fromLatin1(f.Filter);
    // Two semicolons are what Qt's file dialogs expect between filters.
    return filters.join(QStringLiteral(";;"));
}

// Case doesn't matter: Rapport.HTML gives Html. An unknown suffix such as docx gives nullopt,
// which ExportDocument turns into an exception.
std::optional<TExportFormat> ExportFormatOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Must agree with WithDefaultExtension, which adds .pdf to such a name.
    if (suffix.isEmpty())
        return TExportFormat::Pdf;
    for (const TFormatDef& f : kFormats)
        if (QString::fromLatin1(f.Suffixes).split(u' ').contains(suffix))
            return f.Format;
    return std::nullopt;
}

QString WithDefaultExtension(const QString& fileName)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".pdf") : fileName;
}

// Returns the files actually written, which for pictures can be several, or none for a document
// without pages, under names other than the one passed in.
QStringList ExportDocument(const TReportDocument& document, const QString& fileName)
{
    const std::optional<TExportFormat> format = ExportFormatOf(fileName);
    // Checked before any writer runs, so a name with an unknown suffix leaves no file behind.
    if (!format)
        throw Exception(QStringLiteral("Rapporten kan ikke lagres som .%1-fil. Velg en av filtypene i listen.").arg(QFileInfo(fileName).suffix()));
    const QString file = WithDefaultExtension(fileName);
    switch (*format) {
    case TExportFormat::Pdf:
        document.SaveToPdf(file);
        break;
    case TExportFormat::Rtf:
        WriteBytes(file, Rtf(document));
        break;
    case TExportFormat::Html:
        WriteBytes(file, Html(document));
        break;
    case TExportFormat::Text:
        WriteBytes(file, PlainText(document));
        break;
    case TExportFormat::Xls:
        Xls(document, file);
        break;
    case TExportFormat::Jpeg:
        return Pictures(document, file, "JPG", QStringLiteral("jpg"));
    case TExportFormat::Png:
        return Pictures(document, file, "PNG", QStringLiteral("png"));
    }
    return {file};
}

// Rebuilds reading lines from texts placed freely on the page, top to bottom and left to right.
// Blank texts are skipped, and a page index out of range gives an empty list.
QList<QStringList> PageLines(const TReportDocument& document, int page)
{
    if (page < 0 || page >= document.PageCount())
        return {};
    std::vector<const TDrawOp*> texts;
    for (const TDrawOp& op : document.Pages[size_t(page)].Ops)
        if (op.kind == TDrawOp::Text && !op.text.trimmed().isEmpty())
            texts.push_back(&op);
    // Centres are compared rather than tops, so a small and a large font set side by side still
    // meet on one line.
    std::stable_sort(texts.begin(), texts.end(), [](const TDrawOp* a, const TDrawOp* b) { return a->rect.center().y() < b->rect.center().y(); });
    QList<QStringList> lines;
    size_t i = 0;
    while (i < texts.size()) {
        // The distance is measured from the topmost text of the line, not from the previous one,
        // so a line can't creep downwards. Centres 10.0, 11.2 and 11.8 give two lines, since 11.8
        // is 1.8 below the first. The first text is at distance 0 from itself, so each round takes
        // at least one and the loop ends.
        const double top = texts[i]->rect.center().y();
        size_t end = i;
        while (end < texts.size() && texts[end]->rect.center().y() - top <= 1.5)
            ++end;
        std::vector<const TDrawOp*> line(texts.begin() + std::ptrdiff_t(i), texts.begin() + std::ptrdiff_t(end));
        // The first sort left the texts by height, so each line has to be ordered again by left
        // edge.
        std::stable_sort(line.begin(), line.end(), [](const TDrawOp* a, const TDrawOp* b) { return a->rect.left() < b->rect.left(); });
        QStringList cells;
        for (const TDrawOp* op : line)
            cells << ResolvedText(document, *op).trimmed();
        lines << cells;
        i = end;
    }
    return lines;
}

} // namespace ostrel::report
