// The price-offer panel of the search catalogue: offers by department, date, name, period or
// id (an offer group shows as its lowest offer), expired ones left out on request.
#pragma once

#include "core/ui/searchengine.h"

#include <QDate>

// A date as users type it: d.m.yyyy or d.m.yy (two-digit years in this century). Invalid when
// the text is no date.
QDate PristilbudDate(const QString& text);

class TfrmSearchEnginePristilbud : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    QRadioButton* AvdelingsnavnRB = nullptr;
    QRadioButton* DatoRB = nullptr;
    QRadioButton* NavnRB = nullptr;
    QRadioButton* PeriodeRB = nullptr;
    QRadioButton* IdRB = nullptr;
    QCheckBox* cbIkkeUtlopte = nullptr;
    QLabel* cxDBMemo1 = nullptr; // the offer's information text, when the result has it

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
    void SelectionChanged(QObject* sender) override;
};
