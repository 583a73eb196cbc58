// The factoring export's runs: the refresh with its conditions, the files of the chosen
// company, the recording and journalling of what they carried, and the e-mail.
#include "tfrmeksporttilfactoring.h"

#include "core/batchfile.h"
#include "core/currency.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/gridview.h"
#include "core/sendbyemailrules.h"
#include "core/ui/tfrmsendbyemail.h"
#include "tfrmfactoringqr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace ostrel::receivables;

namespace {

// Null stays null; any other value is text, an empty one not null.
QString NullableText(const QVariant& v)
{
    // A null field gives a null QString, so callers can tell a missing value from an empty one
    // with isNull().
    if (v.isNull())
        return QString();
    // A variant that is not null can still convert to a null QString, for instance when its type
    // has no text form. Turning that into "" keeps isNull() on the result true for null fields
    // alone.
    QString s = v.toString();
    return s.isNull() ? QStringLiteral("") : s;
}

// Reads the field of the row d stands on, so the caller must have placed the dataset first, as the
// loop in Customers() does.
QString Text(TDataSet* d, const char* field)
{
    return NullableText(d->FieldByName(QLatin1String(field))->Value());
}

// Used for messages and the log, where the folder would only be noise: "/ut/a.txt" and "/ut/b.txt"
// become "a.txt, b.txt". SendFiles() calls the function of the same name in ostrel::mail instead,
// which splits a joined attachment text.
QString FileNames(const QStringList& files)
{
    QStringList names;
    for (const QString& f : files)
        names << QFileInfo(f).fileName();
    return names.join(QStringLiteral(", "));
}

// The run with its files and invoices; journal marks the invoices as sent.
const TStatement kRegistrerFiler{{.Name = "TfrmEksportTilFactoring.RegistrerFiler",
                                  .SQL = "select dbo.FactoringRegistrerFiler(:F, :K, :I, cast(:N as integer[]), :J)",
                                  .Params = {{"F", TParamType::Integer},
                                             {"K", TParamType::Text},
                                             {"I", TParamType::Text},
                                             {"N", TParamType::IntegerArray},
                                             {"J", TParamType::Boolean}}}};
// The active profile's e-mail profile, which the files are sent by.
const TStatement kEpostProfil{{.Name = "TfrmEksportTilFactoring.EpostProfil",
                               .SQL = R"(select f.Fp_ID, f.Fp_Epost, f.Fp_Klientnr, e.Epp_ID, e.Epp_Emne, e.Epp_Tekst, e.Epp_VisDialog
  from FactoringProfil f join EpostProfil e on e.Epp_ID = f.Fp_Epp_ID
 where f.Fp_Aktiv = 1 order by f.Fp_ID limit 1)"}};

} // namespace

// Turns the conditions of the window into one set of parameters and opens both queries with it.
// The checks come before either query is closed, so a refused condition leaves the present list
// standing. An invalid date interval is thrown as an Exception, while a bad number interval or a
// missing customer type gives a message and a plain return.
void TfrmEksportTilFactoring::btnRefreshClick()
{
    // A condition that is not in use goes to the query as a null that still carries its type, date
    // and time or integer, rather than as a variant of no type.
    QVariant fra{QMetaType(QMetaType::QDateTime)}, til{QMetaType(QMetaType::QDateTime)};
    QVariant nrFra{QMetaType(QMetaType::Int)}, nrTil{QMetaType(QMetaType::Int)};
    QStringList types;
    bool journalled = false;
    // The unattended run takes customer type 1 only, the value cbFirmakunde stands for, and leaves
    // the number interval null and journalled false. The date interval further down still counts
    // when its box is checked.
    if (AutoExport) {
        LogLine(QStringLiteral("Henter factoring data"));
        types << QStringLiteral("1");
    } else {
        if (cbFakturaDatoIntervall->isChecked() && deFakturadatoFra->date() > deFakturadatoTil->date())
            throw Exception(QStringLiteral("Ugyldig fakturadato intervall"));
        if (cbFakturanrIntervall->isChecked()) {
            // Both ends must be whole numbers, so an empty field or "12a" is refused, and so is a
            // range such as 200 to 100. Equal ends are allowed and choose a single invoice number.
            bool okFra = false, okTil = false;
            const int a = teFakturanrFra->text().trimmed().toInt(&okFra), b = teFakturanrTil->text().trimmed().toInt(&okTil);
            if (!okFra || !okTil || b < a) {
                ShowInformation(QStringLiteral("Ugyldig fakturanummer intervall"));
                return;
            }
            nrFra = a;
            nrTil = b;
        }
        if (cbInternkunde->isChecked())
            types << QStringLiteral("0");
        if (cbFirmakunde->isChecked())
            types << QStringLiteral("1");
        if (cbInternetkunde->isChecked())
            types << QStringLiteral("2");
        // With all three boxes cleared there is no type to ask for, so the run stops here instead
        // of opening the queries with an empty type list.
        if (types.isEmpty()) {
            ShowInformation(QStringLiteral("Ingen kundetype i utvalget."));
            return;
        }
        journalled = cbJournalForte->isChecked();
    }
    if (cbFakturaDatoIntervall->isChecked()) {
        // The interval covers whole days: from 1 March to 3 March becomes 1 March 00:00:00 to 3
        // March 23:59:59, so an invoice stamped during the last day is inside. The same day at
        // both ends gives that one day.
        fra = QDateTime(deFakturadatoFra->date(), QTime(0, 0));
        til = QDateTime(deFakturadatoTil->date(), QTime(23, 59, 59));
    }
    // Customers and invoices must be read with the same conditions, since WriteFiles() can put
    // both in one customer file. Each query is closed before its parameters change and then opened
    // anew. The types go as one text, so company and internet customers together give "1,2".
    for (TDataSet* d : {qryKunde, qryFaktura}) {
        d->Close();
        d->ParamByName(QStringLiteral("fra")).SetValue(fra);
        d->ParamByName(QStringLiteral("til")).SetValue(til);
        d->ParamByName(QStringLiteral("nrfra")).SetValue(nrFra);
        d->ParamByName(QStringLiteral("nrtil")).SetValue(nrTil);
        d->ParamByName(QStringLiteral("typer")).SetValue(types.join(u','));
        d->ParamByName(QStringLiteral("journalforte")).SetValue(journalled ? 1 : 0);
        d->Open();
    }
    UpdateTransfer();
}

// Gives one TFactoringInvoice for each selected record, in the order SelectedRecords() has them;
// no selection gives an empty list. qryFaktura must be open, as the columns are looked up in it
// before the loop.
QList<TFactoringInvoice> TfrmEksportTilFactoring::ChosenRows()
{
    // The chosen records are read where they lie, their columns found once: the list is not
    // moved, so neither the grid's focus and choice nor what follows a move are touched.
    const TDataSet* d = qryFaktura;
    // Looks a column up by name once; inside the loop the cells are then fetched by record and
    // column index.
    const auto column = [d](const char* name) { return d->FieldByName(QLatin1String(name))->Index(); };
    const int kuId = column("or_ku_id"), nummer = column("or_fakturanummer"), fakturadato = column("or_fakturadato"),
              forfall = column("or_forfallsdato"), belop = column("re_belop"), valutaSum = column("SumInklMvaIValuta"),
              vuId = column("or_vu_id"), info = column("or_info"), anId = column("or_an_id"), laId = column("ku_la_id"),
              navn = column("ku_navn"), adresse = column("ku_adresse1"), poId = column("ku_po_id"), poNavn = column("po_navn"),
              orgnr = column("ku_orgnr"), telefon = column("ku_telefon"), innland = column("InnlandEllerEksport"),
              konto = column("KlientKontoKode"), rabatt = column("bb_tidligrabatt"), dager = column("bb_tidligdager"),
              avdeling = column("ik_avdelingsnummer");
    QList<TFactoringInvoice> rows;
    for (int record : viewFaktura->SelectedRecords()) {
        const auto value = [d, record](int c) { return d->CellValue(record, c); };
        const auto text = [&value](int c) { return NullableText(value(c)); };
        TFactoringInvoice r;
        // A null number becomes 0 and a null date an invalid QDate, while the text columns go
        // through NullableText() and keep null apart from empty.
        r.KuId = value(kuId).toInt();
        r.Fakturanummer = text(nummer);
        r.Fakturadato = value(fakturadato).toDate();
        r.Forfallsdato = value(forfall).toDate();
        r.Belop = TCurrency::FromVariant(value(belop));
        r.SumInklMvaIValuta = TCurrency::FromVariant(value(valutaSum));
        r.VuId = text(vuId);
        r.Info = text(info);
        r.AnId = text(anId);
        r.KuLaId = text(laId);
        r.KuNavn = text(navn);
        r.KuAdresse1 = text(adresse);
        r.KuPoId = text(poId);
        r.PoNavn = text(poNavn);
        r.KuOrgnr = text(orgnr);
        r.KuTelefon = text(telefon);
        r.InnlandEllerEksport = text(innland);
        r.KlientKontoKode = value(konto).toInt();
        r.TidligRabatt = TCurrency::FromVariant(value(rabatt));
        r.TidligDager = value(dager).toInt();
        r.Avdelingsnummer = text(avdeling);
        rows << r;
    }
    return rows;
}

// Unlike ChosenRows() this walks qryKunde itself and leaves it at the end. It returns every
// customer of the last refresh and not just those with a selected invoice, which is why
// SgCustomerFile() is given the chosen rows as well.
QList<TFactoringCustomer> TfrmEksportTilFactoring::Customers()
{
    QList<TFactoringCustomer> out;
    for (qryKunde->First(); !qryKunde->Eof(); qryKunde->Next()) {
        TDataSet* d = qryKunde;
        TFactoringCustomer c;
        c.KuId = d->FieldByName(QStringLiteral("ku_id"))->AsInteger();
        c.OrgNr = Text(d, "ku_orgnr");
        c.Navn = Text(d, "ku_navn");
        c.Adresse1 = Text(d, "ku_adresse1");
        c.PoId = Text(d, "ku_po_id");
        c.PoNavn = Text(d, "po_navn");
        c.Kontaktperson = Text(d, "Kontaktperson");
        c.Telefon = Text(d, "ku_telefon");
        c.LaNavn = Text(d, "la_navn");
        c.LaId = Text(d, "la_id");
        c.KuLaId = Text(d, "ku_la_id");
        c.ProVuId = Text(d, "pro_vu_id");
        out << c;
    }
    return out;
}

// Builds the lines of all files in memory, then writes the customer file and after it the invoice
// files. The names end up in FKundeFilNavn and FInvoiceFilnameList, the invoice numbers in
// FOrdersToFactoring; Journal() and SendFiles() work from these. FFakturaFilNavn holds just the
// last invoice file written.
void TfrmEksportTilFactoring::WriteFiles(int format, const QList<TFactoringInvoice>& rows)
{
    using namespace ostrel::receivables;
    const QString client = teKlientNr->text();
    // Every line is made before any file is written, so a refused row leaves no file.
    TFactoringFile customers;
    QList<TFactoringFile> invoices;
    // Formats 0 and 1 share the customer file and differ in the invoices: 0 makes one file, 1 a
    // list of files that also depends on today's date. btnTransferClick() lets only 0 to 2
    // through, so default means format 2, whose customer file is made from the chosen rows alone.
    switch (format) {
    case 0:
    case 1:
        customers = SgCustomerFile(client, Customers(), rows);
        if (format == 0)
            invoices << SgInvoiceFile(client, rows);
        else
            invoices = NordeaInvoiceFiles(client, rows, QDate::currentDate());
        break;
    default:
        customers = Sparebank1CustomerFile(client, rows);
        invoices << Sparebank1InvoiceFile(client, rows);
        break;
    }
    // Customer and invoice files take their numbers from separate counters. GetID() is passed as a
    // callback and cannot be reached before the lines are built, so a refused row asks for no
    // number.
    FKundeFilNavn = NumberedFileName(FCustomerDir, customers.BaseName,
                                     [] { return dmDataModul->GetID(QStringLiteral("Fa_KundeFilnr")); });
    // Each file is Windows-1252 with CR LF, written at once.
    ostrel::SaveFileAtOnce(FKundeFilNavn, ostrel::BatchFileBytes(customers.Lines));
    // The numbers are gathered from the files and not from the rows, so that what is recorded
    // later is what the files carry.
    QList<int> numbers;
    for (const TFactoringFile& f : invoices) {
        FFakturaFilNavn = NumberedFileName(FInvoiceDir, f.BaseName,
                                           [] { return dmDataModul->GetID(QStringLiteral("Fa_JournalFilnr")); });
        ostrel::SaveFileAtOnce(FFakturaFilNavn, ostrel::BatchFileBytes(f.Lines));
        // A name that comes back a second time is listed once, so it is neither recorded nor
        // attached twice.
        if (!FInvoiceFilnameList.contains(FFakturaFilNavn))
            FInvoiceFilnameList << FFakturaFilNavn;
        numbers << f.InvoiceNumbers;
    }
    // Set only when the last file is written. If a save throws, the list stays empty, as
    // btnTransferClick() cleared it before the call.
    FOrdersToFactoring = numbers;
}

// Runs the export in a fixed order: choice of rows, files, optional print, recording and
// journalling, new read of the list, e-mail. The files come before the journalling so that a
// failed write leaves no invoice marked. With AutoExport on, the questions are replaced by
// AutoJournal and AutoMail and the messages by log lines.
void TfrmEksportTilFactoring::btnTransferClick()
{
    // The file names are members that Journal() and SendFiles() read later, so those of the
    // previous run must go before anything can end this one.
    FInvoiceFilnameList.clear();
    FKundeFilNavn.clear();
    FFakturaFilNavn.clear();
    // A folder that has not been set falls back to FactoringFilesPath; one set earlier is kept.
    if (FCustomerDir.isEmpty())
        SetCustomerFileOutputDirectory(FactoringFilesPath);
    if (FInvoiceDir.isEmpty())
        SetInvoiceFileOutputDirectory(FactoringFilesPath);
    const int listed = qryFaktura->Active() ? qryFaktura->RecordCount() : 0;
    // The unattended run takes the whole list. Otherwise the question comes only when part of the
    // list is marked: 3 of 10 asks, 10 of 10 goes straight on.
    if (AutoExport) {
        viewFaktura->selectAll();
    } else if (SelectedCount() < listed
               && !Confirm(QStringLiteral("Du har markert %1 av totalt %2 linjer. Kun de markerte overføres. Er det dette du vil?")
                               .arg(SelectedCount()).arg(listed))) {
        return;
    }
    FOrdersToFactoring.clear();
    const int format = cbFormat->currentIndex();
    // The index of a combo box is -1 when nothing is chosen. The upper bound matters too, since
    // WriteFiles() would treat any higher index as format 2.
    if (format < 0 || format > 2) {
        const QString text = QStringLiteral("Du har ikke valgt filformat for factoring. Du bør også sjekke innstillingene under Generelt->Regnskap.");
        if (AutoExport) {
            LogLine(text, true);
        } else {
            ShowWarning(text);
            cbFormat->setFocus();
        }
        return;
    }
    const int selected = SelectedCount();
    // In the window the exception goes on to the caller. Unattended it is logged and the run ends
    // here, so nothing is journalled or mailed after a failed write.
    try {
        WriteFiles(format, ChosenRows());
    } catch (const Exception& e) {
        if (!AutoExport)
            throw;
        LogLine(e.Message(), true);
        return;
    }
    if (!FInvoiceFilnameList.isEmpty()) {
        if (AutoExport) {
            LogLine(QStringLiteral("Opprettet kundefil: %1").arg(FKundeFilNavn));
            LogLine(QStringLiteral("Opprettet fakturafil til Factoring: %1").arg(FileNames(FInvoiceFilnameList)));
        } else {
            ShowInformation(QStringLiteral("Filene er opprettet og heter: %1, %2, og ligger i katalogen %3")
                                .arg(QFileInfo(FKundeFilNavn).fileName(), FileNames(FInvoiceFilnameList),
                                     QFileInfo(FKundeFilNavn).absolutePath()));
        }
    }
    // When the files carry no invoices there is nothing to record and the list need not be read
    // again, but the e-mail step below is still reached.
    if (!FOrdersToFactoring.isEmpty()) {
        // Print() reads the selection in the grid, so it must come before qryFaktura is closed and
        // opened again below.
        if (!AutoExport
            && Confirm(QStringLiteral("Ønsker du å skrive ut journalen over %1 av totalt %2 linjer først før journalføring? "
                                      "Du kan skrive ut fakturajournal av et utvalg siden fra ordrebildet")
                           .arg(selected).arg(listed)))
            Print();
        // AutoJournal marks the invoices without asking, also in the window. An unattended run
        // without it records the files but marks nothing; in the remaining case the user decides.
        bool journal = false;
        if (AutoJournal) {
            if (AutoExport)
                LogLine(QStringLiteral("Journalfører fakturaer"));
            journal = true;
        } else if (!AutoExport) {
            journal = Confirm(QStringLiteral("Skal fakturane journalføres?"));
        }
        Journal(format, journal);
        // The query still has the parameters of the last refresh, so opening it again gives the
        // same selection as it stands after the journalling.
        qryFaktura->Close();
        qryFaktura->Open();
        UpdateTransfer();
    }
    // AutoMail counts only in an unattended run; in the window the user is always asked, whatever
    // AutoMail says.
    if (AutoExport ? AutoMail : Confirm(QStringLiteral("Vil du sende filene pr. e-post"))) {
        if (AutoExport)
            LogLine(QStringLiteral("Sender eksportfiler pr. epost."));
        SendFiles();
    }
}

// One call to a database function does both the recording and the marking. An Exception is
// reported here and not passed on, so the caller continues with the new read of the list and the
// e-mail step.
void TfrmEksportTilFactoring::Journal(int format, bool journal)
{
    // The run is recorded with its invoices whatever the answer; the marking goes with it.
    try {
        // The invoice files go as one text with ';' between the names, the invoice numbers as an
        // integer array. With J false the run is recorded and the invoices stay unmarked.
        kRegistrerFiler.Value({{QStringLiteral("F"), format},
                               {QStringLiteral("K"), FKundeFilNavn},
                               {QStringLiteral("I"), FInvoiceFilnameList.join(u';')},
                               {QStringLiteral("N"), QVariant::fromValue(FOrdersToFactoring)},
                               {QStringLiteral("J"), journal}});
        if (journal && AutoExport)
            LogLine(QStringLiteral("Eksporterte fakturaer er journalført"));
    } catch (const Exception& e) {
        const QString text = QStringLiteral("En feil oppstod under oppdatering, fakturaene kunne ikke journalføres:");
        if (AutoExport)
            LogLine(text + u' ' + e.Message(), true);
        else
            ShowError(text, e.Message());
    }
}

// Takes one of three ways: no e-mail profile, the mail dialog filled from the profile, or a silent
// mail. The dialog asked for by Epp_VisDialog is left out in an unattended run, which always sends
// silently.
void TfrmEksportTilFactoring::SendFiles()
{
    // The customer file comes first and the invoice files after it. The list is later joined with
    // ';', the separator ostrel::mail::FileNames() is given to split on.
    QStringList attachments{FKundeFilNavn};
    attachments << FInvoiceFilnameList;
    // The statement gives one row at most, the active profile with the lowest Fp_ID that has an
    // e-mail profile. Because of the inner join, an empty result can mean no active profile as
    // well as one without an e-mail profile. owned must outlive the reference profile.
    const std::unique_ptr<TDataSet> owned = kEpostProfil.Open();
    TDataSet& profile = *owned;
    if (profile.IsEmpty()) {
        if (AutoExport) {
            LogLine(QStringLiteral("Kunne ikke sende filer. Fakturaprofilen mangler en E-postprofil! Sjekk Innstillinger->Generelt->Regnskap."), true);
            return;
        }
        // In the window a missing profile does not end the matter: after the warning the user gets
        // a mail dialog with subject and attachments filled in and can complete the rest by hand.
        ShowWarning(QStringLiteral("Fakturaprofilen mangler en E-postprofil! Sjekk Innstillinger->Generelt->Regnskap."));
        TfrmSendByEMail dialog(this);
        dialog.ledSubject->setText(QStringLiteral("Fakturajournal"));
        dialog.ledAttachment->setText(attachments.join(u';'));
        dialog.ShowModal();
        return;
    }
    const int eppId = profile.FieldByName(QStringLiteral("Epp_ID"))->AsInteger();
    const QString to = Text(&profile, "Fp_Epost"), subject = Text(&profile, "Epp_Emne"), body = Text(&profile, "Epp_Tekst");
    const bool showDialog = profile.FieldByName(QStringLiteral("Epp_VisDialog"))->AsInteger() != 0;
    if (showDialog && !AutoExport) {
        TfrmSendByEMail dialog(this);
        dialog.SetOstrelContext(QStringLiteral("ku"));
        // Ties the mail to the customer of the row the list stands on, or to 0 when the list is
        // closed or empty.
        dialog.OstrelId = qryFaktura->Active() && !qryFaktura->IsEmpty()
                              ? qryFaktura->FieldByName(QStringLiteral("or_ku_id"))->AsInteger() : 0;
        dialog.SendWithProfile(eppId, to, subject, body, attachments.join(u';'), true);
        return;
    }
    QStringList missing;
    for (const QString& name : ostrel::mail::FileNames(attachments.join(u';')))
        if (!QFileInfo(name).isFile())
            missing << name;
    if (!missing.isEmpty()) {
        // The factoring company cannot use a mail without its files: nothing is sent.
        const QString text = QStringLiteral("Filene ble ikke sendt pr. e-post. Finner ikke filen %1")
                                 .arg(missing.join(QStringLiteral(", ")));
        if (AutoExport)
            LogLine(text, true);
        else
            ShowWarning(text);
        return;
    }
    // The silent mail can fail by an exception or by MailSent() staying false with the reason in
    // LastError(). Both end up in failure, so there is one place below that throws it in the
    // window or logs it in an unattended run.
    TfrmSendByEMail mail(this);
    mail.Silent = true;
    mail.IgnoreRegistry = true;
    QString failure;
    try {
        mail.SendWithProfile(eppId, to, subject, body, attachments.join(u';'), false);
        failure = mail.LastError();
    } catch (const Exception& e) {
        failure = e.Message();
    }
    if (mail.MailSent())
        return;
    if (!AutoExport)
        throw Exception(failure);
    LogLine(failure, true);
}

// Prints the invoices selected in the grid, not those in FOrdersToFactoring. Only their numbers
// are handed over; the report reads the rest itself. With nothing selected it throws before any
// report is made.
void TfrmEksportTilFactoring::Print()
{
    if (SelectedCount() == 0)
        throw Exception(QStringLiteral("Det er ingen poster valgt. Ingenting å skrive ut"));
    QList<int> numbers;
    const int nummer = qryFaktura->FieldByName(QStringLiteral("or_fakturanummer"))->Index();
    for (int record : viewFaktura->SelectedRecords())
        numbers << qryFaktura->CellValue(record, nummer).toInt();
    TfrmFactoringQR report(this);
    // FormCreate() lays the bands out and SetInvoices() opens the data they show, so both must
    // come before Preview().
    report.FormCreate();
    report.SetInvoices(numbers);
    report.Preview();
}
