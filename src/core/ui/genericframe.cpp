/*
 * Runs a frame's one-time set-up and its teardown around the stored class name: FrameCreate fills
 * it in, IsCreated reads it as the done flag, and the destructor needs it as the key for storing
 * grid layouts.
 */
#include "core/ui/genericframe.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/genericform.h"
#include "core/ui/gridsupport.h"

TfraGeneric::TfraGeneric(QWidget* parent) : QFrame(parent)
{
    resize(320, 240);
}

TfraGeneric::~TfraGeneric()
{
    // The frame may be destroyed after the application context has gone, so Exists() is asked
    // before the list is touched.
    if (FAttached && TApplicationContext::Exists())
        TApplicationContext::Instance().ObservedObject().Detach(this);
    if (IsCreated())
        ostrel::ui::RunGuarded([this] { ostrel::ui::StoreGridViews(this, FClassName); });
}

void TfraGeneric::FrameCreate()
{
    if (IsCreated())
        return;
    FClassName = QString::fromLatin1(metaObject()->className());
    ostrel::ui::BindForm(this); // before the rights, which find editors by their data field
    GrantAccess();
    if (TApplicationContext::Exists()) {
        TApplicationContext::Instance().ObservedObject().Attach(this);
        FAttached = true;
        // Gives a descendant's override a first refresh, with the frame itself as the updated
        // object.
        UpdateObserver(this);
    }
    TfrmGenericForm::PrepareComponents(this);
    ostrel::ui::RestoreGridViews(this, FClassName);
    ostrel::ui::AddStandardGridCommands(this);
}

void TfraGeneric::GrantAccess()
{
    TGrantAccess().Execute(this);
}

void TfraGeneric::SetReadOnly(QObject* AComponent, bool ReadOnly)
{
    ostrel::ui::SetDataFieldsReadOnly(AComponent, ReadOnly);
}

void TfraGeneric::UpdateObserver(QObject*) {}

void TfraGeneric::showEvent(QShowEvent* event)
{
    if (!IsCreated()) // once: a descendant's FrameCreate would redo its set-up on every show
        ostrel::ui::RunGuarded([this] { FrameCreate(); });
    QFrame::showEvent(event);
}
