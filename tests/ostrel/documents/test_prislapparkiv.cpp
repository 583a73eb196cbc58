// The price-label archive and the labels queued from a purchase order, as a plain user works
// them: the label data of an article and of a purchase order's articles with the captions the
// first row gives, the stored price file shown or missing, the file filed in a document
// archive, the frame on the article window's page, and the queue dialog's quantities, its
// filter and its sum.
#include "pricelabeltest.h"

#include "ostrel/articles/registerwindows.h"
#include "ostrel/articles/tvareform.h"
#include "ostrel/documents/pdfview.h"
#include "ostrel/documents/registerwindows.h"
#include "ostrel/documents/tfraprislapparkiv.h"
#include "ostrel/documents/tfrmprislapp.h"
#include "ostrel/documents/tprislappfrabestillingdlg.h"

#include "archive/documentinfo.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/pricelabelinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/shellservice.h"
#include "../../support/shellstandin.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class PrislappArkivTest : public PriceLabelTest {
protected:
    void SetUp() override
    {
        PriceLabelTest::SetUp();
        LabelArticle(2, QStringLiteral("TP92"));
        // Two model numbers, the SEK category's calculation with its currency price, and a
        // purchase order of both articles with a calculation of its own.
        Sql(QStringLiteral(R"(
          insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('M-9', '100001', 'Modellnr'), ('M-2', '100001', 'Modellnr');
          insert into Priskalkyle (Psk_Vpk_Id, Psk_Pi_Id, Psk_KalkylePris, Psk_KalkyleValutaPris) values (99201, 3, 2000, 250);
          insert into Bestilling (Be_ID, Be_Le_ID) values (99501, 99077);
          insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Levert) values
            (995011, 99501, '100002', 4, 0), (995012, 99501, '100001', 5, 3), (995013, 99501, '100001', 0, 2);
          insert into VarePrisKalkyle2 (Vpk_Id, Vpk_Va_ID, Vpk_Navn, Vpk_Be_ID) values (99202, '100002', 'Bestilling', 99501);
          insert into Priskalkyle (Psk_Vpk_Id, Psk_Pi_Id, Psk_KalkylePris) values (99202, 2, 149);)"));
        LabelSettings(QStringLiteral("In_VareAliasKolonneNavn = 'Modellnr'"));
    }
    // A stored price file of one blank page.
    QString StorePriceFile(const QString& vaId)
    {
        QDir().mkpath(FFiles.path() + QStringLiteral("/Prislapper"));
        const QString file = FFiles.path() + QStringLiteral("/Prislapper/") + vaId + QStringLiteral(".pdf");
        QPdfWriter writer(file);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 400, 200), Qt::black);
        return file;
    }
    static QString Cell(TfraPrislappArkiv& f, const char* field)
    {
        return f.qryPrislappArkiv->FieldByName(QString::fromLatin1(field))->AsString();
    }
    static QString Caption(TfraPrislappArkiv& f, const char* field)
    {
        return f.viewPrislapp->ColumnByFieldName(QString::fromLatin1(field))->Caption();
    }
    QStringList Descriptions(TfrmDocumentInfo& info)
    {
        info.Requery();
        QStringList texts;
        for (info.qryDokument->First(); !info.qryDokument->Eof(); info.qryDokument->Next())
            texts << info.qryDokument->FieldByName(QStringLiteral("D_Beskrivelse"))->AsString();
        return texts;
    }
};

TEST_F(PrislappArkivTest, AnArticlesRowShowsItsLabelDataUnderTheFirstRowsCaptions)
{
    std::unique_ptr<TfraPrislappArkiv> f(CreateFrame<TfraPrislappArkiv>());
    f->SetVa_ID(QStringLiteral("100001"));
    f->Execute();
    ASSERT_EQ(f->qryPrislappArkiv->RecordCount(), 1);
    // Base texts (the frame asks for no language), the lowest alias of the settings' name, the
    // calculation not yet activated; the SEK category's currency prices, the NOK category's own
    // (it names its currency, and its calculation has no currency price).
    const QStringList row{Cell(*f, "va_id"),           Cell(*f, "p_navn"),          Cell(*f, "EAN13"), Cell(*f, "Alt_Vr_ID"),
                          Cell(*f, "Pris1"),           Cell(*f, "Pris3"),           Cell(*f, "PS_Kalkylepris2"),
                          Cell(*f, "PS_Kalkylepris3"), Cell(*f, "Farge"),           Cell(*f, "Storrelse"), Cell(*f, "Beskrivelse")};
    EXPECT_EQ(row, (QStringList{QStringLiteral("100001"), QStringLiteral("Pute lin"), QStringLiteral("7012345678915"), QStringLiteral("M-2"),
                                QStringLiteral("399"), QStringLiteral("215"), QStringLiteral("1234.5"), QStringLiteral("250"),
                                QStringLiteral("Grå"), QStringLiteral("M"), QStringLiteral("Vaskbar")}));
    const QStringList captions{Caption(*f, "va_id"), Caption(*f, "Alt_Vr_ID"), Caption(*f, "Pris1"), Caption(*f, "Pris3"),
                               Caption(*f, "PS_Kalkylepris3"), Caption(*f, "Storrelse")};
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Varenummer"), QStringLiteral("Modellnr"), QStringLiteral("NOK"), QStringLiteral("SEK"),
                                     QStringLiteral("SEK"), QStringLiteral("Størrelse")}));
    EXPECT_EQ(f->viewPrislapp->ColumnByFieldName(QStringLiteral("PS_Kalkylepris"))->Band(), QStringLiteral("Kalkyler"));

    // Without the alias setting the alias column says so.
    Sql(QStringLiteral("update Innstillinger set In_VareAliasKolonneNavn = null"));
    f->Execute();
    EXPECT_EQ(Caption(*f, "Alt_Vr_ID"), QStringLiteral("<N/A>"));
    EXPECT_TRUE(Cell(*f, "Alt_Vr_ID").isEmpty());
}

TEST_F(PrislappArkivTest, TheStoredFileIsShownOpenedAndFiledOrItsAbsenceTold)
{
    std::unique_ptr<TfraPrislappArkiv> f(CreateFrame<TfraPrislappArkiv>());
    f->SetVa_ID(QStringLiteral("100001"));
    f->Execute();
    ASSERT_TRUE(f->pdfViewer);
    EXPECT_TRUE(f->pdfViewer->isHidden());
    EXPECT_FALSE(f->lblPrisfilMangler->isHidden());
    EXPECT_EQ(f->lblPrisfilMangler->text(), QStringLiteral("Prisfil mangler!"));
    // Nothing to open or file: the list stays as it was, nothing is opened.
    f->actApnePrislappfil->trigger();
    f->actLagreIDokumentarkiv->trigger();
    EXPECT_TRUE(Opened.isEmpty());

    const QString file = StorePriceFile(QStringLiteral("100001"));
    f->Execute();
    EXPECT_EQ(f->PreviewFileName(), file);
    EXPECT_FALSE(f->pdfViewer->isHidden());
    EXPECT_TRUE(f->lblPrisfilMangler->isHidden());
    EXPECT_TRUE(WaitFor([&] { return f->pdfViewer->HasPage(); })) << "rendered when the row has settled";
    f->actApnePrislappfil->trigger();
    // Without a document archive the file is opened instead of filed.
    f->actLagreIDokumentarkiv->trigger();
    EXPECT_EQ(Opened, (QStringList{file, file}));

    std::unique_ptr<TfrmDocumentInfo> info(CreateForm<TfrmDocumentInfo>());
    info->SetIds(QStringLiteral("100001"), QStringLiteral("Vare"), QStringLiteral("DokumentEierVare"), QStringLiteral("Va_Id"));
    f->SetDocumentArcive(info.get());
    f->actLagreIDokumentarkiv->trigger();
    EXPECT_EQ(Descriptions(*info), QStringList{QStringLiteral("Prislapp")}) << (*Boxes)->Texts().join(u'\n').toStdString();

    // "Vis prislapp" off hides the panel and the new-label button.
    f->cbPreview->setChecked(false);
    EXPECT_TRUE(f->pnlPreview->isHidden());
    EXPECT_TRUE(f->btnLagNyPrislapp->isHidden());
    f->cbPreview->setChecked(true);
    EXPECT_FALSE(f->pnlPreview->isHidden());
    EXPECT_FALSE(f->pdfViewer->isHidden());
}

TEST_F(PrislappArkivTest, APurchaseOrderListsEachOfItsArticlesOnceAndFilesThemAsPrislapper)
{
    std::unique_ptr<TfraPrislappArkiv> f(CreateFrame<TfraPrislappArkiv>());
    f->SetBe_Id(99501);
    f->Execute();
    ASSERT_EQ(f->qryPrislappArkiv->RecordCount(), 2);
    EXPECT_EQ(Cell(*f, "va_id"), QStringLiteral("100001"));
    // The purchase order's calculation gives the calculation prices, not the open one.
    EXPECT_TRUE(Cell(*f, "PS_Kalkylepris2").isEmpty());
    const QString file = StorePriceFile(QStringLiteral("100002"));
    ASSERT_TRUE(f->qryPrislappArkiv->Locate(QStringLiteral("va_id"), QStringLiteral("100002")));
    EXPECT_EQ(Cell(*f, "PS_Kalkylepris2"), QStringLiteral("149"));
    EXPECT_FALSE(f->pdfViewer->isHidden()); // shown as the row became current

    Sql(QStringLiteral("insert into Objekt (Ob_ID, Ob_Idnavn, Ob_Navn, Ob_Koblingstabell) "
                       "select coalesce(max(Ob_ID), 0) + 1, 'Be_ID', 'Bestilling', '' from Objekt "
                       "where not exists (select 1 from Objekt where Ob_Navn = 'Bestilling')"));
    std::unique_ptr<TfrmDocumentInfo> info(CreateForm<TfrmDocumentInfo>());
    info->SetIds(99501, QStringLiteral("Bestilling"), QString(), QStringLiteral("Be_ID"));
    f->SetDocumentArcive(info.get());
    f->actLagreIDokumentarkiv->trigger();
    EXPECT_EQ(Descriptions(*info), QStringList{QStringLiteral("Prislapper")}) << (*Boxes)->Texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));
}

// Moving through the rows renders nothing until the user stops: then the page of the row
// stopped at.
TEST_F(PrislappArkivTest, ThePreviewRendersTheRowTheMovesStopAt)
{
    std::unique_ptr<TfraPrislappArkiv> f(CreateFrame<TfraPrislappArkiv>());
    StorePriceFile(QStringLiteral("100001"));
    const QString last = StorePriceFile(QStringLiteral("100002"));
    f->SetBe_Id(99501);
    f->Execute();
    ASSERT_EQ(f->qryPrislappArkiv->RecordCount(), 2);
    for (const char* va : {"100002", "100001", "100002"})
        ASSERT_TRUE(f->qryPrislappArkiv->Locate(QStringLiteral("va_id"), QString::fromLatin1(va)));
    EXPECT_TRUE(f->pdfViewer->LoadPending());
    EXPECT_FALSE(f->pdfViewer->HasPage()) << "no page of a row passed by";
    EXPECT_FALSE(f->pdfViewer->isHidden());
    ASSERT_TRUE(WaitFor([&] { return f->pdfViewer->HasPage(); }));
    EXPECT_EQ(f->pdfViewer->FileName(), last);
}

// A page is rendered once per file and version: the same file again is shown from what was
// rendered, a changed file is rendered anew.
TEST_F(PrislappArkivTest, TheViewerRendersAFileOncePerVersion)
{
    TPdfView viewer;
    const QString file = StorePriceFile(QStringLiteral("100001"));
    ASSERT_TRUE(viewer.Load(file));
    const QDateTime stamp = QFileInfo(file).lastModified();
    // The same size and time but no PDF: only a page kept from before can show it.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        f.seek(0);
        f.write(QByteArray(int(size), 'x'));
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(viewer.Load(file)) << "shown from the page rendered before";
    EXPECT_TRUE(viewer.HasPage());
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp.addSecs(5), QFileDevice::FileModificationTime));
    }
    EXPECT_FALSE(viewer.Load(file)) << "a new version is rendered again";
}

// The viewer shows a PDF's page and refuses what is not one, so that its callers can hand the
// file to the desktop's program.
TEST_F(PrislappArkivTest, TheViewerShowsAPdfAndRefusesOtherFiles)
{
    TPdfView viewer;
    EXPECT_TRUE(viewer.Load(StorePriceFile(QStringLiteral("100001"))));
    EXPECT_TRUE(viewer.HasPage());
    const QString other = FFiles.path() + QStringLiteral("/ikke-pdf.pdf");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Dette er ingen PDF\n");
    file.close();
    EXPECT_FALSE(viewer.Load(other));
    EXPECT_FALSE(viewer.HasPage());
    EXPECT_TRUE(viewer.FileName().isEmpty());
}

// The article window makes the frame on the page's first visit, with the article, its
// document page as archive and "Vis prislapp" off.
TEST_F(PrislappArkivTest, TheArticleWindowsPageHostsTheFrameWithItsDocumentPage)
{
    ostrel::articles::registerWindows();
    ostrel::documents::registerWindows();
    StorePriceFile(QStringLiteral("100001"));
    auto* article = qobject_cast<TVareForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), QStringLiteral("100001")));
    ASSERT_TRUE(article);
    auto* bottom = Child<QTabWidget>(article, "BottomPageControl");
    QWidget* page = Child<QWidget>(bottom, "tsPrislappInfo");
    ASSERT_TRUE(page);
    EXPECT_EQ(bottom->tabText(bottom->indexOf(page)), QStringLiteral("Prislappinformasjon"));
    EXPECT_FALSE(article->BottomPages->Frame(QStringLiteral("tsPrislappInfo")));
    EXPECT_FALSE(article->BottomPages->Frame(QStringLiteral("tsVaredokument")));
    bottom->setCurrentWidget(page);
    auto* f = qobject_cast<TfraPrislappArkiv*>(article->BottomPages->Frame(QStringLiteral("tsPrislappInfo")));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Va_ID(), QStringLiteral("100001"));
    EXPECT_FALSE(f->cbPreview->isChecked());
    EXPECT_TRUE(f->pnlPreview->isHidden());
    EXPECT_EQ(f->qryPrislappArkiv->RecordCount(), 1);
    auto* info = qobject_cast<TfrmDocumentInfo*>(article->BottomPages->Frame(QStringLiteral("tsVaredokument")));
    ASSERT_TRUE(info);
    EXPECT_EQ(f->DocumentArcive(), info);
    f->actLagreIDokumentarkiv->trigger();
    EXPECT_EQ(Descriptions(*info), QStringList{QStringLiteral("Prislapp")}) << (*Boxes)->Texts().join(u'\n').toStdString();

    // Back on the page the same frame is loaded again.
    bottom->setCurrentIndex(0);
    f->cbPreview->setChecked(true);
    bottom->setCurrentWidget(page);
    EXPECT_EQ(article->BottomPages->Frame(QStringLiteral("tsPrislappInfo")), f);
    EXPECT_FALSE(f->cbPreview->isChecked());
}

// "Se på vare" and "Lag ny prislapp" open their windows on the current row's article.
TEST_F(PrislappArkivTest, TheCommandsOpenTheCurrentRowsArticleAndItsLabelWindow)
{
    ostrel::articles::registerWindows();
    ostrel::documents::registerWindows();
    std::unique_ptr<TfraPrislappArkiv> f(CreateFrame<TfraPrislappArkiv>());
    f->SetBe_Id(99501);
    f->Execute();
    ASSERT_TRUE(f->qryPrislappArkiv->Locate(QStringLiteral("va_id"), QStringLiteral("100002")));
    f->actSePaVare->trigger();
    f->btnLagNyPrislapp->click();
    TVareForm* article = nullptr;
    TfrmPrislapp* labels = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (!article)
            article = qobject_cast<TVareForm*>(w);
        if (!labels)
            labels = qobject_cast<TfrmPrislapp*>(w);
    }
    ASSERT_TRUE(article && labels) << (*Boxes)->Texts().join(u'\n').toStdString();
    EXPECT_EQ(article->Vare->FieldByName(QStringLiteral("Va_ID"))->AsString(), QStringLiteral("100002"));
    EXPECT_EQ(labels->VaID(), QStringLiteral("100002"));
}

struct TPurchaseOrder : IPurchaseOrderWindow {
    int Be_ID() const override { return 99501; }
};

class PrislappFraBestillingTest : public PrislappArkivTest {
protected:
    // Runs the dialog with the choices and OK (or "Avbryt"); the queue rows of the purchase order.
    QStringList Order(bool bestilt, bool kunMerket, bool ok = true)
    {
        WhenModalOf<TPrislappFraBestillingDlg>([=](TPrislappFraBestillingDlg* d) {
            EXPECT_TRUE(d->rbLevert->isChecked());
            EXPECT_TRUE(d->cbKunPrislapp->isChecked());
            (bestilt ? d->rbBestilt : d->rbLevert)->setChecked(true);
            d->cbKunPrislapp->setChecked(kunMerket);
            (ok ? d->btnOK : d->btnCancel)->click();
        });
        std::unique_ptr<TPrislappFraBestillingDlg> dialog(CreateForm<TPrislappFraBestillingDlg>());
        TPurchaseOrder po;
        dialog->Execute(&po);
        QStringList rows;
        const auto rowsOf = Value(QStringLiteral(
            "select string_agg(concat_ws(' ', Pp_Va_Id, Pp_Ku_Id, Pp_Type, Pp_Antall, Pp_FoerPris), ',' order by Pp_ID) "
            "from Prislapp where Pp_Or_Fakturanummer = 99501"));
        if (!rowsOf.isNull())
            rows = rowsOf.toString().split(u',');
        return rows;
    }
};

TEST_F(PrislappFraBestillingTest, TheChosenQuantityOfEachOrderedLineIsQueuedForMarkedArticlesOrAll)
{
    Sql(QStringLiteral("update Vare set Va_Prislapp = case when Va_ID = '100001' then 1 else 0 end where Va_ID in ('100001', '100002')"));
    // A line ordered 0 is never queued; a quantity of 0 (nothing delivered) queues nothing.
    const struct {
        bool bestilt;
        bool kunMerket;
        QStringList rows;
    } cases[] = {{false, true, {QStringLiteral("100001 99077 01 3 0")}},
                 {true, true, {QStringLiteral("100001 99077 01 5 0")}},
                 {false, false, {QStringLiteral("100001 99077 01 3 0")}},
                 {true, false, {QStringLiteral("100002 99077 01 4 0"), QStringLiteral("100001 99077 01 5 0")}}};
    for (const auto& c : cases) {
        Sql(QStringLiteral("delete from Prislapp"));
        EXPECT_EQ(Order(c.bestilt, c.kunMerket), c.rows) << c.bestilt << c.kunMerket;
    }
    Sql(QStringLiteral("delete from Prislapp"));
    EXPECT_TRUE(Order(true, false, false).isEmpty()); // "Avbryt"
}

TEST_F(PrislappFraBestillingTest, TheSumCountsLabelsQueuedEarlierUnderTheSameNumber)
{
    Sql(QStringLiteral("insert into Prislapp (Pp_Va_Id, Pp_Ku_Id, Pp_Type, Pp_Or_Fakturanummer, Pp_Antall) values "
                       "('100001', 99077, '01', 99501, 7), ('100001', 0, '01', 99502, 100)"));
    Order(true, false);
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Du har bestilt 16 prislapper"));
}

} // namespace
