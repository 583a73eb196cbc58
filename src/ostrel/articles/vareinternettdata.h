// What the article window ticks for an article or its product beside their rows: the web-shop
// article types of an article, the tags of a product, and the product's name in the language
// of the main department. Each write replaces the old rows in one transaction.
#pragma once

#include <QList>
#include <QString>

class TDataSet;

namespace ostrel::articles {

// One row of a list the user ticks: the register's id and name, and whether it is ticked.
struct TValgPunkt {
    int Id = 0;
    QString Navn;
    bool Valgt = false;
    bool operator==(const TValgPunkt&) const = default;
};

// Every web-shop article type, by id, ticked when the article has it.
QList<TValgPunkt> InternetVaretyper(const QString& vaId);
void LagreInternetVaretyper(const QString& vaId, const QList<int>& ivtIds);

// Every product tag, by name, ticked when the product has it (none ticked without a product).
QList<TValgPunkt> ProduktTagger(const QString& pId);
void LagreProduktTagger(const QString& pId, const QList<int>& ptIds);

// The product's name in the language of the main department's profile becomes navn, when it
// differs; nothing without such a language.
void SettProduktnavnPaaHovedspraak(const QString& pId, const QString& navn);

// Puts a record in edit for a change kept outside its row (ticks of a list) and marks the row
// changed, so that saving keeps the edit instead of dropping it; a record already being
// edited stays as it is. Nothing happens without a record.
void EditAsChanged(TDataSet* dataSet, const QString& keyField);

} // namespace ostrel::articles
