/*
 * Reads and replaces the ticks of two lists, web-shop types per article and tags per product,
 * through one shared reader and one shared writer that differ only in the statements handed to
 * them. Ticks live in link tables outside the article or product row, so a tick alone would not
 * make that row count as changed; EditAsChanged closes that gap. The product name is a separate
 * single upsert.
 */
#include "vareinternettdata.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/sqlarray.h"
#include "core/statements.h"
#include "core/transaction.h"

using ostrel::db::kMainConnection;

namespace ostrel::articles {

namespace {

// Punkter reads the columns by position, so id, name and ticked flag must stay in this order here
// and in kProductTags.
const TStatement kInternetTypes{{.Name = "VareInternett.Varetyper",
                                 .SQL = R"(
        select t.Ivt_Id, t.Ivt_Navn,
               exists (select 1 from InternetVareVaretype v where v.Ivvt_Va_Id = :Key and v.Ivvt_Ivt_Id = t.Ivt_Id)
          from InternetVaretype t
         order by t.Ivt_Id)",
                                   .Params = {{"Key", TParamType::Text}}}};
const TStatement kDeleteInternetTypes{{.Name = "VareInternett.FjernVaretyper",
                                       .SQL = "delete from InternetVareVaretype where Ivvt_Va_Id = :Key",
                                       .Params = {{"Key", TParamType::Text}}}};
// The ids arrive as the text of an array and are matched against the register, so a repeated id
// still gives one row: 3, 3 and 7, with 7 gone from the register, insert only 3.
const TStatement kInsertInternetTypes{{.Name = "VareInternett.LeggVaretyper",
                                       .SQL = "insert into InternetVareVaretype (Ivvt_Va_Id, Ivvt_Ivt_Id)\n"
                                              "select :Key, Ivt_Id from InternetVaretype where Ivt_Id = any (cast(:Ids as integer[]))",
                                       .Params = {{"Key", TParamType::Text}, {"Ids", TParamType::Text}}}};
const TStatement kProductTags{{.Name = "VareInternett.ProduktTagger",
                               .SQL = R"(
        select t.Pt_Id, t.Pt_Navn,
               exists (select 1 from ProduktTaggProdukt p where p.Ptp_P_Id = :Key and p.Ptp_Pt_Id = t.Pt_Id)
          from ProduktTagg t
         order by t.Pt_Navn, t.Pt_Id)",
                                 .Params = {{"Key", TParamType::Text}}}};
const TStatement kDeleteProductTags{{.Name = "VareInternett.FjernProduktTagger",
                                     .SQL = "delete from ProduktTaggProdukt where Ptp_P_Id = :Key",
                                     .Params = {{"Key", TParamType::Text}}}};
const TStatement kInsertProductTags{{.Name = "VareInternett.LeggProduktTagger",
                                     .SQL = "insert into ProduktTaggProdukt (Ptp_P_Id, Ptp_Pt_Id)\n"
                                            "select :Key, Pt_Id from ProduktTagg where Pt_Id = any (cast(:Ids as integer[]))",
                                     .Params = {{"Key", TParamType::Text}, {"Ids", TParamType::Text}}}};
// The language is reached from the settings through the main department to its profile. These are
// inner joins, so a gap anywhere in that chain selects no row and writes nothing. With several
// settings rows the lowest In_ID that leads to a language decides. The last condition leaves a row
// alone when its name is already the same.
const TStatement kProductNameInMainLanguage{{.Name = "VareInternett.ProduktnavnPaaHovedspraak",
                                             .SQL = R"(
        insert into ProduktSpraak (Psr_P_Id, Psr_Spr_Id, Psr_Navn)
        select :P_Id, pr.Pro_Spr_Id, :Navn
          from Innstillinger i
          join Kunde k on k.Ku_ID = i.In_Hoved_Ik_Ku_ID
          join Profil pr on pr.Pro_ID = k.Ku_Pro_ID
         where pr.Pro_Spr_Id is not null
         order by i.In_ID
         limit 1
        on conflict (Psr_P_Id, Psr_Spr_Id) do update set Psr_Navn = excluded.Psr_Navn
         where ProduktSpraak.Psr_Navn is distinct from excluded.Psr_Navn)",
                                             .Params = {{"P_Id", TParamType::Text}, {"Navn", TParamType::Text}}}};

QList<TValgPunkt> Punkter(const TStatement& statement, const QVariant& key)
{
    const std::unique_ptr<TDataSet> d = statement.Open({{QStringLiteral("Key"), key}});
    QList<TValgPunkt> items;
    for (d->First(); !d->Eof(); d->Next())
        items.append({d->Fields().at(0)->AsInteger(), d->Fields().at(1)->AsString(), d->Fields().at(2)->AsBoolean()});
    return items;
}

// Deletes the key's rows and inserts one per id that is still in the register.
void Erstatt(const TStatement& deleteRows, const TStatement& insertRows, const QString& key, const QList<int>& ids)
{
    // Delete and insert share the transaction: if the insert throws, Commit is not reached, and
    // the old ticks are not lost to a committed delete.
    TScopedTransaction tx(kMainConnection);
    deleteRows.Exec({{QStringLiteral("Key"), key}});
    // With nothing ticked the delete alone gives the wanted result.
    if (!ids.isEmpty())
        insertRows.Exec({{QStringLiteral("Key"), key}, {QStringLiteral("Ids"), ArrayLiteral(ids)}});
    tx.Commit();
}

} // namespace

QList<TValgPunkt> InternetVaretyper(const QString& vaId)
{
    return Punkter(kInternetTypes, vaId);
}

void LagreInternetVaretyper(const QString& vaId, const QList<int>& ivtIds)
{
    Erstatt(kDeleteInternetTypes, kInsertInternetTypes, vaId, ivtIds);
}

QList<TValgPunkt> ProduktTagger(const QString& pId)
{
    // An empty id goes in as null, which equals no Ptp_P_Id, so the full register still comes back
    // with each flag false.
    return Punkter(kProductTags, pId.isEmpty() ? QVariant() : QVariant(pId));
}

void LagreProduktTagger(const QString& pId, const QList<int>& ptIds)
{
    Erstatt(kDeleteProductTags, kInsertProductTags, pId, ptIds);
}

void SettProduktnavnPaaHovedspraak(const QString& pId, const QString& navn)
{
    kProductNameInMainLanguage.Exec({{QStringLiteral("P_Id"), pId}, {QStringLiteral("Navn"), navn}});
}

void EditAsChanged(TDataSet* dataSet, const QString& keyField)
{
    // Only a row in browse state is put in edit; calling this for each tick is therefore harmless,
    // as later calls find the row already in edit.
    if (!dataSet->Active() || dataSet->IsEmpty() || dataSet->State() != TDataSetState::dsBrowse)
        return;
    dataSet->Edit();
    // The key gets its own value back, so the row counts as changed while its data stays the same.
    // A read-only key is left alone.
    if (TField* key = dataSet->FieldByName(keyField); !key->ReadOnly)
        key->SetValue(key->Value());
}

} // namespace ostrel::articles
