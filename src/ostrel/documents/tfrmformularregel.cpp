/*
 * Builds the window that ties a print form to order properties, then reads and writes the rules of
 * the chosen form. Choosing a form in lcbFormular runs FormChanged, which settles unsaved ticks,
 * moves Prev_Fo_ID on and lets LoadRules fill the check lists. Ticks made by the user reach
 * Changed, which enables btnLagre, and that enabled state is the window's sole record of unsaved
 * changes. SaveRules gathers the ticks and passes them to LagreFormularRegler under Prev_Fo_ID.
 * FLoading keeps the filling of the lists from counting as a change.
 */
#include "tfrmformularregel.h"

#include "tfrmformularregelrules.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ostrel::documents;

namespace {

// Fo_ID as the second sort key gives forms with equal descriptions a fixed order.
const TStatement kFormularer{{.Name = "TfrmFormularRegel.Formularer",
                              .SQL = "select Fo_ID, Fo_Fot_ID, Fo_Filnavn, Fo_Beskrivelse, Fo_TilFil, Fo_SendEpost\n"
                                     "  from Formular order by Fo_Beskrivelse, Fo_ID"}};
const TStatement kSendEpost{{.Name = "TfrmFormularRegel.SendEpost", .SQL = "select Fo_SendEpost from Formular where Fo_ID = :Fo_ID",
                             .Params = {{"Fo_ID", TParamType::Integer}}}};

// IDs come back in list order, from the number LoadRules put under Qt::UserRole. With nothing
// ticked the result is an empty list.
QList<int> Ticked(const QListWidget* list)
{
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ids << list->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

} // namespace

// The order matters towards the end: the lists and buttons must exist before the first FormChanged
// call, because that call reads btnLagre and fills Lists.
TfrmFormularRegel::TfrmFormularRegel(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmFormularRegel"));
    setWindowTitle(QStringLiteral("Kobling av formular mot utskrift"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Her definerer du hvilke fomularer som skal benyttes når du skriver ut "
                                            "plukklister,fakturaer, bestillinger osv."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* hint = new QLabel(QStringLiteral("Velg et formular, og kryss av for hvilke kombinasjoner av betalings- og "
                                           "leveringsbetingelse, profil osv. formularet skal brukes."),
                            this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* group = new QGroupBox(QStringLiteral("Velg et formular"), this);
    auto* groupLayout = new QVBoxLayout(group);
    lcbFormular = new QComboBox(group);
    lcbFormular->setObjectName(QStringLiteral("lcbFormular"));
    lcbFormular->setMaxVisibleItems(15);
    groupLayout->addWidget(lcbFormular);
    lblBeskrivelse = new QLabel(group);
    lblBeskrivelse->setObjectName(QStringLiteral("lblBeskrivelse"));
    groupLayout->addWidget(lblBeskrivelse);
    layout->addWidget(group);

    VelgAlle = new QAction(QStringLiteral("Velg alle"), this);
    VelgAlle->setObjectName(QStringLiteral("VelgAlle"));
    VelgAlle->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    VelgIngen = new QAction(QStringLiteral("Velg ingen"), this);
    VelgIngen->setObjectName(QStringLiteral("VelgIngen"));
    VelgIngen->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")));

    pcRegler = new QTabWidget(this);
    pcRegler->setObjectName(QStringLiteral("pcRegler"));
    // Lists gets one entry for each side, including a hidden one, so that its indexes match both
    // FormularRegelSider and the rs constants used in SaveRules. Skipping the hidden list here
    // would break the status lookup.
    for (const TFormularRegelSide& side : FormularRegelSider()) {
        auto* list = new QListWidget(pcRegler);
        list->setObjectName(side.ListName);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QListWidget::itemChanged, this, [this] { Changed(); });
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            // The menu runs inside exec, so the two actions fire while FPopupList is set and
            // target picks this list. It is cleared afterwards so that a later shortcut goes by
            // the page shown.
            FPopupList = list;
            QMenu menu(list);
            menu.addAction(VelgAlle);
            menu.addAction(VelgIngen);
            menu.exec(list->viewport()->mapToGlobal(at));
            FPopupList = nullptr;
        });
        Lists << list;
        if (side.Visible)
            pcRegler->addTab(list, side.Caption);
        else
            list->hide(); // the status is stored with the order types, never chosen here
    }
    auto* epost = new QWidget(pcRegler);
    auto* epostLayout = new QVBoxLayout(epost);
    cbSendEpost = new QCheckBox(QStringLiteral("Sendes på e-post. "), epost);
    cbSendEpost->setObjectName(QStringLiteral("cbSendEpost"));
    epostLayout->addWidget(cbSendEpost);
    auto* epostHint = new QLabel(QStringLiteral("Kryss av for å sende dokumentet pr. e-post. Adressen som er oppgitt under "
                                                "fanen Internett i kundebildet benyttes."),
                                 epost);
    epostHint->setWordWrap(true);
    epostLayout->addWidget(epostHint);
    epostLayout->addStretch();
    pcRegler->addTab(epost, QStringLiteral("E-post"));
    layout->addWidget(pcRegler, 1);
    connect(cbSendEpost, &QCheckBox::toggled, this, [this] { Changed(); });

    // The shortcuts act on the list of the page shown, the popup on the list it was opened from.
    const auto target = [this]() -> QListWidget* {
        if (FPopupList)
            return FPopupList;
        // The e-mail page is a plain QWidget, so the cast gives null there and TickAll does
        // nothing.
        return qobject_cast<QListWidget*>(pcRegler->currentWidget());
    };
    // The popup menu exists just while it is open. Adding the actions to the window as well is
    // what makes their shortcuts work the rest of the time.
    addAction(VelgAlle);
    addAction(VelgIngen);
    VelgAlle->setShortcutContext(Qt::WindowShortcut);
    VelgIngen->setShortcutContext(Qt::WindowShortcut);
    connect(VelgAlle, &QAction::triggered, this, [this, target] { TickAll(target(), true); });
    connect(VelgIngen, &QAction::triggered, this, [this, target] { TickAll(target(), false); });

    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnLagre, btnAvbryt, true));
    btnLagre->setText(QStringLiteral("Lagre"));
    btnLagre->setEnabled(false);
    // SaveRules comes first, so an exception from it skips SetModalResult and the window is not
    // closed with OK.
    connect(btnLagre, &QPushButton::clicked, this, ostrel::ui::Guarded([this] {
                SaveRules();
                SetModalResult(TModalResult::mrOk);
            }));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });

    FLoading = true;
    const auto forms = kFormularer.Open();
    // The ID is shown to tell forms of the same description apart, and is also kept as item data:
    // form 12 named "Faktura" shows as "Faktura (12)" with data 12.
    for (forms->First(); !forms->Eof(); forms->Next())
        lcbFormular->addItem(QStringLiteral("%1 (%2)")
                                 .arg(forms->FieldByName(QStringLiteral("Fo_Beskrivelse"))->AsString().trimmed())
                                 .arg(forms->FieldByName(QStringLiteral("Fo_ID"))->AsInteger()),
                             forms->FieldByName(QStringLiteral("Fo_ID"))->AsInteger());
    FLoading = false;
    // Connected after the fill, since the first addItem on an empty combo box makes index 0
    // current and would emit the signal in the middle of the loop.
    connect(lcbFormular, &QComboBox::currentIndexChanged, this, ostrel::ui::Guarded([this](int index) { FormChanged(index); }));
    // The first form is loaded by hand because its selection happened before the connection above.
    // With no forms listed, Prev_Fo_ID stays -1 and SaveRules does nothing.
    if (lcbFormular->count() > 0)
        FormChanged(0);
    resize(560, 480);
}

// Works through the combo box: a new index emits currentIndexChanged, and FormChanged then does
// the loading and asks about unsaved ticks. An ID that is not listed leaves the current form in
// place.
void TfrmFormularRegel::SelectForm(int foId)
{
    const int index = lcbFormular->findData(foId);
    if (index >= 0)
        lcbFormular->setCurrentIndex(index);
}

// When called, the combo box already shows the new form while Prev_Fo_ID and the lists still
// belong to the old one. Saving must therefore come before Prev_Fo_ID is changed, or the old ticks
// would be stored on the new form.
void TfrmFormularRegel::FormChanged(int index)
{
    // Index -1 means no selection and maps to ID -1, the same value Prev_Fo_ID starts with.
    const int foId = index >= 0 ? lcbFormular->itemData(index).toInt() : -1;
    if (foId == Prev_Fo_ID)
        return;
    if (btnLagre->isEnabled()) {
        btnLagre->setEnabled(false);
        // The rules shown still belong to the form being left.
        if (Confirm(QStringLiteral("Vil du lagre endringene ?"), TModalResult::mrYes))
            SaveRules();
    }
    Prev_Fo_ID = foId;
    lblBeskrivelse->setText(index >= 0 ? lcbFormular->itemText(index) : QString());
    LoadRules();
}

// Replaces the contents of all the lists, hidden ones included, with the stored state for
// Prev_Fo_ID. Ticks not yet saved are lost, so FormChanged asks about them first.
void TfrmFormularRegel::LoadRules()
{
    // Both setChecked and setCheckState emit signals that end in Changed; the flag makes it ignore
    // them.
    FLoading = true;
    cbSendEpost->setChecked(kSendEpost.Value({{QStringLiteral("Fo_ID"), Prev_Fo_ID}}).toInt() != 0);
    const QList<TFormularRegelSide>& sider = FormularRegelSider();
    for (int i = 0; i < sider.size(); ++i) {
        QListWidget* list = Lists[i];
        list->setUpdatesEnabled(false);
        list->clear();
        const auto rows = TStatement::Named(sider[i].Statement).Open({{QStringLiteral("Fo_ID"), Prev_Fo_ID}});
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // Passing the list as parent appends the item and gives the list ownership, so the
            // clear above deletes the items of the previous form.
            auto* item = new QListWidgetItem(rows->FieldByName(QStringLiteral("Navn"))->AsString(), list);
            item->setData(Qt::UserRole, rows->FieldByName(QStringLiteral("Id"))->AsInteger());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The state is set for unticked rows too, because an item without a check state shows
            // no check box.
            item->setCheckState(rows->FieldByName(QStringLiteral("Valgt"))->AsBoolean() ? Qt::Checked : Qt::Unchecked);
        }
        list->setUpdatesEnabled(true);
    }
    FLoading = false;
    btnLagre->setEnabled(false);
}

// Reads the state from the controls and stores it whole, so an unticked value is left out of its
// list instead of being sent as a removal.
void TfrmFormularRegel::SaveRules()
{
    if (Prev_Fo_ID < 0)
        return;
    TFormularRegler regler;
    regler.SendEpost = cbSendEpost->isChecked();
    regler.Betaling = Ticked(Lists[rsBetaling]);
    regler.Levering = Ticked(Lists[rsLevering]);
    regler.Ordreeier = Ticked(Lists[rsOrdreeier]);
    regler.Profil = Ticked(Lists[rsProfil]);
    regler.Ordretype = Ticked(Lists[rsOrdretype]);
    // Rules are always stored with the first status listed.
    if (Lists[rsStatus]->count() > 0)
        regler.Status = Lists[rsStatus]->item(0)->data(Qt::UserRole).toInt();
    // Prev_Fo_ID is used instead of the combo box, which already points at the next form when
    // FormChanged calls this.
    LagreFormularRegler(Prev_Fo_ID, regler);
    btnLagre->setEnabled(false);
}

// Items that change already report through itemChanged. The closing Changed call also enables
// btnLagre when the list was empty or each item already had the wanted state.
void TfrmFormularRegel::TickAll(QListWidget* list, bool ticked)
{
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    Changed();
}

void TfrmFormularRegel::Changed()
{
    if (!FLoading)
        btnLagre->setEnabled(true);
}
