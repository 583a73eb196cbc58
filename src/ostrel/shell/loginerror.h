// The window that tells the user a login attempt failed, with the server's message.
#pragma once

#include "core/ui/genericform.h"

class QLabel;
class QPushButton;

class TfrmLoginError : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmLoginError(const QString& message, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* lblMessage;
    QPushButton* btnOK;
};
