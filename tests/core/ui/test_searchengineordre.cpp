// The order panel: criteria and status boxes against orders of the test's own.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/searchengineordre.h"
#include "../../support/testdatabase.h"
#include "searchpaneltest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fills a test database with five orders and runs the panel's searches against them, comparing the
// `or_id` keys that come back. The criteria run first with the boxes as the panel sets them; the
// boxes are then ticked one after another and stay ticked, so each later search is narrowed by
// those before it. The sums and the automatic choice of criterion come last.
TEST(SearchEngineOrdre, CriteriaGiveTheOrdersTheyMean)
{
    // Redirects the user's settings to a temporary directory. This has to come before the panel
    // exists, since `setPath` leaves `QSettings` objects already created as they are.
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    TTestDatabase db;
    db.Connection(ostrel::db::kMainConnection);
    TDataSet::Exec(ostrel::db::kMainConnection, R"(
      insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values ('0150', 'NO', 'OSLO');
      insert into Kunde (Ku_ID, Ku_Navn, Ku_Adresse1, Ku_Po_ID, Ku_La_ID, Ku_Type, Ku_Epost, Ku_Telefon) values
        (12, 'Butikk Oslo', 'Gata 1', '0150', 'NO', 0, null, null),
        (2001, 'Hansen AS', 'Storgata 5', '0150', 'NO', 1, 'post@hansen.no', '22 33 44 55'),
        (3001, 'Ola Nordmann', 'Bryggen 7', '0150', 'NO', 2, null, null);
      insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (12, 77);
      insert into PostordreKunde (Pk_Ku_Id, Pk_TelefonPrivat) values (3001, '99 88 77 66');
      insert into Ordre (Or_ID, Or_Ku_ID, Or_Status, Or_Fakturanummer, Or_MvaSats, Or_OrdreType) values
        (501, 2001, 0, null, 25, 0), (502, 2001, 8, 9001, 25, 0), (503, 3001, 1, null, 25, 0),
        (504, 12, 72, null, 25, 0), (505, 2001, 0, null, 25, 9);
      insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt) values
        (1, 501, 2, 1, 100, 10);
      insert into Adresse (Adr_Id, Adr_Adresse1) values (1, 'Leveringsveien 3');
      insert into OrdreAdresse (Oad_Or_Id, Oad_Adr_Id) values (503, 1);)");
    {
        // The inner block destroys the panel, and the datasets it holds, before the connection is
        // removed below.
        std::unique_ptr<TfrmSearchEngineOrdre> panel(CreateForm<TfrmSearchEngineOrdre>());
        EXPECT_EQ(panel->seMaxRecordCount->value(), 500);
        auto search = [&](const QString& text, QRadioButton* criterion) { return SearchKeys(*panel, text, criterion, "or_id"); };
        EXPECT_EQ(search("9001", nullptr), QStringList{"502"});               // no criterion: the invoice number
        struct Case {
            QString Text;
            QRadioButton* Criterion;
            QStringList Keys;
        };
        // Keys are compared in the order shown, so 502 ahead of 501 is part of the expectation.
        const QList<Case> cases = {
            {"501", panel->OrdrenrRB, {"501"}},
            {"2001", panel->OrKundenrRB, {"502", "501"}},                      // 505 is of type 9
            {"77", panel->OrKundenrRB, {}},                                      // its order is cancelled
            {"hansen", panel->OrdreKundenavnRB, {"502", "501"}},
            {"leveringsveien", panel->OrdreKundenavnRB, {"503"}},               // a delivery address
            {"post@hansen", panel->OrdreEpostRB, {"502", "501"}},
            {"22334455", panel->OrdreTlfRB, {"502", "501"}},                    // blanks ignored
            {"9988", panel->OrdreTlfRB, {"503"}},                               // a mail-order customer's phone
        };
        for (const Case& c : cases)
            EXPECT_EQ(search(c.Text, c.Criterion), c.Keys) << c.Text.toStdString();
        // Department number 77 belongs to customer 12, whose one order, 504, has status 72 and
        // stays hidden until this box is ticked.
        panel->InkluderKansellerteCheckBox->setChecked(true);
        EXPECT_EQ(search("77", panel->OrKundenrRB), QStringList{"504"});       // a department by its number
        // Order 502 has invoice number 9001 and drops out.
        panel->KunUfakturerteCheckBox->setChecked(true);
        EXPECT_EQ(search("2001", panel->OrKundenrRB), QStringList{"501"});
        panel->KunUplukketCheckBox->setChecked(true);
        EXPECT_EQ(search("ola", panel->OrdreKundenavnRB), QStringList{});     // 503 is picked
        // Order 501 passes both boxes still ticked: status 0, no invoice. Ordered without VAT: 2 *
        // 100 less 10 % = 180. Delivered with 25 % VAT: 1 * 100 less 10 % = 90, times 1.25 =
        // 112.5.
        search("501", panel->OrdrenrRB);
        EXPECT_DOUBLE_EQ(panel->qryResult->FieldByName("SumBestiltEksMva")->AsFloat(), 180.0);
        EXPECT_DOUBLE_EQ(panel->qryResult->FieldByName("SumLevertInklMva")->AsFloat(), 112.5);
        // Letters switch to "Navn"; digits back to "Ordrenr".
        panel->OrdrenrRB->setChecked(true);
        panel->edSearchText->setText("abc");
        EXPECT_TRUE(panel->OrdreKundenavnRB->isChecked());
        panel->edSearchText->setText("12");
        EXPECT_TRUE(panel->OrdrenrRB->isChecked());
    }
    RemoveConnection(ostrel::db::kMainConnection);
}

} // namespace
