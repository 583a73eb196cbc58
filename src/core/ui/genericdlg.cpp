/*
 * Gives a dialog an owner window and dialog flags, and calls FormShow from showEvent whenever the
 * program shows it.
 */
#include "core/ui/genericdlg.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grantaccess.h"

namespace {
QWidget* OwnerWindow(QWidget* parent)
{
    if (parent)
        return parent;
    return TApplicationContext::Exists() ? TApplicationContext::Instance().MDIMainForm() : nullptr;
}
} // namespace

TGenericDlgForm::TGenericDlgForm(QWidget* parent) : TfrmGenericForm(OwnerWindow(parent))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Dialog"));
}

void TGenericDlgForm::FormShow()
{
    TGrantAccess().Execute(this);
}

void TGenericDlgForm::showEvent(QShowEvent* event)
{
    TfrmGenericForm::showEvent(event);
    // The base call above creates the form if needed, so its components exist before rights are
    // applied. Spontaneous events, such as restoring a minimised window, are skipped.
    if (!event->spontaneous())
        ostrel::ui::RunGuarded([this] { FormShow(); });
}
