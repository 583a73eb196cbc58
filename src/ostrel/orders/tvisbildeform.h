// "Viser bilde": an article picture at its full size.
#pragma once

#include "core/ui/genericdlg.h"

#include <QPixmap>

class QLabel;
class QPushButton;

class TVisBildeForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TVisBildeForm(QWidget* parent = nullptr);
    // Nothing happens without a picture. The dialog fits the picture beside its button
    // panel, at least as tall as the panel needs.
    void Execute(const QPixmap& bilde);
    // Fits the dialog to the picture without showing it.
    void Vis(const QPixmap& bilde);

    QLabel* Image1;
    QWidget* pnlKnapper;
    QPushButton* btnOK;
};
