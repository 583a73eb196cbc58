// "Varemarked": the markets an article is kept out of. Markets on the right do not get the
// article; an article with none there goes to every market. ">>" and "<<" move the focused
// market across at once, with the article's change stamp.
#pragma once

#include "core/ui/genericform.h"

class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmVareMarked : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmVareMarked(QWidget* parent = nullptr);
    ~TfrmVareMarked() override;

    TDataSet* qryTilgjengelige;
    TDataSet* qryValgte;
    TGridView* viewTilgjengelige;
    TGridView* viewValgte;
    QPushButton* btnLeggTil;
    QPushButton* btnFjern;
    QPushButton* btnLukk;

    // Loads both lists for the article and shows the dialog modally.
    void Execute(const QString& vaId);
    void Load(const QString& vaId);
    // Moves the focused market out of (true) or back into (false) the article's markets.
    void Move(bool out);

private:
    void UpdateButtons();
    QString FVaId;
};
