// "Endre varebeskrivelser": the description values of every article category with their
// translations. Left the categories, in the middle the values of the chosen category (name and
// order edited in place, new values appended), on the right the articles that use the chosen
// value, below one line per language with the value's name in it. "Vis kun kategorier og
// beskrivelser for gjeldende vare" narrows both lists to what the current article uses.
#pragma once

#include "core/ui/genericform.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDataSet;
class TDBBinding;
class TGridView;

class TfrmEndreVarebeskrivelserDlg : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmEndreVarebeskrivelserDlg(QWidget* parent = nullptr);
    ~TfrmEndreVarebeskrivelserDlg() override;

    TDataSet* qryKategorier;
    TDataSet* qryBeskrivelser;
    TDataSet* qryVarer;
    TDataSet* qrySpraak;
    TGridView* viewKategorier;
    TGridView* viewBeskrivelser;
    TGridView* viewVarer;
    TGridView* viewSpraak;
    QPlainTextEdit* memBeskrivelse;
    QPlainTextEdit* memOversettelse;
    QCheckBox* chkKunGjeldendeVare;
    QLabel* lblGjeldendeVare;
    QPushButton* btnNy;
    QPushButton* btnSlett;
    QPushButton* btnLukk;

    // The current article (empty: none); the lists are read again.
    void SetCurrentVA_ID(const QString& vaId);
    QString CurrentVA_ID() const { return FVaId; }
    void Reload();
    // Appends a value to the chosen category.
    void NyBeskrivelse();
    // Removes the focused value with its article links and translations, after asking.
    void SlettBeskrivelse();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString FVaId;
    TDBBinding* FValueBinding;
    TDBBinding* FTranslationBinding;
};
