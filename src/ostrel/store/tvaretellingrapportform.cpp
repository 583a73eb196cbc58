/*
 * Builds a dialog that offers three stock count reports and runs the chosen one. The current row
 * of lbRapporter steers it: it decides which group of options is visible and which branch Start
 * takes. Execute stores the count window, fills the departments and shows the dialog. Rows 0 and 2
 * then take the count's id from that window, while row 1 works from a typed period and the ticked
 * departments. A finished report leaves through Output; input that is missing or not a number
 * makes Start throw an Exception with a message for the user.
 */
#include "tvaretellingrapportform.h"

#include "tqrvaretelling.h"
#include "tvaretellingform.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/valuetext.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Ku_Sperret <> 1 also drops a row where Ku_Sperret is null, since the comparison is then not
// true. The coalesce keeps the department's text when the address is null: number 12 with address
// Oslo reads "12  Oslo", and without an address just the number and two blanks.
const TStatement kAvdelinger{{.Name = "TVaretellingRapportForm.Avdelinger",
                              .SQL = "select k.Ku_ID, ik.Ik_Avdelingsnummer || '  ' || coalesce(k.Ku_Adresse1::text, '') as Navn"
                                     "  from Internkunde ik join Kunde k on k.Ku_ID = ik.Ik_Ku_ID"
                                     " where k.Ku_Sperret <> 1 order by ik.Ik_Avdelingsnummer, k.Ku_ID"}};

QCheckBox* Check(QWidget* parent, const char* name, const QString& text, bool checked)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setChecked(checked);
    return c;
}

} // namespace

TVaretellingRapportForm::TVaretellingRapportForm(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("VaretellingRapportForm"));
    setWindowTitle(QStringLiteral("Utskrifter fra varetelling"));
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* rapporterTekst = new QLabel(QStringLiteral("Tilgjengelige rapporter:"), this);
    left->addWidget(rapporterTekst);
    lbRapporter = new QListWidget(this);
    lbRapporter->setObjectName(QStringLiteral("lbRapporter"));
    // The order is fixed by Chosen and Start, which tell the reports apart by row number: 0 for
    // values, 1 for quantities, 2 for the list per location. Inserting a report between them means
    // changing both methods.
    lbRapporter->addItems({QStringLiteral("Varetellingsliste med verdier"),
                           QStringLiteral("Varetellingsliste med kun antall (teoretisk,faktisk og avvik)"),
                           QStringLiteral("Varetellingsliste gruppert pr. lokasjon, sortert pr. varenr.")});
    left->addWidget(lbRapporter, 1);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    gbVerdier = new QGroupBox(QStringLiteral("Varetellingsliste med verdier"), this);
    gbVerdier->setObjectName(QStringLiteral("gbVerdier"));
    cbVektetKostpris = Check(gbVerdier, "cbVektetKostpris", QStringLiteral("Vis verdier med vektet kostpris"), false);
    (new QVBoxLayout(gbVerdier))->addWidget(cbVektetKostpris);
    right->addWidget(gbVerdier);

    gbAntall = new QGroupBox(QStringLiteral("Varetellingsliste med antall"), this);
    gbAntall->setObjectName(QStringLiteral("gbAntall"));
    auto* antall = new QFormLayout(gbAntall);
    // Starts as the current year and month, 201005 in May 2010. It is free text, so Start checks
    // it.
    edtPeriode = new QLineEdit(QDate::currentDate().toString(QStringLiteral("yyyyMM")), gbAntall);
    edtPeriode->setObjectName(QStringLiteral("edtPeriode"));
    edtPeriode->setToolTip(QStringLiteral("Eksempel: 201005 eller 2010051"));
    antall->addRow(QStringLiteral("Periode:"), edtPeriode);
    lstAvdelinger = new QListWidget(gbAntall);
    lstAvdelinger->setObjectName(QStringLiteral("lstAvdelinger"));
    antall->addRow(QStringLiteral("Avdelinger:"), lstAvdelinger);
    cbIkkeVisTeoretisk = Check(gbAntall, "cbIkkeVisTeoretisk", QStringLiteral("Ikke vis teoretisk antall"), true);
    antall->addRow(cbIkkeVisTeoretisk);
    cbKunAvvik = Check(gbAntall, "cbKunAvvik", QStringLiteral("Kun med avvik:"), true);
    cbStorreEnn = Check(gbAntall, "cbStorreEnn", QStringLiteral("Større enn"), true);
    edtStorreEnn = new QLineEdit(QStringLiteral("3"), gbAntall);
    edtStorreEnn->setObjectName(QStringLiteral("edtStorreEnn"));
    auto* avvik = new QHBoxLayout;
    avvik->addWidget(cbKunAvvik);
    avvik->addWidget(cbStorreEnn);
    avvik->addWidget(edtStorreEnn);
    antall->addRow(avvik);
    edtSoner = new QLineEdit(gbAntall);
    edtSoner->setObjectName(QStringLiteral("edtSoner"));
    antall->addRow(QStringLiteral("Kun med følgende sone(r):"), edtSoner);
    cbAntallVektet = Check(gbAntall, "cbAntallVektet", QStringLiteral("Vis med vektet kostpris"), false);
    antall->addRow(cbAntallVektet);
    // Both boxes are ticked before this connection, so the enabled state already fits. Unticking
    // the first disables the second but leaves its tick, which is why Start tests both before it
    // demands a number.
    connect(cbKunAvvik, &QCheckBox::toggled, cbStorreEnn, &QWidget::setEnabled);
    right->addWidget(gbAntall);

    gbPrArtikkel = new QGroupBox(QStringLiteral("Varetellingsliste gruppert pr. lokasjon"), this);
    gbPrArtikkel->setObjectName(QStringLiteral("gbPrArtikkel"));
    auto* prArtikkel = new QVBoxLayout(gbPrArtikkel);
    auto* prArtikkelTekst = new QLabel(QStringLiteral("Denne rapporten viser sum opptalt pr. vare når det telles over flere lokasjoner."),
                                       gbPrArtikkel);
    prArtikkelTekst->setWordWrap(true);
    prArtikkel->addWidget(prArtikkelTekst);
    cbPrArtikkelKunAvvik = Check(gbPrArtikkel, "cbPrArtikkelKunAvvik", QStringLiteral("Kun med avvik"), false);
    prArtikkel->addWidget(cbPrArtikkelKunAvvik);
    right->addWidget(gbPrArtikkel);
    right->addStretch();

    auto* buttons = new QHBoxLayout;
    cbForhandsvisning = Check(this, "cbForhandsvisning", QStringLiteral("&Forhåndsvisning"), true);
    buttons->addWidget(cbForhandsvisning);
    buttons->addStretch();
    btnStart = new QPushButton(QStringLiteral("&Start rapport"), this);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    btnStart->setToolTip(QStringLiteral("Starter rapporten. Du kan arbeide med andre oppgaver så lenge."));
    btnAvbryt = new QPushButton(QStringLiteral("&Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addWidget(btnStart);
    buttons->addWidget(btnAvbryt);
    right->addLayout(buttons);
    layout->addLayout(right, 2);

    // Start owns the report and destroys it soon after this returns, so a replacement must be done
    // with the pointer within the call and must not delete it. The preview box is read anew for
    // each report.
    Output = [this](TGenericQRForm* report) {
        if (cbForhandsvisning->isChecked())
            report->Preview();
        else
            report->Print();
    };
    connect(lbRapporter, &QListWidget::currentRowChanged, this, [this] { Chosen(); });
    connect(btnStart, &QPushButton::clicked, this, ostrel::ui::Guarded([this] { Start(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    lbRapporter->setCurrentRow(0);
    Chosen();
}

// Shows the options of the current row and hides the other two groups. With no current row the
// number is -1 and all three are hidden.
void TVaretellingRapportForm::Chosen()
{
    const int row = lbRapporter->currentRow();
    gbVerdier->setVisible(row == 0);
    gbAntall->setVisible(row == 1);
    gbPrArtikkel->setVisible(row == 2);
}

// Clearing first means that a new Execute starts with every department unticked. The customer id
// is kept under Qt::UserRole, from where Start reads it back.
void TVaretellingRapportForm::FillDepartments()
{
    lstAvdelinger->clear();
    const auto rows = kAvdelinger.Open();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        auto* item = new QListWidgetItem(rows->FieldByName(QStringLiteral("Navn"))->AsString(), lstAvdelinger);
        item->setData(Qt::UserRole, rows->FieldByName(QStringLiteral("Ku_ID"))->Value());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// The pointer is kept without ownership and stays set after the dialog closes, so the window must
// outlive any later Start.
void TVaretellingRapportForm::Execute(TVaretellingForm* AVaretellingForm)
{
    CurrentVaretellingForm = AVaretellingForm;
    FillDepartments();
    ShowModal();
}

void TVaretellingRapportForm::Start()
{
    const int row = lbRapporter->currentRow();
    // Null both when no window was given and when the window shows no stored count; rows 0 and 2
    // answer both with the same message.
    const QVariant vt = CurrentVaretellingForm ? CurrentVaretellingForm->VaretellingVt_ID() : QVariant();
    if (row == 0 || row == 2) {
        if (vt.isNull())
            throw Exception(QStringLiteral("Du må først vise en varetelling"));
        if (row == 0) {
            std::unique_ptr<TQRBeholdningslisteForm> report(CreateForm<TQRBeholdningslisteForm>(this));
            report->OpenCount(vt.toInt(), cbVektetKostpris->isChecked());
            Output(report.get());
        } else {
            std::unique_ptr<TQRVaretellListe2Form> report(CreateForm<TQRVaretellListe2Form>(this));
            report->OpenCount(vt.toInt(), cbPrArtikkelKunAvvik->isChecked());
            Output(report.get());
        }
        return;
    }
    if (row != 1)
        return;
    if (edtPeriode->text().trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må oppgi en periode"));
    bool heltall = false;
    // toInt refuses text such as 2010-05 and a number too large for int, but sets no rule for
    // length or month: 2010051 passes as it stands.
    const int periode = edtPeriode->text().trimmed().toInt(&heltall);
    if (!heltall)
        throw Exception(QStringLiteral("Du må oppgi en periode"));
    // Parsed without complaint, because the value matters only when both boxes are ticked. In
    // other cases unreadable text goes on as 0.
    const auto verdi = ostrel::ParseDecimal(edtStorreEnn->text());
    if (cbKunAvvik->isChecked() && cbStorreEnn->isChecked() && !verdi)
        throw Exception(QStringLiteral("Verdien i \"Større enn\" er ikke et tall"));
    // Each department's list is printed and its counts marked before the next is made.
    for (int i = 0; i < lstAvdelinger->count(); ++i) {
        if (lstAvdelinger->item(i)->checkState() != Qt::Checked)
            continue;
        std::unique_ptr<TQRVaretellListeForm> report(CreateForm<TQRVaretellListeForm>(this));
        report->OpenList({.Periode = periode,
                          .IkKuId = lstAvdelinger->item(i)->data(Qt::UserRole).toInt(),
                          .IkkeVisTeoretisk = cbIkkeVisTeoretisk->isChecked(),
                          .KunAvvik = cbKunAvvik->isChecked(),
                          .StorreEnn = cbStorreEnn->isChecked(),
                          .StorreEnnVerdi = verdi ? verdi->toDouble() : 0,
                          .Soner = edtSoner->text(),
                          .VektetKostpris = cbAntallVektet->isChecked()});
        Output(report.get());
        // Runs after Output has returned, so an exception there leaves this department's counts
        // unmarked while departments handled earlier keep their mark. It follows a preview as well
        // as a print.
        report->MarkPrinted();
    }
}
