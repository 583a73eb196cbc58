// The data helpers of the data module: articles, departments, VAT, discount, currency,
// order-line prices and keys.
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/pricedecision.h"

namespace {

// The SelectValue calls and the two datasets built on the stack below name this connection
// themselves; General and Innstillinger are used as they stand.
const QString kMain = ostrel::db::kMainConnection;

// A missing column and a null value both come back as nullopt, so a caller that has to tell them
// apart must ask FindField itself, as LookUpLinePrice does for the agreement columns. A stored 0
// stays a real 0.
std::optional<TCurrency> optionalCurrency(const TDataSet& d, const QString& name)
{
    const TField* f = d.FindField(name);
    if (!f || f->IsNull())
        return std::nullopt;
    return f->AsCurrency();
}

} // namespace

// The query selects the constant 1, so a null result means that no row matched. Va_ID is compared
// as given, without trimming.
bool TdmDataModul::VareExists(const QString& Va_ID)
{
    return !TDataSet::SelectValue(kMain, QStringLiteral("select 1 from vare where va_id = :Va_ID"),
                                  {{QStringLiteral("Va_ID"), Va_ID}})
                .isNull();
}

// Needs a matching row in both tables: an unknown article, or one whose group is not found, gives
// an empty string.
QString TdmDataModul::GetVaregruppeFromVarenr(const QString& Va_ID)
{
    return TDataSet::SelectValue(kMain, QStringLiteral(R"(select rtrim(vg_navn) as Varegruppe
  from vare, varegruppe where va_id = :Va_ID and vg_id = va_vg_id)"),
                                 {{QStringLiteral("Va_ID"), Va_ID}})
        .toString();
}

// An unknown alias gives an empty string, since that is what a null QVariant turns into. The trim
// takes off padding around the stored number.
QString TdmDataModul::GetVaIdFromVrId(const QString& Vr_ID)
{
    return TDataSet::SelectValue(kMain, QStringLiteral("select vr_va_id from varealias where vr_id = :Vr_ID"),
                                 {{QStringLiteral("Vr_ID"), Vr_ID}})
        .toString()
        .trimmed();
}

// Returns the customer id of the main department; its department number comes from
// GetMainDepartmentNo. The settings are opened on first use and left open. -1 means that they have
// no row.
int TdmDataModul::MainDepartmentId()
{
    if (!Innstillinger->Active())
        Innstillinger->Open();
    return Innstillinger->IsEmpty() ? -1 : Innstillinger->FieldByName(QStringLiteral("In_Hoved_Ik_Ku_ID"))->AsInteger();
}

// The setting holds a customer id, which the join turns into that internal customer's department
// number. The column name is put into the text because an SQL parameter can stand for a value but
// not for a column. A setting without a matching internkunde row gives -1, and so does a null
// number.
int TdmDataModul::DepartmentNo(const QString& departmentColumn)
{
    return UsingGeneral([&] {
        // departmentColumn is one of two fixed names, never outside text.
        General->SetSQL(QStringLiteral("select ik_avdelingsnummer from internkunde, innstillinger where ik_ku_id = %1")
                            .arg(departmentColumn));
        General->Open();
        if (General->IsEmpty() || General->Fields().first()->IsNull())
            return -1;
        return General->Fields().first()->AsInteger();
    });
}

int TdmDataModul::GetMainDepartmentNo()
{
    return DepartmentNo(QStringLiteral("in_hoved_ik_ku_id"));
}

int TdmDataModul::GetMailOrderDepartmentNo()
{
    return DepartmentNo(QStringLiteral("in_postordre_ik_ku_id"));
}

// The department a relation view links a customer to, else the main department.
int TdmDataModul::RelatedDepartment(const QString& viewName, int Ku_Id, bool mustBePositive)
{
    // nullopt keeps a missing row apart from a stored id, so the fallback below can judge the two
    // separately. The id is read inside the callback, while General holds this result.
    const std::optional<int> related = UsingGeneral([&]() -> std::optional<int> {
        // viewName is one of two fixed names, never outside text.
        if (PerformSQL(QStringLiteral("select Krl_Til_Ku_ID from %1 where Krl_Fra_Ku_ID = :Ku_Id").arg(viewName), true,
                       {{QStringLiteral("Ku_Id"), Ku_Id}}) < 1)
            return std::nullopt;
        return General->Fields().first()->AsInteger();
    });
    // With mustBePositive a stored 0 counts as no link: GetInventory then answers the main
    // department, while GetCustomerOwner, which passes false, returns the 0. The fallback can
    // itself be -1 when there are no settings.
    if (!related || (mustBePositive && *related < 1))
        return MainDepartmentId();
    return *related;
}

int TdmDataModul::GetCustomerOwner(int Ku_Id)
{
    return RelatedDepartment(QStringLiteral("vKundeEier"), Ku_Id, false);
}

int TdmDataModul::GetInventory(int Ku_Id)
{
    return RelatedDepartment(QStringLiteral("vLager"), Ku_Id, true);
}

// A missing rate throws, so it cannot pass for a rate of 0, which is a valid answer and is
// returned as such.
TCurrency TdmDataModul::GetVATRate(const QString& Va_Id, int Ku_Id)
{
    const QVariant rate = TDataSet::SelectValue(kMain, QStringLiteral("select dbo.GetMvaSats(:Va_Id, :Ku_Id)"),
                                                {{QStringLiteral("Va_Id"), Va_Id}, {QStringLiteral("Ku_Id"), Ku_Id}});
    if (rate.isNull())
        throw Exception(QStringLiteral("Klarte ikke å finne momssatsen for varenummer %1 for kunde %2").arg(Va_Id).arg(Ku_Id));
    return TCurrency::FromVariant(rate);
}

// The joins need a profile for both customers and an InternKunde row for Eier_Ku_Id. If one is
// lacking, the query is empty and the caller gets a default TCustomerInfo, not an exception.
TCustomerInfo TdmDataModul::GetCustomerInfo(int Ku_Id, int Eier_Ku_Id)
{
    return UsingGeneral([&] {
        TCustomerInfo info;
        General->SetSQL(QStringLiteral(R"(select Ik_MvaSats, TilKunde.Ku_MvaBeregnes as TilKundeMvaBeregnes,
       FraKunde.Ku_La_ID as FraLand, TilKunde.Ku_La_ID as TilLand, FraKunde.Ku_Type as FraType,
       TilKunde.Ku_Type as TilType,
       case when TilKunde.Ku_La_ID = 'NO' and TilKunde.Ku_Po_ID between '9170' and '9179' then 1 else 0 end as Svalbard
  from Kunde FraKunde
  join Profil FraProfil on FraProfil.Pro_ID = FraKunde.Ku_Pro_ID
  join InternKunde on Ik_Ku_ID = FraKunde.Ku_ID,
       Kunde TilKunde
  join Profil TilProfil on TilProfil.Pro_ID = TilKunde.Ku_Pro_ID
 where FraKunde.Ku_ID = :Eier_Ku_Id and TilKunde.Ku_ID = :Ku_Id)"));
        General->ParamByName(QStringLiteral("Eier_Ku_Id")).SetValue(Eier_Ku_Id);
        General->ParamByName(QStringLiteral("Ku_Id")).SetValue(Ku_Id);
        General->Open();
        if (General->IsEmpty())
            return info;
        info.Mvasats = General->FieldByName(QStringLiteral("Ik_MvaSats"))->AsFloat();
        // Keeps the owner's rate before Mvasats may be set to 0. With a rate of 25 and a customer
        // flagged 0 the answer is GenerellMvasats 25, Mvasats 0 and BeregnMVA false.
        info.GenerellMvasats = info.Mvasats;
        const TField* beregn = General->FieldByName(QStringLiteral("TilKundeMvaBeregnes"));
        // A null flag counts as yes; only a stored false turns VAT off.
        info.BeregnMVA = beregn->IsNull() || beregn->AsBoolean();
        if (!info.BeregnMVA)
            info.Mvasats = 0;
        return info;
    });
}

TCurrency TdmDataModul::GetDiscount(int Ku_Id, const QString& Va_Id, TCurrency Antall)
{
    // Created on the first call and kept, since the text is fixed and just the three parameters
    // change between calls.
    if (!DiscountDataset) {
        DiscountDataset = NewDataSet(QStringLiteral("DiscountDataset"));
        DiscountDataset->SetSQL(QStringLiteral("select dbo.GetDiscount(:Ku_Id, :Va_Id, :Antall) as Rabatt"));
    }
    // Closed before the parameters change: a call that ended in an exception after Open has
    // skipped the Close further down.
    DiscountDataset->Close();
    DiscountDataset->ParamByName(QStringLiteral("Ku_Id")).SetValue(Ku_Id);
    DiscountDataset->ParamByName(QStringLiteral("Va_Id")).SetValue(Va_Id.trimmed());
    DiscountDataset->ParamByName(QStringLiteral("Antall")).SetValue(Antall.ToPlainString());
    DiscountDataset->Open();
    const TCurrency discount = DiscountDataset->IsEmpty() ? TCurrency() : DiscountDataset->Fields().first()->AsCurrency();
    DiscountDataset->Close();
    return discount;
}

// 10 in a currency with kurs 1150 and forhold 100, converted to one with kurs 1 and forhold 1, is
// 10 x 1150 x 1 / (100 x 1) = 115. The answer is -1 when either code is not found in Valuta, even
// if Fra and Til are the same.
TCurrency TdmDataModul::BeregnValuta(const QString& Fra, const QString& Til, TCurrency Belop)
{
    if (!Valuta->Active())
        Valuta->Open();
    // Valuta is a shared dataset, so its current row is noted here and put back after both
    // lookups; Locate would otherwise leave it on another currency.
    const int recNo = Valuta->RecNo();
    struct Rate {
        TCurrency kurs, forhold;
    };
    const auto find = [this](const QString& id) -> std::optional<Rate> {
        if (!Valuta->Locate(QStringLiteral("Vu_ID"), id, TDataSet::loCaseInsensitive))
            return std::nullopt;
        // The figures are copied out because the next Locate moves the dataset to another row.
        return Rate{Valuta->FieldByName(QStringLiteral("Vu_Kurs"))->AsCurrency(),
                    Valuta->FieldByName(QStringLiteral("Vu_Forhold"))->AsCurrency()};
    };
    const std::optional<Rate> from = find(Fra);
    const std::optional<Rate> to = find(Til);
    Valuta->SetRecNo(recNo);
    if (!from || !to)
        return TCurrency(-1);
    // Belop x (kurs/forhold of Fra) / (kurs/forhold of Til), dividing once at the end.
    return Belop * from->kurs * to->forhold / (from->forhold * to->kurs);
}

// Fills the price fields of a row the caller has open for insert or edit; posting it is left to
// the caller. PriceField and DiscountField must be given, while CurrencyPriceField may be null.
void TdmDataModul::SetPriceInformation(int Or_Id, const QString& Va_Id, TCurrency Quantity, TField* PriceField,
                                       TField* CurrencyPriceField, TField* DiscountField)
{
    TDataSet order(nullptr, QStringLiteral("qryOrdrePris"));
    order.SetConnectionName(kMain);
    // An order whose currency is not in the register has no rate to price by: no row.
    order.SetSQL(QStringLiteral(R"(select Or_Ku_Id, Or_Eier_Ik_Ku_Id, Or_Pi_Id, Or_Kav_Id, Or_Vu_Id, Or_Vu_Kurs, Vu_Forhold
  from ordre join valuta on or_vu_id = vu_id
 where or_id = :Or_Id)"));
    order.ParamByName(QStringLiteral("Or_Id")).SetValue(Or_Id);
    order.Open();

    const TDataSetState state = PriceField->DataSet()->State();
    if (state != TDataSetState::dsInsert && state != TDataSetState::dsEdit)
        throw Exception(QStringLiteral("Datasettet må være i opprett/rediger-modus før du kaller på SetPriceInformation"));
    // Reset before the lookup, so a failure leaves 0 and an empty currency price instead of the
    // figures of an article chosen earlier.
    PriceField->SetAsCurrency(0);
    if (CurrencyPriceField)
        CurrencyPriceField->Clear();
    DiscountField->SetAsCurrency(0);
    if (order.IsEmpty())
        throw Exception(QStringLiteral("Klarte ikke å finne korrekt pris"));

    // Passed on as QVariants, so a null id stays null; HasAgreement below depends on that for
    // Or_Kav_Id.
    const auto value = [&order](const char* name) { return order.FieldByName(QString::fromLatin1(name))->Value(); };
    ostrel::TLinePriceQuery query;
    query.Eier_Ik_Ku_Id = value("Or_Eier_Ik_Ku_Id");
    query.Pi_Id = value("Or_Pi_Id");
    query.Ku_Id = value("Or_Ku_Id");
    query.Kav_Id = value("Or_Kav_Id");
    query.Va_Id = Va_Id;
    query.Antall = Quantity;
    const QString orderCurrency = order.FieldByName(QStringLiteral("Or_Vu_Id"))->AsString().trimmed();
    // Codes are trimmed and compared without regard to case: 'NOK ' on the order and 'nok' in the
    // settings are the same currency, so Foreign is false.
    query.Order.Foreign = orderCurrency.compare(SettingText(QStringLiteral("In_Lokal_Vu_ID")).trimmed(), Qt::CaseInsensitive) != 0;
    // Kurs is the one stored on the order, while Forhold on the next line comes from the currency
    // register.
    query.Order.Kurs = order.FieldByName(QStringLiteral("Or_Vu_Kurs"))->AsCurrency();
    query.Order.Forhold = order.FieldByName(QStringLiteral("Vu_Forhold"))->AsCurrency();
    query.Order.HasAgreement = !query.Kav_Id.isNull();
    // An article without a price in the order's price category is not sold at 0.
    const std::optional<ostrel::TLinePrice> line = LookUpLinePrice(query);
    if (!line)
        throw Exception(QStringLiteral("Klarte ikke å finne korrekt pris"));
    PriceField->SetAsCurrency(line->Pris);
    // Without a currency price the field keeps the null set above, which is not the same as a
    // price of 0.
    if (CurrencyPriceField && line->ValutaPris)
        CurrencyPriceField->SetAsCurrency(*line->ValutaPris);
    DiscountField->SetAsCurrency(line->Rabatt);
}

// Gathers what the database function answers and leaves the choice among the prices to
// DecideLinePrice. It has a dataset of its own, so General is not disturbed. No row gives nullopt,
// which SetPriceInformation turns into an exception.
std::optional<ostrel::TLinePrice> TdmDataModul::LookUpLinePrice(const ostrel::TLinePriceQuery& query)
{
    TDataSet price(nullptr, QStringLiteral("qryGetPriceAndDiscount"));
    price.SetConnectionName(kMain);
    price.SetSQL(QStringLiteral(
        "select * from dbo.GetPriceAndDiscount(:Eier_Ik_Ku_Id, :Pi_Id, :Va_Id, :Ku_Id, 0, :Antall, :Kav_Id)"));
    price.ParamByName(QStringLiteral("Eier_Ik_Ku_Id")).SetValue(query.Eier_Ik_Ku_Id);
    price.ParamByName(QStringLiteral("Pi_Id")).SetValue(query.Pi_Id);
    price.ParamByName(QStringLiteral("Va_Id")).SetValue(query.Va_Id);
    price.ParamByName(QStringLiteral("Ku_Id")).SetValue(query.Ku_Id);
    price.ParamByName(QStringLiteral("Antall")).SetValue(QVariant::fromValue(query.Antall));
    price.ParamByName(QStringLiteral("Kav_Id")).SetValue(query.Kav_Id);
    price.Open();
    if (price.IsEmpty())
        return std::nullopt;

    ostrel::TPriceAndDiscount answer;
    answer.DiscountRate = optionalCurrency(price, QStringLiteral("DiscountRate"));
    answer.CustomerPriceExVat = optionalCurrency(price, QStringLiteral("CustomerPriceExVat"));
    answer.CustomerPriceExVatBeforeDiscount = optionalCurrency(price, QStringLiteral("CustomerPriceExVatBeforeDiscount"));
    answer.BestPriceExVat = optionalCurrency(price, QStringLiteral("BestPriceExVat"));
    answer.CustomerCurrencyPriceExVat = optionalCurrency(price, QStringLiteral("CustomerCurrencyPriceExVat"));
    answer.CustomerCurrencyPriceExVatBeforeDiscount =
        optionalCurrency(price, QStringLiteral("CustomerCurrencyPriceExVatBeforeDiscount"));
    answer.BestCurrencyPriceExVat = optionalCurrency(price, QStringLiteral("BestCurrencyPriceExVat"));
    // True only if both columns are in the result. optionalCurrency answers nullopt for a missing
    // column as well as for a null value, and this flag tells the two apart.
    answer.HasAgreementColumns = price.FindField(QStringLiteral("AgreementPriceExVat")) &&
                                 price.FindField(QStringLiteral("AgreementDiscountPercentage"));
    answer.AgreementPriceExVat = optionalCurrency(price, QStringLiteral("AgreementPriceExVat"));
    answer.AgreementDiscountPercentage = optionalCurrency(price, QStringLiteral("AgreementDiscountPercentage"));
    return ostrel::DecideLinePrice(query.Order, answer);
}

// A failure is shown to the user here and answered with -1, so callers must test for -1 before
// using the number. A successful call uses up a number, so do not call it just to look.
int TdmDataModul::GetNesteEan(int Vg_Id)
{
    try {
        return UsingGeneral([&] {
            // One statement takes the number and moves the counter, so two users never share one.
            if (PerformSQL(QStringLiteral("select n as vg_nesteva_id from dbo.NesteLopenummer(:Vg_Id) n where n is not null"),
                           true, {{QStringLiteral("Vg_Id"), Vg_Id}}) < 1)
                throw Exception(QStringLiteral("Klarte ikke å finne neste ledige løpenummer i varegruppe %1").arg(Vg_Id));
            return General->Fields().first()->AsInteger();
        });
    } catch (const Exception& e) {
        ShowError(e.Message());
        return -1;
    }
}

// Gives the key columns in index order, parted by semicolons: a key on a and b gives a;b.
// to_regclass yields null for an unknown table, so no row is found and the result is empty, as it
// is for a table without a primary key.
QString TdmDataModul::GetPK(const QString& ATableName)
{
    return UsingGeneral([&] {
        QStringList columns;
        if (PerformSQL(QStringLiteral(R"(select a.attname::text as COLUMN_NAME
  from pg_index i
  join pg_attribute a on a.attrelid = i.indrelid and a.attnum = any(i.indkey)
 where i.indrelid = to_regclass(:Tabell) and i.indisprimary
 order by array_position(i.indkey::int2[], a.attnum))"),
                       true, {{QStringLiteral("Tabell"), ATableName}}) > 0) {
            for (General->First(); !General->Eof(); General->Next())
                columns << General->FieldByName(QStringLiteral("COLUMN_NAME"))->AsString();
        }
        return columns.join(QLatin1Char(';'));
    });
}

// -1 stands for a null answer from the database function, so it must not be taken for an id.
int TdmDataModul::GetMaxId(const QString& AColumnName)
{
    return UsingGeneral([&] {
        General->SetSQL(QStringLiteral("select dbo.GetMaxId(:Kolonne) as MaxVal"));
        General->ParamByName(QStringLiteral("Kolonne")).SetValue(AColumnName);
        General->Open();
        if (General->IsEmpty() || General->Fields().first()->IsNull())
            return -1;
        return General->Fields().first()->AsInteger();
    });
}

// Does not open the settings, as MainDepartmentId does: while they are closed, or without a row or
// such a column, the answer is an invalid QVariant. That one is null too, so isNull covers these
// cases.
QVariant TdmDataModul::SettingValue(const QString& column) const
{
    if (!Innstillinger || !Innstillinger->Active() || Innstillinger->IsEmpty())
        return {};
    const TField* f = Innstillinger->FindField(column);
    return f ? f->Value() : QVariant();
}
