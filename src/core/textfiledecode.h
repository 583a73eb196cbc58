// The text of a file from outside: the encoding its byte-order mark names, else UTF-8, else
// Windows-1252 (as spreadsheet programs save "ANSI" text).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

QString DecodeTextFileBytes(const QByteArray& bytes);

// The bytes of an open file from outside when it holds at most maxBytes, else nothing: a larger
// file is known by its size before anything is read, and by what it gives should it have grown
// meanwhile, so no more than maxBytes + 1 bytes are ever read.
std::optional<QByteArray> ReadAtMost(QFile& file, qint64 maxBytes);
