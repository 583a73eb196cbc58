// Asks for the values of the parameters of a search panel's query before it runs. The kind of
// control of parameter i is entry i of the query's "PARAM" directive: a date and time, a check
// box (1 or 0), a yes/no text, or a plain text box.
#pragma once

#include "core/ui/genericdlg.h"

#include <QStringList>
#include <QVariantHash>

class QPushButton;

namespace ostrel::search {
enum class TParamControl { Text, DateTime, CheckBox, BoolText };
// The control of parameter index from the directive's class names; an unknown name raises.
TParamControl ParamControlOf(const QStringList& classNames, int index);
} // namespace ostrel::search

class TfrmSearchEngineParameters : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmSearchEngineParameters(QWidget* parent = nullptr);
    // Builds one labelled control per parameter name (in order) from the query text's PARAM
    // directive; raises for an unknown class name before anything shows.
    void Prepare(const QString& sqlText, const QStringList& names);
    // Shows the dialog; on OK puts the values into values and returns true.
    bool Execute(QVariantHash& values);
    // The values of the controls as they stand.
    QVariantHash Values() const;
    QList<QWidget*> Controls() const { return FControls; }

    QPushButton* btnOK;
    QPushButton* btnAvbryt;

private:
    QStringList FNames;
    QList<QWidget*> FControls;
    QList<ostrel::search::TParamControl> FKinds;
    class QFormLayout* FRows;
};
