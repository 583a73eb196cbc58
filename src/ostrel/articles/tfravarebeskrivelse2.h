// The second "Beskrivelse" page: the article's description values by category (read-only),
// changed through "Endre beskrivelser...".
#pragma once

#include "core/ui/genericframe.h"

class QGroupBox;
class QPushButton;
class TDataSet;
class TGridView;

class TfraVarebeskrivelse2 : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVarebeskrivelse2(QWidget* parent = nullptr);
    ~TfraVarebeskrivelse2() override;

    TDataSet* qryVarebeskrivelse;
    TGridView* viewVarebeskrivelse;
    QPushButton* btnEndreBeskrivelser;

    void Execute(const QString& vaId);
    void Close();
    // Opens the description dialog for the article and reads the values again when it saved.
    void EndreBeskrivelser();

private:
    QString FVaId;
};
