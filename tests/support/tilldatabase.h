// Till databases of a test's own. The run builds one till template (till_template_setup:
// ostreldb --till --recreate, named by OSTREL_TEST_TILL_TEMPLATE); a TTillDatabase is a copy of
// it made with CREATE DATABASE ... TEMPLATE, registered as a till of a department in the ERP
// database of the test (InternkundeKasse, on 127.0.0.1 with the cluster's port, the login and
// its password in InternkundeKasseHemmelig) and handed to the run's dropper when it goes.
// Tests that use it are declared with TILLS (ostrel_add_test).
#pragma once

#include "core/pgconnection.h"

#include <QString>

// A login of the test's own for its tills: a member of r_OstrelKasse with a password of 20
// characters (as many as InternkundeKasseHemmelig keeps) over 127.0.0.1; dropped when it goes.
class TTillLogin {
public:
    TTillLogin();
    ~TTillLogin();
    TTillLogin(const TTillLogin&) = delete;
    TTillLogin& operator=(const TTillLogin&) = delete;
    const QString& Name() const { return FName; }
    const QString& Password() const { return FPassword; }

private:
    QString FName;
    QString FPassword;
};

// How the synchronisation logs in to a till: with the trusted login (Ikk_AutentiseringType 1;
// the password stands in the program's password file, PGPASSFILE, as a user's account keeps
// it), or with the password registered with the till (InternkundeKasseHemmelig, handed out
// by dbo.KassePassord to administrators and the REST service only).
enum class TTillAuth { PasswordFile, StoredPassword };

class TTillDatabase {
public:
    // A new till database with department number avdNr and till number kasseNr in its settings
    // row and in_dbversion dbVersion, registered in the ERP database of the Qt connection
    // erpConnection (which may write InternkundeKasse and InternkundeKasseHemmelig) as till
    // kasseNr of the department ikKuId, with the till type of the till program, active. The
    // till's login is login, reached as auth says.
    TTillDatabase(const QString& erpConnection, int ikKuId, const QString& avdNr, const QString& kasseNr,
                  const TTillLogin& login, int dbVersion = 225, TTillAuth auth = TTillAuth::PasswordFile);
    ~TTillDatabase();
    TTillDatabase(const TTillDatabase&) = delete;
    TTillDatabase& operator=(const TTillDatabase&) = delete;

    const QString& Name() const { return FName; }
    int IkKuId() const { return FIkKuId; }
    const QString& KasseNr() const { return FKasseNr; }
    // The test's own login to the till database (the cluster's superuser over its socket).
    ostrel::db::TPgLogin AdminLogin() const;
    // The till's login over 127.0.0.1, as the synchronisation connects.
    ostrel::db::TPgLogin TillLogin() const;
    // Sets in_dbversion of the settings row.
    void SetDbVersion(int version);

private:
    QString FName;
    int FIkKuId = 0;
    QString FKasseNr;
    QString FUser;
    QString FPassword;
};
