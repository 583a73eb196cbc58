/*
 * Prints or books the transport labels of one order. PrintEtiketter picks the path by printer
 * model: the warehouse system gets a booking request over the API, while the two label printers
 * share PrintRawLabels. That method makes its checks first, then lets TakeNumbers reserve the
 * serials and record the parcels in one transaction, and only then prints label by label. The
 * values travel in one TTransportLabelValues, filled first from the order, then from the number
 * series, and finally per label. Recorded and printed numbers agree because both are built from
 * the same serials.
 */
#include "transportetiketter.h"

#include "edilabel.h"
#include "edinumbers.h"
#include "tfrmedilabeldanzas.h"

#include "api/client/apiwrapper.h"
#include "api/models/transportmodels.h"
#include "core/applicationpath.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace ostrel::documents {

namespace {
// A column the query lacks gives an empty text instead of an error, so a misspelt name shows up
// only as a blank on the label.
QString Field(TDataSet& d, const char* name)
{
    TField* f = d.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

// Gives 0 for a column the query lacks; in the label count, such a column simply adds nothing.
int IntField(TDataSet& d, const char* name)
{
    TField* f = d.FindField(QString::fromLatin1(name));
    return f ? f->AsInteger() : 0;
}

// Replaces every marker by the value; nothing when both are the same.
void ReplaceTag(QString& text, const QString& marker, const QString& value)
{
    if (marker != value)
        text.replace(marker, value);
}

// Fills only what the order row knows: sender, receiver and routing code. Carrier, consignment
// number, SSCC and parcel numbers stay empty until PrintRawLabels sets them.
TTransportLabelValues OrderValues(TDataSet& o)
{
    TTransportLabelValues v;
    v.FromName = Field(o, "FraLager_Ku_Navn");
    v.FromAddress1 = Field(o, "FraLager_Ku_Adresse1");
    v.FromAddress2 = Field(o, "FraLager_Ku_Adresse2");
    // Country, postal code and place joined by single spaces, as in "NO 0150 Oslo"; an empty part
    // still leaves its space.
    v.FromAddress3 = Field(o, "FraLager_Ku_La_Id") + QLatin1Char(' ') + Field(o, "FraLager_Ku_Po_ID") + QLatin1Char(' ')
                     + Field(o, "FraLager_Po_Navn");
    v.ToName = Field(o, "Kunde_Ku_Navn");
    v.ToAddress1 = Field(o, "Kunde_Ku_Adresse1");
    v.ToAddress2 = Field(o, "Kunde_Ku_Adresse2");
    v.ToAddress3 = Field(o, "Kunde_Ku_La_Id") + QLatin1Char(' ') + Field(o, "Kunde_Ku_Po_ID") + QLatin1Char(' ')
                   + Field(o, "Kunde_Po_Navn");
    v.ToPhone = Field(o, "Kunde_Ku_Telefon");
    v.Routing = Gs1RoutingCode(Field(o, "Kunde_La_IsoNummer"), Field(o, "Kunde_Ku_La_Id"), Field(o, "Kunde_Ku_Po_ID"));
    return v;
}

// Copies the values into the form that is then printed as a picture of the label. The readable
// fields put the number prefixes in parentheses, as "(00)" before the SSCC, while lblSendNo,
// lblSSCCNo and lblRoutingKode carry prefix and number as one unbroken run. ZebraLabelText builds
// the same texts for its template, so a change of wording belongs in both.
void FillBlasterForm(TfrmEdiLabelDanzas& f, const TTransportLabelValues& v)
{
    f.lblCarrierName->setText(v.CarrierName);
    f.lblCarrierAddress1->setText(v.CarrierAddress1);
    f.lblCarrierAddress2->setText(v.CarrierAddress2);
    f.lblFromName->setText(v.FromName);
    f.lblFromAddress1->setText(v.FromAddress1);
    f.lblFromAddress2->setText(v.FromAddress2);
    f.lblFromAddress3->setText(v.FromAddress3);
    f.lblToName->setText(v.ToName);
    f.lblToAddress1->setText(v.ToAddress1);
    f.lblToAddress2->setText(v.ToAddress2);
    f.lblToAddress3->setText(v.ToAddress3);
    f.lblToPhone->setText(v.ToPhone);
    f.lblHumanSSCCNo->setText(QStringLiteral("(00)") + v.Sscc);
    f.lblHumanSendNo->setText(QStringLiteral("(401)") + v.SendNo);
    f.lblHuman2SendNo->setText(QStringLiteral("Sendings-ID/Consignment: (401)%1").arg(v.SendNo));
    f.lblHuman2SSCCNo->setText(QStringLiteral("Kolli-ID/Licence plate:(00)%1").arg(v.Sscc));
    f.lblSendNo->setText(QStringLiteral("401") + v.SendNo);
    f.lblSSCCNo->setText(QStringLiteral("00") + v.Sscc);
    f.lblRoutingKode->setText(QStringLiteral("421") + v.Routing);
    f.lblRoutingKode2->setText(QStringLiteral("Routing/produkt:(421)%1").arg(v.Routing));
    f.lblKg->setText(QStringLiteral("1 KG"));
    f.lblKolli->setText(QStringLiteral("Kolli: %1/%2").arg(v.Colli).arg(v.ColliCount));
}

// The numbers the order's labels take, and the parcels recorded with them, in one transaction.
struct TSeries {
    // False when the database function returned no row; the texts are then empty and the serials
    // 0.
    bool Found = false;
    QString EdpId, LevKode, Landskode;
    // Bare serials, not printable numbers: EdiSendNumber and EdiSscc combine them with the country
    // and supplier codes. FirstSscc is the first of a run of consecutive serials, one per label.
    qint64 SendSerial = 0, FirstSscc = 0;
    QString CarrierName, CarrierAddress1, CarrierAddress2;
};

// Reserves one consignment serial and a run of SSCC serials for the order, then rewrites its
// parcel rows. The reservation and the rows share a transaction, so numbers are not committed
// without the parcels that use them.
TSeries TakeNumbers(int orderId, int count)
{
    TScopedTransaction tx(ostrel::db::kMainConnection);
    TDataSet q(nullptr, QStringLiteral("qryEtikettnumre"));
    q.SetConnectionName(ostrel::db::kMainConnection);
    q.SetSQL(QStringLiteral("select * from dbo.TildelEtikettnumre(:Or_Id, :Antall)"));
    q.ParamByName(QStringLiteral("Or_Id")).SetValue(orderId);
    q.ParamByName(QStringLiteral("Antall")).SetValue(count);
    q.Open();
    TSeries s;
    // Leaves before the delete, so an order without a number series keeps the parcel rows it has.
    if (q.IsEmpty())
        return s;
    s.Found = true;
    s.EdpId = Field(q, "Edp_ID");
    s.LevKode = Field(q, "Edp_LevKode");
    s.Landskode = Field(q, "Edp_Landskode");
    // Read with FieldByName, unlike the texts around it: the serials are needed to build the
    // numbers, whereas a missing address line only leaves a blank.
    s.SendSerial = q.FieldByName(QStringLiteral("Sendingsnr"))->AsLargeInt();
    s.FirstSscc = q.FieldByName(QStringLiteral("ForsteSSCCnr"))->AsLargeInt();
    s.CarrierName = Field(q, "Edp_Navn");
    s.CarrierAddress1 = Field(q, "Edp_Adresse1");
    s.CarrierAddress2 = Field(q, "Edp_Adresse2");
    const QString sendNo = EdiSendNumber(s.Landskode, s.LevKode, s.SendSerial);

    // A reprint takes new numbers, so the rows of the earlier print go first; otherwise the order
    // would list parcels whose labels have been replaced.
    TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("delete from Kolli where Kol_Or_ID = :Or_Id"),
                   {{QStringLiteral("Or_Id"), orderId}});
    // Uses serials FirstSscc to FirstSscc + count - 1. With a first serial of 500 and 4 labels,
    // the rows hold the SSCCs of 500, 501, 502 and 503, all with the same consignment number.
    for (int c = 0; c < count; ++c)
        TDataSet::Exec(ostrel::db::kMainConnection,
                       QStringLiteral("insert into Kolli (Kol_Or_ID, Kol_ID, Kol_SendingsID) values (:Or_Id, :Kol_Id, :Send)"),
                       {{QStringLiteral("Or_Id"), orderId},
                        {QStringLiteral("Kol_Id"), EdiSscc(s.Landskode, s.LevKode, s.FirstSscc + c)},
                        {QStringLiteral("Send"), sendNo}});
    // Committed before the warnings below, so that a message waiting for the user does not hold
    // the transaction open.
    tx.Commit();

    // Nearly used-up series are told once the numbers are taken; the labels still print.
    if (TField* f = q.FindField(QStringLiteral("LedigeSendingsnr")); f && !f->IsNull() && f->AsInteger() < 10)
        ShowWarning(QStringLiteral("Det er kun %1 ledige sendingsnummer igjen for denne EDI profilen. Kontakt %2 for ny nummerserie.")
                        .arg(f->AsInteger())
                        .arg(s.EdpId));
    // The limit grows with the size of the order: for 4 labels the warning comes when fewer than
    // 14 numbers are reported free. A null or missing column gives no warning.
    if (TField* f = q.FindField(QStringLiteral("LedigeSSCCnr")); f && !f->IsNull() && f->AsLargeInt() < count + 10)
        ShowWarning(QStringLiteral("Det er kun %1 ledige SSCC-nummer igjen for denne EDI profilen. Kontakt %2 for ny nummerserie.")
                        .arg(f->AsLargeInt())
                        .arg(s.EdpId));
    return s;
}
} // namespace

QStringList LabelPrinterModelNames()
{
    // The order must follow TLabelPrinterModel, since the enum value is used as an index. The
    // Zebra entry is also the file name of its template, so renaming it changes which file is
    // looked for.
    return {QStringLiteral("Cognitive Blaster"), QStringLiteral("Zebra GK 420d"), QStringLiteral("kalvani.WMS")};
}

QString ZebraLabelText(const QString& templateText, const TTransportLabelValues& v)
{
    QString t = templateText;
    const QString routing = v.Routing;
    // A list rather than a map, so markers are replaced in the order written, each on the text
    // left by the one before. Three markers are plain runs of digits without brackets; a template
    // must contain exactly these runs where the numbers belong, and the same run elsewhere in it
    // would be replaced too. A marker the template lacks has no effect.
    const QList<std::pair<QString, QString>> tags = {
        {QStringLiteral("[CarrierName]"), v.CarrierName},
        {QStringLiteral("[CarrierAddress1]"), v.CarrierAddress1},
        {QStringLiteral("[CarrierAddress2]"), v.CarrierAddress2},
        {QStringLiteral("[FromName]"), v.FromName},
        {QStringLiteral("[FromAddress1]"), v.FromAddress1},
        {QStringLiteral("[FromAddress2]"), v.FromAddress2},
        {QStringLiteral("[FromAddress3]"), v.FromAddress3},
        {QStringLiteral("[ToName]"), v.ToName},
        {QStringLiteral("[ToAddress1]"), v.ToAddress1},
        {QStringLiteral("[ToAddress2]"), v.ToAddress2},
        {QStringLiteral("[ToAddress3]"), v.ToAddress3},
        {QStringLiteral("[ToPhone]"), v.ToPhone},
        {QStringLiteral("[HumanSSCCNo]"), QStringLiteral("(00)") + v.Sscc},
        {QStringLiteral("[HumanSendNo]"), QStringLiteral("(401)") + v.SendNo},
        {QStringLiteral("11111111111111111"), v.SendNo},
        {QStringLiteral("[Human2SendNo]"), QStringLiteral("Sendings-ID/Consignment: (401)%1").arg(v.SendNo)},
        {QStringLiteral("[Human2SSCCNo]"), QStringLiteral("Kolli-ID/Licence plate:(00)%1").arg(v.Sscc)},
        {QStringLiteral("[SendNo]"), QStringLiteral("401") + v.SendNo},
        {QStringLiteral("333333333333333335"), v.Sscc},
        {QStringLiteral("2222222"), routing},
        {QStringLiteral("[RoutingCode2]"), QStringLiteral("Routing/produkt:(421)%1").arg(routing)},
        {QStringLiteral("[Kg]"), QStringLiteral("1 KG")},
        {QStringLiteral("[Colli]"), QStringLiteral("Kolli: %1/%2").arg(v.Colli).arg(v.ColliCount)},
    };
    for (const auto& [marker, value] : tags)
        ReplaceTag(t, marker, value);
    // Done after the markers, so that letters in inserted names and addresses are escaped along
    // with the template's own: "Ørsta" becomes "\9Drsta".
    const QList<std::pair<QString, QString>> letters = {
        {QStringLiteral("æ"), QStringLiteral("\\91")}, {QStringLiteral("ø"), QStringLiteral("\\9B")},
        {QStringLiteral("å"), QStringLiteral("\\86")}, {QStringLiteral("Æ"), QStringLiteral("\\92")},
        {QStringLiteral("Ø"), QStringLiteral("\\9D")}, {QStringLiteral("Å"), QStringLiteral("\\8F")}};
    for (const auto& [letter, escape] : letters)
        t.replace(letter, escape);
    return t;
}

// "A\r\nB\r\n" gives the two lines A and B. Just one final empty line is dropped, so blank lines
// inside the text or before the last line end are kept; an empty text gives no lines.
QStringList ZebraLabelLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = t.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Counts the order's entries that have a sending time; entries still waiting to be sent do not
// block a print.
bool TTransportEtiketter::EdiIkkeSendt(int orderId)
{
    return TDataSet::SelectValue(ostrel::db::kMainConnection,
                                 QStringLiteral("select count(*) from EdiOrdreListe where Eol_Or_ID = :Or_Id and Eol_SendtTidspunkt is not null"),
                                 {{QStringLiteral("Or_Id"), orderId}})
               .toInt()
           == 0;
}

void TTransportEtiketter::PrintEtiketter(TDataSet& qryOrdre)
{
    // With no printer model chosen, or an unknown one, nothing is printed and no number is taken.
    switch (PrinterModel) {
    case lpmBlaster:
    case lpmZebra:
        PrintRawLabels(qryOrdre);
        break;
    case lpmWms:
        BookWmsTransport(IntField(qryOrdre, "Or_ID"));
        break;
    default:
        break;
    }
}

// The order of steps matters: the template, the label count and the EDI state are all settled
// before TakeNumbers, because from there on serials are used up and the parcel rows rewritten.
void TTransportEtiketter::PrintRawLabels(TDataSet& o)
{
    const int orderId = IntField(o, "Or_ID");
    QString templateText;
    if (PrinterModel == lpmZebra) {
        // The folder set on the object wins, then the shared default, then the one beside the
        // application.
        const QString folder = !TemplateFolder.isEmpty()        ? TemplateFolder
                               : !DefaultTemplateFolder.isEmpty() ? DefaultTemplateFolder
                                                                  : GetApplicationFolder() + QStringLiteral("Labels/Template/");
        const QString path = QDir(folder).filePath(LabelPrinterModelNames().at(lpmZebra) + QStringLiteral(".lbl"));
        QFile file(path);
        if (!file.exists()) {
            ShowInformation(QStringLiteral("Etikettmalen %1 eksisterer ikke. Lag denne f.eks. med ZebraDesigner.").arg(path));
            return;
        }
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Klarte ikke å lese etikettmalen %1").arg(path));
        // The printer's tools save templates in the workstation's code page.
        templateText = QStringDecoder("windows-1252").decode(file.readAll());
    }
    // One label per parcel and per pallet, numbered in one sequence: 3 parcels and 1 pallet give
    // "Kolli: 1/4" to "Kolli: 4/4". An order with neither ends quietly.
    const int count = IntField(o, "Or_AntKolli") + IntField(o, "Or_AntPaller");
    if (count <= 0)
        return;
    // A new print would replace the parcel numbers in Kolli, so it is refused once a message about
    // the order has gone out.
    if (!EdiIkkeSendt(orderId)) {
        ShowInformation(QStringLiteral("Du kan ikke skrive ut etiketter på ordrenr. %1, fordi EDI melding er sendt.").arg(orderId));
        return;
    }
    // The receiver's routing code is checked before any number is taken for the labels.
    TTransportLabelValues v = OrderValues(o);
    const TSeries s = TakeNumbers(orderId, count);
    // Nothing has been recorded in this case. The Zebra path ends without a message, while the
    // Blaster path raises an error.
    if (!s.Found) {
        if (PrinterModel == lpmZebra)
            return;
        throw Exception(QStringLiteral("Landskoden må være 2 siffer"));
    }

    v.CarrierName = s.CarrierName;
    v.CarrierAddress1 = s.CarrierAddress1;
    v.CarrierAddress2 = s.CarrierAddress2;
    // Built from the same three values as in TakeNumbers, so the label shows the consignment
    // number stored in Kolli.
    v.SendNo = EdiSendNumber(s.Landskode, s.LevKode, s.SendSerial);
    v.ColliCount = count;
    for (int c = 1; c <= count; ++c) {
        v.Colli = c;
        // The loop counts from 1 for the printed parcel number, hence the - 1: label 1 takes
        // FirstSscc itself, matching the first row TakeNumbers inserted.
        v.Sscc = EdiSscc(s.Landskode, s.LevKode, s.FirstSscc + c - 1);
        TEdiLabel label;
        label.SetPrinterName(PrinterName);
        if (PrinterModel == lpmBlaster) {
            // A new form for each label; it lives until both print calls are done, as
            // ControlToPrint points into it.
            TfrmEdiLabelDanzas form;
            FillBlasterForm(form, v);
            label.ControlToPrint = form.pnlLabel;
            label.Content.clear();
            label.PrintControl();
            label.PrintContent();
        } else {
            label.Content = ZebraLabelLines(ZebraLabelText(templateText, v));
            label.PrintContentZebra();
        }
        // Lets the application handle pending events, such as repainting, between labels of a long
        // run.
        QCoreApplication::processEvents();
    }
}

void TTransportEtiketter::BookWmsTransport(int orderId)
{
    // Without a chosen warehouse printer there is no booking at all, and the caller is not told.
    if (!WmsPrinterId)
        return;
    try {
        TapiWrapper* api = TapiWrapper::Instance();
        if (!api)
            throw Exception(QStringLiteral("OstrelAPI er ikke satt opp."));
        auto request = std::make_shared<TapiProductOrderTransportBookingRequest>();
        request->SetProductOrderId(orderId);
        request->SetWmsPrinterId(TNullable<qint32>(*WmsPrinterId));
        const auto response = api->TransportAutomationClient().BeginCreateProductOrderTransportBooking(request)->WaitForResultWithDialog();
        if (response) {
            // A response without a parcel list counts as an empty one; the list is only used for
            // logging, one entry per parcel.
            const auto parcels = response->GetParcels().value_or(QList<std::shared_ptr<IapiProductOrderTransportBookingResponseParcel>>());
            for (const auto& parcel : parcels)
                if (parcel)
                    Logger().LogInformation(
                        QStringLiteral("Created Transport Booking {TransportBookingId} with Parcel No {Sscc} on Product Order Id {OrderId}"),
                        {response->GetTransportBookingId(), parcel->GetSscc().GetValueOrDefault(), orderId});
        }
    } catch (const std::exception& e) {
        Logger().LogError(QStringLiteral("An error occured while creating a transport booking for order id {OrderId} - {ErrorMessage}"),
                          {orderId, ExceptionMessage(e)});
        // Logged and then passed on unchanged, so the caller still learns that the booking failed.
        throw;
    }
}

} // namespace ostrel::documents
