/*
 * Turns a symbology name and a text into a zint symbol and paints the symbol's vector shapes with
 * QPainter. CheckBarcode and PaintBarcode take the same steps: find the table row, check the
 * length of EAN and UPC numbers, then let zint encode, so both judge data by the same rules. Each
 * call makes and frees its own symbol, and no symbol is kept between calls.
 */
#include "core/report/barcode.h"

#include "core/lazylibrary.h"

#include <QPainter>
#include <QRegularExpression>
#include <memory>
#include <zint.h>

namespace {
// zint is opened when the first barcode is drawn.
const ostrel::TLazyLibrary kZint(OSTREL_ZINT_SONAME, "Strekkoder");
namespace zint {
OSTREL_LAZY_FUNCTION(kZint, ZBarcode_Create)
OSTREL_LAZY_FUNCTION(kZint, ZBarcode_Delete)
OSTREL_LAZY_FUNCTION(kZint, ZBarcode_Encode_and_Buffer_Vector)
} // namespace zint
} // namespace

namespace ostrel::report {
namespace {

struct TSymbology {
    const char* Name;
    int Zint;
    bool Square;
};

// ean13 and ean8 share BARCODE_EANX, so the zint constant does not tell which one was asked for;
// CheckLength separates them by name.
const TSymbology kSymbologies[] = {
    {"ean13", BARCODE_EANX, false},      {"ean8", BARCODE_EANX, false},          {"upca", BARCODE_UPCA, false},
    {"code128", BARCODE_CODE128, false}, {"gs1-128", BARCODE_GS1_128, false},    {"code39", BARCODE_CODE39, false},
    {"itf14", BARCODE_ITF14, false},     {"interleaved2of5", BARCODE_C25INTER, false},
    {"ean14", BARCODE_EAN14, false},     {"qr", BARCODE_QRCODE, true},           {"datamatrix", BARCODE_DATAMATRIX, true},
};

// The pointer leads into the constant table, so it stays valid and is not freed by the caller;
// null means an unknown name.
const TSymbology* Find(const QString& name)
{
    for (const TSymbology& s : kSymbologies)
        if (name.compare(QLatin1String(s.Name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

struct TSymbolDeleter {
    void operator()(zint_symbol* s) const { zint::ZBarcode_Delete(s); }
};
using TSymbol = std::unique_ptr<zint_symbol, TSymbolDeleter>;

// The EAN lengths are checked here: zint takes 1 to 12 digits for either and pads them,
// which would print a different number than the one asked for.
QString CheckLength(const QString& name, const QString& data)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // a is the length without the check digit, b the length with it. For ean13, 12 digits leave
    // the last one to zint and 13 have it verified, while "123" is refused with "EAN13 må ha 12
    // eller 13 sifre (fikk «123»)".
    const auto need = [&](int a, int b) -> QString {
        if (!digits.match(data).hasMatch() || (data.size() != a && data.size() != b))
            return QStringLiteral("%1 må ha %2 eller %3 sifre (fikk «%4»)").arg(name.toUpper()).arg(a).arg(b).arg(data);
        return {};
    };
    // These compares mind the case, so callers pass the table's spelling and not the layout's:
    // "EAN13" would go past all three unchecked.
    if (name == QLatin1String("ean13"))
        return need(12, 13);
    if (name == QLatin1String("ean8"))
        return need(7, 8);
    if (name == QLatin1String("upca"))
        return need(11, 12);
    return {};
}

// error must not be null: it is written on each failure and left alone on success, which is how
// CheckBarcode gets its empty answer. The returned pointer owns the symbol, so a failed one is
// freed on the way out.
TSymbol Encode(const TSymbology& s, const QString& data, bool showText, QString* error)
{
    TSymbol symbol(zint::ZBarcode_Create());
    if (!symbol) {
        *error = QStringLiteral("Strekkoden kunne ikke lages");
        return nullptr;
    }
    symbol->symbology = s.Zint;
    symbol->show_hrt = showText ? 1 : 0;
    // Must match the toUtf8 below, or zint would read the two bytes of an "ø" as two characters.
    symbol->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    const int rc = zint::ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings, and such a symbol is still used as long as it has a
    // vector.
    if (rc >= ZINT_ERROR || !symbol->vector) {
        *error = rc == ZINT_ERROR_INVALID_CHECK ? QStringLiteral("feil kontrollsiffer i «%1»").arg(data)
                                                 : QStringLiteral("«%1» kan ikke vises som %2").arg(data, QString::fromLatin1(s.Name).toUpper());
        return nullptr;
    }
    return symbol;
}

} // namespace

QStringList BarcodeSymbologies()
{
    QStringList names;
    for (const TSymbology& s : kSymbologies)
        names << QString::fromLatin1(s.Name);
    return names;
}

bool IsBarcodeSymbology(const QString& name) { return Find(name) != nullptr; }

QString CheckBarcode(const QString& symbology, const QString& data)
{
    const TSymbology* s = Find(symbology);
    if (!s)
        return QStringLiteral("ukjent strekkodetype «%1»").arg(symbology);
    if (data.isEmpty())
        return QStringLiteral("strekkoden har ingen data");
    if (QString e = CheckLength(QString::fromLatin1(s->Name), data); !e.isEmpty())
        return e;
    QString error;
    Encode(*s, data, false, &error);
    return error;
}

void PaintBarcode(QPainter& painter, const QRectF& rect, const QString& symbology, const QString& data, bool showText,
                  const QFont& textFont)
{
    if (data.isEmpty() || rect.isEmpty())
        return;
    const TSymbology* s = Find(symbology);
    QString error = s ? CheckLength(QString::fromLatin1(s->Name), data) : QStringLiteral("ukjent strekkodetype «%1»").arg(symbology);
    // Encode runs only when error is empty, which also means s is not null here.
    TSymbol symbol = error.isEmpty() ? Encode(*s, data, showText, &error) : nullptr;
    painter.save();
    if (!symbol) {
        painter.setPen(Qt::black);
        painter.setFont(textFont);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("Ugyldig strekkode: %1").arg(error));
        painter.restore();
        return;
    }
    const zint_vector* v = symbol->vector;
    // Scales from zint's units to the painter's, one for each axis, so a one-dimensional code is
    // stretched to fill rect.
    double sx = rect.width() / v->width;
    double sy = rect.height() / v->height;
    QPointF origin = rect.topLeft();
    // The smaller scale wins and the spare room is split: a 100 x 100 symbol in a 300 x 200 rect
    // has scales 3 and 2, is drawn 200 x 200, and starts 50 in from the left.
    if (s->Square) {
        sx = sy = qMin(sx, sy);
        origin += QPointF((rect.width() - v->width * sx) / 2, (rect.height() - v->height * sy) / 2);
    }
    painter.setPen(Qt::NoPen);
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        painter.setBrush(r->colour == 8 ? Qt::white : Qt::black);
        painter.drawRect(QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy));
    }
    painter.setBrush(Qt::black);
    // Painted in list order, so a white circle covers the middle of a dark one that comes before
    // it.
    for (const zint_vector_circle* c = v->circles; c; c = c->next) {
        painter.setBrush(c->colour ? Qt::white : Qt::black);
        const double d = c->diameter * sx;
        painter.drawEllipse(QPointF(origin.x() + c->x * sx, origin.y() + c->y * sy), d / 2, d / 2);
    }
    painter.setBrush(Qt::black);
    for (const zint_vector_hexagon* h = v->hexagons; h; h = h->next) {
        const double rr = h->diameter * sx / 2;
        const QPointF c(origin.x() + h->x * sx, origin.y() + h->y * sy);
        QPolygonF p;
        for (int i = 0; i < 6; ++i) {
            // Corners lie 60 degrees apart starting at 30, so without rotation one corner points
            // straight down and one straight up.
            const double a = (60.0 * i + 30.0 + h->rotation) * M_PI / 180.0;
            p << c + QPointF(rr * std::cos(a), rr * std::sin(a));
        }
        painter.drawPolygon(p);
    }
    painter.setPen(Qt::black);
    for (const zint_vector_string* t = v->strings; t; t = t->next) {
        QFont f = textFont;
        // Qt refuses a pixel size of 0, which a very small barcode would otherwise give.
        f.setPixelSize(qMax(1, int(t->fsize * sy)));
        painter.setFont(f);
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(t->text), t->length);
        const double w = QFontMetricsF(f).horizontalAdvance(text);
        const double x = origin.x() + t->x * sx;
        // t->x is the left edge, the right edge or, for other values, the middle of the text: with
        // x 100 and a text 40 wide, drawing starts at 100, 60 or 80. The y given to drawText is
        // the baseline.
        const double left = t->halign == 1 ? x : t->halign == 2 ? x - w : x - w / 2;
        painter.drawText(QPointF(left, origin.y() + t->y * sy), text);
    }
    painter.restore();
}

} // namespace ostrel::report
