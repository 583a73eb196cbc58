/*
 * Keeps document rows, owner links, tags and history in a PostgreSQL database in step with files
 * on disk. SetIds comes first: it fills FOwner, from which the list queries, folder lookup,
 * linking and single-link deletion take the table, column and id. A save runs from SaveDocument
 * through SaveRows and its helpers, all inside one transaction. File changes are placed around the
 * commit: a rename just before it, where it can be turned back, a deletion after it. SaveDocument
 * and DeleteDocument turn standard exceptions into a logged false; the other methods let them
 * reach the caller.
 */
#include "archive/documentarchive.h"

#include "archive/documentnames.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/transaction.h"
#include "core/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ostrel::archive {

namespace {

// These names are spliced into SQL and compared with ==, so SetIds replaces the caller's spelling
// with one of them.
const QString kDokumentEier = QStringLiteral("DokumentEier");
const QString kDokumentEierVare = QStringLiteral("DokumentEierVare");
const QString kDokumentEierProdukt = QStringLiteral("DokumentEierProdukt");

// Value and Exec both go through Connection(), which puts their statements inside whatever
// transaction SaveDocument, LinkDocument or DeleteDocument has open there.
QVariant Value(const QString& sql, const QVariantHash& params = {})
{
    return TDataSet::SelectValue(TDocumentArchive::Connection(), sql, params);
}

void Exec(const QString& sql, const QVariantHash& params = {})
{
    TDataSet::Exec(TDocumentArchive::Connection(), sql, params);
}

// The id of the first row whose name column holds value; -1 when none or null. Table and
// columns are the archive's own constants; the value is a parameter.
int FindIdByName(const QString& idColumn, const QString& nameColumn, const QString& table, const QString& value)
{
    // The ordering makes the choice stable when several rows share a name: with ids 3 and 8 the
    // answer is 3.
    const QVariant id = Value(QStringLiteral("select %1 from %2 where %3 = :Navn order by %1 limit 1")
                                  .arg(idColumn, table, nameColumn),
                              {{QStringLiteral("Navn"), value}});
    return id.isNull() ? -1 : id.toInt();
}

int NewId(const QString& counter)
{
    return dmDataModul->GetID(counter);
}

// Cuts the file name off the end and keeps the separator: "/doc/kunde/a.pdf" has 16 characters,
// its name 5, so the first 11, "/doc/kunde/", remain.
QString FolderOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return path.left(path.size() - name.size());
}

// A text column of limited width: longer text is refused with the column's caption.
QString Checked(const QString& text, int width, const QString& what)
{
    // A text of exactly the width passes, so with width 50 the 51st character raises. The text is
    // returned so that the check can stand inside a parameter list.
    if (text.size() > width)
        throw Exception(QStringLiteral("%1 kan ha høyst %2 tegn: %3").arg(what).arg(width).arg(text));
    return text;
}

} // namespace

TDocumentArchive::TDocumentArchive() = default;

QString TDocumentArchive::Connection()
{
    dmDataModul->SecondConnection();
    return ostrel::db::kSecondConnection;
}

// One provider is shared by all archives. It is returned by reference so that the caller can
// assign to it, and it is empty until someone does.
std::function<QByteArray(const QString&)>& TDocumentArchive::IconProvider()
{
    static std::function<QByteArray(const QString&)> provider;
    return provider;
}

void TDocumentArchive::SetIds(const QVariant& ownerId, const QString& kind, const QString& linkTable,
                              const QString& idColumn)
{
    // The limit of 50 characters leaves room for the "De_" prefix: 53 in all, below PostgreSQL's
    // default limit of 63 bytes, past which names are cut.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,49}$"));
    QString table = linkTable.trimmed().isEmpty() ? kDokumentEier : linkTable.trimmed();
    bool known = false;
    // The match ignores letter case but stores the constant's spelling, because later code chooses
    // its SQL by comparing LinkTable exactly.
    for (const QString& t : {kDokumentEier, kDokumentEierVare, kDokumentEierProdukt}) {
        if (t.compare(table, Qt::CaseInsensitive) == 0) {
            table = t;
            known = true;
        }
    }
    if (!known)
        throw Exception(QStringLiteral("Ukjent koblingstabell for dokumenter: %1").arg(linkTable));
    if (!identifier.match(idColumn).hasMatch())
        throw Exception(QStringLiteral("Ugyldig id-kolonne for dokumenter: %1").arg(idColumn));
    if (kind.trimmed().isEmpty())
        throw Exception(QStringLiteral("Dokumentarkivet mangler objekttype"));

    // The new owner is built aside and assigned last, so an exception on the way leaves the
    // earlier binding whole. Binding can itself write to the database, as SaveObjektTable records
    // an unknown kind.
    TDocumentOwner owner;
    owner.Id = ownerId;
    owner.Kind = kind.trimmed();
    owner.IdColumn = idColumn;
    owner.LinkTable = table;
    // DokumentEier serves many kinds through one De_Id column, whereas the other tables name
    // theirs after the id column: "Va_Id" gives "De_Va_Id".
    owner.OwnerColumn = table == kDokumentEier ? QStringLiteral("De_Id") : QStringLiteral("De_") + idColumn;
    owner.ObId = SaveObjektTable(owner.Kind, idColumn, table);
    FOwner = owner;
}

QString TDocumentArchive::QuotedOwnerColumn() const
{
    // PostgreSQL folds unquoted names to lower case but takes quoted ones literally. "De_Va_Id"
    // must therefore be lowered before quoting, or it would not match a column created without
    // quotes.
    return ostrel::db::QuoteIdent(FOwner.OwnerColumn.toLower());
}

int TDocumentArchive::SaveObjektTable(const QString& kind, const QString& idColumn, const QString& linkTable)
{
    int id = FindIdByName(QStringLiteral("Ob_ID"), QStringLiteral("Ob_Navn"), QStringLiteral("Objekt"), kind);
    if (id != -1)
        return id;
    const int newId = NewId(QStringLiteral("Ob_ID"));
    if (newId != -1) {
        // Two users recording the same kind at once: the second insert does nothing.
        Exec(QStringLiteral("insert into Objekt (Ob_ID, Ob_Idnavn, Ob_Navn, Ob_Koblingstabell) "
                            "values (:Id, :IdNavn, :Navn, :Tabell) on conflict do nothing"),
             {{QStringLiteral("Id"), newId},
              {QStringLiteral("IdNavn"), idColumn},
              {QStringLiteral("Navn"), kind},
              {QStringLiteral("Tabell"), linkTable.isEmpty() ? kDokumentEier : linkTable}});
    }
    // Reading the id back by name, instead of returning newId, gives both users the same row when
    // another insert won. Without a new number the result stays -1 unless the kind has been
    // recorded meanwhile.
    return FindIdByName(QStringLiteral("Ob_ID"), QStringLiteral("Ob_Navn"), QStringLiteral("Objekt"), kind);
}

QStringList TDocumentArchive::Categories()
{
    TDataSet q(nullptr, QStringLiteral("qryCategories"));
    q.SetConnectionName(Connection());
    q.SetSQL(QStringLiteral("select DK_Navn from DokumentKategori order by dk_sortering, dk_navn"));
    q.Open();
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName(QStringLiteral("DK_Navn"))->AsString();
    return names;
}

// Builds the query that ListParams fills; parameter names must be changed in both. The counts and
// the folder are scalar subqueries, so they cannot multiply the rows, and the left joins keep
// documents that have no icon or category. A document with two links in DokumentEier and one in
// DokumentEierVare gets DocTotal 3.
QString TDocumentArchive::ListSql() const
{
    const QString link = FOwner.LinkTable;
    const bool eier = link == kDokumentEier;
    QString sql = QStringLiteral(
        "select e.%1 as De_Id, i.Iko_Bilde, d.D_Beskrivelse, d.D_Sti, d.D_Id, k.DK_Navn, k.DK_TilInternett,\n"
        "  (select count(*) from DokumentEier x where x.De_D_ID = d.D_Id)\n"
        "  + (select count(*) from DokumentEierVare x where x.De_D_Id = d.D_Id)\n"
        "  + (select count(*) from DokumentEierProdukt x where x.De_D_Id = d.D_Id) as DocTotal,\n"
        "  k.DK_Id,\n"
        "  (select ka.Dka_Sti from DokumentKatalog ka where ka.Dka_Ob_ID = :Ob_ID order by ka.Dka_ID limit 1) as Dka_Sti,\n"
        "  e.De_InsBruker, e.De_InsDato, :Ob_ID as Ob_ID, :Ob_IDnavn::citext as Ob_IDnavn\n"
        "from Dokument d\n"
        "join %2 e on e.De_D_ID = d.D_Id\n"
        "left join Ikon i on i.Iko_ID = d.D_Iko_ID\n"
        "left join DokumentKategori k on k.DK_Id = d.D_Dk_ID\n"
        "where e.%1 = :DokumentEierId\n")
                      .arg(QuotedOwnerColumn(), link);
    // De_Id alone is ambiguous in the shared table: customer 12 and supplier 12 have the same
    // value there, and only the kind tells them apart.
    if (eier)
        sql += QStringLiteral("and e.De_Ob_ID = :Ob_ID\n");
    sql += QStringLiteral("order by e.De_InsDato, d.D_Id");
    return sql;
}

QVariantHash TDocumentArchive::ListParams() const
{
    // The bound type has to suit the owner column: a number for De_Id, text for the article and
    // product columns.
    QVariant id = FOwner.Id;
    if (FOwner.LinkTable == kDokumentEier)
        id = id.toInt();
    else
        id = id.toString();
    return {{QStringLiteral("Ob_ID"), FOwner.ObId},
            {QStringLiteral("Ob_IDnavn"), FOwner.IdColumn},
            {QStringLiteral("DokumentEierId"), id}};
}

// Collects linked documents from the three tables and then drops those the bound owner already
// has. The inner joins mean that a document without any link is not offered. A document linked to
// owners of two kinds can appear twice, since the kind is part of the row and neither union nor
// distinct merges such rows.
QString TDocumentArchive::ExistingDocumentsSql() const
{
    // The second placeholder is the way to the kind: DokumentEier stores it in each link, while
    // for the other two tables it is fixed by name.
    const QString block = QStringLiteral(
        "select e.De_InsBruker, o.Ob_Id, o.Ob_Navn, d.D_Beskrivelse, d.D_Sti, d.D_Id,\n"
        "  (select ka.Dka_Sti from DokumentKatalog ka where ka.Dka_Ob_ID = o.Ob_ID order by ka.Dka_ID limit 1) as Dka_Sti\n"
        "from Dokument d join %1 e on d.D_Id = e.De_D_ID join Objekt o on %2\n");
    QString sql = QStringLiteral("select distinct * from (\n") +
                  block.arg(kDokumentEier, QStringLiteral("e.De_Ob_ID = o.Ob_ID")) + QStringLiteral("union\n") +
                  block.arg(kDokumentEierVare, QStringLiteral("o.Ob_Navn = 'Vare'")) + QStringLiteral("union\n") +
                  block.arg(kDokumentEierProdukt, QStringLiteral("o.Ob_Navn = 'Produkt'")) +
                  QStringLiteral(") EksisterendeDokument\nwhere not exists (select 1 from %1 x where x.De_D_ID = EksisterendeDokument.D_Id "
                                 "and x.%2 = :DokumentEierId")
                      .arg(FOwner.LinkTable, QuotedOwnerColumn());
    // Without this condition, a document linked to another kind's owner with the same number would
    // be missing from the choice.
    if (FOwner.LinkTable == kDokumentEier)
        sql += QStringLiteral(" and x.De_Ob_ID = :Ob_Id");
    sql += QStringLiteral(")\norder by D_Id desc\nlimit 5000");
    return sql;
}

QVariantHash TDocumentArchive::ExistingDocumentsParams() const
{
    // Takes the id from ListParams so that both queries bind it with the same type. The kind is
    // added under the same condition as in the SQL, so the parameters match the placeholders.
    QVariantHash p = ListParams();
    QVariantHash result{{QStringLiteral("DokumentEierId"), p.value(QStringLiteral("DokumentEierId"))}};
    if (FOwner.LinkTable == kDokumentEier)
        result.insert(QStringLiteral("Ob_Id"), FOwner.ObId);
    return result;
}

QString TDocumentArchive::DefaultPath()
{
    return Value(QStringLiteral("select In_DokumentSti from Innstillinger order by 1 limit 1")).toString().trimmed();
}

QString TDocumentArchive::DocumentFolder() const
{
    QString folder = Value(QStringLiteral("select Dka_Sti from DokumentKatalog where Dka_Ob_ID = :Ob_ID "
                                          "order by Dka_ID limit 1"),
                           {{QStringLiteral("Ob_ID"), FOwner.ObId}})
                         .toString()
                         .trimmed();
    // A kind without a row and a row with a blank path both end here and use the general folder.
    if (folder.isEmpty())
        folder = DefaultPath();
    return WithTrailingSeparator(folder);
}

// ---------------------------------------------------------------------------- saving

int TDocumentArchive::CategoryIdFor(const QString& name)
{
    // A blank name gives -1, which SaveRows turns into null. An unknown name becomes a new
    // category with DK_TilInternett 0, and one longer than 50 characters raises and so ends the
    // whole save.
    const QString n = name.trimmed();
    if (n.isEmpty())
        return -1;
    int id = FindIdByName(QStringLiteral("DK_Id"), QStringLiteral("DK_Navn"), QStringLiteral("DokumentKategori"), n);
    if (id == -1) {
        id = NewId(QStringLiteral("DK_ID"));
        Exec(QStringLiteral("insert into DokumentKategori (DK_Id, DK_Navn, DK_TilInternett) values (:Id, :Navn, 0)"),
             {{QStringLiteral("Id"), id}, {QStringLiteral("Navn"), Checked(n, 50, QStringLiteral("Kategori"))}});
    }
    return id;
}

int TDocumentArchive::IconIdFor(const QString& path)
{
    // The suffix is what follows the last dot, so "a.tar.gz" counts as "gz". It is cut to 10
    // characters before the lookup as well as the insert, otherwise a long suffix would never find
    // its own row.
    const QString suffix = QFileInfo(path).suffix().left(10);
    int id = FindIdByName(QStringLiteral("Iko_ID"), QStringLiteral("Iko_Suffix"), QStringLiteral("Ikon"), suffix);
    if (id != -1)
        return id;
    QByteArray picture;
    // The provider is tested first because calling an empty std::function throws. It is asked only
    // for a suffix that has no row yet; later files with that suffix share the stored picture.
    if (IconProvider())
        picture = IconProvider()(path);
    const int newId = NewId(QStringLiteral("Iko_ID"));
    Exec(QStringLiteral("insert into Ikon (Iko_ID, Iko_Bilde, Iko_Suffix) values (:Iko_ID, :Iko_Bilde, :Iko_Suffix)"),
         {{QStringLiteral("Iko_ID"), newId},
          {QStringLiteral("Iko_Bilde"), picture.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(picture)},
          {QStringLiteral("Iko_Suffix"), suffix}});
    return FindIdByName(QStringLiteral("Iko_ID"), QStringLiteral("Iko_Suffix"), QStringLiteral("Ikon"), suffix);
}

int TDocumentArchive::KatalogIdFor(const QString& path)
{
    // Both sides get a trailing separator before they are compared, so a stored "/doc/kunde" still
    // matches a file in "/doc/kunde/". The comparison respects letter case, and the lowest id wins
    // if two rows name the same folder.
    const QString folder = WithTrailingSeparator(FolderOf(path));
    TDataSet q(nullptr, QStringLiteral("qryKatalog"));
    q.SetConnectionName(Connection());
    q.SetSQL(QStringLiteral("select Dka_ID, Dka_Sti from DokumentKatalog order by Dka_ID"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        if (WithTrailingSeparator(q.FieldByName(QStringLiteral("Dka_Sti"))->AsString().trimmed()) == folder)
            return q.FieldByName(QStringLiteral("Dka_ID"))->AsInteger();
    }
    return -1;
}

// Runs inside the caller's transaction and needs DocumentId to be set. Links are added in either
// case; they are removed only when TagsEdited says the list is complete, so a caller holding just
// a few tags cannot wipe the rest.
void TDocumentArchive::SaveTags(const TDocument& document)
{
    QVariantList kept;
    for (const QString& name : document.Tags.Names()) {
        int tagId = FindIdByName(QStringLiteral("Ta_ID"), QStringLiteral("Ta_Navn"), QStringLiteral("Tag"), name);
        if (tagId == -1) {
            const int newId = NewId(QStringLiteral("Ta_ID"));
            if (newId == -1)
                continue;
            Exec(QStringLiteral("insert into Tag (Ta_ID, Ta_Navn) values (:Id, :Navn)"),
                 {{QStringLiteral("Id"), newId}, {QStringLiteral("Navn"), Checked(name, 50, QStringLiteral("Etikett"))}});
            tagId = newId;
        }
        kept << tagId;
        Exec(QStringLiteral("insert into DokumentTag (Dt_Ta_ID, Dt_D_ID) values (:Ta, :D) on conflict do nothing"),
             {{QStringLiteral("Ta"), tagId}, {QStringLiteral("D"), document.DocumentId}});
    }
    if (document.TagsEdited) {
        // The dialog held the whole set: tags taken away are unlinked.
        QStringList ids;
        for (const QVariant& id : kept)
            ids << QString::number(id.toInt());
        // The ids travel as one text parameter that PostgreSQL splits: with 4 and 9 kept, '4,9'
        // becomes the array {4,9} and the document's links to other tags go.
        Exec(QStringLiteral("delete from DokumentTag where Dt_D_ID = :D and not (Dt_Ta_ID = any (string_to_array(:Kept, ',')::integer[]))"),
             {{QStringLiteral("D"), document.DocumentId}, {QStringLiteral("Kept"), ids.join(QLatin1Char(','))}});
    }
}

void TDocumentArchive::InsertLink(int documentId)
{
    // The shared table needs the kind beside the number. In both branches an existing link is left
    // as it is, so linking twice does no harm.
    if (FOwner.LinkTable == kDokumentEier) {
        Exec(QStringLiteral("insert into DokumentEier (De_Id, De_Ob_ID, De_D_ID) values (:DokumentEierId, :ObjektId, :DokumentId) "
                            "on conflict do nothing"),
             {{QStringLiteral("DokumentEierId"), FOwner.Id.toInt()},
              {QStringLiteral("ObjektId"), FOwner.ObId},
              {QStringLiteral("DokumentId"), documentId}});
    } else {
        Exec(QStringLiteral("insert into %1 (%2, De_D_Id) values (:DokumentEierId, :DokumentId) on conflict do nothing")
                 .arg(FOwner.LinkTable, QuotedOwnerColumn()),
             {{QStringLiteral("DokumentEierId"), FOwner.Id.toString()}, {QStringLiteral("DokumentId"), documentId}});
    }
}

// The order follows the ids: category and icon are resolved before the row that stores them, while
// tags, link and history need the document's id. The ids found are written back into the caller's
// document.
void TDocumentArchive::SaveRows(TDocument& document)
{
    const QString name = PlainFileName(QFileInfo(document.Filename).fileName());
    if (name.isEmpty())
        throw Exception(QStringLiteral("Ugyldig filnavn: %1").arg(document.Filename));
    // A file name that is too long is refused, because a shortened one would no longer find its
    // file. The description is merely cut to 255 characters.
    Checked(name, 255, QStringLiteral("Filnavnet"));
    const QString description = document.Description.left(255);

    document.CategoryId = CategoryIdFor(document.Category);
    document.IkonId = IconIdFor(document.Filename);
    // No category is passed as a typed null. An insert stores it so, while the update's coalesce
    // then keeps the category the row already has.
    const QVariant category = document.CategoryId == -1 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(document.CategoryId);
    if (document.IsNew) {
        // A caller may have drawn the number beforehand, in which case it is kept.
        if (document.DocumentId == -1)
            document.DocumentId = NewId(QStringLiteral("D_Id"));
        document.KatalogId = KatalogIdFor(document.Filename);
        Exec(QStringLiteral("insert into Dokument (D_Id, D_Dka_ID, D_Sti, D_Beskrivelse, D_Dk_ID, D_Iko_ID) "
                            "values (:D_Id, :D_Dka_ID, :D_Sti, :D_Beskrivelse, :D_Dk_ID, :D_Iko_ID)"),
             {{QStringLiteral("D_Id"), document.DocumentId},
              {QStringLiteral("D_Dka_ID"), document.KatalogId == -1 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(document.KatalogId)},
              {QStringLiteral("D_Sti"), name},
              {QStringLiteral("D_Beskrivelse"), description},
              {QStringLiteral("D_Dk_ID"), category},
              {QStringLiteral("D_Iko_ID"), document.IkonId}});
    } else {
        Exec(QStringLiteral("update Dokument set D_Sti = :D_Sti, D_Dk_ID = coalesce(:D_Dk_ID, D_Dk_ID), "
                            "D_Beskrivelse = :D_Beskrivelse where D_Id = :D_Id"),
             {{QStringLiteral("D_Sti"), name},
              {QStringLiteral("D_Dk_ID"), category},
              {QStringLiteral("D_Beskrivelse"), description},
              {QStringLiteral("D_Id"), document.DocumentId}});
    }
    SaveTags(document);
    // Editing touches no owner links, so a document shared by several owners stays with all of
    // them.
    if (document.IsNew)
        InsertLink(document.DocumentId);
    AddHistoryEntry(document.DocumentId, document.IsNew ? QStringLiteral("Opprettet") : QStringLiteral("Endret"));
}

bool TDocumentArchive::SaveDocument(TDocument& document)
{
    // Declared outside the try block so that the handler knows whether a file has to be moved
    // back.
    bool moved = false;
    // A new document is never moved, nor is one without an old path. "/doc/a.pdf" changed to
    // "/doc/b.pdf" on an existing row is a rename.
    const bool renamed = !document.IsNew && !document.OldFilename.isEmpty() && document.Filename != document.OldFilename;
    try {
        TScopedTransaction tx(Connection());
        SaveRows(document);
        // The move waits until the rows have been written, so an SQL error leaves the file
        // untouched. It precedes the commit, so a failed move keeps the new name from being
        // committed.
        if (renamed) {
            if (QFileInfo::exists(document.Filename))
                throw Exception(QStringLiteral("Filen %1 finnes fra før").arg(document.Filename));
            if (!QFile::rename(document.OldFilename, document.Filename))
                throw Exception(QStringLiteral("Klarte ikke å flytte filen %1 til %2").arg(document.OldFilename, document.Filename));
            moved = true;
        }
        tx.Commit();
        return true;
    } catch (const std::exception& e) {
        // By now tx has gone out of scope. The file gets its old name back to agree with the
        // uncommitted row.
        if (moved)
            QFile::rename(document.Filename, document.OldFilename);
        Logger().LogError(e, QStringLiteral("En feil oppstod ved lagring av dokumentet {FileName} i dokumentarkivet"),
                          {document.Filename});
        if (document.IsNew && document.IsArchiveCopy)
            QFile::remove(document.Filename);
        if (!Silent)
            ShowError(ExceptionMessage(e));
        return false;
    }
}

// Errors pass to the caller here, unlike in SaveDocument, and no history row is written.
void TDocumentArchive::LinkDocument(int documentId)
{
    TScopedTransaction tx(Connection());
    InsertLink(documentId);
    tx.Commit();
}

void TDocumentArchive::AddHistoryEntry(int documentId, const QString& status)
{
    // Without a number the entry is dropped quietly and the caller's work goes on. Within SaveRows
    // the insert belongs to the save's transaction, so it vanishes with a failed save.
    const int id = NewId(QStringLiteral("Dh_ID"));
    if (id == -1)
        return;
    const int statusId = FindIdByName(QStringLiteral("Ds_ID"), QStringLiteral("Ds_Tekst"), QStringLiteral("DokumentStatus"), status);
    // The database records who and when.
    Exec(QStringLiteral("insert into DokumentHistorikk (Dh_ID, Dh_D_ID, Dh_Ds_ID) values (:Id, :D, :Ds)"),
         {{QStringLiteral("Id"), id}, {QStringLiteral("D"), documentId}, {QStringLiteral("Ds"), statusId}});
}

// ---------------------------------------------------------------------------- opening

bool TDocumentArchive::OpenDocument(int documentId, const QString& fileName, const QString& folder)
{
    const QString name = PlainFileName(fileName);
    if (name.isEmpty())
        return false;
    // A given folder takes precedence; a blank one means the folder of the bound kind, which
    // requires SetIds to have run.
    const QString base = folder.trimmed().isEmpty() ? DocumentFolder() : WithTrailingSeparator(folder.trimmed());
    const QString path = base + name;
    if (!QFileInfo::exists(path)) {
        ShowWarning(QStringLiteral("Finner ikke \"%1\"").arg(path));
        return false;
    }
    ShellOpen(path);
    AddHistoryEntry(documentId, QStringLiteral("Åpnet"));
    return true;
}

// ---------------------------------------------------------------------------- deleting

bool TDocumentArchive::DeleteDocument(int documentId, TDocDelete what, bool deleteFile, const QString& fileName)
{
    // Set inside the transaction but needed after it, to decide about the file.
    int remaining = 0;
    try {
        TScopedTransaction tx(Connection());
        const QVariantHash id{{QStringLiteral("Id"), documentId}};
        if (what == TDocDelete::dwAll) {
            for (const QString& t : {kDokumentEier, kDokumentEierVare, kDokumentEierProdukt})
                Exec(QStringLiteral("delete from %1 where De_D_Id = :Id").arg(t), id);
            Exec(QStringLiteral("delete from DokumentVare where Dv_D_Id = :Id"), id);
        } else {
            QString sql = QStringLiteral("delete from %1 where De_D_Id = :Id and %2 = :OwnerId").arg(FOwner.LinkTable, QuotedOwnerColumn());
            QVariantHash p = id;
            // ListParams supplies the id in the type that suits the owner column.
            p.insert(QStringLiteral("OwnerId"), ListParams().value(QStringLiteral("DokumentEierId")));
            if (FOwner.LinkTable == kDokumentEier) {
                // Only this kind's link: a customer and a supplier may share a number.
                sql += QStringLiteral(" and De_Ob_ID = :ObId");
                p.insert(QStringLiteral("ObId"), FOwner.ObId);
            }
            Exec(sql, p);
        }
        // Counted after the links were removed and in the same transaction. If a document belongs
        // to a customer and an article, removing the customer's link leaves 1, so its row, tags
        // and file stay.
        remaining = Value(QStringLiteral("select (select count(*) from DokumentEier where De_D_ID = :Id) "
                                         "+ (select count(*) from DokumentEierVare where De_D_Id = :Id) "
                                         "+ (select count(*) from DokumentEierProdukt where De_D_Id = :Id)"),
                          id)
                        .toInt();
        // The rows that refer to the document are deleted before the document itself.
        if (remaining == 0) {
            Exec(QStringLiteral("delete from DokumentVare where Dv_D_Id = :Id"), id);
            // The history goes with the document (its rows are never deleted on their own).
            Exec(QStringLiteral("delete from DokumentTag where Dt_D_Id = :Id"), id);
            Exec(QStringLiteral("delete from Dokument where D_Id = :Id"), id);
        }
        tx.Commit();
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("En feil oppstod ved sletting av dokumentet fra dokumentarkivet med id {DocumentId} i dokumentarkivet"),
                          {documentId});
        if (!Silent)
            ShowError(QStringLiteral("Kunne ikke slette dokument, %1").arg(ExceptionMessage(e)));
        return false;
    }
    // Files are outside the transaction, so nothing is deleted on disk until the commit has
    // succeeded. The answer to the question does not affect the result: true means that the
    // database part was done.
    if (deleteFile) {
        if (remaining > 0) {
            ShowWarning(QStringLiteral("Kan ikke slette en fil som er koblet til flere dokumenter"));
        } else if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Slette fil fra katalog også?"),
                                 {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) == TModalResult::mrYes) {
            const QString name = PlainFileName(fileName);
            if (!name.isEmpty())
                QFile::remove(DocumentFolder() + name);
        }
    }
    return true;
}

} // namespace ostrel::archive
