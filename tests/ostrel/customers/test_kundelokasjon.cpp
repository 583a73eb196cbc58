// The customer card's "Lokasjon" (coordinates from a pasted map link) and "Butikkdata" (a
// department's active store staff, for personnel controllers) as a user would use them.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfrabutikkdata.h"
#include "ostrel/customers/tfrakundegeolokasjonframe.h"
#include "ostrel/customers/tfrakundegeolokasjonframerules.h"
#include "ostrel/customers/tkundeform.h"
#include "ostrel/customers/tkundekortfaner.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/recordpagehost.h"
#include "../../support/plainuserwindowtest.h"

#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace ostrel::customers;

namespace {

// The pair is latitude, then longitude, read from the two numbers after "/@". Whatever follows the
// second number, such as ",12z", is ignored, and so are spaces around the link. A link with no
// "/@", or with only one number after it, gives no value rather than half a position.
TEST(KundeLokasjonRules, CoordinatesFromAMapLink)
{
    const struct {
        const char* link;
        std::optional<std::pair<double, double>> expected;
    } cases[] = {
        {"https://www.google.com/maps/place/Oslo/@59.9138688,10.7522454,12z/data=!3m1", std::pair{59.9138688, 10.7522454}},
        {"  https://maps.example/@60.39,5.32,15z  ", std::pair{60.39, 5.32}},
        {"https://maps.example/@-33.8688,151.2093,10z", std::pair{-33.8688, 151.2093}},
        {"https://maps.example/@40.7,-74.0", std::pair{40.7, -74.0}},
        {"https://maps.example/place/Oslo", std::nullopt},
        {"https://maps.example/@59.91,", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = KoordinaterFraLenke(QString::fromUtf8(c.link));
        // Stops on a mismatch, so that c.expected can be dereferenced below whenever got holds a
        // value.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.link;
        if (got) {
            EXPECT_DOUBLE_EQ(got->first, c.expected->first) << c.link;
            EXPECT_DOUBLE_EQ(got->second, c.expected->second) << c.link;
        }
    }
}

class KundeLokasjonTest : public TPlainUserWindowTest {
protected:
    // The base fixture comes first, and registerWindows runs before any test asks for a card by
    // its class name.
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        registerWindows();
    }
    // Finds the card of one customer by form name and key. The cast gives null when the result is
    // not a TKundeForm, so callers assert the pointer before using it.
    static TKundeForm* Card(int kuId)
    {
        return qobject_cast<TKundeForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), kuId));
    }
};

TEST_F(KundeLokasjonTest, APastedLinkSetsTheCoordinatesThatTheCardSaves)
{
    // Known starting values, different from those in the link, so that an unchanged field and a
    // changed one can be told apart.
    Sql(QStringLiteral("update Kunde set Ku_Breddegrad = 1, Ku_Lengdegrad = 2 where Ku_ID = 10002"));
    TKundeForm* card = Card(10002);
    ASSERT_TRUE(card);
    QTabWidget* top = card->Faner->TopPages->PageControl();
    QWidget* page = top->findChild<QWidget*>(QStringLiteral("tsLokasjon"));
    ASSERT_TRUE(page);
    // The page is made current before the frame is read, and the frame and its edit are then
    // asserted.
    top->setCurrentWidget(page);
    TfraKundeGeoLokasjonFrame* frame = card->Faner->fraLokasjon;
    ASSERT_TRUE(frame && frame->edtKu_Breddegrad);
    EXPECT_EQ(frame->edtKu_Breddegrad->text(), QStringLiteral("1"));
    // A link without "/@" changes nothing.
    frame->edtLenke->setText(QStringLiteral("https://maps.example/place/Bergen"));
    // The dataset must still be browsing: a link without coordinates may not leave the card with
    // an edit to save.
    EXPECT_EQ(card->FormDataSet()->State(), TDataSetState::dsBrowse);
    frame->edtLenke->setText(QStringLiteral("https://maps.example/maps/place/Bergen/@60.3913,5.3221,14z"));
    // The field shows a decimal comma although the link has a point; the database text further
    // down has the point again.
    EXPECT_EQ(frame->edtKu_Breddegrad->text(), QStringLiteral("60,3913"));
    // No line here starts an edit, so the pasted link alone must have put the new values into the
    // card's dataset. The longitude is checked only through the saved row.
    card->FormDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Ku_Breddegrad || '/' || Ku_Lengdegrad from Kunde where Ku_ID = 10002")).toString(),
              QStringLiteral("60.3913/5.3221"));
}

TEST_F(KundeLokasjonTest, StoreStaffShowForPersonnelControllersOnDepartments)
{
    // One active and one inactive employee in department 1000, so the list's filter has something
    // to leave out.
    Sql(QStringLiteral("insert into InternkundeAnsatt (Ika_ID, Ika_Ik_Ku_ID, Ika_Navn, Ika_Aktiv) values "
                       "(880901, 1000, 'Aktiv Selger', 1), (880902, 1000, 'Sluttet Selger', 0)"));
    // Finds the page by object name whether or not its tab is visible, which lets the test tell a
    // hidden tab from a missing one.
    const auto staffTab = [](TKundeForm* card) {
        QTabWidget* tabs = card->Faner->PageControl1;
        QWidget* page = tabs->findChild<QWidget*>(QStringLiteral("tsButikkdata"));
        return std::pair{tabs, page};
    };
    {
        TKundeForm* card = Card(1000);
        ASSERT_TRUE(card);
        const auto [tabs, page] = staffTab(card);
        ASSERT_TRUE(page);
        EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(page))) << "a plain user does not see the store staff";
    }
    // The same department is opened again under the role, so the role is the only difference from
    // the block above. That block's scope keeps its card pointer from being used after the new
    // connection.
    ConnectAs({QStringLiteral("r_OstrelPersonalController")});
    TKundeForm* card = Card(1000);
    ASSERT_TRUE(card);
    const auto [tabs, page] = staffTab(card);
    ASSERT_TRUE(tabs->isTabVisible(tabs->indexOf(page)));
    tabs->setCurrentWidget(page);
    TfraButikkdata* frame = card->Faner->fraButikkdata;
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->qryInternkundeAnsatt->Locate(QStringLiteral("Ika_ID"), 880901));
    EXPECT_FALSE(frame->qryInternkundeAnsatt->Locate(QStringLiteral("Ika_ID"), 880902)) << "only the active staff";
    // A new employee belongs to the department, is active and takes a number of its own.
    frame->qryInternkundeAnsatt->Append();
    // Only the name is filled in; the number, the department and the active mark have to come from
    // the frame.
    frame->qryInternkundeAnsatt->FieldByName(QStringLiteral("Ika_Navn"))->SetValue(QStringLiteral("Ny Selger"));
    frame->qryInternkundeAnsatt->Post();
    // Read after the post, when the counter has already moved past the number taken. If it now
    // says 51, the new employee has 50 and the row reads "50/1000/1".
    const int next = Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'IKA_ID'")).toInt();
    EXPECT_EQ(Value(QStringLiteral("select Ika_ID || '/' || Ika_Ik_Ku_ID || '/' || Ika_Aktiv from InternkundeAnsatt where Ika_Navn = 'Ny Selger'"))
                  .toString(),
              QStringLiteral("%1/1000/1").arg(next - 1));
    // A firm has no store staff.
    TKundeForm* firm = Card(10002);
    ASSERT_TRUE(firm);
    const auto [firmTabs, firmPage] = staffTab(firm);
    // The connection still has the role here, so it is the kind of customer that hides the tab.
    EXPECT_FALSE(firmTabs->isTabVisible(firmTabs->indexOf(firmPage)));
}

} // namespace
