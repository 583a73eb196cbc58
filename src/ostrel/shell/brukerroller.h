// "Brukere og roller (Database)": users versus roles, roles versus users, and the server's
// logins, each list with the buttons that change it. The changes run through TRoleAdmin.
#pragma once

#include "core/ui/genericmdiform.h"

#include <memory>

class QListWidget;
class QPushButton;
namespace ostrel::shell {
class TRoleAdmin;
}

class TfrmBrukerroller : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmBrukerroller();
    ~TfrmBrukerroller() override;
    void FormCreate() override;

    QTabWidget* cxpgUsersAndRoles;
    QWidget *tsUsersVsRoles, *tsRoles, *tsLogin;
    QListWidget *qryUsers, *qryUserRoles, *qryRoles, *qryRoles2, *qryRoleUsers, *qryUsers2, *qryLogin;
    QPushButton *btnAddRole, *btnDeleteRole, *btnAddUser, *btnDeleteUser;
    QPushButton *btnNyLogin, *btnSlettLogin, *btnGiTilgang, *btnFjernTilgang;

    // Re-reads every list, keeping the current names where they still are.
    void RefreshLists();
    void RefreshLogins();

private:
    void RoleButtonClick(QPushButton* button);
    void FillDetails();
    std::unique_ptr<ostrel::shell::TRoleAdmin> FAdmin;
};
