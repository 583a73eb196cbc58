/*
 * Reads an OCR file of fixed 80-character records into a transmission with its assignments and
 * their transactions, and gives access to them by index. Execute loads the file and hands the
 * bytes to Read, which takes them line by line through TRecord, enforces the nesting of records
 * 10, 20, 30, 31, 88 and 89, and compares the counts and sums in the end records with what it
 * found. A breach throws with the line number, while a bad date just adds a message. After a read,
 * a caller sets the assignment index first and the transaction index second.
 */
#include "ocr.h"

#include "core/exception.h"
#include "core/valuetext.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace ostrel::receivables {

namespace {

constexpr int kRecordLength = 80;

// The text is inserted last, so a percent sign in it, perhaps from the file, is not taken for a
// place marker.
QString Refusal(int record, const QString& text)
{
    return QStringLiteral("OCR-filen kan ikke leses inn. Record %1: %2").arg(record).arg(text);
}

QString Kroner(TCurrency c)
{
    return FormatFixed(QVariant::fromValue(c), 2);
}

// A running sum that would leave the range of an amount is refused at the record that adds to it.
TCurrency Added(TCurrency sum, TCurrency amount, int record, const char* what)
{
    // Signed overflow is undefined in C++, so the addition is tested on the scaled 64-bit values
    // instead of being checked afterwards.
    std::int64_t scaled = 0;
    if (__builtin_add_overflow(sum.Scaled(), amount.Scaled(), &scaled))
        throw Exception(Refusal(record, QStringLiteral("summen av beløpene i %1 er for stor.").arg(QString::fromUtf8(what))));
    return TCurrency::FromScaled(scaled);
}

// The characters of v from pos, at most len, as mid does.
QByteArrayView Mid(QByteArrayView v, qsizetype pos, qsizetype len)
{
    // sliced requires a range inside the view; this test and the min keep it there when a field
    // starts or ends past the line.
    if (pos >= v.size())
        return QByteArrayView();
    return v.sliced(pos, std::min(len, v.size() - pos));
}

// One record of the file being read, with its line number for the messages. Fields are read
// straight from the bytes (the reader has checked they are printable ASCII).
// Most fields repeat from one record to the next (codes, dates, accounts): the text of the
// last record of each type at each position is shared instead of made again.
using TTextCache = std::array<std::array<QString, 80>, 3>;

// Holds a view of the line and plain pointers to the message list and the cache, and owns none of
// them, so it must not outlive the content being read. Positions are counted from 1, as in the
// error messages.
class TRecord {
public:
    TRecord(QByteArrayView line, int number, QStringList* meldinger, TTextCache* cache = nullptr)
        : FLine(line), FNumber(number), FMeldinger(meldinger), FCache(cache)
    {
    }

    QString Text(int pos, int len) const
    {
        const QByteArrayView bytes = Mid(FLine, pos - 1, len);
        if (!FCache || pos < 1 || pos > 80)
            return QString::fromLatin1(bytes);
        // The eighth character, the second digit of the record type, picks the cache row: 0 for
        // records 10, 20 and 30, 1 for 31, 2 for the rest, such as 88 and 89. Alternating 30 and
        // 31 records thus do not push out each other's texts.
        const int kind = FLine.size() > 7 && FLine[7] == '1' ? 1 : FLine.size() > 7 && FLine[7] == '0' ? 0 : 2;
        QString& last = (*FCache)[kind][pos - 1];
        // The cached text is compared before it is reused, so a different length or record at the
        // same position costs a new string but cannot give a wrong one.
        if (last.size() != bytes.size() || QLatin1StringView(bytes) != last)
            last = QString::fromLatin1(bytes);
        return last;
    }
    // Digits only (leading blanks allowed), at most 18 of them.
    qint64 Number(int pos, int len, const char* what) const
    {
        // Blanks are accepted in front only: "  12" is 12, while "12  " and an all-blank field are
        // refused. The limit of 18 digits keeps v inside 64 bits, and callers must keep len within
        // it.
        const QByteArrayView t = Mid(FLine, pos - 1, len);
        qsizetype i = 0;
        while (i < t.size() && t[i] == ' ')
            ++i;
        bool ok = i < t.size();
        qint64 v = 0;
        for (; ok && i < t.size(); ++i) {
            ok = t[i] >= '0' && t[i] <= '9';
            v = v * 10 + (t[i] - '0');
        }
        if (!ok)
            throw Exception(Refusal(FNumber, QStringLiteral("%1 (tegn %2 til %3) er ikke et tall: «%4».")
                                                 .arg(QString::fromUtf8(what)).arg(pos).arg(pos + len - 1).arg(Text(pos, len))));
        return v;
    }
    // Øre in the file, kroner in the result.
    TCurrency Amount(int pos, int len, const char* what) const
    {
        const qint64 ore = Number(pos, len, what);
        // Tested before the multiplication, which could otherwise overflow. A field of 12345 øre
        // becomes 123.45 kroner.
        if (ore > std::numeric_limits<qint64>::max() / (TCurrency::Scale / 100))
            throw Exception(Refusal(FNumber, QStringLiteral("%1 er for stort.").arg(QString::fromUtf8(what))));
        return TCurrency::FromScaled(ore * (TCurrency::Scale / 100));
    }
    // DDMMYY in the years 2000 to 2099; a null date (shown once) when it is no date.
    QDate Date(int pos) const
    {
        const QByteArrayView t = Mid(FLine, pos - 1, 6);
        bool ok = t.size() == 6;
        for (const char c : t)
            ok = ok && c >= '0' && c <= '9';
        QDate d;
        if (ok) {
            // Day, month and year stand at offsets 0, 2 and 4: 310124 is 31 January 2024. Digits
            // that form no real day, such as 310224, give an invalid QDate and end in the message
            // below.
            const auto two = [&t](int at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
            d = QDate(2000 + two(4), two(2), two(0));
        }
        if (!d.isValid()) {
            // A bad date does not stop the read; the message is collected and the field stays
            // null, so users of the dates must expect that.
            FMeldinger->append(QStringLiteral("Klarar ikke å lage en dato utifra %1").arg(QString::fromLatin1(t)));
            return QDate();
        }
        return d;
    }
    std::uint8_t TransType() const
    {
        // Stored in one byte as the original did: codes outside 09 to 17 wrap to other values.
        return std::uint8_t(Number(5, 2, "Transaksjonstypen") - 9);
    }
    int No() const { return FNumber; }

private:
    QByteArrayView FLine;
    int FNumber;
    QStringList* FMeldinger;
    TTextCache* FCache;
};

TRecordType TypeOf(QByteArrayView line)
{
    // The type stands in characters 7 and 8, which is offset 6 here, where TRecord would say
    // position 7.
    const QByteArrayView t = Mid(line, 6, 2);
    if (t == "10")
        return TRecordType::rtStartForsend;
    if (t == "89")
        return TRecordType::rtSluttForsend;
    if (t == "20")
        return TRecordType::rtStartOppdrag;
    if (t == "88")
        return TRecordType::rtSluttOppdrag;
    if (t == "30")
        return TRecordType::rtBelopPost1;
    if (t == "31")
        return TRecordType::rtBelopPost2;
    return TRecordType::rtUnknown;
}

QString CountMismatch(const char* what, qint64 stated, qint64 found)
{
    return QStringLiteral("sluttrecorden oppgir %1 %2, men filen har %3.").arg(stated).arg(QString::fromUtf8(what)).arg(found);
}

} // namespace

// Gives an empty text for values outside the known types, which the wrapping in TransType can
// produce: code 00 becomes 247.
QString TransaksjonstypeTekst(std::uint8_t type)
{
    switch (type) {
    case ttUnknown: return QStringLiteral("Ukjent");
    case ttGiroBelastetKonto: return QStringLiteral("Giro belastet konto");
    case ttFasteOppdrag: return QStringLiteral("Fast oppdrag");
    case ttDirekteRemittering: return QStringLiteral("Direkte remittering");
    case ttBTG: return QStringLiteral("BTG");
    case ttSkrankeGiro: return QStringLiteral("Skranke giro");
    case ttAvtaleGiro: return QStringLiteral("Avtale giro");
    case ttTeleGiro: return QStringLiteral("Tele giro");
    case ttGiroKontant: return QStringLiteral("Kontant");
    default: return QString();
    }
}

// Returns false without a message when no name is set or the name is not a file; other failures
// throw. In both cases the result of an earlier read stays in place.
bool TOcr::Execute()
{
    const QFileInfo info(FileName);
    if (FileName.isEmpty() || !info.isFile())
        return false;
    if (info.size() > MaxFileSize)
        throw Exception(QStringLiteral("Filen %1 er for stor (%2 MB) til å være en OCR-fil. Største tillatte størrelse er %3 MB.")
                            .arg(FileName).arg(info.size() / (1024 * 1024)).arg(MaxFileSize / (1024 * 1024)));
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarer ikke å åpne filen %1: %2").arg(FileName, file.errorString()));
    // One byte more than allowed is requested, so a file that has grown since its size was checked
    // is still caught, without reading all of it.
    const QByteArray content = file.read(MaxFileSize + 1);
    file.close();
    if (content.size() > MaxFileSize)
        throw Exception(QStringLiteral("Filen %1 er for stor til å være en OCR-fil.").arg(FileName));
    Read(content);
    return true;
}

// Builds everything in local variables and moves it into the members at the end, so a refused file
// leaves the former transmission and messages untouched. The two pointers tell where the reader
// is: oppdrag is set between records 20 and 88, transaksjon from a record 30 until the assignment
// starts anew or ends.
void TOcr::Read(const QByteArray& content)
{
    QStringList meldinger;
    std::optional<TForsendelse> forsendelse;
    TOppdragItem* oppdrag = nullptr;
    TTransaksjon* transaksjon = nullptr;
    bool slutt = false;
    qint64 oppdragRecords = 0;
    qint64 records = 0, transer = 0;
    TCurrency sum, oppdragSum;

    const auto cache = std::make_unique<TTextCache>();
    qsizetype start = 0;
    int number = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        // The last line may lack a newline; start then passes the end of the content and the loop
        // stops.
        if (end < 0)
            end = content.size();
        QByteArrayView bytes = Mid(content, start, end - start);
        start = end + 1;
        ++number;
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (bytes.trimmed().isEmpty()) {
            // Blank lines may only follow the end of the transmission.
            if (slutt)
                continue;
            throw Exception(Refusal(number, QStringLiteral("linjen er tom.")));
        }
        // Checked before the length, so a file of the wrong kind gets a message about its
        // characters instead of a puzzling count. The cast is needed because char may be signed,
        // and bytes above 0x7F would then look negative.
        for (const char b : bytes) {
            const auto u = static_cast<unsigned char>(b);
            if (u < 0x20 || u >= 0x7F)
                throw Exception(Refusal(number, QStringLiteral("linjen har tegn som ikke hører hjemme i en OCR-fil "
                                                               "(feil filtype eller tegnsett).")));
        }
        // The exact length is what lets the fields below be read at fixed positions without
        // further checks.
        if (bytes.size() != kRecordLength)
            throw Exception(Refusal(number, QStringLiteral("linjen har %1 tegn, men en OCR-record har %2.")
                                                .arg(bytes.size()).arg(kRecordLength)));
        const TRecord r(bytes, number, &meldinger, cache.get());
        const TRecordType type = TypeOf(bytes);
        // The events see the whole line; made only when someone listens.
        const QString line = OnRecordStart || OnRecordEnd ? QString::fromLatin1(bytes) : QString();
        if (slutt)
            throw Exception(Refusal(number, QStringLiteral("det står records etter slutten av forsendelsen (record 89).")));
        // Listeners are called before the record is checked, so they may see records of a file
        // that is refused in the end.
        if (OnRecordStart)
            OnRecordStart(type, line);
        // Counted before the switch, so the end records are included in the counts they are
        // compared with. Records 10, 20, 30, 31, 88 and 89 make 6 for the transmission and 4 for
        // the assignment.
        ++records;
        if (oppdrag)
            ++oppdragRecords;
        switch (type) {
        case TRecordType::rtStartForsend:
            if (forsendelse)
                throw Exception(Refusal(number, QStringLiteral("filen har mer enn én startrecord for forsendelse (record 10).")));
            forsendelse.emplace();
            forsendelse->FormatKode = r.Text(1, 2);
            forsendelse->TjenesteKode = r.Text(3, 2);
            forsendelse->ForsendelsesType = r.Text(5, 2);
            forsendelse->DataAvsender = r.Text(9, 8);
            forsendelse->ForsendelsesNr = r.Text(17, 7);
            forsendelse->DataMottaker = r.Text(24, 8);
            break;
        case TRecordType::rtStartOppdrag: {
            if (!forsendelse)
                throw Exception(Refusal(number, QStringLiteral("oppdraget (record 20) står foran startrecorden for forsendelsen (record 10).")));
            if (oppdrag)
                throw Exception(Refusal(number, QStringLiteral("et nytt oppdrag (record 20) starter før forrige oppdrag er avsluttet (record 88).")));
            forsendelse->Oppdrag.append(TOppdragItem());
            // The pointer into the list stays valid because no other assignment is appended until
            // record 88 has cleared it.
            oppdrag = &forsendelse->Oppdrag.last();
            transaksjon = nullptr;
            // Starts at 1 for this record 20 itself, which the counter above skipped because no
            // assignment was open yet.
            oppdragRecords = 1;
            oppdragSum = TCurrency();
            TStartOppdrag& s = oppdrag->StartRecord;
            s.FormatKode = r.Text(1, 2);
            s.TjenesteKode = r.Text(3, 2);
            s.OppdragsType = r.Text(5, 2);
            s.AvtaleID = r.Text(9, 9);
            s.OppdragsNr = r.Text(18, 7);
            s.OppdragsKonto = r.Text(25, 11);
            break;
        }
        case TRecordType::rtBelopPost1: {
            if (!oppdrag)
                throw Exception(Refusal(number, QStringLiteral("beløpspost 1 (record 30) står utenfor et oppdrag.")));
            // A null TransNr means that record 31 has not been read, since Text gives a non-null
            // string for a full-length line. Each record 30 needs its 31 before the next 30 or the
            // 88; passed-over types may stand between them.
            if (transaksjon && transaksjon->BelopPost2.TransNr.isNull())
                throw Exception(Refusal(number, QStringLiteral("beløpspost 2 (record 31) mangler for forrige transaksjon.")));
            oppdrag->Transaksjoner.append(TTransaksjon());
            // Taken anew after each append, which may move the earlier transactions in memory.
            transaksjon = &oppdrag->Transaksjoner.last();
            transaksjon->Record = number;
            TBelopPost1& b = transaksjon->BelopPost1;
            b.FormatKode = r.Text(1, 2);
            b.TjenesteKode = r.Text(3, 2);
            b.TransType = r.TransType();
            b.TransNr = r.Text(9, 7);
            b.BbsDato = r.Date(16);
            b.SentralID = r.Text(22, 2);
            b.DagKode = r.Text(24, 2);
            b.DelavregnNr = r.Text(26, 1);
            b.LopeNr = r.Text(27, 5);
            b.Fortegn = r.Text(32, 1);
            b.Belop = r.Amount(33, 17, "Beløpet");
            // The sign has a field of its own, so the amount is turned here, before it is summed:
            // 500.00 and a minus 100.00 add up to 400.00.
            if (b.Fortegn == QLatin1String("-"))
                b.Belop = -b.Belop;
            // Kept with the field's blanks; nothing is trimmed here.
            b.Zod = r.Text(50, 25);
            oppdragSum = Added(oppdragSum, b.Belop, number, "oppdraget");
            sum = Added(sum, b.Belop, number, "forsendelsen");
            ++transer;
            break;
        }
        case TRecordType::rtBelopPost2: {
            // Refuses a record 31 with no transaction before it as well as a second one for the
            // same transaction.
            if (!transaksjon || !transaksjon->BelopPost2.TransNr.isNull())
                throw Exception(Refusal(number, QStringLiteral("beløpspost 2 (record 31) står ikke rett etter en beløpspost 1 (record 30).")));
            TBelopPost2& b = transaksjon->BelopPost2;
            b.FormatKode = r.Text(1, 2);
            b.TjenesteKode = r.Text(3, 2);
            b.TransType = r.TransType();
            b.TransNr = r.Text(9, 7);
            if (b.TransNr != transaksjon->BelopPost1.TransNr)
                throw Exception(Refusal(number, QStringLiteral("transaksjonsnummeret %1 er et annet enn i beløpspost 1 (%2).")
                                                    .arg(b.TransNr, transaksjon->BelopPost1.TransNr)));
            b.BlankettNr = r.Text(16, 10);
            b.AvtaleID = r.Text(26, 9);
            b.PostgiroKonto = r.Text(35, 7);
            b.BankDato = r.Date(42);
            b.DebetKonto = r.Text(48, 11);
            break;
        }
        case TRecordType::rtSluttOppdrag: {
            if (!oppdrag)
                throw Exception(Refusal(number, QStringLiteral("sluttrecorden for oppdrag (record 88) står utenfor et oppdrag.")));
            if (transaksjon && transaksjon->BelopPost2.TransNr.isNull())
                throw Exception(Refusal(number, QStringLiteral("beløpspost 2 (record 31) mangler for forrige transaksjon.")));
            TSluttOppdrag& s = oppdrag->SluttRecord;
            s.FormatKode = r.Text(1, 2);
            s.TjenesteKode = r.Text(3, 2);
            s.OppdragsType = r.Text(5, 2);
            s.AntallTranser = r.Number(9, 8, "Antall transaksjoner");
            s.AntallRecords = r.Number(17, 8, "Antall records");
            s.SumBelop = r.Amount(25, 17, "Summen");
            s.BbsDato = r.Date(42);
            s.ForsteBbsDato = r.Date(48);
            s.SisteBbsDato = r.Date(54);
            // The end record must agree with what was read on transactions, records and sum, so
            // lost or repeated lines are found here and not after the import.
            if (s.AntallTranser != oppdrag->Transaksjoner.size())
                throw Exception(Refusal(number, CountMismatch("transaksjoner i oppdraget", s.AntallTranser, oppdrag->Transaksjoner.size())));
            if (s.AntallRecords != oppdragRecords)
                throw Exception(Refusal(number, CountMismatch("records i oppdraget", s.AntallRecords, oppdragRecords)));
            if (s.SumBelop != oppdragSum)
                throw Exception(Refusal(number, QStringLiteral("sluttrecorden oppgir summen %1, men transaksjonene i oppdraget er på %2.")
                                                    .arg(Kroner(s.SumBelop), Kroner(oppdragSum))));
            // Closes the assignment: a following 30, 31 or 88 is refused until a new record 20
            // opens another.
            oppdrag = nullptr;
            transaksjon = nullptr;
            break;
        }
        case TRecordType::rtSluttForsend: {
            if (!forsendelse)
                throw Exception(Refusal(number, QStringLiteral("sluttrecorden for forsendelsen (record 89) står foran startrecorden (record 10).")));
            if (oppdrag)
                throw Exception(Refusal(number, QStringLiteral("forsendelsen slutter før oppdraget er avsluttet (record 88).")));
            const qint64 antallTranser = r.Number(9, 8, "Antall transaksjoner");
            const qint64 antallRecords = r.Number(17, 8, "Antall records");
            const TCurrency sumBelop = r.Amount(25, 17, "Summen");
            // The date is not kept; the call is made for the message it adds when the field holds
            // no date.
            r.Date(42);
            if (antallTranser != transer)
                throw Exception(Refusal(number, CountMismatch("transaksjoner i forsendelsen", antallTranser, transer)));
            if (antallRecords != records)
                throw Exception(Refusal(number, CountMismatch("records i forsendelsen", antallRecords, records)));
            if (sumBelop != sum)
                throw Exception(Refusal(number, QStringLiteral("sluttrecorden oppgir summen %1, men transaksjonene i forsendelsen er på %2.")
                                                    .arg(Kroner(sumBelop), Kroner(sum))));
            slutt = true;
            break;
        }
        case TRecordType::rtTransaksjon:
        case TRecordType::rtUnknown:
            // Records the payments do not need (the payer's message, record 32, and the like)
            // are passed over; they still count among the records of the end records.
            break;
        }
        if (OnRecordEnd)
            OnRecordEnd(type, line);
    }
    // The line after the last one is named, as that is where record 89 is missing. Empty content
    // ends here too, as record 1.
    if (!slutt)
        throw Exception(Refusal(number + 1, QStringLiteral("filen slutter før sluttrecorden for forsendelsen (record 89); "
                                                           "den er ufullstendig.")));
    FForsendelse = std::move(forsendelse);
    FMeldinger = meldinger;
}

int TOcr::OppdragCount() const
{
    // −1 means that nothing has been read, 0 that the transmission has no assignments.
    return FForsendelse ? int(FForsendelse->Oppdrag.size()) : -1;
}

int TOcr::TransaksjonCount() const
{
    if (!FForsendelse)
        return -1;
    int n = 0;
    for (const TOppdragItem& o : FForsendelse->Oppdrag)
        n += int(o.Transaksjoner.size());
    return n;
}

void TOcr::SetOppdragIndex(int index)
{
    // −1 is accepted just while nothing has been read; after a read the index must point at an
    // existing assignment.
    if (index == -1 && !FForsendelse) {
        FOppdragIndex = -1;
        return;
    }
    if (!FForsendelse)
        throw Exception(QStringLiteral("Det finnes ingen forsendelser."));
    if (FForsendelse->Oppdrag.isEmpty())
        throw Exception(QStringLiteral("Det finnes ingen oppdrag."));
    if (index < 0 || index >= FForsendelse->Oppdrag.size())
        throw Exception(QStringLiteral("OppdragIndex må være mellom 0 og %1").arg(FForsendelse->Oppdrag.size() - 1));
    FOppdragIndex = index;
}

// The range is tested again although the setter did so, since a later Read may have brought in a
// transmission with fewer assignments. The reference points into the stored transmission and must
// not be kept across another successful read.
const TOppdragItem& TOcr::Oppdrag() const
{
    if (FOppdragIndex < 0 || !FForsendelse || FOppdragIndex >= FForsendelse->Oppdrag.size())
        throw Exception(QStringLiteral("Du må sette OppdragIndex først"));
    return FForsendelse->Oppdrag.at(FOppdragIndex);
}

void TOcr::SetTransaksjonIndex(int index)
{
    // Here −1 is accepted at any time and clears the choice; other values need a chosen assignment
    // that has transactions.
    if (index == -1) {
        FTransaksjonIndex = -1;
        return;
    }
    if (FOppdragIndex < 0 || !FForsendelse || FOppdragIndex >= FForsendelse->Oppdrag.size())
        throw Exception(QStringLiteral("Du må først velge et oppdrag. Du må sette OppdragIndex."));
    const auto& t = Oppdrag().Transaksjoner;
    if (t.isEmpty())
        throw Exception(QStringLiteral("Det finnes ingen transaksjoner innenfor valgt oppdrag."));
    if (index < 0 || index >= t.size())
        throw Exception(QStringLiteral("TransaksjonIndex må være mellom 0 og %1").arg(t.size() - 1));
    FTransaksjonIndex = index;
}

const TTransaksjon& TOcr::Transaksjon() const
{
    // Oppdrag throws first when no assignment is chosen, so the message below concerns the
    // transaction index alone. It is tested against the assignment now chosen, which may have
    // fewer transactions than the one it was set for.
    const auto& t = Oppdrag().Transaksjoner;
    if (FTransaksjonIndex < 0 || FTransaksjonIndex >= t.size())
        throw Exception(QStringLiteral("Du må sette TransaksjonIndex først"));
    return t.at(FTransaksjonIndex);
}

} // namespace ostrel::receivables
