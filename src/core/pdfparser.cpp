#include "pdfparser.h"

namespace ostrel::pdf::syntax {

namespace {
const QString kBroken = QStringLiteral("PDF-filen er skadet eller har et format som ikke kan leses (%1).");
constexpr int kMaxDepth = 64; // nesting of arrays and dictionaries
} // namespace

[[noreturn]] void Broken(const char* what)
{
    throw EPdfError(kBroken.arg(QString::fromLatin1(what)));
}

bool IsWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' || c == '%';
}

static int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

TParser::TParser(const QByteArray& data, qint64 pos, std::function<TPdfObject(const TPdfObject&)> resolve)
    : d(data), p(pos), FResolve(std::move(resolve))
{

}

void TParser::SkipWhite()
{
    while (p < d.size()) {
        if (IsWhite(d[p]))
            ++p;
        else if (d[p] == '%') {
            while (p < d.size() && d[p] != '\n' && d[p] != '\r')
                ++p;
        } else
            break;
    }
}

QByteArray TParser::Word()
{
    SkipWhite();
    const qint64 start = p;
    while (p < d.size() && !IsWhite(d[p]) && !IsDelimiter(d[p]))
        ++p;
    return d.mid(start, p - start);
}

bool TParser::Keyword(const char* word)
{
    const qint64 keep = p;
    if (Word() == word)
        return true;
    p = keep;
    return false;
}

qint64 TParser::Integer()
{
    bool ok = false;
    const qint64 v = Word().toLongLong(&ok);
    if (!ok)
        Broken("forventet et tall");
    return v;
}

TPdfObject TParser::Object(int depth)
{
    if (depth > kMaxDepth)
        Broken("for dyp nøsting");
    SkipWhite();
    if (p >= d.size())
        Broken("uventet slutt på filen");
    const char c = d[p];
    if (c == '/')
        return NameObject();
    if (c == '(')
        return LiteralString();
    if (c == '<') {
        if (p + 1 < d.size() && d[p + 1] == '<')
            return Dictionary(depth);
        return HexString();
    }
    if (c == '[') {
        ++p;
        std::vector<TPdfObject> items;
        for (;;) {
            SkipWhite();
            if (p >= d.size())
                Broken("tabell uten slutt");
            if (d[p] == ']') {
                ++p;
                return TPdfObject::Array(std::move(items));
            }
            items.push_back(Object(depth + 1));
        }
    }
    if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))
        return Number();
    const QByteArray word = Word();
    if (word == "true")
        return TPdfObject::Boolean(true);
    if (word == "false")
        return TPdfObject::Boolean(false);
    if (word == "null")
        return TPdfObject::Null();
    Broken("ukjent tegn i et objekt");
}

TPdfObject TParser::Indirect(int num)
{
    const qint64 n = Integer();
    Integer();
    if (n != num || !Keyword("obj"))
        Broken("objektet ligger ikke der tabellen sier");
    TPdfObject object = Object();
    const qint64 keep = p;
    if (object.Is(TPdfObject::Kind::Dict) && Keyword("stream"))
        return StreamAfterKeyword(object);
    p = keep;
    return object;
}

TPdfObject TParser::NameObject()
{
    ++p;
    QByteArray name;
    while (p < d.size() && !IsWhite(d[p]) && !IsDelimiter(d[p])) {
        if (d[p] == '#' && p + 2 < d.size() && HexValue(d[p + 1]) >= 0 && HexValue(d[p + 2]) >= 0) {
            name += char(HexValue(d[p + 1]) * 16 + HexValue(d[p + 2]));
            p += 3;
        } else
            name += d[p++];
    }
    return TPdfObject::Name(name);
}

TPdfObject TParser::LiteralString()
{
    ++p;
    QByteArray out;
    int nesting = 0;
    while (p < d.size()) {
        const char c = d[p++];
        if (c == '\\') {
            if (p >= d.size())
                break;
            const char e = d[p++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case '\r':
                if (p < d.size() && d[p] == '\n')
                    ++p;
                break;
            case '\n': break;
            default:
                if (e >= '0' && e <= '7') {
                    int v = e - '0';
                    for (int i = 0; i < 2 && p < d.size() && d[p] >= '0' && d[p] <= '7'; ++i)
                        v = v * 8 + (d[p++] - '0');
                    out += char(v & 0xff);
                } else
                    out += e;
            }
        } else if (c == '(') {
            ++nesting;
            out += c;
        } else if (c == ')') {
            if (nesting == 0)
                return TPdfObject::String(out);
            --nesting;
            out += c;
        } else if (c == '\r') {
            out += '\n';
            if (p < d.size() && d[p] == '\n')
                ++p;
        } else
            out += c;
    }
    Broken("tekst uten slutt");
}

TPdfObject TParser::HexString()
{
    ++p;
    QByteArray out;
    int high = -1;
    while (p < d.size() && d[p] != '>') {
        const int v = HexValue(d[p++]);
        if (v < 0)
            continue;
        if (high < 0)
            high = v;
        else {
            out += char(high * 16 + v);
            high = -1;
        }
    }
    if (p >= d.size())
        Broken("heksadesimal tekst uten slutt");
    ++p;
    if (high >= 0)
        out += char(high * 16);
    return TPdfObject::String(out, true);
}

TPdfObject TParser::Dictionary(int depth)
{
    p += 2;
    TPdfObject dict = TPdfObject::Dict();
    for (;;) {
        SkipWhite();
        if (p + 1 < d.size() && d[p] == '>' && d[p + 1] == '>') {
            p += 2;
            return dict;
        }
        if (p >= d.size() || d[p] != '/')
            Broken("ordbok uten navn");
        const TPdfObject key = NameObject();
        dict.Set(key.Bytes(), Object(depth + 1));
    }
}

TPdfObject TParser::Number()
{
    const qint64 start = p;
    const QByteArray word = Word();
    bool ok = false;
    if (!word.contains('.')) {
        const qint64 v = word.toLongLong(&ok);
        if (!ok)
            Broken("ugyldig tall");
        // "n g R" is a reference.
        const qint64 keep = p;
        if (v >= 0) {
            SkipWhite();
            const QByteArray gen = Word();
            bool genOk = false;
            const qint64 g = gen.toLongLong(&genOk);
            if (genOk && !gen.contains('.') && g >= 0 && g < 65536 && Keyword("R"))
                return TPdfObject::Reference(int(v), int(g));
        }
        p = keep;
        return TPdfObject::Integer(v);
    }
    const double v = word.toDouble(&ok);
    if (!ok) {
        p = start;
        Broken("ugyldig tall");
    }
    return TPdfObject::Real(v);
}

TPdfObject TParser::StreamAfterKeyword(const TPdfObject& dict)
{
    if (p < d.size() && d[p] == '\r')
        ++p;
    if (p < d.size() && d[p] == '\n')
        ++p;
    const qint64 start = p;
    qint64 length = -1;
    if (const TPdfObject* l = dict.Get("Length")) {
        const TPdfObject v = l->Is(TPdfObject::Kind::Ref) && FResolve ? FResolve(*l) : *l;
        if (v.Is(TPdfObject::Kind::Int))
            length = v.AsInt();
    }
    if (length >= 0 && start + length <= d.size()) {
        TParser after(d, start + length);
        if (after.Keyword("endstream")) {
            p = after.Pos();
            return TPdfObject::Stream(dict, d.mid(start, length));
        }
    }
    // A wrong length: the bytes up to "endstream", without the line end before it.
    const qint64 end = d.indexOf("endstream", start);
    if (end < 0)
        Broken("datastrøm uten slutt");
    qint64 stop = end;
    if (stop > start && d[stop - 1] == '\n')
        --stop;
    if (stop > start && d[stop - 1] == '\r')
        --stop;
    p = end + 9;
    return TPdfObject::Stream(dict, d.mid(start, stop - start));
}

} // namespace ostrel::pdf::syntax
