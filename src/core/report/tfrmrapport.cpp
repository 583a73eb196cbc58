#include "core/report/tfrmrapport.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/report/reportdocument.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The name with its extension (if any) replaced by ".pdf".
QString PdfName(const QString& fileName)
{
    const QFileInfo info(fileName);
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

} // namespace

TfrmRapport::TfrmRapport(QWidget* owner, const QString& category) : TfrmGenericForm(owner), DefaultKategori(category.trimmed())
{
    setObjectName(QStringLiteral("frmRapport"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Rapporter"));
    resize(520, 560);

    qryRapportListe = BuildDataSet(this, {.Name = QStringLiteral("qryRapportListe"),
                                          .SQL = QStringLiteral("select Ra_Kategori::text as Ra_Kategori, Ra_Navn::text as Ra_Navn\n"
                                                                "  from Rapport\n"
                                                                " where Ra_Kategori = :Kategori or :Alle = 1\n"
                                                                " order by Ra_Kategori, Ra_Navn")});

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcRapport"));
    tsRunReport = new QWidget(pages);
    tsRunReport->setObjectName(QStringLiteral("tsRunReport"));
    pages->addTab(tsRunReport, QStringLiteral("Kjør rapport"));
    FListLayout = new QVBoxLayout(tsRunReport);
    dbgFormular = new TGrid(tsRunReport, QStringLiteral("dbgFormular"));
    viewFormular = dbgFormular->AddView(QStringLiteral("viewFormular"));
    viewFormular->SetDataSet(qryRapportListe);
    viewFormular->AddColumns({{"Ra_Navn", "Rapport"}});
    FListLayout->addWidget(dbgFormular, 1);
    cbPreview = new QCheckBox(QStringLiteral("Forhåndsvisning på skjerm"), tsRunReport);
    cbPreview->setObjectName(QStringLiteral("cbPreview"));
    cbPreview->setChecked(true);
    FListLayout->addWidget(cbPreview);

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
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);

    connect(btnStartRapport, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { RunReport(); }));
    connect(btnLukk, &QPushButton::clicked, this, [this] {
        if (IsModal())
            SetModalResult(TModalResult::mrOk);
        else
            close();
    });

    if (!DefaultKategori.isEmpty())
        FRunner.SetCategories({DefaultKategori});
    qryRapportListe->ParamByName(QStringLiteral("Kategori")).SetValue(DefaultKategori);
    qryRapportListe->ParamByName(QStringLiteral("Alle")).SetValue(DefaultKategori.isEmpty() ? 1 : 0);
    qryRapportListe->Open();
}

TfrmRapport::~TfrmRapport() = default;

QString TfrmRapport::CurrentReportName() const
{
    if (!qryRapportListe->Active() || qryRapportListe->IsEmpty())
        return QString();
    return qryRapportListe->FieldByName(QStringLiteral("Ra_Navn"))->AsString().trimmed();
}

bool TfrmRapport::LocateReport(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !qryRapportListe->Active())
        return false;
    const int keep = qryRapportListe->RecNo();
    for (qryRapportListe->First(); !qryRapportListe->Eof(); qryRapportListe->Next())
        if (qryRapportListe->FieldByName(QStringLiteral("Ra_Navn"))->AsString().trimmed() == trimmed)
            return true;
    if (keep > 0)
        qryRapportListe->SetRecNo(keep);
    return false;
}

void TfrmRapport::SetDatabaseOwner(QObject* owner)
{
    FRunner.SetDataOwner(owner);
}

void TfrmRapport::SetParamValue(const QString& name, const QVariant& value)
{
    FRunner.SetParamValue(name, value);
}

void TfrmRapport::LocateAndRunReport(const QString& name)
{
    if (!LocateReport(name))
        throw Exception(QStringLiteral("Finner ikke rapporten %1").arg(name));
    RunReport();
}

void TfrmRapport::RunReport()
{
    const QString name = CurrentReportName();
    if (name.isEmpty())
        throw Exception(QStringLiteral("Du må velge en rapport først"));
    // The preview opens over this window when it shows, else over the window that placed the list.
    FRunner.SetParentWidget(isVisible() || !parentWidget() ? this : parentWidget()->window());
    FRunner.SetPreview(cbPreview->isChecked());
    FRunner.SetBeforePrint(BeforePrint);
    ostrel::report::TReportDocument doc = FRunner.PrepareReport(name);
    if (!PdfFileNameToCreate.trimmed().isEmpty()) {
        const QString target = PdfName(PdfFileNameToCreate.trimmed());
        PdfFileNameToCreate.clear();
        try {
            doc.SaveToPdf(target);
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("En feil oppstod ved eksport av dokument: %1").arg(e.Message()));
        }
        PdfFileNameToCreate = target;
    }
    FRunner.ShowOrPrint(std::move(doc), name);
    if (dmDataModul)
        dmDataModul->LogToErrorLog(QStringLiteral("Rapport kjørt: %1").arg(name).left(255).trimmed(),
                                   dmDataModul->TerminalServerClientName());
}

void TfrmRapport::TakeBackList()
{
    if (dbgFormular->parentWidget() == tsRunReport)
        return;
    dbgFormular->setParent(tsRunReport);
    FListLayout->insertWidget(0, dbgFormular, 1);
    dbgFormular->show();
}
