/*
 * Supplies the pieces the settings pages are built from: a tab control that is cheap to fill,
 * helpers for pages and grids, check boxes over an integer field, and an edit for secret values.
 * The check boxes and the secret edit follow a dataset through its signals and put its row in edit
 * mode when the user changes something. A secret never passes through that dataset: it waits in
 * the edit until the row is posted, then goes to a table of its own. Only whether a value is
 * stored is ever read back.
 */
#include "settingsfields.h"

#include "ocrfont.h"
#include "tinnstillformrules.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/statements.h"
#include "core/ui/formbinding.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDialog>
#include <QHash>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace ostrel::settings {

namespace {
// The tables a secret may be written to, with their key and value columns, and the two
// statements on each: whether a value is stored for a key, and writing one.
struct TSecretTable {
    // Table and column names are spliced into the SQL because a parameter cannot stand for an
    // identifier; key and value stay parameters. For "Innstillinger" the first statement is named
    // TSecretEdit.InnstillingerLagret and looks in InnstillingerHemmelig for the row with that
    // Inh_ID. A null or empty value counts as not stored. The write relies on a unique key column,
    // since "on conflict" needs one.
    TSecretTable(const char* name, const char* table, const char* keyColumn, const char* valueColumn, TParamType keyType)
        : Table(table), KeyColumn(keyColumn), ValueColumn(valueColumn),
          Stored({.Name = QStringLiteral("TSecretEdit.%1Lagret").arg(QString::fromLatin1(name)),
                  .SQL = QStringLiteral("select exists (select 1 from %1 where %2 = :Key and coalesce(%3, '') <> '')")
                             .arg(QString::fromLatin1(table), QString::fromLatin1(keyColumn), QString::fromLatin1(valueColumn)),
                  .Params = {{"Key", keyType}}}),
          Write({.Name = QStringLiteral("TSecretEdit.%1Skriv").arg(QString::fromLatin1(name)),
                 .SQL = QStringLiteral("insert into %1 (%2, %3) values (:Key, :Value) on conflict (%2) do update set %3 = excluded.%3")
                            .arg(QString::fromLatin1(table), QString::fromLatin1(keyColumn), QString::fromLatin1(valueColumn)),
                 .Params = {{"Key", keyType}, {"Value", TParamType::Text}}})
    {
    }
    const char* Table;
    const char* KeyColumn;
    const char* ValueColumn;
    TStatement Stored;
    TStatement Write;
};

// A new place for secrets needs a row here, or the TSecretEdit constructor refuses it. The key
// type must suit the column: EdiServer has a text key, the others integers.
const TSecretTable kSecretTables[] = {
    {"Innstillinger", "InnstillingerHemmelig", "Inh_ID", "In_Cargonizer_Key", TParamType::Integer},
    {"EdiServer", "EdiServerHemmelig", "Eds_ID", "Eds_Passord", TParamType::Text},
    {"EpostProfil", "EpostProfilHemmelig", "Epp_ID", "Epp_Passord", TParamType::Integer},
    {"Betalingstilbyder", "BetalingstilbyderForekomstHemmelig", "Btf_Id", "Btf_Passord", TParamType::Integer},
};

// The table of a target; nullptr when it is none of the list.
const TSecretTable* secretTable(const TSecretTarget& t)
{
    // Table, key column and value column must all match, compared by content. A listed table with
    // another value column is refused.
    for (const TSecretTable& a : kSecretTables)
        if (qstrcmp(a.Table, t.Table) == 0 && qstrcmp(a.KeyColumn, t.KeyColumn) == 0 && qstrcmp(a.ValueColumn, t.ValueColumn) == 0)
            return &a;
    return nullptr;
}

// Runs after what the dataset's event already does.
void Chain(TDataSet::Event& event, const QObject* guard, const std::function<void()>& then)
{
    // The earlier handler is copied into the new one, so several edits on one dataset all run, in
    // the order they were made. The handler outlives the control; the guarded pointer then skips
    // the control's part and the earlier handlers still run. Assigning the event directly later
    // would drop the whole chain.
    event = [before = event, g = QPointer<const QObject>(guard), then](TDataSet& d) {
        if (before)
            before(d);
        if (g)
            then();
    };
}
} // namespace

TManyPagesTabs::TManyPagesTabs(QWidget* parent) : TPageControl(parent) {}

void TManyPagesTabs::tabInserted(int index)
{
    TPageControl::tabInserted(index);
    // Qt lays the bar out again as each tab comes, over its shown tabs only: the tabs but the
    // first wait hidden until the control is filled.
    if (FFilling && index > 0 && index == count() - 1) {
        // Only tabs added at the end are hidden, so they form one run from index 1. With five
        // pages added, tabs 1 to 4 are hidden and Filled shows those four.
        tabBar()->setTabVisible(index, false);
        ++FHiddenWhileFilling;
    }
    // Nor does a bar filling measure where its scroll buttons go (in every pass, with the
    // current tab's caption elided); they come back when it is filled.
    if (FFilling && tabBar()->usesScrollButtons()) {
        // Remembers that the buttons were on, so that Filled does not turn them on for a bar that
        // had none.
        FScrollButtons = true;
        tabBar()->setUsesScrollButtons(false);
    }
}

void TManyPagesTabs::Filled()
{
    if (!FFilling)
        return;
    // Cleared first, so tabs added from now on show at once. A second call returns above.
    FFilling = false;
    // Showing a tab only marks the bar for laying out, once, when it is next measured or shown.
    for (int i = 1; i <= FHiddenWhileFilling && i < count(); ++i)
        tabBar()->setTabVisible(i, true);
    FHiddenWhileFilling = 0;
    if (FScrollButtons)
        tabBar()->setUsesScrollButtons(true);
    updateGeometry();
}

QWidget* AddTabPage(QTabWidget* tabs, const QString& name, const QString& caption)
{
    // Made on the control's stack of pages, where adding it puts it (and need not move it).
    QWidget* stack = tabs->findChild<QStackedWidget*>(QStringLiteral("qt_tabwidget_stackedwidget"), Qt::FindDirectChildrenOnly);
    // The stack is found by the object name Qt gives it. If it is not found, the page starts under
    // the tab control and addTab moves it.
    auto* page = new QWidget(stack ? stack : tabs);
    page->setObjectName(name);
    // PageLayout and AddPagePanel depend on this layout being there.
    new QVBoxLayout(page);
    tabs->addTab(page, caption);
    return page;
}

QWidget* AddTabPage(QTabWidget* tabs, const TPageDecl& decl)
{
    return AddTabPage(tabs, QString::fromLatin1(decl.Name), QString::fromUtf8(decl.Caption));
}

QVBoxLayout* PageLayout(QWidget* page)
{
    // Gives nullptr for a page without a vertical box layout, so AddPagePanel must get a page made
    // by AddTabPage.
    return qobject_cast<QVBoxLayout*>(page->layout());
}

QWidget* AddPagePanel(QWidget* page)
{
    auto* panel = new QWidget(page);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    PageLayout(page)->addWidget(panel);
    return panel;
}

void SetHostMainDataSet(QWidget* widget, TDataSet* dataSet)
{
    // The search starts at the parent and stops at the nearest record window, so the widget must
    // already sit in its window; outside one the call does nothing.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto* form = qobject_cast<TfrmGenericMDIForm*>(w)) {
            form->SetMainDataSet(dataSet);
            return;
        }
}

QString ChooseOcrFont(QWidget* parent, const QString& current)
{
    QFontDialog dialog(ToQFont(ParseOcrFont(current), parent ? parent->font() : QFont()), parent);
    dialog.setObjectName(QStringLiteral("dlgFont"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // The font travels as text both ways. An empty result means the dialog was cancelled, not that
    // a font was cleared.
    return FormatOcrFont(FromQFont(dialog.selectedFont()));
}

TGridView* AddGrid(QWidget* parent, QVBoxLayout* layout, const QString& name, const QString& dataSet,
                   const QList<TColumn>& columns)
{
    auto* grid = new TGrid(parent, QStringLiteral("grid") + name);
    // The grid only carries the dataset's name as a property; no dataset is looked up here. With
    // the name "Land" the controls are gridLand and viewLand, and a column's name is viewLand
    // followed by its field.
    grid->setProperty(ostrel::ui::kDataSetProperty, dataSet);
    TGridView* view = grid->AddView(QStringLiteral("view") + name);
    for (const TColumn& c : columns) {
        TGridColumn* column = view->CreateColumn(view->objectName() + c.Field, c.Field);
        if (!c.Caption.isEmpty())
            column->SetCaption(c.Caption);
        column->SetEditing(!c.ReadOnly);
    }
    // Without a layout the grid only gets its parent, and the caller has to place it.
    if (layout)
        layout->addWidget(grid, 1);
    return view;
}

// --- bit sets --------------------------------------------------------------------------------

TBitSetBox::TBitSetBox(QWidget* parent, const QString& name, const QString& caption, TDataSet* dataSet,
                       const QString& field, const QList<QPair<int, QString>>& bits)
    : QGroupBox(caption, parent), FDataSet(dataSet), FField(field)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    for (const auto& [bit, text] : bits) {
        auto* box = new QCheckBox(text, this);
        // The number is the bit's mask, not its position: 1, 2, 4 and so on.
        box->setObjectName(QStringLiteral("%1Bit%2").arg(name).arg(bit));
        layout->addWidget(box);
        FBoxes.append({bit, box});
        connect(box, &QCheckBox::toggled, this, [this] { Store(); });
    }
    if (FDataSet) {
        connect(FDataSet, &TDataSet::currentChanged, this, [this] { Show(); });
        connect(FDataSet, &TDataSet::recordChanged, this, [this] { Show(); });
        connect(FDataSet, &TDataSet::stateChanged, this, [this] { Show(); });
    }
    Show();
}

QCheckBox* TBitSetBox::BitBox(int bit) const
{
    for (const auto& [b, box] : FBoxes)
        if (b == bit)
            return box;
    return nullptr;
}

// A stored 5 ticks the boxes for 1 and 4 and leaves 2 clear; without a row all are cleared.
// FShowing is needed because setChecked fires toggled: otherwise Store would run halfway through
// and write a mix of the new row's value and the old row's ticks.
void TBitSetBox::Show()
{
    if (FShowing)
        return;
    FShowing = true;
    const bool has = FDataSet && FDataSet->Active() && !FDataSet->IsEmpty();
    const int value = has ? FDataSet->FieldByName(FField)->AsInteger() : 0;
    for (const auto& [bit, box] : FBoxes)
        box->setChecked((value & bit) != 0);
    FShowing = false;
}

void TBitSetBox::Store()
{
    if (FShowing || !FDataSet || !FDataSet->Active() || FDataSet->IsEmpty())
        return;
    // Starts from the stored value so that bits without a box survive. With boxes for 1, 2 and 4,
    // clearing 4 in a stored 13 gives 9: the 8 stays.
    int value = FDataSet->FieldByName(FField)->AsInteger();
    for (const auto& [bit, box] : FBoxes)
        value = box->isChecked() ? (value | bit) : (value & ~bit);
    // An unchanged value must not put the row in edit mode.
    if (value == FDataSet->FieldByName(FField)->AsInteger())
        return;
    // Edit and SetValue can signal back into Show, which would read the old value and undo the
    // user's click on screen.
    FShowing = true;
    if (FDataSet->State() == TDataSetState::dsBrowse)
        FDataSet->Edit();
    FDataSet->FieldByName(FField)->SetValue(value);
    FShowing = false;
}

// --- secrets ---------------------------------------------------------------------------------

const QString TSecretEdit::kStoredText = QStringLiteral("(lagret – skriv en ny verdi for å endre)");
const QString TSecretEdit::kEmptyText = QStringLiteral("(ikke satt)");
const QString TSecretEdit::kNotAllowedText = QStringLiteral("(kun for administratorer)");

TSecretEdit::TSecretEdit(QWidget* parent, const QString& name, TDataSet* owner, const TSecretTarget& target)
    : QLineEdit(parent), FOwner(owner), FTarget(target)
{
    // Checked once here, so that Reload and Write can use the table without testing for nullptr.
    if (!secretTable(target))
        throw Exception(QStringLiteral("Ukjent sted for hemmelig verdi: %1").arg(QString::fromLatin1(target.Table)));
    setObjectName(name);
    setEchoMode(QLineEdit::Password);
    // textEdited fires for the user's typing only, so the clear() in Reload does not count as
    // input.
    connect(this, &QLineEdit::textEdited, this, [this] { Typed(); });
    if (FOwner) {
        // The secret is written after the post because its key comes from the owner's row, and a
        // new row may not have one sooner. Without an owner nothing here triggers Write or Reload.
        Chain(FOwner->AfterPost, this, [this] { Write(); });
        Chain(FOwner->AfterCancel, this, [this] { Reload(); });
        connect(FOwner, &TDataSet::currentChanged, this, [this] {
            // Typed may append a row, which changes the current one; reloading then would wipe the
            // text just typed.
            if (FOwner->State() == TDataSetState::dsBrowse)
                Reload();
        });
        connect(FOwner, &TDataSet::stateChanged, this, [this] {
            if (!FOwner->Active())
                Reload();
        });
    }
}

void TSecretEdit::SetConfirmation(QLineEdit* confirmation, QLabel* label)
{
    FConfirmation = confirmation;
    FConfirmationLabel = label;
    confirmation->setEchoMode(QLineEdit::Password);
    connect(confirmation, &QLineEdit::textEdited, this, [this] { Typed(); });
    // Hidden until the two texts differ; Typed shows it again.
    confirmation->setVisible(false);
    if (label)
        label->setVisible(false);
}

// A null result means there is no row to hang the secret on: the owner is closed or empty, or its
// key field is missing or null. A target without an owner field uses its fixed key.
QVariant TSecretEdit::Key() const
{
    if (FTarget.OwnerKeyField.isEmpty())
        return FTarget.FixedKey;
    if (!FOwner || !FOwner->Active() || FOwner->IsEmpty())
        return QVariant();
    const TField* f = FOwner->FindField(FTarget.OwnerKeyField);
    return f && !f->IsNull() ? f->Value() : QVariant();
}

void TSecretEdit::Reload()
{
    FPending.clear();
    clear();
    if (FConfirmation) {
        FConfirmation->clear();
        FConfirmation->setVisible(false);
        if (FConfirmationLabel)
            FConfirmationLabel->setVisible(false);
    }
    FStored = false;
    const QVariant key = Key();
    if (key.isNull()) {
        setPlaceholderText(kEmptyText);
        return;
    }
    try {
        // Asks only whether a value exists; the value itself is never fetched, and the placeholder
        // tells the user the answer.
        FStored = secretTable(FTarget)->Stored.Value({{QStringLiteral("Key"), key}}).toBool();
        // Undoes the disabling left by an earlier failed read.
        setEnabled(true);
        setPlaceholderText(FStored ? kStoredText : kEmptyText);
    } catch (const Exception&) {
        // Only administrators reach the stored values.
        setEnabled(false);
        setPlaceholderText(kNotAllowedText);
    }
}

void TSecretEdit::Typed()
{
    const bool agreed = !FConfirmation || FConfirmation->text() == text();
    if (FConfirmation) {
        FConfirmation->setVisible(!agreed);
        if (FConfirmationLabel)
            FConfirmationLabel->setVisible(!agreed);
    }
    // While the texts differ nothing is pending: "abc" against "ab" holds back the value, and
    // completing the second makes "abc" pending. Emptying the field also leaves nothing pending,
    // so the stored value stays.
    FPending = agreed ? text() : QString();
    if (FPending.isEmpty() || !FOwner || !FOwner->Active())
        return;
    // The row counts as changed, so that saving it writes the value.
    if (FOwner->State() == TDataSetState::dsBrowse) {
        // An empty dataset has no row to edit, so one is added. A row already being edited or
        // inserted is left as it is.
        if (FOwner->IsEmpty())
            FOwner->Append();
        else
            FOwner->Edit();
    }
}

void TSecretEdit::Write()
{
    if (FPending.isEmpty()) {
        // Nothing to write, but the post may have given the row its key, so the stored state is
        // read again. Texts that still differ are cleared here unsaved.
        Reload();
        return;
    }
    const QVariant key = Key();
    if (key.isNull())
        return;
    secretTable(FTarget)->Write.Exec({{QStringLiteral("Key"), key}, {QStringLiteral("Value"), FPending}});
    // Clears the typed secret from the field and from FPending, so a later post does not write it
    // again.
    Reload();
}

} // namespace ostrel::settings
