// The contact persons of a business partner: the persons (one table for all partners,
// filtered by the partner code), the roles of the current person and its consents.
// A partner window binds it once with Initialize; it then follows the partner record.
#pragma once

#include "core/ui/genericframe.h"

#include <QPointer>

class QAction;
class QListWidget;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TGrid;
class TGridView;

class TfraKontaktperson : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKontaktperson(QWidget* parent = nullptr);

    TDataSet* Person;
    TGrid* PersonDBGrid;
    TGridView* viewPerson;
    QListWidget* lstSamtykke;        // consent types, ticked when given
    QTreeWidget* grdPersonRolle;     // every role, ticked when the person has it
    QMenu* pmRolle;
    QAction* mnuNewRole;
    QAction* mnuDeleteRole;

    // Binds to the partner window's main dataset, its partner code and key field.
    void Initialize(TDataSet* aMasterSource, const QString& aTabellID, const QString& aPrimaryID);
    const QString& TabellID() const { return FTabellID; }
    const QString& FramePrimaryID() const { return FFramePrimaryID; }
    TDataSet* MasterSource() const { return FMasterSource; }

    // Re-reads the roles and consents of the current person.
    void RefreshPersonDetails();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PersonBeforeInsert(TDataSet& ds);
    void PersonNewRecord(TDataSet& ds);
    void PersonBeforePost(TDataSet& ds);
    void PersonGridEnter();
    void RoleItemChanged(QTreeWidgetItem* item);
    void ConsentItemChanged(class QListWidgetItem* item);
    void mnuNewRoleClick();
    void mnuDeleteRoleClick();
    int CurrentPersonId() const;

    QString FTabellID;
    QString FFramePrimaryID;
    QPointer<TDataSet> FMasterSource;
    bool FFilling = false;
};
