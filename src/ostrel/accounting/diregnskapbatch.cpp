// The invoice and payment batches of DI-Regnskap: one file per owner department, a
// transaction per invoice month (or per payment batch), and per invoice its customer, sales,
// postage and rounding vouchers, or per payment line its customer, bank and write-off vouchers.
#include "diregnskap.h"
#include "regnskapsfil.h"
#include "tilregnskaprules.h"

#include "core/exception.h"

#include <QFileInfo>
#include <QDir>

namespace ostrel::accounting {

namespace {

// Gives the last day of the date's month, leap years included: 10 February 2024 becomes 29
// February 2024.
QDate MonthEnd(const QDate& d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

QString Ddmmyy(const QDateTime& d)
{
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QString();
}

} // namespace

// Normalises a department or account number by a round trip through an integer: " 0012 " becomes
// "12". Empty text, letters and decimals raise. A null value reads as empty text, so callers test
// isNull() first and choose their own default.
QString TDIRegnskap::Department(const QVariant& number) const
{
    bool ok = false;
    const qlonglong n = number.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(number.toString()));
    return QString::number(n);
}

// Starts a transaction in the current file, dated the last day of the period's month (310324 for
// any day in March 2024). FPeriod keeps the date as given, and the invoice batch compares its
// month and year to decide when the next transaction is due. An earlier transaction must be closed
// first, since nothing here ends its tag.
void TDIRegnskap::OpenTransaction(const QDate& period, const QString& bundleNumber, const QString& description,
                                  const QString& bundle)
{
    ImportFile->BeginTag(QStringLiteral("Transaction"));
    ImportFile->AddTaggedItem(QStringLiteral("AccountingPeriod"), MonthEnd(period).toString(QStringLiteral("ddMMyy")));
    ImportFile->AddTaggedItem(QStringLiteral("BundleNumber"), bundleNumber);
    ImportFile->AddTaggedItem(QStringLiteral("BundleDescription"), description);
    ImportFile->AddTaggedItem(QStringLiteral("Bundle"), bundle);
    FOpenTransaction = true;
    FPeriod = period;
}

// With no transaction open it writes nothing, which lets callers run it before each opening
// without testing.
void TDIRegnskap::CloseTransaction()
{
    if (FOpenTransaction)
        ImportFile->EndTag(QStringLiteral("Transaction"));
    FOpenTransaction = false;
}

// Finishes the current owner's file: ends the transaction before the root node that encloses it,
// names the file by FOwner and hands the object over to Files. FileNames and Files grow together,
// so the same index in both means the same file.
void TDIRegnskap::CloseOwner()
{
    CloseTransaction();
    ImportFile->CloseRootNode();
    ImportFile->FileName = NumberedFileName(FileName, FOwner);
    FileNames << ImportFile->FileName;
    Files.push_back(std::move(ImportFile));
    // The move left ImportFile null, and NextOwner goes on writing to it as soon as this returns.
    ImportFile = std::make_unique<TDIImportFile>();
    FOpenFile = false;
}

void TDIRegnskap::NextOwner(int owner, bool withCustomers)
{
    if (FOpenFile) {
        CloseOwner();
        if (withCustomers && !CustomerDataset.isEmpty())
            AddCustomer(CustomerDataset);
    }
    ImportFile->AddHeader(QStringLiteral("New"), QStringLiteral("Yes"), QStringLiteral("Transaction"));
    // Changed only after CloseOwner, which numbers the finished file by FOwner: going from owner 3
    // to 5, the file just closed must still get 3.
    FOwner = owner;
    FOpenFile = true;
}

void TDIRegnskap::Voucher(const QStringList& head, const QList<std::pair<QString, QString>>& middle, const QString& account,
                          TCurrency amount, const QList<std::pair<QString, QString>>& after)
{
    static const QStringList tags{QStringLiteral("VoucherKind"), QStringLiteral("VoucherNumber"), QStringLiteral("VoucherDate")};
    ImportFile->BeginTag(QStringLiteral("Voucher"));
    // Head values pair with the tags by position; a shorter head leaves out the last tags, and
    // values beyond the third are dropped.
    for (int i = 0; i < head.size() && i < tags.size(); ++i)
        ImportFile->AddTaggedItem(tags.at(i), head.at(i));
    for (const auto& [tag, value] : middle)
        ImportFile->AddTaggedItem(tag, value);
    AddAccountAndAmount(account, amount);
    for (const auto& [tag, value] : after)
        ImportFile->AddTaggedItem(tag, value);
    ImportFile->EndTag(QStringLiteral("Voucher"));
}

// Walks the invoices once and starts a new file or transaction when the owner or month differs
// from the one before, so the list must come grouped by owner and then by month. Owners 3, 5, 3
// would give three files, two of them numbered for owner 3.
void TDIRegnskap::CreateBatchFromOstrelDataset(const QList<TDIFaktura>& invoices)
{
    FileNames.clear();
    Files.clear();
    FOpenFile = FOpenTransaction = false;
    auto tax = [this](TCurrency rate, const char* fallback) {
        const QString code = GetTaxCode ? GetTaxCode(rate) : QString();
        return code.isEmpty() ? QString::fromLatin1(fallback) : code;
    };
    const QString mailOrder = GetMailOrderDepartmentNo ? GetMailOrderDepartmentNo() : QStringLiteral("98");
    for (const TDIFaktura& f : invoices) {
        if (!FOpenFile || f.EierIkKuId != FOwner)
            NextOwner(f.EierIkKuId, true);
        EntryDate = f.Fakturadato;
        // Reset per invoice, so that nothing left from the previous one reaches
        // CheckVoucherBalances below.
        Difference = TCurrency();
        const QDate date = f.Fakturadato.date();
        // Year and month are both compared, so January 2025 does not continue January 2024. After
        // a change of owner CloseOwner has lowered the flag, and a new transaction opens even
        // within the same month.
        if (!FOpenTransaction || date.month() != FPeriod.month() || date.year() != FPeriod.year()) {
            CloseTransaction();
            OpenTransaction(date, QStringLiteral("0"), QStringLiteral("Utg. faktura"), QStringLiteral("1"));
        }
        const QStringList head{QStringLiteral("1"), QString::number(f.Fakturanummer), Ddmmyy(f.Fakturadato)};
        const QString due = Ddmmyy(f.Forfallsdato);
        auto voucher = [&](const QString& taxCode, const QString& text, const QString& dept, const QString& account,
                           TCurrency amount) {
            Voucher(head,
                    {{QStringLiteral("DueDate"), due},
                     {QStringLiteral("TaxCode"), taxCode},
                     {QStringLiteral("VoucherText"), text},
                     {QStringLiteral("DepartmentNumber"), DoNotUseDeptAndProject ? QStringLiteral("0") : dept},
                     {QStringLiteral("ProjectNumber"), QStringLiteral("0")}},
                    account, amount);
        };
        const QString sending = f.Avdelingsnummer.isNull() ? QStringLiteral("0") : Department(f.Avdelingsnummer);
        if (f.KuType != 0) {
            // Sales go on the sending department, except when the owner department is the
            // mail-order one, which then takes them itself. The comparison is on trimmed text: "
            // 98 " matches "98", "098" does not.
            const QString salesDept =
                !f.EierAvdelingsnummer.isNull() && f.EierAvdelingsnummer.toString().trimmed() == mailOrder
                    ? Department(f.EierAvdelingsnummer)
                    : sending;
            const int type = f.KuType;
            Tell(QStringLiteral("Behandler faktura nr. %1").arg(f.Fakturanummer));
            // The customer's amount is positive, sales and postage are negated: 500 delivered as
            // 450 in sales and 50 in postage gives +500, -450 and -50, which sum to zero. Type 2
            // customers share one receivables account unless ReceivablesPerMailOrderCustomer is
            // set.
            if (f.SumLevertInklMva != TCurrency())
                voucher(tax(TCurrency(), "9"), QStringLiteral("Faktura"),
                        f.TilAvdelingsnummer.isNull() ? QStringLiteral("99") : Department(f.TilAvdelingsnummer),
                        type == 2 && !ReceivablesPerMailOrderCustomer ? AccountByKey(QStringLiteral("ku_type_2_debitor"))
                                                                      : DICustomerAccount(f.KuId, CustomerNoPrefix),
                        f.SumLevertInklMva);
            auto salesKey = [&](bool pliktig) {
                if (type == 1)
                    return pliktig ? (f.IsFranchise ? QStringLiteral("ku_type_1_fr_salg_pliktig") : QStringLiteral("ku_type_1_salg_pliktig"))
                                   : QStringLiteral("ku_type_1_salg_fritt");
                return pliktig ? QStringLiteral("ku_type_2_salg_pliktig") : QStringLiteral("ku_type_2_salg_fritt");
            };
            // An account set on the detail line goes before the one found by customer type and VAT
            // liability.
            auto account = [&](const QVariant& konto, bool pliktig) {
                return konto.isNull() ? AccountByKey(salesKey(pliktig)) : Department(konto);
            };
            // The sales per VAT rate under its own code, VAT-liable first, as the invoice billed
            // them; then the postage the invoice bills.
            for (const bool pliktig : {true, false})
                for (const TDIFaktura::TDetalj& d : f.Detaljer) {
                    // A detail with both sums set yields two vouchers, one in each pass, under the
                    // same VAT code.
                    const TCurrency amount = pliktig ? d.SumPliktig : d.SumFritt;
                    if (amount != TCurrency())
                        voucher(d.MvaId.trimmed(), pliktig ? QStringLiteral("Pliktig salg") : QStringLiteral("Fritt salg"),
                                salesDept, account(d.Konto, pliktig), -amount);
                }
            if (f.Porto != TCurrency())
                voucher(f.MvaBeregnes ? tax(f.MvaSats, "1") : tax(TCurrency(), "9"), QStringLiteral("Porto"), salesDept,
                        AccountByKey(f.MvaBeregnes ? QStringLiteral("porto") : QStringLiteral("porto_fritt")), -f.Porto);
            // A voucher that does not balance is refused, not evened out.
            CheckVoucherBalances(QString::number(f.Fakturanummer), Difference, TCurrency());
        }
        Difference = TCurrency();
        if (f.KuType == 0) {
            // Goods moved between departments at what the invoice billed.
            const TCurrency total = f.SumLevertInklMva;
            const QString lager = AccountByKey(QStringLiteral("ku_type_0_varebeholdning"));
            // Both vouchers use the same stock account with opposite signs, so a transfer of 400
            // is -400 for the sending and +400 for the receiving department, and the account's
            // total is unchanged.
            voucher(f.MvaBeregnes ? QStringLiteral("1") : QStringLiteral("9"), QStringLiteral("Vareflytting"), sending, lager,
                    -total);
            voucher(QStringLiteral("9"), QStringLiteral("Vareflytting"),
                    f.TilAvdelingsnummer.isNull() ? QStringLiteral("0") : Department(f.TilAvdelingsnummer), lager, total);
        }
    }
    // The loop closes a file only when the next owner appears, so the last one is closed here; an
    // empty list leaves no files.
    if (FOpenFile)
        CloseOwner();
}

// Splits each payment line into a customer voucher and its counterparts: 900 paid and 100 written
// off gives -1000 on the customer, +900 on the bank and +100 on the write-off account. Like the
// invoices, the lines must come grouped by owner, then by month or payment batch.
void TDIRegnskap::CreatePaymentBatchFromOstrelDataset(const QList<TDIInnbetaling>& payments)
{
    FileNames.clear();
    Files.clear();
    FOpenFile = FOpenTransaction = false;
    if (!EntryDate.isValid())
        EntryDate = QDateTime(QDate::currentDate(), QTime(0, 0));
    if (payments.isEmpty())
        throw Exception(QStringLiteral("Datasettet inneholder ingen innbetalinger"));
    auto tax = [this](const char* fallback) {
        const QString code = GetTaxCode ? GetTaxCode(TCurrency()) : QString();
        return code.isEmpty() ? QString::fromLatin1(fallback) : code;
    };
    const TDIInnbetaling* prev = nullptr;
    for (const TDIInnbetaling& p : payments) {
        bool fresh = false;
        if (!FOpenFile || p.EierIkKuId != FOwner) {
            NextOwner(p.EierIkKuId, false);
            fresh = true;
        }
        EntryDate = p.Dato;
        const QDate d = p.Dato.date();
        // A new owner has already forced a new transaction; otherwise the line is compared with
        // the one before it, by calendar month or by IbId depending on NewPaymentBatchPerMonth.
        if (!fresh && prev)
            fresh = NewPaymentBatchPerMonth ? d.month() != prev->Dato.date().month() || d.year() != prev->Dato.date().year()
                                            : p.IbId != prev->IbId;
        if (fresh) {
            CloseTransaction();
            OpenTransaction(d, QString::number(NextId ? NextId("DI_Buntnummer") : 0), QStringLiteral("Utg. faktura"),
                            QStringLiteral("4"));
            Difference = TCurrency();
        }
        // Set before the skip below, so that a line without vouchers still counts as the previous
        // one. Otherwise, if such a line opened a payment batch, the next line of that batch would
        // open a second transaction and draw another bundle number.
        prev = &p;
        // The sum is what the customer voucher would carry; when it is zero, none of the line's
        // vouchers are written.
        if (p.Belop + p.Avskrives == TCurrency())
            continue;
        Tell(QStringLiteral("Behandler innbetalinglinje nr. %1").arg(p.IlId));
        const QStringList head{QStringLiteral("4"), QString::number(p.IlId), Ddmmyy(p.Dato)};
        const QString text = p.Navn.trimmed().isEmpty() ? QStringLiteral("Innbetaling fra Ostrel") : p.Navn;
        QList<std::pair<QString, QString>> after;
        if (!p.KuFaId.isNull())
            after << std::pair{QStringLiteral("SupplierInvoiceNumber"), p.KuFaId.toString()};
        Voucher(head,
                {{QStringLiteral("TaxCode"), tax("9")}, {QStringLiteral("VoucherText"), text},
                 {QStringLiteral("ProjectNumber"), QStringLiteral("0")}},
                p.KuType == 2 && !ReceivablesPerMailOrderCustomer ? AccountByKey(QStringLiteral("ku_type_2_debitor"))
                                                                  : DICustomerAccount(p.ReKuId, CustomerNoPrefix),
                -(p.Belop + p.Avskrives), after);
        // The payment's own bank account is used as it stands when present; otherwise the customer
        // type selects the configured one.
        if (p.Belop != TCurrency())
            Voucher(head,
                    {{QStringLiteral("TaxCode"), tax("0")}, {QStringLiteral("VoucherText"), text},
                     {QStringLiteral("ProjectNumber"), QStringLiteral("0")}},
                    !p.IbkKontonr.isNull() ? p.IbkKontonr.toString()
                                           : AccountByKey(p.KuType == 2 ? QStringLiteral("Bank_ku_type_2") : QStringLiteral("Bank")),
                    p.Belop);
        if (p.Avskrives != TCurrency())
            Voucher(head,
                    {{QStringLiteral("TaxCode"), tax("0")}, {QStringLiteral("VoucherText"), text},
                     {QStringLiteral("DepartmentNumber"), DoNotUseDeptAndProject ? QStringLiteral("0") : QStringLiteral("99")},
                     {QStringLiteral("ProjectNumber"), QStringLiteral("0")}},
                    AccountByKey(QStringLiteral("InnbetAvskrives")), p.Avskrives);
    }
    if (FOpenFile)
        CloseOwner();
}

} // namespace ostrel::accounting
