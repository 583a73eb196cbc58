/*
 * Leads the user through five pages that create a product with its articles or change an existing
 * one, with all data held by TProduktWizardModel. Execute opens the model and fills page one; Next
 * has the model check the current page and then either moves on or throws the fault's message and
 * stays. The last page saves and closes with mrOk. Row i of a grid stands for entry i of
 * model->Values, Matrix or Info, so a changed list must be shown again before its grid is used.
 * FFilling keeps the grids' change handlers from treating the code's own fills as user input.
 */
#include "tfrmproduktwizard.h"

#include "newproductwidgets.h"
#include "tproduktwizardmodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/lookupcombo.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ostrel::newproducts;
using ostrel::ui::Guarded;

namespace {

// Column positions in grdVerdier; they must follow the captions in BuildPageTwo, since ShowValues
// and the itemChanged handler address cells by these numbers.
enum { cVerdiAttributt, cVerdiNavn, cVerdiKode, cVerdiValgt, cVerdiMaaVaereMed };
// Column positions in grdVarer. The captions in BuildPageThree and the cells array in ShowMatrix
// follow the same order, so a new column has to be added in all three places and in the count of
// ShowMatrix's inner loop.
enum { cVaId, cVaNavn, cAttributter, cStandard, cKanSlettes, cSlett };

QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& captions)
{
    auto* grid = Named(new QTableWidget(0, int(captions.size()), parent), name);
    grid->setHorizontalHeaderLabels(captions);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

QTableWidgetItem* Cell(const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    // A new item is editable by default, so a read-only cell must have the flag taken away.
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QTableWidgetItem* Check(bool checked, bool editable)
{
    auto* item = new QTableWidgetItem;
    // Without ItemIsUserCheckable the box is still drawn but does not react to clicks.
    // ItemIsEditable is left out in both cases, so no text can be typed beside the box.
    item->setFlags(editable ? (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable)
                            : (Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

TfrmProduktWizard::TfrmProduktWizard(QWidget* parent) : TGenericDlgForm(parent), model(std::make_unique<TProduktWizardModel>())
{
    setObjectName(QStringLiteral("frmProduktWizard"));
    setWindowTitle(QStringLiteral("Nytt produkt"));
    auto* lay = new QVBoxLayout(this);
    pcWizard = Named(new QStackedWidget(this), "pcWizard");
    lay->addWidget(pcWizard);
    // The order of these calls gives the pages their indexes 0 to 4 in pcWizard, which the switch
    // in Next and the tests in ShowPage rely on.
    BuildPageOne();
    BuildPageTwo();
    BuildPageThree();
    BuildPageFour();
    BuildPageFive();

    auto* buttons = new QHBoxLayout;
    btnHjelp = Named(new QPushButton(QStringLiteral("&Hjelp"), this), "btnHjelp");
    btnForrige = Named(new QPushButton(QStringLiteral("<< &Forrige"), this), "btnForrige");
    btnNeste = Named(new QPushButton(QStringLiteral("&Neste >>"), this), "btnNeste");
    btnAvbryt = Named(new QPushButton(QStringLiteral("&Avbryt"), this), "btnAvbryt");
    buttons->addWidget(btnHjelp);
    buttons->addStretch();
    for (QPushButton* b : {btnForrige, btnNeste, btnAvbryt})
        buttons->addWidget(b);
    lay->addLayout(buttons);
    connect(btnNeste, &QPushButton::clicked, this, Guarded([this] { Next(); }));
    connect(btnForrige, &QPushButton::clicked, this, Guarded([this] { Previous(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, Guarded([this] { Cancel(); }));
    resize(900, 620);
}

// The call goes through RunGuarded because an exception leaving a destructor would end the
// program. It is made whether or not the wizard saved, so the model decides if there is a number
// to free.
TfrmProduktWizard::~TfrmProduktWizard()
{
    // A number drawn for a wizard that did not save is free again.
    ostrel::ui::RunGuarded([this] { model->Release(); });
}

void TfrmProduktWizard::BuildPageOne()
{
    tsStepOne = Named(new QWidget(pcWizard), "tsStepOne");
    auto* form = new QFormLayout(tsStepOne);
    edtP_Id = Named(new QLineEdit(tsStepOne), "edtP_Id");
    btnVisLedige = Named(new QPushButton(QStringLiteral("Vis ledige..."), tsStepOne), "btnVisLedige");
    auto* number = new QHBoxLayout;
    number->addWidget(edtP_Id);
    number->addWidget(btnVisLedige);
    form->addRow(QStringLiteral("Produktnr.:"), number);
    edtP_Navn = Named(new QLineEdit(tsStepOne), "edtP_Navn");
    form->addRow(QStringLiteral("Produktnavn:"), edtP_Navn);
    lcbVariantgruppe = LookupCombo(tsStepOne, "lcbVariantgruppe", "AttributtGruppe");
    form->addRow(QStringLiteral("Variantgruppe:"), lcbVariantgruppe);
    edtP_Sortering = Named(new QLineEdit(tsStepOne), "edtP_Sortering");
    form->addRow(QStringLiteral("Sortering:"), edtP_Sortering);
    lcbProduktlinje = LookupCombo(tsStepOne, "lcbProduktlinje", "Produktlinje");
    form->addRow(QStringLiteral("Produktlinje:"), lcbProduktlinje);
    cbBrukProduktnavn = Named(new QCheckBox(QStringLiteral("Bruk produktnavnet på alle varianter"), tsStepOne), "cbBrukProduktnavn");
    form->addRow(QString(), cbBrukProduktnavn);
    cbTilpassVariantnummer = Named(new QComboBox(tsStepOne), "cbTilpassVariantnummer");
    // The position of each entry is its meaning: ReadPageOne casts currentIndex directly to
    // TNumberFitting, so the texts must stay in that enum's order.
    cbTilpassVariantnummer->addItems({QStringLiteral("Ingen tilpassing"), QStringLiteral("Forkort produktnummer"),
                                      QStringLiteral("Forkort ledende attributtsiffer"), QStringLiteral("Forkort siste attributtsiffer")});
    form->addRow(QStringLiteral("Tilpass variantnummer:"), cbTilpassVariantnummer);
    // The first article of a new product.
    gbNyVare = Named(new QWidget(tsStepOne), "gbNyVare");
    // The article fields share one container, so Execute can hide them together when an existing
    // product is edited.
    auto* article = new QFormLayout(gbNyVare);
    article->setContentsMargins(0, 0, 0, 0);
    lcbVaregruppe = LookupCombo(gbNyVare, "lcbVaregruppe", "Varegruppe");
    lcbValuta = LookupCombo(gbNyVare, "lcbValuta", "Valuta");
    lcbLeverandor = LookupCombo(gbNyVare, "lcbLeverandor", "Leverandor");
    lcbBetalingsbetingelse = LookupCombo(gbNyVare, "lcbBetalingsbetingelse", "Betalingsbetingelse");
    lcbLeveringsbetingelse = LookupCombo(gbNyVare, "lcbLeveringsbetingelse", "Leveringsbetingelse");
    lcOpprinnelseLand = LookupCombo(gbNyVare, "lcOpprinnelseLand", "Land");
    article->addRow(QStringLiteral("Varegruppe:"), lcbVaregruppe);
    article->addRow(QStringLiteral("Valuta:"), lcbValuta);
    article->addRow(QStringLiteral("Leverandør:"), lcbLeverandor);
    article->addRow(QStringLiteral("Betalingsbetingelse:"), lcbBetalingsbetingelse);
    article->addRow(QStringLiteral("Leveringsbetingelse:"), lcbLeveringsbetingelse);
    article->addRow(QStringLiteral("Opprinnelsesland:"), lcOpprinnelseLand);
    form->addRow(gbNyVare);
    pcWizard->addWidget(tsStepOne);
    connect(btnVisLedige, &QPushButton::clicked, this, Guarded([this] {
                // The dialog is made by class name and reached through two casts: TfrmGenericForm
                // to run it and ITextChoice to read the answer. If either cast fails, or the user
                // cancels or chooses nothing, the number in the edit stays. The unique_ptr deletes
                // the dialog on return, which also detaches it from its parent.
                std::unique_ptr<QWidget> dialog(TPartRegistry::Create(QStringLiteral("TfrmLedigeProduktID"), this));
                auto* chooser = dynamic_cast<ITextChoice*>(dialog.get());
                auto* form = dynamic_cast<TfrmGenericForm*>(dialog.get());
                if (chooser && form && form->ShowModal() == TModalResult::mrOk && !chooser->ChosenText().isEmpty())
                    edtP_Id->setText(chooser->ChosenText());
            }));
}

void TfrmProduktWizard::BuildPageTwo()
{
    tsStepTwo = Named(new QWidget(pcWizard), "tsStepTwo");
    auto* lay = new QVBoxLayout(tsStepTwo);
    lay->addWidget(new QLabel(QStringLiteral("Attributter som har kryss i 'Må være med' kan ikke fjernes. Dette fordi det "
                                             "allerede eksisterer varianter med denne attributt."),
                              tsStepTwo));
    grdVerdier = Grid(tsStepTwo, "grdVerdier", {QStringLiteral("Attributt"), QStringLiteral("Verdi"), QStringLiteral("Kode"),
                                                QStringLiteral("Valgt"), QStringLiteral("Må være med")});
    lay->addWidget(grdVerdier);
    auto* buttons = new QHBoxLayout;
    btnVelgAlle = Named(new QPushButton(QStringLiteral("Velg alle"), tsStepTwo), "btnVelgAlle");
    btnVelgIngen = Named(new QPushButton(QStringLiteral("Velg ingen"), tsStepTwo), "btnVelgIngen");
    btnLeggTilVariantvalg = Named(new QPushButton(QStringLiteral("Legg til/endre variantvalg"), tsStepTwo), "btnLeggTilVariantvalg");
    btnVedlikeholdAttributter =
        Named(new QPushButton(QStringLiteral("Vedlikeholde attributter..."), tsStepTwo), "btnVedlikeholdAttributter");
    for (QPushButton* b : {btnVelgAlle, btnVelgIngen, btnLeggTilVariantvalg, btnVedlikeholdAttributter})
        buttons->addWidget(b);
    buttons->addStretch();
    lay->addLayout(buttons);
    pcWizard->addWidget(tsStepTwo);
    // The buttons change the model and then redraw, so the ticks show what the model accepted and
    // not simply what was asked for.
    connect(btnVelgAlle, &QPushButton::clicked, this, Guarded([this] { model->ChooseAll(true); ShowValues(); }));
    connect(btnVelgIngen, &QPushButton::clicked, this, Guarded([this] { model->ChooseAll(false); ShowValues(); }));
    connect(btnLeggTilVariantvalg, &QPushButton::clicked, this, Guarded([this] { OpenAttributeRegister(true); }));
    connect(btnVedlikeholdAttributter, &QPushButton::clicked, this, Guarded([this] { OpenAttributeRegister(false); }));
    // itemChanged also fires for fills by the code and for other columns; past this test there is
    // just a click on a box in the "Valgt" column.
    connect(grdVerdier, &QTableWidget::itemChanged, this, Guarded([this](QTableWidgetItem* item) {
                if (FFilling || item->column() != cVerdiValgt)
                    return;
                model->SetChosen(item->row(), item->checkState() == Qt::Checked);
                // A value of an existing variant is chosen again.
                FFilling = true;
                // The tick is read back because the model may refuse to clear it. FFilling stops
                // this setCheckState from coming in here a second time.
                item->setCheckState(model->Values[item->row()].Valgt ? Qt::Checked : Qt::Unchecked);
                FFilling = false;
            }));
}

void TfrmProduktWizard::BuildPageThree()
{
    tsStepThree = Named(new QWidget(pcWizard), "tsStepThree");
    auto* lay = new QVBoxLayout(tsStepThree);
    lblOpprettet = Named(new QLabel(tsStepThree), "lblOpprettet");
    lay->addWidget(lblOpprettet);
    grdVarer = Grid(tsStepThree, "grdVarer", {QStringLiteral("Varenummer"), QStringLiteral("Varenavn"), QStringLiteral("Attributter"),
                                              QStringLiteral("Standard"), QStringLiteral("Kan slettes"), QStringLiteral("Slett")});
    // Grid lets the last column stretch. Here that is a narrow check box, so the name and
    // attribute columns share the spare width instead.
    grdVarer->horizontalHeader()->setStretchLastSection(false);
    grdVarer->horizontalHeader()->setSectionResizeMode(cVaNavn, QHeaderView::Stretch);
    grdVarer->horizontalHeader()->setSectionResizeMode(cAttributter, QHeaderView::Stretch);
    // Makes the actions added to the grid below its right-click menu, with no menu code of its
    // own.
    grdVarer->setContextMenuPolicy(Qt::ActionsContextMenu);
    actSlettLinje = Named(new QAction(QStringLiteral("&Slett linje"), grdVarer), "actSlettLinje");
    actSlettMerkede = Named(new QAction(QStringLiteral("Slett alle som er merket som 'Slett'"), grdVarer), "actSlettMerkede");
    actVariantnavnLikProduktnavn =
        Named(new QAction(QStringLiteral("Sett variantnavn lik produktnavn på alle varianter"), grdVarer), "actVariantnavnLikProduktnavn");
    grdVarer->addActions({actSlettLinje, actSlettMerkede, actVariantnavnLikProduktnavn});
    lay->addWidget(grdVarer);
    lblAntallVarianter = Named(new QLabel(tsStepThree), "lblAntallVarianter");
    lay->addWidget(lblAntallVarianter);
    pcWizard->addWidget(tsStepThree);
    connect(grdVarer, &QTableWidget::cellChanged, this, Guarded([this](int row, int column) { MatrixCellChanged(row, column); }));
    connect(actSlettLinje, &QAction::triggered, this, Guarded([this] { DeleteMatrixRow(); }));
    connect(actSlettMerkede, &QAction::triggered, this, Guarded([this] { DeleteMarkedRows(); }));
    connect(actVariantnavnLikProduktnavn, &QAction::triggered, this, Guarded([this] { NamesAsProductName(); }));
}

void TfrmProduktWizard::BuildPageFour()
{
    tsStepFour = Named(new QWidget(pcWizard), "tsStepFour");
    auto* lay = new QVBoxLayout(tsStepFour);
    lay->addWidget(new QLabel(QStringLiteral("Oppgi verdier for attributter som kun brukes som informasjon (ikke egen variant)"),
                              tsStepFour));
    lblNB = Named(new QLabel(QStringLiteral("NB! Legges kun til på nye varianter. Eksisterende varianter endres ikke."), tsStepFour),
                  "lblNB");
    lay->addWidget(lblNB);
    grdInfoAttributt = Grid(tsStepFour, "grdInfoAttributt", {QStringLiteral("Attributt"), QStringLiteral("Påkrevd"), QStringLiteral("Verdi")});
    lay->addWidget(grdInfoAttributt);
    pcWizard->addWidget(tsStepFour);
}

void TfrmProduktWizard::BuildPageFive()
{
    tsStepFive = Named(new QWidget(pcWizard), "tsStepFive");
    auto* lay = new QVBoxLayout(tsStepFive);
    lay->addWidget(new QLabel(QStringLiteral("Bekreft oppretting av nytt og produkt og varianter"), tsStepFive));
    // The options start ticked, so each one applies unless the user clears it before finishing.
    const auto box = [this, lay](const char* name, const char* caption) {
        auto* b = Named(new QCheckBox(QString::fromUtf8(caption), tsStepFive), name);
        b->setChecked(true);
        lay->addWidget(b);
        return b;
    };
    cbCreateEan = box("cbCreateEan", "Opprett strekkoder for varer som mangler dette");
    cbCopyPrices = box("cbCopyPrices", "Kopier salgspriser");
    cbCopySymbols = box("cbCopySymbols", "Kopier symboler");
    cbCopyDimensions = box("cbCopyDimensions", "Kopier dimensjoner");
    cbCopyDescriptions = box("cbCopyDescriptions", "Kopier varebeskrivelser");
    cbCopyCustomsTariffNumbers = box("cbCopyCustomsTariffNumbers", "Kopier tolltariffnummer");
    cbCopyDescribingAttributeValues = box("cbCopyDescribingAttributeValues", "Kopier tilleggsattributter");
    cbCopyMarkeds = box("cbCopyMarkeds", "Kopier varemarked");
    btnOppsettStrekkoder = Named(new QPushButton(QStringLiteral("Oppsett strekkoder"), tsStepFive), "btnOppsettStrekkoder");
    lay->addWidget(btnOppsettStrekkoder);
    lay->addStretch();
    pcWizard->addWidget(tsStepFive);
    connect(btnOppsettStrekkoder, &QPushButton::clicked, this, Guarded([this] {
                std::unique_ptr<QWidget> dialog(TPartRegistry::Create(QStringLiteral("TfrmGenererEanDlg"), this));
                if (auto* form = dynamic_cast<TfrmGenericForm*>(dialog.get()))
                    form->ShowModal();
            }));
}

// Runs the wizard modally and returns the trimmed product number after mrOk, or an empty string if
// the user cancels. The template and copy article numbers are taken from the fields, so they must
// be set before this call, as ExecuteWizard does.
QString TfrmProduktWizard::Execute(const QString& productNumber)
{
    model->TemplateVa_Id = fTemplate_Va_Id;
    model->CopyVa_Id = fCopyVare_Va_Id;
    // Comes after the two article numbers above, so the model has them while it opens the product;
    // the edits are then filled from what Open found.
    model->Open(productNumber);
    FFilling = true;
    edtP_Id->setText(model->P_Id);
    edtP_Navn->setText(model->P_Navn);
    edtP_Sortering->setText(model->P_Sortering.toString());
    SetComboValue(lcbVariantgruppe, model->P_Agr_Id);
    SetComboValue(lcbProduktlinje, model->P_Pl_Id);
    SetComboValue(lcbVaregruppe, model->Va_Vg_ID);
    SetComboValue(lcbValuta, model->Va_Vu_ID);
    SetComboValue(lcbLeverandor, model->Va_Le_ID);
    SetComboValue(lcbBetalingsbetingelse, model->Va_Bb_ID);
    SetComboValue(lcbLeveringsbetingelse, model->Va_Lb_ID);
    SetComboValue(lcOpprinnelseLand, model->Va_La_Id);
    FFilling = false;
    const bool editing = model->Editing();
    setWindowTitle(editing ? QStringLiteral("Endre produkt") : QStringLiteral("Nytt produkt"));
    // For an existing product the number, name and variant group are locked; the sorting, product
    // line and other choices outside gbNyVare stay open.
    for (QWidget* w : {static_cast<QWidget*>(edtP_Id), static_cast<QWidget*>(edtP_Navn), static_cast<QWidget*>(lcbVariantgruppe),
                       static_cast<QWidget*>(btnVisLedige)})
        w->setEnabled(!editing);
    gbNyVare->setVisible(!editing);
    lblNB->setVisible(editing);
    ShowPage(0, true);
    // When a real number is already filled in, typing starts at the name. While the field shows
    // the model's hint text, the focus is left alone so the number can be dealt with first.
    if (!editing && dmDataModul && edtP_Id->text() != TProduktWizardModel::NumberHint())
        edtP_Navn->setFocus();
    return ShowModal() == TModalResult::mrOk ? model->P_Id.trimmed() : QString();
}

QString TfrmProduktWizard::ExecuteWizard(const QString& productNumber, const QString& templateVaId, const QString& copyVaId)
{
    fTemplate_Va_Id = templateVaId;
    fCopyVare_Va_Id = copyVaId;
    return Execute(productNumber);
}

// Gives the article numbers in matrix order, trimmed, including articles that the product already
// had and not only the new ones.
QStringList TfrmProduktWizard::MatrixArticles() const
{
    QStringList numbers;
    for (const TMatrixRow& r : model->Matrix)
        numbers << r.Va_Id.trimmed();
    return numbers;
}

int TfrmProduktWizard::PageIndex() const
{
    return pcWizard->currentIndex();
}

// Copies page one into the model when the user leaves it with Next. The other input pages need no
// such step: their handlers write each change to the model at once, and the options on the last
// page are read by ReadOptions.
void TfrmProduktWizard::ReadPageOne()
{
    model->SetProductNumber(edtP_Id->text());
    model->P_Navn = edtP_Navn->text();
    model->P_Agr_Id = ComboValue(lcbVariantgruppe);
    // A blank sorting becomes a null value, not an empty text, so "not given" stays distinct from
    // something typed.
    model->P_Sortering = edtP_Sortering->text().trimmed().isEmpty() ? QVariant() : QVariant(edtP_Sortering->text().trimmed());
    model->P_Pl_Id = ComboValue(lcbProduktlinje);
    model->ProductNameOnAll = cbBrukProduktnavn->isChecked();
    model->Fitting = TNumberFitting(cbTilpassVariantnummer->currentIndex());
    model->Va_Vg_ID = ComboValue(lcbVaregruppe);
    model->Va_Vu_ID = ComboValue(lcbValuta);
    model->Va_Le_ID = ComboValue(lcbLeverandor);
    model->Va_Bb_ID = ComboValue(lcbBetalingsbetingelse);
    model->Va_Lb_ID = ComboValue(lcbLeveringsbetingelse);
    model->Va_La_Id = ComboValue(lcOpprinnelseLand);
}

void TfrmProduktWizard::Next()
{
    const int page = PageIndex();
    std::optional<TPageFault> fault;
    switch (page) {
    case 0: {
        // The check works on the model, so the widgets must be read first.
        ReadPageOne();
        fault = model->CheckProduct();
        if (fault) {
            // Translates the model's field name to the widget's object name, for example Va_Le_ID
            // to lcbLeverandor. Any name not listed ends at the country combo, so a new checked
            // field needs its own branch here.
            QWidget* focus = findChild<QWidget*>(fault->Field == QLatin1String("P_Id")       ? QStringLiteral("edtP_Id")
                                                 : fault->Field == QLatin1String("P_Navn")   ? QStringLiteral("edtP_Navn")
                                                 : fault->Field == QLatin1String("P_Agr_Id") ? QStringLiteral("lcbVariantgruppe")
                                                 : fault->Field == QLatin1String("Va_Vg_ID") ? QStringLiteral("lcbVaregruppe")
                                                 : fault->Field == QLatin1String("Va_Vu_ID") ? QStringLiteral("lcbValuta")
                                                 : fault->Field == QLatin1String("Va_Le_ID") ? QStringLiteral("lcbLeverandor")
                                                 : fault->Field == QLatin1String("Va_Bb_ID") ? QStringLiteral("lcbBetalingsbetingelse")
                                                 : fault->Field == QLatin1String("Va_Lb_ID") ? QStringLiteral("lcbLeveringsbetingelse")
                                                                                             : QStringLiteral("lcOpprinnelseLand"));
            if (focus)
                focus->setFocus();
        }
        break;
    }
    case 1: fault = model->CheckValues(); break;
    case 2:
        fault = model->CheckMatrix();
        // A negative Row means the fault concerns the matrix as a whole, so there is no cell to go
        // to.
        if (fault && fault->Row >= 0) {
            grdVarer->setFocus();
            grdVarer->setCurrentCell(fault->Row, cVaId);
        }
        break;
    case 3:
        fault = model->CheckInfo();
        if (fault)
            grdInfoAttributt->setFocus();
        break;
    // The last page saves and closes the window itself, so it returns before the step to a next
    // page.
    default: Finish(); return;
    }
    // The focus has been set by now, so the user lands on the faulty field after the message.
    // Throwing skips ShowPage, which keeps the wizard on the same page.
    if (fault)
        throw Exception(fault->Message);
    ShowPage(page + 1, true);
}

// Going back checks nothing and reads nothing, and passes forward as false so that page two keeps
// its choices.
void TfrmProduktWizard::Previous()
{
    if (PageIndex() > 0)
        ShowPage(PageIndex() - 1, false);
}

void TfrmProduktWizard::ShowPage(int index, bool forward)
{
    // The values depend on the variant group from page one, so they are loaded when coming from
    // there, but not when stepping back from page three. Page four's grid is filled here too,
    // since it shows model->Info.
    if (index == 1 && forward) {
        model->LoadValues();
        ShowValues();
        ShowInfo();
    }
    if (index == 2) {
        // Rebuilds only when the model reports a change, so numbers and names edited in the grid
        // survive a step to page four and back. This applies in both directions.
        if (model->MatrixDirty()) {
            grdVarer->setUpdatesEnabled(false);
            // Creating many variants can take time; the callback gets the count so far, and
            // processEvents lets the label repaint between steps. The grid's updates are off
            // meanwhile because its rows are not filled until ShowMatrix.
            model->EnsureMatrix([this](int n) {
                lblOpprettet->setText(QStringLiteral("Opprettet %1 varer...").arg(n));
                QApplication::processEvents();
            });
            grdVarer->setUpdatesEnabled(true);
            lblOpprettet->setText(QStringLiteral("Opprettet %1 varer totalt").arg(model->Matrix.size()));
            // Shown once after a rebuild, not on each visit to the page.
            for (const QString& warning : model->Warnings)
                Dialogs().Show(TMsgDlgType::mtWarning, warning);
        }
        ShowMatrix();
    }
    pcWizard->setCurrentIndex(index);
    btnForrige->setEnabled(index > 0);
    // Index 4 of 5 pages is the last one, where the button finishes instead of moving on.
    btnNeste->setText(index == pcWizard->count() - 1 ? QStringLiteral("&Fullfør") : QStringLiteral("&Neste >>"));
}

void TfrmProduktWizard::ShowValues()
{
    // Setting an item fires itemChanged; without the flag each fill would be sent back to the
    // model as a click.
    FFilling = true;
    grdVerdier->setRowCount(int(model->Values.size()));
    for (int i = 0; i < model->Values.size(); ++i) {
        const TValueRow& v = model->Values[i];
        grdVerdier->setItem(i, cVerdiAttributt, Cell(v.A_Navn, false));
        grdVerdier->setItem(i, cVerdiNavn, Cell(v.Av_Navn, false));
        grdVerdier->setItem(i, cVerdiKode, Cell(v.Av_VarenrTekst, false));
        grdVerdier->setItem(i, cVerdiValgt, Check(v.Valgt, true));
        grdVerdier->setItem(i, cVerdiMaaVaereMed, Check(v.EksistererAllerede, false));
    }
    FFilling = false;
}

void TfrmProduktWizard::ShowMatrix()
{
    FFilling = true;
    grdVarer->setRowCount(int(model->Matrix.size()));
    for (int i = 0; i < model->Matrix.size(); ++i) {
        const TMatrixRow& r = model->Matrix[i];
        // KanSlettes marks the rows that this wizard added. Their number, name and "Slett" box can
        // be edited; the product's existing articles are grey with those cells locked. "Standard"
        // can be clicked on both kinds.
        const bool isNew = r.KanSlettes;
        QTableWidgetItem* cells[] = {Cell(r.Va_Id, isNew), Cell(r.Va_Navn, isNew), Cell(r.Va_AttributterTekst, false),
                                     Check(r.Standard, true), Check(r.KanSlettes, false), Check(r.Slett, isNew)};
        for (int c = 0; c < 6; ++c) {
            if (!isNew)
                cells[c]->setBackground(QColor(Qt::lightGray)); // the product's own articles
            grdVarer->setItem(i, c, cells[c]);
        }
    }
    lblAntallVarianter->setText(QStringLiteral("%1 varianter").arg(model->Matrix.size()));
    FFilling = false;
}

void TfrmProduktWizard::ShowInfo()
{
    grdInfoAttributt->setRowCount(int(model->Info.size()));
    for (int i = 0; i < model->Info.size(); ++i) {
        const TInfoRow& info = model->Info[i];
        grdInfoAttributt->setItem(i, 0, Cell(info.A_Navn, false));
        grdInfoAttributt->setItem(i, 1, Check(info.Agm_Paakrevd, false));
        auto* combo = new QComboBox(grdInfoAttributt);
        combo->setObjectName(QStringLiteral("cbInfoVerdi%1").arg(i));
        // The empty first entry stands for no value, so an attribute can be left blank or cleared
        // again.
        combo->addItem(QString(), QVariant());
        for (const auto& [avId, name] : info.Choices)
            combo->addItem(name, avId);
        // findData gives -1 when the stored value is not among the choices; max turns that into 0,
        // the empty entry.
        combo->setCurrentIndex(info.Av_Id.isNull() ? 0 : std::max(combo->findData(info.Av_Id), 0));
        // Connected after the start value is set, so filling the combo does not write to the
        // model. The handler keeps the row index i, so the grid must be shown again whenever Info
        // is reloaded.
        connect(combo, &QComboBox::currentIndexChanged, this, Guarded([this, combo, i] {
                    model->Info[i].Av_Id = combo->currentData().isValid() ? combo->currentData() : QVariant();
                }));
        // The grid takes ownership of the combo and deletes the one it replaces, which also ends
        // the old handler with its old index.
        grdInfoAttributt->setCellWidget(i, 2, combo);
    }
}

// Carries one edited cell into the matrix row at the same position. Where the input is refused,
// the cell is set back from the model under FFilling, so grid and model do not drift apart.
void TfrmProduktWizard::MatrixCellChanged(int row, int column)
{
    if (FFilling || row < 0 || row >= model->Matrix.size())
        return;
    TMatrixRow& r = model->Matrix[row];
    QTableWidgetItem* item = grdVarer->item(row, column);
    switch (column) {
    case cVaId: {
        const QString typed = item->text();
        // The number is checked without surrounding blanks. The old number is put back before the
        // throw, because nothing after it runs.
        if (!FitsMask(typed.trimmed(), model->Mask())) {
            FFilling = true;
            item->setText(r.Va_Id);
            FFilling = false;
            throw Exception(QStringLiteral("Ugyldig varenummer: ") + typed);
        }
        r.Va_Id = typed.left(kVa_IdWidth);
        break;
    }
    case cVaNavn: r.Va_Navn = item->text().left(kVa_NavnWidth); break;
    // Ticking goes through SetStandard, while clearing concerns just this row. The whole column is
    // then read back, since SetStandard may change the mark on other rows as well.
    case cStandard:
        if (item->checkState() == Qt::Checked)
            model->SetStandard(row);
        else
            r.Standard = false;
        FFilling = true;
        for (int i = 0; i < model->Matrix.size(); ++i)
            grdVarer->item(i, cStandard)->setCheckState(model->Matrix[i].Standard ? Qt::Checked : Qt::Unchecked);
        FFilling = false;
        break;
    case cSlett:
        // ShowMatrix already draws this box locked for existing articles; this test holds the same
        // rule if the cell changes in another way. The return leaves r.Slett untouched.
        if (!r.KanSlettes && item->checkState() == Qt::Checked) {
            FFilling = true;
            item->setCheckState(Qt::Unchecked);
            FFilling = false;
            Dialogs().Show(TMsgDlgType::mtInformation, QStringLiteral("Denne varianten kan ikke slettes"));
            return;
        }
        r.Slett = item->checkState() == Qt::Checked;
        break;
    default: break;
    }
}

void TfrmProduktWizard::DeleteMatrixRow()
{
    const int row = grdVarer->currentRow();
    if (row < 0 || row >= model->Matrix.size())
        return;
    if (!model->Matrix[row].KanSlettes)
        throw Exception(QStringLiteral("Denne kan ikke slettes, fordi den er koblet til produktet"));
    // Takes the row out of the planned matrix without asking. Later rows move up one index, so the
    // grid is redrawn at once.
    model->Matrix.removeAt(row);
    ShowMatrix();
}

void TfrmProduktWizard::DeleteMarkedRows()
{
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette alle varianter som er merket for dette?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    // The mark alone is not enough: a row must also be deletable. Of a marked new row, a marked
    // existing article and an unmarked new row, only the first goes.
    model->Matrix.removeIf([](const TMatrixRow& r) { return r.Slett && r.KanSlettes; });
    ShowMatrix();
}

void TfrmProduktWizard::NamesAsProductName()
{
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation,
                      QStringLiteral("Vil du sette variantnavnet til %1 på alle varianter?").arg(model->P_Navn),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return;
    for (TMatrixRow& r : model->Matrix)
        r.Va_Navn = model->P_Navn.left(kVa_NavnWidth);
    ShowMatrix();
}

// With ownGroupOnly the register is limited to the product's variant group, and the values and
// info attributes are reloaded when it closes. Without it the whole register opens and the page is
// left as it was.
void TfrmProduktWizard::OpenAttributeRegister(bool ownGroupOnly)
{
    std::unique_ptr<TfrmGenericMDIForm> window(TWindowRegistry::Create(QStringLiteral("TfrmAttributt")));
    if (!window)
        return;
    // The limit is set before the window is shown. A window without IAttributeGroupLimit still
    // opens, just without a limit.
    if (auto* limit = dynamic_cast<IAttributeGroupLimit*>(window.get()); limit && ownGroupOnly)
        limit->SetAttributtGruppe(model->P_Agr_Id.toInt());
    window->ShowModal();
    if (ownGroupOnly) {
        model->LoadValues();
        ShowValues();
        ShowInfo();
    }
}

void TfrmProduktWizard::ReadOptions()
{
    TSaveOptions& o = model->Options;
    o.CreateEan = cbCreateEan->isChecked();
    o.CopyPrices = cbCopyPrices->isChecked();
    o.CopySymbols = cbCopySymbols->isChecked();
    o.CopyDimensions = cbCopyDimensions->isChecked();
    o.CopyDescriptions = cbCopyDescriptions->isChecked();
    o.CopyCustomsTariffNumbers = cbCopyCustomsTariffNumbers->isChecked();
    o.CopyDescribingAttributeValues = cbCopyDescribingAttributeValues->isChecked();
    o.CopyMarkeds = cbCopyMarkeds->isChecked();
}

// The order matters: the options must be in the model before Save, and the article list and
// barcodes need the saved articles. If Save throws, none of the later steps run and the wizard
// stays open.
void TfrmProduktWizard::Finish()
{
    ReadOptions();
    model->Save();
    // The data module's article list shows the new articles.
    if (dmDataModul && dmDataModul->Vare && dmDataModul->Vare->Active()) {
        // Closing and opening makes the dataset run its query again. A list that is not active is
        // left closed.
        dmDataModul->Vare->Close();
        dmDataModul->Vare->Open();
    }
    // Barcodes come after the save as a step of their own: a warning from them is shown, but the
    // product stays saved and the wizard still closes with mrOk.
    if (model->Options.CreateEan)
        if (const QString warning = model->CreateEanCodes(); !warning.isEmpty())
            Dialogs().Show(TMsgDlgType::mtWarning, warning);
    Dialogs().Show(TMsgDlgType::mtInformation, QStringLiteral("Produktet er lagret."));
    SetModalResult(TModalResult::mrOk);
}

void TfrmProduktWizard::Cancel()
{
    // "No" is the default answer, and anything but "Yes" keeps the wizard open. Nothing is undone
    // here; the destructor lets the model release the number.
    if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du avbryte ?"), {TModalResult::mrYes, TModalResult::mrNo},
                      TModalResult::mrNo) == TModalResult::mrYes)
        SetModalResult(TModalResult::mrCancel);
}
