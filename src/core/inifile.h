// The ini files beside the programs, read as their writers mean them: section and key names
// without regard to letter case, values taken literally (a backslash or a comma is part of
// the value, not an escape or a list), surrounding blanks and one pair of double quotes
// removed, ";" and "#" lines are comments.
#pragma once

#include <QHash>
#include <QString>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName); // a missing file reads as empty
    bool Exists() const { return FExists; }
    bool HasKey(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;

private:
    bool FExists = false;
    QHash<QString, QString> FValues; // "section\nkey" in lower case
};
