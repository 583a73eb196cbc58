// The receipt journal: the selection a caller puts in the receipt query, "Vis bilag" on the
// customer card previewing one receipt with its lines and the payments that have an amount, and
// a receipt with reasons, an extra staff card and signatures (the band takes the picture's
// height; a picture that cannot be read is left out).
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfraposordreoversikt.h"
#include "ostrel/customers/tfrmsladrerullqr.h"
#include "ostrel/customers/tfrmsladrerullqrrules.h"

#include "core/dataset.h"
#include "core/report/reportpreview.h"
#include "core/ui/applicationcontext.h"
#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

using namespace ostrel::customers;
using ostrel::report::TDrawOp;

namespace {

// The expected texts set the rule: a line that begins with where, in capitals or not, gives way to
// the selection together with what follows it, and a query with no such line gets the selection on
// a new line at its end. A where further into a line does not count, so the subquery's "where
// true" and the literal 'nowhere' both stay.
TEST(SladrerullRules, TheSelectionReplacesTheLastWhereLine)
{
    // In the first case the "and b = 2" line goes with the old where but a line break is left, so
    // that result alone ends in a newline.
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

// Each test starts with the same two receipts of shop 1000: 881401 has a named customer, a line
// text and two payments, 881402 has customer 1 and neither text nor payment. The tests tell them
// apart by these ids in the printed text.
class SladrerullTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        registerWindows();
        // Two pieces at 100 with a rebate of 10 come to 180, the amount of the card payment, while
        // the cash payment is 0. The register is stored as ' 2' on one receipt and '2' on the
        // other, so both spellings are in play.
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
    // Only 881401 carries customer 881301. With one row in the list, the action below can have no
    // other current receipt.
    ASSERT_EQ(frame->qryPosOrdre->RecordCount(), 1);
    QString text;
    // The handler has to be in place before the action is triggered, because a modal preview holds
    // the caller until it is closed. It gathers the text of all pages and then closes the window
    // itself.
    WhenModalOf<TfrmReportPreview>([&text](TfrmReportPreview* preview) {
        for (int p = 0; p < preview->Document().PageCount(); ++p)
            text += preview->Document().PageText(p);
        preview->close();
    });
    frame->actVisBilag->trigger();
    Settle();
    EXPECT_TRUE(text.contains(QStringLiteral("881401"))) << text.toStdString();
    // Both receipts belong to register 2 of the same shop, so a selection by shop and register
    // alone would let 881402 in.
    EXPECT_FALSE(text.contains(QStringLiteral("881402"))) << "one receipt only";
    EXPECT_TRUE(text.contains(QStringLiteral("Gavekort spesial"))) << "the line text replaces the article name";
    EXPECT_TRUE(text.contains(QStringLiteral("Bankkort")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kontant"))) << "a payment of no amount is not printed";
    EXPECT_TRUE(text.contains(QStringLiteral("180,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bong Kunde")));
}

// Receipt 881402 points at customer 1, which the journal treats as no end customer: the name is
// checked first in the query and then on the printed page.
TEST_F(SladrerullTest, AReceiptWithoutEndCustomerShowsNoName)
{
    std::unique_ptr<TfrmSladrerullQR> journal(CreateForm<TfrmSladrerullQR>(nullptr));
    // The register is given with blanks on both sides though it is stored as '2'. The single row
    // asserted below shows that they do not matter.
    journal->VelgBong(881402, 1000, QStringLiteral(" 2 "));
    journal->qryPosOrdre->Open();
    ASSERT_EQ(journal->qryPosOrdre->RecordCount(), 1);
    EXPECT_EQ(journal->qryPosOrdre->FieldByName(QStringLiteral("SluttKundeNavn"))->AsString(), QString());
    const QString customerOne = Value(QStringLiteral("select coalesce(Ku_Navn, '') from Kunde where Ku_ID = 1")).toString();
    const auto doc = journal->Prepare();
    ASSERT_GE(doc.PageCount(), 1);
    // An empty string is contained in every text, so when customer 1 has no name the page cannot
    // be searched for it and the check passes.
    EXPECT_TRUE(customerOne.isEmpty() || !doc.PageText(0).contains(customerOne)) << customerOne.toStdString();
    EXPECT_TRUE(doc.PageText(0).contains(QStringLiteral("Total:")));
}

// Positions are compared as well as text, because a band that grows or stays shows only in the
// distance between what stands in it and what comes next.
TEST_F(SladrerullTest, ReasonsExtraStaffCardAndSignatures)
{
    QImage picture(200, 100, QImage::Format_RGB32); // twice as wide as tall
    picture.fill(Qt::white);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Qt reaches its JPEG writer through an image plugin. Where that is not available save returns
    // false, and the test stops here instead of failing later on the layout.
    ASSERT_TRUE(picture.save(&buffer, "JPG"));
    Sql(QStringLiteral(R"(
      insert into InternkundeAnsatt (Ika_ID, Ika_Ik_Ku_ID, Ika_Navn) values (881801, 1000, 'Sigrid Selger'), (881802, 1000, 'Annen Selger');
      insert into Posordre (Pos_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Tidspunkt, Pos_Or_Status, Pos_Or_Ku_Id, Pos_Or_Op_Id, Pos_Or_Ika_Id)
        values (881403, 1000, '3', '2026-03-02 09:00', 0, 1, 88191, '881801');
      insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris) values
        (881403, 1, (select min(Va_ID) from Vare), 1, 50), (881403, 2, (select min(Va_ID) from Vare), 1, 60);
      insert into PosGrunnType (POS_GT_ID, POS_GT_NAVN) values (88191, 'Returtype'), (88192, 'Rabattype');
      insert into PosGrunn (Pos_Gr_Id, Pos_Gr_Gt_Id, Pos_Gr_Navn) values
        (88191, 88191, 'Feil størrelse'), (88192, 88192, 'Skadet emballasje'), (88193, 88192, 'Utgått dato'), (88194, 88191, 'Angrerett');
      insert into PosOrdreGrunn (Pos_Og_Pos_Id, Pos_Og_Gr_Id) values (881403, 88191);
      insert into PosOrdrelinjeGrunn (Pos_Olg_Pos_Id, Pos_Olg_Ol_Id, Pos_Olg_Gr_Id) values
        (881403, 1, 88192), (881403, 1, 88193), (881403, 2, 88194);
      -- The card of the receipt's seller, and one of another seller in the same settlement.
      insert into PosEkstraAnsattOppgjor (Pos_Eao_Id, Pos_Eao_Ik_Ku_ID, Pos_Eao_KasseNr, Pos_Eao_Op_Id, Pos_Eao_Ika_Id, Pos_Eao_Navn, Pos_Eao_Tidspunkt)
        values (1, 1000, '3', 88191, '881801', 'Ekstrakort 7', '2026-03-02 08:00'),
               (2, 1000, '3', 88191, '881802', 'Ekstrakort 8', '2026-03-02 08:00');
      insert into PosSignaturType (Pos_Sit_ID, Pos_Sit_Navn) values (88191, 'Kundens signatur'), (88192, 'Skadet signatur');
      insert into PosSignatur (Pos_Si_ID, Pos_Si_Ik_Ku_ID, Pos_Si_Kassenummer, Pos_Si_Bilde) values
        (1, 1000, '3', :Bilde), (2, 1000, '3', '\x0102030405'::bytea);
      insert into PosOrdreSignatur (Pos_Orsi_Or_Id, Pos_Orsi_Or_Ik_Ku_ID, Pos_Orsi_Or_KasseNr, Pos_Orsi_Si_ID, Pos_Orsi_Sit_ID) values
        (881403, 1000, '3', 1, 88191), (881403, 1000, '3', 2, 88192);
    )"), {{QStringLiteral("Bilde"), jpeg}});

    std::unique_ptr<TfrmSladrerullQR> journal(CreateForm<TfrmSladrerullQR>(nullptr));
    journal->VelgBong(881403, 1000, QStringLiteral("3"));
    journal->qryPosOrdre->Open(); // as the card does: the details follow their masters
    const auto doc = journal->Prepare();
    // All positions below are measured on page 0, so everything must have landed on one page.
    ASSERT_EQ(doc.PageCount(), 1);
    const QString text = doc.PageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Sigrid Selger (Ekstrakort 7)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ekstrakort 8"))) << "another seller's card";
    EXPECT_TRUE(text.contains(QStringLiteral("Returtype"))) << "the receipt's reason with its type";
    EXPECT_TRUE(text.contains(QStringLiteral("Feil størrelse")));
    // The first reason of a line stands in it, the second under it; one reason only once.
    EXPECT_TRUE(text.contains(QStringLiteral("Rabattype: Skadet emballasje")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rabattype: Utgått dato")));
    EXPECT_EQ(text.count(QStringLiteral("Returtype: Angrerett")), 1);
    const auto first = doc.FindText(0, QStringLiteral("Skadet emballasje"), Qt::CaseSensitive);
    const auto second = doc.FindText(0, QStringLiteral("Utgått dato"), Qt::CaseSensitive);
    // One hit each, or the distance could be taken between the wrong texts.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NEAR(second[0].top() - first[0].top(), 5, 0.01) << "the extra reason band follows the line";

    // One picture: the broken one is left out and its band keeps the layout's height.
    std::vector<QRectF> images;
    // Other pictures on the page are passed over by comparing the size with 200 x 100. The index
    // is tested before it is cast, since a negative one would become a huge size_t.
    for (const TDrawOp& op : doc.Pages[0].Ops)
        if (op.kind == TDrawOp::Image && op.image >= 0 && doc.Images[size_t(op.image)].size() == picture.size())
            images.push_back(op.rect);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0].width(), 60, 0.01);
    // 200 x 100 drawn 60 wide gives 60 * 100 / 200 = 30.
    EXPECT_NEAR(images[0].height(), 30, 0.01) << "scaled to the width with its aspect kept";
    const auto kunde = doc.FindText(0, QStringLiteral("Kundens signatur"), Qt::CaseSensitive);
    const auto skadet = doc.FindText(0, QStringLiteral("Skadet signatur"), Qt::CaseSensitive);
    const auto total = doc.FindText(0, QStringLiteral("Total:"), Qt::CaseSensitive);
    ASSERT_EQ(kunde.size(), 1u);
    ASSERT_EQ(skadet.size(), 1u);
    ASSERT_EQ(total.size(), 1u);
    EXPECT_NEAR(images[0].top() - kunde[0].top(), 6, 0.01);
    // The picture begins 6 under the caption and is 30 high, so the next caption comes 41 further
    // down.
    EXPECT_NEAR(skadet[0].top() - kunde[0].top(), 6 + 30 + 5, 0.01) << "the band grows to the picture's top and height plus 5";
    // Here the distance is 32 and not 41: the unreadable picture adds nothing to its band.
    EXPECT_NEAR(total[0].top() - skadet[0].top(), 31 + 1, 0.01) << "a band without a picture keeps its height";
}

} // namespace
