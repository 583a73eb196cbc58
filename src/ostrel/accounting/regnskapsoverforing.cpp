#include "regnskapsoverforing.h"

#include "bilagsstempel.h"
#include "regnskapsfaktura.h"
#include "regnskapsfil.h"
#include "vismabusiness.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QFileInfo>

namespace ostrel::accounting {

namespace {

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
const TStatement kUtvalg{{.Name = "TilRegnskap.Utvalg", .SQL = R"(
select * from vRegnskapFaktura where Or_ID = any(:Ids)
 order by case when :PrEier then Or_Eier_Ik_Ku_ID end, Or_Fakturanummer)",
                          .Params = {{"Ids", TParamType::IntegerArray}, {"PrEier", TParamType::Boolean}}}};
const TStatement kLinjer{{.Name = "TilRegnskap.Ordrelinjer", .SQL = R"(
select v.*, l.Ol_Navn from vRegnskapFakturalinje v join Ordrelinje l on l.Ol_ID = v.Ol_ID
 where v.Faktura_Or_Id = :Or order by v.Ol_ID)",
                          .Params = {{"Or", TParamType::Integer}}}};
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
const TStatement kKonto{{.Name = "TilRegnskap.Konto", .SQL = "select Kp_Konto from Kontoplan where Kp_Id = :Id",
                         .Params = {{"Id", TParamType::Text}}}};
const TStatement kNyKonto{{.Name = "TilRegnskap.NyKonto",
                           .SQL = "insert into Kontoplan (Kp_Id, Kp_Konto) values (:Id, :Konto)",
                           .Params = {{"Id", TParamType::Text}, {"Konto", TParamType::Text}}}};
const TStatement kMvakoder{{.Name = "TilRegnskap.Mvakoder",
                            .SQL = "select Mva_ID, Mva_Sats, Mva_EksportID from Mvakode order by Mva_ID"}};
const TStatement kInnstillinger{{.Name = "TilRegnskap.Innstillinger", .SQL = R"(
select In_OCRFont, In_OCRFelter, In_OCRLengdeInklSjekk, In_InstallasjonNavn, In_Firmanavn, In_Postnummer, In_Poststed
  from Innstillinger limit 1)"}};
const TStatement kMarker{{.Name = "TilRegnskap.Marker",
                          .SQL = "select dbo.RegnskapMarkerOverfort(:Format, :Filnavn, :Ordre, :Kunder, :Bilag)",
                          .Params = {{"Format", TParamType::Text},
                                     {"Filnavn", TParamType::Text},
                                     {"Ordre", TParamType::IntegerArray},
                                     {"Kunder", TParamType::IntegerArray},
                                     {"Bilag", TParamType::IntegerArray}}}};
const TStatement kLagKontering{{.Name = "TilRegnskap.LagKonteringFaktura",
                                .SQL = "select AntallPoster from dbo.LagKonteringFaktura(:Ids)",
                                .Params = {{"Ids", TParamType::IntegerArray}}}};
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

QString Date(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString Cut(const QString& text, int width)
{
    return text.left(width);
}

QList<int> Ints(TDataSet& q, const char* field)
{
    QList<int> ids;
    for (q.First(); !q.Eof(); q.Next())
        ids << q.FieldByName(QString::fromLatin1(field))->AsInteger();
    return ids;
}


} // namespace

// Commits the transfer; when that fails, the files put in place go again.
void CommitOrWithdraw(TScopedTransaction& tx, std::vector<std::unique_ptr<TRegnskapsfil>>& files)
{
    try {
        tx.Commit();
    } catch (...) {
        for (auto& f : files)
            f->Withdraw();
        throw;
    }
}

TRegnskapOverforing::TRegnskapOverforing(QString connection, TOverforingValg valg,
                                         std::function<void(const QString&, TMsgDlgType)> melding)
    : FConnection(std::move(connection)), FValg(std::move(valg)), FMelding(std::move(melding))
{
    auto koder = kMvakoder.Open({}, FConnection);
    for (koder->First(); !koder->Eof(); koder->Next())
        FMvakoder << TMvakodeRad{koder->FieldByName(QStringLiteral("Mva_ID"))->AsInteger(),
                                 koder->FieldByName(QStringLiteral("Mva_Sats"))->AsCurrency(),
                                 koder->FieldByName(QStringLiteral("Mva_EksportID"))->Value()};
    auto inn = kInnstillinger.Open({}, FConnection);
    if (!inn->IsEmpty()) {
        FInn.OcrFont = inn->FieldByName(QStringLiteral("In_OCRFont"))->AsString();
        FInn.OcrFelter = inn->FieldByName(QStringLiteral("In_OCRFelter"))->AsString();
        FInn.OcrLengde = inn->FieldByName(QStringLiteral("In_OCRLengdeInklSjekk"))->AsInteger();
        FInn.Installasjon = inn->FieldByName(QStringLiteral("In_InstallasjonNavn"))->AsString().trimmed();
        FInn.Firmanavn = inn->FieldByName(QStringLiteral("In_Firmanavn"))->AsString();
        FInn.Postnummer = inn->FieldByName(QStringLiteral("In_Postnummer"))->AsString();
        FInn.Poststed = inn->FieldByName(QStringLiteral("In_Poststed"))->AsString();
    }
}

TRegnskapOverforing::~TRegnskapOverforing() = default;

int TRegnskapOverforing::NextId(const char* counter)
{
    return kNesteId.Value({{QStringLiteral("Navn"), QString::fromLatin1(counter)}}, FConnection).toInt();
}

std::optional<QString> TRegnskapOverforing::AccountText(const QString& key)
{
    // The account plan is read once per key and run: the postings ask per invoice.
    if (const auto it = FKontoer.constFind(key); it != FKontoer.constEnd())
        return *it;
    auto q = kKonto.Open({{QStringLiteral("Id"), key}}, FConnection);
    const std::optional<QString> konto =
        q->IsEmpty() ? std::nullopt : std::optional<QString>(q->FieldByName(QStringLiteral("Kp_Konto"))->AsString());
    FKontoer.insert(key, konto);
    return konto;
}

int TRegnskapOverforing::AccountNo(const QString& key, bool ask)
{
    if (const auto text = AccountText(key))
        return text->trimmed().toInt();
    if (!ask || FValg.NoGUI)
        return 0;
    const TModalResult answer =
        Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Konto %1 ble ikke funnet, vil du oppgi kontonummeret nå ?").arg(key),
                      {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrYes);
    if (answer == TModalResult::mrAbort)
        Abort();
    if (answer != TModalResult::mrYes)
        return 0;
    const std::optional<QString> input =
        Dialogs().Input(QStringLiteral("Oppgi kontonummer for %1").arg(key), QStringLiteral("Kontonummer"), QString(), false);
    if (!input)
        return 0;
    bool ok = false;
    const int konto = input->trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(*input));
    kNyKonto.Exec({{QStringLiteral("Id"), key}, {QStringLiteral("Konto"), QString::number(konto)}}, FConnection);
    FKontoer.insert(key, QString::number(konto));
    return konto;
}

QList<int> TRegnskapOverforing::SelectInvoices()
{
    const auto null = QVariant();
    QVariantHash args{{QStringLiteral("Nye"), FValg.Nye},
                      {QStringLiteral("Til"), FValg.Nye ? QVariant(FValg.Til) : null},
                      {QStringLiteral("FraNr"), !FValg.Nye && FValg.NrIntervall ? QVariant(FValg.FraNr) : null},
                      {QStringLiteral("TilNr"), !FValg.Nye && FValg.NrIntervall ? QVariant(FValg.TilNr) : null},
                      {QStringLiteral("FraDato"),
                       !FValg.Nye && FValg.DatoIntervall ? QVariant(FValg.FraDato.startOfDay()) : null},
                      {QStringLiteral("TilDato"),
                       !FValg.Nye && FValg.DatoIntervall ? QVariant(FValg.TilDato.startOfDay().addSecs(86399)) : null},
                      {QStringLiteral("Laas"), FValg.Nye}};
    auto q = kFakturaer.Open(args, FConnection);
    return Ints(*q, "or_id");
}

QList<TRegnskapOverforing::TFaktura> TRegnskapOverforing::ReadInvoices(const QList<int>& ids, bool byOwner)
{
    QList<TFaktura> result;
    if (ids.isEmpty())
        return result;
    auto q = kUtvalg.Open({{QStringLiteral("Ids"), QVariant::fromValue(ids)}, {QStringLiteral("PrEier"), byOwner}}, FConnection);
    for (q->First(); !q->Eof(); q->Next()) {
        TFaktura f;
        for (TField* field : q->Fields())
            f.Felt.insert(field->FieldName().toLower(), field->Value());
        auto l = kLinjer.Open({{QStringLiteral("Or"), f.I("or_id")}}, FConnection);
        for (l->First(); !l->Eof(); l->Next())
            f.Linjer << TFaktura::TLinje{l->FieldByName(QStringLiteral("Vg_SalgskontoPliktig"))->AsString().trimmed(),
                                         l->FieldByName(QStringLiteral("Vg_SalgskontoFritt"))->AsString().trimmed(),
                                         l->FieldByName(QStringLiteral("Vg_Varekostnadkonto"))->AsString().trimmed(),
                                         l->FieldByName(QStringLiteral("Mva_EksportID"))->Value(),
                                         l->FieldByName(QStringLiteral("Ol_MvaSats"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("Ol_Levert"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("Ol_Kostpris"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("LinjesumInklMva"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("Ol_Va_ID"))->AsString(),
                                         l->FieldByName(QStringLiteral("Ol_Navn"))->AsString(),
                                         l->FieldByName(QStringLiteral("Ol_Pris"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("Ol_Rabatt"))->AsCurrency(),
                                         l->FieldByName(QStringLiteral("Mva_ID"))->AsInteger()};
        result << f;
    }
    return result;
}

QString TRegnskapOverforing::Zod(const TFaktura& f)
{
    return InvoiceZod(FInn.OcrFont, f.V("or_zod"), FInn.OcrFelter, FInn.OcrLengde,
                      [&f](const QString& name) -> std::optional<QString> {
                          const QString key = name.toLower();
                          if (!f.Felt.contains(key))
                              return std::nullopt;
                          return f.Felt.value(key).toString();
                      });
}

void TRegnskapOverforing::Postings(const TFaktura& f, bool xledger)
{
    FTotal.Clear();
    const int type = f.I("ku_type");
    const QString eier = f.S("eieravdelingsnummer");
    const QString prosjekt = f.S("pkt_kode");
    for (const TFaktura::TLinje& l : f.Linjer) {
        const bool pliktig = l.MvaSats != TCurrency();
        if (type != 0) {
            QString konto = pliktig ? l.SalgPliktig : l.SalgFritt;
            if (konto.isEmpty()) {
                if (type == 1)
                    konto = pliktig ? FValg.SalgPliktigEkstern : FValg.SalgFrittEkstern;
                else if (type == 2)
                    konto = pliktig ? FValg.SalgPliktigPostordre : FValg.SalgFrittPostordre;
            }
            if (xledger) {
                FTotal.AddAmount(eier, konto, prosjekt, VatExportIdByRate(FMvakoder, l.MvaSats), TKontoType::ktSalg,
                                 -l.LinjesumInklMva);
            } else {
                const QString kode = l.MvaEksportId.isNull()
                                         ? (l.MvaSats.Rounded(0) != TCurrency() ? QStringLiteral("3") : QStringLiteral("4"))
                                         : l.MvaEksportId.toString().trimmed();
                FTotal.AddAmount(eier, konto, prosjekt, kode, TKontoType::ktSalg, l.LinjesumInklMva);
            }
        }
        const TCurrency c = (l.Levert * l.Kostpris).Rounded(2);
        if (FValg.VBIkkeVarekost || c == TCurrency())
            continue;
        if (xledger) {
            if (!FValg.UseVareforbruk)
                continue;
            const int kjop = AccountNo(QStringLiteral("varekjop"), true);
            QString key = QStringLiteral("vareforbruk");
            if (type > 0) {
                if (type == 1)
                    key += QStringLiteral("_engros");
                if (f.I("or_mvaberegnes") != 1)
                    key += QStringLiteral("_eksport");
            }
            const int forbruk = AccountNo(key, true);
            // Both sides or neither, so the voucher balances.
            if (kjop == 0 || forbruk == 0)
                continue;
            FTotal.AddAmount(eier, QString::number(kjop), prosjekt, QString(), TKontoType::ktVarekost, -c);
            FTotal.AddAmount(eier, QString::number(forbruk), prosjekt, QString(), TKontoType::ktVarekost, c);
        } else {
            const int lager = AccountNo(QStringLiteral("ku_type_0_varebeholdning"), true);
            const QString kost = type == 0 ? QString::number(lager)
                                 : !l.Varekost.isEmpty()
                                     ? l.Varekost
                                     : QString::number(AccountNo(QStringLiteral("Varekost_44XX"), true));
            if (lager == 0 || kost.toInt() == 0)
                continue;
            FTotal.AddAmount(type == 0 ? f.S("ik_avdelingsnummer") : eier, QString::number(lager), prosjekt,
                             QStringLiteral("0"), TKontoType::ktVarekost, c);
            FTotal.AddAmount(type == 0 ? f.S("tilavdelingsnummer") : eier, kost, prosjekt, QStringLiteral("0"),
                             TKontoType::ktVarekost, -c);
        }
    }
    // Postage belongs to the customer's receivable: an invoice without one (to a department)
    // posts none, so that its voucher balances.
    const TCurrency porto = f.C("porto").Rounded(2);
    if (type == 0 || porto == TCurrency())
        return;
    const bool mva = f.I("or_mvaberegnes") == 1;
    if (xledger) {
        const QString kode = VatExportIdByRate(FMvakoder, mva ? f.C("or_mvasats") : TCurrency());
        std::optional<QString> konto;
        if (!mva)
            konto = AccountText(QStringLiteral("or_porto_eksport"));
        if (!konto && !mva)
            konto = AccountText(QStringLiteral("or_porto_fritt"));
        if (!konto && mva)
            konto = AccountText(QStringLiteral("or_porto"));
        FTotal.AddAmount(eier, konto.value_or(QStringLiteral("3086")), prosjekt, kode, TKontoType::ktSalg, -porto);
    } else {
        const int konto = AccountNo(QStringLiteral("or_porto"), false);
        const QString kode = mva ? VatExportId(FMvakoder, 1, QStringLiteral("3")) : VatExportId(FMvakoder, 0, QStringLiteral("5"));
        FTotal.AddAmount(eier, konto == 0 ? QStringLiteral("3050") : QString::number(konto), prosjekt, kode,
                         TKontoType::ktSalg, porto);
    }
}

QStringList TRegnskapOverforing::CustomerSection(QList<int>& flagged, const QList<int>& payers)
{
    QStringList lines;
    if (FValg.KundeEksport == 2)
        return lines;
    const bool po = FValg.VBFilFormat == 2;
    auto q = kKunder.Open({{QStringLiteral("Alle"), FValg.KundeEksport == 1}, {QStringLiteral("Postordre"), FValg.PostordreKunder},
                           {QStringLiteral("Betalere"), QVariant::fromValue(payers)}},
                          FConnection);
    if (FValg.VBAvdNr)
        lines << kVbFirmBegin.arg(FValg.VBAvdNrTekst);
    lines << (po ? kVbActorPO : kVbActor);
    auto t = [&q](const char* name) { return RemoveQuotes(q->FieldByName(QString::fromLatin1(name))->AsString()).left(99); };
    for (q->First(); !q->Eof(); q->Next()) {
        if (q->FieldByName(QStringLiteral("Ku_OverTilRegnskap"))->AsInteger() == 1)
            flagged << q->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
        const bool mva = q->FieldByName(QStringLiteral("Ku_MvaBeregnes"))->AsInteger() != 0;
        const bool norsk = q->FieldByName(QStringLiteral("Ku_La_ID"))->AsString().trimmed().compare(QStringLiteral("NO"), Qt::CaseInsensitive) == 0;
        QStringList v{q->FieldByName(QStringLiteral("Ku_ID"))->AsString(), t("Ku_Navn"), t("Ku_Adresse2"), t("Ku_Adresse1"),
                      t("Ku_Po_ID"), t("Po_Navn")};
        if (po)
            v << QString() << t("Ku_Telefon") << t("Ku_Telefax") << t("Ku_Epost") << QString();
        else
            v << (mva ? QString() : QStringLiteral("3")) << (mva ? QString() : norsk ? QStringLiteral("1") : QStringLiteral("3"));
        v << DigitsOnly(q->FieldByName(QStringLiteral("Ku_OrgNr"))->AsString());
        lines << VbValueLine(v);
    }
    if (FValg.VBAvdNr)
        lines << kVbFirmEnd.arg(FValg.VBAvdNrTekst);
    return lines;
}

void TRegnskapOverforing::Ask(const QString& question, const QString& refusal)
{
    if (FValg.NoGUI)
        return;
    if (!Confirm(question))
        throw Exception(refusal);
}

TOverforingResultat TRegnskapOverforing::Finish(std::vector<std::unique_ptr<TRegnskapsfil>>& files, const QString& format,
                                                const QString& shownName, const QList<int>& invoices,
                                                const QList<int>& customers, const QList<int>& headers, int count,
                                                const QString& system, bool allowEmpty, const QList<int>& paymentBatches,
                                                const QString& refusal, const QString& failure)
{
    TOverforingResultat result;
    if (count == 0 && !allowEmpty)
        return result;
    for (auto& f : files)
        f->Write();
    const bool mark = FValg.Nye && count > 0;
    QStringList names;
    for (auto& f : files)
        names << f->FileName();
    if (mark)
        Ask(QStringLiteral("Vil du oppdatere status til: Overført til regnskap ?"),
            refusal.isEmpty() ? QStringLiteral("Oppdatering avbrutt. Filen %1 må ikke importeres i %2").arg(shownName, system) : refusal);
    // Every file is recorded; a transfer again marks nothing.
    const QList<int> none;
    try {
        kMarker.Exec({{QStringLiteral("Format"), format},
                      {QStringLiteral("Filnavn"), names.join(QLatin1Char(';'))},
                      {QStringLiteral("Ordre"), QVariant::fromValue(mark ? invoices : none)},
                      {QStringLiteral("Kunder"), QVariant::fromValue(mark ? customers : none)},
                      {QStringLiteral("Bilag"), QVariant::fromValue(mark ? headers : none)}},
                     FConnection);
    } catch (const Exception&) {
        if (mark)
            FMelding(failure.isEmpty() ? QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke importere %1 i %2")
                                             .arg(shownName, system)
                                       : failure,
                     TMsgDlgType::mtConfirmation);
        throw;
    }
    if (mark && FValg.NyeInnbetalinger && !paymentBatches.isEmpty()) {
        Ask(QStringLiteral("Vil du oppdatere status på innbetalinger til: Overført til regnskap ?"),
            QStringLiteral("Oppdatering avbrutt. Filen %1 må ikke importeres i VismaBusiness").arg(shownName));
        try {
            kMarkerInnbetalinger.Value({{QStringLiteral("Ids"), QVariant::fromValue(paymentBatches)}}, FConnection);
        } catch (const Exception&) {
            FMelding(QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke importere %1 i %2").arg(shownName, system),
                     TMsgDlgType::mtConfirmation);
            throw;
        }
    }
    for (auto& f : files)
        f->PutInPlace();
    result.Filer = names;
    result.Antall = count;
    result.Merket = mark;
    return result;
}

void TRegnskapOverforing::MarkPayments(std::vector<std::unique_ptr<TRegnskapsfil>>& files, const QString& format,
                                       const QList<int>& batches, const QString& refusal, const QString& failure)
{
    for (auto& f : files)
        f->Write();
    QStringList names;
    for (auto& f : files)
        names << f->FileName();
    const bool mark = FValg.NyeInnbetalinger && !batches.isEmpty();
    if (mark)
        Ask(QStringLiteral("Vil du oppdatere status på innbetalinger til: Overført til regnskap ?"), refusal);
    try {
        kMarker.Exec({{QStringLiteral("Format"), format},
                      {QStringLiteral("Filnavn"), names.join(QLatin1Char(';'))},
                      {QStringLiteral("Ordre"), QVariant::fromValue(QList<int>())},
                      {QStringLiteral("Kunder"), QVariant::fromValue(QList<int>())},
                      {QStringLiteral("Bilag"), QVariant::fromValue(QList<int>())}},
                     FConnection);
        if (mark)
            kMarkerInnbetalinger.Value({{QStringLiteral("Ids"), QVariant::fromValue(batches)}}, FConnection);
    } catch (const Exception&) {
        if (mark)
            FMelding(failure, TMsgDlgType::mtConfirmation);
        throw;
    }
    for (auto& f : files)
        f->PutInPlace();
}

TOverforingResultat TRegnskapOverforing::VismaBusiness(const QString& fileName)
{
    const QString shown = QFileInfo(fileName).fileName();
    const bool po = FValg.VBFilFormat == 2;
    std::vector<std::unique_ptr<TRegnskapsfil>> files;
    QList<int> invoices, customers, headers;
    int count = 0;
    TScopedTransaction tx(FConnection);
    const QList<int> ids = SelectInvoices();
    TVismaBusiness writer;
    writer.Decimal = FValg.Desimaltegn;
    writer.Tamsel = FInn.Installasjon.compare(QStringLiteral("Tamsel"), Qt::CaseInsensitive) == 0;
    writer.Message = [this](const QString& m) { FMelding(m, TMsgDlgType::mtConfirmation); };
    auto bad = [&writer] { writer.Message(kVbAvdelingMelding); };
    if (FValg.VBTilpasset) {
        // The database makes the postings; every open voucher is written.
        count = ids.isEmpty() ? 0 : kLagKontering.Value({{QStringLiteral("Ids"), QVariant::fromValue(ids)}}, FConnection).toInt();
        const QList<TBilagslinje> rows = OpenVouchers(headers);
        files.push_back(std::make_unique<TRegnskapsfil>(fileName));
        QStringList lines = CustomerSection(customers);
        if (rows.isEmpty() && count > 0)
            throw Exception(QStringLiteral("Det er ingen transaksjoner å overføre til Visma Business."));
        if (!rows.isEmpty())
            writer.CreateFakturaBatch(lines, rows);
        files.back()->Append(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        invoices = ids;
        TOverforingResultat r = Finish(files, QStringLiteral("Visma Business"), shown, invoices, customers, headers, count,
                                       QStringLiteral("Visma Business"), true);
        CommitOrWithdraw(tx, files);
        if (count != 0)
            FMelding(QStringLiteral("%1 transaksjoner er eksportert. Importer %2 i Visma Business").arg(count).arg(shown),
                     TMsgDlgType::mtConfirmation);
        else
            FMelding(QStringLiteral("Ingen transaksjoner i uttvalget ditt!"), TMsgDlgType::mtConfirmation);
        return r;
    }

    const QList<TFaktura> list = ReadInvoices(ids, !FValg.VBAlleEiereISammeFil);
    const TInnbetalinger payments = FValg.InnbetalingerVist ? VbPayments(po) : TInnbetalinger();
    if (list.isEmpty())
        FMelding(QStringLiteral("Utvalget inneholder ingen fakturaer."), TMsgDlgType::mtInformation);
    const QStringList customerLines = list.isEmpty() ? QStringList() : CustomerSection(customers, payments.Betalere);
    QStringList lines;
    TRegnskapsfil* current = nullptr;
    auto close = [&] {
        if (!current)
            return;
        if (FValg.VBAvdNr && !po)
            lines << kVbFirmEnd.arg(FValg.VBAvdNrTekst);
        current->Append(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        lines.clear();
    };
    int owner = 0;
    for (const TFaktura& f : list) {
        if (!current || (!FValg.VBAlleEiereISammeFil && f.I("or_eier_ik_ku_id") != owner)) {
            close();
            owner = f.I("or_eier_ik_ku_id");
            const QString name = FValg.VBAlleEiereISammeFil ? fileName : OwnerFileName(fileName, owner);
            files.push_back(std::make_unique<TRegnskapsfil>(name));
            current = files.back().get();
            if (FValg.VBKunderTilEgenFil) {
                files.push_back(std::make_unique<TRegnskapsfil>(CustomerFileName(name)));
                files.back()->Append(customerLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
            } else {
                lines << customerLines;
            }
            if (po) {
                lines << kVbVoPowerOffice;
            } else {
                if (FValg.VBAvdNr)
                    lines << kVbFirmBegin.arg(FValg.VBAvdNrTekst);
                lines << kVbBatchFaktura
                      << VbValueLine({QStringLiteral("Fakturajournal Ostrel"), Date(f.D("or_fakturadato")), QStringLiteral("12")})
                      << kVbVoFaktura;
            }
        }
        if (Progress)
            Progress(count, int(list.size()),
                     QStringLiteral("Overfører faktura %1 til %2").arg(f.S("or_fakturanummer"), f.S("ku_navn")));
        Postings(f, false);
        TCurrency total;
        for (const TKontoTotalItem& t : FTotal.Items())
            if (t.KontoType == TKontoType::ktSalg)
                total += t.Belop;
        const bool kredit = total < TCurrency();
        const QString nr = f.S("or_fakturanummer");
        const QString voTp = kredit ? QStringLiteral("12") : QStringLiteral("11");
        const QString txt = kredit ? QStringLiteral("Utgående kreditnota") : QStringLiteral("Utgående faktura");
        const QString zod = Zod(f);
        const QString avd = VbDepartment(f.V("ik_avdelingsnummer"), false, bad);
        const QString due = Date(f.D("or_forfallsdato"));
        auto line = [&](const QStringList& side, bool credit, TCurrency am, const QString& r1, const QString& r2,
                        const QString& text, const QString& cid, const QString& agRef) {
            const QStringList empty{QString(), QString(), QString(), QString()};
            const QString a = VbAmount(am, FValg.Desimaltegn);
            QStringList v{nr, Date(f.D("or_fakturadato"))};
            if (!po)
                v << Date(f.D("or_fakturadato"));
            v << voTp << text << (credit ? empty : side) << (credit ? side : empty) << a << a << nr << due << QString();
            if (po)
                v << r2 << r1 << QStringLiteral("47") << cid << QStringLiteral("1");
            else
                v << r1 << r2 << QString() << QStringLiteral("47") << QStringLiteral("1") << f.S("or_ku_id") << cid << agRef;
            lines << VbValueLine(v);
        };
        const int type = f.I("ku_type");
        if (type != 0 && total != TCurrency())
            line({QStringLiteral("1"), f.S("or_ku_id"), QStringLiteral("0"), QStringLiteral("0")}, kredit, total, avd,
                 f.S("pkt_kode"), txt, zod, f.S("kreditert_fakturanummer"));
        for (const TKontoTotalItem& t : FTotal.Items())
            if (t.KontoType == TKontoType::ktSalg && t.Belop != TCurrency())
                line({QStringLiteral("3"), t.Konto, t.MvaKode == QLatin1String("4") ? QStringLiteral("2") : QStringLiteral("1"),
                      t.MvaKode},
                     t.Belop > TCurrency(), t.Belop, avd, t.Prosjekt, txt, zod, QString());
        for (const TKontoTotalItem& t : FTotal.Items())
            if (t.KontoType == TKontoType::ktVarekost && t.Belop != TCurrency() && t.Konto != QLatin1String("0"))
                line({QStringLiteral("3"), t.Konto, QString(), t.MvaKode}, t.Belop > TCurrency(), t.Belop,
                     VbDepartment(t.Avdeling, false, bad), t.Prosjekt, type == 0 ? QStringLiteral("Vareflytting") : txt, zod,
                     QString());
        invoices << f.I("or_id");
        ++count;
    }
    if (FValg.InnbetalingerVist && payments.Lines.isEmpty())
        FMelding(QStringLiteral("Utvalget inneholder ingen innbetalinger"), TMsgDlgType::mtInformation);
    if (!payments.Lines.isEmpty()) {
        // The payments follow the last invoice; alone, they open the file with the voucher
        // section, so that it can be imported.
        if (!current) {
            files.push_back(std::make_unique<TRegnskapsfil>(fileName));
            current = files.back().get();
            if (FValg.VBAvdNr && !po)
                lines << kVbFirmBegin.arg(FValg.VBAvdNrTekst);
            lines << (po ? kVbVoPowerOffice : kVbVoFaktura);
        }
        lines << payments.Lines;
        count += payments.Antall;
    }
    close();
    if (count == 0) {
        FMelding(QStringLiteral("Ingen transaksjoner i utvalget ditt!"), TMsgDlgType::mtConfirmation);
        return {};
    }
    TOverforingResultat r = Finish(files, po ? QStringLiteral("PowerOffice") : QStringLiteral("Visma Business"), shown, invoices,
                                   customers, headers, count, QStringLiteral("Visma Business"), false, payments.Bunter);
    CommitOrWithdraw(tx, files);
    FMelding(QStringLiteral("%1 transaksjoner er eksportert. Importer %2 i Visma Business").arg(count).arg(shown),
             TMsgDlgType::mtConfirmation);
    return r;
}

QList<TBilagslinje> TRegnskapOverforing::OpenVouchers(QList<int>& headers)
{
    auto q = kBilag.Open({}, FConnection);
    const QList<TBilagslinje> rows = Bilagslinjer(*q);
    for (const TBilagslinje& r : rows)
        if (!headers.contains(r.BihId))
            headers << r.BihId;
    return rows;
}


namespace {

// A line of 49 fields; fields 1, 3 to 7 and 49 are the same in every line.
QString XlLine(const QHash<int, QString>& fields, int batch, const QDate& period, const QString& date)
{
    QStringList f(49);
    f[0] = QStringLiteral("x");
    f[2] = QStringLiteral("AR");
    f[3] = QString::number(batch);
    f[4] = QString::number(period.year());
    f[5] = QString::number(period.month());
    f[6] = date;
    f[48] = QStringLiteral("x");
    for (auto it = fields.begin(); it != fields.end(); ++it)
        f[it.key() - 1] = it.value();
    return f.join(QLatin1Char(';'));
}

QString Name(const QString& text)
{
    return ReplaceCharWith(text, QLatin1Char('\''), QStringLiteral("`"));
}

// Fields 29 to 32: the customer's postal address, or the company's "c/o" when the customer has
// none (postcode "0000").
void XlPostAddress(QHash<int, QString>& f, const QString& adr1, const QString& adr2, const QString& po, const QString& poNavn,
                   const QString& firma, const QString& firmaPo, const QString& firmaSted)
{
    if (po.trimmed() != QLatin1String("0000")) {
        f.insert(29, Name(adr1));
        f.insert(30, Name(adr2));
        f.insert(31, po);
        f.insert(32, poNavn);
    } else {
        f.insert(29, QStringLiteral("Ingen Postadresse oppgitt"));
        f.insert(30, QStringLiteral("c/o ") + firma);
        f.insert(31, firmaPo);
        f.insert(32, firmaSted);
    }
}

} // namespace

TOverforingResultat TRegnskapOverforing::Xledger(const QString& fileName)
{
    const QString shown = QFileInfo(fileName).fileName();
    const bool qj = FInn.Installasjon.toUpper().startsWith(QStringLiteral("QJ"));
    TScopedTransaction tx(FConnection);
    const QList<int> ids = SelectInvoices();
    if (FValg.XLTilpasset)
        return XledgerCustom(fileName, ids, qj, tx);
    const QList<TFaktura> list = ReadInvoices(ids, true);
    std::vector<std::unique_ptr<TRegnskapsfil>> files;
    QList<int> invoices;
    if (list.isEmpty()) {
        FMelding(QStringLiteral("Kan ikke overføre fakturaer og vareforbruk. Det er ingen poster i utvalget"),
                 TMsgDlgType::mtConfirmation);
        FMelding(QStringLiteral("Ingen transaksjoner i utvalget ditt!"), TMsgDlgType::mtConfirmation);
        return {};
    }
    const int batch = NextId("XLedger_Buntnummer");
    const QDate period = (FValg.Nye ? FValg.Til : QDateTime::currentDateTime()).date();
    files.push_back(std::make_unique<TRegnskapsfil>(fileName));
    QString text;
    for (int i = 0; i < list.size(); ++i) {
        const TFaktura& f = list.at(i);
        if (Progress)
            Progress(i, int(list.size()),
                     QStringLiteral("Overfører faktura %1 til %2").arg(f.S("or_fakturanummer"), f.S("ku_navn")));
        Postings(f, true);
        TCurrency t;
        for (const TKontoTotalItem& item : FTotal.Items())
            if (item.KontoType == TKontoType::ktSalg)
                t -= item.Belop;
        const QString ref = qj ? f.S("or_fakturanummer") : f.S("or_id");
        const QString kind = t < TCurrency() ? QStringLiteral(" Utgående kreditnota") : QStringLiteral(" Utgående Faktura");
        const QString fdato = Date(f.D("or_fakturadato"));
        const QString forfall = f.V("or_forfallsdato").isNull() ? fdato : Date(f.D("or_forfallsdato"));
        const int type = f.I("ku_type");
        const bool valuta = !f.S("or_vu_id").isEmpty() && f.S("or_vu_id").compare(FValg.HovedVuId, Qt::CaseInsensitive) != 0;
        QHash<int, QString> c;
        if (type == 1 || (type != 0 && FValg.ReskontroPrPostordre)) {
            const QString debitor = f.V("ku_debitorkonto").isNull()
                                        ? QString::number(AccountNo(QStringLiteral("ku_type_%1_debitor").arg(type), true))
                                        : f.S("ku_debitorkonto");
            QString tekst = ref + kind;
            if (!f.S("or_deresref").trimmed().isEmpty())
                tekst += QLatin1Char(' ') + f.S("or_deresref").trimmed();
            c = {{7, fdato}, {8, debitor}, {13, f.S("ku_id")}, {14, Name(f.S("ku_navn"))}, {15, fdato},
                 {16, f.S("or_fakturanummer")}, {17, Zod(f)}, {18, forfall}, {21, tekst}, {25, AmountText(t)},
                 {26, qj ? QStringLiteral("1") : QString()}, {27, QString::number(type + 10)},
                 {28, FValg.XLIkkeForetaksnr ? QString() : f.S("ku_orgnr")}, {34, f.S("la_navn")},
                 {35, Name(f.S("ku_adresse1"))}, {36, Name(f.S("ku_adresse2"))}, {37, f.S("ku_po_id")}, {38, f.S("po_navn")},
                 {40, f.S("la_navn")}, {41, f.S("ku_telefon")},
                 {42, (f.V("ku_epost_faktura").isNull() ? f.S("ku_epost") : f.S("ku_epost_faktura")).replace(QLatin1Char(';'), QLatin1Char(' '))}};
            XlPostAddress(c, f.S("ku_adresse1"), f.S("ku_adresse2"), f.S("ku_po_id"), f.S("po_navn"), FInn.Firmanavn,
                          FInn.Postnummer, FInn.Poststed);
        } else if (type == 2) {
            int konto = AccountNo(QStringLiteral("or_bb_id_%1").arg(f.S("or_bb_id")), false);
            if (konto == 0)
                konto = AccountNo(QStringLiteral("ku_type_%1_debitor").arg(type), true);
            c = {{7, fdato}, {8, QString::number(konto)}, {13, f.S("or_ku_id")}, {14, Name(f.S("ku_navn"))}, {15, fdato},
                 {16, f.S("or_fakturanummer")}, {17, f.S("or_zod")}, {18, forfall}, {21, ref + QLatin1Char(' ') + f.S("ku_navn")},
                 {25, AmountText(t)}};
        }
        if (!c.isEmpty() && valuta) {
            c.insert(23, f.S("or_vu_id"));
            c.insert(24, AmountText(TCurrency::FromVariant(f.V("sumlevertinklmvavaluta"))));
        }
        if (!c.isEmpty())
            text += XlLine(c, batch, period, fdato);
        const QString code = QString::number(type == 1 ? 200 : type == 2 ? 100 : 300);
        for (TKontoType kindOf : {TKontoType::ktSalg, TKontoType::ktVarekost})
            for (const TKontoTotalItem& item : FTotal.Items())
                if (item.KontoType == kindOf && item.Belop != TCurrency())
                    text += QLatin1Char('\n')
                            + XlLine({{7, fdato}, {8, item.Konto}, {10, code}, {14, Name(f.S("ku_navn"))}, {15, fdato},
                                      {16, f.S("or_fakturanummer")}, {18, forfall}, {21, ref + kind}, {22, item.MvaKode},
                                      {25, AmountText(item.Belop)}, {27, QString::number(type + 10)}},
                                     batch, period, fdato);
        if (i + 1 < list.size())
            text += QLatin1Char('\n');
        invoices << f.I("or_id");
    }
    files.back()->Append(text);
    TOverforingResultat r = Finish(files, QStringLiteral("Xledger"), shown, invoices, {}, {}, int(invoices.size()),
                                   QStringLiteral("Xledger"), false);
    CommitOrWithdraw(tx, files);
    FMelding(QStringLiteral("%1 transaksjoner er eksportert. Importer %2 i Xledger").arg(invoices.size()).arg(shown),
             TMsgDlgType::mtConfirmation);
    return r;
}


TOverforingResultat TRegnskapOverforing::XledgerCustom(const QString& fileName, const QList<int>& ids, bool qj,
                                                       TScopedTransaction& tx)
{
    const QString shown = QFileInfo(fileName).fileName();
    const int count =
        ids.isEmpty() ? 0 : kLagKontering.Value({{QStringLiteral("Ids"), QVariant::fromValue(ids)}}, FConnection).toInt();
    std::vector<std::unique_ptr<TRegnskapsfil>> files;
    files.push_back(std::make_unique<TRegnskapsfil>(fileName));
    QList<int> headers;
    QStringList lines;
    auto q = kBilag.Open({}, FConnection);
    const int batch = q->IsEmpty() ? 0 : NextId("XLedger_Buntnummer");
    for (q->First(); !q->Eof(); q->Next()) {
        auto s = [&q](const char* n) { return q->FieldByName(QString::fromLatin1(n))->AsString(); };
        auto v = [&q](const char* n) { return q->FieldByName(QString::fromLatin1(n))->Value(); };
        const int bih = v("Bil_Bih_ID").toInt();
        if (!headers.contains(bih))
            headers << bih;
        const QDateTime ins = v("Bih_InsDato").toDateTime();
        const QString fdato = v("FakturaDato").isNull() ? Date(v("Bil_RegDato").toDateTime()) : Date(v("FakturaDato").toDateTime());
        QHash<int, QString> f{{8, s("Bil_Konto")}, {10, s("Bil_Avd")}, {13, s("Bil_SubKonto")}, {14, Name(s("Ku_Navn"))},
                              {15, v("FakturaDato").isNull() ? QString() : Date(v("FakturaDato").toDateTime())},
                              {16, s("Bil_Fakturanummer")}, {17, s("Bil_ZOD")},
                              {18, v("Bil_Forfallsdato").isNull() ? QString() : Date(v("Bil_Forfallsdato").toDateTime())},
                              {21, s("Bil_Tekst")}, {22, s("Bil_Avgiftskode")}, {23, s("Bil_Vu_Id")},
                              {24, v("Bil_BelopValuta").isNull() ? QString() : AmountText(TCurrency::FromVariant(v("Bil_BelopValuta")))},
                              {25, AmountText(TCurrency::FromVariant(v("Bil_Belop")))}, {26, qj ? QStringLiteral("1") : QString()},
                              {28, FValg.XLIkkeForetaksnr ? QString() : s("OrgNr")}, {34, s("La_Navn")},
                              {35, Name(s("Ku_Adresse1"))}, {36, Name(s("Ku_Adresse2"))}, {37, s("Po_ID")}, {38, s("Po_Navn")},
                              {40, s("La_Navn")}, {41, FValg.XLIkkeTelefon ? QString() : s("Ku_Telefon")},
                              {42, (v("Ku_Epost_Faktura").isNull() ? s("Ku_Epost") : s("Ku_Epost_Faktura")).replace(QLatin1Char(';'), QLatin1Char(' '))},
                              {45, s("SluttKundeLa_Id").trimmed()}};
        XlPostAddress(f, s("Ku_Adresse1"), s("Ku_Adresse2"), s("Po_ID"), s("Po_Navn"), FInn.Firmanavn, FInn.Postnummer,
                      FInn.Poststed);
        lines << XlLine(f, batch, ins.date(), fdato);
    }
    files.back()->Append(lines.join(QLatin1Char('\n')));
    TOverforingResultat r = Finish(files, QStringLiteral("Xledger"), shown, ids, {}, headers, count, QStringLiteral("Xledger"), true);
    CommitOrWithdraw(tx, files);
    if (count != 0)
        FMelding(QStringLiteral("%1 transaksjoner er eksportert. Importer %2 i Xledger").arg(count).arg(shown),
                 TMsgDlgType::mtConfirmation);
    else
        FMelding(QStringLiteral("Ingen transaksjoner i uttvalget ditt!"), TMsgDlgType::mtConfirmation);
    return r;
}

} // namespace ostrel::accounting
