#include "tnyproduktvareform.h"

#include "newproductwidgets.h"
#include "tfratolltariffnummer2.h"
#include "tfravaredimensjonernyttprodukt.h"
#include "tfravaremarked.h"
#include "tnyproduktmodel.h"
#include "ttolltariffmodel.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/sertifisering.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/lookupcombo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QSet>
#include <QVBoxLayout>

using namespace ostrel::newproducts;
using ostrel::ui::Guarded;

namespace {

const TStatement kSymboler{{.Name = "TNyProduktVareForm.Symboler", .SQL = "select Sym_Id, Sym_Navn from Symbol order by Sym_Navn"}};

QString S(const char* s) { return QString::fromLatin1(s); }

QComboBox* Lookup(QWidget* parent, const char* name, const char* lookup) { return LookupCombo(parent, name, lookup); }

QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& captions)
{
    auto* g = Named(new QTableWidget(0, int(captions.size()), parent), name);
    g->setHorizontalHeaderLabels(captions);
    g->verticalHeader()->hide();
    return g;
}

QString MoneyText(const QVariant& v)
{
    const TOptMoney m = MoneyOf(v);
    return m ? m->ToString(2).replace(QLatin1Char('.'), QLatin1Char(',')) : QString();
}

// A typed number: decimal comma or point; empty text is no value.
QVariant TypedMoney(const QString& text)
{
    TCurrency c;
    return TCurrency::TryParse(text.trimmed(), c) ? QVariant::fromValue(c) : QVariant();
}

// Sets a cell's text, reusing its item (a grid's handler may be running for it).
QTableWidgetItem* SetCell(QTableWidget* grid, int row, int column, const QString& text, bool editable = true)
{
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The variant grid's columns: field, caption, editable. Category and type columns follow.
struct TColumn {
    const char* Field;
    const char* Caption;
    bool Editable;
};
const TColumn kColumns[] = {
    {"Va_Standard", "Std.", false},        {"Va_Vg_Id", "Varegruppe", true},        {"Va_Vg_Varenavn", "Beskrivelse", true},
    {"Va_Vd_b_netto", "Bredde", true},     {"Va_Vd_l_netto", "Lengde", true},       {"Va_Vd_h_netto", "Høyde", true},
    {"Va_Vd_nettovekt", "Vekt", true},     {"Va_Vd_volum_netto", "Volum", true},    {"Va_Vd_diameter_netto", "Diameter", true},
    {"Va_Storrelse_Av_Navn", "Størrelse", true}, {"Va_Farge_Av_Navn", "Farge", true}, {"Va_Id", "Varenummer", true},
    {"Va_NavnSuffix", "Navn suffix", true}, {"Va_Navn", "Navn", true},             {"Va_LevVarenr", "Lev. varenr.", true},
    {"Va_PrisInn", "Pris inn", true},      {"Va_Kostpris", "Kostpris", false},      {"Va_Utsalgspris", "Utsalgspris", true},
    {"Va_DG", "DG", false},                {"Va_AntPrEnhet", "Ant. pr. enhet", true}, {"Va_MengdePrKartong", "Mengde pr. kartong", true},
    {"Va_MinLager", "Min. lager", true},   {"Va_FullBehIButikk", "Full hylle", true}, {"Va_Enhet", "Enhet", true},
    {"Va_Vd_b", "Bredde", true},           {"Va_Vd_l", "Lengde", true},             {"Va_Vd_h", "Høyde", true},
    {"Va_Vd_bruttovekt", "Vekt", true},
};
constexpr int kFixedColumns = int(std::size(kColumns));
const QStringList kMoneyFields{S("Va_PrisInn"), S("Va_Kostpris"), S("Va_Utsalgspris")};
const QStringList kUnits{S("Stk"), S("Kg"), S("Mtr"), S("M3"), S("Pcs"), S("Set")};

int ColumnOf(const char* field)
{
    for (int i = 0; i < kFixedColumns; ++i)
        if (qstrcmp(kColumns[i].Field, field) == 0)
            return i;
    return -1;
}

// The product editors and the fields they edit.
struct TProductEditor {
    const char* Field;
    const char* Label;
};

} // namespace

TNyProduktVareForm::TNyProduktVareForm(QWidget* parent) : TNyProduktVareForm(false, parent) {}

TNyProduktVareForm::TNyProduktVareForm(bool secondVersion, QWidget* parent)
    : TGenericDlgForm(parent), model(std::make_unique<TNyProduktModel>(secondVersion))
{
    setObjectName(secondVersion ? S("NyProduktVareForm2") : S("NyProduktVareForm"));
    setWindowTitle(QStringLiteral("Nytt produkt og varianter"));
    Build();
    resize(1100, 720);
}

TNyProduktVareForm::~TNyProduktVareForm() = default;

TNyProduktVareForm2::TNyProduktVareForm2(QWidget* parent) : TNyProduktVareForm(true, parent) {}

void TNyProduktVareForm::Build()
{
    auto* lay = new QVBoxLayout(this);
    pcMain = Named(new QTabWidget(this), "pcMain");
    lay->addWidget(pcMain);
    tsProduct = BuildProductPage();
    tsVare = BuildVariantPage();
    tsPrices = nullptr;
    BuildOtherPages();
    const bool second = model->SecondVersion();
    pcMain->addTab(tsProduct, QStringLiteral("Produkt detaljer (F2)"));
    if (second) {
        pcMain->addTab(tsTolltariff, QStringLiteral("Tolltariff"));
        tsPrices = Named(new QWidget(this), "tsPrices");
        auto* l = new QVBoxLayout(tsPrices);
        l->addWidget(BuildPricesBox());
        pcMain->addTab(tsPrices, QStringLiteral("Priser"));
    }
    pcMain->addTab(tsVare, QStringLiteral("Varianter (F3)"));
    pcMain->addTab(tsSymbol, QStringLiteral("Symboler (F4)"));
    pcMain->addTab(tsVaredimensjoner, QStringLiteral("Dimensjoner"));
    if (!second)
        pcMain->addTab(tsTolltariff, QStringLiteral("Tolltariff"));
    pcMain->addTab(tsVaremarked, QStringLiteral("Marked"));
    if (!second)
        qobject_cast<QFormLayout*>(tsProduct->findChild<QWidget*>(S("gbFlereDetaljer"))->layout())->addRow(BuildPricesBox());

    auto* buttons = new QHBoxLayout;
    btnValidateEntryForm = Named(new QPushButton(QStringLiteral("Kontrollèr"), this), "btnValidateEntryForm");
    btnValidateEntryForm->hide();
    btnSaveData = Named(new QPushButton(QStringLiteral("Lagre"), this), "btnSaveData");
    btnAvbryt = Named(new QPushButton(QStringLiteral("Avbryt"), this), "btnAvbryt");
    buttons->addWidget(btnValidateEntryForm);
    buttons->addStretch();
    buttons->addWidget(btnSaveData);
    buttons->addWidget(btnAvbryt);
    lay->addLayout(buttons);

    const auto action = [this](QAction*& a, const char* name, const QString& caption, const QKeySequence& key) {
        a = Named(new QAction(caption, this), name);
        a->setShortcut(key);
        addAction(a);
    };
    action(actiCopyRecord, "actiCopyRecord", QStringLiteral("Kopier verdier til neste rad"), QKeySequence(S("Ctrl+Alt+C")));
    action(actiClearValues, "actiClearValues", QStringLiteral("Fjern alle verdier på denne raden"), QKeySequence(S("Ctrl+Alt+Backspace")));
    action(actiSaveData, "actiSaveData", QStringLiteral("Lagre"), QKeySequence(S("Ctrl+S")));
    action(actiSetAsDefaultItem, "actiSetAsDefaultItem", QStringLiteral("Sett denne som standard variant"), QKeySequence(S("Ctrl+Alt+S")));
    action(actiNewProduktBeskrivelse, "actiNewProduktBeskrivelse", QStringLiteral("Legg til beskrivelse"), QKeySequence(S("Ctrl+Alt+N")));
    action(actiDeleteProduktBeskrivelse, "actiDeleteProduktBeskrivelse", QStringLiteral("Slett beskrivelse"),
           QKeySequence(S("Ctrl+Alt+D")));
    action(actiCancel, "actiCancel", QStringLiteral("Avbryt"), QKeySequence());
    for (const auto& [key, page] : {std::pair{Qt::Key_F2, tsProduct}, std::pair{Qt::Key_F3, tsVare}, std::pair{Qt::Key_F4, tsSymbol}}) {
        auto* go = new QAction(this);
        go->setObjectName(QStringLiteral("actiSide%1").arg(int(key) - int(Qt::Key_F1) + 1));
        go->setShortcut(QKeySequence(key));
        addAction(go);
        connect(go, &QAction::triggered, this, [this, page = page] { pcMain->setCurrentWidget(page); });
    }
    grVare->setContextMenuPolicy(Qt::ActionsContextMenu);
    grVare->addActions({actiCopyRecord, actiClearValues, actiSetAsDefaultItem});
    grProduktBeskrivelse->setContextMenuPolicy(Qt::ActionsContextMenu);
    grProduktBeskrivelse->addActions({actiNewProduktBeskrivelse, actiDeleteProduktBeskrivelse});

    connect(btnSaveData, &QPushButton::clicked, this, Guarded([this] { SaveData(); }));
    connect(actiSaveData, &QAction::triggered, this, Guarded([this] { SaveData(); }));
    connect(btnValidateEntryForm, &QPushButton::clicked, this, Guarded([this] { ValidateEntryForm(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, Guarded([this] { CancelForm(); }));
    connect(actiCancel, &QAction::triggered, this, Guarded([this] { CancelForm(); }));
    const auto current = [this] { return std::max(0, grVare->currentRow()); };
    connect(actiCopyRecord, &QAction::triggered, this, Guarded([this, current] { model->CopyToNext(current()); ShowVariants(); }));
    connect(actiClearValues, &QAction::triggered, this, Guarded([this, current] { model->ClearRow(current()); ShowVariants(); }));
    connect(actiSetAsDefaultItem, &QAction::triggered, this, Guarded([this, current] {
                if (model->Variants[current()].Value("Va_Id").toString().trimmed().isEmpty())
                    return;
                model->SetStandard(current());
                ShowVariants();
            }));
    connect(actiNewProduktBeskrivelse, &QAction::triggered, this, Guarded([this] {
                const int row = grProduktBeskrivelse->currentRow();
                TDescriptionRow d;
                if (row >= 0) {
                    d.Bk_Id = model->ProductDescriptions[row].Bk_Id;
                    d.Bk_Sortering = model->ProductDescriptions[row].Bk_Sortering;
                }
                model->ProductDescriptions.append(d);
                ShowProduct();
            }));
    connect(actiDeleteProduktBeskrivelse, &QAction::triggered, this, Guarded([this] {
                const int row = grProduktBeskrivelse->currentRow();
                if (row < 0 || !Confirm(QStringLiteral("Vil du fjerne beskrivelsen som er valgt fra produktet?")))
                    return;
                model->ProductDescriptions.removeAt(row);
                ShowProduct();
            }));
    connect(pcMain, &QTabWidget::currentChanged, this, Guarded([this] { PageChanged(); }));
    actiSaveData->setVisible(false);
}

QWidget* TNyProduktVareForm::BuildProductPage()
{
    auto* page = Named(new QWidget(this), "tsProduct");
    auto* lay = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    auto* left = Named(new QWidget(page), "gbProduktDetaljer");
    auto* right = Named(new QWidget(page), "gbFlereDetaljer");
    auto* lf = new QFormLayout(left);
    auto* rf = new QFormLayout(right);
    top->addWidget(left);
    top->addWidget(right);
    lay->addLayout(top);
    const auto edit = [&](QLineEdit*& e, const char* name, const QString& label, QFormLayout* f) {
        e = Named(new QLineEdit(page), name);
        f->addRow(label, e);
    };
    const auto combo = [&](QComboBox*& c, const char* name, const char* lookup, const QString& label, QFormLayout* f) {
        c = Lookup(page, name, lookup);
        f->addRow(label, c);
    };
    edit(edP_Id, "edP_Id", QStringLiteral("&Produkt nummer:"), lf);
    edit(edP_navn, "edP_navn", QStringLiteral("Produkt &navn:"), lf);
    edP_InfoIntern = Named(new QPlainTextEdit(page), "edP_InfoIntern");
    lf->addRow(QStringLiteral("Vareinfo (intern):"), edP_InfoIntern);
    combo(lcSortiment, "lcSortiment", "Varekategori", QStringLiteral("Sortiment:"), lf);
    combo(lcP_Pg_Id, "lcP_Pg_Id", "Prisgruppe", QStringLiteral("Prisstige:"), lf);
    combo(lcVg_Id, "lcVg_Id", "Varegruppe", QStringLiteral("Hovedvaregrp.:"), lf);
    edit(edP_AntPrEnhet, "edP_AntPrEnhet", QStringLiteral("Ant. pr. enh.:"), lf);
    edit(edP_MengdePrKartong, "edP_MengdePrKartong", QStringLiteral("Ant. pr. kartong:"), lf);
    edit(edP_FullBehIButikk, "edP_FullBehIButikk", QStringLiteral("Full &hylle:"), lf);
    edit(edP_MinLager, "edP_MinLager", QStringLiteral("M&in. lager:"), lf);
    combo(lcP_Le_Id, "lcP_Le_Id", "Leverandor", QStringLiteral("Leverandør:"), lf);
    edit(edP_LevVarenr, "edP_LevVarenr", QStringLiteral("Leverandørens varenr.:"), lf);
    combo(lcP_La_Id, "lcP_La_Id", "Land", QStringLiteral("Opprinnelsesland:"), lf);
    combo(lcP_Vme_Id, "lcP_Vme_Id", "Varemerke", QStringLiteral("Varemerke:"), rf);
    dbcbKampanje = Named(new QCheckBox(QStringLiteral("Utfasing"), page), "dbcbKampanje");
    rf->addRow(dbcbKampanje);
    edit(edP_DistribueresFraDato, "edP_DistribueresFraDato", QStringLiteral("Distribueres fra:"), rf);
    combo(lcP_Agr_Id, "lcP_Agr_Id", "AttributtGruppe", QStringLiteral("Attributt gruppe:"), rf);
    combo(lcP_Lb_Id, "lcP_Lb_Id", "Leveringsbetingelse", QStringLiteral("Leveringsbetingelse:"), rf);
    combo(lcP_Bb_Id, "lcP_Bb_Id", "Betalingsbetingelse", QStringLiteral("Betalingsbetingelse:"), rf);
    combo(cbSesong, "cbSesong", "Sesong", QStringLiteral("Sesong:"), rf);
    cbSesong->setToolTip(QStringLiteral("Sesong varen tilhører"));
    combo(cbStil, "cbStil", "Stil", QStringLiteral("Stil:"), rf);
    cbStil->setToolTip(QStringLiteral("Stilen varen tilhører"));
    cbP_Enhet = Named(new QComboBox(page), "cbP_Enhet");
    cbP_Enhet->addItem(QString());
    cbP_Enhet->addItems(kUnits);
    rf->addRow(QStringLiteral("Enhet:"), cbP_Enhet);
    lcP_Produsent_Le_ID = nullptr;
    if (model->SecondVersion())
        combo(lcP_Produsent_Le_ID, "lcP_Produsent_Le_ID", "Leverandor", QStringLiteral("Produsent:"), rf);
    ccmbSertifisering = Named(new QListWidget(page), "ccmbSertifisering");
    ccmbSertifisering->setMaximumHeight(90);
    rf->addRow(QStringLiteral("Sertifisering:"), ccmbSertifisering);
    edP_Vedlikeholdstekst = Named(new QPlainTextEdit(page), "edP_Vedlikeholdstekst");
    rf->addRow(QStringLiteral("Vedlikeholdstekst:"), edP_Vedlikeholdstekst);

    pcProduktDetaljer = Named(new QTabWidget(page), "pcProduktDetaljer");
    grProduktAttributt = Grid(page, "grProduktAttributt", {QStringLiteral("Attributter"), QStringLiteral("Påkrevd"),
                                                           QStringLiteral("Verdi"), QStringLiteral("Verdi (desimaltall)")});
    grProduktBeskrivelse = Grid(page, "grProduktBeskrivelse", {QStringLiteral("Kategori"), QStringLiteral("Gruppe"),
                                                               QStringLiteral("Beskrivelse"), QStringLiteral("Info")});
    pcProduktDetaljer->addTab(grProduktAttributt, QStringLiteral("Attributter"));
    pcProduktDetaljer->addTab(grProduktBeskrivelse, QStringLiteral("Beskrivelser"));
    lay->addWidget(pcProduktDetaljer);

    for (QLineEdit* e : {edP_Id, edP_navn, edP_AntPrEnhet, edP_MengdePrKartong, edP_FullBehIButikk, edP_MinLager, edP_LevVarenr,
                         edP_DistribueresFraDato})
        WatchEditor(e);
    for (QComboBox* c : {lcSortiment, lcP_Pg_Id, lcVg_Id, lcP_Le_Id, lcP_La_Id, lcP_Vme_Id, lcP_Agr_Id, lcP_Lb_Id, lcP_Bb_Id, cbSesong,
                         cbStil, cbP_Enhet})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, Guarded([this, c] { ProductEdited(c); }));
    connect(dbcbKampanje, &QCheckBox::clicked, this, Guarded([this] { ProductEdited(dbcbKampanje); }));
    if (lcP_Produsent_Le_ID)
        connect(lcP_Produsent_Le_ID, qOverload<int>(&QComboBox::currentIndexChanged), this,
                Guarded([this] { ProductEdited(lcP_Produsent_Le_ID); }));
    for (const auto& [memo, field] : {std::pair{edP_InfoIntern, "P_InfoIntern"}, std::pair{edP_Vedlikeholdstekst, "P_Vedlikeholdstekst"}})
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo = memo, field = S(field)] {
            if (!FFilling)
                model->SetProduct(field, memo->toPlainText());
        });
    connect(grProduktAttributt, &QTableWidget::cellChanged, this, Guarded([this](int row, int column) {
                if (FFilling || column != 3)
                    return;
                model->Attributes[row].Desimaltall = TypedMoney(grProduktAttributt->item(row, 3)->text());
            }));
    connect(grProduktBeskrivelse, &QTableWidget::cellChanged, this, Guarded([this](int row, int column) {
                if (FFilling)
                    return;
                TDescriptionRow& d = model->ProductDescriptions[row];
                const QString text = grProduktBeskrivelse->item(row, column)->text();
                (column == 1 ? d.Gruppe : column == 2 ? d.B_Navn : d.Info) = text;
            }));
    return page;
}

QWidget* TNyProduktVareForm::BuildPricesBox()
{
    auto* box = Named(new QWidget(this), "gbPriser");
    auto* f = new QFormLayout(box);
    const auto edit = [&](QLineEdit*& e, const char* name, const QString& label) {
        e = Named(new QLineEdit(box), name);
        f->addRow(label, e);
        WatchEditor(e);
    };
    edit(edP_PrisInn, "edP_PrisInn", QStringLiteral("Pris inn:"));
    lcP_Vu_Id = Lookup(box, "lcP_Vu_Id", "Valuta");
    f->addRow(QStringLiteral("Valuta:"), lcP_Vu_Id);
    connect(lcP_Vu_Id, qOverload<int>(&QComboBox::currentIndexChanged), this, Guarded([this] { ProductEdited(lcP_Vu_Id); }));
    edit(edP_Toll, "edP_Toll", QStringLiteral("Tollsats:"));
    edit(edP_Kurs, "edP_Kurs", QStringLiteral("Kurs:"));
    edit(edP_DiverseKost, "edP_DiverseKost", QStringLiteral("Diverse kostnader:"));
    cxDBCalcEdit1 = Named(new QLineEdit(box), "cxDBCalcEdit1");
    cxDBCalcEdit1->setReadOnly(true);
    f->addRow(QStringLiteral("Kostpris:"), cxDBCalcEdit1);
    grVarekostpris = Grid(box, "grVarekostpris", {QStringLiteral("Kostpristype"), QStringLiteral("Frakt %"), QStringLiteral("Toll"),
                                                  QStringLiteral("Kurs"), QStringLiteral("Div. kost."), QStringLiteral("Kostpris")});
    f->addRow(QStringLiteral("Kostpriser andre markeder"), grVarekostpris);
    connect(grVarekostpris, &QTableWidget::cellChanged, this, Guarded([this](int row, int column) {
                if (FFilling || column < 1 || column > 4)
                    return;
                static const char* const kFields[] = {"", "Lb_Kostprisfaktor", "Vak_Toll", "Vak_Kurs", "Vak_Diversekost"};
                model->SetCostType(row, S(kFields[column]), TypedMoney(grVarekostpris->item(row, column)->text()));
                ShowCostTypes();
            }));
    return box;
}

QWidget* TNyProduktVareForm::BuildVariantPage()
{
    auto* page = Named(new QWidget(this), "tsVare");
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(new QLabel(QStringLiteral("Linjer som er lysegrå er ikke fullstendige og vil ikke lagres. Hver linje må ha "
                                             "varenummer, størrelse og farge."),
                              page));
    cbOverstyrStorrelse = Named(new QCheckBox(QStringLiteral("Overstyr størrelse"), page), "cbOverstyrStorrelse");
    lay->addWidget(cbOverstyrStorrelse);
    QStringList captions;
    for (const TColumn& c : kColumns)
        captions << QString::fromUtf8(c.Caption);
    grVare = Grid(page, "grVare", captions);
    grVare->setColumnHidden(ColumnOf("Va_Storrelse_Av_Navn"), true);
    lay->addWidget(grVare, 1);
    grVarebeskrivelse = Grid(page, "grVarebeskrivelse", {QStringLiteral("Kategori"), QStringLiteral("Gruppe"),
                                                         QStringLiteral("Beskrivelse"), QStringLiteral("Info")});
    lay->addWidget(new QLabel(QStringLiteral("Beskrivende detaljer om varianten. Om du ikke oppgir noe her, brukes verdien som er "
                                             "oppgitt på produktet"),
                              page));
    lay->addWidget(grVarebeskrivelse);
    connect(cbOverstyrStorrelse, &QCheckBox::toggled, this,
            Guarded([this](bool on) { grVare->setColumnHidden(ColumnOf("Va_Storrelse_Av_Navn"), !on); }));
    connect(grVare, &QTableWidget::cellChanged, this, Guarded([this](int row, int column) { VariantCellEdited(row, column); }));
    connect(grVare, &QTableWidget::currentCellChanged, this, Guarded([this] { ShowVariantDescriptions(); }));
    connect(grVare, &QTableWidget::cellDoubleClicked, this, Guarded([this](int row, int column) {
                if (column == 0 && !model->Variants[row].Value("Va_Id").toString().trimmed().isEmpty()) {
                    model->SetStandard(row);
                    ShowVariants();
                }
            }));
    connect(grVarebeskrivelse, &QTableWidget::cellChanged, this, Guarded([this](int row, int column) {
                if (FFilling)
                    return;
                const QList<TDescriptionRow*> rows = model->DescriptionsOf(std::max(0, grVare->currentRow()));
                if (row >= rows.size())
                    return;
                const QString text = grVarebeskrivelse->item(row, column)->text();
                (column == 1 ? rows[row]->Gruppe : column == 2 ? rows[row]->B_Navn : rows[row]->Info) = text;
            }));
    return page;
}

QWidget* TNyProduktVareForm::BuildOtherPages()
{
    tsSymbol = Named(new QWidget(this), "tsSymbol");
    lstSymboler = Named(new QListWidget(tsSymbol), "lstSymboler");
    (new QVBoxLayout(tsSymbol))->addWidget(lstSymboler);

    tsVaredimensjoner = Named(new QWidget(this), "tsVaredimensjoner");
    new QVBoxLayout(tsVaredimensjoner);

    tsTolltariff = Named(new QWidget(this), "tsTolltariff");
    auto* tl = new QVBoxLayout(tsTolltariff);
    grTolltariff = nullptr;
    if (!model->SecondVersion()) {
        grTolltariff = Grid(tsTolltariff, "grTolltariff", {QStringLiteral("Tolltariffnummer"), QStringLiteral("Land")});
        grTolltariff->setRowCount(5);
        tl->addWidget(grTolltariff);
    }

    tsVaremarked = Named(new QWidget(this), "tsVaremarked");
    new QVBoxLayout(tsVaremarked);
    return tsVaremarked;
}

bool TNyProduktVareForm::Execute()
{
    model->Open();
    FFilling = true;
    for (const auto& [id, name] : dmSertifisering().LoadSertifisering()) {
        auto* item = new QListWidgetItem(name, ccmbSertifisering);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const auto symboler = kSymboler.Open();
    for (symboler->First(); !symboler->Eof(); symboler->Next()) {
        auto* item = new QListWidgetItem(symboler->FieldByName(S("Sym_Navn"))->AsString(), lstSymboler);
        item->setData(Qt::UserRole, symboler->FieldByName(S("Sym_Id"))->AsInteger());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (model->SecondVersion()) {
        fraTolltariffNummer1 = Named(new TfraTolltariffNummer2(tsTolltariff), "fraTolltariffNummer1");
        tsTolltariff->layout()->addWidget(fraTolltariffNummer1);
    }
    FFilling = false;
    ShowProduct();
    ShowVariants();
    ShowCostTypes();
    pcMain->setCurrentWidget(tsProduct);
    edP_Id->setFocus();
    return ShowModal() == TModalResult::mrOk;
}

void TNyProduktVareForm::WatchEditor(QLineEdit* e)
{
    connect(e, &QLineEdit::textEdited, this, [this, e] { FTyped.insert(e); });
    connect(e, &QLineEdit::editingFinished, this, Guarded([this, e] {
                if (FTyped.remove(e))
                    ProductEdited(e);
            }));
}

void TNyProduktVareForm::ApplyTyped()
{
    // One at a time: the others stay marked, so that showing the product keeps their text.
    while (!FFilling && !FTyped.isEmpty())
        ProductEdited(*FTyped.begin());
}

void TNyProduktVareForm::ProductEdited(QWidget* editor)
{
    if (auto* self = qobject_cast<QLineEdit*>(editor))
        FTyped.remove(self);
    if (FFilling)
        return;
    QVariant value;
    QString field;
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        static const QHash<QString, QString> kFields{
            {S("edP_Id"), S("P_Id")},           {S("edP_navn"), S("P_Navn")},       {S("edP_AntPrEnhet"), S("P_AntPrEnhet")},
            {S("edP_MengdePrKartong"), S("P_MengdePrKartong")}, {S("edP_FullBehIButikk"), S("P_FullBehIButikk")},
            {S("edP_MinLager"), S("P_MinLager")}, {S("edP_LevVarenr"), S("P_LevVarenr")}, {S("edP_PrisInn"), S("P_PrisInn")},
            {S("edP_Toll"), S("P_Toll")},       {S("edP_Kurs"), S("P_Kurs")},       {S("edP_DiverseKost"), S("P_DiverseKost")},
            {S("edP_DistribueresFraDato"), S("P_DistribueresFraDato")}};
        field = kFields.value(e->objectName());
        static const QStringList kText{S("P_Id"), S("P_Navn"), S("P_LevVarenr")};
        if (kText.contains(field))
            value = e->text();
        else if (field == S("P_DistribueresFraDato"))
            value = QDate::fromString(e->text().trimmed(), S("dd.MM.yyyy"));
        else
            value = TypedMoney(e->text());
        if (!e->text().trimmed().isEmpty() && !kText.contains(field) && value.isNull())
            throw Exception(QStringLiteral("\"%1\" er ikke en gyldig verdi").arg(e->text().trimmed()));
        if (value == model->Product(field.toLatin1().constData()))
            return;
    } else if (auto* c = qobject_cast<QComboBox*>(editor)) {
        static const QHash<QString, QString> kFields{
            {S("lcSortiment"), S("P_Vk_Id")}, {S("lcP_Pg_Id"), S("P_Pg_Id")}, {S("lcVg_Id"), S("P_Vg_Id")},
            {S("lcP_Le_Id"), S("P_Le_Id")},   {S("lcP_La_Id"), S("P_La_Id")}, {S("lcP_Vme_Id"), S("P_Vme_Id")},
            {S("lcP_Agr_Id"), S("P_Agr_Id")}, {S("lcP_Lb_Id"), S("P_Lb_Id")}, {S("lcP_Bb_Id"), S("P_Bb_Id")},
            {S("cbSesong"), S("P_Ses_Id")},   {S("cbStil"), S("P_Sti_Id")},   {S("lcP_Vu_Id"), S("P_Vu_Id")},
            {S("lcP_Produsent_Le_ID"), S("P_Produsent_Le_ID")}};
        field = c == cbP_Enhet ? S("P_Enhet") : kFields.value(c->objectName());
        value = c == cbP_Enhet ? QVariant(c->currentText()) : ComboValue(c);
    } else {
        field = S("P_Utfasing");
        value = dbcbKampanje->isChecked();
    }
    // Texts typed in other editors first, in case their focus has not moved on.
    ApplyTyped();
    model->SetProduct(field, value);
    ShowProduct();
    ShowVariants();
    ShowCostTypes();
}

void TNyProduktVareForm::ShowProduct()
{
    FFilling = true;
    const auto set = [this](QComboBox* c, const char* field) { SetComboValue(c, model->Product(field)); };
    if (!FTyped.contains(edP_Id))
        edP_Id->setText(model->Product("P_Id").toString());
    set(lcVg_Id, "P_Vg_Id");
    set(lcP_Agr_Id, "P_Agr_Id");
    set(lcP_Le_Id, "P_Le_Id");
    set(lcP_La_Id, "P_La_Id");
    set(lcP_Vu_Id, "P_Vu_Id");
    set(lcP_Lb_Id, "P_Lb_Id");
    set(lcP_Bb_Id, "P_Bb_Id");
    if (!FTyped.contains(edP_Kurs))
        edP_Kurs->setText(MoneyText(model->Product("P_Kurs")));
    cxDBCalcEdit1->setText(MoneyText(model->Product("P_Kostpris")));
    MarkRequired();
    ShowAttributes();
    grProduktBeskrivelse->setRowCount(int(model->ProductDescriptions.size()));
    for (int row = 0; row < model->ProductDescriptions.size(); ++row) {
        const TDescriptionRow& d = model->ProductDescriptions[row];
        const QStringList cells{d.Bk_Id.toString(), d.Gruppe, d.B_Navn, d.Info};
        for (int c = 0; c < 4; ++c)
            grProduktBeskrivelse->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    FFilling = false;
}

// Required entries are light red while they are empty.
void TNyProduktVareForm::MarkRequired()
{
    const auto mark = [](QWidget* w, bool empty) { w->setStyleSheet(empty ? QStringLiteral("background-color: #FFCACA;") : QString()); };
    for (QLineEdit* e : {edP_Id, edP_navn, edP_PrisInn, edP_FullBehIButikk, edP_MinLager, edP_AntPrEnhet, edP_Toll, edP_Kurs,
                         edP_MengdePrKartong})
        mark(e, e->text().trimmed().isEmpty());
    for (QComboBox* c : {lcVg_Id, lcP_Agr_Id, lcSortiment, lcP_Le_Id, lcP_La_Id, lcP_Vu_Id, lcP_Pg_Id, cbSesong, cbStil})
        mark(c, c->currentText().trimmed().isEmpty());
}

void TNyProduktVareForm::ShowAttributes()
{
    grProduktAttributt->setRowCount(int(model->Attributes.size()));
    for (int row = 0; row < model->Attributes.size(); ++row) {
        const TAttributeRow& a = model->Attributes[row];
        auto* name = new QTableWidgetItem(a.A_Navn);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grProduktAttributt->setItem(row, 0, name);
        auto* required = new QTableWidgetItem;
        required->setFlags(Qt::ItemIsEnabled);
        required->setCheckState(a.Paakrevd ? Qt::Checked : Qt::Unchecked);
        grProduktAttributt->setItem(row, 1, required);
        auto* value = Named(new QComboBox(grProduktAttributt), "cbAttributtVerdi");
        value->setObjectName(QStringLiteral("cbAttributtVerdi%1").arg(row));
        ostrel::ui::BindLookup(value, S("AttributtVerdiNavn"), {.Values = {{S("A_Id"), a.A_Id}}});
        SetComboValue(value, a.Av_Id);
        connect(value, qOverload<int>(&QComboBox::currentIndexChanged), this, Guarded([this, row, value] {
                    if (FFilling)
                        return;
                    model->Attributes[row].Av_Id = ComboValue(value);
                    model->Attributes[row].Av_Navn = value->currentText();
                }));
        grProduktAttributt->setCellWidget(row, 2, value);
        grProduktAttributt->setItem(row, 3, new QTableWidgetItem(MoneyText(a.Desimaltall)));
    }
}

void TNyProduktVareForm::ShowCostTypes()
{
    FFilling = true;
    grVarekostpris->setRowCount(int(model->CostTypes.size()));
    for (int row = 0; row < model->CostTypes.size(); ++row) {
        const TKostprisType& t = model->CostTypes[row];
        const auto money = [](const TOptMoney& m) { return m ? m->ToString(2).replace(QLatin1Char('.'), QLatin1Char(',')) : QString(); };
        const QStringList cells{t.Vakt_Navn, money(t.Lb_Kostprisfaktor), money(t.Vak_Toll), money(t.Vak_Kurs),
                                money(t.Vak_Diversekost), money(TypeCostPrice(t, MoneyOf(model->Product("P_PrisInn"))))};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 0 || c == 5)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            else if (cells[c].isEmpty())
                item->setBackground(QColor(0xFF, 0xCA, 0xCA));
            grVarekostpris->setItem(row, c, item);
        }
    }
    FFilling = false;
}

void TNyProduktVareForm::ShowVariants()
{
    FFilling = true;
    const int typeColumns = int(model->CostTypes.size());
    const int columns = kFixedColumns + int(model->Categories.size()) + typeColumns;
    if (grVare->columnCount() != columns) {
        grVare->setColumnCount(columns);
        int c = kFixedColumns;
        for (const TPriceCategory& cat : model->Categories)
            grVare->setHorizontalHeaderItem(c++, new QTableWidgetItem(cat.Pi_Navn));
        for (const TKostprisType& t : model->CostTypes)
            grVare->setHorizontalHeaderItem(c++, new QTableWidgetItem(t.Vakt_Navn));
    }
    grVare->setRowCount(int(model->Variants.size()));
    const QStringList colours = model->Colours(), sizes = model->Sizes();
    for (int row = 0; row < model->Variants.size(); ++row) {
        const TVariantRow& r = model->Variants[row];
        const bool savable = model->Savable(row);
        for (int c = 0; c < kFixedColumns; ++c) {
            const QString field = S(kColumns[c].Field);
            QString text;
            if (field == S("Va_Standard"))
                text = r.Value("Va_Standard").toBool() ? QStringLiteral("✔") : QString();
            else if (field == S("Va_DG"))
                text = model->Margin(row).DG.ToString(2).replace(QLatin1Char('.'), QLatin1Char(','));
            else if (field == S("Va_Id"))
                text = ShownArticleNumber(r.Value("Va_Id").toString());
            else if (kMoneyFields.contains(field))
                text = MoneyText(r.Values.value(field));
            else
                text = r.Values.value(field).toString();
            QTableWidgetItem* item = SetCell(grVare, row, c, text, kColumns[c].Editable);
            item->setForeground(savable ? grVare->palette().text().color() : QColor(0x80, 0x80, 0x80));
        }
        for (const auto& [column, list, name] : {std::tuple{ColumnOf("Va_Farge_Av_Navn"), colours, "cbFarge"},
                                                 std::tuple{ColumnOf("Va_Storrelse_Av_Navn"), sizes, "cbStorrelse"}}) {
            auto* combo = qobject_cast<QComboBox*>(grVare->cellWidget(row, column));
            const QString field = S(kColumns[column].Field);
            if (!combo) {
                combo = new QComboBox(grVare);
                combo->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(row));
                connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, Guarded([this, row, combo, field] {
                            if (FFilling)
                                return;
                            model->SetVariant(row, field, combo->currentText());
                            ShowVariants();
                        }));
                grVare->setCellWidget(row, column, combo);
            }
            combo->clear();
            combo->addItem(QString());
            combo->addItems(list);
            const QString current = r.Values.value(field).toString();
            if (combo->findText(current) < 0 && !current.isEmpty())
                combo->addItem(current);
            combo->setCurrentText(current);
        }
        int c = kFixedColumns;
        for (const TPriceCategory& cat : model->Categories)
            SetCell(grVare, row, c++, MoneyText(r.CategoryPrices.value(cat.Pi_Navn)));
        for (const TKostprisType& t : model->CostTypes)
            SetCell(grVare, row, c++, MoneyText(r.TypeCosts.value(t.Vakt_Id)), false);
    }
    FFilling = false;
    ShowVariantDescriptions();
}

void TNyProduktVareForm::ShowVariantDescriptions()
{
    if (FFilling || model->Variants.isEmpty())
        return;
    FFilling = true;
    const QList<TDescriptionRow*> rows = model->DescriptionsOf(std::max(0, grVare->currentRow()));
    grVarebeskrivelse->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList cells{rows[row]->Bk_Id.toString(), rows[row]->Gruppe, rows[row]->B_Navn, rows[row]->Info};
        for (int c = 0; c < 4; ++c)
            grVarebeskrivelse->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    FFilling = false;
}

void TNyProduktVareForm::VariantCellEdited(int row, int column)
{
    if (FFilling)
        return;
    const QString text = grVare->item(row, column)->text();
    if (column >= kFixedColumns) {
        const int c = column - kFixedColumns;
        if (c < model->Categories.size())
            model->Variants[row].CategoryPrices.insert(model->Categories[c].Pi_Navn, TypedMoney(text));
        ShowVariants();
        return;
    }
    const QString field = S(kColumns[column].Field);
    QVariant value = text.trimmed().isEmpty() ? QVariant() : QVariant(text);
    static const QStringList kText{S("Va_Id"), S("Va_NavnSuffix"), S("Va_Navn"), S("Va_LevVarenr"), S("Va_Vg_Varenavn"), S("Va_Enhet")};
    if (!kText.contains(field) && !value.isNull()) {
        value = TypedMoney(text);
        if (value.isNull())
            throw Exception(QStringLiteral("\"%1\" er ikke en gyldig verdi").arg(text.trimmed()));
        if (!kMoneyFields.contains(field))
            value = value.value<TCurrency>().ToPlainString();
    }
    if (field == S("Va_Enhet") && !value.isNull() && !kUnits.contains(text.trimmed(), Qt::CaseInsensitive))
        throw Exception(QStringLiteral("Enhet må være en av %1").arg(kUnits.join(QStringLiteral(", "))));
    if (field == S("Va_Id"))
        value = text.trimmed().remove(QLatin1Char('-'));
    model->SetVariant(row, field, value);
    ShowVariants();
}

void TNyProduktVareForm::PageChanged()
{
    if (FFilling)
        return;
    ApplyTyped();
    QWidget* page = pcMain->currentWidget();
    actiSaveData->setVisible(page != tsProduct);
    if (page != tsProduct && model->Product("P_Agr_Id").isNull()) {
        pcMain->setCurrentWidget(tsProduct);
        throw Exception(QStringLiteral("Du må velge attributtgruppe før du kan gå videre"));
    }
    if (page == tsVare) {
        model->RecalculateTypeColumns();
        ShowVariants();
    } else if (page == tsVaredimensjoner) {
        if (!fraVaredimensjonerNyttProdukt) {
            fraVaredimensjonerNyttProdukt = new TfraVaredimensjonerNyttProdukt(tsVaredimensjoner);
            tsVaredimensjoner->layout()->addWidget(fraVaredimensjonerNyttProdukt);
        }
        fraVaredimensjonerNyttProdukt->Execute();
    } else if (page == tsVaremarked) {
        if (!ffraVaremarked) {
            ffraVaremarked = new TfraVaremarked(tsVaremarked);
            tsVaremarked->layout()->addWidget(ffraVaremarked);
        }
    } else if (page == tsTolltariff && fraTolltariffNummer1) {
        if (!fraTolltariffNummer1->property("opened").toBool()) {
            fraTolltariffNummer1->Execute(QString(), model->Product("P_Vg_Id").toString(), model->Product("P_La_Id").toString(), false);
            fraTolltariffNummer1->setProperty("opened", true);
        }
        fraTolltariffNummer1->SetOriginatingCountry(model->Product("P_La_Id").toString());
    } else if (page == tsPrices && fraTolltariffNummer1) {
        // The duty of the home country and of the Swedish cost-price types from the catalogue.
        for (const TChosenNumber& n : fraTolltariffNummer1->model->Chosen) {
            const TOptMoney sats = MoneyOf(n.Sats);
            if (!sats)
                continue;
            if (n.La_Id.compare(QStringLiteral("NO"), Qt::CaseInsensitive) == 0) {
                model->SetProduct(S("P_Toll"), QVariant::fromValue(*sats));
                edP_Toll->setText(sats->ToString(1).replace(QLatin1Char('.'), QLatin1Char(',')));
            } else if (n.La_Id.compare(QStringLiteral("SE"), Qt::CaseInsensitive) == 0) {
                for (int i = 0; i < model->CostTypes.size(); ++i)
                    if (model->CostTypes[i].Vakt_Vu_Id.compare(QStringLiteral("SEK"), Qt::CaseInsensitive) == 0)
                        model->SetCostType(i, S("Vak_Toll"), QVariant::fromValue(*sats));
            }
        }
        ShowCostTypes();
    }
}

void TNyProduktVareForm::CollectSideData()
{
    const auto ticked = [](QListWidget* list) {
        QList<int> ids;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                ids << list->item(i)->data(Qt::UserRole).toInt();
        return ids;
    };
    model->Certifications = ticked(ccmbSertifisering);
    model->Symbols = ticked(lstSymboler);
    // A frame never opened holds nothing: no markets, no dimensions.
    model->Markets = ffraVaremarked ? ffraVaremarked->Picked() : QList<int>();
    model->Dimensions = fraVaredimensjonerNyttProdukt ? fraVaredimensjonerNyttProdukt->Values() : QVariantHash();
    model->Tariffs.clear();
    if (fraTolltariffNummer1) {
        for (const TChosenNumber& n : fraTolltariffNummer1->model->Chosen)
            model->Tariffs.append({QString(), n.La_Id, n.Ttk_Id, MoneyOf(n.Sats)});
    } else if (grTolltariff) {
        for (int i = 0; i < grTolltariff->rowCount(); ++i) {
            const QString nr = grTolltariff->item(i, 0) ? grTolltariff->item(i, 0)->text().trimmed() : QString();
            const QString la = grTolltariff->item(i, 1) ? grTolltariff->item(i, 1)->text().trimmed().toUpper() : QString();
            if (!nr.isEmpty())
                model->Tariffs.append({nr, la.isEmpty() ? model->Product("P_La_Id").toString() : la, 0, std::nullopt});
        }
    }
}

bool TNyProduktVareForm::ValidateEntryForm()
{
    ApplyTyped();
    CollectSideData();
    const QList<TEntryFault> faults = model->Check();
    if (faults.isEmpty())
        return true;
    const TEntryFault& first = faults.first();
    QWidget* page = first.Page == TNyProduktPage::Variants ? tsVare
                    : first.Page == TNyProduktPage::Symbols ? tsSymbol
                    : first.Page == TNyProduktPage::Tariff  ? tsTolltariff
                    : first.Page == TNyProduktPage::Prices && tsPrices ? tsPrices
                                                                      : tsProduct;
    FFilling = true;
    pcMain->setCurrentWidget(page);
    FFilling = false;
    if (first.Row >= 0)
        grVare->setCurrentCell(first.Row, std::max(0, ColumnOf(first.Control.toLatin1().constData())));
    else if (QWidget* w = findChild<QWidget*>(first.Control); w && !first.Control.isEmpty())
        w->setFocus();
    QStringList messages;
    for (const TEntryFault& f : faults)
        messages << f.Message;
    throw Exception(messages.join(QLatin1Char('\n')));
}

void TNyProduktVareForm::SaveData()
{
    if (!ValidateEntryForm())
        return;
    for (const QString& question : model->DutyQuestions())
        if (!Confirm(question, TModalResult::mrNo))
            return;
    const QStringList made = model->Save();
    FFirstVa_Id.clear();
    for (int row = 0; row < model->Variants.size() && FFirstVa_Id.isEmpty(); ++row)
        if (model->Savable(row))
            FFirstVa_Id = model->Variants[row].Value("Va_Id").toString().trimmed();
    if (FFirstVa_Id.isEmpty() && !made.isEmpty())
        FFirstVa_Id = made.first();
    ShowInformation(QStringLiteral("Produktet er opprettet"));
    SetModalResult(TModalResult::mrOk);
}

void TNyProduktVareForm::CancelForm()
{
    if (!Confirm(QStringLiteral("Vil du avbryte produkt registreringen?")))
        return;
    model->Release();
    SetModalResult(TModalResult::mrCancel);
}
