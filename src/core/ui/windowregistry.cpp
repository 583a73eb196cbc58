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
