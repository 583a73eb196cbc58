/*
 * Hosts one frame as a window: HostFrame stores frame and loader and must run before FormCreate,
 * which creates frame, then window, then loads.
 */
#include "framewindow.h"

#include "core/ui/genericframe.h"

void TfrmFrameWindow::HostFrame(TfraGeneric* frame, const QString& caption, std::function<void()> load)
{
    FFrame = frame;
    FLoad = std::move(load);
    SetupFrame(frame, caption);
}

void TfrmFrameWindow::FormCreate()
{
    if (IsCreated())
        return;
    if (!FFrame->IsCreated())
        FFrame->FrameCreate();
    TfrmGenericMDIForm::FormCreate();
    if (FLoad)
        FLoad();
}
