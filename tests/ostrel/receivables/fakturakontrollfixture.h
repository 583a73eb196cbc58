// The invoice control's suite: articles with EAN aliases (one EAN on two articles), a sales
// order and a purchase order with lines, an employee for the plain user, helpers that write
// supplier files and make controls as the plain user, and the window opened by class.
#pragma once

#include "receivablesfixture.h"

#include "ostrel/receivables/fakturakontrollmodel.h"
#include "ostrel/receivables/tfrmfakturakontroll.h"

#include "core/ui/applicationcontext.h"
#include "core/ui/shellservice.h"

#include <QDir>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace fakturakontrolltest {

using namespace receivablestest;

// The EAN the supplier's files give for the articles FK001 and FK002; FK002 and FK003 also
// share the EAN kDobbel.
inline const char* const kEan1 = "7000000000011";
inline const char* const kEan2 = "7000000000028";
// SetUp gives this number two alias rows, so a lookup by it alone finds two articles and cannot
// settle on one.
inline const char* const kDobbel = "7000000000099";
// Ties three things together: the order row, its two lines, and the order reference that
// EdiInvoice writes into the file.
inline constexpr int kOrdre = 880001;
// The purchase order's counterpart, which E2bInvoice writes as the buyer's order number.
inline constexpr int kBestilling = 770001;

// Lays the same articles, orders and employee under every test. A test can write a supplier file
// with WriteText or insert a control with Control and ControlLine, open the window with Open, and
// then compare the stored lines through Lines and the message texts through Boxes_.
class FakturakontrollTest : public ReceivablesTest {
protected:
    void SetUp() override
    {
        // The base comes first: it prepares the suite the inserts below rely on and registers the
        // window that Open asks for by class name.
        ReceivablesTest::SetUp();
        // The employee is bound to the plain user's role through An_Bruker_ID; Control writes the
        // same FKT as the employee of its rows.
        Sql(QStringLiteral("insert into Ansatt (An_ID, An_Navn, An_Bruker_ID) values ('FKT', 'Frida Kontroll', :R)"),
            {{QStringLiteral("R"), FRole}});
        // Only FK001 has a Va_DiverseKost other than 0, so a result that depends on that column
        // shows on one article and not on the others.
        Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_DiverseKost) values "
                           "('FK001', 'Pute A', 11, 2), ('FK002', 'Pute B', 11, 0), ('FK003', 'Pute C', 11, 0)"));
        Sql(QStringLiteral("insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values (:E1, 'FK001', 'EAN13'), (:E2, 'FK002', 'EAN13'), "
                           "(:D, 'FK002', 'EAN13'), (:D, 'FK003', 'EAN13')"),
            {{QStringLiteral("E1"), QString::fromLatin1(kEan1)}, {QStringLiteral("E2"), QString::fromLatin1(kEan2)},
             {QStringLiteral("D"), QString::fromLatin1(kDobbel)}});
        Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Status, Or_Le_ID) values (:Or, 10002, 1000, 4, 1)"),
            {{QStringLiteral("Or"), kOrdre}});
        // Chosen against EdiInvoice: FK001 has 8 delivered at 50 and is invoiced 9 at 50, so only
        // the quantity differs; FK002 has 5 delivered at 20 and is invoiced 5 at 21, so only the
        // price does.
        Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris) values "
                           "(880011, :Or, 'FK001', 'Pute A', 10, 8, 50), (880012, :Or, 'FK002', 'Pute B', 5, 5, 20)"),
            {{QStringLiteral("Or"), kOrdre}});
        Sql(QStringLiteral("insert into Bestilling (Be_ID, Be_Le_ID, Be_Vu_ID, Be_Vu_Kurs, Be_Ik_Ku_Id) values (:Be, 1, 'NOK', 1, 1000)"),
            {{QStringLiteral("Be"), kBestilling}});
        // Nothing is delivered yet on this line; its price of 40 is the unit price E2bInvoice
        // writes, while the quantities differ (10 ordered, 6 invoiced).
        Sql(QStringLiteral("insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Levert, Bl_Pris, Bl_Status) "
                           "values (770011, :Be, 'FK001', 10, 0, 40, 1)"),
            {{QStringLiteral("Be"), kBestilling}});
    }
    void TearDown() override
    {
        // The shell outlives a single test, so functions put here by one test are taken out again;
        // otherwise the next test would call into objects that are gone.
        ostrel::ui::Shell().OpenFileName = nullptr;
        ostrel::ui::Shell().ExistingFolder = nullptr;
        ReceivablesTest::TearDown();
    }
    static TfrmFakturakontroll* Open()
    {
        // Gives null when the window that opened is of another class, so a caller must check the
        // pointer before using it.
        return qobject_cast<TfrmFakturakontroll*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmFakturakontroll")));
    }
    // A control of the plain user's: kind 0 to 2, on an order or (bestilling) a purchase order.
    int Control(int status, int orId, bool bestilling = false)
    {
        // The id is drawn before the insert because it is needed twice, as the key of the row and
        // as the handle that ControlLine and Lines take.
        const int id = Mine(QStringLiteral("select GetID('Fkh_Id')")).toInt();
        // Each control gets the invoice number 4711, so controls of one test differ by id and not
        // by invoice number.
        TDataSet::Exec(Main(), QStringLiteral("insert into Fakturakontrollhode (Fkh_Id, Fkh_Or_ID, Fkh_Status, Fkh_Fakturanr, Fkh_An_ID, "
                                              "Fkh_ErBestilling) values (:Id, :Or, :S, 4711, 'FKT', cast(:B as boolean))"),
                       {{QStringLiteral("Id"), id}, {QStringLiteral("Or"), orId}, {QStringLiteral("S"), status},
                        {QStringLiteral("B"), bestilling}});
        return id;
    }
    // A null va or edi is stored as SQL null, which Lines shows as a dash. Amounts are passed as
    // text with a decimal point, so no binary fraction gets in between. Fkl_BestAnt and
    // Fkl_FaktSum are not set here.
    void ControlLine(int fkh, const char* va, const char* edi, const char* faktAnt, const char* faktPris, const char* mottAnt = "0",
                     const char* bestPris = "0")
    {
        TDataSet::Exec(Main(), QStringLiteral("insert into FakturaKontrollLinje (Fkl_Fkh_Id, Fkl_Va_ID, Fkl_EdiVarenr, Fkl_FaktAnt, Fkl_FaktPris, "
                                              "Fkl_MottAnt, Fkl_BestPris) values (:H, :Va, :Edi, :FA, :FP, :MA, :BP)"),
                       {{QStringLiteral("H"), fkh}, {QStringLiteral("Va"), va ? QVariant(QString::fromLatin1(va)) : QVariant()},
                        {QStringLiteral("Edi"), edi ? QVariant(QString::fromLatin1(edi)) : QVariant()},
                        {QStringLiteral("FA"), QString::fromLatin1(faktAnt)}, {QStringLiteral("FP"), QString::fromLatin1(faktPris)},
                        {QStringLiteral("MA"), QString::fromLatin1(mottAnt)}, {QStringLiteral("BP"), QString::fromLatin1(bestPris)}});
    }
    static QString WriteText(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A failed open is recorded but does not stop the test. The file is closed when f goes out
        // of scope, so the bytes are written out before the caller uses the returned path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString Lines(int fkh)
    {
        // A line reads article:supplier number:ordered:received:invoiced:order price:invoice
        // price:sum, and lines are joined by blanks in order of id. The coalesce calls are needed
        // because concat_ws leaves nulls out, which would move the later fields to the left. A
        // control without lines gives an empty text.
        return Value(QStringLiteral("select string_agg(concat_ws(':', coalesce(Fkl_Va_ID, '-'), coalesce(Fkl_EdiVarenr, '-'), "
                                    "coalesce(Fkl_BestAnt::numeric(18,2)::text, '-'), coalesce(Fkl_MottAnt::numeric(18,2)::text, '-'), "
                                    "coalesce(Fkl_FaktAnt::numeric(18,2)::text, '-'), coalesce(Fkl_BestPris::numeric(18,2)::text, '-'), "
                                    "coalesce(Fkl_FaktPris::numeric(18,2)::text, '-'), coalesce(Fkl_FaktSum::numeric(18,2)::text, '-')), "
                                    "' ' order by Fkl_Id) from FakturaKontrollLinje where Fkl_Fkh_Id = %1").arg(fkh))
            .toString();
    }
    QString Boxes_() const { return (*Boxes)->Texts().join(QLatin1Char('|')); }
};

// An EDIFACT invoice of the order: FK001 by its EAN (9 invoiced at 50), FK002 by its article
// number (5 at 21), one segment a line as suppliers write them.
inline QByteArray EdiInvoice(int invoiceNo, const char* type = "INVOIC")
{
    // The figures must agree, since the reader checks them: 9 x 50 + 5 x 21 = 555, VAT of 25 % is
    // 138.75, and together 693.75. The UNT count of 19 includes UNH and UNT themselves, so adding
    // a segment means raising it. The message type is a parameter so that the same file can be
    // given another type.
    return QStringLiteral("UNA:+.? '\r\nUNB+UNOC:3+7080000000001:14+7080000000002:14+241001:1200+42'\r\n"
                          "UNH+M1+%1:D:96A:UN:EAN008'\r\nBGM+380+%2+9'\r\nDTM+137:20241001:102'\r\nRFF+ON:%3'\r\n"
                          "RFF+PQ:0012345678'\r\nNAD+BY+1000::92'\r\nTAX+7+VAT+++:::25+S'\r\n"
                          "LIN+1++%4:EN'\r\nQTY+47:9'\r\nPRI+AAA:50'\r\n"
                          "LIN+2++FK002:VP'\r\nPIA+5+FK002:BP'\r\nQTY+47:5'\r\nPRI+AAA:21'\r\n"
                          "UNS+S'\r\nMOA+79:555'\r\nMOA+124:138.75'\r\nMOA+77:693.75'\r\nUNT+19+M1'\r\nUNZ+1+42'\r\n")
        .arg(QString::fromLatin1(type))
        .arg(invoiceNo)
        .arg(kOrdre)
        .arg(QString::fromLatin1(kEan1))
        .toLatin1();
}

// An e2b invoice of the purchase order with lines of the given supplier product ids.
inline QByteArray E2bInvoice(int invoiceNo, const QList<QByteArray>& products)
{
    QByteArray lines;
    int n = 0;
    for (const QByteArray& p : products) {
        // Counted as the lines are written, so line numbers start at 1 and n ends as their total.
        ++n;
        // The product id goes in as raw bytes, so a caller must already have escaped characters
        // that mean something in XML.
        lines += "<InvoiceDetails><BaseItemDetails><LineItemNum>" + QByteArray::number(n) + "</LineItemNum><SuppliersProductId>" + p +
                 "</SuppliersProductId><Description>Vare " + QByteArray::number(n) +
                 "</Description><UnitPrice>40</UnitPrice><QuantityInvoiced>6</QuantityInvoiced>"
                 "<VatInfo><VatPercent>25</VatPercent></VatInfo></BaseItemDetails></InvoiceDetails>";
    }
    // Put together after the loop because NumberOfLines must state the lines really written; an
    // empty list gives 0 and no lines.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Interchange><Invoice MessageOwner=\"e2b\" MessageType=\"Invoice\">"
           "<NumberOfLines>" + QByteArray::number(n) + "</NumberOfLines>"
           "<InvoiceHeader><InvoiceNumber>" + QByteArray::number(invoiceNo) + "</InvoiceNumber>"
           "<InvoiceReferences><BuyersOrderNumber>" + QByteArray::number(kBestilling) +
           "</BuyersOrderNumber></InvoiceReferences></InvoiceHeader>" + lines + "</Invoice></Interchange>";
}

} // namespace fakturakontrolltest
