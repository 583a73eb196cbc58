/*
 * Runs a typed SQL script and shows its rows in a grid, or the runner's messages when it fails.
 * Execute clears the old result, passes the text to a runner on a separate connection and copies
 * the answer into memResult, which feeds the grid. The runner processes events while it works, so
 * clicks can reenter the form in mid-run; the locking in Execute, CancelScript and the check in
 * FormCloseQuery all build on that. CloseQuery must come before ShowResult, because it detaches
 * the grid from the dataset that ShowResult deletes.
 */
#include "queryanalyzer.h"

#include "queryanalyzerrules.h"

#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/dataset.h"
#include "core/ownconnection.h"
#include "core/dialogs.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::shell;
using ostrel::ui::Guarded;


TfrmQueryAnalyzer::TfrmQueryAnalyzer()
{
    setObjectName(QStringLiteral("frmQueryAnalyzer"));
    setWindowTitle(QStringLiteral("Query Analyzer"));
    auto* pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    cbUpdateOK = new QCheckBox(QStringLiteral("Tillat script som endrer data"), pnlTop);
    cbUpdateOK->setObjectName(QStringLiteral("cbUpdateOK"));
    cbUpdateOnly = new QCheckBox(QStringLiteral("Kun oppdatering (ikke hent data)"), pnlTop);
    cbUpdateOnly->setObjectName(QStringLiteral("cbUpdateOnly"));
    cbUpdateOnly->hide();
    // Adding the action to the form makes its shortcut work without a menu. The button takes text
    // and enabled state from the action, so Execute can lock the buttons by disabling actions.
    const auto action = [this, pnlTop, top](const QString& name, const QString& text, const QKeySequence& key) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        addAction(a);
        auto* b = new QToolButton(pnlTop);
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        top->addWidget(b);
        return a;
    };
    actiExecute = action(QStringLiteral("actiExecute"), QStringLiteral("Kjør script"), QKeySequence(Qt::CTRL | Qt::Key_E));
    actiCancel = action(QStringLiteral("actiCancel"), QStringLiteral("Avbryt"), {});
    actiCancel->setEnabled(false);
    actiOpen = action(QStringLiteral("actiOpen"), QStringLiteral("Åpne"), {});
    actiNew = action(QStringLiteral("actiNew"), QStringLiteral("Ny"), QKeySequence(Qt::CTRL | Qt::Key_N));
    top->addWidget(cbUpdateOK);
    top->addWidget(cbUpdateOnly);
    top->addStretch();
    auto* suggestions = new QMenu(QStringLiteral("Sett inn forslag"), this);
    miVelgAlleKunder = suggestions->addAction(QStringLiteral("Velg alle kunder"));
    miVelgAlleKunder->setObjectName(QStringLiteral("miVelgAlleKunder"));
    miVelgAlleVarer = suggestions->addAction(QStringLiteral("Velg alle varer"));
    miVelgAlleVarer->setObjectName(QStringLiteral("miVelgAlleVarer"));
    miVelgAlleOrdre = suggestions->addAction(QStringLiteral("Velg alle ordre"));
    miVelgAlleOrdre->setObjectName(QStringLiteral("miVelgAlleOrdre"));
    // With this policy a right click on the panel lists the panel's own actions; the suggestions
    // appear as a submenu through their menu action.
    pnlTop->setContextMenuPolicy(Qt::ActionsContextMenu);
    pnlTop->addActions({actiExecute, actiOpen, actiNew, suggestions->menuAction()});

    auto* splitter = new QSplitter(Qt::Vertical, this);
    memQuery = new QPlainTextEdit(splitter);
    memQuery->setObjectName(QStringLiteral("memQuery"));
    memQuery->setLineWrapMode(QPlainTextEdit::NoWrap);
    pcMain = new QTabWidget(splitter);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setTabPosition(QTabWidget::South);
    tsResults = new QWidget(pcMain);
    tsResults->setObjectName(QStringLiteral("tsResults"));
    auto* results = new QVBoxLayout(tsResults);
    // An empty dataset from the start lets CloseQuery and SaveResult use memResult before any
    // script has run.
    memResult = new TDataSet(this, QStringLiteral("memResult"));
    cxGrid1 = new TGrid(tsResults, QStringLiteral("cxGrid1"));
    dbgResView = cxGrid1->AddView(QStringLiteral("dbgResView"));
    dbgResView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgResView->SetColumnFiltering(true);
    results->addWidget(cxGrid1);
    actiSaveToFile = new QAction(QStringLiteral("Lagre/vise resultat i f.eks. Excel..."), this);
    actiSaveToFile->setObjectName(QStringLiteral("actiSaveToFile"));
    auto* gridMenu = new QMenu(this);
    gridMenu->addAction(actiSaveToFile);
    dbgResView->SetPopupMenu(gridMenu);
    connect(actiSaveToFile, &QAction::triggered, this, Guarded([this] { SaveResult(); }));
    tsMessages = new QWidget(pcMain);
    tsMessages->setObjectName(QStringLiteral("tsMessages"));
    auto* messages = new QVBoxLayout(tsMessages);
    memMessages = new QPlainTextEdit(tsMessages);
    memMessages->setObjectName(QStringLiteral("memMessages"));
    memMessages->setReadOnly(true);
    messages->addWidget(memMessages);
    pcMain->addTab(tsResults, QStringLiteral("Resultat"));
    pcMain->addTab(tsMessages, QStringLiteral("Meldinger"));
    sbBottom = new QStatusBar(this);
    sbBottom->setObjectName(QStringLiteral("sbBottom"));
    sbRows = new QLabel(sbBottom);
    sbBottom->addWidget(new QLabel(sbBottom));
    sbBottom->addWidget(sbRows);
    BodyLayout()->addWidget(pnlTop);
    BodyLayout()->addWidget(splitter, 1);
    BodyLayout()->addWidget(sbBottom);

    connect(actiExecute, &QAction::triggered, this, Guarded([this] { Execute(); }));
    connect(actiCancel, &QAction::triggered, this, Guarded([this] { CancelScript(); }));
    connect(actiNew, &QAction::triggered, this, Guarded([this] { NewScript(); }));
    connect(actiOpen, &QAction::triggered, this, Guarded([this] { OpenScript(); }));
    connect(miVelgAlleKunder, &QAction::triggered, this, Guarded([this] {
                InsertSuggestion(QStringLiteral("SELECT * FROM KUNDE"),
                                 QStringLiteral("  LEFT OUTER JOIN POSTSTED ON (KU_PO_ID=PO_ID AND KU_LA_ID=PO_LA_ID)\n"
                                                "  LEFT OUTER JOIN LAND ON (PO_LA_ID=LA_ID)"),
                                 QStringLiteral("KU_ID"));
            }));
    connect(miVelgAlleVarer, &QAction::triggered, this, Guarded([this] {
                InsertSuggestion(QStringLiteral("SELECT * FROM VARE"), QStringLiteral("  JOIN LEVERANDOR ON (VA_LE_ID=LE_ID)"),
                                 QStringLiteral("VA_ID"));
            }));
    connect(miVelgAlleOrdre, &QAction::triggered, this,
            Guarded([this] { InsertSuggestion(QStringLiteral("SELECT * FROM ORDRE"), QString(), QStringLiteral("OR_ID")); }));
    // Unticking also clears the second box, so a hidden tick cannot come back into force when
    // changes are allowed again.
    connect(cbUpdateOK, &QCheckBox::toggled, this, [this](bool on) {
        cbUpdateOnly->setVisible(on);
        if (!on)
            cbUpdateOnly->setChecked(false);
    });
    // Index 1 is tsMessages, from the order of the addTab calls. An invalid QColor gives the tab
    // its normal colour back once the messages are cleared.
    connect(memMessages, &QPlainTextEdit::textChanged, this, [this] {
        pcMain->tabBar()->setTabTextColor(1, memMessages->toPlainText().isEmpty() ? QColor() : QColor(Qt::red));
    });
}

// Defaulted here because unique_ptr needs the full types of the runner and the connection to
// delete them.
TfrmQueryAnalyzer::~TfrmQueryAnalyzer() = default;

void TfrmQueryAnalyzer::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    FormPrimaryId.clear();
    // Without a data module, or for a user who is not an administrator, the box stays hidden, and
    // Execute then treats changes as not allowed.
    cbUpdateOK->setVisible(dmDataModul && dmDataModul->IsOstrelAdmin());
}

// Clears the result and messages on screen; it does not close the window. The view lets go of the
// dataset first, so it is not showing one that is being closed or, later in ShowResult, deleted.
void TfrmQueryAnalyzer::CloseQuery()
{
    dbgResView->SetDataSet(nullptr);
    memResult->Close();
    sbRows->clear();
    memMessages->clear();
    pcMain->setCurrentWidget(tsResults);
}

void TfrmQueryAnalyzer::Execute()
{
    // Tested before anything is cleared, so an empty script leaves the previous result on screen.
    if (memQuery->toPlainText().trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må først skrive et script"));
    CloseQuery();
    // Made at the first run and kept for later ones. The connection comes first because the runner
    // is given its name.
    if (!FRunner) {
        FConnection = std::make_unique<TOwnConnection>(QStringLiteral("QueryAnalyzer"));
        FRunner = std::make_unique<TQueryRunner>(FConnection->Name());
        // User input too: "Avbryt" must reach the runner while the server works.
        FRunner->Idle = [] { QCoreApplication::processEvents(); };
    }
    TQueryOptions options;
    // A tick counts only while the box is visible. UpdateOnly in turn requires AllowChanges, so
    // the second box has no effect by itself.
    options.AllowChanges = cbUpdateOK->isVisible() && cbUpdateOK->isChecked();
    options.UpdateOnly = options.AllowChanges && cbUpdateOnly->isChecked();
    options.TimeoutSeconds = TimeoutSeconds;
    // Nothing that changes the script, the result or the options while the script runs.
    const QList<QWidget*> locked{memQuery, cbUpdateOK, cbUpdateOnly, cxGrid1};
    const QList<QAction*> lockedActions{actiExecute, actiOpen, actiNew, actiSaveToFile};
    // Idle lets user input through during Run, so without these locks a second Execute could start
    // inside the first, or the grid's result could be saved half-way. Cancel is switched the
    // opposite way and is available only during a run.
    const auto running = [&](bool on) {
        for (QWidget* w : locked)
            w->setEnabled(!on);
        for (QAction* a : lockedActions)
            a->setEnabled(!on);
        actiCancel->setEnabled(on);
    };
    running(true);
    try {
        const TQueryResult result = FRunner->Run(memQuery->toPlainText(), options);
        // Controls are released before the result is shown. If ShowResult throws an Exception, the
        // handler below releases them once more, which changes nothing.
        running(false);
        ShowResult(result);
        pcMain->setCurrentWidget(tsResults);
    } catch (const Exception&) {
        // The exception ends here. What the user sees is the runner's message list, and filling
        // the box turns the tab red through its textChanged handler.
        running(false);
        memMessages->setPlainText(FRunner->LastMessages().join(QLatin1Char('\n')));
        pcMain->setCurrentWidget(tsMessages);
    }
}

// Called from the event processing inside Run, so Execute is still waiting further up the call
// stack and does the tidying when Run ends. Without a running script the call does nothing.
void TfrmQueryAnalyzer::CancelScript()
{
    if (FRunner && FRunner->Running())
        FRunner->Cancel();
}

// Execute is still on the call stack during a run and uses the form's members afterwards, so the
// form must outlive the run. The user is told to cancel first, and the answer is false until the
// runner has stopped.
bool TfrmQueryAnalyzer::FormCloseQuery()
{
    if (!FRunner || !FRunner->Running())
        return true;
    ShowWarning(QStringLiteral("Scriptet kjører fortsatt. Trykk «Avbryt» og lukk vinduet når det har stoppet."));
    return false;
}

void TfrmQueryAnalyzer::NewScript()
{
    // The question comes up for any text that is not blank, whether typed, opened from a file or
    // inserted as a suggestion, since changes are not tracked. A no leaves both script and result
    // alone.
    if (!memQuery->toPlainText().trimmed().isEmpty() &&
        !Confirm(QStringLiteral("Spørringen på skjermen er ikke lagret. Vil du fortsette ?"), TModalResult::mrNo))
        return;
    memQuery->clear();
    CloseQuery();
    memQuery->setFocus();
}

void TfrmQueryAnalyzer::OpenScript()
{
    // ChooseScriptFile, when set, stands in for the file dialog. Either way an empty name means
    // that nothing was chosen, and the script stays as it is.
    const QString file = ChooseScriptFile ? ChooseScriptFile()
                                          : QFileDialog::getOpenFileName(this, QStringLiteral("Åpne SQL Script"), QString(),
                                                                         QStringLiteral("SQL-skript (*.sql)"));
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å åpne filen %1").arg(file));
    // The file is read as UTF-8; bytes that are not valid UTF-8 show up as replacement characters.
    // The result of the previous script stays on screen.
    memQuery->setPlainText(QString::fromUtf8(f.readAll()));
}

// Replaces the whole script, not just the selection. The article suggestion becomes four lines:
// the select, its join, the WHERE line and ORDER BY VA_ID; the order suggestion has no join and
// gets three. Because 1=1 is always true, the statement runs as it stands and further criteria can
// be added with AND.
void TfrmQueryAnalyzer::InsertSuggestion(const QString& table, const QString& join, const QString& orderBy)
{
    QStringList lines{table};
    if (!join.isEmpty())
        lines << join;
    lines << QStringLiteral("    WHERE 1=1 /* Endre kriterier her */") << QStringLiteral("ORDER BY %1").arg(orderBy);
    memQuery->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TfrmQueryAnalyzer::SuggestedFileName() const
{
    return TQueryRunner::SuggestedFileName(memQuery->toPlainText());
}

void TfrmQueryAnalyzer::ShowResult(const TQueryResult& result)
{
    // A script without a result set leaves the grid empty, as CloseQuery left it.
    if (!result.HasResultSet)
        return;
    // A fresh memory dataset with one field per column of the result, in its order.
    delete memResult;
    memResult = new TDataSet(this, QStringLiteral("memResult"));
    for (const QString& column : result.Columns)
        memResult->DeclareField(column);
    memResult->Open();
    for (const QVector<QVariant>& row : result.Rows) {
        // Values are placed by position, so each row must follow the column order in which the
        // fields were declared above.
        memResult->Append();
        for (int c = 0; c < row.size(); ++c)
            memResult->Fields().at(c)->SetValue(row.at(c));
        memResult->Post();
    }
    // Appending leaves the dataset at the last row, so it is moved back before the grid is
    // attached. Attaching after the fill also spares the view from following each row.
    memResult->First();
    dbgResView->SetDataSet(memResult);
    // Article numbers are text, leading zeros and all; other numbers are right-aligned.
    for (int c = 0; c < result.Columns.size(); ++c) {
        // Kinds runs parallel to Columns: entry c describes column c.
        const TQueryColumnKind kind = result.Kinds.at(c);
        const bool number = kind == TQueryColumnKind::Integer || kind == TQueryColumnKind::Decimal ||
                            kind == TQueryColumnKind::Float;
        // A numeric OR_ID is right-aligned, while a column with VA_ anywhere in its name, in upper
        // or lower case, keeps its alignment even if the server returns a number. Columns that the
        // view does not know are skipped.
        if (TGridColumn* column = dbgResView->ColumnByFieldName(result.Columns.at(c)))
            if (number && !result.Columns.at(c).contains(QLatin1String("VA_"), Qt::CaseInsensitive))
            {
                column->Alignment = Qt::AlignRight | Qt::AlignVCenter;
                dbgResView->ColumnChanged(column);
            }
    }
    sbRows->setText(QStringLiteral("%1 rader").arg(result.Rows.size()));
}

void TfrmQueryAnalyzer::SaveResult()
{
    // CloseQuery closes the dataset at the start of each run, so this also catches a failed script
    // and one that returned no result set, not just a window where nothing has been run.
    if (!memResult->Active())
        throw Exception(QStringLiteral("Det er ikke noe resultat å lagre."));
    std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>(this));
    // The suggested name comes from the script text as it is now, which may have been edited since
    // the result was fetched.
    dialog->Execute(cxGrid1, SuggestedFileName());
}
