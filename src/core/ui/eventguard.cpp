/*
 * Runs a handler and turns whatever it throws into a false return. Errors go through Report, which
 * rolls back, then calls the installed reporter or else logs and shows the message itself.
 */
#include "core/ui/eventguard.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/transaction.h"

namespace ostrel::ui {

namespace {
const QString kHeading = QStringLiteral("Følgende er feil:");

TGuardReporter& reporter()
{
    static TGuardReporter r;
    return r;
}

// Takes null for a thrown object that is no std::exception. The rollback comes first, so no
// transaction stays open while the error box waits for the user.
void Report(const std::exception* e)
{
    const QString message = e ? ExceptionMessage(*e) : QStringLiteral("Ukjent feil");
    // Whatever the handler left half done in the database goes back first.
    TScopedTransaction::RollbackOpen(ostrel::db::kMainConnection);
    // An installed reporter replaces the log entry and the box; what it throws is swallowed.
    if (const TGuardReporter& r = reporter()) {
        try {
            r(e);
        } catch (...) {
        }
        return;
    }
    try {
        if (e)
            Logger().LogError(*e, QStringLiteral("{Heading} {ErrorMessage}"), {kHeading, message});
        else
            Logger().LogError(QStringLiteral("{Heading} {ErrorMessage}"), {kHeading, message});
        ShowError(kHeading, message, e ? ExceptionDetail(*e) : QString());
    } catch (...) {
        // Reporting must not raise a second error out of the handler.
    }
}
} // namespace

void SetGuardReporter(TGuardReporter r) { reporter() = std::move(r); }

bool RunGuarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const EAbort&) {
        // A cancelled operation is rolled back too, only without a report.
        TScopedTransaction::RollbackOpen(ostrel::db::kMainConnection);
        return false;
    } catch (const std::exception& e) {
        Report(&e);
    } catch (...) {
        Report(nullptr);
    }
    return false;
}

} // namespace ostrel::ui
