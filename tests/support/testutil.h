// Small helpers shared by the tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Waits up to timeoutMs for condition, processing events meanwhile.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
// Waits for condition, processing events meanwhile, for as long as the program's time-out
// lets it (a loaded machine may take long), asking it less and less often: for a condition
// whose asking starts work of its own, such as a new status check.
bool WaitPatiently(const std::function<bool()>& condition);

QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& content);

// The folder the build puts the programs in (OSTREL_BIN_DIR).
QString ProgramDir();
