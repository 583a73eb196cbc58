// The order print dialog's layout: the job chooser, the selection panels of the order jobs
// (confirmations, picking lists, packing slips, offers), the output options, the buttons and
// the progress. The invoice and journal panels are built beside the invoices' handlers.
#include "tordreutskriftform.h"

#include "ordreutskriftwidgets.h"
#include "tordreutskriftformrules.h"

#include "core/ui/dialogbuttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ostrel::documents;

// Creates the widgets and keeps them in the form's members, so code that reads those members has
// to run after this. Place on screen follows the order of the add calls: jobs to the left,
// selection panels to the right, then options, buttons and progress below. The Qt parents own the
// widgets, so none is deleted by hand.
void TOrdreUtskriftForm::BuildPanels()
{
    // Passing the form installs this as its one top-level layout. The nested box layouts are made
    // without a parent and get theirs when they are added.
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    rbPrintJob = Named(new QGroupBox(QStringLiteral("Utskrift av: "), this), "rbPrintJob");
    auto* jobs = new QVBoxLayout(rbPrintJob);
    // No button is checked here, so checkedId() gives -1 until a job is picked. PanelsOfJob(-1)
    // then shows no panel and leaves CanPrint false.
    FJobGroup = new QButtonGroup(this);
    // The caption's index is at once the job number, the button id, the place in rbPrintJobItems
    // and the object name's suffix. Index 3, "Pa&kkseddel", becomes id 3 and rbPrintJob3. A
    // caption put in the middle would shift the later ones away from their job constants.
    for (int i = 0; i < JobCaptions().size(); ++i) {
        auto* item = new QRadioButton(JobCaptions()[i], rbPrintJob);
        item->setObjectName(QStringLiteral("rbPrintJob%1").arg(i));
        FJobGroup->addButton(item, i);
        jobs->addWidget(item);
        rbPrintJobItems << item;
    }
    jobs->addStretch();
    top->addWidget(rbPrintJob);

    auto* panels = new QVBoxLayout;
    top->addLayout(panels, 1);

    pnlOrdrebekreftelse = Named(new QGroupBox(PanelCaption(jobOrdrebekreftelse), this), "pnlOrdrebekreftelse");
    {
        auto* g = new QGridLayout(pnlOrdrebekreftelse);
        // Radio buttons with the same parent exclude each other in Qt, so the choices in a panel
        // need no button group. Giving one of them another parent would let two stay checked at
        // once.
        rbOrdrebekreftelseIntervall = Named(new QRadioButton(QStringLiteral("Fra og med/til og med ordrenr.:"), pnlOrdrebekreftelse),
                                            "rbOrdrebekreftelseIntervall");
        rbOrdrebekreftelseIntervall->setChecked(true);
        edOrdrebekreftelseFra = NumberEdit(pnlOrdrebekreftelse, "edOrdrebekreftelseFra");
        edOrdrebekreftelseTil = NumberEdit(pnlOrdrebekreftelse, "edOrdrebekreftelseTil");
        rbOrdrebekreftelseKatalog = Named(new QRadioButton(QStringLiteral("Utvalget i søkekatalogen"), pnlOrdrebekreftelse),
                                          "rbOrdrebekreftelseKatalog");
        lblKatalogAntall = Named(new QLabel(pnlOrdrebekreftelse), "lblKatalogAntall");
        // A child hidden explicitly stays hidden when its panel is shown, so the empty label
        // appears only after a show call of its own.
        lblKatalogAntall->hide();
        cbIkkeProduserte = Named(new QCheckBox(QStringLiteral("Ikke ta med produkter som ikke er produsert"), pnlOrdrebekreftelse),
                                 "cbIkkeProduserte");
        g->addWidget(rbOrdrebekreftelseIntervall, 0, 0);
        // The grid takes what WithSearch returns, while the member still points to the edit
        // itself, which is what holds the number.
        g->addWidget(WithSearch(edOrdrebekreftelseFra, TSearch::Ordre), 0, 1);
        g->addWidget(WithSearch(edOrdrebekreftelseTil, TSearch::Ordre), 0, 2);
        g->addWidget(rbOrdrebekreftelseKatalog, 1, 0);
        g->addWidget(lblKatalogAntall, 1, 1, 1, 2);
        cbSkrivKunTilPdf = Named(new QCheckBox(QStringLiteral("Skriv kun til PDF"), pnlOrdrebekreftelse), "cbSkrivKunTilPdf");
        g->addWidget(cbIkkeProduserte, 2, 0, 1, 3);
        g->addWidget(cbSkrivKunTilPdf, 3, 0, 1, 3);
    }
    pnlPlukkliste = Named(new QGroupBox(PanelCaption(jobPlukkliste), this), "pnlPlukkliste");
    {
        auto* g = new QGridLayout(pnlPlukkliste);
        g->addWidget(new QLabel(QStringLiteral("Skriv ut plukkliste for:"), pnlPlukkliste), 0, 0, 1, 3);
        rbPlukklisteKundenr = Named(new QRadioButton(QStringLiteral("Kundenummer"), pnlPlukkliste), "rbPlukklisteKundenr");
        PlukkListeKundenrEdit = NumberEdit(pnlPlukkliste, "PlukkListeKundenrEdit");
        rbPlukklisteOrdrenr = Named(new QRadioButton(QStringLiteral("Ordrenummer"), pnlPlukkliste), "rbPlukklisteOrdrenr");
        rbPlukklisteOrdrenr->setChecked(true);
        PlukkListeOrdrenrEdit = NumberEdit(pnlPlukkliste, "PlukkListeOrdrenrEdit");
        rbPlukklisteEtAntallOrdrer = Named(new QRadioButton(QStringLiteral("Et antall kunder"), pnlPlukkliste), "rbPlukklisteEtAntallOrdrer");
        PlukkListeAntallEdit = Named(new QSpinBox(pnlPlukkliste), "PlukkListeAntallEdit");
        // The range is set before the value because a spin box clamps to the range it has, by
        // default 0 to 99. Here it never yields less than 1.
        PlukkListeAntallEdit->setRange(1, 100000);
        PlukkListeAntallEdit->setValue(1);
        // The count belongs to the "Et antall kunder" choice, and the panel starts on order
        // number, so the field starts disabled.
        PlukkListeAntallEdit->setEnabled(false);
        cbPlukklisteKunInternett = Named(new QCheckBox(QStringLiteral("Kun postordre (internett)"), pnlPlukkliste), "cbPlukklisteKunInternett");
        // Checked although disabled: isChecked() is true from the start whichever choice is made.
        // PlukklisteCondition reads the flag only when neither order number nor customer number is
        // chosen.
        cbPlukklisteKunInternett->setChecked(true);
        cbPlukklisteKunInternett->setEnabled(false);
        // The combo box gets no items here and has no current choice until it is filled. The same
        // goes for lcPakkseddelEnKunde_Lager below.
        lcPlukkListeLager = Named(new QComboBox(pnlPlukkliste), "lcPlukkListeLager");
        g->addWidget(rbPlukklisteKundenr, 1, 0);
        g->addWidget(WithSearch(PlukkListeKundenrEdit, TSearch::Kunde), 1, 1);
        g->addWidget(rbPlukklisteOrdrenr, 2, 0);
        g->addWidget(WithSearch(PlukkListeOrdrenrEdit, TSearch::Ordre), 2, 1);
        g->addWidget(rbPlukklisteEtAntallOrdrer, 3, 0);
        g->addWidget(PlukkListeAntallEdit, 3, 1);
        g->addWidget(new QLabel(QStringLiteral("kunder (antall)"), pnlPlukkliste), 3, 2);
        g->addWidget(cbPlukklisteKunInternett, 4, 0, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Lager:"), pnlPlukkliste), 5, 0);
        g->addWidget(lcPlukkListeLager, 5, 1, 1, 2);
        PlukklisteSamleCheckBox = Named(new QCheckBox(QStringLiteral("Lag også samleplukkliste"), pnlPlukkliste), "PlukklisteSamleCheckBox");
        PlukklisteSamleCheckBox->setEnabled(false);
        g->addWidget(PlukklisteSamleCheckBox, 6, 0, 1, 3);
    }
    pnlPakkseddel = Named(new QGroupBox(PanelCaption(jobPakkseddel), this), "pnlPakkseddel");
    {
        auto* g = new QGridLayout(pnlPakkseddel);
        rbPakkseddelOrdrenr = Named(new QRadioButton(QStringLiteral("Ordrenummer"), pnlPakkseddel), "rbPakkseddelOrdrenr");
        rbPakkseddelOrdrenr->setChecked(true);
        psOrdrenummerEdit = NumberEdit(pnlPakkseddel, "psOrdrenummerEdit");
        psOrdrenummerTilEdit = NumberEdit(pnlPakkseddel, "psOrdrenummerTilEdit");
        rbPakkseddelKundenummer = Named(new QRadioButton(QStringLiteral("Kundenummer"), pnlPakkseddel), "rbPakkseddelKundenummer");
        psKundenummerEdit = NumberEdit(pnlPakkseddel, "psKundenummerEdit");
        // Goes with the customer choice: CheckPakkseddel refuses a customer number when the
        // warehouse is 0, but ignores the warehouse for order and invoice ranges.
        lcPakkseddelEnKunde_Lager = Named(new QComboBox(pnlPakkseddel), "lcPakkseddelEnKunde_Lager");
        rbFakturanummer = Named(new QRadioButton(QStringLiteral("Fakturanummer"), pnlPakkseddel), "rbFakturanummer");
        psFakturanummerEdit = NumberEdit(pnlPakkseddel, "psFakturanummerEdit");
        psFakturanummerTilEdit = NumberEdit(pnlPakkseddel, "psFakturanummerTilEdit");
        cbPakkseddelVisBareLeverte = Named(new QCheckBox(QStringLiteral("Bare vis leverte varer"), pnlPakkseddel), "cbPakkseddelVisBareLeverte");
        g->addWidget(rbPakkseddelOrdrenr, 0, 0);
        g->addWidget(WithSearch(psOrdrenummerEdit, TSearch::Ordre), 0, 1);
        g->addWidget(WithSearch(psOrdrenummerTilEdit, TSearch::Ordre), 0, 2);
        g->addWidget(rbPakkseddelKundenummer, 1, 0);
        g->addWidget(WithSearch(psKundenummerEdit, TSearch::Kunde), 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Velg lager hvis kunde"), pnlPakkseddel), 2, 0);
        g->addWidget(lcPakkseddelEnKunde_Lager, 2, 1, 1, 2);
        g->addWidget(rbFakturanummer, 3, 0);
        g->addWidget(psFakturanummerEdit, 3, 1);
        g->addWidget(psFakturanummerTilEdit, 3, 2);
        g->addWidget(new QLabel(QStringLiteral("Hvis du ikke spesifiserer fakturanummer,\nså vil alle nye fakturaer på pakkseddel"),
                                pnlPakkseddel),
                     4, 0, 1, 3);
        g->addWidget(cbPakkseddelVisBareLeverte, 5, 0, 1, 3);
        // Row 6 is the first free row after rows 0 to 5 above. A row added to this panel means
        // raising the number, or the controls land in the same cells.
        BuildLabelControls(g, 6);
    }
    pnlTilbud = Named(new QGroupBox(PanelCaption(jobTilbud), this), "pnlTilbud");
    {
        auto* g = new QHBoxLayout(pnlTilbud);
        g->addWidget(new QLabel(QStringLiteral("Følgende ordrenummer:"), pnlTilbud));
        TilbudOrdrenrEdit = NumberEdit(pnlTilbud, "TilbudOrdrenrEdit");
        g->addWidget(WithSearch(TilbudOrdrenrEdit, TSearch::Ordre));
    }
    // The two calls come before the loop because it dereferences pnlFaktura and pnlFakturajournal,
    // which are not assigned anywhere else in this method.
    BuildInvoicePanel(this);
    BuildJournalPanel(this);
    // The panels share one column and start hidden, and a hidden widget takes no room in a layout,
    // so a panel that is shown moves up to the top. The order of the list is the order from top to
    // bottom should several be visible.
    for (QGroupBox* p : {pnlOrdrebekreftelse, pnlPlukkliste, pnlPakkseddel, pnlFaktura, pnlFakturajournal, pnlTilbud}) {
        panels->addWidget(p);
        p->hide();
    }
    panels->addStretch();

    auto* options = Named(new QGroupBox(QStringLiteral("Manuell overstyring av e-post/utskrift profiler"), this), "gbOverstyring");
    {
        auto* g = new QGridLayout(options);
        // Free text rather than a spin box, so it can be blank or unreadable. TypedCopies tells
        // those cases from a typed 0, which the label beside it gives a meaning of its own.
        AntEksEdit = Named(new QLineEdit(QStringLiteral("1"), options), "AntEksEdit");
        g->addWidget(Caption(QStringLiteral("A&ntall eksemplar"), AntEksEdit), 0, 0);
        g->addWidget(AntEksEdit, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Sett 0 for å bruke forhåndsdefinerte definerte regler."), options), 0, 2);
        VisPaaSkjermCheck = Named(new QCheckBox(QStringLiteral("&Vis på skjerm"), options), "VisPaaSkjermCheck");
        cbPrint = Named(new QCheckBox(QStringLiteral("Utskrift til skriver"), options), "cbPrint");
        cbMailTheDocument = Named(new QCheckBox(QStringLiteral("Send pr. e-post"), options), "cbMailTheDocument");
        g->addWidget(VisPaaSkjermCheck, 1, 0);
        g->addWidget(cbPrint, 1, 1);
        g->addWidget(cbMailTheDocument, 1, 2);
        cbMailFileFormats = Named(new QListWidget(options), "cbMailFileFormats");
        cbMailFileFormats->setToolTip(QStringLiteral("Velg filformat som skal sendes pr. e-post"));
        for (const char* f : {"PDF", "XML", "CSV", "e2b"}) {
            auto* item = new QListWidgetItem(QString::fromLatin1(f), cbMailFileFormats);
            // The flags leave out Qt::ItemIsSelectable, so a format is chosen by its tick and
            // selectedItems() stays empty. Readers must go by checkState().
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            // Needed even for an unticked item: Qt draws the check box only once a check state has
            // been set. The constructor has already put the item in the list, which owns it.
            item->setCheckState(Qt::Unchecked);
        }
        cbMailFileFormats->setMaximumHeight(80);
        cbMailFileFormats->hide();
        g->addWidget(cbMailFileFormats, 2, 2);
        g->addWidget(new QLabel(QStringLiteral("Sortering av ordrelinjer:"), options), 3, 0);
        cbSort = Named(new QComboBox(options), "cbSort");
        // LineOrder goes by these positions: 0 sorts by OL_ID, 1 by OL_VA_ID and 2 by VR_RO_ID.
        // Reordering the texts without changing LineOrder would sort by the wrong column. The
        // first item becomes current when the empty box is filled.
        cbSort->addItems({QStringLiteral("Som innlagt"), QStringLiteral("Varenummer"), QStringLiteral("Lokasjon")});
        g->addWidget(cbSort, 3, 1);
        cbManualFormSelection = Named(new QCheckBox(QStringLiteral("&Velg formular manuelt"), options), "cbManualFormSelection");
        cbIkkeVisMeldinger = Named(new QCheckBox(QStringLiteral("Ikke vis tilbakemeldinger (dialogbokser)"), options), "cbIkkeVisMeldinger");
        // The option is worded in the negative, so the checked start means that message boxes are
        // off.
        cbIkkeVisMeldinger->setChecked(true);
        cbCurrentOrder = Named(new QCheckBox(QStringLiteral("Velg &Gjeldende ordre"), options), "cbCurrentOrder");
        g->addWidget(cbManualFormSelection, 4, 0);
        g->addWidget(cbIkkeVisMeldinger, 4, 1, 1, 2);
        g->addWidget(cbCurrentOrder, 5, 0);
    }
    layout->addWidget(options);
    // Gets the outer layout itself, so whatever it adds there lands between the options and the
    // buttons.
    BuildCargonizerPrinter(layout);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = ostrel::ui::AddButton(this, buttons, "Button1", QStringLiteral("&Skriv ut"));
    // In a dialog Enter presses the default button, so Enter in a number field starts the print.
    Button1->setDefault(true);
    btnAvbryt = ostrel::ui::AddButton(this, buttons, "btnAvbryt", QStringLiteral("&Avbryt"));
    btnFormular = ostrel::ui::AddButton(this, buttons, "btnFormular", QStringLiteral("Formular"));
    layout->addLayout(buttons);
    ProgressBar = Named(new QProgressBar(this), "ProgressBar");
    lblStatus = Named(new QLabel(this), "lblStatus");
    layout->addWidget(ProgressBar);
    layout->addWidget(lblStatus);
    // Hidden after being added, so the progress bar and the status line keep their places under
    // the buttons but take no room until shown.
    ProgressBar->hide();
    lblStatus->hide();
}
