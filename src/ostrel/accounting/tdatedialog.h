// "Dato": asks for one date (the posting date of a settlement transfer, for one).
#pragma once

#include "core/ui/genericform.h"

#include <QDateTime>

class QDateTimeEdit;
class QLabel;
class QPushButton;

class TDateDialog : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TDateDialog(QWidget* parent = nullptr);
    // Shown modally; true when closed with "OK".
    bool Execute();

    QDateTime Date() const;
    void SetDate(const QDateTime& value);
    void SetMinDate(const QDateTime& value);
    void SetMaxDate(const QDateTime& value);
    QString Prompt() const;
    void SetPrompt(const QString& text);
    void SetShowTime(bool on);

    QLabel* thePrompt;
    QDateTimeEdit* theDate;
    QPushButton *btnOK, *btnCancel;
};
