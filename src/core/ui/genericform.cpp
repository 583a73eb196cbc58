/*
 * Carries a window from creation to close. FormCreate runs once, from ShowModal or the first
 * showEvent, and attaches the window to the application context, prepares its components and binds
 * them. ShowModal waits in a local event loop that SetModalResult ends, which is also how Escape
 * and closing the window cancel it.
 */
#include "core/ui/genericform.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/components.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

TfrmGenericForm::TfrmGenericForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Generic form"));
}

TfrmGenericForm::~TfrmGenericForm()
{
    Detach(); // a window freed without closing must not stay in the list
}

void TfrmGenericForm::FormCreate()
{
    if (FCreated)
        return;
    // Set before the work, so a nested call returns at once instead of attaching and binding
    // twice.
    FCreated = true;
    if (TApplicationContext::Exists()) {
        TApplicationContext::Instance().ObservedObject().Attach(this);
        FAttached = true;
        UpdateObserver(this);
    }
    PrepareComponents(this);
    ostrel::ui::BindForm(this, FormDataSet());
}

void TfrmGenericForm::PrepareComponents(QObject* owner)
{
    for (QObject* o : ostrel::ui::OwnedComponents(owner)) {
        if (auto* tabs = qobject_cast<QTabWidget*>(o))
            tabs->setAutoFillBackground(true);
        else if (qobject_cast<QLabel*>(o) || qobject_cast<QCheckBox*>(o) || qobject_cast<QRadioButton*>(o))
            static_cast<QWidget*>(o)->setAutoFillBackground(false);
    }
}

void TfrmGenericForm::UpdateObserver(QObject*) {}

void TfrmGenericForm::Detach()
{
    // FormClose and the destructor both come here; the flag makes the second call do nothing.
    if (FAttached && TApplicationContext::Exists())
        TApplicationContext::Instance().ObservedObject().Detach(this);
    FAttached = false;
}

void TfrmGenericForm::FormClose()
{
    Detach();
}

bool TfrmGenericForm::FormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && IsModal()) {
        SetModalResult(TModalResult::mrCancel);
        return true;
    }
    return false;
}

TModalResult TfrmGenericForm::ShowModal()
{
    if (!IsCreated())
        FormCreate();
    FModalResult = TModalResult::mrNone;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    FModalLoop = &loop;
    show();
    // quit has no effect on a loop that is not yet running, so without this test a result set
    // during show would leave the dialog waiting.
    if (FModalResult == TModalResult::mrNone) // FormShow may already have ended it
        loop.exec(QEventLoop::DialogExec);
    // The loop is a local object, so the pointer must not outlive this call.
    FModalLoop = nullptr;
    // Qt applies a change of modality only to a hidden window, hence hide first.
    hide();
    setWindowModality(Qt::NonModal);
    return FModalResult;
}

void TfrmGenericForm::SetModalResult(TModalResult result)
{
    FModalResult = result;
    if (FModalLoop && result != TModalResult::mrNone)
        FModalLoop->quit();
}

void TfrmGenericForm::showEvent(QShowEvent* event)
{
    // A window made without CreateForm is set up when first shown, never again: a
    // descendant's FormCreate would redo its own set-up on every show.
    if (!IsCreated())
        ostrel::ui::RunGuarded([this] { FormCreate(); });
    QWidget::showEvent(event);
}

void TfrmGenericForm::closeEvent(QCloseEvent* event)
{
    // A result already chosen, such as mrOk, is kept; only a close without one becomes mrCancel.
    if (IsModal() && FModalResult == TModalResult::mrNone)
        SetModalResult(TModalResult::mrCancel);
    ostrel::ui::RunGuarded([this] { FormClose(); });
    event->accept();
}

void TfrmGenericForm::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    ostrel::ui::RunGuarded([&] { handled = FormKeyDown(event); });
    if (handled)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
