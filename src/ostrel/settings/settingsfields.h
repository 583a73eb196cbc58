// Building blocks of the settings window's pages beside the code-laid field form
// (core/ui/fieldform.h): tab pages, the OCR font choice, bit sets stored as one integer, grids
// with given columns, and write-only fields for passwords and keys.
#pragma once

#include "core/ui/fieldform.h"
#include "core/ui/pagecontrol.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TDataSet;
class TGrid;
class TGridView;

namespace ostrel::settings {

struct TPageDecl;

// A page of tabs named name, with a vertical layout, added as the last tab.
QWidget* AddTabPage(QTabWidget* tabs, const QString& name, const QString& caption);
// The same for a page of a declared list (tinnstillformrules.h).
QWidget* AddTabPage(QTabWidget* tabs, const TPageDecl& decl);

// A page control of many pages. Qt lays out every shown tab again for each tab added (for the
// window's 49 and 14 pages over a thousand tabs laid out); until Filled(), the tabs added after
// the first wait hidden, so each pass lays out two. Its bar is the kit's, which measures each
// caption once per process (TMeasuredTabBar).
class TManyPagesTabs : public TPageControl {
    Q_OBJECT
public:
    explicit TManyPagesTabs(QWidget* parent);
    void Filled();

protected:
    void tabInserted(int index) override;

private:
    bool FFilling = true;
    int FHiddenWhileFilling = 0;
    bool FScrollButtons = false;
};
QVBoxLayout* PageLayout(QWidget* page);
// An area of its own at the foot of page, with a vertical layout and no margins, for a form
// beside or below a grid.
QWidget* AddPagePanel(QWidget* page);

// Makes dataSet the main dataset of the record window hosting widget (a frame whose own
// pages decide what the window's record commands act on).
void SetHostMainDataSet(QWidget* widget, TDataSet* dataSet);

// The font dialog behind the "..." of an OCR font field (TFieldForm::Chooser), named dlgFont;
// returns an empty text (nothing changes) when cancelled.
QString ChooseOcrFont(QWidget* parent, const QString& current);

// A column of a grid: field and caption (empty: the field's label).
struct TColumn {
    QString Field;
    QString Caption;
    bool ReadOnly = false;
};

// A grid named grid<name> with one view view<name> over the named dataset, showing the given
// columns only (all fields when none are given).
TGridView* AddGrid(QWidget* parent, QVBoxLayout* layout, const QString& name, const QString& dataSet,
                   const QList<TColumn>& columns = {});

// Up to 31 flags stored as the bits of one integer column: one check box per bit.
class TBitSetBox : public QGroupBox {
    Q_OBJECT
public:
    TBitSetBox(QWidget* parent, const QString& name, const QString& caption, TDataSet* dataSet, const QString& field,
               const QList<QPair<int, QString>>& bits);
    QCheckBox* BitBox(int bit) const;

private:
    void Show();
    void Store();
    QPointer<TDataSet> FDataSet;
    QString FField;
    QList<QPair<int, QCheckBox*>> FBoxes;
    bool FShowing = false;
};

// A password or key that the window writes and never reads back: the stored value stays in
// a table only administrators reach; the field shows whether one is stored, as a placeholder.
// What is typed is written when the row it belongs to is saved and forgotten when it is
// cancelled. With a confirmation field, the value counts only once both agree; until then the
// confirmation field (and its label) are shown.
struct TSecretTarget {
    const char* Table;     // a table of the fixed list in settingsfields.cpp
    const char* KeyColumn;
    const char* ValueColumn;
    QString OwnerKeyField; // field of the row's dataset holding the key; empty: FixedKey
    QVariant FixedKey;
};

class TSecretEdit : public QLineEdit {
    Q_OBJECT
public:
    TSecretEdit(QWidget* parent, const QString& name, TDataSet* owner, const TSecretTarget& target);
    void SetConfirmation(QLineEdit* confirmation, QLabel* label);
    // Whether a value is stored for the current row (false also when it cannot be read).
    bool Stored() const { return FStored; }
    // Re-reads whether a value is stored and clears what was typed.
    void Reload();

    static const QString kStoredText;     // placeholder when a value is stored
    static const QString kEmptyText;      // placeholder when none is
    static const QString kNotAllowedText; // placeholder when the user may not reach it

private:
    QVariant Key() const;
    void Typed();
    void Write();
    QPointer<TDataSet> FOwner;
    TSecretTarget FTarget;
    QPointer<QLineEdit> FConfirmation;
    QPointer<QLabel> FConfirmationLabel;
    QString FPending;
    bool FStored = false;
};

} // namespace ostrel::settings
