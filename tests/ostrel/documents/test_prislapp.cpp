// The price-label dialog as a plain user works it: labels queued from an invoice (only the
// articles marked for labels unless told otherwise), an order and one article; the queue
// printed by type on a serial label printer (template first, then the data file) and on the
// standard label printer, then emptied of what was selected; and the refusals that keep the
// queue as it was.
#include "printjobtest.h"
#include "labelprintercapture.h"

#include "ostrel/documents/prislapprules.h"
#include "ostrel/documents/tordreutskriftform.h"
#include "ostrel/documents/tordreutskriftformrules.h"
#include "ostrel/documents/tprislappdlgform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

namespace {

// Drives the price-label dialog through its widgets against a real queue table, with captures in
// place of the printers so that the sent bytes can be compared. SetUp adds articles, templates and
// printer addresses; a test then fills the queue through the dialog or with Queued, prints with
// PrintType, and reads the table back with Queue. What was printed must have left the queue, and
// what was refused or not selected must still be there. One test goes through the packing-slip
// form instead, to show that it prints labels by the same stored printer settings.
class PrislappTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        // Articles 100001 and 100002 and group 11 must exist before this runs, as an update that
        // finds no row changes nothing and reports no error. Article 100001 gets attributes and a
        // 13-digit alias, while 100002 gets Va_Prislapp = 0 and becomes the article that is left
        // out when only marked ones are wanted.
        Sql(QStringLiteral(R"(
          insert into Produkt (P_Id, P_Navn) values ('TP1', 'Pute lin');
          update Vare set Va_P_ID = 'TP1', Va_Fritekst1 = '50x50' where Va_ID in ('100001', '100002');
          update Varegruppe set Vg_Varenavn = 'Puter' where Vg_ID = 11;
          insert into Attributt (A_Id, A_Navn) values (9901, 'Farge'), (9902, 'Str');
          insert into AttributtGruppe (Agr_ID, Agr_Navn) values (9901, 'Puter');
          insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type) values (9901, 9901, 0), (9901, 9902, 1);
          insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn) values (990101, 9901, 'Grå'), (990201, 9902, 'M');
          insert into AttributtverdiSpraak (Avs_Av_ID, Avs_Spr_Id, Avs_Navn) values (990101, 'EN', 'Grey');
          insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values (990001, '100001', 990101), (990002, '100001', 990201);
          insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('7012345678908', '100001', 'EAN13');
          update Vare set Va_Prislapp = 0 where Va_ID = '100002';)"));
        // Writes 01.DMP with "MAL01" and 02.DMP with "MAL02", so the start of a captured job tells
        // which template was sent. The file is closed when templ goes out of scope in each round,
        // which puts the content on disk before a dialog reads it. Type 03 has no template here.
        for (const char* type : {"01", "02"}) {
            QFile templ(FDmp.filePath(QStringLiteral("%1.DMP").arg(QLatin1String(type))));
            ASSERT_TRUE(templ.open(QIODevice::WriteOnly));
            templ.write("MAL" + QByteArray(type) + "\r\n");
        }
        // Printer names are tied to the captures' addresses here, so what is sent to COM1 ends in
        // FPort and what is sent to the standard printer, named Disk, ends in FStd.
        Module()->OstrelRegistry().setValue(QStringLiteral("Etikettskrivere/Skrivere/COM1"), FPort.Address());
        Module()->OstrelRegistry().setValue(QStringLiteral("Etikettskrivere/Skrivere/Disk"), FStd.Address());
        Module()->OstrelRegistry().setValue(QStringLiteral("Etikettskrivere/Standardskriver"), QStringLiteral("Disk"));
    }
    std::unique_ptr<TPrislappDlgForm> Dialog()
    {
        auto d = std::unique_ptr<TPrislappDlgForm>(CreateForm<TPrislappDlgForm>());
        // The number fields are looked up when the user leaves them.
        d->show();
        // Qt gives keyboard focus to widgets of the active window, so without this a field would
        // not notice being left and its number would not be looked up.
        QApplication::setActiveWindow(d.get());
        return d;
    }
    // Gives the queue as one text in the order of Pp_ID, a row reading
    // article/customer/type/number/count/before-price, such as 100001/0/02/-/3/12.50. concat_ws
    // leaves out nulls, so a missing number is turned into "-" to keep the later parts in place.
    // With no rows string_agg gives null, which becomes an empty string.
    QString Queue()
    {
        return Value(QStringLiteral("select string_agg(concat_ws('/', Pp_Va_Id, Pp_Ku_Id, Pp_Type, coalesce(Pp_Or_Fakturanummer::text, '-'), "
                                    "Pp_Antall, Pp_FoerPris::numeric(10, 2)), ' ' order by Pp_ID) from Prislapp"))
            .toString();
    }
    // Puts a row straight into the table, past the dialog's own checks. Customer and before-price
    // are not given, and such rows read back as 0 and 0.00.
    void Queued(const char* va, const char* type, int count)
    {
        Sql(QStringLiteral("insert into Prislapp (Pp_Va_Id, Pp_Type, Pp_Antall) values (:V, :T, :N)"),
            {{QStringLiteral("V"), QString::fromLatin1(va)}, {QStringLiteral("T"), QString::fromLatin1(type)}, {QStringLiteral("N"), count}});
    }
    // Prints what the queue holds of one type, in price category 1. The printer is chosen before
    // its port and folder, because the dialog keeps those per printer. A printer of -1 leaves no
    // row selected, which is how the refusal is tested.
    void PrintType(TPrislappDlgForm& d, const char* type, int printer)
    {
        d.pcPrislapp->setCurrentIndex(1);
        d.rbUtvalgType->click();
        d.cbUtvalgType->setCurrentText(QString::fromLatin1(type));
        d.SetPriskategori(1);
        d.lbSkriver->setCurrentRow(printer);
        d.cbComPort->setCurrentText(QStringLiteral("COM1"));
        d.edDmpSti->setText(FDmp.path()); // without the closing "/"
        d.btnPrint->click();
    }

    // The templates and the data file share this folder. It is new for each test and removed with
    // the fixture, so a DATA.TXT found in it was made by the test itself.
    QTemporaryDir FDmp;
    TLabelPrinterCapture FPort, FStd;
};

TEST_F(PrislappTest, LabelsAreQueuedFromAnInvoiceAnOrderAndAnArticle)
{
    // The order has two of article 100001 and one of 100002 for customer 10002, as the queue shows
    // once the tick for marked articles is removed.
    AddOrder(900401, 4);
    Sql(QStringLiteral("update Ordre set Or_Fakturanummer = 77001 where Or_ID = 900401"));
    auto d = Dialog();
    d->cbType->setCurrentText(QStringLiteral("02"));
    Type(d->FakturanummerEdit, QStringLiteral("77001"));
    d->BestillButton->click();
    // Only the article marked for price labels; the field is emptied for the next number.
    EXPECT_EQ(Queue(), QStringLiteral("100001/10002/02/77001/2/0.00"));
    EXPECT_TRUE(d->FakturanummerEdit->text().isEmpty());

    // From here unmarked articles count too, so the order gives two rows where the invoice gave
    // one. The order number 900401 lands in the same column as the invoice number did.
    d->cbKunMerket->setChecked(false);
    d->rbOrdrenummer->click();
    Type(d->OrdrenummerEdit, QStringLiteral("900401"));
    d->BestillButton->click();
    EXPECT_EQ(Queue(), QStringLiteral("100001/10002/02/77001/2/0.00 100001/10002/02/900401/2/0.00 100002/10002/02/900401/1/0.00"));

    d->rbVarenummer->click();
    Type(d->VarenummerEdit, QStringLiteral("100001"));
    EXPECT_EQ(d->lblVarenavn->text(), QStringLiteral("Pute lin grå"));
    // A count of zero is refused with a message. The queue check after the next, accepted try
    // would not reveal a stray row from this one by itself, so the message is what is tested here.
    d->AntallEdit->setText(QStringLiteral("0"));
    d->BestillButton->click();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Du må taste inn det antall prislapper du ønsker."));
    Type(d->VarenummerEdit, QStringLiteral("100001"));
    d->AntallEdit->setText(QStringLiteral("3"));
    // Typed with a decimal comma and stored as 12.50. A label ordered by article has no customer
    // or invoice, hence the 0 and the "-" in its row.
    d->FoerPrisEdit->setText(QStringLiteral("12,5"));
    d->BestillButton->click();
    EXPECT_TRUE(Queue().endsWith(QStringLiteral(" 100001/0/02/-/3/12.50"))) << Queue().toStdString();
    // The count goes back to 1 after queuing, so a large number is not carried over to the next
    // article.
    EXPECT_EQ(d->AntallEdit->text(), QStringLiteral("1"));

    // Numbers that find nothing queue nothing: an unknown invoice, and a customer's orders
    // while no warehouse is chosen.
    const QString before = Queue();
    const struct {
        QRadioButton* choice;
        QLineEdit* field;
        const char* number;
    } refused[] = {{d->rbFakturanummer, d->FakturanummerEdit, "99999999"}, {d->rbKundenummer, d->KundenummerEdit, "10002"}};
    // Needed for the customer row: 10002 is a real customer, as the rows above show, so it is the
    // lack of a warehouse that has it refused. The unknown invoice is refused regardless.
    d->FraLager = -1;
    for (const auto& r : refused) {
        (*Boxes)->Shown.clear();
        r.choice->setChecked(true);
        r.field->setText(QString::fromLatin1(r.number));
        d->BestillButton->click();
        EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Du må først velge et gyldig vare-, ordre-, kunde- eller fakturanummer.")});
    }
    EXPECT_EQ(Queue(), before);
}

TEST_F(PrislappTest, ATypeIsPrintedThroughTheSerialPortAndLeavesTheQueue)
{
    // The count comes out as Q0007 in the label, four digits with zeros in front. The row of type
    // 01 further down is there to prove that printing type 02 leaves other types alone.
    Queued("100001", "02", 7);
    // No product, colour or size: a label all the same, with those fields empty.
    Sql(QStringLiteral("update Vare set Va_P_ID = null where Va_ID = '100002'"));
    Queued("100002", "02", 1);
    Queued("100001", "01", 1);
    auto d = Dialog();
    PrintType(*d, "02", psMetoMN4);

    // The closing slash is added to the field when printing. The message takes the detail of the
    // last box, if there was one, since a failed print would show its reason there.
    EXPECT_EQ(d->edDmpSti->text(), FDmp.path() + u'/') << ((*Boxes)->Shown.isEmpty() ? std::string() : (*Boxes)->Shown.last().detail.toStdString());
    QFile data(FDmp.filePath(QStringLiteral("DATA.TXT")));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray written = data.readAll();
    // One block per queue row, from ~L to E and an empty line, with the number of copies in the Q
    // line. The text is in a single-byte encoding: å is the one byte E5, where UTF-8 would have
    // two. The price is the end of its line, 399,00 with a decimal comma.
    EXPECT_EQ(written, QByteArray("~L\r\nD11\r\nQ0007\r\n1912A0600880008Pute lin gr\xe5\r\n1911A060078000850x50\r\n"
                                  "1a0002900460008100001\r\n1911A1400020025Kr:\r\n141100000050062399,00\r\n"
                                  "1911A1000290008100001\r\nE\r\n\r\n"
                                  "~L\r\nD11\r\nQ0001\r\n1912A0600880008Pute lin bl\xe5\r\n1911A060078000850x50\r\n"
                                  "1a0002900460008100002\r\n1911A1400020025Kr:\r\n141100000050062399,00\r\n"
                                  "1911A1000290008100002\r\nE\r\n\r\n"));
    // The type's template goes to the port before the labels.
    EXPECT_EQ(FPort.Jobs(1).value(0), QByteArray("MAL02\r\n") + written);
    // The two rows of type 02 are gone and the one of type 01 remains.
    EXPECT_EQ(Queue(), QStringLiteral("100001/0/01/-/1/0.00"));
    EXPECT_EQ(d->ModalResult(), TModalResult::mrOk);

    // Nothing left of the type: nothing is written or removed.
    auto again = Dialog();
    // A new dialog is used because the first one has closed with mrOk. With no rows of the type
    // left, the user gets a message and the row of type 01 is not touched.
    PrintType(*again, "02", psMetoMN4);
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Det er ingen prislapper å skrive ut."));
    EXPECT_EQ(Queue(), QStringLiteral("100001/0/01/-/1/0.00"));
}

TEST_F(PrislappTest, TheStandardPrinterTakesRawCommandsAndNoPrinterKeepsTheQueue)
{
    Queued("100001", "03", 2);
    auto d = Dialog();
    // With no printer selected the print must stop before the queue is emptied, or the labels
    // would be lost without having been printed. The same dialog is then used again and prints.
    PrintType(*d, "03", -1);
    EXPECT_TRUE((*Boxes)->Texts().join(u'\n').contains(QStringLiteral("Du må velge en skriver først"))) << (*Boxes)->Texts().join(u'\n').toStdString();
    EXPECT_EQ(Queue(), QStringLiteral("100001/0/03/-/2/0.00"));

    // The six-character number has its EAN-13 alias as the barcode.
    PrintType(*d, "03", psStdWinPrinter);
    // The commands differ from the serial printer's: the block starts with the byte 02 and an L
    // instead of ~L, and no template goes in front. The barcode line ends in 7012345678908, the
    // alias, while the readable number below it is still 100001.
    EXPECT_EQ(FStd.Jobs(1).value(0), QByteArray("\x02L\r\nD11\r\nQ0002\r\n1911A0600880008Pute lin gr\xe5\r\n1911A060078001250x50\r\n"
                                                "1f22029004600317012345678908\r\n1911A1400020025Kr:\r\n141100000050062399,00\r\n"
                                                "1911A1000290043100001\r\nE\r\n"));
    EXPECT_TRUE(Queue().isEmpty());
    // No data file is made for it.
    EXPECT_FALSE(QFile::exists(FDmp.filePath(QStringLiteral("DATA.TXT"))));
}

TEST_F(PrislappTest, ThePrinterAndItsLineAreKeptPerPrinterForTheUser)
{
    {
        // Not made with Dialog(), since that shows the form at once and here ShowModal has to do
        // it. The block ends the first form's life before the second is made, so what the second
        // shows can come only from stored values.
        auto d = std::unique_ptr<TPrislappDlgForm>(CreateForm<TPrislappDlgForm>());
        // Has to be set up before ShowModal, which does not return until the dialog is closed. The
        // click on btnFerdig at the end is what lets the test go on.
        WhenModal([&](QWidget*) {
            d->lbSkriver->setCurrentRow(psIntermec);
            d->cbComPort->setCurrentText(QStringLiteral("COM3"));
            d->cbHastighet->setCurrentText(QStringLiteral("19200"));
            d->edDmpSti->setText(FDmp.path());
            d->cbBrukVareAlias->setChecked(true);
            d->SetPriskategori(2);
            d->btnFerdig->click();
        });
        EXPECT_EQ(d->ShowModal(), TModalResult::mrOk);
    }
    auto d = Dialog();
    EXPECT_EQ(d->lbSkriver->currentRow(), int(psIntermec));
    EXPECT_EQ(d->cbComPort->currentText(), QStringLiteral("COM3"));
    EXPECT_EQ(d->cbHastighet->currentText(), QStringLiteral("19200"));
    // The folder comes back without a closing slash, as it was typed. The slash is added by
    // printing, not by saving.
    EXPECT_EQ(d->edDmpSti->text(), FDmp.path());
    EXPECT_TRUE(d->cbBrukVareAlias->isChecked());
    EXPECT_FALSE(d->lblVareAliasInfo->isHidden()); // the grey note comes with the tick
    EXPECT_EQ(d->lcPriskategori->currentData().toInt(), 2);
    // Another printer has its own line.
    EXPECT_EQ(Module()->OstrelRegistry().value(QStringLiteral("Meto/MetoMN4/ComPort")).toString(), QString());
}

TEST_F(PrislappTest, PackingSlipsPrintThePriceLabelsOfTheirOrders)
{
    // The packing slip needs a layout to print from, in addition to the label settings below.
    AddForm(QStringLiteral("OPS"), kLayout);
    AddOrder(900411, 4);
    // Category 2 is what separates this price from the other tests': the label must show 199,00
    // here, where category 1 gives 399,00.
    Sql(QStringLiteral("update Innstillinger set In_VeilPris_Pi_Id = 2"));
    RefreshSettings();
    QSettings& reg = Module()->OstrelRegistry();
    // These are the keys where the price-label dialog keeps its choice of printer, port and
    // folder. That dialog is not opened in this test, so the packing-slip form has to find the
    // printer through them.
    reg.setValue(QStringLiteral("Meto/ValgtSkriver"), int(psMetoMN4));
    reg.setValue(QStringLiteral("Meto/MetoMN4/ComPort"), QStringLiteral("COM1"));
    reg.setValue(QStringLiteral("Meto/MetoMN4/DMP sti"), FDmp.path());

    auto d = std::unique_ptr<TOrdreUtskriftForm>(CreateForm<TOrdreUtskriftForm>());
    d->Execute(nullptr, false);
    d->cbPrint->click();
    d->SetJobIndex(jobPakkseddel);
    d->cbSkrivPrislapper->setChecked(true);
    d->rbPakkseddelOrdrenr->click();
    // The same number in both fields makes a range of one order.
    Type(d->psOrdrenummerEdit, QStringLiteral("900411"));
    Type(d->psOrdrenummerTilEdit, QStringLiteral("900411"));
    d->Button1->click();

    // The marked article's delivered two, at the recommended price category's 199.
    const QByteArray job = FPort.Jobs(1).value(0);
    // The job opens with the template of type 01, and Q0002 is the quantity of the marked article.
    EXPECT_TRUE(job.startsWith("MAL01\r\n~L\r\nD11\r\nQ0002\r\n")) << job.toStdString();
    EXPECT_TRUE(job.contains("141100000050062199,00\r\n")) << job.toStdString();
    // A single ~L means a single label block, so the order's other article, which is not marked
    // for labels, was left out.
    EXPECT_EQ(job.count("~L\r\n"), 1);
    EXPECT_TRUE(Queue().isEmpty()) << Queue().toStdString();
    EXPECT_EQ(Value(QStringLiteral("select Or_Status from Ordre where Or_ID = 900411")).toInt(), 6);
}

// The label printers are named as a Linux desktop knows them: the last is the system's default
// printer.
TEST_F(PrislappTest, ThePrinterListNamesTheSystemsDefaultPrinter)
{
    auto d = Dialog();
    // Row numbers are used as printer values throughout, so the list must have a row for each
    // value up to psStdWinPrinter. As an ASSERT it also protects the next check, where item()
    // would give null for a row that does not exist.
    ASSERT_EQ(d->lbSkriver->count(), int(psStdWinPrinter) + 1);
    EXPECT_EQ(d->lbSkriver->item(psStdWinPrinter)->text(), QStringLiteral("Systemets standardskriver"));
    for (int i = 0; i < d->lbSkriver->count(); ++i)
        EXPECT_FALSE(d->lbSkriver->item(i)->text().contains(QLatin1String("Windows"))) << i;
}

} // namespace
