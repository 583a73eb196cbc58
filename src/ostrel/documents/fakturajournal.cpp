/*
 * Prints a journal of invoices and, once the user has approved the printout, marks those invoices
 * in the database. PrintFakturajournal checks the choice and asks first; Prepare then fills the
 * data sets and renders each with its own layout into one document. An ordinary journal has the
 * invoice list followed by VAT and article group sections, while a period run (Utvalg) prints
 * invoices already journalled and marks nothing. The list's data set must stay open after Prepare,
 * because the ids to mark are read from it.
 */
#include "fakturajournal.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/sqlarray.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportstore.h"

#include <QCoreApplication>

using namespace ostrel::documents;
using ostrel::report::TReportDocument;
using ostrel::report::TReportEngine;

namespace {

// The customers' types of the boxes (an empty array takes every type).
#define TYPES "(cardinality(cast(:Typer as integer[])) = 0 or til.Ku_Type = any(cast(:Typer as integer[])))"
// The customer is an inner join because TYPES tests til.Ku_Type. The owner joins are left joins,
// so an invoice without a matching owner still comes along. A query using this macro must name the
// order table o.
#define OWNER_JOINS                                                                                  \
    "join Kunde til on til.Ku_ID = o.Or_Ku_ID\n"                                                     \
    "left join Kunde eier on eier.Ku_ID = o.Or_Eier_Ik_Ku_ID\n"                                      \
    "left join Internkunde eierik on eierik.Ik_Ku_ID = o.Or_Eier_Ik_Ku_ID\n"

// The journal list and the period list: one row per invoice, warehouse of origin first.
#define JOURNAL_LIST(condition)                                                                                     \
    "select lagerik.Ik_Avdelingsnummer, o.Or_ID, o.Or_Eier_Ik_Ku_ID, o.Or_MvaSats, o.Or_Fakturanummer,\n"            \
    "  o.Or_Fakturadato, o.Or_Forfallsdato, coalesce(lagerik.Ik_Butikknavn, lager.Ku_Adresse1) as Ku_Adresse1,\n"    \
    "  o.Or_Fra_Ik_Ku_Id as FraKundeId, o.Or_Ku_ID as TilKundeId, lager.Ku_Navn as FraKundeNavn,\n"                  \
    "  til.Ku_Navn as TilKundeNavn, til.Ku_Adresse1 as TilKundeAdresse1, til.Ku_Type as TilKundeKundetype,\n"         \
    "  tilik.Ik_Avdelingsnummer as TilAvdeling, coalesce(s.SumMva, 0) as SumMva, coalesce(s.SumMvaFritt, 0) as SumMvaFritt,\n" \
    "  coalesce(s.SumMvaPliktig, 0) as SumMvaPliktig, coalesce(s.SumInklMva, 0) as SumInklMva,\n"                    \
    "  eier.Ku_Adresse1 as EierKu_Adresse1, eierik.Ik_Avdelingsnummer as Eier_Ik_Avdelingsnummer,\n"                 \
    "  left(coalesce(til.Ku_Navn, '') || ', ' || coalesce(til.Ku_Adresse1, ''), 70)::citext as TilKundeNavnAdr\n"    \
    "from Ordre o\n" OWNER_JOINS                                                                                     \
    "left join Kunde lager on lager.Ku_ID = o.Or_Fra_Ik_Ku_Id\n"                                                     \
    "left join Internkunde lagerik on lagerik.Ik_Ku_ID = o.Or_Fra_Ik_Ku_Id\n"                                        \
    "left join Internkunde tilik on tilik.Ik_Ku_ID = o.Or_Ku_ID\n"                                                   \
    "left join vOrdreSum s on s.vOl_Or_Id = o.Or_ID\n"                                                               \
    "where " condition " and " TYPES "\n"

// Takes statuses 8 to 15 and 32 to 47: bit 16, which the period list requires for journalled
// invoices, must be clear. Status 40 passes and 24 does not. JOURNAL_SECTIONS below stops at 15,
// so an invoice with status 40 is in the list but not in the section sums.
#define JOURNAL_OPEN "o.Or_Status >= 8 and o.Or_Status < 64 and (o.Or_Status & 16) = 0 and o.Or_Fakturanummer is not null and o.Or_Fakturadato <= :Til"
// The VAT and article-group sections take only invoices not transferred to accounting.
#define JOURNAL_SECTIONS "o.Or_Status >= 8 and o.Or_Status < 16 and o.Or_Fakturanummer is not null and o.Or_Fakturadato <= :Til and " TYPES

// Both orders begin with owner, warehouse department, customer type and customer department, which
// keeps those groups together. They differ only in whether customer or invoice number comes next.
const QString kByCustomer = QStringLiteral(
    "order by o.Or_Eier_Ik_Ku_ID, lagerik.Ik_Avdelingsnummer, til.Ku_Type, tilik.Ik_Avdelingsnummer, o.Or_Ku_ID, o.Or_Fakturanummer");
const QString kByInvoice = QStringLiteral(
    "order by o.Or_Eier_Ik_Ku_ID, lagerik.Ik_Avdelingsnummer, til.Ku_Type, tilik.Ik_Avdelingsnummer, o.Or_Fakturanummer, o.Or_Ku_ID");

// The constructor takes these by position, so their order matters. In qryVaregruppe a line counts
// as delivered times price less its discount: 10 at 50 with 20 percent off is 400, and at rate 25
// that gives 100 in VAT and 500 in total. The rate is 0 unless both order and line are subject to
// VAT. Postage less the order's discount joins as a group of its own, "ZZZZ". The union must stay
// "all": a plain union would merge lines with equal amounts and lower the sums.
const QList<TDataSetDecl> kJournalDataSets = {
    {.Name = "Ordre", .SQL = QStringLiteral(JOURNAL_LIST(JOURNAL_OPEN)) + kByCustomer},
    {.Name = "qryMva",
     .SQL = QStringLiteral("select o.Or_Eier_Ik_Ku_ID, eierik.Ik_Avdelingsnummer as Eier_Ik_Avdelingsnummer,\n"
                           "  eier.Ku_Adresse1 as EierKu_Adresse1, m.vOl_Mvasats,\n"
                           "  sum(m.vMvaGruppeLevertGrunnlag) as Grunnlag, sum(m.vMvaGruppeLevertMvaSum) as Mva,\n"
                           "  sum(m.vMvaGruppeLevertInklMvaSum) as InklMva,\n"
                           "  left(coalesce(max(eier.Ku_Navn), '') || ', ' || coalesce(max(eier.Ku_Adresse1), ''), 70)::citext as TilKundeNavnAdr\n"
                           "from vOrdreMomsPrSats m join Ordre o on o.Or_ID = m.vOl_Or_Id\n" OWNER_JOINS
                           "where " JOURNAL_SECTIONS "\n"
                           "group by o.Or_Eier_Ik_Ku_ID, eierik.Ik_Avdelingsnummer, eier.Ku_Adresse1, m.vOl_Mvasats\n"
                           "order by o.Or_Eier_Ik_Ku_ID, m.vOl_Mvasats")},
    {.Name = "qryVaregruppe",
     .SQL = QStringLiteral(
         "select x.Or_Eier_Ik_Ku_ID, eierik.Ik_Avdelingsnummer as Eier_Ik_Avdelingsnummer, eier.Ku_Adresse1 as EierKu_Adresse1,\n"
         "  x.Vg_ID, x.Vg_Navn, sum(x.EksMva) as EksMva, sum(x.EksMva * x.Sats / 100) as Mva,\n"
         "  sum(x.EksMva * (1 + x.Sats / 100)) as InklMva,\n"
         "  left(coalesce(max(eier.Ku_Navn), '') || ', ' || coalesce(max(eier.Ku_Adresse1), ''), 70)::citext as TilKundeNavnAdr\n"
         "from (select o.Or_Eier_Ik_Ku_ID, coalesce(vg.Vg_ID::text, '')::citext as Vg_ID, vg.Vg_Navn,\n"
         "             l.Ol_Levert * l.Ol_Pris * ((100 - l.Ol_Rabatt) / 100) as EksMva,\n"
         "             case when o.Or_MvaBeregnes = 1 and l.Ol_MvaBeregnes = 1 then coalesce(l.Ol_MvaSats, o.Or_MvaSats, 0) else 0 end as Sats\n"
         "        from Ordrelinje l join Ordre o on o.Or_ID = l.Ol_Or_ID join Kunde til on til.Ku_ID = o.Or_Ku_ID\n"
         "        left join Vare v on v.Va_ID = l.Ol_Va_ID left join Varegruppe vg on vg.Vg_ID = v.Va_Vg_ID\n"
         "       where " JOURNAL_SECTIONS "\n"
         "      union all\n"
         "      select o.Or_Eier_Ik_Ku_ID, 'ZZZZ'::citext, 'Porto'::citext, o.Or_Porto - o.Or_Rabatt,\n"
         "             case when o.Or_MvaBeregnes = 1 then coalesce(o.Or_MvaSats, 0) else 0 end\n"
         "        from Ordre o join Kunde til on til.Ku_ID = o.Or_Ku_ID\n"
         "       where " JOURNAL_SECTIONS " and o.Or_Porto - o.Or_Rabatt <> 0) x\n"
         "left join Kunde eier on eier.Ku_ID = x.Or_Eier_Ik_Ku_ID\n"
         "left join Internkunde eierik on eierik.Ik_Ku_ID = x.Or_Eier_Ik_Ku_ID\n"
         "group by x.Or_Eier_Ik_Ku_ID, eierik.Ik_Avdelingsnummer, eier.Ku_Adresse1, x.Vg_ID, x.Vg_Navn\n"
         "order by x.Or_Eier_Ik_Ku_ID, x.Vg_ID")},
    {.Name = "qryOrdreUtvalg",
     .SQL = QStringLiteral(JOURNAL_LIST("(o.Or_Status & 16) = 16 and o.Or_Fakturanummer is not null and o.Or_Fakturadato between :Fra and :Til"))
            + kByCustomer},
};

// Takes all the order ids as one array, so the marking is a single statement; the number it
// returns becomes the result of PrintFakturajournal.
const TStatement kJournalfor{{.Name = "TQRFakturajournalForm.Journalfor",
                              .SQL = "select dbo.Fakturajournalfor(:Ordrer)",
                              .Params = {{"Ordrer", TParamType::IntegerArray}}}};

// Parses the layout afresh on each call, so the texts and switches that Prepare changes for one
// section do not carry over to the next.
ostrel::report::TReportLayout Layout(const char* name)
{
    return ostrel::report::ParseLayout(ostrel::report::BuiltInLayout(QString::fromLatin1(name)));
}

} // namespace

namespace ostrel::documents {

QList<int> JournalCustomerTypes(const TJournalChoice& c)
{
    // The numbers are values of Ku_Type: Firmakunder and Internett give 1 and 2. With no box
    // ticked the list is empty, which the queries read as every type, not as none.
    QList<int> types;
    if (c.Internkunder)
        types << 0;
    if (c.Firmakunder)
        types << 1;
    if (c.Internett)
        types << 2;
    return types;
}

std::optional<QString> JournalChoiceFault(const TJournalChoice& c, const QDate& today)
{
    // Til is tested first because the later comparisons rely on it. Today itself is allowed, and
    // so is a period of one day; Fra matters only for a period run.
    if (!c.Til.isValid())
        return QStringLiteral("Du må velge til og med fakturadato");
    if (c.Til > today)
        return QStringLiteral("Du kan ikke lage fakturajournal fremover i tid");
    if (c.Utvalg && !c.Fra.isValid())
        return QStringLiteral("Du må velge fra og med fakturadato");
    if (c.Utvalg && c.Fra > c.Til)
        return QStringLiteral("Du kan ikke velge et intervall der fra-dato er etter til-dato");
    return std::nullopt;
}

} // namespace ostrel::documents

TQRFakturajournalForm::TQRFakturajournalForm(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("QRFakturajournalForm"));
    // The indexes follow the order of kJournalDataSets, so the two must be changed together.
    const QList<TDataSet*> sets = BuildDataSets(this, kJournalDataSets);
    Ordre = sets[0];
    qryMva = sets[1];
    qryVaregruppe = sets[2];
    qryOrdreUtvalg = sets[3];
}

TReportDocument TQRFakturajournalForm::Prepare(const TJournalChoice& choice)
{
    // The whole "to" day, from the start of the "from" day.
    const QDateTime til(choice.Til, QTime(23, 59, 59));
    // Both ends count in the period query, so choosing the same day twice covers 00:00:00 to
    // 23:59:59 of that day.
    const QDateTime fra(choice.Fra, QTime(0, 0));
    // The queries cast this text to integer[]. No types must arrive as an empty array, not as
    // null: the cardinality of null is null, and the condition would then take no rows.
    const QString types = ArrayLiteral(JournalCustomerTypes(choice));
    const QString firm = dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_Firmanavn")).toString().trimmed() : QString();
    // Makes one section from a layout and a data set. The set is closed first so that the new
    // parameter values apply when it opens, and it is left open afterwards, which ListedOrders
    // relies on.
    const auto run = [&](const char* layoutName, TDataSet* data, const QString& subtitle) {
        data->Close();
        data->ParamByName(QStringLiteral("Til")).SetValue(til);
        data->ParamByName(QStringLiteral("Typer")).SetValue(types);
        // Of the four data sets only the period list has this parameter. An ordinary journal can
        // therefore be made with an invalid Fra.
        if (TParam* p = data->FindParam(QStringLiteral("Fra")))
            p->SetValue(fra);
        data->Open();
        ostrel::report::TReportLayout layout = Layout(layoutName);
        // A layout may lack the subtitle, but it must have qrlFirmanavn, which is used below
        // without a test.
        if (auto* item = layout.FindItem(QStringLiteral("qrlUndertittel")))
            item->Text = subtitle;
        layout.FindItem(QStringLiteral("qrlFirmanavn"))->Text = firm;
        const bool list = data == Ordre || data == qryOrdreUtvalg;
        // In invoice number order a customer's invoices need not stand together, so a customer
        // header could repeat many times.
        if (list && choice.SortByInvoiceNumber && data == Ordre) {
            // The customer goes into each line instead of a header of its own.
            layout.FindBand(QStringLiteral("Kunde"))->Enabled = false;
            layout.FindItem(QStringLiteral("qrdbTilKundeNavnAdr"))->Enabled = true;
        }
        // The layout is moved into the engine, so changes to it must come before this line.
        TReportEngine engine(std::move(layout));
        // Both lists go in under the name qryOrdre, which lets one layout serve the two data sets.
        if (list)
            engine.AddDataSet(data, QStringLiteral("qryOrdre"));
        else
            engine.AddDataSet(data);
        engine.SetTitle(QStringLiteral("Fakturajournal"));
        return engine.Prepare();
    };
    // The branch follows the member, not choice.Utvalg, so the caller must set both alike before
    // calling.
    if (Utvalg) {
        // The text is set on each run because the sort order may have changed, and before run()
        // opens the set.
        qryOrdreUtvalg->SetSQL(QStringLiteral(JOURNAL_LIST("(o.Or_Status & 16) = 16 and o.Or_Fakturanummer is not null and "
                                                           "o.Or_Fakturadato between :Fra and :Til"))
                               + (choice.SortByInvoiceNumber ? QStringLiteral("order by o.Or_Fakturanummer") : kByCustomer));
        return run("Fakturajournal", qryOrdreUtvalg,
                   QStringLiteral("Journalførte fakturaer fra og med %1 til og med %2")
                       .arg(choice.Fra.toString(QStringLiteral("dd.MM.yyyy")), choice.Til.toString(QStringLiteral("dd.MM.yyyy"))));
    }
    // The order by clause has to suit the layout that run() adjusts from the same
    // SortByInvoiceNumber.
    Ordre->SetSQL(QStringLiteral(JOURNAL_LIST(JOURNAL_OPEN)) + (choice.SortByInvoiceNumber ? kByInvoice : kByCustomer));
    TReportDocument doc =
        run("Fakturajournal", Ordre, QStringLiteral("Fakturadato til og med ") + choice.Til.toString(QStringLiteral("dd.MM.yyyy")));
    // The sections follow the list in this order: three list pages, one VAT page and two article
    // group pages make a document of six.
    for (const auto& [name, data] : {std::pair{"FakturajournalMva", qryMva}, std::pair{"FakturajournalVaregruppe", qryVaregruppe}}) {
        TReportDocument part = run(name, data, QString());
        for (auto& page : part.Pages)
            doc.Pages.push_back(std::move(page));
    }
    return doc;
}

QList<int> TQRFakturajournalForm::ListedOrders() const
{
    QList<int> ids;
    // Ordre is opened by an ordinary journal run only, so before Prepare or after a period run on
    // a new form the list is empty.
    if (!Ordre->Active())
        return ids;
    // Starts from First because making the report has already moved through the rows. The walk
    // moves the cursor of Ordre, although the method is const.
    for (Ordre->First(); !Ordre->Eof(); Ordre->Next())
        ids.append(Ordre->FieldByName(QStringLiteral("Or_ID"))->AsInteger());
    return ids;
}

namespace ostrel::documents {

int TFakturajournal::PrintFakturajournal()
{
    // A result of 0 also stands for a refused choice, a no to either question and a period run.
    if (const auto fault = JournalChoiceFault(Choice, QDate::currentDate())) {
        ShowError(*fault);
        return 0;
    }
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du skrive fakturajournal nå ? "),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes)
        != TModalResult::mrYes)
        return 0;
    TQRFakturajournalForm report;
    report.Utvalg = Choice.Utvalg;
    // The report object has to live on after this, since ListedOrders reads its open data set once
    // the user has approved.
    const TReportDocument doc = report.Prepare(Choice);
    if (Preview)
        DocumentPreviewer()(doc);
    else
        DocumentPrinter()(doc, Request);
    // A period run ends here, as its query takes only invoices that already have bit 16 set.
    if (Choice.Utvalg)
        return 0;
    // Lets waiting events, such as repaints, be handled before the question blocks.
    QCoreApplication::processEvents();
    // Asked after a preview as well as after a printout. Without a yes nothing is marked, and the
    // same invoices come up in the next journal.
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Er fakturajournalen i orden ? "),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo)
        != TModalResult::mrYes)
        return 0;
    // Exactly the invoices printed: one made after the printout waits for the next journal.
    const QList<int> listed = report.ListedOrders();
    // If the marking throws, Commit below is not reached.
    TScopedTransaction tx(ostrel::db::kMainConnection);
    const int marked = kJournalfor.Value({{"Ordrer", QVariant::fromValue(listed)}}).toInt();
    tx.Commit();
    return marked;
}

} // namespace ostrel::documents
