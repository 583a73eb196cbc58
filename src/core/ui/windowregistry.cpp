#include "core/ui/windowregistry.h"
#include "core/exception.h"
#include "core/lookups.h"

#include <QHash>
#include <type_traits>

namespace {

// The registered entries of one registry; the entry types differ, so each registry has its own.
template <typename T>
QHash<QString, T>& Entries()
{
    static QHash<QString, T> all;
    return all;
}

template <typename T>
QStringList SortedNames()
{
    QStringList names = Entries<T>().keys();
    names.sort();
    return names;
}

// The registered entry of a class, or the error that it is not registered.
template <typename T>
T Registered(const QString& className)
{
    const auto it = Entries<T>().constFind(className);
    if (it == Entries<T>().cend())
        throw Exception(QStringLiteral("Vindusklassen %1 er ikke registrert").arg(className));
    return it.value(); // a copy: the entry may register further classes meanwhile
}

// One table per entry type: the registries must keep entry types of their own.
static_assert(!std::is_same_v<TWindowRegistry::Factory, TDialogRegistry::Runner>
              && !std::is_same_v<TWindowRegistry::Factory, TPartRegistry::Factory>
              && !std::is_same_v<TDialogRegistry::Runner, TPartRegistry::Factory>);

} // namespace

void TWindowRegistry::Register(const QString& className, Factory factory)
{
    Entries<Factory>().insert(className, std::move(factory));
}

bool TWindowRegistry::Contains(const QString& className)
{
    return Entries<Factory>().contains(className);
}

QStringList TWindowRegistry::ClassNames()
{
    return SortedNames<Factory>();
}

TfrmGenericMDIForm* TWindowRegistry::Create(const QString& className)
{
    // The look-ups this window's making asked for the last time are read ahead together.
    const ostrel::lookups::TSharedLookupReads shared(className);
    return Registered<Factory>(className)();
}

void TDialogRegistry::Register(const QString& className, Runner runner)
{
    Entries<Runner>().insert(className, std::move(runner));
}

bool TDialogRegistry::Contains(const QString& className)
{
    return Entries<Runner>().contains(className);
}

QStringList TDialogRegistry::ClassNames()
{
    return SortedNames<Runner>();
}

void TDialogRegistry::Run(const QString& className, QWidget* owner)
{
    Registered<Runner>(className)(owner);
}

void TPartRegistry::Register(const QString& className, Factory factory)
{
    Entries<Factory>().insert(className, std::move(factory));
}

bool TPartRegistry::Contains(const QString& className)
{
    return Entries<Factory>().contains(className);
}

QStringList TPartRegistry::ClassNames()
{
    return SortedNames<Factory>();
}

QWidget* TPartRegistry::Create(const QString& className, QWidget* owner)
{
    return Registered<Factory>(className)(owner);
}
