// The invoice batch: per invoice to a firm or internet customer a voucher with its receivable,
// its sales per account and VAT rate under the rate's code, postage and cost lines; per
// internal invoice pairs of goods-movement lines. A voucher that does not balance stops the
// batch.
#include "vismaglobal.h"
#include "tilregnskaprules.h"

#include "core/currency.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/valuetext.h"

#include <QLabel>
#include <QProgressBar>
#include <cmath>

namespace ostrel::accounting {

// One sales line of an invoice: its account (0: the customer type's sales account), VAT rate,
// the rate's code and the sum billed with VAT.
struct TSalesLine {
    int Account = 0;
    // Percent; 0 marks the line as free of VAT and decides both text and fallback account.
    double Rate = 0;
    int VatCode = 0;
    double Amount = 0;
    // Matters just for lines without VAT, which then go to the owner's department.
    bool GiftCard = false;
};

// Posts the invoice that is the current row of I. The run's loop fills Type, InvoiceNo, the dates,
// VoucherType, PostType and Sales anew for each row before calling Invoice or Movements, while
// Moves and UseVareforbruk hold for the run. The entry and the dataset are kept as references and
// must outlive the object.
class TInvoiceBatch {
public:
    TInvoiceBatch(TVismaVoucherEntry& e, TDataSet& inv) : E(e), I(inv) {}

    TVismaVoucherEntry& E;
    TDataSet& I;
    QList<TSalesLine> Sales;
    // Null when the run has no movements; Movements then does nothing.
    TDataSet* Moves = nullptr;
    bool UseVareforbruk = false;
    // A PostType of -1 means that field 1225 is not written at all.
    int VoucherType = 12, PostType = -1, Type = 0, InvoiceNo = 0;
    QDate InvDate, DueDate;

    TField* F(const char* name) const { return I.FieldByName(QString::fromLatin1(name)); }
    // For columns a dataset may lack; the result has to be tested for null before use.
    TField* Opt(TDataSet& ds, const char* name) const { return ds.FindField(QString::fromLatin1(name)); }
    int Acc(const char* key) const { return E.VismaGlobal()->GetAccount(QString::fromLatin1(key)); }
    int IkAvd() const { return TVismaVoucherEntry::FieldAsIntegerDef(F("ik_avdelingsnummer"), 0); }
    int OrdreTypeEx() const { return F("Or_OrdreTypeEx")->AsInteger(); }

    // The head of a line: 2888, [1225], 1234, 1232, 1233; the cost lines put 1234 first.
    void Head(bool costOrder, int voucherType)
    {
        E.NewLine();
        E.UpdateDate(2888, InvDate);
        if (costOrder)
            E.UpdateDate(1234, InvDate);
        if (PostType != -1)
            E.UpdateInt(1225, PostType);
        if (!costOrder)
            E.UpdateDate(1234, InvDate);
        E.UpdateInt(1232, voucherType);
        E.UpdateInt(1233, InvoiceNo);
    }
    void VatClass(TDataSet& ds)
    {
        if (TField* f = Opt(ds, "Bil_Avgiftsklasse"); f && !f->IsNull())
            E.UpdateInt(1224, f->AsInteger());
    }
    // A plain line: text, department, project 0, amount with account, VAT code, VAT class.
    void Line(const QString& text, int dept, double amount, int account, int vatCode, TDataSet* vatClassFrom,
              int project = 0, int voucherType = -2)
    {
        // -2 means "not given" and selects the run's VoucherType. Movements passes its own type,
        // 50, as the last argument, after the project.
        Head(false, voucherType == -2 ? VoucherType : voucherType);
        E.UpdateStr(1235, text);
        // Department 0 means none, and the field is left untouched.
        if (dept != 0)
            E.UpdateInt(1229, dept);
        E.UpdateInt(1228, project);
        // In these lines the amount precedes the VAT code; the cost lines in Invoice do it the
        // other way round.
        E.PostAmount(amount, account);
        E.UpdateInt(1240, vatCode);
        if (vatClassFrom)
            VatClass(*vatClassFrom);
    }

    // Department that earns the sale. Mail order has its own; an order without a department gives
    // 0, which Line takes as none; an order owned by the invoiced main customer stays in its own
    // department, and otherwise the owner's is used.
    int SalesDept() const
    {
        if (Type == 2)
            return E.MailOrderDepartmentNo;
        if (F("ik_avdelingsnummer")->IsNull())
            return 0;
        if (F("Or_Eier_Ik_Ku_Id")->AsInteger() == F("In_Hoved_Ik_Ku_Id")->AsInteger())
            return IkAvd();
        return F("EierAvdelingsnummer")->AsInteger();
    }
    // Department that carries the cost. Invoice compares it with SalesDept to decide whether the
    // cost needs one line or two. The null test comes first, so even order type 6 gives 0 without
    // a department.
    int CostDept() const
    {
        if (F("ik_avdelingsnummer")->IsNull())
            return 0;
        return OrdreTypeEx() == 6 ? E.MainDepartmentNo : IkAvd();
    }

    // Writes the customer's side of the voucher with the full total. Sales and postage are posted
    // with the opposite sign, which is what lets Difference end at zero.
    void Receivable(double total)
    {
        // The total must be positive, so a credit note does not touch the prepayment account even
        // if the order has a prepayment.
        const bool prepaid = total > 0 && F("orb_forskudd")->AsFloat() > 0;
        const int ex = OrdreTypeEx();
        int account = 0;
        bool forskudd = false;
        if (Type == 2) {
            // The order of these tests is the rule. For order type 9 a prepayment beats an account
            // on the payment type. For type 6 it counts just when there is no such account and
            // receivables are not kept per mail order customer.
            TField* btp = I.FindField(QStringLiteral("Btp_Konto"));
            if (ex == 9 && prepaid)
                forskudd = true;
            else if (btp && !btp->IsNull())
                account = btp->AsInteger();
            else if (E.ReceivablesPerMailOrderCustomer)
                account = F("or_ku_id")->AsInteger();
            else if (ex == 6 && prepaid)
                forskudd = true;
            else
                account = Acc(ex == 9 ? "ku_type_2_debitor_pos" : "ku_type_2_debitor");
        } else {
            if (ex == 9 && prepaid)
                forskudd = true;
            else {
                // An account below 1, either because the payment type is another one or because
                // the lookup gave none, falls back to the customer's number as account.
                if (F("Btp_Bt_Id")->AsInteger() == 8)
                    account = Acc("ku_type_1_klarna_checkout");
                if (account < 1)
                    account = F("or_ku_id")->AsInteger();
            }
        }
        if (forskudd)
            account = Acc("Forskudd_fra_kunder");

        // Head is not used here because this line has the due date between the voucher date and
        // the posting type.
        E.NewLine();
        E.UpdateDate(2888, InvDate);
        E.UpdateDate(1234, InvDate);
        E.UpdateDate(1243, DueDate);
        if (PostType != -1)
            E.UpdateInt(1225, PostType);
        E.UpdateInt(1232, VoucherType);
        E.UpdateInt(1233, InvoiceNo);
        if (Type == 2) {
            bool whole = false;
            // The order's own reference is used if it is a whole number and the order came from
            // the mail order department. "0042" is then written as 42; a reference like "A42"
            // gives the order id instead.
            const int vaarRef = F("Or_VaarRef")->AsString().trimmed().toInt(&whole);
            const bool useRef = whole && F("Or_Fra_Ik_Ku_ID")->AsInteger() == E.MailOrderDepartmentNo;
            E.UpdateStr(1249, useRef ? QString::number(vaarRef) : F("or_id")->AsString());
        }
        if (E.UseDepartmentInReceivables || ex == 6)
            E.UpdateInt(1229, F("EierAvdelingsnummer")->AsInteger());
        E.UpdateInt(1228, 0);
        E.UpdateInt(1240, 0);
        E.PostAmount(total, account);
        E.UpdateDate(1243, DueDate);
        const QString kunde = F("or_ku_id")->AsString().trimmed(), navn = F("KU_NAVN")->AsString();
        QString text = navn;
        // A prepayment account is shared by many customers, so its text also carries the order id.
        if (Type == 2)
            text = forskudd ? kunde + QLatin1Char(' ') + navn.trimmed() + QLatin1Char(' ') + F("or_id")->AsString()
                            : kunde + QLatin1Char(' ') + navn;
        E.UpdateStr(1235, text);
        const QString zod = F("or_zod")->AsString().trimmed();
        if (!zod.isEmpty())
            E.UpdateStr(1245, zod);
    }

    // Expects Type 1 or 2 and a Difference of zero on entry, since the check at the end reads what
    // this voucher alone has added.
    void Invoice()
    {
        const double total = F("SumLevertInklMva")->AsFloat();
        const double mvasats = F("or_mvasats")->AsFloat();
        const bool mvaberegnes = F("or_mvaberegnes")->AsBoolean();
        const int salesDept = SalesDept();
        E.VismaGlobal()->ShowProgress(QStringLiteral("Behandler faktura nr. %1").arg(InvoiceNo));
        Receivable(total);
        for (const TSalesLine& l : Sales) {
            const bool pliktig = l.Rate != 0;
            // Without an account of its own the line takes one of four, by customer type and by
            // whether the rate is zero.
            const int account = l.Account != 0 ? l.Account
                                : Acc(pliktig ? (Type == 1 ? "ku_type_1_salg_pliktig" : "ku_type_2_salg_pliktig")
                                              : (Type == 1 ? "ku_type_1_salg_fritt" : "ku_type_2_salg_fritt"));
            if (Round2(l.Amount) != 0)
                Line(pliktig ? QStringLiteral("Pliktig salg") : QStringLiteral("Fritt salg"),
                     !pliktig && l.GiftCard ? F("EierAvdelingsnummer")->AsInteger() : salesDept, -l.Amount, account,
                     l.VatCode, &I);
        }
        // Postage is stored without VAT. 100 at 25 % posts -125 with VAT code 1; when no VAT is
        // charged it posts -100 with code 0 on the VAT-free postage account.
        const double porto = F("or_porto")->AsFloat();
        if (Round2(porto) != 0)
            Line(QStringLiteral("Porto"), salesDept, mvaberegnes ? -porto * (1 + mvasats / 100) : -porto,
                 Acc(mvaberegnes ? "porto" : "porto_fritt"), mvaberegnes ? 1 : 0, nullptr);
        const double kost = F("SumKostpris")->AsFloat();
        // The cost lines add the same amount to two accounts with opposite signs, so they do not
        // alter what the customer owes.
        if (UseVareforbruk && Round2(kost) != 0) {
            const int costDept = CostDept();
            // The cost lines write the VAT code before the amount.
            const auto costHead = [this](int dept) {
                Head(true, VoucherType);
                E.UpdateStr(1235, QStringLiteral("Vareforbruk"));
                if (dept != 0)
                    E.UpdateInt(1229, dept);
                E.UpdateInt(1228, 0);
                E.UpdateInt(1240, 0);
            };
            costHead(costDept);
            E.PostAmount(-kost, Acc(OrdreTypeEx() == 6 ? "ku_type_0_salg_fritt_forsk" : "ku_type_0_salg_fritt"));
            // CostDept gives 0 when the order has no department, and costHead then writes none;
            // for order type 6 this puts the main department on the line in that case too.
            if (OrdreTypeEx() == 6)
                E.UpdateInt(1229, E.MainDepartmentNo);
            // With one department a single line holds both accounts. A cost of 80 is posted as -80
            // and the second account goes into the column for +80. With two departments a line can
            // name just one of them, so +80 gets its own line.
            if (salesDept == costDept) {
                const double back = E.AssignAmount(kost);
                E.UpdateInt(TVismaVoucherEntry::GetPropertyFromAmount(back), Acc("ku_type_0_debitor"));
            } else {
                costHead(salesDept);
                E.PostAmount(kost, Acc("ku_type_0_debitor"));
            }
        }
        // The sales are what the invoice billed per rate, so the voucher balances; when it
        // does not, nothing of the run is kept.
        if (const double diff = Round2(E.Difference); diff != 0)
            CheckVoucherBalances(QString::number(InvoiceNo), TCurrency::FromDouble(total),
                                 TCurrency::FromDouble(total - diff));
    }

    // Turns each movement into two lines with opposite sums, so every pair balances by itself. The
    // rows are not matched to the invoice here: Moves must hold the current invoice's rows when
    // this is called.
    void Movements()
    {
        if (!Moves)
            return;
        const auto m = [this](const char* n) { return Moves->FieldByName(QString::fromLatin1(n)); };
        const bool intern = F("IsInternforbruk")->AsInteger() == 1, justering = F("IsLagerJustering")->AsInteger() == 1,
                   endring = F("IsBeholdningsendring")->AsInteger() == 1, kastet = F("IsKastedeVarer")->AsInteger() == 1;
        const bool flagged = intern || justering || endring || kastet;
        const int til = TVismaVoucherEntry::FieldAsIntegerDef(F("tilavdelingsnummer"), 0);
        for (Moves->First(); !Moves->Eof(); Moves->Next()) {
            const double sum = m("Sum_Fritt")->AsFloat();
            // A movement without value would give a pair of empty lines.
            if (Round2(sum) == 0)
                continue;
            E.VismaGlobal()->ShowProgress(QStringLiteral("Behandler internfaktura nr. %1 (fra avd. %2 til avd %3)")
                                              .arg(InvoiceNo).arg(IkAvd()).arg(til));
            // Turns the direction round. A plain movement of 500 posts -500 on the from-account
            // and 500 on the to-account; an adjustment, stock change or discarded goods posts 500
            // and -500.
            const double s = justering || endring || kastet ? -1 : 1;
            // If several flags are set, the first in this order names the lines.
            QString kind = intern ? QStringLiteral("Internforbruk")
                           : justering ? QStringLiteral("Lagerjustering")
                           : endring   ? QStringLiteral("Beholdningsendring")
                           : kastet    ? QStringLiteral("Kastede varer")
                                       : QString();
            const QString baNavn = m("Ba_Navn")->AsString();
            // Ba_Navn names just the first line of a plain movement; the second always reads
            // "Vareflytting".
            const QString text1 = !kind.isEmpty() ? kind : (!baNavn.isEmpty() ? baNavn : QStringLiteral("Vareflytting"));
            const QString text2 = !kind.isEmpty() ? kind : QStringLiteral("Vareflytting");
            const bool tilKonto = !m("Vg_VareflyttTilKonto")->IsNull();
            // Discarded goods take the stock change account even if the goods group has a
            // from-account of its own.
            const int fraAccount = kastet ? Acc("ku_type_0_beholdningsendring")
                                   : !m("Vg_VareflyttFraKonto")->IsNull() ? m("Vg_VareflyttFraKonto")->AsInteger()
                                                                          : Acc("ku_type_0_varebeholdning");
            // Internal use and stock changes have fixed accounts; the other kinds prefer the goods
            // group's to-account when there is one.
            int tilAccount;
            if (intern)
                tilAccount = Acc("ku_type_0_internforbruk");
            else if (justering)
                tilAccount = tilKonto ? m("Vg_VareflyttTilKonto")->AsInteger() : Acc("ku_type_0_lagerjustering");
            else if (endring)
                tilAccount = Acc("ku_type_0_beholdningsendring");
            else
                tilAccount = tilKonto ? m("Vg_VareflyttTilKonto")->AsInteger() : Acc("ku_type_0_varebeholdning");
            // The last two arguments are project and voucher type: project 10 for a flagged
            // invoice or a goods group with a to-account, otherwise 0, and type 50.
            Line(text1, IkAvd(), -sum * s, fraAccount, 0, nullptr, flagged || tilKonto ? 10 : 0, 50);
            // Internal use and discarded goods stay in the sending department; the other kinds are
            // booked on the receiving one.
            Line(text2, intern || kastet ? IkAvd() : til, sum * s, tilAccount, 0, nullptr,
                 intern || justering || endring || tilKonto ? 10 : 0, 50);
        }
    }
};

// The sales of the run's invoices, by the invoice's order id.
QHash<int, QList<TSalesLine>> SalesByInvoice(TDataSet& sales)
{
    // Checks every account and VAT code before a batch exists. The error texts promise that no
    // batch was made, so this must run ahead of OpenBatch.
    QHash<int, QList<TSalesLine>> byInvoice;
    const auto f = [&sales](const char* n) { return sales.FieldByName(QString::fromLatin1(n)); };
    for (sales.First(); !sales.Eof(); sales.Next()) {
        TSalesLine l;
        const QString invoiceNo = f("Or_Fakturanummer")->AsString();
        // Starts as true so that an empty Konto passes and leaves Account at 0, the default sales
        // account; "30x0" fails the conversion and stops the run.
        bool whole = true;
        if (const QString account = f("Konto")->AsString().trimmed(); !account.isEmpty())
            l.Account = account.toInt(&whole);
        if (!whole)
            throw Exception(QStringLiteral("Faktura %1 har en varegruppe med salgskonto «%2», som ikke er et kontonummer. "
                                           "Ingen bunt er laget og ingenting er merket som overført.")
                                .arg(invoiceNo, f("Konto")->AsString().trimmed()));
        l.Rate = f("Ol_MvaSats")->AsFloat();
        l.Amount = f("Salg")->AsFloat();
        l.GiftCard = f("ErGavekort")->AsInteger() == 1;
        const QString code = LineVatCode(invoiceNo, f("MvaKode")->Value(), TCurrency::FromDouble(l.Rate));
        // Field 1240 is written as an integer, so a code with letters, or an empty one, cannot be
        // used.
        l.VatCode = code.toInt(&whole);
        if (!whole)
            throw Exception(QStringLiteral("Faktura %1 har momssats %2 % med momskoden «%3», men Visma Global tar bare tall "
                                           "som momskode. Ingen bunt er laget og ingenting er merket som overført.")
                                .arg(invoiceNo, FormatFixed(QVariant::fromValue(TCurrency::FromDouble(l.Rate)), 2), code));
        // The first line of an order creates its list, and later ones follow in dataset order.
        byInvoice[f("Or_ID")->AsInteger()].append(l);
    }
    return byInvoice;
}

// Posts all invoices, in one batch or in one per stretch of equal customer types when
// NewBatchOnNewCustomerType is set. The invoices and sales datasets are joined by order id, not by
// invoice number.
int TVismaVoucherEntry::CreateBatchFromOstrelDataset(TDataSet& invoices, TDataSet& sales, TDataSet* movements,
                                                     bool useVareforbruk, TDataSet* /*orderPayments*/,
                                                     QProgressBar* statusbar)
{
    CurrentDataset = &invoices;
    if (invoices.IsEmpty())
        throw Exception(QStringLiteral("Datasettet inneholder ingen fakturaer"));
    const auto date = [&invoices](const char* n) { return invoices.FieldByName(QString::fromLatin1(n))->AsDateTime().date(); };
    if (FNoGUI) {
        // Unattended: the day after the last invoice date.
        QDate last;
        for (invoices.First(); !invoices.Eof(); invoices.Next())
            if (!last.isValid() || date("OR_FAKTURADATO") > last)
                last = date("OR_FAKTURADATO");
        // Replaces any date set beforehand: with a last invoice on 31 January the batch is dated 1
        // February.
        EntryDate = QDateTime(last.addDays(1), QTime());
        invoices.First();
    }
    if (EntryDate.isNull())
        EntryDate = QDateTime(QDate::currentDate(), QTime());
    EstablishAndBind();

    TInvoiceBatch b(*this, invoices);
    const QHash<int, QList<TSalesLine>> salesByInvoice = SalesByInvoice(sales);
    b.Moves = movements;
    b.UseVareforbruk = useVareforbruk;
    try {
        bool newBatch = true;
        for (invoices.First(); !invoices.Eof();) {
            if (newBatch) {
                // An open batch that has no line yet is not saved but carried on with for the next
                // customer type.
                if (FOpen && FLineNo >= 0) {
                    compGlobal().bcChangeLine(1);
                    compGlobal().bcSaveAndFinish();
                    FOpen = false;
                }
                if (!FOpen)
                    OpenBatch(EntryDate.date());
                newBatch = false;
            }
            b.Type = b.F("ku_type")->AsInteger();
            b.InvoiceNo = b.F("or_fakturanummer")->AsInteger();
            b.InvDate = date("OR_FAKTURADATO");
            b.DueDate = date("OR_FORFALLSDATO");
            const int types[] = {InternalInvoiceJournalType, ExternalInvoiceJournalType, InternetInvoiceJournalType};
            const int rules[] = {InternalInvoiceAccountingRule, ExternalInvoiceAccountingRule, InternetInvoiceAccountingRule};
            // The two tables are indexed by customer type: 0 internal, 1 external, 2 internet.
            // Another type, say 5, borrows the external settings to keep the index in range, but
            // posts nothing below.
            const int t = b.Type >= 0 && b.Type <= 2 ? b.Type : 1;
            // A journal type of -1 counts as not set and becomes 12. The accounting rule keeps its
            // -1, which tells the line writers to skip the field.
            b.VoucherType = types[t] == -1 ? 12 : types[t];
            b.PostType = rules[t];
            // An order without sales rows gets an empty list and thus no sales lines.
            b.Sales = salesByInvoice.value(b.F("or_id")->AsInteger());
            // Reset for each invoice, or the balance check would also count what earlier vouchers
            // left behind.
            Difference = 0;
            // Compared in hundredths: 0.004 becomes 0.4 and rounds to 0. Such an invoice is passed
            // over whole, its postage and cost lines included.
            if ((b.Type == 1 || b.Type == 2) && std::nearbyint(b.F("SumLevertInklMva")->AsFloat() * 100) != 0)
                b.Invoice();
            Difference = 0;
            if (b.Type == 0)
                b.Movements();
            // The bar is optional and is not pushed past its maximum.
            if (statusbar && statusbar->value() < statusbar->maximum())
                statusbar->setValue(statusbar->value() + 1);
            invoices.Next();
            // b.Type still holds the type of the invoice just posted while the dataset already
            // stands on the next. Types 1, 1, 2, 1 give three batches, so the rows should come
            // sorted by type.
            if (!invoices.Eof() && NewBatchOnNewCustomerType && b.F("ku_type")->AsInteger() != b.Type)
                newBatch = true;
        }
        compGlobal().bcChangeLine(1);
        compGlobal().bcSaveAndFinish();
        FOpen = false;
    } catch (const Exception& e) {
        compGlobal().bcCancelAndFinish();
        FOpen = false;
        // The label shows the last progress text and so tells which invoice was being handled; it
        // may be missing.
        const QString label = VismaGlobal()->StatusLabel ? VismaGlobal()->StatusLabel->text() : QString();
        // Unattended, the server's text for the last code is preferred; with no code set, the
        // exception's own message is used.
        if (FNoGUI)
            throw Exception(QStringLiteral("Siste melding: %1 (%2)").arg(label, FLastCode ? GetErrorMessage(FLastCode) : e.Message()));
        ShowError(QStringLiteral("Siste melding: %1").arg(label));
        throw;
    }
    return Buntnr;
}

} // namespace ostrel::accounting
