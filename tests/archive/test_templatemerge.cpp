/*
 * Fills small templates built on the spot and inspects the documents that come out, for both Word
 * and OpenDocument. WriteZipFile packs hand-written XML as a template, Data turns tab-separated
 * lines into merge data by way of a real file, MergeTemplate writes the result, and ReadZipFile
 * takes it apart again. Text then pulls out the readable text for comparison, while entry order,
 * compression and leftover markup are checked on the ZipContent itself.
 */
#include "archive/templatemerge.h"
#include "core/exception.h"
#include "../support/testutil.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace ostrel::archive;

namespace {

// libzip reads the buffers only in zip_close, and the final 0 of zip_source_buffer leaves them
// with the caller, so entries must stay alive until then. The function has to return void, since a
// failing ASSERT leaves it with a plain return.
void WriteZipFile(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& e : entries) {
        zip_source_t* s = zip_source_buffer(z, e.second.constData(), zip_uint64_t(e.second.size()), 0);
        zip_file_add(z, e.first.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    ASSERT_EQ(zip_close(z), 0);
}

struct ZipContent {
    // The maps sort by name, so the order inside the archive is kept separately.
    QStringList Order;
    QMap<QString, QByteArray> Data;
    QMap<QString, int> Compression;
};

// An archive that cannot be opened gives empty content, so the checks on its entries fail without
// touching a null handle.
ZipContent ReadZipFile(const QString& path)
{
    ZipContent c;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return c;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        // The size from zip_stat_index is the unpacked one, which is also what zip_fread delivers,
        // so one read fills the buffer.
        QByteArray d(qsizetype(st.size), '\0');
        zip_fread(f, d.data(), st.size);
        zip_fclose(f);
        c.Order << QString::fromUtf8(st.name);
        c.Data[QString::fromUtf8(st.name)] = d;
        c.Compression[QString::fromUtf8(st.name)] = st.comp_method;
    }
    zip_discard(z);
    return c;
}

const QByteArray kW = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// Holds several forms of a merge field: Navn as a simple field with a format switch, Postnummer as
// a begin, separate and end sequence with its instruction split over two runs, and poststed in
// lower case against the column Poststed. The DATE field must be left alone although it is built
// like the Postnummer field.
QByteArray WordDocument()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document " + kW + "><w:body>"
           "<w:p><w:r><w:t xml:space=\"preserve\">Til: </w:t></w:r>"
           "<w:fldSimple w:instr=\" MERGEFIELD Navn \\* MERGEFORMAT \"><w:r><w:rPr><w:b/></w:rPr><w:t>«Navn»</w:t></w:r></w:fldSimple></w:p>"
           "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> MERGEFIELD </w:instrText></w:r>"
           "<w:r><w:instrText>\"Postnummer\"</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
           "<w:r><w:rPr><w:i/></w:rPr><w:t>«Postnummer»</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
           "<w:r><w:t xml:space=\"preserve\"> </w:t></w:r><w:fldSimple w:instr=\"MERGEFIELD poststed\"><w:r><w:t>«Poststed»</w:t></w:r></w:fldSimple>"
           "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> DATE </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
           "<w:r><w:t>1.1.2024</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
           "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr></w:body></w:document>";
}

// Joins the content of the elements with this tag in document order. The opening is searched
// without its closing bracket so that attributes may follow, and self-closing elements are skipped
// because they have no end tag. Entities stay escaped and inner elements stay in the result, so
// markup left over from a field shows up in a comparison.
QString Text(const QByteArray& xml, const char* tag)
{
    QString all;
    const QString s = QString::fromUtf8(xml);
    const QString open = QStringLiteral("<%1").arg(QLatin1String(tag));
    for (qsizetype at = s.indexOf(open); at >= 0; at = s.indexOf(open, at + 1)) {
        const qsizetype gt = s.indexOf(QLatin1Char('>'), at);
        if (s[gt - 1] == QLatin1Char('/'))
            continue;
        const qsizetype end = s.indexOf(QStringLiteral("</%1>").arg(QLatin1String(tag)), gt);
        all += s.mid(gt + 1, end - gt - 1);
    }
    return all;
}

TMergeData Data(const QStringList& lines)
{
    // The folder is removed on return, so the merge data has to be complete in memory by then.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Adresse.txt");
    WriteMergeFile(path, lines);
    return ReadMergeFile(path);
}

} // namespace

TEST(TemplateMerge, MergeFileHasTheHeaderAndTheLinesGiven)
{
    // Only the values are passed in; the four column names come from WriteMergeFile. With no lines
    // at all the file still reads, with zero records.
    const TMergeData d = Data({QString::fromUtf8("Ærlig AS\tStorgata 1\t0155\tOslo")});
    EXPECT_EQ(d.Columns, (QStringList{QStringLiteral("Navn"), QStringLiteral("Adresse"), QStringLiteral("Postnummer"), QStringLiteral("Poststed")}));
    ASSERT_EQ(d.Records.size(), 1);
    EXPECT_EQ(d.Records[0][0], QString::fromUtf8("Ærlig AS"));
    EXPECT_EQ(Data({}).Records.size(), 0);
}

TEST(TemplateMerge, WordTemplateBecomesAPlainDocumentWithTheValues)
{
    QTemporaryDir dir;
    const QString tmpl = dir.path() + QStringLiteral("/Brev.DOTX");
    WriteZipFile(tmpl, {{QStringLiteral("[Content_Types].xml"),
                         "<Types><Override PartName=\"/word/document.xml\" ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml\"/></Types>"},
                        {QStringLiteral("word/document.xml"), WordDocument()},
                        {QStringLiteral("word/header1.xml"),
                         "<w:hdr " + kW + "><w:p><w:fldSimple w:instr=\" MERGEFIELD Navn \"><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p></w:hdr>"},
                        {QStringLiteral("word/settings.xml"),
                         "<w:settings " + kW + "><w:mailMerge><w:mainDocumentType w:val=\"formLetters\"/></w:mailMerge><w:zoom w:percent=\"100\"/></w:settings>"}});
    // The extension is recognised in upper case too, and the result has the extension of a
    // document, not of a template.
    EXPECT_EQ(MergedFileExtension(tmpl), QStringLiteral(".docx"));
    const QString out = dir.path() + QStringLiteral("/brev.docx");
    // Two records make the body repeat. The & and < in the first name must be escaped, or the
    // result would no longer be valid XML.
    MergeTemplate(tmpl, Data({QStringLiteral("Kari & Co <AS>\tStorgata 1\t0155\tOslo"), QStringLiteral("Ola\tVeien 2\t5003\tBergen")}), out);

    const ZipContent c = ReadZipFile(out);
    const QByteArray doc = c.Data.value(QStringLiteral("word/document.xml"));
    // For the first record this is the fixed text, the name, 0155, the blank run, Oslo and the
    // untouched date; then the same follows for the second. A > may stand unescaped in XML text.
    EXPECT_EQ(Text(doc, "w:t"), QStringLiteral("Til: Kari &amp; Co &lt;AS>0155 Oslo1.1.2024Til: Ola5003 Bergen1.1.2024"));
    EXPECT_FALSE(doc.contains("MERGEFIELD"));
    EXPECT_TRUE(doc.contains("DATE")); // other fields stay
    // The body content comes once per record, but the section properties may stand only once, at
    // its end; a page break parts the records.
    EXPECT_EQ(doc.count("<w:sectPr"), 1);
    EXPECT_TRUE(doc.contains("<w:br w:type=\"page\"/>"));
    EXPECT_TRUE(doc.contains("<w:rPr><w:b/></w:rPr>")); // the field's formatting
    // The header part exists once for the whole document and takes its value from the first
    // record.
    EXPECT_EQ(Text(c.Data.value(QStringLiteral("word/header1.xml")), "w:t"), QStringLiteral("Kari &amp; Co &lt;AS>"));
    EXPECT_FALSE(c.Data.value(QStringLiteral("word/settings.xml")).contains("mailMerge"));
    EXPECT_TRUE(c.Data.value(QStringLiteral("[Content_Types].xml")).contains("wordprocessingml.document.main+xml"));
    // The output is never overwritten.
    EXPECT_THROW(MergeTemplate(tmpl, Data({}), out), Exception);
}

TEST(TemplateMerge, OpenDocumentTemplateBecomesATextWithTheValues)
{
    QTemporaryDir dir;
    const QString tmpl = dir.path() + QStringLiteral("/brev.ott");
    const QByteArray ns = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"";
    // The manifest is packed ahead of mimetype here, so the output can start with mimetype only if
    // the merge puts it first.
    WriteZipFile(tmpl, {{QStringLiteral("META-INF/manifest.xml"),
                         "<manifest><file-entry full-path=\"/\" media-type=\"application/vnd.oasis.opendocument.text-template\"/></manifest>"},
                        {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text-template"},
                        {QStringLiteral("content.xml"),
                         "<office:document-content " + ns + "><office:body><office:text><text:sequence-decls/>"
                         "<text:p>Til <text:database-display text:table-name=\"Adresse\" text:column-name=\"Navn\">&lt;Navn&gt;</text:database-display>, "
                         "<text:database-display text:column-name=\"Poststed\">x</text:database-display></text:p>"
                         "</office:text></office:body></office:document-content>"}});
    const QString out = dir.path() + QStringLiteral("/brev.odt");
    MergeTemplate(tmpl, Data({QString::fromUtf8("Åse\tVei\t9000\tTromsø")}), out);
    const ZipContent c = ReadZipFile(out);
    ASSERT_FALSE(c.Order.isEmpty());
    // OpenDocument wants mimetype as the first entry and uncompressed, so that the type can be
    // read near the start of the file.
    EXPECT_EQ(c.Order.first(), QStringLiteral("mimetype"));
    EXPECT_EQ(c.Compression.value(QStringLiteral("mimetype")), ZIP_CM_STORE);
    EXPECT_EQ(c.Data.value(QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.text"));
    // The closing quote belongs to the search, since text-template would match without it.
    EXPECT_TRUE(c.Data.value(QStringLiteral("META-INF/manifest.xml")).contains("opendocument.text\""));
    // Text keeps inner markup, so this equality also shows that the database-display elements are
    // gone.
    EXPECT_EQ(Text(c.Data.value(QStringLiteral("content.xml")), "text:p"), QString::fromUtf8("Til Åse, Tromsø"));
}

TEST(TemplateMerge, OtherTemplatesAreRefused)
{
    // No files are written under these names, so the refusal has to come from the name alone.
    for (const char* name : {"brev.dot", "brev.doc", "brev.rtf"}) {
        try {
            MergedFileExtension(QString::fromLatin1(name));
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("kan ikke fylles ut"))) << name;
        }
    }
}
