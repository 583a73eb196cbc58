// The one reading and writing of numbers, amounts, dates and yes/no as users see and type
// them, whatever the process's locale: decimal comma, thousands in groups of a no-break space,
// dd.MM.yyyy, "Ja"/"Nei". Grids, bound editors, the calculator editor and the prompts all go
// through it, so a value reads the same everywhere and bad input is refused here, with a
// Norwegian message, before it reaches the database.
//
//   DisplayText(QStringLiteral("1234.5000"), TFieldType::ftBCD)  -> "1 234,50"
//   EditText(QStringLiteral("1234.5000"), TFieldType::ftBCD)     -> "1234,50"
//   ValueFromText("98,75", TFieldType::ftBCD, "Kurs")            -> "98.75"
//   ValueFromText("2a", TFieldType::ftBCD, "Kurs")               -> throws "Kurs: «2a» er ikke et tall. ..."
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

enum class TFieldType;

namespace ostrel {

// Numbers and amounts. A decimal is given and returned as exact decimal text with a point
// ("-1234.5"), as numeric columns hold it; doubles, integers and TCurrency are taken too. A
// fraction shows at least two decimals ("12,50").
QString FormatNumber(const QVariant& value, bool groups = true);
// The same with exactly that many decimals, as an amount or a rate is shown ("540,00", "11,500"):
// the value is given rounded, as TCurrency::ToString(decimals) writes it, and only grouped and
// padded; one with more decimals is rounded as TCurrency rounds (half away from zero).
QString FormatFixed(const QVariant& value, int decimals, bool groups = true);
// Typed text as exact decimal text: an optional sign, digits in groups of spaces, one decimal
// comma (a point is taken as well). Nothing when the text is no number.
std::optional<QString> ParseDecimal(const QString& text);
std::optional<qint64> ParseInteger(const QString& text);

// Dates: dd.MM.yyyy, and dd.MM.yyyy HH:mm with a time.
QString FormatDate(const QDate& date);
QString FormatTimestamp(const QDateTime& dateTime);
// A month's name (1 = "januar"), or its short form ("jan.") as axes and columns show it.
QString MonthName(int month, bool shortForm = false);
// A typed date: d.M.yyyy, d.M.yy, d.M (this year), ddMMyy, ddMMyyyy, yyyy-MM-dd, with '.', '/',
// '-' or a space between the parts; a two-digit year falls in the hundred years that end
// nineteen years after today's. Nothing when it is no date.
std::optional<QDate> ParseDate(const QString& text, const QDate& today = QDate::currentDate());
// A date with an optional time after it ("1.2.2025 14:30").
std::optional<QDateTime> ParseDateTime(const QString& text, const QDate& today = QDate::currentDate());

QString FormatYesNo(bool value);
std::optional<bool> ParseYesNo(const QString& text);

// A field's value as shown (DisplayText) and as put in an editor (EditText: no groups); empty
// for null. Text types are shown as they are.
QString DisplayText(const QVariant& value, TFieldType type);
QString EditText(const QVariant& value, TFieldType type);

// Whether values of the type are typed as numbers, dates or yes/no (not free text).
bool IsTypedText(TFieldType type);

// The value of typed text for a field of the type; null for empty text (or a sign alone).
// Throws Exception with a Norwegian message naming the field (label) when it is no such value.
QVariant ValueFromText(const QString& text, TFieldType type, const QString& label);
// The same without a message: nothing when the text is no such value.
std::optional<QVariant> TryValueFromText(const QString& text, TFieldType type);

} // namespace ostrel
