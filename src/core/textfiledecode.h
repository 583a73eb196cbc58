// The text of a file from outside: the encoding its byte-order mark names, else UTF-8, else
// Windows-1252 (as spreadsheet programs save "ANSI" text).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <optional>

QString DecodeTextFileBytes(const QByteArray& bytes);

// The text of a file's bytes piece by piece, in the encoding DecodeTextFileBytes takes for all of
// them: a reader of a large file holds a piece of its text at a time, not all of it. The bytes
// stay the caller's and must outlive the decoder.
class TTextFileDecoder {
public:
    explicit TTextFileDecoder(QByteArrayView bytes);
    bool AtEnd() const { return FPos >= FBytes.size(); }
    // The text of the next at most maxBytes bytes appended to out; a character cut by the end of
    // the piece comes whole with the next one.
    void AppendNext(QString& out, qsizetype maxBytes);

private:
    QByteArrayView FBytes;
    qsizetype FPos = 0;
    std::optional<QStringDecoder> FDecoder; // none: Windows-1252
};

// The bytes of an open file from outside when it holds at most maxBytes, else nothing: a larger
// file is known by its size before anything is read, and by what it gives should it have grown
// meanwhile, so no more than maxBytes + 1 bytes are ever read.
std::optional<QByteArray> ReadAtMost(QFile& file, qint64 maxBytes);
