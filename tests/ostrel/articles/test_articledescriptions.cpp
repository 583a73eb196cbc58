// The article's descriptions and pictures as a plain user: its own text saved with the article,
// general descriptions chosen, the category values changed through their dialog, and pictures
// imported into the archive and linked to the article, with the files in a temporary folder.
#include "articlesfixture.h"

#include "ostrel/articles/tfravarebeskrivelse.h"
#include "ostrel/articles/tfravarebeskrivelse2.h"
#include "ostrel/articles/tfravarebilder.h"
#include "ostrel/articles/tfrmimportbilde.h"
#include "ostrel/articles/tfrmvarebeskrivelsedlg.h"
#include "ostrel/articles/tvarebilderform.h"
#include "ostrel/articles/tvareform.h"
#include "ostrel/articles/varebeskrivelserules.h"
#include "ostrel/articles/varebildeimport.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"
#include "core/utilities.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrel::articles;

namespace {

TEST(VarebeskrivelseRules, LinesBecomeAnEscapedHtmlList)
{
    const QString cr(QChar(13));
    const struct {
        const char* text;
        QString html;
    } cases[] = {
        {"Vanntett\nPustende\nLett", "<ul>" + cr + "<li>Vanntett</li>" + cr + "<li>Pustende</li>" + cr + "<li>Lett</li>" + cr + "</ul>" + cr},
        {"Én linje", "<ul>" + cr + "<li>Én linje</li>" + cr + "</ul>" + cr},
        {"5 < 7 & \"godt\"\r\n<b>fet</b>",
         "<ul>" + cr + "<li>5 &lt; 7 &amp; &quot;godt&quot;</li>" + cr + "<li>&lt;b&gt;fet&lt;/b&gt;</li>" + cr + "</ul>" + cr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HtmlUnorderedList(QString::fromUtf8(c.text)), c.html);
    }
}

class ArticleDescriptionsTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        MakeSavable(QStringLiteral("100001"));
        Sql(QStringLiteral(R"(
            insert into Spraak (Spr_ID, Spr_Navn) values ('NO', 'Norsk'), ('EN', 'Engelsk') on conflict do nothing;
            insert into Produktbeskrivelse (Pbs_ID, Pbs_Navn, Pbs_Type, Pbs_Spr_ID, Pbs_Tekst) values
              (990001, 'Vaskeråd', 0, 'NO', 'Vask på 40 grader'), (990002, 'Washing', 0, 'EN', 'Wash at 40');
            insert into Varegruppe (Vg_ID, Vg_Navn) values (9801, 'Tekstil');
            insert into Produkt (P_Id, P_Navn) values ('PB1', 'Skjorte');
            insert into Vare (Va_ID, Va_Navn, Va_P_ID, Va_Vg_ID) values ('BS1', 'Skjorte S', 'PB1', 9801), ('BS2', 'Skjorte M', 'PB1', 9801);
            insert into BeskrivelseKategori (Bk_Id, Bk_Navn, Bk_Sortering, Bk_Global) values
              (9801, 'Farge', 1, 1), (9802, 'Materiale', 2, 0), (9803, 'Gammel', null, 1);
            insert into Beskrivelse (B_Id, B_Bk_Id, B_Navn, B_Sortering) values (98011, 9801, 'Rød', 1), (98021, 9802, 'Bomull', 1),
              (98031, 9803, 'Utgått', 1);
            insert into VaregruppeBeskrivelse (Vgb_Vg_ID, Vgb_B_ID) values (9801, 98021);
            insert into Varebeskrivelse (Vab_Va_ID, Vab_B_ID) values ('BS2', 98011), ('BS1', 98031);)"));
    }
};

TEST_F(ArticleDescriptionsTest, TheOwnTextIsSavedWithTheArticleAndGeneralOnesAreChosen)
{
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "BeskrivelseTabSheet");
    auto* frame = Child<TfraVarebeskrivelse>(form, "fraVarebeskrivelse");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->cbSpraak->currentData().toString(), QStringLiteral("NO"));
    frame->memVareProduktbeskrivelse->setFocus();
    QTest::keyClicks(frame->memVareProduktbeskrivelse, QStringLiteral("Lampe med dimmer"));
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit) << "typing edits the article";
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->MainDataSet()->Post();
    ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    const QString own = QStringLiteral("select p.Pbs_Tekst from Produktbeskrivelse p join ProduktVare v on v.Pv_Pbs_Id = p.Pbs_ID "
                                       "where v.Pv_Va_Id = '100001' and p.Pbs_Type = 1 and p.Pbs_Spr_ID = 'NO'");
    EXPECT_EQ(Value(own).toString(), QStringLiteral("Lampe med dimmer"));
    EXPECT_EQ(frame->memVareProduktbeskrivelse->toPlainText(), QStringLiteral("Lampe med dimmer")) << "read again";

    ASSERT_TRUE(frame->qryTilgjengelig->Locate(QStringLiteral("Pbs_ID"), 990002));
    frame->btnVelg->click(); // another language: linked, shown under English
    ASSERT_TRUE(frame->qryTilgjengelig->Locate(QStringLiteral("Pbs_ID"), 990001));
    frame->btnVelg->click();
    frame->btnVelg->click(); // twice: still one link
    EXPECT_EQ(Value("select count(*) from ProduktVare where Pv_Va_Id = '100001' and Pv_Pbs_Id in (990001, 990002)").toInt(), 2);
    ASSERT_EQ(frame->qryValgte->RecordCount(), 1);
    EXPECT_EQ(frame->memValgt->toPlainText(), QStringLiteral("Vask på 40 grader"));
    frame->btnFjern->click();
    EXPECT_EQ(Value("select count(*) from ProduktVare where Pv_Va_Id = '100001' and Pv_Pbs_Id = 990001").toInt(), 0);
    EXPECT_TRUE(frame->qryValgte->IsEmpty());
}

TEST_F(ArticleDescriptionsTest, TheValueDialogOffersEveryCategoryAndAppliesToAllVariants)
{
    TVareForm* form = LocateArticle(QStringLiteral("BS1"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "tsVarebeskrivelse2");
    auto* frame = Child<TfraVarebeskrivelse2>(form, "fraVarebeskrivelse2");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->qryVarebeskrivelse->RecordCount(), 1) << "a category without order still shows in the panel";
    WhenModal([this](QWidget* modal) {
        auto* dlg = qobject_cast<TfrmVarebeskrivelseDlg*>(modal);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Beskrivelser på denne varen"));
        TDataSet* m = dlg->memVarebeskrivelse;
        ASSERT_EQ(m->RecordCount(), 3) << "its value, and an empty line per offered category";
        ASSERT_TRUE(m->Locate(QStringLiteral("Bk_Id"), 9802));
        dlg->memBeskrivelse->setFocus();
        QTest::keyClicks(dlg->memBeskrivelse, QStringLiteral("Lin"));
        m->CheckBrowseMode();
        ASSERT_TRUE(m->Locate(QStringLiteral("Bk_Id"), 9801));
        dlg->memBeskrivelse->setPlainText(QStringLiteral("Blå\nHvit"));
        dlg->pmiKonverterTilHtml->trigger();
        dlg->chkEndreAlleVarianter->click();
        dlg->btnLagre->click();
        if (dlg->ModalResult() != TModalResult::mrOk) { // refused: say why and let the test go on
            ADD_FAILURE() << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
            dlg->btnAvbryt->click();
        }
    });
    frame->btnEndreBeskrivelser->click();
    const QString values = QStringLiteral("select string_agg(b.B_Navn, '|' order by b.B_Bk_Id) from Varebeskrivelse v "
                                          "join Beskrivelse b on b.B_Id = v.Vab_B_ID where v.Vab_Va_ID = :Va");
    const QString cr(QChar(13));
    const QString list = "<ul>" + cr + "<li>Blå</li>" + cr + "<li>Hvit</li>" + cr + "</ul>" + cr;
    EXPECT_EQ(Value(values, {{QStringLiteral("Va"), QStringLiteral("BS1")}}).toString(),
              list + "|Lin|Utgått");
    EXPECT_EQ(Value(values, {{QStringLiteral("Va"), QStringLiteral("BS2")}}).toString(), list + "|Lin|Utgått")
        << "every line marked for all variants; the other variant's colour replaced";
    EXPECT_EQ(Value("select count(*) from Beskrivelse where B_Bk_Id = 9802 and B_Navn = 'Lin'").toInt(), 1)
        << "a typed text becomes a value of its category";
    EXPECT_EQ(Value("select count(*) from VaregruppeBeskrivelse v join Beskrivelse b on b.B_Id = v.Vgb_B_ID "
                    "where b.B_Navn = 'Lin' and v.Vgb_Vg_ID = 9801").toInt(), 1)
        << "offered for the article's group";
    EXPECT_EQ(frame->qryVarebeskrivelse->RecordCount(), 3) << "the panel reads the values again";
}

class ArticlePicturesTest : public ArticlesTest {
protected:
    QTemporaryDir Dir;
    QString Root, Source;
    void BeforeConnect() override
    {
        ArticlesTest::BeforeConnect();
        Root = Dir.filePath(QStringLiteral("bilder/"));
        Source = Dir.filePath(QStringLiteral("kilde/"));
        QDir().mkpath(Root);
        QDir().mkpath(Source);
        Sql(QStringLiteral("update Innstillinger set In_BildeSti = :R, In_BildeStiErKomplett = 0"), {{QStringLiteral("R"), Root}});
        Sql(QStringLiteral("insert into VarebildeType (Vbt_Id, Vbt_Navn) values (1, 'forside');"
                           "insert into VarebildeMeny (Vbm_Id, Vbm_Navn) values (9801, 'Lamper');"
                           "update LedigID set LI_NesteLedigeID = 254 where LI_Attributt = 'Vbl_Id'"));
    }
    void Picture(const QString& path, QColor colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        // Written as PNG whatever the name says: pictures are recognised by their content.
        ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
    }
};

TEST_F(ArticlePicturesTest, PictureFilesAreRecognisedByTheirExtension)
{
    const struct {
        const char* name;
        bool picture;
    } cases[] = {{"a.jpg", true}, {"b.GIF", true}, {"c.txt", false}, {"d.bmp", true}, {"e.Jpeg", true}, {"f.png", false}, {"jpg", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPictureFile(QString::fromLatin1(c.name)), c.picture) << c.name;
}

// Ids 254 and 255 land in folders 0 and 1; a name already taken by another picture gets a free
// one; the small pictures are found by name; a failed run leaves no row and no copied file.
TEST_F(ArticlePicturesTest, ImportCopiesIntoThePictureFoldersWithoutOverwriting)
{
    Picture(Source + "a.jpg", Qt::red);
    Picture(Source + "b.GIF", Qt::green);
    QFile(Source + "c.txt").open(QIODevice::WriteOnly);
    QDir().mkpath(Source + "små");
    Picture(Source + "små/a.gif", Qt::blue);
    const QStringList files = PictureFilesOf(Source);
    ASSERT_EQ(files.size(), 2) << "c.txt is no picture";
    QList<TVarebildeKilde> pictures;
    for (const QString& f : files)
        pictures.append({f, SmallPictureFor(Source + "små", QFileInfo(f).fileName())});
    EXPECT_TRUE(pictures[0].Small.endsWith(QStringLiteral("små/a.gif")));
    EXPECT_TRUE(pictures[1].Small.isEmpty());

    TVarebildeImport import(ostrel::db::kMainConnection, Root, false);
    QList<int> steps;
    const TVarebildeImportResultat r = import.Import(pictures, 9801, 1, [&steps](int done) { steps << done; });
    EXPECT_EQ(r.Ids, QList<int>({254, 255}));
    EXPECT_EQ(steps, QList<int>({1, 2}));
    EXPECT_TRUE(QFile::exists(Root + "0/a.jpg"));
    EXPECT_TRUE(QFile::exists(Root + "0/thumb/a.gif"));
    EXPECT_TRUE(QFile::exists(Root + "1/b.GIF"));
    EXPECT_EQ(GetThumbnailPath(Root + "0/a.jpg"), Root + "0/thumb/a.gif");
    EXPECT_EQ(Value("select count(*) from Varebilde where Vbl_Vbm_Id = 9801 and Vbl_Vbt_Id = 1").toInt(), 2);

    // Folder 1 again (id 256): b.GIF is taken there by picture 255.
    Picture(Source + "b.GIF", Qt::yellow);
    const TVarebildeImportResultat again = import.Import({{Source + "b.GIF", {}}}, 9801, 1);
    ASSERT_EQ(again.FileNames, QStringList({"b_2.GIF"}));
    EXPECT_EQ(QImage(Root + "1/b.GIF").pixelColor(0, 0), QColor(Qt::green)) << "the other picture's file is untouched";
    EXPECT_EQ(QImage(Root + "1/b_2.GIF").pixelColor(0, 0), QColor(Qt::yellow));

    // A second picture whose source is missing: the whole run is undone, the error says why.
    const int before = Value("select count(*) from Varebilde").toInt();
    try {
        import.Import({{Source + "a.jpg", {}}, {Source + "mangler.jpg", {}}}, 9801, 1);
        ADD_FAILURE() << "a missing file must fail the run";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Klarte ikke å kopiere"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Value("select count(*) from Varebilde").toInt(), before);
    EXPECT_FALSE(QFile::exists(Root + "1/a.jpg")) << "the copy made before the failure is removed";
    EXPECT_TRUE(QFile::exists(Source + "a.jpg")) << "sources are never touched by the run";
}

TEST_F(ArticlePicturesTest, APictureLinkedOnThePageIsShownAndCanBeRemoved)
{
    Picture(Source + "lampe.jpg", Qt::red);
    const int id = TVarebildeImport(ostrel::db::kMainConnection, Root, false).Import({{Source + "lampe.jpg", {}}}, 9801, 1).Ids.value(0);
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "BildeTabSheet");
    auto* frame = Child<TfraVarebilder>(form, "fraVarebilder");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->lvBilder->count(), 0);

    frame->LinkPicture(id); // what a drop of the archive's picture does
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Value("select count(*) from VareVarebilde where Vv_Va_Id = '100001' and Vv_Vbl_Id = :Id", {{QStringLiteral("Id"), id}}).toInt(), 1);
    ASSERT_EQ(frame->lvBilder->count(), 1);
    EXPECT_EQ(frame->lvBilder->item(0)->text(), QStringLiteral("lampe.jpg"));
    EXPECT_FALSE(frame->lvBilder->item(0)->icon().isNull()) << "the picture is shown";

    frame->LinkPicture(id); // the same again
    ASSERT_FALSE((*Boxes)->Texts().isEmpty()) << "the refused link is shown";
    EXPECT_EQ(frame->lvBilder->count(), 1);

    frame->lvBilder->setCurrentRow(0);
    (*Boxes)->Answers = {TModalResult::mrYes};
    frame->pmiSlettBilde->trigger();
    EXPECT_EQ(Value("select count(*) from VareVarebilde where Vv_Va_Id = '100001'").toInt(), 0);
    EXPECT_EQ(frame->lvBilder->count(), 0);
}

// The archive's folder import: refused without a picture type, then every picture of the folder
// into the focused menu with the progress counted; the sources go only when asked, after.
TEST_F(ArticlePicturesTest, TheArchiveImportsAFolderIntoItsMenu)
{
    Picture(Source + "a.jpg", Qt::red);
    Picture(Source + "b.GIF", Qt::green);
    QFile(Source + "c.txt").open(QIODevice::WriteOnly);
    auto* form = qobject_cast<TVarebilderForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TVarebilderForm")));
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->qryMeny->Locate(QStringLiteral("Vbm_Id"), 9801));
    (*Boxes)->Answers = {TModalResult::mrYes};
    WhenModal([this](QWidget* modal) {
        auto* dlg = qobject_cast<TfrmImportBilde*>(modal);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->lblMeny->text(), QStringLiteral("Lamper"));
        dlg->pcImport->setCurrentWidget(dlg->tsKatalog);
        dlg->edtStorKatalog->setText(Source);
        dlg->btnOK->click();
        EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Du må velge en varebilde type")));
        EXPECT_TRUE(dlg->isVisible()) << "the dialog stays open";
        EXPECT_EQ(Value("select count(*) from Varebilde").toInt(), 0);
        Choose(dlg->cbType, 1);
        dlg->btnOK->click();
        EXPECT_EQ(dlg->pbImport->maximum(), 2);
        EXPECT_EQ(dlg->pbImport->value(), 2);
    });
    Child<QPushButton>(form, "btnHentBilder")->click();
    EXPECT_EQ(Value("select count(*) from Varebilde where Vbl_Vbm_Id = 9801 and Vbl_Vbt_Id = 1").toInt(), 2);
    EXPECT_EQ(form->qryBilder->RecordCount(), 2);
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Vil du slette de store bildene (gif,jpg,jpeg i katalogen ") +
                                           QDir::toNativeSeparators(Source) + QLatin1Char('?')));
    EXPECT_FALSE(QFile::exists(Source + "a.jpg")) << "deleted on Yes, after the import";
    EXPECT_TRUE(QFile::exists(Source + "c.txt")) << "no picture: neither imported nor deleted";
    EXPECT_TRUE(QFile::exists(Root + "0/a.jpg"));

    (*Boxes)->Shown.clear();
    Child<QPushButton>(form, "btnSlettUtenVare")->click();
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Slettet 2 referanser uten bilde"));
    EXPECT_EQ(Value("select count(*) from Varebilde").toInt(), 0);
    EXPECT_TRUE(QFile::exists(Root + "0/a.jpg")) << "the files stay";
}

} // namespace
