// What the settlement readers look up in the shop's tables: departments, merchant ids at the
// payment intermediaries, tills by terminal number, VAT rates, accounts and the departments of
// orders and till receipts. The window answers from the database; TBankOppslagTabell answers
// from tables filled by hand.
#pragma once

#include "core/currency.h"

#include <QHash>
#include <QString>
#include <map>
#include <optional>
#include <tuple>

namespace ostrel::bank {

class IBankOppslag {
public:
    virtual ~IBankOppslag() = default;

    // Innstillinger.In_Hoved_Ik_Ku_ID.
    virtual int HovedAvdeling() const = 0;
    // Innstillinger.In_Postordre_Ik_Ku_ID; none when the shop has no web-shop department.
    virtual std::optional<int> NettbutikkAvdeling() const = 0;
    // Ik_BrukerstedsNr of the web-shop department, else of the main department; 0 when it has none.
    virtual int NettbutikkBrukerstedsNr() const = 0;
    // The BetalingsformidlerInternkunde row of a department at an intermediary (Bfi_Bfm_ID):
    // none when there is no row; a row whose Bfi_BrukerstedsID is NULL gives an empty optional.
    virtual std::optional<std::optional<QString>> BrukerstedsID(int avdeling, int formidler) const = 0;
    // The smallest Ikk_Ik_Ku_ID of the active tills whose Ikk_Bax equals the terminal number,
    // compared as text (the universal gift card)...
    virtual std::optional<int> TerminalAvdelingTekst(const QString& bax) const = 0;
    // ...or as whole numbers, Ikk_Bax trimmed (the Nets gift card).
    virtual std::optional<int> TerminalAvdelingTall(qint64 bax) const = 0;
    // Mvakode.Mva_Sats of a VAT code; none when the code is not there.
    virtual std::optional<TCurrency> MvaSats(int kode) const = 0;
    // kontoplan.kp_konto of an account id ("collectorbank"); none when there is no such row.
    virtual std::optional<int> Konto(const QString& kontoId) const = 0;
    // ordre.Or_Eier_Ik_ku_id of the order Or_Id.
    virtual std::optional<int> OrdreAvdeling(qint64 ordreId) const = 0;
    // Pos_Or_Ik_Ku_ID of the till receipt Pos_Or_Id at till Pos_Or_KasseNr of the department
    // whose Ik_Avdelingsnummer is the given number.
    virtual std::optional<int> KvitteringAvdeling(int avdelingsnummer, int kasseNr, qint64 kvitteringId) const = 0;
    // Or_Eier_Ik_ku_id of the order whose payment row (OrdreBetaling) has Orb_Referanse1 = referanse.
    virtual std::optional<int> BetalingAvdeling(const QString& referanse) const = 0;
};

// The look-ups answered from plain tables: for tests and for tools that read files without a
// database. Tills are (department, terminal number as stored, active).
class TBankOppslagTabell : public IBankOppslag {
public:
    struct TKasse {
        int Avdeling = 0;
        QString Bax;
        bool Aktiv = true;
    };

    int Hovedavdeling = 1;
    std::optional<int> Nettbutikkavdeling;
    std::map<int, int> AvdelingBrukerstedsNr;                         // Ik_Ku_ID -> Ik_BrukerstedsNr
    std::map<std::pair<int, int>, std::optional<QString>> Formidler;  // (Ik_Ku_ID, Bfm_ID) -> Bfi_BrukerstedsID
    QList<TKasse> Kasser;
    std::map<int, TCurrency> Mva;                                     // Mva_Id -> Mva_Sats
    QHash<QString, int> Kontoplan;                                    // kp_id -> kp_konto
    std::map<qint64, int> Ordre;                                      // Or_Id -> Or_Eier_Ik_ku_id
    std::map<std::tuple<int, int, qint64>, int> Kvitteringer;         // (Ik_Avdelingsnummer, kasse, Pos_Or_Id) -> Ik_Ku_ID
    QHash<QString, int> Betalinger;                                   // Orb_Referanse1 -> Or_Eier_Ik_ku_id

    int HovedAvdeling() const override { return Hovedavdeling; }
    std::optional<int> NettbutikkAvdeling() const override { return Nettbutikkavdeling; }
    int NettbutikkBrukerstedsNr() const override
    {
        const auto it = AvdelingBrukerstedsNr.find(Nettbutikkavdeling.value_or(Hovedavdeling));
        return it == AvdelingBrukerstedsNr.end() ? 0 : it->second;
    }
    std::optional<std::optional<QString>> BrukerstedsID(int avdeling, int formidler) const override
    {
        const auto it = Formidler.find({avdeling, formidler});
        if (it == Formidler.end())
            return std::nullopt;
        return it->second;
    }
    std::optional<int> TerminalAvdelingTekst(const QString& bax) const override
    {
        std::optional<int> best;
        for (const TKasse& k : Kasser)
            if (k.Aktiv && k.Bax == bax && (!best || k.Avdeling < *best))
                best = k.Avdeling;
        return best;
    }
    std::optional<int> TerminalAvdelingTall(qint64 bax) const override
    {
        std::optional<int> best;
        for (const TKasse& k : Kasser) {
            bool ok = false;
            const qint64 n = k.Bax.trimmed().toLongLong(&ok);
            if (k.Aktiv && ok && n == bax && (!best || k.Avdeling < *best))
                best = k.Avdeling;
        }
        return best;
    }
    std::optional<TCurrency> MvaSats(int kode) const override
    {
        const auto it = Mva.find(kode);
        return it == Mva.end() ? std::nullopt : std::optional<TCurrency>(it->second);
    }
    std::optional<int> Konto(const QString& kontoId) const override
    {
        const auto it = Kontoplan.constFind(kontoId);
        return it == Kontoplan.cend() ? std::nullopt : std::optional<int>(*it);
    }
    std::optional<int> OrdreAvdeling(qint64 ordreId) const override
    {
        const auto it = Ordre.find(ordreId);
        return it == Ordre.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::optional<int> KvitteringAvdeling(int avdelingsnummer, int kasseNr, qint64 kvitteringId) const override
    {
        const auto it = Kvitteringer.find({avdelingsnummer, kasseNr, kvitteringId});
        return it == Kvitteringer.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::optional<int> BetalingAvdeling(const QString& referanse) const override
    {
        const auto it = Betalinger.constFind(referanse);
        return it == Betalinger.cend() ? std::nullopt : std::optional<int>(*it);
    }
};

} // namespace ostrel::bank
