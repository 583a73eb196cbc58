// The state and behaviour of a record window without its widgets: the declared datasets with
// typed handles, their fields' presentation and rules, the dataset events, the rules of the
// current record and the save chain. Tests drive a model alone; the window keeps its form,
// its description, its pages and one-line handlers that call the model.
//
//   class TCustomerModel : public TRecordModel {
//   public:
//       TDataSet* const Kunde = Declare({.Name = "qryKunde", .SQL = "select * from Kunde order by Ku_ID",
//                                        .UpdatingTable = "Kunde", .KeyFields = {"Ku_ID"},
//                                        .Fields = {{.Name = "Ku_Navn", .DisplayLabel = "Navn", .Required = true}}});
//       TDataSet* const Kontakt = Declare({.Name = "qryKontakt", ..., .Master = "qryKunde", .MasterFields = {"Ku_ID"}});
//       TFaultList Check() const override { return CustomerRules(Kunde->FieldByName("Ku_Navn")->AsString()); }
//   };
//
//   // the window
//   auto* model = new TCustomerModel;   // SetModel makes it the window's child
//   SetModel(model);
//
// Datasets are children of the model, so a window that owns the model finds them by name for
// its "dataField" and "dataSet" bindings, and the self-check prepares their statements.
#pragma once

#include "core/datasetdecl.h"
#include "core/faults.h"

#include <QList>
#include <QObject>

class TDataSet;

class TRecordModel : public QObject {
    Q_OBJECT
public:
    explicit TRecordModel(QObject* parent = nullptr);
    ~TRecordModel() override;

    // Makes a dataset of the declaration, a child of the model linked to its master (declared
    // before it in this model, else the data module's). The first one declared is the main
    // dataset and the first link of the save chain unless told otherwise.
    TDataSet* Declare(const TDataSetDecl& decl);
    const QList<TDataSet*>& DataSets() const { return FDataSets; }
    TDataSet* MainDataSet() const { return FMain; }
    void SetMainDataSet(TDataSet* dataSet) { FMain = dataSet; }

    // The faults of the current main record; the window shows them together before a save of
    // the main dataset and stops it. The base has none.
    virtual TFaultList Check() const { return {}; }

    // The datasets Save posts, in order. Unset: every declared dataset in declaration order.
    void SetSaveChain(const QList<TDataSet*>& chain) { FSaveChain = chain; }
    QList<TDataSet*> SaveChain() const { return FSaveChain.isEmpty() ? FDataSets : FSaveChain; }
    // Posts each dataset of the chain that is being edited, in order; the first that raises
    // stops the chain with the rest still in edit, nothing typed lost.
    virtual void Save();
    // Cancels the edits of the chain, last first.
    virtual void Cancel();
    bool IsEditing() const;

private:
    QList<TDataSet*> FDataSets;
    QList<TDataSet*> FSaveChain;
    TDataSet* FMain = nullptr;
};
