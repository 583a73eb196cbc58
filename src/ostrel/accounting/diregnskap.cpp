/*
 * Builds the DI-Regnskap file as lines in memory and writes it to disk in a separate last call, so
 * a failure among the vouchers leaves the disk untouched. The constructor of TDIImportFile opens
 * the root and Text() closes it, so nothing may be added once Text(), Bytes() or Save() has run.
 * TDIRegnskap groups the voucher lines into transactions and passes each line it has written to
 * TOppgjorStempel for the stamps.
 */
#include "diregnskap.h"

#include "bilagsstempel.h"
#include "regnskapsfil.h"

#include "core/exception.h"


#include <QFile>

namespace ostrel::accounting {

void TDIImportFile::AddRootNode()
{
    FLines.clear();
    Level = 0;
    FLines << QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    BeginTag(QStringLiteral("DISYSTEMER"));
    FRootOpen = true;
}

void TDIImportFile::CloseRootNode()
{
    // Text(), Bytes() and Save() all lead here, so the end tag must be written only the first
    // time.
    if (!FRootOpen)
        return;
    // The headers have left Level deeper than the root; 0 puts the end tag in line with its start.
    Level = 0;
    EndTag(QStringLiteral("DISYSTEMER"));
    FRootOpen = false;
}

void TDIImportFile::AddHeader(const QString& anOperation, const QString& aControl, const QString& aRegister)
{
    BeginTag(QStringLiteral("DefaultValue"));
    AddTaggedItem(QStringLiteral("Operation"), anOperation);
    AddTaggedItem(QStringLiteral("Control"), aControl);
    AddTaggedItem(QStringLiteral("System"), QStringLiteral("DI-Regnskap"));
    AddTaggedItem(QStringLiteral("Register"), aRegister);
    EndTag(QStringLiteral("DefaultValue"));
    // Nothing takes this step back: after the first header a Transaction starts at two TABs, after
    // the second at three.
    ++Level;
}

void TDIImportFile::BeginTag(const QString& aTag)
{
    AddItem(QStringLiteral("<%1>").arg(aTag));
    ++Level;
}

void TDIImportFile::EndTag(const QString& aTag)
{
    Level = std::max(0, Level - 1);
    AddItem(QStringLiteral("</%1>").arg(aTag));
}

void TDIImportFile::AddTaggedItem(const QString& aTag, const QString& anItem)
{
    // Both values go in through one arg() call, so a %1 in the item's own text is not replaced.
    AddItem(QStringLiteral("<%1>%2</%1>").arg(aTag, toXmlString(anItem)));
}

void TDIImportFile::AddItem(const QString& anItem)
{
    FLines << QString(Level, QLatin1Char('\t')) + anItem;
}

QString TDIImportFile::toXmlString(const QString& aString)
{
    if (aString.trimmed().isEmpty())
        return QStringLiteral("0");
    QString s;
    s.reserve(aString.size());
    // One pass over the characters keeps the & of an escape just written from being escaped again.
    for (const QChar c : aString) {
        switch (c.unicode()) {
        case '&': s += QStringLiteral("&amp;"); break;
        case '"': s += QStringLiteral("&quot;"); break;
        case '\'': s += QStringLiteral("&apos;"); break;
        case '<': s += QStringLiteral("&lt;"); break;
        case '>': s += QStringLiteral("&gt;"); break;
        default: s += c;
        }
    }
    return s;
}

QString TDIImportFile::Text()
{
    CloseRootNode();
    return FLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QByteArray TDIImportFile::Bytes()
{
    // The encoding must match the one AddRootNode() names in the first line.
    return EncodeLatin1(Text());
}

void TDIImportFile::Save()
{
    // Made before the file is opened, since opening empties an existing one; a short write counts
    // as a failure too.
    const QByteArray bytes = Bytes();
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("En feil oppstod ved oppretting av filen %1 (%2)").arg(FileName).arg(int(file.error())));
}

QString DICustomerAccount(qlonglong kuId, const QString& prefix)
{
    // With prefix "1", 42 becomes "00042" and then "100042", while 123456 stays as it is.
    QString s = QString::number(kuId).rightJustified(5, QLatin1Char('0'));
    if (s.size() < 6)
        s = prefix + s;
    return s;
}

QString DIAmount(TCurrency value)
{
    return (value < TCurrency() ? -value : value).Rounded(2).ToString(2);
}

void TDIRegnskap::Tell(const QString& text) const
{
    Fremdrift(Status, text);
}

QString TDIRegnskap::AccountByKey(const QString& key) const
{
    // A callback that is not set counts as an account not found.
    const std::optional<QString> konto = AccountPlan ? AccountPlan(key) : std::nullopt;
    if (!konto)
        throw Exception(QStringLiteral("Konto %1 ble ikke funnet").arg(key));
    return *konto;
}

void TDIRegnskap::AddAccountAndAmount(const QString& account, TCurrency signedAmount)
{
    // -150 gives CreditAccountNumber with 150.00 and lowers Difference by 150; zero goes as debit.
    ImportFile->AddTaggedItem(signedAmount < TCurrency() ? QStringLiteral("CreditAccountNumber") : QStringLiteral("DebitAccountNumber"),
                              account);
    ImportFile->AddTaggedItem(QStringLiteral("Amount"), DIAmount(signedAmount));
    // The difference is of the amounts as written, so that a rounding voucher makes the
    // voucher balance in the file.
    Difference += signedAmount.Rounded(2);
}

void TDIRegnskap::AddCustomer(const QList<TDIKunde>& customers)
{
    // Kept even when empty, while the header is written only when customers follow.
    CustomerDataset = customers;
    if (customers.isEmpty())
        return;
    ImportFile->AddHeader(QStringLiteral("ChangeOrNew"), QStringLiteral("Yes"), QStringLiteral("Account"));
    for (const TDIKunde& k : customers) {
        ImportFile->BeginTag(QStringLiteral("Customer"));
        ImportFile->AddTaggedItem(QStringLiteral("AccountNumber"), DICustomerAccount(k.KuId, CustomerNoPrefix));
        ImportFile->AddTaggedItem(QStringLiteral("AccountName"), k.Navn);
        ImportFile->AddTaggedItem(QStringLiteral("PostalCode"), k.PoId);
        ImportFile->AddTaggedItem(QStringLiteral("Adress1"), k.Adresse1);
        ImportFile->AddTaggedItem(QStringLiteral("Adress2"), k.Adresse2);
        ImportFile->AddTaggedItem(QStringLiteral("City"), k.PoNavn);
        ImportFile->AddTaggedItem(QStringLiteral("Phone"), k.Telefon);
        ImportFile->EndTag(QStringLiteral("Customer"));
    }
}


void TDIRegnskap::CreateBilagBatchFromOstrelDataset(const QList<TBilagslinje>& rows)
{
    // The date stays set for later calls on the same object.
    if (!EntryDate.isValid())
        EntryDate = QDateTime(QDate::currentDate(), QTime(0, 0));
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Datasettet inneholder ingen bilag"));
    TOppgjorStempel stempel(Stempler);
    const bool ingen = DoNotUseDeptAndProject;
    const TBilagslinje* forrige = nullptr;
    // No step here: the inner loop moves i, and its first test always holds, so each round takes
    // at least one row. Only neighbours are grouped: heads 7, 7, 8 give two transactions, but 7,
    // 8, 7 give three.
    for (qsizetype i = 0; i < rows.size();) {
        const int head = rows.at(i).BihId;
        ImportFile->AddHeader(QStringLiteral("New"), QStringLiteral("Yes"), QStringLiteral("Transaction"));
        ImportFile->BeginTag(QStringLiteral("Transaction"));
        // Drawn before the amounts are looked at, so a head whose lines all lack an amount still
        // uses a number and gets a transaction without vouchers.
        const int bundle = NextId ? NextId("DI_BuntNummer") : 0;
        ImportFile->AddTaggedItem(QStringLiteral("AccountingPeriod"), EntryDate.toString(QStringLiteral("ddMMyy")));
        ImportFile->AddTaggedItem(QStringLiteral("BundleNumber"), QString::number(bundle));
        ImportFile->AddTaggedItem(QStringLiteral("BundleDescription"), QStringLiteral("Dagsoppgjør"));
        ImportFile->AddTaggedItem(QStringLiteral("Bundle"), QStringLiteral("1"));
        for (; i < rows.size() && rows.at(i).BihId == head; ++i) {
            const TBilagslinje& r = rows.at(i);
            // Skipped before forrige and the stamps are touched, so such a line starts no
            // settlement and its number enters no stamp.
            if (UtenBelop(r))
                continue;
            try {
                if (!forrige || !SammeOppgjor(*forrige, r))
                    Tell(QStringLiteral("Behandler dagsoppgjør for avd %1, salgsdato %2")
                             .arg(Text(r.Avd), r.RegDato.toString(QStringLiteral("dd.MM.yyyy"))));
                forrige = &r;
                ImportFile->BeginTag(QStringLiteral("Voucher"));
                ImportFile->AddTaggedItem(QStringLiteral("VoucherKind"), r.BilagsArt.isNull() ? QStringLiteral("19") : Text(r.BilagsArt));
                ImportFile->AddTaggedItem(QStringLiteral("VoucherNumber"), Text(r.Bilagsnummer));
                ImportFile->AddTaggedItem(QStringLiteral("VoucherDate"), r.RegDato.toString(QStringLiteral("ddMMyy")));
                ImportFile->AddTaggedItem(QStringLiteral("TaxCode"), r.Avgiftskode.isNull() ? QStringLiteral("0") : Text(r.Avgiftskode));
                ImportFile->AddTaggedItem(QStringLiteral("VoucherText"), r.Tekst);
                if (!r.Fakturanummer.isNull()) {
                    bool ok = false;
                    // Parsed and written back as a number: "00123" comes out as 123, and a text
                    // that is no whole number, an empty one included, stops the batch.
                    const qlonglong nr = Text(r.Fakturanummer).trimmed().toLongLong(&ok);
                    if (!ok)
                        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(Text(r.Fakturanummer)));
                    ImportFile->AddTaggedItem(QStringLiteral("SupplierInvoiceNumber"), QString::number(nr));
                }
                if (!r.Zod.isEmpty())
                    ImportFile->AddTaggedItem(QStringLiteral("ZOD"), r.Zod);
                ImportFile->AddTaggedItem(QStringLiteral("DepartmentNumber"),
                                          ingen || r.Avd.isNull() ? QStringLiteral("0") : Text(r.Avd));
                AddAccountAndAmount(Text(r.Konto), r.Belop);
                ImportFile->AddTaggedItem(QStringLiteral("ProjectNumber"),
                                          ingen || r.Prosjekt.isEmpty() ? QStringLiteral("0") : r.Prosjekt);
                ImportFile->EndTag(QStringLiteral("Voucher"));
            } catch (const Exception&) {
                // The message names the row; the same exception then goes on to the caller, so one
                // bad line ends the whole batch.
                if (ErrorBox)
                    ErrorBox(QStringLiteral("Registrering av dagsoppgjør feilet for bilagsid %1 (oppgjør nr %2, AvdID %3 kassenr %4 )")
                                 .arg(r.Id)
                                 .arg(r.OpId)
                                 .arg(r.IkKuId)
                                 .arg(r.Kassenr));
                throw;
            }
            // Comes after the voucher is complete, so a failing line leaves no stamp, though those
            // of earlier lines stay in Stempler.
            stempel.Skrevet(r, bundle);
        }
        ImportFile->EndTag(QStringLiteral("Transaction"));
    }
    // Gives the last settlement its end number, which no later line would do.
    stempel.Finish();
}

void TDIRegnskap::SaveFile(const QString& aFilename)
{
    // The name goes to ImportFile; this object's own FileName stays as it was.
    ImportFile->FileName = aFilename;
    ImportFile->Save();
}

} // namespace ostrel::accounting
