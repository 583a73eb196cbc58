/*
 * Declares the settings registers that need hardly any code: a frame hands TfraRegister a
 * description of its dataset, list columns and edit fields, and the base class does the rest.
 * Helpers build the parts that repeat, such as a dataset over one table or a register with id,
 * name, description and sort order. Some frames bring their own dataset under Own; the others just
 * name one. The column and field names are database names held as text, so a misspelt one is not
 * caught when compiling.
 */
#include "plainregisters.h"

#include "core/datamodul.h"
#include "core/dataset.h"

using namespace ostrel::ui;

namespace {

// Describes an editable dataset over one whole table. ownTable("qryBank", "Bank", "Ban_Id") reads
// "select * from dbo.Bank order by Ban_Id" and writes to dbo.Bank by Ban_Id. The key must be a
// single column, and it is also the sort order when no order is given.
TDataSetDecl ownTable(const char* name, const QString& table, const QString& key, const QString& order = {})
{
    return {.Name = QString::fromLatin1(name),
            .SQL = QStringLiteral("select * from dbo.%1 order by %2").arg(table, order.isEmpty() ? key : order),
            .UpdatingTable = QStringLiteral("dbo.") + table,
            .KeyFields = {key}};
}

// Built in a function because the event has to be added to the dataset description before the
// register description takes it in.
TRegisterDecl profil()
{
    TDataSetDecl d = ownTable("tblProfil", QStringLiteral("Profil"), QStringLiteral("Pro_ID"));
    // The id is fetched as soon as a new row is begun, so it is already in place when the user
    // sees the row.
    d.Events.OnNewRecord = [](TDataSet& ds) { ds.FieldByName(QStringLiteral("Pro_ID"))->SetValue(dmDataModul->GetID(QStringLiteral("PRO_ID"))); };
    // A column with a third text shows its value through that lookup: the language id appears as a
    // name from SpraakNavn, while Pro_La_Id shows the code itself.
    return {.DataSet = QStringLiteral("tblProfil"),
            .Own = {d},
            .Columns = {{QStringLiteral("Pro_ID"), QStringLiteral("Id")},
                        {QStringLiteral("Pro_Navn"), QStringLiteral("Navn")},
                        {QStringLiteral("Pro_Vu_ID"), QStringLiteral("Valuta")},
                        {QStringLiteral("Pro_Spr_Id"), QStringLiteral("Språk"), QStringLiteral("SpraakNavn")},
                        {QStringLiteral("Pro_La_Id"), QStringLiteral("Land")},
                        {QStringLiteral("Pro_Datoformat"), QStringLiteral("Datoformat")},
                        {QStringLiteral("Pro_Tegnsett"), QStringLiteral("Tegnsett")},
                        {QStringLiteral("Pro_StdBeting_Fo_Id"), QStringLiteral("Formular for standard betingelser"),
                         QStringLiteral("Formular")}}};
}

// Captions may hold Norwegian letters and are read as UTF-8; field names are plain ASCII, for
// which Latin-1 is enough.
TRegisterColumn column(const char* field, const char* caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

// Id, name, description and sort order, the id given by the database.
TRegisterDecl namedRegister(const char* dataSet, const char* prefix)
{
    // Joins prefix and suffix, so "Prr" and "_Navn" give "Prr_Navn". A table fits namedRegister
    // only if its columns follow this pattern, with "_Id" spelt just so.
    const auto f = [prefix](const char* suffix) { return QString::fromLatin1(prefix) + QString::fromLatin1(suffix); };
    // The list shows id and name; description and sort order are reached through the fields. The
    // id is read-only, as the user has no say in it.
    return {.DataSet = QString::fromLatin1(dataSet),
            .Columns = {{f("_Id"), QStringLiteral("Id")}, {f("_Navn"), QStringLiteral("Navn")}},
            .Fields = {{.Field = f("_Id"), .Caption = QStringLiteral("Id"), .ReadOnly = true},
                       {.Field = f("_Navn"), .Caption = QStringLiteral("Navn"), .MaxLength = 255},
                       {.Field = f("_Beskrivelse"), .Caption = QStringLiteral("Beskrivelse"), .Editor = TFieldEditor::Memo,
                        .MaxLength = 2048},
                       {.Field = f("_Sortering"), .Caption = QStringLiteral("Sortering")}}};
}

} // namespace

// Has columns but no separate fields, so countries are described for the list alone. The customs
// area is shown through a lookup.
TfraLand::TfraLand(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("qryLand"),
                    .Columns = {column("La_ID", "Landskode"), column("La_Navn", "Land"), column("La_EU", "EU medlem"),
                                {QStringLiteral("La_To_ID"), QStringLiteral("Tollområde"), QStringLiteral("TollomradeNavnNr")}}},
                   QStringLiteral("fraLand"), parent)
{
}

TfraProfil::TfraProfil(QWidget* parent) : TfraRegister(profil(), QStringLiteral("fraProfil"), parent) {}

// The odd one out: fields without list columns, because the freight and fee articles are columns
// of the settings dataset and not rows of a register.
TfraFraktOgGebyr::TfraFraktOgGebyr(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("Innstillinger"),
                    .Fields = {TextField("In_OrdreFrakt_Va_ID", "Frakt:", 15), TextField("In_OrdreReturFrakt_Va_ID", "Returfrakt:", 15),
                               TextField("In_OrdreReturGebyr_Va_ID", "Returgebyr:", 15),
                               TextField("In_OrdreReturButikkGebyr_Va_ID", "Returgebyr når ikke hentet i butikk:", 15),
                               TextField("In_OrdreReturGebyrUavhentet_Va_ID", "Gebyr uavhentet:", 15),
                               TextField("In_OrdreReturGebyrUavhentetButikk_Va_ID", "Gebyr uavhentet i butikk:", 15)}},
                   QString(), parent) // the page's frame has no component name
{
}

// The description is left out of the list and edited as a memo.
TfraMarked::TfraMarked(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("Marked"),
                    .Columns = {column("Ma_ID", "Id"), column("Ma_Navn", "Navn")},
                    .Fields = {TextField("Ma_ID", "Id"), TextField("Ma_Navn", "Navn"), MemoField("Ma_Beskrivelse", "Beskrivelse")}},
                   QStringLiteral("fraMarked"), parent)
{
}

// Holds two separate periods, one for distribution and one for showing on the internet, each with
// its own from and to date.
TfraSesong::TfraSesong(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("qrySesong"),
                    .Columns = {column("Ses_Id", "Id"), column("Ses_Navn", "Navn")},
                    .Fields = {TextField("Ses_Id", "Id"), TextField("Ses_Navn", "Navn"), MemoField("Ses_Beskrivelse", "Beskrivelse"),
                               TextField("Ses_DistribusjonFraDato", "Distribusjon fra:"),
                               TextField("Ses_DistribusjonTilDato", "Distribusjon til:"),
                               TextField("Ses_InternettFraDato", "Vises på internett fra:"),
                               TextField("Ses_InternettTilDato", "Vises på internett til:"), TextField("Ses_Sortering", "Sortering")}},
                   QStringLiteral("fraSesong"), parent)
{
}

// The id is shown but passed as not editable, unlike the ids of Marked and Sesong above.
TfraButikKonsept::TfraButikKonsept(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("qryButikKonsept"),
                    .Columns = {column("Buk_Id", "Id"), column("Buk_Navn", "Navn")},
                    .Fields = {TextField("Buk_Id", "Id", 0, true), TextField("Buk_Navn", "Navn"), TextField("Buk_Sortering", "Sortering")}},
                   QStringLiteral("fraButikKonsept"), parent)
{
}

// Expects Prr_Id, Prr_Navn, Prr_Beskrivelse and Prr_Sortering in qryPrisrolle.
TfraPrisrolle::TfraPrisrolle(QWidget* parent) : TfraRegister(namedRegister("qryPrisrolle", "Prr"), QStringLiteral("fraPrisrolle"), parent) {}

// Only id and name are in the list; the external id, the two URLs and the mobile number are fields
// of the chosen row.
TfraTransportoer::TfraTransportoer(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("qryTransportoer"),
                    .Columns = {column("Tra_Id", "Id"), column("Tra_Navn", "Navn")},
                    .Fields = {TextField("Tra_Id", "Id"), TextField("Tra_Navn", "Navn"), TextField("Tra_EksternId", "Ekstern Id"),
                               TextField("Tra_URL", "URL:"), TextField("Tra_URL_Intern", "Intern URL:"),
                               TextField("Tra_ReturVarslingMobil", "Mobil ved retur-varsling")}},
                   QStringLiteral("fraTransportoer"), parent)
{
}

// The dataset and prefix are those of Stil, although the frame is called fraVarestil.
TfraVarestil::TfraVarestil(QWidget* parent) : TfraRegister(namedRegister("qryStil", "Sti"), QStringLiteral("fraVarestil"), parent) {}

// The dataset is declared here under the same name that DataSet refers to; the two must stay alike
// for the frame to find it. OpenOnCreate asks for it to be opened with the frame.
TfraSalgskanal::TfraSalgskanal(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("qrySalgskanal"),
                    .Own = {ownTable("qrySalgskanal", QStringLiteral("Salgskanal"), QStringLiteral("Sk_Id"))},
                    .Columns = {column("Sk_Id", "Id:"), column("Sk_Navn", "Navn:")},
                    .Fields = {TextField("Sk_Id", "Id:"), TextField("Sk_Navn", "Navn:")},
                    .OpenOnCreate = true},
                   QStringLiteral("fraSalgskanal"), parent)
{
}

// Also brings its own dataset, sorted by Ban_Id. The 11 fits the longest form of a BIC, and the
// country is chosen from a lookup.
TfraBank::TfraBank(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("qryBank"),
                    .Own = {ownTable("qryBank", QStringLiteral("Bank"), QStringLiteral("Ban_Id"))},
                    .Columns = {column("Ban_Id", "Id"), column("Ban_Navn", "Navn")},
                    .Fields = {TextField("Ban_Id", "Id", 0, true), TextField("Ban_Kode", "Kode"), TextField("Ban_Navn", "Navn"),
                               TextField("Ban_Swift", "BIC", 11), TextField("Ban_Adresse", "Adresse"), TextField("Ban_Telefon", "Telefon"),
                               LookupField("Ban_La_Id", "Land", "Land")},
                    .OpenOnCreate = true},
                   QStringLiteral("fraBank"), parent)
{
}

// Vfpt_Vk_ID ties a packaging type to an assortment, chosen from a lookup and not shown in the
// list.
TfraVareForpakningType::TfraVareForpakningType(QWidget* parent)
    : TfraRegister({.DataSet = QStringLiteral("qryVareforpakningType"),
                    .Columns = {column("Vfpt_ID", "ID"), column("Vfpt_Navn", "Navn")},
                    .Fields = {TextField("Vfpt_ID", "Id"), TextField("Vfpt_Navn", "Navn"),
                               LookupField("Vfpt_Vk_ID", "Sortiment", "VarekategoriSortiment")}},
                   QStringLiteral("fraVareForpakningType"), parent)
{
}
