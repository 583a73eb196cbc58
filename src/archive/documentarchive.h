// The rules of the document archive, without windows: binding to an owner record, the
// list of the owner's documents, the document folder, saving, linking, opening and
// deleting documents. Files stay on disk in the document folder of the owner kind; the
// database records their names and owners.
//
// Every statement runs on the data module's second connection, a save or a deletion in
// one transaction there; ids come from the data module's counters. Names typed by users
// or taken from files travel as parameters; the few identifiers that are spliced (the
// link table and its owner column) are checked against the known ones and quoted.
//
// In silent mode (print engines attaching their output) no box is shown; failures are
// still logged.
#pragma once

#include "archive/document.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <functional>

namespace ostrel::archive {

enum class TDocDelete { dwOne, dwAll };

// The owner the archive is bound to.
struct TDocumentOwner {
    QVariant Id;          // the owner record's id (text for articles and products)
    QString Kind;         // "Kunde", "Vare", ...
    QString IdColumn;     // "Ku_Id", "Va_Id", ...
    QString LinkTable;    // DokumentEier, DokumentEierVare or DokumentEierProdukt
    QString OwnerColumn;  // De_Id, or De_<id column> for the other link tables
    int ObId = -1;        // Ob_ID of the kind
};

class TDocumentArchive {
public:
    TDocumentArchive();

    // Binds to one owner and finds (or records) its kind. An empty link table means
    // DokumentEier. Raises for a link table or id column the archive does not know.
    void SetIds(const QVariant& ownerId, const QString& kind, const QString& linkTable, const QString& idColumn);
    bool Bound() const { return FOwner.ObId != -1; }
    const TDocumentOwner& Owner() const { return FOwner; }

    bool Silent = false;

    // The connection every statement of the archive runs on (opened on first use).
    static QString Connection();

    // The owner's documents, with DocTotal (links over all three link tables), for the list.
    QString ListSql() const;
    QVariantHash ListParams() const;
    // Archived documents not yet linked to the owner (newest first, at most 5000).
    QString ExistingDocumentsSql() const;
    QVariantHash ExistingDocumentsParams() const;

    // The settings row's document folder, trimmed (may be empty).
    static QString DefaultPath();
    // The folder of the bound kind (its DokumentKatalog row, else DefaultPath()) with a
    // trailing separator; empty when neither is set.
    QString DocumentFolder() const;

    // Ob_ID of an owner kind, recording the kind when missing.
    static int SaveObjektTable(const QString& kind, const QString& idColumn, const QString& linkTable);
    // The category names for the choosers, in their sort order.
    static QStringList Categories();

    // Saves a document in one transaction: category, icon, the row, tags, the owner link of
    // a new one and the history; a rename moves the file before the commit (and back when
    // the commit fails). False after a failure, which is logged and, unless silent, shown.
    bool SaveDocument(TDocument& document);
    // Links an archived document to the bound owner (nothing when it already is).
    void LinkDocument(int documentId);
    // One history row ("Opprettet", "Endret", "Åpnet").
    static void AddHistoryEntry(int documentId, const QString& status);

    // Opens a document's file with the desktop and writes "Åpnet"; a missing file is shown
    // as "Finner ikke "<path>"". False when it was not opened.
    bool OpenDocument(int documentId, const QString& fileName, const QString& folder = QString());

    // Removes one link or all links of a document, and the document itself when no link is
    // left; then, when asked and no other owner keeps it, the file after a question. False
    // after a failure (logged, and shown unless silent).
    bool DeleteDocument(int documentId, TDocDelete what, bool deleteFile, const QString& fileName);

    // The PNG picture stored for a new file extension. The window layer sets the desktop's
    // icon of the file; without one no picture is stored.
    static std::function<QByteArray(const QString& path)>& IconProvider();

private:
    void SaveRows(TDocument& document);
    int CategoryIdFor(const QString& name);
    int IconIdFor(const QString& path);
    int KatalogIdFor(const QString& path);
    void SaveTags(const TDocument& document);
    void InsertLink(int documentId);
    QString QuotedOwnerColumn() const;

    TDocumentOwner FOwner;
};

} // namespace ostrel::archive
