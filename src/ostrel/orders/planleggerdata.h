// The planner's data: events read for the visible days, saved and deleted through the
// database's functions, invitations answered, and the background listener that shows due
// invitations, answers to the user's own invitations and internal messages.
#pragma once

#include "core/ui/schedulerview.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QTimer;

namespace ostrel::orders {

struct TInvitasjon {
    int Pla_Id = 0;
    QString An_Id;          // the invitee
    QString InvitertAv;     // the inviter's name
    QString Innkalt;        // the invitee's name
    QString Tema, Sted, Melding;
    QDateTime Start, Slutt;
    QString Inviterte;      // the names of everyone invited
    int Status = 0;
    QString Svar;           // the answer text (answers only)
};

struct TMelding {
    qint64 Me_Id = 0;
    QString Fra, Til;
    QDateTime Tidspunkt;
    QString Tekst;          // unscrambled
};

struct TAvtale {
    int Pla_Id = 0;
    int Type = 0;           // 0 single, 1 recurring pattern
    ostrel::ui::TSchedulerEvent Event;
    QVariant Or_Id;
    QString Ku_Navn;
    QString PrintInfo;
    QString Inviterte;      // employee ids, separated by commas
    QList<int> Fjernet;     // removed occurrences of a pattern
};

class TPlanleggerRules {
public:
    // The user's employee id, and the resource that employee owns (null when none).
    static QString CurrentEmployee();
    static QVariant ResourceOfEmployee(const QString& anId);
    // Events of [from, to): single events overlapping it and every pattern starting before its end.
    static QList<TAvtale> Events(const QDateTime& from, const QDateTime& to);
    static std::optional<TAvtale> Event(int plaId);
    // The items the view draws for the events in [from, to): a pattern's occurrences, without
    // the removed ones; an order's event shows " (Ordre %d, %s)" after its caption.
    static QList<ostrel::ui::TSchedulerItem> Items(const QList<TAvtale>& events, const QDateTime& from,
                                                   const QDateTime& to, const QHash<int, QColor>& resourceColours);
    static QString EventText(const TAvtale& event);
    // Saves the event and sends its invitations again; returns its id.
    static int Save(const TAvtale& event);
    static int Delete(const QList<int>& plaIds);
    // Every event of a resource (single events and patterns).
    static QList<TAvtale> EventsOfResource(const QVariant& resource);
    // True when the resource has an event of that subject over exactly that time.
    static bool HasSameEvent(const QVariant& resource, const QDateTime& start, const QDateTime& finish, const QString& caption);
    static void DeleteOccurrence(int plaId, int index);
    // Employees that can be invited to an event of a resource: those owning another resource.
    static QList<QPair<QString, QString>> Invitable(const QVariant& resource);
    // Resources by name: id, name, colour.
    struct TRessurs {
        int Id;
        QString Navn;
        QColor Farge;
        QString An_Id;
    };
    static QList<TRessurs> Resources();

    // The listener's reads and the answers.
    static QList<TInvitasjon> DueInvitations();
    static QList<TInvitasjon> Answers();
    enum class TSvar { Aksepter = 1, Avslaa = 2, Paaminn = 3 };
    // The number of invitation rows changed: 0 when the invitation no longer applies.
    static int Answer(int plaId, const QString& anId, TSvar svar, int minutes = 10);
    static int AnswerShown(int plaId, const QString& anId);
    static QString AnswerText(int status);
    static QList<TMelding> Messages();
    static void DeleteMessages(const QList<qint64>& ids);
};

// The listener: every 6 seconds the user's messages, every sixth time also due invitations
// and answers. It never runs inside an open transaction and is stopped while it works and
// while an event dialog is open.
class TdmPlanleggerData : public QObject {
    Q_OBJECT
public:
    // The program's one module, made on first use and owned by the application.
    static TdmPlanleggerData& Instance();
    explicit TdmPlanleggerData(QObject* parent = nullptr);

    void StartListener();
    bool ListenerActive() const;
    // One tick, as the timer runs it.
    void Tick();
    // Stops the timer for the life of the returned guard and restores its state after.
    class TPause {
    public:
        explicit TPause(TdmPlanleggerData& module);
        ~TPause();

    private:
        TdmPlanleggerData& FModule;
        bool FWasActive;
    };
    int TickCount() const { return FTicks; }

    QTimer* timAktivitet;

private:
    void ShowInvitations();
    void ShowAnswers();
    void ShowMessages();
    int FTicks = 0;
};

} // namespace ostrel::orders
