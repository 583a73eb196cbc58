// Jobs of kind "Katalogsok": a search of the telephone directory by name ({"Navn": text}) or
// by number ({"Nummer": text}), with the service's address and user name from the settings
// and its password, which only the service reads. The result is the search's hits,
// {"Treff": [{"Navn", "Adresse1", ...}]}. A search changes nothing at the directory service and
// marks nothing, so it needs no SendOnce: a job taken over after its worker died simply
// searches again.
#include "apihandlers.h"
#include "outboundwork.h"

#include "core/dataset.h"
#include "core/enirosearch.h"
#include "core/exception.h"

#include <QJsonDocument>

namespace ostrel::apiservice {

namespace {

void DirectoryWork(TApiTask& task, const QString& connection)
{
    const QJsonObject request = JobRequest(task);
    QString url, user;
    ForEachRow(connection, QStringLiteral("select In_KatalogsokUrl, In_KatalogsokBrukernavn from Innstillinger order by In_ID limit 1"),
               {}, [&](const TDataSet& q) {
                   url = q.FieldByName(QStringLiteral("In_KatalogsokUrl"))->AsString().trimmed();
                   user = q.FieldByName(QStringLiteral("In_KatalogsokBrukernavn"))->AsString();
               });
    if (url.isEmpty())
        throw Exception(QStringLiteral("Adressen til katalogtjenesten er ikke satt opp i innstillingene."));
    const QString password =
        TDataSet::SelectValue(task.ServiceConnection(),
                              QStringLiteral("select In_KatalogsokPassord::text from dbo.InnstillingerHemmelig where Inh_ID = 1"))
            .toString();
    TEniroSearch search(url, user, password);
    if (request.contains(QStringLiteral("Navn")))
        search.SearchByName(request.value(QStringLiteral("Navn")).toString());
    else
        search.SearchByNumber(request.value(QStringLiteral("Nummer")).toString());
    QList<TEniroHit> hits;
    for (int i = 0; i < search.Count(); ++i)
        hits << HitOfVCard(*search.GetVCard(i));
    task.SetResultJson(QJsonDocument(QJsonObject{{QStringLiteral("Treff"), HitsJson(hits)}}).toJson(QJsonDocument::Compact));
}

} // namespace

void AddDirectoryWork(TApiTaskQueue& queue)
{
    queue.AddKind(QStringLiteral("Katalogsok"), DirectoryWork);
}

} // namespace ostrel::apiservice
