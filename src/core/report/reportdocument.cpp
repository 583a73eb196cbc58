#include "core/report/reportdocument.h"

#include "core/exception.h"
#include "core/report/barcode.h"
#include "core/report/reportexpression.h"

#include <QColor>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <vector>

namespace ostrel::report {

int TReportDocument::FontIndex(const TReportFont& font)
{
    for (size_t i = 0; i < Fonts.size(); ++i)
        if (Fonts[i] == font)
            return int(i);
    Fonts.push_back(font);
    return int(Fonts.size() - 1);
}

void TReportDocument::PaintPage(QPainter& painter, int page, double dpi) const
{
    if (page < 0 || page >= PageCount())
        return;
    const double k = dpi / 25.4;
    const auto px = [k](const QRectF& r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    std::vector<QFont> fonts;
    fonts.reserve(Fonts.size());
    for (const TReportFont& f : Fonts) {
        QFont q(f.Family);
        q.setPointSizeF(f.Size);
        q.setBold(f.Bold);
        q.setItalic(f.Italic);
        q.setUnderline(f.Underline);
        fonts.push_back(q);
    }
    const QString pageCount = QString::number(PageCount());
    const QChar marker = TotalPageCountMarker();
    int currentFont = -1;
    QPen pen(Qt::black);
    painter.setPen(pen);
    for (const TDrawOp& op : Pages[size_t(page)].Ops) {
        switch (op.kind) {
        case TDrawOp::Text: {
            if (op.font != currentFont) {
                painter.setFont(fonts[size_t(op.font)]);
                currentFont = op.font;
            }
            const QString text = op.text.contains(marker) ? QString(op.text).replace(marker, pageCount) : op.text;
            if (op.rotation == 0) {
                painter.drawText(px(op.rect), op.flags, text);
                break;
            }
            // Rotated text turns about the centre of its box, which keeps its place on the page.
            const QRectF r = px(op.rect);
            painter.save();
            painter.translate(r.center());
            painter.rotate(-op.rotation);
            const bool sideways = op.rotation == 90 || op.rotation == 270;
            const QSizeF s = sideways ? r.size().transposed() : r.size();
            painter.drawText(QRectF(QPointF(-s.width() / 2, -s.height() / 2), s), op.flags, text);
            painter.restore();
            break;
        }
        case TDrawOp::Line:
        case TDrawOp::Rect: {
            pen.setWidthF(op.pen * k);
            painter.setPen(pen);
            const QRectF r = px(op.rect);
            if (op.kind == TDrawOp::Line)
                painter.drawLine(r.topLeft(), r.bottomRight());
            else if (op.fill != 0)
                painter.fillRect(r, QColor::fromRgba(op.fill));
            else
                painter.drawRect(r);
            break;
        }
        case TDrawOp::Image:
            if (op.image >= 0 && op.image < int(Images.size()))
                painter.drawImage(px(op.rect), Images[size_t(op.image)]);
            break;
        case TDrawOp::Barcode:
            PaintBarcode(painter, px(op.rect), op.symbology, op.text, op.showText, fonts[size_t(op.font)]);
            painter.setPen(pen);
            currentFont = -1;
            break;
        }
    }
}

QImage TReportDocument::PageImage(int page, double dpi) const
{
    const double k = dpi / 25.4;
    QImage image(qMax(1, qRound(PaperSize.width() * k)), qMax(1, qRound(PaperSize.height() * k)), QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PaintPage(painter, page, dpi);
    return image;
}

void TReportDocument::SaveToPdf(const QString& fileName) const
{
    QPdfWriter writer(fileName);
    writer.setTitle(Title);
    writer.setCreator(QStringLiteral("Ostrel"));
    writer.setPageLayout(QPageLayout(QPageSize(Landscape ? PaperSize.transposed() : PaperSize, QPageSize::Millimeter),
                                     Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    const int dpi = 600;
    writer.setResolution(dpi);
    QPainter painter;
    if (!painter.begin(&writer))
        throw Exception(QStringLiteral("Klarte ikke å skrive PDF-filen %1").arg(fileName));
    for (int i = 0; i < PageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        PaintPage(painter, i, dpi);
    }
    if (!painter.end())
        throw Exception(QStringLiteral("Klarte ikke å skrive PDF-filen %1").arg(fileName));
}

QStringList TReportDocument::SaveToPng(const QString& fileName, double dpi) const
{
    const QFileInfo info(fileName);
    const QString base = info.path() + u'/' + info.completeBaseName();
    QStringList files;
    for (int i = 0; i < PageCount(); ++i) {
        const QString name = QStringLiteral("%1-%2.png").arg(base).arg(i + 1);
        if (!PageImage(i, dpi).save(name, "PNG"))
            throw Exception(QStringLiteral("Klarte ikke å skrive bildefilen %1").arg(name));
        files << name;
    }
    return files;
}

void TReportDocument::Print(QPrinter& printer, int fromPage, int toPage) const
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(Landscape ? PaperSize.transposed() : PaperSize, QPageSize::Millimeter),
                                      Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    if (printer.docName().isEmpty())
        printer.setDocName(Title);
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? qMin(toPage, PageCount()) - 1 : PageCount() - 1;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("Klarte ikke å skrive ut på %1").arg(printer.printerName()));
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        PaintPage(painter, i, printer.resolution());
    }
    painter.end();
}

QString TReportDocument::PageText(int page) const
{
    QStringList lines;
    if (page < 0 || page >= PageCount())
        return {};
    const QString count = QString::number(PageCount());
    for (const TDrawOp& op : Pages[size_t(page)].Ops)
        if (op.kind == TDrawOp::Text)
            lines << QString(op.text).replace(TotalPageCountMarker(), count);
        else if (op.kind == TDrawOp::Barcode)
            lines << op.text;
    return lines.join(u'\n');
}

std::vector<QRectF> TReportDocument::FindText(int page, const QString& text, Qt::CaseSensitivity cs) const
{
    std::vector<QRectF> found;
    if (page < 0 || page >= PageCount() || text.isEmpty())
        return found;
    const QString count = QString::number(PageCount());
    for (const TDrawOp& op : Pages[size_t(page)].Ops)
        if (op.kind == TDrawOp::Text && QString(op.text).replace(TotalPageCountMarker(), count).contains(text, cs))
            found.push_back(op.rect);
    return found;
}

} // namespace ostrel::report
