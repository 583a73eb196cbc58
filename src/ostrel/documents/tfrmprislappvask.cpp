// The wash-label page of the article price-label window: a PDF form template from the
// template folder filled with the article's wash-label texts, written to the document folder,
// shown and printed.
#include "tfrmprislapp.h"

#include "pdfview.h"
#include "prislappvarerules.h"

#include "core/datamodul.h"
#include "core/exception.h"
#include "core/pdfform.h"
#include "core/report/reportpreview.h"
#include "core/ui/eventguard.h"
#include "core/ui/shellservice.h"
#include "core/utilities.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

using namespace ostrel::documents;

namespace {

// Gives an empty text when there is no data module, so callers need just one test for a folder
// that is not set up.
QString Setting(const char* name)
{
    return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(name)).toString() : QString();
}

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// With four symbols the first sits higher and the fifth further left on the label: in page
// units, y upwards.
constexpr double kFourSymbolsRaise = 10;
// Kept as a positive distance; ShowWashLabel negates it to move the field left.
constexpr double kFourSymbolsLeft = 3;

} // namespace

// Called by the constructor. ShowFile and LoadWashLabelTemplates use the widgets made here, so the
// page must be built before the first Execute.
void TfrmPrislapp::BuildWashLabelTab(QWidget* page)
{
    auto* form = new QFormLayout(page);
    cbVaskemal = Named(new QComboBox(page), "cbVaskemal");
    form->addRow(QStringLiteral("Lag vaskelapp fra mal"), cbVaskemal);
    auto* name = new QWidget(page);
    auto* nameRow = new QHBoxLayout(name);
    nameRow->setContentsMargins(0, 0, 0, 0);
    edVaskeVarenavn = Named(new QLineEdit(name), "edVaskeVarenavn");
    nameRow->addWidget(edVaskeVarenavn, 1);
    nameRow->addWidget(new QLabel(QStringLiteral("(Ved bruk av standard)"), name));
    form->addRow(QStringLiteral("Varenavn:"), name);
    edVaskeBeskrivelse = Named(new QLineEdit(page), "edVaskeBeskrivelse");
    edVaskeBeskrivelse->setMaxLength(100);
    form->addRow(QStringLiteral("Beskrivelse:"), edVaskeBeskrivelse);
    // Does not change any text; it makes ShowWashLabel shift two symbol fields of the template.
    chkFireSymbol = Named(new QCheckBox(page), "chkFireSymbol");
    form->addRow(QStringLiteral("4 Symbol:"), chkFireSymbol);
    auto* buttons = new QHBoxLayout;
    btnVisVaskelapp = Named(new QPushButton(QStringLiteral("Vis vaskelapp"), page), "btnVisVaskelapp");
    btnLagreVaskelapp = Named(new QPushButton(QStringLiteral("Lagre vaskelapp"), page), "btnLagreVaskelapp");
    buttons->addWidget(btnVisVaskelapp);
    buttons->addWidget(btnLagreVaskelapp);
    form->addRow(buttons);
    edVaskePlassering = Named(new QLineEdit(page), "edVaskePlassering");
    edVaskePlassering->setReadOnly(true);
    edVaskePlassering->setContextMenuPolicy(Qt::ActionsContextMenu);
    actApneVaskeKatalog = Named(new QAction(QStringLiteral("Åpne katalog.."), edVaskePlassering), "actApneVaskeKatalog");
    edVaskePlassering->addAction(actApneVaskeKatalog);
    form->addRow(QStringLiteral("Plassering:"), edVaskePlassering);

    connect(btnVisVaskelapp, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { ShowWashLabel(); }));
    connect(btnLagreVaskelapp, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { PrintWashLabel(); }));
    connect(actApneVaskeKatalog, &QAction::triggered, this, ostrel::ui::Guarded([this] { OpenFolderOf(edVaskePlassering->text()); }));
}

void TfrmPrislapp::LoadWashLabelTemplates()
{
    // Listed anew on every Execute, so a reused window does not repeat the names.
    const QString chosen = cbVaskemal->currentText();
    // The choice is remembered by its text, because a template added or removed in the folder
    // would shift the positions.
    cbVaskemal->clear();
    cbVaskemal->addItems(WashLabelTemplates(Setting("In_DokumentmalSti")));
    // A remembered name found at index 2 gives 2, and one that is gone gives -1, raised to 0. With
    // nothing remembered, the first template is taken, or -1 if the folder yields none.
    cbVaskemal->setCurrentIndex(chosen.isEmpty() ? (cbVaskemal->count() ? 0 : -1) : std::max(0, cbVaskemal->findText(chosen)));
}

// Looks under the same root setting as the price files. ShowWashLabel writes to WashLabelFile
// instead, so filling a template does not change the stored label.
QString TfrmPrislapp::StoredWashLabel() const
{
    return StoredWashLabelFile(Setting("In_PrislappSti"), FVaID);
}

// One fixed name for every article, so each filled label replaces the one before. A folder setting
// of blanks counts as not set and gives an empty path.
QString TfrmPrislapp::WashLabelFile() const
{
    const QString folder = Setting("In_DokumentSti").trimmed();
    return folder.isEmpty() ? QString() : IncludeTrailingSeparator(folder, true) + QStringLiteral("Temp_mal.pdf");
}

void TfrmPrislapp::ShowWashLabel()
{
    try {
        const QString templateFile = WashLabelTemplateFile(Setting("In_DokumentmalSti"), cbVaskemal->currentText());
        if (templateFile.isEmpty())
            throw Exception(QStringLiteral("Velg en mal for vaskelappen."));
        const QString target = WashLabelFile();
        if (target.isEmpty())
            throw Exception(QStringLiteral("Dokumentmappen er ikke satt i innstillingene."));
        ostrel::pdf::TPdfForm form;
        form.Open(templateFile);
        const QString description = edVaskeBeskrivelse->text();
        // Templates may lack either field, so each is checked before it is set. An empty
        // description leaves the template's own text in place, whereas the name below is written
        // even when empty.
        if (!description.isEmpty() && form.HasField(QStringLiteral("description1")))
            form.SetFieldValue(QStringLiteral("description1"), description);
        if (form.HasField(QStringLiteral("name1")))
            form.SetFieldValue(QStringLiteral("name1"), edVaskeVarenavn->text());
        if (chkFireSymbol->isChecked()) {
            // The offsets are relative to the template's positions: a wash1 field at y 700 moves
            // to 710, and a wash5 field at x 200 moves to 197.
            form.MoveField(QStringLiteral("wash1"), 0, kFourSymbolsRaise);
            form.MoveField(QStringLiteral("wash5"), -kFourSymbolsLeft, 0);
        }
        // The target has a fixed name, so the viewer may still be showing the previous label from
        // that very file; it is released before being overwritten.
        if (pdfViewer->FileName() == target)
            pdfViewer->Clear();
        form.SaveAs(target);
        // Whatever else was shown goes too, so an older document does not stay in view if the new
        // one cannot be loaded.
        pdfViewer->Clear();
        if (!pdfViewer->Load(target))
            ostrel::ui::Shell().OpenDocument(target);
        actApneVaskeKatalog->setEnabled(true);
        edVaskePlassering->setText(QFileInfo(target).path());
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(e);
    }
}

// Prints the document in the viewer, not the chosen template, so changes made in the fields reach
// the paper only after ShowWashLabel has run again.
void TfrmPrislapp::PrintWashLabel()
{
    try {
        if (pdfViewer->FileName().isEmpty())
            throw Exception(QStringLiteral("Ingen vaskelapp vises."));
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QFileInfo(pdfViewer->FileName()).fileName());
        // A false answer from the printer setup ends the method quietly, without an error message
        // and before anything is printed.
        if (!ostrel::report::PrinterSetup()(printer, this))
            return;
        if (!pdfViewer->Print(printer))
            throw Exception(QStringLiteral("Klarte ikke å skrive ut %1.").arg(pdfViewer->FileName()));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ReportError(e);
    }
}
