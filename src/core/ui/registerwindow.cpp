/*
 * Ties a register frame to its record window: HostFrame takes it in with Execute as callback,
 * SetDescription names dataset, table and keys.
 */
#include "registerwindow.h"

#include "core/dataset.h"

void TfrmRegisterWindow::Host(TfraRegister* frame, const QString& caption, const QString& table, const QString& idField,
                              const QString& lookupField)
{
    HostFrame(frame, caption, [frame] { frame->Execute(); });
    SetDescription({.MainDataSet = frame->DataSet()->objectName(), .MainTable = table, .IdFieldname = idField,
                    .LookupFieldname = lookupField});
}
