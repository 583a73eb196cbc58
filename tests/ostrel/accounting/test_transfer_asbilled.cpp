// Every accounting file posts each invoice as it was billed, as a plain user on the demo shop:
// per invoice the customer's amount is the invoice's ledger item, per VAT rate the sales are
// what the invoice printed under its own code, every voucher balances and carries the
// invoice's KID where the format has a field for it. The invoices include the order's freight
// estimate (which no invoice bills), two VAT rates, a line without a rate of its own and an
// order that computes no VAT. A rate the VAT register does not know, or a missing account for a
// user who cannot add one, stops the run with nothing written or marked; a transfer's files
// are put in place only after the transfer has committed. The demo shop's own account set-up
// lets a plain user send its invoices to every format.
#include "accountingfixture.h"

#include "ostrel/accounting/regnskapsfil.h"

#include "core/exception.h"
#include "core/textfiledecode.h"

#include <QXmlStreamReader>

using namespace ostrel::accounting;

namespace {

// One posting of a file: its invoice, whether it is the customer's (the receivable), its VAT
// code and its amount, debit positive.
struct TPost {
    QString Faktura;
    bool Kunde = false;
    QString Kode;
    TCurrency Belop;
    QString Kid;
};

// The voucher lines of a Visma Business file (PowerOffice's have no ValDt, so the sides sit
// one column earlier).
QList<TPost> VbPosts(const QString& text, bool powerOffice)
{
    QList<TPost> posts;
    const int o = powerOffice ? -1 : 0;
    for (const QStringList& v : VbVoucherLines(text)) {
        const bool debit = !v.value(6 + o).isEmpty();
        const TCurrency am = TCurrency::Parse(v.value(13 + o));
        posts << TPost{v.value(0), v.value((debit ? 5 : 9) + o) == QLatin1String("1"), v.value((debit ? 8 : 12) + o),
                       debit ? am : -am, v.value(powerOffice ? 20 : 24)};
    }
    return posts;
}

QList<TPost> XledgerPosts(const QString& text)
{
    QList<TPost> posts;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(';'));
        posts << TPost{f.value(15), !f.value(12).isEmpty() && f.value(9).isEmpty(), f.value(21),
                       TCurrency::Parse(f.value(24)), f.value(16)};
    }
    return posts;
}

QList<TPost> UniMicroPosts(const QString& text)
{
    QList<TPost> posts;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(','));
        if (f.value(0) == QLatin1String("60"))
            posts << TPost{f.value(1), f.value(5) == QLatin1String("0"), f.value(6), TCurrency::Parse(f.value(8)), {}};
    }
    return posts;
}

QList<TPost> MamutPosts(const QString& text)
{
    QList<TPost> posts;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(';'));
        if (f.value(0) == QLatin1String("GBAT10"))
            posts << TPost{f.value(1), f.value(20) == QLatin1String("Faktura"), f.value(7), TCurrency::Parse(f.value(8)), {}};
    }
    return posts;
}

QList<TPost> DIPosts(const QByteArray& xml)
{
    QList<TPost> posts;
    QXmlStreamReader r(xml);
    TPost p;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString tag = r.name().toString();
            if (tag == QLatin1String("Voucher")) {
                p = TPost();
            } else if (tag == QLatin1String("VoucherNumber")) {
                p.Faktura = r.readElementText();
            } else if (tag == QLatin1String("TaxCode")) {
                p.Kode = r.readElementText();
            } else if (tag == QLatin1String("VoucherText")) {
                p.Kunde = r.readElementText() == QLatin1String("Faktura");
            } else if (tag == QLatin1String("CreditAccountNumber")) {
                r.readElementText();
                p.Belop = TCurrency::Parse(QStringLiteral("-1"));
            } else if (tag == QLatin1String("DebitAccountNumber")) {
                r.readElementText();
                p.Belop = TCurrency::Parse(QStringLiteral("1"));
            } else if (tag == QLatin1String("Amount")) {
                p.Belop = p.Belop * TCurrency::Parse(r.readElementText());
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("Voucher") && !p.Faktura.isEmpty()) {
            posts << p;
        }
    }
    return posts;
}

struct TFormat {
    const char* Name;
    std::function<QList<TPost>(class AsBilledTest&)> Run;
    bool HasKid = false;
};

class AsBilledTest : public AccountingTest {
public:
    // The fixture's invoices, with the VAT codes' own register codes (no export ids), and two
    // more invoiced by the invoicing run: 9004 at 25 % and 15 % with a line that takes the
    // order's rate, and 9005 to a customer without VAT whose line carries 25 %.
    void MakeMoreInvoices()
    {
        MakeInvoices();
        Sql(QStringLiteral(R"(
            update Mvakode set Mva_EksportID = null;
            insert into Kontoplan (Kp_Id, Kp_Konto) values ('ku_type_1_salg_pliktig', '3000'), ('ku_type_1_salg_fritt', '3100');
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Bb_ID, Or_Pi_ID, Or_Vu_ID, Or_Status,
                               Or_MvaBeregnes, Or_MvaSats, Or_Porto)
            values (9004, 10002, 1000, 1000, 2, 2, 'NOK', 4, 1, 25, 99),
                   (9005, 10003, 1000, 1000, 2, 2, 'NOK', 4, 0, 25, 0);
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats,
                                    Ol_MvaBeregnes, Ol_Kostpris)
            values (90041, 9004, '100001', 2, 2, 100.10, 0, 25, 1, 40),
                   (90042, 9004, '100001', 1, 1, 80.33, 0, 15, 1, 20),
                   (90043, 9004, '100001', 1, 1, 40.05, 0, null, 1, 10),
                   (90051, 9005, '100001', 1, 1, 200, 0, 25, 1, 50);)"));
        {
            TScopedTransaction tx(ostrel::db::kMainConnection);
            TDataSet::SelectValue(ostrel::db::kMainConnection,
                                  QStringLiteral("select count(*) from dbo.LagFaktura(0, 1, 1000, null, 9004, 9005)"));
            tx.Commit();
        }
        Sql(QStringLiteral("update Ordre set Or_Fakturadato = '2026-12-01 11:00', Or_Forfallsdato = '2026-12-31' "
                           "where Or_ID in (9004, 9005)"));
    }
    // What each invoice billed, per VAT code of its rate, as the invoice prints it, and its
    // ledger item and KID.
    QHash<QString, QHash<QString, TCurrency>> Billed()
    {
        QHash<QString, QHash<QString, TCurrency>> billed;
        const QString rows = Value(QStringLiteral(R"(
            select string_agg(Nr || '|' || Kode || '|' || Belop, ';') from (
            select o.Or_Fakturanummer::text as Nr,
                   case m.vOl_Mvasats when 25 then '3' when 15 then '31' when 0 then '5' else '?' end as Kode,
                   sum(m.vMvaGruppeLevertInklMvaSum) as Belop
              from vOrdreMomsPrSats m join Ordre o on o.Or_ID = m.vOl_Or_Id
             where o.Or_ID between 9001 and 9005
             group by 1, 2) x)")).toString();
        for (const QString& row : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList v = row.split(QLatin1Char('|'));
            billed[v.value(0)][v.value(1)] += TCurrency::Parse(v.value(2));
        }
        return billed;
    }
    TCurrency Ledger(const QString& nr)
    {
        return TCurrency::FromVariant(Value(QStringLiteral("select Re_Belop from Reskontro where Re_ID = :Nr and Re_Type = 0"),
                                            {{QStringLiteral("Nr"), nr.toInt()}}));
    }
    QString Kid(const QString& nr)
    {
        return Value(QStringLiteral("select Or_ZOD from Ordre where Or_Fakturanummer = :Nr"), {{QStringLiteral("Nr"), nr.toInt()}})
            .toString();
    }
    QString Text(const QString& name) const { return DecodeTextFileBytes(Bytes(name)); }
    TRegnskapOverforing Transfer(const TOverforingValg& v)
    {
        return TRegnskapOverforing(ostrel::db::kMainConnection, v, [this](const QString& text, TMsgDlgType) { Messages << text; });
    }
    TOverforingValg Valg() const
    {
        TOverforingValg v = AccountingTest::Valg();
        v.NoGUI = !FInteractive;
        v.Til = QDateTime(QDate(2026, 12, 1), QTime(23, 59, 59));
        v.InnbetalingerVist = false;
        v.VBAlleEiereISammeFil = true;
        v.VBKunderTilEgenFil = true;
        return v;
    }
    bool FInteractive = false; // the runs ask and tell as they do a user
};

const TFormat kFormats[] = {
    {"Visma Business",
     [](AsBilledTest& t) {
         t.Transfer(t.Valg()).VismaBusiness(t.File(QStringLiteral("vb.txt")));
         return VbPosts(t.Text(QStringLiteral("vb.txt")), false);
     },
     true},
    {"Visma Business format 2",
     [](AsBilledTest& t) {
         TOverforingValg v = t.Valg();
         v.VBFilFormat = 1;
         t.Transfer(v).VismaBusiness(t.File(QStringLiteral("vb.txt")));
         return VbPosts(t.Text(QStringLiteral("vb.txt")), false);
     },
     true},
    {"PowerOffice",
     [](AsBilledTest& t) {
         TOverforingValg v = t.Valg();
         v.VBFilFormat = 2;
         t.Transfer(v).VismaBusiness(t.File(QStringLiteral("po.txt")));
         return VbPosts(t.Text(QStringLiteral("po.txt")), true);
     },
     true},
    {"Xledger",
     [](AsBilledTest& t) {
         t.Transfer(t.Valg()).Xledger(t.File(QStringLiteral("xl.csv")));
         return XledgerPosts(t.Text(QStringLiteral("xl.csv")));
     },
     true},
    {"Uni Micro",
     [](AsBilledTest& t) {
         t.Transfer(t.Valg()).UniMicro(t.File(QStringLiteral("um.txt")));
         return UniMicroPosts(t.Text(QStringLiteral("um.txt")));
     }},
    {"Mamut",
     [](AsBilledTest& t) {
         t.Transfer(t.Valg()).Mamut(t.File(QStringLiteral("mamut.txt")));
         return MamutPosts(t.Text(QStringLiteral("mamut.txt")));
     }},
    {"DI-Regnskap",
     [](AsBilledTest& t) {
         t.Transfer(t.Valg()).DIRegnskap(
             [&t](const QString& word) { return std::optional<QString>(t.File(word + QStringLiteral(".xml"))); });
         return DIPosts(t.Bytes(QStringLiteral("Kunder_1000.xml")));
     }},
};

TEST_F(AsBilledTest, EveryFormatPostsEachInvoiceAsBilledPerVatRateAndBalanced)
{
    MakeMoreInvoices();
    const auto billed = Billed();
    ASSERT_EQ(billed.size(), 5);
    for (const TFormat& format : kFormats) {
        SCOPED_TRACE(format.Name);
        Sql(QStringLiteral("update Ordre set Or_Status = Or_Status - 32 where Or_ID between 9001 and 9005 and Or_Status & 32 = 32; "
                           "delete from RegnskapsfilOrdre"));
        const QList<TPost> posts = format.Run(*this);
        QHash<QString, TCurrency> balance, receivable;
        QHash<QString, QHash<QString, TCurrency>> sales;
        for (const TPost& p : posts) {
            balance[p.Faktura] += p.Belop;
            if (p.Kunde) {
                receivable[p.Faktura] += p.Belop;
                if (format.HasKid) {
                    EXPECT_EQ(p.Kid, Kid(p.Faktura)) << "the KID of invoice " << p.Faktura.toStdString();
                }
            } else {
                sales[p.Faktura][p.Kode] -= p.Belop;
            }
        }
        // Postings without a net amount per code (goods moved at cost on both sides) are no sale.
        for (auto& codes : sales)
            codes.removeIf([](const auto& code) { return code.value() == TCurrency(); });
        for (auto it = billed.begin(); it != billed.end(); ++it) {
            const QString& nr = it.key();
            EXPECT_EQ(balance.value(nr), TCurrency()) << "invoice " << nr.toStdString() << " balances";
            EXPECT_EQ(receivable.value(nr), Ledger(nr)) << "invoice " << nr.toStdString() << " owes its ledger item";
            EXPECT_EQ(sales.value(nr), it.value()) << "invoice " << nr.toStdString() << " per VAT code";
        }
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID between 9001 and 9005 and Or_Status & 32 = 32")).toInt(),
                  5);
    }
}

TEST_F(AsBilledTest, ARateWithoutVatCodeStopsTheRunNamingTheInvoice)
{
    MakeMoreInvoices();
    Sql(QStringLiteral("update Ordrelinje set Ol_MvaSats = 12 where Ol_ID = 90042"));
    const QString nr = Value(QStringLiteral("select Or_Fakturanummer from Ordre where Or_ID = 9004")).toString();
    for (const TFormat& format : kFormats) {
        SCOPED_TRACE(format.Name);
        QString message;
        try {
            format.Run(*this);
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_TRUE(message.contains(QStringLiteral("Faktura %1").arg(nr)) && message.contains(QStringLiteral("12,00 %")))
            << message.toStdString();
        EXPECT_EQ(Files(), QStringList()) << "no file";
        EXPECT_EQ(Marked(), 0);
    }
}

TEST_F(AsBilledTest, APlainUserMissingAnAccountIsSentToAnAdministrator)
{
    MakeMoreInvoices();
    Sql(QStringLiteral("delete from Kontoplan where Kp_Id = 'vareforbruk_engros'"));
    TOverforingValg v = Valg();
    v.NoGUI = false;
    try {
        Transfer(v).Xledger(File(QStringLiteral("xl.csv")));
    } catch (const EAbort&) {
    }
    for (const QString& shown : (*Boxes)->Texts())
        EXPECT_FALSE(shown.contains(QStringLiteral("vil du oppgi"))) << "not invited to type: " << shown.toStdString();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.first().contains(QStringLiteral("Be en administrator"))) << Messages.first().toStdString();
    EXPECT_EQ(Files(), QStringList());
    EXPECT_EQ(Marked(), 0);
}

// At the moment the transfer commits, its file is not yet under its name: a crash between the
// commit and the renaming leaves no complete file whose invoices are unmarked.
TEST_F(AsBilledTest, TheFilesGetTheirNamesOnlyAfterTheTransferCommitted)
{
    MakeMoreInvoices();
    // The server looks for the file itself, and may run as a user of its own.
    QFile::setPermissions(FDir.path(), QFile::permissions(FDir.path()) | QFileDevice::ExeOther | QFileDevice::ReadOther);
    Sql(QStringLiteral(R"(
        create table public.VedCommit (Fil text, Fantes boolean, Midlertidig boolean);
        create function public.VedCommitSjekk() returns trigger language plpgsql security definer as $$
        begin
          insert into public.VedCommit
          select new.Rf_Filnavn, (pg_stat_file(new.Rf_Filnavn, true)).size is not null,
                 (pg_stat_file(regexp_replace(new.Rf_Filnavn, '([^/]+)$', '.\1.tmp'), true)).size is not null;
          return null;
        end $$;
        grant execute on function public.VedCommitSjekk() to public;
        create constraint trigger VedCommit after insert on Regnskapsfil deferrable initially deferred
          for each row execute function public.VedCommitSjekk();)"));
    Transfer(Valg()).Mamut(File(QStringLiteral("mamut.txt")));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from public.VedCommit")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select bool_or(Fantes) from public.VedCommit")).toBool(), false)
        << "the file was in place before the commit";
    EXPECT_EQ(Value(QStringLiteral("select bool_and(Midlertidig) from public.VedCommit")).toBool(), true)
        << "the written file waits under its temporary name";
    EXPECT_EQ(Files(), QStringList{QStringLiteral("mamut.txt")});
    Sql(QStringLiteral("drop trigger VedCommit on Regnskapsfil; drop function public.VedCommitSjekk(); "
                       "drop table public.VedCommit"));
}

// The demo shop as shipped: a plain user sends an invoice to every format on its account
// set-up, without being asked for or told of a missing account.
class DemoAccountsTest : public AsBilledTest {
public:
    DemoAccountsTest()
    {
        FDemoAccounts = true;
        FInteractive = true;
    }
};

TEST_F(DemoAccountsTest, APlainUserSendsTheDemoShopsInvoicesToEveryFormat)
{
    Sql(QStringLiteral(R"(
        update Ordre set Or_Status = Or_Status + 32 where Or_Status between 8 and 31;
        insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Bb_ID, Or_Pi_ID, Or_Vu_ID, Or_Status,
                           Or_MvaBeregnes, Or_MvaSats)
        values (9101, 10002, 1000, 1000, 2, 2, 'NOK', 4, 1, 25);
        insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaSats,
                                Ol_MvaBeregnes, Ol_Kostpris)
        values (91011, 9101, '100001', 2, 2, 100, 0, 25, 1, 40);)"));
    {
        TScopedTransaction tx(ostrel::db::kMainConnection);
        TDataSet::SelectValue(ostrel::db::kMainConnection,
                              QStringLiteral("select count(*) from dbo.LagFaktura(0, 1, 1000, null, 9101, 9101)"));
        tx.Commit();
    }
    Sql(QStringLiteral("update Ordre set Or_Fakturadato = '2026-12-01 10:00' where Or_ID = 9101"));
    for (const TFormat& format : kFormats) {
        SCOPED_TRACE(format.Name);
        Sql(QStringLiteral("update Ordre set Or_Status = Or_Status - 32 where Or_ID = 9101 and Or_Status & 32 = 32; "
                           "delete from RegnskapsfilOrdre"));
        Messages.clear();
        (*Boxes)->Shown.clear();
        format.Run(*this);
        for (const QString& text : QStringList(Messages) + (*Boxes)->Texts())
            EXPECT_FALSE(text.startsWith(QStringLiteral("Konto"))) << "no account missing: " << text.toStdString();
        EXPECT_EQ(Value(QStringLiteral("select Or_Status & 32 from Ordre where Or_ID = 9101")).toInt(), 32);
    }
}

} // namespace
