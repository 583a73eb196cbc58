/*
 * Holds a new product and its variant rows while they are being entered, keeps names, article
 * numbers and prices in step with each edit, and saves the result to the database. Open loads the
 * lookups, lays out the empty rows and reserves a product number; edits then come in through
 * SetProduct, SetVariant and SetCostType, which pass changes on from the purchase price to cost,
 * sales and category prices. Save stages everything as JSON rows in temporary tables inside one
 * transaction and lets a database function create the product from them. The reserved number in
 * FDrawn is held until Save succeeds or Release gives it back.
 */
#include "tnyproduktmodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/sertifisering.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace ostrel::newproducts {

namespace {

// Only product numbers made up wholly of digits count towards the longest length, and they are
// looked at only when the setting itself is null. With no setting and no such product the result
// is null, which ProposeNumber turns into 4.
const TStatement kLengde{{.Name = "TNyProduktVareForm.ProduktnummerLengde",
                          .SQL = "select coalesce(i.In_AutoP_ID_Lengde, (select max(length(p.P_Id)) from Produkt p\n"
                                 "  where p.P_Id ~ '^[0-9]+$')) from Innstillinger i limit 1"}};
const TStatement kReserver{{.Name = "TNyProduktVareForm.ReserverProduktnummer",
                            .SQL = "select dbo.ReserverProduktnummer(0, :Lengde)",
                            .Params = {{"Lengde", TParamType::Integer}}}};
const TStatement kFrigi{{.Name = "TNyProduktVareForm.FrigiProduktnummer",
                         .SQL = "select dbo.FrigiProduktnummer(:P_Id)",
                         .Params = {{"P_Id", TParamType::Text}}}};
const TStatement kPaaslag{{.Name = "TNyProduktVareForm.KostprisPaaslag",
                           .SQL = "select Pi_Kostprispaaslag from priskategori, innstillinger where In_VeilPris_Pi_Id = Pi_Id"}};
// Leaves out the category named by In_VeilPris_Pi_Id, whose markup SalesPrice already uses for
// Va_Utsalgspris. The test must stay "is distinct from": with "<>" a null setting would make the
// condition null and drop every category. A category without a currency row gets rate and ratio 1.
const TStatement kKategorier{{.Name = "TNyProduktVareForm.Priskategorier",
                              .SQL = "select pi.Pi_ID, rtrim(pi.Pi_Navn) as Pi_Navn, pi.Pi_KostprisPaaslag, pi.Pi_InklMva,\n"
                                     "  pi.Pi_BrukPsykologiskPris, pi.Pi_Vu_ID, coalesce(vu.Vu_Kurs, 1) as Vu_Kurs,\n"
                                     "  coalesce(vu.Vu_Forhold, 1) as Vu_Forhold, pi.Pi_Vakt_ID\n"
                                     "from Priskategori pi left join Valuta vu on vu.Vu_ID = pi.Pi_Vu_ID\n"
                                     "where pi.Pi_ID <> -1 and pi.Pi_ID is distinct from (select In_VeilPris_Pi_Id from Innstillinger limit 1)\n"
                                     "order by pi.Pi_ID"}};
// The left join keeps a cost type that has no customs area; LoadCostTypes marks it with To_Id -1.
const TStatement kTyper{{.Name = "TNyProduktVareForm.Kostpristyper",
                         .SQL = "select t.Vakt_ID, t.Vakt_Navn, t.Vakt_Vu_ID, t.Vakt_To_Id, o.To_Navn\n"
                                "from VarekostprisType t left join Tollomrade o on o.To_ID = t.Vakt_To_Id order by t.Vakt_Navn, t.Vakt_ID"}};
const TStatement kForhold{{.Name = "TNyProduktVareForm.ValutaForhold",
                           .SQL = "select f.Vaf_Til_Vu_ID, f.Vaf_Forhold, f.Vaf_Kurs from ValutaForhold f\n"
                                  "where f.Vaf_Fra_Vu_ID = :Vu_ID",
                           .Params = {{"Vu_ID", TParamType::Text}}}};
const TStatement kValuta{{.Name = "TNyProduktVareForm.Valuta",
                          .SQL = "select Vu_KursVedKalkyle, Vu_SisteVaremottakKurs, Vu_Kurs, Vu_Forhold from Valuta where Vu_ID = :Vu_ID",
                          .Params = {{"Vu_ID", TParamType::Text}}}};
const TStatement kFrakt{{.Name = "TNyProduktVareForm.Fraktfaktor",
                         .SQL = "select Lb_Kostprisfaktor from Leveringsbetingelse where Lb_ID = :Lb_ID",
                         .Params = {{"Lb_ID", TParamType::Integer}}}};
const TStatement kLeverandor{{.Name = "TNyProduktVareForm.Leverandor",
                              .SQL = "select Le_Lb_ID, Le_Bb_ID, Le_Besok_La_Id, Le_Post_La_Id, Le_Vu_ID from Leverandor\n"
                                     "where Le_ID = :Le_ID",
                              .Params = {{"Le_ID", TParamType::Integer}}}};
const TStatement kGruppe{{.Name = "TNyProduktVareForm.Varegruppe",
                          .SQL = "select g.Vg_Agr_Id, g.Vg_Varenavn, coalesce(m.Mva_Sats, 0) as Mva_Sats, pi.Pi_InklMva,\n"
                                 "  pi.Pi_BrukPsykologiskPris\n"
                                 "from Varegruppe g left join MvaKode m on m.Mva_ID = g.Vg_Mva_ID\n"
                                 "left join Priskategori pi on pi.Pi_ID = (select In_VeilPris_Pi_Id from Innstillinger limit 1)\n"
                                 "where g.Vg_ID = :Vg_ID",
                          .Params = {{"Vg_ID", TParamType::Integer}}}};
// The null test is needed beside "<> 2", since a comparison with null is not true. The order
// matters to Sizes, which shows the values as they come, by Av_Sortering and then by name.
const TStatement kVerdier{{.Name = "TNyProduktVareForm.VareAttributtVerdi",
                           .SQL = "select m.Agm_Type, a.A_Id, av.Av_Id, av.Av_Navn, av.Av_VarenrTekst\n"
                                  "from AttributtGruppeMedlem m join Attributt a on a.A_Id = m.Agm_A_Id\n"
                                  "join AttributtVerdi av on av.Av_A_Id = a.A_Id\n"
                                  "where m.Agm_Agr_Id = :Agr_Id and (m.Agm_Type <> 2 or m.Agm_Type is null)\n"
                                  "order by a.A_Id, a.A_Navn, av.Av_Sortering, av.Av_Navn",
                           .Params = {{"Agr_Id", TParamType::Integer}}}};
// Fetches the attributes that are neither colour (0) nor size (1), those two being chosen on the
// variant rows instead. The default value's name comes from a subquery, so an attribute without a
// default still gives a row, with a null name.
const TStatement kAttributter{{.Name = "TNyProduktVareForm.Attributter",
                               .SQL = "select a.A_Id, a.A_Navn, m.Agm_Paakrevd, a.A_TillatFlereVerdier, m.Agm_Standard_Av_Id,\n"
                                      "  (select av.Av_Navn from AttributtVerdi av where av.Av_Id = m.Agm_Standard_Av_Id) as Av_Navn\n"
                                      "from AttributtGruppeMedlem m join Attributt a on a.A_Id = m.Agm_A_Id\n"
                                      "where m.Agm_Agr_Id = :Agr_Id and (m.Agm_Type is null or m.Agm_Type not in (0, 1))\n"
                                      "order by a.A_Navn",
                               .Params = {{"Agr_Id", TParamType::Integer}}}};
const TStatement kKategori{{.Name = "TNyProduktVareForm.BeskrivelseKategori",
                            .SQL = "select Bk_Id, Bk_Sortering from BeskrivelseKategori where Bk_Sortering is not null and Bk_Bkt_Id = 1\n"
                                   "order by Bk_Sortering, Bk_Navn"}};
// The price is rounded to one decimal before the database function sees it, so 149.96 goes in as
// 150.0.
const TStatement kPsykologisk{{.Name = "TNyProduktVareForm.PsykologiskPris",
                               .SQL = "select PsykologiskPrisAv(round(:Pris, 1), :Vu_ID)",
                               .Params = {{"Pris", TParamType::Decimal}, {"Vu_ID", TParamType::Text}}}};
// Gives the country's name only if the country belongs to the customs area, and no row otherwise;
// DutyQuestions uses the name both as the test and as text for the question.
const TStatement kLandIOmrade{{.Name = "TNyProduktVareForm.LandITollomrade",
                               .SQL = "select l.La_Navn from Tollomrade o join Land l on l.La_To_Id = o.To_ID\n"
                                      "where l.La_Id = :La_Id and o.To_ID = :To_Id",
                               .Params = {{"La_Id", TParamType::Text}, {"To_Id", TParamType::Integer}}}};
const TStatement kStart{{.Name = "TNyProduktVareForm.StartNyttProdukt",
                         .SQL = "select dbo.StartNyttProdukt(:P_Id)",
                         .Params = {{"P_Id", TParamType::Text}}}};
const TStatement kOpprett{{.Name = "TNyProduktVareForm.sp_CreateProduct",
                           .SQL = "select dbo.sp_CreateProduct(:P_Id)",
                           .Params = {{"P_Id", TParamType::Text}}}};
const TStatement kOpprettet{{.Name = "TNyProduktVareForm.OpprettedeVarer",
                             .SQL = "select Va_ID from Vare where Va_P_ID = :P_Id order by Va_ID",
                             .Params = {{"P_Id", TParamType::Text}}}};

// Number of variant rows laid out by Open, and also the limit up to which AppendVariant creates
// description rows.
constexpr int kStartRows = 21;
const QString S(const char* s) { return QString::fromLatin1(s); }

// Tells whether an entered value counts as not filled in: null, invalid or nothing but blanks.
// Zero and false are filled in, as their texts are "0" and "false".
bool IsEmpty(const QVariant& v)
{
    // Must come before the text test: an amount counts as filled in whatever its value, and the
    // answer should not hang on whether the type converts to text.
    if (v.isValid() && v.userType() == qMetaTypeId<TCurrency>())
        return false;
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

QVariant Money(const TOptMoney& m)
{
    return m ? QVariant::fromValue(*m) : QVariant();
}

// The naming fields of a row: a change rebuilds name, size text and article number.
const QStringList kNaming{S("Va_Farge_Av_Navn"), S("Va_Storrelse_Av_Navn"), S("Va_NavnSuffix"), S("Va_Vg_Varenavn"),
                          S("Va_Vd_l_netto"),    S("Va_Vd_b_netto"),        S("Va_Vd_h_netto"), S("Va_Vd_nettovekt"),
                          S("Va_Vd_volum_netto"), S("Va_Vd_diameter_netto")};

// The product fields copied into every variant row.
const QList<std::pair<const char*, const char*>> kCopied{
    {"P_Vk_Id", "Va_Vk_Id"},       {"P_LevVarenr", "Va_LevVarenr"},
    {"P_Pg_Id", "Va_Pg_Id"},       {"P_DistribueresFraDato", "Va_DistribueresFraDato"},
    {"P_Vg_Id", "Va_Vg_Id"},       {"P_PrisInn", "Va_PrisInn"},
    {"P_AntPrEnhet", "Va_AntPrEnhet"}, {"P_MengdePrKartong", "Va_MengdePrKartong"},
    {"P_MinLager", "Va_MinLager"}, {"P_FullBehIButikk", "Va_FullBehIButikk"},
    {"P_Utfasing", "Va_Utgaaende"}};

// Gathers the net measures of a row for the size text, the name and the article number. The result
// is filled by position, with b before l, unlike the order in kNaming; swapping two entries would
// compile and give wrong sizes.
TNetMeasures Measures(const TVariantRow& r)
{
    return {NumberOf(r.Value("Va_Vd_b_netto")), NumberOf(r.Value("Va_Vd_l_netto")), NumberOf(r.Value("Va_Vd_h_netto")),
            NumberOf(r.Value("Va_Vd_nettovekt")), NumberOf(r.Value("Va_Vd_volum_netto")),
            NumberOf(r.Value("Va_Vd_diameter_netto"))};
}

// Turns a value into the form the staging tables are filled from. Amounts and doubles travel as
// text, so that the database parses the decimals itself and no JSON number comes in between; what
// is null or an empty text becomes JSON null.
QJsonValue Json(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    if (v.canConvert<TCurrency>() && v.userType() == qMetaTypeId<TCurrency>())
        return v.value<TCurrency>().ToPlainString();
    if (v.userType() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (v.userType() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is sent as 0.3 and not as
    // 0.30000000000000004.
    if (v.userType() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    const QString t = v.toString();
    return t.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(t);
}

QString JsonText(const QJsonArray& a)
{
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

// Stages rows into one of the connection's staging tables, columns by their names.
void Stage(const char* table, const QJsonArray& rows)
{
    if (rows.isEmpty())
        return;
    // PostgreSQL matches the JSON keys to column names case-sensitively and ignores keys without a
    // column, so a misspelt key is lost without an error. Unquoted column names are lower case,
    // which is why Save lowers its keys. Columns missing from the JSON become null, not their
    // default. Tables in pg_temp belong to one session, so staging has to stay on the connection
    // that Save's transaction uses.
    TDataSet::Exec(ostrel::db::kMainConnection,
                   QStringLiteral("insert into pg_temp.%1 select * from jsonb_populate_recordset(null::pg_temp.%1, :Rader::jsonb)")
                       .arg(S(table)),
                   {{S("Rader"), JsonText(rows)}});
}

} // namespace

// Reads an amount from whatever type the field or editor delivered. Text that does not parse gives
// the same empty result as a blank field, so callers cannot tell the two apart.
TOptMoney MoneyOf(const QVariant& v)
{
    if (IsEmpty(v))
        return std::nullopt;
    if (v.userType() == qMetaTypeId<TCurrency>())
        return v.value<TCurrency>();
    if (v.userType() == QMetaType::Double)
        return TCurrency::FromDouble(v.toDouble());
    TCurrency c;
    if (TCurrency::TryParse(v.toString().trimmed(), c))
        return c;
    return std::nullopt;
}

// Like MoneyOf, but for measures and quantities as doubles. A decimal comma is accepted: "12,5"
// becomes 12.5. Text that is not a number gives no value.
TOptNumber NumberOf(const QVariant& v)
{
    if (IsEmpty(v))
        return std::nullopt;
    if (v.userType() == qMetaTypeId<TCurrency>())
        return v.value<TCurrency>().ToDouble();
    bool ok = false;
    const double d = QString(v.toString().trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? TOptNumber(d) : std::nullopt;
}

TNyProduktModel::TNyProduktModel(bool secondVersion) : FSecond(secondVersion) {}

// Sets the model up for a new product. The order counts: ProductDescriptions must be filled before
// the rows are appended, because AppendVariant builds each row's description entries from it, and
// the rows must exist before SetStandard can mark the first one.
void TNyProduktModel::Open()
{
    FFennik = dmDataModul->SettingValue(S("In_Firmanavn")).toString().contains(QStringLiteral("Fennik"));
    FMask = dmDataModul->SettingValue(S("In_Va_Id_Mask")).toString().trimmed();
    // Without a markup the factor is 0, so SalesPrice then starts from 0 and not from the bare
    // cost price.
    FKostprisPaaslag = MoneyOf(kPaaslag.Value()).value_or(TCurrency(0));
    LoadCategories();
    LoadCostTypes();
    Variants.clear();
    VariantDescriptions.clear();
    ProductDescriptions.clear();
    const auto kategorier = kKategori.Open();
    for (kategorier->First(); !kategorier->Eof(); kategorier->Next())
        ProductDescriptions.append({kategorier->FieldByName(S("Bk_Id"))->Value(),
                                    kategorier->FieldByName(S("Bk_Sortering"))->Value(), {}, {}, {}, 0});
    for (int i = 0; i < kStartRows; ++i)
        AppendVariant();
    FProduct.insert(S("P_Utfasing"), false);
    ProposeNumber();
    SetStandard(0);
}

// Reserves a product number in the database and makes it the proposal. FDrawn remembers it apart
// from P_Id, so that a later change of P_Id can be recognised and the reserved number given back.
// The value goes directly into FProduct, past the change handling of SetProduct.
void TNyProduktModel::ProposeNumber()
{
    const int lengde = kLengde.Value().toInt();
    FDrawn = kReserver.Value({{S("Lengde"), lengde > 0 ? lengde : 4}}).toString();
    FProduct.insert(S("P_Id"), FDrawn);
}

// Gives the reserved number back. Clearing FDrawn makes a second call do nothing, and it also does
// nothing after a successful Save, which has cleared FDrawn because the number is then in use.
void TNyProduktModel::Release()
{
    if (!FDrawn.isEmpty())
        kFrigi.Exec({{S("P_Id"), FDrawn}});
    FDrawn.clear();
}

void TNyProduktModel::LoadCategories()
{
    Categories.clear();
    const auto q = kKategorier.Open();
    for (q->First(); !q->Eof(); q->Next()) {
        TPriceCategory c;
        c.Pi_Id = q->FieldByName(S("Pi_ID"))->AsInteger();
        c.Pi_Navn = q->FieldByName(S("Pi_Navn"))->AsString();
        c.Pi_KostprisPaaslag = MoneyOf(q->FieldByName(S("Pi_KostprisPaaslag"))->Value());
        c.Pi_InklMva = q->FieldByName(S("Pi_InklMva"))->AsInteger() != 0;
        c.Pi_BrukPsykologiskPris = q->FieldByName(S("Pi_BrukPsykologiskPris"))->AsInteger() != 0;
        c.Pi_Vu_ID = q->FieldByName(S("Pi_Vu_ID"))->AsString();
        c.Vu_Kurs = MoneyOf(q->FieldByName(S("Vu_Kurs"))->Value()).value_or(TCurrency(1));
        c.Vu_Forhold = MoneyOf(q->FieldByName(S("Vu_Forhold"))->Value()).value_or(TCurrency(1));
        // Left unset when null: CategoryPrices uses the presence of a type to choose between the
        // type's cost price and the row's own cost price.
        if (!q->FieldByName(S("Pi_Vakt_ID"))->IsNull())
            c.Pi_Vakt_ID = q->FieldByName(S("Pi_Vakt_ID"))->AsInteger();
        Categories.append(c);
    }
}

void TNyProduktModel::LoadCostTypes()
{
    CostTypes.clear();
    const auto q = kTyper.Open();
    for (q->First(); !q->Eof(); q->Next()) {
        TKostprisType t;
        t.Vakt_Id = q->FieldByName(S("Vakt_ID"))->AsInteger();
        t.Vakt_Navn = q->FieldByName(S("Vakt_Navn"))->AsString();
        t.Vakt_Vu_Id = q->FieldByName(S("Vakt_Vu_ID"))->AsString();
        // -1 stands for "no customs area"; DutyQuestions skips the country lookup for such types.
        t.To_Id = q->FieldByName(S("Vakt_To_Id"))->IsNull() ? -1 : q->FieldByName(S("Vakt_To_Id"))->AsInteger();
        t.To_Navn = q->FieldByName(S("To_Navn"))->AsString();
        t.Lb_Kostprisfaktor = TCurrency(0); // the product has no delivery terms yet
        t.Vaf_Forhold = TCurrency(1);
        CostTypes.append(t);
    }
}

// Refreshes rate and ratio of each cost type for the product's purchase currency. Rates entered
// through SetCostType are overwritten here. A type whose currency has no relation is left with an
// empty rate and ratio 1, and a missing or zero ratio also counts as 1.
void TNyProduktModel::LoadCurrencyRelations()
{
    const auto q = kForhold.Open({{S("Vu_ID"), Product("P_Vu_Id").toString()}});
    for (TKostprisType& t : CostTypes) {
        t.Vak_Kurs.reset();
        t.Vaf_Forhold = TCurrency(1);
        if (q->Locate(S("Vaf_Til_Vu_ID"), t.Vakt_Vu_Id, TDataSet::loCaseInsensitive)) {
            t.Vak_Kurs = MoneyOf(q->FieldByName(S("Vaf_Kurs"))->Value());
            const TOptMoney f = MoneyOf(q->FieldByName(S("Vaf_Forhold"))->Value());
            t.Vaf_Forhold = f && *f != TCurrency(0) ? *f : TCurrency(1);
        }
    }
    // Only marks the type columns as outdated; the rows are recalculated when
    // RecalculateTypeColumns is next called.
    TypeCostChanged = true;
}

// Stores a product field and carries out what follows from it: copying to the variants, lookups
// that fill other product fields, and new cost prices. Writing to FProduct directly skips all
// this, which the code below uses where it wants a value stored without a further round of
// calculation.
void TNyProduktModel::SetProduct(const QString& field, const QVariant& value)
{
    FProduct.insert(field, value);
    for (const auto& [p, va] : kCopied)
        if (field.compare(S(p), Qt::CaseInsensitive) == 0)
            CopyToVariants(field, S(va), value);
    // Once another number is entered, the reserved one is no longer needed and goes back. Blanks
    // around the same number do not count as a change.
    if (field == S("P_Id") && value.toString().trimmed() != FDrawn) {
        Release();
    } else if (field == S("P_Vg_Id")) {
        LoadGroup();
    } else if (field == S("P_Le_Id")) {
        const auto q = kLeverandor.Open({{S("Le_ID"), value.isNull() ? QVariant() : QVariant(value.toInt())}});
        // An empty or unknown supplier clears the dependent fields, so that nothing from the
        // previous supplier remains.
        const bool found = !IsEmpty(value) && !q->IsEmpty();
        const auto f = [&](const char* n) { return found ? q->FieldByName(S(n))->Value() : QVariant(); };
        FProduct.insert(S("P_Lb_Id"), f("Le_Lb_ID"));
        FProduct.insert(S("P_Bb_Id"), f("Le_Bb_ID"));
        const QVariant besok = f("Le_Besok_La_Id"), post = f("Le_Post_La_Id");
        // The country of the visiting address comes first, then that of the postal address; with
        // neither, the field is cleared.
        FProduct.insert(S("P_La_Id"), !IsEmpty(besok) ? besok : (!IsEmpty(post) ? post : QVariant()));
        // Goes through SetProduct so that rate, currency relations and cost prices follow the new
        // currency. It must come after P_Lb_Id is stored, as CostPrice reads the freight factor
        // from those delivery terms. The nested call does the recalculation, hence the return
        // straight after it.
        SetProduct(S("P_Vu_Id"), f("Le_Vu_ID"));
        return;
    } else if (field == S("P_Vu_Id")) {
        const auto q = kValuta.Open({{S("Vu_ID"), value.toString()}});
        if (!IsEmpty(value) && !q->IsEmpty()) {
            const QVariant ved = q->FieldByName(S("Vu_KursVedKalkyle"))->Value();
            // The calculation rate wins over the ordinary one: with 11.20 and 11.60 P_Kurs becomes
            // 11.20, and 11.60 only if the first is empty.
            FProduct.insert(S("P_Kurs"), !IsEmpty(ved) ? ved : q->FieldByName(S("Vu_Kurs"))->Value());
        } else {
            FProduct.insert(S("P_Kurs"), QVariant());
        }
    } else if (field == S("P_Agr_Id")) {
        LoadAttributeGroup();
    }
    // The fields that call for new cost prices. Price, currency and delivery terms also reload the
    // currency relations, which marks the type columns as outdated; the others leave the
    // relations, and any rates entered there, as they are.
    static const QStringList kCost{S("P_PrisInn"), S("P_Vu_Id"), S("P_Toll"), S("P_Kurs"), S("P_Lb_Id"), S("P_DiverseKost")};
    if (kCost.contains(field)) {
        if (field == S("P_PrisInn") || field == S("P_Vu_Id") || field == S("P_Lb_Id"))
            LoadCurrencyRelations();
        CostPrices();
    }
}

// Takes VAT rate, price flags, group name and attribute group from the product's article group.
// Without a group, or with an unknown one, the VAT rate becomes 0 and the flags false.
void TNyProduktModel::LoadGroup()
{
    const QVariant vg = Product("P_Vg_Id");
    const auto q = kGruppe.Open({{S("Vg_ID"), IsEmpty(vg) ? QVariant() : QVariant(vg.toInt())}});
    const bool found = !IsEmpty(vg) && !q->IsEmpty();
    FProduct.insert(S("P_Mvasats"), found ? q->FieldByName(S("Mva_Sats"))->Value() : QVariant(0));
    FProduct.insert(S("P_Pi_InklMva"), found && q->FieldByName(S("Pi_InklMva"))->AsInteger() != 0);
    FProduct.insert(S("P_Pi_BrukPsykologiskPris"), found && q->FieldByName(S("Pi_BrukPsykologiskPris"))->AsInteger() != 0);
    FProduct.insert(S("P_Vg_Varenavn"), found ? q->FieldByName(S("Vg_Varenavn"))->Value() : QVariant());
    const QVariant agr = found ? q->FieldByName(S("Vg_Agr_Id"))->Value() : QVariant();
    // Compared before P_Agr_Id is overwritten. Attributes are reloaded only when the attribute
    // group differs, so values already entered survive a switch between article groups that share
    // one. P_Agr_Id must then be stored first, since LoadAttributeGroup reads it from the product.
    const bool changed = agr != Product("P_Agr_Id");
    FProduct.insert(S("P_Agr_Id"), agr);
    if (changed)
        LoadAttributeGroup();
}

// Rebuilds the colour and size choices and the list of other attributes. Everything is cleared
// first, so without an attribute group all three are empty and the two attribute ids are 0, which
// Save writes as null.
void TNyProduktModel::LoadAttributeGroup()
{
    Lookup.clear();
    Attributes.clear();
    Farge_A_Id = Storrelse_A_Id = 0;
    const QVariant agr = Product("P_Agr_Id");
    if (IsEmpty(agr))
        return;
    const auto q = kVerdier.Open({{S("Agr_Id"), agr.toInt()}});
    for (q->First(); !q->Eof(); q->Next()) {
        const TLookupValue v{q->FieldByName(S("Agm_Type"))->AsInteger(), q->FieldByName(S("A_Id"))->AsInteger(),
                             q->FieldByName(S("Av_Id"))->AsInteger(), q->FieldByName(S("Av_Navn"))->AsString().trimmed(),
                             q->FieldByName(S("Av_VarenrTekst"))->AsString().trimmed()};
        // Asked of the field itself, because the integer in v cannot express null and 0 there
        // means a colour.
        if (q->FieldByName(S("Agm_Type"))->IsNull())
            continue;
        // Farge_A_Id is set only when at least one colour passes OfferColour; a group whose
        // colours are all turned away counts as having no colour attribute.
        if (v.Agm_Type == 0 && OfferColour(v.Av_VarenrTekst, FFennik)) {
            Farge_A_Id = v.A_Id;
            Lookup.append(v);
        } else if (v.Agm_Type == 1) {
            Storrelse_A_Id = v.A_Id;
            Lookup.append(v);
        }
    }
    const auto a = kAttributter.Open({{S("Agr_Id"), agr.toInt()}});
    for (a->First(); !a->Eof(); a->Next()) {
        TAttributeRow r;
        r.A_Id = a->FieldByName(S("A_Id"))->AsInteger();
        r.A_Navn = a->FieldByName(S("A_Navn"))->AsString();
        r.Paakrevd = a->FieldByName(S("Agm_Paakrevd"))->AsInteger() != 0;
        r.FlereVerdier = a->FieldByName(S("A_TillatFlereVerdier"))->AsInteger() != 0;
        // Only an attribute with a single value starts with its default; one that allows several
        // starts empty.
        if (!r.FlereVerdier) {
            r.Av_Id = a->FieldByName(S("Agm_Standard_Av_Id"))->Value();
            r.Av_Navn = a->FieldByName(S("Av_Navn"))->AsString();
        }
        Attributes.append(r);
    }
}

QStringList TNyProduktModel::Colours() const
{
    QStringList out;
    for (const TLookupValue& v : Lookup)
        if (v.Agm_Type == 0)
            out << v.Av_Navn;
    out.sort(Qt::CaseInsensitive);
    return out;
}

// Keeps the database's sort order, unlike Colours, since an alphabetical order would put "10"
// before "9".
QStringList TNyProduktModel::Sizes() const
{
    QStringList out;
    for (const TLookupValue& v : Lookup)
        if (v.Agm_Type == 1)
            out << v.Av_Navn;
    return out;
}

// Writes a product value into all variant rows, overwriting what they held. CostPrice is suspended
// meanwhile, because it would run a set of queries for each row before the product's own lookups
// are done; SetProduct calls CostPrices afterwards when the field affects cost.
void TNyProduktModel::CopyToVariants(const QString& pField, const QString& vaField, const QVariant& value)
{
    Q_UNUSED(pField);
    FCalcSuspended = true;
    for (int row = 0; row < Variants.size(); ++row)
        SetVariant(row, vaField, value);
    FCalcSuspended = false;
}

// Adds an empty row that starts with the product values already filled in. They go straight into
// Values, so no name or price is calculated here.
void TNyProduktModel::AppendVariant()
{
    TVariantRow r;
    // The id stays with the row and is what its descriptions refer to, so they do not depend on
    // the row's position.
    r.RecId = FNextRecId++;
    r.Values.insert(S("Va_Standard"), false);
    for (const auto& [p, va] : kCopied)
        if (!IsEmpty(Product(p)))
            r.Values.insert(S(va), Product(p));
    Variants.append(r);
    for (const TDescriptionRow& d : ProductDescriptions)
        if (Variants.size() <= kStartRows)
            VariantDescriptions.append({d.Bk_Id, d.Bk_Sortering, {}, {}, {}, r.RecId});
}

// The pointers lead into VariantDescriptions itself, so edits through them are kept. They must not
// be held across a call of Open or AppendVariant, which can clear or move that list.
QList<TDescriptionRow*> TNyProduktModel::DescriptionsOf(int row)
{
    QList<TDescriptionRow*> out;
    for (TDescriptionRow& d : VariantDescriptions)
        if (d.ParentRecId == Variants[row].RecId)
            out << &d;
    return out;
}

QString TNyProduktModel::SizeText(int row) const
{
    return DimensionText(Measures(Variants[row]));
}

bool TNyProduktModel::Savable(int row) const
{
    const TVariantRow& r = Variants[row];
    return IsSavable(r.Value("Va_Id").toString(), r.Value("Va_Farge_Av_Navn").toString(),
                     r.Value("Va_Storrelse_Av_Navn").toString());
}

// Worked out from the row's current prices at each call and not stored in the row; Save calls it
// again to stage the same figures.
TVariantMargin TNyProduktModel::Margin(int row) const
{
    const TVariantRow& r = Variants[row];
    return VariantMargin(MoneyOf(r.Value("Va_Utsalgspris")), MoneyOf(r.Value("Va_Kostpris")),
                         Product("P_Pi_InklMva").toBool(), MoneyOf(Product("P_Mvasats")));
}

// Stores a variant field and recalculates what depends on it. Three kinds of field names arrive
// here: type costs as "Vakt_Id_" plus the id, category prices under the category's name, and
// ordinary columns. The recalculation calls this method again for derived fields, so a new rule
// must not let Va_Kostpris lead back to Va_PrisInn.
void TNyProduktModel::SetVariant(int row, const QString& field, const QVariant& value)
{
    TVariantRow& r = Variants[row];
    if (field.startsWith(S("Vakt_Id_"))) {
        // The prefix is 8 characters long: "Vakt_Id_12" gives cost type 12. Only categories tied
        // to a type are then repriced, as the row's own cost price has not changed.
        r.TypeCosts.insert(field.mid(8).toInt(), value);
        CategoryPrices(row, true);
        return;
    }
    for (const TPriceCategory& c : Categories)
        if (c.Pi_Navn == field) {
            // A price entered by hand is stored as it is. It stands until the row's category
            // prices are next calculated, which overwrites it.
            r.CategoryPrices.insert(field, value);
            return;
        }
    r.Values.insert(field, field == S("Va_Id") ? QVariant(value.toString().trimmed()) : value);
    if (field == S("Va_Vg_Id")) {
        const auto q = kGruppe.Open({{S("Vg_ID"), IsEmpty(value) ? QVariant() : QVariant(value.toInt())}});
        // The group name is itself a naming field, so setting it through this method rebuilds the
        // variant's name; an empty or unknown group clears it.
        SetVariant(row, S("Va_Vg_Varenavn"),
                   !IsEmpty(value) && !q->IsEmpty() ? QVariant(q->FieldByName(S("Vg_Varenavn"))->AsString()) : QVariant());
        return;
    }
    if (kNaming.contains(field))
        NamingChanged(row, field);
    if (field == S("Va_PrisInn")) {
        // The order matters: CategoryPrices draws on both the cost price and the type costs, so
        // both must be renewed first. The pass that CostPrice sets off still sees the old type
        // costs, and the last call replaces its results.
        CostPrice(row);
        TypeColumns(row);
        CategoryPrices(row, false);
    } else if (field == S("Va_Kostpris")) {
        SalesPrice(row);
        CategoryPrices(row, false);
    }
}

// Rebuilds size text, name and, where needed, article number of a row. The results are inserted
// directly, not through SetVariant, as size and name changes would otherwise start the rebuilding
// again.
void TNyProduktModel::NamingChanged(int row, const QString& field)
{
    TVariantRow& r = Variants[row];
    const TNetMeasures m = Measures(r);
    // A size that was just entered is kept. A change of another naming field replaces the size
    // with the text made from the net measures, and this must happen before the name and number
    // are built from it.
    if (field != S("Va_Storrelse_Av_Navn"))
        r.Values.insert(S("Va_Storrelse_Av_Navn"), DimensionText(m));
    const QString pNavn = Product("P_Navn").toString();
    r.Values.insert(S("Va_Navn"), BuildVariantName(pNavn, FullProductName(pNavn, Product("P_Vg_Varenavn").toString()),
                                                   r.Value("Va_Vg_Varenavn").toString(),
                                                   r.Value("Va_Storrelse_Av_Navn").toString(),
                                                   r.Value("Va_Farge_Av_Navn").toString(), r.Value("Va_NavnSuffix").toString()));
    // Suffix, group name and product name are not part of the article number, so a change of these
    // leaves the number alone, including one entered by hand.
    if (field == S("Va_NavnSuffix") || field == S("Va_Vg_Varenavn") || field == S("P_Navn"))
        return;
    const QString number = BuildArticleNumber(Product("P_Id").toString(), r.Value("Va_Storrelse_Av_Navn").toString(),
                                              r.Value("Va_Farge_Av_Navn").toString(), m, Lookup,
                                              !IsEmpty(Product("P_Agr_Id")), FFennik);
    if (number != r.Value("Va_Id").toString().trimmed())
        r.Values.insert(S("Va_Id"), number);
    r.Values.insert(S("Va_Storrelse_Av_VarenrTekst"), DimensionCode(m));
}

void TNyProduktModel::CostPrices()
{
    if (FCalcSuspended)
        return;
    for (int row = 0; row < Variants.size(); ++row)
        CostPrice(row);
}

// Calculates a row's cost price from the purchase prices of row and product, freight, duty,
// currency and other costs. Storing it through SetVariant is what brings the sales and category
// prices up to date.
void TNyProduktModel::CostPrice(int row)
{
    if (FCalcSuspended)
        return;
    // Found stays false without a known currency, which keeps that case apart from a currency
    // whose rates are merely empty.
    TCurrencyRate rate;
    const auto vu = kValuta.Open({{S("Vu_ID"), Product("P_Vu_Id").toString()}});
    if (!IsEmpty(Product("P_Vu_Id")) && !vu->IsEmpty()) {
        rate.Found = true;
        rate.KursVedKalkyle = MoneyOf(vu->FieldByName(S("Vu_KursVedKalkyle"))->Value());
        rate.SisteVaremottakKurs = MoneyOf(vu->FieldByName(S("Vu_SisteVaremottakKurs"))->Value());
        rate.Kurs = MoneyOf(vu->FieldByName(S("Vu_Kurs"))->Value());
        rate.Forhold = MoneyOf(vu->FieldByName(S("Vu_Forhold"))->Value());
    }
    // Stays empty, not zero, when the product has no delivery terms, so VariantCostPrice can tell
    // a missing factor from one that is 0.
    TOptMoney frakt;
    if (!IsEmpty(Product("P_Lb_Id")))
        frakt = MoneyOf(kFrakt.Value({{S("Lb_ID"), Product("P_Lb_Id").toInt()}}));
    const TCurrency cost = VariantCostPrice(MoneyOf(Variants[row].Value("Va_PrisInn")), MoneyOf(Product("P_PrisInn")), frakt,
                                            MoneyOf(Product("P_Toll")), rate, MoneyOf(Product("P_DiverseKost")));
    FProduct.insert(S("P_Kostpris"), QVariant::fromValue(cost));
    SetVariant(row, S("Va_Kostpris"), QVariant::fromValue(cost));
}

// Asks the database for the psychological price in the given currency, with a blank currency taken
// as NOK. If no usable amount comes back, the price is returned unchanged.
TCurrency TNyProduktModel::Psychological(const QString& currency, TCurrency price) const
{
    const QString vu = currency.trimmed().isEmpty() ? QStringLiteral("NOK") : currency.trimmed();
    return MoneyOf(kPsykologisk.Value({{S("Pris"), QVariant::fromValue(price)}, {S("Vu_ID"), vu}})).value_or(price);
}

// The markup is a factor: a cost of 40 with markup 2.5 gives 100, before any psychological
// rounding. An empty cost counts as 0. A sales price entered earlier is overwritten.
void TNyProduktModel::SalesPrice(int row)
{
    if (FCopying)
        return;
    TCurrency price = MoneyOf(Variants[row].Value("Va_Kostpris")).value_or(TCurrency(0)) * FKostprisPaaslag;
    if (Product("P_Pi_BrukPsykologiskPris").toBool())
        price = Psychological(QStringLiteral("NOK"), price);
    Variants[row].Values.insert(S("Va_Utsalgspris"), QVariant::fromValue(price));
}

void TNyProduktModel::TypeColumns(int row)
{
    for (const TKostprisType& t : CostTypes)
        Variants[row].TypeCosts.insert(t.Vakt_Id, QVariant::fromValue(TypeCostPrice(t, MoneyOf(Variants[row].Value("Va_PrisInn")))));
}

// Prices a row in the price categories. A category tied to a cost type starts from that type's
// cost, 0 if there is none; the others start from the row's cost price, which may be empty. With
// onlyWithType set the latter are left alone, along with prices entered in them.
void TNyProduktModel::CategoryPrices(int row, bool onlyWithType)
{
    if (FCopying)
        return;
    TVariantRow& r = Variants[row];
    for (const TPriceCategory& c : Categories) {
        if (onlyWithType && !c.Pi_Vakt_ID)
            continue;
        const TOptMoney base = c.Pi_Vakt_ID ? MoneyOf(r.TypeCosts.value(*c.Pi_Vakt_ID)).value_or(TCurrency(0))
                                            : MoneyOf(r.Value("Va_Kostpris"));
        TCurrency price = CategoryPrice(c, base);
        if (c.Pi_BrukPsykologiskPris)
            price = Psychological(c.Pi_Vu_ID, price);
        r.CategoryPrices.insert(c.Pi_Navn, QVariant::fromValue(price));
    }
}

// Here row is an index into CostTypes, not into the variants. The type's cost price at the
// product's purchase price is compared before and after the edit, so retyping the same figure does
// not mark the columns as outdated. A field name that is not listed changes nothing.
void TNyProduktModel::SetCostType(int row, const QString& field, const QVariant& value)
{
    TKostprisType& t = CostTypes[row];
    const TCurrency before = TypeCostPrice(t, MoneyOf(Product("P_PrisInn")));
    const TOptMoney v = MoneyOf(value);
    if (field == S("Lb_Kostprisfaktor"))
        t.Lb_Kostprisfaktor = v;
    else if (field == S("Vak_Toll"))
        t.Vak_Toll = v;
    else if (field == S("Vak_Kurs"))
        t.Vak_Kurs = v;
    else if (field == S("Vak_Diversekost"))
        t.Vak_Diversekost = v;
    if (TypeCostPrice(t, MoneyOf(Product("P_PrisInn"))) != before)
        TypeCostChanged = true;
}

// Does the work that SetCostType and LoadCurrencyRelations put off. It overwrites type costs and
// category prices entered by hand in all rows, so it returns at once when nothing has changed.
void TNyProduktModel::RecalculateTypeColumns()
{
    if (!TypeCostChanged)
        return;
    for (int row = 0; row < Variants.size(); ++row) {
        TypeColumns(row);
        CategoryPrices(row, false);
    }
    TypeCostChanged = false;
}

// Visits all rows so that at most one is the standard variant; an index outside the list leaves
// none marked.
void TNyProduktModel::SetStandard(int row)
{
    for (int i = 0; i < Variants.size(); ++i)
        Variants[i].Values.insert(S("Va_Standard"), i == row);
}

void TNyProduktModel::CopyToNext(int row)
{
    // Must come before the references below are taken, since appending can move the rows in
    // memory.
    if (row + 1 >= Variants.size())
        AppendVariant();
    const TVariantRow source = Variants[row];
    TVariantRow& target = Variants[row + 1];
    FCopying = true;
    // Values are inserted directly, so prices entered by hand arrive unchanged instead of being
    // recalculated. The standard mark stays behind because only one row may carry it. The article
    // number comes along; a change of colour, size or a net measure in the new row builds another.
    // Values that only the target has are kept.
    for (auto it = source.Values.cbegin(); it != source.Values.cend(); ++it)
        if (it.key() != S("Va_Standard"))
            target.Values.insert(it.key(), it.value());
    target.CategoryPrices = source.CategoryPrices;
    target.TypeCosts = source.TypeCosts;
    FCopying = false;
}

// Empties a row but keeps its place, its RecId and its standard mark, so the descriptions tied to
// it and the choice of standard variant are not disturbed.
void TNyProduktModel::ClearRow(int row)
{
    TVariantRow& r = Variants[row];
    const bool standard = r.Value("Va_Standard").toBool();
    r.Values.clear();
    r.Values.insert(S("Va_Standard"), standard);
    r.CategoryPrices.clear();
    r.TypeCosts.clear();
}

QList<TEntryFault> TNyProduktModel::Check() const
{
    TEntryFormInput in;
    in.SecondVersion = FSecond;
    in.P_Id = Product("P_Id").toString();
    in.P_Navn = Product("P_Navn").toString();
    in.P_Vg_Id = Product("P_Vg_Id");
    in.P_Agr_Id = Product("P_Agr_Id");
    in.P_Vk_Id = Product("P_Vk_Id");
    in.P_Ses_Id = Product("P_Ses_Id");
    in.P_Sti_Id = Product("P_Sti_Id");
    in.P_Pg_Id = Product("P_Pg_Id");
    in.P_AntPrEnhet = Product("P_AntPrEnhet");
    in.P_MengdePrKartong = Product("P_MengdePrKartong");
    in.P_MinLager = Product("P_MinLager");
    in.P_Le_Id = Product("P_Le_Id");
    in.P_Vu_Id = Product("P_Vu_Id");
    in.P_La_Id = Product("P_La_Id");
    in.P_Toll = Product("P_Toll");
    in.Certifications = int(Certifications.size());
    for (const TAttributeRow& a : Attributes)
        in.RequiredAttributeMissing = in.RequiredAttributeMissing || (a.Paakrevd && IsEmpty(a.Av_Id));
    in.TariffSelections = int(Tariffs.size());
    // Rows without an article number are passed along too, so that positions in the input match
    // the row indexes. A number of nothing but blanks is handed over as an empty text.
    for (const TVariantRow& r : Variants)
        in.Variants.append({IsEmpty(r.Value("Va_Id")) ? QString() : r.Value("Va_Id").toString(), r.Value("Va_Farge_Av_Navn").toString(),
                            r.Value("Va_Storrelse_Av_Navn").toString(), NumberOf(r.Value("Va_AntPrEnhet")),
                            NumberOf(r.Value("Va_FullBehIButikk")), NumberOf(r.Value("Va_Vd_bruttovekt")),
                            NumberOf(r.Value("Va_Vd_nettovekt"))});
    in.Symbols = int(Symbols.size());
    return CheckEntryForm(in);
}

// Returns a question for each tariff number whose duty rate differs from the one entered: Norway
// is compared with the product's duty, other countries with each cost type whose customs area
// contains them. An empty duty counts as 0, so it raises a question against a rate of 3.5 but not
// against 0. An empty list means there is nothing to ask.
QStringList TNyProduktModel::DutyQuestions() const
{
    QStringList out;
    const TOptMoney toll = MoneyOf(Product("P_Toll"));
    const auto differs = [](const TOptMoney& a, const TOptMoney& b) { return a.value_or(TCurrency(0)) != b.value_or(TCurrency(0)); };
    const auto text = [](const TOptMoney& m) { return m.value_or(TCurrency(0)).ToString(2).replace(QLatin1Char('.'), QLatin1Char(',')); };
    for (const TTariffChoice& t : Tariffs) {
        if (!t.Sats)
            continue;
        const bool norge = t.La_Id.compare(QStringLiteral("NO"), Qt::CaseInsensitive) == 0;
        if (norge && differs(toll, t.Sats))
            out << QStringLiteral("Det er forskjell på tollsatsen du har valgt inn til Norge (%1) og den som er oppgitt på "
                                  "tolltariffnummeret (%2). Vil du fortsette likevel?")
                       .arg(text(toll), text(t.Sats));
        if (norge)
            continue;
        for (const TKostprisType& k : CostTypes) {
            const QString land = k.To_Id < 0 ? QString() : kLandIOmrade.Value({{S("La_Id"), t.La_Id}, {S("To_Id"), k.To_Id}}).toString();
            if (!land.isEmpty() && differs(k.Vak_Toll, t.Sats))
                out << QStringLiteral("Det er forskjell på tollsatsen du har valgt inn til %1 (%2) og den som er oppgitt på "
                                      "tolltariffnummeret (%3). Vil du fortsette likevel?")
                           .arg(land, text(k.Vak_Toll), text(t.Sats));
        }
    }
    return out;
}

// Stages the product and everything belonging to it, has the database create it, and returns the
// numbers of the variants made. The commit is reached only when all steps have succeeded. Rows
// that are not savable are left out, together with their prices and descriptions.
QStringList TNyProduktModel::Save()
{
    const QString pId = Product("P_Id").toString().trimmed();
    try {
        TScopedTransaction tx(ostrel::db::kMainConnection);
        kStart.Exec({{S("P_Id"), pId}});

        QJsonObject p;
        for (auto it = FProduct.cbegin(); it != FProduct.cend(); ++it)
            p.insert(it.key().toLower(), Json(it.value()));
        // Replaces the value from the loop with the trimmed number, so that it equals the key used
        // in all the other staged rows.
        p.insert(S("p_id"), pId);
        Stage("InsProdukt", {p});

        QJsonArray vare, pris, kost;
        QSet<int> saved;
        for (int row = 0; row < Variants.size(); ++row) {
            if (!Savable(row))
                continue;
            const TVariantRow& r = Variants[row];
            // The ids of the rows taken along; the descriptions further down are filtered by them.
            saved.insert(r.RecId);
            const QString vaId = r.Value("Va_Id").toString().trimmed();
            QJsonObject o;
            for (auto it = r.Values.cbegin(); it != r.Values.cend(); ++it)
                o.insert(it.key().toLower(), Json(it.value()));
            const TVariantMargin m = Margin(row);
            // This is the position among all rows, so skipped rows leave gaps: if rows 0 and 2 are
            // savable, the numbers are 0 and 2. This and the inserts that follow must come after
            // the loop, as they replace what the row holds under the same keys.
            o.insert(S("nr"), row);
            o.insert(S("va_id"), vaId);
            o.insert(S("va_p_id"), pId);
            o.insert(S("va_farge_a_id"), Farge_A_Id ? QJsonValue(Farge_A_Id) : QJsonValue());
            o.insert(S("va_storrelse_a_id"), Storrelse_A_Id ? QJsonValue(Storrelse_A_Id) : QJsonValue());
            o.insert(S("va_kostpris"), MoneyOf(r.Value("Va_Kostpris")).value_or(TCurrency(0)).ToPlainString());
            o.insert(S("va_db"), m.DB.ToPlainString());
            o.insert(S("va_dg"), m.DG.ToPlainString());
            o.insert(S("va_pg_id"), Json(r.Value("Va_Pg_Id")));
            vare.append(o);
            // A price row is staged for every category, with null for a price that is missing.
            for (const TPriceCategory& c : Categories) {
                const TStagedPrice s = StagedPrice(c, MoneyOf(r.CategoryPrices.value(c.Pi_Navn)));
                pris.append(QJsonObject{{S("ps_pi_id"), c.Pi_Id}, {S("ps_va_id"), vaId}, {S("ps_prisen"), Json(Money(s.Prisen))},
                                        {S("ps_valutapris"), Json(Money(s.ValutaPris))}});
            }
            for (const TKostprisType& t : CostTypes)
                kost.append(QJsonObject{{S("vak_p_id"), pId},
                                        {S("vak_va_id"), vaId},
                                        {S("vak_vakt_id"), t.Vakt_Id},
                                        {S("vak_prisinn"), MoneyOf(r.Value("Va_PrisInn")).value_or(TCurrency(0)).ToPlainString()},
                                        {S("vak_kostpris"), Json(r.TypeCosts.value(t.Vakt_Id))},
                                        {S("vak_kurs"), Json(Money(t.Vak_Kurs))},
                                        {S("vak_toll"), Json(Money(t.Vak_Toll))},
                                        {S("vak_diversekost"), Json(Money(t.Vak_Diversekost))},
                                        {S("vak_vu_id"), t.Vakt_Vu_Id},
                                        {S("vak_salgsprispaaslag"), Json(Money(t.Vak_Salgsprispaaslag))}});
        }
        Stage("insVare", vare);
        Stage("insPris", pris);
        Stage("insVareKostpris", kost);

        QJsonArray rows;
        for (int s : Symbols)
            rows.append(QJsonObject{{S("vas_p_id"), pId}, {S("vas_sym_id"), s}});
        Stage("insVareSymbol", rows);

        // Descriptions: every product category, and the variant texts of rows with a number.
        rows = {};
        for (const TDescriptionRow& d : ProductDescriptions)
            rows.append(QJsonObject{{S("vab_p_id"), pId}, {S("b_bk_id"), Json(d.Bk_Id)}, {S("b_navn"), Json(d.B_Navn)},
                                    {S("vab_info"), Json(d.Info)}, {S("vab_gruppe"), Json(d.Gruppe)}, {S("vab_va_id"), QJsonValue()}});
        // Joined on RecId, not on position, since VariantDescriptions is a flat list for all rows.
        for (const TDescriptionRow& d : VariantDescriptions)
            for (const TVariantRow& r : Variants)
                if (r.RecId == d.ParentRecId && saved.contains(r.RecId) && !d.B_Navn.isEmpty())
                    rows.append(QJsonObject{{S("vab_p_id"), pId}, {S("b_bk_id"), Json(d.Bk_Id)}, {S("b_navn"), d.B_Navn},
                                            {S("vab_info"), Json(DescriptionInfo(d.Bk_Id.toInt(), d.Info))},
                                            {S("vab_gruppe"), Json(d.Gruppe)},
                                            {S("vab_va_id"), r.Value("Va_Id").toString().trimmed()}});
        // Unlike Stage this names its columns, so that columns left out of the list get their
        // default and not null.
        if (!rows.isEmpty())
            TDataSet::Exec(ostrel::db::kMainConnection,
                           QStringLiteral("insert into pg_temp.insVarebeskrivelse (Vab_P_ID, B_Bk_Id, B_Navn, Vab_Info, Vab_Va_Id, Vab_Gruppe)\n"
                                          "select x.vab_p_id, x.b_bk_id, x.b_navn, x.vab_info, x.vab_va_id, x.vab_gruppe\n"
                                          "from jsonb_to_recordset(:Rader::jsonb) as x(vab_p_id citext, b_bk_id integer, b_navn citext,\n"
                                          "  vab_info citext, vab_va_id citext, vab_gruppe citext)"),
                           {{S("Rader"), JsonText(rows)}});

        rows = {};
        // An attribute with several values sends its text, one with a single value sends the
        // value's id and an empty text; id 0 means that no value is chosen.
        for (const TAttributeRow& a : Attributes)
            rows.append(QJsonObject{{S("p_id"), pId}, {S("a_id"), a.A_Id}, {S("av_navn"), a.FlereVerdier ? a.Av_Navn : QString()},
                                    {S("av_id"), IsEmpty(a.Av_Id) ? 0 : a.Av_Id.toInt()}, {S("vat_desimaltallverdi"), Json(a.Desimaltall)}});
        Stage("insAttributt", rows);

        rows = {};
        for (int m : Markets)
            rows.append(QJsonObject{{S("p_id"), pId}, {S("vm_ma_id"), m}});
        Stage("insProduktVaremarked", rows);

        if (!Dimensions.isEmpty()) {
            QJsonObject d;
            for (auto it = Dimensions.cbegin(); it != Dimensions.cend(); ++it)
                d.insert(it.key().toLower(), Json(it.value()));
            d.insert(S("vd_p_id"), pId);
            Stage("insProduktDimensjoner", {d});
        }

        rows = {};
        // The same flag chooses the keys here and the table below, and the two must agree: a key
        // without a matching column would be dropped without an error.
        for (const TTariffChoice& t : Tariffs)
            rows.append(FSecond ? QJsonObject{{S("p_id"), pId}, {S("ttk_id"), t.Ttk_Id}}
                                : QJsonObject{{S("p_id"), pId}, {S("ttn_id"), t.Ttn_Id}, {S("ttn_la_id"), t.La_Id}});
        Stage(FSecond ? "insProduktTolltariffKatalog" : "insProduktTolltariffNummer", rows);

        // Takes nothing but the product number, so all the data must be staged before this call.
        kOpprett.Exec({{S("P_Id"), pId}});
        QStringList made;
        const auto q = kOpprettet.Open({{S("P_Id"), pId}});
        for (q->First(); !q->Eof(); q->Next()) {
            made << q->FieldByName(S("Va_ID"))->AsString();
            // The certifications need the variants' numbers, so they can be saved only after the
            // creation, yet still inside the transaction.
            dmSertifisering().SaveVareSertifisering(made.last(), Certifications);
        }
        tx.Commit();
        // Done after the commit, so that Release cannot free a number now in use. If saving fails
        // the number stays reserved, for another attempt or for Release.
        FDrawn.clear();
        return made;
    } catch (const Exception& e) {
        // The transaction object has already been destroyed when this runs, as it was declared
        // inside the try block.
        throw Exception(QStringLiteral("Feil ved lagring (%1)").arg(e.Message()));
    }
}

} // namespace ostrel::newproducts
