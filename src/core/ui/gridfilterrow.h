// The filter row of a grid view, in its header under the captions: one cell under each shown
// column with the text that column must contain.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class TGridColumn;
class TGridView;

class TGridFilterRow : public QWidget {
public:
    TGridFilterRow(TGridView* view, QWidget* parent);
    int RowHeight() const { return fontMetrics().height() + 8; }
    QLineEdit* Editor() const { return FEditor; }

    // Opens the editor on the column's cell with its present text filter.
    void Edit(TGridColumn* column);
    // Follows the columns' positions and widths.
    void Place();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The editor's text becomes the column's text filter.
    void Apply();
    // Leaves the cell: keeping what was typed, or putting back the filter it had.
    void Close(bool keep);

    TGridView* FView;
    QLineEdit* FEditor;
    QPointer<TGridColumn> FColumn;
    QString FOriginal;
    QTimer FPause;
};
