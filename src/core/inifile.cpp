/*
 * Reads the whole file once in the constructor into a hash, which the read methods then query
 * without touching the file again. Storing and looking up build the hash key with the same
 * function, and that is what makes names match whatever their letter case.
 */
#include "core/inifile.h"

#include <QFile>
#include <QTextStream>

namespace {
// A line break separates the two names because a name read from a line cannot contain one.
QString slot(const QString& section, const QString& key)
{
    return section.trimmed().toLower() + QLatin1Char('\n') + key.trimmed().toLower();
}
} // namespace

TIniFile::TIniFile(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    FExists = true;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        // Split at the first "=", so a value may itself contain more of them.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size test keeps a value that is a single quote character from counting as a pair.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        const QString k = slot(section, line.left(eq));
        if (!FValues.contains(k)) // the first occurrence counts
            FValues.insert(k, value);
    }
}

bool TIniFile::HasKey(const QString& section, const QString& key) const
{
    return FValues.contains(slot(section, key));
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return FValues.value(slot(section, key), defaultValue);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // A missing key, an empty value and text such as "12 stk" all fail to convert and give the
    // default.
    const int v = ReadString(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}
