// The article window's web-shop sub-pages, as a plain user on a copy of the demo shop: the
// web-shop article types ticked and saved with the article, and the web-shop texts.
#include "articlesfixture.h"

#include "ostrel/articles/tvareform.h"
#include "ostrel/articles/vareinternettsider.h"

#include "core/dataset.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class ArticleWebTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        MakeSavable(QStringLiteral("100001"));
    }
    QString Stored(const QString& sql) { return Value(sql).toString(); }
    // The ticked rows of a list, by text.
    static QStringList Ticked(const QListWidget* list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked)
                texts << list->item(row)->text();
        return texts;
    }
    static void Tick(QListWidget* list, const QString& text, bool ticked)
    {
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.first()->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    void Save(TVareForm* form)
    {
        (*Boxes)->Answers = {TModalResult::mrYes};
        form->MainDataSet()->Post();
        ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    }
};

const QString kTypes = QStringLiteral(
    "select coalesce(string_agg(Ivvt_Ivt_Id::text, ',' order by Ivvt_Ivt_Id), '') from InternetVareVaretype where Ivvt_Va_Id = '100001'");

TEST_F(ArticleWebTest, WebTypesAreTickedAndWrittenWithTheArticle)
{
    Sql(QStringLiteral(R"(
        delete from InternetVaretype;
        insert into InternetVaretype (Ivt_Id, Ivt_Navn) values (9103, 'Outlet'), (9101, 'Nyhet'), (9102, 'Tilbud');
        insert into InternetVareVaretype (Ivvt_Va_Id, Ivvt_Ivt_Id) values ('100001', 9102), ('100002', 9101);)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "InternettTabSheet");
    auto* list = Child<QListWidget>(form, "clbInternetVaretype");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Nyhet")) << "in the order of their ids";
    EXPECT_EQ(Ticked(list), QStringList{QStringLiteral("Tilbud")});

    Tick(list, QStringLiteral("Outlet"), true);
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit) << "a tick edits the article";
    Tick(list, QStringLiteral("Tilbud"), false);
    Save(form);
    EXPECT_EQ(Stored(kTypes), QStringLiteral("9103"));
    EXPECT_EQ(Value("select count(*) from InternetVareVaretype where Ivvt_Va_Id = '100002'").toInt(), 1) << "other articles keep theirs";

    // A tick given up with the edit is shown as stored and not written by a later save.
    Tick(list, QStringLiteral("Nyhet"), true);
    form->Vare->Cancel();
    EXPECT_EQ(Ticked(list), QStringList{QStringLiteral("Outlet")});
    Sql(QStringLiteral("insert into InternetVareVaretype (Ivvt_Va_Id, Ivvt_Ivt_Id) values ('100001', 9102)"));
    form->Vare->Edit();
    form->Vare->FieldByName(QStringLiteral("Va_Navn"))->SetValue(QStringLiteral("Pute lin lys grå"));
    Save(form);
    EXPECT_EQ(Stored(kTypes), QStringLiteral("9102,9103")) << "saving without ticking leaves the types alone";

    ShowBottomPage(form, "StatistikkTabSheet");
    ShowBottomPage(form, "InternettTabSheet");
    Tick(list, QStringLiteral("Outlet"), false);
    Tick(list, QStringLiteral("Tilbud"), false);
    Save(form);
    EXPECT_EQ(Stored(kTypes), QString()) << "unticking every type removes them all";
}

TEST_F(ArticleWebTest, TheWebShopFieldsLiveOnTheInternetSubPages)
{
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "InternettTabSheet");
    TVareInternettSider* pages = form->pcInternett;
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Internettvaretype"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Tittel, beskrivelse, URL"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Annet"));
    for (const char* name : {"edtVa_Katalogside", "edtVa_Samlenavn", "edtVa_Sortering", "SpeedButton2", "lblSamlenavnInfo"})
        EXPECT_TRUE(pages->tsAnnet->isAncestorOf(Child<QWidget>(form, name))) << name;
    EXPECT_EQ(Child<QLabel>(form, "lblSamlenavnInfo")->text(),
              QStringLiteral("(Varer med samme samlenavn kan vises som en gruppe på Interett)"));

    pages->setCurrentWidget(pages->tsTittelBeskrivelseURL);
    Type(Child<QLineEdit>(form, "edtVa_InternettTittel"), QStringLiteral("Myk pute i lin"));
    Child<QPlainTextEdit>(form, "memVa_InternettBeskrivelse")->setPlainText(QStringLiteral("Vasket lin.\nTåler 40 grader."));
    Type(Child<QLineEdit>(form, "edtVa_InternettURL"), QStringLiteral("https://butikk.example/pute-lin"));
    pages->setCurrentWidget(pages->tsAnnet);
    Type(Child<QLineEdit>(form, "edtVa_Katalogside"), QStringLiteral("14"));
    Save(form);
    EXPECT_EQ(Stored(QStringLiteral("select Va_InternettTittel || '|' || Va_InternettBeskrivelse || '|' || Va_InternettURL || '|' || "
                                    "Va_Katalogside from Vare where Va_ID = '100001'")),
              QStringLiteral("Myk pute i lin|Vasket lin.\nTåler 40 grader.|https://butikk.example/pute-lin|14"));
}

} // namespace
