// The product panel of the search catalogue: products by number or name with their default
// article, narrowed by category, attribute and attribute value. The last criteria are kept
// per user and searched again when the panel is first shown in a later run.
#pragma once

#include "core/ui/searchengine.h"

class QComboBox;

class TfrmSearchEngineProdukt : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    QRadioButton* ProduktNrRB = nullptr;
    QRadioButton* ProduktNavnRB = nullptr;
    QComboBox* lcSortiment = nullptr;      // key Vk_Id
    QComboBox* lcAttributt = nullptr;      // key A_Id; free text allowed
    QComboBox* lcAttributtverdi = nullptr; // key Av_Id: the values of the chosen attribute

    // The id of the row whose name is the box's text; -1 when none is.
    static int ChosenId(const QComboBox* box);

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
    void SelectionChanged(QObject* sender) override;
    void showEvent(QShowEvent* event) override;

private:
    void Fill(QComboBox* box, const QString& lookup, const QVariantHash& params = {});
    void ReadCriteria();
    bool FReading = false;
    bool FRestored = false;
};
