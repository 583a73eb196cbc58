/*
 * Lays out labelled editors in code and marks them with properties that name their data. The
 * dataset name sits once on the panel, while each editor carries only its column. The field
 * methods create an editor and hand it to Row, which adds the label and remembers it on the widget
 * for LabelOf. Choosers differ in that their button writes through WriteBoundField into the
 * dataset, not into the editor.
 */
#include "fieldform.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/dbbinding.h"
#include "core/ui/formbinding.h"
#include "core/ui/lookupcombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char* const kLabelOfProperty = "fieldFormLabel";

// The fields' page scrolls up and down only: it asks for the width of its fields and of the
// scroll bar beside them, so a narrow column never cuts them or scrolls them sideways.
class TFieldScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override
    {
        return Widened(QScrollArea::minimumSizeHint(), widget() ? widget()->minimumSizeHint() : QSize());
    }
    QSize sizeHint() const override { return Widened(QScrollArea::sizeHint(), widget() ? widget()->sizeHint() : QSize()); }

private:
    // Returns the wider of the area's own hint and the fields plus scroll bar and both frame
    // edges. With fields 400 wide, a bar of 15 and no frame, a hint of 250 becomes 415. The height
    // is left alone, and an invalid fields size, as when no widget is set, changes nothing.
    QSize Widened(QSize size, QSize fields) const
    {
        if (fields.isValid())
            size.setWidth(qMax(size.width(), fields.width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth()));
        return size;
    }
};
} // namespace

TFieldForm::TFieldForm(QWidget* page, const QString& dataSet)
{
    // A page that already has a layout must have a QVBoxLayout, as the scroll area is added to it
    // with a stretch.
    auto* outer = page->layout() ? qobject_cast<QVBoxLayout*>(page->layout()) : new QVBoxLayout(page);
    auto* scroll = new TFieldScrollArea(page);
    // Lets the panel grow with the page instead of staying at its own size hint.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    FPanel = new QWidget(scroll);
    FPanel->setProperty(ostrel::ui::kDataSetProperty, dataSet);
    FForm = new QFormLayout(FPanel);
    scroll->setWidget(FPanel);
    outer->addWidget(scroll, 1);
}

TFieldForm::TFieldForm(QWidget* page, QVBoxLayout* layout, const QString& dataSet)
{
    FPanel = new QWidget(page);
    FPanel->setProperty(ostrel::ui::kDataSetProperty, dataSet);
    FForm = new QFormLayout(FPanel);
    // The surrounding layout already has its margins; without this the fields would be indented
    // against their neighbours.
    FForm->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPanel);
}

void TFieldForm::Row(const QString& caption, QWidget* widget, const QString& column)
{
    if (caption.isEmpty()) {
        // A row of its own under the field before it (a second address line, the town beside
        // a postcode): in the fields' column, lined up with them.
        FForm->setWidget(FForm->rowCount(), QFormLayout::FieldRole, widget);
        return;
    }
    auto* label = new QLabel(caption, FPanel);
    // Without a column the label is named after the widget, so the widget needs its object name
    // before it is passed in.
    label->setObjectName(QStringLiteral("lbl") + (column.isEmpty() ? widget->objectName() : column));
    label->setBuddy(widget);
    // Stored as a QObject pointer, the type LabelOf asks for when it reads the property back.
    widget->setProperty(kLabelOfProperty, QVariant::fromValue<QObject*>(label));
    FForm->addRow(label, widget);
}

// Gives nullptr for a widget that never got a label: one laid without a caption, a check box or a
// note.
QLabel* TFieldForm::LabelOf(QWidget* widget) const
{
    return qobject_cast<QLabel*>(widget->property(kLabelOfProperty).value<QObject*>());
}

QLineEdit* TFieldForm::Text(const QString& column, const QString& caption, int maxLength)
{
    auto* edit = new QLineEdit(FPanel);
    edit->setObjectName(QStringLiteral("edt") + column);
    edit->setProperty(ostrel::ui::kDataFieldProperty, column);
    // Zero leaves the line edit at Qt's own length limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    Row(caption, edit, column);
    return edit;
}

QCheckBox* TFieldForm::Check(const QString& column, const QString& caption)
{
    auto* box = new QCheckBox(caption, FPanel);
    box->setObjectName(QStringLiteral("chk") + column);
    box->setProperty(ostrel::ui::kDataFieldProperty, column);
    // The box shows its caption itself, so it spans both columns and gets no separate label.
    FForm->addRow(box);
    return box;
}

QComboBox* TFieldForm::Lookup(const QString& column, const QString& caption, const QString& lookup)
{
    auto* combo = new QComboBox(FPanel);
    combo->setObjectName(QStringLiteral("cb") + column);
    combo->setProperty(ostrel::ui::kDataFieldProperty, column);
    ostrel::ui::BindLookup(combo, lookup);
    Row(caption, combo, column);
    return combo;
}

QPlainTextEdit* TFieldForm::Memo(const QString& column, const QString& caption, int maxHeight)
{
    auto* memo = new QPlainTextEdit(FPanel);
    memo->setObjectName(QStringLiteral("mem") + column);
    memo->setProperty(ostrel::ui::kDataFieldProperty, column);
    memo->setMaximumHeight(maxHeight);
    // Held below its height, it leaves the rows at the top instead of spread over the page.
    if (maxHeight < QWIDGETSIZE_MAX)
        memo->setSizePolicy(memo->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    Row(caption, memo, column);
    return memo;
}

QLabel* TFieldForm::Note(const QString& text)
{
    auto* label = new QLabel(text, FPanel);
    label->setWordWrap(true);
    FForm->addRow(label);
    return label;
}

// The edit and its button share a container, and that container is what Row places and labels. The
// returned edit is the bound editor.
QLineEdit* TFieldForm::Chooser(const QString& column, const QString& caption, Choose choose)
{
    auto* row = new QWidget(FPanel);
    row->setObjectName(QStringLiteral("pnl") + column);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(row);
    edit->setObjectName(QStringLiteral("edt") + column);
    edit->setProperty(ostrel::ui::kDataFieldProperty, column);
    auto* button = new QToolButton(row);
    button->setObjectName(QStringLiteral("btn") + column);
    button->setText(QStringLiteral("..."));
    h->addWidget(edit, 1);
    h->addWidget(button);
    // The edit is the context object, so the connection ends with it. The dialog starts from the
    // text now in the edit, and an empty answer leaves the field untouched.
    QObject::connect(button, &QToolButton::clicked, edit, [edit, choose] {
        const QString chosen = choose(edit->window(), edit->text());
        if (!chosen.isEmpty())
            ostrel::ui::WriteBoundField(edit, chosen);
    });
    Row(caption, row, column);
    // Row put the label on the container; copying the property lets LabelOf find it from the edit
    // as well.
    edit->setProperty(kLabelOfProperty, row->property(kLabelOfProperty));
    return edit;
}

QLineEdit* TFieldForm::Folder(const QString& column, const QString& caption)
{
    return Chooser(column, caption, &ostrel::ui::ChooseFolder);
}

QLineEdit* TFieldForm::File(const QString& column, const QString& caption)
{
    return Chooser(column, caption, &ostrel::ui::ChooseFile);
}

namespace ostrel::ui {

// Opens a closed dataset and, from browse state, starts an edit before setting the value; an empty
// dataset gets a new row, since there is none to edit. A dataset already being edited or inserted
// into keeps that state and its other changes. Nothing is posted here, so the value stays pending
// until the dataset is saved.
void WriteBoundField(QWidget* editor, const QVariant& value)
{
    TDataSet* dataSet = TDBBinding::DataSetOf(editor);
    const QString field = TDBBinding::FieldNameOf(editor);
    if (!dataSet || field.isEmpty())
        throw Exception(QStringLiteral("Feltet %1 er ikke knyttet til data.").arg(editor->objectName()));
    if (!dataSet->Active())
        dataSet->Open();
    if (dataSet->State() == TDataSetState::dsBrowse) {
        if (dataSet->IsEmpty())
            dataSet->Append();
        else
            dataSet->Edit();
    }
    dataSet->FieldByName(field)->SetValue(value);
}

namespace {
QString ChoosePath(QWidget* parent, const QString& current, const char* name, const QString& caption,
                   QFileDialog::FileMode mode)
{
    QFileDialog dialog(parent, caption, current);
    dialog.setObjectName(QString::fromLatin1(name));
    // Qt then builds the dialog from its own widgets instead of calling the one of the platform.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}
} // namespace

QString ChooseFolder(QWidget* parent, const QString& current)
{
    return ChoosePath(parent, current, "dlgFolder", QStringLiteral("Velg katalog"), QFileDialog::Directory);
}

QString ChooseFile(QWidget* parent, const QString& current)
{
    // AnyFile also accepts the name of a file that does not exist yet.
    return ChoosePath(parent, current, "dlgFile", QStringLiteral("Velg fil"), QFileDialog::AnyFile);
}

} // namespace ostrel::ui
