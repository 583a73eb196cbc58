#include "vareimport.h"
#include "vareimportrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/shellservice.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;
namespace shell = ostrel::shell;

namespace {
// The preview shows the start of a large file.
constexpr int kPreviewRows = 200;

template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void FillGrid(QTableWidget* grid, const QStringList& headers, const QList<QStringList>& rows, int limit)
{
    grid->clear();
    grid->setColumnCount(int(headers.size()));
    grid->setHorizontalHeaderLabels(headers);
    const int count = std::min(int(rows.size()), limit);
    grid->setRowCount(count);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < headers.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
}
} // namespace

TVareimportForm::TVareimportForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("VareimportForm"));
    setWindowTitle(QStringLiteral("Import av varer"));
    auto* layout = new QVBoxLayout(this);
    pcMain = Named(new QStackedWidget(this), "pcMain");
    layout->addWidget(pcMain);

    tsMain = Named(new QWidget(pcMain), "tsMain");
    auto* main = new QVBoxLayout(tsMain);
    auto* top = new QHBoxLayout;
    auto* explanation = Named(new QLabel(tsMain), "lblForklaring");
    explanation->setWordWrap(true);
    explanation->setText(QStringLiteral("Denne rutinen oppretter nye varer og endrer eksisterende.\n\n"
                                        "Filen leses på denne maskinen og må ha standard format, tabulator (ASCII 9) "
                                        "separert, med følgende felter som vist til høyre."));
    top->addWidget(explanation, 1);
    lstFelter = Named(new QListWidget(tsMain), "lstFelter");
    for (const shell::TVareImportField& f : shell::VareImportFields())
        lstFelter->addItem(QString::fromUtf8(f.Title));
    top->addWidget(lstFelter, 1);
    main->addLayout(top);

    auto* fileRow = new QHBoxLayout;
    btnVelgFil = Named(new QPushButton(QStringLiteral("&Velg fil..."), tsMain), "btnVelgFil");
    fileRow->addWidget(btnVelgFil);
    fileRow->addWidget(new QLabel(QStringLiteral("Valgt fil:"), tsMain));
    edValgtFil = Named(new QLineEdit(tsMain), "edValgtFil");
    edValgtFil->setReadOnly(true);
    fileRow->addWidget(edValgtFil, 1);
    cbOverskrift = Named(new QCheckBox(QStringLiteral("Filen har overskriftsrad"), tsMain), "cbOverskrift");
    cbOverskrift->setChecked(true);
    fileRow->addWidget(cbOverskrift);
    main->addLayout(fileRow);

    main->addWidget(new QLabel(QStringLiteral("Eksempel data: "), tsMain));
    grdEksempel = Named(new QTableWidget(tsMain), "grdEksempel");
    grdEksempel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEksempel->setToolTip(QStringLiteral("Data forhåndsvises her når du har valgt en fil."));
    main->addWidget(grdEksempel, 2);
    grdResultat = Named(new QTableWidget(tsMain), "grdResultat");
    grdResultat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResultat->hide();
    main->addWidget(grdResultat, 2);
    pbImport = Named(new QProgressBar(tsMain), "pbImport");
    pbImport->setRange(0, 100);
    pbImport->hide();
    main->addWidget(pbImport);

    auto* buttons = new QHBoxLayout;
    btnCustomize = Named(new QPushButton(QStringLiteral("Tilpass..."), tsMain), "btnCustomize");
    btnCustomize->setEnabled(false); // the main window enables it for administrators
    buttons->addWidget(btnCustomize);
    buttons->addStretch(1);
    btnStart = Named(new QPushButton(QStringLiteral("Start oppdatering"), tsMain), "btnStart");
    btnStart->setEnabled(false);
    buttons->addWidget(btnStart);
    btnAvbryt = Named(new QPushButton(QStringLiteral("Avbryt"), tsMain), "btnAvbryt");
    buttons->addWidget(btnAvbryt);
    main->addLayout(buttons);
    pcMain->addWidget(tsMain);

    tsTilpass = Named(new QWidget(pcMain), "tsTilpass");
    auto* custom = new QVBoxLayout(tsTilpass);
    custom->addWidget(new QLabel(QStringLiteral("Tilpass prosedyre"), tsTilpass));
    memProsedyre = Named(new QPlainTextEdit(tsTilpass), "memProsedyre");
    memProsedyre->setReadOnly(true);
    memProsedyre->setLineWrapMode(QPlainTextEdit::NoWrap);
    custom->addWidget(memProsedyre, 1);
    btnTilbake = Named(new QPushButton(QStringLiteral("Tilbake"), tsTilpass), "btnTilbake");
    custom->addWidget(btnTilbake, 0, Qt::AlignRight);
    pcMain->addWidget(tsTilpass);

    qryProcedure =
        BuildDataSet(this, {.Name = QStringLiteral("qryProcedure"),
                            .SQL = QStringLiteral("select pg_get_functiondef(to_regprocedure('ImporterVarer(text)')) as Tekst")});

    connect(btnVelgFil, &QPushButton::clicked, this, Guarded([this] { VelgFil(); }));
    connect(cbOverskrift, &QCheckBox::toggled, this, Guarded([this] { LoadPreview(); }));
    connect(btnStart, &QPushButton::clicked, this, Guarded([this] { Start(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, Guarded([this] { Avbryt(); }));
    connect(btnCustomize, &QPushButton::clicked, this, Guarded([this] { Tilpass(); }));
    connect(btnTilbake, &QPushButton::clicked, this, [this] { pcMain->setCurrentWidget(tsMain); });
    resize(900, 600);
}

void TVareimportForm::VelgFil()
{
    const std::optional<QString> fileName = ostrel::ui::Shell().OpenFileName(
        this, QStringLiteral("Velg filen som skal importeres"), QStringLiteral("Tekst filer (*.txt *.TXT);;Alle filer (*)"));
    edValgtFil->setText(fileName.value_or(QString()));
    LoadPreview();
}

void TVareimportForm::LoadPreview()
{
    FRows.clear();
    grdEksempel->clear();
    grdEksempel->setRowCount(0);
    btnStart->setEnabled(false);
    if (edValgtFil->text().isEmpty())
        return;
    const shell::TVareImportFile file =
        shell::ParseVareImportLines(shell::ReadTextFileLines(edValgtFil->text()), cbOverskrift->isChecked());
    if (!file.Error.isEmpty())
        throw Exception(file.Error);
    if (file.Rows.isEmpty())
        throw Exception(QStringLiteral("Filen har ingen varer."));
    FRows = file.Rows;
    QStringList headers;
    for (const shell::TVareImportField& f : shell::VareImportFields())
        headers << QString::fromLatin1(f.Column);
    FillGrid(grdEksempel, headers, FRows, kPreviewRows);
    btnStart->setEnabled(true);
}

void TVareimportForm::Start()
{
    FImporting = true;
    FCancelled = false;
    btnStart->setEnabled(false);
    btnVelgFil->setEnabled(false);
    pbImport->setValue(0);
    pbImport->show();
    const auto done = qScopeGuard([this] {
        FImporting = false;
        btnVelgFil->setEnabled(true);
        pbImport->hide();
    });
    const shell::TVareImportResult result =
        shell::RunVareImport(ostrel::db::kMainConnection, FRows, [this](int staged, int total) {
            pbImport->setValue(staged * 100 / total);
            QCoreApplication::processEvents();
            return !FCancelled;
        });
    if (result.Cancelled) {
        btnStart->setEnabled(true);
        throw Exception(QStringLiteral("Import avbrutt av bruker"));
    }
    FillGrid(grdResultat, {QStringLiteral("Varenr"), QStringLiteral("Varenavn"), QStringLiteral("Status")}, result.Rows,
             int(result.Rows.size()));
    grdResultat->horizontalHeader()->setStretchLastSection(true);
    grdEksempel->hide();
    grdResultat->show();
    btnAvbryt->setText(QStringLiteral("Lukk"));
}

void TVareimportForm::Avbryt()
{
    if (!FImporting) {
        if (IsModal())
            SetModalResult(TModalResult::mrCancel);
        else
            close();
        return;
    }
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du avbryte importen?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) == TModalResult::mrYes)
        FCancelled = true;
}

void TVareimportForm::Tilpass()
{
    qryProcedure->Close();
    qryProcedure->Open();
    const QString text = qryProcedure->FieldByName(QStringLiteral("Tekst"))->AsString();
    qryProcedure->Close();
    if (text.isEmpty())
        throw Exception(QStringLiteral("Funksjonen ImporterVarer finnes ikke i databasen."));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << line.trimmed();
    memProsedyre->setPlainText(lines.join(QLatin1Char('\n')));
    pcMain->setCurrentWidget(tsTilpass);
}
