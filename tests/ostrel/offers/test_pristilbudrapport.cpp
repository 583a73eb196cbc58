// The offer reports, as a plain user, chosen in their dialog: the advertising form and the
// purchase list pinned by the text of their PDF, the price changes the tills will see only
// where a department has the article in stock, the sales statistics and sales per seller,
// and the refusals the dialog tells.
#include "offersfixture.h"

#include "ostrel/offers/tfrmpristilbudbestillingqr.h"
#include "ostrel/offers/tpristilbudform.h"
#include "ostrel/offers/tpristilbudrapportform.h"
#include "ostrel/offers/tqrannonseinfoform.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/report/genericqr.h"
#include "core/report/reportpreview.h"
#include "core/ui/applicationcontext.h"

#include "../../core/report/referencefiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QGroupBox>
#include <QRadioButton>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Every test starts with offer 980, two lines at the prices 150 and 0, and reaches the reports
// through Dialog, which picks a report by its row in the list. The rows used are 0 for the
// advertising form, 1 for price changes, 2 for sales statistics, 3 for the purchase list and 4 for
// sales per seller, so reordering that list breaks the tests.
class PristilbudRapportTest : public OffersTest {
protected:
    void SetUp() override
    {
        OffersTest::SetUp();
        Offer(980, 2);
        // The period ends at the last second of 8 March, so a sale dated 9 March falls outside it.
        // The report titles print these same dates.
        Sql(QStringLiteral("update Pristilbud set Pr_Navn = 'Vårkampanje', Pr_FraDato = '2026-03-02', "
                           "Pr_TilDato = '2026-03-08 23:59:59', Pr_Info = 'Puter og pledd' where Pr_Id = 980"));
        Sql(QStringLiteral("insert into PristilbudInternkunde values (980, 1001)"));
        Line(980, "100001", 150);
        // The zero price is deliberate: it exercises the margin calculation where the offer price
        // would otherwise be a zero divisor.
        Line(980, "100010", 0);
        Sql(QStringLiteral("update Pristilbudlinje set PL_Plakat1 = 1, PL_BestillAntallForslag = 12, Pl_KostPris = 90 "
                           "where Pl_Pr_Id = 980 and Pl_Va_Id = '100001'"));
        Sql(QStringLiteral("insert into PristilbudAnnonse values (980, 'Uke 10 og 11', '2026-02-20', '1/2 side', 1, 'Aftenposten')"));
        // Both aliases carry the name EAN13, but one has 13 digits and the other 8, so it is the
        // length and not the name that decides whether a barcode is expected.
        Sql(QStringLiteral("insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('7038010012341', '100001', 'EAN13'), "
                           "('70380100', '100010', 'EAN13')"));
    }
    // The dialog over the offer's window with report row chosen and its options set by set.
    std::unique_ptr<TPristilbudRapportForm> Dialog(int row)
    {
        // The window is located by form name and offer number, so the offer must already be in the
        // database. The check below is an EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        auto* form = qobject_cast<TPristilbudForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TPristilbudForm"), 980));
        EXPECT_TRUE(form);
        std::unique_ptr<TPristilbudRapportForm> d(CreateForm<TPristilbudRapportForm>(form));
        d->SetOffer(980);
        d->lbRapporter->setCurrentRow(row);
        return d;
    }
    // The report's PDF as text, without the time it was printed.
    static QString PdfText(TGenericQRForm* report)
    {
        // The folder and the PDF in it vanish when the function returns, so the text has to be
        // read out before then.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("rapport.pdf"));
        report->Prepare().SaveToPdf(pdf);
        QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                             pdf, QStringLiteral("-")});
        // The print time differs on each run and would never match a stored reference. The pattern
        // takes digits, dots, colons and blanks only, so the line break after the time stays in
        // the text.
        return text.remove(QRegularExpression(QStringLiteral("Utskrevet den [0-9.: ]+")));
    }
    // Gives the message of the exception MakeReport throws, or an empty string when a report was
    // made after all, so an unexpected acceptance shows up as a failed comparison.
    static QString Refusal(TPristilbudRapportForm* d)
    {
        try {
            // The caller owns what MakeReport returns, so a report that was not refused is deleted
            // at once.
            delete d->MakeReport();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
};

} // namespace

TEST_F(PristilbudRapportTest, TheAdvertisingFormAsPrinted)
{
    auto d = Dialog(0);
    // The dialog is never shown here, and isVisible would then be false for both groups.
    // isVisibleTo asks whether the group would show if the dialog did.
    EXPECT_TRUE(d->gbAnnonseinfo->isVisibleTo(d.get()));
    EXPECT_FALSE(d->gbBestilling->isVisibleTo(d.get()));
    d->cbVisBilde->setChecked(false);
    Choose(d->cbDGPriskategori, 1);
    std::unique_ptr<TGenericQRForm> report(d->MakeReport());
    // CompareText gives an empty string on a match. Comparing it with "" as a std::string makes
    // the test print the difference readably.
    EXPECT_EQ(CompareText(QStringLiteral("pristilbudrapport/annonseinfo_980.txt"), PdfText(report.get())).toStdString(), "");
    // The margin against the category with VAT: 150 against 399/1.25; an offer price of 0
    // divides by 1; only a 12 or 13 digit EAN has a barcode.
    auto* annonse = qobject_cast<TQRAnnonseInfoForm*>(report.get());
    ASSERT_TRUE(annonse);
    // The margin is read from the report's own dataset, since the sums are easier to pin there
    // than in the printed text. First rewinds it wherever printing left the cursor.
    TDataSet* l = annonse->qryLinjer;
    QStringList lines;
    for (l->First(); !l->Eof(); l->Next())
        lines << l->FieldByName(QStringLiteral("Pl_Va_Id"))->AsString() + QLatin1Char('=') + l->FieldByName(QStringLiteral("DG"))->AsString()
                     + (l->FieldByName(QStringLiteral("Strekkode"))->IsNull() ? QStringLiteral(" -") : QStringLiteral(" ean"));
    // 399/1.25 is 319.20, and (150 - 319.20) / 150 gives -112.80 percent. For the zero price the
    // divisor is 1, so -99920.00 corresponds to a category price of 999.20 without VAT.
    EXPECT_EQ(lines.join(QLatin1Char(' ')), QStringLiteral("100001=-112.80 ean 100010=-99920.00 -"));

    // The article's picture under the picture folder prints when pictures are shown; an
    // article whose file is missing prints none.
    QTemporaryDir dir;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("pute.png"))));
    Sql(QStringLiteral("update Innstillinger set In_BildeSti = :Sti, In_BildeStiErKomplett = 1"),
        {{QStringLiteral("Sti"), dir.path() + QLatin1Char('/')}});
    // Only pute.png was written to the folder; borte.png is registered for 100010 but has no file.
    Sql(QStringLiteral("insert into Varebilde (Vbl_Id, Vbl_FilNavn) values (501, 'pute.png'), (502, 'borte.png')"));
    Sql(QStringLiteral("insert into VareVarebilde values ('100001', 501), ('100010', 502)"));
    const auto images = [&](bool shown) {
        d->cbVisBilde->setChecked(shown);
        const std::unique_ptr<TGenericQRForm> r(d->MakeReport());
        return int(r->Prepare().Images.size());
    };
    // The difference cancels out other images the report may hold. Of the two registered pictures
    // one exists, so 2 would mean the missing file was counted and 0 that none was printed.
    EXPECT_EQ(images(true) - images(false), 1);
}

TEST_F(PristilbudRapportTest, ThePurchaseListNeedsItsCategoryAndSupplierAndGroupsBySupplier)
{
    auto d = Dialog(3);
    // The refusals come one at a time: the category is asked for first, and only once it is chosen
    // does the missing supplier stop the same dialog.
    EXPECT_EQ(Refusal(d.get()), QStringLiteral("Du må velge en priskategori"));
    Choose(d->cbKostpris, 2);
    EXPECT_EQ(Refusal(d.get()), QStringLiteral("Du må velge en leverandør for varer som ikke er på utelager."));
    Choose(d->cbLeverandor, 1000);
    // 100010 is on external stock: its own supplier; 100001 comes from the chosen department.
    Sql(QStringLiteral("update Vare set Va_EksternLager = 1 where Va_ID = '100010'"));
    std::unique_ptr<TGenericQRForm> report(d->MakeReport());
    EXPECT_EQ(CompareText(QStringLiteral("pristilbudrapport/bestilling_980.txt"), PdfText(report.get())).toStdString(), "");
    EXPECT_EQ(report->Prepare().PageCount(), 2);
}

TEST_F(PristilbudRapportTest, PriceChangesOnlyWhereADepartmentHasStock)
{
    Sql(QStringLiteral("update Internkunde set Ik_ModemTelefon = '22000000', Ik_Kt_Id = 1 where Ik_Ku_ID = 1000"));
    Sql(QStringLiteral("update Internkunde set Ik_Kt_Id = 4 where Ik_Ku_ID = 1001"));
    // Existing stock is cleared first, so the three rows inserted next are the whole stock of
    // these articles.
    Sql(QStringLiteral("delete from Beholdning where Bh_Va_Id in ('100001', '100010')"));
    // Department 1000 has a row for 100010 with quantity 0, which must count as no stock just as a
    // missing row does.
    Sql(QStringLiteral("insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('100001', 1000, 3), ('100010', 1000, 0), "
                       "('100010', 1001, 2)"));
    auto d = Dialog(1);
    EXPECT_EQ(Refusal(d.get()), QStringLiteral("Du må velge en priskategori"));
    Choose(d->cbForPris, 2);
    std::unique_ptr<TGenericQRForm> report(d->MakeReport());
    EXPECT_EQ(report->Title(), QStringLiteral("Prisendring på kasse fra 02.03.26"));
    const QString text = report->Prepare().PageText(0);
    // 199 down to 150 is 25 %; the department without stock of 100010 does not list it.
    EXPECT_TRUE(text.contains(QStringLiteral("1  Ostrel Oslo\n11 Puter\n100001\nPute lin grå\n199,00\n150,00\n25")))
        << text.toStdString();
    // One occurrence means that the zero quantity in department 1000 kept the article out there,
    // while the 2 in department 1001 brought it in.
    EXPECT_EQ(text.count(QStringLiteral("100010")), 1) << text.toStdString();
    EXPECT_TRUE(text.indexOf(QStringLiteral("100010")) > text.indexOf(QStringLiteral("2  Ostrel nettbutikk")));
}

TEST_F(PristilbudRapportTest, SalesStatisticsAndSalesPerSeller)
{
    // The daily sales feed the statistics, and the receipts feed the report per seller. Of the
    // receipts, 9001 sells 2 without discount and 9002 sells 1 with discount; 9003 drops out on
    // its status and 9004 on its training settlement.
    Run(QStringLiteral(R"(
      insert into PosSalgDag (Psd_Ik_Ku_Id, Psd_Va_Id, Psd_Dato, Psd_Antall, Psd_OmsInklMva, Psd_OmsEksMva, Psd_DB) values
        (1000, '100001', '2026-03-03', 4, 600, 480, 120), (1001, '100001', '2026-03-04', 1, 150, 120, 30),
        (1000, '100010', '2026-03-05', 6, 60, 48, 12), (1000, '100001', '2026-03-09', 9, 900, 720, 200);
      insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Tidspunkt, Pos_Op_Type) values
        (1, 1000, '1', '2026-03-03 20:00', 'NORMAL'), (2, 1000, '1', '2026-03-04 20:00', 'TRENING');
      insert into Posordre (Pos_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Op_Id, Pos_Or_Ika_Id, Pos_Or_Tidspunkt, Pos_Or_Status) values
        (9001, 1000, '1', 1, '1', '2026-03-03 12:00', 0), (9002, 1000, '1', 1, '1', '2026-03-03 13:00', 0),
        (9003, 1000, '1', 1, '1', '2026-03-03 14:00', 1), (9004, 1000, '1', 2, '1', '2026-03-04 12:00', 0);
      insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt) values
        (9001, 1, '100001', 2, 150, 0), (9002, 1, '100001', 1, 150, 10), (9003, 1, '100001', 5, 150, 0),
        (9004, 1, '100001', 7, 150, 0);)"));
    auto d = Dialog(2);
    // By quantity 100010 comes first with 6 against 4, although it sold for only 60 against 600,
    // so the order tells the two sortings apart.
    d->rbSortAntall->setChecked(true);
    std::unique_ptr<TGenericQRForm> report(d->MakeReport());
    EXPECT_EQ(report->Title(), QStringLiteral("Tilbud 980 (02.03.26-08.03.26)"));
    QString text = report->Prepare().PageText(0);
    // Per department, most sold first, with the department's total; the day after is out.
    EXPECT_TRUE(text.contains(QStringLiteral("1  Ostrel Oslo\n100010\nPledd ull\n60,00\n6\n12,00\n25,0"))) << text.toStdString();
    // 600 + 60, 4 + 6 and 120 + 12. The 9 pieces of 9 March would have shown up here.
    EXPECT_TRUE(text.contains(QStringLiteral("Avdelingstotal:\n660,00\n10\n132,00"))) << text.toStdString();
    // Department 1001 adds 150, 1 and 30 to the total above.
    EXPECT_TRUE(text.contains(QStringLiteral("TOTALT\n810,00\n11\n162,00"))) << text.toStdString();

    // Per seller: receipts of status 0 in normal settlements; undiscounted lines only when asked.
    d = Dialog(4);
    // Receipts 9001 and 9002 give 2 + 1 = 3, and leaving out the discounted line gives 2. The note
    // about discounts must appear in the second pass only.
    for (const auto& [undiscounted, sold] : {std::pair{false, "Solgt: 3"}, std::pair{true, "Solgt: 2"}}) {
        d->cbKunUtenRabatt->setChecked(undiscounted);
        report.reset(d->MakeReport());
        text = report->Prepare().PageText(0);
        EXPECT_TRUE(text.contains(QLatin1String(sold))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("(Kun linjer uten rabatt er med i beregningen)")), undiscounted);
    }
    // The text is still that of the last pass, with undiscounted lines only.
    EXPECT_TRUE(text.contains(QStringLiteral("Pristilbud 980, salgsperiode: 02.03.26-08.03.26"))) << text.toStdString();

    // A permanent offer has no sales statistics.
    Sql(QStringLiteral("update Pristilbud set Pr_Permanent = 1 where Pr_Id = 980"));
    // The temporary dialog lives until the end of the full expression, so the raw pointer stays
    // valid throughout Refusal.
    EXPECT_EQ(Refusal(Dialog(2).get()), QStringLiteral("Denne rapporten kan kun kjøres på pristilbud som ikke er av permanent art"));
}

TEST_F(PristilbudRapportTest, CampaignUpdatesAskFirst)
{
    // 100002 is not on the offer and starts without the campaign flag, so it shows that the
    // buttons leave other articles alone.
    Sql(QStringLiteral("update Vare set Va_Kampanje = case when Va_ID in ('100001', '100010') then 1 else 0 end, "
                       "Va_SendTilButikkKasser = 0 where Va_ID in ('100001', '100002', '100010')"));
    auto d = Dialog(0);
    // Each article is given as its number, then the campaign flag and the send flag, so 100001:10
    // is in campaign but not marked for sending. Ordering inside string_agg keeps the text stable.
    const auto flags = [this] {
        return Value(QStringLiteral("select string_agg(Va_ID || ':' || Va_Kampanje || Va_SendTilButikkKasser, ' ' order by Va_ID) "
                                    "from Vare where Va_ID in ('100001', '100002', '100010')"))
            .toString();
    };
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    // The answers are used in turn: No to the first click must leave the flags untouched, Yes to
    // the second sets the send flag.
    d->btnSendTilKassePaa->click();
    EXPECT_EQ(flags(), QStringLiteral("100001:10 100002:00 100010:10"));
    d->btnSendTilKassePaa->click();
    EXPECT_EQ(flags(), QStringLiteral("100001:11 100002:00 100010:11"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    d->btnKampanjeAv->click();
    // Ending the campaign clears the first flag, while the send flag stays set.
    EXPECT_EQ(flags(), QStringLiteral("100001:01 100002:00 100010:01"));
}

TEST_F(PristilbudRapportTest, TheWindowsPrintRunsTheChosenReportOnThePrinter)
{
    auto* form = qobject_cast<TPristilbudForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TPristilbudForm"), 980));
    ASSERT_TRUE(form);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bestilling.pdf"));
    using ostrel::report::DefaultPrinter;
    // The printer setup is shared by the whole program, so it is kept and put back. The
    // replacement also captures a local file name by reference and must not outlive this test.
    const ostrel::report::TPrinterSetup keep = DefaultPrinter();
    DefaultPrinter() = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    };
    // Since -1 is no row, the later check for 0 proves both that the dialog opened on its first
    // report and that the handler ran at all.
    int firstRow = -1;
    // The handler has to be registered before Print, which opens the dialog it operates.
    WhenModalOf<TPristilbudRapportForm>([&](TPristilbudRapportForm* d) {
        firstRow = d->lbRapporter->currentRow();
        d->lbRapporter->setCurrentRow(3);
        Choose(d->cbKostpris, 2);
        Choose(d->cbLeverandor, 1000);
        d->cbForhandsvisning->setChecked(false);
        d->btnStart->click();
        d->btnAvbryt->click();
    });
    form->Print();
    // Settling comes before the old printer setup is restored, so work still pending meets the PDF
    // setup.
    Settle();
    DefaultPrinter() = keep;
    EXPECT_EQ(firstRow, 0);
    // Anything the dialog refused or reported would have left a text in the message boxes.
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Bestilling av varer på tilbud"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pute lin grå")));
}
