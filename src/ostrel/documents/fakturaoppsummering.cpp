/*
 * Turns a list of order ids into a text summary and saves it as one file. LagFakturaoppsummering
 * sets up the object and calls LagOgSendRapport, which runs LagRapport (ids to query rows to
 * lines) and then LagreRapport (lines to file). The two steps share Rapport and FMadeAt, so
 * LagRapport goes first: it fills the lines and fixes the time that both the heading and the file
 * name use.
 */
#include "fakturaoppsummering.h"

#include "invoicingrules.h"

#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/logging.h"
#include "core/statements.h"

#include <QDir>
#include <algorithm>
#include <QSaveFile>

using namespace ostrel::documents;

namespace {

// Per invoice: the customer, the channel (e-mail when the customer has an invoice address and
// the profile that applies sends e-mail, e2b by the dispatch formats) and the delivered sum with
// VAT of the order and the orders collected under it, each read by its key.
const TStatement kSummaryRows{{.Name = "TFakturaoppsummering.Fakturaer",
                               .SQL = R"(select k.Ku_ID, k.Ku_Navn, o.Or_ID, o.Or_Fakturanummer,
  case when btrim(coalesce(k.Ku_Epost_Faktura, '')) <> '' and p.Epp_EPost = '1' then 1 else 0 end as Epost,
  case when coalesce(k.Ku_Epost_Faktura_Format, 0) & 8 <> 0 then 1 else 0 end as e2b,
  coalesce(samle.Levert, 0) + coalesce(s.SumLevertInklMva, 0) as SumLevertInklMva
from Ordre o
join Kunde k on k.Ku_ID = o.Or_Ku_ID
left join lateral (select e.Epp_ID from EpostProfil e where e.Epp_Standard = 1 order by e.Epp_ID limit 1) std on true
left join EpostProfil p on p.Epp_ID = coalesce(k.Ku_Epp_ID, std.Epp_ID)
left join lateral (select sum(cs.SumLevertInklMva) as Levert
                     from vOrdreSum cs
                    where cs.vOl_Or_Id = any(array(select c.Or_ID from Ordre c where c.Or_Or_Id = o.Or_ID and c.Or_ID <> o.Or_ID))
                   offset 0) samle on true
left join lateral (select cs.SumLevertInklMva from vOrdreSum cs where cs.vOl_Or_Id = o.Or_ID offset 0) s on true
where o.Or_ID = any(:Ordrer)
order by 5, 6, o.Or_Fakturanummer, o.Or_ID)",
                               .Params = {{"Ordrer", TParamType::IntegerArray}}}};

} // namespace

QDateTime TFakturaoppsummering::Now() const
{
    return Clock ? Clock() : QDateTime::currentDateTime();
}

QString TFakturaoppsummering::LagOgSendRapport()
{
    Logger().LogInformation(QStringLiteral("Lager fakturaoppsummering for ordrer {OrderIds}"), {OrdreListe});
    LagRapport();
    return LagreRapport();
}

void TFakturaoppsummering::LagRapport()
{
    // Emptied before the query, so a query that raises leaves no lines of an earlier run to be
    // saved.
    Rapport.clear();
    FMadeAt = Now();
    QList<int> ids;
    // "12, 15,,18" gives 12, 15 and 18: empty parts are skipped and blanks trimmed. A part that is
    // no number becomes 0.
    for (const QString& id : OrdreListe.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(id.trimmed().toInt());
    QList<TSummaryRow> rows;
    const auto q = kSummaryRows.Open({{"Ordrer", QVariant::fromValue(ids)}}, Connection);
    // The query sorts by channel and then by invoice number, and the rows keep that order here.
    for (q->First(); !q->Eof(); q->Next())
        rows.append({q->FieldByName(QStringLiteral("Ku_ID"))->AsInteger(), q->FieldByName(QStringLiteral("Ku_Navn"))->AsString(),
                     q->FieldByName(QStringLiteral("Or_Fakturanummer"))->AsString(),
                     q->FieldByName(QStringLiteral("Epost"))->AsInteger() == 1, q->FieldByName(QStringLiteral("e2b"))->AsInteger() == 1,
                     q->FieldByName(QStringLiteral("SumLevertInklMva"))->AsCurrency(),
                     IkkeSkrevetUt.contains(q->FieldByName(QStringLiteral("Or_ID"))->AsInteger())});
    // The invoices without a document go last, in a group of their own.
    std::stable_partition(rows.begin(), rows.end(), [](const TSummaryRow& r) { return !r.NotPrinted; });
    Rapport = InvoiceSummaryLines(rows, FMadeAt, BrukerId);
}

QString TFakturaoppsummering::LagreRapport()
{
    // FMadeAt is invalid until LagRapport has run; the current time then names the file.
    const QString file = Katalog + InvoiceSummaryFileName(FMadeAt.isValid() ? FMadeAt : Now());
    QSaveFile f(file);
    const QByteArray bytes = (Rapport.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed or
    // short write leaves a file already there as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return {};
    return file;
}

namespace ostrel::documents {

QString LagFakturaoppsummering(const QString& orderList, const QString& folder, const QList<int>& notPrinted)
{
    try {
        TFakturaoppsummering summary;
        // Without a data module the heading's user stays blank.
        summary.BrukerId = dmDataModul ? dmDataModul->CurrentUser() : QString();
        const QString base = folder.isEmpty() ? GetApplicationFolder() : folder;
        // filePath gives no trailing separator, and LagreRapport appends the file name directly,
        // so the slash is added here.
        summary.Katalog = QDir(base).filePath(QStringLiteral("Log/Fakturaoppsummering")) + QLatin1Char('/');
        // If the folder cannot be made, the open in LagreRapport fails and the result is empty.
        QDir().mkpath(summary.Katalog);
        summary.OrdreListe = orderList;
        summary.IkkeSkrevetUt = notPrinted;
        return summary.LagOgSendRapport();
    } catch (...) {
        return {};
    }
}

} // namespace ostrel::documents
