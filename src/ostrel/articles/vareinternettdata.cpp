#include "vareinternettdata.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/sqlarray.h"
#include "core/transaction.h"

using ostrel::db::kMainConnection;

namespace ostrel::articles {

namespace {

QList<TValgPunkt> Punkter(const QString& sql, const QVariant& key)
{
    TDataSet d(nullptr, QStringLiteral("Valgpunkter"));
    d.SetConnectionName(kMainConnection);
    d.SetSQL(sql);
    d.ParamByName(QStringLiteral("Key")).SetValue(key);
    d.Open();
    QList<TValgPunkt> items;
    for (d.First(); !d.Eof(); d.Next())
        items.append({d.Fields().at(0)->AsInteger(), d.Fields().at(1)->AsString(), d.Fields().at(2)->AsBoolean()});
    return items;
}

// Deletes the key's rows and inserts one per id that is still in the register.
void Erstatt(const QString& deleteSql, const QString& insertSql, const QString& key, const QList<int>& ids)
{
    TScopedTransaction tx(kMainConnection);
    TDataSet::Exec(kMainConnection, deleteSql, {{QStringLiteral("Key"), key}});
    if (!ids.isEmpty())
        TDataSet::Exec(kMainConnection, insertSql, {{QStringLiteral("Key"), key}, {QStringLiteral("Ids"), IntArrayParam(ids)}});
    tx.Commit();
}

} // namespace

QList<TValgPunkt> InternetVaretyper(const QString& vaId)
{
    return Punkter(QStringLiteral(R"(
        select t.Ivt_Id, t.Ivt_Navn,
               exists (select 1 from InternetVareVaretype v where v.Ivvt_Va_Id = :Key and v.Ivvt_Ivt_Id = t.Ivt_Id)
          from InternetVaretype t
         order by t.Ivt_Id)"),
                   vaId);
}

void LagreInternetVaretyper(const QString& vaId, const QList<int>& ivtIds)
{
    Erstatt(QStringLiteral("delete from InternetVareVaretype where Ivvt_Va_Id = :Key"),
            QStringLiteral("insert into InternetVareVaretype (Ivvt_Va_Id, Ivvt_Ivt_Id)\n"
                           "select :Key, Ivt_Id from InternetVaretype where Ivt_Id = any (cast(:Ids as integer[]))"),
            vaId, ivtIds);
}

void EditAsChanged(TDataSet* dataSet, const QString& keyField)
{
    if (!dataSet->Active() || dataSet->IsEmpty() || dataSet->State() != TDataSetState::dsBrowse)
        return;
    dataSet->Edit();
    if (TField* key = dataSet->FieldByName(keyField); !key->ReadOnly)
        key->SetValue(key->Value());
}

} // namespace ostrel::articles
