#include "tordreutskriftform.h"

#include "ordreutskriftwidgets.h"
#include "tfrmprintjob.h"
#include "tordreutskriftformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/sqlarray.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/shellservice.h"
#include "core/ui/windowsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::documents;

namespace {

const TStatement kKundeSperret{{.Name = "TOrdreUtskriftForm.KundeSperret",
                                .SQL = "select coalesce(k.Ku_Sperret, 0) <> 0 from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID "
                                       "where o.Or_ID = :Or_ID",
                                .Params = {{"Or_ID", TParamType::Integer}}}};
// The work list of "Et antall kunder": the warehouse's open orders by delivery priority and date.
const TStatement kArbeidsliste{{.Name = "TOrdreUtskriftForm.Arbeidsliste",
                                .SQL = "select o.Or_ID, o.Or_Dato, o.Or_Ku_ID from Ordre o "
                                       "join Leveringsbetingelse lb on lb.Lb_ID = o.Or_Lb_ID "
                                       "where o.Or_Status = 0 and o.Or_Fra_Ik_Ku_Id = :Lager "
                                       "and o.Or_Ordretype = any(cast(:Typer as integer[])) "
                                       "order by lb.Lb_Prioritet, o.Or_Dato, o.Or_ID limit :Antall",
                                .Params = {{"Lager", TParamType::Integer},
                                           {"Typer", TParamType::Text},
                                           {"Antall", TParamType::Integer}}}};
const TStatement kPrislapper{{.Name = "TOrdreUtskriftForm.Prislapper",
                              .SQL = "select coalesce(sum(l.Ol_Levert), 0) from Ordrelinje l join Vare v on v.Va_ID = l.Ol_Va_ID "
                                     "where l.Ol_Or_ID = :Or_ID and v.Va_Prislapp = 1",
                              .Params = {{"Or_ID", TParamType::Integer}}}};
const TStatement kMarkOrdersPrinted{{.Name = "TOrdreUtskriftForm.MarkOrdersPrinted",
                                     .SQL = "select m from dbo.MarkOrdersPrinted(cast(:Ids as integer[]), :Fot_ID) m order by 1",
                                     .Params = {{"Ids", TParamType::Text}, {"Fot_ID", TParamType::Text}}}};

const TStatement kLagSamleordre{{.Name = "TOrdreUtskriftForm.spLagSamleOrdre",
                                 .SQL = "select dbo.LagSamleordre(:Ku_Id, :Ik_Ku_Id)",
                                 .Params = {{"Ku_Id", TParamType::Integer}, {"Ik_Ku_Id", TParamType::Integer}}}};

} // namespace

TOrdreUtskriftForm::TOrdreUtskriftForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("OrdreUtskriftForm"));
    setWindowTitle(QStringLiteral("Utskrifter fra ordre"));
    BuildPanels();
    ConnectFieldHelpers();
}

TOrdreUtskriftForm::~TOrdreUtskriftForm() = default;

void TOrdreUtskriftForm::BuildPanels()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    rbPrintJob = Named(new QGroupBox(QStringLiteral("Utskrift av: "), this), "rbPrintJob");
    auto* jobs = new QVBoxLayout(rbPrintJob);
    FJobGroup = new QButtonGroup(this);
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
        rbOrdrebekreftelseIntervall = Named(new QRadioButton(QStringLiteral("Fra og med/til og med ordrenr.:"), pnlOrdrebekreftelse),
                                            "rbOrdrebekreftelseIntervall");
        rbOrdrebekreftelseIntervall->setChecked(true);
        edOrdrebekreftelseFra = NumberEdit(pnlOrdrebekreftelse, "edOrdrebekreftelseFra");
        edOrdrebekreftelseTil = NumberEdit(pnlOrdrebekreftelse, "edOrdrebekreftelseTil");
        rbOrdrebekreftelseKatalog = Named(new QRadioButton(QStringLiteral("Utvalget i søkekatalogen"), pnlOrdrebekreftelse),
                                          "rbOrdrebekreftelseKatalog");
        lblKatalogAntall = Named(new QLabel(pnlOrdrebekreftelse), "lblKatalogAntall");
        lblKatalogAntall->hide();
        cbIkkeProduserte = Named(new QCheckBox(QStringLiteral("Ikke ta med produkter som ikke er produsert"), pnlOrdrebekreftelse),
                                 "cbIkkeProduserte");
        g->addWidget(rbOrdrebekreftelseIntervall, 0, 0);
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
        PlukkListeAntallEdit->setRange(1, 100000);
        PlukkListeAntallEdit->setValue(1);
        PlukkListeAntallEdit->setEnabled(false);
        cbPlukklisteKunInternett = Named(new QCheckBox(QStringLiteral("Kun postordre (internett)"), pnlPlukkliste), "cbPlukklisteKunInternett");
        cbPlukklisteKunInternett->setChecked(true);
        cbPlukklisteKunInternett->setEnabled(false);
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
        BuildLabelControls(g, 6);
    }
    pnlTilbud = Named(new QGroupBox(PanelCaption(jobTilbud), this), "pnlTilbud");
    {
        auto* g = new QHBoxLayout(pnlTilbud);
        g->addWidget(new QLabel(QStringLiteral("Følgende ordrenummer:"), pnlTilbud));
        TilbudOrdrenrEdit = NumberEdit(pnlTilbud, "TilbudOrdrenrEdit");
        g->addWidget(WithSearch(TilbudOrdrenrEdit, TSearch::Ordre));
    }
    BuildInvoicePanel(this);
    BuildJournalPanel(this);
    for (QGroupBox* p : {pnlOrdrebekreftelse, pnlPlukkliste, pnlPakkseddel, pnlFaktura, pnlFakturajournal, pnlTilbud}) {
        panels->addWidget(p);
        p->hide();
    }
    panels->addStretch();

    auto* options = Named(new QGroupBox(QStringLiteral("Manuell overstyring av e-post/utskrift profiler"), this), "gbOverstyring");
    {
        auto* g = new QGridLayout(options);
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
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        cbMailFileFormats->setMaximumHeight(80);
        cbMailFileFormats->hide();
        g->addWidget(cbMailFileFormats, 2, 2);
        g->addWidget(new QLabel(QStringLiteral("Sortering av ordrelinjer:"), options), 3, 0);
        cbSort = Named(new QComboBox(options), "cbSort");
        cbSort->addItems({QStringLiteral("Som innlagt"), QStringLiteral("Varenummer"), QStringLiteral("Lokasjon")});
        g->addWidget(cbSort, 3, 1);
        cbManualFormSelection = Named(new QCheckBox(QStringLiteral("&Velg formular manuelt"), options), "cbManualFormSelection");
        cbIkkeVisMeldinger = Named(new QCheckBox(QStringLiteral("Ikke vis tilbakemeldinger (dialogbokser)"), options), "cbIkkeVisMeldinger");
        cbIkkeVisMeldinger->setChecked(true);
        cbCurrentOrder = Named(new QCheckBox(QStringLiteral("Velg &Gjeldende ordre"), options), "cbCurrentOrder");
        g->addWidget(cbManualFormSelection, 4, 0);
        g->addWidget(cbIkkeVisMeldinger, 4, 1, 1, 2);
        g->addWidget(cbCurrentOrder, 5, 0);
    }
    layout->addWidget(options);
    BuildCargonizerPrinter(layout);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = ostrel::ui::AddButton(this, buttons, "Button1", QStringLiteral("&Skriv ut"));
    Button1->setDefault(true);
    btnAvbryt = ostrel::ui::AddButton(this, buttons, "btnAvbryt", QStringLiteral("&Avbryt"));
    btnFormular = ostrel::ui::AddButton(this, buttons, "btnFormular", QStringLiteral("Formular"));
    layout->addLayout(buttons);
    ProgressBar = Named(new QProgressBar(this), "ProgressBar");
    lblStatus = Named(new QLabel(this), "lblStatus");
    layout->addWidget(ProgressBar);
    layout->addWidget(lblStatus);
    ProgressBar->hide();
    lblStatus->hide();
}

void TOrdreUtskriftForm::FormCreate()
{
    TGenericDlgForm::FormCreate();
    ostrel::ui::BindLookup(lcPlukkListeLager, QStringLiteral("Avdeling"));
    ostrel::ui::BindLookup(lcPakkseddelEnKunde_Lager, QStringLiteral("Avdeling"));
    APrintJob = new TfrmPrintJob(this);
    APrintJob->OnPrintProgress = [this](TfrmPrintJob*, int current, int total) { PrintProgress(current, total); };
    LoadWmsPrinters();
    FillPrinterList();
    LoadCargonizerPrinter();
    connect(FJobGroup, &QButtonGroup::idClicked, this, ostrel::ui::Guarded([this] { JobChanged(); }));
    connect(Button1, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Button1Click(); }));
    connect(btnFormular, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { APrintJob->EditForms(this); }));
    // While a job runs "Avbryt" stops it after the document at hand; otherwise it closes.
    connect(btnAvbryt, &QPushButton::clicked, this, [this] {
        if (FRunning)
            FCancelled = true;
        else
            SetModalResult(TModalResult::mrCancel);
    });
    // The department of new invoices is the user's own, else the main department; the
    // employee is the user's.
    ostrel::ui::BindLookup(dblcInternkunde, QStringLiteral("Avdeling"));
    ostrel::ui::BindLookup(dblcAnId, QStringLiteral("AnsattNr"));
    int department = MainDepartment();
    if (dmDataModul && dmDataModul->qryStandardVerdi && dmDataModul->qryStandardVerdi->Active()) {
        const QVariant own = dmDataModul->qryStandardVerdi->FieldByName(QStringLiteral("Sv_Eier_Ik_ID"))->Value();
        if (!own.isNull() && own.toInt() != 0)
            department = own.toInt();
    }
    ChooseKey(dblcInternkunde, department);
    if (dmDataModul)
        dblcAnId->setCurrentIndex(dblcAnId->findData(dmDataModul->Bruker_ID));
    cbKunAnsatt->setChecked(true);
    UpdateFakturaControls();
}

void TOrdreUtskriftForm::ConnectFieldHelpers()
{
    using ostrel::ui::Guarded;
    for (QCheckBox* box : {VisPaaSkjermCheck, cbPrint, cbMailTheDocument})
        connect(box, &QCheckBox::clicked, this, Guarded([this, box] { OutputOptionClicked(box); }));
    // A from field gives its to field the same number.
    const std::pair<QLineEdit*, QLineEdit*> ranges[] = {{edOrdrebekreftelseFra, edOrdrebekreftelseTil},
                                                        {psOrdrenummerEdit, psOrdrenummerTilEdit},
                                                        {psFakturanummerEdit, psFakturanummerTilEdit}};
    for (const auto& [from, to] : ranges)
        connect(from, &QLineEdit::textChanged, to, &QLineEdit::setText);
    // Entering a packing-slip field chooses its selection.
    for (QWidget* w : std::initializer_list<QWidget*>{psOrdrenummerEdit, psOrdrenummerTilEdit, psKundenummerEdit,
                                                      lcPakkseddelEnKunde_Lager, psFakturanummerEdit, psFakturanummerTilEdit})
        w->installEventFilter(this);
    connect(PlukkListeKundenrEdit, &QLineEdit::textEdited, this, Guarded([this](const QString& text) {
                if (!text.trimmed().isEmpty())
                    rbPlukklisteKundenr->setChecked(true);
                else if (rbPlukklisteKundenr->isChecked())
                    ClearChoice({rbPlukklisteKundenr, rbPlukklisteOrdrenr, rbPlukklisteEtAntallOrdrer});
                EmptyPackingSelection();
            }));
    connect(PlukkListeOrdrenrEdit, &QLineEdit::textEdited, this, Guarded([this] {
                rbPlukklisteOrdrenr->setChecked(true);
                EmptyPackingSelection();
            }));
    connect(PlukkListeAntallEdit, &QSpinBox::valueChanged, this, Guarded([this] {
                if (PlukkListeAntallEdit->hasFocus())
                    EmptyPackingSelection();
            }));
    // "Et antall kunder" alone uses the count and the internet restriction.
    connect(rbPlukklisteEtAntallOrdrer, &QRadioButton::toggled, this, [this](bool on) {
        PlukkListeAntallEdit->setEnabled(on);
        cbPlukklisteKunInternett->setEnabled(on);
        PlukklisteSamleCheckBox->setEnabled(on);
        if (on)
            PlukkListeAntallEdit->setFocus();
    });
    connect(rbPlukklisteKundenr, &QRadioButton::clicked, PlukkListeKundenrEdit, qOverload<>(&QWidget::setFocus));
    connect(rbPlukklisteOrdrenr, &QRadioButton::clicked, PlukkListeOrdrenrEdit, qOverload<>(&QWidget::setFocus));
    connect(cbCurrentOrder, &QCheckBox::clicked, this, Guarded([this] { SelectCurrentOrder(); }));
    ConnectInvoiceHelpers();
    connect(rbOrdrebekreftelseKatalog, &QRadioButton::clicked, this, Guarded([this] { CatalogueChosen(); }));
    // Files only go with the catalogue's orders.
    connect(cbSkrivKunTilPdf, &QCheckBox::clicked, this, Guarded([this](bool on) {
                if (on) {
                    rbOrdrebekreftelseKatalog->setChecked(true);
                    CatalogueChosen();
                }
            }));
    connect(rbOrdrebekreftelseIntervall, &QRadioButton::toggled, lblKatalogAntall, [this](bool on) {
        if (on)
            lblKatalogAntall->hide();
    });
}

bool TOrdreUtskriftForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == psOrdrenummerEdit || watched == psOrdrenummerTilEdit)
            rbPakkseddelOrdrenr->setChecked(true);
        else if (watched == psKundenummerEdit || watched == lcPakkseddelEnKunde_Lager)
            rbPakkseddelKundenummer->setChecked(true);
        else if (watched == psFakturanummerEdit || watched == psFakturanummerTilEdit)
            rbFakturanummer->setChecked(true);
    }
    return TGenericDlgForm::eventFilter(watched, event);
}

// The order panel of the search catalogue must show orders to be chosen.
void TOrdreUtskriftForm::CatalogueChosen()
{
    const QList<int> orders = TApplicationContext::Instance().MainServices().OrderCatalogueSelection();
    if (orders.isEmpty()) {
        lblKatalogAntall->hide();
        rbOrdrebekreftelseIntervall->setChecked(true);
        ShowWarning(QStringLiteral("Du må først gjøre et utvalg i katalogen"));
        return;
    }
    lblKatalogAntall->setText(QStringLiteral("Antall ordre i katalogen: %1").arg(orders.size()));
    lblKatalogAntall->show();
}

void TOrdreUtskriftForm::EmptyPackingSelection()
{
    for (QLineEdit* e : {psOrdrenummerEdit, psOrdrenummerTilEdit, psKundenummerEdit, psFakturanummerEdit, psFakturanummerTilEdit})
        e->clear();
}

void TOrdreUtskriftForm::OutputOptionClicked(QCheckBox* box)
{
    for (QCheckBox* other : {VisPaaSkjermCheck, cbPrint, cbMailTheDocument})
        if (other != box) {
            if (box->isChecked())
                other->setChecked(false);
            other->setEnabled(!box->isChecked());
        }
    APrintJob->DefaultPreview = VisPaaSkjermCheck->isChecked();
    APrintJob->DefaultPrint = cbPrint->isChecked();
    APrintJob->MailTheDocument = cbMailTheDocument->isChecked();
    if (box == cbMailTheDocument) {
        cbMailFileFormats->setVisible(box->isChecked());
        if (box->isChecked())
            for (int i = 0; i < cbMailFileFormats->count(); ++i)
                cbMailFileFormats->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    }
}

int TOrdreUtskriftForm::MainDepartment() const
{
    return dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_Hoved_Ik_Ku_ID")).toInt() : 0;
}

int TOrdreUtskriftForm::JobIndex() const
{
    return FJobGroup->checkedId();
}

void TOrdreUtskriftForm::SetJobIndex(int job)
{
    if (QAbstractButton* item = FJobGroup->button(job))
        item->setChecked(true);
    JobChanged();
}

void TOrdreUtskriftForm::Execute(const TOrderPrintFacts* order, bool display)
{
    if (!IsCreated())
        FormCreate();
    CallingOrder.reset();
    if (order) {
        CallingOrder = *order;
        const QString id = QString::number(order->Or_ID);
        const QString customer = QString::number(order->Or_Ku_ID);
        PlukkListeOrdrenrEdit->setText(id);
        edOrdrebekreftelseFra->setText(id);
        edOrdrebekreftelseTil->setText(id);
        TilbudOrdrenrEdit->setText(id);
        PlukkListeKundenrEdit->setText(customer);
        psKundenummerEdit->setText(customer);
        if (!(dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_VelgAlleVedOrdreutskrift")).toBool())) {
            psOrdrenummerEdit->setText(id);
            psOrdrenummerTilEdit->setText(id);
            psFakturanummerEdit->setText(order->Or_Fakturanummer);
            psFakturanummerTilEdit->setText(order->Or_Fakturanummer);
        }
        const TJobChoice choice = PreselectJob(order->Or_Status, order->Or_Ordretype, order->Ku_Type);
        FillInvoiceFromOrder(*order, choice.InvoiceCopy,
                             dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_VelgAlleVedOrdreutskrift")).toBool());
        if (QAbstractButton* item = FJobGroup->button(choice.Job))
            item->setChecked(true);
    }
    ChooseKey(lcPlukkListeLager, MainDepartment());
    ChooseKey(lcPakkseddelEnKunde_Lager, MainDepartment());
    if (JobIndex() >= 0)
        JobChanged();
    if (display) {
        ShowModal();
        SaveSettings();
    }
}

void TOrdreUtskriftForm::JobChanged()
{
    const int job = JobIndex();
    const TJobPanels panels = PanelsOfJob(job);
    Button1->setEnabled(panels.CanPrint);
    pnlOrdrebekreftelse->setVisible(panels.Ordrebekreftelse);
    pnlPlukkliste->setVisible(panels.Plukkliste);
    pnlPlukkliste->setTitle(PanelCaption(jobPlukkliste));
    pnlPakkseddel->setVisible(panels.Pakkseddel);
    pnlTilbud->setVisible(panels.Tilbud);
    pnlFaktura->setVisible(panels.Faktura);
    pnlFakturajournal->setVisible(panels.Fakturajournal);
    cbFakturaTaMedStdBeting->setVisible(panels.StdBetingelser);
    if (panels.Plukkliste) {
        if (CallingOrder) {
            rbPlukklisteOrdrenr->setChecked(true);
            PlukkListeKundenrEdit->setFocus();
        } else {
            ClearChoice({rbPlukklisteKundenr, rbPlukklisteOrdrenr, rbPlukklisteEtAntallOrdrer});
        }
    }
    if (panels.Pakkseddel && CallingOrder)
        psOrdrenummerEdit->setFocus();
    // A catalogue choice keeps the panel as it is: the settings would choose another.
    if (!IsKatalogUtvalg())
        LoadSettings();
    if (panels.Faktura) {
        UpdateFakturaControls();
        if (IsKatalogUtvalg())
            RefreshKatalogUtvalg();
    }
    if (cbCurrentOrder->isChecked())
        SelectCurrentOrder();
}

void TOrdreUtskriftForm::SelectCurrentOrder()
{
    if (!CallingOrder || !cbCurrentOrder->isChecked())
        return;
    const QString id = QString::number(CallingOrder->Or_ID);
    rbOrdrebekreftelseIntervall->setChecked(true);
    edOrdrebekreftelseFra->setText(id);
    edOrdrebekreftelseTil->setText(id);
    rbPlukklisteOrdrenr->setChecked(true);
    PlukkListeKundenrEdit->setText(QString::number(CallingOrder->Or_Ku_ID));
    PlukkListeOrdrenrEdit->setText(id);
    rbPakkseddelOrdrenr->setChecked(true);
    psOrdrenummerEdit->setText(id);
    psOrdrenummerTilEdit->setText(id);
    TilbudOrdrenrEdit->setText(id);
    SelectCurrentOrderInvoice();
}

void TOrdreUtskriftForm::LoadSettings()
{
    using namespace ostrel::ui;
    const int job = JobIndex();
    if (job < 0 || !dmDataModul)
        return;
    FLoadedJob = job;
    QSettings& reg = dmDataModul->OstrelRegistry();
    reg.beginGroup(JobSettingsGroup(job));
    AntEksEdit->setText(QString::number(StoredInt(reg, QStringLiteral("Copies")).value_or(1)));
    const int sort = StoredInt(reg, QStringLiteral("cbSort")).value_or(0);
    cbSort->setCurrentIndex(sort >= 0 && sort < cbSort->count() ? sort : 0);
    if (const auto manual = StoredBool(reg, QStringLiteral("cbManualFormSelection")))
        cbManualFormSelection->setChecked(*manual);
    cbCurrentOrder->setChecked(StoredBool(reg, QStringLiteral("cbCurrentOrder")).value_or(false));
    LoadInvoiceSettings(reg);
    LoadLabelSettings(reg, job);
    reg.endGroup();
}

void TOrdreUtskriftForm::SaveSettings()
{
    using namespace ostrel::ui;
    const int job = FLoadedJob;
    if (job < 0 || !dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    reg.beginGroup(JobSettingsGroup(job));
    if (const std::optional<int> copies = TypedCopies(AntEksEdit->text()))
        StoreValue(reg, QStringLiteral("Copies"), *copies);
    StoreValue(reg, QStringLiteral("cbSort"), cbSort->currentIndex());
    StoreValue(reg, QStringLiteral("cbManualFormSelection"), cbManualFormSelection->isChecked());
    StoreValue(reg, QStringLiteral("cbCurrentOrder"), cbCurrentOrder->isChecked());
    SaveInvoiceSettings(reg);
    SaveLabelSettings(reg, job);
    reg.endGroup();
    SaveCargonizerPrinter();
    reg.sync();
}

void TOrdreUtskriftForm::PrintProgress(int current, int total)
{
    lblStatus->setText(QStringLiteral("Skriver %1 av %2").arg(current).arg(total));
    ProgressBar->setMaximum(total);
    ProgressBar->setValue(current);
    QCoreApplication::processEvents();
    if (FCancelled)
        Abort();
}

namespace {

TPlukklisteUtvalg PickingSelection(const TOrdreUtskriftForm& f)
{
    TPlukklisteUtvalg u;
    u.Choice = f.rbPlukklisteKundenr->isChecked()          ? TPlukklisteUtvalg::Kundenummer
               : f.rbPlukklisteOrdrenr->isChecked()        ? TPlukklisteUtvalg::Ordrenummer
               : f.rbPlukklisteEtAntallOrdrer->isChecked() ? TPlukklisteUtvalg::EtAntall
                                                           : TPlukklisteUtvalg::None;
    u.Kunde = f.PlukkListeKundenrEdit->text();
    u.Ordre = f.PlukkListeOrdrenrEdit->text();
    u.Antall = f.PlukkListeAntallEdit->value();
    u.KunInternett = f.cbPlukklisteKunInternett->isChecked();
    u.Lager = Key(f.lcPlukkListeLager);
    return u;
}

TPakkseddelUtvalg PackingSelection(const TOrdreUtskriftForm& f)
{
    TPakkseddelUtvalg u;
    u.Choice = f.rbPakkseddelKundenummer->isChecked() ? TPakkseddelUtvalg::Kundenummer
               : f.rbFakturanummer->isChecked()       ? TPakkseddelUtvalg::Fakturanummer
                                                      : TPakkseddelUtvalg::Ordrenummer;
    u.FraOrdre = f.psOrdrenummerEdit->text();
    u.TilOrdre = f.psOrdrenummerTilEdit->text();
    u.Kunde = f.psKundenummerEdit->text();
    u.Lager = Key(f.lcPakkseddelEnKunde_Lager);
    u.FraFaktura = f.psFakturanummerEdit->text();
    u.TilFaktura = f.psFakturanummerTilEdit->text();
    return u;
}

void Check(const QString& fault)
{
    if (!fault.isEmpty())
        throw Exception(fault);
}

bool PickListsInOrder()
{
    return Confirm(QStringLiteral("Er plukklisten(e) i orden ? "));
}

bool TplLogin()
{
    return dmDataModul && IsTplLogin(dmDataModul->sUserName());
}

} // namespace

void TOrdreUtskriftForm::ValidateSelection()
{
    switch (JobIndex()) {
    case jobOrdrebekreftelse:
        if (CallingOrder && CallingOrder->Inserting)
            throw Exception(QStringLiteral("Du må lagre ordren før du kan skrive ordrebekreftelse"));
        if (rbOrdrebekreftelseIntervall->isChecked())
            Check(CheckOrdreIntervall(edOrdrebekreftelseFra->text(), edOrdrebekreftelseTil->text()));
        break;
    case jobPlukkliste:
    case jobPlukklisteEksternlager: {
        const TPlukklisteUtvalg u = PickingSelection(*this);
        Check(CheckPlukkliste(u));
        if (u.Choice == TPlukklisteUtvalg::Ordrenummer
            && kKundeSperret.Value({{"Or_ID", u.Ordre.trimmed().toInt()}}).toBool())
            throw Exception(QStringLiteral("Kan ikke skrive ut plukkliste fordi kunden er sperret"));
        if (u.Lager == 0)
            throw Exception(QStringLiteral("Du må velge et lager"));
        if (u.Choice == TPlukklisteUtvalg::Kundenummer
            && !Confirm(QStringLiteral("Er du sikker på at du vil samle og skrive ut alle plukklister for denne kunden?")))
            throw Exception(QStringLiteral("Utskrift avbrutt"));
        break;
    }
    case jobPakkseddel:
        Check(CheckPakkseddel(PackingSelection(*this)));
        break;
    case jobInternfaktura:
    case jobEksternfaktura:
    case jobInternettfaktura:
        ValidateInvoices();
        break;
    case jobFakturajournal: {
        Check(CheckFakturajournal(dtpFakturajournalFOM->date(), dtpFakturajournalTOM->date(),
                                  cbFakturajournalUtvalg->isChecked(), QDateTime::currentDateTime()));
        break;
    }
    case jobTilbud:
        if (TilbudOrdrenrEdit->text().trimmed().isEmpty())
            throw Exception(QStringLiteral("Tast inn et gyldig ordrenummer"));
        break;
    case -1:
        throw Exception(QStringLiteral("Du må velge hva som skal skrives ut"));
    default:
        break;
    }
}

void TOrdreUtskriftForm::Button1Click()
{
    if (!IsCreated())
        FormCreate();
    ValidateSelection();
    ProgressBar->show();
    lblStatus->show();
    SetRunning(true);
    const auto restore = qScopeGuard([this] {
        SetRunning(false);
        ProgressBar->hide();
        lblStatus->hide();
    });
    RunPrintJob();
}

void TOrdreUtskriftForm::RunPrintJob()
{
    // A shown dialog closes after each run, also after an error.
    const auto close = qScopeGuard([this] { SetModalResult(TModalResult::mrOk); });
    const int job = JobIndex();
    if (TplLogin() && job != jobPlukkliste && job != jobPakkseddel)
        throw Exception(QStringLiteral("Du har kun tilgang til utskrift av plukkliste og pakkseddel."));
    APrintJob->SetOrderBy(APrintJob->qryOrdrelinje, LineOrder(cbSort->currentIndex()));
    APrintJob->DisplayProcessedCount = !cbIkkeVisMeldinger->isChecked();
    const std::optional<int> copies = TypedCopies(AntEksEdit->text());
    if (!copies)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(AntEksEdit->text()));
    APrintJob->DefaultCopies = *copies;
    APrintJob->SetManualFormSelection(cbManualFormSelection->isChecked());
    APrintJob->CargonizerPrinterId = FCargonizerPrinterId;
    APrintJob->DefaultPreview = VisPaaSkjermCheck->isChecked();
    APrintJob->DefaultPrint = cbPrint->isChecked();
    APrintJob->MailTheDocument = cbMailTheDocument->isChecked();
    APrintJob->ExportFormats.clear();
    if (cbMailTheDocument->isChecked())
        for (int i = 0; i < cbMailFileFormats->count(); ++i)
            if (cbMailFileFormats->item(i)->checkState() == Qt::Checked)
                Include(APrintJob->ExportFormats, TOstrelInvoiceExportFormats(i));
    APrintJob->RenderToFileOnly = false;
    APrintJob->RenderFileNameFieldName.clear();
    // The engine keeps a line condition until another replaces it: each job starts from none.
    APrintJob->SetWhereClauseLinje(QStringLiteral("AND true"));
    switch (job) {
    case jobOrdrebekreftelse:
        PrintOrdrebekreftelser();
        break;
    case jobPlukkliste:
        PrintPlukklister();
        break;
    case jobPlukklisteEksternlager:
        PrintPlukklisterEksternlager();
        break;
    case jobPakkseddel:
        PrintPakksedler();
        break;
    case jobInternfaktura:
    case jobEksternfaktura:
    case jobInternettfaktura:
        LagFakturaer();
        break;
    case jobFakturajournal:
        PrintFakturajournal();
        break;
    case jobTilbud:
        PrintTilbud();
        break;
    default:
        throw Exception(QStringLiteral("Denne utskriften kan ikke kjøres herfra"));
    }
}

void TOrdreUtskriftForm::PrintOrdrebekreftelser()
{
    if (!CallingOrder)
        throw Exception(QStringLiteral("Ordrebekreftelse kan ikke skrives ut"));
    APrintJob->SetPrintJobType(TPrintJobType::pjtOrdrebekreftelse);
    if (rbOrdrebekreftelseIntervall->isChecked()) {
        const TCondition c = OrdreIntervallCondition(edOrdrebekreftelseFra->text(), edOrdrebekreftelseTil->text());
        APrintJob->SetWhereClause(c.Clause, c.Params);
    } else if (rbOrdrebekreftelseKatalog->isChecked()) {
        const QList<int> orders = TApplicationContext::Instance().MainServices().OrderCatalogueSelection();
        if (orders.isEmpty())
            throw Exception(QStringLiteral("Du må først gjøre et utvalg i katalogen"));
        const TCondition c = OrdrerCondition(orders);
        APrintJob->SetWhereClause(c.Clause, c.Params);
    } else {
        throw Exception(QStringLiteral("Ugyldig utvalg"));
    }
    APrintJob->SetExcludeNonProducedProducts(cbIkkeProduserte->isChecked());
    if (!cbSkrivKunTilPdf->isChecked()) {
        APrintJob->Execute();
        return;
    }
    const auto folder = ostrel::ui::Shell().ExistingFolder(this, QStringLiteral("Velg en mappe hvor ordrebekreftelsene skal lagres"));
    if (!folder)
        return;
    RenderPdfOnly();
    APrintJob->RenderFileNameFieldName = QStringLiteral("Kunde_Ku_Navn");
    APrintJob->GeneratedFiles.Clear();
    APrintJob->Execute();
    // Each file goes into the chosen folder under its own name; one that will not move stays.
    const QDir target(*folder);
    for (int i = 0; i < APrintJob->GeneratedFiles.Count(); ++i) {
        const QString file = APrintJob->GeneratedFiles[i].FileName;
        QFile::rename(file, target.filePath(QFileInfo(file).fileName()));
    }
}

void TOrdreUtskriftForm::PrintOrdrebekreftelse2(int orId, TGeneratedFiles& files)
{
    if (!IsCreated())
        FormCreate();
    const TCondition c = OrdreCondition(orId);
    APrintJob->SetWhereClause(c.Clause, c.Params);
    APrintJob->SetPrintJobType(TPrintJobType::pjtOrdrebekreftelse);
    RenderPdfOnly();
    APrintJob->GeneratedFiles.Clear();
    APrintJob->Execute();
    for (int i = 0; i < APrintJob->GeneratedFiles.Count(); ++i)
        files.AddFile(APrintJob->GeneratedFiles[i].FileName);
}

QList<QString> TOrdreUtskriftForm::PrintOrdrebekreftelse2(int orId)
{
    TGeneratedFiles files;
    PrintOrdrebekreftelse2(orId, files);
    QList<QString> names;
    for (int i = 0; i < files.Count(); ++i)
        names << files[i].FileName;
    return names;
}

void TOrdreUtskriftForm::RenderPdfOnly()
{
    APrintJob->ExportFormats = {TOstrelInvoiceExportFormats::efPDF};
    APrintJob->DisplayProcessedCount = false;
    APrintJob->RenderToFileOnly = true;
    APrintJob->DefaultPrint = false;
    APrintJob->DefaultPreview = false;
    APrintJob->MailTheDocument = false;
}

void TOrdreUtskriftForm::PrintTilbud()
{
    Check(CheckTilbudOrdre(TilbudOrdrenrEdit->text()));
    const TCondition c = OrdreCondition(TilbudOrdrenrEdit->text().trimmed().toInt());
    APrintJob->SetWhereClause(c.Clause, c.Params);
    APrintJob->SetPrintJobType(TPrintJobType::pjtTilbud);
    APrintJob->Execute();
}

void TOrdreUtskriftForm::MarkPrinted(const QString& fotId)
{
    QList<int> ids;
    TDataSet* orders = APrintJob->qryOrdre;
    if (orders->Active())
        for (orders->First(); !orders->Eof(); orders->Next())
            ids << orders->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
    MarkedOrders.clear();
    if (ids.isEmpty())
        return;
    const auto marked = kMarkOrdersPrinted.Open({{"Ids", ArrayLiteral(ids)}, {"Fot_ID", fotId}});
    for (marked->First(); !marked->Eof(); marked->Next())
        MarkedOrders << marked->Fields().first()->AsInteger();
}

void TOrdreUtskriftForm::PrintPlukklister()
{
    const TPlukklisteUtvalg u = PickingSelection(*this);
    if (TplLogin()) {
        if (u.Ordre.trimmed().isEmpty())
            throw Exception(QStringLiteral("Du må taste inn et ordrenummer"));
        APrintJob->SetPrintJobType(TPrintJobType::pjtPlukkliste);
        APrintJob->SetOrderBy(APrintJob->qryOrdrelinje, QStringLiteral("ORDER BY VR_RO_ID"));
        const TCondition c = TplPlukklisteCondition(u.Ordre.trimmed().toInt());
        APrintJob->SetWhereClause(c.Clause, c.Params);
        APrintJob->Execute();
        return;
    }
    try {
        QList<int> customers;
        if (u.Choice == TPlukklisteUtvalg::EtAntall) {
            const auto list = kArbeidsliste.Open({{"Lager", u.Lager},
                                                  {"Typer", WorkListOrderTypes(u.KunInternett)},
                                                  {"Antall", u.Antall}});
            QList<int> ofOrders;
            for (list->First(); !list->Eof(); list->Next())
                ofOrders << list->FieldByName(QStringLiteral("Or_Ku_ID"))->AsInteger();
            customers = FirstCustomers(ofOrders, u.Antall);
        } else if (u.Choice == TPlukklisteUtvalg::Kundenummer) {
            customers << u.Kunde.trimmed().toInt();
            // The customer's open orders from the warehouse may go on one collective order.
            if (Confirm(QStringLiteral("Samle alle ordrene for kunden?"))) {
                TScopedTransaction tx(ostrel::db::kMainConnection);
                for (const int customer : std::as_const(customers))
                    kLagSamleordre.Value({{"Ku_Id", customer}, {"Ik_Ku_Id", u.Lager}});
                tx.Commit();
            }
        }
        const TCondition c = PlukklisteCondition(u, customers);
        APrintJob->SetPrintJobType(TPrintJobType::pjtPlukkliste);
        APrintJob->SetWhereClause(c.Clause, c.Params);
        APrintJob->Execute();
        if (u.Choice == TPlukklisteUtvalg::EtAntall && PlukklisteSamleCheckBox->isChecked())
            PrintSamleplukkliste(customers, u.Lager, u.KunInternett);
        if (APrintJob->qryOrdre->IsEmpty())
            return;
        if (ConfirmPlukkListeOK && !PickListsInOrder())
            return;
        MarkPrinted(QStringLiteral("OPL"));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowInformation(ExceptionMessage(e));
    }
}

void TOrdreUtskriftForm::PrintPlukklisterEksternlager()
{
    const TPlukklisteUtvalg u = PickingSelection(*this);
    if (u.Choice != TPlukklisteUtvalg::Kundenummer && u.Choice != TPlukklisteUtvalg::Ordrenummer)
        throw Exception(QStringLiteral("Plukkliste for eksternt lager skrives ut for et kundenummer eller et ordrenummer"));
    const TCondition c = EksternlagerCondition(u);
    APrintJob->SetWhereClause(c.Clause, c.Params);
    APrintJob->SetPrintJobType(TPrintJobType::pjtPlukklisteksternlager);
    APrintJob->Execute();
    if (!PickListsInOrder())
        return;
    try {
        MarkPrinted(QStringLiteral("OPE"));
    } catch (const EDatabaseError& e) {
        ShowInformation(ExceptionMessage(e));
    }
}

void TOrdreUtskriftForm::PrintPakkseddel(int orId)
{
    if (!IsCreated())
        FormCreate();
    rbPakkseddelOrdrenr->setChecked(true);
    psOrdrenummerEdit->setText(QString::number(orId));
    psOrdrenummerTilEdit->setText(QString::number(orId));
    PrintPakksedler();
}

void TOrdreUtskriftForm::PrintPakksedler()
{
    const TPakkseddelUtvalg u = PackingSelection(*this);
    Check(CheckPakkseddelFields(u));
    if (TplLogin()) {
        if (u.FraOrdre.trimmed().isEmpty())
            throw Exception(QStringLiteral("Du må taste inn et ordrenummer"));
        if (kPrislapper.Value({{"Or_ID", u.FraOrdre.trimmed().toInt()}}).toDouble() > 0)
            ShowInformation(QStringLiteral("Du må huske å bestille og skrive ut prislapper for ordrenummer %1").arg(u.FraOrdre.trimmed()));
    }
    const TCondition c = PakkseddelCondition(u);
    APrintJob->SetPrintJobType(TPrintJobType::pjtPakkseddel);
    APrintJob->SetWhereClause(c.Clause, c.Params);
    // The engine keeps a blank condition's predecessor: an explicit one replaces it.
    APrintJob->SetWhereClauseLinje(PakkseddelLineCondition(cbPakkseddelVisBareLeverte->isChecked()));
    APrintJob->BeforePrintOncePerOrderOnly = true;
    PrepareLabels();
    // The labels belong to this run only: no later job of the dialog prints them.
    const auto noLabels = qScopeGuard([this] { APrintJob->BeforeOrdrePrint = nullptr; });
    APrintJob->Execute();
    // A price-label failure is told; the packing slips printed still get their bit.
    if (cbSkrivPrislapper->isChecked()) {
        try {
            PrintPrislapper();
        } catch (const std::exception& e) {
            ShowInformation(ExceptionMessage(e));
        }
    }
    try {
        MarkPrinted(QStringLiteral("OPS"));
    } catch (const EDatabaseError& e) {
        ShowInformation(ExceptionMessage(e));
    }
}
