// A department on its card, as a plain user of r_OstrelUser (and as an administrator where the
// work is theirs): the department row saved with the customer and its checks, status periods,
// tills with their password kept from everyone but administrators, the till's technical data,
// merchant and BAX numbers, warehouse, bit sets, logos and the till configuration file.
#include "ostrel/customers/customermodel.h"
#include "ostrel/customers/internkundemodel.h"
#include "ostrel/customers/registerwindows.h"
#include "ostrel/customers/tfrainternkunde.h"
#include "ostrel/customers/tkundeform.h"
#include "ostrel/webshop/registerwindows.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class InternkundeTest : public TPlainUserWindowTest {
protected:
    void BeforeConnect() override
    {
        Sql(QStringLiteral("update Kunde set Ku_Bb_ID = 2, Ku_Lb_Id = 1 where Ku_Bb_ID is null"));
        // The demo's settlement tills are not this suite's: each test makes the tills it looks at.
        Sql(QStringLiteral("delete from InternkundeKasse"));
    }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::customers::registerWindows();
    }
    static TKundeForm* Department(int kuId = 1000)
    {
        auto* form = qobject_cast<TKundeForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), kuId));
        EXPECT_TRUE(form);
        return form;
    }
    // The ribbon's "Lagre": through the guard, which takes a refused save silently.
    static void Save(TKundeForm* form)
    {
        ostrel::ui::RunGuarded([form] { form->MainDataSet()->Post(); });
    }
    static TfraInternkunde* Frame(TKundeForm* form) { return Child<TfraInternkunde>(form, "fraInternkunde"); }
    static void Show(TfraInternkunde* frame, const char* page)
    {
        frame->pcInternkunde->setCurrentWidget(Child<QWidget>(frame, page));
    }
    QVariant Ik(const char* column, int kuId = 1000)
    {
        return Value(QStringLiteral("select %1 from Internkunde where Ik_Ku_ID = :Ku").arg(QString::fromLatin1(column)),
                     {{QStringLiteral("Ku"), kuId}});
    }
    void AddTill(const char* kasse, int active = 1)
    {
        Sql(QStringLiteral("insert into KasseType (Kt_Id, Kt_Navn) values (7, 'Touch') on conflict do nothing"));
        Sql(QStringLiteral("insert into InternkundeKasse (Ikk_Ik_Ku_ID, Ikk_Kassenummer, Ikk_Aktiv, Ikk_Kt_Id) values (1000, :K, :A, 7)"),
            {{QStringLiteral("K"), QString::fromLatin1(kasse)}, {QStringLiteral("A"), active}});
    }
    // A statement of the plain user's own session, beside the card's.
    QString UserError(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(ostrel::db::kMainConnection));
        return q.exec(sql) ? QString() : q.lastError().text();
    }
};

// The department's fields ride on the customer's save: a blank number is refused with its
// warning and the number's tab, and nothing is written; a number saves every field typed.
TEST_F(InternkundeTest, TheDepartmentIsSavedWithItsCustomerAndNeedsItsNumber)
{
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    EXPECT_FALSE(Child<QGroupBox>(form, "gbInternKunde")->isHidden());
    Show(frame, "tsKasseoppsett");
    Type(Child<QLineEdit>(frame, "edtIk_Kassebong1"), QStringLiteral("Velkommen"));
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit); // the customer went into edit
    QLineEdit* number = Child<QLineEdit>(frame, "edtIk_Avdelingsnummer");
    number->setFocus();
    number->selectAll();
    QTest::keyClick(number, Qt::Key_Backspace);
    number->clearFocus();
    Save(form);
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Du må oppgi et unikt avdelingsnummer for denne avdelingen!")});
    EXPECT_EQ(frame->pcInternkunde->currentWidget(), frame->tsGenerelt);
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(Ik("Ik_Kassebong1").isNull());
    EXPECT_EQ(Ik("Ik_Avdelingsnummer").toInt(), 1);

    Type(number, QStringLiteral("11"));
    Show(frame, "tsAnnet");
    Child<QCheckBox>(frame, "chkIkkeOppgjor")->setChecked(true);
    Show(frame, "tsDistribusjon");
    Child<QCheckBox>(frame, "chkPakkeM")->setChecked(true);
    Choose(Child<QComboBox>(frame, "dblcLager"), 1001);
    Save(form);
    ASSERT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Ik("Ik_Avdelingsnummer").toInt(), 11);
    EXPECT_EQ(Ik("Ik_Kassebong1").toString(), QStringLiteral("Velkommen"));
    EXPECT_EQ(Ik("Ik_Properties").toInt(), 4);
    EXPECT_EQ(Ik("Ik_PakkestorrelseMask").toInt(), 2);
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Krl_Til_Ku_ID::text, ',') from vLager where Krl_Fra_Ku_ID = 1000")).toString(),
              QStringLiteral("1001"));
}

// Without an accounting unit a saved department takes the only one there is; with two the user
// is told to choose and the save goes on; with none nothing is said.
TEST_F(InternkundeTest, AMissingAccountingUnitIsTakenWarnedOrLeft)
{
    Sql(QStringLiteral("update Internkunde set Ik_Ren_Id = null"));
    Sql(QStringLiteral("delete from Regnskapsenhet"));
    struct Case {
        int units;
        int expected; // 0: none
        QStringList boxes;
    } cases[] = {{0, 0, {}},
                 {1, 51, {}},
                 {2, 0, {QStringLiteral("Du må oppgi en regnskapsenhet for denne avdelingen!")}}};
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    int name = 0;
    for (const Case& c : cases) {
        if (c.units >= 1)
            Sql(QStringLiteral("insert into Regnskapsenhet (Ren_ID, Ren_Navn) values (:Id, 'Enhet') on conflict do nothing"),
                {{QStringLiteral("Id"), 50 + c.units}});
        (*Boxes)->Shown.clear();
        Type(Child<QLineEdit>(frame, "edtIk_Butikknavn"), QStringLiteral("Oslo %1").arg(++name));
        Save(form);
        EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse) << c.units;
        EXPECT_EQ(Ik("Ik_Butikknavn").toString(), QStringLiteral("Oslo %1").arg(name)) << c.units;
        EXPECT_EQ(Ik("Ik_Ren_Id").toInt(), c.expected) << c.units;
        EXPECT_EQ((*Boxes)->Texts(), c.boxes) << c.units;
        if (c.units == 1) {
            Sql(QStringLiteral("update Internkunde set Ik_Ren_Id = null"));
            frame->Execute(1000);
        }
    }
    EXPECT_EQ(frame->pcInternkunde->currentWidget(), frame->tsRegnskap);
}

// The status in force: a period that ended yesterday no longer counts; of two in force the one
// that began last; none is "Ukjent". A period typed without its status is refused.
TEST_F(InternkundeTest, TheCurrentStatusAndItsPeriods)
{
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    const auto status = [&] {
        Show(frame, "tsStatus");
        Show(frame, "tsGenerelt");
        return Child<QLabel>(frame, "lblStatus")->text();
    };
    EXPECT_EQ(status(), QStringLiteral("Ukjent"));
    Sql(QStringLiteral("insert into InternkundeStatus (Iks_Id, Iks_Ik_Ku_Id, Iks_FraDato, Iks_TilDato, Iks_Status) values "
                       "(901, 1000, localtimestamp - interval '30 days', current_date - 1, 0)"));
    EXPECT_EQ(status(), QStringLiteral("Ukjent"));
    Sql(QStringLiteral("insert into InternkundeStatus (Iks_Id, Iks_Ik_Ku_Id, Iks_FraDato, Iks_TilDato, Iks_Status) values "
                       "(902, 1000, localtimestamp - interval '20 days', null, 1), "
                       "(903, 1000, localtimestamp - interval '10 days', localtimestamp + interval '5 days', 2)"));
    EXPECT_EQ(status(), QStringLiteral("Bygging/Ombygging"));

    Show(frame, "tsStatus");
    Child<QPushButton>(frame, "btnNyStatus")->click();
    TDataSet* rows = frame->model->qryStatus;
    ASSERT_EQ(rows->State(), TDataSetState::dsInsert);
    rows->FieldByName(QStringLiteral("Iks_FraDato"))->SetValue(QDateTime::currentDateTime().addDays(-1));
    EXPECT_THROW(rows->Post(), Exception);
    rows->FieldByName(QStringLiteral("Iks_Status"))->SetValue(3);
    rows->Post();
    EXPECT_EQ(Value(QStringLiteral("select Iks_Status from InternkundeStatus where Iks_Ik_Ku_Id = 1000 and Iks_Id not in (901, 902, 903)")).toInt(), 3);
    EXPECT_EQ(status(), QStringLiteral("Åpen under ombygging"));
}

// The till list's menu: nothing but "Ny kasse" without a till; the till functions stay hidden
// while their window does not exist; an inactive till cannot reach them. Tills are the
// administrators' to write.
TEST_F(InternkundeTest, TheTillMenuFollowsTheTillsAndOnlyAdministratorsWriteThem)
{
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    Show(frame, "tsOstrelPOS");
    frame->TillMenuShown();
    EXPECT_FALSE(frame->pmiSlettKasse->isEnabled());
    EXPECT_FALSE(frame->pmiOstrelPOSfunksjoner->isEnabled());
    EXPECT_FALSE(frame->pmiOstrelPOSfunksjoner->isVisible());
    EXPECT_TRUE(frame->pmiNyKasse->isEnabled());
    frame->pmiNyKasse->trigger();
    TDataSet* tills = frame->model->qryKasse;
    ASSERT_EQ(tills->State(), TDataSetState::dsInsert);
    tills->FieldByName(QStringLiteral("Ikk_Kassenummer"))->SetValue(QStringLiteral("1"));
    tills->FieldByName(QStringLiteral("Ikk_Kt_Id"))->SetValue(1);
    EXPECT_THROW(tills->Post(), Exception); // a plain user may not
    tills->Cancel();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from InternkundeKasse")).toInt(), 0);

    AddTill("2", 0);
    Sql(QStringLiteral("update Internkunde set Ik_Kt_Id = 7 where Ik_Ku_ID = 1000"));
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    form = Department();
    frame = Frame(form);
    Show(frame, "tsOstrelPOS");
    frame->TillMenuShown();
    EXPECT_TRUE(frame->pmiSlettKasse->isEnabled());
    EXPECT_TRUE(frame->pmiTekniskinformasjon->isEnabled());
    try {
        frame->model->CheckTillForFunctions();
        ADD_FAILURE() << "an inactive till reached the till functions";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Du må sette kassen aktiv før du får tilgang til disse funksjonene"));
    }
    frame->pmiNyKasse->trigger();
    tills = frame->model->qryKasse;
    tills->FieldByName(QStringLiteral("Ikk_Kassenummer"))->SetValue(QStringLiteral("3"));
    tills->FieldByName(QStringLiteral("Ikk_Server"))->SetValue(QStringLiteral("kasse3.butikk.local"));
    tills->Post();
    EXPECT_EQ(Value(QStringLiteral("select Ikk_Server || '/' || Ikk_Kt_Id || '/' || Ikk_Aktiv from InternkundeKasse "
                                   "where Ikk_Ik_Ku_ID = 1000 and Ikk_Kassenummer = '3'")).toString(),
              QStringLiteral("kasse3.butikk.local/7/1")); // the department's till type
    ASSERT_TRUE(tills->Locate(QStringLiteral("Ikk_Kassenummer"), QStringLiteral("2")));
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    frame->pmiSlettKasse->trigger();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from InternkundeKasse where Ikk_Kassenummer = '2'")).toInt(), 1);
    frame->pmiSlettKasse->trigger();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from InternkundeKasse where Ikk_Kassenummer = '2'")).toInt(), 0);
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Vil du slette dette OstrelPOS kasseapparatet?"));
}

// The till's password is set by an administrator and read back by no one through the card: the
// list only says there is one. A plain user neither reads nor sets it.
TEST_F(InternkundeTest, TheTillPasswordIsKeptFromEveryoneButAdministrators)
{
    AddTill("1");
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    Show(frame, "tsOstrelPOS");
    (*Boxes)->Inputs = {QStringLiteral("Hemmelig123")};
    frame->pmiSettPassord->trigger();
    EXPECT_EQ(Value(QStringLiteral("select Ikk_Passord from InternkundeKasseHemmelig where Ikkh_Ik_Ku_ID = 1000 "
                                   "and Ikkh_Kassenummer = '1'")).toString(),
              QStringLiteral("Hemmelig123"));
    TDataSet* tills = frame->model->qryKasse;
    EXPECT_FALSE(tills->FindField(QStringLiteral("Ikk_Passord")));
    EXPECT_EQ(tills->FieldByName(QStringLiteral("Ikk_HarPassord"))->AsInteger(), 1);
    TGridView* view = frame->viewInternkundeKasse;
    bool shownMasked = false;
    for (int c = 0; c < view->model()->columnCount(); ++c)
    {
        EXPECT_FALSE(view->model()->index(0, c).data().toString().contains(QStringLiteral("Hemmelig123")));
        shownMasked = shownMasked || view->model()->index(0, c).data().toString() == QStringLiteral("********");
    }
    EXPECT_TRUE(shownMasked);
    // A till's number change takes its password along.
    Sql(QStringLiteral("update InternkundeKasse set Ikk_Kassenummer = '9' where Ikk_Ik_Ku_ID = 1000"));
    EXPECT_EQ(Value(QStringLiteral("select Ikkh_Kassenummer from InternkundeKasseHemmelig where Ikkh_Ik_Ku_ID = 1000")).toString(),
              QStringLiteral("9"));

    ConnectAs({});
    EXPECT_TRUE(UserError(QStringLiteral("select * from InternkundeKasseHemmelig")).contains(QStringLiteral("permission denied")));
    EXPECT_TRUE(UserError(QStringLiteral("select dbo.InternkundeKasseSettPassord(1000, '9', 'x')"))
                    .contains(QStringLiteral("Bare administratorer kan endre passordet til en kasse.")));
    form = Department();
    frame = Frame(form);
    Show(frame, "tsOstrelPOS");
    EXPECT_EQ(frame->model->qryKasse->FieldByName(QStringLiteral("Ikk_HarPassord"))->AsInteger(), 1);
    (*Boxes)->Inputs = {QString()};
    frame->pmiSettPassord->trigger(); // refused: the guard shows the database's sentence
    EXPECT_EQ(Value(QStringLiteral("select count(*) from InternkundeKasseHemmelig")).toInt(), 1);
    QString shown;
    for (const auto& box : (*Boxes)->Shown)
        shown += box.text + box.detail;
    EXPECT_TRUE(shown.contains(QStringLiteral("Bare administratorer"))) << shown.toStdString();
}

// "Teknisk informasjon...": OK saves the till's technical data and the department's merchant
// number together; "Avbryt" saves neither.
TEST_F(InternkundeTest, TheTillsTechnicalDataIsSavedOnOkOnly)
{
    AddTill("1");
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    Show(frame, "tsOstrelPOS");
    for (const bool ok : {false, true}) {
        WhenModal([ok](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("OstrelPOS teknisk"));
            Type(Child<QLineEdit>(dialog, "edtIkk_MacAdresse"), QStringLiteral("00:1A:2B:3C:4D:5E"));
            Type(Child<QLineEdit>(dialog, "edtIk_Brukerstedsnr"), QStringLiteral("778899"));
            Child<QPushButton>(dialog, ok ? "btnOK" : "btnCancel")->click();
        });
        frame->pmiTekniskinformasjon->trigger();
        EXPECT_EQ(Value(QStringLiteral("select Ikk_MacAdresse from InternkundeKasse where Ikk_Ik_Ku_ID = 1000")).toString(),
                  ok ? QStringLiteral("00:1A:2B:3C:4D:5E") : QString()) << ok;
        EXPECT_EQ(Ik("Ik_Brukerstedsnr").toInt(), ok ? 778899 : 0) << ok;
    }
}

// Typing a merchant id on an intermediary makes the department's link row; a BAX number is the
// till's.
TEST_F(InternkundeTest, MerchantAndBaxNumbers)
{
    AddTill("1");
    // Two intermediaries of our own in place of the demo shop's.
    Sql(QStringLiteral("delete from BetalingsformidlerInternkunde; delete from Betalingsformidler;"
                       "insert into Betalingsformidler (Bfm_Id, Bfm_Navn) values (1, 'Nets'), (2, 'Vipps')"));
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    Show(frame, "tsBrukersted");
    TDataSet* bfm = frame->model->qryBetalingsformidler;
    ASSERT_EQ(bfm->RecordCount(), 2);
    ASSERT_TRUE(bfm->Locate(QStringLiteral("Bfm_Id"), 2));
    for (const char* id : {"V-100", "V-200"}) {
        bfm->Edit();
        bfm->FieldByName(QStringLiteral("Bfi_BrukerstedsID"))->SetValue(QString::fromLatin1(id));
        bfm->Post();
    }
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Bfi_Bfm_ID || '=' || Bfi_BrukerstedsID, ',') from BetalingsformidlerInternkunde "
                                   "where Bfi_Ik_Ku_ID = 1000")).toString(),
              QStringLiteral("2=V-200"));
    TDataSet* bax = frame->model->qryBax;
    ASSERT_EQ(bax->RecordCount(), 1);
    EXPECT_EQ(bax->FieldByName(QStringLiteral("Kasse"))->AsString(), QStringLiteral("Kassennr. 1"));
    bax->Edit();
    bax->FieldByName(QStringLiteral("Ikk_Bax"))->SetValue(QStringLiteral("BAX4711"));
    bax->Post();
    EXPECT_EQ(Value(QStringLiteral("select Ikk_Bax from InternkundeKasse where Ikk_Ik_Ku_ID = 1000")).toString(), QStringLiteral("BAX4711"));
}

// A logo is saved with the customer; cancelling the customer leaves the logo as it was.
TEST_F(InternkundeTest, LogosRideOnTheCustomersSave)
{
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    Show(frame, "tsLogo");
    const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
    frame->model->SetLogo(2, png);
    EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsEdit);
    form->MainDataSet()->Cancel();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from InternkundeLogo")).toInt(), 0);
    frame->model->SetLogo(2, png);
    Save(form);
    EXPECT_EQ(Value(QStringLiteral("select Iklo_Logo from InternkundeLogo where Iklo_Ik_Ku_Id = 1000 and Iklo_Iklt_Id = 2")).toByteArray(),
              png);
}

// The configuration file of a department: the setup file's lines, then the receipt lines; a
// setup file that is named but missing is said when the department is saved.
TEST_F(InternkundeTest, TheTillConfigurationFileAndAMissingSetupFile)
{
    QTemporaryDir dir;
    const QString setup = dir.filePath(QStringLiteral("oppsett.txt"));
    {
        QFile f(setup);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KASSE=1\nPRINTER=COM2\r\n");
    }
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    Show(frame, "tsKasseoppsett");
    Type(Child<QLineEdit>(frame, "edtIk_Kassebong1"), QStringLiteral("Velkommen til Blåbær"));
    Type(Child<QLineEdit>(frame, "edtIk_Kassebong2"), QStringLiteral("Storgata 1"));
    Type(Child<QLineEdit>(frame, "edtIk_Kassebong4"), QStringLiteral("Ærlig pris"));
    frame->model->SetField("Ik_KasseoppsettFil", setup);
    Save(form);
    EXPECT_TRUE((*Boxes)->Texts().isEmpty());
    const QString out = dir.filePath(QStringLiteral("Kasse.txt"));
    frame->model->LagKasseKonfFil(out);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QFile reference(qEnvironmentVariable("OSTREL_TEST_DATA") + QStringLiteral("/customers/kasse_med_oppsettfil.txt"));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), reference.readAll());

    frame->model->SetField("Ik_KasseoppsettFil", dir.filePath(QStringLiteral("borte.txt")));
    Save(form);
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Kasseoppsett filen %1 finnes ikke.").arg(dir.filePath(QStringLiteral("borte.txt")))});
    EXPECT_EQ(Ik("Ik_KasseoppsettFil").toString(), dir.filePath(QStringLiteral("borte.txt")));
}

// "Internett butikk" opens the department's web-shop settings, made when missing; the
// password typed goes to the administrators' table only, and "Avbryt" writes nothing.
TEST_F(InternkundeTest, TheWebShopSettingsOfADepartment)
{
    ostrel::webshop::registerWindows();
    ConnectAs({QStringLiteral("r_OstrelAdministrator")});
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    QPushButton* button = Child<QPushButton>(frame, "btnInternettButikk");
    ASSERT_FALSE(button->isHidden());
    for (const bool ok : {false, true}) {
        WhenModal([ok](QWidget* dialog) {
            Type(Child<QLineEdit>(dialog, "edtIi_Http_Server"), QStringLiteral("shop.example.no"));
            Type(Child<QLineEdit>(dialog, "edtHttpPassord"), QStringLiteral("Butikk!"));
            Child<QPushButton>(dialog, ok ? "btnOK" : "btnCancel")->click();
        });
        button->click();
        EXPECT_EQ(Value(QStringLiteral("select Ii_Http_Server from InternetInnstillinger where Ii_Ik_Ku_ID = 1000")).toString(),
                  ok ? QStringLiteral("shop.example.no") : QString()) << ok;
        EXPECT_EQ(Value(QStringLiteral("select Ii_Http_Password from InternetInnstillingerHemmelig where Iih_Ik_Ku_ID = 1000")).toString(),
                  ok ? QStringLiteral("Butikk!") : QString()) << ok;
    }
}

// The tills are read by their page, and the page shows the department on the card: whether it
// was first shown before or after the card moved, and while it is shown.
TEST_F(InternkundeTest, TheTillPageShowsTheDepartmentOfTheCard)
{
    AddTill("1");
    Sql(QStringLiteral("insert into InternkundeKasse (Ikk_Ik_Ku_ID, Ikk_Kassenummer, Ikk_Aktiv, Ikk_Kt_Id) values (1001, '5', 1, 7)"));
    TKundeForm* form = Department();
    ASSERT_TRUE(form);
    TfraInternkunde* frame = Frame(form);
    TDataSet* tills = frame->model->qryKasse;
    const auto shown = [&] {
        QStringList numbers;
        if (tills->Active())
            for (tills->First(); !tills->Eof(); tills->Next())
                numbers << tills->FieldByName(QStringLiteral("Ikk_Kassenummer"))->AsString().trimmed();
        return numbers.join(QLatin1Char(','));
    };
    ASSERT_TRUE(form->FindByPK(1001, 0));
    Show(frame, "tsOstrelPOS");
    EXPECT_EQ(shown(), QStringLiteral("5"));
    ASSERT_TRUE(form->FindByPK(1000, 0)); // moved while the page is shown
    EXPECT_EQ(shown(), QStringLiteral("1"));
    Show(frame, "tsGenerelt");
    ASSERT_TRUE(form->FindByPK(1001, 0));
    Show(frame, "tsOstrelPOS");
    EXPECT_EQ(shown(), QStringLiteral("5"));
    EXPECT_EQ(frame->viewInternkundeKasse->model()->rowCount(), 1);
}

// A new department gets its department row when it is saved, for its frame to fill in.
TEST_F(InternkundeTest, ANewDepartmentGetsItsRow)
{
    TKundeForm* form = qobject_cast<TKundeForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TKundeForm")));
    ASSERT_TRUE(form);
    form->MainDataSet()->Insert();
    Choose(Child<QComboBox>(form, "rgKu_Type"), 0);
    Type(Child<QLineEdit>(form, "edtKu_ID"), QStringLiteral("1050"));
    Type(Child<QLineEdit>(form, "edtKu_Navn"), QStringLiteral("Ostrel Bergen"));
    Type(Child<QLineEdit>(form, "edtKu_Po_ID"), QStringLiteral("0150"));
    Choose(Child<QComboBox>(form, "cbKu_Pi_ID"), 1);
    Choose(Child<QComboBox>(form, "cbKu_Bb_ID"), 2);
    Choose(Child<QComboBox>(form, "cbKu_Lb_Id"), 1);
    Choose(Child<QComboBox>(form, "cbKu_Pro_ID"), 1);
    Save(form);
    ASSERT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Internkunde where Ik_Ku_ID = 1050")).toInt(), 1);
    TfraInternkunde* frame = Frame(form);
    EXPECT_EQ(frame->model->KuId(), 1050);
    EXPECT_TRUE(frame->model->HasDepartment());
    Type(Child<QLineEdit>(frame, "edtIk_Avdelingsnummer"), QStringLiteral("50"));
    Save(form);
    EXPECT_EQ(Ik("Ik_Avdelingsnummer", 1050).toInt(), 50);
}

} // namespace
