// The sales road walked as a new clerk walks it on the demo shop, through the windows and runs
// a user uses: two firms made on the customer card with their postcodes (one takes e-invoices),
// an order each with lines typed by article number, by EAN and found by name, confirmed,
// effectuated and invoiced from the print dialog (PDF, and e2b for the firm that wants it); a
// credit note of one line of the e-invoice firm's invoice; the transfer in each accounting
// format; the ledger; the bank's OCR file paying both invoices by their KIDs; and the day's
// till settlement. At every seam: each invoice has its documents, invoice = ledger item = what
// each file posts per VAT rate, every voucher balances, the credit note reverses its
// invoice, and the ledger's open amounts after the payments. Mail and FTP go through the REST
// service's workers as the shop has them: the invoice mailed once with its document as
// written, the accounting file on the accountant's server as written, and no password in the
// clerk's session.
#include "salesroad.h"
#include "apiservice/outboundmail.h"
#include "../fakes/fakeftpserver.h"
#include "../fakes/fakesmtpserver.h"
#include "../support/inprocessoutbound.h"
#include "../support/tlsfixture.h"

#include "../core/report/referencefiles.h"

#include "ostrel/accounting/tdatedialog.h"
#include "ostrel/accounting/tfrmftpoverforing.h"
#include "ostrel/accounting/tfrmdagsoppgjor.h"
#include "ostrel/accounting/tilregnskaprules.h"
#include "ostrel/accounting/ttilregnskapdlgform.h"
#include "ostrel/customers/customermodel.h"
#include "ostrel/customers/tkundeform.h"
#include "ostrel/documents/tordreutskriftform.h"
#include "ostrel/documents/tordreutskriftformrules.h"
#include "ostrel/orders/ordercreditcommands.h"
#include "ostrel/orders/orderlinegridtools.h"
#include "ostrel/orders/tlagfaktavkreditform.h"
#include "ostrel/orders/tordreform.h"
#include "ostrel/receivables/innbetalingmodel.h"
#include "ostrel/receivables/tinnbetalingform.h"

#include "core/report/genericqrselection.h"
#include "core/report/reportpreview.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/genericform.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginevare.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <cmath>

namespace {

using namespace ostrel::accounting;

class SalesRoad : public SalesRoadTest {
protected:
    SalesRoad()
        : Smtp(Certificates.Server(), Certificates.ServerKey(), QStringLiteral("faktura"), QStringLiteral("hemmelig-smtp")),
          Ftp(QStringLiteral("regnskap"), QStringLiteral("hemmelig-ftp"))
    {
    }
    void BeforeConnect() override
    {
        SalesRoadTest::BeforeConnect();
        // The administrator gives the shop its standard mail profile, on the mail server beside
        // it (Epp_EPost '1': the profile sends by e-mail), and the accountant's FTP server, both
        // the loopback servers here, and types their passwords.
        QDir().mkpath(Ftp.Root() + QStringLiteral("/inn"));
        Sql(QStringLiteral("insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Avsender, Epp_Mailserver, Epp_Port, Epp_TLS,"
                           " Epp_Brukernavn, Epp_Emne, Epp_Tekst, Epp_VisDialog, Epp_Standard)"
                           " values (1, 'Faktura', '1', 'Demobutikken <faktura@demobutikken.no>', '127.0.0.1', :Smtp, 0, 'faktura',"
                           " 'Faktura fra Demobutikken', 'Hei! Vedlagt følger fakturaen.', 0, 1);"
                           "insert into EpostProfilHemmelig (Epp_ID, Epp_Passord) values (1, 'hemmelig-smtp');"
                           "insert into EdiServer (Eds_ID, Eds_Servernavn, Eds_Brukernavn, Eds_OpplastKatalog, Eds_Portnr, Eds_Passiv)"
                           " values ('REGNSKAP', '127.0.0.1', 'regnskap', '/inn', :Ftp, 1);"
                           "insert into EdiServerHemmelig (Eds_ID, Eds_Passord) values ('REGNSKAP', 'hemmelig-ftp')"),
            {{QStringLiteral("Smtp"), Smtp.Port()}, {QStringLiteral("Ftp"), Ftp.Server().section(QLatin1Char(':'), 1).toInt()}});
    }
    void SetUp() override
    {
        SalesRoadTest::SetUp();
        ostrel::apiservice::SmtpCaFile = Certificates.CaFile();
        Outbound = std::make_unique<TInProcessOutbound>(FParams);
    }
    void TearDown() override
    {
        Outbound.reset();
        ostrel::apiservice::SmtpCaFile.clear();
        SalesRoadTest::TearDown();
    }
    TTestCertificates Certificates;
    TFakeSmtpServer Smtp;
    TFakeFtpServer Ftp;
    std::unique_ptr<TInProcessOutbound> Outbound;

    QString Shown() const { return (*Boxes)->Texts().join(QLatin1Char('\n')); }
    int Status(int orId) { return Value(QStringLiteral("select Or_Status from Ordre where Or_ID = :O"), {{QStringLiteral("O"), orId}}).toInt(); }

    // A firm made on the customer card as a clerk makes one; its number.
    int NewFirm(const QString& name, const QString& postcode, const QString& place, int invoiceFormats)
    {
        auto* form = qobject_cast<TKundeForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TKundeForm")));
        EXPECT_TRUE(form);
        if (!form)
            return 0;
        form->MainDataSet()->Insert();
        Choose(Child<QComboBox>(form, "rgKu_Type"), 1);
        Type(Child<QLineEdit>(form, "edtKu_Navn"), name);
        Type(Child<QLineEdit>(form, "edtKu_Adresse1"), QStringLiteral("Strandkaien 4"));
        Type(Child<QLineEdit>(form, "edtKu_Po_ID"), postcode);
        EXPECT_EQ(Child<QComboBox>(form, "dblcPoststed")->currentText(), place) << "the postcode gives its place";
        Choose(Child<QComboBox>(form, "cbKu_Pi_ID"), 2);
        Choose(Child<QComboBox>(form, "cbKu_Bb_ID"), 2);
        Choose(Child<QComboBox>(form, "cbKu_Lb_Id"), 1);
        Choose(Child<QComboBox>(form, "cbKu_Pro_ID"), 1);
        Child<QTabWidget>(form, "cxpcKundeTop")->setCurrentWidget(Child<QWidget>(form, "tsOvrige"));
        Settle();
        Type(Child<QLineEdit>(form, "edtKu_Epost_Faktura"), QStringLiteral("faktura@example.no"));
        Child<QSpinBox>(form, "spnKu_Epost_Faktura_Format")->setValue(invoiceFormats);
        form->MainDataSet()->Post();
        EXPECT_EQ(form->model->Kunde->State(), TDataSetState::dsBrowse) << Shown().toStdString();
        const int kuId = form->model->Kunde->FieldByName(QStringLiteral("Ku_ID"))->AsInteger();
        form->MDIContainer()->CloseWindow();
        Settle();
        return kuId;
    }

    // An order of the customer in the order window with its lines, each typed in the line
    // grid (article number or EAN) or found by name in the article search and dropped on the
    // grid, all delivered; its id.
    struct TLine {
        QString Typed;  // in the article cell; empty: found by name
        QString Name;   // searched for when nothing is typed
        int Quantity;
    };
    int NewOrder(int kuId, const QList<TLine>& lines)
    {
        auto* form = qobject_cast<TOrdreForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TOrdreForm")));
        EXPECT_TRUE(form);
        if (!form)
            return 0;
        form->MainDataSet()->Insert();
        const int orId = form->model->Ordre->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
        Type(Child<QLineEdit>(form, "Or_Ku_IdEdit"), QString::number(kuId));
        Choose(Child<QComboBox>(form, "DBLookupComboBox2"), QStringLiteral("KN"));
        form->MainDataSet()->Post();
        EXPECT_EQ(form->model->Ordre->State(), TDataSetState::dsBrowse) << Shown().toStdString();
        TGridView* view = Child<TGridView>(form, "viewOrdrelinje");
        TDataSet* linjer = form->model->Ordrelinje;
        const auto type = [&](const char* field, const QString& text) {
            const QModelIndex cell = view->RowsIndex(view->RowOfRecord(linjer->RecNo() - 1), QString::fromLatin1(field));
            EXPECT_TRUE(view->RowsModel()->setData(cell, text)) << field;
        };
        for (const TLine& l : lines) {
            if (!l.Typed.isEmpty()) {
                linjer->Append();
                type("Ol_Va_ID", l.Typed);
            } else {
                std::unique_ptr<TfrmSearchEngineVare> search(CreateForm<TfrmSearchEngineVare>());
                search->edSearchText->setText(l.Name);
                search->VareNavnRB->setChecked(true);
                search->DoSelect(search.get());
                search->WaitForSearch();
                // The hit of that very name chosen among those found.
                TDataSet* hits = search->qryResult;
                int chosen = -1;
                for (hits->First(); !hits->Eof(); hits->Next())
                    if (hits->FieldByName(QStringLiteral("Va_Navn"))->AsString() == l.Name && chosen < 0)
                        chosen = hits->RecNo() - 1;
                EXPECT_GE(chosen, 0) << l.Name.toStdString();
                search->dbgResView->clearSelection();
                search->dbgResView->selectRow(search->dbgResView->RowOfRecord(chosen));
                const QString vaId = hits->CellValue(chosen, hits->FieldByName(QStringLiteral("Va_ID"))->Index()).toString();
                EXPECT_TRUE(DragOnto(search->dbgResView, view)) << "the found article dropped on the lines";
                EXPECT_TRUE(linjer->Locate(QStringLiteral("Ol_Va_ID"), vaId)) << vaId.toStdString();
            }
            type("Ol_Bestilt", QString::number(l.Quantity));
            type("Ol_Levert", QString::number(l.Quantity));
            linjer->CheckBrowseMode();
        }
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelinje where Ol_Or_ID = :O"), {{QStringLiteral("O"), orId}}).toInt(),
                  lines.size())
            << Shown().toStdString();
        return orId;
    }
    TOrdreForm* OrderWindow(int orId)
    {
        return qobject_cast<TOrdreForm*>(TApplicationContext::Instance().MDILocate(QStringLiteral("TOrdreForm"), orId));
    }
    // The print dialog from the order window's "Skriv ut", worked by work.
    void PrintFromOrder(int orId, const std::function<void(TOrdreUtskriftForm*)>& work) { PrintFrom(OrderWindow(orId), work); }
    void Effectuate(int orId)
    {
        TOrdreForm* form = OrderWindow(orId);
        ASSERT_TRUE(form);
        (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
        Child<QPushButton>(form, "EffektuerBtn")->click();
        Settle();
    }
    // "Nye fakturaer" of the order's own number, sent as the customer takes invoices.
    void InvoiceFromOrder(int orId)
    {
        (*Boxes)->Answers = {TModalResult::mrYes};
        PrintFromOrder(orId, [&](TOrdreUtskriftForm* d) {
            Child<QRadioButton>(d, "rbPrintJob5")->click();
            d->NyeFakturaerRadioButton->click();
            if (!d->cbCurrentOrder->isChecked())
                d->cbCurrentOrder->click();
            d->cbMailTheDocument->setChecked(true);
            d->Button1->click();
        });
    }
    QString PdfText(int number)
    {
        const QString pdf = FOut.path() + QStringLiteral("/%1.pdf").arg(number);
        if (!QFile::exists(pdf))
            return QString();
        return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    }
    QString E2b(int number)
    {
        return QString::fromUtf8(ReadFile(FOut.path() + QStringLiteral("/E2BNets/TilNets/PRODEFAKTB2B_%1_e2b.xml").arg(number)));
    }
    static QString Element(const QString& xml, const QString& name)
    {
        const QRegularExpression re(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(name));
        return re.match(xml).captured(1);
    }

    // The transfer dialog in one format, to the file named; the files it wrote.
    std::unique_ptr<TTilRegnskapDlgForm> TransferDialog(int format)
    {
        std::unique_ptr<TTilRegnskapDlgForm> dlg(CreateForm<TTilRegnskapDlgForm>());
        dlg->show();
        Settle();
        Child<QComboBox>(dlg.get(), "FilformatComboBox")->setCurrentIndex(format);
        dlg->TilDato->setDate(QDate::currentDate());
        return dlg;
    }
    // Each accounting system is another shop's: the same invoices go to each as new ones.
    void AsNewToAccounting(const QList<int>& orders)
    {
        Sql(QStringLiteral("update Ordre set Or_Status = Or_Status & ~32 where Or_ID = any(cast(:O as integer[])); "
                           "delete from RegnskapsfilOrdre where Rfo_Or_ID = any(cast(:O as integer[]))"),
            {{QStringLiteral("O"), ArrayLiteral(orders)}});
    }
    QString Read(const QString& path) { return DecodeTextFileBytes(ReadFile(path)); }
};

TEST_F(SalesRoad, FromCustomerToBooksAndBank)
{
    QTemporaryDir books;
    // 1. The customers, on the customer card: the postcode gives the place.
    const int eFirm = NewFirm(QStringLiteral("Fjordkroa AS"), QStringLiteral("5003"), QStringLiteral("BERGEN"), 8);
    const int pdfFirm = NewFirm(QStringLiteral("Polarbua AS"), QStringLiteral("9171"), QStringLiteral("LONGYEARBYEN"), 1);
    ASSERT_GT(eFirm, 0);
    ASSERT_GT(pdfFirm, 0);

    // 2. The orders: by article number (25 %), by EAN (25 %), by name (25 %), and food (15 %).
    // The EAN codes as the demo shop holds them.
    const auto ean = [&](const char* article) {
        return Value(QStringLiteral("select min(Vr_ID) from Varealias where Vr_Va_ID = :Va and Vr_Navn = 'EAN'"),
                     {{QStringLiteral("Va"), QString::fromLatin1(article)}})
            .toString();
    };
    const int eOrder = NewOrder(eFirm, {{QStringLiteral("100001"), {}, 2}, {ean("100002"), {}, 3},
                                        {QString(), QStringLiteral("Pledd ull"), 1}, {QStringLiteral("200001"), {}, 4}});
    const int pdfOrder = NewOrder(pdfFirm, {{ean("100001"), {}, 1}, {QStringLiteral("200001"), {}, 2}});
    ASSERT_GT(eOrder, 0);
    ASSERT_GT(pdfOrder, 0);
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID, ',' order by Ol_ID) from Ordrelinje where Ol_Or_ID = :O"),
                    {{QStringLiteral("O"), eOrder}})
                  .toString()
                  .toStdString(),
              "100001,100002,100010,200001")
        << "the EAN and the name found their articles";
    for (const int orId : {eOrder, pdfOrder}) {
        SCOPED_TRACE(orId);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre o join Ordretype t on t.Ort_ID = o.Or_Ordretype where o.Or_ID = :O"),
                        {{QStringLiteral("O"), orId}})
                      .toInt(),
                  1)
            << "a new order has an existing order type";
        EXPECT_EQ(Value(QStringLiteral("select concat_ws(' ', Or_Bb_ID, Or_Lb_ID, Or_An_ID, Or_Fra_Ik_Ku_Id) from Ordre where Or_ID = :O"),
                        {{QStringLiteral("O"), orId}})
                      .toString()
                      .toStdString(),
                  "2 1 KN 1000")
            << "terms, employee and warehouse";
    }

    // 3. Confirmation of each order from the print dialog.
    for (const int orId : {eOrder, pdfOrder}) {
        SCOPED_TRACE(orId);
        Printed.clear();
        PrintFromOrder(orId, [&](TOrdreUtskriftForm* d) {
            d->SetJobIndex(jobOrdrebekreftelse);
            d->cbPrint->setChecked(true);
            d->Button1->click();
        });
        EXPECT_EQ(Printed.size(), 1) << "the order confirmation is printed\n" << Shown().toStdString();
    }

    // 4. Effectuation.
    for (const int orId : {eOrder, pdfOrder}) {
        Effectuate(orId);
        EXPECT_EQ(Status(orId) & 4, 4) << orId << "\n" << Shown().toStdString();
    }

    // 5. The invoice run: every invoice has its document, the e-invoice firm's also its e2b file.
    for (const int orId : {eOrder, pdfOrder}) {
        (*Boxes)->Shown.clear();
        InvoiceFromOrder(orId);
        EXPECT_EQ(Status(orId) & 8, 8) << orId << "\n" << Shown().toStdString();
    }
    const TInvoice eInvoice = InvoiceOf(eOrder);
    const TInvoice pdfInvoice = InvoiceOf(pdfOrder);
    ASSERT_GT(eInvoice.Number, 0);
    ASSERT_GT(pdfInvoice.Number, 0);
    {
        // The firm that takes its invoices by e-mail got one, sent by the service's worker
        // through the shop's profile: to its invoice address, its document as written.
        ASSERT_EQ(Smtp.Mails().size(), 1) << Shown().toStdString();
        const TFakeSmtpServer::Mail mail = Smtp.Mails().first();
        EXPECT_EQ(mail.User, QStringLiteral("faktura"));
        EXPECT_EQ(mail.To, QStringList{QStringLiteral("<faktura@example.no>")});
        QByteArray body = mail.Data;
        body.replace("\r\n", "");
        const QByteArray pdf = ReadFile(FOut.path() + QStringLiteral("/%1.pdf").arg(pdfInvoice.Number));
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_TRUE(body.contains(pdf.toBase64())) << "the invoice mailed is the invoice's document";
        EXPECT_FALSE(mail.Data.contains("hemmelig"));
        EXPECT_EQ(Value(QStringLiteral("select count(*) from dbo.ApiOppgave where Ao_Ferdig is null")).toInt(), 0) << "no job left waiting";
        TScopedTransaction t(ostrel::db::kMainConnection);
        EXPECT_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select Epp_Passord from EpostProfilHemmelig")),
                     Exception)
            << "the clerk's session reads no password";
    }
    EXPECT_EQ(eInvoice.PerRate.keys(), (QList<int>{15, 25}));
    for (const TInvoice& inv : {eInvoice, pdfInvoice}) {
        SCOPED_TRACE(inv.Number);
        const QString text = PdfText(inv.Number);
        EXPECT_FALSE(text.isEmpty()) << "the invoice has its document\n" << Shown().toStdString();
        if (!text.isEmpty()) {
            // The amounts as printed, without their thousands' spaces.
            QString compact = text;
            compact.remove(QLatin1Char(' ')).remove(QChar(0xa0)).remove(QChar(0x202f));
            for (const QString& expected : {QString::number(inv.Number), QStringLiteral("KID:") + inv.Kid,
                                            inv.Total.ToString(2).replace(QLatin1Char('.'), QLatin1Char(',')), QStringLiteral("987654321"),
                                            QStringLiteral("1234.56.78903")})
                EXPECT_TRUE(compact.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        }
        EXPECT_EQ(LedgerAmount(inv.Number).ToString(2).toStdString(), inv.Total.ToString(2).toStdString()) << "the ledger item is the invoice";
    }
    {
        const QString xml = E2b(eInvoice.Number);
        EXPECT_FALSE(xml.isEmpty()) << "the e-invoice firm's e2b file";
        EXPECT_EQ(Element(xml, QStringLiteral("InvoiceType")).toStdString(), "380");
        EXPECT_NE(Element(xml, QStringLiteral("InvoiceStatus")).toStdString(), "53") << "a production file carries no test status";
        EXPECT_EQ(Element(xml, QStringLiteral("NetAmount")).toStdString(), eInvoice.Total.ToString(2).toStdString());
        EXPECT_TRUE(E2b(pdfInvoice.Number).isEmpty()) << "no e2b file for a paper customer";
    }

    // 6. A credit note of the e-invoice firm's invoice for its line of food: made from the
    // order window, the other lines taken off it, effectuated and invoiced.
    int creditOrder = 0;
    {
        TOrdreForm* form = OrderWindow(eOrder);
        ASSERT_TRUE(form);
        (*Boxes)->Answers = {TModalResult::mrYes};
        WhenModalOf<TLagFaktAvKreditForm>([&](TLagFaktAvKreditForm* dlg) {
            Type(dlg->edBegrunnelse, QStringLiteral("Feil levert"));
            dlg->btnOK->click();
        });
        form->CreditCommands->dxBtnLagKreditNotaAvFaktura->trigger();
        Settle();
        creditOrder = Value(QStringLiteral("select max(Kr_KrOr_ID) from KreditReferanse where Kr_Or_ID = :O"), {{QStringLiteral("O"), eOrder}}).toInt();
        ASSERT_GT(creditOrder, 0) << Shown().toStdString();
        TOrdreForm* note = OrderWindow(creditOrder);
        ASSERT_TRUE(note);
        TDataSet* linjer = note->model->Ordrelinje;
        const QStringList others = Value(QStringLiteral("select string_agg(Ol_ID::text, ',') from Ordrelinje where Ol_Or_ID = :O "
                                                        "and Ol_Va_ID <> '200001'"),
                                         {{QStringLiteral("O"), creditOrder}})
                                       .toString()
                                       .split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& olId : others) {
            ASSERT_TRUE(linjer->Locate(QStringLiteral("Ol_ID"), olId.toInt()));
            (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
            // "Vil du likevel slette ?": yes. The window deletes the line with its part lines
            // itself and ends the dataset's own delete silently.
            try {
                linjer->Delete();
            } catch (const EAbort&) {
            }
        }
        EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID || ' ' || Ol_Levert::float8, ',') from Ordrelinje where Ol_Or_ID = :O"),
                        {{QStringLiteral("O"), creditOrder}})
                      .toString()
                  .toStdString(),
                  "200001 -4");
    }
    Effectuate(creditOrder);
    (*Boxes)->Shown.clear();
    InvoiceFromOrder(creditOrder);
    const TInvoice credit = InvoiceOf(creditOrder);
    ASSERT_GT(credit.Number, 0) << Shown().toStdString();
    EXPECT_EQ(credit.Total.ToString(2).toStdString(), (-eInvoice.PerRate.value(15)).ToString(2).toStdString()) << "the credit note gives back the line of food";
    EXPECT_NE(credit.Kid.toStdString(), eInvoice.Kid.toStdString()) << "a credit note carries no payable KID of its invoice";
    EXPECT_EQ(LedgerAmount(credit.Number).ToString(2).toStdString(), credit.Total.ToString(2).toStdString());
    {
        const QString text = PdfText(credit.Number);
        EXPECT_FALSE(text.isEmpty()) << "the credit note has its document";
        EXPECT_TRUE(text.contains(QStringLiteral("Kreditnota"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::number(eInvoice.Number))) << "it names the credited invoice\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Å betale"))) << text.toStdString();
        const QString xml = E2b(credit.Number);
        EXPECT_FALSE(xml.isEmpty()) << "the credit note's e2b file";
        EXPECT_EQ(Element(xml, QStringLiteral("InvoiceType")).toStdString(), "381");
        EXPECT_NE(Element(xml, QStringLiteral("InvoiceStatus")).toStdString(), "53") << "a production file carries no test status";
    }
    const QList<TInvoice> invoices{eInvoice, pdfInvoice, credit};

    // 7. The transfer to accounting in each format, from the transfer dialog.
    struct TFileFormat {
        const char* name;
        int format;
        int vbFormat; // Visma Business' own choice of layout
        const char* file;
        TPostings (*read)(const QString&);
    };
    const TFileFormat formats[] = {
        {"Visma Business format 1", ffVismaBusiness, 0, "vb1.txt", &VbPostings},
        {"Visma Business format 2", ffVismaBusiness, 1, "vb2.txt", &VbPostings},
        {"PowerOffice", ffVismaBusiness, 2, "po.txt", &VbPostings},
        {"Xledger", ffXledger, 0, "xl.csv", &XledgerPostings},
        {"Uni Micro", ffUniMicro, 0, "um.txt", &UniMicroPostings},
        {"Mamut", ffMamut, 0, "mamut.txt", &MamutPostings},
    };
    for (const TFileFormat& f : formats) {
        SCOPED_TRACE(f.name);
        AsNewToAccounting({eOrder, pdfOrder, creditOrder});
        auto dlg = TransferDialog(f.format);
        if (f.format == ffVismaBusiness) {
            Child<QComboBox>(dlg.get(), "cbVBFilFormat")->setCurrentIndex(f.vbFormat);
            Child<QCheckBox>(dlg.get(), "cbVBKunderTilEgenFil")->setChecked(false);
            Child<QCheckBox>(dlg.get(), "cbVBAlleEiereISammeFil")->setChecked(true);
        }
        const QString path = books.filePath(QString::fromLatin1(f.file));
        // The first file also goes to the accountant's FTP server.
        const bool byFtp = f.format == ffVismaBusiness && f.vbFormat == 0;
        QString ftpStatus;
        if (f.format == ffVismaBusiness)
            Child<QCheckBox>(dlg.get(), "cbFTP")->setChecked(byFtp); // the dialog remembers the last choice
        if (byFtp) {
            auto* servers = Child<QComboBox>(dlg.get(), "lcbFtpServer");
            servers->setCurrentIndex(servers->findData(QStringLiteral("REGNSKAP")));
            // The transfer window shows the upload and waits for "OK".
            WhenModalOf<TfrmFTPOverforing>([&ftpStatus](TfrmFTPOverforing* w) {
                auto* poll = new QTimer(w);
                QObject::connect(poll, &QTimer::timeout, w, [w, &ftpStatus] {
                    if (w->btnOK->isVisible()) {
                        ftpStatus = w->lblStatus->text();
                        w->btnOK->click();
                    }
                });
                poll->start(20);
            });
        }
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes, TModalResult::mrYes};
        {
            AccountingTest::TSaveAs save(path);
            Child<QPushButton>(dlg.get(), "OKBtn")->click();
            Settle();
        }
        dlg->close();
        const QString text = Read(path);
        EXPECT_FALSE(text.isEmpty()) << "the file is written\n" << Shown().toStdString();
        ExpectPostings(f.name, f.read(text), invoices, credit.Number, eInvoice.Number);
        if (byFtp) {
            EXPECT_EQ(ReadFile(Ftp.Root() + QStringLiteral("/inn/") + QFileInfo(path).fileName()), ReadFile(path))
                << "the accountant's server holds the file as written\n" << Shown().toStdString();
            EXPECT_EQ(Ftp.CommandLog().count("STOR " + QFileInfo(path).fileName().toUtf8()), 1);
            EXPECT_EQ(ftpStatus, QStringLiteral("1 av 1 filer er overført."));
            EXPECT_FALSE(Ftp.CommandLog().contains("hemmelig"));
        }
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID in (:A, :B, :C) and Or_Status & 32 = 32"),
                        {{QStringLiteral("A"), eOrder}, {QStringLiteral("B"), pdfOrder}, {QStringLiteral("C"), creditOrder}})
                      .toInt(),
                  3)
            << "the invoices are marked as transferred";
    }
    {
        SCOPED_TRACE("DI-Regnskap");
        AsNewToAccounting({eOrder, pdfOrder, creditOrder});
        auto dlg = TransferDialog(ffDIRegnskap);
        QStringList asked;
        const auto keep = ostrel::ui::Shell().SaveFileName;
        ostrel::ui::Shell().SaveFileName = [&](QWidget*, const QString&, const QString& proposed, const QString&) -> std::optional<QString> {
            const QString path = books.filePath(QStringLiteral("di_") + QFileInfo(proposed).fileName());
            asked << path;
            return path;
        };
        (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes, TModalResult::mrYes};
        Child<QPushButton>(dlg.get(), "OKBtn")->click();
        Settle();
        ostrel::ui::Shell().SaveFileName = keep;
        dlg->close();
        TPostings postings;
        for (const QString& name : QDir(books.path()).entryList({QStringLiteral("*.xml")}, QDir::Files))
            postings += DIPostings(QString::fromLatin1(ReadFile(books.filePath(name))));
        EXPECT_FALSE(postings.isEmpty()) << asked.join(QLatin1Char(' ')).toStdString() << "\n" << Shown().toStdString();
        ExpectPostings("DI-Regnskap", postings, invoices, credit.Number, eInvoice.Number);
    }
    {
        SCOPED_TRACE("Visma Global");
        AsNewToAccounting({eOrder, pdfOrder, creditOrder});
        auto state = std::make_shared<TGlobalStandInState>();
        ostrel::accounting::SetGlobalServerFactory([state] {
            auto server = std::make_unique<TGlobalStandIn>();
            server->State = state;
            return server;
        });
        auto dlg = TransferDialog(ffVismaGlobal);
        Child<QLineEdit>(dlg.get(), "edVismaKlient")->setText(QStringLiteral("F0001"));
        Child<QLineEdit>(dlg.get(), "teBapi")->setText(QStringLiteral("12345678901234567890"));
        Child<QLineEdit>(dlg.get(), "teEksternFakturaBilagsart")->setText(QStringLiteral("12"));
        (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes, TModalResult::mrYes};
        Child<QPushButton>(dlg.get(), "OKBtn")->click();
        Settle();
        dlg->close();
        ostrel::accounting::SetGlobalServerFactory(nullptr);
        TPostings postings;
        for (const auto& batch : state->Batches)
            postings += GlobalPostings(batch);
        EXPECT_FALSE(postings.isEmpty()) << Shown().toStdString();
        ExpectPostings("Visma Global", postings, invoices, credit.Number, eInvoice.Number);
    }

    // 8. The bank's OCR file: the paper firm pays its invoice, the e-invoice firm its invoice
    // less the credit note, each by the invoice's KID, with the payer's message the bank adds.
    const TCurrency eiPays = eInvoice.Total + credit.Total;
    {
        auto* form = qobject_cast<TInnbetalingForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TInnbetalingForm")));
        ASSERT_TRUE(form);
        form->model->Innbetaling->Insert();
        Choose(Child<QComboBox>(form, "cbIb_An_Id"), QStringLiteral("KN"));
        ocrtest::TOppdrag oppdrag;
        oppdrag.Trans = {{10, qint64(std::llround(pdfInvoice.Total.ToDouble() * 100)), pdfInvoice.Kid},
                         {10, qint64(std::llround(eiPays.ToDouble() * 100)), eInvoice.Kid}};
        QStringList records = ocrtest::Records({oppdrag});
        // The payer's message (record 32) after each payment's second record.
        for (int i = records.size() - 1; i >= 0; --i)
            if (records[i].mid(6, 2) == QStringLiteral("31"))
                records.insert(i + 1, ocrtest::Fill(QStringLiteral("NY09") + records[i].mid(4, 2) + QStringLiteral("32") + records[i].mid(8, 7)
                                                    + QStringLiteral("Faktura fra Ostrel")));
        // The end records count the records they close, the message records too.
        const QString file = books.filePath(QStringLiteral("ocr.txt"));
        {
            const QStringList plain = ocrtest::Records({oppdrag});
            const int extra = int(records.size() - plain.size());
            QString& oppdragEnd = records[records.size() - 2];
            oppdragEnd.replace(16, 8, ocrtest::Num(oppdragEnd.mid(16, 8).toInt() + extra, 8));
            QString& end = records[records.size() - 1];
            end.replace(16, 8, ocrtest::Num(end.mid(16, 8).toInt() + extra, 8));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(ocrtest::Bytes(records));
        }
        ostrel::ui::Shell().OpenFileName = [&](QWidget*, const QString&, const QString&) -> std::optional<QString> { return file; };
        (*Boxes)->Shown.clear();
        // The e-invoice firm's payment leaves the credited amount open: not written off.
        (*Boxes)->Answers = {TModalResult::mrNo};
        Child<QAction>(form, "mmiImporterOCR")->trigger();
        EXPECT_TRUE(Shown().contains(QStringLiteral("239,20"))) << "the write-off question names the open amount\n" << Shown().toStdString();
        ostrel::ui::Shell().OpenFileName = nullptr;
        EXPECT_EQ(form->model->qryInnbetalinglinje->RecordCount(), 2) << "both payments read\n" << Shown().toStdString();
        if (form->model->qryInnbetalinglinje->RecordCount() == 2) {
            // Ready for the journal, and the journal confirmed: posted to the ledger.
            Child<QPushButton>(form, "btnStatus")->click();
            const int ib = form->model->IbId();
            WhenModalOf<TGenericQRSelectionForm>([&](TGenericQRSelectionForm* dialog) {
                Type(dialog->findChild<QLineEdit*>(QStringLiteral("edFraBunt")), QString::number(ib));
                Type(dialog->findChild<QLineEdit*>(QStringLiteral("edTilBunt")), QString::number(ib));
                WhenModalOf<TfrmReportPreview>([](TfrmReportPreview* preview) { preview->findChild<QAction*>(QStringLiteral("actClose"))->trigger(); });
                dialog->OKBtn->click();
            });
            (*Boxes)->Answers = {TModalResult::mrYes};
            form->Print();
            Settle();
            EXPECT_EQ(Value(QStringLiteral("select Ib_Status from Innbetaling where Ib_Id = :I"), {{QStringLiteral("I"), ib}}).toInt(), 3)
                << Shown().toStdString();
        }
    }

    // 9. The ledger after the payments: the paper firm owes nothing; the e-invoice firm's
    // invoice is open by what the credit note gave back, the credit note by the same the
    // other way, and the firm owes nothing in all.
    EXPECT_EQ(LedgerOpen(pdfInvoice.Number).ToString(2).toStdString(), "0.00");
    EXPECT_EQ(LedgerOpen(eInvoice.Number).ToString(2).toStdString(), (-credit.Total).ToString(2).toStdString());
    EXPECT_EQ(LedgerOpen(credit.Number).ToString(2).toStdString(), credit.Total.ToString(2).toStdString());
    EXPECT_EQ(TCurrency::FromVariant(Value(QStringLiteral("select coalesce(sum(Re_Belop), 0) from Reskontro where Re_Ku_ID in (:A, :B)"),
                                           {{QStringLiteral("A"), eFirm}, {QStringLiteral("B"), pdfFirm}}))
                  .ToString(2)
                  .toStdString(),
              "0.00");

    // 10. The day's till settlement afterwards, to Visma Business: its vouchers balance and
    // none of the invoice transfer's vouchers come with it.
    {
        std::unique_ptr<TfrmDagsoppgjor> w(CreateForm<TfrmDagsoppgjor>());
        w->show();
        w->deOppgjorFra->setDate(QDate(2025, 1, 6));
        w->deOppgjorTil->setDate(QDate(2025, 1, 6));
        w->lcbAccountingSystem->setCurrentIndex(w->lcbAccountingSystem->findText(QStringLiteral("Visma Business")));
        w->btnRefresh->click();
        Settle();
        const QString path = books.filePath(QStringLiteral("dagsoppgjor.txt"));
        (*Boxes)->Shown.clear();
        {
            AccountingTest::TSaveAs save(path);
            WhenModalOf<TDateDialog>([](TDateDialog* d) { d->btnOK->click(); });
            w->btnTransfer->click();
            Settle();
        }
        const TPostings day = VbPostings(Read(path));
        EXPECT_FALSE(day.isEmpty()) << Shown().toStdString();
        QMap<QString, TCurrency> balance;
        for (const TPosting& p : day)
            balance[p.Voucher] += p.Amount;
        for (auto it = balance.begin(); it != balance.end(); ++it)
            EXPECT_EQ(it.value().ToString(2).toStdString(), "0.00") << "voucher " << it.key().toStdString();
        for (const TInvoice& inv : invoices)
            EXPECT_FALSE(balance.contains(QString::number(inv.Number))) << "invoice " << inv.Number << " in the settlement's file";
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagslinje")).toInt(), 0);
        w->close();
    }
}

} // namespace
