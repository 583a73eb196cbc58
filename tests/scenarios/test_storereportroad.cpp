// The store report road as a plain user on the demo shop: the till receipts of the demo's last
// day of sales, posted into the day sums, come out of "Butikkdata rapporter" as the daily
// status report written to PDF, whose department line and total equal what the receipts hold.
#include "ostrel/reporting/storerapportutvalg.h"

#include "core/formatfloat.h"
#include "core/ui/genericform.h"
#include "../core/report/referencefiles.h"
#include "../support/plainuserwindowtest.h"

#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ostrel::reporting;

class StoreReportRoad : public TPlainUserWindowTest {};

TEST_F(StoreReportRoad, TheDailyStatusReportOfADemoDayEqualsItsReceipts)
{
    // What the receipts of the main store on the demo's newest day of sales hold: receipts with status 0 of
    // settlements of type NORMAL, lines not deleted.
    const QDate dag = Value(QStringLiteral("select max(o.Pos_Or_Tidspunkt)::date from Posordre o join PosOppgjor s"
                                           " on s.Pos_Op_Id = o.Pos_Or_Op_Id and s.Pos_Op_Ik_Ku_ID = o.Pos_Or_Ik_Ku_Id"
                                           " and s.Pos_Op_KasseNr = o.Pos_Or_KasseNr and s.Pos_Op_Type = 'NORMAL'"
                                           " where o.Pos_Or_Status = 0")).toDate();
    ASSERT_TRUE(dag.isValid());
    const QString kvitteringer = QStringLiteral(
        "with r as (select o.Pos_Id from Posordre o join PosOppgjor s on s.Pos_Op_Id = o.Pos_Or_Op_Id"
        " and s.Pos_Op_Ik_Ku_ID = o.Pos_Or_Ik_Ku_Id and s.Pos_Op_KasseNr = o.Pos_Or_KasseNr and s.Pos_Op_Type = 'NORMAL'"
        " where o.Pos_Or_Status = 0 and o.Pos_Or_Ik_Ku_Id = 1000 and o.Pos_Or_Tidspunkt::date = :Dag) ");
    const QVariantHash dagen{{QStringLiteral("Dag"), dag}};
    const double inkl = Value(kvitteringer + QStringLiteral("select sum(l.Pos_Ol_Antall * l.Pos_Ol_Salgspris * (100 - l.Pos_Ol_Rabatt) / 100)"
                                                            " from r join PosOrdrelinje l on l.Pos_Ol_Pos_Id = r.Pos_Id and l.Pos_Ol_Slettet = 0"),
                              dagen).toDouble();
    const double betalt = Value(kvitteringer + QStringLiteral("select sum(b.Pos_Bet_Beloep) from r join PosBetaling b on b.Pos_Bet_Pos_Id = r.Pos_Id"),
                                dagen).toDouble();
    ASSERT_GT(inkl, 0);

    // The clerk runs "Butikkdata rapporter", report 1 of that day, to a PDF file.
    std::unique_ptr<TRapportUtvalgForm> w(CreateForm<TRapportUtvalgForm>(nullptr));
    EXPECT_EQ(w->lbRapporter->count(), 18);
    EXPECT_EQ(w->lbRapporter->item(0)->text(), QStringLiteral("Daglig statusrapport og kasseoppgjør"));
    QTemporaryDir dir;
    TButikksalgRapportOstrelPosRequest request;
    request.Filnavn = dir.filePath(QStringLiteral("dagsrapport"));
    request.FraDato = dag;
    request.TilDato = dag;
    const QString pdf = w->EksporterButikksalgRapportOstrelPOS(request);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                               QStringLiteral("-")});
    // The department's line and the total: payments, turnover incl. VAT, as the receipts hold.
    const auto tall = [](const QString& line) {
        QStringList t;
        for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("-?[0-9]{1,3}(?:\\s[0-9]{3})*(?:,[0-9]+)?")).globalMatch(line))
            t << m.captured(0).simplified();
        return t;
    };
    QString oslo, totalt;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QStringLiteral("1 Ostrel Oslo")))
            oslo = line.trimmed().mid(QStringLiteral("1 Ostrel Oslo").size());
        if (line.trimmed().startsWith(QStringLiteral("TOTALT")))
            totalt = line.trimmed().mid(6);
    }
    const QStringList ventet = {ostrel::FormatFloat(QStringLiteral("#,##0"), betalt).simplified(), ostrel::FormatFloat(QStringLiteral("#,##0"), inkl).simplified()};
    ASSERT_GE(tall(oslo).size(), 2) << text.toStdString();
    EXPECT_EQ(tall(oslo).mid(0, 2), ventet) << oslo.toStdString();
    EXPECT_EQ(tall(totalt).mid(0, 2), ventet) << totalt.toStdString();
    EXPECT_TRUE(w->isEnabled());
}

} // namespace
