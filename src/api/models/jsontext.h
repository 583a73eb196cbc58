// Text forms of the REST API models' JSON values that the generic JSON writer does not give:
// doubles with 15 significant digits, local date-times without zone, ISO 8601 reading and
// Base64 in lines of 76 characters.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringView>
#include <optional>

namespace ostrel::api {

// Appends value in general format with up to 15 significant digits: fixed notation while
// the value has at most 15 digits before the point and is at least 0.00001 in magnitude,
// else mantissa and "E" exponent (12.5, 0.1, 1E20, 1.5E-7). Returns false (appending
// nothing) for NaN and infinities, which JSON cannot carry.
bool AppendDouble(QByteArray& out, double value);

// Appends "yyyy-mm-ddThh:mm:ss.zzz" (with the quotes) in local time; an invalid value is
// written as the zero date 1899-12-30T00:00:00.000.
void AppendDateTime(QByteArray& out, const QDateTime& value);

// Reads an ISO 8601 date "yyyy-mm-dd", optionally followed by "T" and "hh:mm" or
// "hh:mm:ss" with any fraction of a second (milliseconds kept), optionally followed by "Z"
// or an offset "+hh:mm"/"-hh:mm". A time with a zone is converted to local time; one without
// is taken as local time as written. Returns nullopt for any other text.
std::optional<QDateTime> ParseDateTime(QStringView text);

// Appends bytes as a JSON string of standard Base64 with CR LF (escaped) after every full
// line of 76 characters, also after the last one.
void AppendBase64Lines(QByteArray& out, const QByteArray& bytes);

} // namespace ostrel::api
