// The rules of the login window as plain functions: the command line, the greeting, the
// test for a database that has not been set up yet.
#pragma once

#include <QString>
#include <QStringList>

namespace ostrel::shell {

// Arguments 1 to 5 of the command line; missing ones are empty.
struct TLoginArguments {
    QString Server;
    QString Database;
    QString Username;
    QString Password;
    QString AutoLogin;

    // From the program's arguments without the program name.
    static TLoginArguments FromCommandLine(const QStringList& arguments);
};

// "AUTOLOGIN" in any letter case.
bool IsAutoLoginWord(const QString& text);

// Whether the login window logs in by itself: an unattended run, or "AUTOLOGIN" as user
// name, password or fifth argument.
bool LogsInByItself(const TLoginArguments& arguments, bool unattended);

// The wait between the login window appearing and the automatic login: one second, so the
// user sees what is about to happen. Only an unattended run may set another (a whole number
// of milliseconds up to a minute, from OSTREL_AUTOLOGIN_WAIT_MS), so tests and benchmarks
// need not wait.
constexpr int kAutoLoginWaitMs = 1000;
int AutoLoginWaitMs(bool unattended, const QString& setting);

// The greeting for an hour of the day (0 to 23).
QString GreetingForHour(int hour);

// A database whose settings row is missing, or still carries the product name as company
// name, has not been set up yet.
bool IsFreshDatabase(bool hasSettingsRow, const QString& companyName);

// The servers offered in the login window, the last one used first: Server joins the list in
// front (once, letter case aside), empty names are dropped, and at most ten are kept.
QStringList RecentServersAfterLogin(const QStringList& recent, const QString& server);

// A failed login as the user reads it: a Norwegian sentence on what went wrong, and the
// server's own text as the detail.
struct TLoginFailure {
    QString Sentence;
    QString Detail;
};
TLoginFailure DescribeLoginFailure(const QString& message, const QString& server, const QString& database);

} // namespace ostrel::shell
