// The lock on an order while this session edits it. Another session's edit, effectuation or
// delete of the order is refused meanwhile with a message naming who edits it. The lock lives
// in the database session (dbo.LaasOrdre, dbo.FrigiOrdre), so a client that dies holds nothing.
#pragma once

#include <QString>
#include <optional>

namespace ostrel::orders {

class TOrdreLaas {
public:
    explicit TOrdreLaas(QString connectionName);
    ~TOrdreLaas(); // gives back a lock still held
    TOrdreLaas(const TOrdreLaas&) = delete;
    TOrdreLaas& operator=(const TOrdreLaas&) = delete;

    struct TResultat {
        QString Melding; // the refusal naming the holder; nothing is locked then
        int Status = 0;  // the order's status once a write under way elsewhere has ended
    };
    // Locks orId for an edit; a lock held on another order is given back first.
    TResultat Laas(int orId);
    // Gives back the lock held, if any.
    void Frigi();
    std::optional<int> Laast() const { return FOrId; }

private:
    QString FConnection;
    std::optional<int> FOrId;
};

} // namespace ostrel::orders
