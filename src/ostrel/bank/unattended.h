// What the unattended runs share (the bank settlement now, the debt collection later): the
// run log kept in memory and saved beside the program file, and the ini file named like the
// program file with its sections File and VismaGlobal. The logon code is read from the ini
// only; nothing here writes it anywhere.
#pragma once

#include "core/dialogs.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::bank {

// The run log: every line "yyyymmdd hh:nn:ss Type: message".
class TRunLog {
public:
    // suffix: what replaces the program file's extension ("_Bankoppgjor.log").
    explicit TRunLog(QString suffix) : FSuffix(std::move(suffix)) {}
    void Write(const QString& message, TMsgDlgType type);
    // Saves the lines (replacing an earlier file) when there are any; errors are ignored.
    void Close();
    const QStringList& Lines() const { return FLines; }
    QStringList& LinesRef() { return FLines; }
    // The file written by Close(); beside the program file unless set.
    QString FileName;
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

private:
    QString FSuffix;
    QStringList FLines;
};

// Section File's Filformat as the system index: 3 Visma Business (2), 4 Visma Global (0),
// 5 DI-Regnskap (1), 6 Uni Micro (3); any other value none (-1).
int SystemFromFilformat(int filformat);

struct TUnattendedSettings {
    int System = -1;
    QString Path;       // ends with a separator when not empty
    QString Bapi;
    QString VismaKlient; // section VismaGlobal, edVismaKlient; defaultClient when missing
};
// Reads the ini file (the program file's name with ".ini" when iniFile is empty).
TUnattendedSettings ReadUnattendedSettings(const QString& iniFile, const QString& defaultClient);

} // namespace ostrel::bank
