// The label window as a plain user on the demo shop: the lines it loads from a caller's grid
// (with and without a quantity column), the label rows it writes for the current user only
// (other users' rows untouched, rows older than three days gone, no direct writes), the
// refusals before anything is written, and a print of the demo shop's layout to a PDF file.
#include "ostrel/reporting/tfrmvareetikett.h"
#include "ostrel/reporting/vareetikettrules.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/report/reportpreview.h"
#include "core/report/reportstore.h"
#include "core/report/tfrmrapport.h"
#include "core/ui/gridview.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ostrel::report::DefaultPrinter;
using ostrel::report::TPrinterSetup;

TEST(VareEtikettRules, ChangingTheQuantitiesByAPercentageRoundsUpAndNeverGoesBelowZero)
{
    // 3 lowered by 50 percent is 1.5 and gives 2, 7 lowered by 1 percent is 6.93 and stays 7, and
    // 10 raised by 15 percent is 11.5 and gives 12. Among these cases only -100 percent takes a
    // nonzero count to 0.
    const struct {
        int antall, prosent, ventet;
    } cases[] = {{3, -50, 2}, {1, -50, 1}, {3, -100, 0}, {1, -100, 0}, {7, -1, 7}, {5, 0, 5}, {2, 1000, 22}, {0, 50, 0}, {10, 15, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(ostrel::reporting::AntallEndretMed(c.antall, c.prosent), c.ventet) << c.antall << " " << c.prosent;
}

// Runs the label window with the default printer swapped for one that writes a PDF into a
// temporary folder, so that a test needs neither a print dialog nor a real printer.
class VareEtikettTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        FPrinter = DefaultPrinter();
        // DefaultPrinter() hands out a reference to one shared setup, so this replaces it for the
        // whole process. The lambda holds this fixture's address and must not outlive it.
        // Returning true lets the printing go ahead.
        DefaultPrinter() = [this](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(FDir.filePath(QStringLiteral("skriver.pdf")));
            return true;
        };
    }
    void TearDown() override
    {
        // Put back before the fixture and its folder go, or a later print would call a lambda
        // pointing at a destroyed object.
        DefaultPrinter() = FPrinter;
        TPlainUserWindowTest::TearDown();
    }
    // The label rows as "article:price" in the order written, of one user.
    QString Rows(const QString& user)
    {
        // A missing price becomes '-' because joining text with null gives null, and string_agg
        // would then drop the row unnoticed. The outer coalesce turns no rows into an empty
        // string. ctid is the physical position, which matches the order written as long as rows
        // are appended.
        return Value(QStringLiteral("select coalesce(string_agg(Vet_Va_Id || ':' || coalesce(Vet_Va_Pris::text, '-'), ' ' order by ctid), '') "
                                    "from VareEtikett where Vet_User = :U"),
                     {{QStringLiteral("U"), user}})
            .toString();
    }
    // Reads every line as its cells joined by '|', a null cell being empty. It moves the window's
    // own dataset and leaves it at the end, so the selection changes as a side effect.
    static QStringList Lines(TfrmVareEtikett* w)
    {
        QStringList lines;
        TDataSet* m = w->memLabels;
        for (m->First(); !m->Eof(); m->Next()) {
            QStringList cells;
            for (const char* f : {"Varenummer", "Antall", "pris", "Navn", "LevVarenr"})
                cells << m->FieldByName(QString::fromLatin1(f))->AsString();
            lines << cells.join(QLatin1Char('|'));
        }
        return lines;
    }
    // Needs pdftotext on the path; "-" sends the text to standard output. If the tool or the file
    // is missing the result is empty, so a check for contained text fails instead of passing.
    static QString PdfText(const QString& file)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QTemporaryDir FDir;
    TPrinterSetup FPrinter;
};

TEST_F(VareEtikettTest, LinesFromAGridWithAQuantityColumnPrintTheirLabelsForTheCurrentUserOnly)
{
    // Another user's fresh rows stay; anybody's rows older than three days go when the window opens.
    Sql(QStringLiteral("insert into VareEtikett (Vet_User, Vet_Va_Id, Vet_Dato) values ('annen', '100001', localtimestamp), "
                       "('gammel', '100001', localtimestamp - interval '4 days'), (:Meg, '100010', localtimestamp)"),
        {{QStringLiteral("Meg"), FRole}});
    // The casts in the first row set the column types for the rows below. The lines cover a price
    // with three decimals, a missing price and supplier number, and an article that is not in the
    // shop.
    TSourceGrid source(QStringLiteral("select * from (values ('100001'::text, 2::numeric, 12.345::numeric, 'L-1'::text), "
                                      "('100010', 1, null, null), ('FINNES-IKKE', 3, 5, null)) x(Va_ID, Antall, Pris, LevNr)"));
    QStringList loaded;
    bool standardShown = true;
    // Handed over before Execute is called below, since the window is modal and the test itself
    // cannot go on until it closes. What is needed later is copied into the locals above.
    WhenModalOf<TfrmVareEtikett>([&](TfrmVareEtikett* w) {
        Settle();
        EXPECT_EQ(w->lblValgt->text(), QStringLiteral("Antall varer valgt: 3")) << w->lblValgt->text().toStdString();
        EXPECT_TRUE(w->btnSkrivUt->isEnabled());
        // Reading the lines moves through them, which selects the line moved to alone.
        loaded = Lines(w);
        standardShown = w->edtStandardAntall->isVisibleTo(w);
        EXPECT_EQ(w->lblValgt->text(), QStringLiteral("Antall varer valgt: 1"));
        w->btnVelgIngen->click();
        EXPECT_EQ(w->lblValgt->text(), QStringLiteral("Antall varer valgt: 0"));
        EXPECT_FALSE(w->btnSkrivUt->isEnabled());
        // Needed after the reading and the deselecting above: with no line selected the print
        // button is disabled and the click below would do nothing.
        w->btnVelgAlle->click();
        // That row was stamped with the current time, so it went for belonging to this user and
        // not for its age.
        EXPECT_EQ(Rows(FRole), QString()) << "the window's opening removed the user's leftover rows";
        EXPECT_EQ(Rows(QStringLiteral("gammel")), QString());
        EXPECT_EQ(Rows(QStringLiteral("annen")), QStringLiteral("100001:-"));

        // Nothing is written before a layout is chosen.
        w->btnSkrivUt->click();
        // value(0) gives an empty string when no box was shown, so the check fails without reading
        // past the list.
        EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Du må først velge et formular"));
        EXPECT_EQ(Rows(FRole), QString());

        w->cbFormular->setCurrentText(QStringLiteral("Hylleetikett"));
        w->cbVisPaaSkjerm->setChecked(false);
        w->frmRapport->PdfFileNameToCreate = FDir.filePath(QStringLiteral("etiketter.pdf"));
        w->btnSkrivUt->click();
        // Still the one refusal from before: the print itself raised no further box.
        EXPECT_EQ((*Boxes)->Texts().size(), 1) << (*Boxes)->Texts().join('\n').toStdString();
        w->btnLukk->click();
    });
    {
        TfrmVareEtikett w;
        // The columns are passed by name, with the supplier number before the price, unlike their
        // order in the query.
        w.Execute(source.View, QStringLiteral("Va_ID"), QStringLiteral("Antall"), QStringLiteral("LevNr"), QStringLiteral("Pris"));
    }

    // Looked up instead of written out, so the test follows the demo shop's own article names.
    const QString navn = Value(QStringLiteral("select Va_Navn::text from Vare where Va_ID = '100001'")).toString();
    EXPECT_EQ(loaded, (QStringList{QStringLiteral("100001|2|12.345|%1|L-1").arg(navn), QStringLiteral("100010|1||%1|").arg(Value(QStringLiteral("select Va_Navn::text from Vare where Va_ID = '100010'")).toString()),
                                   QStringLiteral("FINNES-IKKE|3|5||")}))
        << loaded.join(',').toStdString();
    EXPECT_FALSE(standardShown) << "the quantities come with the lines";
    // Two copies of the first, one of the second, three of the unknown article; the price
    // rounded to two decimals, none where the line has none.
    EXPECT_EQ(Rows(FRole), QStringLiteral("100001:12.35 100001:12.35 100010:- FINNES-IKKE:5.00 FINNES-IKKE:5.00 FINNES-IKKE:5.00"))
        << Rows(FRole).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("annen")), QStringLiteral("100001:-"));
    const QString pdf = PdfText(FDir.filePath(QStringLiteral("etiketter.pdf")));
    EXPECT_TRUE(pdf.contains(navn)) << pdf.toStdString();
    // The price is stored as 12.35 but printed with a decimal comma.
    EXPECT_TRUE(pdf.contains(QStringLiteral("12,35"))) << pdf.toStdString();
}

TEST_F(VareEtikettTest, WithoutAQuantityColumnTheDefaultCountsAndTheSettingsAreKept)
{
    TSourceGrid source(QStringLiteral("select * from (values ('100001'::text), ('100010')) x(Va_ID)"));
    bool standardShown = false;
    QStringList loaded;
    WhenModalOf<TfrmVareEtikett>([&](TfrmVareEtikett* w) {
        loaded = Lines(w);
        standardShown = w->edtStandardAntall->isVisibleTo(w);
        // One line given 3 labels, the other taking the default of 2; 300 for a third.
        TDataSet* m = w->memLabels;
        // The first line, 100001, gets its own count; the second, 100010, keeps an empty one and
        // is left to the default.
        m->First();
        m->Edit();
        m->FieldByName(QStringLiteral("Antall"))->SetValue(3);
        m->Post();
        // A second line for an article already in the list, to show that lines are not merged:
        // 100001 ends with 3 + 300 = 303 labels.
        m->Append();
        m->FieldByName(QStringLiteral("Varenummer"))->SetValue(QStringLiteral("100001"));
        m->FieldByName(QStringLiteral("Antall"))->SetValue(300);
        m->Post();
        EXPECT_FALSE(m->FieldByName(QStringLiteral("Navn"))->AsString().isEmpty()) << "a typed article shows its name";
        // Moving and appending changed the selection, and only a full one brings all three lines
        // to print.
        w->SelectAll(true);
        w->edtStandardAntall->setValue(2);
        w->cbFormular->setCurrentText(QStringLiteral("Hylleetikett"));
        w->cbVisPaaSkjerm->setChecked(false);
        w->btnSkrivUt->click();
        EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join('\n').toStdString();
        w->btnLukk->click();
    });
    {
        // As the windows of other areas hand it their grid.
        std::unique_ptr<QWidget> made(new TfrmVareEtikett);
        // Goes from the plain widget to the interface, so the caller needs no knowledge of the
        // window's class.
        auto* labels = dynamic_cast<IArticleLabelsFromGrid*>(made.get());
        ASSERT_TRUE(labels);
        labels->PrintFromGrid(source.View, QStringLiteral("Va_ID"), QString(), QString());
    }
    EXPECT_TRUE(standardShown);
    EXPECT_EQ(loaded.size(), 2);
    // The quantity is empty and not 0, which is what lets the default apply.
    EXPECT_TRUE(loaded.value(0).startsWith(QStringLiteral("100001||"))) << loaded.join(',').toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from VareEtikett where Vet_User = :U and Vet_Va_Id = '100001'"), {{QStringLiteral("U"), FRole}})
                  .toInt(),
              303);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from VareEtikett where Vet_User = :U and Vet_Va_Id = '100010'"), {{QStringLiteral("U"), FRole}})
                  .toInt(),
              2);
    // No PDF name was set on the report frame here, so the output went through the printer setup
    // replaced in SetUp.
    EXPECT_TRUE(QFileInfo::exists(FDir.filePath(QStringLiteral("skriver.pdf")))) << "printed without the preview";

    // The layout and the preview choice come back with the next window.
    TfrmVareEtikett again;
    EXPECT_EQ(again.cbFormular->currentText(), QStringLiteral("Hylleetikett"));
    EXPECT_FALSE(again.cbVisPaaSkjerm->isChecked());
}

TEST_F(VareEtikettTest, APlainUserCannotWriteOrReadOtherUsersLabelRows)
{
    // Written through the fixture's own Sql, since the plain user's connection is refused this
    // very insert below.
    Sql(QStringLiteral("insert into VareEtikett (Vet_User, Vet_Va_Id) values ('annen', '100001')"));
    const struct {
        const char* sql;
    } refused[] = {{"insert into VareEtikett (Vet_User, Vet_Va_Id) values ('annen', '100010')"},
                   {"delete from VareEtikett"},
                   {"update VareEtikett set Vet_Va_Id = '100010'"}};
    for (const auto& c : refused) {
        bool failed = false;
        // Only the program's Exception counts as a refusal; anything else escapes and fails the
        // test.
        try {
            TDataSet::Exec(ostrel::db::kMainConnection, QString::fromLatin1(c.sql));
        } catch (const Exception&) {
            failed = true;
        }
        EXPECT_TRUE(failed) << c.sql;
    }
    // Reading is not refused but filtered: the row exists, yet the count is 0.
    EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select count(*) from VareEtikett")).toInt(), 0)
        << "another user's rows are not seen";
    // Also shows that none of the three refused statements left a trace.
    EXPECT_EQ(Rows(QStringLiteral("annen")), QStringLiteral("100001:-"));
}

TEST_F(VareEtikettTest, TwoUsersPrintingAtOnceEachWriteAndSeeTheirOwnLabels)
{
    // -1 tells a user whose part never ran from one who saw no rows. Each run writes only its own
    // element.
    int seen[2] = {-1, -1};
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("etikett"), [&](const QString& conn, int i) {
        // The three arrays go together by position: article, price, number of labels. The first
        // user gets 1 + 2 = 3 rows, the second 4 + 1 = 5.
        TDataSet::SelectValue(conn, QStringLiteral("select dbo.VareEtikettSkriv('{100001,100010}', '{1.5,NULL}', :A::integer[])"),
                              {{QStringLiteral("A"), i == 0 ? QStringLiteral("{1,2}") : QStringLiteral("{4,1}")}});
        seen[i] = TDataSet::SelectValue(conn, QStringLiteral("select count(*) from VareEtikett")).toInt();
    });
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    EXPECT_EQ(seen[0], 3);
    EXPECT_EQ(seen[1], 5);
    // Counted across users: two groups of 3 and 5, where rows written under one name would give a
    // single 8.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(n::text, ',' order by n) from (select count(*) n from VareEtikett group by Vet_User) x"))
                  .toString(),
              QStringLiteral("3,5"));
}

TEST_F(VareEtikettTest, TheDemoShopHasTheLabelLayoutTheProgramCarries)
{
    // Fails when either the stored layout or the built-in one is changed without the other.
    EXPECT_EQ(ostrel::report::LoadRapport(QStringLiteral("Hylleetikett")), ostrel::report::BuiltInLayout(QStringLiteral("Hylleetikett")));
    EXPECT_EQ(Value(QStringLiteral("select Ra_Kategori::text from Rapport where Ra_Navn = 'Hylleetikett'")).toString(),
              QStringLiteral("VAREETIKETT"));
}

} // namespace
