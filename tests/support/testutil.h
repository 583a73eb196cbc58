// Small helpers shared by the tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// Waits up to timeoutMs for condition, processing events meanwhile.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& content);

// The folder the build puts the programs in (OSTREL_BIN_DIR).
QString ProgramDir();
