/*
 * Finds the record window the user is working in and carries the main window's commands to its
 * main dataset. ExecuteRecordCommand asks RecordCommandEnabled first, so a command that cannot act
 * is dropped without a message. In a window that pages through its table, moving past the loaded
 * keys opens a new range through OpenWithClause and then puts the cursor back in place. Printing
 * falls back to the report menu when no child window is open.
 */
#include "recordcommands.h"

#include "core/dataset.h"
#include "core/ui/activecontrol.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/recordwindowsql.h"
#include "core/ui/windowregistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace rw = ostrel::recordwindow;

namespace ostrel::shell {

namespace {

// The report menu is looked up by class name, so it may be absent from the registry; printing
// without a window is then disabled.
const QString kReportMenuClass = QStringLiteral("TfrmReportManager");

TDataSet* TargetDataSet()
{
    TfrmGenericMDIForm* form = ActiveRecordWindow();
    return form ? form->MainDataSet() : nullptr;
}

bool IsEditing(const TDataSet* ds)
{
    return ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert;
}

// The window pages through its table: it has loaded its records, its main dataset is a
// query, and its table and key column are known.
bool PagesThroughTable(TfrmGenericMDIForm* form)
{
    // The main dataset must not be null here; ExecuteRecordCommand has settled that through
    // RecordCommandEnabled.
    return form->LoadAllRecords() && !form->MainDataSet()->SQL().trimmed().isEmpty() && !form->MainTable().isEmpty() &&
           !form->IdFieldname().isEmpty();
}

// At the end (or start) of the loaded keys: load the keys around the current one and move
// on from it; when it is gone, stand at the last (first) row.
void MoveAcrossWindow(TfrmGenericMDIForm* form, bool forward)
{
    TDataSet* ds = form->MainDataSet();
    const QString k = form->IdFieldname();
    // The key is read before the reload, since it is what finds the row again afterwards.
    const TField* keyField = ds->FindField(k);
    const QVariant v = keyField ? keyField->Value() : QVariant();
    if (v.isNull() || v.toString().isEmpty()) {
        // Without a key there is nothing to page around: the last (first) 50 keys, bounded.
        form->OpenWithClause(forward ? rw::LastWindow(k, form->MainTable()) : rw::FirstWindow(k, form->MainTable()),
                             true);
    } else {
        form->OpenWithClause(rw::WindowAround(k, form->MainTable(), v), true);
    }
    // Going forward from key 150 reloads the keys around 150, finds 150 again and steps one row
    // on.
    if (!v.isNull() && ds->Locate(k, v, TDataSet::loCaseInsensitive))
        ds->MoveBy(forward ? 1 : -1);
    else if (forward)
        ds->Last();
    else
        ds->First();
}

// The window's detail rows of the main record that are being typed (an order's line).
QList<TDataSet*> EditingDetails(const TfrmGenericMDIForm* form, const TDataSet* master)
{
    QList<TDataSet*> details;
    for (TDataSet* d : form->findChildren<TDataSet*>())
        if (d->Master() == master && d->Active() && IsEditing(d))
            details << d;
    return details;
}

} // namespace

QWidget* ActiveMdiChild()
{
    if (!TApplicationContext::Exists())
        return nullptr;
    QMdiArea* area = TApplicationContext::Instance().MDIClient();
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    return sub ? sub->widget() : nullptr;
}

TfrmGenericMDIContainer* ActiveContainer()
{
    auto* container = qobject_cast<TfrmGenericMDIContainer*>(ActiveMdiChild());
    // A container that is already closed counts as none, even while it is still the current child.
    return container && !container->IsClosed() ? container : nullptr;
}

TfrmGenericMDIForm* ActiveRecordWindow()
{
    return ostrel::ui::ActiveRecordWindow();
}

bool RecordCommandEnabled(TRecordCommand command)
{
    const TDataSet* ds = TargetDataSet();
    if (!ds || !ds->Active())
        return false;
    switch (command) {
    case TRecordCommand::New: return !IsEditing(ds);
    // A detail row being typed is enough to enable Save, while New and Cancel look at the main
    // dataset alone.
    case TRecordCommand::Save: return IsEditing(ds) || !EditingDetails(ActiveRecordWindow(), ds).isEmpty();
    case TRecordCommand::Cancel: return IsEditing(ds);
    // Standing at both ends at once means there are no rows, hence nothing to delete.
    case TRecordCommand::Delete: return !(ds->Bof() && ds->Eof());
    case TRecordCommand::Refresh: return true;
    case TRecordCommand::First:
    case TRecordCommand::Prior: return !ds->Bof();
    case TRecordCommand::Next:
    case TRecordCommand::Last: return !ds->Eof();
    }
    return false;
}

void ExecuteRecordCommand(TRecordCommand command)
{
    if (!RecordCommandEnabled(command))
        return;
    TfrmGenericMDIForm* form = ActiveRecordWindow();
    TDataSet* ds = form->MainDataSet();
    const bool paging = PagesThroughTable(form);
    switch (command) {
    case TRecordCommand::New: ds->Insert(); break;
    case TRecordCommand::Save:
        // A detail row being typed is saved with the record, also when it is the only change.
        for (TDataSet* detail : EditingDetails(form, ds))
            if (IsEditing(detail))
                detail->Post();
        // Skipped when a detail row was the only thing being edited, as the main record is then
        // not in an edit state.
        if (IsEditing(ds))
            ds->Post();
        break;
    case TRecordCommand::Cancel:
        form->CancelChildDataSource(ds);
        ds->Cancel();
        break;
    case TRecordCommand::Delete: ds->Delete(); break;
    case TRecordCommand::Refresh: ds->Refresh(); break;
    case TRecordCommand::First:
        // Opens the first keys of the table, so that First reaches the table's start and not just
        // the first loaded row.
        if (paging)
            form->OpenWithClause(rw::FirstWindow(form->IdFieldname(), form->MainTable()), true);
        ds->First();
        break;
    case TRecordCommand::Last:
        if (paging)
            form->OpenWithClause(rw::LastWindow(form->IdFieldname(), form->MainTable()), true);
        ds->Last();
        break;
    case TRecordCommand::Next:
        ds->Next();
        // Next has run off the loaded rows, which need not be the end of the table, so the
        // neighbouring keys are loaded at once. Without this, Eof would disable Next and Last at
        // the edge of the loaded range.
        if (paging && ds->Eof())
            MoveAcrossWindow(form, true);
        break;
    case TRecordCommand::Prior:
        ds->Prior();
        if (paging && ds->Bof())
            MoveAcrossWindow(form, false);
        break;
    }
}

bool PrintEnabled()
{
    if (TfrmGenericMDIForm* form = ActiveRecordWindow())
        return form->CanPrint();
    // An open child window that is no record window rules out both ways of printing.
    return !ActiveMdiChild() && TWindowRegistry::Contains(kReportMenuClass);
}

void PrintActiveWindow()
{
    if (TfrmGenericMDIForm* form = ActiveRecordWindow()) {
        form->Print();
        return;
    }
    if (!ActiveMdiChild() && TWindowRegistry::Contains(kReportMenuClass))
        TApplicationContext::Instance().OpenMdiClass(kReportMenuClass);
}

void CopyActiveRecord()
{
    if (TfrmGenericMDIForm* form = ActiveRecordWindow())
        form->LagKopiAvPost();
}

void OpenNewWindowOfActive()
{
    TfrmGenericMDIContainer* container = ActiveContainer();
    if (!container)
        return;
    if (TfrmGenericMDIForm* form = container->GetMDIInstance(true, false))
        container->ActivateMDI(form);
}

void LoadActiveRecords()
{
    if (TfrmGenericMDIForm* form = ActiveRecordWindow())
        form->LoadRecords();
}

} // namespace ostrel::shell
