// The rules of the order record: what a new order starts with, what a save needs and completes
// and what follows it, what refuses a delete and what it asks, and the currency totals under
// the order. Plain values in, plain values out; the order model (ordermodel.h) reads its
// record into these and acts on the answer.
#pragma once

#include "core/currency.h"
#include "core/faults.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace ostrel::orders {

// The order type of a direct order (delivered by the supplier) and of a commission order.
constexpr int kDirekteordre = 3;
constexpr int kKommisjonsordre = 6;

// A number field's value: nothing when it is null, empty or no whole number.
std::optional<int> OptionalInt(const QVariant& v);
// The warehouse is the one a setting names (the automated or the transit warehouse); never
// when the setting names none.
bool IsNamedWarehouse(std::optional<int> named, std::optional<int> warehouse);

// A value a rule gives a field of the order, in the order the rule gives them. Quiet: the
// field's own change rule does not run for it.
struct TFieldValue {
    QString Field;
    QVariant Value;
    bool Quiet = false;
    bool operator==(const TFieldValue&) const = default;
};
using TFieldValues = QList<TFieldValue>;

// What a new order starts with.
struct TNewOrderInput {
    int OrId = 0;
    bool PackQuantities = false; // the pack-quantity installations count no parcels
    QVariant MainWarehouse;      // setting: In_Hoved_Ik_Ku_ID
    int ProposedType = 0;        // the employee's default order type
    QString MainCurrency;        // of the main department; empty when none
    QDateTime Now;
    QString UserCode;            // of the login; empty when none
    int ActiveDepartment = -1;   // the main window's department, -1 when none
};
struct TNewOrder {
    TFieldValues Values;
    QString UserCode;                 // Or_An_ID after the values, when there is one
    std::optional<int> FromWarehouse; // Or_Fra_Ik_Ku_ID last: the main window's department
};
TNewOrder NewOrderValues(const TNewOrderInput& in);

// What the save writes into the order beside the user's values, all quietly: the freight is
// cleared for the database to compute unless entered by hand, the counts and switches left
// empty become 0, a department's order pays no VAT, and the audit fields.
struct TSaveCompletionInput {
    bool PortoOverridden = false; // Or_OverstyrPorto
    QStringList EmptyFields;      // those of ZeroWhenEmptyFields() without a value
    bool Department = false;      // the customer is a department
    bool Inserting = false;
    QString User;                 // the database's user; the audit fields take its first 15 characters
    QDateTime Now;
};
const QStringList& ZeroWhenEmptyFields();
TFieldValues SaveCompletions(const TSaveCompletionInput& in);

// What follows a saved order: the freight from the database while it is not invoiced, and
// the counts of its lines go when an edit made a commission order another type.
struct TAfterSave {
    bool Freight = false;
    bool DropCommissionCounts = false;
    bool operator==(const TAfterSave&) const = default;
};
TAfterSave AfterOrderSave(int orId, int status, bool wasEdit, int typeBefore, int typeNow);

// A saved line may change the freight: nothing when it is entered by hand or the order is
// new, the order saved (which computes it) while it is edited, else computed by the database.
enum class TFreightAfterLine { None, SaveOrder, Compute };
TFreightAfterLine FreightAfterLine(bool portoOverridden, bool inserting, bool editing);

// What the warehouse-management system (WMS) holds of a saved order.
struct TWmsStatus {
    bool WmsLager = false;    // its from-warehouse is run by the WMS
    bool IPlukkbolge = false; // on a pick wave
    bool IOppdrag = false;    // in an open mission
    bool HarLevert = false;   // a line has a delivered quantity
};
// Why the from-warehouse of a saved order may not change; empty when it may.
QString FraLagerNekt(const TWmsStatus& wms);

struct TOrdreSaveInput {
    bool KundeSperret = false;
    bool HarKurs = true;                  // Or_Vu_Kurs set (clearing the customer clears it)
    QString LbId;                         // delivery terms; empty when none
    QString BbId;                         // payment terms; empty when none
    QString AnId;                         // user code
    int Ordretype = 0;
    bool OrdretypeFinnes = true;          // the order type is one of the register's
    std::optional<int> FraIkKuId;         // from-warehouse
    std::optional<int> EierIkKuId;        // owner department
    std::optional<int> PrevFraIkKuId;     // from-warehouse when the edit began
    std::optional<TWmsStatus> Wms;        // read when a saved order's from-warehouse changed
    std::optional<int> TilIkKuId;         // to-warehouse
    std::optional<int> PrevTilIkKuId;     // to-warehouse when the edit began
    std::optional<int> LeId;              // supplier of a direct order
    std::optional<int> DirekteordreLeId;  // setting: default supplier of direct orders
    std::optional<int> AutostoreIkKuId;   // setting: the automated warehouse
    bool Inserting = false;
    bool HarLinjer = false;
};

// What the save finds: the faults that stop it, and what it completes before writing.
struct TOrdreSaveDecision {
    TFaultList Faults;
    std::optional<int> FraIkKuId; // a direct order without from-warehouse takes the owner
    std::optional<int> LeId;      // a direct order without supplier takes the default one
    QString Warning;              // said when the supplier was filled in
};
TOrdreSaveDecision CheckOrdreBeforeSave(const TOrdreSaveInput& in);

// The refusal of a delete ahead of any question, empty when the order may go.
QString OrdreSlettNekt(int status, bool autostoreOrdre, bool harSamleordre);

// "Er du sikker på at du vil slette ordrenr <n> ?"
QString OrdreSlettSporsmaal(int orId);

// The questions a delete asks, in their order; the first answered no keeps the order.
struct TDeleteQuestion {
    bool Warning = false; // a warning, else a confirmation
    QString Text;
    bool operator==(const TDeleteQuestion&) const = default;
};
QList<TDeleteQuestion> DeleteQuestions(int orId, bool harBookinger, bool harAlias, bool harLevert);

// The total including VAT in the order currency: the local amount divided by the rate and
// multiplied by the currency's ratio; 0 when the rate is 0.
TCurrency ValutaSum(TCurrency sumInklMva, TCurrency kurs, TCurrency forhold);

// Installations whose company name contains "Halvmark" keep delivery details with their orders.
bool HalvmarkInstallasjon(const QString& firmanavn);
// Installations whose company name contains "Fennik" or "Tolvmar" keep pack quantities and
// pickers; a new order counts no parcels there.
bool PackQuantityInstallation(const QString& firmanavn);
// Their new lines order the article's maximum stock in packs, but in the one database of theirs
// that keeps to its own quantities.
bool LinesInPacks(const QString& database);
// The orders' main currency: the main department's of the login, else the local one.
QString MainCurrencyOfOrders(const QString& loginCurrency, const QString& lokalVuId);

// The statuses of the delivery details, by their value 0, 1 and 2.
const QStringList& OrdreleveringStatuser();
constexpr int kOrdreleveringGodkjent = 1;
// Why the delivery details may not be saved; empty when they may. An approval needs the
// order's work list (project).
QString OrdreleveringLagreNekt(int odStatus, bool harArbeidsliste);

} // namespace ostrel::orders
