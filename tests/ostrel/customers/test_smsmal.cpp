// "SMS maler" as a plain user: a new template is active and takes its key from the database,
// its type is stored as the code of the description chosen, and a delete asks first.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfrmsmsmal.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdiform.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class SmsMalTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // The test opens its window by class name, so the classes are registered first.
        ostrel::customers::registerWindows();
    }
};

// One template goes the whole way: appended, filled in through the controls, posted, read back
// with SQL and at last deleted.
TEST_F(SmsMalTest, ANewTemplateIsActiveAndADeleteAsksFirst)
{
    auto* form = qobject_cast<TfrmSmsMal*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmSmsMal")));
    ASSERT_TRUE(form);
    form->tblSmsMal->Append();
    // Checked straight after Append, before anything is entered, so the tick comes from the new
    // record's defaults.
    EXPECT_TRUE(Child<QCheckBox>(form, "chkSmsm_Aktiv")->isChecked());
    Type(Child<QLineEdit>(form, "edtSmsm_Tittel"), QStringLiteral("Klar for henting"));
    Child<QPlainTextEdit>(form, "memSmsm_Tekst")->setPlainText(QStringLiteral("Ordren din er klar i butikken."));
    auto* kode = Child<QComboBox>(form, "cbSmsm_Kode");
    // findText gives -1 for a description that is not in the list. The box is then left without a
    // choice, and the stored code below does not match.
    kode->setCurrentIndex(kode->findText(QStringLiteral("Melding til kunde om at internett-ordre er klar for henting")));
    form->tblSmsMal->Post();
    const QVariant id = form->tblSmsMal->FieldByName(QStringLiteral("Smsm_Id"))->Value();
    ASSERT_FALSE(id.isNull());
    // concat_ws leaves out nulls, so a column that was not stored shortens the text and fails the
    // comparison.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws('|', Smsm_Tittel, Smsm_Tekst, Smsm_Aktiv, Smsm_Kode) from smsmal where Smsm_Id = :Id"),
                    {{QStringLiteral("Id"), id}})
                  .toString(),
              QStringLiteral("Klar for henting|Ordren din er klar i butikken.|1|INTERNETT_KLAR_FOR_HENT_TIL_KUNDE"));

    // No comes first because the row has to survive for the second round.
    for (const TModalResult answer : {TModalResult::mrNo, TModalResult::mrYes}) {
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {answer};
        // An exception from Delete is let pass in either round; the question shown and the row
        // count decide.
        try {
            form->tblSmsMal->Delete();
        } catch (const Exception&) {
        }
        // Asserted before front() is read, which needs a box in the list.
        ASSERT_EQ((*Boxes)->Shown.size(), 1);
        EXPECT_EQ((*Boxes)->Shown.front().text, QStringLiteral("Vil du slette denne SMSL malen?"));
        EXPECT_EQ(Value(QStringLiteral("select count(*) from smsmal where Smsm_Id = :Id"), {{QStringLiteral("Id"), id}}).toInt(),
                  answer == TModalResult::mrNo ? 1 : 0);
    }
}

} // namespace
