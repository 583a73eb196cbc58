/*
 * Finds the version section in an ELF file and decodes it into a translation, thirteen fixed words
 * and a table of strings. ReadBlockFromFile walks the section table and returns raw bytes, or
 * nothing on failure; Parse then checks and splits them, and throws when they do not hold
 * together. The constructor and FromBlock are the two ways in, and both run Parse before handing
 * out an object, so the getters only read fields already filled. ProgramFileVersion applies this
 * to the running program.
 */
#include "core/verinfo.h"
#include "core/verinfoblock.h"
#include "core/applicationpath.h"

#include <QFile>
#include <cstring>
#include <elf.h>

namespace {

// Reads little-endian whatever the host. The casts to unsigned keep a byte such as 0xF0 from being
// sign-extended into the high half. The caller must make sure that the bytes are there.
std::uint16_t rd16(const QByteArray& b, qsizetype at)
{
    return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

std::uint32_t rd32(const QByteArray& b, qsizetype at)
{
    return std::uint32_t(rd16(b, at)) | (std::uint32_t(rd16(b, at + 2)) << 16);
}

QString versionText(std::uint32_t ms, std::uint32_t ls)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
}

// One body for 32-bit and 64-bit files, whose headers have the same field names but different
// sizes. The caller has checked that head covers an Ehdr and that the file is little-endian.
template <typename Ehdr, typename Shdr>
QByteArray findSection(QFile& f, const QByteArray& head)
{
    Ehdr eh;
    // Copied out rather than cast, as the bytes of a QByteArray need not be aligned for the
    // struct.
    std::memcpy(&eh, head.constData(), sizeof eh);
    // Refuses a file without a section table, with entries of another size, or with a name table
    // index outside the table; section() below relies on this and on the full read of the table.
    if (eh.e_shoff == 0 || eh.e_shentsize != sizeof(Shdr) || eh.e_shstrndx >= eh.e_shnum)
        return {};
    if (!f.seek(qint64(eh.e_shoff)))
        return {};
    const QByteArray table = f.read(qint64(eh.e_shnum) * qint64(sizeof(Shdr)));
    if (table.size() != qsizetype(eh.e_shnum) * qsizetype(sizeof(Shdr)))
        return {};
    auto section = [&](int i) {
        Shdr sh;
        std::memcpy(&sh, table.constData() + qsizetype(i) * qsizetype(sizeof(Shdr)), sizeof sh);
        return sh;
    };
    const Shdr strtab = section(eh.e_shstrndx);
    if (!f.seek(qint64(strtab.sh_offset)))
        return {};
    const QByteArray names = f.read(qint64(strtab.sh_size));
    const QByteArray wanted(OSTREL_VERINFO_SECTION);
    for (int i = 0; i < eh.e_shnum; ++i) {
        const Shdr sh = section(i);
        // The name offset must lie inside the name table, and a NOBITS section has no bytes in the
        // file to read.
        if (sh.sh_name >= std::uint64_t(names.size()) || sh.sh_type == SHT_NOBITS)
            continue;
        // Builds the name up to its zero byte. QByteArray keeps a zero after its data, so an
        // unterminated last name still ends there.
        if (QByteArray(names.constData() + sh.sh_name) != wanted)
            continue;
        if (!f.seek(qint64(sh.sh_offset)))
            return {};
        return f.read(qint64(sh.sh_size));
    }
    return {};
}

} // namespace

QByteArray TVerInfoRes::ReadBlockFromFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(sizeof(Elf64_Ehdr));
    // The read asks for the larger 64-bit header, but a small 32-bit file may hold less, so the
    // shorter length is enough here and the 64-bit branch checks again for its own.
    if (head.size() < qsizetype(sizeof(Elf32_Ehdr)) || std::memcmp(head.constData(), ELFMAG, SELFMAG) != 0)
        return {};
    if (head[EI_DATA] != ELFDATA2LSB)
        return {};
    if (head[EI_CLASS] == ELFCLASS64 && head.size() >= qsizetype(sizeof(Elf64_Ehdr)))
        return findSection<Elf64_Ehdr, Elf64_Shdr>(f, head);
    if (head[EI_CLASS] == ELFCLASS32)
        return findSection<Elf32_Ehdr, Elf32_Shdr>(f, head);
    return {};
}

TVerInfoRes::TVerInfoRes(const QString& aFileName)
{
    FFileName = aFileName;
    // An unreadable file, a file that is not ELF and one without the section all give an empty
    // block, and so the same exception.
    const QByteArray block = ReadBlockFromFile(aFileName);
    if (block.isEmpty())
        throw ENoVerInfoError(QStringLiteral("No Version Info Available."));
    Parse(block);
}

TVerInfoRes TVerInfoRes::FromBlock(const QByteArray& block)
{
    TVerInfoRes r;
    if (block.isEmpty())
        throw ENoVerInfoError(QStringLiteral("No Version Info Available."));
    r.Parse(block);
    return r;
}

void TVerInfoRes::Parse(const QByteArray& block)
{
    using namespace ostrel::verinfo;
    const qsizetype headLen = qsizetype(kMagic.size()) + 4;
    if (block.size() < headLen || !block.startsWith(QByteArray(kMagic.data(), qsizetype(kMagic.size()))))
        throw EVerInfoError(QStringLiteral("Cannot obtain version info."));
    // The length after the magic counts only the records. Bytes beyond end are ignored, while a
    // block shorter than it claims is refused.
    const qsizetype end = headLen + qsizetype(rd32(block, qsizetype(kMagic.size())));
    if (end > block.size())
        throw EVerInfoError(QStringLiteral("Cannot obtain version info."));
    FBlock = block.left(end);

    bool haveTranslation = false;
    QByteArray fixed;
    QList<QPair<QByteArray, QByteArray>> strings;
    qsizetype pos = headLen;
    // Each record has an eight-byte head, with the type at 0 and the data length at 4, followed by
    // the data. Fewer than eight bytes left over end the loop quietly.
    while (pos + 8 <= end) {
        const std::uint16_t type = rd16(block, pos);
        const std::uint32_t len = rd32(block, pos + 4);
        pos += 8;
        if (pos + qsizetype(len) > end)
            throw EVerInfoError(QStringLiteral("Cannot obtain version info."));
        const QByteArray data = block.mid(pos, qsizetype(len));
        // The bound check above uses the bare length and the step uses padded(len), so the last
        // record may end at the block's end without its padding. Records of other types are
        // stepped over in the same way.
        pos += qsizetype(padded(len));
        if (type == kRecFixed) {
            // A later fixed record replaces an earlier one, whereas for the translation the first
            // one counts.
            fixed = data;
        } else if (type == kRecTranslation && data.size() >= 4 && !haveTranslation) {
            FLanguage = rd16(data, 0);
            FCodePage = rd16(data, 2);
            haveTranslation = true;
        } else if (type == kRecString) {
            // A string record is key, zero byte, value. One closing zero is cut from the value; a
            // record without any zero is skipped and does not fail the block.
            const qsizetype zero = data.indexOf('\0');
            if (zero < 0)
                continue;
            QByteArray value = data.mid(zero + 1);
            if (value.endsWith('\0'))
                value.chop(1);
            FStrings.insert(QString::fromUtf8(data.left(zero)), QString::fromUtf8(value));
        }
    }
    // Checked before the fixed part, so a block lacking both reports the missing language.
    if (!haveTranslation)
        throw EVerInfoError(QStringLiteral("No language info."));
    if (fixed.size() < qsizetype(kFixedSize))
        throw eNoFixeVerInfo(QStringLiteral("No fixed file info"));
    for (int i = 0; i < 13; ++i)
        FFixed[i] = rd32(fixed, qsizetype(i) * 4);

    // Word 6 is the mask of flags that are valid: flags 3 with mask 1 leave only "Debug". The
    // order of kFlags is the order of the list that callers see.
    const std::uint32_t flags = FFixed[7] & FFixed[6];
    static const struct {
        std::uint32_t bit;
        const char* text;
    } kFlags[] = {{2, "Pre-release"}, {8, "Private build"}, {32, "Special build"}, {1, "Debug"}};
    for (const auto& f : kFlags)
        if (flags & f.bit)
            FFileFlags << QString::fromLatin1(f.text);
}

QString TVerInfoRes::QueryString(const QString& path) const
{
    return FStrings.value(path);
}

QString TVerInfoRes::GetUserDefKeyString(const QString& aKey) const
{
    // Must match the stored key exactly, in lowercase hex with four digits each: language 0x0409
    // and code page 0x04B0 give "\StringFileInfo\040904b0\" and the key. A key that is not there
    // gives empty text.
    const QString path = QStringLiteral("\\StringFileInfo\\%1%2\\%3")
                             .arg(FLanguage, 4, 16, QLatin1Char('0'))
                             .arg(FCodePage, 4, 16, QLatin1Char('0'))
                             .arg(aKey);
    return QueryString(path);
}

QString TVerInfoRes::GetPreDefKeyString(TVerInfoType aVerKind) const
{
    // Indexed by the enum's value, so the names must stay in the order of TVerInfoType, and a new
    // enumerator needs its name at the same place.
    static const char* const kKeys[] = {"CompanyName",      "FileDescription",  "FileVersion",
                                        "InternalName",     "LegalCopyright",   "LegalTrademarks",
                                        "OriginalFilename", "ProductName",      "ProductVersion",
                                        "Comments"};
    return GetUserDefKeyString(QString::fromLatin1(kKeys[int(aVerKind)]));
}

QString TVerInfoRes::FileVersion() const { return versionText(FFixed[2], FFixed[3]); }

QString TVerInfoRes::ProductVersion() const { return versionText(FFixed[4], FFixed[5]); }

QString TVerInfoRes::FileOS() const
{
    // Compares the whole word, so a combination without a case of its own, such as 0x10002, is
    // "Unknown".
    switch (FFixed[8]) {
    case 0x1: return QStringLiteral("Designed for 16-bit Windows");
    case 0x2: return QStringLiteral("Designed for 16-bit PM");
    case 0x3: return QStringLiteral("Designed for 32-bit PM");
    case 0x4: return QStringLiteral("Designed for 32-bit Windows");
    case 0x10000: return QStringLiteral("Designed for MS-DOS");
    case 0x10001: return QStringLiteral("Designed for 16-bit Windows, running on MS-DOS");
    case 0x10004: return QStringLiteral("Designed for Win32 API, running on MS-DOS");
    case 0x20000: return QStringLiteral("Designed for 16-bit OS/2");
    case 0x20002: return QStringLiteral("Designed for 16-bit PM, running on 16-bit OS/2");
    case 0x30000: return QStringLiteral("Designed for 32-bit OS/2");
    case 0x30003: return QStringLiteral("Designed for 32-bit PM, running on 32-bit OS/2");
    case 0x40000: return QStringLiteral("Designed for Windows NT");
    case 0x40004: return QStringLiteral("Designed for Win32 API, running on Windows/NT");
    default: return QStringLiteral("Unknown");
    }
}

QString ProgramFileVersion()
{
    try {
        // Opens and parses the program file on each call. The three version exceptions derive from
        // Exception, so the catch covers them all.
        return TVerInfoRes(GetExeName()).FileVersion();
    } catch (const Exception&) {
        return QStringLiteral(OSTREL_VERSION_STRING);
    }
}
