// The docked terminal as a folder: connecting waits for it and gives up in time, copies in
// both directions (blocks and progress to the device, a missing device file, the whole file
// from it), deleting, paths that would leave the folder, and the listener's dock and undock
// events in order.
#include "platform/activesync.h"
#include "platform/devicelink.h"

#include "core/exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ostrel::platform;

namespace {

// Runs f and returns the text of the Exception it throws, or an empty string when it throws none.
// Tests compare the exact text or only ask whether it is empty; an exception of another type is
// not caught here.
QString Message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

// Makes the parent folders and replaces what the file held. It returns nothing because ASSERT_TRUE
// may only be used in a void function; when it fails, only this helper is left and the test goes
// on.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker keeps a file that cannot be opened apart from an empty one, a difference the test of
// missing device files depends on.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(DeviceLink, ConnectGivesUpAfterItsWaitWhenNoTerminalIsDocked)
{
    QTemporaryDir tmp;
    // The folder is never made, so the link sees no terminal during its whole wait of 300 ms.
    TDeviceLink link(tmp.filePath(QStringLiteral("terminal")), 300);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Message([&] { link.Connect(); }), QStringLiteral("Klarte ikke å koble til terminalen"));
    // The lower limit leaves 10 ms for the coarseness of timers, the upper one plenty for a slow
    // machine.
    EXPECT_GE(t.elapsed(), 290);
    EXPECT_LT(t.elapsed(), 3000);
    EXPECT_FALSE(link.Connected());
    // Nothing may be done on a link that did not connect.
    EXPECT_EQ(Message([&] { link.DeleteFileOnTerminal(QStringLiteral("\\My Documents\\data.txt")); }),
              QStringLiteral("Eg feil oppstod ved sletting av filen \\My Documents\\data.txt"));
}

TEST(DeviceLink, ConnectWaitsForATerminalDockedWhileWaiting)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("terminal"));
    // Docks the terminal by making its folder after 150 ms, well within the 5000 ms the link may
    // wait. The path is captured by value, so the thread has its own copy.
    std::unique_ptr<QThread> dock(QThread::create([folder] {
        QThread::msleep(150);
        QDir().mkpath(folder);
    }));
    dock->start();
    TDeviceLink link(folder, 5000);
    EXPECT_NO_THROW(link.Connect());
    // The thread must have ended before its QThread object is destroyed; Qt aborts the program
    // otherwise.
    dock->wait();
    EXPECT_TRUE(link.Connected());
}

TEST(DeviceLink, CopiesToTheTerminalInBlocksWithProgress)
{
    // The expected calls follow from blocks of 65535 bytes. 150000 bytes make two full blocks and
    // one of 18930, so the count done goes 65535, 131070, 150000. An exact 65535 gives one call
    // with no empty block after it, 65536 a second call for its single byte, and an empty file
    // still one call with 0 of 0.
    const struct {
        int Size;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> Calls;
    } cases[] = {{150000, {{65535, 150000}, {131070, 150000}, {150000, 150000}}},
                 {0, {{0, 0}}},
                 {65534, {{65534, 65534}}},
                 {65535, {{65535, 65535}}},
                 {65536, {{65535, 65536}, {65536, 65536}}}};
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("terminal"));
        QDir().mkpath(folder + QStringLiteral("/My Documents"));
        QByteArray bytes(c.Size, '\0');
        // The pattern repeats every 251 bytes, which does not divide the block size, so a block
        // written twice or in the wrong place shows up in the comparison.
        for (int i = 0; i < c.Size; ++i)
            bytes[i] = char(i * 7 % 251);
        const QString local = tmp.filePath(QStringLiteral("vare.txt"));
        Write(local, bytes);
        // Matters most for size 0: the old text must be gone afterwards, so the copy has to empty
        // the target even when there is nothing to write.
        Write(folder + QStringLiteral("/My Documents/vare.txt"), "an older register that is longer than some of the new ones");
        TDeviceLink link(folder, 100);
        link.Connect();
        std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;
        link.CopyFileToTerminal(local, QStringLiteral("\\My Documents\\vare.txt"),
                                [&](std::uint32_t done, std::uint32_t total) { calls.emplace_back(done, total); });
        EXPECT_EQ(calls, c.Calls) << c.Size;
        EXPECT_EQ(Read(folder + QStringLiteral("/My Documents/vare.txt")), bytes) << c.Size;
    }
}

TEST(DeviceLink, CopiesFromTheTerminalWholeAndMakesAMissingFileEmpty)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("terminal"));
    Write(folder + QStringLiteral("/My Documents/data.txt"), "7040000000017,2\r\n100001,1.5\r\n");
    TDeviceLink link(folder, 100);
    link.Connect();
    const QString local = tmp.filePath(QStringLiteral("terminaldata.txt"));
    Write(local, "what was fetched last time, longer than the new file by far");
    // The file system of the terminal ignores case.
    link.CopyFileFromTerminal(QStringLiteral("\\my documents\\DATA.TXT"), local);
    // The exact match also shows that nothing of the longer old local text was left behind the new
    // bytes.
    EXPECT_EQ(Read(local), QByteArray("7040000000017,2\r\n100001,1.5\r\n"));

    // A file the terminal lacks is no error when fetched: it is made there, empty, and the local
    // copy becomes empty too instead of keeping the last data.
    link.CopyFileFromTerminal(QStringLiteral("\\My Documents\\none.txt"), local);
    EXPECT_EQ(Read(local), QByteArray());
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/My Documents/none.txt")));

    link.DeleteFileOnTerminal(QStringLiteral("\\My Documents\\data.txt"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/My Documents/data.txt")));
    // Deleting is stricter than fetching: a file that is already gone gives the error message.
    EXPECT_EQ(Message([&] { link.DeleteFileOnTerminal(QStringLiteral("\\My Documents\\data.txt")); }),
              QStringLiteral("Eg feil oppstod ved sletting av filen \\My Documents\\data.txt"));
}

TEST(DeviceLink, PathsStayInsideTheDeviceFolder)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("terminal"));
    QDir().mkpath(folder + QStringLiteral("/My Documents"));
    Write(tmp.filePath(QStringLiteral("secret.txt")), "outside");
    // A link inside the folder that leads back out. The text of \out\secret.txt has no step
    // upwards, so it can only be refused by following the link.
    QFile::link(tmp.path(), folder + QStringLiteral("/out"));
    TDeviceLink link(folder, 100);
    link.Connect();
    // LocalPath answers with links resolved, and the temporary folder may itself be reached
    // through one, so the expected paths start from the canonical root.
    const QString root = QFileInfo(folder).canonicalFilePath();
    // The file does not exist yet; a path is worked out all the same, as copying to the terminal
    // needs.
    EXPECT_EQ(link.LocalPath(QStringLiteral("\\My Documents\\data.txt")), root + QStringLiteral("/My Documents/data.txt"));
    EXPECT_EQ(link.LocalPath(QStringLiteral("My Documents/data.txt")),
              root + QStringLiteral("/My Documents/data.txt"));
    // Besides the ways out of the folder, names without a file are refused, and so is a "." step,
    // even though that path would have stayed inside.
    for (const char* bad : {"\\..\\secret.txt", "\\My Documents\\..\\..\\secret.txt", "..", "\\", "", "C:\\secret.txt",
                            "\\out\\secret.txt", "\\My Documents\\.\\data.txt"}) {
        EXPECT_EQ(Message([&] { link.LocalPath(QString::fromLatin1(bad)); }),
                  QStringLiteral("Ugyldig filnavn på terminalen (%1)").arg(QString::fromLatin1(bad)))
            << bad;
    }
    EXPECT_FALSE(Message([&] { link.LocalPath(QString(261, QLatin1Char('a'))); }).isEmpty());
    const QString local = tmp.filePath(QStringLiteral("copy.txt"));
    EXPECT_FALSE(Message([&] { link.CopyFileFromTerminal(QStringLiteral("\\out\\secret.txt"), local); }).isEmpty());
    // The refusal has to come before the local file is opened, or an empty copy would be left.
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_FALSE(Message([&] { link.DeleteFileOnTerminal(QStringLiteral("\\..\\secret.txt")); }).isEmpty());
    EXPECT_EQ(Read(tmp.filePath(QStringLiteral("secret.txt"))), QByteArray("outside"));
}

TEST(ActiveSyncListener, DockAndUndockReachTheSubscriberInOrder)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("terminal"));
    TfrmActiveSync listener(folder, nullptr, 20);
    std::vector<TDccManSinkEventType> events;
    std::vector<bool> connected;
    // Notes fConnected at the moment of each event, which shows that the state is already updated
    // when the subscriber is called.
    listener.OnActiveSyncEvent = [&](TfrmActiveSync* l, TDccManSinkEventType e, std::uint32_t) {
        events.push_back(e);
        connected.push_back(l->fConnected());
    };
    // Runs the event loop until n events have come or 3 seconds have passed. It does not fail by
    // itself; a missing event shows in the comparisons below.
    const auto waitFor = [&](size_t n) {
        QElapsedTimer t;
        t.start();
        while (events.size() < n && t.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    listener.Advice();
    listener.Advice(); // a second start does not watch twice
    // Each change waits for its event before the next is made, since a folder removed and made
    // again between two looks could go unnoticed.
    QDir().mkpath(folder);
    waitFor(1);
    QDir(folder).removeRecursively();
    waitFor(2);
    QDir().mkpath(folder);
    waitFor(3);
    // One more round of the event loop, so that an event reported twice has a chance to show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (std::vector{TDccManSinkEventType::evtOnLogIpAddr, TDccManSinkEventType::evtOnLogDisconnection,
                                   TDccManSinkEventType::evtOnLogIpAddr}));
    EXPECT_EQ(connected, (std::vector{true, false, true}));
    EXPECT_EQ(listener.fConnectedIpAddress(), folder);

    // Undocked while not listening: nothing is reported, and the last address is kept.
    listener.Unadvice();
    QDir(folder).removeRecursively();
    // Looks by hand after Unadvice, so the silence does not merely come from nobody having looked.
    listener.Poll();
    QCoreApplication::processEvents();
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(listener.fConnectedIpAddress(), folder);
    EXPECT_EQ(DccEventName(TDccManSinkEventType::evtOnLogDisconnection), QStringLiteral("OnLogDisconnection"));
}

} // namespace
