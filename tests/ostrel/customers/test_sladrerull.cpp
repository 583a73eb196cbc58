// The receipt journal: the selection a caller puts in the receipt query, and "Vis bilag" on the
// customer card previewing one receipt with its lines and the payments that have an amount.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfraposordreoversikt.h"
#include "ostrel/customers/tfrmsladrerullqr.h"
#include "ostrel/customers/tfrmsladrerullqrrules.h"

#include "core/dataset.h"
#include "core/report/reportpreview.h"
#include "core/ui/applicationcontext.h"
#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <gtest/gtest.h>
#include <memory>

using namespace ostrel::customers;

namespace {

TEST(SladrerullRules, TheSelectionReplacesTheLastWhereLine)
{
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"select *\nfrom t\nwhere a = 1\n  and b = 2", "select *\nfrom t\nwhere x = 3\n"},
        {"select * from (select 1 where true) r\nWhere r.a = 1", "select * from (select 1 where true) r\nwhere x = 3"},
        {"select *\nfrom t", "select *\nfrom t\nwhere x = 3"},
        {"select *, 'nowhere' as s\nfrom t\nwhere a = 1", "select *, 'nowhere' as s\nfrom t\nwhere x = 3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SladrerullMedUtvalg(QString::fromUtf8(c.sql), QStringLiteral("where x = 3")), QString::fromUtf8(c.expected)) << c.sql;
}

class SladrerullTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        registerWindows();
        Sql(QStringLiteral(R"(
          insert into Kunde (Ku_ID, Ku_Navn, Ku_Type) values (881301, 'Bong Kunde', 2);
          insert into PosBetalingsform (Pos_Bf_Id, Pos_Bf_Navn) values (88131, 'Kontant'), (88132, 'Bankkort');
          insert into Posordre (Pos_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Tidspunkt, Pos_Or_TidspunktFerdig, Pos_Or_Status, Pos_Or_Ku_Id)
            values (881401, 1000, ' 2', '2026-03-01 10:05', '2026-03-01 10:07', 0, 881301),
                   (881402, 1000, '2', '2026-03-01 11:00', null, 0, 1);
          insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt) values
            (881401, 1, (select min(Va_ID) from Vare), 2, 100, 10), (881402, 1, (select min(Va_ID) from Vare), 1, 10, 0);
          insert into PosOrdrelinjeTekst (Pos_Olt_Pos_Id, Pos_Olt_Ol_Id, Pos_Olt_Navn) values (881401, 1, 'Gavekort spesial');
          insert into PosBetaling (Pos_Bet_Pos_Id, Pos_Bet_Id, Pos_Bet_Bf_Id, Pos_Bet_Beloep) values
            (881401, 1, 88131, 0), (881401, 2, 88132, 180);
        )"));
    }
};

TEST_F(SladrerullTest, VisBilagPreviewsTheReceiptOfTheCard)
{
    std::unique_ptr<TfraPosOrdreOversikt> frame(CreateFrame<TfraPosOrdreOversikt>(nullptr));
    frame->Execute(881301);
    ASSERT_EQ(frame->qryPosOrdre->RecordCount(), 1);
    QString text;
    WhenModalOf<TfrmReportPreview>([&text](TfrmReportPreview* preview) {
        for (int p = 0; p < preview->Document().PageCount(); ++p)
            text += preview->Document().PageText(p);
        preview->close();
    });
    frame->actVisBilag->trigger();
    Settle();
    EXPECT_TRUE(text.contains(QStringLiteral("881401"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("881402"))) << "one receipt only";
    EXPECT_TRUE(text.contains(QStringLiteral("Gavekort spesial"))) << "the line text replaces the article name";
    EXPECT_TRUE(text.contains(QStringLiteral("Bankkort")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kontant"))) << "a payment of no amount is not printed";
    EXPECT_TRUE(text.contains(QStringLiteral("180,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bong Kunde")));
}

TEST_F(SladrerullTest, AReceiptWithoutEndCustomerShowsNoName)
{
    std::unique_ptr<TfrmSladrerullQR> journal(CreateForm<TfrmSladrerullQR>(nullptr));
    journal->VelgBong(881402, 1000, QStringLiteral(" 2 "));
    journal->qryPosOrdre->Open();
    ASSERT_EQ(journal->qryPosOrdre->RecordCount(), 1);
    EXPECT_EQ(journal->qryPosOrdre->FieldByName(QStringLiteral("SluttKundeNavn"))->AsString(), QString());
    const QString customerOne = Value(QStringLiteral("select coalesce(Ku_Navn, '') from Kunde where Ku_ID = 1")).toString();
    const auto doc = journal->Prepare();
    ASSERT_GE(doc.PageCount(), 1);
    EXPECT_TRUE(customerOne.isEmpty() || !doc.PageText(0).contains(customerOne)) << customerOne.toStdString();
    EXPECT_TRUE(doc.PageText(0).contains(QStringLiteral("Total:")));
}

} // namespace
