/*
 * One shared record, created on first use; setting it replaces the contents behind references
 * already handed out.
 */
#include "core/installationfacts.h"

namespace {
TInstallationFacts& facts()
{
    static TInstallationFacts f;
    return f;
}
} // namespace

const TInstallationFacts& InstallationFacts() { return facts(); }
void SetInstallationFacts(const TInstallationFacts& f) { facts() = f; }
