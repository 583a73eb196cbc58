/*
 * Lays out the calculation page and connects it to a TKalkyleModel, which owns the data sets and
 * does the work. Input travels from the bound edits and combos to the model's WriteInput, and
 * field changes in the data sets come back to the model through FieldChanged and
 * CostRowFieldChanged. The menu and rate actions call the model directly. Execute hands over the
 * article's data set and has to run before the page has an article to work on.
 */
#include "tfrakalkyle.h"

#include <functional>

#include "articleframeparts.h"
#include "kalkylemodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/formatfloat.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ostrel::articles;

// The three data set pointers are copied from the model, so model must be declared before them in
// the class: members are initialised in the order of declaration, not in the order written here.
TfraKalkyle::TfraKalkyle(QWidget* parent)
    : TfraGeneric(parent), model(new TKalkyleModel(this)), qryKalkyle(model->qryKalkyle), qryPriskalkyle(model->qryPriskalkyle),
      qryVarekostprisKalkyle(model->qryVarekostprisKalkyle)
{
    model->setObjectName(QStringLiteral("KalkyleModel"));
    // The combo's list depends on the article and is bound again when the model reports one. The
    // lambda reads cbVpk_Be_Id when called, and that pointer is not set until further down, so
    // nothing in between may make the model follow an article.
    model->ArticleFollowed = [this](const QString& vaId) {
        ostrel::ui::BindLookup(cbVpk_Be_Id, QStringLiteral("BestillingAapenForVare"), {.Values = {{QStringLiteral("Va_ID"), vaId}}});
    };
    // The data set is named once on the frame; the combos and the rate edit below name just their
    // field.
    setProperty(ostrel::ui::kDataSetProperty, QStringLiteral("qryKalkyle"));
    // The tab page the frame sits on carries a mark while the article has open calculations.
    connect(model, &TKalkyleModel::OpenCalculationsChanged, this, [this](bool any) {
        // The parent is looked up when the signal arrives, so the frame may be placed on its page
        // after construction. The search starts above the page and climbs, because a QTabWidget
        // keeps its pages in an inner stacked widget and is not their direct parent.
        QWidget* page = parentWidget();
        for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                // The index is -1 when the page found is not itself a page of that tab widget, and
                // no icon is then touched.
                if (const int index = tabs->indexOf(page); index >= 0)
                    tabs->setTabIcon(index, any ? style()->standardIcon(QStyle::SP_FileDialogDetailedView) : QIcon());
                // Stops at the nearest tab widget, so tab widgets further out do not get the mark.
                return;
            }
    });

    auto* lay = new QHBoxLayout(this);
    auto* listSide = new QVBoxLayout;
    lay->addLayout(listSide, 1);
    viewKalkyle = AddGridView(this, listSide, "grKalkyle", "viewKalkyle", qryKalkyle, {{"Vpk_Navn", QStringLiteral("Kalkylenavn")}});
    auto* inputs = new QWidget(this);
    inputs->setObjectName(QStringLiteral("pnlKalkyle"));
    auto* form = new QFormLayout(inputs);
    lay->addWidget(inputs, 1);
    AddBoundEdit(form, "Vpk_Navn", QStringLiteral("Navn:"));
    cbVpk_Be_Id = new QComboBox(inputs);
    cbVpk_Be_Id->setObjectName(QStringLiteral("cbVpk_Be_Id"));
    cbVpk_Be_Id->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Vpk_Be_ID"));
    form->addRow(QStringLiteral("Aktiveres av:"), cbVpk_Be_Id);
    ostrel::ui::ClearWithKey(cbVpk_Be_Id, Qt::Key_Delete);
    AddBoundEdit(form, "Vpk_PrisInn", QStringLiteral("Pris inn:"));
    cbVpk_Vu_Id = new QComboBox(inputs);
    cbVpk_Vu_Id->setObjectName(QStringLiteral("cbVpk_Vu_Id"));
    cbVpk_Vu_Id->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Vpk_Vu_ID"));
    // The currencies do not depend on the article, so this list is bound once, unlike the one for
    // cbVpk_Be_Id.
    ostrel::ui::BindLookup(cbVpk_Vu_Id, QStringLiteral("Valuta"));
    form->addRow(QStringLiteral("Valuta:"), cbVpk_Vu_Id);
    auto* rateRow = new QHBoxLayout;
    auto* rate = new QLineEdit(inputs);
    rate->setObjectName(QStringLiteral("edtVpk_Kurs"));
    rate->setProperty(ostrel::ui::kDataFieldProperty, QStringLiteral("Vpk_Kurs"));
    btnKurs = new QToolButton(inputs);
    btnKurs->setObjectName(QStringLiteral("btnKurs"));
    btnKurs->setText(QStringLiteral("..."));
    btnKurs->setPopupMode(QToolButton::InstantPopup);
    auto* rateMenu = new QMenu(btnKurs);
    // Pairs of menu caption and the column that SetRate is given to take the rate from.
    const char* const rates[][2] = {{"Siste mottakskurs", "Vu_SisteVaremottakKurs"}, {"Kalkylekurs", "Vu_KursVedKalkyle"},
                                    {"Generell kurs", "Vu_Kurs"}};
    for (const auto& [caption, column] : rates) {
        QAction* a = rateMenu->addAction(QString::fromUtf8(caption));
        // Copying the pointer is enough: it points to a string literal, which outlives both the
        // loop and the constructor.
        const char* col = column;
        connect(a, &QAction::triggered, this, ostrel::ui::Guarded([this, col] { model->SetRate(col); }));
    }
    btnKurs->setMenu(rateMenu);
    rateRow->addWidget(rate);
    rateRow->addWidget(btnKurs);
    form->addRow(QStringLiteral("Kurs:"), rateRow);
    AddBoundEdit(form, "Vpk_Toll", QStringLiteral("Toll:"));
    AddBoundEdit(form, "Vpk_Diverse", QStringLiteral("Diverse:"));
    AddBoundEdit(form, "Vpk_FraktPaaslag", QStringLiteral("Frakt %:"));
    AddBoundEdit(form, "Vpk_FastDekningsgrad", QStringLiteral("Fast DG:"));
    edtVpk_Kostpris = AddBoundEdit(form, "Vpk_Kostpris", QStringLiteral("Kostpris:"));
    // The cost price can be read but not typed in, and is therefore also left out of the
    // connections that write input at the end.
    edtVpk_Kostpris->setReadOnly(true);

    pcKalkylePriser = new QTabWidget(this);
    pcKalkylePriser->setObjectName(QStringLiteral("pcKalkylePriser"));
    lay->addWidget(pcKalkylePriser, 2);
    tsKalkylePriser = new QWidget(pcKalkylePriser);
    tsKalkylePriser->setObjectName(QStringLiteral("tsKalkylePriser"));
    auto* priceSide = new QVBoxLayout(tsKalkylePriser);
    // The first page added becomes the current one, so the frame starts on the prices.
    pcKalkylePriser->addTab(tsKalkylePriser, QStringLiteral("Priser"));
    tsValutakostpriser = new QWidget(pcKalkylePriser);
    tsValutakostpriser->setObjectName(QStringLiteral("tsValutakostpriser"));
    auto* costSide = new QVBoxLayout(tsValutakostpriser);
    pcKalkylePriser->addTab(tsValutakostpriser, QStringLiteral("Valutakostpriser"));
    viewVarekostprisKalkyle = AddGridView(tsValutakostpriser, costSide, "grVarekostprisKalkyle", "viewVarekostprisKalkyle",
                                          qryVarekostprisKalkyle,
                                          {{"Vkk_prisInn", QStringLiteral("Pris inn"), true},
                                           {"Vkk_Kurs", QStringLiteral("Kurs"), true},
                                           {"Vkk_Toll", QStringLiteral("Toll"), true},
                                           {"Vkk_Diversekost", QStringLiteral("Diverse"), true},
                                           {"Vakt_Navn", QStringLiteral("Kostpristype")},
                                           {"Vkk_Kostpris", QStringLiteral("Kostpris")},
                                           {"Vakt_Vu_ID", QStringLiteral("Valuta")},
                                           {"Fraktpaaslag", QStringLiteral("Fraktpaaslag")}});
    // Connected after both pages are added. Adding the first page already emits currentChanged,
    // which would otherwise call the model in the middle of construction.
    connect(pcKalkylePriser, &QTabWidget::currentChanged, this, ostrel::ui::Guarded([this] {
                // The cost rows are opened when their page is shown, not before by this handler;
                // going back to the prices opens the sub data sets instead.
                if (pcKalkylePriser->currentWidget() == tsValutakostpriser)
                    model->OpenCostRows();
                else
                    model->OpenSubDataSets();
            }));
    connect(qryVarekostprisKalkyle, &TDataSet::fieldChanged, this, [this](TField* f) {
        // The signal can carry a null pointer instead of a field, and the model's method takes a
        // reference, so null must be stopped here. The same goes for the handler of qryKalkyle
        // below.
        if (f)
            ostrel::ui::RunGuarded([this, f] { model->CostRowFieldChanged(*f); });
    });
    viewPriskalkyle = AddGridView(tsKalkylePriser, priceSide, "grPriskalkyle", "viewPriskalkyle", qryPriskalkyle,
                                  {{"Pi_Navn", QStringLiteral("Priskategori")},
                                   {"KalkylePris", QStringLiteral("Kalkylepris"), true},
                                   {"Valuta", QStringLiteral("Valuta")},
                                   {"Avanse", QStringLiteral("DG %")},
                                   {"DB", QStringLiteral("DB")}});
    // A null margin shows as an empty cell, so it is not mistaken for a margin of zero. The margin
    // gets one decimal and the amount in DB two.
    viewPriskalkyle->ColumnByFieldName(QStringLiteral("Avanse"))->OnGetDisplayText = [](const QVariant& v) {
        return v.isNull() ? QString() : ostrel::FormatFloat(QStringLiteral("#,##0.0"), TCurrency::FromVariant(v));
    };
    viewPriskalkyle->ColumnByFieldName(QStringLiteral("DB"))->OnGetDisplayText = [](const QVariant& v) {
        return v.isNull() ? QString() : ostrel::FormatFloat(QStringLiteral("#,##0.00"), TCurrency::FromVariant(v));
    };

    pmKalkyle = new QMenu(this);
    pmKalkyle->setObjectName(QStringLiteral("pmKalkyle"));
    // Adds an action to pmKalkyle with its object name and a guarded handler. The entries appear
    // in the order of the calls, so moving a call moves the entry.
    const auto action = [this](const char* name, const char* caption, std::function<void()> run) {
        QAction* a = pmKalkyle->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, ostrel::ui::Guarded([run = std::move(run)] { run(); }));
        return a;
    };
    pmiNyKalkyle = action("pmiNyKalkyle", "&Ny kalkyle", [this] { model->NyKalkyle(); });
    pmiKopierKalkyle = action("pmiKopierKalkyle", "Ny kalkyle basert på valgt kalkyle", [this] { model->KopierKalkyle(); });
    pmiSlettKalkyle = action("pmiSlettKalkyle", "&Slett kalkyle", [this] { model->SlettKalkyle(); });
    pmiOppdaterPriser = pmKalkyle->addAction(QStringLiteral("Oppdater prisene"));
    pmiOppdaterPriser->setObjectName(QStringLiteral("pmiOppdaterPriser"));
    // The two price updates differ just in the flag to UpdateKalkylePris: false here, true for the
    // entry with rounding.
    connect(pmiOppdaterPriser, &QAction::triggered, this, ostrel::ui::Guarded([this] { model->UpdateKalkylePris(false); }));
    pmiOppdaterPriserAvrunding = pmKalkyle->addAction(QStringLiteral("Oppdater prisene med avrunding"));
    pmiOppdaterPriserAvrunding->setObjectName(QStringLiteral("pmiOppdaterPriserAvrunding"));
    connect(pmiOppdaterPriserAvrunding, &QAction::triggered, this, ostrel::ui::Guarded([this] { model->UpdateKalkylePris(true); }));
    pmKalkyle->addSeparator();
    pmiAktiver = action("pmiAktiver", "Aktiver kalkyle manuelt...", [this] { model->AktiverManuelt(); });
    viewKalkyle->SetPopupMenu(pmKalkyle);
    viewPriskalkyle->SetPopupMenu(pmKalkyle);
    // The grids take the menu through SetPopupMenu, but the input panel is a plain widget and has
    // to ask for the signal and open the same menu itself.
    inputs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(inputs, &QWidget::customContextMenuRequested, this, [this, inputs](const QPoint& at) { pmKalkyle->popup(inputs->mapToGlobal(at)); });
    // A new calculation needs just an open list, which may be empty, while deleting and activating
    // need an open calculation to work on.
    connect(pmKalkyle, &QMenu::aboutToShow, this, [this] {
        const bool current = model->HasOpenCalculation();
        pmiNyKalkyle->setEnabled(qryKalkyle->Active());
        pmiSlettKalkyle->setEnabled(current);
        pmiAktiver->setEnabled(current);
    });
    connect(qryKalkyle, &TDataSet::fieldChanged, this, [this](TField* f) {
        if (f)
            ostrel::ui::RunGuarded([this, f] { model->FieldChanged(*f); });
    });
    // One handler serves the edits and both combos, so leaving a field or choosing from a list
    // writes the input the same way.
    const auto postChanges = ostrel::ui::Guarded([this] { model->WriteInput(); });
    // Finds the edits by searching the panel, including the rate edit in its nested row. An edit
    // added to the panel after this point would not be connected.
    for (QLineEdit* edit : inputs->findChildren<QLineEdit*>())
        if (edit != edtVpk_Kostpris)
            connect(edit, &QLineEdit::editingFinished, this, postChanges);
    // The activated signal comes from the user's choice and not from setting the index in code, so
    // showing another calculation in the combos does not write anything back.
    for (QComboBox* combo : {cbVpk_Be_Id, cbVpk_Vu_Id})
        connect(combo, &QComboBox::activated, this, postChanges);
}

TfraKalkyle::~TfraKalkyle() = default;

// The article is set first and the lock applied afterwards. The lock is only ever put on here;
// nothing in this method takes it off again. A missing data module counts as no lock.
void TfraKalkyle::Execute(TDataSet* vare)
{
    model->SetVare(vare);
    if (dmDataModul && dmDataModul->SpecialReadOnly())
        SetReadOnly(this, true);
}

// These three pass straight on to the model, since the frame keeps no calculation data of its own.
void TfraKalkyle::Refresh(bool onlyWhenScrolled) { model->Refresh(onlyWhenScrolled); }
void TfraKalkyle::PostChanges() { model->PostChanges(); }
void TfraKalkyle::CancelChanges() { model->CancelChanges(); }
