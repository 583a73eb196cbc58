// One document as it travels between the archive's dialogs and its save.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ostrel::archive {

// Tag names of a document: sorted, each name once (letter case aside, as the database
// compares them).
class TDocTags {
public:
    void Add(const QString& name);
    void Assign(const QStringList& names);
    void Clear() { FNames.clear(); }
    const QStringList& Names() const { return FNames; }
    int Count() const { return int(FNames.size()); }

private:
    QStringList FNames;
};

struct TDocument {
    QString Filename;    // full path
    QString OldFilename; // full path before a rename
    bool IsNew = true;   // the Dokument row does not exist yet
    bool IsDirty = false;
    // The archive made Filename for this document (a copy or a download): a failed save
    // removes it again. Files the archive did not make are never removed.
    bool IsArchiveCopy = false;
    int DocumentId = -1;
    int CategoryId = -1;
    int KatalogId = -1;
    int IkonId = -1;
    QString Description;
    QString Category;
    TDocTags Tags;
    bool TagsEdited = false; // Tags hold the document's whole set: links of other tags go
    QString DocumentType;
    bool CopyToInternet = false;
};

} // namespace ostrel::archive
