/*
 * Builds the window for payment batches and passes what the user does on to the model. The
 * constructor binds header, line grid and OCR panel to the model's datasets; from then on the
 * signals of the batch and line datasets lead to UpdateControls, which redraws the status and
 * discount texts. The ledger search fills a line with the number picked in TReskontroSokForm.
 * Printing saves, runs the journal report and, after a confirmation, hands the report's criteria
 * to the model for posting.
 */
#include "tinnbetalingform.h"

#include "innbetalingmodel.h"
#include "tfrminnbetalingkonto.h"
#include "tqrinnbetalingsjournalform.h"
#include "treskontrosokform.h"

#include "core/dialogs.h"
#include "core/exception.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/fieldform.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caption is read as UTF-8 because of letters such as the ø in "&Første"; the object name is
// plain ASCII, so Latin-1 is enough.
QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The parent owns the action, while the menu or view it is added to merely shows it.
QAction* Action(QObject* parent, const char* name, const char* caption)
{
    auto* a = new QAction(QString::fromUtf8(caption), parent);
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

// The model is created in the initializer list because the body hands its datasets to the grid and
// to the signal connections.
TInnbetalingForm::TInnbetalingForm() : model(new TInnbetalingModel)
{
    SetModel(model);
    // "viewLinjer" is the name AddView gets further down; the two have to be renamed together.
    SetDescription({.MainDataSet = "Innbetaling", .MainTable = "Innbetaling", .IdFieldname = "Ib_Id",
                    .LookupFieldname = "Ib_Id", .Windowed = true, .KeptGridViews = {"viewLinjer"}});

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("pnlInnbetaling"));
    // The property names the dataset of the fields on this panel. pnlOCR lies inside it but
    // carries a name of its own, because its fields belong to the OCR query and not to the batch.
    form->setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("Innbetaling"));
    auto* layout = new QVBoxLayout(form);
    auto* top = new QHBoxLayout;
    auto* header = new QWidget(form);
    header->setObjectName(QStringLiteral("pnlHode"));
    TFieldForm f(header, QStringLiteral("Innbetaling"));
    f.Text(QStringLiteral("Ib_Dato"), QStringLiteral("Innbetalingsdato:"));
    f.Lookup(QStringLiteral("Ib_An_Id"), QStringLiteral("Brukerkode:"), QStringLiteral("AnsattAktivKode"));
    f.Lookup(QStringLiteral("Ib_Ibk_Konto"), QStringLiteral("Konto:"), QStringLiteral("InnbetalingKonto"));
    btnKonti = Button(header, "btnKonti", "Konti...");
    f.Row(QString(), btnKonti);
    f.Text(QStringLiteral("Ib_Id"), QStringLiteral("Bunt.nr"))->setReadOnly(true);
    lblStatusTekst = new QLabel(header);
    lblStatusTekst->setObjectName(QStringLiteral("lblStatusTekst"));
    f.Row(QStringLiteral("Status:"), lblStatusTekst);
    top->addWidget(header, 1);
    auto* side = new QVBoxLayout;
    auto* note = new QLabel(QStringLiteral("NB! Du må lagre 'hodet' før du legger til linjer."), form);
    note->setObjectName(QStringLiteral("lblNB"));
    side->addWidget(note);
    btnStatus = Button(form, "btnStatus", "Klar for innbetalingsjournal");
    btnStatus->setToolTip(QStringLiteral("Når du er ferdig med bunten, klikker du her, og den blir med på innbetalingsjournalen"));
    side->addWidget(btnStatus);
    side->addStretch();
    top->addLayout(side);
    layout->addLayout(top);

    // The lines with their toolbar and the menu of the window.
    auto* bar = new QHBoxLayout;
    btnNy = Button(form, "btnNy", "&Ny");
    btnSlett = Button(form, "btnSlett", "&Slett");
    btnForste = Button(form, "btnForste", "&Første");
    btnSiste = Button(form, "btnSiste", "&Siste");
    auto* menuButton = new QToolButton(form);
    menuButton->setObjectName(QStringLiteral("mnuInnbetalinger"));
    menuButton->setText(QStringLiteral("Innbetalinger"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    mmiSokReskontro = Action(this, "mmiSokReskontro", "Søk i reskontro...");
    menu->addAction(mmiSokReskontro);
    mmiVisOCR = Action(this, "mmiVisOCR", "Vis OCR Detaljer");
    mmiVisOCR->setCheckable(true);
    mmiImporterOCR = Action(this, "mmiImporterOCR", "Importere OCR innbetalinger...");
    menu->addAction(mmiVisOCR);
    menu->addAction(mmiImporterOCR);
    menuButton->setMenu(menu);
    // The element type is spelled out because the list mixes QPushButton and QToolButton pointers,
    // from which no common type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{btnNy, btnSlett, btnForste, btnSiste, menuButton})
        bar->addWidget(w);
    bar->addStretch();
    layout->addLayout(bar);

    auto* grid = new TGrid(form, QStringLiteral("grLinjer"));
    viewLinjer = grid->AddView(QStringLiteral("viewLinjer"));
    viewLinjer->SetDataSet(model->qryInnbetalinglinje);
    viewLinjer->AddColumns({{"Il_KuFaIndex", "Går mot"}, {"Il_KuFa_Id", "K/F nr."}, {"Il_Navn", "Kunde"}, {"Il_Belop", "Innbetalt"},
                            {"Il_Dato", "Dato"}, {"Il_Kontantrabatt", "Kont. rabatt"}, {"Il_Gebyr", "Gebyr"},
                            {"Il_Restbelop", "Utestående"}, {"Differanse", "Differanse"}, {"Il_AvskrivDifferanse", "Avskriv"}},
                           true);
    layout->addWidget(grid, 1);
    pmiAapneKunde = Action(viewLinjer, "pmiAapneKunde", "Åpne kunde");
    // With this policy Qt builds the context menu from the view's own actions, so adding
    // pmiAapneKunde is enough and no menu handler is needed.
    viewLinjer->setContextMenuPolicy(Qt::ActionsContextMenu);
    viewLinjer->addAction(pmiAapneKunde);

    pnlOCR = new QWidget(form);
    pnlOCR->setObjectName(QStringLiteral("pnlOCR"));
    pnlOCR->setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryInnbetalingLinjeOCR"));
    TFieldForm ocr(pnlOCR, QStringLiteral("qryInnbetalingLinjeOCR"));
    // The first entry spells out std::pair and thereby fixes the element type; the bare braces
    // after it convert to the same type. The fields are read-only: they show what came with the
    // OCR payment.
    for (const auto& [column, caption] : {std::pair{"Ilo_ForsendelseID", "Forsendelse ID"}, {"Ilo_OppdragsID", "Oppdrag ID"},
                                          {"Ilo_Oppdragskonto", "Oppdragskonto"}, {"Ilo_TransID", "Transaksjons ID"},
                                          {"Ilo_TransType", "Transaksjonstype"}, {"Ilo_OppgjorDato", "Oppgjørsdato"},
                                          {"Ilo_Zod", "ZOD"}, {"Ilo_BetalersKonto", "Betalers konto"}})
        ocr.Text(QLatin1String(column), QString::fromUtf8(caption))->setReadOnly(true);
    // Hidden at the start to agree with the unchecked mmiVisOCR, whose toggled signal drives the
    // visibility from then on.
    pnlOCR->hide();
    layout->addWidget(pnlOCR);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Kontantrabatt detaljer:"), form));
    lblKontantrabatt = new QLabel(form);
    lblKontantrabatt->setObjectName(QStringLiteral("lblKontantrabatt"));
    bottom->addWidget(lblKontantrabatt, 1);
    layout->addLayout(bottom);
    SetupFrame(form, QStringLiteral("Registrering av innbetalinger"));

    using ostrel::ui::Guarded;
    connect(btnStatus, &QPushButton::clicked, this, Guarded([this] {
        model->ToggleStatus();
        UpdateControls();
    }));
    // The account list follows by itself: the dialog writes through its dataset.
    connect(btnKonti, &QPushButton::clicked, this, Guarded([this] {
        TfrmInnbetalingKonto dialog(this);
        dialog.FormCreate();
        dialog.ShowModal();
    }));
    connect(btnNy, &QPushButton::clicked, this, Guarded([this] { model->qryInnbetalinglinje->Append(); }));
    connect(btnSlett, &QPushButton::clicked, this, Guarded([this] {
        // On a closed dataset or a batch without lines the click does nothing.
        if (model->qryInnbetalinglinje->Active() && !model->qryInnbetalinglinje->IsEmpty())
            model->qryInnbetalinglinje->Delete();
    }));
    connect(btnForste, &QPushButton::clicked, this, Guarded([this] { model->qryInnbetalinglinje->First(); }));
    connect(btnSiste, &QPushButton::clicked, this, Guarded([this] { model->qryInnbetalinglinje->Last(); }));
    connect(mmiSokReskontro, &QAction::triggered, this, Guarded([this] { SearchLedger(); }));
    connect(mmiVisOCR, &QAction::toggled, pnlOCR, &QWidget::setVisible);
    connect(mmiImporterOCR, &QAction::triggered, this, Guarded([this] { ImportClick(); }));
    connect(pmiAapneKunde, &QAction::triggered, this, Guarded([this] { OpenCustomer(); }));
    // Moving to another record, entering or leaving edit mode and changing a field can each alter
    // the texts, in the batch as well as in its lines. UpdateControls should therefore stay a pure
    // reader: a field written there would raise fieldChanged and call it again.
    for (TDataSet* d : {model->Innbetaling, model->qryInnbetalinglinje}) {
        connect(d, &TDataSet::currentChanged, this, [this] { UpdateControls(); });
        connect(d, &TDataSet::stateChanged, this, [this] { UpdateControls(); });
        connect(d, &TDataSet::fieldChanged, this, [this] { UpdateControls(); });
    }
}

void TInnbetalingForm::UpdateControls()
{
    btnStatus->setText(model->StatusButtonCaption());
    btnStatus->setEnabled(model->StatusButtonEnabled());
    const int status = model->Status();
    // A negative status means there is none to show: -1 empties the label, while 0 and up are
    // looked up as text.
    lblStatusTekst->setText(status < 0 ? QString() : ostrel::receivables::InnbetalingStatusTekst(status));
    lblKontantrabatt->setText(model->DiscountText());
}

void TInnbetalingForm::ImportClick()
{
    const std::optional<QString> file =
        ostrel::ui::Shell().OpenFileName(this, QStringLiteral("Åpne OCR fil"), QStringLiteral("Tekstfiler (*.txt *.TXT)"));
    // No file chosen: leave before the model is touched.
    if (!file)
        return;
    model->ImportOcr(*file);
    UpdateControls();
}

void TInnbetalingForm::OpenCustomer()
{
    // The customer window is addressed by its class name, so this code needs no include of it.
    TApplicationContext::Instance().MDILocate(QStringLiteral("TKundeForm"), model->CustomerOfLine());
}

void TInnbetalingForm::Print()
{
    // The journal reads the batches with SQL from the database, so edits still pending in the
    // window have to be saved before the report runs.
    model->Save();
    TQRInnbetalingsjournalForm report(this);
    try {
        report.Execute();
    } catch (const EAbort&) {
        return; // the selection was cancelled
    }
    // A journal without lines ends here without a question, as there is nothing to post.
    const bool rows = report.qryJournal->Active() && report.qryJournal->RecordCount() > 0;
    if (!rows || !Confirm(QStringLiteral("Er innbetalingsjournalen i orden ?")))
        return;
    // The posting uses the criteria the report stored when its selection was validated, so it
    // concerns what the user has just seen and confirmed.
    const TQRInnbetalingsjournalForm::TUtvalg u = report.Utvalg();
    try {
        model->PostJournal(u.Fra, u.Til, u.Dato, u.Konto, u.An_Id);
    } catch (const std::exception& e) {
        ShowError(ExceptionMessage(e));
        // This message promises that nothing was written, which PostJournal has to live up to by
        // being all or nothing when it throws.
        ShowError(QStringLiteral("Du må kjøre journalen på nytt. Ingen data er oppdatert."));
    }
    // Reached after a failed posting too, so the status shown is read from the model again in both
    // cases.
    UpdateControls();
}

void TInnbetalingForm::SearchLedger()
{
    TReskontroSokForm dialog(this);
    if (!dialog.Execute())
        return;
    TDataSet* lines = model->qryInnbetalinglinje;
    // A new line is started only from browse mode. A line already being entered or edited is
    // filled in where it stands, so a search in the middle of typing adds no second line.
    if (lines->State() == TDataSetState::dsBrowse)
        lines->Append();
    // The index tells how the number after it is to be read: 0 for a customer, 1 for an invoice.
    // Choosing customer 1042 gives 0 and 1042; choosing transaction 88017 gives 1 and 88017.
    lines->FieldByName(QStringLiteral("Il_KuFaIndex"))->SetValue(dialog.ReturnedCustomer ? 0 : 1);
    lines->FieldByName(QStringLiteral("Il_KuFa_Id"))->SetValue(dialog.ReturnValue);
    // The user types the amount paid next.
    viewLinjer->setFocus();
}
