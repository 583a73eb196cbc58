/*
 * Lets the user pick one of five reports for a single offer, set that report's options, and
 * preview or print it. The selected row of lbRapporter ties it together: it decides which option
 * group is visible, which report form is built and how the result is shown. Execute takes the
 * offer's id before the dialog is shown, and the report forms are opened with that id. The
 * campaign buttons are a separate path: they update article rows across the database after a
 * confirmation and use neither the id nor the chosen report.
 */
#include "tpristilbudrapportform.h"

#include "pristilbudmodel.h"
#include "tfrmpristilbudbestillingqr.h"
#include "tfrmpristilbudsalgpransattqr.h"
#include "tpristilbudform.h"
#include "tqrannonseinfoform.h"
#include "tqrsalgprvareform.h"
#include "tqrutgvarepaasalgform.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// The campaign updates of the articles on campaign.
const TStatement kSendTilKassePaa{{.Name = "TPristilbudRapportForm.SendTilKassePaa",
                                   .SQL = "update Vare set Va_SendTilButikkKasser = 1 where Va_Kampanje = 1"}};
// Finds its rows by Va_Kampanje = 1, as the statement above does, so both must run before
// kKampanjeAv; afterwards neither matches an article until the flag is set again.
const TStatement kSendTilKasseAv{{.Name = "TPristilbudRapportForm.SendTilKasseAv",
                                  .SQL = "update Vare set Va_SendTilButikkKasser = 0 where Va_Kampanje = 1"}};
// Clears the same flag it selects on, so a second run changes nothing, and the set of campaign
// articles cannot be found again through this column.
const TStatement kKampanjeAv{{.Name = "TPristilbudRapportForm.KampanjeAv",
                              .SQL = "update Vare set Va_Kampanje = 0 where Va_Kampanje = 1"}};

// Takes a plain QLayout so that it serves both the vertical option groups and the horizontal
// button row. The parent widget owns the box; the layout only places it.
QCheckBox* Check(QWidget* parent, QLayout* layout, const char* name, const QString& caption, bool checked)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    layout->addWidget(c);
    return c;
}

// The bound lookup supplies the item data, which MakeReport reads through currentData; the visible
// text is not used there.
QComboBox* Combo(QWidget* parent, QFormLayout* layout, const char* name, const QString& caption, const char* lookup)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    ostrel::ui::BindLookup(c, QLatin1String(lookup));
    layout->addRow(caption, c);
    return c;
}

QGroupBox* Group(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& caption)
{
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QLatin1String(name));
    layout->addWidget(g);
    return g;
}

QPushButton* Button(QWidget* parent, QLayout* layout, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}

} // namespace

TPristilbudRapportForm::TPristilbudRapportForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setWindowTitle(QStringLiteral("Rapporter fra pristilbud"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Tilgjengelige rapporter:"), this));
    lbRapporter = new QListWidget(this);
    lbRapporter->setObjectName(QStringLiteral("lbRapporter"));
    // The order is a contract: rows 0 to 4 index the groups array in ShowOptions and the cases in
    // MakeReport, and StartRapport tests for row 4. Moving or inserting an entry means changing
    // all three.
    lbRapporter->addItems({QStringLiteral("Annonseinformasjon"), QStringLiteral("Utgående varer på salg"),
                           QStringLiteral("Salgsstatistikk"), QStringLiteral("Bestilling av varer på tilbud"),
                           QStringLiteral("Antall solgt pr. ansatt (selger)")});
    left->addWidget(lbRapporter);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    gbAnnonseinfo = Group(this, right, "gbAnnonseinfo", QStringLiteral("Annonseinformasjon"));
    auto* a = new QVBoxLayout(gbAnnonseinfo);
    cbVisBunntekst = Check(gbAnnonseinfo, a, "cbVisBunntekst", QStringLiteral("&Vis bunntekst"), true);
    cbVisPlakat = Check(gbAnnonseinfo, a, "cbVisPlakat", QStringLiteral("V&is plakatinformasjon"), true);
    cbVisBilde = Check(gbAnnonseinfo, a, "cbVisBilde", QStringLiteral("V&is bilde"), true);
    cbVisStrekkode = Check(gbAnnonseinfo, a, "cbVisStrekkode", QStringLiteral("Vis &strekkode"), true);
    auto* af = new QFormLayout;
    a->addLayout(af);
    // Optional, unlike cbForPris: MakeReport hands its data on without checking that a category is
    // chosen.
    cbDGPriskategori = Combo(gbAnnonseinfo, af, "cbDGPriskategori",
                             QStringLiteral("Velg en priskategori for å vise db med denne kategorien"), "Priskategori");

    gbUtgaaende = Group(this, right, "gbUtgaaende", QStringLiteral("Utgående varer på salg"));
    auto* u = new QFormLayout(gbUtgaaende);
    cbForPris = Combo(gbUtgaaende, u, "cbForPris", QStringLiteral("Hvilken pris skal vises som \"Før pris\""), "Priskategori");

    gbSalgsstatistikk = Group(this, right, "gbSalgsstatistikk", QStringLiteral("Salgsstatistikk"));
    auto* s = new QVBoxLayout(gbSalgsstatistikk);
    cbGruppesum = Check(gbSalgsstatistikk, s, "cbGruppesum", QStringLiteral("Gruppesum pr. avdeling"), true);
    s->addWidget(new QLabel(QStringLiteral("Sortering"), gbSalgsstatistikk));
    rbSortVarenummer = new QRadioButton(QStringLiteral("Varenummer"), gbSalgsstatistikk);
    rbSortVarenummer->setObjectName(QStringLiteral("rbSortVarenummer"));
    // The two radio buttons exclude each other because they share a parent widget. MakeReport
    // reads just rbSortAntall and takes article number order when it is off.
    rbSortVarenummer->setChecked(true);
    rbSortAntall = new QRadioButton(QStringLiteral("Antall solgte enheter"), gbSalgsstatistikk);
    rbSortAntall->setObjectName(QStringLiteral("rbSortAntall"));
    s->addWidget(rbSortVarenummer);
    s->addWidget(rbSortAntall);

    gbBestilling = Group(this, right, "gbBestilling", QStringLiteral("Bestilling av varer på tilbud"));
    auto* b = new QVBoxLayout(gbBestilling);
    auto* bf = new QFormLayout;
    b->addLayout(bf);
    cbKostpris = Combo(gbBestilling, bf, "cbKostpris", QStringLiteral("Bruk følgende som kostpris:"), "Priskategori");
    cbLeverandor = Combo(gbBestilling, bf, "cbLeverandor",
                         QStringLiteral("På varer som ikke er på \"Utlager\", så skal følgende brukes som leverandør: "), "Avdeling");
    cbGrupperingPrLeverandor = Check(gbBestilling, b, "cbGrupperingPrLeverandor",
                                     QStringLiteral("&Gruppering pr. leverandør (ny side pr. leverandør)"), true);

    gbSalgPrAnsatt = Group(this, right, "gbSalgPrAnsatt", QStringLiteral("Antall solgt pr. ansatt (selger)"));
    auto* p = new QVBoxLayout(gbSalgPrAnsatt);
    cbVisDetaljer = Check(gbSalgPrAnsatt, p, "cbVisDetaljer", QStringLiteral("Vis detaljer pr. vare"), false);
    cbKunUtenRabatt = Check(gbSalgPrAnsatt, p, "cbKunUtenRabatt", QStringLiteral("Kun linjer uten rabatt"), false);
    // Read by StartRapport, not MakeReport, because it acts on the finished report form and not on
    // how it is opened.
    cbLagTilExcel = Check(gbSalgPrAnsatt, p, "cbLagTilExcel", QStringLiteral("&Lag til Excel samtidig"), false);

    // Shown by role rights only.
    gbOppdateringer = Group(this, right, "gbOppdateringer", QStringLiteral("Oppdateringer: "));
    auto* o = new QVBoxLayout(gbOppdateringer);
    btnSendTilKassePaa = Button(gbOppdateringer, o, "btnSendTilKassePaa",
                                QStringLiteral("Slå på feltet \"Send til kasse\" på alle varer som er med i Kampanje"));
    btnSendTilKasseAv = Button(gbOppdateringer, o, "btnSendTilKasseAv",
                               QStringLiteral("Slå av feltet \"Send til kasse\" på alle varer som er med i Kampanje"));
    btnKampanjeAv = Button(gbOppdateringer, o, "btnKampanjeAv",
                           QStringLiteral("Slå av feltet \"Kampanje\" på alle varer som er med i Kampanje"));
    // ShowOptions leaves this group out of its array, so changing the report neither shows nor
    // hides it.
    gbOppdateringer->setVisible(false);

    right->addStretch();
    auto* buttons = new QHBoxLayout;
    cbForhandsvisning = Check(this, buttons, "cbForhandsvisning", QStringLiteral("&Forhåndsvisning"), true);
    buttons->addStretch();
    btnStart = Button(this, buttons, "btnStart", QStringLiteral("&Start rapport"));
    btnAvbryt = Button(this, buttons, "btnAvbryt", QStringLiteral("&Avbryt"));
    right->addLayout(buttons);
    layout->addLayout(right, 1);

    using ostrel::ui::Guarded;
    // Connected after the groups exist, since ShowOptions dereferences all five of them.
    connect(lbRapporter, &QListWidget::currentRowChanged, this, [this] { ShowOptions(); });
    // StartRapport throws when something needed is missing, and Qt does not support exceptions
    // leaving a slot, so the handler goes through Guarded. No modal result is set here, so the
    // dialog stays open for another report.
    connect(btnStart, &QPushButton::clicked, this, Guarded([this] { StartRapport(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(btnSendTilKassePaa, &QPushButton::clicked, this, Guarded([this] {
        CampaignUpdate(QStringLiteral("Du er i ferd med å slå på krysset \"Send til kasse\" for alle varer som er \r\npå kampanje.\r\n"
                                      "Vil du fortsette ?"),
                       kSendTilKassePaa);
    }));
    connect(btnSendTilKasseAv, &QPushButton::clicked, this, Guarded([this] {
        CampaignUpdate(QStringLiteral("Du er i ferd med å slå av krysset \"Send til kasse\" for alle varer som er \r\npå kampanje.\r\n"
                                      "Vil du fortsette ?"),
                       kSendTilKasseAv);
    }));
    connect(btnKampanjeAv, &QPushButton::clicked, this, Guarded([this] {
        CampaignUpdate(QStringLiteral("Du er i ferd med å slå av feltet \"Kampanje\" for alle varer som er \r\npå kampanje.\r\n"
                                      "Vil du fortsette ?"),
                       kKampanjeAv);
    }));
    lbRapporter->setCurrentRow(0);
    // Called directly as well, so that the groups are right even if selecting row 0 gave no change
    // signal.
    ShowOptions();
}

void TPristilbudRapportForm::ShowOptions()
{
    const int row = lbRapporter->currentRow();
    QGroupBox* const groups[] = {gbAnnonseinfo, gbUtgaaende, gbSalgsstatistikk, gbBestilling, gbSalgPrAnsatt};
    // The bound must equal the length of the array above. With row 3 only gbBestilling is shown;
    // with no current row the value is -1 and all five are hidden.
    for (int i = 0; i < 5; ++i)
        groups[i]->setVisible(i == row);
}

// Blocks until the dialog closes. With a null form the stored id is left as it was, and MakeReport
// then decides whether it can be used.
bool TPristilbudRapportForm::Execute(TPristilbudForm* APristilbud)
{
    if (APristilbud)
        FPrId = APristilbud->model->PrId();
    lbRapporter->setCurrentRow(0);
    return ShowModal() == TModalResult::mrOk;
}

// Returns an opened report that the caller owns, or throws with a message for the user; it does
// not return null.
TGenericQRForm* TPristilbudRapportForm::MakeReport()
{
    if (FPrId <= 0)
        throw Exception(QStringLiteral("Du må først vise det pristilbudet du ønsker å skrive ut."));
    switch (lbRapporter->currentRow()) {
    case 0: {
        // The unique_ptr owns the form while Open runs, so an exception there destroys it.
        // Ownership is released to the caller only after Open succeeds; the other cases follow the
        // same pattern.
        std::unique_ptr<TQRAnnonseInfoForm> r(CreateForm<TQRAnnonseInfoForm>());
        r->Open(FPrId, {.Bunntekst = cbVisBunntekst->isChecked(), .Plakatinformasjon = cbVisPlakat->isChecked(),
                        .Bilde = cbVisBilde->isChecked(), .Strekkode = cbVisStrekkode->isChecked(),
                        .PiId = cbDGPriskategori->currentData()});
        return r.release();
    }
    case 1: {
        // Must come before toInt below, which turns a null value into 0 and would pass that on as
        // if it were a chosen category.
        if (cbForPris->currentData().isNull())
            throw Exception(QStringLiteral("Du må velge en priskategori"));
        std::unique_ptr<TQRUtgVarePaaSalgForm> r(CreateForm<TQRUtgVarePaaSalgForm>());
        r->Open(FPrId, cbForPris->currentData().toInt());
        return r.release();
    }
    case 2: {
        std::unique_ptr<TQRSalgPrVareForm> r(CreateForm<TQRSalgPrVareForm>());
        r->OpenOffer(FPrId, cbGruppesum->isChecked(),
                     rbSortAntall->isChecked() ? TQRSalgPrVareForm::TSortering::AntallSolgt : TQRSalgPrVareForm::TSortering::Varenummer);
        return r.release();
    }
    case 3: {
        std::unique_ptr<TfrmPristilbudBestillingQR> r(CreateForm<TfrmPristilbudBestillingQR>());
        // Both combo values go on as variants, so a missing choice reaches Open as null instead of
        // becoming 0.
        r->Open(FPrId, cbKostpris->currentData(), cbLeverandor->currentData(), cbGrupperingPrLeverandor->isChecked());
        return r.release();
    }
    case 4: {
        std::unique_ptr<TfrmPristilbudSalgPrAnsattQR> r(CreateForm<TfrmPristilbudSalgPrAnsattQR>());
        r->Open(FPrId, cbVisDetaljer->isChecked(), cbKunUtenRabatt->isChecked());
        return r.release();
    }
    // Reached when no row is selected (-1), and also by a list entry added without a case of its
    // own.
    default:
        throw Exception(QStringLiteral("Du må velge en rapport."));
    }
}

void TPristilbudRapportForm::StartRapport()
{
    // The report is destroyed when this method returns, so Preview and Print must be finished with
    // the form by then.
    const std::unique_ptr<TGenericQRForm> report(MakeReport());
    const bool perSeller = lbRapporter->currentRow() == 4;
    // The row is tested too because the box keeps its tick while hidden: ticked under row 4 and
    // then left for row 2, it must have no effect.
    if (perSeller && cbLagTilExcel->isChecked())
        report->ShowGrid(true);
    // The sales per seller is always previewed.
    if (cbForhandsvisning->isChecked() || perSeller)
        report->Preview();
    else
        report->Print();
}

// Runs the statement only on a yes. The statements take no parameters, so the update covers every
// article with the campaign flag, not just those of the offer the dialog was opened for.
void TPristilbudRapportForm::CampaignUpdate(const QString& question, const TStatement& statement)
{
    if (Confirm(question))
        statement.Exec();
}
