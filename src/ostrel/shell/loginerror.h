// The window that tells the user a login attempt failed: what went wrong in a Norwegian
// sentence first, the server's own text below it as the detail.
#pragma once

#include "core/ui/genericform.h"

class QLabel;
class QPushButton;

class TfrmLoginError : public TfrmGenericForm {
    Q_OBJECT
public:
    TfrmLoginError(const QString& message, const QString& detail, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* lblMessage;
    QLabel* lblDetalj;
    QPushButton* btnOK;
};
