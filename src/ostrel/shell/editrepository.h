// The shared editor repository of the main window: the lookup editors every window may use
// for the common registers, each a key field over one of the data module's shared datasets
// (Kundetype is a fixed list instead).
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TDataSet;
class TdmDataModul;

struct TEditRepositoryItem {
    QString Name;
    QString KeyField;
    TDataSet* ListSource = nullptr;
    QStringList Items; // the fixed list of an editor without list source
};

// A QObject, so the application context can lend it to every window.
class TEditRepository : public QObject {
    Q_OBJECT
public:
    // The items over the datasets of a data module.
    void Fill(TdmDataModul& dm);
    // nullptr when there is no item of that name (any case).
    const TEditRepositoryItem* Item(const QString& name) const;
    const QList<TEditRepositoryItem>& Items() const { return FItems; }

private:
    QList<TEditRepositoryItem> FItems;
};
