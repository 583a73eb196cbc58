/*
 * exec() replaces QDialog's own event loop with the report module's printer set-up and maps its
 * bool to a dialog result.
 */
#include "printersetupdialog.h"

#include "core/report/reportpreview.h"

namespace ostrel::shell {

TPrinterSetupDialog::TPrinterSetupDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrinterSetupDialog1"));
}

int TPrinterSetupDialog::exec()
{
    return ostrel::report::SetUpApplicationPrinter(parentWidget()) ? Accepted : Rejected;
}

} // namespace ostrel::shell
