// "Menyoppsett": saved layouts of the main window's menus and toolbars. The chosen set-up is
// saved from the main window ("Lagre oppsett") or applied to it at once ("Aktiver oppsett");
// employees are linked to a set-up on the employee page and listed here.
#pragma once

#include "core/ui/registerframe.h"

class QPushButton;

class TfraMenuSettingsFrame : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraMenuSettingsFrame(QWidget* parent = nullptr);

    void Execute() override;
    void SaveLayout();
    void ApplyLayout();

    TDataSet* qryMenyInnstillinger;
    TDataSet* qryMenyAnsatte;
    QPushButton* btnAktiver;
    QPushButton* btnLagre;
};
