/*
 * Runs the modal window for registering a new product with its variants, and keeps the widgets and
 * a TNyProduktModel in step. An edit is parsed here, handed to the model, and the views are then
 * redrawn from the model, so values its rules derive become visible. Two pieces of shared state
 * steer this: FFilling, which silences the change handlers while code fills widgets, and FTyped,
 * the line edits whose text has not yet reached the model. Side pages such as markets, dimensions
 * and tariffs keep their own entries until CollectSideData gathers them just before the check.
 * Saving runs in the order typed texts, side data, check, duty questions, model save.
 */
#include "tnyproduktvareform.h"

#include "tnyproduktvareformgrid.h"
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
using namespace ostrel::newproducts::nyproduktform;

namespace {
const TStatement kSymboler{{.Name = "TNyProduktVareForm.Symboler", .SQL = "select Sym_Id, Sym_Navn from Symbol order by Sym_Navn"}};
} // namespace

TNyProduktVareForm::TNyProduktVareForm(QWidget* parent) : TNyProduktVareForm(false, parent) {}

// The model is made before the body runs and takes the version flag; later code asks
// model->SecondVersion() instead of keeping a flag of its own. The object name also differs
// between the two versions.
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

// Opens the model first, since everything shown afterwards is read from it. Returns true only when
// the window closed with mrOk, which SaveData sets after the product has been created.
bool TNyProduktVareForm::Execute()
{
    model->Open();
    FFilling = true;
    // The id goes into Qt::UserRole of each item, here and for the symbols below; CollectSideData
    // reads it back from there for the ticked items.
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
    // In the first version this pointer is not set here, and PageChanged and CollectSideData test
    // it to tell the tariff catalogue from the plain tariff grid.
    if (model->SecondVersion()) {
        fraTolltariffNummer1 = Named(new TfraTolltariffNummer2(tsTolltariff), "fraTolltariffNummer1");
        tsTolltariff->layout()->addWidget(fraTolltariffNummer1);
    }
    // FFilling is a plain flag, not a counter: each Show method sets it and clears it at its end.
    // It must be cleared here before they run, because ShowVariants ends in
    // ShowVariantDescriptions, which does nothing while it is set.
    FFilling = false;
    ShowProduct();
    ShowVariants();
    ShowCostTypes();
    pcMain->setCurrentWidget(tsProduct);
    edP_Id->setFocus();
    const bool saved = ShowModal() == TModalResult::mrOk;
    // Closed by Esc or the window's close button as by "Avbryt": the drawn number is free again.
    if (!saved)
        model->Release();
    return saved;
}

// Tells real typing from mere focus changes. textEdited fires for the user's keystrokes but not
// for setText, so the mark in FTyped means text the model has not seen. editingFinished also fires
// when focus leaves an untouched editor; remove() then returns false and nothing is applied.
void TNyProduktVareForm::WatchEditor(QLineEdit* e)
{
    connect(e, &QLineEdit::textEdited, this, [this, e] { FTyped.insert(e); });
    connect(e, &QLineEdit::editingFinished, this, Guarded([this, e] {
                if (FTyped.remove(e))
                    ProductEdited(e);
            }));
}

// The loop ends because ProductEdited removes the editor's mark before anything else, even when
// the value turns out invalid or unchanged. An invalid text throws out of here and so stops the
// caller, be it a page change or a save.
void TNyProduktVareForm::ApplyTyped()
{
    // One at a time: the others stay marked, so that showing the product keeps their text.
    while (!FFilling && !FTyped.isEmpty())
        ProductEdited(*FTyped.begin());
}

// Finds the model field from the editor's object name, converts the entry, and lets the model
// apply its rules before all views are redrawn. Renaming an editor therefore means changing the
// tables below as well, as an unlisted name yields an empty field. ApplyTyped and this method call
// each other; each nested call has one mark fewer, so the recursion ends.
void TNyProduktVareForm::ProductEdited(QWidget* editor)
{
    // Unmarked first, so that ShowProduct may write the model's own form of the value into this
    // editor and ApplyTyped does not pick it up again.
    if (auto* self = qobject_cast<QLineEdit*>(editor))
        FTyped.remove(self);
    if (FFilling)
        return;
    // The entry is read into these locals before ApplyTyped runs. Applying another editor redraws
    // the combo boxes from the model, which still holds the old choice, so reading a combo box
    // after that would lose the new one.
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
        // A blank entry is let through as a null value, which clears the field; a number that
        // cannot be read is refused here, before the model is touched.
        if (!e->text().trimmed().isEmpty() && !kText.contains(field) && value.isNull())
            throw Exception(QStringLiteral("\"%1\" er ikke en gyldig verdi").arg(e->text().trimmed()));
        // Retyping the value already held stops here, so the model's rules are not run again for
        // it.
        if (value == model->Product(field.toLatin1().constData()))
            return;
    } else if (auto* c = qobject_cast<QComboBox*>(editor)) {
        static const QHash<QString, QString> kFields{
            {S("lcSortiment"), S("P_Vk_Id")}, {S("lcP_Pg_Id"), S("P_Pg_Id")}, {S("lcVg_Id"), S("P_Vg_Id")},
            {S("lcP_Le_Id"), S("P_Le_Id")},   {S("lcP_La_Id"), S("P_La_Id")}, {S("lcP_Vme_Id"), S("P_Vme_Id")},
            {S("lcP_Agr_Id"), S("P_Agr_Id")}, {S("lcP_Lb_Id"), S("P_Lb_Id")}, {S("lcP_Bb_Id"), S("P_Bb_Id")},
            {S("cbSesong"), S("P_Ses_Id")},   {S("cbStil"), S("P_Sti_Id")},   {S("lcP_Vu_Id"), S("P_Vu_Id")},
            {S("lcP_Produsent_Le_ID"), S("P_Produsent_Le_ID")}};
        // The unit combo box is recognised by its pointer and stored as its text; the others store
        // the key given by ComboValue.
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

// Writes back only some of the editors: product number, rate, cost price and the combo boxes set
// below. The rest keep what the user entered, so when a model rule starts changing another field,
// that field must be added here to be seen.
void TNyProduktVareForm::ShowProduct()
{
    FFilling = true;
    const auto set = [this](QComboBox* c, const char* field) { SetComboValue(c, model->Product(field)); };
    // Text typed but not yet applied is left alone; overwriting it would lose the entry, as
    // ApplyTyped reads the value from the editor.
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
    // Must run while FFilling is still set, because ShowAttributes does not set the flag itself.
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
    // Judged on what the editor shows, not on the model, so typed text that is still waiting
    // counts as filled in. Blanks alone count as empty, and an empty style sheet restores the
    // normal look.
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
        // Enabled but not user-checkable: the tick shows whether the attribute is required and
        // cannot be changed by a click.
        required->setFlags(Qt::ItemIsEnabled);
        required->setCheckState(a.Paakrevd ? Qt::Checked : Qt::Unchecked);
        grProduktAttributt->setItem(row, 1, required);
        // A new combo box is made at every redraw; setCellWidget gives it to the table, which
        // drops the previous one. The handler is connected after the list is bound and the value
        // set, so neither counts as a choice.
        auto* value = Named(new QComboBox(grProduktAttributt), "cbAttributtVerdi");
        value->setObjectName(QStringLiteral("cbAttributtVerdi%1").arg(row));
        ostrel::ui::BindLookup(value, S("AttributtVerdiNavn"), {.Values = {{S("A_Id"), a.A_Id}}});
        SetComboValue(value, a.Av_Id);
        connect(value, qOverload<int>(&QComboBox::currentIndexChanged), this, Guarded([this, row, value] {
                    if (FFilling)
                        return;
                    // The choice goes straight into the model's row, without ProductEdited and
                    // without a redraw. The captured row number is the index in model->Attributes,
                    // so the table must keep the order of that list.
                    model->Attributes[row].Av_Id = ComboValue(value);
                    model->Attributes[row].Av_Navn = value->currentText();
                }));
        grProduktAttributt->setCellWidget(row, 2, value);
        grProduktAttributt->setItem(row, 3, new QTableWidgetItem(MoneyText(a.Desimaltall)));
    }
}

// The last column is worked out here from the type and the product's P_PrisInn and is not stored
// in the grid, which is why ProductEdited redraws this grid after a product edit.
void TNyProduktVareForm::ShowCostTypes()
{
    FFilling = true;
    grVarekostpris->setRowCount(int(model->CostTypes.size()));
    for (int row = 0; row < model->CostTypes.size(); ++row) {
        const TKostprisType& t = model->CostTypes[row];
        // A missing amount becomes an empty cell, which is painted light red below if it can be
        // edited; an amount of zero becomes text and is not marked.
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

// Redraws the whole variant grid from the model. Columns come in three blocks: the fixed ones, one
// per price category, one per cost-price type. VariantCellEdited relies on the same order to find
// out what a column holds.
void TNyProduktVareForm::ShowVariants()
{
    FFilling = true;
    const int typeColumns = int(model->CostTypes.size());
    const int columns = kFixedColumns + int(model->Categories.size()) + typeColumns;
    // The headers of the last two blocks are written only when the number of columns changes, so
    // ordinary redraws leave them alone.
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
        // Rows the model would not save are drawn in grey.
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
            // An existing combo box is refilled, not replaced. This matters because its own
            // handler calls ShowVariants, so replacing it here would delete the widget whose
            // signal is still being handled.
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
            // Clearing and refilling moves the current index and emits the change signal; FFilling
            // keeps the handler from storing the passing blank in the model.
            combo->clear();
            combo->addItem(QString());
            combo->addItems(list);
            const QString current = r.Values.value(field).toString();
            // A value outside the attribute group's list is added at the end. If the row holds
            // "Blå" and the list has only "Rød", setCurrentText would otherwise find no match and
            // the cell would look blank although the model has a colour.
            if (combo->findText(current) < 0 && !current.isEmpty())
                combo->addItem(current);
            combo->setCurrentText(current);
        }
        // Must step through categories and then types just as the headers do. The type columns are
        // read-only, since their costs are calculated by the model.
        int c = kFixedColumns;
        for (const TPriceCategory& cat : model->Categories)
            SetCell(grVare, row, c++, MoneyText(r.CategoryPrices.value(cat.Pi_Navn)));
        for (const TKostprisType& t : model->CostTypes)
            SetCell(grVare, row, c++, MoneyText(r.TypeCosts.value(t.Vakt_Id)), false);
    }
    // Cleared before the descriptions are shown, because that method returns at once while the
    // flag is set.
    FFilling = false;
    ShowVariantDescriptions();
}

void TNyProduktVareForm::ShowVariantDescriptions()
{
    if (FFilling || model->Variants.isEmpty())
        return;
    FFilling = true;
    // currentRow() is -1 when no cell is current; the first variant's descriptions are then shown.
    const QList<TDescriptionRow*> rows = model->DescriptionsOf(std::max(0, grVare->currentRow()));
    grVarebeskrivelse->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList cells{rows[row]->Bk_Id.toString(), rows[row]->Gruppe, rows[row]->B_Navn, rows[row]->Info};
        for (int c = 0; c < 4; ++c)
            grVarebeskrivelse->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    FFilling = false;
}

// Takes one edited cell into the model and redraws the grid, so that amounts derived from it
// follow. An exception leaves the model's row as it was.
void TNyProduktVareForm::VariantCellEdited(int row, int column)
{
    if (FFilling)
        return;
    const QString text = grVare->item(row, column)->text();
    // With two categories, column kFixedColumns + 1 gives c = 1 and sets the price of the second
    // category, while kFixedColumns + 2 is the first cost-price type. A type column stores
    // nothing, and the redraw puts the model's value back. Category prices are written directly to
    // the row, not through SetVariant.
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
    // Fields outside kText must be numeric. Money fields keep the TCurrency, whereas the other
    // numeric ones are stored as plain decimal text. A blank cell skips this and stays null.
    if (!kText.contains(field) && !value.isNull()) {
        value = TypedMoney(text);
        if (value.isNull())
            throw Exception(QStringLiteral("\"%1\" er ikke en gyldig verdi").arg(text.trimmed()));
        if (!kMoneyFields.contains(field))
            value = value.value<TCurrency>().ToPlainString();
    }
    if (field == S("Va_Enhet") && !value.isNull() && !kUnits.contains(text.trimmed(), Qt::CaseInsensitive))
        throw Exception(QStringLiteral("Enhet må være en av %1").arg(kUnits.join(QStringLiteral(", "))));
    // Article numbers are held without the hyphens they may be shown or typed with: "1234-567" is
    // stored as "1234567". A cleared cell becomes an empty string here, not null.
    if (field == S("Va_Id"))
        value = text.trimmed().remove(QLatin1Char('-'));
    model->SetVariant(row, field, value);
    ShowVariants();
}

// Typed texts are applied first, so that the page being entered works with current product values.
// Frames are built on the first visit; until then their pointers stay null, which CollectSideData
// takes to mean that nothing was entered.
void TNyProduktVareForm::PageChanged()
{
    if (FFilling)
        return;
    ApplyTyped();
    QWidget* page = pcMain->currentWidget();
    actiSaveData->setVisible(page != tsProduct);
    // The attribute group supplies the colours and sizes the variants choose from, so no other
    // page may be entered without one.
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
        // The "opened" property makes Execute run on the first visit only, with the product group
        // and country as they are then. Later visits pass on just the country, which may have been
        // changed on the product page meanwhile.
        if (!fraTolltariffNummer1->property("opened").toBool()) {
            fraTolltariffNummer1->Execute(QString(), model->Product("P_Vg_Id").toString(), model->Product("P_La_Id").toString(), false);
            fraTolltariffNummer1->setProperty("opened", true);
        }
        fraTolltariffNummer1->SetOriginatingCountry(model->Product("P_La_Id").toString());
    } else if (page == tsPrices && fraTolltariffNummer1) {
        // The duty of the home country and of the Swedish cost-price types from the catalogue.
        for (const TChosenNumber& n : fraTolltariffNummer1->model->Chosen) {
            // An entry without a rate is skipped and leaves the duty already entered untouched. If
            // several entries share a country, the last one decides.
            const TOptMoney sats = MoneyOf(n.Sats);
            if (!sats)
                continue;
            if (n.La_Id.compare(QStringLiteral("NO"), Qt::CaseInsensitive) == 0) {
                model->SetProduct(S("P_Toll"), QVariant::fromValue(*sats));
                // Set by hand because ShowProduct does not refresh this editor. setText does not
                // mark it as typed, so the value is not applied a second time.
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

// Replaces the model's lists as a whole, so a save tried again after a failed check does not add
// the same choices twice.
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
        // Catalogue entries are identified by Ttk_Id and leave the number empty; rows from the
        // grid below carry the typed number, a Ttk_Id of 0 and no rate.
        for (const TChosenNumber& n : fraTolltariffNummer1->model->Chosen)
            model->Tariffs.append({QString(), n.La_Id, n.Ttk_Id, MoneyOf(n.Sats)});
    } else if (grTolltariff) {
        for (int i = 0; i < grTolltariff->rowCount(); ++i) {
            // item() returns null for a cell that was never filled, hence the tests. A row with
            // number "12345678" and a blank country gets the product's P_La_Id; a row without a
            // number is skipped even if it has a country.
            const QString nr = grTolltariff->item(i, 0) ? grTolltariff->item(i, 0)->text().trimmed() : QString();
            const QString la = grTolltariff->item(i, 1) ? grTolltariff->item(i, 1)->text().trimmed().toUpper() : QString();
            if (!nr.isEmpty())
                model->Tariffs.append({nr, la.isEmpty() ? model->Product("P_La_Id").toString() : la, 0, std::nullopt});
        }
    }
}

// Either returns true or throws; it does not return false. Typed texts and side data must be in
// the model before Check, which sees nothing of the widgets. The first fault decides page and
// focus, while the exception lists the messages of all faults.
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
    // With the flag set, PageChanged returns at once, so jumping to the fault does not run the
    // page's entry steps, which could recalculate values or throw an error of their own.
    FFilling = true;
    pcMain->setCurrentWidget(page);
    FFilling = false;
    // For a fault with a row, Control names a variant field, and an unknown one falls back to the
    // first column. Otherwise it is a widget's object name; the test for an empty name is needed
    // because findChild matches any child widget when the name is empty.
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
    // One refusal ends the save with the window still open and nothing written.
    for (const QString& question : model->DutyQuestions())
        if (!Confirm(question, TModalResult::mrNo))
            return;
    // If this throws, the lines below are skipped: no modal result is set, and the user can
    // correct the entries and try again.
    const QStringList made = model->Save();
    // Takes the number of the first savable row that has one, and falls back to the first article
    // returned by Save when no such row does.
    FFirstVa_Id.clear();
    for (int row = 0; row < model->Variants.size() && FFirstVa_Id.isEmpty(); ++row)
        if (model->Savable(row))
            FFirstVa_Id = model->Variants[row].Value("Va_Id").toString().trimmed();
    if (FFirstVa_Id.isEmpty() && !made.isEmpty())
        FFirstVa_Id = made.first();
    ShowInformation(QStringLiteral("Produktet er opprettet"));
    SetModalResult(TModalResult::mrOk);
}

// Execute calls Release once more after mrCancel, as after any result but mrOk, so Release must
// tolerate being called twice.
void TNyProduktVareForm::CancelForm()
{
    if (!Confirm(QStringLiteral("Vil du avbryte produkt registreringen?")))
        return;
    model->Release();
    SetModalResult(TModalResult::mrCancel);
}
