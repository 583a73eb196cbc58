/*
 * Runs a dialog through its modal loop, or through the handler in one static slot when set.
 */
#include "archive/modalrunner.h"

#include "core/ui/genericform.h"

namespace ostrel::archive {

namespace {
TModalHandler& Handler()
{
    static TModalHandler handler;
    return handler;
}
} // namespace

TModalResult RunModal(TfrmGenericForm& dialog)
{
    if (!dialog.IsCreated())
        dialog.FormCreate();
    if (Handler())
        return Handler()(dialog);
    return dialog.ShowModal();
}

// FPrevious saves the slot before it is overwritten, so nested scopes must end in reverse order.
TModalHandlerScope::TModalHandlerScope(TModalHandler handler) : FPrevious(Handler())
{
    Handler() = std::move(handler);
}

TModalHandlerScope::~TModalHandlerScope()
{
    Handler() = std::move(FPrevious);
}

} // namespace ostrel::archive
