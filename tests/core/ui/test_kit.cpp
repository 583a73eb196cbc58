// The window kit without a database: declared datasets, the one-call binding of a form by
// "dataField" and "dataSet" properties, promoted grids, and the fault collector.
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/dbbinding.h"
#include "core/ui/faultcollector.h"
#include "core/ui/fieldform.h"
#include "core/ui/formbinding.h"
#include "core/ui/genericframe.h"
#include "core/ui/grid.h"
#include "core/ui/gridsupport.h"
#include "core/ui/gridview.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A dataset in memory with one record.
void fill(TDataSet* ds, const QStringList& fields, const QVariantList& values)
{
    // The datasets passed here have no statement to bring columns, so the fields are declared
    // before Open.
    for (const QString& f : fields)
        ds->DeclareField(f);
    ds->Open();
    ds->Append();
    // Values are paired with fields by position, so values needs at least as many entries as
    // fields.
    for (int i = 0; i < fields.size(); ++i)
        ds->FieldByName(fields[i])->SetValue(values[i]);
    // Post ends the append and leaves the record current, so a test starts from browse state and
    // can tell whether a later step began an edit.
    ds->Post();
}

// Makes an editor that only carries its field name. It is bound when BindForm reads the property,
// and the parent matters because the dataset may be named there instead of on the editor.
QLineEdit* editor(QWidget* parent, const char* name, const char* field)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setProperty(ostrel::ui::kDataFieldProperty, QString::fromLatin1(field));
    return e;
}

TEST(DeclaredDataSets, AreNamedChildrenLinkedToTheirMastersByName)
{
    // A plain QObject is owner enough: datasets are found among its children by object name, and
    // no widget is involved.
    QObject owner;
    auto* shared = new TDataSet(&owner, QStringLiteral("qryKunde")); // made before, by other code
    // A master is looked up by name when the dataset is built, so it must exist by then. qryOrdre
    // finds the dataset made above, and qryLinje finds qryOrdre, built one entry earlier in the
    // same list. "QRYORDRE" shows that case does not matter.
    const QList<TDataSet*> built = BuildDataSets(
        &owner, {{.Name = "qryOrdre", .UpdatingTable = "Ordre", .KeyFields = {"Or_ID"}, .Master = "qryKunde",
                  .MasterFields = {"Ku_ID"}},
                 {.Name = "qryLinje", .SQL = "select * from Ordrelinje where Ol_Or_ID = :Or_ID",
                  .UpdatingTable = "Ordrelinje", .KeyFields = {"Ol_ID"}, .Master = "QRYORDRE",
                  .MasterFields = {"Or_ID"}, .Connection = "annen", .ReadOnlyFields = {"Linjesum"}}});
    // The result holds the declared datasets in their order; qryKunde, which was there before, is
    // not among them.
    ASSERT_EQ(built.size(), 2);
    EXPECT_EQ(built[0]->objectName(), QStringLiteral("qryOrdre"));
    // Without a statement of its own a dataset gets one from its table and key: Ordre and Or_ID
    // give this text.
    EXPECT_EQ(built[0]->SQL(), QStringLiteral("select * from Ordre order by Or_ID"));
    EXPECT_EQ(built[0]->Master(), shared);
    EXPECT_EQ(built[1]->Master(), built[0]);
    EXPECT_EQ(built[1]->ConnectionName(), QStringLiteral("annen"));
    EXPECT_EQ(built[0]->ConnectionName(), QStringLiteral("msConnOstrel"));
    // Linjesum was named read-only before the field existed, so the mark must be kept with the
    // dataset and applied when the field is declared.
    EXPECT_TRUE(built[1]->DeclareField(QStringLiteral("Linjesum"))->ReadOnly);
    EXPECT_EQ(FindDataSetOf(&owner, QStringLiteral("qryLinje")), built[1]);

    // An unknown master is an error at once, not a detail dataset left silently without its link.
    EXPECT_THROW(BuildDataSet(&owner, {.Name = "qryFeil", .SQL = "select 1", .Master = "qryFinnesIkke"}), Exception);
}

// A window's read-only switch reaches every dataset below it. Switched off again it must not
// make the columns a query computes writable, and a field that comes later follows the switch.
TEST(ReadOnlySwitch, LeavesComputedColumnsReadOnlyAndReachesFieldsThatComeLater)
{
    QWidget form;
    // The form owns both datasets, which puts them within reach of the switch. Only qryRelasjon
    // has a field that is read-only by declaration.
    const QList<TDataSet*> sets =
        BuildDataSets(&form, {{.Name = "qryKunde"}, {.Name = "qryRelasjon", .ReadOnlyFields = {"Ku_Navn"}}});
    fill(sets[0], {"Ku_ID", "Ku_Navn", "Ku_Sperret"}, {1, "Ola", 0});
    // This dataset is never opened: the read-only flag belongs to the field, so declared fields
    // are enough here.
    sets[1]->DeclareField(QStringLiteral("Krl_Til_Ku_ID"));
    sets[1]->DeclareField(QStringLiteral("Ku_Navn"));
    auto* navn = editor(&form, "edtKu_Navn", "Ku_Navn");
    auto* sperret = new QCheckBox(&form);
    sperret->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Ku_Sperret"));
    ostrel::ui::BindForm(&form, sets[0]);

    ostrel::ui::SetDataFieldsReadOnly(&form, true);
    sets[0]->DeclareField(QStringLiteral("Ku_Telefon")); // a column a later opening brings
    struct Case {
        int dataSet;
        const char* field;
        bool afterOn, afterOff;
    };
    // Each row gives the flag expected with the switch on and then off. Ku_Navn appears twice on
    // purpose: in dataset 0 it becomes writable again, in dataset 1 its declaration keeps it
    // read-only.
    const Case cases[] = {{0, "Ku_Navn", true, false},
                          {0, "Ku_Telefon", true, false},
                          {1, "Krl_Til_Ku_ID", true, false},
                          {1, "Ku_Navn", true, true}}; // the related customer's name, computed
    for (const Case& c : cases)
        EXPECT_EQ(sets[c.dataSet]->DeclareField(QString::fromLatin1(c.field))->ReadOnly, c.afterOn) << c.field;
    EXPECT_TRUE(navn->isReadOnly()); // at once, not at the next move
    sperret->click();                // refused: the box shows the stored value again
    EXPECT_FALSE(sperret->isChecked());
    // The refused click must not have put the dataset into edit state either.
    EXPECT_EQ(sets[0]->State(), TDataSetState::dsBrowse);

    ostrel::ui::SetDataFieldsReadOnly(&form, false);
    for (const Case& c : cases)
        EXPECT_EQ(sets[c.dataSet]->DeclareField(QString::fromLatin1(c.field))->ReadOnly, c.afterOff) << c.field;
    EXPECT_FALSE(navn->isReadOnly());
    // The same click now goes through: the stored 0 becomes 1 in the field at once, before any
    // Post.
    sperret->click();
    EXPECT_EQ(sets[0]->FieldByName(QStringLiteral("Ku_Sperret"))->AsInteger(), 1);
    // Drops the edit the click began, so the form is not destroyed with a change pending.
    sets[0]->Cancel();
}

// The nearest name wins: a dataset named on the editor goes before one named on its parent, and
// the dataset passed to BindForm serves those that name none. Here edtVaId overrides its page,
// edtPris takes the page's qryPris, and edtNavn falls back to qryVare.
TEST(FormBinding, EditorsFindTheirDataSetOnThemselvesTheirParentsOrTheForm)
{
    QWidget form;
    auto* vare = new TDataSet(&form, QStringLiteral("qryVare"));
    auto* pris = new TDataSet(&form, QStringLiteral("qryPris"));
    fill(vare, {"Va_ID", "Va_Navn"}, {"A1", "Eple"});
    fill(pris, {"Vp_Pris"}, {"12.50"});
    auto* page = new QWidget(&form);
    page->setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryPris"));
    QLineEdit* navn = editor(&form, "edtNavn", "Va_Navn");
    QLineEdit* prisEdit = editor(page, "edtPris", "Vp_Pris");
    QLineEdit* id = editor(page, "edtVaId", "Va_ID");
    id->setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryVare"));
    auto* grid = new TGrid(&form);
    grid->setObjectName(QStringLiteral("cxgrPris"));
    grid->setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryPris"));
    auto* view = new TGridView(grid); // as Designer makes a promoted view inside its grid
    view->setObjectName(QStringLiteral("viewPris"));
    auto* other = new QLineEdit(&form); // bound by code: left as it is
    // Declared after the form, so it is destroyed before the form is.
    TDBBinding own(pris, &form);
    own.Bind(other, QStringLiteral("Vp_Pris"));
    // The property names a field of qryVare although the editor is already bound to qryPris. If
    // BindForm bound it again, the check of DataSetOf below would find qryVare.
    other->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Va_Navn"));

    const QList<TDBBinding*> made = ostrel::ui::BindForm(&form, vare);
    // One binding per dataset, not per editor: three editors over two datasets give two.
    EXPECT_EQ(made.size(), 2);
    EXPECT_EQ(navn->text(), QStringLiteral("Eple"));
    EXPECT_EQ(prisEdit->text(), QStringLiteral("12.50"));
    EXPECT_EQ(id->text(), QStringLiteral("A1"));
    EXPECT_EQ(TDBBinding::DataSetOf(other), pris);
    // The view was made with the grid as parent and not through AddView, so these checks prove
    // that it is joined to its grid and takes the dataset named on the grid.
    EXPECT_EQ(grid->Views(), QList<TGridView*>{view});
    EXPECT_EQ(view->Grid(), grid);
    EXPECT_EQ(view->DataSet(), pris);
    EXPECT_EQ(view->VisibleRowCount(), 1);

    // The cursor stands after the loaded text, so "Eple" becomes "Epler". The field holds it after
    // the keystroke, without the editor losing focus.
    QTest::keyClicks(navn, QStringLiteral("r"));
    EXPECT_EQ(vare->FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Epler"));
    vare->Cancel();
}

TEST(FormBinding, AMissingDataSetNamesTheWidget)
{
    QWidget form;
    QLineEdit* e = editor(&form, "edtNavn", "Va_Navn");
    try {
        // No dataset is passed and none is named, so the editor has nowhere to look. FAIL returns
        // from the test instead of throwing, so the handler below cannot swallow it.
        ostrel::ui::BindForm(&form);
        FAIL() << "no dataset";
    } catch (const Exception& ex) {
        EXPECT_TRUE(ex.Message().contains(QStringLiteral("edtNavn")));
    }
    // A name that matches no dataset must fail as well as no name at all.
    e->setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryBorte"));
    EXPECT_THROW(ostrel::ui::BindForm(&form), Exception);
}

TEST(FormBinding, AnEmbeddedFrameBindsItsOwnEditors)
{
    QWidget form;
    auto* vare = new TDataSet(&form, QStringLiteral("qryVare"));
    fill(vare, {"Va_Navn"}, {"Eple"});
    auto* frame = new TfraGeneric(&form);
    // The frame names its dataset on itself, and the dataset is the frame's own child, so the
    // frame can be bound without help from the window.
    frame->setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryFrame"));
    auto* frameData = new TDataSet(frame, QStringLiteral("qryFrame"));
    fill(frameData, {"Fr_Tekst"}, {"I rammen"});
    QLineEdit* inFrame = editor(frame, "edtTekst", "Fr_Tekst");
    // Fr_Tekst is no field of qryVare, so a window that reached into the frame would bind the
    // editor to the wrong dataset.
    ostrel::ui::BindForm(&form, vare);
    EXPECT_FALSE(TDBBinding::DataSetOf(inFrame)); // the window leaves the frame's editors alone
    // FrameCreate does the frame's own binding; until it has run, the frame's editors stay empty.
    frame->FrameCreate();
    EXPECT_EQ(TDBBinding::DataSetOf(inFrame), frameData);
    EXPECT_EQ(inFrame->text(), QStringLiteral("I rammen"));
}

TEST(FieldForm, UncaptionedFieldsLieInTheFieldsColumnAndTheRowsStayAtTheTop)
{
    QWidget page;
    page.resize(500, 300);
    TFieldForm f(&page, QStringLiteral("Innstillinger"));
    QLineEdit* postnummer = f.Text("In_Postnummer", QStringLiteral("Postnr./Sted:"));
    QLineEdit* poststed = f.Text("In_Poststed", QString());
    auto* knapp = new QPushButton(QStringLiteral("Konti..."), f.Panel());
    // A widget made by the caller goes in through Row, with the form's panel as its parent.
    f.Row(QString(), knapp);
    QCheckBox* sperret = f.Check("In_Sperret", QStringLiteral("Sperret"));
    QPlainTextEdit* merknad = f.Memo("In_Merknad", QStringLiteral("Merknad:"));
    QLineEdit* telefon = f.Text("In_Telefon", QStringLiteral("Telefon:"));
    page.resize(500, 700); // far taller than the rows
    page.show();
    // Positions and heights mean something only after the layout has run on the shown page, so the
    // wait comes before the geometry checks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    EXPECT_EQ(f.LabelOf(postnummer)->text(), QStringLiteral("Postnr./Sted:"));
    EXPECT_FALSE(f.LabelOf(poststed));
    // The casts give the braced list one element type; QLineEdit* and QPushButton* together would
    // not compile.
    for (QWidget* w : {static_cast<QWidget*>(poststed), static_cast<QWidget*>(knapp)}) {
        int row = -1;
        // Starts as LabelRole, the zero value, so a widget missing from the layout fails the check
        // instead of passing by chance.
        QFormLayout::ItemRole role{};
        f.Layout()->getWidgetPosition(w, &row, &role);
        EXPECT_EQ(role, QFormLayout::FieldRole) << qPrintable(w->objectName());
        // x and y count from the widget's parent, so the comparison relies on these widgets
        // sharing one panel.
        EXPECT_EQ(w->x(), postnummer->x()) << qPrintable(w->objectName());
        EXPECT_GT(w->y(), postnummer->y());
    }
    // A check box carries its own caption and still spans the row.
    int row = -1;
    QFormLayout::ItemRole role{};
    f.Layout()->getWidgetPosition(sperret, &row, &role);
    EXPECT_EQ(role, QFormLayout::SpanningRole);
    // The rows stay at the top of a tall page, the memo held at its height among them.
    const int gap = f.Layout()->verticalSpacing() + 2;
    // Measures from the bottom of one row to the top of the next. If the spare height of the 700
    // pixel page were spread over the rows, the distance would exceed the layout's spacing plus 2.
    EXPECT_LE(poststed->y() - (postnummer->y() + postnummer->height()), gap);
    EXPECT_LE(telefon->y() - (merknad->y() + merknad->height()), gap);
    EXPECT_LE(merknad->height(), 90);
}

TEST(FaultCollector, ShowsEveryFaultInOneBoxAndFocusesTheFirstFaultyWidgetOnItsPage)
{
    // Records message boxes instead of letting a modal one wait for a user and halt the test.
    TDialogRecorderScope boxes;
    QWidget form;
    auto* ds = new TDataSet(&form, QStringLiteral("qryKunde"));
    fill(ds, {"Ku_Navn", "Ku_Epost"}, {"", "feil"});
    auto* tabs = new QTabWidget(&form);
    // The pages have no parent until addTab takes them; that must happen before BindForm, which
    // searches below the form.
    auto* first = new QWidget;
    auto* second = new QWidget;
    tabs->addTab(first, QStringLiteral("Generelt"));
    tabs->addTab(second, QStringLiteral("Kontakt"));
    editor(first, "edtNavn", "Ku_Navn");
    QLineEdit* epost = editor(second, "edtEpost", "Ku_Epost");
    ostrel::ui::BindForm(&form, ds);
    form.show();
    // hasFocus holds only in the active window, so the form is activated before focus is tested.
    QApplication::setActiveWindow(&form);

    TFaultList rules; // as a window's rules return them
    // The field is in lower case while the editor's property says "Ku_Epost": faults find their
    // widgets regardless of case.
    rules.Add(QStringLiteral("Kunden må ha en gyldig e-postadresse."), QStringLiteral("ku_epost"));
    // The name's fault comes second although its editor is on the first page, so "first" is shown
    // to mean the order of the faults, not of the widgets.
    rules.Add(QStringLiteral("Navn må fylles ut."), QStringLiteral("Ku_Navn"));
    TFaultCollector faults(&form);
    // A condition that holds adds nothing, so this text must be absent from the box.
    faults.Check(true, QStringLiteral("aldri vist"));
    faults.Add(QStringLiteral("Kunden er sperret.")); // about no widget
    faults.Add(rules);
    // The first fault belongs to no widget and is passed over; the e-mail fault is the first that
    // has one.
    EXPECT_EQ(faults.FirstFaultyWidget(), epost);
    EXPECT_THROW(faults.ShowAndAbort(), EAbort);
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("Kunden er sperret.\n"
                                                         "Kunden må ha en gyldig e-postadresse.\nNavn må fylles ut.")});
    EXPECT_EQ(boxes->Shown.first().caption, QStringLiteral("Følgende er feil:"));
    // The form opened on the first page, so the page must be changed before the editor can take
    // the focus.
    EXPECT_EQ(tabs->currentWidget(), second);
    EXPECT_TRUE(epost->hasFocus());

    TFaultCollector none(&form);
    // With no faults Show reports true, ShowAndAbort does not throw, and the number of boxes stays
    // at the one from before.
    EXPECT_TRUE(none.Show());
    EXPECT_NO_THROW(none.ShowAndAbort());
    EXPECT_EQ(boxes->Shown.size(), 1);
}

TEST(MainServices, WithoutAMainWindowProgressCancelsNothingAndSearchesSaySo)
{
    TApplicationContext& context = TApplicationContext::Instance();
    // Starts true so that the false below proves the call wrote the argument.
    bool cancel = true;
    context.MainServices().UpdateProgress(cancel, 50);
    EXPECT_FALSE(cancel);
    EXPECT_THROW(context.MainServices().VareSearch(nullptr, QString()), Exception);
    EXPECT_EQ(context.MainServices().LoginFacts().Ik_Ku_ID, -1);

    // Stands in for the main window: it records each percentage and asks to cancel above 90, so 95
    // gives true.
    struct TFake : IMainServices {
        QList<double> Steps;
        void UpdateProgress(bool& c, double percent) override { Steps << percent; c = percent > 90; }
        void VareSearch(QWidget*, const QString&) override {}
        void KundeSearch(QWidget*) override {}
        void OrdreSearch(QWidget*) override {}
        TLoginFacts LoginFacts() const override { return {.Ik_Ku_ID = 1000}; }
    };
    // The test keeps its own share of the fake, so Steps can still be read after the context has
    // taken it.
    auto fake = std::make_shared<TFake>();
    context.SetMainServices(fake);
    context.MainServices().UpdateProgress(cancel, 95);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(fake->Steps, QList<double>{95});
    EXPECT_EQ(context.MainServices().LoginFacts().Ik_Ku_ID, 1000);
    // The context is one instance for the whole program; without this the fake would answer in
    // later tests too. Null brings back the default answers, hence -1 again.
    context.SetMainServices(nullptr);
    EXPECT_EQ(context.MainServices().LoginFacts().Ik_Ku_ID, -1);
}

} // namespace
