/*
 * Writes doubles, date-times and bytes as JSON text and reads ISO date text back into a QDateTime.
 * The writers append to the caller's buffer and keep no state between calls. Parsing moves one
 * IsoReader from left to right: a successful step advances its position, and a failed required
 * step ends the parse with nullopt. Field ranges are checked only after all parts have been read.
 */
#include "jsontext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace ostrel::api {

bool AppendDouble(QByteArray& out, double value)
{
    if (!std::isfinite(value))
        return false;
    // Negative zero compares equal to 0 too, so it is written without its sign.
    if (value == 0) {
        out += '0';
        return true;
    }
    // Rounded to 15 significant digits: "-d.dddddddddddddde-XX".
    char sci[32];
    // One digit before the point and 14 after it make the 15. The longest form, such as
    // -1.23456789012345e-308, takes 22 characters and fits the buffer.
    const auto done = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
    const char* p = sci;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[15];
    int count = 0;
    for (; p < done.ptr && *p != 'e'; ++p) {
        if (*p != '.')
            digits[count++] = *p;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over first.
    std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, done.ptr, exponent);
    // 12.5 arrives as 1.25000000000000e+01 and leaves the digits 125 with exponent 1.
    while (count > 1 && digits[count - 1] == '0')
        --count;

    // The exponent is the one after rounding, so 999999999999999.9 becomes 1E15 and not a 16-digit
    // whole number.
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, count - 1);
        }
        out += 'E';
        char e[8];
        const auto end = std::to_chars(e, e + sizeof e, exponent);
        out.append(e, end.ptr - e);
    } else if (exponent < 0) {
        // 0.00125 has exponent -3, so two zeros go between the point and 125.
        out += "0.";
        out.append(qsizetype(-exponent - 1), '0');
        out.append(digits, count);
    } else {
        // 12.5 has two whole digits and is split as 12 and 5; 1500 has only the digits 15 left and
        // gets two zeros back.
        const int whole = exponent + 1;
        out.append(digits, std::min(count, whole));
        if (count < whole) {
            out.append(qsizetype(whole - count), '0');
        } else if (count > whole) {
            out += '.';
            out.append(digits + whole, count - whole);
        }
    }
    return true;
}

void AppendDateTime(QByteArray& out, const QDateTime& value)
{
    // A local value keeps its wall-clock fields, even one that falls in a daylight-saving gap.
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    QDate date = local.date();
    QTime time = local.time();
    // An invalid date discards the time as well, while an invalid time keeps its date and becomes
    // midnight.
    if (!date.isValid()) {
        date = QDate(1899, 12, 30);
        time = QTime(0, 0);
    } else if (!time.isValid()) {
        time = QTime(0, 0);
    }
    char text[40];
    const int n = std::snprintf(text, sizeof text, "\"%04d-%02d-%02dT%02d:%02d:%02d.%03d\"", date.year(), date.month(),
                                date.day(), time.hour(), time.minute(), time.second(), time.msec());
    out.append(text, n);
}

namespace {

class IsoReader {
public:
    explicit IsoReader(QStringView text) : FText(text) {}

    // Reads exactly length ASCII digits. On failure the position stays where it was, but value may
    // already be overwritten.
    bool Number(int length, int& value)
    {
        if (FPos + length > FText.size())
            return false;
        value = 0;
        for (int i = 0; i < length; ++i) {
            const char16_t c = FText[FPos + i].unicode();
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
        }
        FPos += length;
        return true;
    }
    bool Take(char16_t c)
    {
        if (FPos < FText.size() && FText[FPos].unicode() == c) {
            ++FPos;
            return true;
        }
        return false;
    }
    // Milliseconds of a fraction of one or more digits; digits past the third are dropped.
    bool Fraction(int& msec)
    {
        const qsizetype start = FPos;
        msec = 0;
        while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9') {
            if (FPos - start < 3)
                msec = msec * 10 + (FText[FPos].unicode() - '0');
            ++FPos;
        }
        // Short fractions are scaled up: .5 gives 500 and .05 gives 50, while .1239 has already
        // stopped at 123.
        for (qsizetype d = FPos - start; d < 3; ++d)
            msec *= 10;
        return FPos > start;
    }
    bool AtEnd() const { return FPos == FText.size(); }

private:
    QStringView FText;
    qsizetype FPos = 0;
};

} // namespace

std::optional<QDateTime> ParseDateTime(QStringView text)
{
    IsoReader r(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    // A time alone ("14:05:09") is a time on the zero date, as date recognition reads it.
    const bool timeAlone = text.size() >= 8 && text[2] == QLatin1Char(':');
    if (timeAlone) {
        year = 1899;
        month = 12;
        day = 30;
        if (!r.Number(2, hour) || !r.Take(':') || !r.Number(2, minute) || !r.Take(':') || !r.Number(2, second))
            return std::nullopt;
        // Without a point msec stays 0; a point with no digit after it rejects the text.
        if (r.Take('.') && !r.Fraction(msec))
            return std::nullopt;
    } else if (!r.Number(4, year) || !r.Take('-') || !r.Number(2, month) || !r.Take('-') || !r.Number(2, day)) {
        return std::nullopt;
    } else if (r.Take('T')) {
        if (!r.Number(2, hour) || !r.Take(':') || !r.Number(2, minute))
            return std::nullopt;
        if (r.Take(':')) {
            if (!r.Number(2, second))
                return std::nullopt;
            if (r.Take('.') && !r.Fraction(msec))
                return std::nullopt;
        }
    }
    bool zoned = false;
    int offsetSeconds = 0;
    if (r.Take('Z')) {
        zoned = true;
    } else if (const bool plus = r.Take('+'); plus || r.Take('-')) {
        int offsetHours = 0, offsetMinutes = 0;
        if (!r.Number(2, offsetHours) || !r.Take(':') || !r.Number(2, offsetMinutes) || offsetMinutes > 59)
            return std::nullopt;
        zoned = true;
        offsetSeconds = (plus ? 1 : -1) * (offsetHours * 3600 + offsetMinutes * 60);
    }
    const QDate date(year, month, day);
    // Text left over after the last part is rejected here, as are dates such as 30 February, hour
    // 24 and second 60.
    if (!r.AtEnd() || !date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const QTime time(hour, minute, second, msec);
    if (!zoned)
        return QDateTime(date, time, Qt::LocalTime);
    // The offset is subtracted to reach UTC: 12:00+02:00 is 10:00 UTC, which is then converted to
    // local time.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds).toLocalTime();
}

void AppendBase64Lines(QByteArray& out, const QByteArray& bytes)
{
    constexpr qsizetype kLine = 76;
    const QByteArray text = bytes.toBase64();
    out += '"';
    for (qsizetype start = 0; start < text.size(); start += kLine) {
        const qsizetype length = std::min(kLine, text.size() - start);
        out.append(text.constData() + start, length);
        // 57 bytes encode to exactly 76 characters and so end with a break; 58 bytes give 80, and
        // the last 4 get none.
        if (length == kLine)
            out += "\\r\\n";
    }
    out += '"';
}

} // namespace ostrel::api
