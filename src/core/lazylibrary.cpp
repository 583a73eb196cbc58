/*
 * Opens a library on the first Resolve and looks up functions in the handle kept from then on. A
 * failure is logged with its technical details and thrown as a message for the user.
 */
#include "core/lazylibrary.h"

#include "core/exception.h"
#include "core/logging.h"

#include <QString>
#include <dlfcn.h>
#include <mutex>

namespace ostrel {

void* TLazyLibrary::Resolve(const char* function) const
{
    // One lock for every library: each is opened once, and dlerror's text is read right after.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    // RTLD_NOW binds the library's undefined functions here, so a missing one fails the open
    // rather than a later call. After a failure the handle stays null and the next Resolve tries
    // again.
    if (!FHandle)
        FHandle = dlopen(FSoname, RTLD_NOW | RTLD_LOCAL);
    if (!FHandle) {
        const QString reason = QString::fromLocal8Bit(dlerror());
        Logger().LogError(QStringLiteral("Could not open {Library}: {Reason}"),
                          {QString::fromLatin1(FSoname), reason});
        throw Exception(QStringLiteral("%1 kan ikke brukes: biblioteket %2 finnes ikke på maskinen eller kunne ikke lastes.")
                            .arg(QString::fromUtf8(FWhat), QString::fromLatin1(FSoname)));
    }
    dlerror();
    void* address = dlsym(FHandle, function);
    if (!address) {
        Logger().LogError(QStringLiteral("{Library} has no {Function}"),
                          {QString::fromLatin1(FSoname), QString::fromLatin1(function)});
        throw Exception(QStringLiteral("%1 kan ikke brukes: biblioteket %2 mangler funksjonen %3 (feil versjon).")
                            .arg(QString::fromUtf8(FWhat), QString::fromLatin1(FSoname), QString::fromLatin1(function)));
    }
    return address;
}

} // namespace ostrel
