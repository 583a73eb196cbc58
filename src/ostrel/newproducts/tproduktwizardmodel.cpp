/*
 * Carries one product, new or existing, from its number to stored articles, with the database
 * reached through the statements below. Open decides between the two cases and sets FEditing,
 * which the later steps branch on; LoadValues then reads the attribute values of the chosen
 * P_Agr_Id, SetChosen marks them, and EnsureMatrix turns the marked ones into article rows. The
 * Check methods return the first fault of their page or nothing and change no state, and Save does
 * not call them, so the caller runs them first. Two pieces of state link the steps: FValuesDirty
 * says Matrix no longer matches the choices, and FDrawn holds a reserved product number until Save
 * uses it or Release gives it back.
 */
#include "tproduktwizardmodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace ostrel::newproducts {

namespace {

const TStatement kProdukt{{.Name = "TfrmProduktWizard.Produkt",
                           .SQL = "select P_Id, P_Navn, P_Agr_Id, P_Sortering, P_Pl_Id, P_Default_Va_Id from Produkt where P_Id = :P_Id",
                           .Params = {{"P_Id", TParamType::Text}}}};
// Gives one row per article and attribute value; the left join keeps an article without values, as
// a single row with a null Vat_Av_ID. Readers rely on the order by Va_ID, since they group by
// comparing with the last article seen.
const TStatement kProduktVarer{{.Name = "TfrmProduktWizard.ProduktVarer",
                                .SQL = "select v.Va_ID, v.Va_Navn, v.Va_Vg_ID, a.Vat_Av_ID from Vare v\n"
                                       "left join VareAttributt a on a.Vat_Va_Id = v.Va_ID\n"
                                       "where v.Va_P_ID = :P_Id order by v.Va_ID, a.Vat_Av_ID",
                                .Params = {{"P_Id", TParamType::Text}}}};
const TStatement kGruppeVarenavn{{.Name = "TfrmProduktWizard.GruppeVarenavn",
                                  .SQL = "select Vg_Varenavn from Varegruppe where Vg_ID = :Vg_ID",
                                  .Params = {{"Vg_ID", TParamType::Integer}}}};
const TStatement kReserver{{.Name = "TfrmProduktWizard.ReserverProduktnummer",
                            .SQL = "select dbo.ReserverProduktnummer(0, :Lengde)",
                            .Params = {{"Lengde", TParamType::Integer}}}};
const TStatement kFrigi{{.Name = "TfrmProduktWizard.FrigiProduktnummer",
                         .SQL = "select dbo.FrigiProduktnummer(:P_Id)",
                         .Params = {{"P_Id", TParamType::Text}}}};
// The left join lets a template article that belongs to no product still return its own fields,
// with P_Agr_Id null.
const TStatement kMal{{.Name = "TfrmProduktWizard.Mal",
                       .SQL = "select v.Va_Vg_ID, v.Va_Vu_ID, v.Va_Le_ID, v.Va_Bb_ID, v.Va_Lb_ID, v.Va_La_Id, v.Va_P_ID, p.P_Agr_Id\n"
                              "from Vare v left join Produkt p on p.P_Id = v.Va_P_ID where v.Va_ID = :Va_ID",
                       .Params = {{"Va_ID", TParamType::Text}}}};
// Type 2 is left to kInfo. The null test is needed because "null <> 2" is not true in SQL and
// would drop members without a type. A_Id leads the order so that LoadValues finds the rows of an
// attribute together, and the left join keeps an attribute that has no values yet.
const TStatement kVerdier{{.Name = "TfrmProduktWizard.Verdier",
                           .SQL = "select a.A_Id, a.A_Navn, m.Agm_VarenrPrioritet, m.Agm_Varenavn, m.Agm_VarenavnPrioriet,\n"
                                  "  av.Av_Id, av.Av_Navn, av.Av_VarenrTekst\n"
                                  "from AttributtGruppeMedlem m join Attributt a on a.A_Id = m.Agm_A_Id\n"
                                  "left join AttributtVerdi av on av.Av_A_Id = a.A_Id\n"
                                  "where m.Agm_Agr_Id = :Agr_Id and (m.Agm_Type is null or m.Agm_Type <> 2)\n"
                                  "order by a.A_Id, a.A_Navn, av.Av_Sortering, av.Av_Navn",
                           .Params = {{"Agr_Id", TParamType::Integer}}}};
// Distinct, because several articles of a product usually share a value and only the set of values
// matters here.
const TStatement kVerdierIBruk{{.Name = "TfrmProduktWizard.VerdierIBruk",
                                .SQL = "select distinct a.Vat_Av_ID from VareAttributt a join Vare v on v.Va_ID = a.Vat_Va_Id\n"
                                       "where v.Va_P_ID = :P_Id",
                                .Params = {{"P_Id", TParamType::Text}}}};
// The attributes of type 2, which describe the product as a whole and take one value each in Info
// instead of spanning the matrix.
const TStatement kInfo{{.Name = "TfrmProduktWizard.InfoAttributter",
                        .SQL = "select a.A_Id, a.A_Navn, m.Agm_Paakrevd, av.Av_Id, av.Av_Navn\n"
                               "from AttributtGruppeMedlem m join Attributt a on a.A_Id = m.Agm_A_Id\n"
                               "left join AttributtVerdi av on av.Av_A_Id = a.A_Id\n"
                               "where m.Agm_Agr_Id = :Agr_Id and m.Agm_Type = 2\n"
                               "order by a.A_Id, a.A_Navn, av.Av_Sortering, av.Av_Navn",
                        .Params = {{"Agr_Id", TParamType::Integer}}}};
// Takes all numbers as one JSON array, so a matrix of any size costs one query. The ordinality
// column returns the hits in the order the numbers were passed, and articles without a product do
// not count as used.
const TStatement kBrukt{{.Name = "TfrmProduktWizard.BruktAvProdukt",
                         .SQL = "select n.Nr from jsonb_array_elements_text(:Numre::jsonb) with ordinality n(Nr, i)\n"
                                "where exists (select 1 from Vare v where v.Va_ID = n.Nr::citext and v.Va_P_ID is not null)\n"
                                "order by n.i",
                         .Params = {{"Numre", TParamType::Text}}}};
const TStatement kLagre{{.Name = "TfrmProduktWizard.Lagre",
                         .SQL = "select Va_Id from dbo.LagreProduktVarianter(:Produkt::jsonb, :Rader::jsonb, :Info::integer[], "
                                ":Valg::jsonb)",
                         .Params = {{"Produkt", TParamType::Text}, {"Rader", TParamType::Text}, {"Info", TParamType::IntegerArray},
                                    {"Valg", TParamType::Text}}}};
// Skips articles that already have an EAN13 alias, so a repeated run only picks up those still
// without one.
const TStatement kUtenEan{{.Name = "TfrmProduktWizard.VarerUtenEan",
                           .SQL = "select v.Va_ID from Vare v where v.Va_P_ID = :P_Id\n"
                                  "and not exists (select 1 from Varealias r where r.Vr_Va_ID = v.Va_ID and r.Vr_Navn = 'EAN13')",
                           .Params = {{"P_Id", TParamType::Text}}}};
const TStatement kEan{{.Name = "TfrmProduktWizard.OpprettEan13",
                       .SQL = "select dbo.OpprettEan13(:Va_ID)",
                       .Params = {{"Va_ID", TParamType::Text}}}};

QVariant Field(const TDataSet& d, const char* name)
{
    return d.FieldByName(QString::fromLatin1(name))->Value();
}

QString Key(const QString& number)
{
    return number.trimmed().toUpper();
}

// Null and empty text both become JSON null, so an untouched field and a cleared one are stored
// alike. A numeric 0 has the text "0" and is kept as a value.
QJsonValue Json(const QVariant& v)
{
    return v.isNull() || v.toString().isEmpty() ? QJsonValue() : QJsonValue::fromVariant(v);
}

} // namespace

// Starts over for the given number. An empty number, or one that finds no product, leads to the
// new-product path; otherwise the stored product is loaded for editing.
void TProduktWizardModel::Open(const QString& productNumber)
{
    // Must come before a new number is drawn below, because FDrawn holds just one and overwriting
    // it would leave the earlier reservation standing.
    Release();
    FMask = dmDataModul->SettingValue(QStringLiteral("In_Va_Id_Mask")).toString();
    FValuesDirty = true;
    Values.clear();
    Matrix.clear();
    Info.clear();
    ArticlesAtStart.clear();
    const auto product = kProdukt.Open({{QStringLiteral("P_Id"), productNumber.trimmed()}});
    FEditing = !productNumber.trimmed().isEmpty() && !product->IsEmpty();
    if (FEditing) {
        // Taken from the record and not from the argument, so P_Id has the stored spelling.
        P_Id = Field(*product, "P_Id").toString();
        P_Navn = Field(*product, "P_Navn").toString();
        P_Agr_Id = Field(*product, "P_Agr_Id");
        P_Sortering = Field(*product, "P_Sortering");
        P_Pl_Id = Field(*product, "P_Pl_Id");
        const auto articles = kProduktVarer.Open({{QStringLiteral("P_Id"), P_Id}});
        for (articles->First(); !articles->Eof(); articles->Next()) {
            const QString vaId = Field(*articles, "Va_ID").toString();
            // The query repeats an article for each of its attribute values: one with three values
            // comes three times and is listed once.
            if (!ArticlesAtStart.contains(vaId))
                ArticlesAtStart.append(vaId);
            // The first article with a group decides; BuildMatrix looks up the group's name part
            // from it.
            if (FCurrentVg_Id.isEmpty())
                FCurrentVg_Id = Field(*articles, "Va_Vg_ID").toString();
        }
        // Editing ends here, so no number is reserved and no template defaults are applied to an
        // existing product.
        return;
    }
    P_Navn.clear();
    P_Agr_Id = P_Sortering = P_Pl_Id = QVariant();
    // With automatic numbering a number is reserved in the database at once and remembered in
    // FDrawn; without it P_Id gets the hint text, which CheckProduct refuses as a number.
    if (dmDataModul->SettingValue(QStringLiteral("In_AutoP_ID")).toBool()) {
        FDrawn = kReserver.Value({{QStringLiteral("Lengde"), dmDataModul->SettingValue(QStringLiteral("In_AutoP_ID_Lengde")).toInt()}})
                     .toString();
        P_Id = FDrawn;
    } else {
        P_Id = NumberHint();
    }
    if (!TemplateVa_Id.isEmpty()) {
        const auto t = kMal.Open({{QStringLiteral("Va_ID"), TemplateVa_Id}});
        if (!t->IsEmpty()) {
            Va_Vg_ID = Field(*t, "Va_Vg_ID");
            Va_Vu_ID = Field(*t, "Va_Vu_ID");
            Va_Le_ID = Field(*t, "Va_Le_ID");
            Va_Bb_ID = Field(*t, "Va_Bb_ID");
            Va_Lb_ID = Field(*t, "Va_Lb_ID");
            Va_La_Id = Field(*t, "Va_La_Id");
            // A template without an attribute group leaves P_Agr_Id empty, and CheckProduct then
            // asks for one.
            if (!Field(*t, "P_Agr_Id").isNull())
                P_Agr_Id = Field(*t, "P_Agr_Id");
        }
    }
}

// Gives a reserved number back, if there is one. FDrawn is cleared afterwards, so a second call
// does nothing; after a successful Save it is already empty and the number stays taken.
void TProduktWizardModel::Release()
{
    if (!FDrawn.isEmpty())
        kFrigi.Exec({{QStringLiteral("P_Id"), FDrawn}});
    FDrawn.clear();
}

void TProduktWizardModel::SetProductNumber(const QString& number)
{
    // Compared without surrounding blanks, so typing a space after the drawn number keeps the
    // reservation. A different number frees it at once.
    if (!FDrawn.isEmpty() && number.trimmed() != FDrawn)
        Release();
    P_Id = number;
}

std::optional<TPageFault> TProduktWizardModel::CheckProduct() const
{
    const QString number = P_Id.trimmed();
    // The hint counts as no number, since Open puts it into P_Id when numbers are not drawn
    // automatically.
    if (number.isEmpty() || number == NumberHint())
        return TPageFault{QStringLiteral("Du må gi produktet et nummer"), QStringLiteral("P_Id")};
    // Asked only for a new product; when editing, the number is of course found, as the product's
    // own.
    if (!FEditing) {
        const auto existing = kProdukt.Open({{QStringLiteral("P_Id"), number}});
        if (!existing->IsEmpty())
            return TPageFault{QStringLiteral("Produktnummer %1 er allerede brukt (%2).").arg(number, Field(*existing, "P_Navn").toString()),
                              QStringLiteral("P_Id")};
    }
    if (P_Navn.trimmed().isEmpty())
        return TPageFault{QStringLiteral("Du må gi produktet et navn"), QStringLiteral("P_Navn")};
    if (P_Agr_Id.isNull() || P_Agr_Id.toString().isEmpty())
        return TPageFault{QStringLiteral("Du må velge en variant gruppe"), QStringLiteral("P_Agr_Id")};
    // These six fields are sent by Save only for a new product, so an existing one is not asked
    // for them.
    if (!FEditing) {
        const std::pair<const QVariant*, const char*> required[] = {
            {&Va_Vg_ID, "Du må velge en varegruppe"},         {&Va_Vu_ID, "Du må velge en valuta"},
            {&Va_Le_ID, "Du må velge en leverandør"},         {&Va_Bb_ID, "Du må velge en betalingsbetingelse"},
            {&Va_Lb_ID, "Du må velge en leveringsbetingelse"}, {&Va_La_Id, "Du må velge et opprinnelseland"}};
        // Runs parallel to the list above: entry i names the field whose value and message stand
        // at position i there. A field added to one needs the same place in the other, and the
        // loop bound raised.
        const char* fields[] = {"Va_Vg_ID", "Va_Vu_ID", "Va_Le_ID", "Va_Bb_ID", "Va_Lb_ID", "Va_La_Id"};
        for (int i = 0; i < 6; ++i)
            if (required[i].first->isNull() || required[i].first->toString().isEmpty())
                return TPageFault{QString::fromUtf8(required[i].second), QString::fromLatin1(fields[i])};
    }
    return std::nullopt;
}

// Fills FAttributes, Values and Info for the current P_Agr_Id and throws away earlier choices. It
// has to run again when the group changes, and before CheckValues or BuildMatrix, which read these
// lists.
void TProduktWizardModel::LoadValues()
{
    Values.clear();
    // Values the product's articles already carry. The set stays empty for a new product, so
    // nothing is locked or preselected from it.
    QSet<int> carried;
    if (FEditing) {
        const auto used = kVerdierIBruk.Open({{QStringLiteral("P_Id"), P_Id}});
        for (used->First(); !used->Eof(); used->Next())
            carried.insert(Field(*used, "Vat_Av_ID").toInt());
    }
    // With a template of a product, the values its product's articles carry.
    QSet<int> templateValues;
    bool templateHasProduct = false;
    if (!TemplateVa_Id.isEmpty()) {
        const auto t = kMal.Open({{QStringLiteral("Va_ID"), TemplateVa_Id}});
        // A template article outside any product has no sibling articles to take values from, so
        // it preselects nothing.
        if (!t->IsEmpty() && !Field(*t, "Va_P_ID").toString().isEmpty()) {
            templateHasProduct = true;
            const auto used = kVerdierIBruk.Open({{QStringLiteral("P_Id"), Field(*t, "Va_P_ID")}});
            for (used->First(); !used->Eof(); used->Next())
                templateValues.insert(Field(*used, "Vat_Av_ID").toInt());
        }
    }
    FAttributes.clear();
    const auto v = kVerdier.Open({{QStringLiteral("Agr_Id"), P_Agr_Id.toInt()}});
    for (v->First(); !v->Eof(); v->Next()) {
        const int aId = Field(*v, "A_Id").toInt();
        // A new attribute starts when A_Id changes, which works only because the query sorts by
        // it. Rows with A_Id 5, 5, 8 give two attributes.
        if (FAttributes.isEmpty() || FAttributes.last().A_Id != aId)
            FAttributes.append({aId, Field(*v, "A_Navn").toString(), Field(*v, "Agm_VarenrPrioritet").toInt(),
                                Field(*v, "Agm_Varenavn").toBool(), Field(*v, "Agm_VarenavnPrioriet").toInt(), {}});
        // The attribute is added before this skip, so one without values stays in FAttributes and
        // CheckValues reports it.
        if (Field(*v, "Av_Id").isNull())
            continue;
        TValueRow row{aId, Field(*v, "A_Navn").toString(), Field(*v, "Av_Id").toInt(), Field(*v, "Av_Navn").toString(),
                      Field(*v, "Av_VarenrTekst").toString()};
        row.EksistererAllerede = carried.contains(row.Av_Id);
        // Values in use are chosen and stay so; values from the template are only a suggestion. If
        // the articles carry value 4 and the template suggests 7, both start chosen, but SetChosen
        // can clear only 7.
        row.Valgt = row.EksistererAllerede || (templateHasProduct && templateValues.contains(row.Av_Id));
        Values.append(row);
    }
    FValuesDirty = true;

    Info.clear();
    const auto info = kInfo.Open({{QStringLiteral("Agr_Id"), P_Agr_Id.toInt()}});
    for (info->First(); !info->Eof(); info->Next()) {
        const int aId = Field(*info, "A_Id").toInt();
        if (Info.isEmpty() || Info.last().A_Id != aId)
            Info.append({aId, Field(*info, "A_Navn").toString(), Field(*info, "Agm_Paakrevd").toBool(), QVariant(), {}});
        if (Field(*info, "Av_Id").isNull())
            continue;
        const int avId = Field(*info, "Av_Id").toInt();
        Info.last().Choices.append({avId, Field(*info, "Av_Navn").toString()});
        // Info holds one value per attribute, so if the articles carry several, the first in the
        // query's sort order wins. Template values are not used here.
        if (carried.contains(avId) && Info.last().Av_Id.isNull())
            Info.last().Av_Id = avId;
    }
}

// A value that existing articles carry cannot be cleared: false is overruled by
// EksistererAllerede. The row must be a valid index into Values. The matrix is marked stale even
// if the choice ends up the same.
void TProduktWizardModel::SetChosen(int row, bool chosen)
{
    TValueRow& v = Values[row];
    v.Valgt = chosen || v.EksistererAllerede;
    FValuesDirty = true;
}

// Goes through SetChosen, so clearing all still leaves the values in use chosen.
void TProduktWizardModel::ChooseAll(bool chosen)
{
    for (int i = 0; i < Values.size(); ++i)
        SetChosen(i, chosen);
}

// Each attribute needs at least one chosen value, because an article takes its values from them.
// The first attribute without one is reported, in the order of FAttributes.
std::optional<TPageFault> TProduktWizardModel::CheckValues() const
{
    for (const TWizardAttribute& a : FAttributes)
        if (std::none_of(Values.begin(), Values.end(), [&a](const TValueRow& v) { return v.A_Id == a.A_Id && v.Valgt; }))
            return TPageFault{QStringLiteral("Du må velge en eller flere verdier i attributtet %1").arg(a.A_Navn)};
    return std::nullopt;
}

// The product's articles as stored now, each with its set of value ids; empty for a new product.
// Read afresh on each call, unlike ArticlesAtStart, which keeps the numbers found by Open.
QList<TProductArticle> TProduktWizardModel::ProductArticles() const
{
    QList<TProductArticle> result;
    if (!FEditing)
        return result;
    const auto articles = kProduktVarer.Open({{QStringLiteral("P_Id"), P_Id}});
    for (articles->First(); !articles->Eof(); articles->Next()) {
        const QString vaId = Field(*articles, "Va_ID").toString();
        // Rows of one article follow each other, so a change of number starts the next. Rows (A,
        // 1), (A, 2), (B, null) give A with values 1 and 2, and B with none.
        if (result.isEmpty() || result.last().Va_Id != vaId)
            result.append({vaId, Field(*articles, "Va_Navn").toString(), {}});
        if (!Field(*articles, "Vat_Av_ID").isNull())
            result.last().Values.insert(Field(*articles, "Vat_Av_ID").toInt());
    }
    return result;
}

// Gathers the input from the model's state and the database, lets the free function of the same
// name compute the rows, and takes over its rows and warnings.
void TProduktWizardModel::BuildMatrix(const std::function<void(int)>& progress)
{
    TMatrixInput in;
    in.ProductNumber = P_Id;
    in.ProductName = P_Navn;
    in.ProductNameOnAll = ProductNameOnAll;
    in.Mask = FMask;
    in.Fitting = Fitting;
    if (!FCurrentVg_Id.isEmpty())
        in.GroupName = kGruppeVarenavn.Value({{QStringLiteral("Vg_ID"), FCurrentVg_Id.toInt()}}).toString();
    // The attribute is copied on purpose: the chosen values are added to the copy, so FAttributes
    // keeps its empty lists and a second build does not add them twice.
    for (TWizardAttribute a : FAttributes) {
        for (const TValueRow& v : Values)
            if (v.A_Id == a.A_Id && v.Valgt)
                a.Values.append({v.Av_Id, v.Av_Navn, v.Av_VarenrTekst});
        in.Attributes.append(a);
    }
    in.Articles = ProductArticles();
    in.ArticlesAtStart = ArticlesAtStart;
    if (FEditing)
        in.DefaultArticle = kProdukt.Open({{QStringLiteral("P_Id"), P_Id}})->FieldByName(QStringLiteral("P_Default_Va_Id"))->AsString();
    // The namespace is spelled out because inside the class the plain name finds the member
    // function, which hides the free one.
    const TMatrix m = ostrel::newproducts::BuildMatrix(in, progress);
    Matrix = m.Rows;
    Warnings = m.Warnings;
    // Cleared last, so an exception from a query or the build leaves the flag set and the next
    // EnsureMatrix tries again.
    FValuesDirty = false;
}

// Rebuilds only when the values were loaded or chosen anew, so changes made to the rows survive
// going back and forth. A rebuild replaces Matrix, including a mark set by SetStandard.
void TProduktWizardModel::EnsureMatrix(const std::function<void(int)>& progress)
{
    if (FValuesDirty)
        BuildMatrix(progress);
}

// Sets one row and clears the others in the same pass, so at most one is standard. An index
// outside the matrix, such as -1, leaves none.
void TProduktWizardModel::SetStandard(int row)
{
    for (int i = 0; i < Matrix.size(); ++i)
        Matrix[i].Standard = i == row;
}

// The rules are in the free function; this method supplies the database lookup as a callback,
// which returns those of the given numbers that already belong to a product.
std::optional<TPageFault> TProduktWizardModel::CheckMatrix() const
{
    const auto fault = ostrel::newproducts::CheckMatrix(Matrix, ArticlesAtStart, FMask, FEditing, [](const QStringList& numbers) {
        const auto used = kBrukt.Open({{QStringLiteral("Numre"),
                                        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(numbers)).toJson(QJsonDocument::Compact))}});
        QStringList result;
        for (used->First(); !used->Eof(); used->Next())
            result << used->Fields().at(0)->AsString();
        return result;
    });
    if (!fault)
        return std::nullopt;
    // The control name stays empty, as the fault concerns a matrix row; the row index tells the
    // caller where to go.
    return TPageFault{fault->Message, QString(), fault->Row};
}

// Only attributes marked Agm_Paakrevd must have a value. The fault's row is an index into Info,
// not into Matrix.
std::optional<TPageFault> TProduktWizardModel::CheckInfo() const
{
    for (int i = 0; i < Info.size(); ++i)
        if (Info[i].Agm_Paakrevd && Info[i].Av_Id.isNull())
            return TPageFault{QStringLiteral("Du må velge en verdi for hver attributt som er påkrevd"), QString(), i};
    return std::nullopt;
}

// Sends product, rows, info values and copy options as one statement and returns the article
// numbers it yields. Matrix is sent as it stands, so EnsureMatrix must have run after the last
// change of values.
QStringList TProduktWizardModel::Save()
{
    QJsonObject product{{"p_id", P_Id.trimmed()},
                        {"p_navn", P_Navn},
                        {"p_agr_id", Json(P_Agr_Id)},
                        {"p_sortering", Json(P_Sortering)},
                        {"p_pl_id", Json(P_Pl_Id)},
                        {"ny", !FEditing},
                        {"mal_va_id", TemplateVa_Id},
                        {"kopier_va_id", CopyVa_Id}};
    // The first article's fields exist only for a new product; when editing, the key is left out
    // entirely and not sent as null.
    if (!FEditing)
        product.insert("forste", QJsonObject{{"va_vg_id", Json(Va_Vg_ID)},
                                             {"va_vu_id", Json(Va_Vu_ID)},
                                             {"va_le_id", Json(Va_Le_ID)},
                                             {"va_bb_id", Json(Va_Bb_ID)},
                                             {"va_lb_id", Json(Va_Lb_ID)},
                                             {"va_la_id", Json(Va_La_Id)}});
    QJsonArray rows;
    for (const TMatrixRow& r : Matrix) {
        QJsonArray values;
        for (int v : r.Values)
            values.append(v);
        rows.append(QJsonObject{{"va_id", r.Va_Id.trimmed()}, {"va_navn", r.Va_Navn}, {"standard", r.Standard}, {"verdier", values}});
    }
    QList<int> info;
    // Attributes left open are skipped, so the array holds only chosen value ids and may be empty.
    for (const TInfoRow& i : Info)
        if (!i.Av_Id.isNull())
            info << i.Av_Id.toInt();
    const QJsonObject options{{"priser", Options.CopyPrices},
                              {"symboler", Options.CopySymbols},
                              {"dimensjoner", Options.CopyDimensions},
                              {"beskrivelser", Options.CopyDescriptions},
                              {"toll", Options.CopyCustomsTariffNumbers},
                              {"tilleggsattributter", Options.CopyDescribingAttributeValues},
                              {"marked", Options.CopyMarkeds}};
    // Generic because the arguments are both objects and arrays, and QJsonDocument can be built
    // from either.
    const auto json = [](const auto& v) { return QString::fromUtf8(QJsonDocument(v).toJson(QJsonDocument::Compact)); };
    QStringList made;
    // A failure leaves through the throw below, before FDrawn is cleared, so a reserved number
    // remains known and Release can still give it back.
    try {
        const auto result = kLagre.Open({{QStringLiteral("Produkt"), json(product)},
                                         {QStringLiteral("Rader"), json(rows)},
                                         {QStringLiteral("Info"), QVariant::fromValue(info)},
                                         {QStringLiteral("Valg"), json(options)}});
        for (result->First(); !result->Eof(); result->Next())
            made << result->Fields().at(0)->AsString();
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Produktet kan ikke lagres. Feil: %1").arg(e.Message()));
    }
    FDrawn.clear(); // the save took the number
    return made;
}

// Meant for after Save, since it looks up the articles stored under P_Id. A database error does
// not throw but comes back as text for the user, so the saved product stands regardless; an empty
// string means no error occurred.
QString TProduktWizardModel::CreateEanCodes()
{
    try {
        const auto articles = kUtenEan.Open({{QStringLiteral("P_Id"), P_Id.trimmed()}});
        for (articles->First(); !articles->Eof(); articles->Next())
            kEan.Value({{QStringLiteral("Va_ID"), articles->Fields().at(0)->Value()}});
    } catch (const Exception& e) {
        return QStringLiteral("Det ble ikke opprettet strekkoder. %1").arg(e.Message());
    }
    return QString();
}

} // namespace ostrel::newproducts
