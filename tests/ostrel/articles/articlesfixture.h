// The article window's tests run on a copy of the demo shop per test, logged in as a plain
// user of r_OstrelUser, with the window opened through the application context in a host
// main window, every box recorded, and (on request) the REST API service in-process.
#pragma once

#include "core/datamodul.h"
#include "core/dialogs.h"

#include <QMainWindow>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantHash>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class QLineEdit;
class QWidget;
class TApiService;
class TTestCertificates;
class TVareForm;
class TapiWrapper;

// A widget of the window by its component name, as role rights and users know it.
template <typename T>
T* Child(QObject* form, const char* name)
{
    T* w = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

class ArticlesTest : public ::testing::Test {
protected:
    ArticlesTest();
    ~ArticlesTest() override;
    void SetUp() override;
    void TearDown() override;

    // Statements as the superuser, beside the module's connections.
    void Sql(const QString& sql, const QVariantHash& params = {});
    QVariant Value(const QString& sql, const QVariantHash& params = {});

    // Re-reads the settings row after a test changed it.
    void RefreshSettings();
    // Starts the REST API service on the test's database and makes it the program's.
    void StartService();

    // The article window opened as the main window's "Varer" command opens it.
    TVareForm* OpenVareForm();
    TVareForm* LocateArticle(const QString& vaId);
    static void Type(QLineEdit* edit, const QString& text);
    static void Settle();
    // Runs action while the next modal window is shown: handler gets that window.
    static void WhenModal(const std::function<void(QWidget*)>& handler);

    std::unique_ptr<TDialogRecorderScope> Boxes;
    QString FRole;

private:
    QString FDbName;
    std::unique_ptr<TdmDataModul> FModule;
    QTemporaryDir FDir;
    std::unique_ptr<QSettings> FRegistry;
    std::unique_ptr<QMainWindow> FHost;
    std::unique_ptr<TTestCertificates> FCerts;
    std::unique_ptr<TApiService> FService;
    std::unique_ptr<TapiWrapper> FWrapper;
};
