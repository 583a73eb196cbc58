/*
 * Exercises the contact person frame and the business window that hosts it, against a database the
 * tests fill and count with SQL. A master dataset on the customer table supplies the partner's
 * key, and Initialize ties the frame to it through a table code and a key field. The tests then
 * work the widgets or datasets directly and check the stored rows. Message boxes, input prompts
 * and yes/no questions go through Boxes, so replies must be queued before the action that asks for
 * them.
 */
#include "../../support/plainuserfixture.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/genericbusinessform.h"
#include "core/ui/gridview.h"
#include "core/ui/kontaktperson.h"
#include "core/ui/kontaktpersonrules.h"

#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>

using namespace ostrel::kontaktperson;

class KontaktpersonTest : public PlainUserTest {
protected:
    // The base set-up runs first, since the dataset and the frame are created on top of what it
    // prepares.
    void SetUp() override
    {
        PlainUserTest::SetUp();
        Master = std::make_unique<TDataSet>(nullptr, QStringLiteral("Kunde"));
        Master->SetConnectionName(ostrel::db::kMainConnection);
        Frame.reset(CreateFrame<TfraKontaktperson>());
    }
    // Opens the master on the given query; a test that calls this twice closes the master in
    // between.
    void OpenMaster(const QString& sql)
    {
        Master->SetSQL(sql);
        Master->Open();
    }
    int Count(const QString& sql) { return Value(sql).toInt(); }

    // Declared before Frame so that it is destroyed after it: the frame is handed a raw pointer to
    // this dataset.
    std::unique_ptr<TDataSet> Master;
    std::unique_ptr<TfraKontaktperson> Frame;
};

TEST_F(KontaktpersonTest, InitializeNamesTheFirstMissingArgument)
{
    // Each row leaves out exactly one argument, so the message can come from that check alone.
    const struct {
        bool master;
        const char* code;
        const char* key;
        const char* message;
    } cases[] = {{false, "ku", "Ku_ID", "Missing property in TfraKontaktperson: MasterSource"},
                 {true, "", "Ku_ID", "Missing property in TfraKontaktperson: TabellID"},
                 {true, "ku", "", "Missing property in TfraKontaktperson: FramePrimaryID"}};
    for (const auto& c : cases) {
        try {
            Frame->Initialize(c.master ? Master.get() : nullptr, QLatin1String(c.code), QLatin1String(c.key));
            // Reached only if Initialize returns without throwing, which would otherwise pass
            // unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.message));
        }
    }
}

TEST_F(KontaktpersonTest, PartnersWithTheSameKeySeeOnlyTheirOwnPersons)
{
    // Both persons hang on key 1001 and differ in Pe_Tabell_ID, so a filter on the key alone would
    // find two rows instead of one.
    Sql(QStringLiteral("insert into Person (Pe_ID, Pe_Fk_ID, Pe_Tabell_ID, Pe_Navn) values "
                       "(1, 1001, 'ku', 'Kundens kontakt'), (2, 1001, 'le', 'Leverandørens kontakt')"));
    OpenMaster(QStringLiteral("select Ku_ID from Kunde where Ku_ID = 1001"));
    // The code is given in capitals, while the rows and the expected TabellID have it in lower
    // case.
    Frame->Initialize(Master.get(), QStringLiteral("KU"), QStringLiteral("Ku_ID"));
    EXPECT_EQ(Frame->TabellID(), QStringLiteral("ku"));
    ASSERT_EQ(Frame->Person->RecordCount(), 1);
    EXPECT_EQ(Frame->Person->FieldByName(QStringLiteral("Pe_Navn"))->AsString(), QStringLiteral("Kundens kontakt"));
}

TEST_F(KontaktpersonTest, APersonNeedsASavedPartnerAndGetsItsIdAndCode)
{
    // A single row with key 0 plays the partner that is not saved yet; Append must explain itself
    // in a box and then abort.
    OpenMaster(QStringLiteral("select 0 as Ku_ID"));
    Frame->Initialize(Master.get(), QStringLiteral("ku"), QStringLiteral("Ku_ID"));
    EXPECT_THROW(Frame->Person->Append(), EAbort);
    EXPECT_EQ(Boxes->Texts(), QStringList{QStringLiteral("Du må lagre hovedposten før du kan opprette en kontaktperson på den.")});

    Master->Close();
    OpenMaster(QStringLiteral("select Ku_ID from Kunde where Ku_ID = 1001"));
    Frame->Initialize(Master.get(), QStringLiteral("ku"), QStringLiteral("Ku_ID"));
    // Entering the empty grid starts a new person at once.
    Frame->viewPerson->setFocus();
    // Sent by hand so that the grid's reaction does not depend on the window being active;
    // sendEvent returns after delivery, so the state can be checked at once.
    QEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(Frame->viewPerson, &focus);
    ASSERT_EQ(Frame->Person->State(), TDataSetState::dsInsert);
    Frame->Person->FieldByName(QStringLiteral("Pe_Navn"))->SetValue(QStringLiteral("Kari"));
    Frame->Person->Post();
    // The test set just the name: the partner's key, the code and a positive id must have been
    // filled in by the frame or its dataset.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Person where Pe_Fk_ID = 1001 and Pe_Tabell_ID = 'ku' and Pe_Navn = 'Kari' and Pe_ID > 0")), 1);
}

TEST_F(KontaktpersonTest, RolesAndConsentsAreTickedAndClearedWithoutLeftovers)
{
    Sql(QStringLiteral("insert into Person (Pe_ID, Pe_Fk_ID, Pe_Tabell_ID, Pe_Navn) values (7, 1001, 'ku', 'Kari')"));
    OpenMaster(QStringLiteral("select Ku_ID from Kunde where Ku_ID = 1001"));
    Frame->Initialize(Master.get(), QStringLiteral("ku"), QStringLiteral("Ku_ID"));
    ASSERT_EQ(Frame->grdPersonRolle->topLevelItemCount(), 5);
    QTreeWidgetItem* role = Frame->grdPersonRolle->topLevelItem(0);
    // Kept for the attempt to delete this role by its id further down.
    const int roleId = role->data(0, Qt::UserRole).toInt();
    role->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from PersonRolle where Pro_Pe_ID = 7")), 1);
    // The item is fetched again instead of reusing role, so the test holds even if ticking
    // rebuilds the tree.
    Frame->grdPersonRolle->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // Counts without a condition, so a row left behind for any person would show.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from PersonRolle")), 0);

    ASSERT_GT(Frame->lstSamtykke->count(), 0);
    Frame->lstSamtykke->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from PersonSamtykke where Pst_Pe_id = 7")), 1);
    Frame->lstSamtykke->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from PersonSamtykke")), 0);

    // Built-in roles cannot be deleted, not even by the statement.
    Frame->grdPersonRolle->setCurrentItem(Frame->grdPersonRolle->topLevelItem(0));
    // Emitting the signal lets the menu update its entries without being opened, which would wait
    // for a user.
    Q_EMIT Frame->pmRolle->aboutToShow();
    EXPECT_FALSE(Frame->mnuDeleteRole->isEnabled());
    EXPECT_FALSE(DeleteRole(roleId));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Rolle")), 5);

    // The spaces around the name must be gone in the stored role, whose id must be 100 or higher.
    Boxes->Inputs = {QStringLiteral("  Revisor  ")};
    Frame->mnuNewRole->trigger();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Rolle where R_Navn = 'Revisor' and R_ID >= 100")), 1);
    ASSERT_EQ(Frame->grdPersonRolle->topLevelItemCount(), 6);
    // The new role is found by its caption, as its place in the list is not assumed.
    for (int i = 0; i < Frame->grdPersonRolle->topLevelItemCount(); ++i)
        if (Frame->grdPersonRolle->topLevelItem(i)->text(0) == QLatin1String("Revisor"))
            Frame->grdPersonRolle->setCurrentItem(Frame->grdPersonRolle->topLevelItem(i));
    Q_EMIT Frame->pmRolle->aboutToShow();
    EXPECT_TRUE(Frame->mnuDeleteRole->isEnabled());
    Boxes->Answers = {TModalResult::mrYes};
    Frame->mnuDeleteRole->trigger();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Rolle")), 5);
    // A name of nothing but spaces adds no role, so the count stays at five.
    Boxes->Inputs = {QStringLiteral("   ")};
    Frame->mnuNewRole->trigger();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Rolle")), 5);
}

TEST_F(KontaktpersonTest, BusinessWindowShowsContactsFirstAndFindsCorrespondenceFiles)
{
    std::unique_ptr<TGenericBusinessForm> form(CreateForm<TGenericBusinessForm>());
    EXPECT_EQ(form->PageControl1->currentWidget(), form->KontaktTab);
    EXPECT_FALSE(form->PageControl1->isTabVisible(form->PageControl1->indexOf(form->KorrespondanseTab)));
    ASSERT_NE(form->fraKontaktPerson, nullptr);
    // The path is folder, template, year, then template and id: Brev, 2024 and 12 give
    // Brev/2024/Brev12.DOC.
    EXPECT_EQ(TGenericBusinessForm::KorrespondanseFile(QStringLiteral("/arkiv"), QStringLiteral("Brev"),
                                                       QDateTime(QDate(2024, 3, 1), QTime(9, 0)), 12),
              QStringLiteral("/arkiv/Brev/2024/Brev12.DOC"));
    // A folder that already ends in a slash gets no second one, and the slash inside the
    // template's name is dropped: "../x" becomes "..x", a single path step.
    EXPECT_EQ(TGenericBusinessForm::KorrespondanseFile(QStringLiteral("/arkiv/"), QStringLiteral("../x"), QDateTime(QDate(2024, 3, 1), QTime()), 1),
              QStringLiteral("/arkiv/..x/2024/..x1.DOC"));

    // A row whose file is gone says where it was looked for.
    Sql(QStringLiteral("insert into Korrespondanse (Do_Id, Do_Maldokument, Do_Dato) values (3, 'Brev', '2024-05-01')"));
    // Opened after the insert so that the row is there when the button is clicked.
    form->Dokument->Open();
    form->KorrespondanseOpenBtn->click();
    ASSERT_EQ(Boxes->Shown.size(), 1);
    // Folder() is joined straight to the template's name, so it must end in a separator.
    EXPECT_EQ(Boxes->Shown[0].text, QStringLiteral("Finner ikke dokumentet: %1Brev/2024/Brev3.DOC").arg(Folder()));
}
