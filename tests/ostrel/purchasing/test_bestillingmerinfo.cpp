// The purchase-order window's information pages as a plain user on the demo shop: the
// follow-up boxes and their dates, the deviations as the order's bit set with the comment
// enabled only while one is ticked, the tags written in one batch, a letter of credit unlinked
// but kept, the change log filtered to one field, and the freight costs of an order without
// shipments.
#include "ostrel/purchasing/bestillingmerinfo.h"
#include "ostrel/purchasing/bestillingmodel.h"
#include "ostrel/purchasing/registerwindows.h"
#include "ostrel/purchasing/tbestillingform.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace ostrel::purchasing;

namespace {

// Drives the information pages of purchase order 890001 through their widgets and checks what
// reaches the database. SetUp lays down the order with one tag and one letter of credit before a
// test opens the window. A test then calls Open, takes MerInfo from the form and brings a page up
// with Show. Dates and deviations go through the form's Bestilling data set and are stored on
// Post, while tags and letters of credit are written by the action on the page itself.
class BestillingMerInfoTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        registerWindows();
        // The order gets no lines and so has no value, which the freight check at the end relies
        // on. Tag 8902 alone is linked beforehand, and tag 8904 has another kind so that the tag
        // page has something to leave out.
        Sql(QStringLiteral(R"(
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Eier_Ik_Ku_ID, Be_Ik_Ku_ID, Be_Vu_ID, be_vu_kurs, Be_Lb_ID, Be_Bb_ID, Be_An_Id)
              values (890001, 4001, 0, 1000, 1000, 'NOK', 1, 1, 3, 'ADM');
            insert into BestillingAvvik (Bea_ID, Bea_Caption) values (891, 'Feil antall'), (892, 'Skadet'), (893, 'For sent')
              on conflict do nothing;
            insert into Tag (Ta_ID, Ta_Navn, Ta_Tat_ID) values (8901, 'Hast', 1), (8902, 'Jul', 1), (8903, 'Messe', 1), (8904, 'Dokument', 2);
            insert into BestillingTag (Bet_Be_ID, Bet_Ta_ID) values (890001, 8902);
            insert into Remburs (Rem_ID, Rem_Nummer, Rem_Belop) values (8950, 'LC-77', 10000);
            insert into RembursBestilling (Rb_Rem_ID, Rb_Be_ID) values (8950, 890001);)"));
    }
    // EXPECT_TRUE does not stop a test, so a missing window or one of another type comes back as
    // null. Callers must ASSERT the result before they use it.
    TBestillingForm* Open()
    {
        auto* form = qobject_cast<TBestillingForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TBestillingForm"), 890001));
        EXPECT_TRUE(form);
        return form;
    }
    // Settles after the switch, so a test can look at the page's lists and data sets at once.
    static void Show(TBestillingMerInfo* m, QWidget* page)
    {
        m->Pages->setCurrentWidget(page);
        Settle();
    }
    // The column name is put into the SQL as text, because a bound parameter cannot stand for a
    // column, so pass literal names only. It reads the stored row: an edit that is not posted yet
    // does not show.
    QVariant Column(const char* column)
    {
        return Value(QStringLiteral("select %1 from Bestilling where Be_ID = 890001").arg(QLatin1String(column)));
    }
};

TEST_F(BestillingMerInfoTest, UntickingAFollowUpClearsAllItsDatesAndTickingSetsOnlyTheFirst)
{
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    TBestillingMerInfo* m = form->MerInfo;
    Show(m, m->tsOppfolging);
    QCheckBox* skipet = Child<QCheckBox>(form, "chkFaktiskSkipet");
    EXPECT_FALSE(skipet->isChecked());
    skipet->click();
    TDataSet* b = form->model->Bestilling;
    EXPECT_EQ(b->State(), TDataSetState::dsEdit);
    EXPECT_EQ(b->FieldByName(QStringLiteral("Be_SendtDato"))->Value().toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The tick has already put the data set in edit state, so the second date can be set without
    // calling Edit().
    b->FieldByName(QStringLiteral("Be_SendtDato2"))->SetValue(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    b->Post();
    EXPECT_FALSE(Column("Be_SendtDato2").isNull());

    // The Post above ended the edit, so unticking has to start a new one by itself. It must clear
    // the second date too, although the tick did not set that one.
    skipet->click();
    b->Post();
    EXPECT_TRUE(Column("Be_SendtDato").isNull());
    EXPECT_TRUE(Column("Be_SendtDato2").isNull());
    skipet->click();
    b->Post();
    EXPECT_FALSE(Column("Be_SendtDato").isNull());
    EXPECT_TRUE(Column("Be_SendtDato2").isNull()) << "ticking again sets only the first date";
}

TEST_F(BestillingMerInfoTest, DeviationsAreTheOrdersBitsAndTheCommentNeedsOne)
{
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    TBestillingMerInfo* m = form->MerInfo;
    Show(m, m->tsAvvik);
    // The demo's deviations come first in the register; ours are its last three items.
    const int n = m->lstAvvik->count();
    // The indexes n - 2 and n - 1 below need these items to exist; item() gives null outside the
    // list.
    ASSERT_GE(n, 3);
    EXPECT_FALSE(m->memAvvikKommentar->isEnabled());
    m->lstAvvik->item(n - 2)->setCheckState(Qt::Checked);
    m->lstAvvik->item(n - 1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(m->memAvvikKommentar->isEnabled());
    form->model->Bestilling->Post();
    // The bit is the item's position in the list, not its Bea_ID. With 8 items, positions 6 and 7
    // give 64 + 128 = 192. The shift is done in qint64 because an int has too few bits from
    // position 31 on.
    EXPECT_EQ(Column("Be_Avvik").toLongLong(), (qint64(1) << (n - 2)) | (qint64(1) << (n - 1)));
    m->lstAvvik->item(n - 2)->setCheckState(Qt::Unchecked);
    m->lstAvvik->item(n - 1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(m->memAvvikKommentar->isEnabled());
}

TEST_F(BestillingMerInfoTest, TagsAreWrittenAtOnceInOneBatch)
{
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    TBestillingMerInfo* m = form->MerInfo;
    Show(m, m->tsTags);
    QStringList shown;
    for (int i = 0; i < m->lstTags->count(); ++i)
        shown << m->lstTags->item(i)->text() + (m->lstTags->item(i)->checkState() == Qt::Checked ? QStringLiteral("+") : QString());
    // Only the last three texts are compared, so tags the demo shop already has do not matter.
    EXPECT_EQ(shown.mid(shown.size() - 3), (QStringList{QStringLiteral("Hast"), QStringLiteral("Jul+"), QStringLiteral("Messe")}))
        << "kind 1 only";
    const int n = m->lstTags->count();
    m->lstTags->item(n - 2)->setCheckState(Qt::Unchecked);
    m->lstTags->item(n - 1)->setCheckState(Qt::Checked);
    // Read without a Post in between. Had the unticking of Jul not been written, 8902 would still
    // stand in the result beside 8903.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Bet_Ta_ID::text, ',') from BestillingTag where Bet_Be_ID = 890001")).toString(),
              QStringLiteral("8903"));
    EXPECT_EQ(form->model->Bestilling->State(), TDataSetState::dsBrowse) << "not saved with the order";
}

TEST_F(BestillingMerInfoTest, ALetterOfCreditUnlinkedIsKeptWhenTheUserSaysSo)
{
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    TBestillingMerInfo* m = form->MerInfo;
    Show(m, m->tsRemburs);
    ASSERT_TRUE(m->qryRemburs->Active());
    EXPECT_EQ(m->edtRemNummer->text(), QStringLiteral("LC-77"));
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    // The two answers are used up in turn: Yes lets the unlinking go on, No keeps the letter of
    // credit itself. That is why the link count drops to 0 while the Remburs row stays.
    m->btnRembursSlett->click();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from RembursBestilling where Rb_Be_ID = 890001")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Remburs where Rem_ID = 8950")).toInt(), 1);
    EXPECT_TRUE(m->qryRemburs->IsEmpty());

    // "Ny" makes a letter of credit in the order's currency, linked to it.
    m->btnRembursNy->click();
    // The old link is gone, so the join can only reach the new letter of credit, and LC-77 was
    // inserted without a currency.
    EXPECT_EQ(Value(QStringLiteral("select r.Rem_Vu_ID::text from RembursBestilling b join Remburs r on r.Rem_ID = b.Rb_Rem_ID "
                                   "where b.Rb_Be_ID = 890001")).toString(),
              QStringLiteral("NOK"));
}

TEST_F(BestillingMerInfoTest, TheChangeLogShowsExactlyOneFieldWhenAskedAndFreightCostsWithoutShipmentsAreNil)
{
    TBestillingForm* form = Open();
    ASSERT_TRUE(form);
    TDataSet* b = form->model->Bestilling;
    b->Edit();
    b->FieldByName(QStringLiteral("Be_SendtDato"))->SetValue(QDateTime(QDate(2026, 5, 1), QTime(0, 0)));
    b->FieldByName(QStringLiteral("Be_SendtDato2"))->SetValue(QDateTime(QDate(2026, 5, 2), QTime(0, 0)));
    b->Post();
    TBestillingMerInfo* m = form->MerInfo;
    // One Post that changes two fields gives two log rows, which the filter below needs to have
    // something to hide.
    ASSERT_EQ(Value(QStringLiteral("select string_agg(Bee_Feltnavn::text, ',' order by Bee_Id) from BestillingEndring where Bee_Be_Id = 890001")).toString(),
              QStringLiteral("Be_SendtDato,Be_SendtDato2"));
    // The filter takes the caption, while the log stores field names. The first caption is also
    // the start of the second, so matching on a prefix would show 2 rows instead of 1.
    m->ShowChangeLog(QStringLiteral("Faktisk skipet"));
    Settle();
    EXPECT_EQ(m->TopPages->currentWidget(), m->tsEndringslogg);
    ASSERT_TRUE(m->qryEndringslogg->Active());
    EXPECT_EQ(m->viewEndringslogg->model()->rowCount(), 1) << "exactly that field, not \"Faktisk skipet 2\"";
    m->ShowChangeLog(QString());
    EXPECT_GE(m->viewEndringslogg->model()->rowCount(), 2);

    Show(m, m->tsFrakt);
    EXPECT_EQ(m->lblFraktkostnad->text(), QStringLiteral("0,00"));
    EXPECT_EQ(m->lblFraktProsent->text(), QString()) << "the order has no value";
}

} // namespace
