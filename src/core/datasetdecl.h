// Declared datasets: a window, frame or data module states its datasets as data and the
// builder makes them, instead of assembling each one in a constructor.
//
//   const QList<TDataSetDecl> kDataSets = {
//       {.Name = "qryOrdre", .SQL = kOrdreSql, .UpdatingTable = "Ordre", .KeyFields = {"Or_ID"}},
//       {.Name = "qryOrdrelinje", .SQL = "select * from Ordrelinje where Ol_Or_ID = :Or_ID",
//        .UpdatingTable = "Ordrelinje", .KeyFields = {"Ol_ID"},
//        .Master = "qryOrdre", .MasterFields = {"Or_ID"},
//        .CalcFields = {{.Name = "Linjesum", .DisplayLabel = "Linjesum"}},
//        .Events = {.OnNewRecord = [](TDataSet& d) { ... },
//                   .OnCalcFields = [](TDataSet& d) { d.FieldByName("Linjesum")->SetAsCurrency(...); }},
//        .Fields = {{.Name = "Ol_Antall", .DisplayLabel = "Antall", .Required = true,
//                    .OnChange = [](TField& f) { ... }}}},
//   };
//   BuildDataSets(this, kDataSets);   // children of this, named, linked to their masters
//
// A dataset's name is its component name (objectName): rights rows, Designer forms
// ("dataSet" property) and tests find it by that name. The SQL of every declared dataset is
// prepared against the test database by the windows' self-check, so keep it valid as
// written (named parameters ":X" are fine).
#pragma once

#include "core/dataset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// The events a declaration may set; each runs as the dataset's event of the same name.
struct TDataSetEvents {
    TDataSet::Event BeforeOpen, AfterOpen, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSet::Event BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    TDataSet::Event OnNewRecord, AfterScroll;
    TDataSet::Event OnCalcFields; // fills the calculated fields of one record
};

// A field the dataset calculates per record (TDataSet::DeclareCalcField).
struct TCalcFieldDecl {
    QString Name;
    TFieldType Type = TFieldType::ftBCD;
    QString DisplayLabel;
};

// A field's presentation and rules, declared with its dataset; they survive reopening.
struct TFieldDecl {
    QString Name;
    QString DisplayLabel;        // empty: the column name
    bool Required = false;
    bool Visible = true;
    bool ReadOnly = false;
    QString DisplayFormat;
    std::function<void(TField&)> OnChange; // a value set through SetValue
};

struct TDataSetDecl {
    QString Name;                // component name
    QString SQL;                 // empty with UpdatingTable: "select * from <table> order by <keys>"
    QString UpdatingTable;       // table the generated write statements write
    QStringList KeyFields;       // key of UpdatingTable
    QString Master;              // name of the master dataset (declared beside it or owned by the owner)
    QStringList MasterFields;    // master fields that fill the parameters of the same names
    QString Connection;          // empty: the main connection
    QStringList ReadOnlyFields;  // columns the query computes: shown, never written
    QList<TCalcFieldDecl> CalcFields; // filled by Events.OnCalcFields, after the query's columns
    QList<TFieldDecl> Fields;    // presentation and rules of the query's fields
    QString InsertSQL, UpdateSQL, DeleteSQL, RefreshSQL; // explicit write statements, when not generated
    TDataSetEvents Events;
};

// Makes the datasets as children of owner, in order, and links each detail to its master
// (found among those declared before it, then among owner's datasets, then the data module's).
// Raises when a master cannot be found. Returns the datasets in declaration order.
QList<TDataSet*> BuildDataSets(QObject* owner, const QList<TDataSetDecl>& decls);
TDataSet* BuildDataSet(QObject* owner, const TDataSetDecl& decl);

// The dataset of that component name owned by owner (any depth), else the data module's
// shared dataset of that name; nullptr when neither has it.
TDataSet* FindDataSetOf(const QObject* owner, const QString& name);

// Prepares every statement the dataset would run (its SQL, its explicit write statements,
// and for generated writes the table and key columns) on its connection without running
// them. Returns one line per statement the server refused: "<name>: <server text>".
QStringList CheckDataSetStatements(const TDataSet& dataSet);

// Prepares each statement of an SQL text on db without running it; the server's text when it
// refuses one, else empty.
QString PrepareStatementsOnly(const QSqlDatabase& db, const QString& sql);
