// "Om Ostrel": the program, its version and the database's, the maker and the change history.
#pragma once

#include "core/ui/genericform.h"
#include "omrules.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TOmForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TOmForm(QWidget* parent = nullptr);

    QTabWidget* pcMain;
    QWidget *tsProgram, *tsProdusent, *tsEndringshistorikk;
    QLabel *lblProgram, *lblCopyright, *lblVersjon, *lblDbVersjon, *imgSkjult;
    QPushButton *btnBesok, *btnLukk, *btnAapneEndringer;
    QPlainTextEdit* memEndringer;

protected:
    void showEvent(QShowEvent* event) override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    QString MakerUrl() const;
    ostrel::shell::TAboutKey FKey;
};
