// The plain registers, the generic table editor and the small record windows, saved and read
// back through their widgets as an administrator; refused to a plain user where the rights
// keep a register for administrators.
#include "settingsfixture.h"

#include "ostrel/settings/plainregisters.h"
#include "ostrel/settings/registerhostforms.h"
#include "ostrel/settings/registerwindows.h"
#include "ostrel/settings/tfrageneraledit.h"
#include "ostrel/settings/tfraressurs.h"
#include "ostrel/settings/tinnstillform.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

using TFrameFactory = std::function<TfraRegister*()>;

// Wraps the construction of a concrete frame in a callable, so that a case can hold a register as
// a value and build a fresh frame each time it is called. T must derive from TfraRegister. The
// lambda hands out a raw pointer that the caller has to take over, as Open does.
template <typename T>
TFrameFactory make()
{
    return [] { return new T; };
}

// One register of the table-driven test below: which frame to build, what is typed into it and the
// query that proves the save. Typed is worked through in order, and its last entry is used again
// as the search key and the expected text when the row is read back.
struct TRegisterCase {
    const char* Name;
    TFrameFactory Frame;
    QList<QPair<QString, QString>> Typed;   // editor component name -> text
    QString Check;                          // select of the saved row's text, by the last typed value
};

class RegistersTest : public SettingsWindowTest {
protected:
    // Takes ownership of the new frame before anything else can throw, then runs FrameCreate ahead
    // of Execute. The tests use the frame's dataset straight after this, so both steps have to be
    // done before it is returned.
    std::unique_ptr<TfraRegister> Open(const TFrameFactory& factory)
    {
        std::unique_ptr<TfraRegister> frame(factory());
        frame->FrameCreate();
        frame->Execute();
        return frame;
    }
};

TEST_F(RegistersTest, EachRegisterSavesANewRowTypedIntoItsFieldsAndShowsItAgain)
{
    // Three of the registers, Butikkonsept, Prisrolle and Stil, get no id typed; their rows are
    // looked up by name because the test does not choose the number. The others type their own key
    // and are looked up by it.
    const QList<TRegisterCase> cases = {
        {"Markeder", make<TfraMarked>(), {{"edtMa_ID", "77"}, {"edtMa_Navn", "Norden"}},
         "select Ma_Navn from Marked where Ma_ID = 77"},
        {"Sesong", make<TfraSesong>(),
         {{"edtSes_Id", "50"}, {"edtSes_DistribusjonFraDato", "2027-02-01"}, {"edtSes_DistribusjonTilDato", "2027-04-30"},
          {"edtSes_Navn", "Vår 2027"}},
         "select Ses_Navn || ' ' || Ses_DistribusjonFraDato || ' ' || Ses_DistribusjonTilDato from Sesong where Ses_Id = 50"},
        {"Butikkonsept", make<TfraButikKonsept>(), {{"edtBuk_Navn", "Outlet"}, {"edtBuk_Sortering", "3"}},
         "select Buk_Navn || Buk_Sortering from ButikKonsept where Buk_Id is not null and Buk_Navn = 'Outlet'"},
        {"Prisrolle", make<TfraPrisrolle>(), {{"edtPrr_Navn", "Grossist"}, {"edtPrr_Sortering", "2"}},
         "select Prr_Navn || Prr_Sortering from Prisrolle where Prr_Navn = 'Grossist'"},
        {"Transportør", make<TfraTransportoer>(), {{"edtTra_Id", "9"}, {"edtTra_Navn", "Bring"}, {"edtTra_URL", "https://sporing.example/"}},
         "select Tra_Navn || ' ' || Tra_URL from Transportoer where Tra_Id = 9"},
        {"Stil", make<TfraVarestil>(), {{"edtSti_Navn", "Moderne"}}, "select Sti_Navn from Stil where Sti_Navn = 'Moderne'"},
        {"Salgskanal", make<TfraSalgskanal>(), {{"edtSk_Id", "4"}, {"edtSk_Navn", "Nettbutikk"}},
         "select Sk_Navn from Salgskanal where Sk_Id = 4"},
        {"Bank", make<TfraBank>(), {{"edtBan_Kode", "DNB"}, {"edtBan_Navn", "DNB Bank"}, {"edtBan_Swift", "DNBANOKKXXX"}},
         "select Ban_Navn || ' ' || Ban_Swift from Bank where Ban_Kode = 'DNB'"},
        {"Forpakningstype", make<TfraVareForpakningType>(), {{"edtVfpt_ID", "12"}, {"edtVfpt_Navn", "Kartong"}},
         "select Vfpt_Navn from Vareforpakningtype where Vfpt_ID = 12"},
        {"Planlegger", make<TfraRessurs>(), {{"edtRes_ID", "3"}, {"edtRes_Navn", "Møterom"}},
         "select Res_Navn from Ressurs where Res_ID = 3"},
    };
    // Paired with the cases by index, so a register added to one list needs its text at the same
    // position in the other. The season's text also pins the time given to typed dates: the from
    // date reads back at 00:00:00 and the to date at 23:59:59, which keeps the whole last day
    // inside the period.
    const QStringList expected = {"Norden", "Vår 2027 2027-02-01 00:00:00 2027-04-30 23:59:59", "Outlet3", "Grossist2",
                                  "Bring https://sporing.example/", "Moderne", "Nettbutikk", "DNB Bank DNBANOKKXXX",
                                  "Kartong", "Møterom"};
    for (int i = 0; i < cases.size(); ++i) {
        const TRegisterCase& c = cases[i];
        SCOPED_TRACE(c.Name);
        auto frame = Open(c.Frame);
        frame->DataSet()->Append();
        // The text goes in through the line edits and not through SetValue, so a case fails if an
        // editor is missing, misnamed or not tied to its field.
        for (const auto& [editor, text] : c.Typed)
            Type(Child<QLineEdit>(frame.get(), editor), text);
        ASSERT_NO_THROW(frame->DataSet()->Post());
        EXPECT_EQ(Value(c.Check).toString(), expected[i]);

        // Read back: a fresh frame shows the saved row in its fields.
        const QString lastEditor = c.Typed.last().first;
        const QString lastText = c.Typed.last().second;
        // The first frame is destroyed before the second one is built, so its editors cannot
        // supply the text that is checked below.
        frame.reset();
        auto again = Open(c.Frame);
        // Editors are named edt followed by the field name, so dropping three characters gives the
        // field to search: edtMa_Navn becomes Ma_Navn. An editor named otherwise would break the
        // Locate below.
        const QString field = lastEditor.mid(3);
        // For Butikkonsept and Prisrolle the last typed field is the sorting number, so their rows
        // are searched by 3 and 2 and not by name.
        ASSERT_TRUE(again->DataSet()->Locate(field, lastText));
        // Locate moves the dataset's current row; pending events are handled before the editor is
        // read, so that it has had the chance to follow.
        Settle();
        EXPECT_EQ(Child<QLineEdit>(again.get(), lastEditor)->text(), lastText);
    }
}

TEST_F(RegistersTest, TheGridRegistersShowTheirLookupsAndANewProfileIsNumberedFromItsCounter)
{
    // The customs area has to exist before the country register is opened, since the column's
    // display text below is looked up from it.
    Sql("insert into Tollomrade (To_ID, To_Navn) values (5, 'EU')");
    // Setting the counter fixes the next profile number in advance, which lets the test expect
    // exactly 40 instead of just some number.
    Sql("update LedigID set LI_NesteLedigeID = 40 where LI_Attributt = 'PRO_ID'");
    auto land = Open(make<TfraLand>());
    ASSERT_TRUE(land->DataSet()->Locate("La_ID", "SE"));
    // The country is changed through the dataset, as this register is worked in its grid and the
    // test has no separate editors to type into.
    land->DataSet()->Edit();
    land->DataSet()->FieldByName("La_To_ID")->SetValue(5);
    land->DataSet()->FieldByName("La_EU")->SetValue(1);
    land->DataSet()->Post();
    EXPECT_EQ(Value("select La_To_ID || '/' || La_EU from Land where La_ID = 'SE'").toString(), "5/1");
    TGridColumn* toll = land->view->ColumnByFieldName("La_To_ID");
    ASSERT_TRUE(toll);
    // The column stores the bare id but shows the looked-up name with the id in brackets, so the
    // value 5 is displayed as EU (5).
    EXPECT_EQ(toll->OnGetDisplayText(5), "EU (5)");

    auto profil = Open(make<TfraProfil>());
    profil->DataSet()->Append();
    // The number is already there after Append, before Post. Code that runs between the two can
    // therefore rely on Pro_ID being filled in.
    EXPECT_EQ(profil->DataSet()->FieldByName("Pro_ID")->AsInteger(), 40);
    profil->DataSet()->FieldByName("Pro_Navn")->SetValue("Eksport");
    profil->DataSet()->FieldByName("Pro_Datoformat")->SetValue("dd.mm.yyyy");
    profil->DataSet()->Post();
    EXPECT_EQ(Value("select Pro_Navn || ' ' || Pro_Datoformat from Profil where Pro_ID = 40").toString(), "Eksport dd.mm.yyyy");
}

TEST_F(RegistersTest, ASeasonEndingBeforeItStartsIsRefusedAndOneWithOnlyOneDateIsSaved)
{
    auto frame = Open(make<TfraSesong>());
    frame->DataSet()->Append();
    Type(Child<QLineEdit>(frame.get(), "edtSes_Id"), "61");
    // Only the internet period is filled in, and it runs backwards, from 10 May to 1 May 2027. The
    // other periods of the season stay empty and must not be what stops the save.
    Type(Child<QLineEdit>(frame.get(), "edtSes_InternettFraDato"), "2027-05-10");
    Type(Child<QLineEdit>(frame.get(), "edtSes_InternettTilDato"), "2027-05-01");
    EXPECT_EQ(ErrorOf([&] { frame->DataSet()->Post(); }), "Ugyldig internettperiode");
    // A refused Post has to leave the row in insert state with its typed values. The rest of the
    // test depends on this: it corrects one field and posts the same row again.
    EXPECT_EQ(frame->DataSet()->State(), TDataSetState::dsInsert);
    auto* til = Child<QLineEdit>(frame.get(), "edtSes_InternettTilDato");
    // The end date is removed the way a user would do it: enter the field, mark the text, press
    // Backspace and leave. Giving up the focus ends the edit before Post looks at the row.
    til->setFocus();
    til->selectAll();
    QTest::keyClick(til, Qt::Key_Backspace);
    til->clearFocus();
    ASSERT_NO_THROW(frame->DataSet()->Post());
    // With one date missing there is no order to compare, so the period is accepted and the start
    // date is kept at midnight.
    EXPECT_EQ(Value("select Ses_InternettFraDato::text from Sesong where Ses_Id = 61").toString(), "2027-05-10 00:00:00");
}

TEST_F(RegistersTest, ACarrierWithoutIdStaysInEditingWithTheMessage)
{
    auto frame = Open(make<TfraTransportoer>());
    frame->DataSet()->Append();
    Type(Child<QLineEdit>(frame.get(), "edtTra_Navn"), "Uten id");
    // The check answers in the register's own words, so what the user reads is this sentence and
    // not a database error about an empty key.
    EXPECT_EQ(ErrorOf([&] { frame->DataSet()->Post(); }), "Du må fylle ut id før du kan lagre");
    EXPECT_EQ(frame->DataSet()->State(), TDataSetState::dsInsert);
    // Counted in the table itself, since the dataset still holds the unsaved row and could not
    // tell whether anything was written.
    EXPECT_EQ(Value("select count(*) from Transportoer where Tra_Navn = 'Uten id'").toInt(), 0);
}

TEST_F(RegistersTest, AResourceWithoutColourSaysSoAndAChosenColourIsStored)
{
    auto frame = Open(make<TfraRessurs>());
    frame->DataSet()->Append();
    // The factory given to Open made a TfraRessurs, so the static_cast is valid. It is needed to
    // reach lblFarge, which the base pointer does not offer.
    auto* ressurs = static_cast<TfraRessurs*>(frame.get());
    EXPECT_EQ(ressurs->lblFarge->text(), "Ingen farge valgt");
    Type(Child<QLineEdit>(frame.get(), "edtRes_ID"), "8");
    // An id alone is not enough. The failed Post leaves the row open, so the name can be added
    // below and the same row posted again.
    EXPECT_EQ(ErrorOf([&] { frame->DataSet()->Post(); }), "Navn må fylles ut.");
    Type(Child<QLineEdit>(frame.get(), "edtRes_Navn"), "Bil");
    // The colour is kept as a plain number: 0x00FF00 goes in as 65280 and must come back from the
    // table as 65280.
    frame->DataSet()->FieldByName("Res_Farge")->SetValue(0x00FF00);
    frame->DataSet()->Post();
    EXPECT_EQ(Value("select Res_Farge from Ressurs where Res_ID = 8").toInt(), 0x00FF00);
}

TEST_F(RegistersTest, AdministratorsRegistersAreRefusedToAPlainUser)
{
    // Logs in again without administrator rights. Both frames are opened after the switch, so they
    // work under the plain user's rights from the start.
    ConnectAs(false);
    auto bank = Open(make<TfraBank>());
    bank->DataSet()->Append();
    Type(Child<QLineEdit>(bank.get(), "edtBan_Navn"), "Ikke lov");
    // Appending and typing are still possible for a plain user; the refusal comes when the row is
    // posted. Whatever is thrown counts if it derives from std::exception, as no particular text
    // is demanded.
    EXPECT_THROW(bank->DataSet()->Post(), std::exception);
    // The whole table is counted, so the check also depends on the test starting with no banks.
    EXPECT_EQ(Value("select count(*) from Bank").toInt(), 0);

    // Daily-work registers stay open to every user.
    auto marked = Open(make<TfraMarked>());
    marked->DataSet()->Append();
    Type(Child<QLineEdit>(marked.get(), "edtMa_ID"), "88");
    Type(Child<QLineEdit>(marked.get(), "edtMa_Navn"), "Baltikum");
    EXPECT_NO_THROW(marked->DataSet()->Post());
}

// ---- the generic table editor --------------------------------------------------------------

TEST_F(RegistersTest, TheGenericEditorShowsEveryColumnInTableOrderAndRowsByKey)
{
    // The rows go in with ZZ ahead of AB, so finding AB first below shows sorting by key and not
    // the order of insertion. AB and ZZ must also be the lowest and highest keys in the table for
    // First and Last to land on them.
    Sql("insert into Spraak (Spr_ID, Spr_Navn) values ('ZZ', 'Siste'), ('AB', 'Første')");
    // Built directly and not through Open, because this editor's Execute takes the name of the
    // table to edit.
    auto frame = std::make_unique<TfraGeneralEdit>();
    frame->FrameCreate();
    frame->Execute("SPRAAK");
    QStringList columns;
    for (TGridColumn* c : frame->cxGridDBTableView->Columns())
        columns << c->FieldName().toLower();
    // Column names are lowercased before they are compared, so the test fixes which columns are
    // shown and in what order, but not their letter case.
    EXPECT_EQ(columns, QStringList({"spr_id", "spr_navn"}));
    EXPECT_EQ(frame->KeyFieldNames().toLower(), "spr_id");
    frame->tblTable->First();
    EXPECT_EQ(frame->tblTable->FieldByName("Spr_ID")->AsString(), "AB");
    frame->tblTable->Last();
    EXPECT_EQ(frame->tblTable->FieldByName("Spr_ID")->AsString(), "ZZ");
    EXPECT_EQ(frame->pcLevels->tabText(0), "Liste");
    EXPECT_EQ(frame->pcLevels->tabText(1), "Kort");
}

TEST_F(RegistersTest, TheGenericEditorRefusesATableOutsideItsList)
{
    auto frame = std::make_unique<TfraGeneralEdit>();
    frame->FrameCreate();
    // Two real tables that the editor does not offer, then an offered name with more SQL after it,
    // then the offered name in quotes. The last two show that a name has to match an entry as a
    // whole; starting with or containing an offered name is not enough.
    for (const char* table : {"Innstillinger", "Vare", "spraak; drop table dbo.Vare", "\"Spraak\""}) {
        SCOPED_TRACE(table);
        try {
            // Reaching the next line means that the name was accepted, which is a failure. An
            // exception of a type other than Exception is not caught here and fails the test as
            // well.
            frame->Execute(QString::fromUtf8(table));
            ADD_FAILURE() << "opened";
        } catch (const Exception& e) {
            // The message repeats the name exactly as it was given, including quotes and any added
            // text.
            EXPECT_EQ(e.Message(), QStringLiteral("Tabellen %1 kan ikke redigeres her.").arg(QString::fromUtf8(table)));
        }
        // A refusal leaves the table closed, and the same frame can then be tried with the next
        // name.
        EXPECT_FALSE(frame->tblTable->Active());
    }
    // Proves that the drop statement in the third name was never run: without the table this query
    // could not return a count above zero.
    EXPECT_EQ(Value("select count(*) from Vare").toInt() > 0, true);
}

TEST_F(RegistersTest, EnteringTheGenericEditorsEmptyListStartsARowThatTheCardSaves)
{
    auto frame = std::make_unique<TfraGeneralEdit>();
    frame->FrameCreate();
    frame->Execute("VARERELASJONTYPE");
    // A precondition for what follows, since it is entering an empty list that starts a new row. A
    // relation type already in the table would make the test meaningless.
    ASSERT_TRUE(frame->tblTable->IsEmpty());
    // The frame is never shown here, so the view cannot be expected to get real keyboard focus.
    // The focus event is built by hand and sent straight to it.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(frame->cxGridDBTableView, &focus);
    ASSERT_EQ(frame->tblTable->State(), TDataSetState::dsInsert);
    // The card's editors are named card followed by the column name in lower case, so Vrt_ID is
    // edited in cardvrt_id.
    Type(Child<QLineEdit>(frame.get(), "cardvrt_id"), "1");
    Type(Child<QLineEdit>(frame.get(), "cardvrt_navn"), "Tilbehør");
    frame->tblTable->Post();
    EXPECT_EQ(Value("select Vrt_Navn from VareRelasjonType where Vrt_ID = 1").toString(), "Tilbehør");
}

// ---- record windows hosting one frame --------------------------------------------------------

TEST_F(RegistersTest, TheHostWindowsShowTheirFrameAndSaveThroughIt)
{
    // Has to come before the first OpenMdiClass, which finds the windows by the class names
    // registered here.
    ostrel::settings::registerWindows();
    struct THostCase {
        const char* Class;
        const char* Caption;
        const char* MainDataSet;
        const char* IdField;
        QStringList Columns; // the list's columns, where the register has a list
    };
    // TfrmVaremerke has no list and therefore an empty Columns, which makes the loop skip the
    // header check for it.
    const THostCase cases[] = {{"TSesongGenericForm", "Sesong", "qrySesong", "Ses_Id", {"Id", "Navn"}},
                               {"TBankGenericForm", "Bank", "qryBank", "Ban_Id", {"Id", "Navn"}},
                               {"TfrmStilGeneric", "Stil (varer)", "qryStil", "Sti_Id", {"Id", "Navn"}},
                               {"TPrisrolleGenericForm", "Prisrolle", "qryPrisrolle", "Prr_Id", {"Id", "Navn"}},
                               {"TfrmVaremerke", "Varemerke", "aqryVaremerke", "Vme_ID", {}}};
    for (const THostCase& c : cases) {
        SCOPED_TRACE(c.Class);
        // The program opens the registers it shares at its start, before any window shows them.
        if (TDataSet* shared = dmDataModul->FindDataSet(QString::fromLatin1(c.MainDataSet)))
            shared->Open();
        // The window is asked for by name and comes back as a general type. The cast yields null
        // if nothing was opened or if it is another kind of window, and the assert below stops the
        // test before it is used.
        auto* form = qobject_cast<TfrmRegisterWindow*>(TApplicationContext::Instance().OpenMdiClass(QString::fromLatin1(c.Class)));
        ASSERT_TRUE(form);
        // The title may carry a leading "* " mark, which is taken off so that only the caption
        // itself is compared.
        EXPECT_EQ(form->windowTitle().remove("* "), QString::fromUtf8(c.Caption));
        ASSERT_TRUE(form->MainDataSet());
        EXPECT_EQ(form->MainDataSet()->objectName(), c.MainDataSet);
        EXPECT_EQ(form->IdFieldname(), c.IdField);
        EXPECT_TRUE(form->MainDataSet()->Active());
        if (!c.Columns.isEmpty()) {
            auto* view = form->findChild<TGridView*>(QStringLiteral("view"));
            ASSERT_TRUE(view);
            const QHeaderView* header = view->horizontalHeader();
            QStringList shown;
            // Walks the header from left to right as displayed and translates each position to its
            // logical column, skipping hidden ones. The result is what the user sees, even where
            // columns have been moved.
            for (int visual = 0; visual < header->count(); ++visual)
                if (!header->isSectionHidden(header->logicalIndex(visual)))
                    shown << view->model()->headerData(header->logicalIndex(visual), Qt::Horizontal).toString();
            EXPECT_EQ(shown.join(", ").toStdString(), c.Columns.join(", ").toStdString());
        }
        // The fields lie one under the other at the top of the window, however tall it is.
        form->resize(1000, 900);
        // The editors' positions mean something only once the layout has run, so the window is
        // shown and its events are handled before anything is measured.
        form->show();
        QCoreApplication::processEvents();
        const auto* fields = form->findChild<QWidget*>(QStringLiteral("pnlFields"));
        ASSERT_TRUE(fields);
        // Only direct children are taken, so the inner widgets of a compound editor are not
        // counted as fields. Labels and hidden widgets are dropped next, as they would distort the
        // gaps.
        QList<QWidget*> editors = fields->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        editors.removeIf([](const QWidget* w) { return qobject_cast<const QLabel*>(w) || !w->isVisible(); });
        // findChildren does not promise any order on the screen, so the editors are sorted by
        // their top edge before neighbours are compared.
        std::sort(editors.begin(), editors.end(), [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
        // With fewer than two editors the loop below would compare nothing and pass without having
        // tested the layout.
        ASSERT_GE(editors.size(), 2);
        // Measures from the bottom of one editor to the top of the next. An editor at 10 with a
        // height of 24 ends at 34, so the next may start at 46 at the latest. Editors side by side
        // give a negative gap and pass.
        for (int i = 1; i < editors.size(); ++i)
            EXPECT_LE(editors[i]->y() - (editors[i - 1]->y() + editors[i - 1]->height()), 12) << qPrintable(editors[i]->objectName());
        form->close();
    }

    // A new brand is numbered from its counter and saved with its supplier.
    Sql("update LedigID set LI_NesteLedigeID = 300 where LI_Attributt = 'Vme_ID'");
    auto* merke = qobject_cast<TfrmRegisterWindow*>(TApplicationContext::Instance().OpenMdiClass("TfrmVaremerke"));
    ASSERT_TRUE(merke);
    merke->MainDataSet()->Insert();
    // The number is shown in the editor at Insert, so the user sees it before the brand is saved.
    EXPECT_EQ(Child<QLineEdit>(merke, "edtVme_ID")->text(), "300");
    Type(Child<QLineEdit>(merke, "edtVme_Navn"), "Fjellstøvel");
    auto* leverandor = Child<QComboBox>(merke, "cbVme_Le_ID");
    // Entry 1 is chosen below, so the list must hold at least two. The assert also catches a
    // supplier list that was never filled.
    ASSERT_GT(leverandor->count(), 1);
    leverandor->setCurrentIndex(1);
    merke->MainDataSet()->Post();
    // Which supplier comes at entry 1 depends on the data, so the query asks only whether one was
    // stored. The comparison turns into the text true when it is joined to the name.
    EXPECT_EQ(Value("select Vme_Navn || ' ' || (Vme_Le_ID is not null) from Varemerke where Vme_ID = 300").toString(),
              "Fjellstøvel true");
}

TEST_F(RegistersTest, TheSettingsWindowMakesEachRegisterFrameOnItsPageAndWorksOnItsRows)
{
    ostrel::settings::registerWindows();
    auto* form = qobject_cast<TInnstillForm*>(TApplicationContext::Instance().OpenMdiClass("TInnstillForm"));
    ASSERT_TRUE(form);
    // tsSpraak and tsVareRelasjonType both expect tblTable, the dataset name of the generic
    // editor. Only the frame name tells these two apart, so it has to be unique within the window.
    const struct {
        const char* Page;
        const char* Frame;
        const char* DataSet;
    } cases[] = {{"tsLand", "fraLand", "qryLand"},           {"tsSpraak", "fraSpraak", "tblTable"},
                 {"tsProfil", "fraProfil", "tblProfil"},     {"tsVareRelasjonType", "fraVareRelasjonType", "tblTable"},
                 {"tsPlanlegger", "fraRessurs", "tblRessurs"}, {"tsMarked", "fraMarked", "Marked"},
                 {"tsSesong", "fraSesong", "qrySesong"},     {"tsVareStil", "fraVarestil", "qryStil"},
                 {"tsTransportoer", "fraTransportoer", "qryTransportoer"}, {"tsPrisrolle", "fraPrisrolle", "qryPrisrolle"},
                 {"tsButikKonsept", "fraButikKonsept", "qryButikKonsept"},
                 {"tsForpakningType", "fraVareforpakningtype", "qryVareforpakningType"},
                 {"tsSalgskanal", "fraSalgskanal", "qrySalgskanal"}, {"tsBank", "fraBank", "qryBank"},
                 {"tsCurrency", "fraValuta", "Valuta"},      {"tsPriceCategory", "fraPriskategori", "qryPriskategori"},
                 {"tsKostpristype", "fraKostpristype", "qryKostprisType"},
                 {"tsValutaforhold", "fraValutaForhold", "qryValutaForhold"},
                 {"tsSkipningssted", "fraSkipningssted", "Skipningssted"},
                 {"tsTollOgKvoter", "fraTollOgKvote", "tblTollomrade"},
                 {"tsCommodity", "fraVaregruppe", "Varegruppe"},
                 {"tsPosGrunn", "fraPosGrunn", "qryPosGrunn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Page);
        form->ShowPage(QString::fromLatin1(c.Page));
        Settle(); // the layout shows a frame it takes once the events are handled
        auto* frame = form->findChild<QWidget*>(QString::fromLatin1(c.Frame));
        ASSERT_TRUE(frame);
        // isVisibleTo asks whether the frame would be seen if the window itself were shown, so the
        // check does not depend on the window being on screen.
        EXPECT_TRUE(frame->isVisibleTo(form));
        ASSERT_TRUE(form->MainDataSet());
        // The window's main dataset has to follow the page. A page that kept the previous one
        // would send the record commands to the wrong register.
        EXPECT_EQ(form->MainDataSet()->objectName(), c.DataSet);
        EXPECT_TRUE(form->MainDataSet()->Active());
    }
    // The record commands save a new market through the page's register.
    form->ShowPage("tsMarked");
    // The loop above ended on another page, so the window is first sent back to tsMarked;
    // MainDataSet then gives the market register again, and the row goes there.
    form->MainDataSet()->Append();
    Type(Child<QLineEdit>(form, "edtMa_ID"), "91");
    Type(Child<QLineEdit>(form, "edtMa_Navn"), "Sør-Europa");
    form->MainDataSet()->Post();
    EXPECT_EQ(Value("select Ma_Navn from Marked where Ma_ID = 91").toString(), "Sør-Europa");
}

} // namespace
