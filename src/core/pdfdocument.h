// A PDF file read far enough to change a few of its objects: the object syntax, classic
// cross-reference tables and cross-reference streams with object streams (compressed with
// zlib), and an incremental update that appends the changed and new objects with their own
// cross-reference section after the original bytes, which stay as they were.
//
// Every fault of the file (not a PDF, broken cross-references, a filter we do not read, an
// encrypted file) is an EPdfError with a Norwegian message for the user.
#pragma once

#include "exception.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace ostrel::pdf {

class EPdfError : public Exception {
public:
    using Exception::Exception;
};

struct TPdfRef {
    int Num = 0;
    int Gen = 0;
};

// One value of the object syntax. Dictionaries keep their keys in file order; a stream is a
// dictionary with its (still encoded) bytes.
class TPdfObject {
public:
    enum class Kind { Null, Bool, Int, Real, String, Name, Array, Dict, Ref, Stream };

    static TPdfObject Null() { return {}; }
    static TPdfObject Boolean(bool b);
    static TPdfObject Integer(qint64 i);
    static TPdfObject Real(double d);
    static TPdfObject String(const QByteArray& bytes, bool hex = false);
    static TPdfObject Name(const QByteArray& name);
    static TPdfObject Array(std::vector<TPdfObject> items = {});
    static TPdfObject Dict();
    static TPdfObject Reference(int num, int gen = 0);
    static TPdfObject Stream(const TPdfObject& dict, const QByteArray& data);

    Kind kind() const { return FKind; }
    bool Is(Kind k) const { return FKind == k; }
    bool IsNumber() const { return FKind == Kind::Int || FKind == Kind::Real; }
    bool IsDict() const { return FKind == Kind::Dict || FKind == Kind::Stream; }
    bool IsName(const char* name) const { return FKind == Kind::Name && FBytes == name; }

    bool AsBool() const { return FBool; }
    qint64 AsInt() const { return FKind == Kind::Real ? qint64(FReal) : FInt; }
    double AsReal() const { return FKind == Kind::Int ? double(FInt) : FReal; }
    // The bytes of a string or a name (without its slash), the raw bytes of a stream.
    const QByteArray& Bytes() const { return FBytes; }
    bool HexString() const { return FHex; }
    TPdfRef Ref() const { return FRef; }

    std::vector<TPdfObject>& Items() { return FItems; }
    const std::vector<TPdfObject>& Items() const { return FItems; }
    // Dictionary (and stream dictionary) entries.
    const TPdfObject* Get(const QByteArray& key) const;
    TPdfObject* Get(const QByteArray& key);
    void Set(const QByteArray& key, TPdfObject value);
    void Remove(const QByteArray& key);
    const std::vector<std::pair<QByteArray, TPdfObject>>& Entries() const { return FEntries; }
    void SetStreamData(const QByteArray& data);

private:
    Kind FKind = Kind::Null;
    bool FBool = false;
    bool FHex = false;
    qint64 FInt = 0;
    double FReal = 0;
    QByteArray FBytes;
    TPdfRef FRef;
    std::vector<TPdfObject> FItems;
    std::vector<std::pair<QByteArray, TPdfObject>> FEntries;
};

// The object in PDF syntax; a stream with its /Length set to its bytes.
QByteArray SerializePdfObject(const TPdfObject& object);
// A literal string: "(", the bytes with "(", ")" and "\" escaped and every byte outside
// printable ASCII as a three-digit octal escape, ")".
QByteArray PdfLiteralString(const QByteArray& bytes);
// Inflates zlib data; fails (EPdfError) on broken data or beyond maxSize bytes.
QByteArray PdfInflate(const QByteArray& data, qsizetype maxSize);

class TPdfDocument {
public:
    // Reads the file's bytes; throws EPdfError when they cannot be read as a PDF.
    void Load(const QByteArray& data);

    const TPdfObject& Trailer() const { return FTrailer; }
    bool UsesXrefStreams() const { return FLastIsStream; }
    // The object with this number (its newest version, changes included); null when none.
    TPdfObject Object(int num);
    // The object itself, or the one a reference names.
    TPdfObject Resolve(const TPdfObject& object);
    // The decoded bytes of a stream.
    QByteArray StreamData(const TPdfObject& stream);
    // The generation an object number has now.
    int Generation(int num) const;

    // Changes of the update: a new version of an existing object, or a new object.
    void SetObject(int num, const TPdfObject& object);
    int AddObject(const TPdfObject& object);
    bool Changed() const { return !FChanged.empty(); }

    // The original bytes followed by the changed and new objects and their cross-reference
    // section (a table after a table, a stream after a stream), pointing back to the original.
    QByteArray Save() const;

private:
    struct TEntry {
        int Type = 0; // 1: at an offset; 2: in an object stream
        qint64 Offset = 0; // offset, or the number of the object stream
        int Gen = 0; // generation, or the index in the object stream
    };
    void ReadXrefAt(qint64 offset, int depth, std::set<qint64>& seen);
    qint64 ReadClassicXref(qint64 pos);
    void ReadXrefStream(const TPdfObject& stream);
    TPdfObject ParseAt(qint64 offset, int num);
    TPdfObject FromObjectStream(int streamNum, int index, int num);
    void AddEntry(int num, const TEntry& e);

    QByteArray FData;
    TPdfObject FTrailer;
    bool FHaveTrailer = false;
    bool FLastIsStream = false;
    qint64 FLastXref = 0;
    int FSize = 0;
    std::map<int, TEntry> FEntries;
    std::map<int, TPdfObject> FCache;
    std::map<int, std::vector<std::pair<int, qint64>>> FStreamIndex; // object stream -> (num, offset)
    std::map<int, QByteArray> FStreamBytes;
    std::set<int> FResolving;
    std::map<int, TPdfObject> FChanged;
};

} // namespace ostrel::pdf
