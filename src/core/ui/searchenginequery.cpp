/*
 * Edits the stored queries of one search panel through a single dataset, filtered by the panel's
 * SearchEngineID. OpenFor remembers the panel in FCaller and opens the dataset; new records and
 * the test run go back to that panel for the template and for execution. Lagre, Lukk and Roller
 * all save through CheckBrowseMode, while Avbryt drops the pending edit. The "Vis alle felter" box
 * has no column of its own: its state is read from, and written into, the SQL text.
 */
#include "core/ui/searchenginequery.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/searchenginerules.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/rollesporringer.h"
#include "core/ui/searchengine.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ostrel::ui::AddButton;
using ostrel::ui::Guarded;

TfrmSearchEngineQuery::TfrmSearchEngineQuery(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmSearchEngineQuery"));
    setWindowTitle(QStringLiteral("Hurtigknapper"));
    // Name and main table together form the key, and both can change in an update. The where
    // clauses therefore use the Old_ values to find the stored row, while the refresh looks it up
    // by the new ones.
    qrySporringer = BuildDataSet(
        this,
        {.Name = QStringLiteral("qrySporringer"),
         .SQL = QStringLiteral("select * from sporringer\nwhere sp_hovedtabell = :sp_hovedtabell\norder by Sp_Navn"),
         .KeyFields = {QStringLiteral("Sp_Navn"), QStringLiteral("Sp_HovedTabell")},
         .InsertSQL = QStringLiteral("INSERT INTO sporringer (Sp_Navn, Sp_HovedTabell, Sp_An_ID, Sp_Sql, Sp_Sortering)\n"
                                     "VALUES (:Sp_Navn, :Sp_HovedTabell, :Sp_An_ID, :Sp_Sql, :Sp_Sortering)"),
         // A renamed query keeps its grants: they follow the new name in the same transaction.
         .UpdateSQL = QStringLiteral(
             "UPDATE sysusersporringer SET Sursp_Sp_Navn = :Sp_Navn, Sursp_Sp_HovedTabell = :Sp_HovedTabell\n"
             "WHERE Sursp_Sp_Navn = :Old_Sp_Navn AND Sursp_Sp_HovedTabell = :Old_Sp_HovedTabell;\n"
             "UPDATE sporringer SET Sp_Navn = :Sp_Navn, Sp_HovedTabell = :Sp_HovedTabell, Sp_An_ID = :Sp_An_ID, Sp_Sql = :Sp_Sql, "
             "Sp_Sortering = :Sp_Sortering\n"
             "WHERE Sp_Navn = :Old_Sp_Navn AND Sp_HovedTabell = :Old_Sp_HovedTabell"),
         .DeleteSQL = QStringLiteral(
             "DELETE FROM sysusersporringer WHERE Sursp_Sp_Navn = :Old_Sp_Navn AND Sursp_Sp_HovedTabell = :Old_Sp_HovedTabell;\n"
             "DELETE FROM sporringer WHERE Sp_Navn = :Old_Sp_Navn AND Sp_HovedTabell = :Old_Sp_HovedTabell"),
         .RefreshSQL = QStringLiteral("SELECT Sp_Navn, Sp_HovedTabell, Sp_An_ID, Sp_Sql, Sp_Sortering FROM sporringer\n"
                                      "WHERE Sp_Navn = :Sp_Navn AND Sp_HovedTabell = :Sp_HovedTabell")});

    auto* layout = new QHBoxLayout(this);
    grdSporringer = new TGrid(this, QStringLiteral("grdSporringer"));
    viewSporringer = grdSporringer->AddView(QStringLiteral("viewSporringer"));
    // The list only selects a record; name and SQL are edited in the fields to the right.
    viewSporringer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewSporringer->SetGridMode(false);
    viewSporringer->SetDataSet(qrySporringer);
    viewSporringer->CreateColumn(QStringLiteral("colNavn"), QStringLiteral("Sp_Navn"))->SetCaption(QStringLiteral("Navn"));
    layout->addWidget(grdSporringer, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Navn på hurtigknappen"), this));
    wwDBEdit1 = new QLineEdit(this);
    wwDBEdit1->setObjectName(QStringLiteral("wwDBEdit1"));
    // The editor is tied to its column by this property, so the string must match the field name
    // in the query.
    wwDBEdit1->setProperty("dataField", QStringLiteral("Sp_Navn"));
    right->addWidget(wwDBEdit1);
    right->addWidget(new QLabel(QStringLiteral("Spørring (SQL setning)"), this));
    dbmSQL = new QPlainTextEdit(this);
    dbmSQL->setObjectName(QStringLiteral("dbmSQL"));
    dbmSQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    dbmSQL->setProperty("dataField", QStringLiteral("Sp_Sql"));
    right->addWidget(dbmSQL, 1);
    cbShowAllFields = new QCheckBox(QStringLiteral("Vis alle felter"), this);
    cbShowAllFields->setObjectName(QStringLiteral("cbShowAllFields"));
    right->addWidget(cbShowAllFields);
    auto* buttons = new QHBoxLayout;
    btnNy = AddButton(this, buttons, "btnNy", QStringLiteral("Ny"));
    btnSlett = AddButton(this, buttons, "btnSlett", QStringLiteral("Slett"));
    btnLagre = AddButton(this, buttons, "btnLagre", QStringLiteral("Lagre"));
    btnAvbryt = AddButton(this, buttons, "btnAvbryt", QStringLiteral("Avbryt"));
    btnTestSQL = AddButton(this, buttons, "btnTestSQL", QStringLiteral("Test setning"));
    btnRoller = AddButton(this, buttons, "btnRoller", QStringLiteral("Roller..."));
    btnLukk = AddButton(this, buttons, "btnLukk", QStringLiteral("Lukk"));
    right->addLayout(buttons);
    layout->addLayout(right, 2);
    resize(800, 500);

    // A new query starts from the panel's own select, so only the rest has to be written. For the
    // project panel the text becomes "select *", " from Prosjekt" and the comment line, joined by
    // line breaks. Without a caller the main table is empty and the template part is left out.
    qrySporringer->OnNewRecord = [this](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("Sp_HovedTabell"))->SetValue(FCaller ? FCaller->SearchEngineID() : QString());
        ds.FieldByName(QStringLiteral("Sp_Navn"))->SetValue(QStringLiteral("<Gi hurtigknappen et navn her>"));
        const QString tmpl = FCaller ? FCaller->SelectSQLTemplate().join(QStringLiteral("\r\n")) : QString();
        ds.FieldByName(QStringLiteral("Sp_Sql"))->SetValue(tmpl + QStringLiteral("\r\n/* Skriv inn resten av SQL setningen her */"));
    };
    qrySporringer->AfterInsert = [this](TDataSet&) { wwDBEdit1->setFocus(); };
    // Keeps the box in step with the current record, and unchecked when there is none. Blocking
    // signals marks this as display only, not a change by the user.
    qrySporringer->AfterScroll = [this](TDataSet& ds) {
        const QSignalBlocker block(cbShowAllFields);
        cbShowAllFields->setChecked(ds.IsEmpty() ? false
                                                 : ostrel::search::OptionShowAllFields(ds.FieldByName(QStringLiteral("Sp_Sql"))->AsString()));
    };
    connect(btnNy, &QPushButton::clicked, this, Guarded([this] { qrySporringer->Append(); }));
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] {
        if (!qrySporringer->IsEmpty() && Confirm(QStringLiteral("Slette hurtigknappen?")))
            qrySporringer->Delete();
    }));
    connect(btnLagre, &QPushButton::clicked, this, Guarded([this] { qrySporringer->CheckBrowseMode(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, Guarded([this] { qrySporringer->Cancel(); }));
    connect(btnTestSQL, &QPushButton::clicked, this, Guarded([this] { btnTestSQLClick(); }));
    connect(btnRoller, &QPushButton::clicked, this, Guarded([this] { btnRollerClick(); }));
    // Uses clicked, which setChecked does not emit, so scrolling to another record cannot rewrite
    // its SQL.
    connect(cbShowAllFields, &QCheckBox::clicked, this, Guarded([this] { cbShowAllFieldsClick(); }));
    // Saving comes first: if it throws, the modal result is not set and the editor stays open with
    // the edit intact.
    connect(btnLukk, &QPushButton::clicked, this, Guarded([this] {
        qrySporringer->CheckBrowseMode();
        SetModalResult(TModalResult::mrOk);
    }));
}

// Caller must not be null and must outlive its use here, as the pointer is kept. The dataset is
// closed before the parameter changes, so that reopening fetches the new panel's rows.
void TfrmSearchEngineQuery::OpenFor(TfrmSearchEngine* Caller)
{
    FCaller = Caller;
    qrySporringer->Close();
    qrySporringer->ParamByName(QStringLiteral("sp_hovedtabell")).SetValue(Caller->SearchEngineID());
    qrySporringer->Open();
}

void TfrmSearchEngineQuery::Execute(TfrmSearchEngine* Caller)
{
    OpenFor(Caller);
    ShowModal();
    qrySporringer->Close();
}

void TfrmSearchEngineQuery::cbShowAllFieldsClick()
{
    if (qrySporringer->IsEmpty())
        return;
    // The field can be written only in an edit or insert state; a record already being edited or
    // inserted is left in that state. The changed text is stored with the next save, not here.
    if (qrySporringer->State() == TDataSetState::dsBrowse)
        qrySporringer->Edit();
    TField* sql = qrySporringer->FieldByName(QStringLiteral("Sp_Sql"));
    sql->SetValue(ostrel::search::WithOptionShowAllFields(sql->AsString(), cbShowAllFields->isChecked()));
}

// Runs the text in the editor, not the saved field, so a statement can be tried before it is
// stored. The panel receives it as separate lines, and an exception from it counts as a faulty
// statement. The editor is raised before either message, since the run takes place in another
// window.
void TfrmSearchEngineQuery::btnTestSQLClick()
{
    if (!FCaller)
        return;
    try {
        FCaller->PerformQuery(dbmSQL->toPlainText().split(QLatin1Char('\n')));
    } catch (const std::exception& e) {
        raise();
        ShowError(QStringLiteral("Setningen er feil: \r%1").arg(QString::fromUtf8(e.what())));
        return;
    }
    raise();
    ShowInformation(QStringLiteral("Setningen er OK"));
}

void TfrmSearchEngineQuery::btnRollerClick()
{
    if (qrySporringer->IsEmpty())
        return;
    // Grants refer to the query by name and main table, so a pending rename must be saved before
    // those are read. If "Aktive" is renamed to "Nye" and Roller is clicked, the dialog opens for
    // "Nye", which by then exists in the table.
    qrySporringer->CheckBrowseMode();
    // The form has a Qt parent but is deleted on leaving the function; its destructor detaches it
    // from the parent, so it is not deleted twice.
    std::unique_ptr<TfrmRolleSporringer> dialog(CreateForm<TfrmRolleSporringer>(this));
    dialog->Execute(qrySporringer->FieldByName(QStringLiteral("Sp_Navn"))->AsString(),
                    qrySporringer->FieldByName(QStringLiteral("Sp_HovedTabell"))->AsString());
}
