/*
 * Shows role membership from both sides and the server's logins on three tabs, and changes them
 * through FAdmin. FormCreate creates FAdmin and must run before anything reads a list.
 * RefreshLists fills the two master lists and then FillDetails, which derives the four membership
 * lists from their current names; RefreshLogins fills the third tab, which is read when it is
 * opened. The item texts are the names sent to the server, so no separate keys are kept.
 */
#include "brukerroller.h"

#include "brukerrollerrules.h"
#include "newlogin.h"

#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/ui/eventguard.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using ostrel::ui::Guarded;

namespace {

// Gives an empty string when no row is current; callers test for that before they use the name.
QString Current(const QListWidget* list)
{
    return list->currentItem() ? list->currentItem()->text() : QString();
}

// Replaces the names and keeps the current one by its text, not its row. If the name is gone the
// first row becomes current, and an empty list has row -1.
void Fill(QListWidget* list, const QStringList& names)
{
    // Has to be read before clear, which takes the current item away.
    const QString keep = Current(list);
    // clear and setCurrentRow would otherwise emit currentRowChanged and start FillDetails in the
    // middle of a refill. Since no signal comes, the caller must itself update whatever depends on
    // the list.
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(names);
    const auto found = list->findItems(keep, Qt::MatchExactly);
    list->setCurrentRow(found.isEmpty() ? (names.isEmpty() ? -1 : 0) : list->row(found.first()));
}

// Puts the title, the hint and the list in rows 0, 1 and 2 of the column; the constructor places
// its button columns in row 2 to stand beside the lists.
QListWidget* NewList(QWidget* page, QGridLayout* grid, int column, const QString& name, const QString& title, const QString& text)
{
    auto* caption = new QLabel(QStringLiteral("<b>%1</b>").arg(title), page);
    auto* hint = new QLabel(text, page);
    hint->setWordWrap(true);
    auto* list = new QListWidget(page);
    list->setObjectName(name);
    grid->addWidget(caption, 0, column);
    grid->addWidget(hint, 1, column);
    grid->addWidget(list, 2, column);
    return list;
}

QPushButton* NewButton(QWidget* page, const QString& name, const QString& text, const QString& hint)
{
    auto* b = new QPushButton(text, page);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

} // namespace

TfrmBrukerroller::TfrmBrukerroller()
{
    setObjectName(QStringLiteral("frmBrukerroller"));
    setWindowTitle(QStringLiteral("Brukere og roller (Database)"));
    cxpgUsersAndRoles = new QTabWidget(this);
    cxpgUsersAndRoles->setObjectName(QStringLiteral("cxpgUsersAndRoles"));
    const QString addHint = QStringLiteral("Velg en bruker og en tilgjengelige roller for å gi brukeren denne rollen");
    const QString dropHint = QStringLiteral("Velg en bruker og en brukerrolle du ikke vil at denne skal ha");

    // Columns 0 to 3 hold users, the roles of the current user, the buttons, and the remaining
    // roles, so "<<" points from the source list to the one that receives the role.
    tsUsersVsRoles = new QWidget(cxpgUsersAndRoles);
    tsUsersVsRoles->setObjectName(QStringLiteral("tsUsersVsRoles"));
    auto* g1 = new QGridLayout(tsUsersVsRoles);
    qryUsers = NewList(tsUsersVsRoles, g1, 0, QStringLiteral("qryUsers"), QStringLiteral("Brukernavn"),
                       QStringLiteral("Liste over brukere med adgang til gjeldende database."));
    qryUserRoles = NewList(tsUsersVsRoles, g1, 1, QStringLiteral("qryUserRoles"), QStringLiteral("Brukerroller"),
                           QStringLiteral("Roller som valgt bruker (i venstre liste) er medlem av. Flytt roller fra høyre "
                                          "liste for at brukeren skal bli medlem av rollen."));
    auto* b1 = new QVBoxLayout;
    btnAddRole = NewButton(tsUsersVsRoles, QStringLiteral("btnAddRole"), QStringLiteral("<<"), addHint);
    btnDeleteRole = NewButton(tsUsersVsRoles, QStringLiteral("btnDeleteRole"), QStringLiteral(">>"), dropHint);
    b1->addStretch();
    b1->addWidget(btnAddRole);
    b1->addWidget(btnDeleteRole);
    b1->addStretch();
    g1->addLayout(b1, 2, 2);
    qryRoles = NewList(tsUsersVsRoles, g1, 3, QStringLiteral("qryRoles"), QStringLiteral("Tilgjengelige roller"),
                       QStringLiteral("Roller som valgt bruker (venstre liste) ikke er medlem av."));

    // The same layout seen from the role: the current role is in column 0, its members in column 1
    // and the other users in column 3.
    tsRoles = new QWidget(cxpgUsersAndRoles);
    tsRoles->setObjectName(QStringLiteral("tsRoles"));
    auto* g2 = new QGridLayout(tsRoles);
    qryRoles2 = NewList(tsRoles, g2, 0, QStringLiteral("qryRoles2"), QStringLiteral("Roller"),
                        QStringLiteral("Liste over roller i gjeldende database."));
    qryRoleUsers = NewList(tsRoles, g2, 1, QStringLiteral("qryRoleUsers"), QStringLiteral("Rollebrukere"),
                           QStringLiteral("Liste over brukere som er medlem av gjeldende roller (valgt rolle i venstre liste)."));
    auto* b2 = new QVBoxLayout;
    btnAddUser = NewButton(tsRoles, QStringLiteral("btnAddUser"), QStringLiteral("<<"), addHint);
    btnDeleteUser = NewButton(tsRoles, QStringLiteral("btnDeleteUser"), QStringLiteral(">>"), dropHint);
    b2->addStretch();
    b2->addWidget(btnAddUser);
    b2->addWidget(btnDeleteUser);
    b2->addStretch();
    g2->addLayout(b2, 2, 2);
    qryUsers2 = NewList(tsRoles, g2, 3, QStringLiteral("qryUsers2"), QStringLiteral("Brukere"),
                        QStringLiteral("Brukere som ikke er medlem av valgt  rolle (venstre liste)."));

    tsLogin = new QWidget(cxpgUsersAndRoles);
    tsLogin->setObjectName(QStringLiteral("tsLogin"));
    auto* g3 = new QGridLayout(tsLogin);
    qryLogin = NewList(tsLogin, g3, 0, QStringLiteral("qryLogin"), QStringLiteral("Brukernavn"),
                       QStringLiteral("Liste over brukere med adgang til gjeldende server. KLikk på knappen 'Gi tilgang til "
                                      "gjeldende database for å gi brukere tilgang til denne databasen."));
    auto* b3 = new QVBoxLayout;
    btnNyLogin = NewButton(tsLogin, QStringLiteral("btnNyLogin"), QStringLiteral("Ny..."), QString());
    btnSlettLogin = NewButton(tsLogin, QStringLiteral("btnSlettLogin"), QStringLiteral("Slett..."), QString());
    btnGiTilgang = NewButton(tsLogin, QStringLiteral("btnGiTilgang"), QStringLiteral("Gi tilgang til gjeldende database"), QString());
    btnFjernTilgang = NewButton(tsLogin, QStringLiteral("btnFjernTilgang"), QStringLiteral("Fjern tilgang til gjeldende database"), QString());
    for (QPushButton* b : {btnNyLogin, btnSlettLogin, btnGiTilgang, btnFjernTilgang})
        b3->addWidget(b);
    b3->addStretch();
    g3->addLayout(b3, 2, 1);

    cxpgUsersAndRoles->addTab(tsUsersVsRoles, QStringLiteral("Brukere"));
    cxpgUsersAndRoles->addTab(tsRoles, QStringLiteral("Roller"));
    cxpgUsersAndRoles->addTab(tsLogin, QStringLiteral("Sql server innloggingsbrukere"));
    BodyLayout()->addWidget(cxpgUsersAndRoles, 1);

    // One handler serves the four buttons and tells them apart by pointer, so each lambda captures
    // its own b by value.
    for (QPushButton* b : {btnAddRole, btnDeleteRole, btnAddUser, btnDeleteUser})
        connect(b, &QPushButton::clicked, this, Guarded([this, b] { RoleButtonClick(b); }));
    connect(qryUsers, &QListWidget::currentRowChanged, this, Guarded([this] { FillDetails(); }));
    connect(qryRoles2, &QListWidget::currentRowChanged, this, Guarded([this] { FillDetails(); }));
    // Fill blocks this signal, so RefreshLogins sets the button by the same rule after a refill.
    connect(qryLogin, &QListWidget::currentRowChanged, this, [this] { btnSlettLogin->setEnabled(qryLogin->currentRow() >= 0); });
    // Connected after the addTab calls on purpose: the first tab added becomes current and emits
    // currentChanged, and RefreshLists would then use FAdmin while it is still null. Later each
    // change of tab reads the lists of the page shown, so a change made on one page is seen on the
    // others.
    connect(cxpgUsersAndRoles, &QTabWidget::currentChanged, this, Guarded([this](int index) {
                if (cxpgUsersAndRoles->widget(index) == tsLogin)
                    RefreshLogins();
                else
                    RefreshLists();
            }));
    connect(btnNyLogin, &QPushButton::clicked, this, Guarded([this] {
                std::unique_ptr<TfrmNewLogin> dialog(CreateForm<TfrmNewLogin>(ostrel::db::kMainConnection));
                if (dialog->ShowModal() == TModalResult::mrOk)
                    RefreshLogins();
            }));
    connect(btnSlettLogin, &QPushButton::clicked, this, Guarded([this] {
                const QString login = Current(qryLogin);
                if (login.isEmpty() || !Confirm(QStringLiteral("Vil du slette brukeren?"), TModalResult::mrNo))
                    return;
                // Declared after the question, so a refusal by the user reads nothing. From here
                // the destructor reads the logins again whether DropLogin returns or throws.
                struct Refresh {
                    TfrmBrukerroller* w;
                    // RunGuarded is needed because an exception that leaves a destructor ends the
                    // program.
                    ~Refresh() { ostrel::ui::RunGuarded([this] { w->RefreshLogins(); }); }
                } refresh{this};
                FAdmin->DropLogin(login);
            }));
    // The login list is not read again here, as it shows the server's logins whatever their access
    // to this database. The user lists are read when their tab is opened.
    connect(btnGiTilgang, &QPushButton::clicked, this, Guarded([this] {
                if (!Current(qryLogin).isEmpty())
                    FAdmin->GrantDatabaseAccess(Current(qryLogin));
            }));
    connect(btnFjernTilgang, &QPushButton::clicked, this, Guarded([this] {
                if (!Current(qryLogin).isEmpty())
                    FAdmin->RevokeDatabaseAccess(Current(qryLogin));
            }));
}

// Defined here because the header only declares TRoleAdmin, and the unique_ptr needs the complete
// type to delete it.
TfrmBrukerroller::~TfrmBrukerroller() = default;

void TfrmBrukerroller::FormCreate()
{
    TfrmGenericMDIForm::FormCreate();
    FormPrimaryId.clear();
    // Must come before RefreshLists, which calls FAdmin without testing it.
    FAdmin = std::make_unique<ostrel::shell::TRoleAdmin>(ostrel::db::kMainConnection);
    RefreshLists();
}

// The two master lists come first, because FillDetails reads their current names.
void TfrmBrukerroller::RefreshLists()
{
    Fill(qryUsers, FAdmin->Users());
    Fill(qryRoles2, FAdmin->Roles());
    FillDetails();
}

// Fills the lists of both pages whichever selection changed. Without a current user or role the
// two lists that depend on it are emptied and no query is run.
void TfrmBrukerroller::FillDetails()
{
    const QString user = Current(qryUsers);
    Fill(qryUserRoles, user.isEmpty() ? QStringList() : FAdmin->RolesOfUser(user));
    Fill(qryRoles, user.isEmpty() ? QStringList() : FAdmin->RolesNotOfUser(user));
    const QString role = Current(qryRoles2);
    Fill(qryRoleUsers, role.isEmpty() ? QStringList() : FAdmin->UsersOfRole(role));
    Fill(qryUsers2, role.isEmpty() ? QStringList() : FAdmin->UsersNotInRole(role));
}

void TfrmBrukerroller::RefreshLogins()
{
    Fill(qryLogin, FAdmin->Logins());
    btnSlettLogin->setEnabled(qryLogin->currentRow() >= 0);
}

// With "u1" current in qryUsers and "r1" in qryRoles, btnAddRole calls AddRoleMember("r1", "u1").
// After the refresh "r1" is listed in qryUserRoles, and qryRoles falls back to its first row
// because the name has left it. When a name the button needs is missing, no change is sent.
void TfrmBrukerroller::RoleButtonClick(QPushButton* button)
{
    // The lists are read again whatever happened, also after a refusal.
    struct Refresh {
        TfrmBrukerroller* w;
        ~Refresh() { ostrel::ui::RunGuarded([this] { w->RefreshLists(); }); }
    } refresh{this};
    // Both pages' selections are read before any change, while the lists still show what the user
    // clicked on.
    const QString user = Current(qryUsers), user2 = Current(qryUsers2), role = Current(qryRoles),
                  role2 = Current(qryRoles2), userRole = Current(qryUserRoles), roleUser = Current(qryRoleUsers);
    if (button == btnAddRole && !user.isEmpty() && !role.isEmpty())
        FAdmin->AddRoleMember(role, user);
    else if (button == btnDeleteRole && !user.isEmpty() && !userRole.isEmpty())
        FAdmin->DropRoleMember(userRole, user);
    else if (button == btnAddUser && !user2.isEmpty() && !role2.isEmpty())
        FAdmin->AddRoleMember(role2, user2);
    else if (button == btnDeleteUser && !role2.isEmpty() && !roleUser.isEmpty())
        FAdmin->DropRoleMember(role2, roleUser);
}
