// The batch picking list printed through its layout: one line per article and warehouse with
// the summed quantity to pick, the article's shelves in the warehouse (racks of type 2 only)
// and the open orders under it; orders that are not open and delivered lines stay out.
#include "printjobtest.h"

#include "ostrel/documents/tordreutskriftform.h"
#include "ostrel/documents/tordreutskriftformrules.h"
#include "ostrel/documents/tqrsamleplukklisteform.h"

#include "core/report/reportpreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/ui/genericform.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Sets up two articles with known shelves and one customer whose only open orders are those a test
// adds, so the printed quantities can be worked out by hand.
class SamlePlukklisteTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        // Only the orders of the test are open for its customer.
        Sql(QStringLiteral("update Ordre set Or_Status = 1 where Or_Status = 0 and Or_Ku_ID = 10002"));
        // Shelves the articles already have are removed, as they would otherwise appear in the
        // printed list of places.
        Sql(QStringLiteral("delete from VareReol where Vr_Va_ID in ('100001', '100002')"));
        // T-Z99 is the only rack of type 1, there to be left out. Racks that already exist are
        // kept as they are.
        Sql(QStringLiteral("insert into Reoler (Ro_ID, Ro_Ik_Ku_ID, Ro_Ret_ID) values ('T-B07', 1000, 2), ('T-A01', 1000, 2), "
                           "('T-A10', 1000, 2), ('T-Z99', 1000, 1), ('T-A05', 1000, 2) on conflict do nothing"));
        // The shelves of 100001 are inserted out of order, B07 before A01 and A10, so that the
        // sorted text in the report is not just the order of insertion.
        Sql(QStringLiteral("insert into VareReol (Vr_Ro_ID, Vr_Ro_Ik_Ku_Id, Vr_Va_ID) values ('T-B07', 1000, '100001'), "
                           "('T-A01', 1000, '100001'), ('T-A10', 1000, '100001'), ('T-Z99', 1000, '100001'), "
                           "('T-A05', 1000, '100002')"));
    }
    // Fetches a single value as text. Names and addresses are read from the database this way, so
    // the expected report follows the base data.
    QString Line(const char* sql) { return Value(QString::fromLatin1(sql)).toString(); }
};

TEST_F(SamlePlukklisteTest, ArticlesWithTheirShelvesAndTheOpenOrdersThatNeedThem)
{
    for (int id : {900301, 900302, 900304})
        AddOrder(id, 0);
    AddOrder(900303, 1); // its picking list is printed
    // Delivered equals ordered on this line, so nothing is left to pick of 100002 for the order,
    // while its line for 100001 still counts.
    Sql(QStringLiteral("update Ordrelinje set Ol_Levert = Ol_Bestilt where Ol_Or_ID = 900304 and Ol_Va_ID = '100002'"));
    // A fixed date makes the printed 02.03.2026 predictable.
    Sql(QStringLiteral("update Ordre set Or_Dato = '2026-03-02' where Or_ID between 900301 and 900304"));

    std::unique_ptr<TQRSamlePlukklisteForm> report(CreateForm<TQRSamlePlukklisteForm>());
    // The selection is customers, warehouse and order types, and must be set before the data is
    // opened.
    report->SetSelection({10002}, 1000, {1, 2});
    report->OpenData();
    // One record per article, not per order: three open orders still give two.
    ASSERT_EQ(report->Ordre->RecordCount(), 2);
    const auto doc = report->Prepare();
    const QString text = doc.PageText(0);

    const QString lager = Line("select trim(ik.Ik_Avdelingsnummer::text) || ' ' || trim(k.Ku_Adresse1) from Internkunde ik "
                               "join Kunde k on k.Ku_ID = ik.Ik_Ku_ID where ik.Ik_Ku_ID = 1000");
    const QString kunde = QStringLiteral("10002 ") + Line("select Ku_Navn from Kunde where Ku_ID = 10002");
    const QString navn1 = Line("select Va_Navn from Vare where Va_ID = '100001'");
    const QString navn2 = Line("select Va_Navn from Vare where Va_ID = '100002'");
    const QString p1 = Line("select coalesce(Va_P_ID::text, '') from Vare where Va_ID = '100001'");
    const QString p2 = Line("select coalesce(Va_P_ID::text, '') from Vare where Va_ID = '100002'");

    EXPECT_TRUE(text.contains(QStringLiteral("Varenummer\nVarenavn\nPlukk lokasjon(er)\nAntall som skal plukkes\nProduktnr.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Fra lager:\n") + lager)) << text.toStdString();
    // The first article lies first on the shelves; its three orders pick 3 each.
    const QString article1 = QStringLiteral("100001\n%1\nT-A01, T-A10, T-B07\n9\n%2").arg(navn1, p1);
    const QString orders1 = QStringLiteral("Ordrenr.\nOrdredato\nKunde\nAntall\n900301\n02.03.2026\n%1\n3\n"
                                           "900302\n02.03.2026\n%1\n3\n900304\n02.03.2026\n%1\n3\n")
                                .arg(kunde);
    EXPECT_TRUE(text.contains(article1 + u'\n' + orders1)) << text.toStdString();
    // The second: the delivered line of 900304 and the order already picked are left out.
    const QString article2 = QStringLiteral("100002\n%1\nT-A05\n2\n%2\nOrdrenr.\nOrdredato\nKunde\nAntall\n"
                                            "900301\n02.03.2026\n%3\n1\n900302\n02.03.2026\n%3\n1\n")
                                 .arg(navn2, p2, kunde);
    EXPECT_TRUE(text.contains(article2)) << text.toStdString();
    EXPECT_LT(text.indexOf(article1), text.indexOf(article2));
    EXPECT_FALSE(text.contains(QStringLiteral("900303")));
    EXPECT_FALSE(text.contains(QStringLiteral("T-Z99")));
    // The total covers both articles: 9 of the first and 2 of the second.
    EXPECT_TRUE(text.contains(QStringLiteral("Totalt antall:\n11"))) << text.toStdString();

    // Ordinary orders only (the default) and another customer's selection find nothing here.
    Sql(QStringLiteral("update Ordre set Or_Ordretype = 2 where Or_ID = 900302"));
    // An empty list of types means ordinary orders. With 900302 now of type 2, two orders of 3
    // remain, which makes 6.
    report->SetSelection({10002}, 1000, {});
    report->OpenData();
    report->Ordre->First();
    EXPECT_EQ(report->Ordre->FieldByName(QStringLiteral("PlukkeAntall"))->AsInteger(), 6);
    report->SetSelection({99999999}, 1000, {1, 2});
    report->OpenData();
    EXPECT_TRUE(report->Ordre->IsEmpty());
}

// Two outputs are told apart here: the batch list goes to the default printer, counted in printed,
// and the ordinary picking lists are collected in Printed.
TEST_F(SamlePlukklisteTest, ThePickingListJobAlsoPrintsTheBatchListWhenAsked)
{
    AddForm(QStringLiteral("OPL"), kLayout);
    // All other open orders are closed first, so that exactly one picking list can come out of the
    // job.
    Sql(QStringLiteral("update Ordre set Or_Status = 1 where Or_Status = 0"));
    AddOrder(900311, 0);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("samle.pdf"));
    using ostrel::report::DefaultPrinter;
    const ostrel::report::TPrinterSetup keep = DefaultPrinter();
    int printed = 0;
    // Sends the batch list to a file and accepts at once, so no printer is needed. The guard puts
    // the shared setup back afterwards.
    DefaultPrinter() = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        ++printed;
        return true;
    };
    const auto restore = qScopeGuard([&] { DefaultPrinter() = keep; });
    auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
    d->Execute(nullptr, false);
    d->cbPrint->click();
    // The order of the steps matters: the job is chosen first, then how its orders are selected,
    // and only then is the batch list's box checked for being enabled and ticked.
    d->SetJobIndex(jobPlukkliste);
    d->rbPlukklisteEtAntallOrdrer->click();
    EXPECT_TRUE(d->PlukklisteSamleCheckBox->isEnabled());
    d->PlukklisteSamleCheckBox->setChecked(true);
    d->cbPlukklisteKunInternett->setChecked(false);
    Choose(d->lcPlukkListeLager, 1000);
    d->Button1->click();
    EXPECT_EQ(printed, 1);
    EXPECT_GT(QFileInfo(file).size(), 0);
    EXPECT_EQ(Printed.size(), 1); // the order's own picking list

    // Without it only the picking lists print.
    Sql(QStringLiteral("update Ordre set Or_Status = 0 where Or_ID = 900311"));
    d->PlukklisteSamleCheckBox->setChecked(false);
    d->Button1->click();
    // The count runs over both clicks, so staying at 1 means that the second one printed no batch
    // list.
    EXPECT_EQ(printed, 1);
}

} // namespace
