/*
 * Builds and runs a dialog with three tabs: one orders price labels into a queue, one prints a
 * selection from that queue, and one holds the port and template folder for the label printers.
 * The constructor only creates widgets; FormCreate then binds the price categories, connects the
 * handlers and loads the stored settings. Ordering gathers the fields into a TPrislappBestilling,
 * which TPrislappKo checks and stores. Printing fetches rows from TPrislappKo, gives them
 * barcodes, sends the bytes to the printer and deletes the selection from the queue last, so a
 * failed print keeps it. Settings are written back when the dialog is hidden.
 */
#include "tprislappdlgform.h"

#include "dxprint.h"
#include "ordreutskriftwidgets.h"
#include "prislappko.h"
#include "prislapprules.h"

#include "core/datamodul.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/windowsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::documents;

namespace {
// Prefix of the dialog's settings keys. Values common to all printers lie directly below it, as in
// "Meto/ValgtSkriver"; the line settings lie one level deeper, under the key of their printer.
const QString kMeto = QStringLiteral("Meto/");

// Makes a captioned field and hands the new edit back through the reference parameter, so the
// form's member is set by the call. The buddy lets the caption's ampersand shortcut move focus to
// the edit. Qt's parent chain owns the widgets, so nobody deletes them by hand.
QWidget* Panel(QWidget* owner, const char* name, const QString& caption, QLineEdit*& edit, const char* editName)
{
    auto* p = Named(new QWidget(owner), name);
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, p);
    edit = Named(new QLineEdit(p), editName);
    label->setBuddy(edit);
    l->addWidget(label);
    l->addWidget(edit);
    return p;
}
} // namespace

// No signal is connected to a handler of the form here and no setting is read, so the form is not
// usable until FormCreate has run.
TPrislappDlgForm::TPrislappDlgForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("PrislappDlgForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Prislapper"));
    auto* layout = new QVBoxLayout(this);
    pcPrislapp = Named(new QTabWidget(this), "pcPrislapp");
    layout->addWidget(pcPrislapp);

    // Ordering.
    auto* order = Named(new QWidget(pcPrislapp), "tsBestille");
    {
        auto* v = new QVBoxLayout(order);
        auto* group = Named(new QGroupBox(QStringLiteral("Bestillingsparameter:"), order), "gbBestilling");
        auto* g = new QHBoxLayout(group);
        // The four buttons share the group box as parent, which makes Qt keep them mutually
        // exclusive. The hidden one takes part too: checking it from code unchecks the visible
        // ones.
        rbFakturanummer = Named(new QRadioButton(QStringLiteral("&Fakturanummer"), group), "rbFakturanummer");
        rbVarenummer = Named(new QRadioButton(QStringLiteral("&Varenummer"), group), "rbVarenummer");
        rbOrdrenummer = Named(new QRadioButton(QStringLiteral("&Ordrenummer"), group), "rbOrdrenummer");
        rbKundenummer = Named(new QRadioButton(QStringLiteral("&Kundenummer"), group), "rbKundenummer");
        rbKundenummer->hide(); // chosen only by the packing-slip job
        for (QRadioButton* rb : {rbFakturanummer, rbVarenummer, rbOrdrenummer, rbKundenummer})
            g->addWidget(rb);
        v->addWidget(group);
        pnlFakturanummer = Panel(order, "pnlFakturanummer", QStringLiteral("F&akturanummer:"), FakturanummerEdit, "FakturanummerEdit");
        pnlOrdrenummer = Panel(order, "pnlOrdrenummer", QStringLiteral("&Ordrenummer:"), OrdrenummerEdit, "OrdrenummerEdit");
        pnlKundenummer = Panel(order, "pnlKundenummer", QStringLiteral("&Kundenummer:"), KundenummerEdit, "KundenummerEdit");
        pnlVarenummer = Named(new QWidget(order), "pnlVarenummer");
        {
            auto* f = new QFormLayout(pnlVarenummer);
            VarenummerEdit = Named(new QLineEdit(pnlVarenummer), "VarenummerEdit");
            lblVarenavn = Named(new QLabel(pnlVarenummer), "lblVarenavn");
            AntallEdit = Named(new QLineEdit(QStringLiteral("1"), pnlVarenummer), "AntallEdit");
            // Up to six digits, so signs and letters cannot be typed. An empty field and 0 still
            // pass here and are turned down in BestillButtonClick.
            AntallEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), AntallEdit));
            FoerPrisEdit = Named(new QLineEdit(pnlVarenummer), "FoerPrisEdit");
            // Optional digits, at most one separator and at most two decimals: "129,50" can be
            // typed, "129,505" cannot. Empty passes as well and means that no earlier price is
            // given.
            FoerPrisEdit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[.|,]{0,1}[0-9]{0,2}")), FoerPrisEdit));
            f->addRow(QStringLiteral("V&arenummer:"), VarenummerEdit);
            f->addRow(QString(), lblVarenavn);
            f->addRow(QStringLiteral("A&ntall:"), AntallEdit);
            f->addRow(QStringLiteral("F&ør pris:"), FoerPrisEdit);
        }
        for (QWidget* p : {pnlFakturanummer, pnlOrdrenummer, pnlKundenummer, pnlVarenummer})
            v->addWidget(p);
        auto* type = new QHBoxLayout;
        type->addWidget(new QLabel(QStringLiteral("Type:"), order));
        cbType = Named(new QComboBox(order), "cbType");
        cbType->addItems(PrislappTyper());
        type->addWidget(cbType);
        v->addLayout(type);
        cbKunMerket = Named(new QCheckBox(QStringLiteral("Kun varer merket med prislapp"), order), "cbKunMerket");
        cbKunMerket->setChecked(true);
        v->addWidget(cbKunMerket);
        BestillButton = Named(new QPushButton(QStringLiteral("&Bestill"), order), "BestillButton");
        v->addWidget(BestillButton);
        v->addStretch();
    }
    pcPrislapp->addTab(order, QStringLiteral("Bestille prislapper"));

    // Printing.
    auto* print = Named(new QWidget(pcPrislapp), "tsSkriveUt");
    {
        auto* v = new QVBoxLayout(print);
        auto* group = Named(new QGroupBox(QStringLiteral("Utvalg:"), print), "gbUtvalg");
        auto* g = new QGridLayout(group);
        rbUtvalgKunde = Named(new QRadioButton(QStringLiteral("&Kundenummer"), group), "rbUtvalgKunde");
        rbUtvalgNummer = Named(new QRadioButton(QStringLiteral("&Faktura/Ordre/Bestilling nr."), group), "rbUtvalgNummer");
        rbUtvalgType = Named(new QRadioButton(QStringLiteral("Alle med valgt type"), group), "rbUtvalgType");
        UtvalgKundeEdit = Named(new QLineEdit(group), "UtvalgKundeEdit");
        UtvalgNummerEdit = Named(new QLineEdit(group), "UtvalgNummerEdit");
        cbUtvalgType = Named(new QComboBox(group), "cbUtvalgType");
        cbUtvalgType->addItems(PrislappTyper());
        g->addWidget(rbUtvalgKunde, 0, 0);
        g->addWidget(Caption(QStringLiteral("K&undenummer:"), UtvalgKundeEdit), 0, 1);
        g->addWidget(UtvalgKundeEdit, 0, 2);
        g->addWidget(rbUtvalgNummer, 1, 0);
        g->addWidget(Caption(QStringLiteral("F&akturanummer:"), UtvalgNummerEdit), 1, 1);
        g->addWidget(UtvalgNummerEdit, 1, 2);
        g->addWidget(rbUtvalgType, 2, 0);
        g->addWidget(Caption(QStringLiteral("&Prislapp type:"), cbUtvalgType), 2, 1);
        g->addWidget(cbUtvalgType, 2, 2);
        v->addWidget(group);
        cbBrukVareAlias = Named(new QCheckBox(QStringLiteral("Bruk varealias som strekkode"), print), "cbBrukVareAlias");
        lblVareAliasInfo = Named(new QLabel(QStringLiteral("Må være EAN13. Registreres i varearkiv under knappen 'Flere' som EAN13."), print),
                                 "lblVareAliasInfo");
        lblVareAliasInfo->setStyleSheet(QStringLiteral("color: grey"));
        v->addWidget(cbBrukVareAlias);
        v->addWidget(lblVareAliasInfo);
        v->addWidget(new QLabel(QStringLiteral("Velg èn priskategori:"), print));
        lcPriskategori = Named(new QComboBox(print), "lcPriskategori");
        v->addWidget(lcPriskategori);
        v->addWidget(new QLabel(QStringLiteral("Velg en skriver:"), print));
        lbSkriver = Named(new QListWidget(print), "lbSkriver");
        // The row number doubles as the printer number: it is compared with psMetoGammel and
        // psStdWinPrinter, passed to PrislappData and used as index into PrislappSkriverNokler().
        // Names, keys and constants must therefore keep the same order, and the list must not be
        // sorted.
        lbSkriver->addItems(PrislappSkriverNavn());
        v->addWidget(lbSkriver);
        btnPrint = Named(new QPushButton(QStringLiteral("&Skriv ut"), print), "btnPrint");
        v->addWidget(btnPrint);
    }
    pcPrislapp->addTab(print, QStringLiteral("Skrive ut prislapper"));

    // The serial line and the template folder.
    auto* serial = Named(new QWidget(pcPrislapp), "tsInnstillinger");
    {
        auto* f = new QFormLayout(serial);
        cbComPort = Named(new QComboBox(serial), "cbComPort");
        // Editable, so a port that is not in the list can be typed; printing uses the text as it
        // stands, trimmed.
        cbComPort->setEditable(true);
        cbComPort->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
                             QStringLiteral("COM5"), QStringLiteral("COM6")});
        cbHastighet = Named(new QComboBox(serial), "cbHastighet");
        cbHastighet->setEditable(true);
        for (const char* s : {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "57600", "115200"})
            cbHastighet->addItem(QString::fromLatin1(s));
        edDatalengde = Named(new QSpinBox(serial), "edDatalengde");
        // The range also guards what is loaded: a stored 9 becomes 8, and text that is no number
        // reads as 0 and becomes 5.
        edDatalengde->setRange(5, 8);
        edStoplengde = Named(new QSpinBox(serial), "edStoplengde");
        edStoplengde->setRange(1, 2);
        cbXonXoff = Named(new QCheckBox(QStringLiteral("Bruk XON/XOFF"), serial), "cbXonXoff");
        edParitet = Named(new QLineEdit(serial), "edParitet");
        edDmpSti = Named(new QLineEdit(serial), "edDmpSti");
        edDmpSti->setToolTip(QStringLiteral("Angi katalogen hvor DMP (malfilene) ligger"));
        btnDmpSti = Named(new QPushButton(QStringLiteral("..."), serial), "btnDmpSti");
        auto* dmp = new QHBoxLayout;
        dmp->addWidget(edDmpSti);
        dmp->addWidget(btnDmpSti);
        f->addRow(QStringLiteral("Com port:"), cbComPort);
        f->addRow(QStringLiteral("Hastighet:"), cbHastighet);
        f->addRow(QStringLiteral("Data lengde:"), edDatalengde);
        f->addRow(QStringLiteral("Stop lengde:"), edStoplengde);
        f->addRow(QString(), cbXonXoff);
        f->addRow(QStringLiteral("Paritet:"), edParitet);
        f->addRow(QStringLiteral("DMP sti:"), dmp);
    }
    pcPrislapp->addTab(serial, QStringLiteral("Innstillinger av seriell kommunikasjon"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnFerdig = ostrel::ui::AddButton(this, buttons, "btnFerdig", QStringLiteral("&Ferdig"));
    layout->addLayout(buttons);
}

// The order matters. The price categories are bound before LoadSettings chooses a stored one among
// them, and the first radio buttons are checked before the handlers are connected, so that no
// handler runs on a half-prepared form.
void TPrislappDlgForm::FormCreate()
{
    TfrmGenericForm::FormCreate();
    using ostrel::ui::Guarded;
    ostrel::ui::BindLookup(lcPriskategori, QStringLiteral("Priskategori"));
    rbFakturanummer->setChecked(true);
    rbUtvalgType->setChecked(true);
    // The chooser is not editable, so this selects "01" only if PrislappTyper() has it; otherwise
    // the current item stays.
    cbType->setCurrentText(QStringLiteral("01"));
    // toggled also fires when code checks a button, which the hidden Kundenummer button depends on
    // to get its panel shown. A change fires twice, for the button losing the check and the one
    // getting it, so the handler must only read the state and bear being repeated.
    for (QRadioButton* rb : {rbFakturanummer, rbVarenummer, rbOrdrenummer, rbKundenummer})
        connect(rb, &QRadioButton::toggled, this, Guarded([this] { OrderChoiceChanged(); }));
    // clicked, unlike toggled, stays silent on setChecked, so the print button becomes the default
    // and the type is reset only when a button is really clicked.
    for (QRadioButton* rb : {rbUtvalgKunde, rbUtvalgNummer, rbUtvalgType})
        connect(rb, &QRadioButton::clicked, this, Guarded([this] { PrintChoiceChanged(); }));
    // editingFinished comes both on Enter and when the field loses focus, so the lookups behind
    // these handlers may run more than once for the same number.
    connect(FakturanummerEdit, &QLineEdit::editingFinished, this, Guarded([this] { FakturanummerEditExit(); }));
    connect(OrdrenummerEdit, &QLineEdit::editingFinished, this, Guarded([this] { OrdrenummerEditExit(); }));
    connect(KundenummerEdit, &QLineEdit::editingFinished, this, Guarded([this] { KundenummerEditExit(); }));
    connect(VarenummerEdit, &QLineEdit::editingFinished, this, Guarded([this] { VarenummerEditExit(); }));
    // From the first typed character Enter should order the item; textEdited ignores changes made
    // by code, so clearing the field in ResetOrderPanel does not move the default button.
    connect(VarenummerEdit, &QLineEdit::textEdited, this, [this] { BestillButton->setDefault(true); });
    connect(cbBrukVareAlias, &QCheckBox::toggled, lblVareAliasInfo, &QLabel::setVisible);
    connect(BestillButton, &QPushButton::clicked, this, Guarded([this] { BestillButtonClick(); }));
    connect(btnPrint, &QPushButton::clicked, this, Guarded([this] { btnPrintClick(); }));
    connect(btnFerdig, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnDmpSti, &QPushButton::clicked, this, Guarded([this] {
                const QString folder = QFileDialog::getExistingDirectory(this, QString(), edDmpSti->text());
                // A cancelled folder dialog returns an empty string; the path already entered is
                // then kept.
                if (!folder.isEmpty())
                    edDmpSti->setText(folder);
            }));
    LoadSettings();
    // The checks above were made before the handler was connected, so it is called once by hand;
    // without this all four panels would show at the start.
    OrderChoiceChanged();
}

void TPrislappDlgForm::showEvent(QShowEvent* event)
{
    TfrmGenericForm::showEvent(event);
    FakturanummerEdit->setFocus();
}

// isVisible() on the widget is already false when its panel or tab is hidden or the dialog is not
// yet shown, and then nothing happens. That lets handlers run during FormCreate; a plain
// setFocus() on a hidden widget would be remembered by Qt and take effect when it is shown.
void TPrislappDlgForm::FocusIfVisible(QWidget* w)
{
    if (isVisible() && w->isVisible())
        w->setFocus();
}

// Call it after FormCreate, which binds the list and chooses the stored category; the later choice
// wins. A category set here is also stored when the dialog is hidden, if it is still chosen.
void TPrislappDlgForm::SetPriskategori(int piId)
{
    ChooseKey(lcPriskategori, piId);
}

void TPrislappDlgForm::OrderChoiceChanged()
{
    pnlFakturanummer->setVisible(rbFakturanummer->isChecked());
    pnlOrdrenummer->setVisible(rbOrdrenummer->isChecked());
    pnlKundenummer->setVisible(rbKundenummer->isChecked());
    pnlVarenummer->setVisible(rbVarenummer->isChecked());
    FocusIfVisible(rbVarenummer->isChecked() ? VarenummerEdit : rbOrdrenummer->isChecked() ? OrdrenummerEdit : FakturanummerEdit);
}

// Moves Enter to the print button and focus to the field of the chosen selection. Each click on
// the type choice sets the type back to "01", also when another type had been picked.
void TPrislappDlgForm::PrintChoiceChanged()
{
    btnPrint->setDefault(true);
    if (rbUtvalgType->isChecked())
        cbUtvalgType->setCurrentText(QStringLiteral("01"));
    FocusIfVisible(rbUtvalgKunde->isChecked() ? static_cast<QWidget*>(UtvalgKundeEdit)
                   : rbUtvalgNummer->isChecked() ? static_cast<QWidget*>(UtvalgNummerEdit)
                                                 : static_cast<QWidget*>(cbUtvalgType));
}

namespace {
// Copies the fields into a request without checking them. The source is a parameter rather than
// read from the radio buttons, because the exit handlers ask about their own field whichever
// button is checked. Count and earlier price are filled in only for an item number; the other
// sources keep the defaults of TPrislappBestilling.
TPrislappBestilling Order(const TPrislappDlgForm& f, TPrislappKilde kilde)
{
    TPrislappBestilling b;
    b.Kilde = kilde;
    b.Type = f.cbType->currentText();
    b.KunMerket = f.cbKunMerket->isChecked();
    b.FraLager = f.FraLager;
    switch (kilde) {
    case TPrislappKilde::Fakturanummer:
        b.Nummer = f.FakturanummerEdit->text();
        break;
    case TPrislappKilde::Ordrenummer:
        b.Nummer = f.OrdrenummerEdit->text();
        break;
    case TPrislappKilde::Kundenummer:
        b.Nummer = f.KundenummerEdit->text();
        break;
    case TPrislappKilde::Varenummer: {
        b.Nummer = f.VarenummerEdit->text();
        bool ok = false;
        b.Antall = f.AntallEdit->text().trimmed().toInt(&ok);
        // An empty or unreadable count becomes 0, which BestillButtonClick answers with a message
        // instead of ordering.
        if (!ok)
            b.Antall = 0;
        // The field accepts a decimal comma, while the text is parsed with a point: "129,50"
        // becomes "129.50". An empty field skips the parsing and gives a default TCurrency.
        const QString price = f.FoerPrisEdit->text().trimmed().replace(u',', u'.');
        b.FoerPris = price.isEmpty() ? TCurrency() : TCurrency::Parse(price);
        break;
    }
    }
    return b;
}

// The invoice number is the fallback, so there is a source even if no button is checked.
TPrislappKilde Chosen(const TPrislappDlgForm& f)
{
    return f.rbVarenummer->isChecked()    ? TPrislappKilde::Varenummer
           : f.rbOrdrenummer->isChecked() ? TPrislappKilde::Ordrenummer
           : f.rbKundenummer->isChecked() ? TPrislappKilde::Kundenummer
                                          : TPrislappKilde::Fakturanummer;
}
} // namespace

// Looks the number up as soon as the field is left. An empty field leaves FFound as it was, so
// tabbing through makes no query. The result is provisional, since BestillButtonClick asks again.
void TPrislappDlgForm::FakturanummerEditExit()
{
    if (!FakturanummerEdit->text().trimmed().isEmpty())
        FFound = TPrislappKo::Finnes(Order(*this, TPrislappKilde::Fakturanummer));
}

void TPrislappDlgForm::OrdrenummerEditExit()
{
    if (!OrdrenummerEdit->text().trimmed().isEmpty())
        FFound = TPrislappKo::Finnes(Order(*this, TPrislappKilde::Ordrenummer));
}

void TPrislappDlgForm::KundenummerEditExit()
{
    if (!KundenummerEdit->text().trimmed().isEmpty())
        FFound = TPrislappKo::Finnes(Order(*this, TPrislappKilde::Kundenummer));
}

// Unlike the other exit handlers this one also looks up an empty field, which refreshes the name
// shown below it.
void TPrislappDlgForm::VarenummerEditExit()
{
    const QString name = TPrislappKo::Varenavn(VarenummerEdit->text());
    lblVarenavn->setText(name);
    // A null string means that no item was found; an item whose name is merely empty still counts
    // as found. Testing isEmpty() here would mix the two.
    FFound = !name.isNull();
}

void TPrislappDlgForm::ResetOrderPanel()
{
    if (rbVarenummer->isChecked()) {
        VarenummerEdit->clear();
        FoerPrisEdit->clear();
        AntallEdit->setText(QStringLiteral("1"));
        FocusIfVisible(VarenummerEdit);
    } else if (rbOrdrenummer->isChecked()) {
        OrdrenummerEdit->clear();
        FocusIfVisible(OrdrenummerEdit);
    } else {
        FakturanummerEdit->clear();
        FocusIfVisible(FakturanummerEdit);
    }
}

// Checks in turn that the number exists and, for an item number only, that the count is positive
// and the type known. Each refusal shows its message and clears the chosen field before returning.
void TPrislappDlgForm::BestillButtonClick()
{
    // The chosen path's number decides, whichever field was left last.
    const TPrislappBestilling b = Order(*this, Chosen(*this));
    FFound = TPrislappKo::Finnes(b);
    if (!FFound) {
        ShowInformation(QStringLiteral("Du må først velge et gyldig vare-, ordre-, kunde- eller fakturanummer."));
        ResetOrderPanel();
        return;
    }
    if (b.Kilde == TPrislappKilde::Varenummer) {
        if (b.Antall <= 0) {
            ShowInformation(QStringLiteral("Du må taste inn det antall prislapper du ønsker."));
            FocusIfVisible(AntallEdit);
            ResetOrderPanel();
            return;
        }
        if (!PrislappTyper().contains(b.Type)) {
            ShowInformation(QStringLiteral("Du må taste inn en gyldig prislapp type."));
            ResetOrderPanel();
            return;
        }
    }
    // The guard clears the fields even if Bestill throws. The request is already a copy of them,
    // so the clearing cannot affect what is ordered. It is set up only after the checks, whose
    // early returns do their own clearing.
    const auto reset = qScopeGuard([this] { ResetOrderPanel(); });
    TPrislappKo::Bestill(b);
}

// Runs in fixed steps: settle the selection, fetch its rows, find barcodes, send the data, and
// only then delete and close. Every return or exception on the way comes before the deletion, so
// the labels can be printed again.
void TPrislappDlgForm::btnPrintClick()
{
    btnFerdig->setDefault(true);
    // The type selection is the starting point; the two branches below replace both the kind and
    // the value together, and that pair is used for fetching as well as deleting.
    TPrislappUtvalg utvalg = TPrislappUtvalg::Type;
    QString verdi = cbUtvalgType->currentText().trimmed();
    if (rbUtvalgKunde->isChecked()) {
        utvalg = TPrislappUtvalg::Kundenummer;
        verdi = UtvalgKundeEdit->text().trimmed();
        if (verdi.isEmpty())
            return ShowInformation(QStringLiteral("Du må oppgi kundenummer."));
    } else if (rbUtvalgNummer->isChecked()) {
        utvalg = TPrislappUtvalg::Nummer;
        verdi = UtvalgNummerEdit->text().trimmed();
        if (verdi.isEmpty())
            return ShowInformation(QStringLiteral("Du må oppgi fakturanummer."));
    } else if (verdi.isEmpty()) {
        return ShowInformation(QStringLiteral("Du må oppgi prislapp type."));
    }

    const bool alias = cbBrukVareAlias->isChecked();
    QList<TPrislappRad> rows = TPrislappKo::Utvalg(utvalg, verdi, Key(lcPriskategori), alias);
    if (rows.isEmpty())
        return ShowInformation(QStringLiteral("Det er ingen prislapper å skrive ut."));
    // Taken by reference, because PrislappData later reads the barcode from these same rows. A
    // warning about one item is shown but does not stop the run.
    for (TPrislappRad& r : rows) {
        QString warning;
        r.Strekkode = PrislappStrekkode(r.PpVaId, &TPrislappKo::Ean13Alias, &warning);
        if (!warning.isEmpty())
            ShowWarning(warning);
    }

    // File names are appended directly, so "C:/maler" must become "C:/maler/" to give
    // "C:/maler/DATA.TXT". An empty field turns into "/". The change is made in the field itself
    // and is thus stored with the settings.
    if (!edDmpSti->text().endsWith(u'/'))
        edDmpSti->setText(edDmpSti->text() + u'/');
    const QString folder = edDmpSti->text();
    const int printer = lbSkriver->currentRow();
    // currentRow() is -1 when nothing is selected, which falls below the range and ends here
    // before anything is sent.
    if (printer < psMetoGammel || printer > psStdWinPrinter)
        throw Exception(QStringLiteral("Du må velge en skriver først"));

    if (printer == psStdWinPrinter) {
        // Raw commands, one block per label, on the workstation's standard label printer.
        TDxPrinter raw;
        raw.Title = QStringLiteral("Prislapper");
        if (!raw.Open())
            throw Exception(QStringLiteral("Klarer ikke å sende Escape koder til skriveren"));
        // If a block fails, the exception leaves the whole selection in the queue, including
        // labels already sent, so the next run prints those again.
        for (const TPrislappRad& r : rows)
            if (!raw.Write(PrislappData(printer, {r}, alias, QDate::currentDate())))
                throw Exception(QStringLiteral("Klarte ikke å sende escape sekvenser til skriveren"));
    } else {
        const QByteArray data = PrislappData(printer, rows, alias, QDate::currentDate());
        QFile file(folder + QStringLiteral("DATA.TXT"));
        // Comparing the written length catches a short write as well as a failed one. The file is
        // replaced on each run; the port below gets its bytes from memory, not from this file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
            throw Exception(QStringLiteral("Klarte ikke å lage filen %1DATA.TXT").arg(folder));
        file.close();
        // The port takes the type's template first, then the labels; written directly, not
        // through commands of the operating system.
        QByteArray bytes;
        if (PrislappSkriverTarMal(printer)) {
            // The name comes from the type chooser whatever the selection is: type "01" reads
            // "01.DMP" from the folder. For a customer or number selection the type set there
            // still decides the template.
            QFile templ(folder + cbUtvalgType->currentText() + QStringLiteral(".DMP"));
            if (!templ.open(QIODevice::ReadOnly))
                throw Exception(QStringLiteral("Klarte ikke å lese malfilen %1").arg(templ.fileName()));
            bytes = templ.readAll();
        }
        bytes += data;
        TDxPrinter port;
        port.Printer = cbComPort->currentText().trimmed();
        port.Title = QStringLiteral("Prislapper");
        // An empty name is refused here because a TDxPrinter without a name is what the branch
        // above uses for the standard label printer; the data for the port must not end up there.
        if (port.Printer.isEmpty() || !port.Open())
            throw Exception(QStringLiteral("Klarte ikke å skrive direkte til %1\nStien er: %2").arg(port.Printer, folder));
        if (!port.Write(bytes))
            throw Exception(QStringLiteral("Klarte ikke å skrive direkte til %1\nStien er: %2").arg(port.Printer, folder));
    }
    // The same kind and value that fetched the rows now remove them, so a change to one of the two
    // calls must be matched in the other.
    TPrislappKo::Slett(utvalg, verdi);
    SetModalResult(TModalResult::mrOk);
}

// Reads the common values first and then the line settings of the stored printer. Without the data
// module there is no settings store, and the fields keep what the constructor gave them.
void TPrislappDlgForm::LoadSettings()
{
    using namespace ostrel::ui;
    if (!dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    const int printer = StoredInt(reg, kMeto + QStringLiteral("ValgtSkriver")).value_or(0);
    // A missing value means the first printer, while a stored number outside the list selects
    // none, so a shortened printer list cannot lead to a wrong index below.
    lbSkriver->setCurrentRow(printer >= 0 && printer < lbSkriver->count() ? printer : -1);
    bool ok = false;
    // The category is stored as a floating-point number and cut back to an integer key. If the
    // value is missing or unreadable, ok is false and the current choice stays.
    const double pi = reg.value(kMeto + QStringLiteral("ALookupPriskategori")).toDouble(&ok);
    if (ok)
        ChooseKey(lcPriskategori, int(pi));
    const bool alias = StoredBool(reg, kMeto + QStringLiteral("BrukVareAlias")).value_or(false);
    cbBrukVareAlias->setChecked(alias);
    // Set explicitly, because toggled fires only on a change: the box starts unchecked, so a
    // stored false would emit nothing and leave the hint showing.
    lblVareAliasInfo->setVisible(alias);
    // The remaining values lie under the key of a printer; without a row there is no key to look
    // up, and at(-1) would be out of range.
    if (lbSkriver->currentRow() < 0)
        return;
    const QString sub = kMeto + PrislappSkriverNokler().at(lbSkriver->currentRow()) + u'/';
    cbComPort->setCurrentText(reg.value(sub + QStringLiteral("ComPort"), QStringLiteral("COM1")).toString());
    cbHastighet->setCurrentText(QString::number(StoredInt(reg, sub + QStringLiteral("BaudRate")).value_or(9600)));
    edDmpSti->setText(reg.value(sub + QStringLiteral("DMP sti"), QDir::rootPath()).toString());
    edDatalengde->setValue(reg.value(sub + QStringLiteral("Databits"), QStringLiteral("8")).toInt());
    edStoplengde->setValue(reg.value(sub + QStringLiteral("Stopbits"), QStringLiteral("1")).toInt());
    cbXonXoff->setChecked(StoredBool(reg, sub + QStringLiteral("UseXonXoff")).value_or(false));
    edParitet->setText(reg.value(sub + QStringLiteral("Parity"), QStringLiteral("n")).toString());
}

// Counterpart of LoadSettings: key names and value forms must match in both, or a setting silently
// falls back to its default at the next start.
void TPrislappDlgForm::SaveSettings()
{
    using namespace ostrel::ui;
    if (!dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    // Key 0 stands for no choice; the category stored earlier is then kept rather than
    // overwritten.
    if (Key(lcPriskategori) != 0)
        reg.setValue(kMeto + QStringLiteral("ALookupPriskategori"), double(Key(lcPriskategori)));
    StoreValue(reg, kMeto + QStringLiteral("BrukVareAlias"), cbBrukVareAlias->isChecked());
    const int printer = lbSkriver->currentRow();
    // With no printer selected only the common values are stored, and the number of the last
    // printer stays as it was.
    if (printer >= psMetoGammel && printer <= psStdWinPrinter) {
        const QString sub = kMeto + PrislappSkriverNokler().at(printer) + u'/';
        StoreValue(reg, sub + QStringLiteral("ComPort"), cbComPort->currentText());
        StoreValue(reg, sub + QStringLiteral("DMP sti"), edDmpSti->text());
        bool ok = false;
        const int baud = cbHastighet->currentText().trimmed().toInt(&ok);
        // The speed can be typed freely, so text that is no integer is dropped and the earlier
        // speed remains stored.
        if (ok)
            StoreValue(reg, sub + QStringLiteral("BaudRate"), baud);
        StoreValue(reg, sub + QStringLiteral("Databits"), QString::number(edDatalengde->value()));
        StoreValue(reg, sub + QStringLiteral("Stopbits"), QString::number(edStoplengde->value()));
        StoreValue(reg, sub + QStringLiteral("UseXonXoff"), cbXonXoff->isChecked());
        StoreValue(reg, sub + QStringLiteral("Parity"), edParitet->text());
        StoreValue(reg, kMeto + QStringLiteral("ValgtSkriver"), printer);
    }
    // Writes the values out now instead of waiting for QSettings to do so later.
    reg.sync();
}

void TPrislappDlgForm::FormClose()
{
    TfrmGenericForm::FormClose();
}

// Saving here covers the Ferdig button, a finished print and the window's close button alike,
// since each of them hides the dialog. It goes through RunGuarded because Qt does not support
// exceptions that escape from an event handler.
void TPrislappDlgForm::hideEvent(QHideEvent* event)
{
    ostrel::ui::RunGuarded([this] { SaveSettings(); });
    TfrmGenericForm::hideEvent(event);
}
