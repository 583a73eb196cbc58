// The order panel of the search catalogue and the order picker: orders by order, customer or
// invoice number, customer or delivery name, e-mail or telephone, narrowed by status.
#pragma once

#include "core/ui/searchengine.h"

class QCheckBox;
class QRadioButton;

class TfrmSearchEngineOrdre : public TfrmSearchEngine {
    Q_OBJECT
public:
    explicit TfrmSearchEngineOrdre(QWidget* parent = nullptr);
    TfrmSearchEngineOrdre(QWidget* aCallingControl, QWidget* parent);
    void FormCreate() override;

    QRadioButton* OrKundenrRB;
    QRadioButton* OrdrenrRB;
    QRadioButton* FakturanrRB;
    QRadioButton* OrdreKundenavnRB;
    QRadioButton* OrdreEpostRB;
    QRadioButton* OrdreTlfRB;
    QCheckBox* KunUfakturerteCheckBox;
    QCheckBox* KunUplukketCheckBox;
    QCheckBox* IkkePostordreCheckBox;
    QCheckBox* InkluderKansellerteCheckBox;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;

private:
    void Build();
    void CriteriaChanged(QObject* sender);
};
