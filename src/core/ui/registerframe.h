// A register declared as data: a list of the register's rows and, beside it, edit fields for
// the chosen row. A declaration names its dataset (its own, declared with it, or one its owner
// or the data module shares), the list's columns with their look-ups and the fields; the
// register frame builds the widgets with their component names ("cxGrid", "view",
// "edt<Field>", "cb<Field>", "chk<Field>", "mem<Field>"), binds them when it is created and
// fills the look-ups on the first Execute; they are read again when a table of theirs is
// written (core/lookups.h). A register without fields edits in place in its list.
// Its rules are the dataset's events, declared with its own dataset.
//
//   const TRegisterDecl kSesong = {
//       .DataSet = "tblSesong",
//       .Own = {{.Name = "tblSesong", .UpdatingTable = "Sesong", .KeyFields = {"Ses_Id"}}},
//       .Columns = {{"Ses_Id", "Id"}, {"Ses_Navn", "Navn"}},
//       .Fields = {ostrel::ui::TextField("Ses_Id", "Id", 0, true), ostrel::ui::TextField("Ses_Navn", "Navn", 30)}};
//
//   // On a page of a window or frame:
//   TfraRegister* seasons = ostrel::ui::NewRegisterFrame(page, "fraSesong", kSesong);
//   // As a record window of its own (registerwindow.h):
//   class TfrmSesong : public TfrmRegisterWindow {
//       TfrmSesong() { Host(new TfraRegister(kSesong, "fraSesong", nullptr), "Sesong", "Sesong", "Ses_Id", "Ses_Navn"); }
//   };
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

enum class TFieldEditor { Text, Memo, Check, Lookup };

struct TRegisterField {
    QString Field;
    QString Caption;
    TFieldEditor Editor = TFieldEditor::Text;
    QString Lookup;      // Lookup: the look-up of the catalogue (core/lookups.h) the combo shows
    bool ReadOnly = false;
    int MaxLength = 0;   // 0: what the column takes
};

struct TRegisterColumn {
    QString Field;
    QString Caption;
    QString Lookup;      // a look-up of the catalogue: shows the key's text instead of the key
};

struct TRegisterDecl {
    QString DataSet;               // component name: one of Own, else the owner's or the data module's
    QList<TDataSetDecl> Own;       // the frame's own datasets
    QList<TRegisterColumn> Columns;
    QList<TRegisterField> Fields;  // empty: the list edits in place
    bool OpenOnCreate = false;     // opened when the frame is made (Execute then only fills)
};

class TfraRegister : public TfraGeneric {
    Q_OBJECT
public:
    TfraRegister(const TRegisterDecl& decl, const QString& name, QWidget* parent);
    ~TfraRegister() override;

    // Fills the look-ups the first time and opens the register when it is closed.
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
    const TRegisterDecl& Decl() const { return FDecl; }
    void FillLookups();

private:
    // The columns' texts of the look-ups reading one of the tables (all when none is given).
    void ReadColumnTexts(const QStringList& changedTables);

    bool FLookupsFilled = false;
    TRegisterDecl FDecl;
    TDataSet* FDataSet = nullptr;
    QFormLayout* FFields = nullptr;
    QHash<QString, QHash<QString, QString>> FColumnTexts; // field (lower case) -> key -> text
};

namespace ostrel::ui {

// The fields of a declaration.
TRegisterField TextField(const char* field, const char* caption, int maxLength = 0, bool readOnly = false);
TRegisterField MemoField(const char* field, const char* caption, int maxLength = 0);
TRegisterField CheckField(const char* field, const char* caption);
TRegisterField LookupField(const char* field, const char* caption, const char* lookup);
// A register frame on a page of another window or frame, created at once.
TfraRegister* NewRegisterFrame(QWidget* parent, const QString& name, const TRegisterDecl& decl);
// The record window a frame sits in, whose record commands follow the frame's page; nullptr
// outside one.
::TfrmGenericMDIForm* HostWindowOf(QWidget* widget);

} // namespace ostrel::ui
