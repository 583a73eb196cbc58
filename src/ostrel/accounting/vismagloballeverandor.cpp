// Approved supplier invoices as one batch (the supplier's ledger line and the goods, fee,
// freight and rounding lines, grossed up with the invoice's VAT rate), and the cost of store
// sales as one batch of a voucher per department, sales day and cost account.
#include "vismaglobal.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"

#include <cmath>
#include <variant>

namespace ostrel::accounting {

namespace {

// A missing department becomes 0, which the line writer below takes as "write none".
int Department(TDataSet& ds, const char* name)
{
    const TField* f = ds.FieldByName(QString::fromLatin1(name));
    return f->IsNull() ? 0 : f->AsInteger();
}

} // namespace

// Every invoice of the dataset goes into a single batch, whose number is returned. The supplier's
// line has the opposite sign of the cost lines, and on an exception the batch is cancelled and the
// exception passed on.
int TVismaVoucherEntry::CreateVendorInvoiceBatchFromOstrelDataset(TDataSet& leverandorFaktura, int bilagsart,
                                                                  int posteringstype)
{
    TDataSet& d = leverandorFaktura;
    CurrentDataset = &d;
    if (EntryDate.isNull())
        EntryDate = QDateTime(QDate::currentDate(), QTime());
    if (d.IsEmpty())
        throw Exception(QStringLiteral("Datasettet inneholder ingen leverandørfakturaer"));
    EstablishAndBind();
    IGlobalComponent& c = compGlobal();
    // Fails before FOpen is set and outside the try block, so there is no batch to cancel at this
    // point.
    if (c.bcCreateNewBatch() != 0)
        throw Exception(QStringLiteral("Feil ved oppretting av ny bunt"));
    FOpen = true;
    const auto step = [this](const QString& label, int code) { Step(label, code); };
    const auto f = [&d](const char* n) { return d.FieldByName(QString::fromLatin1(n)); };
    QString lineName;
    try {
        // The component picks the batch number; it is read as text and written back as a number.
        Buntnr = c.bcGetStr(1196).toInt();
        step(QStringLiteral("Opprette bunt"), c.bcUpdateInt(1196, Buntnr));
        step(QStringLiteral("Setter dato"), c.bcUpdateDate(1203, GlobalDayNumber(EntryDate.date())));
        step(QStringLiteral("Setter sigantur (Ostrel)"), c.bcUpdateStr(1205, QStringLiteral("Ostrel")));
        // The line writer counts up before it writes, so the first line gets number 0.
        FLineNo = -1;
        for (d.First(); !d.Eof(); d.Next()) {
            const double sats = GlobalAmount(d, "Fkh_MvaSats");
            const QDate fakturadato = f("Fkh_Fakturadato")->AsDateTime().date();
            const QString zod = f("Fkh_ZOD")->AsString();
            const int avd = Department(d, "AvdNo"), lagerAvd = Department(d, "LagerAvdNo");
            // The account is a number (the supplier's) or the key of the account plan.
            const auto line = [&](const QString& name, bool supplierLine, const QString& text, int dept, double amount,
                                  const std::variant<int, const char*>& accountOrKey, int vatCode) {
                // Kept outside the loop so that the error message can name the line that failed.
                lineName = name;
                ++FLineNo;
                if (!supplierLine || FLineNo > 0)
                    step(QStringLiteral("Ny bilagslinje"), c.bcChangeLine(FLineNo));
                step(QStringLiteral("Dato"), c.bcUpdateDate(2888, GlobalDayNumber(EntryDate.date())));
                step(QStringLiteral("Fakturadato"), c.bcUpdateDate(1234, GlobalDayNumber(fakturadato)));
                step(QStringLiteral("Posteringstype (%1)").arg(posteringstype), c.bcUpdateInt(1225, posteringstype));
                step(QStringLiteral("Bilagssart (%1)").arg(bilagsart), c.bcUpdateInt(1232, bilagsart));
                step(QStringLiteral("Fakturanummer"), c.bcUpdateStr(1249, f("Fkh_Fakturanr")->AsString()));
                step(supplierLine ? QStringLiteral("Fritekst: %1").arg(text) : QStringLiteral("Fritekst: ") + text,
                     c.bcUpdateStr(1235, text));
                if (dept != 0)
                    step(QStringLiteral("Avdelingsnummer: %1").arg(dept), c.bcUpdateInt(1229, dept));
                // Written without sign; the column chosen below carries it. 1238 is the debit
                // column, as the label shows, and the other one is credit.
                step(QStringLiteral("Beløp %1").arg(amount, 12, 'f', 4), c.bcUpdateDouble(1241, std::fabs(amount)));
                // Holding an int means a ready account number; holding text means a key to look up
                // in the account plan.
                const int account = std::holds_alternative<int>(accountOrKey)
                                        ? std::get<int>(accountOrKey)
                                        : VismaGlobal()->GetAccount(QString::fromLatin1(std::get<const char*>(accountOrKey)));
                const int column = GetPropertyFromAmount(amount);
                step((column == 1238 ? QStringLiteral("Debetkonto %1") : QStringLiteral("Kreditkonto %1")).arg(account),
                     c.bcUpdateInt(column, account));
                step(QStringLiteral("MVA kode (%1)").arg(vatCode), c.bcUpdateInt(1240, vatCode));
                step(QStringLiteral("Zod %1").arg(zod), c.bcUpdateStr(1245, zod));
            };
            const double total = GlobalAmount(d, "Fkh_FakturaTotal");
            // A zero total drops just the supplier's line; the lines below have their own tests.
            if (total != 0) {
                VismaGlobal()->ShowProgress(QStringLiteral("Behandler leverandørfakturaer for avd %1, fakturadato %2")
                                                .arg(f("AvdNo")->AsString(), fakturadato.toString(QStringLiteral("dd.MM.yyyy"))));
                // Cut to 100 characters.
                const QString text = (f("Le_EksternID")->AsString() + QLatin1Char(' ') + f("Le_Navn")->AsString()).left(100);
                // Negated, so a normal invoice credits the supplier. The supplier's external id
                // serves as the account number, and the VAT code is 0 because VAT is handled on
                // the cost lines.
                line(QStringLiteral("Faktura total, leverandørreskontro"), true, text, avd, -AssignAmount(total),
                     std::variant<int, const char*>(f("Le_EksternID")->AsInteger()), 0);
            }
            const double grunnlag = GlobalAmount(d, "Fkh_Mvagrunnlag");
            // Goods, fees and freight are stored without VAT but posted with it, under VAT code 2.
            // At 25 % the factor is 1.25, so goods for 1000 are posted as 1250.
            const double gross = 1 + sats / 100;
            // The test is on base plus VAT with a small tolerance, as sums of decimals seldom hit
            // zero exactly.
            if (std::fabs(grunnlag + GlobalAmount(d, "Fkh_SumMva")) > 0.001)
                line(QStringLiteral("Varekjøp"), false, QStringLiteral("Varekjøp"), lagerAvd, AssignAmount(grunnlag) * gross,
                     "varekjop", 2);
            if (const double gebyr = GlobalAmount(d, "Fkh_Gebyr"); gebyr != 0)
                line(QStringLiteral("Gebyr/avgifter"), false, QStringLiteral("Gebyr og avgifter"), lagerAvd, AssignAmount(gebyr) * gross,
                     "miljogebyr_varekjop", 2);
            if (const double frakt = GlobalAmount(d, "Fkh_Frakt"); frakt != 0)
                line(QStringLiteral("Frakt"), false, QStringLiteral("Frakt"), avd, AssignAmount(frakt) * gross,
                     "frakt_varekjop", 2);
            // Rounding carries no VAT, so it is not multiplied and has code 0. Goods of 1000 at 25
            // % with 0.40 in rounding give 1250 + 0.40 against a supplier line of -1250.40.
            if (const double ore = GlobalAmount(d, "Fkh_Oreavrunding"); ore != 0)
                line(QStringLiteral("øreavrunding"), false, QStringLiteral("øreavrunding"), lagerAvd, AssignAmount(ore),
                     "oreavrunding", 0);
        }
        // Keeps a failure in the closing steps from being blamed on the last invoice line.
        lineName = QStringLiteral("Bunt slutt");
        step(QStringLiteral("Bytt linje"), c.bcChangeLine(1));
        // A batch the server will not store is no batch: the invoices must not be marked.
        step(QStringLiteral("Lagre bunt"), c.bcSaveAndFinish());
        FOpen = false;
    } catch (const Exception& e) {
        // FStep still names the action that failed, and lineName the line it belonged to.
        ShowError(QStringLiteral("%1 - Registrering av Leverandørfaktura feilet for bilagslinje \"%2\", Felt/Handling: %3")
                      .arg(e.Message(), lineName, FStep));
        c.bcCancelAndFinish();
        FOpen = false;
        // Passed on so that the caller gets no batch number and does not go on as if the invoices
        // were posted.
        throw;
    }
    return Buntnr;
}

// Each row with a cost becomes one line that holds both accounts, so it balances without a second
// line. The rows are not summed here: they must already come as one per department, day and cost
// account.
int TVismaVoucherEntry::CreateButikksalgBatchFromOstrelDataset(TDataSet& butikksalg, int prosjekt, int bilagsart,
                                                               int posteringstype)
{
    TDataSet& d = butikksalg;
    CurrentDataset = &d;
    if (EntryDate.isNull())
        EntryDate = QDateTime(QDate::currentDate(), QTime());
    if (d.IsEmpty())
        throw Exception(QStringLiteral("Datasettet inneholder ingen butikksalg"));
    EstablishAndBind();
    // Looked up once and null if the column is absent; its value is read anew for each row in the
    // loop.
    const TField* kostKonto = d.FindField(QStringLiteral("Vg_Varekostnadkonto"));
    try {
        // Inside the try block, so a failure while opening also ends in CancelBatch.
        OpenBatch(EntryDate.date());
        for (d.First(); !d.Eof(); d.Next()) {
            const double kost = GlobalAmount(d, "bu_kostpris");
            // Rows without cost have nothing to move between accounts.
            if (kost == 0)
                continue;
            const TField* avd = d.FieldByName(QStringLiteral("ik_avdelingsnummer"));
            const QDate dag = d.FieldByName(QStringLiteral("bu_dato"))->AsDateTime().date();
            VismaGlobal()->ShowProgress(QStringLiteral("Behandler butikksalg for avd %1, salgsdato %2")
                                            .arg(avd->AsString(), dag.toString(QStringLiteral("dd.MM.yyyy"))));
            NewLine();
            UpdateDate(2888, EntryDate.date());
            // The voucher date is the day of the sale, while 2888 holds the entry date shared by
            // the whole batch.
            UpdateDate(1234, dag);
            UpdateInt(1225, posteringstype);
            UpdateInt(1232, bilagsart);
            // Called for every line, with no number supplied from the dataset, so numbering is
            // left to the component.
            compGlobal().bcSetVoucherNo(true);
            UpdateStr(1235, QStringLiteral("Butikksalg"));
            // Null and 0 both mean that no department is written.
            if (!avd->IsNull() && avd->AsInteger() != 0)
                UpdateInt(1229, avd->AsInteger());
            UpdateInt(1228, prosjekt);
            UpdateInt(1240, 0);
            // For a cost of 300 this posts -300 on the sales account; the cost account then goes
            // on the same line, in the column for +300.
            PostAmount(-kost, VismaGlobal()->GetAccount(QStringLiteral("ku_type_0_salg_fritt")));
            // The goods group's own cost account wins; without the column or a value in it, the
            // general one is used.
            const int konto = kostKonto && !kostKonto->IsNull() ? kostKonto->AsString().trimmed().toInt()
                                                                : VismaGlobal()->GetAccount(QStringLiteral("ku_type_0_debitor"));
            UpdateInt(GetPropertyFromAmount(AssignAmount(kost)), konto);
        }
        // A batch the server will not store must not lead to marked store sales.
        SaveBatch(true);
    } catch (const Exception&) {
        // No message is shown here; the caller gets the exception and has to report it.
        CancelBatch();
        throw;
    }
    return Buntnr;
}

} // namespace ostrel::accounting
