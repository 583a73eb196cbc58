// "Åpningstider": the weekly opening hours of a department and its hours on given dates. The
// dates are saved as they are entered; the weekly hours when the caller saves after OK.
#pragma once

#include "core/ui/genericform.h"

#include <QList>

class QLineEdit;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TAapningstidForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TAapningstidForm(QWidget* parent = nullptr);

    bool Execute(int ku_id);
    // Loads the department's hours without showing the dialog.
    void Load(int ku_id);
    void SaveAapningstid();

    int iKu_ID = -1;
    QList<QLineEdit*> edFra; // Monday first
    QList<QLineEdit*> edTil;
    TDataSet* qryAapningstidSpesial;
    TGrid* grdSpesial;
    TGridView* viewSpesial;
    QPushButton* btnNySpesial;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

    // Checks and normalises one time field; false (after the message) when refused.
    static bool ValiderTid(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
