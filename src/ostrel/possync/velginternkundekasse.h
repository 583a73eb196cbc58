// The till picker "Velg avdelinger/kasser": the active tills of the chain in a grid, of the
// synchronisation versions asked for; the operator picks one or several and gets them back as
// a till collection. The form for a price offer selects every till that has not had the offer
// yet (no row of pristilbudlogg for it).
#pragma once

#include "avdeling.h"

#include "core/ui/genericform.h"

class QLabel;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

namespace ostrel::possync {

// The condition line of the till query for the synchronisation versions asked for: active
// tills, and of the engine's version (null or 0) or the REST version (1) alone when only one
// of them is asked for.
QString TillPickerCondition(bool ostrelPosSync, bool dotNetV1);

} // namespace ostrel::possync

class TfrmVelgInternkundeKasse : public TfrmGenericForm {
    Q_OBJECT
public:
    // The query runs on the Qt connection named (empty: the program's main connection).
    explicit TfrmVelgInternkundeKasse(QWidget* parent = nullptr, const QString& connectionName = QString());

    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value);
    // Which synchronisation versions are offered (both or neither: all tills).
    void SetSyncVersions(bool ostrelPosSync, bool dotNetV1);

    // Shows the picker modally; true when OK was pressed. The collection is emptied first and
    // holds the chosen tills in the order of the selection afterwards.
    bool Execute(ostrel::possync::TKasseCollection& tills);
    // The same, with every till selected that has not had the price offer priceOfferId.
    bool Execute(ostrel::possync::TKasseCollection& tills, int priceOfferId);

    // The steps of Execute: open the query (with the offer's selection when one is given) and
    // read the selected rows.
    void Open(std::optional<int> priceOfferId = std::nullopt);
    void ReadSelection(ostrel::possync::TKasseCollection& tills) const;
    int SelectedCount() const;

    TDataSet* qryKasser;
    TGrid* grdKasser;
    TGridView* viewKasser;
    QLabel* lblInfo;
    QLabel* lblValgt;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

private:
    void SelectionChanged();

    bool FMultiSelect = true;
    bool FOstrelPosSync = true;
    bool FDotNetV1 = true;
};
