/*
 * Lists the stored reports, builds input fields from the layout of the current one, and runs,
 * exports or edits it. The current row of the list's dataset decides which report a command acts
 * on. FParamsFor records which report the fields and FPrompts belong to, so a hidden window can
 * put off rebuilding them until it is shown or runs a report. FRunner holds what callers set; each
 * run copies it and adds its own values. Commands that change the store end in ReopenList, which
 * reads the rows again and returns to the report concerned.
 */
#include "core/report/tfrmrapport.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/report/reportdesigner.h"
#include "core/report/reportdocument.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportstore.h"
#include "core/report/tfrmrapportrules.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::report;

// The order of the steps matters: signals are connected once the buttons and edit fields exist,
// because UpdateButtons touches them, and the query opens last, after both its parameters have
// values.
TfrmRapport::TfrmRapport(QWidget* owner, const QString& category) : TfrmGenericForm(owner), DefaultKategori(category.trimmed())
{
    setObjectName(QStringLiteral("frmRapport"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Rapporter"));
    resize(620, 620);

    // :Alle switches the category test off. For the category "BESTILLING" it is 0 and only that
    // category's rows come; for an empty category it is 1 and every row does.
    qryRapportListe = BuildDataSet(this, {.Name = QStringLiteral("qryRapportListe"),
                                          .SQL = QStringLiteral("select Ra_Kategori::text as Ra_Kategori, Ra_Navn::text as Ra_Navn\n"
                                                                "  from Rapport\n"
                                                                " where Ra_Kategori = :Kategori or :Alle = 1\n"
                                                                " order by Ra_Kategori, Ra_Navn")});

    pcRapport = new QTabWidget(this);
    pcRapport->setObjectName(QStringLiteral("pcRapport"));
    tsRunReport = new QWidget(pcRapport);
    tsRunReport->setObjectName(QStringLiteral("tsRunReport"));
    pcRapport->addTab(tsRunReport, QStringLiteral("Kjør rapport"));
    FListLayout = new QVBoxLayout(tsRunReport);
    dbgFormular = new TGrid(tsRunReport, QStringLiteral("dbgFormular"));
    viewFormular = dbgFormular->AddView(QStringLiteral("viewFormular"));
    viewFormular->SetDataSet(qryRapportListe);
    viewFormular->AddColumns({{"Ra_Navn", "Rapport"}, {"Ra_Kategori", "Kategori"}});
    // The whole store lists its reports under their categories; a window of one category
    // (the list a caller borrows) needs no group rows.
    viewFormular->ColumnByFieldName(QStringLiteral("Ra_Kategori"))->SetVisible(false);
    if (DefaultKategori.isEmpty())
        viewFormular->SetGroupColumns({viewFormular->ColumnByFieldName(QStringLiteral("Ra_Kategori"))});
    FListLayout->addWidget(dbgFormular, 1);

    auto* criteria = new QGroupBox(QStringLiteral("Tast inn evt. utvalgskriterier og klikk 'Start rapport...'"), tsRunReport);
    criteria->setObjectName(QStringLiteral("gbParams"));
    auto* criteriaLayout = new QVBoxLayout(criteria);
    auto* scroll = new QScrollArea(criteria);
    scroll->setObjectName(QStringLiteral("scrParams"));
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(90);
    sboxParams = new QWidget(scroll);
    sboxParams->setObjectName(QStringLiteral("sboxParams"));
    FParamLayout = new QGridLayout(sboxParams);
    FParamLayout->setColumnStretch(0, 1);
    FParamLayout->setColumnStretch(1, 1);
    scroll->setWidget(sboxParams);
    criteriaLayout->addWidget(scroll);
    FListLayout->addWidget(criteria);

    auto* printRow = new QHBoxLayout;
    auto* lblPrinter = new QLabel(QStringLiteral("&Skriver:"), tsRunReport);
    cbPrinters = new QComboBox(tsRunReport);
    cbPrinters->setObjectName(QStringLiteral("cbPrinters"));
    lblPrinter->setBuddy(cbPrinters);
    cbPrinters->addItems(QPrinterInfo::availablePrinterNames());
    // Without a default printer the name is empty and matches no entry, so the box stays on its
    // first printer.
    cbPrinters->setCurrentText(QPrinterInfo::defaultPrinterName());
    auto* lblCopies = new QLabel(QStringLiteral("A&ntall eksemplar"), tsRunReport);
    AntEksEdit = new QSpinBox(tsRunReport);
    AntEksEdit->setObjectName(QStringLiteral("AntEksEdit"));
    AntEksEdit->setRange(1, 999);
    AntEksEdit->setValue(1);
    lblCopies->setBuddy(AntEksEdit);
    printRow->addWidget(lblPrinter);
    printRow->addWidget(cbPrinters, 1);
    printRow->addWidget(lblCopies);
    printRow->addWidget(AntEksEdit);
    FListLayout->addLayout(printRow);
    cbPreview = new QCheckBox(QStringLiteral("Forhåndsvisning på skjerm"), tsRunReport);
    cbPreview->setObjectName(QStringLiteral("cbPreview"));
    cbPreview->setChecked(true);
    FListLayout->addWidget(cbPreview);

    tsEditReport = new QWidget(pcRapport);
    tsEditReport->setObjectName(QStringLiteral("tsEditReport"));
    auto* edit = new QGridLayout(tsEditReport);
    auto* lblName = new QLabel(QStringLiteral("&Navn på rapporten:"), tsEditReport);
    edit->addWidget(lblName, 0, 0);
    edNavn = new QLineEdit(tsEditReport);
    edNavn->setObjectName(QStringLiteral("edNavn"));
    edNavn->setMaxLength(50);
    lblName->setBuddy(edNavn);
    edit->addWidget(edNavn, 0, 1);
    auto* lblCategory = new QLabel(QStringLiteral("&Rapport kategori:"), tsEditReport);
    edit->addWidget(lblCategory, 1, 0);
    edKategori = new QLineEdit(tsEditReport);
    edKategori->setObjectName(QStringLiteral("edKategori"));
    edKategori->setMaxLength(50);
    lblCategory->setBuddy(edKategori);
    edit->addWidget(edKategori, 1, 1);
    auto button = [this, edit](const char* name, const QString& text, int row, int col, void (TfrmRapport::*run)()) {
        auto* b = new QPushButton(text, tsEditReport);
        b->setObjectName(QString::fromLatin1(name));
        edit->addWidget(b, row, col);
        // The commands throw to report a problem, as Nytt does for a name already taken, and Qt
        // does not support exceptions leaving a slot; hence the guard around each call.
        connect(b, &QPushButton::clicked, this, ostrel::ui::Guarded([this, run] { (this->*run)(); }));
        return b;
    };
    btnLesFraFil = button("btnLesFraFil", QStringLiteral("Les rapport fra fil..."), 2, 0, &TfrmRapport::LesFraFil);
    btnSkrivTilFil = button("btnSkrivTilFil", QStringLiteral("Skriv rapport til fil..."), 2, 1, &TfrmRapport::SkrivTilFil);
    btnNytt = button("btnNytt", QStringLiteral("Nytt"), 3, 0, &TfrmRapport::Nytt);
    btnNytt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    btnKopier = button("btnKopier", QStringLiteral("Kopier"), 3, 1, &TfrmRapport::Kopier);
    btnRediger = button("btnRediger", QStringLiteral("Rediger"), 4, 0, &TfrmRapport::Rediger);
    btnSlett = button("btnSlett", QStringLiteral("Slett"), 4, 1, &TfrmRapport::Slett);
    btnPost = button("btnPost", QStringLiteral("Lagre"), 5, 0, &TfrmRapport::Lagre);
    // "Avbryt" needs no handler of its own: UpdateButtons writes the row's stored name and
    // category over whatever was typed.
    btnCancel = button("btnCancel", QStringLiteral("Avbryt"), 5, 1, &TfrmRapport::UpdateButtons);
    edit->setRowStretch(6, 1);
    // Only administrators design reports (the database refuses the others' writes as well).
    if (dmDataModul && dmDataModul->IsOstrelAdmin())
        pcRapport->addTab(tsEditReport, QStringLiteral("Redigere rapporter"));
    else
        tsEditReport->hide();

    btnStartRapport = new QPushButton(QStringLiteral("Start rapport..."), this);
    btnStartRapport->setObjectName(QStringLiteral("btnStartRapport"));
    btnStartRapport->setDefault(true);
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnStartRapport);
    buttons->addWidget(btnLukk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcRapport, 1);
    layout->addLayout(buttons);

    connect(btnStartRapport, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { RunReport(); }));
    // When shown by ShowModal, as RunReport does for prompts, the window ends by setting a result,
    // which lets that call return.
    connect(btnLukk, &QPushButton::clicked, this, [this] {
        if (IsModal())
            SetModalResult(TModalResult::mrOk);
        else
            close();
    });
    // The prompt fields follow the current report while the window shows; a hidden window
    // builds them when it runs a report.
    connect(qryRapportListe, &TDataSet::currentChanged, this, [this] {
        UpdateButtons();
        // LocateReport steps through the rows, and each step can change the current one. Without
        // the FLocating test every row passed would load its layout and build fields; the search
        // rebuilds once at its end instead.
        if (!FLocating && isVisible())
            ostrel::ui::RunGuarded([this] { RebuildParams(); });
    });
    // Changing page rebuilds even for the same report, so typed values go back to their defaults.
    connect(pcRapport, &QTabWidget::currentChanged, this, [this] {
        if (isVisible())
            ostrel::ui::RunGuarded([this] { RebuildParams(); });
    });

    if (!DefaultKategori.isEmpty())
        FRunner.SetCategories({DefaultKategori});
    qryRapportListe->ParamByName(QStringLiteral("Kategori")).SetValue(DefaultKategori);
    qryRapportListe->ParamByName(QStringLiteral("Alle")).SetValue(DefaultKategori.isEmpty() ? 1 : 0);
    qryRapportListe->Open();
    viewFormular->FullExpand();
    UpdateButtons();
}

TfrmRapport::~TfrmRapport() = default;

void TfrmRapport::showEvent(QShowEvent* event)
{
    TfrmGenericForm::showEvent(event);
    // Users who do not design reports start on the run page; the first prompt field takes the focus.
    if (!tsEditReport->isVisibleTo(pcRapport))
        pcRapport->setCurrentWidget(tsRunReport);
    // Only stale fields are rebuilt. When RunReport has just built them before ShowModal, the
    // names agree and the layout is not loaded a second time.
    if (FParamsFor != CurrentReportName())
        ostrel::ui::RunGuarded([this] { RebuildParams(); });
    // RebuildParams sets no focus while the window is hidden, so fields built before showing get
    // it here.
    if (!FPrompts.isEmpty())
        if (auto* field = sboxParams->findChild<QWidget*>(FPrompts.first().Name))
            field->setFocus();
}

// A closed query also gives an empty name, so callers test the name alone and need not look at the
// dataset's state.
QString TfrmRapport::CurrentReportName() const
{
    if (!qryRapportListe->Active() || qryRapportListe->IsEmpty())
        return QString();
    return qryRapportListe->FieldByName(QStringLiteral("Ra_Navn"))->AsString().trimmed();
}

// Searches from the first row and stops at the first match. If two categories hold the same name,
// the row whose category sorts first becomes current.
bool TfrmRapport::LocateReport(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !qryRapportListe->Active())
        return false;
    // Kept so that a failed search leaves the selection where it was; NewReport and Nytt search
    // for names that may well be absent. On an empty list there is no row to go back to, hence the
    // test for a positive number below.
    const int keep = qryRapportListe->RecNo();
    bool found = false;
    FLocating = true;
    for (qryRapportListe->First(); !qryRapportListe->Eof(); qryRapportListe->Next())
        if (qryRapportListe->FieldByName(QStringLiteral("Ra_Navn"))->AsString().trimmed() == trimmed) {
            found = true;
            break;
        }
    if (!found && keep > 0)
        qryRapportListe->SetRecNo(keep);
    FLocating = false;
    // Done after a miss as well, since rebuilding was held back during the search. A hidden window
    // skips it: FParamsFor then differs from the new current name, and showEvent or RunReport
    // catches up.
    if (isVisible())
        RebuildParams();
    return found;
}

void TfrmRapport::ReopenList(const QString& current)
{
    // The layout may have changed under an unchanged name, as after Rediger. Clearing this makes a
    // hidden window build the fields anew before its next run instead of using those of the old
    // layout.
    FParamsFor.clear();
    qryRapportListe->Close();
    qryRapportListe->Open();
    viewFormular->FullExpand();
    // Slett passes an empty name because its row is gone; the row the reopened query stands on is
    // then current. A name that is no longer listed ends the same way, as LocateReport restores
    // that row.
    if (!current.isEmpty())
        LocateReport(current);
    else if (isVisible())
        RebuildParams();
    UpdateButtons();
}

// Overwrites both edit fields from the row, so moving to another report drops an unsaved name or
// category. btnNytt is left out on purpose of the list below: making a report needs no current one
// and must work on an empty list.
void TfrmRapport::UpdateButtons()
{
    const bool current = !CurrentReportName().isEmpty();
    btnKopier->setEnabled(current);
    btnRediger->setEnabled(current);
    btnSlett->setEnabled(current);
    btnSkrivTilFil->setEnabled(current);
    btnLesFraFil->setEnabled(current);
    edNavn->setText(CurrentReportName());
    edKategori->setText(current ? qryRapportListe->FieldByName(QStringLiteral("Ra_Kategori"))->AsString() : QString());
    edNavn->setEnabled(current);
    edKategori->setEnabled(current);
    btnPost->setEnabled(current);
    btnCancel->setEnabled(current);
}

void TfrmRapport::RebuildParams()
{
    // takeAt hands the layout item over without deleting anything, so widget and item are both
    // deleted here. The widgets must go at once, not later: the duplicate test below looks fields
    // up by name and would take an old one for a field already made.
    while (QLayoutItem* item = FParamLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    FPrompts.clear();
    const QString name = CurrentReportName();
    FParamsFor = name;
    if (name.isEmpty())
        return;
    TReportEngine engine(CheckLayout(LoadRapport(name), QStringLiteral("Rapporten %1").arg(name)));
    const QDate today = QDate::currentDate();
    int row = 0;
    for (const TReportParamDef& p : engine.PromptParams()) {
        if (sboxParams->findChild<QWidget*>(p.Name))
            continue; // a parameter of two datasets is asked once
        auto* label = new QLabel(p.Name.left(255), sboxParams);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FParamLayout->addWidget(label, row, 0);
        QWidget* field = nullptr;
        if (p.Type == QStringLiteral("date") || p.Type == QStringLiteral("datetime")) {
            // An end of a period starts at 23:59:59, and PromptQueryValue tests for exactly that
            // time, so the display format includes the seconds for the user to see and change.
            auto* e = new QDateTimeEdit(PromptDefault(p.Name, today), sboxParams);
            e->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
            e->setMinimumWidth(150);
            field = e;
        } else
            field = new QLineEdit(sboxParams);
        field->setObjectName(p.Name);
        label->setBuddy(field);
        FParamLayout->addWidget(field, row, 1, Qt::AlignLeft);
        // Only parameters that got a field are added, in display order; the first entry is
        // therefore the field that takes the focus.
        FPrompts << p;
        ++row;
    }
    // The empty row after the last field takes up spare height, which keeps the fields together at
    // the top.
    FParamLayout->setRowStretch(row, 1);
    if (isVisible() && !FPrompts.isEmpty())
        if (auto* first = sboxParams->findChild<QWidget*>(FPrompts.first().Name))
            first->setFocus();
}

void TfrmRapport::ApplyPromptValues(TReportRunner& runner) const
{
    for (const TReportParamDef& p : FPrompts) {
        if (auto* e = sboxParams->findChild<QDateTimeEdit*>(p.Name))
            runner.SetParamValue(p.Name, PromptQueryValue(p.Name, p.Type, e->dateTime()));
        else if (auto* t = sboxParams->findChild<QLineEdit*>(p.Name))
            runner.SetParamValue(p.Name, t->text());
    }
}

void TfrmRapport::SetDatabaseOwner(QObject* owner)
{
    FRunner.SetDataOwner(owner);
}

// Stored on FRunner, so the value stays for later runs, unlike prompt values, which go to one
// run's copy. A prompt of the same name is set afterwards on that copy.
void TfrmRapport::SetParamValue(const QString& name, const QVariant& value)
{
    FRunner.SetParamValue(name, value);
}

// For a hidden window and a report with prompts this returns when the modal window closes, whether
// or not the user started the report, so a normal return does not prove that it ran.
void TfrmRapport::LocateAndRunReport(const QString& name)
{
    if (!LocateReport(name))
        throw Exception(QStringLiteral("Finner ikke rapporten %1").arg(name));
    RunReport();
}

void TfrmRapport::LogRun(const QString& name) const
{
    // The prefix takes 15 characters, which leaves 240 for the name; trimming comes after the cut
    // because the cut may end on a space.
    if (dmDataModul)
        dmDataModul->LogToErrorLog(QStringLiteral("Rapport kjørt: %1").arg(name).left(255).trimmed(),
                                   dmDataModul->TerminalServerClientName());
}

void TfrmRapport::RunReport()
{
    const QString name = CurrentReportName();
    if (name.isEmpty())
        throw Exception(QStringLiteral("Du må velge en rapport først"));
    // A hidden window may not have built fields for this report yet, and the test below relies on
    // FPrompts being those of the current one.
    if (FParamsFor != name)
        RebuildParams();
    // A report that asks for values is started from the window, which shows for them.
    if (!FPrompts.isEmpty() && !isVisible()) {
        // "Start rapport..." in the shown window calls this method again; the window is visible by
        // then, so that call passes this test and does the run.
        ShowModal();
        return;
    }
    // The preview opens over this window when it shows, else over the window that placed the list.
    TReportRunner runner = FRunner;
    runner.SetParentWidget(isVisible() || !parentWidget() ? this : parentWidget()->window());
    runner.SetPreview(cbPreview->isChecked());
    runner.SetBeforePrint(BeforePrint);
    runner.SetPrinterName(IsDefaultPrinterAlias(cbPrinters->currentText()) ? QString() : cbPrinters->currentText());
    runner.SetCopies(AntEksEdit->value());
    ApplyPromptValues(runner);
    TReportDocument doc = runner.PrepareReport(name);
    if (!PdfFileNameToCreate.trimmed().isEmpty()) {
        const QString target = PdfFileName(PdfFileNameToCreate);
        // Emptied before writing and set again only on success, so after a failed export the
        // caller finds it blank. It then holds the full name written, and a further run writes the
        // same file again unless the caller clears it.
        PdfFileNameToCreate.clear();
        try {
            doc.SaveToPdf(target);
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("En feil oppstod ved eksport av dokument: %1").arg(e.Message()));
        }
        PdfFileNameToCreate = target;
    }
    // The document is moved away here, so the PDF has to be written before this. The run is logged
    // only if showing or printing raised nothing.
    runner.ShowOrPrint(std::move(doc), name);
    LogRun(name);
}

// Leaves the list's selection alone and neither previews nor prints. Any prompt values used are
// those of the fields as they stand, which belong to the list's current report, not necessarily to
// the one exported.
QString TfrmRapport::ExportReport(const QString& reportName, const QString& fileName, const QStringList& params)
{
    const QString name = reportName.trimmed();
    // Any category: the report is read by its name alone, upgraded when it is of the older form.
    const QString text = LoadRapport(name);
    TReportLayout layout;
    try {
        layout = ParseLayout(text);
    } catch (const ELayoutError&) {
        throw Exception(QStringLiteral("Klarte ikke å laste formularet %1").arg(name));
    }
    TReportRunner runner = FRunner;
    runner.SetBeforePrint(BeforePrint);
    ApplyPromptValues(runner);
    // These come after the prompt values so that a caller's line is set last. The split is at the
    // first equals sign: "Nr =5=6" gives the name "Nr" and the value "5=6", which is not trimmed.
    // Lines without a sign, or starting with one, are skipped.
    for (const QString& line : params) {
        const int eq = line.indexOf(u'=');
        if (eq > 0)
            runner.SetParamValue(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    TReportDocument doc = runner.PrepareLayout(std::move(layout), name);
    const QString target = PdfFileName(fileName);
    try {
        doc.SaveToPdf(target);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("En feil oppstod ved eksport av dokument: %1").arg(e.Message()));
    }
    LogRun(name);
    return target;
}

void TfrmRapport::NewReport(const QString& reportName, bool editIfExist)
{
    if (LocateReport(reportName)) {
        if (!editIfExist)
            throw Exception(QStringLiteral("Rapporten %1 finnes allerede").arg(reportName.trimmed()));
        Rediger();
        return;
    }
    // The name is only a proposal that the user can change in the dialog, and it remains the
    // proposal for later new reports.
    DefaultNewName = reportName.trimmed();
    Nytt();
}

void TfrmRapport::Design(const TReportLayout& layout, const QString& caption, const std::function<void(const QString&)>& saver)
{
    // The designer lives on the stack and ShowModal blocks, so the layout and the saver outlast
    // it, and callers can reload the list as soon as this returns.
    TfrmReportDesigner designer(layout, caption, this);
    designer.Saver = saver;
    designer.FormCreate();
    designer.ShowModal();
}

void TfrmRapport::Nytt()
{
    const std::optional<QString> typed = Dialogs().Input(QStringLiteral("Ny rapport"), QStringLiteral("Oppgi navn på rapporten"),
                                                         DefaultNewName, false);
    if (!typed || typed->trimmed().isEmpty())
        return;
    const QString name = typed->trimmed();
    // A match also becomes the current row, so the user sees the existing report behind the
    // message.
    if (LocateReport(name))
        throw Exception(QStringLiteral("Rapporten %1 finnes allerede").arg(name));
    TReportLayout layout;
    layout.Title = name;
    const QString category = DefaultKategori;
    // The row is made when the designer saves the layout; closed unsaved, there is no report.
    Design(layout, name, [name, category](const QString& text) { SaveRapport(name, category, text); });
    // If the designer closed without saving, the name is not found and the reopened list keeps its
    // own current row.
    ReopenList(name);
}

void TfrmRapport::Rediger()
{
    const QString name = CurrentReportName();
    if (name.isEmpty())
        return;
    // The upgrade is stored before the layout is read, so the designer gets the new form.
    // Answering no leaves the report untouched.
    if (RapportIsOlderForm(name)) {
        if (!Confirm(QStringLiteral("Denne rapporten må konverteres til et nytt format for å fungere. Vil du fortsette?")))
            return;
        UpgradeRapport(name);
    }
    // Taken from the row, not from edKategori, so an unsaved edit there is not stored along with
    // the layout. The saver holds copies of name and category and does not depend on the row while
    // the designer is open.
    const QString category = qryRapportListe->FieldByName(QStringLiteral("Ra_Kategori"))->AsString();
    Design(CheckLayout(LoadRapport(name), QStringLiteral("Rapporten %1").arg(name)), name,
           [name, category](const QString& text) { SaveRapport(name, category, text); });
    ReopenList(name);
}

void TfrmRapport::Kopier()
{
    const QString name = CurrentReportName();
    if (name.isEmpty())
        return;
    if (!Confirm(QStringLiteral("Vil du lage et nytt formular med utgangspunkt i formularet %1 ?").arg(name)))
        return;
    // CopyRapport runs first and returns the copy's name, which becomes the current report.
    ReopenList(CopyRapport(name));
}

void TfrmRapport::Lagre()
{
    const QString name = CurrentReportName();
    if (name.isEmpty())
        return;
    const QString newName = edNavn->text().trimmed();
    RenameRapport(name, newName, edKategori->text().trimmed());
    // The new name must be used, since the old one is gone from the store. In a window of one
    // category, a report moved to another category drops out of the list and is not found again.
    ReopenList(newName);
}

void TfrmRapport::Slett()
{
    const QString name = CurrentReportName();
    if (name.isEmpty() || !Confirm(QStringLiteral("Vil du slette rapporten ?")))
        return;
    DeleteRapport(name);
    ReopenList(QString());
}

void TfrmRapport::LesFraFil()
{
    const QString name = CurrentReportName();
    if (name.isEmpty())
        return;
    const std::optional<QString> file = ostrel::ui::Shell().OpenFileName(this, QStringLiteral("Les rapport fra fil"), kLayoutFileFilter);
    if (!file)
        return;
    // The question is skipped for a report of the older form; its layout is replaced without
    // asking.
    if (!RapportIsOlderForm(name)
        && !Confirm(QStringLiteral("Du er i ferd med erstatte formularet i databasen med formularet i filen. Vil du fortsette ?")))
        return;
    // Name and category come from the current row, so the file supplies the layout for an existing
    // report and does not make a new one.
    ImportRapportFromFile(name, qryRapportListe->FieldByName(QStringLiteral("Ra_Kategori"))->AsString(), *file);
    ReopenList(name);
}

void TfrmRapport::SkrivTilFil()
{
    const QString name = CurrentReportName();
    if (name.isEmpty())
        return;
    const std::optional<QString> file = ostrel::ui::Shell().SaveFileName(this, QStringLiteral("Oppgi et navn på formularet"),
                                                                          name + kLayoutFileExtension, kLayoutFileFilter);
    if (!file)
        return;
    QString target = *file;
    // The test ignores case, so a name already ending in the extension in capitals is not given a
    // second one.
    if (!target.endsWith(kLayoutFileExtension, Qt::CaseInsensitive))
        target += kLayoutFileExtension;
    ExportRapportToFile(name, target);
}

// While placed on a caller's page the grid is that page's Qt child and would be deleted with it,
// so this has to be called before the page goes. Calling it when the list is already home does
// nothing.
void TfrmRapport::TakeBackList()
{
    if (dbgFormular->parentWidget() == tsRunReport)
        return;
    dbgFormular->setParent(tsRunReport);
    // Position 0 with stretch 1 restores the constructor's arrangement, above the criteria. The
    // show afterwards is needed because setParent hides a widget.
    FListLayout->insertWidget(0, dbgFormular, 1);
    dbgFormular->show();
}
