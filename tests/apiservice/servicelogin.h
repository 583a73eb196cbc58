// The service's database login as the README sets it up: a NOINHERIT login holding
// r_OstrelApiService and the users it acts as, with no user rights of its own.
#pragma once

#include "core/dataset.h"
#include "../support/testdatabase.h"

#include <memory>

inline std::unique_ptr<TPlainUser> NewServiceLogin(const QStringList& actsAs, const QString& superuserConnection)
{
    auto login = std::make_unique<TPlainUser>(QStringList{QStringLiteral("r_OstrelApiService")} + actsAs);
    const QString name = ostrel::db::QuoteIdent(login->Name());
    TDataSet::Exec(superuserConnection, QStringLiteral("revoke \"r_OstrelUser\" from %1").arg(name));
    TDataSet::Exec(superuserConnection, QStringLiteral("alter role %1 noinherit").arg(name));
    return login;
}
