/*
 * Lets the user choose a report by name and runs it for one campaign, on screen or on a printer.
 * Execute keeps the campaign id, shows the dialog and calls SkrivUt only after OK. SkrivUt then
 * loads and parses the layout, passes the id to the report engine, prepares the document and hands
 * it to the preview or the printer.
 */
#include "tfrmetikettutskrift.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/statements.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportpreview.h"
#include "core/report/reportstore.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The list is not limited to label reports; every row of Rapport is offered. The name is also what
// the layout is later loaded by.
const TStatement kRapporter{{.Name = "TfrmEtikettUtskrift.Rapporter", .SQL = "select Ra_Navn from Rapport order by Ra_Navn"}};

} // namespace

TfrmEtikettUtskrift::TfrmEtikettUtskrift(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmEtikettUtskrift"));
    setWindowTitle(QStringLiteral("Utskrift av etiketter"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Velg en rapport (etikettrapport):"), this));
    cbRapport = new QComboBox(this);
    cbRapport->setObjectName(QStringLiteral("cbRapport"));
    // The names are read once, when the dialog is built, so a report added afterwards appears only
    // in a new dialog.
    const auto rows = kRapporter.Open();
    for (rows->First(); !rows->Eof(); rows->Next())
        cbRapport->addItem(rows->Fields().at(0)->AsString());
    layout->addWidget(cbRapport);
    cbVisPaaSkjerm = new QCheckBox(QStringLiteral("Vis på skjerm"), this);
    cbVisPaaSkjerm->setObjectName(QStringLiteral("cbVisPaaSkjerm"));
    layout->addWidget(cbVisPaaSkjerm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    // OK only closes the dialog. The printing starts in Execute after ShowModal has returned, so
    // an error in the layout is shown when this dialog is already closed.
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

TModalResult TfrmEtikettUtskrift::Execute(int Ka_ID)
{
    FKa_ID = Ka_ID;
    const TModalResult result = ShowModal();
    // The result tells how the dialog was closed, not whether paper came out: it is mrOk also when
    // the user then declines the printer.
    if (result == TModalResult::mrOk)
        SkrivUt();
    return result;
}

void TfrmEtikettUtskrift::SkrivUt()
{
    const QString name = cbRapport->currentText();
    ostrel::report::TReportLayout layout;
    // Loading and parsing share one handler, so a missing report and a faulty layout give the same
    // message with different details.
    try {
        layout = ostrel::report::ParseLayout(ostrel::report::LoadRapport(name));
    } catch (const std::exception& e) {
        // The cause (the report missing, or the line of the layout that is wrong) stays: in the
        // log, and behind the box's details for whoever has to mend the layout.
        const QString text = QStringLiteral("Klarte ikke å laste formularet %1").arg(name);
        Logger().LogError(e, QStringLiteral("Klarte ikke å laste formularet {Report}: {Cause}"), {name, ExceptionLogText(e)});
        ShowError(QStringLiteral("Følgende er feil:"), text, ExceptionMessage(e));
        Abort();
    }
    ostrel::report::TReportEngine engine(std::move(layout));
    // The campaign has to be set before Prepare, which builds the document from the parameters.
    engine.SetParamValue(QStringLiteral("Ka_ID"), FKa_ID);
    engine.SetTitle(name);
    ostrel::report::TReportDocument doc = engine.Prepare();
    if (cbVisPaaSkjerm->isChecked()) {
        TfrmReportPreview preview(std::move(doc), this);
        preview.setWindowTitle(name);
        preview.FormCreate();
        // The zero timer fires once an event loop runs, here the one inside ShowModal, so the page
        // is fitted to a window that is being shown. With the preview as context object the call
        // is dropped if the preview is gone.
        QTimer::singleShot(0, &preview, [&preview] { preview.FitPage(); });
        preview.ShowModal();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(name);
    // The printer function may adjust the printer before the document is sent; when it answers
    // false nothing is printed.
    if (ostrel::report::DefaultPrinter()(printer, this))
        doc.Print(printer);
}
