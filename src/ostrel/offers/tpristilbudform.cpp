/*
 * Builds the window of a price offer over TPristilbudModel and keeps it in step with the current
 * record. Changes of record, state or field in the Pristilbud dataset drive UpdateControls,
 * ShowFilter and RefreshAnalysisPage, while the buttons pass their work to the model or to a
 * dialog. The dialogs work on stored data by the offer's id, so their callers require or make a
 * saved offer first and read the lines again afterwards. Several lower pages stay empty until
 * shown, when MakeShownPage fills them.
 */
#include "tpristilbudform.h"

#include "pristilbudgrid.h"
#include "pristilbudmodel.h"
#include "pristilbudrules.h"
#include "tfrakonkurrentanalysepristilbudframe.h"
#include "tfrapristilbudmaalnedbryting.h"
#include "tfrapristilbudsammenligne.h"
#include "tdlgpristilbudpriskategori.h"
#include "tfrmlagbestillingerfrapristilbud.h"
#include "tfrmpristilbudimport.h"
#include "tfrmpristilbudprodukter.h"
#include "tfrmpristilbudvissomtilbud.h"
#include "tpristilbudrapportform.h"

#include "core/dialogs.h"
#include "core/exception.h"

#include "core/dataset.h"
#include "core/ui/eventguard.h"
#include "core/ui/recordpagehost.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/varefiltercontrol.h"
#include "core/ui/windowregistry.h"
#include "core/ui/fieldform.h"
#include "core/ui/formbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/nullabledateedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>
#include <type_traits>

using ostrel::offers::GridOn;

namespace {

// Adds an empty named tab page. Callers cast its layout back to QVBoxLayout and use the result
// untested, so the layout must remain of that type. The advertisement page passes a dataSet,
// because its fields belong to qryAnnonse and not to the offer.
QWidget* Page(QTabWidget* tabs, const char* name, const char* caption, const char* dataSet = nullptr)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QLatin1String(name));
    if (dataSet)
        page->setProperty(ostrel::ui::kDataSetProperty, QLatin1String(dataSet));
    new QVBoxLayout(page);
    tabs->addTab(page, QString::fromUtf8(caption));
    return page;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A day of the offer: shown as the field's date, written as its first or last second, so
// that no time zone of program or server moves it to another day.
QDateEdit* DateField(QFormLayout* form, QWidget* parent, TDataSet* data, const char* column, const char* caption, bool endOfDay)
{
    auto* d = new QDateEdit(parent);
    // UpdateControls finds the end date by this name: column Pr_TilDato gives "edtPr_TilDato".
    d->setObjectName(QStringLiteral("edt%1").arg(QLatin1String(column)));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    ostrel::ui::TNullableDateEdit::Attach(d);
    form->addRow(QString::fromUtf8(caption), d);
    const QString name = QLatin1String(column);
    // Carries the field's value to the editor. A new record may leave the dataset empty while its
    // fields can already be read, hence the extra test for dsInsert.
    const auto show = [d, data, name] {
        // Without the blocker, setDate would fire dateChanged, and merely browsing to another
        // offer would put the dataset in edit mode and write the date back.
        const QSignalBlocker block(d);
        const TField* f = data->Active() && (!data->IsEmpty() || data->State() == TDataSetState::dsInsert)
                              ? data->FieldByName(name) : nullptr;
        if (f && !f->IsNull())
            d->setDate(f->AsDate());
        else
            ostrel::ui::TNullableDateEdit::SetEmpty(d);
    };
    QObject::connect(data, &TDataSet::currentChanged, d, show);
    QObject::connect(data, &TDataSet::stateChanged, d, show);
    // Code may set the field while the record stays the same, so the editor follows its own
    // column; changes of other columns are passed over.
    QObject::connect(data, &TDataSet::fieldChanged, d, [show, name](TField* f) {
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            show();
    });
    // The way back, from editor to field. Only a browsing dataset is put in edit mode; one that is
    // already editing or inserting takes the value as it is.
    QObject::connect(d, &QDateEdit::dateChanged, d, ostrel::ui::Guarded([d, data, name, endOfDay](const QDate& day) {
        if (!data->Active())
            return;
        if (data->State() == TDataSetState::dsBrowse)
            data->Edit();
        // Emptiness is asked of the editor and not of day, since a QDateEdit carries a date even
        // when it is shown as empty. An empty editor stores a null.
        const bool empty = ostrel::ui::TNullableDateEdit::IsEmpty(d);
        data->FieldByName(name)->SetValue(empty ? QVariant()
                                                : QVariant(endOfDay ? ostrel::offers::EndOfDay(day) : ostrel::offers::StartOfDay(day)));
    }));
    return d;
}

// The filter's operators a user picks from, with their captions.
} // namespace

// Lays out the whole window, then connects it. The connects come last because they use the buttons
// and tabs made above, and the handlers reach for them too. Panels and pages get object names that
// other methods look up, so renaming one means changing those lookups as well.
TPristilbudForm::TPristilbudForm() : model(new TPristilbudModel)
{
    SetModel(model);
    SetDescription({.MainDataSet = "Pristilbud", .MainTable = "Pristilbud", .IdFieldname = "Pr_Id",
                    .LookupFieldname = "Pr_Id", .Windowed = true, .KeptGridViews = {"viewLinjer"}});

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("pnlPristilbud"));
    form->setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("Pristilbud"));
    auto* layout = new QVBoxLayout(form);
    auto* top = new QHBoxLayout;
    // The offer's fields in two columns, so they show whole above the lines.
    auto* header = new QWidget(form);
    header->setObjectName(QStringLiteral("pnlHode"));
    auto* columns = new QHBoxLayout(header);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QWidget(header);
    left->setObjectName(QStringLiteral("pnlHodeVenstre"));
    auto* right = new QWidget(header);
    right->setObjectName(QStringLiteral("pnlHodeHoyre"));
    columns->addWidget(left, 1);
    columns->addWidget(right, 1);
    TFieldForm f(left, QStringLiteral("Pristilbud"));
    f.Text(QStringLiteral("Pr_Id"), QStringLiteral("Nummer:"))->setReadOnly(true);
    f.Text(QStringLiteral("Pr_Navn"), QStringLiteral("Navn:"), 100);
    f.Lookup(QStringLiteral("Pr_Type"), QStringLiteral("Type:"), QStringLiteral("PristilbudType"));
    f.Lookup(QStringLiteral("Pr_Pst_ID"), QStringLiteral("Status:"), QStringLiteral("PristilbudStatus"));
    f.Lookup(QStringLiteral("Pr_Pi_ID"), QStringLiteral("Priskategori:"), QStringLiteral("Priskategori"));
    DateField(f.Layout(), f.Panel(), model->Pristilbud, "Pr_FraDato", "Fra dato:", false);
    // Written as the end of its day, so that a range test from Pr_FraDato to Pr_TilDato takes in
    // the whole last day: an offer from 1 to 14 March still covers a sale at 18:00 on the 14th.
    DateField(f.Layout(), f.Panel(), model->Pristilbud, "Pr_TilDato", "Til dato:", true);
    TFieldForm g(right, QStringLiteral("Pristilbud"));
    g.Text(QStringLiteral("Pr_Periode"), QStringLiteral("Periode:"), 4)->setToolTip(QStringLiteral("År (to siffer) + uke (1-52) ÅÅUU"));
    g.Lookup(QStringLiteral("Pr_Beregningsmetode"), QStringLiteral("Beregning:"), QStringLiteral("PristilbudBeregningsmetode"));
    g.Text(QStringLiteral("Pr_Fast_Rabatt"), QStringLiteral("Fast rabatt:"));
    g.Text(QStringLiteral("Pr_Avrunding"), QStringLiteral("Avrunding:"));
    g.Check(QStringLiteral("Pr_Permanent"), QStringLiteral("Permanent nedprising"));
    g.Check(QStringLiteral("Pr_BrukKampanjeKode"), QStringLiteral("Kun med kampanjekode"));
    g.Memo(QStringLiteral("Pr_Info"), QStringLiteral("Diverse info:"));
    top->addWidget(header, 1);

    pcInternkunde = new QTabWidget(form);
    pcInternkunde->setObjectName(QStringLiteral("pcInternkunde"));
    QWidget* land = Page(pcInternkunde, "tsLand", "Land");
    viewLand = GridOn(land, "grdLand", "viewLand", model->qryPristilbudLand, {{"Prl_La_ID", "Land"}, {"La_Navn", "Navn"}}, true);
    btnLeggTilAlleLand = Button(land, "btnLeggTilAlleLand", "Legg til alle land");
    land->layout()->addWidget(btnLeggTilAlleLand);
    QWidget* avd = Page(pcInternkunde, "tsAvdelinger", "Avdelinger");
    // Uses the page's existing layout instead of a new one, so the check box shares it with the
    // button added below.
    TFieldForm alle(avd, qobject_cast<QVBoxLayout*>(avd->layout()), QStringLiteral("Pristilbud"));
    alle.Check(QStringLiteral("Pr_GjelderAlleAvd"), QStringLiteral("Gjelder alle avdelinger"));
    viewAvdelinger = GridOn(avd, "grdAvdelinger", "viewAvdelinger", model->qryPristilbudInternkunde,
                            {{"Pb_Ik_Ku_ID", "Avdeling"}, {"Ik_Avdelingsnummer", "Avd.nr"}, {"Ik_Butikknavn", "Navn"}}, true);
    btnLeggTilAlleAvd = Button(avd, "btnLeggTilAlleAvd", "Legg til alle avd");
    avd->layout()->addWidget(btnLeggTilAlleAvd);
    QWidget* kategorier = Page(pcInternkunde, "tsPriskategorier", "Flere priskategorier");
    TFieldForm(kategorier, qobject_cast<QVBoxLayout*>(kategorier->layout()), QStringLiteral("Pristilbud"))
        .Note(QStringLiteral("Her kan du legge til flere priskategorier for kampanjen"));
    viewPriskategorier = GridOn(kategorier, "grdPriskategorier", "viewPriskategorier", model->qryGruppe,
                                {{"Pi_Navn", "Priskategori"}, {"Pr_Pi_ID", "Id"}, {"Valuta", "Valuta"},
                                 {"Pr_Avrunding", "Avrunding"}, {"Pr_Prg_ID", "Gruppe"}},
                                false);
    auto* kategoriKnapper = new QHBoxLayout;
    // The grid's rows are the offers of the group, one per price category, and the Slett button
    // acts on the current row.
    btnNyPriskategori = Button(kategorier, "btnNyPriskategori", "&Ny");
    btnSlettPriskategori = Button(kategorier, "btnSlettPriskategori", "&Slett");
    for (QWidget* w : std::initializer_list<QWidget*>{btnNyPriskategori, btnSlettPriskategori})
        kategoriKnapper->addWidget(w);
    kategoriKnapper->addStretch();
    qobject_cast<QVBoxLayout*>(kategorier->layout())->addLayout(kategoriKnapper);
    top->addWidget(pcInternkunde, 1);
    layout->addLayout(top);

    pcBottom = new QTabWidget(form);
    pcBottom->setObjectName(QStringLiteral("pcBottom"));
    QWidget* linjer = Page(pcBottom, "tsLinjer", "Varer på tilbud/kampanje");
    viewLinjer = GridOn(linjer, "grdLinjer", "viewLinjer", model->qryPristilbudlinje,
                        {{"Pl_Va_Id", "Varenr"}, {"Va_Navn", "Varenavn"}, {"OpprinneligPris", "Opprinnelig"},
                         {"Pl_Pris", "Tilbud"}, {"Prisendring", "Endring (%)"}, {"Pl_FastRabattProsent", "Fast rabatt"},
                         {"Pl_KostPris", "Kostpris"}, {"PL_EstSalgsvolum", "Est. salgsvolum"},
                         {"PL_Beholdning", "Beholdning"}, {"PL_SalgSiste90dager", "Salg 90 dager"},
                         {"Pl_OppnaaddOmsetning", "Oppnådd omsetning"}},
                        true);
    viewLinjer->SetAppendPastLastRow(true);
    auto* linjeKnapper = new QHBoxLayout;
    cxbOppdater = Button(linjer, "cxbOppdater", "Oppdater");
    pmiImport = Button(linjer, "pmiImport", "Importer fra tabulator separert tekstfil...");
    // One field with two uses: leaving it or pressing Enter passes the percentage to
    // SetLinePercent, and cxbProsent applies it through SetPercentForAllLines. Both read it
    // through LinePercent.
    cxceProsent = new QLineEdit(linjer);
    cxceProsent->setObjectName(QStringLiteral("cxceProsent"));
    cxceProsent->setToolTip(QStringLiteral("Prosentsats rabatt på alle filtrerte linjer"));
    cxceProsent->setMaximumWidth(80);
    cxbProsent = Button(linjer, "cxbProsent", "Sett prosentrabatt for alle linjer");
    cxbNettoPris = Button(linjer, "cxbNettoPris", "Sett nettopris for alle linjer");
    cxBVelgProdukt = Button(linjer, "cxBVelgProdukt", "Velg varegrupper...");
    btnFjernUtgatteVarer = Button(linjer, "btnFjernUtgatteVarer", "Fjern utgåtte varer");
    pmiAvrundHeltall = Button(linjer, "pmiAvrundHeltall", "Avrund alle priser til nærmeste heltall");
    // Two rows of tools under the lines, so that the page is no wider than the window has room
    // for beside the search catalogue: what fetches and adds lines, then what sets their prices.
    auto* prisKnapper = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{cxbOppdater, pmiImport, cxBVelgProdukt, btnFjernUtgatteVarer})
        linjeKnapper->addWidget(w);
    for (QWidget* w : std::initializer_list<QWidget*>{cxceProsent, cxbProsent, cxbNettoPris, pmiAvrundHeltall})
        prisKnapper->addWidget(w);
    for (QHBoxLayout* rad : {linjeKnapper, prisKnapper}) {
        rad->addStretch();
        qobject_cast<QVBoxLayout*>(linjer->layout())->addLayout(rad);
    }
    QWidget* annonse = Page(pcBottom, "tsAnnonseinfo", "Annonseinfo", "qryAnnonse");
    TFieldForm a(annonse, qobject_cast<QVBoxLayout*>(annonse->layout()), QStringLiteral("qryAnnonse"));
    a.Text(QStringLiteral("Pta_DatoInnrykk"), QStringLiteral("Innrykk:"), 200);
    DateField(a.Layout(), annonse, model->qryAnnonse, "Pta_MateriellFrist", "Materiellfrist:", false);
    a.Text(QStringLiteral("Pta_Storrelse"), QStringLiteral("Størrelse:"), 100);
    a.Lookup(QStringLiteral("Pta_Farger"), QStringLiteral("Farger:"), QStringLiteral("PristilbudAnnonseFarger"));
    a.Text(QStringLiteral("Pta_AnnonseMedium"), QStringLiteral("Medium:"), 100);
    // The log's and the campaign codes' grids are made on the first showing of their page.
    tsPristilbudlogg = Page(pcBottom, "tsPristilbudlogg", "Pristilbudlogg");
    tsKampanjekoder = Page(pcBottom, "tsKampanjekoder", "Kampanjekoder");

    QWidget* dyn = Page(pcBottom, "tsDynamiskUtvalg", "Dynamisk utvalg");
    TFieldForm fast(dyn, qobject_cast<QVBoxLayout*>(dyn->layout()), QStringLiteral("Pristilbud"));
    fast.Note(QStringLiteral("Skriv inn enten en fast %-rabatt eller en fast nettopris som skal brukes på alle varer i "
                             "pristilbudet. Nettopris vil overstyre dersom begge er satt"));
    // A second editor for Pr_Fast_Rabatt, which also stands in the header. It is made by hand to
    // get its own name, so that UpdateControls, which looks for "edtPr_Fast_Rabatt", hides the
    // header's editor and leaves this one alone. The field is therefore named through the
    // property.
    auto* rabatt = new QLineEdit(dyn);
    rabatt->setObjectName(QStringLiteral("edPr_Fast_Rabatt"));
    rabatt->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Pr_Fast_Rabatt"));
    fast.Row(QStringLiteral("Rabatt %"), rabatt);
    fast.Text(QStringLiteral("Pr_FastPris"), QStringLiteral("Nettopris"));
    // The filter's editor; its parts keep their component names.
    fraVareFilter = new TVareFilterControl(dyn);
    // These members point at the filter control's own parts, which it made; they are aliases, and
    // they are valid as long as fraVareFilter lives.
    cbFilterBinding = fraVareFilter->cbFilterBinding;
    lstFilter = fraVareFilter->lstFilter;
    cbFilterFelt = fraVareFilter->cbFilterFelt;
    cbFilterOperator = fraVareFilter->cbFilterOperator;
    edFilterVerdi = fraVareFilter->edFilterVerdi;
    btnLeggTilVilkaar = fraVareFilter->btnLeggTilVilkaar;
    btnFjernVilkaar = fraVareFilter->btnFjernVilkaar;
    btnOppdaterDynamisk = Button(dyn, "btnOppdaterDynamisk", "Oppdater varelinjer");
    viewForhandsvisning = GridOn(dyn, "grdForhandsvisning", "viewForhandsvisning", model->qryForhandsvisning,
                                 {{"Va_Id", "Varenummer"}, {"Va_Navn", "Vare"}, {"Ps_Prisen", "Pris"}, {"Tilbudspris", "Tilbudspris"},
                                  {"Ps_ValutaPris", "Valutapris"}, {"Valutatilbudspris", "Valutatilbudspris"}},
                                 false);
    dyn->layout()->addWidget(fraVareFilter);
    dyn->layout()->addWidget(btnOppdaterDynamisk);

    QWidget* maal = Page(pcBottom, "tsMaalnedbryting", "Mål nedbryting");
    {
        // The campaign's target and pages are the offer's own fields, bound with the window's.
        TFieldForm krav(maal, qobject_cast<QVBoxLayout*>(maal->layout()), QStringLiteral("Pristilbud"));
        krav.Text(QStringLiteral("Pr_Omsetningskrav"), QStringLiteral("Kampanjekrav:"));
        krav.Text(QStringLiteral("Pr_AntSider"), QStringLiteral("Ant. sider:"));
    }
    // The analysis frames, each with its grids, are made on the first showing of their page.
    tsMaalnedbryting = maal;
    tsSammenligne = Page(pcBottom, "tsSammenligne", "Sammenligne");
    QWidget* konkurrent = Page(pcBottom, "tsKonkurrentpriser", "Konkurrentpriser");
    {
        auto* auto_ = new QGroupBox(QStringLiteral("Automatisk justering av priser basert på konkurrentanalyse"), konkurrent);
        auto_->setObjectName(QStringLiteral("gbKonkurrentJustering"));
        auto* autoLayout = new QVBoxLayout(auto_);
        TFieldForm j(auto_, autoLayout, QStringLiteral("Pristilbud"));
        j.Check(QStringLiteral("Pr_Koa_Aktiv"), QStringLiteral("Aktiv"));
        j.Lookup(QStringLiteral("Pr_Koak_Id"), QStringLiteral("Kilde:"), QStringLiteral("KonkurrentAnalyseKilde"));
        j.Text(QStringLiteral("Pr_Koa_PrisUnderLavesteKonkurrent"), QStringLiteral("Pris under laveste konkurrent:"));
        j.Text(QStringLiteral("Pr_Koa_PrisOverLavesteKonkurrent"), QStringLiteral("Pris over laveste konkurrent:"));
        j.Text(QStringLiteral("Pr_Koa_Minimum_DG"), QStringLiteral("Minimum DG %:"));
        konkurrent->layout()->addWidget(auto_);
    }
    tsKonkurrentpriser = konkurrent;
    // The customers area's agreement overview, made when the page is first needed; without
    // that area the page is not offered.
    tsKundeavtaler = Page(pcBottom, "tsKundeavtaler", "Kundeavtaler");
    // The tab is hidden rather than left out, so tsKundeavtaler is never null. The name must match
    // the one RefreshAnalysisPage gives to Create.
    pcBottom->setTabVisible(pcBottom->indexOf(tsKundeavtaler), TPartRegistry::Contains(QStringLiteral("TfraKundeavtaleOversikt")));
    layout->addWidget(pcBottom, 1);

    auto* bunn = new QHBoxLayout;
    btnSlettPristilbud = Button(form, "btnSlettPristilbud", "Slett pristilbud");
    pmiLagBestillinger = Button(form, "pmiLagBestillinger", "Lag bestillinger...");
    pmiVisSomTilbud = Button(form, "pmiVisSomTilbud", "Sett \"Vis som pristilbud fra dato\"...");
    bunn->addWidget(btnSlettPristilbud);
    bunn->addWidget(pmiLagBestillinger);
    bunn->addWidget(pmiVisSomTilbud);
    bunn->addStretch();
    layout->addLayout(bunn);
    // Comes after the last control has been placed, as the frame is handed the finished form.
    SetupFrame(form, QStringLiteral("Kampanje"));

    using ostrel::ui::Guarded;
    connect(btnLeggTilAlleAvd, &QPushButton::clicked, this, Guarded([this] { model->AddAllDepartments(); }));
    connect(btnLeggTilAlleLand, &QPushButton::clicked, this, Guarded([this] { model->AddAllCountries(); }));
    connect(btnSlettPristilbud, &QPushButton::clicked, this, Guarded([this] { DeleteClick(); }));
    connect(pmiImport, &QPushButton::clicked, this, Guarded([this] { ImportClick(); }));
    connect(pmiLagBestillinger, &QPushButton::clicked, this, Guarded([this] { LagBestillinger(); }));
    // editingFinished comes on Enter or on leaving the field, not per key, so a half-typed "1" of
    // "15" is not passed on.
    connect(cxceProsent, &QLineEdit::editingFinished, this, Guarded([this] { model->SetLinePercent(LinePercent()); }));
    connect(cxbProsent, &QPushButton::clicked, this, Guarded([this] { model->SetPercentForAllLines(LinePercent()); }));
    connect(cxbNettoPris, &QPushButton::clicked, this, Guarded([this] { model->MarkNetPrices(); }));
    connect(btnFjernUtgatteVarer, &QPushButton::clicked, this, Guarded([this] { model->RemoveDiscontinued(); }));
    connect(pmiAvrundHeltall, &QPushButton::clicked, this, Guarded([this] { model->RoundToWholeNumbers(); }));
    connect(cxbOppdater, &QPushButton::clicked, this, Guarded([this] { model->UpdateStatistics(true); }));
    // The order matters: the filter goes from the editor into the offer, the offer is saved, and
    // then the lines are made. UpdateDynamicLines gets no filter as an argument, so an edit still
    // in the control would otherwise not be stored when it runs.
    connect(btnOppdaterDynamisk, &QPushButton::clicked, this, Guarded([this] {
        StoreFilter();
        model->Save();
        model->UpdateDynamicLines();
    }));
    connect(fraVareFilter, &TVareFilterControl::FilterChanged, this, Guarded([this] { StoreFilter(); }));
    connect(btnNyPriskategori, &QPushButton::clicked, this, Guarded([this] { NyPriskategori(); }));
    connect(cxBVelgProdukt, &QPushButton::clicked, this, Guarded([this] { VelgVaregrupper(); }));
    connect(pmiVisSomTilbud, &QPushButton::clicked, this, Guarded([this] { VisSomTilbud(); }));
    // The category is read from the current row of the group, so with no rows there is nothing to
    // remove and the click does nothing.
    connect(btnSlettPriskategori, &QPushButton::clicked, this, Guarded([this] {
        if (model->qryGruppe->Active() && !model->qryGruppe->IsEmpty())
            model->RemovePriceCategory(model->qryGruppe->FieldByName(QStringLiteral("Pr_Pi_ID"))->AsInteger());
    }));
    // Another offer has come up: its filter is loaded, the controls are set by its fields and the
    // visible analysis page is moved to it.
    connect(model->Pristilbud, &TDataSet::currentChanged, this, Guarded([this] {
        ShowFilter();
        UpdateControls();
        RefreshAnalysisPage();
    }));
    // An offer being inserted has the id -1 for the analysis pages. The return to browsing is
    // where a newly saved one gets its real id there.
    connect(model->Pristilbud, &TDataSet::stateChanged, this, Guarded([this] {
        if (model->Pristilbud->State() == TDataSetState::dsBrowse)
            RefreshAnalysisPage(); // after a save
    }));
    // A connection of its own, because the controls must follow every state and not just browsing:
    // Inserting() decides whether several buttons are enabled.
    connect(model->Pristilbud, &TDataSet::stateChanged, this, Guarded([this] { UpdateControls(); }));
    // The advertisement page holds one row per offer, started when the page is shown.
    connect(pcBottom, &QTabWidget::currentChanged, this, Guarded([this] {
        // The row is ensured on each showing of this page, so offers whose advertisement page is
        // never opened do not get one from here.
        if (pcBottom->currentWidget()->objectName() == QLatin1String("tsAnnonseinfo"))
            model->EnsureAdvertisement();
        RefreshAnalysisPage();
    }));
    connect(model->Pristilbud, &TDataSet::fieldChanged, this, Guarded([this] { UpdateControls(); }));
}

// Shows, hides and enables controls by the current offer's type, method and flags. It runs on
// every field change, so it must only read the dataset; setting a field here would call it again.
void TPristilbudForm::UpdateControls()
{
    TDataSet& d = *model->Pristilbud;
    // An empty dataset has no fields worth reading unless a new offer is being entered, in which
    // case the controls still have to follow what is typed.
    if (!d.Active() || (d.IsEmpty() && !model->Inserting()))
        return;
    // Kept as variants, so that a type not yet chosen can be told from type 0.
    const QVariant type = d.FieldByName(QStringLiteral("Pr_Type"))->Value();
    const QVariant method = d.FieldByName(QStringLiteral("Pr_Beregningsmetode"))->Value();
    const bool permanent = d.FieldByName(QStringLiteral("Pr_Permanent"))->AsInteger() == 1;
    const bool allDepartments = d.FieldByName(QStringLiteral("Pr_GjelderAlleAvd"))->AsInteger() == 1;
    const auto show = [this](const char* name, bool visible) {
        if (auto* w = findChild<QWidget*>(QLatin1String(name))) {
            w->setVisible(visible);
            // The label's name is "lbl" plus the control's name without its prefix, which is two
            // letters for "cb" and three for "edt": "cbPr_Beregningsmetode" and
            // "edtPr_Fast_Rabatt" give "lblPr_Beregningsmetode" and "lblPr_Fast_Rabatt". A name
            // with another prefix length needs a new case here.
            if (auto* label = findChild<QWidget*>(QStringLiteral("lbl") + QLatin1String(name).mid(name[0] == 'c' ? 2 : 3)))
                label->setVisible(visible);
        }
    };
    // The method is offered for types up to 5 and while no type is chosen; from type 6 it is
    // hidden.
    show("cbPr_Beregningsmetode", type.isNull() || type.toInt() < 6);
    show("edtPr_Fast_Rabatt", ostrel::offers::FixedDiscountShown(type, method));
    if (auto* end = findChild<QWidget*>(QStringLiteral("edtPr_TilDato")))
        end->setEnabled(!permanent);
    // With a permanent reduction, or when all departments are covered, the list of departments is
    // locked, and so is the button that fills it. The button also waits until a new offer has been
    // saved.
    btnLeggTilAlleAvd->setEnabled(!model->Inserting() && !permanent && !allDepartments);
    pmiLagBestillinger->setEnabled(!model->Inserting() && model->PrId() > 0);
    pmiVisSomTilbud->setEnabled(!model->Inserting() && model->PrId() > 0);
    viewAvdelinger->Grid()->setEnabled(!permanent && !allDepartments);
}

// Copy answers with the new offer's id, and the window then moves to that offer. Zero or less
// means there is no copy to show, and the current offer stays. The token is raised for each such
// search.
void TPristilbudForm::LagKopiAvPost()
{
    const int copy = model->Copy();
    if (copy > 0)
        FindByPK(copy, ++RecentSearchToken);
}

void TPristilbudForm::DeleteClick()
{
    if (model->DeleteOffer()) {
        // Closed and opened again so that the deleted offer is no longer held as the current
        // record. When DeleteOffer answers false, the dataset is left as it is.
        model->Pristilbud->Close();
        model->Pristilbud->Open();
    }
}

// Reads the percentage for the line tools. A decimal comma is accepted, so "12,5" becomes "12.5"
// before parsing. An empty field gives 0, and both 0 and 100 are allowed. Anything else throws
// before the caller's model method is reached, so no line changes.
TCurrency TPristilbudForm::LinePercent() const
{
    const QString text = cxceProsent->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty())
        return 0;
    TCurrency percent;
    if (!TCurrency::TryParse(text, percent) || percent < TCurrency(0) || percent > TCurrency(100))
        throw Exception(QStringLiteral("Prosenten må være mellom 0 og 100."));
    return percent;
}

void TPristilbudForm::ImportClick()
{
    // The import writes lines straight to the database under the offer's id, so an offer that is
    // not stored yet has nothing to attach them to.
    if (model->PrId() < 0 || model->Inserting()) {
        ShowInformation(QStringLiteral("Du må lage og lagre pristilbudet før du kan importere linjer til det"));
        return;
    }
    std::unique_ptr<TfrmPristilbudImport> dialog(CreateForm<TfrmPristilbudImport>(this));
    // The lines were written outside qryPristilbudlinje, which shows them only after reading
    // again. A cancelled import needs no refresh.
    if (dialog->Execute(model->PrId()))
        model->qryPristilbudlinje->Refresh();
}

// Loads the stored filter into the editor, the opposite of StoreFilter, and then renews the
// preview. During an insert it returns at once and touches neither.
void TPristilbudForm::ShowFilter()
{
    if (model->Inserting())
        return;
    fraVareFilter->SetJsonStr(model->Pristilbud->Active() && !model->Pristilbud->IsEmpty()
                                  ? model->Pristilbud->FieldByName(QStringLiteral("Pr_DynamiskFilter"))->AsString()
                                  : QString());
    model->RefreshPreview();
}

// Writes the editor's conditions to the offer's field without saving; that is left to the user or
// to the btnOppdaterDynamisk handler. A filter without text is stored as null, not as an empty
// string.
void TPristilbudForm::StoreFilter()
{
    TDataSet& d = *model->Pristilbud;
    if (d.State() == TDataSetState::dsBrowse)
        d.Edit();
    const QString json = fraVareFilter->JsonStr();
    d.FieldByName(QStringLiteral("Pr_DynamiskFilter"))->SetValue(json.isEmpty() ? QVariant() : QVariant(json));
    model->RefreshPreview();
}

void TPristilbudForm::AddCondition()
{
    fraVareFilter->AddCondition();
}

void TPristilbudForm::RemoveCondition()
{
    fraVareFilter->RemoveCondition();
}

void TPristilbudForm::RefreshAnalysisPage()
{
    // Must come first: the frames used below are made here on the page's first showing and are
    // called without a null test.
    MakeShownPage();
    const QString page = pcBottom->currentWidget() ? pcBottom->currentWidget()->objectName() : QString();
    // -1 stands for an offer that has no stored row yet.
    const int prId = model->Inserting() ? -1 : model->PrId();
    // Handled ahead of the test on prId below, so this page is also told when there is no stored
    // offer, while the other pages simply keep what they show.
    if (page == QLatin1String("tsKundeavtaler") && pcBottom->isTabVisible(pcBottom->indexOf(tsKundeavtaler))) {
        if (!fraKundeavtaleOversikt) {
            fraKundeavtaleOversikt = TPartRegistry::Create(QStringLiteral("TfraKundeavtaleOversikt"), tsKundeavtaler);
            tsKundeavtaler->layout()->addWidget(fraKundeavtaleOversikt);
        }
        // The part is known here only by its registered name, so the call goes through the
        // interface. The cast is to a reference, so a part without IExecuteByKey throws
        // std::bad_cast.
        dynamic_cast<IExecuteByKey&>(*fraKundeavtaleOversikt).Execute(prId);
        return;
    }
    if (prId <= 0)
        return;
    if (page == QLatin1String("tsMaalnedbryting")) {
        fraPristilbudMaalnedbryting->Execute(prId);
    } else if (page == QLatin1String("tsSammenligne")) {
        const TDataSet& d = *model->Pristilbud;
        fraPristilbudSammenligne->Execute(prId, d.FieldByName(QStringLiteral("Pr_FraDato"))->Value().toDate(),
                                          d.FieldByName(QStringLiteral("Pr_TilDato"))->Value().toDate());
    } else if (page == QLatin1String("tsKonkurrentpriser")) {
        // The current line's article is passed along as the starting point, or an empty string
        // when the offer has no lines.
        const TDataSet& lines = *model->qryPristilbudlinje;
        fraKonkurrentAnalysePristilbudFrame->Execute(
            prId, lines.Active() && !lines.IsEmpty() ? lines.FieldByName(QStringLiteral("Pl_Va_Id"))->AsString() : QString());
    }
}

// Fills the visible page if that has not been done. The view and frame pointers double as the mark
// for this: while one is null its page is unbuilt, so they must start as null and be set when the
// page is built. Pages without late parts fall through untouched.
void TPristilbudForm::MakeShownPage()
{
    QWidget* page = pcBottom->currentWidget();
    if (page == tsPristilbudlogg && !viewLogg) {
        ostrel::ui::BuildPageLate(page, [this](QWidget* p) {
            viewLogg = GridOn(p, "grdLogg", "viewLogg", model->qryPristilbudlogg,
                              {{"Ptl_Dato", "Dato"}, {"Ptl_Pl_Va_ID", "Varenr"}, {"Va_Navn", "Varenavn"},
                               {"Avdeling", "Avdeling"}, {"Ptl_Ikk_kassenummer", "Kasse"}},
                              false);
        });
        return;
    }
    if (page == tsKampanjekoder && !viewKampanjeKode) {
        ostrel::ui::BuildPageLate(page, [this](QWidget* p) {
            viewKampanjeKode = GridOn(p, "grdKampanjeKode", "viewKampanjeKode", model->qryKampanjeKode,
                                      {{"Prk_Kode", "Kode"}, {"Prk_Aktiv", "Aktiv"}, {"Prk_EngangsKode", "Engangskode"}}, true);
        });
        return;
    }
    // One lambda serves three frame classes. The reference to the member pointer gives it the
    // class to create and lets it store the result, so the next call finds the pointer set and
    // returns.
    const auto make = [page](auto*& frame) {
        using TFrame = std::remove_pointer_t<std::remove_reference_t<decltype(frame)>>;
        if (frame)
            return;
        frame = CreateFrame<TFrame>(page);
        page->layout()->addWidget(frame);
    };
    if (page == tsMaalnedbryting)
        make(fraPristilbudMaalnedbryting);
    else if (page == tsSammenligne)
        make(fraPristilbudSammenligne);
    else if (page == tsKonkurrentpriser)
        make(fraKonkurrentAnalysePristilbudFrame);
}

// Repeats the test that enables its button, so a call from elsewhere is covered too. The lines are
// read again whatever the dialog did, since its outcome is not asked for.
void TPristilbudForm::LagBestillinger()
{
    if (model->PrId() <= 0 || model->Inserting())
        return;
    std::unique_ptr<TfrmLagBestillingerFraPristilbud> dialog(CreateForm<TfrmLagBestillingerFraPristilbud>(this));
    dialog->Execute(model->PrId());
    model->qryPristilbudlinje->Refresh();
}

void TPristilbudForm::NyPriskategori()
{
    // Saving first gives a new offer the id that the dialog and AddPriceCategory need.
    model->EnsureSaved();
    std::unique_ptr<TdlgPristilbudPriskategori> dialog(CreateForm<TdlgPristilbudPriskategori>(this));
    dialog->SetPr_ID(model->PrId());
    if (dialog->ShowModal() != TModalResult::mrOk)
        return;
    // OK without a chosen category gives a null id, and then nothing is added.
    if (const QVariant piId = dialog->GetSelectedPi_Id(); !piId.isNull())
        model->AddPriceCategory(piId.toInt());
}

void TPristilbudForm::VelgVaregrupper()
{
    // A line still being edited is settled before the dialog adds rows in the database; otherwise
    // the refresh afterwards would meet an unfinished edit. The offer itself is then saved so that
    // it has an id.
    model->qryPristilbudlinje->CheckBrowseMode();
    model->EnsureSaved();
    std::unique_ptr<TfrmPristilbudProdukter> dialog(CreateForm<TfrmPristilbudProdukter>(this));
    if (dialog->Execute(model->PrId()))
        model->qryPristilbudlinje->Refresh();
}

void TPristilbudForm::VisSomTilbud()
{
    if (model->PrId() <= 0 || model->Inserting())
        return;
    model->qryPristilbudlinje->CheckBrowseMode(); // the lines' own dates are written first
    std::unique_ptr<TfrmPristilbudVisSomTilbud> dialog(CreateForm<TfrmPristilbudVisSomTilbud>(this));
    if (dialog->Execute(model->PrId()))
        model->qryPristilbudlinje->Refresh();
}

// Opens the report dialog for the offer on show. Without a stored offer there is nothing to read,
// so the user is told so instead.
void TPristilbudForm::Print()
{
    if (model->PrId() <= 0 || model->Inserting()) {
        ShowInformation(QStringLiteral("Du må først vise det pristilbudet du ønsker å skrive ut."));
        return;
    }
    model->Pristilbud->CheckBrowseMode(); // the reports read the offer as stored
    std::unique_ptr<TPristilbudRapportForm> dialog(CreateForm<TPristilbudRapportForm>(this));
    dialog->Execute(this);
}
