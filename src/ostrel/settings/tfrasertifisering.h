// "Sertifisering": certifications with the countries they apply to and their properties. The
// properties of a certification are chosen between two lists: "<<" adds the focused property
// of the right list, ">>" removes the focused one of the left list.
#pragma once

#include "core/ui/genericframe.h"

class QPushButton;
class QTabWidget;
class TDataSet;
class TGridView;

class TfraSertifisering : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraSertifisering(QWidget* parent = nullptr);

    void Execute();
    TDataSet* MainDataSet() const;
    void AddProperty();
    void RemoveProperty();

    TDataSet* tblSertifisering;
    TDataSet* tblSertifiseringLand;
    TDataSet* tblSertifiseringEgenskaper;
    TDataSet* qryValgteEgenskaper;
    TDataSet* qryIkkeValgteEgenskaper;
    QTabWidget* pcSertifisering;
    TGridView* viewValgte;
    TGridView* viewIkkeValgte;
    QPushButton* btnSelect;
    QPushButton* btnDeselect;

private:
    void ReadPropertyLists();
};
