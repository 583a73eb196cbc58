// The row of summaries under a grid view's columns; its popup menu picks a column's summary.
#pragma once

#include <QWidget>

class TGridView;

class TGridFooter : public QWidget {
public:
    explicit TGridFooter(TGridView* view);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TGridView* FView;
};
