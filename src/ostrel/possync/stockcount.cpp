/*
 * Fetches stock counts from the tills into the ERP database. For each till ExecuteVaretelling
 * connects, refuses a busy till and runs a TVaretelling, whose Execute reads the unstamped count
 * lines, resolves their article numbers, stages them in batches in a vessik order and has the
 * database turn that into a count. The settlements are then stamped at the till so that the next
 * run passes them over. Execute opens and ends a transaction on both connections itself, and a
 * failure undoes both sides.
 */
#include "stockcount.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/pgconnection.h"
#include "core/sqlarray.h"

namespace ostrel::possync {

namespace {

// Till versions from which the counted lines carry their zones.
constexpr int kZonesFromVersion = 117;

// Execute reads these columns by position: 0 is the department, 3 the article, 4 the quantity, 6
// the settlement. New columns must go last, as the zones do at 7. The sort on Or_Op_Id keeps a
// settlement's lines together, which the stamping in Execute depends on.
QString TillQuery(int tillDbVersion)
{
    QString sql = QStringLiteral("SELECT In_AvdNr, In_KasseNr, Or_Tidspunkt, Ol_Va_Id, Ol_Antall, Ol_Salgspris, Or_Op_Id");
    // A subquery rather than a join: a line without zones still comes through, with null, and a
    // line with several zone rows is not repeated. Version 116 gets seven columns, 117 gets eight.
    if (tillDbVersion >= kZonesFromVersion)
        sql += QStringLiteral(", (SELECT s.Ols_Soner FROM Ordrelinjesoner s WHERE s.Ols_Ol_Id = Ol_Id LIMIT 1) AS Ols_Soner");
    sql += QStringLiteral(" FROM Ordre JOIN Ordrelinje ON (Ol_Or_Id = Or_Id) JOIN Oppgjor ON (Or_Op_Id = Op_Id), Innstillinger"
                          " WHERE Or_Status = 0 AND Op_OppdatertTidspunkt IS NULL AND Op_Type = 'VARETELLING'"
                          " ORDER BY Or_Op_Id, Or_Id, Ol_Id");
    return sql;
}

} // namespace

TVaretelling::TVaretelling(IStockCountEngine& engine, ostrel::db::TPgConnection& till, ostrel::db::TPgConnection& erp,
                           int tillDbVersion, const QString& kasseNr, const TStockCountOptions& options)
    : FEngine(engine), FTill(till), FErp(erp), FTillDbVersion(tillDbVersion), FKasseNr(kasseNr.trimmed()),
      FOptions(options)
{
}

// Returns the ERP's article for a till number. Any Exception except EAbort from the engine is
// taken as "not found"; then a service run uses the configured replacement, and an attended run
// asks the user until a number resolves. A throw from here makes Execute drop the whole count, not
// just the line.
QString TVaretelling::ResolveLine(const QString& tillVaId)
{
    try {
        return FEngine.ResolveItemNumber(tillVaId);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
    }
    // Nobody can answer a dialog in a service run, so without a configured replacement the count
    // is stopped.
    if (FOptions.RunAsService) {
        const QString replacement = FOptions.ReplacementForNonExistingItemNumber.trimmed();
        if (replacement.isEmpty())
            throw Exception(QStringLiteral("Import av varetelling avbrutt da varenummeret %1 ikke finnes i Ostrel").arg(tillVaId));
        // Reported before the replacement itself is resolved, so the engine hears of the
        // substitution even when the next step fails.
        FEngine.ItemReplaced(tillVaId, replacement,
                             QStringLiteral("Varenr. %1 finnes ikke. Erstattet med %2").arg(tillVaId, replacement));
        // The replacement is resolved once; when it resolves to nothing either, the till stops.
        try {
            return FEngine.ResolveItemNumber(replacement);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception&) {
            throw Exception(QStringLiteral("Import av varetelling avbrutt da varenummeret %1 ikke finnes i Ostrel").arg(replacement));
        }
    }
    // Holds the number last tried: if 4711 is unknown and the user enters 4712, also unknown, the
    // next prompt names 4712 and offers it for editing.
    QString shown = tillVaId;
    for (;;) {
        const std::optional<QString> entered =
            Dialogs().Input(QStringLiteral("Varenr. %1 finnes ikke").arg(shown), QStringLiteral("Nytt varenummer"), shown, false);
        if (!entered) {
            // Declining returns to the prompt with the same number. Confirming throws a plain
            // Exception, not EAbort, so ExecuteVaretelling logs it and goes on with the next till.
            if (Confirm(QStringLiteral("Vil du avbryte import av varetellingen")))
                throw Exception(QStringLiteral("Import av varetelling avbrutt av bruker"));
            continue;
        }
        shown = entered->trimmed();
        try {
            return FEngine.ResolveItemNumber(shown);
        } catch (const EAbort&) {
            throw;
        } catch (const Exception&) {
        }
    }
}

// The stamp takes the settlement out of TillQuery's selection. A failure is only logged, and the
// count is still committed.
void TVaretelling::FlagOppgjor(int opId)
{
    // In a savepoint of its own: a failure here leaves the till's transaction usable.
    try {
        FTill.Exec(QStringLiteral("SAVEPOINT flagg_oppgjor"));
        FTill.Exec(QStringLiteral("UPDATE Oppgjor SET Op_OppdatertTidspunkt = localtimestamp WHERE Op_Id = $1"), {opId});
        FTill.Exec(QStringLiteral("RELEASE SAVEPOINT flagg_oppgjor"));
    } catch (const Exception& e) {
        // PostgreSQL refuses further statements after an error until the rollback to the
        // savepoint. If that fails as well, the first error is still the one logged.
        try {
            FTill.Exec(QStringLiteral("ROLLBACK TO SAVEPOINT flagg_oppgjor"));
        } catch (const Exception&) {
        }
        FEngine.AddLog(e.Message(), true);
    }
}

// Returns the id of the new count. Having nothing to fetch is reported by an exception, not by a
// return value.
int TVaretelling::Execute()
{
    // The ERP transaction and the till's lock first: a second engine that finds the till
    // free of transactions is stopped by the lock.
    FErp.Begin();
    if (FLock) {
        bool locked = false;
        try {
            locked = FErp.Value(QStringLiteral("SELECT dbo.LaasKasseHenting($1, $2)"), {FRow.IkKuId, FRow.TrimmedKasseNr()}).toBool();
        } catch (const Exception&) {
            // The main handler further down does not cover this part, so each early exit must roll
            // back the ERP transaction itself. The till's has not begun yet.
            FErp.Rollback();
            throw;
        }
        if (!locked) {
            FErp.Rollback();
            // A type of its own lets ExecuteVaretelling log a till held by another run as an
            // ordinary line instead of an error.
            throw ETillLocked(QStringLiteral("Henter ikke varetelling (avd. %1, kasse %2), fordi en annen synkronisering "
                                             "henter fra kassen nå")
                                  .arg(FRow.Avdelingsnummer, FRow.TrimmedKasseNr()));
        }
    }
    FEngine.AddLog(QStringLiteral("Transaksjon startet for måldatabase"), false);
    try {
        FTill.Begin();
    } catch (const Exception&) {
        FErp.Rollback();
        throw;
    }
    FEngine.AddLog(QStringLiteral("Transaksjon startet for kildedatabase"), false);
    try {
        const QList<QVariantList> rows = FTill.Rows(TillQuery(FTillDbVersion));
        // Thrown before NyVessik is called, so an empty fetch creates no order head.
        if (rows.isEmpty())
            throw Exception(QStringLiteral("Ingen varetelling å hente"));
        const bool withZones = FTillDbVersion >= kZonesFromVersion;

        const QVariantList head = FErp.Rows(QStringLiteral("SELECT Nh_Id, Nh_Key FROM dbo.NyVessik($1, $2)"),
                                            {FEngine.DepartmentOf(rows.first().value(0).toString().trimmed()), FKasseNr})
                                      .value(0);
        // Nh_Key, not Nh_Id, ties the staged lines, the control count and the final conversion to
        // this order.
        const int key = head.value(1).toInt();

        // Four parallel lists: the same index in each belongs to one count line, so they must be
        // filled and cleared together.
        QVariantList vaIds, quantities, zones, settlements;
        auto send = [&] {
            // Makes the closing call harmless when the last batch was just sent. With a batch of
            // 100, say, 250 lines go as 100, 100 and 50, while 200 lines leave nothing for the
            // closing call.
            if (vaIds.isEmpty())
                return;
            FErp.Exec(QStringLiteral("SELECT dbo.VessikLinjer($1, $2::citext[], $3::numeric[], $4::citext[], $5::integer[])"),
                      {key, ArrayLiteral(vaIds), ArrayLiteral(quantities), ArrayLiteral(zones), ArrayLiteral(settlements)});
            vaIds.clear();
            quantities.clear();
            zones.clear();
            settlements.clear();
        };
        for (const QVariantList& row : rows) {
            vaIds << ResolveLine(row.value(3).toString().trimmed());
            // The till's number as exact decimal text with a point, whatever the workstation's format.
            quantities << row.value(4).toString().replace(QLatin1Char(','), QLatin1Char('.'));
            const QVariant zone = withZones ? row.value(7) : QVariant();
            // A missing or blank zone is added as null instead of being skipped, which would shift
            // the zones of the lines after it.
            zones << (zone.isNull() || zone.toString().trimmed().isEmpty() ? QVariant() : QVariant(zone.toString().trimmed()));
            settlements << row.value(6).toInt();
            if (vaIds.size() == kStockCountBatch)
                send();
        }
        send();

        // Counted in the tables rather than taken from the rows read, so the log shows what was
        // really staged.
        const int staged = FErp.Value(QStringLiteral("SELECT count(*) FROM vessikordrelinje l JOIN vessikordrehode h "
                                                     "ON h.Nh_ID = l.Nl_Nh_Id WHERE h.Nh_Key = $1"),
                                      {key})
                               .toInt();
        FEngine.AddLog(QStringLiteral("Det er lagt %1 poster i vessikordrelinje").arg(staged), false);

        // " 3 " is accepted as 3, while "3a" or an empty period throws and takes the staged lines
        // back with the rollback.
        bool ok = false;
        const int periode = FOptions.Periode.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("Varetellingsperioden \"%1\" er ikke et heltall").arg(FOptions.Periode));
        const int vtId = FErp.Value(QStringLiteral("SELECT dbo.VessikToVaretell($1, $2, -1, $3)"),
                                    {FOptions.UserName, periode, key})
                             .toInt();

        // Stamps each settlement once by comparing with the row before: ids 12, 12, 15 give two
        // calls, for 12 and 15.
        int previous = -1;
        for (const QVariantList& row : rows) {
            const int opId = row.value(6).toInt();
            if (opId != previous)
                FlagOppgjor(opId);
            previous = opId;
        }

        // The ERP first: a till whose stamp is lost afterwards is fetched again and adds nothing.
        FErp.Commit();
        FEngine.AddLog(QStringLiteral("Transaksjon commit for måldatabase"), false);
        FTill.Commit();
        FEngine.AddLog(QStringLiteral("Transaksjon commit for kildedatabase"), false);
        return vtId;
    } catch (const Exception& e) {
        FEngine.AddLog(QStringLiteral("<<<  %1 >>>").arg(e.Message()), true);
        // Staged lines and till stamps are undone together, so a later run finds the same
        // settlements still waiting.
        FErp.Rollback();
        FEngine.AddLog(QStringLiteral("Transaksjon rollback for måldatabase"), true);
        FTill.Rollback();
        FEngine.AddLog(QStringLiteral("Transaksjon rollback for kildedatabase"), true);
        throw;
    }
}

// Looks for open transactions and for temporary settlements; either one refuses the till. It runs
// before Execute, so no transaction of this run has to be undone.
void RefuseBusyTill(ostrel::db::TPgConnection& till, const TTillRow& row)
{
    if (till.Value(QStringLiteral("SELECT dbo.AntallApneTransaksjoner()")).toInt() > 0)
        throw Exception(QStringLiteral("Henter ikke varetelling (avd. %1, kasse %2), fordi den er i en transaksjon. Kanskje "
                                       "kasseoppgjøret ikke er avsluttet")
                            .arg(row.Avdelingsnummer, row.TrimmedKasseNr()));
    if (till.Value(QStringLiteral("SELECT count(*) FROM Oppgjor WHERE Op_Type = 'MIDLERTIDIG'")).toInt() > 0)
        throw Exception(QStringLiteral("Henter ikke varetelling (avd. %1, kasse %2), fordi den har midlertidige oppgjør "
                                       "(OP_TYPE=MIDLERTIDIG)")
                            .arg(row.Avdelingsnummer, row.TrimmedKasseNr()));
}

// One till connection serves all tills in turn: connect points it at the next till and returns
// that till's database version, which decides whether zones are read. The ERP connection is shared
// in the same way.
void ExecuteVaretelling(IStockCountEngine& engine, ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& till,
                        const QList<TTillRow>& tills,
                        const std::function<int(ostrel::db::TPgConnection& till, const TTillRow&)>& connect,
                        const TStockCountOptions& options, const std::function<bool()>& cancelled)
{
    engine.AddLog(QStringLiteral("STARTER VARETELLING"), false);
    engine.AddLog(QStringLiteral("Antall kasser som skal behandles: %1").arg(tills.size()), false);
    for (const TTillRow& t : tills) {
        try {
            const int version = connect(till, t);
            RefuseBusyTill(till, t);
            TVaretelling count(engine, till, erp, version, t.TrimmedKasseNr(), options);
            count.SetTill(t);
            count.Execute();
        } catch (const EAbort&) {
            // EAbort must pass through here, or a cancel would be logged as one till's error and
            // the loop would continue.
            throw;
        } catch (const ETillLocked& e) {
            engine.AddLog(e.Message(), false);
        } catch (const Exception& e) {
            engine.AddLog(e.Message(), true);
        }
        // Asked after each till, also a failed one; an empty function means the run has no cancel
        // check. Abort leaves before the closing log line.
        if (cancelled && cancelled())
            Abort();
    }
    engine.AddLog(QStringLiteral("fullføRT VARETELLING"), false);
}

} // namespace ostrel::possync
