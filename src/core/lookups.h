// The look-ups: every list of keys with a shown text that a field chooses from (countries,
// currencies, suppliers, terms, departments, ...) is declared once here, by name. A combo
// names its look-up in Designer (the "lookup" property beside "dataField") or through
// ostrel::ui::BindLookup, and the window kit fills it from this catalogue and fills it again
// when one of the look-up's tables changes.
//
//   {.Name = "Poststed", .SQL = "select Po_ID, Po_Navn from Poststed where Po_La_ID = :La order by Po_ID",
//    .WithEmpty = false, .Tables = {"Poststed"}, .Params = {"La"}}
//
// A write through a dataset whose updating table a look-up reads tells the catalogue by
// itself; a write by a plain statement calls TablesChanged. The self-check prepares every
// declaration on the test database.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

class QSqlDatabase;

struct TLookupDecl {
    QString Name;
    QString SQL;           // the first two columns: the key and the text shown for it
    bool WithEmpty = true; // an empty first item stands for "no value"
    QStringList Tables;    // a change in any of them means reading it again
    QStringList Params;    // the named parameters of SQL, without the colon
};

struct TLookupRow {
    QVariant Key;
    QString Text;
};

namespace ostrel::lookups {

// The whole catalogue, in the order declared.
const QList<TLookupDecl>& Catalogue();
// The declaration of a name (case-insensitive); nullptr when there is none.
const TLookupDecl* FindLookup(const QString& name);
// The same, raising an Exception naming the look-up when there is none.
const TLookupDecl& LookupByName(const QString& name);

// The rows of a look-up on the main connection; params gives every declared parameter.
QList<TLookupRow> ReadLookup(const TLookupDecl& decl, const QVariantHash& params = {});
// The same for parameters taken from a record, which the next making of a window would not
// ask for again: not read ahead for it (see TSharedLookupReads).
QList<TLookupRow> ReadLookupOfRecord(const TLookupDecl& decl, const QVariantHash& params);

// While one lives (on this thread), ReadLookup reads each look-up once for the same
// parameters and gives the later combos the same rows: a window's combos over one
// register fill from one statement while it is made. TablesChanged forgets what was read.
//
// Given the name of what is being built (a window's class), the outermost one also notes the
// look-ups read while it lives, and the next one of that name reads those again at its start,
// all in one round trip: the combos then fill from those rows, as they come, with what the
// server has now.
class TSharedLookupReads {
public:
    TSharedLookupReads();
    explicit TSharedLookupReads(const QString& build);
    ~TSharedLookupReads();
    TSharedLookupReads(const TSharedLookupReads&) = delete;
    TSharedLookupReads& operator=(const TSharedLookupReads&) = delete;
};

// While a TSharedLookupReads lives, reads those of the look-ups (without parameters) not read
// yet in one round trip, for the ReadLookup calls that follow; otherwise nothing.
void ReadTogether(const QList<const TLookupDecl*>& decls);

// Whether the look-up reads table ("dbo." and case do not matter).
bool ReadsTable(const TLookupDecl& decl, const QString& table);

// Tells every live look-up over one of the tables to read its rows again.
void TablesChanged(const QStringList& tables);

// Emits tablesChanged for TablesChanged; the bound combos listen to it.
class TLookupNotifier : public QObject {
    Q_OBJECT
public:
    static TLookupNotifier& Instance();
Q_SIGNALS:
    void tablesChanged(const QStringList& tables);
};

// The faults of a declaration, one sentence each: its SQL does not prepare on db, or its
// parameters are not the declared ones. Empty when it is sound.
QStringList CheckLookup(const TLookupDecl& decl, const QSqlDatabase& db);

} // namespace ostrel::lookups
