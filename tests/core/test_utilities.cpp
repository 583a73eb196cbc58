#include "core/applicationpath.h"
#include "core/exception.h"
#include "core/utilities.h"
#include "../support/testutil.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

// Sets an environment variable for one test and puts the old value back.
class TEnvOverride {
public:
    TEnvOverride(const char* name, const QString& value) : FName(name)
    {
        if (const char* old = std::getenv(name))
            FOld = QByteArray(old);
        setenv(name, value.toLocal8Bit().constData(), 1);
    }
    ~TEnvOverride()
    {
        if (FOld)
            setenv(FName, FOld->constData(), 1);
        else
            unsetenv(FName);
    }

private:
    const char* FName;
    std::optional<QByteArray> FOld;
};

QString ThrownMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<nothing thrown>");
}

// ---------------------------------------------------------------- check digits

TEST(CheckDigits, Mod10)
{
    const struct {
        const char* digits;
        const char* check;
    } cases[] = {
        {"12345", "5"},
        {"123-45", "5"},     // other characters are skipped without moving the weights
        {"123456789", "7"},  // KID 1234567897
        {"7992739871", "3"}, // the classic Luhn example 79927398713
        {"0", "0"},
        {"", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMod10CheckDigit(QString::fromLatin1(c.digits)), QString::fromLatin1(c.check)) << c.digits;
}

TEST(CheckDigits, Mod11)
{
    const struct {
        const char* digits;
        const char* check;
    } cases[] = {
        {"8601111794", "7"}, // account number 8601.11.17947
        {"6", "-"},          // 6 x 2 = 12, remainder 1: no valid check digit
        {"0", "0"},          // remainder 0
        {"1234567", "4"},    // weights wrap after 7: 7x2+6x3+5x4+4x5+3x6+2x7+1x2 = 106, remainder 7
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetMod11CheckDigit(QString::fromLatin1(c.digits)), QString::fromLatin1(c.check)) << c.digits;
    EXPECT_EQ(ThrownMessage([] { GetMod11CheckDigit(QStringLiteral("12a4")); }),
              QStringLiteral("'a' er ikke en gyldig heltallsverdi"));
}

TEST(CheckDigits, Ean13)
{
    const struct {
        const char* code;
        int check;
    } cases[] = {
        {"4006381333931", 1},
        {"5901234123457", 7},
        {"5901234123450", 7}, // the given last digit is not looked at
        {"400638133393", -1}, // 12 characters
        {"40063813339310", -1},
        {"40063813339X1", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetEan13CheckDigit(QString::fromLatin1(c.code)), c.check) << c.code;
}

TEST(CheckDigits, Ean13BarcodeFontText)
{
    // First digit 4 takes parity ABAABB for the left half, 5 takes ABBAAB.
    EXPECT_EQ(Ean13BarcodeText(QStringLiteral("400638133393")), QStringLiteral("U(0a63ib-DDDJDB("));
    EXPECT_EQ(Ean13BarcodeText(QStringLiteral("4006381333931")), QStringLiteral("U(0a63ib-DDDJDB("));
    EXPECT_EQ(Ean13BarcodeText(QStringLiteral("5901234123457")), QStringLiteral("V(9ab23e-BCDEFH("));
    EXPECT_EQ(Ean13BarcodeText(QStringLiteral("000000000000")), QStringLiteral("Q(000000-AAAAAA("));

    EXPECT_EQ(ThrownMessage([] { Ean13BarcodeText(QStringLiteral("4006381333932")); }),
              QStringLiteral("Det er oppgitt feil sjekksiffer (2)"));
    EXPECT_EQ(ThrownMessage([] { Ean13BarcodeText(QStringLiteral("40063813339")); }),
              QStringLiteral("Du må oppgi 12 eller 13 siffer"));
    EXPECT_EQ(ThrownMessage([] { Ean13BarcodeText(QStringLiteral("4006 8133393")); }),
              QStringLiteral("Parameteren til EAN13 må være numerisk (4006 8133393)"));
}

TEST(CheckDigits, DigitTests)
{
    const struct {
        QString text;
        bool numeric;
        bool digitsOnly;
    } cases[] = {
        {QString(), true, false},
        {QStringLiteral("0123456789"), true, true},
        {QStringLiteral("12a"), false, false},
        {QStringLiteral(" 1"), false, false},
        {QStringLiteral("١٢"), false, false}, // digits of another script are not 0-9
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNumeric(c.text), c.numeric) << c.text.toStdString();
        EXPECT_EQ(IsDigitsOnly(c.text), c.digitsOnly) << c.text.toStdString();
    }
}

TEST(CheckDigits, SsccPrefix)
{
    // SSCC 106141412345678908 as scanned with its application identifier (00).
    EXPECT_EQ(StripSsccPrefix(QStringLiteral("00106141412345678908")), QStringLiteral("106141412345678908"));
    EXPECT_EQ(StripSsccPrefix(QStringLiteral("106141412345678908")), QStringLiteral("106141412345678908"));
    EXPECT_EQ(StripSsccPrefix(QStringLiteral("01106141412345678908")), QStringLiteral("01106141412345678908"));
    EXPECT_EQ(StripSsccPrefix(QStringLiteral("0010614141234567890")), QStringLiteral("0010614141234567890"));
}

// ---------------------------------------------------------------- text scrambler

TEST(Scrambler, EveryByteValueRoundTrips)
{
    QByteArray all;
    for (int round = 0; round < 3; ++round) // longer than the old limit of 255 bytes
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
    for (const quint16 key : {quint16(0), MessageScrambleKey, quint16(0xFFFF)}) {
        const QByteArray scrambled = ScrambleBytes(all, key);
        EXPECT_EQ(scrambled.size(), all.size());
        EXPECT_NE(scrambled, all);
        EXPECT_EQ(UnscrambleBytes(scrambled, key), all) << key;
    }
}

TEST(Scrambler, NorwegianTextRoundTripsAndIsHidden)
{
    const QString text = QStringLiteral("Møte på lageret – ÆØÅ æøå, kl. 10 € ✓");
    const QByteArray scrambled = ScrambleText(text, MessageScrambleKey);
    EXPECT_FALSE(scrambled.contains("lageret"));
    EXPECT_EQ(UnscrambleText(scrambled, MessageScrambleKey), text);
    EXPECT_NE(UnscrambleText(scrambled, MessageScrambleKey + 1), text);
    EXPECT_NE(ScrambleText(text, MessageScrambleKey + 1), scrambled);
}

TEST(Scrambler, StoredMessagesStayReadable)
{
    // Messages already in the database were scrambled like this; the bytes must not change.
    EXPECT_EQ(ScrambleText(QStringLiteral("Møte kl 10"), MessageScrambleKey).toHex(), QByteArray("2548345b1f9bda78e113b0"));
    EXPECT_EQ(ScrambleBytes(QByteArray("\x00\xff", 2), MessageScrambleKey).toHex(), QByteArray("6aa0"));
}

// ---------------------------------------------------------------- text

TEST(Text, ReplaceWord)
{
    const struct {
        const char* find;
        const char* replace;
        const char* source;
        bool wholeWord;
        const char* result;
    } cases[] = {
        {",", ".", "1,2,,3", false, "1.2..3"},
        {"a", "aa", "banana", false, "baanaanaa"}, // the replacement holds the searched text
        {"ab", "xab", "abab", false, "xabxab"},
        {"aa", "b", "aaaaa", false, "bba"},         // left to right, no overlaps
        {"og", "eller", "og oger og_x (og).", true, "eller oger og_x (eller)."},
        {"og", "eller", "og oger", false, "eller ellerer"},
        {"", "x", "abc", false, "abc"},
        {"z", "y", "abc", false, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceWord(QString::fromUtf8(c.find), QString::fromUtf8(c.replace), QString::fromUtf8(c.source), c.wholeWord),
                  QString::fromUtf8(c.result))
            << c.source;

    QString longText;
    for (int i = 0; i < 500; ++i)
        longText += QStringLiteral("1,5;");
    const QString replaced = ReplaceWord(QStringLiteral(","), QStringLiteral("."), longText);
    EXPECT_EQ(replaced.size(), 2000);
    EXPECT_EQ(replaced.count(QLatin1Char('.')), 500);
    EXPECT_FALSE(replaced.contains(QLatin1Char(',')));
}

TEST(Text, PadText)
{
    const struct {
        const char* text;
        char pad;
        int length;
        bool truncate;
        Qt::Alignment alignment;
        const char* result;
    } cases[] = {
        {"12", '0', 5, false, Qt::AlignRight, "00012"},
        {"12", ' ', 5, false, Qt::AlignLeft, "12   "},
        {"12", ' ', 5, false, Qt::AlignHCenter, "12   "},
        {"abcdef", ' ', 3, false, Qt::AlignLeft, "abcdef"},
        {"abcdef", ' ', 3, true, Qt::AlignLeft, "abc"},
        {"abcdef", ' ', 3, true, Qt::AlignRight, "abc"},
        {"abc", ' ', -1, false, Qt::AlignLeft, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PadText(QString::fromLatin1(c.text), QLatin1Char(c.pad), c.length, c.truncate, c.alignment),
                  QString::fromLatin1(c.result))
            << c.text << " " << c.length;
}

TEST(Text, SmallConversions)
{
    EXPECT_EQ(ReplaceChar(QStringLiteral("12,50,0"), QLatin1Char(','), QLatin1Char('.')), QStringLiteral("12.50.0"));
    EXPECT_EQ(QuoteCommaList(QStringLiteral("a,b")), QStringLiteral("'a','b'"));
    EXPECT_EQ(QuoteCommaList(QStringLiteral("O'Brien,x")), QStringLiteral("'O''Brien','x'"));
    EXPECT_EQ(ToNorwegian7Bit(QStringLiteral("Blåbærsyltetøy ÆØÅ!")), QStringLiteral("Bl}b{rsyltet|y [\\]!"));
    EXPECT_EQ(KeepNameChars(QStringLiteral("Ola-Nordmann_2 (kopi)æ.txt")), QStringLiteral("Ola-Nordmann_2kopitxt"));
    // From "A" to "å" stays, so "æ" and "ø" (above "å") go, as do "," "/" "*" "?" "@" and "€".
    EXPECT_EQ(FilterPathChars(QStringLiteral("Ab 1:$-.,/*?@\\å€æø_")), QStringLiteral("Ab 1:$-.\\å_"));
    EXPECT_EQ(RemoveInvalidFileNameChars(QStringLiteral("a<b>c:d\"e/f\\g|h?i*j\tk Åse.pdf")),
              QStringLiteral("abcdefghijk Åse.pdf"));
}

TEST(Text, SplitAtFirstNonDigit)
{
    QString head = QStringLiteral("old");
    QString tail = QStringLiteral("old");
    EXPECT_TRUE(SplitAtFirstNonDigit(QStringLiteral("12 34abc 5"), head, tail));
    EXPECT_EQ(head, QStringLiteral("12 34"));
    EXPECT_EQ(tail, QStringLiteral("abc 5"));
    EXPECT_TRUE(SplitAtFirstNonDigit(QStringLiteral("x1"), head, tail));
    EXPECT_EQ(head, QString());
    EXPECT_EQ(tail, QStringLiteral("x1"));

    head = tail = QStringLiteral("old");
    EXPECT_FALSE(SplitAtFirstNonDigit(QStringLiteral("12 34 "), head, tail));
    EXPECT_EQ(head, QStringLiteral("old"));
    EXPECT_EQ(tail, QStringLiteral("old"));
}

TEST(Text, IncludeTrailingSeparator)
{
    EXPECT_EQ(IncludeTrailingSeparator(QStringLiteral("C:\\a/b\\"), false), QStringLiteral("C:\\a\\b\\"));
    EXPECT_EQ(IncludeTrailingSeparator(QStringLiteral("/a\\b"), true), QStringLiteral("/a/b/"));
    EXPECT_EQ(IncludeTrailingSeparator(QStringLiteral("ftp/inn/"), true), QStringLiteral("ftp/inn/"));
    EXPECT_EQ(IncludeTrailingSeparator(QString(), true), QString());
}

// ---------------------------------------------------------------- dates

TEST(Dates, SqlDateLiteralIgnoresTheLocale)
{
    const QDateTime value(QDate(2024, 3, 5), QTime(7, 8, 9, 12));
    const QLocale saved;
    for (const char* name : {"C", "nb_NO", "fi_FI"}) { // Finnish writes times as 7.08.09
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        EXPECT_EQ(SqlDateLiteral(false, value), QStringLiteral("'20240305'")) << name;
        EXPECT_EQ(SqlDateLiteral(true, value), QStringLiteral("'20240305 07:08:09.012'")) << name;
    }
    QLocale::setDefault(saved);
    EXPECT_EQ(SqlDateLiteral(true, QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999))),
              QStringLiteral("'19991231 23:59:59.999'"));
    EXPECT_THROW(SqlDateLiteral(true, QDateTime()), std::invalid_argument);
}

TEST(Dates, DayBoundary)
{
    const QDateTime value(QDate(2024, 3, 31), QTime(14, 30, 15, 500)); // the day summer time starts
    EXPECT_EQ(DayBoundary(true, value), QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    EXPECT_EQ(DayBoundary(false, value), QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)));
}

// ---------------------------------------------------------------- e-mail and patterns

TEST(Email, SingleAddresses)
{
    const char* valid[] = {
        "ola.nordmann@example.no",
        "Ola Nordmann <ola@example.no>",
        "\"Ola N\" <ola@example.no>",
        "\"ola nordmann\"@example.no",
        "ordre+123@post.example.co.uk",
        "ola@[192.168.1.20]",
        "ola@[IPv6:2001:db8::1]",
        "o'brien@example.com",
    };
    const char* invalid[] = {
        "",
        "ola",
        "ola@",
        "@example.no",
        "ola@example",
        "ola..nordmann@example.no",
        ".ola@example.no",
        "ola@-example.no",
        "ola@example-.no",
        "Ola <ola@example.no",
        "ola@example.no>",
        "ola@[300.1.1.1]",
        "ola@example.no\n",
        "ola@example.no\r\nBcc: x@example.no",
        "kåre@example.no",
        "ola nordmann@example.no",
    };
    for (const char* a : valid)
        EXPECT_TRUE(IsValidEmail(QString::fromUtf8(a))) << a;
    for (const char* a : invalid)
        EXPECT_FALSE(IsValidEmail(QString::fromUtf8(a))) << a;
}

TEST(Email, Lists)
{
    EXPECT_TRUE(IsValidEmailList(QStringLiteral("a@example.no;Kari <kari@example.no>")));
    EXPECT_TRUE(IsValidEmailList(QStringLiteral("a@example.no")));
    EXPECT_FALSE(IsValidEmailList(QStringLiteral("a@example.no;")));
    EXPECT_FALSE(IsValidEmailList(QStringLiteral("a@example.no;b")));
    EXPECT_FALSE(IsValidEmailList(QStringLiteral("a@example.no, b@example.no")));
    EXPECT_FALSE(IsValidEmailList(QString()));
}

TEST(Email, RegexMatches)
{
    EXPECT_TRUE(RegexMatches(QStringLiteral("Ordre 12345"), QStringLiteral("\\d{5}")));
    EXPECT_FALSE(RegexMatches(QStringLiteral("abc"), QStringLiteral("^b")));
    EXPECT_THROW(RegexMatches(QStringLiteral("abc"), QStringLiteral("(")), Exception);
}

// ---------------------------------------------------------------- folders and files

class Folders : public ::testing::Test {
protected:
    QString Make(const QString& relative, const QByteArray& content = QByteArray())
    {
        const QString path = FDir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        WriteFile(path, content);
        return path;
    }
    QTemporaryDir FDir;
};

TEST_F(Folders, TempFolder)
{
    {
        TEnvOverride tmp("TMPDIR", FDir.path());
        EXPECT_EQ(GetTempFolder(), FDir.path() + QLatin1Char('/'));
    }
    TEnvOverride missing("TMPDIR", FDir.filePath(QStringLiteral("finnes-ikke")));
    EXPECT_EQ(ThrownMessage([] { GetTempFolder(); }),
              QStringLiteral("Klarer ikke å finne katalogen for temporære filer"));
}

TEST_F(Folders, DocumentsFolderAndUniqueExportName)
{
    TEnvOverride home("HOME", FDir.path());
    TEnvOverride config("XDG_CONFIG_HOME", FDir.filePath(QStringLiteral("config")));
    Make(QStringLiteral("config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenter\"\n");

    // Without the folder on disk the application folder serves.
    EXPECT_EQ(GetDocumentsFolder(), GetApplicationFolder());

    Make(QStringLiteral("Dokumenter/OST0.xlsx"));
    Make(QStringLiteral("Dokumenter/OST1.xlsx"));
    const QString documents = FDir.filePath(QStringLiteral("Dokumenter/"));
    EXPECT_EQ(GetDocumentsFolder(), documents);
    EXPECT_EQ(GetUniqueExportFileName(QStringLiteral("xlsx")), documents + QStringLiteral("OST2.xlsx"));
    EXPECT_EQ(GetUniqueExportFileName(QStringLiteral(".csv")), documents + QStringLiteral("OST0.csv"));
}

TEST_F(Folders, FileSize)
{
    EXPECT_EQ(GetFileSize(Make(QStringLiteral("a.bin"), QByteArray(1234, 'x'))), 1234);
    EXPECT_EQ(GetFileSize(Make(QStringLiteral("tom.txt"))), 0);
    EXPECT_EQ(GetFileSize(FDir.filePath(QStringLiteral("mangler.txt"))), -1);
}

TEST_F(Folders, ThumbnailPath)
{
    const QString folder = FDir.path() + QLatin1Char('/');
    Make(QStringLiteral("thumb/same.jpg"));
    Make(QStringLiteral("thumb/photo.gif"));
    Make(QStringLiteral("thumb/anim.jpg"));
    Make(QStringLiteral("thumb/gifonly.gif"));
    EXPECT_EQ(GetThumbnailPath(folder + QStringLiteral("same.jpg")), folder + QStringLiteral("thumb/same.jpg"));
    EXPECT_EQ(GetThumbnailPath(folder + QStringLiteral("photo.bmp")), folder + QStringLiteral("thumb/photo.gif"));
    EXPECT_EQ(GetThumbnailPath(folder + QStringLiteral("anim.GIF")), folder + QStringLiteral("thumb/anim.jpg"));
    EXPECT_EQ(GetThumbnailPath(folder + QStringLiteral("gifonly.GIF")), QString()); // a GIF looks for .jpg only
    EXPECT_EQ(GetThumbnailPath(folder + QStringLiteral("none.jpg")), QString());
}

TEST_F(Folders, CountPictureFiles)
{
    Make(QStringLiteral("a.jpg"));
    Make(QStringLiteral("b.JPEG"));
    Make(QStringLiteral("c.png"));
    Make(QStringLiteral("d.txt"));
    EXPECT_EQ(CountPictureFiles(FDir.path()), 2);
    Make(QStringLiteral(".skjult.Bmp"));
    Make(QStringLiteral("under.gif/x.txt"));
    EXPECT_EQ(CountPictureFiles(FDir.path()), 4); // hidden entries and folders count too
    EXPECT_EQ(CountPictureFiles(FDir.filePath(QStringLiteral("mangler"))), 0);
}

TEST_F(Folders, ChangeLogIsWrittenToTheTempFolderAndOpened)
{
    const QStringList lines = GetChangeLog();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0), QStringLiteral("Versjon 1.2"));
    EXPECT_EQ(lines.at(3), QStringLiteral("- Nytt felt «Hyllested» på vare"));

    TEnvOverride tmp("TMPDIR", FDir.path());
    QStringList opened;
    SetShellOpenHandler([&opened](const QString& file) {
        opened << file;
        return true;
    });
    ShowChangeLog();
    const QString file = FDir.filePath(QStringLiteral("Endringslogg.txt"));
    EXPECT_EQ(opened, QStringList{file});
    EXPECT_EQ(QString::fromUtf8(ReadFile(file)), lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));

    SetShellOpenHandler([](const QString&) { return false; });
    EXPECT_EQ(ThrownMessage([] { ShowChangeLog(); }), QStringLiteral("Kan ikke åpne ") + file);
    SetShellOpenHandler({});
}

TEST_F(Folders, RestartStartsTheProgramWithoutArguments)
{
    const QString script = Make(QStringLiteral("program.sh"), "#!/bin/sh\necho \"$#\" > \"$0.started\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ResetApplicationFolder(script);
    RestartProgram();
    ResetApplicationFolder();
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(script + QStringLiteral(".started")).size() > 0; }));
    EXPECT_EQ(ReadFile(script + QStringLiteral(".started")), QByteArray("0\n"));
}

} // namespace
