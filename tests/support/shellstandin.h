// For one test's scope the desktop service's members may be replaced (to answer the file
// dialogs and see what would have been opened); the service is put back when it ends.
#pragma once

#include "core/ui/shellservice.h"

class TShellStandIn {
public:
    TShellStandIn() : FKept(ostrel::ui::Shell()) {}
    ~TShellStandIn() { ostrel::ui::Shell() = FKept; }
    TShellStandIn(const TShellStandIn&) = delete;
    TShellStandIn& operator=(const TShellStandIn&) = delete;

private:
    ostrel::ui::TShellService FKept;
};
