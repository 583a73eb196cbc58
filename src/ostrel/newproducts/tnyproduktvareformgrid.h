// The new-product window's grid columns and small helpers, shared by its layout and its
// handlers. Private to the window.
#pragma once

#include "newproductwidgets.h"
#include "tnyproduktmodel.h"

#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <iterator>

namespace ostrel::newproducts::nyproduktform {

// Latin-1 reads one byte per character, so this suits ASCII names and shortcuts. Text with
// Norwegian letters goes through QStringLiteral or fromUtf8 instead.
inline QString S(const char* s) { return QString::fromLatin1(s); }

inline QComboBox* Lookup(QWidget* parent, const char* name, const char* lookup) { return LookupCombo(parent, name, lookup); }

// The grid starts with no rows, and the captions alone decide the number of columns.
inline QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& captions)
{
    auto* g = Named(new QTableWidget(0, int(captions.size()), parent), name);
    g->setHorizontalHeaderLabels(captions);
    g->verticalHeader()->hide();
    return g;
}

// Two decimals with a decimal comma, so 12.5 is shown as 12,50. A variant without a money value
// gives an empty text, not a zero.
inline QString MoneyText(const QVariant& v)
{
    const TOptMoney m = MoneyOf(v);
    return m ? m->ToString(2).replace(QLatin1Char('.'), QLatin1Char(',')) : QString();
}

// A typed number: decimal comma or point; empty text is no value.
inline QVariant TypedMoney(const QString& text)
{
    // Text that can't be parsed gives the same invalid QVariant as an empty cell.
    TCurrency c;
    return TCurrency::TryParse(text.trimmed(), c) ? QVariant::fromValue(c) : QVariant();
}

// Sets a cell's text, reusing its item (a grid's handler may be running for it).
inline QTableWidgetItem* SetCell(QTableWidget* grid, int row, int column, const QString& text, bool editable = true)
{
    QTableWidgetItem* item = grid->item(row, column);
    // QTableWidget has no item for a cell that was never set, so the first fill has to create one.
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
    // Only the editable bit changes. Setting text or flags can make the grid emit cellChanged, so
    // code that fills a grid must hold FFilling true for the handlers that test it.
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The variant grid's columns: field, caption, editable. Category and type columns follow.
struct TColumn {
    const char* Field;
    const char* Caption;
    bool Editable;
};
// The order here is the column order on screen. Captions such as Bredde and Vekt occur twice, for
// net and gross measures, so find a column by its field. Va_Standard must stay first, since the
// double-click handler tests for column 0.
inline const TColumn kColumns[] = {
    {"Va_Standard", "Std.", false},        {"Va_Vg_Id", "Varegruppe", true},        {"Va_Vg_Varenavn", "Beskrivelse", true},
    {"Va_Vd_b_netto", "Bredde", true},     {"Va_Vd_l_netto", "Lengde", true},       {"Va_Vd_h_netto", "Høyde", true},
    {"Va_Vd_nettovekt", "Vekt", true},     {"Va_Vd_volum_netto", "Volum", true},    {"Va_Vd_diameter_netto", "Diameter", true},
    {"Va_Storrelse_Av_Navn", "Størrelse", true}, {"Va_Farge_Av_Navn", "Farge", true}, {"Va_Id", "Varenummer", true},
    {"Va_NavnSuffix", "Navn suffix", true}, {"Va_Navn", "Navn", true},             {"Va_LevVarenr", "Lev. varenr.", true},
    {"Va_PrisInn", "Pris inn", true},      {"Va_Kostpris", "Kostpris", false},      {"Va_Utsalgspris", "Utsalgspris", true},
    {"Va_DG", "DG", false},                {"Va_AntPrEnhet", "Ant. pr. enhet", true}, {"Va_MengdePrKartong", "Mengde pr. kartong", true},
    {"Va_MinLager", "Min. lager", true},   {"Va_FullBehIButikk", "Full hylle", true}, {"Va_Enhet", "Enhet", true},
    {"Va_Vd_b", "Bredde", true},           {"Va_Vd_l", "Lengde", true},             {"Va_Vd_h", "Høyde", true},
    {"Va_Vd_bruttovekt", "Vekt", true},
};
// Also the index of the first column after the fixed ones.
constexpr int kFixedColumns = int(std::size(kColumns));
inline const QStringList kMoneyFields{S("Va_PrisInn"), S("Va_Kostpris"), S("Va_Utsalgspris")};
inline const QStringList kUnits{S("Stk"), S("Kg"), S("Mtr"), S("M3"), S("Pcs"), S("Set")};

// Gives the position in kColumns, for example 9 for Va_Storrelse_Av_Navn, or -1 for an unknown
// field.
inline int ColumnOf(const char* field)
{
    for (int i = 0; i < kFixedColumns; ++i)
        if (qstrcmp(kColumns[i].Field, field) == 0)
            return i;
    return -1;
}

} // namespace ostrel::newproducts::nyproduktform
