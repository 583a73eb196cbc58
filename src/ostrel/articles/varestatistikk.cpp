/*
 * Builds the rows of the monthly statistics and fills them with the figures of a query.
 * StatistikkSkjelett must run first, since FyllStatistikk only fills rows that exist and finds
 * them by PK. Filling starts by clearing the figures, so the same rows can be used again for
 * another article.
 */
#include "varestatistikk.h"

#include "core/formatfloat.h"

#include <QHash>

namespace ostrel::articles {

std::optional<TCurrency> Dekningsgrad(TCurrency db, TCurrency oms)
{
    if (oms == TCurrency())
        return std::nullopt;
    // Multiplying before dividing keeps rounding of the quotient from being enlarged a
    // hundredfold: 25 of 200 gives 2500 / 200 = 12.5.
    return db * TCurrency(100) / oms;
}

QList<TStatistikkRad> StatistikkSkjelett(const QList<std::pair<int, QString>>& konsepter)
{
    QList<TStatistikkRad> rader;
    const auto addMonths = [&rader](int id, const QString& name, const QString& keyPrefix) {
        for (int m = 1; m <= 12; ++m) {
            TStatistikkRad r;
            r.PK = keyPrefix + QString::number(m);
            r.Buk_Id = id;
            r.Buk_Navn = name;
            r.Mnd = m;
            rader.append(r);
        }
    };
    if (konsepter.isEmpty()) {
        addMonths(kUtenKonseptBukId, QString(), QString());
        return rader;
    }
    // A concept named "Nord " gets the keys "Nord1" to "Nord12"; the query must build its keys the
    // same way.
    for (const auto& [id, name] : konsepter)
        addMonths(id, name, name.trimmed());
    addMonths(kTotaltBukId, QStringLiteral("TOTALT"), QStringLiteral("TOTALT"));
    return rader;
}

void FyllStatistikk(QList<TStatistikkRad>& rader, const QList<TStatistikkRad>& sporring, bool konsepter)
{
    QHash<QString, int> byKey;
    QHash<int, int> totalOfMonth;
    for (int i = 0; i < rader.size(); ++i) {
        TStatistikkRad& r = rader[i];
        r.Oms.fill(TCurrency());
        r.Db.fill(TCurrency());
        r.Ant.fill(TCurrency());
        r.Dg.fill(TCurrency());
        // TOTALT rows are found by month and stay out of byKey, so a query row can't be written
        // straight into one.
        if (konsepter && r.Buk_Id == kTotaltBukId)
            totalOfMonth.insert(r.Mnd, i);
        else
            byKey.insert(r.PK, i);
    }
    QList<int> totalsTouched;
    for (const TStatistikkRad& q : sporring) {
        const auto found = byKey.constFind(q.PK);
        if (found == byKey.cend())
            continue;
        TStatistikkRad& r = rader[*found];
        for (int y = 0; y < kStatistikkAar; ++y) {
            r.Oms[y] = q.Oms[y];
            r.Db[y] = q.Db[y];
            r.Ant[y] = q.Ant[y];
            r.Dg[y] = q.Oms[y] == TCurrency() ? TCurrency() : Dekningsgrad(q.Db[y], q.Oms[y]);
        }
        if (!konsepter || !totalOfMonth.contains(r.Mnd))
            continue;
        TStatistikkRad& t = rader[totalOfMonth.value(r.Mnd)];
        for (int y = 0; y < kStatistikkAar; ++y) {
            t.Oms[y] += q.Oms[y];
            t.Db[y] += q.Db[y];
            t.Ant[y] += q.Ant[y];
        }
        totalsTouched.append(totalOfMonth.value(r.Mnd));
    }
    // Ratios can't be summed, so they are worked out from the finished sums: 10 of 100 and 30 of
    // 100 give 40 / 200 = 20 percent. A month listed several times just gets the same result
    // again.
    for (int i : totalsTouched)
        for (int y = 0; y < kStatistikkAar; ++y)
            rader[i].Dg[y] = Dekningsgrad(rader[i].Db[y], rader[i].Oms[y]);
}

QString FooterDekningsgrad(TCurrency sumDb, TCurrency sumOms)
{
    const std::optional<TCurrency> dg = Dekningsgrad(sumDb, sumOms);
    return dg ? ostrel::FormatFloat(QStringLiteral("0.00"), *dg) : QStringLiteral("N/A");
}

} // namespace ostrel::articles
