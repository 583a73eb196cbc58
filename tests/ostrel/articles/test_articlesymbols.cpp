// The article's symbols as a plain user: the cards on the description panel with the pictures
// from the application folder's "Symboler", chosen and saved through "Endre symboler...", and
// left alone when the dialog is cancelled.
#include "articlesfixture.h"

#include "ostrel/articles/symbolkort.h"
#include "ostrel/articles/tfrasymbolvelger.h"
#include "ostrel/articles/tfravarebeskrivelse2.h"
#include "ostrel/articles/tproduktbeskrivelseform.h"
#include "ostrel/articles/tvareform.h"
#include "ostrel/articles/tvaresymboldlg.h"

#include "core/applicationpath.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <QGroupBox>
#include <QToolButton>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ostrel::articles;

namespace {

// Checks how symbols are shown, picked and linked to an article, how a stored file name becomes a
// path in the symbol folder, and how the description register handles new, copied and nameless
// records. The symbol fixture builds a temporary application folder whose picture files match its
// symbol rows in different ways, so a card's icon tells whether a usable file was found. Cards are
// moved in the picker, saved, and compared with VareSymbol through Linked. The application folder
// is shared state, so TearDown must set it back for the tests that follow. The register tests have
// their own fixture and work on the form's dataset.
class ArticleSymbolsTest : public ArticlesTest {
protected:
    // QTemporaryDir removes its folder when the fixture is destroyed, which comes after TearDown
    // has let go of it as the application folder.
    QTemporaryDir Dir;
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // The path ends in "Ostrel" while the pictures go into Symboler beside it. The cards do
        // find them there, so the folder in use is the one that holds "Ostrel".
        ResetApplicationFolder(Dir.filePath(QStringLiteral("Ostrel")));
        QDir().mkpath(Dir.filePath(QStringLiteral("Symboler")));
        QImage image(128, 128, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(Dir.filePath(QStringLiteral("Symboler/vask.png")), "PNG"));
        // A good picture placed outside Symboler: if the card for '../ute.png' has no icon, the
        // folder rule is the reason and not the file.
        ASSERT_TRUE(image.save(Dir.filePath(QStringLiteral("ute.png")), "PNG"));
        // Opening for writing creates a file of zero bytes, which exists but cannot be read as a
        // picture.
        QFile empty(Dir.filePath(QStringLiteral("Symboler/tom.png")));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        // The rows cover the ways a name can turn out: a full Windows path whose last part is in
        // the folder, an empty file, a missing file and a path leading out. Article 100001 starts
        // with 98021 alone, so the chosen side opens with "CE".
        Sql(QStringLiteral(R"(
            insert into Symbolkategori (Syk_Id, Syk_Navn) values (9801, 'Vask'), (9802, 'Sikkerhet');
            insert into Symbol (Sym_Id, Sym_Syk_Id, Sym_Navn, Sym_Filnavn) values
              (98011, 9801, '40 grader', 'C:\Symboler\vask.png'), (98012, 9801, 'Ikke tørketrommel', 'tom.png'),
              (98021, 9802, 'CE', 'mangler.png'), (98022, 9802, 'Utenfor', '../ute.png');
            insert into VareSymbol (Vas_Va_Id, Vas_Sym_Id) values ('100001', 98021);)"));
    }
    void TearDown() override
    {
        ResetApplicationFolder();
        ArticlesTest::TearDown();
    }
    QString Linked(const QString& vaId)
    {
        // The ids are sorted inside string_agg so that the text does not depend on the order of
        // the rows. With no links the result is null, which toString gives as an empty string.
        return Value(QStringLiteral("select string_agg(Vas_Sym_Id::text, ',' order by Vas_Sym_Id) from VareSymbol where Vas_Va_Id = :Va"),
                     {{QStringLiteral("Va"), vaId}})
            .toString();
    }
    // Lists the cards in order, with a star after those that have a picture: "40 grader*" has one,
    // "CE" has none.
    static QStringList Cards(QListWidget* cards)
    {
        QStringList names;
        for (int i = 0; i < cards->count(); ++i)
            names << cards->item(i)->text() + (cards->item(i)->icon().isNull() ? QString() : QStringLiteral("*"));
        return names;
    }
};

TEST(SymbolKort, OnlyTheFileNameReachesTheSymbolFolder)
{
    const QString folder = GetApplicationFolder() + QStringLiteral("Symboler/");
    // Everything up to the last slash of either kind is dropped, so "../../etc/passwd" becomes
    // passwd inside the folder. A name that is blank or just ".." leaves nothing and gives an
    // empty path. The files need not exist for this, as only the path is worked out.
    const struct {
        const char* name;
        QString file;
    } cases[] = {{"vask.png", folder + "vask.png"},
                 {"C:\\Program\\Symboler\\vask.png", folder + "vask.png"},
                 {"../../etc/passwd", folder + "passwd"},
                 {"/symboler/ce.png", folder + "ce.png"},
                 {"..", QString()},
                 {"  ", QString()},
                 {"", QString()}};
    for (const auto& c : cases)
        EXPECT_EQ(SymbolFil(QString::fromUtf8(c.name)), c.file) << c.name;
}

TEST_F(ArticleSymbolsTest, SymbolsAreChosenWithTheKeysAndSavedWithTheArticle)
{
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "tsVarebeskrivelse2");
    auto* frame = Child<TfraVarebeskrivelse2>(form, "fraVarebeskrivelse2");
    ASSERT_TRUE(frame);
    EXPECT_EQ(Cards(frame->lvSymboler), QStringList({"CE"})) << "no picture: its file is missing";
    EXPECT_FALSE(frame->gbPictures->isVisible()) << "no picture frame placed";

    WhenModal([this](QWidget* modal) {
        auto* dlg = qobject_cast<TVareSymbolDlg*>(modal);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Symboler på valgt vare"));
        TfraSymbolVelger* f = dlg->fraSymbolVelger;
        EXPECT_EQ(Cards(f->lvIkkeValgt), QStringList({"40 grader*", "Ikke tørketrommel", "Utenfor"}))
            << "by category and id; the picture by the file's own name in the folder; an empty file and a file outside give none";
        EXPECT_EQ(Cards(f->lvValgt), QStringList({"CE"}));
        EXPECT_FALSE(f->actVelg->isEnabled()) << "no current card";
        // Filling the list does not select a card, so a row has to be made current before the
        // action is enabled and the keys have something to move.
        f->lvIkkeValgt->setCurrentRow(0);
        ASSERT_TRUE(f->actVelg->isEnabled());
        f->lvIkkeValgt->setFocus();
        // The first press moves "40 grader" and makes "Ikke tørketrommel" current, the second
        // moves that one, and "Utenfor" is left.
        QTest::keyClick(f->lvIkkeValgt, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(f->lvIkkeValgt, Qt::Key_Right, Qt::ControlModifier); // the next card moves too
        EXPECT_EQ(Cards(f->lvIkkeValgt), QStringList({"Utenfor"}));
        // Moved cards are added after those already there, so row 0 is still "CE". Taking it away
        // leaves the two just chosen.
        f->lvValgt->setCurrentRow(0);
        f->btnIkkeVelg->click();
        EXPECT_EQ(Cards(f->lvValgt), QStringList({"40 grader*", "Ikke tørketrommel"}));
        EXPECT_EQ(f->memSymbolValgt->RecordCount(), 2);
        dlg->btnOK->click();
    });
    // A known name is put in first, so that any other value after the save shows that the article
    // was stamped.
    Sql(QStringLiteral("update Vare set Va_UpdBruker = 'noen' where Va_ID = '100001'"));
    frame->pmiEndreSymboler->trigger();
    // The link to 98021 is gone and the two new ones are there: the save removes as well as adds.
    EXPECT_EQ(Linked(QStringLiteral("100001")), QStringLiteral("98011,98012"));
    EXPECT_NE(Value("select Va_UpdBruker from Vare where Va_ID = '100001'").toString(), QStringLiteral("noen"))
        << "the article's change stamp";
    EXPECT_EQ(Cards(frame->lvSymboler), QStringList({"40 grader*", "Ikke tørketrommel"}));

    // Cancelled: nothing written, the cards read again all the same.
    Sql(QStringLiteral("insert into VareSymbol (Vas_Va_Id, Vas_Sym_Id) values ('100001', 98022)"));
    WhenModal([](QWidget* modal) {
        auto* dlg = qobject_cast<TVareSymbolDlg*>(modal);
        ASSERT_TRUE(dlg);
        // The first card is taken out in the dialog before Cancel, so there is a real change to
        // give up.
        dlg->fraSymbolVelger->lvValgt->setCurrentRow(0);
        dlg->fraSymbolVelger->actIkkeVelg->trigger();
        dlg->btnCancel->click();
    });
    frame->pmiEndreSymboler->trigger();
    EXPECT_EQ(Linked(QStringLiteral("100001")), QStringLiteral("98011,98012,98022"));
    // The frame showed two cards before this. The third is the link inserted by Sql, so the cards
    // were read again even though the dialog was cancelled.
    EXPECT_EQ(frame->lvSymboler->count(), 3);
}

TEST_F(ArticleSymbolsTest, WithoutAnArticleEverySymbolIsOfferedAndRemovedOnesAreNotLinked)
{
    std::unique_ptr<TfraSymbolVelger> frame(CreateFrame<TfraSymbolVelger>());
    // An empty id stands for no article: all four symbols from SetUp are offered and none is
    // chosen.
    frame->Execute(QString());
    EXPECT_EQ(frame->lvIkkeValgt->count(), 4);
    EXPECT_EQ(frame->lvValgt->count(), 0);
    frame->SaveVare(); // no article: nothing to write
    // The one row is the link that SetUp inserted, so the save without an article added nothing.
    EXPECT_EQ(Value("select count(*) from VareSymbol").toInt(), 1);

    frame->Execute(QStringLiteral("100001"));
    // With 98021 already linked, row 0 of the offered cards is 98011, first by category and id.
    frame->lvIkkeValgt->setCurrentRow(0);
    frame->Velg();
    // The symbol disappears while it is still chosen in the frame. The save has to check against
    // the register, or it would try to link an id that no longer exists.
    Sql(QStringLiteral("delete from Symbol where Sym_Id = 98011"));
    frame->SaveVare();
    EXPECT_EQ(Linked(QStringLiteral("100001")), QStringLiteral("98021")) << "a symbol gone from the register is not linked";
}

// Holds one Norwegian and one English description of type 0, which the register shows, and a
// nameless one of type 1, which it must leave out.
class ProduktbeskrivelseRegisterTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // The languages may already be in the base data, so their insert passes over a conflict
        // instead of failing the setup.
        Sql(QStringLiteral(R"(
            insert into Spraak (Spr_ID, Spr_Navn) values ('NO', 'Norsk'), ('EN', 'Engelsk') on conflict do nothing;
            insert into Produktbeskrivelse (Pbs_ID, Pbs_Navn, Pbs_Type, Pbs_Spr_ID, Pbs_Tekst) values
              (990001, 'Vaskeråd', 0, 'NO', 'Vask på 40 grader'), (990002, 'Washing', 0, 'EN', 'Wash at 40'),
              (990003, '', 1, 'NO', 'Kun for én vare');)"));
    }
};

// A new description takes the language shown, a nameless one is held back without a word,
// a copy carries text and language, and the editor stops at 4000 characters.
TEST_F(ProduktbeskrivelseRegisterTest, NewCopiedAndNamelessDescriptions)
{
    // qobject_cast gives null both when no window came back and when it is of another class, so
    // the ASSERT below covers both.
    auto* form = qobject_cast<TProduktbeskrivelseForm*>(
        TApplicationContext::Instance().MDILocate(QStringLiteral("TProduktbeskrivelseForm"), 990002));
    ASSERT_TRUE(form);
    TDataSet* d = form->tblProduktbeskrivelse;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Produktbeskrivelse"));
    EXPECT_FALSE(d->Locate(QStringLiteral("Pbs_ID"), 990003)) << "an article's own text is not in the register";
    // Standing on the English record decides the language of the new one: NewMainRecord below must
    // pick up EN from what is shown.
    ASSERT_TRUE(d->Locate(QStringLiteral("Pbs_ID"), 990002));
    EXPECT_EQ(form->cbSpraak->currentData().toString(), QStringLiteral("EN"));

    form->NewMainRecord();
    ASSERT_EQ(d->State(), TDataSetState::dsInsert);
    EXPECT_EQ(d->FieldByName(QStringLiteral("Pbs_Spr_ID"))->AsString(), QStringLiteral("EN"));
    EXPECT_GT(d->FieldByName(QStringLiteral("Pbs_ID"))->AsInteger(), 0);
    // The id is given out before the first Post, so it can be kept here and used to find the
    // stored row afterwards.
    const int id = d->FieldByName(QStringLiteral("Pbs_ID"))->AsInteger();
    // Spaces alone count as no name.
    Type(form->edtNavn, QStringLiteral("   "));
    // RunGuarded keeps an exception from the refused Post from ending the test, so the state and
    // the absence of a box can be checked.
    ostrel::ui::RunGuarded([d] { d->Post(); }); // as the window's save command runs it
    EXPECT_EQ(d->State(), TDataSetState::dsInsert) << "refused";
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << "silently";
    Type(form->edtNavn, QStringLiteral("Care"));
    // 4100 characters are set and the editor cuts them to the limit at once, before anything is
    // posted. The stored length of 4000 is checked further down.
    form->memBeskrivelse->setPlainText(QString(4100, QLatin1Char('x')));
    EXPECT_EQ(form->memBeskrivelse->toPlainText().size(), TProduktbeskrivelseForm::kMaksTekst);
    d->Post();
    ASSERT_EQ(d->State(), TDataSetState::dsBrowse);
    // In SQL a null in any part makes the whole joined text null, so this one comparison also
    // shows that name, language, type and text are all filled in.
    EXPECT_EQ(Value("select Pbs_Navn || '/' || Pbs_Spr_ID || '/' || Pbs_Type || '/' || length(Pbs_Tekst) from Produktbeskrivelse "
                    "where Pbs_ID = :Id",
                    {{QStringLiteral("Id"), id}})
                  .toString(),
              QStringLiteral("Care/EN/0/4000"));

    ASSERT_TRUE(d->Locate(QStringLiteral("Pbs_ID"), 990001));
    // With the record in edit the copy is refused with a message. After Cancel the same call goes
    // through.
    d->Edit();
    form->LagKopiAvPost();
    EXPECT_EQ((*Boxes)->Texts(), QStringList({"Du holder på å legge til, eller endre en post"}));
    d->Cancel();
    form->LagKopiAvPost();
    // The copy is already posted at this point, so it can be read from the table straight away.
    EXPECT_EQ(d->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Value("select Pbs_Spr_ID || '/' || Pbs_Tekst from Produktbeskrivelse where Pbs_Navn = 'Kopi av Vaskeråd' and Pbs_Type = 0")
                  .toString(),
              QStringLiteral("NO/Vask på 40 grader"));
    // The copied name is left selected, so typing replaces it.
    EXPECT_EQ(form->edtNavn->selectedText(), QStringLiteral("Kopi av Vaskeråd"));
}

} // namespace
