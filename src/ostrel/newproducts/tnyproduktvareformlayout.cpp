// The new-product window's pages, laid out in code with their handlers connected.
#include "tnyproduktvareform.h"

#include "tfratolltariffnummer2.h"
#include "tnyproduktvareformgrid.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ostrel::newproducts;
using namespace ostrel::newproducts::nyproduktform;
using ostrel::ui::Guarded;

// Creates the pages first and adds them as tabs afterwards, because the tab order and the place of
// the prices box depend on the model's version. Handlers that use widgets from several pages are
// connected last, when those widgets exist. The model must therefore be in place before this runs.
void TNyProduktVareForm::Build()
{
    auto* lay = new QVBoxLayout(this);
    pcMain = Named(new QTabWidget(this), "pcMain");
    lay->addWidget(pcMain);
    tsProduct = BuildProductPage();
    tsVare = BuildVariantPage();
    // Stays null in the first version, where the prices are part of the product page and have no
    // tab.
    tsPrices = nullptr;
    BuildOtherPages();
    const bool second = model->SecondVersion();
    pcMain->addTab(tsProduct, QStringLiteral("Produkt detaljer (F2)"));
    // The second version puts the tariff and the prices before the variants. The first version has
    // the tariff after the dimensions.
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
    // Finds the right-hand group by the object name given in BuildProductPage, so the two names
    // must match, and the group must keep a QFormLayout. BuildPricesBox runs once in either
    // version; a second call would overwrite the member pointers to its editors.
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

    // Creates an action, stores it in the member passed by reference and adds it to the window.
    // Without addAction on the window, the shortcut would depend on the grid that has the action
    // in its menu.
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
    // F2 to F4 jump to pages by widget and not by tab index, since the indexes differ between the
    // versions. The object name takes the key's number, so F2 gives actiSide2.
    for (const auto& [key, page] : {std::pair{Qt::Key_F2, tsProduct}, std::pair{Qt::Key_F3, tsVare}, std::pair{Qt::Key_F4, tsSymbol}}) {
        auto* go = new QAction(this);
        go->setObjectName(QStringLiteral("actiSide%1").arg(int(key) - int(Qt::Key_F1) + 1));
        go->setShortcut(QKeySequence(key));
        addAction(go);
        // A structured binding can't be captured directly before C++20, hence the copy in the
        // capture.
        connect(go, &QAction::triggered, this, [this, page = page] { pcMain->setCurrentWidget(page); });
    }
    // With this policy the grid's own action list becomes its context menu. The actions are the
    // same objects that the window holds, so the menu and the shortcut reach the same handler.
    grVare->setContextMenuPolicy(Qt::ActionsContextMenu);
    grVare->addActions({actiCopyRecord, actiClearValues, actiSetAsDefaultItem});
    grProduktBeskrivelse->setContextMenuPolicy(Qt::ActionsContextMenu);
    grProduktBeskrivelse->addActions({actiNewProduktBeskrivelse, actiDeleteProduktBeskrivelse});

    connect(btnSaveData, &QPushButton::clicked, this, Guarded([this] { SaveData(); }));
    connect(actiSaveData, &QAction::triggered, this, Guarded([this] { SaveData(); }));
    connect(btnValidateEntryForm, &QPushButton::clicked, this, Guarded([this] { ValidateEntryForm(); }));
    connect(btnAvbryt, &QPushButton::clicked, this, Guarded([this] { CancelForm(); }));
    connect(actiCancel, &QAction::triggered, this, Guarded([this] { CancelForm(); }));
    // currentRow is -1 when no cell is current, and the row actions then work on the first
    // variant. Grid rows and model->Variants share their indexes, so the grid must not be sorted
    // on its own.
    const auto current = [this] { return std::max(0, grVare->currentRow()); };
    // The model changes first and the grid is then redrawn from it; the cells themselves are not
    // copied.
    connect(actiCopyRecord, &QAction::triggered, this, Guarded([this, current] { model->CopyToNext(current()); ShowVariants(); }));
    connect(actiClearValues, &QAction::triggered, this, Guarded([this, current] { model->ClearRow(current()); ShowVariants(); }));
    connect(actiSetAsDefaultItem, &QAction::triggered, this, Guarded([this, current] {
                // A row without an article number can't become the standard variant. The
                // double-click handler in BuildVariantPage keeps the same rule.
                if (model->Variants[current()].Value("Va_Id").toString().trimmed().isEmpty())
                    return;
                model->SetStandard(current());
                ShowVariants();
            }));
    connect(actiNewProduktBeskrivelse, &QAction::triggered, this, Guarded([this] {
                const int row = grProduktBeskrivelse->currentRow();
                // The new row takes over the category and sorting of the selected row, so another
                // text can be added under the same category. With no row selected it keeps the
                // defaults of TDescriptionRow.
                TDescriptionRow d;
                if (row >= 0) {
                    d.Bk_Id = model->ProductDescriptions[row].Bk_Id;
                    d.Bk_Sortering = model->ProductDescriptions[row].Bk_Sortering;
                }
                // Appending at the end leaves the indexes of the existing rows unchanged.
                model->ProductDescriptions.append(d);
                ShowProduct();
            }));
    connect(actiDeleteProduktBeskrivelse, &QAction::triggered, this, Guarded([this] {
                const int row = grProduktBeskrivelse->currentRow();
                // The row is tested first, so the question is not asked when nothing is selected.
                if (row < 0 || !Confirm(QStringLiteral("Vil du fjerne beskrivelsen som er valgt fra produktet?")))
                    return;
                // The grid row is used directly as the list index, so the grid has to be redrawn
                // after the removal before the next edit.
                model->ProductDescriptions.removeAt(row);
                ShowProduct();
            }));
    // Connected after the tabs are added, because the first addTab already emits currentChanged
    // and PageChanged would then run on a half-built window.
    connect(pcMain, &QTabWidget::currentChanged, this, Guarded([this] { PageChanged(); }));
    actiSaveData->setVisible(false);
}

// Builds two form columns with the attribute and description grids below, then connects the
// editors to the model. The price editors don't exist yet at this point; BuildPricesBox creates
// and connects them itself.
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
    // Both helpers set the member through a reference and add the row to the given form, so the
    // order of the calls below is the order on screen.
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
    // The units come from the fixed list kUnits and not from a lookup. The blank first item lets
    // the user leave the unit unset, which puts Stk at index 1.
    cbP_Enhet = Named(new QComboBox(page), "cbP_Enhet");
    cbP_Enhet->addItem(QString());
    cbP_Enhet->addItems(kUnits);
    rf->addRow(QStringLiteral("Enhet:"), cbP_Enhet);
    // Null in the first version; the connection further down tests for this, and other code that
    // uses the combo must do the same.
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

    // An editor left out of this list gets no WatchEditor call, so a new line edit on this page
    // has to be added here too.
    for (QLineEdit* e : {edP_Id, edP_navn, edP_AntPrEnhet, edP_MengdePrKartong, edP_FullBehIButikk, edP_MinLager, edP_LevVarenr,
                         edP_DistribueresFraDato})
        WatchEditor(e);
    // currentIndexChanged also fires when code sets the index, for example while a combo is being
    // filled, so ProductEdited can be entered without any action by the user.
    for (QComboBox* c : {lcSortiment, lcP_Pg_Id, lcVg_Id, lcP_Le_Id, lcP_La_Id, lcP_Vme_Id, lcP_Agr_Id, lcP_Lb_Id, lcP_Bb_Id, cbSesong,
                         cbStil, cbP_Enhet})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, Guarded([this, c] { ProductEdited(c); }));
    // Unlike toggled, clicked does not fire when code sets the check mark, so showing the product
    // does not count as an edit.
    connect(dbcbKampanje, &QCheckBox::clicked, this, Guarded([this] { ProductEdited(dbcbKampanje); }));
    if (lcP_Produsent_Le_ID)
        connect(lcP_Produsent_Le_ID, qOverload<int>(&QComboBox::currentIndexChanged), this,
                Guarded([this] { ProductEdited(lcP_Produsent_Le_ID); }));
    // The memos write to the model at each change of text, without waiting for the focus to leave.
    // The field name is converted to a QString once, when the handler is connected.
    for (const auto& [memo, field] : {std::pair{edP_InfoIntern, "P_InfoIntern"}, std::pair{edP_Vedlikeholdstekst, "P_Vedlikeholdstekst"}})
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo = memo, field = S(field)] {
            // setPlainText also emits textChanged. Without this test, filling the memo would write
            // the shown text back to the product.
            if (!FFilling)
                model->SetProduct(field, memo->toPlainText());
        });
    connect(grProduktAttributt, &QTableWidget::cellChanged, this, Guarded([this](int row, int column) {
                // Column 3 is the decimal value, the one column whose typed text this handler
                // stores. Changes to the name, required and value columns are ignored here.
                if (FFilling || column != 3)
                    return;
                model->Attributes[row].Desimaltall = TypedMoney(grProduktAttributt->item(row, 3)->text());
            }));
    connect(grProduktBeskrivelse, &QTableWidget::cellChanged, this, Guarded([this](int row, int column) {
                if (FFilling)
                    return;
                // Column 1 goes to Gruppe, column 2 to B_Navn and the rest to Info. Text typed in
                // column 0 would thus land in Info, so the category column must not be open for
                // typing.
                TDescriptionRow& d = model->ProductDescriptions[row];
                const QString text = grProduktBeskrivelse->item(row, column)->text();
                (column == 1 ? d.Gruppe : column == 2 ? d.B_Navn : d.Info) = text;
            }));
    return page;
}

// Builds the purchase price, currency, duty and cost fields for both versions. The box starts as a
// child of the window and moves to its page when Build adds it to a layout there.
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
    // The currency combo is connected here because it is not among the combos that
    // BuildProductPage connects.
    connect(lcP_Vu_Id, qOverload<int>(&QComboBox::currentIndexChanged), this, Guarded([this] { ProductEdited(lcP_Vu_Id); }));
    edit(edP_Toll, "edP_Toll", QStringLiteral("Tollsats:"));
    edit(edP_Kurs, "edP_Kurs", QStringLiteral("Kurs:"));
    edit(edP_DiverseKost, "edP_DiverseKost", QStringLiteral("Diverse kostnader:"));
    cxDBCalcEdit1 = Named(new QLineEdit(box), "cxDBCalcEdit1");
    // Shows a calculated cost price, so it is read-only and is not passed to WatchEditor.
    cxDBCalcEdit1->setReadOnly(true);
    f->addRow(QStringLiteral("Kostpris:"), cxDBCalcEdit1);
    grVarekostpris = Grid(box, "grVarekostpris", {QStringLiteral("Kostpristype"), QStringLiteral("Frakt %"), QStringLiteral("Toll"),
                                                  QStringLiteral("Kurs"), QStringLiteral("Div. kost."), QStringLiteral("Kostpris")});
    f->addRow(QStringLiteral("Kostpriser andre markeder"), grVarekostpris);
    connect(grVarekostpris, &QTableWidget::cellChanged, this, Guarded([this](int row, int column) {
                // Columns 1 to 4 hold typed values. Column 0 is the type's name and column 5 the
                // resulting cost price, so changes there are not stored.
                if (FFilling || column < 1 || column > 4)
                    return;
                // Indexed by grid column: an edit in column 2, Toll, is stored as Vak_Toll. The
                // entry at index 0 just keeps the numbers aligned. Moving a column in the grid
                // means moving its entry here and checking the range above.
                static const char* const kFields[] = {"", "Lb_Kostprisfaktor", "Vak_Toll", "Vak_Kurs", "Vak_Diversekost"};
                model->SetCostType(row, S(kFields[column]), TypedMoney(grVarekostpris->item(row, column)->text()));
                // The cost price column depends on the value just stored, so the grid is shown
                // again. FFilling must be true during that fill, or the handler would be entered
                // anew for the cells being set.
                ShowCostTypes();
            }));
    return box;
}

// Builds the variant grid with the fixed columns from kColumns and, below it, the descriptions of
// the current variant. The grids are linked by the current row: moving in the upper one refills
// the lower one.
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
    // The captions hold letters such as ø, which take two bytes in UTF-8. S() would turn them into
    // two wrong characters.
    for (const TColumn& c : kColumns)
        captions << QString::fromUtf8(c.Caption);
    grVare = Grid(page, "grVare", captions);
    // Hidden from the start to match the unticked box above; the toggled handler shows the column
    // when the box is ticked.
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
    // This signal also fires when just the column changes, so the descriptions are shown again on
    // a sideways move too.
    connect(grVare, &QTableWidget::currentCellChanged, this, Guarded([this] { ShowVariantDescriptions(); }));
    connect(grVare, &QTableWidget::cellDoubleClicked, this, Guarded([this](int row, int column) {
                // A double click in the Std. column is a second way to choose the standard
                // variant, next to the action, and it also needs an article number.
                if (column == 0 && !model->Variants[row].Value("Va_Id").toString().trimmed().isEmpty()) {
                    model->SetStandard(row);
                    ShowVariants();
                }
            }));
    connect(grVarebeskrivelse, &QTableWidget::cellChanged, this, Guarded([this](int row, int column) {
                if (FFilling)
                    return;
                // The list holds pointers to the description rows, so the assignment below writes
                // straight through them. With no current row the first variant's descriptions are
                // used.
                const QList<TDescriptionRow*> rows = model->DescriptionsOf(std::max(0, grVare->currentRow()));
                // The grid can have more rows than this variant has descriptions, and this keeps
                // the index inside the list.
                if (row >= rows.size())
                    return;
                const QString text = grVarebeskrivelse->item(row, column)->text();
                (column == 1 ? rows[row]->Gruppe : column == 2 ? rows[row]->B_Navn : rows[row]->Info) = text;
            }));
    return page;
}

// Sets the page members itself, and Build ignores the returned pointer. The dimension and market
// pages get just an empty layout here, ready for the frames that are made on the first visit.
QWidget* TNyProduktVareForm::BuildOtherPages()
{
    tsSymbol = Named(new QWidget(this), "tsSymbol");
    lstSymboler = Named(new QListWidget(tsSymbol), "lstSymboler");
    (new QVBoxLayout(tsSymbol))->addWidget(lstSymboler);

    tsVaredimensjoner = Named(new QWidget(this), "tsVaredimensjoner");
    new QVBoxLayout(tsVaredimensjoner);

    tsTolltariff = Named(new QWidget(this), "tsTolltariff");
    auto* tl = new QVBoxLayout(tsTolltariff);
    // The second version has no such grid, so the pointer stays null and must be tested before
    // use.
    grTolltariff = nullptr;
    if (!model->SecondVersion()) {
        grTolltariff = Grid(tsTolltariff, "grTolltariff", {QStringLiteral("Tolltariffnummer"), QStringLiteral("Land")});
        // The number of rows is fixed, which leaves room for five tariff numbers.
        grTolltariff->setRowCount(5);
        tl->addWidget(grTolltariff);
    }

    tsVaremarked = Named(new QWidget(this), "tsVaremarked");
    new QVBoxLayout(tsVaremarked);
    return tsVaremarked;
}

