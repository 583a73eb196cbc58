// The observer list every window and frame joins while it lives. Nothing sends
// notifications through it yet; windows keep the registration so that a later sender
// reaches all of them.
#pragma once

#include <QList>

class QObject;

class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void UpdateObserver(QObject* UpdatedObject) = 0;
};

class TSubject {
public:
    // Appends; attaching the same observer twice gives two entries.
    void Attach(IObserver* AObserver);
    // Removes the first entry of that observer; an absent one is ignored.
    void Detach(IObserver* AObserver);
    // Calls every entry in order.
    void NotifyObservers(QObject* UpdatedObject);
    int Count() const { return int(FObservers.size()); }
    int CountOf(const IObserver* AObserver) const { return int(FObservers.count(const_cast<IObserver*>(AObserver))); }

private:
    QList<IObserver*> FObservers;
};
