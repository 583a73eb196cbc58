// "Oppsett av EAN generering": the company's EAN-13 prefix (settings row In_EanStamme) and
// the next running number of the "EAN13" series, with a sample of the next code.
#pragma once

#include "core/ui/genericform.h"

#include <memory>

namespace Ui {
class TfrmGenererEanDlg;
}

class TfrmGenererEanDlg : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmGenererEanDlg(QWidget* parent = nullptr);
    ~TfrmGenererEanDlg() override;

    std::unique_ptr<Ui::TfrmGenererEanDlg> ui;

    // Shows the set-up modally and stores it on OK.
    static void Execute();

private:
    void UpdateSample();
    void Ok();
};
