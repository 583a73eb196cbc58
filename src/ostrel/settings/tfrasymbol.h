// "Symboler": symbols that articles can be linked to, each with a category, a file name and a
// picture kept in the database (read from a file through the picture box's menu), and the
// symbol categories on a page of their own.
#pragma once

#include "core/ui/genericframe.h"

#include <QLabel>
#include <QPointer>

class QTabWidget;
class TDataSet;

// A picture stored in a bytea column, shown scaled. Its menu reads a file into the column;
// the Delete key clears it.
class TPictureBox : public QLabel {
    Q_OBJECT
public:
    TPictureBox(QWidget* parent, const QString& name, TDataSet* dataSet, const QString& field);
    // Reads the file into the column (the row is put into editing).
    void LoadFile(const QString& path);
    void Clear();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Show();
    QPointer<TDataSet> FDataSet;
    QString FField;
};

class TfraSymbol : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraSymbol(QWidget* parent = nullptr);

    void Execute();
    TDataSet* MainDataSet() const { return FMainDataSet; }

    TDataSet* tblSymbol;
    TDataSet* tblSymbolkategori;
    QTabWidget* pcSymbol;
    TPictureBox* imgSym_Bilde;

private:
    TDataSet* FMainDataSet = nullptr;
};
