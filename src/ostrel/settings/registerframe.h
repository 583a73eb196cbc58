// Base of the plain register frames: a list of the register's rows and, beside it, edit
// fields for the chosen row, all stated as data. A frame names its dataset (its own, declared
// with it, or the data module's shared one), the list's columns and the fields; the base
// builds the widgets with their component names ("cxGrid", "view", "edt<Field>", "cb<Field>",
// "chk<Field>", "mem<Field>"), binds them when the frame is created and fills the look-ups on
// every Execute. A register without fields edits in place in its list.
#pragma once

#include "core/datasetdecl.h"
#include "core/ui/genericframe.h"

#include <QHash>
#include <QList>
#include <QString>

class QFormLayout;
class TDataSet;
class TGrid;
class TGridView;
class TfrmGenericMDIForm;

namespace ostrel::settings {

enum class TFieldEditor { Text, Memo, Check, Lookup };

struct TRegisterField {
    QString Field;
    QString Caption;
    TFieldEditor Editor = TFieldEditor::Text;
    QString LookupSql;   // Lookup: key and shown text, in that order
    bool ReadOnly = false;
    int MaxLength = 0;   // 0: what the column takes
};

struct TRegisterColumn {
    QString Field;
    QString Caption;
    QString LookupSql;   // shows the text of the key (key, text) instead of the key
};

struct TRegisterDecl {
    QString DataSet;               // component name: one of Own, else the data module's
    QList<TDataSetDecl> Own;       // the frame's own datasets
    QList<TRegisterColumn> Columns;
    QList<TRegisterField> Fields;  // empty: the list edits in place
    bool OpenOnCreate = false;     // opened when the frame is made (Execute then only fills)
};

} // namespace ostrel::settings

class TfraRegister : public TfraGeneric {
    Q_OBJECT
public:
    TfraRegister(const ostrel::settings::TRegisterDecl& decl, const QString& name, QWidget* parent);
    ~TfraRegister() override;

    // Re-reads the look-ups and opens the register when it is closed.
    virtual void Execute();
    TDataSet* DataSet() const { return FDataSet; }
    // The dataset the hosting window's record commands act on while the frame shows.
    TDataSet* MainDataSet() const { return FDataSet; }
    // The edit control of a field (nullptr when the frame has none).
    QWidget* Editor(const QString& field) const;

    TGrid* cxGrid;
    TGridView* view;

protected:
    // Where descendants add their own controls, below the fields.
    QFormLayout* FieldsLayout() const { return FFields; }
    const ostrel::settings::TRegisterDecl& Decl() const { return FDecl; }
    void FillLookups();

private:
    ostrel::settings::TRegisterDecl FDecl;
    TDataSet* FDataSet = nullptr;
    QFormLayout* FFields = nullptr;
    QHash<QString, QHash<QString, QString>> FColumnTexts; // field (lower case) -> key -> text
};

namespace ostrel::settings {

// The fields of a declaration.
TRegisterField TextField(const char* field, const char* caption, int maxLength = 0, bool readOnly = false);
TRegisterField MemoField(const char* field, const char* caption, int maxLength = 0);
TRegisterField CheckField(const char* field, const char* caption);
TRegisterField LookupField(const char* field, const char* caption, const QString& sql);
// A register frame on a page of another frame, created at once.
TfraRegister* NewRegisterFrame(QWidget* parent, const QString& name, const TRegisterDecl& decl);
// The record window a frame sits in (the settings window), whose record commands follow the
// frame's page; nullptr outside one.
::TfrmGenericMDIForm* HostWindowOf(QWidget* widget);
// Columns (field, caption) named "<view name><field>", not edited unless editing.
void AddColumns(TGridView* view, const QList<QPair<const char*, const char*>>& columns, bool editing = false);

} // namespace ostrel::settings
