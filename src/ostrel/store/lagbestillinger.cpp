#include "lagbestillinger.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/statements.h"
#include "core/transaction.h"

namespace ostrel::store {

namespace {

// The table lives on the session, so every batch and the call that reads it share the main
// connection; it is emptied by being made again for every run.
const TStatement kSlettTabell{{.Name = "LagBestillinger.SlettTabell", .SQL = "drop table if exists pg_temp.tmpVareLinjer"}};
const TStatement kLagTabell{{.Name = "LagBestillinger.LagTabell",
                             .SQL = "create temporary table tmpVareLinjer (vl_nr serial, vl_va_id text, vl_ant numeric)"}};
const TStatement kParti{{.Name = "LagBestillinger.Parti",
                         .SQL = "insert into pg_temp.tmpVareLinjer (vl_va_id, vl_ant) "
                                "select x.va, x.ant from unnest(cast(:Va as text[]), cast(:Antall as numeric[])) with ordinality x(va, ant, nr) order by x.nr",
                         .Params = {{"Va", TParamType::Text}, {"Antall", TParamType::Text}}}};
const TStatement kLag{{.Name = "LagBestillinger.Lag",
                       .SQL = "select Br_Be_ID, Mld_Tekst from dbo.LagBestillingerFraVareListe(:Ik, :Eier, cast(:Agent as boolean), cast(:Bestilt as boolean), :An, "
                              "coalesce((select array_agg(vl_va_id order by vl_nr) from pg_temp.tmpVareLinjer), '{}'), "
                              "coalesce((select array_agg(vl_ant order by vl_nr) from pg_temp.tmpVareLinjer), '{}'))",
                       .Params = {{"Ik", TParamType::Integer}, {"Eier", TParamType::Integer}, {"Agent", TParamType::Text},
                                  {"Bestilt", TParamType::Text}, {"An", TParamType::Text}}}};
const TStatement kSamle{{.Name = "LagBestillinger.Samle",
                         .SQL = "select Br_Be_ID from dbo.LagSamlebestilling(cast(:Be as integer[]))",
                         .Params = {{"Be", TParamType::IntegerArray}}}};

} // namespace

TLagBestillingerResultat LagBestillingerFraVareListe(const QList<TTerminalLinje>& linjer, const TLagBestillingerValg& valg,
                                                     const std::function<void(int)>& batchSent)
{
    kSlettTabell.Exec();
    kLagTabell.Exec();
    for (const QList<TTerminalLinje>& parti : TerminalPartier(linjer)) {
        const TTerminalListe liste = TerminalListe(parti);
        kParti.Exec({{QStringLiteral("Va"), liste.Va}, {QStringLiteral("Antall"), liste.Antall}});
        if (batchSent)
            batchSent(int(parti.size()));
    }
    TLagBestillingerResultat res;
    TScopedTransaction tx(ostrel::db::kMainConnection);
    const auto q = kLag.Open({{QStringLiteral("Ik"), valg.Bestiller},
                              {QStringLiteral("Eier"), valg.TilLager},
                              {QStringLiteral("Agent"), valg.ViaAgent ? QStringLiteral("true") : QStringLiteral("false")},
                              {QStringLiteral("Bestilt"), valg.BrukAntSomLevert ? QStringLiteral("false") : QStringLiteral("true")},
                              {QStringLiteral("An"), valg.An_Id}});
    tx.Commit();
    for (q->First(); !q->Eof(); q->Next()) {
        if (!q->FieldByName(QStringLiteral("Br_Be_ID"))->IsNull())
            res.Bestillinger << q->FieldByName(QStringLiteral("Br_Be_ID"))->AsInteger();
        else
            res.Meldinger << q->FieldByName(QStringLiteral("Mld_Tekst"))->AsString();
    }
    return res;
}

QList<int> LagSamlebestilling(const QList<int>& bestillinger)
{
    QList<int> res;
    TScopedTransaction tx(ostrel::db::kMainConnection);
    const auto q = kSamle.Open({{QStringLiteral("Be"), QVariant::fromValue(bestillinger)}});
    tx.Commit();
    for (q->First(); !q->Eof(); q->Next())
        res << q->FieldByName(QStringLiteral("Br_Be_ID"))->AsInteger();
    return res;
}

} // namespace ostrel::store
