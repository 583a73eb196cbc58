// The order print dialog's labels and lists beside its documents: "Ta med etiketter" on the
// packing-slip panel (the label printer model and the printer, kept per job, which the model
// prints each order's labels on before its packing slip), "Skriv ut prislapper" after the
// packing slips, the batch picking list after the picking lists, and the shipping service's
// label printer of every job.
#include "tordreutskriftform.h"

#include "cargonizer.h"
#include "tfrmcargonizerprinterselectdlg.h"

#include "dxprint.h"
#include "ordreutskriftwidgets.h"
#include "tfrmprintjob.h"
#include "tordreutskriftformrules.h"
#include "tprislappdlgform.h"
#include "tqrsamleplukklisteform.h"
#include "transportetiketter.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/windowsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::documents;

namespace {
// LoadWmsPrinters copies these rows into wms_Printers, which FillPrinterList offers when the model
// is lpmWms. The sort on Wpr_Id decides the preselection: the printer with the lowest id comes
// first and is chosen.
const TStatement kWmsPrinters{{.Name = "TOrdreUtskriftForm.LoadWmsPrinters",
                               .SQL = "select Wpr_Id, Wpr_Name from wms_Printer order by Wpr_Id"}};
} // namespace

// Fills four grid rows, row to row + 3, so a caller passing 5 goes on from row 9. The controls are
// children of pnlPakkseddel, which must exist by then.
void TOrdreUtskriftForm::BuildLabelControls(QGridLayout* g, int row)
{
    QWidget* owner = pnlPakkseddel;
    cbEtiketter = Named(new QCheckBox(QStringLiteral("Ta med etiketter"), owner), "cbEtiketter");
    lblPrinterModel = Named(new QLabel(QStringLiteral("Skrivertype:"), owner), "lblPrinterModel");
    cbPrinterModel = Named(new QComboBox(owner), "cbPrinterModel");
    // Filled before currentIndexChanged is connected, because adding to an empty combo box makes
    // item 0 current and would call FillPrinterList before cbPrinters exists. The item order must
    // match the lpm constants, which FillPrinterList compares with the index.
    cbPrinterModel->addItems(LabelPrinterModelNames());
    cbPrinters = Named(new QComboBox(owner), "cbPrinters");
    lblPrinterModel->setBuddy(cbPrinterModel);
    g->addWidget(cbEtiketter, row, 0, 1, 3);
    g->addWidget(lblPrinterModel, row + 1, 0);
    g->addWidget(cbPrinterModel, row + 1, 1, 1, 2);
    g->addWidget(cbPrinters, row + 2, 1, 1, 2);
    cbSkrivPrislapper = Named(new QCheckBox(QStringLiteral("Skriv ut prislapper"), owner), "cbSkrivPrislapper");
    g->addWidget(cbSkrivPrislapper, row + 3, 0, 1, 3);
    connect(cbEtiketter, &QCheckBox::toggled, this, ostrel::ui::Guarded([this] { UpdateLabelControls(); }));
    connect(cbPrinterModel, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this] { FillPrinterList(); }));
    // toggled fires on a change only, so the unchecked starting state has to be applied by hand to
    // hide the model and printer.
    UpdateLabelControls();
}

void TOrdreUtskriftForm::BuildCargonizerPrinter(QBoxLayout* layout)
{
    gbCargonizerPrinter = Named(new QGroupBox(QStringLiteral("Cargonizer etikettskriver"), this), "gbCargonizerPrinter");
    auto* row = new QHBoxLayout(gbCargonizerPrinter);
    beCargonizerPrinter = Named(new QLineEdit(gbCargonizerPrinter), "beCargonizerPrinter");
    beCargonizerPrinter->setReadOnly(true);
    row->addWidget(beCargonizerPrinter, 1);
    btnCargonizerPrinter = Named(new QToolButton(gbCargonizerPrinter), "btnCargonizerPrinter");
    btnCargonizerPrinter->setText(QStringLiteral("..."));
    row->addWidget(btnCargonizerPrinter);
    layout->addWidget(gbCargonizerPrinter);
    connect(btnCargonizerPrinter, &QToolButton::clicked, this, ostrel::ui::Guarded([this] { SelectCargonizerPrinter(); }));
}

// Changes only the dialog's own id and name; SaveCargonizerPrinter stores them. When no printer
// comes back, both keep their earlier values.
void TOrdreUtskriftForm::SelectCargonizerPrinter()
{
    TCargonizer client;
    std::unique_ptr<TfrmCargonizerPrinterSelectDlg> d(CreateForm<TfrmCargonizerPrinterSelectDlg>());
    const auto printer = d->SelectPrinter(client, beCargonizerPrinter->text());
    if (!printer)
        return;
    FCargonizerPrinterId = printer->Id();
    beCargonizerPrinter->setText(printer->Name());
}

// The group is shown only when the endpoint setting holds more than blanks. The stored printer is
// read even when the group is hidden, so that a later SaveCargonizerPrinter writes the same pair
// back instead of an empty one.
void TOrdreUtskriftForm::LoadCargonizerPrinter()
{
    const bool service = dmDataModul && !dmDataModul->SettingValue(QStringLiteral("In_Cargonizer_Endpoint")).toString().trimmed().isEmpty();
    gbCargonizerPrinter->setVisible(service);
    if (!dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    reg.beginGroup(QStringLiteral("Windows/TOrdreUtskriftForm"));
    const QVariant id = reg.value(QStringLiteral("CargonizerLabelPrinterId"));
    const QVariant name = reg.value(QStringLiteral("CargonizerLabelPrinterName"));
    // The settings object belongs to the data module and outlives this method. The group is closed
    // before the early return below, or later keys would be read and written under it.
    reg.endGroup();
    // Id and name count only as a pair; if either is missing, the field and the id stay as they
    // are.
    if (!id.isValid() || !name.isValid())
        return;
    bool ok = false;
    const int n = id.toInt(&ok);
    FCargonizerPrinterId = ok ? n : 0;
    beCargonizerPrinter->setText(name.toString());
}

void TOrdreUtskriftForm::SaveCargonizerPrinter()
{
    if (!dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    reg.beginGroup(QStringLiteral("Windows/TOrdreUtskriftForm"));
    reg.setValue(QStringLiteral("CargonizerLabelPrinterId"), FCargonizerPrinterId);
    reg.setValue(QStringLiteral("CargonizerLabelPrinterName"), beCargonizerPrinter->text());
    reg.endGroup();
}

// Only visibility changes. The hidden lists keep their choice, and LabelChoice still reports it
// beside Print.
void TOrdreUtskriftForm::UpdateLabelControls()
{
    const bool on = cbEtiketter->isChecked();
    lblPrinterModel->setVisible(on);
    cbPrinterModel->setVisible(on);
    cbPrinters->setVisible(on);
}

// Clearing first lets a repeated call replace the rows rather than double them. The combo box is
// not refreshed here, so this must run before FillPrinterList for lpmWms to have anything to show.
void TOrdreUtskriftForm::LoadWmsPrinters()
{
    wms_Printers.clear();
    const auto q = kWmsPrinters.Open();
    for (q->First(); !q->Eof(); q->Next())
        wms_Printers.append({q->FieldByName(QStringLiteral("Wpr_Id"))->AsInteger(),
                             q->FieldByName(QStringLiteral("Wpr_Name"))->AsString().trimmed()});
}

// Rebuilds the printer list for the chosen model. An index outside the three cases, such as -1 for
// no model, leaves the list empty, as does a missing data module for lpmBlaster and lpmZebra.
void TOrdreUtskriftForm::FillPrinterList()
{
    const QSignalBlocker block(cbPrinters);
    cbPrinters->clear();
    switch (cbPrinterModel->currentIndex()) {
    case lpmBlaster:
    case lpmZebra: {
        if (!dmDataModul)
            break;
        QSettings& reg = dmDataModul->OstrelRegistry();
        cbPrinters->addItems(LabelPrinterNames(reg));
        const int standard = cbPrinters->findText(DefaultLabelPrinterName(reg));
        // findText gives -1 for a default that is not listed. With printers A and B, default B
        // selects 1, default C falls back to 0, and an empty list gets -1.
        cbPrinters->setCurrentIndex(standard >= 0 ? standard : (cbPrinters->count() > 0 ? 0 : -1));
        break;
    }
    case lpmWms:
        // The id travels as item data, where LabelChoice picks it up as WmsPrinterId. Items of the
        // other models carry no data, so they give 0.
        for (const Twms_Printer& p : wms_Printers)
            cbPrinters->addItem(p.Name, p.Id);
        cbPrinters->setCurrentIndex(cbPrinters->count() > 0 ? 0 : -1);
        break;
    default:
        break;
    }
}

// The order matters: the model decides which printers are listed, and only then can the stored
// printer name be looked up.
void TOrdreUtskriftForm::LoadLabelSettings(QSettings& reg, int job)
{
    using namespace ostrel::ui;
    const int model = StoredInt(reg, QStringLiteral("cbPrinterModel")).value_or(0);
    cbPrinterModel->setCurrentIndex(model >= 0 && model < cbPrinterModel->count() ? model : 0);
    // Called directly because setCurrentIndex emits nothing when the stored model is already the
    // current one, and the list would then not be filled.
    FillPrinterList();
    const QString printer = reg.value(QStringLiteral("Printer")).toString();
    if (!printer.isEmpty()) {
        const int i = cbPrinters->findText(printer);
        // A stored printer that is no longer listed leaves the preselection made by
        // FillPrinterList.
        if (i >= 0)
            cbPrinters->setCurrentIndex(i);
    }
    // The label check box is loaded and saved for jobPakkseddel alone; the price-label box below
    // follows every job.
    if (job == jobPakkseddel)
        if (const auto labels = StoredBool(reg, QStringLiteral("cbEtiketter")))
            cbEtiketter->setChecked(*labels);
    if (const auto prices = StoredBool(reg, QStringLiteral("cbSkrivPrislapper")))
        cbSkrivPrislapper->setChecked(*prices);
}

void TOrdreUtskriftForm::SaveLabelSettings(QSettings& reg, int job)
{
    using namespace ostrel::ui;
    StoreValue(reg, QStringLiteral("cbPrinterModel"), cbPrinterModel->currentIndex());
    // An empty list does not overwrite the stored name, so the earlier printer can be found again
    // once it is listed.
    if (!cbPrinters->currentText().isEmpty())
        StoreValue(reg, QStringLiteral("Printer"), cbPrinters->currentText());
    if (job == jobPakkseddel)
        StoreValue(reg, QStringLiteral("cbEtiketter"), cbEtiketter->isChecked());
    StoreValue(reg, QStringLiteral("cbSkrivPrislapper"), cbSkrivPrislapper->isChecked());
}

TLabelChoice TOrdreUtskriftForm::LabelChoice() const
{
    TLabelChoice labels;
    labels.Print = cbEtiketter->isChecked();
    labels.PrinterModel = cbPrinterModel->currentIndex();
    labels.PrinterName = cbPrinters->currentText();
    // With no printer selected, WmsPrinterId keeps the default of TLabelChoice.
    if (cbPrinters->currentIndex() >= 0)
        labels.WmsPrinterId = cbPrinters->currentData().toInt();
    return labels;
}

// Works the price-label dialog through its own controls: the first page orders the labels, the
// second prints them. The Exit handlers are called by hand because setText does not move the focus
// out of a field.
void TOrdreUtskriftForm::PrintPrislapper()
{
    std::unique_ptr<TPrislappDlgForm> d(CreateForm<TPrislappDlgForm>());
    d->FraLager = -1;
    if (dmDataModul)
        d->SetPriskategori(dmDataModul->SettingValue(QStringLiteral("In_VeilPris_Pi_Id")).toInt());
    d->pcPrislapp->setCurrentIndex(0);
    // Ordered from the packing slips' choice; printed by the number the labels were ordered under.
    QLineEdit* printBy = d->UtvalgNummerEdit;
    QString number = psOrdrenummerEdit->text().trimmed();
    if (rbPakkseddelKundenummer->isChecked()) {
        d->rbKundenummer->setChecked(true);
        d->KundenummerEdit->setText(psKundenummerEdit->text().trimmed());
        d->FraLager = Key(lcPakkseddelEnKunde_Lager);
        d->KundenummerEditExit();
        // Customer labels are picked by UtvalgKundeEdit; order and invoice numbers both go through
        // UtvalgNummerEdit.
        printBy = d->UtvalgKundeEdit;
        number = psKundenummerEdit->text().trimmed();
    } else if (rbFakturanummer->isChecked()) {
        d->rbFakturanummer->setChecked(true);
        d->FakturanummerEdit->setText(psFakturanummerEdit->text().trimmed());
        d->FakturanummerEditExit();
        number = psFakturanummerEdit->text().trimmed();
    } else {
        d->rbOrdrenummer->setChecked(true);
        d->OrdrenummerEdit->setText(number);
        d->OrdrenummerEditExit();
    }
    d->BestillButtonClick();
    d->pcPrislapp->setCurrentIndex(1);
    (printBy == d->UtvalgKundeEdit ? d->rbUtvalgKunde : d->rbUtvalgNummer)->setChecked(true);
    printBy->setText(number);
    d->btnPrintClick();
}

void TOrdreUtskriftForm::PrintSamleplukkliste(const QList<int>& customers, int warehouse, bool internetOnly)
{
    if (customers.isEmpty())
        return; // no customer: the list would hold every open order of the warehouse
    std::unique_ptr<TQRSamlePlukklisteForm> report(CreateForm<TQRSamlePlukklisteForm>());
    // internetOnly narrows the last argument from 1 and 2 to 2 alone.
    report->SetSelection(customers, warehouse, internetOnly ? QList<int>{2} : QList<int>{1, 2});
    report->OpenData();
    // Tested after OpenData, which has to fetch the orders first; a selection without orders
    // prints nothing.
    if (!report->Ordre->IsEmpty())
        report->Print();
}
