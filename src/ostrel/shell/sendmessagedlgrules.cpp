/*
 * Reads the employees a message can go to and writes one melding row per recipient, all on the
 * connection named by FConnection. Send checks its input before it opens a transaction, so a
 * refused message touches no table. It scrambles the text once and reuses the same bytes for each
 * row.
 */
#include "sendmessagedlgrules.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/utilities.h"

#include <QSet>

namespace ostrel::shell {

namespace {

const TStatement kRecipients{{.Name = "TMessageRules.Mottakere", .SQL = R"(select an_id, an_navn
  from ansatt
 where an_aktiv = 1 and an_bruker_id is not null
 order by an_navn)"}};
const TStatement kLoggedInRecipients{{.Name = "TMessageRules.MottakereInnlogget", .SQL = R"(select an_id, an_navn
  from ansatt
 where an_aktiv = 1 and an_bruker_id is not null
   and an_id in (select l.An_Id from dbo.BrukereLoggetInn() l)
 order by an_navn)"}};
const TStatement kSend{{.Name = "TMessageRules.Send", .SQL = R"(insert into melding (Me_Til_An_Id, Me_Fra_An_Id, Me_Tekst, Me_Tidspunkt)
values (:Me_Til_An_Id, :Me_Fra_An_Id, :Me_Tekst, localtimestamp))",
                        .Params = {{"Me_Til_An_Id", TParamType::Text},
                                   {"Me_Fra_An_Id", TParamType::Text},
                                   {"Me_Tekst", TParamType::Bytes}}}};

} // namespace

QList<TAnsatt> TMessageRules::Recipients(bool onlyLoggedIn) const
{
    // Both statements give the same two columns in name order, so one loop serves either choice.
    // No match gives an empty list.
    const std::unique_ptr<TDataSet> q = (onlyLoggedIn ? kLoggedInRecipients : kRecipients).Open({}, FConnection);
    QList<TAnsatt> list;
    for (q->First(); !q->Eof(); q->Next())
        list << TAnsatt{q->FieldByName(QStringLiteral("an_id"))->AsString().trimmed(),
                        q->FieldByName(QStringLiteral("an_navn"))->AsString().trimmed()};
    return list;
}

void TMessageRules::Send(const QString& fromAnId, const QStringList& toAnIds, const QString& text)
{
    if (text.trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må først skrive inn en meldingstekst."));
    if (toAnIds.isEmpty())
        throw Exception(QStringLiteral("Du må velge minst en person å sende meldingen til."));
    // Me_Tekst is declared as bytes, so the scrambled text goes in as a QByteArray. It is made
    // from the text as typed: the trimming above serves the emptiness test alone.
    const QByteArray scrambled = ScrambleText(text, MessageScrambleKey);
    TScopedTransaction tx(FConnection);
    // Ids are compared in upper case, so the list "ab", "AB", "cd" gives two rows, for "ab" and
    // "cd". The first spelling met is the one stored.
    QSet<QString> done;
    for (const QString& to : toAnIds) {
        if (done.contains(to.toUpper()))
            continue;
        done.insert(to.toUpper());
        kSend.Exec({{QStringLiteral("Me_Til_An_Id"), to},
                    {QStringLiteral("Me_Fra_An_Id"), fromAnId},
                    {QStringLiteral("Me_Tekst"), scrambled}},
                   FConnection);
    }
    // An insert that throws leaves the method before this line, so a partly sent message is not
    // committed here.
    tx.Commit();
}

QString TMessageRules::SentText(const QStringList& names)
{
    // Each name gets a line break in front, which puts the first one below the heading too.
    QString list;
    for (const QString& n : names)
        list += QStringLiteral("\n") + n;
    return QStringLiteral("Meldingen er sendt til følgende personer: %1").arg(list);
}

} // namespace ostrel::shell
