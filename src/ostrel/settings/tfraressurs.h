// The planner's resources ("Planlegger"): id, name, colour and employee, with a colour
// picker; a resource without a colour reads "Ingen farge valgt".
#pragma once

#include "core/ui/registerframe.h"

class QLabel;
class QPushButton;

class TfraRessurs : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraRessurs(QWidget* parent = nullptr);

    QPushButton* btnFarge;
    QLabel* lblFarge;

private:
    void ShowColour();
};
