// The markets a new article is not to be distributed or sold in: every market is available
// at the start, ">>" (or a double click) moves the focused one to the picked list and "<<"
// back. The new-product window reads the picked markets.
#pragma once

#include <QList>
#include <QWidget>

class QListWidget;
class QPushButton;

class TfraVaremarked : public QWidget {
    Q_OBJECT
public:
    explicit TfraVaremarked(QWidget* parent = nullptr);

    // Ma_ID of every picked market, in the list's order.
    QList<int> Picked() const;

    QListWidget *qryIkkeValgteMarked, *qryValgteMarked;
    QPushButton *btnVelgMarked, *btnFjernMarked;

private:
    void Move(QListWidget* from, QListWidget* to);
    void UpdateButtons();
};
