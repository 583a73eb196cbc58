// A report layout: page, datasets and bands with their printable items, as data. Layouts
// are kept as readable, versioned text (the format is described in reportlayoutformat.h)
// in the database tables Formular (print forms) and Rapport (reports) and in files.
// Positions and sizes are millimetres from the top left of the band.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace ostrel::report {

struct TReportFont {
    QString Family = QStringLiteral("Arial");
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool operator==(const TReportFont&) const = default;
};

enum class TItemKind { Label, Field, Expression, Image, Line, Rect, Barcode };
enum class THAlign { Left, Center, Right };
enum class TVAlign { Top, Middle, Bottom };

struct TReportItem {
    TItemKind Kind = TItemKind::Label;
    QString Name;
    QRectF Rect; // mm within the band
    TReportFont Font;
    THAlign Align = THAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    int Rotation = 0;       // 0, 90, 180 or 270 degrees counter-clockwise
    bool WordWrap = false;
    QString Text;           // Label: the text
    QString Field;          // Field: "Dataset.Field" or a field of the band's dataset
    QString Expression;     // Expression: the expression
    // Barcode: its data is the expression when there is one, else the field, else Text.
    QString Symbology = QStringLiteral("code128"); // Barcode: a name of BarcodeSymbologies()
    bool ShowText = true;   // Barcode: the data printed under the bars
    QString Format;         // numbers and dates of Field and Expression
    QString PrintIf;        // expression; the item prints only when it is true
    // Image: "company" (the company logo the host supplies), "field:<Dataset.Field>" (the
    // picture's bytes, or for a text field the name of the picture's file) or
    // empty with the picture in ImageData (PNG or JPEG bytes).
    QString ImageSource;
    QByteArray ImageData;
    bool KeepAspect = true;
    // Image: scaled to the item's width with its aspect kept, however tall that makes it; when
    // it prints, the band's height follows it, keeping the room the layout gives below the item.
    bool FitWidth = false;
    double PenWidth = 0.2;  // Line and Rect, mm
    bool Enabled = true;
};

enum class TBandKind { Title, PageHeader, ColumnHeader, Detail, SubDetail, GroupHeader, GroupFooter, Summary, PageFooter };

struct TReportBand {
    TBandKind Kind = TBandKind::Detail;
    QString Name;
    double Height = 5; // mm
    QString DataSet;   // Detail and SubDetail: the dataset whose records it prints
    QString Master;    // SubDetail: the band it prints under; GroupHeader: the band it groups
    QString Expression; // GroupHeader: the group key; a new group begins when it changes
    QString Group;     // GroupFooter: its group header
    QString PrintIf;   // expression; the band prints only when it is true
    bool Enabled = true;
    bool NewPage = false; // begins a new page (group headers: every group after the first)
    // Detail and sub-detail: every second record of a page gets this background (RRGGBB in
    // hexadecimal), the first on each page white; empty: no shading.
    QString Shade;
    std::vector<TReportItem> Items;
};

struct TReportParamDef {
    QString Name;
    QString Type = QStringLiteral("string"); // string, integer, number, date, datetime
    QString Value;   // the layout's own value
    bool Prompt = false; // asked of the user before the report runs
};

struct TReportDataSetDef {
    QString Name;
    QString SQL;
    QString Master;        // dataset whose current record gives this one's parameters
    QStringList MasterFields;
    QList<TReportParamDef> Params;
};

enum class TPreviewZoom { FitToWindow, FitToWidth, Percent100 };

struct TReportLayout {
    int Version = 1;
    QString Title;
    QString PageSize = QStringLiteral("A4"); // A4, A5, A3, Letter
    bool Landscape = false;
    double MarginTop = 10, MarginBottom = 10, MarginLeft = 12.7, MarginRight = 12.7;
    bool PrintIfEmpty = true;
    bool FirstPageHeader = true; // the page header also on the first page
    bool LastPageFooter = true;  // the page footer also on the last page
    // What the report asks of its preview: thumbnails, search, and the zoom it opens with.
    bool PreviewThumbs = true;
    bool PreviewSearch = true;
    TPreviewZoom PreviewZoom = TPreviewZoom::FitToWindow;
    std::vector<TReportDataSetDef> DataSets;
    std::vector<TReportBand> Bands;

    TReportBand* FindBand(const QString& name);
    const TReportBand* FindBand(const QString& name) const;
    TReportItem* FindItem(const QString& name);
    // The paper in the layout's orientation, mm.
    QSizeF PaperSize() const;
};

QString BandKindName(TBandKind kind);

} // namespace ostrel::report
