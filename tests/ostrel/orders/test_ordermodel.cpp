// The order model alone, without its window, as a plain user on the demo database: a new order
// for a customer takes the customer's price category, currency, terms and VAT and is saved
// with them; a line saved reads the order's totals again; a save the rules refuse leaves the
// order in edit with everything typed, and goes through once the fault is mended.
#include "ostrel/orders/ordermodel.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "../../support/plainuserfixture.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace ostrel::orders;

namespace {

// Drives TOrderModel against a database and compares what its open datasets hold with what a fresh
// query finds in the tables. SetUp gives customers and order 1 known terms, then builds the model
// and counts its totalsChanged signals; TearDown cancels an edit still open before the model goes.
// Load opens a stored order, while the test of new orders opens the model's own query and inserts.
// Field and Set work on the row in the dataset, Stored and StoredSum on what has been saved, and
// the tests rest on that difference.
class OrderModelTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Order 1 gets a user code and both terms here so that the refusal test can break one
        // thing at a time and expect exactly one message. The customers' terms are the numbers the
        // first test expects, such as 2 and 1 for 10002.
        Sql(QStringLiteral(R"(
            update Kunde set Ku_Bb_ID = 2, Ku_Lb_Id = 1 where Ku_ID in (1001, 10001, 10002);
            update Kunde set Ku_Bb_ID = 3, Ku_Lb_Id = 2 where Ku_ID in (10003, 10004);
            update Ordre set Or_An_ID = 'ADM', Or_Bb_ID = 2, Or_Lb_ID = 1 where Or_ID = 1;)"));
        FModel = std::make_unique<TOrderModel>();
        QObject::connect(FModel.get(), &TOrderModel::totalsChanged, [this] { ++FTotalsShown; });
        FModel->Prepare({});
    }
    void TearDown() override
    {
        if (FModel->IsEditing())
            FModel->Cancel();
        FModel.reset();
        PlainUserTest::TearDown();
    }
    // The order as the window loads it by key.
    void Load(int orId)
    {
        // The model's SQL carries "where 1=2" as a place for the key. The replacement finds it
        // once; after that the text holds the order's own condition, so a second Load on the same
        // model would keep the first order.
        QString sql = FModel->Ordre->SQL();
        sql.replace(QStringLiteral("where 1=2"), QStringLiteral("where Ordre.Or_ID = %1").arg(orId));
        FModel->Ordre->SetSQL(sql);
        FModel->Ordre->Open();
    }
    QVariant Field(const char* name) const { return FModel->Ordre->FieldByName(QString::fromLatin1(name))->Value(); }
    void Set(const char* name, const QVariant& v) { FModel->Ordre->FieldByName(QString::fromLatin1(name))->SetValue(v); }
    QVariant Stored(const char* column, int orId)
    {
        // A column name cannot be a bound parameter, so it goes into the text and only the order
        // number is bound.
        return Value(QStringLiteral("select %1 from Ordre where Or_ID = :Or").arg(QString::fromLatin1(column)),
                     {{QStringLiteral("Or"), orId}});
    }
    TCurrency StoredSum(int orId)
    {
        return TCurrency::FromVariant(Value(QStringLiteral("select coalesce(sum(SumBestiltInklMva), 0) from vOrdreSUM "
                                                           "where vOl_Or_Id = :Or"),
                                            {{QStringLiteral("Or"), orId}}));
    }

    std::unique_ptr<TOrderModel> FModel;
    int FTotalsShown = 0;
};

TEST_F(OrderModelTest, ANewOrderTakesTheCustomersPriceCategoryCurrencyTermsAndVat)
{
    const struct {
        const char* customer;
        int priceCategory;
        const char* currency;
        int paymentTerms, deliveryTerms;
        int vat, vatRate;
    } cases[] = {
        {"10002", 2, "NOK", 2, 1, 1, 25}, // a firm that pays VAT
        {"10003", 2, "NOK", 3, 2, 0, 0},  // a firm that pays none
        {"10004", 3, "SEK", 3, 2, 0, 0},  // the Swedish price category brings its currency
        {"10001", 1, "NOK", 2, 1, 1, 25}, // a private customer at the retail prices
        {"1001", 1, "NOK", 2, 1, 0, 0},   // a department never pays VAT
    };
    // The query as it stands selects nothing, which gives an open, empty dataset to insert into.
    FModel->Ordre->Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        FModel->Ordre->Insert();
        // The key is there before the row is saved, so it can be kept for reading the stored order
        // after Save.
        const int orId = Field("Or_ID").toInt();
        EXPECT_EQ(FModel->Last_Or_Id, orId);
        EXPECT_TRUE(FModel->EnterCustomerNumber(QString::fromLatin1(c.customer)));
        EXPECT_EQ(Field("Or_Pi_ID").toInt(), c.priceCategory);
        EXPECT_EQ(Field("Or_Vu_ID").toString().trimmed(), QString::fromLatin1(c.currency));
        // Check refuses an order without a user code, so one is set before Save.
        Set("Or_An_ID", QStringLiteral("KN"));
        EXPECT_TRUE(FModel->Check().isEmpty()) << FModel->Check().Messages().join(QLatin1Char('|')).toStdString();
        FModel->Save();
        ASSERT_FALSE(FModel->IsEditing()) << Boxes->Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Stored("Or_Ku_ID", orId).toString(), QString::fromLatin1(c.customer));
        EXPECT_EQ(Stored("Or_Pi_ID", orId).toInt(), c.priceCategory);
        EXPECT_EQ(Stored("Or_Vu_ID", orId).toString().trimmed(), QString::fromLatin1(c.currency));
        EXPECT_EQ(Stored("Or_Bb_ID", orId).toInt(), c.paymentTerms);
        EXPECT_EQ(Stored("Or_Lb_ID", orId).toInt(), c.deliveryTerms);
        EXPECT_EQ(Stored("Or_MvaBeregnes", orId).toInt(), c.vat);
        EXPECT_EQ(Stored("Or_MvaSats", orId).toInt(), c.vatRate);
    }
}

// Each quantity saved on a line, or a new line, reads the totals again and tells the window.
TEST_F(OrderModelTest, ALineSavedReadsTheTotalsAgain)
{
    const struct {
        int line; // 0: a new line of the article
        const char* article;
        int ordered;
    } cases[] = {{1, "100001", 6}, {2, "100010", 3}, {0, "100001", 2}};
    Load(1);
    ASSERT_EQ(FModel->Ordrelinje->RecordCount(), 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const TCurrency before = FModel->Sum(QStringLiteral("SumBestiltInklMva"));
        ASSERT_EQ(before, StoredSum(1));
        if (c.line == 0) {
            FModel->Ordrelinje->Append();
            // Giving the article saves the new line by itself, hence the browse state below and
            // the new Edit before the quantity is typed.
            FModel->Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->SetValue(QString::fromLatin1(c.article));
            ASSERT_EQ(FModel->Ordrelinje->State(), TDataSetState::dsBrowse) << "a new line is saved at once";
        } else {
            ASSERT_TRUE(FModel->Ordrelinje->Locate(QStringLiteral("Ol_ID"), c.line));
        }
        // Cleared after the line is in place, so that the count below comes from the quantity's
        // edit and Post alone.
        FTotalsShown = 0;
        FModel->Ordrelinje->Edit();
        FModel->Ordrelinje->FieldByName(QStringLiteral("Ol_Bestilt"))->SetValue(c.ordered);
        FModel->Ordrelinje->Post();
        EXPECT_GT(FTotalsShown, 0);
        EXPECT_EQ(FModel->Sum(QStringLiteral("SumBestiltInklMva")), StoredSum(1));
        EXPECT_GT(FModel->Sum(QStringLiteral("SumBestiltInklMva")), before);
    }
    EXPECT_FALSE(FModel->Editing()) << "line edits leave the order as it was";
}

TEST_F(OrderModelTest, ASaveTheRulesRefuseKeepsTheEditWithNothingLost)
{
    const struct {
        const char* fault;
        std::function<void(TOrderModel&)> type;
        std::function<void(TOrderModel&)> mend;
    } cases[] = {
        {"Du må registrere en leveringsbetingelse før du kan lagre ordren.",
         [](TOrderModel& m) { m.Ordre->FieldByName(QStringLiteral("Or_Lb_ID"))->Clear(); },
         [](TOrderModel& m) { m.Ordre->FieldByName(QStringLiteral("Or_Lb_ID"))->SetValue(2); }},
        {"Du må registrere en betalingsbetingelse før du kan lagre ordren.",
         [](TOrderModel& m) { m.Ordre->FieldByName(QStringLiteral("Or_Bb_ID"))->Clear(); },
         [](TOrderModel& m) { m.Ordre->FieldByName(QStringLiteral("Or_Bb_ID"))->SetValue(3); }},
        {"Brukerkode må fylles ut", [](TOrderModel& m) { m.Ordre->FieldByName(QStringLiteral("Or_An_ID"))->Clear(); },
         [](TOrderModel& m) { m.Ordre->FieldByName(QStringLiteral("Or_An_ID"))->SetValue(QStringLiteral("KN")); }},
        {"Du må registrere en kunde eller en valutakurs før du kan lagre ordren.",
         [](TOrderModel& m) { m.EnterCustomerNumber(QString()); }, [](TOrderModel& m) { m.EnterCustomerNumber(QStringLiteral("10003")); }},
    };
    Load(1);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // A reference of its own for each round, Innkjøp 1 to Innkjøp 4: the round before has
        // saved its reference, and a repeated one would break the check that the refused save
        // wrote nothing.
        const QString reference = QStringLiteral("Innkjøp %1").arg(++n);
        FModel->Ordre->Edit();
        Set("Or_DeresRef", reference);
        c.type(*FModel);
        EXPECT_EQ(FModel->Check().Messages(), QStringList{QString::fromUtf8(c.fault)});
        EXPECT_THROW(FModel->Save(), Exception);
        EXPECT_EQ(FModel->Ordre->State(), TDataSetState::dsEdit);
        EXPECT_EQ(Field("Or_DeresRef").toString(), reference);
        EXPECT_NE(Stored("Or_DeresRef", 1).toString(), reference);
        // The edit is still open after the refusal, so mending needs no new Edit, and the save
        // takes the reference typed earlier along.
        c.mend(*FModel);
        FModel->Save();
        EXPECT_FALSE(FModel->IsEditing()) << Boxes->Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Stored("Or_DeresRef", 1).toString(), reference);
    }
    // The last round mended the order with customer 10003, and that is what must be stored after
    // it.
    EXPECT_EQ(Stored("Or_Ku_ID", 1).toInt(), 10003);
}

} // namespace
