/*
 * Keeps query results in memory as a cursor over records that can be read, edited and saved to
 * PostgreSQL. SetSQL splits the text into statements with numbered parameters, Open runs them or
 * takes rows already fetched, and OpenWith ties columns to fields and resets the cursor. Records
 * are filled from the result on first use by Row, so an empty entry in FRows may mean "not read
 * yet". Edit or Insert starts a change, SetValue alters the record and Post writes it. A detail
 * follows its master's signals, and several details' queries may be sent together beforehand.
 */
#include "core/dataset.h"
#include "core/lookups.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/logging.h"
#include "core/pgnative.h"
#include "core/pgquery.h"
#include "core/valuetext.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <libpq-fe.h>

using ostrel::db::TPgResult;

namespace {

// A digit cannot begin a name, so the colon in an array slice such as a[1:2] is not taken for a
// parameter.
bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Replaces every ":name" outside literals, quoted names, comments and dollar quotes with
// $n and splits the text at its semicolons into statements. Each statement numbers its own
// parameters from $1 and lists which of the names (one per distinct name, case-insensitive,
// in order of first appearance in the whole text) they are.
QList<TSqlStatement> toPositional(const QString& sql, QStringList& names)
{
    // For "select :a, :B; update t set x = :b, y = :b" names becomes a, B. The first statement
    // reads "select $1, $2" with Params 0, 1; the second uses $1 twice with Params 1, since :b is
    // the same name as :B.
    QList<TSqlStatement> statements;
    TSqlStatement current;
    const QStringView text(sql);
    const qsizetype n = text.size();
    // The text is copied in runs, up to the next semicolon or parameter; literals, quoted
    // names, comments and dollar quotes are only stepped over. A text of one statement
    // without parameters is the given text itself.
    qsizetype copied = 0;
    const auto copyUpTo = [&](qsizetype upTo) {
        if (copied == 0 && upTo == n && current.Text.isEmpty())
            current.Text = sql;
        else
            current.Text += text.mid(copied, upTo - copied);
    };
    const auto finish = [&] {
        // Blank text between semicolons is dropped, so "select 1;" is one statement. A comment
        // counts as text: "select 1; -- end" gives two, and a dataset with two is not read ahead
        // or opened in a group.
        if (!current.Text.trimmed().isEmpty())
            statements << current;
        current = TSqlStatement();
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        // A doubled quote stands for the quote itself and does not end the literal: in 'it''s :x'
        // the scan passes the pair and reaches the last quote, so :x stays text.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == c) {
                    if (i + 1 < n && text[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            // An unclosed comment takes in the rest of the text, and the server then reports it.
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('$') && (i == 0 || !isIdentChar(text[i - 1]))) {
            // $tag$ ... $tag$
            qsizetype j = i + 1;
            // For $$ the loop stops at once and the tag is the two signs; for $body$ it is those
            // six characters. Digits are left out so that a positional $1 does not open a quote.
            while (j < n && isIdentChar(text[j]) && !text[j].isDigit())
                ++j;
            if (j < n && text[j] == QLatin1Char('$')) {
                const QStringView tag = text.mid(i, j - i + 1);
                const qsizetype end = text.indexOf(tag, j + 1);
                i = end < 0 ? n : end + tag.size();
            } else {
                ++i;
            }
        } else if (c == QLatin1Char(';')) {
            copyUpTo(i);
            finish();
            // Steps over the semicolon, which belongs to neither statement.
            copied = ++i;
        } else if (c == QLatin1Char(':') && i + 1 < n && text[i + 1] == QLatin1Char(':')) {
            // Both colons are passed together; otherwise the second one in x::int would begin a
            // parameter named int.
            i += 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(text[i + 1])) {
            copyUpTo(i);
            qsizetype j = i + 1;
            while (j < n && isIdentChar(text[j]))
                ++j;
            const QStringView name = text.mid(i + 1, j - i - 1);
            qsizetype index = -1;
            for (qsizetype k = 0; k < names.size(); ++k)
                if (names[k].compare(name, Qt::CaseInsensitive) == 0) {
                    index = k;
                    break;
                }
            // The spelling met first is the one kept, and later ones are matched to it without
            // regard to case.
            if (index < 0) {
                names << name.toString();
                index = names.size() - 1;
            }
            // Params maps a statement's own numbers to places in names: the entry at 0 tells which
            // value $1 takes.
            qsizetype local = current.Params.indexOf(int(index));
            if (local < 0) {
                current.Params << int(index);
                local = current.Params.size() - 1;
            }
            current.Text += QLatin1Char('$') + QString::number(local + 1);
            copied = i = j;
        } else {
            ++i;
        }
    }
    copyUpTo(n);
    finish();
    return statements;
}

// The oid is asked first because it separates types that may share one C++ type: text (25) becomes
// ftMemo and varchar (1043) ftString. An oid without a case here, such as citext's, which differs
// from database to database, is judged by the C++ type instead.
TFieldType typeOf(unsigned typeOid, QMetaType metaType)
{
    switch (typeOid) { // PostgreSQL type oids
    case 16: return TFieldType::ftBoolean;
    case 17: return TFieldType::ftBlob;
    case 20: return TFieldType::ftLargeint;
    case 21: return TFieldType::ftSmallint;
    case 23: case 26: return TFieldType::ftInteger;
    case 25: return TFieldType::ftMemo;
    case 700: case 701: return TFieldType::ftFloat;
    case 1042: case 1043: return TFieldType::ftString;
    case 1082: return TFieldType::ftDate;
    case 1083: case 1266: return TFieldType::ftTime;
    case 1114: case 1184: return TFieldType::ftDateTime;
    case 1700: return TFieldType::ftBCD;
    case 2950: return TFieldType::ftGuid;
    default: break;
    }
    switch (metaType.id()) {
    case QMetaType::QString: return TFieldType::ftString; // citext and other text types
    case QMetaType::Int: return TFieldType::ftInteger;
    case QMetaType::LongLong: return TFieldType::ftLargeint;
    case QMetaType::Double: return TFieldType::ftFloat;
    case QMetaType::Bool: return TFieldType::ftBoolean;
    case QMetaType::QByteArray: return TFieldType::ftBlob;
    case QMetaType::QDate: return TFieldType::ftDate;
    case QMetaType::QDateTime: return TFieldType::ftDateTime;
    default: return TFieldType::ftUnknown;
    }
}

// Decides where trailing blanks are cut: in values set by the program, read from a result and
// returned after a save.
bool isText(TFieldType t) { return t == TFieldType::ftString || t == TFieldType::ftMemo; }

// Cuts spaces but not tabs or line ends. Fixed-length char columns arrive padded to their width
// and would otherwise compare unequal to typed text.
QString trimRight(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == QLatin1Char(' '))
        --end;
    return end == s.size() ? s : s.left(end);
}

// Null equals only null. Other values also match by their text, so a number 5 equals the text "5",
// but the texts "5.00" and "5" differ and count as a change.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}

} // namespace

namespace {
// The types whose typed text may stay in the record unread until Post.
bool isDated(TFieldType type)
{
    return type == TFieldType::ftDate || type == TFieldType::ftDateTime || type == TFieldType::ftTime;
}
} // namespace

// ---------------------------------------------------------------------------------------

QVariant TField::Value() const
{
    const TDataSet* d = FDataSet;
    // While a record is being calculated its fields must be read from that record, which need not
    // be the current one. Without a row, or when the open result lacks the field (FIndex -1), the
    // value is null.
    const int row = d->FCalcRow >= 0 ? d->FCalcRow : d->FCurrent;
    if (FIndex < 0 || row < 0 || row >= int(d->FRows.size()))
        return {};
    return d->Row(row).value(FIndex);
}

QVariant TField::OldValue() const
{
    // FOldRecord is filled when an edit or insert begins. In other states it may hold some earlier
    // record, so the current value is given instead.
    const TDataSet* d = FDataSet;
    if (d->FState == TDataSetState::dsEdit || d->FState == TDataSetState::dsInsert)
        return d->FOldRecord.value(FIndex);
    return Value();
}

bool TField::IsNull() const { return Value().isNull(); }
QString TField::AsString() const { return IsNull() ? QString() : Value().toString(); }
QString TField::DisplayTextOf(const QVariant& value) const
{
    // Comes before the test for null, so the handler also decides what a null shows.
    if (OnGetText)
        return OnGetText(value);
    if (value.isNull())
        return QString();
    if (!DisplayFormat.isEmpty()) {
        switch (FType) {
        case TFieldType::ftBCD: {
            // A numeric is formatted from its text through TCurrency instead of a double, which
            // could change its decimals. Text that cannot be parsed falls through to the plain
            // display.
            TCurrency c;
            if (TCurrency::TryParse(value.toString(), c))
                return ostrel::FormatFloat(DisplayFormat, c);
            break;
        }
        case TFieldType::ftFloat: case TFieldType::ftSmallint: case TFieldType::ftInteger: case TFieldType::ftLargeint:
            return ostrel::FormatFloat(DisplayFormat, value.toDouble());
        case TFieldType::ftDate: case TFieldType::ftDateTime: {
            // A two-digit year would hide the century.
            QString format = DisplayFormat;
            // A format "dd.MM.yy" becomes "dd.MM.yyyy"; one that already has four y's is left as
            // it is.
            if (!format.contains(QStringLiteral("yyyy"), Qt::CaseInsensitive))
                format.replace(QRegularExpression(QStringLiteral("y+"), QRegularExpression::CaseInsensitiveOption),
                               QStringLiteral("yyyy"));
            const QDateTime dt = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
            if (dt.isValid())
                return ostrel::FormatDateTime(format, dt);
            break;
        }
        default: break;
        }
    }
    return ostrel::DisplayText(value, FType);
}
QString TField::EditText() const { return ostrel::EditText(Value(), FType); }
// Null reads as 0, and so does text that is no whole number. Code that must tell these apart asks
// IsNull first.
int TField::AsInteger() const { return IsNull() ? 0 : Value().toInt(); }
qint64 TField::AsLargeInt() const { return IsNull() ? 0 : Value().toLongLong(); }
double TField::AsFloat() const { return IsNull() ? 0.0 : Value().toDouble(); }
bool TField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        // Text is true for "true", "t" or a number other than zero, so "2" is true and "0" false.
        // Other words, "yes" among them, read as false.
        const QString s = v.toString().trimmed().toLower();
        return s == QStringLiteral("true") || s == QStringLiteral("t") || (s.toDouble() != 0.0);
    }
    return v.toDouble() != 0.0;
}
TCurrency TField::AsCurrency() const { return TCurrency::FromVariant(Value()); }
QDateTime TField::AsDateTime() const { return IsNull() ? QDateTime() : Value().toDateTime(); }
QDate TField::AsDate() const { return IsNull() ? QDate() : Value().toDate(); }
QByteArray TField::AsBytes() const { return IsNull() ? QByteArray() : Value().toByteArray(); }

void TField::SetValue(const QVariant& value)
{
    TDataSet* d = FDataSet;
    // Two separate modes: while OnCalcFields runs only calculated fields may be set, and outside
    // it only the others. A calculated value goes straight into its record, without an edit state,
    // OnChange or signals.
    if (d->FCalcRow >= 0 || FCalculated) {
        if (d->FCalcRow < 0 || !FCalculated)
            throw Exception(FCalculated ? QStringLiteral("Feltet '%1' er beregnet og kan ikke endres").arg(FName)
                                        : QStringLiteral("Feltet '%1' kan ikke endres mens %2 beregner felt")
                                              .arg(FName, d->objectName()));
        if (FIndex >= 0)
            d->FRows[size_t(d->FCalcRow)][FIndex] =
                value.metaType() == QMetaType::fromType<TCurrency>() ? QVariant(value.value<TCurrency>().ToPlainString()) : value;
        return;
    }
    // The dataset must be in dsEdit or dsInsert; setting a value does not start an edit by itself.
    d->RequireEditing();
    if (ReadOnly)
        throw Exception(QStringLiteral("Feltet '%1' kan ikke endres").arg(FName));
    if (FIndex < 0)
        throw Exception(QStringLiteral("Feltet '%1' finnes ikke i datasettet %2").arg(FName, d->objectName()));
    QVariant v = value;
    if (v.isValid() && isText(FType) && v.typeId() == QMetaType::QString)
        v = trimRight(v.toString());
    // Typed text of a number, date or yes/no is read here. A number that is none is refused at
    // once; a date that is none is kept as typed, for the form's check before the save and, at
    // the latest, the save's own refusal (Post), so that nothing of it reaches SQL.
    if (v.typeId() == QMetaType::QString && ostrel::IsTypedText(FType)) {
        if (!isDated(FType))
            v = ostrel::ValueFromText(v.toString(), FType, DisplayLabel);
        else if (const std::optional<QVariant> date = ostrel::TryValueFromText(v.toString(), FType))
            v = *date;
    }
    // An amount is kept as plain text, so it reaches a numeric column without passing through a
    // double.
    if (v.metaType() == QMetaType::fromType<TCurrency>())
        v = v.value<TCurrency>().ToPlainString();
    d->Row(d->FCurrent)[FIndex] = v;
    d->FModified = true;
    // The value is stored and FModified set before the handler runs, so it can read the new value
    // and set other fields. Calculated fields and the signals come after it and take in what it
    // changed.
    if (OnChange)
        OnChange(*this);
    d->CalcRow(d->FCurrent);
    Q_EMIT d->fieldChanged(this);
    Q_EMIT d->recordChanged(d->FCurrent);
}

// ---------------------------------------------------------------------------------------

TDataSet::TDataSet(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
}

namespace {

// Statements this thread's datasets sent to read their rows: what else was sent meanwhile may
// have written.
thread_local quint64 tDatasetReads = 0;

// Where the thread's statements stood when rows were read ahead of their time.
struct TReadMark {
    // Only the differences of the two counters matter. If the mark holds Sent 10 and Reads 4, then
    // 13 and 7 mean three statements, each a reading, and the rows still hold; 14 and 7 mean one
    // statement was something else.
    quint64 Sent = 0;  // the thread's statements sent
    quint64 Reads = 0; // of which datasets' readings

    static TReadMark Now() { return {ostrel::db::StatementsSent(), tDatasetReads}; }
    // Whether only datasets' readings were sent since: anything else (a pending edit saved, a
    // handler's statement) may have changed the rows.
    bool OnlyReadingsSince() const { return ostrel::db::StatementsSent() - Sent == tDatasetReads - Reads; }
};

} // namespace

// Rows fetched for a detail before it follows its master. Opening records the text and values they
// were read with, so they are used only when Open would send exactly the same.
struct TDataSet::TReadAhead {
    TOpening Opening;
    std::shared_ptr<const TPgResult> Result;
    TReadMark Mark; // once it was read
};

namespace {

// Counts the statements sent while it lives as datasets' readings.
class TCountedRead {
public:
    TCountedRead() : FBefore(ostrel::db::StatementsSent()) {}
    // Done in the destructor, so statements sent before an exception are counted as well.
    ~TCountedRead() { tDatasetReads += ostrel::db::StatementsSent() - FBefore; }
    TCountedRead(const TCountedRead&) = delete;
    TCountedRead& operator=(const TCountedRead&) = delete;

private:
    quint64 FBefore;
};

// Rows read ahead for a statement (KeepRowsRead), kept for the dataset that opens with it next.
struct TKeptRows {
    QString ConnectionName;
    TDataSet::TOpening Opening;
    std::shared_ptr<const ostrel::db::TPgResult> Result;
    TReadMark Mark; // once they were kept
};

// Kept per thread, like the counters the marks compare. Entries that no dataset takes stay here,
// with their results in memory, until DropKeptRows.
thread_local std::vector<TKeptRows> tKeptRows;

// The value of the master's field a detail follows by; null when the master has none.
QVariant masterValue(const TDataSet& master, const QString& field)
{
    const TField* f = master.FindField(field);
    return f ? f->Value() : QVariant();
}

// Whether a detail's parameter must take the master's value (and the detail read again).
bool takesNewValue(const TParam& p, const QVariant& v)
{
    // An unbound parameter takes the value even when both are null, so the first follow under a
    // null master value still counts as a change.
    return !sameValue(p.Value(), v) || p.Value().isNull() != v.isNull() || !p.Bound();
}

bool sameSent(const QVariant& a, const QVariant& b)
{
    // Stricter than sameValue: the number 5 and the text "5" are different here, because rows
    // fetched for one may not be what the server gives for the other.
    return a.metaType() == b.metaType() && a.isNull() == b.isNull() && a == b;
}

} // namespace

bool TDataSet::TOpening::operator==(const TOpening& other) const
{
    return Sql == other.Sql && Values.size() == other.Values.size() &&
           std::equal(Values.cbegin(), Values.cend(), other.Values.cbegin(), sameSent);
}

// Defined here, where TReadAhead is complete, as deleting the pointer to it requires.
TDataSet::~TDataSet() = default;

QSqlDatabase TDataSet::Database() const
{
    if (FConnectionName.isEmpty() || !QSqlDatabase::contains(FConnectionName))
        throw Exception(QStringLiteral("Datasettet %1 har ingen databaseforbindelse").arg(objectName()));
    // The false keeps Qt from opening a closed connection as a side effect of looking it up.
    return QSqlDatabase::database(FConnectionName, false);
}

void TDataSet::SetSQL(const QString& sql)
{
    // The rows belong to the old text. Close does not save a pending edit, so a caller that wants
    // it kept must post it first.
    if (Active())
        Close();
    // The same text gives the same statements and parameters (a search shows each of its
    // results through the same text): it is not parsed again.
    if (sql == FSQL && !FStatements.isEmpty())
        return;
    FSQL = sql;
    ParseParams();
}

void TDataSet::SetTableName(const QString& table, const QStringList& keyFields)
{
    // The table name enters the SQL as given, here and in the generated writes, so one that needs
    // quotes must be passed with them. KeyFields supplies the where clause of generated updates
    // and deletes.
    UpdatingTable = table;
    KeyFields = keyFields;
    SetSQL(QStringLiteral("select * from ") + table);
}

void TDataSet::ParseParams()
{
    QStringList names;
    FStatements = toPositional(FSQL, names); // kept: every Open runs them
    std::vector<std::unique_ptr<TParam>> params;
    for (const QString& n : names) {
        auto p = std::make_unique<TParam>();
        p->FName = n;
        // Values are carried over by name, so a changed text keeps those already set. Parameters
        // that are new in the text start unbound.
        for (auto& old : FParams)
            if (old->FName.compare(n, Qt::CaseInsensitive) == 0) {
                p->FValue = old->FValue;
                p->FBound = old->FBound;
            }
        params.push_back(std::move(p));
    }
    // Frees the former TParam objects: a pointer or reference taken before the text changed must
    // not be used after this.
    FParams = std::move(params);
}

QList<TParam*> TDataSet::Params() const
{
    QList<TParam*> out;
    for (auto& p : FParams)
        out << p.get();
    return out;
}

TParam* TDataSet::FindParam(const QString& name)
{
    for (auto& p : FParams)
        if (p->FName.compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParam& TDataSet::ParamByName(const QString& name)
{
    if (TParam* p = FindParam(name))
        return *p;
    throw Exception(QStringLiteral("Parameteren '%1' finnes ikke i %2").arg(name, objectName()));
}

// Unlike ParamByName this gives null for an unknown name, which lets RecordParamValue use it as
// its last resort.
QVariant TDataSet::ParamValue(const QString& name) const
{
    for (auto& p : FParams)
        if (p->FName.compare(name, Qt::CaseInsensitive) == 0)
            return p->FValue;
    return {};
}

TPgResult TDataSet::BindAndExec(const QString& sql, const std::function<QVariant(const QString&)>& value) const
{
    QStringList names;
    const QList<TSqlStatement> statements = toPositional(sql, names);
    QVariantList values;
    // Each distinct name is looked up once, even when several statements of the text use it.
    for (const QString& n : names)
        values << value(n);
    return ExecStatements(sql, statements, values);
}

TPgResult TDataSet::ExecMainStatement() const
{
    return ExecStatements(FSQL, FStatements, MainValues());
}

QList<ostrel::db::TPgStatement> TDataSet::Bound(const QList<TSqlStatement>& statements, const QVariantList& values)
{
    // The values travel as they are: core/pgquery.cpp binds every statement's values one way.
    QList<ostrel::db::TPgStatement> script;
    for (const TSqlStatement& s : statements) {
        QVariantList own;
        // Picks this statement's values in the order of its own numbers. With Params holding just
        // 1 and the values 7 and "x", the statement gets "x" as its $1.
        for (int index : s.Params)
            own << values.value(index);
        script.append({s.Text, own});
    }
    return script;
}

QVariantList TDataSet::MainValues() const
{
    // The parameters stand in the order of their first place in the SQL text.
    QVariantList values;
    for (const auto& p : FParams)
        values << p->FValue;
    return values;
}

TPgResult TDataSet::ExecStatements(const QString& sql, const QList<TSqlStatement>& statements, const QVariantList& values) const
{
    if (values.isEmpty()) // the text as it stands, a script of several statements too
        return ostrel::db::Execute(Database(), {{sql, {}}});
    // PostgreSQL accepts only one command in a statement with parameters, so each part of a script
    // is sent on its own with its values.
    return ostrel::db::Execute(Database(), Bound(statements, values));
}

void TDataSet::FireEvent(const Event& e)
{
    if (e)
        e(*this);
}

void TDataSet::SetState(TDataSetState s)
{
    if (FState == s)
        return;
    // Set before the signal, so receivers already see the new state. The details rely on this when
    // they ask whether the master is browsing.
    FState = s;
    Q_EMIT stateChanged();
}

void TDataSet::Open()
{
    // Opening an open dataset reads nothing. New rows need Close and Open, or Refresh.
    if (Active())
        return;
    // Fires before the text and the parameters are used, so the handler may still set them. Rows
    // fetched earlier are compared with what it leaves behind.
    FireEvent(BeforeOpen);
    if (FSQL.trimmed().isEmpty()) {
        FReadAhead.reset();
        OpenWith(nullptr);
        return;
    }
    // Rows read for a master's move come first, then rows kept for the statement, and the server
    // is asked only when neither fits.
    std::shared_ptr<const TPgResult> result = TakeReadAhead();
    if (!result)
        result = TakeKeptRows();
    if (!result) {
        // Marks this as a reading, so it does not make rows fetched for other datasets look out of
        // date.
        const TCountedRead counted;
        result = std::make_shared<const TPgResult>(ExecMainStatement());
    }
    OpenWith(std::move(result));
}

std::shared_ptr<const TPgResult> TDataSet::TakeKeptRows() const
{
    if (tKeptRows.empty())
        return {};
    const std::optional<TOpening> opening = Opening();
    if (!opening)
        return {};
    const auto it = std::find_if(tKeptRows.begin(), tKeptRows.end(), [&](const TKeptRows& k) {
        return k.ConnectionName == FConnectionName && k.Opening == *opening;
    });
    if (it == tKeptRows.end())
        return {};
    // Taken from the list before it is judged, so one kept result serves at most one opening, and
    // one found stale is gone too.
    const TKeptRows kept = std::move(*it);
    tKeptRows.erase(it);
    // What else was sent since may have changed the rows; inside a transaction begun since,
    // the dataset reads what the transaction sees.
    if (!kept.Mark.OnlyReadingsSince() || PQtransactionStatus(ostrel::db::NativeHandle(Database())) != PQTRANS_IDLE)
        return {};
    return kept.Result;
}

std::optional<TDataSet::TOpening> TDataSet::Opening() const
{
    // A script has no single result that could be read beforehand, so it gets no key and Open
    // sends it as usual.
    if (FStatements.size() != 1)
        return std::nullopt;
    return TOpening{FSQL, MainValues()};
}

void TDataSet::ReadingsOf(const QList<TDataSet*>& sets, QList<TOpening>* openings,
                          QList<ostrel::db::TPgStatement>* statements)
{
    // The two lists run in step: the opening at a place belongs to the statement at the same
    // place. Datasets that do not qualify are left out, so places need not match those in sets.
    for (const TDataSet* d : sets)
        if (d && d->Pipelinable()) {
            const QVariantList values = d->MainValues();
            *openings << TOpening{d->FSQL, values};
            *statements << Bound(d->FStatements, values).first();
        }
}

bool TDataSet::ReadReadOnly(const QSqlDatabase& connection, QList<ostrel::db::TPgStatement> statements,
                            std::vector<ostrel::db::TPgOutcome>* outcomes)
{
    // True means the read-only setting is known not to remain on the connection, not that rows
    // came back. After false the connection may still refuse writes.
    if (statements.isEmpty())
        return true;
    // A setting of their own: one that would write fails instead.
    statements.prepend({QStringLiteral("set default_transaction_read_only = on"), {}});
    statements.append({QStringLiteral("reset default_transaction_read_only"), {}});
    try {
        std::vector<ostrel::db::TPgOutcome> read = ostrel::db::ExecuteEach(connection, statements);
        // Two statements of the caller give four outcomes. The last must have succeeded, as it is
        // the one that lifts the setting.
        if (read.size() != size_t(statements.size()) || !read.back().Error.isEmpty())
            return false;
        // If the setting itself failed, the rows are not handed on and outcomes stays as it was.
        // Otherwise the first and last are removed, so the rest line up with the caller's
        // statements.
        if (read.front().Error.isEmpty()) {
            read.pop_back();
            read.erase(read.begin());
            *outcomes = std::move(read);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TDataSet::KeepRowsRead(const QString& connectionName, const QList<TOpening>& openings,
                            std::vector<ostrel::db::TPgOutcome>& outcomes)
{
    // The mark is taken now, not when the rows were read. This must therefore be called straight
    // after the reading, since a write sent in between would go unnoticed.
    const TReadMark now = TReadMark::Now();
    // Successful results are moved out of outcomes. A failed statement keeps nothing, and its
    // dataset sends it again when it opens.
    for (qsizetype i = 0; i < openings.size() && size_t(i) < outcomes.size(); ++i)
        if (outcomes[size_t(i)].Error.isEmpty())
            tKeptRows.push_back({connectionName, openings[i],
                                 std::make_shared<const TPgResult>(std::move(outcomes[size_t(i)].Result)), now});
}

void TDataSet::DropKeptRows()
{
    tKeptRows.clear();
}

void TDataSet::OpenWithResult(const QString& sql, std::shared_ptr<const TPgResult> result)
{
    {
        // SetSQL may close the open rows, and OpenWith announces the new ones right after. Leaving
        // out the reset in between spares views from emptying themselves first; the guard lifts
        // the silence even when something raises.
        FQuietClose = true;
        const auto loud = qScopeGuard([this] { FQuietClose = false; });
        SetSQL(sql);
    }
    FireEvent(BeforeOpen);
    // The result is taken as belonging to sql without a check, so the caller must pair them
    // correctly.
    OpenWith(std::move(result));
}

namespace {

// A large result's records are freed on a pool thread: freeing some hundred thousand
// values took the GUI thread tens of milliseconds, just when the next result (a search's
// first rows) was to be shown. Values and results hold no thread's objects.
void ReleaseRows(std::vector<QVector<QVariant>>& rows, std::shared_ptr<const ostrel::db::TPgResult>& result)
{
    constexpr size_t kFreedElsewhere = 2000;
    if (rows.size() < kFreedElsewhere) {
        rows.clear();
        result.reset();
        return;
    }
    struct TReleased {
        std::vector<QVector<QVariant>> Rows;
        std::shared_ptr<const ostrel::db::TPgResult> Result;
    };
    // Held by a shared pointer because the pool takes a copyable function, which a captured vector
    // would make costly to copy.
    auto released = std::make_shared<TReleased>(TReleased{std::move(rows), std::move(result)});
    // A moved-from vector has no promised content; clearing it makes it surely empty for the
    // caller.
    rows.clear();
    result.reset();
    QThreadPool::globalInstance()->start([released]() mutable { released.reset(); });
}

} // namespace

void TDataSet::OpenWith(std::shared_ptr<const TPgResult> result)
{
    ReleaseRows(FRows, FResult);
    FActiveFields.clear();
    FFieldByLowerName.clear();
    // Fields outlive each opening, with their formats and handlers. Untying them first makes one
    // that the new result lacks read as null instead of as some other column.
    for (auto& f : FAllFields)
        f->FIndex = -1;
    if (!result) {
        // A dataset in memory over its declared fields.
        for (auto& f : FAllFields) {
            f->FIndex = int(FActiveFields.size());
            FActiveFields << f.get();
            FFieldByLowerName.insert(f->FName.toLower(), f.get());
        }
    } else {
        LoadRows(std::move(result));
    }
    // The cursor stands on the first record, or at -1 with both ends reached when there is none.
    FCurrent = FRows.empty() ? -1 : 0;
    FBof = true;
    FEof = FRows.empty();
    FModified = false;
    {
        // The details follow at the state's change or at the reset, whichever comes.
        ReadDetailsAhead();
        // Rows that no detail used are thrown away as soon as the signals have run, so they cannot
        // turn up at some later opening.
        const auto drop = qScopeGuard([this] { DropDetailsAhead(); });
        SetState(TDataSetState::dsBrowse);
        Q_EMIT dataReset();
    }
    // Fires after the signals, so details that follow without delay have already had their turn.
    FireEvent(AfterOpen);
    Q_EMIT currentChanged(FCurrent);
    FireEvent(AfterScroll);
}

namespace {

// The closed datasets of one statement that wait for nothing (no master, no BeforeOpen), by
// connection: those can go to the server together.
QList<QList<TDataSet*>> PipelineGroups(const QList<TDataSet*>& sets, const std::function<bool(const TDataSet*)>& fit)
{
    QHash<QString, QList<TDataSet*>> byConnection;
    // A hash has no order of its own; this list keeps the connections as they first appear in
    // sets.
    QStringList order;
    for (TDataSet* d : sets)
        if (d && fit(d)) {
            if (!byConnection.contains(d->ConnectionName()))
                order << d->ConnectionName();
            byConnection[d->ConnectionName()] << d;
        }
    QList<QList<TDataSet*>> groups;
    for (const QString& c : std::as_const(order))
        groups << byConnection.value(c);
    return groups;
}

} // namespace

QList<ostrel::db::TPgStatement> TDataSet::GroupStatements(const QList<TDataSet*>& group)
{
    QList<ostrel::db::TPgStatement> statements;
    // Taking the first is sound because Pipelinable requires exactly one statement.
    for (TDataSet* d : group)
        statements << Bound(d->FStatements, d->MainValues()).first();
    return statements;
}

void TDataSet::OpenGroupWith(const QList<TDataSet*>& group, std::vector<ostrel::db::TPgOutcome>& outcomes)
{
    // Outcomes stand in the order of the group. A failed one leaves its dataset closed, and one
    // that was opened meanwhile, perhaps by an earlier dataset's AfterOpen, keeps its rows.
    for (qsizetype i = 0; i < group.size(); ++i)
        if (outcomes[size_t(i)].Error.isEmpty() && !group[i]->Active())
            group[i]->OpenWith(std::make_shared<const TPgResult>(std::move(outcomes[size_t(i)].Result)));
}

bool TDataSet::OpenGroup(const QList<TDataSet*>& group, const std::function<void()>& whileWaiting)
{
    std::vector<ostrel::db::TPgOutcome> outcomes;
    {
        const TCountedRead counted;
        outcomes = ostrel::db::ExecuteEach(group.first()->Database(), GroupStatements(group), whileWaiting);
    }
    OpenGroupWith(group, outcomes);
    // Tells OpenAll whether the waiting work was handed over here.
    return bool(whileWaiting);
}

bool TDataSet::Pipelinable() const
{
    // A BeforeOpen handler could still change the parameters, and a detail takes its own from the
    // master, so neither can be sent before its turn.
    return !Active() && !BeforeOpen && !FMaster && FStatements.size() == 1;
}

void TDataSet::OpenAll(const QList<TDataSet*>& sets, const std::function<void()>& whileWaiting)
{
    // Closed datasets of one statement that wait for nothing (no master, no BeforeOpen) go
    // to their connection together; the rest, and any whose statement failed, open alone.
    bool waited = !whileWaiting;
    for (const QList<TDataSet*>& group : PipelineGroups(sets, [](const TDataSet* d) { return d->Pipelinable(); })) {
        // One dataset alone gains nothing from being sent as a group; the loop at the end opens
        // it.
        if (group.size() < 2)
            continue;
        // The waiting work goes to the first group of two or more and to no later one: waited is
        // true from then on, and an empty function is passed.
        waited = OpenGroup(group, waited ? std::function<void()>() : whileWaiting) || waited;
    }
    // No group was large enough, so the work is done here before the remaining datasets are opened
    // one by one.
    if (!waited)
        whileWaiting();
    for (TDataSet* d : sets)
        if (d && !d->Active())
            d->Open();
}

struct TDataSet::TSentTogether::TGroup {
    QList<TDataSet*> Sets;
    std::unique_ptr<ostrel::db::TPendingEach> Pending;
};

TDataSet::TSentTogether::TSentTogether(const QList<TDataSet*>& sets)
{
    for (const QList<TDataSet*>& group : PipelineGroups(sets, [](const TDataSet* d) { return d->Pipelinable(); })) {
        const TCountedRead counted;
        // Here a group of one is worthwhile too, since the caller can do other work until Open.
        // The datasets are held as plain pointers and must live until then.
        FGroups.push_back({group, std::make_unique<ostrel::db::TPendingEach>(group.first()->Database(), GroupStatements(group))});
    }
}

// Defined here, where TGroup is complete.
TDataSet::TSentTogether::~TSentTogether() = default;

void TDataSet::TSentTogether::Open()
{
    // Collects each group's outcomes once; a second call finds nothing pending and does nothing.
    // Unlike OpenAll it does not open those whose statement failed, so they stay closed.
    for (TGroup& g : FGroups) {
        if (!g.Pending)
            continue;
        OpenGroupWith(g.Sets, g.Pending->Outcomes());
        g.Pending.reset();
    }
}

void TDataSet::LoadRows(std::shared_ptr<const TPgResult> result)
{
    const int cols = result->ColumnCount();
    // Only the fields are set up here. The values stay in the result until Row is asked for a
    // record, which keeps opening a large result cheap.
    FTrimColumn.assign(size_t(cols), false);
    for (int c = 0; c < cols; ++c) {
        const QString name = result->ColumnName(c);
        TField* f = DeclareField(name);
        if (f->FCalculated)
            throw Exception(QStringLiteral("Feltet '%1' i %2 er beregnet, men spørringen har også en kolonne med det navnet")
                                .arg(name, objectName()));
        f->FType = typeOf(result->ColumnType(c), result->ColumnMetaType(c));
        f->FIndex = c;
        f->FColumnName = name;
        const int length = result->ColumnLength(c);
        // A size set by the program or by an earlier opening is kept.
        if (f->Size == 0 && length > 0 && isText(f->FType))
            f->Size = length;
        FActiveFields << f;
        FFieldByLowerName.insert(name.toLower(), f);
        FTrimColumn[size_t(c)] = isText(f->FType);
    }
    for (auto& f : FAllFields)
        if (f->FCalculated) {
            // Calculated fields come after the columns: with three columns and two such fields
            // they get the indexes 3 and 4.
            f->FIndex = int(FActiveFields.size());
            FActiveFields << f.get();
            FFieldByLowerName.insert(f->FName.toLower(), f.get());
        }
    // Each record starts as an empty vector, the sign for "not read yet" that Row looks for.
    FRows.resize(size_t(result->RowCount()));
    if (cols > 0 && !FRows.empty())
        FResult = std::move(result);
}

QVector<QVariant>& TDataSet::Row(int row) const
{
    QVector<QVariant>& values = FRows[size_t(row)];
    // Fills a record on its first use. The returned reference points into FRows, so it must not be
    // kept across an insert, a delete or a close.
    if (values.isEmpty() && FResult) {
        const int cols = FResult->ColumnCount();
        values.resize(FActiveFields.size()); // the calculated fields after the columns
        for (int c = 0; c < cols; ++c) {
            QVariant v = FResult->Value(row, c);
            if (FTrimColumn[size_t(c)] && !v.isNull())
                v = trimRight(v.toString());
            values[c] = std::move(v);
        }
        // The columns must be in place by now: the OnCalcFields handler reads them through Row
        // again, and a record still empty would start filling itself anew.
        CalcRow(row);
    }
    return values;
}

void TDataSet::CalcRow(int row) const
{
    if (!OnCalcFields || row < 0 || row >= int(FRows.size()))
        return;
    QVector<QVariant>& values = FRows[size_t(row)];
    bool any = false;
    // An unread record is empty, so nothing qualifies and the method returns; Row calls it again
    // once the record is filled. Clearing first means a field the handler does not set becomes
    // null instead of keeping its old value.
    for (TField* f : FActiveFields)
        if (f->FCalculated && f->FIndex < values.size()) {
            values[f->FIndex] = QVariant();
            any = true;
        }
    if (!any)
        return;
    const int outer = FCalcRow; // a calculation may read another record
    FCalcRow = row;
    const auto restore = qScopeGuard([this, outer] { FCalcRow = outer; });
    try {
        OnCalcFields(*const_cast<TDataSet*>(this));
    } catch (const std::exception& e) {
        // Grids read records while painting: a failed calculation leaves its fields empty.
        qWarning("%s: beregning av felt feilet: %s", qPrintable(objectName()), e.what());
    }
}

void TDataSet::RecalcFields()
{
    if (!Active() || !OnCalcFields)
        return;
    for (int r = 0; r < int(FRows.size()); ++r)
        if (!FRows[size_t(r)].isEmpty()) { // unread records calculate when read
            CalcRow(r);
            Q_EMIT recordChanged(r);
        }
}

void TDataSet::ReadAllRows()
{
    if (!FResult)
        return;
    // Record r is always taken from row r of the result. Once a row has been inserted or removed
    // the two no longer agree, so the records are filled first and the result is let go.
    for (int r = 0; r < int(FRows.size()); ++r)
        Row(r);
    FResult.reset();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    // The handler still sees the rows. A pending edit is not saved by Close, which is why Refresh
    // and MasterMoved call CheckBrowseMode first.
    FireEvent(BeforeClose);
    ReleaseRows(FRows, FResult);
    FCurrent = -1;
    FEof = FBof = true;
    FModified = false;
    SetState(TDataSetState::dsInactive);
    if (!FQuietClose)
        Q_EMIT dataReset();
    FireEvent(AfterClose);
}

QVariant TDataSet::KeyValueOfCurrent() const
{
    if (FCurrent < 0 || KeyFields.isEmpty())
        return {};
    QVariantList values;
    for (const QString& k : KeyFields)
        if (TField* f = FindField(k))
            values << f->Value();
    // A single key is given bare and several as a list, the two forms Locate expects.
    return values.size() == 1 ? values.first() : QVariant(values);
}

void TDataSet::Refresh()
{
    RequireBrowse();
    CheckBrowseMode(); // a pending edit is saved, not thrown away by the re-read
    FireEvent(BeforeRefresh);
    const QVariant key = KeyValueOfCurrent();
    const int pos = FCurrent;
    Close();
    Open();
    // Returns to the same key if it is still there, otherwise to the same place: from index 9,
    // with eight rows left, to index 7.
    if (!(key.isValid() && Locate(KeyFields.join(QLatin1Char(';')), key)) && pos >= 0 && !FRows.empty())
        SetCurrent(std::min(pos, int(FRows.size()) - 1));
    FireEvent(AfterRefresh);
}

int TDataSet::ExecSQL()
{
    // Runs the text without touching rows, cursor or state.
    FRowsAffected = ExecMainStatement().RowsAffected();
    return FRowsAffected;
}

// ---------------------------------------------------------------------------------------

void TDataSet::SetCurrent(int row, bool fireScroll)
{
    // Staying on the same record raises no signal and no AfterScroll. Callers set FBof and FEof
    // beforehand, so receivers see the right ends.
    const bool moved = row != FCurrent;
    FCurrent = row;
    if (moved) {
        {
            // While the record is being edited its details are not read ahead; they follow the
            // signal and read alone.
            if (FState == TDataSetState::dsBrowse)
                ReadDetailsAhead();
            const auto drop = qScopeGuard([this] { DropDetailsAhead(); });
            Q_EMIT currentChanged(FCurrent);
        }
        if (fireScroll)
            FireEvent(AfterScroll);
    }
}

void TDataSet::RequireBrowse() const
{
    // Tests only that the dataset is open; dsEdit and dsInsert pass as well.
    if (!Active())
        throw Exception(QStringLiteral("Datasettet %1 er ikke åpent").arg(objectName()));
}

void TDataSet::RequireEditing() const
{
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert)
        throw Exception(QStringLiteral("Datasettet %1 er ikke i redigeringsmodus").arg(objectName()));
}

void TDataSet::First()
{
    RequireBrowse();
    // Comes before the rows are counted, since giving up an untouched new record removes its row.
    // If saving raises, the cursor does not move.
    CheckBrowseMode();
    FBof = true;
    FEof = FRows.empty();
    SetCurrent(FRows.empty() ? -1 : 0);
}

void TDataSet::Last()
{
    RequireBrowse();
    CheckBrowseMode();
    FEof = true;
    FBof = FRows.empty();
    // On an empty dataset this gives -1, the value for no record.
    SetCurrent(int(FRows.size()) - 1);
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

void TDataSet::MoveBy(int distance)
{
    RequireBrowse();
    CheckBrowseMode();
    if (FRows.empty()) {
        FBof = FEof = true;
        return;
    }
    // With five rows and the cursor at index 4, Next aims at 5: FEof becomes true and the cursor
    // stays at 4. The end is thus reported when trying to pass the last record, which lets a loop
    // on Eof handle that record too.
    const int target = FCurrent + distance;
    FBof = target < 0;
    FEof = target >= int(FRows.size());
    SetCurrent(std::clamp(target, 0, int(FRows.size()) - 1));
}

void TDataSet::SetRecNo(int recNo)
{
    RequireBrowse();
    CheckBrowseMode();
    // Numbers start at 1. One outside the rows is ignored without an error, though a pending edit
    // has been settled by then.
    if (recNo < 1 || recNo > int(FRows.size()))
        return;
    FBof = FEof = false;
    SetCurrent(recNo - 1);
}

bool TDataSet::Locate(const QString& fieldNames, const QVariant& values, int options)
{
    RequireBrowse();
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVariantList wanted;
    if (names.size() == 1)
        wanted << values;
    else
        wanted = values.toList();
    if (wanted.size() != names.size())
        throw Exception(QStringLiteral("Locate: antall felt og verdier er ulikt"));
    QList<int> cols;
    for (const QString& n : names)
        cols << FieldByName(n.trimmed())->FIndex;
    const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The search starts at the first record, not at the current one, and fills records as it goes.
    // Without a match the cursor and a pending edit stay as they were.
    for (int r = 0; r < int(FRows.size()); ++r) {
        bool match = true;
        for (int k = 0; k < cols.size() && match; ++k) {
            const QVariant& have = Row(r)[cols[k]];
            const QVariant& want = wanted[k];
            if (have.isNull() || want.isNull()) {
                match = have.isNull() && want.isNull();
            } else if (have.typeId() == QMetaType::QString || want.typeId() == QMetaType::QString) {
                const QString h = have.toString(), w = want.toString();
                match = (options & loPartialKey) ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else {
                match = sameValue(have, want);
            }
        }
        if (match) {
            CheckBrowseMode();
            FBof = FEof = false;
            SetCurrent(r);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------

TField* TDataSet::FindField(const QString& name) const
{
    // Knows the fields of the open result. Other declared fields are missing until an opening
    // brings them in, except in a dataset without SQL.
    return FFieldByLowerName.value(name.toLower(), nullptr);
}

TField* TDataSet::FieldByName(const QString& name) const
{
    if (TField* f = FindField(name))
        return f;
    throw Exception(QStringLiteral("Feltet '%1' finnes ikke i %2").arg(name, objectName()));
}

QList<TField*> TDataSet::Fields() const { return FActiveFields; }

TField* TDataSet::DeclareCalcField(const QString& name, TFieldType type)
{
    TField* f = DeclareField(name, type);
    f->FCalculated = true;
    // SetFieldsReadOnly looks at this flag, so the field stays read-only when the others are
    // released.
    f->Computed = true;
    f->ReadOnly = true;
    return f;
}

TField* TDataSet::DeclareField(const QString& name, TFieldType type)
{
    TField* f = DeclareField(name);
    f->FType = type;
    return f;
}

TField* TDataSet::DeclareField(const QString& name)
{
    // Every reopening declares each column again: found by name in one look-up, not by a walk.
    const QString lower = name.toLower();
    // The field of an earlier opening or of the program is used again, so pointers to it and its
    // settings survive a reopening.
    if (TField* known = FAllFieldsByLowerName.value(lower))
        return known;
    auto f = std::make_unique<TField>();
    f->FDataSet = this;
    f->FName = name;
    f->ReadOnly = FFieldsReadOnly;
    TField* raw = f.get();
    FAllFields.push_back(std::move(f));
    FAllFieldsByLowerName.insert(lower, raw);
    // A dataset in memory can then be asked for its fields before it is opened. With SQL, the
    // fields are found once the result has supplied them.
    if (!Active() && FSQL.trimmed().isEmpty())
        FFieldByLowerName.insert(lower, raw);
    return raw;
}

void TDataSet::SetFieldsReadOnly(bool readOnly)
{
    FFieldsReadOnly = readOnly;
    // Overwrites what was set on single fields: releasing the dataset also releases a field made
    // read-only by hand, unless it is calculated.
    for (const std::unique_ptr<TField>& f : FAllFields)
        f->ReadOnly = readOnly || f->Computed;
}

QVariant TDataSet::CellValue(int row, int col) const
{
    if (row < 0 || row >= int(FRows.size()))
        return {};
    return Row(row).value(col);
}

void TDataSet::SetCellValue(int row, int col, const QVariant& value)
{
    // Moving to another record first settles the edit on the one being left; cells changed one
    // after another in the same record share one edit. The column is not checked, so it must be an
    // index of an active field.
    if (row != FCurrent) {
        CheckBrowseMode();
        SetCurrent(row);
    }
    if (FState == TDataSetState::dsBrowse)
        Edit();
    FActiveFields.value(col)->SetValue(value);
}

// ---------------------------------------------------------------------------------------

void TDataSet::CheckBrowseMode()
{
    if (FCancelling)
        return; // the row being given up is neither saved nor cancelled twice
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) {
        // A changed record is saved and an untouched one given up, so a new record in which
        // nothing was set disappears when the cursor leaves it. An error from Post reaches whoever
        // wanted to move.
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Edit()
{
    RequireBrowse();
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)
        return;
    // There is no record to edit, so typing into an empty dataset begins a new one.
    if (FRows.empty()) {
        Insert();
        return;
    }
    FireEvent(BeforeEdit);
    // The copy serves OldValue, Cancel, the comparison in GeneratedUpdate and the :Old_
    // parameters. It is taken after BeforeEdit.
    FOldRecord = Row(FCurrent);
    FModified = false;
    SetState(TDataSetState::dsEdit);
    FireEvent(AfterEdit);
}

void TDataSet::Insert() { InsertRow(false); }

void TDataSet::Append() { InsertRow(true); }

void TDataSet::InsertRow(bool atEnd)
{
    RequireBrowse();
    CheckBrowseMode();
    FireEvent(BeforeInsert);
    ReadAllRows(); // the rows move: each must be read from the result at its own place
    // Insert puts the row before the current one and Append after the last. In an empty dataset,
    // where FCurrent is -1, both give 0.
    const int at = atEnd ? int(FRows.size()) : std::max(FCurrent, 0);
    Q_EMIT rowAboutToBeInserted(at);
    // The record has its full width of nulls from the start, so Row does not take it for one still
    // to be read.
    FRows.insert(FRows.begin() + at, QVector<QVariant>(FActiveFields.size()));
    CalcRow(at);
    FOldRecord = FRows[size_t(at)];
    FCurrent = at;
    FBof = FEof = false;
    Q_EMIT rowInserted(at);
    SetState(TDataSetState::dsInsert);
    Q_EMIT currentChanged(FCurrent);
    FireEvent(OnNewRecord);
    FModified = false; // defaults from OnNewRecord do not count as the user's edits
    FireEvent(AfterInsert);
}

void TDataSet::Cancel()
{
    if (FCancelling || (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert))
        return;
    // A view moving its current row away from the new row as it goes asks for the browse
    // mode again: that call must not take away a second row.
    FCancelling = true;
    const auto done = qScopeGuard([this] { FCancelling = false; });
    FireEvent(BeforeCancel);
    if (FState == TDataSetState::dsInsert) {
        const int row = FCurrent;
        Q_EMIT rowAboutToBeRemoved(row);
        FRows.erase(FRows.begin() + row);
        Q_EMIT rowRemoved(row);
        // The cursor goes to the record that moved into the place, or to the new last one: after
        // giving up index 4 of five rows it stands at 3.
        FCurrent = std::min(row, int(FRows.size()) - 1);
        FEof = FRows.empty();
        FBof = FRows.empty();
    } else {
        // The whole record is put back, including fields changed by OnChange handlers.
        FRows[size_t(FCurrent)] = FOldRecord;
        CalcRow(FCurrent);
        Q_EMIT recordChanged(FCurrent);
    }
    FModified = false;
    SetState(TDataSetState::dsBrowse);
    Q_EMIT currentChanged(FCurrent);
    FireEvent(AfterCancel);
}

void TDataSet::Post()
{
    RequireEditing();
    // Runs before the checks, so the handler can still fill in required fields.
    FireEvent(BeforePost);
    for (TField* f : FActiveFields)
        if (f->Required && f->IsNull())
            throw Exception(QStringLiteral("Feltet '%1' må fylles ut").arg(f->DisplayLabel.isEmpty() ? f->FName : f->DisplayLabel));
    // A date kept as typed that is no date is refused here, all of them together.
    QStringList faults;
    for (TField* f : FActiveFields)
        if (isDated(f->FType) && f->Value().typeId() == QMetaType::QString) {
            try {
                ostrel::ValueFromText(f->AsString(), f->FType, f->DisplayLabel);
            } catch (const Exception& e) {
                faults << e.Message();
            }
        }
    if (!faults.isEmpty())
        throw Exception(faults.join(QLatin1Char('\n')));
    // Remembered now, because FModified is cleared before it is needed. A new record counts as
    // written even when no field was set by the user.
    const bool written = FState == TDataSetState::dsInsert || FModified;
    // If the write raises, the state and FModified stay as they are, so the typed values remain
    // and the user can correct them and save again.
    if (FState == TDataSetState::dsInsert)
        ApplyInsert();
    else if (FModified)
        ApplyUpdate();
    CalcRow(FCurrent); // the stored record may differ from the one sent
    FModified = false;
    SetState(TDataSetState::dsBrowse);
    Q_EMIT recordChanged(FCurrent);
    if (written && !UpdatingTable.isEmpty())
        ostrel::lookups::TablesChanged({UpdatingTable}); // the look-ups over it read again
    FireEvent(AfterPost);
}

void TDataSet::Delete()
{
    RequireBrowse();
    // A new record was never stored, so giving it up is enough and nothing is sent.
    if (FState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (FRows.empty())
        throw Exception(QStringLiteral("Datasettet %1 er tomt").arg(objectName()));
    if (FState == TDataSetState::dsEdit)
        Cancel();
    FireEvent(BeforeDelete);
    ReadAllRows();
    // The generated delete finds its row by :Old_ values, and no edit has filled FOldRecord for
    // this record.
    FOldRecord = FRows[size_t(FCurrent)];
    // Comes before the row is removed here, so a delete the server refuses leaves the record
    // visible.
    ApplyDelete();
    const int row = FCurrent;
    Q_EMIT rowAboutToBeRemoved(row);
    FRows.erase(FRows.begin() + row);
    Q_EMIT rowRemoved(row);
    FCurrent = std::min(row, int(FRows.size()) - 1);
    FEof = FRows.empty();
    FBof = FRows.empty();
    Q_EMIT currentChanged(FCurrent);
    if (!UpdatingTable.isEmpty())
        ostrel::lookups::TablesChanged({UpdatingTable});
    FireEvent(AfterDelete);
    FireEvent(AfterScroll);
}

// ---------------------------------------------------------------------------------------

QVariant TDataSet::RecordParamValue(const QString& name) const
{
    // :Old_Navn gives the value of Navn before the edit. If no such field exists, the full name is
    // tried as a field and then as a parameter of the dataset, so a field wins over a parameter of
    // the same name.
    if (name.startsWith(QStringLiteral("Old_"), Qt::CaseInsensitive)) {
        if (TField* f = FindField(name.mid(4)))
            return FOldRecord.value(f->FIndex);
    }
    if (TField* f = FindField(name))
        return f->Value();
    return ParamValue(name);
}

QString TDataSet::GeneratedInsert() const
{
    QStringList cols, vals;
    for (TField* f : FActiveFields) {
        if (f->IsNull() || f->FCalculated)
            continue; // leaves the column's default in place
        cols << ostrel::db::QuoteIdent(f->FColumnName);
        vals << QLatin1Char(':') + f->FName;
    }
    // When each field is null the row is made of defaults alone. The returning clause brings back
    // what the server filled in, such as a generated key.
    if (cols.isEmpty())
        return QStringLiteral("insert into %1 default values returning *").arg(UpdatingTable);
    return QStringLiteral("insert into %1 (%2) values (%3) returning *")
        .arg(UpdatingTable, cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
}

QString TDataSet::GeneratedUpdate() const
{
    QStringList sets;
    // Only changed columns are written, so another user's change to the remaining ones is not
    // overwritten. Values set back to what they were give an empty text, and RunWrite then sends
    // nothing.
    for (TField* f : FActiveFields)
        if (!f->FCalculated &&
            (!sameValue(f->Value(), FOldRecord.value(f->FIndex)) || f->Value().isNull() != FOldRecord.value(f->FIndex).isNull()))
            sets << ostrel::db::QuoteIdent(f->FColumnName) + QStringLiteral(" = :") + f->FName;
    if (sets.isEmpty())
        return {};
    return QStringLiteral("update %1 set %2 where %3").arg(UpdatingTable, sets.join(QStringLiteral(", ")), KeyWhere());
}

QString TDataSet::GeneratedDelete() const
{
    return QStringLiteral("delete from %1 where %2").arg(UpdatingTable, KeyWhere());
}

QString TDataSet::KeyWhere() const
{
    QStringList where;
    // Compares with the key as it was before the edit, so a record whose key was changed is still
    // found. Each key field must be among the columns read.
    for (const QString& k : KeyFields) {
        const TField* f = FieldByName(k);
        where << ostrel::db::QuoteIdent(f->FColumnName) + QStringLiteral(" = :Old_") + f->FName;
    }
    return where.join(QStringLiteral(" and "));
}

bool TDataSet::IsMemory() const
{
    // A dataset without a query can still have a statement or a table to write to, so each of
    // these must be empty before its rows count as local.
    return FSQL.trimmed().isEmpty() && InsertSQL.isEmpty() && UpdateSQL.isEmpty() && DeleteSQL.isEmpty() &&
           UpdatingTable.isEmpty();
}

void TDataSet::RefreshRecordFrom(const TPgResult& result)
{
    // A statement without a returning clause brings no rows, and the record stays as it was sent.
    // Of several rows the first is used.
    if (!result.HasRows() || result.RowCount() == 0)
        return;
    for (int c = 0; c < result.ColumnCount(); ++c)
        if (TField* f = FindField(result.ColumnName(c)); f && !f->FCalculated) {
            QVariant v = result.Value(0, c);
            if (isText(f->FType) && !v.isNull())
                v = trimRight(v.toString());
            Row(FCurrent)[f->FIndex] = v;
        }
}

void TDataSet::RefreshCurrentRecord()
{
    if (RefreshSQL.isEmpty())
        return;
    RefreshRecordFrom(BindAndExec(RefreshSQL, [this](const QString& n) { return RecordParamValue(n); }));
}

// Sends a written statement if there is one, otherwise a generated one, for which UpdatingTable is
// needed and, except for inserts, KeyFields. It returns false when nothing was sent, so no
// re-reading follows.
bool TDataSet::RunWrite(const QString& explicitSql, QString (TDataSet::*generate)() const, bool needsKey,
                        const std::function<void(const TPgResult&)>& after)
{
    if (IsMemory())
        return false; // the rows live only here
    QString sql = explicitSql;
    if (sql.isEmpty()) {
        if (UpdatingTable.isEmpty() || (needsKey && KeyFields.isEmpty()))
            throw Exception(QStringLiteral("Datasettet %1 kan ikke oppdateres").arg(objectName()));
        sql = (this->*generate)();
        if (sql.isEmpty())
            return false; // an update without changes
    }
    const TPgResult result = BindAndExec(sql, [this](const QString& n) { return RecordParamValue(n); });
    if (after)
        after(result);
    return true;
}

void TDataSet::ApplyInsert()
{
    // The returned row is stored first, so that RefreshSQL can find the record by a key the server
    // has just made.
    if (RunWrite(InsertSQL, &TDataSet::GeneratedInsert, false, [this](const TPgResult& r) { RefreshRecordFrom(r); }))
        RefreshCurrentRecord();
}

void TDataSet::ApplyUpdate()
{
    if (RunWrite(UpdateSQL, &TDataSet::GeneratedUpdate, true, {}))
        RefreshCurrentRecord();
}

void TDataSet::ApplyDelete()
{
    RunWrite(DeleteSQL, &TDataSet::GeneratedDelete, true, {});
}

// ---------------------------------------------------------------------------------------

void TDataSet::SetMaster(TDataSet* master, const QStringList& masterFields)
{
    // Without this a detail given a new master would go on following the old one too.
    for (const auto& c : FMasterConnections)
        disconnect(c);
    FMasterConnections.clear();
    if (FMasterTimer)
        FMasterTimer->stop();
    if (FMaster)
        FMaster->FDetails.removeAll(this);
    FReadAhead.reset();
    FMaster = master;
    // Each name serves twice, as the master's field and as the parameter in this dataset's SQL.
    // Nothing is read yet: the detail follows at the master's next signal.
    FMasterFields = masterFields;
    if (!master)
        return;
    master->FDetails.removeAll(QPointer<TDataSet>()); // details freed since
    master->FDetails << this;
    // Opening the master raises all three signals in turn. The first may read the detail; the
    // later ones find its values unchanged and do nothing.
    FMasterConnections << connect(master, &TDataSet::currentChanged, this, [this] { MasterChanged(); })
                       << connect(master, &TDataSet::dataReset, this, [this] { MasterChanged(); })
                       << connect(master, &TDataSet::stateChanged, this, [this] {
                              if (FMaster && FMaster->State() == TDataSetState::dsBrowse)
                                  MasterChanged();
                          });
}

void TDataSet::SetMasterDelay(int msec)
{
    FMasterDelay = qMax(0, msec);
    // One timer is made and kept. With a delay of 0 it is simply not started any more.
    if (FMasterDelay == 0 || FMasterTimer)
        return;
    FMasterTimer = new QTimer(this);
    FMasterTimer->setSingleShot(true);
    // The follow runs from the event loop, where no caller can take an error: it is shown
    // and logged here, and the detail stays as the failed opening left it.
    connect(FMasterTimer, &QTimer::timeout, this, [this] {
        try {
            MasterMoved();
        } catch (const std::exception& e) {
            const QString heading = QStringLiteral("Følgende er feil:");
            try {
                Logger().LogError(e, QStringLiteral("{Heading} {ErrorMessage}"), {heading, ExceptionMessage(e)});
                ShowError(heading, ExceptionMessage(e), ExceptionDetail(e));
            } catch (...) {
            }
        }
    });
}

bool TDataSet::MasterFollowPending() const
{
    return FMasterTimer && FMasterTimer->isActive();
}

void TDataSet::FollowMasterNow()
{
    // For callers that need the rows of the master's present record without waiting for the timer.
    // Errors reach them directly here instead of being shown.
    if (!MasterFollowPending())
        return;
    FMasterTimer->stop();
    MasterMoved();
}

void TDataSet::MasterChanged()
{
    // A closed master is followed at once even with a delay, so that rows do not stay on view
    // without their master.
    if (FMasterDelay == 0 || !FMaster || !FMaster->Active()) {
        if (FMasterTimer)
            FMasterTimer->stop();
        MasterMoved();
        return;
    }
    // Starting a running timer begins the wait again, so five quick moves through the master cause
    // one reading, for the last record.
    FMasterTimer->start(FMasterDelay);
}

void TDataSet::MasterMoved()
{
    if (!FMaster)
        return;
    if (!FMaster->Active()) {
        if (Active())
            CheckBrowseMode();
        Close();
        return;
    }
    if (FMaster->State() == TDataSetState::dsInsert)
        return; // the master record does not exist yet
    // A closed detail is opened whatever its values. An open one is read again only if a value
    // differs, and the loop sets them all first so that this happens once.
    bool changed = !Active();
    for (const QString& m : FMasterFields) {
        const QVariant v = masterValue(*FMaster, m);
        TParam& p = ParamByName(m);
        if (takesNewValue(p, v)) {
            p.SetValue(v);
            changed = true;
        }
    }
    if (changed) {
        CheckBrowseMode(); // the detail's pending edit is saved before it shows other rows
        Close();
        Open();
    }
}

void TDataSet::ReadDetailsAhead()
{
    // Only where it saves a round trip: two or more details on one connection. Inside a
    // transaction a statement that fails would end it, so none is sent there before its time.
    struct TAhead {
        TDataSet* Detail;
        TOpening Opening;
    };
    QHash<QString, QList<TAhead>> byConnection;
    QStringList order;
    for (const QPointer<TDataSet>& d : std::as_const(FDetails)) {
        if (!d || d->FMaster != this)
            continue;
        // Gives the text and values the detail will ask for, or nothing when it would not read or
        // cannot be foreseen.
        std::optional<TOpening> follow = d->FollowOpening();
        if (!follow)
            continue;
        if (!byConnection.contains(d->FConnectionName))
            order << d->FConnectionName;
        byConnection[d->FConnectionName] << TAhead{d.data(), std::move(*follow)};
    }
    for (const QString& connection : std::as_const(order)) {
        const QList<TAhead>& group = byConnection[connection];
        if (group.size() < 2)
            continue;
        try {
            const QSqlDatabase db = group.first().Detail->Database();
            // PQtransactionStatus asks the client library, not the server, so the test costs no
            // round trip.
            if (PQtransactionStatus(ostrel::db::NativeHandle(db)) != PQTRANS_IDLE)
                continue;
            QList<ostrel::db::TPgStatement> statements;
            for (const TAhead& a : group)
                statements.append(Bound(a.Detail->FStatements, a.Opening.Values).first());
            std::vector<ostrel::db::TPgOutcome> outcomes;
            {
                const TCountedRead counted;
                outcomes = ostrel::db::ExecuteEach(db, statements);
            }
            for (qsizetype i = 0; i < group.size(); ++i) {
                // A statement that failed is sent again by its detail, which raises as before.
                if (!outcomes[size_t(i)].Error.isEmpty())
                    continue;
                auto ahead = std::make_unique<TReadAhead>();
                ahead->Opening = group[i].Opening;
                ahead->Result = std::make_shared<const TPgResult>(std::move(outcomes[size_t(i)].Result));
                // Taken after the whole group was read, so the group's own statements do not count
                // against it.
                ahead->Mark = TReadMark::Now();
                group[i].Detail->FReadAhead = std::move(ahead);
            }
        } catch (const std::exception&) {
            // Reading ahead is no reading: each detail reads alone and meets the error then.
        }
    }
}

void TDataSet::DropDetailsAhead()
{
    for (const QPointer<TDataSet>& d : std::as_const(FDetails))
        if (d)
            d->FReadAhead.reset();
}

std::optional<TDataSet::TOpening> TDataSet::FollowOpening() const
{
    // As MasterMoved follows: at once (no delay), a detail not being edited, one statement
    // with parameters, some of which change.
    if (!FMaster || FMasterDelay != 0 || FReadAheadMissed || FStatements.size() != 1 || FParams.empty()
        || (FState != TDataSetState::dsInactive && FState != TDataSetState::dsBrowse)
        || FMaster->State() == TDataSetState::dsInsert)
        return std::nullopt;
    // Works on a copy. The parameters are left alone, because MasterMoved must still find them
    // different in order to reopen the detail.
    QVariantList values = MainValues();
    bool changed = !Active();
    for (const QString& m : FMasterFields) {
        const auto p = std::find_if(FParams.begin(), FParams.end(), [&m](const std::unique_ptr<TParam>& p) {
            return p->FName.compare(m, Qt::CaseInsensitive) == 0;
        });
        if (p == FParams.end())
            return std::nullopt; // the follow raises, as it did
        const QVariant v = masterValue(*FMaster, m);
        if (takesNewValue(**p, v)) {
            // MainValues lists the values in the order of FParams, so the distance from the
            // beginning is the right index.
            values[p - FParams.begin()] = v;
            changed = true;
        }
    }
    if (!changed)
        return std::nullopt;
    return TOpening{FSQL, std::move(values)};
}

std::shared_ptr<const TPgResult> TDataSet::TakeReadAhead()
{
    // Moved out first, so the rows are used at most once whichever way this ends.
    const std::unique_ptr<TReadAhead> ahead = std::move(FReadAhead);
    if (!ahead)
        return {};
    if (!ahead->Mark.OnlyReadingsSince())
        return {};
    const std::optional<TOpening> opening = Opening();
    // Reached when a BeforeOpen handler, for example, changed a parameter after the rows were
    // fetched. FollowOpening then gives nothing for this dataset any more, which saves sending
    // queries whose rows would be thrown away.
    if (!opening || opening->Values.isEmpty() || *opening != ahead->Opening) {
        FReadAheadMissed = true; // it sends something else than its master's follow: not again
        return {};
    }
    // In an open transaction the dataset must read what that transaction sees, and these rows were
    // fetched outside it.
    if (PQtransactionStatus(ostrel::db::NativeHandle(Database())) != PQTRANS_IDLE)
        return {};
    return ahead->Result;
}

// ---------------------------------------------------------------------------------------

void TDataSet::Exec(const QString& connectionName, const QString& sql, const QVariantHash& params)
{
    // A dataset of its own for one statement, so no other dataset's rows or parameters are
    // touched. A name in params that the text lacks raises.
    TDataSet d(nullptr, QStringLiteral("Exec"));
    d.SetConnectionName(connectionName);
    d.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        d.ParamByName(it.key()).SetValue(it.value());
    d.ExecSQL();
}

QVariant TDataSet::SelectValue(const QString& connectionName, const QString& sql, const QVariantHash& params)
{
    TDataSet d(nullptr, QStringLiteral("SelectValue"));
    d.SetConnectionName(connectionName);
    d.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        d.ParamByName(it.key()).SetValue(it.value());
    d.Open();
    // No row gives null, and so does a row whose first column is null; a caller that must tell
    // them apart should select a constant.
    if (d.IsEmpty() || d.FieldCount() == 0)
        return {};
    return d.Fields().first()->Value();
}

QList<TSqlStatement> TDataSet::SqlStatements(const QString& sql, QStringList* names)
{
    QStringList found;
    // The same split that SetSQL makes, without a dataset or a connection. Each statement's Params
    // are indexes into names.
    QList<TSqlStatement> statements = toPositional(sql, found);
    if (names)
        *names = found;
    return statements;
}
