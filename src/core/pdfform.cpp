#include "pdfform.h"

#include "utilities.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace ostrel::pdf {

namespace {

using K = TPdfObject::Kind;
constexpr qint64 kMaxFile = 200 * 1024 * 1024;
const QByteArray kFontName = "OstrelHelv";

// Helvetica's advance widths (per 1000 units of the font size) of the printable ASCII codes.
constexpr short kAsciiWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, 556, 556, 556, 556, 556, 556, 556, 556,
    556, 556, 278, 278, 584, 584, 584, 556, 1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, 333, 556, 556, 500, 556, 556, 278, 556,
    556, 222, 222, 500, 222, 833, 556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};

int GlyphWidth(uchar code)
{
    if (code >= 32 && code <= 126)
        return kAsciiWidths[code - 32];
    switch (code) {
    case 0xc5: return 667; // Å
    case 0xc6: return 1000; // Æ
    case 0xd8: return 778; // Ø
    case 0xe6: return 889; // æ
    case 0xf8: return 611; // ø
    default: return code >= 0xc0 && code < 0xe0 ? 722 : 556;
    }
}

// The text in the appearance font's encoding; what it lacks, and a control character,
// becomes "?".
QByteArray WinAnsi(const QString& text)
{
    QByteArray out = EncodeWindows1252(text);
    for (char& b : out)
        if (uchar(b) < 0x20 || uchar(b) == 0x7f)
            b = '?';
    return out;
}

double TextWidth(const QByteArray& ansi, double size)
{
    double units = 0;
    for (const char c : ansi)
        units += GlyphWidth(uchar(c));
    return units * size / 1000.0;
}

QByteArray Num(double v)
{
    return SerializePdfObject(TPdfObject::Real(std::round(v * 1000.0) / 1000.0));
}

bool IsNumberToken(const QByteArray& t)
{
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

} // namespace

QByteArray PdfTextString(const QString& text)
{
    const bool single = std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x20 && u < 0x7f) || (u >= 0xa1 && u <= 0xff && u != 0xad) || u == '\t' || u == '\n' || u == '\r';
    });
    if (single)
        return text.toLatin1();
    QByteArray out("\xfe\xff", 2);
    for (const QChar c : text) {
        out += char(c.unicode() >> 8);
        out += char(c.unicode() & 0xff);
    }
    return out;
}

QString PdfTextFromBytes(const QByteArray& bytes)
{
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xfe && uchar(bytes[1]) == 0xff) {
        QString out;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            out += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
        return out;
    }
    return QString::fromLatin1(bytes);
}

void TPdfForm::Open(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EPdfError(QStringLiteral("Klarte ikke å åpne PDF-skjemaet %1: %2").arg(fileName, file.errorString()));
    if (file.size() > kMaxFile)
        throw EPdfError(QStringLiteral("PDF-skjemaet %1 er for stort.").arg(fileName));
    Load(file.readAll());
}

void TPdfForm::Load(const QByteArray& data)
{
    FFields.clear();
    FFont = 0;
    FDoc.Load(data);
    ReadFields();
}

void TPdfForm::ReadFields()
{
    const TPdfObject catalog = FDoc.Object(FDoc.Trailer().Get("Root")->Ref().Num);
    const TPdfObject* acro = catalog.Get("AcroForm");
    if (!acro)
        return;
    const TPdfObject form = FDoc.Resolve(*acro);
    if (!form.IsDict())
        return;
    if (const TPdfObject* da = form.Get("DA"))
        FFormAppearance = FDoc.Resolve(*da).Bytes();
    const TPdfObject* fields = form.Get("Fields");
    const TPdfObject list = fields ? FDoc.Resolve(*fields) : TPdfObject();
    TField top;
    top.Appearance = FFormAppearance;
    if (const TPdfObject* q = form.Get("Q"); q && q->IsNumber())
        top.Quadding = int(q->AsInt());
    std::set<int> seen;
    for (const TPdfObject& f : list.Items())
        Walk(f, QString(), top, 0, seen);
}

void TPdfForm::Walk(const TPdfObject& ref, const QString& parent, const TField& inherited, int depth, std::set<int>& seen)
{
    if (!ref.Is(K::Ref) || depth > 32 || !seen.insert(ref.Ref().Num).second)
        return;
    const TPdfObject node = FDoc.Object(ref.Ref().Num);
    if (!node.IsDict())
        return;
    TField here = inherited;
    here.Widgets.clear();
    QString name = parent;
    const TPdfObject* partial = node.Get("T");
    if (partial) {
        const QString t = PdfTextFromBytes(FDoc.Resolve(*partial).Bytes());
        name = parent.isEmpty() ? t : parent + u'.' + t;
    }
    if (const TPdfObject* ft = node.Get("FT"))
        here.Type = FDoc.Resolve(*ft).Bytes();
    if (const TPdfObject* da = node.Get("DA"))
        here.Appearance = FDoc.Resolve(*da).Bytes();
    if (const TPdfObject* q = node.Get("Q"); q && q->IsNumber())
        here.Quadding = int(q->AsInt());
    bool fieldKids = false;
    std::vector<int> widgets;
    if (const TPdfObject* kids = node.Get("Kids")) {
        const TPdfObject list = FDoc.Resolve(*kids);
        for (const TPdfObject& kid : list.Items()) {
            if (!kid.Is(K::Ref))
                continue;
            const TPdfObject k = FDoc.Object(kid.Ref().Num);
            if (!k.IsDict())
                continue;
            const bool widget = !k.Get("T") && (k.Get("Rect") || (k.Get("Subtype") && k.Get("Subtype")->IsName("Widget")));
            if (widget) {
                if (seen.insert(kid.Ref().Num).second)
                    widgets.push_back(kid.Ref().Num);
            } else {
                fieldKids = true;
                Walk(kid, name, here, depth + 1, seen);
            }
        }
    }
    if (fieldKids || name.isEmpty())
        return;
    if (widgets.empty() && (node.Get("Rect") || (node.Get("Subtype") && node.Get("Subtype")->IsName("Widget"))))
        widgets.push_back(ref.Ref().Num);
    here.Name = name;
    here.Num = ref.Ref().Num;
    here.Widgets = std::move(widgets);
    FFields.push_back(std::move(here));
}

QStringList TPdfForm::FieldNames() const
{
    QStringList names;
    for (const TField& f : FFields)
        names << f.Name;
    return names;
}

bool TPdfForm::HasField(const QString& name) const
{
    return std::any_of(FFields.begin(), FFields.end(), [&](const TField& f) { return f.Name == name; });
}

const TPdfForm::TField& TPdfForm::Field(const QString& name) const
{
    for (const TField& f : FFields)
        if (f.Name == name)
            return f;
    throw EPdfError(QStringLiteral("Feltet «%1» finnes ikke i PDF-skjemaet.").arg(name));
}

QString TPdfForm::FieldValue(const QString& name)
{
    const TPdfObject field = FDoc.Object(Field(name).Num);
    const TPdfObject* v = field.Get("V");
    return v ? PdfTextFromBytes(FDoc.Resolve(*v).Bytes()) : QString();
}

QRectF TPdfForm::FieldRect(const QString& name)
{
    const TField& f = Field(name);
    if (f.Widgets.empty())
        return {};
    const TPdfObject widget = FDoc.Object(f.Widgets.front());
    const TPdfObject* r = widget.Get("Rect");
    const TPdfObject rect = r ? FDoc.Resolve(*r) : TPdfObject();
    if (rect.Items().size() != 4)
        return {};
    const double x1 = rect.Items()[0].AsReal(), y1 = rect.Items()[1].AsReal(), x2 = rect.Items()[2].AsReal(),
                 y2 = rect.Items()[3].AsReal();
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

void TPdfForm::SetFieldValue(const QString& name, const QString& value)
{
    const TField& f = Field(name);
    if (f.Type != "Tx")
        throw EPdfError(QStringLiteral("Feltet «%1» i PDF-skjemaet er ikke et tekstfelt.").arg(name));
    TPdfObject field = FDoc.Object(f.Num);
    field.Set("V", TPdfObject::String(PdfTextString(value)));
    FDoc.SetObject(f.Num, field);
    for (const int w : f.Widgets)
        DrawAppearance(f, w, value);
    SetNeedAppearances();
}

void TPdfForm::MoveField(const QString& name, double dx, double dy)
{
    const TField& f = Field(name);
    for (const int w : f.Widgets) {
        TPdfObject widget = FDoc.Object(w);
        const TPdfObject* r = widget.Get("Rect");
        TPdfObject rect = r ? FDoc.Resolve(*r) : TPdfObject();
        if (rect.Items().size() != 4 || !std::all_of(rect.Items().begin(), rect.Items().end(), [](const TPdfObject& o) { return o.IsNumber(); }))
            throw EPdfError(QStringLiteral("Feltet «%1» i PDF-skjemaet har ingen gyldig plassering.").arg(name));
        for (int i = 0; i < 4; ++i)
            rect.Items()[std::size_t(i)] = TPdfObject::Real(rect.Items()[std::size_t(i)].AsReal() + (i % 2 == 0 ? dx : dy));
        widget.Set("Rect", rect);
        FDoc.SetObject(w, widget);
    }
}

int TPdfForm::FontObject()
{
    if (FFont == 0) {
        TPdfObject font = TPdfObject::Dict();
        font.Set("Type", TPdfObject::Name("Font"));
        font.Set("Subtype", TPdfObject::Name("Type1"));
        font.Set("BaseFont", TPdfObject::Name("Helvetica"));
        font.Set("Encoding", TPdfObject::Name("WinAnsiEncoding"));
        FFont = FDoc.AddObject(font);
    }
    return FFont;
}

void TPdfForm::DrawAppearance(const TField& field, int widgetNum, const QString& value)
{
    TPdfObject widget = FDoc.Object(widgetNum);
    const TPdfObject* r = widget.Get("Rect");
    const TPdfObject rect = r ? FDoc.Resolve(*r) : TPdfObject();
    if (rect.Items().size() != 4)
        return; // a widget without a place shows nothing
    const double w = std::abs(rect.Items()[2].AsReal() - rect.Items()[0].AsReal());
    const double h = std::abs(rect.Items()[3].AsReal() - rect.Items()[1].AsReal());

    // Size and colour of the field's default appearance; the text is drawn in our own font,
    // whose encoding we know.
    double size = 0;
    QByteArray colour = "0 g";
    const QList<QByteArray> tokens = field.Appearance.simplified().split(' ');
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QByteArray& t = tokens[i];
        if (t == "Tf" && i >= 1 && IsNumberToken(tokens[i - 1]))
            size = tokens[i - 1].toDouble();
        const int operands = t == "g" ? 1 : t == "rg" ? 3 : t == "k" ? 4 : 0;
        if (operands > 0 && i >= operands) {
            QList<QByteArray> op = tokens.mid(i - operands, operands);
            if (std::all_of(op.begin(), op.end(), IsNumberToken))
                colour = op.join(' ') + ' ' + t;
        }
    }
    const QByteArray text = WinAnsi(value);
    if (size <= 0) { // automatic: as large as the box allows
        size = std::clamp((h - 2) * 0.75, 4.0, 12.0);
        const double fits = TextWidth(text, 1000) > 0 ? (w - 4) * 1000 / TextWidth(text, 1000) : size;
        size = std::max(4.0, std::min(size, fits));
    }
    const double width = TextWidth(text, size);
    const double x = field.Quadding == 1 ? (w - width) / 2 : field.Quadding == 2 ? w - 2 - width : 2;
    const double y = (h - 0.925 * size) / 2 + 0.207 * size;
    QByteArray content = "/Tx BMC\nq\n1 1 " + Num(std::max(0.0, w - 2)) + ' ' + Num(std::max(0.0, h - 2)) + " re W n\nBT\n/" +
                         kFontName + ' ' + Num(size) + " Tf\n" + colour + '\n' + Num(x) + ' ' + Num(y) + " Td\n" +
                         PdfLiteralString(text) + " Tj\nET\nQ\nEMC\n";

    TPdfObject fonts = TPdfObject::Dict();
    fonts.Set(kFontName, TPdfObject::Reference(FontObject()));
    TPdfObject resources = TPdfObject::Dict();
    resources.Set("Font", fonts);
    TPdfObject form = TPdfObject::Dict();
    form.Set("Type", TPdfObject::Name("XObject"));
    form.Set("Subtype", TPdfObject::Name("Form"));
    form.Set("BBox", TPdfObject::Array({TPdfObject::Integer(0), TPdfObject::Integer(0), TPdfObject::Real(w), TPdfObject::Real(h)}));
    form.Set("Resources", resources);
    const int appearance = FDoc.AddObject(TPdfObject::Stream(form, content));

    // The widget may be the field itself, changed a moment ago.
    widget = FDoc.Object(widgetNum);
    TPdfObject ap = TPdfObject::Dict();
    ap.Set("N", TPdfObject::Reference(appearance));
    widget.Set("AP", ap);
    FDoc.SetObject(widgetNum, widget);
}

void TPdfForm::SetNeedAppearances()
{
    const int rootNum = FDoc.Trailer().Get("Root")->Ref().Num;
    TPdfObject catalog = FDoc.Object(rootNum);
    TPdfObject* acro = catalog.Get("AcroForm");
    if (!acro)
        return;
    if (acro->Is(K::Ref)) {
        const int num = acro->Ref().Num;
        TPdfObject form = FDoc.Object(num);
        if (form.IsDict()) {
            form.Set("NeedAppearances", TPdfObject::Boolean(true));
            FDoc.SetObject(num, form);
        }
    } else if (acro->IsDict()) {
        acro->Set("NeedAppearances", TPdfObject::Boolean(true));
        FDoc.SetObject(rootNum, catalog);
    }
}

void TPdfForm::SaveAs(const QString& fileName) const
{
    QSaveFile out(fileName);
    const QByteArray bytes = Save();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw EPdfError(QStringLiteral("Klarte ikke å lagre PDF-skjemaet %1: %2").arg(fileName, out.errorString()));
}

} // namespace ostrel::pdf
