// The hour budget: the import file read as a table of lines (separators, quotes, blanks,
// byte-order marks), the import as one transaction (an error at any line or a cancel leaves
// the year as it was) driven through the window, and the regions with their departments.
#include "settingsfixture.h"

#include "ostrel/settings/registerwindows.h"
#include "ostrel/settings/tfrmregion.h"
#include "ostrel/settings/tfrmtimebudsjett.h"
#include "ostrel/settings/timebudsjettfil.h"

#include "../../support/testutil.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace ostrel::settings;

namespace {

// Blanks beside a separator merge with it: "  101 ; 1 ;" gives "101" and "1" with no empty field
// between, while two separators in a row do give one. Inside quotes a doubled quote stands for a
// single one, and an empty line gives no field at all rather than one empty field.
TEST(TimebudsjettFil, LinesAreSplitAtTheSeparatorAndAtBlanksOutsideQuotes)
{
    const struct {
        const char* Line;
        char Separator;
        QStringList Fields;
    } cases[] = {
        {"101;1;150,5;160", ';', {"101", "1", "150,5", "160"}},
        {"101\t1\t150,5\t160", '\t', {"101", "1", "150,5", "160"}},
        {"101\t1\t\t", '\t', {"101", "1", "", ""}},
        {"101,1,150.5,160", ',', {"101", "1", "150.5", "160"}},
        {"101,1,150,5,160", ',', {"101", "1", "150", "5", "160"}}, // a decimal comma splits a comma-separated line
        {"101;1;;", ';', {"101", "1", "", ""}},                    // a separator at the end adds an empty field
        {"101;1;150", ';', {"101", "1", "150"}},
        {"  101 ; 1 ;\"150,5\" ; 160  ", ';', {"101", "1", "150,5", "160"}},
        {"\"a;b\";\"si \"\"hei\"\"\";x;", ';', {"a;b", "si \"hei\"", "x", ""}},
        {"101 1;2;3", ';', {"101", "1", "2", "3"}},                 // a blank separates too
        {"\"1 0 1\";1;2;3", ';', {"1 0 1", "1", "2", "3"}},         // not inside quotes
        {"", ';', {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DelLinje(QString::fromUtf8(c.Line), QLatin1Char(c.Separator)), c.Fields) << c.Line;
}

// The semicolon wins over the tab and the tab over the comma, whichever comes first in the line.
// "101;1\t2,3" holds all three and gives the semicolon, so a decimal comma in a semicolon or tab
// file is not taken for the separator. The comma is also the fallback when the line holds none of
// them.
TEST(TimebudsjettFil, TheSeparatorComesFromTheFirstLine)
{
    EXPECT_EQ(VelgSkilletegn("101;1\t2,3"), QLatin1Char(';'));
    EXPECT_EQ(VelgSkilletegn("101\t1\t2,5"), QLatin1Char('\t'));
    EXPECT_EQ(VelgSkilletegn("101,1,2.5,3"), QLatin1Char(','));
    EXPECT_EQ(VelgSkilletegn("101"), QLatin1Char(','));
}

// Each input must give the same two lines: the mark itself is dropped, CR LF, LF and a lone CR all
// end a line, and a line end after the last line adds no empty line.
TEST(TimebudsjettFil, TheBytesAreReadByTheirByteOrderMarkElseAsUtf8OrLatin1)
{
    const QStringList expected = {"Avd;Uke;Bø;Neste", "1000;1;2;3"};
    // The literal is in two parts because a hex escape takes in every hex digit that follows it:
    // written together, the A of "Avd" would be read as part of \xBF.
    EXPECT_EQ(LesTimebudsjettLinjer("\xEF\xBB\xBF" "Avd;Uke;B\xC3\xB8;Neste\r\n1000;1;2;3\r\n"), expected);
    EXPECT_EQ(LesTimebudsjettLinjer("Avd;Uke;B\xC3\xB8;Neste\n1000;1;2;3"), expected);
    // A lone F8 byte followed by a semicolon is not valid UTF-8, so the text falls back to
    // Latin-1, where F8 is ø.
    EXPECT_EQ(LesTimebudsjettLinjer("Avd;Uke;B\xF8;Neste\r1000;1;2;3\r"), expected);
    const QString text = expected.join("\r\n");
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    // Every character here fits in one 16-bit unit, so writing two bytes for each gives valid
    // UTF-16. The ø, U+00F8, becomes F8 00 in the little-endian text and 00 F8 in the big-endian
    // one.
    for (QChar c : text) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    EXPECT_EQ(LesTimebudsjettLinjer(le), expected);
    EXPECT_EQ(LesTimebudsjettLinjer(be), expected);
}

TEST(TimebudsjettFil, ALineIsFourFieldsOfTheirForm)
{
    // The last argument is the line number, used for the message when a line is refused. The
    // decimal comma is turned into a point: "150,5" is held as 150.5.
    const TTimebudsjettLinje row = TolkLinje("101;1;150,5;160", ';', 2);
    EXPECT_EQ(row.Avdeling, 101);
    EXPECT_EQ(row.Uke, 1);
    EXPECT_EQ(row.DenneMnd.toString(), "150.5");
    EXPECT_EQ(row.NesteMnd.toString(), "160");
    // Empty hours are null, not 0, so that "no budget given" stays distinct from a budget of no
    // hours.
    const TTimebudsjettLinje empty = TolkLinje("101;1;;", ';', 2);
    EXPECT_TRUE(empty.DenneMnd.isNull());
    EXPECT_TRUE(empty.NesteMnd.isNull());
    // In order: too few fields, too many, a department that is no number, a week that is not
    // whole, hours that are no number, and a decimal comma that makes five fields of a
    // comma-separated line.
    const struct {
        const char* Line;
        char Separator;
    } refused[] = {{"101;1;150", ';'}, {"101;1;150,5;160;1", ';'}, {"x;1;2;3", ';'}, {"101;1,5;2;3", ';'},
                   {"101;1;mye;3", ';'}, {"101,1,150,5,160", ','}};
    for (const auto& c : refused) {
        try {
            TolkLinje(QString::fromLatin1(c.Line), QLatin1Char(c.Separator), 7);
            ADD_FAILURE() << c.Line;
        } catch (const Exception& e) {
            // The message must quote the line as it stands in the file and open with its number,
            // so that the user can find it.
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.Line))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().startsWith("Linje 7")) << e.Message().toStdString();
        }
    }
}

// Seeds two weeks of 2027 for department 1000 and one week of 2026 for department 1001. The 2026
// row is there to show that an import into 2027 leaves other years alone.
class TimebudsjettTest : public SettingsWindowTest {
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        ostrel::settings::registerWindows();
        Sql("insert into acf_WorkWeekHours values (1000, 2027, 1, 10, 11), (1000, 2027, 2, 12, 13), (1001, 2026, 1, 5, 6)");
    }
    // Gives a year as "department/week/this month/next month", sorted by week and then department;
    // the seeded 2027 reads "1000/1/10/11 1000/2/12/13". Null hours become "-": without the
    // coalesce the whole row text would be null and string_agg would skip the row unseen. A year
    // without rows gives an empty text.
    QString Budget(int year)
    {
        return Value("select coalesce(string_agg(Wwh_Ik_Ku_Id || '/' || Wwh_Week || '/' || coalesce(Wwh_BudgetThisMonth::text, '-') || '/' || "
                     "coalesce(Wwh_BudgetNextMonth::text, '-'), ' ' order by Wwh_Week, Wwh_Ik_Ku_Id), '') "
                     "from acf_WorkWeekHours where Wwh_Year = :Aar",
                     {{"Aar", year}})
            .toString();
    }
    // The name is always the same, so a second call in one test overwrites the first file. The
    // directory is removed together with the fixture.
    QString File(const QByteArray& content)
    {
        const QString path = Dir.path() + "/budsjett.csv";
        WriteFile(path, content);
        return path;
    }
    // The cast gives null when the window is not of this class, hence the assertion after each
    // call.
    TfrmTimebudsjett* Open()
    {
        return qobject_cast<TfrmTimebudsjett*>(TApplicationContext::Instance().OpenMdiClass("TfrmTimebudsjett"));
    }
    QTemporaryDir Dir;
};

TEST_F(TimebudsjettTest, TheWindowImportsAFileWithAHeaderReplacingOnlyTheEnteredYear)
{
    TfrmTimebudsjett* form = Open();
    ASSERT_TRUE(form);
    // The grid is not limited to one year: two rows of 2027 and one of 2026.
    EXPECT_EQ(form->qryTimebudsjett->RecordCount(), 3);
    // Of the four rows under the header two are kept: week 1 of department 1000 with its hours,
    // and week 1 of 1001 with nulls. Department 999 does not exist, and the second row for 1000 in
    // week 1 loses to the first, so 7/7 must not appear. The old week 2 goes too, as the year is
    // replaced and not merged.
    form->edtFilnavn->setText(File("Internkunde;Uke;Denne;Neste\n1000;1;150,5;160\n1001;1;;\n999;1;1;1\n1000;1;7;7\n"));
    form->seAar->setValue(2027);
    ASSERT_TRUE(form->cbOverskrift->isChecked());
    form->btnImport->click();
    EXPECT_EQ(Budget(2027), "1000/1/150.5/160 1001/1/-/-"); // an unknown department and a repeated week add nothing
    EXPECT_EQ(Budget(2026), "1001/1/5/6");
    EXPECT_EQ((*Boxes)->Shown.last().text, "Importen er fullført");
    EXPECT_EQ(form->btnImport->text(), "Import");
    EXPECT_TRUE(form->qryTimebudsjett->Active());
    // Two imported rows and the untouched one of 2026, read again after the import.
    EXPECT_EQ(form->qryTimebudsjett->RecordCount(), 3);
}

// Week 23 lacks its last field, so 22 good rows come before the bad one and two after it. None of
// them may be left in the table, and the old rows of the year must still be there.
TEST_F(TimebudsjettTest, AnErrorAtAnyLineLeavesTheYearAsItWas)
{
    QByteArray content = "Avd;Uke;Denne;Neste\n";
    for (int week = 1; week <= 25; ++week)
        content += week == 23 ? QByteArray("1000;23;150\n") : QByteArray("1000;") + QByteArray::number(week) + ";10;11\n";
    const QString before = Budget(2027);
    TfrmTimebudsjett* form = Open();
    ASSERT_TRUE(form);
    form->edtFilnavn->setText(File(content));
    form->seAar->setValue(2027);
    form->btnImport->click();
    EXPECT_EQ(Budget(2027), before);
    EXPECT_TRUE((*Boxes)->Shown.last().text.contains("1000;23;150")) << (*Boxes)->Shown.last().text.toStdString();
    // After a failure the window must be ready for another try: the button has its caption back
    // and can be clicked, and the progress bar is hidden.
    EXPECT_EQ(form->btnImport->text(), "Import");
    EXPECT_TRUE(form->btnImport->isEnabled());
    EXPECT_FALSE(form->pbImport->isVisible());
}

TEST_F(TimebudsjettTest, ACancelledImportRollsBackAndAnEmptyOrMissingFileChangesNothing)
{
    const QString before = Budget(2027);
    QStringList lines;
    for (int week = 1; week <= 30; ++week)
        lines << QStringLiteral("1000;%1;1;2").arg(week);
    try {
        TfrmTimebudsjett::Importer(lines, false, 2027, [](int line, int) { return line < 12; });
        ADD_FAILURE() << "imported";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Importen ble avbrutt av bruker");
    }
    EXPECT_EQ(Budget(2027), before);
    // With the header flag set, a file of one line has no rows left, and this counts as empty. It
    // must be an error: going on would replace the year with nothing.
    EXPECT_EQ(ErrorOf([] { TfrmTimebudsjett::Importer({"Avd;Uke;Denne;Neste"}, true, 2027, {}); }), "Filen er tom");

    TfrmTimebudsjett* form = Open();
    ASSERT_TRUE(form);
    form->edtFilnavn->setText(Dir.path() + "/finnes-ikke.csv");
    form->btnImport->click();
    EXPECT_EQ((*Boxes)->Shown.last().text, QStringLiteral("Filen %1 finnes ikke").arg(Dir.path() + "/finnes-ikke.csv"));
    (*Boxes)->Answers = {TModalResult::mrNo};
    form->edtFilnavn->setText(File("Avd;Uke\n1000;5;1;1\n"));
    form->btnImport->click();
    EXPECT_EQ(Budget(2027), before);
}

TEST_F(TimebudsjettTest, WhatOtherWindowsSaveDuringAnImportStaysWhenTheImportIsUndone)
{
    const QString before = Budget(2027);
    const struct {
        const char* Case;
        QStringList Lines;
        const char* Error;
    } cases[] = {
        {"avbrutt", {"1000;1;1;1", "1000;2;1;1", "1000;3;1;1"}, "Importen ble avbrutt av bruker"},
        {"feil linje", {"1000;1;1;1", "1000;2;1;1", "1000;3;1"}, "Linje 3"},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("Lagret under import (%1)").arg(QString::fromLatin1(c.Case));
        const QString error = ErrorOf([&] {
            TfrmTimebudsjett::Importer(c.Lines, false, 2027, [&](int line, int) {
                // Were the import's transaction on the main connection, this update would become
                // part of it and be lost in the rollback.
                if (line == 2) {
                    // Another window saves on the main connection, outside any transaction of the import.
                    EXPECT_FALSE(TScopedTransaction::InTransaction(ostrel::db::kMainConnection)) << c.Case;
                    TDataSet::Exec(ostrel::db::kMainConnection, "update Kunde set Ku_Navn = :Navn where Ku_ID = 10002",
                                   {{"Navn", name}});
                }
                return line < 3;
            });
        });
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.Error))) << c.Case << ": " << error.toStdString();
        EXPECT_EQ(Budget(2027), before) << c.Case;
        EXPECT_EQ(Value("select Ku_Navn from Kunde where Ku_ID = 10002").toString(), name) << c.Case;
    }
}

TEST_F(TimebudsjettTest, TheBudgetHoursArriveWithEveryDecimalTheFileGives)
{
    // More digits than a double keeps: the hours travel as exact decimal text.
    EXPECT_EQ(TfrmTimebudsjett::Importer({"1000;3;12345678901234,5678;0,0001"}, false, 2028, {}), 1);
    EXPECT_EQ(Budget(2028), "1000/3/12345678901234.5678/0.0001");
}

// Only the presence of an error is checked, not its wording. The comparison afterwards matters
// because an import replaces the year: a refusal halfway must not leave 2027 without its old rows.
TEST_F(TimebudsjettTest, APlainUserCannotReplaceTheBudget)
{
    ConnectAs(false);
    const QString before = Budget(2027);
    EXPECT_FALSE(ErrorOf([] { TfrmTimebudsjett::Importer({"1000;1;1;1"}, false, 2027, {}); }).isEmpty());
    EXPECT_EQ(Budget(2027), before);
}

TEST_F(TimebudsjettTest, ARegionListsItsDepartmentsWhoseCustomersAreNotBlocked)
{
    // Sets the next free number, so that the id proposed by Append is known to be 7.
    Sql("update LedigID set LI_NesteLedigeID = 7 where LI_Attributt = 'Reg_ID'");
    auto* form = qobject_cast<TfrmRegion*>(TApplicationContext::Instance().OpenMdiClass("TfrmRegion"));
    ASSERT_TRUE(form);
    form->tblRegion->Append();
    EXPECT_EQ(Child<QLineEdit>(form, "edtReg_ID")->text(), "7");
    Type(Child<QLineEdit>(form, "edtReg_Kode"), "OST");
    Type(Child<QLineEdit>(form, "edtReg_Navn"), "Østlandet");
    Child<QComboBox>(form, "cbReg_Status")->setCurrentIndex(1);
    form->tblRegion->Post();
    EXPECT_EQ(Value("select Reg_Kode || ' ' || Reg_Navn || ' ' || Reg_Status from Region where Reg_ID = 7").toString(), "OST Østlandet 1");

    // Puts every department in the region, so that the blocked customer is the only reason for one
    // to be missing from the list.
    Sql("update Internkunde set Ik_Reg_ID = 7");
    Sql("update Kunde set Ku_Sperret = 1 where Ku_ID = 1001");
    // The rows were changed by direct SQL, so the query has to be reopened to see them.
    form->qryAvdelinger->Close();
    form->qryAvdelinger->Open();
    ASSERT_EQ(form->qryAvdelinger->RecordCount(), 1);
    EXPECT_EQ(form->qryAvdelinger->FieldByName("Navn")->AsString(), "Ostrel Oslo");
    EXPECT_EQ(form->qryAvdelinger->FieldByName("Po_Navn")->AsString(), "OSLO");
}

} // namespace
