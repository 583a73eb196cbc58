/*
 * Brings one till's new data into the ERP and hands its settlements over one by one. FetchTill
 * drives it all: it shows the till's figures, lists the settlements, runs the cards and the data
 * module's copy in a first pair of transactions, then calls FetchSettlement in a pair of its own
 * for each listed settlement. Begin, CommitBoth and RollbackBoth keep the two databases in step.
 * The private helpers reach the connections, the till row and the log through FContext, which
 * FetchTill sets first, so they can't be called outside a fetch.
 */
#include "oppgjor.h"
#include "synchelpers.h"

#include "settlementposting.h"

#include "core/exception.h"
#include "core/logging.h"
#include "core/pgconnection.h"
#include "core/sqlarray.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QScopeGuard>

namespace ostrel::possync {

namespace {

using ostrel::db::TPgConnection;

// Cards go to the ERP sixteen at a time.
constexpr int kCardBatch = 16;

// The gift card and credit note tables have the same columns apart from the prefix and the link,
// so one description for each lets ImportCards serve both with one query text. The strings go into
// the SQL as they stand and must stay plain identifiers.
struct TCardTable {
    const char* Table;
    const char* Prefix;  // column prefix at the till
    const char* Link;    // the order line (gift card) or the order (credit note)
    const char* Type;    // ImporterPosKort's type
    const char* LogText;
};
const TCardTable kGiftCards{"gavekort", "ga", "ga_ol_id", "G", "Importerer gavekort %1"};
const TCardTable kCreditNotes{"tilgodelapp", "tg", "tg_or_id", "T", "Importerer tilgodelapp %1"};

// A value as the ERP's import function gets it. Null stays a JSON null rather than an empty text,
// a timestamp keeps its milliseconds but carries no time zone, and the rest goes as trimmed text,
// numbers included: the id 17 arrives as "17".
QJsonValue Json(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QJsonValue::Null;
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return v.toString().trimmed();
}

} // namespace

QString TOppgjor::KasseNr() const { return FContext->Row().TrimmedKasseNr(); }
const QString& TOppgjor::AvdNr() const { return FContext->Row().Avdelingsnummer; }

// Time since FetchTill set FStarted. It is capped at 86399999 ms, which is 23:59:59.999, because
// QTime wraps at midnight: without the cap a fetch of 25 hours would show as 01:00.
QTime TOppgjor::Elapsed() const
{
    return QTime(0, 0).addMSecs(int(qMin<qint64>(QDateTime::currentMSecsSinceEpoch() - FStarted, 86399999)));
}

// Reads the settlements in rising id order, which is also the order FetchTill posts them in.
// FetchTill calls this once, before its first transaction, so a settlement closed at the till
// while the fetch runs waits for the next one.
QList<TOppgjor::TSettlement> TOppgjor::Settlements(TPgConnection& till)
{
    QList<TSettlement> list;
    const auto rows = till.Rows(QStringLiteral("SELECT op_id, to_char(op_tidspunkt, 'DD.MM.YYYY') FROM oppgjor "
                                               "WHERE op_type = 'NORMAL' AND op_oppdaterttidspunkt IS NULL ORDER BY op_id"));
    for (const QVariantList& row : rows)
        list << TSettlement{row.value(0).toInt(), row.value(1).toString()};
    return list;
}

// Uses the same selection as FetchTill, so the ids shown beforehand are those a fetch started now
// would take.
QStringList TOppgjor::GetList(TPgConnection& till)
{
    QStringList ids;
    for (const TSettlement& s : Settlements(till))
        ids << QString::number(s.OpId);
    return ids;
}

// The newest settlement and the receipts not yet in one, for the status frame and the till's
// row in the ERP; a failure here only costs the figures.
void TOppgjor::ShowHealth()
{
    TPgConnection& till = FContext->Till();
    const QDateTime newest = till.Value(QStringLiteral("SELECT max(op_tidspunkt) FROM oppgjor WHERE op_type = 'NORMAL'")).toDateTime();
    // max() over no rows gives null, so a till without a normal settlement has an invalid date
    // here: the frame is not told, and the ERP gets a null further down.
    if (newest.isValid())
        FContext->UpdateSisteOppgjor(newest);
    try {
        const int open = till.Value(QStringLiteral("SELECT count(*) FROM ordre WHERE or_op_id IS NULL AND or_status = 0")).toInt();
        // A count of zero is not sent to the frame, but the ERP call below passes it on, so a till
        // that has caught up gets its old figure replaced there.
        if (open >= 1)
            FContext->UpdateNonReconciledSales(open);
        FContext->Erp().Exec(QStringLiteral("SELECT dbo.SettKasseHelse($1, $2, $3, $4)"),
                             {FContext->Row().IkKuId, KasseNr(), open, newest.isValid() ? QVariant(newest) : QVariant()});
    } catch (const Exception&) {
    }
}

// The lock comes last because it is taken in the ERP's transaction and needs that one open; it has
// to be taken again for each pair. FetchTill calls this inside its try blocks, so a lock that is
// refused ends in RollbackBoth with both transactions open.
void TOppgjor::Begin()
{
    FContext->Till().Begin();
    FContext->Log(QStringLiteral("Transaksjon startet for kildedatabase"));
    FContext->Erp().Begin();
    FContext->Log(QStringLiteral("Transaksjon startet for måldatabase"));
    FContext->LockTill();
}

void TOppgjor::CommitBoth()
{
    // The ERP first: what the till is told it has handed over must be in the ERP already.
    FContext->Erp().Commit();
    FContext->Log(QStringLiteral("Transaksjon commit for måldatabase"));
    FContext->Till().Commit();
    FContext->Log(QStringLiteral("Transaksjon commit for kildedatabase"));
}

// Called from FetchTill's handlers, which rethrow afterwards. The first line is logged as the
// error; the two that follow each rollback are ordinary lines telling how far it came.
void TOppgjor::RollbackBoth(const QString& error)
{
    FContext->Log(QStringLiteral("<<<  %1 >>>").arg(error), true);
    FContext->Erp().Rollback();
    FContext->Log(QStringLiteral("Transaksjon rollback for måldatabase. %1").arg(error));
    FContext->Till().Rollback();
    FContext->Log(QStringLiteral("Transaksjon rollback for kildedatabase. %1").arg(error));
}

// Sends the cards without a read stamp to the ERP in batches, then stamps exactly those cards at
// the till. Both happen in the transactions the caller has opened, so nothing is final until
// CommitBoth.
void TOppgjor::ImportCards(bool giftCards)
{
    const TCardTable& t = giftCards ? kGiftCards : kCreditNotes;
    const QString p = QString::fromLatin1(t.Prefix);
    // For gift cards this becomes "ga_id, ga_avdnr, ga_kassenr, ga_an_id, ga_ol_id, ga_belop" and
    // so on. The order is binding: the loop below pairs the columns with keys by position, and the
    // first three are the card's key for the stamp. A new column needs a new key at the same place
    // and a higher loop limit.
    const QString columns = QStringLiteral("%1_id, %1_avdnr, %1_kassenr, %1_an_id, %2, %1_belop, %1_gyldigtil, %1_bet_avdnr, "
                                           "%1_bet_kassenr, %1_bet_an_id, %1_bt_id")
                                .arg(p, QString::fromLatin1(t.Link));
    TPgConnection& till = FContext->Till();
    const auto rows = till.Rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3_synktidspunkt IS NULL ORDER BY %3_avdnr, %3_kassenr, %3_id")
                                    .arg(columns, QString::fromLatin1(t.Table), p));
    // Names without the table's prefix, so the ERP function reads both kinds of card alike; the
    // link column, ga_ol_id or tg_or_id, arrives as "lenke".
    static const char* const keys[] = {"id", "avdnr", "kassenr", "an_id", "lenke", "belop", "gyldigtil",
                                       "bet_avdnr", "bet_kassenr", "bet_an_id", "bt_id"};
    QJsonArray batch;
    // A batch the ERP refuses fails the whole phase, gift cards as credit notes: a card left
    // out here would be stamped read at the till and never reach the ERP.
    const auto send = [&] {
        // Makes the closing send harmless when nothing is left over: after 32 cards two full
        // batches have gone and no empty call follows.
        if (batch.isEmpty())
            return;
        FContext->Erp().Exec(QStringLiteral("SELECT dbo.ImporterPosKort($1, $2::jsonb)"),
                             {QString::fromLatin1(t.Type), QString::fromUtf8(QJsonDocument(batch).toJson(QJsonDocument::Compact))});
        batch = QJsonArray();
    };
    QVariantList ids, departments, tills;
    for (const QVariantList& row : rows) {
        FContext->Log(QString::fromUtf8(t.LogText).arg(row.value(0).toString().trimmed()));
        QJsonObject card;
        for (int i = 0; i < 11; ++i)
            card.insert(QString::fromLatin1(keys[i]), Json(row.value(i)));
        batch.append(card);
        // The three lists run in parallel, and one index in them names one card. The UPDATE's
        // unnest puts them together again as rows, so a card is matched by id, department and till
        // together and not by id alone.
        ids << row.value(0);
        departments << row.value(1);
        tills << row.value(2);
        if (batch.size() == kCardBatch)
            send();
        // A cancel throws here before the stamp is reached, so batches already sent leave no mark
        // at the till.
        FContext->CheckCancel();
    }
    // Sends the remainder: 35 cards go as 16, 16 and 3.
    send();
    // Only the cards read are stamped: one written at the till meanwhile waits for the next run.
    if (!ids.isEmpty())
        till.Exec(QStringLiteral("UPDATE %1 SET %2_synktidspunkt = localtimestamp WHERE %2_synktidspunkt IS NULL "
                                 "AND (%2_id, %2_avdnr, %2_kassenr) IN (SELECT * FROM unnest($1::citext[], $2::citext[], $3::citext[]))")
                      .arg(QString::fromLatin1(t.Table), p),
                  {ArrayLiteral(ids), ArrayLiteral(departments), ArrayLiteral(tills)});
}

// Marks the settlement in the ERP, posts it if the mark is new, and stamps it at the till. It
// commits nothing itself: FetchTill commits when it returns and rolls both databases back when it
// throws.
void TOppgjor::FetchSettlement(const TSettlement& s)
{
    FContext->Log(QStringLiteral("oppgjør %1 (%2) for avd %3").arg(s.OpId).arg(s.Tidspunkt, AvdNr()));
    const int ikKuId = FContext->Row().IkKuId;
    // Posted already when a fetch before this one lost its till's commit: then the till is
    // only stamped.
    const bool fresh = FContext->Erp().Value(QStringLiteral("SELECT dbo.MerkOppgjorPostet($1, $2, $3)"), {ikKuId, KasseNr(), s.OpId}).toBool();
    // The mark and the posting share one ERP transaction. If the posting fails, the mark is rolled
    // back with it and the next fetch finds the settlement fresh again.
    if (fresh) {
        if (Posting) {
            TSettlementRef ref{ikKuId, KasseNr(), s.OpId, FContext->TillDbVersion()};
            ref.BetalingVaId = FContext->Till().Value(QStringLiteral("SELECT btrim(in_betaling_va_id) FROM innstillinger "
                                                                     "ORDER BY in_id LIMIT 1")).toString();
            Posting->PostSettlement(FContext->Erp(), ref);
        }
        // Counts settlements marked for the first time, also when no Posting is set. One that is
        // only stamped again is left out.
        ++FPosted;
    } else {
        FContext->Log(QStringLiteral("Oppgjør %1 er bokført i Ostrel tidligere og merkes nå som hentet i kassen").arg(s.OpId));
    }
    // The store's stock transactions of the tills, where the database keeps them, are emptied.
    FContext->Erp().Exec(QStringLiteral("SELECT dbo.TomPosBeholdningstransaksjoner()"));
    const QString stamp = QStringLiteral("UPDATE oppgjor SET op_oppdaterttidspunkt = localtimestamp "
                                         "WHERE op_oppdaterttidspunkt IS NULL AND op_id = $1");
    QString trace = stamp + QStringLiteral("\n$1 = %1\n").arg(s.OpId);
    // The guard writes the trace on every way out, a throw included. It holds trace by reference,
    // so the row count added below still gets into the file; if the update itself throws, the file
    // has the statement and the id but no count.
    const auto write = qScopeGuard([&] { WriteTraceFile(LogFolder, QStringLiteral("Oppgjor"), ++FFileNameID, trace); });
    const int stamped = FContext->Till().Affected(stamp, {s.OpId});
    trace += QStringLiteral("AntallRaderOppdatert = %1\n").arg(stamped);
    // The condition on the empty timestamp gives 0 when the settlement was stamped or removed
    // since the list was read. The throw then undoes the ERP's posting together with the till's
    // update.
    if (stamped != 1)
        throw Exception(QStringLiteral("Det ble oppdatert %1 rader. Forventet 1").arg(stamped));
}

// The first failure is rethrown after its rollback and ends the fetch of this till. With
// settlements 101, 102 and 103 and an error in 102, 101 stays committed, 102 is undone and 103 is
// not tried.
void TOppgjor::FetchTill(ITillFetchContext& context)
{
    FContext = &context;
    FPosted = 0;
    FStarted = QDateTime::currentMSecsSinceEpoch();
    const TTillFetchOptions& options = context.Options();
    context.Log(QStringLiteral("START OPPGJØR FOR AVDELING %1, KASSENUMMER %2").arg(AvdNr(), KasseNr()));
    ShowHealth();
    const QList<TSettlement> settlements = Settlements(context.Till());
    Logger().LogInformation(QStringLiteral("Starter innhenting av {Antall_oppgjor} oppgjør for avdeling {Avdeling} kassenummer {Kassenummer}"),
                            {int(settlements.size()), AvdNr(), KasseNr()});
    // With nothing to post, the loop further down sets no status, so the row is put to "not done"
    // here and to done at the end, once the first phase has succeeded.
    if (settlements.isEmpty())
        context.SetStatus(-1, QTime(0, 0), QString(), TOKStatus::oksNull, TOppgjorStatusType::ostHentet);

    // Phase 1: the cards and the new transactions of the till.
    try {
        Begin();
        if (options.IncludeGiftVoucher)
            ImportCards(true);
        if (options.IncludeCreditCoupon)
            ImportCards(false);
        // The module works on the same two connections, inside the transactions already open, so
        // its rows are committed or rolled back together with the cards. It is a member and
        // outlives the context, which the progress callback captures by reference; hence
        // everything is set afresh before each Execute.
        FModule.SetSourceConnection(&context.Till());
        FModule.SetDestinationConnection(&context.Erp());
        FModule.SetIk_Ku_ID(context.Row().IkKuId);
        FModule.SetKasseNr(KasseNr());
        FModule.SetOnProgress([&context](int percent, const QString& message) { context.Progress(percent, message); });
        Logger().LogInformation(QStringLiteral("Starter innhenting av transaksjoner  for avdeling {Avdeling} kassenummer {Kassenummer}"),
                                {AvdNr(), KasseNr()});
        const QString logFile = QDir(LogFolder.isEmpty() ? SyncTempFolder() : LogFolder).filePath(QStringLiteral("PosToOstrelLog.txt"));
        try {
            FModule.Execute();
        } catch (const Exception& e) {
            // Reports the module's failure and saves its log, then passes the error to the outer
            // handler, which does the rollback. SaveLog stands here as well as below because the
            // throw skips the one after a good run.
            context.SetStatus(-1, Elapsed(), QStringLiteral("DTS feilet: %1").arg(e.Message()), TOKStatus::oksFalse,
                              TOppgjorStatusType::ostHentet);
            context.Log(QStringLiteral("Feil ved Execute prosedyren ved henting \"%1\" (Avd %2, kasse %3): %4")
                            .arg(QStringLiteral("kjører dmPosToOstrel.Excecute"), AvdNr(), KasseNr(), e.Message()),
                        true);
            FModule.SaveLog(logFile);
            throw;
        }
        Logger().LogInformation(QStringLiteral("Fullført innhenting av transaksjoner for avdeling {Avdeling} kassenummer {Kassenummer}"),
                                {AvdNr(), KasseNr()});
        FModule.SaveLog(logFile);
        CommitBoth();
    } catch (const Exception& e) {
        RollbackBoth(e.Message());
        Logger().LogError(QStringLiteral("En feil oppstod ved innhenting av transaksjoner for avdeling {Avdeling} kassenummer {Kassenummer}: {Feilmelding}"),
                          {AvdNr(), KasseNr(), e.Message()});
        throw;
    }
    // No transaction is open at this point, so a cancel leaves the first phase committed and the
    // settlements untouched.
    context.CheckCancel();

    // Phase 2: one pair of transactions per settlement.
    for (const TSettlement& s : settlements) {
        Logger().LogInformation(QStringLiteral("Henter oppgjør {Oppgjorsnummer} for avdeling {Avdeling} kassenummer {Kassenummer}"),
                                {s.OpId, AvdNr(), KasseNr()});
        try {
            // Inside the try, so that a failure while opening the pair or locking the till is
            // rolled back like one in the posting.
            Begin();
            FetchSettlement(s);
            CommitBoth();
        } catch (const Exception& e) {
            RollbackBoth(e.Message());
            Logger().LogError(QStringLiteral("En feil oppstod ved innhenting av oppgjør {Oppgjorsnummer} for avdeling {Avdeling} kassenummer {Kassenummer}: {Feilmelding}"),
                              {s.OpId, AvdNr(), KasseNr(), e.Message()});
            throw;
        }
        Logger().LogInformation(QStringLiteral("Hentet oppgjør {Oppgjorsnummer} for avdeling {Avdeling} kassenummer {Kassenummer}"),
                                {s.OpId, AvdNr(), KasseNr()});
        context.SetStatus(-1, Elapsed(), QString(), TOKStatus::oksTrue, TOppgjorStatusType::ostHentet);
        // Checked after the commit, so a cancel falls between two settlements and the one just
        // fetched stays.
        context.CheckCancel();
    }
    if (settlements.isEmpty())
        context.SetStatus(-1, Elapsed(),
                          options.IncludeDtsOstrelPos ? QStringLiteral("Ikke noe noe oppgjør å hente. DTS er kjørt OK.")
                                                      : QStringLiteral("Ikke noe noe oppgjør å hente. Status OK."),
                          TOKStatus::oksTrue, TOppgjorStatusType::ostHentet);
    Logger().LogInformation(QStringLiteral("Fullført innhenting av {Antall_oppgjor} oppgjør for avdeling {Avdeling} kasse {Kassenummer}"),
                            {int(settlements.size()), AvdNr(), KasseNr()});
    context.Log(QStringLiteral("SLUTT oppgjør FOR AVDELING %1").arg(AvdNr()));
    FContext = nullptr;
}

} // namespace ostrel::possync
