// The stand-alone synchronisation's files and preferences without a database: "Ostrel.UDL"
// as a table of byte cases and the logins it gives, the rich-text logs and their folders, the
// preferences' round trip with missing and wrong-typed values, the tills left out as the till
// list binds them, and the preferences dialog offscreen.
#include "ostrel/possync/avdeling.h"
#include "ostrel/possync/ostrelpos.h"
#include "ostrel/possync/richtext.h"
#include "ostrel/possync/synclogfiles.h"
#include "ostrel/possync/syncpreferencestore.h"
#include "ostrel/possync/syncwindowrules.h"
#include "ostrel/possync/tfrmsyncpreferences.h"
#include "ostrel/possync/udlfile.h"

#include "core/exception.h"
#include "core/dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// Gives little-endian UTF-16, low byte first and without a byte-order mark, so cases put kBom in
// front themselves. "ø" (U+00F8) becomes F8 00. Surrogates are written as the two units QString
// holds, with no check that they pair up.
QByteArray Utf16(const QString& text)
{
    QByteArray b;
    for (const QChar c : text) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}
// U+FEFF in the same byte order Utf16 writes. The case with the bytes swapped must be refused.
const QByteArray kBom("\xFF\xFE", 2);

// Replaces the one "Ostrel.UDL" of the folder and returns its path. The mode is set on every call,
// after the writing: a file that already exists keeps its old mode when truncated, and a new one
// gets whatever the umask allows. The check on open is an EXPECT because ASSERT cannot be used in
// a function that returns a value.
QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes, QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner)
{
    const QString name = dir.filePath(QStringLiteral("Ostrel.UDL"));
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    f.setPermissions(mode);
    return name;
}

// The text of the Exception the work throws, or a fixed text when it throws none, so a missing
// refusal shows up as a plain mismatch of strings. Exceptions of other types pass through and fail
// the test.
QString Message(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("(ingen feil)");
}

TEST(UdlFile, TheBytesGiveTheConnectionTextOrThePartsError)
{
    QTemporaryDir dir;
    // Must be the name WriteFile uses, since the loop ignores the path that function returns.
    const QString path = dir.filePath(QStringLiteral("Ostrel.UDL"));
    struct Case {
        const char* Name;
        QByteArray Bytes;
        QString Result; // or the error with %1 for the path
        // Needed beside Result because an empty text is also a valid answer: a file with only the
        // mark, or only comments, reads as "" without an error.
        bool Fails;
    };
    // Fewer than two bytes is "corrupt"; two or more without the little-endian mark is "not
    // valid". After the mark, empty lines and those whose first character is ";" or "[" are
    // dropped and the rest joined with a line feed, so the LF case keeps two of its five lines. A
    // blank before ";" makes it an ordinary line. The lone surrogate D9 D9 reads the same in
    // either byte order and must come back unchanged, without disturbing the lines before it.
    const Case cases[] = {
        {"empty file", QByteArray(), QStringLiteral("The UDL file \"%1\" is corrupt."), true},
        {"one byte", QByteArray("\xFF", 1), QStringLiteral("The UDL file \"%1\" is corrupt."), true},
        {"no byte-order mark", Utf16(QStringLiteral("host=a dbname=b")), QStringLiteral("The file UDL file \"%1\" is not valid."), true},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBFhost=a"), QStringLiteral("The file UDL file \"%1\" is not valid."), true},
        {"big-endian mark", QByteArray("\xFE\xFF", 2) + Utf16(QStringLiteral("x")), QStringLiteral("The file UDL file \"%1\" is not valid."), true},
        {"the mark alone", kBom, QString(), false},
        {"comments only", kBom + Utf16(QStringLiteral("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n\r\n")),
         QString(), false},
        {"CRLF", kBom + Utf16(QStringLiteral("[oledb]\r\n; kommentar\r\nhost=db1 dbname=ostrel\r\n")), QStringLiteral("host=db1 dbname=ostrel"),
         false},
        {"LF, two lines kept in order, blank between",
         kBom + Utf16(QStringLiteral("host=db1\n\n;x\ndbname=østrel\n[slutt]")), QStringLiteral("host=db1\ndbname=østrel"), false},
        {"a line with a leading blank is kept", kBom + Utf16(QStringLiteral(" ;dbname=a")), QStringLiteral(" ;dbname=a"), false},
        {"a comment beside a line of broken UTF-16 (a lone surrogate) is still dropped",
         kBom + Utf16(QStringLiteral("host=db1\n; kommentar\ndbname=ostrel x=")) + QByteArray("\xD9\xD9", 2),
         QStringLiteral("host=db1\ndbname=ostrel x=") + QChar(0xD9D9), false},
        {"an odd last byte is left out", kBom + Utf16(QStringLiteral("dbname=a")) + QByteArray("\x41", 1), QStringLiteral("dbname=a"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(dir, c.Bytes);
        if (c.Fails)
            EXPECT_EQ(Message([&] { ReadUdlConnectionString(path); }), c.Result.arg(path));
        else
            EXPECT_EQ(ReadUdlConnectionString(path), c.Result);
    }
    // A file that is not there has a message of its own, apart from the corrupt and the invalid
    // one.
    EXPECT_EQ(Message([&] { ReadUdlConnectionString(dir.filePath(QStringLiteral("mangler.udl"))); }),
              QStringLiteral("The UDL file \"%1\" does not exist.").arg(dir.filePath(QStringLiteral("mangler.udl"))));
}

// The same text is written twice and only the mode differs, so the refusal can come from nothing
// but the read rights of group and others.
TEST(UdlFile, APasswordIsUsedOnlyFromAFileTheOwnerAloneReads)
{
    QTemporaryDir dir;
    const QByteArray withPassword = kBom + Utf16(QStringLiteral("[oledb]\r\nhost=db1 port=5433 dbname=ostrel user=possync password=Hemmelig-42\r\n"));

    const QString open = WriteFile(dir, withPassword, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString refused = Message([&] { ReadUdlLogin(open); });
    EXPECT_TRUE(refused.contains(QStringLiteral("kan leses av andre enn eieren"))) << refused.toStdString();
    EXPECT_FALSE(refused.contains(QStringLiteral("Hemmelig"))) << "the password is never shown";

    WriteFile(dir, withPassword, QFile::ReadOwner | QFile::WriteOwner);
    // The path in "open" is still the right one: WriteFile has rewritten that file and narrowed
    // its mode to the owner.
    const ostrel::db::TPgLogin login = ReadUdlLogin(open);
    EXPECT_EQ(login.Host, QStringLiteral("db1"));
    EXPECT_EQ(login.Port, 5433);
    EXPECT_EQ(login.Database, QStringLiteral("ostrel"));
    EXPECT_EQ(login.User, QStringLiteral("possync"));
    EXPECT_EQ(login.Password, QStringLiteral("Hemmelig-42"));

    // Without a password the file may be read by others: the password file gives it.
    WriteFile(dir, kBom + Utf16(QStringLiteral("host=db1 dbname=ostrel sslmode=verify-full")), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const ostrel::db::TPgLogin trusted = ReadUdlLogin(open);
    EXPECT_TRUE(trusted.Password.isEmpty());
    // Comes from sslmode=verify-full in the text.
    EXPECT_TRUE(trusted.VerifyServer);
}

// Each text carries a password, so that the check for its absence in the message has something to
// find. The files keep WriteFile's default mode, owner only, which gets them past the refusal for
// readable passwords and on to the one each case expects.
TEST(UdlFile, WhatIsNoLoginOfOursIsRefusedWithoutQuotingIt)
{
    QTemporaryDir dir;
    const struct {
        const char* Text;
        const char* Says;
    } cases[] = {
        {"Provider=SQLOLEDB.1;Password=Hemmelig-42;Initial Catalog=ostrel", "kan ikke leses"},
        {"host=db1 password=Hemmelig-42 dbname=ostrel options='-c role=postgres'", "«options»"},
        {"host=db1 user=a password=Hemmelig-42", "mangler databasen"},
        {"dbname=ostrel password=Hemmelig-42 sslmode=disable", "sslmode"},
        {"dbname=ostrel password=Hemmelig-42 port=x", "Porten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const QString path = WriteFile(dir, kBom + Utf16(QString::fromLatin1(c.Text)));
        const QString message = Message([&] { ReadUdlLogin(path); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Says))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("Hemmelig"))) << message.toStdString();
    }
}

TEST(RichText, EscapesBracesBackslashesAndWhatIsNotAscii)
{
    const struct {
        QString Text;
        QByteArray Rtf;
    } cases[] = {
        {QStringLiteral("Kasse 3 {ok}"), "Kasse 3 \\{ok\\}"},
        {QStringLiteral("C:\\Ostrel\\Log"), "C:\\\\Ostrel\\\\Log"},
        {QStringLiteral("Ærlig øl på å"), "\\u198?rlig \\u248?l p\\u229? \\u229?"},
        {QStringLiteral("€"), "\\u8364?"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "\\u-10179?\\u-8704?"}, // a pair of surrogates
        {QStringLiteral("a\tb\x01\r\nc"), "a\\tab b" "c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtfEscaped(c.Text), c.Rtf) << c.Text.toStdString();

    // The flag beside each text marks an error line. Its colour is switched back before the
    // paragraph ends, so the lines after it are not coloured too.
    const QByteArray doc = RtfDocument({{QStringLiteral("Start"), false}, {QStringLiteral("Feil {1}"), true}});
    EXPECT_TRUE(doc.startsWith("{\\rtf1"));
    EXPECT_TRUE(doc.contains("Start\\par"));
    EXPECT_TRUE(doc.contains("\\cf2 Feil \\{1\\}\\cf1\\par"));
    EXPECT_TRUE(doc.trimmed().endsWith('}'));
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // pass the comparison.
    for (const char c : doc)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "plain ASCII";
}

TEST(SyncLogFiles, ARunFolderPerStartAndTheClosingLogs)
{
    QTemporaryDir dir;
    TSyncLogFiles files(dir.path());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Log"))).exists());
    EXPECT_TRUE(files.CurrentLogFolder().isEmpty());
    // The folder name is the start time as year to second, zero-padded, so 04:00:07 gives 040007.
    // The returned path ends in a slash, which the file names appended below rely on.
    const QString folder = files.StartRunLogFolder(QDateTime(QDate(2025, 7, 31), QTime(4, 0, 7)));
    EXPECT_EQ(folder, dir.path() + QStringLiteral("/Log/20250731040007/"));
    files.SaveRunLogs(RichTextLines({QStringLiteral("Starter automatisk innhenting")}), RichTextLines({QStringLiteral("Feil i kasse 2")}, true));
    // A missing file gives a text no expectation matches, so it fails as wrong content.
    const auto read = [](const QString& name) {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(mangler)");
    };
    EXPECT_TRUE(read(folder + QStringLiteral("OstrelPos.rtf")).contains("Starter automatisk innhenting\\par"));
    EXPECT_TRUE(read(folder + QStringLiteral("OstrelPosError.rtf")).contains("\\cf2 Feil i kasse 2"));

    // The closing logs go to the base folder, not to the run's folder, and hold rich text despite
    // their ".log" names. An empty error log is still written.
    EXPECT_TRUE(files.SaveClosingLogs(RichTextLines({QStringLiteral("a")}), {}));
    EXPECT_TRUE(read(dir.filePath(QStringLiteral("OstrelPos.log"))).startsWith("{\\rtf1"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("OstrelPosError.log"))));
    // A folder that cannot be written: closing goes on.
    TSyncLogFiles gone(dir.filePath(QStringLiteral("OstrelPos.log")));
    // The base path here is the log file written just above, not a folder, so nothing can be
    // created below it whatever rights the test runs with. The failure comes back as false, not as
    // an exception.
    EXPECT_FALSE(gone.SaveClosingLogs({}, {}));
}

class SyncPreferencesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The paths are static in QSettings and affect only objects made afterwards, so they must
        // be set before the first SyncSettings() of a test. Both formats are redirected.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Home.path());
    }
    // googletest builds a new fixture object for each test, so every test starts with an empty
    // folder and no stored preferences.
    QTemporaryDir Home;
};

TEST_F(SyncPreferencesTest, AFirstStartHasTheDefaultsAndEveryValueComesBack)
{
    TSyncPreferenceValues v;
    v.SendLog = true; // missing "Active" leaves it as it is
    auto settings = SyncSettings();
    LoadSyncPreferences(*settings, v);
    EXPECT_TRUE(v.SendLog);
    EXPECT_TRUE(v.SendCustomerAndPrice);
    EXPECT_FALSE(v.DeleteItemsOnSend || v.AutoAccumulate || v.AccumulateStatistics || v.SynchronizedRun);
    EXPECT_TRUE(v.DeleteItemsWeekDays.isEmpty());
    EXPECT_EQ(v.StartSendingTime, QTime(0, 0)) << "the designed 03:00 is overwritten by the load";
    EXPECT_TRUE(v.ExcludedTills.isEmpty());

    TSyncPreferenceValues all;
    all.SendLog = false;
    all.SmtpHost = QStringLiteral("smtp.example.no");
    all.Recipients = QStringLiteral("drift@example.no, kari@example.no");
    all.Sender = QStringLiteral("possync@example.no");
    all.AutoAccumulate = all.AccumulateStatistics = true;
    all.SendCustomerAndPrice = false;
    all.DeleteItemsOnSend = true;
    all.DeleteItemsWeekDays = {1, 5, 7};
    all.SynchronizedRun = true;
    all.StartSendingTime = QTime(5, 45);
    all.ExcludedTills = {{12, QString()}, {14, QStringLiteral("3")}};
    SaveSyncPreferences(*settings, all);
    settings->sync();
    TSyncPreferenceValues back;
    // Loading leaves SendLog alone when it finds no readable value, so starting from the opposite
    // of the stored false proves that it was read.
    back.SendLog = true;
    LoadSyncPreferences(*SyncSettings(), back);
    EXPECT_EQ(back, all);
}

TEST_F(SyncPreferencesTest, WrongTypedValuesTakeTheirDefaultsAndAnOldClauseIsNeverRun)
{
    {
        // The block ends the life of the settings object, which writes its values out before the
        // load below opens them again.
        auto s = SyncSettings();
        s->beginGroup(QStringLiteral("Smtp"));
        s->setValue(QStringLiteral("Active"), QStringLiteral("kanskje"));
        s->setValue(QStringLiteral("SendPriceAndCustomer"), QStringLiteral("kanskje"));
        s->setValue(QStringLiteral("deleteitems"), 1); // the registry's names match in any case
        s->setValue(QStringLiteral("StartSendingTime"), QStringLiteral("25:99"));
        s->setValue(QStringLiteral("ExcludedTills"), QStringLiteral("12; DROP TABLE Kunde"));
        s->setValue(QStringLiteral("memExcludePOSListSQL"), QStringLiteral("AND Ik_Avdelingsnummer NOT IN (1) OR 1=1"));
        s->endGroup();
    }
    TSyncPreferenceValues v;
    v.SendLog = true;
    LoadSyncPreferences(*SyncSettings(), v);
    EXPECT_TRUE(v.SendLog) << "unreadable: unchanged";
    EXPECT_TRUE(v.SendCustomerAndPrice) << "unreadable: its default";
    EXPECT_TRUE(v.DeleteItemsOnSend);
    EXPECT_EQ(v.StartSendingTime, QTime(0, 0));
    // One bad entry empties the whole list: the "12" before the semicolon would be valid alone,
    // but is not kept.
    EXPECT_TRUE(v.ExcludedTills.isEmpty());
    // The old clause shows up only as this flag; its text is not turned into exclusions.
    EXPECT_TRUE(v.HasOldExclusion);

    v.ExcludedTills = {{7, QString()}};
    SaveSyncPreferences(*SyncSettings(), v);
    TSyncPreferenceValues back;
    LoadSyncPreferences(*SyncSettings(), back);
    EXPECT_FALSE(back.HasOldExclusion) << "saving drops the old clause";
    EXPECT_EQ(back.ExcludedTills, (QList<TTillExclusion>{{7, QString()}}));
}

TEST(TillExclusion, TheTextIsDepartmentsOrPairsAndTheTillListBindsThem)
{
    // Line breaks and semicolons separate entries, blanks around the parts are trimmed and empty
    // entries skipped. The second 12 is a duplicate and goes, but "3" and "03" both stay because a
    // till number is compared as text.
    EXPECT_EQ(ParseExclusionText(QStringLiteral(" 12 \r\n14/3\n\n14 / 03;12")),
              (QList<TTillExclusion>{{12, QString()}, {14, QStringLiteral("3")}, {14, QStringLiteral("03")}}));
    for (const char* bad : {"12 OR 1=1", "AND Ik_Avdelingsnummer NOT IN (1)", "12/3'--", "x", "12/3/4", "-1"}) {
        const QString message = Message([&] { ParseExclusionText(QString::fromLatin1(bad)); });
        EXPECT_TRUE(message.contains(QStringLiteral("er ingen avdeling eller kasse"))) << bad;
    }
    EXPECT_EQ(ExclusionText({{12, QString()}, {14, QStringLiteral("3")}}), QStringLiteral("12\n14/3"));

    TAvdeling list;
    list.SetExcludedTills({{12, QString()}, {14, QStringLiteral(" 3 ")}});
    // A department alone takes one placeholder and a department with a till takes two, so these
    // two entries need three values, in the order of the list. The till number is trimmed before
    // it is bound.
    EXPECT_EQ(list.Lines()[7], QStringLiteral("AND NOT (Ik_Avdelingsnummer=? OR (Ik_Avdelingsnummer=? AND Ikk_Kassenummer=?))"));
    EXPECT_EQ(list.Values(), (QVariantList{12, 14, QStringLiteral("3")}));
    EXPECT_FALSE(list.Sql().contains(QStringLiteral("14"))) << "the values are bound, not written";
    list.SetExcludedTills({});
    // Without exclusions the line stays in its place as a blank.
    EXPECT_EQ(list.Lines()[7], QStringLiteral(" "));
}

TEST_F(SyncPreferencesTest, TheDialogEnablesItsFieldsRestoresOnCancelAndRefusesABadList)
{
    // Stands before the dialog so that message boxes are recorded from the start; their texts are
    // checked further down.
    TDialogRecorderScope boxes;
    TfrmSyncPreferences dlg;
    EXPECT_TRUE(dlg.cbSendPriceAndCustomer->isChecked());
    EXPECT_FALSE(dlg.edtSmtpServer->isEnabled());
    EXPECT_FALSE(dlg.cbDay[0]->isEnabled());
    dlg.cbSendLog->setChecked(true);
    dlg.cbDeleteItems->setChecked(true);
    EXPECT_TRUE(dlg.edtSmtpServer->isEnabled() && dlg.edtReceipients->isEnabled() && dlg.edtSender->isEnabled());
    EXPECT_TRUE(dlg.cbDay[6]->isEnabled());
    // The boxes count from 0 and the day numbers from 1, so boxes 0 and 4 give "1" and "5".
    dlg.cbDay[0]->setChecked(true);
    dlg.cbDay[4]->setChecked(true);
    QStringList days{QStringLiteral("3")};
    dlg.GetDeleteItemsWeekDays(days);
    EXPECT_EQ(days, (QStringList{"1", "5"})) << "Monday and Friday, the list replaced";

    dlg.edtSmtpServer->setText(QStringLiteral("smtp.example.no"));
    dlg.memExcludePOSListSQL->setPlainText(QStringLiteral("12\n14/3"));
    dlg.btnOK->click();
    dlg.cbSendLog->setChecked(false);
    dlg.edtSmtpServer->setText(QStringLiteral("annen"));
    dlg.memExcludePOSListSQL->setPlainText(QStringLiteral("99"));
    // Cancel goes back to what the last OK accepted, not to what the dialog held when it was
    // built.
    dlg.btnAvbryt->click();
    EXPECT_TRUE(dlg.cbSendLog->isChecked());
    EXPECT_EQ(dlg.edtSmtpServer->text(), QStringLiteral("smtp.example.no"));
    EXPECT_EQ(dlg.memExcludePOSListSQL->toPlainText(), QStringLiteral("12\n14/3"));
    EXPECT_EQ(dlg.Values().ExcludedTills, (QList<TTillExclusion>{{12, QString()}, {14, QStringLiteral("3")}}));

    dlg.memExcludePOSListSQL->setPlainText(QStringLiteral("12 OR 1=1"));
    EXPECT_FALSE(dlg.SavePreferences());
    ASSERT_FALSE(boxes->Texts().isEmpty());
    EXPECT_TRUE(boxes->Texts().last().contains(QStringLiteral("«12 OR 1=1» er ingen avdeling eller kasse")));
    TSyncPreferenceValues stored;
    LoadSyncPreferences(*SyncSettings(), stored);
    // The two entries are those stored by the OK above.
    EXPECT_EQ(stored.ExcludedTills.size(), 2) << "nothing stored from a refused list";

    // The engine takes the days in place of its own list, and the tills left out bound.
    TOstrelPos engine;
    engine.DeleteItemsWeekDays = {QStringLiteral("2"), QStringLiteral("3")};
    // The memo still holds the refused text here, so Values() gives the last accepted preferences,
    // not the fields as they stand.
    ApplySyncPreferences(engine, dlg.Values());
    EXPECT_EQ(engine.DeleteItemsWeekDays, (QStringList{"1", "5"}));
    EXPECT_TRUE(engine.DeleteItemsOnSendOption);
    EXPECT_EQ(engine.Avdeling().Values(), (QVariantList{12, 14, QStringLiteral("3")}));
}

TEST_F(SyncPreferencesTest, AStoredOldClauseIsToldOnceWhenTheDialogShows)
{
    {
        // Written and closed before the dialog is built, because the dialog already has the flag
        // before it is shown.
        auto s = SyncSettings();
        s->setValue(QStringLiteral("Smtp/memExcludePOSListSQL"), QStringLiteral("AND Ku_Id <> 5"));
    }
    TDialogRecorderScope boxes;
    TfrmSyncPreferences dlg;
    EXPECT_TRUE(dlg.Values().HasOldExclusion);
    EXPECT_TRUE(dlg.memExcludePOSListSQL->toPlainText().isEmpty());
    // Shown twice with a hide between, since the message belongs to the first showing only; the
    // count covers everything recorded since before the dialog was built.
    dlg.show();
    dlg.hide();
    dlg.show();
    EXPECT_EQ(boxes->Texts().count(QStringLiteral("Et tidligere lagret SQL-vilkår for å utelate kasser brukes ikke lenger. Oppgi kassene "
                                                 "som skal utelates på nytt.")),
              1);
}

} // namespace
