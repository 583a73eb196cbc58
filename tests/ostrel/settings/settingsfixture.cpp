/*
 * Connects settings window tests as administrator at first, lets a test reconnect without that
 * role, and returns an action's exception message, empty when none was thrown.
 */
#include "settingsfixture.h"

#include "core/exception.h"

void SettingsWindowTest::SetUp()
{
    TPlainUserWindowTest::SetUp();
    ConnectAs(true);
}

void SettingsWindowTest::ConnectAs(bool administrator)
{
    TPlainUserWindowTest::ConnectAs(administrator ? QStringList{QStringLiteral("r_OstrelAdministrator")} : QStringList());
}

QString SettingsWindowTest::ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return ExceptionMessage(e);
    }
    return {};
}
