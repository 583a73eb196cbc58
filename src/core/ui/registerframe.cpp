/*
 * Builds a register's widgets from its declaration and keeps their look-up texts current. The
 * constructor resolves the dataset, makes a grid column for each declared column and an editor for
 * each declared field, and tags the frame and editors with the properties that name dataset and
 * field. Execute then fills the look-ups once, opens the dataset if it is closed and refreshes the
 * bindings. The columns share FColumnTexts: ReadColumnTexts writes it, at the first fill and again
 * on change notices, and the display callbacks read it whenever a cell's text is asked for.
 */
#include "registerframe.h"

#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/formbinding.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Joins prefix and field to the object name, so "edt" and "Ses_Navn" give "edtSes_Navn". Editor
// searches by the same prefixes, so a new editor kind needs its prefix there too.
QString fieldName(const char* prefix, const QString& field)
{
    return QString::fromLatin1(prefix) + field;
}
} // namespace

TfraRegister::TfraRegister(const TRegisterDecl& decl, const QString& name, QWidget* parent)
    : TfraGeneric(parent), FDecl(decl)
{
    setObjectName(name);
    // The frame's own datasets must exist before the search by name, or a declaration naming one
    // of them would not find it.
    BuildDataSets(this, FDecl.Own);
    FDataSet = FindDataSetOf(this, FDecl.DataSet);
    // Past this check FDataSet is never null, which is why Execute uses it untested.
    if (!FDataSet)
        throw Exception(QStringLiteral("Registeret %1 mangler datasettet %2").arg(name, FDecl.DataSet));
    setProperty(ostrel::ui::kDataSetProperty, FDecl.DataSet);

    auto* layout = new QHBoxLayout(this);
    cxGrid = new TGrid(this, QStringLiteral("cxGrid"));
    view = cxGrid->AddView(QStringLiteral("view"));
    view->SetDataSet(FDataSet);
    cxGrid->setVisible(!FDecl.Columns.isEmpty()); // a register of one row has fields only
    for (const TRegisterColumn& c : FDecl.Columns) {
        if (!c.Lookup.isEmpty())
            ostrel::lookups::LookupByName(c.Lookup); // a misspelt look-up fails when the frame is made, not on first use
        TGridColumn* column = view->CreateColumn(QStringLiteral("view") + c.Field, c.Field);
        column->SetCaption(c.Caption);
        // With edit fields beside it the list is for choosing a row; without them it is the only
        // place to edit.
        column->SetEditing(FDecl.Fields.isEmpty());
        if (!c.Lookup.isEmpty()) {
            // Lower case here must match the key ReadColumnTexts stores under. The callback looks
            // the text up on each call, so refreshed texts need no new column. Before the first
            // fill, or for a key the look-up lacks, the raw value is shown: "7" stays "7".
            const QString key = c.Field.toLower();
            column->OnGetDisplayText = [this, key](const QVariant& v) {
                return FColumnTexts.value(key).value(v.toString(), v.toString());
            };
        }
    }
    layout->addWidget(cxGrid, 1);
    // Without fields no panel is made and FFields stays nullptr, so a descendant must test
    // FieldsLayout() before adding controls.
    if (FDecl.Fields.isEmpty())
        return;

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlFields"));
    FFields = new QFormLayout(panel);
    for (const TRegisterField& f : FDecl.Fields) {
        QWidget* editor = nullptr;
        switch (f.Editor) {
        case TFieldEditor::Text: {
            auto* e = new QLineEdit(panel);
            e->setObjectName(fieldName("edt", f.Field));
            // Zero leaves the line edit at its own default length instead of allowing no text.
            if (f.MaxLength > 0)
                e->setMaxLength(f.MaxLength);
            e->setReadOnly(f.ReadOnly);
            editor = e;
            break;
        }
        case TFieldEditor::Memo: {
            auto* e = new QPlainTextEdit(panel);
            e->setObjectName(fieldName("mem", f.Field));
            e->setReadOnly(f.ReadOnly);
            e->setMaximumHeight(80);
            // Held below its height, it leaves the rows at the top instead of spread over the panel.
            e->setSizePolicy(e->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
            editor = e;
            break;
        }
        case TFieldEditor::Check: {
            auto* e = new QCheckBox(f.Caption, panel);
            e->setObjectName(fieldName("chk", f.Field));
            e->setEnabled(!f.ReadOnly);
            editor = e;
            break;
        }
        case TFieldEditor::Lookup: {
            // Called for its check of the name alone; the combo stays empty until FillLookups
            // binds it.
            ostrel::lookups::LookupByName(f.Lookup);
            auto* e = new QComboBox(panel);
            e->setObjectName(fieldName("cb", f.Field));
            e->setEnabled(!f.ReadOnly);
            editor = e;
            break;
        }
        }
        editor->setProperty(ostrel::ui::kDataFieldProperty, f.Field);
        // A check box carries its caption itself, so its row gets an empty label and still lines
        // up with the other editors.
        if (f.Editor == TFieldEditor::Check)
            FFields->addRow(QString(), editor);
        else
            FFields->addRow(f.Caption, editor);
    }
    layout->addWidget(panel, 1);
    if (FDecl.OpenOnCreate)
        FDataSet->Open();
}

TfraRegister::~TfraRegister() = default;

// Tries each prefix in turn, as the caller knows the field but not its kind of editor. The field
// must be spelt as declared, since object names are compared with letter case.
QWidget* TfraRegister::Editor(const QString& field) const
{
    for (const char* prefix : {"edt", "mem", "chk", "cb"})
        if (auto* w = findChild<QWidget*>(fieldName(prefix, field)))
            return w;
    return nullptr;
}

void TfraRegister::FillLookups()
{
    // Once: the bound combos and the columns' texts are read again when a table of their
    // look-up is written, so an Execute need not ask again.
    if (FLookupsFilled)
        return;
    FLookupsFilled = true;
    for (const TRegisterField& f : FDecl.Fields)
        if (f.Editor == TFieldEditor::Lookup)
            if (auto* combo = qobject_cast<QComboBox*>(Editor(f.Field)))
                ostrel::ui::BindLookup(combo, f.Lookup);
    // The empty list stands for all look-up columns. With the frame as context of the connection
    // below, Qt drops it when the frame is destroyed, so no notice reaches a dead frame.
    ReadColumnTexts({});
    connect(&ostrel::lookups::TLookupNotifier::Instance(), &ostrel::lookups::TLookupNotifier::tablesChanged, this,
            ostrel::ui::Guarded([this](const QStringList& tables) { ReadColumnTexts(tables); }));
}

void TfraRegister::ReadColumnTexts(const QStringList& changedTables)
{
    bool read = false;
    for (const TRegisterColumn& c : FDecl.Columns) {
        if (c.Lookup.isEmpty())
            continue;
        const TLookupDecl& lookup = ostrel::lookups::LookupByName(c.Lookup);
        // An empty list starts as changed, so nothing is skipped; otherwise one matching table is
        // enough. With {"Sesong"}, just the columns whose look-up reads Sesong are read again.
        bool changed = changedTables.isEmpty();
        for (const QString& t : changedTables)
            changed = changed || ostrel::lookups::ReadsTable(lookup, t);
        if (!changed)
            continue;
        QHash<QString, QString>& texts = FColumnTexts[c.Field.toLower()];
        // Cleared first so that keys deleted from the look-up lose their text.
        texts.clear();
        for (const TLookupRow& row : ostrel::lookups::ReadLookup(lookup))
            texts.insert(row.Key.toString(), row.Text);
        read = true;
    }
    // A repaint is enough, as the cells fetch their texts through OnGetDisplayText.
    if (read)
        view->viewport()->update();
}

// May be called repeatedly: the look-ups are filled once and a dataset already open is left as it
// is, while the bindings are refreshed each time.
void TfraRegister::Execute()
{
    FillLookups();
    if (!FDataSet->Active())
        FDataSet->Open();
    // The combos were filled after the binding showed the row: show it again.
    for (TDBBinding* binding : findChildren<TDBBinding*>())
        binding->Refresh();
}

namespace ostrel::ui {

TRegisterField TextField(const char* field, const char* caption, int maxLength, bool readOnly)
{
    return {.Field = QString::fromLatin1(field), .Caption = QString::fromUtf8(caption), .ReadOnly = readOnly, .MaxLength = maxLength};
}

TRegisterField MemoField(const char* field, const char* caption, int maxLength)
{
    return {.Field = QString::fromLatin1(field), .Caption = QString::fromUtf8(caption), .Editor = TFieldEditor::Memo, .MaxLength = maxLength};
}

TRegisterField CheckField(const char* field, const char* caption)
{
    return {.Field = QString::fromLatin1(field), .Caption = QString::fromUtf8(caption), .Editor = TFieldEditor::Check};
}

TRegisterField LookupField(const char* field, const char* caption, const char* lookup)
{
    return {.Field = QString::fromLatin1(field), .Caption = QString::fromUtf8(caption), .Editor = TFieldEditor::Lookup,
            .Lookup = QString::fromLatin1(lookup)};
}

TfraRegister* NewRegisterFrame(QWidget* parent, const QString& name, const TRegisterDecl& decl)
{
    auto* frame = new TfraRegister(decl, name, parent);
    frame->FrameCreate();
    return frame;
}

::TfrmGenericMDIForm* HostWindowOf(QWidget* widget)
{
    // The search starts at widget itself, so a record window passed in is its own host; a null
    // widget gives nullptr.
    for (QWidget* p = widget; p; p = p->parentWidget())
        if (auto* form = qobject_cast<::TfrmGenericMDIForm*>(p))
            return form;
    return nullptr;
}

} // namespace ostrel::ui
