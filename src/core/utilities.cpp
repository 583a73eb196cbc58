/*
 * Free functions for check digits and barcode text, folders and files, text conversion, pattern
 * checks, a reversible byte scrambler and short queries to the database server. The one piece of
 * changeable state kept between calls is the handler behind ShellOpen, guarded by a mutex. The
 * database functions all run through runProbe, which raises on a closed connection or a failed
 * query; those wanting a single value use firstValue, where a missing row becomes a null value
 * that each caller interprets for itself.
 */
#include "core/utilities.h"
#include "core/dberror.h"
#include "core/applicationpath.h"
#include "core/exception.h"
#include "core/pgquery.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace {

// Folder names are handed out with a closing slash, so that callers can append a file name
// directly.
QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The extension from the last "." on, upper-cased; empty when there is none.
QString upperExtension(const QString& fileName)
{
    // The dot is part of the result: "a.b.jpg" gives ".JPG".
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot).toUpper();
}

// Keeps the characters the test accepts, in their order. The test sees single UTF-16 units, so a
// character outside the basic plane arrives as two halves.
QString filterChars(const QString& text, const std::function<bool(char16_t)>& keep)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        if (keep(ch.unicode()))
            result += ch;
    }
    return result;
}

// Valid for '0' to '9' only; callers check the character first.
int digitValue(QChar ch)
{
    return ch.unicode() - u'0';
}

// Weights 3 and 1 alternating from the last digit; for twelve digits that is 1 and 3 from
// the first, as EAN-13 has it.
int gs1CheckDigitOf(const QString& digits)
{
    int sum = 0;
    // w runs 3, 1, 3, 1 since 4 - w swaps the two. For 400638133393 the weighted sum is 89, and 10
    // - 9 gives the check digit 1.
    for (qsizetype i = digits.size() - 1, w = 3; i >= 0; --i, w = 4 - w)
        sum += digitValue(digits.at(i)) * int(w);
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return (10 - sum % 10) % 10;
}

int ean13CheckDigitOf12(const QString& digits)
{
    return gs1CheckDigitOf(digits.left(12));
}

// Guards gShellOpen, which may be set and read from different threads.
QMutex gShellMutex;
std::function<bool(const QString&)> gShellOpen;

} // namespace

// ---------------------------------------------------------------- check digits, barcodes

QString GetMod10CheckDigit(const QString& Digits)
{
    // Starting at the right, every second digit is doubled, the last one included. "1234567" gives
    // 5+6+1+4+6+2+2 = 26 and so the check digit 4. Other characters are skipped without disturbing
    // the alternation, so spaces or hyphens in a number do no harm.
    int sum = 0;
    bool doubled = true;
    for (qsizetype i = Digits.size() - 1; i >= 0; --i) {
        if (!IsDigitChar(Digits.at(i)))
            continue;
        int d = digitValue(Digits.at(i));
        if (doubled) {
            d *= 2;
            if (d >= 10)
                d -= 9; // digit sum of 10..18
        }
        sum += d;
        doubled = !doubled;
    }
    return QString::number((10 - sum % 10) % 10);
}

QString GetMod11CheckDigit(const QString& Digits)
{
    // Weights run 2 to 7 from the right and start over. "12345" gives 10+12+12+10+6 = 50,
    // remainder 6, check digit 5. Unlike the modulus 10 routine this one refuses any character
    // that is not a digit.
    int sum = 0;
    int weight = 2;
    for (qsizetype i = Digits.size() - 1; i >= 0; --i) {
        if (!IsDigitChar(Digits.at(i)))
            throw Exception(QStringLiteral("'%1' er ikke en gyldig heltallsverdi").arg(Digits.at(i)));
        sum += digitValue(Digits.at(i)) * weight;
        weight = weight == 7 ? 2 : weight + 1;
    }
    const int r = sum % 11;
    if (r == 0)
        return QStringLiteral("0");
    // Remainder 1 would need the check digit 10, which is not a single digit, so "-" stands for
    // it. "6" is such a number: 6 * 2 = 12.
    if (r == 1)
        return QStringLiteral("-");
    return QString::number(11 - r);
}

// Takes a full 13-character code but computes from the first twelve; the thirteenth is not looked
// at, so the caller can compare it with the result. -1 means that no digit could be computed.
int GetEan13CheckDigit(const QString& Code)
{
    if (Code.size() != 13 || !IsNumeric(Code.left(12)))
        return -1;
    return ean13CheckDigitOf12(Code);
}

int GetGs1CheckDigit(const QString& Digits)
{
    // Empty text must be refused here, since its sum of 0 would otherwise yield the check digit 0.
    if (!IsDigitsOnly(Digits))
        return -1;
    return gs1CheckDigitOf(Digits);
}

// Turns the digits into the characters of a barcode font. Twelve digits get their check digit
// added; with thirteen the last must equal the computed one, or the call raises.
QString Ean13BarcodeText(const QString& Digits)
{
    if (!IsNumeric(Digits))
        throw Exception(QStringLiteral("Parameteren til EAN13 må være numerisk (%1)").arg(Digits));
    QString code = Digits;
    // -1 means no check digit was given, which keeps it apart from a given 0.
    int given = -1;
    if (code.size() == 13) {
        given = digitValue(code.at(12));
        code.truncate(12);
    }
    if (code.size() != 12)
        throw Exception(QStringLiteral("Du må oppgi 12 eller 13 siffer"));
    const int check = ean13CheckDigitOf12(code);
    if (given >= 0 && given != check)
        throw Exception(QStringLiteral("Det er oppgitt feil sjekksiffer (%1)").arg(given));
    code += QChar(u'0' + check);

    // The first digit is not drawn as bars; it chooses the A/B parity of the left half.
    static const char* const parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                           "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
    // 4006381333931 starts with 4, so it opens with "U" and uses parity ABAABB. The left digits
    // 006381 become "0a63ib", the right ones 333931 become "DDDJDB", and the whole text is
    // "U(0a63ib-DDDJDB(".
    const int first = digitValue(code.at(0));
    QString text;
    text += QLatin1Char("QRSTUVWXYZ"[first]);
    text += QLatin1Char('(');
    for (int i = 1; i <= 6; ++i) {
        const int d = digitValue(code.at(i));
        text += QLatin1Char(parity[first][i - 1] == 'A' ? "0123456789"[d] : "abcdefghij"[d]);
    }
    text += QLatin1Char('-');
    // The right half uses one character set throughout, and its last character is the check digit.
    for (int i = 7; i <= 12; ++i)
        text += QLatin1Char("ABCDEFGHIJ"[digitValue(code.at(i))]);
    text += QLatin1Char('(');
    return text;
}

bool IsDigitChar(QChar Ch)
{
    return Ch >= QLatin1Char('0') && Ch <= QLatin1Char('9');
}

// True for empty text as well, because all_of finds nothing to object to; IsDigitsOnly is the test
// that also demands a digit.
bool IsNumeric(const QString& Text)
{
    return std::all_of(Text.cbegin(), Text.cend(), IsDigitChar);
}

bool IsDigitsOnly(const QString& Text)
{
    return !Text.isEmpty() && IsNumeric(Text);
}

// "00" is the GS1 identifier in front of an 18-digit SSCC. It is removed only at the full length
// of 20, so an SSCC that itself begins with "00" is left whole.
QString StripSsccPrefix(const QString& Code)
{
    if (Code.size() == 20 && Code.startsWith(QStringLiteral("00")))
        return Code.right(18);
    return Code;
}

// ---------------------------------------------------------------- folders and files

QString GetKnownFolder(QStandardPaths::StandardLocation FolderId)
{
    const QString folder = QStandardPaths::writableLocation(FolderId);
    // A folder that is unknown or does not exist is replaced by the program's own folder; it is
    // not created.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return GetApplicationFolder();
    return withSlash(folder);
}

QString GetDocumentsFolder()
{
    return GetKnownFolder(QStandardPaths::DocumentsLocation);
}

QString GetTempFolder()
{
    const QString folder = QDir::tempPath();
    // No fallback here, unlike GetKnownFolder: without a temporary folder the call raises.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw Exception(QStringLiteral("Klarer ikke å finne katalogen for temporære filer"));
    return withSlash(folder);
}

QString GetUniqueExportFileName(const QString& Extension)
{
    const QString folder = GetDocumentsFolder();
    const QString ext = Extension.startsWith(QLatin1Char('.')) ? Extension : QLatin1Char('.') + Extension;
    // Counts up from OST0 to the first name not in use. Nothing is created, so a second call
    // returns the same name until the caller has written the file. "csv" and ".csv" give the same
    // result.
    for (int n = 0;; ++n) {
        const QString name = folder + QStringLiteral("OST") + QString::number(n) + ext;
        if (!QFileInfo::exists(name))
            return name;
    }
}

qint64 GetFileSize(const QString& FileName)
{
    QFile file(FileName);
    // -1 means the file could not be opened for reading; an empty file gives 0.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

QString GetThumbnailPath(const QString& PictureFile)
{
    const QFileInfo picture(PictureFile);
    const QString thumbFolder = withSlash(picture.path()) + QStringLiteral("thumb/");
    // The picture's own name is tried first. After that "a.gif" looks for "thumb/a.jpg", and any
    // other type, such as "a.jpg", for "thumb/a.gif". Empty text means that neither exists.
    const QString same = thumbFolder + picture.fileName();
    if (QFileInfo::exists(same))
        return same;
    const QString name = picture.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const bool isGif = upperExtension(name) == QStringLiteral(".GIF");
    const QString other = thumbFolder + base + (isGif ? QStringLiteral(".jpg") : QStringLiteral(".gif"));
    if (QFileInfo::exists(other))
        return other;
    return QString();
}

QString PictureFolder(const QString& BildeSti, bool BildeStiErKomplett, int PictureId)
{
    if (BildeSti.isEmpty())
        return QString();
    QString folder = IncludeTrailingSeparator(BildeSti, true);
    // Unless the path is complete, pictures are spread over numbered subfolders by whole division:
    // ids 0 to 254 lie in 0, id 255 in 1 and id 600 in 2. Files already stored depend on this
    // number.
    if (!BildeStiErKomplett)
        folder += QString::number(PictureId / 255) + QLatin1Char('/');
    return folder;
}

int CountPictureFiles(const QString& Folder)
{
    static const QStringList pictureExtensions = {QStringLiteral(".BMP"), QStringLiteral(".JPG"),
                                                  QStringLiteral(".GIF"), QStringLiteral(".JPEG")};
    const QStringList entries =
        QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Extensions are compared in upper case, so "a.jpg" and "A.JPG" both count.
    return static_cast<int>(std::count_if(entries.cbegin(), entries.cend(), [](const QString& entry) {
        return pictureExtensions.contains(upperExtension(entry));
    }));
}

QString IncludeTrailingSeparator(const QString& Path, bool ForwardSlash)
{
    // Empty text stays empty; adding a separator would turn "no path" into the root folder.
    if (Path.isEmpty())
        return Path;
    const QChar separator = ForwardSlash ? QLatin1Char('/') : QLatin1Char('\\');
    QString result = Path;
    // Both kinds of slash become the wanted one, so a mixed path such as "a\b/c" comes out uniform
    // before its end is examined.
    result.replace(QLatin1Char('/'), separator).replace(QLatin1Char('\\'), separator);
    if (!result.endsWith(separator))
        result += separator;
    return result;
}

QString FilterPathChars(const QString& Text)
{
    return filterChars(Text, [](char16_t c) {
        // The range up to ':' takes in the digits and the colon that follows '9'. The range from
        // 'A' also covers the backslash, which lies between 'Z' and 'a', while the forward slash
        // falls outside both ranges and is removed.
        return c == u' ' || c == u'$' || c == u'-' || c == u'.' || (c >= u'0' && c <= u':') ||
               (c >= u'A' && c <= 0xE5);
    });
}

QString RemoveInvalidFileNameChars(const QString& Text)
{
    return filterChars(Text, [](char16_t c) {
        // Drops control characters as well as the nine listed ones; what remains is joined without
        // a substitute, so "a:b" becomes "ab".
        return c >= 32 && !QStringView(u"\"*/:<>?\\|").contains(QChar(c));
    });
}

QString KeepNameChars(const QString& Text)
{
    return filterChars(Text, [](char16_t c) {
        // Letters are A to Z in either case only, so Norwegian letters are dropped too.
        return c == u'-' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
               (c >= u'a' && c <= u'z');
    });
}

bool ShellOpen(const QString& FileName)
{
    std::function<bool(const QString&)> handler;
    {
        // The handler is copied under the lock and called after its release. A handler that itself
        // calls SetShellOpenHandler would otherwise block on the mutex.
        QMutexLocker lock(&gShellMutex);
        handler = gShellOpen;
    }
    if (handler)
        return handler(FileName);
    // True means that xdg-open was started, not that the file was shown.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {FileName});
}

// An empty function removes the handler, and ShellOpen goes back to xdg-open.
void SetShellOpenHandler(std::function<bool(const QString&)> handler)
{
    QMutexLocker lock(&gShellMutex);
    gShellOpen = std::move(handler);
}

QStringList GetChangeLog()
{
    QFile resource(QStringLiteral(":/TEXT/change_log"));
    if (!resource.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Finner ikke endringsloggen i programmet"));
    // Text that ends in a line break leaves an empty element after the split: "a\nb\n" gives "a",
    // "b" and "". Only that last one is removed; empty lines inside the log stay.
    QStringList lines = QString::fromUtf8(resource.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    return lines;
}

void ShowChangeLog()
{
    const QStringList lines = GetChangeLog();
    const QString fileName = GetTempFolder() + QStringLiteral("Endringslogg.txt");
    QFile file(fileName);
    // The file has a fixed name and is overwritten at each call.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw Exception(QStringLiteral("Kan ikke skrive %1: %2").arg(fileName, file.errorString()));
    for (const QString& line : lines)
        file.write(line.toUtf8() + '\n');
    // Closing writes out what is still buffered, so it has to come before another program opens
    // the file.
    file.close();
    if (!ShellOpen(fileName))
        throw Exception(QStringLiteral("Kan ikke åpne %1").arg(fileName));
}

void RestartProgram()
{
    const QString program = GetExeName();
    // The new process is started first. If that fails the exception leaves this one running. The
    // new process gets no command-line arguments.
    if (!QProcess::startDetached(program, {}))
        throw Exception(QStringLiteral("Kan ikke starte %1 på nytt").arg(program));
    QCoreApplication::quit();
}

// ---------------------------------------------------------------- text and dates

QString PadText(const QString& Text, QChar PadChar, int Length, bool Truncate, Qt::Alignment Alignment)
{
    if (Length < 0)
        return QString();
    // Right alignment puts the padding in front: "7" padded with '0' to 3 gives "007". Any other
    // alignment pads at the end. Text longer than Length comes back whole unless Truncate is set.
    QString result = Alignment.testFlag(Qt::AlignRight) ? Text.rightJustified(Length, PadChar)
                                                        : Text.leftJustified(Length, PadChar);
    // The start of the text is kept whatever the alignment: "12345" cut to 3 is "123".
    if (Truncate)
        result.truncate(Length);
    return result;
}

QString ReplaceWord(const QString& Find, const QString& Replace, const QString& Source, bool WholeWord)
{
    // An empty search text is found at every position without moving the search forward, so the
    // loop would never end.
    if (Find.isEmpty())
        return Source;
    // Positions before the start and after the end count as no word character, so a word at either
    // edge of the text can match.
    const auto isWordChar = [&Source](qsizetype i) {
        return i >= 0 && i < Source.size() &&
               (Source.at(i).isLetterOrNumber() || Source.at(i) == QLatin1Char('_'));
    };
    QString result;
    result.reserve(Source.size());
    qsizetype from = 0;
    qsizetype at = 0;
    while ((at = Source.indexOf(Find, at)) >= 0) {
        if (WholeWord && (isWordChar(at - 1) || isWordChar(at + Find.size()))) {
            // Moves one character rather than past the hit, so an overlapping hit is still found.
            // from stays put, which lets the passed-over text be copied later.
            ++at;
            continue;
        }
        // Copies the untouched text between the previous replacement and this hit.
        result += QStringView(Source).mid(from, at - from);
        result += Replace;
        at += Find.size(); // the replacement is not searched again
        from = at;
    }
    result += QStringView(Source).mid(from);
    return result;
}

QString ReplaceChar(const QString& Text, QChar FromChar, QChar ToChar)
{
    return QString(Text).replace(FromChar, ToChar);
}

QString QuoteCommaList(const QString& List)
{
    // Makes a list of SQL text literals: a,b'c becomes 'a','b''c'. Spaces around items are kept,
    // and an empty list gives one empty literal.
    QStringList items = List.split(QLatin1Char(','));
    for (QString& item : items)
        item.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + items.join(QStringLiteral("','")) + QLatin1Char('\'');
}

// The code points of 0x80 to 0x9F in Windows-1252 (0 where the code page has none).
constexpr char16_t kWindows1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                           0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QByteArray EncodeWindows1252(const QString& Text)
{
    QByteArray out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        // These code points equal their byte values in Windows-1252. A zero character is handled
        // here too and so cannot match the zeros that mark gaps in the table.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        const auto hit = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), u);
        // The position in the table gives the byte: the euro sign is first and becomes 0x80,
        // 0x201C is at position 19 and becomes 0x93. Characters outside the code page become '?',
        // one for each UTF-16 unit.
        out.append(hit != std::end(kWindows1252High) ? char(0x80 + (hit - std::begin(kWindows1252High))) : '?');
    }
    return out;
}

QString ToNorwegian7Bit(const QString& Text)
{
    // The Norwegian 7-bit set puts these letters where ASCII has brackets, braces, backslash and
    // bar. It cannot be reversed with certainty, since a "[" already in the text looks the same as
    // a converted "Æ".
    static const std::pair<char16_t, char16_t> map[] = {{u'Æ', u'['}, {u'Ø', u'\\'}, {u'Å', u']'},
                                                        {u'æ', u'{'}, {u'ø', u'|'},  {u'å', u'}'}};
    QString result = Text;
    for (const auto& [from, to] : map)
        result.replace(QChar(from), QChar(to));
    return result;
}

bool SplitAtFirstNonDigit(const QString& Text, QString& Head, QString& Tail)
{
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // Spaces count with the digits, so "12 34B" splits into "12 34" and "B", and "12 B" keeps
        // the space in Head. Without a split Head and Tail are left as they were.
        if (!IsDigitChar(Text.at(i)) && Text.at(i) != QLatin1Char(' ')) {
            Head = Text.left(i);
            Tail = Text.mid(i);
            return true;
        }
    }
    return false;
}

QString SqlDateLiteral(bool WithTime, const QDateTime& Value)
{
    // An invalid value has no usable numbers, so it raises instead of producing a malformed
    // literal.
    if (!Value.isValid())
        throw std::invalid_argument("SqlDateLiteral: invalid date");
    const QDate d = Value.date();
    // Built from the numbers, so no locale setting can change a separator.
    QString text = QStringLiteral("%1%2%3")
                       .arg(d.year(), 4, 10, QLatin1Char('0'))
                       .arg(d.month(), 2, 10, QLatin1Char('0'))
                       .arg(d.day(), 2, 10, QLatin1Char('0'));
    if (WithTime) {
        const QTime t = Value.time();
        // Each part has a fixed width: 9 hours, 5 minutes, 3 seconds and 7 milliseconds give
        // 09:05:03.007.
        text += QStringLiteral(" %1:%2:%3.%4")
                    .arg(t.hour(), 2, 10, QLatin1Char('0'))
                    .arg(t.minute(), 2, 10, QLatin1Char('0'))
                    .arg(t.second(), 2, 10, QLatin1Char('0'))
                    .arg(t.msec(), 3, 10, QLatin1Char('0'));
    }
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QDateTime DayBoundary(bool StartOfDay, const QDateTime& Value)
{
    QDateTime result = Value;
    // Only the time of day is replaced; the end of the day is the whole second 23:59:59.
    result.setTime(StartOfDay ? QTime(0, 0) : QTime(23, 59, 59));
    return result;
}

// ---------------------------------------------------------------- e-mail and patterns

bool IsValidEmail(const QString& Address)
{
    // Anchored as a whole: "$" alone would let a trailing line break through into a mail
    // header.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
        R"re(^((?>[a-zA-Z\d!#$%&'*+\-/=?^_`{|}~]+\x20*|"((?=[\x01-\x7f])[^"\\]|\\[\x01-\x7f])*"\x20*)*(?<angle><))?((?!\.)(?>\.?[a-zA-Z\d!#$%&'*+\-/=?^_`{|}~]+)+|"((?=[\x01-\x7f])[^"\\]|\\[\x01-\x7f])*")@(((?!-)[a-zA-Z\d\-]+(?<!-)\.)+[a-zA-Z]{2,}|\[(((?(?<!\[)\.)(25[0-5]|2[0-4]\d|[01]?\d?\d)){4}|[a-zA-Z\d\-]*[a-zA-Z\d]:((?=[\x01-\x7f])[^\\\[\]]|\\[\x01-\x7f])+)\])(?(angle)>)$)re")));
    return pattern.match(Address).hasMatch();
}

bool IsValidEmailList(const QString& List)
{
    // An empty part fails the address check, so an empty list or one ending in ";" is not valid.
    const QStringList parts = List.split(QLatin1Char(';'));
    return std::all_of(parts.cbegin(), parts.cend(), IsValidEmail);
}

bool RegexMatches(const QString& Text, const QString& Pattern)
{
    const QRegularExpression re(Pattern);
    // An invalid pattern would simply never match, so it is reported as an error instead. The
    // pattern may match anywhere in the text unless it carries its own anchors.
    if (!re.isValid())
        throw Exception(QStringLiteral("Ugyldig regulært uttrykk (%1): %2").arg(Pattern, re.errorString()));
    return re.match(Text).hasMatch();
}

// ---------------------------------------------------------------- text scrambler

namespace {

// Changing any of these makes stored messages unreadable.
constexpr quint16 ScrambleC1 = 52845;
// Kept as an int product in nextRunning: 65535 * 22719 is still below the int limit, so nothing
// overflows before the cut to 16 bits.
constexpr quint16 ScrambleC2 = 22719;

// The next state depends on the scrambled byte, which both directions have at hand, so scrambling
// and unscrambling pass through the same states.
quint16 nextRunning(quint16 running, quint8 scrambled)
{
    return static_cast<quint16>(ScrambleC1 - static_cast<quint16>(running + scrambled) * ScrambleC2);
}

} // namespace

// Each byte is raised by one and combined with the high byte of the running key. "AA" with key 256
// shows the chaining: 66 ^ 1 gives 67, the state becomes 54640 with high byte 213, and the second
// A becomes 66 ^ 213 = 151. The length does not change.
QByteArray ScrambleBytes(const QByteArray& Data, quint16 Key)
{
    QByteArray out(Data.size(), Qt::Uninitialized);
    quint16 running = Key;
    for (qsizetype i = 0; i < Data.size(); ++i) {
        const auto s = static_cast<quint8>((static_cast<quint8>(Data[i]) + 1) ^ (running >> 8));
        out[i] = static_cast<char>(s);
        running = nextRunning(running, s);
    }
    return out;
}

QByteArray UnscrambleBytes(const QByteArray& Data, quint16 Key)
{
    QByteArray out(Data.size(), Qt::Uninitialized);
    quint16 running = Key;
    for (qsizetype i = 0; i < Data.size(); ++i) {
        const auto s = static_cast<quint8>(Data[i]);
        // Undoes the steps in reverse order, first the combination and then the added one; the
        // cast to eight bits brings 0 - 1 back to 255.
        out[i] = static_cast<char>(static_cast<quint8>((s ^ (running >> 8)) - 1));
        // Has to step on the byte as it was read, not on the restored one, or every later byte
        // would come out wrong.
        running = nextRunning(running, s);
    }
    return out;
}

QByteArray ScrambleText(const QString& Text, quint16 Key)
{
    // The result can hold any byte value, zero included, so it must be kept as bytes and not as
    // text.
    return ScrambleBytes(Text.toUtf8(), Key);
}

QString UnscrambleText(const QByteArray& Scrambled, quint16 Key)
{
    // A wrong key raises no error; it only gives unreadable text.
    return QString::fromUtf8(UnscrambleBytes(Scrambled, Key));
}

// ---------------------------------------------------------------- database server probes

namespace {

QSqlQuery runProbe(const QSqlDatabase& connection, const QString& sql,
                   std::initializer_list<std::pair<const char*, QVariant>> params = {})
{
    if (!connection.isOpen())
        throw Exception(QStringLiteral("Forbindelsen til databasen er ikke åpen"));
    ostrel::db::ReadPending(connection); // Qt's driver sends after what was sent ahead
    QSqlQuery q(connection);
    // Rows are read once from first to last, so the driver need not support moving back; this has
    // to be set before the query runs.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ostrel::db::DatabaseError(q.lastError());
    // Names are given without the colon, which is added here; binding has to follow prepare.
    for (const auto& [name, value] : params)
        q.bindValue(QLatin1Char(':') + QLatin1String(name), value);
    if (!q.exec())
        throw ostrel::db::DatabaseError(q.lastError());
    return q;
}

// The first column of the first row; null when there is no row.
QVariant firstValue(const QSqlDatabase& connection, const QString& sql,
                    std::initializer_list<std::pair<const char*, QVariant>> params = {})
{
    QSqlQuery q = runProbe(connection, sql, params);
    return q.next() ? q.value(0) : QVariant();
}

// Recognises the program's own databases by one table, in any letter case and any schema but the
// server's two. The kinds r and p are ordinary and partitioned tables.
const QString erpTableSql = QStringLiteral(
    "SELECT EXISTS (SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE c.relkind IN ('r', 'p') AND upper(c.relname) = 'INTERNKUNDEKASSE' "
    "AND n.nspname NOT IN ('pg_catalog', 'information_schema'))");

} // namespace

QString GetSystemUser(const QSqlDatabase& Connection)
{
    // session_user is the role that logged in, also after SET ROLE has changed the current one.
    return firstValue(Connection, QStringLiteral("SELECT session_user")).toString();
}

QString GetSqlServerVersionText(const QSqlDatabase& Connection)
{
    return firstValue(Connection, QStringLiteral("SELECT version()")).toString();
}

bool DatabaseExists(const QSqlDatabase& Connection, const QString& DatabaseName, bool RequireErpTables)
{
    // Names are case-sensitive on the server: prefer the exact spelling, else any case.
    const QString name = firstValue(Connection,
                                    QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate "
                                                   "AND upper(datname) = upper(:name) "
                                                   "ORDER BY datname = :name DESC LIMIT 1"),
                                    {{"name", DatabaseName}})
                             .toString();
    if (name.isEmpty())
        return false;
    // Passes on the name as the server spells it, since connecting needs the exact letter case.
    return !RequireErpTables || IsErpDatabase(Connection, name);
}

bool IsErpDatabase(const QSqlDatabase& Connection, const QString& DatabaseName)
{
    // The connected database answers directly, which saves opening a second connection.
    if (DatabaseName == Connection.databaseName())
        return firstValue(Connection, erpTableSql).toBool();

    // Another database's tables are seen only from a connection to it.
    const QString probeName = QStringLiteral("ostrel_probe_") + QUuid::createUuid().toString(QUuid::Id128);
    // Declared before the connection object, so it runs after that object is destroyed. Qt
    // complains when a connection is removed while something still refers to it.
    const auto remove = qScopeGuard([&probeName] { QSqlDatabase::removeDatabase(probeName); });
    QSqlDatabase other = QSqlDatabase::cloneDatabase(Connection, probeName);
    other.setDatabaseName(DatabaseName);
    // A database that refuses the connection counts as not being one of ours, so one such database
    // does not stop GetDatabaseList.
    if (!other.open())
        return false;
    return firstValue(other, erpTableSql).toBool();
}

// A database dropped while the list is read is left out: the right is asked by its oid, which
// gives null for a database no longer there, where its name would raise.
QStringList GetDatabaseList(const QSqlDatabase& Connection, bool OnlyErpDatabases)
{
    QSqlQuery q = runProbe(Connection, QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate "
                                                      "AND datallowconn AND has_database_privilege(oid, 'CONNECT') "
                                                      "ORDER BY datname"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // The names are all read before the filter runs, because the check opens a connection of its
    // own for every database except the current one.
    if (OnlyErpDatabases)
        names.removeIf([&Connection](const QString& name) { return !IsErpDatabase(Connection, name); });
    return names;
}

bool DbObjectExists(const QString& Name, const QString& XType, const QSqlDatabase& Connection)
{
    // Each type letter names a catalogue and the kind letters it covers there.
    struct Kind {
        // Needed beside the kind because the letters overlap: "p" is a partitioned table among
        // relations, a procedure among routines and a primary key among constraints.
        const char* catalogue;
        // Comma-separated, split into an array by the query.
        const char* kinds;
    };
    static const QHash<QString, Kind> types = {
        {QStringLiteral("U"), {"rel", "r,p"}},  {QStringLiteral("V"), {"rel", "v,m"}},
        {QStringLiteral("P"), {"proc", "p,f"}}, {QStringLiteral("FN"), {"proc", "f"}},
        {QStringLiteral("IF"), {"proc", "f"}},  {QStringLiteral("TF"), {"proc", "f"}},
        {QStringLiteral("TR"), {"trig", "t"}},  {QStringLiteral("PK"), {"con", "p"}},
        {QStringLiteral("UQ"), {"con", "u"}},   {QStringLiteral("F"), {"con", "f"}},
        {QStringLiteral("C"), {"con", "c"}}};
    // Letter case and surrounding spaces do not matter, so " pk " finds PK; an unknown type
    // answers false without asking the server.
    const auto type = types.constFind(XType.trimmed().toUpper());
    if (type == types.constEnd())
        return false;
    return firstValue(Connection, QStringLiteral(R"(
        SELECT EXISTS (
          SELECT 1
          FROM (SELECT 'rel' AS catalogue, relname::text AS name, relkind::text AS kind, relnamespace AS ns
                FROM pg_class
                UNION ALL
                SELECT 'proc', proname::text, prokind::text, pronamespace FROM pg_proc
                UNION ALL
                SELECT 'trig', t.tgname::text, 't', c.relnamespace
                FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
                WHERE NOT t.tgisinternal
                UNION ALL
                SELECT 'con', conname::text, contype::text, connamespace FROM pg_constraint) o
          JOIN pg_namespace n ON n.oid = o.ns
          WHERE o.catalogue = :catalogue AND o.kind = ANY(string_to_array(:kinds, ','))
            AND lower(o.name) = lower(:name)
            AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\_toast%'))"),
                      {{"catalogue", QString::fromLatin1(type->catalogue)},
                       {"kinds", QString::fromLatin1(type->kinds)},
                       {"name", Name}})
        .toBool();
}

QString GetPicturePath(int PictureId, const QSqlDatabase& Connection)
{
    QSqlQuery q = runProbe(Connection, QStringLiteral(R"(
        SELECT In_BildeSti, Vbl_FilNavn, coalesce(In_BildeStiErKomplett, 0) <> 0
          FROM VareBilde CROSS JOIN Innstillinger
         WHERE Vbl_Id = :id)"),
                           {{"id", PictureId}});
    // No row means an unknown picture or no settings row.
    if (!q.next())
        return QString();
    // Without a picture folder the name alone would point into the program's working folder.
    const QString folder = PictureFolder(q.value(0).toString(), q.value(2).toBool(), PictureId);
    return folder.isEmpty() ? QString() : folder + q.value(1).toString();
}

bool IsVatPresent(const QSqlDatabase& Connection)
{
    const QVariant present = firstValue(Connection, QStringLiteral(R"(
        SELECT EXISTS (SELECT 1 FROM mvakode WHERE Mva_Sats > 0)
            OR EXISTS (SELECT 1 FROM internkunde WHERE Ik_Mvasats > 0) AS VATIsPresent)"));
    // When no answer comes back, VAT is taken to be present.
    return present.isNull() || present.toBool();
}

bool PostalCodeExists(const QString& CountryId, const QString& PostalCode, const QSqlDatabase& Connection)
{
    return firstValue(Connection,
                      QStringLiteral("SELECT EXISTS (SELECT 1 FROM poststed WHERE po_la_id = :land AND po_id = :post)"),
                      {{"land", CountryId}, {"post", PostalCode}})
        .toBool();
}

bool IsCustomerOfDepartment(const QSqlDatabase& Connection, int OwnerId, int DepartmentId)
{
    // A department is its own customer, which needs no query. Otherwise the answer is yes for the
    // main customer in the settings, or when vKundeEier links the department, as an internal
    // customer, to the owner.
    if (OwnerId == DepartmentId)
        return true;
    return firstValue(Connection, QStringLiteral(R"(
        SELECT EXISTS (SELECT 1 FROM innstillinger WHERE In_Hoved_Ik_Ku_ID = :avdeling)
            OR EXISTS (SELECT 1
                         FROM kunde
                         JOIN internkunde ON ik_ku_id = ku_id
                         JOIN vKundeEier ON Krl_Fra_Ku_Id = ku_id
                        WHERE ku_id = :avdeling AND Krl_Til_Ku_Id = :eier))"),
                      {{"avdeling", DepartmentId}, {"eier", OwnerId}})
        .toBool();
}

QString GetMainCurrencyId(const QSqlDatabase& Connection)
{
    // Follows the settings' main customer to its profile and takes the currency there; empty text
    // when a link is missing.
    return firstValue(Connection, QStringLiteral(R"(
        SELECT Pro_Vu_ID
          FROM kunde, profil, Innstillinger
         WHERE In_Hoved_Ik_Ku_ID = ku_id AND Ku_Pro_ID = pro_id)"))
        .toString();
}

int GetPaymentIdOfLine(int LineId, const QSqlDatabase& Connection)
{
    const QVariant id = firstValue(Connection, QStringLiteral("SELECT il_ib_id FROM innbetalinglinje WHERE il_id = :id"),
                                   {{"id", LineId}});
    // -1 covers both an unknown line and a line without a payment.
    return id.isNull() ? -1 : id.toInt();
}
