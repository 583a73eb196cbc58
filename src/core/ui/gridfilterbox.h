// The bar under a grid view that tells the filter in words, with a button that clears it.
#pragma once

#include <QWidget>

class QLabel;
class TGridView;

class TGridFilterBox : public QWidget {
public:
    explicit TGridFilterBox(TGridView* view);
    void SetText(const QString& text);

private:
    QLabel* FText;
};
