// "Adresser" on the customer card: the customer's extra addresses (delivery, invoice and other
// typed ones), edited in memory as cards and saved as one list.
#pragma once

#include "core/ui/genericframe.h"

#include <QList>
#include <functional>

class QPushButton;
class TDataSet;
class TGridCardView;
class TGridView;

class TfraAddresse : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraAddresse(QWidget* parent = nullptr);

    TDataSet* memAdresse;
    TDataSet* qryAdressetype;
    TGridView* viewAdresse;
    TGridCardView* viewCard;
    QPushButton* btnNyttPoststed;

    // The addresses of customer Ku_Id, none of them changed; the first is current.
    void LoadAddress(int Ku_Id);
    // Writes every change in one statement and loads again; a refusal or a database error
    // leaves the list as edited.
    void Save();
    bool IsDirty() const { return FDirty; }
    std::function<void()> OnChange;
    // The ids loaded ({-1} when none).
    const QList<int>& InitialIds() const { return FInitial; }
    // "Nytt poststed...": the current address gets the new postcode and its country.
    void NyttPoststed();

private:
    void Changed();
    void LookupPoststed();
    int FKuId = -1;
    QList<int> FInitial{-1};
    bool FLoading = false;
    bool FDirty = false;
};
