// An invitation to a meeting or activity, shown to the invitee by the planner's listener: the
// invitee accepts, declines or asks to be reminded again in some minutes.
#pragma once

#include "planleggerdata.h"

#include "core/ui/genericdlg.h"

class QFormLayout;
class QPushButton;
class QSpinBox;

namespace ostrel::orders {
// The event's fields of an invitation, read-only, as both invitation dialogs show them.
void AddInvitationFields(QWidget* owner, QFormLayout* form, const TInvitasjon& invitation);
} // namespace ostrel::orders

class TfrmPlanleggerInvitasjon : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmPlanleggerInvitasjon(const ostrel::orders::TInvitasjon& invitation, QWidget* parent = nullptr);
    explicit TfrmPlanleggerInvitasjon(QWidget* parent = nullptr) : TfrmPlanleggerInvitasjon(ostrel::orders::TInvitasjon{}, parent) {}

    QPushButton* btnAksepter;
    QPushButton* btnAvslaa;
    QPushButton* btnPaaminn;
    QSpinBox* edtMinutter;

private:
    void Answer(ostrel::orders::TPlanleggerRules::TSvar svar);
    ostrel::orders::TInvitasjon FInvitation;
};

// An answer to one of the user's invitations; OK marks it shown.
class TfrmPlanleggerInvitasjonSvar : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmPlanleggerInvitasjonSvar(const ostrel::orders::TInvitasjon& answer, QWidget* parent = nullptr);
    explicit TfrmPlanleggerInvitasjonSvar(QWidget* parent = nullptr) : TfrmPlanleggerInvitasjonSvar(ostrel::orders::TInvitasjon{}, parent) {}

    QPushButton* btnOK;

private:
    ostrel::orders::TInvitasjon FAnswer;
};

