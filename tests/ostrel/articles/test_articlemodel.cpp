// The article's record driven without its window, as the plain user on a copy of the demo
// shop: a new article's defaults, a save refused with every fault and nothing typed lost, the
// cost rules that follow a changed field, and the save chain posting the article with its
// product and its change stamp.
#include "articlesfixture.h"

#include "ostrel/articles/articlemodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"

#include <QStringList>

namespace {

// The window's parts as the model calls them.
class TRecordedParts : public TArticleParts {
public:
    // The calls arrive here in the order the model makes them. The tests compare the whole list,
    // so an extra call, a missing one or a changed order fails.
    QStringList Calls;
    void CostInputChanged(bool newTerms) override { Calls << (newTerms ? QStringLiteral("cost, terms") : QStringLiteral("cost")); }
    // The bool goes through arg() as a number, so typed prices are logged as "prices 1" and others
    // as "prices 0".
    void SavePrices(bool typedPrices) override { Calls << QStringLiteral("prices %1").arg(typedPrices); }
    void SaveProductTags(const QString& pId) override { Calls << QStringLiteral("tags ") + pId; }
};

// Gives each test a fresh model wired to the recorder. The model is handed the address of parts,
// so parts is declared before it and outlives it.
class ArticleModelTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        model = std::make_unique<TArticleModel>();
        // The recorder is set before Open, so the model has its parts from the moment it starts to
        // read.
        model->SetParts(&parts);
        model->Open();
    }
    void TearDown() override
    {
        // The model goes first, while what the base fixture set up still exists.
        model.reset();
        ArticlesTest::TearDown();
    }
    // The article in edit, as a user's first change puts it.
    void EditArticle(const QString& vaId)
    {
        ASSERT_TRUE(model->Vare->Locate(QStringLiteral("Va_ID"), vaId));
        model->Vare->Edit();
        // Cleared after Edit, so the log holds just what the test's own change causes, not what
        // moving to the row or entering edit may have logged.
        parts.Calls.clear();
    }
    TField* Field(const char* name) const { return model->Vare->FieldByName(QString::fromLatin1(name)); }

    TRecordedParts parts;
    std::unique_ptr<TArticleModel> model;
};

TEST_F(ArticleModelTest, ANewArticleStartsWithTheShopsDefaults)
{
    model->Vare->Append();
    const struct {
        const char* field;
        QVariant value;
    } cases[] = {
        {"Va_Utgaatt", 0},   {"Va_MedPaaLister", 1}, {"Va_MaksLager", 1}, {"Va_AntPrEnhet", 1},
        {"Va_KostprisFaktor", 1}, {"Va_PrisInn", 0}, {"Va_Slettet", 0},   {"Va_La_Id", Module()->GetMainCountryCode()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(Field(c.field)->AsString(), c.value.toString());
    }
    // The currency depends on the shop's data, so the test asks for some value and not for a
    // certain one.
    EXPECT_FALSE(Field("Va_Vu_ID")->AsString().isEmpty()) << "a purchase currency from the employee or the shop";
}

TEST_F(ArticleModelTest, ASaveIsRefusedWithEveryFaultAndNothingTypedIsLost)
{
    const int articles = Value(QStringLiteral("select count(*) from Vare")).toInt();
    model->Vare->Append();
    Field("Va_Navn")->SetValue(QStringLiteral("Lampe messing"));
    QStringList faulty;
    for (const TFault& f : model->Check())
        faulty << f.FieldName;
    // Only the name was typed. The five fields are expected in this order, because the lists are
    // compared element by element.
    EXPECT_EQ(faulty, (QStringList{"Va_ID", "Va_Vg_ID", "Va_Le_ID", "Va_Bb_ID", "Va_Lb_ID"}));
    model->ProductSide = true;
    EXPECT_TRUE(model->Check().isEmpty()) << "the product page saves the product, not the article";

    // A number the database refuses (taken) stops the chain with the row as typed.
    Field("Va_ID")->SetValue(QStringLiteral("100001"));
    EXPECT_ANY_THROW(model->Save());
    // The row must still be in insert after the failure, so that the user can correct the number
    // and save again.
    EXPECT_EQ(model->Vare->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Field("Va_Navn")->AsString(), QStringLiteral("Lampe messing"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Vare")).toInt(), articles);
}

TEST_F(ArticleModelTest, TheCostRulesFollowTheChangedField)
{
    // Supplier 9200 gets the highest delivery and payment terms and country SE. The queries for lb
    // and bb below pick the same rows, so the follower values are known without fixed ids.
    Sql(QStringLiteral("insert into Leverandor (Le_ID, Le_Navn, Le_Lb_Id, Le_Bb_Id, Le_Post_La_Id) values "
                       "(9200, 'Messing AS', (select max(Lb_ID) from Leveringsbetingelse), (select max(Bb_ID) from "
                       "Betalingsbetingelse), 'SE')"));
    Sql(QStringLiteral("update Valuta set Vu_KursVedKalkyle = 1.2345 where Vu_ID = (select min(Vu_ID) from Valuta where Vu_ID <> 'NOK')"));
    const QVariant lb = Value(QStringLiteral("select max(Lb_ID) from Leveringsbetingelse"));
    const QVariant bb = Value(QStringLiteral("select max(Bb_ID) from Betalingsbetingelse"));
    const QVariant currency = Value(QStringLiteral("select min(Vu_ID) from Valuta where Vu_ID <> 'NOK'"));
    const struct {
        const char* field;
        QVariant value;
        QStringList calls;                 // of the window's parts
        bool priceNeedsUpdate;
        const char* follower = nullptr;    // a field the rule sets, and to what
        QVariant followerValue = {};
    } cases[] = {
        {"Va_Le_ID", 9200, {"cost"}, true, "Va_Lb_ID", lb},
        {"Va_Le_ID", 9200, {"cost"}, true, "Va_Bb_ID", bb},
        {"Va_Le_ID", 9200, {"cost"}, true, "Va_La_Id", QStringLiteral("SE")},
        {"Va_Vu_ID", currency, {"cost"}, true, "Va_SisteVaremottakKurs", QStringLiteral("1.2345")},
        {"Va_PrisInn", QStringLiteral("80"), {"cost"}, true},
        {"Va_Toll", QStringLiteral("5"), {"cost"}, true},
        {"Va_Lb_ID", lb, {"cost, terms"}, true},
        {"Va_KostPris", QStringLiteral("120"), {}, true},
        {"Va_Navn", QStringLiteral("Pute lin"), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EditArticle(QStringLiteral("100001"));
        Field(c.field)->SetValue(c.value);
        // A new supplier also sets Va_Lb_ID, yet one "cost" is expected: the rule's own change
        // must not add the "cost, terms" call that a user's change of that field gives.
        EXPECT_EQ(parts.Calls, c.calls);
        // Va_Navn comes last, after eight cases that expect true. Its false therefore also shows
        // that the flag does not survive Cancel and a new Edit.
        EXPECT_EQ(model->bPriceNeedsUpdate, c.priceNeedsUpdate);
        if (c.follower)
            EXPECT_EQ(Field(c.follower)->AsString(), c.followerValue.toString()) << c.follower;
        // Cancel drops the change, so the next case starts again from the stored article and not
        // from this one's values.
        model->Vare->Cancel();
    }
}

TEST_F(ArticleModelTest, TheSaveChainPostsTheArticleWithItsProductAndItsStamp)
{
    MakeSavable(QStringLiteral("100001"));
    Sql(QStringLiteral("insert into Produkt (P_Id, P_Navn) values ('P1', 'Puter'); update Vare set Va_P_ID = 'P1' where Va_ID = '100001'"));
    // The product was linked by SQL behind the model's back; closing and opening makes it read the
    // article again with Va_P_ID set.
    model->Vare->Close();
    model->Open();
    EditArticle(QStringLiteral("100001"));
    Field("Va_Navn")->SetValue(QStringLiteral("Pute lin grå"));
    ASSERT_TRUE(model->qryProdukt->Active() && !model->qryProdukt->IsEmpty());
    model->qryProdukt->Edit();
    model->qryProdukt->FieldByName(QStringLiteral("P_Navn"))->SetValue(QStringLiteral("Puter lin"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    model->Save();
    // Article and product are both in edit, but one question must cover the two.
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Vil du lagre endringene på varen ?")});
    EXPECT_FALSE(model->IsEditing());
    // In SQL a null in a concatenation makes the whole result null, so a missing user stamp fails
    // this check as surely as a wrong name.
    EXPECT_EQ(Value(QStringLiteral("select Va_Navn || '/' || Va_UpdBruker from Vare where Va_ID = '100001'")).toString(),
              QStringLiteral("Pute lin grå/") + FRole);
    EXPECT_EQ(Value(QStringLiteral("select P_Navn from Produkt where P_Id = 'P1'")).toString(), QStringLiteral("Puter lin"));
    EXPECT_EQ(parts.Calls, (QStringList{"prices 1", "tags P1"}));
    EXPECT_EQ(model->ShownVaId(), QStringLiteral("100001"));
}

} // namespace
