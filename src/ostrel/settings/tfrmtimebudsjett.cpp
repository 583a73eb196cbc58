/*
 * Lists the hour budgets per department and week and replaces a whole year's budget from a text
 * file. ImportClick checks and reads the file and then drives Importer, which does the database
 * work in one transaction on a connection of its own. After each line Importer calls back; the
 * callback updates the progress bar and lets pending events run, so a second click on the same
 * button can ask for a cancel. FImporting and ImportCancelled carry that request between the two
 * nested calls.
 */
#include "tfrmtimebudsjett.h"

#include "timebudsjettfil.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ownconnection.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::settings;

namespace {
// Adds the department's number and name to each budget row. An empty shop name is replaced by the
// customer's first address line.
const QString kListeSql = QStringLiteral(R"(select w.*, ik.Ik_Avdelingsnummer,
       coalesce(nullif(ik.Ik_Butikknavn, ''), ku.Ku_Adresse1) as Avdelingsnavn
  from acf_WorkWeekHours w
  join Internkunde ik on ik.Ik_Ku_ID = w.Wwh_Ik_Ku_Id
  join Kunde ku on ku.Ku_ID = ik.Ik_Ku_ID
 order by w.Wwh_Year, w.Wwh_Week, ik.Ik_Avdelingsnummer)");

// Removes the year for every department, including those the file does not mention.
const TStatement kSlettAar{{.Name = "TfrmTimebudsjett.SlettAar",
                            .SQL = "delete from acf_WorkWeekHours where Wwh_Year = :Aar",
                            .Params = {{"Aar", TParamType::Integer}}}};
// Only a department's first line for a week counts; an id that is no department adds nothing.
const TStatement kImporter{{.Name = "TfrmTimebudsjett.Importer",
                            .SQL = R"(insert into acf_WorkWeekHours
  (Wwh_Ik_Ku_Id, Wwh_Year, Wwh_Week, Wwh_BudgetThisMonth, Wwh_BudgetNextMonth)
select Ik_Ku_ID, :Aar, :Uke, cast(:DenneMnd as numeric), cast(:NesteMnd as numeric)
  from Internkunde
 where Ik_Ku_ID = :Avdeling
   and not exists (select 1 from acf_WorkWeekHours
                    where Wwh_Ik_Ku_Id = :Avdeling and Wwh_Year = :Aar and Wwh_Week = :Uke))",
                            .Params = {{"Aar", TParamType::Integer},
                                       {"Uke", TParamType::Integer},
                                       {"Avdeling", TParamType::Integer},
                                       {"DenneMnd", TParamType::Decimal},
                                       {"NesteMnd", TParamType::Decimal}}}};

// Builds the list tab and the import tab and stores the widgets the form needs later in its
// members. The list is attached to qryTimebudsjett, which must already exist.
struct TTimebudsjettUi {
    TfrmTimebudsjett* Form;
    void setupUi(QWidget* page)
    {
        TfrmTimebudsjett& f = *Form;
        page->setWindowTitle(QStringLiteral("Timebudsjett"));
        auto* layout = new QVBoxLayout(page);
        f.pcTimebudsjett = new QTabWidget(page);
        f.pcTimebudsjett->setObjectName(QStringLiteral("pcTimebudsjett"));
        layout->addWidget(f.pcTimebudsjett);

        auto* grid = new TGrid(f.pcTimebudsjett, QStringLiteral("grdTimebudsjett"));
        TGridView* view = grid->AddView(QStringLiteral("viewTimebudsjett"));
        view->SetDataSet(f.qryTimebudsjett);
        view->AddColumns({{"Ik_Avdelingsnummer", "Avd. nr."}, {"Avdelingsnavn", "Navn"}, {"Wwh_Ik_Ku_Id", "Internkunde id"},
                          {"Wwh_Year", "År"}, {"Wwh_Week", "Uke"}});
        view->AddColumns({{"Wwh_BudgetThisMonth", "Budsjett denne mnd."}, {"Wwh_BudgetNextMonth", "Budsjett neste mnd."}}, true);
        f.pcTimebudsjett->addTab(grid, QStringLiteral("Liste"));

        auto* import = new QWidget(f.pcTimebudsjett);
        import->setObjectName(QStringLiteral("tsImport"));
        auto* form = new QFormLayout(import);
        form->addRow(new QLabel(QStringLiteral("Import av timebudsjett, en rad for hver kombijasjon av avdeling, år, uke"), import));
        form->addRow(new QLabel(QStringLiteral("Filen må være komma, tabulator- eller semikolonseparert og ha følgende kolonner i denne "
                                               "rekkefølge:\nInternkunde id, uke, budsjett denne mnd., budsjett neste mnd"),
                                import));
        form->addRow(new QLabel(QStringLiteral("Eksisterende budsjett for året erstattes av importen."), import));
        auto* fileRow = new QHBoxLayout;
        f.edtFilnavn = new QLineEdit(import);
        f.edtFilnavn->setObjectName(QStringLiteral("edtFilnavn"));
        f.btnVelgFil = new QPushButton(QStringLiteral("..."), import);
        f.btnVelgFil->setObjectName(QStringLiteral("btnVelgFil"));
        fileRow->addWidget(f.edtFilnavn, 1);
        fileRow->addWidget(f.btnVelgFil);
        form->addRow(QStringLiteral("Fil:"), fileRow);
        // The file has no year column, so the year chosen here applies to each line and also
        // decides which existing budget is deleted.
        f.seAar = new QSpinBox(import);
        f.seAar->setObjectName(QStringLiteral("seAar"));
        f.seAar->setRange(1900, 2999);
        f.seAar->setValue(QDate::currentDate().year());
        form->addRow(QStringLiteral("Oppgi år budsjettet gjelder for:"), f.seAar);
        f.cbOverskrift = new QCheckBox(QStringLiteral("Første linje i filen er overskrift"), import);
        f.cbOverskrift->setObjectName(QStringLiteral("cbOverskrift"));
        // Ticked from the start; with it set, the first line is dropped unread. Left ticked for a
        // file without a heading, it would cost the first budget line.
        f.cbOverskrift->setChecked(true);
        form->addRow(f.cbOverskrift);
        f.pbImport = new QProgressBar(import);
        f.pbImport->setObjectName(QStringLiteral("pbImport"));
        // Shown just while an import is running.
        f.pbImport->setVisible(false);
        form->addRow(f.pbImport);
        f.btnImport = new QPushButton(QStringLiteral("Import"), import);
        f.btnImport->setObjectName(QStringLiteral("btnImport"));
        form->addRow(f.btnImport);
        f.pcTimebudsjett->addTab(import, QStringLiteral("Import"));
    }
};
} // namespace

TfrmTimebudsjett::TfrmTimebudsjett()
{
    // Year, week and department together identify a budget row. The department number and name
    // come from joined tables, so they are read-only and changes go to acf_WorkWeekHours alone.
    qryTimebudsjett = BuildDataSet(this, {.Name = QStringLiteral("qryTimebudsjett"), .SQL = kListeSql,
                                          .UpdatingTable = QStringLiteral("dbo.acf_WorkWeekHours"),
                                          .KeyFields = {QStringLiteral("Wwh_Year"), QStringLiteral("Wwh_Week"), QStringLiteral("Wwh_Ik_Ku_Id")},
                                          .ReadOnlyFields = {QStringLiteral("Ik_Avdelingsnummer"), QStringLiteral("Avdelingsnavn")},
                                          .Events = {.AfterOpen = [](TDataSet& d) { d.First(); },
                                                     .BeforeDelete = [](TDataSet&) {
                                                         // Throwing before the delete is what stops it when
                                                         // the user does not confirm.
                                                         if (!Confirm(QStringLiteral("Vil du slette denne posten?"), TModalResult::mrNo))
                                                             throw EAbort();
                                                     }}});
    TTimebudsjettUi ui{this};
    SetupForm(ui);
    SetDescription({.MainDataSet = QStringLiteral("qryTimebudsjett"), .MainTable = QStringLiteral("acf_WorkWeekHours"),
                    .IdFieldname = QStringLiteral("Wwh_Ik_Ku_Id")});
    connect(btnImport, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { ImportClick(); }));
    connect(btnVelgFil, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Velg fil"), edtFilnavn->text(),
                                                                  QStringLiteral("Tekstfiler (*.TXT *.CSV *.txt *.csv)"));
                if (!file.isEmpty())
                    edtFilnavn->setText(QDir::toNativeSeparators(file));
            }));
    // Opened last, when the grid is in place to show the rows.
    qryTimebudsjett->Open();
}

// Replaces the budget of the given year with the lines and returns the number of rows inserted. An
// unreadable line, a database error or a progress callback returning false leaves by exception
// before the commit, so the old budget for the year remains.
int TfrmTimebudsjett::Importer(QStringList lines, bool header, int year, const std::function<bool(int, int)>& progress)
{
    if (header && !lines.isEmpty())
        lines.removeFirst();
    // Tested after the heading is removed, so a file with a heading alone is also refused, before
    // anything is deleted.
    if (lines.isEmpty())
        throw Exception(QStringLiteral("Filen er tom"));
    // The separator is chosen once, from the first data line, and used for the whole file.
    const QChar separator = VelgSkilletegn(lines.first());
    // The user works on in other windows while the import runs: their saves on the main
    // connection must neither join this transaction nor go with its rollback.
    const TOwnConnection own(QStringLiteral("Timebudsjett"));
    TScopedTransaction tx(own.Name());
    // Must come before the inserts: they skip a department and week that already has a row, so the
    // old budget would otherwise win over the file.
    kSlettAar.Exec({{QStringLiteral("Aar"), year}}, own.Name());
    int inserted = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1 + (header ? 1 : 0);
        const TTimebudsjettLinje row = TolkLinje(lines[i], separator, lineNo);
        // A repeated department and week, or an unknown department id, adds 0, so the total can be
        // lower than the number of lines.
        inserted += kImporter.Exec({{QStringLiteral("Aar"), year},
                                    {QStringLiteral("Uke"), row.Uke},
                                    {QStringLiteral("Avdeling"), row.Avdeling},
                                    {QStringLiteral("DenneMnd"), row.DenneMnd},
                                    {QStringLiteral("NesteMnd"), row.NesteMnd}},
                                   own.Name());
        // Asked after the line is inserted, so even a cancel at the last line comes before the
        // commit and undoes the import.
        if (progress && !progress(i + 1, int(lines.size())))
            throw Exception(QStringLiteral("Importen ble avbrutt av bruker"));
    }
    tx.Commit();
    return inserted;
}

// Serves as both "Import" and "Avbryt", depending on whether an import is already running.
void TfrmTimebudsjett::ImportClick()
{
    // Reached while the outer call is still inside Importer, through processEvents in the
    // callback. It just sets the flag; the outer call sees it when the callback returns.
    if (FImporting) {
        if (Confirm(QStringLiteral("Vil du avbryte importen?")))
            ImportCancelled = true;
        return;
    }
    const QString file = edtFilnavn->text().trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        throw Exception(QStringLiteral("Filen %1 finnes ikke").arg(file));
    if (!Confirm(QStringLiteral("Vil du importere filen %1").arg(file)))
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å lese filen %1: %2").arg(file, f.errorString()));
    // The file is read in full before the form changes state, so a missing or unreadable file
    // leaves the button and the list untouched.
    const QStringList lines = LesTimebudsjettLinjer(f.readAll());

    FImporting = true;
    // Reset here, since a cancelled import leaves it set and the next one would stop at its first
    // line.
    ImportCancelled = false;
    btnImport->setText(QStringLiteral("Avbryt"));
    pbImport->setValue(0);
    pbImport->setVisible(true);
    // The list is closed during the import and opened again afterwards, which makes it show the
    // new rows.
    qryTimebudsjett->Close();
    QString error;
    try {
        Importer(lines, cbOverskrift->isChecked(), seAar->value(), [this](int line, int total) {
            pbImport->setMaximum(total);
            pbImport->setValue(line);
            // Lets the bar repaint and clicks come through; without it a cancel could not be
            // noticed until the import was over.
            QApplication::processEvents();
            return !ImportCancelled;
        });
    } catch (const std::exception& e) {
        // Kept instead of passed on at once, so that the button, the bar and the list are put back
        // first, whether the import succeeded or not.
        error = ExceptionMessage(e);
    }
    FImporting = false;
    btnImport->setText(QStringLiteral("Import"));
    btnImport->setEnabled(true);
    pbImport->setVisible(false);
    qryTimebudsjett->Open();
    if (!error.isEmpty())
        throw Exception(error);
    ShowInformation(QStringLiteral("Importen er fullført"));
}
