/*
 * Turns scanned lines into purchase orders through database functions, and can afterwards merge
 * orders by their ids. The lines first go to a session table in batches, then one statement makes
 * the orders from the whole table. The order of the calls matters: a new table, all batches, then
 * the order run. Order ids and messages come back in the same result set and are split here.
 */
#include "lagbestillinger.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/statements.h"
#include "core/transaction.h"

namespace ostrel::store {

namespace {

// The table lives on the session, so every batch and the call that reads it share the main
// connection; it is emptied by being made again for every run.
const TStatement kNyTabell{{.Name = "LagBestillinger.NyTabell", .SQL = "select dbo.TmpVareLinjerNy()"}};
// Both arrays travel as text and are cast in the statement, so TerminalListe must write them in
// PostgreSQL's array form.
const TStatement kParti{{.Name = "LagBestillinger.Parti",
                         .SQL = "select dbo.TmpVareLinjerLeggTil(cast(:Va as text[]), cast(:Antall as numeric[]))",
                         .Params = {{"Va", TParamType::Text}, {"Antall", TParamType::Text}}}};
// The order function takes t.Va and t.Antall from the row before it in the from list, so it runs
// once for each row of TmpVareLinjer() and not at all when there is none.
const TStatement kLag{{.Name = "LagBestillinger.Lag",
                       .SQL = "select b.Br_Be_ID, b.Mld_Tekst from dbo.TmpVareLinjer() t, "
                              "dbo.LagBestillingerFraVareListe(:Ik, :Eier, cast(:Agent as boolean), cast(:Bestilt as boolean), :An, t.Va, t.Antall) b",
                       .Params = {{"Ik", TParamType::Integer}, {"Eier", TParamType::Integer}, {"Agent", TParamType::Text},
                                  {"Bestilt", TParamType::Text}, {"An", TParamType::Text}}}};
const TStatement kSamle{{.Name = "LagBestillinger.Samle",
                         .SQL = "select Br_Be_ID from dbo.LagSamlebestilling(cast(:Be as integer[]))",
                         .Params = {{"Be", TParamType::IntegerArray}}}};

} // namespace

TLagBestillingerResultat LagBestillingerFraVareListe(const QList<TTerminalLinje>& linjer, const TLagBestillingerValg& valg,
                                                     const std::function<void(int)>& batchSent)
{
    // Must come before the first batch, or lines left from an earlier run on this session would be
    // ordered again.
    kNyTabell.Value();
    for (const QList<TTerminalLinje>& parti : TerminalPartier(linjer)) {
        const TTerminalListe liste = TerminalListe(parti);
        kParti.Value({{QStringLiteral("Va"), liste.Va}, {QStringLiteral("Antall"), liste.Antall}});
        // The callback is optional, and calling an empty std::function would throw. It runs after
        // the batch's statement has returned, so a batch that raises is not reported.
        if (batchSent)
            batchSent(int(parti.size()));
    }
    TLagBestillingerResultat res;
    TScopedTransaction tx(ostrel::db::kMainConnection);
    // Bestilt is the opposite of BrukAntSomLevert: when the quantities are to count as delivered,
    // "false" is sent.
    const auto q = kLag.Open({{QStringLiteral("Ik"), valg.Bestiller},
                              {QStringLiteral("Eier"), valg.TilLager},
                              {QStringLiteral("Agent"), valg.ViaAgent ? QStringLiteral("true") : QStringLiteral("false")},
                              {QStringLiteral("Bestilt"), valg.BrukAntSomLevert ? QStringLiteral("false") : QStringLiteral("true")},
                              {QStringLiteral("An"), valg.An_Id}});
    tx.Commit();
    // A row with an order id counts as an order and its text is not read; a row with a null id is
    // a message. Rows (501, null) and (null, 'X') give Bestillinger 501 and Meldinger 'X'.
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
    // The ids go as one integer array, so all orders are merged by a single call inside the
    // transaction.
    const auto q = kSamle.Open({{QStringLiteral("Be"), QVariant::fromValue(bestillinger)}});
    tx.Commit();
    for (q->First(); !q->Eof(); q->Next())
        res << q->FieldByName(QStringLiteral("Br_Be_ID"))->AsInteger();
    return res;
}

} // namespace ostrel::store
