// A prepared report: its pages as lists of drawing operations in millimetres, ready to be
// drawn on any device: a PDF file, a printer, PNG pictures or the preview window. The
// total page count is known only here, so texts that show it are completed when drawn.
#pragma once

#include "core/report/reportlayout.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;
class QPrinter;

namespace ostrel::report {

struct TDrawOp {
    enum Kind : quint8 { Text, Line, Rect, Image, Barcode } kind = Text;
    bool showText = true; // Barcode: the human-readable text under the bars
    qint16 rotation = 0;
    int flags = 0;      // Qt alignment and wrapping of texts
    int font = 0;       // index into the document's fonts
    int image = -1;     // index into the document's pictures
    double pen = 0.2;   // mm
    quint32 fill = 0;   // Rect: a filled background of this colour (0xAARRGGBB) and no frame when not 0
    QRectF rect;        // mm on the page; a line goes from its top left to its bottom right
    QString text;       // Barcode: the data
    QString symbology;  // Barcode
};

struct TReportPage {
    std::vector<TDrawOp> Ops;
};

class TReportDocument {
public:
    QString Title;
    QSizeF PaperSize{210, 297}; // mm
    bool Landscape = false;
    // What the report asks of its preview (from the layout).
    bool PreviewThumbs = true;
    bool PreviewSearch = true;
    TPreviewZoom PreviewZoom = TPreviewZoom::FitToWindow;
    std::vector<TReportPage> Pages;
    std::vector<TReportFont> Fonts;
    std::vector<QImage> Images;

    int PageCount() const { return int(Pages.size()); }
    int FontIndex(const TReportFont& font); // adds the font when new

    // Draws one page (0-based) on a painter whose device has dpi dots per inch both ways.
    void PaintPage(QPainter& painter, int page, double dpi) const;
    // One page as a white picture at dpi.
    QImage PageImage(int page, double dpi) const;

    // Raise Exception with a Norwegian message when the file cannot be written.
    void SaveToPdf(const QString& fileName) const;
    // Writes <base>-1.png, <base>-2.png, ... (the extension of fileName is replaced); returns them.
    QStringList SaveToPng(const QString& fileName, double dpi) const;
    // All pages, or pages from..to (1-based) when given, on a printer that has been set up.
    void Print(QPrinter& printer, int fromPage = 0, int toPage = 0) const;
    // The text of a page as drawn, one operation a line (for searches and tests).
    QString PageText(int page) const;
    // The boxes (mm) of the texts of a page that hold the text as one unbroken part; a text
    // drawn in several pieces is not found.
    std::vector<QRectF> FindText(int page, const QString& text, Qt::CaseSensitivity cs) const;
};

} // namespace ostrel::report
