// "Ordrer som venter på denne varen": the open order lines of an article (not fully delivered
// on an order not yet effectuated) and the lines delivered into the transit warehouse, grouped
// by order kind and status. The ordered quantity can be changed and a line deleted; each change
// is written at once. Lines of effectuated orders, or of orders from the automated warehouse,
// are not changed here.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QPushButton;
class TDataSet;
class TGridView;

class TVareIOrdreForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TVareIOrdreForm(QWidget* parent = nullptr);
    ~TVareIOrdreForm() override;

    TDataSet* qryIOrdre;
    TGridView* viewIOrdre;
    QCheckBox* chkVisKlikkOgHent;
    QPushButton* btnSePaaOrdre;
    QPushButton* btnSlett;
    QPushButton* btnLukk;

    // Reads the lines of the article.
    void SetVa_Id(const QString& vaId);
    // Deletes the focused line after asking.
    void SlettLinje();
    // Shows the dialog modally on the article.
    static void Execute(const QString& vaId);

private:
    void Reload();
    void GuardChange();
    void EnableButtons();
    QString FVaId;
};
