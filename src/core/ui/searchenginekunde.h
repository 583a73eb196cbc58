// The customer panel of the search catalogue and the customer picker: customers by number
// (or a department by its department number), name, postal place or other contact data,
// narrowed by customer type and the blocked flag.
#pragma once

#include "core/ui/searchengine.h"

class QCheckBox;
class QRadioButton;

class TfrmSearchEngineKunde : public TfrmSearchEngine {
    Q_OBJECT
public:
    explicit TfrmSearchEngineKunde(QWidget* parent = nullptr);
    TfrmSearchEngineKunde(QWidget* aCallingControl, QWidget* parent);
    ~TfrmSearchEngineKunde() override;
    void FormCreate() override;

    QRadioButton* KundeNrRB;
    QRadioButton* KundeNavnRB;
    QRadioButton* KundePoststedRB;
    QRadioButton* KundeAnnetRB;
    QCheckBox* cbUtelatSperrede;
    QCheckBox* KundeInternCheckBox;
    QCheckBox* KundeFirmaCheckBox;
    QCheckBox* KundePostordreCheckBox;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;

private:
    void Build();
    void CriteriaChanged(QObject* sender);
};
