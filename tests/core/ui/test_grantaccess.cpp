// Role rights on an offscreen window: rows by component name and by data field, two roles
// on one object, a frame reached through its window and on its own, and a dialog that
// applies its rights when shown.
#include "core/dataset.h"
#include "core/rightsrows.h"
#include "core/ui/dbbinding.h"
#include "core/ui/genericdlg.h"
#include "core/ui/genericframe.h"
#include "core/ui/genericform.h"
#include "core/ui/grantaccess.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A frame with a button and an edit of its own.
class TfraRettTillegg : public TfraGeneric {
    Q_OBJECT
public:
    QPushButton* btnTillegg;
    QLineEdit* edtTillegg;
    TDBBinding* binding;
    // Counts the runs of FrameCreate, so a test can see that showing the frame again does not
    // repeat its set-up.
    int Created = 0;
    // Rights rows find components by object name, so the button and the edit are both named here.
    explicit TfraRettTillegg(TDataSet* ds, QWidget* parent = nullptr) : TfraGeneric(parent)
    {
        setObjectName(QStringLiteral("fraTillegg"));
        btnTillegg = new QPushButton(QStringLiteral("Tillegg"), this);
        btnTillegg->setObjectName(QStringLiteral("btnTillegg"));
        edtTillegg = new QLineEdit(this);
        edtTillegg->setObjectName(QStringLiteral("edtTillegg"));
        binding = new TDBBinding(ds, this);
        // The field name contains "pris", so a window's row for that text would lock this edit if
        // it reached into the frame.
        binding->Bind(edtTillegg, QStringLiteral("Tillegg_Pris"));
    }
    void FrameCreate() override
    {
        TfraGeneric::FrameCreate();
        ++Created;
    }
};

// A window with buttons, tab pages, an action, bound edits, a grid and the frame.
class TfrmRettTest : public TfrmGenericForm {
    Q_OBJECT
public:
    // Owned by the window and shared with the frame, whose edit is bound to it too.
    TDataSet* ds;
    QPushButton *btnLagre, *btnSlett;
    QTabWidget* pcSider;
    QWidget *tsPris, *tsLager;
    QAction* actSlett;
    QLineEdit *edtOlPris, *edtPrisInn, *edtNavn;
    QComboBox* cbPris;
    TGridView* viewLinjer;
    TfraRettTillegg* fraTillegg;

    // Builds the window in the order its parts need: an open dataset with records, then named
    // widgets, then bindings and columns, and the frame last.
    TfrmRettTest()
    {
        ds = new TDataSet(this, QStringLiteral("memLinje"));
        // Three of the window's own fields contain "pris" in some letter case and Navn does not,
        // which gives the rows by data field something to hit and something to miss.
        for (const char* f : {"Ol_Pris", "Va_PrisInn", "Pris", "Navn", "Tillegg_Pris"})
            ds->DeclareField(QString::fromLatin1(f));
        ds->Open();
        // Two records, so that a test can move from one to the other.
        for (int i = 0; i < 2; ++i) {
            ds->Append();
            ds->FieldByName(QStringLiteral("Navn"))->SetValue(QStringLiteral("Linje %1").arg(i));
            ds->Post();
        }
        // Appending leaves the dataset on the last record; from there a later Next would have
        // nowhere to go.
        ds->First();
        auto* layout = new QVBoxLayout(this);
        // Gives the widget the name that rights rows look for and puts it in the layout, which
        // also makes the window its parent.
        const auto named = [this, layout](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
        };
        named(btnLagre = new QPushButton(QStringLiteral("Lagre")), "btnLagre");
        named(btnSlett = new QPushButton(QStringLiteral("Slett")), "btnSlett");
        named(pcSider = new QTabWidget, "pcSider");
        pcSider->addTab(tsPris = new QWidget, QStringLiteral("Pris"));
        pcSider->addTab(tsLager = new QWidget, QStringLiteral("Lager"));
        // The pages get their names separately because they go into the tab widget and not through
        // the helper.
        tsPris->setObjectName(QStringLiteral("tsPris"));
        tsLager->setObjectName(QStringLiteral("tsLager"));
        actSlett = new QAction(QStringLiteral("Slett"), this);
        actSlett->setObjectName(QStringLiteral("actSlett"));
        auto* binding = new TDBBinding(ds, this);
        named(edtOlPris = new QLineEdit, "edtOlPris");
        named(edtPrisInn = new QLineEdit, "edtPrisInn");
        named(edtNavn = new QLineEdit, "edtNavn");
        named(cbPris = new QComboBox, "cbPris");
        binding->Bind(edtOlPris, QStringLiteral("Ol_Pris"));
        binding->Bind(edtPrisInn, QStringLiteral("Va_PrisInn"));
        binding->Bind(edtNavn, QStringLiteral("Navn"));
        binding->Bind(cbPris, QStringLiteral("Pris"));
        auto* grid = new TGrid(this, QStringLiteral("cxgrLinjer"));
        layout->addWidget(grid);
        viewLinjer = grid->AddView(QStringLiteral("viewLinjer"));
        // A column's name is the view's name followed by the field, as in viewLinjerNavn, and a
        // row by component name has to use that whole name.
        for (const char* f : {"Ol_Pris", "Pris", "Navn"})
            viewLinjer->CreateColumn(QStringLiteral("viewLinjer") + QString::fromLatin1(f), QString::fromLatin1(f));
        // Set after the columns are made, so the view shows these three and not one for each
        // field.
        viewLinjer->SetDataSet(ds);
        // The frame is created while the window is being constructed, so a test that wants rows
        // applied to it at creation must set them before CreateForm.
        layout->addWidget(fraTillegg = CreateFrame<TfraRettTillegg>(ds, this));
    }
    // Asks the tab and not the page, because a page that is not the current one is hidden even
    // when its tab shows.
    bool TabShown(QWidget* page) const { return pcSider->isTabVisible(pcSider->indexOf(page)); }
    bool TabEnabled(QWidget* page) const { return pcSider->isTabEnabled(pcSider->indexOf(page)); }
};

// A dialog with one button.
class TfrmRettDialog : public TGenericDlgForm {
    Q_OBJECT
public:
    QPushButton* btnOK;
    // The button gets its parent directly, since the dialog has no layout here.
    TfrmRettDialog()
    {
        btnOK = new QPushButton(QStringLiteral("OK"), this);
        btnOK->setObjectName(QStringLiteral("btnOK"));
    }
};

// The loader of rights rows is static and shared by the process, so each test sets its own rows
// and the fixture removes them afterwards.
class GrantAccessTest : public ::testing::Test {
protected:
    void TearDown() override { TRightsRows::SetLoader({}); }
    // The lambda holds its own copy of the list, which therefore outlives the call. Calling this
    // again replaces the rows, but an open window changes first when the rights are executed
    // again.
    static void Rows(const QList<TRightsRow>& rows)
    {
        TRightsRows::SetLoader([rows] { return rows; });
    }
};

TEST_F(GrantAccessTest, RowsByComponentNameReachButtonsTabsActionsAndColumns)
{
    // A row holds the owner's class, the name, the type, whether the object is usable and whether
    // it is visible. BTNSLETT with true and false is thus enabled but hidden, and tsLager with
    // false and true is shown but disabled.
    Rows({{"TfrmRettTest", "BTNSLETT", 0, true, false},           // name without regard to letter case
          {"TfrmRettTest", "tsLager", 0, false, true},
          {"TfrmRettTest", "actSlett", 0, false, false},
          {"TfrmRettTest", "viewLinjerNavn", 2, false, false},      // any type but 1 is by name
          {"TfrmRettTest", "btnFinnesIkke", 0, false, false},       // no such component: skipped
          {"tfrmretttest", "btnLagre", 0, false, false},            // owner class is exact
          {"TfrmRettTest", "btnTillegg", 0, false, false}});        // inside the frame: not the window's
    std::unique_ptr<TfrmRettTest> form(CreateForm<TfrmRettTest>());
    // The window must be shown first, since isVisible is false for a child of a window that is
    // not.
    form->show();
    EXPECT_TRUE(TGrantAccess().Execute(form.get()));

    EXPECT_FALSE(form->btnSlett->isVisible());
    EXPECT_TRUE(form->btnSlett->isEnabled());
    EXPECT_TRUE(form->TabShown(form->tsLager));
    EXPECT_FALSE(form->TabEnabled(form->tsLager));
    EXPECT_FALSE(form->actSlett->isEnabled());
    EXPECT_FALSE(form->actSlett->isVisible());
    EXPECT_FALSE(form->viewLinjer->ColumnByFieldName(QStringLiteral("Navn"))->Visible());
    EXPECT_FALSE(form->viewLinjer->ColumnByFieldName(QStringLiteral("Navn"))->Editing());
    // The row for btnLagre spells the owner class in small letters, so it must have no effect.
    EXPECT_TRUE(form->btnLagre->isVisible() && form->btnLagre->isEnabled());
    EXPECT_TRUE(form->fraTillegg->btnTillegg->isVisible());
}

TEST_F(GrantAccessTest, RowsByDataFieldReachEditsContainingTheNameButOnlyColumnsNamedExactly)
{
    // Type 1 compares with data fields. For edits "pris" is found inside Ol_Pris and Va_PrisInn;
    // for columns it must be the whole name apart from letter case, so Pris is locked and Ol_Pris
    // is not.
    Rows({{"TfrmRettTest", "pris", 1, false, true}});
    std::unique_ptr<TfrmRettTest> form(CreateForm<TfrmRettTest>());
    form->show();
    TGrantAccess().Execute(form.get());

    EXPECT_TRUE(form->edtOlPris->isReadOnly());
    EXPECT_TRUE(form->edtPrisInn->isReadOnly());
    EXPECT_TRUE(form->edtOlPris->isVisible());
    EXPECT_FALSE(form->edtNavn->isReadOnly());
    // A combo box has no read-only state as a line edit has, so its lock is that it is disabled.
    EXPECT_FALSE(form->cbPris->isEnabled());
    EXPECT_FALSE(form->viewLinjer->ColumnByFieldName(QStringLiteral("Pris"))->Editing());
    EXPECT_TRUE(form->viewLinjer->ColumnByFieldName(QStringLiteral("Ol_Pris"))->Editing());
    EXPECT_FALSE(form->fraTillegg->edtTillegg->isReadOnly()); // the frame's edit is the frame's

    // The lock outlives the binding's refresh on a move to another record.
    form->ds->Next();
    EXPECT_TRUE(form->edtOlPris->isReadOnly());

    // Va_Pris is part of Va_PrisInn but not of Ol_Pris. The row is usable but not visible, so the
    // second run hides the edit and also lifts the read-only lock from the first.
    Rows({{"TfrmRettTest", "Va_Pris", 1, true, false}});
    TGrantAccess().Execute(form.get());
    EXPECT_FALSE(form->edtPrisInn->isVisible());
    EXPECT_FALSE(form->edtPrisInn->isReadOnly());
    EXPECT_TRUE(form->edtOlPris->isVisible());
}

TEST_F(GrantAccessTest, AUserInTwoRolesGetsTheMorePermissiveRow)
{
    // Rows come ordered by object, usable and visible, so the permissive row comes last.
    Rows({{"TfrmRettTest", "btnSlett", 0, false, false}, {"TfrmRettTest", "btnSlett", 0, true, true}});
    std::unique_ptr<TfrmRettTest> form(CreateForm<TfrmRettTest>());
    form->show();
    TGrantAccess().Execute(form.get());
    // The first row alone would leave the button hidden and disabled, so the last row has to have
    // the final word.
    EXPECT_TRUE(form->btnSlett->isVisible());
    EXPECT_TRUE(form->btnSlett->isEnabled());
}

TEST_F(GrantAccessTest, AFrameAppliesItsOwnRowsOnCreationAndWhenItsWindowNamesIt)
{
    // The owner is the frame's own class, not the window's.
    Rows({{"TfraRettTillegg", "btnTillegg", 0, false, true}});
    std::unique_ptr<TfrmRettTest> form(CreateForm<TfrmRettTest>());
    form->show();
    EXPECT_FALSE(form->fraTillegg->btnTillegg->isEnabled()); // on creation
    form->fraTillegg->hide();
    form->fraTillegg->show();
    EXPECT_EQ(form->fraTillegg->Created, 1); // showing again does not set it up again

    // Undoes the lock from creation, so that what follows comes from the next run.
    form->fraTillegg->btnTillegg->setEnabled(true);
    // The window's row names the frame, in another letter case, and that leads the run on to the
    // rows of the frame's own class.
    Rows({{"TfrmRettTest", "FRATILLEGG", 0, true, true}, {"TfraRettTillegg", "btnTillegg", 0, false, false}});
    TGrantAccess().Execute(form.get());
    EXPECT_FALSE(form->fraTillegg->btnTillegg->isVisible());
    EXPECT_TRUE(form->fraTillegg->isVisible()); // the frame itself is not switched
}

TEST_F(GrantAccessTest, ADialogAppliesItsRightsWhenShownAndEscCancelsItWhenModal)
{
    // No test line executes the rights here; showing the dialog has to do it.
    Rows({{"TfrmRettDialog", "btnOK", 0, false, true}});
    std::unique_ptr<TfrmRettDialog> dialog(CreateForm<TfrmRettDialog>());
    // Noted while the dialog is open and checked after the modal run has ended.
    bool lockedWhileShown = false;
    // Queued before ShowModal, which does not return until the dialog closes. The Esc key sent
    // here is what ends it; without that the test would hang.
    QTimer::singleShot(0, dialog.get(), [&] {
        lockedWhileShown = !dialog->btnOK->isEnabled();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
    });
    EXPECT_EQ(dialog->ShowModal(), TModalResult::mrCancel);
    EXPECT_TRUE(lockedWhileShown);

    // Modeless, Esc does nothing.
    dialog->show();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ModalResult(), TModalResult::mrCancel); // still the modal run's result
}

} // namespace

#include "test_grantaccess.moc"
