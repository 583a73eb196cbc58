// The store of stored reports as the windows that print through it use it, as a plain user on
// the demo shop: the list of one category (or all), a report run by its trimmed name with a
// PDF copy of the name asked for, the refusal of a name the category does not hold, the
// statements of a layout that cannot write (in a transaction of their own or inside an open
// one), and the purchase order the program carries, stored for the demo shop as it is.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/report/reportpreview.h"
#include "core/report/reportstore.h"
#include "core/report/tfrmrapport.h"
#include "core/transaction.h"
#include "referencefiles.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ostrel::report::DefaultPrinter;
using ostrel::report::TPrinterSetup;

// A report of the purchase order given by its number, with one label.
const char* const kOrdre = R"orl(ostrel-rapport 1
report title="Ordre"
dataset name=qryOrdre
  param name=Be_ID type=integer value=0
  sql
    select Be_ID from Bestilling where Be_ID = :Be_ID
  endsql
end
band kind=detail name=Linje dataset=qryOrdre height=6
  expr x=0 y=0 w=120 h=5 expr="'Testbestilling ' + STR(qryOrdre.Be_ID)"
end
)orl";

// A report whose statement would write (a counter moves on).
const char* const kSkriver = R"orl(ostrel-rapport 1
report title="Skriver"
dataset name=qryNr
  sql
    select dbo.GetID('BE_ID') as Nr
  endsql
end
band kind=detail name=Linje dataset=qryNr height=6
  field x=0 y=0 w=50 h=5 field=qryNr.Nr
end
)orl";

class ReportStoreWindowTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        Sql(QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) values "
                           "('Bestilling test', 'BESTILLING', :Ordre), ('Etikett test', 'VAREETIKETT', :Ordre), "
                           "('Skriver', 'BESTILLING', :Skriver)"),
            {{QStringLiteral("Ordre"), QString::fromUtf8(kOrdre)}, {QStringLiteral("Skriver"), QString::fromUtf8(kSkriver)}});
        // Printed without the preview: to a PDF file instead of a printer.
        FPrinter = DefaultPrinter();
        DefaultPrinter() = [this](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(FDir.filePath(QStringLiteral("skriver.pdf")));
            return true;
        };
    }
    void TearDown() override
    {
        DefaultPrinter() = FPrinter;
        TPlainUserWindowTest::TearDown();
    }
    static QStringList Listed(TfrmRapport& store, const char* field)
    {
        QStringList names;
        TDataSet* list = store.qryRapportListe;
        for (list->First(); !list->Eof(); list->Next())
            names << list->FieldByName(QString::fromLatin1(field))->AsString();
        return names;
    }
    static QString Refusal(const std::function<void()>& run)
    {
        try {
            run();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
    int Counter(const char* name)
    {
        return Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = :N"),
                     {{QStringLiteral("N"), QString::fromLatin1(name)}})
            .toInt();
    }
    QTemporaryDir FDir;
    TPrinterSetup FPrinter;
};

TEST_F(ReportStoreWindowTest, ListsOneCategoryAndRunsAReportByItsTrimmedNameWithItsPdf)
{
    TfrmRapport all;
    EXPECT_TRUE(all.DefaultKategori.isEmpty());
    EXPECT_TRUE(Listed(all, "Ra_Navn").contains(QStringLiteral("Etikett test")));
    EXPECT_TRUE(Listed(all, "Ra_Navn").contains(QStringLiteral("Bestilling test")));

    TfrmRapport store(nullptr, QStringLiteral("BESTILLING"));
    const QStringList names = Listed(store, "Ra_Navn");
    EXPECT_TRUE(names.contains(QStringLiteral("Bestilling norsk"))) << names.join(',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Bestilling test")));
    EXPECT_FALSE(names.contains(QStringLiteral("Etikett test")));
    EXPECT_EQ(Listed(store, "Ra_Kategori").removeDuplicates(), names.size() - 1) << "one category";
    EXPECT_TRUE(store.cbPreview->isChecked());

    // A name with blanks around it is found; the PDF takes the name asked for with ".pdf".
    store.cbPreview->setChecked(false);
    store.SetParamValue(QStringLiteral("Be_ID"), 12001);
    store.PdfFileNameToCreate = FDir.filePath(QStringLiteral("kopi.txt"));
    store.LocateAndRunReport(QStringLiteral("  Bestilling test "));
    EXPECT_EQ(store.CurrentReportName(), QStringLiteral("Bestilling test"));
    EXPECT_EQ(store.PdfFileNameToCreate, FDir.filePath(QStringLiteral("kopi.pdf")));
    EXPECT_TRUE(RunTool(QStringLiteral("pdftotext"), {store.PdfFileNameToCreate, QStringLiteral("-")})
                    .contains(QStringLiteral("Testbestilling 12001")));
    EXPECT_TRUE(RunTool(QStringLiteral("pdftotext"), {FDir.filePath(QStringLiteral("skriver.pdf")), QStringLiteral("-")})
                    .contains(QStringLiteral("Testbestilling 12001")))
        << "printed as well";
    EXPECT_EQ(Value(QStringLiteral("select count(*) from feillogg where Fg_Tekst = 'Rapport kjørt: Bestilling test'")).toInt(), 1);

    // A report of another category is not there; the message names it as it was passed.
    EXPECT_EQ(Refusal([&] { store.LocateAndRunReport(QStringLiteral(" Etikett test ")); }),
              QStringLiteral("Finner ikke rapporten  Etikett test "));
    EXPECT_EQ(store.CurrentReportName(), QStringLiteral("Bestilling test")) << "the selection stays";
    EXPECT_EQ(Refusal([&] { store.LocateAndRunReport(QStringLiteral("bestilling test")); }),
              QStringLiteral("Finner ikke rapporten bestilling test"))
        << "the name's case counts";
    TfrmRapport none(nullptr, QStringLiteral("INGEN"));
    EXPECT_EQ(none.CurrentReportName(), QString());
    EXPECT_EQ(Refusal([&] { none.LocateAndRunReport(QStringLiteral("Bestilling test")); }),
              QStringLiteral("Finner ikke rapporten Bestilling test"));
}

TEST_F(ReportStoreWindowTest, ALayoutsStatementsCannotWriteInsideOrOutsideATransaction)
{
    TfrmRapport store(nullptr, QStringLiteral("BESTILLING"));
    store.cbPreview->setChecked(false);
    const int before = Counter("BE_ID");
    EXPECT_FALSE(Refusal([&] { store.LocateAndRunReport(QStringLiteral("Skriver")); }).isEmpty());
    EXPECT_EQ(Counter("BE_ID"), before);

    // Inside the caller's transaction: refused the same way, and the transaction goes on.
    const int fo = Counter("Fo_ID");
    {
        TScopedTransaction tx(ostrel::db::kMainConnection);
        TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.GetID('Fo_ID')"));
        EXPECT_FALSE(Refusal([&] { store.LocateAndRunReport(QStringLiteral("Skriver")); }).isEmpty());
        store.SetParamValue(QStringLiteral("Be_ID"), 12002);
        store.LocateAndRunReport(QStringLiteral("Bestilling test"));
        TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.GetID('Fo_ID')"));
        tx.Commit();
    }
    EXPECT_EQ(Counter("Fo_ID"), fo + 2);
    EXPECT_EQ(Counter("BE_ID"), before);
}

TEST_F(ReportStoreWindowTest, TheDemoShopHasThePurchaseOrderTheProgramCarries)
{
    EXPECT_EQ(ostrel::report::LoadRapport(QStringLiteral("Bestilling norsk")),
              ostrel::report::BuiltInLayout(QStringLiteral("Bestilling norsk")));
    EXPECT_EQ(Value(QStringLiteral("select Ra_Kategori from Rapport where Ra_Navn = 'Bestilling norsk'")).toString(),
              QStringLiteral("BESTILLING"));
}

} // namespace
