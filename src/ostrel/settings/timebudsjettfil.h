// The hour-budget import file: delimited text, four fields a line (department, week, budgeted
// hours this month and next month). Reading the bytes (a byte-order mark chooses UTF-8 or
// UTF-16, else UTF-8 when the bytes are valid UTF-8, else Latin-1), choosing the separator
// from the first line, splitting a line, and turning its fields into a budget row.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ostrel::settings {

// The lines of the file; a last empty line (after the final line break) is left out.
QStringList LesTimebudsjettLinjer(const QByteArray& data);

// ";" when the line has one, else the tab when it has one, else ",".
QChar VelgSkilletegn(const QString& firstLine);

// Fields separated by the separator; blanks (the space and every control character) also
// separate fields and are skipped at the start and around separators, except inside a field
// in double quotes (where "" stands for one quote); a separator at the very end adds an empty
// last field.
QStringList DelLinje(const QString& line, QChar separator);

struct TTimebudsjettLinje {
    int Avdeling = 0;
    int Uke = 0;
    QVariant DenneMnd; // null: none
    QVariant NesteMnd;
};

// One line as a budget row; raises with a Norwegian message that quotes the line (and its
// number, counted from 1) when it has not exactly 4 fields or a field is not of its form.
TTimebudsjettLinje TolkLinje(const QString& line, QChar separator, int lineNo);

} // namespace ostrel::settings
