// What "Endring av varianter" can copy from one article to the other variants of its product:
// the field list in its order, each entry naming the Vare columns it copies or the group of
// rows, and the plan of a copy from the ticked entries.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ostrel::newproducts {

enum class TUpdateTarget { updt_Vare, updt_Pris, updt_ProduktVare, updt_InternetVareKategori, updt_VareVarebilde,
                           updt_VareDimensjoner, updt_VareTollTariff, updt_VareReol, updt_InternetVareVaretype, updt_DokumentVare };

struct TUpdateItem {
    QString Caption;
    TUpdateTarget UpdateTarget = TUpdateTarget::updt_Vare;
    QStringList ColumnNames;
};

// The column names of a list split at blanks, commas and semicolons.
QStringList SplitColumnNames(const QString& names);
// The 59 entries of the field list, "Navn" first.
const QList<TUpdateItem>& UpdateItems();

struct TCopyPlan {
    QStringList Columns; // of Vare, in list order
    QStringList Groups;  // the groups of rows, by the names the database's copy takes
    bool IsEmpty() const { return Columns.isEmpty() && Groups.isEmpty(); }
};
// The copy of the ticked entries (ticked[i] for UpdateItems()[i]).
TCopyPlan PlanCopy(const QList<bool>& ticked);

} // namespace ostrel::newproducts
