// The article price-label window as a plain user works it: the label fields from the article,
// its price categories and its calculation; a label made by the REST API service, shown in
// the window and stored as the article's price file; the categories chosen on the settings
// page; and a service that is not there.
#include "pricelabeltest.h"

#include "ostrel/articles/registerwindows.h"
#include "ostrel/articles/tvareform.h"
#include "ostrel/documents/pdfview.h"
#include "ostrel/documents/registerwindows.h"
#include "ostrel/documents/tfrmprislapp.h"

#include "core/ui/applicationcontext.h"
#include "core/ui/shellservice.h"
#include "../../support/shellstandin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

class PrislappVareTest : public PriceLabelTest {
protected:
    void SetUp() override
    {
        PriceLabelTest::SetUp();
        LabelArticle(1, QStringLiteral("TP9"));
        // A second description, both descriptions in English too.
        Sql(QStringLiteral(R"(
          insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn) values (991302, 9913, 'Myk');
          insert into AttributtverdiSpraak (Avs_Av_ID, Avs_Spr_Id, Avs_Navn) values (991301, 'EN', 'Washable');
          insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values (991004, '100001', 991302);)"));
        LabelSettings(QStringLiteral("In_VeilPris2_Pi_ID = 1"));
    }
    std::unique_ptr<TfrmPrislapp> Window(const QString& vaId)
    {
        auto w = std::unique_ptr<TfrmPrislapp>(CreateForm<TfrmPrislapp>());
        w->Execute(QVariant(vaId));
        return w;
    }
    QStringList Fields(const TfrmPrislapp& w) const
    {
        return {w.edVarenavn->text(), w.edFarge->text(), w.edStorrelse->text(), w.cbBeskrivelse->currentText(),
                w.edPris1->text() + u' ' + w.lblValuta1->text(), w.edPris2->text() + u' ' + w.lblValuta2->text(),
                w.edPris3->text() + u' ' + w.lblValuta3->text()};
    }
};

TEST_F(PrislappVareTest, TheLabelFieldsComeFromTheArticleItsCategoriesAndItsCalculation)
{
    auto w = Window(QStringLiteral("100001"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vnr. 100001"));
    EXPECT_EQ(w->lcSpraak->currentData().toString(), QStringLiteral("NO"));
    // The calculation not yet activated gives price 2; price 3 is in the category's currency.
    EXPECT_EQ(Fields(*w), (QStringList{QStringLiteral("Pute lin"), QStringLiteral("grå"), QStringLiteral("M"), QStringLiteral("Vaskbar"),
                                       QStringLiteral("399,00 NOK"), QStringLiteral("1 234,50 NOK"), QStringLiteral("215,00 SEK")}));
    EXPECT_EQ(w->cbBeskrivelse->count(), 2);
    EXPECT_EQ(w->edPlassering->text(), QStringLiteral("Filen finnes ikke på plassering"));
    EXPECT_FALSE(w->actApneKatalog->isEnabled());

    // Another language: its texts where it has them.
    Choose(w->lcSpraak, QStringLiteral("EN"));
    EXPECT_EQ(w->edFarge->text(), QStringLiteral("grey"));
    EXPECT_EQ(w->cbBeskrivelse->currentText(), QStringLiteral("Washable"));

    // An article without colour or size after one with them.
    w->Execute(QVariant(QStringLiteral("100002")));
    EXPECT_EQ(Fields(*w), (QStringList{QStringLiteral("Pute lin"), QString(), QStringLiteral(" cm"), QString(),
                                       QStringLiteral("399,00 NOK"), QStringLiteral("199,00 NOK"), QStringLiteral("0,00 SEK")}));

    // Without a price in the settings' category there is no label data at all.
    Sql(QStringLiteral("update Innstillinger set In_VeilPris2_Pi_ID = 3"));
    RefreshSettings();
    w->Execute(QVariant(QStringLiteral("100002")));
    EXPECT_EQ(Fields(*w), (QStringList{QString(), QString(), QStringLiteral(" cm"), QString(), QStringLiteral("0,00 "),
                                       QStringLiteral("0,00 "), QStringLiteral("0,00 ")}));
}

// "Prislapper..." of the article window is shown once the window is part of the program, and
// opens it on the article.
TEST_F(PrislappVareTest, TheArticleWindowsCommandOpensTheWindowOnItsArticle)
{
    ostrel::articles::registerWindows();
    ostrel::documents::registerWindows();
    auto* article = qobject_cast<TVareForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), QStringLiteral("100001")));
    ASSERT_TRUE(article);
    emit Child<QMenu>(article, "dxsiFunksjoner")->aboutToShow();
    auto* command = Child<QAction>(article, "dxBtnPrislapper");
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->isVisible());
    command->trigger();
    TfrmPrislapp* labels = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!labels)
            labels = qobject_cast<TfrmPrislapp*>(w);
        if (!labels)
            labels = w->findChild<TfrmPrislapp*>();
    }
    ASSERT_TRUE(labels);
    EXPECT_EQ(labels->VaID(), QStringLiteral("100001"));
    EXPECT_EQ(labels->edVarenavn->text(), QStringLiteral("Pute lin"));
}

TEST_F(PrislappVareTest, APreviewFromTheServiceIsShownAndStoredAsTheArticlesPriceFile)
{
    StartService();
    auto w = Window(QStringLiteral("100001"));
    EXPECT_FALSE(w->btnLagrePrislapp->isEnabled());
    w->cbPriceTag->setCurrentIndex(1); // "Kun strekkode"
    w->edInfo->setText(QStringLiteral("Nyhet"));
    w->btnVisUtkast->click();
    const QString preview = w->PreviewFile();
    ASSERT_TRUE(QFileInfo(preview).isFile()) << (*Boxes)->Texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo(preview).fileName().startsWith(QStringLiteral("PdfPriceTagFennik-{")));
    QFile file(preview);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    file.close();
    for (const char* sent : {"componentName: PriceTag2", "productItemId: 100001", "price2: 1 234,50", "priceLabel3: SEK", "info: Nyhet"})
        EXPECT_TRUE(pdf.contains(sent)) << sent;
    EXPECT_TRUE(w->pdfViewer->HasPage());
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_EQ(w->edPlassering->text(), preview);
    ASSERT_TRUE(w->btnLagrePrislapp->isEnabled());

    w->btnLagrePrislapp->click();
    const QString stored = FFiles.path() + QStringLiteral("/Prislapper/100001.pdf");
    QFile kept(stored);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), pdf);
    EXPECT_TRUE((*Boxes)->Texts().join(u'\n').contains(QStringLiteral("Prisfilen for 100001 er lagret: ") + stored));
    EXPECT_EQ(w->edPlassering->text(), FFiles.path() + QStringLiteral("/Prislapper"));

    // Another article: the preview is gone; its stored file is shown when it has one.
    w->SetVaID(QStringLiteral("100002"));
    EXPECT_FALSE(QFileInfo::exists(preview));
    EXPECT_FALSE(w->btnLagrePrislapp->isEnabled());
    EXPECT_EQ(w->edPlassering->text(), QStringLiteral("Filen finnes ikke på plassering"));
    w->SetVaID(QStringLiteral("100001"));
    EXPECT_EQ(w->edPlassering->text(), stored);
    EXPECT_TRUE(w->actApneKatalog->isEnabled());
    w->actApneKatalog->trigger();
    EXPECT_EQ(Opened, QStringList{FFiles.path() + QStringLiteral("/Prislapper")});

    // Saving without a preview makes one first.
    w->Execute(QVariant(QStringLiteral("100002")));
    w->Save();
    EXPECT_TRUE(QFileInfo(FFiles.path() + QStringLiteral("/Prislapper/100002.pdf")).isFile());
    const QString last = w->PreviewFile();
    w.reset();
    EXPECT_FALSE(QFileInfo::exists(last)); // the window takes its preview with it
}

TEST_F(PrislappVareTest, TheSettingsPageStoresTheCategoriesAtOnceAndTheLabelFollows)
{
    auto w = Window(QStringLiteral("100001"));
    w->pcPrislapp->setCurrentIndex(1);
    Choose(w->lcPris1, 3);
    EXPECT_EQ(Value(QStringLiteral("select Pli_Pris1_Pi_ID from Prislappinnstillinger")).toInt(), 3);
    EXPECT_EQ(w->edPris1->text() + u' ' + w->lblValuta1->text(), QStringLiteral("215,00 SEK"));
    Choose(w->lcPris3, QVariant());
    EXPECT_TRUE(Value(QStringLiteral("select Pli_Pris3_Pi_ID from Prislappinnstillinger")).isNull());
    // The template and the language are the user's for the next window, beside the stored choice.
    w->cbPriceTag->setCurrentIndex(2);
    Choose(w->lcSpraak, QStringLiteral("EN"));
    w->close();
    auto again = Window(QStringLiteral("100001"));
    EXPECT_EQ(again->lcPris1->currentData().toInt(), 3);
    EXPECT_EQ(again->lcPris3->currentIndex(), 0);
    EXPECT_EQ(again->cbPriceTag->currentIndex(), 2);
    EXPECT_EQ(again->lcSpraak->currentData().toString(), QStringLiteral("EN"));
    EXPECT_EQ(again->edFarge->text(), QStringLiteral("grey"));
}

TEST_F(PrislappVareTest, WithoutTheServiceThePreviewFailsAndNothingCanBeStored)
{
    auto w = Window(QStringLiteral("100001"));
    w->btnVisUtkast->click();
    EXPECT_TRUE(w->PreviewFile().isEmpty());
    EXPECT_FALSE(w->btnLagrePrislapp->isEnabled());
    EXPECT_TRUE((*Boxes)->Texts().join(u'\n').contains(QStringLiteral("Exception error raised, with message : OstrelAPI er ikke satt opp.")))
        << (*Boxes)->Texts().join(u'\n').toStdString();
    w->Save();
    EXPECT_FALSE(QFileInfo::exists(FFiles.path() + QStringLiteral("/Prislapper/100001.pdf")));
}

} // namespace
