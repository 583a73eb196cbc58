// The dataset layer: the one way windows and helpers reach the database.
//
// A TDataSet holds SQL text with named parameters (":Or_Id"), opens it into rows kept in
// memory and offers them record by record through fields by name. Text columns arrive
// with trailing blanks trimmed; numeric columns arrive as exact decimal text (AsCurrency
// reads them without binary rounding).
//
//   TDataSet q(nullptr, QStringLiteral("qryOrdre"));
//   q.SetConnectionName(QStringLiteral("main"));
//   q.SetSQL(QStringLiteral("select * from Ordre where Or_Ku_ID = :Ku_ID"));
//   q.ParamByName(QStringLiteral("Ku_ID")).SetValue(1001);
//   q.Open();
//   for (q.First(); !q.Eof(); q.Next()) total += q.FieldByName(QStringLiteral("Or_Sum"))->AsCurrency();
//
// Editing follows browse/edit/insert states: Edit() or Insert()/Append(), set field values,
// Post() or Cancel(); Delete() removes the current record. Writes go through InsertSQL,
// UpdateSQL and DeleteSQL, whose parameters name fields (":Or_Navn" is the new value,
// ":Old_Or_Id" the value before the edit); RefreshSQL re-reads the record after a post.
// When they are empty and UpdatingTable and KeyFields are set, the statements are made
// from those (only changed columns are updated; the insert returns the stored row).
//
// Events are plain callbacks, run in the order their names say. A Before event may call
// Abort() to cancel the operation silently. Signals tell item models and bound widgets
// what changed.
//
// Calculated fields: DeclareCalcField before opening adds a column the SQL does not have;
// OnCalcFields fills it for one record at a time (fields read and set there belong to that
// record). It runs when a record is first read, when one of its values is set, after a post
// or cancel, and for every read record on RecalcFields. Calculated fields are read-only,
// never written to the database, and shown by grids and bound widgets like any other field.
//
// Master-detail: SetMaster(master, {"Or_Id"}) fills the detail's parameters of those
// names from the master's current record and reopens the detail whenever the master moves.
// With a master delay the detail follows only once the master has kept still that long, so
// that moving quickly through the master does not read the detail for every record passed.
#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;
namespace ostrel::db {
class TPgResult;
class TPendingEach;
struct TPgStatement;
struct TPgOutcome;
}

// One statement of a dataset's SQL text with its parameters as $1, $2, ...; Params lists
// which of the text's parameters each $n is.
struct TSqlStatement {
    QString Text;
    QList<int> Params;
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum class TFieldType { ftUnknown, ftString, ftMemo, ftSmallint, ftInteger, ftLargeint, ftBoolean, ftFloat, ftBCD,
                        ftDate, ftTime, ftDateTime, ftBlob, ftGuid };

class TField {
public:
    const QString& FieldName() const { return FName; }
    TFieldType DataType() const { return FType; }
    TDataSet* DataSet() const { return FDataSet; }
    int Index() const { return FIndex; } // column position; -1 when not in the current result
    bool Calculated() const { return FCalculated; } // filled by the dataset's OnCalcFields

    QVariant Value() const;
    QVariant OldValue() const; // the value before the current edit
    bool IsNull() const;
    QString AsString() const;  // empty for null
    int AsInteger() const;     // 0 for null
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;    // numbers: non-zero
    TCurrency AsCurrency() const;
    QDateTime AsDateTime() const;
    QDate AsDate() const;
    QByteArray AsBytes() const;

    // Only in edit or insert state; raises otherwise. A calculated field only in OnCalcFields.
    // Text given to a number, date or yes/no field is read as typed Norwegian text (a point is
    // taken for the decimal comma too); text that is no such value raises with a Norwegian message.
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value) { SetValue(value); }
    void SetAsInteger(int value) { SetValue(value); }
    void SetAsCurrency(TCurrency value) { SetValue(value.ToPlainString()); }
    void Clear() { SetValue(QVariant()); }

    // Presentation and rules that survive reopening the dataset.
    QString DisplayLabel;
    QString EditMask;
    QString DisplayFormat;
    bool Visible = true;
    bool ReadOnly = false;
    // A column the query computes (a joined name, a sum): shown, never written. It stays
    // read-only when a window makes its fields writable again.
    bool Computed = false;
    bool Required = false;
    int Size = 0; // text width when known
    // Called when the value is set through SetValue (the dataset is in edit/insert state).
    std::function<void(TField&)> OnChange;
    // Text shown for a value where it is displayed, not edited (bound labels, edits without
    // focus, grid cells); gets the current record's value or a grid row's. Unset: the value
    // as text.
    std::function<QString(const QVariant& value)> OnGetText;
    // The current record's value as displayed; DisplayTextOf for any value of the field. Without
    // OnGetText: the DisplayFormat when set, else the Norwegian text of the value (core/valuetext.h).
    QString DisplayText() const { return DisplayTextOf(Value()); }
    QString DisplayTextOf(const QVariant& value) const;
    // The current record's value as an editor shows it for typing (no thousands groups).
    QString EditText() const;

private:
    friend class TDataSet;
    TDataSet* FDataSet = nullptr;
    QString FName;
    QString FColumnName; // as the server names it, for generated statements
    TFieldType FType = TFieldType::ftUnknown;
    int FIndex = -1;
    bool FCalculated = false;
};

class TParam {
public:
    const QString& Name() const { return FName; }
    QVariant Value() const { return FValue; }
    void SetValue(const QVariant& value) { FValue = value; FBound = true; }
    void Clear() { FValue = QVariant(); FBound = true; }
    bool IsNull() const { return FValue.isNull(); }
    bool Bound() const { return FBound; }
    QString AsString() const { return FValue.toString(); }
    int AsInteger() const { return FValue.toInt(); }

private:
    friend class TDataSet;
    QString FName;
    QVariant FValue;
    bool FBound = false;
};

class TDataSet : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(TDataSet&)>;

    explicit TDataSet(QObject* parent = nullptr, const QString& name = QString());
    ~TDataSet() override;

    // --- connection and SQL -----------------------------------------------------------
    void SetConnectionName(const QString& name) { FConnectionName = name; }
    const QString& ConnectionName() const { return FConnectionName; }
    QSqlDatabase Database() const;

    void SetSQL(const QString& sql); // closes the dataset; keeps values of parameters that remain
    const QString& SQL() const { return FSQL; }
    QString InsertSQL, UpdateSQL, DeleteSQL, RefreshSQL;
    QString UpdatingTable;  // table the generated statements write
    QStringList KeyFields;  // key of UpdatingTable

    // A table dataset: SQL becomes "select * from <table>", writes go to the table.
    void SetTableName(const QString& table, const QStringList& keyFields);

    QList<TParam*> Params() const;
    TParam& ParamByName(const QString& name); // raises when the SQL has no such parameter
    TParam* FindParam(const QString& name);

    // --- state ------------------------------------------------------------------------
    void Open();
    // Opens the closed ones of the datasets, in their order; those on one connection that
    // wait for nothing reach the server together, in one round trip. whileWaiting, if given,
    // runs at most once, while the server works on them (or before any opens alone); it must
    // neither use the database nor throw.
    static void OpenAll(const QList<TDataSet*>& sets, const std::function<void()>& whileWaiting = {});
    // Opens, in one round trip per connection, the closed ones of the datasets that wait for
    // nothing, in two steps: their statements go to the server when it is made, and Open (or
    // its end) opens them with their rows, waiting for those only then: the server works
    // meanwhile. Anything else sent on such a connection in between reads the rows first and
    // keeps them. The datasets must live until then; one whose statement failed stays closed
    // and raises nothing (for reads ahead of need: whoever needs it opens it and meets the
    // error then).
    class TSentTogether {
    public:
        explicit TSentTogether(const QList<TDataSet*>& sets);
        ~TSentTogether();
        TSentTogether(const TSentTogether&) = delete;
        TSentTogether& operator=(const TSentTogether&) = delete;
        void Open();

    private:
        struct TGroup;
        std::vector<TGroup> FGroups;
    };
    // A dataset's one statement as it opened: its SQL and its parameters' values, in their order.
    struct TOpening {
        QString Sql;
        QVariantList Values;
        bool operator==(const TOpening& other) const;
    };
    // For a connection opened on another thread and then handed to this one (one opened
    // ahead): the statements of those of the datasets that are closed and wait for nothing,
    // as each would open now, to be read there (ReadReadOnly); and back on this thread, each
    // outcome that succeeded kept for the next dataset of this thread that opens with the
    // same statement and values on that connection, as if read now: it takes the rows
    // instead of sending the statement, unless anything but datasets' readings was sent since
    // or a transaction is open then.
    static void ReadingsOf(const QList<TDataSet*>& sets, QList<TOpening>* openings,
                           QList<ostrel::db::TPgStatement>* statements);
    // Reads them in one round trip on a connection only the calling thread uses, the session's
    // transactions read only meanwhile (set before them and reset after them in the same
    // round trip), so that one which would write fails: they may be read again if not taken.
    // Nothing is read when the round trip fails. False when the session could not be set back
    // to writing: the connection is no use then.
    static bool ReadReadOnly(const QSqlDatabase& connection, QList<ostrel::db::TPgStatement> statements,
                             std::vector<ostrel::db::TPgOutcome>* outcomes);
    static void KeepRowsRead(const QString& connectionName, const QList<TOpening>& openings,
                             std::vector<ostrel::db::TPgOutcome>& outcomes);
    // Drops the rows kept by KeepRowsRead that no dataset has taken.
    static void DropKeptRows();
    // Takes the statement and the rows of a result fetched elsewhere (a search run on another
    // thread). An open dataset's old rows give way to the new with one reset of its views.
    void OpenWithResult(const QString& sql, std::shared_ptr<const ostrel::db::TPgResult> result);
    void Close();
    bool Active() const { return FState != TDataSetState::dsInactive; }
    TDataSetState State() const { return FState; }
    // Re-runs the query and returns to the record with the same key (or the same position).
    void Refresh();
    // Tells the views that fields were shown or hidden (TField::Visible) after they were made.
    void NotifyFieldsShown() { Q_EMIT fieldsShownChanged(); }
    // Runs a statement that returns no rows; returns the rows affected.
    int ExecSQL();
    int RowsAffected() const { return FRowsAffected; }

    // --- records ----------------------------------------------------------------------
    int RecordCount() const { return int(FRows.size()); }
    int RecNo() const { return FCurrent + 1; } // 1-based; 0 when empty
    bool IsEmpty() const { return FRows.empty(); }
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int distance);
    void SetRecNo(int recNo);
    // Finds the first record whose fields equal the values (text: case-insensitive when asked,
    // partial: the text begins with the value). Moves there and returns true, else stays.
    enum LocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
    bool Locate(const QString& fieldNames, const QVariant& values, int options = 0);

    // --- fields -----------------------------------------------------------------------
    TField* FindField(const QString& name) const; // case-insensitive; nullptr when missing
    TField* FieldByName(const QString& name) const; // raises when missing
    QList<TField*> Fields() const; // in column order
    int FieldCount() const { return int(FActiveFields.size()); }
    // A field object that exists before the dataset is opened (for presentation settings).
    TField* DeclareField(const QString& name);
    // The same with the type of a dataset in memory (an SQL result brings its own types).
    TField* DeclareField(const QString& name, TFieldType type);
    // A calculated field of that type (see above); it takes its place after the SQL's columns
    // at the next opening. Raises when the SQL brings a column of the same name.
    TField* DeclareCalcField(const QString& name, TFieldType type);
    // Fills the calculated fields of every record read so far again (their inputs lie outside
    // the records, such as the master's status, and changed).
    void RecalcFields();
    // A window's read-only switch: every field, also one a later opening brings, is read-only
    // while it is on; switched off, the fields are writable again except the computed ones.
    void SetFieldsReadOnly(bool readOnly);
    bool FieldsReadOnly() const { return FFieldsReadOnly; }

    // Raw access for item models: the value of column col in record row (0-based).
    QVariant CellValue(int row, int col) const;
    void SetCellValue(int row, int col, const QVariant& value); // edits that record

    // --- editing ----------------------------------------------------------------------
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return FModified; }
    // Posts a pending edit (CheckBrowseMode of other libraries).
    void CheckBrowseMode();

    // --- master-detail ----------------------------------------------------------------
    void SetMaster(TDataSet* master, const QStringList& masterFields);
    TDataSet* Master() const { return FMaster; }
    // Milliseconds the master must keep still before the detail follows it (0, the default:
    // at once). A master that closes closes the detail at once.
    void SetMasterDelay(int msec);
    int MasterDelay() const { return FMasterDelay; }
    // Whether a follow of the master waits for its delay; FollowMasterNow runs it at once.
    bool MasterFollowPending() const;
    void FollowMasterNow();

    // --- events -----------------------------------------------------------------------
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, OnNewRecord, AfterScroll, BeforeRefresh, AfterRefresh;
    Event OnCalcFields;

    // Convenience for one-off statements on a connection. Raise Exception with the server's text.
    static void Exec(const QString& connectionName, const QString& sql, const QVariantHash& params = {});
    static QVariant SelectValue(const QString& connectionName, const QString& sql, const QVariantHash& params = {});
    // The statements of an SQL text as the server is sent them (parameters as $1, $2, ...);
    // names gets the text's parameter names.
    static QList<TSqlStatement> SqlStatements(const QString& sql, QStringList* names = nullptr);

Q_SIGNALS:
    void stateChanged();
    void dataReset();               // opened, closed, refreshed
    void currentChanged(int row);   // moved to another record
    void recordChanged(int row);    // values of a record changed (edit buffer or after post)
    void fieldChanged(TField* field);
    void fieldsShownChanged();      // fields shown or hidden (TField::Visible) after they were made
    // A row comes or goes: the "about to" signal before the rows change, the other after, so
    // that an item model can bracket the change as views expect.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);

private:
    friend class TField;
    void ParseParams();
    ostrel::db::TPgResult BindAndExec(const QString& sql, const std::function<QVariant(const QString&)>& value) const;
    ostrel::db::TPgResult ExecMainStatement() const;
    QVariantList MainValues() const;
    static QList<ostrel::db::TPgStatement> Bound(const QList<TSqlStatement>& statements, const QVariantList& values);
    void OpenWith(std::shared_ptr<const ostrel::db::TPgResult> result); // nullptr: a dataset in memory
    // Closed, of one statement, waiting for nothing: it can go to the server with others.
    bool Pipelinable() const;
    // Sends the group's statements in one round trip and opens each that succeeded; true when
    // whileWaiting was given (and so ran).
    static bool OpenGroup(const QList<TDataSet*>& group, const std::function<void()>& whileWaiting);
    // The group's statements with their values, and its datasets opened with the outcomes of
    // those that succeeded.
    static QList<ostrel::db::TPgStatement> GroupStatements(const QList<TDataSet*>& group);
    static void OpenGroupWith(const QList<TDataSet*>& group, std::vector<ostrel::db::TPgOutcome>& outcomes);
    ostrel::db::TPgResult ExecStatements(const QString& sql, const QList<TSqlStatement>& statements,
                                         const QVariantList& values) const;
    QVariant ParamValue(const QString& name) const;
    QVariant RecordParamValue(const QString& name) const;
    void LoadRows(std::shared_ptr<const ostrel::db::TPgResult> result);
    // A row, read from the server's result on its first use.
    QVector<QVariant>& Row(int row) const;
    // Runs OnCalcFields for that row, its calculated fields emptied first.
    void CalcRow(int row) const;
    // Reads every row not read yet (before rows are inserted or removed).
    void ReadAllRows();
    void SetCurrent(int row, bool fireScroll = true);
    void SetState(TDataSetState s);
    void RequireBrowse() const;
    void InsertRow(bool atEnd);
    void RequireEditing() const;
    void FireEvent(const Event& e);
    void ApplyInsert();
    void ApplyUpdate();
    void ApplyDelete();
    void RefreshRecordFrom(const ostrel::db::TPgResult& result);
    void RefreshCurrentRecord();
    QVariant KeyValueOfCurrent() const;
    void MasterMoved();
    void MasterChanged(); // now, or after the master delay
    // When the master is about to show another record, the details that will follow it at
    // once are read in one round trip per connection; each detail's own opening, in its turn
    // and after its BeforeOpen, takes its rows from there when it sends just that statement
    // and nothing else was sent in between (else it reads alone, as before). What is not
    // taken is dropped once the master's signal is through.
    void ReadDetailsAhead();
    void DropDetailsAhead();
    // The statement the detail opens with when it follows its master's current record;
    // nullopt when it would not read again or cannot be read ahead.
    std::optional<TOpening> FollowOpening() const;
    std::shared_ptr<const ostrel::db::TPgResult> TakeReadAhead();
    // The rows kept for this dataset's statement (KeepRowsRead), if still good.
    std::shared_ptr<const ostrel::db::TPgResult> TakeKeptRows() const;
    // Its one statement as it would open now; nullopt when its SQL is several statements.
    std::optional<TOpening> Opening() const;
    QString GeneratedInsert() const;
    QString GeneratedUpdate() const;
    QString GeneratedDelete() const;
    QString KeyWhere() const;
    bool IsMemory() const;
    // Runs the explicit statement or the generated one; false when there was nothing to run.
    bool RunWrite(const QString& explicitSql, QString (TDataSet::*generate)() const, bool needsKey,
                  const std::function<void(const ostrel::db::TPgResult&)>& after);

    QString FConnectionName;
    QString FSQL;
    QList<TSqlStatement> FStatements; // FSQL split into statements with positional parameters
    std::vector<std::unique_ptr<TParam>> FParams;
    std::vector<std::unique_ptr<TField>> FAllFields;
    QHash<QString, TField*> FAllFieldsByLowerName; // every field of FAllFields
    QList<TField*> FActiveFields;
    QHash<QString, TField*> FFieldByLowerName;
    // The rows; a row of the server's result stays empty until it is first used (a result of
    // 25,000 rows in a grid shows a screenful), read from FResult then.
    mutable std::vector<QVector<QVariant>> FRows;
    std::shared_ptr<const ostrel::db::TPgResult> FResult;
    std::vector<bool> FTrimColumn; // text columns, trimmed on the right when read
    QVector<QVariant> FOldRecord; // before the current edit
    int FCurrent = -1;
    mutable int FCalcRow = -1; // the row OnCalcFields works on; -1 outside it
    bool FEof = true;
    bool FBof = true;
    TDataSetState FState = TDataSetState::dsInactive;
    bool FModified = false;
    bool FCancelling = false; // views told of a cancelled new row may try to leave it again
    bool FQuietClose = false; // the rows are replaced at once: the reopening says so
    bool FFieldsReadOnly = false;
    int FRowsAffected = 0;
    QPointer<TDataSet> FMaster;
    QStringList FMasterFields;
    QList<QMetaObject::Connection> FMasterConnections;
    QList<QPointer<TDataSet>> FDetails; // datasets whose master this is
    struct TReadAhead;
    std::unique_ptr<TReadAhead> FReadAhead;
    bool FReadAheadMissed = false; // its BeforeOpen or the like changed what it sends
    int FMasterDelay = 0;
    class QTimer* FMasterTimer = nullptr; // made with the first delay
};
