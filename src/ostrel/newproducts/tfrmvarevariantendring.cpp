/*
 * Lets the user tick what to copy and select the variants that receive it, then hands the whole
 * choice to the database in one call. The constructor fills the lists of fields and rule types;
 * ExecuteVariantCopy runs Load for the grid and its two menus and then shows the window. The
 * choice lives in the widgets themselves: UpdateCaptions recounts ticks and selected rows after
 * each change to decide whether OK is available, and Copy reads them again when OK is pressed.
 * Saved setups store ticks by caption in the user's settings and leave the grid's selection alone.
 */
#include "tfrmvarevariantendring.h"

#include "tfrmvarevariantendringrules.h"

#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/statements.h"
#include "core/ui/eventguard.h"
#include "core/ui/windowsettings.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QSettings>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ostrel::newproducts;
using ostrel::ui::Guarded;

namespace {

// The product's articles with the smallest name of their values of the group's colour and
// size attributes.
const TStatement kVarianter{{.Name = "TfrmVareVariantEndring.Varianter", .SQL = R"(
select v.Va_ID, v.Va_Navn,
  (select min(av.Av_Navn) from VareAttributt a join AttributtVerdi av on av.Av_Id = a.Vat_Av_ID
     join AttributtGruppeMedlem m on m.Agm_A_Id = av.Av_A_Id and m.Agm_Agr_Id = p.P_Agr_Id and m.Agm_Type = 0
    where a.Vat_Va_Id = v.Va_ID) as Color,
  (select min(av.Av_Navn) from VareAttributt a join AttributtVerdi av on av.Av_Id = a.Vat_Av_ID
     join AttributtGruppeMedlem m on m.Agm_A_Id = av.Av_A_Id and m.Agm_Agr_Id = p.P_Agr_Id and m.Agm_Type = 1
    where a.Vat_Va_Id = v.Va_ID) as Size
from Vare v left join Produkt p on p.P_Id = v.Va_P_ID
where v.Va_P_ID = :P_Id
order by v.Va_ID)",
                              .Params = {{"P_Id", TParamType::Text}}}};
// The names of the group's colour (type 0) or size (type 1) values the product's articles carry.
const TStatement kVerdinavn{{.Name = "TfrmVareVariantEndring.Verdinavn", .SQL = R"(
select trim(av.Av_Navn) as Navn
from Vare v
join Produkt p on p.P_Id = v.Va_P_ID
join VareAttributt a on a.Vat_Va_Id = v.Va_ID
join AttributtVerdi av on av.Av_Id = a.Vat_Av_ID
join AttributtGruppeMedlem m on m.Agm_A_Id = av.Av_A_Id and m.Agm_Agr_Id = p.P_Agr_Id and m.Agm_Type = :Type
where v.Va_P_ID = :P_Id
group by trim(av.Av_Navn)
order by min(av.Av_Sortering), min(av.Av_Navn))",
                             .Params = {{"Type", TParamType::Integer}, {"P_Id", TParamType::Text}}}};
const TStatement kRegeltyper{{.Name = "TfrmVareVariantEndring.Regeltyper",
                              .SQL = "select Kvt_Id, Kvt_Navn from KundeVareType order by Kvt_Id"}};
// Each list travels as one text parameter holding a JSON array, which the statement unpacks into a
// database array; an empty list arrives as [] and becomes an empty array. The target numbers are
// cast to citext, so they compare without regard to case. Parameter names must match those Copy
// fills in.
const TStatement kKopier{{.Name = "TfrmVareVariantEndring.Kopier", .SQL = R"(
select dbo.KopierTilVarianter(:Fra,
  array(select jsonb_array_elements_text(:Til::jsonb))::citext[],
  array(select jsonb_array_elements_text(:Kolonner::jsonb)),
  array(select jsonb_array_elements_text(:Grupper::jsonb)),
  array(select jsonb_array_elements_text(:Regler::jsonb))))",
                          .Params = {{"Fra", TParamType::Text},
                                     {"Til", TParamType::Text},
                                     {"Kolonner", TParamType::Text},
                                     {"Grupper", TParamType::Text},
                                     {"Regler", TParamType::Text}}}};

// Stands in the setup box while no name has been entered. Saving, loading and the button states
// all compare against it, so it cannot serve as the name of a setup.
const QString kPlaceholder = QStringLiteral("<Oppgi navn>");

// The settings group that holds the setups, each as a child group under its own name. SetupNames
// lists those children, so values stored directly under this key would not show up as setups.
QString SetupKey()
{
    return ostrel::ui::WindowKey(QStringLiteral("TfrmVareVariantEndring")) + QStringLiteral("/SetupList");
}

// Gives the array form that kKopier unpacks: the list A1, B2 becomes ["A1","B2"]. Quotes and other
// special characters in a text are escaped by the JSON writer.
QString Json(const QStringList& list)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact));
}

QListWidget* CheckList(QWidget* parent, const char* name)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Each comparison yields 0 or 1, so the sum is the number of ticked rows.
int Ticked(const QListWidget* list)
{
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->checkState() == Qt::Checked;
    return n;
}

} // namespace

// Widgets are created and filled before any signal is connected, since UpdateCaptions reads both
// lists, the grid, the group box and the OK button. Keep new connections below the creation of
// everything their handlers use.
TfrmVareVariantEndring::TfrmVareVariantEndring(QWidget* parent) : TfrmGenericForm(parent)
{
    setObjectName(QStringLiteral("frmVareVariantEndring"));
    setWindowTitle(QStringLiteral("Endring av varianter"));
    auto* lay = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* listButtons = new QHBoxLayout;
    btnVelgAlleFelt = Button(this, "btnVelgAlleFelt", QStringLiteral("Velg alle"));
    btnVelgIngenFelt = Button(this, "btnVelgIngenFelt", QStringLiteral("Velg ingen"));
    listButtons->addWidget(btnVelgAlleFelt);
    listButtons->addWidget(btnVelgIngenFelt);
    listButtons->addStretch();
    left->addLayout(listButtons);
    auto* setups = new QHBoxLayout;
    cbOppsett = new QComboBox(this);
    cbOppsett->setObjectName(QStringLiteral("cbOppsett"));
    cbOppsett->setEditable(true);
    cbOppsett->setInsertPolicy(QComboBox::NoInsert);
    btnLagreOppsett = Button(this, "btnLagreOppsett", QStringLiteral("Lagre oppsett"));
    btnSlettOppsett = Button(this, "btnSlettOppsett", QStringLiteral("Slett oppsett"));
    setups->addWidget(cbOppsett, 1);
    setups->addWidget(btnLagreOppsett);
    setups->addWidget(btnSlettOppsett);
    left->addLayout(setups);
    pcFelterRegler = new QTabWidget(this);
    pcFelterRegler->setObjectName(QStringLiteral("pcFelterRegler"));
    lbFelt = CheckList(pcFelterRegler, "lbFelt");
    lbFelt->setViewMode(QListView::ListMode);
    // Rows follow the order of UpdateItems, and Copy turns them back into a list of ticks by
    // position. Sorting this list or inserting rows of another kind would make PlanCopy pick the
    // wrong fields.
    for (const TUpdateItem& item : UpdateItems()) {
        auto* row = new QListWidgetItem(item.Caption, lbFelt);
        // Without the selectable flag a row can be ticked but not highlighted, so the tick is the
        // only state a row shows.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    cbLbRegler = CheckList(pcFelterRegler, "cbLbRegler");
    const auto types = kRegeltyper.Open();
    for (types->First(); !types->Eof(); types->Next()) {
        auto* row = new QListWidgetItem(types->FieldByName(QStringLiteral("Kvt_Navn"))->AsString().trimmed(), cbLbRegler);
        // Copy sends this id to the database, while saved setups identify the rule by the caption.
        row->setData(Qt::UserRole, types->FieldByName(QStringLiteral("Kvt_Id"))->AsString());
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    pcFelterRegler->addTab(lbFelt, QStringLiteral("Felter"));
    pcFelterRegler->addTab(cbLbRegler, QStringLiteral("Regler"));
    left->addWidget(pcFelterRegler);
    lay->addLayout(left, 2);

    gbVarianter = new QGroupBox(this);
    gbVarianter->setObjectName(QStringLiteral("gbVarianter"));
    auto* right = new QVBoxLayout(gbVarianter);
    auto* variantButtons = new QHBoxLayout;
    btnVelgAlleVarianter = Button(gbVarianter, "btnVelgAlleVarianter", QStringLiteral("Velg alle"));
    btnVelgIngenVarianter = Button(gbVarianter, "btnVelgIngenVarianter", QStringLiteral("Velg ingen"));
    variantButtons->addWidget(btnVelgAlleVarianter);
    variantButtons->addWidget(btnVelgIngenVarianter);
    btnVelgFarge = Button(gbVarianter, "btnVelgFarge", QStringLiteral("Velg alle med farge..."));
    pmFarge = new QMenu(btnVelgFarge);
    pmFarge->setObjectName(QStringLiteral("pmFarge"));
    btnVelgFarge->setMenu(pmFarge);
    btnVelgStorrelse = Button(gbVarianter, "btnVelgStorrelse", QStringLiteral("Velg alle med størrelse"));
    pmStorrelse = new QMenu(btnVelgStorrelse);
    pmStorrelse->setObjectName(QStringLiteral("pmStorrelse"));
    btnVelgStorrelse->setMenu(pmStorrelse);
    variantButtons->addWidget(btnVelgFarge);
    variantButtons->addWidget(btnVelgStorrelse);
    variantButtons->addStretch();
    right->addLayout(variantButtons);
    grdVariant = new QTableWidget(0, 4, gbVarianter);
    grdVariant->setObjectName(QStringLiteral("grdVariant"));
    grdVariant->setHorizontalHeaderLabels({QStringLiteral("Varenummer"), QStringLiteral("Varenavn"), QStringLiteral("Farge"),
                                           QStringLiteral("Størrelse")});
    grdVariant->verticalHeader()->hide();
    grdVariant->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVariant->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVariant->setSelectionMode(QAbstractItemView::ExtendedSelection);
    right->addWidget(grdVariant);
    right->addWidget(new QLabel(QStringLiteral("Du kan bruke Shift og Ctrl for å velge intervall og enkeltvarer"), gbVarianter));
    auto* buttons = new QHBoxLayout;
    OKBtn = Button(gbVarianter, "OKBtn", QStringLiteral("OK"));
    CancelBtn = Button(gbVarianter, "CancelBtn", QStringLiteral("Avbryt"));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    right->addLayout(buttons);
    lay->addWidget(gbVarianter, 3);

    connect(btnVelgAlleFelt, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(btnVelgIngenFelt, &QPushButton::clicked, this, [this] { TickAll(false); });
    connect(btnVelgAlleVarianter, &QPushButton::clicked, grdVariant, &QTableWidget::selectAll);
    connect(btnVelgIngenVarianter, &QPushButton::clicked, grdVariant, &QTableWidget::clearSelection);
    // Fires for each row whose tick changes, so TickAll and LoadSetup refresh the counts row by
    // row without extra calls.
    connect(lbFelt, &QListWidget::itemChanged, this, [this] { UpdateCaptions(); });
    connect(cbLbRegler, &QListWidget::itemChanged, this, [this] { UpdateCaptions(); });
    connect(grdVariant, &QTableWidget::itemSelectionChanged, this, [this] { UpdateCaptions(); });
    connect(OKBtn, &QPushButton::clicked, this, Guarded([this] {
                // When the user declines the question about names, Copy returns false and the
                // window stays open with the choice intact.
                if (Copy())
                    SetModalResult(TModalResult::mrOk);
            }));
    connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
    connect(cbOppsett, &QComboBox::currentTextChanged, this, [this] { UpdateSetupButtons(); });
    // The activated signal comes from the user's own choice in the box, not from setEditText or
    // setCurrentIndex, so refreshing the names in code does not load a setup and overwrite the
    // ticks.
    connect(cbOppsett, &QComboBox::activated, this, Guarded([this] {
                const QString name = cbOppsett->currentText().trimmed();
                if (!name.isEmpty() && name != kPlaceholder)
                    LoadSetup(name);
            }));
    connect(btnLagreOppsett, &QPushButton::clicked, this, Guarded([this] { SaveSetup(cbOppsett->currentText().trimmed()); }));
    connect(btnSlettOppsett, &QPushButton::clicked, this, Guarded([this] {
                const QString name = cbOppsett->currentText().trimmed();
                if (Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Vil du slette det lagrede oppsettet %1 ?").arg(name),
                                  {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) == TModalResult::mrYes)
                    DeleteSetup(name);
            }));
    ShowSetupNames();
    // Nothing is ticked or selected at this point, so OK starts out disabled.
    UpdateCaptions();
    resize(1000, 600);
}

bool TfrmVareVariantEndring::ExecuteVariantCopy(const QString& va_Id, const QString& p_Id)
{
    Load(va_Id, p_Id);
    return ShowModal() == TModalResult::mrOk;
}

// Can be called again for another product: the row count is set anew, the cells are replaced and
// the menus are rebuilt. Ticks in the two lists are left as they are.
void TfrmVareVariantEndring::Load(const QString& va_Id, const QString& p_Id)
{
    FVa_Id = va_Id.trimmed();
    const auto v = kVarianter.Open({{QStringLiteral("P_Id"), p_Id}});
    grdVariant->setRowCount(v->RecordCount());
    int row = 0;
    // The query's first four fields go into the grid's columns in the same order: number, name,
    // colour, size. Copy reads column 0 and the menus search columns 2 and 3, so query and grid
    // must be changed together.
    for (v->First(); !v->Eof(); v->Next(), ++row)
        for (int c = 0; c < 4; ++c)
            grdVariant->setItem(row, c, new QTableWidgetItem(v->Fields().at(c)->AsString()));
    grdVariant->selectAll();
    // Type 0 is colour, shown in column 2, and type 1 is size, shown in column 3; a wrong pair
    // would search the wrong column.
    FillMenu(pmFarge, 0, p_Id, 2);
    FillMenu(pmStorrelse, 1, p_Id, 3);
    UpdateCaptions();
}

void TfrmVareVariantEndring::FillMenu(QMenu* menu, int type, const QString& p_Id, int column)
{
    // Clearing deletes the menu's own actions and their connections with them, so a repeated Load
    // does not leave old entries behind.
    menu->clear();
    const auto names = kVerdinavn.Open({{QStringLiteral("Type"), type}, {QStringLiteral("P_Id"), p_Id}});
    for (names->First(); !names->Eof(); names->Next()) {
        const QString name = names->Fields().at(0)->AsString();
        // The name is captured by value because the handler runs long after the result set is
        // gone.
        connect(menu->addAction(name), &QAction::triggered, this, [this, column, name] { SelectWhere(column, name); });
    }
}

QStringList TfrmVareVariantEndring::SetupNames() const
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SetupKey());
    QStringList names = settings->childGroups();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// Leaves the placeholder in the box, so a caller that wants another text there has to set it
// afterwards, as SaveSetup and DeleteSetup do.
void TfrmVareVariantEndring::ShowSetupNames()
{
    cbOppsett->clear();
    cbOppsett->addItems(SetupNames());
    // Adding items to an empty combo box makes the first one current; without this reset a setup
    // would look chosen although its ticks were not loaded.
    cbOppsett->setCurrentIndex(-1);
    cbOppsett->setEditText(kPlaceholder);
    UpdateSetupButtons();
}

// Saving needs a real name; deleting needs one that is already stored, spelled exactly the same.
// With "Sommer" stored, typing "sommer" enables saving but not deleting.
void TfrmVareVariantEndring::UpdateSetupButtons()
{
    const QString name = cbOppsett->currentText().trimmed();
    btnLagreOppsett->setEnabled(!name.isEmpty() && name != kPlaceholder);
    btnSlettOppsett->setEnabled(name != kPlaceholder && SetupNames().contains(name));
}

void TfrmVareVariantEndring::SaveSetup(const QString& name)
{
    // An empty name would put the values directly under the common group instead of in a group of
    // their own.
    if (name.isEmpty() || name == kPlaceholder)
        return;
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SetupKey() + QLatin1Char('/') + name);
    // Unticked rows are written as false too, so saving over an existing setup clears its old
    // ticks. The keys are built from captions, such as fields_Navn, so renaming a caption cuts the
    // link to values saved earlier.
    for (int i = 0; i < lbFelt->count(); ++i)
        settings->setValue(QStringLiteral("fields_") + lbFelt->item(i)->text(), lbFelt->item(i)->checkState() == Qt::Checked);
    for (int i = 0; i < cbLbRegler->count(); ++i)
        settings->setValue(QStringLiteral("rules_") + cbLbRegler->item(i)->text(), cbLbRegler->item(i)->checkState() == Qt::Checked);
    settings->endGroup();
    settings->sync();
    ShowSetupNames();
    cbOppsett->setEditText(name);
    UpdateSetupButtons();
}

// Replaces the current ticks rather than adding to them; a name with nothing stored therefore
// unticks everything in both lists.
void TfrmVareVariantEndring::LoadSetup(const QString& name)
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SetupKey() + QLatin1Char('/') + name);
    // An entry without a stored value is unticked.
    for (int i = 0; i < lbFelt->count(); ++i)
        lbFelt->item(i)->setCheckState(settings->value(QStringLiteral("fields_") + lbFelt->item(i)->text()).toBool() ? Qt::Checked
                                                                                                                   : Qt::Unchecked);
    for (int i = 0; i < cbLbRegler->count(); ++i)
        cbLbRegler->item(i)->setCheckState(
            settings->value(QStringLiteral("rules_") + cbLbRegler->item(i)->text()).toBool() ? Qt::Checked : Qt::Unchecked);
    UpdateCaptions();
}

// The name must not be empty: QSettings takes an empty key in remove as the whole current group,
// which here is every setup. The button is enabled only for a name on the list.
void TfrmVareVariantEndring::DeleteSetup(const QString& name)
{
    auto settings = ostrel::ui::UserSettings();
    settings->beginGroup(SetupKey());
    settings->remove(name);
    settings->endGroup();
    settings->sync();
    ShowSetupNames();
    // The blank text replaces the placeholder and, through currentTextChanged, keeps both setup
    // buttons disabled.
    cbOppsett->setEditText(QString());
}

void TfrmVareVariantEndring::SelectColour(const QString& name)
{
    SelectWhere(2, name);
}

void TfrmVareVariantEndring::SelectSize(const QString& name)
{
    SelectWhere(3, name);
}

// Replaces the selection with the rows whose cell equals the name, ignoring case and surrounding
// blanks: "rød" finds "RØD " but not "Mørk rød". With no match the selection ends up empty and OK
// is disabled.
void TfrmVareVariantEndring::SelectWhere(int column, const QString& name)
{
    grdVariant->clearSelection();
    const QString wanted = QString(name).remove(QLatin1Char('&')).trimmed();
    for (int row = 0; row < grdVariant->rowCount(); ++row) {
        const QString value = grdVariant->item(row, column)->text().trimmed();
        // Rows without a value are skipped, so an empty name selects nothing. Select adds to the
        // selection, which keeps earlier matches, and Rows extends it over the full row, as
        // selectedRows counts only rows selected in every column.
        if (!value.isEmpty() && QString::compare(value, wanted, Qt::CaseInsensitive) == 0)
            grdVariant->selectionModel()->select(grdVariant->model()->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    UpdateCaptions();
}

// Works on the tab in front only; ticks on the other tab stay and are still copied.
void TfrmVareVariantEndring::TickAll(bool ticked)
{
    QListWidget* list = pcFelterRegler->currentWidget() == cbLbRegler ? cbLbRegler : lbFelt;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TfrmVareVariantEndring::UpdateCaptions()
{
    const int fields = Ticked(lbFelt);
    const int rules = Ticked(cbLbRegler);
    const int selected = int(grdVariant->selectionModel()->selectedRows().size());
    pcFelterRegler->setTabText(0, fields ? QStringLiteral("Felter (%1)").arg(fields) : QStringLiteral("Felter"));
    pcFelterRegler->setTabText(1, rules ? QStringLiteral("Regler (%1)").arg(rules) : QStringLiteral("Regler"));
    gbVarianter->setTitle(QStringLiteral("Varianter som skal endres (%1)").arg(selected));
    // A copy needs something to copy and somewhere to put it. Three fields, no rules and five rows
    // enable OK; three fields and no rows do not. Copy does not test this itself.
    OKBtn->setEnabled((fields > 0 || rules > 0) && selected > 0);
}

// Gathers ticks, rule ids and target numbers, and returns false before touching the database if
// the user declines.
bool TfrmVareVariantEndring::Copy()
{
    QList<bool> ticked;
    for (int i = 0; i < lbFelt->count(); ++i)
        ticked << (lbFelt->item(i)->checkState() == Qt::Checked);
    // The first row is the article name, because UpdateItems begins with Va_Navn; moving that
    // entry would attach the question to another field. No is the default answer, so pressing
    // Enter does not overwrite the names.
    if (!ticked.isEmpty() && ticked.first() &&
        Dialogs().Ask(TMsgDlgType::mtWarning,
                      QStringLiteral("Du har valgt å kopiere varenavnet fra til alle varianter på dette produktet. Vil du virkelig dette?"),
                      {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo) != TModalResult::mrYes)
        return false;
    QStringList rules;
    for (int i = 0; i < cbLbRegler->count(); ++i)
        if (cbLbRegler->item(i)->checkState() == Qt::Checked)
            rules << cbLbRegler->item(i)->data(Qt::UserRole).toString();
    QStringList targets;
    // Every selected row counts, including that of the source article if it is among them.
    for (const QModelIndex& index : grdVariant->selectionModel()->selectedRows())
        targets << grdVariant->item(index.row(), 0)->text();
    const TCopyPlan plan = PlanCopy(ticked);
    // An exception from the statement leaves Copy before it returns true, so the window is not
    // closed with mrOk.
    kKopier.Value({{QStringLiteral("Fra"), FVa_Id},
                   {QStringLiteral("Til"), Json(targets)},
                   {QStringLiteral("Kolonner"), Json(plan.Columns)},
                   {QStringLiteral("Grupper"), Json(plan.Groups)},
                   {QStringLiteral("Regler"), Json(rules)}});
    return true;
}
