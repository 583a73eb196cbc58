// Two card lists of the symbol register: the symbols not chosen for an article and those
// chosen. "Velg" (Ctrl+Right) and "Ikke velg" (Ctrl+Left) move the current card across;
// SaveVare gives the article the chosen ones. The new-product windows embed the frame with no
// article and read memSymbolValgt themselves.
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class QListWidget;
class QToolButton;
class TDataSet;

class TfraSymbolVelger : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraSymbolVelger(QWidget* parent = nullptr);
    ~TfraSymbolVelger() override;

    TDataSet* qrySymboler;
    TDataSet* memSymbolIkkeValgt;
    TDataSet* memSymbolValgt;
    QListWidget* lvIkkeValgt;
    QListWidget* lvValgt;
    QAction* actVelg;
    QAction* actIkkeVelg;
    QToolButton* btnVelg;
    QToolButton* btnIkkeVelg;

    // Reads every symbol; those linked to the article go to the chosen list. An empty number
    // gives every symbol as not chosen.
    void Execute(const QString& vaId);
    void Velg();
    void IkkeVelg();
    // Writes the chosen list as the article's symbols, in one statement.
    void SaveVare();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Flytt(QListWidget* fromCards, TDataSet* from, TDataSet* to);
    void UpdateActions();
    QString FVaId;
};
