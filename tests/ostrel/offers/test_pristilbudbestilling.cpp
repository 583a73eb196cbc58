// Purchase orders from a price offer, as a plain user: one order per supplier with numbers
// from the counters and the offer's lines marked, made once when two sessions order the same
// offer at once; and the dialog as a user goes through it.
#include "offersfixture.h"

#include "ostrel/offers/tfrmlagbestillingerfrapristilbud.h"
#include "ostrel/offers/tpristilbudform.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"

#include "../../support/testdatabase.h"

#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <gtest/gtest.h>
#include <thread>

namespace {

class PristilbudBestillingTest : public OffersTest {
protected:
    // An offer with suggested quantities: two articles of supplier 1, one of supplier 2, one
    // without a suggestion, and (when asked) one whose article has no supplier.
    void Suggestions(int prId, bool withoutSupplier = false)
    {
        Offer(prId, 2);
        Line(prId, "100001", 150);
        Line(prId, "100002", 150);
        Line(prId, "100010", 500);
        Line(prId, "200001", 40);
        Sql(QStringLiteral("update Pristilbudlinje set PL_BestillAntallForslag = case Pl_Va_Id when '100001' then 10 "
                           "when '100002' then 5 when '100010' then 3 else 0 end, "
                           "Pl_KostPris = case Pl_Va_Id when '100001' then 100 end where Pl_Pr_Id = :Pr"),
            {{QStringLiteral("Pr"), prId}});
        if (withoutSupplier) {
            Sql(QStringLiteral("update Vare set Va_Le_ID = null where Va_ID = '200001'"));
            Sql(QStringLiteral("update Pristilbudlinje set PL_BestillAntallForslag = 2 where Pl_Pr_Id = :Pr and Pl_Va_Id = '200001'"),
                {{QStringLiteral("Pr"), prId}});
        }
    }
    QString Orders(int prId)
    {
        return Value(QStringLiteral(
                         "select string_agg(be.Be_Le_ID || ':' || be.Be_Status || ':' || l.Bl_Va_Id || '=' || l.Bl_Bestilt::numeric(12,0) "
                         "|| '@' || l.Bl_Pris::numeric(12,2), ' ' order by be.Be_Le_ID, l.Bl_Va_Id) "
                         "from Bestilling be join Bestillingslinje l on l.Bl_Be_Id = be.Be_ID where be.Be_Pr_Id = :Pr"),
                     {{QStringLiteral("Pr"), prId}})
            .toString();
    }
};

} // namespace

TEST_F(PristilbudBestillingTest, TwoSessionsOrderingOneOfferMakeEachOrderOnce)
{
    Suggestions(960, true);
    Suggestions(961);
    const int firstNumber = Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'BE_ID'")).toInt();
    // Two users order offer 960 at once; a third orders offer 961 meanwhile.
    const auto work = [this](int user, int prId, QList<int>* orders, QString* error) {
        const QString name = QStringLiteral("offers_purchase_%1").arg(user);
        try {
            ostrel::db::Open(name, FParams);
            TDataSet::Exec(name, QStringLiteral("set role %1").arg(ostrel::db::QuoteIdent(FRole)));
            std::unique_ptr<TDataSet> rows(new TDataSet);
            rows->SetConnectionName(name);
            rows->SetSQL(QStringLiteral("select Be_Id from dbo.LagBestillingerFraPristilbud(:Pr, 'KN')"));
            rows->ParamByName(QStringLiteral("Pr")).SetValue(prId);
            rows->Open();
            for (rows->First(); !rows->Eof(); rows->Next())
                orders->append(rows->FieldByName(QStringLiteral("Be_Id"))->AsInteger());
        } catch (const std::exception& e) {
            *error = QString::fromUtf8(e.what());
        }
        RemoveConnection(name);
    };
    QList<int> a, b, c;
    QString ea, eb, ec;
    std::thread ta(work, 1, 960, &a, &ea), tb(work, 2, 960, &b, &eb), tc(work, 3, 961, &c, &ec);
    ta.join();
    tb.join();
    tc.join();
    ASSERT_TRUE(ea.isEmpty() && eb.isEmpty() && ec.isEmpty()) << (ea + eb + ec).toStdString();
    // One session made the orders of 960 (three lines on two orders); the other found them
    // ordered. Both name the article without a supplier with order 0.
    const QList<int> both = a + b;
    EXPECT_EQ(both.count(0), 2);
    EXPECT_EQ(QSet<int>(both.begin(), both.end()).size(), 3) << both.size();
    EXPECT_EQ(Orders(960), QStringLiteral("1:0:100001=10@100.00 1:0:100002=5@120.00 2:0:100010=3@350.00"));
    EXPECT_EQ(Orders(961), QStringLiteral("1:0:100001=10@100.00 1:0:100002=5@120.00 2:0:100010=3@350.00"));
    // Four orders with distinct numbers from the counter; every ordered line knows its order.
    EXPECT_EQ(Value(QStringLiteral("select count(distinct Be_ID) from Bestilling where Be_Pr_Id in (960, 961) and Be_ID >= :F"),
                    {{QStringLiteral("F"), firstNumber}})
                  .toInt(),
              4);
    EXPECT_EQ(Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'BE_ID'")).toInt(), firstNumber + 4);
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Pl_Va_Id || '=' || (PL_Be_ID is not null)::text, ' ' "
                                   "order by Pl_Va_Id) from Pristilbudlinje where Pl_Pr_Id = 960"))
                  .toString(),
              QStringLiteral("100001=true 100002=true 100010=true 200001=false"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestilling where Be_Pr_Id = 960 and Be_An_Id = 'KN'")).toInt(), 2);
}

TEST_F(PristilbudBestillingTest, TheDialogListsTheLinesMakesTheOrdersAndShowsThem)
{
    Suggestions(962, true);
    auto* form = qobject_cast<TPristilbudForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TPristilbudForm"), 962));
    ASSERT_TRUE(form);
    struct TCase {
        TModalResult answer;
        int listed, made;
    };
    // Declined, nothing is made; accepted, the orders are listed and can be shown.
    for (const TCase c : {TCase{TModalResult::mrNo, 4, 0}, TCase{TModalResult::mrYes, 4, 4}}) {
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {c.answer};
        int listed = -1, made = -1;
        QList<int> numbers;
        bool showEnabled = false;
        WhenModalOf<TfrmLagBestillingerFraPristilbud>([&](TfrmLagBestillingerFraPristilbud* dialog) {
            listed = dialog->qryPreOrder->RecordCount();
            Child<QPushButton>(dialog, "btnLagBestillinger")->click();
            made = dialog->qryResultat->Active() ? dialog->qryResultat->RecordCount() : 0;
            numbers = dialog->OrderNumbers();
            showEnabled = dialog->btnVisIKatalog->isEnabled();
            Child<QPushButton>(dialog, dialog->pcMain->currentWidget() == dialog->tsBestilt ? "btnLukk" : "btnAvbryt")->click();
        });
        Child<QPushButton>(form, "pmiLagBestillinger")->click();
        Settle();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(numbers.size(), c.made ? 2 : 0);
        EXPECT_EQ(showEnabled, c.made > 0);
        EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Vil du opprette bestillinger i.h.t. listen som vises?"));
    }
    EXPECT_EQ(Orders(962), QStringLiteral("1:0:100001=10@100.00 1:0:100002=5@120.00 2:0:100010=3@350.00"));

    // Asked again, only the line without a supplier is left: its order number 0 shows nothing.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    int listed = -1;
    WhenModalOf<TfrmLagBestillingerFraPristilbud>([&](TfrmLagBestillingerFraPristilbud* dialog) {
        listed = dialog->qryPreOrder->RecordCount();
        Child<QPushButton>(dialog, "btnLagBestillinger")->click();
        Child<QPushButton>(dialog, "btnVisIKatalog")->click();
        Child<QPushButton>(dialog, "btnLukk")->click();
    });
    Child<QPushButton>(form, "pmiLagBestillinger")->click();
    Settle();
    EXPECT_EQ(listed, 1);
    EXPECT_EQ((*Boxes)->Texts().value(1), QStringLiteral("Ingen ordre å vise."));
}
