// The shared master-data datasets, their events and the data helpers, on the demo data.
#include "test_datamodul_fixture.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

TEST_F(DataModulTest, EverySharedDatasetOpens)
{
    ConnectModule();
    TdmDataModul& m = Module();
    // Only direct children are searched, so a dataset added with the module as its parent is
    // opened here without a change to the test. EXPECT_NO_THROW lets the loop go on after a
    // failure, and SCOPED_TRACE names the dataset.
    const QList<TDataSet*> all = m.findChildren<TDataSet*>(QString(), Qt::FindDirectChildrenOnly);
    for (TDataSet* d : all) {
        SCOPED_TRACE(d->objectName().toStdString());
        if (d != m.General && d != m.spGetId) {
            EXPECT_NO_THROW(d->Open());
        }
    }
    // Without a lower bound, an empty list would pass the loop above with nothing opened.
    EXPECT_GE(all.size(), 85);

    // A few of them, as the windows see them.
    ASSERT_TRUE(m.Internkunde->Locate(QStringLiteral("Ik_Ku_ID"), 1000));
    EXPECT_EQ(m.Internkunde->FieldByName(QStringLiteral("ku_adresse1"))->AsString(), QStringLiteral("Ostrel Oslo"));
    EXPECT_FALSE(m.Valuta->Locate(QStringLiteral("Vu_ID"), QStringLiteral("DKK"))); // not active
    m.PriskategoriValuta->Last();
    EXPECT_EQ(m.PriskategoriValuta->FieldByName(QStringLiteral("Pi_ID"))->AsInteger(), 3); // no sort position: last
    ASSERT_TRUE(m.Varegruppe->Locate(QStringLiteral("Vg_ID"), 11));
    EXPECT_EQ(m.Varegruppe->FieldByName(QStringLiteral("GruppeNavn"))->AsString(), QStringLiteral("11 Puter"));
    EXPECT_EQ(m.Skipningssted->RecordCount(), 1); // codes shorter than five are left out
    ASSERT_TRUE(m.Leveringsbetingelse->Locate(QStringLiteral("Lb_ID"), 1));
    EXPECT_EQ(m.Leveringsbetingelse->FieldByName(QStringLiteral("Lb_Ft_Navn"))->AsString(), QStringLiteral("Pakke"));
    EXPECT_EQ(m.BetalingsbetingelseSpraak->RecordCount(), 0); // follows the first term, which has no texts
    // Nothing reopens the texts between the two counts: moving the master to term 2 is enough to
    // take them from 0 rows to 1.
    ASSERT_TRUE(m.Betalingsbetingelse->Locate(QStringLiteral("Bb_ID"), 2));
    EXPECT_EQ(m.BetalingsbetingelseSpraak->RecordCount(), 1);
    ASSERT_TRUE(m.Vare->Locate(QStringLiteral("Va_ID"), QStringLiteral("100001")));
    EXPECT_EQ(m.Vare->FieldByName(QStringLiteral("DM3PrEnhet"))->AsCurrency().ToString(4), QStringLiteral("8.3333"));
    ASSERT_TRUE(m.Ordre->Locate(QStringLiteral("Or_ID"), 1));
    EXPECT_EQ(m.Ordrelinje->RecordCount(), 2);
    // Not effectuated: the ordered quantities count. 4 x 199 less 5 % + 620, VAT 25 %.
    EXPECT_EQ(m.Total->FieldByName(QStringLiteral("SumEksMva"))->AsCurrency().ToString(2), QStringLiteral("1376.20"));
    EXPECT_EQ(m.Total->FieldByName(QStringLiteral("SumInklMva"))->AsCurrency().ToString(2), QStringLiteral("1720.25"));
}

TEST_F(DataModulTest, NewRowsTakeKeysAndFollowTheirMaster)
{
    ConnectModule();
    TdmDataModul& m = Module();
    // The counter is read before Append(), because the new row carries its key from then on and
    // not only after Post().
    const int next = Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'Pkt_ID'")).toInt();
    m.Prosjekt->Open();
    m.Prosjekt->Append();
    EXPECT_EQ(m.Prosjekt->FieldByName(QStringLiteral("Pkt_ID"))->AsInteger(), next);
    m.Prosjekt->FieldByName(QStringLiteral("Pkt_Navn"))->SetValue(QStringLiteral("Høstkampanje"));
    m.Prosjekt->Post();
    // Value() asks on the test's own connection, so it finds the row only once the module's
    // session has committed it.
    EXPECT_EQ(Value(QStringLiteral("select Pkt_Navn from Prosjekt where Pkt_ID = :Id"), {{QStringLiteral("Id"), next}}).toString(),
              QStringLiteral("Høstkampanje"));

    m.Leveringsbetingelse->Open();
    ASSERT_TRUE(m.Leveringsbetingelse->Locate(QStringLiteral("Lb_ID"), 2));
    // Lbs_Lb_ID comes from the master's current row, so the Locate() above decides that the text
    // belongs to term 2.
    m.LeveringsbetingelseSpraak->Append();
    EXPECT_EQ(m.LeveringsbetingelseSpraak->FieldByName(QStringLiteral("Lbs_Lb_ID"))->AsInteger(), 2);
    m.LeveringsbetingelseSpraak->FieldByName(QStringLiteral("Lbs_Spr_Id"))->SetValue(QStringLiteral("EN"));
    m.LeveringsbetingelseSpraak->Post();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from LeveringsbetingelseSpraak where Lbs_Lb_ID = 2")).toInt(), 1);

    // The looked-up shipment name is never written and shows the saved type after a post.
    m.Leveringsbetingelse->Edit();
    m.Leveringsbetingelse->FieldByName(QStringLiteral("Lb_Ft_ID"))->SetValue(2);
    // The refused write leaves the row in edit mode with Lb_Ft_ID at 2, so the Post() that follows
    // still saves the new type.
    EXPECT_THROW(m.Leveringsbetingelse->FieldByName(QStringLiteral("Lb_Ft_Navn"))->SetValue(QStringLiteral("x")), Exception);
    m.Leveringsbetingelse->Post();
    EXPECT_EQ(m.Leveringsbetingelse->FieldByName(QStringLiteral("Lb_Ft_Navn"))->AsString(), QStringLiteral("Pall"));
    EXPECT_EQ(Value(QStringLiteral("select Lb_Ft_ID from Leveringsbetingelse where Lb_ID = 2")).toInt(), 2);
    m.Varegruppe->Open();
    m.Varegruppe->Append();
    m.Varegruppe->FieldByName(QStringLiteral("Vg_ID"))->SetValue(30);
    m.Varegruppe->FieldByName(QStringLiteral("Vg_Navn"))->SetValue(QStringLiteral("Lamper"));
    m.Varegruppe->Post();
    EXPECT_EQ(m.Varegruppe->FieldByName(QStringLiteral("GruppeNavn"))->AsString(), QStringLiteral("30 Lamper"));

    // Editable queries write through their own statements.
    m.Farge->Open();
    m.Farge->Append();
    m.Farge->FieldByName(QStringLiteral("Fa_ID"))->SetValue(QStringLiteral("RØD"));
    m.Farge->FieldByName(QStringLiteral("Fa_Navn"))->SetValue(QStringLiteral("Rød"));
    m.Farge->Post();
    EXPECT_EQ(m.Farge->FieldByName(QStringLiteral("Farge"))->AsString(), QStringLiteral("RØD Rød"));
    // The key itself changes here, from RØD to R1. The update has to find the row by its old key;
    // searched by the new one it would match nothing, and R1 would not exist afterwards.
    m.Farge->Edit();
    m.Farge->FieldByName(QStringLiteral("Fa_ID"))->SetValue(QStringLiteral("R1"));
    m.Farge->Post();
    EXPECT_EQ(Value(QStringLiteral("select Fa_Navn from Farge where Fa_ID = 'R1'")).toString(), QStringLiteral("Rød"));
    m.qryFylke->Open();
    m.qryFylke->Append();
    m.qryFylke->FieldByName(QStringLiteral("Fy_Navn"))->SetValue(QStringLiteral("Troms"));
    m.qryFylke->Post();
    // The test sets no Fy_Id, so a value found here was filled in by the saving. The id is not
    // known beforehand, hence the search by name.
    ASSERT_TRUE(m.qryFylke->Locate(QStringLiteral("Fy_Navn"), QStringLiteral("Troms")));
    EXPECT_FALSE(m.qryFylke->FieldByName(QStringLiteral("Fy_Id"))->IsNull());
}

TEST_F(DataModulTest, SeasonPeriodsAndCarrierId)
{
    ConnectModuleAsOsUser(); // registers of the settings window, kept by administrators
    TdmDataModul& m = Module();
    m.qrySesong->Open();
    ASSERT_TRUE(m.qrySesong->Locate(QStringLiteral("Ses_Id"), 1));
    const QDate day(2024, 3, 10);
    m.qrySesong->Edit();
    m.qrySesong->FieldByName(QStringLiteral("Ses_DistribusjonFraDato"))->SetValue(QDateTime(day, QTime(14, 30)));
    // The period ends on 9 March but starts on 10 March, so it is refused. The row stays in edit
    // mode after the failed Post(), which is why the next values are set without a new Edit().
    m.qrySesong->FieldByName(QStringLiteral("Ses_DistribusjonTilDato"))->SetValue(QDateTime(day.addDays(-1), QTime(9, 0)));
    try {
        m.qrySesong->Post();
        ADD_FAILURE() << "saved";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Ugyldig distribusjonsperiode"));
    }
    // By the clock this period still ends, at 09:00, before it starts, at 14:30, yet it is valid
    // because only the days count: saving stretches them to 00:00:00 and 23:59:59. The next
    // refusal comes from the internet dates, 10 to 8 March.
    m.qrySesong->FieldByName(QStringLiteral("Ses_DistribusjonTilDato"))->SetValue(QDateTime(day, QTime(9, 0)));
    m.qrySesong->FieldByName(QStringLiteral("Ses_InternettFraDato"))->SetValue(QDateTime(day, QTime(9, 0)));
    m.qrySesong->FieldByName(QStringLiteral("Ses_InternettTilDato"))->SetValue(QDateTime(day.addDays(-2), QTime(9, 0)));
    EXPECT_THROW(m.qrySesong->Post(), Exception);
    // An internet period with a start and no end is accepted.
    m.qrySesong->FieldByName(QStringLiteral("Ses_InternettTilDato"))->Clear();
    m.qrySesong->Post();
    EXPECT_EQ(Value(QStringLiteral("select Ses_DistribusjonFraDato::text from Sesong where Ses_Id = 1")).toString(),
              QStringLiteral("2024-03-10 00:00:00"));
    EXPECT_EQ(Value(QStringLiteral("select Ses_DistribusjonTilDato::text from Sesong where Ses_Id = 1")).toString(),
              QStringLiteral("2024-03-10 23:59:59"));

    // Other registers run no season check.
    m.qryKostprisType->Open();
    m.qryKostprisType->Append();
    m.qryKostprisType->FieldByName(QStringLiteral("Vakt_ID"))->SetValue(1);
    EXPECT_NO_THROW(m.qryKostprisType->Post());

    m.qryTransportoer->Open();
    m.qryTransportoer->Append();
    m.qryTransportoer->FieldByName(QStringLiteral("Tra_Navn"))->SetValue(QStringLiteral("Bring"));
    try {
        m.qryTransportoer->Post();
        ADD_FAILURE() << "saved";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Du må fylle ut id før du kan lagre"));
    }
}

TEST_F(DataModulTest, RenamedPictureMovesItsFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Sql(QStringLiteral("update Innstillinger set In_BildeSti = :S, In_BildeStiErKomplett = 0"), {{QStringLiteral("S"), folder.path()}});
    Sql(QStringLiteral("insert into VarebildeMeny (Vbm_Id, Vbm_Navn) values (1, 'Puter');"
                       "insert into Varebilde (Vbl_Id, Vbl_Vbm_Id, Vbl_FilNavn) values (300, 1, 'gammel.jpg')"));
    // Pictures live in one sub-folder per 255 ids.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("1")));
    QFile picture(folder.filePath(QStringLiteral("1/gammel.jpg")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();

    ConnectModule();
    TdmDataModul& m = Module();
    m.tblVarebildeMeny->Open();
    ASSERT_EQ(m.Varebilder->RecordCount(), 1);
    m.Varebilder->Edit();
    // Edit() keeps the stored name, because the field holds only the new one after SetValue() and
    // the move needs both. A successful Post() clears it.
    EXPECT_EQ(m.CurrentPictureFilename, QStringLiteral("gammel.jpg"));
    m.Varebilder->FieldByName(QStringLiteral("Vbl_FilNavn"))->SetValue(QStringLiteral("ny.jpg"));
    m.Varebilder->Post();
    EXPECT_TRUE(m.CurrentPictureFilename.isEmpty());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("1/ny.jpg"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("1/gammel.jpg"))));

    // A move that fails says so and keeps the edit, so another name can be tried; nothing is
    // stored and no file is overwritten.
    QFile blocker(folder.filePath(QStringLiteral("1/opptatt.jpg")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m.Varebilder->Edit();
    m.Varebilder->FieldByName(QStringLiteral("Vbl_FilNavn"))->SetValue(QStringLiteral("opptatt.jpg"));
    try {
        m.Varebilder->Post();
        ADD_FAILURE() << "moved a picture onto another";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Klarte ikke å flytte bildefilen "))) << e.Message().toStdString();
    }
    EXPECT_EQ(m.Varebilder->State(), TDataSetState::dsEdit);
    EXPECT_EQ(m.Varebilder->FieldByName(QStringLiteral("Vbl_FilNavn"))->AsString(), QStringLiteral("opptatt.jpg"));
    EXPECT_EQ(Value(QStringLiteral("select Vbl_FilNavn from Varebilde where Vbl_Id = 300")).toString(), QStringLiteral("ny.jpg"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("1/ny.jpg"))));
    // The retry needs no new Edit(). Its move has to start from ny.jpg, the name still stored, and
    // not from the refused opptatt.jpg, which is another file.
    m.Varebilder->FieldByName(QStringLiteral("Vbl_FilNavn"))->SetValue(QStringLiteral("ledig.jpg"));
    m.Varebilder->Post();
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("1/ledig.jpg"))));
    EXPECT_EQ(Value(QStringLiteral("select Vbl_FilNavn from Varebilde where Vbl_Id = 300")).toString(), QStringLiteral("ledig.jpg"));

    // A name with a path in it would move the picture out of its folder: refused.
    for (const QString& name : {QStringLiteral("../ut.jpg"), QStringLiteral("sub/ut.jpg"), QStringLiteral("..")}) {
        m.Varebilder->Edit();
        m.Varebilder->FieldByName(QStringLiteral("Vbl_FilNavn"))->SetValue(name);
        EXPECT_THROW(m.Varebilder->Post(), Exception) << name.toStdString();
        m.Varebilder->Cancel();
    }
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("1/ledig.jpg"))));
}

TEST_F(DataModulTest, ArticleCustomerAndDepartmentLookups)
{
    Sql(QStringLiteral("insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (10001, 9)"));
    ConnectModule();
    TdmDataModul& m = Module();
    EXPECT_TRUE(m.VareExists(QStringLiteral("100001")));
    // Joined into the SQL text, this value would make the condition true for every article. It has
    // to be treated as one article number, which does not exist.
    EXPECT_FALSE(m.VareExists(QStringLiteral("100001' or '1'='1")));
    EXPECT_EQ(m.GetVaregruppeFromVarenr(QStringLiteral("100010")), QStringLiteral("Interiør"));
    EXPECT_TRUE(m.GetVaregruppeFromVarenr(QStringLiteral("999")).isEmpty());
    EXPECT_EQ(m.GetVaIdFromVrId(QStringLiteral("L-4711")), QStringLiteral("100001"));
    // A successful VareLocate() leaves Vare holding just the matching row. An unknown article
    // gives false and no exception.
    EXPECT_TRUE(m.VareLocate(QStringLiteral("Va_ID"), QStringLiteral("100002")));
    EXPECT_EQ(m.Vare->RecordCount(), 1);
    EXPECT_FALSE(m.VareLocate(QStringLiteral("Va_ID"), QStringLiteral("999")));

    EXPECT_EQ(m.GetMainDepartmentNo(), 1);
    EXPECT_EQ(m.GetMailOrderDepartmentNo(), 2);
    EXPECT_EQ(m.GetCustomerOwner(10004), 1001);
    EXPECT_EQ(m.GetCustomerOwner(1000), 1000); // no owner: the main department
    EXPECT_EQ(m.GetInventory(1001), 1000);
    EXPECT_EQ(m.GetInventory(10001), 1000); // a department without a stock holder
    EXPECT_FALSE(m.General->Active());

    struct VatCase {
        const char* article;
        int customer;
        int rate;
    };
    // Article and customer both decide the rate: 100001 gives 25 for customer 10002 but 0 for
    // 10004. As 0 is a real rate, a lookup that finds none has to raise an exception, as the next
    // block checks.
    for (const VatCase& c : {VatCase{"100001", 10002, 25}, VatCase{"200001", 10002, 15}, VatCase{"100001", 10004, 0}})
        EXPECT_EQ(m.GetVATRate(QString::fromLatin1(c.article), c.customer), TCurrency(c.rate)) << c.article << " " << c.customer;
    try {
        m.GetVATRate(QStringLiteral("999"), 10002);
        ADD_FAILURE() << "found a rate";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Klarte ikke å finne momssatsen for varenummer 999 for kunde 10002"));
    }

    const TCustomerInfo payer = m.GetCustomerInfo(10001, 1000);
    EXPECT_DOUBLE_EQ(payer.Mvasats, 25);
    EXPECT_TRUE(payer.BeregnMVA);
    // For an exempt customer the two rates part: Mvasats is 0, while GenerellMvasats still holds
    // the general 25.
    const TCustomerInfo exempt = m.GetCustomerInfo(10003, 1000);
    EXPECT_DOUBLE_EQ(exempt.Mvasats, 0);
    EXPECT_DOUBLE_EQ(exempt.GenerellMvasats, 25);
    EXPECT_FALSE(exempt.BeregnMVA);

    struct DiscountCase {
        int customer;
        const char* article;
        int quantity;
        const char* discount;
    };
    // Twelve pieces earn 10 % where five earn 5 %. The second article number ends in a space,
    // which must not hinder the match. The last two cases show that another customer or article
    // gets 0, not an error.
    for (const DiscountCase& c : {DiscountCase{10002, "100001", 5, "5"}, DiscountCase{10002, "100001 ", 12, "10"},
                                  DiscountCase{10001, "100001", 12, "0"}, DiscountCase{10002, "200001", 12, "0"}})
        EXPECT_EQ(m.GetDiscount(c.customer, QString::fromLatin1(c.article), c.quantity).ToPlainString(), QLatin1String(c.discount))
            << c.customer << " " << c.article << " " << c.quantity;
}

TEST_F(DataModulTest, CurrencyConversion)
{
    Sql(QStringLiteral("insert into Valuta (Vu_ID, Vu_Kurs, Vu_Forhold) values ('TST', 10, 100)"));
    ConnectModule();
    TdmDataModul& m = Module();
    m.Valuta->Open();
    // The cursor is parked on the last row, so a conversion that searched Valuta and did not come
    // back would show in the RecNo() check at the end.
    m.Valuta->Last();
    const int position = m.Valuta->RecNo();
    // Vu_Kurs is the price in kroner of Vu_Forhold units, so 100 TST are 100 x 10 / 100 = 10
    // kroner. The other way divides: 229 kroner for 20 euro is 11.45 a euro. A currency that is
    // inactive or unknown gives -1, which a caller must test for before using the amount.
    EXPECT_EQ(m.BeregnValuta(QStringLiteral("TST"), QStringLiteral("NOK"), 100).ToString(2), QStringLiteral("10.00"));
    EXPECT_EQ(m.BeregnValuta(QStringLiteral("NOK"), QStringLiteral("EUR"), 229).ToString(2), QStringLiteral("20.00"));
    EXPECT_EQ(m.BeregnValuta(QStringLiteral("DKK"), QStringLiteral("NOK"), 100), TCurrency(-1)); // inactive
    EXPECT_EQ(m.BeregnValuta(QStringLiteral("NOK"), QStringLiteral("XXX"), 100), TCurrency(-1));
    EXPECT_EQ(m.Valuta->RecNo(), position);
}

TEST_F(DataModulTest, RunningNumbersKeysAndHighestValues)
{
    // The undo is registered before the table is made, and "if exists" lets it run even when the
    // creation failed. The grant lets the plain user of ConnectModule(), a member of r_OstrelUser,
    // read the table.
    Undo(QStringLiteral("drop table if exists dbo.UtenNokkel"));
    Sql(QStringLiteral("create table dbo.UtenNokkel (Un_Tall integer); grant select on dbo.UtenNokkel to \"r_OstrelUser\""));
    ConnectModule();
    TdmDataModul& m = Module();
    // Records the message boxes. The count at the end shows that GetNesteEan(99) alone raised one;
    // GetPK() and GetMaxId() tell of a failure by their result.
    TDialogRecorderScope boxes;
    // Each call hands out the stored number and moves the counter on: 100, then 101, which leaves
    // 102 in the table.
    EXPECT_EQ(m.GetNesteEan(11), 100);
    EXPECT_EQ(m.GetNesteEan(11), 101);
    EXPECT_EQ(Value(QStringLiteral("select Vg_NesteVa_Id from Varegruppe where Vg_ID = 11")).toInt(), 102);
    EXPECT_EQ(m.GetNesteEan(99), -1);
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("Klarte ikke å finne neste ledige løpenummer i varegruppe 99")});
    EXPECT_FALSE(m.General->Active());

    // Key columns come in lower case, joined by semicolons, with or without a schema before the
    // table name. A table without a key and a table that does not exist both give an empty string,
    // so a caller cannot tell them apart.
    EXPECT_EQ(m.GetPK(QStringLiteral("Reoler")), QStringLiteral("ro_id;ro_ik_ku_id"));
    EXPECT_EQ(m.GetPK(QStringLiteral("dbo.Pris")), QStringLiteral("ps_va_id;ps_pi_id"));
    EXPECT_EQ(m.GetPK(QStringLiteral("UtenNokkel")), QString());
    EXPECT_EQ(m.GetPK(QStringLiteral("FinnesIkke")), QString());

    // Counted now so that the check further down can show the table untouched after a column name
    // holding a drop statement.
    const int lines = Value(QStringLiteral("select count(*) from Ordrelinje")).toInt();
    EXPECT_EQ(m.GetMaxId(QStringLiteral("Ol_ID")), Value(QStringLiteral("select max(Ol_ID) from Ordrelinje")).toInt());
    EXPECT_EQ(m.GetMaxId(QStringLiteral("Un_Tall")), 0); // empty table: the next id is 1
    // -1 must be kept apart from 0: a caller adding 1 to 0 gets the first id, but adding 1 to -1
    // gives 0, which looks like a result.
    EXPECT_EQ(m.GetMaxId(QStringLiteral("Finnes_ikke")), -1);
    EXPECT_EQ(m.GetMaxId(QStringLiteral("ol_id\"; drop table ordrelinje; --")), -1);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelinje")).toInt(), lines);
    EXPECT_EQ(boxes->Shown.size(), 1);
}

TEST_F(DataModulTest, OrderLinePriceFromTheDatabase)
{
    // Agreement 1 undercuts the ordinary price of 199 and agreement 2 lies above it, so both
    // outcomes of the comparison are covered. Order 16 carries a rate of its own, which must not
    // be enough to price it.
    Sql(QStringLiteral(R"(
insert into KundeAvtale (Kav_Id, Kav_Navn) values (1, 'Rammeavtale'), (2, 'Gammel avtale');
insert into KundeAvtaleVare (Kava_Kav_Id, Kava_Va_ID, Kava_Pris, Kava_Rabatt) values
  (1, '100001', 150, 5), (2, '100001', 300, null);
insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Pi_ID, Or_Kav_Id, Or_Vu_ID, Or_Vu_Kurs) values
  (11, 10002, 1000, 2, null, 'NOK', 1),
  (12, 10001, 1000, 1, null, 'NOK', 1),
  (13, 10002, 1000, 2, 1, 'NOK', 1),
  (14, 10002, 1000, 2, 2, 'NOK', 1),
  (15, 10004, 1001, 3, null, 'SEK', 98.5),
  (16, 10002, 1000, 2, null, 'USD', 10);)"));
    ConnectModule();
    TdmDataModul& m = Module();
    struct Case {
        const char* name;
        int order;
        const char* article;
        int quantity;
        const char* price;
        const char* currencyPrice; // nullptr: none
        const char* discount;
    };
    // The price is stated before the discount, which has its own field: 199.00 less 10 % is 179.10
    // to pay. In order 12, 319.20 plus 25 % VAT is 399.00. Agreement 1 comes to 142.50 after its 5
    // %, while agreement 2 asks 300.00 and loses to 199.00. In order 15, 215.00 at 98.5 per 100 is
    // 211.775, rounded to 211.78.
    const Case cases[] = {
        {"matrix discount beats the price", 11, "100001", 12, "199.00", nullptr, "10.00"},
        {"smaller quantity, smaller discount", 11, "100001", 2, "199.00", nullptr, "5.00"},
        {"price with VAT in the category", 12, "100001", 1, "319.20", nullptr, "0.00"},
        {"agreement price with its discount", 13, "100001", 1, "150.00", nullptr, "5.00"},
        {"best price beats the agreement", 14, "100001", 1, "199.00", nullptr, "0.00"},
        {"order in a foreign currency", 15, "100001", 1, "211.78", "215.00", "0.00"},
    };
    m.Ordre->Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m.Ordre->Locate(QStringLiteral("Or_ID"), c.order));
        // SetPriceInformation() writes into the fields it is given, so a line has to be open
        // first. Cancel() ends the round, so that no unsaved line is left when Locate() moves to
        // the next order.
        m.Ordrelinje->Append();
        TField* price = m.Ordrelinje->FieldByName(QStringLiteral("Ol_Pris"));
        TField* currency = m.Ordrelinje->FieldByName(QStringLiteral("Ol_ValutaPris"));
        TField* discount = m.Ordrelinje->FieldByName(QStringLiteral("Ol_Rabatt"));
        m.SetPriceInformation(c.order, QString::fromLatin1(c.article), c.quantity, price, currency, discount);
        EXPECT_EQ(price->AsCurrency().ToString(2), QString::fromLatin1(c.price));
        if (c.currencyPrice)
            EXPECT_EQ(currency->AsCurrency().ToString(2), QString::fromLatin1(c.currencyPrice));
        else
            EXPECT_TRUE(currency->IsNull());
        EXPECT_EQ(discount->AsCurrency().ToString(2), QString::fromLatin1(c.discount));
        m.Ordrelinje->Cancel();
    }

    ASSERT_TRUE(m.Ordre->Locate(QStringLiteral("Or_ID"), 11));
    TField* price = m.Ordrelinje->FieldByName(QStringLiteral("Ol_Pris"));
    TField* currency = m.Ordrelinje->FieldByName(QStringLiteral("Ol_ValutaPris"));
    TField* discount = m.Ordrelinje->FieldByName(QStringLiteral("Ol_Rabatt"));
    try {
        // The order has been found but no line is being added or edited, so the call has to
        // refuse.
        m.SetPriceInformation(11, QStringLiteral("100001"), 1, price, currency, discount);
        ADD_FAILURE() << "priced a line in browse mode";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Datasettet må være i opprett/rediger-modus før du kaller på SetPriceInformation"));
    }
    m.Ordrelinje->Append();
    // The 55 stands for an older price. After the failure it is 0, so the line does not keep a
    // price that belongs to another article. The line stays in insert mode and serves the
    // remaining failures too.
    price->SetValue(55);
    try {
        m.SetPriceInformation(11, QStringLiteral("999"), 1, price, currency, discount);
        ADD_FAILURE() << "priced an unknown article";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Klarte ikke å finne korrekt pris"));
    }
    EXPECT_EQ(price->AsCurrency(), TCurrency(0));
    // An order in a currency the register does not know has no rate to price by.
    try {
        m.SetPriceInformation(16, QStringLiteral("100001"), 1, price, currency, discount);
        ADD_FAILURE() << "priced an order in an unknown currency";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Klarte ikke å finne korrekt pris"));
    }
    // A known article without a price in the category is not priced at 0 either.
    Sql(QStringLiteral("delete from Pris where Ps_Va_Id = '100001'"));
    EXPECT_THROW(m.SetPriceInformation(11, QStringLiteral("100001"), 1, price, currency, discount), Exception);
    m.Ordrelinje->Cancel();
}
