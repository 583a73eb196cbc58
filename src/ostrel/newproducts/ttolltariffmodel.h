// An article's customs tariff numbers from the integrated catalogue, without widgets: the
// catalogue as it is offered (the chapters of the numbers in use in the article's group, or all
// of it), the article's chosen numbers with their confirmation, the rates of a number, and the
// save that confirms the chosen numbers and lets their rates reach the article.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace ostrel::newproducts {

struct TCatalogueRow {
    int Ttk_Id = 0;
    int Parent = -1; // -1: a chapter
    QString Nummer;
    QString Navn; // the company's own name, else the catalogue's
    QString Tollsats;
    QString La_Id;
};

// memValgtTolltariffNr
struct TChosenNumber {
    int Ttk_Id = 0;
    QString Nummer;
    QString Navn;
    QString La_Id;
    QString Sats; // exact decimal text, empty for none
    QDateTime KontrollertTid;
    QString KontrollertAvBruker;
};

struct TAgreementRate {
    QString Navn, Kode, Opprinnelse, Tollsats, Land;
};

class TTolltariffModel {
public:
    QList<TCatalogueRow> Catalogue;
    QList<TChosenNumber> Chosen;
    QString Va_Id;
    QString Vg_Id;
    QString Origin; // country of origin; empty: "ikke oppgitt"
    bool ShowAll = false;

    // Reads the catalogue and, with an article (or while none is chosen yet), the chosen numbers.
    void Load();
    // Adds a catalogue number with its rate (the first applying rate, else the catalogue's);
    // false when it is chosen already.
    bool Add(int catalogueRow);
    // Removes the chosen number, from the database at once.
    void Remove(int chosenRow);
    // Confirms the chosen number as the current user's now.
    void Confirm(int chosenRow);
    // The rates that apply to a catalogue number for the article and the origin.
    QList<TAgreementRate> Rates(int catalogueRow) const;
    // The duty rate of a number for a country and origin.
    static QString GetDutyRate(const QString& la_Id, int ttk_Id, const QString& origin_La_Id);
    // Writes the chosen numbers of the article.
    void Save();
};

} // namespace ostrel::newproducts
