// "Reklamasjon": the complaint of an order line (usually a returned article on a credit
// note), registered, changed or deleted, optionally for the other lines of the order too.
#pragma once

#include "orderlinetools.h"

#include "core/ui/genericdlg.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmOrdreReklamasjon : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmOrdreReklamasjon(QWidget* parent = nullptr);
    // Loads the line's complaint and shows the dialog (show), or saves at once; a silent run
    // that fails shows the error and then the dialog. True when saved or deleted.
    bool Execute(int olId, bool show);
    bool GetBrukPaaAlle() const;
    void SetBrukPaaAlle(bool on);

    QComboBox* cbGrunn;
    QComboBox* cbType; // 0 "Kastes", 1 "Selges igjen (evt. rabatteres)"
    QLineEdit* edKommentar;
    QLineEdit* edBestNr;
    QLineEdit* edAvdeling;
    QLineEdit* edKasseNr;
    QCheckBox* cbBrukPaaAlle;
    QCheckBox* cbOgsaaPositive;
    QPushButton* btnOK;
    QPushButton* btnSlett;
    QPushButton* btnCancel;

private:
    void Les();
    ostrel::orders::TReklamasjon Post() const;
    void Valider();
    void Lagre();
    void SlettClick();
    int FOlId = 0;
    bool FLagret = false;
    std::optional<ostrel::orders::TReklamasjon> FHusket; // the settings kept for later lines
};
