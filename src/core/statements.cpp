/*
 * Keeps a registry of named SQL statements and runs them with checked, typed parameters. A
 * TStatement enters itself under its lower-cased name when constructed and leaves when destroyed;
 * Named and Registered look it up under the same lock. Exec, Value and Open all go through
 * Prepared, where Bound matches the arguments with the declaration and typed converts the values
 * before a dataset gets them. Wrong use raises std::logic_error through misuse.
 * CheckRegisteredStatements goes through the whole registry against the database and gathers the
 * faults instead of stopping at the first.
 */
#include "core/statements.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/pgquery.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <optional>
#include <stdexcept>

namespace {

// Made on first use: statements at namespace scope of other object files register while the
// program starts, in an order nobody chooses.
struct TRegistry {
    // Guards ByLowerName, and nothing of the statements themselves.
    QMutex Lock;
    // The pointers aren't owned; a statement removes its own in its destructor.
    QMap<QString, const TStatement*> ByLowerName;
};

// The registry is complete before the first statement's constructor is, so at program end it is
// destroyed after the statements with static lifetime, whose destructors still use it.
TRegistry& registry()
{
    static TRegistry instance;
    return instance;
}

[[noreturn]] void misuse(const QString& statement, const QString& what)
{
    throw std::logic_error(QStringLiteral("Setningen %1: %2").arg(statement, what).toStdString());
}

// Bool isn't among them: integerOf and the Text and Boolean cases test for it themselves, while
// Decimal and Float refuse it.
bool isIntegral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isCurrency(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<TCurrency>();
}

// Gives a whole number or nothing, and never rounds: " 42 " gives 42, 3.0 gives 3, 3.5 and "abc"
// give nothing.
std::optional<qint64> integerOf(const QVariant& v)
{
    bool ok = false;
    qint64 n = 0;
    if (v.typeId() == QMetaType::Bool) { // yes/no columns are smallint
        ok = true;
        n = v.toBool() ? 1 : 0;
    } else if (isIntegral(v)) {
        n = v.toLongLong(&ok);
    } else if (v.typeId() == QMetaType::QString) {
        n = v.toString().trimmed().toLongLong(&ok);
    } else if (isFloating(v)) {
        const double d = v.toDouble();
        // The value must survive the trip through qint64 unchanged, which a fraction doesn't.
        ok = d == double(qint64(d));
        n = qint64(d);
    } else if (isCurrency(v)) {
        const TCurrency c = v.value<TCurrency>();
        // Scaled holds the amount in units of 1/Scale, so a remainder means decimals: 12.00 passes
        // as 12, 12.50 is refused.
        ok = c.Scaled() % TCurrency::Scale == 0;
        n = c.Scaled() / TCurrency::Scale;
    }
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Decimal text as the server reads numeric: "-12", "1234567.8912", "1e3".
bool isDecimalText(const QString& text)
{
    // "12." and ".5" pass, "." and an empty text don't. A decimal comma is refused, so "12,50"
    // becomes an error and not another amount.
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    return decimal.match(text).hasMatch();
}

// The names used in Bound's error message about a value of the wrong type.
const char* typeName(TParamType type)
{
    switch (type) {
    case TParamType::Integer: return "heltall";
    case TParamType::LargeInteger: return "stort heltall";
    case TParamType::Text: return "tekst";
    case TParamType::Decimal: return "eksakt desimaltall";
    case TParamType::Float: return "flyttall";
    case TParamType::Date: return "dato";
    case TParamType::Timestamp: return "tidspunkt";
    case TParamType::Boolean: return "ja/nei";
    case TParamType::Bytes: return "bytes";
    case TParamType::IntegerArray: return "liste av heltall";
    }
    return "?";
}

// The value in the form the declared type travels in; invalid when it is no such value.
QVariant typed(TParamType type, const QVariant& v)
{
    switch (type) {
    case TParamType::Integer:
    case TParamType::LargeInteger: {
        const std::optional<qint64> n = integerOf(v);
        // Without the range test a number too large for a 32-bit column would get as far as the
        // server: 3000000000 is refused as Integer but passes as LargeInteger.
        if (!n || (type == TParamType::Integer && (*n < INT32_MIN || *n > INT32_MAX)))
            return {};
        return QVariant(*n);
    }
    case TParamType::Text:
        // QVariant itself would write "true" or "false"; here yes/no is 1 or 0, as in the smallint
        // columns.
        if (v.typeId() == QMetaType::Bool)
            return QVariant(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        if (isCurrency(v))
            return v.value<TCurrency>().ToPlainString();
        // Byte arrays can be converted to text, but only by assuming an encoding, so they are
        // refused.
        return v.canConvert<QString>() && v.typeId() != QMetaType::QByteArray ? QVariant(v.toString()) : QVariant();
    case TParamType::Decimal:
        // Exact or not at all: a double has lost the amount's decimals already.
        if (isCurrency(v))
            return v;
        if (isIntegral(v))
            return QVariant(v.toLongLong());
        // The text goes on unconverted, so no digits are lost on the way.
        if (v.typeId() == QMetaType::QString && isDecimalText(v.toString().trimmed()))
            return v.toString().trimmed();
        return {};
    case TParamType::Float: {
        if (isCurrency(v))
            return v.value<TCurrency>().ToDouble();
        bool ok = false;
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        // The type test after ok is needed because QVariant also converts other types, such as
        // bool, to a double.
        return ok && (isIntegral(v) || isFloating(v) || v.typeId() == QMetaType::QString) ? QVariant(d) : QVariant();
    }
    case TParamType::Date:
        if (v.typeId() == QMetaType::QDate)
            return v;
        // The time of day is dropped.
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (v.typeId() == QMetaType::QString) {
            // Only the ISO form is read: "2024-03-01" passes, "01.03.2024" is refused.
            const QDate d = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
            return d.isValid() ? QVariant(d) : QVariant();
        }
        return {};
    case TParamType::Timestamp:
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        // A date alone means the start of that day in local time.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().startOfDay();
        if (v.typeId() == QMetaType::QString) {
            const QDateTime t = QDateTime::fromString(v.toString().trimmed(), Qt::ISODateWithMs);
            return t.isValid() ? QVariant(t) : QVariant();
        }
        return {};
    case TParamType::Boolean: {
        if (v.typeId() == QMetaType::Bool)
            return QVariant(v.toBool() ? 1 : 0);
        const std::optional<qint64> n = integerOf(v);
        // All numbers other than 0 count as yes and are sent as 1.
        return n ? QVariant(*n != 0 ? 1 : 0) : QVariant();
    }
    case TParamType::Bytes:
        return v.typeId() == QMetaType::QByteArray ? v : QVariant();
    case TParamType::IntegerArray: {
        // The accepted list types are first gathered as variants, so that integerOf judges each
        // item by the same rules. One item that is no whole number, a null included, refuses the
        // whole list. The items 3 and 7 give "{3,7}", an empty list "{}".
        QVariantList items;
        if (v.typeId() == QMetaType::QVariantList)
            items = v.toList();
        else if (v.metaType() == QMetaType::fromType<QList<int>>())
            for (int i : v.value<QList<int>>())
                items << i;
        else if (v.metaType() == QMetaType::fromType<QList<qint64>>())
            for (qint64 i : v.value<QList<qint64>>())
                items << i;
        else if (v.typeId() == QMetaType::QStringList)
            for (const QString& s : v.toStringList())
                items << s;
        else
            return {};
        QStringList texts;
        for (const QVariant& item : items) {
            const std::optional<qint64> n = integerOf(item);
            if (!n)
                return {};
            texts << QString::number(*n);
        }
        return QStringLiteral("{%1}").arg(texts.join(QLatin1Char(',')));
    }
    }
    return {};
}

} // namespace

TStatement::TStatement(TStatementDecl decl) : FDecl(std::move(decl))
{
    if (FDecl.Name.trimmed().isEmpty())
        misuse(FDecl.SQL.left(60), QStringLiteral("mangler navn"));
    TRegistry& r = registry();
    QMutexLocker lock(&r.Lock);
    const QString key = FDecl.Name.toLower();
    // "Kunde" and "kunde" are the same name. The second statement raises and the first keeps its
    // entry; for a statement at namespace scope the exception ends the program at start.
    if (r.ByLowerName.contains(key))
        misuse(FDecl.Name, QStringLiteral("navnet er brukt av en annen setning"));
    r.ByLowerName.insert(key, this);
}

TStatement::~TStatement()
{
    TRegistry& r = registry();
    QMutexLocker lock(&r.Lock);
    const auto it = r.ByLowerName.find(FDecl.Name.toLower());
    if (it != r.ByLowerName.end() && it.value() == this)
        r.ByLowerName.erase(it);
}

QString TStatement::ConnectionName() const
{
    return FDecl.Connection.isEmpty() ? ostrel::db::kMainConnection : FDecl.Connection;
}

// Compares the names found in the SQL with the declared ones in both directions, ignoring case,
// and returns the first fault: declared twice, used but not declared, or declared but not used. An
// empty text means that all is well.
QString TStatement::ParameterFault() const
{
    QStringList used;
    TDataSet::SqlStatements(FDecl.SQL, &used);
    QStringList declared;
    for (const TStatementParam& p : FDecl.Params) {
        if (declared.contains(p.Name, Qt::CaseInsensitive))
            return QStringLiteral("parameteren '%1' er deklarert to ganger").arg(p.Name);
        declared << p.Name;
    }
    for (const QString& u : used)
        if (!declared.contains(u, Qt::CaseInsensitive))
            return QStringLiteral("SQL-en bruker parameteren '%1', som ikke er deklarert").arg(u);
    for (const QString& d : declared)
        if (!used.contains(d, Qt::CaseInsensitive))
            return QStringLiteral("parameteren '%1' er deklarert, men SQL-en bruker den ikke").arg(d);
    return {};
}

QVariantHash TStatement::Bound(const QVariantHash& args) const
{
    // The SQL is searched for parameters once per statement, on first use, also when several
    // threads arrive together. The lambda only stores the result and the raise comes after it, so
    // a faulty statement raises the same fault on each use.
    std::call_once(FChecked, [this] { FFault = ParameterFault(); });
    if (!FFault.isEmpty())
        misuse(FDecl.Name, FFault);
    // An unknown argument raises instead of being ignored, which brings a misspelt name to light.
    for (auto it = args.begin(); it != args.end(); ++it) {
        bool known = false;
        for (const TStatementParam& p : FDecl.Params)
            known = known || p.Name.compare(it.key(), Qt::CaseInsensitive) == 0;
        if (!known)
            misuse(FDecl.Name, QStringLiteral("har ingen parameter '%1'").arg(it.key()));
    }
    QVariantHash bound;
    for (const TStatementParam& p : FDecl.Params) {
        // The exact spelling is looked up first; only when it isn't there are the keys searched
        // without regard to case.
        auto it = args.find(p.Name);
        if (it == args.end())
            for (auto a = args.begin(); a != args.end() && it == args.end(); ++a)
                if (a.key().compare(p.Name, Qt::CaseInsensitive) == 0)
                    it = a;
        if (it == args.end())
            misuse(FDecl.Name, QStringLiteral("mangler parameteren '%1'").arg(p.Name));
        // Null fits all types and bypasses typed, whose invalid result would otherwise be taken
        // for a wrong value.
        if (ostrel::db::IsNullValue(it.value())) {
            bound.insert(p.Name, QVariant());
            continue;
        }
        const QVariant value = typed(p.Type, it.value());
        if (!value.isValid())
            misuse(FDecl.Name, QStringLiteral("parameteren '%1' skal være %2, fikk %3 '%4'")
                                   .arg(p.Name, QString::fromLatin1(typeName(p.Type)),
                                        QString::fromLatin1(it.value().typeName()), it.value().toString()));
        // Stored under the declared spelling, whatever the caller wrote.
        bound.insert(p.Name, value);
    }
    return bound;
}

// Makes a new dataset for each call, owned by the caller, so calls share no dataset. The arguments
// are checked before it is made, and a connection given here goes before the declared one.
std::unique_ptr<TDataSet> TStatement::Prepared(const QVariantHash& args, const QString& connection) const
{
    const QVariantHash bound = Bound(args);
    auto d = std::make_unique<TDataSet>(nullptr, FDecl.Name);
    d->SetConnectionName(connection.isEmpty() ? ConnectionName() : connection);
    d->SetSQL(FDecl.SQL);
    for (auto it = bound.begin(); it != bound.end(); ++it)
        d->ParamByName(it.key()).SetValue(it.value());
    return d;
}

int TStatement::Exec(const QVariantHash& args, const QString& connection) const
{
    return Prepared(args, connection)->ExecSQL();
}

// The first field of the first row, or an invalid QVariant when there is no row.
QVariant TStatement::Value(const QVariantHash& args, const QString& connection) const
{
    const std::unique_ptr<TDataSet> d = Open(args, connection);
    if (d->IsEmpty() || d->FieldCount() == 0)
        return {};
    return d->Fields().first()->Value();
}

std::unique_ptr<TDataSet> TStatement::Open(const QVariantHash& args, const QString& connection) const
{
    std::unique_ptr<TDataSet> d = Prepared(args, connection);
    d->Open();
    d->SetFieldsReadOnly(true);
    return d;
}

// The lock covers only the lookup; the reference is good for as long as the statement itself
// exists.
const TStatement& TStatement::Named(const QString& name)
{
    TRegistry& r = registry();
    QMutexLocker lock(&r.Lock);
    const TStatement* s = r.ByLowerName.value(name.toLower());
    if (!s)
        misuse(name, QStringLiteral("er ikke deklarert"));
    return *s;
}

// A copy of the pointers, ordered by lower-cased name because QMap is sorted, so the lock isn't
// held while the caller goes through them.
QList<const TStatement*> TStatement::Registered()
{
    TRegistry& r = registry();
    QMutexLocker lock(&r.Lock);
    return r.ByLowerName.values();
}

// Sets up the dataset directly and not through Prepared, which would demand a value for each
// parameter.
QStringList CheckStatement(const TStatement& statement)
{
    TDataSet d(nullptr, statement.Name());
    d.SetConnectionName(statement.ConnectionName());
    d.SetSQL(statement.Decl().SQL);
    return CheckDataSetStatements(d);
}

// Goes through the registry twice: first to make the temporary tables, then to check the rest. The
// order by name says nothing about which statement needs which table.
QStringList CheckRegisteredStatements()
{
    // The server prepares no utility statement. Those on the session's temporary tables (the
    // staging tables of imports) are run instead, the tables made first, so that the statements
    // that use them can be prepared too; the tables go again at the end.
    static const QRegularExpression makesTemp(QStringLiteral("^\\s*create\\s+temp(orary)?\\s+table\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression onTemp(QStringLiteral("^\\s*truncate\\s+(table\\s+)?pg_temp\\."),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList faults;
    QSet<QString> madeTemp; // the connections whose session holds the tables
    // Runs without arguments, so a statement with parameters ends up as a fault here. Exceptions
    // are gathered so that one failure doesn't hide those after it.
    const auto run = [&](const TStatement& statement) {
        try {
            statement.Exec();
        } catch (const std::exception& e) {
            faults << statement.Name() + QStringLiteral(": ") + ExceptionLogText(e);
        }
    };
    const QList<const TStatement*> statements = TStatement::Registered();
    for (const TStatement* statement : statements)
        if (makesTemp.match(statement->Decl().SQL).hasMatch()) {
            run(*statement);
            // Noted even if the statement failed, so the connection is tidied in either case.
            madeTemp.insert(statement->ConnectionName());
        }
    for (const TStatement* statement : statements) {
        // Needs no database, and the check against the server still follows, so one statement can
        // give faults of both kinds.
        if (const QString fault = statement->ParameterFault(); !fault.isEmpty())
            faults << statement->Name() + QStringLiteral(": ") + fault;
        const QString& sql = statement->Decl().SQL;
        if (onTemp.match(sql).hasMatch())
            run(*statement);
        else if (!makesTemp.match(sql).hasMatch())
            faults << CheckStatement(*statement);
    }
    // Drops all temporary tables of the session, not only those made above, so the connection must
    // hold none that are still needed.
    for (const QString& connection : madeTemp)
        TDataSet::Exec(connection, QStringLiteral("discard temp"));
    return faults;
}
