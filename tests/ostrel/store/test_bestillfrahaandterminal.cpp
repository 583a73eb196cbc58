// Goods receipt from the hand terminal's list: dbo.OppdaterBestillingerFraTerminal books the
// quantities on the open lines of the department, oldest order first, and returns what it
// could not book; two plain users receiving one article at once lose no delivered quantity;
// the dialog runs once on the window's list and offers to empty it.
#include "ostrel/store/registerwindows.h"
#include "ostrel/store/tfrmbestillfrahaandterminal.h"
#include "ostrel/store/tfrmhaandterminal.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "../../support/plainuserfixture.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ostrel::store;

namespace {

// Drives the receipt function directly through Book, from two connections at once, and through
// TfrmBestillFraHaandTerminal. SetUp lays out the orders, a test books quantities, and Delivered
// reads the same lines back as "line=delivered/status". This query turns each returned row into
// "order:article:quantity:status", with "-" where there is no order number. A newly made order
// shows as "ny", because its number is not known beforehand. Both arrays are passed as text and
// cast in the query, and must be equally long.
const char* const kBook = "select case when Status = 'N' then 'ny' else coalesce(Bestnr::text, '-') end || ':' || Varenr || ':' || trim_scale(Levert)::text || ':' || Status "
                          "from dbo.OppdaterBestillingerFraTerminal('ADM', 1000, cast(:Va as text[]), cast(:Antall as numeric[]))";

class TerminalReceiptTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::store::registerWindows();
        // The window loads its saved list when it opens, so a leftover copy would spoil the test
        // that starts from an empty list.
        QDir(THaandTerminalFiler().Folder()).removeRecursively();
        // Two sent orders for warehouse 1000, the older one second by number; one for another
        // department, one not sent and a cancelled line: none of those three takes anything.
        Sql(QStringLiteral(R"(
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Vu_ID, Be_Vu_Kurs, Be_Ik_Ku_ID, Be_Dato) values
              (970002, 1, 1, 'NOK', 1, 1000, '2026-01-10'), (970001, 1, 2, 'NOK', 1, 1000, '2026-02-01'),
              (970003, 1, 1, 'NOK', 1, 1001, '2025-01-01'), (970004, 1, 0, 'NOK', 1, 1000, '2025-01-01');
            insert into Bestillingslinje (BL_ID, BL_Be_ID, BL_Va_ID, BL_Bestilt, Bl_Antall, BL_Levert, BL_Pris, BL_Status) values
              (970021, 970002, '100001', 5, 5, 0, 10, 1), (970022, 970002, '100001', 3, 3, 0, 10, 4),
              (970011, 970001, '100001', 10, 10, 0, 10, 2), (970012, 970001, '100002', 4, 4, 0, 10, 1),
              (970031, 970003, '100001', 50, 50, 0, 10, 1), (970041, 970004, '100001', 50, 50, 0, 10, 0);)"));
    }
    QString Delivered()
    {
        // The range covers the lines inserted in SetUp; lines on orders made by the receipt are
        // looked up by their Be_Tilleggsinfo instead.
        return Value(QStringLiteral("select string_agg(BL_ID || '=' || trim_scale(BL_Levert) || '/' || BL_Status, ' ' order by BL_ID) "
                                    "from Bestillingslinje where BL_ID between 970000 and 979999"))
            .toString();
    }
    QString Book(const QString& va, const QString& antall)
    {
        // x(r) names the single column of the inner query, so its rows can be joined into one
        // string.
        const auto q = TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select string_agg(r, ' ') from (%1) x(r)").arg(QString::fromLatin1(kBook)),
                                             QVariantHash{{QStringLiteral("Va"), va}, {QStringLiteral("Antall"), antall}});
        return q.toString();
    }
};

TEST_F(TerminalReceiptTest, TheOldestOpenLinesOfTheDepartmentTakeTheQuantitiesFirst)
{
    const double stock = Value(QStringLiteral("select coalesce(sum(Bh_Antall), 0) from Beholdning where Bh_Va_Id = '100001' and Bh_Ik_Ku_Id = 1000")).toDouble();
    // The 7 of 100001 fill the older order's 5 and put 2 on the next, status D for part. The later
    // 9 fill the remaining 8 there and leave 1 for a new order. " 100002 " is trimmed and takes 1
    // of 4, then 3 of the next 5, leaving 2. An unknown number comes back with status U, and an
    // empty one is passed over together with its 9.
    EXPECT_EQ(Book(QStringLiteral("{100001,\" 100002 \",finnesikke,\"\",100001,100002}"), QStringLiteral("{7,1,2,9,9,5}")),
              QStringLiteral("970002:100001:5:L 970001:100001:2:D 970001:100002:1:D -:finnesikke:2:U 970001:100001:8:L ny:100001:1:N "
                             "970001:100002:3:L ny:100002:2:N"));
    // Full lines end with status 3. The cancelled line and those of the other department and the
    // unsent order are as they were inserted.
    EXPECT_EQ(Delivered(), QStringLiteral("970011=10/3 970012=4/3 970021=5/3 970022=0/4 970031=0/1 970041=0/0"));
    // Stock rises by all that was received, 7 + 9 = 16, including the unit that went to a new
    // order.
    EXPECT_EQ(Value(QStringLiteral("select Bh_Antall from Beholdning where Bh_Va_Id = '100001' and Bh_Ik_Ku_Id = 1000")).toDouble(), stock + 16);
    // What no open line took came in on new orders of the articles' suppliers, sent and delivered.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(b.Be_Status || ':' || b.Be_Ik_Ku_ID || ':' || b.Be_An_Id || ':' || l.BL_Va_ID || '=' "
                                   "|| trim_scale(l.BL_Bestilt) || '/' || trim_scale(l.BL_Levert) || '/' || l.BL_Status, ' ' order by l.BL_ID) "
                                   "from Bestilling b join Bestillingslinje l on l.BL_Be_ID = b.Be_ID where b.Be_Tilleggsinfo = 'Mottatt fra håndterminal'"))
                  .toString(),
              QStringLiteral("3:1000:ADM:100001=1/1/3 3:1000:ADM:100002=2/2/3"));
    // What the list must hold.
    const struct {
        const char* Sql;
        const char* Message;
    } refusals[] = {
        {"select count(*) from dbo.OppdaterBestillingerFraTerminal('', 1000, '{100001}', '{1}')",
         "Du må velge en brukerkode som mottaket skal registreres med"},
        {"select count(*) from dbo.OppdaterBestillingerFraTerminal('ADM', 1000, '{100001,100002}', '{1}')",
         "Varelisten fra håndterminalen er ufullstendig"},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(RefusalOf([&] { TDataSet::SelectValue(ostrel::db::kMainConnection, QString::fromLatin1(r.Sql)); }),
                  QString::fromUtf8(r.Message));
}

TEST_F(TerminalReceiptTest, TwoUsersReceivingOneArticleAtOnceLoseNothing)
{
    // Each user works on its own connection and books three times: 1 of 100002 each time, and of
    // 100001 one unit for the first user and two for the second.
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("terminal"), [](const QString& conn, int i) {
        for (int n = 0; n < 3; ++n)
            TDataSet::SelectValue(conn, QStringLiteral("select count(*) from (%1) x").arg(QString::fromLatin1(kBook)),
                                  QVariantHash{{QStringLiteral("Va"), QStringLiteral("{100002,100001}")}, {QStringLiteral("Antall"), QStringLiteral("{1,%1}").arg(i + 1)}});
    });
    // There is one error text for each user, and both must be empty before the totals mean
    // anything.
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    // 3 * (1 + 2) of 100001 and 6 of 100002 (4 ordered): every unit booked where there was room,
    // the rest on new orders.
    EXPECT_EQ(Delivered(), QStringLiteral("970011=4/2 970012=4/3 970021=5/3 970022=0/4 970031=0/1 970041=0/0"));
    // The 2 surplus units may lie on one new order or on two, depending on how the users
    // interleave, so only their sum is compared.
    EXPECT_EQ(Value(QStringLiteral("select sum(l.BL_Levert) from Bestilling b join Bestillingslinje l on l.BL_Be_ID = b.Be_ID "
                                   "where b.Be_Tilleggsinfo = 'Mottatt fra håndterminal' and l.BL_Va_ID = '100002'"))
                  .toDouble(),
              2);
}

TEST_F(TerminalReceiptTest, TheDialogBooksTheWindowsListOnceAndOffersToEmptyIt)
{
    auto* terminal = qobject_cast<TfrmHaandTerminal*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmHaandTerminal")));
    ASSERT_TRUE(terminal);
    std::unique_ptr<TfrmBestillFraHaandTerminal> dlg(CreateForm<TfrmBestillFraHaandTerminal>(terminal));
    EXPECT_ANY_THROW(dlg->Run()) << "no user code";
    Choose(dlg->cbBrukerkode, QStringLiteral("ADM"));
    Choose(dlg->cbAvdeling, 1000);
    (*Boxes)->Shown.clear();
    // With user and department chosen, the next thing refused is the empty list.
    EXPECT_EQ(RefusalOf([&] { dlg->Run(); }), QStringLiteral("Du må først overføre fra håndterminalen."));
    // The second line has no article, which is what makes Run ask before it books.
    terminal->SettLinjer({{.Va_Id = "100002", .Antall = 3}, {.Terminal_Va_Id = "ukjent", .Antall = 1}});
    (*Boxes)->Answers = {TModalResult::mrNo};
    // No is not an error: Run returns false without throwing, and the next check shows that
    // nothing was booked.
    EXPECT_FALSE(dlg->Run()) << "No to the lines without article stops silently";
    EXPECT_TRUE(Delivered().contains(QStringLiteral("970012=0/1")));
    (*Boxes)->Answers = {TModalResult::mrYes};
    ASSERT_TRUE(dlg->Run());
    // Only the line with an article was booked. Its 3 units go on 970012, which has room for 4,
    // hence one row with "Delvis levert".
    EXPECT_EQ(dlg->memResultat->RecordCount(), 1);
    EXPECT_EQ(dlg->memResultat->FieldByName(QStringLiteral("Bestnr"))->AsInteger(), 970001);
    EXPECT_EQ(dlg->memResultat->FieldByName(QStringLiteral("Status"))->AsString(), QStringLiteral("Delvis levert"));
    EXPECT_EQ(dlg->btnAvbryt->text(), QStringLiteral("Lukk"));
    EXPECT_TRUE(dlg->btnOK->isHidden());
    // A repeated booking of 3 would fill the line to 4 and place 2 on a new order; the delivered
    // quantity below must still be 3.
    EXPECT_FALSE(dlg->Run()) << "it runs once";
    EXPECT_TRUE(Delivered().contains(QStringLiteral("970012=3/1")));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The question comes on closing, after the booking is done; the answer Yes empties the
    // terminal window's own list.
    dlg->Lukk();
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Dataene er nå lagt inn i bestillingen. Skal de slettes fra håndterminal vinduet?")});
    EXPECT_EQ(terminal->LineCount(), 0);
}

} // namespace
