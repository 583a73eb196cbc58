// The order window's lines, stock panel, warehouses, locks and delivery details driven as a user
// drives them, as a plain user of r_OstrelUser on the suite's copy of the demo shop.
#include "ordreformtest.h"

namespace {

// The line grid shows each line's sums beside its columns, as typed: the quantity the sums
// count is the ordered one until delivery has begun.
TEST_F(OrdreFormTest, TheLineGridShowsTheSumsOfEachLineAsItIsTyped)
{
    // Cost 120 and VAT 25 are stored before the window reads order 1, because the expected sums
    // below are worked out from these two values.
    Sql(QStringLiteral("update Ordrelinje set Ol_Kostpris = 120, Ol_Mvasats = 25 where Ol_ID = 1"));
    TOrdreForm* form = LocateOrder(1); // Engros, prices without VAT
    ASSERT_TRUE(form);
    TGridView* view = Child<TGridView>(form, "viewOrdrelinje");
    QAbstractItemModel* rows = view->RowsModel();
    TDataSet* linjer = form->model->Ordrelinje;
    // RecNo counts from one and RowOfRecord is given the number from zero, hence the minus one.
    // The index is looked up again on each call, so it follows the current record after Append, a
    // save or Locate.
    const auto cell = [&](const char* field) {
        return view->RowsIndex(view->RowOfRecord(linjer->RecNo() - 1), QString::fromLatin1(field));
    };
    const auto shown = [&](const char* field) { return cell(field).data().toString(); };
    // Text is set through the model the grid shows, so typed values are parsed and spread to the
    // other columns as they are for a user. An edit the model refuses fails the check.
    const auto type = [&](const char* field, const QString& text) { ASSERT_TRUE(rows->setData(cell(field), text)); };
    struct TShown {
        const char* field;
        const char* text;
    };
    const auto expectShown = [&](std::initializer_list<TShown> expected) {
        for (const TShown& e : expected)
            EXPECT_EQ(shown(e.field).toStdString(), e.text) << e.field;
    };

    for (const auto& [field, caption] : {std::pair("OL_Linjesum", "Linjesum"), std::pair("PrisInklMva", "Pris inkl. mva"),
                                         std::pair("DG", "DG %"), std::pair("Ol_Rest", "Rest")}) {
        // Row 0 serves only to find the column by its field name; the caption and the editable
        // flag are then read for that column.
        const QModelIndex header = view->RowsIndex(0, QString::fromLatin1(field));
        ASSERT_TRUE(header.isValid()) << field;
        EXPECT_EQ(rows->headerData(header.column(), Qt::Horizontal).toString(), QString::fromUtf8(caption));
        // The sums are worked out from other columns, so the grid must not let them be typed over.
        EXPECT_FALSE(rows->flags(header) & Qt::ItemIsEditable) << field;
    }

    // The demo line: 4 x 199 less 5 %, cost 120.
    ASSERT_TRUE(linjer->Locate(QStringLiteral("Ol_ID"), 1));
    // 4 x 199 = 796, less 5 % is 756,20; the cost is 4 x 120 = 480, which leaves DB 276,20, and
    // 276,20 / 756,20 gives DG 36,52. PrisInklMva is the price of one before the discount: 199 x
    // 1,25 = 248,75.
    expectShown({{"OL_Linjesum", "756,20"}, {"Kostprislinjesum", "480,00"}, {"DB", "276,20"}, {"DG", "36,52"},
                 {"PrisInklMva", "248,75"}, {"Ol_Rest", "4"}, {"PlukkStatus", "2"}});

    // A new line in the grid: the article's price, the customer's discount and the cost price come with it.
    linjer->Append();
    // The article goes in first, since the price and discount checked below come with it. Nothing
    // is saved yet; the sums must already be right on the unsaved line.
    type("Ol_Va_ID", QStringLiteral("100002"));
    type("Ol_Bestilt", QStringLiteral("3"));
    ASSERT_EQ(shown("Ol_Pris"), QStringLiteral("199"));
    ASSERT_EQ(shown("Ol_Rabatt"), QStringLiteral("5"));
    // 3 x 199 = 597, less 5 % is 567,15, and the cost is 3 x 120 = 360. DG is the same as on the
    // demo line, because it does not depend on the quantity.
    expectShown({{"OL_Linjesum", "567,15"}, {"Kostprislinjesum", "360,00"}, {"DB", "207,15"}, {"DG", "36,52"},
                 {"PrisInklMva", "248,75"}, {"Ol_Rest", "3"}});
    type("Ol_Rabatt", QStringLiteral("10"));
    // 597 less 10 % is 537,30, and less the cost of 360 that leaves 177,30, which is 33,00 % of
    // the sum. The cost does not move with the discount.
    expectShown({{"OL_Linjesum", "537,30"}, {"DB", "177,30"}, {"DG", "33,00"}});
    type("Ol_Bestilt", QStringLiteral("5"));
    // One article costs 179,10 after the discount, so five make 895,50 against a cost of 5 x 120 =
    // 600.
    expectShown({{"OL_Linjesum", "895,50"}, {"Kostprislinjesum", "600,00"}, {"Ol_Rest", "5"}});
    // Once something is delivered the sums count the delivered quantity.
    type("Ol_Levert", QStringLiteral("2"));
    // The sums switch from the five ordered to the two delivered: 2 x 179,10 = 358,20 and 2 x 120
    // = 240. Only Ol_Rest still uses both quantities, 5 - 2 = 3.
    expectShown({{"OL_Linjesum", "358,20"}, {"Kostprislinjesum", "240,00"}, {"DB", "118,20"}, {"Ol_Rest", "3"}, {"PlukkStatus", "2"}});

    linjer->CheckBrowseMode(); // leaving the line saves it
    ASSERT_EQ(linjer->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    // The casts to float8 drop trailing decimals, so the stored values compare as plain text
    // whatever scale their columns have.
    EXPECT_EQ(Value(QStringLiteral("select Ol_Bestilt || '/' || Ol_Levert::float8 || ' ' || Ol_Pris::float8 || ' ' || Ol_Rabatt::float8 "
                                   "from Ordrelinje where Ol_Or_ID = 1 and Ol_Va_ID = '100002'"))
                  .toString(),
              QStringLiteral("5/2 199 10"));
    // The line is found again after the save, so these sums come from the stored record and must
    // equal those shown while it was typed.
    ASSERT_TRUE(linjer->Locate(QStringLiteral("Ol_Va_ID"), QStringLiteral("100002")));
    expectShown({{"OL_Linjesum", "358,20"}, {"DB", "118,20"}, {"DG", "33,00"}});
}

// The edit lock holds in its own database: the same order number being edited in another
// database of the server leaves this one's order free.
TEST_F(OrdreFormTest, AnOrderEditedInAnotherDatabaseOfTheServerLeavesThisOrderFree)
{
    // Only the database name is given; libpq takes the server, port and user from its defaults and
    // environment variables.
    PGconn* other = PQconnectdb("dbname=postgres");
    // The guard closes the connection on each way out of the test, and with the session goes the
    // advisory lock taken below.
    const auto done = qScopeGuard([other] { PQfinish(other); });
    ASSERT_EQ(PQstatus(other), CONNECTION_OK) << PQerrorMessage(other);
    // This takes the lock of order 1 under the class 'OrdreLaas', but in the other database.
    // PostgreSQL keeps advisory locks apart by database, so equal keys do not meet. The mask
    // clears the sign bit, which keeps the class number from being negative. The lock belongs to
    // the session, so clearing the result does not release it.
    PQclear(PQexec(other, "select pg_advisory_lock(hashtext('OrdreLaas') & 2147483647, 1)"));
    EXPECT_NO_THROW(Sql(QStringLiteral("update Ordre set Or_Lb_ID = 1 where Or_ID = 1")));
    // An empty answer means that nobody else is seen to hold the order, although the same pair of
    // keys is locked on the server.
    EXPECT_EQ(Value(QStringLiteral("select dbo.OrdreLaastAvAnnen(1)")).toString(), QString());
}

// Two sessions compete for order 1: the window on the suite's connection, and Kari through a
// TOrdreLaas on a connection of her own. The steps build on each other, and each leaves the lock
// in the state the next one starts from, so a step that is moved or dropped changes what the later
// ones prove.
TEST_F(OrdreFormTest, AnOrderBeingEditedIsLockedForOtherUsersUntilSavedCancelledOrTheirSessionEnds)
{
    // Kari works on her own machine: a session of her own, as her own login.
    const QString kari = FRole + QStringLiteral("_kari");
    const QString annen = QStringLiteral("kari");
    Sql(QStringLiteral("create role %1 nologin").arg(ostrel::db::QuoteIdent(kari)));
    Sql(QStringLiteral("grant \"r_OstrelUser\" to %1").arg(ostrel::db::QuoteIdent(kari)));
    // The employee row ties the role to a person, which is why the refusal further down can read
    // "Kari Nordmann" followed by the role in brackets.
    Sql(QStringLiteral("insert into Ansatt (An_ID, An_Navn, An_Bruker_ID) values ('KNO', 'Kari Nordmann', :B)"),
        {{QStringLiteral("B"), kari}});
    const auto kariLogsIn = [&] {
        ostrel::db::Open(annen, FParams);
        // The role cannot log in, so the connection is opened with the suite's parameters and then
        // changes role. The last argument, false, makes the change last for the session and not
        // just for one transaction.
        TDataSet::SelectValue(annen, QStringLiteral("select set_config('role', :R, false)"), {{QStringLiteral("R"), kari}});
    };
    // The guard runs however the test ends, and removes the connection before the role. The lock
    // object is declared after it and is therefore destroyed first, while its connection still
    // exists.
    const auto gone = qScopeGuard([&] {
        RemoveConnection(annen);
        DropTestRoles({kari});
    });
    Sql(QStringLiteral("update Ordre set Or_Lb_ID = 1, Or_Bb_ID = 2, Or_An_ID = 'KN' where Or_ID = 1"));
    kariLogsIn();
    // It is held by pointer so that the test can destroy it halfway, where her program dies.
    auto karisLaas = std::make_unique<ostrel::orders::TOrdreLaas>(annen);
    // The refusal carries the time the edit began, which varies from run to run. The tests
    // therefore compare the text before it and the text after it, and leave the time out.
    const auto laastAv = [](const QString& hvem) {
        return QStringLiteral("Ordre 1 er låst fordi %1 endrer den (siden ").arg(hvem);
    };
    const QString slutt = QStringLiteral("). Prøv igjen når endringen er lagret eller avbrutt.");

    // Kari edits order 1: "Endre" here is refused with her name.
    ASSERT_TRUE(karisLaas->Laas(1).Melding.isEmpty());
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    // The refused edit throws, and the data set must stay in browse, so that nothing can be typed
    // into an order someone else is changing.
    EXPECT_ANY_THROW(form->MainDataSet()->Edit());
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(Shown().startsWith(laastAv(QStringLiteral("Kari Nordmann (%1)").arg(kari))) && Shown().endsWith(slutt))
        << Shown().toStdString();

    // She saves: now it can be edited here, and she is refused in turn, for the edit, the
    // effectuation and the delete alike; other orders stay free to her.
    karisLaas->Frigi();
    (*Boxes)->Shown.clear();
    // This edit takes the lock for the window and holds it until the Post further down, so all the
    // refusals Kari meets in between come from it.
    form->MainDataSet()->Edit();
    ASSERT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit) << Shown().toStdString();
    const QString kariFaar = karisLaas->Laas(1).Melding;
    EXPECT_TRUE(kariFaar.startsWith(laastAv(FRole)) && kariFaar.endsWith(slutt)) << kariFaar.toStdString();
    // A refused delete takes nothing with it: what it clears first stays as it was.
    Sql(QStringLiteral("update Ordrelinje set Ol_Levert = 1 where Ol_ID = 1;"
                       "insert into OrdreAlias (Ora_Or_Id, Ora_System, Ora_Alias) values (1, 'WEB', 'W-9')"));
    const QString foerSletting = QStringLiteral("select (select Ol_Levert::int from Ordrelinje where Ol_ID = 1) || ' ' || "
                                                "(select count(*) from OrdreAlias where Ora_Or_Id = 1)");
    // The calls differ in type, so they are wrapped as functions and run through one check. Both
    // go straight to the database on Kari's connection without a TOrdreLaas, so the lock must be
    // respected by the writes themselves and not only by the edit button.
    for (const auto& [hva, skriv] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
             {"effectuate", [&] { ostrel::orders::EffektuerOrdre(annen, 1, false); }},
             {"delete", [&] { TDataSet::Exec(annen, QStringLiteral("select dbo.SlettOrdre(1)")); }}}) {
        try {
            skriv();
            // This line is reached only when the write was let through. The failure does not end
            // the test, so the other write is still tried.
            ADD_FAILURE() << hva << " went through";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(laastAv(FRole))) << hva << ": " << e.Message().toStdString();
        }
    }
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 1).toInt(), 0);
    EXPECT_EQ(Value(foerSletting).toString(), QStringLiteral("1 1"));
    // The lock counts for one order at a time: while order 1 is being edited here, order 2 can be
    // taken. It is released at once, so that she holds nothing when the next step begins.
    ASSERT_TRUE(karisLaas->Laas(2).Melding.isEmpty());
    karisLaas->Frigi();

    // Saved here: Kari may edit again; the same after a cancel.
    Type(Child<QLineEdit>(form, "DBEdit2"), QStringLiteral("Låst prøve"));
    form->MainDataSet()->Post();
    ASSERT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    // That she gets the lock shows that the Post gave it up. She must release it again, or the
    // next Edit here would be refused.
    ASSERT_TRUE(karisLaas->Laas(1).Melding.isEmpty());
    karisLaas->Frigi();
    form->MainDataSet()->Edit();
    form->MainDataSet()->Cancel();
    // This time she keeps the lock, because the next step needs her to be holding it when her
    // session ends.
    ASSERT_TRUE(karisLaas->Laas(1).Melding.isEmpty());

    // Her program dies while she edits: the lock goes with her session.
    karisLaas.reset();
    // With the connection gone the server ends her session and drops its locks. That happens on
    // the server's side and may come a moment after this call returns, hence the wait below.
    RemoveConnection(annen);
    QElapsedTimer waited;
    waited.start();
    // For a lock with two keys pg_locks shows the first as classid and the second as objid, so
    // this looks for the lock of order 1. The wait ends after ten seconds at the latest; if the
    // lock is still there, the Edit that follows reports it.
    while (Value(QStringLiteral("select exists (select 1 from pg_locks where locktype = 'advisory' "
                                "and classid = dbo.OrdreLaasKlasse()::oid and objid = 1)"))
               .toBool() &&
           waited.elapsed() < 10000)
        QThread::msleep(20);
    (*Boxes)->Shown.clear();
    form->MainDataSet()->Edit();
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit) << Shown().toStdString();
    // The window goes back to browse with the status it read earlier, so that the update below
    // happens behind its back.
    form->MainDataSet()->Cancel();

    // Effectuated by someone else since it was read: the edit is refused on the status as it is now.
    Sql(QStringLiteral("update Ordre set Or_Status = 4 where Or_ID = 1"));
    (*Boxes)->Shown.clear();
    // The window still holds the old status, so the refusal must come from a fresh look at the
    // database. The label and the button text checked next show that the window has taken over the
    // new status too.
    EXPECT_ANY_THROW(form->MainDataSet()->Edit());
    EXPECT_EQ(Shown(), QStringLiteral("Ordren kan ikke endres, fordi den er effektuert."));
    EXPECT_TRUE(Child<QLabel>(form, "DBText1")->text().contains(QStringLiteral("Effektuert")));
    EXPECT_EQ(Child<QPushButton>(form, "EffektuerBtn")->text(), QStringLiteral("Opphev"));
}

// A saved line changes the weight of the order: its freight follows at once, unless it is
// entered by hand.
TEST_F(OrdreFormTest, TheFreightFollowsASavedLine)
{
    // The freight starts at 99, a value neither case expects. So 249 proves a new calculation, and
    // the 10 set for order 2011 proves that a freight entered by hand was kept.
    Sql(QStringLiteral("update Ordre set Or_Lb_ID = 1, Or_Porto = 99 where Or_ID in (1, 2011);"
                       "update Ordre set Or_OverstyrPorto = 1, Or_Porto = 10 where Or_ID = 2011;"
                       "insert into VareDimensjoner (Vd_Va_ID, Vd_BruttoVekt) values ('100002', 3000)"));
    const struct {
        int orId;
        const char* porto;
    } cases[] = {{1, "249"}, {2011, "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orId);
        TOrdreForm* form = LocateOrder(c.orId);
        ASSERT_TRUE(form);
        Child<QTabWidget>(form, "pcOrdre")->setCurrentWidget(Child<QWidget>(form, "tsVektOgMaal"));
        form->model->Ordrelinje->Append();
        form->model->Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->SetValue(QStringLiteral("100002")); // saved at once
        // Setting the article has already saved the line and ended the insert, so the quantity
        // needs an edit of its own.
        form->model->Ordrelinje->Edit();
        form->model->Ordrelinje->FieldByName(QStringLiteral("Ol_Bestilt"))->SetValue(2); // 6 kg: above the 5 kg rate
        form->model->Ordrelinje->CheckBrowseMode();
        ASSERT_EQ(form->model->Ordrelinje->State(), TDataSetState::dsBrowse) << Shown().toStdString();
        // The freight is checked in the database and then in the window's own record, since a
        // change made only in the database would leave the window showing the old amount.
        EXPECT_EQ(OrderValue(QStringLiteral("Or_Porto::float8"), c.orId).toString().toStdString(), c.porto);
        EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_Porto"))->AsString().toStdString(), c.porto);
        if (c.orId == 1) { // its other lines weigh nothing
            EXPECT_TRUE(Child<QLabel>(form, "cxDBLabel2")->text().startsWith(QLatin1Char('6')))
                << "the gross weight shown: " << Child<QLabel>(form, "cxDBLabel2")->text().toStdString();
        }
        // Bringing the order up to date after the save must not move the line grid to another
        // line.
        EXPECT_EQ(form->model->Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString(), QStringLiteral("100002"))
            << "the saved line stays current";
    }
}

// The stock panel beside the lines shows the current line's article in the order's
// from-warehouse, follows the current line, and the from-warehouse.
TEST_F(OrdreFormTest, TheStockPanelFollowsTheCurrentLineAndTheFromWarehouse)
{
    // The stock rows may already exist in the demo shop, so the insert overwrites them on
    // conflict. Article 100001 gets different stock in warehouses 1000 and 1001, and article
    // 100010 another figure again, so each number names the row it came from.
    Sql(QStringLiteral(R"(
        update Ordre set Or_Fra_Ik_Ku_ID = 1000, Or_Lb_ID = 1, Or_Bb_ID = 2, Or_An_ID = 'KN' where Or_ID = 1;
        insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall, Bh_I_Ordre, Bh_VisningslagerAntall, Bh_Blokkert)
          values ('100001', 1000, 40, 6, 1, 2), ('100010', 1000, 7, 0, 0, 0), ('100001', 1001, 12, 0, 0, 0)
          on conflict (Bh_Va_Id, Bh_Ik_Ku_Id) do update set Bh_Antall = excluded.Bh_Antall, Bh_I_Ordre = excluded.Bh_I_Ordre,
            Bh_VisningslagerAntall = excluded.Bh_VisningslagerAntall, Bh_Blokkert = excluded.Bh_Blokkert;
        insert into Bestilling (Be_ID, Be_Status, Be_Ik_Ku_Id) values (9001, 1, 1000);
        insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Levert, Bl_ForventetInnDato)
          values (9001, 9001, '100001', 10, 4, '2027-02-03');)"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    // Settle runs before each read, so the label is looked at after the panel has had time to
    // follow the change.
    const auto vist = [&](const char* kolonne) {
        Settle();
        return Child<QLabel>(form, (QByteArray("dbtVareInfo_") + kolonne).constData())->text().toStdString();
    };
    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_Va_ID"), QStringLiteral("100001")));
    // 40 in stock, 6 in orders, 1 in the showroom, 2 blocked; order 1 holds 4 of it.
    EXPECT_EQ(vist("bh_antall"), "40");
    EXPECT_EQ(vist("Disponibelt"), "33");
    // The purchase order has 10 ordered and 4 received, so 6 are still to come.
    EXPECT_EQ(vist("AntIBestilling"), "6");
    EXPECT_EQ(vist("ForventetInnDato"), "03.02.2027");
    // Bh_I_Ordre says 6, but that is a stored count. This figure is the 4 on the order's own line,
    // so the two may differ.
    EXPECT_EQ(vist("FaktiskIOrdre"), "4");
    EXPECT_EQ(vist("FaktiskDisponibelt"), "34");
    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_Va_ID"), QStringLiteral("100010")));
    EXPECT_EQ(vist("bh_antall"), "7");
    // The purchase order set up above has no line for this article, so the date of the article
    // before must be cleared and not left standing.
    EXPECT_EQ(vist("ForventetInnDato"), "");

    ASSERT_TRUE(form->model->Ordrelinje->Locate(QStringLiteral("Ol_Va_ID"), QStringLiteral("100001")));
    // Choosing the warehouse only edits the order. The panel must follow the choice at once, while
    // the quantity in orders still counts the saved orders and so shows 0 for the new warehouse.
    Choose(Child<QComboBox>(form, "dbcbOr_Fra_Ik_Ku_ID"), 1001);
    EXPECT_EQ(vist("bh_antall"), "12");
    EXPECT_EQ(vist("FaktiskIOrdre"), "0") << "order 1 is not saved from there yet";
    form->model->Ordre->Cancel();

    // Turning the check box off empties the panel.
    Child<QCheckBox>(form, "VisBildeCheckBox")->setChecked(false);
    EXPECT_EQ(vist("bh_antall"), "");
}

// In_Autostore_Ik_Ku_Id names the automated warehouse. The window must refuse it as
// from-warehouse, and show the warehouse's own columns only where they apply: the order that goes
// to it gets the count and picked columns, an ordinary order does not.
TEST_F(OrdreFormTest, TheAutomatedWarehouseIsNoFromWarehouse)
{
    Sql(QStringLiteral("update Innstillinger set In_Autostore_Ik_Ku_Id = 1001"));
    // The user connects again after the change of the settings, so that the new session works with
    // them, and the window is then found anew.
    ConnectAs({});
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    (*Boxes)->Shown.clear();
    Choose(Child<QComboBox>(form, "dbcbOr_Fra_Ik_Ku_ID"), 1001);
    EXPECT_EQ(Shown(), QStringLiteral("Du har ikke lov å velge Autostore som fra-lager"));
    form->model->Ordre->Cancel();

    // The warehouse's columns: its counts for an order it fills, what it has picked of each line.
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Vu_ID, Or_Fra_Ik_Ku_ID, Or_Til_Ik_Ku_ID) values (8, 1000, 'NOK', 1000, 1001);"
                       "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Plukket) values (800, 8, '100001', 5, 2)"));
    // Order 1 has nothing to do with the automated warehouse, while order 8 goes to it, since its
    // Or_Til_Ik_Ku_ID is 1001. AutoLevert is expected on both, so it has no column in the table.
    const struct {
        int orId;
        bool tilAutoPlukk, plukket;
    } cases[] = {{1, false, false}, {8, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orId);
        form = LocateOrder(c.orId);
        ASSERT_TRUE(form);
        const auto synlig = [form](const char* felt) { return form->model->Ordrelinje->FieldByName(QString::fromLatin1(felt))->Visible; };
        EXPECT_EQ(synlig("TilAutoPlukk"), c.tilAutoPlukk);
        EXPECT_TRUE(synlig("AutoLevert"));
        EXPECT_EQ(synlig("Ol_Plukket"), c.plukket);
    }
    // The window still shows order 8 from the last case, with its single line current: 5 ordered
    // and 2 picked, which leaves a rest of 3 although nothing is delivered.
    EXPECT_EQ(form->model->Ordrelinje->FieldByName(QStringLiteral("Ol_Plukket"))->DisplayLabel, QStringLiteral("Plukket"));
    EXPECT_EQ(form->model->Ordrelinje->FieldByName(QStringLiteral("Ol_Rest"))->AsString(), QStringLiteral("3"))
        << "a replenishment order's rest is what is not picked yet";
}

// The warehouse-management system keeps an order it works on to its from-warehouse.
TEST_F(OrdreFormTest, TheWarehouseManagementSystemKeepsTheFromWarehouse)
{
    Sql(QStringLiteral("update Ordre set Or_Fra_Ik_Ku_ID = 1000, Or_Lb_ID = 1, Or_Bb_ID = 2, Or_An_ID = 'KN' where Or_ID = 1;"
                       "insert into wms_WarehouseSettings (Ws_Ik_Ku_Id) values (1000)"));
    // The cases run in order on the same data. Each one first removes or ends what blocked the one
    // before, so that only its own reason can answer. The last has no reason left and really moves
    // the order to 1001, so it has to stay last.
    const struct {
        const char* name;
        const char* sql;
        const char* nekt;
    } cases[] = {
        {"on a pick wave", "insert into wms_PickWaveLine (Pwl_Or_Id) values (1)",
         "Du kan ikke endre \"Fra lager\" fordi ordren allerede er med på en plukkbølge i WMS"},
        {"in an open mission", "delete from wms_PickWaveLine; insert into wms_Mission (Mi_Or_Id) values (1)",
         "Du kan ikke endre \"Fra lager\" fordi ordren allerede er med i et oppdrag i WMS"},
        {"picked lines", "update wms_Mission set Mi_EndedDate = localtimestamp; update Ordrelinje set Ol_Levert = 1 where Ol_ID = 1",
         "Du kan ikke endre \"Fra lager\" fordi det er et WMS lager og ordren allerede har plukkede ordrelinjer"},
        {"nothing picked", "update Ordrelinje set Ol_Levert = 0 where Ol_ID = 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sql(QString::fromUtf8(c.sql));
        TOrdreForm* form = LocateOrder(1);
        ASSERT_TRUE(form);
        // The SQL of the case changes the tables behind the window, so the order is read again
        // before the warehouse is changed.
        form->model->Ordre->Refresh();
        Choose(Child<QComboBox>(form, "dbcbOr_Fra_Ik_Ku_ID"), 1001);
        (*Boxes)->Shown.clear();
        // A refused Post may throw, and the last case should not. The result is judged by the
        // message box and the stored warehouse, so what is thrown does not matter here.
        try {
            form->MainDataSet()->Post();
        } catch (...) {
        }
        EXPECT_EQ(Shown(), QString::fromUtf8(c.nekt));
        // An empty text begins with the terminating zero, which counts as false. So the case
        // without a refusal expects 1001 and the others expect the order to have stayed at 1000.
        EXPECT_EQ(OrderValue(QStringLiteral("Or_Fra_Ik_Ku_ID"), 1).toInt(), *c.nekt ? 1000 : 1001);
        // After a refusal the order is still being edited. Without the cancel the next case would
        // begin in the middle of this change.
        if (form->model->Ordre->State() != TDataSetState::dsBrowse)
            form->model->Ordre->Cancel();
    }
}

// A pack-quantity installation: the article the from-warehouse cannot deliver is put on an
// order from the main warehouse through "Varen kan ikke leveres fra valgt lager".
TEST_F(OrdreFormTest, AnArticleTheWarehouseCannotDeliverIsPutOnAnOrderFromAnother)
{
    // The from-warehouse 10001 is new and is given no stock of the article, while warehouse 1000
    // gets 30. That makes 1000 the single warehouse the dialog can offer.
    Sql(QStringLiteral(R"(
        update Innstillinger set In_Firmanavn = 'Fennik Engros AS';
        insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Butikknavn) values (10001, 3, 'Sentrallager');
        update Ordre set Or_Fra_Ik_Ku_ID = 10001 where Or_ID = 1;
        update Vare set Va_MaksLager = 2, Va_AntPrEnhet = 6 where Va_ID = '100010';
        insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('100010', 1000, 30)
          on conflict (Bh_Va_Id, Bh_Ik_Ku_Id) do update set Bh_Antall = 30;)"));
    ConnectAs({}); // the company name is read at the login
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    for (const char* felt : {"Va_AntPrEnhet", "Ol_PlukketAv"})
        EXPECT_TRUE(form->model->Ordrelinje->FieldByName(QString::fromLatin1(felt))->Visible) << felt;
    bool vist = false;
    // The handler must be in place before the article is set, because that call does not return
    // until the dialog is closed. The flag vist is checked afterwards, since a dialog that never
    // came would otherwise skip all these checks in silence.
    WhenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<TfrmLeggVarePaaAnnenOrdre*>(modal);
        ASSERT_TRUE(dlg);
        vist = true;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Varen kan ikke leveres fra valgt lager"));
        EXPECT_EQ(dlg->stVa_Id->text(), QStringLiteral("100010"));
        // The quantity proposed, 12, matches Va_MaksLager 2 times Va_AntPrEnhet 6 from the article
        // set up above.
        EXPECT_EQ(dlg->dxmeAntall->text(), QStringLiteral("12"));
        ASSERT_EQ(dlg->qryValidFromStock->RecordCount(), 1);
        EXPECT_EQ(dlg->qryValidFromStock->FieldByName(QStringLiteral("ik_ku_id"))->AsInteger(), 1000);
        EXPECT_TRUE(dlg->btnOK->isEnabled());
        // Text that is no number gives a message and keeps the dialog open. Then 12,5 with a
        // decimal comma is accepted, and it must be found as 12.5 on the other order.
        dlg->dxmeAntall->setText(QStringLiteral("tolv"));
        dlg->btnOK->click();
        EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Tast inn et gyldig antall"));
        EXPECT_TRUE(dlg->isVisible()) << "the dialog stays open";
        dlg->dxmeAntall->setText(QStringLiteral("12,5"));
        dlg->btnOK->click();
    });
    (*Boxes)->Shown.clear();
    const int linjer = form->model->Ordrelinje->RecordCount();
    form->model->Ordrelinje->Append();
    // Moving the article to another order gives up the line being added here, which may reach the
    // caller as EAbort. That is the expected way out, so it is swallowed; any other exception
    // fails the test.
    try {
        form->model->Ordrelinje->FieldByName(QStringLiteral("Ol_Va_ID"))->SetValue(QStringLiteral("100010"));
    } catch (const EAbort&) {
    }
    EXPECT_TRUE(vist);
    EXPECT_EQ(form->model->Ordrelinje->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(form->model->Ordrelinje->RecordCount(), linjer) << "the line went to the other order";
    // The query looks for the article on an open order other than order 1, for customer 10002. The
    // result reads: from warehouse 1000, customer 10002, quantity 12.5, price 620.
    EXPECT_EQ(Value(QStringLiteral("select o.Or_Fra_Ik_Ku_ID || ' ' || o.Or_Ku_ID || ' ' || l.Ol_Bestilt::float8 || ' ' || "
                                   "l.Ol_Pris::float8 from Ordrelinje l join Ordre o on o.Or_ID = l.Ol_Or_ID "
                                   "where l.Ol_Va_ID = '100010' and o.Or_ID <> 1 and o.Or_Status = 0 and o.Or_Ku_ID = 10002"))
                  .toString(),
              QStringLiteral("1000 10002 12.5 620"));
}

// Counts the times an order window asks the search catalogue to show its orders again.
struct TTellendeHovedvindu : IMainServices {
    // The counter goes up with each RefreshOrdreSearch; the remaining services do nothing, so only
    // the calls to refresh the catalogue leave a trace.
    int Oppfrisket = 0;
    void UpdateProgress(bool&, double) override {}
    void VareSearch(QWidget*, const QString&) override {}
    void KundeSearch(QWidget*) override {}
    void OrdreSearch(QWidget*) override {}
    TLoginFacts LoginFacts() const override { return TLoginFacts{}; }
    void RefreshOrdreSearch() override { ++Oppfrisket; }
};

// The same window is opened first as an ordinary installation and then under the company name that
// turns the delivery details on. From there the details must live and die with their order: an
// edit of them is an edit of the order, and they are saved, refused, cancelled and deleted
// together with it.
TEST_F(OrdreFormTest, HalvmarkKeepsTheDeliveryDetailsOnTheRecordPageAndSavesThemWithTheOrder)
{
    Sql(QStringLiteral("update Ordre set Or_Lb_ID = 1, Or_Bb_ID = 2, Or_An_ID = 'KN' where Or_ID = 1"));
    const auto hovedvindu = std::make_shared<TTellendeHovedvindu>();
    TApplicationContext::Instance().SetMainServices(hovedvindu);
    // The services sit in an object shared by the whole program, so they are taken out again on
    // each way out, and later tests do not meet this counter.
    const auto uten = qScopeGuard([] { TApplicationContext::Instance().SetMainServices(nullptr); });
    // Elsewhere the page stays hidden, nothing reads the details and a save leaves the
    // search catalogue alone.
    TOrdreForm* annen = LocateOrder(1);
    ASSERT_TRUE(annen);
    Type(Child<QLineEdit>(annen, "DBEdit2"), QStringLiteral("Ref. 1"));
    annen->MainDataSet()->Post();
    ASSERT_EQ(annen->model->Ordre->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    EXPECT_EQ(hovedvindu->Oppfrisket, 0);
    auto* sider = Child<QTabWidget>(annen, "pcOrdre");
    EXPECT_FALSE(sider->isTabVisible(sider->indexOf(Child<QWidget>(annen, "tsLevering"))));
    EXPECT_TRUE(sider->isTabVisible(sider->indexOf(Child<QWidget>(annen, "tsFlereDetaljer"))));
    // Being hidden is not enough: the details' data set must not even be opened where the page is
    // not used.
    EXPECT_FALSE(annen->model->OrdreLevering->Active());

    Sql(QStringLiteral("update Innstillinger set In_Firmanavn = 'Halvmark Selskapsmat AS';"
                       "insert into Prosjekt (Pkt_ID, Pkt_Navn) values (7, 'Julebord')"));
    ConnectAs({}); // the company name is read at the login
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    Settle();
    sider = Child<QTabWidget>(form, "pcOrdre");
    auto* detaljer = Child<QGroupBox>(form, "gbLeveringsdetaljer");
    QWidget* ordreside = Child<QWidget>(form, "tsOrdre");
    // The group box is moved from the delivery page to the order page, which is why the delivery
    // page itself can be hidden below.
    EXPECT_EQ(detaljer->parentWidget(), ordreside);
    for (const char* side : {"tsLevering", "tsFlereDetaljer"})
        EXPECT_FALSE(sider->isTabVisible(sider->indexOf(Child<QWidget>(form, side)))) << side;
    // Under the order box, from the left edge to the order box's right edge.
    const QRect ordreboks = Child<QGroupBox>(form, "GroupBox3")->geometry();
    EXPECT_GT(detaljer->geometry().top(), ordreboks.bottom());
    EXPECT_EQ(detaljer->geometry().left(), Child<QGroupBox>(form, "gbKunde")->geometry().left());
    EXPECT_EQ(detaljer->geometry().right(), ordreboks.right());
    EXPECT_LT(Child<QGroupBox>(form, "GroupBox4")->geometry().top(), ordreboks.bottom()) << "beside the order box";
    EXPECT_GE(sider->height(), 350);
    EXPECT_EQ(Child<QComboBox>(form, "cxDBLookupComboBox1")->parentWidget(), detaljer);
    const struct {
        const char* label;
        const char* tekst;
    } tekster[] = {{"lblOrdre37", "Arbeidsliste"}, {"lblOd_Leveringssted", "Merknader"}, {"lblOd_Fritekst1", "Formål"},
                   {"lblOd_Fritekst2", "Gjesteliste"}};
    for (const auto& t : tekster)
        EXPECT_EQ(Child<QLabel>(form, t.label)->text(), QString::fromUtf8(t.tekst)) << t.label;

    // An approval needs the work list; the details are written with the order, or not at all.
    Child<QPlainTextEdit>(form, "dbOd_Leveringssted")->setPlainText(QStringLiteral("Festsalen, 2. etasje"));
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit) << "a change of the details is a change of the order";
    Type(Child<QLineEdit>(form, "dbOd_Navn"), QStringLiteral("Kari Nordmann"));
    Child<QDateTimeEdit>(form, "dbOd_TidStart")->setDateTime(QDateTime(QDate(2026, 12, 20), QTime(18, 0)));
    Type(Child<QLineEdit>(form, "dbOd_AntallGjester"), QStringLiteral("40"));
    Choose(Child<QComboBox>(form, "cbOd_Status"), 1);
    // A refused Post throws; its text is returned for comparison, and an empty string means the
    // order was saved.
    const auto lagreFeil = [form] {
        try {
            form->MainDataSet()->Post();
        } catch (const std::exception& e) {
            return ExceptionMessage(e);
        }
        return QString();
    };
    EXPECT_EQ(lagreFeil(), QStringLiteral("Du kan ikke godkjenne en ordre uten at den tilhører en arbeidsliste"));
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    // In SQL a null in any part makes the joined text null, so the work list is replaced by 0 when
    // the order has none. With no row for the order the result is null as well, which is how the
    // next check sees that nothing was written.
    const QString lagret = QStringLiteral("select Od_Leveringssted || '|' || Od_Navn || '|' || Od_Status || '|' || "
                                          "Od_AntallGjester || '|' || to_char(Od_TidStart, 'DD.MM.YYYY HH24:MI') || '|' || "
                                          "coalesce(o.Or_Pkt_ID, 0) from Ordrelevering join Ordre o on o.Or_ID = Od_Or_ID "
                                          "where Od_Or_ID = 1");
    EXPECT_TRUE(Value(lagret).isNull());
    // Project 7 is the work list that was lacking, so the same approval now passes and the 7
    // appears last in the stored text.
    Choose(Child<QComboBox>(form, "cxDBLookupComboBox1"), 7);
    form->MainDataSet()->Post();
    ASSERT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    EXPECT_EQ(Value(lagret).toString(), QStringLiteral("Festsalen, 2. etasje|Kari Nordmann|1|40|20.12.2026 18:00|7"));
    // Exactly one refresh: the Post that was refused must not have asked for one.
    EXPECT_EQ(hovedvindu->Oppfrisket, 1) << "the search catalogue shows the order as saved";

    // A cancel drops a change of the details; the page change keeps them shown.
    Type(Child<QLineEdit>(form, "dbOd_Navn"), QStringLiteral("Ola Nordmann"));
    // The cancel has to reach the details' data set as well. The database keeps Kari Nordmann, and
    // the field goes back to her from the typed Ola Nordmann.
    form->MainDataSet()->Cancel();
    EXPECT_EQ(Value(lagret).toString(), QStringLiteral("Festsalen, 2. etasje|Kari Nordmann|1|40|20.12.2026 18:00|7"));
    EXPECT_EQ(Child<QLineEdit>(form, "dbOd_Navn")->text(), QStringLiteral("Kari Nordmann"));
    sider->setCurrentWidget(Child<QWidget>(form, "tsVektOgMaal"));
    sider->setCurrentWidget(ordreside);
    EXPECT_EQ(Child<QLineEdit>(form, "dbOd_Navn")->text(), QStringLiteral("Kari Nordmann"));

    // A new order shows no details of the one before; its details save the order first.
    form->MainDataSet()->Insert();
    EXPECT_TRUE(Child<QLineEdit>(form, "dbOd_Navn")->text().isEmpty());
    // The number is there as soon as the order is inserted and before it is saved. It is kept here
    // to find the order and its details later on.
    const int orId = form->model->Ordre->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
    Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QStringLiteral("10002"));
    // The customer's terms are not taken over here.
    EXPECT_EQ(Child<QComboBox>(form, "DBLookupComboBox4")->currentData(), QVariant());
    // Nothing came along with the customer, so these three are chosen by hand before the details
    // are touched, since touching them saves the order.
    Choose(Child<QComboBox>(form, "DBLookupComboBox4"), 2);
    Choose(Child<QComboBox>(form, "DBLookupComboBox5"), 1);
    Choose(Child<QComboBox>(form, "DBLookupComboBox2"), QStringLiteral("KN"));
    // The details need a stored order to point to. The first change therefore saves the order,
    // opens it for editing again and begins a new details row that carries its number.
    Type(Child<QLineEdit>(form, "dbOd_Navn"), QStringLiteral("Per Hansen"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Ku_ID"), orId).toInt(), 10002) << "the order was saved first";
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    EXPECT_EQ(form->model->OrdreLevering->State(), TDataSetState::dsInsert);
    EXPECT_EQ(form->model->OrdreLevering->FieldByName(QStringLiteral("Od_Or_ID"))->AsInteger(), orId);
    EXPECT_EQ(Child<QComboBox>(form, "cbOd_Status")->currentText(), QStringLiteral("Registrert"));
    // The order itself is already stored, but the details still lack the delivery place. The save
    // is refused and both stay open, so that the user can fill it in.
    EXPECT_EQ(lagreFeil(), QStringLiteral("Feltet 'Leveringssted' må fylles ut"));
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    Child<QPlainTextEdit>(form, "dbOd_Leveringssted")->setPlainText(QStringLiteral("Kantina"));
    Child<QDateTimeEdit>(form, "dbOd_TidStart")->setDateTime(QDateTime(QDate(2026, 12, 21), QTime(11, 30)));
    // Closing the window saves the pending edit without asking.
    (*Boxes)->Shown.clear();
    // The pending edit must be saved by the close itself; the empty list of boxes below shows that
    // no question was asked and no error reported.
    form->MDIContainer()->CloseWindow();
    Settle();
    EXPECT_TRUE((*Boxes)->Shown.isEmpty()) << Shown().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select Od_Navn || '|' || Od_Leveringssted || '|' || Od_Status from Ordrelevering "
                                   "where Od_Or_ID = :Or"),
                    {{QStringLiteral("Or"), orId}})
                  .toString(),
              QStringLiteral("Per Hansen|Kantina|0"));
    // The details go with their order.
    form = LocateOrder(orId);
    ASSERT_TRUE(form);
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The delete asks first, and the answer prepared above says yes. Both the details row and the
    // order must be gone afterwards.
    form->MainDataSet()->Delete();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelevering where Od_Or_ID = :Or"), {{QStringLiteral("Or"), orId}}).toInt(), 0);
    EXPECT_EQ(OrderValue(QStringLiteral("count(*)"), orId).toInt(), 0);
}

// The counts belong to orders of the type with code 'K'. Choosing another type hides their columns
// at once, but the rows are deleted only when the order is saved, so a cancel must bring the
// columns back with the counts intact.
TEST_F(OrdreFormTest, ACommissionOrderShowsItsCountsAndLosesThemWhenItBecomesAnotherType)
{
    Sql(QStringLiteral("insert into Ordretype (Ort_ID, Ort_Navn, Ort_Kode) values (6, 'Kommisjon', 'K');"
                       "update Ordre set Or_Ordretype = 6, Or_Lb_ID = 1, Or_Bb_ID = 2, Or_An_ID = 'KN' where Or_ID = 1;"
                       "insert into OrdrelinjeKommisjon (Olk_Ol_Id, Olk_Opptalt, Olk_Solgt, Olk_Retur) values (1, 4, 3, 1), (2, 1, 1, 0);"
                       "insert into OrdreKSD (Oksd_Or_Id, Oksd_InsDato, Oksd_InsBruker) values (1, '2026-12-03 14:00', 'kari')"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    const auto kolonne = [form](const char* felt) { return form->model->Ordrelinje->FieldByName(QString::fromLatin1(felt)); };
    // What the line grid shows of a field.
    const auto iGriden = [form](const char* felt) {
        // A field without a column in the grid counts as not shown, so the pointer is tested
        // before the column is asked.
        const TGridColumn* c = Child<TGridView>(form, "viewOrdrelinje")->ColumnByFieldName(QString::fromLatin1(felt));
        return c && c->Visible();
    };
    for (const char* skjult : {"Ol_ID", "Or_Or_Id", "P_InfoIntern", "Va_AntPrEnhet", "Ol_PlukketAv", "Ol_Data", "Va_le_Id"})
        EXPECT_FALSE(iGriden(skjult)) << skjult;
    // One column that must be shown guards the list above, which would also pass if no column were
    // ever found.
    EXPECT_TRUE(iGriden("Ol_Va_ID"));
    for (const auto& [felt, tekst] : {std::pair{"Olk_Opptalt", "Opptalt"}, std::pair{"Olk_Solgt", "Solgt"}, std::pair{"Olk_Retur", "Retur"}}) {
        EXPECT_TRUE(kolonne(felt)->Visible) << felt;
        EXPECT_TRUE(iGriden(felt)) << felt;
        EXPECT_EQ(kolonne(felt)->DisplayLabel, QString::fromLatin1(tekst));
    }
    // Pack quantities and pickers belong to the pack-quantity installations.
    EXPECT_FALSE(kolonne("Va_AntPrEnhet")->Visible);
    EXPECT_FALSE(kolonne("Ol_PlukketAv")->Visible);
    // The customs text shows the date as its first eight characters.
    EXPECT_EQ(Child<QLabel>(form, "DBText11")->text(), QStringLiteral("Fortollet 03.12.26 av kari"));

    const QString tellinger = QStringLiteral("select count(*) from OrdrelinjeKommisjon where Olk_Ol_Id in (1, 2)");
    Choose(Child<QComboBox>(form, "cbOrdretype"), 1);
    EXPECT_FALSE(kolonne("Olk_Opptalt")->Visible);
    EXPECT_FALSE(iGriden("Olk_Opptalt"));
    form->MainDataSet()->Cancel();
    EXPECT_TRUE(kolonne("Olk_Opptalt")->Visible);
    EXPECT_TRUE(iGriden("Olk_Opptalt"));
    // Until the Post the change of type lives in the window alone, so both rows are still there
    // after the cancel.
    EXPECT_EQ(Value(tellinger).toInt(), 2) << "a cancelled change keeps them";
    Choose(Child<QComboBox>(form, "cbOrdretype"), 1);
    form->MainDataSet()->Post();
    ASSERT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << Shown().toStdString();
    EXPECT_EQ(Value(tellinger).toInt(), 0);
    EXPECT_FALSE(kolonne("Olk_Opptalt")->Visible);
    // A change between other types leaves the counts alone.
    Sql(QStringLiteral("insert into OrdrelinjeKommisjon (Olk_Ol_Id, Olk_Opptalt) values (1, 2)"));
    // The order is no longer a commission order when the type goes from 1 to 2. The row put in by
    // hand survives, so it is leaving the commission type that deletes the counts, and not every
    // change of type.
    Choose(Child<QComboBox>(form, "cbOrdretype"), 2);
    form->MainDataSet()->Post();
    EXPECT_EQ(Value(tellinger).toInt(), 1);
}

// The menu item for arranging the columns follows the roles of the user who is connected. The test
// reads it as a plain user, connects again as an administrator and finds the window anew, since
// the visibility is checked for each login.
TEST_F(OrdreFormTest, OnlyAdministratorsArrangeTheLineGridsColumns)
{
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->Lines->pmiTilpassKolonner->isVisible());
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    form = LocateOrder(1);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->Lines->pmiTilpassKolonner->isVisible());
    bool vist = false;
    // Closing the dialog lets the trigger below return; the flag shows that a dialog really was
    // opened.
    WhenModal([&vist](QWidget* modal) {
        vist = true;
        modal->close();
    });
    form->Lines->pmiTilpassKolonner->trigger();
    EXPECT_TRUE(vist);
}

// The customer number field takes a row dragged from another grid if the row is a customer. The
// drop counts as an edit of the order: the number, the stored field and the customer's name must
// all follow.
TEST_F(OrdreFormTest, ACustomerDraggedFromAGridIsDroppedOnTheCustomerNumber)
{
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    auto* kundenr = Child<QLineEdit>(form, "Or_Ku_IdEdit");
    // The drop is played by sending the events straight to the field. As in a real drag, the drop
    // comes only if the field accepted the drag when it entered. The events merely point to the
    // mime data, so it has to live until both are handled. The result tells whether the field
    // accepted.
    const auto slipp = [kundenr](TGridView* kilde) {
        std::unique_ptr<QMimeData> rader(TGridView::RowsMimeData(kilde));
        QDragEnterEvent inn(kundenr->rect().center(), Qt::CopyAction, rader.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(kundenr, &inn);
        if (!inn.isAccepted())
            return false;
        QDropEvent slipp(kundenr->rect().center(), Qt::CopyAction, rader.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(kundenr, &slipp);
        return true;
    };
    TSourceGrid varer(QStringLiteral("select Va_ID, Va_Navn from Vare where Va_ID = '100001'"));
    // The article rows carry no customer number, so the drag is turned away when it enters and no
    // drop is sent.
    EXPECT_FALSE(slipp(varer.View)) << "articles are no customers";
    TSourceGrid kunder(QStringLiteral("select Ku_ID, Ku_Navn from Kunde where Ku_ID = 10003"));
    ASSERT_TRUE(slipp(kunder.View));
    EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsEdit);
    EXPECT_EQ(form->model->Ordre->FieldByName(QStringLiteral("Or_Ku_ID"))->AsInteger(), 10003);
    EXPECT_EQ(kundenr->text(), QStringLiteral("10003"));
    // The name is compared with the database, so it must have been looked up for the dropped
    // customer and not left from the one before.
    EXPECT_EQ(Child<QLabel>(form, "dbKu_Navn")->text(),
              Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 10003")).toString());
}

// The two articles on the order are put in different seasons, so grouping must give two headings.
// The menu item works as a switch: the first trigger groups by the season column, the second
// removes the grouping.
TEST_F(OrdreFormTest, TheLinesAreGroupedByTheirArticlesSeasonOnRequest)
{
    Sql(QStringLiteral("update Vare set Va_Ses_Id = 1 where Va_ID = '100001'; update Vare set Va_Ses_Id = 2 where Va_ID = '100010'"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    TGridView* view = Child<TGridView>(form, "viewOrdrelinje");
    TGridColumn* sesong = view->ColumnByFieldName(QStringLiteral("Sesong"));
    ASSERT_TRUE(sesong);
    form->Lines->pmiGrupperSesong->trigger();
    EXPECT_EQ(view->GroupColumns(), QList<TGridColumn*>{sesong});
    QStringList grupper;
    // Headings and lines share the rows of the view. GroupLevel is negative for an ordinary line,
    // so only the headings are collected.
    for (int row = 0; row < view->model()->rowCount(); ++row)
        if (view->GroupLevel(row) >= 0)
            grupper << view->model()->index(row, 0).data().toString();
    EXPECT_EQ(grupper.size(), 2) << grupper.join(QLatin1Char('|')).toStdString();
    form->Lines->pmiGrupperSesong->trigger();
    EXPECT_TRUE(view->GroupColumns().isEmpty());
}

// Effectuating stops at a list of lines that could still be delivered. The test saves that list to
// a file from inside the dialog and then chooses to change the order first, which must leave its
// status alone.
TEST_F(OrdreFormTest, EffectuationListsTheLinesTheStockCouldDeliverAndTheListCanBeSaved)
{
    // The lines already on the order are marked as fully delivered, so only the new line, 2
    // ordered with 30 in stock, can appear in the list.
    Sql(QStringLiteral(R"(
        update Ordre set Or_Fra_Ik_Ku_ID = 1000 where Or_ID = 1;
        update Ordrelinje set Ol_Levert = Ol_Bestilt where Ol_Or_ID = 1;
        insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert) values (1, '100010', 'Lagervare', 2, 0);
        insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('100010', 1000, 30)
          on conflict (Bh_Va_Id, Bh_Ik_Ku_Id) do update set Bh_Antall = 30;)"));
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    // The directory is deleted with its contents when the object goes out of scope, so the saved
    // file leaves nothing behind.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("leverbare.txt"));
    bool vist = false;
    WhenModal([&](QWidget* modal) {
        auto* dlg = qobject_cast<TfrmCanBeDelivered*>(modal);
        ASSERT_TRUE(dlg);
        vist = true;
        ASSERT_EQ(dlg->qryCanBeDelivered->RecordCount(), 1);
        EXPECT_EQ(dlg->qryCanBeDelivered->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString(), QStringLiteral("100010"));
        EXPECT_EQ(dlg->viewLinjer->PopupMenu(), dlg->pmLinjer);
        EXPECT_EQ(dlg->pmiExcel->text(), QStringLiteral("Åpne i Excel..."));
        // The save dialog opens on top of the list, inside the trigger below. Its handler must
        // therefore be set up from within the first one and before the trigger.
        WhenModal([&](QWidget* lagre) {
            auto* d = qobject_cast<TfrmSearchEngineSaveResult*>(lagre);
            ASSERT_TRUE(d);
            d->edFileName->setText(file);
            // The box is turned off so that the saved file is not opened in another program during
            // the test.
            d->cbOpenAfterSave->setChecked(false);
            d->OKBtn->click();
        });
        dlg->pmiExcel->trigger();
        // This button ends the list without effectuating, so the order can be changed first.
        dlg->btnForandre->click();
    });
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The question is answered by the prepared yes, and the list then opens. The call returns only
    // when the list is closed, so the flag and the status can be checked right after it.
    form->actiEffektuer->trigger();
    EXPECT_TRUE(vist);
    EXPECT_EQ(Shown(), QStringLiteral("Skal ordren effektueres slik at den blir med på neste fakturering ?"));
    EXPECT_EQ(OrderValue(QStringLiteral("Or_Status"), 1).toInt(), 0) << "changed first, not effectuated";
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // The file must hold both the article number and the name typed on the line, which shows that
    // the rows of the list were written and not just an empty file.
    EXPECT_TRUE(text.contains(QStringLiteral("100010")) && text.contains(QStringLiteral("Lagervare"))) << text.toStdString();
}

} // namespace
