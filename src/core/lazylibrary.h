// A shared library the programs open the first time one of its functions is called, not at
// their start. Each library linked to a program is opened and bound before main, and some of
// them (zip files, spreadsheets, mail, FTP and SMTP, barcodes) with their own libraries are
// a tenth of a start's time while few runs use them at all.
//
// A user of such a library includes its header for the declarations, is not linked to it,
// and calls its functions through OSTREL_LAZY_FUNCTION, which keeps each function's own type:
//
//     const ostrel::TLazyLibrary kZint(OSTREL_ZINT_SONAME, "Strekkoder");
//     namespace zint {
//     OSTREL_LAZY_FUNCTION(kZint, ZBarcode_Create)
//     }
//     ... zint::ZBarcode_Create() ...
//
// The library's name is its SONAME, the one the loader would have opened (set by
// ostrel_lazy_library() in CMake). A program that cannot open it fails the call with a
// Norwegian Exception that names the library; nothing else of the program depends on it.
#pragma once

#include <utility>

namespace ostrel {

class TLazyLibrary {
public:
    // soname: the file the loader opens; what: what the library serves, in the error a user
    // sees ("Strekkoder", "Regneark", ...).
    constexpr TLazyLibrary(const char* soname, const char* what) : FSoname(soname), FWhat(what) {}

    // The function's address; opens the library the first time. Throws Exception when the
    // library or the function is not there. The library stays open for the run.
    void* Resolve(const char* function) const;

private:
    const char* FSoname;
    const char* FWhat;
    mutable void* FHandle = nullptr; // once opened; under Resolve's lock
};

} // namespace ostrel

// Declares, in the namespace it stands in, a function of the same name as the library's that
// calls it, found at its first call. The name stands in parentheses where it is called, for
// the libraries that also define it as a macro (libcurl's curl_easy_setopt).
#define OSTREL_LAZY_FUNCTION(library, function)                                                           \
    template <typename... TArgs>                                                                          \
    inline auto(function)(TArgs&&... args) -> decltype((::function)(std::forward<TArgs>(args)...))       \
    {                                                                                                     \
        static const auto resolved = reinterpret_cast<decltype(&::function)>((library).Resolve(#function)); \
        return resolved(std::forward<TArgs>(args)...);                                                    \
    }
