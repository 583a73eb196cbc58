// The print-job engine's file forms: batch records for outside systems, the warehouse
// system's export rows and forwarder bookings.
#include "tfrmprintjob.h"

#include "cargonizer.h"
#include "fileforms.h"
#include "forwarderbooking.h"
#include "printjobrun.h"

#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/statements.h"
#include "core/utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace ostrel::documents;

namespace {

// The database function is called through a select for what it does there; the caller drops the
// value it returns.
const TStatement kOrdreEksport{{.Name = "TfrmPrintJob.RegisterOngoingExport",
                                .SQL = "select dbo.RegistrerOrdreEksport(:Or_ID, :MaalSystem)",
                                .Params = {{"Or_ID", TParamType::Integer}, {"MaalSystem", TParamType::Text}}}};
// A missing data module and a blank setting both come out as empty text, so callers cannot tell
// them apart.
QString SettingText(const char* column)
{
    return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(column)).toString().trimmed() : QString();
}

// Copies the dataset's current row, which lets the writers work without touching the cursor. BCD
// and float fields go through SetNumber; the other types, integers included, are stored by Set.
TRecordValues RecordOf(const TDataSet& d)
{
    TRecordValues values;
    for (const TField* f : d.Fields()) {
        const TFieldType t = f->DataType();
        if (t == TFieldType::ftBCD || t == TFieldType::ftFloat)
            values.SetNumber(f->FieldName(), f->Value());
        else
            values.Set(f->FieldName(), f->Value());
    }
    return values;
}


// Read again for each booking, so changed settings apply from the next order on.
TLemanSettings LemanSettings()
{
    TLemanSettings s;
    s.SenderId = SettingText("In_Leman_AvsenderId");
    s.RecipientId = SettingText("In_Leman_MottakerId");
    // Text that is not a whole number becomes 0: "1234" gives 1234, "A12" gives 0.
    s.CustomerNumber = SettingText("In_Leman_Kundenummer").toInt();
    s.ContactName = SettingText("In_Leman_Kontaktperson");
    s.ContactPhone = SettingText("In_Leman_Kontakttelefon");
    s.Name = SettingText("In_Leman_Navn");
    s.Street = SettingText("In_Leman_Adresse");
    s.City = SettingText("In_Leman_Poststed");
    s.Postcode = SettingText("In_Leman_Postnummer");
    s.Country = SettingText("In_Leman_Land");
    return s;
}

} // namespace

TEdiSoft& TfrmPrintJob::GetEdisoft()
{
    if (!FEdisoft)
        FEdisoft = std::make_unique<TEdiSoft>();
    return *FEdisoft;
}

// Return records need a writer of their own: GetRecordStrings hands out what one writer has
// gathered, and outgoing and return records go to separate lists.
TEdiSoft& TfrmPrintJob::GetEdisoftReturn()
{
    if (!FEdisoftReturn)
        FEdisoftReturn = std::make_unique<TEdiSoft>();
    return *FEdisoftReturn;
}

QDateTime TfrmPrintJob::BookingNow() const
{
    return BookingClock ? BookingClock() : QDateTime::currentDateTime();
}

// Takes a snapshot of the current order from the engine's open datasets. Closed or empty ones are
// passed over and leave their members at the defaults, so a writer must test Address before using
// it. SkriverNavn is not filled here because it depends on the form.
TFileFormOrder TfrmPrintJob::FileFormOrder() const
{
    TFileFormOrder o;
    o.Order = RecordOf(*qryOrdre);
    if (qryOrdreAdresse->Active() && !qryOrdreAdresse->IsEmpty())
        o.Address = RecordOf(*qryOrdreAdresse);
    if (qryVaredimensjoner->Active() && !qryVaredimensjoner->IsEmpty()) {
        o.BruttoVekt = qryVaredimensjoner->FieldByName(QStringLiteral("BruttoVekt"))->Value();
        o.BruttoDm3 = qryVaredimensjoner->FieldByName(QStringLiteral("BruttoDm3"))->Value();
    }
    if (qryTotal->Active() && !qryTotal->IsEmpty())
        o.SumInklMva = qryTotal->FieldByName(QStringLiteral("SumInklMva"))->Value();
    o.Firmanavn = SettingText("In_Firmanavn");
    o.Postgiro = SettingText("In_Postgiro");
    o.EdisoftPrinterName = EdisoftPrinterName;
    return o;
}

// Picks the writer by the form's description. Edisoft, Logistra, Leman and generic forms only add
// lines to the run's lists, while the Ongoing and Cargonizer cases act on the database or the
// service at once, so a later failure in the run does not take them back.
void TfrmPrintJob::WriteFileForm(TRun& run)
{
    const QString description = qryFormular->FieldByName(QStringLiteral("Fo_Beskrivelse"))->AsString();
    const int orderId = qryOrdre->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
    TFileFormOrder order = FileFormOrder();
    const bool hasReturn = !qryOrdre->FieldByName(QStringLiteral("Lb_FraktkodeRetur"))->IsNull();
    switch (FileFormWriterOf(description)) {
    case TFileFormWriter::fwEdisoft:
        // The lists hold exactly the writers' records: whatever else was added to them goes.
        GetEdisoft().AddRecord(EdisoftFields(order, false));
        // Fetches the whole list again after each record. With two records gathered and a third
        // added, the list becomes those three, not two plus three.
        GetEdisoft().GetRecordStrings(run.BatchLines);
        if (hasReturn) {
            GetEdisoftReturn().AddRecord(EdisoftFields(order, true));
            GetEdisoftReturn().GetRecordStrings(run.ReturnLines);
        }
        break;
    case TFileFormWriter::fwLogistra: {
        // Keeps the folder and swaps the file name: "C:/ut/x.txt" becomes "C:/ut/Ordre5.imp".
        // Repeating this for the next order changes nothing more.
        run.Files.Batch = QFileInfo(run.Files.Batch).path() + QStringLiteral("/Ordre5.imp");
        // The file's existing lines are loaded once per run, ahead of the first new line. The load
        // replaces BatchLines, so doing it again at the second order would drop the line just
        // added for the first.
        if (!run.LogistraRead) {
            run.LogistraRead = true;
            QFile f(run.Files.Batch);
            if (f.exists()) {
                if (!f.open(QIODevice::ReadOnly))
                    throw Exception(QStringLiteral("Klarte ikke å lese filen %1: %2").arg(run.Files.Batch, f.errorString()));
                run.BatchLines = BatchFileLines(f.readAll(), &run.BatchUtf8Bom);
            }
        }
        run.BatchLines.append(LogistraLine(order));
        break;
    }
    case TFileFormWriter::fwOngoing:
        kOrdreEksport.Value({{"Or_ID", orderId}, {"MaalSystem", QStringLiteral("OngoingWMS")}});
        break;
    case TFileFormWriter::fwCargonizer:
        // The return is a consignment of its own, booked after the outgoing one. If the first call
        // throws, no return is booked.
        SendCargonizerConsignment(order, false);
        if (hasReturn)
            SendCargonizerConsignment(order, true);
        break;
    case TFileFormWriter::fwLeman: {
        // Built whole before it is added: a field that cannot be read adds nothing.
        const QStringList lines =
            IftminBooking(order, LemanSettings(), BookingNow(), ReferenceLetters ? ReferenceLetters() : RandomReferenceLetters());
        run.BatchLines.append(lines);
        break;
    }
    case TFileFormWriter::fwGeneric:
        // The printer belongs to the form's setting on this workstation, not to the order, so it
        // is looked up here, just before the line is built.
        order.SkriverNavn = WorkstationPrinterName(qryFormular->FieldByName(QStringLiteral("Fo_ID"))->AsInteger());
        run.BatchLines.append(GenericLine(order));
        break;
    }
}

// The order of steps matters: the consignment is completed, saved as the request file, and booked
// from that file. A change to the consignment after SaveToFile would not be in the request.
void TfrmPrintJob::SendCargonizerConsignment(const TFileFormOrder& order, bool isReturn)
{
    const int orderId = order.Order.Value(QStringLiteral("Or_ID")).toInt();
    TCargonizer client;
    client.PrinterId = CargonizerPrinterId;
    // A reference into the client, so what is filled in below ends up in the file the client
    // saves.
    TConsignment& consignment = client.AddConsignment();
    FillConsignment(consignment, order, isReturn);

    // A pick-up point (address type 4) is named by its number: its name and address come
    // from the service.
    if (order.Address && !consignment.Service_partner.number.isEmpty()
        && order.Address->Value(QStringLiteral("Adr_At_Id")).toInt() == 4) {
        const TRecordValues& a = *order.Address;
        // The carrier's external id is preferred; the order's product stands in only when that id
        // is null.
        const QString carrier = a.IsNull(QStringLiteral("Tra_EksternId")) ? order.Order.Text(QStringLiteral("Lb_Produkt"))
                                                                           : a.Text(QStringLiteral("Tra_EksternId"));
        const QDomDocument points = client.GetPickUpPoints(a.Text(QStringLiteral("Adr_La_Id")), a.Text(QStringLiteral("Adr_PO_ID")),
                                                           carrier, consignment.Service_partner.number);
        ApplyPickUpPoint(points, consignment.Service_partner);
    }

    // The closing slash is part of the folder text passed to BookingFileName: an OutputDir of
    // "C:/ut" gives "C:/ut/Cargonizer/".
    const QString folder = QDir(OutputDir.isEmpty() ? GetApplicationFolder() : OutputDir).filePath(QStringLiteral("Cargonizer")) + u'/';
    QDir().mkpath(folder);
    // Saved before the service is called, so the request stays on disk whatever the answer is.
    const QString request = BookingFileName(folder, BookingNow(), orderId, false);
    client.SaveToFile(request);
    // The REST service books, stores the answer's packages and has the labels printed.
    const TCargonizerBooking booking = client.Book(request, orderId);
    // Logged without stopping, so the label check below still runs.
    if (!booking.Error.isEmpty())
        Logger().LogError(QStringLiteral("En feil oppstod i SaveCargonizerPieces. {ErrorMessage} {xml}"),
                          {booking.Error, booking.Answer.toString()});
    if (!booking.LabelError.isEmpty())
        throw Exception(booking.LabelError);
    // The clock is read a second time here, so the answer's file can carry a later time than its
    // request.
    SaveFileAtOnce(BookingFileName(folder, BookingNow(), orderId, true), booking.Answer.toByteArray());
    // Reached only when nothing above threw. An order with a return gets two such lines, each with
    // its own ids, joined like "11, 12".
    FLog.append(QStringLiteral("Ordre %1 er booket hos fraktbookingtjenesten (%2)").arg(orderId).arg(booking.Ids.join(QStringLiteral(", "))));
}
