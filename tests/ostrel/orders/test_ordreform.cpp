// The order window driven as a user drives it, as a plain user of r_OstrelUser on the suite's
// copy of the demo shop: a new order takes its number and defaults, is saved under its rules
// with its freight from the database, shown again and deleted with everything that points at
// it; a customer change re-prices the lines with the save, and a cancel leaves header and
// lines as they were; effectuated orders refuse edits and deletes.
#include "ordreformtest.h"
#include "../../support/windowfit.h"

namespace {

TEST_F(OrdreFormTest, ANewOrderIsNumberedSavedWithItsFreightShownAgainAndDeleted)
{
    TOrdreForm* form = OpenOrdreForm();
    ASSERT_TRUE(form);
    form->MainDataSet()->Insert(); // the ribbon's "Ny"
    ASSERT_EQ(form->model->Ordre->State(), TDataSetState::dsInsert);
    const int orId = form->model->Ordre->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
    EXPECT_EQ(orId, Value(QStringLiteral("select max(Or_ID) from Ordre")).toInt() + 1); // after the demo shop's orders
    EXPECT_EQ(Child<QLabel>(form, "DBText1")->text(), QStringLiteral("Under registrering"));
    EXPECT_EQ(form->windowTitle().remove(QStringLiteral("* ")), QStringLiteral("<Ny>"));
    // Nothing of the order shown before it.
    EXPECT_TRUE(Child<QLabel>(form, "dbKu_Navn")->text().isEmpty());
    EXPECT_TRUE(form->model->Ordrelinje->IsEmpty());
    EXPECT_EQ(Child<QLabel>(form, "lblSumBestiltInklMva")->text(), QStringLiteral("0,00"));
    // The main department owns and delivers a new order.
    EXPECT_EQ(Child<QComboBox>(form, "DBLookupComboBox1")->currentData().toInt(), 1000);
    EXPECT_EQ(Child<QComboBox>(form, "dbcbOr_Fra_Ik_Ku_ID")->currentData().toInt(), 1000);
    // A user without default values of their own gets the first order type.
    EXPECT_EQ(Child<QComboBox>(form, "cbOrdretype")->currentData().toInt(), 1);

    // The firm takes its price category, currency, terms and VAT with it.
    Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QStringLiteral("10002"));
    EXPECT_EQ(Child<QLabel>(form, "dbKu_Navn")->text(), QStringLiteral("Butikk Bergen AS"));
    EXPECT_EQ(Child<QLabel>(form, "DBText4")->text(), QStringLiteral("Engros"));
    EXPECT_EQ(Child<QComboBox>(form, "DBLookupComboBox4")->currentData().toInt(), 2);
    EXPECT_EQ(Child<QComboBox>(form, "DBLookupComboBox5")->currentData().toInt(), 1);
    EXPECT_TRUE(Child<QCheckBox>(form, "Or_MvaBeregnesEdit")->isChecked());
    Choose(Child<QComboBox>(form, "DBLookupComboBox2"), QStringLiteral("KN"));
    Type(Child<QLineEdit>(form, "DBEdit2"), QStringLiteral("Innkjøp 77"));
    form->MainDataSet()->Post(); // the ribbon's "Lagre"
    ASSERT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << Shown().toStdString();

    EXPECT_EQ(OrderValue(QStringLiteral("Or_Ku_ID"), orId).toInt(), 10002);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Pi_ID"), orId).toInt(), 2);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Vu_ID"), orId).toString(), QStringLiteral("NOK"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_An_ID"), orId).toString(), QStringLiteral("KN"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_DeresRef"), orId).toString(), QStringLiteral("Innkjøp 77"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_MvaSats"), orId).toInt(), 25);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), orId).toInt(), 0);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Ordretype"), orId).toInt(), 1);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_InsBruker"), orId).toString(), FRole.left(15)); // the column holds 15
    // Delivered terms with a shipping type: the lightest postage rate of an order without weight.
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Porto"), orId).toInt(), 99);
    EXPECT_EQ(Child<QLabel>(form, "DBText1")->text(), QStringLiteral("Registrert"));
    EXPECT_EQ(form->windowTitle().remove(QStringLiteral("* ")), QStringLiteral("Ordre: %1").arg(orId));

    form->MDIContainer()->CloseWindow();
    Settle();
    TOrdreForm* again = LocateOrder(orId);
    ASSERT_TRUE(again);
    EXPECT_EQ(Child<QLineEdit>(again, "Or_Ku_IdEdit")->text(), QStringLiteral("10002"));
    EXPECT_EQ(Child<QLineEdit>(again, "DBEdit2")->text(), QStringLiteral("Innkjøp 77"));

    // Things that point at the order go with it; No at the question keeps everything.
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris) "
                       "values (900, :Or, '100001', 2, 1, 199)"),
        {{QStringLiteral("Or"), orId}});
    Sql(QStringLiteral("insert into Planlegger (Pla_ID, Pla_Or_Id) values (1, :Or)"), {{QStringLiteral("Or"), orId}});
    Sql(QStringLiteral("insert into OrdreBetaling (Orb_Or_Id) values (:Or)"), {{QStringLiteral("Or"), orId}});
    Sql(QStringLiteral("insert into OrdreAlias (Ora_Or_Id, Ora_System, Ora_Alias) values (:Or, 'WEB', 'W-1')"),
        {{QStringLiteral("Or"), orId}});
    Sql(QStringLiteral("insert into OrdrelinjeAlias (Ola_Ol_Id, Ola_System, Ola_Alias) values (900, 'WEB', 'W-1-1')"));
    Sql(QStringLiteral("insert into Posordre (Pos_Id, Pos_Or_Kreditt_Or_Id) values (1, :Or)"), {{QStringLiteral("Or"), orId}});
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes, TModalResult::mrNo};
    EXPECT_ANY_THROW(again->MainDataSet()->Delete());
    EXPECT_EQ((*Boxes)->Texts(),
              (QStringList{QStringLiteral("Det eksisterer koblinger til eksterne systemer (alias). Vil du slette ordren likevel?"),
                           QStringLiteral("Er du sikker på at du vil slette ordrenr %1 ?").arg(orId),
                           QStringLiteral("Ordren du prøver å slette har linjer med levert antall. Vil du likevel slette?")}));
    EXPECT_EQ(OrderValue(QStringLiteral("count(*)"), orId).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select Ol_Levert from Ordrelinje where Ol_ID = 900")).toInt(), 1);

    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes, TModalResult::mrYes};
    again->MainDataSet()->Delete(); // the ribbon's "Slett"
    const QVariantHash p{{QStringLiteral("Or"), orId}};
    EXPECT_EQ(OrderValue(QStringLiteral("count(*)"), orId).toInt(), 0);
    for (const char* left : {"select count(*) from Ordrelinje where Ol_Or_ID = :Or", "select count(*) from Planlegger where Pla_Or_Id = :Or",
                             "select count(*) from OrdreBetaling where Orb_Or_Id = :Or", "select count(*) from OrdreAlias where Ora_Or_Id = :Or",
                             "select count(*) from OrdrelinjeAlias where Ola_Ol_Id = 900 and :Or > 0",
                             "select count(*) from Posordre where Pos_Or_Kreditt_Or_Id = :Or"})
        EXPECT_EQ(Value(QString::fromLatin1(left), p).toInt(), 0) << left;
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Posordre where Pos_Id = 1")).toInt(), 1); // the receipt stays
}

// The header's delivery date and rate as a user meets them: the wheel over the empty "Lev.dato"
// leaves it empty, a typed date is saved with its century, Ctrl+A and Backspace empty it
// again; the rate takes a decimal comma and refuses what is no number before it is saved.
TEST_F(OrdreFormTest, TheDeliveryDateStaysEmptyUntilTypedAndTheRateTakesADecimalComma)
{
    const int orId = Value(QStringLiteral("select min(Or_ID) from Ordre where Or_Status = 0")).toInt();
    ASSERT_GT(orId, 0);
    Sql(QStringLiteral("update Ordre set Or_LevDato = null, Or_Vu_Kurs = 1, Or_An_ID = 'KN' where Or_ID = :Or"),
        {{QStringLiteral("Or"), orId}});
    TOrdreForm* form = LocateOrder(orId);
    ASSERT_TRUE(form);
    auto* levDato = Child<QDateTimeEdit>(form, "wwDBEdit7");
    auto* kurs = Child<QLineEdit>(form, "DBEdit1");
    const auto wheel = [levDato](int delta) {
        QWheelEvent e(QPointF(5, 5), levDato->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(levDato, &e);
    };
    const struct {
        const char* what;
        std::function<void()> act;
        QDate levDato; // invalid: empty
        double kurs;
        const char* box; // part of the one box shown; nullptr: none
    } steps[] = {
        {"wheel over the empty date", [&] { wheel(120); wheel(-120); }, QDate(), 1, nullptr},
        {"a date typed",
         [&] {
             QTest::keyClicks(levDato, QStringLiteral("1.2.25"));
             QTest::keyClick(levDato, Qt::Key_Return);
         },
         QDate(2025, 2, 1), 1, nullptr},
        {"the date emptied",
         [&] {
             QTest::keyClick(levDato, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClick(levDato, Qt::Key_Backspace);
         },
         QDate(), 1, nullptr},
        {"a rate with a decimal comma", [&] { Type(kurs, QStringLiteral("98,75")); }, QDate(), 98.75, nullptr},
        {"a rate that is no number", [&] { Type(kurs, QStringLiteral("x")); }, QDate(), 98.75, "«x» er ikke et tall."},
    };
    for (const auto& step : steps) {
        (*Boxes)->Shown.clear();
        step.act();
        if (form->model->Ordre->State() != TDataSetState::dsBrowse)
            form->MainDataSet()->Post(); // the ribbon's "Lagre"
        ASSERT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << step.what << ": " << Shown().toStdString();
        const QVariant stored = OrderValue(QStringLiteral("Or_LevDato"), orId);
        EXPECT_EQ(stored.isNull() ? QDate() : stored.toDate(), step.levDato) << step.what;
        EXPECT_DOUBLE_EQ(OrderValue(QStringLiteral("Or_Vu_Kurs"), orId).toDouble(), step.kurs) << step.what;
        if (step.box)
            EXPECT_TRUE(Shown().contains(QString::fromUtf8(step.box))) << step.what << ": " << Shown().toStdString();
        else
            EXPECT_EQ(Shown(), QString()) << step.what;
    }
    EXPECT_EQ(levDato->displayFormat(), QStringLiteral("dd.MM.yyyy"));
}

TEST_F(OrdreFormTest, MissingValuesAreShownTogether)
{
    const int orders = OrderCount();
    TOrdreForm* form = OpenOrdreForm();
    form->MainDataSet()->Insert();
    Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QStringLiteral("10002"));
    Child<QComboBox>(form, "DBLookupComboBox5")->setCurrentIndex(0);
    Child<QComboBox>(form, "DBLookupComboBox4")->setCurrentIndex(0);
    Child<QComboBox>(form, "DBLookupComboBox2")->setCurrentIndex(0);
    // An order type that is not in the register (its list has no empty choice).
    form->model->Ordre->FieldByName(QStringLiteral("Or_Ordretype"))->Clear();
    (*Boxes)->Shown.clear();
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    ASSERT_EQ((*Boxes)->Shown.size(), 1);
    EXPECT_EQ((*Boxes)->Shown.first().text, QStringLiteral("Du må registrere en leveringsbetingelse før du kan lagre ordren.\n"
                                                          "Brukerkode må fylles ut\n"
                                                          "Du må velge en ordretype før du kan lagre ordren.\n"
                                                          "Du må registrere en betalingsbetingelse før du kan lagre ordren."));
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsInsert);
    EXPECT_EQ(OrderCount(), orders);
}

TEST_F(OrdreFormTest, ClearingTheCustomerIsRefusedAtTheSaveAndKeepsTheEdit)
{
    Sql(QStringLiteral("update Ordre set Or_An_ID = 'ADM', Or_Bb_ID = 2, Or_Lb_ID = 1 where Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    auto* kundenr = Child<QLineEdit>(form, "Or_Ku_IdEdit");
    kundenr->setFocus();
    kundenr->selectAll();
    QTest::keyClick(kundenr, Qt::Key_Delete);
    kundenr->clearFocus();
    ASSERT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    (*Boxes)->Shown.clear();
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_EQ(Shown(), QStringLiteral("Du må registrere en kunde eller en valutakurs før du kan lagre ordren."));
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Ku_ID"), 1).toInt(), 10002);
    // The edit goes on: a customer again, and it is saved.
    Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QStringLiteral("10001"));
    form->MainDataSet()->Post();
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Ku_ID"), 1).toInt(), 10001);
}

TEST_F(OrdreFormTest, ABlockedCustomerEndsTheNewOrder)
{
    Sql(QStringLiteral("update Kunde set Ku_Sperret = 1 where Ku_ID = 10003"));
    const int orders = OrderCount();
    TOrdreForm* form = OpenOrdreForm();
    form->MainDataSet()->Insert();
    Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QStringLiteral("10003"));
    EXPECT_EQ(Shown(), QStringLiteral("Denne kunden er sperret og kan derfor ikke få varer."));
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(OrderCount(), orders);
}

TEST_F(OrdreFormTest, ACustomerChangeRepricesTheLinesWithTheSaveAndACancelKeepsThem)
{
    // Order 1 of the demo shop: customer 10002 (Engros, customer group 1) with two lines.
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    Sql(QStringLiteral("update Ordre set Or_An_ID = 'ADM', Or_Bb_ID = 2, Or_Lb_ID = 1 where Or_ID = 1"));
    form->model->Ordre->Refresh();
    const auto lines = [this] {
        return Value(QStringLiteral("select string_agg(concat_ws('/', trim_scale(Ol_Pris), trim_scale(Ol_Rabatt), trim_scale(Ol_MvaSats)), ' ' order by Ol_ID) "
                                    "from Ordrelinje where Ol_Or_ID = 1"))
            .toString();
    };
    const QString before = lines();

    // Kari Nordmann shops at "Utsalg" with prices including VAT: the lines follow at the save.
    Sql(QStringLiteral("update Kunde set Ku_Type = 1 where Ku_ID = 10001"));
    Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QStringLiteral("10001"));
    EXPECT_EQ(Child<QLabel>(form, "DBText4")->text(), QStringLiteral("Utsalg"));
    EXPECT_EQ(lines(), before); // nothing written before the save
    form->model->Ordre->Cancel();
    EXPECT_EQ(lines(), before);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Ku_ID"), 1).toInt(), 10002);
    EXPECT_EQ(Child<QLineEdit>(form, "Or_Ku_IdEdit")->text(), QStringLiteral("10002"));
    EXPECT_EQ(Child<QLabel>(form, "dbKu_Navn")->text(), QStringLiteral("Butikk Bergen AS"));

    Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QStringLiteral("10001"));
    form->model->Ordre->Post();
    ASSERT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    // 399 and 1249 including 25 % VAT; Kari is in no customer group, so the discounts stay.
    EXPECT_EQ(lines(), QStringLiteral("319.2/5/25 999.2/0/25"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Pi_ID"), 1).toInt(), 1);
}

TEST_F(OrdreFormTest, SwitchingVatOffReachesTheLinesOnlyWithTheSave)
{
    Sql(QStringLiteral("update Ordre set Or_An_ID = 'ADM', Or_Bb_ID = 2, Or_Lb_ID = 1, Or_MvaBeregnes = 1 where Or_ID = 1"));
    Sql(QStringLiteral("update Ordrelinje set Ol_MvaSats = 25 where Ol_Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    const auto vat = [this] {
        return Value(QStringLiteral("select string_agg(concat_ws('/', Ol_MvaBeregnes, trim_scale(Ol_MvaSats)), ' ' order by Ol_ID) "
                                    "from Ordrelinje where Ol_Or_ID = 1"))
            .toString();
    };
    Child<QCheckBox>(form, "Or_MvaBeregnesEdit")->click();
    EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_MvaSats"))->AsInteger(), 0);
    EXPECT_EQ(vat(), QStringLiteral("1/25 1/25"));
    form->model->Ordre->Cancel();
    EXPECT_EQ(vat(), QStringLiteral("1/25 1/25"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_MvaSats"), 1).toInt(), 25);

    Child<QCheckBox>(form, "Or_MvaBeregnesEdit")->click();
    form->model->Ordre->Post();
    EXPECT_EQ(vat(), QStringLiteral("0/0 0/0"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_MvaBeregnes"), 1).toInt(), 0);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_MvaSats"), 1).toInt(), 0);

    // On again: each line gets its article group's rate, the order the highest.
    Sql(QStringLiteral("update Ordrelinje set Ol_Va_ID = '200001' where Ol_ID = 2"));
    Child<QCheckBox>(form, "Or_MvaBeregnesEdit")->click();
    EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_MvaSats"))->AsInteger(), 25); // the general rate first
    form->model->Ordre->Post();
    EXPECT_EQ(vat(), QStringLiteral("1/25 1/15"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_MvaSats"), 1).toInt(), 25);
}

TEST_F(OrdreFormTest, AnEffectuatedOrderRefusesEditsAndDeletesAndTheOfferSwitch)
{
    Sql(QStringLiteral("update Ordre set Or_Status = 5 where Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    EXPECT_EQ(Child<QLabel>(form, "DBText1")->text(), QStringLiteral("Registrert,Plukkliste,Effektuert"));
    EXPECT_EQ(Child<QPushButton>(form, "EffektuerBtn")->text(), QStringLiteral("Opphev"));
    Child<QCheckBox>(form, "DBCheckBox2")->click();
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(Child<QCheckBox>(form, "DBCheckBox2")->isChecked());
    EXPECT_EQ(Shown(), QStringLiteral("Ordren kan ikke endres, fordi den er effektuert."));
    (*Boxes)->Shown.clear();
    EXPECT_ANY_THROW(form->model->Ordrelinje->Edit());
    EXPECT_EQ(Shown(), QStringLiteral("Ordrelinjen kan ikke slettes/endres, fordi ordren er effektuert."));
    (*Boxes)->Shown.clear();
    EXPECT_ANY_THROW(form->MainDataSet()->Delete());
    EXPECT_EQ(Shown(), QStringLiteral("Ordren kan ikke slettes, fordi den er effektuert."));
    (*Boxes)->Shown.clear();
    form->StatusEndringmnuItem->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Denne kan ikke endres fra ordre til tilbud eller omvendt"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 1).toInt(), 5);
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Prislapp"), 1).toInt(), 1);

    // Invoiced orders that may be changed stay open until the journal.
    Sql(QStringLiteral("update Ordre set Or_Status = 0 where Or_ID = 1"));
    form->model->Ordre->Refresh();
    (*Boxes)->Shown.clear();
    Sql(QStringLiteral("update Ordre set Or_An_ID = 'ADM', Or_Bb_ID = 2, Or_Lb_ID = 1 where Or_ID = 1"));
    form->model->Ordre->Refresh();
    form->StatusEndringmnuItem->trigger();
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 1).toInt(), 64);
    EXPECT_EQ(Child<QLabel>(form, "DBText1")->text(), QStringLiteral("Registrert,Tilbud"));
    form->StatusEndringmnuItem->trigger();
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 1).toInt(), 0);
}

// Where effectuated orders stay open for edits, the switch to an offer of an order another user
// effectuated after the window read it is refused and the effectuation stays.
TEST_F(OrdreFormTest, TheOfferSwitchKeepsAnotherUsersEffectuation)
{
    Sql(QStringLiteral("update Innstillinger set In_KanEndreFakturertOrdre = 1"));
    Module()->Innstillinger->Close();
    Module()->Innstillinger->Open();
    Sql(QStringLiteral("update Ordre set Or_An_ID = 'ADM', Or_Bb_ID = 2, Or_Lb_ID = 1 where Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    ASSERT_EQ(Child<QLabel>(form, "DBText1")->text(), QStringLiteral("Registrert"));
    Sql(QStringLiteral("select dbo.EffektuerOrdre(1, false)"));
    (*Boxes)->Shown.clear();
    form->StatusEndringmnuItem->trigger();
    EXPECT_EQ(Shown(), QStringLiteral("Denne kan ikke endres fra ordre til tilbud eller omvendt"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 1).toInt(), 4);
    EXPECT_EQ(Child<QLabel>(form, "DBText1")->text(), QStringLiteral("Registrert,Effektuert"));
}

TEST_F(OrdreFormTest, TotalsAreTheLinesSumsInBothCurrencies)
{
    // The currency columns only for an order in another currency than the main one.
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    const auto valutakolonner = [&form] {
        return QStringLiteral("%1 %2").arg(form->model->Ordrelinje->FieldByName(QStringLiteral("Ol_ValutaPris"))->Visible)
            .arg(form->model->Ordrelinje->FieldByName(QStringLiteral("ValutaLinjeSum"))->Visible);
    };
    EXPECT_EQ(valutakolonner(), QStringLiteral("0 0"));
    CloseWindows();
    // 4 x 199 less 5 % and 1 x 620, 25 % VAT; the order in SEK at 98.50 per 100.
    Sql(QStringLiteral("update Ordre set Or_Vu_ID = 'SEK', Or_Vu_Kurs = 98.5 where Or_ID = 1"));
    Sql(QStringLiteral("update Ordrelinje set Ol_Levert = Ol_Bestilt where Ol_ID = 2"));
    form = LocateOrder(1);
    ASSERT_TRUE(form);
    EXPECT_EQ(valutakolonner(), QStringLiteral("1 1"));
    EXPECT_TRUE(Child<QLabel>(form, "dbtOrdreSumValuta")->isHidden());
    // A layout that put the currency price behind its sum gets it back before the sum.
    TGridView* view = Child<TGridView>(form, "viewOrdrelinje");
    const auto plass = [&view](const char* felt) {
        return view->Columns().indexOf(view->ColumnByFieldName(QString::fromLatin1(felt)));
    };
    view->MoveColumn(view->ColumnByFieldName(QStringLiteral("Ol_ValutaPris")), view->Columns().size());
    ASSERT_GT(plass("Ol_ValutaPris"), plass("ValutaLinjeSum"));
    CloseWindows();
    form = LocateOrder(1);
    ASSERT_TRUE(form);
    view = Child<TGridView>(form, "viewOrdrelinje");
    EXPECT_EQ(plass("Ol_ValutaPris") + 1, plass("ValutaLinjeSum"));
    const auto text = [form](const char* name) { return form->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("lblSumBestiltEksMva"), QStringLiteral("1\u00a0376,20"));
    EXPECT_EQ(text("lblSumBestiltMva"), QStringLiteral("344,05"));
    EXPECT_EQ(text("lblSumBestiltInklMva"), QStringLiteral("1\u00a0720,25"));
    EXPECT_EQ(text("lblSumLevertEksMva"), QStringLiteral("620,00"));
    EXPECT_EQ(text("lblSumLevertInklMva"), QStringLiteral("775,00"));
    EXPECT_EQ(text("lblBestiltValutaTegn"), QStringLiteral("= SEK:"));
    EXPECT_EQ(text("lblSumBestiltValuta"), QStringLiteral("1\u00a0746,45"));
}

TEST_F(OrdreFormTest, TheEightTogglesAreReadEachOnItsOwnAndAllWrittenOnClosing)
{
    const QStringList names = {"dxWarningOnNegBeholdning", "dxBtnVisOrdrelinjeFooter", "dxBtnUthevTomReolVare", "mmiVisInfo",
                               "pmiVisKundeListe", "actiMatrise", "dxBtnReklamasjonVedRetur", "pmiMiljoGebyrEgenKolonne"};
    {
        const std::unique_ptr<QSettings> s = ostrel::ui::UserSettings();
        s->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TOrdreForm")));
        s->setValue(QStringLiteral("dxBtnVisOrdrelinjeFooter"), false); // stored
        s->setValue(QStringLiteral("dxBtnReklamasjonVedRetur"), true);
        s->setValue(QStringLiteral("dxWarningOnNegBeholdning"), QStringLiteral("kanskje")); // unreadable
    }
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    QStringList states;
    for (const QString& n : names)
        states << QStringLiteral("%1=%2").arg(n).arg(form->findChild<QAction*>(n)->isChecked());
    // The design states, but for the two stored values.
    EXPECT_EQ(states.join(QLatin1Char(' ')),
              QStringLiteral("dxWarningOnNegBeholdning=0 dxBtnVisOrdrelinjeFooter=0 dxBtnUthevTomReolVare=0 mmiVisInfo=0 "
                             "pmiVisKundeListe=0 actiMatrise=0 dxBtnReklamasjonVedRetur=1 pmiMiljoGebyrEgenKolonne=0"));
    form->findChild<QAction*>(QStringLiteral("mmiVisInfo"))->setChecked(true);
    CloseWindows();
    const std::unique_ptr<QSettings> s = ostrel::ui::UserSettings();
    s->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TOrdreForm")));
    for (const QString& n : names)
        EXPECT_TRUE(s->contains(n)) << n.toStdString();
    EXPECT_TRUE(s->value(QStringLiteral("mmiVisInfo")).toBool());
    EXPECT_FALSE(s->value(QStringLiteral("dxBtnVisOrdrelinjeFooter")).toBool());
}

TEST_F(OrdreFormTest, TheSimpleLayoutLeavesOutThePackageAndPalletCountsOfTheHeader)
{
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    // The counts on "Vekt og mål" are there once the page has been shown.
    Child<QTabWidget>(form, "pcOrdre")->setCurrentWidget(Child<QWidget>(form, "tsVektOgMaal"));
    const auto shown = [form] {
        QStringList names;
        for (const char* n : {"lblKolliPaller", "DBEdit4", "DBEdit6", "lblMaksPallehoyde", "cxDBTextEdit6", "cxDBTextEdit7", "DBText1"})
            if (!Child<QWidget>(form, n)->isHidden())
                names << QString::fromLatin1(n);
        return names.join(QLatin1Char(' '));
    };
    const QString full = QStringLiteral("lblKolliPaller DBEdit4 DBEdit6 lblMaksPallehoyde cxDBTextEdit6 cxDBTextEdit7 DBText1");
    EXPECT_EQ(shown(), full);
    form->SetSimpleForm(true);
    // The counts stay on the page "Vekt og mål".
    EXPECT_EQ(shown(), QStringLiteral("cxDBTextEdit6 cxDBTextEdit7 DBText1"));
    form->SetSimpleForm(false);
    EXPECT_EQ(shown(), full);
}

// The order window fits the screen the windows were drawn for, 1600 x 1000, beside the search
// catalogue and under the main window's band and tabs: header, lines and totals are all in
// sight without scrolling. The information box needs a window wider than 949; where it shows,
// from there to the room beside the catalogue, it and every other box of the header have room
// for their titles.
TEST_F(OrdreFormTest, TheWindowFitsTheScreenAndTheInformationBoxNeedsAWindowWiderThan949)
{
    using namespace ostrel::test;
    // Effectuated, invoiced and journalled: the longest status text.
    Sql(QStringLiteral("update Ordre set Or_Status = 31 where Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    EXPECT_TRUE(FitsBesideTheCatalogue(form));
    auto* info = Child<QGroupBox>(form, "gbInfo");
    // The window sits on a tab of its container, at the height it has on that screen.
    const int height = kRoomBesideTheCatalogue.height();
    ASSERT_EQ(SizeInItsContainer(form, {949, height}).width(), 949);
    EXPECT_TRUE(info->isHidden());
    for (const int width : {950, kRoomBesideTheCatalogue.width()}) {
        SCOPED_TRACE(width);
        ASSERT_EQ(SizeInItsContainer(form, {width, height}).width(), width);
        EXPECT_FALSE(info->isHidden());
        EXPECT_TRUE(TitleFits(info));
        for (const QGroupBox* box : Child<QWidget>(form, "tsOrdre")->findChildren<QGroupBox*>())
            if (!box->isHidden())
                EXPECT_TRUE(TitleFits(box));
    }
}

// The upper pages but the first are made on their first showing: before it nothing of theirs
// exists, after it they are bound to the order shown, follow another order and save, read their
// look-ups, and the page control keeps its size.
TEST_F(OrdreFormTest, TheUpperPagesAreMadeOnTheirFirstShowingBoundAndFollowTheOrder)
{
    const int other = Value(QStringLiteral("select min(Or_ID) from Ordre where Or_ID > 1")).toInt();
    ASSERT_GT(other, 1);
    Sql(QStringLiteral("update Ordre set Or_Info = 'kunde ' || Or_ID, Or_InternInfo = 'intern ' || Or_ID where Or_ID in (1, :O)"),
        {{QStringLiteral("O"), other}});
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    Settle();
    auto* pages = Child<QTabWidget>(form, "pcOrdre");
    const QSize size = pages->size();
    for (const char* made : {"dbmemInfo", "cxDBMemo5", "cxDBLookupComboBox3", "btnBrukBeregnet", "cxDBLookupComboBox1",
                             "gbLeveringsdetaljer", "dblcLand", "gbOrdreAdresse"})
        EXPECT_EQ(form->findChild<QWidget*>(QString::fromLatin1(made)), nullptr) << made << " made before its page showed";

    const struct {
        const char* page;
        const char* memo;
        const char* column;
        const char* text;
    } memos[] = {{"tsInfoKunde", "dbmemInfo", "Or_Info", "kunde"}, {"tsInfoInternt", "cxDBMemo5", "Or_InternInfo", "intern"}};
    for (const auto& m : memos) {
        SCOPED_TRACE(m.page);
        pages->setCurrentWidget(Child<QWidget>(form, m.page));
        Settle();
        auto* memo = Child<QPlainTextEdit>(form, m.memo);
        EXPECT_TRUE(memo->isVisible());
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("%1 1").arg(QString::fromLatin1(m.text)));
        EXPECT_EQ(pages->size(), size);
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(memo, QStringLiteral(" endret"));
        form->MainDataSet()->Post();
        EXPECT_EQ(OrderValue(QString::fromLatin1(m.column), 1).toString(), QStringLiteral("%1 1 endret").arg(QString::fromLatin1(m.text)));
        form->FindByPK(other, ++form->RecentSearchToken);
        Settle();
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("%1 %2").arg(QString::fromLatin1(m.text)).arg(other));
        form->FindByPK(1, ++form->RecentSearchToken);
        Settle();
    }
    pages->setCurrentWidget(Child<QWidget>(form, "tsFlereDetaljer"));
    Settle();
    EXPECT_GT(Child<QComboBox>(form, "dblcLand")->count(), 1) << "the countries read with their page";
    EXPECT_EQ(pages->size(), size);
    pages->setCurrentWidget(Child<QWidget>(form, "tsVektOgMaal"));
    Settle();
    EXPECT_GT(Child<QComboBox>(form, "cxDBLookupComboBox3")->count(), 1) << "the employees' look-up read with its page";
    EXPECT_TRUE(Child<QPushButton>(form, "btnBrukBeregnet")->isVisible());
    pages->setCurrentWidget(Child<QWidget>(form, "tsProsjekt"));
    Settle();
    EXPECT_TRUE(Child<QComboBox>(form, "cxDBLookupComboBox1")->isVisible());
    EXPECT_EQ(pages->size(), size);
    // The delivery details, whose tab only a Halvmark installation shows, do not size the
    // page control either.
    form->MakeUpperPage(Child<QWidget>(form, "tsLevering"));
    Settle();
    EXPECT_EQ(pages->size(), size);
    EXPECT_EQ(Shown(), QString());
}

TEST_F(OrdreFormTest, CreditReferencesAndTheExternalInvoiceAreOfferedOnTheOrderNumber)
{
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Vu_ID, Or_EksternFaktura_Or_Id) values (7, 10002, 'NOK', 1), "
                       "(8, 10002, 'NOK', null)"));
    Sql(QStringLiteral("insert into KreditReferanse (Kr_Or_ID, Kr_KrOr_ID, Kr_Info) values (7, 8, 'Retur av to puter'), "
                       "(1, 7, 'Feil pris')"));
    TOrdreForm* form = LocateOrder(7);
    ASSERT_TRUE(form);
    form->ByggKreditReferanseMeny();
    QStringList items;
    for (const QAction* a : form->pmKreditReferanse->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, (QStringList{QStringLiteral("Kreditreferanse. 1 / Feil pris"),
                                  QStringLiteral("Kreditreferanse. 8 / Retur av to puter"), QStringLiteral("-"),
                                  QStringLiteral("Eksternfaktura-ordre 1")}));
    form->pmKreditReferanse->actions().at(1)->trigger();
    EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_ID"))->AsInteger(), 8);
    form->ByggKreditReferanseMeny();
    EXPECT_EQ(form->pmKreditReferanse->actions().size(), 2); // order 7, and the separator
}

TEST_F(OrdreFormTest, LineCommandsActOnTheLinesOfASavedOrder)
{
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->Lines->actiNew->isEnabled());
    form->Lines->actiLast->trigger();
    EXPECT_EQ(form->model->Ordrelinje->RecNo(), 2);
    form->Lines->actiFirst->trigger();
    EXPECT_EQ(form->model->Ordrelinje->RecNo(), 1);
    form->MainDataSet()->Insert();
    EXPECT_FALSE(form->Lines->actiNew->isEnabled()); // the order is not saved yet
    EXPECT_FALSE(form->Lines->actiDelete->isEnabled());
    form->model->Ordre->Cancel();
    EXPECT_TRUE(form->Lines->actiDelete->isEnabled());
}

TEST_F(OrdreFormTest, TheVatCheckBeforeEffectuationAsksAndSetsTheAnswer)
{
    // Customer 10002 pays VAT; the order has it off at a rate of 10.
    Sql(QStringLiteral("update Ordre set Or_MvaBeregnes = 0, Or_MvaSats = 10 where Or_ID = 1"));
    const struct {
        TModalResult answer;
        bool goesOn;
        int mva, sats;
    } cases[] = {{TModalResult::mrYes, true, 1, 25}, {TModalResult::mrNo, true, 0, 0}, {TModalResult::mrAbort, false, 0, 10}};
    for (const auto& c : cases) {
        TOrdreForm* form = LocateOrder(1);
        ASSERT_TRUE(form);
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {c.answer};
        EXPECT_EQ(form->model->CheckVatBeforeEffectuation(), c.goesOn);
        EXPECT_EQ(Shown(), QStringLiteral("Vil du slå på moms på denne ordren?"));
        EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_MvaBeregnes"))->AsInteger(), c.mva);
        EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_MvaSats"))->AsInteger(), c.sats);
        if (form->model->Ordre->State() != TDataSetState::dsBrowse)
            form->model->Ordre->Cancel();
    }
    // The other way round, and no question where the order agrees with the customer.
    Sql(QStringLiteral("update Ordre set Or_MvaBeregnes = 1, Or_MvaSats = 25 where Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    form->model->Ordre->Refresh();
    (*Boxes)->Shown.clear();
    EXPECT_TRUE(form->model->CheckVatBeforeEffectuation());
    EXPECT_TRUE((*Boxes)->Shown.isEmpty());
    Sql(QStringLiteral("update Kunde set Ku_MvaBeregnes = 0 where Ku_ID = 10002"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    EXPECT_TRUE(form->model->CheckVatBeforeEffectuation());
    EXPECT_EQ(Shown(), QStringLiteral("Vil du slå AV moms på denne ordren?"));
    EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_MvaBeregnes"))->AsInteger(), 0);
    EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_MvaSats"))->AsInteger(), 0);
}

TEST_F(OrdreFormTest, TheDeleteKeyTakesTheCampaignOffAnOrderBeingEdited)
{
    Sql(QStringLiteral("update Kampanje set Ka_Beskrivelse = 'Sommer' where Ka_ID = 1"));
    Sql(QStringLiteral("update Ordre set Or_Ka_ID = 1 where Or_ID = 1"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    auto* kampanje = Child<QComboBox>(form, "DBLookupComboBox3");
    QTest::keyClick(kampanje, Qt::Key_Delete); // not being edited: nothing happens
    EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_Ka_ID"))->AsInteger(), 1);
    form->model->Ordre->Edit();
    QTest::keyClick(kampanje, Qt::Key_Delete);
    EXPECT_TRUE(form->model->Ordre->FieldByName(QStringLiteral("Or_Ka_ID"))->IsNull());
    EXPECT_TRUE(kampanje->currentText().isEmpty());
}

TEST_F(OrdreFormTest, ACollectiveOrderShowsItsOrdersLinesGroupedAndCannotBeDeleted)
{
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Vu_ID, Or_Or_Id) values (7, 10002, 'NOK', 1)"));
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Pris) values (70, 7, '200001', 3, 52)"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->model->Ordrelinje->RecordCount(), 3); // its own two and the collected order's one
    const QList<TGridColumn*> groups = form->findChild<TGridView*>(QStringLiteral("viewOrdrelinje"))->GroupColumns();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first()->FieldName().toLower(), QStringLiteral("ol_or_id"));
    EXPECT_EQ(Child<QLabel>(form, "lblSumBestiltEksMva")->text(), QStringLiteral("1\u00a0532,20")); // 1376,20 + 3 x 52
    (*Boxes)->Shown.clear();
    EXPECT_ANY_THROW(form->MainDataSet()->Delete());
    EXPECT_EQ(Shown(), QStringLiteral("Ordren kan ikke slettes/endres, fordi den er koblet til en samleordre"));
    // An order without collected orders shows its lines ungrouped.
    form->FindByPK(7, ++form->RecentSearchToken);
    EXPECT_TRUE(form->findChild<TGridView*>(QStringLiteral("viewOrdrelinje"))->GroupColumns().isEmpty());
}

TEST_F(OrdreFormTest, AnOrderOfTheAutomatedWarehouseIsNotChangedHere)
{
    Sql(QStringLiteral("update Innstillinger set In_Autostore_Ik_Ku_Id = 1001"));
    ConnectAs({}); // the settings row is read at the login
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Vu_ID, Or_Fra_Ik_Ku_ID) values (7, 10002, 'NOK', 1001)"));
    TOrdreForm* form = LocateOrder(7);
    ASSERT_TRUE(form);
    EXPECT_FALSE(Child<QWidget>(form, "pcOrdre")->isEnabled());
    EXPECT_FALSE(Child<QWidget>(form, "dbgOrdrelinje")->isEnabled());
    (*Boxes)->Shown.clear();
    EXPECT_ANY_THROW(form->MainDataSet()->Delete());
    EXPECT_EQ(Shown(), QStringLiteral("Du kan ikke slette en Autostore-ordre"));
    form->FindByPK(1, ++form->RecentSearchToken);
    EXPECT_TRUE(Child<QWidget>(form, "pcOrdre")->isEnabled());
}

} // namespace
