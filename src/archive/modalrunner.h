// How the archive runs its modal dialogs. Tests put a handler in place that fills the
// dialog through its named widgets and returns the button pressed, instead of a modal loop.
#pragma once

#include "core/dialogs.h"

#include <functional>

class TfrmGenericForm;

namespace ostrel::archive {

using TModalHandler = std::function<TModalResult(TfrmGenericForm& dialog)>;

TModalResult RunModal(TfrmGenericForm& dialog);
// Replaces the modal loop for the life of the object.
class TModalHandlerScope {
public:
    explicit TModalHandlerScope(TModalHandler handler);
    ~TModalHandlerScope();

private:
    TModalHandler FPrevious;
};

} // namespace ostrel::archive
