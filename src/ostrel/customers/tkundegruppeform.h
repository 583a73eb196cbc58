// "Kundegruppefunksjoner": moves every customer of one group to another group, or prints
// address labels for the customers of a group.
#pragma once

#include "core/ui/genericform.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

class TKundeGruppeForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TKundeGruppeForm(QWidget* parent = nullptr);

    void FormCreate() override;

    QTabWidget* PageControl1;
    QListWidget *lstFraGruppe, *lstEtikettGruppe; // the group list on each tab; data: kg_id
    QLineEdit* txtGruppe;
    QPushButton *btnEndre, *btnSkrivUt, *btnLukk;
    QCheckBox* chkForhandsvisning;

private:
    void FillGroups();
    void EndreClick();
    void SkrivUtClick();
};
