// The customer ledger window as a plain user uses it: the ageing per customer as of the
// calculation date, the open-items rule, the refusal without customer types, a payment
// dragged onto an invoice of another customer refused and onto its own customer's made its
// own item, the due date changed through its dialog, a payment opening its batch, and the
// search dialog returning a customer or a transaction to a payment line.
#include "receivablesfixture.h"
#include "../../support/windowfit.h"

#include "ostrel/receivables/reskontromodel.h"
#include "ostrel/receivables/tfrmendreforfallsdato.h"
#include "ostrel/receivables/tfrmreskontro2.h"
#include "ostrel/receivables/innbetalingmodel.h"
#include "ostrel/receivables/tinnbetalingform.h"
#include "ostrel/receivables/treskontrosokform.h"

#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace receivablestest;

namespace {

class ReskontroTest : public ReceivablesTest {
protected:
    static TfrmReskontro2* Open()
    {
        return qobject_cast<TfrmReskontro2*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmReskontro2")));
    }
    // A ledger row as the superuser, dated days from today and due some days after it.
    void Row(int reId, int ku, int type, const char* belop, int item, int dagerSiden, int forfallOm = 0)
    {
        Sql(QStringLiteral("insert into Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Forfallsdato, Re_Kobling_Re_ID) "
                           "values (:Re, :Ku, :T, current_date - cast(:D as integer), :B, current_date - cast(:D as integer) + cast(:F as integer) + time '23:59:59', :K)"),
            {{QStringLiteral("Re"), reId}, {QStringLiteral("Ku"), ku}, {QStringLiteral("T"), type},
             {QStringLiteral("B"), QString::fromLatin1(belop)}, {QStringLiteral("K"), item}, {QStringLiteral("D"), dagerSiden},
             {QStringLiteral("F"), forfallOm}});
    }
    // The focused rows of source dragged onto the row of target whose field holds value.
    static bool DropOnRow(TGridView* source, TGridView* target, const QString& field, const QVariant& value)
    {
        int row = -1;
        for (int r = 0; r < target->RowsModel()->rowCount(); ++r)
            if (target->RowsIndex(r, field).data(Qt::EditRole) == value)
                row = r;
        EXPECT_GE(row, 0) << field.toStdString();
        target->scrollTo(target->model()->index(row, 0));
        return DragOnto(source, target, target->visualRect(target->model()->index(row, 0)).center());
    }
    static QString Buckets(TDataSet* d)
    {
        QStringList out;
        for (d->First(); !d->Eof(); d->Next()) {
            QStringList r{d->FieldByName(QStringLiteral("re_ku_id"))->AsString()};
            for (const char* f : {"Saldo", "Ikke_forfalt", "0_10_dager", "11_30_dager", "31_60_dager", "Over_60_dager"})
                r << d->FieldByName(QLatin1String(f))->AsCurrency().ToString(2);
            out << r.join(QLatin1Char(':'));
        }
        return out.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(ReskontroTest, TheLedgerFitsTheScreenBesideTheCatalogue)
{
    TfrmReskontro2* form = Open();
    ASSERT_TRUE(form);
    EXPECT_TRUE(ostrel::test::FitsBesideTheCatalogue(form));
}

TEST_F(ReskontroTest, AgeingAsOfTheCalculationDateAndTheOpenItemsRule)
{
    Row(6001, 10002, 0, "1000", 6001, 0, -1); // due yesterday
    Row(6002, 10002, 0, "0.10", 6002, 5);      // settled but for ten øre
    Row(6003, 10003, 0, "0.11", 6003, 40, -10);
    Row(6004, 10003, 0, "300", 6004, -3);      // dated after today, but paid before it
    Row(1000000001, 10003, 2, "-100", 6004, 1);
    TfrmReskontro2* form = Open();
    ASSERT_TRUE(form);
    Child<QPushButton>(form, "btnRefresh")->click();
    TReskontroModel* m = form->model;
    EXPECT_EQ(Buckets(m->qryReskontroPrKunde),
              QStringLiteral("10002:1000.00:0.00:1000.00:0.00:0.00:0.00 10003:-99.89:-100.00:0.00:0.00:0.11:0.00"));
    ASSERT_TRUE(m->qryReskontroPrKunde->Locate(QStringLiteral("re_ku_id"), 10002));
    EXPECT_EQ(m->qryReskontroPrKobling->RecordCount(), 1);
    EXPECT_EQ(m->qryReskontroPrKobling->FieldByName(QStringLiteral("Alder"))->AsInteger(), 1);

    // Twenty days ahead the invoice is 21 days due at customer level (with the ten øre item,
    // shown now, 25 days due); its item still says 1.
    form->dtpBeregningsdato->setDate(QDate::currentDate().addDays(20));
    Child<QCheckBox>(form, "cbOpenItemsOnly")->setChecked(false);
    EXPECT_TRUE(m->NeedRefresh);
    Child<QPushButton>(form, "btnRefresh")->click();
    ASSERT_TRUE(m->qryReskontroPrKunde->Locate(QStringLiteral("re_ku_id"), 10002));
    EXPECT_EQ(m->qryReskontroPrKunde->FieldByName(QStringLiteral("11_30_dager"))->AsCurrency(), TCurrency::Parse(QStringLiteral("1000.10")));
    EXPECT_EQ(m->qryReskontroPrKobling->RecordCount(), 2);
    EXPECT_EQ(m->qryReskontroPrKobling->FieldByName(QStringLiteral("Alder"))->AsInteger(), 1);

    for (const char* box : {"cbFirmakunder", "cbPostordrekunder", "cbInternKunder"})
        Child<QCheckBox>(form, box)->setChecked(false);
    Child<QPushButton>(form, "btnRefresh")->click();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Du må velge minst en kunde type")));
}

TEST_F(ReskontroTest, LinkingByDragAndTheDueDateOfAnItem)
{
    Invoice(5001, 10002, "1000.00", "50017");
    Invoice(5002, 10003, "500.00", "50025");
    const int ib = Batch();
    Line(ib, 0, 10002, "100", "0");
    EXPECT_EQ(Mine(QStringLiteral("select dbo.SettInnbetalingStatus(:Ib, 1)"), {{QStringLiteral("Ib"), ib}}).toInt(), 2);
    EXPECT_EQ(Mine(QStringLiteral("select dbo.PosterInnbetalingsjournal(:Ib, :Ib, null, null, null)"), {{QStringLiteral("Ib"), ib}}).toInt(), 1);
    const int payment = Value(QStringLiteral("select Re_ID from Reskontro where Re_Type = 2")).toInt();

    TfrmReskontro2* form = Open();
    ASSERT_TRUE(form);
    Child<QCheckBox>(form, "cbOpenItemsOnly")->setChecked(false);
    Type(Child<QLineEdit>(form, "edKu_Id"), QStringLiteral("10002"));
    Child<QPushButton>(form, "btnRefresh")->click();
    TReskontroModel* m = form->model;
    ASSERT_EQ(m->qryReskontroPrKunde->RecordCount(), 1);
    // The payment, its own item, dragged onto invoice 5001 of the same customer.
    ASSERT_TRUE(m->qryReskontroPrKobling->Locate(QStringLiteral("re_kobling_re_id"), payment));
    ASSERT_TRUE(m->qryTransaksjon->Locate(QStringLiteral("Re_ID"), payment));
    // Dropped on the row of invoice 5001 of the same customer, then on the customer's row.
    EXPECT_TRUE(DropOnRow(form->viewTransaksjon, form->viewKobling, QStringLiteral("re_kobling_re_id"), 5001));
    EXPECT_EQ(Value(QStringLiteral("select Re_Kobling_Re_ID from Reskontro where Re_ID = %1").arg(payment)).toInt(), 5001);
    EXPECT_TRUE(DropOnRow(form->viewTransaksjon, form->viewPrKunde, QStringLiteral("re_ku_id"), 10002));
    EXPECT_EQ(Value(QStringLiteral("select Re_Kobling_Re_ID from Reskontro where Re_ID = %1").arg(payment)).toInt(), payment);

    // Onto an invoice of another customer: refused.
    EXPECT_EQ(Refusal([&] { m->Link(payment, 5002); }), QStringLiteral("Det er ikke lov å koble bilag %1 mot bilag 5002").arg(payment));

    // The due date of invoice 5001, not before its date.
    ASSERT_TRUE(m->qryReskontroPrKobling->Locate(QStringLiteral("re_kobling_re_id"), 5001));
    ASSERT_TRUE(m->qryTransaksjon->Locate(QStringLiteral("Re_ID"), 5001));
    WhenModalOf<TfrmEndreForfallsdato>([](TfrmEndreForfallsdato* d) {
        EXPECT_EQ(d->deForfallsdato->minimumDate(), QDate(2026, 12, 1));
        d->deForfallsdato->setDate(QDate(2027, 2, 1));
        d->btnOK->click();
    });
    form->actEndreForfallsdato->trigger();
    EXPECT_EQ(Value(QStringLiteral("select Or_Forfallsdato from Ordre where Or_Fakturanummer = 5001")).toDateTime(),
              QDateTime(QDate(2027, 2, 1), QTime(23, 59, 59)));
    EXPECT_EQ(m->qryReskontroPrKobling->FieldByName(QStringLiteral("re_kobling_re_id"))->AsInteger(), 5001);

    // A payment opens its batch with the line focused.
    ASSERT_TRUE(m->qryReskontroPrKobling->Locate(QStringLiteral("re_kobling_re_id"), payment));
    ASSERT_TRUE(m->qryTransaksjon->Locate(QStringLiteral("Re_ID"), payment));
    form->actAapneBilag->trigger();
    auto* batch = qobject_cast<TInnbetalingForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TInnbetalingForm"), ib));
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->MainDataSet()->FieldByName(QStringLiteral("Ib_Id"))->AsInteger(), ib);
}

TEST_F(ReskontroTest, TheSearchDialogFindsACustomerAndReturnsItOrATransaction)
{
    Invoice(5001, 10002, "1000.00", "50017");
    Invoice(5002, 10003, "500.00", "50025");
    TReskontroSokForm dialog;
    dialog.show();
    // Only the unpaid box: no criterion.
    dialog.cbKunUbetalte->setChecked(true);
    dialog.btnSok->click();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Du må fylle inn minst en søkeverdi"));
    Type(dialog.edKundenavn, QStringLiteral("Butikk"));
    Type(dialog.edKundenr, QStringLiteral("10003"));
    EXPECT_TRUE(dialog.edKundenavn->text().isEmpty());
    dialog.edKundenr->clear();
    Type(dialog.edFakturanr, QStringLiteral("5001"));
    dialog.btnSok->click();
    ASSERT_EQ(dialog.qryKunde->RecordCount(), 1) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialog.qryKunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger(), 10002);
    EXPECT_EQ(dialog.btnSok->text(), QStringLiteral("OK"));
    ASSERT_TRUE(dialog.frmReskontro);
    EXPECT_EQ(dialog.frmReskontro->model->qryReskontroPrKunde->RecordCount(), 1);
    // "Velg denne" with the item level in use does nothing; on the transaction level it
    // returns the transaction.
    QTest::mouseClick(dialog.frmReskontro->viewKobling->viewport(), Qt::LeftButton);
    dialog.btnVelgDenne->click();
    EXPECT_EQ(dialog.ReturnValue, -1);
    QTest::mouseClick(dialog.frmReskontro->viewTransaksjon->viewport(), Qt::LeftButton);
    dialog.btnVelgDenne->click();
    EXPECT_FALSE(dialog.ReturnedCustomer);
    EXPECT_EQ(dialog.ReturnValue, 5001);
    dialog.pmiVelgDenne->trigger();
    EXPECT_TRUE(dialog.ReturnedCustomer);
    EXPECT_EQ(dialog.ReturnValue, 10002);
}

TEST_F(ReskontroTest, APaymentLineIsFilledFromTheLedgerSearch)
{
    Invoice(5001, 10002, "1000.00", "50017");
    auto* form = qobject_cast<TInnbetalingForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TInnbetalingForm")));
    ASSERT_TRUE(form);
    form->model->Innbetaling->Insert();
    Choose(Child<QComboBox>(form, "cbIb_An_Id"), QStringLiteral("ADM"));
    form->model->EnsureSaved();
    WhenModalOf<TReskontroSokForm>([](TReskontroSokForm* dialog) {
        Type(dialog->edFakturanr, QStringLiteral("5001"));
        dialog->btnSok->click();
        QTest::mouseClick(dialog->frmReskontro->viewTransaksjon->viewport(), Qt::LeftButton);
        dialog->btnVelgDenne->click();
    });
    Child<QAction>(form, "mmiSokReskontro")->trigger();
    TDataSet* l = form->model->qryInnbetalinglinje;
    ASSERT_EQ(l->State(), TDataSetState::dsInsert);
    EXPECT_EQ(l->FieldByName(QStringLiteral("Il_KuFa_Id"))->AsInteger(), 5001);
    EXPECT_EQ(l->FieldByName(QStringLiteral("Il_Restbelop"))->AsCurrency(), TCurrency(1000));
}
