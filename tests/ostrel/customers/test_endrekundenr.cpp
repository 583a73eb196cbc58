// "Endring av kundenummer" as a plain user of r_OstrelUser on the suite's copy of the demo
// shop: a merge moves every kind of row to the surviving customer, checked table by table; a
// new number carries a department with its stock and settings; refusals change nothing; an
// order that another user is editing stops the whole change; and no column of the schema that
// holds a customer number is left out of the change.
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tendrekundenrform.h"

#include "core/exception.h"
#include "core/ui/genericform.h"
#include "core/ui/windowregistry.h"
#include "../../support/plainuserwindowtest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture for tests that work the real dialog with typed input and button clicks, then judge the
// outcome from the message boxes shown and from the database. The checks read through Value, which
// uses another session than the dialog's, so they see only what the change has committed.
class EndreKundenrTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // TDialogRegistry::Run looks the dialog up by its class name, so the area's windows must
        // be registered before a test calls RunDialog.
        ostrel::customers::registerWindows();
    }
    // Runs the dialog from the menu's class name; fill types into it and presses its buttons.
    void RunDialog(const std::function<void(TEndreKundenrForm*)>& fill)
    {
        // The handler is set up before Run because a modal dialog keeps Run from returning until
        // it closes. For the same reason fill has to end with a button that closes the dialog.
        WhenModalOf<TEndreKundenrForm>([fill](TEndreKundenrForm* d) {
            // Leaving a field needs the focus in an active window.
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            fill(d);
        });
        TDialogRegistry::Run(QStringLiteral("TEndreKundenrForm"), nullptr);
        Settle();
    }
    // Also used to read a single integer column, such as a customer number in the settings. A null
    // result reads as 0.
    int Count(const QString& sql) { return Value(sql).toInt(); }
};

// Seeds one case for each way a row can behave in a merge: it moves, it collides with a row the
// survivor already has, it links the two customers to each other, or it carries the same number
// but belongs to something else.
TEST_F(EndreKundenrTest, AMergeMovesEveryRowOfTheOldCustomerToTheSurvivor)
{
    // 12001 (a firm) and 12002 (a mail-order customer) have four orders each in the demo shop.
    Sql(QStringLiteral(R"(
      insert into KundeKundeGruppe (Kk_Ku_ID, Kk_Kg_ID) values (12001, 1), (12001, 2), (12002, 1);
      insert into KundeRelasjonType (Krt_ID) values ('HQ') on conflict do nothing;
      insert into KundeRelasjon (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID, Krl_Faktor)
        values (12001, 12002, 'HQ', 0), (11001, 12001, 'HQ', 0);
      insert into KundeAliasType (Kuat_Id, Kuat_Navn) values (901, 'Prøve');
      insert into KundeAlias (Kua_Id, Kua_Kuat_Id, Kua_Ku_Id) values ('A-1', 901, 12001);
      insert into Person (Pe_ID, Pe_Fk_ID, Pe_Tabell_ID, Pe_Navn) values (9001, 12001, 'ku', 'Ola'), (9002, 12001, 'le', 'Leverandør');
      insert into KundeVareStatistikk (St_Ku_ID, St_Va_ID, St_Aar, St_Oms1)
        select k, v.Va_ID, 2026, a from (select Va_ID from Vare order by Va_ID limit 1) v,
               (values (12001, 100.25), (12002, 10)) s(k, a);
      insert into KundeVareStatistikk (St_Ku_ID, St_Va_ID, St_Aar, St_Oms1)
        select 12001, Va_ID, 2025, 7 from (select Va_ID from Vare order by Va_ID limit 1) v;
      update Innstillinger set In_Anonym_Ku_ID = 12001;
    )"));
    // Read before the merge, since the row is deleted by it and the log is compared with this name
    // at the end.
    const QString name = Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 12001")).toString();

    RunDialog([this](TEndreKundenrForm* d) {
        // Merging is the mode the dialog opens in, so no radio button is pressed here.
        EXPECT_TRUE(d->rbFlytte->isChecked());
        Type(d->FraEdit, QStringLiteral("12001"));
        // The spaces around the number are deliberate: they must not keep the customer from being
        // found or the merge from running.
        Type(d->TilEdit, QStringLiteral(" 12002 "));
        EXPECT_EQ(d->stFraKunde->text(), Value(QStringLiteral("select Ku_Navn from Kunde where Ku_ID = 12001")).toString());
        EXPECT_TRUE(d->btnOK->isEnabled());
        d->btnOK->click();
    });

    // The confirmation is the only box in a merge that succeeds; a second one would mean a refusal
    // or an error.
    ASSERT_EQ((*Boxes)->Shown.size(), 1) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    const QString question = (*Boxes)->Shown.front().text;
    EXPECT_TRUE(question.contains(QStringLiteral("kunde 12001 slettes"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("ordrer (4)"))) << question.toStdString();
    // Two Person rows carry 12001, but only the one marked 'ku' is a contact of the customer, so
    // the question counts one.
    EXPECT_TRUE(question.contains(QStringLiteral("kontaktpersoner (1)"))) << question.toStdString();

    EXPECT_EQ(Count(QStringLiteral("select count(*) from Kunde where Ku_ID = 12001")), 0);
    // The row of the old customer's own type goes with the customer, while the survivor's
    // mail-order row stays: a merge does not change what kind of customer the survivor is.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from FirmaKunde where Fk_Ku_ID = 12001")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from PostordreKunde where Pk_Ku_ID = 12002")), 1);
    // Four orders of its own and four taken over make eight.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Ordre where Or_Ku_ID = 12002")), 8);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Ordre where Or_Ku_ID = 12001")), 0);
    // 12001 was in groups 1 and 2, and 12002 in group 1. Group 2 moves and the shared group 1 is
    // kept once, so the list over both customers is 1,2 and not 1,1,2.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Kk_Kg_ID::text, ',' order by Kk_Kg_ID) from KundeKundeGruppe "
                                   "where Kk_Ku_ID in (12001, 12002)")).toString(),
              QStringLiteral("1,2"));
    // The two owners were one of each; the survivor keeps its own. The relation between the
    // two is gone, the third customer's head office is now the survivor.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Krl_Fra_Ku_ID || '>' || Krl_Til_Ku_ID || ' ' || Krl_Krt_ID, ',' "
                                   "order by Krl_Fra_Ku_ID, Krl_Krt_ID) from KundeRelasjon "
                                   "where 12001 in (Krl_Fra_Ku_ID, Krl_Til_Ku_ID) or 12002 in (Krl_Fra_Ku_ID, Krl_Til_Ku_ID)"))
                  .toString(),
              QStringLiteral("11001>12002 HQ,12002>1000 OWN"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from KundeAlias where Kua_Ku_Id = 12002 and Kua_Id = 'A-1'")), 1);
    // Person 9002 keeps 12001 because its Pe_Tabell_ID is 'le': the number there is not a customer
    // number, and moving it would tie the person to the wrong owner.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Pe_ID || ' ' || Pe_Fk_ID, ',' order by Pe_ID) from Person "
                                   "where Pe_ID in (9001, 9002)")).toString(),
              QStringLiteral("9001 12002,9002 12001"));
    // A year both had is added together; the other moves.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(St_Aar || '=' || St_Oms1, ',' order by St_Aar) from KundeVareStatistikk "
                                   "where St_Ku_ID = 12002")).toString(),
              QStringLiteral("2025=7,2026=110.25"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from KundeVareStatistikk where St_Ku_ID = 12001")), 0);
    // Settings that name a customer must follow as well, or this one would point at a deleted
    // customer.
    EXPECT_EQ(Count(QStringLiteral("select In_Anonym_Ku_ID from Innstillinger")), 12002);

    // The log row holds both numbers, 1 for a merge, the old customer's name and the user. The
    // role name is expected in lower case.
    EXPECT_EQ(Value(QStringLiteral("select Knl_FraKundenr || '>' || Knl_TilKundenr || ' ' || Knl_SlaattSammen || ' ' || "
                                   "Knl_Fra_Navn || ' ' || Knl_Bruker from KundenummerLogg")).toString(),
              QStringLiteral("12001>12002 1 %1 %2").arg(name, FRole.toLower()));
}

// Compares the department with itself before and after the change instead of with fixed figures,
// so the test does not depend on how much stock or how many orders the demo shop has.
TEST_F(EndreKundenrTest, ANewNumberCarriesADepartmentWithItsStockTillsAndSettings)
{
    // Sums up what hangs on one customer number as a single string: stock rows, purchase orders,
    // orders, the department's own row and its relations. An order naming the customer in several
    // columns counts once. The coalesce is needed because a null from string_agg would make the
    // whole string null.
    const auto figures = [this](int ku) {
        return Value(QStringLiteral("select (select count(*) from Beholdning where Bh_Ik_Ku_ID = :K) || ' ' || "
                                    "(select count(*) from Bestilling where Be_Ik_Ku_ID = :K) || ' ' || "
                                    "(select count(*) from Ordre where :K in (Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Til_Ik_Ku_ID)) || ' ' || "
                                    "(select count(*) from Internkunde where Ik_Ku_ID = :K) || ' ' || "
                                    "coalesce((select string_agg(Krl_Til_Ku_ID || Krl_Krt_ID, ',') from KundeRelasjon where Krl_Fra_Ku_ID = :K), '')"),
                     {{QStringLiteral("K"), ku}})
            .toString();
    };
    const QString before = figures(1001);
    // The whole customer row as text without its key, the one column that is meant to differ.
    // jsonb stores its keys in a fixed order, so equal rows give equal text.
    const QString row = Value(QStringLiteral("select (to_jsonb(k) - 'ku_id')::text from Kunde k where Ku_ID = 1001")).toString();
    // The first figure is the stock. If it were 0, the comparison after the change would prove
    // nothing about stock being carried along.
    ASSERT_FALSE(before.startsWith(QStringLiteral("0 ")));
    Sql(QStringLiteral("update Innstillinger set In_Postordre_Ik_Ku_ID = 1001"));

    RunDialog([](TEndreKundenrForm* d) {
        // The mode is chosen before the numbers are typed because the text beside the second field
        // depends on it: a free number is right here, but reads as not found in a merge.
        d->rbNyttkundenr->setChecked(true);
        Type(d->FraEdit, QStringLiteral("1001"));
        Type(d->TilEdit, QStringLiteral("99999"));
        // The free number shows whom it will be given to.
        EXPECT_EQ(d->stTilKunde->text(), d->stFraKunde->text());
        // Two empty labels would also be equal, so the name has to be there too.
        EXPECT_FALSE(d->stTilKunde->text().isEmpty());
        d->btnOK->click();
    });

    EXPECT_EQ(figures(99999), before);
    EXPECT_EQ(figures(1001), QStringLiteral("0 0 0 0")); // text comes back trimmed
    EXPECT_EQ(Value(QStringLiteral("select (to_jsonb(k) - 'ku_id')::text from Kunde k where Ku_ID = 99999")).toString(), row);
    EXPECT_EQ(Count(QStringLiteral("select In_Postordre_Ik_Ku_ID from Innstillinger")), 99999);
    // The same log as for a merge, here with 0 because no two customers were joined.
    EXPECT_EQ(Value(QStringLiteral("select Knl_SlaattSammen || ' ' || Knl_Bruker from KundenummerLogg where Knl_TilKundenr = 99999"))
                  .toString(),
              QStringLiteral("0 %1").arg(FRole.toLower()));
}

// Each case is refused at a different point: OK stays disabled, OK is pressed and a message
// follows, or the question is answered with no. The database must look the same after each of
// them.
TEST_F(EndreKundenrTest, RefusedChangesLeaveEverythingAsItWas)
{
    struct Case {
        const char* Name;
        bool NewNumber;
        const char* From;
        const char* To;
        bool OkEnabled;
        bool Answer;       // the question's answer, when it is asked
        const char* Shown; // the last box shown; empty for none
    };
    // The first case has the letter O in 120O2. OK is enabled there all the same, so it is the
    // press that turns the text down.
    const Case cases[] = {
        {"letters", true, "12001", "120O2", true, true, "Du må taste inn et gyldig siffer."},
        {"survivor missing", false, "12001", "99998", false, true, ""},
        {"old missing", true, "99997", "99998", true, true, "Finner ingen kunde med kundenummer 99997"},
        {"number taken", true, "12001", "12002", true, true, "Kundenummer 12002 er allerede i bruk."},
        {"department", false, "1001", "12002", true, true, "Kunde 1001 er en avdeling og kan ikke slås sammen"},
        {"declined", false, "12001", "12002", true, false, ""},
    };
    // Customers, orders of 12001 and log rows in one string. A merge or a new number that slipped
    // through would alter at least the log count.
    const QString state = QStringLiteral("select (select count(*) from Kunde) || ' ' || (select count(*) from Ordre where Or_Ku_ID = 12001) "
                                         "|| ' ' || (select count(*) from KundenummerLogg)");
    const QString before = Value(state).toString();
    for (const Case& c : cases) {
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {c.Answer ? TModalResult::mrYes : TModalResult::mrNo};
        RunDialog([&](TEndreKundenrForm* d) {
            if (c.NewNumber)
                d->rbNyttkundenr->setChecked(true);
            Type(d->FraEdit, QString::fromLatin1(c.From));
            Type(d->TilEdit, QString::fromLatin1(c.To));
            EXPECT_EQ(d->btnOK->isEnabled(), c.OkEnabled) << c.Name;
            // 99998 is free in two cases, but only a merge needs a customer there. With a new
            // number, a free one is what is wanted.
            if (QString::fromLatin1(c.To) == QStringLiteral("99998") && !c.NewNumber) {
                EXPECT_EQ(d->stTilKunde->text(), QStringLiteral("Ikke funnet")) << c.Name;
            }
            if (c.OkEnabled)
                d->btnOK->click();
            // A dialog still open after a refusal has to be cancelled, or Run would not return and
            // the next case would never start.
            if (d->IsModal())
                d->btnCancel->click();
        });
        const QString last = (*Boxes)->Shown.isEmpty() ? QString() : (*Boxes)->Shown.back().text;
        if (*c.Shown) {
            EXPECT_TRUE(last.startsWith(QString::fromUtf8(c.Shown))) << c.Name << ": " << last.toStdString();
        } else if (!(*Boxes)->Shown.isEmpty()) {
            // No message is expected, but the question itself may have been shown, as in the
            // declined case. Any other type of box here is an unexpected refusal.
            EXPECT_EQ((*Boxes)->Shown.back().type, TMsgDlgType::mtConfirmation) << c.Name << ": " << last.toStdString();
        }
        EXPECT_EQ(Value(state).toString(), before) << c.Name;
    }
}

TEST_F(EndreKundenrTest, AnOrderAnotherUserIsEditingStopsTheWholeMerge)
{
    // A row that has nothing to do with the locked order. It must still belong to 12001
    // afterwards, which shows that the change is all or nothing.
    Sql(QStringLiteral("insert into KundeKundeGruppe (Kk_Ku_ID, Kk_Kg_ID) values (12001, 2)"));
    const int order = Value(QStringLiteral("select max(Or_ID) from Ordre where Or_Ku_ID = 12001")).toInt();
    // The superuser's connection is another session: it holds the order's edit lock.
    EXPECT_TRUE(Value(QStringLiteral("select Melding from dbo.LaasOrdre(:O)"), {{QStringLiteral("O"), order}}).isNull());
    RunDialog([](TEndreKundenrForm* d) {
        Type(d->FraEdit, QStringLiteral("12001"));
        Type(d->TilEdit, QStringLiteral("12002"));
        d->btnOK->click();
        // The dialog ends with mrOk although the merge is stopped: the refusal reaches the user
        // through a message box, not through the dialog's result.
        EXPECT_EQ(d->ModalResult(), TModalResult::mrOk);
    });
    // Released before the checks, since the lock belongs to the superuser's session and does not
    // end with the dialog.
    Value(QStringLiteral("select dbo.FrigiOrdre(:O)"), {{QStringLiteral("O"), order}});
    EXPECT_TRUE((*Boxes)->Shown.back().text.startsWith(QStringLiteral("Ordre %1 er låst").arg(order)))
        << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Ordre where Or_Ku_ID = 12001")), 4);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from KundeKundeGruppe where Kk_Ku_ID = 12001")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Kunde where Ku_ID = 12001")), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from KundenummerLogg")), 0);
}

TEST_F(EndreKundenrTest, EveryColumnThatHoldsACustomerNumberIsPartOfTheChange)
{
    // Read from the catalogue here on its own: integer columns named after the customer key and
    // every foreign key to a customer or a department, against what the change declares.
    const QString missing = Value(QStringLiteral(R"(
      select string_agg(c.relname || '.' || a.attname, ', ' order by 1)
        from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace
       where n.nspname = 'dbo' and c.relkind in ('r', 'p') and a.attnum > 0 and not a.attisdropped
         and format_type(a.atttypid, null) in ('integer', 'bigint')
         and (a.attname ~ 'ku_id$' or exists (select 1 from pg_constraint k
                                              where k.contype = 'f' and k.conrelid = c.oid and a.attnum = any (k.conkey)
                                                and k.confrelid in ('dbo.kunde'::regclass, 'dbo.internkunde'::regclass)))
         and (c.relname, a.attname) <> ('kunde', 'ku_id')
         and not exists (select 1 from dbo.KundenummerKolonne d where d.Knk_Tabell = c.relname and d.Knk_Kolonne = a.attname))"))
                                .toString();
    // string_agg over no rows gives null, which reads as an empty string, so empty means that
    // every column found is declared. Otherwise the text lists the columns as table.column.
    EXPECT_TRUE(missing.isEmpty()) << "not declared: " << missing.toStdString();
    // Every declaration of a table that exists names a column of it.
    EXPECT_TRUE(Value(QStringLiteral("select string_agg(Knk_Tabell || '.' || Knk_Kolonne, ', ') from dbo.KundenummerKolonne "
                                     "where to_regclass('dbo.' || Knk_Tabell) is not null and not exists (select 1 from "
                                     "information_schema.columns where table_schema = 'dbo' and table_name = Knk_Tabell "
                                     "and column_name = Knk_Kolonne)"))
                    .isNull());
    // A column added without a declaration stops the change before anything moves.
    Sql(QStringLiteral(R"(
      do $$
      begin
        create table dbo.KundenummerProeve (Kp_Ku_ID integer);
        begin
          perform dbo.EndreKundenummer(12001, 12002, true);
        exception when raise_exception then
          if sqlerrm not like '%kundenummerproeve.kp_ku_id%' then
            raise exception 'feil melding: %', sqlerrm;
          end if;
          drop table dbo.KundenummerProeve;
          return;
        end;
        raise exception 'ikke stoppet';
      end $$)"));
    // PL/pgSQL undoes the inner block's work when its exception is caught, so the customer is
    // still there. The trial table was created outside that block, which is why it is dropped
    // explicitly.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Kunde where Ku_ID = 12001")), 1);
    // Only the program's roles may run it.
    EXPECT_FALSE(Value(QStringLiteral("select has_function_privilege('public', 'dbo.EndreKundenummer(integer,integer,boolean)', "
                                      "'EXECUTE')")).toBool());
    // The other half of the check: without it, a function that nobody had been granted would pass
    // too.
    EXPECT_TRUE(Value(QStringLiteral("select has_function_privilege(:R, 'dbo.EndreKundenummer(integer,integer,boolean)', 'EXECUTE')"),
                      {{QStringLiteral("R"), FRole}})
                    .toBool());
}

} // namespace
