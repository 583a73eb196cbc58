// "Intranet": the company's intranet start page inside the main window. Pages are fetched
// over HTTP(S) and shown as rich text with their links followed in the page; pages that need
// a full browser (scripts, forms) open with "Åpne i nettleser".
#pragma once

#include "core/ui/genericmdiform.h"

class QNetworkAccessManager;
class QPushButton;
class QTextBrowser;

class TIntranetForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TIntranetForm();
    void FormCreate() override;

    QTextBrowser* wbBrowser;
    QPushButton* btnNettleser;
    // Shows the page at url; the start page (In_IntranettUrl of the settings) when empty.
    void Navigate(const QUrl& url);
    QUrl CurrentUrl() const { return FUrl; }

private:
    QNetworkAccessManager* FNetwork;
    QUrl FUrl;
};
