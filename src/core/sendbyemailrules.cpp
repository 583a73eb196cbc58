/*
 * Text rules without stored state: they build, split and test the strings of a mail form. The
 * splitter for file names serves recipients too, and merging sends both its parts through one
 * trimmer. Only the context check refuses input; the TLS check falls back to 0.
 */
#include "sendbyemailrules.h"

#include "core/exception.h"

#include <QRegularExpression>

namespace ostrel::mail {

namespace {

// Blanks are trimmed again after each semicolon taken, so "; ;a;b; " becomes "a;b"; semicolons
// between addresses stay.
QString StripSemicolons(QString text)
{
    text = text.trimmed();
    while (text.startsWith(QLatin1Char(';')))
        text = text.mid(1).trimmed();
    while (text.endsWith(QLatin1Char(';'))) {
        text.chop(1);
        text = text.trimmed();
    }
    return text;
}

} // namespace

QString MergeRecipients(const QString& to, const QStringList& listed, const QStringList& ticked)
{
    QString typed = to;
    for (const QString& address : listed)
        if (!address.isEmpty())
            typed.remove(address, Qt::CaseInsensitive);
    typed = StripSemicolons(typed);
    const QString chosen = StripSemicolons(ticked.join(QLatin1Char(';')));
    if (typed.isEmpty())
        return chosen;
    if (chosen.isEmpty())
        return typed;
    return typed + QLatin1Char(';') + chosen;
}

bool SendEnabled(const QString& to, const QString& subject)
{
    return !to.trimmed().isEmpty() && to.contains(QLatin1Char('@')) && !subject.trimmed().isEmpty();
}

QStringList FileNames(const QString& fileList, bool commaToo)
{
    static const QRegularExpression both(QStringLiteral("[;,]"));
    QStringList names;
    const QStringList parts = commaToo ? fileList.split(both) : fileList.split(QLatin1Char(';'));
    for (QString name : parts) {
        name = name.remove(QLatin1Char('"')).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QStringList Addresses(const QString& recipients)
{
    return FileNames(recipients, true);
}

bool IsOutlook(const QString& server)
{
    return server.trimmed().compare(QLatin1String("outlook"), Qt::CaseInsensitive) == 0;
}

QString CheckedContext(const QString& context)
{
    // Blanks are not trimmed, so " ku" throws.
    const QString c = context.toLower();
    if (!c.isEmpty() && c != QLatin1String("ku") && c != QLatin1String("le"))
        throw Exception(QStringLiteral("Ostrel context must be either \"ku\" or \"le\""));
    return c;
}

int TlsMode(int mode)
{
    return mode >= 0 && mode <= 3 ? mode : 0;
}

} // namespace ostrel::mail
