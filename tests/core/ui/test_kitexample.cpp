// The kit's example windows, as the README of core/ui shows them: a customer record window of
// 50 fields on 10 tabs with a page of notes made on its first visit, a customer list and a
// register of customer groups, each a Designer form or a declaration and a few lines of C++.
// The tests use them as a user would.
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/faults.h"
#include "core/listdecl.h"
#include "core/recordmodel.h"
#include "core/rightsrows.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/faultcollector.h"
#include "core/ui/fieldform.h"
#include "core/ui/genericframe.h"
#include "core/ui/genericlistform.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/registerwindow.h"
#include "core/ui/windowregistry.h"
#include "core/ui/windowsettings.h"
#include "../../support/testdatabase.h"
#include "../../support/windowselfcheck.h"
#include "ui_tfrmtestkunde.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// --- the example, as in core/ui/README.md ----------------------------------------------------

// The customer rules: plain values in, faults out (kunderules.h/.cpp in an area).
TFaultList TestKundeRules(const QString& navn, int kredittdager)
{
    // Check adds a fault when its condition is false, so each condition states what must hold. The
    // last argument names the field whose widget gets the focus.
    TFaultList faults;
    // Trimmed first, so a name of blanks counts as empty.
    faults.Check(!navn.trimmed().isEmpty(), "Navn må fylles ut.", "ku_navn");
    // Both ends are allowed: 0 and 120 pass, -1 and 121 are faults. The order of the two checks is
    // also the order of the messages in the box.
    faults.Check(kredittdager >= 0 && kredittdager <= 120, "Kredittdager må være mellom 0 og 120.", "ku_felt01");
    return faults;
}

// A statement that is no dataset: declared once beside the code that runs it, run by handle.
const TStatement kTestKundeKontakter{{.Name = "TTestKundeModel.Kontakter",
                                      .SQL = "select count(*) from tst_kontakt where kt_ku_id = :Ku",
                                      .Params = {{"Ku", TParamType::Integer}}}};

// The customer model: datasets, field rules and the save chain, without widgets.
class TTestKundeModel : public TRecordModel {
    Q_OBJECT
public:
    // Members are initialised in the order they are declared, and qryKontakt looks up its master
    // by name, so Kunde must stay above Kontakt.
    TDataSet* const Kunde = Declare({.Name = "qryKunde", .SQL = "select * from tst_kunde\norder by ku_id",
                                     .UpdatingTable = "tst_kunde", .KeyFields = {"ku_id"},
                                     .Fields = {{.Name = "ku_navn", .DisplayLabel = "Navn", .Required = true}}});
    // The master's ku_id fills the parameter of the same name, so the contacts follow the current
    // customer.
    TDataSet* const Kontakt = Declare({.Name = "qryKontakt", .SQL = "select * from tst_kontakt where kt_ku_id = :ku_id",
                                       .UpdatingTable = "tst_kontakt", .KeyFields = {"kt_id"},
                                       .Master = "qryKunde", .MasterFields = {"ku_id"}});
    // Hands the current record's values to the rules and changes nothing, so it can be called in
    // the middle of an edit.
    TFaultList Check() const override
    {
        return TestKundeRules(Kunde->FieldByName("ku_navn")->AsString(), Kunde->FieldByName("ku_felt01")->AsInteger());
    }
    // Asks the database on each call, so it counts stored contacts and not the rows held in
    // Kontakt.
    int ContactCount() const { return kTestKundeKontakter.Value({{"Ku", Kunde->FieldByName("ku_id")->Value()}}).toInt(); }
};

// A frame: the customer's notes, loaded for the key its window gives.
class TfraTestNotater : public TfraGeneric, public IExecuteByKey {
    Q_OBJECT
public:
    TDataSet* qryNotat;
    TGridView* viewNotat;
    // Declares the query and its grid but opens nothing: the key is unknown until Execute gives
    // it.
    explicit TfraTestNotater(QWidget* parent = nullptr) : TfraGeneric(parent)
    {
        // The dataset has no master, since the customer lives in another window's model; its
        // parameter is set by hand in Execute.
        qryNotat = BuildDataSet(this, {.Name = "qryNotat", .SQL = "select * from tst_notat where nt_ku_id = :ku_id order by nt_id",
                                       .UpdatingTable = "tst_notat", .KeyFields = {"nt_id"}});
        auto* grid = new TGrid(this, QStringLiteral("grdNotat"));
        viewNotat = grid->AddView(QStringLiteral("viewNotat"));
        viewNotat->SetDataSet(qryNotat);
        viewNotat->AddColumns({{"nt_tekst", "Notat"}});
        (new QVBoxLayout(this))->addWidget(grid);
    }
    // May be called again and again, once for each customer shown. Rows already fetched do not
    // change with the parameter, so the dataset is closed, given the new key and opened again.
    void Execute(const QVariant& kuId) override
    {
        qryNotat->Close();
        qryNotat->ParamByName("ku_id").SetValue(kuId);
        qryNotat->Open();
    }
};

// A record window of 50 fields on 10 tabs, drawn in tfrmtestkunde.ui, with the notes on a page
// of its lower page control, made on the page's first visit.
class TfrmTestKunde : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    Ui::TfrmTestKunde ui;
    // Made by the member initialiser, so the model and its datasets exist before the constructor
    // body hands it to SetModel.
    TTestKundeModel* const model = new TTestKundeModel;
    TRecordPageHost* Pages;
    TfrmTestKunde()
    {
        // Creates the widgets, so it comes before the lines below that use the button and the
        // lower page control.
        SetupForm(ui);
        SetModel(model);
        // The main dataset is given by name and is one the model declares, so the model is set
        // first.
        SetDescription({.MainDataSet = "qryKunde", .MainTable = "tst_kunde", .IdFieldname = "ku_id",
                        .LookupFieldname = "ku_navn", .Windowed = true, .KeptGridViews = {"viewKontakt"}});
        // Goes through Guarded because an exception must not leave a slot and pass through Qt's
        // event handling.
        connect(ui.btnLagre, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { model->Save(); }));
        // Create runs on the page's first visit and Load fills the frame for a key. Until then the
        // page is just a tab with its caption.
        Pages = new TRecordPageHost(ui.pcTillegg, {{.Page = "tsNotater", .Caption = "Notater", .FrameName = "fraNotater",
                                                    .Create = [](QWidget* page) { return CreateFrame<TfraTestNotater>(page); },
                                                    .Load = [](QWidget* frame, const QVariant& kuId) {
                                                        // QWidget and IExecuteByKey are unrelated bases of
                                                        // the frame, so a static cast would not compile.
                                                        // Cast to a reference, a frame without the interface
                                                        // throws instead of giving a null pointer.
                                                        dynamic_cast<IExecuteByKey&>(*frame).Execute(kuId);
                                                    }}});
        // Connected after Pages is assigned, since the handler uses that pointer. With this as
        // context the connection ends with the window.
        connect(model->Kunde, &TDataSet::currentChanged, this,
                ostrel::ui::Guarded([this] { Pages->Load(model->Kunde->FieldByName("ku_id")->Value()); }));
    }
};

// A list window: one query and its columns; the printed list takes the same declaration.
const TListDecl kTestKundeliste = {
    .Name = "qryKundeliste", .Caption = "Kundeliste",
    .SQL = "select ku_id, ku_navn, ku_felt03 from tst_kunde order by ku_navn",
    .KeyField = "ku_id", .RecordWindowClass = "TfrmTestKunde",
    .Columns = {{.FieldName = "ku_id", .Caption = "Kundenr", .Width = 8, .Alignment = Qt::AlignRight},
                {.FieldName = "ku_navn", .Caption = "Navn", .Width = 30, .Summary = TListSummary::Count},
                {.FieldName = "ku_felt03", .Caption = "Sted", .Width = 20}}};

class TfrmTestKundeliste : public TfrmGenericListForm {
    Q_OBJECT
public:
    // The declaration gives the record window by class name, so that class must be registered
    // before a row is opened.
    TfrmTestKundeliste() { SetList(kTestKundeliste); }
};

// A register declared in a few lines: the customer groups, a list and the fields of the chosen
// row, as a record window of its own.
const TRegisterDecl kTestKundegruppe = {
    .DataSet = "tblKundegruppe",
    .Own = {{.Name = "tblKundegruppe", .UpdatingTable = "tst_kundegruppe", .KeyFields = {"kg_id"}}},
    .Columns = {{"kg_id", "Id"}, {"kg_navn", "Navn"}},
    .Fields = {ostrel::ui::TextField("kg_id", "Id"), ostrel::ui::TextField("kg_navn", "Navn", 30)}};

class TfrmTestKundegruppe : public TfrmRegisterWindow {
    Q_OBJECT
public:
    TfrmTestKundegruppe()
    {
        // The frame is made without a parent and given to the window. The key kg_id is the one the
        // declaration's dataset uses, and kg_navn is the field a record is known by.
        Host(new TfraRegister(kTestKundegruppe, "fraKundegruppe", nullptr), "Kundegrupper", "tst_kundegruppe", "kg_id", "kg_navn");
    }
};

// An area's registerWindows().
void registerTestWindows()
{
    // The tests open windows by class name as text, which works only for registered classes. Parts
    // have a registry of their own.
    TWindowRegistry::Register<TfrmTestKunde>();
    TWindowRegistry::Register<TfrmTestKundeliste>();
    TWindowRegistry::Register<TfrmTestKundegruppe>();
    TPartRegistry::Register<TfraTestNotater>();
}

// A frame with a misspelt column, on a page made on its first visit: the self-check finds it.
class TfraTestFeil : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraTestFeil(QWidget* parent = nullptr) : TfraGeneric(parent)
    {
        // Declaring a dataset does not run its statement, so the misspelt nt_tekts raises nothing
        // here and shows up when the statement is checked.
        BuildDataSet(this, {.Name = "qryFeil", .SQL = "select nt_tekts from tst_notat"});
    }
};

class TfrmTestFeilSide : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmTestFeilSide()
    {
        auto* pages = new QTabWidget;
        SetupFrame(pages, QStringLiteral("Feil"));
        // The first page has nothing to create and is the one showing at the start, so the faulty
        // frame is not made just by opening the window.
        new TRecordPageHost(pages, {{.Page = "tsStart", .Caption = "Start"},
                                    {.Page = "tsFeil", .Caption = "Feil", .Create = [](QWidget* page) { return CreateFrame<TfraTestFeil>(page); }}});
    }
};

// A window whose second page is filled with its own widgets on that page's first visit.
class TfrmTestSider : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TTestKundeModel* const model = new TTestKundeModel;
    QTabWidget* pages = new QTabWidget;
    // Counts the runs of Build, so that a test can tell one filling from two.
    int built = 0;
    TfrmTestSider()
    {
        SetupFrame(pages, QStringLiteral("Sider"));
        SetModel(model);
        SetDescription({.MainDataSet = "qryKunde", .MainTable = "tst_kunde", .IdFieldname = "ku_id",
                        .LookupFieldname = "ku_navn", .Windowed = true});
        // Build puts widgets straight on the page, where Create in the windows above returns a
        // frame. It captures this because it runs long after the constructor has ended.
        new TRecordPageHost(pages, {{.Page = "tsStart", .Caption = "Start"},
                                    {.Page = "tsAdresse", .Caption = "Adresse", .Build = [this](QWidget* page) {
                                         ++built;
                                         // The TFieldForm is a local helper: it is gone when Build
                                         // returns, while the editors stay on the page. They get
                                         // names made from the field, such as edtku_felt03, by
                                         // which the tests and the rights find them.
                                         TFieldForm f(page, QStringLiteral("qryKunde"));
                                         f.Text("ku_felt03", QStringLiteral("Adresse:"));
                                         f.Text("ku_felt04", QStringLiteral("Sted:"));
                                     }}});
    }
};

// --- the tests ---------------------------------------------------------------------------------

namespace {

using ostrel::db::kMainConnection;

class KitExampleTest : public ::testing::Test {
protected:
    // One database serves the whole suite, so changes saved by one test are seen by the next. The
    // tests that save a customer therefore use different records or fields.
    static inline TTestDatabase* db = nullptr;
    // Members are destroyed in reverse order, so the settings object is gone before its directory
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> registry;
    std::unique_ptr<QMainWindow> host;
    std::unique_ptr<TDialogRecorderScope> boxes;

    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        db->Connection(kMainConnection);
        // Columns and their value expressions are built side by side in two lists. The insert
        // names no columns, so both must grow in the same order. These two and the 48 from the
        // loop make the 50 fields of the window.
        QStringList columns{QStringLiteral("ku_id integer primary key"), QStringLiteral("ku_navn citext not null")};
        QStringList values{QStringLiteral("g"), QStringLiteral("'Kunde ' || g")};
        for (int i = 1; i <= 48; ++i) {
            if (i == 46) { // the country, chosen from the catalogue's look-up
                columns << QStringLiteral("ku_la_id citext");
                values << QStringLiteral("'NO'");
                continue;
            }
            // Padded to two digits: 1 gives ku_felt01 and 48 gives ku_felt48, the names the rules
            // and the form use.
            const QString name = QStringLiteral("ku_felt%1").arg(i, 2, 10, QLatin1Char('0'));
            // The type follows from the remainder by 8. So 48 is a smallint flag, 41 and 1 are
            // integers, 42 is a date, and 3 and 47 are text.
            const char* type = i % 8 == 0 ? "smallint not null default 0" : i % 8 == 1 ? "integer" : i % 8 == 2 ? "date" : "citext";
            columns << name + QLatin1Char(' ') + QString::fromLatin1(type);
            // These are SQL expressions over the row number g: text column 47 of customer 77
            // becomes "Tekst 47 77". The integer 30 lies within 0 to 120, so an untouched customer
            // passes the rules.
            values << (i % 8 == 0 ? QStringLiteral("0") : i % 8 == 1 ? QStringLiteral("30") : i % 8 == 2 ? QStringLiteral("date '2026-01-01' + g")
                                                                                            : QStringLiteral("'Tekst %1 ' || g").arg(i));
        }
        // g / 2 is integer division, so customer 77 gets contacts 154 and 155, and customer 79
        // gets 158 and 159. The register's table is left empty, which lets its test expect a
        // single row.
        TDataSet::Exec(kMainConnection, QStringLiteral("create table tst_kunde (%1);"
                                                       "insert into tst_kunde select %2 from generate_series(1, 200) g;"
                                                       "create table tst_kontakt (kt_id serial primary key, kt_ku_id integer, kt_navn citext);"
                                                       "insert into tst_kontakt (kt_ku_id, kt_navn) select g / 2, 'Kontakt ' || g "
                                                       "from generate_series(1, 400) g;"
                                                       "create table tst_notat (nt_id serial primary key, nt_ku_id integer, nt_tekst citext);"
                                                       "insert into tst_notat (nt_ku_id, nt_tekst) values (77, 'Ringer om våren'), (78, 'Betaler sent');"
                                                       "create table tst_kundegruppe (kg_id integer primary key, kg_navn citext);"
                                                       "insert into Land (La_ID, La_Navn) values ('NO', 'Norge'), ('SE', 'Sverige');")
                                            .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        registerTestWindows();
        // These windows and the faulty frame belong to the tests and not to the example area, so
        // they are registered apart from it.
        TWindowRegistry::Register<TfrmTestFeilSide>();
        TWindowRegistry::Register<TfrmTestSider>();
        TPartRegistry::Register<TfraTestFeil>();
    }
    static void TearDownTestSuite()
    {
        delete db;
        // Cleared so that the static pointer does not outlive the database.
        db = nullptr;
    }
    void SetUp() override
    {
        // setPath affects only settings objects made afterwards, so it comes before the next line.
        // Where native settings are files, they then land in this test's own directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        registry = std::make_unique<QSettings>(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
        host = std::make_unique<QMainWindow>();
        // The windows under test open inside this MDI area, so it must be in place before the
        // first one is opened.
        host->setCentralWidget(new QMdiArea(host.get()));
        host->resize(1000, 700);
        host->show();
        // Focus is tested with focusWidget, which needs an active window.
        QApplication::setActiveWindow(host.get());
        TApplicationContext::Instance().SetMDIMainForm(host.get());
        TApplicationContext::Instance().SetRegistry(registry.get());
        boxes = std::make_unique<TDialogRecorderScope>();
        // The loader is shared by the whole program and one test installs its own, so each test
        // starts by clearing it.
        TRightsRows::SetLoader({});
    }
    void TearDown() override
    {
        (*boxes)->DefaultAnswer = TModalResult::mrNo;
        // Windows are closed while the host, the settings and the recorder still exist. A question
        // raised on closing is recorded and answered with No, so an edit left by a failed test
        // cannot halt the run.
        for (TfrmGenericMDIContainer* c : TApplicationContext::Instance().Containers())
            c->CloseWindow();
        QCoreApplication::processEvents();
        // processEvents does not carry out deleteLater here, as deferred deletions wait for an
        // outer event loop. They are sent explicitly so that closed windows are gone before what
        // they use is taken away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.reset();
        // The context outlives the test and holds plain pointers, so they are cleared before the
        // objects behind them are destroyed.
        TApplicationContext::Instance().SetMDIMainForm(nullptr);
        TApplicationContext::Instance().SetRegistry(nullptr);
        host.reset();
    }
    // Reads straight from the table, past the window's datasets, so it shows what was saved and
    // not what is on screen. The column goes into the text because a name cannot be a bound
    // parameter; the id is bound.
    static QVariant Stored(const char* column, int id)
    {
        return TDataSet::SelectValue(kMainConnection,
                                     QStringLiteral("select %1 from tst_kunde where ku_id = :Id").arg(QString::fromLatin1(column)),
                                     {{QStringLiteral("Id"), id}});
    }
};

TEST_F(KitExampleTest, TheModelRunsItsRulesAndSaveChainWithoutWidgets)
{
    TTestKundeModel model;
    // Narrowed to one customer so that the record to edit is current as soon as the dataset opens.
    model.Kunde->SetSQL(QStringLiteral("select * from tst_kunde where ku_id = 79"));
    model.Kunde->Open();
    EXPECT_EQ(model.Kontakt->RecordCount(), 2); // the detail follows its master
    EXPECT_EQ(model.ContactCount(), 2);
    EXPECT_EQ(model.Kunde->FieldByName(QStringLiteral("ku_navn"))->DisplayLabel, QStringLiteral("Navn"));
    EXPECT_TRUE(model.Kunde->FieldByName(QStringLiteral("ku_navn"))->Required);

    // An empty name and 121, one above the limit, break both rules. Check sees the values although
    // they have not been posted.
    model.Kunde->Edit();
    model.Kunde->FieldByName(QStringLiteral("ku_navn"))->SetValue(QString());
    model.Kunde->FieldByName(QStringLiteral("ku_felt01"))->SetValue(121);
    EXPECT_EQ(model.Check().Messages(), (QStringList{QStringLiteral("Navn må fylles ut."),
                                                     QStringLiteral("Kredittdager må være mellom 0 og 120.")}));
    model.Kunde->FieldByName(QStringLiteral("ku_navn"))->SetValue(QStringLiteral("Ny kunde"));
    model.Kunde->FieldByName(QStringLiteral("ku_felt01"))->SetValue(14);
    // Now master and detail are both being edited, and a single Save must store both.
    model.Kontakt->Edit();
    model.Kontakt->FieldByName(QStringLiteral("kt_navn"))->SetValue(QStringLiteral("Ny kontakt"));
    EXPECT_TRUE(model.Check().isEmpty());
    model.Save();
    EXPECT_FALSE(model.IsEditing());
    EXPECT_EQ(Stored("ku_navn", 79).toString(), QStringLiteral("Ny kunde"));
    // Counts by customer and name together, so the contact must have kept its link to customer 79.
    EXPECT_EQ(TDataSet::SelectValue(kMainConnection, QStringLiteral("select count(*) from tst_kontakt where kt_ku_id = 79 "
                                                                    "and kt_navn = 'Ny kontakt'")).toInt(), 1);
}

TEST_F(KitExampleTest, FiftyFieldsOnTenTabsAreBoundAndSavedAsTyped)
{
    auto* form = qobject_cast<TfrmTestKunde*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TfrmTestKunde"), 77));
    // The cast gives null if no window of this class came back, and the lines below would then use
    // a null pointer.
    ASSERT_TRUE(form);
    int bound = 0;
    for (QWidget* w : form->findChildren<QWidget*>())
        bound += TDBBinding::DataSetOf(w) == form->MainDataSet() ? 1 : 0;
    // Matches the table's columns: ku_id, ku_navn and the 48 from the loop. A widget whose
    // dataField was forgotten in the form would lower the count.
    EXPECT_EQ(bound, 50);
    EXPECT_EQ(form->ui.lblId->text(), QStringLiteral("77"));
    EXPECT_EQ(form->ui.edtFelt47->text(), QStringLiteral("Tekst 47 77"));
    EXPECT_EQ(form->ui.viewKontakt->VisibleRowCount(), 2); // the customer's contacts
    EXPECT_EQ(ostrel::ui::Tag(form->ui.viewKontakt), 1);

    form->ui.pcKunde->setCurrentWidget(form->ui.tsSide10);
    // Selecting first makes the typing replace the old text instead of adding to it.
    form->ui.edtFelt47->selectAll();
    QTest::keyClicks(form->ui.edtFelt47, QStringLiteral("Ny tekst"));
    // The flag was created as 0, so one press of the space bar makes it 1.
    QTest::keyClick(form->ui.chkFelt48, Qt::Key_Space);
    form->ui.spnFelt41->setValue(45);
    // The country combo shows the catalogue's countries by name and stores the key.
    EXPECT_EQ(form->ui.cbLand->currentText(), QStringLiteral("Norge"));
    // Only the name is chosen here; the check below expects the key, so "Sverige" must be stored
    // as SE.
    form->ui.cbLand->setCurrentIndex(form->ui.cbLand->findText(QStringLiteral("Sverige")));
    QTest::mouseClick(form->ui.btnLagre, Qt::LeftButton);
    // A fault from the rules or an error on saving would appear as a box; its text is printed if
    // the check fails.
    EXPECT_TRUE((*boxes)->Shown.isEmpty()) << (*boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(form->IsEditing());
    EXPECT_EQ(Stored("ku_felt47", 77).toString(), QStringLiteral("Ny tekst"));
    EXPECT_EQ(Stored("ku_felt48", 77).toInt(), 1);
    EXPECT_EQ(Stored("ku_felt41", 77).toInt(), 45);
    EXPECT_EQ(Stored("ku_la_id", 77).toString(), QStringLiteral("SE"));
}

TEST_F(KitExampleTest, TheRulesFaultsAreShownTogetherWithTheFocusOnTheFirstFaultyField)
{
    auto* form = qobject_cast<TfrmTestKunde*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TfrmTestKunde"), 78));
    ASSERT_TRUE(form);
    // The last page is brought forward so that the jump back to the first page can be observed.
    form->ui.pcKunde->setCurrentWidget(form->ui.tsSide10);
    // 500 is above the limit of 120; together with the name emptied below it breaks both rules,
    // though they must share one box.
    form->ui.spnFelt01->setValue(500);
    form->ui.edtNavn->setFocus();
    form->ui.edtNavn->selectAll();
    QTest::keyClick(form->ui.edtNavn, Qt::Key_Backspace);
    // Takes the focus away from the name, so finding it there afterwards proves that the fault
    // moved it.
    form->ui.btnLagre->setFocus();
    QTest::mouseClick(form->ui.btnLagre, Qt::LeftButton);
    EXPECT_EQ((*boxes)->Texts(),
              QStringList{QStringLiteral("Navn må fylles ut.\nKredittdager må være mellom 0 og 120.")});
    EXPECT_EQ((*boxes)->Shown.first().caption, QStringLiteral("Følgende er feil:"));
    EXPECT_EQ(form->ui.pcKunde->currentWidget(), form->ui.tsSide1);
    EXPECT_EQ(QApplication::focusWidget(), form->ui.edtNavn);
    // A fault stops the whole save: the stored name is still the original.
    EXPECT_EQ(Stored("ku_navn", 78).toString(), QStringLiteral("Kunde 78"));
    // Drops the faulty edit so that closing the window leaves nothing to save.
    form->MainDataSet()->Cancel();
}

TEST_F(KitExampleTest, TheListOpensARowInTheRecordWindow)
{
    auto* list = qobject_cast<TfrmTestKundeliste*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmTestKundeliste")));
    ASSERT_TRUE(list);
    TGridView* view = list->ListView();
    EXPECT_EQ(view->VisibleRowCount(), 200);
    // The footer of the name column counts the rows, as its declaration asks.
    EXPECT_EQ(view->SummaryText(view->ColumnByFieldName(QStringLiteral("ku_navn"))), QStringLiteral("200"));
    // Names sort as text, so "Kunde 10" comes right after "Kunde 1" and before "Kunde 2". Column 0
    // is ku_id, hence the 10 below.
    const QModelIndex row = view->model()->index(1, 0); // "Kunde 10" sorts second by name
    EXPECT_EQ(row.data().toString(), QStringLiteral("10"));
    // The single click chooses the row as a user would; the double click then opens it. Both aim
    // at the middle of the cell, so the place does not depend on row heights.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center());
    TfrmGenericMDIContainer* kunde = TApplicationContext::Instance().GetMDIContainer(QStringLiteral("TfrmTestKunde"), false);
    ASSERT_TRUE(kunde);
    // The key travels from the row's ku_id to the record window, which must show customer 10 and
    // not its first record.
    EXPECT_EQ(kunde->GetMDIInstance(false, false)->MainDataSet()->FieldByName(QStringLiteral("ku_id"))->AsInteger(), 10);
}

// The notes page is made on its first visit and loaded for the customer shown, again when the
// customer changes while it shows.
TEST_F(KitExampleTest, ThePageOfNotesIsMadeOnItsFirstVisitAndFollowsTheCustomer)
{
    auto* form = qobject_cast<TfrmTestKunde*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TfrmTestKunde"), 77));
    ASSERT_TRUE(form);
    // The caption is there from the start, although the frame behind it is not.
    EXPECT_EQ(form->ui.pcTillegg->tabText(1), QStringLiteral("Notater"));
    EXPECT_FALSE(form->findChild<TfraTestNotater*>()) << "not before its page is shown";
    form->ui.pcTillegg->setCurrentIndex(1);
    // The frame carries the name given as FrameName when the page was declared.
    auto* notes = form->findChild<TfraTestNotater*>(QStringLiteral("fraNotater"));
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->viewNotat->VisibleRowCount(), 1);
    EXPECT_EQ(notes->viewNotat->RecordValue(0, notes->viewNotat->ColumnByFieldName(QStringLiteral("nt_tekst"))).toString(),
              QStringLiteral("Ringer om våren"));
    // Moving to customer 78 signals currentChanged, the window passes the new key to Pages, and
    // the frame's Execute opens the query again. The frame is the same one, so notes stays valid.
    ASSERT_TRUE(form->FindByPK(78, 0));
    EXPECT_EQ(notes->viewNotat->RecordValue(0, notes->viewNotat->ColumnByFieldName(QStringLiteral("nt_tekst"))).toString(),
              QStringLiteral("Betaler sent"));
}

// A page filled on its first visit is bound, normalised and given its rights like the widgets
// made with the window, and filled once.
TEST_F(KitExampleTest, APageFilledOnItsFirstVisitIsBoundAndGivenItsRights)
{
    // Installed before the window is opened. The row names an editor that does not exist yet, so
    // the rights must be applied again when the page is filled.
    TRightsRows::SetLoader([] {
        return QList<TRightsRow>{{QStringLiteral("TfrmTestSider"), QStringLiteral("edtku_felt04"), 0, true, false}};
    });
    auto* form = qobject_cast<TfrmTestSider*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TfrmTestSider"), 77));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->built, 0);
    EXPECT_FALSE(form->findChild<QLineEdit*>(QStringLiteral("edtku_felt03"))) << "nothing made before the page shows";
    form->pages->setCurrentIndex(1);
    auto* address = form->findChild<QLineEdit*>(QStringLiteral("edtku_felt03"));
    ASSERT_TRUE(address);
    // Column 3 of customer 77. The editor was made after the window had bound its others, so the
    // text proves the late page was bound too.
    EXPECT_EQ(address->text(), QStringLiteral("Tekst 3 77"));
    // isVisibleTo looks only at hiding between the editor and the form. The page is in front at
    // this point, so a false result comes from the editor itself.
    EXPECT_FALSE(form->findChild<QLineEdit*>(QStringLiteral("edtku_felt04"))->isVisibleTo(form)) << "the rights hide it";
    // Leaves the page and returns, which must not fill it a second time.
    form->pages->setCurrentIndex(0);
    form->pages->setCurrentIndex(1);
    EXPECT_EQ(form->built, 1);
    // The late editor follows the record like any other, and the pointer found earlier is still
    // good.
    ASSERT_TRUE(form->FindByPK(78, 0));
    EXPECT_EQ(address->text(), QStringLiteral("Tekst 3 78"));
    address->selectAll();
    QTest::keyClicks(address, QStringLiteral("Storgata 1"));
    // This window has no save button, so the model is asked directly. The typed text must already
    // have reached the dataset, though the editor was never left.
    form->model->Save();
    EXPECT_EQ(Stored("ku_felt03", 78).toString(), QStringLiteral("Storgata 1"));
}

TEST_F(KitExampleTest, ARegisterDeclaredInAFewLinesSavesWhatIsTypedIntoItsFields)
{
    auto* form = qobject_cast<TfrmTestKundegruppe*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmTestKundegruppe")));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kundegrupper"));
    // The window has no dataset of its own: the frame's dataset serves as its main one.
    EXPECT_EQ(form->MainDataSet(), form->Frame()->DataSet());
    form->Frame()->DataSet()->Append();
    // The editors are fetched by field name, and typing goes through the same binding a user's
    // input does.
    QTest::keyClicks(form->Frame()->Editor(QStringLiteral("kg_id")), QStringLiteral("5"));
    QTest::keyClicks(form->Frame()->Editor(QStringLiteral("kg_navn")), QStringLiteral("Storkunder"));
    form->Frame()->DataSet()->Post();
    EXPECT_TRUE((*boxes)->Shown.isEmpty()) << (*boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    // Read past the dataset, so the row is shown to be in the table and not just in the list.
    EXPECT_EQ(TDataSet::SelectValue(kMainConnection, QStringLiteral("select kg_navn from tst_kundegruppe where kg_id = 5")).toString(),
              QStringLiteral("Storkunder"));
    // The table started empty, so the new group is the one row the list shows.
    EXPECT_EQ(form->Frame()->view->RecordCount(), 1);
}

TEST_F(KitExampleTest, TheExampleWindowsPassTheSelfCheckWithTheirPagesVisited)
{
    // Both calls below add to the same counts, so windows and parts are totalled together.
    TSelfCheckCounts counts;
    const QStringList faults = CheckRegisteredWindows({QStringLiteral("TfrmTestKunde"), QStringLiteral("TfrmTestKundeliste"),
                                                       QStringLiteral("TfrmTestKundegruppe")},
                                                      &counts) +
                               CheckRegisteredParts({QStringLiteral("TfraTestNotater")}, &counts);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The statement belongs to no dataset, so checking the windows does not cover it and it is
    // checked by itself.
    EXPECT_TRUE(CheckStatement(kTestKundeKontakter).isEmpty());
    EXPECT_EQ(counts.Windows, 3);
    EXPECT_EQ(counts.Parts, 1);
    // The page with the notes is the one made on a visit. A count of 0 would mean it was never
    // opened and its query never tried.
    EXPECT_EQ(counts.Pages, 1);
}

// The misspelt column sits in a frame made only when its page is first shown, and in a part made
// by class name: the self-check makes both and names the dataset.
TEST_F(KitExampleTest, TheSelfCheckFindsATypoOnAPageMadeOnItsFirstVisitAndInAPart)
{
    const QStringList pageFaults = CheckRegisteredWindows({QStringLiteral("TfrmTestFeilSide")});
    // The size is asserted first because first() on an empty list is not allowed.
    ASSERT_EQ(pageFaults.size(), 1) << pageFaults.join(QLatin1Char('\n')).toStdString();
    // The fault starts with the window's class and then the dataset, which tells where to look
    // even though the frame sits on a late page.
    EXPECT_TRUE(pageFaults.first().startsWith(QStringLiteral("TfrmTestFeilSide: qryFeil"))) << pageFaults.first().toStdString();
    // The same frame made by its class name: the fault now starts with the frame's own class
    // instead of the window's.
    const QStringList partFaults = CheckRegisteredParts({QStringLiteral("TfraTestFeil")});
    ASSERT_EQ(partFaults.size(), 1);
    EXPECT_TRUE(partFaults.first().startsWith(QStringLiteral("TfraTestFeil: qryFeil"))) << partFaults.first().toStdString();
}

} // namespace

#include "test_kitexample.moc"
