/*
 * Turns scanned text into an article and a quantity and writes the result to the order lines. Tolk
 * reads the scan, FinnVare looks up the article, and FinnLinje moves to its line or
 * LeggTilEkstralinje adds one; Rediger and LagreAntall then store the count. These share the
 * Ordrelinje dataset and its current record, so the order of calls matters. Farge and Tell read
 * cells by row number instead of moving to them.
 */
#include "plukkscannermodel.h"

#include "tdecodeean128.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/formatfloat.h"
#include "core/statements.h"
#include "core/valuetext.h"

#include <limits>

using namespace ostrel::orders;

namespace {

// A long code's article: the 13 characters and each shorter form without a leading zero.
const TStatement kLangKode{{.Name = "TfraOrdrePlukkScanner.LangKode", .SQL = R"(select va_id, va_navn from vare
 where va_id in (select substr(:Kode, n) from generate_series(1, length(:Kode)) n
                  where n = 1 or substr(:Kode, 1, n - 1) ~ '^0+$')
 order by va_id)",
                            .Params = {{"Kode", TParamType::Text}}}};
// True when the picking list belongs to the order and the order also has a line for it; the number
// alone is not enough.
const TStatement kAutoStorePlukkliste{{.Name = "TfraOrdrePlukkScanner.AutoStorePlukkliste",
                                       .SQL = R"(select exists (select 1 from EwcsPlukkliste p
                where p.Ewcs_Pl_Id = :Pl_Id and p.Ewcs_Pl_Original_Or_Id = :Or_Id)
   and exists (select 1 from Ordrelinje l
                where l.Ol_Or_ID = :Or_Id and l.Ol_Va_ID = :Va_Id and l.Ol_Navn = :Navn))",
                                       .Params = {{"Pl_Id", TParamType::Integer},
                                                  {"Or_Id", TParamType::Integer},
                                                  {"Va_Id", TParamType::Text},
                                                  {"Navn", TParamType::Text}}}};

bool Redigeres(const TDataSet* d)
{
    return d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert;
}

} // namespace

// Farge repeats this choice of field, so the two must be kept alike.
QString TPlukkScannerModel::Antallfelt() const
{
    return Replenish ? QStringLiteral("Ol_Plukket") : QStringLiteral("OL_Levert");
}

// Null when the dataset is missing or closed. The methods that write lines use the result directly
// and so need an open dataset.
TField* TPlukkScannerModel::Linjefelt(const QString& name) const
{
    return Ordrelinje && Ordrelinje->Active() ? Ordrelinje->FindField(name) : nullptr;
}

TCurrency TPlukkScannerModel::Linjeverdi(const QString& name) const
{
    const TField* f = Linjefelt(name);
    return f && !Ordrelinje->IsEmpty() ? TCurrency::FromVariant(f->Value()) : TCurrency();
}

bool TPlukkScannerModel::HarLinjer() const
{
    return Ordrelinje && !Ordrelinje->IsEmpty();
}

bool TPlukkScannerModel::KanRedigereLevert(bool boksLaast) const
{
    // The qualified name is needed: inside the class the plain name finds this method, not the
    // free function.
    return ostrel::orders::KanRedigereLevert(Replenish, AutoPick, Linjeverdi(QStringLiteral("TilAutoPlukk")),
                                             Linjeverdi(QStringLiteral("Plukket")), boksLaast);
}

QString TPlukkScannerModel::FinnVare(const QString& kode) const
{
    // The text is tried as an article id first and then through GetVaIdFromVrId. A hit leaves Vare
    // on the article, where VareEnhet reads, and the id is returned as the record spells it.
    if (!dmDataModul->VareLocate(QStringLiteral("VA_ID"), kode)) {
        const QString vaId = dmDataModul->GetVaIdFromVrId(kode);
        if (vaId.isEmpty() || !dmDataModul->VareLocate(QStringLiteral("VA_ID"), vaId))
            return {};
    }
    return dmDataModul->Vare->FieldByName(QStringLiteral("Va_ID"))->AsString();
}

TCurrency TPlukkScannerModel::VareEnhet() const
{
    const TCurrency enhet = TCurrency::FromVariant(dmDataModul->Vare->FieldByName(QStringLiteral("Va_AntPrEnhet"))->Value());
    // A unit of 0 counts as 1, so quantities can be multiplied or divided by it.
    return enhet == 0 ? TCurrency(1) : enhet;
}

TPlukkScannerModel::TSkanning TPlukkScannerModel::Tolk(const QString& skannet, bool pakkeAntall, bool negativ,
                                                      TDecodeEAN128* decoder, const TVelgVare& velg) const
{
    TSkanning s{.Kode = skannet};
    if (const std::optional<QString> lang = LangKode(s.Kode)) {
        s.Kode = *lang;
        // For "0012345678905" the query tries that code, "012345678905" and "12345678905". One hit
        // replaces the code and several let velg choose; with no hit or no choice the code from
        // LangKode stands.
        std::unique_ptr<TDataSet> varer = kLangKode.Open({{QStringLiteral("Kode"), *lang}});
        if (varer->RecordCount() == 1)
            s.Kode = varer->FieldByName(QStringLiteral("va_id"))->AsString().trimmed();
        else if (varer->RecordCount() > 1)
            if (const std::optional<QString> valgt = velg(varer.get()))
                s.Kode = *valgt;
    }
    // A package number leaves before the steps that could read a quantity out of its digits.
    if (ErPakkenummer(s.Kode)) {
        s.Pakkenummer = true;
        return s;
    }
    if (s.Kode.size() < 20 && decoder && decoder->Decode(s.Kode)) {
        s.Kode = decoder->DecodedEAN13();
        s.Antall = ostrel::FormatFloat(QStringLiteral("0.00"), decoder->CountOfItems());
    }
    // Runs after the decoder, so a quantity found here replaces the one from the barcode.
    if (const std::optional<TKodeMedAntall> k = KodeMedAntall(s.Kode, pakkeAntall, negativ)) {
        s.Antall = k->Antall;
        s.Kode = k->Kode;
    }
    s.Kode = PakkeKode(s.Kode, pakkeAntall);
    return s;
}

std::optional<int> TPlukkScannerModel::AutoStorePlukkliste(const QString& tekst) const
{
    const std::optional<qint64> nr = ostrel::ParseInteger(tekst);
    // The range makes the cast below exact: 2147483647 passes, 2147483648 gives nothing.
    if (!nr || *nr < 0 || *nr > std::numeric_limits<qint32>::max())
        return std::nullopt;
    const int nummer = int(*nr);
    // The trailing underscore is needed, as "or" is an operator word in C++.
    const TField* or_ = Linjefelt(QStringLiteral("Ol_Or_Id"));
    if (!or_ || Ordrelinje->IsEmpty())
        return std::nullopt;
    const bool liste = kAutoStorePlukkliste
        .Value({{QStringLiteral("Pl_Id"), nummer},
                {QStringLiteral("Or_Id"), or_->Value()},
                {QStringLiteral("Va_Id"), QString::fromLatin1(kAutostoreVaId)},
                {QStringLiteral("Navn"), QString::fromLatin1(kAutostoreNavn) + QString::number(nummer)}})
            .toBool();
    return liste ? std::optional(nummer) : std::nullopt;
}

void TPlukkScannerModel::BekreftPlukkliste(int nummer)
{
    const QString navn = QString::fromLatin1(kAutostoreNavn) + QString::number(nummer);
    for (int r = 0; r < Ordrelinje->RecordCount(); ++r) {
        // Rows count from 0 here but SetRecNo from 1. Without a match nothing is written, and the
        // dataset is left on the last line.
        Ordrelinje->SetRecNo(r + 1);
        if (Linjefelt(QStringLiteral("OL_Va_ID"))->AsString() == QLatin1String(kAutostoreVaId) &&
            Linjefelt(QStringLiteral("OL_Navn"))->AsString() == navn) {
            const TEgenSkriving egen(*this);
            Ordrelinje->Edit();
            Linjefelt(Antallfelt())->SetValue(1);
            Ordrelinje->Post();
            break;
        }
    }
}

void TPlukkScannerModel::KoblePakke(const QString& kolId)
{
    const QString diverse = dmDataModul->Innstillinger->FieldByName(QStringLiteral("In_Diverse_Va_ID"))->AsString();
    const TEgenSkriving egen(*this);
    Ordrelinje->CheckBrowseMode();
    bool funnet = false;
    // Stops with the dataset on the matching line, which is then edited instead of a new one being
    // added. Connecting the same package twice thus keeps one line with a count of 1.
    for (int r = 0; r < Ordrelinje->RecordCount() && !funnet; ++r) {
        Ordrelinje->SetRecNo(r + 1);
        funnet = Linjefelt(QStringLiteral("OL_Va_ID"))->AsString().compare(diverse, Qt::CaseInsensitive) == 0 &&
                 Linjefelt(QStringLiteral("OL_Navn"))->AsString() == kolId;
    }
    if (!funnet) {
        Ordrelinje->Append();
        Linjefelt(QStringLiteral("OL_Va_ID"))->SetValue(diverse);
        // Entering the article may already have saved the new line, so it is reopened before the
        // remaining fields are set.
        if (Ordrelinje->State() == TDataSetState::dsBrowse)
            Ordrelinje->Edit();
        Linjefelt(QStringLiteral("OL_Navn"))->SetValue(kolId);
        for (const char* felt : {"OL_Pris", "OL_Kostpris", "OL_Mvasats", "OL_Mvaberegnes"})
            Linjefelt(QString::fromLatin1(felt))->SetValue(0);
    } else {
        Ordrelinje->Edit();
    }
    Linjefelt(Antallfelt())->SetValue(1);
    Ordrelinje->Post();
}

bool TPlukkScannerModel::FinnLinje(const QString& vaId)
{
    Ordrelinje->CheckBrowseMode();
    return Ordrelinje->Locate(QStringLiteral("OL_Va_ID"), vaId, TDataSet::loCaseInsensitive);
}

void TPlukkScannerModel::LeggTilEkstralinje(const QString& vaId)
{
    // The line is left open for editing with nothing ordered, so LagreAntall or PostEndring has to
    // follow to store it.
    Ordrelinje->Append();
    Linjefelt(QStringLiteral("OL_Va_ID"))->SetValue(vaId);
    // The line rules save a new line as soon as its article is entered.
    if (Ordrelinje->State() == TDataSetState::dsBrowse)
        Ordrelinje->Edit();
    Linjefelt(QStringLiteral("OL_Status"))->SetValue(1);
    Linjefelt(QStringLiteral("Ol_Bestilt"))->SetValue(0);
}

void TPlukkScannerModel::Rediger()
{
    // A line already being edited or inserted is left as it is, so this can also be called after
    // LeggTilEkstralinje.
    if (Ordrelinje->State() == TDataSetState::dsBrowse)
        Ordrelinje->Edit();
}

void TPlukkScannerModel::LagreAntall(std::optional<TCurrency> verdi)
{
    // Without a value, the count already in the field is posted as it stands.
    if (verdi)
        Linjefelt(Antallfelt())->SetAsCurrency(*verdi);
    Ordrelinje->Post();
}

bool TPlukkScannerModel::Redigeres() const
{
    // The leading :: picks the helper at the top; the plain name would find this method.
    return Ordrelinje && ::Redigeres(Ordrelinje);
}

void TPlukkScannerModel::PostEndring()
{
    if (Redigeres())
        Ordrelinje->Post();
}

bool TPlukkScannerModel::GridAntallEndret(TField* field)
{
    // The model's own writes are ignored while FEgenSkriving is set, so putting the old value back
    // below doesn't count as a new change.
    if (FEgenSkriving || !field || field->FieldName().compare(Antallfelt(), Qt::CaseInsensitive) != 0)
        return false;
    // kMaksGridAntall itself is accepted; a larger number goes back to the old value. The result
    // is true even then, as it tells that the count field was touched.
    if (TCurrency::FromVariant(field->Value()) > kMaksGridAntall) {
        const TEgenSkriving egen(*this);
        field->SetValue(field->OldValue());
    }
    return true;
}

std::optional<TPlukkFarge> TPlukkScannerModel::Farge(int record) const
{
    if (!Ordrelinje || record < 0 || record >= Ordrelinje->RecordCount())
        return std::nullopt;
    // Gives nothing for a missing column, a null or text that isn't a number. The counts below
    // then fall back to 0, while the two package sizes stay empty, so LinjeFarge can tell unknown
    // from 0.
    const auto verdi = [this, record](const char* navn) -> std::optional<TCurrency> {
        const TField* f = Ordrelinje->FindField(QString::fromLatin1(navn));
        if (!f || f->Index() < 0)
            return std::nullopt;
        const QVariant v = Ordrelinje->CellValue(record, f->Index());
        if (v.isNull())
            return std::nullopt;
        TCurrency c;
        return TCurrency::TryParse(v.toString(), c) ? std::optional(c) : std::nullopt;
    };
    TPlukkLinje l;
    l.Bestilt = verdi("OL_Bestilt").value_or(0);
    l.Antall = verdi(Replenish ? "Ol_Plukket" : "OL_Levert").value_or(0);
    l.Rest = verdi("Ol_Rest").value_or(0);
    l.Status = int(verdi("OL_Status").value_or(0).ToDouble());
    l.MengdePrKartong = verdi("Va_MengdePrKartong");
    l.AntPrEnhet = verdi("Va_AntPrEnhet");
    return LinjeFarge(l);
}

int TPlukkScannerModel::Tell(TPlukkFarge key) const
{
    if (!Ordrelinje || !Ordrelinje->Active())
        return 0;
    const TField* rest = Ordrelinje->FindField(QStringLiteral("Ol_Rest"));
    const TField* status = Ordrelinje->FindField(QStringLiteral("OL_Status"));
    int n = 0;
    for (int r = 0; r < Ordrelinje->RecordCount(); ++r) {
        // A missing column or unreadable value gives a default TCurrency, so the row is still
        // tested by TellesUnder instead of being skipped.
        const auto tall = [&](const TField* f) {
            TCurrency c;
            return f && f->Index() >= 0 && TCurrency::TryParse(Ordrelinje->CellValue(r, f->Index()).toString(), c) ? c : TCurrency();
        };
        n += TellesUnder(key, tall(rest), int(tall(status).ToDouble()));
    }
    return n;
}
