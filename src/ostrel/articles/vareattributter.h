// The attribute values of one article: the checks before they are saved and the save itself,
// for the article alone or for every variant of its product. A colour and size pair names one
// variant of a product; required attributes must have a value.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <optional>
#include <utility>

class TStatement;

namespace ostrel::articles {

// Member types of an attribute group.
constexpr int kAttributtFarge = 0;
constexpr int kAttributtStorrelse = 1;
constexpr int kAttributtUtenType = -2;

// One attribute of the product's group with the article's value.
struct TAttributtRad {
    int A_Id = 0;
    QString A_Navn;
    QVariant Av_Id;     // null: no value
    bool Paakrevd = false;
    QVariant Desimal;   // null: none
    int Agm_Type = kAttributtUtenType;
    bool FlereVerdier = false;
};

// One of the article's values of an attribute that allows several.
struct TAttributtMultiRad {
    int A_Id = 0;
    QVariant Av_Id;
    QVariant Desimal;
};

// The article's (:Va_ID) values of attributes outside its product's group: Vat_Va_Id, A_Id,
// A_Navn, Av_Id, Av_Navn.
extern const char* const kVerdierUtenforGruppeSql;

// The colour and size values the rows give: -1 when the group has no such member, 0 when
// the member has no value (the last row of each type counts).
std::pair<int, int> FargeOgStorrelse(const QList<TAttributtRad>& rader);

// True when a required attribute is left without a value: a single-value attribute needs
// its own value, one that allows several values at least one of those.
bool PaakrevdUtenVerdi(const QList<TAttributtRad>& rader, const QList<TAttributtMultiRad>& multi);

// Another article of the product holding both the colour and the size value: its number and
// name. Nothing when the pair is free or the group lacks a colour or size member.
std::optional<std::pair<QString, QString>> FargeOgStorrelseBruktAv(const QString& connection, const QString& vaId,
                                                                    const QString& pId, const QList<TAttributtRad>& rader);

// Writes the values in one transaction: for the article alone, or (alleVarianter) the
// descriptive values for every article of the product, leaving their colours and sizes. The
// articles written are stamped as changed.
void LagreVareAttributter(const QString& connection, const QString& vaId, const QString& pId,
                          const QList<TAttributtRad>& rader, const QList<TAttributtMultiRad>& multi, bool alleVarianter);

// Asks, then takes one value off the article at once and stamps it as changed; true when
// it was taken off.
bool SlettVerdiFraVare(const QString& connection, const QString& vaId, const QVariant& avId);

// The (key, name) pairs of the first two columns of a query, for a drop-down in a grid cell.
QList<std::pair<QVariant, QString>> ValgListe(const TStatement& statement, const QVariantHash& params = {});

// The decimal value as typed: comma or full stop as decimal separator; null when empty.
// Raises with a Norwegian message when it is no number.
QVariant DesimaltallAvTekst(const QString& text);

} // namespace ostrel::articles
