// "Cargonizer skrivervalg": the label printers of the shipping service by name, the one named
// by the caller's current text chosen at start. OK (only with a printer chosen) returns that
// printer, "Avbryt" none.
#pragma once

#include "core/ui/genericdlg.h"

#include <memory>

class ICargonizerPrinter;
class ICargonizerPrinterList;
class TCargonizer;
class QListWidget;
class QPushButton;

class TfrmCargonizerPrinterSelectDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmCargonizerPrinterSelectDlg(QWidget* parent = nullptr);

    // Lists the client's printers, shows the dialog and returns the chosen one, or none.
    std::shared_ptr<ICargonizerPrinter> SelectPrinter(TCargonizer& client, const QString& current);
    // Fills the list without showing it; the entry named current is chosen.
    void Fill(std::shared_ptr<ICargonizerPrinterList> printers, const QString& current);

    QListWidget* lbPrinters;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    std::shared_ptr<ICargonizerPrinterList> FPrinters;
};
