// The order lines as scanner picking writes them, without widgets: the quantity field of the
// mode (delivered, or picked in the automated warehouse's replenishment), the article of a
// scanned code, an AutoStore pick list's confirmation, an internet order's package line, a line
// of an article not on the order, storing the quantity, what a line's colour is and what a
// colour key counts. The lines are the order window's line dataset; its rules and the
// database's triggers do the rest. The scanner frame (tfraordreplukkscanner.h) asks it.
#pragma once

#include "plukkscannerrules.h"

#include "core/currency.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class TDataSet;
class TDecodeEAN128;
class TField;

class TPlukkScannerModel {
public:
    // The order window's line dataset; never opened here.
    TDataSet* Ordrelinje = nullptr;
    bool Replenish = false;
    bool AutoPick = false;

    // While the model (or the frame, through it) writes the lines, a quantity changing in the
    // grid is not the worker's typing.
    class TEgenSkriving {
    public:
        explicit TEgenSkriving(TPlukkScannerModel& model) : FModel(model), FFor(model.FEgenSkriving) { model.FEgenSkriving = true; }
        ~TEgenSkriving() { FModel.FEgenSkriving = FFor; }
        TEgenSkriving(const TEgenSkriving&) = delete;
        TEgenSkriving& operator=(const TEgenSkriving&) = delete;

    private:
        TPlukkScannerModel& FModel;
        bool FFor;
    };

    // "Ol_Plukket" in replenishment, else "OL_Levert".
    QString Antallfelt() const;
    // A field of the current line; null without an open line dataset or such a field.
    TField* Linjefelt(const QString& name) const;
    // A number of the current line; 0 without a line.
    TCurrency Linjeverdi(const QString& name) const;
    bool HarLinjer() const;
    bool KanRedigereLevert(bool boksLaast) const;

    // The article of a scanned code: its number, else the article of a barcode or alias; the
    // data module's article row then stands on it. Empty when there is none.
    QString FinnVare(const QString& kode) const;
    // The found article's quantity per unit; 1 where it has none.
    TCurrency VareEnhet() const;
    // What a scanned code stands for: a long code's article (choose picks one when several
    // match, nothing chosen keeps the 13 characters), an internet order's package number, or
    // an article's code, through the GS1-128 decoder when one is attached and the code is
    // shorter than 20, with the quantity it carries.
    struct TSkanning {
        QString Kode;
        bool Pakkenummer = false;
        std::optional<QString> Antall; // the quantity box's new text
    };
    using TVelgVare = std::function<std::optional<QString>(TDataSet* varer)>;
    TSkanning Tolk(const QString& skannet, bool pakkeAntall, bool negativ, TDecodeEAN128* decoder, const TVelgVare& velg) const;
    // The AutoStore pick list of this order, with its line here, that the scan box's text
    // numbers; pick-list numbers are integers, so a longer number (a barcode) is none.
    std::optional<int> AutoStorePlukkliste(const QString& tekst) const;
    // The pick list's line gets the quantity 1.
    void BekreftPlukkliste(int nummer);
    // An internet order's package: one line of the miscellaneous article named by the package
    // number, made when there is none, with the quantity 1.
    void KoblePakke(const QString& kolId);
    // The current line becomes the article's; false when the order has none.
    bool FinnLinje(const QString& vaId);
    // A line of an article the order did not have: extra delivered, none ordered; left in edit.
    void LeggTilEkstralinje(const QString& vaId);
    // The current line into edit, for a quantity to be stored.
    void Rediger();
    // Stores the quantity into the current line (none given: the line is only posted).
    void LagreAntall(std::optional<TCurrency> verdi);
    bool Redigeres() const;
    // Posts the current line when it is being edited.
    void PostEndring();

    // Whether a change of a field in the grid is the worker's quantity, to be posted; a
    // quantity above the limit was a scan and gets its old value back.
    bool GridAntallEndret(TField* field);
    // The colour of a line of the dataset; none outside it.
    std::optional<ostrel::orders::TPlukkFarge> Farge(int record) const;
    // The lines a colour key counts.
    int Tell(ostrel::orders::TPlukkFarge key) const;

private:
    bool FEgenSkriving = false;
};
