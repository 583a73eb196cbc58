// The stock page of the article window ("Beholdning- og bestillinger"): the article's stock per
// department with reservations, showroom quantity, disposable stock, sales this and last year,
// order point and distribution rule. F12 in the list ("Endre beholdning...") adjusts the stock of
// the focused department.
#pragma once

#include "core/ui/genericframe.h"

#include <memory>

namespace Ui {
class TfraVarebeholdningFrame;
}
class QAction;
class QMenu;
class TDataSet;

class TfraVarebeholdningFrame : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVarebeholdningFrame(QWidget* parent = nullptr);
    ~TfraVarebeholdningFrame() override;

    std::unique_ptr<Ui::TfraVarebeholdningFrame> ui;
    TDataSet* qryBeholdning;

    // Shows the stock of the article; an empty number closes the list.
    void Execute(const QString& vaId);
    void Refresh();
    // Closes the list (its page is left, or the product's stock shows instead).
    void Close();
    const QString& VaId() const { return FVaId; }
    // Opens the stock adjustment on the focused department and the article, then re-reads.
    void EndreBeholdning();
    // "Vis vareutleveringer...": the receipts and the deliveries to the focused department.
    void VisVareutleveringer();
    // "Beholdningstransaksjoner": the movements of the focused department since New Year.
    void VisBeholdningstransaksjoner();

    QMenu* pmBeholdning;
    QAction* actiGaaTilAvdeling;
    QAction* actiVisVareutleveringer;
    QAction* actiBeholdningstransaksjoner;

private:
    QString FVaId;
};
