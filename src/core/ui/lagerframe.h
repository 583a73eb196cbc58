// A check list of the chain's departments that windows embed to work on a choice of them:
// "1 Butikk Nord", ordered by department number, with "Kun aktive avdelinger" and the pop-up
// "Velg alle"/"Velg ingen". The checked departments are read as a count, names, numbers or
// customer ids; in statements use the id array (SelectedDepartmentArray) as a bound parameter.
#pragma once

#include "core/ui/genericframe.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QListWidget;
class QMenu;

class TfraLager : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraLager(QWidget* parent = nullptr);
    ~TfraLager() override;

    QCheckBox* cbAktiveAvdelinger;
    QListWidget* clbLager;
    QMenu* pmLager;
    QAction* pmiSelectAll;
    QAction* pmiDeselectAll;

    // (Re)loads the list; nothing checked.
    void Execute();
    int GetSelectedCount() const;
    // "(" + the names joined with "," + ")".
    QString GetSelectedDepartmentNameList() const;
    // The department numbers joined with ",".
    QString GetSelectedDepartmentNoList() const;
    // The customer ids joined with ","; the second form puts one id a line into list.
    QString GetSelectedDepartmentPKList() const;
    void GetSelectedDepartmentPKList(QStringList& list) const;
    // "(" + the customer ids joined with "," + ")".
    QString GetSelectedCommaList() const;
    // The customer ids, and as an array value ("{1,2}") for "= any(cast(:ids as integer[]))".
    QList<int> SelectedDepartmentIds() const;
    QString SelectedDepartmentArray() const;
    void pmiSelectAllClick();
    void pmiDeselectAllClick();

private:
    struct TRecordID {
        int ID = 0;
        QString Name;
        QString DepartmentNo;
    };
    QList<TRecordID> Selected() const;
    QList<TRecordID> FRecords; // one per item, in list order
};
