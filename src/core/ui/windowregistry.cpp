#include "core/ui/windowregistry.h"
#include "core/exception.h"

#include <QHash>

namespace {
QHash<QString, TWindowRegistry::Factory>& factories()
{
    static QHash<QString, TWindowRegistry::Factory> all;
    return all;
}

// The registered entry of a class, or the error that it is not registered.
template <typename T>
T Registered(const QHash<QString, T>& all, const QString& className)
{
    const auto it = all.constFind(className);
    if (it == all.cend())
        throw Exception(QStringLiteral("Vindusklassen %1 er ikke registrert").arg(className));
    return it.value(); // a copy: the entry may register further classes meanwhile
}
} // namespace

void TWindowRegistry::Register(const QString& className, Factory factory)
{
    factories().insert(className, std::move(factory));
}

bool TWindowRegistry::Contains(const QString& className)
{
    return factories().contains(className);
}

QStringList TWindowRegistry::ClassNames()
{
    QStringList names = factories().keys();
    names.sort();
    return names;
}

TfrmGenericMDIForm* TWindowRegistry::Create(const QString& className)
{
    return Registered(factories(), className)();
}

namespace {
QHash<QString, TDialogRegistry::Runner>& runners()
{
    static QHash<QString, TDialogRegistry::Runner> all;
    return all;
}
} // namespace

void TDialogRegistry::Register(const QString& className, Runner runner)
{
    runners().insert(className, std::move(runner));
}

bool TDialogRegistry::Contains(const QString& className)
{
    return runners().contains(className);
}

QStringList TDialogRegistry::ClassNames()
{
    QStringList names = runners().keys();
    names.sort();
    return names;
}

void TDialogRegistry::Run(const QString& className, QWidget* owner)
{
    Registered(runners(), className)(owner);
}

namespace {
QHash<QString, TPartRegistry::Factory>& parts()
{
    static QHash<QString, TPartRegistry::Factory> all;
    return all;
}
} // namespace

void TPartRegistry::Register(const QString& className, Factory factory)
{
    parts().insert(className, std::move(factory));
}

bool TPartRegistry::Contains(const QString& className)
{
    return parts().contains(className);
}

QWidget* TPartRegistry::Create(const QString& className, QWidget* owner)
{
    return Registered(parts(), className)(owner);
}
