// The rules of an invoice control as plain values: the status text, the differences of the
// head and of a line, which differences are shown red, when the control may be edited and
// what the approve command says, and the selection of the deviation list.
#pragma once

#include "core/currency.h"

#include <QString>

namespace ostrel::receivables {

// "Ordre Sendt (Ikke godkjent)", "Faktura mottatt (Godkjent)", ...
QString FakturakontrollStatusTekst(int status);
// Approve or withdraw: "Godkjenn" below 8, else "Opphev godkjenning"; enabled below 16.
QString GodkjennCaption(int status);
bool StatusKanEndres(int status);
// Header fields and lines are editable when "Tillat redigering" is ticked and the control is
// at most 7; the box itself only below 8.
bool RedigeringTillatt(bool tillatRedigering, int status);
bool TillatRedigeringAktiv(int status);

// The head's differences: B ordered and D delivered (from the order, without VAT), C the
// control's ordered, E received and F invoiced total, r its VAT rate (null: no VAT shown).
struct THodeDiff {
    TCurrency DiffBekr, DiffMottatt, DiffFakt;
    bool HarMva = false;
    TCurrency Mva;
};
THodeDiff HodeDiff(TCurrency b, TCurrency d, TCurrency c, TCurrency e, TCurrency f, bool harSats, TCurrency sats);
// DiffBekr and DiffMottatt are red when not 0; DiffFakt when below 0 or above 0.1.
bool DiffRod(TCurrency diff);
bool DiffFaktRod(TCurrency diff);
// A difference cell of the line grid is red when it is negative or not whole (empty too).
bool LinjeDiffRod(const QVariant& value);

struct TLinjeDiff {
    TCurrency DiffMottFaktAntall, DiffBestFaktPris, MottattSum, DiffFakt;
};
TLinjeDiff LinjeDiff(TCurrency bestPris, TCurrency mottAnt, TCurrency faktAnt, TCurrency faktPris, TCurrency faktSum);
// The stored line sum: quantity × price to four decimals.
TCurrency LinjeSum(TCurrency faktAnt, TCurrency faktPris);

// The condition of the deviation list: only lines whose invoiced and received quantities
// differ by more than 0.5 when kunMedAvvik, and only the control fkhId when it is set. Both
// restrictions hold together.
QString AvvikslisteBetingelse(bool kunMedAvvik, bool kunEnKontroll);

} // namespace ostrel::receivables
