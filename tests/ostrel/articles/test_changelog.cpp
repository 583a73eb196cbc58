// The article window's change log as a plain user: the entries of the shown article, its
// prices and its product, chosen by the whole key (article CL100's log holds nothing of CL1000
// or CL1001), with Norwegian column names; the log is the database's own to write.
#include "articlesfixture.h"

#include "ostrel/articles/tfraauditlist.h"
#include "ostrel/articles/tvareform.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QTabWidget>

using ostrel::db::kMainConnection;

namespace {

// Makes logged changes to three articles with look-alike numbers, then reads the log both as the
// form shows it and as the dataset holds it. SetUp writes the articles, a product and the prices,
// and the test adds one change as the plain user. Entries turns the frame's rows into strings that
// can be compared, first for CL100 and then for CL1000 in the same frame. CL100 has a product and
// CL1000 has none, so the two logs differ in more than the number.
class ChangeLogTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        Sql(QStringLiteral(R"(
            insert into Produkt (P_Id, P_Navn) values ('CLP', 'Lampeserie');
            insert into Vare (Va_ID, Va_Navn, Va_P_ID) values ('CL100', 'Lampe', 'CLP'), ('CL1000', 'Lampe stor', null),
              ('CL1001', 'Lampe liten', null);
            update Vare set Va_Navn = Va_Navn || ' 2' where Va_ID in ('CL100', 'CL1000', 'CL1001');
            update Produkt set P_Navn = 'Lamper' where P_Id = 'CLP';
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('CL100', 1, 100), ('CL1000', 1, 200);
            update Pris set Ps_Prisen = 120 where Ps_Va_ID = 'CL100' and Ps_Pi_ID = 1;)"));
    }
    static QStringList Entries(TfraAuditList* frame)
    {
        TDataSet* d = frame->qryAudit;
        QStringList rows;
        for (int r = 0; r < d->RecordCount(); ++r) {
            const auto v = [d, r](const char* f) { return d->CellValue(r, d->FieldByName(QString::fromLatin1(f))->Index()).toString(); };
            // The five-argument arg() fills the places in one pass, so a percent sign in a logged
            // value is not taken for a place. A missing old value becomes empty text, which is why
            // the expected inserts have two spaces before the arrow: "Varenummer:  -> CL100".
            rows << QStringLiteral("%1 %2 %3: %4 -> %5").arg(v("Type"), v("PK"), v("Feltnavn"), v("OldValue"), v("NewValue"));
        }
        return rows;
    }
};

TEST_F(ChangeLogTest, TheLogOfTheShownArticleItsPricesAndItsProduct)
{
    // The plain user's own change is logged under the user's name; the log itself is not theirs to write.
    TDataSet::Exec(kMainConnection, QStringLiteral("update Vare set Va_Navn = 'Lampe 3' where Va_ID = 'CL100'"));
    EXPECT_THROW(TDataSet::Exec(kMainConnection, QStringLiteral("insert into Audit (Type, TableName, PK) values ('U', 'vare', 'Va_Id=CL100')")),
                 Exception);

    TVareForm* form = LocateArticle(QStringLiteral("CL100"));
    ASSERT_TRUE(form);
    auto* top = Child<QTabWidget>(form, "cxpcVareTop");
    auto* page = Child<QWidget>(form, "tsEndringslogg");
    EXPECT_EQ(top->tabText(top->indexOf(page)), QStringLiteral("Endringslogg"));
    // Must come before the page is made current, as the next step creates the frame.
    EXPECT_FALSE(form->findChild<TfraAuditList*>()) << "made when its page is first shown";
    top->setCurrentWidget(page);
    auto* frame = Child<TfraAuditList>(form, "fraAuditList");
    ASSERT_TRUE(frame);
    const QStringList entries = Entries(frame);
    for (const char* expected : {"U Va_Id=CL100 Navn: Lampe 2 -> Lampe 3", "U Va_Id=CL100;Pi_Id=1 Pris: 100 -> 120",
                                 "I Va_Id=CL100;Pi_Id=1 Priskategori:  -> 1", "U P_Id=CLP Produktnavn: Lampeserie -> Lamper",
                                 "U Va_Id=CL100 Navn: Lampe -> Lampe 2", "I Va_Id=CL100 Varenummer:  -> CL100",
                                 "I P_Id=CLP Produktnummer:  -> CLP"})
        EXPECT_TRUE(entries.contains(QString::fromUtf8(expected))) << expected << "\n" << entries.join('\n').toStdString();
    // A filter on keys that merely begin with Va_Id=CL100 would let these in, while plain equality
    // would lose the price entries, whose key goes on with ";Pi_Id=1".
    EXPECT_FALSE(entries.join('|').contains(QLatin1String("CL1000"))) << "another article whose number begins the same";
    EXPECT_FALSE(entries.join('|').contains(QLatin1String("CL1001")));
    EXPECT_EQ(entries.first(), QStringLiteral("U Va_Id=CL100 Navn: Lampe 2 -> Lampe 3")) << "newest first";
    EXPECT_EQ(frame->qryAudit->FieldByName(QStringLiteral("UserName"))->AsString(), FRole);
    TGridView* view = Child<TGridView>(frame, "viewAudit");
    // Hidden in the grid only: the fields stay in the dataset, where Entries reads Type and PK.
    for (const char* hidden : {"Type", "TableName", "PK"})
        EXPECT_FALSE(view->ColumnByFieldName(QString::fromLatin1(hidden))->Visible()) << hidden;

    // Another article while the page shows: the log follows it.
    ASSERT_EQ(LocateArticle(QStringLiteral("CL1000")), form);
    // Sorted because the expected list is in text order, not newest first. This list is exact: the
    // inserted price of 200 and the inserted name give no entries of their own.
    QStringList other = Entries(frame);
    other.sort();
    EXPECT_EQ(other, (QStringList{QStringLiteral("I Va_Id=CL1000 Varenummer:  -> CL1000"),
                                  QStringLiteral("I Va_Id=CL1000;Pi_Id=1 Priskategori:  -> 1"),
                                  QStringLiteral("U Va_Id=CL1000 Navn: Lampe stor -> Lampe stor 2")}));
}

} // namespace
