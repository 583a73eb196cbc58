// The text of a file from outside: the encoding its byte-order mark names, else UTF-8, else
// Windows-1252 (as spreadsheet programs save "ANSI" text).
#pragma once

#include <QByteArray>
#include <QString>

QString DecodeTextFileBytes(const QByteArray& bytes);
