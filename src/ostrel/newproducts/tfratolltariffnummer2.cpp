/*
 * Shows an article's customs tariff choice as three views over one TTolltariffModel: a catalogue
 * tree, a grid of chosen numbers and a grid of rates for the focused tree row. Execute hands
 * article, group and origin to the model, loads it and fills the views; later actions change the
 * model first and redraw from it. Tree items carry their index in model->Catalogue and grid rows
 * match model->Chosen by position, so the views must be refilled when either list changes.
 * FLoading silences the show-all and focus handlers while the code itself sets those widgets.
 */
#include "tfratolltariffnummer2.h"

#include "ttolltariffmodel.h"

#include "core/dialogs.h"
#include "core/ui/eventguard.h"
#include "core/valuetext.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ostrel::newproducts;
using ostrel::ui::Guarded;

namespace {

QTableWidget* Table(QWidget* parent, const char* name, const QStringList& captions)
{
    auto* t = new QTableWidget(0, int(captions.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(captions);
    t->verticalHeader()->hide();
    // The grids mirror model lists, so typing in a cell is off; with single row selection,
    // currentRow names the one row that remove and confirm work on.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

// A missing rate gives an empty cell, while a rate of "0" is still formatted with two decimals, so
// the user can tell the two apart.
QString Rate(const QString& exact)
{
    return exact.isEmpty() ? QString() : ostrel::FormatFixed(exact, 2);
}

} // namespace

TfraTolltariffNummer2::TfraTolltariffNummer2(QWidget* parent) : QWidget(parent), model(std::make_unique<TTolltariffModel>())
{
    setObjectName(QStringLiteral("fraTolltariffNummer2"));
    auto* lay = new QGridLayout(this);
    chkVisAlle = new QCheckBox(QStringLiteral("Vis alle tolltariffnummer"), this);
    chkVisAlle->setObjectName(QStringLiteral("chkVisAlle"));
    chkUtvidAlle = new QCheckBox(QStringLiteral("Utvid alle kapitler"), this);
    chkUtvidAlle->setObjectName(QStringLiteral("chkUtvidAlle"));
    lblOpprinnelse = new QLabel(QStringLiteral("Opprinnelse: ikke oppgitt"), this);
    lblOpprinnelse->setObjectName(QStringLiteral("lblOpprinnelse"));
    tvTolltariffKatalog = new QTreeWidget(this);
    tvTolltariffKatalog->setObjectName(QStringLiteral("tvTolltariffKatalog"));
    tvTolltariffKatalog->setHeaderLabels({QStringLiteral("Tolltariffnummer"), QStringLiteral("Tollnavn"), QStringLiteral("Tollsats"),
                                          QStringLiteral("Tollland")});
    grdValgteTolltariffnr = Table(this, "grdValgteTolltariffnr", {QStringLiteral("Tolltariffnr."), QStringLiteral("Navn"),
                                                                  QStringLiteral("Land"), QStringLiteral("Sats")});
    grdTollsatser = Table(this, "grdTollsatser", {QStringLiteral("Navn"), QStringLiteral("Kode"), QStringLiteral("Opprinnelse"),
                                                  QStringLiteral("Tollsats"), QStringLiteral("Land")});
    btnLeggTil = new QPushButton(QStringLiteral("<<"), this);
    btnLeggTil->setObjectName(QStringLiteral("btnLeggTil"));
    btnFjern = new QPushButton(QStringLiteral(">>"), this);
    btnFjern->setObjectName(QStringLiteral("btnFjern"));
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnLeggTil);
    buttons->addWidget(btnFjern);
    buttons->addStretch();
    lay->addWidget(new QLabel(QStringLiteral("Valgte tolltariffnummer"), this), 0, 0);
    lay->addWidget(new QLabel(QStringLiteral("Tilgjengelige tolltariffnummer"), this), 0, 2);
    // Spans rows 1 to 3, so the chosen grid is as tall as the options, the tree and the rates
    // stacked in column 2.
    lay->addWidget(grdValgteTolltariffnr, 1, 0, 3, 1);
    lay->addLayout(buttons, 1, 1, 3, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(chkVisAlle);
    options->addWidget(chkUtvidAlle);
    options->addWidget(lblOpprinnelse);
    lay->addLayout(options, 1, 2);
    lay->addWidget(tvTolltariffKatalog, 2, 2);
    lay->addWidget(grdTollsatser, 3, 2);

    connect(btnLeggTil, &QPushButton::clicked, this, Guarded([this] { AddFocused(); }));
    connect(btnFjern, &QPushButton::clicked, this, Guarded([this] { RemoveCurrent(); }));
    connect(chkVisAlle, &QCheckBox::toggled, this, Guarded([this](bool on) {
                // Execute ticks this box after it has loaded the model; without this test that
                // tick would load everything a second time.
                if (FLoading)
                    return;
                // Unticked before the reload because ShowCatalogue reads this box: the catalogue
                // then appears collapsed after a switch by the user.
                chkUtvidAlle->setChecked(false);
                SetShowAll(on);
            }));
    // Has no FLoading test, so it also runs when Execute sets the box. The tree then still holds
    // its earlier items; ShowCatalogue applies the box again to the new ones.
    connect(chkUtvidAlle, &QCheckBox::toggled, this, [this](bool on) { on ? tvTolltariffKatalog->expandAll() : tvTolltariffKatalog->collapseAll(); });
    // Clearing and refilling the tree moves the current item too. Those signals are skipped, and
    // ShowCatalogue calls ShowRates once at its end.
    connect(tvTolltariffKatalog, &QTreeWidget::currentItemChanged, this, Guarded([this] {
                if (!FLoading)
                    ShowRates();
            }));
    connect(grdValgteTolltariffnr, &QTableWidget::currentCellChanged, this, [this] { btnFjern->setEnabled(!model->Chosen.isEmpty()); });
}

// Defined here because the header only forward-declares TTolltariffModel, and the unique_ptr needs
// the complete type to delete it.
TfraTolltariffNummer2::~TfraTolltariffNummer2() = default;

void TfraTolltariffNummer2::Execute(const QString& va_Id, const QString& vg_Id, const QString& origin, bool showAllNumbers)
{
    model->Va_Id = va_Id;
    model->Vg_Id = vg_Id;
    // An empty origin leaves the model's origin and the label as they are; it does not reset them.
    // This comes before Load so that the model has the origin when it loads.
    if (!origin.isEmpty())
        SetOriginatingCountry(origin);
    model->ShowAll = showAllNumbers;
    model->Load();
    // If the limited catalogue has no rows, the full one is loaded instead. With showAllNumbers
    // false and 0 rows, ShowAll becomes true and Load runs again; with showAllNumbers true an
    // empty result stands.
    if (model->Catalogue.isEmpty() && !showAllNumbers) {
        model->ShowAll = true;
        model->Load();
    }
    // The boxes show what was really loaded, which may differ from the argument after the second
    // attempt. They are set as opposites: a limited catalogue is expanded, the full one is left
    // collapsed.
    FLoading = true;
    chkVisAlle->setChecked(model->ShowAll);
    chkUtvidAlle->setChecked(!model->ShowAll);
    FLoading = false;
    ShowCatalogue();
    ShowChosen();
}

void TfraTolltariffNummer2::Save()
{
    // The grid is redrawn afterwards so that it shows Chosen as the save leaves it.
    model->Save();
    ShowChosen();
}

// Asks a static function of the model, so the article loaded in this frame plays no part. A result
// that is not a number becomes 0, which makes a missing rate and a zero rate look the same to the
// caller.
double TfraTolltariffNummer2::GetDutyRate(const QString& la_Id, int ttk_Id, const QString& origin_La_Id) const
{
    return TTolltariffModel::GetDutyRate(la_Id, ttk_Id, origin_La_Id).toDouble();
}

int TfraTolltariffNummer2::SelectedCount() const
{
    return int(model->Chosen.size());
}

bool TfraTolltariffNummer2::ShowAll() const
{
    return model->ShowAll;
}

void TfraTolltariffNummer2::SetShowAll(bool showAll)
{
    model->ShowAll = showAll;
    model->Load();
    ShowCatalogue();
    ShowChosen();
}

// Stores the country and updates the label, but neither loads nor redraws; an empty la_Id shows
// "ikke oppgitt".
void TfraTolltariffNummer2::SetOriginatingCountry(const QString& la_Id)
{
    model->Origin = la_Id;
    lblOpprinnelse->setText(QStringLiteral("Opprinnelse: ") + (la_Id.isEmpty() ? QStringLiteral("ikke oppgitt") : la_Id));
}

void TfraTolltariffNummer2::ShowCatalogue()
{
    FLoading = true;
    tvTolltariffKatalog->clear();
    // Finds a parent item by Ttk_Id, so a parent must come before its children in Catalogue. With
    // rows 10 (parent 0) and 11 (parent 10), 11 lands under 10; in the opposite order the lookup
    // gives null and 11 becomes a top-level item.
    QHash<int, QTreeWidgetItem*> items;
    for (int i = 0; i < model->Catalogue.size(); ++i) {
        const TCatalogueRow& c = model->Catalogue[i];
        QTreeWidgetItem* parent = items.value(c.Parent);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvTolltariffKatalog);
        item->setText(0, c.Nummer);
        item->setText(1, c.Navn);
        item->setText(2, Rate(c.Tollsats));
        item->setText(3, c.La_Id);
        // Keeps the row's index, not its Ttk_Id; ShowRates and AddFocused pass it on to the model.
        // It holds only until Catalogue is loaded again.
        item->setData(0, Qt::UserRole, i);
        items.insert(c.Ttk_Id, item);
    }
    if (chkUtvidAlle->isChecked())
        tvTolltariffKatalog->expandAll();
    if (tvTolltariffKatalog->topLevelItemCount() > 0)
        tvTolltariffKatalog->setCurrentItem(tvTolltariffKatalog->topLevelItem(0));
    FLoading = false;
    // Called directly because the focus handler ignored the signals sent during the fill.
    ShowRates();
}

void TfraTolltariffNummer2::ShowChosen()
{
    grdValgteTolltariffnr->setRowCount(int(model->Chosen.size()));
    for (int i = 0; i < model->Chosen.size(); ++i) {
        const TChosenNumber& n = model->Chosen[i];
        const QStringList texts{n.Nummer, n.Navn, n.La_Id, Rate(n.Sats)};
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // A row whose KontrollertTid is not valid is tinted in all its cells, so the mark is
            // visible whichever column is in view.
            if (!n.KontrollertTid.isValid())
                item->setBackground(QColor(255, 213, 213)); // not confirmed yet
            grdValgteTolltariffnr->setItem(i, c, item);
        }
    }
    // Set here as well as in the currentCellChanged handler, since refilling the grid need not
    // change the current cell.
    btnFjern->setEnabled(!model->Chosen.isEmpty());
}

void TfraTolltariffNummer2::ShowRates()
{
    QTreeWidgetItem* item = tvTolltariffKatalog->currentItem();
    // -1 stands for no focused item, as in an empty catalogue: the rates grid is then emptied and
    // "<<" disabled. The test must come first because -1 is no index into Catalogue.
    const int row = item ? item->data(0, Qt::UserRole).toInt() : -1;
    const QList<TAgreementRate> rates = row >= 0 ? model->Rates(row) : QList<TAgreementRate>();
    grdTollsatser->setRowCount(int(rates.size()));
    for (int i = 0; i < rates.size(); ++i) {
        const QStringList texts{rates[i].Navn, rates[i].Kode, rates[i].Opprinnelse, Rate(rates[i].Tollsats), rates[i].Land};
        for (int c = 0; c < texts.size(); ++c)
            grdTollsatser->setItem(i, c, new QTableWidgetItem(texts[c]));
    }
    // Compares Ttk_Id, since the two lists have different indexes. A number already chosen
    // disables "<<", which is why adding and removing both end with ShowRates.
    const bool chosen = row >= 0 && std::any_of(model->Chosen.begin(), model->Chosen.end(), [this, row](const TChosenNumber& n) {
                            return n.Ttk_Id == model->Catalogue[row].Ttk_Id;
                        });
    btnLeggTil->setEnabled(row >= 0 && !chosen);
}

void TfraTolltariffNummer2::Changed()
{
    if (OnChanged)
        OnChanged();
}

void TfraTolltariffNummer2::AddFocused()
{
    QTreeWidgetItem* item = tvTolltariffKatalog->currentItem();
    if (!item)
        return;
    // The callback comes before the change, so the owner can still act on the old state.
    Changed();
    model->Add(item->data(0, Qt::UserRole).toInt());
    ShowChosen();
    ShowRates();
}

void TfraTolltariffNummer2::RemoveCurrent()
{
    const int row = grdValgteTolltariffnr->currentRow();
    // currentRow is -1 when no cell is current, for instance in an empty grid.
    if (row < 0 || row >= model->Chosen.size())
        return;
    Changed();
    // Refers into Chosen and is used only for the question; Remove takes the entry out of the
    // list, so n must not be read after it.
    const TChosenNumber& n = model->Chosen[row];
    if (Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Vil du fjerne tolltariffnummeret %1 (%2) fra varenr. %3?").arg(n.Nummer, n.La_Id, model->Va_Id),
                      {TModalResult::mrYes, TModalResult::mrCancel}, TModalResult::mrCancel) != TModalResult::mrYes)
        return;
    model->Remove(row);
    ShowChosen();
    ShowRates();
}

// Confirming adds and removes nothing, so the tree and "<<" stay as they are and only the chosen
// grid is redrawn, to update the tint. Unlike add and remove, the callback comes after the model's
// change.
void TfraTolltariffNummer2::ConfirmCurrent()
{
    const int row = grdValgteTolltariffnr->currentRow();
    if (row < 0 || row >= model->Chosen.size())
        return;
    model->Confirm(row);
    Changed();
    ShowChosen();
}
