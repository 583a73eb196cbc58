/*
 * Reads the register and an article's links to it from the main connection, and rewrites those
 * links as a whole. Nothing is cached: each load opens its own data set and copies the rows into a
 * list before the data set goes.
 */
#include "core/sertifisering.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/sqlarray.h"
#include "core/transaction.h"

using ostrel::db::kMainConnection;

TdmSertifisering& dmSertifisering()
{
    // Made on the first call and kept until the program ends.
    static TdmSertifisering instance;
    return instance;
}

QList<QPair<int, QString>> TdmSertifisering::LoadSertifisering() const
{
    TDataSet d(nullptr, QStringLiteral("qrySertifisering"));
    d.SetConnectionName(kMainConnection);
    d.SetSQL(QStringLiteral("select Ser_Id, Ser_Navn from Sertifisering order by Ser_Id"));
    d.Open();
    QList<QPair<int, QString>> items;
    for (d.First(); !d.Eof(); d.Next())
        items.append({d.Fields().at(0)->AsInteger(), d.Fields().at(1)->AsString()});
    return items;
}

QList<int> TdmSertifisering::LoadVareSertifisering(const QString& vaId) const
{
    TDataSet d(nullptr, QStringLiteral("qryVareSertifisering"));
    d.SetConnectionName(kMainConnection);
    d.SetSQL(QStringLiteral("select Vaser_Ser_Id from VareSertifisering where Vaser_Va_Id = :Va_Id order by Vaser_Ser_Id"));
    d.ParamByName(QStringLiteral("Va_Id")).SetValue(vaId);
    d.Open();
    QList<int> ids;
    for (d.First(); !d.Eof(); d.Next())
        ids << d.Fields().at(0)->AsInteger();
    return ids;
}

void TdmSertifisering::SaveVareSertifisering(const QString& vaId, const QList<int>& serIds) const
{
    // Delete and insert share the transaction, so other sessions never see the article stripped in
    // between.
    TScopedTransaction tx(kMainConnection);
    TDataSet::Exec(kMainConnection, QStringLiteral("delete from VareSertifisering where Vaser_Va_Id = :Va_Id"),
                   {{QStringLiteral("Va_Id"), vaId}});
    // The rows come from the register, not from the list, so a repeated id adds no second row: {3,
    // 3, 9} with no 9 registered adds one row, for 3.
    TDataSet::Exec(kMainConnection,
                   QStringLiteral("insert into VareSertifisering (Vaser_Va_Id, Vaser_Ser_Id)\n"
                                  "select :Va_Id, Ser_Id from Sertifisering where Ser_Id = any (cast(:Ids as integer[]))"),
                   {{QStringLiteral("Va_Id"), vaId}, {QStringLiteral("Ids"), ArrayLiteral(serIds)}});
    tx.Commit();
}
