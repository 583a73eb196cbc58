// "Oppsett før overføring": the price category the hand terminal shows, whether current offer
// prices are used, and which alias numbers go with the article numbers.
#pragma once

#include "haandterminalregister.h"

#include "core/ui/genericdlg.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

class TfrmVelgPriskategori : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmVelgPriskategori(QWidget* parent = nullptr);

    struct TValg {
        int Pi_Id = 0;
        ostrel::store::TAliasValg Alias;
        bool BrukPristilbud = false;
    };
    // The choice; nullopt on "Avbryt".
    std::optional<TValg> Execute();

    QComboBox* cbPriskategori;
    QCheckBox* cbBrukPristilbud;
    QListWidget* clbVarenummer; // "EAN (strekkode)", "Leverandørens varenr.", "Øvrige"
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

private:
    std::optional<TValg> Valg() const;
};
