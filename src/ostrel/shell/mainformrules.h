// The rules of the main window as plain functions: texts of the caption and the status
// bar, the choice of style, the navigation bar's width and when the idle process gives
// memory back.
#pragma once

#include <QString>
#include <QtGlobal>

namespace ostrel::shell {

// "<title> Enterprise - <company name>".
QString MainCaption(const QString& title, const QString& companyName);
// "<title> (<version text>)": panel 0 when no hint is shown.
QString TitleAndVersion(const QString& title, const QString& version);
// Panel 0: the hint, unless it is empty or the bare program name.
QString HintPanelText(const QString& hint, const QString& title, const QString& version);
// Panel 1: the run-as user when there is one, else the login.
QString UserPanelText(const QString& runAsUser, const QString& userName);

// The employee's theme wins over the one kept in the registry.
QString ChooseSkinName(const QString& employeeTheme, const QString& registrySkin);
// The band's colour scheme of a skin: "Blue" when no skin is named.
QString RibbonColourScheme(const QString& skinName);

// The navigation bar only ever widens to a stored width.
int RestoredNavigationWidth(int currentWidth, int storedWidth);

// Milliseconds without a key or mouse-button press after which memory is given back.
inline constexpr qint64 kIdleTrimAfterMs = 120000;
// True when the process has been idle longer than that, or the main window is minimised.
bool ShouldTrimWorkingSet(qint64 nowMs, qint64 lastInputMs, bool minimised);

} // namespace ostrel::shell
