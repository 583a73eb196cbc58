/*
 * Drives one window in which a list row picks a page of options and the start button runs the
 * report of that row. Each run copies its page's widgets into a selection, gives it to a newly
 * made report form, has that form build a document and then shows or exports it. The row number
 * ties everything together: it indexes the report names, the page stack and the switch that starts
 * a run. An unattended export takes the same road: the request is first written into the widgets
 * of report 1, and FExport turns the outlet from screen to PDF. FormCreate must have filled the
 * department boxes before a department can be chosen.
 */
#include "storerapportutvalg.h"
#include "storeoppgjorqr.h"
#include "storesalgprvaregruppe.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace ostrel::reporting {

namespace {

// The reports in list order; the index is the report's number less one.
const char* const kRapporter[] = {"Daglig statusrapport og kasseoppgjør", "Salg pr. vare i en periode", "Timesalg statistikk",
                                  "Snittsalg pr. avd/kunde i en periode", "Sladrerull", "Indeks rapport", "Kasseoppgjør",
                                  "Logg rapport", "Salgsrapport", "Salg pr. varegruppe i en periode", "Ekstrasalg", "Snittsalg",
                                  "Snittsalg (sammenligne)", "Summeringsoversikt", "Daglig salgsrapport alle butikker",
                                  "Senter rapport", "Retur/rabatt rapport", "Kopi av kassekvittering"};
// Rows of the reports that have a page of their own and a case in StartRapport. The same number
// indexes kRapporter, the list and the page stack, so kRapport7 = 6 is the seventh name,
// "Kasseoppgjør". Inserting a name in the middle of kRapporter moves every row after it, and these
// constants and the rows in VelgRapport must move along.
constexpr int kRapport1 = 0;
constexpr int kRapport3 = 2;
constexpr int kRapport7 = 6;
constexpr int kRapport10 = 9;
constexpr int kRapport11 = 10;

// A from-date and a to-date side by side on a row of the panel, both today.
void DatoIntervall(QFormLayout* f, const QString& tekst, QDateEdit** fra, const char* fraNavn, QDateEdit** til, const char* tilNavn)
{
    // The layout has no parent here; addRow below hands it to the form layout, which then owns it.
    auto* datoer = new QHBoxLayout;
    for (auto [felt, navn] : {std::pair{fra, fraNavn}, std::pair{til, tilNavn}}) {
        // The parent is taken from the layout, so the layout must already be set on its panel when
        // this is called.
        auto* d = new QDateEdit(QDate::currentDate(), f->parentWidget());
        d->setObjectName(QLatin1String(navn));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        datoer->addWidget(d);
        *felt = d;
    }
    f->addRow(tekst, datoer);
}

// Makes a widget from the forwarded constructor arguments and names it, so that it can be found by
// object name. Ownership follows the parent among the arguments; a widget made without one must be
// put into a parent afterwards, as the constructor does with the panels by adding them to the
// stack.
template <typename T, typename... A>
T* Navngitt(const char* name, A&&... args)
{
    T* w = new T(std::forward<A>(args)...);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// Builds all widgets and connections but chooses no report and reads no database; FormCreate does
// both.
TRapportUtvalgForm::TRapportUtvalgForm(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("RapportUtvalgForm"));
    setWindowTitle(QStringLiteral("Rapporter fra butikkdata modulen"));
    auto* top = new QVBoxLayout(this);
    auto* midt = new QHBoxLayout;
    auto* gbListe = new QGroupBox(QStringLiteral("Logg rapport"), this);
    auto* listeLayout = new QVBoxLayout(gbListe);
    lbRapporter = Navngitt<QListWidget>("lbRapporter", gbListe);
    for (const char* r : kRapporter)
        lbRapporter->addItem(QString::fromUtf8(r));
    listeLayout->addWidget(lbRapporter);
    midt->addWidget(gbListe, 1);
    pcPaneler = Navngitt<QStackedWidget>("pcPaneler", this);
    // One page is added for every row, in row order, because VelgRapport uses the row directly as
    // page index. Rows without a panel get an empty titled box to keep the count in step; leaving
    // one out would show the wrong page for each later row.
    for (int i = 0; i < int(std::size(kRapporter)); ++i) {
        if (i == kRapport1)
            pcPaneler->addWidget(LagPanel1());
        else if (i == kRapport3)
            pcPaneler->addWidget(LagPanel3());
        else if (i == kRapport7)
            pcPaneler->addWidget(LagPanel7());
        else if (i == kRapport10)
            pcPaneler->addWidget(LagPanel10());
        else if (i == kRapport11)
            pcPaneler->addWidget(LagPanel11());
        else
            pcPaneler->addWidget(new QGroupBox(QString::fromUtf8(kRapporter[i]), pcPaneler));
    }
    midt->addWidget(pcPaneler, 2);
    top->addLayout(midt);
    auto* knapper = new QHBoxLayout;
    cbForhandsvisning = Navngitt<QCheckBox>("cbForhandsvisning", QStringLiteral("Forhåndsvisning"), this);
    cbForhandsvisning->setChecked(true);
    cbExcel = Navngitt<QCheckBox>("cbExcel", QStringLiteral("Lag til Excel samtidig"), this);
    // Hidden until VelgRapport finds that the chosen row is one with a grid.
    cbExcel->setVisible(false);
    btnStart = Navngitt<QPushButton>("btnStart", QStringLiteral("&Start rapport"), this);
    btnStart->setDefault(true);
    btnAvbryt = Navngitt<QPushButton>("btnAvbryt", QStringLiteral("&Avbryt"), this);
    knapper->addWidget(cbForhandsvisning);
    knapper->addWidget(cbExcel);
    knapper->addStretch();
    knapper->addWidget(btnStart);
    knapper->addWidget(btnAvbryt);
    top->addLayout(knapper);
    resize(900, 560);
    // Waits in a local event loop instead of sleeping, so windows go on painting and timers go on
    // running during the pause.
    Vent = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };

    using ostrel::ui::Guarded;
    connect(lbRapporter, &QListWidget::currentRowChanged, this, Guarded([this](int row) { VelgRapport(row); }));
    connect(btnStart, &QPushButton::clicked, this, Guarded([this] { StartRapport(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { close(); });
}

// Builds the options of report 1 and its part 2. These widgets are also the store for an export
// request: SettEksport writes them, and Valg1 and Rapport1Del2 read them back.
QWidget* TRapportUtvalgForm::LagPanel1()
{
    auto* p = Navngitt<QGroupBox>("pnlR1", QString::fromUtf8(kRapporter[kRapport1]));
    auto* f = new QFormLayout(p);
    DatoIntervall(f, QStringLiteral("Omsetningsdato intervall"), &deR1Fra, "deR1Fra", &deR1Til, "deR1Til");
    // The to-date follows the from-date.
    connect(deR1Fra, &QDateEdit::dateChanged, this, [this](const QDate& d) { deR1Til->setDate(d); });
    rbR1Alle = Navngitt<QRadioButton>("rbR1Alle", QStringLiteral("Alle"), p);
    rbR1Filial = Navngitt<QRadioButton>("rbR1Filial", QStringLiteral("Filial"), p);
    rbR1Franchise = Navngitt<QRadioButton>("rbR1Franchise", QStringLiteral("Franchise"), p);
    // The three buttons share the panel as parent, which makes Qt keep exactly one of them
    // checked.
    rbR1Alle->setChecked(true);
    auto* typer = new QHBoxLayout;
    typer->addWidget(rbR1Alle);
    typer->addWidget(rbR1Filial);
    typer->addWidget(rbR1Franchise);
    f->addRow(QStringLiteral("Butikk type(r):"), typer);
    cbR1Del2 = Navngitt<QCheckBox>("cbR1Del2", QStringLiteral("Ta med salgsrapport del 2"), p);
    cbR1PrSelger = Navngitt<QCheckBox>("cbR1PrSelger", QStringLiteral("Spesifisert pr. selger"), p);
    cbR1PrSelger->setEnabled(false);
    // The split per seller is read only by part 2, so it can be chosen only while part 2 is.
    // Disabling the box does not clear its mark.
    connect(cbR1Del2, &QCheckBox::toggled, cbR1PrSelger, &QWidget::setEnabled);
    f->addRow(cbR1Del2);
    f->addRow(cbR1PrSelger);
    cbR1UtenOmsetning = Navngitt<QCheckBox>("cbR1UtenOmsetning", QStringLiteral("Ta med avdelinger uten &omsetning"), p);
    cbR1PrRegion = Navngitt<QCheckBox>("cbR1PrRegion", QStringLiteral("Gruppsum med sideskift pr. region"), p);
    f->addRow(cbR1UtenOmsetning);
    f->addRow(cbR1PrRegion);
    f->addRow(new QLabel(QStringLiteral("Simulering av dekningsbidrag på butikksalg:"), p));
    cbR1Paaslag = Navngitt<QCheckBox>("cbR1Paaslag", QStringLiteral("Bruk følgende % påslag på kostpris"), p);
    seR1Paaslag = Navngitt<QDoubleSpinBox>("seR1Paaslag", p);
    seR1Paaslag->setRange(-100, 1000);
    seR1Paaslag->setDecimals(2);
    auto* paaslag = new QHBoxLayout;
    paaslag->addWidget(cbR1Paaslag);
    paaslag->addWidget(seR1Paaslag);
    f->addRow(paaslag);
    cbR1VisBudsjett = Navngitt<QCheckBox>("cbR1VisBudsjett", QStringLiteral("Vis budsjett"), p);
    cbR1BudsjettInklMva = Navngitt<QCheckBox>("cbR1BudsjettInklMva", QStringLiteral("Budsjett inkl. Mva"), p);
    f->addRow(cbR1VisBudsjett);
    f->addRow(cbR1BudsjettInklMva);
    return p;
}

// Builds the options of the settlement report. The two radio buttons decide whether Rapport7 reads
// the department box or the two number fields; the fields of the other choice keep their contents
// and are ignored.
QWidget* TRapportUtvalgForm::LagPanel7()
{
    auto* p = Navngitt<QGroupBox>("pnlR7", QStringLiteral("Oppgjør"));
    auto* f = new QFormLayout(p);
    DatoIntervall(f, QStringLiteral("Oppgjørsdato intervall:"), &deR7Fra, "deR7Fra", &deR7Til, "deR7Til");
    rbR7Avdeling = Navngitt<QRadioButton>("rbR7Avdeling", QStringLiteral("Avdeling (blank=alle):"), p);
    rbR7Avdeling->setChecked(true);
    cbR7Avdeling = Navngitt<QComboBox>("cbR7Avdeling", p);
    f->addRow(rbR7Avdeling, cbR7Avdeling);
    rbR7Intervall = Navngitt<QRadioButton>("rbR7Intervall", QStringLiteral("Fra - til avdelingsnummer"), p);
    edR7FraAvd = Navngitt<QLineEdit>("edR7FraAvd", p);
    edR7TilAvd = Navngitt<QLineEdit>("edR7TilAvd", p);
    auto* intervall = new QHBoxLayout;
    intervall->addWidget(edR7FraAvd);
    intervall->addWidget(edR7TilAvd);
    f->addRow(rbR7Intervall, intervall);
    // Typing a number chooses the range; choosing a department chooses the first.
    connect(edR7FraAvd, &QLineEdit::textEdited, this, [this] { rbR7Intervall->setChecked(true); });
    // textEdited and activated fire only on the user's own input, so filling the department box in
    // FormCreate does not move the radio choice.
    connect(edR7TilAvd, &QLineEdit::textEdited, this, [this] { rbR7Intervall->setChecked(true); });
    connect(cbR7Avdeling, &QComboBox::activated, this, [this] { rbR7Avdeling->setChecked(true); });
    // The sense is negative: checked, as it is from the start, means that part 2 is left out.
    cbR7IkkeDel2 = Navngitt<QCheckBox>("cbR7IkkeDel2", QStringLiteral("Ikke ta med del 2"), p);
    cbR7IkkeDel2->setChecked(true);
    cbR7Bankavstemming = Navngitt<QCheckBox>("cbR7Bankavstemming", QStringLiteral("Ta med evt. bankavstemming"), p);
    cbR7Bankavstemming->setChecked(true);
    cbR7Originalt = Navngitt<QCheckBox>("cbR7Originalt", QStringLiteral("Ta med originalt kasseoppgjør"), p);
    cbR7Valor = Navngitt<QCheckBox>("cbR7Valor", QStringLiteral("Vis opptalt i valør"), p);
    cbR7KunKommentar = Navngitt<QCheckBox>("cbR7KunKommentar", QStringLiteral("Kun oppgjør med kommentar"), p);
    cbR7KunAvvik = Navngitt<QCheckBox>("cbR7KunAvvik", QStringLiteral("Kun oppgjør med avvik >"), p);
    seR7Avvik = Navngitt<QDoubleSpinBox>("seR7Avvik", p);
    // No negative limit can be entered, since it is compared with an absolute sum.
    seR7Avvik->setRange(0, 1e9);
    seR7Avvik->setDecimals(2);
    seR7Avvik->setEnabled(false);
    connect(cbR7KunAvvik, &QCheckBox::toggled, seR7Avvik, &QWidget::setEnabled);
    for (QCheckBox* c : {cbR7IkkeDel2, cbR7Bankavstemming, cbR7Originalt, cbR7Valor, cbR7KunKommentar})
        f->addRow(c);
    f->addRow(cbR7KunAvvik, seR7Avvik);
    return p;
}

// Builds the options of report 3. Unlike report 7, an empty department does not mean all here;
// Rapport3 refuses it.
QWidget* TRapportUtvalgForm::LagPanel3()
{
    auto* p = Navngitt<QGroupBox>("pnlR3", QString::fromUtf8(kRapporter[kRapport3]));
    auto* f = new QFormLayout(p);
    DatoIntervall(f, QStringLiteral("Oppgjørsdato intervall"), &deR3Fra, "deR3Fra", &deR3Til, "deR3Til");
    cbR3Avdeling = Navngitt<QComboBox>("cbR3Avdeling", p);
    f->addRow(QStringLiteral("Avdeling:"), cbR3Avdeling);
    return p;
}

// Checks the choices before a form is made, so a refused choice runs no query.
void TRapportUtvalgForm::Rapport3()
{
    // Only the blank entry carries a null value; see FormCreate.
    if (cbR3Avdeling->currentData().isNull())
        throw Exception(QStringLiteral("Du må først velge et avdelingsnummer"));
    // A single day is allowed: 05.03 to 05.03 passes, 05.03 to 04.03 is refused.
    if (deR3Til->date() < deR3Fra->date())
        throw Exception(QStringLiteral("Fra dato må være mindre enn til dato"));
    std::unique_ptr<TQRTimesalgForm> r(CreateForm<TQRTimesalgForm>(this));
    r->Sett(deR3Fra->date(), deR3Til->date(), cbR3Avdeling->currentData().toInt());
    VisEllerEksporter(r.get());
}

// Builds the options of report 10, with ranges of product groups and departments that start out
// filled in.
QWidget* TRapportUtvalgForm::LagPanel10()
{
    auto* p = Navngitt<QGroupBox>("pnlR10", QString::fromUtf8(kRapporter[kRapport10]));
    auto* f = new QFormLayout(p);
    DatoIntervall(f, QStringLiteral("Oms.dato:"), &deR10Fra, "deR10Fra", &deR10Til, "deR10Til");
    // Adds a row with a from-field and a to-field, stores both through the member pointers and
    // fills in their starting text. With tall set, the fields take digits only.
    const auto par = [&](const QString& tekst, QLineEdit** fra, const char* fraNavn, const char* fraTekst, QLineEdit** til,
                         const char* tilNavn, const char* tilTekst, bool tall) {
        auto* rad = new QHBoxLayout;
        for (auto [felt, navn, verdi] : {std::tuple{fra, fraNavn, fraTekst}, std::tuple{til, tilNavn, tilTekst}}) {
            *felt = Navngitt<QLineEdit>(navn, QString::fromLatin1(verdi), p);
            // The upper limit fits in an int, so toInt in Rapport10 cannot overflow on accepted
            // text. The validator still lets a field be left empty, which is why Rapport10 checks
            // again.
            if (tall)
                (*felt)->setValidator(new QIntValidator(0, 999999999, *felt));
            rad->addWidget(*felt);
        }
        f->addRow(tekst, rad);
    };
    par(QStringLiteral("Varegrp.:"), &edR10FraVg, "edR10FraVg", "0", &edR10TilVg, "edR10TilVg", "9999", true);
    // Department numbers stay text with no validator, as the range is compared character by
    // character: "101" lies between "00" and "999".
    par(QStringLiteral("Avdeling:"), &edR10FraAvd, "edR10FraAvd", "00", &edR10TilAvd, "edR10TilAvd", "999", false);
    cbR10PrAvdeling = Navngitt<QCheckBox>("cbR10PrAvdeling", QStringLiteral("Gruppèr pr. avdeling"), p);
    cbR10PrRegion = Navngitt<QCheckBox>("cbR10PrRegion", QStringLiteral("Gruppèr pr. region"), p);
    f->addRow(cbR10PrAvdeling);
    f->addRow(cbR10PrRegion);
    f->addRow(new QLabel(QStringLiteral("Simulering av dekningsbidrag på butikksalg:"), p));
    cbR10Paaslag = Navngitt<QCheckBox>("cbR10Paaslag", QStringLiteral("Bruk følgende % påslag på kostpris"), p);
    seR10Paaslag = Navngitt<QDoubleSpinBox>("seR10Paaslag", p);
    seR10Paaslag->setRange(-100, 1000);
    f->addRow(cbR10Paaslag, seR10Paaslag);
    return p;
}

// Builds the options of report 11. Only rbR11Ekstrasalg is read when it runs; the other button is
// its opposite, as the two exclude each other.
QWidget* TRapportUtvalgForm::LagPanel11()
{
    auto* p = Navngitt<QGroupBox>("pnlR11", QString::fromUtf8(kRapporter[kRapport11]));
    auto* f = new QFormLayout(p);
    DatoIntervall(f, QStringLiteral("Omsetningsdato intervall"), &deR11Fra, "deR11Fra", &deR11Til, "deR11Til");
    cbR11VisTotaler = Navngitt<QCheckBox>("cbR11VisTotaler", QStringLiteral("Vis totaler"), p);
    cbR11VisTotaler->setChecked(true);
    f->addRow(cbR11VisTotaler);
    rbR11Avdelingsnummer = Navngitt<QRadioButton>("rbR11Avdelingsnummer", QStringLiteral("Avdelingsnummer"), p);
    rbR11Ekstrasalg = Navngitt<QRadioButton>("rbR11Ekstrasalg", QStringLiteral("Ekstrasalg"), p);
    rbR11Avdelingsnummer->setChecked(true);
    auto* sortering = new QHBoxLayout;
    sortering->addWidget(rbR11Avdelingsnummer);
    sortering->addWidget(rbR11Ekstrasalg);
    f->addRow(QStringLiteral("Sortering"), sortering);
    return p;
}

// Fills the department boxes from the database and selects the first report. The boxes are cleared
// first, so a second call does not double the entries.
void TRapportUtvalgForm::FormCreate()
{
    TfrmGenericForm::FormCreate();
    // The departments of the lookups: number, name, customer id; a blank entry for all.
    cbR7Avdeling->clear();
    // The blank entry carries 0 here, which TOppgjorUtvalg takes as all departments, but a null
    // value in the box of report 3, which Rapport3 refuses.
    cbR7Avdeling->addItem(QString(), 0);
    cbR3Avdeling->clear();
    cbR3Avdeling->addItem(QString(), QVariant());
    TDataSet q(nullptr, QStringLiteral("qryAvdelinger"));
    q.SetConnectionName(ostrel::db::kMainConnection);
    // A store name that is null or only spaces gives way to the customer's address, and that to an
    // empty text. The left join keeps departments that have no customer row. Departments without a
    // sort order come last.
    q.SetSQL(QStringLiteral("select ik.Ik_Ku_ID, ik.Ik_Avdelingsnummer as Nr,\n"
                            "       coalesce(nullif(trim(ik.Ik_Butikknavn), ''), k.Ku_Adresse1, '') as Navn\n"
                            "  from Internkunde ik left join Kunde k on k.Ku_ID = ik.Ik_Ku_ID\n"
                            " order by ik.Ik_Sortering nulls last, ik.Ik_Avdelingsnummer"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        // Two spaces part number and name; Rapport7 splits on them to get the name back, so the
        // two places must change together.
        const QString tekst = q.FieldByName(QStringLiteral("Nr"))->AsString() + QStringLiteral("  ") + q.FieldByName(QStringLiteral("Navn"))->AsString();
        // The two boxes show the same text but carry different keys: the customer id for report 7,
        // the department number for report 3.
        cbR7Avdeling->addItem(tekst, q.FieldByName(QStringLiteral("Ik_Ku_ID"))->AsInteger());
        cbR3Avdeling->addItem(tekst, q.FieldByName(QStringLiteral("Nr"))->AsInteger());
    }
    // Selecting the row calls VelgRapport through the signal only if the row changes, so the
    // direct call below covers a window where row 0 was already current.
    lbRapporter->setCurrentRow(0);
    VelgRapport(0);
}

void TRapportUtvalgForm::VelgRapport(int row)
{
    // The list reports row -1 when nothing is current; the page then stays as it was.
    if (row < 0)
        return;
    pcPaneler->setCurrentIndex(row);
    // "Lag til Excel samtidig" for the reports that have a grid of their data.
    static const QList<int> medGrid{0, 1, 2, 9, 10, 16};
    cbExcel->setVisible(medGrid.contains(row));
}

// Runs the report of the current row. Checks that fail in the RapportN methods leave by exception,
// and the window is enabled again on that way out too.
void TRapportUtvalgForm::StartRapport()
{
    // Previews and the pause in Rapport1 run event loops, so an enabled window could start a
    // second run inside the first.
    setEnabled(false);
    struct TIgjen {
        QWidget* w;
        ~TIgjen() { w->setEnabled(true); }
    } igjen{this};
    switch (lbRapporter->currentRow()) {
    case kRapport1: Rapport1(); break;
    case kRapport3: Rapport3(); break;
    case kRapport7: Rapport7(); break;
    case kRapport10: Rapport10(); break;
    case kRapport11: Rapport11(); break;
    // Reached for rows without a report of their own and for no row at all, where currentItem is
    // null and the name in the message is empty.
    default:
        throw Exception(QStringLiteral("Rapporten \"%1\" er ikke tilgjengelig i denne versjonen.")
                            .arg(lbRapporter->currentItem() ? lbRapporter->currentItem()->text() : QString()));
    }
}

// Gathers the choices of panel 1 for report 1. They are the same whether the user or SettEksport
// set them.
TQRSalgsrapportOstrelPOSForm::TValg TRapportUtvalgForm::Valg1() const
{
    TQRSalgsrapportOstrelPOSForm::TValg v;
    v.FraDato = deR1Fra->date();
    v.TilDato = deR1Til->date();
    // The percentage counts only while its box is checked: 12.5 left in the field with the box
    // unchecked gives 0.
    v.KostPrisPaaSlag = cbR1Paaslag->isChecked() ? seR1Paaslag->value() : 0;
    v.IngenOmsetning = cbR1UtenOmsetning->isChecked();
    v.ButikkType = rbR1Filial->isChecked()      ? TButikkTypeFilter::btfFilial
                   : rbR1Franchise->isChecked() ? TButikkTypeFilter::btfFranchise
                                                : TButikkTypeFilter::btfAlle;
    v.VisBudsjett = cbR1VisBudsjett->isChecked();
    v.BudsjettInklMva = cbR1BudsjettInklMva->isChecked();
    v.PrRegion = cbR1PrRegion->isChecked();
    return v;
}

// Common outlet for reports 1, 3 and 10 and for part 2 of report 1. The document is built first,
// so preview, printer and PDF get the same data.
void TRapportUtvalgForm::VisEllerEksporter(TStoreReportForm* r)
{
    const ostrel::report::TReportDocument doc = r->PrepareSnapshot();
    if (FExport) {
        // FExportFilename goes in as the name wanted and comes out as the name written, which the
        // export methods then return.
        FExportFilename = TStoreReportForm::ExportPdf(doc, FExportFilename);
        return;
    }
    // The visibility test matters because the box keeps its mark when VelgRapport hides it for a
    // report without a grid.
    if (cbExcel->isVisible() && cbExcel->isChecked())
        r->ShowGrid(true);
    r->Show(doc, cbForhandsvisning->isChecked());
}

void TRapportUtvalgForm::Rapport1()
{
    std::unique_ptr<TQRSalgsrapportOstrelPOSForm> r(CreateForm<TQRSalgsrapportOstrelPOSForm>(this));
    r->Sett(Valg1());
    VisEllerEksporter(r.get());
    // Frees the first form and its data sets before the pause rather than at the end of the
    // method.
    r.reset();
    // The pause and part 2 belong to interactive runs; an export of part 2 goes straight to
    // Rapport1Del2.
    if (!FExport && cbR1Del2->isChecked()) {
        QCoreApplication::processEvents();
        Vent(2000);
        QCoreApplication::processEvents();
        Rapport1Del2();
    }
}

// Takes only the dates and the seller split from panel 1; the store type, budget and other choices
// there do not reach part 2.
void TRapportUtvalgForm::Rapport1Del2()
{
    std::unique_ptr<TQRSalgsrapportOstrelPOS2Form> r(CreateForm<TQRSalgsrapportOstrelPOS2Form>(this));
    r->Sett(deR1Fra->date(), deR1Til->date(), cbR1PrSelger->isChecked());
    VisEllerEksporter(r.get());
}

namespace {

// Puts the window back after an export, however it ended.
struct TEksportSlutt {
    // Must be set and must not throw: it is called from a destructor, where an escaping exception
    // ends the program.
    std::function<void()> slutt;
    ~TEksportSlutt() { slutt(); }
};

} // namespace

void TRapportUtvalgForm::SettEksport(const TButikksalgRapportOstrelPosRequest& request)
{
    setEnabled(false);
    FExport = true;
    FExportFilename = request.Filnavn;
    lbRapporter->setCurrentRow(kRapport1);
    deR1Fra->setDate(request.FraDato);
    // Must come after the from-date, whose change signal sets the to-date to the same day. With
    // the lines swapped, a request for 01.05 to 31.05 would run for 01.05 alone.
    deR1Til->setDate(request.TilDato);
    // The order of these three does not matter: Qt ignores unchecking the marked button of an
    // exclusive set, and the one call with true moves the mark.
    rbR1Alle->setChecked(request.ButikkType == TButikkTypeFilter::btfAlle);
    rbR1Filial->setChecked(request.ButikkType == TButikkTypeFilter::btfFilial);
    rbR1Franchise->setChecked(request.ButikkType == TButikkTypeFilter::btfFranchise);
    cbR1VisBudsjett->setChecked(request.InkluderBudsjett);
    cbR1BudsjettInklMva->setChecked(request.BudsjettInklMva);
    cbR1UtenOmsetning->setChecked(request.InkluderAvdelingerUtenOmsetning);
    cbR1PrRegion->setChecked(request.GruppesumPrRegion);
    cbR1Paaslag->setChecked(request.KostprisPaaslag != 0);
    // The field holds -100 to 1000 with two decimals, so a request for 12.345 percent is rounded
    // and values outside the range are cut to its ends.
    seR1Paaslag->setValue(request.KostprisPaaslag);
    cbR1Del2->setChecked(request.Kasse);
    cbR1PrSelger->setChecked(request.KassePrSelger);
}

QString TRapportUtvalgForm::EksporterButikksalgRapportOstrelPOS(const TButikksalgRapportOstrelPosRequest& request)
{
    // Set up before SettEksport, so the window is enabled and export mode ends even if something
    // in between throws.
    const TEksportSlutt slutt{[this] {
        setEnabled(true);
        FExport = false;
        FExportFilename.clear();
    }};
    SettEksport(request);
    Rapport1(); // an export never runs part 2
    // The returned copy is made before slutt is destroyed, so clearing the member does not empty
    // the result.
    return FExportFilename;
}

QString TRapportUtvalgForm::EksporterButikksalgRapportOstrelPOS2(const TButikksalgRapportOstrelPosRequest& request)
{
    const TEksportSlutt slutt{[this] {
        setEnabled(true);
        FExport = false;
        FExportFilename.clear();
    }};
    SettEksport(request);
    Rapport1Del2();
    return FExportFilename;
}

// Validates departments, product groups and dates in turn; the first failure throws its message
// before any form is made.
void TRapportUtvalgForm::Rapport10()
{
    TQRSalgPrVaregruppeForm::TValg v;
    v.FraAvd = edR10FraAvd->text().trimmed();
    v.TilAvd = edR10TilAvd->text().trimmed();
    if (v.FraAvd.isEmpty() || v.TilAvd.isEmpty())
        throw Exception(QStringLiteral("Du må først velge et avdelingsnummer intervall"));
    // A text comparison: "09" to "10" passes, but "9" to "10" is refused because "9" sorts after
    // "1".
    if (v.FraAvd > v.TilAvd)
        throw Exception(QStringLiteral("Ugyldig avdelingsintervall"));
    // toInt reports failure for an empty field too, so one test covers both missing and unreadable
    // numbers.
    bool fraOk = false, tilOk = false;
    v.FraVaregruppe = edR10FraVg->text().trimmed().toInt(&fraOk);
    v.TilVaregruppe = edR10TilVg->text().trimmed().toInt(&tilOk);
    if (!fraOk || !tilOk)
        throw Exception(QStringLiteral("Du må først velge et varegruppe intervall"));
    if (v.FraVaregruppe > v.TilVaregruppe)
        throw Exception(QStringLiteral("Ugyldig varegruppe intervall."));
    v.FraDato = deR10Fra->date();
    v.TilDato = deR10Til->date();
    if (v.TilDato < v.FraDato)
        throw Exception(QStringLiteral("Fra dato må være mindre enn til dato"));
    v.KostPrisPaaSlag = cbR10Paaslag->isChecked() ? seR10Paaslag->value() : 0;
    v.PrAvdeling = cbR10PrAvdeling->isChecked();
    v.PrRegion = cbR10PrRegion->isChecked();
    std::unique_ptr<TQRSalgPrVaregruppeForm> r(CreateForm<TQRSalgPrVaregruppeForm>(this));
    r->Sett(v);
    VisEllerEksporter(r.get());
}

void TRapportUtvalgForm::Rapport11()
{
    std::unique_ptr<TQREkstrasalgOstrelPOSForm> r(CreateForm<TQREkstrasalgOstrelPOSForm>(this));
    r->Sett(deR11Fra->date(), deR11Til->date(), cbR11VisTotaler->isChecked(), rbR11Ekstrasalg->isChecked());
    const ostrel::report::TReportDocument doc = r->PrepareSnapshot();
    // The grid is not expanded; the report is always previewed.
    if (cbExcel->isVisible() && cbExcel->isChecked())
        r->ShowGrid(false);
    r->Show(doc, true);
    QCoreApplication::processEvents();
}

// Builds one selection and uses it for the report and, when asked, for part 2, so both cover the
// same settlements. Both are always previewed, whatever cbForhandsvisning says.
void TRapportUtvalgForm::Rapport7()
{
    TOppgjorUtvalg u;
    u.FraDato = deR7Fra->date();
    u.TilDato = deR7Til->date();
    if (u.TilDato < u.FraDato)
        throw Exception(QStringLiteral("Fra dato må være mindre enn til dato"));
    if (rbR7Intervall->isChecked()) {
        if (edR7FraAvd->text().trimmed().isEmpty() || edR7TilAvd->text().trimmed().isEmpty()) {
            edR7FraAvd->setFocus();
            throw Exception(QStringLiteral("Du må velge et avdelingsnummerintervall."));
        }
        u.Intervall = true;
        u.FraAvd = edR7FraAvd->text();
        u.TilAvd = edR7TilAvd->text();
    } else {
        u.IkKuId = cbR7Avdeling->currentData().toInt();
        // Keeps everything after the first double space: "101  Sentrum" gives "Sentrum", and the
        // blank entry gives an empty name.
        u.AvdNavn = cbR7Avdeling->currentText().section(QStringLiteral("  "), 1);
    }
    u.KunKommentar = cbR7KunKommentar->isChecked();
    u.KunAvvik = cbR7KunAvvik->isChecked();
    u.Avvik = seR7Avvik->value();
    {
        std::unique_ptr<TfrmOppgjorQR> r(CreateForm<TfrmOppgjorQR>(this));
        r->Sett(u);
        // These switches must be set before PrepareSnapshot, which lays out the document.
        r->SetTaMedBankoppgjor(cbR7Bankavstemming->isChecked());
        r->SetTaMedOriginaltOppgjor(cbR7Originalt->isChecked());
        r->SetTaMedOpptaltValor(cbR7Valor->isChecked());
        r->Show(r->PrepareSnapshot(), true);
    }
    if (!cbR7IkkeDel2->isChecked()) {
        // The first form is already gone here, as its scope ended with the preview closed.
        std::unique_ptr<TfrmOppgjorDel2QR> r(CreateForm<TfrmOppgjorDel2QR>(this));
        r->Sett(u);
        r->Show(r->PrepareSnapshot(), true);
    }
}

} // namespace ostrel::reporting
