/*
 * Turns orders into semicolon-separated text files for SAP. WriteSapExport first collects the text
 * of every order through SapExportText and then writes the files. The two share a convention: a
 * null string means that the order does not exist, while an empty one is a valid file.
 */
#include "sapexport.h"

#include "apihandlers.h"

#include <QDir>
#include <QSaveFile>

namespace ostrel::apiservice {

namespace {

// Exact decimal text as the database gives it, without trailing zeros of the fraction.
QString Decimal(const QString& text)
{
    QString s = text.isEmpty() ? QStringLiteral("0") : text;
    // Only text with a decimal point is trimmed: "10.50" becomes "10.5" and "3.00" becomes "3",
    // but "100" keeps its zeros.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

} // namespace

QString SapExportText(const QString& connection, qint32 orderId)
{
    if (!OrderExists(connection, orderId))
        return QString();
    QString text;
    // The inner join gives no rows for an order without lines; missing amounts become 0.
    ForEachRow(connection, QStringLiteral(R"(select o.Or_ID, o.Or_Ku_ID, l.Ol_ID, l.Ol_Va_ID,
       coalesce(l.Ol_Bestilt, 0)::text as Bestilt, coalesce(l.Ol_Levert, 0)::text as Levert,
       coalesce(l.Ol_Pris, 0)::text as Pris, coalesce(l.Ol_Rabatt, 0)::text as Rabatt
  from Ordre o join Ordrelinje l on l.Ol_Or_ID = o.Or_ID
 where o.Or_ID = :Or_Id
 order by l.Ol_ID)"),
               {{QStringLiteral("Or_Id"), orderId}}, [&text](const TDataSet& row) {
                   const auto f = [&row](const char* name) { return row.FieldByName(QString::fromLatin1(name))->AsString(); };
                   text += QStringList{f("Or_ID"), f("Or_Ku_ID"), f("Ol_ID"), f("Ol_Va_ID"), Decimal(f("Bestilt")),
                                       Decimal(f("Levert")), Decimal(f("Pris")), Decimal(f("Rabatt"))}
                               .join(QLatin1Char(';')) +
                           QStringLiteral("\r\n");
               });
    // Keeps an order without lines from looking like a missing one.
    return text.isNull() ? QStringLiteral("") : text;
}

bool WriteSapExport(const QString& connection, const QList<qint32>& orderIds)
{
    const QString folder =
        TDataSet::SelectValue(connection, QStringLiteral("select In_SapEksportMappe from Innstillinger limit 1"), {}).toString().trimmed();
    // mkpath creates missing parent folders and also succeeds when the folder exists.
    if (folder.isEmpty() || orderIds.isEmpty() || !QDir().mkpath(folder))
        return false;
    // All texts are built before any file is opened, so an unknown order stops the export with
    // nothing written.
    QList<std::pair<qint32, QString>> files;
    for (qint32 id : orderIds) {
        QString text = SapExportText(connection, id);
        if (text.isNull())
            return false;
        files.append({id, std::move(text)});
    }
    for (const auto& [id, text] : files) {
        // The name is made of the number alone, so no request can choose another folder.
        QSaveFile file(QDir(folder).filePath(QStringLiteral("Sap_%1.txt").arg(id)));
        // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file
        // intact.
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
            return false;
    }
    return true;
}

} // namespace ostrel::apiservice
