// The sub-pages of "Generelt" in the settings window: the settings row's fields, the lists
// beside them and the Edi servers and profiles, each page made on its first visit.
#include "tinnstillform.h"

#include "settingsfields.h"
#include "tinnstillformrules.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/recordpagehost.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::settings;
using ostrel::ui::Guarded;

namespace {

// Look-ups of the catalogue (core/lookups.h).
const QString kDepartments = QStringLiteral("AvdelingButikk");
const QString kEmployees = QStringLiteral("AnsattNr");
const QString kPriceCategories = QStringLiteral("PriskategoriNr");

} // namespace

// Switches the link box between the client fields and the export folder. It runs on three signals
// and once directly from BuildAccounting, and since it works out the whole state from the dataset
// each time, repeated calls do no harm.
void TInnstillForm::AccountingSystemChanged()
{
    // One pointer can stand for the whole group, because BuildAccounting assigns all these widgets
    // before it connects a signal or calls this method.
    if (!edtItr_Navn)
        return; // its page is not made yet
    // The field is read only when the dataset is open and has a row. Otherwise 0 is passed along
    // with hasLink false, which gives client false and so shows the export folder.
    const bool hasLink = qryInternkundeTilRegnskap->Active() && !qryInternkundeTilRegnskap->IsEmpty();
    const bool client =
        AccountingLinkNamesClient(hasLink, hasLink ? qryInternkundeTilRegnskap->FieldByName("Itr_Rs_ID")->AsInteger() : 0);
    // The casts give the braced list one element type; line edits and labels mixed would not let
    // the compiler deduce it.
    for (QWidget* w : {static_cast<QWidget*>(edtItr_Navn), static_cast<QWidget*>(lblItr_Navn),
                       static_cast<QWidget*>(edtItr_Bapi), static_cast<QWidget*>(lblItr_Bapi)})
        w->setVisible(client);
    // Hides the panel around the folder editor and not just the editor, so that whatever stands
    // beside it in the panel goes with it. With system 5 the client name and BAPI show and this
    // row is gone; with system 3 it is the other way round.
    pnlItr_EksportKatalog->setVisible(!client);
    lblItr_EksportKatalog->setVisible(!client);
}

// --- "Generelt" ------------------------------------------------------------------------------

QList<TRecordPage> TInnstillForm::BuildGeneral(QWidget* general)
{
    // Stored in the member at once, so the tab widget exists as soon as "Generelt" is built, while
    // its pages are still empty. What fills them is returned as a list of callbacks, one for each
    // page, for the page host to run.
    pcMainChild = new TManyPagesTabs(general);
    pcMainChild->setObjectName(QStringLiteral("pcMainChild"));
    pcMainChild->setUsesScrollButtons(true);
    PageLayout(general)->addWidget(pcMainChild);
    // Adds a tab for each declared sub-page, in table order, whether or not it has a build
    // function below.
    for (const TPageDecl& d : SettingsGeneralPages())
        AddTabPage(pcMainChild, d);
    using TBuild = void (TInnstillForm::*)(QWidget*);
    // Pairs a page name with the method that fills it. "tsFraktOgGebyr" has no row because its
    // content is a register frame, which is why 14 tabs are declared but 13 are listed here. A new
    // sub-page made by the window needs a row here, one in SettingsGeneralPages and one in
    // GeneralPageData.
    const std::pair<const char*, TBuild> built[] = {
        {"tsCompany", &TInnstillForm::BuildCompany},
        {"tsStoreData", &TInnstillForm::BuildStoreData},
        {"tsAccounting", &TInnstillForm::BuildAccounting},
        {"tsNumbers", &TInnstillForm::BuildNumbers},
        {"tsPaths", &TInnstillForm::BuildPaths},
        {"tsEdi", &TInnstillForm::BuildEdi},
        {"tsDistribusjon", &TInnstillForm::BuildDistribution},
        {"tsBestilling", &TInnstillForm::BuildOrdering},
        {"tsOther", &TInnstillForm::BuildOther},
        {"tsEpost", &TInnstillForm::BuildEmail},
        {"tsBetalingsformidler", &TInnstillForm::BuildPaymentIntermediaries},
        {"tsCargonizer", &TInnstillForm::BuildCargonizer},
        {"tsVare", &TInnstillForm::BuildArticles}};
    QList<TRecordPage> rows;
    // The init-capture copies the member pointer into the lambda. Capturing it by reference would
    // leave the callback pointing into the local array, which is gone when the page is first
    // visited. The captured this means that the rows must not be run after the window is
    // destroyed.
    for (const auto& [name, build] : built)
        rows << TRecordPage{.Page = QString::fromLatin1(name), .Build = [this, build = build](QWidget* page) { (this->*build)(page); }};
    return rows;
}

// Column names go to the field form as strings, here and in the other build methods, so a misspelt
// one is not caught by the compiler. Check them against the table when adding a field.
void TInnstillForm::BuildCompany(QWidget* page)
{
    TFieldForm f(page, QStringLiteral("Innstillinger"));
    f.Text("In_Firmanavn", QStringLiteral("Navn:"));
    f.Text("In_FirmaAdresse1", QStringLiteral("Adresse:"));
    // The empty caption makes this the second line of the address above. The place name below does
    // the same for "Postnr./Sted:", so each must stay directly after its captioned field.
    f.Text("In_FirmaAdresse2", QString());
    f.Text("In_Postnummer", QStringLiteral("Postnr./Sted:"));
    f.Text("In_Poststed", QString());
    f.Text("In_ModemTelefon", QStringLiteral("Modem:"));
    f.Text("In_Telefon", QStringLiteral("Telefon:"));
    f.Text("In_Telefax", QStringLiteral("Telefax:"));
    f.Text("In_Foretaksnummer", QStringLiteral("Foretaksnr.:"));
    f.Text("In_Kontonummer", QStringLiteral("Kontonr.:"));
    f.Text("In_Postgiro", QStringLiteral("Postgiro:"));
    // The warehouse and department settings on this page share the look-up kDepartments, so they
    // offer the same choices. The tooltips tell what each department is used for, which the
    // captions alone do not.
    f.Lookup("In_Hoved_Ik_Ku_ID", QStringLiteral("Hoved kundenr.:"), kDepartments)
        ->setToolTip(QStringLiteral("Kundenummeret til hovedlageret. MEGET VIKTIG!"));
    f.Lookup("In_Postordre_Ik_Ku_ID", QStringLiteral("Internett kundenr.:"), kDepartments)
        ->setToolTip(QStringLiteral("Kundenummeret til internett eieren. MEGET VIKTIG!"));
    f.Lookup("In_Defektlager_Ik_Ku_ID", QStringLiteral("Defekt-lager:"), kDepartments)
        ->setToolTip(QStringLiteral("Varer som returneres som defekte i en kasse, går til dette lageret."));
    f.Lookup("In_Visningslager_Ik_Ku_ID", QStringLiteral("Visningslager:"), kDepartments)
        ->setToolTip(QStringLiteral("Lageret for visnings- og demovarer."));
    f.Lookup("In_AnsattSluttet_Ik_Ku_Id", QStringLiteral("Sluttet avd.:"), kDepartments)
        ->setToolTip(QStringLiteral("Kundenummeret som slettede eller anonymiserte ansatte flyttes til."));
    f.Lookup("In_Autostore_Ik_Ku_Id", QStringLiteral("Autostore-lager:"), kDepartments);
    f.Lookup("In_Distribusjon_Ik_Ku_ID", QStringLiteral("Distribusjonslager:"), kDepartments);
}

void TInnstillForm::BuildStoreData(QWidget* page)
{
    auto* box = new QLabel(QStringLiteral("Kun kasser av typen \"OstrelPOS\" er støttet."), page);
    PageLayout(page)->addWidget(box);
    AddGrid(page, PageLayout(page), QStringLiteral("KasseType"), QStringLiteral("KasseType"),
            {{"Kt_Id", QStringLiteral("ID")}, {"Kt_Navn", QStringLiteral("Kassetype")}});
    // The values 1, 2 and 4 are separate bits, so each combination has its own sum: 5 is picking
    // list printed plus order completed, 7 is all three and 0 is none. A further status would take
    // 8, and changing a value here would give a new meaning to numbers already stored. FSettings
    // is passed as it stands, so it must be set before this page is built.
    PageLayout(page)->addWidget(new TBitSetBox(page, QStringLiteral("gbIn_Apos_Or_Status_Import"),
                                         QStringLiteral("Status på ordre som importeres fra OstrelPOS"), FSettings,
                                         QStringLiteral("In_Apos_Or_Status_Import"),
                                         {{1, QStringLiteral("Plukkliste skrevet")},
                                          {2, QStringLiteral("Pakkseddel skrevet")},
                                          {4, QStringLiteral("Ordre effektuert")}}));
}

// Lays out three parts from top to bottom: the main department's accounting link in a box, the
// settings row's accounting fields and the factoring profiles. The first two are separate field
// forms because they name different datasets.
void TInnstillForm::BuildAccounting(QWidget* page)
{
    auto* link = new QGroupBox(QStringLiteral("Hovedavdelingens regnskap"), page);
    link->setObjectName(QStringLiteral("gbRegnskap"));
    auto* linkLayout = new QVBoxLayout(link);
    PageLayout(page)->addWidget(link);
    // This form names qryInternkundeTilRegnskap, the same dataset that AccountingSystemChanged
    // reads. The editors and labels it makes are kept in members so that method can show and hide
    // them.
    TFieldForm l(link, linkLayout, QStringLiteral("qryInternkundeTilRegnskap"));
    cbItr_Rs_ID = l.Lookup("Itr_Rs_ID", QStringLiteral("System:"), QStringLiteral("RegnskapsSystem"));
    edtItr_EksportKatalog = l.Folder("Itr_EksportKatalog", QStringLiteral("Eksportkatalog"));
    // The folder editor sits inside a panel, and the label belongs to the panel. That is why
    // LabelOf is asked for the panel here, but for the line edit itself at the name and BAPI
    // fields below.
    pnlItr_EksportKatalog = edtItr_EksportKatalog->parentWidget();
    lblItr_EksportKatalog = l.LabelOf(pnlItr_EksportKatalog);
    edtItr_Navn = l.Text("Itr_Navn", QStringLiteral("Klient"));
    lblItr_Navn = l.LabelOf(edtItr_Navn);
    edtItr_Bapi = l.Text("Itr_Bapi", QStringLiteral("Bapi:"));
    lblItr_Bapi = l.LabelOf(edtItr_Bapi);
    // The choice must be made anew when the record's content changes, when another record becomes
    // current and when another system is picked. The combo box merely triggers it: the system
    // number is read from the dataset's Itr_Rs_ID, not from the combo's index. The connections
    // come after the last widget is assigned, because the handler uses all of them.
    connect(qryInternkundeTilRegnskap, &TDataSet::recordChanged, this, [this] { AccountingSystemChanged(); });
    connect(qryInternkundeTilRegnskap, &TDataSet::currentChanged, this, [this] { AccountingSystemChanged(); });
    connect(cbItr_Rs_ID, &QComboBox::currentIndexChanged, this, [this] { AccountingSystemChanged(); });
    // The dataset may already be open when the page is made, in which case no signal has to
    // follow. Without this call both sets of fields would stay visible until the first change.
    AccountingSystemChanged();

    QWidget* settings = AddPagePanel(page);
    TFieldForm f(settings, PageLayout(settings), QStringLiteral("Innstillinger"));
    // A blank folder is a valid value with a meaning of its own: the user is asked for the place
    // at each export.
    f.Folder("In_RegnskapEksportSti", QStringLiteral("Eksportkatalog for regnskapsfiler:"))
        ->setToolTip(QStringLiteral("Filene legges alltid her. Blank betyr at du blir spurt."));
    f.Lookup("In_BankOppgjor_Eds_ID", QStringLiteral("Bankserver"), QStringLiteral("EdiServerId"));
    f.Text("In_Nets_KundeEnhetID", QStringLiteral("Nets KundeEnhet ID"), 8);
    f.Text("In_Nets_AvtaleID", QStringLiteral("Nets Avtale ID"), 9);
    f.Check("In_EkstraKostnadsBaerer", QStringLiteral("Benytt ekstra kostnadsbærer ved overføring til Visma"));
    // The caption stops in mid-sentence because the limit is the amount in the field below. Keep
    // the two together, or the text no longer makes sense.
    f.Check("In_AutomatiskAvskriving",
            QStringLiteral("Automatisk avskrivning av differanser der avviket er mindre enn "));
    f.Text("In_AvskrivingsGrense", QStringLiteral("Beløp:"));
    // Blank is valid here too and stands for the main department.
    f.Lookup("In_Avskrivning_Ik_ku_ID", QStringLiteral("Avskrivninger føres på avdeling:"), kDepartments)
        ->setToolTip(QStringLiteral("Blank betyr hovedavdelingen."));

    TGridView* factoring = AddGrid(page, PageLayout(page), QStringLiteral("FactoringProfil"), QStringLiteral("tblFactoringProfil"),
                                   {{"Fp_ID", QStringLiteral("ID")},
                                    {"Fp_Navn", QStringLiteral("Navn")},
                                    {"Fp_Epost", QStringLiteral("E-post")},
                                    {"Fp_Klientnr", QStringLiteral("Klientnr.")},
                                    {"Fp_Aktiv", QStringLiteral("Aktiv")},
                                    {"Fp_Epp_ID", QStringLiteral("E-post profil")}});
    // Caps the list at 160 pixels, so it cannot push the fields above it together when the window
    // is low; more profiles are reached by scrolling.
    factoring->Grid()->setMaximumHeight(160);
}

void TInnstillForm::BuildNumbers(QWidget* page)
{
    // The list below lets the next free number of a series be seen beside its name. If a series
    // that has reached 500 were set back to 400, the next records would get keys that are already
    // taken, which is what the text warns of.
    auto* warning = new QLabel(QStringLiteral("Det er viktig at nummerserier ikke settes tilbake når de har vært brukt, "
                                              "fordi det vil medføre primærnøkkel problemer."),
                               page);
    // Without wrapping, the long sentence would force the page to be at least as wide as the text
    // on one line.
    warning->setWordWrap(true);
    PageLayout(page)->addWidget(warning);
    AddGrid(page, PageLayout(page), QStringLiteral("LedigID"), QStringLiteral("LedigID"),
            {{"LI_Attributt", QStringLiteral("Attributt"), true}, {"LI_NesteLedigeID", QStringLiteral("Neste ledige ID")}});
    QWidget* settings = AddPagePanel(page);
    TFieldForm f(settings, PageLayout(settings), QStringLiteral("Innstillinger"));
    f.Check("In_AutoVa_Id", QStringLiteral("Neste ledige varenummer foreslås"));
    f.Check("In_AutoLe_Id", QStringLiteral("Neste ledige leverandørnummer foreslås"));
    f.Check("In_AutoIka_Id", QStringLiteral("Neste ledige butikkansattnummer foreslås"));
    f.Check("In_AutoKu_Id", QStringLiteral("Neste ledige kundenummer foreslås"));
    f.Check("In_AutoP_ID", QStringLiteral("Neste ledige produktnummer foreslås"));
    // Belongs to the check above it: the number of characters applies to the product numbers that
    // are suggested.
    f.Text("In_AutoP_ID_Lengde", QStringLiteral("Antall tegn i produktnummer:"));
    f.Check("In_Va_Id_Prefiks", QStringLiteral("Prefiks varenummer med avdelingsnummer"));
    btnKontrollerSerier = new QPushButton(QStringLiteral("Kontrollèr serier"), page);
    btnKontrollerSerier->setObjectName(QStringLiteral("btnKontrollerSerier"));
    // The button is created hidden, and nothing in this method shows it. It stays reachable
    // through the member and its object name.
    btnKontrollerSerier->setVisible(false);
    // The lambda captures nothing, as dmDataModul is global; it is read when the button is
    // clicked, not when the page is built.
    connect(btnKontrollerSerier, &QPushButton::clicked, this, Guarded([] { dmDataModul->SjekkLedigID(); }));
    PageLayout(page)->addWidget(btnKontrollerSerier);
}

void TInnstillForm::BuildPaths(QWidget* page)
{
    TFieldForm f(page, QStringLiteral("Innstillinger"));
    f.Folder("In_PrislappSti", QStringLiteral("Prislapper:"));
    f.Folder("In_DokumentmalSti", QStringLiteral("Dokumentmaler:"));
    f.Folder("In_DokumentSti", QStringLiteral("Dokumenter:"));
    f.Folder("In_FakturaSti", QStringLiteral("Fakturafiler:"));
    f.Check("In_AutoPakkseddel", QStringLiteral("Skriv ut pakkseddel ved effektuering av ordre"));
}

// Builds both Edi tabs in one go, so a visit to the servers also makes the profiles. Each tab has
// a list at the top and a field form for the same dataset below it.
void TInnstillForm::BuildEdi(QWidget* page)
{
    // Null until "Edi" is first visited, as are edtEds_ID, edtEds_Passord and edtEdp_ID. Code that
    // may run before that visit has to test them.
    pcEdi = new QTabWidget(page);
    pcEdi->setObjectName(QStringLiteral("pcEdi"));
    PageLayout(page)->addWidget(pcEdi);

    // Keeps the pages by name, so that the code below does not depend on the order of the tabs.
    QHash<QString, QWidget*> pages;
    for (const TPageDecl& d : SettingsEdiPages())
        pages.insert(QString::fromLatin1(d.Name), AddTabPage(pcEdi, d));

    // QHash::value gives a null pointer for a name it does not hold. The literal must therefore
    // match SettingsEdiPages exactly, or the grid and the form would be built on no page.
    QWidget* servers = pages.value("tsEdiServere");
    TGridView* serverList = AddGrid(servers, PageLayout(servers), QStringLiteral("EdiServer"), QStringLiteral("tblEdiServer"),
                                    {{"Eds_ID", QStringLiteral("ID (unikt navn)"), true}});
    serverList->Grid()->setMaximumHeight(160);
    TFieldForm s(servers, QStringLiteral("tblEdiServer"));
    edtEds_ID = s.Text("Eds_ID", QStringLiteral("ID (unikt navn)"));
    s.Text("Eds_Servernavn", QStringLiteral("Servernavn"));
    s.Text("Eds_Brukernavn", QStringLiteral("Brukernavn"));
    // The password has a table of its own, EdiServerHemmelig, instead of being an ordinary field
    // of the server row. Eds_ID ties the two together: it is the key column there and the owner's
    // key field in tblEdiServer. For a server with the ID "A", the secret is the row whose Eds_ID
    // is "A".
    edtEds_Passord = new TSecretEdit(s.Panel(), QStringLiteral("edtEds_Passord"), tblEdiServer,
                                     {.Table = "EdiServerHemmelig", .KeyColumn = "Eds_ID", .ValueColumn = "Eds_Passord",
                                      .OwnerKeyField = QStringLiteral("Eds_ID")});
    // The editor is made by hand and not by the form, so Row is needed to place it among the other
    // fields with a caption.
    s.Row(QStringLiteral("Passord"), edtEds_Passord, QStringLiteral("Eds_Passord"));
    // The value is loaded here only if the window is already created; if the page is built
    // earlier, this step is skipped. The secret editors of the e-mail profiles and Cargonizer
    // follow the same rule.
    if (IsCreated())
        edtEds_Passord->Reload();
    s.Text("Eds_OpplastKatalog", QStringLiteral("Opplastkatalog"));
    s.Text("Eds_EndeligKatalog", QStringLiteral("Endelig katalog"));
    s.Text("Eds_NedlastKatalog", QStringLiteral("Nedlastkatalog"));
    s.Text("Eds_BackupKatalog", QStringLiteral("Backup av nedlastede filer"));
    s.Text("Eds_KildeKatalog", QStringLiteral("Kildekatalog"));
    s.Text("Eds_EMailTilAdresse", QStringLiteral("E-post til"));
    s.Text("Eds_EMailFraAdresse", QStringLiteral("E-post fra"));
    s.Text("Eds_Portnr", QStringLiteral("FTP Portnummer"));
    s.Check("Eds_Passiv", QStringLiteral("Passiv FTP"));
    s.Lookup("Eds_Eff_ID", QStringLiteral("Edi Filformat"), QStringLiteral("EdiFilformat"));
    s.Lookup("Eds_Kom_ID", QStringLiteral("Protokoll"), QStringLiteral("KommunkasjonsProtokoll"));
    // Comes after edtEds_ID is assigned, since the pointer is handed over here. The ID is typed by
    // the user and must be unique, so a new server starts with the cursor there.
    FocusOnNew(tblEdiServer, edtEds_ID);

    QWidget* profiles = pages.value("tsEdiProfiler");
    TGridView* profileList =
        AddGrid(profiles, PageLayout(profiles), QStringLiteral("EdiProfil"), QStringLiteral("tblEdiProfil"),
                {{"Edp_ID", QStringLiteral("ID"), true}, {"Edp_LevKode", QStringLiteral("Lev.kode"), true},
                 {"Edp_Landskode", QStringLiteral("Landskode"), true}, {"Edp_NesteSendingsnr", QStringLiteral("Neste sendingsnr"), true},
                 {"Edp_NesteSSCCnr", QStringLiteral("Neste kollinr"), true}, {"Edp_NesteUNHNr", QStringLiteral("Neste UNH nr"), true},
                 {"Edp_Kundenr", QStringLiteral("Kundenr"), true}, {"Edp_OrgNr", QStringLiteral("Org.nr"), true}});
    profileList->Grid()->setMaximumHeight(160);
    TFieldForm p(profiles, QStringLiteral("tblEdiProfil"));
    edtEdp_ID = p.Text("Edp_ID", QStringLiteral("ID"));
    p.Text("Edp_Navn", QStringLiteral("Navn"));
    p.Text("Edp_Adresse1", QStringLiteral("Adresse"));
    p.Text("Edp_Adresse2", QString());
    p.Text("Edp_LevKode", QStringLiteral("Lev.kode"));
    p.Text("Edp_Landskode", QStringLiteral("Landskode"));
    p.Text("Edp_Kundenr", QStringLiteral("Kundenr"));
    p.Text("Edp_OrgNr", QStringLiteral("Org.nr"));
    p.Text("Edp_Mottakeridentifikasjon", QStringLiteral("Mottakeridentifikasjon"));
    p.Text("Edp_Partsident_Kvalifikator", QStringLiteral("Partsident kvalifikator"));
    p.Check("Edp_CRLF", QStringLiteral("CRLF (linjeskift)"));
    p.Text("Edp_FilPrefix", QStringLiteral("Filprefiks"));
    p.Text("Edp_SendFormat", QStringLiteral("Sendeformat"));
    p.Text("Edp_MottakFormat", QStringLiteral("Mottaksformat"));
    // The next and the last number of each of the three series are separate fields. Nothing in
    // this method ties them together, so a change to one does not adjust the other.
    p.Text("Edp_NesteSendingsnr", QStringLiteral("Neste sendingsnr"));
    p.Text("Edp_NesteSSCCnr", QStringLiteral("Neste kollinr"));
    p.Text("Edp_NesteUNHNr", QStringLiteral("Neste UNH nr"));
    p.Text("Edp_SisteSendingsnr", QStringLiteral("Siste sendingsnr"));
    p.Text("Edp_SisteSSCCnr", QStringLiteral("Siste kollinr"));
    p.Text("Edp_SisteUNHNr", QStringLiteral("Siste UNH nr"));
    FocusOnNew(tblEdiProfil, edtEdp_ID);

    // Connected after both tabs are added. QTabWidget emits currentChanged when its first tab goes
    // in, so an earlier connection would call EdiPageChanged while the page was half built.
    connect(pcEdi, &QTabWidget::currentChanged, this, Guarded([this] { EdiPageChanged(); }));
    // Entering a list with an empty table starts its first row.
    for (auto [view, dataSet] : {std::pair{serverList, tblEdiServer}, std::pair{profileList, tblEdiProfil}}) {
        // The window itself is the filter, so its eventFilter sees the events of both lists. It
        // must tell them apart by what the view carries, which is what the property below is for.
        view->installEventFilter(this);
        // The dataset is stored as a QObject pointer, so it has to be read back as that type and
        // cast to TDataSet. The property name is a plain string: spelled differently where it is
        // read, it would give an empty value and no row would be started. The view does not own
        // the dataset.
        view->setProperty("appendWhenEmpty", QVariant::fromValue<QObject*>(dataSet));
    }
}

void TInnstillForm::BuildDistribution(QWidget* page)
{
    // Two independent conditions as bits: 0 is neither, 1 the picking shelf, 2 sufficient stock
    // and 3 both. Keep the values, since the stored number has meaning only through them.
    PageLayout(page)->addWidget(new TBitSetBox(page, QStringLiteral("gbIn_DistribusjonModus"),
                                         QStringLiteral("Utdeling av varer til butikker"), FSettings,
                                         QStringLiteral("In_DistribusjonModus"),
                                         {{1, QStringLiteral("Plukkreol må finnes på varen")},
                                          {2, QStringLiteral("Tilstrekkelig beholdning på fra lager")}}));
    TFieldForm f(page, QStringLiteral("Innstillinger"));
    f.Lookup("In_Transitt_Ik_Ku_Id", QStringLiteral("Transitt lager:"), kDepartments)
        ->setToolTip(QStringLiteral("Avdelingen \"til butikk\" peker på når ordre lages av rutinen for beholdning under minimum."));
    f.Check("In_AutostorePause", QStringLiteral("Autostore pause"));
}

void TInnstillForm::BuildOrdering(QWidget* page)
{
    // The settings get a panel of their own, as the page also holds a grid with another dataset.
    // The panel is added first and so stands above the grid.
    QWidget* settings = AddPagePanel(page);
    TFieldForm f(settings, PageLayout(settings), QStringLiteral("Innstillinger"));
    f.Check("In_MuligAaBestilleUtgVare", QStringLiteral("Mulig å bestille utgåtte varer"));
    f.Check("In_SettVareIkkeUtgaattHvisBest", QStringLiteral("Sett vare til ikke utgått hvis den bestilles"));
    f.Check("In_MarkereUtgaatt", QStringLiteral("Marker utgåtte varer"));
    f.Check("In_LoggBestillingHistorikk", QStringLiteral("Logg bestillingshistorikk"));
    f.Check("In_Bet_Id_Kreves", QStringLiteral("Bestillingstype må oppgis"));
    f.Check("In_KanSletteBestillingEtterSendt", QStringLiteral("Kan slette bestilling etter at den er sendt"));
    // This setting is the path of one file, so it uses File, where the other path settings use
    // Folder.
    f.File("In_EurostoreFilSti", QStringLiteral("Sti til Eurostore bestillingsfil"));
    // Several names share one text field, for example "A;B;C". This method neither splits nor
    // counts them; the limit of three is stated in the tooltip only.
    f.Text("In_VareAliasKolonneNavn", QStringLiteral("Varealias i bestillinger:"))
        ->setToolTip(QStringLiteral("Inntil tre navn, skilt med semikolon."));
    AddGrid(page, PageLayout(page), QStringLiteral("BestillingAvvik"), QStringLiteral("tblBestillingAvvik"),
            {{"Bea_ID", QStringLiteral("Id")}, {"Bea_Caption", QStringLiteral("Navn")}});
}

// One long field form on the settings row: number formats and KID set-up first, then the article
// numbers for special lines, default look-ups, switches and limits. It has no grid and no
// connections, so a field can be added without touching other methods.
void TInnstillForm::BuildOther(QWidget* page)
{
    TFieldForm f(page, QStringLiteral("Innstillinger"));
    f.Text("In_Va_Id_Mask", QStringLiteral("Varenummer format:"));
    f.Folder("In_SqlScriptSti", QStringLiteral("Rapportfil katalog:"));
    f.Folder("In_BildeSti", QStringLiteral("Bilde katalog:"));
    f.Text("In_Mvasats", QStringLiteral("M.v.a. sats:"));
    f.Text("In_EanStamme", QStringLiteral("EAN stamme:"), 6);
    // The font is picked through the function ChooseOcrFont, passed as a pointer, instead of being
    // typed.
    f.Chooser(QStringLiteral("In_OCRFont"), QStringLiteral("OCR Font:"), &ChooseOcrFont);
    f.Text("In_OCRFelter", QStringLiteral("Felter i KID:"));
    // The length includes the check digit: nine digits of content plus the check digit are entered
    // as 10. The invoice number's start and length below describe a part of that same number, so
    // the three values must fit together; nothing here compares them.
    f.Text("In_OCRLengdeInklSjekk", QStringLiteral("Lengde på KID inkl. kontrollsiffer:"));
    f.Text("In_OCR_FaktNr_Start", QStringLiteral("Fakturanummerets startposisjon i KID:"));
    f.Text("In_OCR_FaktNr_Lengde", QStringLiteral("Fakturanummerets lengde i KID:"));
    f.Check("In_KanEndreFakturertOrdre", QStringLiteral("Kan endre fakturerte ordre"));
    // The special articles are entered as plain text and not through a look-up, so this page
    // offers no list of articles to choose from.
    f.Text("In_Diverse_Va_ID", QStringLiteral("Varenr. diverse:"));
    f.Text("In_Gavekort_Va_ID", QStringLiteral("Varenr. gavekort:"));
    f.Text("In_Fakturagebyr_Va_ID", QStringLiteral("Varenr. fakturagebyr (papir):"));
    f.Text("In_EFakturagebyr_Va_ID", QStringLiteral("Varenr. fakturagebyr (elektronisk):"));
    f.Text("In_Fritekst_Va_ID", QStringLiteral("Varenr. fritekst:"));
    f.Text("In_Samleordre_Va_ID", QStringLiteral("Varenr. samleordre:"));
    f.Text("In_BestillingMiljogebyr_Va_Id", QStringLiteral("Varenr. miljøgebyr i bestilling:"));
    f.Text("In_BestillingFrakt_Va_Id", QStringLiteral("Varenr. frakt i bestilling:"));
    f.Text("In_PurreGebyr_Va_ID", QStringLiteral("Varenr. purregebyr:"));
    // The three price category fields share one look-up but serve different ends: the earlier
    // price, the recommended price on reports and the category given to new employees.
    f.Lookup("In_VeilPris_Pi_Id", QStringLiteral("Før pris"), kPriceCategories);
    f.Lookup("In_VeilPris2_Pi_ID", QStringLiteral("Veil. pris på rapporter:"), kPriceCategories);
    f.Lookup("In_Std_Ansatt_Pi_Id", QStringLiteral("Priskategori for nye ansatte:"), kPriceCategories);
    f.Lookup("In_Kredittsalg_An_ID", QStringLiteral("Ansatt ved kredittsalg:"), kEmployees);
    f.Lookup("In_Beholdningsendring_An_ID", QStringLiteral("Ansatt ved beholdningsendring:"), kEmployees);
    f.Lookup("In_Reklamasjon_An_ID", QStringLiteral("Ansatt ved reklamasjon:"), kEmployees);
    f.Lookup("In_Direkteordre_Le_ID", QStringLiteral("Leverandør for direkteordre:"), QStringLiteral("LeverandorNr"))
        ->setToolTip(QStringLiteral("Direkteordre der alle varer kan velges."));
    f.Check("In_SjekkForpakningsenhet", QStringLiteral("Sjekk forpakningsenhet"));
    f.Check("In_AutoOl_Levert", QStringLiteral("Sett ordrelinjer automatisk levert"));
    f.Check("In_PakketAvKreves", QStringLiteral("Pakket av kreves"));
    f.Check("In_VelgAlleVedOrdreutskrift", QStringLiteral("Velg alle ved ordreutskrift"));
    f.Check("In_BrukMatriserVedUtskrift", QStringLiteral("Bruk matriser ved utskrift"));
    f.Check("In_AlleStrVedMatriseutskrift", QStringLiteral("Alle størrelser ved matriseutskrift"));
    f.Check("In_BrukVarekostprisVedPOSImport", QStringLiteral("Bruk varekostpris ved import fra kasse"));
    f.Check("In_IkkeVisKredittgrenseVarsel", QStringLiteral("Ikke vis varsel om kredittgrense"));
    f.Check("In_KlikkOgHentAktivert", QStringLiteral("Klikk og hent aktivert"));
    f.Check("in_AkkumulerPrOr_Utlevering_Ik_Ku_Id", QStringLiteral("Akkumuler per utleveringsavdeling"));
    f.Check("In_PosKundeBestillingViaNettbutikk", QStringLiteral("Kundebestilling fra kasse via nettbutikken"));
    // The unit is grams, so a limit of 25 kg is entered as 25000. 0 does not mean that every
    // weight is too much, but turns the warning off.
    f.Text("In_MaxBruttovekt", QStringLiteral("Største bruttovekt (gram) uten varsel:"))
        ->setToolTip(QStringLiteral("0 betyr ingen varsel."));
    f.Text("In_Gavekort_Gyldig_Dager", QStringLiteral("Gavekort gyldig (dager):"));
    f.Text("In_Tilgodelapp_Gyldig_Dager", QStringLiteral("Tilgodelapp gyldig (dager):"));
}

void TInnstillForm::BuildEmail(QWidget* page)
{
    // The list and the form below it name the same dataset, tblEpostProfil, so the fields belong
    // to the profile chosen in the list.
    TGridView* list = AddGrid(page, PageLayout(page), QStringLiteral("EpostProfil"), QStringLiteral("tblEpostProfil"),
                              {{"Epp_ID", QStringLiteral("ID")}, {"Epp_Navn", QStringLiteral("Navn")}});
    list->Grid()->setMaximumHeight(140);
    TFieldForm f(page, QStringLiteral("tblEpostProfil"));
    f.Text("Epp_ID", QStringLiteral("ID"));
    f.Text("Epp_Navn", QStringLiteral("Navn"));
    f.Check("Epp_VisDialog", QStringLiteral("Vis dialog"));
    f.Text("Epp_Avsender", QStringLiteral("Avsender"));
    f.Text("Epp_Epost", QStringLiteral("E-post"));
    f.Text("Epp_CC", QStringLiteral("Kopi til"));
    f.Text("Epp_SvarTil", QStringLiteral("Svar til"));
    // The text "Outlook" is a special value in a field that otherwise holds a server name. It
    // stands for the local e-mail client, so a server cannot go by that name.
    f.Text("Epp_Mailserver", QStringLiteral("E-postserver"))
        ->setToolTip(QStringLiteral("\"Outlook\" betyr den lokale e-postklienten."));
    f.Text("Epp_Port", QStringLiteral("Port"));
    // The tooltip spells out the codes 0 to 3. They must agree with the entries of the look-up
    // EpostTls, so change both together.
    QComboBox* tls = f.Lookup("Epp_TLS", QStringLiteral("TLS"), QStringLiteral("EpostTls"));
    tls->setToolTip(QStringLiteral("0 ingen TLS, 1 implisitt, 2 krev, 3 eksplisitt"));
    f.Text("Epp_Brukernavn", QStringLiteral("Brukernavn"));
    // Works as the Edi server's password does, with EpostProfilHemmelig as its table and Epp_ID as
    // the key. The owning dataset belongs to the data module and not to this window, so it must
    // exist before the page is built.
    edtEpp_Passord = new TSecretEdit(f.Panel(), QStringLiteral("edtEpp_Passord"), dmDataModul->tblEpostProfil,
                                     {.Table = "EpostProfilHemmelig", .KeyColumn = "Epp_ID", .ValueColumn = "Epp_Passord",
                                      .OwnerKeyField = QStringLiteral("Epp_ID")});
    f.Row(QStringLiteral("Passord"), edtEpp_Passord, QStringLiteral("Epp_Passord"));
    if (IsCreated())
        edtEpp_Passord->Reload();
    // A second field for typing the password again. It is a plain line edit, not a secret editor,
    // and gets its role from SetConfirmation below.
    auto* confirm = new QLineEdit(f.Panel());
    confirm->setObjectName(QStringLiteral("edtEpp_PassordBekreft"));
    f.Row(QStringLiteral("Bekreft"), confirm, QStringLiteral("Epp_PassordBekreft"));
    // Has to come after Row, which gives the field the label that LabelOf looks up. The password
    // editor receives both, so it can treat field and label as one.
    edtEpp_Passord->SetConfirmation(confirm, f.LabelOf(confirm));
    f.Text("Epp_Emne", QStringLiteral("Emne"));
    f.Memo("Epp_Tekst", QStringLiteral("Tekst"));
    f.Check("Epp_Standard", QStringLiteral("Standard"));
    f.Check("Epp_Utskrift", QStringLiteral("Utskrift"));
    f.Check("Epp_TilDokumentArkiv", QStringLiteral("Til dokumentarkiv"));
}

void TInnstillForm::BuildPaymentIntermediaries(QWidget* page)
{
    // The intermediaries stand on top and the departments' user site IDs below. This method makes
    // the two grids but sets no link between them; which departments belong to the chosen
    // intermediary is a matter for the datasets.
    AddGrid(page, PageLayout(page), QStringLiteral("Betalingsformidler"), QStringLiteral("tblBetalingsformidler"),
            {{"Bfm_Id", QStringLiteral("Id"), true}, {"Bfm_Navn", QStringLiteral("Navn")}});
    AddGrid(page, PageLayout(page), QStringLiteral("BetalingsFormidlerInternkunde"),
            QStringLiteral("tblBetalingsFormidlerInternkunde"),
            {{"Bfi_Ik_Ku_ID", QStringLiteral("AvdID")}, {"Bfi_BrukerstedsID", QStringLiteral("BrukerstedsID")}});
}

void TInnstillForm::BuildCargonizer(QWidget* page)
{
    TFieldForm f(page, QStringLiteral("Innstillinger"));
    // The key is kept outside the settings row, in InnstillingerHemmelig. Where the Edi and e-mail
    // passwords take their key from the current record, this one uses the fixed key 1, because it
    // belongs to the installation and not to a record in a list. The secret is thus the row whose
    // Inh_ID is 1, whatever FSettings holds.
    edtIn_Cargonizer_Key = new TSecretEdit(f.Panel(), QStringLiteral("edtIn_Cargonizer_Key"), FSettings,
                                           {.Table = "InnstillingerHemmelig", .KeyColumn = "Inh_ID",
                                            .ValueColumn = "In_Cargonizer_Key", .FixedKey = 1});
    f.Row(QStringLiteral("Nøkkel:"), edtIn_Cargonizer_Key, QStringLiteral("In_Cargonizer_Key"));
    if (IsCreated())
        edtIn_Cargonizer_Key->Reload();
    f.Text("In_Cargonizer_SenderId", QStringLiteral("Avsender-id:"));
    f.Text("In_Cargonizer_Endpoint", QStringLiteral("Adresse:"));
    // The installation's values of transport bookings with the forwarder LEMAN (IFTMIN).
    f.Note(QStringLiteral("Transportbestilling til LEMAN (IFTMIN)"));
    f.Text("In_Leman_AvsenderId", QStringLiteral("Avsender-id:"));
    f.Text("In_Leman_MottakerId", QStringLiteral("Mottaker-id:"));
    f.Text("In_Leman_Kundenummer", QStringLiteral("Vårt kundenummer:"));
    f.Text("In_Leman_Kontaktperson", QStringLiteral("Kontaktperson:"));
    f.Text("In_Leman_Kontakttelefon", QStringLiteral("Kontakttelefon:"));
    f.Text("In_Leman_Navn", QStringLiteral("Speditørens navn:"));
    f.Text("In_Leman_Adresse", QStringLiteral("Speditørens adresse:"));
    f.Text("In_Leman_Postnummer", QStringLiteral("Postnummer:"));
    f.Text("In_Leman_Poststed", QStringLiteral("Poststed:"));
    f.Text("In_Leman_Land", QStringLiteral("Landkode:"), 3);
}

void TInnstillForm::BuildArticles(QWidget* page)
{
    TFieldForm f(page, QStringLiteral("Innstillinger"));
    // The three switches tell which measures an article must have. They are merely edited here;
    // this method checks no article.
    f.Check("In_Vare_BruttoMaalKreves", QStringLiteral("Bruttomål kreves"));
    f.Check("In_Vare_DpakMaalKreves", QStringLiteral("DPAK-mål kreves"));
    f.Check("In_Vare_KartongMaalKreves", QStringLiteral("Kartongmål kreves"));
}
