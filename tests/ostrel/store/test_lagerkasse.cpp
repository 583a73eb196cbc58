// "Lagerkasser" offscreen as a plain user on the demo shop: scanning a box and then an article
// or a location links and unlinks them (asking before an article leaves its box), the manual
// mode that only looks up, aliases and shelves of other warehouses, the log newest first, the
// overview with its search, and the modal use for one article.
#include "ostrel/store/registerwindows.h"
#include "ostrel/store/tlagerkasseform.h"

#include "core/dataset.h"
#include "core/ui/windowregistry.h"
#include "../../support/plainuserwindowtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

class LagerKasseTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::store::registerWindows();
        // Z01 exists only in the web shop's warehouse.
        Sql(QStringLiteral("insert into Reoler (Ro_ID, Ro_Ik_Ku_ID, Ro_Ret_ID) values ('Z01', 1001, 1) on conflict do nothing"));
        form.reset(CreateForm<TLagerKasseForm>());
        form->FormCreate();
        f = form->fraLagerKasse;
    }
    void Scan(QLineEdit* edit, const QString& text, Qt::Key key = Qt::Key_Return)
    {
        edit->setText(text);
        QTest::keyClick(edit, key);
        Settle();
    }
    QString BoxesOf(const QString& va)
    {
        return Value(QStringLiteral("select coalesce(string_agg(Valak_Lak_Id::text, ',' order by Valak_Lak_Id), '') "
                                    "from VareLagerKasse where Valak_Va_Id = :Va"),
                     {{"Va", va}})
            .toString();
    }
    QString Location(const QString& box)
    {
        return Value(QStringLiteral("select coalesce(Lak_Ro_Id::text || '/' || Lak_Ro_Ik_Ku_Id, '-') from LagerKasse where Lak_Id = :K"),
                     {{"K", box}})
            .toString();
    }
    // The log's texts without their times, newest first.
    QStringList Log() const
    {
        QStringList lines;
        for (const QString& line : f->History())
            lines << line.section(QLatin1Char(' '), 1);
        return lines;
    }
    std::unique_ptr<TLagerKasseForm> form;
    TfraLagerKasse* f = nullptr;
};

TEST_F(LagerKasseTest, ArticleToBoxLinksThenAsksBeforeRemoving)
{
    EXPECT_TRUE(f->History().isEmpty());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    f->cbHandling->setCurrentIndex(TfraLagerKasse::hVareTilKasse);
    f->edtKasse->setFocus();
    Scan(f->edtKasse, QStringLiteral("K0003"));
    EXPECT_TRUE(f->imgKasseFunnet->isVisibleTo(f));
    EXPECT_TRUE(f->edtVare->hasFocus()); // the box found, the article is scanned next
    Scan(f->edtVare, QStringLiteral("100010"), Qt::Key_Tab);
    EXPECT_EQ(BoxesOf(QStringLiteral("100010")), QStringLiteral("K0002,K0003"));
    EXPECT_EQ(f->qryKasseVarer->RecordCount(), 1);

    // The same article again: No leaves it, Yes takes it out.
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    Scan(f->edtVare, QStringLiteral("100010"));
    EXPECT_EQ(BoxesOf(QStringLiteral("100010")), QStringLiteral("K0002,K0003"));
    Scan(f->edtVare, QStringLiteral("100010"));
    EXPECT_EQ(BoxesOf(QStringLiteral("100010")), QStringLiteral("K0002"));
    EXPECT_EQ((*Boxes)->Texts().count(QStringLiteral("Vil du virkelig fjerne denne varen fra lagerkassen?")), 2);
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("Fjernet vare 100010 fra lagerkasse K0003"),
                                  QStringLiteral("Koblet vare 100010 til kasse K0003")}));
    EXPECT_EQ(f->History().first().section(QLatin1Char(' '), 0, 0).size(), 8); // hh:mm:ss
}

TEST_F(LagerKasseTest, BoxToLocationLinksMovesAndRemovesWithoutAsking)
{
    f->cbHandling->setCurrentIndex(TfraLagerKasse::hKasseTilLokasjon);
    Scan(f->edtKasse, QStringLiteral("K0003"));
    Scan(f->edtLokasjon, QStringLiteral("A02"));
    EXPECT_EQ(Location(QStringLiteral("K0003")), QStringLiteral("A02/1000"));
    EXPECT_EQ(f->lblKasseLokasjon->text(), QStringLiteral("A02"));
    EXPECT_EQ(f->qryLokasjonKasser->RecordCount(), 2); // K0001 stood there already
    Scan(f->edtLokasjon, QStringLiteral("A02"));
    EXPECT_EQ(Location(QStringLiteral("K0003")), QStringLiteral("-"));
    EXPECT_TRUE((*Boxes)->Shown.isEmpty());

    // A box on a shelf scanned onto another ends on the new one; the boxes of the article
    // shown follow.
    f->ShowVareInfo(QStringLiteral("100001"));
    f->cbHandling->setCurrentIndex(TfraLagerKasse::hKasseTilLokasjon);
    Scan(f->edtKasse, QStringLiteral("K0001"));
    Scan(f->edtLokasjon, QStringLiteral("B03"));
    EXPECT_EQ(Location(QStringLiteral("K0001")), QStringLiteral("B03/1000"));
    ASSERT_TRUE(f->qryVareKasser->Locate(QStringLiteral("Kasse"), QStringLiteral("K0001")));
    EXPECT_EQ(f->qryVareKasser->FieldByName(QStringLiteral("Lokasjon"))->AsString(), QStringLiteral("B03"));
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("Koblet kasse K0001 til lokasjon B03"),
                                  QStringLiteral("Fjernet kasse K0003 fra lokasjon A02"),
                                  QStringLiteral("Koblet kasse K0003 til lokasjon A02")}));
}

TEST_F(LagerKasseTest, ManualModeOnlyLooksUpAndTheButtonsAct)
{
    // Turning the automatic mode off asks; No keeps it on.
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    f->chkAutomatisk->click();
    EXPECT_TRUE(f->chkAutomatisk->isChecked());
    f->chkAutomatisk->click();
    EXPECT_FALSE(f->chkAutomatisk->isChecked());
    EXPECT_TRUE(f->imgAutomatiskAv->isVisibleTo(f));

    Scan(f->edtKasse, QStringLiteral("K0004"));
    const QString ean =
        Value(QStringLiteral("select min(Vr_ID::text) from Varealias where Vr_Va_ID = '100001' and Vr_Navn = 'EAN'")).toString();
    ASSERT_FALSE(ean.isEmpty());
    Scan(f->edtVare, ean);
    EXPECT_EQ(f->FoundArticle(), QStringLiteral("100001"));
    EXPECT_EQ(BoxesOf(QStringLiteral("100001")), QStringLiteral("K0001"));
    ASSERT_TRUE(f->btnKoble->isEnabled());
    f->btnKoble->click();
    EXPECT_EQ(BoxesOf(QStringLiteral("100001")), QStringLiteral("K0001,K0004"));

    // The article panel removes the article from the box focused in its list.
    ASSERT_TRUE(f->qryVareKasser->Locate(QStringLiteral("Kasse"), QStringLiteral("K0001")));
    f->btnVareFjernVare->click();
    EXPECT_EQ(BoxesOf(QStringLiteral("100001")), QStringLiteral("K0004"));

    // A shelf of another warehouse is not found and nothing can be linked to it.
    Scan(f->edtLokasjon, QStringLiteral("Z01"));
    EXPECT_TRUE(f->FoundLocation().isEmpty());
    EXPECT_FALSE(f->imgLokasjonFunnet->isVisibleTo(f));
    EXPECT_FALSE(f->btnKobleKasseTilLokasjon->isEnabled());
    Scan(f->edtLokasjon, QStringLiteral("B02"));
    f->btnKobleKasseTilLokasjon->click();
    EXPECT_EQ(Location(QStringLiteral("K0004")), QStringLiteral("B02/1000"));

    // Editing a scan field closes what it found.
    f->edtKasse->setText(QStringLiteral("K000"));
    EXPECT_TRUE(f->FoundBox().isEmpty());
    EXPECT_FALSE(f->btnKoble->isEnabled());
    EXPECT_FALSE(f->qryKasseVarer->Active());
}

TEST_F(LagerKasseTest, OverviewListsBoxesReadsArticlesOnExpansionAndSearches)
{
    f->pcMain->setCurrentWidget(f->tsOversikt);
    ASSERT_EQ(f->tvOversikt->topLevelItemCount(), 4);
    QTreeWidgetItem* first = f->tvOversikt->topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("K0001"));
    EXPECT_EQ(first->text(1), QStringLiteral("A02"));
    EXPECT_EQ(first->text(2), Value(QStringLiteral("select Ret_Navn::text from ReolType where Ret_ID = 1")).toString());
    EXPECT_EQ(first->childCount(), 0);
    first->setExpanded(true);
    ASSERT_EQ(first->childCount(), 2);
    EXPECT_EQ(first->child(1)->text(0), QStringLiteral("100002"));
    f->edtSok->setText(QStringLiteral("b02"));
    QStringList shown;
    for (int i = 0; i < f->tvOversikt->topLevelItemCount(); ++i)
        if (!f->tvOversikt->topLevelItem(i)->isHidden())
            shown << f->tvOversikt->topLevelItem(i)->text(0);
    EXPECT_EQ(shown, QStringList{QStringLiteral("K0002")});
    // Shown again, the list is read anew.
    Sql(QStringLiteral("update LagerKasse set Lak_Ro_Id = null, Lak_Ro_Ik_Ku_Id = null where Lak_Id = 'K0002'"));
    f->pcMain->setCurrentWidget(f->tsAllkoering);
    f->pcMain->setCurrentWidget(f->tsOversikt);
    EXPECT_TRUE(f->tvOversikt->topLevelItem(1)->isHidden());
}

TEST_F(LagerKasseTest, ModalForOneArticleFromTheShelfWindow)
{
    std::unique_ptr<QWidget> made(TPartRegistry::Create(QStringLiteral("TLagerKasseForm"), nullptr));
    auto* w = qobject_cast<TLagerKasseForm*>(made.get());
    ASSERT_TRUE(w);
    QString found, handling;
    WhenModalOf<TLagerKasseForm>([&](TLagerKasseForm* dlg) {
        found = dlg->fraLagerKasse->qryVareKasser->Active() ? dlg->fraLagerKasse->lblVarenavn->text() : QString();
        handling = dlg->fraLagerKasse->cbHandling->currentText();
        EXPECT_FALSE(dlg->pnlBunn->isHidden());
        dlg->btnOK->click();
    });
    EXPECT_TRUE(w->ShowMe(QStringLiteral(" 100010 ")));
    EXPECT_EQ(found, QStringLiteral("Pledd ull"));
    EXPECT_EQ(handling, QStringLiteral("Manuell"));
    EXPECT_TRUE(form->pnlBunn->isHidden());
}

} // namespace
