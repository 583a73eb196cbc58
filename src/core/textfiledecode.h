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
// them: a reader of a large file holds a piece of it at a time, not all of it.
class TTextFileDecoder {
public:
    // The encoding of the bytes, all of them given.
    explicit TTextFileDecoder(QByteArrayView bytes);
    // The encoding of a file read in pieces, told by its start (at least its first four bytes
    // where it has them) and whether all of it is UTF-8 (TUtf8Check).
    TTextFileDecoder(QByteArrayView start, bool utf8);
    // The text of the next piece of the bytes appended to out; a character cut by the end of the
    // piece comes whole with the next one.
    void AppendNext(QString& out, QByteArrayView piece);

private:
    std::optional<QStringDecoder> FDecoder; // none: Windows-1252
};

// Whether bytes given piece by piece are UTF-8 as a whole (as QUtf8StringView::isValidUtf8 of all
// of them): a character may be cut between two pieces.
class TUtf8Check {
public:
    // False as soon as the bytes so far cannot be UTF-8.
    bool Add(QByteArrayView piece);
    // Whether all the bytes given were UTF-8 (none cut off at the end).
    bool Valid() const { return FValid && FCut.isEmpty(); }

private:
    QByteArray FCut; // the start of a character the last piece cut
    bool FValid = true;
};

// The bytes of an open file from outside when it holds at most maxBytes, else nothing: a larger
// file is known by its size before anything is read, and by what it gives should it have grown
// meanwhile, so no more than maxBytes + 1 bytes are ever read.
std::optional<QByteArray> ReadAtMost(QFile& file, qint64 maxBytes);
