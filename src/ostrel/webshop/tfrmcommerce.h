// "OstrelCommerce": the web-shop window. The article window's document page makes it unshown
// and sends a document through it: the REST service (a job of kind "Nettbutikk") writes the
// document and its link to the article (or to the article's product) into each active web
// shop's database, and puts the file into the shop's FTP folder under the same folders as
// below the document folder.
#pragma once

#include "core/ui/genericform.h"
#include "core/ui/partinterfaces.h"

#include <QPointer>

class QLabel;
class QProgressBar;

class TfrmCommerce : public TfrmGenericForm, public IDocumentPublisher {
    Q_OBJECT
public:
    explicit TfrmCommerce(QWidget* parent = nullptr);
    ~TfrmCommerce() override;

    QLabel* lblStatus;

    // Progress is reported in the caller's bar from now on.
    void LinkProgressBar(QProgressBar* bar) override;
    // Sends a document (its id, its category and its path below the document folder) with its
    // link to the article vaId (mode 1) or to that article's product (mode 2) to every active
    // web shop, telling the user how it went. A shop whose database fails stops the transfer; a
    // failed upload goes on with the next shop. True when every active shop got it.
    bool FtpDocument(int documentId, int categoryId, const QString& relativePath, const QString& vaId, int mode) override;

private:
    void Status(const QString& text);
    void Progress(int value);
    QPointer<QProgressBar> FProgress;
};
