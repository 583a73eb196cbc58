// Symbol cards: the rows of the symbol register with their pictures, read into a list in
// memory and shown as cards 64 pixels wide. A symbol's picture is the file of its file name in
// the folder "Symboler" under the application folder; only the file's own name is used, so a
// name with folders in it never reaches outside that folder.
#pragma once

#include <QByteArray>
#include <QString>

class QListWidget;
class TDataSet;

namespace ostrel::articles {

// The picture file of a symbol file name; empty when the name is blank.
QString SymbolFil(const QString& symFilnavn);
// The file's bytes; empty when it is missing or cannot be read.
QByteArray SymbolBildeData(const QString& symFilnavn);

// Declares the fields of a symbol list in memory (Sym_Id, Sym_Syk_Id, Sym_Navn, Syk_Navn,
// Sym_Filnavn, Image).
void DeklarerSymbolFelter(TDataSet& list);
// Appends the current row of source (which brings the register's columns) to the list, with
// its picture read from the folder.
void LeggTilSymbol(TDataSet& list, const TDataSet& source);
// Moves the symbol from one list to the other; false when from does not hold it.
bool FlyttSymbol(TDataSet& from, TDataSet& to, int symId);
// Makes the cards of the list anew: the name, the picture when it has one, the id as data.
void VisSymbolKort(QListWidget* cards, TDataSet& list);
// A card list as the symbol frames show it.
QListWidget* LagSymbolKortliste(QWidget* parent, const char* name);

} // namespace ostrel::articles
