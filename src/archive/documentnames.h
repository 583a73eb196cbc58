// File names of the document archive. Names that come from users, links or mail
// attachments are reduced to a plain file name before they touch the disk, and names that
// are taken get a free " (n)" before their extension.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace ostrel::archive {

// The last part of a path or name with control characters and the characters Windows
// shares refuse removed and blanks trimmed; empty when nothing usable is left ("", ".",
// ".."), so a name can never leave the folder it is put into.
QString PlainFileName(const QString& name);

// "name (n).ext"; a name without extension gets " (n)" appended.
QString NumberedName(const QString& fileName, int number);

// The first of "name (0).ext" to "name (255).ext" in the same folder that does not exist;
// nothing when all are taken.
std::optional<QString> FreeNumberedPath(const QString& path);

// True for an entry that is a web address (http or https, any case).
bool IsWebAddress(const QString& entry);

// The file name of a web address: its last path part, percent-decoded as UTF-8 and made
// plain; "Nedlasting" when the address names no file.
QString FileNameOfUrl(const QString& address);

// A folder with exactly one trailing separator ("/" unless it already ends in "\").
QString WithTrailingSeparator(const QString& folder);

} // namespace ostrel::archive
