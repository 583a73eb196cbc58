/*
 * Keeps the register of print forms in one dataset, tblFormular, whose current row and edit state
 * steer the whole window. The commands change fields of that row and leave storing to Post, except
 * that copying inserts straight into the table and a layout kept as a file is written to that file
 * at once. Whether a form lives in the database or in a file is read from Fo_Formular through
 * StoredInDatabase, not from a flag of its own. RunDesigner is shared by new and existing forms
 * and gets a saver callback that decides where the edited layout goes. A hidden print job, made on
 * demand and dropped on closing, lends the designer its datasets.
 */
#include "tfrmformular.h"

#include "tfrmformularregel.h"
#include "tfrmformularrules.h"
#include "tfrmformularveiviser.h"
#include "tfrmprintjob.h"

#include "core/applicationpath.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/report/reportdesigner.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportstore.h"
#include "core/sqlarray.h"
#include "core/ui/dbbinding.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::documents;
using ostrel::ui::Guarded;

namespace {

// Built from the same extension that SaveToFile appends, so a file saved here shows up again in
// the open dialogs.
const QString kFilter = QStringLiteral("Formular (*%1)").arg(ostrel::report::kLayoutFileExtension);

// Finds the job by asking FormTypeCode for the code of each enum value in turn, so there is no
// second table to keep in step. This relies on the values running without gaps from 0 to
// pjtSamlePlukkliste; a type added after that one would not be found until the bound is moved.
TPrintJobType JobOfFormType(const QString& fotId)
{
    for (int i = 0; i <= int(TPrintJobType::pjtSamlePlukkliste); ++i)
        if (FormTypeCode(TPrintJobType(i)).compare(fotId, Qt::CaseInsensitive) == 0)
            return TPrintJobType(i);
    // An empty or unknown code ends up here, so a preview has a job to run even for a form without
    // a type.
    return TPrintJobType::pjtOrdrebekreftelse;
}

} // namespace

TfrmFormular::TfrmFormular(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmFormular"));
    setWindowTitle(QStringLiteral("Formular"));
    setWindowFlag(Qt::Dialog);
    // The result is picked up by position below: the first definition becomes tblFormular, the
    // second qryFormularType. Keep the order of the two when adding a dataset.
    const QList<TDataSet*> sets = BuildDataSets(
        this, {{.Name = "tblFormular",
                .SQL = "select Fo_ID, Fo_Fot_ID, Fo_Beskrivelse, Fo_Filnavn, Fo_TilFil, Fo_SendEpost, Fo_Formular from Formular "
                       "order by Fo_ID",
                .UpdatingTable = "Formular",
                .KeyFields = {"Fo_ID"},
                .Fields = {{.Name = "Fo_Beskrivelse", .DisplayLabel = "Formular", .Required = true}}},
               {.Name = "qryFormularType", .SQL = "select * from formulartype order by fot_navn"}});
    tblFormular = sets[0];
    qryFormularType = sets[1];
    // Every layout is read before it is stored.
    tblFormular->BeforePost = [](TDataSet& d) {
        // Called for a Post from any command, so the checks need not be repeated in each of them.
        // Blank text passes, since a form whose layout is a file has an empty Fo_Formular.
        const QString text = d.FieldByName(QStringLiteral("Fo_Formular"))->AsString();
        if (!text.trimmed().isEmpty())
            ostrel::report::CheckLayout(text, QStringLiteral("Formularet %1").arg(d.FieldByName(QStringLiteral("Fo_Beskrivelse"))->AsString()));
        // The edit field stops typing at the same 255, but NewForm sets the description from an
        // input dialog and does not pass through that field.
        if (d.FieldByName(QStringLiteral("Fo_Beskrivelse"))->AsString().size() > 255)
            throw Exception(QStringLiteral("Beskrivelsen av formularet kan ha høyst 255 tegn"));
    };

    auto* layout = new QHBoxLayout(this);
    grFormular = new TGrid(this, QStringLiteral("grFormular"));
    viewFormular = grFormular->AddView(QStringLiteral("viewFormular"));
    viewFormular->AddColumns({{"Fo_Beskrivelse", "Formular"}}, true);
    viewFormular->SetDataSet(tblFormular);
    layout->addWidget(grFormular, 1);

    auto* right = new QVBoxLayout;
    auto* commands = new QHBoxLayout;
    actiNew = new QAction(QStringLiteral("Nytt formular"), this);
    actiNew->setObjectName(QStringLiteral("actiNew"));
    actiNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    // An action answers to its shortcut only when it belongs to a widget; without this Ctrl+N
    // would depend on the tool button alone.
    addAction(actiNew);
    pmiNewWithWizard = new QAction(QStringLiteral("Nytt formular (bruk veiviser)"), this);
    pmiNewWithWizard->setObjectName(QStringLiteral("pmiNewWithWizard"));
    sBtnNew = new QToolButton(this);
    sBtnNew->setObjectName(QStringLiteral("sBtnNew"));
    sBtnNew->setDefaultAction(actiNew);
    // Must follow setDefaultAction, which copies the action's own text to the button; in the other
    // order the button would read "Nytt formular".
    sBtnNew->setText(QStringLiteral("Nytt"));
    // Clicking the button runs actiNew directly, and only the arrow beside it opens the menu with
    // the wizard.
    sBtnNew->setPopupMode(QToolButton::MenuButtonPopup);
    auto* newMenu = new QMenu(sBtnNew);
    newMenu->addAction(pmiNewWithWizard);
    sBtnNew->setMenu(newMenu);
    commands->addWidget(sBtnNew);
    const auto action = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        addAction(a);
        return a;
    };
    actiEdit = action("actiEdit", QStringLiteral("Rediger formular"));
    actiDelete = action("actiDelete", QStringLiteral("Slett formular"));
    actiSave = action("actiSave", QStringLiteral("Lagre"));
    actiCancel = action("actiCancel", QStringLiteral("Avbryt"));
    sBtnEdit = ostrel::ui::AddButton(this, commands, "sBtnEdit", QStringLiteral("Rediger"));
    sBtnDelete = ostrel::ui::AddButton(this, commands, "sBtnDelete", QStringLiteral("Slett"));
    sBtnCopy = ostrel::ui::AddButton(this, commands, "sBtnCopy", QStringLiteral("Kopier"));
    right->addLayout(commands);
    auto* files = new QHBoxLayout;
    sBtnLoadFromFile = ostrel::ui::AddButton(this, files, "sBtnLoadFromFile", QStringLiteral("Les formular fra fil..."));
    sBtnSaveToFile = ostrel::ui::AddButton(this, files, "sBtnSaveToFile", QStringLiteral("Skriv formular til fil..."));
    right->addLayout(files);

    auto* fields = new QFormLayout;
    edBeskrivelse = new QLineEdit(this);
    edBeskrivelse->setObjectName(QStringLiteral("edBeskrivelse"));
    edBeskrivelse->setMaxLength(255);
    fields->addRow(QStringLiteral("Beskrivelse av formularet:"), edBeskrivelse);
    cbFormularType = new QComboBox(this);
    cbFormularType->setObjectName(QStringLiteral("cbFormularType"));
    fields->addRow(QStringLiteral("Velg hvilken utskriftsjobb formularet benyttes i:"), cbFormularType);
    cbTilFil = new QCheckBox(QStringLiteral("Skal skrives til fil"), this);
    cbTilFil->setObjectName(QStringLiteral("cbTilFil"));
    fields->addRow(cbTilFil);
    right->addLayout(fields);

    auto* storage = new QGroupBox(QStringLiteral("Lagring av formularet"), this);
    storage->setObjectName(QStringLiteral("gbLagring"));
    auto* storageLayout = new QVBoxLayout(storage);
    rbSaveInDatabase = new QRadioButton(QStringLiteral("I databasen"), storage);
    rbSaveInDatabase->setObjectName(QStringLiteral("rbSaveInDatabase"));
    rbSaveInFile = new QRadioButton(QStringLiteral("Til fil"), storage);
    rbSaveInFile->setObjectName(QStringLiteral("rbSaveInFile"));
    storageLayout->addWidget(rbSaveInDatabase);
    storageLayout->addWidget(rbSaveInFile);
    auto* fileRow = new QHBoxLayout;
    edFileName = new QLineEdit(storage);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    // The name is changed through ChooseFile alone, which checks the file and clears the database
    // layout along with it. Typing here would skip both.
    edFileName->setReadOnly(true);
    fileRow->addWidget(edFileName, 1);
    btnFileName = ostrel::ui::AddButton(storage, fileRow, "btnFileName", QStringLiteral("..."));
    storageLayout->addLayout(fileRow);
    right->addWidget(storage);

    auto* rules = new QGroupBox(QStringLiteral("Regler"), this);
    rules->setObjectName(QStringLiteral("gbRegler"));
    auto* rulesLayout = new QVBoxLayout(rules);
    auto* rulesText = new QLabel(QStringLiteral("Definere regler som bestemmer når et formular skal benyttes. F.eks. bare bruke et gitt "
                                                "formular hvis kunden betaler pr. oppkrav."),
                                 rules);
    rulesText->setObjectName(QStringLiteral("lblRegler"));
    rulesText->setWordWrap(true);
    rulesLayout->addWidget(rulesText);
    auto* rulesRow = new QHBoxLayout;
    sBtnFormularRegel = ostrel::ui::AddButton(rules, rulesRow, "sBtnFormularRegel", QStringLiteral("Definere regler"));
    sBtnFormularUtskrift = ostrel::ui::AddButton(rules, rulesRow, "sBtnFormularUtskrift", QStringLiteral("Oppsett for arbeidsstasjon"));
    rulesLayout->addLayout(rulesRow);
    right->addWidget(rules);
    right->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnSave = ostrel::ui::AddButton(this, bottom, "btnSave", QStringLiteral("Lagre"));
    btnCancel = ostrel::ui::AddButton(this, bottom, "btnCancel", QStringLiteral("Avbryt"));
    OKBtn = ostrel::ui::AddButton(this, bottom, "OKBtn", QStringLiteral("Lukk"));
    right->addLayout(bottom);
    layout->addLayout(right, 2);

    tblFormular->Open();
    qryFormularType->Open();
    // Each entry shows the type's name and carries its code as item data. The list is complete
    // before the combo box is bound, so the current row's type has an entry to match.
    for (qryFormularType->First(); !qryFormularType->Eof(); qryFormularType->Next())
        cbFormularType->addItem(qryFormularType->FieldByName(QStringLiteral("Fot_Navn"))->AsString(),
                                qryFormularType->FieldByName(QStringLiteral("Fot_ID"))->AsString());
    // The loop leaves the query past its last row. NewForm reads the default type from the current
    // row, so this makes it the first type by name.
    qryFormularType->First();
    // The storage radio buttons are not bound, as no field holds that choice; UpdateState sets
    // them from the layout text.
    FBinding = std::make_unique<TDBBinding>(tblFormular);
    FBinding->Bind(edBeskrivelse, QStringLiteral("Fo_Beskrivelse"));
    FBinding->Bind(cbFormularType, QStringLiteral("Fo_Fot_ID"));
    FBinding->Bind(cbTilFil, QStringLiteral("Fo_TilFil"));
    FBinding->Bind(edFileName, QStringLiteral("Fo_Filnavn"));

    connect(actiNew, &QAction::triggered, this, Guarded([this] { NewForm(false); }));
    connect(pmiNewWithWizard, &QAction::triggered, this, Guarded([this] { NewForm(true); }));
    connect(actiEdit, &QAction::triggered, this, Guarded([this] { EditForm(); }));
    connect(actiDelete, &QAction::triggered, this, Guarded([this] { DeleteForm(); }));
    connect(actiSave, &QAction::triggered, this, Guarded([this] { Save(); }));
    connect(actiCancel, &QAction::triggered, this, Guarded([this] { Cancel(); }));
    // The buttons go through the actions, so each of these commands has a single connection that
    // does the work.
    connect(sBtnEdit, &QPushButton::clicked, actiEdit, &QAction::trigger);
    connect(sBtnDelete, &QPushButton::clicked, actiDelete, &QAction::trigger);
    connect(btnSave, &QPushButton::clicked, actiSave, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, actiCancel, &QAction::trigger);
    connect(sBtnCopy, &QPushButton::clicked, this, Guarded([this] { CopyForm(); }));
    connect(sBtnLoadFromFile, &QPushButton::clicked, this, Guarded([this] { LoadFromFile(); }));
    connect(sBtnSaveToFile, &QPushButton::clicked, this, Guarded([this] { SaveToFile(); }));
    connect(btnFileName, &QPushButton::clicked, this, Guarded([this] { ChooseFile(); }));
    connect(sBtnFormularUtskrift, &QPushButton::clicked, this, Guarded([this] { ShowWorkstationSettings(); }));
    connect(sBtnFormularRegel, &QPushButton::clicked, this, Guarded([this] { ShowRules(); }));
    connect(OKBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); close(); });
    // Choosing "Til fil" only opens the file row for use. The form's row changes when a file has
    // been picked in ChooseFile.
    connect(rbSaveInFile, &QRadioButton::toggled, this, [this] { edFileName->setEnabled(rbSaveInFile->isChecked()); btnFileName->setEnabled(rbSaveInFile->isChecked()); });
    // Edit state, current row and a reopened dataset can each change which commands apply, so all
    // three lead to the same refresh.
    connect(tblFormular, &TDataSet::stateChanged, this, [this] { UpdateState(); });
    connect(tblFormular, &TDataSet::currentChanged, this, [this] { UpdateState(); });
    connect(tblFormular, &TDataSet::dataReset, this, [this] { UpdateState(); });
    // The datasets were opened before the signals were connected, so the first state has to be set
    // by hand.
    UpdateState();
    setFixedSize(900, 560);
}

// Defined here and not in the header because the unique_ptr members need the complete TDBBinding
// and TfrmPrintJob to delete them, and the header only declares those names.
TfrmFormular::~TfrmFormular() = default;

void TfrmFormular::showEvent(QShowEvent* event)
{
    // Creates the job before the window appears, so the first opening of the designer does not
    // have to; further calls return the same one.
    DesignJob();
    TfrmGenericForm::showEvent(event);
}

void TfrmFormular::FormClose()
{
    // A form being edited is not dropped without asking.
    if (tblFormular->Active() && tblFormular->State() != TDataSetState::dsBrowse) {
        // The Post runs guarded because it can fail, for instance on a layout that does not read
        // or a description over 255 characters.
        if (Confirm(QStringLiteral("Vil du lagre endringene ?")))
            ostrel::ui::RunGuarded([this] { tblFormular->Post(); });
        // Still not browsing means the answer was no or the Post did not go through. Either way
        // the pending changes are given up and the closing goes on.
        if (tblFormular->State() != TDataSetState::dsBrowse)
            tblFormular->Cancel();
    }
    // Pointers handed out by DesignJob end here. If the window is shown again, showEvent makes a
    // new job.
    FDesignJob.reset();
    TfrmGenericForm::FormClose();
}

TfrmPrintJob* TfrmFormular::DesignJob()
{
    // The layouts are designed against the print job's datasets; while they are, the job's
    // queries find no orders. A job of the register's own, so that the opener's selection
    // is never touched.
    if (!FDesignJob) {
        FDesignJob = std::make_unique<TfrmPrintJob>();
        // The condition is false for any row, so the queries keep their fields for the designer
        // but deliver no data.
        FDesignJob->SetWhereClause(QStringLiteral(" and 1=2"));
    }
    // The job stays owned by the form; callers use the pointer for the moment and do not delete or
    // keep it.
    return FDesignJob.get();
}

QString TfrmFormular::Folder() const
{
    return FormFolder(GetApplicationFolder());
}

int TfrmFormular::CurrentFormId() const
{
    // 0 stands for "no form". The commands that need a real id test IsEmpty before they ask.
    return tblFormular->IsEmpty() ? 0 : tblFormular->FieldByName(QStringLiteral("Fo_ID"))->AsInteger();
}

bool TfrmFormular::LocateForm(int foId)
{
    return tblFormular->Locate(QStringLiteral("Fo_ID"), foId);
}

void TfrmFormular::UpdateState()
{
    // Insert counts as editing too, so a new row can be saved or cancelled just like a changed
    // one.
    const bool editing = tblFormular->State() == TDataSetState::dsEdit || tblFormular->State() == TDataSetState::dsInsert;
    for (QWidget* w : {static_cast<QWidget*>(btnSave), static_cast<QWidget*>(btnCancel)})
        w->setEnabled(editing);
    actiSave->setEnabled(editing);
    actiCancel->setEnabled(editing);
    const bool any = tblFormular->Active() && !tblFormular->IsEmpty();
    // "Nytt" and "Definere regler" are left out of the list on purpose: both work with an empty
    // register.
    for (QWidget* w : {sBtnEdit, sBtnDelete, sBtnCopy, sBtnLoadFromFile, sBtnSaveToFile, sBtnFormularUtskrift})
        w->setEnabled(any);
    const bool database = any && StoredInDatabase(tblFormular->FieldByName(QStringLiteral("Fo_Formular"))->AsString());
    if (any) {
        rbSaveInDatabase->setChecked(database);
        rbSaveInFile->setChecked(!database);
    }
    edFileName->setEnabled(rbSaveInFile->isChecked());
    btnFileName->setEnabled(rbSaveInFile->isChecked());
}

void TfrmFormular::EnsureEditing()
{
    // A row already in edit or insert is left as it is, so savers can call this each time they
    // write without disturbing changes that are pending.
    if (tblFormular->State() == TDataSetState::dsBrowse)
        tblFormular->Edit();
}

void TfrmFormular::Reopen(int foId)
{
    // The dataset does not know of rows written past it by a direct statement, so it is read
    // afresh. That loses the position, hence the search for foId. Pending edits must be settled
    // before the call.
    tblFormular->Close();
    tblFormular->Open();
    LocateForm(foId);
}

void TfrmFormular::RunDesigner(const QString& text, const QString& caption, const std::function<void(const QString&)>& saver)
{
    using namespace ostrel::report;
    // Blank text gives an empty layout to start from. Other text is parsed first, so one that does
    // not read stops with an exception naming the caption, before any designer window is shown.
    TfrmReportDesigner designer(text.trimmed().isEmpty() ? TReportLayout() : CheckLayout(text, caption), caption, this);
    designer.FormCreate();
    // Only borrowed: the design job keeps the datasets and must outlive the designer, which it
    // does because the designer is modal and local to this call.
    designer.SetHostDataSets(DesignJob()->LayoutDataSets());
    designer.Saver = saver;
    // Read once and captured by value, so the preview does not depend on the dataset's state while
    // the designer is open.
    const QString fotId = tblFormular->FieldByName(QStringLiteral("Fo_Fot_ID"))->AsString();
    // A preview with real data: the print job of the form's type over one order.
    designer.Previewer = [fotId](const TReportLayout& layout) {
        const std::optional<QString> typed =
            Dialogs().Input(QStringLiteral("Forhåndsvisning"), QStringLiteral("Vis formularet med ordrenummer:"), QString(), false);
        bool ok = false;
        // Spaces around the number are accepted: " 1042 " becomes 1042. "12a" fails to parse and
        // "-5" parses but is not positive; both end in the message below.
        const int orderId = typed ? typed->trimmed().toInt(&ok) : 0;
        // A cancelled question is told apart from a bad answer: it aborts the preview instead of
        // asking for a valid number.
        if (!typed)
            throw EAbort();
        if (!ok || orderId <= 0)
            throw Exception(QStringLiteral("Oppgi et gyldig ordrenummer"));
        // A separate job for each preview, so the design job keeps its condition that finds no
        // orders.
        TfrmPrintJob job;
        job.SetPrintJobType(JobOfFormType(fotId));
        // The order number travels as a bound parameter and is not pasted into the condition.
        job.SetWhereClause(QStringLiteral("ordre.Or_ID = :DesignOrdre"), {{QStringLiteral("DesignOrdre"), orderId}});
        return job.PrepareLayout(layout);
    };
    designer.ShowModal();
}

void TfrmFormular::NewForm(bool wizard)
{
    // Name and wizard answers are collected before the register is touched, so backing out of
    // either leaves no row and uses no id.
    const std::optional<QString> name = NewFormName(
        Dialogs().Input(QStringLiteral("Nytt formular"), QStringLiteral("Oppgi navn på formularet"), QStringLiteral("<Navn på formularet>"), false));
    if (!name)
        return;
    std::optional<TFormWizardChoice> choice;
    if (wizard) {
        TfrmFormularVeiviser veiviser(this);
        veiviser.FormCreate();
        choice = veiviser.Execute();
        if (!choice)
            return;
    }
    // An edit still open on another row is settled first, as Append moves away from it.
    tblFormular->CheckBrowseMode();
    // Takes the type the query stands on, which the constructor set to the first by name. Without
    // any types the code is an empty string.
    const QString fotId = cbFormularType->count() > 0 ? qryFormularType->FieldByName(QStringLiteral("Fot_ID"))->AsString() : QString();
    // The key comes from the database before the row exists, because Fo_ID is the key field and
    // must be filled in when the row is posted.
    const int id = TDataSet::SelectValue(tblFormular->ConnectionName(), QStringLiteral("select dbo.GetID('FO_ID')")).toInt();
    tblFormular->Append();
    try {
        tblFormular->FieldByName(QStringLiteral("Fo_ID"))->SetValue(id);
        tblFormular->FieldByName(QStringLiteral("Fo_Fot_ID"))->SetValue(fotId);
        tblFormular->FieldByName(QStringLiteral("Fo_TilFil"))->SetValue(0);
        tblFormular->FieldByName(QStringLiteral("Fo_SendEpost"))->SetValue(0);
        tblFormular->FieldByName(QStringLiteral("Fo_Beskrivelse"))->SetValue(*name);
        // The starting layout is stored as text along with the row, so the new form counts as kept
        // in the database from the start.
        tblFormular->FieldByName(QStringLiteral("Fo_Formular"))
            ->SetValue(ostrel::report::WriteLayout(NewFormLayout(*name, choice)));
        tblFormular->Post();
    } catch (...) {
        // A new row that could not be stored leaves no trace.
        if (tblFormular->State() == TDataSetState::dsInsert)
            tblFormular->Cancel();
        throw;
    }
    // The row is already stored, and editing starts anew for the designer. "Avbryt" afterwards
    // therefore undoes the designer's changes but keeps the new form with its starting layout.
    tblFormular->Edit();
    RunDesigner(tblFormular->FieldByName(QStringLiteral("Fo_Formular"))->AsString(), *name, [this](const QString& text) {
        // Saving in the designer only sets the field. The layout reaches the database with
        // "Lagre", or on closing if the user says yes.
        EnsureEditing();
        tblFormular->FieldByName(QStringLiteral("Fo_Formular"))->SetValue(text);
    });
}

void TfrmFormular::EditForm()
{
    if (tblFormular->IsEmpty())
        return;
    // The row is in edit state from here on, also when the layout turns out to be a file.
    EnsureEditing();
    const QString description = tblFormular->FieldByName(QStringLiteral("Fo_Beskrivelse"))->AsString();
    const QString text = tblFormular->FieldByName(QStringLiteral("Fo_Formular"))->AsString();
    const QString fileName = tblFormular->FieldByName(QStringLiteral("Fo_Filnavn"))->AsString().trimmed();
    // Text in the database goes before a file name: a row that has both is edited from its text,
    // and the file is left alone.
    if (!StoredInDatabase(text) && !fileName.isEmpty()) {
        // The layout is a file of the print-form folder; the designer writes it back there.
        const QString path = ExistingFormFile(fileName, Folder());
        RunDesigner(ostrel::report::ReadLayoutFile(path), description,
                    [path](const QString& layout) { ostrel::report::WriteLayoutFile(path, layout); });
        return;
    }
    // A form without any layout yet starts empty and is kept in the database.
    RunDesigner(text, description, [this](const QString& layout) {
        EnsureEditing();
        tblFormular->FieldByName(QStringLiteral("Fo_Formular"))->SetValue(layout);
    });
}

void TfrmFormular::DeleteForm()
{
    if (tblFormular->IsEmpty() || !Confirm(QStringLiteral("Vil du slette formularet ?")))
        return;
    const int id = CurrentFormId();
    // Read before the row is gone, as it is needed afterwards to clean up the file.
    const QString szPrevFileName = tblFormular->FieldByName(QStringLiteral("Fo_Filnavn"))->AsString().trimmed();
    if (tblFormular->State() != TDataSetState::dsBrowse)
        tblFormular->Cancel();
    // Cancelling may change which row is current, so the form is looked up again by its id before
    // anything is deleted.
    LocateForm(id);
    tblFormular->Delete();
    if (szPrevFileName.isEmpty())
        return;
    // A file that another form still names stays, so that form keeps its layout.
    const int others = TDataSet::SelectValue(tblFormular->ConnectionName(),
                                             QStringLiteral("select count(*) from Formular where Fo_Filnavn = :Navn"),
                                             {{QStringLiteral("Navn"), szPrevFileName}})
                           .toInt();
    // Counted after the delete, so the form itself is no longer among them. Two forms naming one
    // file, as after CopyForm: deleting the first finds 1 and keeps the file, deleting the second
    // finds 0 and removes it.
    if (others > 0)
        return;
    try {
        QFile::remove(ExistingFormFile(szPrevFileName, Folder()));
    } catch (const Exception&) {
        // No such file in the folder: nothing to remove.
    }
}

void TfrmFormular::CopyForm()
{
    if (tblFormular->IsEmpty())
        return;
    // The copy is made from the stored row, not from the fields on screen, so pending changes have
    // to be settled before the statement runs.
    tblFormular->CheckBrowseMode();
    const int source = CurrentFormId();
    const QString description = tblFormular->FieldByName(QStringLiteral("Fo_Beskrivelse"))->AsString();
    if (!Confirm(QStringLiteral("Vil du lage et nytt formular med utgangspunkt i formularet %1 ?").arg(description)))
        return;
    const QString connection = tblFormular->ConnectionName();
    // Fetched after the confirmation, so a "no" does not use up an id.
    const int id = TDataSet::SelectValue(connection, QStringLiteral("select dbo.GetID('FO_ID')")).toInt();
    // One statement: the copy has the type, file and layout of its source, no rules, no
    // workstation settings and neither file output nor e-mail.
    TDataSet::Exec(connection,
                   QStringLiteral("insert into Formular (Fo_ID, Fo_Fot_ID, Fo_Filnavn, Fo_Formular, Fo_Beskrivelse) "
                                  "select :NyId, Fo_Fot_ID, Fo_Filnavn, Fo_Formular, :Kopi || Fo_Beskrivelse from Formular "
                                  "where Fo_Id = :Fo_Id"),
                   {{QStringLiteral("NyId"), id}, {QStringLiteral("Kopi"), QStringLiteral("Kopi av ")}, {QStringLiteral("Fo_Id"), source}});
    // The insert went past the dataset; reopening brings the copy into the list and makes it the
    // current row.
    Reopen(id);
}

void TfrmFormular::LoadFromFile()
{
    if (tblFormular->IsEmpty())
        return;
    const std::optional<QString> file = ostrel::ui::Shell().OpenFileName(this, QStringLiteral("Les formular fra fil"), kFilter);
    if (!file)
        return;
    // The question is only asked when a layout in the database would be lost. A form that uses a
    // file has no text to overwrite.
    if (StoredInDatabase(tblFormular->FieldByName(QStringLiteral("Fo_Formular"))->AsString())
        && !Confirm(QStringLiteral("Du er i ferd med erstatte formularet i databasen med formularet i filen. Vil du fortsette ?")))
        return;
    // Read and checked before anything changes: a broken file names its line.
    const QString text = ostrel::report::ReadLayoutFile(*file);
    EnsureEditing();
    // This also moves a form that used a file over to the database: Fo_Filnavn stays, but EditForm
    // looks at the text first. Nothing is stored until the row is posted.
    tblFormular->FieldByName(QStringLiteral("Fo_Formular"))->SetValue(text);
}

void TfrmFormular::SaveToFile()
{
    if (tblFormular->IsEmpty())
        return;
    const QString description = tblFormular->FieldByName(QStringLiteral("Fo_Beskrivelse"))->AsString();
    QString text = tblFormular->FieldByName(QStringLiteral("Fo_Formular"))->AsString();
    // For a form kept as a file the text comes from that file, so both kinds can be exported. A
    // missing or broken file stops the command before a target name is asked for.
    if (!StoredInDatabase(text))
        text = ostrel::report::ReadLayoutFile(ExistingFormFile(tblFormular->FieldByName(QStringLiteral("Fo_Filnavn"))->AsString(), Folder()));
    const std::optional<QString> file =
        ostrel::ui::Shell().SaveFileName(this, QStringLiteral("Oppgi et navn på formularet"), ProposedFileName(description), kFilter);
    if (!file)
        return;
    QString name = *file;
    // "Plukkliste" gets the extension added, while a name that already ends with it, in upper or
    // lower case, is kept as typed.
    if (!name.endsWith(ostrel::report::kLayoutFileExtension, Qt::CaseInsensitive))
        name += ostrel::report::kLayoutFileExtension;
    ostrel::report::WriteLayoutFile(name, text);
}

void TfrmFormular::ChooseFile()
{
    if (tblFormular->IsEmpty())
        return;
    const QString folder = Folder();
    // Makes sure the folder is there before the dialog points the user to it; mkpath also succeeds
    // when it already exists.
    QDir().mkpath(folder);
    const std::optional<QString> file = ostrel::ui::Shell().OpenFileName(this, QStringLiteral("Velg formularfil i %1").arg(folder), kFilter);
    if (!file)
        return;
    const QString name = FormFileName(*file, folder);
    // Read through the folder and the stored name, the way EditForm later finds the file, and
    // before the row is touched. The text itself is not used.
    ostrel::report::ReadLayoutFile(QDir(folder).filePath(name)); // a broken file is refused with its line
    EnsureEditing();
    tblFormular->FieldByName(QStringLiteral("Fo_Filnavn"))->SetValue(name);
    // Clearing the text is what makes the file count, as text in the database would go first. Both
    // fields change in the same edit, so "Avbryt" restores them together.
    tblFormular->FieldByName(QStringLiteral("Fo_Formular"))->Clear();
}

void TfrmFormular::Save()
{
    // Nothing is pending while browsing, so the command then does nothing. Otherwise Post runs the
    // checks set up in BeforePost.
    if (tblFormular->State() != TDataSetState::dsBrowse)
        tblFormular->Post();
}

void TfrmFormular::Cancel()
{
    // Takes back field changes only. A layout file the designer has already written stays as it
    // is.
    if (tblFormular->State() != TDataSetState::dsBrowse)
        tblFormular->Cancel();
}

void TfrmFormular::ShowWorkstationSettings()
{
    if (tblFormular->IsEmpty())
        return;
    // The opener's job goes first, so the settings are shown through the job the user is working
    // with; the register's own steps in when it was opened without one.
    TfrmPrintJob* job = APrintJob ? APrintJob : DesignJob();
    job->FormularUtskrift(CurrentFormId(), true);
}

void TfrmFormular::ShowRules()
{
    TfrmFormularRegel rules;
    rules.FormCreate();
    // The rules window opens even with an empty register; it just has no form selected in advance.
    if (!tblFormular->IsEmpty())
        rules.SelectForm(CurrentFormId());
    rules.ShowModal();
}
