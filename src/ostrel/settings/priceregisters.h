// The registers behind sales and cost prices: price categories with their countries, cost-price
// types, currency relations, and the price categories each department calculates.
#pragma once

#include "core/ui/registerframe.h"

class QPushButton;

// Price categories: the list, the details of the chosen category and the countries it is used
// in. At most one country of a category is the standard for showing the margin: ticking it on
// one country clears it on the others when the row is saved.
class TfraPriskategori : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraPriskategori(QWidget* parent = nullptr);
    TDataSet* qryPriskategoriLand;
    TGridView* viewLand;
};

class TfraKostprisType : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraKostprisType(QWidget* parent = nullptr);
};

// Currency relations: an amount of the "from" currency is amount × rate / units of the "to"
// currency; units left empty or 0 are saved as 1.
class TfraValutaForhold : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraValutaForhold(QWidget* parent = nullptr);
};

// The price categories each department calculates: departments, the department's categories
// and the categories it has not (never the category -1); "<<" links, ">>" unlinks.
class TfraInternkundeKalkylePriskategori : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraInternkundeKalkylePriskategori(QWidget* parent = nullptr);

    void Execute();
    TDataSet* MainDataSet() const { return nullptr; }

    TDataSet* qryAvdelinger;
    TDataSet* qryValgte;
    TDataSet* qryTilgjengelige;
    TGridView* viewAvdelinger;
    TGridView* viewValgte;
    TGridView* viewTilgjengelige;
    QPushButton* btnAdd;
    QPushButton* btnDelete;

private:
    void Reread();
    int Avdeling() const;
};
