/*
 * Shows a menu of reports grouped by category, and runs the chosen one with its criteria and
 * result placed inside this window. Report classes register a factory under their class name;
 * Catalogue joins these to the fixed menu, and the constructor turns the result into FItems and
 * the rows of memReports. RecId ties a row to its item. Selecting a row creates the report if
 * needed and borrows its controls, the start button runs it, and the layouts are stored on
 * closing. The controls must go back to their reports before the window is destroyed.
 */
#include "tfrmreportmanager.h"

#include "genericgridreport.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"
#include "core/ui/windowsettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The map is a local static, built at the first call, so a registration during the start-up of
// another source file works whatever the order in which the files are initialised.
QHash<QString, std::function<TGenericGridReportForm*(QWidget*)>>& ReportClasses()
{
    static QHash<QString, std::function<TGenericGridReportForm*(QWidget*)>> classes;
    return classes;
}

// Tooltip of the disabled start button for a menu entry that cannot be run.
const QString kNotYet = QStringLiteral("Denne rapporten finnes ikke i denne versjonen av programmet");

} // namespace

// Builds the menu afresh at each call, looking up each class among the factories registered so
// far. The window calls it in its constructor, so a report registered after that is missing from
// windows already open.
QList<TReportItem> TfrmReportManager::Catalogue()
{
    // Title, description, category and class, in the menu's order.
    static const struct {
        // Class is the key into the registry and must be spelled exactly as in RegisterReport. It
        // is also part of the settings path of the grid layout, so renaming it loses the layouts
        // users have stored.
        const char *Title, *Description, *Category, *Class;
    } kCatalogue[] = {
        {"Butikksalg", "Oversikt over butikksalg pr butikk", "Butikkdata", "TfrmReportButikksalg"},
        {"Kundeliste", "Liste over kunder", "Kunde", "TfrmReportKundeliste"},
        {"Prisliste", "Prisliste varer", "Vare", "TfrmReportPrisliste"},
        {"Ekstrasalg", "Ekstrasalg", "Butikkdata", "TfrmReportEkstrasalgOstrelPOS"},
        {"Snittsalg sammenligning", "Sammenligne snitt i 2 perioder", "Butikkdata", "TfrmReportSnittsalg"},
        {"Salgsutvikling", "Salgsutvikling for omsetning, DB, DG og ant. solgt", "Styringsrapporter", "TfrmReportSalgsutvikling"},
        {"Varegruppe utvikling", "Salgsutvikling for omsetning, DB, DG og ant. solgt pr varegruppe", "Styringsrapporter",
         "TfrmReportKategoriutvikling"},
        {"Topp 80", "Viser topp 80 produkter basert på omsetning", "Styringsrapporter", "TfrmReportTopp80"},
        {"Pris-Volum effekt", "Viser effekten av prisjusteringer", "Styringsrapporter", "TfrmReportPrisVolumEffekt"},
        {"Salgsutvikling nyheter", "Viser salgsutvikling i intervaller for nye produkter", "Styringsrapporter",
         "TfrmReportSalgsutviklingNyheter"},
        {"Sortimentsplan", "Viser varer med kolonner for sortimentskategori og prisgruppe", "Styringsrapporter",
         "TfrmReportSortimentsplan"},
        {"Ledetid", "Ledetider pr. vare", "Styringsrapporter", "TfrmReportLedetid"},
        {"Forventet beholdningsutvikling", "Utvikling av beholdning pr. måned", "Styringsrapporter",
         "TfrmReportForventetBeholdningsutvikling"},
        {"Servicegrad", "Servicegrad (levert vs. bestilt)", "Styringsrapporter", "TfrmReportServicegrad"},
        {"Bestilling KPI", "Oversikt over leveranser med hensyn til Leverandører og skipninger", "Bestilling",
         "TfrmReportBestillingKPI"},
        {"Antall salg pr. butikk", "Viser antall rabbatterte salg pr. butikk", "Styringsrapporter", "TfrmReportAntSalgPrAvdeling"},
        {"Rabatt gitt pr. ansatt", "Viser omsetning og rabatt pr. ansatt", "Butikkdata", "TfrmReportPosRabatt"},
        {"Beholdning pr. avdeling/vare", "Matrise med varer nedover og butikker bortover", "Butikkdata",
         "TfrmReportBeholdningsMatrise"},
        {"Utpakkingstider for paller", "Statistikk over utpakking av paller", "Butikkdata", "TfrmReportUtpakking"},
        {"Beholdning utfasing/utgått", "Beholdning fordelt på sortiment, utfasing og utgått", "Styringsrapporter",
         "TfrmReportBeholdning"},
        {"Beholdningsutvikling", "Historiske beholdninger 12 mnd. tilbake", "Styringsrapporter", "TfrmReportBeholdningsutvikling"},
        {"KPI leveringspresisjon", "Avvik mellom forventede og faktiske lev. tider m.m.", "Styringsrapporter",
         "TfrmReportBestillingInboundKPI"},
        {"Salg til ansatte", "Spesifikasjon av salg til egne ansatte", "Butikkdata", "TfrmReportSalgTilAnsatte"},
        {"Beholdning A-,B- og C-varer", "Beholdningsverdi i kostpris for A-, B- og C-varer.", "Styringsrapporter",
         "TfrmReportBeholdningABCvarer"},
    };
    QList<TReportItem> out;
    for (const auto& c : kCatalogue) {
        const QString cls = QString::fromLatin1(c.Class);
        // An unregistered class gets an empty factory from value(), and the entry still appears in
        // the menu. Calling an empty std::function throws, so callers check Available() before
        // Create. The texts are read as UTF-8 because of letters such as the "å" in "utgått".
        out << TReportItem{cls, QString::fromUtf8(c.Title), QString::fromUtf8(c.Category), QString::fromUtf8(c.Description),
                           ReportClasses().value(cls)};
    }
    return out;
}

// A second registration under the same class name replaces the first.
void TfrmReportManager::RegisterReport(const QString& reportClass, std::function<TGenericGridReportForm*(QWidget*)> create)
{
    ReportClasses().insert(reportClass, std::move(create));
}

// Builds the menu table and the controls, then fills the table from the catalogue. No report is
// created here; that waits for ShowSelectedReport.
TfrmReportManager::TfrmReportManager(QWidget* parent) : TfrmGenericMDIForm(parent)
{
    setObjectName(QStringLiteral("frmReportManager"));
    memReports = BuildDataSet(this, {.Name = QStringLiteral("memReports")});
    // Hidden from the user: the item's position in FItems, counted from 1.
    memReports->DeclareField(QStringLiteral("RecId"), TFieldType::ftInteger)->Visible = false;
    memReports->DeclareField(QStringLiteral("Name"), TFieldType::ftString)->DisplayLabel = QStringLiteral("Rapport");
    memReports->DeclareField(QStringLiteral("Category"), TFieldType::ftString)->DisplayLabel = QStringLiteral("Kategori");
    memReports->DeclareField(QStringLiteral("Description"), TFieldType::ftMemo)->DisplayLabel = QStringLiteral("Beskrivelse");

    auto* frame = new QWidget;
    frame->setObjectName(QStringLiteral("pnlReportManager"));
    auto* frameLayout = new QVBoxLayout(frame);
    pcMain = new QTabWidget(frame);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    frameLayout->addWidget(pcMain);
    tsMeny = new QWidget(pcMain);
    tsMeny->setObjectName(QStringLiteral("tsMeny"));
    tsResultat = new QWidget(pcMain);
    tsResultat->setObjectName(QStringLiteral("tsResultat"));
    tsQRResultat = new QWidget(frame); // "Resultat (rapport)": never shown
    tsQRResultat->setObjectName(QStringLiteral("tsQRResultat"));
    tsQRResultat->hide();
    pcMain->addTab(tsMeny, QStringLiteral("Rapport meny"));
    pcMain->addTab(tsResultat, QStringLiteral("Resultat (tabell)"));

    auto* meny = new QGridLayout(tsMeny);
    gbTop = new QGroupBox(tsMeny);
    gbTop->setObjectName(QStringLiteral("gbTop"));
    auto* top = new QHBoxLayout(gbTop);
    auto* hint = new QLabel(QStringLiteral("Velg en rapport i listen til venstre, og tast inn dine valg i utvalgsboksen til høyre."), gbTop);
    QFont bold = hint->font();
    bold.setBold(true);
    hint->setFont(bold);
    top->addWidget(hint);
    meny->addWidget(gbTop, 0, 0, 1, 2);
    cxgManager = new TGrid(tsMeny, QStringLiteral("cxgManager"));
    viewReports = cxgManager->AddView(QStringLiteral("viewReports"));
    viewReports->SetDataSet(memReports);
    viewReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewReports->AddColumns({{"Name", "Rapport"}, {"Description", "Beskrivelse"}, {"Category", "Kategori"}});
    // The category serves as group heading, so its own column is hidden on the next line to avoid
    // showing it twice.
    viewReports->SetGroupColumns({viewReports->ColumnByFieldName(QStringLiteral("Category"))});
    viewReports->ColumnByFieldName(QStringLiteral("Category"))->SetVisible(false);
    cxgManager->setMinimumWidth(420);
    meny->addWidget(cxgManager, 1, 0);
    memDescription = new QPlainTextEdit(tsMeny);
    memDescription->setObjectName(QStringLiteral("memDescription"));
    memDescription->setReadOnly(true);
    memDescription->setMaximumHeight(80);
    meny->addWidget(memDescription, 2, 0);
    pnlSelection = new QWidget(tsMeny);
    pnlSelection->setObjectName(QStringLiteral("pnlSelection"));
    FSelectionLayout = new QVBoxLayout(pnlSelection);
    FSelectionLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch stays last in the layout: ShowSelectedReport inserts the criteria at index 0,
    // which keeps them at the top of the panel.
    FSelectionLayout->addStretch(1);
    // Spans rows 1 and 2, so the criteria stand beside both the report list and the description.
    meny->addWidget(pnlSelection, 1, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    cbAlsoPaper = new QCheckBox(QStringLiteral("Vis også papir/pdf versjon (hvis tilgjengelig)"), tsMeny);
    cbAlsoPaper->setObjectName(QStringLiteral("cbAlsoPaper"));
    lblArbeider = new QLabel(QStringLiteral("Arbeider, vennligst vent..."), tsMeny);
    lblArbeider->setObjectName(QStringLiteral("lblArbeider"));
    lblArbeider->hide();
    btnStart = new QPushButton(QStringLiteral("Start rapport"), tsMeny);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("Lukk"), tsMeny);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(cbAlsoPaper);
    buttons->addWidget(lblArbeider);
    buttons->addStretch(1);
    buttons->addWidget(btnStart);
    buttons->addWidget(btnClose);
    meny->addLayout(buttons, 3, 0, 1, 2);
    meny->setColumnStretch(1, 1);

    FResultLayout = new QVBoxLayout(tsResultat);
    gbActiveReport = new QGroupBox(QStringLiteral("Aktiv rapport"), tsResultat);
    gbActiveReport->setObjectName(QStringLiteral("gbActiveReport"));
    auto* active = new QHBoxLayout(gbActiveReport);
    lblInfo = new QLabel(gbActiveReport);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->hide();
    cxBtnOpenInExcel = new QPushButton(QStringLiteral("Åpne i Excel"), gbActiveReport);
    cxBtnOpenInExcel->setObjectName(QStringLiteral("cxBtnOpenInExcel"));
    active->addWidget(lblInfo, 1);
    active->addStretch();
    active->addWidget(cxBtnOpenInExcel);
    FResultLayout->addWidget(gbActiveReport);

    // Guarded wraps the slot, as a report run can throw and an exception must not escape into Qt's
    // event loop.
    connect(btnStart, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { RunSelectedReport(); }));
    connect(btnClose, &QPushButton::clicked, this, [this] { PostCloseToContainer(); });
    connect(cxBtnOpenInExcel, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { OpenInExcel(); }));

    SetupFrame(frame, QStringLiteral("Rapport meny"));
    SetDescription({.MainDataSet = QStringLiteral("memReports"), .IdFieldname = QStringLiteral("RecId"),
                    .KeptGridViews = {QStringLiteral("viewReports")}});

    memReports->Open();
    for (const TReportItem& item : Catalogue())
        AddReport(item);
    memReports->First();
    // Connected after the table is filled. Otherwise the appends above could run
    // ShowSelectedReport for rows passed on the way and create reports nobody has chosen.
    connect(memReports, &TDataSet::currentChanged, this, [this] { ostrel::ui::RunGuarded([this] { ShowSelectedReport(); }); });
}

// Runs before Qt deletes the window's child widgets. Without the handover the borrowed controls
// would belong to this window while their report is deleted.
TfrmReportManager::~TfrmReportManager()
{
    // The borrowed controls go back to their report, which takes them along.
    for (TReportItem& item : FItems)
        if (item.Report) {
            item.Report->cxgrpSelectionCriteria->setParent(item.Report);
            item.Report->cxgReport->setParent(item.Report);
            if (auto* tree = qobject_cast<TGenericTreeListReportForm*>(item.Report))
                tree->treeReport->setParent(item.Report);
            // The datasets are closed while the report and its controls still exist.
            item.Report->CloseDatasets();
            // The reports were created without a parent, so nothing else deletes them.
            delete item.Report;
            item.Report = nullptr;
        }
}

// Moving to the first record need not signal a change when it is already current, so the selection
// is shown explicitly here.
void TfrmReportManager::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    SetLoadAllRecords(true);
    viewReports->FullExpand();
    memReports->First();
    ShowSelectedReport();
}

// Adds the item to FItems and a row to the menu. The two must grow together, because CurrentItem
// finds the item through RecId.
void TfrmReportManager::AddReport(const TReportItem& item)
{
    if (!memReports->Active())
        memReports->Open();
    FItems.push_back(item);
    memReports->Append();
    // The item is already in the list, so the size is its number from 1: the first entry,
    // "Butikksalg", gets RecId 1 and lies at index 0.
    memReports->FieldByName(QStringLiteral("RecId"))->SetValue(int(FItems.size()));
    memReports->FieldByName(QStringLiteral("Name"))->SetValue(item.Title);
    memReports->FieldByName(QStringLiteral("Category"))->SetValue(item.Category);
    memReports->FieldByName(QStringLiteral("Description"))->SetValue(item.Description);
    memReports->Post();
}

// Returns a pointer into FItems, which the caller does not own, or null when there is no current
// row. The lookup goes by RecId and not by row position, so sorting or grouping the grid does not
// matter: RecId 2 gives index 1, "Kundeliste".
TReportItem* TfrmReportManager::CurrentItem()
{
    if (!memReports->Active() || memReports->IsEmpty())
        return nullptr;
    const int n = memReports->FieldByName(QStringLiteral("RecId"))->AsInteger() - 1;
    return n >= 0 && n < int(FItems.size()) ? &FItems[size_t(n)] : nullptr;
}

// Swaps the window over to the current row's report. The controls of all created reports are
// hidden first, then those of the chosen one are shown, so two reports never show their criteria
// together. With no row or an unavailable report it stops after the hiding and the start button is
// disabled.
void TfrmReportManager::ShowSelectedReport()
{
    for (TReportItem& item : FItems)
        if (item.Report) {
            item.Report->cxgrpSelectionCriteria->hide();
            item.Report->cxgReport->hide();
            if (auto* tree = qobject_cast<TGenericTreeListReportForm*>(item.Report))
                tree->treeReport->hide();
        }
    TReportItem* item = CurrentItem();
    memDescription->setPlainText(item ? item->Description : QString());
    btnStart->setEnabled(item && item->Available());
    btnStart->setToolTip(item && !item->Available() ? kNotYet : QString());
    if (!item || !item->Available()) {
        gbActiveReport->setTitle(QStringLiteral("Aktiv rapport"));
        lblInfo->hide();
        return;
    }
    if (!item->Report) {
        // Created at the first selection and kept until the window is destroyed, so criteria
        // already entered are still there when the user returns to the report. It has no parent
        // and stays hidden; only its controls are shown, inside this window.
        item->Report = item->Create(nullptr);
        item->Report->hide();
        // Each user keeps the report's grid layout.
        auto settings = ostrel::ui::UserSettings();
        // The same path as in StoreLayouts, for example
        // "Windows/TfrmReportButikksalg/cxgReport/viewReport"; the two must be changed together.
        settings->beginGroup(QStringLiteral("Windows/%1/cxgReport/viewReport").arg(item->ReportClass));
        item->Report->viewReport->RestoreLayout(*settings);
    }
    TGenericGridReportForm* report = item->Report;
    // Inserting into the layout also makes pnlSelection the parent of the control, which is why
    // the destructor has to give it back. When the report is selected again, Qt moves the control
    // within the layout and does not add it twice.
    FSelectionLayout->insertWidget(0, report->cxgrpSelectionCriteria);
    report->cxgrpSelectionCriteria->show();
    if (auto* tree = qobject_cast<TGenericTreeListReportForm*>(report)) {
        // A tree report has both a grid and a tree; they get the same stretch and share the space
        // below the header box.
        FResultLayout->addWidget(report->cxgReport, 1);
        FResultLayout->addWidget(tree->treeReport, 1);
        report->cxgReport->show();
        tree->treeReport->show();
    } else {
        FResultLayout->addWidget(report->cxgReport, 1);
        report->cxgReport->show();
    }
    gbActiveReport->setTitle(report->Title());
    lblInfo->setText(report->Info());
    // "Info" counts as no information, and the label is then hidden.
    lblInfo->setVisible(report->Info() != QStringLiteral("Info"));
}

// Runs the current report with the criteria as they stand and then turns to the result tab. If the
// run throws, the tab switch is skipped and the user stays at the criteria.
void TfrmReportManager::RunSelectedReport()
{
    lblArbeider->show();
    // The guard removes the waiting text on every way out, including the early return and an
    // exception.
    const auto done = qScopeGuard([this] { lblArbeider->hide(); });
    // Lets the waiting text be painted before the run occupies the thread. Handling events can
    // also move the selection, so the current item is read after this and not before.
    QCoreApplication::processEvents();
    TReportItem* item = CurrentItem();
    if (!item || !item->Available())
        return;
    // ShowSelectedReport creates the report and stores it in the same item, so the pointer held
    // here sees it afterwards.
    if (!item->Report)
        ShowSelectedReport();
    // Must be set before RunReport to count for this run.
    item->Report->PrintQRIfAvailable = cbAlsoPaper->isChecked();
    item->Report->RunReport();
    viewReports->FullExpand();
    pcMain->setCurrentWidget(tsResultat);
}

// Exports what the result tab shows. It does not ask which row is selected but searches the tab's
// child widgets and stops at the first visible grid or report tree.
void TfrmReportManager::OpenInExcel()
{
    for (QObject* child : tsResultat->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Controls of reports shown earlier remain children of the tab but are hidden, and are
        // passed over here. isVisibleTo judges a widget relative to the tab, whether or not the
        // tab itself is on screen.
        if (!widget || !widget->isVisibleTo(tsResultat))
            continue;
        if (auto* grid = qobject_cast<TGrid*>(widget)) {
            TfrmSearchEngineSaveResult dialog(this);
            dialog.Execute(grid);
            return;
        }
        if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
            // The tree widget does not know its report, so the owner is found by comparing
            // pointers. Reports not yet created are null, which qobject_cast passes on as null.
            // The owner is needed because the exported table comes from its TreeTable().
            for (const TReportItem& item : FItems)
                if (auto* report = qobject_cast<TGenericTreeListReportForm*>(item.Report); report && report->treeReport == tree) {
                    TfrmSearchEngineSaveResult dialog(this);
                    dialog.Execute([report](bool) { return report->TreeTable(); }, QStringLiteral(".xlsx"));
                    return;
                }
        }
    }
}

// Stores the grid layout of the reports created in this window. For the others nothing is touched,
// so an earlier stored layout stays.
void TfrmReportManager::StoreLayouts()
{
    for (const TReportItem& item : FItems)
        if (item.Report) {
            // A new settings object for each report, since beginGroup nests: with a shared one,
            // the second report's path would end up below the first's.
            auto settings = ostrel::ui::UserSettings();
            // Clears the old layout first, so that keys the grid no longer writes do not linger
            // and get read back.
            settings->remove(QStringLiteral("Windows/%1/cxgReport/viewReport").arg(item.ReportClass));
            settings->beginGroup(QStringLiteral("Windows/%1/cxgReport/viewReport").arg(item.ReportClass));
            item.Report->viewReport->StoreLayout(*settings);
        }
}

// The layouts are read from the live grids, so they are stored before the base class closes the
// window.
void TfrmReportManager::FormClose()
{
    StoreLayouts();
    TfrmGenericMDIForm::FormClose();
}
