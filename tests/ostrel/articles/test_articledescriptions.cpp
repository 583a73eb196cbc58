// The article's descriptions and pictures as a plain user: its own text saved with the article,
// general descriptions chosen, the category values changed through their dialog, and pictures
// imported into the archive and linked to the article, with the files in a temporary folder.
#include "articlesfixture.h"

#include "ostrel/articles/tfravarebeskrivelse.h"
#include "ostrel/articles/tfravarebeskrivelse2.h"
#include "ostrel/articles/tfravarebilder.h"
#include "ostrel/articles/tfrmendrevarebeskrivelserdlg.h"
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
#include "ostrel/shell/recordcommands.h"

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
#include <QTimer>
#include <QHeaderView>
#include <QLabel>
#include <functional>
#include <QApplication>
#include <QDragEnterEvent>
#include <QScopeGuard>
#include "core/ui/grid.h"
#include "core/ui/shellservice.h"
#include "../../support/shellstandin.h"

using namespace ostrel::articles;

namespace {

TEST(VarebeskrivelseRules, LinesBecomeAnEscapedHtmlList)
{
    // The list's lines end in a lone carriage return, while the input may break its lines with LF
    // or CR LF.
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
    // The third text shows two rules together: markup in the input is escaped, so a typed bold tag
    // comes out as plain text, and a CR LF counts as one break and gives no empty item.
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
        // BS1 and BS2 are variants of product PB1 in group 9801. Farge is global and so offered
        // without a link; Materiale is not global and reaches them through the group's link to
        // Bomull; Gammel has no sort order and is not offered, yet BS1 still holds its value
        // Utgått. BS2 starts with Rød.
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
    // Real key presses are sent, and to a focused field, because it is the user's typing that must
    // put the article in edit mode.
    QTest::keyClicks(frame->memVareProduktbeskrivelse, QStringLiteral("Lampe med dimmer"));
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit) << "typing edits the article";
    (*Boxes)->Answers = {TModalResult::mrYes};
    // Posting the article asks before it saves, and the Yes queued above lets it through; the
    // description is stored in the same step.
    form->MainDataSet()->Post();
    ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // An article's own text is a Produktbeskrivelse row of Pbs_Type 1 linked through ProduktVare;
    // the general ones inserted in SetUp have type 0.
    const QString own = QStringLiteral("select p.Pbs_Tekst from Produktbeskrivelse p join ProduktVare v on v.Pv_Pbs_Id = p.Pbs_ID "
                                       "where v.Pv_Va_Id = '100001' and p.Pbs_Type = 1 and p.Pbs_Spr_ID = 'NO'");
    EXPECT_EQ(Value(own).toString(), QStringLiteral("Lampe med dimmer"));
    EXPECT_EQ(frame->memVareProduktbeskrivelse->toPlainText(), QStringLiteral("Lampe med dimmer")) << "read again";

    ASSERT_TRUE(frame->qryTilgjengelig->Locate(QStringLiteral("Pbs_ID"), 990002));
    frame->btnVelg->click(); // another language: linked, shown under English
    ASSERT_TRUE(frame->qryTilgjengelig->Locate(QStringLiteral("Pbs_ID"), 990001));
    frame->btnVelg->click();
    frame->btnVelg->click(); // twice: still one link
    // Counted in the table because the page lists just one language: the English link is there but
    // not on show, and the repeated click has added no third row.
    EXPECT_EQ(Value("select count(*) from ProduktVare where Pv_Va_Id = '100001' and Pv_Pbs_Id in (990001, 990002)").toInt(), 2);
    ASSERT_EQ(frame->qryValgte->RecordCount(), 1);
    EXPECT_EQ(frame->memValgt->toPlainText(), QStringLiteral("Vask på 40 grader"));
    frame->btnFjern->click();
    EXPECT_EQ(Value("select count(*) from ProduktVare where Pv_Va_Id = '100001' and Pv_Pbs_Id = 990001").toInt(), 0);
    EXPECT_TRUE(frame->qryValgte->IsEmpty());
}

// A typed text dropped by the band's "Avbryt", or by a save answered No: the description page
// drops it and reads the stored one again, once, and nothing is written.
TEST_F(ArticleDescriptionsTest, ADroppedEditReadsTheDescriptionPageAgainOnce)
{
    using ostrel::shell::ExecuteRecordCommand;
    using ostrel::shell::TRecordCommand;
    // Stores the article's own text beforehand, with type 1 and the article number as its name, so
    // that a dropped edit has something to fall back to.
    Sql(QStringLiteral("insert into Produktbeskrivelse (Pbs_ID, Pbs_Navn, Pbs_Type, Pbs_Spr_ID, Pbs_Tekst) values "
                       "(990003, '100001', 1, 'NO', 'Lagret tekst');"
                       "insert into ProduktVare (Pv_Va_Id, Pv_Pbs_Id, Pv_Pbs_Spr_Id) values ('100001', 990003, 'NO')"));
    const struct {
        const char* how;
        std::function<void()> drop;
    } cases[] = {
        {"Avbryt", [] { ExecuteRecordCommand(TRecordCommand::Cancel); }},
        {"Lagre answered No",
         [this] {
             (*Boxes)->Answers = {TModalResult::mrNo};
             // A No to the save question ends the command with EAbort, so the exception is part of
             // the expected result.
             EXPECT_THROW(ExecuteRecordCommand(TRecordCommand::Save), EAbort);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TVareForm* form = LocateArticle(QStringLiteral("100001"));
        ASSERT_TRUE(form);
        ShowBottomPage(form, "BeskrivelseTabSheet");
        auto* frame = Child<TfraVarebeskrivelse>(form, "fraVarebeskrivelse");
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->memVareProduktbeskrivelse->toPlainText(), QStringLiteral("Lagret tekst"));
        frame->memVareProduktbeskrivelse->setFocus();
        QTest::keyClicks(frame->memVareProduktbeskrivelse, QStringLiteral(" endret"));
        ASSERT_EQ(form->Vare->State(), TDataSetState::dsEdit);
        int reads = 0;
        // A reset that leaves the query closed is not counted, so a close followed by a reopen
        // makes one read. A page cancelled twice would give 2.
        QObject::connect(frame->qryValgte, &TDataSet::dataReset, frame, [&reads, frame] {
            if (frame->qryValgte->Active())
                ++reads;
        });
        c.drop();
        EXPECT_EQ(form->Vare->State(), TDataSetState::dsBrowse);
        EXPECT_EQ(reads, 1) << "the page's frame is cancelled once";
        EXPECT_EQ(frame->memVareProduktbeskrivelse->toPlainText(), QStringLiteral("Lagret tekst"));
        EXPECT_EQ(Value("select Pbs_Tekst from Produktbeskrivelse where Pbs_ID = 990003").toString(), QStringLiteral("Lagret tekst"));
        // The window is closed while reads is still in scope, as the connected lambda writes to it
        // by reference.
        CloseWindows();
    }
}

TEST_F(ArticleDescriptionsTest, TheValueDialogOffersEveryCategoryAndAppliesToAllVariants)
{
    TVareForm* form = LocateArticle(QStringLiteral("BS1"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "tsVarebeskrivelse2");
    auto* frame = Child<TfraVarebeskrivelse2>(form, "fraVarebeskrivelse2");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->qryVarebeskrivelse->RecordCount(), 1) << "a category without order still shows in the panel";
    // The handler is set before the button is clicked, because the click does not return until the
    // modal dialog is closed.
    WhenModal([this](QWidget* modal) {
        auto* dlg = qobject_cast<TfrmVarebeskrivelseDlg*>(modal);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Beskrivelser på denne varen"));
        TDataSet* m = dlg->memVarebeskrivelse;
        // Three lines: Utgått with its value, and empty ones for Farge, which is global, and
        // Materiale, which the group brings in.
        ASSERT_EQ(m->RecordCount(), 3) << "its value, and an empty line per offered category";
        ASSERT_TRUE(m->Locate(QStringLiteral("Bk_Id"), 9802));
        dlg->memBeskrivelse->setFocus();
        QTest::keyClicks(dlg->memBeskrivelse, QStringLiteral("Lin"));
        // Posts the typed line before the cursor moves on, so that Lin belongs to category 9802
        // when Locate goes to 9801.
        m->CheckBrowseMode();
        ASSERT_TRUE(m->Locate(QStringLiteral("Bk_Id"), 9801));
        dlg->memBeskrivelse->setPlainText(QStringLiteral("Blå\nHvit"));
        // Turns the two lines into the same HTML list as HtmlUnorderedList gives, and that list
        // becomes the value's text.
        dlg->pmiKonverterTilHtml->trigger();
        // Saves for the whole product and not just for BS1; both variants share PB1.
        dlg->chkEndreAlleVarianter->click();
        dlg->btnLagre->click();
        // A refused save leaves the dialog open, and the test would then wait on it without end,
        // so it is cancelled here after the box texts are reported.
        if (dlg->ModalResult() != TModalResult::mrOk) { // refused: say why and let the test go on
            ADD_FAILURE() << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
            dlg->btnAvbryt->click();
        }
    });
    frame->btnEndreBeskrivelser->click();
    // Joins an article's values in category order, 9801 then 9802 then 9803, so a single string
    // shows what is there and that no category holds two.
    const QString values = QStringLiteral("select string_agg(b.B_Navn, '|' order by b.B_Bk_Id) from Varebeskrivelse v "
                                          "join Beskrivelse b on b.B_Id = v.Vab_B_ID where v.Vab_Va_ID = :Va");
    const QString cr(QChar(13));
    const QString list = "<ul>" + cr + "<li>Blå</li>" + cr + "<li>Hvit</li>" + cr + "</ul>" + cr;
    EXPECT_EQ(Value(values, {{QStringLiteral("Va"), QStringLiteral("BS1")}}).toString(),
              list + "|Lin|Utgått");
    // BS2 had Rød in Farge and nothing else. Its colour is exchanged for the new list, and it
    // gains Lin and also Utgått, the line that was not touched in the dialog.
    EXPECT_EQ(Value(values, {{QStringLiteral("Va"), QStringLiteral("BS2")}}).toString(), list + "|Lin|Utgått")
        << "every line marked for all variants; the other variant's colour replaced";
    // One row although two articles now use it: the value is shared and not copied per variant.
    EXPECT_EQ(Value("select count(*) from Beskrivelse where B_Bk_Id = 9802 and B_Navn = 'Lin'").toInt(), 1)
        << "a typed text becomes a value of its category";
    EXPECT_EQ(Value("select count(*) from VaregruppeBeskrivelse v join Beskrivelse b on b.B_Id = v.Vgb_B_ID "
                    "where b.B_Navn = 'Lin' and v.Vgb_Vg_ID = 9801").toInt(), 1)
        << "offered for the article's group";
    EXPECT_EQ(frame->qryVarebeskrivelse->RecordCount(), 3) << "the panel reads the values again";
}

// The value editor opened from the article's dialog: narrowed to the article's own values, a
// value added with its translation, a used value removed only after both questions; the
// article's dialog then reads its lines again as stored.
TEST_F(ArticleDescriptionsTest, TheValueEditorKeepsValuesAndTheirTranslations)
{
    Sql(QStringLiteral("insert into BeskrivelseSpraak (Bs_B_ID, Bs_Spr_Id, Bs_Navn) values (98011, 'EN', 'Red')"));
    std::unique_ptr<TfrmVarebeskrivelseDlg> article(CreateForm<TfrmVarebeskrivelseDlg>(nullptr));
    article->Load(QStringLiteral("BS2"));
    // The number is taken from the database because the demo shop may have categories of its own.
    // Gammel is left out as it has no sort order and BS2 holds no value of it.
    ASSERT_EQ(article->memVarebeskrivelse->RecordCount(),
              Value("select count(*) from BeskrivelseKategori where Bk_Bkt_Id = 1 and Bk_Sortering is not null").toInt())
        << "Rød, and an empty line for every other offered category";
    const int categories = Value("select count(*) from BeskrivelseKategori where Bk_Bkt_Id = 1").toInt();
    WhenModalOf<TfrmEndreVarebeskrivelserDlg>([this, categories](TfrmEndreVarebeskrivelserDlg* dlg) {
        // A failed ASSERT returns from the lambda at once. The guard closes the dialog on that way
        // out as well, so the waiting click below can return.
        const auto close = qScopeGuard([dlg] { dlg->btnLukk->click(); });
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Endre varebeskrivelser"));
        EXPECT_EQ(dlg->lblGjeldendeVare->text(), QStringLiteral("BS2 Skjorte M"));
        EXPECT_EQ(dlg->qryKategorier->RecordCount(), categories);
        dlg->chkKunGjeldendeVare->click();
        ASSERT_EQ(dlg->qryKategorier->RecordCount(), 1);
        EXPECT_EQ(dlg->qryKategorier->FieldByName(QStringLiteral("Bk_Id"))->AsInteger(), 9801);
        ASSERT_EQ(dlg->qryBeskrivelser->RecordCount(), 1);
        EXPECT_EQ(dlg->qryVarer->FieldByName(QStringLiteral("Va_ID"))->AsString(), QStringLiteral("BS2"));
        ASSERT_TRUE(dlg->qrySpraak->Locate(QStringLiteral("Spr_Id"), QStringLiteral("EN")));
        EXPECT_EQ(dlg->qrySpraak->FieldByName(QStringLiteral("Bs_Navn"))->AsString(), QStringLiteral("Red"));
        // The same click takes the narrowing off again, so that the new value, which BS2 does not
        // use, stays in the list.
        dlg->chkKunGjeldendeVare->click();

        // A new value of Farge, named in English too; a second name replaces the first.
        ASSERT_TRUE(dlg->qryKategorier->Locate(QStringLiteral("Bk_Id"), 9801));
        dlg->btnNy->click();
        dlg->memBeskrivelse->setFocus();
        QTest::keyClicks(dlg->memBeskrivelse, QStringLiteral("Blå"));
        // The row has to be posted before its id is looked up, since the check reads the table and
        // not the dataset.
        dlg->qryBeskrivelser->CheckBrowseMode();
        const int id = dlg->qryBeskrivelser->FieldByName(QStringLiteral("B_Id"))->AsInteger();
        EXPECT_EQ(Value("select B_Bk_Id || ':' || B_Navn from Beskrivelse where B_Id = :B", {{QStringLiteral("B"), id}}).toString(),
                  QStringLiteral("9801:Blå"));
        for (const char* name : {"Blue", "Navy"}) {
            ASSERT_TRUE(dlg->qrySpraak->Locate(QStringLiteral("Spr_Id"), QStringLiteral("EN")));
            dlg->memOversettelse->setFocus();
            // Selecting the old text makes the second name replace it; without this the two names
            // would run together. The first round inserts the translation row and the second must
            // change it, so a single row is left.
            dlg->memOversettelse->selectAll();
            QTest::keyClicks(dlg->memOversettelse, QString::fromLatin1(name));
            dlg->qrySpraak->CheckBrowseMode();
        }
        EXPECT_EQ(Value("select string_agg(Bs_Spr_Id || ':' || Bs_Navn, ',') from BeskrivelseSpraak where Bs_B_ID = :B",
                        {{QStringLiteral("B"), id}})
                      .toString(),
                  QStringLiteral("EN:Navy"));

        // Rød is used by BS2: a No to the first question keeps it.
        ASSERT_TRUE(dlg->qryBeskrivelser->Locate(QStringLiteral("B_Id"), 98011));
        (*Boxes)->Answers = {TModalResult::mrNo};
        dlg->btnSlett->click();
        EXPECT_EQ(Value("select count(*) from Beskrivelse where B_Id = 98011").toInt(), 1);
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
        dlg->btnSlett->click();
        EXPECT_EQ((*Boxes)->Texts(), QStringList({QStringLiteral("Denne beskrivelsen er koblet til 1 varer, vil du likevel slette den?"),
                                                  QStringLiteral("Er du helt sikker på at du vil slette beskrivelsen \"Rød\" ?")}));
        // The translation and the link to BS2 go with the value, so no row is left pointing at a
        // deleted id.
        EXPECT_EQ(Value("select count(*) from Beskrivelse where B_Id = 98011").toInt(), 0);
        EXPECT_EQ(Value("select count(*) from BeskrivelseSpraak where Bs_B_ID = 98011").toInt(), 0);
        EXPECT_EQ(Value("select count(*) from Varebeskrivelse where Vab_B_ID = 98011").toInt(), 0);
        EXPECT_FALSE(dlg->qryBeskrivelser->Locate(QStringLiteral("B_Id"), 98011));
    });
    article->btnEndreVarebeskrivelser->click();
    // Rød was the one value of BS2 and is gone, and Blå was made in the editor but never given to
    // the article, so nothing is stored for it.
    EXPECT_EQ(article->memVarebeskrivelse->RecordCount(), 0) << "read again as stored, without empty lines";
}

// Gives the picture tests an archive folder and a source folder below one temporary folder, which
// Qt deletes with the fixture. Picture files are single-coloured, so the colour of one pixel later
// tells which file lies under a name.
class ArticlePicturesTest : public ArticlesTest {
protected:
    QTemporaryDir Dir;
    QString Root, Source;
    // Runs before the program connects, so the archive path is in the settings when they are read.
    // Root and Source end in a slash because the tests append file names to them directly.
    void BeforeConnect() override
    {
        ArticlesTest::BeforeConnect();
        Root = Dir.filePath(QStringLiteral("bilder/"));
        Source = Dir.filePath(QStringLiteral("kilde/"));
        QDir().mkpath(Root);
        QDir().mkpath(Source);
        Sql(QStringLiteral("update Innstillinger set In_BildeSti = :R, In_BildeStiErKomplett = 0"), {{QStringLiteral("R"), Root}});
        // The next picture id is set to 254 so that the first pictures fall on both sides of a
        // folder change: 254 goes to folder 0, and 255 and 256 go to folder 1.
        Sql(QStringLiteral("insert into VarebildeType (Vbt_Id, Vbt_Navn) values (1, 'forside');"
                           "insert into VarebildeMeny (Vbm_Id, Vbm_Navn) values (9801, 'Lamper');"
                           "update LedigID set LI_NesteLedigeID = 254 where LI_Attributt = 'Vbl_Id'"));
    }
    void Picture(const QString& path, QColor colour)
    {
        // PNG is lossless, so the colour read back equals the one filled in here whatever the copy
        // is called.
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
    // Upper and lower case count alike, png is not accepted, and a name without a dot, like jpg,
    // has no extension to go by.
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
    // The small picture is matched on the name before the dot: a.jpg finds a.gif. Where none
    // matches, as for b.GIF, the path is empty and the import still goes through.
    EXPECT_TRUE(pictures[0].Small.endsWith(QStringLiteral("små/a.gif")));
    EXPECT_TRUE(pictures[1].Small.isEmpty());

    TVarebildeImport import(ostrel::db::kMainConnection, Root, false);
    QList<int> steps;
    // The callback gets the number of pictures finished so far, counted from 1, which is what a
    // progress bar needs.
    const TVarebildeImportResultat r = import.Import(pictures, 9801, 1, [&steps](int done) { steps << done; });
    EXPECT_EQ(r.Ids, QList<int>({254, 255}));
    EXPECT_EQ(steps, QList<int>({1, 2}));
    EXPECT_TRUE(QFile::exists(Root + "0/a.jpg"));
    EXPECT_TRUE(QFile::exists(Root + "0/thumb/a.gif"));
    EXPECT_TRUE(QFile::exists(Root + "1/b.GIF"));
    // The small copy sits in a thumb folder beside the large one and keeps its own extension, so
    // the path found for a.jpg ends in a.gif.
    EXPECT_EQ(GetThumbnailPath(Root + "0/a.jpg"), Root + "0/thumb/a.gif");
    EXPECT_EQ(Value("select count(*) from Varebilde where Vbl_Vbm_Id = 9801 and Vbl_Vbt_Id = 1").toInt(), 2);

    // Folder 1 again (id 256): b.GIF is taken there by picture 255.
    Picture(Source + "b.GIF", Qt::yellow);
    // Both the earlier picture and this one are called b.GIF and belong in folder 1. The source
    // was repainted yellow first, so the two colours show that the old file was not written over
    // and that the new one got the name b_2.GIF.
    const TVarebildeImportResultat again = import.Import({{Source + "b.GIF", {}}}, 9801, 1);
    ASSERT_EQ(again.FileNames, QStringList({"b_2.GIF"}));
    EXPECT_EQ(QImage(Root + "1/b.GIF").pixelColor(0, 0), QColor(Qt::green)) << "the other picture's file is untouched";
    EXPECT_EQ(QImage(Root + "1/b_2.GIF").pixelColor(0, 0), QColor(Qt::yellow));

    // A second picture whose source is missing: the whole run is undone, the error says why.
    const int before = Value("select count(*) from Varebilde").toInt();
    // a.jpg is copied before the missing file is reached, so the run has something to undo. The
    // copy would land in folder 1, where no a.jpg has been until now, the first one being in
    // folder 0.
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

    // A second link between the same article and picture is refused with a box, and the list keeps
    // its one entry.
    frame->LinkPicture(id); // the same again
    ASSERT_FALSE((*Boxes)->Texts().isEmpty()) << "the refused link is shown";
    EXPECT_EQ(frame->lvBilder->count(), 1);

    // The menu command works on the current row, so a row must be chosen first; the queued Yes
    // answers its question.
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
        // Without a type the first try must stop before anything is stored; the dialog stays open,
        // so the same folder can be used for the second try.
        dlg->btnOK->click();
        EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Du må velge en varebilde type")));
        EXPECT_TRUE(dlg->isVisible()) << "the dialog stays open";
        EXPECT_EQ(Value("select count(*) from Varebilde").toInt(), 0);
        Choose(dlg->cbType, 1);
        // The import runs inside the click, so the bar can be read at once: two pictures, with
        // c.txt not counted.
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
    // Neither picture is linked to an article, so both rows go. The files in the archive folder
    // are left alone by this command.
    Child<QPushButton>(form, "btnSlettUtenVare")->click();
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Slettet 2 referanser uten bilde"));
    EXPECT_EQ(Value("select count(*) from Varebilde").toInt(), 0);
    EXPECT_TRUE(QFile::exists(Root + "0/a.jpg")) << "the files stay";
}

// The archive's searches, moving a picture onto another menu by dropping it there, and
// replacing a picture's file: a name another picture holds in the folder is never taken over,
// and a cancelled replacement changes nothing.
TEST_F(ArticlePicturesTest, TheArchiveSearchesMovesAndReplacesPictures)
{
    Picture(Source + "lampe.jpg", Qt::red);
    Picture(Source + "Lykt.jpg", Qt::green);
    Picture(Source + "bord.jpg", Qt::blue);
    const QList<int> ids = TVarebildeImport(ostrel::db::kMainConnection, Root, false)
                               .Import({{Source + "lampe.jpg", {}}, {Source + "Lykt.jpg", {}}, {Source + "bord.jpg", {}}}, 9801, 1)
                               .Ids;
    // The folders follow from the ids, and the name clashes further down depend on Lykt and bord
    // sharing folder 1, so the test stops if the ids are others.
    ASSERT_EQ(ids, QList<int>({254, 255, 256})); // lampe in folder 0, Lykt and bord in folder 1
    // lampe is linked to article 100001 and Lykt to 200001, which makes a search on the first
    // digits tell them apart; bord has no article.
    Sql(QStringLiteral("insert into VarebildeMeny (Vbm_Id, Vbm_Navn) values (9802, 'Møbler');"
                       "insert into VareVarebilde (Vv_Va_Id, Vv_Vbl_Id) values ('100001', 254), ('200001', 255)"));
    auto* form = qobject_cast<TVarebilderForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TVarebilderForm")));
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->qryMeny->Locate(QStringLiteral("Vbm_Id"), 9801));
    ASSERT_EQ(form->qryBilder->RecordCount(), 3);
    auto* cxgrBilder = Child<QWidget>(form, "cxgrBilder");
    auto* viewBilder = Child<TGridView>(form, "viewBilder");
    auto* viewMeny = Child<TGridView>(form, "viewMeny");

    // Clears a field by key press, since typing an empty text would send no key and the search
    // would not run again.
    const auto erase = [](QLineEdit* edit) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        edit->clearFocus();
    };
    const struct {
        const char* text;
        int rows;
    } names[] = {{"L", 2}, {"ly", 1}, {"lampe.jpgx", 0}, {"%", 0}, {"", 3}};
    // L finds lampe and Lykt, so case does not matter. A percent sign finds nothing, so it is
    // taken as a character and not as a wildcard. An emptied field gives the menu's three pictures
    // back.
    for (const auto& c : names) {
        SCOPED_TRACE(c.text);
        if (*c.text)
            Type(form->edtSokFilnavn, QString::fromUtf8(c.text));
        else
            erase(form->edtSokFilnavn);
        EXPECT_EQ(form->qryBilder->RecordCount(), c.rows);
    }

    Type(form->edtSokVarenr, QStringLiteral("1000"));
    EXPECT_TRUE(form->cxgrSokVarenr->isVisibleTo(form));
    EXPECT_FALSE(cxgrBilder->isVisibleTo(form));
    ASSERT_EQ(form->qrySokVarenr->RecordCount(), 1);
    EXPECT_EQ(form->qrySokVarenr->FieldByName(QStringLiteral("Vbl_FilNavn"))->AsString(), QStringLiteral("lampe.jpg"));
    EXPECT_EQ(form->qryVarer->FieldByName(QStringLiteral("Va_ID"))->AsString(), QStringLiteral("100001"))
        << "the linked articles follow the result";
    Type(form->edtSokVarenr, QStringLiteral("2"));
    EXPECT_EQ(form->qrySokVarenr->FieldByName(QStringLiteral("Vbl_FilNavn"))->AsString(), QStringLiteral("Lykt.jpg"));
    erase(form->edtSokFilnavn);
    EXPECT_TRUE(cxgrBilder->isVisibleTo(form)) << "the filename search shows the menu's pictures again";

    // bord.jpg dropped on the row of the other menu.
    ASSERT_TRUE(form->qryBilder->Locate(QStringLiteral("Vbl_Id"), 256));
    // The rows need real positions on screen, so the window is given a size and shown before
    // visualRect is asked.
    form->window()->resize(1200, 800);
    form->window()->show();
    Settle();
    // The dragged rows are packed now, with 256 current, because moving to another menu below
    // changes the pictures listed.
    std::unique_ptr<QMimeData> rows(TGridView::RowsMimeData(viewBilder));
    ASSERT_TRUE(form->qryMeny->Locate(QStringLiteral("Vbm_Id"), 9802));
    // RecNo counts from 1 and the view's records from 0, hence the minus one.
    const int menuRow = viewMeny->RowOfRecord(form->qryMeny->RecNo() - 1);
    // The cursor goes back to the menu of the dragged picture, so the drop and not the focused row
    // decides the target.
    ASSERT_TRUE(form->qryMeny->Locate(QStringLiteral("Vbm_Id"), 9801));
    ASSERT_TRUE(form->qryBilder->Locate(QStringLiteral("Vbl_Id"), 256));
    // The third column as displayed is looked up by its position in the header, since a model
    // index takes the logical number, which can differ.
    const QPoint at = viewMeny->visualRect(viewMeny->model()->index(menuRow, viewMeny->horizontalHeader()->logicalIndexAt(2))).center();
    ASSERT_EQ(viewMeny->indexAt(at).row(), menuRow);
    QDragEnterEvent enter(at, Qt::CopyAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewMeny->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewMeny->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Value("select Vbl_Vbm_Id from Varebilde where Vbl_Id = 256").toInt(), 9802);
    EXPECT_EQ(form->qryBilder->RecordCount(), 2);

    // Lykt (folder 1) replaced by a file named as bord's file there.
    const TShellStandIn shellStandIn;
    QStringList answers;
    // Stands in for the file dialog and hands out the prepared paths in turn. An empty string
    // means that the user cancelled; it is used up like any answer, and a call after the last
    // answer is a cancel too.
    ostrel::ui::Shell().OpenFileName = [&answers](QWidget*, const QString&, const QString&) -> std::optional<QString> {
        if (answers.isEmpty() || answers.first().isEmpty()) {
            if (!answers.isEmpty())
                answers.removeFirst();
            return std::nullopt;
        }
        return answers.takeFirst();
    };
    QDir().mkpath(Source + "ny");
    Picture(Source + "ny/bord.jpg", Qt::yellow);
    Picture(Source + "ny/bord_lite.jpg", Qt::cyan);
    ASSERT_TRUE(form->qryBilder->Locate(QStringLiteral("Vbl_Id"), 255));
    answers = {Source + "ny/bord.jpg", Source + "ny/bord_lite.jpg"};
    form->btnErstattBilde->click();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // bord.jpg is taken in folder 1 by picture 256, so Lykt's new file is stored as bord_2.jpg and
    // the row gets that name.
    EXPECT_EQ(Value("select Vbl_FilNavn from Varebilde where Vbl_Id = 255").toString(), QStringLiteral("bord_2.jpg"));
    EXPECT_EQ(QImage(Root + "1/bord.jpg").pixelColor(0, 0), QColor(Qt::blue)) << "the other picture keeps its file";
    EXPECT_EQ(QImage(Root + "1/bord_2.jpg").pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(QImage(GetThumbnailPath(Root + "1/bord_2.jpg")).pixelColor(0, 0), QColor(Qt::cyan));
    EXPECT_FALSE(QFile::exists(Root + "1/Lykt.jpg")) << "the old file goes once the change is stored";
    EXPECT_TRUE(QFile::exists(Source + "ny/bord.jpg")) << "the source stays";

    // lampe (folder 0) by a file of its own name: the first try is cancelled at the small picture.
    Picture(Source + "ny/lampe.jpg", Qt::magenta);
    ASSERT_TRUE(form->qryMeny->Locate(QStringLiteral("Vbm_Id"), 9801));
    ASSERT_TRUE(form->qryBilder->Locate(QStringLiteral("Vbl_Id"), 254));
    // The empty answer cancels the second file dialog, when the large file has been chosen but
    // nothing may yet be written.
    answers = {Source + "ny/lampe.jpg", QString()};
    form->btnErstattBilde->click();
    EXPECT_EQ(QImage(Root + "0/lampe.jpg").pixelColor(0, 0), QColor(Qt::red)) << "cancelled: nothing changes";
    answers = {Source + "ny/lampe.jpg", Source + "ny/bord_lite.jpg"};
    form->btnErstattBilde->click();
    EXPECT_EQ(Value("select Vbl_FilNavn from Varebilde where Vbl_Id = 254").toString(), QStringLiteral("lampe.jpg"));
    // The name lampe.jpg is held by this very picture, so it is kept and no _2 is added.
    EXPECT_EQ(QImage(Root + "0/lampe.jpg").pixelColor(0, 0), QColor(Qt::magenta)) << "the picture's own file is replaced";
    // QDir::Files leaves out the thumb folder, so the one entry is lampe.jpg itself.
    EXPECT_EQ(QDir(Root + "0").entryList(QDir::Files).size(), 1) << "no staged file is left behind";

    // With a small picture in place, the question comes first; Cancel stops.
    (*Boxes)->Answers = {TModalResult::mrCancel};
    // lampe got its small picture in the last step, which is what brings the question up.
    answers = {Source + "ny/lampe.jpg"};
    form->btnErstattBilde->click();
    EXPECT_TRUE((*Boxes)->Texts().contains(
        QStringLiteral("Det er også funnet en liten representasjon av dette bildet. Skal dette også erstattes ?")));
}

// The picture types are kept on their tab of the import dialog, and a new type can be chosen at once.
TEST_F(ArticlePicturesTest, PictureTypesAreKeptInTheImportDialog)
{
    auto* form = qobject_cast<TVarebilderForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TVarebilderForm")));
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->qryMeny->Locate(QStringLiteral("Vbm_Id"), 9801));
    WhenModal([this](QWidget* modal) {
        auto* dlg = qobject_cast<TfrmImportBilde*>(modal);
        ASSERT_TRUE(dlg);
        dlg->pcImport->setCurrentWidget(dlg->tsTyper);
        dlg->btnNyType->click();
        EXPECT_EQ(dlg->qryTyper->FieldByName(QStringLiteral("Vbt_Id"))->AsInteger(), 2);
        dlg->qryTyper->FieldByName(QStringLiteral("Vbt_Navn"))->SetValue(QStringLiteral("bakside"));
        dlg->qryTyper->Post();
        EXPECT_GE(dlg->cbType->findData(2), 0) << "the new type can be chosen";
        ASSERT_TRUE(dlg->qryTyper->Locate(QStringLiteral("Vbt_Id"), 1));
        dlg->qryTyper->Edit();
        dlg->qryTyper->FieldByName(QStringLiteral("Vbt_Navn"))->SetValue(QStringLiteral("framside"));
        dlg->qryTyper->Post();
        // The dialog is cancelled, yet both types keep their new names below: they are stored when
        // posted, and Cancel just drops the import.
        dlg->btnCancel->click();
    });
    Child<QPushButton>(form, "btnHentBilder")->click();
    EXPECT_EQ(Value("select string_agg(Vbt_Id || ':' || Vbt_Navn, ',' order by Vbt_Id) from VarebildeType").toString(),
              QStringLiteral("1:framside,2:bakside"));
}

} // namespace
