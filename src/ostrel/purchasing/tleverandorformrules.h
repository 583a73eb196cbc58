// The rules of the supplier card as plain values: what a save requires, in which column of
// the statistics a year's deliveries stand, the title of the card's first page, the data line
// a document made from a template gets, and the pattern of the direct orders' article filter.
#pragma once

#include "core/faults.h"

#include <QString>
#include <QVariant>

namespace ostrel::purchasing {

struct TLeverandorSaveInput {
    QVariant LeId;  // null when not given
    QString Navn;
    QVariant ProId; // null when not given
};

// "Du må oppgi leverandørnummer ...", navn, profil: each with its field.
TFaultList CheckLeverandorBeforeSave(const TLeverandorSaveInput& input);

// The statistics' column of deliveries expected in year (0: no expected date) seen in
// currentYear: 0 for later years, 1 to 5 for this year and the four before it, 6 for no date,
// -1 for older years, which are not shown.
int StatistikkKolonne(int year, int currentYear);

// The first page's title: the type's name followed by " opplysninger".
QString LeverandorOpplysningerTittel(const QString& typeNavn);

// A template document's data line: name, postal address, postal code and town, tab-separated.
QString DokumentDatalinje(const QString& navn, const QString& adresse, const QString& postnr, const QString& sted);

// The LIKE pattern of "contains text": the text's own %, _ and \ match themselves.
QString InneholderMonster(const QString& text);

} // namespace ostrel::purchasing
