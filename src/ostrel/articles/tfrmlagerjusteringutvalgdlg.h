// "Velg varer som skal lagerjusteres": a choice of articles and departments that the stock
// adjustment turns into one line per article and department, marked with a common text.
#pragma once

#include "core/ui/genericdlg.h"

#include <QList>
#include <QPair>
#include <QString>

class QLineEdit;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;
class TfraLager;

class TfrmLagerjusteringUtvalgDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmLagerjusteringUtvalgDlg(QWidget* parent = nullptr);
    ~TfrmLagerjusteringUtvalgDlg() override;

    // Loads the departments and shows the dialog; true when it was left with OK.
    bool Execute();
    // Adds the articles (number, name) that are not listed yet, in their order.
    void AddVarer(const QList<QPair<QString, QString>>& varer);
    // The listed articles in list order.
    QStringList Varer() const;
    // Checks the choice and closes with OK; a refusal leaves the dialog open.
    void OKBtnClick();

    TDataSet* memVare;
    TGrid* cxgrVare;
    TGridView* viewVare;
    TfraLager* fraLager;
    QLineEdit* teLjl_Beskrivelse;
    QPushButton* btnVelgAlle;
    QPushButton* btnVelgIngen;
    QPushButton* btnLeggTilVarer;
    QPushButton* btnTomVareliste;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    // "Legg til varer...": the article search panel, its chosen rows added.
    void LeggTilVarer();
};
