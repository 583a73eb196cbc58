// "Utskrift av etiketter fra ordre": which quantity of the order's lines the price labels are
// printed in: as ordered, as delivered (the default) or typed before printing.
#pragma once

#include "core/ui/etikettantalldlg.h"

#include <optional>

class QRadioButton;

class TfrmEtikettFraOrdre : public TEtikettAntallDlg {
    Q_OBJECT
public:
    enum class TAntall { Bestilt, Levert, Manuelt }; // in the order of the choices
    explicit TfrmEtikettFraOrdre(QWidget* parent = nullptr);
    // The choice, or nothing when cancelled.
    std::optional<TAntall> Execute();
    TAntall Valgt() const;

    QRadioButton* rbBestilt;
    QRadioButton* rbLevert;
    QRadioButton* rbManuelt;
};
