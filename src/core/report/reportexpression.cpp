/*
 * Turns the text of a layout expression into a tree and computes its value from the current
 * records. A recursive descent parser builds the nodes and, on the way, lists the field references
 * and the aggregates in the expression as plain pointers into the tree that owns them. Bind then
 * gives the field references their datasets, Accumulate feeds the aggregates one record at a time,
 * and evaluation reads the collected totals together with the current field values. Syntax faults
 * throw while parsing; later faults travel up the tree as error values.
 */
#include "core/report/reportexpression.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/formatfloat.h"

#include <QStringList>
#include <cmath>

namespace ostrel::report {

// --- values -------------------------------------------------------------------------------

TReportValue TReportValue::MakeError(const QString& message)
{
    TReportValue r;
    r.kind = Error;
    r.text = message.left(255);
    return r;
}

TReportValue TReportValue::FromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return FromBool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return FromNumber(TCurrency::FromDouble(v.toDouble()));
    // The invalid QTime makes QDateTime start the day at midnight, which ToText takes as the sign
    // to print the date alone.
    case QMetaType::QDate: return FromDateTime(QDateTime(v.toDate(), QTime()));
    case QMetaType::QDateTime: return FromDateTime(v.toDateTime());
    // A time needs some day to form a valid QDateTime. The same fixed day is used for each, so two
    // such times compare by the clock alone.
    case QMetaType::QTime: return FromDateTime(QDateTime(QDate(1899, 12, 30), v.toTime()));
    default: break;
    }
    // TCurrency is no built-in type of QVariant, so it has no constant id for the switch above and
    // is tested here. It must come before the text fallback, which would lose the number kind.
    if (v.metaType() == QMetaType::fromType<TCurrency>())
        return FromNumber(v.value<TCurrency>());
    return FromText(v.toString());
}

QString TReportValue::ToText() const
{
    switch (kind) {
    case Null: return {};
    case Number: return FormatFloat(QString(), number);
    case String:
    case Error: return text;
    case Boolean: return boolean ? QStringLiteral("Ja") : QStringLiteral("Nei");
    case DateTime:
        if (!dateTime.isValid())
            return {};
        // Midnight counts as "no time": 00:00 prints as the date alone, 00:01 prints with hours,
        // minutes and seconds.
        return dateTime.time() == QTime(0, 0) || !dateTime.time().isValid()
                   ? dateTime.date().toString(QStringLiteral("dd.MM.yyyy"))
                   : dateTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    return {};
}

// Text is true only as "true" in any case or as "1", without trimming; the printed form "Ja" is
// not. Null, dates and errors are false, so a condition on an empty field does not hold.
bool TReportValue::ToBool() const
{
    switch (kind) {
    case Boolean: return boolean;
    case Number: return number.Scaled() != 0;
    case String: return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || text == QStringLiteral("1");
    default: return false;
    }
}

TCurrency TReportValue::ToNumber() const
{
    switch (kind) {
    case Number: return number;
    case Boolean: return boolean ? TCurrency(1) : TCurrency();
    case String: {
        TCurrency c;
        return TCurrency::TryParse(text.trimmed(), c) ? c : TCurrency();
    }
    default: return {};
    }
}

// U+E000 is the first code point of Unicode's private use area, so ordinary text does not contain
// it. It is a single character that passes unchanged through joining and case conversion, which
// lets the count be filled in afterwards.
QChar TotalPageCountMarker()
{
    return QChar(0xE000);
}

// --- the function registry ----------------------------------------------------------------

namespace {

// Gives Null when the count fits and an error value otherwise, so callers must test IsError and
// not the kind Null.
TReportValue ArgCount(const QString& name, const QList<TReportValue>& args, int count)
{
    if (args.size() == count)
        return {};
    return TReportValue::MakeError(QStringLiteral("%1 skal ha %2 argument(er)").arg(name).arg(count));
}

// Returns from the enclosing function when the count is wrong, so it must stand before the first
// use of args[i]. It expects a parameter called args and a return type of TReportValue; the name
// must be a string literal because of QStringLiteral.
#define OSTREL_REQUIRE_ARGS(name, n)                                                                                   \
    if (TReportValue e = ArgCount(QStringLiteral(name), args, n); e.IsError())                                        \
        return e;

} // namespace

// The static is built on the first call, and its constructor registers the built-in functions.
// They are therefore in place before any caller can add its own, which is what lets a later
// registration replace a built-in one.
TReportFunctions& TReportFunctions::Instance()
{
    static TReportFunctions functions;
    return functions;
}

TReportFunctions::TReportFunctions()
{
    using V = TReportValue;
    using A = QList<TReportValue>;
    Register(QStringLiteral("PAGENUMBER"), QStringLiteral("PAGENUMBER|Sidenummeret"), QStringLiteral("0"),
             [](const A&, const TEvalContext& c) { return V::FromInt(c.PageNumber); });
    // The result is text and not a number, since the count is unknown while the expression is
    // computed. With + it is therefore joined: PAGENUMBER + '/' + TOTALPAGECOUNT gives the page
    // number, a slash and the marker.
    Register(QStringLiteral("TOTALPAGECOUNT"), QStringLiteral("TOTALPAGECOUNT|Antall sider i dokumentet, som tekst"),
             QStringLiteral("0"), [](const A&, const TEvalContext&) { return V::FromText(QString(TotalPageCountMarker())); });
    Register(QStringLiteral("COLUMNNUMBER"), QStringLiteral("COLUMNNUMBER|Kolonnenummeret"), QStringLiteral("0"),
             [](const A&, const TEvalContext& c) { return V::FromInt(c.ColumnNumber); });
    Register(QStringLiteral("REPORTTITLE"), QStringLiteral("REPORTTITLE|Rapportens tittel"), QStringLiteral("0"),
             [](const A&, const TEvalContext& c) { return V::FromText(c.ReportTitle); });
    // The time is set to midnight so that the value prints as a date alone; NOW keeps the time of
    // the context. Both read the context's Now and not the clock, so values computed with the same
    // context agree.
    Register(QStringLiteral("DATE"), QStringLiteral("DATE|Dagens dato"), QStringLiteral("0"),
             [](const A&, const TEvalContext& c) { return V::FromDateTime(QDateTime(c.Now.date(), QTime(0, 0))); });
    Register(QStringLiteral("TIME"), QStringLiteral("TIME|Klokkeslettet"), QStringLiteral("0"),
             [](const A&, const TEvalContext& c) { return V::FromText(c.Now.time().toString(QStringLiteral("hh:mm:ss"))); });
    Register(QStringLiteral("NOW"), QStringLiteral("NOW|Dato og klokkeslett"), QStringLiteral("0"),
             [](const A&, const TEvalContext& c) { return V::FromDateTime(c.Now); });
    // An ordinary function, so both branches have been computed before it chooses. An error in
    // either one becomes the result of the whole call.
    Register(QStringLiteral("IF"), QStringLiteral("IF(<B>, <X>, <Y>)|X når B er sann, ellers Y"), QStringLiteral("3BXX"),
             [](const A& args, const TEvalContext&) {
                 OSTREL_REQUIRE_ARGS("IF", 3)
                 return args[0].ToBool() ? args[1] : args[2];
             });
    Register(QStringLiteral("STR"), QStringLiteral("STR(<X>)|X som tekst"), QStringLiteral("1X"),
             [](const A& args, const TEvalContext&) {
                 OSTREL_REQUIRE_ARGS("STR", 1)
                 return V::FromText(args[0].ToText());
             });
    Register(QStringLiteral("UPPER"), QStringLiteral("UPPER(<S>)|S med store bokstaver"), QStringLiteral("1S"),
             [](const A& args, const TEvalContext&) {
                 OSTREL_REQUIRE_ARGS("UPPER", 1)
                 return V::FromText(args[0].ToText().toUpper());
             });
    Register(QStringLiteral("LOWER"), QStringLiteral("LOWER(<S>)|S med små bokstaver"), QStringLiteral("1S"),
             [](const A& args, const TEvalContext&) {
                 OSTREL_REQUIRE_ARGS("LOWER", 1)
                 return V::FromText(args[0].ToText().toLower());
             });
    Register(QStringLiteral("TRIM"), QStringLiteral("TRIM(<S>)|S uten blanke foran og bak"), QStringLiteral("1S"),
             [](const A& args, const TEvalContext&) {
                 OSTREL_REQUIRE_ARGS("TRIM", 1)
                 return V::FromText(args[0].ToText().trimmed());
             });
    Register(QStringLiteral("COPY"), QStringLiteral("COPY(<S>, <Fra>, <Antall>)|Del av S, fra tegn nr. Fra (1 først)"),
             QStringLiteral("3SNN"), [](const A& args, const TEvalContext&) {
                 // Scaled values hold four decimals as an integer, so dividing by Scale drops the
                 // decimals: 2.9 counts as 2.
                 OSTREL_REQUIRE_ARGS("COPY", 3)
                 const int from = int(args[1].ToNumber().Scaled() / TCurrency::Scale);
                 const int count = int(args[2].ToNumber().Scaled() / TCurrency::Scale);
                 // Positions count from 1 in layouts and from 0 in mid: COPY('Rapport', 2, 3)
                 // becomes mid(1, 3) and gives "app". A start below 1 is taken as 1. A negative
                 // count must become 0, because mid reads -1 as "the rest of the text".
                 return V::FromText(args[0].ToText().mid(std::max(from, 1) - 1, std::max(count, 0)));
             });
    Register(QStringLiteral("INT"), QStringLiteral("INT(<N>)|Heltallsdelen av N"), QStringLiteral("1N"),
             [](const A& args, const TEvalContext&) {
                 OSTREL_REQUIRE_ARGS("INT", 1)
                 const qint64 s = args[0].ToNumber().Scaled();
                 // Integer division cuts towards zero, and FRAC uses the matching remainder, so
                 // the two parts add up to N: 2.75 gives 2 and 0.75, and -2.75 gives -2 and -0.75.
                 return V::FromNumber(TCurrency::FromScaled(s / TCurrency::Scale * TCurrency::Scale));
             });
    Register(QStringLiteral("FRAC"), QStringLiteral("FRAC(<N>)|Desimaldelen av N"), QStringLiteral("1N"),
             [](const A& args, const TEvalContext&) {
                 OSTREL_REQUIRE_ARGS("FRAC", 1)
                 return V::FromNumber(TCurrency::FromScaled(args[0].ToNumber().Scaled() % TCurrency::Scale));
             });
    Register(QStringLiteral("ROUND"), QStringLiteral("ROUND(<N>, <Desimaler>)|N avrundet"), QStringLiteral("2NN"),
             [](const A& args, const TEvalContext&) {
                 OSTREL_REQUIRE_ARGS("ROUND", 2)
                 return V::FromNumber(args[0].ToNumber().Rounded(int(args[1].ToNumber().Scaled() / TCurrency::Scale)));
             });
    Register(QStringLiteral("FORMATNUMERIC"), QStringLiteral("FORMATNUMERIC(<Format>, <N>)|N formatert, f.eks. '#,##0.00'"),
             QStringLiteral("2SN"), [](const A& args, const TEvalContext&) {
                 // A null number gives empty text here; without this test ToNumber would turn it
                 // into 0 and a zero would be printed for an empty field.
                 OSTREL_REQUIRE_ARGS("FORMATNUMERIC", 2)
                 if (args[1].kind == V::Null)
                     return V::FromText(QString());
                 return V::FromText(FormatFloat(args[0].ToText(), args[1].ToNumber()));
             });
    Register(QStringLiteral("FORMATDATETIME"),
             QStringLiteral("FORMATDATETIME(<Format>, <D>)|D formatert, f.eks. 'dd.mm.yyyy hh:nn'"), QStringLiteral("2SD"),
             [](const A& args, const TEvalContext&) {
                 // Only a real date value is formatted. Null, numbers and text that merely looks
                 // like a date give empty text, not an error.
                 OSTREL_REQUIRE_ARGS("FORMATDATETIME", 2)
                 if (args[1].kind != V::DateTime)
                     return V::FromText(QString());
                 return V::FromText(FormatDateTime(args[0].ToText(), args[1].dateTime));
             });
    Register(QStringLiteral("ISNULL"), QStringLiteral("ISNULL(<X>)|Sann når X er tom"), QStringLiteral("1X"),
             [](const A& args, const TEvalContext&) {
                 OSTREL_REQUIRE_ARGS("ISNULL", 1)
                 return V::FromBool(args[0].kind == V::Null);
             });
}

// The key is put in upper case here and in Find, which is what makes names independent of case.
// Inserting an existing key overwrites its entry.
void TReportFunctions::Register(const QString& name, const QString& description, const QString& argSpec, TReportFunction fn)
{
    const QString key = name.toUpper();
    FFunctions.insert(key, TReportFunctionInfo{key, description, argSpec, std::move(fn)});
}

// The pointer leads into the hash itself, and parsed call nodes keep it. Register functions before
// expressions are parsed, since an insert can move the entries.
const TReportFunctionInfo* TReportFunctions::Find(const QString& name) const
{
    auto it = FFunctions.constFind(name.toUpper());
    return it == FFunctions.cend() ? nullptr : &it.value();
}

QStringList TReportFunctions::Names() const
{
    // QHash has no fixed order, so the names are sorted to give the same list each time.
    QStringList names = FFunctions.keys();
    names.sort();
    return names;
}

// --- the syntax tree ----------------------------------------------------------------------

namespace {

enum class TOp { Literal, Field, Call, Aggregate, Neg, Not, Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, And, Or };
enum class TAgg { Sum, Count, Average, Min, Max };

} // namespace

// One node serves all operators, and op decides which members count. Operators keep their operands
// in args: one for Neg and Not, two for the binary ones. A node owns its args but not its dataset,
// field or function.
struct TExpression::Node {
    TOp op = TOp::Literal;
    TReportValue literal;
    // Field
    QString dataSetName, fieldName;
    TDataSet* dataSet = nullptr;
    // Found by name on first use and kept for later records; mutable because evaluation works on a
    // const tree.
    mutable TField* field = nullptr;
    // Call
    QString name;
    const TReportFunctionInfo* function = nullptr;
    std::vector<std::unique_ptr<Node>> args;
    // Aggregate
    TAgg agg = TAgg::Sum;
    // Running state of an aggregate, filled by Accumulate and cleared by ResetAggregates. An
    // extreme of kind Null means no value has been seen yet.
    TCurrency sum;
    qint64 count = 0;
    TReportValue extreme;
};

namespace {

using Node = TExpression::Node;

// Gives a negative, zero or positive result. One number is enough to compare both sides as
// numbers, so null equals 0 and the text '5' equals 5. Mixed kinds without a number, such as a
// date and a text, are compared as their printed forms, where case counts. Callers sort out error
// values first.
int Compare(const TReportValue& a, const TReportValue& b)
{
    if (a.kind == TReportValue::Number || b.kind == TReportValue::Number) {
        const TCurrency x = a.ToNumber(), y = b.ToNumber();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.kind == TReportValue::DateTime && b.kind == TReportValue::DateTime)
        return a.dateTime < b.dateTime ? -1 : a.dateTime > b.dateTime ? 1 : 0;
    if (a.kind == TReportValue::Boolean && b.kind == TReportValue::Boolean)
        return int(a.boolean) - int(b.boolean);
    return a.ToText().compare(b.ToText());
}

// Handles the four operators + - * /; the order of the tests decides what mixed operands mean.
TReportValue Arithmetic(TOp op, const TReportValue& a, const TReportValue& b)
{
    using V = TReportValue;
    // One text operand is enough to make + a join: 1 + '2' gives "12" and not 3. A null operand
    // adds nothing to the text.
    if (op == TOp::Add && (a.kind == V::String || b.kind == V::String))
        return V::FromText(a.ToText() + b.ToText());
    // A number added to a date counts days: 0.5 is 5000 scaled, times 86400 divided by 10000 gives
    // 43200 seconds, that is twelve hours. Null counts as 0 and leaves the date as it is.
    if (a.kind == V::DateTime && (op == TOp::Add || op == TOp::Sub) && b.kind != V::DateTime) {
        const qint64 seconds = b.ToNumber().Scaled() * 86400 / TCurrency::Scale;
        return V::FromDateTime(a.dateTime.addSecs(op == TOp::Add ? seconds : -seconds));
    }
    // The difference is in days with a fraction: 36 hours are 129600 seconds and give 1.5.
    if (a.kind == V::DateTime && b.kind == V::DateTime && op == TOp::Sub)
        return V::FromNumber(TCurrency::FromDouble(double(b.dateTime.secsTo(a.dateTime)) / 86400.0));
    // Two nulls stay null, so a sum of empty fields prints as nothing, and null / null does not
    // reach the test for zero. With one null operand the null counts as 0.
    if (a.kind == V::Null && b.kind == V::Null)
        return {};
    const TCurrency x = a.ToNumber(), y = b.ToNumber();
    switch (op) {
    case TOp::Add: return V::FromNumber(x + y);
    case TOp::Sub: return V::FromNumber(x - y);
    case TOp::Mul: return V::FromNumber(x * y);
    default:
        if (y.Scaled() == 0)
            return V::MakeError(QStringLiteral("Deling på null"));
        return V::FromNumber(x / y);
    }
}

TReportValue Eval(const Node& n, const TEvalContext& ctx);

// Gives the field's value in the dataset's current record. An unbound or missing field is an error
// that names it, while an inactive or empty dataset gives null, so a report without data prints
// blanks.
TReportValue EvalField(const Node& n)
{
    if (!n.dataSet)
        return TReportValue::MakeError(QStringLiteral("Ukjent felt %1").arg(
            n.dataSetName.isEmpty() ? n.fieldName : n.dataSetName + u'.' + n.fieldName));
    // Looks the field up again when nothing is kept yet, or when the kept one belongs to another
    // dataset or has no valid index.
    if (!n.field || n.field->DataSet() != n.dataSet || n.field->Index() < 0)
        n.field = n.dataSet->FindField(n.fieldName);
    if (!n.field)
        return TReportValue::MakeError(QStringLiteral("Ukjent felt %1.%2").arg(n.dataSet->objectName(), n.fieldName));
    if (!n.dataSet->Active() || n.dataSet->IsEmpty())
        return {};
    const QVariant v = n.field->Value();
    if (v.isNull())
        return {};
    // Decimal fields are read directly as currency, which avoids a detour through double. Text
    // fields use the display text instead of the raw value.
    switch (n.field->DataType()) {
    case TFieldType::ftBCD: return TReportValue::FromNumber(n.field->AsCurrency());
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftGuid: return TReportValue::FromText(n.field->DisplayText());
    default: return TReportValue::FromVariant(v);
    }
}

// Walks the tree from the bottom up. The first error met in an operand or argument is returned
// unchanged, so the printed message names the original cause. Aggregates are only read here; their
// arguments are computed in Accumulate.
TReportValue Eval(const Node& n, const TEvalContext& ctx)
{
    using V = TReportValue;
    switch (n.op) {
    case TOp::Literal: return n.literal;
    case TOp::Field: return EvalField(n);
    case TOp::Aggregate:
        switch (n.agg) {
        case TAgg::Sum: return V::FromNumber(n.sum);
        case TAgg::Count: return V::FromInt(n.count);
        case TAgg::Average:
            // The count is scaled to a currency before dividing: a sum of 10 over 4 values gives
            // 2.5. No values give 0, which avoids a division by zero; MIN and MAX give null in
            // that case.
            return n.count == 0 ? V::FromInt(0) : V::FromNumber(n.sum / TCurrency::FromScaled(n.count * TCurrency::Scale));
        default: return n.extreme;
        }
    case TOp::Call: {
        if (!n.function) {
            if (n.dataSet) // a bare name that turned out to be a field
                return EvalField(n);
            return V::MakeError(QStringLiteral("Ukjent navn %1").arg(n.fieldName.isEmpty() ? n.name : n.fieldName));
        }
        // Arguments are computed left to right, and the function is not run when one of them is an
        // error. ISNULL, for example, therefore never receives an error value.
        QList<V> args;
        args.reserve(int(n.args.size()));
        for (const auto& a : n.args) {
            V v = Eval(*a, ctx);
            if (v.IsError())
                return v;
            args << std::move(v);
        }
        return n.function->Calculate(args, ctx);
    }
    case TOp::Neg: {
        V v = Eval(*n.args[0], ctx);
        // The minus sign keeps null as null, so an empty field does not turn into a printed 0.
        return v.IsError() || v.kind == V::Null ? v : V::FromNumber(-v.ToNumber());
    }
    case TOp::Not: {
        V v = Eval(*n.args[0], ctx);
        return v.IsError() ? v : V::FromBool(!v.ToBool());
    }
    // The right side is computed only when the left does not settle the result. N <> 0 AND X / N >
    // 1 is thus false for N = 0 and not a division error. The result is a Boolean whatever the
    // operands were.
    case TOp::And:
    case TOp::Or: {
        V a = Eval(*n.args[0], ctx);
        if (a.IsError())
            return a;
        if (n.op == TOp::And && !a.ToBool())
            return V::FromBool(false);
        if (n.op == TOp::Or && a.ToBool())
            return V::FromBool(true);
        V b = Eval(*n.args[1], ctx);
        return b.IsError() ? b : V::FromBool(b.ToBool());
    }
    default: break;
    }
    // The operators left are all binary, so args holds exactly two nodes. If both sides fail, the
    // error of the left one is reported.
    V a = Eval(*n.args[0], ctx);
    if (a.IsError())
        return a;
    V b = Eval(*n.args[1], ctx);
    if (b.IsError())
        return b;
    switch (n.op) {
    case TOp::Add:
    case TOp::Sub:
    case TOp::Mul:
    case TOp::Div: return Arithmetic(n.op, a, b);
    case TOp::Eq: return V::FromBool(Compare(a, b) == 0);
    case TOp::Ne: return V::FromBool(Compare(a, b) != 0);
    case TOp::Lt: return V::FromBool(Compare(a, b) < 0);
    case TOp::Gt: return V::FromBool(Compare(a, b) > 0);
    case TOp::Le: return V::FromBool(Compare(a, b) <= 0);
    case TOp::Ge: return V::FromBool(Compare(a, b) >= 0);
    default: return {};
    }
}

} // namespace

// --- the parser ---------------------------------------------------------------------------

class TExpressionParser {
public:
    TExpressionParser(const QString& text, TExpression& target) : FText(text), FTarget(target) {}

    std::unique_ptr<Node> ParseAll()
    {
        Skip();
        if (AtEnd())
            Fail(QStringLiteral("uttrykket er tomt"));
        auto n = ParseOr();
        Skip();
        // Text left over after a complete expression is a fault; without this test "1 2" would be
        // read as 1.
        if (!AtEnd())
            Fail(QStringLiteral("uventet «%1»").arg(FText.mid(FPos, 10)));
        return n;
    }

private:
    [[noreturn]] void Fail(const QString& what) const
    {
        throw Exception(QStringLiteral("Feil i uttrykket «%1» ved tegn %2: %3").arg(FText).arg(FPos + 1).arg(what));
    }
    bool AtEnd() const { return FPos >= FText.size(); }
    void Skip()
    {
        while (!AtEnd() && FText[FPos].isSpace())
            ++FPos;
    }
    // Takes the token if it comes next. When it does not, only blanks have been passed, so callers
    // can try one token after another. Near the end mid returns a shorter text, which simply does
    // not match.
    bool Accept(const QString& token)
    {
        Skip();
        if (FText.mid(FPos, token.size()) != token)
            return false;
        FPos += int(token.size());
        return true;
    }
    bool AcceptWord(const QString& word)
    {
        Skip();
        const int end = FPos + int(word.size());
        if (FText.mid(FPos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // The word must end here, or a name such as ORDERNO would be read as OR followed by DERNO.
        if (end < FText.size() && (FText[end].isLetterOrNumber() || FText[end] == u'_'))
            return false;
        FPos = end;
        return true;
    }
    static std::unique_ptr<Node> Binary(TOp op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }
    std::unique_ptr<Node> ParseOr()
    {
        auto n = ParseAnd();
        // Looping instead of recursing groups operators from the left; the loops for AND, + and *
        // work the same way. For minus this matters: 10 - 4 - 3 becomes (10 - 4) - 3 = 3.
        while (AcceptWord(QStringLiteral("OR")))
            n = Binary(TOp::Or, std::move(n), ParseAnd());
        return n;
    }
    std::unique_ptr<Node> ParseAnd()
    {
        auto n = ParseNot();
        while (AcceptWord(QStringLiteral("AND")))
            n = Binary(TOp::And, std::move(n), ParseNot());
        return n;
    }
    std::unique_ptr<Node> ParseNot()
    {
        if (AcceptWord(QStringLiteral("NOT"))) {
            auto n = std::make_unique<Node>();
            n->op = TOp::Not;
            // Calls itself so that NOT NOT A is allowed. The operand takes in a whole comparison:
            // NOT A = B means NOT (A = B).
            n->args.push_back(ParseNot());
            return n;
        }
        return ParseCompare();
    }
    std::unique_ptr<Node> ParseCompare()
    {
        auto n = ParseAdd();
        // The two-character tokens must come first, or "<=" would be taken as "<" and leave "="
        // behind. One comparison is accepted per level, so A = B = C is a syntax fault.
        static const std::pair<const char*, TOp> ops[] = {{"<>", TOp::Ne}, {"<=", TOp::Le}, {">=", TOp::Ge},
                                                         {"=", TOp::Eq},  {"<", TOp::Lt},  {">", TOp::Gt}};
        for (const auto& [token, op] : ops)
            if (Accept(QLatin1String(token)))
                return Binary(op, std::move(n), ParseAdd());
        return n;
    }
    std::unique_ptr<Node> ParseAdd()
    {
        auto n = ParseMul();
        for (;;) {
            if (Accept(QStringLiteral("+")))
                n = Binary(TOp::Add, std::move(n), ParseMul());
            else if (Accept(QStringLiteral("-")))
                n = Binary(TOp::Sub, std::move(n), ParseMul());
            else
                return n;
        }
    }
    std::unique_ptr<Node> ParseMul()
    {
        auto n = ParseUnary();
        for (;;) {
            if (Accept(QStringLiteral("*")))
                n = Binary(TOp::Mul, std::move(n), ParseUnary());
            else if (Accept(QStringLiteral("/")))
                n = Binary(TOp::Div, std::move(n), ParseUnary());
            else
                return n;
        }
    }
    std::unique_ptr<Node> ParseUnary()
    {
        if (Accept(QStringLiteral("-"))) {
            auto n = std::make_unique<Node>();
            n->op = TOp::Neg;
            // Sits below * and /, so both -2 * 3 and 2 * -3 are accepted.
            n->args.push_back(ParseUnary());
            return n;
        }
        return ParsePrimary();
    }
    std::unique_ptr<Node> ParsePrimary()
    {
        Skip();
        if (AtEnd())
            Fail(QStringLiteral("uttrykket slutter for tidlig"));
        const QChar c = FText[FPos];
        auto n = std::make_unique<Node>();
        if (c == u'(') {
            ++FPos;
            n = ParseOr();
            if (!Accept(QStringLiteral(")")))
                Fail(QStringLiteral("mangler «)»"));
            return n;
        }
        if (c == u'\'' || c == u'"') {
            QString s;
            ++FPos;
            for (;;) {
                if (AtEnd())
                    Fail(QStringLiteral("teksten mangler avsluttende %1").arg(c));
                if (FText[FPos] == c) {
                    // A doubled quote stands for the quote itself: 'a''b' gives a'b. The other
                    // kind of quote needs no doubling inside the text.
                    if (FPos + 1 < FText.size() && FText[FPos + 1] == c) {
                        s += c;
                        FPos += 2;
                        continue;
                    }
                    ++FPos;
                    break;
                }
                s += FText[FPos++];
            }
            n->literal = TReportValue::FromText(s);
            return n;
        }
        if (c.isDigit()) {
            const int start = FPos;
            // The scan takes digits and points alike and leaves the judgement to TryParse. A
            // number must start with a digit, so .5 is rejected and 0.5 is not.
            while (!AtEnd() && (FText[FPos].isDigit() || FText[FPos] == u'.'))
                ++FPos;
            TCurrency v;
            if (!TCurrency::TryParse(FText.mid(start, FPos - start), v))
                Fail(QStringLiteral("ugyldig tall"));
            n->literal = TReportValue::FromNumber(v);
            return n;
        }
        if (!(c.isLetter() || c == u'_'))
            Fail(QStringLiteral("uventet «%1»").arg(c));
        const QString name = Identifier();
        if (name.compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0) {
            n->literal = TReportValue::FromBool(true);
            return n;
        }
        if (name.compare(QStringLiteral("FALSE"), Qt::CaseInsensitive) == 0) {
            n->literal = TReportValue::FromBool(false);
            return n;
        }
        // The point is tested before the aggregate and function names, so a dataset may be called
        // Sum or Date as long as a field name follows.
        if (Accept(QStringLiteral("."))) {
            Skip();
            if (AtEnd() || !(FText[FPos].isLetter() || FText[FPos] == u'_'))
                Fail(QStringLiteral("mangler feltnavn etter «%1.»").arg(name));
            n->op = TOp::Field;
            n->dataSetName = name;
            n->fieldName = Identifier();
            // The list keeps a plain pointer. It stays valid because the node lives on the heap
            // and only its unique_ptr moves while the tree grows.
            FTarget.FFields.push_back(n.get());
            return n;
        }
        // Aggregate names win over functions and fields: a bare Count is the aggregate, and a
        // field of that name can be reached only with its dataset in front.
        static const std::pair<const char*, TAgg> aggregates[] = {
            {"SUM", TAgg::Sum}, {"COUNT", TAgg::Count}, {"AVERAGE", TAgg::Average}, {"MIN", TAgg::Min}, {"MAX", TAgg::Max}};
        for (const auto& [aggName, agg] : aggregates)
            if (name.compare(QLatin1String(aggName), Qt::CaseInsensitive) == 0) {
                n->op = TOp::Aggregate;
                n->agg = agg;
                n->name = name.toUpper();
                if (Accept(QStringLiteral("("))) {
                    if (!Accept(QStringLiteral(")"))) {
                        n->args.push_back(ParseOr());
                        if (!Accept(QStringLiteral(")")))
                            Fail(QStringLiteral("mangler «)»"));
                    }
                }
                // Only COUNT may stand without an argument; it then counts records instead of
                // values.
                if (n->args.empty() && agg != TAgg::Count)
                    Fail(QStringLiteral("%1 må ha et argument").arg(n->name));
                FTarget.FAggregates.push_back(n.get());
                return n;
            }
        n->op = TOp::Call;
        n->name = name.toUpper();
        // The function is looked up once, at this point. A name unknown now and written without
        // parentheses remains a field reference even if a function of that name is registered
        // later.
        n->function = TReportFunctions::Instance().Find(name);
        if (n->name == QStringLiteral("PAGENUMBER") || n->name == QStringLiteral("TOTALPAGECOUNT"))
            FTarget.FUsesPage = true;
        if (Accept(QStringLiteral("("))) {
            if (!Accept(QStringLiteral(")"))) {
                do
                    n->args.push_back(ParseOr());
                while (Accept(QStringLiteral(",")));
                if (!Accept(QStringLiteral(")")))
                    Fail(QStringLiteral("mangler «)»"));
            }
            // Parentheses can only mean a function, so an unknown name fails at once. A bare name
            // has to wait for Bind, which knows the datasets.
            if (!n->function)
                Fail(QStringLiteral("ukjent funksjon %1").arg(name));
        } else {
            // A bare name: a function without arguments, else a field of the band's dataset.
            n->fieldName = name;
            FTarget.FFields.push_back(n.get());
        }
        return n;
    }
    QString Identifier()
    {
        const int start = FPos;
        while (!AtEnd() && (FText[FPos].isLetterOrNumber() || FText[FPos] == u'_'))
            ++FPos;
        return FText.mid(start, FPos - start);
    }

    const QString& FText;
    TExpression& FTarget;
    int FPos = 0;
};

std::unique_ptr<TExpression> TExpression::Parse(const QString& text)
{
    // The constructor is private, which rules out make_unique. If the parser throws, this pointer
    // frees the expression and its lists.
    std::unique_ptr<TExpression> e(new TExpression);
    e->FText = text;
    TExpressionParser parser(text, *e);
    e->FRoot = parser.ParseAll();
    return e;
}

// Defined here because destroying the unique_ptr to the root needs the complete Node type, which
// the header only declares.
TExpression::~TExpression() = default;

// Must run before fields are evaluated and may be repeated for other datasets; clearing the kept
// field forces a new lookup. An empty resolver leaves the references unbound, and they then
// evaluate to errors.
void TExpression::Bind(const TFieldResolver& resolver)
{
    for (Node* n : FFields) {
        n->field = nullptr;
        // A bare name with a function of that name stays a call; otherwise it is a field.
        if (n->op == TOp::Call && n->function) {
            n->dataSet = nullptr;
            continue;
        }
        n->dataSet = resolver ? resolver(n->dataSetName, n->fieldName) : nullptr;
    }
}

TReportValue TExpression::Evaluate(const TEvalContext& ctx) const
{
    return Eval(*FRoot, ctx);
}

// Call once per record, while the datasets stand on that record, since the arguments are computed
// from the current fields.
void TExpression::Accumulate(const TEvalContext& ctx)
{
    for (Node* n : FAggregates) {
        if (n->args.empty()) { // COUNT
            ++n->count;
            continue;
        }
        const TReportValue v = Eval(*n->args[0], ctx);
        // Null and error values are left out of the count as well as the sum: 10, null and 20
        // average to 30 / 2 = 15, and COUNT over them gives 2.
        if (v.kind == TReportValue::Null || v.IsError())
            continue;
        ++n->count;
        n->sum += v.ToNumber();
        // The first value always becomes the extreme; after that only a strictly smaller or larger
        // one replaces it, so among equal values the first stays.
        if (n->extreme.kind == TReportValue::Null || (n->agg == TAgg::Min && Compare(v, n->extreme) < 0) ||
            (n->agg == TAgg::Max && Compare(v, n->extreme) > 0))
            n->extreme = v;
    }
}

// Must run between two groups of records, or the totals of the first group carry over into the
// next. Bindings are left as they are.
void TExpression::ResetAggregates()
{
    for (Node* n : FAggregates) {
        n->sum = TCurrency();
        n->count = 0;
        n->extreme = TReportValue();
    }
}

} // namespace ostrel::report
