/*
 * Looks up two names on the first call of either getter, cuts each to 255 characters and serves
 * later calls from one shared object.
 */
#include "currentuser.h"

#include "core/loggingsetup.h"

TCurrentUser& TCurrentUser::Instance()
{
    static TCurrentUser user;
    return user;
}

void TCurrentUser::Read()
{
    if (FRead)
        return;
    FUserName = CurrentUserName().left(255);
    FComputerName = CurrentMachineName().left(255);
    FRead = true;
}

const QString& TCurrentUser::UserName()
{
    Read();
    return FUserName;
}

const QString& TCurrentUser::ComputerName()
{
    Read();
    return FComputerName;
}
