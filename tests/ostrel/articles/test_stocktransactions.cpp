// The stock transactions of an article in a department as a plain user: opened from the stock
// page, the running balance from today's stock back through the period's history, the period
// refused when it ends before it starts, and "Vis bilag" on numeric and other references.
#include "articlesfixture.h"

#include "ostrel/articles/tfrmbeholdningstransaksjonerapi.h"
#include "ostrel/articles/tvareform.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QDateEdit>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>


namespace {

// The purchase-order window as "Vis bilag" sees it: the keys it was asked to find.
class TBestillingStandIn : public TfrmGenericMDIForm {
public:
    // Reports success for whatever key it gets, so the caller goes on as if the order had been
    // found.
    bool FindByPK(const QVariant& SearchValue, int) override
    {
        Found << SearchValue;
        return true;
    }
    // Static because the window registry creates the window and the test holds no pointer to it.
    // The list outlives the window, so a test has to clear it before use.
    static inline QVariantList Found;
};

// Gives each test the article BT1 in department 84 with a stock that went from 6 to 4 to 3, plus
// one older movement. Rows and Focus work on the dialog's dataset and not on its grid.
class StockTransactionsTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // Each stock update runs in the same database transaction as the
        // StartBeholdningstransaksjon call before it, which gives the movement its type and
        // reference. The first insert has no such call and therefore shows as "Saldo" from 0 to 6.
        Sql(QStringLiteral(R"(
            insert into Kunde (Ku_ID, Ku_Adresse1) values (993001, 'Butikk Øst');
            insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Sortering) values (993001, 84, -9);
            insert into Vare (Va_ID, Va_Navn) values ('BT1', 'Bordlampe');
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('BT1', 993001, 6);
            begin;
            select dbo.StartBeholdningstransaksjon(3, '96301', 1);
            update Beholdning set Bh_Antall = 4 where Bh_Va_Id = 'BT1' and Bh_Ik_Ku_Id = 993001;
            commit;
            -- Under a document with a reference that is no number.
            begin;
            select dbo.StartBeholdningstransaksjon(1, 'WEB-17', 1);
            update Beholdning set Bh_Antall = 3 where Bh_Va_Id = 'BT1' and Bh_Ik_Ku_Id = 993001;
            commit;)"));
        // A movement of last year, outside the period the stock page asks for.
        Sql(QStringLiteral("insert into Beholdningshistorikk (Bhh_Va_ID, Bhh_Ik_Ku_ID, Bhh_Dato, Bhh_Antall) values "
                           "('BT1', 993001, make_date(extract(year from localtimestamp)::int - 1, 6, 1), 1)"));
    }
    // Joins type, reference, balance before, quantity and balance after into one text per row, so
    // a whole list is compared at once. A row without a reference gets two blanks in a row.
    static QStringList Rows(TfrmBeholdningstransaksjonerAPI* dlg)
    {
        TDataSet* d = dlg->memTransaksjoner;
        QStringList rows;
        for (int r = 0; r < d->RecordCount(); ++r) {
            // Reads by row number instead of stepping through the dataset, so the focused row can
            // still be checked afterwards.
            const auto v = [d, r](const char* f) { return d->CellValue(r, d->FieldByName(QString::fromLatin1(f))->Index()); };
            rows << QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(v("RefTypeText").toString(), v("RefId").toString(), v("BalanceBeforeTransaction").toString(),
                             v("Quantity").toString(), v("BalanceAfterTransaction").toString());
        }
        return rows;
    }
    // "Vis bilag" works on the current row, so the row has to be located first. A failed ASSERT
    // leaves this helper but not the test that called it.
    static void Focus(TfrmBeholdningstransaksjonerAPI* dlg, const char* refId)
    {
        ASSERT_TRUE(dlg->memTransaksjoner->Locate(QStringLiteral("RefId"), QString::fromLatin1(refId)));
    }
};

TEST_F(StockTransactionsTest, TheStockPageOpensTheMovementsOfTheDepartmentSinceNewYear)
{
    TVareForm* form = LocateArticle(QStringLiteral("BT1"));
    ASSERT_TRUE(form);
    auto* stock = Child<QWidget>(form, "fraVarebeholdningFrame");
    // Makes the department's row current, since the action below opens the movements of that row.
    ASSERT_TRUE(Child<TGridView>(stock, "viewBeholdning")->DataSet()->Locate(QStringLiteral("Bh_Ik_Ku_Id"), 993001));
    // Set inside the callback; without it the test would pass with no check made if the dialog did
    // not open.
    bool shown = false;
    // Has to be set up before the action is triggered, because the dialog is handled while the
    // trigger is still running.
    WhenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<TfrmBeholdningstransaksjonerAPI*>(modal);
        ASSERT_TRUE(dlg);
        shown = true;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Beholdningstransaksjoner"));
        EXPECT_EQ(Child<QDateEdit>(dlg, "deFraDato")->date(), QDate(QDate::currentDate().year(), 1, 1));
        EXPECT_EQ(Child<QDateEdit>(dlg, "deTilDato")->date(), QDate::currentDate());
        // Refresh stays disabled until a date is changed; the next test shows it enabled after a
        // change.
        EXPECT_FALSE(Child<QPushButton>(dlg, "btnOppfrisk")->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(dlg, "edtVaNavn")->text(), QStringLiteral("Bordlampe"));
        EXPECT_EQ(Child<QLineEdit>(dlg, "edtAvdelingsnummer")->text(), QStringLiteral("84"));
        EXPECT_EQ(Child<QLineEdit>(dlg, "edtAvdeling")->text(), QStringLiteral("Butikk Øst"));
        // Read from the top: 3 now, 4 - 1 = 3, 6 - 2 = 4 and 0 + 6 = 6. Each balance before equals
        // the balance after in the row below.
        EXPECT_EQ(Rows(dlg), (QStringList{QStringLiteral("Beholdning nå  3 0 3"), QStringLiteral("Ordre WEB-17 4 -1 3"),
                                          QStringLiteral("Bestilling 96301 6 -2 4"), QStringLiteral("Saldo  0 6 6")}))
            << "newest first; last year's movement is outside the period";
        EXPECT_EQ(dlg->memTransaksjoner->RecNo(), 1) << "the current stock is focused";
        EXPECT_FALSE(Child<TGridView>(dlg, "viewTransaksjoner")->isSortingEnabled());
        Child<QPushButton>(dlg, "btnLukk")->click();
    });
    Child<QAction>(stock, "actiBeholdningstransaksjoner")->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(StockTransactionsTest, ThePeriodIsCheckedAndAPastPeriodIsMeasuredAgainstTodaysStock)
{
    std::unique_ptr<TfrmBeholdningstransaksjonerAPI> dlg(CreateForm<TfrmBeholdningstransaksjonerAPI>());
    const QDate today = QDate::currentDate();
    // The same period as the stock page asks for, so the list starts with the current stock and
    // three movements.
    dlg->Prepare(993001, QStringLiteral("BT1"), QDateTime(QDate(today.year(), 1, 1), QTime(0, 0)), QDateTime::currentDateTime());
    auto* from = Child<QDateEdit>(dlg.get(), "deFraDato");
    auto* to = Child<QDateEdit>(dlg.get(), "deTilDato");
    auto* refresh = Child<QPushButton>(dlg.get(), "btnOppfrisk");

    // Tomorrow lies after the end date, which is still today, so the period ends before it starts.
    from->setDate(today.addDays(1));
    EXPECT_TRUE(refresh->isEnabled());
    refresh->click();
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Ugyldig dato intervall"))) << (*Boxes)->Texts().join('|').toStdString();
    EXPECT_EQ(Rows(dlg.get()).size(), 4) << "the list stays as it was";

    from->setDate(QDate(today.year() - 1, 1, 1));
    to->setDate(QDate(today.year() - 1, 12, 31));
    refresh->click();
    // The one movement of last year starts from 1 and is measured against today's stock of 3, so
    // its quantity is 2.
    EXPECT_EQ(Rows(dlg.get()), (QStringList{QStringLiteral("Beholdning nå  3 0 3"), QStringLiteral("Saldo  1 2 3")}));
    // A refresh that went through disables the button again until the next change of date.
    EXPECT_FALSE(refresh->isEnabled());

    // The step keys and the wheel never take a date back to the editor's own 1752.
    for (QDateEdit* edit : {from, to}) {
        edit->setDate(QDate(1900, 1, 1));
        // With the year as current section, Down steps one year back and Page Down ten. The date
        // staying at 1900 shows that both are stopped there.
        edit->setCurrentSection(QDateTimeEdit::YearSection);
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_PageDown);
        EXPECT_EQ(edit->date(), QDate(1900, 1, 1)) << edit->objectName().toStdString();
    }
}

TEST_F(StockTransactionsTest, ShowingTheDocumentOfARow)
{
    // The name is the window that the rules give for reference type 3, the type of the movement
    // under 96301.
    TWindowRegistry::Register(QStringLiteral("TBestillingForm"), [] { return CreateForm<TBestillingStandIn>(); });
    TBestillingStandIn::Found.clear();
    std::unique_ptr<TfrmBeholdningstransaksjonerAPI> dlg(CreateForm<TfrmBeholdningstransaksjonerAPI>());
    dlg->Prepare(993001, QStringLiteral("BT1"), QDateTime(QDate(QDate::currentDate().year(), 1, 1), QTime(0, 0)),
                 QDateTime::currentDateTime());
    auto* show = Child<QPushButton>(dlg.get(), "btnVisBilag");

    Focus(dlg.get(), "96301");
    show->click();
    // The key arrives as a number although the list holds the reference as text.
    EXPECT_EQ(TBestillingStandIn::Found, QVariantList{qint64(96301)}) << "the purchase order behind the row";
    EXPECT_TRUE((*Boxes)->Shown.isEmpty());

    Focus(dlg.get(), "WEB-17");
    // Uses the action this time where the row above used the button; both have to lead to the same
    // check.
    Child<QAction>(dlg.get(), "actiVisBilag")->trigger();
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Referansen \"WEB-17\" er ikke et bilagsnummer, og bilaget kan ikke vises.")});
    EXPECT_TRUE(dlg->isEnabled()) << "the dialog is enabled again";

    (*Boxes)->Shown.clear();
    dlg->memTransaksjoner->First();
    show->click();
    EXPECT_TRUE((*Boxes)->Shown.isEmpty()) << "the current stock has no document";
    // Still one key: neither the text reference nor the row of the current stock reached the
    // purchase-order window.
    EXPECT_EQ(TBestillingStandIn::Found.size(), 1);
}

} // namespace
