// The planner's event dialog, used by every calendar of the program: subject, place, label,
// times, recurrence, reminder, state, resource and message, plus the colleagues invited and
// the sales order the event belongs to.
#pragma once

#include "core/ui/genericdlg.h"
#include "core/ui/schedulerview.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace ostrel::orders {
class TdmPlanleggerData;
}

class TfrmPlanleggerEvent : public TGenericDlgForm {
    Q_OBJECT
public:
    // The keys of TSchedulerEvent::Custom the dialog reads and writes.
    static inline const QString kInviterte = QStringLiteral("Pla_Inviterte");
    static inline const QString kOrdre = QStringLiteral("Pla_Or_Id");

    explicit TfrmPlanleggerEvent(const ostrel::ui::TSchedulerEvent& event, QWidget* parent = nullptr);
    explicit TfrmPlanleggerEvent(QWidget* parent = nullptr) : TfrmPlanleggerEvent(ostrel::ui::TSchedulerEvent{}, parent) {}
    ~TfrmPlanleggerEvent() override;

    // The event as the dialog holds it now.
    ostrel::ui::TSchedulerEvent Event() const;
    bool DeleteRequested() const { return FDelete; }
    // True when the event overlaps another busy event of its resource.
    bool HasConflict() const;
    // Moves the event to the first free time of its resource of the same length, from its start.
    void FindAvailableTime();
    void SetOrder(const QVariant& orId);

    QLineEdit *edtTema, *edtSted;
    QComboBox *cbEtikett, *cbPaaminnelse, *cbVisTidSom, *cbRessurs;
    QDateTimeEdit *edtStart, *edtSlutt;
    QCheckBox* cbHeleDagen;
    QLabel *lblGjentagelse, *lblKonflikt, *lblOrdre;
    QPushButton *btnGjentagende, *btnFinnTid, *btnVelgOrdre, *btnIngenOrdre;
    QListWidget* cbParticipent;
    QPlainTextEdit* memMelding;
    QPushButton *btnOK, *btnCancel, *btnSlett;

private:
    void FillParticipants();
    void UpdateState();
    void EditRecurrence();
    void PickOrder();
    ostrel::ui::TSchedulerEvent FEvent;
    QString FRecurrence;
    QVariant FOrder;
    QStringList FInvited;
    bool FDelete = false;
    struct TListenerPause;
    std::unique_ptr<TListenerPause> FPause;
};

