// Base of window tests that work as a plain user would: the tests of a suite share one copy of
// the demo shop, put back after every test (see KeepTablesForRestore); each test gets a login
// role that is only a member of r_OstrelUser, the data module connected as that role, a host
// main window for the application context, and every box recorded.
#pragma once

#include "core/dbconnection.h"
#include "core/dialogs.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QComboBox;
class QPoint;
class TDataSet;
class TGrid;
class TGridView;
class QLineEdit;
class QMainWindow;
class QSettings;
class QTemporaryDir;
class QWidget;
class TdmDataModul;

class TPlainUserWindowTest : public ::testing::Test {
protected:
    TPlainUserWindowTest();
    ~TPlainUserWindowTest() override;
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    // Runs on the test's database before the data module connects (settings it reads once).
    virtual void BeforeConnect() {}
    // Runs once the windows are closed, before the data module goes and the database is put back.
    virtual void BeforeDisconnect() {}

    // Statements as the superuser, beside the module's connections.
    void Sql(const QString& sql, const QVariantHash& params = {});
    QVariant Value(const QString& sql, const QVariantHash& params = {});
    // Handles posted events and deferred deletes.
    static void Settle();
    // Runs handler with the next modal window once it is shown.
    static void WhenModal(const std::function<void(QWidget*)>& handler);
    // Runs handler with the next modal window of class T, also while another modal window
    // is open beneath it.
    template <typename T>
    static void WhenModalOf(const std::function<void(T*)>& handler)
    {
        WhenModalMatching([](QWidget* modal) { return qobject_cast<T*>(modal) != nullptr; },
                          [handler](QWidget* modal) { handler(qobject_cast<T*>(modal)); });
    }
    static void WhenModalMatching(const std::function<bool(QWidget*)>& accept, const std::function<void(QWidget*)>& handler);

    // A widget of the window by its component name, as role rights and users know it.
    template <typename T>
    static T* Child(QObject* form, const char* name)
    {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Types text into edit as a user would, replacing what it held, and leaves the field.
    static void Type(QLineEdit* edit, const QString& text);
    // Picks the entry of combo whose data is key.
    static void Choose(QComboBox* combo, const QVariant& key);
    // The rows of source dragged over target and, when it takes them, dropped there.
    static bool DragOnto(TGridView* source, TGridView* target);
    // The same, dropped at a point of target's viewport (on one of its rows).
    static bool DragOnto(TGridView* source, TGridView* target, const QPoint& at);
    // A grid of the rows of sql, every row selected and draggable, as a search result would be.
    struct TSourceGrid {
        explicit TSourceGrid(const QString& sql);
        ~TSourceGrid();
        std::unique_ptr<TDataSet> Data;
        std::unique_ptr<TGrid> Grid;
        TGridView* View;
    };
    // The data module logged in as the plain user.
    TdmDataModul* Module() const { return FModule.get(); }
    // Logs the data module in again as a new login of r_OstrelUser that is also a member of
    // extraRoles (such as r_OstrelAdministrator for administrators' work); FRole names it.
    // The windows open on the old login are closed first.
    void ConnectAs(const QStringList& extraRoles);
    // Closes every open window as the user would, answering "No" to questions left unset.
    static void CloseWindows();

    std::unique_ptr<TDialogRecorderScope> Boxes;
    QString FRole;                        // the plain user's login role
    QString FDbName;                      // the suite's database
    ostrel::db::ConnectionParams FParams; // the superuser's connection to it

private:
    void NewRole(const QStringList& extraRoles);
    void Connect();
    static inline QString FSharedDbName;
    int FRoleNo = 0;
    QString FSuperConnection;
    std::unique_ptr<TdmDataModul> FModule;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<QSettings> FRegistry;
    std::unique_ptr<QMainWindow> FHost;
};
