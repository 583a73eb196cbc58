// The settlement vouchers of the voucher tables as batches, one per voucher header, with the
// statements that stamp each till settlement with its batch and voucher-number range.
#include "vismaglobal.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"

#include <QLabel>
#include <QLocale>
#include <cmath>

namespace ostrel::accounting {

namespace {

// Result code of the 1234 date update that the row loop handles itself; any other code goes
// straight on to step.
constexpr int kFarOffDate = 30121;

// A text value as an SQL literal; quotes inside are doubled.
QString SqlText(const QString& value)
{
    // O'Brien becomes 'O''Brien', so the quote does not end the literal early.
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// Key of one till settlement, compared to notice when the rows move on to another. The default
// OpId of -1 stands for "no settlement yet", so a fresh object differs from any row with a real
// id.
struct TOppgjor {
    int OpId = -1, IkKuId = 0;
    QString Kassenr, Prosjekt;
    bool operator==(const TOppgjor& o) const
    {
        return OpId == o.OpId && IkKuId == o.IkKuId && Kassenr == o.Kassenr && Prosjekt == o.Prosjekt;
    }
    QString Where() const
    {
        // The project stands in for a missing till number: Kassenr empty and Prosjekt 7 give
        // Pos_Op_KasseNr = '7'.
        const QString kasse = Kassenr.isEmpty() && !Prosjekt.isEmpty() ? Prosjekt : Kassenr;
        // The till text goes in as the last argument here, and the whole condition last in the
        // statements built below, so a percent sign with a digit in it is not taken for a
        // placeholder.
        return QStringLiteral("Pos_Op_ID = %1 and Pos_Op_Ik_ku_Id = %2 and Pos_Op_KasseNr = %3")
            .arg(OpId).arg(IkKuId).arg(SqlText(kasse));
    }
};

} // namespace

// Each run of rows with the same bil_bih_id becomes one batch, so the rows must come sorted by it;
// an id that turns up again later would open a second batch. Both lists are appended to, not
// cleared, and the returned reference is the caller's own batchNumbers. The SQL is collected here
// and not executed.
QStringList& TVismaVoucherEntry::CreateBilagBatchFromOstrelDataset(TDataSet& bilag, QStringList& batchNumbers,
                                                                   QStringList& sqlUpdates, bool /*isKontantOppgjor*/,
                                                                   bool usePostType, bool useExtraCostUnit)
{
    CurrentDataset = &bilag;
    // A date set beforehand is kept; an unattended run replaces it for each header below.
    if (EntryDate.isNull())
        EntryDate = QDateTime(QDate::currentDate(), QTime());
    if (bilag.IsEmpty())
        throw Exception(QStringLiteral("Datasettet inneholder ingen bilag"));
    EstablishAndBind();
    const auto f = [&bilag](const char* n) { return bilag.FieldByName(QString::fromLatin1(n)); };
    const auto step = [this](const char* label, int code) { Step(QString::fromUtf8(label), code); };
    IGlobalComponent& c = compGlobal();
    // The till settlement of the current row, as its stamp names it.
    const auto settlement = [&f] {
        TOppgjor o;
        o.OpId = f("bil_op_id")->AsInteger();
        o.IkKuId = f("bil_ik_ku_id")->AsInteger();
        o.Kassenr = f("bil_kassenr")->AsString();
        // The project is read just when the till number is empty, so rows of one till with
        // different projects still count as one settlement.
        if (o.Kassenr.isEmpty())
            o.Prosjekt = f("Bil_prosjekt")->AsString();
        return o;
    };
    // prev follows every row and drives the stamps; told follows the posted lines and drives the
    // progress text. Both outlive the header loop, so a settlement that goes on under the next
    // header is not stamped with a second batch number.
    TOppgjor prev, told;
    int lastVoucher = 0;
    // The answer to the date question holds for the rest of the run, across all its batches.
    bool useEntryDate = false, asked = false;
    try {
        bilag.First();
        while (!bilag.Eof()) {
            const int bihId = f("bil_bih_id")->AsInteger();
            // Unattended, the first row of a header gives the entry date for the whole batch. It
            // must be set before entryDay and OpenStepBatch use it.
            if (FNoGUI)
                EntryDate = QDateTime(f("Bil_RegDato")->AsDateTime().date(), QTime());
            const double entryDay = GlobalDayNumber(EntryDate.date());
            OpenStepBatch(EntryDate.date());
            batchNumbers.append(QString::number(Buntnr));
            // Eof is tested first, so the header id is not read once the rows have run out.
            while (!bilag.Eof() && f("bil_bih_id")->AsInteger() == bihId) {
                const double belop = f("Bil_Belop")->AsFloat();
                // A row with no amount posts no line, but it still takes part in the settlement
                // stamps further down.
                if (std::fabs(belop) > 0.0001) {
                    const QDate regDato = f("Bil_RegDato")->AsDateTime().date();
                    // Told once per settlement, not per line: each text repaints the window.
                    if (const TOppgjor now = settlement(); !(now == told)) {
                        told = now;
                        VismaGlobal()->ShowProgress(QStringLiteral("Behandler dagsoppgjør for avd %1, salgsdato %2")
                                                        .arg(f("Bil_Avd")->AsString(), regDato.toString(QStringLiteral("dd.MM.yyyy"))));
                    }
                    ++FLineNo;
                    if (FLineNo > 0)
                        step("Ny linje", c.bcChangeLine(FLineNo));
                    step("Registeringsdato linje", c.bcUpdateDate(2888, entryDay));
                    // The code is held back from step here, since the far-off case below may
                    // replace it with the code of a second write.
                    int code = c.bcUpdateDate(1234, GlobalDayNumber(regDato));
                    if (code == kFarOffDate) {
                        const QLocale no(QLocale::NorwegianBokmal, QLocale::Norway);
                        const QString fmt = no.dateFormat(QLocale::ShortFormat);
                        const QString text = QStringLiteral("Det er stor dato-forskjell på bilag og registrering h.h.v %1 og %2 for "
                                                            "oppgjør ID %3, Kunde %4 på kassenr %5.")
                                                 .arg(regDato.toString(fmt), EntryDate.date().toString(fmt))
                                                 .arg(f("bil_op_id")->AsInteger())
                                                 .arg(f("bil_ik_ku_id")->AsInteger())
                                                 .arg(f("bil_kassenr")->AsString());
                        // Nobody can answer a question in an unattended run, so the entry date is
                        // used and the choice is logged.
                        if (FNoGUI) {
                            WriteLog(text + QStringLiteral(" Benytter dato %1.").arg(EntryDate.date().toString(fmt)), 0);
                            code = c.bcUpdateDate(1234, entryDay);
                        } else {
                            if (!asked) {
                                asked = true;
                                useEntryDate = Confirm(text + QStringLiteral(" Vil du benytte dagens dato for slike bilag?"));
                            }
                            // After a no, code is still 30121 and goes to step that way.
                            if (useEntryDate)
                                code = c.bcUpdateDate(1234, entryDay);
                        }
                    }
                    step("Bilagsdato", code);
                    if (usePostType)
                        step("Posteringstype", c.bcUpdateInt(1225, FieldAsIntegerDef(f("Bil_PostType"), 60)));
                    step("Bilagsart", c.bcUpdateInt(1232, FieldAsIntegerDef(f("Bil_BilagsArt"), 60)));
                    // Without a posting type the component is first told to set the voucher
                    // number. This call bypasses step, so FStep is filled by hand to keep the
                    // error text below pointing at the right action.
                    if (!usePostType) {
                        FStep = QStringLiteral("Set neste ledige bilagsnummer");
                        c.bcSetVoucherNo(true);
                    }
                    step("Bilagsnummer", c.bcUpdateInt(1233, f("Bil_Bilagsnummer")->AsInteger()));
                    if (!f("Bil_Fakturanummer")->IsNull())
                        step("Fakturanummer", c.bcUpdateStr(1249, f("Bil_Fakturanummer")->AsString()));
                    // Read back from the component rather than from the row, so the stamps carry
                    // the number the line really holds.
                    lastVoucher = c.bcGetInt(1233);
                    const QString op = f("bil_op_id")->AsString().trimmed();
                    const QString tekst = f("Bil_Tekst")->AsString();
                    QString text = tekst.trimmed();
                    // The settlement id goes last when the text already opens with the department,
                    // otherwise first. With department 12 and id 345, "12 Kontant" becomes "12
                    // Kontant 345", while "Kontant" becomes "345 Kontant".
                    if (!op.isEmpty())
                        text = tekst.startsWith(f("Bil_Avd")->AsString() + QLatin1Char(' ')) ? text + QLatin1Char(' ') + op
                                                                                            : op + QLatin1Char(' ') + text;
                    step("Tekst", c.bcUpdateStr(1235, text));
                    step("Avdeling", c.bcUpdateInt(1229, FieldAsIntegerDef(f("Bil_Avd"), 1)));
                    // A till number that is not a positive whole number, such as "A1", parses to 0
                    // and is left out.
                    if (useExtraCostUnit && !f("bil_kassenr")->IsNull() && f("bil_kassenr")->AsString().trimmed().toInt() > 0)
                        step("Kassenummer", c.bcUpdateInt(4377, f("bil_kassenr")->AsString().trimmed().toInt()));
                    step("Prosjekt", c.bcUpdateInt(1228, FieldAsIntegerDef(f("Bil_prosjekt"), 0)));
                    // The sign picks the account column and the amount is written without it: -250
                    // is stored as 250, with the account in the column for negative amounts.
                    step("Konto", c.bcUpdateInt(GetPropertyFromAmount(belop), f("Bil_Konto")->AsInteger()));
                    step("Beløp", c.bcUpdateDouble(1241, AssignAmount(std::fabs(belop))));
                    step("Avgiftskode", c.bcUpdateInt(1240, FieldAsIntegerDef(f("Bil_Avgiftskode"), 0)));
                    // The column may be absent from the dataset, hence FindField and the pointer
                    // test.
                    if (TField* klasse = bilag.FindField(QStringLiteral("Bil_Avgiftsklasse")); klasse && !klasse->IsNull())
                        step("Avgiftsklasse", c.bcUpdateInt(1224, klasse->AsInteger()));
                    step("ZOD", c.bcUpdateStr(1245, f("Bil_ZOD")->AsString()));
                }
                const TOppgjor cur = settlement();
                if (!(cur == prev)) {
                    if (prev.OpId != -1)
                        sqlUpdates << QStringLiteral("update Posoppgjor set Pos_Op_BilagNrTil = %1 where %2 and Pos_Op_BilagNrTil is null")
                                          .arg(lastVoucher).arg(prev.Where());
                    // The null test lets the first stamp stand: once it has run, a later statement
                    // for the same settlement finds no row to change.
                    sqlUpdates << QStringLiteral("update Posoppgjor set Pos_Op_BuntNr = %1, Pos_Op_BilagNrFra = %2 where %3 "
                                                 "and Pos_Op_Buntnr is null")
                                      .arg(Buntnr).arg(lastVoucher).arg(cur.Where());
                    prev = cur;
                }
                bilag.Next();
                // No further row will show a change of settlement, so the last one is closed here.
                if (bilag.Eof())
                    sqlUpdates << QStringLiteral("update Posoppgjor set Pos_Op_BilagNrTil = %1 where %2 and Pos_Op_BilagNrTil is null")
                                      .arg(lastVoucher).arg(prev.Where());
            }
            step("Neste Linje", c.bcChangeLine(1));
            step("Lagre bunt", c.bcSaveAndFinish());
            FOpen = false;
        }
    } catch (const Exception& e) {
        // Covers the batch that is open now; batches of earlier headers were saved in their own
        // turn of the loop.
        c.bcCancelAndFinish();
        FOpen = false;
        // The row is read just while there is one; a failure after the last row, as in the save,
        // reports zeros and an empty till number.
        const QString text = QStringLiteral("%1 - Registrering av dagsoppgjør feilet for bilagsid %2 (oppgjør nr %3, AvdID %4 "
                                            "kassenr %5 ) Felt/Handling: %6")
                                 .arg(e.Message())
                                 .arg(bilag.Eof() ? 0 : f("Bil_ID")->AsInteger())
                                 .arg(bilag.Eof() ? 0 : f("bil_op_id")->AsInteger())
                                 .arg(bilag.Eof() ? 0 : f("bil_ik_ku_id")->AsInteger())
                                 .arg(bilag.Eof() ? QString() : f("bil_kassenr")->AsString(), FStep);
        // Unattended, the full text travels in the exception because no dialog can show it.
        // Otherwise the user sees it and the original exception goes on.
        if (FNoGUI)
            throw Exception(text);
        ShowError(text);
        throw;
    }
    return batchNumbers;
}

} // namespace ostrel::accounting
