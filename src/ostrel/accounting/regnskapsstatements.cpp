/*
 * Defines the database statements as constants, each with a name, its SQL and its typed
 * parameters, which the transfer methods run on their own connection. A run first gets a list of
 * invoice ids, reads invoices and lines by those ids, and finally marks what was sent by id again.
 * Marking, locking and the making of vouchers are left to database functions called through a
 * select. The order matters for vouchers: kLagKontering must run before kBilag, which reads what
 * is open at that moment.
 */
#include "regnskapsstatements.h"

namespace ostrel::accounting::tilregnskap {

// Gives ids only. kUtvalg and kMarker take such a list, so reading and marking can cover the same
// invoices even if new ones come to match the conditions meanwhile.
const TStatement kFakturaer{{.Name = "TilRegnskap.Fakturaer",
                             .SQL = "select or_id from dbo.RegnskapFakturaer(:Nye, :Til, :FraNr, :TilNr, :FraDato, "
                                    ":TilDato, :Laas)",
                             .Params = {{"Nye", TParamType::Boolean},
                                        {"Til", TParamType::Timestamp},
                                        {"FraNr", TParamType::Integer},
                                        {"TilNr", TParamType::Integer},
                                        {"FraDato", TParamType::Timestamp},
                                        {"TilDato", TParamType::Timestamp},
                                        {"Laas", TParamType::Boolean}}}};
// With PrEier false the case gives null for each row and the invoice number alone decides the
// order; with true the invoices of one owner come together. An empty Ids gives no rows.
const TStatement kUtvalg{{.Name = "TilRegnskap.Utvalg", .SQL = R"(
select * from vRegnskapFaktura where Or_ID = any(:Ids)
 order by case when :PrEier then Or_Eier_Ik_Ku_ID end, Or_Fakturanummer)",
                          .Params = {{"Ids", TParamType::IntegerArray}, {"PrEier", TParamType::Boolean}}}};
// Ordering by Ol_ID keeps the lines of an invoice in the same order on each read. The join is
// there for Ol_Navn.
const TStatement kLinjer{{.Name = "TilRegnskap.Ordrelinjer", .SQL = R"(
select v.*, l.Ol_Navn from vRegnskapFakturalinje v join Ordrelinje l on l.Ol_ID = v.Ol_ID
 where v.Faktura_Or_Id = :Or order by v.Ol_ID)",
                          .Params = {{"Or", TParamType::Integer}}}};
// With Alle only the customer type decides, and Betalere has no effect. Otherwise a customer comes
// along when flagged as changed and of a wanted type, or, whatever the type, when it has an order
// with status 8 to 31 or is among the payers. So an unflagged type 2 customer in Betalere is
// included even with Postordre false. A postal place without a country fits customers of any
// country.
const TStatement kKunder{{.Name = "TilRegnskap.Kunder", .SQL = R"(
select k.Ku_ID, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2, k.Ku_Po_ID, p.Po_Navn, k.Ku_MvaBeregnes, k.Ku_La_ID,
       k.Ku_Telefon, k.Ku_Telefax, k.Ku_Epost, k.Ku_OrgNr, k.Ku_OverTilRegnskap
  from Kunde k
  left join Poststed p on p.Po_ID = k.Ku_Po_ID and (p.Po_La_ID is null or p.Po_La_ID = k.Ku_La_ID)
 where k.Ku_ID <> 1
   and case when :Alle then k.Ku_Type in (0, 1) or (:Postordre and k.Ku_Type = 2)
            else ((k.Ku_Type in (0, 1) or (:Postordre and k.Ku_Type = 2)) and k.Ku_OverTilRegnskap = 1)
                 or exists (select 1 from Ordre o where o.Or_Ku_ID = k.Ku_ID and o.Or_Status between 8 and 31)
                 or k.Ku_ID = any(:Betalere) end
 order by k.Ku_ID)",
                          .Params = {{"Alle", TParamType::Boolean}, {"Postordre", TParamType::Boolean},
                                     {"Betalere", TParamType::IntegerArray}}}};
const TStatement kMarkerInnbetalinger{{.Name = "TilRegnskap.MarkerInnbetalinger",
                                       .SQL = "select dbo.RegnskapMarkerInnbetalinger(:Ids)",
                                       .Params = {{"Ids", TParamType::IntegerArray}}}};
// Calls the same function name with three arguments, for a run that also gives its format and file
// name.
const TStatement kMarkerInnbetalingerMedFil{{.Name = "TilRegnskap.MarkerInnbetalingerMedFil",
                                             .SQL = "select dbo.RegnskapMarkerInnbetalinger(:Ids, :Format, :Filnavn)",
                                             .Params = {{"Ids", TParamType::IntegerArray},
                                                        {"Format", TParamType::Text},
                                                        {"Filnavn", TParamType::Text}}}};
const TStatement kKonto{{.Name = "TilRegnskap.Konto", .SQL = "select Kp_Konto from Kontoplan where Kp_Id = :Id",
                         .Params = {{"Id", TParamType::Text}}}};
// A plain insert with no handling of an existing key, so it belongs after kKonto has found no row.
const TStatement kNyKonto{{.Name = "TilRegnskap.NyKonto",
                           .SQL = "insert into Kontoplan (Kp_Id, Kp_Konto) values (:Id, :Konto)",
                           .Params = {{"Id", TParamType::Text}, {"Konto", TParamType::Text}}}};
const TStatement kMvakoder{{.Name = "TilRegnskap.Mvakoder",
                            .SQL = "select Mva_ID, Mva_Sats, Mva_EksportID, Mva_Kode from Mvakode order by Mva_ID"}};
const TStatement kInnstillinger{{.Name = "TilRegnskap.Innstillinger", .SQL = R"(
select In_OCRFont, In_OCRFelter, In_OCRLengdeInklSjekk, In_InstallasjonNavn, In_Firmanavn, In_Postnummer, In_Poststed
  from Innstillinger limit 1)"}};
// Takes invoices, customers and vouchers in one call, so they are marked together under one format
// and file name.
const TStatement kMarker{{.Name = "TilRegnskap.Marker",
                          .SQL = "select dbo.RegnskapMarkerOverfort(:Format, :Filnavn, :Ordre, :Kunder, :Bilag)",
                          .Params = {{"Format", TParamType::Text},
                                     {"Filnavn", TParamType::Text},
                                     {"Ordre", TParamType::IntegerArray},
                                     {"Kunder", TParamType::IntegerArray},
                                     {"Bilag", TParamType::IntegerArray}}}};
// AntallPoster is the number XledgerCustom reports to the user as transactions exported.
const TStatement kLagKontering{{.Name = "TilRegnskap.LagKonteringFaktura",
                                .SQL = "select AntallPoster from dbo.LagKonteringFaktura(:Ids)",
                                .Params = {{"Ids", TParamType::IntegerArray}}}};
// Has no parameters: it reads the lines of all vouchers with status 0, also those made before this
// run, so the caller must collect the header ids it meets. The customer is the one whose id is the
// sub-account, with the Bil_Ik_Ku_ID customer filling in column by column where that gives null.
// Ids are cast to text because a sub-account that is no number would make the opposite cast fail.
// The limit 1 on the invoice keeps a voucher line from coming twice, which would double its
// amount.
const TStatement kBilag{{.Name = "TilRegnskap.Bilag", .SQL = R"(
select l.*, h.Bih_InsDato, f.Or_Fakturadato as FakturaDato, kf.Ku_La_ID as SluttKundeLa_Id,
       coalesce(ke.Ku_ID, ki.Ku_ID) as Ku_ID, coalesce(ke.Ku_Navn, ki.Ku_Navn) as Ku_Navn,
       coalesce(ke.Ku_Type, ki.Ku_Type) as Ku_Type, coalesce(ke.Ku_OrgNr, ki.Ku_OrgNr) as OrgNr,
       coalesce(ke.Ku_Adresse1, ki.Ku_Adresse1) as Ku_Adresse1, coalesce(ke.Ku_Adresse2, ki.Ku_Adresse2) as Ku_Adresse2,
       coalesce(ke.Ku_Telefon, ki.Ku_Telefon) as Ku_Telefon, coalesce(ke.Ku_Epost, ki.Ku_Epost) as Ku_Epost,
       coalesce(ke.Ku_Epost_Faktura, ki.Ku_Epost_Faktura) as Ku_Epost_Faktura,
       coalesce(ke.Ku_Po_ID, ki.Ku_Po_ID) as Po_ID, p.Po_Navn, la.La_Navn
  from Bilagslinje l
  join Bilagshode h on h.Bih_ID = l.Bil_Bih_ID and h.Bih_Status = 0
  left join Kunde ke on ke.Ku_ID::text = l.Bil_SubKonto
  left join Kunde ki on ki.Ku_ID = l.Bil_Ik_Ku_ID
  left join Poststed p on p.Po_ID = coalesce(ke.Ku_Po_ID, ki.Ku_Po_ID)
       and (p.Po_La_ID is null or p.Po_La_ID = coalesce(ke.Ku_La_ID, ki.Ku_La_ID))
  left join Land la on la.La_ID = coalesce(ke.Ku_La_ID, ki.Ku_La_ID)
  left join lateral (select o.Or_Fakturadato, o.Or_Ku_ID from Ordre o
                      where o.Or_Fakturanummer::text = l.Bil_Fakturanummer limit 1) f on true
  left join Kunde kf on kf.Ku_ID = f.Or_Ku_ID
 order by l.Bil_Bih_ID, l.Bil_ID, l.Bil_Ik_Ku_ID, l.Bil_Kassenr, l.Bil_Op_ID)"}};
const TStatement kNesteId{{.Name = "TilRegnskap.NesteId", .SQL = "select dbo.GetID(:Navn)",
                           .Params = {{"Navn", TParamType::Text}}}};

} // namespace ostrel::accounting::tilregnskap
