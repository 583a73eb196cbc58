// The user's private folder for temporary files of the archive (mail attachments to open,
// messages to archive, the mail-merge data file): made once per program run with a name
// nobody can guess and rights for the user alone, and removed when the program ends.
#pragma once

#include <QString>

namespace ostrel::archive {

// With a trailing "/". Throws Exception when it cannot be made.
QString PrivateTempFolder();

} // namespace ostrel::archive
