// "Kunde rapporter" as a plain user: the selection lines of the reports, the sales statistics by
// invoice date (also of an order that is part of another), the credit list, the customer list
// narrowed to one seller's internet customers, its turnover columns at the edges of their
// spans, its grey lines, and the spreadsheet written beside the report.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tkunderapportform.h"
#include "ostrel/customers/tkunderapportformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/report/reportpreview.h"
#include "core/ui/searchenginesaveresult.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace ostrel::customers;
using ostrel::report::TDrawOp;

namespace {

// The texts are compared character by character, including the two spaces after "Liste" and the
// space at the end. An empty customer number, seller or department drops out of the line together
// with its leading word.
TEST(KundeRapportRules, SelectionLinesAndTheSalesOrder)
{
    EXPECT_EQ(SalgsstatistikkUtvalg(QDate(2026, 3, 1), QDate(2026, 3, 31), QString(), QString(), QString()),
              QStringLiteral("Fakturadato fra 01.03.26 til 31.03.26"));
    EXPECT_EQ(SalgsstatistikkUtvalg(QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("10002"), QStringLiteral("Ola"), QStringLiteral("Hovedlageret")),
              QStringLiteral("Fakturadato fra 01.03.26 til 31.03.26 kundenr 10002 for Ola for Hovedlageret"));
    EXPECT_EQ(SalgsstatistikkOrden(false, false, false, false), QString());
    // The flags stand for fixed columns in a fixed order. With the second one off, its column is
    // left out and the rest close up; with all four off there is no "order by" at all.
    EXPECT_EQ(SalgsstatistikkOrden(true, false, true, true), QStringLiteral("order by Selger, Va_Vg_ID, Ol_Va_ID"));
    // The last three arguments are the customer types in the order Intern, Firma, Postordre.
    EXPECT_EQ(KundelisteUtvalg(QStringLiteral("Ola Selger"), QString(), false, false, true),
              QStringLiteral("Liste  for Ola Selger for kundetype Postordre "));
    EXPECT_EQ(KundelisteUtvalg(QString(), QString(), true, true, false), QStringLiteral("Liste  for kundetype Intern Firma "));
}

// Gives each test seller RS with one internet customer (type 2) and one firm (type 1), plus an
// internet customer without a seller. Order 881601 is invoiced in March 2001, and 881602 has no
// invoice of its own but points to 881601. Order 881603 is invoiced in April, and a credit
// reference ties it to 881601.
class KundeRapportTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        registerWindows();
        // The order lines borrow the lowest existing product number, so the test database must
        // already hold at least one product.
        Sql(QStringLiteral(R"(
          insert into Ansatt (An_ID, An_Navn, An_Aktiv) values ('RS', 'Rapport Selger', 1);
          insert into Kunde (Ku_ID, Ku_Navn, Ku_Type, Ku_An_ID) values
            (881501, 'Nett Rapport', 2, 'RS'), (881502, 'Firma Rapport', 1, 'RS'), (881503, 'Annen Nett', 2, null);
          insert into Ordre (Or_ID, Or_Ku_ID, Or_Dato, Or_Fakturanummer, Or_Fakturadato, Or_Or_Id) values
            (881601, 881501, '2001-03-02', 7001, '2001-03-05', null),
            (881602, 881501, '2001-03-03', null, null, 881601),
            (881603, 881502, '2001-04-02', 7002, '2001-04-05', null);
          insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_Kostpris) values
            (881701, 881601, (select min(Va_ID) from Vare), 2, 100, 10, 50),
            (881702, 881602, (select min(Va_ID) from Vare), 1, 40, 0, 10),
            (881703, 881603, (select min(Va_ID) from Vare), 1, 999, 0, 1);
          insert into KreditReferanse (Kr_Or_Id, Kr_KrOr_ID, Kr_Info, Kr_Retur) values (881601, 881603, 'Feil farge', 1);
        )"));
    }
    // Runs the dialog with the preview on; fill chooses the report and its options.
    QString Run(const std::function<void(TKundeRapportForm*)>& fill)
    {
        QString text;
        // Registered before the click because the preview is modal. The handler collects the text
        // of every page and closes the window, which lets the dialog carry on.
        WhenModalOf<TfrmReportPreview>([&text](TfrmReportPreview* preview) {
            for (int p = 0; p < preview->Document().PageCount(); ++p)
                text += preview->Document().PageText(p);
            preview->close();
        });
        std::unique_ptr<TKundeRapportForm> dialog(CreateForm<TKundeRapportForm>(nullptr));
        dialog->cbForhandsvisning->setChecked(true);
        // Runs after the preview is ticked, so a caller can still change that choice.
        fill(dialog.get());
        dialog->btnStart->click();
        Settle();
        // The text stays empty if no preview came up, so a check that something is absent needs
        // another beside it that something is present.
        return text;
    }
};

// The period is March 2001. Order 881601 is invoiced on 5 March and its line gives 2 x 100 less 10
// percent = 180. Order 881602 has no invoice date, so its 40 can be counted only through the order
// it belongs to. The 999 of 5 April must stay out.
TEST_F(KundeRapportTest, SalesStatisticsCountTheInvoiceOfThePart)
{
    const QString text = Run([](TKundeRapportForm* d) {
        d->lbRapporter->setCurrentRow(0);
        d->deSsFra->setDate(QDate(2001, 3, 1));
        d->deSsTil->setDate(QDate(2001, 3, 31));
    });
    EXPECT_TRUE(text.contains(QStringLiteral("Fakturadato fra 01.03.01 til 31.03.01"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("180,00"))) << "the invoiced line after its discount";
    EXPECT_TRUE(text.contains(QStringLiteral("40,00"))) << "the part of the invoiced order, by that invoice's date";
    EXPECT_FALSE(text.contains(QStringLiteral("999,00"))) << "an invoice of another month";

    std::unique_ptr<TKundeRapportForm> dialog(CreateForm<TKundeRapportForm>(nullptr));
    dialog->rbSsVelgSelger->setChecked(true);
    // Index -1 leaves the picker without a choice while the radio button demands one. The click
    // must then end in a message box.
    dialog->cbSsSelger->setCurrentIndex(-1);
    dialog->btnStart->click();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Du må velge en selger først")));
}

TEST_F(KundeRapportTest, TheCreditListAndTheCustomerListOfOneSeller)
{
    // The credit row hangs on order 881601, whose dates both lie in March 2001, and its Kr_Retur =
    // 1 is what the report prints as "Ja".
    const QString credits = Run([](TKundeRapportForm* d) { d->lbRapporter->setCurrentRow(1); });
    EXPECT_TRUE(credits.contains(QStringLiteral("Feil farge"))) << credits.toStdString();
    EXPECT_TRUE(credits.contains(QStringLiteral("2001-03")));
    EXPECT_TRUE(credits.contains(QStringLiteral("Ja")));

    const QString list = Run([](TKundeRapportForm* d) {
        d->lbRapporter->setCurrentRow(2);
        d->rbKlVelgSelger->setChecked(true);
        // Picks the seller by the key RS; the report's heading then shows the name, Rapport
        // Selger.
        Choose(d->cbKlSelger, QStringLiteral("RS"));
        d->cbKlPostordre->setChecked(true);
    });
    EXPECT_TRUE(list.contains(QStringLiteral("for Rapport Selger for kundetype Postordre"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("Nett Rapport")));
    EXPECT_FALSE(list.contains(QStringLiteral("Firma Rapport"))) << "a firm is not an internet customer";
    // Customer 881503 has the right type but a null seller, so choosing a seller must also leave
    // out customers who have none.
    EXPECT_FALSE(list.contains(QStringLiteral("Annen Nett"))) << "another seller's customer";

    // A list without a customer type is refused.
    (*Boxes)->Shown.clear();
    std::unique_ptr<TKundeRapportForm> dialog(CreateForm<TKundeRapportForm>(nullptr));
    // No type is ticked in this new dialog, and the boxes were emptied above, so the message must
    // come from this click.
    dialog->lbRapporter->setCurrentRow(2);
    dialog->btnStart->click();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Du må velge minst én kundetype")));
}

// A month counts by its first day: it must fall within the span that ends at Naa. The query takes
// Naa as a parameter, which lets the cases choose the moment instead of depending on the day the
// test runs. The 256 of December 2024 belongs to no expected sum and would reveal a span reaching
// too far back.
TEST_F(KundeRapportTest, TurnoverColumnsCountTheMonthsAtTheEdgesOfTheirSpans)
{
    // One value per month, each a power of two, so every sum names its months.
    Sql(QStringLiteral(R"(
      insert into Kunde (Ku_ID, Ku_Navn, Ku_Type, Ku_Kav_Id) values (881510, 'Omsetning Firma', 1, 881510);
      insert into Firmakunde (Fk_Ku_ID, Fk_Kredittgrense) values (881510, 12345.67);
      insert into KundeAvtale (Kav_Id, Kav_Navn, Kav_FraDato, Kav_TilDato) values (881510, 'Rammeavtale 2026', '2026-01-01', '2026-12-31');
      insert into KundeVareStatistikk (St_Ku_Id, St_Va_Id, St_Aar, St_Oms1, St_Oms2, St_Oms7, St_Oms8, St_Oms12) values
        (881510, 'A', 2026, 1, 2, 4, 8, 0),
        (881510, 'A', 2025, 128, 0, 16, 32, 64),
        (881510, 'B', 2024, 0, 0, 0, 0, 256);
    )"));
    const struct {
        // The moment the spans are counted back from. On 15 July 2026 the last 6 months are
        // February and July, 2 + 4 = 6. The last 12 run from August 2025: 32 + 64 + 1 + 2 + 4 =
        // 103. July 2025 is out, as its first day lies before 15 July.
        QDateTime Naa;
        // On 1 August 2026 both ends count: 2 + 4 + 8 = 14 for 6 months, and 32 + 64 + 1 + 2 + 4 +
        // 8 = 111 for 12. On 10 January 2027 the first of January 2026 has just dropped out,
        // leaving 2 + 4 + 8 = 14, while last year as a whole is 1 + 2 + 4 + 8 = 15.
        const char *Siste6, *Siste12, *IFjor, *Avtale;
    } cases[] = {
        // 15 January lies before the span of 6 months back from 15 July, 1 August after it.
        {QDateTime(QDate(2026, 7, 15), QTime(12, 0)), "6", "103", "240", "Rammeavtale 2026"},
        // The first of a month at the very start or end of a span counts.
        {QDateTime(QDate(2026, 8, 1), QTime(0, 0)), "14", "111", "240", "Rammeavtale 2026"},
        // A new year: last year is 2026, the agreement has run out.
        {QDateTime(QDate(2027, 1, 10), QTime(9, 0)), "8", "14", "15", ""},
    };
    for (const auto& c : cases) {
        TDataSet data(nullptr, QStringLiteral("qryRapport"));
        data.SetConnectionName(ostrel::db::kMainConnection);
        // KundelisteSql has to end where a where clause can still follow, since this one is added
        // to narrow the list to the test's customer.
        data.SetSQL(KundelisteSql() + QStringLiteral(" where Ku_ID = 881510"));
        data.ParamByName(QStringLiteral("Naa")).SetValue(c.Naa);
        // A PostgreSQL array literal holding type 1, the type of customer 881510.
        data.ParamByName(QStringLiteral("Typer")).SetValue(QStringLiteral("{1}"));
        // Null for seller and department means no restriction: the customer was inserted without a
        // seller and must still be found.
        data.ParamByName(QStringLiteral("Selger")).SetValue(QVariant());
        data.ParamByName(QStringLiteral("Avd")).SetValue(QVariant());
        data.Open();
        // The statistics hold three rows over two products and three years, yet the customer must
        // come out as a single line.
        ASSERT_EQ(data.RecordCount(), 1) << c.Naa.toString().toStdString();
        const auto amount = [&data](const char* f) { return data.FieldByName(QLatin1String(f))->AsCurrency().ToPlainString().toStdString(); };
        // The expected amount takes the same route through TCurrency as the field, so both sides
        // are written in the same form.
        const auto expected = [](const QString& v) { return TCurrency::Parse(v).ToPlainString().toStdString(); };
        EXPECT_EQ(amount("Siste6"), expected(QLatin1String(c.Siste6))) << c.Naa.toString().toStdString();
        EXPECT_EQ(amount("Siste12"), expected(QLatin1String(c.Siste12))) << c.Naa.toString().toStdString();
        EXPECT_EQ(amount("IFjor"), expected(QLatin1String(c.IFjor))) << c.Naa.toString().toStdString();
        EXPECT_EQ(amount("Fk_Kredittgrense"), expected(QStringLiteral("12345.67")));
        // Once the agreement has run out the customer is still listed, with this column empty.
        EXPECT_EQ(data.FieldByName(QStringLiteral("Kundeavtale"))->AsString(), QLatin1String(c.Avtale)) << c.Naa.toString().toStdString();
    }
}

TEST_F(KundeRapportTest, TheCustomerListGreysEverySecondLineAndGoesToASpreadsheet)
{
    // Brings seller RS to three customers with the two from the fixture. That is the smallest list
    // that shows the grey stopping again after the second line.
    Sql(QStringLiteral(R"(
      insert into Firmakunde (Fk_Ku_ID, Fk_Kredittgrense) values (881502, 5000.5);
      insert into Kunde (Ku_ID, Ku_Navn, Ku_Type, Ku_An_ID) values (881504, 'Tredje Rapport', 1, 'RS');
    )"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("kundeliste.xlsx"));
    // Copies of the drawing operations are kept, because the preview is closed before they are
    // checked.
    std::vector<TDrawOp> fills;
    int rows = 0;
    WhenModalOf<TfrmReportPreview>([&](TfrmReportPreview* preview) {
        for (const TDrawOp& op : preview->Document().Pages[0].Ops)
            if (op.kind == TDrawOp::Rect && op.fill != 0)
                fills.push_back(op);
        // Counts the hits for the customers' common name part, used only to explain a failure of
        // the check on the fills.
        rows = int(preview->Document().FindText(0, QStringLiteral("Rapport"), Qt::CaseSensitive).size());
        preview->close();
    });
    bool saved = false;
    // The save dialog gets its handler before the click too, since one run of the report leads
    // through both modal windows. Opening the file afterwards is switched off, so that the test
    // starts no other program on it.
    WhenModalOf<TfrmSearchEngineSaveResult>([&](TfrmSearchEngineSaveResult* dialog) {
        dialog->edFileName->setText(file);
        dialog->cbOpenAfterSave->setChecked(false);
        dialog->OKBtn->click();
        saved = true;
    });
    std::unique_ptr<TKundeRapportForm> dialog(CreateForm<TKundeRapportForm>(nullptr));
    // isVisible is true only when the window itself is shown, so without this the check on the
    // note after ticking the spreadsheet would fail.
    dialog->show();
    dialog->lbRapporter->setCurrentRow(2);
    dialog->cbForhandsvisning->setChecked(true);
    dialog->rbKlVelgSelger->setChecked(true);
    Choose(dialog->cbKlSelger, QStringLiteral("RS"));
    dialog->cbKlFirma->setChecked(true);
    dialog->cbKlPostordre->setChecked(true);
    EXPECT_FALSE(dialog->lblExcelMerk->isVisible());
    dialog->cbExcel->setChecked(true);
    EXPECT_TRUE(dialog->lblExcelMerk->isVisible()) << "the note comes with the spreadsheet";
    dialog->btnStart->click();
    Settle();
    // Shows that the save dialog really came up; without it there would be no file to read below.
    ASSERT_TRUE(saved);
    // Three customers of the seller: the second line grey, the first and third white.
    ASSERT_EQ(fills.size(), 1u) << rows;
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(fills[0].fill & 0xFFFFFFu, 0xDFDFDFu);

    QProcess p; // Debian's python, which has the spreadsheet reader the install script installs
    // The file is read back by an independent reader, which prints the cells of the active sheet
    // as JSON, one array per row. With -c, sys.argv[1] is the first argument after the script
    // text, here the file's path.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import json, sys, openpyxl\n"
                                                  "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                  "print(json.dumps([[c.value for c in r] for r in ws.iter_rows()]))\n"),
             file});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonArray sheet = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    ASSERT_EQ(sheet.size(), 4) << "captions and three customers";
    const QJsonArray captions = sheet[0].toArray();
    EXPECT_EQ(captions[0].toString(), QStringLiteral("Kundenr."));
    EXPECT_EQ(captions[8].toString(), QStringLiteral("Kredittgrense"));
    EXPECT_EQ(captions[12].toString(), QStringLiteral("I fjor"));
    bool firm = false;
    // Starts after the captions and looks the firm up by number, so the test does not depend on
    // the order of the customers.
    for (int r = 1; r < sheet.size(); ++r) {
        const QJsonArray row = sheet[r].toArray();
        if (row[0].toInt() != 881502)
            continue;
        firm = true;
        EXPECT_EQ(row[1].toString(), QStringLiteral("Firma Rapport"));
        EXPECT_DOUBLE_EQ(row[8].toDouble(), 5000.5) << "the credit limit as a number";
        EXPECT_DOUBLE_EQ(row[11].toDouble(), 0);
    }
    // Without this flag the test would pass even if the firm's row were missing, as the checks in
    // the loop would not run.
    EXPECT_TRUE(firm);
}

// First finds out where the picker starts without a default, then gives the user another
// department as default and opens a new dialog.
TEST_F(KundeRapportTest, BothDepartmentPickersStartOnTheEmployeesOwnerDepartment)
{
    std::unique_ptr<TKundeRapportForm> plain(CreateForm<TKundeRapportForm>(nullptr));
    ASSERT_GE(plain->cbSsAvdeling->count(), 2);
    const int last = plain->cbSsAvdeling->count() - 1;
    // If the picker already started on the last department, the checks below would pass without
    // the default having any effect.
    ASSERT_NE(plain->cbSsAvdeling->currentIndex(), last) << "the fixture needs a department the picker does not start on";
    const QVariant eier = plain->cbSsAvdeling->itemData(last);
    // An_Bruker_ID ties the new employee to the connected user, and Standardverdi ties that
    // employee to the chosen department.
    Sql(QStringLiteral("insert into Ansatt (An_ID, An_Navn, An_Aktiv, An_Bruker_ID) values ('RSV', 'Rapport Standard', 1, :Bruker);"
                       "insert into Standardverdi (Sv_An_ID, Sv_Eier_Ik_ID) values ('RSV', :Eier)"),
        {{QStringLiteral("Bruker"), dmDataModul->sUserName()}, {QStringLiteral("Eier"), eier}});
    // The data module's query may hold rows read before the insert, so it is reopened before the
    // new dialog is created.
    dmDataModul->qryStandardVerdi->Close();
    dmDataModul->qryStandardVerdi->Open();

    std::unique_ptr<TKundeRapportForm> dialog(CreateForm<TKundeRapportForm>(nullptr));
    // Both pickers must hold the department's key, and both dates of the sales statistics start on
    // today.
    EXPECT_EQ(dialog->cbSsAvdeling->currentData(), eier);
    EXPECT_EQ(dialog->cbKlAvdeling->currentData(), eier);
    EXPECT_EQ(dialog->deSsFra->date(), QDate::currentDate());
    EXPECT_EQ(dialog->deSsTil->date(), QDate::currentDate());
}

} // namespace
