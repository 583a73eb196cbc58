// Reading back the postings of the accounting files and of a Visma Global batch in the tests:
// per line its voucher, account, signed amount (debit plus, credit minus), VAT code and
// whether it is the customer's receivable, so a test can sum a voucher, an invoice's
// receivable or its sales per VAT code in every format alike.
#pragma once

#include "ostrel/accounting/globalserver.h"

#include "core/currency.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

struct TPosting {
    QString Voucher;
    QString Account;
    TCurrency Amount; // debit plus, credit minus
    QString VatCode;
    bool Receivable = false; // the customer's line of the voucher
};
using TPostings = QList<TPosting>;

// An amount of a file; an empty field is none.
inline TCurrency FileAmount(const QString& text) { return text.trimmed().isEmpty() ? TCurrency() : TCurrency::Parse(text.trimmed()); }

// The values of a Visma Business value line.
inline QStringList VbValues(const QString& line)
{
    QStringList values;
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("\"([^\"]*)\"( |$)")).globalMatch(line))
        values << m.captured(1);
    return values;
}

// The voucher lines of a Visma Business (or PowerOffice) import file, read by the column
// names of each "@WaVo" header; a line with both sides gives a posting on each.
inline TPostings VbPostings(const QString& text)
{
    TPostings out;
    QHash<QString, int> column;
    bool vouchers = false;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('@'))) {
            vouchers = line.startsWith(QStringLiteral("@WaVo"));
            column.clear();
            const QStringList names = line.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0).split(QLatin1Char(','));
            for (int i = 0; i < names.size(); ++i)
                column.insert(names[i].trimmed().toLower(), i);
            continue;
        }
        if (!vouchers)
            continue;
        const QStringList v = VbValues(line);
        const auto at = [&](const char* name) { return v.value(column.value(QString::fromLatin1(name), -1)); };
        const TCurrency am = FileAmount(at("am"));
        if (!at("dbacno").isEmpty())
            out.append({at("vono"), at("dbacno"), am, at("dbtxcd"), at("dbaccl") == QStringLiteral("1")});
        if (!at("cracno").isEmpty())
            out.append({at("vono"), at("cracno"), -am, at("crtxcd"), at("craccl") == QStringLiteral("1")});
    }
    return out;
}

// The lines of an Xledger file: the invoice number is field 16, the account 8, the customer
// (on the receivable line only) 13, the VAT code 22 and the signed amount 25.
inline TPostings XledgerPostings(const QString& text)
{
    TPostings out;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(';'));
        out.append({f.value(15), f.value(7), FileAmount(f.value(24)), f.value(21), !f.value(12).isEmpty()});
    }
    return out;
}

// The records of one type in a file of separated fields: voucher, account, VAT code and signed
// amount in the fields given; the customer's line is the one without a posting kind.
inline TPostings SeparatedPostings(const QString& text, const QString& type, QChar sep, int voucher, int account, int code,
                                   int amount, int kind)
{
    TPostings out;
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (!line.startsWith(type + sep))
            continue;
        const QStringList f = line.split(sep);
        out.append({f.value(voucher), f.value(account), FileAmount(f.value(amount)), f.value(code), f.value(kind).isEmpty()});
    }
    return out;
}

// The records "60" of a Uni Micro file: voucher field 2, account 4, VAT code 7, signed amount
// 9, the posting kind 5.
inline TPostings UniMicroPostings(const QString& text)
{
    return SeparatedPostings(text, QStringLiteral("60"), QLatin1Char(','), 1, 3, 6, 8, 4);
}

// The records "GBAT10" of a Mamut file: voucher field 2, account 7, VAT code 8, signed amount
// 9; the sales lines carry a 1 in field 25.
inline TPostings MamutPostings(const QString& text)
{
    return SeparatedPostings(text, QStringLiteral("GBAT10"), QLatin1Char(';'), 1, 6, 7, 8, 24);
}

// The vouchers of a DI-Regnskap XML file; a customer's account is its number behind a "1",
// longer than the four digits of a ledger account.
inline TPostings DIPostings(const QString& xml)
{
    TPostings out;
    TPosting p;
    bool credit = false;
    for (const QString& raw : xml.split(QStringLiteral("\r\n"))) {
        const QString line = raw.trimmed();
        const QString value = line.section(QLatin1Char('>'), 1).section(QLatin1Char('<'), 0, 0);
        if (line.startsWith(QStringLiteral("<Voucher>"))) {
            p = TPosting();
        } else if (line.startsWith(QStringLiteral("<VoucherNumber>"))) {
            p.Voucher = value;
        } else if (line.startsWith(QStringLiteral("<TaxCode>"))) {
            p.VatCode = value;
        } else if (line.startsWith(QStringLiteral("<DebitAccountNumber>")) || line.startsWith(QStringLiteral("<CreditAccountNumber>"))) {
            p.Account = value;
            p.Receivable = value.size() > 4;
            credit = line.startsWith(QStringLiteral("<Credit"));
        } else if (line.startsWith(QStringLiteral("<Amount>"))) {
            p.Amount = credit ? -FileAmount(value) : FileAmount(value);
            out.append(p);
        }
    }
    return out;
}

// The lines of a Visma Global voucher batch: voucher 1233, debit account 1238, credit account
// 1239, VAT code 1240, amount 1241; the customer's line names the customer as its account.
inline TPostings GlobalPostings(const ostrel::accounting::TGlobalBatch& batch)
{
    TPostings out;
    for (const ostrel::accounting::TGlobalRecord& l : batch.Lines) {
        const TCurrency am = FileAmount(l.value(1241).toString());
        const QString voucher = l.value(1233).toString();
        const QString code = l.value(1240).toString();
        if (l.contains(1238))
            out.append({voucher, l.value(1238).toString(), am, code, l.value(1238).toString().size() > 4});
        if (l.contains(1239))
            out.append({voucher, l.value(1239).toString(), -am, code, l.value(1239).toString().size() > 4});
    }
    return out;
}
