// "Symboler på valgt vare": the symbol cards of an article to choose from; "Lagre" gives the
// article the chosen ones, "Avbryt" leaves them as they were.
#pragma once

#include "core/ui/genericdlg.h"

class QPushButton;
class TfraSymbolVelger;

class TVareSymbolDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TVareSymbolDlg(QWidget* parent = nullptr);
    ~TVareSymbolDlg() override;

    TfraSymbolVelger* fraSymbolVelger;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Loads the article's symbols and shows the dialog; true when it was saved.
    bool Execute(const QString& vaId);
};
