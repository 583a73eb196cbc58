// A Nets settlement file of 100,000 card transactions read by the settlement reader and
// staged with its file record through dbo.BankoppgjorLagreFil (one call, in one transaction,
// rolled back after so every round stages the same file), against a bare COPY of the same
// rows into BankoppgjorLinje. Goal: at most 3 times the COPY.
#include "benchdatabase.h"
#include "benchratio.h"

#include "ostrel/bank/bankoppslagdb.h"
#include "ostrel/bank/bankstaging.h"
#include "ostrel/bank/readers/bankfil.h"

#include "core/dataset.h"
#include "core/pgconnection.h"
#include "core/transaction.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// The report labels spell this number out as text, so they must be changed along with it.
constexpr int kRecords = 100000;

QByteArray NetsFile()
{
    QByteArray text = "SalgsstedOverskrift,Brukerstedsnr,Navn\r\n"
                      "OppgjørOverskrift,Brukerstedsnr,Dato\r\n"
                      "Oppgjør,1000001,05.01.2026,NOK,1500.00,1470.00,30.00,OPP-1\r\n";
    // Sets aside 9,000,000 bytes up front to save regrowth; longer text would still fit, as the
    // array grows when needed.
    text.reserve(kRecords * 90);
    // Each arg fills the lowest marker left, so the last one puts i into all four %3 places. For i
    // = 12345 the amount is 2355.45 and the references are T12345, R12345, M12345 and A12345.
    for (int i = 0; i < kRecords; ++i)
        text += QStringLiteral("Transaksjon,1000001,04.01.2026,NOK,%1.%2,B-2,T%3,R%3,4925********1234,M%3,A%3,Visa,OPP-1\r\n")
                    .arg(10 + i % 5000)
                    .arg(i % 100, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .toUtf8();
    // The file is Windows-1252 text: "ø" as one byte.
    return QString::fromUtf8(text).toLatin1();
}

// A value as COPY's text format writes it.
QByteArray CopyText(const std::optional<QString>& v)
{
    // A missing value becomes the null marker, while an empty string gives an empty field; COPY
    // keeps the two apart.
    if (!v)
        return "\\N";
    QByteArray out;
    // Tab and newline separate fields and rows in COPY text, and the backslash starts an escape,
    // so each gets a backslash in front. Going byte by byte is sound in UTF-8, where these ASCII
    // bytes never occur inside a longer character.
    for (const char c : v->toUtf8()) {
        if (c == '\\' || c == '\t' || c == '\n' || c == '\r')
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    using namespace ostrel;
    const QString database = bench::CreateDemoDatabase("bankstaging", QStringLiteral("select 1"));
    // An empty name means there is no database to measure on. Exit code 1 stands for such
    // failures, 2 for a missed goal.
    if (database.isEmpty())
        return 1;
    auto params = db::FromEnvironment();
    params.database = database;
    db::Open(db::kMainConnection, params);

    const QByteArray file = NetsFile();
    const bank::TBankOppslagDb oppslag;
    const bank::TBankStaging staging;
    // Set anew in every round, so the line printed at the end shows the count from the last one.
    std::size_t staged = 0;
    const bench::TSide subject{"LesBankFil og BankoppgjorLagreFil, 100 000 poster", [&] {
                                   TScopedTransaction tx(db::kMainConnection);
                                   const bank::TBankFilResultat res = bank::LesBankFil(QStringLiteral("nets.csv"), file, oppslag);
                                   // A round that could not read the file would make the ratio
                                   // meaningless, so the program stops at once.
                                   if (!res.Ok()) {
                                       std::fprintf(stderr, "%s\n", qPrintable(res.Feil->Tekst()));
                                       std::exit(1);
                                   }
                                   staging.NewBatch();
                                   staged = staging.StageFile(QStringLiteral("nets.csv"), file, res.Rader);
                                   // Left without commit: rolled back.
                               }};

    // The same rows, read once, as COPY lines.
    const bank::TBankFilResultat rows = bank::LesBankFil(QStringLiteral("nets.csv"), file, oppslag);
    // All rows are turned into text here, before any timing, so the baseline pays for sending and
    // storing but not for formatting.
    QByteArray lines;
    for (const bank::TBankoppgjorLinje& r : rows.Rader) {
        const auto time = [](const std::optional<QDateTime>& t) {
            return t ? std::optional<QString>(t->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : std::nullopt;
        };
        // Unlike a missing time, which stays null, a missing amount is written as 0.
        const auto amount = [](const std::optional<TCurrency>& a) {
            return a ? std::optional<QString>(a->ToPlainString()) : std::optional<QString>(QStringLiteral("0"));
        };
        // COPY matches by position: these 21 values must keep the order of the column list below,
        // which has 22 names because Bol_Bof_ID comes first.
        const std::optional<QString> values[] = {
            time(r.OppgjorDato), r.BrukerstedsNr ? std::optional<QString>(QString::number(*r.BrukerstedsNr)) : std::nullopt,
            r.BrukerstedsID, r.BrukerstedsRef2, time(r.Dato), r.Valuta, r.Brutto.ToPlainString(), r.Netto.ToPlainString(),
            r.Avgift.ToPlainString(), amount(r.Avgift2), amount(r.Avgift3), QString::number(int(r.Brand)),
            QString::number(r.Konto.value_or(0)), r.BuntRef, r.Oppgjorref, r.TransaksjonRef1, r.TransaksjonRef2,
            r.Kortnummer, r.Microreferanse, r.Autorisasjonsnr, QString::number(r.LinjeType)};
        // The file key, the same -1 as in the BankoppgjorFil record inserted below.
        lines += "-1";
        for (const auto& v : values) {
            lines += '\t';
            lines += CopyText(v);
        }
        lines += '\n';
    }
    auto login = db::LoginOf(params);
    // A connection of its own, so the baseline's Begin and Rollback do not touch the transactions
    // on kMainConnection.
    db::TPgConnection raw;
    raw.Open(login);
    const QStringList columns{
        QStringLiteral("Bol_Bof_ID"), QStringLiteral("Bol_OppgjorDato"), QStringLiteral("Bol_BrukerstedsNr"),
        QStringLiteral("Bol_BrukerstedsID"), QStringLiteral("Bol_BrukerstedsRef2"), QStringLiteral("Bol_Dato"),
        QStringLiteral("Bol_Valuta"), QStringLiteral("Bol_Brutto"), QStringLiteral("Bol_Netto"), QStringLiteral("Bol_Avgift"),
        QStringLiteral("Bol_Avgift2"), QStringLiteral("Bol_Avgift3"), QStringLiteral("Bol_Brand"), QStringLiteral("Bol_Konto"),
        QStringLiteral("Bol_BuntRef"), QStringLiteral("Bol_Oppgjorref"), QStringLiteral("Bol_TransaksjonRef1"),
        QStringLiteral("Bol_TransaksjonRef2"), QStringLiteral("Bol_Kortnummer"), QStringLiteral("Bol_Microreferanse"),
        QStringLiteral("Bol_Autorisasjonsnr"), QStringLiteral("Bol_LinjeType")};
    // The file record the rows point at, made once (the baseline's rows carry its key -1).
    raw.Exec(QStringLiteral("INSERT INTO BankoppgjorFil (Bof_ID, Bof_Filnavn, Bof_Sha256, Bof_Storrelse, Bof_Bruker) "
                            "OVERRIDING SYSTEM VALUE VALUES (-1, 'kopi', repeat('0', 64), 0, 'bench')"));
    const bench::TSide baseline{"COPY av de samme radene til BankoppgjorLinje", [&] {
                                    // The file record was inserted before this transaction began,
                                    // so the rollback removes the copied rows and leaves the
                                    // record for the next round.
                                    raw.Begin();
                                    bool sent = false;
                                    // The callback hands over all lines on its first call and an
                                    // empty array on the second, which ends the data. The flag is
                                    // local to the round, so each round sends everything again.
                                    raw.CopyInLines(QStringLiteral("BankoppgjorLinje"), columns, [&]() -> QByteArray {
                                        if (sent)
                                            return {};
                                        sent = true;
                                        return lines;
                                    });
                                    raw.Rollback();
                                }};
    const int rounds = bench::Rounds(5);
    // The batch of 1 means one full run of each side per turn, as a single run already handles
    // 100,000 rows.
    const auto c = bench::CompareInterleaved(subject, baseline, rounds, 1);
    const bool met = bench::Report("Nets-fil med 100 000 transaksjoner lest og lagret", subject, baseline, c, 3.0, rounds, 1);
    std::printf("  %zu rader lagret per runde\n", staged);
    // Beside it, without a goal: the reading alone and the rows' text for the database alone.
    const bench::TSide read{"LesBankFil alene", [&] { bank::LesBankFil(QStringLiteral("nets.csv"), file, oppslag); }};
    // Works on the rows read earlier, so no reading time is mixed in.
    const bench::TSide json{"radene som tekst til BankoppgjorLagreFil", [&] { bank::StagingJson(rows.Rader); }};
    const auto r = bench::CompareInterleaved(read, json, rounds, 1);
    // The goal is given as 0 and the result is dropped; only the first comparison decides the exit
    // code.
    bench::Report("Lesingen mot radenes tekst", read, json, r, 0, rounds, 1);

    // Both connections to the database must be gone before the drop, since PostgreSQL refuses to
    // drop a database that has other sessions.
    raw.Close();
    QSqlDatabase::removeDatabase(db::kMainConnection);
    auto admin = db::LoginOf(db::FromEnvironment());
    // A session cannot drop the database it is connected to, so this login goes to postgres
    // instead.
    admin.Database = QStringLiteral("postgres");
    db::TPgConnection drop;
    drop.Open(admin);
    drop.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database));
    return met ? 0 : 2;
}
