/*
 * Turns the text form of a report layout into a TReportLayout and back. ParseLayout walks the
 * lines with a state machine: Tokenize splits a line into keyword and attributes, TAttributes
 * hands these out with type checks, and the result is appended to the last open dataset or band.
 * Faults are thrown as ELayoutError with a line number, so a caller gets a whole layout or none.
 * WriteLayout goes the other way and leaves out many values that equal the parser's fallbacks, so
 * the two must change together. Both share the keyword tables, which pair each word with its
 * value.
 */
#include "core/report/reportlayoutformat.h"

#include "core/report/barcode.h"

#include "core/report/reportexpression.h"

#include <QHash>
#include <QSet>
#include <climits>
#include <QRegularExpression>
#include <optional>

namespace ostrel::report {

namespace {

// First word of a layout's header line. ParseLayout compares it exactly, case included, and
// IsLayoutText recognises a layout by it.
const QString kHeader = QStringLiteral("ostrel-rapport");

// One line split up. Keyword and attribute keys are in lower case, values are as written; the list
// keeps repeated keys, so that TAttributes can refuse them.
struct TStatement {
    QString Keyword;
    QList<QPair<QString, QString>> Attributes;
};

// Splits a line in one pass, with i as the cursor shared by all the loops. The line label
// text="Sum: 5" x=10 gives the keyword label and the pairs text / Sum: 5 and x / 10. No space may
// stand around the equals sign: the key ends at the space, and the missing sign is then an error.
// The caller passes a line that is not blank, so the keyword is not empty.
TStatement Tokenize(const QString& line, int lineNo)
{
    TStatement st;
    int i = 0;
    const int n = int(line.size());
    const auto skip = [&] {
        while (i < n && line[i].isSpace())
            ++i;
    };
    skip();
    while (i < n && !line[i].isSpace())
        st.Keyword += line[i++];
    st.Keyword = st.Keyword.toLower();
    for (;;) {
        skip();
        if (i >= n)
            break;
        QString key;
        while (i < n && line[i] != u'=' && !line[i].isSpace())
            key += line[i++];
        if (i >= n || line[i] != u'=')
            throw ELayoutError(lineNo, QStringLiteral("«%1» mangler «=verdi»").arg(key));
        ++i;
        QString value;
        if (i < n && line[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i++];
                if (c == u'"') {
                    closed = true;
                    break;
                }
                // The reverse of Quote: \n becomes a line break, and any other escaped character
                // stands for itself, which covers \" and \\. A backslash as the last character of
                // the line has nothing to escape and falls through as text, after which the value
                // is reported as unclosed.
                if (c == u'\\' && i < n) {
                    const QChar e = line[i++];
                    value += e == u'n' ? QChar(u'\n') : e;
                } else {
                    value += c;
                }
            }
            if (!closed)
                throw ELayoutError(lineNo, QStringLiteral("verdien av «%1» mangler avsluttende \"").arg(key));
        } else {
            // An unquoted value runs to the next space and may be empty. Backslashes have no
            // special meaning here, which is why Quote puts quotes round a value that contains
            // one.
            while (i < n && !line[i].isSpace())
                value += line[i++];
        }
        st.Attributes.append({key.toLower(), value});
    }
    return st;
}

// The attributes of one statement, read by key. Each reader notes its key in FUsed, even when the
// attribute is absent, and CheckAllUsed then compares that set with what the line held. It must
// therefore be called after the last reader, or valid attributes are reported as unknown.
class TAttributes {
public:
    TAttributes(const TStatement& st, int line) : FLine(line)
    {
        for (const auto& [k, v] : st.Attributes) {
            // QHash::insert would replace the earlier value without notice, so a repeated key is
            // refused before it gets there.
            if (FValues.contains(k))
                throw ELayoutError(line, QStringLiteral("«%1» står to ganger").arg(k));
            FValues.insert(k, v);
        }
    }
    QString Text(const QString& key, const QString& fallback = QString())
    {
        FUsed << key;
        return FValues.value(key, fallback);
    }
    // Does not mark the key as used; the caller still has to read the value with one of the other
    // methods before CheckAllUsed.
    bool Has(const QString& key) const { return FValues.contains(key); }
    double Number(const QString& key, double fallback, bool signedValue = false)
    {
        FUsed << key;
        if (!FValues.contains(key))
            return fallback;
        bool ok = false;
        const double v = FValues.value(key).toDouble(&ok);
        if (!ok || (v < 0 && !signedValue))
            throw ELayoutError(FLine, QStringLiteral("«%1» må være et tall (fikk «%2»)").arg(key, FValues.value(key)));
        return v;
    }
    // Reads the English and the Norwegian words in any case. WriteLayout writes only yes and no,
    // so a layout with ja comes out with yes when saved.
    bool Flag(const QString& key, bool fallback)
    {
        FUsed << key;
        if (!FValues.contains(key))
            return fallback;
        const QString v = FValues.value(key).toLower();
        if (v == QStringLiteral("yes") || v == QStringLiteral("ja"))
            return true;
        if (v == QStringLiteral("no") || v == QStringLiteral("nei"))
            return false;
        throw ELayoutError(FLine, QStringLiteral("«%1» må være yes eller no (fikk «%2»)").arg(key, FValues.value(key)));
    }
    // Looks the value up in a table of allowed words. The value is put in lower case first, so the
    // names in the table must be lower case or they can't match. The names passed on the way are
    // collected for the error text, which lists them all when none fits.
    template <typename T>
    T Choice(const QString& key, T fallback, const QList<QPair<QString, T>>& choices)
    {
        FUsed << key;
        if (!FValues.contains(key))
            return fallback;
        const QString v = FValues.value(key).toLower();
        QStringList names;
        for (const auto& [name, value] : choices) {
            if (name == v)
                return value;
            names << name;
        }
        throw ELayoutError(FLine, QStringLiteral("«%1» må være en av %2 (fikk «%3»)")
                                      .arg(key, names.join(QStringLiteral(", ")), FValues.value(key)));
    }
    // Every attribute must have been asked for: a misspelt one is a fault, not silence.
    void CheckAllUsed() const
    {
        // QHash has no fixed order, so when several attributes are unknown, which of them the
        // error names can vary.
        for (auto it = FValues.cbegin(); it != FValues.cend(); ++it)
            if (!FUsed.contains(it.key()))
                throw ELayoutError(FLine, QStringLiteral("ukjent egenskap «%1»").arg(it.key()));
    }

private:
    // Line number put into the errors thrown by the readers, which don't know the text themselves.
    int FLine;
    QHash<QString, QString> FValues;
    QSet<QString> FUsed;
};

// Parses the expression and drops the result: the point is to meet a syntax error while the line
// number is known, instead of when the report runs. The parser's own exception is turned into an
// ELayoutError for that line. Blank text means that no expression is given and passes.
void CheckExpression(const QString& text, int line)
{
    if (text.trimmed().isEmpty())
        return;
    try {
        TExpression::Parse(text);
    } catch (const Exception& e) {
        throw ELayoutError(line, e.Message());
    }
}

// Reads a font as family, size and styles. "Times New Roman 9 italic" collects three words, meets
// 9 as the first number, and takes the rest as styles. An empty text gives the default font, and
// "8 bold" keeps the default family. A family name with a separate number in it can't be
// expressed, as that number would be taken for the size.
TReportFont ParseFont(const QString& text, int line)
{
    TReportFont f;
    if (text.isEmpty())
        return f;
    // "Family name 10 bold italic": the number ends the family name.
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    QStringList family;
    int i = 0;
    // Holds the outcome of the latest conversion. The loop stops at the first number, so false
    // afterwards means that no size was found.
    bool ok = false;
    for (; i < parts.size(); ++i) {
        const double size = parts[i].toDouble(&ok);
        if (ok) {
            if (size <= 0 || size > 400)
                throw ELayoutError(line, QStringLiteral("ugyldig skriftstørrelse «%1»").arg(parts[i]));
            f.Size = size;
            ++i;
            break;
        }
        family << parts[i];
    }
    if (!ok)
        throw ELayoutError(line, QStringLiteral("skriften «%1» mangler størrelse").arg(text));
    if (!family.isEmpty())
        f.Family = family.join(u' ');
    for (; i < parts.size(); ++i) {
        const QString s = parts[i].toLower();
        if (s == QStringLiteral("bold"))
            f.Bold = true;
        else if (s == QStringLiteral("italic"))
            f.Italic = true;
        else if (s == QStringLiteral("underline"))
            f.Underline = true;
        else
            throw ELayoutError(line, QStringLiteral("ukjent skriftstil «%1»").arg(parts[i]));
    }
    return f;
}

// Writes what ParseFont reads, in the same order: the family must come before the size and the
// styles after it.
QString FontText(const TReportFont& f)
{
    QString s = f.Family + u' ' + QString::number(f.Size);
    if (f.Bold)
        s += QStringLiteral(" bold");
    if (f.Italic)
        s += QStringLiteral(" italic");
    if (f.Underline)
        s += QStringLiteral(" underline");
    return s;
}

// Words for the band kinds, used both to read and to write. A new TBandKind needs a row here, or
// it can't be read and BandKindName returns an empty string for it.
const QList<QPair<QString, TBandKind>> kBandKinds = {
    {QStringLiteral("title"), TBandKind::Title},           {QStringLiteral("pageheader"), TBandKind::PageHeader},
    {QStringLiteral("columnheader"), TBandKind::ColumnHeader}, {QStringLiteral("detail"), TBandKind::Detail},
    {QStringLiteral("subdetail"), TBandKind::SubDetail},   {QStringLiteral("groupheader"), TBandKind::GroupHeader},
    {QStringLiteral("groupfooter"), TBandKind::GroupFooter}, {QStringLiteral("summary"), TBandKind::Summary},
    {QStringLiteral("pagefooter"), TBandKind::PageFooter}};
// Also decides which keywords may stand inside a band, through IsItemKeyword. A new kind needs a
// row here and a case in the switches of both ParseItem and WriteLayout.
const QList<QPair<QString, TItemKind>> kItemKinds = {
    {QStringLiteral("label"), TItemKind::Label}, {QStringLiteral("field"), TItemKind::Field},
    {QStringLiteral("expr"), TItemKind::Expression}, {QStringLiteral("image"), TItemKind::Image},
    {QStringLiteral("line"), TItemKind::Line},   {QStringLiteral("rect"), TItemKind::Rect},
    {QStringLiteral("barcode"), TItemKind::Barcode}};
const QList<QPair<QString, THAlign>> kHAligns = {
    {QStringLiteral("left"), THAlign::Left}, {QStringLiteral("center"), THAlign::Center}, {QStringLiteral("right"), THAlign::Right}};
const QList<QPair<QString, TVAlign>> kVAligns = {
    {QStringLiteral("top"), TVAlign::Top}, {QStringLiteral("middle"), TVAlign::Middle}, {QStringLiteral("bottom"), TVAlign::Bottom}};
const QList<QPair<QString, TPreviewZoom>> kPreviewZooms = {{QStringLiteral("page"), TPreviewZoom::FitToWindow},
                                                          {QStringLiteral("width"), TPreviewZoom::FitToWidth},
                                                          {QStringLiteral("100"), TPreviewZoom::Percent100}};
// Limits rotation to quarter turns: rotate=45 is refused by Choice instead of being rounded.
const QList<QPair<QString, int>> kRotations = {
    {QStringLiteral("0"), 0}, {QStringLiteral("90"), 90}, {QStringLiteral("180"), 180}, {QStringLiteral("270"), 270}};
// Each word maps to itself. The table is there so that Choice can check the type and return it in
// lower case, whatever case the text used.
const QList<QPair<QString, QString>> kParamTypes = {
    {QStringLiteral("string"), QStringLiteral("string")}, {QStringLiteral("integer"), QStringLiteral("integer")},
    {QStringLiteral("number"), QStringLiteral("number")}, {QStringLiteral("date"), QStringLiteral("date")},
    {QStringLiteral("datetime"), QStringLiteral("datetime")}};

// The reverse of TAttributes::Choice: the first word whose value matches, or an empty string when
// the table lacks the value.
template <typename T>
QString NameOf(const QList<QPair<QString, T>>& choices, T value)
{
    for (const auto& [name, v] : choices)
        if (v == value)
            return name;
    return {};
}

// Compares exactly, relying on Tokenize having put the keyword in lower case.
bool IsItemKeyword(const QString& k)
{
    for (const auto& [name, kind] : kItemKinds)
        if (name == k)
            return true;
    return false;
}

// Builds an item from a statement whose keyword IsItemKeyword has accepted; any other keyword
// would leave the kind at Label. Attributes common to all kinds are read first, then those of the
// kind itself. Since CheckAllUsed runs after both, an attribute of another kind, such as text on a
// field, is refused as unknown.
TReportItem ParseItem(const TStatement& st, int line)
{
    TAttributes a(st, line);
    TReportItem it;
    for (const auto& [name, kind] : kItemKinds)
        if (name == st.Keyword)
            it.Kind = kind;
    it.Name = a.Text(QStringLiteral("name"));
    // x and y may be negative, so an item can start left of or above its band's corner; width and
    // height may not.
    it.Rect = QRectF(a.Number(QStringLiteral("x"), 0, true), a.Number(QStringLiteral("y"), 0, true), a.Number(QStringLiteral("w"), 0),
                     a.Number(QStringLiteral("h"), 0));
    it.Font = ParseFont(a.Text(QStringLiteral("font")), line);
    it.Align = a.Choice(QStringLiteral("align"), THAlign::Left, kHAligns);
    it.VAlign = a.Choice(QStringLiteral("valign"), TVAlign::Top, kVAligns);
    it.Rotation = a.Choice(QStringLiteral("rotate"), 0, kRotations);
    it.WordWrap = a.Flag(QStringLiteral("wrap"), false);
    it.Enabled = a.Flag(QStringLiteral("enabled"), true);
    it.Format = a.Text(QStringLiteral("format"));
    it.PrintIf = a.Text(QStringLiteral("printif"));
    CheckExpression(it.PrintIf, line);
    switch (it.Kind) {
    case TItemKind::Label: it.Text = a.Text(QStringLiteral("text")); break;
    case TItemKind::Field:
        it.Field = a.Text(QStringLiteral("field"));
        // One name, or two joined by a dot: Kunde.Navn and Navn pass, A.B.C does not. An absent
        // attribute gives an empty string, which fails the match too, so this is also the test
        // that the field is given. Without Qt's Unicode option, \w matches ASCII letters, digits
        // and the underscore.
        if (!QRegularExpression(QStringLiteral("^\\w+(\\.\\w+)?$")).match(it.Field).hasMatch())
            throw ELayoutError(line, QStringLiteral("«field» må være Datasett.Felt eller Felt (fikk «%1»)").arg(it.Field));
        break;
    case TItemKind::Expression:
        it.Expression = a.Text(QStringLiteral("expr"));
        if (it.Expression.trimmed().isEmpty())
            throw ELayoutError(line, QStringLiteral("«expr» mangler uttrykk"));
        CheckExpression(it.Expression, line);
        break;
    case TItemKind::Image: {
        it.ImageSource = a.Text(QStringLiteral("source"));
        it.KeepAspect = a.Flag(QStringLiteral("keepaspect"), true);
        it.FitWidth = a.Flag(QStringLiteral("fitwidth"), false);
        const QString data = a.Text(QStringLiteral("data"));
        if (!data.isEmpty()) {
            // With this option a character outside base64 makes the whole result empty instead of
            // being skipped, and that is what the next test looks for. The default decoding would
            // give a damaged picture without an error.
            it.ImageData = QByteArray::fromBase64(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (it.ImageData.isEmpty())
                throw ELayoutError(line, QStringLiteral("bildedataene er ikke gyldig base64"));
        }
        if (!it.ImageSource.isEmpty() && it.ImageSource != QStringLiteral("company") &&
            !it.ImageSource.startsWith(QStringLiteral("field:")))
            throw ELayoutError(line, QStringLiteral("«source» må være company eller field:Datasett.Felt"));
        break;
    }
    case TItemKind::Line:
    case TItemKind::Rect: it.PenWidth = a.Number(QStringLiteral("pen"), 0.2); break;
    case TItemKind::Barcode:
        // Read without a fallback, so the code128 set in TReportItem does not apply to a layout
        // read from text; WriteLayout writes the type for every barcode.
        it.Symbology = a.Text(QStringLiteral("type"));
        if (!IsBarcodeSymbology(it.Symbology))
            throw ELayoutError(line, QStringLiteral("«type» må være en av %1 (fikk «%2»)").arg(BarcodeSymbologies().join(u' '), it.Symbology));
        // Put in lower case after the check, so the error above quotes the type as written while
        // the item holds one spelling.
        it.Symbology = it.Symbology.toLower();
        it.ShowText = a.Flag(QStringLiteral("hrt"), true);
        it.Text = a.Text(QStringLiteral("text"));
        it.Field = a.Text(QStringLiteral("field"));
        it.Expression = a.Text(QStringLiteral("expr"));
        if (!it.Field.isEmpty() && !QRegularExpression(QStringLiteral("^\\w+(\\.\\w+)?$")).match(it.Field).hasMatch())
            throw ELayoutError(line, QStringLiteral("«field» må være Datasett.Felt eller Felt (fikk «%1»)").arg(it.Field));
        // Counts the sources given. Text and field together make 2, none makes 0, and both are
        // refused, so no order of precedence has to be applied to a parsed barcode.
        if (int(!it.Text.isEmpty()) + int(!it.Field.isEmpty()) + int(!it.Expression.isEmpty()) != 1)
            throw ELayoutError(line, QStringLiteral("en strekkode tar dataene fra én av «text», «field» og «expr»"));
        CheckExpression(it.Expression, line);
        // Fixed text is known now and can be tested against the symbology. Data from a field or an
        // expression has no value until the report runs.
        if (!it.Text.isEmpty())
            if (const QString e = CheckBarcode(it.Symbology, it.Text); !e.isEmpty())
                throw ELayoutError(line, e);
        break;
    }
    a.CheckAllUsed();
    return it;
}

} // namespace

// The description is inserted last, because it can quote text from the layout: a %1 in it would
// otherwise be taken as a place for the next argument.
ELayoutError::ELayoutError(int line, const QString& what)
    : Exception(QStringLiteral("Rapportoppsettet kan ikke leses, linje %1: %2").arg(line).arg(what)), FLine(line)
{
}

// Reads the whole text in one pass and then checks the references between bands. Header gives way
// to Top after the first meaningful line; dataset and band lines open a block that end closes, and
// sql opens a block within a dataset. Each new dataset or band is appended at its opening line, so
// the lines inside the block reach it as back(). A text without a report line is valid and keeps
// the defaults of TReportLayout.
TReportLayout ParseLayout(const QString& text)
{
    TReportLayout layout;
    const QStringList lines = text.split(u'\n');
    enum class TState { Header, Top, DataSet, Sql, Band } state = TState::Header;
    // Line where the latest dataset, sql or band block began, for the error when the text stops
    // inside one.
    int blockLine = 0;
    QStringList sqlLines;
    // Band names in lower case with their line numbers. It finds duplicates while reading and
    // missing references afterwards.
    QHash<QString, int> bandLines;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines[i];
        // The text is split at line feeds alone, so text with CRLF endings leaves a carriage
        // return on each line.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // SQL is taken before the blank and # tests and before Tokenize, so that empty lines, #
        // and equals signs in a query are kept as they are. A line holding just endsql, in any
        // case, ends it.
        if (state == TState::Sql) {
            if (line.trimmed().compare(QStringLiteral("endsql"), Qt::CaseInsensitive) == 0) {
                // Finds the smallest indent of the lines that are not blank and removes it from
                // all, so the query keeps its inner layout. Lines indented by 4 and 6 come out
                // with 0 and 2. Blank lines are left out of the minimum, since an empty one would
                // make it 0; INT_MAX remains when there is nothing but blank lines.
                int indent = INT_MAX;
                for (const QString& s : sqlLines)
                    if (!s.trimmed().isEmpty())
                        indent = std::min(indent, int(s.size() - QString(s).remove(QRegularExpression(QStringLiteral("^\\s+"))).size()));
                QStringList out;
                for (const QString& s : sqlLines)
                    out << (indent == INT_MAX ? QString() : s.mid(indent));
                // Assigned, not appended: a second sql block in the same dataset replaces the
                // first.
                layout.DataSets.back().SQL = out.join(u'\n').trimmed();
                state = TState::DataSet;
            } else {
                sqlLines << line;
            }
            continue;
        }
        const QString trimmed = line.trimmed();
        // A # starts a comment only as the first character of the trimmed line; later in a line it
        // is part of a value. Such lines may also stand before the header.
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // The header is not in attribute form: Tokenize would refuse the bare version number after
        // the keyword, as it has no equals sign.
        const TStatement st = state == TState::Header ? TStatement{} : Tokenize(trimmed, lineNo);
        switch (state) {
        case TState::Header: {
            const QStringList parts = trimmed.split(u' ', Qt::SkipEmptyParts);
            bool ok = false;
            // Anything but two words with the right first one leaves ok false, so a wrong name and
            // an unreadable number end in the same error.
            const int version = parts.size() == 2 && parts[0] == kHeader ? parts[1].toInt(&ok) : 0;
            if (!ok || version < 1)
                throw ELayoutError(lineNo, QStringLiteral("første linje må være «%1 %2»").arg(kHeader).arg(kLayoutFormatVersion));
            // A newer version may use words this parser would misjudge, so it is refused outright.
            // Older versions from 1 up are read by the same rules as the current one.
            if (version > kLayoutFormatVersion)
                throw ELayoutError(lineNo, QStringLiteral("versjon %1 er nyere enn programmet kan lese (%2)")
                                               .arg(version).arg(kLayoutFormatVersion));
            layout.Version = version;
            state = TState::Top;
            break;
        }
        case TState::Top:
            if (st.Keyword == QStringLiteral("report")) {
                TAttributes a(st, lineNo);
                layout.Title = a.Text(QStringLiteral("title"));
                layout.PageSize = a.Choice(QStringLiteral("page"), QStringLiteral("A4"),
                                           {{QStringLiteral("a4"), QStringLiteral("A4")},
                                            {QStringLiteral("a5"), QStringLiteral("A5")},
                                            {QStringLiteral("a3"), QStringLiteral("A3")},
                                            {QStringLiteral("letter"), QStringLiteral("Letter")}});
                layout.Landscape = a.Choice(QStringLiteral("orientation"), false,
                                            {{QStringLiteral("portrait"), false}, {QStringLiteral("landscape"), true}});
                // Tested first because an absent attribute keeps the margins of TReportLayout,
                // while one that is present but empty is an error.
                if (a.Has(QStringLiteral("margins"))) {
                    const QStringList m = a.Text(QStringLiteral("margins")).split(u' ', Qt::SkipEmptyParts);
                    QList<double> v;
                    for (const QString& s : m) {
                        bool ok = false;
                        v << s.toDouble(&ok);
                        // One bad number empties the list and stops the loop, so the count test
                        // below covers both faults. "10 x 10 10" ends with no numbers instead of
                        // three.
                        if (!ok || v.last() < 0)
                            v.clear();
                        if (v.isEmpty())
                            break;
                    }
                    if (v.size() != 4)
                        throw ELayoutError(lineNo, QStringLiteral("«margins» må være fire tall: topp venstre bunn høyre"));
                    // The order is top, left, bottom, right, which is not the order of the fields
                    // in TReportLayout. WriteLayout must write the same order.
                    layout.MarginTop = v[0];
                    layout.MarginLeft = v[1];
                    layout.MarginBottom = v[2];
                    layout.MarginRight = v[3];
                }
                layout.PrintIfEmpty = a.Flag(QStringLiteral("printifempty"), true);
                layout.FirstPageHeader = a.Flag(QStringLiteral("firstpageheader"), true);
                layout.LastPageFooter = a.Flag(QStringLiteral("lastpagefooter"), true);
                layout.PreviewThumbs = a.Flag(QStringLiteral("previewthumbs"), true);
                layout.PreviewSearch = a.Flag(QStringLiteral("previewsearch"), true);
                layout.PreviewZoom = a.Choice(QStringLiteral("previewzoom"), TPreviewZoom::FitToWindow, kPreviewZooms);
                a.CheckAllUsed();
            } else if (st.Keyword == QStringLiteral("dataset")) {
                TAttributes a(st, lineNo);
                TReportDataSetDef ds;
                ds.Name = a.Text(QStringLiteral("name"));
                if (ds.Name.isEmpty())
                    throw ELayoutError(lineNo, QStringLiteral("datasettet mangler «name»"));
                ds.Master = a.Text(QStringLiteral("master"));
                ds.MasterFields = a.Text(QStringLiteral("masterfields")).split(u';', Qt::SkipEmptyParts);
                a.CheckAllUsed();
                layout.DataSets.push_back(ds);
                state = TState::DataSet;
                blockLine = lineNo;
            } else if (st.Keyword == QStringLiteral("band")) {
                TAttributes a(st, lineNo);
                TReportBand b;
                // Choice would silently give Detail for a missing kind, so its presence is tested
                // first.
                if (!a.Has(QStringLiteral("kind")))
                    throw ELayoutError(lineNo, QStringLiteral("båndet mangler «kind»"));
                b.Kind = a.Choice(QStringLiteral("kind"), TBandKind::Detail, kBandKinds);
                b.Name = a.Text(QStringLiteral("name"));
                b.Height = a.Number(QStringLiteral("height"), 5);
                b.DataSet = a.Text(QStringLiteral("dataset"));
                b.Master = a.Text(QStringLiteral("master"));
                b.Expression = a.Text(QStringLiteral("expr"));
                b.Group = a.Text(QStringLiteral("group"));
                b.PrintIf = a.Text(QStringLiteral("printif"));
                b.Enabled = a.Flag(QStringLiteral("enabled"), true);
                b.NewPage = a.Flag(QStringLiteral("newpage"), false);
                b.Shade = a.Text(QStringLiteral("shade"));
                if (!b.Shade.isEmpty() && !QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{6}$")).match(b.Shade).hasMatch())
                    throw ELayoutError(lineNo, QStringLiteral("«shade» må være en farge RRGGBB (fikk «%1»)").arg(b.Shade));
                a.CheckAllUsed();
                CheckExpression(b.Expression, lineNo);
                CheckExpression(b.PrintIf, lineNo);
                // What a band needs depends on its kind. That the bands named in master and group
                // exist can't be tested yet, as they may come further down.
                if ((b.Kind == TBandKind::Detail || b.Kind == TBandKind::SubDetail) && b.DataSet.isEmpty())
                    throw ELayoutError(lineNo, QStringLiteral("detaljbåndet mangler «dataset»"));
                if (b.Kind == TBandKind::SubDetail && b.Master.isEmpty())
                    throw ELayoutError(lineNo, QStringLiteral("underbåndet mangler «master»"));
                if (b.Kind == TBandKind::GroupHeader && b.Expression.isEmpty())
                    throw ELayoutError(lineNo, QStringLiteral("gruppehodet mangler «expr»"));
                if (b.Kind == TBandKind::GroupFooter && b.Group.isEmpty())
                    throw ELayoutError(lineNo, QStringLiteral("gruppefoten mangler «group»"));
                // Names are optional, and any number of bands may lack one. Those given must
                // differ by more than case, because FindBand ignores case and returns the first
                // match.
                if (!b.Name.isEmpty()) {
                    if (bandLines.contains(b.Name.toLower()))
                        throw ELayoutError(lineNo, QStringLiteral("båndnavnet «%1» er brukt før").arg(b.Name));
                    bandLines.insert(b.Name.toLower(), lineNo);
                }
                layout.Bands.push_back(b);
                state = TState::Band;
                blockLine = lineNo;
            } else {
                throw ELayoutError(lineNo, QStringLiteral("ukjent setning «%1»").arg(st.Keyword));
            }
            break;
        case TState::DataSet:
            if (st.Keyword == QStringLiteral("end")) {
                state = TState::Top;
            } else if (st.Keyword == QStringLiteral("sql")) {
                sqlLines.clear();
                state = TState::Sql;
                blockLine = lineNo;
            } else if (st.Keyword == QStringLiteral("param")) {
                TAttributes a(st, lineNo);
                TReportParamDef p;
                p.Name = a.Text(QStringLiteral("name"));
                if (p.Name.isEmpty())
                    throw ELayoutError(lineNo, QStringLiteral("parameteren mangler «name»"));
                p.Type = a.Choice(QStringLiteral("type"), QStringLiteral("string"), kParamTypes);
                p.Value = a.Text(QStringLiteral("value"));
                p.Prompt = a.Flag(QStringLiteral("prompt"), false);
                a.CheckAllUsed();
                layout.DataSets.back().Params << p;
            } else {
                throw ELayoutError(lineNo, QStringLiteral("ukjent setning «%1» i et datasett").arg(st.Keyword));
            }
            break;
        case TState::Band:
            if (st.Keyword == QStringLiteral("end"))
                state = TState::Top;
            else if (IsItemKeyword(st.Keyword))
                layout.Bands.back().Items.push_back(ParseItem(st, lineNo));
            else
                throw ELayoutError(lineNo, QStringLiteral("ukjent setning «%1» i et bånd").arg(st.Keyword));
            break;
        // SQL lines are dealt with above and never get to the switch; the case is here so that all
        // states are listed.
        case TState::Sql: break;
        }
    }
    // Still waiting for the header means that the text held nothing but blank lines and comments.
    if (state == TState::Header)
        throw ELayoutError(1, QStringLiteral("oppsettet er tomt"));
    if (state == TState::Sql)
        throw ELayoutError(blockLine, QStringLiteral("«sql» mangler «endsql»"));
    if (state != TState::Top)
        throw ELayoutError(blockLine, QStringLiteral("blokken mangler «end»"));
    // References between bands, reported at the line of the band that makes them.
    for (const TReportBand& b : layout.Bands) {
        const int line = bandLines.value(b.Name.toLower());
        // Run after the loop so that a band can refer to one defined later. For master it is
        // enough that the band exists; its kind is not tested.
        if (b.Kind == TBandKind::SubDetail && !bandLines.contains(b.Master.toLower()))
            throw ELayoutError(line, QStringLiteral("båndet «%1» finnes ikke").arg(b.Master));
        if (b.Kind == TBandKind::GroupHeader && !b.Master.isEmpty() && !bandLines.contains(b.Master.toLower()))
            throw ELayoutError(line, QStringLiteral("båndet «%1» finnes ikke").arg(b.Master));
        if (b.Kind == TBandKind::GroupFooter) {
            // A group footer needs more than an existing name: the band must be a group header, so
            // a footer pointing at a detail band is refused as well.
            const TReportBand* h = layout.FindBand(b.Group);
            if (!h || h->Kind != TBandKind::GroupHeader)
                throw ELayoutError(line, QStringLiteral("gruppehodet «%1» finnes ikke").arg(b.Group));
        }
    }
    return layout;
}

namespace {

// Makes a value readable by Tokenize. Plain words stay bare; empty values and those with spaces,
// quotes, backslashes or equals signs are quoted. The value a "b" becomes "a \"b\"". A line break
// must be written as \n, because ParseLayout splits the text into lines before it looks at quotes.
QString Quote(const QString& v)
{
    if (!v.isEmpty() && !v.contains(QRegularExpression(QStringLiteral("[\\s\"\\\\=]"))))
        return v;
    QString out = QStringLiteral("\"");
    for (QChar c : v) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c == u'\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        out += c;
    }
    return out + u'"';
}

QString Num(double v)
{
    return QString::number(v, 'g', 10);
}

// Builds one line at a time: Begin sets indent and keyword, Add appends attributes, Take hands the
// line over and leaves the writer empty. Begin overwrites what is there, so a line not taken
// before the next Begin is lost.
class TLineWriter {
public:
    void Add(const QString& key, const QString& value) { FLine += u' ' + key + u'=' + Quote(value); }
    void AddIf(bool cond, const QString& key, const QString& value)
    {
        if (cond)
            Add(key, value);
    }
    void Begin(const QString& indent, const QString& keyword) { FLine = indent + keyword; }
    QString Take() { return std::exchange(FLine, QString()); }

private:
    QString FLine;
};

} // namespace

// Writes the layout in the form ParseLayout reads: the report line, then datasets, then bands with
// their items. Most attributes are written only when they differ from the parser's fallback, which
// keeps the text short. Changing a fallback in the parser therefore changes the meaning of saved
// layouts that leave the attribute out. Nothing is validated here.
QString WriteLayout(const TReportLayout& layout)
{
    QStringList out;
    // The current format version goes in, not layout.Version, since the text is written by the
    // current rules; saving an older layout thus raises its version.
    out << QStringLiteral("%1 %2").arg(kHeader).arg(kLayoutFormatVersion);
    TLineWriter w;
    w.Begin(QString(), QStringLiteral("report"));
    w.Add(QStringLiteral("title"), layout.Title);
    w.Add(QStringLiteral("page"), layout.PageSize);
    w.Add(QStringLiteral("orientation"), layout.Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.Add(QStringLiteral("margins"), QStringLiteral("%1 %2 %3 %4")
                                         .arg(Num(layout.MarginTop), Num(layout.MarginLeft), Num(layout.MarginBottom),
                                              Num(layout.MarginRight)));
    w.AddIf(!layout.PrintIfEmpty, QStringLiteral("printifempty"), QStringLiteral("no"));
    w.AddIf(!layout.FirstPageHeader, QStringLiteral("firstpageheader"), QStringLiteral("no"));
    w.AddIf(!layout.LastPageFooter, QStringLiteral("lastpagefooter"), QStringLiteral("no"));
    w.AddIf(!layout.PreviewThumbs, QStringLiteral("previewthumbs"), QStringLiteral("no"));
    w.AddIf(!layout.PreviewSearch, QStringLiteral("previewsearch"), QStringLiteral("no"));
    // At most one word matches the zoom. The default is left out, as ParseLayout falls back to the
    // same value.
    for (const auto& [name, zoom] : kPreviewZooms)
        w.AddIf(zoom == layout.PreviewZoom && zoom != TPreviewZoom::FitToWindow, QStringLiteral("previewzoom"), name);
    out << w.Take();
    for (const TReportDataSetDef& ds : layout.DataSets) {
        w.Begin(QString(), QStringLiteral("dataset"));
        w.Add(QStringLiteral("name"), ds.Name);
        w.AddIf(!ds.Master.isEmpty(), QStringLiteral("master"), ds.Master);
        w.AddIf(!ds.MasterFields.isEmpty(), QStringLiteral("masterfields"), ds.MasterFields.join(u';'));
        out << w.Take();
        for (const TReportParamDef& p : ds.Params) {
            w.Begin(QStringLiteral("  "), QStringLiteral("param"));
            w.Add(QStringLiteral("name"), p.Name);
            w.Add(QStringLiteral("type"), p.Type);
            w.AddIf(!p.Value.isEmpty(), QStringLiteral("value"), p.Value);
            w.AddIf(p.Prompt, QStringLiteral("prompt"), QStringLiteral("yes"));
            out << w.Take();
        }
        out << QStringLiteral("  sql");
        // The four spaces added here come off again in ParseLayout. A parsed query starts with a
        // character that is not a space, so its first line has exactly this indent, and deeper
        // lines keep what they have beyond it.
        for (const QString& s : ds.SQL.split(u'\n'))
            out << QStringLiteral("    ") + s;
        out << QStringLiteral("  endsql") << QStringLiteral("end");
    }
    for (const TReportBand& b : layout.Bands) {
        w.Begin(QString(), QStringLiteral("band"));
        w.Add(QStringLiteral("kind"), BandKindName(b.Kind));
        w.AddIf(!b.Name.isEmpty(), QStringLiteral("name"), b.Name);
        w.Add(QStringLiteral("height"), Num(b.Height));
        w.AddIf(!b.DataSet.isEmpty(), QStringLiteral("dataset"), b.DataSet);
        w.AddIf(!b.Master.isEmpty(), QStringLiteral("master"), b.Master);
        w.AddIf(!b.Expression.isEmpty(), QStringLiteral("expr"), b.Expression);
        w.AddIf(!b.Group.isEmpty(), QStringLiteral("group"), b.Group);
        w.AddIf(!b.PrintIf.isEmpty(), QStringLiteral("printif"), b.PrintIf);
        w.AddIf(!b.Enabled, QStringLiteral("enabled"), QStringLiteral("no"));
        w.AddIf(b.NewPage, QStringLiteral("newpage"), QStringLiteral("yes"));
        w.AddIf(!b.Shade.isEmpty(), QStringLiteral("shade"), b.Shade);
        out << w.Take();
        for (const TReportItem& it : b.Items) {
            w.Begin(QStringLiteral("  "), NameOf(kItemKinds, it.Kind));
            w.AddIf(!it.Name.isEmpty(), QStringLiteral("name"), it.Name);
            w.Add(QStringLiteral("x"), Num(it.Rect.x()));
            w.Add(QStringLiteral("y"), Num(it.Rect.y()));
            w.Add(QStringLiteral("w"), Num(it.Rect.width()));
            w.Add(QStringLiteral("h"), Num(it.Rect.height()));
            switch (it.Kind) {
            case TItemKind::Label: w.Add(QStringLiteral("text"), it.Text); break;
            case TItemKind::Field: w.Add(QStringLiteral("field"), it.Field); break;
            case TItemKind::Expression: w.Add(QStringLiteral("expr"), it.Expression); break;
            case TItemKind::Image:
                w.AddIf(!it.ImageSource.isEmpty(), QStringLiteral("source"), it.ImageSource);
                w.AddIf(!it.KeepAspect, QStringLiteral("keepaspect"), QStringLiteral("no"));
                w.AddIf(it.FitWidth, QStringLiteral("fitwidth"), QStringLiteral("yes"));
                w.AddIf(!it.ImageData.isEmpty(), QStringLiteral("data"), QString::fromLatin1(it.ImageData.toBase64()));
                break;
            case TItemKind::Line:
            // An exact comparison is enough: the default, the parser's fallback and the text 0.2
            // all give the same double.
            case TItemKind::Rect: w.AddIf(it.PenWidth != 0.2, QStringLiteral("pen"), Num(it.PenWidth)); break;
            case TItemKind::Barcode:
                w.Add(QStringLiteral("type"), it.Symbology);
                // Writes a single source, choosing expression before field before text as
                // TReportItem describes, because ParseItem refuses a barcode with more than one.
                // Without this order, an item that has both a field and an old text would be saved
                // in a form that can't be read.
                w.AddIf(!it.Expression.isEmpty(), QStringLiteral("expr"), it.Expression);
                w.AddIf(it.Expression.isEmpty() && !it.Field.isEmpty(), QStringLiteral("field"), it.Field);
                w.AddIf(it.Expression.isEmpty() && it.Field.isEmpty(), QStringLiteral("text"), it.Text);
                w.AddIf(!it.ShowText, QStringLiteral("hrt"), QStringLiteral("no"));
                break;
            }
            // The font is written whole as soon as one part differs: Arial at 8 points gives
            // font="Arial 8", with quotes because of the space.
            w.AddIf(!(it.Font == TReportFont()), QStringLiteral("font"), FontText(it.Font));
            w.AddIf(it.Align != THAlign::Left, QStringLiteral("align"), NameOf(kHAligns, it.Align));
            w.AddIf(it.VAlign != TVAlign::Top, QStringLiteral("valign"), NameOf(kVAligns, it.VAlign));
            w.AddIf(it.Rotation != 0, QStringLiteral("rotate"), QString::number(it.Rotation));
            w.AddIf(it.WordWrap, QStringLiteral("wrap"), QStringLiteral("yes"));
            w.AddIf(!it.Enabled, QStringLiteral("enabled"), QStringLiteral("no"));
            w.AddIf(!it.Format.isEmpty(), QStringLiteral("format"), it.Format);
            w.AddIf(!it.PrintIf.isEmpty(), QStringLiteral("printif"), it.PrintIf);
            out << w.Take();
        }
        out << QStringLiteral("end");
    }
    return out.join(u'\n') + u'\n';
}

// Looks at the start alone, after any white space. True means that the bytes begin like a layout,
// not that ParseLayout will accept them; the version is not looked at.
bool IsLayoutText(const QByteArray& bytes)
{
    return bytes.trimmed().startsWith(kHeader.toUtf8());
}

// --- the layout -------------------------------------------------------------------------

TReportBand* TReportLayout::FindBand(const QString& name)
{
    // An empty name matches nothing, so an unset reference does not land on a band without a name.
    // The pointer goes into the vector Bands and is no longer valid once bands are added or
    // removed in a way that moves them.
    for (TReportBand& b : Bands)
        if (!name.isEmpty() && b.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// Casting const away is harmless as long as the other overload only searches; it must not begin to
// change the layout.
const TReportBand* TReportLayout::FindBand(const QString& name) const
{
    return const_cast<TReportLayout*>(this)->FindBand(name);
}

// Searches the bands in order and returns the first item with the name, ignoring case. ParseLayout
// does not require item names to be unique, so a later item with the same name is not reached. The
// pointer is valid only while neither Bands nor that band's Items is changed.
TReportItem* TReportLayout::FindItem(const QString& name)
{
    for (TReportBand& b : Bands)
        for (TReportItem& it : b.Items)
            if (!name.isEmpty() && it.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &it;
    return nullptr;
}

// The sizes are upright, and landscape swaps the sides: A5 gives 148 x 210, or 210 x 148 in
// landscape. The comparison is exact and any other name counts as A4; ParseLayout stores the
// spellings used here, whatever case the text had.
QSizeF TReportLayout::PaperSize() const
{
    QSizeF s(210, 297);
    if (PageSize == QStringLiteral("A5"))
        s = QSizeF(148, 210);
    else if (PageSize == QStringLiteral("A3"))
        s = QSizeF(297, 420);
    else if (PageSize == QStringLiteral("Letter"))
        s = QSizeF(215.9, 279.4);
    return Landscape ? s.transposed() : s;
}

// Gives the word used in the layout text, such as groupheader, not a title for display.
// WriteLayout writes it as kind, so changing a word in the table makes saved layouts unreadable.
QString BandKindName(TBandKind kind)
{
    return NameOf(kBandKinds, kind);
}

} // namespace ostrel::report
