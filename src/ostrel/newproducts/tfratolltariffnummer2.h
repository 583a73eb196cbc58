// An article's customs tariff numbers chosen from the integrated catalogue: the catalogue as a
// tree ("Tilgjengelige tolltariffnummer"), the chosen numbers ("Valgte tolltariffnummer") and
// the rates that apply to the focused number. The new-product window and the tariff dialog of
// the article window embed it; the numbers and the save are its model's (TTolltariffModel).
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

namespace ostrel::newproducts {
class TTolltariffModel;
}

class TfraTolltariffNummer2 : public QWidget {
    Q_OBJECT
public:
    explicit TfraTolltariffNummer2(QWidget* parent = nullptr);
    ~TfraTolltariffNummer2() override;

    const std::unique_ptr<ostrel::newproducts::TTolltariffModel> model;

    // Loads the catalogue and the chosen numbers of the article (either may be empty).
    void Execute(const QString& va_Id, const QString& vg_Id, const QString& origin, bool showAllNumbers);
    void Save();
    double GetDutyRate(const QString& la_Id, int ttk_Id, const QString& origin_La_Id) const;
    int SelectedCount() const;
    bool ShowAll() const;
    void SetShowAll(bool showAll);
    void SetOriginatingCountry(const QString& la_Id);
    // Adds the focused catalogue number; removes or confirms the current chosen one.
    void AddFocused();
    void RemoveCurrent();
    void ConfirmCurrent();
    // Raised before a number is added or removed, and when one is confirmed.
    std::function<void()> OnChanged;

    QCheckBox *chkVisAlle, *chkUtvidAlle;
    QLabel* lblOpprinnelse;
    QTreeWidget* tvTolltariffKatalog;
    QTableWidget *grdValgteTolltariffnr, *grdTollsatser;
    QPushButton *btnLeggTil, *btnFjern;

private:
    void ShowCatalogue();
    void ShowChosen();
    void ShowRates();
    void Changed();
    bool FLoading = false;
};
