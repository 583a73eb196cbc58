/*
 * Turns the state of the dialog's widgets into plain values and drives a print run with them.
 * JobChanged is the hub of the interface: it shows the panels of the chosen job, loads that job's
 * kept options and puts the calling order back into the fields. A run goes from Button1Click
 * through ValidateSelection to RunPrintJob, which configures the model and then prints through it
 * or through the invoice methods. The engine reports back to PrintProgress, where a cancel takes
 * effect. FormCreate must have run before any of this, so the public entry points that print or
 * open the dialog call it when needed.
 */
#include "tordreutskriftform.h"

#include "ordreutskriftwidgets.h"
#include "tfrmprintjob.h"
#include "tordreutskriftformrules.h"

#include "core/datamodul.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/shellservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>

using namespace ostrel::documents;

// Only builds and connects widgets; the engine and the lookup data wait for FormCreate.
// MarkedOrders is declared before FModel in the class and so already exists when the model is
// constructed with it.
TOrdreUtskriftForm::TOrdreUtskriftForm(QWidget* parent)
    : TGenericDlgForm(parent), FModel(std::make_unique<TOrdreUtskriftModel>(MarkedOrders))
{
    setObjectName(QStringLiteral("OrdreUtskriftForm"));
    setWindowTitle(QStringLiteral("Utskrifter fra ordre"));
    BuildPanels();
    ConnectFieldHelpers();
}

TOrdreUtskriftForm::~TOrdreUtskriftForm() = default;

// Must run once per dialog: a second run would connect the buttons twice and make another engine.
// Callers therefore test IsCreated first. APrintJob is created before the signals below are
// connected, because their handlers use it without a null test.
void TOrdreUtskriftForm::FormCreate()
{
    TGenericDlgForm::FormCreate();
    ostrel::ui::BindLookup(lcPlukkListeLager, QStringLiteral("Avdeling"));
    ostrel::ui::BindLookup(lcPakkseddelEnKunde_Lager, QStringLiteral("Avdeling"));
    APrintJob = new TfrmPrintJob(this);
    FModel->Engine = APrintJob;
    APrintJob->OnPrintProgress = [this](TfrmPrintJob*, int current, int total) { PrintProgress(current, total); };
    LoadWmsPrinters();
    FillPrinterList();
    LoadCargonizerPrinter();
    // idClicked comes only from a click, not from setChecked, so Execute and SetJobIndex call
    // JobChanged themselves.
    connect(FJobGroup, &QButtonGroup::idClicked, this, ostrel::ui::Guarded([this] { JobChanged(); }));
    connect(Button1, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Button1Click(); }));
    connect(btnFormular, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { APrintJob->EditForms(this); }));
    // While a job runs "Avbryt" stops it after the document at hand; otherwise it closes.
    connect(btnAvbryt, &QPushButton::clicked, this, [this] {
        // During a run only the flag is set. The click arrives while PrintProgress processes
        // events, and PrintProgress breaks off the run when it finds the flag.
        if (FRunning)
            FCancelled = true;
        else
            SetModalResult(TModalResult::mrCancel);
    });
    // The department of new invoices is the user's own, else the main department; the
    // employee is the user's.
    ostrel::ui::BindLookup(dblcInternkunde, QStringLiteral("Avdeling"));
    ostrel::ui::BindLookup(dblcAnId, QStringLiteral("AnsattNr"));
    ChooseKey(dblcInternkunde, TOrdreUtskriftModel::DefaultDepartment());
    // A user without a row in the list gives findData -1, which leaves no employee chosen.
    if (dmDataModul)
        dblcAnId->setCurrentIndex(dblcAnId->findData(dmDataModul->Bruker_ID));
    cbKunAnsatt->setChecked(true);
    UpdateFakturaControls();
}

// The choice of signal matters here. clicked and textEdited answer only to the user, so Execute
// and SelectCurrentOrder can fill fields without these handlers changing a choice or emptying the
// packing slips. textChanged and toggled also follow changes made by code.
void TOrdreUtskriftForm::ConnectFieldHelpers()
{
    using ostrel::ui::Guarded;
    for (QCheckBox* box : {VisPaaSkjermCheck, cbPrint, cbMailTheDocument})
        connect(box, &QCheckBox::clicked, this, Guarded([this, box] { OutputOptionClicked(box); }));
    // A from field gives its to field the same number.
    const std::pair<QLineEdit*, QLineEdit*> ranges[] = {{edOrdrebekreftelseFra, edOrdrebekreftelseTil},
                                                        {psOrdrenummerEdit, psOrdrenummerTilEdit},
                                                        {psFakturanummerEdit, psFakturanummerTilEdit}};
    // Typing 100 in the from field puts 100 in the to field, which can then be raised to 120 by
    // itself; the next change of the from field overwrites it. Code that sets both must therefore
    // set the from field first.
    for (const auto& [from, to] : ranges)
        connect(from, &QLineEdit::textChanged, to, &QLineEdit::setText);
    // Entering a packing-slip field chooses its selection.
    for (QWidget* w : std::initializer_list<QWidget*>{psOrdrenummerEdit, psOrdrenummerTilEdit, psKundenummerEdit,
                                                      lcPakkseddelEnKunde_Lager, psFakturanummerEdit, psFakturanummerTilEdit})
        w->installEventFilter(this);
    // A customer number chooses its radio button. When the field is emptied, or holds only spaces,
    // none of the three choices stays on, and Utvalg then reports the choice as None.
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
    // valueChanged also comes from setValue, so the focus test limits the clearing to a count the
    // user enters in the field.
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
    // qOverload<>() picks the setFocus without arguments; the name alone is ambiguous, as QWidget
    // also has one that takes a focus reason.
    connect(rbPlukklisteKundenr, &QRadioButton::clicked, PlukkListeKundenrEdit, qOverload<>(&QWidget::setFocus));
    connect(rbPlukklisteOrdrenr, &QRadioButton::clicked, PlukkListeOrdrenrEdit, qOverload<>(&QWidget::setFocus));
    connect(cbCurrentOrder, &QCheckBox::clicked, this, Guarded([this] { SelectCurrentOrder(); }));
    ConnectInvoiceHelpers();
    connect(rbOrdrebekreftelseKatalog, &QRadioButton::clicked, this, Guarded([this] { CatalogueChosen(); }));
    // Files only go with the catalogue's orders.
    connect(cbSkrivKunTilPdf, &QCheckBox::clicked, this, Guarded([this](bool on) {
                if (on) {
                    // setChecked sends no clicked signal, so CatalogueChosen is called directly to
                    // check and count the catalogue's orders.
                    rbOrdrebekreftelseKatalog->setChecked(true);
                    CatalogueChosen();
                }
            }));
    connect(rbOrdrebekreftelseIntervall, &QRadioButton::toggled, lblKatalogAntall, [this](bool on) {
        if (on)
            lblKatalogAntall->hide();
    });
}

// Watches the six packing-slip fields given this filter in ConnectFieldHelpers. Focus set by code
// counts too, as when JobChanged moves it to the order number. The event is passed on to the base
// class in every case, so the fields still get their focus handling.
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
    // The orders are read here only to be counted or to refuse an empty selection. Utvalg passes
    // on just the Katalog flag, not these ids.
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

// Called when the user edits the picking-list selection, so that numbers filled in from the
// calling order do not stay behind in the packing-slip fields. The warehouse and the chosen radio
// button are left alone.
void TOrdreUtskriftForm::EmptyPackingSelection()
{
    for (QLineEdit* e : {psOrdrenummerEdit, psOrdrenummerTilEdit, psKundenummerEdit, psFakturanummerEdit, psFakturanummerTilEdit})
        e->clear();
}

// Makes the three output boxes a choice of one or none. Ticking preview unticks and disables print
// and mail; unticking it enables them again with all three off. The engine's defaults are then set
// from the boxes. setChecked sends no clicked signal, so the handler does not call itself.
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
    // While mail is ticked the other two boxes are disabled, so it is unticked through its own
    // click, and that click hides the formats. Each new tick starts with only the first format
    // chosen.
    if (box == cbMailTheDocument) {
        cbMailFileFormats->setVisible(box->isChecked());
        if (box->isChecked())
            for (int i = 0; i < cbMailFileFormats->count(); ++i)
                cbMailFileFormats->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
    }
}

// The button ids are the job numbers; -1 means that no job is chosen.
int TOrdreUtskriftForm::JobIndex() const
{
    return FJobGroup->checkedId();
}

// A number without a button leaves the choice as it was, but the panels are still refreshed.
void TOrdreUtskriftForm::SetJobIndex(int job)
{
    if (QAbstractButton* item = FJobGroup->button(job))
        item->setChecked(true);
    JobChanged();
}

// Prepares the dialog for an order, or for none when order is null, and shows it if display is
// true. With display false the fields are filled and nothing is saved, so that a caller can go on
// to Button1Click.
void TOrdreUtskriftForm::Execute(const TOrderPrintFacts* order, bool display)
{
    if (!IsCreated())
        FormCreate();
    // The dialog can be used again, so the order of the previous call must not survive into a call
    // without one.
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
        // With this setting on, the order and invoice numbers of the packing slips are not taken
        // from the order; the customer number above is filled in either way. FillInvoiceFromOrder
        // gets the same setting as its allOrders argument.
        if (!(dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_VelgAlleVedOrdreutskrift")).toBool())) {
            psOrdrenummerEdit->setText(id);
            psOrdrenummerTilEdit->setText(id);
            psFakturanummerEdit->setText(order->Or_Fakturanummer);
            psFakturanummerTilEdit->setText(order->Or_Fakturanummer);
        }
        const TJobChoice choice = PreselectJob(order->Or_Status, order->Or_Ordretype, order->Ku_Type);
        FillInvoiceFromOrder(*order, choice.InvoiceCopy,
                             dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_VelgAlleVedOrdreutskrift")).toBool());
        // This only marks the button. The panels follow through JobChanged further down, after the
        // warehouses are set.
        if (QAbstractButton* item = FJobGroup->button(choice.Job))
            item->setChecked(true);
    }
    ChooseKey(lcPlukkListeLager, TOrdreUtskriftModel::MainDepartment());
    ChooseKey(lcPakkseddelEnKunde_Lager, TOrdreUtskriftModel::MainDepartment());
    if (JobIndex() >= 0)
        JobChanged();
    // The options are saved however the dialog was closed, also after a cancel, since the modal
    // result is not looked at.
    if (display) {
        ShowModal();
        SaveSettings();
    }
}

// The order of the steps matters: panels first, then the kept options, then the invoice controls
// that depend on them, and last the current order, whose box LoadSettings may just have ticked.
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
        // With a calling order its number is the ready choice. Without one nothing is chosen, so
        // the user has to pick a selection.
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
    // Has to come after LoadSettings, which sets this box from the kept options of the job.
    if (cbCurrentOrder->isChecked())
        SelectCurrentOrder();
}

// Fills the fields of all the order panels at once, whichever job is chosen, so they hold the same
// order after a change of job. Without a calling order or without the tick it does nothing;
// unticking leaves the numbers in place.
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

// Fills the option controls from the chosen job's group and records that job in FLoadedJob.
// Without a job or a data module the controls and FLoadedJob stay as they are.
void TOrdreUtskriftForm::LoadSettings()
{
    const int job = JobIndex();
    if (job < 0 || !dmDataModul)
        return;
    FLoadedJob = job;
    QSettings& reg = dmDataModul->OstrelRegistry();
    reg.beginGroup(JobSettingsGroup(job));
    const TJobSettings kept = ReadJobSettings(reg, cbSort->count());
    AntEksEdit->setText(QString::number(*kept.Copies));
    cbSort->setCurrentIndex(kept.Sort);
    // A job with no kept value leaves the box as the previous job had it.
    if (kept.ManualFormSelection)
        cbManualFormSelection->setChecked(*kept.ManualFormSelection);
    cbCurrentOrder->setChecked(kept.CurrentOrder);
    LoadInvoiceSettings(reg);
    LoadLabelSettings(reg, job);
    // The settings object is shared through the data module, so the group has to be closed before
    // other code uses its own keys.
    reg.endGroup();
}

// Saves under the job whose options were loaded, which need not be the one chosen now. JobChanged
// skips loading for a catalogue choice: with job 4 loaded and a catalogue chosen, a switch to job
// 5 leaves FLoadedJob at 4, and the options go back to the group of job 4.
void TOrdreUtskriftForm::SaveSettings()
{
    const int job = FLoadedJob;
    if (job < 0 || !dmDataModul)
        return;
    QSettings& reg = dmDataModul->OstrelRegistry();
    reg.beginGroup(JobSettingsGroup(job));
    WriteJobSettings(reg, {.Copies = TypedCopies(AntEksEdit->text()),
                           .Sort = cbSort->currentIndex(),
                           .ManualFormSelection = cbManualFormSelection->isChecked(),
                           .CurrentOrder = cbCurrentOrder->isChecked()});
    SaveInvoiceSettings(reg);
    SaveLabelSettings(reg, job);
    reg.endGroup();
    // Written after endGroup because this printer belongs to the dialog and not to a job; inside
    // the group its key would end up under the job's.
    SaveCargonizerPrinter();
    reg.sync();
}

// The engine calls this during a run. processEvents repaints the progress and delivers a click on
// "Avbryt"; without it FCancelled could not change before the run ended. SetRunning keeps the
// other controls disabled meanwhile, so that no second run starts from here.
void TOrdreUtskriftForm::PrintProgress(int current, int total)
{
    lblStatus->setText(QStringLiteral("Skriver %1 av %2").arg(current).arg(total));
    ProgressBar->setMaximum(total);
    ProgressBar->setValue(current);
    QCoreApplication::processEvents();
    if (FCancelled)
        Abort();
}

// Copies all order panels, whichever job is chosen, and leaves it to the model to use the part it
// needs. Numbers are passed as the text typed, so checking and converting them is not done here.
TOrdreUtvalg TOrdreUtskriftForm::Utvalg() const
{
    TOrdreUtvalg u;
    u.HasCallingOrder = CallingOrder.has_value();
    // The test of CallingOrder comes first because the optional may be empty; the result is then
    // false.
    u.CallingOrderInserting = CallingOrder && CallingOrder->Inserting;
    u.Intervall = rbOrdrebekreftelseIntervall->isChecked();
    u.Katalog = rbOrdrebekreftelseKatalog->isChecked();
    u.Fra = edOrdrebekreftelseFra->text();
    u.Til = edOrdrebekreftelseTil->text();
    u.IkkeProduserte = cbIkkeProduserte->isChecked();
    u.KunPdf = cbSkrivKunTilPdf->isChecked();
    TPlukklisteUtvalg& p = u.Plukkliste;
    p.Choice = rbPlukklisteKundenr->isChecked()          ? TPlukklisteUtvalg::Kundenummer
               : rbPlukklisteOrdrenr->isChecked()        ? TPlukklisteUtvalg::Ordrenummer
               : rbPlukklisteEtAntallOrdrer->isChecked() ? TPlukklisteUtvalg::EtAntall
                                                         : TPlukklisteUtvalg::None;
    p.Kunde = PlukkListeKundenrEdit->text();
    p.Ordre = PlukkListeOrdrenrEdit->text();
    p.Antall = PlukkListeAntallEdit->value();
    p.KunInternett = cbPlukklisteKunInternett->isChecked();
    p.Lager = Key(lcPlukkListeLager);
    u.Samleplukkliste = PlukklisteSamleCheckBox->isChecked();
    u.ConfirmPlukkListeOK = ConfirmPlukkListeOK;
    TPakkseddelUtvalg& k = u.Pakkseddel;
    // Unlike the picking list, this choice has no None: with neither of the two buttons on, the
    // order number applies.
    k.Choice = rbPakkseddelKundenummer->isChecked() ? TPakkseddelUtvalg::Kundenummer
               : rbFakturanummer->isChecked()       ? TPakkseddelUtvalg::Fakturanummer
                                                    : TPakkseddelUtvalg::Ordrenummer;
    k.FraOrdre = psOrdrenummerEdit->text();
    k.TilOrdre = psOrdrenummerTilEdit->text();
    k.Kunde = psKundenummerEdit->text();
    k.Lager = Key(lcPakkseddelEnKunde_Lager);
    k.FraFaktura = psFakturanummerEdit->text();
    k.TilFaktura = psFakturanummerTilEdit->text();
    u.BareLeverte = cbPakkseddelVisBareLeverte->isChecked();
    u.Etiketter = LabelChoice();
    u.Prislapper = cbSkrivPrislapper->isChecked();
    u.JournalFom = dtpFakturajournalFOM->date();
    u.JournalTom = dtpFakturajournalTOM->date();
    u.JournalUtvalg = cbFakturajournalUtvalg->isChecked();
    u.Tilbud = TilbudOrdrenrEdit->text();
    return u;
}

TRunOptions TOrdreUtskriftForm::RunOptions() const
{
    TRunOptions o;
    o.Sort = cbSort->currentIndex();
    // The box says not to show messages, so its value is turned round.
    o.ShowMessages = !cbIkkeVisMeldinger->isChecked();
    o.Copies = AntEksEdit->text();
    o.ManualFormSelection = cbManualFormSelection->isChecked();
    o.CargonizerPrinterId = FCargonizerPrinterId;
    o.Preview = VisPaaSkjermCheck->isChecked();
    o.Print = cbPrint->isChecked();
    o.Mail = cbMailTheDocument->isChecked();
    // Formats are passed as row numbers, so ticks in the first and third row give 0 and 2. They
    // are collected even when mail is off, and Mail tells whether they apply.
    for (int i = 0; i < cbMailFileFormats->count(); ++i)
        if (cbMailFileFormats->item(i)->checkState() == Qt::Checked)
            o.MailFormats << i;
    return o;
}

// The three invoice jobs are checked by the dialog, as their choices are not part of Utvalg. Every
// other job, the invoice journal included, is checked by the model.
void TOrdreUtskriftForm::ValidateSelection()
{
    const int job = JobIndex();
    if (job == jobInternfaktura || job == jobEksternfaktura || job == jobInternettfaktura)
        ValidateInvoices();
    else
        FModel->Validate(job, Utvalg());
}

void TOrdreUtskriftForm::Button1Click()
{
    if (!IsCreated())
        FormCreate();
    // Comes before the progress is shown and before RunPrintJob, whose guard closes the dialog. A
    // fault in the selection thus leaves the dialog open for the user to correct.
    ValidateSelection();
    ProgressBar->show();
    lblStatus->show();
    SetRunning(true);
    // A guard is used because a failing or cancelled run leaves by an exception, and the controls
    // must be enabled again then too.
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
    // The options must reach the model before any of the branches below prints.
    FModel->Configure(job, RunOptions());
    switch (job) {
    case jobInternfaktura:
    case jobEksternfaktura:
    case jobInternettfaktura:
        LagFakturaer();
        break;
    case jobFakturajournal:
        PrintFakturajournal();
        break;
    default:
        // The dialog passes itself as owner, through which the model asks for a folder, price
        // labels or the batch picking list.
        FModel->Print(job, Utvalg(), *this);
    }
}

// The model calls back for the folder because the question needs a parent window, which only the
// dialog can give.
std::optional<QString> TOrdreUtskriftForm::ConfirmationFolder()
{
    return ostrel::ui::Shell().ExistingFolder(this, QStringLiteral("Velg en mappe hvor ordrebekreftelsene skal lagres"));
}

// Goes straight to the model, without the panels, the check of the selection or the progress
// display.
void TOrdreUtskriftForm::PrintOrdrebekreftelse2(int orId, TGeneratedFiles& files)
{
    if (!IsCreated())
        FormCreate();
    FModel->PrintOrdrebekreftelse2(orId, files);
}

// Returns the names in the order the files were added; the list is empty when nothing was
// generated.
QList<QString> TOrdreUtskriftForm::PrintOrdrebekreftelse2(int orId)
{
    TGeneratedFiles files;
    PrintOrdrebekreftelse2(orId, files);
    QList<QString> names;
    for (int i = 0; i < files.Count(); ++i)
        names << files[i].FileName;
    return names;
}

// Prints one order's packing slip without showing the dialog, by putting the same number in both
// ends of the range. The order-number button must be on, or Utvalg would report a customer or
// invoice selection. The other packing-slip choices, such as labels and delivered lines only,
// apply as they stand on the panel.
void TOrdreUtskriftForm::PrintPakkseddel(int orId)
{
    if (!IsCreated())
        FormCreate();
    rbPakkseddelOrdrenr->setChecked(true);
    psOrdrenummerEdit->setText(QString::number(orId));
    psOrdrenummerTilEdit->setText(QString::number(orId));
    FModel->PrintPakksedler(Utvalg(), *this);
}
