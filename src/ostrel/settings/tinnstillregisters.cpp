// The registers the settings window keeps on its own top pages: grids and fields over shared
// datasets of the data module or datasets of the window.
#include "tinnstillform.h"

#include "settingsfields.h"
#include "tfrmstil.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/recordpagehost.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ostrel::settings;
using ostrel::ui::Guarded;

namespace {

// Both queries return the same columns in the same order and differ only in the an_aktiv test, so
// ShowInactiveEmployees can swap one for the other under the open grid. An employee whose an_aktiv
// is null is not equal to 1 and appears only in the full list.
const QString kActiveEmployees = QStringLiteral("select * from ansatt where an_aktiv = 1 order by an_id");
const QString kAllEmployees = QStringLiteral("select * from ansatt order by an_id");

// There is no where clause: the chosen id goes into every row of Innstillinger. The parameter name
// has to stay the same in the SQL, in Params and in the Exec call of UseCategoryForPictures.
const TStatement kRapportDokumentkategori{{.Name = "TInnstillForm.RapportDokumentkategori",
                                           .SQL = "update Innstillinger set In_Rapport_Dk_Id = :Dk_Id",
                                           .Params = {{"Dk_Id", TParamType::Integer}}}};

// The button gets the page as its parent explicitly, because the layout passed in may be a bar
// that has not been added to the page yet. The page therefore owns the button, and the caller
// keeps the pointer only to connect it. The object name goes through Latin-1, while the caption is
// a QString because it can hold Norwegian letters.
QPushButton* Button(QWidget* page, QBoxLayout* layout, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

} // namespace

// Pairs each page name with a function that fills that page, and makes no widgets itself. Members
// such as chkVisIkkeAktive, tvVareKategori and btnPg_Fargekode are therefore set only when their
// page's function has run, and the handlers further down are connected at the same moment. Several
// functions capture this, so the list must not be used after the form is gone.
QList<TRecordPage> TInnstillForm::RegisterPages()
{
    // The pointer is read once and copied into the shelf and category builders, which run later.
    // The data module has to exist before this method is called and has to stay the same one
    // afterwards.
    TdmDataModul* dm = dmDataModul;
    QList<TRecordPage> rows;
    // Each register's widgets are made on the first visit of its page.
    const auto page = [&rows](const char* name, std::function<void(QWidget*)> build) {
        rows << TRecordPage{.Page = QString::fromLatin1(name), .Build = std::move(build)};
    };

    page("tsColors", [](QWidget* p) {
        // The two strings after the layout are the grid's own name and the name of its dataset.
        // They are often equal but need not be: the grid Poststed runs over xPoststed, and Region
        // over tblRegion. Each column is a field name followed by its heading.
        AddGrid(p, PageLayout(p), QStringLiteral("Farge"), QStringLiteral("Farge"),
                {{"Fa_ID", QStringLiteral("Id")},
                 {"Fa_Navn", QStringLiteral("Fargenavn")},
                 {"Fa_NavnEngelsk", QStringLiteral("Fargenavn på engelsk")},
                 {"Fa_NavnSvensk", QStringLiteral("Fargenavn på svensk")}});
    });

    page("tsEmployees", [this](QWidget* p) {
        // The bar has no parent until addLayout hands it to the page's layout. It is added before
        // the grid and so stands above it.
        auto* bar = new QHBoxLayout;
        chkVisIkkeAktive = new QCheckBox(QStringLiteral("Vis også ikke aktive brukere"), p);
        chkVisIkkeAktive->setObjectName(QStringLiteral("chkVisIkkeAktive"));
        bar->addWidget(chkVisIkkeAktive);
        bar->addStretch();
        btnTemanavn = Button(p, bar, "btnTemanavn", QStringLiteral("Temanavn (UI)..."));
        PageLayout(p)->addLayout(bar);
        // The grid name Ansatt gives the view the object name viewAnsatt, by which it is found
        // again just below; change one and the other must follow. The display text for An_Min_Id
        // is looked up in MenuSetUpNames when it is asked for, so later changes to that map count
        // too. An id without an entry is shown as it is: 7 with no name reads "7".
        AddGrid(p, PageLayout(p), QStringLiteral("Ansatt"), QStringLiteral("Ansatt"),
                {{"An_ID", QStringLiteral("Id")},
                 {"An_Navn", QStringLiteral("Navn")},
                 {"An_Telefon", QStringLiteral("Telefon")},
                 {"An_Bruker_ID", QStringLiteral("Bruker")},
                 {"An_Aktiv", QStringLiteral("Aktiv")},
                 {"An_Avtalebok", QStringLiteral("Avtalebok")},
                 {"An_Ik_Ku_ID", QStringLiteral("Avdeling")},
                 {"An_TemaNavn", QStringLiteral("Temanavn (UI)")},
                 {"An_Min_Id", QStringLiteral("Meny-innstillinger")}});
        // The menu set-up is shown by its name.
        if (TGridColumn* menu = findChild<TGridView*>(QStringLiteral("viewAnsatt"))->ColumnByFieldName(QStringLiteral("An_Min_Id")))
            menu->OnGetDisplayText = [this](const QVariant& v) { return MenuSetUpNames.value(v.toString(), v.toString()); };
        // The box starts unchecked and toggled fires only on a change, so building the page does
        // not touch the query. The dataset keeps the SQL it already had until the user first
        // clicks.
        connect(chkVisIkkeAktive, &QCheckBox::toggled, this, Guarded([this](bool on) { ShowInactiveEmployees(on); }));
        connect(btnTemanavn, &QPushButton::clicked, this, Guarded([this] { EmployeeTheme(); }));
    });

    page("tsPostage", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Portotakst"), QStringLiteral("Portotakst"),
                {{"Pt_Id", QStringLiteral("Id")}, {"Pt_Takst", QStringLiteral("Takst")}});
    });

    page("tsShelf", [this, dm](QWidget* p) {
        TGridView* shelves = AddGrid(p, PageLayout(p), QStringLiteral("Reoler"), QStringLiteral("Reoler"),
                                     {{"Ro_ID", QStringLiteral("Reol")},
                                      {"Ro_Ik_Ku_ID", QStringLiteral("Avdeling")},
                                      {"Ro_Ret_ID", QStringLiteral("Reoltype")},
                                      {"Ro_Ret_Navn", QStringLiteral("Reoltypenavn"), true}});
        TGridView* articles = AddGrid(p, PageLayout(p), QStringLiteral("VareReol"), QStringLiteral("VareReol"),
                                      {{"Vr_Ro_ID", QStringLiteral("Reol"), true},
                                       {"Vr_Ro_Ik_Ku_Id", QStringLiteral("Avdeling"), true},
                                       {"Vr_Va_ID", QStringLiteral("Varenummer")}});
        // Both views pass their events through this form's event filter first. Each carries its
        // own dataset in a dynamic property, Reoler for the shelves and VareReol for the articles.
        // The value is stored as a QObject pointer, so whoever reads it must ask for that type and
        // cast.
        for (TGridView* v : {shelves, articles}) {
            v->installEventFilter(this);
            v->setProperty("appendWhenEmpty", QVariant::fromValue<QObject*>(v == shelves ? dm->Reoler : dm->VareReol));
        }
        // A new article row takes both shelf and department from the shelf that is current at the
        // moment of insertion: with Reoler on shelf 12 in department 3, the row starts with 12 and
        // 3. The handler sits on the data module's dataset, so it also applies to rows added to
        // VareReol outside this page. It captures only the data module and no widget, so it does
        // not depend on the page staying alive.
        dm->VareReol->OnNewRecord = [dm](TDataSet& d) {
            d.FieldByName("Vr_Ro_ID")->SetValue(dm->Reoler->FieldByName("Ro_ID")->Value());
            d.FieldByName("Vr_Ro_Ik_Ku_Id")->SetValue(dm->Reoler->FieldByName("Ro_Ik_Ku_ID")->Value());
        };
    });

    page("tsZipcodes", [this](QWidget* p) {
        auto* tabs = new QTabWidget(p);
        tabs->setObjectName(QStringLiteral("pcPoststeder"));
        PageLayout(p)->addWidget(tabs);
        // The order of the two AddTabPage calls matters: the first one becomes index 0, which the
        // handler below takes to mean postal codes.
        QWidget* codes = AddTabPage(tabs, QStringLiteral("tsPostnummer"), QStringLiteral("Poststeder"));
        AddGrid(codes, PageLayout(codes), QStringLiteral("Poststed"), QStringLiteral("xPoststed"),
                {{"Po_ID", QStringLiteral("Postnummer")},
                 {"Po_La_ID", QStringLiteral("Landskode")},
                 {"Po_Navn", QStringLiteral("Sted")},
                 {"Po_Sperret", QStringLiteral("Sperret")},
                 {"Po_Fy_Id", QStringLiteral("Fylke")}});
        QWidget* counties = AddTabPage(tabs, QStringLiteral("tsFylke"), QStringLiteral("Fylker"));
        AddGrid(counties, PageLayout(counties), QStringLiteral("Fylke"), QStringLiteral("qryFylke"),
                {{"Fy_Id", QStringLiteral("ID"), true},
                 {"Fy_La_Id", QStringLiteral("Land")},
                 {"Fy_Nummer", QStringLiteral("Fylkesnummer")},
                 {"Fy_Navn", QStringLiteral("Navn")}});
        // Connected after both tabs exist, because QTabWidget emits currentChanged when its first
        // tab is added, and that would call Use while the page is still half built. The index is
        // the only test: 0 gives xPoststed and any other value gives qryFylke, so a third tab
        // would need its own case.
        connect(tabs, &QTabWidget::currentChanged, this, Guarded([this, tabs] {
                    Use(tabs->currentIndex() == 0 ? dmDataModul->xPoststed : dmDataModul->qryFylke);
                }));
    });

    page("tsConditions", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Betalingsbetingelse"), QStringLiteral("Betalingsbetingelse"),
                {{"Bb_ID", QStringLiteral("Id")},
                 {"Bb_Navn", QStringLiteral("Navn")},
                 {"Bb_DagerKreditt", QStringLiteral("Dager kreditt")},
                 {"Bb_FriMaaned", QStringLiteral("Fri måned")},
                 {"Bb_Oppkrav", QStringLiteral("Oppkrav")},
                 {"Bb_Bits", QStringLiteral("Diverse")},
                 {"Bb_Factoring", QStringLiteral("Factoring")},
                 {"Bb_TidligRabatt", QStringLiteral("Tidligrabatt")},
                 {"Bb_TidligDager", QStringLiteral("Dager før Forfall")},
                 {"Bb_Regnskap_Id", QStringLiteral("Id i regnskap")},
                 {"Bb_Btp_Id", QStringLiteral("Tilbyder")},
                 {"Bb_Konto", QStringLiteral("Konto")}});
        AddGrid(p, PageLayout(p), QStringLiteral("BetalingsbetingelseSpraak"), QStringLiteral("BetalingsbetingelseSpraak"),
                {{"Bbs_Spr_Id", QStringLiteral("Språk")}, {"Bbs_Navn", QStringLiteral("Navn")}});
    });

    page("tsDeliveranceConditions", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Leveringsbetingelse"), QStringLiteral("Leveringsbetingelse"),
                {{"Lb_ID", QStringLiteral("Id")},
                 {"Lb_Navn", QStringLiteral("Navn")},
                 {"Lb_Kostprisfaktor", QStringLiteral("Kostprisfaktor")},
                 {"Lb_Prioritet", QStringLiteral("Prioritet")},
                 {"Lb_Fraktkode", QStringLiteral("Fraktkode")},
                 {"Lb_Bits", QStringLiteral("Diverse")},
                 {"Lb_Ft_Navn", QStringLiteral("Forsendelsestype"), true},
                 {"Lb_TVINN_Kode", QStringLiteral("TVINN Kode")},
                 {"Lb_Edp_ID", QStringLiteral("Edi profil")},
                 {"Lb_Eds_ID", QStringLiteral("Edi server")},
                 {"Lb_FraktPaaslagVedKalkyle", QStringLiteral("Fraktpåslag ved kalkyle")},
                 {"Lb_Tra_Id", QStringLiteral("Transportør")},
                 {"Lb_Ss_ID_POL", QStringLiteral("POL")},
                 {"Lb_Ss_ID_POD", QStringLiteral("POD")},
                 {"Lb_Incoterm", QStringLiteral("Incoterm")},
                 {"Lb_FraktkodeRetur", QStringLiteral("Fraktkode ved retur")},
                 {"Lb_KreverPOL", QStringLiteral("Krever POL")},
                 {"Lb_Produkt", QStringLiteral("Produkt")},
                 {"Lb_Pakning", QStringLiteral("Pakning")},
                 {"Lb_Tjenester", QStringLiteral("Tjenester")}});
        AddGrid(p, PageLayout(p), QStringLiteral("LeveringsbetingelseSpraak"), QStringLiteral("LeveringsbetingelseSpraak"),
                {{"Lbs_Spr_Id", QStringLiteral("Språk")}, {"Lbs_Navn", QStringLiteral("Navn")}});
    });

    page("tsAccountPlan", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Kontoplan"), QStringLiteral("Kontoplan"),
                {{"Kp_Id", QStringLiteral("ID")}, {"Kp_Konto", QStringLiteral("Konto")}});
    });

    page("tsCustomerGroup", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Kundegruppe"), QStringLiteral("KundeGruppe"),
                {{"Kg_Id", QStringLiteral("ID")}, {"Kg_Navn", QStringLiteral("Navn")}});
    });

    page("tsRegions", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Region"), QStringLiteral("tblRegion"),
                {{"Reg_ID", QStringLiteral("ID"), true},
                 {"Reg_Ika_Id", QStringLiteral("Regionsjef")},
                 {"Reg_Kode", QStringLiteral("Kode")},
                 {"Reg_Navn", QStringLiteral("Navn")},
                 {"Reg_Status", QStringLiteral("Status")}});
    });

    page("tsMottakskontrollAvvik", [this](QWidget* p) {
        // The field form is a local helper that is gone when the builder returns; the editors it
        // made live on in the panel.
        TFieldForm f(AddPagePanel(p), QStringLiteral("Innstillinger"));
        f.Text("in_EndreDagerMottak", QStringLiteral("Antall dager mottaksstatus kan endres tilbake:"));
        f.Text("in_MottakLinjeAvvikTittel", QStringLiteral("Ledetekst for avviksgrunner på mottakslinjene:"));
        // The search finds only the line edits that exist by now, so new text fields must be added
        // above this loop to get the same treatment. FSettings is stored as it is when the page is
        // built, so it has to be set before the first visit.
        for (QWidget* w : f.Panel()->findChildren<QLineEdit*>()) {
            w->installEventFilter(this);
            w->setProperty("mainOnFocus", QVariant::fromValue<QObject*>(FSettings));
        }
    });

    page("tsMvakoder", [](QWidget* p) {
        auto* note = new QLabel(QStringLiteral("M.v.a. koder knyttes til varegruppene. Eksport-id er koden som "
                                               "enkelte regnskapssystemer bruker."),
                                p);
        note->setWordWrap(true);
        PageLayout(p)->addWidget(note);
        AddGrid(p, PageLayout(p), QStringLiteral("Mvakode"), QStringLiteral("Mvakode"),
                {{"Mva_ID", QStringLiteral("ID")},
                 {"Mva_Navn", QStringLiteral("Navn")},
                 {"Mva_Sats", QStringLiteral("Mvasats")},
                 {"Mva_EksportID", QStringLiteral("Eksport-id")}});
    });

    page("tsVareKategori", [this, dm](QWidget* p) {
        auto* split = new QSplitter(p);
        PageLayout(p)->addWidget(split, 1);
        // A QSplitter lays out its children in the order they are created, so the tree made here
        // stands to the left of the field panel made next.
        tvVareKategori = new QTreeWidget(split);
        tvVareKategori->setObjectName(QStringLiteral("tvVareKategori"));
        tvVareKategori->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Navn")});
        auto* right = new QWidget(split);
        auto* rightLayout = new QVBoxLayout(right);
        // The layout is passed in explicitly so that the button and the stretch added afterwards
        // land below the fields in the same column. The stretch takes the spare height and keeps
        // the fields together at the top.
        TFieldForm f(right, rightLayout, QStringLiteral("qryVareKategori"));
        f.Text("Vk_Id", QStringLiteral("Id"));
        f.Text("Vk_Navn", QStringLiteral("Navn"));
        f.Text("Vk_Hoved_Vk_Id", QStringLiteral("Hovedgruppe Id"));
        f.Text("Vk_SikkerLagerDager", QStringLiteral("Ant. dager sikkerh. lager"));
        f.Text("Vk_Servicegrad", QStringLiteral("Servicegrad"));
        f.Memo("Vk_Beskrivelse", QStringLiteral("Beskrivelse"));
        f.Text("Vk_DistribusjonFraDato", QStringLiteral("Distribusjonsperiode fra"));
        f.Text("Vk_DistribusjonTilDato", QStringLiteral("Distribusjonsperiode til"));
        f.Text("Vk_UpspacingStartMnd", QStringLiteral("Upspacing fra måned"));
        f.Text("Vk_UpspacingSluttMnd", QStringLiteral("Upspacing til måned"));
        f.Text("Vk_InternettFraDato", QStringLiteral("Internettperiode fra"));
        f.Text("Vk_InternettTilDato", QStringLiteral("Internettperiode til"));
        f.Check("Vk_AutoOrdre", QStringLiteral("Inkluder i rutiner for automatisk påfylling"));
        btnFlyttTilRot = Button(right, rightLayout, "btnFlyttTilRot", QStringLiteral("Flytt kategori til rot nivå"));
        rightLayout->addStretch();
        // Tree and dataset drive each other. Choosing an item moves the dataset through
        // CategoryChosen, and the dataset's return to browse state rebuilds the tree through
        // FillCategoryTree. The signal blocker in FillCategoryTree keeps this from going round in
        // a circle.
        connect(tvVareKategori, &QTreeWidget::currentItemChanged, this, Guarded([this] { CategoryChosen(); }));
        connect(btnFlyttTilRot, &QPushButton::clicked, this, Guarded([this] { CategoryToRoot(); }));
        // This is what fills the tree: any change of state that ends in browse, such as after
        // opening or saving, redraws it, so a new name or parent shows up. Changes to edit or
        // insert state are passed over, and the tree stays as it was while the user types.
        connect(dm->qryVareKategori, &TDataSet::stateChanged, this, [this] {
            if (dmDataModul->qryVareKategori->State() == TDataSetState::dsBrowse)
                FillCategoryTree();
        });
    });

    page("tsPrisgruppe", [this](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Prisgruppe"), QStringLiteral("qryPrisGruppe"),
                {{"Pg_ID", QStringLiteral("Id")}, {"Pg_Navn", QStringLiteral("Navn")}, {"Pg_Fargekode", QStringLiteral("Fargekode")}});
        // Added after the grid, so unlike the bar on the employee page this one stands below it.
        auto* bar = new QHBoxLayout;
        btnPg_Fargekode = Button(p, bar, "btnPg_Fargekode", QStringLiteral("Velg farge..."));
        bar->addStretch();
        PageLayout(p)->addLayout(bar);
        connect(btnPg_Fargekode, &QPushButton::clicked, this, Guarded([this] { ChoosePriceGroupColour(); }));
    });

    page("tsDokumentkategori", [this](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("DokumentKategori"), QStringLiteral("DokumentKategori"),
                {{"DK_Navn", QStringLiteral("Navn")}});
        QWidget* panel = AddPagePanel(p);
        // Grid and fields use the same dataset, so the fields and the button below them work on
        // the category that is current in the grid.
        TFieldForm f(panel, PageLayout(panel), QStringLiteral("DokumentKategori"));
        f.Text("DK_Id", QStringLiteral("Id"));
        f.Text("DK_Navn", QStringLiteral("Navn"));
        f.Check("DK_TilInternett", QStringLiteral("Send til internett"));
        btnBrukKategoriTilBilder = Button(panel, PageLayout(panel), "btnBrukKategoriTilBilder",
                                          QStringLiteral("Bruk valgt kategori til varebilder i rapporter"));
        connect(btnBrukKategoriTilBilder, &QPushButton::clicked, this, Guarded([this] { UseCategoryForPictures(); }));
    });

    page("tsButikkType", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("ButikkType"), QStringLiteral("Butikktype"),
                {{"But_ID", QStringLiteral("Id")}, {"But_Navn", QStringLiteral("Navn")}, {"But_Beskrivelse", QStringLiteral("Beskrivelse")}});
    });

    page("tsBefraktere", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Befrakter"), QStringLiteral("Befrakter"),
                {{"Bfr_Navn", QStringLiteral("Navn")},
                 {"Bfr_Adresse", QStringLiteral("Adresse")},
                 {"Bfr_Telefon", QStringLiteral("Telefon")},
                 {"Bfr_Telefax", QStringLiteral("Telefax")},
                 {"Bfr_Epost", QStringLiteral("E-post")},
                 {"Bfr_www", QStringLiteral("URL")},
                 {"Bfr_OrgNr", QStringLiteral("Org.nummer")},
                 {"Bfr_Kontaktperson", QStringLiteral("Kontaktperson")},
                 {"Bfr_Tekst", QStringLiteral("Tekst")},
                 {"Bfr_Eds_ID", QStringLiteral("Edi server")},
                 {"Bfr_Lm_Id", QStringLiteral("Lev. modus/måte")}});
    });

    page("tsKlausuler", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Klausul"), QStringLiteral("tblKlausul"),
                {{"Klu_ID", QStringLiteral("ID"), true}, {"Klu_Navn", QStringLiteral("Navn"), true}});
        TFieldForm f(AddPagePanel(p), QStringLiteral("tblKlausul"));
        f.Text("Klu_ID", QStringLiteral("ID"));
        f.Text("Klu_Navn", QStringLiteral("Navn"));
        f.Memo("Klu_Tekst", QStringLiteral("Tekst"), QWIDGETSIZE_MAX); // the clause's text takes the rest of the page
    });

    page("tsVirksomhet", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Virksomhet"), QStringLiteral("qryVirksomhet"),
                {{"Vi_Id", QStringLiteral("Id")}, {"Vi_Navn", QStringLiteral("Virksomhet")}});
    });

    page("tsOrganisasjonsform", [](QWidget* p) {
        AddGrid(p, PageLayout(p), QStringLiteral("Organisasjonsform"), QStringLiteral("qryOrganisasjonsform"),
                {{"Orgf_Id", QStringLiteral("Id")}, {"Orgf_Navn", QStringLiteral("Navn")}, {"Orgf_Aktiv", QStringLiteral("Aktiv")}});
        // This grid runs over the same qryVirksomhet as the page tsVirksomhet, so rows edited here
        // are the ones shown there. It needs a grid name of its own because views are looked up by
        // object name.
        AddGrid(p, PageLayout(p), QStringLiteral("OrganisasjonsformVirksomhet"), QStringLiteral("qryVirksomhet"),
                {{"Vi_Id", QStringLiteral("Id")}, {"Vi_Navn", QStringLiteral("Virksomhet")}});
    });
    return rows;
}

// --- employees -------------------------------------------------------------------------------

void TInnstillForm::ShowInactiveEmployees(bool on)
{
    // A pending edit is settled before the query text is replaced, since the rows are fetched anew
    // afterwards. Ansatt belongs to the data module, so the wider or narrower selection stays in
    // force for other users of that dataset until the SQL is set again.
    TDataSet* ansatt = dmDataModul->Ansatt;
    ansatt->CheckBrowseMode();
    ansatt->SetSQL(on ? kAllEmployees : kActiveEmployees);
    ansatt->Open();
}

// Lets the user try out themes on the running main window and stores the accepted one on the
// current employee. The main window serves as the preview, so its style has to be noted before the
// dialog opens and put back after both OK and Cancel.
void TInnstillForm::EmployeeTheme()
{
    TDataSet* ansatt = dmDataModul->Ansatt;
    if (!ansatt->Active() || ansatt->IsEmpty())
        return;
    IMainServices& main = TApplicationContext::Instance().MainServices();
    ThemeBeforeDialog = main.CurrentStyle();
    TfrmStil dialog(this);
    // The dialog calls back with a style name and the main window shows it at once. The captured
    // reference is good for as long as it is needed, because the callback is used only while this
    // method is running.
    const bool ok = dialog.Execute(ThemeBeforeDialog, false, [&main](const QString& name) { main.ShowStyle(name); });
    if (ok) {
        // Edit is called only from browse state; a row already being edited or inserted is used as
        // it stands, and Post then saves its other changes as well. The name written is the style
        // the main window shows now, so this has to happen before the old look is restored.
        if (ansatt->State() == TDataSetState::dsBrowse)
            ansatt->Edit();
        ansatt->FieldByName("An_TemaNavn")->SetValue(main.CurrentStyle());
        ansatt->Post();
    }
    // The choice belongs to that employee: the main window keeps the look it had.
    if (main.CurrentStyle() != ThemeBeforeDialog)
        main.ShowStyle(ThemeBeforeDialog);
}

// --- assortment categories ---------------------------------------------------------------------

void TInnstillForm::FillCategoryTree()
{
    TDataSet* d = dmDataModul->qryVareKategori;
    // The current id is remembered before anything is cleared, so that the same category can be
    // selected again at the end. With a closed or empty dataset it stays null and nothing is
    // selected.
    const QVariant current = d->Active() && !d->IsEmpty() ? d->FieldByName("Vk_Id")->Value() : QVariant();
    // Clearing the tree and setting its current item would both emit currentItemChanged, and
    // CategoryChosen would then move the dataset in the middle of the rebuild.
    const QSignalBlocker block(tvVareKategori);
    tvVareKategori->clear();
    if (!d->Active())
        return;
    // Items first, parents after: the tree does not depend on the order of the rows. A row
    // whose parent is missing, or whose chain of parents loops, stands at the top.
    QHash<int, QTreeWidgetItem*> items;
    // Holds only the categories that have a parent. An id that is absent here ends a chain in the
    // loop test below and goes to the top level.
    QHash<int, int> parentOf;
    for (int r = 0; r < d->RecordCount(); ++r) {
        // Values are read by row and field index rather than by stepping through the dataset, so
        // the fields beside the tree need not follow along.
        const int id = d->CellValue(r, d->FieldByName("Vk_Id")->Index()).toInt();
        const QVariant parent = d->CellValue(r, d->FieldByName("Vk_Hoved_Vk_Id")->Index());
        auto* item = new QTreeWidgetItem({QString::number(id), d->CellValue(r, d->FieldByName("Vk_Navn")->Index()).toString()});
        // The id is kept as a number next to the displayed text, and CategoryChosen uses it to
        // find the row.
        item->setData(0, Qt::UserRole, id);
        items.insert(id, item);
        if (!parent.isNull())
            parentOf.insert(id, parent.toInt());
    }
    // Follows the parents upwards until one has no parent or an id comes up twice. With 1 under 2,
    // 2 under 3 and 3 under 2, the walk from 1 sees 2, then 3, then 2 again and answers true.
    // Category 1 therefore counts as looping although it is not part of the loop itself. A
    // category that is its own parent is caught on the first step.
    const auto cyclic = [&parentOf](int id) {
        QSet<int> seen{id};
        for (int p = id; parentOf.contains(p);) {
            p = parentOf.value(p);
            if (seen.contains(p))
                return true;
            seen.insert(p);
        }
        return false;
    };
    // QHash gives its keys in no fixed order, so they are sorted to keep siblings in ascending id
    // order from one rebuild to the next.
    QList<int> ids = items.keys();
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
        // A parent id that has no row, for instance 0 when there is no category 0, gives a null
        // pointer here and leads to the top level. Looping categories must go there too: attached
        // to each other they would hang under no top-level item and never be visible.
        QTreeWidgetItem* parent = parentOf.contains(id) && !cyclic(id) ? items.value(parentOf.value(id)) : nullptr;
        if (parent && parent != items.value(id))
            parent->addChild(items.value(id));
        else
            tvVareKategori->addTopLevelItem(items.value(id));
    }
    tvVareKategori->expandAll();
    if (!current.isNull())
        if (QTreeWidgetItem* item = items.value(current.toInt()))
            tvVareKategori->setCurrentItem(item);
}

// Moves the dataset to the category picked in the tree, so that the fields beside it show that
// row. Selections made by FillCategoryTree do not come here because the tree's signals are blocked
// at that time.
void TInnstillForm::CategoryChosen()
{
    QTreeWidgetItem* item = tvVareKategori->currentItem();
    TDataSet* d = dmDataModul->qryVareKategori;
    if (!item || !d->Active())
        return;
    d->CheckBrowseMode();
    d->Locate(QStringLiteral("Vk_Id"), item->data(0, Qt::UserRole));
}

// Empties the parent field, which FillCategoryTree reads as top level. The row is left in edit
// state and is not posted here, so the user can still cancel. The item moves in the tree only once
// the dataset is back in browse state.
void TInnstillForm::CategoryToRoot()
{
    TDataSet* d = dmDataModul->qryVareKategori;
    if (!d->Active() || d->IsEmpty())
        return;
    if (d->State() == TDataSetState::dsBrowse)
        d->Edit();
    d->FieldByName("Vk_Hoved_Vk_Id")->Clear();
}

// --- price groups and document categories ------------------------------------------------------

void TInnstillForm::ChoosePriceGroupColour()
{
    // The chosen colour goes into the current price group, which is left in edit state for the
    // user to save or cancel.
    TDataSet* d = dmDataModul->qryPrisGruppe;
    if (!d->Active() || d->IsEmpty())
        return;
    const TField* f = d->FieldByName("Pg_Fargekode");
    // The stored number is read as red, green and blue: 16744448 is 0xFF8000, that is 255, 128 and
    // 0. The fromRgb function ignores the alpha bits, so a code without them still gives an opaque
    // colour. A price group without a code starts at white, but white is stored only if the user
    // accepts it.
    QColorDialog dialog(f->IsNull() ? QColor(Qt::white) : QColor::fromRgb(QRgb(f->AsInteger())), this);
    dialog.setObjectName(QStringLiteral("dlgFarge"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reached only after OK, so a cancelled dialog does not put the row in edit state. When the
    // value is stored, the mask removes the alpha byte that rgb() sets: 0xFFFF8000 becomes
    // 0xFF8000. Without it an opaque colour would be a negative int, here -32768.
    if (d->State() == TDataSetState::dsBrowse)
        d->Edit();
    // The colour as 0xRRGGBB.
    d->FieldByName("Pg_Fargekode")->SetValue(int(dialog.selectedColor().rgb() & 0xFFFFFF));
}

// Writes the current document category into the settings with a statement of its own, not through
// a dataset edit, so there is nothing left to save or cancel afterwards. The message is shown only
// when Exec has returned normally.
void TInnstillForm::UseCategoryForPictures()
{
    if (!DokumentKategori->Active() || DokumentKategori->IsEmpty())
        return;
    kRapportDokumentkategori.Exec({{QStringLiteral("Dk_Id"), DokumentKategori->FieldByName("DK_Id")->AsInteger()}});
    ShowInformation(QStringLiteral("Oppdatert"));
}
