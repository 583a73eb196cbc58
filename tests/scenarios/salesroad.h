// The fixture of the sales road: a plain user of r_OstrelUser with no default values of their
// own on the suite's copy of the demo shop, the printer replaced by a recorder and the files
// in folders of the test (the print-job fixture), and what only an administrator sets up: the
// company's bank account, the accounting accounts, the e-invoice profile, the customer
// numbering, the KID layout the bank reads and the payments' bank account.
#pragma once

#include "../ostrel/accounting/accountingfixture.h"
#include "../ostrel/accounting/postings.h"
#include "../ostrel/documents/printjobtest.h"
#include "../ostrel/receivables/ocrfile.h"

#include "ostrel/accounting/globalserver.h"
#include "ostrel/accounting/registerwindows.h"
#include "ostrel/customers/registerwindows.h"
#include "ostrel/documents/registerwindows.h"
#include "ostrel/orders/registerwindows.h"
#include "ostrel/receivables/registerwindows.h"

#include "core/currency.h"
#include "core/textfiledecode.h"

#include <QMap>
#include <QRegularExpression>

class SalesRoadTest : public PrintJobTest {
protected:
    void BeforeConnect() override
    {
        // As an administrator sets up the shop before the clerk's first day.
        Sql(QStringLiteral(R"(
            update Innstillinger set In_AutoKu_Id = 1;
            update Internkunde set Ik_Kontonummer = '1234.56.78903', Ik_Foretaksnummer = '987654321' where Ik_Ku_ID = 1000;
            insert into EdiProfil (Edp_ID, Edp_Navn, Edp_Adresse1) values ('e2b', 'e2b', '9908:987654321');
            insert into InnbetalingKonto (Ibk_Konto, Ibk_Kontonr) values ('Bank', '1234.56.78903') on conflict do nothing;
            update Varegruppe set Vg_SalgskontoPliktig = '3000', Vg_SalgskontoFritt = '3100', Vg_Varekostnadkonto = '4300';
            insert into Kontoplan (Kp_Id, Kp_Konto) values
                   ('or_porto', '3060'), ('or_porto_fritt', '3160'), ('porto', '3060'), ('porto_fritt', '3160'),
                   ('ku_type_0_varebeholdning', '1460'), ('Varekost_44XX', '4400'), ('varekjop', '4010'),
                   ('vareforbruk_engros', '4020'), ('vareforbruk_engros_eksport', '4025'), ('ku_type_1_debitor', '1510'),
                   ('ku_type_1_salg_pliktig', '3000'), ('ku_type_1_salg_fritt', '3100'), ('InnbetAvskrives', '8160'),
                   ('Bank', '1920'), ('Gebyrer', '7770'), ('Forskudd_fra_kunder', '2940'), ('oreavrunding', '7790')
            on conflict (Kp_Id) do update set Kp_Konto = excluded.Kp_Konto;)"));
        // The bank reads the invoice number from the KID: the number without its check digit,
        // right-aligned in the 25 places of the field.
        const int digits = Value(QStringLiteral("select length(Fns_NesteNummer::text) from Fakturanummerserie where Fns_Ik_Ku_ID = 0")).toInt();
        Sql(QStringLiteral("update Innstillinger set In_OCR_FaktNr_Start = :S, In_OCR_FaktNr_Lengde = :L"),
            {{QStringLiteral("S"), 25 - digits}, {QStringLiteral("L"), digits}});
    }
    void SetUp() override
    {
        FStandardForms = true;
        PrintJobTest::SetUp();
        ostrel::customers::registerWindows();
        ostrel::orders::registerWindows();
        ostrel::documents::registerWindows();
        ostrel::accounting::registerWindows();
        ostrel::receivables::registerWindows();
    }

    // What one invoice or credit note says, as the database holds it for its document.
    struct TInvoice {
        int Order = 0;
        int Number = 0;
        int Customer = 0;
        QString Kid;
        TCurrency Total;               // with VAT
        QMap<int, TCurrency> PerRate;  // with VAT, per VAT rate in whole percent
    };
    TInvoice InvoiceOf(int orId)
    {
        TInvoice i;
        i.Order = orId;
        const QVariantHash o{{QStringLiteral("O"), orId}};
        i.Number = Value(QStringLiteral("select Or_Fakturanummer from Ordre where Or_ID = :O"), o).toInt();
        i.Customer = Value(QStringLiteral("select Or_Ku_ID from Ordre where Or_ID = :O"), o).toInt();
        i.Kid = Value(QStringLiteral("select coalesce(Or_ZOD, '') from Ordre where Or_ID = :O"), o).toString().trimmed();
        const QString rates = Value(QStringLiteral("select coalesce(string_agg(vOl_Mvasats::integer || '=' || vMvaGruppeInklMvaSum, ';'), '') "
                                                   "from vOrdreMomsPrSats where vOl_Or_Id = :O"),
                                    o)
                                  .toString();
        for (const QString& rate : rates.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const TCurrency sum = TCurrency::Parse(rate.section(QLatin1Char('='), 1));
            i.PerRate[rate.section(QLatin1Char('='), 0, 0).toInt()] += sum;
            i.Total += sum;
        }
        return i;
    }
    // The VAT code a rate is posted with: the export id of its VAT register row, else its code.
    QString VatCode(int rate)
    {
        return Value(QStringLiteral("select coalesce(nullif(btrim(Mva_EksportID), ''), Mva_Kode) from Mvakode where Mva_Sats = :S "
                                    "order by Mva_ID limit 1"),
                     {{QStringLiteral("S"), rate}})
            .toString();
    }
    // The ledger item of an invoice: its own amount and what is open of it.
    TCurrency LedgerAmount(int number)
    {
        return TCurrency::FromVariant(Value(QStringLiteral("select coalesce(sum(Re_Belop), 0) from Reskontro where Re_ID = :N and Re_Type = 0"),
                                            {{QStringLiteral("N"), number}}));
    }
    TCurrency LedgerOpen(int number)
    {
        return TCurrency::FromVariant(Value(QStringLiteral("select coalesce(sum(Re_Belop), 0) from Reskontro where Re_Kobling_Re_ID = :N"),
                                            {{QStringLiteral("N"), number}}));
    }

    // The seams of one accounting file (or batch) against the invoices: every voucher
    // balances; per invoice its receivable is the invoice's total and its ledger item, and per
    // VAT rate its sales with the rate's code are the invoice's with VAT; the credit note
    // posts against the accounts and codes of the invoice it credits, the other way.
    void ExpectPostings(const char* format, const TPostings& postings, const QList<TInvoice>& invoices, int creditNote, int credited)
    {
        SCOPED_TRACE(format);
        QMap<QString, TCurrency> balance;
        for (const TPosting& p : postings)
            balance[p.Voucher] += p.Amount;
        for (auto it = balance.begin(); it != balance.end(); ++it)
            EXPECT_EQ(it.value().ToString(2).toStdString(), "0.00") << "voucher " << it.key().toStdString() << " does not balance";
        for (const TInvoice& inv : invoices) {
            const QString voucher = QString::number(inv.Number);
            SCOPED_TRACE(voucher.toStdString());
            EXPECT_TRUE(balance.contains(voucher)) << "the file holds no voucher of the invoice";
            TCurrency receivable;
            QMap<QString, TCurrency> sales; // per VAT code
            for (const TPosting& p : postings) {
                if (p.Voucher != voucher)
                    continue;
                if (p.Receivable)
                    receivable += p.Amount;
                else if (!p.VatCode.isEmpty())
                    sales[p.VatCode] -= p.Amount;
            }
            EXPECT_EQ(receivable.ToString(2).toStdString(), inv.Total.ToString(2).toStdString()) << "the customer's posting against the invoice";
            EXPECT_EQ(receivable.ToString(2).toStdString(), LedgerAmount(inv.Number).ToString(2).toStdString()) << "the customer's posting against the ledger item";
            for (auto r = inv.PerRate.begin(); r != inv.PerRate.end(); ++r)
                EXPECT_EQ(sales.value(VatCode(r.key())).ToString(2).toStdString(), r.value().ToString(2).toStdString())
                    << "the sales at " << r.key() << " % posted with its code " << VatCode(r.key()).toStdString();
        }
        // The credit note reverses: each of its postings meets one of the invoice's on the same
        // account and code, the other way.
        const QString note = QString::number(creditNote), of = QString::number(credited);
        for (const TPosting& c : postings) {
            if (c.Voucher != note || c.Amount == TCurrency())
                continue;
            bool reversed = false;
            for (const TPosting& p : postings)
                reversed = reversed || (p.Voucher == of && p.Account == c.Account && p.VatCode == c.VatCode &&
                                        ((p.Amount > TCurrency()) != (c.Amount > TCurrency())));
            EXPECT_TRUE(reversed) << "credit note " << note.toStdString() << " posts " << c.Amount.ToString(2).toStdString() << " on "
                                  << c.Account.toStdString() << " code " << c.VatCode.toStdString() << ", which its invoice does not";
        }
    }
};
