// "Kundeavtale": customer agreements with their price offers, customers, customer groups and
// article rules, and the agreement types with their bonus per article group. A customer's
// main agreement follows its agreement rows in the database; deleting an agreement is one
// database function.
#pragma once

#include "core/ui/genericmdiform.h"

class QLineEdit;
class QPushButton;
class QTabWidget;
class TRecordPageHost;
namespace ostrel::customers {
class TKundeavtaleRapporter;
}

class TKundeAvtaleForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TKundeAvtaleForm();

    void CheckRecord(TFaultCollector& faults) override;

    TDataSet *qryKundeAvtale, *qryPristilbud, *qryKunder, *qryKundegrupper, *qryVarer;
    TDataSet *qryAvtaletype, *qryBonus;
    QLineEdit* edtKav_Navn = nullptr;
    QTabWidget *pcBottom, *pcAvtaletyper;
    QWidget *tsAvtaletyper, *tsPristilbud, *tsKunder, *tsKundegrupper, *tsVarer;
    TGridView *viewPristilbud, *viewKunder, *viewKundegrupper, *viewVarer, *viewAvtaletype, *viewBonus;
    QPushButton *btnNy, *btnSlett;
    QAction *actApnePristilbud, *actApneVare, *actApneKunde;
    TRecordPageHost* Pages;
    ostrel::customers::TKundeavtaleRapporter* Rapporter = nullptr; // the bonus and order reports

    // The list of the bottom page shown (offers, customers, groups or articles).
    TDataSet* BottomList() const;
    void NyClick();
    void SlettClick();

private:
    QVariant KavId() const; // null while the agreement is new or none is current
    void RequireSavedAgreement(const QString& message) const;
    void BuildBottom();
    void BuildTypes();
};
