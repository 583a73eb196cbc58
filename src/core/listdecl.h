// A list: one named query and the columns shown of it, as plain data. A list window
// (TfrmGenericListForm of core/ui) shows it in its grid, and its printed list runs the same
// query with the same columns, so screen and paper cannot drift apart.
//
//   const TListDecl kKundeliste = {
//       .Name = "qryKundeliste", .Caption = "Kunder",
//       .SQL = "select Ku_ID, Ku_Navn, Po_Navn, Ku_Saldo from Kunde join Poststed on ... order by Ku_Navn",
//       .KeyField = "Ku_ID", .RecordWindowClass = "TfrmKunde",
//       .Columns = {{.FieldName = "Ku_ID", .Caption = "Kundenr", .Width = 8, .Alignment = Qt::AlignRight},
//                   {.FieldName = "Ku_Navn", .Caption = "Navn", .Width = 30, .Summary = TListSummary::Count},
//                   {.FieldName = "Po_Navn", .Caption = "Poststed", .Width = 20},
//                   {.FieldName = "Ku_Saldo", .Caption = "Saldo", .Width = 12, .Alignment = Qt::AlignRight}}};
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

// What stands under a column: on screen in the footer (and in each group's footer), on paper
// at the end of the list and of each group.
enum class TListSummary { None, Count, Sum, Average };

struct TListColumn {
    QString FieldName;                      // column of the query
    QString Caption;                        // header text; empty: the field name
    int Width = 0;                          // in characters; 0: as wide as the header or the values
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool Visible = true;                    // a hidden column is still in the query, for the user to show
    TListSummary Summary = TListSummary::None; // shown under the column (and at the end of the printed list)
    QString Format;                         // numbers: "#,##0.00"; empty: as the field shows them
    // The rows are grouped by this column's values (columns marked so, in their order, make
    // the levels); on paper each group gets a heading and, when a column sums, a footer.
    bool Group = false;
};

struct TListDecl {
    QString Name;              // component name of the query's dataset
    QString Caption;           // title of the window and of the printed list
    QString SQL;               // the one query; named parameters (":Fra_Dato") are set by the window
    QString KeyField;          // the key of a row
    QString RecordWindowClass; // where a row opens (double-click, Enter); empty: nowhere
    QString Connection;        // empty: the main connection
    QList<TListColumn> Columns; // in display order
    // Tree lists: the field holding the key (KeyField) of a row's parent; rows whose parent
    // is empty or not among the rows are roots. Empty: a flat list.
    QString ParentField;
    // The column of a field (case-insensitive); nullptr when the list has none.
    const TListColumn* Column(const QString& fieldName) const
    {
        for (const TListColumn& c : Columns)
            if (c.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
    QStringList GroupFields() const
    {
        QStringList out;
        for (const TListColumn& c : Columns)
            if (c.Group)
                out << c.FieldName;
        return out;
    }
    QStringList FieldNames() const
    {
        QStringList out;
        for (const TListColumn& c : Columns)
            out << c.FieldName;
        return out;
    }
};
