// The article window's tests run on the plain user's window test base, with the shop's local
// currency set, the article windows registered, and (on request) the REST API service
// in-process.
#pragma once

#include "../../support/plainuserwindowtest.h"

#include <QString>
#include <memory>

class TCheckPopup;
class TInProcessApi;
class TVareForm;

class ArticlesTest : public TPlainUserWindowTest {
protected:
    ArticlesTest();
    ~ArticlesTest() override;
    void SetUp() override;
    void BeforeConnect() override;
    void BeforeDisconnect() override;

    // Re-reads the settings row after a test changed it.
    void RefreshSettings();
    // Starts the REST API service on the test's database and makes it the program's.
    void StartService();

    // The article window opened as the main window's "Varer" command opens it.
    TVareForm* OpenVareForm();
    TVareForm* LocateArticle(const QString& vaId);
    // Shows a lower page of the article window; returns the page.
    QWidget* ShowBottomPage(TVareForm* form, const char* page);
    // A row of a check list (certifications, tags) ticked or unticked by the user.
    static void Click(TCheckPopup* list, int id);
    // Gives an article of the demo shop the currency and terms that saving it requires.
    void MakeSavable(const QString& vaId);

private:
    std::unique_ptr<TInProcessApi> FApi;
};
