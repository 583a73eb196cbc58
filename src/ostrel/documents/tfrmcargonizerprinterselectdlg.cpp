/*
 * Lets the user pick one of the client's label printers and hands it back. SelectPrinter fetches
 * the list, Fill shows it with the current printer chosen, and the dialog then runs modally. Row i
 * of the box is printer i of FPrinters, so the row number alone leads back to the printer and the
 * two must be filled together.
 */
#include "tfrmcargonizerprinterselectdlg.h"

#include "cargonizer.h"

#include "core/ui/dialogbuttons.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCargonizerPrinterSelectDlg::TfrmCargonizerPrinterSelectDlg(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmCargonizerPrinterSelectDlg"));
    setWindowTitle(QStringLiteral("Cargonizer skrivervalg"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Velg en skriver fra listen"), this);
    group->setObjectName(QStringLiteral("gbPrinters"));
    auto* inner = new QVBoxLayout(group);
    lbPrinters = new QListWidget(group);
    lbPrinters->setObjectName(QStringLiteral("lbPrinters"));
    inner->addWidget(lbPrinters);
    layout->addWidget(group, 1);
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    btnOK->setEnabled(false);
    connect(lbPrinters, &QListWidget::currentRowChanged, this, [this](int row) { btnOK->setEnabled(row >= 0); });
    // Goes through the button, so a double click does nothing while OK is disabled.
    connect(lbPrinters, &QListWidget::itemDoubleClicked, this, [this] { btnOK->click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (lbPrinters->currentRow() >= 0)
            SetModalResult(TModalResult::mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    resize(320, 300);
}

void TfrmCargonizerPrinterSelectDlg::Fill(std::shared_ptr<ICargonizerPrinterList> printers, const QString& current)
{
    // Kept beyond this call, because SelectPrinter takes the chosen printer from it after the
    // dialog closes. A null list gives an empty box.
    FPrinters = std::move(printers);
    lbPrinters->clear();
    int chosen = -1;
    for (int i = 0; FPrinters && i < FPrinters->Count(); ++i) {
        const QString name = FPrinters->Items(i)->Name();
        lbPrinters->addItem(name);
        // The first of several equal names is chosen; without a match the row stays at -1.
        if (chosen < 0 && name == current)
            chosen = i;
    }
    lbPrinters->setCurrentRow(chosen);
    // Set directly as well, because setCurrentRow emits no signal when the row does not change, as
    // from -1 to -1.
    btnOK->setEnabled(chosen >= 0);
}

std::shared_ptr<ICargonizerPrinter> TfrmCargonizerPrinterSelectDlg::SelectPrinter(TCargonizer& client, const QString& current)
{
    Fill(client.GetPrinters(), current);
    if (ShowModal() != TModalResult::mrOk)
        return nullptr;
    const int row = lbPrinters->currentRow();
    // Null stands for no choice, just as after a cancel.
    return row >= 0 && row < FPrinters->Count() ? FPrinters->Items(row) : nullptr;
}
