/*
 * Answers each look-up with one SQL statement sent through Cached, which opens the statement the
 * first time a key is asked and serves the kept value afterwards. The methods differ in how they
 * read that value: Int turns a missing row and a null column alike into no answer, the plain int
 * methods fall back to 0, and the merchant id and the VAT rate travel as text. The cache lives as
 * long as the object and is never cleared, so a change in the tables shows only through a new
 * object.
 */
#include "bankoppslagdb.h"

#include "core/dataset.h"
#include "core/statements.h"

namespace ostrel::bank {

namespace {

const TStatement kHoved{{.Name = "BankOppslag.Hoved", .SQL = "select In_Hoved_Ik_Ku_ID from Innstillinger limit 1"}};
const TStatement kNettbutikk{{.Name = "BankOppslag.Nettbutikk", .SQL = "select In_Postordre_Ik_Ku_ID from Innstillinger limit 1"}};
// The web shop's department is used when set, otherwise the main one. The left join keeps the
// settings row when that department has no Internkunde row, and coalesce then gives 0.
const TStatement kNettbutikkNr{{.Name = "BankOppslag.NettbutikkNr", .SQL = R"(
select coalesce(ik.Ik_Brukerstedsnr, 0)
  from Innstillinger i left join Internkunde ik on ik.Ik_Ku_ID = coalesce(i.In_Postordre_Ik_Ku_ID, i.In_Hoved_Ik_Ku_ID)
 limit 1)"}};
// The row's existence and its merchant id behind "=": a row whose id is null gives an empty text.
const TStatement kBrukersted{{.Name = "BankOppslag.Brukersted", .SQL = R"(
select coalesce('=' || b.Bfi_BrukerstedsID::text, '') from BetalingsformidlerInternkunde b
 where b.Bfi_Ik_Ku_ID = :Avd and b.Bfi_Bfm_ID = :Bfm)",
                              .Params = {{"Avd", TParamType::Integer}, {"Bfm", TParamType::Integer}}}};
// Without group by, min would give one null row when nothing matches; having drops it, so no match
// means no row. When several active tills share the terminal, the lowest department id wins.
const TStatement kTerminalTekst{{.Name = "BankOppslag.TerminalTekst", .SQL = R"(
select min(k.Ikk_Ik_Ku_ID) from InternkundeKasse k where k.Ikk_Aktiv = 1 and k.Ikk_Bax = :Bax having count(*) > 0)",
                                 .Params = {{"Bax", TParamType::Text}}}};
// Compares as numbers, so a till stored as " 00123" matches 123, which the text comparison above
// would miss. At most 18 digits are admitted because all such numbers fit in bigint.
const TStatement kTerminalTall{{.Name = "BankOppslag.TerminalTall", .SQL = R"(
select min(k.Ikk_Ik_Ku_ID) from InternkundeKasse k
 where k.Ikk_Aktiv = 1 and trim(k.Ikk_Bax) ~ '^[0-9]{1,18}$' and trim(k.Ikk_Bax)::bigint = :Bax having count(*) > 0)",
                                .Params = {{"Bax", TParamType::LargeInteger}}}};
// The rate is fetched as text so that TCurrency parses the exact decimal instead of a rounded
// floating-point value.
const TStatement kMva{{.Name = "BankOppslag.Mva", .SQL = "select Mva_Sats::text from Mvakode where Mva_Id = :Kode",
                       .Params = {{"Kode", TParamType::Integer}}}};
// Keeps only the digits of the account, so "1 920" gives 1920; an account without digits becomes
// null and thus no answer.
const TStatement kKonto{{.Name = "BankOppslag.Konto", .SQL = R"(
select nullif(regexp_replace(kp.Kp_Konto::text, '[^0-9]', '', 'g'), '')::integer from Kontoplan kp where kp.Kp_Id = :Id)",
                         .Params = {{"Id", TParamType::Text}}}};
const TStatement kOrdre{{.Name = "BankOppslag.Ordre", .SQL = "select Or_Eier_Ik_Ku_ID from Ordre where Or_ID = :Id",
                         .Params = {{"Id", TParamType::LargeInteger}}}};
const TStatement kKvittering{{.Name = "BankOppslag.Kvittering", .SQL = R"(
select min(o.Pos_Or_Ik_Ku_ID) from Posordre o join Internkunde ik on ik.Ik_Ku_ID = o.Pos_Or_Ik_Ku_ID
 where ik.Ik_Avdelingsnummer = :Avdnr and o.Pos_Or_KasseNr = :Kasse and o.Pos_Or_Id = :Id having count(*) > 0)",
                              .Params = {{"Avdnr", TParamType::Integer}, {"Kasse", TParamType::Text}, {"Id", TParamType::LargeInteger}}}};
const TStatement kBetaling{{.Name = "BankOppslag.Betaling", .SQL = R"(
select min(o.Or_Eier_Ik_Ku_ID) from OrdreBetaling b join Ordre o on o.Or_ID = b.Orb_Or_Id
 where b.Orb_Referanse1 = :Ref having count(*) > 0)",
                            .Params = {{"Ref", TParamType::Text}}}};

std::optional<int> Int(const QVariant& v)
{
    return !v.isValid() || v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

} // namespace

// The key must hold every argument that changes the answer, since args are not compared. The
// statement name in front keeps terminal "12" asked as text apart from 12 asked as a number.
QVariant TBankOppslagDb::Cached(const TStatement& statement, const QString& key, const QVariantHash& args) const
{
    const QString k = statement.Name() + QLatin1Char('|') + key;
    if (const auto it = FCache.constFind(k); it != FCache.cend())
        return *it;
    auto q = statement.Open(args, FConnection);
    // A missing row is stored as an invalid QVariant, so a question without an answer is not asked
    // again either.
    const QVariant v = q->Eof() ? QVariant() : q->Fields().at(0)->Value();
    FCache.insert(k, v);
    return v;
}

int TBankOppslagDb::HovedAvdeling() const
{
    return Cached(kHoved, {}, {}).toInt();
}

std::optional<int> TBankOppslagDb::NettbutikkAvdeling() const
{
    return Int(Cached(kNettbutikk, {}, {}));
}

int TBankOppslagDb::NettbutikkBrukerstedsNr() const
{
    return Cached(kNettbutikkNr, {}, {}).toInt();
}

// Three outcomes: no row gives an empty outer optional, a row with a null id gives an outer value
// holding an empty inner one, and id 123 arrives as "=123" and is returned as "123".
std::optional<std::optional<QString>> TBankOppslagDb::BrukerstedsID(int avdeling, int formidler) const
{
    const QVariant v = Cached(kBrukersted, QStringLiteral("%1/%2").arg(avdeling).arg(formidler),
                              {{QStringLiteral("Avd"), avdeling}, {QStringLiteral("Bfm"), formidler}});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const QString text = v.toString();
    if (text.isEmpty())
        return std::optional<QString>();
    return std::optional<QString>(text.mid(1));
}

std::optional<int> TBankOppslagDb::TerminalAvdelingTekst(const QString& bax) const
{
    return Int(Cached(kTerminalTekst, bax, {{QStringLiteral("Bax"), bax}}));
}

std::optional<int> TBankOppslagDb::TerminalAvdelingTall(qint64 bax) const
{
    return Int(Cached(kTerminalTall, QString::number(bax), {{QStringLiteral("Bax"), bax}}));
}

std::optional<TCurrency> TBankOppslagDb::MvaSats(int kode) const
{
    const QVariant v = Cached(kMva, QString::number(kode), {{QStringLiteral("Kode"), kode}});
    TCurrency rate;
    if (!v.isValid() || v.isNull() || !TCurrency::TryParse(v.toString(), rate))
        return std::nullopt;
    return rate;
}

std::optional<int> TBankOppslagDb::Konto(const QString& kontoId) const
{
    return Int(Cached(kKonto, kontoId, {{QStringLiteral("Id"), kontoId}}));
}

std::optional<int> TBankOppslagDb::OrdreAvdeling(qint64 ordreId) const
{
    return Int(Cached(kOrdre, QString::number(ordreId), {{QStringLiteral("Id"), ordreId}}));
}

std::optional<int> TBankOppslagDb::KvitteringAvdeling(int avdelingsnummer, int kasseNr, qint64 kvitteringId) const
{
    // The slashes keep the numbers apart: without them department 1 with till 23 and department 12
    // with till 3 would share a cache entry.
    return Int(Cached(kKvittering, QStringLiteral("%1/%2/%3").arg(avdelingsnummer).arg(kasseNr).arg(kvitteringId),
                      {{QStringLiteral("Avdnr"), avdelingsnummer},
                       {QStringLiteral("Kasse"), QString::number(kasseNr)},
                       {QStringLiteral("Id"), kvitteringId}}));
}

std::optional<int> TBankOppslagDb::BetalingAvdeling(const QString& referanse) const
{
    return Int(Cached(kBetaling, referanse, {{QStringLiteral("Ref"), referanse}}));
}

} // namespace ostrel::bank
