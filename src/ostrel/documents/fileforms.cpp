/*
 * Turns the values of one order into the text that outside systems read. The writers take their
 * values mostly through TRecordValues::Text, which makes null empty and gives number columns a
 * decimal comma. EdisoftFields returns padded fields that fit a TEdiSoft record, while
 * LogistraLine and GenericLine return a finished line. TEdiSoft only collects records and joins
 * them, with or without a delimiter, when asked.
 */
#include "fileforms.h"

#include "core/currency.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/utilities.h"

#include <QRegularExpression>

namespace ostrel::documents {

// Names are stored in lower case, so of two pairs whose names differ only in case the later one
// wins.
TRecordValues::TRecordValues(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto& [name, value] : values)
        Set(name, value);
}

QString RegionalNumberText(const QVariant& value)
{
    if (value.isNull())
        return {};
    // A double gets six fixed decimals because toString could give an exponent, which the pattern
    // below would refuse. 1234.5 becomes "1234.500000", then "1234.5" and at last "1234,5".
    QString text = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'f', 6) : value.toString();
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    if (!number.match(text).hasMatch())
        return text;
    // Zeros are cut only behind a decimal point; otherwise 100 would shrink to 1.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        // "12.000000" has lost its zeros and reads "12." by now, so the point goes too.
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text.replace(u'.', u',');
}

QString TRecordValues::Text(const QString& name) const
{
    const QVariant v = Value(name);
    if (v.isNull())
        return {};
    // Exact decimal text counts as a number only when its column was set with SetNumber: "12.50"
    // then reads "12,5", while the same text stored with Set stays "12.50".
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || FNumbers.contains(name.toLower()))
        return RegionalNumberText(v);
    return v.toString();
}

TFileFormWriter FileFormWriterOf(const QString& description)
{
    // The order of the tests decides when a description holds more than one of the names: one with
    // both LOGISTRA and LEMAN gets the Logistra writer. A description with none of them gets the
    // generic one.
    const QString d = description.toUpper();
    if (d.contains(QStringLiteral("EDISOFT")))
        return TFileFormWriter::fwEdisoft;
    if (d.contains(QStringLiteral("LOGISTRA")))
        return TFileFormWriter::fwLogistra;
    if (d.contains(QStringLiteral("ONGOING")))
        return TFileFormWriter::fwOngoing;
    if (d.contains(QStringLiteral("CARGONIZER")))
        return TFileFormWriter::fwCargonizer;
    if (d.contains(QStringLiteral("LEMAN")))
        return TFileFormWriter::fwLeman;
    return TFileFormWriter::fwGeneric;
}

namespace {

// Blanks and control characters off both ends.
QString TrimControl(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

QString Fixed(const QString& text, int width)
{
    // Both cuts and pads, so the result is exactly width characters: at width 4 "abcdef" becomes
    // "abcd" and "ab" gets two blanks behind it.
    return text.left(width).leftJustified(width, u' ');
}

TCurrency Amount(const QVariant& v)
{
    return TCurrency::FromVariant(v);
}

// The delivery-address lines of the customer: the delivery line when it is not blank.
QString DeliveryLine(const TRecordValues& order, int n)
{
    const QString lev = order.Text(QStringLiteral("Kunde_Ku_LevAdresse%1").arg(n));
    return lev.trimmed().isEmpty() ? order.Text(QStringLiteral("Kunde_Ku_Adresse%1").arg(n)) : lev;
}

} // namespace

void TEdiSoft::AddRecord(const QStringList& fields)
{
    FRecords.append(fields);
}

void TEdiSoft::GetRecordStrings(QStringList& target, const QString&) const
{
    // The caller's list is replaced, not added to.
    target.clear();
    for (const QStringList& r : FRecords)
        target.append(r.join(QString()));
}

void TEdiSoft::GetDelimitedRecordStrings(QStringList& target, const QString& delimiter) const
{
    target.clear();
    for (const QStringList& r : FRecords) {
        // Such a record would otherwise be an empty line, which a reader could not tell from no
        // record.
        if (r.size() == 1 && r.first().isEmpty()) {
            target.append(QStringLiteral("\"\""));
            continue;
        }
        QStringList out;
        for (const QString& f : r) {
            // The test for an empty delimiter is needed because every string contains the empty
            // string, so each field would be quoted.
            bool quote = f.contains(u'"') || (!delimiter.isEmpty() && f.contains(delimiter));
            for (const QChar c : f)
                quote = quote || c.unicode() <= 32;
            // The field 5" pipe is written as "5"" pipe".
            out.append(quote ? u'"' + QString(f).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"' : f);
        }
        target.append(out.join(delimiter));
    }
}

void TEdiSoft::SaveRecordsToFile(const QString& fileName, const QString& delimiter) const
{
    QStringList lines;
    GetDelimitedRecordStrings(lines, delimiter);
    SaveFileAtOnce(fileName, BatchFileBytes(lines));
}

QString ConsigneePhone(const TRecordValues& d)
{
    // The order's number must hold more than blanks to be used, but the customer's mobile only has
    // to be not null, so an empty mobile is returned ahead of the telephone.
    if (d.HasText(QStringLiteral("Or_Telefon")))
        return d.Text(QStringLiteral("Or_Telefon"));
    if (!d.IsNull(QStringLiteral("Kunde_Ku_Mobil")))
        return d.Text(QStringLiteral("Kunde_Ku_Mobil"));
    return d.Text(QStringLiteral("Kunde_Ku_Telefon"));
}

QString ConsigneeEmail(const TRecordValues& d)
{
    // Only null counts as missing: an order e-mail stored as empty text is returned empty.
    return d.IsNull(QStringLiteral("Or_Epost")) ? d.Text(QStringLiteral("Kunde_Ku_Epost")) : d.Text(QStringLiteral("Or_Epost"));
}

QString EdisoftRemark(const QString& info)
{
    // The cut comes before the line breaks are replaced, so a break within the 70 characters
    // counts as two. A break split by the cut leaves a lone CR at the end, which trimmed removes.
    QString s = info.left(70).trimmed();
    // CR LF has to go first: in CR LF CR LF the other replacement would find the LF CR in the
    // middle and leave a stray CR and LF around it.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QStringLiteral("\n\r"), QStringLiteral(" "));
    return s;
}

// Position and width are the whole layout, since GetRecordStrings joins the fields without a
// separator. Changing a width, or dropping one of the empty fields, shifts everything behind it.
QStringList EdisoftFields(const TFileFormOrder& o, bool returnRecord)
{
    const TRecordValues& d = o.Order;
    // The source follows from whether the order has an address, not from the single field: a blank
    // field in that address stays blank and is not filled from the customer.
    const auto either = [&](const char* addressField, const char* customerField) {
        return o.Address ? o.Address->Text(QString::fromLatin1(addressField)) : d.Text(QString::fromLatin1(customerField));
    };
    // For an order handed out in a store, the store's department number and name take the places
    // of postcode and town.
    const bool inStore = !d.IsNull(QStringLiteral("Or_Utlevering_Ik_Ku_Id"));
    const QString phone = ConsigneePhone(d);
    const QString email = ConsigneeEmail(d);
    // Written only when above zero; otherwise its field is all blanks.
    const TCurrency cod = Amount(d.Value(QStringLiteral("Oppkravsbelop")));
    const QString reference = o.Firmanavn.toUpper().contains(QStringLiteral("FENNIK")) ? d.Text(QStringLiteral("ZODVismaGlobal"))
                                                                                       : d.Text(QStringLiteral("ZOD"));
    QString freight = d.Text(returnRecord ? QStringLiteral("Lb_FraktkodeRetur") : QStringLiteral("Lb_Fraktkode"));
    // Only a null freight code falls back to the order's Or_Lb_Id; one stored as empty text stays
    // empty.
    if (d.IsNull(returnRecord ? QStringLiteral("Lb_FraktkodeRetur") : QStringLiteral("Lb_Fraktkode")))
        freight = d.Text(QStringLiteral("Or_Lb_Id"));
    const QString pickUp = d.IsNull(QStringLiteral("Or_Utleveringssted_Id")) ? d.Text(QStringLiteral("Or_LevAdr1"))
                                                                             : d.Text(QStringLiteral("Or_Utleveringssted_Id"));
    const int kolli = d.Value(QStringLiteral("Or_AntKolli")).toInt();
    // Gross weight and volume are written per package, and the divisor is at least 1 so that a
    // null or zero count cannot divide by zero. A gross weight of 12 on 3 packages gives 4 each;
    // without a count the total stands.
    const TCurrency packages(kolli > 0 ? kolli : 1);

    const QList<std::pair<QString, int>> fields = {
        {d.Text(QStringLiteral("Or_ID")), 15},
        {either("Adr_Adresse1", "Kunde_Ku_Navn"), 35},
        {either("Adr_Adresse2", "Kunde_Ku_Adresse1"), 35},
        {either("Adr_Adresse3", "Kunde_Ku_Adresse2"), 35},
        {inStore ? d.Text(QStringLiteral("UtleverIButikkAvdNr")) : either("Adr_PO_ID", "Kunde_Ku_Po_ID"), 10},
        {inStore ? d.Text(QStringLiteral("UtleverIButikkAvdNavn")) : either("PO_Navn", "Kunde_Po_Navn"), 35},
        {QString(), 35},
        {QString(), 10},
        {QString(), 35},
        {d.Text(QStringLiteral("Kunde_Ku_ID")), 20},
        {d.Text(QStringLiteral("Kunde_Ku_Navn")), 35},
        {phone, 14},
        {QString(), 35},
        {email, 50},
        {cod > TCurrency() ? FormatFloat(QStringLiteral("0.00"), cod) : QString(), 11},
        {QString(), 10},
        {reference, 35},
        {QString(), 25},
        {d.Text(QStringLiteral("Kunde_Ku_La_Id")), 3},
        {QString(), 8},
        {d.Text(QStringLiteral("Kunde_Ku_Telefax")), 14},
        {QString(), 25},
        {QString(), 50},
        {freight, 25},
        {d.IsNull(QStringLiteral("Or_AntKolli")) ? QString() : QString::number(kolli), 2},
        {QString(), 8},
        {pickUp, 70},
        {EdisoftRemark(d.Text(QStringLiteral("Or_Info"))), 70},
        {FormatFloat(QStringLiteral("0.00"), Amount(o.BruttoVekt) / packages), 8},
        {FormatFloat(QStringLiteral("0.00"), Amount(o.BruttoDm3) / packages), 8},
        {o.EdisoftPrinterName, 20},
        {o.Address ? o.Address->Text(QStringLiteral("Tra_EksternId")) : d.Text(QStringLiteral("Tra_EksternId")), 10},
        {d.Text(QStringLiteral("Lb_Produkt")), 10},
        {d.Text(QStringLiteral("Or_Fra_Ik_Ku_ID")), 10},
        {d.Text(QStringLiteral("Or_Eier_Ik_Ku_ID")), 10},
    };
    QStringList out;
    for (const auto& [text, width] : fields)
        out.append(Fixed(text, width));
    return out;
}

QString LogistraLine(const TFileFormOrder& o)
{
    const TRecordValues& d = o.Order;
    // All 61 places exist from the start, so a number that is never set still yields its ";" and
    // the later fields keep their positions.
    QStringList f(61);
    // Takes the field number counted from 1; a number outside 1 to 61 would index outside the
    // list.
    const auto set = [&f](int no, const QString& text) { f[no - 1] = text; };
    // Trimmed for the comparisons below only; field 2 carries the code as stored.
    const QString levKode = d.Text(QStringLiteral("Edp_LevKode")).trimmed();
    set(1, d.Text(QStringLiteral("Or_ID")));
    set(2, d.Text(QStringLiteral("Edp_LevKode")));
    set(3, QStringLiteral("1"));
    set(4, QStringLiteral("1"));
    set(5, QStringLiteral("2"));
    set(6, d.Text(QStringLiteral("Edp_Kundenr")));
    set(9, d.Text(QStringLiteral("Kunde_Ku_Navn")));
    set(10, d.Text(QStringLiteral("Kunde_Ku_Adresse1")));
    set(11, d.Text(QStringLiteral("Kunde_Ku_Adresse2")));
    set(12, d.Text(QStringLiteral("Kunde_Ku_La_Id")));
    set(13, d.Text(QStringLiteral("Kunde_Ku_Po_ID")));
    set(14, d.Text(QStringLiteral("Kunde_Po_Navn")));
    set(23, d.Text(QStringLiteral("Or_AntKolli")));
    set(24, d.Text(QStringLiteral("Or_Nettovekt")));
    set(25, d.Text(QStringLiteral("Or_Volum")));
    if (levKode == QStringLiteral("1002"))
        set(27, QStringLiteral("21"));
    else if (levKode == QStringLiteral("1003"))
        set(27, QStringLiteral("36"));
    // Field 28 is filled for code 1002 alone; with 1003 it stays empty although field 27 is set.
    if (levKode == QStringLiteral("1002"))
        set(28, QStringLiteral("14~") + FormatFloat(QStringLiteral("#.##"), Amount(o.SumInklMva)) + u'~'
                    + d.Text(QStringLiteral("Or_Vu_ID")) + QStringLiteral("~~") + o.Postgiro + QStringLiteral("#18"));
    set(48, d.Text(QStringLiteral("Kunde_Ku_Epost")));
    set(50, d.Text(QStringLiteral("Kunde_Ku_Telefon")));
    set(56, d.Text(QStringLiteral("Kunde_Ku_Navn")));
    set(57, DeliveryLine(d, 1));
    set(58, DeliveryLine(d, 2));
    set(59, d.Text(QStringLiteral("Or_Lev_Po_La_Id")));
    set(60, d.Text(QStringLiteral("Or_Lev_Po_ID")));
    set(61, d.Text(QStringLiteral("LevAdrPoststed_Po_Navn")));
    QString line;
    // The ";" is added before trimming, so only leading blanks go from a field with text: " Oslo "
    // becomes "Oslo ;". A field of blanks alone becomes ";".
    for (const QString& field : std::as_const(f))
        line += TrimControl(field + u';');
    return line;
}

QString GenericLine(const TFileFormOrder& o)
{
    const TRecordValues& d = o.Order;
    QString postcode = d.Text(QStringLiteral("Kunde_Ku_Po_ID")), place = d.Text(QStringLiteral("Kunde_Po_Navn"));
    // A filled third delivery line replaces the customer's postcode and place. Both are cleared
    // first, so a line that cannot be split leaves them blank instead of pairing the delivery
    // address with the customer's own town.
    if (d.HasText(QStringLiteral("Kunde_Ku_LevAdresse3"))) {
        postcode.clear();
        place.clear();
        QString head, tail;
        if (SplitAtFirstNonDigit(d.Text(QStringLiteral("Kunde_Ku_LevAdresse3")), head, tail)) {
            postcode = head;
            place = tail;
        }
    }
    // The reader finds values by their position between the tabs, so an empty value keeps its
    // place and the order id stands twice.
    const QStringList f = {
        d.Text(QStringLiteral("OrdreEierInfo_Ik_Avdelingsnumm")),
        d.Text(QStringLiteral("Kunde_Ku_ID")),
        d.Text(QStringLiteral("Kunde_Ku_Navn")),
        DeliveryLine(d, 1),
        DeliveryLine(d, 2),
        postcode,
        place,
        d.Text(QStringLiteral("Kunde_Ku_La_Id")),
        d.Text(QStringLiteral("Or_ID")),
        d.Text(QStringLiteral("Lb_Fraktkode")),
        d.Text(QStringLiteral("Or_ID")),
        d.Text(QStringLiteral("Or_Fakturanummer")),
        FormatFloat(QStringLiteral("0.00"), Amount(d.Value(QStringLiteral("Oppkravsbelop")))),
        o.SkriverNavn.value_or(QString()),
        FormatFloat(QStringLiteral("0"), Amount(d.Value(QStringLiteral("Or_AntKolli")))),
    };
    return f.join(u'\t');
}

} // namespace ostrel::documents
