// Named statements: the statements a window, dialog, frame or rule runs that are not
// datasets, each declared once beside the code that runs it and kept in one registry of the
// process, so the self-check can prepare every one of them on the test database.
//
//   const TStatement kSlettHovedkontor{{.Name = "Kunde.SlettHovedkontor",
//       .SQL = "delete from KundeRelasjon where Kr_Ku_ID = :Ku and Kr_Type = 1",
//       .Params = {{"Ku", TParamType::Integer}}}};
//   kSlettHovedkontor.Exec({{"Ku", id}});
//   const QVariant navn = kNavn.Value({{"Ku", id}});       // first column of the first row
//   const auto rader = kRader.Open({{"Ku", id}});         // a read-only TDataSet, open
//   TStatement::Named("Kunde.SlettHovedkontor").Exec({{"Ku", id}});
//
// Names are "<Area or class>.<What>": the window's or rule's class or area as the system
// names it ("TfrmAttributt", "Kunde", "Rapportlager"), then what the statement does in a word
// or two of the same language. Names are unique in the process: a second declaration of a
// name raises when it registers (at start, for one at namespace scope).
//
// The SQL's :named parameters must be exactly the declared ones, and a run must give exactly
// those: a missing, extra or mistyped parameter raises std::logic_error with the statement's
// name before anything is sent. Each declared type decides how the value travels; an exact
// decimal (a TCurrency, an integer or decimal text) reaches the server as exact numeric text
// with all its decimals, never through a double. The statements run on the dataset layer's
// path (core/dataset.h), so a server error arrives as the Norwegian EDatabaseError of
// core/dberror.h.
//
// Declare a statement at namespace scope in the .cpp that runs it (a linked object file, so
// it registers in every program and test that can run it), or in an <area>statements.cpp
// when several files share it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <memory>
#include <mutex>

class TDataSet;

enum class TParamType {
    Integer,      // int32
    LargeInteger, // int64
    Text,
    Decimal,      // exact: TCurrency, an integer, or decimal text ("1234567.8912"); never a double
    Float,        // binary floating point, for float columns
    Date,         // QDate (a QDateTime gives its date)
    Timestamp,    // QDateTime, sent as local time without zone
    Boolean,      // bool or 0/1, sent as 0/1 (yes/no columns are smallint)
    Bytes,        // QByteArray, for bytea
    IntegerArray, // QList<int>, QList<qint64> or a QVariantList of integers, for "= any(:Ids)"
};

struct TStatementParam {
    QString Name;
    TParamType Type = TParamType::Integer;
};

struct TStatementDecl {
    QString Name;
    QString SQL;
    QList<TStatementParam> Params;
    QString Connection; // empty: the main connection
};

class TStatement {
public:
    // Registers the statement; raises std::logic_error when the name is empty or taken. That
    // the SQL's parameters are the declared ones is checked when it is first bound (every
    // statement is declared at the program's start, which does not wait for the check) and by
    // CheckRegisteredStatements.
    explicit TStatement(TStatementDecl decl);
    ~TStatement(); // unregisters
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    const TStatementDecl& Decl() const { return FDecl; }
    const QString& Name() const { return FDecl.Name; }
    QString ConnectionName() const;

    // Runs the statement; returns the rows affected. A connection given runs it there instead
    // of the declared one (a rule or thread that has its own connection to the same database).
    int Exec(const QVariantHash& args = {}, const QString& connection = {}) const;
    // The first column of the first row; null when there is no row.
    QVariant Value(const QVariantHash& args = {}, const QString& connection = {}) const;
    // The rows, in a read-only dataset named after the statement, open.
    std::unique_ptr<TDataSet> Open(const QVariantHash& args = {}, const QString& connection = {}) const;

    // The values as they are bound, in the declared types; raises std::logic_error naming the
    // statement and the parameter when one is missing, extra or no value of its type.
    QVariantHash Bound(const QVariantHash& args) const;
    // Where the SQL's parameters and the declared ones disagree, in words; empty when they agree.
    QString ParameterFault() const;

    // The registered statement of that name; raises std::logic_error when there is none.
    static const TStatement& Named(const QString& name);
    // Every registered statement, ordered by name.
    static QList<const TStatement*> Registered();

private:
    std::unique_ptr<TDataSet> Prepared(const QVariantHash& args, const QString& connection) const;

    TStatementDecl FDecl;
    mutable std::once_flag FChecked; // the parameters checked, on the first binding
    mutable QString FFault;
};

// Prepares the statement on its connection without running it; one line per refusal,
// "<name>: <server text>". Needs the connection open.
QStringList CheckStatement(const TStatement& statement);
// The same for every registered statement, with each one whose parameters disagree with its
// SQL ("<name>: <fault>"). The server prepares no "create temp table" or
// "truncate pg_temp.x": those are run, the creating ones first, so the statements on the
// session's temporary tables prepare too; the tables are discarded at the end.
QStringList CheckRegisteredStatements();
