// "Kan ikke avgjøre hvilken vare som skal brukes. Vennligst velg en.": the articles a scanned
// number may mean, one to be chosen.
#pragma once

#include "haandterminalvarer.h"

#include "core/ui/genericdlg.h"

#include <optional>

class QPushButton;
class TDataSet;
class TGridView;

class TfrmHaandTerminalVelgVare : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmHaandTerminalVelgVare(QWidget* parent = nullptr);
    // The chosen article, nullopt on "Avbryt".
    std::optional<ostrel::store::TVareValg> Velg(const QList<ostrel::store::TVareValg>& valg);

    TDataSet* memVarer;
    TGridView* viewVarer;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

private:
    QList<ostrel::store::TVareValg> FValg;
};
