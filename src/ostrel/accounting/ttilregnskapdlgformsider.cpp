// The transfer dialog's pages: "Overføring" with the format and the options of each
// accounting system, "Konto oppsett" with the accounts, the VAT codes and the voucher and
// posting types, and "Verktøy" with the VAT correction of an invoice.
#include "ttilregnskapdlgform.h"

#include "ttilregnskapdlgformrules.h"

#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace ostrel::accounting::tilregnskapdlg;

namespace {

// Gives the widget its object name and hands back the same pointer with its own type, so creation,
// naming and assignment fit in one expression. Options and KontoOppsett refer to widgets by these
// names, which makes them more than labels for debugging.
template <typename T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The parent is given at creation, which settles both ownership and where the box is drawn; the
// caller still has to add it to a layout.
QCheckBox* Box(QWidget* parent, const char* name, const QString& caption)
{
    return Named(new QCheckBox(caption, parent), name);
}

} // namespace

// Creates the widgets and gives them their starting state, but connects no signals and reads no
// stored values. The member pointers are set along the way, so code that uses them must run after
// this.
void TTilRegnskapDlgForm::BuildPages()
{
    auto* layout = new QVBoxLayout(this);
    // The tab widget comes first because the pages are created as its children. The order of the
    // addTab calls below decides the tab indexes: 0 for the transfer, 1 for the accounts and 2 for
    // the tools.
    pcMain = Named(new QTabWidget(this), "pcMain");
    layout->addWidget(pcMain);
    auto* overforing = Named(new QWidget(pcMain), "tsOverforing");
    BuildTransferPage(overforing);
    pcMain->addTab(overforing, QStringLiteral("Overføring"));
    auto* konto = Named(new QWidget(pcMain), "tsKontoOppsett");
    BuildAccountPage(konto);
    pcMain->addTab(konto, QStringLiteral("Konto oppsett"));
    auto* verktoy = Named(new QWidget(pcMain), "tsVerktoy");
    auto* vl = new QFormLayout(verktoy);
    // The edit has no validator, so it can hold any text; TypedInvoiceNumber is the function that
    // turns such text into a number or nothing.
    edFakturanummer = Named(new QLineEdit(verktoy), "edFakturanummer");
    btnFixMva = Named(new QPushButton(QStringLiteral("Korriger MVA"), verktoy), "btnFixMva");
    vl->addRow(QStringLiteral("Korriger MVA på fakturanr:"), edFakturanummer);
    vl->addRow(QString(), btnFixMva);
    pcMain->addTab(verktoy, QStringLiteral("Verktøy"));
    auto* buttons = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right edge.
    buttons->addStretch();
    OKBtn = Named(new QPushButton(QStringLiteral("&Eksportèr"), this), "OKBtn");
    // In a dialog, Enter presses the default button, so Enter in an edit starts the export.
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("&Avbryt"), this), "CancelBtn");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    // The buttons lie in the dialog's own layout below the tabs, so they stay in view whichever
    // page is open.
    layout->addLayout(buttons);

}

// Lays the page out in a grid of two columns: the format on top, customers beside invoices, common
// options beside payments, then the four groups for single accounting systems, and the explanation
// and progress bar across the bottom. The groups of the different systems are built together
// whatever the format, so showing those that fit the choice is a separate step.
void TTilRegnskapDlgForm::BuildTransferPage(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    auto* format = new QHBoxLayout;
    FilformatComboBox = Named(new QComboBox(page), "FilformatComboBox");
    // The position in the list is the format number: Mamut is 2, Visma Business 3, and so on to
    // XLEDGER at 7, the same numbers that EksportFor names in its message. Inserting or moving an
    // entry would shift the formats after it. Adding items to an empty combo box also selects the
    // first one.
    FilformatComboBox->addItems({QStringLiteral("ErgoSoft"), QStringLiteral("Micro 80"), QStringLiteral("Mamut"),
                                 QStringLiteral("Visma Business"), QStringLiteral("Vismal GLOBAL (Krever DCOM)"),
                                 QStringLiteral("DI-Regnskap"), QStringLiteral("Uni Micro"), QStringLiteral("XLEDGER")});
    format->addWidget(new QLabel(QStringLiteral("Filformat (metode):"), page));
    format->addWidget(FilformatComboBox);
    grid->addLayout(format, 0, 0, 1, 2);

    // Radio buttons with the same parent exclude one another, so the three customer choices must
    // be children of this box. The check box for mail-order customers is independent of them.
    GroupBox2 = Named(new QGroupBox(QStringLiteral("Hvilke kunder skal med:"), page), "GroupBox2");
    auto* kl = new QVBoxLayout(GroupBox2);
    NyeKunder = Named(new QRadioButton(QStringLiteral("&Nye og endrede kunder"), GroupBox2), "NyeKunder");
    AlleKunder = Named(new QRadioButton(QStringLiteral("&Alle kunder"), GroupBox2), "AlleKunder");
    IngenKunder = Named(new QRadioButton(QStringLiteral("&Ingen kunder"), GroupBox2), "IngenKunder");
    NyeKunder->setChecked(true);
    cbPostordreKunder = Box(GroupBox2, "cbPostordreKunder", QStringLiteral("Ta med postordre kunder"));
    EksporterKundeLabel = Named(new QLabel(QStringLiteral("Eksporterer:"), GroupBox2), "EksporterKundeLabel");
    EksportererKunde2Label = Named(new QLabel(QStringLiteral("<ingen>"), GroupBox2), "EksportererKunde2Label");
    // The two labels are for showing the customer being exported, so they start hidden while no
    // transfer runs.
    EksporterKundeLabel->hide();
    EksportererKunde2Label->hide();
    // The element type is spelled out because the pointers have different types, and a plain
    // braced list could not deduce a common one. The order in the list is the order on the page.
    for (QWidget* w : std::initializer_list<QWidget*>{NyeKunder, AlleKunder, IngenKunder, cbPostordreKunder,
                                                       EksporterKundeLabel, EksportererKunde2Label})
        kl->addWidget(w);
    grid->addWidget(GroupBox2, 1, 0);

    GroupBox3 = Named(new QGroupBox(QStringLiteral("Hvilke fakturaer skal med:"), page), "GroupBox3");
    auto* fl = new QGridLayout(GroupBox3);
    // This button and OverPaaNytt share GroupBox3 as parent and so exclude each other: either new
    // invoices up to a moment, or a repeat of chosen ones.
    RadioButton1 = Named(new QRadioButton(QStringLiteral("&Alle nye frem til:"), GroupBox3), "RadioButton1");
    RadioButton1->setChecked(true);
    // The limit is split over a date edit and a time edit, and the time shows seconds. Neither
    // gets a value here, so they stand at Qt's defaults until they are filled.
    TilDato = Named(new QDateEdit(GroupBox3), "TilDato");
    TilTid = Named(new QTimeEdit(GroupBox3), "TilTid");
    TilTid->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    OverPaaNytt = Named(new QRadioButton(QStringLiteral("Overføre på nytt"), GroupBox3), "OverPaaNytt");
    Panel1 = Named(new QWidget(GroupBox3), "Panel1");
    auto* pl = new QGridLayout(Panel1);
    // The two intervals have check boxes and not radio buttons, so the number range and the date
    // range can be ticked together or apart.
    cbOverPaaNyttFakturanrIntervall = Box(Panel1, "cbOverPaaNyttFakturanrIntervall", QStringLiteral("Fakturanr. intervall"));
    FraNr = Named(new QLineEdit(QStringLiteral("0"), Panel1), "FraNr");
    TilNr = Named(new QLineEdit(QStringLiteral("0"), Panel1), "TilNr");
    cbOverPaaNyttFakturadatoIntervall = Box(Panel1, "cbOverPaaNyttFakturadatoIntervall", QStringLiteral("Fakturadato intervall"));
    // Both ends start at today, which makes the date interval a single day until the user widens
    // it.
    edFakturaFraDato = Named(new QDateEdit(QDate::currentDate(), Panel1), "edFakturaFraDato");
    edFakturaTilDato = Named(new QDateEdit(QDate::currentDate(), Panel1), "edFakturaTilDato");
    pl->addWidget(cbOverPaaNyttFakturanrIntervall, 0, 0);
    pl->addWidget(FraNr, 0, 1);
    pl->addWidget(TilNr, 0, 2);
    pl->addWidget(cbOverPaaNyttFakturadatoIntervall, 1, 0);
    pl->addWidget(edFakturaFraDato, 1, 1);
    pl->addWidget(edFakturaTilDato, 1, 2);
    // Hidden to match RadioButton1 being ticked at the start. The panel holds the intervals for a
    // repeat, so it has to be shown when OverPaaNytt is chosen.
    Panel1->hide();
    fl->addWidget(RadioButton1, 0, 0);
    fl->addWidget(TilDato, 0, 1);
    fl->addWidget(TilTid, 0, 2);
    fl->addWidget(OverPaaNytt, 1, 0);
    fl->addWidget(Panel1, 2, 0, 1, 3);
    grid->addWidget(GroupBox3, 1, 1);

    auto* options = new QVBoxLayout;
    CbPosterPrVaregruppe = Box(page, "CbPosterPrVaregruppe", QStringLiteral("Poster pr. varegruppe"));
    cbReskontroPrPostordre = Box(page, "cbReskontroPrPostordre", QStringLiteral("Reskontro for hver postordre kunde"));
    cbUseVareforbruk = Box(page, "cbUseVareforbruk", QStringLiteral("Poster vareforbruk"));
    cbUseVareforbruk->setChecked(true);
    cbUseLeverandorfaktura = Box(page, "cbUseLeverandorfaktura", QStringLiteral("Poster leverdørfaktura"));
    cbOnlyOnePostingPerPaymentBatch = Box(page, "cbOnlyOnePostingPerPaymentBatch", QStringLiteral("Poster kun en sum til bank pr. bunt"));
    BrukDosTegnsett = Box(page, "BrukDosTegnsett", QStringLiteral("Bruk MS-DOS tegnsett (OEM)"));
    // Disabling stops the user's clicks but not setChecked, so a kept value can still be put into
    // the box and read from it.
    BrukDosTegnsett->setEnabled(false);
    cbFTP = Box(page, "cbFTP", QStringLiteral("Send filer med FTP"));
    // Left empty here. The servers are read with kFtpServere, which gives their ids and their
    // names in name order.
    lcbFtpServer = Named(new QComboBox(page), "lcbFtpServer");
    lcbFtpServer->setToolTip(QStringLiteral("FTP Server"));
    for (QWidget* w : std::initializer_list<QWidget*>{CbPosterPrVaregruppe, cbReskontroPrPostordre, cbUseVareforbruk,
                                                       cbUseLeverandorfaktura, cbOnlyOnePostingPerPaymentBatch,
                                                       BrukDosTegnsett, cbFTP, lcbFtpServer})
        options->addWidget(w);
    grid->addLayout(options, 2, 0);

    // Built like the invoice group, but with its own parent for the radio buttons, so the choice
    // for payments is independent of the one for invoices: new invoices can go together with
    // payment batches sent again.
    gbInnbetalinger = Named(new QGroupBox(QStringLiteral("Innbetalinger:"), page), "gbInnbetalinger");
    auto* il = new QGridLayout(gbInnbetalinger);
    rbNyeInnbetalinger = Named(new QRadioButton(QStringLiteral("Alle nye frem til"), gbInnbetalinger), "rbNyeInnbetalinger");
    rbNyeInnbetalinger->setChecked(true);
    TilDatoIB = Named(new QDateEdit(gbInnbetalinger), "TilDatoIB");
    TilTidIB = Named(new QTimeEdit(gbInnbetalinger), "TilTidIB");
    rbInnbetalingerPaaNytt = Named(new QRadioButton(QStringLiteral("Overføre på nytt"), gbInnbetalinger), "rbInnbetalingerPaaNytt");
    pnlInnbetalingerPaaNytt = Named(new QWidget(gbInnbetalinger), "pnlInnbetalingerPaaNytt");
    auto* bl = new QFormLayout(pnlInnbetalingerPaaNytt);
    FraBuntnr = Named(new QLineEdit(QStringLiteral("0"), pnlInnbetalingerPaaNytt), "FraBuntnr");
    TilBuntnr = Named(new QLineEdit(QStringLiteral("0"), pnlInnbetalingerPaaNytt), "TilBuntnr");
    bl->addRow(QStringLiteral("Fra buntnr:"), FraBuntnr);
    bl->addRow(QStringLiteral("Til buntnr:"), TilBuntnr);
    // Follows rbNyeInnbetalinger being ticked: the batch numbers belong to a repeat and stay out
    // of sight until that is chosen.
    pnlInnbetalingerPaaNytt->hide();
    il->addWidget(rbNyeInnbetalinger, 0, 0);
    il->addWidget(TilDatoIB, 0, 1);
    il->addWidget(TilTidIB, 0, 2);
    il->addWidget(rbInnbetalingerPaaNytt, 1, 0);
    il->addWidget(pnlInnbetalingerPaaNytt, 2, 0, 1, 3);
    grid->addWidget(gbInnbetalinger, 2, 1);

    gbVismaBusiness = Named(new QGroupBox(QStringLiteral("Visma Business"), page), "gbVismaBusiness");
    auto* vb = new QVBoxLayout(gbVismaBusiness);
    cbVBFilFormat = Named(new QComboBox(gbVismaBusiness), "cbVBFilFormat");
    // Format 1 is selected from the start, as the first item added to an empty combo box. The
    // positions run 0, 1, 2 in this order.
    cbVBFilFormat->addItems({QStringLiteral("Format 1"), QStringLiteral("Format 2"), QStringLiteral("PowerOffice")});
    cbVBIkkeTaMedVarekostnad = Box(gbVismaBusiness, "cbVBIkkeTaMedVarekostnad", QStringLiteral("Ikke postèr varekostnad"));
    cbVBKunderTilEgenFil = Box(gbVismaBusiness, "cbVBKunderTilEgenFil", QStringLiteral("Kunder til egen fil"));
    cbVBAvdNr = Box(gbVismaBusiness, "cbVBAvdNr", QStringLiteral("Legg til VB avd.nr.:"));
    edVBAvdNr = Named(new QLineEdit(gbVismaBusiness), "edVBAvdNr");
    // The department number belongs to cbVBAvdNr, which starts without a tick, so its edit starts
    // hidden. A hidden edit still holds its text.
    edVBAvdNr->hide();
    cbVBAlleEiereISammeFil = Box(gbVismaBusiness, "cbVBAlleEiereISammeFil", QStringLiteral("Alle eiere i samme fil"));
    cbVBBrukTilpassetRutine = Box(gbVismaBusiness, "cbVBBrukTilpassetRutine", QStringLiteral("Bruk tilpasset rutine"));
    for (QWidget* w : std::initializer_list<QWidget*>{cbVBFilFormat, cbVBIkkeTaMedVarekostnad, cbVBKunderTilEgenFil, cbVBAvdNr,
                                                       edVBAvdNr, cbVBAlleEiereISammeFil, cbVBBrukTilpassetRutine})
        vb->addWidget(w);
    grid->addWidget(gbVismaBusiness, 3, 0);

    gbVismaGlobal = Named(new QGroupBox(QStringLiteral("Visma Global"), page), "gbVismaGlobal");
    auto* vg = new QFormLayout(gbVismaGlobal);
    // The label is a member, unlike the captions given as plain text, so it can be shown or hidden
    // together with its edit.
    lblVismaKlient = Named(new QLabel(QStringLiteral("Klient:"), gbVismaGlobal), "lblVismaKlient");
    edVismaKlient = Named(new QLineEdit(gbVismaGlobal), "edVismaKlient");
    teBapi = Named(new QLineEdit(gbVismaGlobal), "teBapi");
    // The echo mode hides the characters on the screen, while text() still returns what was typed.
    // Options gives this edit no user key, so the value is not kept per user.
    teBapi->setEchoMode(QLineEdit::Password);
    cbVGEgenBuntForHverKundetype = Box(gbVismaGlobal, "cbVGEgenBuntForHverKundetype", QStringLiteral("Ny bunt for hver kundetype"));
    cbBrukAvdIReskontro = Box(gbVismaGlobal, "cbBrukAvdIReskontro", QStringLiteral("Bruk avdeling i reskontro"));
    vg->addRow(lblVismaKlient, edVismaKlient);
    vg->addRow(QStringLiteral("Bapi:"), teBapi);
    vg->addRow(cbVGEgenBuntForHverKundetype);
    vg->addRow(cbBrukAvdIReskontro);
    grid->addWidget(gbVismaGlobal, 3, 1);

    gbDISystemer = Named(new QGroupBox(QStringLiteral("DI-Regnskap"), page), "gbDISystemer");
    auto* di = new QFormLayout(gbDISystemer);
    // The starting text is the same "1" that Options has as default for this edit; change the two
    // together.
    teDIKundenrPrefix = Named(new QLineEdit(QStringLiteral("1"), gbDISystemer), "teDIKundenrPrefix");
    cbDIIkkeBrukAvdOgProsjekt = Box(gbDISystemer, "cbDIIkkeBrukAvdOgProsjekt", QStringLiteral("Ikke bruk avdeling og prosjekt"));
    cbDINyInnbetBuntPrMnd = Box(gbDISystemer, "cbDINyInnbetBuntPrMnd", QStringLiteral("Ny innbetalingsbunt pr. mnd."));
    di->addRow(QStringLiteral("Kundenr. prefix:"), teDIKundenrPrefix);
    di->addRow(cbDIIkkeBrukAvdOgProsjekt);
    di->addRow(cbDINyInnbetBuntPrMnd);
    grid->addWidget(gbDISystemer, 4, 0);

    gbXLedger = Named(new QGroupBox(QStringLiteral("XLedger"), page), "gbXLedger");
    auto* xl = new QVBoxLayout(gbXLedger);
    cbXLBrukTilpassetRutine = Box(gbXLedger, "cbXLBrukTilpassetRutine", QStringLiteral("Bruk tilpasset rutine"));
    cbXLIkkeOverforForetaksnr = Box(gbXLedger, "cbXLIkkeOverforForetaksnr", QStringLiteral("Ikke overfør foretaksnummer"));
    cbXLIkkeOverforTelefon = Box(gbXLedger, "cbXLIkkeOverforTelefon", QStringLiteral("Ikke overfør telefonnummer"));
    xl->addWidget(cbXLBrukTilpassetRutine);
    xl->addWidget(cbXLIkkeOverforForetaksnr);
    xl->addWidget(cbXLIkkeOverforTelefon);
    grid->addWidget(gbXLedger, 4, 1);

    GroupBox1 = Named(new QGroupBox(QStringLiteral("Forklaring:"), page), "GroupBox1");
    auto* gl = new QVBoxLayout(GroupBox1);
    gl->addWidget(new QLabel(QStringLiteral("Overfører alle nye fakturaer siden forrige eksport."), GroupBox1));
    grid->addWidget(GroupBox1, 5, 0, 1, 2);
    pbStatus = Named(new QProgressBar(page), "pbStatus");
    // The bar takes up no space until a transfer shows it. No range is set here, so it has Qt's 0
    // to 100 until someone sets another.
    pbStatus->hide();
    grid->addWidget(pbStatus, 6, 0, 1, 2);
}

// The account edits are created from KontoOppsett, so an entry added there appears without a
// change here, provided that its Column, if it has one, is among the headings below. KontoEdits
// and TypeEdits are filled on the way and are how other methods reach these edits.
void TTilRegnskapDlgForm::BuildAccountPage(QWidget* page)
{
    // The accounts under the captions they are known by: the sales accounts per customer kind
    // in a table, the other accounts in their groups; the VAT codes and the voucher and posting
    // types beside them.
    auto* layout = new QGridLayout(page);
    // Creates the edit of one account and registers it under its chart key. It shows the initial
    // account until a stored one replaces it. Adding the edit to a layout moves it from the page
    // to the group box that owns the layout.
    auto edit = [this, page](const TKontoOppsett& k) {
        auto* e = new QLineEdit(k.Initial, page);
        e->setObjectName(k.Edit);
        KontoEdits.insert(k.Key, e);
        return e;
    };
    auto* salg = Named(new QGroupBox(QStringLiteral("Salgskontoer:"), page), "gbSalgskontoer");
    auto* sl = new QGridLayout(salg);
    // Column texts are looked up in this list. A text that is not in it would give index -1 and so
    // grid column 0, on top of the line's caption.
    const QStringList columns{QStringLiteral("Internt"), QStringLiteral("Eksternt"), QStringLiteral("Franchise"),
                              QStringLiteral("Internett")};
    for (int c = 0; c < columns.size(); ++c)
        sl->addWidget(new QLabel(columns.at(c), salg), 0, c + 1);
    // Three aids for one pass over the accounts: rows remembers the captions already placed,
    // groups finds the layout of a box by its title, and others keeps the boxes in order of
    // creation, which a hash would not.
    QStringList rows;
    QHash<QString, QFormLayout*> groups;
    QList<QGroupBox*> others;
    for (const TKontoOppsett& k : KontoOppsett()) {
        if (!k.Column.isEmpty()) {
            if (!rows.contains(k.Row)) {
                rows << k.Row;
                sl->addWidget(new QLabel(k.Row, salg), int(rows.size()), 0);
            }
            sl->addWidget(edit(k), int(rows.indexOf(k.Row)) + 1, int(columns.indexOf(k.Column)) + 1);
            continue;
        }
        // A box is made when its group first turns up, and later accounts join it: bank opens the
        // box for bank and cash, and kontant becomes its second row.
        if (!groups.contains(k.Group)) {
            auto* box = new QGroupBox(k.Group, page);
            others << box;
            groups.insert(k.Group, new QFormLayout(box));
        }
        groups.value(k.Group)->addRow(k.Row, edit(k));
    }
    auto* note = new QLabel(QStringLiteral("(Standard salgskontoer blir benyttet for fakturalinjer som inneholder varer "
                                           "uten tilhørende salgskonto.)"),
                            salg);
    note->setWordWrap(true);
    sl->addWidget(note, int(rows.size()) + 1, 0, 1, int(columns.size()) + 1);
    layout->addWidget(salg, 0, 0);
    auto* right = new QVBoxLayout;
    for (QGroupBox* box : others)
        right->addWidget(box);
    // The stretch takes up the spare height, so the boxes stay together at the top. The column
    // spans two grid rows and so stands beside both the sales accounts and the VAT codes.
    right->addStretch();
    layout->addLayout(right, 0, 1, 2, 1);

    // The VAT codes' ids in the accounting system, on the data module's VAT codes.
    auto* moms = Named(new QGroupBox(QStringLiteral("Oversetting av momskoder:"), page), "gbMvakode");
    auto* ml = new QVBoxLayout(moms);
    // TGrid gets its name through its constructor, so Named is not used for it.
    grMvakode = new TGrid(moms, QStringLiteral("grMvakode"));
    viewMvakode = grMvakode->AddView(QStringLiteral("viewMvakode"));
    // Field, caption and whether the column can be edited. The export id is the one column open
    // for editing; the code and its rate are there to recognise the row.
    const std::tuple<const char*, const char*, bool> mva[] = {
        {"Mva_ID", "Mva kode", false}, {"Mva_Sats", "Mva Sats", false}, {"Mva_EksportID", "Eksport Mva ID", true}};
    for (const auto& [field, caption, editing] : mva) {
        // The column is named after its field, as in colMva_ID, so a changed field name changes
        // the column's name too.
        TGridColumn* c = viewMvakode->CreateColumn(QStringLiteral("col%1").arg(QLatin1String(field)), QLatin1String(field));
        c->SetCaption(QString::fromLatin1(caption));
        c->SetEditing(editing);
    }
    ml->addWidget(grMvakode);
    layout->addWidget(moms, 1, 0);

    // The voucher and posting types per kind of document.
    auto* typer = Named(new QGroupBox(page), "gbTyper");
    auto* tl = new QGridLayout(typer);
    tl->addWidget(new QLabel(QStringLiteral("Bilagsarter"), typer), 0, 1);
    tl->addWidget(new QLabel(QStringLiteral("Posteringstype"), typer), 0, 2);
    // The names must match those listed by the TypeEdits function in the rules, which kept values
    // are looked up by. The captions are read as UTF-8 below because one of them has an ø.
    const std::tuple<const char*, const char*, const char*> kinds[] = {
        {"Internfaktura", "teInternFakturaBilagsart", "teInternFakturaPosteringstype"},
        {"Eksternfaktura", "teEksternFakturaBilagsart", "teEksternFakturaPosteringstype"},
        {"Internettfaktura", "teInternettFakturaBilagsart", "teInternettFakturaPosteringstype"},
        {"Innbetalinger", "teInnbetalingerBilagsart", "teInnbetPosteringstype"},
        {"Leverandørfakturaer", "teLeverandorFakturaBilagsart", "teLeverandorFakturaPosteringstype"}};
    int row = 1;
    for (const auto& [caption, bilagsart, posteringstype] : kinds) {
        tl->addWidget(new QLabel(QString::fromUtf8(caption), typer), row, 0);
        int column = 1;
        for (const char* name : {bilagsart, posteringstype}) {
            auto* e = new QLineEdit(typer);
            e->setObjectName(QString::fromLatin1(name));
            // Inside the class this name is the member hash, which hides the rules' function of
            // the same name.
            TypeEdits.insert(e->objectName(), e);
            tl->addWidget(e, row, column++);
        }
        ++row;
    }
    // The index equals the number of boxes already in the column, so the types go after them but
    // before the stretch. With three boxes at 0 to 2 they take place 3. Appending would put them
    // below the stretch, at the bottom of the page.
    right->insertWidget(int(others.size()), typer);
}
