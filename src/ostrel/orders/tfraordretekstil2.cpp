/*
 * Edits an order's textile lines as a matrix, with a row for each product and colour and a block
 * of value columns for each size. FMatrise holds the data and the table is only a picture of it:
 * Rebuild draws every row anew and fills FRadAv, which tells what each table row stands for. Edits
 * in the table reach FMatrise through CellChanged, and number edits in the side panel take the
 * same path by writing to the table's cell. bLoading marks the program's own writes so that they
 * are not taken for typing. LoadOrder comes first, and nothing is stored before Save.
 */
#include "tfraordretekstil2.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/statements.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"
#include "core/ui/searchenginesaveresult.h"

#include <QAction>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTableWidget>

namespace ostrel::orders {

namespace {

constexpr int kFaste = 4; // Produktnr, Produktnavn, Fritekst, Farge
const QColor kHode(0xFE, 0xD5, 0x47);
const QColor kLesbar(0xE8, 0xE8, 0xE8);
// Both lists are indexed by TKind, so their order must follow the enum; the titles also form the
// object names of the actVis actions.
const char* const kTitler[TfraOrdreTekstil2::KindCount] = {"Bestilt", "Levert", "Beholdning", "Rabatt", "Pris", "Valutapris"};
const char* const kVis[TfraOrdreTekstil2::KindCount] = {"Vis bestilt", "Vis levert", "Vis beholdning",
                                                        "Vis rabatt", "Vis pris", "Vis valutapris"};

const TStatement kAutoLevert{{.Name = "TfraOrdreTekstil2.AutoLevert",
                              .SQL = "select coalesce(max(In_AutoOl_Levert), 0) from Innstillinger"}};
const TStatement kStandardVariant{{.Name = "TfraOrdreTekstil2.StandardVariant",
                                   .SQL = "select P_Default_Va_Id from Produkt where P_Id = :P",
                                   .Params = {{"P", TParamType::Text}}}};

// A zero quantity or discount shows as blank, which keeps the matrix readable when most sizes are
// not ordered.
QString Antall(TCurrency c) { return c == TCurrency() ? QString() : FormatFloat(QStringLiteral("0.##"), c); }
QString Belop(TCurrency c) { return FormatFloat(QStringLiteral("0.00"), c); }

// The text of a value both in the grid and in the panel. Stock shows its zero, unlike the ordered
// and delivered quantities, and a currency price that is not set is blank while one of zero shows
// as 0.00. DetailChanged compares against this text, so both places must format through here.
QString Tekst(const TMatriseCelle& c, int kind)
{
    switch (kind) {
    case TfraOrdreTekstil2::Bestilt: return Antall(c.Ol_Bestilt);
    case TfraOrdreTekstil2::Levert: return Antall(c.Ol_Levert);
    case TfraOrdreTekstil2::Beholdning: return FormatFloat(QStringLiteral("0.##"), c.Bh_Antall);
    case TfraOrdreTekstil2::Rabatt: return Antall(c.Ol_Rabatt);
    case TfraOrdreTekstil2::Pris: return Belop(c.Ol_Pris);
    case TfraOrdreTekstil2::ValutaPris: return c.Ol_ValutaPris ? Belop(*c.Ol_ValutaPris) : QString();
    }
    return {};
}

// The unformatted counterpart of Tekst, for the export: zeros stay numbers here, and only a
// currency price that is not set gives an empty value.
QVariant Verdi(const TMatriseCelle& c, int kind)
{
    switch (kind) {
    case TfraOrdreTekstil2::Bestilt: return QVariant::fromValue(c.Ol_Bestilt);
    case TfraOrdreTekstil2::Levert: return QVariant::fromValue(c.Ol_Levert);
    case TfraOrdreTekstil2::Beholdning: return QVariant::fromValue(c.Bh_Antall);
    case TfraOrdreTekstil2::Rabatt: return QVariant::fromValue(c.Ol_Rabatt);
    case TfraOrdreTekstil2::Pris: return QVariant::fromValue(c.Ol_Pris);
    case TfraOrdreTekstil2::ValutaPris: return c.Ol_ValutaPris ? QVariant::fromValue(*c.Ol_ValutaPris) : QVariant();
    }
    return {};
}

// One value of the panel, a caption and its editor in the given row and pair of columns.
QLineEdit* detail(QWidget* owner, QGridLayout* grid, int row, int pair, const char* name, const QString& caption)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(QString::fromLatin1(name));
    auto* label = new QLabel(caption, owner);
    label->setBuddy(e);
    grid->addWidget(label, row, 2 * pair);
    grid->addWidget(e, row, 2 * pair + 1);
    return e;
}

} // namespace

// The fixed columns come first, then one block of KindCount columns for each size. With six kinds,
// position 2 starts at 4 + 2 * 6 = 16; the way back is (16 - 4) / 6 = 2 for the position and (16 -
// 4) % 6 = 0 for the kind. CellAt, CellChanged and ExportTable do this division themselves and
// must follow a change here.
int TfraOrdreTekstil2::Column(int position, TKind kind) { return kFaste + position * KindCount + kind; }

// Gives -1 until Rebuild has run for the first time, since the row map is empty until then.
int TfraOrdreTekstil2::NewRow() const { return int(FRadAv.indexOf(-2)); }

TfraOrdreTekstil2::TfraOrdreTekstil2(QWidget* parent, const QString& connection) : TfraGeneric(parent), FMatrise(connection)
{
    setObjectName(QStringLiteral("FrameOrdreTekstil2"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    viewData = new QTableWidget(this);
    viewData->setObjectName(QStringLiteral("viewData"));
    viewData->setColumnCount(kFaste + kMatriseStorrelser * KindCount);
    QStringList titler{QStringLiteral("Produktnr"), QStringLiteral("Produktnavn"), QStringLiteral("Fritekst"), QStringLiteral("Farge")};
    for (int n = 0; n < kMatriseStorrelser; ++n)
        for (int k = 0; k < KindCount; ++k)
            titler << QString::fromUtf8(kTitler[k]);
    viewData->setHorizontalHeaderLabels(titler);
    viewData->verticalHeader()->hide();
    layout->addWidget(viewData, 1);

    // The grid's menu: which values show, the variant's article window, the export.
    viewData->setContextMenuPolicy(Qt::ActionsContextMenu);
    actAapneVariant = new QAction(QStringLiteral("Åpne variant (vare)"), this);
    actAapneVariant->setObjectName(QStringLiteral("actAapneVariant"));
    viewData->addAction(actAapneVariant);
    for (int k = 0; k < KindCount; ++k) {
        actVis[k] = new QAction(QString::fromUtf8(kVis[k]), this);
        actVis[k]->setObjectName(QStringLiteral("actVis%1").arg(QString::fromUtf8(kTitler[k])));
        actVis[k]->setCheckable(true);
        actVis[k]->setChecked(k == Bestilt);
        viewData->addAction(actVis[k]);
        // Connected after setChecked above, so the initial state does not run this handler, which
        // reads actions of later kinds that do not exist yet. The loop below therefore hides the
        // columns directly.
        connect(actVis[k], &QAction::toggled, this, [this, k](bool on) {
            for (int n = 0; n < kMatriseStorrelser; ++n)
                viewData->setColumnHidden(Column(n, TKind(k)), !on);
            // Opening a variant is offered only while at least one of the ordered, delivered and
            // stock columns is shown.
            actAapneVariant->setEnabled(actVis[Bestilt]->isChecked() || actVis[Levert]->isChecked() || actVis[Beholdning]->isChecked());
        });
        for (int n = 0; n < kMatriseStorrelser; ++n)
            viewData->setColumnHidden(Column(n, TKind(k)), k != Bestilt);
    }
    actEksport = new QAction(QStringLiteral("Lagre/vise resultat i f.eks. Excel..."), this);
    actEksport->setObjectName(QStringLiteral("actEksport"));
    viewData->addAction(actEksport);
    connect(actAapneVariant, &QAction::triggered, this, ostrel::ui::Guarded([this] { OpenVariant(); }));
    connect(actEksport, &QAction::triggered, this, ostrel::ui::Guarded([this] {
                TfrmSearchEngineSaveResult dialog(this);
                dialog.Execute([this](bool withTotals) { return ExportTable(withTotals); });
            }));

    cxGroupBox1 = new QGroupBox(QStringLiteral("Verdier for valgt celle:"), this);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    // Two values a row: the panel is no taller than the line grid whose place the matrix takes,
    // and the order window keeps its totals and stock panel in sight.
    auto* grid = new QGridLayout(cxGroupBox1);
    ceBestilt = detail(cxGroupBox1, grid, 0, 0, "ceBestilt", QStringLiteral("Bestilt antall"));
    ceLevert = detail(cxGroupBox1, grid, 0, 1, "ceLevert", QStringLiteral("Levert antall"));
    cePris = detail(cxGroupBox1, grid, 1, 0, "cePris", QStringLiteral("Pris"));
    ceRabatt = detail(cxGroupBox1, grid, 1, 1, "ceRabatt", QStringLiteral("Rabatt %"));
    ceValutaPris = detail(cxGroupBox1, grid, 2, 0, "ceValutaPris", QStringLiteral("Valutapris"));
    ceOl_Navn = detail(cxGroupBox1, grid, 2, 1, "ceOl_Navn", QStringLiteral("Variant tekst"));
    ceOl_Navn->setMaxLength(100);
    cxGroupBox1->setMaximumWidth(440);
    layout->addWidget(cxGroupBox1);
    // editingFinished comes on Enter and again when the focus leaves, also without a change;
    // DetailChanged filters out the repeats.
    for (QLineEdit* e : {ceBestilt, ceLevert, cePris, ceRabatt, ceValutaPris, ceOl_Navn})
        connect(e, &QLineEdit::editingFinished, this, ostrel::ui::Guarded([this, e] { DetailChanged(e); }));

    // itemChanged also fires for items the program sets, so code that writes to the table must
    // hold bLoading unless the write is meant to count as an edit.
    connect(viewData, &QTableWidget::itemChanged, this, ostrel::ui::Guarded([this](QTableWidgetItem* item) { CellChanged(item); }));
    connect(viewData, &QTableWidget::currentCellChanged, this,
            ostrel::ui::Guarded([this](int row, int column, int, int) { CurrentCellChanged(row, column); }));
}

void TfraOrdreTekstil2::LoadOrder(int orId)
{
    // Read at each load, so a changed setting takes effect with the next order. The coalesce gives
    // 0, meaning off, when the settings table has no row.
    FAutoLevert = kAutoLevert.Value().toInt() != 0;
    FMatrise.LoadOrder(orId);
    Rebuild();
}

// Finds the matrix cell behind a table cell. It gives null for group, new and sum rows, for the
// fixed columns, for a row or column of -1, and for a size in which the product has no variant, so
// a non-null result always has a Va_Id. The pointer leads into FMatrise.Rader: do not keep it past
// a call that adds, removes or reloads rows.
TMatriseCelle* TfraOrdreTekstil2::CellAt(int row, int column)
{
    const int rad = FRadAv.value(row, -1);
    if (rad < 0 || column < kFaste)
        return nullptr;
    TMatriseCelle& c = FMatrise.Rader[rad].Celler[std::size_t((column - kFaste) / KindCount)];
    return c.Va_Id.trimmed().isEmpty() ? nullptr : &c;
}

const TMatriseCelle* TfraOrdreTekstil2::CellAt(int row, int column) const
{
    return const_cast<TfraOrdreTekstil2*>(this)->CellAt(row, column);
}

QString TfraOrdreTekstil2::CurrentVa_Id() const
{
    const TMatriseCelle* c = CellAt(viewData->currentRow(), viewData->currentColumn());
    return c ? c->Va_Id.trimmed() : QString();
}

// Draws the whole table from FMatrise: for each group a header row and its products, then the new
// row and the sums. FRadAv gets one entry for each table row in the same order: an index into
// Rader for a product, -1 for a group header, -2 for the new row and -3 for the sums. Every table
// item is replaced, so item pointers from before the call are dead.
void TfraOrdreTekstil2::Rebuild()
{
    bLoading = true;
    const int currentRow = viewData->currentRow(), currentColumn = viewData->currentColumn();
    viewData->clearContents();
    // Cleared before the row count changes: should the current cell move meanwhile, CellAt finds
    // no row and gives null instead of using an outdated index.
    FRadAv.clear();
    // Groups keep the order in which they first appear in the matrix, and their products are
    // gathered under them even when they are not adjacent there.
    QList<int> grupper;
    for (const TMatriseRad& r : FMatrise.Rader)
        if (!grupper.contains(r.Agr_Id))
            grupper << r.Agr_Id;
    // Editing is granted cell by cell, and only while the frame allows it; the flags are fixed
    // when the item is made.
    const auto sett = [this](int rad, int kol, const QString& tekst, bool redigerbar, const QColor& farge = {}) {
        auto* item = new QTableWidgetItem(tekst);
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (redigerbar && FEnableEdit)
            f |= Qt::ItemIsEditable;
        item->setFlags(f);
        if (farge.isValid())
            item->setBackground(farge);
        if (kol >= kFaste)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        viewData->setItem(rad, kol, item);
        return item;
    };
    // Three products in groups A, A and B give 2 + (1 + 2) + (1 + 1) = 7 rows, with FRadAv as -1,
    // 0, 1, -1, 2, -2, -3. An empty matrix still has the last two rows. The count must match the
    // rows drawn below, as ShowSums takes the last row for the footer.
    int antall = 2; // the new row and the sums
    for (int g : grupper)
        antall += 1 + int(std::count_if(FMatrise.Rader.begin(), FMatrise.Rader.end(), [g](const TMatriseRad& r) { return r.Agr_Id == g; }));
    viewData->setRowCount(antall);
    QFont fet;
    fet.setBold(true);
    int rad = 0;
    for (int g : grupper) {
        // The group's row shows its sizes in the ordered, delivered and stock columns, bold on the header colour.
        std::array<QString, kMatriseStorrelser> storrelser;
        // A product may lack some sizes, so the captions are collected from all rows of the group;
        // where two rows differ, the later one wins.
        for (const TMatriseRad& r : FMatrise.Rader)
            if (r.Agr_Id == g)
                for (int n = 0; n < kMatriseStorrelser; ++n)
                    if (!r.Celler[std::size_t(n)].Size_Caption.isEmpty())
                        storrelser[std::size_t(n)] = r.Celler[std::size_t(n)].Size_Caption;
        sett(rad, 0, QStringLiteral("*"), false, kHode);
        for (int k = 1; k < kFaste; ++k)
            sett(rad, k, QString(), false, kHode);
        // The test on Beholdning relies on the ordered, delivered and stock kinds being the first
        // three of the enum.
        for (int n = 0; n < kMatriseStorrelser; ++n)
            for (int k = 0; k < KindCount; ++k)
                sett(rad, Column(n, TKind(k)), k <= Beholdning ? storrelser[std::size_t(n)] : QString(), false, kHode)->setFont(fet);
        FRadAv << -1;
        ++rad;
        for (int i = 0; i < FMatrise.Rader.size(); ++i) {
            const TMatriseRad& r = FMatrise.Rader[i];
            if (r.Agr_Id != g)
                continue;
            sett(rad, 0, r.P_Id, false);
            sett(rad, 1, r.P_Navn, false);
            sett(rad, 2, r.Opi_Tekst, true);
            sett(rad, 3, r.Avs_Av_Navn, false);
            for (int n = 0; n < kMatriseStorrelser; ++n) {
                const TMatriseCelle& c = r.Celler[std::size_t(n)];
                // A size without a variant has nothing to write to, so its cells are blank, grey
                // and locked. Stock is locked in every row, since it is only shown here.
                const bool har = !c.Va_Id.trimmed().isEmpty();
                for (int k = 0; k < KindCount; ++k)
                    sett(rad, Column(n, TKind(k)), har ? Tekst(c, k) : QString(), har && k != Beholdning,
                         har && k != Beholdning ? QColor() : kLesbar);
            }
            FRadAv << i;
            ++rad;
        }
    }
    // Only the first cell of the new row can be edited; a product number typed there makes
    // CellChanged add the product.
    sett(rad, 0, QString(), true);
    for (int k = 1; k < viewData->columnCount(); ++k)
        sett(rad, k, QString(), false, kLesbar);
    FRadAv << -2;
    ++rad;
    for (int k = 0; k < viewData->columnCount(); ++k)
        sett(rad, k, k == 0 ? QStringLiteral("Sum") : QString(), false, kLesbar)->setFont(fet);
    FRadAv << -3;
    bLoading = false;
    ShowSums();
    // The cell is restored by its row number, not by its product, so after an added or removed row
    // another product may be the current one.
    if (currentRow >= 0 && currentRow < viewData->rowCount())
        viewData->setCurrentCell(currentRow, std::max(0, currentColumn));
}

// The footer: the ordered quantities and the stock of each size summed over the product rows.
void TfraOrdreTekstil2::ShowSums()
{
    const int rad = viewData->rowCount() - 1;
    if (rad < 0)
        return;
    // Restores the flag as it was found, so a call made while loading does not end the loading
    // early.
    const bool loading = bLoading;
    bLoading = true;
    for (int n = 0; n < kMatriseStorrelser; ++n)
        for (TKind k : {Bestilt, Beholdning}) {
            // Sums go by size position across all groups. A position where no product has a
            // variant stays blank, while one with variants shows its sum even when that is 0.
            TCurrency sum;
            bool any = false;
            for (const TMatriseRad& r : FMatrise.Rader)
                if (!r.Celler[std::size_t(n)].Va_Id.trimmed().isEmpty()) {
                    sum += k == Bestilt ? r.Celler[std::size_t(n)].Ol_Bestilt : r.Celler[std::size_t(n)].Bh_Antall;
                    any = true;
                }
            if (QTableWidgetItem* item = viewData->item(rad, Column(n, k)))
                item->setText(any ? FormatFloat(QStringLiteral("0.##"), sum) : QString());
        }
    bLoading = loading;
}

// Parses the text and stores it in the cell. Ordinary and non-breaking spaces are dropped, so "1
// 250" is read as 1250, and empty text counts as zero. Invalid text throws before anything is
// changed, which lets CellChanged restore the old text from the cell.
void TfraOrdreTekstil2::SetValue(TMatriseCelle& c, TKind kind, const QString& text)
{
    const QString t = QString(text).trimmed().remove(QChar(0xa0)).remove(QLatin1Char(' '));
    TCurrency value;
    if (!t.isEmpty() && !TCurrency::TryParse(t, value))
        throw Exception(QStringLiteral("«%1» er ikke et gyldig tall").arg(text.trimmed()));
    switch (kind) {
    case Bestilt:
        c.Ol_Bestilt = value;
        // The installation delivers what is ordered as it is typed.
        if (FAutoLevert)
            c.Ol_Levert = value;
        // Only a warning: the quantity is already stored and stays. Ordering 5 with 3 in stock
        // warns, ordering exactly 3 does not.
        if (fWarningOnInsufficentStock && c.Bh_Antall < value)
            ShowWarning(QStringLiteral("Varens beholdning er %1").arg(FormatFloat(QStringLiteral("0.00"), c.Bh_Antall)));
        break;
    case Levert: c.Ol_Levert = value; break;
    case Rabatt: c.Ol_Rabatt = value; break;
    case Pris: c.Ol_Pris = value; break;
    // The one value that can be unset: clearing it removes the currency price instead of making it
    // zero.
    case ValutaPris: c.Ol_ValutaPris = t.isEmpty() ? std::nullopt : std::optional<TCurrency>(value); break;
    // Stock is never written, and leaving here skips the Modified marks.
    case Beholdning:
    case KindCount: return;
    }
    c.Modified = true;
    FMatrise.Modified = true;
}

// Takes a typed change from the table into FMatrise by one of three ways: a product number in the
// new row, the free text of a product row, or a value of a size. OnChange is called only when one
// of them has gone through; failures leave by exception before it.
void TfraOrdreTekstil2::CellChanged(QTableWidgetItem* item)
{
    if (bLoading || !FEnableEdit)
        return;
    const int rad = FRadAv.value(item->row(), -1);
    const int kol = item->column();
    if (rad == -2 && kol == 0) {
        // Copied out because Rebuild deletes the item; nothing below may read the item once
        // Rebuild has run.
        const QString pId = item->text().trimmed();
        if (pId.isEmpty())
            return;
        // The customer's article range, as line entry keeps it.
        if (!FMatrise.ProductInCustomersRange(pId) &&
            !Confirm(QStringLiteral("Kunden har ikke adgang til å kjøpe alle varianter av dette produktet: %1.\r\n"
                                    "Vil du likevel legge til produktet?")
                         .arg(pId))) {
            Rebuild();
            throw Exception(QStringLiteral("Handlingen er avbrutt."));
        }
        // On failure the table is redrawn first, which empties the new row again, and the
        // exception then goes on to the guarded connection.
        try {
            FMatrise.AddProduct(pId);
        } catch (...) {
            Rebuild();
            throw;
        }
        Rebuild();
    } else if (rad >= 0 && kol == 2) {
        // Stored with at most 50 characters; the rest of a longer text is dropped.
        FMatrise.Rader[rad].Opi_Tekst = item->text().left(50);
        FMatrise.Modified = true;
    } else if (TMatriseCelle* c = CellAt(item->row(), kol)) {
        const TKind kind = TKind((kol - kFaste) % KindCount);
        try {
            SetValue(*c, kind, item->text());
        } catch (...) {
            // Puts the stored value back in place of the rejected text. Without the flag this
            // write would itself come in as an edit.
            bLoading = true;
            item->setText(Tekst(*c, kind));
            bLoading = false;
            throw;
        }
        // What the value changed besides (delivered with ordered) and the sums follow.
        bLoading = true;
        // All kinds of the size are rewritten, the edited one too, so the typed text also takes
        // its standard form: a typed 0 becomes blank in the ordered column.
        const int position = (kol - kFaste) / KindCount;
        for (int k = 0; k < KindCount; ++k)
            if (QTableWidgetItem* other = viewData->item(item->row(), Column(position, TKind(k))))
                other->setText(Tekst(*c, k));
        bLoading = false;
        ShowSums();
        ShowCell(item->row(), position);
    } else {
        return;
    }
    if (OnChange)
        OnChange();
}

void TfraOrdreTekstil2::CurrentCellChanged(int row, int column)
{
    const TMatriseCelle* c = CellAt(row, column);
    ShowCell(row, c ? (column - kFaste) / KindCount : -1);
    // Listeners are told of every move; an empty id means that the current cell has no variant.
    if (OnVa_IdChange)
        OnVa_IdChange(c ? c->Va_Id.trimmed() : QString());
}

// The details panel shows the values of the focused size, and edits them.
void TfraOrdreTekstil2::ShowCell(int row, int position)
{
    // Any column of the block leads to the same matrix cell; Bestilt merely stands for the
    // position.
    const TMatriseCelle* c = position >= 0 ? CellAt(row, Column(position, Bestilt)) : nullptr;
    // Remembered so that DetailChanged knows which cell the panel edits while the focus is in the
    // panel; -1 means none, and the editors are then empty and disabled.
    FDetailRow = c ? row : -1;
    FDetailPosition = c ? position : -1;
    const QSignalBlocker b1(ceBestilt), b2(ceLevert), b3(cePris), b4(ceRabatt), b5(ceValutaPris), b6(ceOl_Navn);
    ceBestilt->setText(c ? Tekst(*c, Bestilt) : QString());
    ceLevert->setText(c ? Tekst(*c, Levert) : QString());
    cePris->setText(c ? Tekst(*c, Pris) : QString());
    ceRabatt->setText(c ? Tekst(*c, Rabatt) : QString());
    ceValutaPris->setText(c ? Tekst(*c, ValutaPris) : QString());
    ceOl_Navn->setText(c ? c->Ol_Navn : QString());
    for (QLineEdit* e : {ceBestilt, ceLevert, cePris, ceRabatt, ceValutaPris, ceOl_Navn})
        e->setEnabled(c && FEnableEdit);
}

void TfraOrdreTekstil2::DetailChanged(QLineEdit* editor)
{
    if (FDetailRow < 0 || !FEnableEdit)
        return;
    TMatriseCelle* c = CellAt(FDetailRow, Column(FDetailPosition, Bestilt));
    if (!c)
        return;
    // The variant text has no column in the table, so it is written straight to the cell and has
    // to set both Modified marks and call OnChange itself.
    if (editor == ceOl_Navn) {
        if (c->Ol_Navn == editor->text())
            return;
        c->Ol_Navn = editor->text();
        c->Modified = true;
        FMatrise.Modified = true;
        if (OnChange)
            OnChange();
        return;
    }
    const TKind kind = editor == ceBestilt ? Bestilt : editor == ceLevert ? Levert : editor == cePris ? Pris
                       : editor == ceRabatt ? Rabatt : ValutaPris;
    // Leaving a field unchanged must not count as an edit, or merely tabbing through the panel
    // would mark the order as modified and repeat the stock warning.
    if (editor->text() == Tekst(*c, kind))
        return;
    // Through the grid's cell, so that the grid's rules run once.
    if (QTableWidgetItem* item = viewData->item(FDetailRow, Column(FDetailPosition, kind)))
        item->setText(editor->text());
}

void TfraOrdreTekstil2::OpenVariant()
{
    const int rad = FRadAv.value(viewData->currentRow(), -1);
    if (rad < 0)
        return;
    // In a fixed column, or at a size without a variant, the product's default variant is opened
    // instead; if it has none either, nothing happens.
    QString vaId = CurrentVa_Id();
    if (vaId.isEmpty())
        vaId = kStandardVariant.Value({{QStringLiteral("P"), FMatrise.Rader[rad].P_Id}}).toString().trimmed();
    if (vaId.isEmpty())
        return;
    if (!TApplicationContext::Instance().MDILocate(QStringLiteral("TVareForm"), vaId))
        throw Exception(QStringLiteral("Klarte ikke å opprette et vindu for å vise posten"));
}

// Builds the export from what the table shows, in the same row and column order. Hidden kinds are
// left out, and so are size positions that have no caption in any row: with three sizes in use and
// two kinds shown, that is 4 + 3 * 2 = 10 columns.
ostrel::exporting::TExportTable TfraOrdreTekstil2::ExportTable(bool withTotals) const
{
    ostrel::exporting::TExportTable table;
    table.Title = QStringLiteral("Ordrematrise");
    // The shown columns of the sizes some group uses.
    QSet<int> used;
    for (const TMatriseRad& r : FMatrise.Rader)
        for (int n = 0; n < kMatriseStorrelser; ++n)
            if (!r.Celler[std::size_t(n)].Size_Caption.isEmpty())
                used.insert(n);
    QList<int> columns;
    for (int k = 0; k < viewData->columnCount(); ++k)
        if (!viewData->isColumnHidden(k) && (k < kFaste || used.contains((k - kFaste) / KindCount))) {
            columns << k;
            table.Columns.append({.Caption = viewData->horizontalHeaderItem(k)->text()});
        }
    for (int r = 0; r < viewData->rowCount(); ++r) {
        const int rad = FRadAv.value(r, -1);
        // The new row is only for entry and the sums go to Totals below, while the group headers
        // stay as rows since they carry the size names.
        if (rad == -2 || rad == -3)
            continue;
        QVector<QVariant> row;
        for (int k : columns) {
            const TMatriseCelle* c = CellAt(r, k);
            // Variant cells export their values rather than their texts, so a quantity shown as
            // blank is exported as zero; all other cells export their text.
            row << (c ? Verdi(*c, (k - kFaste) % KindCount) : QVariant(viewData->item(r, k) ? viewData->item(r, k)->text() : QString()));
        }
        table.Rows.push_back(row);
    }
    if (withTotals) {
        const int sums = viewData->rowCount() - 1;
        for (int k : columns)
            table.Totals << (viewData->item(sums, k) ? QVariant(viewData->item(sums, k)->text()) : QVariant());
    }
    return table;
}

void TfraOrdreTekstil2::DeleteCurrentRow()
{
    const int rad = FRadAv.value(viewData->currentRow(), -1);
    // The row is tested first, so the question is not asked on a group header, the new row or the
    // sums.
    if (rad < 0 || !Confirm(QStringLiteral("Vil du slette den valgte linjen (slettar alle varianter )?")))
        return;
    FMatrise.RemoveRow(rad);
    Rebuild();
    if (OnChange)
        OnChange();
}

// An unset OnBeforeSave allows the save; one that returns false stops it with nothing written, and
// the caller gets false. The redraw uses FMatrise as it stands after saving and does not go
// through LoadOrder.
bool TfraOrdreTekstil2::Save(bool reloadAfterSave)
{
    if (OnBeforeSave && !OnBeforeSave())
        return false;
    FMatrise.Save();
    if (reloadAfterSave)
        Rebuild();
    return true;
}

void TfraOrdreTekstil2::SetEnableEdit(bool enable)
{
    FEnableEdit = enable;
    // The edit flags sit on the individual items, so a change of mode takes effect only by drawing
    // them again.
    Rebuild();
}

} // namespace ostrel::orders
