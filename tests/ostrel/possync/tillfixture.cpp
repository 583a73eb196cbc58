/*
 * Fills a till's PostgreSQL database with settlements, receipts, payments, staff, vouchers and
 * hours for the tests to work on. The settlement rows refer to payment forms, money units, a card
 * issuer and a reason that AddReferenceRows inserts, and to staff "12", so those have to be there
 * first. PrepareRoadTill does both for a till given by its login, and AddRoadSettlement then adds
 * settlements to it. Keys are calculated from the settlement's number, so a number can be used
 * once in a database.
 */
#include "tillfixture.h"

#include "core/pgconnection.h"
#include "../../support/tilldatabase.h"

// Rows that already exist are left as they are, so this can be run again on the same till. The
// reason type is inserted before the reason that points at it.
void TTillFixture::AddReferenceRows()
{
    FTill.Exec(QStringLiteral(R"(
insert into betalingform (bf_id, bf_navn, bf_paavirkersalg) values (1, 'Kontant', 1), (2, 'Bankkort', 1), (6, 'Kreditt', 1)
  on conflict do nothing;
insert into pengeenhet (pe_id, pe_navn, pe_verdi, pe_mynt) values (1, '1 krone', 1, 1), (6, '100 kroner', 100, 0)
  on conflict do nothing;
insert into kortutsteder (ko_id, ko_navn) values (1, 'BankAxept') on conflict do nothing;
insert into grunntype (gt_id, gt_navn) values (1, 'Retur') on conflict do nothing;
insert into grunn (gr_id, gr_gt_id, gr_navn) values (1, 1, 'Feil vare') on conflict do nothing;
insert into loggtype (lt_id, lt_navn) values (1, 'Skuff åpnet') on conflict do nothing;)"));
}

void TTillFixture::AddSettlement(int opId, const QDateTime& time, int receipts, int linesPerReceipt, const QString& type)
{
    FTill.Exec(QStringLiteral("insert into oppgjor (op_id, op_an_id, op_tidspunkt, op_tidspunktferdig, op_type) "
                              "values ($1, '12', $2, $2, $3)"),
               {opId, time, type});
    FTill.Exec(QStringLiteral("insert into oppgjorlinje (opl_id, opl_op_id, opl_pe_id, opl_vekslepenger, opl_opptalt, opl_faktisk) "
                              "values ($1 * 10 + 1, $1, 1, 20, 20, 20), ($1 * 10 + 2, $1, 6, 1, 1, 1)"),
               {opId});
    // Receipt r is dated r minutes before the settlement, so they all lie ahead of it.
    FTill.Exec(QStringLiteral(R"(
insert into ordre (or_id, or_ku_id, or_op_id, or_an_id, or_tidspunkt, or_tidspunktferdig, or_status)
select $1 * 100000 + r, 1, $1, '12', $2::timestamp - make_interval(mins => r), $2::timestamp - make_interval(mins => r), 0
  from generate_series(1, $3::integer) r)"),
               {opId, time, receipts});
    // Line l costs 10 * l, so a receipt of n lines comes to 5 * n * (n + 1), which the payments
    // below rely on: three lines give 10 + 20 + 30 = 60.
    FTill.Exec(QStringLiteral(R"(
insert into ordrelinje (ol_id, ol_or_id, ol_va_id, ol_antall, ol_rabatt, ol_salgspris, ol_mvasats, ol_status, ol_visningsvare)
select ($1 * 100000 + r) * 10 + l, $1 * 100000 + r, 'R-' || l, 1, 0, 10 * l, 25, 1, (l % 2)::smallint
  from generate_series(1, $2::integer) r, generate_series(1, $3::integer) l)"),
               {opId, receipts, linesPerReceipt});
    const QVariantList r{opId, receipts, linesPerReceipt};
    // All three values are bound to every statement, so each must mention $1, $2 and $3;
    // conditions such as $3 >= 0 are there for that. Receipt 1 is paid by card and the rest in
    // cash: 4 receipts of 3 lines give 60 by card and 180 in cash. Payments come before the bank
    // details that refer to them.
    const char* const each[] = {
        "insert into ordrelinjetekst (olt_ol_id, olt_navn) "
        "select ($1 * 100000 + r) * 10 + 1, 'Tekst ' || r from generate_series(1, $2::integer) r where $3 >= 1",
        "insert into ordregrunn (og_or_id, og_gr_id) "
        "select $1 * 100000 + r, 1 from generate_series(2, $2::integer, 2) r where $3 >= 0",
        "insert into betaling (bt_id, bt_or_id, bt_bf_id, bt_belop) "
        "select $1 * 100000 + r, $1 * 100000 + r, case when r = 1 then 2 else 1 end, 5 * $3 * ($3 + 1) "
        "from generate_series(1, $2::integer) r",
        "insert into betalingbankinfo (bbi_id, bbi_bt_id, bbi_ko_id, bbi_kortdata, bbi_avstem_sesjonsnummer) "
        "select $1 * 100000 + 1, $1 * 100000 + 1, 1, '****1234', '17' where $2 >= 1 and $3 >= 0",
        "insert into oppgjorbetaling (ob_op_id, ob_bf_id, ob_belop, ob_opptalt) "
        "select $1, 1, 5 * $3 * ($3 + 1) * ($2 - 1), 5 * $3 * ($3 + 1) * ($2 - 1) where $2 > 1",
        "insert into oppgjorbetaling (ob_op_id, ob_bf_id, ob_belop, ob_opptalt) "
        "select $1, 2, 5 * $3 * ($3 + 1), 5 * $3 * ($3 + 1) where $2 >= 1",
    };
    for (const char* sql : each)
        FTill.Exec(QString::fromLatin1(sql), r);
}

void TTillFixture::AddStaff(const QString& anId, const QString& name, const QString& avdNr)
{
    // An empty department number is stored as null, not as an empty text.
    FTill.Exec(QStringLiteral("insert into ansatt (an_id, an_navn, an_avdnr) values ($1, $2, $3)"),
               {anId, name, avdNr.isEmpty() ? QVariant() : QVariant(avdNr)});
}

void TTillFixture::AddGiftCard(const QString& id, const QString& avdNr, const QString& kasseNr, double amount)
{
    // The year of validity runs from the database's clock, not from a time given by the test.
    FTill.Exec(QStringLiteral("insert into gavekort (ga_id, ga_avdnr, ga_kassenr, ga_an_id, ga_belop, ga_gyldigtil) "
                              "values ($1, $2, $3, '12', $4, localtimestamp + interval '1 year')"),
               {id, avdNr, kasseNr, amount});
}

void TTillFixture::AddCreditNote(const QString& id, const QString& avdNr, const QString& kasseNr, double amount)
{
    FTill.Exec(QStringLiteral("insert into tilgodelapp (tg_id, tg_avdnr, tg_kassenr, tg_an_id, tg_belop) "
                              "values ($1, $2, $3, '12', $4)"),
               {id, avdNr, kasseNr, amount});
}

void TTillFixture::AddHours(int tiId, const QString& anId, int status, const QDateTime& in, const QDateTime& out)
{
    // An invalid out time is stored as null, which leaves the shift without an end.
    FTill.Exec(QStringLiteral("insert into timer (ti_id, ti_an_id, ti_tidinn, ti_tidut, ti_innmetode, ti_status) "
                              "values ($1, $2, $3, $4, 1, $5)"),
               {tiId, anId, in, out.isValid() ? QVariant(out) : QVariant(), status});
    FTill.Exec(QStringLiteral("insert into timerprkode (tpk_ti_id, tpk_tk_id, tpk_tid) values ($1, 1, $2)"), {tiId, in});
}

void PrepareRoadTill(const TTillDatabase& till)
{
    ostrel::db::TPgConnection c;
    c.Open(till.AdminLogin());
    TTillFixture f(c);
    f.AddReferenceRows();
    f.AddStaff(QStringLiteral("12"), QStringLiteral("Kari Kasse"));
}

void AddRoadSettlement(const TTillDatabase& till, const QDateTime& settled, int opId, int receipts, int lines,
                       const QString& type)
{
    ostrel::db::TPgConnection c;
    c.Open(till.AdminLogin());
    TTillFixture f(c);
    // Each settlement is moved by its own number in minutes, so number 3 is dated three minutes
    // after the given time and no two numbers share a time.
    f.AddSettlement(opId, settled.addSecs(opId * 60), receipts, lines, type);
    // AddSettlement names its products R-1, R-2 and so on; here R-1 becomes 100001 and all others
    // 100010. The whole-number division gives the settlement back from the receipt, 300002 /
    // 100000 = 3, so lines of other settlements are not touched.
    c.Exec(QStringLiteral("update ordrelinje set ol_va_id = case ol_va_id when 'R-1' then '100001' else '100010' end "
                          "where ol_or_id / 100000 = $1"),
           {opId});
}
