/*
 * Turns the articles of one price category into a fixed-width text file. LagVareRegister drives
 * the run: HentVareRegister reads the rows with one SQL statement, SkrivVareRegister formats,
 * sorts and encodes them in memory, and the finished bytes are then written in one go. The file is
 * opened only after the query and the formatting have succeeded. Progress travels the other way,
 * from the formatting loop through a callback to the caller's status text.
 */
#include "haandterminalregister.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/statements.h"
#include "core/utilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <algorithm>

namespace ostrel::store {

namespace {

// The alias kinds go in as three flags: none ticked, no aliases; all ticked, every alias;
// "Øvrige" off, the ticked named kinds; "Øvrige" on, every kind but the unticked named ones
// (an alias without a kind is then left out).
const TStatement kVareRegister{
    {.Name = "TfrmHaandTerminal.VareRegister",
     .SQL = "with h as (select i.In_Hoved_Ik_Ku_ID as Ku from Innstillinger i order by i.In_ID limit 1), "
            "p as (select ps.Ps_Va_ID as Va, coalesce(case when :Tilbud = 1 then "
            "  (select min(pl.Pl_Pris) from Pristilbudlinje pl join Pristilbud pr on pr.Pr_Id = pl.Pl_Pr_Id "
            "   join PristilbudInternkunde pb on pb.Pb_Pr_ID = pr.Pr_Id join h on pb.Pb_Ik_Ku_ID = h.Ku "
            "   where pl.Pl_Va_Id = ps.Ps_Va_ID and pr.Pr_Pi_ID = ps.Ps_Pi_ID and pl.Pl_Pris is not null "
            "   and localtimestamp between pr.Pr_FraDato and pr.Pr_TilDato) end, ps.Ps_Prisen) as Pris "
            "  from Pris ps where ps.Ps_Pi_ID = :Pi) "
            "select r.Nummer, r.Navn, r.Pris from ("
            " select v.Va_ID::text as Nummer, v.Va_Navn::text as Navn, p.Pris from p join Vare v on v.Va_ID = p.Va "
            " union "
            " select a.Vr_ID::text, v.Va_Navn::text, p.Pris from p join Vare v on v.Va_ID = p.Va "
            " join Varealias a on a.Vr_Va_ID = v.Va_ID "
            " where (:Ean = 1 and :Lev = 1 and :Ovr = 1) "
            "  or (:Ovr = 0 and ((:Ean = 1 and a.Vr_Navn = 'EAN13') or (:Lev = 1 and a.Vr_Navn = 'LEVNR'))) "
            "  or (:Ovr = 1 and a.Vr_Navn is not null and not (:Ean = 0 and a.Vr_Navn = 'EAN13') "
            "      and not (:Lev = 0 and a.Vr_Navn = 'LEVNR'))"
            ") r order by r.Nummer",
     .Params = {{"Pi", TParamType::Integer},
                {"Tilbud", TParamType::Boolean},
                {"Ean", TParamType::Boolean},
                {"Lev", TParamType::Boolean},
                {"Ovr", TParamType::Boolean}}}};

// Trims before cutting, so outer blanks take no room from the text, then fills up with blanks: "
// 4711 " at width 15 gives "4711" and eleven blanks. The fields have no separator, so each must
// fill its width exactly or those after it shift.
QString Felt(const QString& text, int width)
{
    return text.trimmed().left(width).leftJustified(width, QLatin1Char(' '));
}

} // namespace

QString VareRegisterLinje(const TVareRegisterRad& rad)
{
    // Padding on the left lines up the decimals: "99,50" gets five blanks in front.
    const QString pris = ostrel::FormatFloat(QStringLiteral("#,##0.00"), rad.Pris).rightJustified(10, QLatin1Char(' ')).left(10);
    return Felt(rad.Nummer, 15) + Felt(rad.Navn, 30) + pris;
}

QByteArray SkrivVareRegister(const QList<TVareRegisterRad>& rader, const std::function<void(qsizetype, qsizetype)>& progress)
{
    QStringList linjer;
    linjer.reserve(rader.size());
    for (const TVareRegisterRad& r : rader) {
        linjer.append(VareRegisterLinje(r));
        if (progress && linjer.size() % 100 == 0)
            progress(linjer.size(), rader.size());
    }
    // Letter case aside; ties in the order of their text, so the file is the same every time.
    std::sort(linjer.begin(), linjer.end(), [](const QString& a, const QString& b) {
        // The whole line is compared, so the number decides first, then the name, then the price.
        // This order replaces the one from the query. Lines that differ only in letter case fall
        // through to the exact comparison, as std::sort does not keep the order of equal elements.
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QByteArray bytes;
    // 55 characters and CR LF make 57 bytes a line in this one-byte encoding.
    bytes.reserve(linjer.size() * 57);
    for (const QString& l : linjer) {
        bytes += EncodeWindows1252(l);
        bytes += "\r\n";
    }
    return bytes;
}

QList<TVareRegisterRad> HentVareRegister(int piId, const TAliasValg& alias, bool brukPristilbud)
{
    // The names must match the parameters of kVareRegister. With Ean off and the other two on, the
    // query takes 'LEVNR' and the other named kinds but leaves out 'EAN13' and aliases without a
    // kind; only with all three on do those without a kind come along. The union drops equal rows,
    // so an alias that repeats its article's number does not give a second line.
    const auto q = kVareRegister.Open({{QStringLiteral("Pi"), piId},
                                       {QStringLiteral("Tilbud"), brukPristilbud},
                                       {QStringLiteral("Ean"), alias.Ean},
                                       {QStringLiteral("Lev"), alias.Levnr},
                                       {QStringLiteral("Ovr"), alias.Ovrige}});
    QList<TVareRegisterRad> rader;
    rader.reserve(q->RecordCount());
    TField* nummer = q->FieldByName(QStringLiteral("Nummer"));
    TField* navn = q->FieldByName(QStringLiteral("Navn"));
    TField* pris = q->FieldByName(QStringLiteral("Pris"));
    for (q->First(); !q->Eof(); q->Next())
        rader.append({nummer->AsString(), navn->AsString(), pris->AsFloat()});
    return rader;
}

void LagVareRegister(const QString& fileName, int piId, const TAliasValg& alias, bool brukPristilbud,
                     const std::function<void(const QString&)>& status)
{
    // status may be empty, and calling an empty std::function would throw.
    const auto say = [&](const QString& text) {
        if (status)
            status(text);
    };
    say(QStringLiteral("Henter data..."));
    const QList<TVareRegisterRad> rader = HentVareRegister(piId, alias, brukPristilbud);
    // total cannot be 0 here, since the callback runs only from inside the loop over the rows.
    // With 250 rows it reports 40 and 80 percent; with fewer than 100 it is not called.
    const QByteArray bytes = SkrivVareRegister(rader, [&](qsizetype done, qsizetype total) {
        say(QStringLiteral("Lager lokal fil (%1 prosent fullført)").arg(done * 100 / total));
        // Pending events are handled at every hundredth report, so the window can repaint; user
        // input stays queued, which keeps a click from starting something else in the middle of
        // the run.
        if (done % 10000 == 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The bytes go to a temporary file that takes the place of fileName at commit. A short write
    // or a failed commit raises and leaves the earlier register as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1").arg(QDir::toNativeSeparators(fileName)));
    say(QStringLiteral("Lokal fil klar"));
}

} // namespace ostrel::store
