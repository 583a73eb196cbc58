// Judging a campaign on its pages, as a plain user: the till sales of the campaign beside
// another period, the target breakdown edited in place with its computed columns and the
// comparison with another campaign, and the competitors' prices of the newest analysis.
#include "offersfixture.h"

#include "ostrel/offers/pristilbudanalyserules.h"
#include "ostrel/offers/tfrakonkurrentanalysepristilbudframe.h"
#include "ostrel/offers/tfrapristilbudmaalnedbryting.h"
#include "ostrel/offers/tfrapristilbudsammenligne.h"
#include "ostrel/offers/tpristilbudform.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/nullabledateedit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class PristilbudAnalyseTest : public OffersTest {
protected:
    TPristilbudForm* Open(int prId)
    {
        return qobject_cast<TPristilbudForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TPristilbudForm"), prId));
    }
    void ShowPage(TPristilbudForm* form, const char* page)
    {
        form->pcBottom->setCurrentWidget(form->pcBottom->findChild<QWidget*>(QLatin1String(page)));
        Settle();
    }
    // A day's till sales of an article in a department.
    void Sale(int ikKuId, const char* vaId, const char* day, int antall, int oms)
    {
        Sql(QStringLiteral("insert into PosSalgDag (Psd_Ik_Ku_Id, Psd_Va_Id, Psd_Dato, Psd_Antall, Psd_OmsInklMva, Psd_OmsEksMva, "
                           "Psd_DB) values (:Ik, :Va, :D, :A, :O, :O * 0.8, :O * 0.3)"),
            {{QStringLiteral("Ik"), ikKuId}, {QStringLiteral("Va"), QLatin1String(vaId)},
             {QStringLiteral("D"), QDate::fromString(QLatin1String(day), Qt::ISODate)}, {QStringLiteral("A"), antall},
             {QStringLiteral("O"), oms}});
    }
};

// A row of the comparison grid: department:article = campaign quantity/comparison quantity.
QString Rows(TDataSet* d)
{
    QStringList out;
    for (d->First(); !d->Eof(); d->Next())
        out << QStringLiteral("%1:%2=%3/%4 %5/%6")
                   .arg(d->FieldByName(QStringLiteral("Ik_Ku_Id"))->AsString(), d->FieldByName(QStringLiteral("Va_Id"))->AsString(),
                        d->FieldByName(QStringLiteral("K_Antall"))->AsString(), d->FieldByName(QStringLiteral("S_Antall"))->AsString(),
                        d->FieldByName(QStringLiteral("K_DG"))->AsString(), d->FieldByName(QStringLiteral("S_DG"))->AsString());
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST_F(PristilbudAnalyseTest, TheCampaignIsComparedWithTheSameDaysAYearEarlier)
{
    Offer(970, 2);
    Line(970, "100001", 150);
    Line(970, "200001", 40);
    Sql(QStringLiteral("update Pristilbud set Pr_FraDato = '2026-03-02', Pr_TilDato = '2026-03-08 23:59:59' where Pr_Id = 970"));
    // The food group is left out of reports; department 1001 is not in the campaign; an
    // article not on the offer is not counted.
    Sql(QStringLiteral("update Varegruppe set Vg_RapportFlagg = 1 where Vg_ID = 20"));
    Sale(1000, "100001", "2026-03-02", 4, 1000);
    Sale(1000, "100001", "2026-03-08", 1, 250);
    Sale(1000, "100001", "2026-03-09", 7, 700);  // after the campaign
    Sale(1000, "100001", "2025-03-03", 2, 500);  // a year earlier, shifted by a day
    Sale(1000, "100001", "2025-03-01", 9, 900);  // before the comparison period
    Sale(1001, "100001", "2026-03-03", 5, 500);
    Sale(1000, "200001", "2026-03-03", 5, 500);
    Sale(1000, "100002", "2026-03-03", 5, 500);
    TPristilbudForm* form = Open(970);
    ASSERT_TRUE(form);
    // The analysis frames and their grids are made when their page is first shown.
    EXPECT_FALSE(form->fraPristilbudSammenligne);
    EXPECT_FALSE(form->fraPristilbudMaalnedbryting);
    EXPECT_FALSE(form->fraKonkurrentAnalysePristilbudFrame);
    EXPECT_FALSE(form->viewLogg);
    ShowPage(form, "tsPristilbudlogg");
    ASSERT_TRUE(form->viewLogg);
    EXPECT_TRUE(form->viewLogg->isVisible());
    EXPECT_TRUE(form->viewLogg->DataSet());
    ShowPage(form, "tsSammenligne");
    TfraPristilbudSammenligne* frame = form->fraPristilbudSammenligne;
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(form->fraPristilbudMaalnedbryting);
    EXPECT_EQ(frame->deFra->date(), QDate(2025, 3, 2));
    EXPECT_EQ(frame->deTil->date(), QDate(2025, 3, 8));
    EXPECT_EQ(frame->lblPeriodComment->text(), QString());
    EXPECT_EQ(frame->lblIntersectsWarning->text(), QString());
    // DB is 30 % of the turnover with VAT, the turnover without VAT 80 %: DG 37.5.
    EXPECT_EQ(Rows(frame->qryData), QStringLiteral("1000:100001=5/2 37.50/37.50"));
    EXPECT_EQ(frame->qryData->FieldByName(QStringLiteral("K_OmsInklMva"))->AsString(), QStringLiteral("1250"));

    // A fortnight that reaches into the campaign warns of both.
    frame->deFra->setDate(QDate(2026, 2, 23));
    frame->deTil->setDate(QDate(2026, 3, 8));
    Child<QPushButton>(frame, "btnSammenlign")->click();
    EXPECT_EQ(frame->lblPeriodComment->text(),
              QStringLiteral("Kampanjeperioden er 7 dager, men sammenlignes med en periode på 14 dager!"));
    EXPECT_FALSE(frame->lblIntersectsWarning->text().isEmpty());
    EXPECT_EQ(Rows(frame->qryData), QStringLiteral("1000:100001=5/5 37.50/37.50"));

    // An end before the start is refused and shows nothing.
    frame->deTil->setDate(QDate(2026, 2, 1));
    Child<QPushButton>(frame, "btnSammenlign")->click();
    EXPECT_EQ((*Boxes)->Texts().join(QLatin1Char('|')), QStringLiteral("Ugyldig datointervall oppgitt"));
    EXPECT_FALSE(frame->qryData->Active());
}

TEST_F(PristilbudAnalyseTest, TheTargetBreakdownIsEditedInPlaceAndComparedWithAnotherCampaign)
{
    Offer(971, 2);
    Offer(972, 2);
    Sql(QStringLiteral("update Pristilbud set Pr_Omsetningskrav = 100000, Pr_AntSider = null where Pr_Id = 971"));
    Line(971, "100001", 150);
    Sql(QStringLiteral("update Pristilbudlinje set PL_SideIKatalog = '6' where Pl_Pr_Id = 971"));
    Sql(QStringLiteral("insert into PristilbudPlanPrVaregruppe values (972, 10, 50, 1000, 10, 0, 0)"));
    TPristilbudForm* form = Open(971);
    ASSERT_TRUE(form);
    ShowPage(form, "tsMaalnedbryting");
    TfraPristilbudMaalnedbryting* frame = form->fraPristilbudMaalnedbryting;
    // The campaign's target and pages are the offer's own fields on the page.
    form->MainDataSet()->Edit();
    Type(Child<QLineEdit>(form, "edtPr_AntSider"), QStringLiteral("8"));
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(QStringLiteral("select Pr_AntSider from Pristilbud where Pr_Id = 971")).toInt(), 8);
    // Without a number of pages, the highest page of the lines is the last.
    Sql(QStringLiteral("update Pristilbud set Pr_AntSider = null where Pr_Id = 971"));
    frame->Execute(971);

    // A group row typed in: the target's share, the average price and the deviation follow.
    TDataSet* g = frame->qryVaregruppe;
    g->Append();
    g->FieldByName(QStringLiteral("PpVg_Vg_ID"))->SetValue(11);
    g->FieldByName(QStringLiteral("PpVg_Andel"))->SetValue(12.5);
    g->FieldByName(QStringLiteral("PpVg_EstOmsetning"))->SetValue(13000);
    g->FieldByName(QStringLiteral("PpVg_EstSalgsvolum"))->SetValue(0);
    g->Post();
    EXPECT_EQ(Value(QStringLiteral("select PpVg_Andel from PristilbudPlanPrVaregruppe where PpVg_Pr_ID = 971 and PpVg_Vg_ID = 11")).toString(),
              QStringLiteral("12.5"));
    EXPECT_EQ(g->FieldByName(QStringLiteral("OmsetningEtterMaal"))->AsString(), QStringLiteral("12500"));
    EXPECT_EQ(g->FieldByName(QStringLiteral("Snittpris"))->AsString(), QStringLiteral("13000"));
    EXPECT_EQ(g->FieldByName(QStringLiteral("Avvik"))->AsString(), QStringLiteral("500"));
    EXPECT_EQ(g->FieldByName(QStringLiteral("Vg_Navn"))->AsString(), QStringLiteral("Puter"));

    // Pages: the first is the front page, the highest page of the lines the last.
    TDataSet* s = frame->qrySide;
    for (const int page : {1, 4, 6}) {
        s->Append();
        s->FieldByName(QStringLiteral("PpSi_Side"))->SetValue(page);
        s->FieldByName(QStringLiteral("PpSi_Andel"))->SetValue(10);
        s->FieldByName(QStringLiteral("PpSi_EstOmsetning"))->SetValue(page * 1000);
        s->Post();
    }
    QStringList pages;
    for (s->First(); !s->Eof(); s->Next())
        pages << s->FieldByName(QStringLiteral("Sidetekst"))->AsString() + QLatin1Char('=')
                     + s->FieldByName(QStringLiteral("Andel"))->AsString();
    EXPECT_EQ(pages.join(QLatin1Char(' ')), QStringLiteral("Forside=9 Side 4=36 Siste side=55"));

    // Comparing: the campaign itself is refused; another opens beside it.
    ASSERT_TRUE(frame->qryKampanjer->Locate(QStringLiteral("Pr_Id"), 971));
    Child<QPushButton>(frame, "btnSammenligne")->click();
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("En kampanje kan ikke sammenlignes med seg selv"));
    ASSERT_TRUE(frame->qryKampanjer->Locate(QStringLiteral("Pr_Id"), 972));
    Child<QPushButton>(frame, "btnSammenligne")->click();
    ASSERT_TRUE(frame->ComparisonWindow());
    EXPECT_EQ(frame->ComparisonWindow()->windowTitle(), QStringLiteral("Kampanje: 972 Tilbud"));
    EXPECT_EQ(frame->ComparisonFrame()->qryVaregruppe->RecordCount(), 1);
    EXPECT_FALSE(frame->ComparisonFrame()->gbMaalnedbryting->isVisibleTo(frame->ComparisonWindow()));
    EXPECT_FALSE(frame->ComparisonFrame()->Comparable());
}

TEST_F(PristilbudAnalyseTest, CompetitorPricesOfTheNewestAnalysisBesideTheBestOfferPrice)
{
    Offer(973, 1); // category 1 includes VAT
    Line(973, "100001", 299);
    Line(973, "100002", 299);
    Line(973, "100010", 999);
    Offer(974, 2); // excludes VAT: 100001 at 200 is 250 with VAT, the best current offer price
    Line(974, "100001", 200);
    Run(QStringLiteral(R"(
      insert into Konkurrent values (1, 'Butikk B'), (2, 'Alfa Hjem'), (3, 'Ny Konkurrent');
      insert into KonkurrentAnalyseHode (Koah_Id, Koah_Va_Id, Koah_Tidspunkt) values
        (1, '100002', '2026-01-01 10:00'), (2, '100001', '2026-02-01 10:00'), (3, '100010', '2026-02-01 10:00');
      insert into KonkurrentAnalyselinje (Koal_Koah_Id, Koal_Kon_Id, Koal_Pris, Koal_PrisInklFrakt) values
        (1, 1, 100, null),
        (2, 1, 240, 260), (2, 1, 260, null), (2, 2, 250, 290),
        (3, 2, 1100, 1150);)"));
    TPristilbudForm* form = Open(973);
    ASSERT_TRUE(form);
    ShowPage(form, "tsKonkurrentpriser");
    TfraKonkurrentAnalysePristilbudFrame* frame = form->fraKonkurrentAnalysePristilbudFrame;
    TGridView* v = frame->viewMain;
    QStringList captions;
    for (TGridColumn* c : v->Columns())
        if (c->Visible())
            captions << c->Caption();
    // One column per competitor of the newest analysis, by name.
    EXPECT_EQ(captions.join(QLatin1Char('|')), QStringLiteral("Varenummer|Varenavn|Pris|BestePris|Alfa Hjem|Butikk B"));
    const auto grid = [&] {
        QStringList rows;
        const TGridColumn* alfa = v->ColumnByFieldName(QStringLiteral("Column_5"));
        const TGridColumn* butikk = v->ColumnByFieldName(QStringLiteral("Column_6"));
        for (int r = 0; r < v->RecordCount(); ++r) {
            const auto cell = [&](const TGridColumn* c) {
                const QColor bg = v->OnGetCellBackground(r, c);
                const QVariant value = v->RecordValue(r, c);
                return (value.isNull() ? QString() : value.toString()) + (bg.isValid() ? (bg.green() == 255 ? QStringLiteral("+") : QStringLiteral("-"))
                                                                       : QString());
            };
            rows << v->RecordValue(r, v->ColumnByFieldName(QStringLiteral("Pl_Va_Id"))).toString() + QLatin1Char(':')
                        + v->RecordValue(r, v->ColumnByFieldName(QStringLiteral("BestePris"))).toString() + QLatin1Char(' ')
                        + cell(alfa) + QLatin1Char('/') + cell(butikk);
        }
        return rows.join(QLatin1Char(' '));
    };
    // 100002 is only in an older analysis; the best price 250 is equal to, below and above the
    // competitors (+ green: we are cheaper, - red: dearer).
    EXPECT_EQ(grid(), QStringLiteral("100001:250.00 250.00/250.00 100010:999.00 1100.00+/"));
    Child<QCheckBox>(frame, "cbInklFrakt")->setChecked(true);
    Settle();
    EXPECT_EQ(grid(), QStringLiteral("100001:250.00 290.00+/260.00+ 100010:999.00 1150.00+/"));

    // A competitor added to the newest analysis gets no column while the frame lives.
    Run(QStringLiteral("insert into KonkurrentAnalyselinje values (2, 3, 100, null)"));
    frame->Execute(973, QStringLiteral("100001"));
    EXPECT_EQ(v->Columns().size(), 7);
    EXPECT_EQ(frame->qryMain->FieldByName(QStringLiteral("Pl_Va_Id"))->AsString(), QStringLiteral("100001"));
}
