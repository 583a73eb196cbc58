#include "queryanalyzer.h"

#include "queryanalyzerrules.h"

#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"

#include <QAbstractTableModel>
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
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::shell;
using ostrel::ui::Guarded;

namespace {

// The rows of one result, read-only; numbers right-aligned.
class TQueryResultModel : public QAbstractTableModel {
public:
    explicit TQueryResultModel(TQueryResult result, QObject* parent) : QAbstractTableModel(parent), FResult(std::move(result)) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(FResult.Rows.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(FResult.Columns.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const TQueryColumnKind kind = FResult.Kinds.at(index.column());
        // Article numbers are text, leading zeros and all.
        const bool number = kind == TQueryColumnKind::Integer || kind == TQueryColumnKind::Decimal ||
                            kind == TQueryColumnKind::Float;
        if (role == Qt::DisplayRole)
            return FResult.Rows.at(size_t(index.row())).at(index.column());
        if (role == Qt::TextAlignmentRole && number &&
            !FResult.Columns.at(index.column()).contains(QLatin1String("VA_"), Qt::CaseInsensitive))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
            return FResult.Columns.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    TQueryResult FResult;
};

} // namespace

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
    dbgResView = new QTableView(tsResults);
    dbgResView->setObjectName(QStringLiteral("dbgResView"));
    dbgResView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results->addWidget(dbgResView);
    actiSaveToFile = new QAction(QStringLiteral("Lagre/vise resultat i f.eks. Excel..."), this);
    actiSaveToFile->setObjectName(QStringLiteral("actiSaveToFile"));
    actiSaveToFile->setEnabled(false); // the result export dialog is not built yet
    dbgResView->setContextMenuPolicy(Qt::ActionsContextMenu);
    dbgResView->addAction(actiSaveToFile);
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
    connect(cbUpdateOK, &QCheckBox::toggled, this, [this](bool on) {
        cbUpdateOnly->setVisible(on);
        if (!on)
            cbUpdateOnly->setChecked(false);
    });
    connect(memMessages, &QPlainTextEdit::textChanged, this, [this] {
        pcMain->tabBar()->setTabTextColor(1, memMessages->toPlainText().isEmpty() ? QColor() : QColor(Qt::red));
    });
}

TfrmQueryAnalyzer::~TfrmQueryAnalyzer() = default;

void TfrmQueryAnalyzer::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    FormPrimaryId.clear();
    cbUpdateOK->setVisible(dmDataModul && dmDataModul->IsOstrelAdmin());
}

void TfrmQueryAnalyzer::CloseQuery()
{
    dbgResView->setModel(nullptr);
    delete FModel;
    FModel = nullptr;
    sbRows->clear();
    memMessages->clear();
    pcMain->setCurrentWidget(tsResults);
}

void TfrmQueryAnalyzer::Execute()
{
    if (memQuery->toPlainText().trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må først skrive et script"));
    CloseQuery();
    if (!FRunner) {
        FRunner = std::make_unique<TQueryRunner>(ostrel::db::kSecondConnection);
        FRunner->Idle = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    }
    dmDataModul->SecondConnection();
    TQueryOptions options;
    options.AllowChanges = cbUpdateOK->isVisible() && cbUpdateOK->isChecked();
    options.UpdateOnly = options.AllowChanges && cbUpdateOnly->isChecked();
    options.TimeoutSeconds = TimeoutSeconds;
    actiExecute->setEnabled(false);
    try {
        TQueryResult result = FRunner->Run(memQuery->toPlainText(), options);
        actiExecute->setEnabled(true);
        const int rows = int(result.Rows.size());
        const bool hasRows = result.HasResultSet;
        FModel = new TQueryResultModel(std::move(result), this);
        dbgResView->setModel(FModel);
        if (hasRows)
            sbRows->setText(QStringLiteral("%1 rader").arg(rows));
        pcMain->setCurrentWidget(tsResults);
    } catch (const Exception&) {
        actiExecute->setEnabled(true);
        memMessages->setPlainText(FRunner->LastMessages().join(QLatin1Char('\n')));
        pcMain->setCurrentWidget(tsMessages);
    }
}

void TfrmQueryAnalyzer::NewScript()
{
    if (!memQuery->toPlainText().trimmed().isEmpty() &&
        !Confirm(QStringLiteral("Spørringen på skjermen er ikke lagret. Vil du fortsette ?"), TModalResult::mrNo))
        return;
    memQuery->clear();
    CloseQuery();
    memQuery->setFocus();
}

void TfrmQueryAnalyzer::OpenScript()
{
    const QString file = ChooseScriptFile ? ChooseScriptFile()
                                          : QFileDialog::getOpenFileName(this, QStringLiteral("Åpne SQL Script"), QString(),
                                                                         QStringLiteral("Query Files (*.sql)"));
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å åpne filen %1").arg(file));
    memQuery->setPlainText(QString::fromUtf8(f.readAll()));
}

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
