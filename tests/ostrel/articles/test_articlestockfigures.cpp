// The stock figures in the article window's group "Lager:", as a plain user sees them on a
// small shop: the main warehouse with an automated warehouse beside it and a store that does
// not count, orders from the main warehouse in every state that matters, and reservations
// that have run out or not. "Reservert:" switches the open-order figure off and on, "..."
// lists the open order lines, the product wizard's instance reads no stock, and the figures
// wait for the user to stop moving.
#include "articlesfixture.h"

#include "ostrel/articles/tvareform.h"
#include "ostrel/articles/tvareiordreform.h"
#include "ostrel/articles/vareformlagertall.h"

#include "core/dataset.h"
#include "core/ui/genericform.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ArticleStockFiguresTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // 1000 is the demo shop's main department, its own warehouse by the stock view.
        Sql(QStringLiteral(R"(
            insert into Kunde (Ku_ID, Ku_Navn, Ku_Adresse1) values (995101, 'Ostrel Demo AS', 'Autostore'),
              (995102, 'Ostrel Demo AS', 'Butikk Bergen');
            insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (995101, 95101), (995102, 95102);
            insert into KundeRelasjon (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID) values (995101, 995101, 'INV'),
              (995102, 995102, 'INV');
            update Innstillinger set In_Autostore_Ik_Ku_Id = 995101;
            insert into Vare (Va_ID, Va_Navn) values ('SF1', 'Lykt'), ('SF2', 'Lykt stor');
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Status, Or_OrdreType, Or_Fra_Ik_Ku_ID) values
              (995201, 10002, 0, 1, 1000), (995202, 10002, 3, 0, 1000), (995203, 10002, 4, 1, 1000),
              (995204, 10002, 0, 3, 1000), (995205, 10002, 0, 1, 995102);
            insert into Reservasjon (Rv_ID, Rv_Navn, Rv_Til_Ik_ku_ID) values (995301, 'Påske', 1001);)"));
        RefreshSettings();
    }

    TVareForm* Show(const QString& vaId)
    {
        TVareForm* form = LocateArticle(vaId);
        EXPECT_TRUE(form);
        if (form)
            Settle(form);
        return form;
    }
    // The figures as they stand once the user has stopped moving.
    static void Settle(TVareForm* form)
    {
        form->Lagertall->HovedLagerInfo->FollowMasterNow();
        form->Lagertall->IOrdre->FollowMasterNow();
    }
    // A figure as the user reads it; empty when none is shown.
    static QString Shown(TVareForm* form, const char* edit)
    {
        QString text = Child<QLineEdit>(form, edit)->text();
        if (text.isEmpty())
            return text;
        text.remove(QChar(0x00A0)).remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.'));
        return QString::number(text.toDouble());
    }
};

// Each case adds rows for the article and says what the four figures are afterwards.
TEST_F(ArticleStockFiguresTest, TheFiguresCountOnlyWhatBelongsToTheMainWarehouse)
{
    TVareForm* form = Show(QStringLiteral("SF1"));
    ASSERT_TRUE(form);
    const struct {
        const char* what;
        const char* sql;
        const char *stock, *inOrders, *available, *reserved;
    } cases[] = {
        {"nothing yet", "", "0", "0", "0", "0"},
        {"stock in the main warehouse", "insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('SF1', 1000, 10)", "10", "0",
         "10", "0"},
        {"stock in the automated warehouse", "insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('SF1', 995101, 4)",
         "14", "0", "14", "0"},
        {"stock in a store", "insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('SF1', 995102, 7)", "14", "0", "14",
         "0"},
        {"stock of another article", "insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('SF2', 1000, 50)", "14", "0",
         "14", "0"},
        {"an open order", "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (995401, 995201, 'SF1', 5, 1)",
         "14", "4", "10", "0"},
        {"an order of status 3", "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (995402, 995202, 'SF1', 2, 0)",
         "14", "6", "8", "0"},
        {"an effectuated order (status 4)",
         "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (995403, 995203, 'SF1', 6, 0)", "14", "6", "8",
         "0"},
        {"a direct order (type 3)",
         "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (995404, 995204, 'SF1', 9, 0)", "14", "6", "8",
         "0"},
        {"a line delivered beyond what was ordered",
         "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (995405, 995201, 'SF1', 1, 3)", "14", "6", "8",
         "0"},
        {"an order from a store",
         "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (995406, 995205, 'SF1', 8, 0)", "14", "6", "8",
         "0"},
        {"a reservation without expiry",
         "insert into reservasjonslinje (Rvl_Rv_ID, Rvl_Va_ID, Rvl_ReservertAntall) values (995301, 'SF1', 3)", "14", "6", "8", "3"},
        {"a reservation running out later",
         "insert into reservasjonslinje (Rvl_Rv_ID, Rvl_Va_ID, Rvl_ReservertAntall, Rvl_Utlopsdato)"
         " values (995301, 'SF1', 2, localtimestamp + interval '1 day')",
         "14", "6", "8", "5"},
        {"a reservation run out",
         "insert into reservasjonslinje (Rvl_Rv_ID, Rvl_Va_ID, Rvl_ReservertAntall, Rvl_Utlopsdato)"
         " values (995301, 'SF1', 5, localtimestamp - interval '1 minute')",
         "14", "6", "8", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.sql)
            Sql(QString::fromUtf8(c.sql));
        form->Vare->Refresh();
        Settle(form);
        EXPECT_EQ(Shown(form, "edtBh_Antall"), QString::fromLatin1(c.stock));
        EXPECT_EQ(Shown(form, "edtIOrdre"), QString::fromLatin1(c.inOrders));
        EXPECT_EQ(Shown(form, "edtDisponibelt"), QString::fromLatin1(c.available));
        EXPECT_EQ(Shown(form, "edtReservertAntall"), QString::fromLatin1(c.reserved));
    }
    // With an automated warehouse the stock's hint splits it; without one there is none.
    EXPECT_EQ(Child<QLineEdit>(form, "edtBh_Antall")->toolTip(), QStringLiteral("Hovedlager: 10,00, Autostore: 4,00"));
    Sql(QStringLiteral("update Innstillinger set In_Autostore_Ik_Ku_Id = null"));
    RefreshSettings();
    form->Vare->Refresh();
    Settle(form);
    EXPECT_EQ(Shown(form, "edtBh_Antall"), QStringLiteral("10")) << "the automated warehouse's stock is no longer the main warehouse's";
    EXPECT_EQ(Child<QLineEdit>(form, "edtBh_Antall")->toolTip(), QString());
}

// "Reservert:" closes the open-order figure, and what is left after it, until it is ticked
// again; moving to another article does not bring it back.
TEST_F(ArticleStockFiguresTest, TheTickBoxOpensAndClosesTheOpenOrderFigure)
{
    Sql(QStringLiteral("insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('SF1', 1000, 10), ('SF2', 1000, 20);"
                       "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values"
                       " (995401, 995201, 'SF1', 3, 0), (995402, 995201, 'SF2', 5, 0)"));
    TVareForm* form = Show(QStringLiteral("SF1"));
    ASSERT_TRUE(form);
    auto* tick = Child<QCheckBox>(form, "VisIOrdre");
    EXPECT_EQ(tick->text(), QStringLiteral("Reservert:"));
    ASSERT_TRUE(tick->isChecked()) << "ticked at start";
    EXPECT_EQ(Shown(form, "edtIOrdre"), QStringLiteral("3"));
    tick->click();
    EXPECT_FALSE(form->Lagertall->IOrdre->Active());
    EXPECT_EQ(Shown(form, "edtIOrdre"), QString());
    EXPECT_EQ(Shown(form, "edtDisponibelt"), QString());
    EXPECT_EQ(Shown(form, "edtBh_Antall"), QStringLiteral("10"));

    ASSERT_TRUE(LocateArticle(QStringLiteral("SF2")) == form);
    Settle(form);
    EXPECT_EQ(Shown(form, "edtBh_Antall"), QStringLiteral("20"));
    EXPECT_FALSE(form->Lagertall->IOrdre->Active());
    tick->click();
    EXPECT_EQ(Shown(form, "edtIOrdre"), QStringLiteral("5"));
    EXPECT_EQ(Shown(form, "edtDisponibelt"), QStringLiteral("15"));
}

// The figures follow the article only once the user stops moving: until then they show the
// article they were read for.
TEST_F(ArticleStockFiguresTest, TheFiguresWaitForTheUserToStopMoving)
{
    Sql(QStringLiteral("insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('SF1', 1000, 10), ('SF2', 1000, 20)"));
    TVareForm* form = Show(QStringLiteral("SF1"));
    ASSERT_TRUE(form);
    TDataSet* stock = form->Lagertall->HovedLagerInfo;
    EXPECT_EQ(stock->MasterDelay(), 300);
    EXPECT_EQ(form->Lagertall->IOrdre->MasterDelay(), 500);
    ASSERT_TRUE(LocateArticle(QStringLiteral("SF2")) == form);
    EXPECT_TRUE(stock->MasterFollowPending());
    stock->FollowMasterNow();
    EXPECT_EQ(Shown(form, "edtBh_Antall"), QStringLiteral("20"));
    EXPECT_TRUE(form->Lagertall->IOrdre->MasterFollowPending()) << "the open orders wait for the stock";
}

// "..." lists the shown article's open order lines in the modal dialog.
TEST_F(ArticleStockFiguresTest, TheButtonBesideTheOpenOrdersListsTheirLines)
{
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values"
                       " (995401, 995201, 'SF1', 3, 0), (995402, 995202, 'SF1', 2, 1), (995403, 995201, 'SF2', 5, 0)"));
    TVareForm* form = Show(QStringLiteral("SF1"));
    ASSERT_TRUE(form);
    QStringList orders;
    bool shown = false;
    WhenModalOf<TVareIOrdreForm>([&](TVareIOrdreForm* dialog) {
        shown = true;
        TDataSet* q = dialog->qryIOrdre;
        for (q->First(); !q->Eof(); q->Next())
            orders << q->FieldByName(QStringLiteral("Or_ID"))->AsString();
        dialog->btnLukk->click();
    });
    Child<QPushButton>(form, "btnIOrdre")->click();
    ASSERT_TRUE(shown);
    orders.sort();
    EXPECT_EQ(orders, (QStringList{"995201", "995202"}));
}

// The product wizard's instance reads the reservations but no stock or open orders, also when
// its article moves or the box is ticked again.
TEST_F(ArticleStockFiguresTest, TheProductWizardsInstanceReadsNoStock)
{
    Sql(QStringLiteral("insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('SF1', 1000, 10);"
                       "insert into reservasjonslinje (Rvl_Rv_ID, Rvl_Va_ID, Rvl_ReservertAntall) values (995301, 'SF1', 3)"));
    std::unique_ptr<TVareForm> form(CreateForm<TVareForm>(true));
    ASSERT_TRUE(form->FindByPK(QStringLiteral("SF1"), 0));
    Settle(form.get());
    EXPECT_FALSE(form->Lagertall->HovedLagerInfo->Active());
    EXPECT_FALSE(form->Lagertall->IOrdre->Active());
    EXPECT_FALSE(form->Lagertall->HovedLagerInfo->MasterFollowPending());
    auto* tick = Child<QCheckBox>(form.get(), "VisIOrdre");
    tick->click();
    tick->click();
    EXPECT_FALSE(form->Lagertall->IOrdre->Active());
    EXPECT_EQ(Shown(form.get(), "edtBh_Antall"), QString());
    EXPECT_EQ(Shown(form.get(), "edtReservertAntall"), QStringLiteral("3"));
}

} // namespace
