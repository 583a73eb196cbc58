// The client computer of a remote session. The client access check of the data module
// compares these with ClientAccessList. Outside a remote session both are empty.
//
// On Linux a remote desktop session is reached over SSH (X forwarding, X2Go) or a remote
// desktop server that exports the client's name: CLIENTNAME / CLIENTDOMAIN when the
// session sets them, otherwise the SSH client's address with an empty domain.
#pragma once

#include <QString>

class TWTS {
public:
    QString ClientName() const;
    QString DomainName() const;
};
