// The incoming payments of the Visma Business file: per payment line a bank line and a
// customer line, and the two lines of what was written off with it.
#include "regnskapsoverforing.h"

#include "regnskapsfaktura.h"
#include "vismabusiness.h"

#include "core/dataset.h"
#include "core/statements.h"

namespace ostrel::accounting {

namespace {

// Nye fills both the first and the last argument of the function, so it is listed and bound just
// once, by name.
const TStatement kInnbetalinger{{.Name = "TilRegnskap.Innbetalinger",
                                 .SQL = "select * from dbo.RegnskapInnbetalinger(:Nye, :Til, :Fra, :TilNr, :Nye)",
                                 .Params = {{"Nye", TParamType::Boolean},
                                            {"Til", TParamType::Timestamp},
                                            {"Fra", TParamType::Integer},
                                            {"TilNr", TParamType::Integer}}}};

} // namespace

// Reads the rows in one pass and sorts what they hold for three uses in VismaBusiness: Lines go
// into the file, Betalere are passed to the customer section, and Bunter are the batches that
// Finish marks. An empty selection gives an empty result.
TRegnskapOverforing::TInnbetalinger TRegnskapOverforing::VbPayments(bool powerOffice)
{
    TInnbetalinger result;
    auto q = kInnbetalinger.Open({{QStringLiteral("Nye"), FValg.NyeInnbetalinger},
                                  {QStringLiteral("Til"), FValg.TilIB},
                                  {QStringLiteral("Fra"), FValg.FraBuntnr},
                                  {QStringLiteral("TilNr"), FValg.TilBuntnr}},
                                 FConnection);
    int konto = -1; // the write-off account, looked up (and asked for) at the first write-off
    for (q->First(); !q->Eof(); q->Next()) {
        const auto s = [&q](const char* n) {
            const TField* f = q->FieldByName(QString::fromLatin1(n));
            return f->IsNull() ? QString() : f->AsString().trimmed();
        };
        const TCurrency belop = q->FieldByName(QStringLiteral("il_belop"))->AsCurrency();
        const TCurrency avskrives = q->FieldByName(QStringLiteral("avskrives"))->AsCurrency();
        const int ib = q->FieldByName(QStringLiteral("ib_id"))->AsInteger();
        // Several payments can share a batch. Its id is kept once, while each row still gets its
        // own lines.
        if (!result.Bunter.contains(ib))
            result.Bunter << ib;
        const QString kunde = s("re_ku_id");
        if (!kunde.isEmpty() && !result.Betalere.contains(kunde.toInt()))
            result.Betalere << kunde.toInt();
        const QString navn = s("il_navn");
        const QString text = navn.isEmpty() ? QStringLiteral("Innbetaling fra Ostrel") : navn;
        // PowerOffice lines leave the department empty, and since VbDepartment is not called for
        // them, no message about it appears.
        const QString avd = powerOffice ? QString()
                                        : VbDepartment(q->FieldByName(QStringLiteral("ik_avdelingsnummer"))->Value(), false,
                                                       [this] { FMelding(kVbAvdelingMelding, TMsgDlgType::mtConfirmation); });
        // One of debit and credit is left empty. The number of fields must fit the layout: 2 + 15
        // + 5 = 22 for PowerOffice, 3 + 15 + 8 = 26 otherwise, the same as for the invoice lines
        // in VismaBusiness.
        const auto line = [&](const QString& debit, const QString& credit, TCurrency am) {
            // A negative amount keeps its side and gets a minus in front, where the invoice lines
            // change side instead.
            const QString a = (am < TCurrency() ? QStringLiteral("-") : QString()) + VbAmount(am, FValg.Desimaltegn);
            QStringList v{QString::number(ib), DateText(q->FieldByName(QStringLiteral("il_dato"))->AsDateTime())};
            if (!powerOffice)
                v << DateText(FValg.Til);
            v << QStringLiteral("2") << text << QString() << debit << QString() << QStringLiteral("0") << QString() << credit
              << QString() << QStringLiteral("0") << a << a << s("or_fakturanummer")
              << (q->FieldByName(QStringLiteral("or_forfallsdato"))->IsNull() ? QString()
                                                                              : DateText(q->FieldByName(QStringLiteral("or_forfallsdato"))->AsDateTime()))
              << QString();
            if (powerOffice)
                v << QString() << avd << QStringLiteral("47") << s("or_zod") << QStringLiteral("1");
            else
                v << avd << QString() << QString() << QStringLiteral("47") << QStringLiteral("1") << kunde << s("or_zod") << QString();
            result.Lines << VbValueLine(v);
        };
        // A payment of 500 with 20 written off gives four lines: bank debit 500, customer credit
        // 500, write-off account debit 20, customer credit 20. A zero amount gives no pair.
        if (belop != TCurrency()) {
            line(s("ibk_kontonr"), QString(), belop);
            line(QString(), kunde, belop);
        }
        if (avskrives != TCurrency()) {
            // A No to the question gives 0, which is no longer below zero, so the account is
            // looked up at most once per call.
            if (konto < 0)
                konto = AccountNo(QStringLiteral("InnbetAvskrives"), true);
            line(QString::number(konto), QString(), avskrives);
            line(QString(), kunde, avskrives);
        }
        // Counts rows and not lines: the four lines of a payment with a write-off count as one.
        ++result.Antall;
    }
    return result;
}

} // namespace ostrel::accounting
