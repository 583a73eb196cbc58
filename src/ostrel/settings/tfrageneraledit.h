// The generic table editor: shows and edits every column of one register table, in the
// table's column order, its rows ordered by the primary key. Only the tables of a fixed list
// can be given (TfraGeneralEdit::EditableTables); the table's and the columns' names are
// quoted when the statement is built.
#pragma once

#include "core/ui/genericframe.h"

#include <QStringList>

class QScrollArea;
class QTabWidget;
class QWidget;
class TDataSet;
class TDBBinding;
class TGrid;
class TGridView;

class TfraGeneralEdit : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraGeneralEdit(QWidget* parent = nullptr);
    ~TfraGeneralEdit() override;

    // The tables the editor may be given (as the settings window names them).
    static const QStringList& EditableTables();

    // Closes the table, sets its name and builds the editor for it. A table outside the list
    // is refused with a message and nothing is opened.
    void Execute(const QString& tableName);
    // Builds the list ("Liste") and the card ("Kort") for the table that is set, and opens it.
    virtual void ChangeDataSource(TDataSet* dataSource);

    const QString& TableName() const { return FTableName; }
    // The primary-key columns of the table, ";"-separated.
    const QString& KeyFieldNames() const { return FKeyFields; }

    QWidget* pnlTop;
    QTabWidget* pcLevels;
    TGrid* cxGrid;
    TGridView* cxGridDBTableView;
    QScrollArea* cxGridDBCardView;
    TDataSet* tblTable;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FTableName;
    QString FKeyFields;
    TDBBinding* FCardBinding = nullptr;
};
