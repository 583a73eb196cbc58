// "Oppgi hvilket antall du ønsker å skrive ut": the small dialog in which the windows that print
// labels of their lines (the sales order, the purchase order) ask which quantity the labels
// take. Each window gives its own choices, their order and the one chosen at first.
#pragma once

#include "core/ui/genericdlg.h"

#include <QList>

#include <optional>
#include <utility>

class QPushButton;
class QRadioButton;

class TEtikettAntallDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    // choices: component name and caption of each radio button, in order.
    TEtikettAntallDlg(QWidget* parent, const char* name, const QString& caption,
                      const QList<std::pair<const char*, QString>>& choices, int chosen);
    // The index of the choice, or nothing when cancelled.
    std::optional<int> ExecuteChoice();
    int Chosen() const;

    QList<QRadioButton*> Choices;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
