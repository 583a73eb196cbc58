/*
 * Tests the document archive below the user interface, by saving, linking, opening and deleting
 * documents and then asking the database and the folder what happened. An archive must be bound to
 * an owner before use, and the same document can be linked to several owners, so many tests
 * compare what two archives see. A file is put into the document folder first and then recorded by
 * SaveDocument, which also gives the document its id. The list is read through the archive's own
 * SQL, just as a caller would.
 */
#include "../support/plainuserfixture.h"

#include "archive/documentarchive.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/utilities.h"
#include "../support/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace ostrel::archive;

namespace {

// One row of an owner's document list. The fields are filled by position in List, so their order
// here must follow the order there.
struct ListRow {
    int D_Id;
    QString D_Sti;
    QString Beskrivelse;
    QString Kategori;
    int DocTotal;
};

// Runs the archive's list query with its parameters bound by name. Each call queries the database
// anew, so it shows the state after the latest save or delete.
QList<ListRow> List(const TDocumentArchive& a)
{
    TDataSet q;
    q.SetConnectionName(TDocumentArchive::Connection());
    q.SetSQL(a.ListSql());
    const QVariantHash p = a.ListParams();
    for (auto it = p.begin(); it != p.end(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    QList<ListRow> rows;
    for (q.First(); !q.Eof(); q.Next())
        rows.append({q.FieldByName(QStringLiteral("D_Id"))->AsInteger(), q.FieldByName(QStringLiteral("D_Sti"))->AsString(),
                     q.FieldByName(QStringLiteral("D_Beskrivelse"))->AsString(),
                     q.FieldByName(QStringLiteral("DK_Navn"))->AsString(), q.FieldByName(QStringLiteral("DocTotal"))->AsInteger()});
    return rows;
}

} // namespace

// Adds helpers for documents and customer archives to the plain user fixture, whose user is also
// the one expected on the links.
class DocumentArchiveTest : public PlainUserTest {
protected:
    // A new document of the bound owner for a file put into the document folder.
    TDocument NewDocument(TDocumentArchive& a, const QString& name, const QString& category = QString())
    {
        // The file is written to its final place and both names are equal, so saving has nothing
        // to move. IsArchiveCopy marks the file as the archive's own, which is what lets a failed
        // save remove it.
        WriteFile(Folder() + name, "innhold");
        TDocument d;
        d.Filename = Folder() + name;
        d.OldFilename = d.Filename;
        d.Description = QStringLiteral("Beskrivelse av ") + name;
        d.Category = category;
        d.IsArchiveCopy = true;
        return d;
    }

    // The empty third argument selects the default link table. Articles pass their own table name
    // there instead.
    TDocumentArchive Customer(int id = 1001)
    {
        TDocumentArchive a;
        a.SetIds(id, QStringLiteral("Kunde"), QString(), QStringLiteral("Ku_Id"));
        return a;
    }
};

// Saves two documents and checks all the rows that come with them, not only the document itself.
TEST_F(DocumentArchiveTest, NewDocumentIsRecordedWithLinkHistoryCategoryAndIcon)
{
    TDocumentArchive a = Customer();
    EXPECT_TRUE(List(a).isEmpty());
    EXPECT_EQ(a.DocumentFolder(), Folder());

    TDocument d = NewDocument(a, QStringLiteral("tilbud.pdf"), QStringLiteral("Tilbud"));
    ASSERT_TRUE(a.SaveDocument(d));
    // Differs from the first document only in case, both in extension and in category, so any
    // comparison that minds case would create a second icon or category.
    TDocument e = NewDocument(a, QStringLiteral("faktura.PDF"), QStringLiteral("tilbud"));
    ASSERT_TRUE(a.SaveDocument(e));

    const auto rows = List(a);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].D_Sti, QStringLiteral("tilbud.pdf"));
    EXPECT_EQ(rows[0].Kategori, QStringLiteral("Tilbud"));
    // Each document has one owner so far, so the total is 1 even though the customer's list holds
    // two documents.
    EXPECT_EQ(rows[0].DocTotal, 1);
    // The category was made once with DK_TilInternett 0; one icon serves the extension in any case.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentKategori where DK_TilInternett = 0")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ikon")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select Ds_Tekst from DokumentHistorikk join DokumentStatus on Dh_Ds_ID = Ds_ID "
                                   "where Dh_D_ID = :D"),
                    {{QStringLiteral("D"), d.DocumentId}})
                  .toString(),
              QStringLiteral("Opprettet"));
    // The link is written by the database with the acting user.
    EXPECT_EQ(Value(QStringLiteral("select De_InsBruker from DokumentEier where De_D_ID = :D"),
                    {{QStringLiteral("D"), d.DocumentId}}).toString(), Role());
}

// Articles have text numbers and a link table of their own, and one article must not see the
// documents of another.
TEST_F(DocumentArchiveTest, ArticleOwnersUseTheirOwnLinkTable)
{
    TDocumentArchive vare;
    vare.SetIds(QStringLiteral("10001"), QStringLiteral("Vare"), QStringLiteral("DokumentEierVare"), QStringLiteral("Va_Id"));
    TDocument d = NewDocument(vare, QStringLiteral("datablad.pdf"));
    ASSERT_TRUE(vare.SaveDocument(d));
    EXPECT_EQ(Value(QStringLiteral("select De_Va_Id from DokumentEierVare where De_D_Id = :D"), {{QStringLiteral("D"), d.DocumentId}})
                  .toString(),
              QStringLiteral("10001"));
    EXPECT_EQ(List(vare).size(), 1);
    TDocumentArchive other;
    other.SetIds(QStringLiteral("10002"), QStringLiteral("Vare"), QStringLiteral("DokumentEierVare"), QStringLiteral("Va_Id"));
    EXPECT_TRUE(List(other).isEmpty());

    TDocumentArchive bad;
    // Table and column names cannot be bound as query parameters, so SetIds has to refuse anything
    // that is not a plain name. The second call tests the same for the key column.
    EXPECT_THROW(bad.SetIds(1, QStringLiteral("Kunde"), QStringLiteral("Dokument; drop table Dokument"), QStringLiteral("Ku_Id")), Exception);
    EXPECT_THROW(bad.SetIds(1, QStringLiteral("Kunde"), QString(), QStringLiteral("Ku_Id = 1 or 1")), Exception);
}

// Removes one of three links while asking for the file to go as well. The document, its tags, its
// history and the file must all stay, because others still hold it.
TEST_F(DocumentArchiveTest, DeletingOneLinkKeepsADocumentOtherOwnersHold)
{
    TDocumentArchive kunde = Customer();
    TDocument d = NewDocument(kunde, QStringLiteral("avtale.pdf"));
    d.Tags.Add(QStringLiteral("kontrakt"));
    ASSERT_TRUE(kunde.SaveDocument(d));
    TDocumentArchive vare;
    vare.SetIds(QStringLiteral("10001"), QStringLiteral("Vare"), QStringLiteral("DokumentEierVare"), QStringLiteral("Va_Id"));
    vare.LinkDocument(d.DocumentId);
    // A supplier with the customer's number holds it too.
    TDocumentArchive leverandor;
    // Uses the number 1001 on purpose: only the kind of owner tells this link from the customer's,
    // so a delete that looked at the number alone would remove both.
    leverandor.SetIds(1001, QStringLiteral("Leverandor"), QString(), QStringLiteral("Le_Id"));
    leverandor.LinkDocument(d.DocumentId);
    // The total counts links across both tables: customer, article and supplier make 3.
    EXPECT_EQ(List(kunde).at(0).DocTotal, 3);

    // Yes is the answer to any question, so the file survives because of the other links and not
    // because the user declined.
    Boxes->DefaultAnswer = TModalResult::mrYes;
    ASSERT_TRUE(kunde.DeleteDocument(d.DocumentId, TDocDelete::dwOne, true, d.Filename));
    EXPECT_TRUE(List(kunde).isEmpty());
    ASSERT_EQ(List(leverandor).size(), 1);
    EXPECT_EQ(List(leverandor).at(0).DocTotal, 2);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentTag")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentHistorikk")).toInt(), 1);
    EXPECT_TRUE(QFileInfo::exists(d.Filename));
    EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Kan ikke slette en fil som er koblet til flere dokumenter")});
}

// Deletes two documents with all their links, once with No and once with Yes to the question about
// the file.
TEST_F(DocumentArchiveTest, DeletingAllLinksRemovesTheDocumentAndTheFileWhenTheUserAgrees)
{
    TDocumentArchive kunde = Customer();
    TDocument d = NewDocument(kunde, QStringLiteral("a.txt"));
    d.Tags.Add(QStringLiteral("x"));
    ASSERT_TRUE(kunde.SaveDocument(d));
    TDocument e = NewDocument(kunde, QStringLiteral("b.txt"));
    ASSERT_TRUE(kunde.SaveDocument(e));
    TDocumentArchive vare;
    vare.SetIds(QStringLiteral("10001"), QStringLiteral("Vare"), QStringLiteral("DokumentEierVare"), QStringLiteral("Va_Id"));
    vare.LinkDocument(d.DocumentId);
    // A further table that refers to the document. Its row must be gone too when the document is
    // deleted.
    Sql(QStringLiteral("insert into DokumentVare (Dv_D_Id, Dv_Va_Id) values (:D, '10001')"), {{QStringLiteral("D"), d.DocumentId}});

    Boxes->Answers = {TModalResult::mrNo};
    ASSERT_TRUE(kunde.DeleteDocument(e.DocumentId, TDocDelete::dwAll, true, e.Filename));
    // The answer concerns the file alone. The delete still succeeds, and the final count of zero
    // documents shows that this row went as well.
    EXPECT_TRUE(QFileInfo::exists(e.Filename)); // answered No

    Boxes->Answers = {TModalResult::mrYes};
    ASSERT_TRUE(kunde.DeleteDocument(d.DocumentId, TDocDelete::dwAll, true, d.Filename));
    EXPECT_FALSE(QFileInfo::exists(d.Filename));
    // Zero rows in each table proves that nothing of either document is left, whichever owner the
    // link belonged to.
    for (const char* t : {"Dokument", "DokumentEier", "DokumentEierVare", "DokumentVare", "DokumentTag", "DokumentHistorikk"})
        EXPECT_EQ(Value(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))).toInt(), 0) << t;
}

// Renames a document and changes its tags in one save, then repeats the rename with the file
// missing.
TEST_F(DocumentArchiveTest, PropertiesRenameMoveTheFileAndUnlinkRemovedTags)
{
    TDocumentArchive a = Customer();
    TDocument d = NewDocument(a, QStringLiteral("gammel.txt"));
    d.Tags.Assign({QStringLiteral("rød"), QStringLiteral("Blå"), QStringLiteral("RØD")});
    // The tag list ignores case, also for letters outside ASCII: RØD is the same as rød, so three
    // names give two tags.
    EXPECT_EQ(d.Tags.Count(), 2);
    ASSERT_TRUE(a.SaveDocument(d));

    TDocument p;
    p.IsNew = false;
    p.DocumentId = d.DocumentId;
    // The old name tells the archive which file to move. Here it differs from Filename, unlike in
    // a new document.
    p.OldFilename = d.Filename;
    p.Filename = Folder() + QStringLiteral("ny.txt");
    p.Description = QStringLiteral("Endret");
    p.Tags.Assign({QStringLiteral("blå"), QStringLiteral("grønn")});
    // Marks the tag list as complete, so tags that are missing from it are to be unlinked. Here
    // that is rød.
    p.TagsEdited = true;
    ASSERT_TRUE(a.SaveDocument(p));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("gammel.txt")));
    EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("ny.txt")));
    EXPECT_EQ(List(a).at(0).D_Sti, QStringLiteral("ny.txt"));
    // The tag typed as blå was matched to the stored Blå and keeps that spelling, while grønn was
    // created.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ta_Navn::text, ',' order by Ta_Navn) from DokumentTag join Tag on Dt_Ta_ID = Ta_ID")).toString(),
              QStringLiteral("Blå,grønn"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentHistorikk where Dh_Ds_ID = 2")).toInt(), 1);

    // A move that fails leaves the row as it was.
    TDocument q = p;
    q.OldFilename = p.Filename;
    q.Filename = Folder() + QStringLiteral("tredje.txt");
    // Taking the file away makes the move fail, so the save must return false and keep ny.txt in
    // the row.
    QFile::remove(p.Filename);
    EXPECT_FALSE(a.SaveDocument(q));
    EXPECT_EQ(List(a).at(0).D_Sti, QStringLiteral("ny.txt"));
    ASSERT_EQ(Boxes->Shown.size(), 1);
    EXPECT_EQ(Boxes->Shown[0].type, TMsgDlgType::mtError);
}

// A silent archive reports failure by its return value alone, and leaves neither rows nor the
// copied file behind.
TEST_F(DocumentArchiveTest, SilentFailureOnlyLogsAndRemovesTheArchiveCopy)
{
    TDocumentArchive a = Customer();
    a.Silent = true;
    // The 60-character category name makes the save fail after the file is already in the folder.
    TDocument d = NewDocument(a, QStringLiteral("rapport.pdf"), QString(60, QLatin1Char('k')));
    EXPECT_FALSE(a.SaveDocument(d));
    EXPECT_TRUE(Boxes->Shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(d.Filename));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Dokument")).toInt(), 0);
    // No category row either, so whatever the save had begun was undone as a whole.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentKategori")).toInt(), 0);
}

// Puts quotes and SQL text into file name, description, category, tag and owner name, and expects
// them back unchanged.
TEST_F(DocumentArchiveTest, NamesTravelAsValues)
{
    TDocumentArchive a = Customer();
    const QString evil = QStringLiteral("x'); delete from Dokument; --");
    // The texts are cut to 30 and 40 characters to keep them short enough to be stored. A name
    // that is too long would fail for another reason than the one tested.
    TDocument d = NewDocument(a, QStringLiteral("o'brien.txt"), evil.left(30));
    d.Description = evil;
    d.Tags.Add(evil.left(30));
    ASSERT_TRUE(a.SaveDocument(d));
    TDocumentArchive k2;
    k2.SetIds(5, evil.left(40), QString(), QStringLiteral("Ku_Id"));
    const auto rows = List(a);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].D_Sti, QStringLiteral("o'brien.txt"));
    EXPECT_EQ(rows[0].Beskrivelse, evil);
    // Binding an owner of a kind not seen before records its name, and Owner gives the id under
    // which it can be read back.
    EXPECT_EQ(Value(QStringLiteral("select Ob_Navn from Objekt where Ob_Id = :Id"), {{QStringLiteral("Id"), k2.Owner().ObId}}).toString(),
              evil.left(40));
}

// Opening goes through the shell handler and writes a history row with status 3. With the file
// gone there is a message instead.
TEST_F(DocumentArchiveTest, OpenWritesHistoryOrReportsTheMissingFile)
{
    QStringList opened;
    SetShellOpenHandler([&](const QString& f) { opened << f; return true; });
    TDocumentArchive a = Customer();
    TDocument d = NewDocument(a, QStringLiteral("les.txt"));
    ASSERT_TRUE(a.SaveDocument(d));
    EXPECT_TRUE(a.OpenDocument(d.DocumentId, QStringLiteral("les.txt")));
    EXPECT_EQ(opened, QStringList{Folder() + QStringLiteral("les.txt")});
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentHistorikk where Dh_Ds_ID = 3")).toInt(), 1);

    QFile::remove(d.Filename);
    EXPECT_FALSE(a.OpenDocument(d.DocumentId, QStringLiteral("les.txt")));
    EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Finner ikke \"%1\"").arg(d.Filename)});
    // The handler refers to the local list opened, so it must be cleared before the test returns.
    SetShellOpenHandler({});
}

// The picker for existing documents offers only what the owner does not have yet, so linking a
// document takes it off that owner's list.
TEST_F(DocumentArchiveTest, ExistingDocumentsAreThoseNotYetLinkedToTheOwner)
{
    TDocumentArchive k1 = Customer(1001);
    TDocument d = NewDocument(k1, QStringLiteral("felles.pdf"));
    ASSERT_TRUE(k1.SaveDocument(d));
    TDocumentArchive k2 = Customer(1002);
    TDataSet q;
    q.SetConnectionName(TDocumentArchive::Connection());
    // Reopens the shared dataset for the given archive and returns the row count. The dataset
    // stays open, so the fields read after a call belong to the archive opened last.
    auto open = [&](const TDocumentArchive& a) {
        q.SetSQL(a.ExistingDocumentsSql());
        const QVariantHash p = a.ExistingDocumentsParams();
        for (auto it = p.begin(); it != p.end(); ++it)
            q.ParamByName(it.key()).SetValue(it.value());
        q.Open();
        return q.RecordCount();
    };
    // The first customer already holds the document and gets no rows, while the second is offered
    // it until the link is made.
    EXPECT_EQ(open(k1), 0);
    ASSERT_EQ(open(k2), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Ob_Navn"))->AsString(), QStringLiteral("Kunde"));
    k2.LinkDocument(d.DocumentId);
    EXPECT_EQ(open(k2), 0);
    EXPECT_EQ(List(k1).at(0).DocTotal, 2);
    // Linking raised the total to 2 without adding a document row.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Dokument")).toInt(), 1);
}
