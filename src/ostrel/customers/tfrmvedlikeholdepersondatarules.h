// Rules of the personal-data maintenance window that need no window: where a customer's
// document lies on disk, which of those names may be deleted, and the box that lists the files
// left behind.
#pragma once

#include <QString>
#include <QStringList>

namespace ostrel::customers {

// The document folder of the settings row and the document's own path joined by one
// separator; empty when the path would lead out of the folder (a ".." part, an absolute path)
// or is a web address, so that nothing outside the archive is ever deleted.
QString PersondataDokumentFil(const QString& folder, const QString& sti);

// The error box's text for files that could not be deleted: the singular or plural heading,
// a line break and the files one a line; empty when every file went.
QString PersondataFilFeilTekst(const QStringList& files);

} // namespace ostrel::customers
