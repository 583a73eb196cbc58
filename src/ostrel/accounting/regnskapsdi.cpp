// The transfer to DI-Regnskap from the accounting dialog: the invoices with the customers,
// then the incoming payments, each part one transaction of its own: the new items locked,
// the files per owner department written under temporary names, recorded and marked, then
// committed and put in place.
#include "diregnskap.h"
#include "regnskapsfaktura.h"
#include "regnskapsfil.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <algorithm>

namespace ostrel::accounting {

namespace {

// TilFranchise is true when the order goes to an internal customer whose Ik_Properties has bit 1
// set; the left join keeps orders without one, for which it is false. IsFranchise asks the same
// bit of the internal customer that shares its number with the order's own customer. A null
// Ik_Properties counts as 0, so both columns give a plain true or false.
const TStatement kDIFaktura{{.Name = "TilRegnskap.DIFaktura", .SQL = R"(
select o.Or_ID, o.Or_Til_Ik_Ku_ID is not null and coalesce(til.Ik_Properties, 0) & 1 = 1 as TilFranchise,
       exists (select 1 from Internkunde f where f.Ik_Ku_ID = o.Or_Ku_ID and coalesce(f.Ik_Properties, 0) & 1 = 1) as IsFranchise
  from Ordre o
  left join Internkunde til on til.Ik_Ku_ID = o.Or_Til_Ik_Ku_ID
 where o.Or_ID = any(:Ids))",
                             .Params = {{"Ids", TParamType::IntegerArray}}}};
// Lines with an amount of zero or null are left out here, so a payment with only such lines never
// reaches the file or the marking. The rows come grouped by owner department, then by payment and
// line.
const TStatement kDIInnbetalinger{{.Name = "TilRegnskap.DIInnbetalinger", .SQL = R"(
select p.*, b.Ib_Eier_Ik_Ku_ID
  from dbo.RegnskapInnbetalinger(:Nye, null, :Fra, :TilNr, :Nye) p
  join Innbetaling b on b.Ib_Id = p.ib_id
 where coalesce(p.il_belop, 0) <> 0
 order by b.Ib_Eier_Ik_Ku_ID, p.ib_id, p.il_id)",
                                   .Params = {{"Nye", TParamType::Boolean}, {"Fra", TParamType::Integer},
                                              {"TilNr", TParamType::Integer}}}};

// The names as one text: a name with a space or a comma in double quotes.
QString NameList(const QStringList& names)
{
    // The quotes keep the commas between names distinct from commas within one: "a b.txt" and
    // "c.txt" give "a b.txt",c.txt.
    QStringList shown;
    for (const QString& n : names)
        shown << (n.contains(QLatin1Char(' ')) || n.contains(QLatin1Char(',')) ? QLatin1Char('"') + n + QLatin1Char('"') : n);
    return shown.join(QLatin1Char(','));
}

} // namespace

// Runs the two parts in turn and asks fileFor for a name in each, first with "Kunder", then with
// "Innbetalinger". No name ends the whole run at that point, so declining the first also skips the
// payments. An Exception while the invoices are finished is shown and the payments go on; one
// raised earlier, such as for a missing VAT code, leaves the method before the payments are read.
TOverforingResultat TRegnskapOverforing::DIRegnskap(const std::function<std::optional<QString>(const QString&)>& fileFor)
{
    TOverforingResultat result;
    // Each part gets a new writer, since the writer gathers its files and names as it works and
    // the payments must not carry the invoices' files along. The callbacks hold this, so a writer
    // must not outlive the transfer object.
    auto writer = [this] {
        auto w = std::make_unique<TDIRegnskap>();
        w->CustomerNoPrefix = FValg.DIKundenrPrefix;
        w->DoNotUseDeptAndProject = FValg.DIIkkeAvdOgProsjekt;
        w->ReceivablesPerMailOrderCustomer = FValg.ReskontroPrPostordre;
        w->NewPaymentBatchPerMonth = FValg.DINyInnbetBuntPrMnd;
        w->NextId = [this](const char* name) { return NextId(name); };
        w->AccountPlan = [this](const QString& key) { return AccountText(key); };
        // The lookup reports an unknown rate as the text NOT_FOUND; it becomes an empty code here
        // so that the word cannot end up in the file as a VAT code.
        w->GetTaxCode = [this](TCurrency rate) {
            const QString code = VatExportIdByRate(FMvakoder, rate);
            return code == QLatin1String("NOT_FOUND") ? QString() : code;
        };
        // A negative department number means none is chosen and gives "98"; 0 is a real value and
        // gives "0".
        w->GetMailOrderDepartmentNo = [this] {
            return FValg.MailOrderDepartmentNo < 0 ? QStringLiteral("98") : QString::number(FValg.MailOrderDepartmentNo);
        };
        w->Status = [this](const QString& text) {
            if (Progress)
                Progress(0, 0, text);
        };
        return w;
    };
    // Copies the writer's texts into files that can be written under a temporary name. They are
    // ISO-8859-1, so a character outside it becomes "?". Call it only after the batch is created,
    // as it copies what the writer holds at that moment.
    auto filesOf = [](TDIRegnskap& w) {
        std::vector<std::unique_ptr<TRegnskapsfil>> files;
        for (auto& f : w.Files) {
            files.push_back(std::make_unique<TRegnskapsfil>(f->FileName, true));
            files.back()->Append(f->Text());
        }
        return files;
    };
    {
        // The enclosing block ends this transaction before the payments open their own on the same
        // connection.
        TScopedTransaction tx(FConnection);
        QList<int> ids;
        QList<TDIFaktura> invoices;
        const QList<TFaktura> selected = ReadInvoices(SelectInvoices(), true);
        // What the DI file needs beyond the invoice, of all of them at once.
        struct TExtra {
            bool TilFranchise = false, IsFranchise = false;
        };
        QHash<int, TExtra> extras;
        {
            QList<int> all;
            for (const TFaktura& f : selected)
                all << f.I("or_id");
            auto q = kDIFaktura.Open({{QStringLiteral("Ids"), QVariant::fromValue(all)}}, FConnection);
            for (q->First(); !q->Eof(); q->Next())
                extras.insert(q->FieldByName(QStringLiteral("Or_ID"))->AsInteger(),
                              {q->FieldByName(QStringLiteral("TilFranchise"))->AsBoolean(),
                               q->FieldByName(QStringLiteral("IsFranchise"))->AsBoolean()});
        }
        for (const TFaktura& f : selected) {
            // An order that the query did not return gets the defaults, both false, and is
            // exported as an ordinary invoice.
            const TExtra extra = extras.value(f.I("or_id"));
            if (extra.TilFranchise)
                continue;
            // The id is taken only after the franchise check, so an invoice to a franchise
            // department is neither in the file nor among the ids handed to Finish.
            ids << f.I("or_id");
            TDIFaktura d;
            d.EierIkKuId = f.I("or_eier_ik_ku_id");
            d.Fakturanummer = f.V("or_fakturanummer").toLongLong();
            d.Fakturadato = f.D("or_fakturadato");
            d.Forfallsdato = f.D("or_forfallsdato");
            d.KuId = f.V("or_ku_id").toLongLong();
            d.KuType = f.I("ku_type");
            // The total already includes the postage, which also goes along on its own in Porto;
            // the two must not be added.
            d.SumLevertInklMva = f.Total();
            d.SumPliktig = f.C("sum_pliktig");
            d.SumFritt = f.C("sum_fritt");
            d.MvaSats = f.C("or_mvasats");
            d.MvaBeregnes = f.I("or_mvaberegnes") == 1;
            d.Porto = f.C("porto");
            d.IsFranchise = extra.IsFranchise;
            d.Avdelingsnummer = f.V("ik_avdelingsnummer");
            d.TilAvdelingsnummer = f.V("tilavdelingsnummer");
            d.EierAvdelingsnummer = f.V("eieravdelingsnummer");
            // The sales per VAT rate (and per article group's account with "Poster pr.
            // varegruppe"), with VAT as the invoice billed each line.
            for (const TFaktura::TLinje& l : f.Linjer) {
                // An invoice to a customer of type 0 still goes to the writer, but without
                // details, and its lines are never asked for a VAT code.
                if (d.KuType == 0)
                    break;
                const bool pliktig = l.MvaSats != TCurrency();
                const QString konto = pliktig ? l.SalgPliktig : l.SalgFritt;
                // The account stays null unless postings per article group are chosen and the line
                // has one. Null accounts compare equal, so without that choice the lines are split
                // by rate and code alone.
                const QVariant k = !FValg.PosterPrVaregruppe || konto.isEmpty() ? QVariant() : QVariant(konto);
                const QString mva = f.Kode(l);
                // Lines with the same account, rate and code share one detail. Two lines of 125.00
                // and 250.00 at 25 % give one detail with SumPliktig 375.00, while a line at 0 %
                // gets its own with SumFritt.
                auto it = std::find_if(d.Detaljer.begin(), d.Detaljer.end(), [&](const TDIFaktura::TDetalj& x) {
                    return x.Konto == k && x.MvaSats == l.MvaSats && x.MvaId == mva;
                });
                if (it == d.Detaljer.end())
                    it = d.Detaljer.insert(d.Detaljer.end(), TDIFaktura::TDetalj{k, l.MvaSats, {}, {}, mva});
                (pliktig ? it->SumPliktig : it->SumFritt) += l.LinjesumInklMva;
            }
            invoices << d;
        }
        if (invoices.isEmpty()) {
            FMelding(QStringLiteral("Det er ingen fakturaer å eksportere"), TMsgDlgType::mtConfirmation);
        } else {
            auto w = writer();
            QList<int> customers;
            QList<TDIKunde> kunder;
            // With KundeEksport 2 the callback is never run, so both lists stay empty and
            // AddCustomer is skipped.
            ForEachCustomer(
                [&kunder](const TDataSet& q) {
                    auto t = [&q](const char* n) { return q.FieldByName(QString::fromLatin1(n))->AsString(); };
                    kunder << TDIKunde{q.FieldByName(QStringLiteral("Ku_ID"))->AsInteger(), t("Ku_Navn"), t("Ku_Po_ID"),
                                       t("Ku_Adresse1"), t("Ku_Adresse2"), t("Po_Navn"), t("Ku_Telefon")};
                },
                customers);
            if (!kunder.isEmpty())
                w->AddCustomer(kunder);
            w->IncludeCustomers = FValg.KundeEksport != 2;
            const std::optional<QString> name = fileFor(QStringLiteral("Kunder"));
            if (!name)
                return result;
            // The name must be set before the batch is created, and the texts and FileNames are
            // read only afterwards.
            w->FileName = *name;
            w->CreateBatchFromOstrelDataset(invoices);
            auto files = filesOf(*w);
            const QString names = NameList(w->FileNames);
            try {
                // The result is held in r and handed to result only after the commit, so a part
                // that fails before it reports no transferred invoices.
                const TOverforingResultat r =
                    Finish(files, QStringLiteral("DI-Regnskap"), names, ids, customers, {}, int(ids.size()),
                           QStringLiteral("DI-Regnskap"), true, {},
                           QStringLiteral("Oppdatering avbrutt. Filen(e) %1 må ikke importeres i DI-Regnskap").arg(names),
                           QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke importere %1 i DI-Regnskap").arg(names));
                CommitThenPutInPlace(tx, files);
                result = r;
                FMelding(QStringLiteral("Filen(e) %1 er opprettet og klar for import i DI-Regnskap").arg(names),
                         TMsgDlgType::mtConfirmation);
            } catch (const Exception& e) {
                // The payments still go; this part leaves nothing marked and no file.
                FMelding(e.Message(), TMsgDlgType::mtConfirmation);
            }
        }
    }

    // From here on the invoices' outcome is settled: what happens to the payments cannot undo it,
    // and every return below still gives the invoices' result.
    TScopedTransaction tx(FConnection);
    auto q = kDIInnbetalinger.Open({{QStringLiteral("Nye"), FValg.NyeInnbetalinger},
                                    {QStringLiteral("Fra"), FValg.FraBuntnr},
                                    {QStringLiteral("TilNr"), FValg.TilBuntnr}},
                                   FConnection);
    if (q->IsEmpty()) {
        FMelding(QStringLiteral("Det er ingen inn betalinger å eksportere"), TMsgDlgType::mtConfirmation);
        tx.Commit();
        return result;
    }
    QList<TDIInnbetaling> payments;
    QList<int> batches;
    for (q->First(); !q->Eof(); q->Next()) {
        auto v = [&q](const char* n) { return q->FieldByName(QString::fromLatin1(n))->Value(); };
        TDIInnbetaling p;
        p.IbId = v("ib_id").toInt();
        p.EierIkKuId = v("Ib_Eier_Ik_Ku_ID").toInt();
        p.IlId = v("il_id").toInt();
        p.Dato = v("il_dato").toDateTime();
        p.Belop = TCurrency::FromVariant(v("il_belop"));
        p.Avskrives = TCurrency::FromVariant(v("avskrives"));
        p.Navn = v("il_navn").toString();
        p.KuFaId = v("il_kufa_id");
        p.IbkKontonr = v("ibk_kontonr");
        p.ReKuId = v("re_ku_id").toLongLong();
        p.KuType = v("ku_type").toInt();
        payments << p;
        // A payment has one row per line but is marked once: rows of payments 7, 7 and 9 give the
        // batches 7 and 9.
        if (!batches.contains(p.IbId))
            batches << p.IbId;
    }
    const std::optional<QString> name = fileFor(QStringLiteral("Innbetalinger"));
    if (!name)
        return result;
    auto w = writer();
    w->FileName = *name;
    w->CreatePaymentBatchFromOstrelDataset(payments);
    auto files = filesOf(*w);
    const QString names = NameList(w->FileNames);
    try {
        MarkPayments(files, batches,
                     QStringLiteral("Oppdatering avbrutt. Filen(e) %1 i må ikke importeres i DI-Regnskap").arg(names),
                     QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke importere %1 i DI-Regnskap").arg(names));
        CommitThenPutInPlace(tx, files);
    } catch (const Exception& e) {
        FMelding(e.Message(), TMsgDlgType::mtError);
        return result;
    }
    FMelding(QStringLiteral("Filen(e) %1 er opprettet og klar for import i DI-Regnskap.").arg(names), TMsgDlgType::mtConfirmation);
    // The names are added to those of the invoice part, and only once the payment files are in
    // place.
    result.Filer << w->FileNames;
    return result;
}

} // namespace ostrel::accounting
