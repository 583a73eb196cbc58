/*
 * Builds a small dialog with one input per query parameter and hands the entered values back by
 * name. Prepare must come first: it turns the PARAM directive into control kinds through
 * ParamControlOf and creates the rows. Execute shows the dialog and, on OK, merges what Values
 * reads into the caller's hash. Names, kinds and controls are parallel lists, so entry i of each
 * belongs to the same parameter.
 */
#include "core/ui/searchengineparameters.h"

#include "core/exception.h"
#include "core/searchenginerules.h"
#include "core/ui/nullabledateedit.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ostrel::search {

TParamControl ParamControlOf(const QStringList& classNames, int index)
{
    // The control classes the program knows by name; the others give a text box.
    static const QStringList registered = {"TPanel", "TEdit", "TDateTimePicker", "TMaskEdit", "TcxCheckBox", "TcxTextEdit",
                                           "TcxDateEdit", "TcxGroupBox", "TcxLabel", "TFileListBox", "TcxTreeList"};
    // A directive shorter than the parameter list is allowed: with two class names, the third
    // parameter (index 2) gets a text box.
    if (index < 0 || index >= classNames.size())
        return TParamControl::Text;
    const QString name = classNames.at(index).trimmed();
    // The comparison is case-sensitive, after spaces around the name are trimmed.
    if (!registered.contains(name))
        throw Exception(QStringLiteral("Finner ikke klassen %1").arg(name));
    if (name == QLatin1String("TDateTimePicker") || name == QLatin1String("TcxDateEdit"))
        return TParamControl::DateTime;
    if (name == QLatin1String("TcxCheckBox"))
        return TParamControl::CheckBox;
    // TcxTextEdit is the class that yields a yes/no value; TEdit and the other known classes yield
    // the text as typed.
    if (name == QLatin1String("TcxTextEdit"))
        return TParamControl::BoolText;
    return TParamControl::Text;
}

} // namespace ostrel::search

using ostrel::search::TParamControl;

TfrmSearchEngineParameters::TfrmSearchEngineParameters(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmSearchEngineParameters"));
    setWindowTitle(QStringLiteral("Tast inn dine utvalgskriterier"));
    auto* layout = new QVBoxLayout(this);
    FRows = new QFormLayout;
    layout->addLayout(FRows);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrOk); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { SetModalResult(TModalResult::mrCancel); });
}

// Controls and rows are added to those already there, while names and kinds are replaced, so a
// dialog takes one Prepare call.
void TfrmSearchEngineParameters::Prepare(const QString& sqlText, const QStringList& names)
{
    const QStringList classes = ostrel::search::DirectiveList(sqlText, QStringLiteral("PARAM"));
    QList<TParamControl> kinds;
    // All kinds are resolved before a member is changed or a control created, so an unknown class
    // name leaves the dialog as it was.
    for (int i = 0; i < names.size(); ++i)
        kinds << ostrel::search::ParamControlOf(classes, i);
    FNames = names;
    FKinds = kinds;
    for (int i = 0; i < names.size(); ++i) {
        QWidget* control = nullptr;
        switch (kinds[i]) {
        case TParamControl::DateTime: {
            auto* e = new QDateTimeEdit(QDateTime::currentDateTime(), this);
            e->setCalendarPopup(true);
            ostrel::ui::SetRequiredDate(e);
            control = e;
            break;
        }
        case TParamControl::CheckBox: control = new QCheckBox(this); break;
        default: control = new QLineEdit(this); break;
        }
        control->setObjectName(QStringLiteral("Param%1").arg(i));
        // The ampersand makes the number a keyboard shortcut, and the buddy sends the focus to the
        // control: Alt+1 goes to the first.
        auto* label = new QLabel(QStringLiteral("&%1. %2").arg(i + 1).arg(names[i]), this);
        label->setBuddy(control);
        FRows->addRow(label, control);
        FControls << control;
    }
}

QVariantHash TfrmSearchEngineParameters::Values() const
{
    QVariantHash values;
    for (int i = 0; i < FControls.size(); ++i) {
        QWidget* c = FControls[i];
        // The casts are unchecked and rely on Prepare having created each control from the same
        // kind.
        switch (FKinds[i]) {
        case TParamControl::DateTime: values.insert(FNames[i], static_cast<QDateTimeEdit*>(c)->dateTime()); break;
        case TParamControl::CheckBox: values.insert(FNames[i], static_cast<QCheckBox*>(c)->isChecked() ? 1 : 0); break;
        case TParamControl::BoolText: {
            // "1", "true" and "ja" count as yes in any case and with spaces around them, so " Ja"
            // gives true; anything else, empty text included, gives false.
            const QString t = static_cast<QLineEdit*>(c)->text().trimmed().toLower();
            values.insert(FNames[i], t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("ja"));
            break;
        }
        default: values.insert(FNames[i], static_cast<QLineEdit*>(c)->text()); break;
        }
    }
    return values;
}

bool TfrmSearchEngineParameters::Execute(QVariantHash& values)
{
    // Any result other than OK leaves the caller's values untouched.
    if (ShowModal() != TModalResult::mrOk)
        return false;
    const QVariantHash given = Values();
    // Values of the same name are overwritten; other entries in the hash stay.
    for (auto it = given.begin(); it != given.end(); ++it)
        values.insert(it.key(), it.value());
    return true;
}
