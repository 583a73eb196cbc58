// The store of stored reports as the windows that print through it use it, as a plain user on
// the demo shop: the list of one category (or all), a report run by its trimmed name with a
// PDF copy of the name asked for, the refusal of a name the category does not hold, the
// statements of a layout that cannot write (in a transaction of their own or inside an open
// one), and the purchase order the program carries, stored for the demo shop as it is.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/report/reportdesign.h"
#include "core/report/reportdesigner.h"
#include "core/report/reportpreview.h"
#include "core/report/reportstore.h"
#include "core/report/tfrmrapport.h"
#include "core/ui/gridview.h"
#include "core/pgconnection.h"
#include "core/pgquery.h"
#include "core/transaction.h"
#include "referencefiles.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/shellstandin.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDateTimeEdit>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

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

// A report of a period with two date prompts, the end first; its statement compares the end
// with "<", so the last second of the end day counts and the next day's first does not.
const char* const kPeriode = R"orl(ostrel-rapport 1
report title="Salg i perioden"
dataset name=qrySalg
  param name=DatoTil type=datetime prompt=yes
  param name=FraDato type=datetime prompt=yes
  sql
    select to_char(t, 'DD.MM.YYYY HH24:MI:SS') as Tid, b as Belop
      from (values (timestamp '2026-02-28 23:59:59', 7.00), (timestamp '2026-03-01 00:00', 100.00),
                   (timestamp '2026-03-01 23:59:59.500', 25.50), (timestamp '2026-03-02 00:00', 999.00)) v(t, b)
     where t >= :FraDato and t < :DatoTil
     order by t
  endsql
end
band kind=title height=8
  expr x=0 y=0 w=150 h=6 expr="REPORTTITLE"
end
band kind=detail name=Linje dataset=qrySalg height=6
  field x=0 y=0 w=60 h=5 field=qrySalg.Tid
  field x=70 y=0 w=30 h=5 field=qrySalg.Belop format="#,##0.00" align=right
end
band kind=summary height=6
  label x=0 y=0 w=20 h=5 text="Sum"
  expr x=70 y=0 w=30 h=5 expr="SUM(Belop)" format="#,##0.00" align=right
end
)orl";

// A report stored before the current column was written: older text that names the label
// rows' session table, and a parameter given by the exporter.
const char* const kGammel = R"orl(ostrel-rapport 1
report title="Gammel"
dataset name=qryGammel
  param name=Hilsen type=string value=ingen
  sql
    select :Hilsen || ' ' || (select count(*) from #VareEtikett)::text as Tekst
  endsql
end
band kind=detail name=Linje dataset=qryGammel height=6
  field x=0 y=0 w=120 h=5 field=qryGammel.Tekst
end
)orl";

class ReportStoreWindowTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        Sql(QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport) values "
                           "('Bestilling test', 'BESTILLING', :Ordre), ('Etikett test', 'VAREETIKETT', :Ordre), "
                           "('Skriver', 'BESTILLING', :Skriver), ('Gammel', 'GAMMEL', :Gammel)"),
            {{QStringLiteral("Ordre"), QString::fromUtf8(kOrdre)}, {QStringLiteral("Skriver"), QString::fromUtf8(kSkriver)},
             {QStringLiteral("Gammel"), QString::fromUtf8(kGammel)}});
        Sql(QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport, Ra_Rapport_Sdac) values "
                           "('Salg i perioden', 'PERIODE', 'ostrel-rapport 1', :Periode)"),
            {{QStringLiteral("Periode"), QString::fromUtf8(kPeriode)}});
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
    QString Stored(const char* name, const char* column = "Ra_Rapport_Sdac")
    {
        return Value(QStringLiteral("select %1 from Rapport where Ra_Navn = :N").arg(QString::fromLatin1(column)),
                     {{QStringLiteral("N"), QString::fromUtf8(name)}})
            .toString();
    }
    static QString PdfText(const QString& file) { return RunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}); }
    QTemporaryDir FDir;
    TPrinterSetup FPrinter;
};

TEST_F(ReportStoreWindowTest, ListsOneCategoryAndRunsAReportByItsTrimmedNameWithItsPdf)
{
    TfrmRapport all;
    EXPECT_TRUE(all.DefaultKategori.isEmpty());
    EXPECT_EQ(all.viewFormular->GroupColumns().size(), 1) << "every report under its category";
    EXPECT_TRUE(Listed(all, "Ra_Navn").contains(QStringLiteral("Etikett test")));
    EXPECT_TRUE(Listed(all, "Ra_Navn").contains(QStringLiteral("Bestilling test")));

    TfrmRapport store(nullptr, QStringLiteral("BESTILLING"));
    EXPECT_TRUE(store.viewFormular->GroupColumns().isEmpty()) << "one category: no group rows";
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

// A report with two date prompts run by name from a hidden window: the window shows for the
// values, the end field at today 23:59:59 and the start at 00:00, in the layout's order; the
// user's period reaches the statement with the end as the next day's start, and the report is
// printed (copies and printer from the window) and written as PDF.
TEST_F(ReportStoreWindowTest, AReportWithTwoDatePromptsAsksForThemAndRunsTheWholeDays)
{
    TfrmRapport store(nullptr, QStringLiteral("PERIODE"));
    store.cbPreview->setChecked(false);
    store.PdfFileNameToCreate = FDir.filePath(QStringLiteral("periode"));
    bool asked = false;
    WhenModal([&](QWidget* modal) {
        asked = true;
        EXPECT_EQ(modal, &store);
        auto* til = Child<QDateTimeEdit>(&store, "DatoTil");
        auto* fra = Child<QDateTimeEdit>(&store, "FraDato");
        ASSERT_TRUE(til && fra);
        const QDate today = QDate::currentDate();
        EXPECT_EQ(til->dateTime(), QDateTime(today, QTime(23, 59, 59)));
        EXPECT_EQ(fra->dateTime(), QDateTime(today, QTime(0, 0)));
        auto* grid = qobject_cast<QGridLayout*>(store.sboxParams->layout());
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->itemAtPosition(0, 1)->widget(), til) << "the layout's order";
        EXPECT_EQ(store.focusWidget(), til);
        fra->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        til->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59)));
        store.AntEksEdit->setValue(2);
        store.btnStartRapport->click();
        store.btnLukk->click();
    });
    store.LocateAndRunReport(QStringLiteral("Salg i perioden"));
    EXPECT_TRUE(asked);
    const QString pdf = FDir.filePath(QStringLiteral("periode.pdf"));
    EXPECT_EQ(store.PdfFileNameToCreate, pdf);
    EXPECT_EQ(CompareText(QStringLiteral("rapport_to_datoer.txt"), PdfText(pdf)), QString());
    EXPECT_EQ(PdfText(FDir.filePath(QStringLiteral("skriver.pdf"))), PdfText(pdf)) << "printed as well";
    EXPECT_EQ(Value(QStringLiteral("select count(*) from feillogg where Fg_Tekst = 'Rapport kjørt: Salg i perioden'")).toInt(), 1);
}

// ExportReport finds a report of any category, runs a report of the older form upgraded as a
// run does (the row stays as it was), gives it the exporter's values and writes the PDF.
TEST_F(ReportStoreWindowTest, ExportReportUpgradesAnOlderLayoutAndTakesTheGivenValues)
{
    TfrmRapport store(nullptr, QStringLiteral("BESTILLING"));
    const QString written = store.ExportReport(QStringLiteral(" Gammel "), FDir.filePath(QStringLiteral("gammel.xls")),
                                               {QStringLiteral("Hilsen=Hei"), QStringLiteral("Ukjent=1")});
    EXPECT_EQ(written, FDir.filePath(QStringLiteral("gammel.pdf")));
    EXPECT_TRUE(PdfText(written).contains(QStringLiteral("Hei 0"))) << PdfText(written).toStdString();
    EXPECT_EQ(Stored("Gammel"), QString()) << "not changed in the database";
    EXPECT_EQ(Stored("Gammel", "Ra_Rapport"), QString::fromUtf8(kGammel));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from feillogg where Fg_Tekst = 'Rapport kjørt: Gammel'")).toInt(), 1);
    EXPECT_EQ(Refusal([&] { store.ExportReport(QStringLiteral("Borte"), FDir.filePath(QStringLiteral("borte.pdf"))); }),
              QStringLiteral("Finner ikke rapporten Borte"));
    EXPECT_FALSE(QFile::exists(FDir.filePath(QStringLiteral("borte.pdf"))));
}

// A plain user has no edit page, and the database refuses the user's writes of Rapport.
TEST_F(ReportStoreWindowTest, APlainUserNeitherSeesTheEditPageNorWritesReports)
{
    TfrmRapport store;
    EXPECT_EQ(store.pcRapport->indexOf(store.tsEditReport), -1);
    EXPECT_TRUE(store.LocateReport(QStringLiteral("Salg i perioden")));
    (*Boxes)->DefaultAnswer = TModalResult::mrYes;
    const QString refused = Refusal([&] { store.Kopier(); });
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_FALSE(refused.contains(QStringLiteral("permission"))) << "a Norwegian sentence: " << refused.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Rapport where Ra_Navn = 'Kopi av Salg i perioden'")).toInt(), 0);
    EXPECT_THROW(ostrel::report::SaveRapport(QStringLiteral("Min"), QString(), QString::fromUtf8(kPeriode)), Exception);
    EXPECT_THROW(ostrel::report::DeleteRapport(QStringLiteral("Gammel")), Exception);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Rapport where Ra_Navn in ('Min', 'Gammel')")).toInt(), 1);
}

// An administrator's round: a new report designed and stored as the designer wrote it, edited
// again from the same text, copied into a runnable "Kopi av ...", written to a file and read
// back, deleted; an older report is converted for good only when the user agrees.
TEST_F(ReportStoreWindowTest, AdministratorsDesignCopyWriteReadAndDeleteReports)
{
    using namespace ostrel::report;
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    TShellStandIn shell;
    TfrmRapport store(nullptr, QStringLiteral("PERIODE"));
    ASSERT_NE(store.pcRapport->indexOf(store.tsEditReport), -1);

    QString designed;
    (*Boxes)->Inputs << std::optional<QString>(QStringLiteral("  Min rapport "));
    WhenModalOf<TfrmReportDesigner>([&](TfrmReportDesigner* d) {
        TReportDesign& design = *d->Design();
        const int band = design.AddBand(TBandKind::Title);
        design.AddItem(band, TItemKind::Label, QPointF(5, 1), QStringLiteral("Hei fra designeren"));
        designed = design.Text();
        EXPECT_TRUE(d->Save());
        d->close();
    });
    store.NewReport(QStringLiteral("Min rapport"), false);
    ASSERT_FALSE(designed.isEmpty());
    EXPECT_EQ(Stored("Min rapport"), designed);
    EXPECT_EQ(Stored("Min rapport", "Ra_Kategori"), QStringLiteral("PERIODE"));
    EXPECT_EQ(store.CurrentReportName(), QStringLiteral("Min rapport"));
    EXPECT_EQ(Refusal([&] { store.NewReport(QStringLiteral("Min rapport"), false); }),
              QStringLiteral("Rapporten Min rapport finnes allerede"));

    QString reopened;
    WhenModalOf<TfrmReportDesigner>([&](TfrmReportDesigner* d) {
        reopened = d->Design()->Text();
        d->close();
    });
    store.NewReport(QStringLiteral("Min rapport"), true);
    EXPECT_EQ(reopened, designed);

    (*Boxes)->Answers << TModalResult::mrNo << TModalResult::mrYes;
    store.Kopier();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Rapport where Ra_Navn = 'Kopi av Min rapport'")).toInt(), 0);
    store.Kopier();
    EXPECT_EQ(store.CurrentReportName(), QStringLiteral("Kopi av Min rapport"));
    EXPECT_EQ(Stored("Kopi av Min rapport"), designed);
    store.cbPreview->setChecked(false);
    store.PdfFileNameToCreate = FDir.filePath(QStringLiteral("kopi"));
    store.RunReport();
    EXPECT_TRUE(PdfText(store.PdfFileNameToCreate).contains(QStringLiteral("Hei fra designeren")));

    const QString file = FDir.filePath(QStringLiteral("min.orl"));
    ostrel::ui::Shell().SaveFileName = [&](QWidget*, const QString&, const QString& proposed, const QString&) {
        EXPECT_EQ(proposed, QStringLiteral("Kopi av Min rapport.orl"));
        return std::optional<QString>(FDir.filePath(QStringLiteral("min")));
    };
    store.SkrivTilFil();
    EXPECT_EQ(ReadLayoutFile(file), designed);

    // A new name on the edit page; a name another report has is refused.
    EXPECT_EQ(store.edNavn->text(), QStringLiteral("Kopi av Min rapport"));
    store.edNavn->setText(QStringLiteral("Min rapport"));
    store.btnPost->click();
    EXPECT_TRUE((*Boxes)->Texts().join('\n').contains(QStringLiteral("Rapporten Min rapport finnes allerede")));
    store.edNavn->setText(QStringLiteral(" Min kopi "));
    store.btnPost->click();
    EXPECT_EQ(store.CurrentReportName(), QStringLiteral("Min kopi"));
    EXPECT_EQ(Stored("Min kopi"), designed);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Rapport where Ra_Navn = 'Kopi av Min rapport'")).toInt(), 0);
    ASSERT_TRUE(store.LocateReport(QStringLiteral("Salg i perioden")));
    ostrel::ui::Shell().OpenFileName = [&](QWidget*, const QString&, const QString&) { return std::optional<QString>(file); };
    (*Boxes)->Answers << TModalResult::mrYes;
    store.LesFraFil();
    EXPECT_EQ(Stored("Salg i perioden"), designed);
    EXPECT_EQ(Stored("Salg i perioden", "Ra_Rapport"), designed);

    (*Boxes)->Answers << TModalResult::mrYes;
    store.Slett();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Rapport where Ra_Navn = 'Salg i perioden'")).toInt(), 0);

    // The older report: declined, nothing changes and no designer opens; agreed, it is stored upgraded.
    TfrmRapport old(nullptr, QStringLiteral("GAMMEL"));
    ASSERT_TRUE(old.LocateReport(QStringLiteral("Gammel")));
    (*Boxes)->Answers << TModalResult::mrNo;
    old.Rediger();
    EXPECT_EQ(Stored("Gammel"), QString());
    bool designing = false;
    WhenModalOf<TfrmReportDesigner>([&](TfrmReportDesigner* d) {
        designing = true;
        d->close();
    });
    (*Boxes)->Answers << TModalResult::mrYes;
    old.Rediger();
    EXPECT_TRUE(designing);
    EXPECT_EQ(Stored("Gammel"), UpgradeLayoutText(QString::fromUtf8(kGammel)));
    EXPECT_TRUE(Stored("Gammel").contains(QStringLiteral("from (select * from VareEtikett where Vet_User = dbo.GetCurrentUser()) as VareEtikett")));
    EXPECT_EQ(Stored("Gammel", "Ra_Rapport"), QString::fromUtf8(kGammel));
}

// A report of two queries reads one snapshot: a second session posts a settlement after the
// first query has begun (it waits on a lock that session holds) and before the second runs;
// both print the count from before the posting.
TEST_F(ReportStoreWindowTest, AReportOfTwoQueriesReadsOneSnapshotWhileASettlementIsPosted)
{
    Sql(QStringLiteral("insert into Rapport (Ra_Navn, Ra_Kategori, Ra_Rapport_Sdac) values ('To spørringer', 'KASSE', :L)"),
        {{QStringLiteral("L"), QStringLiteral(R"orl(ostrel-rapport 1
report title="To spørringer"
dataset name=qryFor
  sql
    select (select count(*) from PosOppgjor) as Antall from (select pg_advisory_lock_shared(471147)) as l
  endsql
end
dataset name=qryEtter
  sql
    select count(*) as Antall from PosOppgjor
  endsql
end
band kind=title height=10
  expr x=0 y=0 w=150 h=5 expr="'Før ' + STR(qryFor.Antall) + ' etter ' + STR(qryEtter.Antall)"
end
)orl")}});
    const int before = Value(QStringLiteral("select count(*) from PosOppgjor")).toInt();
    ostrel::db::TPgConnection other;
    other.Open(ostrel::db::LoginOf(FParams));
    other.Exec(QStringLiteral("select pg_advisory_lock(471147)"));
    std::atomic<bool> posted = false;
    std::thread poster([&] {
        // Once the report's first query waits for the lock, post and let it go on.
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()
               && other.Exec(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and objid = 471147 and not granted"))
                          .Value(0, 0)
                          .toInt()
                      == 0)
            std::this_thread::yield();
        other.Exec(QStringLiteral("insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Tidspunkt) "
                                  "values (999, 1000, '99', localtimestamp)"));
        posted = true;
        other.Exec(QStringLiteral("select pg_advisory_unlock(471147)"));
    });
    TfrmRapport store(nullptr, QStringLiteral("KASSE"));
    store.cbPreview->setChecked(false);
    store.PdfFileNameToCreate = FDir.filePath(QStringLiteral("to"));
    const QString refused = Refusal([&] { store.LocateAndRunReport(QStringLiteral("To spørringer")); });
    poster.join();
    ASSERT_EQ(refused, QString());
    EXPECT_TRUE(posted);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PosOppgjor")).toInt(), before + 1);
    const QString text = PdfText(store.PdfFileNameToCreate);
    EXPECT_TRUE(text.contains(QStringLiteral("Før %1 etter %1").arg(before))) << text.toStdString();
}

} // namespace
