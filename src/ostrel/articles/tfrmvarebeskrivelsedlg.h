// "Beskrivelser på denne varen": the article's description values, one line per value, with an
// empty line for every offered category that has none. "Lagre" hands the lines to the database,
// which makes the article's values match them; a line marked "Endre alle varianter" applies to
// every article of the product.
#pragma once

#include "core/ui/genericform.h"

class QAction;
class QCheckBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TDataSet;
class TDBBinding;
class TGridView;

class TfrmVarebeskrivelseDlg : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmVarebeskrivelseDlg(QWidget* parent = nullptr);
    ~TfrmVarebeskrivelseDlg() override;

    TDataSet* qryKategorier;
    TDataSet* memVarebeskrivelse;
    TGridView* viewBeskrivelser;
    QPlainTextEdit* memBeskrivelse;
    QCheckBox* chkEndreAlleVarianter;
    QPushButton* btnLeggTil;
    QPushButton* btnSlett;
    QPushButton* btnEndreVarebeskrivelser;
    QPushButton* btnLagre;
    QPushButton* btnAvbryt;
    QMenu* pmMemo;
    QAction* pmiKonverterTilHtml;

    // Loads the article's lines and shows the dialog; true when it was saved.
    bool Execute(const QString& vaId);
    // Reads the article's lines; with placeholders an empty line per offered category without one.
    void Load(const QString& vaId, bool placeholders = true);
    // The value editor for the article; afterwards the lines are read again as stored.
    void EndreVarebeskrivelser();
    void LeggTil();
    void Slett();
    void KonverterTilHtml();
    // Writes the lines; raises with the reason when the database refuses them.
    void Lagre();

private:
    QString FVaId;
    TDBBinding* FBinding;
};
