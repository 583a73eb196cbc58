/*
 * Turns failures from libpq or Qt's driver into one exception type. Both entry points fill a
 * TServerError, DatabaseErrorSentence picks the user's sentence from its SQLSTATE, and
 * DatabaseError adds the technical detail. The sentence is chosen in order: a message from our own
 * functions, a missing value, no state at all, a whole code, its class, and last a general
 * sentence.
 */
#include "core/dberror.h"

#include <QSqlError>
#include <libpq-fe.h>

namespace ostrel::db {

namespace {

constexpr char kConnectionLost[] = "Forbindelsen til databasen ble brutt. Ingenting ble lagret; logg inn på nytt.";

struct TSentence {
    const char* State; // a whole code, or a class of two characters
    const char* Text;
};

// Whole codes first; a class stands for the codes of it not listed.
constexpr TSentence kCodes[] = {
    {"42501", "Du har ikke tilgang til denne funksjonen."},
    {"23505", "Det finnes allerede en post med den samme verdien. Verdien må være unik."},
    {"23503", "Posten henger sammen med andre data: den viser til noe som ikke finnes, eller er i bruk andre steder."},
    {"23514", "En verdi er utenfor det som er tillatt."},
    {"22P02", "En verdi har feil form, for eksempel tekst der det skal stå et tall."},
    {"22003", "Et tall er for stort eller har for mange desimaler."},
    {"22001", "En tekst er for lang for feltet."},
    {"22007", "En dato eller et klokkeslett er ugyldig."},
    {"22008", "En dato eller et klokkeslett er utenfor gyldig område."},
    {"22012", "Beregningen deler på null."},
    {"40001", "En annen bruker endret de samme dataene samtidig. Ingenting ble lagret; prøv igjen."},
    {"40P01", "Endringen ble ikke lagret fordi andre brukere endret de samme dataene samtidig. Prøv igjen."},
    {"55P03", "Dataene er låst av en annen bruker. Prøv igjen om litt."},
    {"25P02", "Transaksjonen ble avbrutt etter en tidligere feil. Ingenting av den ble lagret."},
    {"57014", "Spørringen ble avbrutt."},
    {"57P01", kConnectionLost},
    {"57P02", kConnectionLost},
    {"57P03", "Databasen tar ikke imot forbindelser akkurat nå. Prøv igjen om litt."},
    {"08", kConnectionLost},
    {"28", "Databasen avviste innloggingen."},
    {"53", "Databasen har ikke nok ressurser til å utføre dette nå. Prøv igjen senere."},
    {"22", "En verdi er ugyldig."},
    {"23", "Endringen bryter en regel i databasen og ble ikke lagret."},
    {"40", "Arbeidet ble avbrutt av databasen. Ingenting ble lagret; prøv igjen."},
    {"42", "Det oppstod en feil i en databasespørring."},
};

// Code 23502 is kept out of the table because its sentence takes the column name when the server
// gives one.
const char* const kNotNull = "Feltet %1 må fylles ut.";
const char* const kNotNullNoColumn = "Et felt som må fylles ut, er tomt.";
const char* const kOther = "Det oppstod en feil i databasen.";

} // namespace

QString DatabaseErrorSentence(const TServerError& error)
{
    const QString& state = error.SqlState;
    // Our own functions speak Norwegian already: their own errors, and the rules of integrity and
    // access they check themselves, which name what was refused. Transient failures (40, 57, 08)
    // get the standard sentence whoever raised them: the user's answer to them is the same.
    const bool ownRule = error.Raised && (state.startsWith(QLatin1String("23")) || state.startsWith(QLatin1String("42")));
    // A blank message falls through to the standard sentences, so the user is not shown an empty
    // one.
    if ((state == QLatin1String("P0001") || ownRule) && !error.Primary.trimmed().isEmpty())
        return error.Primary.trimmed();
    if (state == QLatin1String("23502"))
        return error.Column.isEmpty() ? QString::fromUtf8(kNotNullNoColumn) : QString::fromUtf8(kNotNull).arg(error.Column);
    if (state.isEmpty()) // no answer: the connection failed
        return QString::fromUtf8(kConnectionLost);
    for (const TSentence& s : kCodes)
        if (state == QLatin1String(s.State))
            return QString::fromUtf8(s.Text);
    // A second pass over the same table, so a class entry cannot hide a whole code wherever it
    // stands. 23514 is found in the first pass; 23P01 is not listed and gets the sentence of class
    // 23. 57P05 has neither, as class 57 has no entry, and gets the general sentence.
    for (const TSentence& s : kCodes)
        if (qstrlen(s.State) == 2 && state.startsWith(QLatin1String(s.State)))
            return QString::fromUtf8(s.Text);
    return QString::fromUtf8(kOther);
}

EDatabaseError DatabaseError(const TServerError& error)
{
    QString detail = error.ServerText.trimmed();
    if (detail.isEmpty())
        detail = error.Primary.trimmed();
    // The code is added only when the text lacks it, so the detail shows it once, for example as
    // "(23505)" at the end.
    if (!error.SqlState.isEmpty() && !detail.contains(error.SqlState))
        detail += QStringLiteral(" (") + error.SqlState + QLatin1Char(')');
    return EDatabaseError(DatabaseErrorSentence(error), error.SqlState, detail);
}

TServerError ServerErrorOf(pg_conn* conn, const pg_result* result)
{
    const auto field = [result](int code) {
        // PQresultErrorField gives null for a field the server did not send; that becomes an empty
        // string, as do all fields when there is no result.
        const char* v = result ? PQresultErrorField(result, code) : nullptr;
        return v ? QString::fromUtf8(v) : QString();
    };
    TServerError e{field(PG_DIAG_SQLSTATE), field(PG_DIAG_MESSAGE_PRIMARY), field(PG_DIAG_COLUMN_NAME),
                   QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed()};
    // PL/pgSQL's RAISE is the only place the server reports this function as the source.
    e.Raised = field(PG_DIAG_SOURCE_FUNCTION) == QLatin1String("exec_stmt_raise");
    // Errors that libpq makes itself carry no SQLSTATE. On a broken connection 08006 stands in, so
    // class 08 gives the sentence about the lost connection and callers get a code to test.
    if (e.SqlState.isEmpty() && PQstatus(conn) == CONNECTION_BAD)
        e.SqlState = QStringLiteral("08006");
    // Ensures the exception's detail has some text even when neither the server nor libpq said
    // anything.
    if (e.ServerText.isEmpty() && e.Primary.isEmpty())
        e.ServerText = QStringLiteral("Ukjent databasefeil");
    return e;
}

EDatabaseError DatabaseError(const QSqlError& error)
{
    QString state = error.nativeErrorCode();
    if (state.isEmpty() && error.type() == QSqlError::ConnectionError)
        state = QStringLiteral("08006");
    // Qt's error names neither column nor source function. A missing value therefore gets the
    // sentence without a field name, and Raised stays false, so codes of class 23 and 42 raised by
    // our own functions get the standard sentences here; P0001 still passes with its own text.
    return DatabaseError(TServerError{state, error.databaseText(), QString(), error.text()});
}

} // namespace ostrel::db
