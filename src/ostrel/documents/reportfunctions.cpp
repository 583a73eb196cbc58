/*
 * Adds the program's functions to the report engine's registry and holds the three switches that
 * some of them return. A switch is set through its setter and read when the engine calls the
 * function, so it must have its value before the report is evaluated. The switches belong to the
 * whole process: all reports see the same value, and it stays until it is set again. A wrong
 * number or kind of argument to a check-digit function comes back as an error value for the
 * layout, not as an exception.
 */
#include "reportfunctions.h"

#include "core/report/reportexpression.h"
#include "core/utilities.h"

#include <atomic>
#include <exception>

namespace ostrel::documents {

namespace {

using ostrel::report::TEvalContext;
using ostrel::report::TReportFunctions;
using ostrel::report::TReportValue;
using TArgs = QList<TReportValue>;

// Atomic, so that a report evaluated on one thread can read a switch while another thread sets it.
// Each switch stands alone: setting two of them is not one step.
std::atomic<bool> gIncludeStandardTerms{false};
std::atomic<bool> gOpenItemsOnly{false};
std::atomic<bool> gCopyPrint{false};

// The one-text argument of a check-digit function, or the error value layouts print.
const TReportValue* CheckDigitArgument(const TArgs& args, const char* name, const char* notText, TReportValue& error)
{
    // The count is tested first, because args[0] of an empty list would be out of range. A null
    // return means that error has been filled in.
    if (args.size() != 1) {
        error = TReportValue::MakeError(QStringLiteral("Only allows 1 Agrument for %1").arg(QLatin1String(name)));
        return nullptr;
    }
    // Numbers are not converted: a layout that passes 123 instead of '123' gets the error value.
    if (args[0].kind != TReportValue::String) {
        error = TReportValue::MakeError(QString::fromLatin1(notText));
        return nullptr;
    }
    // The pointer leads into args, so it may be used only while the engine's argument list lives,
    // that is, within the registered function.
    return &args[0];
}

} // namespace

bool IncludeStandardTermsFlag()
{
    return gIncludeStandardTerms.load();
}

void SetIncludeStandardTermsFlag(bool value)
{
    gIncludeStandardTerms.store(value);
}

bool OpenItemsOnlyFlag()
{
    return gOpenItemsOnly.load();
}

void SetOpenItemsOnlyFlag(bool value)
{
    gOpenItemsOnly.store(value);
}

bool CopyPrintFlag()
{
    return gCopyPrint.load();
}

// A job that turns this on must turn it off again, also when it fails, or documents printed later
// will report themselves as copies.
void SetCopyPrintFlag(bool value)
{
    gCopyPrint.store(value);
}

void RegisterReportFunctions()
{
    // The functions below capture nothing, so the registry can keep them after this call has
    // returned.
    TReportFunctions& functions = TReportFunctions::Instance();
    // The engine counts the pages of the document being prepared and puts the count where
    // the marker stands, so a layout prints its own count, never that of an earlier report.
    functions.Register(QStringLiteral("TOTALPAGECOUNT"), QStringLiteral("TOTALPAGECOUNT|Returns the total number of pages as a String"),
                       QStringLiteral("0"), [](const TArgs&, const TEvalContext&) {
                           return TReportValue::FromText(QString(ostrel::report::TotalPageCountMarker()));
                       });
    functions.Register(QStringLiteral("MODULUS10"), QStringLiteral("MODULUS10(<S>)|Returns modulus 10 String MODULUS10 <X> as a String"),
                       QStringLiteral("7S"), [](const TArgs& args, const TEvalContext&) {
                           TReportValue error;
                           const TReportValue* text = CheckDigitArgument(args, "MODULUS10", "Agrument needs to be a String", error);
                           // Characters other than digits are skipped by the check digit itself.
                           return text ? TReportValue::FromText(GetMod10CheckDigit(text->text)) : error;
                       });
    functions.Register(QStringLiteral("MODULUS11"), QStringLiteral("MODULUS11(<S>)|Returns modulus 11 String MODULUS11 <X> as a String"),
                       QStringLiteral("7S"), [](const TArgs& args, const TEvalContext&) {
                           TReportValue error;
                           const TReportValue* text = CheckDigitArgument(args, "MODULUS11", "Argument needs to be a String", error);
                           if (!text)
                               return error;
                           // An exception from the check digit is turned into an error value here,
                           // so the layout prints that instead of the evaluation being broken off.
                           try {
                               return TReportValue::FromText(GetMod11CheckDigit(text->text));
                           } catch (const std::exception&) {
                               return TReportValue::MakeError(QStringLiteral("Error converting"));
                           }
                       });
    // The switch is read inside the function, not at registration, so a later change reaches the
    // next evaluation.
    functions.Register(QStringLiteral("INCSTDTERMS"),
                       QStringLiteral("INCSTDTERMS|Returns wether standard terms should be displayed (true/false)"), QStringLiteral("0"),
                       [](const TArgs&, const TEvalContext&) { return TReportValue::FromBool(IncludeStandardTermsFlag()); });
    functions.Register(QStringLiteral("ISOPENITEMSONLY"),
                       QStringLiteral("ISOPENITEMSONLY|Returns true if users has checked for open items only Boolean"), QStringLiteral("0"),
                       [](const TArgs&, const TEvalContext&) { return TReportValue::FromBool(OpenItemsOnlyFlag()); });
    functions.Register(QStringLiteral("ISCOPY"), QStringLiteral("ISCOPY|Sann når dokumentet er en kopi av et tidligere utskrevet"),
                       QStringLiteral("0"), [](const TArgs&, const TEvalContext&) { return TReportValue::FromBool(CopyPrintFlag()); });
}

} // namespace ostrel::documents
