// The purchase road walked from the demo shop as a plain user: a sales order's line bought in
// through "Bestill...", a line added to the purchase order, the order printed (sent, with its
// PDF in the order's archive), the goods received and controlled with the rate confirmed, the
// stock up by what was controlled, and the order set to "Levert". The seams: the purchase
// order's lines point back at the sales order's, the printed order has its document, the
// stock moved once per controlled receipt line, and delivered = controlled = stock moved.
#include "ostrel/orders/orderpurchaselinks.h"
#include "ostrel/orders/registerwindows.h"
#include "ostrel/orders/tordreform.h"
#include "ostrel/orders/ordermodel.h"
#include "ostrel/purchasing/bestillingmodel.h"
#include "ostrel/purchasing/registerwindows.h"
#include "ostrel/purchasing/tbestillingform.h"
#include "ostrel/purchasing/tframottaksregistrering.h"
#include "ostrel/purchasing/tfrmlagbestfraordredlg.h"
#include "ostrel/purchasing/tvelgbestillingsrapportform.h"

#include "core/dataset.h"
#include "core/report/reportpreview.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"
#include "core/ui/nyvalutakurs.h"
#include "core/ui/recordpagehost.h"
#include "../support/plainuserwindowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sales order 1 of the demo shop: its second line, 1 "Pledd ull" of Svensk Design AB.
constexpr int kSalgsordre = 1;
constexpr int kSalgslinje = 2;

class PurchaseRoad : public TPlainUserWindowTest {
protected:
    void BeforeConnect() override
    {
        // As an administrator sets up the shop: the folder of the document archive.
        Sql(QStringLiteral("update Innstillinger set In_DokumentSti = :Arkiv"), {{QStringLiteral("Arkiv"), FArchive.path()}});
    }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::orders::registerWindows();
        ostrel::purchasing::registerWindows();
        FPrinter = ostrel::report::DefaultPrinter();
        ostrel::report::DefaultPrinter() = [this](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(FOut.filePath(QStringLiteral("skriver.pdf")));
            return true;
        };
    }
    void TearDown() override
    {
        ostrel::report::DefaultPrinter() = FPrinter;
        TPlainUserWindowTest::TearDown();
    }
    double Stock(const QString& vaId)
    {
        return Value(QStringLiteral("select coalesce(sum(Bh_Antall), 0)::float8 from Beholdning where Bh_Va_ID = :Va and Bh_Ik_Ku_ID = 1000"),
                     {{QStringLiteral("Va"), vaId}})
            .toDouble();
    }
    QTemporaryDir FArchive, FOut;
    ostrel::report::TPrinterSetup FPrinter;
};

TEST_F(PurchaseRoad, FromSalesOrderToGoodsInStock)
{
    const double pleddFor = Stock(QStringLiteral("100010")), naturhvitFor = Stock(QStringLiteral("120001"));

    // 1. The sales order's line is bought in.
    auto* ordre = qobject_cast<TOrdreForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), kSalgsordre));
    ASSERT_TRUE(ordre);
    ASSERT_TRUE(ordre->model->Ordrelinje->Locate(QStringLiteral("Ol_ID"), kSalgslinje));
    QList<int> laget;
    WhenModalOf<TfrmLagBestFraOrdreDlg>([&laget](TfrmLagBestFraOrdreDlg* dlg) {
        dlg->btnBestill->click();
        laget = dlg->VendorOrdersCreated();
        dlg->btnLukk->click();
    });
    ordre->PurchaseLinks->actiBestill->trigger();
    Settle();
    ASSERT_EQ(laget.size(), 1) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    const int be = laget.first();
    const QVariantHash b{{QStringLiteral("Be"), be}};
    EXPECT_EQ(Value(QStringLiteral("select Be_Le_ID || ' ' || Be_Ik_Ku_ID || ' ' || Be_Status from Bestilling where Be_ID = :Be"), b).toString(),
              QStringLiteral("2 1000 0")) << "Svensk Design AB, into the main warehouse the sales order did not name";
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Bl_Va_ID || '#' || Bl_Ol_Id, ',') from Bestillingslinje where Bl_Be_ID = :Be"), b).toString(),
              QStringLiteral("100010#2")) << "the purchase line points back at the sales line";

    // 2. The purchase order gets a line of its own and is saved.
    auto* bestilling = qobject_cast<TBestillingForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TBestillingForm"), be));
    ASSERT_TRUE(bestilling);
    TDataSet* linjer = bestilling->model->Bestillingslinje;
    linjer->Append();
    linjer->FieldByName(QStringLiteral("BL_Va_ID"))->SetValue(QStringLiteral("120001"));
    linjer->FieldByName(QStringLiteral("BL_Bestilt"))->SetValue(6);
    ASSERT_NO_THROW(linjer->Post()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_NO_THROW(bestilling->MainDataSet()->Post()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinje where Bl_Be_ID = :Be"), b).toInt(), 2)
        << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();

    // 3. Printed: the order is sent (date and status 1, the lines following) and its PDF is
    //    filed in the order's archive.
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    WhenModalOf<TVelgBestillingsrapportForm>([](TVelgBestillingsrapportForm* d) {
        d->cbPreview->setChecked(false);
        d->cbLagrePdf->setChecked(true);
        d->btnSkrivUt->click();
    });
    ASSERT_NO_THROW(bestilling->Print()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    Settle();
    EXPECT_EQ(Value(QStringLiteral("select Be_Status || ' ' || (Be_Dato::date = current_date) from Bestilling where Be_ID = :Be"), b).toString(),
              QStringLiteral("1 true"));
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Bl_Status::text, '') from Bestillingslinje where Bl_Be_ID = :Be"), b).toString(),
              QStringLiteral("11"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from DokumentEier e join Objekt o on o.Ob_ID = e.De_Ob_ID "
                                   "where o.Ob_Navn = 'Bestilling' and e.De_Id = :Be"),
                    b)
                  .toInt(),
              1)
        << "the printed order has its document";

    // 4. The goods arrive: a receipt of the ordered quantities, counted at control with the
    //    rate confirmed, then controlled.
    Child<QTabWidget>(bestilling, "pcBunn")->setCurrentWidget(Child<QWidget>(bestilling, "tsMottak"));
    Settle();
    auto* mottak = qobject_cast<TfraMottaksregistrering*>(bestilling->BottomPages->Frame(QStringLiteral("tsMottak")));
    ASSERT_TRUE(mottak);
    QTest::mouseClick(mottak->btnNyttMottak, Qt::LeftButton);
    ASSERT_GT(mottak->CurrentMk_ID(), 0) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    (*Boxes)->Answers = {TModalResult::mrYes};
    mottak->actKopierBestilt->trigger();
    Choose(mottak->cbStatus, 1);
    WhenModalOf<TfrmNyValutaKurs>([](TfrmNyValutaKurs* dialog) { QTest::mouseClick(dialog->btnOK, Qt::LeftButton); });
    (*Boxes)->Answers = {TModalResult::mrYes};
    mottak->actKopierMottatt->trigger();
    Choose(mottak->cbStatus, 2);
    bestilling->MainDataSet()->CheckBrowseMode();
    const QVariantHash mk{{QStringLiteral("Mk"), mottak->CurrentMk_ID()}};
    EXPECT_EQ(Value(QStringLiteral("select Mk_Status from MottaksKontroll where Mk_ID = :Mk"), mk).toInt(), 2)
        << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinjedetalj where Bld_Mk_ID = :Mk and Bld_Kurs is not null"), mk).toInt(), 2)
        << "every counted line carries the confirmed rate";

    // The seams: delivered = controlled, and the stock moved by exactly that, once.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(l.Bl_Va_ID || '=' || l.Bl_Levert::int, ',' order by l.Bl_Va_ID) "
                                   "from Bestillingslinje l where l.Bl_Be_ID = :Be"),
                    b)
                  .toString(),
              QStringLiteral("100010=1,120001=6"));
    EXPECT_EQ(Value(QStringLiteral("select coalesce(sum(d.Bld_Antall), 0)::int from Bestillingslinjedetalj d where d.Bld_Mk_ID = :Mk"), mk).toInt(), 7);
    EXPECT_EQ(Stock(QStringLiteral("100010")), pleddFor + 1);
    EXPECT_EQ(Stock(QStringLiteral("120001")), naturhvitFor + 6);

    // 5. Everything has come: the order is set to "Levert".
    bestilling->model->Bestilling->Edit();
    Choose(bestilling->findChild<QComboBox*>(QStringLiteral("cbStatus")), 3);
    bestilling->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Be_Status from Bestilling where Be_ID = :Be"), b).toInt(), 3)
        << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
