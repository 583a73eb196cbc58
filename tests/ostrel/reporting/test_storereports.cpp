// The store reports as a plain user on a small store fixture in March 2030 (beside the demo
// shop's own days): the daily status report written to PDF through its unattended export and
// pinned by its text, the departments it lists per store type and with departments without
// sales; the extra sales in either order; the hourly sales per weekday; its part 2 with its visitors and sellers, and both printed one after the other; the sales
// per article group, its share per grouping and its refusals; the till settlement report and its part 2 pinned by their text, the settlements its
// filters keep, one snapshot for all its queries while a settlement's payment is posted
// mid-run, and the refusals of its panel.
#include "ostrel/reporting/storeoppgjorqr.h"
#include "ostrel/reporting/storerapportutvalg.h"
#include "ostrel/reporting/storesalgprvaregruppe.h"
#include "ostrel/reporting/storesalgsrapport.h"

#include "core/dataset.h"
#include "core/report/reportpreview.h"
#include "core/exception.h"
#include "../../core/report/referencefiles.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPrinter>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ostrel::reporting;

const QDate kFra(2030, 3, 4);
const QDate kTil(2030, 3, 5);

QString PdfFileText(const QString& pdf)
{
    QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                         QStringLiteral("-")});
    return text.remove(QRegularExpression(QStringLiteral("Utskrevet den [0-9.: ]+")));
}

QString PdfText(const ostrel::report::TReportDocument& doc)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rapport.pdf"));
    doc.SaveToPdf(pdf);
    return PdfFileText(pdf);
}

class StoreReportsTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // Oslo (1000, an own branch in region Øst, daily cost 500) sold on both days and has a
        // budget; the franchise store 90 (no till) sold on the
        // first; the web shop (1001) has an active till and no sales.
        Sql(QStringLiteral("insert into Region (Reg_ID, Reg_Navn) values (901, 'Øst')"));
        Sql(QStringLiteral("update Internkunde set Ik_Reg_ID = 901, Ik_KostnadPrDag = 500 where Ik_Ku_ID = 1000"));
        Sql(QStringLiteral("insert into Kunde (Ku_ID, Ku_Navn, Ku_Adresse1) values (1090, 'Franchise Nord AS', 'Butikk Nord')"));
        Sql(QStringLiteral("insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Properties) values (1090, 90, 1)"));
        Sql(QStringLiteral(
            "insert into PosSalgPrDag (Pos_Dag_Ik_Ku_ID, Pos_Dag_Dato, Pos_Dag_OmsInklMva, Pos_Dag_OmsEksMva, Pos_Dag_Kostpris,"
            " Pos_Dag_OmsSomPaavirkerSalg, Pos_Dag_OmsKreditt, Pos_Dag_AntBonger, Pos_Dag_AntSolgtTotalt) values"
            " (1000, '2030-03-04', 12500, 10000, 6000, 11000, 1500, 40, 60),"
            " (1000, '2030-03-05', 6250, 5000, 2500, 6250, 0, 20, 25),"
            " (1000, '2030-03-06', 99999, 99999, 0, 99999, 0, 1, 1),"
            " (1090, '2030-03-04', 2500, 2000, 1500, 2500, 0, 10, 10)"));
        Sql(QStringLiteral("insert into Budsjett (Bud_Ik_Ku_ID, Bud_Dato, Bud_OmsEksMva, Bud_DB, Bud_Belop) values"
                           " (1000, '2030-03-04', 8000, 4000, 10000), (1000, '2030-03-05', 8000, 4000, 10000)"));
    }

    // The message the window refuses the chosen report with; empty when it ran.
    static QString Refusal(TRapportUtvalgForm* w)
    {
        try {
            w->StartRapport();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    }
    std::unique_ptr<TRapportUtvalgForm> Window()
    {
        std::unique_ptr<TRapportUtvalgForm> w(CreateForm<TRapportUtvalgForm>(nullptr));
        return w;
    }
};

TEST_F(StoreReportsTest, TheDailyStatusReportAsWrittenToPdf)
{
    auto w = Window();
    QTemporaryDir dir;
    TButikksalgRapportOstrelPosRequest request;
    request.Filnavn = dir.filePath(QStringLiteral("status.txt"));
    request.FraDato = kFra;
    request.TilDato = kTil;
    request.InkluderBudsjett = true;
    request.KostprisPaaslag = 10;
    request.Kasse = true; // part 2 is never exported with report 1
    const QString pdf = w->EksporterButikksalgRapportOstrelPOS(request);
    EXPECT_EQ(pdf, dir.filePath(QStringLiteral("status.pdf")));
    // Oslo: payments 17250 + credit 1500 = 18750 against a budget of 20000: -6,3 %; margin
    // 15000 - 8500 x 1.1 = 5650 (DG 37,67), budget margin 8000 (DG 50); the franchise store
    // 2000 - 1650 = 350. The day after the period (99999) is not in it.
    EXPECT_EQ(CompareText(QStringLiteral("storereports/salgsrapport_budsjett.txt"), PdfFileText(pdf)).toStdString(), "");
    // The window is back as it was: enabled, no export pending.
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(StoreReportsTest, TheDepartmentsListedPerStoreTypeAndWithoutSales)
{
    const struct {
        TButikkTypeFilter type;
        bool utenOmsetning;
        const char* avdelinger;
    } cases[] = {
        {TButikkTypeFilter::btfAlle, false, "FILIAL:1 FRANCHISE:90"},
        {TButikkTypeFilter::btfAlle, true, "FILIAL:1 FILIAL:2 FRANCHISE:90"},
        {TButikkTypeFilter::btfFilial, true, "FILIAL:1 FILIAL:2"},
        {TButikkTypeFilter::btfFranchise, false, "FRANCHISE:90"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TQRSalgsrapportOstrelPOSForm> r(CreateForm<TQRSalgsrapportOstrelPOSForm>(nullptr));
        TQRSalgsrapportOstrelPOSForm::TValg v;
        v.FraDato = kFra;
        v.TilDato = kTil;
        v.ButikkType = c.type;
        v.IngenOmsetning = c.utenOmsetning;
        r->Sett(v);
        r->PrepareSnapshot();
        QStringList rows;
        for (r->qrySalg->First(); !r->qrySalg->Eof(); r->qrySalg->Next())
            rows << r->qrySalg->FieldByName(QStringLiteral("Eierskap"))->AsString() + QLatin1Char(':')
                        + r->qrySalg->FieldByName(QStringLiteral("AvdNr"))->AsString().trimmed();
        EXPECT_EQ(rows.join(QLatin1Char(' ')).toStdString(), c.avdelinger) << int(c.type) << " " << c.utenOmsetning;
        // No budget: the achieved column is empty, not 0; a franchise selection has no total.
        r->qrySalg->First();
        if (c.type == TButikkTypeFilter::btfFranchise) {
            EXPECT_TRUE(r->qrySalg->FieldByName(QStringLiteral("Oppnaadd"))->IsNull());
            EXPECT_FALSE(r->Report().FindBand(QStringLiteral("SumTotalt"))->Enabled);
        }
    }
}

TEST_F(StoreReportsTest, ExtraSalesInEitherOrder)
{
    Sql(QStringLiteral("update PosSalgPrDag set Pos_Dag_EkstraAntSolgt = case Pos_Dag_Ik_Ku_ID when 1000 then 6 else 5 end"));
    // Oslo: 12 extra units over 60 receipts (20 %); the franchise store 5 over 10 (50 %).
    const struct {
        bool ekstrasalg;
        const char* ventet;
    } cases[] = {{false, "1=20 90=50"}, {true, "90=50 1=20"}};
    for (const auto& c : cases) {
        std::unique_ptr<TQREkstrasalgOstrelPOSForm> r(CreateForm<TQREkstrasalgOstrelPOSForm>(nullptr));
        r->Sett(kFra, kTil, true, c.ekstrasalg);
        const QString text = PdfText(r->PrepareSnapshot());
        QStringList rows;
        for (r->qrySalg->First(); !r->qrySalg->Eof(); r->qrySalg->Next())
            rows << r->qrySalg->FieldByName(QStringLiteral("Avdeling"))->AsString().section(QLatin1Char(' '), 0, 0) + QLatin1Char('=')
                        + QString::number(r->qrySalg->FieldByName(QStringLiteral("MersalgProsent"))->AsFloat());
        EXPECT_EQ(rows.join(QLatin1Char(' ')).toStdString(), c.ventet);
        // The totals: the sums, and the plain average of the rows' average sale and share.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Snitt alle avdelinger\\s+17\\s+21 250\\s+281,25\\s+70\\s+35,00")).match(text).hasMatch())
            << text.toStdString();
    }
}

TEST_F(StoreReportsTest, HourlySalesPerWeekdayFromMonday)
{
    // 4 March 2030 is a Monday. Oslo sold at 9 on Monday and at 9 and 23 on Tuesday; Tuesday at
    // 9 twice over two Tuesdays gives an average per day. A day after the period is left out.
    Sql(QStringLiteral("insert into timesalg (Ts_Ik_Ku_ID, Ts_Dato, Ts_Time, Ts_Omsetning, Ts_AntallSalg) values"
                       " (1000, '2030-03-04', 9, 1000, 10), (1000, '2030-03-05', 9, 300, 3), (1000, '2030-03-12', 9, 400, 4),"
                       " (1000, '2030-03-05', 23, 50, 1), (1000, '2030-03-13', 9, 999, 99)"));
    std::unique_ptr<TQRTimesalgForm> r(CreateForm<TQRTimesalgForm>(nullptr));
    r->Sett(kFra, QDate(2030, 3, 12), 1);
    const QString text = PdfText(r->PrepareSnapshot());
    QStringList rows;
    for (r->qryTimesalg->First(); !r->qryTimesalg->Eof(); r->qryTimesalg->Next())
        rows << r->qryTimesalg->FieldByName(QStringLiteral("Dag"))->AsString() + QLatin1Char('|')
                    + r->qryTimesalg->FieldByName(QStringLiteral("Timetekst"))->AsString() + QLatin1Char('|')
                    + r->qryTimesalg->FieldByName(QStringLiteral("SnittAntallSalg"))->AsString() + QLatin1Char('|')
                    + r->qryTimesalg->FieldByName(QStringLiteral("AntallSalg"))->AsString();
    EXPECT_EQ(rows.join(QLatin1Char(' ')).toStdString(), "MANDAG|09-10|10.0|10 TIRSDAG|09-10|3.5|7 |23-24|1.0|1");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("TOTALT\\s+1 750,00\\s+97,22\\s+18")).match(text).hasMatch()) << text.toStdString();

    auto w = Window();
    w->lbRapporter->setCurrentRow(2);
    EXPECT_EQ(Refusal(w.get()), QStringLiteral("Du må først velge et avdelingsnummer"));
}

class Salgsrapport2Test : public StoreReportsTest {
protected:
    void SetUp() override
    {
        StoreReportsTest::SetUp();
        // Oslo's till 31 read its customer counter at 100 the evening before the period and at
        // 180 on its last day; a reading after the period does not count. Two sellers.
        Sql(QStringLiteral("insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Tidspunkt, Pos_Op_AntKunderInnom)"
                           " values (11, 1000, '31', '2030-03-03 18:00', 100), (12, 1000, '31', '2030-03-05 18:00', 180),"
                           " (13, 1000, '31', '2030-03-06 18:00', 990)"));
        Sql(QStringLiteral("insert into PosSalgPrAnsatt (Pos_Ansatt_Ika_Id, Pos_Ansatt_Ik_Ku_Id, Pos_Ansatt_Dato, Pos_Ansatt_OmsInklMva,"
                           " Pos_Ansatt_AntallBonger, Pos_Ansatt_AntSolgtTotalt) values ('Kari', 1000, '2030-03-04', 12500, 40, 60),"
                           " ('Per', 1000, '2030-03-05', 6250, 20, 25)"));
    }
};

TEST_F(Salgsrapport2Test, PartTwoAsWrittenToPdfWithItsSellers)
{
    auto w = Window();
    QTemporaryDir dir;
    TButikksalgRapportOstrelPosRequest request;
    request.Filnavn = dir.filePath(QStringLiteral("del2"));
    request.FraDato = kFra;
    request.TilDato = kTil;
    request.Kasse = true;
    request.KassePrSelger = true;
    // Oslo: 80 visitors, 60 paying: 75 %; 18 750 over 60 receipts; 85 articles; 220 a piece.
    // The franchise store has no counter: no visitors, no conversion.
    EXPECT_EQ(CompareText(QStringLiteral("storereports/salgsrapport_del2.txt"),
                          PdfFileText(w->EksporterButikksalgRapportOstrelPOS2(request))).toStdString(), "");
}

TEST_F(Salgsrapport2Test, APeopleCounterInThePeriodOverridesTheTillCountersEverywhere)
{
    Sql(QStringLiteral("insert into PosKunderPrDag values (1090, '2030-03-04', 40)"));
    std::unique_ptr<TQRSalgsrapportOstrelPOS2Form> r(CreateForm<TQRSalgsrapportOstrelPOS2Form>(nullptr));
    r->Sett(kFra, kTil, false);
    r->PrepareSnapshot();
    QStringList rows;
    for (r->qrySalg->First(); !r->qrySalg->Eof(); r->qrySalg->Next())
        rows << r->qrySalg->FieldByName(QStringLiteral("AvdNr"))->AsString() + QLatin1Char('=')
                    + r->qrySalg->FieldByName(QStringLiteral("AntallKunder"))->AsString() + QLatin1Char('/')
                    + r->qrySalg->FieldByName(QStringLiteral("Konverteringsgrad"))->AsString();
    EXPECT_EQ(rows.join(QLatin1Char(' ')).toStdString(), "1=/ 90=40/25");
}

TEST_F(Salgsrapport2Test, ReportOneWithPartTwoPrintsBothAfterThePause)
{
    auto w = Window();
    QStringList printed;
    QList<int> pauses;
    const auto printer = ostrel::report::DefaultPrinter();
    QTemporaryDir dir;
    ostrel::report::DefaultPrinter() = [&](QPrinter& p, QWidget*) {
        printed << p.docName();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath(QString::number(printed.size()) + QStringLiteral(".pdf")));
        return true;
    };
    w->Vent = [&](int ms) { pauses << ms; };
    w->cbForhandsvisning->setChecked(false);
    w->deR1Fra->setDate(kFra);
    w->deR1Til->setDate(kTil);
    w->cbR1Del2->setChecked(true);
    w->StartRapport();
    ostrel::report::DefaultPrinter() = printer;
    EXPECT_EQ(printed, QStringList({QStringLiteral("Salgsrapport, 04.mar.2030 - 05.mar.2030"),
                                    QStringLiteral("Salgsrapport del 2, 04.mar.2030 - 05.mar.2030")}));
    EXPECT_EQ(pauses, QList<int>{2000});
}

class VaregruppeTest : public StoreReportsTest {
protected:
    void SetUp() override
    {
        StoreReportsTest::SetUp();
        // Two groups under a top group, one left out of reports: Oslo sold both on the to-date
        // (late in the day counts: the day is whole) and the day after; the franchise store one.
        Sql(QStringLiteral("insert into Varegruppe (Vg_ID, Vg_Navn) values (9100, 'Interiør')"));
        Sql(QStringLiteral("insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID) values (9110, 'Puter', 9100), (9120, 'Lys', 9100)"));
        Sql(QStringLiteral("insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID, Vg_RapportFlagg) values (9130, 'Pant', 9100, 1)"));
        Sql(QStringLiteral("update Vare set Va_Vg_ID = case Va_ID when (select min(Va_ID) from Vare) then 9110"
                           " when (select max(Va_ID) from Vare) then 9120 else 9130 end"
                           " where Va_ID in ((select min(Va_ID) from Vare), (select max(Va_ID) from Vare),"
                           " (select min(Va_ID) from Vare where Va_ID > (select min(Va_ID) from Vare)))"));
        Sql(QStringLiteral(
            "insert into PosSalgPrAvdPrDagPrVare (Pos_AvdDagVare_Ik_Ku_Id, Pos_AvdDagVare_Dato, Pos_AvdDagVare_Va_Id,"
            " Pos_AvdDagVare_AntallSolgt, Pos_AvdDagVare_OmsInklMva, Pos_AvdDagVare_OmsEksMva, Pos_AvdDagVare_Kostpris)"
            " select a, d::date, v, n, n * 125, n * 100, n * 60 from (values"
            " (1000, '2030-03-05', (select min(Va_ID) from Vare), 3), (1000, '2030-03-05', (select max(Va_ID) from Vare), 1),"
            " (1000, '2030-03-06', (select max(Va_ID) from Vare), 50),"
            " (1000, '2030-03-05', (select min(Va_ID) from Vare where Va_ID > (select min(Va_ID) from Vare)), 9),"
            " (1090, '2030-03-04', (select max(Va_ID) from Vare), 4)) x(a, d, v, n)"));
    }
    static TQRSalgPrVaregruppeForm::TValg Valg(bool prAvdeling, bool prRegion)
    {
        TQRSalgPrVaregruppeForm::TValg v;
        v.FraDato = kFra;
        v.TilDato = kTil;
        v.FraVaregruppe = 9100;
        v.TilVaregruppe = 9199;
        v.FraAvd = QStringLiteral("00");
        v.TilAvd = QStringLiteral("999");
        v.PrAvdeling = prAvdeling;
        v.PrRegion = prRegion;
        return v;
    }
};

TEST_F(VaregruppeTest, SalesPerGroupPerDepartmentAsPrinted)
{
    std::unique_ptr<TQRSalgPrVaregruppeForm> r(CreateForm<TQRSalgPrVaregruppeForm>(nullptr));
    r->Sett(Valg(true, false));
    // Oslo: Puter 3 (375, DB 120), Lys 1 (125, DB 40); shares 75 and 25. "Pant" is left out
    // and named; the day after the period is not in it.
    EXPECT_EQ(CompareText(QStringLiteral("storereports/salgprvaregruppe.txt"), PdfText(r->PrepareSnapshot())).toStdString(), "");
}

TEST_F(VaregruppeTest, TheShareFollowsTheGrouping)
{
    const struct {
        bool prAvdeling, prRegion;
        const char* ventet;
    } cases[] = {
        {true, false, "1:9110=75 1:9120=25 90:9120=100"},
        {false, false, ":9110=37.5 :9120=62.5"},
        // Per region: the franchise store has none, Oslo is in "Øst".
        {false, true, ":9120=100 :9110=75 :9120=25"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TQRSalgPrVaregruppeForm> r(CreateForm<TQRSalgPrVaregruppeForm>(nullptr));
        r->Sett(Valg(c.prAvdeling, c.prRegion));
        r->PrepareSnapshot();
        const QString andel = c.prAvdeling || c.prRegion ? QStringLiteral("AvdelingAndel") : QStringLiteral("RegionAndel");
        QStringList rows;
        for (r->qrySalg->First(); !r->qrySalg->Eof(); r->qrySalg->Next())
            rows << r->qrySalg->FieldByName(QStringLiteral("Avdeling"))->AsString().section(QLatin1Char(' '), 0, 0) + QLatin1Char(':')
                        + r->qrySalg->FieldByName(QStringLiteral("Vg_ID"))->AsString() + QLatin1Char('=')
                        + QString::number(r->qrySalg->FieldByName(andel)->AsFloat());
        EXPECT_EQ(rows.join(QLatin1Char(' ')).toStdString(), c.ventet) << c.prAvdeling << c.prRegion;
    }
}

TEST_F(VaregruppeTest, TheRefusalsOfThePanel)
{
    auto w = Window();
    w->lbRapporter->setCurrentRow(9);
    const auto refusal = [&] { return Refusal(w.get()); };
    const struct {
        const char *fraAvd, *tilAvd, *fraVg, *tilVg;
        bool datoerByttet;
        const char* melding;
    } cases[] = {
        {"", "999", "0", "9999", false, "Du må først velge et avdelingsnummer intervall"},
        {"5", "10", "0", "9999", false, "Ugyldig avdelingsintervall"},
        {"00", "999", "0", "", false, "Du må først velge et varegruppe intervall"},
        {"00", "999", "20", "10", false, "Ugyldig varegruppe intervall."},
        {"00", "999", "0", "9999", true, "Fra dato må være mindre enn til dato"},
    };
    for (const auto& c : cases) {
        w->edR10FraAvd->setText(QString::fromUtf8(c.fraAvd));
        w->edR10TilAvd->setText(QString::fromUtf8(c.tilAvd));
        w->edR10FraVg->setText(QString::fromUtf8(c.fraVg));
        w->edR10TilVg->setText(QString::fromUtf8(c.tilVg));
        w->deR10Fra->setDate(c.datoerByttet ? kTil : kFra);
        w->deR10Til->setDate(c.datoerByttet ? kFra : kTil);
        EXPECT_EQ(refusal().toStdString(), c.melding);
        EXPECT_TRUE(w->isEnabled());
    }
}

class OppgjorTest : public StoreReportsTest {
protected:
    void SetUp() override
    {
        StoreReportsTest::SetUp();
        // Till 21 of Oslo: settlement 1 (its first: no float before it), 2 with a comment, a
        // gift card taken in (form 4, not turnover), 100 counted short in cash and the same
        // night-safe drop as settlement 5 of till 22; the web shop's settlement 7 differs by +80
        // and -80. A training settlement does not count.
        Sql(QStringLiteral("insert into PosBetalingform (Pos_Bf_Id, Pos_Bf_Navn) values (4, 'Gavekort inn'), (100, 'Avrunding')"
                           " on conflict do nothing"));
        Sql(QStringLiteral("insert into PosPengeenhet (Pos_Pe_Id, Pos_Pe_Navn, Pos_Pe_Verdi) values (901, '200-lapp', 200),"
                           " (902, '20-mynt', 20) on conflict do nothing"));
        Sql(QStringLiteral(
            "insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Ika_Id, Pos_Op_Tidspunkt, Pos_Op_Type,"
            " Pos_Op_Kommentar, Pos_Op_Nattsafe_Innkastnr) values"
            " (1, 1000, '21', null, '2030-03-04 18:00', 'NORMAL', null, null),"
            " (2, 1000, '21', null, '2030-03-05 18:00', 'NORMAL', 'Kassen telt to ganger', 'N-77'),"
            " (5, 1000, '22', null, '2030-03-05 18:30', 'NORMAL', null, 'N-77'),"
            " (7, 1001, '21', null, '2030-03-05 19:00', 'NORMAL', null, null),"
            " (8, 1000, '21', null, '2030-03-05 19:00', 'TRENING', null, null)"));
        Sql(QStringLiteral(
            "insert into PosOppgjorBetaling (Pos_Ob_Op_Id, Pos_Ob_Op_Ik_Ku_ID, Pos_Ob_Op_KasseNr, Pos_Ob_Bf_Id, Pos_Ob_Belop, Pos_Ob_Opptalt) values"
            " (1, 1000, '21', 1, 1000, 1000), (1, 1000, '21', 2, 2500, 2500),"
            " (2, 1000, '21', 1, 1850, 1750), (2, 1000, '21', 2, 4000, 4000), (2, 1000, '21', 4, 300, 300), (2, 1000, '21', 100, 0.3, 0.3),"
            " (5, 1000, '22', 1, 400, 400),"
            " (7, 1001, '21', 1, 500, 580), (7, 1001, '21', 2, 700, 620),"
            " (8, 1000, '21', 1, 55555, 55555)"));
        Sql(QStringLiteral("insert into PosOppgjorLinje (Pos_Opl_Op_Id, Pos_Opl_Op_Ik_Ku_ID, Pos_Opl_Op_KasseNr, Pos_Opl_Pe_Id,"
                           " Pos_Opl_Vekslepenger, Pos_Opl_Opptalt) values (1, 1000, '21', 901, 5, 5), (2, 1000, '21', 901, 4, 8),"
                           " (2, 1000, '21', 902, 10, 0)"));
    }
    static TOppgjorUtvalg Utvalg()
    {
        TOppgjorUtvalg u;
        u.FraDato = kFra;
        u.TilDato = kTil;
        return u;
    }
    // The settlements a choice prints, as department:till:id.
    static QString Oppgjor(const TOppgjorUtvalg& u)
    {
        std::unique_ptr<TfrmOppgjorQR> r(CreateForm<TfrmOppgjorQR>(nullptr));
        r->Sett(u);
        r->PrepareSnapshot();
        QStringList rows;
        for (r->qryData->First(); !r->qryData->Eof(); r->qryData->Next())
            rows << r->qryData->FieldByName(QStringLiteral("Pos_Op_Ik_Ku_ID"))->AsString() + QLatin1Char(':')
                        + r->qryData->FieldByName(QStringLiteral("Pos_Op_KasseNr"))->AsString() + QLatin1Char(':')
                        + r->qryData->FieldByName(QStringLiteral("Pos_Op_Id"))->AsString();
        return rows.join(QLatin1Char(' '));
    }
};

TEST_F(OppgjorTest, TheSettlementsAndTheirTotalsAsPrinted)
{
    std::unique_ptr<TfrmOppgjorQR> r(CreateForm<TfrmOppgjorQR>(nullptr));
    r->Sett(Utvalg());
    r->SetTaMedOpptaltValor(true);
    // Settlement 2: cash 1750 counted of 1850 (-100), the gift card in its own section; float
    // 4 x 200 + 10 x 20 = 1000 against 1000 the settlement before: 0; total difference -100.
    // Settlements 2 and 5 share drop N-77: 1750 + 400.
    EXPECT_EQ(CompareText(QStringLiteral("storereports/oppgjor.txt"), PdfText(r->PrepareSnapshot())).toStdString(), "");
    std::unique_ptr<TfrmOppgjorDel2QR> del2(CreateForm<TfrmOppgjorDel2QR>(nullptr));
    del2->Sett(Utvalg());
    EXPECT_EQ(CompareText(QStringLiteral("storereports/oppgjor_del2.txt"), PdfText(del2->PrepareSnapshot())).toStdString(), "");
}

TEST_F(OppgjorTest, TheSettlementsEachChoiceKeeps)
{
    const auto utvalg = [](auto endre) {
        TOppgjorUtvalg u = Utvalg();
        endre(u);
        return u;
    };
    // Deviation: settlement 7's differences are +80 and -80 (0 in all), settlement 2's -100.
    const struct {
        TOppgjorUtvalg u;
        const char* ventet;
    } cases[] = {
        {Utvalg(), "1000:21:1 1000:21:2 1000:22:5 1001:21:7"},
        {utvalg([](TOppgjorUtvalg& u) { u.IkKuId = 1001; }), "1001:21:7"},
        {utvalg([](TOppgjorUtvalg& u) { u.Intervall = true; u.FraAvd = QStringLiteral("1"); u.TilAvd = QStringLiteral("1"); }),
         "1000:21:1 1000:21:2 1000:22:5"},
        {utvalg([](TOppgjorUtvalg& u) { u.KunKommentar = true; }), "1000:21:2"},
        {utvalg([](TOppgjorUtvalg& u) { u.KunAvvik = true; u.Avvik = 99; }), "1000:21:2"},
        {utvalg([](TOppgjorUtvalg& u) { u.KunAvvik = true; u.Avvik = 100; }), ""},
        {utvalg([](TOppgjorUtvalg& u) { u.TilDato = kFra; }), "1000:21:1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Oppgjor(c.u).toStdString(), c.ventet);
}

TEST_F(OppgjorTest, ASettlementPostedMidRunIsNotHalfPrinted)
{
    std::unique_ptr<TfrmOppgjorQR> plain(CreateForm<TfrmOppgjorQR>(nullptr));
    plain->Sett(Utvalg());
    const QString before = PdfText(plain->PrepareSnapshot());

    // Once the settlements are read, the till fetch posts a card payment of settlement 1 and a
    // new settlement in another session: the rows and the totals of the run agree with what
    // was there when it began.
    std::unique_ptr<TfrmOppgjorQR> r(CreateForm<TfrmOppgjorQR>(nullptr));
    r->Sett(Utvalg());
    bool posted = false;
    QObject::connect(r.get(), &TStoreReportForm::DataSetOpened, r.get(), [&](TDataSet* d) {
        if (posted || d != r->qryData)
            return;
        posted = true;
        Sql(QStringLiteral("insert into PosOppgjorBetaling (Pos_Ob_Op_Id, Pos_Ob_Op_Ik_Ku_ID, Pos_Ob_Op_KasseNr, Pos_Ob_Bf_Id,"
                           " Pos_Ob_Belop, Pos_Ob_Opptalt) values (1, 1000, '21', 4, 777, 777)"));
        Sql(QStringLiteral("update PosOppgjorBetaling set Pos_Ob_Opptalt = 2600 where Pos_Ob_Op_Id = 1 and Pos_Ob_Op_Ik_Ku_ID = 1000"
                           " and Pos_Ob_Op_KasseNr = '21' and Pos_Ob_Bf_Id = 2"));
    });
    const QString during = PdfText(r->PrepareSnapshot());
    EXPECT_TRUE(posted);
    EXPECT_EQ(during.toStdString(), before.toStdString());
    // The next run sees it.
    std::unique_ptr<TfrmOppgjorQR> after(CreateForm<TfrmOppgjorQR>(nullptr));
    after->Sett(Utvalg());
    EXPECT_TRUE(PdfText(after->PrepareSnapshot()).contains(QStringLiteral("777,00")));
}

TEST_F(OppgjorTest, TheRefusalsOfThePanel)
{
    auto w = Window();
    w->lbRapporter->setCurrentRow(6);
    const auto refusal = [&] { return Refusal(w.get()); };
    w->deR7Fra->setDate(kTil);
    w->deR7Til->setDate(kFra);
    EXPECT_EQ(refusal(), QStringLiteral("Fra dato må være mindre enn til dato"));
    EXPECT_TRUE(w->isEnabled());
    w->deR7Til->setDate(kTil);
    w->rbR7Intervall->setChecked(true);
    w->edR7FraAvd->setText(QStringLiteral("1"));
    EXPECT_EQ(refusal(), QStringLiteral("Du må velge et avdelingsnummerintervall."));
    EXPECT_TRUE(w->isEnabled());
}

} // namespace
