/*
 * Builds payment lines in memory from a transmission and stores them with one database call. The
 * overload taking a file name reads the file, hands the transmission to the other overload and
 * moves the file once that returns true. The other works in two passes: the first finds the
 * invoice of each payment and counts payments per invoice, the second builds the lines in file
 * order against a balance that earlier lines reduce. Both passes must finish before anything is
 * written, so a refused payment or a declined question stores no line.
 */
#include "ocrimport.h"

#include "innbetalingdata.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/valuetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <memory>
#include <optional>

namespace ostrel::receivables {

namespace {

// Start counts from 1 within the untrimmed Zod, leading blanks included: Start 5 with Lengde 6
// covers characters 5 to 10. A value below 1 in either field means that no position is set.
struct TKidOppsett {
    int Start = 0;
    int Lengde = 0;
    bool Fennik = false;
};

const TStatement kKidOppsett{{.Name = "OcrImport.KidOppsett",
                              .SQL = "select In_OCR_FaktNr_Start, In_OCR_FaktNr_Lengde, In_Firmanavn from Innstillinger limit 1"}};
// The batch's lines from the giro file's payments, in one call; the new lines' ids.
const TStatement kImporter{{.Name = "OcrImport.Importer",
                            .SQL = "select unnest(dbo.ImporterOcrInnbetalinger(:Ib, :Avsender, :Nr, :Fil, cast(:Linjer as jsonb))) as Il_Id",
                            .Params = {{"Ib", TParamType::Integer},
                                       {"Avsender", TParamType::Text},
                                       {"Nr", TParamType::Text},
                                       {"Fil", TParamType::Text},
                                       {"Linjer", TParamType::Text}}}};

// An empty settings table leaves the defaults, that is no position and Fennik false.
TKidOppsett LesKidOppsett(const QString& connection)
{
    const auto q = kKidOppsett.Open({}, connection);
    TKidOppsett o;
    if (!q->Eof()) {
        o.Start = q->FieldByName(QStringLiteral("In_OCR_FaktNr_Start"))->AsInteger();
        o.Lengde = q->FieldByName(QStringLiteral("In_OCR_FaktNr_Lengde"))->AsInteger();
        o.Fennik = q->FieldByName(QStringLiteral("In_Firmanavn"))->AsString().contains(QStringLiteral("fennik"), Qt::CaseInsensitive);
    }
    return o;
}

// Blanks around the number are ignored and leading zeros are harmless: "  001234" gives 1234.
// Empty text, other characters or a value above 2147483647 give false, and out is then 0.
bool TilHeltall(const QString& text, int& out)
{
    bool ok = false;
    out = text.trimmed().toInt(&ok);
    return ok;
}

QString IsoDato(const QDate& d)
{
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

QString Belop(TCurrency c)
{
    return FormatFixed(QVariant::fromValue(c), 2);
}

} // namespace

bool TOcrImport::Importer(int ibId, const QString& fileName, TOcrImportResultat& resultat)
{
    TOcr ocr;
    ocr.FileName = fileName;
    if (!ocr.Execute())
        throw Exception(QStringLiteral("Finner ikke filen %1.").arg(fileName));
    // The reader's date notes go in before the import, so they come first in the list and stay
    // there even when the import is declined.
    resultat.Meldinger += ocr.Meldinger();
    if (!Importer(ibId, *ocr.Forsendelse(), fileName, resultat))
        return false;

    // The file goes to Backup beside it, named by the time of the import.
    const QFileInfo info(fileName);
    const QString folder = info.absoluteDir().filePath(QStringLiteral("Backup"));
    const QString target = QDir(folder).filePath(Now.toString(QStringLiteral("yyyyMMddHHmmss")) + QLatin1Char('_') + info.fileName());
    // The lines are already stored here, so a failed move does not undo the import: Backup stays
    // as it was, no note is added and the result is still true. QFile::rename does not overwrite
    // an existing target.
    if (QDir().mkpath(folder) && QFile::rename(info.absoluteFilePath(), target)) {
        resultat.Backup = target;
        resultat.Meldinger << QStringLiteral("Filen %1 er lest inn og flyttet til %2")
                                  .arg(QDir::toNativeSeparators(info.absoluteFilePath()), QDir::toNativeSeparators(target));
    }
    return true;
}

bool TOcrImport::Importer(int ibId, const TForsendelse& forsendelse, const QString& fileName, TOcrImportResultat& resultat)
{
    const TInnbetalingData data(FConnection);
    const TInnbetalingOppsett oppsett = data.Oppsett();
    const TKidOppsett kid = LesKidOppsett(FConnection);
    QJsonArray linjer;
    TCurrency importert, forkastet;
    QStringList meldinger;
    // What the lines of this file already pay of each invoice, beside what the batch pays.
    QMap<int, TCurrency> iFilen;

    // Each payment's invoice first: a payment followed by more of the same invoice in the file
    // leaves no difference to write off, the file's last payment of it does.
    struct TBetaling {
        const TOppdragItem* Oppdrag;
        const TTransaksjon* Trans;
        std::optional<TFakturaInfo> Faktura;
    };
    QList<TBetaling> betalinger;
    // Payments still to come per invoice, counted up in the first pass and down in the second.
    QMap<int, int> senere;
    // Both loops must run by reference, because TBetaling keeps pointers into forsendelse; a
    // copied loop variable would leave them dangling.
    for (const TOppdragItem& oppdrag : forsendelse.Oppdrag) {
        for (const TTransaksjon& t : oppdrag.Transaksjoner) {
            const TBelopPost1& b1 = t.BelopPost1;
            const QString zod = b1.Zod.trimmed();
            // A payment without a KID names no invoice; the bank's file is then handled by hand.
            if (zod.isEmpty())
                throw Exception(QStringLiteral("Record %1: betalingen på %2 har ingen KID, så fakturaen den betaler kan ikke finnes. "
                                               "Ingenting er importert.")
                                    .arg(t.Record)
                                    .arg(Belop(b1.Belop)));
            QList<int> fakturaer = data.FakturaerMedZod(zod);
            int fakturanr = 0;
            if (fakturaer.isEmpty()) {
                // The invoice number where the installation puts it within the KID.
                if (!TilHeltall(b1.Zod.mid(kid.Start - 1, kid.Lengde), fakturanr) || kid.Start < 1 || kid.Lengde < 1) {
                    if (!kid.Fennik || !TilHeltall(b1.Zod.left(24), fakturanr))
                        throw Exception(QStringLiteral("Record %1: fakturanummeret i KID «%2» er ikke et tall. Ingenting er importert.")
                                            .arg(t.Record).arg(b1.Zod));
                    if (data.Faktura(fakturanr))
                        fakturaer << fakturanr;
                }
            }
            // A payment without a matching invoice does not stop the import: its amount goes to
            // the rejected total, a note names it, and no line is made.
            if (fakturaer.isEmpty()) {
                forkastet += b1.Belop;
                meldinger << QStringLiteral("Finner ikke ordren med ZOD %1 (fakturanr. %2)").arg(b1.Zod).arg(fakturanr);
                continue;
            }
            std::optional<TFakturaInfo> faktura = data.Faktura(fakturaer.first());
            if (!faktura) {
                forkastet += b1.Belop;
                meldinger << QStringLiteral("Finner ikke ordren med ZOD %1 (fakturanr. %2)").arg(b1.Zod).arg(fakturaer.first());
                continue;
            }
            // The count has to come before the append, which moves faktura away.
            ++senere[faktura->Fakturanr];
            betalinger.append({&oppdrag, &t, std::move(faktura)});
        }
    }

    for (const TBetaling& b : betalinger) {
        const TOppdragItem& oppdrag = *b.Oppdrag;
        const TTransaksjon& t = *b.Trans;
        const TBelopPost1& b1 = t.BelopPost1;
        const std::optional<TFakturaInfo>& faktura = b.Faktura;
        // With three payments of one invoice the count goes 3, 2, 1, 0, so flere is true, true and
        // then false. While it is true, the write-off question is answered no without asking;
        // other questions still reach FSpor.
        const bool flere = --senere[faktura->Fakturanr] > 0;
        const TSpor spor = [this, flere](TLinjeSporsmal q, const QString& tekst) {
            return flere && q == TLinjeSporsmal::Avskriv ? TModalResult::mrNo : FSpor(q, tekst);
        };
        TInnbetalingLinje l;
        l.KuFaIndex = int(kfFaktura);
        l.KuFa_Id = faktura->Fakturanr;
        // The bank date of amount item 2 goes first, BbsDato stands in when it is null. The same
        // date decides the cash discount; if both are null, l.Dato is not set here.
        const QDate dato = t.BelopPost2.BankDato.isValid() ? t.BelopPost2.BankDato : b1.BbsDato;
        TCurrency& betalt = iFilen[faktura->Fakturanr];
        // An invoice with 1000.00 open, 200.00 in the batch and an earlier line here with a
        // Reskontrobelop of -300.00 leaves 500.00. betalt refers to the map entry, so the addition
        // after LagreLinje is seen by the next payment of that invoice.
        const TCurrency utestaende = faktura->Utestaende - data.IBunten(ibId, faktura->Fakturanr, QVariant()) - betalt;
        FyllFraFaktura(l, faktura->Navn, utestaende, BeregnKontantrabatt(faktura->Betingelser, dato));
        // Set after the fill, so that LagreLinje gets the amount the bank reported.
        l.Belop = b1.Belop;
        if (dato.isValid())
            l.Dato = dato.startOfDay();
        if (!LagreLinje(l, oppsett, Now, spor))
            return false;
        betalt += -l.Reskontrobelop();
        QJsonObject o;
        o[QStringLiteral("fakturanr")] = l.KuFa_Id;
        o[QStringLiteral("navn")] = l.Navn;
        // Amounts travel as text, since a JSON number in Qt may pass through a double and lose
        // exactness.
        o[QStringLiteral("belop")] = l.Belop.ToPlainString();
        // A missing date is sent as JSON null, not as an empty string.
        o[QStringLiteral("dato")] = l.Dato.isValid() ? l.Dato.toString(Qt::ISODate) : QJsonValue();
        o[QStringLiteral("restbelop")] = l.Restbelop.ToPlainString();
        o[QStringLiteral("kontantrabatt")] = l.Kontantrabatt.ToPlainString();
        o[QStringLiteral("gebyr")] = l.Gebyr.ToPlainString();
        o[QStringLiteral("avskriv")] = l.Avskriv ? 1 : 0;
        o[QStringLiteral("oppdragsnr")] = oppdrag.StartRecord.OppdragsNr;
        o[QStringLiteral("oppdragskonto")] = oppdrag.StartRecord.OppdragsKonto;
        o[QStringLiteral("transnr")] = b1.TransNr;
        // Cut to ten characters: "Skranke giro" is sent as "Skranke gi".
        o[QStringLiteral("transtype")] = TransaksjonstypeTekst(b1.TransType).left(10);
        o[QStringLiteral("oppgjorsdato")] = b1.BbsDato.isValid() ? IsoDato(b1.BbsDato) : QJsonValue();
        o[QStringLiteral("zod")] = b1.Zod;
        o[QStringLiteral("betalerskonto")] = t.BelopPost2.DebetKonto;
        linjer.append(o);
        importert += b1.Belop;
    }

    // Runs even when every payment was rejected; Linjer is then an empty array.
    const auto q = kImporter.Open({{QStringLiteral("Ib"), ibId},
                                   {QStringLiteral("Avsender"), forsendelse.DataAvsender},
                                   {QStringLiteral("Nr"), forsendelse.ForsendelsesNr},
                                   {QStringLiteral("Fil"), QFileInfo(fileName).fileName()},
                                   {QStringLiteral("Linjer"), QString::fromUtf8(QJsonDocument(linjer).toJson(QJsonDocument::Compact))}},
                                  FConnection);
    for (q->First(); !q->Eof(); q->Next())
        resultat.Linjer << q->FieldByName(QStringLiteral("Il_Id"))->AsInteger();

    // The totals are signed sums: 500.00 and -200.00 make 300.00.
    resultat.Importert = importert;
    resultat.Forkastet = forkastet;
    resultat.Meldinger += meldinger;
    resultat.Meldinger << QStringLiteral("Det er importert totalt %1 og forkastet totalt %2").arg(Belop(importert), Belop(forkastet));
    return true;
}

} // namespace ostrel::receivables
