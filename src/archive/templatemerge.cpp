/*
 * Fills a word-processing template by treating it as a zip archive of XML parts: MergeTemplate
 * loads the archive into memory, rewrites the parts that hold fields or mention a data source, and
 * writes a new archive. Both formats send the body through ParseXml, MergeRepeated and Serialize;
 * MergeRepeated clones the content for each record and hands the clone to the format's own field
 * replacer. ParseXml and Serialize belong together, since the first disguises blanks that the
 * second restores. Headers, footers and styles exist once per document, so they take their values
 * from the first record.
 */
#include "archive/templatemerge.h"

#include "core/exception.h"
#include "core/zipfunctions.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <memory>

namespace ostrel::archive {

namespace {

// One archive member, unpacked in memory; Name is the full path inside the archive, such as
// "word/document.xml".
struct TZipEntry {
    QString Name;
    QByteArray Data;
};

// Reads the members in archive order and throws at the first one that cannot be read in full, so a
// caller never gets a partial list.
QList<TZipEntry> ReadZip(const QString& path)
{
    int error = 0;
    zip_t* z = libzip::zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        throw Exception(QStringLiteral("Klarte ikke å åpne malen %1").arg(path));
    // Discards the archive on every way out, including the throws in the loop; nothing was
    // changed, so there is nothing to close properly.
    std::unique_ptr<zip_t, decltype(&libzip::Discard)> owner(z, &libzip::Discard);
    QList<TZipEntry> entries;
    const zip_int64_t count = libzip::zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // The size is checked before the buffer is allocated from it: a member may unpack to at
        // most 1 << 28 = 268435456 bytes.
        if (libzip::zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || st.size > (zip_uint64_t(1) << 28))
            throw Exception(QStringLiteral("Malen %1 er skadet").arg(path));
        zip_file_t* f = libzip::zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            throw Exception(QStringLiteral("Malen %1 er skadet").arg(path));
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t read = libzip::zip_fread(f, data.data(), st.size);
        // Closed before the result is checked, so the throw below does not leak the open member.
        libzip::zip_fclose(f);
        // zip_fread gives -1 on an error and a smaller count when the data ends early; both differ
        // from the announced size.
        if (read != zip_int64_t(st.size))
            throw Exception(QStringLiteral("Malen %1 er skadet").arg(path));
        entries.append({QString::fromUtf8(st.name), data});
    }
    return entries;
}

// Writes the entries to a new archive, the one named storedFirst ahead of the rest. A failed open
// throws before the QFile::remove further down is reached, so ZIP_EXCL refusing an existing file
// leaves that file untouched.
void WriteZip(const QString& path, const QList<TZipEntry>& entries, const QString& storedFirst)
{
    int error = 0;
    zip_t* z = libzip::zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!z)
        throw Exception(QStringLiteral("Klarte ikke å opprette dokumentet %1").arg(path));
    // libzip copies the data only when the archive is closed: keep it alive until then.
    QList<QByteArray> keep;
    auto add = [&](const TZipEntry& e, bool stored) {
        // The copy shares its bytes with the entry, and growing the list moves the QByteArray
        // handles but not the bytes, so pointers given to libzip earlier stay valid.
        keep << e.Data;
        zip_source_t* src = libzip::zip_source_buffer(z, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        const zip_int64_t index = src ? libzip::zip_file_add(z, e.Name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        // A successful zip_file_add takes over the source; after a failed one it is still ours and
        // has to be freed here.
        if (index < 0) {
            if (src)
                libzip::zip_source_free(src);
            return false;
        }
        if (stored)
            libzip::zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
        return true;
    };
    bool ok = true;
    for (const TZipEntry& e : entries) // OpenDocument wants "mimetype" first and uncompressed
        if (e.Name == storedFirst)
            ok = ok && add(e, true);
    // Once an add has failed, ok stays false and the && skips the remaining ones.
    for (const TZipEntry& e : entries)
        if (e.Name != storedFirst)
            ok = ok && add(e, false);
    // zip_close is tried only when every entry was added. A zip_close that fails leaves the handle
    // open, so both failures need the discard.
    if (!ok || libzip::zip_close(z) != 0) {
        libzip::zip_discard(z);
        QFile::remove(path);
        throw Exception(QStringLiteral("Klarte ikke å skrive dokumentet %1").arg(path));
    }
}

// Looks a column up by name without regard to case; the first match wins. An unknown column gives
// an empty text, and so does a record shorter than the header: with four columns and the record
// "Kari, Vei 1", the third column is empty.
QString ValueOf(const TMergeData& data, const QStringList& record, const QString& column)
{
    for (int i = 0; i < data.Columns.size(); ++i)
        if (data.Columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i < record.size() ? record[i] : QString();
    return QString();
}

// Returns a snapshot of the direct child elements, so callers can move or remove them while
// looping. Text nodes are left out.
QList<QDomElement> ChildElements(const QDomNode& parent)
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        list << e;
    return list;
}

// Copies the result into a plain list because a QDomNodeList is live: replacing or removing nodes
// while indexing it would shift the ones that remain. The root itself is not included.
QList<QDomElement> Descendants(const QDomElement& root, const QString& tag)
{
    QList<QDomElement> list;
    const QDomNodeList nodes = root.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        list << nodes.at(i).toElement();
    return list;
}

// Takes the column name out of a field instruction: both MERGEFIELD Navn \* MERGEFORMAT and
// MERGEFIELD "Navn" give Navn. Quotes allow names with blanks. Other instructions, such as PAGE,
// give an empty text, which callers take as "not a merge field".
QString MergeFieldName(const QString& instruction)
{
    static const QRegularExpression re(QStringLiteral("^\\s*MERGEFIELD\\s+(?:\"([^\"]+)\"|(\\S+))"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(instruction);
    if (!m.hasMatch())
        return QString();
    return m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
}

// ------------------------------------------------------------------ Word documents

QDomElement TextRun(QDomDocument& doc, const QDomElement& propertiesFrom, const QString& text)
{
    // Line breaks need elements of their own in a run: "A\nB" becomes w:t A, w:br, w:t B. An empty
    // text still gives one empty w:t.
    QDomElement run = doc.createElement(QStringLiteral("w:r"));
    const QDomElement rPr = propertiesFrom.firstChildElement(QStringLiteral("w:rPr"));
    // Cloned because appending the node itself would move it out of the run it came from.
    if (!rPr.isNull())
        run.appendChild(rPr.cloneNode(true));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            run.appendChild(doc.createElement(QStringLiteral("w:br")));
        QDomElement t = doc.createElement(QStringLiteral("w:t"));
        // Without this attribute Word drops blanks at the start and end of the text.
        t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        t.appendChild(doc.createTextNode(lines[i]));
        run.appendChild(t);
    }
    return run;
}

// Gives begin, separate or end for a run that marks a field boundary, and an empty text for other
// elements.
QString FldCharType(const QDomElement& run)
{
    const QDomElement c = run.firstChildElement(QStringLiteral("w:fldChar"));
    return c.isNull() ? QString() : c.attribute(QStringLiteral("w:fldCharType"));
}

// Replaces the merge fields below root with runs of their values.
void MergeWordFields(QDomDocument& doc, const QDomElement& root, const std::function<QString(const QString&)>& value)
{
    // Single-element fields go first. The replacement takes its formatting from the first run of
    // the old result.
    for (QDomElement simple : Descendants(root, QStringLiteral("w:fldSimple"))) {
        const QString field = MergeFieldName(simple.attribute(QStringLiteral("w:instr")));
        if (field.isEmpty())
            continue;
        const QDomElement firstRun = simple.firstChildElement(QStringLiteral("w:r"));
        simple.parentNode().replaceChild(TextRun(doc, firstRun, value(field)), simple);
    }
    // Fields of several runs: begin, instruction, separate, result, end (within a paragraph).
    for (QDomElement paragraph : Descendants(root, QStringLiteral("w:p"))) {
        // A snapshot taken before any change, so the indexes i, j and k stay valid while runs are
        // inserted and removed.
        const QList<QDomElement> runs = ChildElements(paragraph);
        for (int i = 0; i < runs.size(); ++i) {
            if (runs[i].tagName() != QLatin1String("w:r") || FldCharType(runs[i]) != QLatin1String("begin"))
                continue;
            // Scans for the end that matches this begin, with depth counting nested fields. For
            // the runs begin, instruction, separate, result, end at 0 to 4, separate becomes 2 and
            // end 4.
            int depth = 0, end = -1, separate = -1;
            QString instruction;
            for (int j = i; j < runs.size(); ++j) {
                const QString type = FldCharType(runs[j]);
                if (type == QLatin1String("begin"))
                    ++depth;
                else if (type == QLatin1String("separate") && depth == 1 && separate < 0)
                    separate = j;
                else if (type == QLatin1String("end") && --depth == 0) {
                    end = j;
                    break;
                }
                // Word may split an instruction over several runs, so the pieces are joined. Text
                // of nested fields (depth above 1) and of the result (after separate) is not part
                // of it.
                if (depth == 1 && separate < 0)
                    for (const QDomElement& t : Descendants(runs[j], QStringLiteral("w:instrText")))
                        instruction += t.text();
            }
            if (end < 0)
                break; // the field goes on in another paragraph: left as it is
            const QString field = MergeFieldName(instruction);
            if (!field.isEmpty()) {
                // The value looks like the old result, whose first run follows separate. Without a
                // result the formatting of the begin run is used.
                const QDomElement style = separate >= 0 && separate + 1 < end ? runs[separate + 1] : runs[i];
                // Inserted before the old runs are removed, since runs[i] marks the place.
                paragraph.insertBefore(TextRun(doc, style, value(field)), runs[i]);
                for (int k = i; k <= end; ++k)
                    paragraph.removeChild(runs[k]);
            }
            // Goes on after the whole field; the loop's ++i steps past the end run.
            i = end;
        }
    }
}

// Qt's DOM drops text that is only white space (the blank between two fields, the
// indentation of a part): it is carried through as private-use characters instead.
constexpr char16_t kSpaceBase = 0xE000;

// Moves each blank between two tags to kSpaceBase plus its code: a space (0x20) becomes U+E020, a
// line feed (0x0A) U+E00A. The parser then sees ordinary text and keeps it. Blanks next to other
// text are not matched, as the parser keeps those anyway.
QString ProtectSpacing(const QString& xml)
{
    static const QRegularExpression spacing(QStringLiteral(">([ \\t\\r\\n]+)<"));
    QString out;
    out.reserve(xml.size());
    static const QRegularExpression rootStart(QStringLiteral("<[A-Za-z_]"));
    // The first "<" followed by a letter or underscore opens the root element; "<?xml" and "<!--"
    // do not match. Text characters ahead of the root would make the XML malformed.
    const qsizetype root = xml.indexOf(rootStart); // the prolog keeps its blanks
    qsizetype at = 0;
    // The search starts at the root, but copying starts at 0, so the prolog is carried over
    // unchanged. A missing root gives -1, which is raised to 0.
    for (auto it = spacing.globalMatch(xml, std::max<qsizetype>(root, 0)); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(xml).mid(at, m.capturedStart(1) - at);
        for (QChar c : m.capturedView(1))
            out += QChar(char16_t(kSpaceBase + c.unicode()));
        at = m.capturedEnd(1);
    }
    out += QStringView(xml).mid(at);
    return out;
}

// Namespace processing is off, so tag names keep their prefix; the lookups here compare with full
// names such as "w:p".
QDomDocument ParseXml(const QByteArray& xml, const QString& part)
{
    QDomDocument doc;
    if (!doc.setContent(ProtectSpacing(QString::fromUtf8(xml)), false))
        throw Exception(QStringLiteral("Malen har en skadet del: %1").arg(part));
    return doc;
}

QByteArray Serialize(const QDomDocument& doc)
{
    // An indent of -1 adds no line breaks or indentation, which would otherwise turn up as extra
    // blanks in the document text.
    QString text = doc.toString(-1);
    for (char16_t c : {u' ', u'\t', u'\r', u'\n'})
        text.replace(QChar(char16_t(kSpaceBase + c)), QChar(c));
    return text.toUtf8();
}

// Repeats the children of container that are not fixed once per record (separated by what
// separator makes) and fills each copy.
void MergeRepeated(QDomDocument& doc, QDomElement container, const TMergeData& data,
                   const std::function<bool(const QDomElement&)>& isFixed,
                   const std::function<QDomElement(QDomDocument&)>& separator,
                   const std::function<void(QDomDocument&, const QDomElement&, const std::function<QString(const QString&)>&)>& merge)
{
    // Fixed elements are neither copied nor moved. With content A, B, a fixed last element F and
    // two records, the result is A1 B1, separator, A2 B2, F.
    QList<QDomElement> content;
    for (const QDomElement& e : ChildElements(container))
        if (!isFixed(e))
            content << e;
    // Without records the content is still merged once, with an empty record, so the fields become
    // blank instead of staying in the document.
    const QList<QStringList> records = data.Records.isEmpty() ? QList<QStringList>{QStringList()} : data.Records;
    QList<QDomElement> copies;
    for (qsizetype r = 0; r < records.size(); ++r) {
        // A temporary parent that never enters the document. It lets merge search one copy alone,
        // so each record fills its own clones.
        QDomElement holder = doc.createElement(QStringLiteral("holder"));
        // The separator goes in front of every copy but the first, so three records get two; an
        // empty function means none.
        if (r > 0 && separator)
            holder.appendChild(separator(doc));
        for (const QDomElement& e : content)
            holder.appendChild(e.cloneNode(true));
        const QStringList record = records[r];
        merge(doc, holder, [&](const QString& column) { return ValueOf(data, record, column); });
        copies << holder;
    }
    // Nothing to repeat, and content.first() below needs at least one element.
    if (content.isEmpty())
        return;
    // The copies take the place of the content; fixed parts stay where they are.
    for (const QDomElement& holder : copies)
        for (const QDomElement& e : ChildElements(holder))
            container.insertBefore(e, content.first());
    // The originals go last because content.first() is the insertion point for all the copies.
    for (const QDomElement& e : content)
        container.removeChild(e);
}

// Merges one XML part. With body set, the content of w:body is repeated per record; otherwise the
// whole part is filled once from the first record.
QByteArray MergeWordPart(const QByteArray& xml, const QString& part, const TMergeData& data, bool body)
{
    QDomDocument doc = ParseXml(xml, part);
    const auto merge = [](QDomDocument& d, const QDomElement& root, const std::function<QString(const QString&)>& value) {
        MergeWordFields(d, root, value);
    };
    if (body) {
        QDomElement container = doc.documentElement().firstChildElement(QStringLiteral("w:body"));
        if (container.isNull())
            throw Exception(QStringLiteral("Malen har en skadet del: %1").arg(part));
        // The section properties directly under the body stay single and last; copying them with
        // the content would put them between records.
        MergeRepeated(doc, container, data, [](const QDomElement& e) { return e.tagName() == QLatin1String("w:sectPr"); },
                      [](QDomDocument& d) {
                          QDomElement p = d.createElement(QStringLiteral("w:p"));
                          QDomElement r = d.createElement(QStringLiteral("w:r"));
                          QDomElement br = d.createElement(QStringLiteral("w:br"));
                          br.setAttribute(QStringLiteral("w:type"), QStringLiteral("page"));
                          r.appendChild(br);
                          p.appendChild(r);
                          return p;
                      },
                      merge);
    } else {
        // value(0) gives an empty list when there are no records, so the fields become blank.
        const QStringList first = data.Records.value(0);
        MergeWordFields(doc, doc.documentElement(), [&](const QString& c) { return ValueOf(data, first, c); });
    }
    return Serialize(doc);
}

// Works on its own copy of the entries and changes their data, not their names or order. Parts not
// named here pass through unchanged.
QList<TZipEntry> MergeWord(QList<TZipEntry> entries, const TMergeData& data)
{
    static const QRegularExpression headerFooter(QStringLiteral("^word/(header|footer)\\d*\\.xml$"));
    for (TZipEntry& e : entries) {
        if (e.Name == QLatin1String("word/document.xml")) {
            e.Data = MergeWordPart(e.Data, e.Name, data, true);
        } else if (headerFooter.match(e.Name).hasMatch()) {
            e.Data = MergeWordPart(e.Data, e.Name, data, false);
        } else if (e.Name == QLatin1String("[Content_Types].xml")) {
            // Marks the main part as a document instead of a template; for a .docx the text is not
            // found and nothing changes.
            e.Data.replace("wordprocessingml.template.main+xml", "wordprocessingml.document.main+xml");
        } else if (e.Name == QLatin1String("word/settings.xml")) {
            // The document no longer merges: without this Word would look for the data file.
            QDomDocument doc = ParseXml(e.Data, e.Name);
            for (QDomElement m : Descendants(doc.documentElement(), QStringLiteral("w:mailMerge")))
                m.parentNode().removeChild(m);
            e.Data = Serialize(doc);
        } else if (e.Name == QLatin1String("word/_rels/settings.xml.rels")) {
            QDomDocument doc = ParseXml(e.Data, e.Name);
            // The removed w:mailMerge settings referred to these relationships, which point to the
            // data source, so they go too.
            for (QDomElement r : Descendants(doc.documentElement(), QStringLiteral("Relationship")))
                if (r.attribute(QStringLiteral("Type")).endsWith(QLatin1String("/mailMergeSource")) ||
                    r.attribute(QStringLiteral("Type")).endsWith(QLatin1String("/recipientData")))
                    r.parentNode().removeChild(r);
            e.Data = Serialize(doc);
        }
    }
    return entries;
}

// ------------------------------------------------------------------ OpenDocument texts

void MergeOdfFields(QDomDocument& doc, const QDomElement& root, const std::function<QString(const QString&)>& value)
{
    // The whole field element, with the sample text it shows, gives way to a plain text node with
    // the value.
    for (QDomElement f : Descendants(root, QStringLiteral("text:database-display"))) {
        const QString column = f.attribute(QStringLiteral("text:column-name"));
        f.parentNode().replaceChild(doc.createTextNode(value(column)), f);
    }
    // These fields steer or describe the database connection and have no value to show, so they
    // are removed without a replacement.
    for (const QString& tag : {QStringLiteral("text:database-next"), QStringLiteral("text:database-row-select"),
                               QStringLiteral("text:database-row-number"), QStringLiteral("text:database-name")})
        for (QDomElement f : Descendants(root, tag))
            f.parentNode().removeChild(f);
}

QList<TZipEntry> MergeOdf(QList<TZipEntry> entries, const TMergeData& data)
{
    for (TZipEntry& e : entries) {
        if (e.Name == QLatin1String("content.xml")) {
            QDomDocument doc = ParseXml(e.Data, e.Name);
            QDomElement text = doc.documentElement()
                                   .firstChildElement(QStringLiteral("office:body"))
                                   .firstChildElement(QStringLiteral("office:text"));
            if (text.isNull())
                throw Exception(QStringLiteral("Malen har en skadet del: %1").arg(e.Name));
            // Declarations and forms belong once in the text body, so they are kept out of the
            // repetition. The empty separator lets each record's copy follow the previous one
            // directly.
            MergeRepeated(doc, text, data, [](const QDomElement& e) {
                              return e.tagName().endsWith(QLatin1String("-decls")) || e.tagName() == QLatin1String("office:forms");
                          },
                          {}, [](QDomDocument& d, const QDomElement& root, const std::function<QString(const QString&)>& value) {
                              MergeOdfFields(d, root, value);
                          });
            e.Data = Serialize(doc);
        } else if (e.Name == QLatin1String("styles.xml")) {
            QDomDocument doc = ParseXml(e.Data, e.Name);
            // Page headers and footers are kept in styles.xml and are filled once, from the first
            // record.
            const QStringList first = data.Records.value(0);
            MergeOdfFields(doc, doc.documentElement(), [&](const QString& c) { return ValueOf(data, first, c); });
            e.Data = Serialize(doc);
        } else if (e.Name == QLatin1String("mimetype") || e.Name == QLatin1String("META-INF/manifest.xml")) {
            // The type is stated in both members and they must agree. A template's type becomes
            // that of a text; an .odt already has it and is left as it is.
            e.Data.replace("application/vnd.oasis.opendocument.text-template", "application/vnd.oasis.opendocument.text");
        }
    }
    return entries;
}

} // namespace

QString MergeFileHeader()
{
    return QStringLiteral("Navn\tAdresse\tPostnummer\tPoststed");
}

void WriteMergeFile(const QString& path, const QStringList& lines)
{
    // An old data file is replaced, not appended to; NewOnly then makes the open fail if a file is
    // still there.
    QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Exception(QStringLiteral("Klarte ikke å skrive datafilen %1: %2").arg(path, f.errorString()));
    QByteArray content = MergeFileHeader().toUtf8() + "\r\n";
    for (const QString& line : lines)
        content += line.toUtf8() + "\r\n";
    if (f.write(content) != content.size())
        throw Exception(QStringLiteral("Klarte ikke å skrive datafilen %1: %2").arg(path, f.errorString()));
}

// Reads what WriteMergeFile writes, and also accepts plain line feeds. The first line gives the
// columns and each later non-empty line a record, which may have fewer or more fields than there
// are columns.
TMergeData ReadMergeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å lese datafilen %1: %2").arg(path, f.errorString()));
    TMergeData data;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Splitting even an empty line gives one item, so Columns is filled by the first line and
        // this branch runs once.
        if (data.Columns.isEmpty()) {
            data.Columns = line.split(QLatin1Char('\t'));
            continue;
        }
        // The text ends with a line break, so the split leaves an empty last item, which must not
        // become a record.
        if (!line.isEmpty())
            data.Records << line.split(QLatin1Char('\t'));
    }
    return data;
}

QString MergedFileExtension(const QString& templatePath)
{
    // Just the last extension counts, in any case: "Brev.DOTX" gives ".docx".
    const QString ext = QFileInfo(templatePath).suffix().toLower();
    if (ext == QLatin1String("docx") || ext == QLatin1String("dotx"))
        return QStringLiteral(".docx");
    if (ext == QLatin1String("odt") || ext == QLatin1String("ott"))
        return QStringLiteral(".odt");
    throw Exception(QStringLiteral("Malen %1 kan ikke fylles ut: bare maler av typene .docx, .dotx, .odt og .ott kan brukes")
                        .arg(QFileInfo(templatePath).fileName()));
}

void MergeTemplate(const QString& templatePath, const TMergeData& data, const QString& outputPath)
{
    // Both checks come before the template is read, so an unsupported type or an existing output
    // file stops the work early.
    const QString ext = MergedFileExtension(templatePath);
    if (QFileInfo::exists(outputPath))
        throw Exception(QStringLiteral("Filen %1 finnes fra før").arg(outputPath));
    QList<TZipEntry> entries = ReadZip(templatePath);
    if (ext == QLatin1String(".docx"))
        WriteZip(outputPath, MergeWord(entries, data), QString());
    else
        WriteZip(outputPath, MergeOdf(entries, data), QStringLiteral("mimetype"));
}

} // namespace ostrel::archive
