// Copies of an order, made by the database's KopierOrdre and KopierOrdreTilKunde: the
// refusals before anything is asked, the copy with the user's choices, the departments an
// order may go to, and the copy to several departments in one transaction.
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace ostrel::orders {

// "Kopier ordre": what the user chose.
struct TOrderCopyChoice {
    int QuantityPercentage = 100;
    bool CopyOrderedQuantity = true;
    bool CopyDeliveredQuantity = false;
    bool UseCurrentPrice = false;
};

// Why the shown order cannot be copied now; empty when it can.
QString OrderCopyRefusal(bool orderShown, bool editing);

// The copy of the order with the lines and the choice (never deducted from the original);
// returns the new order's number.
int CopyOrder(int orId, const TOrderCopyChoice& choice);

// A department the order can be copied to.
struct TAvdelingItem {
    int Ik_Ku_Id = 0;
    int Ik_Avdelingsnummer = 0;
    QString Ku_Adresse1;
    QString Text() const; // number, two spaces, name
};
QList<TAvdelingItem> CopyDepartments(int orId);

// A copy made for a department, as the result list shows it.
struct TDepartmentCopy {
    int Or_Id = 0;
    int Ku_Id = 0;
    QString Ku_Adresse1;
    int LinjeAntall = 0;
    int Ik_Avdelingsnummer = 0;
};

// Copies the order to each department in turn, all in one transaction: a refusal of one
// leaves none made. step is told after each department. Returns the orders made (departments
// that got none are left out), by department number.
QList<TDepartmentCopy> CopyToDepartments(int orId, const QList<int>& kuIds, const std::function<void()>& step = {});

} // namespace ostrel::orders
