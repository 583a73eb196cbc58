// The till list of the synchronisation: one query on the ERP database whose condition is
// made of replaceable filter lines (one department, one till number, store types, an
// exclusion, active tills only, the selected tills), and the selected tills themselves with
// each one's status and log for the status frame.
#pragma once

#include "tillrow.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

namespace ostrel::db {
class TPgConnection;
}

namespace ostrel::possync {

// One line of a till's own log.
struct TKasseLogItem {
    TKasseLogSeverity Severity = TKasseLogSeverity::klsNone;
    int MsgNo = 0;
    QString Msg;
    QDateTime TimeStamp;
    bool New = true; // not yet copied into the status frame
};

class TKasseLogCollection {
public:
    TKasseLogItem& AddLogEntry(TKasseLogSeverity severity, int msgNo, const QDateTime& stamp, const QString& msg);
    QList<TKasseLogItem>& Items() { return FItems; }
    const QList<TKasseLogItem>& Items() const { return FItems; }

private:
    QList<TKasseLogItem> FItems;
};

// Set of TOppgjorStatusType values (bit i for ordinal i).
using TOppgjorStatus = unsigned;

// One selected till; a till is known by (Ik_Ku_ID, Kassenr).
struct TKasseItem {
    int Ik_Ku_ID = -1;
    QString Avdnr;
    QString AvdNavn;
    QString Kassenr; // as read, not trimmed
    bool Taken = false;
    TOppgjorStatus OppgjorStatus = 0;
    TKasseLogCollection LogItems;
    TSyncVersion SyncVersion = TSyncVersion::svOstrelPosSync;
};

class TKasseCollection {
public:
    TKasseItem& Add();
    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TKasseItem& operator[](int i) { return FItems[size_t(i)]; }
    const TKasseItem& operator[](int i) const { return FItems[size_t(i)]; }
    void Clear() { FItems.clear(); }

    // Clears this collection and copies every source item's identity and Taken.
    void CopyItems(const TKasseCollection& source);
    // Clears this collection and copies (identity only) the source items not yet taken, up
    // to copyCount of them, marking each taken in the source.
    void CopyNextAvailableItems(TKasseCollection& source, int copyCount);
    int NotTakenCount() const;
    // For every item of the till (the till number compared exactly): adds the status type
    // (ordinals 0 to 7 only) or appends a new log entry stamped now.
    void AddOppgjorStatus(int ikKuId, const QString& kassenr, int value);
    void AddLogItem(int ikKuId, const QString& kassenr, const QString& message, int msgNo, TKasseLogSeverity severity);

private:
    std::vector<TKasseItem> FItems;
};

class TAvdeling {
public:
    TAvdeling();

    // The ERP connection the till query runs on (the engine's target; not owned).
    void SetConnection(ostrel::db::TPgConnection* connection) { FConnection = connection; }
    // The engine's ordering options (UsePlukkPrioritet, ReverseProcessingOrder).
    void SetOrdering(bool usePlukkPrioritet, bool reverse);

    bool DisplayActiveOnly() const { return FDisplayActiveOnly; }
    void SetDisplayActiveOnly(bool value);
    int Ku_Id() const { return FKuId; }
    void SetKu_Id(int value);
    // The trimmed till number of the current row (empty when closed); writing sets the filter.
    QString Ikk_Kassenummer() const;
    void SetIkk_Kassenummer(const QString& value);
    // Store types: a comma-separated list of whole numbers; anything else is refused.
    const QString& Butikktyper() const { return FButikktyper; }
    void SetButikktyper(const QString& value);
    // Tills left out, written as conditions beginning with AND on the till list's columns:
    // "AND <column> [NOT] IN (<values>)", "AND <column> = <value>" or "<>", one or more.
    // Columns: Ik_Avdelingsnummer, Ikk_Kassenummer, Ku_Id, Ik_Ku_Id, Ik_Butikktype; values are
    // whole numbers or texts in single quotes, bound as values. Anything else is refused.
    const QString& ExcludePosListSQL() const { return FExcludePosListSql; }
    void SetExcludePosListSQL(const QString& value);
    // Tills left out by department number alone (an empty till number: the whole department)
    // or by department and till number, bound as values; replaces ExcludePosListSQL.
    void SetExcludedTills(const QList<QPair<int, QString>>& tills);
    TKasseCollection& KasseCollection() { return FKasseCollection; }
    // Writing the collection: with Ku_Id -1, ClearFilter and the selected-till clause.
    void SetKasseCollection(const TKasseCollection& collection);
    void ClearFilter();

    // The query's lines (0..9) as they stand, with ? for each bound value; Sql() numbers them
    // $1, $2, ... in order and Values() gives their values in that order.
    const QStringList& Lines() const { return FLines; }
    QString Sql() const;
    QVariantList Values() const;

    void Open();
    void Close();
    bool Active() const { return FActive; }
    int RecordCount() const { return int(FRows.size()); }
    // Navigation over the rows.
    bool First();
    bool Next();
    bool Eof() const { return !FActive || FCurrent >= int(FRows.size()); }
    int RecNo() const { return FCurrent; }
    void SetRecNo(int row) { FCurrent = row; }
    const TTillRow& Row() const;
    const TTillRow* PeekNext() const;
    const std::vector<TTillRow>& Rows() const { return FRows; }
    // Moves to the row of the till (Ikk_Ik_Ku_ID, trimmed till number); false when none.
    bool Locate(int ikKuId, const QString& kassenr);

    QString Avdelingsnummer() const;
    // The trimmed Ku_Adresse1 of every row (the query is closed and opened again).
    QStringList AvdelingList();
    // The Ik_Ku_Id of the department with that number, -1 when none; the row stays.
    int GetIk_Ku_Id(const QString& avdelingsnummer);

private:
    void Rewrite(const std::function<void()>& change);
    void WriteCollectionLine();
    void WriteSelected();

    ostrel::db::TPgConnection* FConnection = nullptr;
    QStringList FLines;
    bool FDisplayActiveOnly = true;
    int FKuId = -1;
    QString FKassenummer;
    QString FButikktyper;
    QList<int> FButikktypeIds;
    QString FExcludePosListSql;
    QVariantList FLineValues[10]; // the values of each line's ? in order
    TKasseCollection FKasseCollection;
    bool FUsePlukkPrioritet = false;
    bool FReverse = false;
    bool FActive = false;
    std::vector<TTillRow> FRows;
    int FCurrent = 0;
};

} // namespace ostrel::possync
