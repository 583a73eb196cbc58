// The stock panel beside an order's line grid: the stock of the current line's article in the
// order's warehouses, two figures a row, read again when another line or article becomes
// current (once for several changes in a row), not for every value typed on a line.
#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QTimer;

namespace ostrel::orders {

class TOrderModel;

class TOrderStockPanel : public QWidget {
    Q_OBJECT
public:
    TOrderStockPanel(TOrderModel* model, QWidget* parent);

    QCheckBox* VisBildeCheckBox; // "Vis"
    // Off while a new order is registered, on again when its lines are entered.
    bool Enabled = true;
    void Enable();
    // The current line changed.
    void LineChanged();
    // Shows the stock of the current line's article, or of the article given.
    void Read(const QString& vaId = {});

private:
    TOrderModel* FModel;
    QList<QLabel*> FFigures;
    QTimer* FTimer;
    std::optional<QVariant> FLineId; // the line that was current last
    QString FArticle;
};

} // namespace ostrel::orders
