// "Utskrift av etiketter fra ordre": which quantity of the order's lines the price labels are
// printed in: as ordered, as delivered (the default) or typed before printing.
#pragma once

#include "core/ui/genericdlg.h"

#include <optional>

class QPushButton;
class QRadioButton;

class TfrmEtikettFraOrdre : public TGenericDlgForm {
    Q_OBJECT
public:
    enum class TAntall { Bestilt, Levert, Manuelt };
    explicit TfrmEtikettFraOrdre(QWidget* parent = nullptr);
    // The choice, or nothing when cancelled.
    std::optional<TAntall> Execute();
    TAntall Valgt() const;

    QRadioButton* rbBestilt;
    QRadioButton* rbLevert;
    QRadioButton* rbManuelt;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
