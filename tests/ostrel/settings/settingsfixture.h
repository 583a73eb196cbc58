// Window tests of the settings area on the plain user's window test base, logged in as an
// administrator (the registers are administrators' work) unless a test calls ConnectAs(false).
#pragma once

#include "../../support/plainuserwindowtest.h"

#include <QString>
#include <functional>

class SettingsWindowTest : public TPlainUserWindowTest {
protected:
    void SetUp() override;
    // Logs the data module in again as an administrator or as a plain user.
    void ConnectAs(bool administrator);
    // A widget by a component name built at run time.
    template <typename T>
    static T* Child(QObject* parent, const QString& name)
    {
        return TPlainUserWindowTest::Child<T>(parent, name.toLatin1().constData());
    }
    // The message action raised, empty when it ran through.
    static QString ErrorOf(const std::function<void()>& action);
};
