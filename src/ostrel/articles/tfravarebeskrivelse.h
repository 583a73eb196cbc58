// "Beskrivelse": the article's own description text in the chosen language, saved when the
// article is saved, and the general product descriptions linked to the article ("Velg",
// "Fjern"). Typing in the own text puts the article in edit mode.
#pragma once

#include "core/ui/genericframe.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TDataSet;
class TGridView;

class TfraVarebeskrivelse : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraVarebeskrivelse(QWidget* parent = nullptr);
    ~TfraVarebeskrivelse() override;

    TDataSet* qryTilgjengelig;
    TDataSet* qryValgte;
    QComboBox* cbSpraak;
    QPlainTextEdit* memVareProduktbeskrivelse;
    QPlainTextEdit* memValgt;
    TGridView* viewTilgjengelig;
    TGridView* viewValgte;
    QPushButton* btnVelg;
    QPushButton* btnFjern;
    // The article dataset typing puts in edit mode.
    TDataSet* ArticleDataSet = nullptr;

    void Execute(const QString& vaId);
    // Stores the own text of the shown language when it was changed since it was read.
    void SavememVareProduktbeskrivelse();
    const QString& CurrentVa_ID() const { return FVaId; }

private:
    void Load();
    void Velg();
    void Fjern();
    void ShowChosenText();
    QString FVaId;
    QString FLoadedText;
    bool FLoading = false;
};
