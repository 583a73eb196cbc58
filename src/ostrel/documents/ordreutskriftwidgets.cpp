/*
 * Builds and reads the small input widgets the dialog's panels share. Widgets get a Qt parent,
 * which owns and deletes them, so callers keep plain pointers.
 */
#include "ordreutskriftwidgets.h"

#include "core/ui/applicationcontext.h"
#include "core/ui/eventguard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace ostrel::documents {

QLabel* Caption(const QString& text, QWidget* field)
{
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    return label;
}

QLineEdit* NumberEdit(QWidget* owner, const char* name)
{
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    // The pattern also accepts an empty field and sets no length limit, so readers still have to
    // handle both.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QWidget* WithSearch(QLineEdit* edit, TSearch search)
{
    auto* box = new QWidget(edit->parentWidget());
    // Adding the field to this row moves it from its old parent into the box, so the caller places
    // the box, not the field.
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit, 1);
    auto* button = new QToolButton(box);
    button->setObjectName(QStringLiteral("btn") + edit->objectName());
    button->setText(QStringLiteral("..."));
    button->setFocusPolicy(Qt::NoFocus);
    row->addWidget(button);
    QObject::connect(button, &QToolButton::clicked, edit, ostrel::ui::Guarded([edit, search] {
                         IMainServices& main = TApplicationContext::Instance().MainServices();
                         if (search == TSearch::Ordre)
                             main.OrdreSearch(edit);
                         else
                             main.KundeSearch(edit);
                     }));
    return box;
}

int Key(const QComboBox* combo)
{
    return combo->currentData().toInt();
}

void ChooseKey(QComboBox* combo, int key)
{
    // A key that is not in the list gives index -1, which leaves the combo without a choice; Key
    // then returns 0.
    combo->setCurrentIndex(combo->findData(key));
}

void ClearChoice(const QList<QRadioButton*>& buttons)
{
    for (QRadioButton* b : buttons) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // the moment of the change.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

} // namespace ostrel::documents
