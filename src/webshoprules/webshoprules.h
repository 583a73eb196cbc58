// The rules of the web-shop transfer that need no window or server: read by the desktop
// before it queues a document and by the REST service, which sends it to the shops.
#pragma once

#include <QString>
#include <QStringList>

namespace ostrel::webshop {

// A server written "host" or "host:port" (the port a whole number 1-65535); port is
// defaultPort when none is written.
struct TServerAddress {
    QString Host;
    int Port = 0;
};
TServerAddress ServerAddress(const QString& server, int defaultPort);

// The folders of a document's path below the document folder, outermost first, and its file
// name. Both slashes separate; a path that is empty, absolute, or that names "." or ".."
// is refused with a Norwegian message (it could reach outside the shop's folder).
struct TDocumentPath {
    QStringList Folders;
    QString FileName;
};
TDocumentPath DocumentPath(const QString& relativePath);

} // namespace ostrel::webshop
