// The invoice control window as a plain user drives it: approval and its withdrawal through
// the database with the fields locked, a purchase-order control booked into its purchase
// order, the update from the order (twice gives the same), the bulk copies, and two users who
// approve, book and update the same control at once.
#include "fakturakontrollfixture.h"

#include "../../core/ui/searchpaneltest.h"

#include "core/ui/searchenginefakturakontroll.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace fakturakontrolltest;

TEST_F(FakturakontrollTest, ApprovalThroughTheDatabaseLocksTheControl)
{
    const int id = Control(2, kOrdre);
    ControlLine(id, "FK001", kEan1, "8", "50", "8", "50");
    TfrmFakturakontroll* form = Open();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->FindByPK(id, 0));
    auto* tillat = Child<QCheckBox>(form, "cbTillatRedigering");
    auto* godkjenn = Child<QPushButton>(form, "btnGodkjenn");
    auto* fakturanr = Child<QLineEdit>(form, "edtFkh_Fakturanr");
    EXPECT_EQ(godkjenn->text(), QStringLiteral("Godkjenn"));
    EXPECT_TRUE(fakturanr->isReadOnly());
    tillat->setChecked(true);
    EXPECT_FALSE(fakturanr->isReadOnly());
    EXPECT_TRUE(form->pmiOppdater->isEnabled());

    godkjenn->click();
    EXPECT_EQ(Value(QStringLiteral("select Fkh_Status from Fakturakontrollhode where Fkh_Id = %1").arg(id)).toInt(), 10) << Boxes_().toStdString();
    EXPECT_EQ(godkjenn->text(), QStringLiteral("Opphev godkjenning"));
    EXPECT_FALSE(tillat->isEnabled());
    EXPECT_FALSE(tillat->isChecked());
    EXPECT_TRUE(fakturanr->isReadOnly());
    EXPECT_FALSE(form->pmiOppdater->isEnabled());
    EXPECT_EQ(form->model->FakturakontrollHode->FieldByName(QStringLiteral("StatusTekst"))->AsString(),
              QStringLiteral("Faktura mottatt (Godkjent)"));
    // An approved control's lines stay as they are.
    EXPECT_THROW(form->model->FakturaKontrollLinje->Edit(), EAbort);
    EXPECT_EQ(form->model->FakturaKontrollLinje->State(), TDataSetState::dsBrowse);

    godkjenn->click();
    EXPECT_EQ(Value(QStringLiteral("select Fkh_Status from Fakturakontrollhode where Fkh_Id = %1").arg(id)).toInt(), 2);

    // Posted to the accounts: neither approval nor withdrawal.
    Sql(QStringLiteral("update Fakturakontrollhode set Fkh_Status = 26 where Fkh_Id = %1").arg(id));
    form->model->Reopen(id);
    EXPECT_FALSE(godkjenn->isEnabled());
    EXPECT_FALSE(form->actiChangeStatus->isEnabled());
    EXPECT_FALSE(tillat->isEnabled());
}

TEST_F(FakturakontrollTest, AnApprovedPurchaseOrderControlIsBookedIntoThePurchaseOrder)
{
    const int id = Control(2, kBestilling, true);
    ControlLine(id, "FK001", kEan1, "6", "40");
    ControlLine(id, "FK003", nullptr, "2", "15");
    TfrmFakturakontroll* form = Open();
    ASSERT_TRUE(form->FindByPK(id, 0));
    EXPECT_EQ(form->btnOppdater->text(), QStringLiteral("Oppdater fra bestilling"));
    const int seed = Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'Bl_ID'")).toInt();
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->btnGodkjenn->click();
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Vil du lagerføre bestillingen?"))) << Boxes_().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select string_agg(concat_ws(':', Bl_Id, Bl_Va_Id, Bl_Bestilt::int, Bl_Levert::int, Bl_Pris::int, "
                                   "Bl_Status), ' ' order by Bl_Va_Id) from Bestillingslinje where Bl_Be_Id = %1").arg(kBestilling))
                  .toString(),
              QStringLiteral("770011:FK001:10:6:40:3 %1:FK003:0:2:15:3").arg(seed));
    EXPECT_EQ(Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'Bl_ID'")).toInt(), seed + 1);
    // The delivered quantities reach the warehouse's stock once, the added line's too (the
    // effectuated sales order of the suite took 8 FK001 and 5 FK002 out).
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Bh_Va_Id || ':' || Bh_Antall::int, ' ' order by Bh_Va_Id) from Beholdning "
                                   "where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id like 'FK%'")).toString(),
              QStringLiteral("FK001:-2 FK002:-5 FK003:2"));
    // Booking needs an approved control: after the withdrawal the database refuses it.
    form->btnGodkjenn->click();
    EXPECT_EQ(Refusal([&] { Mine(QStringLiteral("select dbo.LagerforBestillingFraFakturakontroll(%1)").arg(id)); }),
              QStringLiteral("Bare en godkjent fakturakontroll mot en bestilling kan lagerføres."));
}

TEST_F(FakturakontrollTest, UpdateFromTheOrderFillsTheLinesAndAddsTheMissingArticles)
{
    const int id = Control(2, kOrdre);
    ControlLine(id, nullptr, kEan1, "8", "49"); // FK001 known only by its EAN
    TfrmFakturakontroll* form = Open();
    ASSERT_TRUE(form->FindByPK(id, 0));
    EXPECT_EQ(form->btnOppdater->text(), QStringLiteral("Oppdater fra ordre"));
    form->btnOppdater->click();
    // The ordered price less the article's miscellaneous cost (2 on FK001); FK002 added.
    const QString expected = QStringLiteral("FK001:%1:10.00:8.00:8.00:48.00:49.00:392.00 FK002:%2:5.00:5.00:-:20.00:-:0.00")
                                 .arg(QString::fromLatin1(kEan1), QString::fromLatin1(kEan2));
    EXPECT_EQ(Lines(id), expected) << Boxes_().toStdString();
    EXPECT_EQ(form->model->FakturaKontrollLinje->RecordCount(), 2);
    // Again: the same lines and prices, not another reduction.
    form->btnOppdater->click();
    EXPECT_EQ(Lines(id), expected);
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(':', Fkh_Ku_ID, Fkh_Eier_Ik_Ku_ID) from Fakturakontrollhode where Fkh_Id = %1").arg(id))
                  .toString(),
              QStringLiteral("10002:1000"));

    // The bulk copies of the "Oppdater" menu, on every line, with the line sums following.
    form->cbTillatRedigering->setChecked(true);
    form->pmiFakturertLikMottatt->trigger();
    form->pmiPrisFakturertLikBestilt->trigger();
    EXPECT_EQ(Lines(id), QStringLiteral("FK001:%1:10.00:8.00:8.00:48.00:48.00:384.00 FK002:%2:5.00:5.00:5.00:20.00:20.00:100.00")
                             .arg(QString::fromLatin1(kEan1), QString::fromLatin1(kEan2)));
    EXPECT_EQ(form->model->FakturaKontrollLinje->FieldByName(QStringLiteral("Fkl_FaktSum"))->AsCurrency(), TCurrency(384));
}

TEST_F(FakturakontrollTest, TwoUsersApproveBookAndUpdateOneControlOnce)
{
    const int po = Control(2, kBestilling, true);
    ControlLine(po, "FK003", nullptr, "2", "15");
    // Both approve the control they saw at status 2: one does, the other is told it changed.
    const auto approvals = AtOnce(QStringLiteral("select dbo.SettFakturakontrollStatus(:Id, 2)"), {{QStringLiteral("Id"), po}});
    int approved = 0;
    for (const auto& r : approvals)
        approved += r.Error.isEmpty() ? 1 : 0;
    EXPECT_EQ(approved, 1);
    // Both book it: the missing article is added once.
    const auto bookings = AtOnce(QStringLiteral("select dbo.LagerforBestillingFraFakturakontroll(:Id)"), {{QStringLiteral("Id"), po}});
    for (const auto& r : bookings)
        EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinje where Bl_Be_Id = %1 and Bl_Va_Id = 'FK003'").arg(kBestilling)).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Bh_Va_Id || ':' || Bh_Antall::int, ' ' order by Bh_Va_Id) from Beholdning "
                                   "where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id = 'FK003'")).toString(),
              QStringLiteral("FK003:2"));

    // Both update an order control: the order's articles are added once.
    const int id = Control(2, kOrdre);
    const auto updates = AtOnce(QStringLiteral("select dbo.OppdaterFakturakontrollFraOrdre(:Id)"), {{QStringLiteral("Id"), id}});
    int added = 0;
    for (const auto& r : updates) {
        EXPECT_TRUE(r.Error.isEmpty()) << r.Error.toStdString();
        added += r.Value.toInt();
    }
    EXPECT_EQ(added, 2);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from FakturaKontrollLinje where Fkl_Fkh_Id = %1").arg(id)).toInt(), 2);
}

TEST_F(FakturakontrollTest, TheSearchCatalogueOpensAControlAndANewOne)
{
    const int id = Control(2, kOrdre);
    Control(1, kOrdre + 1);
    std::unique_ptr<TfrmSearchEngineFakturakontroll> panel(CreateForm<TfrmSearchEngineFakturakontroll>());
    ASSERT_EQ(SearchKeys(*panel, QString::number(kOrdre), panel->FlereFelterRB, QStringLiteral("fkh_id")), QStringList({QString::number(id)}))
        << Boxes_().toStdString();
    EXPECT_TRUE(panel->actiOpen->isVisible());
    EXPECT_TRUE(panel->actiOpen->isEnabled());
    panel->actiOpen->trigger();
    Settle();
    TfrmFakturakontroll* form = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TfrmFakturakontroll*>(w))
            form = f;
    ASSERT_TRUE(form) << Boxes_().toStdString();
    EXPECT_EQ(form->CurrentFkhId(), id);

    // "Ny": a new control of the current mode with an id of the counter.
    EXPECT_TRUE(panel->actiNew->isVisible());
    panel->actiNew->trigger();
    Settle();
    TDataSet* head = form->model->FakturakontrollHode;
    ASSERT_EQ(head->State(), TDataSetState::dsInsert) << Boxes_().toStdString();
    EXPECT_GT(head->FieldByName(QStringLiteral("Fkh_Id"))->AsInteger(), id);
    EXPECT_EQ(head->FieldByName(QStringLiteral("Fkh_Status"))->AsInteger(), 0);
    EXPECT_EQ(head->FieldByName(QStringLiteral("Fkh_An_ID"))->AsString(), QStringLiteral("FKT"));
    head->FieldByName(QStringLiteral("Fkh_Fakturanr"))->SetValue(99);
    head->Post();
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(':', Fkh_Status, Fkh_Fakturanr, Fkh_ErBestilling) from Fakturakontrollhode "
                                   "where Fkh_Fakturanr = 99")).toString(),
              QStringLiteral("0:99:f"));
}
