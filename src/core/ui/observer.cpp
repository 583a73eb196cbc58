#include "core/ui/observer.h"

void TSubject::Attach(IObserver* AObserver)
{
    if (AObserver)
        FObservers.append(AObserver);
}

void TSubject::Detach(IObserver* AObserver)
{
    FObservers.removeOne(AObserver);
}

void TSubject::NotifyObservers(QObject* UpdatedObject)
{
    // A copy: an observer may detach itself while being told.
    const QList<IObserver*> observers = FObservers;
    for (IObserver* o : observers)
        o->UpdateObserver(UpdatedObject);
}
