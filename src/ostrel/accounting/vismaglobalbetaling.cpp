// Money movements as batches: incoming payments of the customer ledger with their report of
// refused counter entries, prepayments, till payments and order payments on payment terms
// with an account, and the bank settlement's voucher rows.
#include "vismaglobal.h"
#include "regnskapsfil.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/shellservice.h"
#include "core/utilities.h"

#include <QFile>
#include <QLabel>
#include <cmath>

namespace ostrel::accounting {

namespace {

// A result of the voucher date update (column 1234) that CreateBankBatchFromOstrelDataset answers
// with a question to the user instead of treating it at once as a failure.
constexpr int kFarOffDate = 30121;

const QString kDashes(68, QLatin1Char('-'));

// Writes the report of refused counter entries and opens it; a report that cannot be
// written does not hide what the run itself did.
void SaveReport(QStringList report)
{
    // The list comes in by value, so the closing rule lands on this copy and not on the caller's
    // report.
    report << kDashes;
    // SaveReport is called from a destructor, possibly while another exception is already under
    // way. An Exception leaving it there would end the program, so it is swallowed here.
    try {
        const QString name = GetTempFolder() + QStringLiteral("VismaInnbet.txt");
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        // The lines are joined with CRLF and get one more at the end; the bytes are Windows-1252,
        // so the Norwegian letters take one byte each.
        file.write(EncodeWindows1252(report.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        file.close();
        // The shell's OpenDocument is a hook that may be unset; the file is then written but not
        // shown.
        if (ostrel::ui::Shell().OpenDocument)
            ostrel::ui::Shell().OpenDocument(name);
    } catch (const Exception&) {
    }
}

} // namespace

// Common entry of the builders: it sets the dataset and the date they work with, then binds to the
// server. Callers run it before opening a batch and outside the try block that cancels one, so a
// failure here has no batch to undo.
void TVismaVoucherEntry::StartBuilder(TDataSet& data, const QString& emptyMessage)
{
    CurrentDataset = &data;
    // The default, today at midnight, is stored in the member. A later builder on the same object
    // therefore finds it set and keeps that date.
    if (EntryDate.isNull())
        EntryDate = QDateTime(QDate::currentDate(), QTime());
    // Tested before EstablishAndBind, so an empty dataset raises without the server being
    // involved.
    if (data.IsEmpty())
        throw Exception(emptyMessage);
    EstablishAndBind();
}

// Walks the rows in their given order and opens a batch each time ib_id changes, so the rows of
// one payment batch must stand together: the order 7, 7, 8, 7 would give three batches. Each row
// becomes one voucher whose signed amounts cancel out, except that without useDetailedBank the
// bank side is saved up in bankSum and posted as the last line of the batch.
QString TVismaVoucherEntry::CreatePaymentBatchFromOstrelDataset(TDataSet& payments, bool useDetailedBank)
{
    QStringList report{kDashes, QStringLiteral("****** INNBETALINGER POSTER SOM ER ENDRET VED IMPORT TIL VISMA *****"), kDashes};
    // The destructor writes the report on each way out: the normal return, the exception for an
    // empty dataset and the rethrow below. The report is declared before atEnd and so outlives it,
    // which the reference R depends on.
    struct TReportAtEnd {
        QStringList& R;
        ~TReportAtEnd() { SaveReport(R); }
    } atEnd{report};

    StartBuilder(payments, QStringLiteral("Datasettet inneholder ingen innbetalinger"));
    const auto f = [&payments](const char* n) { return payments.FieldByName(QString::fromLatin1(n)); };
    // -1 means that no journal type has been set.
    const int journalType = PaymentJournalType == -1 ? 40 : PaymentJournalType;
    IGlobalComponent& c = compGlobal();
    // Starts a line and fills the columns that all lines here share. It has to come before the
    // other updates, which write to the current line; the voucher number is left to the caller,
    // who knows whether the line starts or continues a voucher.
    const auto head = [&](const QDate& date) {
        NewLine();
        UpdateDate(2888, date);
        UpdateDate(1234, date);
        if (PaymentAccountingRule != -1)
            UpdateInt(1225, PaymentAccountingRule);
        UpdateInt(1232, journalType);
    };
    // The row's own account number wins, and text that is no number gives 0. Without one, customer
    // type 2 tries its own key before the common "Bank".
    const auto bankAccount = [this](const TField* kontonr, int kuType) {
        if (!kontonr->IsNull())
            return kontonr->AsString().trimmed().toInt();
        if (kuType != 2)
            return VismaGlobal()->GetAccount(QStringLiteral("Bank"));
        // The special key is optional: when its lookup raises, the common bank account is used.
        try {
            return VismaGlobal()->GetAccount(QStringLiteral("Bank_ku_type_2"));
        } catch (const Exception&) {
            return VismaGlobal()->GetAccount(QStringLiteral("Bank"));
        }
    };

    QString result;
    double bankSum = 0;
    // prevIb starts at 0, which a real ib_id could equal. Without this flag such a first row would
    // be written with no batch opened for it.
    bool first = true;
    int prevIb = 0;
    payments.First();
    while (!payments.Eof()) {
        const int ib = f("ib_id")->AsInteger();
        // OpenBatch stands outside the try block, so a failure to open goes straight to the caller
        // without the row message and without CancelBatch.
        if (first || ib != prevIb) {
            bankSum = 0;
            OpenBatch(EntryDate.date());
            first = false;
            prevIb = ib;
        }
        const int ilId = f("il_id")->AsInteger();
        // Collects the accounts chosen so far for this row, so that the failure message shows how
        // far the posting had come.
        QString desc;
        try {
            const double belop = GlobalAmount(payments, "Il_Belop"), gebyr = GlobalAmount(payments, "Il_Gebyr"),
                         avskrives = GlobalAmount(payments, "Avskrives");
            // The customer is posted with the opposite of this net. With amount 1000, fee 50 and
            // write-off 20 the net is 970, and the lines are customer -970, fee -50, bank +1000
            // and write-off +20, which add up to 0.
            const double net = belop - gebyr + avskrives;
            const QDate dato = f("Il_dato")->AsDateTime().date();
            const int kuType = f("ku_type")->AsInteger();
            // A row whose net rounds to zero writes no lines and adds nothing to bankSum, but it
            // still reaches the end-of-batch test below and can close its batch.
            if (Round2(net) != 0) {
                VismaGlobal()->ShowProgress(QStringLiteral("Behandler innbetalinglinje nr. %1").arg(ilId));
                const QString navn = f("IL_NAVN")->AsString();
                const QString text = navn.trimmed().isEmpty() ? QStringLiteral("Innbetaling fra Ostrel") : navn;
                const int avskrivesAvd = f("AvskrivesAvdelingsnummer")->AsInteger();

                head(dato);
                // true starts a new voucher; the lines further down pass false and so join the
                // same one.
                c.bcSetVoucherNo(true);
                UpdateStr(1235, text);
                if (UseDepartmentInReceivables && f("EierAvdelingsnummer")->AsInteger() != 0)
                    UpdateInt(1229, f("EierAvdelingsnummer")->AsInteger());
                UpdateInt(1240, 0);
                // Customers of type 2 share one receivables account unless
                // ReceivablesPerMailOrderCustomer gives each its own; other types are posted on
                // their own number, re_ku_id.
                const int reskontro = kuType != 2 || ReceivablesPerMailOrderCustomer
                                          ? f("re_ku_id")->AsInteger()
                                          : VismaGlobal()->GetAccount(QStringLiteral("ku_type_2_debitor"));
                desc += QStringLiteral(" Reskontro: %1").arg(reskontro);
                // The sign picks the column and the absolute value is written. The signed, rounded
                // amount comes back and is what the report shows.
                const double kunde = PostAmount(-net, reskontro);
                const int faktura = f("Il_KuFa_Id")->AsInteger();
                // Calls the component directly because UpdateInt returns no code, and a refusal
                // has to be handled here without stopping the run.
                if (const int code = c.bcUpdateInt(1242, faktura); code != 0) {
                    // The invoice is not open in the accounting system: the payment is still
                    // posted on the customer, without the match, and the user is told.
                    report << QStringLiteral("Motpost er fjernet på faktura %1. Beløpet %2 er postert på konto %3. Visma melding: %4")
                                  .arg(faktura)
                                  .arg(QString::number(kunde, 'f', 2))
                                  .arg(f("re_ku_id")->AsInteger())
                                  .arg(GetErrorMessage(code));
                    UpdateInt(1242, 0);
                }
                if (gebyr != 0) {
                    head(dato);
                    c.bcSetVoucherNo(false);
                    UpdateStr(1235, QStringLiteral("Gebyr"));
                    if (avskrivesAvd != 0)
                        UpdateInt(1229, avskrivesAvd);
                    const double fee = AssignAmount(gebyr);
                    UpdateDouble(1241, std::fabs(fee));
                    // The fee belongs on the same side as the customer line, hence the negated
                    // sign for the column, while the amount column above gets the absolute value.
                    UpdateInt(GetPropertyFromAmount(-fee), VismaGlobal()->GetAccount(QStringLiteral("Gebyrer")));
                }
                if (belop != 0 && useDetailedBank) {
                    head(dato);
                    c.bcSetVoucherNo(false);
                    UpdateStr(1235, text);
                    UpdateInt(1240, 0);
                    const int bank = bankAccount(f("Ibk_Kontonr"), kuType);
                    desc += QStringLiteral(" Bank/Post: %1").arg(bank);
                    PostAmount(belop, bank);
                } else if (!useDetailedBank) {
                    // Each amount is rounded before it is added, so the sum matches amounts in
                    // whole hundredths: two rows of 10.004 give 20.00, where rounding their raw
                    // sum would give 20.01.
                    bankSum += Round2(belop);
                }
                if (avskrives != 0) {
                    head(dato);
                    c.bcSetVoucherNo(false);
                    UpdateStr(1235, text);
                    // Written even when it is 0, unlike on the fee line.
                    UpdateInt(1229, avskrivesAvd);
                    UpdateInt(1240, 0);
                    const int konto = VismaGlobal()->GetAccount(QStringLiteral("InnbetAvskrives"));
                    desc += QStringLiteral(" Avskrives: %1").arg(konto);
                    PostAmount(avskrives, konto);
                }
            }
            // What the collected bank line needs is read now, because after Next() the dataset
            // stands on another row or past the end.
            const QDate ibDato = f("ib_dato")->AsDateTime().date();
            const bool hasKonto = !f("Ibk_Kontonr")->IsNull();
            const int ibKonto = hasKonto ? f("Ibk_Kontonr")->AsString().trimmed().toInt() : 0;
            // FindField is used because this column may be missing from the dataset, where
            // FieldByName is for columns that must exist.
            const TField* oppdrag = payments.FindField(QStringLiteral("ilo_oppdragsid"));
            const QString oppdragText = oppdrag && !oppdrag->IsNull()
                                            ? QStringLiteral(". Oppdragsnr.: ") + oppdrag->AsString().trimmed()
                                            : QString();
            payments.Next();
            // Eof is tested first, so ib_id is read only while there is a current row.
            const bool ended = payments.Eof() || f("ib_id")->AsInteger() != ib;
            // One bank line for the whole payment batch. It continues the voucher of the last row
            // written and takes its date, account and order text from the last row of the group.
            if (!useDetailedBank && Round2(bankSum) != 0 && ended) {
                head(ibDato);
                c.bcSetVoucherNo(false);
                UpdateStr(1235, (QStringLiteral("Innbetaling fra Ostrel (%1)").arg(ib) + oppdragText).trimmed());
                UpdateInt(1240, 0);
                const int bank = hasKonto ? ibKonto : VismaGlobal()->GetAccount(QStringLiteral("Bank"));
                desc += QStringLiteral(" Bank: %1").arg(bank);
                PostAmount(bankSum, bank);
                bankSum = 0;
            }
            if (ended) {
                // A batch the server does not store must not be reported (and marked) as sent.
                SaveBatch(true);
                // Added only after the save has gone through, so a batch that fails to save is not
                // listed. Batches 101 and 102 give ",101,102".
                result += QLatin1Char(',') + QString::number(Buntnr);
            }
        } catch (const Exception&) {
            // ilId was read before Next(), so the message still names the right row when the bank
            // line or the save fails after the move.
            const QString text = QStringLiteral("Feil på linje %1 (%2)").arg(ilId).arg(desc);
            if (FNoGUI)
                WriteLog(text, 1);
            else
                ShowError(text);
            // This concerns the batch now open; those of earlier ib_id values have already been
            // through SaveBatch.
            CancelBatch();
            throw;
        }
    }
    return result;
}

// Builds one batch for the whole dataset. Each line carries both accounts, so it balances by
// itself; kind decides the amount, date, voucher number, accounts and text. The statements in
// sqlUpdates are only collected here, and after an exception the list still holds those of the
// cancelled batch, so the caller must run them only after a normal return.
int TVismaVoucherEntry::OrderPaymentBatch(TDataSet& data, QStringList& sqlUpdates, TOrderPaymentKind kind)
{
    const bool prepayment = kind == TOrderPaymentKind::Prepayment, pos = kind == TOrderPaymentKind::Pos;
    StartBuilder(data, prepayment ? QStringLiteral("Datasettet inneholder ingen forhåndsbetalinger")
                       : pos      ? QStringLiteral("Datasettet inneholder ingen POS-betaling")
                                  : QStringLiteral("Datasettet inneholder ingen betalinger knyttet til betalingsbetingelser med konto"));
    const auto f = [&data](const char* n) { return data.FieldByName(QString::fromLatin1(n)); };
    IGlobalComponent& c = compGlobal();
    // Runs each server call under a label; the label ends up in FStep, which the failure message
    // below prints.
    const auto step = [this](const QString& label, int code) { Step(label, code); };
    const QString amountLabel = prepayment ? QStringLiteral("Bellp") : QStringLiteral("Beløp");
    try {
        OpenStepBatch(EntryDate.date());
        for (data.First(); !data.Eof(); data.Next()) {
            const double amount = prepayment ? GlobalAmount(data, "Orb_Forskudd") : GlobalAmount(data, "Orb_BekreftetBelop");
            // Such a row gets neither a line nor a stamp statement.
            if (amount == 0)
                continue;
            const int orId = f("Or_Id")->AsInteger();
            VismaGlobal()->ShowProgress((prepayment ? QStringLiteral("Behandler forskuddsbetaling for ordre %1")
                                         : pos      ? QStringLiteral("Behandler POS-betaling for ordre %1")
                                                    : QStringLiteral("Behandler ordre-betaling for ordre %1"))
                                            .arg(orId));
            ++FLineNo;
            if (FLineNo > 0)
                step(QStringLiteral("Ny linje"), c.bcChangeLine(FLineNo));
            // A prepayment is dated by its order, the other two kinds by the invoice.
            const QDate date = f(prepayment ? "Or_Dato" : "Or_Fakturadato")->AsDateTime().date();
            step(QStringLiteral("Registeringsdato linje"), c.bcUpdateDate(2888, GlobalDayNumber(date)));
            step(QStringLiteral("Bilagsdato"), c.bcUpdateDate(1234, GlobalDayNumber(date)));
            step(QStringLiteral("Posteringstype"), c.bcUpdateInt(1225, 53));
            step(QStringLiteral("Bilagsart"), c.bcUpdateInt(1232, kind == TOrderPaymentKind::PaymentTerms ? 12 : 53));
            int voucher;
            // Payments on payment terms reuse the invoice number as voucher number. For the others
            // the server assigns one, which is read back at once because the stamp statement needs
            // it.
            if (kind == TOrderPaymentKind::PaymentTerms) {
                voucher = f("Or_Fakturanummer")->AsInteger();
            } else {
                c.bcSetVoucherNo(true);
                voucher = c.bcGetInt(1233);
            }
            step(QStringLiteral("Bilagsnummer"), c.bcUpdateInt(1233, voucher));
            step(QStringLiteral("Avdeling"), c.bcUpdateInt(1229, f("Ik_Avdelingsnummer")->AsInteger()));
            const bool internet = f("ku_type")->AsInteger() == 2;
            const int kunde = f("Ku_Id")->AsInteger();
            int a, b;
            // The sign that chooses the column of account a; account b gets the opposite. A
            // prepayment of 500 gives a the column for -500 and b the one for +500, while a till
            // payment of 500 turns them round.
            double signA;
            if (prepayment) {
                a = VismaGlobal()->GetAccount(QStringLiteral("Forskudd_fra_kunder"));
                b = internet ? VismaGlobal()->GetAccount(QStringLiteral("ku_type_2_debitor")) : kunde;
                signA = -amount;
            } else if (pos) {
                a = VismaGlobal()->GetAccount(QStringLiteral("Forskudd_fra_kunder_POS"));
                b = internet ? VismaGlobal()->GetAccount(QStringLiteral("ku_type_2_debitor_pos")) : kunde;
                signA = amount;
            } else {
                a = f("Bb_Konto")->AsString().trimmed().toInt();
                b = internet ? VismaGlobal()->GetAccount(QStringLiteral("ku_type_2_debitor")) : kunde;
                signA = amount;
            }
            step(QStringLiteral("Konto"), c.bcUpdateInt(GetPropertyFromAmount(signA), a));
            step(QStringLiteral("Konto"), c.bcUpdateInt(GetPropertyFromAmount(-signA), b));
            // One amount serves both accounts, so it is written without sign; the direction lies
            // in the account columns alone.
            step(amountLabel, c.bcUpdateDouble(1241, std::fabs(AssignAmount(amount))));
            step(QStringLiteral("Avgiftskode"), c.bcUpdateInt(1240, 0));
            QString text;
            // A till payment uses its note even when that is null. Payments on payment terms fall
            // back to Bb_Navn and the customer's name.
            if (prepayment)
                text = QStringLiteral("%1 %2 - Forskudd på ordre nr %3").arg(kunde).arg(f("Ku_Navn")->AsString().trimmed()).arg(orId);
            else if (!f("Orb_Notater")->IsNull() || pos)
                text = f("Orb_Notater")->AsString();
            else
                text = f("Bb_Navn")->AsString() + QLatin1Char(' ') + f("Ku_Navn")->AsString();
            step(QStringLiteral("Tekst"), c.bcUpdateStr(1235, text));
            // The stamp goes through the database's function, which refuses a payment stamped
            // meanwhile by another transfer.
            sqlUpdates << (prepayment ? QStringLiteral("select dbo.SettForskuddBilagsnummer(%1, null, %2)")
                                            .arg(voucher)
                                            .arg(f("Orb_Or_Id")->AsInteger())
                                      : QStringLiteral("select dbo.SettForskuddBilagsnummer(%1, %2, null)")
                                            .arg(voucher)
                                            .arg(f("Orb_Id")->AsInteger()));
        }
        step(QStringLiteral("Neste Linje"), c.bcChangeLine(1));
        step(QStringLiteral("Lagre bunt"), c.bcSaveAndFinish());
        // This builder saves through the component and not through SaveBatch, so it must clear the
        // flag itself.
        FOpen = false;
    } catch (const Exception& e) {
        // The save comes after the last row, where no field can be read. A failure there is
        // reported with order number 0, and the step label tells what went wrong.
        const int orId = data.Eof() ? 0 : f("Or_Id")->AsInteger();
        const QString text = prepayment
                                 ? QStringLiteral("%1 - Registrering av forskudd fra kunder feilet for ordrenummer %2 (%3)")
                                       .arg(e.Message()).arg(orId).arg(FStep)
                                 : QStringLiteral("%1 - Registrering av POS betaling feilet for ordrenummer %2, betaling id %3 (%4)")
                                       .arg(e.Message()).arg(orId).arg(data.Eof() ? 0 : f("Orb_Id")->AsInteger()).arg(FStep);
        ShowError(text);
        // The result is not tested, so the exception passed on is the one that stopped the batch.
        c.bcCancelAndFinish();
        FOpen = false;
        throw;
    }
    return Buntnr;
}

// Needs Orb_Forskudd, Or_Dato and Orb_Or_Id; the stamp goes by order and not by payment.
int TVismaVoucherEntry::CreatePrepaymentBatchFromOstrelDataset(TDataSet& prepayment, QStringList& sqlUpdates)
{
    return OrderPaymentBatch(prepayment, sqlUpdates, TOrderPaymentKind::Prepayment);
}

// Needs Orb_BekreftetBelop, Or_Fakturadato, Orb_Notater and Orb_Id; the stamp goes by payment.
int TVismaVoucherEntry::CreatePOSPaymentBatchFromOstrelDataset(TDataSet& prepayment, QStringList& sqlUpdates)
{
    return OrderPaymentBatch(prepayment, sqlUpdates, TOrderPaymentKind::Pos);
}

// Needs the amount, date, note and Orb_Id columns of the till payments, and besides them
// Or_Fakturanummer, Bb_Konto and Bb_Navn.
int TVismaVoucherEntry::CreateOrderPaymentWithPaymentTermsBatchFromOstrelDataset(TDataSet& payments, QStringList& sqlUpdates)
{
    return OrderPaymentBatch(payments, sqlUpdates, TOrderPaymentKind::PaymentTerms);
}

// Opens one batch per run of equal bil_bih_id, so the rows of a header must stand together. A
// refused counter entry is only reported, while other refusals go through step() and end the run
// by the catch block.
QStringList& TVismaVoucherEntry::CreateBankBatchFromOstrelDataset(TDataSet& bilag, QStringList& batchNumbers,
                                                                  QStringList& /*sqlUpdates*/)
{
    StartBuilder(bilag, QStringLiteral("Datasettet inneholder ingen bilag"));
    const auto f = [&bilag](const char* n) { return bilag.FieldByName(QString::fromLatin1(n)); };
    const auto step = [this](const char* label, int code) { Step(QString::fromUtf8(label), code); };
    IGlobalComponent& c = compGlobal();
    // Declared outside the loops so that the user is asked once at most; the answer then holds for
    // later rows and batches of the same run.
    bool useEntryDate = false, asked = false;
    try {
        bilag.First();
        while (!bilag.Eof()) {
            const int bihId = f("bil_bih_id")->AsInteger();
            const double entryDay = GlobalDayNumber(EntryDate.date());
            OpenStepBatch(EntryDate.date());
            // The number is added when the batch opens, not when it is saved. After an exception
            // the list therefore also holds the number of the batch that was cancelled.
            batchNumbers.append(QString::number(Buntnr));
            // This loop does the moving for the outer one too. Rows skipped by continue still pass
            // through Next(), and the loop stops on the first row of the next header.
            for (; !bilag.Eof() && f("bil_bih_id")->AsInteger() == bihId; bilag.Next()) {
                const double belop = f("Bil_Belop")->AsFloat();
                if (std::fabs(belop) <= 0.0001)
                    continue;
                const QDate regDato = f("Bil_RegDato")->AsDateTime().date();
                VismaGlobal()->ShowProgress(QStringLiteral("Behandler bankoppgjør for avd %1, dato %2")
                                                .arg(f("Bil_Avd")->AsString(), regDato.toString(QStringLiteral("dd.MM.yyyy"))));
                ++FLineNo;
                if (FLineNo > 0)
                    step("Ny linje", c.bcChangeLine(FLineNo));
                const QString tekst = f("Bil_Tekst")->AsString();
                // Rows with this text, whatever its case or outer spaces, are registered on their
                // own date; the others get the entry date.
                const bool giftCards = tekst.trimmed().toUpper() == QStringLiteral("NETS SENTERGAVEKORT");
                step("Registeringsdato linje", c.bcUpdateDate(2888, giftCards ? GlobalDayNumber(regDato) : entryDay));
                // The code is held back from step() because kFarOffDate gets a second try below.
                int code = c.bcUpdateDate(1234, GlobalDayNumber(regDato));
                if (code == kFarOffDate) {
                    if (!asked) {
                        asked = true;
                        useEntryDate = Confirm(QStringLiteral("Det er stor dato-forskjell på bilag og registrering h.h.v %1 og %2 for "
                                                              "oppgjør ID %3, Kunde %4 på kassenr %5. Vil du benytte dagens dato "
                                                              "for slike bilag?")
                                                   .arg(regDato.toString(QStringLiteral("dd.MM.yyyy")),
                                                        EntryDate.date().toString(QStringLiteral("dd.MM.yyyy")))
                                                   .arg(f("bil_op_id")->AsInteger())
                                                   .arg(f("bil_ik_ku_id")->AsInteger())
                                                   .arg(f("bil_kassenr")->AsString()));
                    }
                    // Without a yes the code stays kFarOffDate and goes to step() like any other
                    // result.
                    if (useEntryDate)
                        code = c.bcUpdateDate(1234, entryDay);
                }
                step("Bilagsdato", code);
                step("Bilagsart", c.bcUpdateInt(1232, FieldAsIntegerDef(f("Bil_BilagsArt"), 71)));
                step("Bilagsnummer", c.bcUpdateInt(1233, f("Bil_Bilagsnummer")->AsInteger()));
                step("Tekst", c.bcUpdateStr(1235, f("bil_op_id")->AsString() + QLatin1Char(' ') + tekst.trimmed()));
                step("Avdeling", c.bcUpdateInt(1229, FieldAsIntegerDef(f("Bil_Avd"), 1)));
                // Text that is no number converts to 0, so it is left out just like a missing or
                // zero till number.
                if (!f("bil_kassenr")->IsNull() && f("bil_kassenr")->AsString().trimmed().toInt() > 0)
                    step("Kassenummer", c.bcUpdateInt(4377, f("bil_kassenr")->AsString().trimmed().toInt()));
                step("Prosjekt", c.bcUpdateInt(1228, FieldAsIntegerDef(f("Bil_prosjekt"), 0)));
                // Each row carries a single account, unlike the order payments. For -250 the
                // account goes in the column for negative amounts and 250 is written as the
                // amount; no counter line is added here.
                step("Konto", c.bcUpdateInt(GetPropertyFromAmount(belop), f("Bil_Konto")->AsInteger()));
                step("Beløp", c.bcUpdateDouble(1241, AssignAmount(std::fabs(belop))));
                step("Avgiftskode", c.bcUpdateInt(1240, FieldAsIntegerDef(f("Bil_Avgiftskode"), 0)));
                step("ZOD", c.bcUpdateStr(1245, f("Bil_ZOD")->AsString()));
                if (!f("Bil_OrdreNr")->AsString().trimmed().isEmpty())
                    step("Ordrenummer", c.bcUpdateStr(1249, f("Bil_OrdreNr")->AsString()));
                if (!f("Bil_Fakturanummer")->IsNull()) {
                    // Set by hand because the next call does not go through step(). Should it
                    // raise, the failure message still names the right field.
                    FStep = QStringLiteral("Motbilagsnummer");
                    const int mot = f("Bil_Fakturanummer")->AsInteger();
                    // A refusal leaves the row in the batch without its match, and the run goes on
                    // after the message.
                    if (const int refused = c.bcUpdateInt(1242, mot); refused != 0) {
                        const QString text = QStringLiteral("Motpost kunne ikke oprettes på avdeling %1. Beløpet %2 ble forsøkt ført "
                                                            "mot bilagnr %3. Visma melding: %4")
                                                 .arg(f("Bil_Avd")->AsString(), QString::number(std::fabs(belop), 'f', 2))
                                                 .arg(mot)
                                                 .arg(GetErrorMessage(refused));
                        if (FNoGUI)
                            WriteLog(text, 1);
                        else
                            ShowError(text);
                    }
                }
            }
            step("Neste Linje", c.bcChangeLine(1));
            step("Lagre bunt", c.bcSaveAndFinish());
            FOpen = false;
        }
    } catch (const Exception& e) {
        // After the last row there is nothing to read, so a failure while saving the last batch
        // shows zeros and an empty till number.
        const QString text = QStringLiteral("%1 - Registrering av Bankoppgjør feilet for bilagsid %2 (oppgjør nr %3, AvdID %4 "
                                            "kassenr %5 ) Felt/Handling: %6")
                                 .arg(e.Message())
                                 .arg(bilag.Eof() ? 0 : f("bil_id")->AsInteger())
                                 .arg(bilag.Eof() ? 0 : f("bil_op_id")->AsInteger())
                                 .arg(bilag.Eof() ? 0 : f("bil_ik_ku_id")->AsInteger())
                                 .arg(bilag.Eof() ? QString() : f("bil_kassenr")->AsString(), FStep);
        ShowError(text);
        c.bcCancelAndFinish();
        FOpen = false;
        throw;
    }
    // This is the caller's own list, with the new numbers after those it already held.
    return batchNumbers;
}

} // namespace ostrel::accounting
