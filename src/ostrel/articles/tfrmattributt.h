// "Attributter og attributtgrupper": the attribute register. Attributes with their names per
// language and their values (with names per language and the articles holding each value);
// attribute groups and their members with the member's role in the variant matrix, name and
// number order, required flag and default value. The grid the user works in is the window's
// main dataset, so the window's new, save and delete commands act on it.
#pragma once

#include "core/ui/genericmdiform.h"
#include "core/ui/partinterfaces.h"

class QAction;
class QTabWidget;
class QWidget;
class TGridView;

class TfrmAttributt : public TfrmGenericMDIForm, public IAttributeGroupLimit {
    Q_OBJECT
public:
    TfrmAttributt();
    void FormCreate() override;

    // 0 or less: every attribute; a group id: only the group's attributes, and the group page
    // cannot be chosen.
    void SetAttributtGruppe(int groupId) override;
    // Re-reads the values the default-value column offers (values added meanwhile).
    void pcMainChange();

    TDataSet* tblAttributt;
    TDataSet* qryAttributtSpraak;
    TDataSet* tblAttributtverdi;
    TDataSet* qryVerdiSpraak;
    TDataSet* qryVarerMedVerdi;
    TDataSet* tblAttributtGruppe;
    TDataSet* tblAttributtGruppeMedlem;
    QTabWidget* pcMain;
    QTabWidget* pcAttributter;
    QWidget* tsAttributt;
    QWidget* tsAttributtGruppe;
    QWidget* tsAttributtverdi;
    TGridView* viewAttributt;
    TGridView* viewAttributtSpraak;
    TGridView* viewAttributtverdi;
    TGridView* viewVerdiSpraak;
    TGridView* viewVarerMedVerdi;
    TGridView* viewAttributtGruppe;
    TGridView* viewAttributtGruppeMedlem;
    QAction* actiAapneVare;

private:
    void Build(QWidget* page);
    void WorkIn(TDataSet* dataSet);
    void VerdiBeforeEdit();
    void VerdiAfterPost(bool inserted);
    QList<std::pair<QVariant, QString>> VerdierAv(const QVariant& attribute);
    QString FNavnForEndring;
    bool FVerdiNy = false;
    QList<std::pair<QVariant, QString>> FSpraak;
    friend struct TAttributtSide;
};
