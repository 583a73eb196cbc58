// The rules of the order record: what a save needs and completes, what refuses a delete, and
// the currency totals under the order. Plain values in, plain values out; the order model
// (ordermodel.h) reads its record into these and acts on the answer.
#pragma once

#include "core/currency.h"
#include "core/faults.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ostrel::orders {

// The order type of a direct order (delivered by the supplier) and of a commission order.
constexpr int kDirekteordre = 3;
constexpr int kKommisjonsordre = 6;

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

// The total including VAT in the order currency: the local amount divided by the rate and
// multiplied by the currency's ratio; 0 when the rate is 0.
TCurrency ValutaSum(TCurrency sumInklMva, TCurrency kurs, TCurrency forhold);

// Installations whose company name contains "Halvmark" keep delivery details with their orders.
bool HalvmarkInstallasjon(const QString& firmanavn);

// The statuses of the delivery details, by their value 0, 1 and 2.
const QStringList& OrdreleveringStatuser();
constexpr int kOrdreleveringGodkjent = 1;
// Why the delivery details may not be saved; empty when they may. An approval needs the
// order's work list (project).
QString OrdreleveringLagreNekt(int odStatus, bool harArbeidsliste);

} // namespace ostrel::orders
