// "Kunde rapporter" as a plain user: the selection lines of the reports, the sales statistics by
// invoice date (also of an order that is part of another), the credit list and the customer
// list narrowed to one seller's internet customers.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tkunderapportform.h"
#include "ostrel/customers/tkunderapportformrules.h"

#include "core/exception.h"
#include "core/report/reportpreview.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace ostrel::customers;

namespace {

TEST(KundeRapportRules, SelectionLinesAndTheSalesOrder)
{
    EXPECT_EQ(SalgsstatistikkUtvalg(QDate(2026, 3, 1), QDate(2026, 3, 31), QString(), QString(), QString()),
              QStringLiteral("Fakturadato fra 01.03.26 til 31.03.26"));
    EXPECT_EQ(SalgsstatistikkUtvalg(QDate(2026, 3, 1), QDate(2026, 3, 31), QStringLiteral("10002"), QStringLiteral("Ola"), QStringLiteral("Hovedlageret")),
              QStringLiteral("Fakturadato fra 01.03.26 til 31.03.26 kundenr 10002 for Ola for Hovedlageret"));
    EXPECT_EQ(SalgsstatistikkOrden(false, false, false, false), QString());
    EXPECT_EQ(SalgsstatistikkOrden(true, false, true, true), QStringLiteral("order by Selger, Va_Vg_ID, Ol_Va_ID"));
    EXPECT_EQ(KundelisteUtvalg(QStringLiteral("Ola Selger"), QString(), false, false, true),
              QStringLiteral("Liste  for Ola Selger for kundetype Postordre "));
    EXPECT_EQ(KundelisteUtvalg(QString(), QString(), true, true, false), QStringLiteral("Liste  for kundetype Intern Firma "));
}

class KundeRapportTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        registerWindows();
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
        WhenModalOf<TfrmReportPreview>([&text](TfrmReportPreview* preview) {
            for (int p = 0; p < preview->Document().PageCount(); ++p)
                text += preview->Document().PageText(p);
            preview->close();
        });
        std::unique_ptr<TKundeRapportForm> dialog(CreateForm<TKundeRapportForm>(nullptr));
        dialog->cbForhandsvisning->setChecked(true);
        fill(dialog.get());
        dialog->btnStart->click();
        Settle();
        return text;
    }
};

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
    dialog->cbSsSelger->setCurrentIndex(-1);
    dialog->btnStart->click();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Du må velge en selger først")));
}

TEST_F(KundeRapportTest, TheCreditListAndTheCustomerListOfOneSeller)
{
    const QString credits = Run([](TKundeRapportForm* d) { d->lbRapporter->setCurrentRow(1); });
    EXPECT_TRUE(credits.contains(QStringLiteral("Feil farge"))) << credits.toStdString();
    EXPECT_TRUE(credits.contains(QStringLiteral("2001-03")));
    EXPECT_TRUE(credits.contains(QStringLiteral("Ja")));

    const QString list = Run([](TKundeRapportForm* d) {
        d->lbRapporter->setCurrentRow(2);
        d->rbKlVelgSelger->setChecked(true);
        Choose(d->cbKlSelger, QStringLiteral("RS"));
        d->cbKlPostordre->setChecked(true);
    });
    EXPECT_TRUE(list.contains(QStringLiteral("for Rapport Selger for kundetype Postordre"))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("Nett Rapport")));
    EXPECT_FALSE(list.contains(QStringLiteral("Firma Rapport"))) << "a firm is not an internet customer";
    EXPECT_FALSE(list.contains(QStringLiteral("Annen Nett"))) << "another seller's customer";

    // A list without a customer type is refused.
    (*Boxes)->Shown.clear();
    std::unique_ptr<TKundeRapportForm> dialog(CreateForm<TKundeRapportForm>(nullptr));
    dialog->lbRapporter->setCurrentRow(2);
    dialog->btnStart->click();
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Du må velge minst én kundetype")));
}

} // namespace
