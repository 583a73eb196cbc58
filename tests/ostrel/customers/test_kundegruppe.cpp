// "Kundegruppefunksjoner" as a plain user on the suite's copy of the demo shop: every member
// of one group moves to another, a customer in both keeps one membership; refusals change
// nothing; the target edit keeps digits only; and the labels come three by eleven a page with
// names turned from "surname, first name".
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tkundegruppeform.h"
#include "ostrel/customers/tqrkundegruppeetiketterform.h"

#include "core/report/reportdocument.h"
#include "core/report/reportpreview.h"
#include "core/ui/genericform.h"
#include "core/ui/windowregistry.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ostrel::report;

namespace {

class KundeGruppeTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because the Sql calls below already need the database it
        // sets up.
        TPlainUserWindowTest::SetUp();
        ostrel::customers::registerWindows();
        // Group 100 makes the highest id three digits wide, which the list texts in the first test
        // depend on. The insert does nothing if the group is already there.
        Sql(QStringLiteral("insert into Kundegruppe (Kg_ID, Kg_Navn) values (100, 'Hundre') on conflict do nothing"));
        // Customer 12002 is in both group 1 and group 2, so moving group 1 to group 2 meets a
        // membership that already exists.
        Sql(QStringLiteral("insert into KundeKundeGruppe (Kk_Ku_ID, Kk_Kg_ID) values (12001, 1), (12002, 1), (12002, 2), (11001, 2)"));
    }
    // Opens the dialog, lets fill act on it and closes it. The action is queued before Run, since
    // a modal dialog holds the caller until it is closed; by the time RunDialog returns, fill has
    // run and the dialog is done.
    void RunDialog(const std::function<void(TKundeGruppeForm*)>& fill)
    {
        WhenModalOf<TKundeGruppeForm>([fill](TKundeGruppeForm* d) {
            fill(d);
            // Without this click the modal dialog would stay open and Run would not return.
            d->btnLukk->click();
        });
        TDialogRegistry::Run(QStringLiteral("TKundeGruppeForm"), nullptr);
        Settle();
    }
    static void ChooseGroup(QListWidget* list, int kgId)
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toInt() == kgId)
                list->setCurrentRow(i);
        // The group is recognised by the id stored with the item, not by its text. A failed ASSERT
        // leaves this helper only; the calling test goes on.
        ASSERT_EQ(list->currentItem()->data(Qt::UserRole).toInt(), kgId);
    }
    QString Members()
    {
        // Gives group:customer pairs such as 2:11001 in a fixed order, so two states compare as
        // plain text. Only the three customers placed by SetUp are read.
        return Value(QStringLiteral("select string_agg(Kk_Kg_ID || ':' || Kk_Ku_ID, ',' order by Kk_Kg_ID, Kk_Ku_ID) "
                                    "from KundeKundeGruppe where Kk_Ku_ID in (11001, 12001, 12002)"))
            .toString();
    }
};

TEST_F(KundeGruppeTest, EveryMemberOfAGroupMovesToTheTargetOnce)
{
    RunDialog([](TKundeGruppeForm* d) {
        // The ids stand right-aligned in the width of the highest.
        EXPECT_EQ(d->lstFraGruppe->item(0)->text().left(5), QStringLiteral("  1  "));
        // The text checked above is two spaces of padding, the 1, and two spaces as separator,
        // because the highest id, 100, needs three places.
        EXPECT_EQ(d->lstEtikettGruppe->count(), d->lstFraGruppe->count());
        ChooseGroup(d->lstFraGruppe, 1);
        d->txtGruppe->setFocus();
        // Typed key by key, so the text passes through the field's own input handling.
        QTest::keyClicks(d->txtGruppe, QStringLiteral("2"));
        d->btnEndre->click();
    });
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Endre kundegruppe for alle kunder i gruppe 1 til 2?")});
    // Customer 12002 was in both groups and appears once; 12001 has moved and 11001 is untouched.
    EXPECT_EQ(Members(), QStringLiteral("2:11001,2:12001,2:12002"));
    // Counts the whole table, so members from the demo data must have moved too.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KundeKundeGruppe where Kk_Kg_ID = 1")).toInt(), 0);
}

TEST_F(KundeGruppeTest, RefusedChangesLeaveTheMembershipsAsTheyWere)
{
    // Shown lists the message boxes in the order they appear, and Answer is the reply given to a
    // question.
    struct Case {
        const char* Name;
        int Source; // 0: none chosen
        const char* Target;
        bool Answer;
        QStringList Shown;
    };
    // Missing input is refused before the question is asked. Whether the target group exists is
    // tested after the answer, so the case with group 77 shows two boxes.
    const Case cases[] = {
        {"no target", 1, "", true, {QStringLiteral("Du må velge en kundegruppe du vil endre til.")}},
        {"no source", 0, "2", true, {QStringLiteral("Du må velge en kundegruppe du vil endre fra.")}},
        {"no such group", 1, "77", true,
         {QStringLiteral("Endre kundegruppe for alle kunder i gruppe 1 til 77?"),
          QStringLiteral("Du må endre til en kundegruppe som eksisterer.")}},
        {"declined", 1, "2", false, {QStringLiteral("Endre kundegruppe for alle kunder i gruppe 1 til 2?")}},
    };
    const QString before = Members();
    for (const Case& c : cases) {
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {c.Answer ? TModalResult::mrYes : TModalResult::mrNo};
        // Capturing by reference is fine because the dialog has closed before RunDialog returns
        // and c goes out of scope.
        RunDialog([&](TKundeGruppeForm* d) {
            if (c.Source)
                ChooseGroup(d->lstFraGruppe, c.Source);
            d->txtGruppe->setText(QString::fromLatin1(c.Target));
            d->btnEndre->click();
        });
        EXPECT_EQ((*Boxes)->Texts(), c.Shown) << c.Name;
        // Compared with the state read before the loop, so a change slipping through in one case
        // also shows in those after it.
        EXPECT_EQ(Members(), before) << c.Name;
    }
}

TEST_F(KundeGruppeTest, TheTargetKeepsOnlyTheDigitsTypedOrPasted)
{
    RunDialog([](TKundeGruppeForm* d) {
        d->txtGruppe->setFocus();
        QTest::keyClicks(d->txtGruppe, QStringLiteral("1a2"));
        EXPECT_EQ(d->txtGruppe->text(), QStringLiteral("12"));
        d->txtGruppe->setCursorPosition(1);
        // The cursor stands between 1 and 2. Of the five characters inserted 3 and 4 survive,
        // giving 1342, and the cursor moves by those two, from 1 to 3, not by five.
        d->txtGruppe->insert(QStringLiteral("x3 y4"));
        EXPECT_EQ(d->txtGruppe->text(), QStringLiteral("1342"));
        EXPECT_EQ(d->txtGruppe->cursorPosition(), 3);
    });
}

TEST_F(KundeGruppeTest, LabelsComeThreeByElevenAPageWithTheNamesTurned)
{
    // Thirty-four customers are one more than a sheet holds. The lowest id gets a name with a
    // space before the comma and no second address line, the highest a name with two commas, so
    // these land on the first and the last label.
    Sql(QStringLiteral(R"(
      insert into KundeKundeGruppe (Kk_Ku_ID, Kk_Kg_ID)
        select Ku_ID, 100 from Kunde where Ku_Type <> 0 order by Ku_ID limit 34;
      update Kunde set Ku_Navn = 'Nordmann , Kari', Ku_Adresse1 = 'Storgata 1', Ku_Adresse2 = null
       where Ku_ID = (select min(Kk_Ku_ID) from KundeKundeGruppe where Kk_Kg_ID = 100);
      update Kunde set Ku_Navn = 'Hansen, Per, jr.'
       where Ku_ID = (select max(Kk_Ku_ID) from KundeKundeGruppe where Kk_Kg_ID = 100);
    )"));
    const int first = Value(QStringLiteral("select min(Kk_Ku_ID) from KundeKundeGruppe where Kk_Kg_ID = 100")).toInt();
    // The second customer keeps its name from the demo data, to show that a name the updates left
    // alone is printed as stored.
    const QString plain = Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = (select Kk_Ku_ID from KundeKundeGruppe "
                                               "where Kk_Kg_ID = 100 order by Kk_Ku_ID offset 1 limit 1)"))
                              .toString();
    std::unique_ptr<TQRKundeGruppeEtiketterForm> report(CreateForm<TQRKundeGruppeEtiketterForm>());
    report->OpenGroup(100);
    EXPECT_EQ(report->Title(), QStringLiteral("Kundegruppe 100"));
    const TReportDocument doc = report->Prepare();
    // Three by eleven is 33 labels a page, so label 34 starts page two.
    ASSERT_EQ(doc.PageCount(), 2);
    const QStringList page1 = doc.PageText(0).split(QLatin1Char('\n'));
    const QStringList page2 = doc.PageText(1).split(QLatin1Char('\n'));
    EXPECT_EQ(page1.mid(0, 3), (QStringList{QString::number(first), QStringLiteral("Kari Nordmann"), QStringLiteral("Storgata 1")}));
    EXPECT_TRUE(page1.contains(plain)) << plain.toStdString();
    // The name is split at its first comma: "Hansen, Per, jr." puts "Per, jr." in front of
    // "Hansen".
    EXPECT_TRUE(page2.contains(QStringLiteral("Per, jr. Hansen"))) << doc.PageText(1).toStdString();
    // The id of a label and of the label beside it and below it stand where the sheet has them.
    QList<QPointF> ids;
    // Picks out the customer numbers. Text that is no number converts to 0 and falls below the
    // lowest id, and the limit on the left edge drops numbers printed close to the margin.
    for (const TDrawOp& op : doc.Pages[0].Ops)
        if (op.kind == TDrawOp::Text && op.text.toInt() >= first && op.rect.left() > 50)
            ids << op.rect.topLeft();
    ASSERT_EQ(ids.size(), 33);
    EXPECT_NEAR(ids[0].x(), 55.03, 0.01);
    EXPECT_NEAR(ids[0].y(), 8.8 + 2.12, 0.01);
    // Labels run across before they run down: index 1 is one column to the right, at 69.85 + 55.03
    // = 124.88, and index 3 opens the second row at 8.8 + 25.4 + 2.12 = 36.32.
    EXPECT_NEAR(ids[1].x(), 69.85 + 55.03, 0.01);
    EXPECT_NEAR(ids[3].y(), 8.8 + 25.4 + 2.12, 0.01);
    // Index 32 is the last label of the eleventh row, ten label heights below the first: 264.92.
    EXPECT_NEAR(ids[32].y(), 8.8 + 10 * 25.4 + 2.12, 0.01);

    // A group without customers prints an empty sheet.
    std::unique_ptr<TQRKundeGruppeEtiketterForm> empty(CreateForm<TQRKundeGruppeEtiketterForm>());
    empty->OpenGroup(77);
    EXPECT_TRUE(empty->Prepare().PageText(0).isEmpty());
}

TEST_F(KundeGruppeTest, SkrivUtPrintsTheChosenGroupOrSaysToChooseOne)
{
    QTemporaryDir dir;
    // The printer setup is shared beyond this test, so it is kept here and put back once the
    // dialog has closed.
    const TPrinterSetup keep = DefaultPrinter();
    QStringList printed;
    // Takes the place of the printer dialog: it sends the output to a numbered PDF in the
    // temporary directory and returns true so that printing goes on.
    DefaultPrinter() = [&](QPrinter& printer, QWidget*) {
        printed << dir.filePath(QStringLiteral("etiketter%1.pdf").arg(printed.size()));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed.last());
        return true;
    };
    RunDialog([](TKundeGruppeForm* d) {
        d->chkForhandsvisning->setChecked(false);
        // No group is chosen yet, so this click must end in the message; the second click, after
        // the choice, prints.
        d->btnSkrivUt->click();
        ChooseGroup(d->lstEtikettGruppe, 1);
        d->btnSkrivUt->click();
    });
    DefaultPrinter() = keep;
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Du må velge en kundegruppe du vil skrive etiketter for.")});
    // One entry shows that the refused click never reached the printer.
    ASSERT_EQ(printed.size(), 1);
    EXPECT_GT(QFile(printed.front()).size(), 0);
}

} // namespace
