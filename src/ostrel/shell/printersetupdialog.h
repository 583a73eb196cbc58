// "Skriver oppsett...": the program's printer chosen and set up in the print dialog. The main
// window keeps one of these as PrinterSetupDialog1, which the application context runs for
// the windows that offer the set-up; exec() shows the print dialog on the program's printer
// and nothing of its own.
#pragma once

#include <QDialog>

namespace ostrel::shell {

class TPrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPrinterSetupDialog(QWidget* parent);
    // Accepted when the user chose a printer, Rejected when the dialog was cancelled.
    int exec() override;
};

} // namespace ostrel::shell
