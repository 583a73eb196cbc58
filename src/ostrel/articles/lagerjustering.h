// Manual stock adjustment: lines of department, article, stock before and stock after, made
// into one adjustment by the database function LagLagerjusteringsordre in one transaction.
#pragma once

#include "core/currency.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace ostrel::articles {

struct TLagerjusteringLinje {
    int Ik_Ku_ID = 0;
    QString Va_ID;
    std::optional<TCurrency> FraAntall; // none while unknown
    std::optional<TCurrency> TilAntall; // none while not typed
    QString Beskrivelse;
};

// An adjusted quantity above a million is questioned; one written with 13 characters or more
// is a scanned barcode typed into the quantity and is refused.
enum class TJustertAntallSjekk { Ok, VeldigStort, ForStort };
TJustertAntallSjekk SjekkJustertAntall(TCurrency tilAntall);
QString JustertAntallTekst(TCurrency tilAntall);
// A quantity of a line's cell: none for an empty cell; a text that is no number raises.
std::optional<TCurrency> JusteringsAntall(const QVariant& cell);
// The question or refusal shown for a questioned line.
QString JustertAntallMelding(TJustertAntallSjekk sjekk, const TLagerjusteringLinje& linje);

// Asked for each questioned line: true keeps the line, false aborts the reading of lines (the
// adjustment then runs without lines and changes nothing).
using TJustertAntallSpoersmaal = std::function<bool(TJustertAntallSjekk, const TLagerjusteringLinje&)>;

struct TLagerjusteringResultat {
    int Lj_Id = 0;        // 0 when nothing was adjusted
    int Batcher = 0;      // statements that sent lines
    bool Avbrutt = false;
};

constexpr int kLagerjusteringBatch = 43;

// Runs the whole adjustment in one transaction on the connection; raises on any error after
// rolling back.
TLagerjusteringResultat LagLagerjustering(const QString& connectionName, const QVector<TLagerjusteringLinje>& linjer,
                                          const TJustertAntallSpoersmaal& spoer);

} // namespace ostrel::articles
