// The database's side of goods receipt as plain users meet it: receipts controlled by two
// users at once put each receipt's counted quantities into the delivered quantity and the
// stock once; a delivered quantity changed behind a user's back is refused; a controlled
// receipt stays as it was controlled.
#include "receiptfixture.h"

using namespace receipttest;

namespace {

QVariantHash P(std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QVariantHash h;
    for (const auto& [name, value] : values)
        h.insert(QString::fromLatin1(name), value);
    return h;
}

// A receipt of the order on the connection, with received quantity q on line 1, set ready
// for control and counted as received.
int ReadyReceipt(const QString& conn, double q)
{
    const int mk = TDataSet::SelectValue(conn, QStringLiteral("select dbo.NyttVaremottak(:Be)"), P({{"Be", kBestilling}})).toInt();
    TDataSet::Exec(conn, QStringLiteral("update Bestillingslinjedetalj set Bld_MottattAntall = :Q where Bld_Mk_ID = :Mk and Bld_Bl_Id = :Bl"),
                   P({{"Q", q}, {"Mk", mk}, {"Bl", kLinje1}}));
    TDataSet::SelectValue(conn, QStringLiteral("select dbo.SettVaremottakStatus(:Mk, 0, 1)"), P({{"Mk", mk}}));
    TDataSet::Exec(conn, QStringLiteral("update Bestillingslinjedetalj set Bld_Antall = Bld_MottattAntall where Bld_Mk_ID = :Mk"),
                   P({{"Mk", mk}}));
    return mk;
}

const QString kStatusChanged = QStringLiteral("Statusen på varemottaket er endret av en annen bruker. Hent varemottaket på nytt.");

} // namespace

TEST_F(ReceiptTest, TwoUsersControllingReceiptsOfOneLinePostEachReceiptOnce)
{
    const double before = Stock("100001");
    // Each user registers and controls a receipt of their own on the same line at once.
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("mottak"), [](const QString& conn, int i) {
        const int mk = ReadyReceipt(conn, 3 + i);
        TDataSet::SelectValue(conn, QStringLiteral("select dbo.SettVaremottakStatus(:Mk, 1, 2)"), P({{"Mk", mk}}));
    });
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    EXPECT_EQ(Delivered(kLinje1), 7);
    EXPECT_EQ(Delivered(kLinje2), 0) << "a line without a counted quantity delivers nothing";
    EXPECT_EQ(Stock("100001"), before + 7);
    EXPECT_EQ(Value(QStringLiteral("select count(*) || '/' || count(distinct Bld_Id) from Bestillingslinjedetalj d "
                                   "join MottaksKontroll k on k.Mk_Id = d.Bld_Mk_ID where k.Mk_Be_ID = :Be"),
                    P({{"Be", kBestilling}}))
                  .toString(),
              QStringLiteral("4/4"));
    // Who controlled it and when, and the stock history under the purchase order.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from MottaksKontroll where Mk_Be_ID = :Be and Mk_Status = 2 "
                                   "and Mk_KontrollBruker is not null and Mk_KontrollDato is not null and Mk_InsBruker = Mk_KontrollBruker"),
                    P({{"Be", kBestilling}}))
                  .toInt(),
              2);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Beholdningshistorikk h join Beholdningstransaksjon t on t.Bht_Id = h.Bhh_Bht_Id "
                                   "where h.Bhh_Va_ID = '100001' and h.Bhh_Ik_Ku_ID = 1000 and t.Bht_RefType = 3 and t.Bht_Ref_Id = :Be"),
                    P({{"Be", QString::number(kBestilling)}}))
                  .toInt(),
              2);

    // Both control one receipt they saw ready: one does, the other is told it changed.
    const int mk = ReadyReceipt(Main(), 5);
    const auto twice = RunAsTwoPlainUsers(FDbName, QStringLiteral("kontroll"), [mk](const QString& conn, int) {
        TDataSet::SelectValue(conn, QStringLiteral("select dbo.SettVaremottakStatus(:Mk, 1, 2)"), P({{"Mk", mk}}));
    });
    EXPECT_EQ(int(twice[0].isEmpty()) + int(twice[1].isEmpty()), 1) << twice[0].toStdString() << " / " << twice[1].toStdString();
    EXPECT_EQ(twice[0].isEmpty() ? twice[1] : twice[0], kStatusChanged);
    EXPECT_EQ(Delivered(kLinje1), 12);
    EXPECT_EQ(Stock("100001"), before + 12);
}

TEST_F(ReceiptTest, ADeliveredQuantityChangedMeanwhileIsRefused)
{
    const double before = Stock("100002");
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("levert"), [](const QString& conn, int i) {
        TDataSet::SelectValue(conn, QStringLiteral("select dbo.BestillingslinjeSettLevert(:Bl, 0, :Ny)"), P({{"Bl", kLinje2}, {"Ny", 2 + i}}));
    });
    ASSERT_EQ(int(failed[0].isEmpty()) + int(failed[1].isEmpty()), 1) << failed[0].toStdString() << " / " << failed[1].toStdString();
    const int winner = failed[0].isEmpty() ? 0 : 1;
    EXPECT_EQ(failed[1 - winner], QStringLiteral("Levert antall på linjen er endret av en annen bruker (nå %1). Hent bestillingen på nytt.")
                                      .arg(2 + winner));
    EXPECT_EQ(Delivered(kLinje2), 2 + winner);
    EXPECT_EQ(Stock("100002"), before + 2 + winner);

    // Taken down from what is stored: the stock follows the difference.
    Mine(QStringLiteral("select dbo.BestillingslinjeSettLevert(:Bl, :Old, 1)"), P({{"Bl", kLinje2}, {"Old", 2 + winner}}));
    EXPECT_EQ(Stock("100002"), before + 1);
}

TEST_F(ReceiptTest, AControlledReceiptStaysAsItWasControlled)
{
    const int mk = ReadyReceipt(Main(), 6);
    Mine(QStringLiteral("select dbo.SettVaremottakStatus(:Mk, 1, 2)"), P({{"Mk", mk}}));
    const double stock = Stock("100001");
    const QString noAccess = QStringLiteral("Du har ikke tilgang til denne funksjonen.");
    const struct {
        const char* sql;
        QString refusal;
    } cases[] = {
        {"update Bestillingslinje set Bl_Levert = 1 where Bl_Id = :Bl", noAccess},
        {"update MottaksKontroll set Mk_Status = 1 where Mk_Id = :Mk", noAccess},
        {"update MottaksKontroll set Mk_KontrollBruker = 'ADM', Mk_KontrollDato = localtimestamp where Mk_Id = :Mk", noAccess},
        {"update Bestillingslinjedetalj set Bld_Antall = 1 where Bld_Mk_ID = :Mk", QStringLiteral("Kan ikke endre et mottak som er kontrollert.")},
        {"delete from Bestillingslinjedetalj where Bld_Mk_ID = :Mk", QStringLiteral("Kan ikke endre et mottak som er kontrollert.")},
        {"delete from MottaksKontroll where Mk_Id = :Mk", QStringLiteral("Et kontrollert varemottak kan ikke slettes.")},
        {"select dbo.SettVaremottakStatus(:Mk, 2, 1)",
         QStringLiteral("Varemottaket er kontrollert, og de kontrollerte antallene er lagt inn i bestillingen. Statusen kan ikke endres.")},
        {"select dbo.SettVaremottakStatus(:Mk, 1, 2)", kStatusChanged},
        {"select dbo.BekreftVaremottakKurs(:Mk, 11.25, 12)",
         QStringLiteral("Valutakursen kan bare bekreftes på et mottak som er klart for kontroll.")},
        // New rows start where nothing has moved stock yet.
        {"insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Antall, Bl_Levert) values (990019, :Be, '100001', 1, 1, 1)",
         QStringLiteral("En ny bestillingslinje registreres uten levert antall")},
        {"insert into MottaksKontroll (Mk_Be_ID, Mk_Status) values (:Be, 2)",
         QStringLiteral("Et nytt varemottak registreres med status \"Under registrering\"")},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        QVariantHash params;
        for (const auto& [name, value] : {std::pair{"Bl", QVariant(kLinje1)}, {"Mk", QVariant(mk)}, {"Be", QVariant(kBestilling)}})
            if (sql.contains(QLatin1Char(':') + QLatin1String(name)))
                params.insert(QString::fromLatin1(name), value);
        EXPECT_EQ(Refusal([&] { TDataSet::Exec(Main(), sql, params); }), c.refusal) << c.sql;
    }
    EXPECT_EQ(Stock("100001"), stock);
    EXPECT_EQ(Delivered(kLinje1), 6);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinjedetalj where Bld_Mk_ID = :Mk and Bld_Antall = 6"), P({{"Mk", mk}})).toInt(), 1);
}

TEST_F(ReceiptTest, TheConfirmedRateGoesToTheOrderAndEveryLineOfTheReceipt)
{
    const int mk = ReadyReceipt(Main(), 2);
    Mine(QStringLiteral("select dbo.BekreftVaremottakKurs(:Mk, 11.25, 11.5)"), P({{"Mk", mk}}));
    EXPECT_EQ(Value(QStringLiteral("select Be_Vu_Kurs::text from Bestilling where Be_ID = :Be"), P({{"Be", kBestilling}})).toString(),
              QStringLiteral("11.5"));
    EXPECT_EQ(Value(QStringLiteral("select string_agg(coalesce(Bld_Kurs::text, '-'), ' ') from Bestillingslinjedetalj where Bld_Mk_ID = :Mk"),
                    P({{"Mk", mk}}))
                  .toString(),
              QStringLiteral("11.5 11.5"));
    // A rate read before someone else confirmed another is refused, and nothing changes.
    EXPECT_EQ(Refusal([&] { Mine(QStringLiteral("select dbo.BekreftVaremottakKurs(:Mk, 11.25, 10)"), P({{"Mk", mk}})); }),
              QStringLiteral("Valutakursen på bestillingen er endret av en annen bruker. Hent bestillingen på nytt."));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinjedetalj where Bld_Mk_ID = :Mk and Bld_Kurs = 11.5"), P({{"Mk", mk}})).toInt(), 2);
}

TEST_F(ReceiptTest, TheMeasuresAreControlledWhenKnownAndAgreeingWithTheLine)
{
    // Warehouse 1000 packs by type 9901: MP1 has that packaging, MD1 and MD2 only dimensions.
    Sql(QStringLiteral(R"(
      insert into Vareforpakningtype (Vfpt_ID, Vfpt_Navn) values (9901, 'Lager');
      update Internkunde set Ik_Vfpt_ID = 9901 where Ik_Ku_ID = 1000;
      insert into Vare (Va_ID, Va_Navn, Va_AntPrEnhet, Va_MengdePrKartong) values
        ('MP1', 'Pakket', 1, 1), ('MP2', 'Pakket uten mengde', 6, 24), ('MP3', 'Ikke kontrollert', 6, 24),
        ('MD1', 'Dimensjoner', 6, null), ('MD2', 'Uten lengde', 6, 24), ('MD3', 'Uten noe', 6, 24);
      insert into Vareforpakning (Vfpk_Vfpt_ID, Vfpk_Va_ID, Vfpk_MengdePrEnhet, Vfpk_MengdePrKartong, Vfpk_Dpak_H, Vfpk_Dpak_B,
                                  Vfpk_Dpak_L, Vfpk_KontrollertTid) values
        (9901, 'MP1', 6, 24, 10, 20, 30, timestamp '2026-01-05'), (9901, 'MP2', null, null, 10, 20, 30, timestamp '2026-01-05'),
        (9901, 'MP3', 6, 24, 10, 20, 30, null);
      insert into VareDimensjoner (Vd_Va_ID, Vd_Dpak_H, Vd_Dpak_B, Vd_Dpak_L, Vd_KontrollertTid) values
        ('MD1', 1, 2, 3, timestamp '2026-01-05'), ('MD2', 1, 2, null, timestamp '2026-01-05');
    )"));
    const struct {
        const char* vaId;
        QVariant antPrEnhet, mengdePrKartong;
        int expected;
    } cases[] = {
        {"MP1", 6, 24, 1},
        {"MP1", 6, 12, 0},            // another carton than the packaging's
        {"MP1", 1, 1, 0},             // the article's own values give way to the packaging's
        {"MP2", 6, 24, 1},            // the packaging without quantities takes the article's
        {"MP3", 6, 24, 0},            // never controlled
        {"MD1", 6, QVariant(), 1},    // no packaging of the type: the article and its dimensions; missing as 0
        {"MD1", 6, 0, 1},
        {"MD2", 6, 24, 0},            // a measure missing
        {"MD3", 6, 24, 0},            // no dimensions at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(Mine(QStringLiteral("select dbo.MaalErKontrollert(cast(:Va as citext), 1000, cast(:A as numeric), cast(:M as numeric))"),
                       P({{"Va", QString::fromLatin1(c.vaId)}, {"A", c.antPrEnhet}, {"M", c.mengdePrKartong}}))
                      .toInt(),
                  c.expected)
            << c.vaId << " " << c.antPrEnhet.toString().toStdString() << "/" << c.mengdePrKartong.toString().toStdString();
}
