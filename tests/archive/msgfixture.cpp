/*
 * Builds Outlook message files in memory, so tests can feed the reader known input without stored
 * samples. A spec is walked recursively: each message becomes a storage holding a property stream,
 * text streams and one child storage per recipient and attachment. An embedded message is written
 * by the same routine one level down, with a shorter property header. Every child is closed and
 * released before its parent, and the finished bytes are copied out last.
 */
#include "msgfixture.h"

#include <QtEndian>

#undef signals
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-utils.h>

namespace {

// Creates, fills and closes one stream under dir. The child is released here, so the caller keeps
// ownership of dir alone.
void Stream(GsfOutfile* dir, const QString& name, const QByteArray& data)
{
    GsfOutput* s = gsf_outfile_new_child(dir, name.toLatin1().constData(), FALSE);
    gsf_output_write(s, size_t(data.size()), reinterpret_cast<const guint8*>(data.constData()));
    gsf_output_close(s);
    g_object_unref(s);
}

// Pads id and type to four hex digits each: 0x0037 with 0x001F gives __substg1.0_0037001F. The
// upper-casing covers the digits and not the prefix.
QString Name(quint16 id, quint16 type)
{
    return QStringLiteral("__substg1.0_") + QStringLiteral("%1%2").arg(id, 4, 16, QLatin1Char('0')).arg(type, 4, 16, QLatin1Char('0')).toUpper();
}

void Text(GsfOutfile* dir, quint16 id, const QString& text, bool unicode)
{
    // A null text leaves the property out altogether, while an empty but non-null one still gets a
    // stream of zero bytes.
    if (text.isNull())
        return;
    // The type in the stream name must match the encoding: 001F for UTF-16 in host byte order,
    // 001E for 8-bit text. No terminator is written.
    if (unicode)
        Stream(dir, Name(id, 0x001F), QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
    else
        Stream(dir, Name(id, 0x001E), text.toLatin1());
}

// Returns a zeroed header followed by one 16-byte entry per number: tag, flags, value and four
// unused bytes. For {0x3705, 5} the tag is 0x37050003, stored as 03 00 05 37.
QByteArray Props(int header, const QList<QPair<quint16, qint32>>& longs)
{
    QByteArray p(header, '\0');
    for (const auto& l : longs) {
        char entry[16] = {};
        qToLittleEndian<quint32>((quint32(l.first) << 16) | 0x0003, entry);
        qToLittleEndian<quint32>(6, entry + 4);
        qToLittleEndian<qint32>(l.second, entry + 8);
        p.append(entry, 16);
    }
    return p;
}

// The header length depends on where the storage sits: 32 bytes for the outermost message, 24 for
// an embedded one, 8 for recipients and attachments.
void Write(GsfOutfile* dir, const TMsgSpec& m, int header)
{
    Stream(dir, QStringLiteral("__properties_version1.0"), Props(header, {}));
    Text(dir, 0x0037, m.Subject, m.Unicode);
    Text(dir, 0x0C1A, m.SenderName, m.Unicode);
    Text(dir, 0x0C1F, m.SenderAddress, m.Unicode);
    Text(dir, 0x1000, m.Body, m.Unicode);
    for (int i = 0; i < m.Recipients.size(); ++i) {
        GsfOutfile* r = GSF_OUTFILE(gsf_outfile_new_child(
            dir, (QStringLiteral("__recip_version1.0_#") + QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0')).toUpper()).toLatin1().constData(), TRUE));
        Stream(r, QStringLiteral("__properties_version1.0"), Props(8, {}));
        Text(r, 0x3001, m.Recipients[i].first, m.Unicode);
        Text(r, 0x39FE, m.Recipients[i].second, m.Unicode);
        gsf_output_close(GSF_OUTPUT(r));
        g_object_unref(r);
    }
    for (int i = 0; i < m.Attachments.size(); ++i) {
        const auto& a = m.Attachments[i];
        const QString name = QStringLiteral("__attach_version1.0_#") + QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0')).toUpper();
        GsfOutfile* at = GSF_OUTFILE(gsf_outfile_new_child(dir, name.toLatin1().constData(), TRUE));
        // An embedded message is a storage of type 000D under the attachment, and the attachment
        // method is 5 instead of 1. Its Name and Data are not used.
        if (a.Embedded) {
            Stream(at, QStringLiteral("__properties_version1.0"), Props(8, {{0x3705, 5}}));
            GsfOutfile* inner = GSF_OUTFILE(gsf_outfile_new_child(at, Name(0x3701, 0x000D).toLatin1().constData(), TRUE));
            Write(inner, *a.Embedded, 24);
            gsf_output_close(GSF_OUTPUT(inner));
            g_object_unref(inner);
        } else {
            Stream(at, QStringLiteral("__properties_version1.0"), Props(8, {{0x3705, 1}, {0x0E20, qint32(a.Data.size())}}));
            Text(at, 0x3707, a.Name, true);
            Stream(at, Name(0x3701, 0x0102), a.Data);
        }
        gsf_output_close(GSF_OUTPUT(at));
        g_object_unref(at);
    }
}

} // namespace

QByteArray BuildMsg(const TMsgSpec& spec)
{
    gsf_init();
    GsfOutput* mem = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(mem);
    Write(ole, spec, 32);
    // Closing the compound file completes it in the memory output, so this must come before the
    // bytes are read.
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    // The constructor copies the bytes, which is needed because the buffer belongs to mem and goes
    // away with it.
    const QByteArray data(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(mem))),
                          qsizetype(gsf_output_size(mem)));
    g_object_unref(mem);
    return data;
}
