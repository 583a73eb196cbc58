// Where an article's document may lie: below the document folder of the settings row. The file
// and the folder are compared as the file system resolves them (links followed, "." and ".."
// gone), so neither a detour through ".." nor a link that leads out of the folder passes, while
// a link that leads into it (a mounted share) does.
#pragma once

#include <QString>

namespace ostrel::articles {

// The path of file below root, with "/" between its parts. Raises with the message the user
// sees when the root is empty or missing, or the file is not below it.
QString RelativeDocumentPath(const QString& root, const QString& file);

// The message of a file outside the document folder.
QString OutsideRootMessage(const QString& root);

} // namespace ostrel::articles
