/*
 * Turns the bytes of a mail file into a TMailMessage, and writes new drafts. ReadMailFile checks
 * the size and hands the bytes to ReadMailBytes, which tells the two formats apart by content and
 * calls ReadMsg or ReadEml. Both fill the message recursively, FromMsg by calling itself and
 * FromGMime by way of EmlWalk, with a depth count that stops at kMaxMessageDepth. InitLibraries
 * has to run before other calls into GMime or libgsf; ReadMailBytes and NewMailDraft, the two ways
 * in, see to that.
 */
#include "archive/mailmessage.h"

#include "core/exception.h"
#include "core/lazylibrary.h"

#include <QFile>
#include <QMutex>
#include <QTextDocumentFragment>
#include <QtEndian>

// glib names struct members "signals", which Qt defines as a keyword.
#undef signals
// GObject's checked casts call the libraries, which are opened only when a mail is first read
// or written; each object is cast here after its type was asked (IsA).
#define G_DISABLE_CAST_CHECKS
#include <gmime/gmime.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

namespace {
// Reading and writing mail: GMime and libgsf, and GObject under them, are opened at the first
// mail read or written.
const ostrel::TLazyLibrary kGObject(OSTREL_GOBJECT_SONAME, "E-post");
const ostrel::TLazyLibrary kGMime(OSTREL_GMIME_SONAME, "E-post");
const ostrel::TLazyLibrary kGsf(OSTREL_GSF_SONAME, "E-post fra Outlook");
namespace libgobject {
// The wrappers have the same names as the functions the library headers declare globally, so they
// live in namespaces of their own. An unqualified call below would name the header's function and
// bypass the lazy opening.
OSTREL_LAZY_FUNCTION(kGObject, g_object_unref)
OSTREL_LAZY_FUNCTION(kGObject, g_type_check_instance_is_a)
} // namespace libgobject
namespace libgmime {
OSTREL_LAZY_FUNCTION(kGMime, g_mime_content_type_is_type)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_data_wrapper_write_to_stream)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_init)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_add_mailbox)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_get_cc)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_get_from)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_get_mime_part)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_get_subject)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_get_to)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_new)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_part_get_message)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_part_get_type)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_set_mime_part)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_message_set_subject)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_multipart_get_count)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_multipart_get_part)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_multipart_get_type)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_object_get_content_type)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_object_get_disposition)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_object_set_header)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_object_write_to_stream)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_parser_construct_message)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_parser_new_with_stream)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_part_get_content)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_part_get_filename)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_part_get_type)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_stream_mem_get_byte_array)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_stream_mem_new)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_stream_mem_new_with_buffer)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_text_part_get_text)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_text_part_get_type)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_text_part_new_with_subtype)
OSTREL_LAZY_FUNCTION(kGMime, g_mime_text_part_set_text)
OSTREL_LAZY_FUNCTION(kGMime, internet_address_get_name)
OSTREL_LAZY_FUNCTION(kGMime, internet_address_group_get_members)
OSTREL_LAZY_FUNCTION(kGMime, internet_address_group_get_type)
OSTREL_LAZY_FUNCTION(kGMime, internet_address_list_get_address)
OSTREL_LAZY_FUNCTION(kGMime, internet_address_list_length)
OSTREL_LAZY_FUNCTION(kGMime, internet_address_mailbox_get_addr)
OSTREL_LAZY_FUNCTION(kGMime, internet_address_mailbox_get_type)
} // namespace libgmime
namespace libgsf {
OSTREL_LAZY_FUNCTION(kGsf, gsf_infile_child_by_index)
OSTREL_LAZY_FUNCTION(kGsf, gsf_infile_child_by_name)
OSTREL_LAZY_FUNCTION(kGsf, gsf_infile_get_type)
OSTREL_LAZY_FUNCTION(kGsf, gsf_infile_msole_new)
OSTREL_LAZY_FUNCTION(kGsf, gsf_infile_name_by_index)
OSTREL_LAZY_FUNCTION(kGsf, gsf_infile_num_children)
OSTREL_LAZY_FUNCTION(kGsf, gsf_init)
OSTREL_LAZY_FUNCTION(kGsf, gsf_input_memory_new)
OSTREL_LAZY_FUNCTION(kGsf, gsf_input_read)
OSTREL_LAZY_FUNCTION(kGsf, gsf_input_size)
} // namespace libgsf

// Whether object is of the type or one derived from it.
bool IsA(GType type, gpointer object)
{
    return object && libgobject::g_type_check_instance_is_a(static_cast<GTypeInstance*>(object), type);
}
} // namespace

namespace ostrel::archive {

namespace {

constexpr qsizetype kBodyChunk = 65536;
constexpr qsizetype kBodyLimit = 262143;
// Parts inside parts of one message; no mail program nests its parts anywhere near so deep.
constexpr int kMaxPartDepth = 64;

// Shown in place of an embedded message that lies deeper than kMaxMessageDepth.
QString TooDeepName()
{
    return QStringLiteral("Innebygd melding i mer enn %1 nivåer (åpnes ikke)").arg(kMaxMessageDepth);
}

// The lock makes a second thread wait until both libraries are set up. done is set last, so that
// if either call throws, the next mail tries again.
void InitLibraries()
{
    static QMutex mutex;
    static bool done = false;
    QMutexLocker lock(&mutex);
    if (!done) {
        libgmime::g_mime_init();
        libgsf::gsf_init();
        done = true;
    }
}

// Owns one reference to a GObject and drops it at the end of the scope, also when an Exception
// passes through. It adds no reference, so it must not be put around a borrowed pointer such as
// the one g_mime_multipart_get_part returns. Null is allowed.
template <typename T>
struct GObjectPtr {
    T* p = nullptr;
    explicit GObjectPtr(T* ptr) : p(ptr) {}
    ~GObjectPtr() { if (p) libgobject::g_object_unref(p); }
    GObjectPtr(const GObjectPtr&) = delete;
    GObjectPtr& operator=(const GObjectPtr&) = delete;
    T* get() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// For strings the caller has to free, as g_mime_text_part_get_text returns them. A borrowed
// string, such as a subject or a file name, must not be passed: the message still owns it.
QString TakeGString(gchar* s)
{
    if (!s)
        return QString();
    QString r = QString::fromUtf8(s);
    g_free(s);
    return r;
}

// ------------------------------------------------------------------ Internet messages

QByteArray StreamBytes(const std::function<void(GMimeStream*)>& write)
{
    GObjectPtr<GMimeStream> mem(libgmime::g_mime_stream_mem_new());
    write(mem.get());
    GByteArray* arr = libgmime::g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem.get()));
    // The array belongs to the stream, which mem releases on return; the bytes are copied here so
    // that the result outlives it.
    return arr ? QByteArray(reinterpret_cast<const char*>(arr->data), int(arr->len)) : QByteArray();
}

// Writes the message out anew from its parsed form, so the bytes can differ from those read. An
// embedded message gets its FileContent this way; for the outermost one ReadEml puts the original
// bytes back.
QByteArray MessageBytes(GMimeMessage* message)
{
    return StreamBytes([&](GMimeStream* s) { libgmime::g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, s); });
}

// Appends to out, which lets FromGMime gather To and Cc in one list. A group is replaced by its
// members, so a group of three mailboxes gives three recipients and its own name is dropped.
void AddAddresses(InternetAddressList* list, QList<TMailRecipient>& out)
{
    if (!list)
        return;
    for (int i = 0; i < libgmime::internet_address_list_length(list); ++i) {
        InternetAddress* a = libgmime::internet_address_list_get_address(list, i);
        if (IsA(libgmime::internet_address_group_get_type(), a)) {
            AddAddresses(libgmime::internet_address_group_get_members(INTERNET_ADDRESS_GROUP(a)), out);
            continue;
        }
        TMailRecipient r;
        r.Name = QString::fromUtf8(libgmime::internet_address_get_name(a));
        if (IsA(libgmime::internet_address_mailbox_get_type(), a))
            r.Address = QString::fromUtf8(libgmime::internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)));
        if (r.Name.isEmpty())
            r.Name = r.Address;
        out << r;
    }
}

TMailMessage FromGMime(GMimeMessage* message, int depth);

// One walk over the parts of one message, depth first. An embedded message gets a walk of its own,
// with fresh numbering and part depth and a messageDepth one higher. html is kept apart from out
// because a plain text found later still takes precedence.
struct EmlWalk {
    TMailMessage& out;
    int messageDepth; // of the message walked: 0 for the file's own
    QString html;
    // Numbers the attachments in the order they are met; parts used as body text take no number. A
    // text, a PDF and an embedded message give the PDF Index 0 and the message Index 1.
    int index = 0;

    void Walk(GMimeObject* object, int partDepth = 0)
    {
        // The top part has depth 0, so depth 64 is still read and 65 throws, which bounds the
        // recursion. The text names no file, as ReadEml puts that in front.
        if (partDepth > kMaxPartDepth)
            throw Exception(QStringLiteral("delene ligger mer enn %1 nivåer inni hverandre").arg(kMaxPartDepth));
        if (IsA(libgmime::g_mime_multipart_get_type(), object)) {
            GMimeMultipart* mp = GMIME_MULTIPART(object);
            for (int i = 0; i < libgmime::g_mime_multipart_get_count(mp); ++i)
                Walk(libgmime::g_mime_multipart_get_part(mp, i), partDepth + 1);
            return;
        }
        if (IsA(libgmime::g_mime_message_part_get_type(), object)) {
            TMailAttachment a;
            a.Index = index++;
            a.Method = TAttachMethod::amEmbeddedMessage;
            GMimeMessage* inner = libgmime::g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
            // Each level keeps its own copy of what it holds: the levels are limited, so a
            // file costs at most that many times its size.
            if (inner && messageDepth >= kMaxMessageDepth) {
                a.DisplayName = TooDeepName();
                a.FileName = a.DisplayName;
                out.Attachments << a;
                return;
            }
            if (inner) {
                a.Message = std::make_shared<TMailMessage>(FromGMime(inner, messageDepth + 1));
                a.Size = a.Message->FileContent.size();
                a.DisplayName = a.Message->Subject;
            }
            if (!a.Message)
                a.DisplayName = QStringLiteral("Klarte ikke å åpne vedlegg");
            else if (a.DisplayName.isEmpty())
                a.DisplayName = QStringLiteral("Innebygd melding %1").arg(a.Index);
            a.FileName = a.DisplayName + QStringLiteral(".eml");
            out.Attachments << a;
            return;
        }
        // A null part ends here too, since IsA is false for null in all three tests.
        if (!IsA(libgmime::g_mime_part_get_type(), object))
            return;
        GMimePart* part = GMIME_PART(object);
        const char* disposition = libgmime::g_mime_object_get_disposition(object);
        const char* fileName = libgmime::g_mime_part_get_filename(part);
        // A file name makes a part an attachment even when its disposition is inline or missing,
        // so a text file sent along is not taken for the body.
        const bool attachment = (disposition && g_ascii_strcasecmp(disposition, "attachment") == 0) || fileName;
        GMimeContentType* type = libgmime::g_mime_object_get_content_type(object);
        // The first plain text that is not empty becomes the body, and the first such HTML text is
        // held in reserve. Text of another kind, text/calendar for one, matches neither test and
        // is listed as an attachment below.
        if (!attachment && IsA(libgmime::g_mime_text_part_get_type(), object)) {
            const QString text = TakeGString(libgmime::g_mime_text_part_get_text(GMIME_TEXT_PART(object)));
            if (libgmime::g_mime_content_type_is_type(type, "text", "plain")) {
                if (out.Body.isEmpty())
                    out.Body = text;
                return;
            }
            if (libgmime::g_mime_content_type_is_type(type, "text", "html")) {
                if (html.isEmpty())
                    html = text;
                return;
            }
        }
        TMailAttachment a;
        a.Index = index++;
        a.Method = TAttachMethod::amByValue;
        a.FileName = QString::fromUtf8(fileName);
        GMimeDataWrapper* content = libgmime::g_mime_part_get_content(part);
        if (content)
            a.Data = StreamBytes([&](GMimeStream* s) { libgmime::g_mime_data_wrapper_write_to_stream(content, s); });
        a.Size = a.Data.size();
        a.DisplayName = a.FileName.isEmpty() ? QStringLiteral("Vedlegg %1").arg(a.Index) : a.FileName;
        if (a.FileName.isEmpty())
            a.FileName = a.DisplayName;
        out.Attachments << a;
    }
};

TMailMessage FromGMime(GMimeMessage* message, int depth)
{
    TMailMessage m;
    m.Subject = QString::fromUtf8(libgmime::g_mime_message_get_subject(message));
    QList<TMailRecipient> from;
    AddAddresses(libgmime::g_mime_message_get_from(message), from);
    if (!from.isEmpty()) {
        m.SenderAddress = from.first().Address;
        m.SenderName = from.first().Name;
    }
    AddAddresses(libgmime::g_mime_message_get_to(message), m.Recipients);
    AddAddresses(libgmime::g_mime_message_get_cc(message), m.Recipients);
    EmlWalk walk{m, depth, QString()};
    if (GMimeObject* body = libgmime::g_mime_message_get_mime_part(message))
        walk.Walk(body);
    // HTML counts only when no plain text was found. It is converted before CutBody runs, so that
    // the limit applies to readable text and not to markup.
    if (m.Body.isEmpty() && !walk.html.isEmpty())
        m.Body = QTextDocumentFragment::fromHtml(walk.html).toPlainText();
    m.Body = CutBody(m.Body);
    m.FileContent = MessageBytes(message);
    m.FileExtension = QStringLiteral(".eml");
    return m;
}

TMailMessage ReadEml(const QByteArray& content, const QString& name)
{
    GObjectPtr<GMimeStream> stream(libgmime::g_mime_stream_mem_new_with_buffer(content.constData(), size_t(content.size())));
    GObjectPtr<GMimeParser> parser(libgmime::g_mime_parser_new_with_stream(stream.get()));
    GMimeMessage* message = libgmime::g_mime_parser_construct_message(parser.get(), nullptr);
    if (!message)
        throw Exception(QStringLiteral("Klarte ikke å lese meldingen %1: ikke en e-postmelding").arg(name));
    GObjectPtr<GMimeMessage> owner(message);
    TMailMessage m;
    // Errors from the walk carry only the reason. The file name is added once, here at the
    // outermost message, because the nested FromGMime calls catch nothing.
    try {
        m = FromGMime(message, 0);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Klarte ikke å lese meldingen %1: %2").arg(name, e.Message()));
    }
    m.FileContent = content; // the file as it came
    return m;
}

// ------------------------------------------------------------------ Outlook message files

QByteArray ReadChild(GsfInfile* dir, const QString& name)
{
    // An absent stream, an empty one, one above 1 GiB and a failed read all give an empty array,
    // so callers can turn to another property after a single isEmpty test.
    GObjectPtr<GsfInput> child(libgsf::gsf_infile_child_by_name(dir, name.toLatin1().constData()));
    if (!child)
        return QByteArray();
    const gsf_off_t size = libgsf::gsf_input_size(child.get());
    if (size <= 0 || size > (gsf_off_t(1) << 30))
        return QByteArray();
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    if (!libgsf::gsf_input_read(child.get(), size_t(size), reinterpret_cast<guint8*>(data.data())))
        return QByteArray();
    return data;
}

// A property with a stream of its own is found by id and type in upper-case hex, four digits each:
// 0x0037 and 0x001F give "__substg1.0_0037001F". Only the digits are uppercased, not the prefix.
QString PropertyName(quint16 id, quint16 type)
{
    return QStringLiteral("__substg1.0_") +
           QStringLiteral("%1%2").arg(id, 4, 16, QLatin1Char('0')).arg(type, 4, 16, QLatin1Char('0')).toUpper();
}

// A text property: UTF-16 when stored so, else 8-bit text.
QString TextProperty(GsfInfile* dir, quint16 id)
{
    QByteArray w = ReadChild(dir, PropertyName(id, 0x001F));
    if (!w.isEmpty()) {
        // Two bytes make one UTF-16 unit, and the division leaves out an odd last byte: 7 bytes
        // give 3 units. Closing zeros are cut off, as they would otherwise count as text and
        // defeat the isEmpty tests of the callers.
        QString s = QString::fromUtf16(reinterpret_cast<const char16_t*>(w.constData()), w.size() / 2);
        while (s.endsWith(QChar(0)))
            s.chop(1);
        return s;
    }
    QByteArray a = ReadChild(dir, PropertyName(id, 0x001E));
    while (a.endsWith('\0'))
        a.chop(1);
    return QString::fromLatin1(a);
}

// A 32-bit property of the fixed-size property stream; fallback when absent.
qint64 LongProperty(GsfInfile* dir, quint16 id, int headerSize, qint64 fallback)
{
    // Entries of 16 bytes follow a header whose length depends on the storage, 8 for an attachment
    // and 24 for an embedded message; a wrong headerSize would misalign the tags. The tag fills
    // the first 4 bytes, id in the upper half and type in the lower, and the value starts at byte
    // 8. Looking for 0x3705 thus matches the tag 0x37050003.
    const QByteArray props = ReadChild(dir, QStringLiteral("__properties_version1.0"));
    for (qsizetype at = headerSize; at + 16 <= props.size(); at += 16) {
        const quint32 tag = qFromLittleEndian<quint32>(props.constData() + at);
        if ((tag >> 16) == id && (tag & 0xFFFF) == 0x0003)
            return qFromLittleEndian<qint32>(props.constData() + at + 8);
    }
    return fallback;
}

// Opens the children whose name starts with prefix, in the order the file lists them. Each pointer
// returned carries a reference the caller must release, which FromMsg does through a GObjectPtr in
// each round. Children that are plain streams are released here and left out.
QList<GsfInfile*> ChildStorages(GsfInfile* dir, const QString& prefix)
{
    QList<GsfInfile*> result;
    for (int i = 0; i < libgsf::gsf_infile_num_children(dir); ++i) {
        const QString name = QString::fromUtf8(libgsf::gsf_infile_name_by_index(dir, i));
        if (name.startsWith(prefix)) {
            GsfInput* child = libgsf::gsf_infile_child_by_index(dir, i);
            if (child && IsA(libgsf::gsf_infile_get_type(), child))
                result << GSF_INFILE(child);
            else if (child)
                libgobject::g_object_unref(child);
        }
    }
    return result;
}

// Reads one message storage; a missing property gives an empty text and no error. FileContent and
// FileExtension stay empty here, and ReadMsg fills them for the outermost message only.
TMailMessage FromMsg(GsfInfile* dir, bool embedded, int depth)
{
    TMailMessage m;
    m.Subject = TextProperty(dir, 0x0037);
    m.SenderName = TextProperty(dir, 0x0C1A);
    m.SenderAddress = TextProperty(dir, 0x5D01);
    if (m.SenderAddress.isEmpty())
        m.SenderAddress = TextProperty(dir, 0x0C1F);
    m.Body = CutBody(TextProperty(dir, 0x1000));

    for (GsfInfile* r : ChildStorages(dir, QStringLiteral("__recip_version1.0_"))) {
        GObjectPtr<GsfInfile> owner(r);
        TMailRecipient rec;
        rec.Name = TextProperty(r, 0x3001);
        rec.Address = TextProperty(r, 0x39FE);
        if (rec.Address.isEmpty())
            rec.Address = TextProperty(r, 0x3003);
        m.Recipients << rec;
    }

    int index = 0;
    for (GsfInfile* at : ChildStorages(dir, QStringLiteral("__attach_version1.0_"))) {
        GObjectPtr<GsfInfile> owner(at);
        TMailAttachment a;
        a.Index = index++;
        // Without a stored method the attachment counts as one by value. A number the enum lacks
        // lands in the default branch, as amNone does.
        a.Method = TAttachMethod(LongProperty(at, 0x3705, 8, 1));
        const qint64 attachSize = LongProperty(at, 0x0E20, 8, 0);
        switch (a.Method) {
        case TAttachMethod::amByValue:
            a.Data = ReadChild(at, PropertyName(0x3701, 0x0102));
            a.Size = attachSize > 0 ? attachSize : a.Data.size();
            a.DisplayName = TextProperty(at, 0x3707);
            if (a.DisplayName.isEmpty())
                a.DisplayName = TextProperty(at, 0x3704);
            if (a.DisplayName.isEmpty())
                a.DisplayName = QStringLiteral("Vedlegg %1").arg(a.Index);
            break;
        case TAttachMethod::amByReference:
        case TAttachMethod::amByRefResolve:
        case TAttachMethod::amByRefOnly:
            a.PathName = TextProperty(at, 0x370D);
            if (a.PathName.isEmpty())
                a.PathName = TextProperty(at, 0x3708);
            a.DisplayName = a.PathName.isEmpty() ? QStringLiteral("Fil referanse %1").arg(a.Index) : a.PathName;
            a.Size = attachSize;
            break;
        case TAttachMethod::amEmbeddedMessage: {
            // An embedded message is a storage of its own, so a plain stream under this name
            // counts as unreadable. At depth 8 it is only listed, while a message at depth 7 still
            // has its child read as level 8.
            GObjectPtr<GsfInput> inner(libgsf::gsf_infile_child_by_name(at, PropertyName(0x3701, 0x000D).toLatin1().constData()));
            if (inner && IsA(libgsf::gsf_infile_get_type(), inner.get()) && depth >= kMaxMessageDepth) {
                a.DisplayName = TooDeepName();
            } else if (inner && IsA(libgsf::gsf_infile_get_type(), inner.get())) {
                a.Message = std::make_shared<TMailMessage>(FromMsg(GSF_INFILE(inner.get()), true, depth + 1));
                a.DisplayName = a.Message->Subject;
                a.Size = attachSize > 0 ? attachSize : LongProperty(GSF_INFILE(inner.get()), 0x0E08, 24, 0);
                if (a.DisplayName.isEmpty())
                    a.DisplayName = QStringLiteral("Innebygd melding %1").arg(a.Index);
            } else {
                a.DisplayName = QStringLiteral("Klarte ikke å åpne vedlegg");
            }
            a.FileName = a.DisplayName + QStringLiteral(".msg");
            break;
        }
        case TAttachMethod::amOle:
            a.DisplayName = QStringLiteral("OLE objekt");
            break;
        default:
            a.DisplayName = QStringLiteral("Ukjent vedlegg");
            break;
        }
        // Only the embedded branch has set a file name by now. The others take the display name,
        // which for a reference is the whole path when one is stored.
        if (a.FileName.isEmpty())
            a.FileName = a.DisplayName;
        m.Attachments << a;
    }
    Q_UNUSED(embedded);
    return m;
}

TMailMessage ReadMsg(const QByteArray& content, const QString& name)
{
    // FALSE leaves the memory with content: the stream reads straight from its bytes, which have
    // to stay alive and unchanged until FromMsg has finished.
    GObjectPtr<GsfInput> input(libgsf::gsf_input_memory_new(reinterpret_cast<const guint8*>(content.constData()),
                                                    gsf_off_t(content.size()), FALSE));
    GError* error = nullptr;
    GObjectPtr<GsfInfile> ole(libgsf::gsf_infile_msole_new(input.get(), &error));
    if (!ole) {
        const QString reason = error ? QString::fromUtf8(error->message) : QString();
        if (error)
            g_error_free(error);
        throw Exception(QStringLiteral("Klarte ikke å lese meldingen %1: %2").arg(name, reason));
    }
    TMailMessage m = FromMsg(ole.get(), false, 0);
    m.FileContent = content;
    m.FileExtension = QStringLiteral(".msg");
    return m;
}

// The size is rounded up, so a file just over the limit does not read as equal to it: 52428801
// bytes give (52428801 + 1048575) / 1048576 = 51 MB against 50 MB.
QString TooLarge(const QString& name, qint64 size)
{
    return QStringLiteral("Klarte ikke å lese meldingen %1: filen er på %2 MB, og en melding kan være på høyst %3 MB")
        .arg(name)
        .arg((size + 1048575) / 1048576)
        .arg(kMaxMailFileSize / 1048576);
}

} // namespace

TMailMessage ReadMailBytes(const QByteArray& content, const QString& nameForMessages)
{
    if (content.size() > kMaxMailFileSize)
        throw Exception(TooLarge(nameForMessages, content.size()));
    InitLibraries();
    static const QByteArray compoundSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (content.startsWith(compoundSignature))
        return ReadMsg(content, nameForMessages);
    // An Internet message begins with a header line "Name: value".
    const qsizetype colon = content.indexOf(':');
    // The first colon has to come after at least one character and before the first line end.
    // "Subject: Hei" passes with its colon at 7; a line "Hei" followed by "A: b" has the colon at
    // 5, behind the line end at 3, and is refused. Without a line end the colon is enough.
    const qsizetype lineEnd = content.indexOf('\n');
    if (content.isEmpty() || colon <= 0 || (lineEnd >= 0 && colon > lineEnd))
        throw Exception(QStringLiteral("Klarte ikke å lese meldingen %1: ikke en e-postmelding").arg(nameForMessages));
    return ReadEml(content, nameForMessages);
}

TMailMessage ReadMailFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å lese meldingen %1: %2").arg(fileName, f.errorString()));
    // Measured before anything is read: a large file is refused without filling the memory.
    if (f.size() > kMaxMailFileSize)
        throw Exception(TooLarge(fileName, f.size()));
    // The one byte above the limit lets ReadMailBytes notice a file that grew after it was
    // measured; reading exactly the limit would cut it silently.
    return ReadMailBytes(f.read(kMaxMailFileSize + 1), fileName);
}

QByteArray NewMailDraft(const QString& recipient, const QString& subject, const QString& body)
{
    InitLibraries();
    GObjectPtr<GMimeMessage> message(libgmime::g_mime_message_new(TRUE));
    if (!recipient.trimmed().isEmpty())
        libgmime::g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_TO, nullptr, recipient.trimmed().toUtf8().constData());
    libgmime::g_mime_message_set_subject(message.get(), subject.toUtf8().constData(), "utf-8");
    // Mail programs that know this header open the file as a draft to edit and send, not as a
    // received mail.
    libgmime::g_mime_object_set_header(GMIME_OBJECT(message.get()), "X-Unsent", "1", nullptr);
    GObjectPtr<GMimeTextPart> text(libgmime::g_mime_text_part_new_with_subtype("plain"));
    libgmime::g_mime_text_part_set_text(text.get(), body.toUtf8().constData());
    libgmime::g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(text.get()));
    return MessageBytes(message.get());
}

QString CutBody(const QString& body)
{
    // Whole chunks are read until the total passes the limit.
    const qsizetype bytes = body.size() * 2;
    // Counted in bytes, two per QChar. The sum runs 65536, 131072, 196608, 262144 and stops there,
    // being above 262143. A body of 200,000 characters has 400,000 bytes and is cut to 262144 / 2
    // = 131,072 characters; one of exactly 131,072 is returned whole.
    qsizetype read = 0;
    while (read < bytes && read <= kBodyLimit)
        read += kBodyChunk;
    return read >= bytes ? body : body.left(read / 2);
}

QString AttachmentSizeText(qint64 size)
{
    // The bounds are exclusive and the division drops the remainder: 1024 gives "1024 bytes",
    // 1048576 gives "1024Kb" and 1048577 gives "1Mb".
    if (size > 1048576)
        return QStringLiteral("%1Mb").arg(size / 1048576);
    if (size > 1024)
        return QStringLiteral("%1Kb").arg(size / 1024);
    if (size < 1)
        return QString();
    return QStringLiteral("%1 bytes").arg(size);
}

QString MessageSaveName(const QString& subject)
{
    QString name = subject;
    for (QChar c : {QLatin1Char('*'), QLatin1Char('/'), QLatin1Char(':'), QLatin1Char('?'), QLatin1Char('\\')})
        name.replace(c, QLatin1Char(' '));
    return name.trimmed().isEmpty() ? QStringLiteral("Melding") : name;
}

} // namespace ostrel::archive
