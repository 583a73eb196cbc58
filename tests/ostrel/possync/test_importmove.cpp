// The ERP side of the till fetch as a plain user: a batch appended to the import tables is
// moved into the till tables by ExecuteDtsFromPos, once, whatever is fetched again; the batch
// is removed by its key alone; gift cards and credit notes come in once per id, department and
// till; a settlement is marked posted once; the staging rows are no user's to read.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "../../support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

// Two connections to the same database. "bruker" is the plain user who appends, moves and marks;
// "sjekk" has the login from the environment and reads what came of it, including the staging rows
// the plain user is refused.
const QString kBruker = QStringLiteral("bruker");
const QString kSjekk = QStringLiteral("sjekk");
// Two batch keys for the same till rows, so that a test can tell "the same batch moved again" from
// "the same rows fetched again under another key".
const QString kBatch = QStringLiteral("11111111-2222-3333-4444-555555555555");
const QString kAnnen = QStringLiteral("99999999-2222-3333-4444-555555555555");

// Each test gets a database and a plain user of its own through the members, so the fixed ids
// below (settlement 7, receipts 501 and 502) meet no rows from another test.
class ImportMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto p = ostrel::db::FromEnvironment();
        p.database = FDb.Name();
        ostrel::db::Open(kSjekk, p);
        ostrel::db::Open(kBruker, FUser.Params(FDb.Name()));
    }
    void TearDown() override
    {
        // Both connections go before the members are destroyed, so neither is open when the user
        // and the database are given up.
        RemoveConnection(kBruker);
        RemoveConnection(kSjekk);
    }

    // One settlement (7) of till "02" of department 1000: two receipts, three lines (one with a
    // text), three payments (one with the bank terminal's data), a reason type, an employee
    // and a clock-in period with a time code. Appended by the plain user, as the fetch does.
    static void AppendBatch(const QString& unid)
    {
        // The key is the one value that differs between two calls: everything else is literal, so
        // a second call with another key stages the same till rows once more.
        const QVariantHash u{{QStringLiteral("U"), unid}};
        const auto exec = [&u](const char* sql) { TDataSet::Exec(kBruker, QString::fromUtf8(sql), u); };
        // Two payment forms, 1 and 77. The batch test looks up form 77 by its name afterwards,
        // which shows that a form the till sends reaches PosBetalingsform with the move.
        exec("insert into Temp_Betalingform_Import (tbfi_id, tbfi_ik_ku_id, tbfi_kassenr, tbfi_navn, tbfi_aktiv, tbfi_skuff, "
             "tbfi_synlig, tbfi_paavirkersalg, tbfi_vu_id, tbfi_inserted, tbfi_unid) "
             "values (1, 1000, '02', 'Kontant', 1, 1, 1, 1, 'NOK', localtimestamp, :U::uuid), "
             "(77, 1000, '02', 'Ny form', 1, 0, 1, 1, 'NOK', localtimestamp, :U::uuid)");
        exec("insert into Temp_Kortutsteder_Import (tki_id, tki_ik_ku_id, tki_kassenr, tki_navn, tki_inserted, tki_unid) "
             "values (5, 1000, '02', 'Visa', localtimestamp, :U::uuid)");
        exec("insert into Temp_Oppgjor_Import (toi_op_id, toi_ik_ku_id, toi_kassenr, toi_ika_id, toi_tidspunkt, toi_type, "
             "toi_status, toi_inserted, toi_unid) values (7, 1000, '02', '12', '2026-12-01 18:00', 'NORMAL', 0, localtimestamp, :U::uuid)");
        // The settlement's totals agree with the payments further down: 100 + 50 = 150 in form 1
        // and 49.50 in form 77, together 199.50.
        exec("insert into Temp_Oppgjorbetaling_Import (tobi_op_id, tobi_ik_ku_id, tobi_kassenr, tobi_bf_id, tobi_belop, "
             "tobi_opptalt, tobi_inserted, tobi_unid) values (7, 1000, '02', 1, 150, 150, localtimestamp, :U::uuid), "
             "(7, 1000, '02', 77, 49.5, 49.5, localtimestamp, :U::uuid)");
        // Both receipts belong to settlement 7. The first has no requisition number; the second
        // has one with quotes in it, doubled here for SQL, so the stored value is Rekv 'A'.
        exec("insert into Temp_Ordre_Import (toi_or_id, toi_ik_ku_id, toi_kassenr, toi_ku_id, toi_op_id, toi_ika_id, "
             "toi_tidspunkt, toi_tidspunktferdig, toi_status, toi_rekvisisjonsnummer, toi_inserted, toi_unid, toi_varetelling) "
             "values (501, 1000, '02', 1, 7, '12', '2026-12-01 10:15', '2026-12-01 10:16', 0, null, localtimestamp, :U::uuid, 0), "
             "(502, 1000, '02', 10002, 7, '12', '2026-12-01 11:40', '2026-12-01 11:41', 0, 'Rekv ''A''', localtimestamp, :U::uuid, 0)");
        // Line sums after discount: 2 x 50 less 10 % is 90, then 60 and 49.50. Receipt 501 comes
        // to 150 and receipt 502 to 49.50, the same as their payments, so a lost or doubled line
        // shows as a difference between the two sums in Holding.
        exec("insert into Temp_Ordrelinje_Import (toli_ol_id, toli_ik_ku_id, toli_kassenr, toli_or_id, toli_va_id, toli_antall, "
             "toli_rabatt, toli_salgspris, toli_mvasats, toli_kostpris, toli_slettet, toli_mersalg, toli_status, toli_inserted, toli_unid) "
             "values (9001, 1000, '02', 501, 'R-1', 2, 10, 50, 25, -1, 0, 0, 1, localtimestamp, :U::uuid), "
             "(9002, 1000, '02', 501, 'R-2', 1, 0, 60, 25, -1, 0, 0, 1, localtimestamp, :U::uuid), "
             "(9003, 1000, '02', 502, 'R-1', 1, 0, 49.5, 25, -1, 0, 0, 2, localtimestamp, :U::uuid)");
        exec("insert into Temp_Ordrelinjetekst_Import (tot_ol_id, tot_ik_ku_id, tot_kassenr, tot_navn, tot_inserted, tot_unid) "
             "values (9002, 1000, '02', 'Egen tekst', localtimestamp, :U::uuid)");
        // Receipt 501 is paid in two parts of the same form, so payments cannot be told apart by
        // receipt and form; their own ids 1 and 2 do that.
        exec("insert into Temp_Betaling_Import (tbi_bt_id, tbi_ik_ku_id, tbi_kassenr, tbi_bf_id, tbi_or_id, tbi_belop, "
             "tbi_inserted, tbi_unid) values (1, 1000, '02', 1, 501, 100, localtimestamp, :U::uuid), "
             "(2, 1000, '02', 1, 501, 50, localtimestamp, :U::uuid), (3, 1000, '02', 77, 502, 49.5, localtimestamp, :U::uuid)");
        // Hangs on payment 3 and names card issuer 5, appended above. The row holds no receipt
        // number, so its receipt has to be found through the payment.
        exec("insert into Temp_Betalingbankinfo_Import (tbbi_bbi_id, tbbi_ik_ku_id, tbbi_kassenr, tbbi_bt_id, tbbi_ko_id, "
             "tbbi_kortdata, tbbi_avstem_sesjonsnummer, tbbi_inserted, tbbi_unid) "
             "values (1, 1000, '02', 3, 5, '****1234', '881', localtimestamp, :U::uuid)");
        // The id is text in the staging table, while InternkundeAnsatt is asked for the number
        // 87001. The row "X-1" cannot become a number and lies in the batch to show that such an
        // id does not stop the rest from moving.
        exec("insert into Temp_InternkundeAnsatt_Import (tikai_id, tikai_ik_ku_id, tikai_kassenr, tikai_navn, tikai_aktiv, "
             "tikai_rabatt, tikai_rabattkunpaaordpris, tikai_nivaa, tikai_inserted, tikai_unid) "
             "values ('87001', 1000, '02', 'Kari Kasse', 1, 0, 0, 1, localtimestamp, :U::uuid), "
             "('X-1', 1000, '02', 'Ikke et nummer', 1, 0, 0, 1, localtimestamp, :U::uuid)");
        exec("insert into Temp_Timer_Import (tti_id, tti_ik_ku_id, tti_kassenr, tti_ika_id, tti_tidinn, tti_tidut, tti_innmetode, "
             "tti_status, tti_inserted, tti_unid) values (31, 1000, '02', '87001', '2026-12-01 08:00', '2026-12-01 16:00', 1, 2, "
             "localtimestamp, :U::uuid)");
        // Refers to period 31 above; Holding counts it in PosTimerPrKode by the till number.
        exec("insert into Temp_Timerprkode_Import (ttpi_ti_id, ttpi_ik_ku_id, ttpi_kassenr, ttpi_tk_id, ttpi_tid, ttpi_inserted, "
             "ttpi_unid) values (31, 1000, '02', 1, '2026-12-01 08:00', localtimestamp, :U::uuid)");
    }
    // Runs as the plain user, who thereby fills till tables through the function. The staging rows
    // stay where they are afterwards, so a caller can move the same key again; DeleteFromTemp is
    // what removes them.
    static void Move(const QString& unid)
    {
        TDataSet::Exec(kBruker, QStringLiteral("select dbo.ExecuteDtsFromPos(1000, '02', :U::uuid)"), {{QStringLiteral("U"), unid}});
    }
    // Reads over the checking connection. A null or a missing row comes back as an empty string,
    // so a test for "has a value" is a test for not empty.
    static QString Value(const QString& sql) { return TDataSet::SelectValue(kSjekk, sql).toString(); }
    // What the till tables hold of till 02: settlements, receipts, lines, texts, payments,
    // bank lines, settlement payments, hours, time codes, and the sums of lines and payments.
    static QString Holding()
    {
        // Lines, texts, payments and bank lines are counted through their receipt's Pos_Id, so a
        // row tied to the wrong receipt key drops out of the count. concat_ws skips nulls: with no
        // lines or payments the sums vanish from the text, while the counts still show 0. The cast
        // to two decimals fixes the form, 199.50 and not 199.5.
        return Value(QStringLiteral(R"(
select concat_ws(' ',
  (select count(*) from PosOppgjor where Pos_Op_Ik_Ku_ID = 1000 and Pos_Op_KasseNr = '02'),
  (select count(*) from Posordre where Pos_Or_Ik_Ku_Id = 1000 and Pos_Or_KasseNr = '02'),
  (select count(*) from PosOrdrelinje l join Posordre o on o.Pos_Id = l.Pos_Ol_Pos_Id where o.Pos_Or_KasseNr = '02'),
  (select count(*) from PosOrdrelinjeTekst t join Posordre o on o.Pos_Id = t.Pos_Olt_Pos_Id where o.Pos_Or_KasseNr = '02'),
  (select count(*) from PosBetaling b join Posordre o on o.Pos_Id = b.Pos_Bet_Pos_Id where o.Pos_Or_KasseNr = '02'),
  (select count(*) from PosBetalingBankinfo i join Posordre o on o.Pos_Id = i.Pos_Bbi_Pos_Id where o.Pos_Or_KasseNr = '02'),
  (select count(*) from PosOppgjorBetaling where Pos_Ob_Op_KasseNr = '02'),
  (select count(*) from PosTimer where Pt_KasseNr = '02'),
  (select count(*) from PosTimerPrKode where Ptk_KasseNr = '02'),
  (select sum(Pos_Ol_Antall * Pos_Ol_Salgspris * (100 - Pos_Ol_Rabatt) / 100)::numeric(12, 2)
     from PosOrdrelinje l join Posordre o on o.Pos_Id = l.Pos_Ol_Pos_Id where o.Pos_Or_KasseNr = '02'),
  (select sum(Pos_Bet_Beloep)::numeric(12, 2) from PosBetaling b join Posordre o on o.Pos_Id = b.Pos_Bet_Pos_Id
    where o.Pos_Or_KasseNr = '02'))
)"));
    }
    // Counts three of the staging tables as a sample: receipts, lines and periods. One AppendBatch
    // gives 2 + 3 + 1 = 6, and a removed batch gives 0.
    static int Staged(const QString& unid)
    {
        return TDataSet::SelectValue(kSjekk, QStringLiteral("select (select count(*) from Temp_Ordre_Import where toi_unid = :U::uuid) "
                                                            "+ (select count(*) from Temp_Ordrelinje_Import where toli_unid = :U::uuid) "
                                                            "+ (select count(*) from Temp_Timer_Import where tti_unid = :U::uuid)"),
                                     {{QStringLiteral("U"), unid}})
            .toInt();
    }

    // Members are destroyed in reverse order, so the user goes before the database; the user's
    // connection parameters are made from this database's name.
    TTestDatabase FDb;
    TPlainUser FUser;
};

// The rest of a till's batch: a log type and a log line, a coupon used on two lines, a goods
// order with two lines, a payout, a Vipps payment, signatures on a payment and on the
// settlement, an attachment and an order return. Moved with the batch, each once under its
// till key: the same batch again, or under another key, adds and changes nothing.
TEST_F(ImportMoveTest, LogsCouponsOrdersPayoutsAndSignaturesMoveOnce)
{
    // AppendBatch comes first because the rows added here refer to its settlement 7, its receipts,
    // lines and payments. All share one key and so move in one call.
    const auto append = [](const QString& unid) {
        AppendBatch(unid);
        const QVariantHash u{{QStringLiteral("U"), unid}};
        const auto exec = [&u](const char* sql) { TDataSet::Exec(kBruker, QString::fromUtf8(sql), u); };
        // The log line below points to type 3, so the type has to be known when the line is read
        // back; both are checked together with their texts.
        exec("insert into Temp_Loggtype_Import (tlti_id, tlti_ik_ku_id, tlti_kassenr, tlti_navn, tlti_inserted, tlti_unid) "
             "values (3, 1000, '02', 'Skuff åpnet', localtimestamp, :U::uuid)");
        exec("insert into Temp_Logg_Import (tli_lo_id, tli_ik_ku_id, tli_kassenr, tli_ika_id, tli_lt_id, tli_op_id, tli_tidspunkt, "
             "tli_merknader, tli_inserted, tli_unid) values (1, 1000, '02', '12', 3, 7, '2026-12-01 10:00', 'Veksling', "
             "localtimestamp, :U::uuid)");
        // Ten uses from the start and two spent. The expected text shows the 2, which must stay 2
        // when the same coupon arrives again and not be added up to 4.
        exec("insert into Temp_Kupong_Import (tki_kup_id, tki_kup_ik_ku_id, tki_kup_kassenr, tki_kup_pr_id, tki_kup_aktivert, "
             "tki_kup_oppr_antall, tki_kup_brukt_antall, tki_kup_merket_brukt, tki_inserted, tki_unid) "
             "values (41, 1000, '02', 5, 1, 10, 2, 0, localtimestamp, :U::uuid)");
        // The two lines lie on different receipts, 9001 on 501 and 9003 on 502. The rows name just
        // the line, so the expected "501/9001,502/9003" shows that each was tied to the right
        // receipt.
        exec("insert into Temp_KupongOrdrelinje_Import (tkol_kol_kup_id, tkol_kol_kup_ik_ku_id, tkol_kol_kup_kassenr, tkol_kup_ol_id, "
             "tkol_kup_ol_or_ik_ku_id, tkol_kup_ol_or_kassenr, tkol_inserted, tkol_unid) "
             "values (41, 1000, '02', 9001, 1000, '02', localtimestamp, :U::uuid), (41, 1000, '02', 9003, 1000, '02', localtimestamp, :U::uuid)");
        exec("insert into Temp_Varebestilling_Import (tvi_id, tvi_ik_ku_id, tvi_kassenr, tvi_op_id, tvi_ika_id, tvi_tidspunkt, "
             "tvi_referanse, tvi_status, tvi_inserted, tvi_unid) values (61, 1000, '02', 7, '12', '2026-12-01 12:00', 'Uke 49', 0, "
             "localtimestamp, :U::uuid)");
        // Quantities 12 and 2.5 give the 14.5 of the expected text. The fraction would be lost in
        // a whole-number column, and a second move that added rows would give 29.
        exec("insert into Temp_Varebestillinglinje_Import (tvbi_id, tvbi_va_id, tvbi_vb_id, tvbi_op_id, tvbi_ik_ku_id, tvbi_kassenr, "
             "tvbi_antall, tvbi_inserted, tvbi_unid) values (611, 'R-1', 61, 7, 1000, '02', 12, localtimestamp, :U::uuid), "
             "(612, 'R-2', 61, 7, 1000, '02', 2.5, localtimestamp, :U::uuid)");
        // Names payment 3 and no receipt. Payment 3 belongs to receipt 502, which is why the
        // account is expected as "502/12345678903".
        exec("insert into Temp_Utbetaling_Import (tui_bt_id, tui_ik_ku_id, tui_kassenr, tui_kundenavn, tui_konto, tui_status, "
             "tui_inserted, tui_unid) values (3, 1000, '02', 'Ola Nordmann', '12345678903', 1, localtimestamp, :U::uuid)");
        // Payment 2 is the second part payment of receipt 501, so the reference is expected under
        // 501.
        exec("insert into Temp_VippsBetaling_Import (tvib_bt_or_ik_ku_id, tvib_bt_or_kassenr, tvib_bt_id, tvib_referanse, "
             "tvib_ordrenummer, tvib_unid) values (1000, '02', 2, 'VIPPS-1', '881', :U::uuid)");
        // One image, id 91, is used by both rows that follow: by payment 1, which lies on receipt
        // 501, and by settlement 7. They are expected as "501/91" and "7/91".
        exec("insert into temp_POSSIGNATUR_Import (imp_pos_si_ik_ku_id, imp_pos_si_kassenummer, imp_pos_si_id, imp_pos_si_bilde, "
             "imp_pos_si_inserted, imp_pos_si_unid) values (1000, '02', 91, '\\x0102', localtimestamp, :U::uuid)");
        exec("insert into temp_POSBETALINGSIGNATUR_Import (imp_pos_btsi_bt_id, imp_pos_btsi_bt_or_ik_ku_id, "
             "imp_pos_btsi_bt_or_kassenr, imp_pos_btsi_si_id, imp_pos_btsi_inserted, imp_pos_btsi_unid) "
             "values (1, 1000, '02', 91, localtimestamp, :U::uuid)");
        exec("insert into temp_POSOPPGJORSIGNATUR_Import (imp_pos_opsi_op_id, imp_pos_opsi_op_ik_ku_id, imp_pos_opsi_op_kassenr, "
             "imp_pos_opsi_si_id, imp_pos_opsi_inserted, imp_pos_opsi_unid) values (7, 1000, '02', 91, localtimestamp, :U::uuid)");
        // The content is four bytes written in hex. The check compares the length, so an
        // attachment stored as its hex text would not give the expected 4.
        exec("insert into temp_POSVEDLEGG_import (imp_pos_vlg_id, imp_pos_vlg_op_id, imp_pos_vlg_op_ik_ku_id, imp_pos_vlg_op_kassenr, "
             "imp_pos_vlg_filnavn, imp_pos_vlg_innhold, imp_pos_vlg_inserted, imp_pos_vlg__unid) "
             "values (71, 7, 1000, '02', 'telling.pdf', '\\x25504446', localtimestamp, :U::uuid)");
        // Receipt 502 is the return and 501 the receipt it returns, read back as "502>501"; the
        // direction matters, as both ids exist.
        exec("insert into Temp_PosOrdreRetur_Import (ti_ore_id, ti_ore_or_id, ti_ore_or_ik_ku_id, ti_ore_or_kassenr, "
             "ti_ore_retur_or_id, ti_ore_retur_avdnr, ti_ore_retur_kassenr, ti_inserted, ti_unid) "
             "values (81, 502, 1000, '02', 501, '1', '02', localtimestamp, :U::uuid)");
    };
    const auto holding = [] {
        // Most parts list their rows instead of counting them, so a row moved twice would show as
        // a repeated entry, for example "3:Veksling,3:Veksling". A table left empty gives null,
        // which concat_ws leaves out, and the text then comes out shorter than expected.
        return Value(QStringLiteral(R"(
select concat_ws(' ',
  (select string_agg(Pos_Lt_Id || ':' || Pos_Lt_Navn, ',') from PosLoggtype where Pos_Lt_Id = 3),
  (select string_agg(Pos_Lo_Lt_Id || ':' || Pos_Lo_Merknader, ',') from PosLogg where Pos_Lo_KasseNr = '02'),
  (select string_agg(Pos_Kup_Brukt_Antall::text, ',') from PosKupong where Pos_Kup_KasseNr = '02'),
  (select string_agg(o.Pos_Or_Id || '/' || k.Pos_Kol_Ol_Id, ',' order by k.Pos_Kol_Ol_Id) from PosKupongOrdrelinje k
     join Posordre o on o.Pos_Id = k.Pos_Kol_Pos_Id where k.Pos_Kol_Kup_KasseNr = '02'),
  (select count(*) from PosVarebestilling where Pos_Vb_KasseNr = '02'),
  (select sum(Pos_Vbl_Antall) from PosVarebestillingLinje where Pos_Vbl_KasseNr = '02'),
  (select string_agg(o.Pos_Or_Id || '/' || u.Pos_Kub_Konto, ',') from PosKundeUtbetaling u join Posordre o on o.Pos_Id = u.Pos_Kub_Pos_Id
     where o.Pos_Or_KasseNr = '02'),
  (select string_agg(o.Pos_Or_Id || '/' || v.Pos_Vib_Referanse, ',') from PosVippsBetaling v
     join Posordre o on o.Pos_Id = v.Pos_Vib_Pos_Id where o.Pos_Or_KasseNr = '02'),
  (select string_agg(o.Pos_Or_Id || '/' || b.Pos_Btsi_Si_ID, ',') from PosBetalingSignatur b
     join Posordre o on o.Pos_Id = b.Pos_Btsi_Pos_Id where b.Pos_Btsi_KasseNr = '02'),
  (select string_agg(Pos_Opsi_Op_Id || '/' || Pos_Opsi_Si_ID, ',') from PosOppgjorSignatur where Pos_Opsi_KasseNr = '02'),
  (select string_agg(Pos_Vlg_Filnavn || '/' || length(Pos_Vlg_Innhold), ',') from PosVedlegg where Pos_Vlg_KasseNr = '02'),
  (select string_agg(o.Pos_Or_Id || '>' || r.Pos_Ore_Retur_Or_Id, ',') from PosOrdreRetur r
     join Posordre o on o.Pos_Id = r.Pos_Ore_Pos_Id where r.Pos_Ore_KasseNr = '02'))
)"));
    };
    append(kBatch);
    Move(kBatch);
    // Parts in the order of the query: log type, log line, coupon uses, coupon lines, number of
    // goods orders, sum ordered, payout, Vipps payment, payment signature, settlement signature,
    // attachment and return.
    const QString expected = QStringLiteral("3:Skuff åpnet 3:Veksling 2 501/9001,502/9003 1 14.5 502/12345678903 501/VIPPS-1 "
                                            "501/91 7/91 telling.pdf/4 502>501");
    EXPECT_EQ(holding(), expected);
    // First the same key again, then the same till rows under the other key. The text is compared
    // after both, so a doubling in either step is caught.
    Move(kBatch);
    append(kAnnen);
    Move(kAnnen);
    EXPECT_EQ(holding(), expected);
}

// Covers the life of a batch: moved, fetched again under another key, then removed by key. The
// steps build on each other, so their order matters.
TEST_F(ImportMoveTest, ABatchMovesOnceAndGoesByItsKeyAlone)
{
    AppendBatch(kBatch);
    Move(kBatch);
    // 1 settlement, 2 receipts, 3 lines (90 + 60 + 49.50), 1 text, 3 payments (199.50), 1 bank line,
    // 2 settlement payment forms, 1 period, 1 time code.
    const QString expected = QStringLiteral("1 2 3 1 3 1 2 1 1 199.50 199.50");
    EXPECT_EQ(Holding(), expected);
    // The quotes must arrive as they were typed at the till, neither doubled nor dropped.
    EXPECT_EQ(Value(QStringLiteral("select Pos_Or_Rekvisisjonsnummer from Posordre where Pos_Or_Id = 502")), QStringLiteral("Rekv 'A'"));
    // Joins the text to its line on both the receipt key and the line id. A text stored under
    // another line would give an empty result or the text of the wrong article.
    EXPECT_EQ(Value(QStringLiteral("select Pos_Olt_Navn from PosOrdrelinjeTekst t join PosOrdrelinje l "
                                   "on l.Pos_Ol_Pos_Id = t.Pos_Olt_Pos_Id and l.Pos_Ol_Id = t.Pos_Olt_Ol_Id where l.Pos_Ol_Va_Id = 'R-2'")),
              QStringLiteral("Egen tekst"));
    EXPECT_EQ(Value(QStringLiteral("select Pos_Bf_Navn from PosBetalingsform where Pos_Bf_Id = 77")), QStringLiteral("Ny form"));
    EXPECT_EQ(Value(QStringLiteral("select Ika_Navn from InternkundeAnsatt where Ika_ID = 87001")), QStringLiteral("Kari Kasse"));
    // The move stamps the settlement as synchronised; a null here would read as an empty string.
    EXPECT_FALSE(Value(QStringLiteral("select Pos_Op_Synkronisert from PosOppgjor where Pos_Op_Id = 7")).isEmpty());

    // The same rows fetched again under another key (the till's commit was lost) change nothing.
    AppendBatch(kAnnen);
    Move(kAnnen);
    EXPECT_EQ(Holding(), expected);

    // The plain user may not delete staging rows directly and has to go through this function,
    // which takes department, till and key.
    TDataSet::Exec(kBruker, QStringLiteral("select dbo.DeleteFromTemp(1000, '02', :U::uuid)"), {{QStringLiteral("U"), kBatch}});
    EXPECT_EQ(Staged(kBatch), 0);
    // The other batch has the same department, till and row ids and differs by key alone, so its 2
    // + 3 + 1 rows still being there shows that the key decides what is removed.
    EXPECT_EQ(Staged(kAnnen), 6);
}

// The plain user may append to the staging tables, as AppendBatch does over the same connection,
// but not read, change or delete there, nor write to dts_logg except through the functions.
TEST_F(ImportMoveTest, TheStagingRowsAndTheLogAreNoUsersToReadOrWrite)
{
    AppendBatch(kBatch);
    // The batch is staged first, so the statements are refused with rows present. RefusalOf gives
    // the text of the refusal, and an empty text means that the statement went through.
    for (const char* sql : {"select count(*) from Temp_Ordre_Import", "delete from Temp_Ordre_Import",
                            "update Temp_Ordrelinje_Import set toli_antall = 100",
                            "insert into dts_logg (dl_dlt_id, dl_ik_ku_id, dl_kassenr) values (7, 1000, '02')"})
        EXPECT_FALSE(RefusalOf([&] { TDataSet::Exec(kBruker, QString::fromUtf8(sql)); }).isEmpty()) << sql;
    // The log is written through SkrivDtsLogg, once with 0 and once with 7. After
    // SlettDtsLoggStart the entry for 7 is the one expected to be left.
    TDataSet::Exec(kBruker, QStringLiteral("select dbo.SkrivDtsLogg(0, 1000, '02', null); select dbo.SkrivDtsLogg(7, 1000, '02', '')"));
    // The till number is given with a trailing blank, and still has to be taken as till "02".
    TDataSet::Exec(kBruker, QStringLiteral("select dbo.SlettDtsLoggStart(1000, '02 ')"));
    EXPECT_EQ(Value(QStringLiteral("select string_agg(dl_dlt_id || ':' || dl_info || ':' || dl_dp_id, ' ') from dts_logg")),
              QStringLiteral("7:1:1"));
}

// Cards are sent as a JSON list with a type, G for gift cards and T for credit notes, and the
// function answers with how many were added or changed.
TEST_F(ImportMoveTest, ACardComesInOnceAndKnownCardsGetTheirRedemption)
{
    // The number returned is compared for each case, so a repeat that writes rows without need is
    // noticed even if the values end up the same.
    const auto import = [](const char* type, const char* json) {
        return TDataSet::SelectValue(kBruker, QStringLiteral("select dbo.ImporterPosKort(:T, :J::jsonb)"),
                                     {{QStringLiteral("T"), QString::fromLatin1(type)}, {QStringLiteral("J"), QString::fromUtf8(json)}})
            .toInt();
    };
    struct Case {
        const char* Type;
        const char* Json;
        int Changed;
    };
    // The cases run in this order against one database: the second and third depend on the cards
    // the first one put in. In the first, department "12 " has a trailing blank and is stored as
    // "12", which is why the second case finds the same card.
    const Case cases[] = {
        {"G", R"([{"id":"7080001234567","avdnr":"12 ","kassenr":"02","an_id":"5","lenke":9001,"belop":500,"gyldigtil":"2027-12-01T00:00:00"},
                  {"id":"551","avdnr":"12","kassenr":"02","an_id":"5","lenke":9002,"belop":250}])", 2},
        // The same two again: nothing changes.
        {"G", R"([{"id":"7080001234567","avdnr":"12","kassenr":"02","an_id":"5","lenke":9001,"belop":500},
                  {"id":"551","avdnr":"12","kassenr":"02","an_id":"5","lenke":9002,"belop":250}])", 0},
        // Redeemed at another till: only the redemption columns, the amount stays.
        {"G", R"([{"id":"551","avdnr":"12","kassenr":"02","an_id":"5","lenke":9002,"belop":1,"bet_avdnr":"14","bet_kassenr":"01","bet_an_id":"8","bt_id":44}])", 1},
        {"T", R"([{"id":"551","avdnr":"12","kassenr":"02","an_id":"5","lenke":501,"belop":75}])", 1},
    };
    // A wrong count does not stop the loop, so the later cases still run and their rows are
    // checked below.
    for (const Case& c : cases)
        EXPECT_EQ(import(c.Type, c.Json), c.Changed) << c.Json;
    // Card 551 keeps 250, although the redemption sent an amount of 1, and has got department 14
    // and payment 44. The other card is not redeemed; coalesce puts "-" for its nulls, as a null
    // in the concatenation would make the whole entry disappear.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(GA_ID || '/' || GA_AVDNR || '/' || GA_BELOP || '/' || coalesce(GA_BET_AVDNR, '-') "
                                   "|| '/' || coalesce(GA_BT_ID::text, '-'), ' ' order by GA_ID) from POSGAVEKORT")),
              QStringLiteral("551/12/250/14/44 7080001234567/12/500/-/-"));
    // The credit note has the same id, 551, as a gift card and still comes in, since the two kinds
    // lie in separate tables. Its "lenke" 501 is stored as the receipt number.
    EXPECT_EQ(Value(QStringLiteral("select TG_OR_ID || '/' || TG_BELOP from POSTilgodelapp")), QStringLiteral("501/75"));
    // An unknown type is refused even with an empty list, so the type is checked whether or not
    // there are cards to import.
    EXPECT_FALSE(RefusalOf([&] { import("X", "[]"); }).isEmpty());
}

TEST_F(ImportMoveTest, ASettlementIsMarkedPostedOnce)
{
    AppendBatch(kBatch);
    Move(kBatch);
    // The result is cast to text so that true and false can be compared as words, and a null would
    // show as an empty string instead of passing for false.
    const auto mark = [](int op) {
        return TDataSet::SelectValue(kBruker, QStringLiteral("select dbo.MerkOppgjorPostet(1000, '02', :Op)::text"),
                                     {{QStringLiteral("Op"), op}})
            .toString();
    };
    // The first call marks the settlement and answers true; the second finds it marked and answers
    // false without an error, so a caller can tell whether it was the one to post it.
    EXPECT_EQ(mark(7), QStringLiteral("true"));
    EXPECT_EQ(mark(7), QStringLiteral("false"));
    // Settlement 8 is not in the batch. An unknown settlement is an error with a text for the
    // user, and not the false that means "already posted".
    EXPECT_EQ(RefusalOf([&] { mark(8); }), QStringLiteral("Oppgjør 8 fra kasse 02 finnes ikke i Ostrel"));
}

} // namespace
