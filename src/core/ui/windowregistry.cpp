#include "core/ui/windowregistry.h"
#include "core/exception.h"

#include <QHash>

namespace {
QHash<QString, TWindowRegistry::Factory>& factories()
{
    static QHash<QString, TWindowRegistry::Factory> all;
    return all;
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
    const auto it = factories().constFind(className);
    if (it == factories().cend())
        throw Exception(QStringLiteral("Vindusklassen %1 er ikke registrert").arg(className));
    return it.value()();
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
    const auto it = runners().constFind(className);
    if (it == runners().cend())
        throw Exception(QStringLiteral("Vindusklassen %1 er ikke registrert").arg(className));
    const Runner runner = it.value(); // a runner may register further classes meanwhile
    runner(owner);
}
