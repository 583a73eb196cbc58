// The user and computer of the running program, read once and kept for the life of the
// process: workstation print settings are chosen by the computer, batch files are named
// after the user.
#pragma once

#include <QString>

class TCurrentUser {
public:
    static TCurrentUser& Instance();
    const QString& UserName();
    const QString& ComputerName();

private:
    void Read();
    bool FRead = false;
    QString FUserName;
    QString FComputerName;
};
