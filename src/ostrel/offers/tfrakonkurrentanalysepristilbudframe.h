// "Konkurrentpriser": every line of the offer beside the competitors' prices in the newest
// competitor analysis, coloured where the chain's best current offer price is above or below.
#pragma once

#include "core/ui/genericframe.h"

#include <QList>
#include <QString>
#include <QVariant>

class QCheckBox;
class TDataSet;
class TGridView;

class TfraKonkurrentAnalysePristilbudFrame : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKonkurrentAnalysePristilbudFrame(QWidget* parent = nullptr);
    // Loads the grid for the offer and moves to the article; the competitor columns are made
    // on the first load and kept while the frame lives.
    void Execute(int prId, const QString& vaId);

    int Current_Pr_Id = -1;
    QString Default_Va_Id;
    QCheckBox* cbInklFrakt;
    TDataSet* qryMain;
    TGridView* viewMain;

private:
    void BuildColumns();
    struct TCompetitor {
        int Id;
        QString Navn;
    };
    QList<TCompetitor> FCompetitors;
    bool FColumnsMade = false;
};
