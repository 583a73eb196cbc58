// "Nytt formular (bruk veiviser)": the parts a new print form starts with (page header,
// order and address, order lines, totals, page footer) and its paper, made into a layout
// over the print job's datasets that the designer then opens.
#pragma once

#include "tfrmformularrules.h"

#include "core/ui/genericform.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QPushButton;

class TfrmFormularVeiviser : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmFormularVeiviser(QWidget* parent = nullptr);

    // Shows the wizard modally; the choice, or nothing when cancelled.
    std::optional<ostrel::documents::TFormWizardChoice> Execute();
    ostrel::documents::TFormWizardChoice Choice() const;

    QComboBox* cbPapir;
    QComboBox* cbRetning;
    QCheckBox* cbSidehode;
    QCheckBox* cbAdresse;
    QCheckBox* cbLinjer;
    QCheckBox* cbSum;
    QCheckBox* cbSidefot;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
