// The size and colour matrix of an order: one row per product and colour, a cell per size
// position (1 to 26) holding the article of that colour and size with its quantities, price,
// discount and stock. Loaded from the order's lines; saved back to them by the database in one
// transaction, refused while another session edits the order or after its lines changed.
#pragma once

#include "core/currency.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

class TDataSet;

namespace ostrel::orders {

constexpr int kMatriseStorrelser = 26;

struct TMatriseCelle {
    QString Va_Id; // empty: the row's product has no article in this position
    QString Size_Caption;
    int Ol_Id = -1;
    QString Ol_Navn;
    TCurrency Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Bh_Antall;
    std::optional<TCurrency> Ol_ValutaPris;
    bool Modified = false;
};

struct TMatriseRad {
    QString P_Id;
    QString P_Navn;
    QString Opi_Tekst;
    int Avs_Av_Id = 0;
    QString Avs_Av_Navn;
    int Agr_Id = 0;
    std::array<TMatriseCelle, kMatriseStorrelser> Celler;
};

class TOrdreMatrise {
public:
    explicit TOrdreMatrise(QString connection = {});

    // Reads the order's matrix; what was there goes.
    void LoadOrder(int orId);
    // Adds the colour rows of a product; false when the matrix has them already.
    // Throws "Produkt nummer %s ble ikke funnet" for a product without articles to show.
    bool AddProduct(const QString& pId);
    // Whether the order's customer may buy every variant of the product.
    bool ProductInCustomersRange(const QString& pId) const;
    // Removes a product row (all its sizes).
    void RemoveRow(int row);
    // Writes the matrix to the order's lines, then reads it again.
    void Save();

    int OrId() const { return FOrId; }
    QList<TMatriseRad> Rader;
    bool Modified = false;

private:
    void Fill(TDataSet& q);
    QString FConnection;
    int FOrId = -1;
    QList<int> FLastet; // the lines the matrix was read with
};

} // namespace ostrel::orders
