// Logins, database users and roles as PostgreSQL roles. The changes run in server functions
// (db/erp 0540) that check the caller is an administrator; each is one transaction, so a
// failing step leaves nothing half made. Passwords never travel in the clear: the program
// computes the SCRAM verifier and sends only that.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TStatement;

namespace ostrel::shell {

// The SCRAM-SHA-256 verifier of a password as the server stores it, computed here with a
// fresh random salt.
QString ScramVerifier(const QSqlDatabase& connection, const QString& userName, const QString& password);

// All on the named connection; server errors are raised as Exceptions with the server's text.
class TRoleAdmin {
public:
    explicit TRoleAdmin(QString connectionName) : FConnection(std::move(connectionName)) {}

    // Lists by name.
    QStringList Users() const;                              // users of this database
    QStringList Roles() const;                              // roles of this database
    QStringList Logins() const;                             // every login of the server
    QStringList RolesOfUser(const QString& user) const;     // "Brukerroller"
    QStringList RolesNotOfUser(const QString& user) const;  // "Tilgjengelige roller"
    QStringList UsersOfRole(const QString& role) const;     // "Rollebrukere"
    QStringList UsersNotInRole(const QString& role) const;  // "Brukere" of the roles page

    void AddRoleMember(const QString& role, const QString& user);
    void DropRoleMember(const QString& role, const QString& user);
    // A login with its password, a user of this database and a member of r_OstrelUser.
    void CreateLogin(const QString& name, const QString& password);
    // The login's access to this database, then the login.
    void DropLogin(const QString& name);
    void GrantDatabaseAccess(const QString& name);
    void RevokeDatabaseAccess(const QString& name);

    // The session's login gets a new password once a test login with the old one has
    // succeeded. Throws with the reason when the old password is wrong or cannot be tested.
    void ChangeOwnPassword(const QString& oldPassword, const QString& newPassword);

private:
    QStringList Names(const TStatement& statement, const QVariantHash& params = {}) const;
    QString FConnection;
};

} // namespace ostrel::shell
