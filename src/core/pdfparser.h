// The object syntax of PDF files over a range of bytes, for the document reader: values,
// indirect objects and the bytes of streams.
#pragma once

#include "pdfdocument.h"

#include <functional>

namespace ostrel::pdf::syntax {

// Throws the error of a damaged file, naming what was wrong.
[[noreturn]] void Broken(const char* what);
bool IsWhite(char c);
bool IsDelimiter(char c);

// The object syntax over a range of bytes. Lengths of streams that are references are
// resolved through the callback.
class TParser {
public:
    TParser(const QByteArray& data, qint64 pos, std::function<TPdfObject(const TPdfObject&)> resolve = {});
    qint64 Pos() const { return p; }
    void SetPos(qint64 pos) { p = pos; }
    void SkipWhite();

    // The next keyword or number as it stands.
    QByteArray Word();
    bool Keyword(const char* word);
    qint64 Integer();
    TPdfObject Object(int depth = 0);

    // "n g obj ... endobj" at the position; the number must be the one looked for.
    TPdfObject Indirect(int num);

private:
    TPdfObject NameObject();
    TPdfObject LiteralString();
    TPdfObject HexString();
    TPdfObject Dictionary(int depth);
    TPdfObject Number();
    TPdfObject StreamAfterKeyword(const TPdfObject& dict);

    const QByteArray& d;
    qint64 p;
    std::function<TPdfObject(const TPdfObject&)> FResolve;
};

} // namespace ostrel::pdf::syntax
