// The article window's page "Attributt": the article's values of the attributes of its
// product's group ("Attributter"; an attribute holding several values lists them below) and
// its values of attributes outside the group, which can be taken off the article.
// "Redigere..." opens the attribute change dialog and reads the lists again after a save.
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class QLabel;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfraVareAttributt : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVareAttributt(QWidget* parent = nullptr);

    TDataSet* qryVareAttributt;
    TDataSet* qryVareAttributtUtenforAttributtGruppe;
    TDataSet* qryVareAttributtDetail;
    TGrid* grVareAttributt;
    TGridView* viewVareAttributt;
    TGridView* viewUtenforAttributtGruppe;
    TGridView* viewVareAttributtDetail;
    QLabel* lblDetail;
    QPushButton* btnAttributtEndring;
    QAction* actiSlettUtenfor;

    void Execute(const QString& vaId);
    // Closes the lists (the page is left).
    void Close();
    // "Redigere...": true when the dialog saved.
    bool btnAttributtEndringClick();
    // Takes the focused value outside the group off the article.
    void SlettUtenforGruppe();

private:
    void ShowDetail();
    QString FVaId;
};
