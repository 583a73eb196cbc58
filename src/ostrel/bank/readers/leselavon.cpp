// The Elavon settlement XML: one customer, one payment, its batches and their transactions.
// The document is read by QXmlStreamReader into plain values first; a document type
// declaration or an entity reference refuses the file (nothing outside the file is ever
// read), and so does nesting deeper than the layout can have any use for.
#include "ostrel/bank/readers/bankleser.h"

#include <QHash>
#include <QXmlStreamReader>

namespace ostrel::bank {

namespace {

using R = TBankRegler;

// The deepest element whose text is kept is a field of Transaction_Detail at level 5. The limit
// lets 32 elements be open at once and refuses the 33rd.
constexpr int kMaksDybde = 32;
constexpr qsizetype kMaksStorrelse = 64 * 1024 * 1024;

// The text of the child elements of one element, the first of each name.
struct TElavonElement {
    // Keyed by element name, with the text as it stands in the file, blanks included. A name that
    // is not there reads as an empty string through value(), so Belop gives 0 for it while Heltall
    // and Dato throw.
    QHash<QString, QString> Verdi;
    int Linje = 0;
};

struct TElavonBunt {
    TElavonElement Element;
    QList<TElavonElement> Transaksjoner;
};

struct TElavonDokument {
    TElavonElement Kunde;
    // Stays empty when the document has no Payment_Detail directly under the root; LesElavon then
    // adds no rows.
    std::optional<TElavonElement> Betaling;
    QList<TElavonBunt> Bunter;
};

// Keeps a stack of the open elements, each with its name and collected text. When an element ends,
// its text is handed to the parent, provided the parent is the customer, the first payment, or a
// batch or transaction of that payment. Text at other places is dropped.
TElavonDokument LesDokument(TBankLeser& leser, const QByteArray& innhold)
{
    if (innhold.size() > kMaksStorrelse)
        leser.Avvis(QStringLiteral("Filen er for stor."));
    QXmlStreamReader xml(innhold);
    TElavonDokument dok;
    struct TRamme {
        QString Navn;
        QString Tekst;
    };
    QList<TRamme> stabel;
    // Only the first payment is read, as a document has one.
    bool iBetaling = false;
    // True when the open elements are exactly this path, from the root down. The length is
    // compared first, which also keeps stabel.at(i) in range.
    const auto sti = [&stabel](std::initializer_list<const char16_t*> navn) {
        if (stabel.size() != qsizetype(navn.size()))
            return false;
        qsizetype i = 0;
        for (const char16_t* n : navn)
            if (stabel.at(i++).Navn != QStringView(n))
                return false;
        return true;
    };
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        leser.Linje = int(xml.lineNumber());
        switch (token) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            leser.Avvis(QStringLiteral("Filen inneholder en dokumenttypedefinisjon eller en entitet, som ikke leses."));
        case QXmlStreamReader::StartElement: {
            if (stabel.size() >= kMaksDybde)
                leser.Avvis(QStringLiteral("Filen har for mange nivåer."));
            const QString navn = xml.name().toString();
            if (stabel.isEmpty() && navn != u"Customer_Data")
                leser.Avvis(QStringLiteral("Filen er ikke et oppgjør fra Elavon."));
            stabel.append({navn, QString()});
            if (sti({u"Customer_Data"})) {
                dok.Kunde.Linje = leser.Linje;
            } else if (sti({u"Customer_Data", u"Payment_Detail"})) {
                // A second Payment_Detail sets this to false, so its fields, batches and
                // transactions are all passed over.
                iBetaling = !dok.Betaling;
                if (iBetaling)
                    dok.Betaling = TElavonElement{{}, leser.Linje};
            } else if (iBetaling && sti({u"Customer_Data", u"Payment_Detail", u"Batch"})) {
                dok.Bunter.append({TElavonElement{{}, leser.Linje}, {}});
            } else if (iBetaling && sti({u"Customer_Data", u"Payment_Detail", u"Batch", u"Transaction_Detail"})) {
                // last() has a batch to return: this path lies inside an open Batch, which was
                // appended at its own start tag under the same iBetaling.
                dok.Bunter.last().Transaksjoner.append(TElavonElement{{}, leser.Linje});
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // The parser may deliver one text in several pieces, hence the appending. The size is
            // tested before a piece is added, so the text can pass 4096 characters by the length
            // of the last piece.
            if (!stabel.isEmpty() && stabel.last().Tekst.size() < 4096)
                stabel.last().Tekst += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            // The ended element must leave the stack before the sti tests, which thereby describe
            // its parent. At the end of a Net_Amt in a batch the stack is Customer_Data,
            // Payment_Detail, Batch, and the owner is the last batch.
            const TRamme ramme = stabel.takeLast();
            TElavonElement* eier = nullptr;
            if (sti({u"Customer_Data"}))
                eier = &dok.Kunde;
            else if (!iBetaling)
                eier = nullptr;
            else if (sti({u"Customer_Data", u"Payment_Detail"}))
                eier = &*dok.Betaling;
            else if (sti({u"Customer_Data", u"Payment_Detail", u"Batch"}))
                eier = &dok.Bunter.last().Element;
            else if (sti({u"Customer_Data", u"Payment_Detail", u"Batch", u"Transaction_Detail"}))
                eier = &dok.Bunter.last().Transaksjoner.last();
            // The payment itself has just ended: its name was popped and the root is left on top.
            if (ramme.Navn == u"Payment_Detail" && sti({u"Customer_Data"}))
                iBetaling = false;
            // The first element of a name wins; later ones with the same name under the same
            // parent are ignored.
            if (eier && !eier->Verdi.contains(ramme.Navn))
                eier->Verdi.insert(ramme.Navn, ramme.Tekst);
            break;
        }
        default:
            break;
        }
    }
    // The loop also stops at a parse error, so a file cut off in the middle is told from a
    // complete one here and not by atEnd().
    if (xml.hasError())
        leser.Avvis(QStringLiteral("Filen er ikke gyldig XML."));
    return dok;
}

// A missing element gives an empty text, which toLongLong refuses, so this throws for a missing
// value as well as for a bad one.
qint64 Heltall(const TElavonElement& e, const QString& navn)
{
    const QString t = e.Verdi.value(navn).trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        throw EBankKonvertering(QStringLiteral("Elementet %1 mangler eller er ikke et heltall").arg(navn));
    return n;
}

// Reads 64 bits first so that a number out of range is refused and not cut: 2147483647 passes,
// 2147483648 throws.
int Heltall32(const TElavonElement& e, const QString& navn)
{
    const qint64 n = Heltall(e, navn);
    if (n < INT_MIN || n > INT_MAX)
        throw EBankKonvertering(QStringLiteral("Kan ikke lese tallet \"%1\"").arg(n));
    return int(n);
}

// yyyy-mm-dd: characters 1-4, 6-7 and 9-10.
QDateTime Dato(const TElavonElement& e, const QString& navn)
{
    const QString t = e.Verdi.value(navn).trimmed();
    bool y = false, m = false, d = false;
    const QDate dato(t.mid(0, 4).toInt(&y), t.mid(5, 2).toInt(&m), t.mid(8, 2).toInt(&d));
    // QDate itself accepts impossible values such as 2023-02-29 and merely becomes invalid, so
    // isValid() is needed besides the three number tests. Text after the tenth character is
    // ignored.
    if (t.size() < 10 || !y || !m || !d || !dato.isValid())
        throw EBankKonvertering(QStringLiteral("Kan ikke lese datoen \"%1\" i elementet %2").arg(t, navn));
    return R::Tid(dato);
}

TCurrency Belop(const TElavonElement& e, const QString& navn)
{
    return R::TextToAmount(e.Verdi.value(navn));
}

} // namespace

void LesElavon(TBankLeser& leser, const QByteArray& innhold)
{
    const TElavonDokument dok = LesDokument(leser, innhold);
    if (!dok.Betaling)
        return;
    const TElavonElement& betaling = *dok.Betaling;
    leser.Linje = betaling.Linje;
    // The rows built below are given no settlement date of their own; it is placed on the reader
    // before the first of them is written.
    leser.OppgjorDato = Dato(betaling, QStringLiteral("Dep_Date"));
    for (const TElavonBunt& bunt : dok.Bunter) {
        const TElavonElement& b = bunt.Element;
        leser.Linje = b.Linje;
        const QString plan = b.Verdi.value(QStringLiteral("Card_Plan"));
        // The plan must match exactly; other texts give btUnknown. The transactions take the brand
        // of their batch.
        const TBrand brand = plan == u"VISA" ? TBrand::btVisa : plan == u"M/C" ? TBrand::btMasterCard : TBrand::btUnknown;
        TBankoppgjorLinje rad;
        rad.Brand = brand;
        rad.Avgift = Belop(b, QStringLiteral("Total_Fee_Amt"));
        rad.Avgift2 = Belop(b, QStringLiteral("Total_MSC"));
        rad.Avgift3 = Belop(b, QStringLiteral("Total_VAT"));
        // Going through a number removes leading zeros and blanks: "00123" is stored as "123". The
        // transaction's Bat_Ref and Pay_Ref_Num get the same treatment, so the references stay
        // comparable.
        rad.BuntRef = QString::number(Heltall(b, QStringLiteral("Bat_Ref")));
        rad.Oppgjorref = QString::number(Heltall(b, QStringLiteral("Pay_Ref_Num")));
        rad.BrukerstedsNr = Heltall32(b, QStringLiteral("Customer_Num"));
        rad.Dato = Dato(b, QStringLiteral("Proc_Date"));
        // The batch row has the payment's currency, whereas a transaction below has its own
        // Card_Holder_Currency.
        rad.Valuta = betaling.Verdi.value(QStringLiteral("Currency"));
        rad.Brutto = Belop(b, QStringLiteral("Gross_Amt"));
        rad.Netto = Belop(b, QStringLiteral("Net_Amt"));
        SkrivBunt(leser, rad);
        for (const TElavonElement& t : bunt.Transaksjoner) {
            leser.Linje = t.Linje;
            TBankoppgjorLinje tr;
            tr.Brand = brand;
            tr.BrukerstedsNr = Heltall32(t, QStringLiteral("Customer_Num"));
            tr.Oppgjorref = QString::number(Heltall(t, QStringLiteral("Pay_Ref_Num")));
            tr.BuntRef = QString::number(Heltall(t, QStringLiteral("Bat_Ref")));
            tr.Microreferanse = t.Verdi.value(QStringLiteral("Product"));
            tr.Dato = Dato(t, QStringLiteral("Purchase_Date"));
            // The number is not stored. The call remains as a check: a transaction without a whole
            // number here throws.
            Heltall(t, QStringLiteral("Customer_Ref_Num"));
            tr.Kortnummer = t.Verdi.value(QStringLiteral("CCC_Num"));
            tr.Autorisasjonsnr = QString::number(Heltall(t, QStringLiteral("Auth_Code")));
            tr.Valuta = t.Verdi.value(QStringLiteral("Card_Holder_Currency"));
            tr.Brutto = Belop(t, QStringLiteral("Tran_Amt"));
            tr.Netto = Belop(t, QStringLiteral("Net_Amt"));
            tr.Avgift = Belop(t, QStringLiteral("Total_Fee_Amt"));
            tr.TransaksjonRef2 = t.Verdi.value(QStringLiteral("Elavon_ID"));
            tr.TransaksjonRef1 = QString::number(Heltall(t, QStringLiteral("Elavon_Ref")));
            SkrivTransaksjon(leser, tr);
        }
    }
}

} // namespace ostrel::bank
